/*
 * Fills the window registry with the VAT area's windows, pairing each name with a function that
 * creates the window. Nothing is built during registration; a window comes into being when its
 * function is called. Windows that share a class are registered in loops, and the lambda carries
 * the descriptor or list kind that tells them apart.
 */
#include "vat/finestre/registra.h"

#include "shell/registro_finestre.h"
#include "vat/finestre/elenco.h"
#include "vat/finestre/inserimento_manuale.h"
#include "vat/finestre/liqiva.h"
#include "vat/finestre/regcred.h"
#include "vat/finestre/riepcorr.h"
#include "vat/finestre/rmiva.h"
#include "vat/finestre/rtiva.h"
#include "vat/finestre/stampa_registro.h"
#include "vat/finestre/varsi.h"
#include "vat/finestre/vistiva.h"
#include "vat/finestre/viva.h"

namespace tarvo {

void registra_finestre_vat() {
  registra_finestra(QStringLiteral("rtiva"), [] { return new rtiva; });
  registra_finestra(QStringLiteral("vistiva"), [] { return new vistiva; });
  registra_finestra(QStringLiteral("VIVA"), [] { return new VIVA; });
  registra_finestra(QStringLiteral("REGCRED"), [] { return new REGCRED; });
  registra_finestra(QStringLiteral("RIEPCORR"), [] { return new RIEPCORR; });
  registra_finestra(QStringLiteral("RMIVA"), [] { return new RMIVA; });
  registra_finestra(QStringLiteral("ANNRIVA"), [] { return new ANNRIVA; });
  registra_finestra(QStringLiteral("RMIVA5"), [] { return new RMIVA5; });
  registra_finestra(QStringLiteral("ANNRIVA2"), [] { return new ANNRIVA2; });
  // The descriptor is looked up once, here, and the lambda keeps only the pointer. It must
  // therefore outlive the registry entry, and a name added to this list must also be known to
  // descrittore_registro, because the pointer is dereferenced on opening.
  for (const char* nome : {"STRIV", "STRIA", "STRIC"}) {
    const DescrittoreRegistro* d = descrittore_registro(QLatin1String(nome));
    registra_finestra(QLatin1String(nome), [d] { return new StampaRegistroIva(*d); });
  }
  for (const char* nome : {"LIQIVA", "LIQIVA1"}) {
    const DescrittoreLiquidazione* d = descrittore_liquidazione(QLatin1String(nome));
    registra_finestra(QLatin1String(nome), [d] { return new FinestraLiquidazione(*d); });
  }
  registra_finestra(QStringLiteral("varsi"), [] { return new varsi; });
  registra_finestra(QStringLiteral("ELENCO"), [] { return new ELENCO; });
  for (auto [nome, elenco] : {std::pair{"ELENCO2", comunicazione::Elenco::Vendite},
                              std::pair{"ELENCO3", comunicazione::Elenco::Acquisti},
                              std::pair{"ELENCO4", comunicazione::Elenco::SenzaPiva}}) {
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
    const comunicazione::Elenco e = elenco;
    registra_finestra(
        QLatin1String(nome),
        [e] {
          return new InserimentoManuale(e, [e](const comunicazione::RigaElenco& r) {
            // The ELENCO window is looked up when a row is delivered, not when the entry window
            // opens. If none is open at that moment the row goes nowhere.
            if (ELENCO* w = ELENCO::aperta()) w->aggiungi_riga(e, r);
          });
        },
        false);
  }
}

}  // namespace tarvo
