/*
 * Builds the two mail links and passes them to avviatore(), and turns the document-image parameter
 * into a flag. The image prompt works on shared globals alone: param_lettura and tipo_doc_immagine
 * must be set before the call, and the answer is left in mostra_immagine.
 */
#include "shell_logic/servizi_shell.h"

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"

namespace tarvo {
namespace {

const QString INDIRIZZO_ASSISTENZA = QStringLiteral("assistenza@tarvo.it");
const QString INDIRIZZO_SUGGERIMENTI = QStringLiteral("suggerimenti@tarvo.it");

}  // namespace

QString indirizzo_mail_assistenza() {
  return QStringLiteral("mailto:") + INDIRIZZO_ASSISTENZA +
         QStringLiteral("?subject=Richiesta assistenza per Tarvo 7 Contabilità Ordinaria Dumeria e PMI&body=");
}

QString indirizzo_mail_suggerimento() {
  return QStringLiteral("mailto:") + INDIRIZZO_SUGGERIMENTI +
         QStringLiteral("?subject=Invio suggerimento per Tarvo 7 Contabilità Ordinaria Dumeria e PMI");
}

void invia_mail_assistenza() { avviatore().apri(indirizzo_mail_assistenza()); }

void invia_mail_suggerimento() { avviatore().apri(indirizzo_mail_suggerimento()); }

void chiedi_immagine_documento() {
  mostra_immagine = 0;
  const int16_t valore = param_lettura.immagine_documenti;
  bool sempre = false;
  bool chiedi = false;
  // Values 1 to 3 store without asking, 11 to 13 ask first, and the last digit 3 covers both
  // kinds. With valore 12, kind 2 asks while kind 1 leaves the flag at 0, as does a kind other
  // than 1 or 2.
  if (tipo_doc_immagine == 1) {
    sempre = valore == 1 || valore == 3;
    chiedi = valore == 11 || valore == 13;
  } else if (tipo_doc_immagine == 2) {
    sempre = valore == 2 || valore == 3;
    chiedi = valore == 12 || valore == 13;
  }
  if (sempre) mostra_immagine = 1;
  if (chiedi) {
    mostra_immagine = 1;
    if (mostra_messaggio(QStringLiteral("Registrare l'immagine del documento?"), 36, QString()) != RISPOSTA_SI)
      mostra_immagine = 0;
  }
}

}  // namespace tarvo
