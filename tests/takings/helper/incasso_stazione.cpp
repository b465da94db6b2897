// One station that collects a deferred-VAT invoice while another tries the
// same. "incasso_stazione <folder> <key>" opens company AB, year 2012, as the
// test left it, registers the collection of the invoice under `key` of
// archive 49 into the sub-account CASSA, and prints "esito 1" when it was
// registered, "esito 0" when it was refused.
#include <QCoreApplication>
#include <cstdio>

#include "support/stazione.h"
#include "takings/iva_differita.h"

int main(int argc, char** argv) {
  using namespace tarvo;
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  test::MessaggiContati messaggi;
  if (!test::apri_stazione(argv[1], messaggi)) return 3;
  iva_differita::Incasso d;
  d.data_registrazione = QStringLiteral("20/03/2012");
  d.descrizione = QStringLiteral("Incasso fattura");
  d.conto = QStringLiteral("CASSA");
  d.chiave_fattura = QString::fromLocal8Bit(argv[2]);
  const bool fatto = iva_differita::registra_incasso(d).registrata;
  std::printf("esito %d\n", fatto ? 1 : 0);
  vmx::chiudi_tutto();
  return 0;
}
