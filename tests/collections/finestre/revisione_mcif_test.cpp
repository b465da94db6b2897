/*
 * Opens FinestraIncasso on registrations already stored and checks that it shows them faithfully,
 * replaces them on command1 and removes them on command4. SetUp registers one collection and one
 * payment through registra_incasso, without a window, so the tests start from known numbers. Most
 * of the checks go past the window and read the journal, the kept copies of the rows or a snapshot
 * of the data. The number to revise reaches the window through its constructor or, when it is
 * opened by name from the main window, through the global registrazione_scelta.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "accounts/finestre/campo_importo.h"
#include "collections/finestre/ambiente_finestre_incassi.h"
#include "collections/finestre/mcif.h"
#include "collections/finestre/registra.h"
#include "core/base/globali.h"
#include "duedates/finestre/campi.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/passeggiata.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarvo {
namespace {

// A collection registered as 1234 and a payment as 1236, opened in their
// revision windows.
class FinestraRevisioneIncassi : public test::FinestreIncassi {
 protected:
  void SetUp() override {
    FinestreIncassi::SetUp();
    rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"),
         QStringLiteral("00300"), 100, QStringLiteral("20230228"));
    rata(19, QStringLiteral("00000007"), QStringLiteral("2023000012"), QStringLiteral("20230105"),
         QStringLiteral("00200"), 50, QStringLiteral("20230205"));
    Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
    riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"));
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes looking for a
    // number that was not assigned.
    ASSERT_TRUE(registra_incasso(TipoIncasso::Incasso, m).registrato);
    Incasso p = incasso(QStringLiteral("Fornitore Rossi"));
    // The collection above keeps the counterpart that incasso gives it, Cassa; a different one
    // here shows that the window reads the value from the registration.
    p.contropartita = QStringLiteral("Banca");
    riga(p, 0, QStringLiteral("12"), QStringLiteral("05/01/2023"), 50, QStringLiteral("05/02/2023"));
    ASSERT_TRUE(registra_incasso(TipoIncasso::Pagamento, p).registrato);
    // Messages shown while registering are dropped, so that the tests see just those of the
    // window.
    msg.mostrati.clear();
  }
  FinestraIncasso* apri(TipoIncasso t, const char* numero) {
    return mostra(new FinestraIncasso(t, QString::fromLatin1(numero)));
  }
};

TEST_F(FinestraRevisioneIncassi, BothKindsOpenOnTheRegistrationAndClosingChangesNothing) {
  registra_finestre_collections();
  struct Caso {
    TipoIncasso tipo;
    const char *numero, *nome, *titolo, *etichetta, *parte, *contropartita, *importo;
  } casi[] = {
      {TipoIncasso::Incasso, "1234", "MCIF2", "Revisione incasso fattura", "Cliente:", "Cliente Bianchi", "Cassa",
       "100,00"},
      {TipoIncasso::Pagamento, "1236", "MCPF2", "Revisione pagamento fattura", "Fornitore:", "Fornitore Rossi",
       "Banca", "50,00"},
  };
  // Taken before the first window opens, so that a write made on opening is caught as well as one
  // made on closing.
  const Istantanea prima = istantanea();
  for (const Caso& k : casi) {
    EXPECT_TRUE(finestra_registrata(QString::fromLatin1(k.nome)));
    apri(k.tipo, k.numero);
    EXPECT_EQ(finestra->objectName(), QString::fromLatin1(k.nome));
    EXPECT_EQ(finestra->windowTitle(), QString::fromLatin1(k.titolo));
    EXPECT_EQ(c<QLabel>("Label5")->text(), QString::fromLatin1(k.etichetta));
    EXPECT_EQ(c<QLineEdit>("text1")->text(), QStringLiteral("20/03/2023"));
    EXPECT_EQ(c<QLineEdit>("Text2")->text(), QStringLiteral("12"));
    EXPECT_EQ(c<QLineEdit>("text5")->text(), QString::fromLatin1(k.parte));
    EXPECT_EQ(c<QLineEdit>("text7")->text(), QString::fromLatin1(k.contropartita));
    EXPECT_EQ(c<QLineEdit>("text6")->text(), QString::fromLatin1(k.importo));
    EXPECT_EQ(c<QLineEdit>("nfatt(0)")->text(), QStringLiteral("12"));
    EXPECT_EQ(c<QPushButton>("command1")->text(), QStringLiteral("&Registra"));
    EXPECT_EQ(c<QPushButton>("command4")->text(), QStringLiteral("&Elimina"));
    // Index 9 stands for the far end of the row controls, whose numbering starts at 0.
    for (const char* n : {"text3", "text4", "dfatt(9)", "impfatt(5)", "dscad(9)", "abbuono(9)"})
      EXPECT_NE(finestra->findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    // No open-instalment list, no new-account buttons.
    for (const char* n : {"List1", "Command2", "Command3", "Command5"})
      EXPECT_EQ(finestra->findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    finestra->close();
    delete finestra;
  }
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
}

TEST_F(FinestraRevisioneIncassi, RegistraRegistersAgainAndAnUntouchedRowDateMaskReachesNoKey) {
  FinestraIncasso* f = apri(TipoIncasso::Pagamento, "1236");
  // A row date entered and left without typing shows only the mask; the row
  // names no invoice (a payment on account).
  c<QLineEdit>("nfatt(0)")->clear();
  // The mask is put in as text because it is what the field holds after a visit without typing:
  // not empty, yet not a date.
  c<QLineEdit>("dfatt(0)")->setText(maschera_data);
  f->command1_click();
  // The window may already be destroyed, so the pointer is tested before isVisible. On a failure
  // the last message is printed, and back() is called only when there is one.
  EXPECT_FALSE(finestra && finestra->isVisible()) << (msg.mostrati.empty() ? std::string() : msg.mostrati.back().testo.toStdString());
  // Registering again does not rewrite 1236 in place: its rows go and the same payment comes back
  // under the next number. The sequence here is 1234, 1236, 1238.
  EXPECT_TRUE(leggi_righe_registrazione(QStringLiteral("1236"), 0).empty());
  const std::vector<RecMovContabili> righe = leggi_righe_registrazione(QStringLiteral("1238"), 0);
  ASSERT_EQ(righe.size(), 2u);
  // An underscore in the key would mean that the empty date mask had been used to build it.
  for (const RecMovContabili& r : righe) EXPECT_FALSE(r.chiave_partita.contains(QLatin1Char('_'))) << r.chiave_partita.toStdString();
  const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(QStringLiteral("1238"));
  ASSERT_EQ(copie.size(), 1u);
  // The copy kept for the row holds an empty text where the mask would otherwise have been stored.
  EXPECT_TRUE(copie[0].colonna2.isEmpty());
}

// The revision, opened as the journal review opens it, shows each row's due
// date as its registration kept it (a row typed without one: the due date of
// the instalment it settled), whole on the 1024x768 screen; a registration
// stored before that was kept shows none.
TEST_F(FinestraRevisioneIncassi, EachRowShowsTheDueDateItsRegistrationKept) {
  // The window is asked for by name further down, so the names have to be registered before that.
  registra_finestre_collections();
  MDIForm1 principale;
  principale.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  principale.show();
  rata(17, QStringLiteral("00000002"), QStringLiteral("00013"), QStringLiteral("20230115"),
       QStringLiteral("00300"), 60, QStringLiteral("20230331"));
  rata(17, QStringLiteral("00000003"), QStringLiteral("00014"), QStringLiteral("20230120"),
       QStringLiteral("00300"), 40, QStringLiteral("20230430"));
  Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
  // The row is typed without a due date, so the 31/03/2023 expected below can come only from the
  // instalment of invoice 13.
  riga(m, 0, QStringLiteral("13"), QStringLiteral("15/01/2023"), 60, QString());
  riga(m, 1, QStringLiteral("14"), QStringLiteral("20/01/2023"), 40, QStringLiteral("30/04/2023"));
  const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
  ASSERT_TRUE(e.registrato);
  // The order of the passes is fixed: dimentica_record removes what the registration kept, and
  // nothing here puts it back.
  for (const bool prima : {false, true}) {
    SCOPED_TRACE(prima ? "stored before" : "kept");
    if (prima) dimentica_record(e.numero);
    // istanza takes a name and no number, so the registration travels in this global. It is set
    // just before the window is made and cleared straight after, so that no later window opens on
    // it.
    registrazione_scelta = e.numero;
    finestra = principale.finestre().istanza(QStringLiteral("MCIF2"));
    registrazione_scelta.clear();
    ASSERT_NE(finestra, nullptr);
    finestra->show();
    finestra->activateWindow();
    test::lascia_correre();
    // The third entry is a row that was not registered; it has to stay empty in both passes.
    const QStringList attese = prima ? QStringList{QString(), QString(), QString()}
                                     : QStringList{QStringLiteral("31/03/2023"), QStringLiteral("30/04/2023"), QString()};
    for (int i = 0; i < attese.size(); ++i) {
      const QString nome = QStringLiteral("dscad(%1)").arg(i);
      auto* dscad = c<CampoData>(nome.toLatin1().constData());
      ASSERT_NE(dscad, nullptr);
      // An empty date field may hold its mask, so data_vuota turns that into an empty string
      // before the comparison.
      EXPECT_EQ(data_vuota(dscad->testo()) ? QString() : dscad->testo(), attese[i]) << i;
    }
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry includes the title bar and the borders, which have to fit on the screen too.
    EXPECT_TRUE(schermo.contains(finestra->frameGeometry())) << "the window on the screen";
    for (const char* nome : {"nfatt(9)", "dfatt(9)", "impfatt(9)", "dscad(9)", "abbuono(9)"}) {
      auto* w = c<QWidget>(nome);
      // A widget's position is relative to its parent, so it is mapped to the window before the
      // two rectangles are compared.
      EXPECT_TRUE(finestra->rect().contains(QRect(w->mapTo(finestra, QPoint()), w->size()))) << nome;
      // Lying inside the window is not enough: a field squeezed below its minimum width would cut
      // its text.
      EXPECT_GE(w->width(), w->minimumSizeHint().width()) << nome;
    }
    // Deleted before the next pass, so that istanza has to supply a window built after the record
    // was forgotten.
    delete finestra;
  }
}

TEST_F(FinestraRevisioneIncassi, EliminaDeletesOnlyAfterYes) {
  FinestraIncasso* f = apri(TipoIncasso::Incasso, "1234");
  // The answer is set before the click because the question is asked and answered while the click
  // is being handled.
  msg.rispondi(RISPOSTA_NO);
  c<QPushButton>("command4")->click();
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(leggi_righe_registrazione(QStringLiteral("1234"), 0).size(), 2u);
  msg.rispondi(RISPOSTA_SI);
  f->command4_click();
  EXPECT_FALSE(finestra && finestra->isVisible());
  EXPECT_TRUE(leggi_righe_registrazione(QStringLiteral("1234"), 0).empty());
  // Deleting the registration also undoes its effect on the ledger: the instalment it had settled
  // has no settlement any more.
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000001")), QString());
}

}  // namespace
}  // namespace tarvo
