// One station of a company's network that registers an invoice document
// while another registers one with the same number.
// "documenti_stazione <folder> <number>" opens company AB, year 2012, as the
// test left it, registers an accompanying invoice numbered <number> for
// CLIENTE SRL (one row, 100 at 22 %) and prints
//   esito <registered 0/1> <messages shown>
// The question about a number taken meanwhile is answered OK (not Yes).
// "documenti_stazione <folder> riep <number>" registers instead the summary
// invoice numbered <number> of CLIENTE SRL's open DDTs, dated 14/03/2012,
// and prints the same line.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "core/base/globali.h"
#include "documents/fattura_riepilogativa.h"
#include "documents/registrazione_documento.h"
#include "support/stazione.h"

int main(int argc, char** argv) {
  using namespace tarvo;
  using namespace tarvo::documenti;
  QCoreApplication app(argc, argv);
  if (argc != 3 && argc != 4) return 2;
  test::MessaggiContati messaggi;
  if (!test::apri_stazione(argv[1], messaggi)) return 3;
  conto_ricavi = QStringLiteral("00060");
  if (argc == 4) {
    RichiestaRiepilogativa r;
    r.cliente = QStringLiteral("CLIENTE SRL");
    r.numero = std::atoi(argv[3]);
    r.data = QStringLiteral("14/03/2012");
    r.slot = slot_iva_riepilogativa();
    const EsitoRiepilogativa e = registra_riepilogativa(r);
    vmx::chiudi_tutto();
    std::printf("esito %d %d\n", e.registrato ? 1 : 0, messaggi.mostrati);
    return 0;
  }
  ModelloDocumento m;
  m.tipo_documento = TIPO_FATTURA;
  m.iva_codice[1] = QStringLiteral("22");
  m.iva_aliquota[1] = Valuta::da_double(22);
  m.testata.numero = std::atoi(argv[2]);
  m.testata.data = QStringLiteral("14/03/2012");
  m.testata.parte = QStringLiteral("CLIENTE SRL");
  RigaDocumento v;
  v.codice = QStringLiteral("A1");
  v.quantita = 1;
  v.prezzo = 100;
  v.codiva = QStringLiteral("22");
  if (!imposta_riga(m, 1, v)) return 4;
  const EsitoRegistrazione e = registra_documento(m);
  vmx::chiudi_tutto();
  std::printf("esito %d %d\n", e.registrato ? 1 : 0, messaggi.mostrati);
  return 0;
}
