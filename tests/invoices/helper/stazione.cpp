// One station of a company's network that registers and revises invoices
// while others do the same. "fatture_stazione <folder> <station> <n>" opens
// company AB, year 2012, as the tests left it, then `n` times registers a
// purchase invoice of supplier FORNITORE SPA (protocol and number
// 1000 * station + i) and revises it, and registers a sales invoice of
// customer CLIENTE SRL (number 1000 * station + i) and revises it; each
// revision reads the registration back and registers it again unchanged.
// It prints
//   esito <done> <failed> <longest registration, ms> <messages shown>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "invoices/registra_fattura.h"
#include "invoices/revisione_fattura.h"
#include "support/stazione.h"

namespace {

using namespace tarvo;
using namespace tarvo::fatture;

DatiFattura fattura(bool acquisto, int numero) {
  DatiFattura d;
  d.data_registrazione = QDate(2012, 3, 14);
  d.registro = 1;
  d.numero_documento = numero;
  d.data_documento = QDate(2012, 3, 10);
  d.descrizione = acquisto ? QStringLiteral("Fattura acquisto") : QStringLiteral("Fattura vendita");
  if (acquisto) {
    d.protocollo = numero;
    d.pagamento = QStringLiteral("30 gg. rd");  // the supplier's own, as leaving it proposes
  }
  d.parte = acquisto ? QStringLiteral("FORNITORE SPA") : QStringLiteral("CLIENTE SRL");
  d.totale = 122;
  d.righe[0] = {acquisto ? QStringLiteral("MERCI C/ACQUISTI") : QStringLiteral("SERVIZI"), 100,
                QStringLiteral("22"), 22};
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) return 2;
  test::MessaggiContati messaggi;
  if (!test::apri_stazione(argv[1], messaggi)) return 3;
  const int stazione = std::atoi(argv[2]);
  const int quante = std::atoi(argv[3]);
  int fatte = 0, fallite = 0;
  qint64 piu_lunga = 0;
  auto conta = [&](bool riuscita, const QElapsedTimer& t) {
    piu_lunga = std::max(piu_lunga, t.elapsed());
    (riuscita ? fatte : fallite) += 1;
    return riuscita;
  };
  for (int i = 0; i < quante; ++i) {
    for (const Specie s : {Specie::FatturaAcquisto, Specie::FatturaVendita}) {
      const Descrittore& k = descrittore(s);
      DatiFattura d = fattura(k.acquisto, 1000 * stazione + i);
      QElapsedTimer t;
      t.start();
      const Esito nuova = registra_fattura(d, k, Modo::Nuovo);
      if (!conta(nuova.registrata, t)) continue;
      FatturaRegistrata f;
      t.start();
      if (!carica_fattura(nuova.numero_registrazione, f)) {
        conta(false, t);
        continue;
      }
      DatiFattura r = f.dati;
      conta(registra_fattura(r, k, Modo::Revisione, &f).registrata, t);
    }
  }
  vmx::chiudi_tutto();
  std::printf("esito %d %d %lld %d\n", fatte, fallite, static_cast<long long>(piu_lunga), messaggi.mostrati);
  return 0;
}
