// Two stations register an invoice document with the same number at once,
// each in a process of its own: one registers, the other is asked about the
// number taken meanwhile and, declining, writes nothing. Two stations make a
// summary invoice of one customer at once: the DDTs go into one invoice.
#include <QProcess>
#include <memory>
#include <vector>

#include "ambiente_documenti.h"

namespace tarvo::test {
namespace {

class StazioniDocumenti : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    crea(51);  // the company's database as company creation leaves it
  }
};

TEST_F(StazioniDocumenti, TwoStationsOnOneNumberOneIsAsked) {
  std::vector<std::unique_ptr<QProcess>> stazioni;
  for (int i = 0; i < 2; ++i) {
    stazioni.push_back(std::make_unique<QProcess>());
    stazioni.back()->start(STAZIONE_DOCUMENTI, {dir_dati, QStringLiteral("77")});
  }
  int registrati = 0, chiesti = 0;
  for (auto& p : stazioni) {
    ASSERT_TRUE(p->waitForFinished(120000));
    ASSERT_EQ(p->exitCode(), 0);
    const QByteArray errori = p->readAllStandardError();
    const QList<QByteArray> esito = p->readAllStandardOutput().trimmed().split(' ');
    ASSERT_EQ(esito.size(), 3) << errori.toStdString();
    registrati += esito[1].toInt();
    chiesti += esito[2].toInt();
    if (esito[1].toInt() == 0) {
      EXPECT_TRUE(errori.contains("Un'altra registrazione è stata nel frattempo effettuata")) << errori.toStdString();
    }
  }
  EXPECT_EQ(registrati, 1);
  EXPECT_EQ(chiesti, 1);
  const auto documenti = tutti<RecDocumento>(12);
  ASSERT_EQ(documenti.size(), 1u);
  EXPECT_EQ(documenti[0].numero[6], "00077");
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 1u);
  EXPECT_EQ(tutti<RecIvaVendite>(5).size(), 1u);
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 3u);
  EXPECT_TRUE(libero("xx"));
}

TEST_F(StazioniDocumenti, TwoStationsInvoicingOneCustomerCoverEachDdtOnce) {
  vmx::Handle h = 0;
  apri(12, h);
  for (int i = 1; i <= 5; ++i) {
    RecDocumento d;
    d.numero[4] = numero_documento_testo(i);
    d.data[4] = "20120301";
    d.conto = "00102";
    d.codice_riga[1] = "A1";
    d.quantita_riga[1] = 1;
    d.importo_riga[1] = 100;
    d.codiva_riga[1] = "22";
    metti(h, QString::number(i).rightJustified(8, '0'), d);
  }
  vmx::VmxClose(h);
  imposta_contatore("xx", 5);
  std::vector<std::unique_ptr<QProcess>> stazioni;
  for (const char* numero : {"50", "60"}) {
    stazioni.push_back(std::make_unique<QProcess>());
    stazioni.back()->start(STAZIONE_DOCUMENTI, {dir_dati, QStringLiteral("riep"), QString::fromLatin1(numero)});
  }
  int registrati = 0;
  for (auto& p : stazioni) {
    ASSERT_TRUE(p->waitForFinished(120000));
    ASSERT_EQ(p->exitCode(), 0);
    const QByteArray errori = p->readAllStandardError();
    const QList<QByteArray> esito = p->readAllStandardOutput().trimmed().split(' ');
    ASSERT_EQ(esito.size(), 3) << errori.toStdString();
    registrati += esito[1].toInt();
  }
  // The second finds nothing left to invoice.
  EXPECT_EQ(registrati, 1);
  QStringList fatture, coperture;
  for (const RecDocumento& d : tutti<RecDocumento>(12)) {
    if (d.tipo_fattura == 2) {
      fatture << d.numero[6];
      continue;
    }
    EXPECT_EQ(d.numero[6], "riep.");
    coperture << d.num_riepilogativa;
  }
  ASSERT_EQ(fatture.size(), 1);
  EXPECT_EQ(coperture, QStringList(5, fatture[0]));
  EXPECT_EQ(tutti<RecIvaVendite>(5).size(), 1u);
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 3u);
  EXPECT_TRUE(libero("xx"));
}

}  // namespace
}  // namespace tarvo::test
