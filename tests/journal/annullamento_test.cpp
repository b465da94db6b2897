#include "journal/annullamento.h"

#include "ambiente_giornale.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "journal/registrazione_giornale.h"

namespace tarvo {
namespace {

using test::ArchiviGiornale;

class Annullamento : public ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    crea(2, ct_lettura);
    apri(2, han_ct);
    RecStatoEsercizio s;
    s.chiusura_economici = s.chiusura_patrimoniali = s.apertura_patrimoniali = QStringLiteral("n");
    s.trasferimento_partite = s.trasferimento_documenti = QStringLiteral("n");
    s.data_apertura = QStringLiteral("20230101");
    metti(han_ct, QStringLiteral("1"), s);
  }
  static RecStatoEsercizio stato() {
    RecStatoEsercizio s;
    EXPECT_EQ(leggi(han_ct, 0, vmx::GET_UGUALE, QStringLiteral("1"), s), vmx::OK);
    return s;
  }
  // A registration of `tipo` with the lines given (account, debit, credit,
  // open-item key), each posted.
  struct Linea {
    const char* conto;
    double dare, avere;
    const char* partita;
  };
  static void registra(const QString& tipo, std::initializer_list<Linea> linee, int16_t origine = 0) {
    RegistrazioneGiornale g;
    TestataGiornale t;
    t.tipo_movimento = tipo;
    t.data_registrazione = QStringLiteral("20230601");
    t.numero_documento = QStringLiteral("000042");
    t.data_documento = QStringLiteral("20230510");
    t.registro_iva = QStringLiteral("1");
    t.iva_sospesa = origine;
    g.nuova(t);
    for (const Linea& l : linee)
      g.scrivi_riga({QString::fromLatin1(l.conto), l.dare, l.avere, QString(), QString::fromLatin1(l.partita)});
    ASSERT_EQ(g.commit(), vmx::OK);
  }
};

TEST_F(Annullamento, OnlyAnExplicitYesCancels) {
  registra(QStringLiteral("ce"), {{"00100", 10, 0, "x"}, {"00101", 0, 10, "x"}});
  const auto prima = istantanea();
  for (int risposta : {RISPOSTA_NO, RISPOSTA_CHIUSO}) {
    registrazione_scelta = QStringLiteral("1234");
    msg.rispondi(risposta);
    EXPECT_FALSE(annulla_registrazione(QStringLiteral("1234")));
    EXPECT_TRUE(registrazione_scelta.isEmpty());
    EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  }
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QStringLiteral("Si vogliono annullare le registrazioni della chiusura conti economici?"));
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("ATTENZIONE"));
}

TEST_F(Annullamento, AClosingIsTakenBackOnThreeLevelsAndOnlyItsFlagIsEmptied) {
  const auto iniziale = istantanea();
  registra(QStringLiteral("ce"), {{"00100", 10.5, 0, "x"}, {"00200", 0, 10.5, "x"}});
  registra(QStringLiteral("mg"), {{"00101", 3, 0, "x"}, {"00200", 0, 3, "x"}});  // stays
  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(annulla_registrazione(QStringLiteral("1234")));
  EXPECT_EQ(righe_giornale().size(), 2u);
  EXPECT_TRUE(istantanea().at(QStringLiteral("1/00100")) == iniziale.at(QStringLiteral("1/00100")));
  EXPECT_EQ(totali(QStringLiteral("00002"))[1], Valuta::da_double(3));
  const RecStatoEsercizio s = stato();
  EXPECT_EQ(s.chiusura_economici, QString());
  EXPECT_EQ(s.chiusura_patrimoniali, QStringLiteral("n"));
  EXPECT_EQ(s.apertura_patrimoniali, QStringLiteral("n"));
}

TEST_F(Annullamento, AnOpeningEntryTakesBackOnlyItsCounterAccountLines) {
  // Three pairs: the balance-sheet account's line (its opening balance, not
  // in the totals, no open-item key), then the counter-account's, posted.
  // Posted here as the year opening would: only the counter-account lines.
  {
    RegistrazioneGiornale g;
    TestataGiornale t;
    t.tipo_movimento = QStringLiteral("ap");
    t.data_registrazione = QStringLiteral("20230101");
    g.nuova(t);
    for (const char* c : {"00100", "00101", "00200"}) {
      g.scrivi_riga({QString::fromLatin1(c), 50, 0, QStringLiteral("Bilancio apertura"), QString()});
      g.scrivi_riga({QStringLiteral("00101"), 0, 50, QStringLiteral("x"), QStringLiteral("0010120230101000000")});
    }
    ASSERT_EQ(g.commit(), vmx::OK);
  }
  // The balance-sheet lines' amounts as the opening entry stores them.
  const auto prima = istantanea();
  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(annulla_registrazione(QStringLiteral("1234")));
  EXPECT_TRUE(righe_giornale().empty());
  EXPECT_EQ(totali(QStringLiteral("00101"))[1], Valuta());
  EXPECT_EQ(totali(QStringLiteral("00005"))[1], Valuta());
  EXPECT_TRUE(istantanea().at(QStringLiteral("1/00100")) == prima.at(QStringLiteral("1/00100")));
  const RecStatoEsercizio s = stato();
  EXPECT_EQ(s.apertura_patrimoniali, QString());
  EXPECT_EQ(s.data_apertura, QString());
  EXPECT_EQ(s.chiusura_economici, QStringLiteral("n"));
  EXPECT_EQ(s.trasferimento_documenti, QStringLiteral("n"));
}

TEST_F(Annullamento, ADeferredVatCollectionClearsTheCollectionDateOfItsInvoiceInItsRegisterOnly) {
  apri_iva_sospesa();
  ASSERT_EQ(stato_archivio, vmx::OK);
  for (const char* registro : {"2", "1"}) {
    RecIvaSospesa f;
    f.numero_fattura = QStringLiteral("00042");
    f.data_fattura = QStringLiteral("20230510");
    f.registro = QString::fromLatin1(registro);
    f.data_incasso = QStringLiteral("20230601");
    f.totale = 122;
    metti(han_is, QStringLiteral("0000000") + QString::fromLatin1(registro), f);
  }
  chiudi_iva_sospesa();
  registra(QStringLiteral("if"), {{"00101", 122, 0, "x"}, {"00200", 0, 122, "x"}}, 2);

  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(annulla_registrazione(QStringLiteral("1234")));
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith(QStringLiteral("Si vuole annullare la registrazione dell'incasso")));
  EXPECT_TRUE(righe_giornale().empty());
  EXPECT_EQ(totali(QStringLiteral("00101"))[0], Valuta());
  apri_iva_sospesa();
  RecIvaSospesa r1, r2;
  leggi(han_is, 0, vmx::GET_UGUALE, QStringLiteral("00000001"), r1);
  leggi(han_is, 0, vmx::GET_UGUALE, QStringLiteral("00000002"), r2);
  chiudi_iva_sospesa();
  EXPECT_EQ(r1.data_incasso, QString());
  EXPECT_EQ(r1.totale, 122);
  EXPECT_EQ(r2.data_incasso, QStringLiteral("20230601"));
}

TEST_F(Annullamento, AFailureChangesNothingAndOtherKindsAreNotCancelledHere) {
  registra(QStringLiteral("cp"), {{"00100", 10, 0, "x"}, {"00101", 0, 10, "x"}});
  const auto prima = istantanea();
  const auto stato_prima = stato();
  // The year-state rewrite fails after the lines are gone.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("ct"), vmx::DISCO);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_FALSE(annulla_registrazione(QStringLiteral("1234")));
  vmx::nessun_guasto();
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  EXPECT_EQ(stato().chiusura_patrimoniali, stato_prima.chiusura_patrimoniali);

  registra(QStringLiteral("mg"), {{"00100", 1, 0, "x"}, {"00101", 0, 1, "x"}});
  msg.mostrati.clear();
  EXPECT_FALSE(annulla_registrazione(QStringLiteral("1236")));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(righe_giornale().size(), 4u);
}

}  // namespace
}  // namespace tarvo
