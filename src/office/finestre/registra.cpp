#include "office/finestre/registra.h"

#include "core/archivi/esito_archivio.h"
#include "core/record/note.h"
#include "office/finestre/agenda.h"
#include "office/finestre/rubrica.h"
#include "shell/registro_finestre.h"
#include "office/note.h"
#include "startup/archivi_forniti.h"

namespace tarvo {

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
}

}  // namespace tarvo
