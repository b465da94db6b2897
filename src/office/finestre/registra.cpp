#include "office/finestre/registra.h"

#include "core/servizi/contesto.h"

#include "core/archivi/esito_archivio.h"
#include "core/record/note.h"
#include "office/finestre/agenda.h"
#include "parties/finestre/editor_note.h"
#include "office/finestre/note.h"
#include "office/finestre/parnote.h"
#include "office/finestre/rubrica.h"
#include "platform/print/superficie.h"
#include "core/base/interazione.h"
#include "printing/comandi_stampa.h"
#include "shell/menu_popup.h"
#include "shell/registro_finestre.h"
#include "office/note.h"
#include "startup/archivi_forniti.h"

namespace tarvo {

namespace {

// The font dialog's values last confirmed from the notes popup; a new start
// of the program finds none.
QTextCharFormat ultimo_carattere_note;
const bool carattere_note_azzeramento =
    (registra_azzeramento([] { ultimo_carattere_note = QTextCharFormat(); }), true);

}  // namespace


void registra_finestre_office() {
  registra_archivio_fornito(QStringLiteral("gg"), 21, 30, QStringLiteral("$,$"), [](int16_t) { return true; });
  registra_archivio_fornito(QStringLiteral("nn"), note::ARCHIVIO_NOTES, 4, elenco_campi(RecNotes{}),
                            [](int16_t) { return true; });
  registra_archivio_fornito(QStringLiteral("parnot"), note::ARCHIVIO_PARAM_NOTES, 1, elenco_campi(RecParamNotes{}),
                            [](int16_t h) {
                              return esito_archivio(scrivi(h, QStringLiteral("1"), note::param_notes_forniti(),
                                                           vmx::PUT_AGGIUNGI),
                                                    4, note::ARCHIVIO_PARAM_NOTES, 0);
                            });
  registra_finestra("AGENDA", [] { return new AGENDA; });
  registra_finestra("RUBRICA", [] { return new RUBRICA; });
  registra_finestra("NOTES", [] { return new NOTES(false); });
  registra_finestra("NOTES2", [] { return new NOTES(true); });
  registra_finestra("PARNOTE1", [] { return new PARNOTE(false); }, false);
  registra_finestra("PARNOTE2", [] { return new PARNOTE(true); }, false);
  // The notes popup's "Font" and "Stampa" act on the editor that the notes
  // window named before showing the menu; the font dialog keeps its values
  // from one use to the next.
  registra_comando_popup(QStringLiteral("pop7e"), [] {
    if (EditorNote* e = NOTES::editor_attivo()) e->scegli_carattere(&ultimo_carattere_note);
  });
  registra_comando_popup(QStringLiteral("pop7f"), [] {
    EditorNote* e = NOTES::editor_attivo();
    if (e && stampante_pronta() && !note::stampa_pagina(stampa::superficie_stampa(), e->rtf()))
      mostra_messaggio(MESSAGGIO_STAMPA_NON_RIUSCITA, 48, QStringLiteral("Errore"));
  });
}

}  // namespace tarvo
