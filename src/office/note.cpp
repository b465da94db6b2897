/*
 * Reads, stores and prints notebook pages and cards as rich text under string keys, works out
 * which two pages a notebook spread shows, and rewrites the one settings record that holds the
 * tabs of both sections. A caller owns its handle: apri_note fills it, leggi_pagina and
 * registra_pagina use it, chiudi_note ends it. Reads and writes pass through the shared records
 * nn_lettura, nn_scrittura, parnot_lettura and parnot_scrittura, so a later call replaces what an
 * earlier one left there. Saving settings is a read, a merge, a write and a second read, which
 * keeps the other section's values.
 */
#include "office/note.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/note.h"
#include "core/record/parametri.h"
#include "core/record/ricerca.h"
#include "core/archivi/segnalazioni.h"
#include "parties/note_rtf.h"
#include "platform/print/superficie.h"
#include "core/servizi/contesto.h"
#include "platform/recman/vmx.h"

namespace tarvo::note {

namespace {

// Runs during static initialisation: the comma operator calls registra_azzeramento and then gives
// the constant its true. The callback puts the last card-box tab and the four shared records back
// to their start values; other global state added to this module has to be reset here too, or it
// outlives the reset.
const bool note_azzeramento = (registra_azzeramento([] {
                                 ultima_scheda_notecards = 0;
                                 nn_lettura = RecNotes{};
                                 nn_scrittura = RecNotes{};
                                 parnot_lettura = RecParamNotes{};
                                 parnot_scrittura = RecParamNotes{};
                               }),
                               true);

QString nome_note() { return dir_dati + QStringLiteral("nn"); }

PaginaEditor pagina(int scheda, int n, bool scrivibile = true) { return {chiave_pagina(scheda, n), scrivibile}; }

}  // namespace

QString chiave_pagina(int scheda, int pagina) {
  // The page is padded to two digits: tab 2 gives "1203" for page 3 and "1210" for page 10, so the
  // keys of a tab keep one length and sort in page order.
  return QStringLiteral("1%1%2").arg(scheda).arg(pagina, 2, 10, QLatin1Char('0'));
}

QString chiave_scheda(int scheda) { return QLatin1Char('2') + QString::number(scheda) + QStringLiteral("00"); }

Doppia doppia_pagina(int scheda, int posizione) {
  Doppia d;
  if (posizione <= 0) {
    // On tab 2 this is key "1110", page 10 of tab 1. Tab 0 has no tab before it, so both sides
    // stay without a page.
    if (scheda > 0) d.sinistra = pagina(scheda - 1, PAGINE_SCHEDA, false);
  } else if (posizione == 1) {
    d.destra = pagina(scheda, 1);
  } else if (posizione >= PAGINE_SCHEDA) {
    d.sinistra = pagina(scheda, PAGINE_SCHEDA);
  } else {
    // Rounds down to the even page: positions 4 and 5 both give pages 4 and 5, so turning between
    // them leaves the spread unchanged.
    const int pari = posizione - posizione % 2;
    d.sinistra = pagina(scheda, pari);
    d.destra = pagina(scheda, pari + 1);
  }
  return d;
}

bool apri_note(int16_t& handle) {
  handle = 0;
  apri_archivio(ARCHIVIO_NOTES, nome_note(), handle, 1291);
  // After a failed open the handle must be 0, the value that leggi_pagina and chiudi_note take as
  // no archive open.
  if (stato_archivio != 0) handle = 0;
  return handle != 0;
}

void chiudi_note(int16_t& handle) {
  if (handle != 0) chiudi_archivio(ARCHIVIO_NOTES, handle, 1293);
}

Ricerca leggi_pagina(int16_t handle, const QString& chiave, QString& rtf) {
  // Emptied first, so that a missing record or a failed read cannot leave the text of the previous
  // page in the editor.
  rtf.clear();
  if (handle == 0) return Ricerca(vmx::HANDLE_ERRATO);  // the open told its failure
  const Ricerca letta = cerca(handle, 0, chiave, nn_lettura);
  (void)letta.letta(OP_LETTURA, ARCHIVIO_NOTES, 1294);  // a failure is told here; the caller asks fallita()
  if (letta.trovato()) rtf = nn_lettura.testo_rtf;
  return letta;
}

bool registra_pagina(int16_t handle, const QString& chiave, const QString& rtf, bool segnala) {
  nn_scrittura = RecNotes{};
  nn_scrittura.testo_rtf = rtf;
  const vmx::Status st = scrivi(handle, chiave, nn_scrittura, vmx::PUT_SOSTITUISCI);
  if (segnala) return esito_archivio(st, 4, ARCHIVIO_NOTES, 1292);
  // With no report asked for, the status is kept here by hand, so the caller can still look at it
  // after a false.
  stato_archivio = st;
  return st == vmx::OK;
}

namespace {

// Record "1" into parnot_lettura when found; a record not there is told as
// well, as a failed read is.
Ricerca leggi_record_param(int16_t posizione) {
  // Read into a local first: parnot_lettura, from which conferma_param_notes merges, is replaced
  // only by a record that was found.
  RecParamNotes letto;
  const Ricerca r = cerca(han_parnot, 0, QStringLiteral("1"), letto);
  (void)esito_archivio(r.stato(), 5, ARCHIVIO_PARAM_NOTES, posizione);  // the answer is `r` itself
  if (r.trovato()) parnot_lettura = letto;
  return r;
}

}  // namespace

Ricerca leggi_param_notes() {
  apri_param_notes();
  if (stato_archivio != vmx::OK) return Ricerca::senza_archivio(stato_archivio);  // told by the open
  const Ricerca r = leggi_record_param(1312);
  chiudi_param_notes();
  return r;
}

RecParamNotes componi_param_notes(const RecParamNotes& letto, bool notebook, const std::vector<RigaScheda>& righe,
                                  int32_t copertina) {
  RecParamNotes r;
  for (int i = 1; i <= SCHEDE_NOTEBOOK; ++i) {
    r.colore_scheda_notebook[i] = letto.colore_scheda_notebook[i];
    r.titolo_scheda_notebook[i] = letto.titolo_scheda_notebook[i];
    r.colore_testo_notebook[i] = letto.colore_testo_notebook[i];
  }
  for (int i = 1; i <= SCHEDE_NOTECARDS; ++i) {
    r.colore_scheda_notecards[i] = letto.colore_scheda_notecards[i];
    r.titolo_scheda_notecards[i] = letto.titolo_scheda_notecards[i];
    r.colore_testo_notecards[i] = letto.colore_testo_notecards[i];
  }
  r.colore_copertina = notebook ? copertina : letto.colore_copertina;
  // Rows past the section's size are dropped. With fewer rows than tabs, the remaining tabs keep
  // the values copied above from the stored record.
  const size_t quante = std::min<size_t>(righe.size(), notebook ? SCHEDE_NOTEBOOK : SCHEDE_NOTECARDS);
  for (size_t k = 0; k < quante; ++k) {
    const RigaScheda& g = righe[k];
    // Rows count from 0, the record's elements from 1: righe[0] fills element 1.
    const size_t i = k + 1;
    (notebook ? r.colore_scheda_notebook : r.colore_scheda_notecards)[i] = g.colore;
    (notebook ? r.titolo_scheda_notebook : r.titolo_scheda_notecards)[i] = g.titolo;
    (notebook ? r.colore_testo_notebook : r.colore_testo_notecards)[i] = g.colore_testo == 1 ? 1 : 2;
  }
  return r;
}

bool conferma_param_notes(bool notebook, const std::vector<RigaScheda>& righe, int32_t copertina) {
  apri_param_notes();
  if (stato_archivio != vmx::OK) return false;  // told by the open
  // The other section is kept as stored: never written from settings that
  // could not be read.
  if (leggi_record_param(1312).fallita()) {
    chiudi_param_notes();
    return false;
  }
  parnot_scrittura = componi_param_notes(parnot_lettura, notebook, righe, copertina);
  // The answer is fixed here, so the outcome of the second read and of the close does not change
  // it.
  const bool scritto = esito_archivio(scrivi(han_parnot, QStringLiteral("1"), parnot_scrittura, vmx::PUT_SOSTITUISCI),
                                      4, ARCHIVIO_PARAM_NOTES, 1311);
  (void)leggi_record_param(1312);  // a failure is told there and leaves parnot_lettura as it was
  chiudi_param_notes();
  return scritto;
}

RecParamNotes param_notes_forniti() {
  // Pale yellow, green, blue, pink, orange, lavender, grey, cyan.
  static const int32_t chiari[] = {0xC0FFFF, 0xC0FFC0, 0xFFE0C0, 0xCBC0FF, 0xC0E0FF, 0xFFD0E0, 0xE0E0E0, 0xFFFFC0};
  RecParamNotes r;
  for (int i = 1; i <= SCHEDE_NOTEBOOK; ++i) {
    r.colore_scheda_notebook[i] = chiari[i - 1];
    r.titolo_scheda_notebook[i] = QStringLiteral("Note %1").arg(i);
    r.colore_testo_notebook[i] = 2;
  }
  for (int i = 1; i <= SCHEDE_NOTECARDS; ++i) {
    r.colore_scheda_notecards[i] = chiari[i - 1];
    r.titolo_scheda_notecards[i] = QStringLiteral("Scheda %1").arg(i);
    r.colore_testo_notecards[i] = 2;
  }
  r.colore_copertina = 0x406080;  // a leather brown
  return r;
}

bool stampa_pagina(stampa::Superficie& s, const QString& rtf) {
  stampa::avvia_report(s, false, param_lettura.orientamento);
  stampa_note(rtf, s);
  stampa::chiudi_report(s);
  // Asked after chiudi_report, so that a failure noted while closing the report counts too.
  return !s.errore_stampa();
}

// 0x406080 gives red 128, green 96 and blue 64; bits above the third byte are ignored.
QColor colore_qt(int32_t valore) { return QColor(valore & 0xFF, (valore >> 8) & 0xFF, (valore >> 16) & 0xFF); }

// The inverse of colore_qt; the alpha channel is lost.
int32_t valore_colore(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace tarvo::note
