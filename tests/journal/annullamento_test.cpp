#include "journal/annullamento.h"

#include "ambiente_giornale.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "journal/cancella_riga.h"
#include "journal/registrazione_giornale.h"
#include "journal/revisione_giornale.h"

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
  // open-item key), each posted unless it says not (an opening's balance
  // line, as the year opening writes it).
  struct Linea {
    const char* conto;
    double dare, avere;
    const char* partita;
    bool posta = true;
  };
  static void registra(const QString& tipo, const std::vector<Linea>& linee, int16_t origine = 0) {
    RegistrazioneGiornale g;
    TestataGiornale t;
    t.tipo_movimento = tipo;
    t.data_registrazione = QStringLiteral("20230601");
    t.numero_documento = QStringLiteral("000042");
    t.data_documento = QStringLiteral("20230510");
    t.registro_iva = QStringLiteral("1");
    t.iva_sospesa = origine;
    g.nuova(t);
    for (const Linea& l : linee) {
      RigaGiornale riga(QString::fromLatin1(l.conto), l.dare, l.avere, QString(), QString::fromLatin1(l.partita));
      riga.posta = l.posta;
      g.scrivi_riga(riga);
    }
    ASSERT_EQ(g.commit(), vmx::OK);
  }
  // The deferred-VAT invoice 00042 of 10/05/2023 in `registro`, collected on
  // 01/06/2023 (key "0000000" and the register).
  static void fattura_sospesa(const char* registro) {
    apri_iva_sospesa();
    ASSERT_EQ(stato_archivio, vmx::OK);
    RecIvaSospesa f;
    f.numero_fattura = QStringLiteral("00042");
    f.data_fattura = QStringLiteral("20230510");
    f.registro = QString::fromLatin1(registro);
    f.data_incasso = QStringLiteral("20230601");
    f.totale = 122;
    metti(han_is, QStringLiteral("0000000") + QString::fromLatin1(registro), f);
    chiudi_iva_sospesa();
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
  for (const char* registro : {"2", "1"}) {
    ASSERT_NO_FATAL_FAILURE(fattura_sospesa(registro));
  }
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

// A closing, an opening or a deferred-VAT collection one of whose lines was
// deleted on its own (which leaves the totals as they were) still goes to
// its cancellation: the lines still there are taken back where they were
// posted and deleted, and its mark goes.
TEST_F(Annullamento, ARegistrationWithALineDeletedOnItsOwnIsStillCancelled) {
  struct Caso {
    const char* tipo;
    int16_t origine;
    std::vector<Linea> righe;
    size_t cancellata;  // the line deleted on its own, from 0
    const char* domanda;
  } casi[] = {
      {"ce", 0, {{"00100", 10, 0, "x", true}, {"00101", 0, 4, "x", true}, {"00200", 0, 6, "x", true}}, 1,
       "Si vogliono annullare le registrazioni della chiusura conti economici?"},
      // The first line gone: the kind is the next line's.
      {"cp", 0, {{"00100", 10, 0, "x", true}, {"00101", 0, 4, "x", true}, {"00200", 0, 6, "x", true}}, 0,
       "Si vogliono annullare le registrazioni della chiusura conti patrimoniali?"},
      // Two pairs, the first pair's counter-account line gone: the balance
      // lines carry opening balances, never posted, and stay so.
      {"ap", 0,
       {{"00100", 50, 0, "", false},
        {"00101", 0, 50, "0010120230101000000", true},
        {"00200", 0, 30, "", false},
        {"00101", 30, 0, "0010120230101000000", true}},
       1, "Si vogliono annullare le registrazioni del bilancio d'apertura?"},
      // The first line, which names the invoice, gone: the others name it too.
      {"if", 2, {{"00101", 122, 0, "x", true}, {"00100", 0, 100, "x", true}, {"00200", 0, 22, "x", true}}, 0,
       "Si vuole annullare la registrazione dell'incasso fattura con Iva ad esigibilità differita? Si informa "
       "che lo scadenzario clienti non verrà aggiornato."},
  };
  const std::map<QString, QStringList> livelli{{"00100", {"00100", "00001", "00005"}},
                                               {"00101", {"00101", "00001", "00005"}},
                                               {"00200", {"00200", "00002", "00008"}}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    const bool incasso = c.origine == 2;
    if (incasso) {
      ASSERT_NO_FATAL_FAILURE(fattura_sospesa("1"));
    }
    // The opening's balance lines carry no open-item key, as the year
    // opening writes them.
    ASSERT_NO_FATAL_FAILURE(registra(QString::fromLatin1(c.tipo), c.righe, c.origine));
    const auto scritte = righe_giornale();
    ASSERT_EQ(scritte.size(), c.righe.size());
    const QString numero = scritte.front().second.numero_registrazione;
    msg.rispondi(RISPOSTA_SI);
    msg.rispondi(RISPOSTA_SI);
    ASSERT_TRUE(cancella_riga_giornale(scritte[c.cancellata].first));
    const auto rimaste = leggi_righe_registrazione(numero, 0);
    ASSERT_EQ(rimaste.size(), c.righe.size() - 1);
    EXPECT_EQ(scelta_revisione(rimaste, leggi_copie_righe(numero)).azione, AzioneRevisione::Annullamento);

    // What the totals hold once the lines still there, where posted, go.
    std::map<QString, std::array<Valuta, 2>> attesi;
    for (const auto& [conto, codici] : livelli)
      for (const QString& k : codici) attesi[k] = {totali(k)[0], totali(k)[1]};
    for (size_t i = 0; i < c.righe.size(); ++i) {
      if (i == c.cancellata || !c.righe[i].posta) continue;
      for (const QString& k : livelli.at(QString::fromLatin1(c.righe[i].conto))) {
        attesi[k][0] -= Valuta::da_double(c.righe[i].dare);
        attesi[k][1] -= Valuta::da_double(c.righe[i].avere);
      }
    }
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    registrazione_scelta = numero;
    EXPECT_TRUE(annulla_registrazione(numero));
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.domanda));
    EXPECT_TRUE(righe_giornale().empty());
    for (const auto& [k, dare_avere] : attesi) {
      EXPECT_EQ(totali(k)[0], dare_avere[0]) << k.toStdString();
      EXPECT_EQ(totali(k)[1], dare_avere[1]) << k.toStdString();
    }
    const RecStatoEsercizio s = stato();
    EXPECT_EQ(s.chiusura_economici, QString::fromLatin1(c.tipo) == "ce" ? QString() : QStringLiteral("n"));
    EXPECT_EQ(s.chiusura_patrimoniali, QString::fromLatin1(c.tipo) == "cp" ? QString() : QStringLiteral("n"));
    EXPECT_EQ(s.apertura_patrimoniali, QString::fromLatin1(c.tipo) == "ap" ? QString() : QStringLiteral("n"));
    EXPECT_EQ(s.data_apertura, QString::fromLatin1(c.tipo) == "ap" ? QString() : QStringLiteral("20230101"));
    if (incasso) {
      apri_iva_sospesa();
      RecIvaSospesa f;
      EXPECT_EQ(leggi(han_is, 0, vmx::GET_UGUALE, QStringLiteral("00000001"), f), vmx::OK);
      chiudi_iva_sospesa();
      EXPECT_EQ(f.data_incasso, QString());
      EXPECT_EQ(f.totale, 122);
    }
    // The next kind starts from a year whose marks are all set.
    RecStatoEsercizio tutto = s;
    tutto.chiusura_economici = tutto.chiusura_patrimoniali = tutto.apertura_patrimoniali = QStringLiteral("n");
    tutto.data_apertura = QStringLiteral("20230101");
    metti(han_ct, QStringLiteral("1"), tutto);
  }
}

}  // namespace
}  // namespace tarvo
