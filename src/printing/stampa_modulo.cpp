#include <QPrinter>

#include "platform/print/superficie.h"
#include "printing/antep.h"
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
      return dialogo_stampante()(stampante) && stampa_su_stampante(s, &stampante);
    }
    case documenti::Conclusione::Stampato:
      break;
  }
  return !s.errore_stampa();
}

}  // namespace tarvo
