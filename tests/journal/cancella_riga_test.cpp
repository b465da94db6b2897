/*
 * Checks the deletion of a single journal line by its key, and what can still be done with a
 * registration that has lost lines. The tests post a registration, queue the answers to the coming
 * questions in msg, call cancella_riga_giornale and compare archive snapshots taken before and
 * after. The later tests hand the remaining lines to scelta_revisione, with or without the kept
 * grid rows, to see whether a revision may still open. Answers must be queued before the call that
 * asks for them.
 */
#include "journal/cancella_riga.h"

#include "ambiente_elenchi.h"
#include "core/base/globali.h"
#include "journal/registrazione_giornale.h"
#include "journal/revisione_giornale.h"
#include "journal/verifica_giornale.h"

namespace tarvo {
namespace {

class CancellaRiga : public test::ElenchiGiornale {
 protected:
  test::MessaggiScriptati msg;
};

TEST_F(CancellaRiga, OnlyTwoYesesDeleteAndOnlyThatLine) {
  const QString n = registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  const auto prima = istantanea();
  // The first pass answers no to the first question; the second answers yes (6) and then no (7) to
  // the reconfirmation. Both must return false and leave every archive as it was.
  for (int no_alla : {1, 2}) {
    if (no_alla == 2) msg.rispondi(6);
    msg.rispondi(7);
    EXPECT_FALSE(cancella_riga_giornale("00001235"));
    EXPECT_EQ(differenze(prima, istantanea()), QStringList());
  }
  // The refused attempts showed questions too, so the list is emptied for the count below to cover
  // only the two questions of this deletion.
  msg.mostrati.clear();
  msg.rispondi(6);
  msg.rispondi(6);
  EXPECT_TRUE(cancella_riga_giornale("00001235"));
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[1].testo, "Riconfermare la cancellazione ?");
  // Only the line went: totals, kept rows and the other line are as they were.
  EXPECT_EQ(differenze(prima, istantanea()), QStringList({"8/00001235"}));
  EXPECT_EQ(leggi_righe_registrazione(n, 0).size(), 1u);
}

TEST_F(CancellaRiga, ALineNoLongerThereAsksNothing) {
  // No answer is queued here: a missing key has to return false before the first question.
  EXPECT_FALSE(cancella_riga_giornale("00009999"));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(registrazione_scelta.isEmpty());
}

TEST_F(CancellaRiga, AFailedDeletionLeavesTheLine) {
  registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  const auto prima = istantanea();
  msg.rispondi(6);
  msg.rispondi(6);
  // The fault is set after the registration is posted and both yeses are queued, so it is the
  // deletion itself that fails.
  vmx::guasto_simulato("VmxDelete", QString(), vmx::SISTEMA);
  EXPECT_FALSE(cancella_riga_giornale("00001235"));
  EXPECT_EQ(differenze(prima, istantanea()), QStringList());
}

TEST_F(CancellaRiga, ARegistrationWithADeletedLineIsNotRevisedAndItsDayShowsInTheCheck) {
  const QString n = registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  // With both lines present, 100 against 100, the revision opens; this is the baseline that the
  // deletion changes.
  EXPECT_EQ(scelta_revisione(leggi_righe_registrazione(n, 0)).finestra, "MCMG2");
  msg.rispondi(6);
  msg.rispondi(6);
  ASSERT_TRUE(cancella_riga_giornale("00001235"));
  // Its revision would post the deleted line again from the kept grid rows
  // on totals that still hold it: refused.
  EXPECT_EQ(scelta_revisione(leggi_righe_registrazione(n, 0)).azione, AzioneRevisione::Sbilanciata);
  // Drops the two confirmation questions, so that front() is the first message of the check
  // itself.
  msg.mostrati.clear();
  // The check returns true even when it reports an imbalance. One line of 100 is left with nothing
  // opposite it, hence 100,00 on the day 20230110.
  EXPECT_TRUE(verifica_prima_nota());
  EXPECT_EQ(msg.mostrati.front().testo, "Sbilancio di 100,00 il giorno 10/01/2023");
}

// A revision posts again from the kept grid rows: when those no longer
// describe the journal lines (lines deleted on their own that offset each
// other leave a balanced registration) it is refused, whatever the balance.
TEST_F(CancellaRiga, ARegistrationWhoseKeptRowsNoLongerMatchItsLinesIsNotRevised) {
  struct Riga {
    const char* conto;
    double dare, avere;
  };
  struct Caso {
    const char* nome;
    const char* tipo;
    std::vector<Riga> linee;
    std::vector<std::array<const char*, 4>> copie;
    std::vector<int> cancellate;  // lines deleted on their own, from 0
  } casi[] = {
      {"generic entry, two offsetting lines out",
       "mg",
       {{"00100", 100, 0}, {"00101", 0, 100}, {"00100", 100, 0}, {"00101", 0, 100}},
       {{"Cassa", "", " 100", " 0"}, {"Banca", "", " 0", " 100"}, {"Cassa", "", " 100", " 0"}, {"Banca", "", " 0", " 100"}},
       {2, 3}},
      {"generic entry, an amount changed behind the rows", "mg",
       {{"00100", 100, 0}, {"00101", 0, 100}}, {{"Cassa", "", " 100", " 0"}, {"Banca", "", " 0", " 90"}}, {}},
      {"generic entry, an account changed behind the rows", "mg",
       {{"00100", 100, 0}, {"00101", 0, 100}}, {{"Cassa", "", " 100", " 0"}, {"Cassa", "", " 0", " 100"}}, {}},
      {"purchase invoice, a row and its negative twin out",
       "fa",
       {{"00200", 0, 20}, {"00100", 50, 0}, {"00101", 0, 50}, {"00100", 20, 0}},
       {{"Cassa", "50,00", "22", "20,00"}, {"Banca", "-50,00", "", ""}},
       {1, 2}},
      {"sales invoice, the party line out with a line of its amount",
       "fv",
       {{"00200", 100, 0}, {"00100", 0, 100}, {"00101", 0, 20}, {"00100", 20, 0}},
       {{"Cassa", "100,00", "", ""}, {"Banca", "20,00", "", ""}, {"Cassa", "-20,00", "", ""}},
       {0, 1}},
      {"collection, a row's party line and the discount's offsetting pair",
       "if",
       {{"00100", 100, 0}, {"00200", 0, 60}, {"00200", 0, 40}, {"00200", 0, 5}, {"00101", 5, 0}},
       {{"1", "01/01/2023", "60,00", ""}, {"2", "01/01/2023", "40,00", "5,00"}},
       {3, 4}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QString n;
    {
      // Posts through RegistrazioneGiornale directly, so that the kept rows can be chosen apart
      // from the lines and made to contradict them.
      RegistrazioneGiornale g;
      TestataGiornale t;
      t.tipo_movimento = QString::fromLatin1(c.tipo);
      t.data_registrazione = t.data_documento = QStringLiteral("20230110");
      t.numero_documento = QStringLiteral("000012");
      n = g.nuova(t);
      for (const Riga& l : c.linee) g.scrivi_riga({QString::fromLatin1(l.conto), l.dare, l.avere, QStringLiteral("x")});
      for (const auto& k : c.copie)
        g.scrivi_copia_riga({QString::fromUtf8(k[0]), QString::fromUtf8(k[1]), QString::fromUtf8(k[2]),
                             QString::fromUtf8(k[3])});
      ASSERT_EQ(g.commit(), vmx::OK);
    }
    const std::vector<RecMovContabili> scritte = leggi_righe_registrazione(n, 0);
    // Nothing to delete: the rows already differ from the lines, such as 90 kept against 100
    // posted, so the balanced entry must be refused at once.
    if (c.cancellate.empty()) {
      EXPECT_EQ(scelta_revisione(scritte, leggi_copie_righe(n)).azione, AzioneRevisione::Discordante);
      continue;
    }
    // As registered, the rows describe the lines: the revision opens.
    EXPECT_EQ(scelta_revisione(scritte, leggi_copie_righe(n)).azione, AzioneRevisione::Finestra);
    // An account the rows name that cannot be read is neither found to agree
    // nor passed over: told, and the revision does not open.
    if (QLatin1String(c.tipo) != QLatin1String("if")) {
      // Read before the fault is set, so that the fault meets only the account lookup made by
      // scelta_revisione.
      const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(n);
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), vmx::DISCO);
      EXPECT_EQ(scelta_revisione(scritte, copie).azione, AzioneRevisione::Illeggibile);
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty());
    }
    // The keys come from scritte, read before the first deletion, so the indexes still point at
    // the intended lines as the registration shrinks. Each line needs its own two yeses.
    for (int i : c.cancellate) {
      msg.rispondi(6);
      msg.rispondi(6);
      ASSERT_TRUE(cancella_riga_giornale(scritte[i].chiave_letta()));
    }
    const std::vector<RecMovContabili> rimaste = leggi_righe_registrazione(n, 0);
    // Without the kept rows only the balance is judged, so the revision still opens; the next
    // check passes the rows as well and is refused.
    EXPECT_EQ(scelta_revisione(rimaste).azione, AzioneRevisione::Finestra) << "still balanced";
    EXPECT_EQ(scelta_revisione(rimaste, leggi_copie_righe(n)).azione, AzioneRevisione::Discordante);
  }
}

}  // namespace
}  // namespace tarvo
