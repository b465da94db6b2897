/*
 * Drives the report windows through their named controls and checks what they show, refuse and
 * open. A test registers a window with apri, fills a field with lascia, which also gives the
 * signal of leaving it, and reads labels, lists and the messages and beeps collected in msg. The
 * working year, today's date and the key found are globals that windows read, so they are set
 * before a window is created. Requests to open another window by name are recorded instead of
 * carried out.
 */
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include "accounts/finestre/campo_conto.h"
#include "duedates/finestre/campi.h"
#include "reports/ambiente_reports.h"
#include "reports/estratto_conto.h"
#include "reports/finestre/bil.h"
#include "reports/finestre/registra.h"
#include "reports/finestre/stampe_conto.h"
#include "reports/finestre/vec.h"
#include "reports/finestre/visched.h"
#include "shell/apertura_finestre.h"
#include "shell/registro_finestre.h"

namespace tarvo {
namespace {

class FinestreReport : public test::ArchiviReport {
 protected:
  void SetUp() override {
    ArchiviReport::SetUp();
    // An untouched date field shows this mask; when it is left that way, the card falls back to
    // the first day of the year set next.
    maschera_data = QStringLiteral("__/__/2023");
    primo_giorno_anno = QStringLiteral("01/01/2023");
    // The hook notes the window name with the key found at that moment, such as "visched1=00300",
    // and answers true as if the window had opened. It captures the fixture, so TearDown has to
    // remove it.
    imposta_apertura_per_nome([this](const QString& nome, bool) {
      aperte << nome + "=" + chiave_trovata;
      return true;
    });
  }
  void TearDown() override {
    // Windows go before the base closes down what they work on. The list holds QPointer, which
    // turns null if a window is already destroyed, and deleting null does nothing.
    for (QWidget* w : finestre) delete w;
    imposta_apertura_per_nome(nullptr);
    ArchiviReport::TearDown();
  }
  // Hands the window to TearDown for deletion and returns it with its own type, so tests can call
  // its methods. Inside this fixture the name hides the apri that the base SetUp uses for
  // archives.
  template <class T> T* apri(T* w) {
    finestre << w;
    return w;
  }
  // A missing control fails the test with its name, which a bare null would not tell.
  template <class T> static T* c(QWidget* f, const char* nome) {
    T* w = f->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  static void lascia(QLineEdit* campo, const QString& testo) {
    // Setting the text from code doesn't count as leaving the field, so the signal the window
    // waits for is emitted by hand: lasciato for a date, ricerca_richiesta for an account. A plain
    // QLineEdit just gets its text.
    campo->setText(testo);
    if (auto* d = qobject_cast<CampoData*>(campo)) Q_EMIT d->lasciato();
    if (auto* k = qobject_cast<CampoConto*>(campo)) Q_EMIT k->ricerca_richiesta();
  }
  // The descriptions of the card rows of a ledger-card window.
  static QStringList descrizioni(QWidget* f) {
    QStringList out;
    auto* m = c<QTreeView>(f, "XPLV1")->model();
    // Column 4 of the card holds the description.
    for (int i = 0; i < m->rowCount(); ++i) out << m->index(i, 4).data().toString();
    return out;
  }

  QList<QPointer<QWidget>> finestre;
  QStringList aperte;
};

TEST_F(FinestreReport, EveryWindowOpensWithItsNamedControls) {
  // Names are known to the window register only after this call, so it comes before the lookups.
  registra_finestre_reports();
  for (const char* nome : {"visched", "visched1", "STSCHED", "vec", "STEC", "BIL"})
    EXPECT_TRUE(finestra_registrata(QString::fromLatin1(nome))) << nome;
  struct Caso {
    std::function<QWidget*()> crea;
    const char* titolo;
    std::vector<const char*> controlli;
  } casi[] = {
      {[] { return new SchedaContabile(false); }, "Scheda Contabile",
       {"Text2", "text1", "Label1", "Label2", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10",
        "Label11", "XPLV1", "List1"}},
      {[] { return new SchedaContabile(true); }, "Scheda Contabile",
       {"text1", "Label1", "Label2", "Label8", "Label9", "Label10", "Label11", "XPLV1", "List1"}},
      {[] { return new STSCHED; }, "Stampa scheda contabile",
       {"text1", "Text2", "text3", "Label1", "Label2", "Label3", "Option1", "Option2", "Option3", "Option4", "Check2",
        "Check1", "check3", "command1", "Command2"}},
      {[] { return new vec; }, "Estratto Conto",
       {"text1", "Label1", "Label2", "List1", "Option1", "Option2", "Label4", "Label5"}},
      {[] { return new STEC; }, "Stampa estratto conto",
       {"text1", "Label1", "Option1", "Option2", "Check2", "command1", "Command2"}},
      {[] { return new BIL; }, "Stampa Bilancio",
       {"Option1", "Option2", "text1", "Label2", "Text2", "Label1", "text3", "Label3", "Check3", "Check4", "text10",
        "Check5", "Check2", "Check30", "command1", "Command2"}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.titolo);
    QWidget* f = apri(k.crea());
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(k.titolo));
    // Asking for the base class QWidget checks the name alone, whatever the kind of control. The
    // card opened on a given account is listed without Text2, the field where an account is typed.
    for (const char* n : k.controlli) c<QWidget>(f, n);
  }
}

TEST_F(FinestreReport, TwoCardWindowsOnTwoAccountsKeepTheirOwn) {
  // Opening 50 and debit 10 give the final balance of 60,00 read from Label11 below.
  figure("00100", 50, 10, 0);
  righe({{"00100", "20230110", 10, 0, "000001", "20230110", "Cassa uno"},
         {"00101", "20230111", 7, 0, "000002", "20230111", "Banca uno"}});
  auto* prima = apri(new SchedaContabile(false));
  lascia(c<QLineEdit>(prima, "Text2"), "Cassa");
  EXPECT_EQ(prima->codice(), "00100");
  EXPECT_EQ(c<QLabel>(prima, "Label8")->text(), "50,00");
  EXPECT_EQ(c<QLabel>(prima, "Label11")->text(), "60,00");

  // The second card takes its account from this global when it is created, without a name being
  // typed.
  chiave_trovata = "00101";
  auto* seconda = apri(new SchedaContabile(true));
  EXPECT_EQ(c<QLabel>(seconda, "Label2")->text(), "Banca");
  EXPECT_EQ(c<CampoData>(seconda, "text1")->testo(), "__/__/2023");
  lascia(c<QLineEdit>(seconda, "text1"), "01/01/2023");
  EXPECT_EQ(descrizioni(seconda), QStringList{"Banca uno"});

  // The date left untouched lists from the first of January.
  lascia(c<QLineEdit>(prima, "text1"), "__/__/2023");
  // By now the global points to Banca and another card has been filled, yet the first one still
  // lists Cassa: each window keeps its own account. The untouched date is also written out as
  // 01/01/2023.
  EXPECT_EQ(descrizioni(prima), QStringList{"Cassa uno"});
  EXPECT_EQ(c<QLineEdit>(prima, "text1")->text(), "01/01/2023");
}

// The card shows its dates, numbers and amounts whole in their columns.
TEST_F(FinestreReport, TheCardShowsItsCellsWhole) {
  // Long amounts and full dates are used so that a column that is too narrow shows up.
  righe({{"00100", "20231128", 1234567.89, 0, "000123", "20231128", "Cassa uno"},
         {"00100", "20231130", 0, 987654.32, "000124", "20231130", "Cassa due"}});
  auto* f = apri(new SchedaContabile(false));
  lascia(c<QLineEdit>(f, "Text2"), "Cassa");
  lascia(c<QLineEdit>(f, "text1"), "01/01/2023");
  auto* vista = c<QTreeView>(f, "XPLV1");
  ASSERT_EQ(vista->model()->rowCount(), 2);
  const QFontMetrics fm(vista->font());
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < vista->model()->columnCount(); ++k) {
      if (k == 4) continue;  // the description is cut as the design wants
      const QString t = vista->model()->index(r, k).data().toString();
      // Measured with the view's own font, with 6 pixels to spare around the text.
      EXPECT_GE(vista->columnWidth(k), fm.horizontalAdvance(t) + 6) << "row " << r << " column " << k << " " << t.toStdString();
    }
}

TEST_F(FinestreReport, ACardRowListsItsRegistrationAndItsLinesOpenTheSecondCard) {
  // Both lines are given the same registration number; left empty, righe would number them one by
  // one and the card row would list only itself.
  righe({{"00100", "20230110", 10, 0, {}, {}, "Incasso", {}, "00000005"},
         {"00300", "20230110", 0, 10, {}, {}, "Incasso", {}, "00000005"}});
  auto* f = apri(new SchedaContabile(false));
  lascia(c<QLineEdit>(f, "Text2"), "Cassa");
  lascia(c<QLineEdit>(f, "text1"), "01/01/2023");
  auto* vista = c<QTreeView>(f, "XPLV1");
  f->mostra_registrazione(vista->model()->index(0, 0));
  auto* lista = c<QListWidget>(f, "List1");
  ASSERT_EQ(lista->count(), 2);
  EXPECT_TRUE(lista->item(1)->text().startsWith("Rossi & Figli"));
  // apri_scheda_riga works on the current row, so the customer's line is selected first; the
  // recorded key 00300 shows that its account, not the card's own, is passed on.
  lista->setCurrentRow(1);
  f->apri_scheda_riga();
  EXPECT_EQ(aperte, QStringList{"visched1=00300"});
}

TEST_F(FinestreReport, CardRefusesMastriAndDatesOfAnotherYear) {
  auto* f = apri(new SchedaContabile(false));
  const int beep = msg.beeps;
  lascia(c<QLineEdit>(f, "Text2"), "Attivo");
  EXPECT_EQ(msg.beeps, beep + 1);
  EXPECT_TRUE(f->codice().isEmpty());
  EXPECT_TRUE(c<QLabel>(f, "Label8")->text().isEmpty());
  lascia(c<QLineEdit>(f, "Text2"), "Banca");
  lascia(c<QLineEdit>(f, "text1"), "01/01/2022");
  // After a refused date the field goes back to a mask without the year, unlike the "__/__/2023"
  // it opens with.
  EXPECT_EQ(c<CampoData>(f, "text1")->testo(), "__/__/____");
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, "La data inserita non è valida");
}

TEST_F(FinestreReport, TheStatementWindowListsWhatThePrintPrintsAndTheBalance) {
  figure("00300", 0, 20, 0);
  righe({{"00300", "20230126", 20, 0, "000003", "20230126", "Fattura 3"},
         {"00300", "20230127", 5, 0, "000004", "20230127", "Fattura 4"},
         {"00300", "20230128", 0, 5, "000004", "20230127", "Incasso 4"}});
  auto* f = apri(new vec);
  lascia(c<QLineEdit>(f, "text1"), "Rossi & Figli");
  EXPECT_EQ(c<QLabel>(f, "Label5")->text(), "20,00");
  QStringList attese;
  const std::vector<RigaEstratto> elencate = estratto_conto("00300", ModoEstratto::PartiteAperte).value();
  // The window's rows are the printed text, nine blanks and the key of the line, so a row can be
  // traced back to its journal line.
  for (const RigaEstratto& r : elencate)
    attese << (r.separatore ? QStringLiteral(" ") : testo_riga_estratto(r) + QString(9, ' ') + r.chiave);
  EXPECT_EQ(f->righe(), attese);
  // Item 3 is open and makes a separator and one line. Item 4 is settled, 5 against 5, and shows
  // only in Storico: two separators and three lines make 5.
  EXPECT_EQ(f->righe().size(), 2);
  c<QRadioButton>(f, "Option2")->click();
  EXPECT_EQ(f->righe().size(), 5);
  // A sub-account of the chart is no party of a statement.
  const int beep = msg.beeps;
  // The window is stricter than the print, which accepts Cassa and heads it "Fornitore".
  lascia(c<QLineEdit>(f, "text1"), "Cassa");
  EXPECT_EQ(msg.beeps, beep + 1);
}

TEST_F(FinestreReport, PrintWindowsCheckTheirFieldsBeforePrinting) {
  auto* s = apri(new STSCHED);
  lascia(c<QLineEdit>(s, "Text2"), "01/03/2023");
  lascia(c<QLineEdit>(s, "text3"), "01/02/2023");
  s->command1_click();
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, "La data finale è minore della data iniziale");
  // Every supplier: the name field is not used and turns grey.
  c<QRadioButton>(s, "Option4")->click();
  EXPECT_FALSE(c<QLineEdit>(s, "text1")->isEnabled());
  c<QRadioButton>(s, "Option1")->click();
  EXPECT_TRUE(c<QLineEdit>(s, "text1")->isEnabled());
  const int beep = msg.beeps;
  // The dates are put in order first, so the beep that follows can only be due to the missing
  // name.
  lascia(c<QLineEdit>(s, "text3"), "31/03/2023");
  s->command1_click();  // one account, no name
  EXPECT_EQ(msg.beeps, beep + 1);
}

TEST_F(FinestreReport, TheBalanceSheetWindowOpensWithItsDatesAndItsBoxesGovernEachOther) {
  // The window reads year and date when it opens: the year gives the start of the period and the
  // text of Check5, today gives the end and the print date.
  anno_lavoro = "2023";
  data_oggi = "15/03/2023";
  auto* f = apri(new BIL);
  EXPECT_EQ(c<CampoData>(f, "text1")->testo(), "01/01/2023");
  EXPECT_EQ(c<CampoData>(f, "Text2")->testo(), "15/03/2023");
  EXPECT_EQ(c<CampoData>(f, "text3")->testo(), "15/03/2023");
  EXPECT_EQ(c<QLineEdit>(f, "text10")->text(), "1");
  EXPECT_EQ(c<QCheckBox>(f, "Check5")->text(), "Stampa: 2023/numero");
  EXPECT_TRUE(c<QRadioButton>(f, "Option1")->isChecked());
  auto* anteprima = c<QCheckBox>(f, "Check2");
  auto* foglio = c<QCheckBox>(f, "Check30");
  auto* completa = c<QCheckBox>(f, "Check3");
  auto* numera = c<QCheckBox>(f, "Check4");
  auto* anno = c<QCheckBox>(f, "Check5");
  EXPECT_TRUE(completa->isChecked());
  foglio->setChecked(true);
  // click does nothing on a disabled box, so the preview staying unticked shows that ticking the
  // spreadsheet has disabled it. Further down the same holds the other way round.
  anteprima->click();
  EXPECT_FALSE(anteprima->isChecked());  // disabled by the spreadsheet
  foglio->click();
  anteprima->click();
  EXPECT_TRUE(anteprima->isChecked());
  EXPECT_FALSE(foglio->isEnabled());
  anteprima->click();
  EXPECT_TRUE(foglio->isEnabled());

  numera->click();
  anno->click();
  EXPECT_TRUE(c<QLineEdit>(f, "text10")->isEnabled());
  // Sheet numbers are part of the full heading, so taking it away unticks and disables the
  // numbering, the year and the first number. Bringing it back enables the numbering box but does
  // not tick it again.
  completa->click();
  EXPECT_FALSE(numera->isChecked());
  EXPECT_FALSE(numera->isEnabled());
  EXPECT_FALSE(anno->isChecked());
  EXPECT_FALSE(anno->isEnabled());
  EXPECT_FALSE(c<QLineEdit>(f, "text10")->isEnabled());
  completa->click();
  EXPECT_TRUE(numera->isEnabled());
  EXPECT_FALSE(numera->isChecked());

  numera->click();
  c<QLineEdit>(f, "text10")->setText("0");
  f->command1_click();
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, "Il numero di pagina iniziale non può essere zero");
  const size_t mostrati = msg.mostrati.size();
  const int beep = msg.beeps;
  // The first number is still 0, yet the one new message is about the date: the dates are checked
  // before the page number.
  c<CampoData>(f, "Text2")->imposta("01/01/2022");
  f->command1_click();
  EXPECT_EQ(msg.beeps, beep + 1);
  ASSERT_EQ(msg.mostrati.size(), mostrati + 1);  // an end outside the year: the date message
  EXPECT_EQ(msg.mostrati.back().testo, "La data inserita non è valida");
}

// The window opened in a year that is not today's proposes today, outside
// the year: "OK" says why it stops, as it does for a period that ends
// before it starts within the year. Nothing is printed either way.
TEST_F(FinestreReport, TheBalanceSheetNeverStopsWithoutSayingWhy) {
  anno_lavoro = "2023";
  struct Caso {
    const char* oggi;
    const char* dal;  // typed over the proposal, or nullptr
    const char* messaggio;
  } casi[] = {
      {"14/12/2022", nullptr, "La data inserita non è valida"},
      {"15/03/2023", "20/03/2023", "La data finale è minore della data iniziale"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.oggi);
    data_oggi = QString::fromLatin1(k.oggi);
    auto* f = apri(new BIL);
    EXPECT_EQ(c<CampoData>(f, "Text2")->testo(), data_oggi);
    if (k.dal) lascia(c<CampoData>(f, "text1"), QString::fromLatin1(k.dal));
    // Clears messages of earlier steps, the previous case included, so that the single one counted
    // below comes from "OK".
    msg.mostrati.clear();
    const int beep = msg.beeps;
    c<QPushButton>(f, "command1")->click();
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(k.messaggio));
    EXPECT_EQ(msg.beeps, beep + 1);
    f->close();
  }
}

}  // namespace
}  // namespace tarvo
