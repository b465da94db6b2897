/*
 * Prints one document from a request: it is prepared, composed on the shared print surface, and
 * then previewed, sent to a chosen printer or checked for a failed job, as its conclusion asks.
 * True means that the chosen route succeeded.
 */
#include <QPrinter>

#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "core/base/interazione.h"
#include "printing/comandi_stampa.h"
#include "printing/documenti/stampa_documento.h"

namespace tarvo {

bool ANTEP::stampamodulo(const documenti::RichiestaStampa& richiesta) {
  std::optional<documenti::DocumentoPronto> pronto = documenti::prepara_documento(richiesta);
  if (!pronto) return false;
  stampa::Superficie& s = stampa::superficie_stampa();
  documenti::componi_documento(s, *pronto);
  switch (documenti::conclusione(*pronto)) {
    case documenti::Conclusione::Anteprima:
      return mostra_anteprima(pronto->stampabile);
    case documenti::Conclusione::SceltaStampante: {
      QPrinter stampante;
      if (!dialogo_stampante()(stampante)) return false;
      // stampa_su_stampante sets this when it has already told the user of the failure, so the
      // message is not shown twice. Cancelling the printer dialogue returns false with no message.
      bool detto = false;
      if (stampa_su_stampante(s, &stampante, &detto)) return true;
      if (!detto) mostra_messaggio(MESSAGGIO_STAMPA_NON_RIUSCITA, 48, QStringLiteral("Errore"));
      return false;
    }
    case documenti::Conclusione::Stampato:
      break;
  }
  if (!s.errore_stampa()) return true;
  // The job failed: for want of a printer (said there), or on a printer
  // that is there, said here.
  if (stampante_pronta()) mostra_messaggio(MESSAGGIO_STAMPA_NON_RIUSCITA, 48, QStringLiteral("Errore"));
  return false;
}

}  // namespace tarvo
