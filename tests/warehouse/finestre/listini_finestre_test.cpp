/*
 * Exercises the price-list and sales-statistics windows on one article, two accounts and one stock
 * movement that the fixture stores before each test. Fields are filled by name, `command1` starts
 * the work, and the outcome is read from the article file, from the messages and beeps in `msg`,
 * or from the pages caught by the recording printer. Answers to a question must be queued before
 * the click that asks it, because the click does not return until the question has been answered.
 * Counters and printed pages pile up within a test and are cleared before a new count.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "magazzino_prova.h"
#include "shell/campo_numero.h"
#include "shell/registro_finestre.h"
#include "support/stampante.h"
#include "support/tastiera.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/finestre/listini.h"
#include "warehouse/finestre/registra.h"
#include "warehouse/finestre/regvel.h"
#include "warehouse/finestre/statistiche.h"

namespace tarvo::test {
namespace {

// Adds to the warehouse fixture the data these windows need: company name, print layout, a
// customer, a supplier, article VITE at 12.38 in list 1 and 5 in list 2, and one movement of it.
class FinestreListini : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    dataz_lettura.ragione_sociale = "Prova srl";
    stampa_righe_pagina = 65;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 6;
    param_lettura.decimali_prezzo = 2;
    conto("00061", "Cliente Due", "c");
    conto("00060", "Fornitore Uno", "f");
    RecArticolo a;
    a.codice = "VITE";
    a.descrizione = "Vite";
    a.listino[1] = 12.38;
    a.listino[2] = 5;
    metti_articolo(a);
    RecMovMagazzino m;
    m.causale = "sc";
    // Stored as year, month, day; the printouts below show it as 15/06/2026.
    m.data = "20260615";
    m.codice_articolo = "VITE";
    m.quantita = 2;
    m.valore = 3;
    m.conto = "00061";
    // The movements file is opened just for this write, through the shared handle `han_mm`, and
    // closed again before a window uses it.
    apri_movim_magazzino();
    scrivi(han_mm, "00000001", m, vmx::PUT_SOSTITUISCI);
    chiudi_movim_magazzino();
  }
  void TearDown() override {
    // Widgets waiting for deferred deletion are destroyed here, as no event loop runs between
    // tests to do it. It comes before the base tear-down, while the fixture's data still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MagazzinoProva::TearDown();
  }
  template <class T>
  static T* figlio(QWidget* w, const char* nome) {
    // Unlike a checked lookup, a wrong name or type simply gives null, which some tests below use
    // to prove that a control is absent.
    return w->findChild<T*>(QString::fromLatin1(nome));
  }
  static void clic(QWidget* w) { figlio<QPushButton>(w, "command1")->click(); }
  StampanteRegistrata stampante;
};

// Besides looking for the controls, it ties each registered name to the object name and exact
// title of its window; the blank at the end of "Aggiorna listino " counts in the comparison.
TEST_F(FinestreListini, WindowsOpenWithTheirNamedControls) {
  struct Caso {
    const char* nome;
    const char* titolo;
    std::vector<const char*> controlli;
  };
  const Caso casi[] = {
      {"VARLIST", "Variazione prezzo di listino",
       {"text3", "text1", "Label2", "Label4", "text2", "command1", "Command2"}},
      {"STALIST", "Stampa listino prezzi",
       {"text1", "text2", "text3", "text4", "Option1", "Option2", "Option4", "Option5", "Check1", "Check2",
        "command1", "Command2"}},
      {"AGGLIST", "Aggiorna listino ",
       {"text1", "text2", "text3", "text4", "sconto1", "sconto2", "sconto3", "Option6", "Option20", "Option7",
        "Option12", "command1", "Command2"}},
      {"CALCLIST", "Stampa listino calcolato",
       {"text1", "text2", "text4", "sconto3", "Option6", "Option12", "Option1", "Option5", "text6", "Check1",
        "command1", "Command2"}},
      {"COPIALIS", "Copia listino prezzi", {"text1", "text2", "Check1", "command1", "Command2"}},
      {"STVXART", "Venduto per articolo", {"Label1", "text1", "Label4", "text2", "text3", "Check1", "command1"}},
      {"STVXclix", "Venduto per cliente", {"Label1", "text1", "text2", "text3", "Check1", "command1", "Command2"}},
      {"STAXCLI", "Venduto articoli per cliente", {"Label1", "text1", "text2", "text3", "Check1", "command1"}},
      {"STAXper", "Venduto articoli per periodo", {"Label2", "text2", "Label3", "text3", "Check1", "command1"}},
      {"STAQXART", "Acquistato per articolo", {"Label1", "text1", "Label4", "text2", "text3", "command1"}},
      {"STAQXFOR", "Acquistato per fornitore", {"Label1", "text1", "text2", "text3", "command1", "Command2"}},
  };
  registra_finestre_warehouse();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(finestra_registrata(c.nome));
    const QString n = QString::fromLatin1(c.nome);
    std::unique_ptr<QWidget> w;
    // Several names share a class: `StampaListino` serves two, told apart by its flag, and
    // `FinestraStatistica` serves six, told apart by the kind of statistic.
    if (n == "VARLIST") w.reset(new VARLIST);
    if (n == "STALIST") w.reset(new StampaListino(false));
    if (n == "CALCLIST") w.reset(new StampaListino(true));
    if (n == "AGGLIST") w.reset(new AGGLIST);
    if (n == "COPIALIS") w.reset(new COPIALIS);
    if (n == "STVXART") w.reset(new FinestraStatistica(StatisticaMovimenti::VendutoArticolo));
    if (n == "STVXclix") w.reset(new FinestraStatistica(StatisticaMovimenti::VendutoCliente));
    if (n == "STAXCLI") w.reset(new FinestraStatistica(StatisticaMovimenti::VendutoArticoliCliente));
    if (n == "STAXper") w.reset(new FinestraStatistica(StatisticaMovimenti::VendutoPeriodo));
    if (n == "STAQXART") w.reset(new FinestraStatistica(StatisticaMovimenti::AcquistatoArticolo));
    if (n == "STAQXFOR") w.reset(new FinestraStatistica(StatisticaMovimenti::AcquistatoFornitore));
    // Catches a name added to the table without a line here that builds its window.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), n);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titolo));
    for (const char* nome : c.controlli) EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
  }
  // The statistic by period covers all articles and parties, so it has no `text1` to name one.
  FinestraStatistica per_periodo(StatisticaMovimenti::VendutoPeriodo);
  EXPECT_EQ(per_periodo.findChild<QWidget*>("text1"), nullptr);
  StampaListino calcolato(true);
  EXPECT_EQ(calcolato.findChild<QWidget*>("Check2"), nullptr);
  EXPECT_TRUE(figlio<QRadioButton>(&calcolato, "Option20")->isChecked());
}

TEST_F(FinestreListini, ListNumberOutsideTheRangeIsRefusedAtTheClick) {
  AGGLIST w;
  // Lists start at 1, so 0 is refused with a beep before the question is reached.
  figlio<QLineEdit>(&w, "text1")->setText("0");
  msg.beeps = 0;
  clic(&w);
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(msg.mostrati.empty());  // no question asked
  figlio<QLineEdit>(&w, "text1")->setText("2");
  figlio<QLineEdit>(&w, "sconto1")->setText("+10");
  figlio<QRadioButton>(&w, "Option10")->click();
  // Answering no leaves the price at 5; the same click with yes then writes it, with no field
  // filled in again.
  msg.rispondi(RISPOSTA_NO);
  clic(&w);
  EXPECT_DOUBLE_EQ(leggi_articolo("VITE").listino[2], 5);
  msg.rispondi(RISPOSTA_SI);
  clic(&w);
  // 5 plus 10% is 5.50, and `Option10` rounds it to 6.
  EXPECT_DOUBLE_EQ(leggi_articolo("VITE").listino[2], 6);  // 5.50 to the euro
  EXPECT_EQ(msg.mostrati.back().testo, "Sostituire i prezzi con i nuovi calcolati?");
}

// A percentage field clicked with the mouse, wherever the click falls,
// takes the keys typed, and the update counts them.
TEST_F(FinestreListini, APercentageClickedAndTypedCountsInTheUpdate) {
  AGGLIST w;
  figlio<QLineEdit>(&w, "text1")->setText("2");
  auto* sconto = figlio<QLineEdit>(&w, "sconto1");
  // The window is never shown, so the field gets a definite size here for the click to land inside
  // it, to the right of its text.
  sconto->resize(60, 24);
  clic_a_destra(sconto);
  for (const QChar k : QStringLiteral("+10")) premi(sconto, Qt::Key_unknown, QString(k));
  // Leaving the field must keep "+10" as typed, sign included, for the update to count it.
  esci(sconto);
  EXPECT_EQ(sconto->text(), "+10");
  figlio<QRadioButton>(&w, "Option10")->click();
  msg.rispondi(RISPOSTA_SI);
  clic(&w);
  EXPECT_DOUBLE_EQ(leggi_articolo("VITE").listino[2], 6);  // 5.50 to the euro
}

TEST_F(FinestreListini, RecomputePastThePriceRangeIsRefusedNamingTheArticle) {
  RecArticolo caro;
  caro.codice = "CARO";
  caro.descrizione = "Caro";
  // Chosen so that one rise of 99% already passes the limit: 600,000,000 becomes 1,194,000,000,
  // and a second rise on top makes 2,376,060,000.
  caro.listino[1] = 600000000;
  metti_articolo(caro);
  AGGLIST w;
  for (const char* nome : {"sconto1", "sconto2"}) {
    auto* campo = figlio<QLineEdit>(&w, nome);
    entra(campo);
    premi(campo, Qt::Key_Home);
    digita(campo, "+99");
    esci(campo);
  }
  msg.rispondi(RISPOSTA_SI);
  clic(&w);
  EXPECT_EQ(msg.mostrati.back().testo,
            "Il prezzo del listino 1 dell'articolo CARO è fuori dai limiti (da -999.999.999 a 999.999.999): "
            "nessun prezzo è stato variato");
  EXPECT_DOUBLE_EQ(leggi_articolo("CARO").listino[1], 600000000);
  // VITE would have stayed within the limits, yet it is unchanged too: one price out of range
  // stops the whole update.
  EXPECT_DOUBLE_EQ(leggi_articolo("VITE").listino[1], 12.38);
  figlio<QLineEdit>(&w, "sconto2")->clear();  // 600,000,000 plus 99%: too much still
  msg.rispondi(RISPOSTA_SI);
  clic(&w);
  EXPECT_DOUBLE_EQ(leggi_articolo("CARO").listino[1], 600000000);
  // CARO has no price in list 2, so nothing passes the limit there and the update goes through:
  // VITE goes from 5 to 9.95 with the one 99% left.
  figlio<QLineEdit>(&w, "text1")->setText("2");
  msg.rispondi(RISPOSTA_SI);
  clic(&w);
  EXPECT_DOUBLE_EQ(leggi_articolo("VITE").listino[2], 9.95);
}

TEST_F(FinestreListini, CopyAsksAndEmptiesItsFields) {
  COPIALIS w;
  figlio<QLineEdit>(&w, "text1")->setText("1");
  figlio<QLineEdit>(&w, "text2")->setText("51");  // the field keeps 0..50: typed past it
  msg.beeps = 0;
  // An empty target list is refused with a beep at the click.
  figlio<QLineEdit>(&w, "text2")->setText("");
  clic(&w);
  EXPECT_EQ(msg.beeps, 1);
  figlio<QLineEdit>(&w, "text2")->setText("2");
  // With this box ticked the two lists are exchanged: list 1 ends with 5 and list 2 with 12.38,
  // where a one-way copy would have left one of them as it was.
  figlio<QCheckBox>(&w, "Check1")->setChecked(true);
  msg.rispondi(RISPOSTA_NO);
  clic(&w);
  // After a no the fields keep their contents, so the second click needs nothing typed again; they
  // are emptied only once the copy is done.
  EXPECT_EQ(figlio<QLineEdit>(&w, "text1")->text(), "1");
  msg.rispondi(RISPOSTA_SI);
  clic(&w);
  EXPECT_EQ(msg.mostrati.back().testo, "Copiare il listino prezzi indicato?");
  EXPECT_DOUBLE_EQ(leggi_articolo("VITE").listino[1], 5);
  EXPECT_DOUBLE_EQ(leggi_articolo("VITE").listino[2], 12.38);
  EXPECT_TRUE(figlio<QLineEdit>(&w, "text1")->text().isEmpty());
}

TEST_F(FinestreListini, PriceChangeShowsThePriceAndKeepsTheFieldsOfAGoneArticle) {
  VARLIST w;
  auto* text1 = figlio<CampoArticolo>(&w, "text1");
  text1->setText("VITE");
  // Looks the code up and fills the two labels, the description and the present price, the latter
  // with a decimal comma.
  w.controlla_codice();
  EXPECT_EQ(figlio<QLabel>(&w, "Label2")->text(), "Vite");
  EXPECT_EQ(figlio<QLabel>(&w, "Label4")->text(), "12,38");
  figlio<CampoNumero>(&w, "text2")->setText("-3,5");
  // A price below zero is accepted and stored as it is.
  clic(&w);
  EXPECT_DOUBLE_EQ(leggi_articolo("VITE").listino[1], -3.5);
  EXPECT_TRUE(text1->text().isEmpty());
  EXPECT_TRUE(figlio<QLabel>(&w, "Label2")->text().isEmpty());
  // The list number survives the change while the code is emptied, so the next article can be
  // changed in the same list.
  EXPECT_EQ(figlio<QLineEdit>(&w, "text3")->text(), "1");
  // Set without calling `controlla_codice`, so it is the click itself that finds the article
  // missing; the code then stays in the field to be corrected.
  text1->setText("GONE");
  figlio<CampoNumero>(&w, "text2")->setText("7");
  clic(&w);
  EXPECT_EQ(msg.mostrati.back().testo, "L'articolo GONE non è registrato: il prezzo non è stato variato");
  EXPECT_EQ(text1->text(), "GONE");
}

TEST_F(FinestreListini, ListPrintFollowsItsOptions) {
  StampaListino w(false);
  // `Option5` is chosen first so that `Option2` has something to undo: it moves the choice to
  // `Option4` and disables `Option5`, and `Option1` enables it again.
  figlio<QRadioButton>(&w, "Option5")->click();
  figlio<QRadioButton>(&w, "Option2")->click();
  EXPECT_TRUE(figlio<QRadioButton>(&w, "Option4")->isChecked());
  EXPECT_FALSE(figlio<QRadioButton>(&w, "Option5")->isEnabled());
  figlio<QRadioButton>(&w, "Option1")->click();
  EXPECT_TRUE(figlio<QRadioButton>(&w, "Option5")->isEnabled());
  clic(&w);
  // Fatal, because the page is indexed right below.
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.contains(
      "VITE          Vite                                    12,38"));
  // `value(1)` gives an empty text when the page has fewer than two lines, so a short page fails
  // the check without an invalid access.
  EXPECT_TRUE(stampante.registro.pagine[0].righe.value(1).startsWith("Data: 15/06/2026        LISTINO PREZZI:1"));
}

TEST_F(FinestreListini, StatisticsPrintTheDayAndRefuseAWrongName) {
  FinestraStatistica art(StatisticaMovimenti::VendutoArticolo);
  msg.beeps = 0;
  clic(&art);  // no article
  EXPECT_EQ(msg.beeps, 1);
  figlio<QLineEdit>(&art, "text1")->setText("VITE");
  clic(&art);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.join('\n').contains("15/06/2026 Cliente Due"));
  // Cleared so that the single page expected after the next print is that print's own.
  stampante.registro.pagine.clear();

  FinestraStatistica cliente(StatisticaMovimenti::VendutoCliente);
  // A name that matches no account prints nothing.
  figlio<QLineEdit>(&cliente, "text1")->setText("Nessuno Tale");
  clic(&cliente);
  EXPECT_TRUE(stampante.registro.pagine.empty());
  figlio<QLineEdit>(&cliente, "text1")->setText("Fornitore Uno");
  msg.beeps = 0;
  // The supplier exists, but its account is of the wrong kind for this window, so the check beeps
  // as for a wrong name.
  cliente.controlla_parte();  // a supplier in a customer's field
  EXPECT_EQ(msg.beeps, 1);
  figlio<QLineEdit>(&cliente, "text1")->setText("Cliente Due");
  clic(&cliente);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.join('\n').contains("VITE          Vite"));
  stampante.registro.pagine.clear();

  FinestraStatistica periodo(StatisticaMovimenti::VendutoPeriodo);
  // Nothing is filled in: the window opens with dates that are enough to print.
  clic(&periodo);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.join('\n').contains("Alla data: 15/06/2026"));
}

// A list number typed into the price-list windows, into their number field
// or their list of numbers: a key that would make it no list (a digit too
// many, 0 where the lists start at 1, a letter) beeps; the number field keeps
// what it showed before that key, the list puts back the list it showed
// before the digits were typed. The digits of a list choose it, the same
// digit twice included.
TEST_F(FinestreListini, AListNumberTypedPastTheListsBeepsAndKeepsTheNumberShown) {
  struct Caso {
    const char* tasti;
    const char* campo;  // the number field shows
    const char* lista;  // the list of numbers shows
    int beep;
  };
  // Lists run from 1 to 50. For "51" the 5 is accepted and the 1 would make 51, so the number
  // field stays at 5 while the list returns to 1, shown before the typing. "11" raises no beep in
  // either.
  const Caso casi[] = {
      {"99", "9", "1", 1},   {"0", "1", "1", 1},   {"a", "1", "1", 1}, {"11", "11", "11", 0},
      {"50", "50", "50", 0}, {"51", "5", "1", 1}, {"4x", "4", "1", 1},
  };
  VARLIST varlist;
  REGVEL regvel;
  auto* numero = figlio<QLineEdit>(&varlist, "text3");
  auto* lista = figlio<QComboBox>(&regvel, "combo1");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tasti);
    // Both windows serve all the cases, so each case starts again from list 1.
    numero->setText("1");
    lista->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(numero), static_cast<QWidget*>(lista)}) {
      SCOPED_TRACE(w == numero ? "VARLIST" : "REGVEL");
      entra(w);
      // The first key must replace the 1 shown; without the selection "50" would be typed next to
      // it.
      if (w == numero) numero->selectAll();
      msg.beeps = 0;
      digita(w, QString::fromLatin1(c.tasti));
      EXPECT_EQ(w == numero ? numero->text() : lista->currentText(), QString::fromLatin1(w == numero ? c.campo : c.lista));
      EXPECT_EQ(msg.beeps, c.beep);
      // Leaving ends this round of typing before the next case enters the same control again.
      esci(w);
    }
  }
}

}  // namespace
}  // namespace tarvo::test
