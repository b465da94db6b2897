/*
 * Checks the templates stored under a causale and the generic entries registered from them. The
 * first fixture saves, reads, lists, replaces and deletes templates, and fixes the order in which
 * a save is refused. The second derives from it and registers a balanced entry, then follows it
 * into journal lines, account totals, counters and kept grid rows. Refused or failing calls must
 * leave nothing behind: the template tests read the archive directly for this, the entry tests
 * compare snapshots.
 */
#include "journal/causali.h"

#include "ambiente_giornale.h"
#include "core/archivi/segnalazioni.h"
#include "journal/movimento_generico.h"
#include "journal/registrazione_giornale.h"

namespace tarvo {
namespace {

using test::ArchiviGiornale;

// Adds the template archive, number 10, to the journal archives and creates it anew for each test.
// Tests start from the valid template affitto() and spoil one thing at a time.
class Causali : public ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    crea(10, ax_lettura);
    // The default locale holds for the whole process. Italian formatting writes a decimal comma,
    // as in the "0,50" expected from an unbalanced entry.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  }
  // A template that passes all the checks: row 0 is the only one on Avere ("a"), rows 1 and 4 are
  // on Dare ("d"). The gap at rows 2 and 3 is deliberate, as tests check that rows keep their
  // places. The refusal cases rely on this layout, so changing a side here changes what they
  // prove.
  static Causale affitto() {
    Causale c;
    c.descrizione = QStringLiteral("Affitto");
    c.righe[0] = {QStringLiteral("Cassa"), QStringLiteral("canone"), QStringLiteral("a")};
    c.righe[1] = {QStringLiteral("Banca"), QString(), QStringLiteral("d")};
    c.righe[4] = {QStringLiteral("Fornitore Rossi"), QStringLiteral("spese"), QStringLiteral("d")};
    return c;
  }
  // Every stored template, as the archive holds it.
  static std::map<QString, QByteArray> modelli() {
    std::map<QString, QByteArray> out;
    vmx::Handle h = 0;
    // Opens the archive itself instead of going through leggi_causale or elenco_causali, so that
    // the tests see what was really written.
    EXPECT_EQ(vmx::VmxOpen(nome_archivio(10), 0, 3, h, QString()), vmx::OK);
    // Goes back to the start, then takes the next record until a status other than OK; the map is
    // keyed by the primary key.
    vmx::VmxBOF(h, 0);
    QString trovata, primaria;
    QByteArray dati;
    while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK) out[primaria] = dati;
    vmx::VmxClose(h);
    return out;
  }
};

TEST_F(Causali, StoredReadListedReplacedAndDeletedUnderTheCausaleAsTyped) {
  const QString lunga = QStringLiteral("Causale di trenta caratteri ok");
  ASSERT_EQ(lunga.size(), 30);
  ASSERT_EQ(registra_causale(lunga, affitto()).stato, vmx::OK);
  // The trailing space belongs to the key: the template is listed with it and is not found under
  // "Affitto" without it.
  ASSERT_EQ(registra_causale(QStringLiteral("Affitto "), affitto()).stato, vmx::OK);
  // The list does not follow the order of saving: "Affitto " was saved second and comes first.
  EXPECT_EQ(elenco_causali(), (QStringList{QStringLiteral("Affitto "), lunga}));
  EXPECT_TRUE(msg.mostrati.empty());

  Causale letta;
  ASSERT_TRUE(leggi_causale(lunga, letta));
  EXPECT_EQ(letta.descrizione, QStringLiteral("Affitto"));
  EXPECT_EQ(letta.righe[0].conto, QStringLiteral("Cassa"));
  EXPECT_EQ(letta.righe[0].aggiuntiva, QStringLiteral("canone"));
  EXPECT_EQ(letta.righe[0].segno, QStringLiteral("a"));
  // Rows keep their place: rows 3 and 4 stay empty between 2 and 5.
  EXPECT_TRUE(letta.righe[2].conto.isEmpty());
  EXPECT_EQ(letta.righe[4].conto, QStringLiteral("Fornitore Rossi"));
  // Only the exact causale finds it: no trimming, case as typed.
  EXPECT_FALSE(leggi_causale(QStringLiteral("Affitto"), letta));
  EXPECT_FALSE(leggi_causale(lunga.toUpper(), letta));

  // Saving again replaces the rows whole: a row now empty is stored empty.
  Causale nuova = affitto();
  // Row 4 and the description held text in the first save, so finding them empty afterwards proves
  // that nothing of the old record survives.
  nuova.righe[4] = {};
  nuova.descrizione.clear();
  ASSERT_EQ(registra_causale(lunga, nuova).stato, vmx::OK);
  Causale riletta;
  ASSERT_TRUE(leggi_causale(lunga, riletta));
  EXPECT_TRUE(riletta.descrizione.isEmpty());
  EXPECT_TRUE(riletta.righe[4].conto.isEmpty());
  EXPECT_TRUE(riletta.righe[4].aggiuntiva.isEmpty());

  EXPECT_EQ(elimina_causale(lunga), vmx::OK);
  EXPECT_FALSE(leggi_causale(lunga, riletta));
  // An empty causale is answered as not found, and the other template is left alone.
  EXPECT_EQ(elimina_causale(QString()), vmx::NON_TROVATO);
  EXPECT_EQ(elenco_causali(), QStringList{QStringLiteral("Affitto ")});
}

TEST_F(Causali, SaveRefusalsComeInTheirOrderAndWriteNothing) {
  // Each case spoils a fresh affitto() and names the single message expected. riga is the index of
  // the row the refusal must point to, or -1 when no one row is at fault.
  struct Caso {
    const char* nome;
    QString causale;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*prepara)(Causale&);
    const char* testo;
    int riga;
  } casi[] = {
      {"no causale", QString(), [](Causale&) {}, "NON E' STATA INSERITA LA CAUSALE", -1},
      // Row 5 lacks its side although row 1 is complete.
      {"account without side", QStringLiteral("X"), [](Causale& c) { c.righe[5] = {QStringLiteral("Banca"), {}, {}}; },
       "NON E' STATA INSERITA LA SCELTA DARE/AVERE", 5},
      // An account unknown to the chart and no side: the side is told.
      {"unknown account without side", QStringLiteral("X"),
       [](Causale& c) { c.righe[3] = {QStringLiteral("zzz"), {}, {}}; }, "NON E' STATA INSERITA LA SCELTA DARE/AVERE",
       3},
      // Any row's missing side comes before an earlier row's unknown account.
      {"side after an unknown account", QStringLiteral("X"),
       [](Causale& c) {
         c.righe[2] = {QStringLiteral("zzz"), {}, QStringLiteral("d")};
         c.righe[7] = {QStringLiteral("Banca"), {}, {}};
       },
       "NON E' STATA INSERITA LA SCELTA DARE/AVERE", 7},
      {"no Dare", QStringLiteral("X"),
       [](Causale& c) {
         // Rows 1 and 4 hold the only Dare sides, so both have to change before the Dare count
         // falls to zero.
         c.righe[1].segno = QStringLiteral("a");
         c.righe[4].segno = QStringLiteral("a");
       },
       "NON E' STATA INSERITA NESSUNA VOCE IN DARE", -1},
      {"no Avere", QStringLiteral("X"), [](Causale& c) { c.righe[0].segno = QStringLiteral("d"); },
       "NON E' STATA INSERITA NESSUNA VOCE IN AVERE", -1},
      // The sides' count comes before the accounts.
      {"no Avere and an unknown account", QStringLiteral("X"),
       [](Causale& c) {
         // Row 0 is the only Avere. Were accounts looked up before the sides are counted, this
         // case would name "zzz" and report row 6 instead.
         c.righe[0].segno = QStringLiteral("d");
         c.righe[6] = {QStringLiteral("zzz"), {}, QStringLiteral("d")};
       },
       "NON E' STATA INSERITA NESSUNA VOCE IN AVERE", -1},
      // Sides and count right, an account the row's field refuses as it is
      // left, stored without leaving it: checked at every save, row by row.
      {"unknown account", QStringLiteral("X"),
       [](Causale& c) { c.righe[3] = {QStringLiteral("zzz"), {}, QStringLiteral("a")}; },
       "Un conto (zzz) non risulta registrato nel piano dei conti", 3},
      {"a mastro", QStringLiteral("X"),
       [](Causale& c) {
         // Two rows are wrong, 2 and 9, and only the first is told. "Attivo" is in the chart, but
         // a mastro is refused with the same words as an unknown account.
         c.righe[2] = {QStringLiteral("Attivo"), {}, QStringLiteral("d")};
         c.righe[9] = {QStringLiteral("zzz"), {}, QStringLiteral("d")};
       },
       "Un conto (Attivo) non risulta registrato nel piano dei conti", 2},
  };
  for (const Caso& c : casi) {
    Causale m = affitto();
    c.prepara(m);
    msg.mostrati.clear();
    const EsitoCausale e = registra_causale(c.causale, m);
    // A refusal is reported twice over: in the returned result, with its row, and to the user as a
    // message.
    EXPECT_NE(e.rifiuto, RifiutoCausale::nessuno) << c.nome;
    EXPECT_EQ(e.riga, c.riga) << c.nome;
    // Exactly one message means that the first failed check ends the save. The assertion also
    // guards the indexed reads below.
    ASSERT_EQ(msg.mostrati.size(), 1u) << c.nome;
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore")) << c.nome;
    EXPECT_EQ(msg.mostrati[0].stile, 48) << c.nome;
    EXPECT_GE(msg.beeps, 1) << c.nome;
  }
  // Looked at once after the whole loop: one record written by any of the refused saves would show
  // here.
  EXPECT_TRUE(modelli().empty());

  // The sides count over every row, with or without an account: an empty
  // row on Avere lets a template whose accounts are all on Dare pass.
  Causale tutto_dare;
  tutto_dare.righe[0] = {QStringLiteral("Cassa"), {}, QStringLiteral("d")};
  tutto_dare.righe[13] = {{}, QStringLiteral("nota"), QStringLiteral("a")};
  EXPECT_EQ(registra_causale(QStringLiteral("Solo dare"), tutto_dare).rifiuto, RifiutoCausale::nessuno);
  Causale letta;
  ASSERT_TRUE(leggi_causale(QStringLiteral("Solo dare"), letta));
  // A row without an account is stored with its text and keeps its place; it is not dropped on
  // saving.
  EXPECT_EQ(letta.righe[13].aggiuntiva, QStringLiteral("nota"));
}

TEST_F(Causali, AFailedWriteIsReportedAtItsPosition) {
  // The template is valid, so the checks pass and the fault strikes the write. Its status must
  // come back to the caller, unlike a refusal, which is told by rifiuto.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("ax"), vmx::DISCO);
  EXPECT_EQ(registra_causale(QStringLiteral("Affitto"), affitto()).stato, vmx::DISCO);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("275"))) << msg.mostrati.back().testo.toStdString();
  EXPECT_TRUE(modelli().empty());
}

// An entry as the template window fills it: rows 0, 1 and 4 of "Affitto".
class MovimentoDaCausale : public Causali {
 protected:
  // A balanced entry: 1250.5 Avere on row 0 against 1000 + 250.5 Dare on rows 1 and 4. The last
  // two values of each row are Dare and Avere, in that order.
  static MovimentoGenerico movimento() {
    MovimentoGenerico m;
    m.data_registrazione = QStringLiteral("15/03/2023");
    m.numero_documento = QStringLiteral("12");
    // An unfilled date mask counts as no document date; registering replaces it with the
    // registration date.
    m.data_documento = QStringLiteral("__/__/____");
    m.descrizione = QStringLiteral("Affitto");
    m.righe[0] = {QStringLiteral("Cassa"), QStringLiteral("canone"), 0, 1250.5};
    m.righe[1] = {QStringLiteral("Banca"), QString(), 1000, 0};
    m.righe[4] = {QStringLiteral("Fornitore Rossi"), QStringLiteral("spese"), 250.5, 0};
    return m;
  }
};

TEST_F(MovimentoDaCausale, RegistersABalancedGenericEntryWithItsKeysTotalsAndKeptRows) {
  // The counter holds the last number used, so the first line takes 1235. The registration carries
  // the number of its first line, without the leading zeros.
  imposta_contatore(QStringLiteral("mc"), 1234);
  // Totals are read before posting and compared as differences, so the test does not depend on
  // what the accounts already hold.
  const auto cassa = totali(QStringLiteral("00100"));
  const auto liquidita = totali(QStringLiteral("00005"));
  // Not const, because registering writes the completed document date back into the entry.
  MovimentoGenerico m = movimento();
  const EsitoMovimento e = registra_movimento_da_causale(m);
  ASSERT_TRUE(e.registrato);
  EXPECT_EQ(e.numero, QStringLiteral("1235"));
  EXPECT_EQ(m.data_documento, QStringLiteral("15/03/2023"));  // taken from the registration date
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 3u);
  const char* chiavi[] = {"00001235", "00001236", "00001237"};
  const char* conti[] = {"00100", "00101", "00200"};
  // The entry's description and the row's text are joined with a blank; row 1 has no text, so its
  // description ends in that blank.
  const char* descrizioni[] = {"Affitto canone", "Affitto ", "Affitto spese"};
  for (int i = 0; i < 3; ++i) {
    const RecMovContabili& r = righe[i].second;
    EXPECT_EQ(righe[i].first, QString::fromLatin1(chiavi[i]));
    EXPECT_EQ(r.codice_conto, QString::fromLatin1(conti[i]));
    EXPECT_EQ(r.tipo_movimento, QStringLiteral("mg"));
    EXPECT_EQ(r.numero_registrazione, QStringLiteral("1235"));
    EXPECT_EQ(r.descrizione, QString::fromLatin1(descrizioni[i]));
    // The number typed as "12" is padded to six digits, and dates are stored as year, month, day.
    // The fixed widths let the keys below be plain concatenations: "00100" + "20230315" +
    // "000012".
    EXPECT_EQ(r.numero_documento, QStringLiteral("000012"));
    EXPECT_EQ(r.data_documento, QStringLiteral("20230315"));
    EXPECT_EQ(r.chiave_partita, QString::fromLatin1(conti[i]) + QStringLiteral("20230315000012"));
    EXPECT_EQ(r.chiave_conto_data, QString::fromLatin1(conti[i]) + QStringLiteral("20230315"));
    EXPECT_EQ(r.chiave_giornale, QStringLiteral("20230315000012"));
    EXPECT_TRUE(r.protocollo.isEmpty());
    EXPECT_EQ(r.iva_sospesa, 0);
  }
  // One number is used for each line: 1234 plus three lines gives 1237, the key of the last one.
  EXPECT_EQ(contatore(QStringLiteral("mc")), 1237);
  // Posted on three levels: the account and its parents.
  EXPECT_EQ(totali(QStringLiteral("00100"))[1] - cassa[1], Valuta::da_double(1250.5));
  // Index 0 is Dare, 1 is Avere and 2 is the balance, Dare less Avere: 0 - 1250.5 = -1250.5.
  EXPECT_EQ(totali(QStringLiteral("00100"))[2] - cassa[2], Valuta::da_double(-1250.5));
  // 00005 stands above both Cassa and Banca, so it receives the 1000 Dare of one and the 1250.5
  // Avere of the other.
  EXPECT_EQ(totali(QStringLiteral("00005"))[0] - liquidita[0], Valuta::da_double(1000));
  EXPECT_EQ(totali(QStringLiteral("00005"))[1] - liquidita[1], Valuta::da_double(1250.5));
  const auto copie = leggi_copie_righe(QStringLiteral("1235"));
  ASSERT_EQ(copie.size(), 3u);
  EXPECT_EQ(copie[0].colonna1, QStringLiteral("Cassa"));
  EXPECT_EQ(copie[0].colonna2, QStringLiteral("canone"));
  // Kept amounts are text with a leading blank and a decimal point, whatever the locale set above;
  // a zero is written as " 0" rather than left empty.
  EXPECT_EQ(copie[0].colonna3, QStringLiteral(" 0"));
  EXPECT_EQ(copie[0].colonna4, QStringLiteral(" 1250.5"));
  EXPECT_EQ(copie[2].colonna3, QStringLiteral(" 250.5"));

  // The revision of generic entries reads it back, rows closed up.
  MovimentoGenerico r;
  msg.mostrati.clear();
  ASSERT_TRUE(leggi_movimento_generico(QStringLiteral("1235"), r));
  // The description comes back as typed, without the row texts that were joined to it in the
  // journal lines.
  EXPECT_EQ(r.descrizione, QStringLiteral("Affitto"));
  EXPECT_EQ(r.righe[2].conto, QStringLiteral("Fornitore Rossi"));
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(MovimentoDaCausale, RefusalsComeInTheirOrderWithTheirMessagesAndWriteNothing) {
  struct Caso {
    const char* nome;
    void (*prepara)(MovimentoGenerico&);
    // For an imbalance the text is just the difference. With 999.5 + 250.5 = 1250 Dare against
    // 1250.5 Avere it reads 0,50; with 1000.004 the difference is 0.004, which refuses the entry
    // though it prints as 0,00.
    const char* testo;
    const char* titolo;
  } casi[] = {
      {"registration date not in the working year",
       [](MovimentoGenerico& m) { m.data_registrazione = QStringLiteral("15/03/2022"); },
       "La data inserita non è valida", "Errore"},
      {"document after registration", [](MovimentoGenerico& m) { m.data_documento = QStringLiteral("16/03/2023"); },
       "La data di registrazione è precedente alla data del documento", ""},
      // Row 4's account is checked before row 0's missing amount.
      {"account no longer in the chart",
       [](MovimentoGenerico& m) {
         m.righe[0].avere = 0;
         m.righe[4].conto = QStringLiteral("Fornitore Bianchi");
       },
       "Un conto (Fornitore Bianchi) non risulta più registrato nel piano dei conti", "Errore"},
      {"a conto", [](MovimentoGenerico& m) { m.righe[4].conto = QStringLiteral("Debiti"); },
       "Un conto (Debiti) non risulta più registrato nel piano dei conti", "Errore"},
      // A template row with neither side shows no amount cell.
      {"account without amount", [](MovimentoGenerico& m) { m.righe[6] = {QStringLiteral("Banca"), {}, 0, 0}; },
       "E' STATO INSERITO UN CONTO MA NON L'IMPORTO", "Errore"},
      {"both sides",
       [](MovimentoGenerico& m) {
         // Dare comes to 1245.5 and Avere to 1255.5, so the entry is unbalanced as well: a row
         // with both sides is refused before the balance is judged.
         m.righe[1].avere = 5;
         m.righe[4].dare = 245.5;
       },
       "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE", "Errore"},
      {"fifty cents short", [](MovimentoGenerico& m) { m.righe[1].dare = 999.5; }, "0,50", "SBILANCIO"},
      // Any difference of the fixed-point sums refuses, even below a cent.
      {"below a cent", [](MovimentoGenerico& m) { m.righe[1].dare = 1000.004; }, "0,00", "SBILANCIO"},
  };
  // Set before the snapshot is taken, otherwise this change would itself count as a difference at
  // the end.
  imposta_contatore(QStringLiteral("mc"), 1234);
  const auto prima = istantanea();
  for (const Caso& c : casi) {
    MovimentoGenerico m = movimento();
    c.prepara(m);
    msg.mostrati.clear();
    EXPECT_FALSE(registra_movimento_da_causale(m).registrato) << c.nome;
    ASSERT_EQ(msg.mostrati.size(), 1u) << c.nome;
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].titolo, QString::fromUtf8(c.titolo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].stile, 48) << c.nome;
  }
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
}

TEST_F(MovimentoDaCausale, AFailureAtAnyWriteLeavesNothingWritten) {
  for (const char* operazione : {"VmxPut", "commit"}) {
    // Taken anew for each operation, so that whatever the clean-up of the previous round left is
    // part of the starting state.
    const auto prima = istantanea();
    // dopo moves the fault one call further at each turn. The entry goes through only once the
    // fault lies beyond the last call, so by then each earlier call has failed once.
    for (int dopo = 0;; ++dopo) {
      vmx::guasto_simulato(QString::fromLatin1(operazione), QString(), vmx::DISCO, dopo);
      MovimentoGenerico m = movimento();
      const bool registrato = registra_movimento_da_causale(m).registrato;
      // Lifted before anything else runs: a fault that has not struck yet would otherwise hit the
      // deletion below.
      vmx::nessun_guasto();
      if (registrato) {
        // A success at the first attempt would mean that the fault never struck and that the test
        // proved nothing.
        EXPECT_GT(dopo, 0) << operazione;
        // Nothing left to fail: take it out again for the next operation.
        EXPECT_EQ(elimina_movimento_generico(QStringLiteral("1234")), vmx::OK);
        // With the counter back at 1233, the next operation's entry is again number 1234, the one
        // the deletion above names.
        imposta_contatore(QStringLiteral("mc"), 1233);
        imposta_contatore(QStringLiteral("dati"), 40);
        break;
      }
      EXPECT_EQ(differenze(istantanea(), prima), QStringList()) << operazione << " failing after " << dopo;
      // Stops the endless loop if the entry never goes through.
      ASSERT_LT(dopo, 60) << operazione;
    }
  }
}

}  // namespace
}  // namespace tarvo
