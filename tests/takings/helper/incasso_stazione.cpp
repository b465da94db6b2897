// One station that collects a deferred-VAT invoice while another tries the
// same. "incasso_stazione <folder> <key>" opens company AB, year 2012, as the
// test left it, registers the collection of the invoice under `key` of
// archive 49 into the sub-account CASSA, and prints "esito 1" when it was
// registered, "esito 0" when it was refused.
#include <QCoreApplication>
#include <cstdio>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "support/messaggi_contati.h"
#include "takings/iva_differita.h"

int main(int argc, char** argv) {
  using namespace tarvo;
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  test::MessaggiContati messaggi;
  imposta_messaggi(&messaggi);
  dir_dati = QString::fromLocal8Bit(argv[1]);
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2012");
  data_oggi = QStringLiteral("15/03/2012");
  maschera_data = QStringLiteral("__/__/2012");
  param_lettura = RecParametri{};
  if (vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString()) != vmx::OK ||
      vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString()) != vmx::OK ||
      vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, QString()) != vmx::OK)
    return 3;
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
