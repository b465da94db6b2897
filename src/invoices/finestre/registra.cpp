/*
 * Registers two factories for each of five document kinds, one opening a new entry and one a
 * revision, both building the same window class.
 */
#include "invoices/finestre/registra.h"

#include "invoices/finestre/finestra_fattura.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_invoices() {
  using namespace fatture;
  for (Specie s : {Specie::FatturaAcquisto, Specie::NotaCreditoFornitore, Specie::FatturaVendita,
                  Specie::NotaCreditoCliente, Specie::FatturaVenditaDifferita}) {
    // The factories run later and refer to this descriptor, so descrittore() must return an object
    // that outlives them.
    const Descrittore& k = descrittore(s);
    registra_finestra(QString::fromLatin1(k.finestra), [&k] { return new FinestraFattura(k, Modo::Nuovo); });
    registra_finestra(QString::fromLatin1(k.finestra_revisione),
                      [&k] { return new FinestraFattura(k, Modo::Revisione); });
  }
}

}  // namespace tarvo
