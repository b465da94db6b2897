#include <cmath>
#include <random>
#include <set>

#include "journal/registrazione_giornale.h"

#include "ambiente_giornale.h"
#include "core/archivi/procedure.h"

namespace tarvo {
namespace {

using test::ArchiviGiornale;

class Giornale : public ArchiviGiornale {
 protected:
  static TestataGiornale testata() {
    TestataGiornale t;
    t.tipo_movimento = QStringLiteral("mg");
    t.data_registrazione = QStringLiteral("20230315");
    t.numero_documento = QStringLiteral("000012");
    t.data_documento = QStringLiteral("20230310");
    return t;
  }
  // Cassa 100 in debit, Banca 60 and Rossi 40 in credit, with their grid rows.
  static vmx::Status registra_tre_righe(RegistrazioneGiornale& g) {
    g.nuova(testata());
    g.scrivi_riga({QStringLiteral("00100"), 100, 0, QStringLiteral("Giroconto a")});
    g.scrivi_riga({QStringLiteral("00101"), 0, 60, QStringLiteral("Giroconto b")});
    g.scrivi_riga({QStringLiteral("00200"), 0, 40, QStringLiteral("Giroconto c")});
    for (const char* nome : {"Cassa", "Banca", "Fornitore Rossi"})
      g.scrivi_copia_riga({QString::fromUtf8(nome), QString(), QStringLiteral(" 1"), QStringLiteral(" 0")});
    return g.commit();
  }
};

TEST_F(Giornale, NumbersTheRegistrationFromTheCounterAndWritesPostsAndKeepsEveryLine) {
  RegistrazioneGiornale g;
  ASSERT_EQ(g.stato(), vmx::OK);
  EXPECT_EQ(registra_tre_righe(g), vmx::OK);
  EXPECT_EQ(g.numero(), QStringLiteral("1234"));
  EXPECT_EQ(g.chiavi(), (std::vector<QString>{"00001234", "00001235", "00001236"}));
  EXPECT_EQ(contatore(QStringLiteral("mc")), 1236);
  EXPECT_EQ(contatore(QStringLiteral("dati")), 43);

  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 3u);
  const RecMovContabili& prima = righe[0].second;
  EXPECT_EQ(prima.numero_registrazione, QStringLiteral("1234"));
  EXPECT_EQ(prima.codice_conto, QStringLiteral("00100"));
  EXPECT_EQ(prima.chiave_partita, QStringLiteral("0010020230310000012"));
  EXPECT_EQ(prima.chiave_conto_data, QStringLiteral("0010020230315"));
  EXPECT_EQ(prima.chiave_giornale, QStringLiteral("20230315000012"));
  EXPECT_EQ(prima.tipo_movimento, QStringLiteral("mg"));
  for (const auto& [k, r] : righe) EXPECT_EQ(r.numero_registrazione, QStringLiteral("1234")) << k.toStdString();

  // Three levels: the sottoconto, its mastro and its conto.
  EXPECT_EQ(totali(QStringLiteral("00100"))[0], Valuta::da_double(100));
  EXPECT_EQ(totali(QStringLiteral("00100"))[2], Valuta::da_double(150));
  EXPECT_EQ(totali(QStringLiteral("00001"))[0], Valuta::da_double(100));
  EXPECT_EQ(totali(QStringLiteral("00001"))[1], Valuta::da_double(60));
  EXPECT_EQ(totali(QStringLiteral("00005"))[2], Valuta::da_double(440));
  EXPECT_EQ(totali(QStringLiteral("00008"))[1], Valuta::da_double(40));

  const auto copie = leggi_copie_righe(QStringLiteral("1234"));
  ASSERT_EQ(copie.size(), 3u);
  EXPECT_EQ(copie[0].chiave_letta(), QStringLiteral(" 41"));
  EXPECT_EQ(copie[2].colonna1, QStringLiteral("Fornitore Rossi"));
}

TEST_F(Giornale, AKeyAlreadyTakenIsSkippedAndTheLineStaysInTheSameRegistration) {
  // Another station's line under the key the second line would take.
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), vmx::OK);
  RecMovContabili estranea;
  estranea.numero_registrazione = QStringLiteral("999");
  metti(h, QStringLiteral("00001235"), estranea);
  vmx::VmxClose(h);

  RegistrazioneGiornale g;
  EXPECT_EQ(registra_tre_righe(g), vmx::OK);
  EXPECT_EQ(g.numero(), QStringLiteral("1234"));
  EXPECT_EQ(g.chiavi(), (std::vector<QString>{"00001234", "00001236", "00001237"}));
  EXPECT_EQ(contatore(QStringLiteral("mc")), 1237);
  for (const auto& [k, r] : righe_giornale()) {
    if (k != QStringLiteral("00001235")) {
      EXPECT_EQ(r.numero_registrazione, QStringLiteral("1234"));
    }
  }

  // Even when the first line's key is taken, the number stays "mc" + 1.
  imposta_contatore(QStringLiteral("mc"), 1234);  // 1235 is taken
  RegistrazioneGiornale g2;
  g2.nuova(testata());
  EXPECT_EQ(g2.scrivi_riga({QStringLiteral("00100"), 1, 0, {}}), QStringLiteral("00001238"));
  g2.scrivi_riga({QStringLiteral("00101"), 0, 1, {}});
  EXPECT_EQ(g2.numero(), QStringLiteral("1235"));
  EXPECT_EQ(g2.commit(), vmx::OK);
}

TEST_F(Giornale, AFailureAtAnyWriteLeavesNothingWritten) {
  // Every put and every commit, failing in turn at each of its calls,
  // until a registration goes through with nothing left to fail.
  for (const char* operazione : {"VmxPut", "commit"}) {
    const auto prima = istantanea();
    for (int dopo = 0;; ++dopo) {
      vmx::guasto_simulato(QString::fromLatin1(operazione), QString(), vmx::DISCO, dopo);
      vmx::Status esito;
      {
        RegistrazioneGiornale g;
        esito = registra_tre_righe(g);
      }
      vmx::nessun_guasto();
      if (esito == vmx::OK) {
        // Put things back for the next operation and stop this one.
        EXPECT_GT(dopo, 0) << operazione;
        break;
      }
      EXPECT_EQ(differenze(istantanea(), prima), QStringList()) << operazione << " failing after " << dopo;
      ASSERT_LT(dopo, 60) << operazione;
    }
    // The registration that went through is taken out again.
    RegistrazioneGiornale g;
    g.annulla(QStringLiteral("1234"));
    EXPECT_EQ(g.commit(), vmx::OK);
    imposta_contatore(QStringLiteral("mc"), 1233);
    imposta_contatore(QStringLiteral("dati"), 40);
  }
}

// Whatever a caller hands over, the journal takes only finite amounts in
// range, in cents, on lines that balance; anything else is refused with its
// message and leaves every archive as it was.
TEST_F(Giornale, RefusesAmountsThatAreNotNumbersOutOfRangeOrUnbalancedBeforeWriting) {
  struct Caso {
    const char* nome;
    std::vector<std::array<double, 2>> righe;  // debit, credit on Cassa, Banca, Cassa...
    const char* titolo;
  } casi[] = {
      {"NaN in debit", {{NAN, 0}, {0, 0}}, "Errore"},
      {"infinity in credit", {{100, 0}, {0, INFINITY}}, "Errore"},
      {"beyond the range", {{1e15, 0}, {0, 1e15}}, "Errore"},
      {"just beyond the largest total", {{100000000000.0, 0}, {0, 100000000000.0}}, "Errore"},
      {"negative beyond the range", {{-1e12, 0}, {0, -1e12}}, "Errore"},
      {"unbalanced", {{100, 0}, {0, 99.99}}, "SBILANCIO"},
      {"a cent apart once rounded", {{100.004, 0}, {0, 100.005}}, "SBILANCIO"},
      {"a huge amount against a small one", {{99999999999.0, 0}, {0, 0.01}}, "SBILANCIO"},
  };
  const auto prima = istantanea();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    vmx::Status esito;
    {
      RegistrazioneGiornale g;
      g.nuova(testata());
      int i = 0;
      for (const auto& r : c.righe)
        g.scrivi_riga({QString::fromLatin1(i++ % 2 ? "00101" : "00100"), r[0], r[1], QStringLiteral("x")});
      esito = g.commit();
    }
    EXPECT_EQ(esito, vmx::IMPORTO_ERRATO);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].titolo, QString::fromLatin1(c.titolo));
    EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  }
  // A second registration begun while the first does not balance is refused too.
  {
    RegistrazioneGiornale g;
    g.nuova(testata());
    g.scrivi_riga({QStringLiteral("00100"), 10, 0, QStringLiteral("x")});
    EXPECT_TRUE(g.nuova(testata()).isEmpty());
    EXPECT_EQ(g.commit(), vmx::IMPORTO_ERRATO);
  }
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());

  // The largest amounts balance and post; more than two decimals enter rounded.
  msg.mostrati.clear();
  RegistrazioneGiornale g;
  g.nuova(testata());
  g.scrivi_riga({QStringLiteral("00100"), 99999999999.0, 0, QStringLiteral("x")});
  g.scrivi_riga({QStringLiteral("00101"), 0, 99999999998.995, QStringLiteral("x")});
  g.scrivi_riga({QStringLiteral("00101"), 0.0049, 0, QStringLiteral("x")});
  EXPECT_EQ(g.commit(), vmx::OK);
  EXPECT_TRUE(msg.mostrati.empty());
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 3u);
  EXPECT_EQ(righe[1].second.avere, 99999999999.0);
  EXPECT_EQ(righe[2].second.dare, 0.0);
  EXPECT_EQ(totali(QStringLiteral("00100"))[0], Valuta::da_double(99999999999.0));
  EXPECT_EQ(totali(QStringLiteral("00101"))[1], Valuta::da_double(99999999999.0));
}

TEST_F(Giornale, UndoRestoresEveryLevelToTheCentAndARevisionRewritesUnderANewNumber) {
  const std::array<QString, 7> codici{"00001", "00005", "00100", "00101", "00002", "00008", "00200"};
  std::map<QString, std::array<Valuta, 3>> iniziali;
  for (const QString& c : codici) iniziali[c] = totali(c);
  {
    RegistrazioneGiornale g;
    ASSERT_EQ(registra_tre_righe(g), vmx::OK);
  }
  std::map<QString, std::array<Valuta, 3>> dopo_registrazione;
  for (const QString& c : codici) dopo_registrazione[c] = totali(c);

  // Revision: the old one out, the same lines in, one transaction.
  {
    RegistrazioneGiornale g;
    const auto vecchie = g.annulla(QStringLiteral("1234"));
    ASSERT_EQ(vecchie.size(), 3u);
    EXPECT_EQ(vecchie[1].chiave_letta(), QStringLiteral("00001235"));
    EXPECT_EQ(registra_tre_righe(g), vmx::OK);
    EXPECT_EQ(g.numero(), QStringLiteral("1237"));
  }
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 3u);
  EXPECT_EQ(righe[0].first, QStringLiteral("00001237"));
  for (const QString& c : codici) EXPECT_EQ(totali(c), dopo_registrazione[c]) << c.toStdString();

  // Deletion: every level back as it was before the first registration.
  {
    RegistrazioneGiornale g;
    EXPECT_EQ(g.annulla(QStringLiteral("1237")).size(), 3u);
    EXPECT_EQ(g.commit(), vmx::OK);
  }
  EXPECT_TRUE(righe_giornale().empty());
  for (const QString& c : codici) EXPECT_EQ(totali(c), iniziali[c]) << c.toStdString();
  // Kept grid rows stay under their old numbers.
  EXPECT_EQ(leggi_copie_righe(QStringLiteral("1234")).size(), 3u);
}

TEST_F(Giornale, UndoTakesBackOnlyTheLinesChosenAndPassesOverAnAccountNoLongerInTheChart) {
  {
    RegistrazioneGiornale g;
    ASSERT_EQ(registra_tre_righe(g), vmx::OK);
  }
  // Banca removed from the chart after its posting.
  ASSERT_EQ(vmx::VmxDelete(han_pc, QStringLiteral("00101")), vmx::OK);
  const auto cassa = totali(QStringLiteral("00100"));

  RegistrazioneGiornale g;
  const auto righe = g.annulla(QStringLiteral("1234"), [](int i, const RecMovContabili&) { return i != 0; });
  EXPECT_EQ(g.commit(), vmx::OK);
  EXPECT_EQ(righe.size(), 3u);
  EXPECT_TRUE(righe_giornale().empty());
  EXPECT_EQ(totali(QStringLiteral("00100")), cassa);  // not chosen: kept
  EXPECT_EQ(totali(QStringLiteral("00008"))[1], Valuta());
  // The missing account was reported (a beep and the log).
  EXPECT_GT(msg.beeps, 0);
}

TEST_F(Giornale, InsideACallersRegistrationTheCallersRollbackTakesTheJournalToo) {
  const auto prima = istantanea();
  {
    BloccoGiornale blocco;
    ASSERT_TRUE(blocco.preso());
    vmx::Registrazione esterna({han_pr, han_pc});
    ASSERT_EQ(esterna.stato(), vmx::OK);
    RegistrazioneGiornale g;
    EXPECT_EQ(registra_tre_righe(g), vmx::OK);
    // The caller fails afterwards and never commits.
  }
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());

  {
    BloccoGiornale blocco;
    vmx::Registrazione esterna({han_pr, han_pc});
    RegistrazioneGiornale g;
    EXPECT_EQ(registra_tre_righe(g), vmx::OK);
    EXPECT_EQ(esterna.commit(), vmx::OK);
  }
  EXPECT_EQ(righe_giornale().size(), 3u);
}

TEST_F(Giornale, ACounterHeldByAnotherStationRefusesBeforeAnythingIsWritten) {
  vmx::Handle altro = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(4), 0, 3, altro, QString()), vmx::OK);
  ASSERT_EQ(vmx::VmxLock(altro, QStringLiteral("mc")), vmx::OK);
  const auto prima = istantanea();
  {
    RegistrazioneGiornale g;
    EXPECT_EQ(g.stato(), vmx::BLOCCATO);
    EXPECT_NE(registra_tre_righe(g), vmx::OK);
  }
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  vmx::VmxUnlock(altro, QStringLiteral("mc"));
  RegistrazioneGiornale g;
  EXPECT_EQ(registra_tre_righe(g), vmx::OK);
}

// Random registrations, revisions and deletions over every level of the
// chart (lines on sottoconti, on conti and on mastri, several lines on one
// account, an account that is another's parent, lines written but not
// posted, as an opening entry's): afterwards every account's totals and
// balance are exactly what its posted lines and those below it make.
TEST_F(Giornale, TotalsRebuiltFromTheLinesEqualThePostedOnesAfterRandomRegistrations) {
  const std::array<QString, 7> codici{"00001", "00005", "00100", "00101", "00002", "00008", "00200"};
  std::map<QString, RecPianoConti> piano;
  for (const QString& c : codici) piano[c] = conto(c);
  for (unsigned seme : {1u, 7u, 42u}) {
    SCOPED_TRACE(seme);
    std::mt19937 caso(seme);
    auto tra = [&caso](int a, int b) { return std::uniform_int_distribution<int>(a, b)(caso); };
    std::vector<QString> numeri;
    std::set<QString> non_postate;  // primary keys of the lines written unposted
    const RegistrazioneGiornale::SceltaStorno postata = [&non_postate](int, const RecMovContabili& r) {
      return !non_postate.count(r.chiave_letta());
    };
    for (int volta = 0; volta < 25; ++volta) {
      RegistrazioneGiornale g;
      ASSERT_EQ(g.stato(), vmx::OK);
      // Now and then the revision or the deletion of an earlier one.
      const int scelta = numeri.empty() ? 0 : tra(0, 5);
      if (scelta >= 4) {
        const int i = tra(0, int(numeri.size()) - 1);
        EXPECT_FALSE(g.annulla(numeri[i], postata).empty());
        numeri.erase(numeri.begin() + i);
      }
      if (scelta != 5) {
        g.nuova(testata());
        Valuta saldo;
        const int righe = tra(1, 7);
        for (int r = 0; r < righe; ++r) {
          const Valuta importo = Valuta::da_double(tra(-50000, 500000) / 100.0);
          const QString& c = codici[size_t(tra(0, int(codici.size()) - 1))];
          const bool dare = tra(0, 1);
          RigaGiornale riga(c, dare ? importo.a_double() : 0, dare ? 0 : importo.a_double(), QStringLiteral("x"));
          riga.posta = tra(0, 3) != 0;
          const QString chiave = g.scrivi_riga(riga);
          if (!riga.posta) non_postate.insert(chiave);
          saldo += dare ? importo : -importo;
        }
        const QString& c = codici[size_t(tra(0, int(codici.size()) - 1))];
        g.scrivi_riga({c, 0, saldo.a_double(), QStringLiteral("saldo")});
        numeri.push_back(g.numero());
      }
      ASSERT_EQ(g.commit(), vmx::OK);
    }
    // The totals rebuilt from the lines, each on its account and the two
    // parents the account names (a parent that is the account itself, or
    // the same as the other, counted once).
    std::map<QString, std::pair<Valuta, Valuta>> attesi;
    for (const auto& [chiave, riga] : righe_giornale()) {
      if (non_postate.count(chiave)) continue;
      const RecPianoConti& a = piano.at(riga.codice_conto);
      QStringList livelli{riga.codice_conto};
      for (const QString& padre : {a.codice_mastro, a.codice_conto})
        if (!padre.isEmpty() && !livelli.contains(padre)) livelli << padre;
      for (const QString& l : livelli) {
        attesi[l].first += Valuta::da_double(riga.dare);
        attesi[l].second += Valuta::da_double(riga.avere);
      }
    }
    for (const QString& c : codici) {
      const RecPianoConti r = conto(c);
      EXPECT_EQ(Valuta::da_double(r.progressivo_dare), attesi[c].first) << c.toStdString();
      EXPECT_EQ(Valuta::da_double(r.progressivo_avere), attesi[c].second) << c.toStdString();
      EXPECT_EQ(Valuta::da_double(r.saldo_finale),
                Valuta::da_double(r.saldo_iniziale) + attesi[c].first - attesi[c].second)
          << c.toStdString();
    }
    // The next seed starts from what this one left: take every one out.
    for (const QString& n : numeri) {
      RegistrazioneGiornale g;
      EXPECT_FALSE(g.annulla(n, postata).empty());
      ASSERT_EQ(g.commit(), vmx::OK);
    }
    for (const QString& c : codici) {
      EXPECT_EQ(totali(c)[0], Valuta()) << c.toStdString();
      EXPECT_EQ(totali(c)[1], Valuta()) << c.toStdString();
    }
  }
}

// An opening entry's lines are written but not posted: beside a posted line
// on the same account they move neither the account nor its parents, and
// undoing the entry takes back only what was posted.
TEST_F(Giornale, ALineNotPostedMovesNoTotalEvenBesideAPostedOneOnTheSameAccount) {
  const std::array<QString, 4> livelli{"00100", "00101", "00001", "00005"};
  std::map<QString, std::array<Valuta, 3>> prima;
  for (const QString& c : livelli) prima[c] = totali(c);
  RegistrazioneGiornale g;
  g.nuova(testata());
  RigaGiornale apertura(QStringLiteral("00100"), 70, 0, QStringLiteral("Bilancio apertura"));
  apertura.posta = false;
  const QString non_postata = g.scrivi_riga(apertura);
  g.scrivi_riga({QStringLiteral("00100"), 30, 0, QStringLiteral("a")});
  g.scrivi_riga({QStringLiteral("00101"), 0, 100, QStringLiteral("b")});
  ASSERT_EQ(g.commit(), vmx::OK);
  const QString numero = g.numero();
  EXPECT_EQ(righe_giornale().size(), 3u);
  for (const QString& c : {QStringLiteral("00100"), QStringLiteral("00001"), QStringLiteral("00005")}) {
    EXPECT_EQ(totali(c)[0], prima[c][0] + Valuta::da_double(30)) << c.toStdString();
    EXPECT_EQ(totali(c)[2], prima[c][2] + Valuta::da_double(30) - (c == "00100" ? Valuta() : Valuta::da_double(100)))
        << c.toStdString();
  }
  EXPECT_EQ(totali(QStringLiteral("00101"))[1], prima["00101"][1] + Valuta::da_double(100));

  RegistrazioneGiornale storno;
  EXPECT_EQ(storno.annulla(numero, [&](int, const RecMovContabili& r) { return r.chiave_letta() != non_postata; })
                .size(),
            3u);
  ASSERT_EQ(storno.commit(), vmx::OK);
  for (const QString& c : livelli) EXPECT_EQ(totali(c), prima[c]) << c.toStdString();
}

TEST_F(Giornale, KeptRowsComeBackInTheOrderTheyWereWritten) {
  imposta_contatore(QStringLiteral("dati"), 8);  // keys " 9", " 10", " 11": " 10" sorts before " 9"
  RegistrazioneGiornale g;
  ASSERT_EQ(registra_tre_righe(g), vmx::OK);
  const auto copie = leggi_copie_righe(QStringLiteral("1234"));
  ASSERT_EQ(copie.size(), 3u);
  EXPECT_EQ(copie[0].colonna1, QStringLiteral("Cassa"));
  EXPECT_EQ(copie[1].colonna1, QStringLiteral("Banca"));
  EXPECT_EQ(copie[2].colonna1, QStringLiteral("Fornitore Rossi"));
}

}  // namespace
}  // namespace tarvo
