// What a user's keys become in the number, masked and note fields: the
// focus brought in by a click, by Tab or by the window, a click on a page
// tab or on a button, then the keys, each sent to the widget that holds the
// focus at that moment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/documento.h"
#include "documents/registrazione_documento.h"
#include "documents/finestre/docdoc.h"
#include "documents/finestre/emdoc.h"
#include "shell/apertura_finestre.h"
#include "support/tastiera.h"
#include "warehouse/finestre/listini.h"
#include "warehouse/finestre/regmovm.h"

namespace tarvo::test {
namespace {

// EmdocSecondoDocumento: the transport page of a second document, after a
// first one was registered in the same window by the keys.
enum class Finestra { Emdoc, EmdocGriglia, EmdocSpedizione, EmdocSecondoDocumento, Docdoc, Regmovm, Agglist };

// How the focus reaches the field: the Tab key, the window's setFocus, or a
// click of the left button in the middle of the field. Pagina: a click on
// the page tab captioned `campo`; Pulsante: a click on the button named
// `campo`, its questions answered "Sì". The keys go where these left the
// focus.
enum class Ingresso { Tab, Finestra, Clic, Pagina, Pulsante };

struct Passo {
  const char* campo;
  Ingresso ingresso;
  const char* tasti;  // "\t" is the Tab key, "\r" Enter
};

// A message box as the desktop shows it: a window of its own is active
// while it is open, so the window under it is inactive until it is made
// active again; the answers are the scripted ones.
class MessaggioInFinestra : public Messaggi {
 public:
  explicit MessaggioInFinestra(MessaggiScriptati& m) : m_(m) { imposta_messaggi(this); }
  ~MessaggioInFinestra() override { imposta_messaggi(&m_); }
  int mostra(const QString& testo, int stile, const QString& titolo) override {
    QWidget box;
    box.show();
    box.activateWindow();
    QApplication::processEvents();
    return m_.mostra(testo, stile, titolo);
  }
  void beep() override { m_.beep(); }

 private:
  MessaggiScriptati& m_;
};

struct Caso {
  const char* nome;
  Finestra finestra;
  const char* testo_iniziale;  // set into the first field before the focus comes in
  Passo primo;
  Passo secondo;  // campo nullptr: none
  const char* letto;
  const char* atteso;
  int beep;
  Passo terzo{nullptr, Ingresso::Tab, ""};  // after the second
};

void PrintTo(const Caso& k, std::ostream* os) { *os << k.nome; }

class FinestraDigitata : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    imposta_apertura_per_nome([](const QString&, bool) { return true; });
  }
  void TearDown() override {
    w.reset();
    QApplication::processEvents();
    imposta_apertura_per_nome(nullptr);
    param_lettura = RecParametri{};
    ArchiviDocumenti::TearDown();
  }

  void apri(Finestra f) {
    switch (f) {
      case Finestra::Emdoc:
      case Finestra::EmdocGriglia:
      case Finestra::EmdocSpedizione:
      case Finestra::EmdocSecondoDocumento: w = std::make_unique<EMDOC>(); break;
      case Finestra::Docdoc: w = std::make_unique<DOCDOC>(); break;
      case Finestra::Regmovm: w = std::make_unique<REGMOVM>(); break;
      case Finestra::Agglist: w = std::make_unique<AGGLIST>(); break;
    }
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(w->isActiveWindow());
    if (f != Finestra::EmdocGriglia && f != Finestra::EmdocSpedizione && f != Finestra::EmdocSecondoDocumento)
      return;
    auto* e = static_cast<EMDOC*>(w.get());
    auto* pagine = w->findChild<QTabWidget*>("TabPro1");
    const int documenti = f == Finestra::EmdocSecondoDocumento ? 2 : 1;
    for (int d = 1; d <= documenti; ++d) {
      // A customer's invoice with its number and party, as the fields'
      // handlers take them.
      e->entra_numero();
      e->lascia_numero();
      ASSERT_EQ(e->numero_rifiutato(), 0);
      campo("text7")->setText("CLIENTE SRL");
      e->lascia_parte();
      pagine->setCurrentIndex(1);
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), campo("codice(1)"));
      digita_nel_fuoco("A1\t");
      ASSERT_EQ(QApplication::focusWidget(), campo("quantita(1)"));
      if (f == Finestra::EmdocGriglia) return;
      digita_nel_fuoco("2\t1,5\t");  // a row "&Registra" would take
      pagine->setCurrentIndex(2);
      QApplication::processEvents();
      // The second document's transport page opens with the focus in the
      // note line, where the first one left it.
      if (d == 2) {
        ASSERT_EQ(QApplication::focusWidget(), campo("Riganote"));
      }
      if (d == documenti) return;
      // The first one registered by the keys: the note, Tab, Space.
      esegui({"Riganote", Ingresso::Clic, "fragile\t "});
      ASSERT_EQ(tutti<RecDocumento>(12).size(), 1u);
    }
  }

  QLineEdit* campo(const char* nome) const {
    auto* c = w->findChild<QLineEdit*>(QLatin1String(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }

  // The focus comes into the field as the desktop brings it.
  void porta_fuoco(QLineEdit* c, Ingresso i) {
    switch (i) {
      case Ingresso::Tab: c->setFocus(Qt::TabFocusReason); break;
      case Ingresso::Finestra: c->setFocus(); break;
      case Ingresso::Clic:
        // The desktop moves the focus first (the field left gets its focus
        // out), then delivers the press and the release.
        if (!c->hasFocus()) c->setFocus(Qt::MouseFocusReason);
        clic(c, QPoint(c->width() / 2, c->height() / 2), false);
        break;
      case Ingresso::Pagina:
      case Ingresso::Pulsante: break;  // not a field's (esegui)
    }
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), c);
  }

  // Each key to the widget that holds the focus when it is pressed; what
  // the window does after a key (a deferred focus move) happens before the
  // next one.
  static void digita_nel_fuoco(const QString& tasti) {
    for (const QChar ch : tasti) {
      QWidget* fuoco = QApplication::focusWidget();
      ASSERT_NE(fuoco, nullptr);
      const char16_t u = ch.toUpper().unicode();
      const int tasto = ch == u'\t'                                               ? int(Qt::Key_Tab)
                        : ch == u'\r'                                             ? int(Qt::Key_Return)
                        : ch == u'\b'                                             ? int(Qt::Key_Backspace)
                        : ch == u' '                                              ? int(Qt::Key_Space)
                        : ch == u','                                              ? int(Qt::Key_Comma)
                        : ch == u'-'                                              ? int(Qt::Key_Minus)
                        : (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ? int(u)
                                                                                  : int(Qt::Key_unknown);
      const QString testo = ch == u'\t' ? QString() : QString(ch);
      QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
      QApplication::sendEvent(fuoco, &giu);
      QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier, testo);
      QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : fuoco, &su);
      QApplication::processEvents();
    }
  }

  // A click on the page tab captioned `pagina`: the tab bar takes no focus.
  void clic_pagina(const char* pagina) {
    QTabBar* barra = w->findChild<QTabWidget*>("TabPro1")->tabBar();
    for (int i = 0; i < barra->count(); ++i)
      if (barra->tabText(i) == QLatin1String(pagina)) {
        clic(barra, barra->tabRect(i).center(), false);
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << pagina;
  }

  // A click on the button: the focus comes in by the mouse, a message it
  // shows takes the activation away until the desktop gives it back to the
  // window. The questions answered are the user's step, not messages to
  // report.
  void clic_pulsante(const char* nome) {
    auto* b = w->findChild<QPushButton*>(QLatin1String(nome));
    ASSERT_NE(b, nullptr) << nome;
    const size_t prima = msg.mostrati.size();
    msg.rispondi(RISPOSTA_SI);
    {
      MessaggioInFinestra messaggi(msg);
      b->setFocus(Qt::MouseFocusReason);
      clic(b, b->rect().center(), false);
    }
    msg.risposte.clear();
    for (size_t i = msg.mostrati.size(); i-- > prima;)
      if ((msg.mostrati[i].stile & 7) == 4) msg.mostrati.erase(msg.mostrati.begin() + std::ptrdiff_t(i));
    riattiva();
  }

  // The message closed, the desktop makes the window active again. Its
  // event loop runs on: what the activation set going (a field's focus
  // given back once its window is active) is done before the user looks or
  // types again. A few turns of the loop, however slow the machine.
  void riattiva() {
    w->activateWindow();
    for (int giro = 0; giro < 3; ++giro) QApplication::processEvents();
  }

  void esegui(const Passo& p) {
    if (p.ingresso == Ingresso::Pagina) {
      clic_pagina(p.campo);
    } else if (p.ingresso == Ingresso::Pulsante) {
      clic_pulsante(p.campo);
    } else {
      QLineEdit* c = campo(p.campo);
      ASSERT_NE(c, nullptr);
      porta_fuoco(c, p.ingresso);
    }
    if (HasFatalFailure()) return;
    digita_nel_fuoco(QString::fromUtf8(p.tasti));
  }

  // Rows 1 to 17 typed with Tab, article "A1" at 1,50: row 1 with
  // quantity 2, row r > 1 with quantity r. Tab from row 17 leaves the focus
  // on row 18's code, on the last grid row (the grid shows rows 4 to 18).
  void diciassette_righe(bool riga_15_per_importo = false) {
    digita_nel_fuoco("2\t1,5\t\t\t\t");  // row 1: quantity, price, three discounts
    for (int r = 2; r <= 17; ++r) {
      // With no quantity and price, the third discount sends the focus to
      // the amount.
      digita_nel_fuoco(r == 15 && riga_15_per_importo ? QStringLiteral("A1\t\t\t\t\t\t8\t")
                                                      : QStringLiteral("A1\t%1\t1,5\t\t\t\t").arg(r));
      if (HasFatalFailure()) return;
    }
  }

  std::unique_ptr<QWidget> w;
};

class Digitazione : public FinestraDigitata, public ::testing::WithParamInterface<Caso> {};

TEST_P(Digitazione, TheKeysBecomeWhatWasTyped) {
  const Caso& k = GetParam();
  imposta_contatore(QStringLiteral("fv1"), 2);
  apri(k.finestra);
  if (HasFatalFailure()) return;
  if (*k.testo_iniziale) campo(k.primo.campo)->setText(QString::fromUtf8(k.testo_iniziale));
  const int beep_prima = msg.beeps;
  const size_t registrati = tutti<RecDocumento>(12).size();
  for (const Passo* p : {&k.primo, &k.secondo, &k.terzo}) {
    if (p->campo) esegui(*p);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(campo(k.letto)->text(), QString::fromUtf8(k.atteso));
  EXPECT_EQ(msg.beeps - beep_prima, k.beep);
  EXPECT_EQ(tutti<RecDocumento>(12).size(), registrati);  // nothing was registered
  for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
}

constexpr Passo NESSUNO{nullptr, Ingresso::Tab, ""};

const Caso CASI[] = {
    // The quantity after the article code: the window moves the focus there,
    // or the user clicks in the middle of "0,00"; the first key replaces it.
    {"QuantityFocusedByTheWindow", Finestra::EmdocGriglia, "", {"quantita(1)", Ingresso::Finestra, "3\t"}, NESSUNO,
     "quantita(1)", "3,00", 0},
    {"QuantityClicked", Finestra::EmdocGriglia, "", {"des(1)", Ingresso::Clic, ""},
     {"quantita(1)", Ingresso::Clic, "3\t"}, "quantita(1)", "3,00", 0},
    // The first click after the window brought the focus selects; a second
    // click places the caret.
    {"QuantityClickedAfterTheWindowReplaced", Finestra::EmdocGriglia, "5", {"quantita(1)", Ingresso::Clic, "1\t"},
     NESSUNO, "quantita(1)", "1,00", 0},
    {"QuantityClickedAgainTypesAtTheCaret", Finestra::EmdocGriglia, "5", {"quantita(1)", Ingresso::Clic, ""},
     {"quantita(1)", Ingresso::Clic, "1\t"}, "quantita(1)", "15,00", 0},
    {"QuantityRefusesALetterAloud", Finestra::EmdocGriglia, "", {"des(1)", Ingresso::Clic, ""},
     {"quantita(1)", Ingresso::Clic, "x2\t"}, "quantita(1)", "2,00", 1},
    // A Space is no number: the quantity clicked keeps what it showed.
    {"QuantityRefusesASpaceAloud", Finestra::EmdocGriglia, "", {"quantita(1)", Ingresso::Finestra, "15\t"},
     {"quantita(1)", Ingresso::Clic, " \t"}, "quantita(1)", "15,00", 1},
    {"PriceClickedRefusesAThirdDecimalAloud", Finestra::EmdocGriglia, "",
     {"prezzo(1)", Ingresso::Clic, "12,355\t"}, NESSUNO, "prezzo(1)", "12,35", 1},
    {"PriceByTab", Finestra::EmdocGriglia, "", {"prezzo(1)", Ingresso::Tab, "7\t"}, NESSUNO, "prezzo(1)", "7,00", 0},
    {"DiscountClicked", Finestra::EmdocGriglia, "", {"sconto1(1)", Ingresso::Clic, "10"}, NESSUNO, "sconto1(1)",
     "10", 0},
    {"DiscountByTheWindowOverAnOldOne", Finestra::EmdocGriglia, "25", {"sconto2(1)", Ingresso::Finestra, "5"},
     NESSUNO, "sconto2(1)", "5", 0},
    {"AmountClicked", Finestra::EmdocGriglia, "", {"importo(1)", Ingresso::Clic, "8"}, NESSUNO, "importo(1)", "8",
     0},
    {"WeightClicked", Finestra::EmdocSpedizione, "", {"pesonetto", Ingresso::Clic, "4"}, NESSUNO, "pesonetto", "4",
     0},
    // The counter sale and the stock movement.
    {"CounterQuantityClicked", Finestra::Docdoc, "1", {"Quantita", Ingresso::Clic, "3"}, NESSUNO, "Quantita", "3",
     0},
    {"CounterNumberByTab", Finestra::Docdoc, "", {"text1", Ingresso::Tab, "8"}, NESSUNO, "text1", "8", 0},
    {"CounterQuantityRefusesASpace", Finestra::Docdoc, "15", {"Quantita", Ingresso::Clic, " "}, NESSUNO, "Quantita",
     "15", 1},
    {"MovementQuantityClicked", Finestra::Regmovm, "", {"text5", Ingresso::Clic, "3\t"}, NESSUNO, "text5", "3,00",
     0},
    {"MovementQuantityRefusesASpace", Finestra::Regmovm, "15", {"text5", Ingresso::Clic, " \t"}, NESSUNO, "text5",
     "15,00", 1},
    {"MovementPriceByTheWindow", Finestra::Regmovm, "", {"text6", Ingresso::Finestra, "2,5\t"}, NESSUNO, "text6",
     "2,50", 0},
    // The number the document window proposes as the focus comes in.
    {"ProposedNumberClicked", Finestra::Emdoc, "", {"text1", Ingresso::Clic, "1"}, NESSUNO, "text1", "1", 0},
    {"ProposedNumberByTheWindow", Finestra::Emdoc, "", {"text1", Ingresso::Finestra, "1"}, NESSUNO, "text1", "1", 0},
    // The note line left by a click: the clicked field keeps the focus and
    // takes the carrier; the space presses no button.
    {"NoteLineLeftByAClick", Finestra::EmdocSpedizione, "", {"Riganote", Ingresso::Clic, "fragile"},
     {"Vettorenome", Ingresso::Clic, "Autotrasporti Neri Srl"}, "Vettorenome", "Autotrasporti Neri Srl", 0},
    // A page tab clicked after the note: the page change is no key, the
    // focus stays where the page puts it and Space presses no "&Registra"
    // (a space refused in the quantity beeps). So too for a second document,
    // whose transport page opens with the focus in the note line.
    {"NoteLineThenTheArticlesTab", Finestra::EmdocSpedizione, "", {"Riganote", Ingresso::Clic, "fragile"},
     {"Articoli", Ingresso::Pagina, " "}, "Riganote", "fragile", 1},
    {"NoteLineThenTheDocumentTab", Finestra::EmdocSpedizione, "", {"Riganote", Ingresso::Clic, "fragile"},
     {"Documento", Ingresso::Pagina, " "}, "Riganote", "fragile", 0},
    {"SecondDocumentArticlesTab", Finestra::EmdocSecondoDocumento, "", {"Articoli", Ingresso::Pagina, " "}, NESSUNO,
     "Riganote", "", 1},
    {"SecondDocumentDocumentTab", Finestra::EmdocSecondoDocumento, "", {"Documento", Ingresso::Pagina, " "},
     NESSUNO, "Riganote", "", 0},
    // The percentages of a price-list update: a comma ends the number.
    {"PercentageEndsAtTheComma", Finestra::Agglist, "", {"sconto1", Ingresso::Clic, "-5,5"}, NESSUNO, "sconto1", "-5",
     2},
    {"PercentageTakesDigitsAgainAfterABackspace", Finestra::Agglist, "", {"sconto2", Ingresso::Tab, "1.\b2"},
     NESSUNO, "sconto2", "2", 1},
    {"PercentageRefusesALetter", Finestra::Agglist, "", {"sconto3", Ingresso::Clic, "a7"}, NESSUNO, "sconto3", "7",
     1},
    // After a run (its question answered "Sì") the list number is selected
    // again, the first click after the message selects too: the next
    // list's number replaces it.
    {"ListNumberAfterARun", Finestra::Agglist, "", {"text1", Ingresso::Clic, "2"}, {"command1", Ingresso::Pulsante, ""},
     "text1", "3", 0, {"text1", Ingresso::Clic, "3"}},
    // The transport time clicked in its middle is typed over from its start.
    {"TimeClickedInItsMiddle", Finestra::EmdocSpedizione, "", {"oratrasporto", Ingresso::Clic, "0930\t"},
     {"oratrasporto", Ingresso::Clic, "1015"}, "oratrasporto", "10.15", 0},
    {"TimeRefusesALetter", Finestra::EmdocSpedizione, "", {"oratrasporto", Ingresso::Clic, "1x030"}, NESSUNO,
     "oratrasporto", "10.30", 1},
};

INSTANTIATE_TEST_SUITE_P(Campi, Digitazione, ::testing::ValuesIn(CASI),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// A document of more than 15 rows typed with Tab: from the last field of
// grid row 15 (its third discount, or the amount the window sent the focus
// to) the keys go on to rows 16 and 17, the grid scrolling by one row each
// time; row 1 keeps what was entered and "Sc. cassa" is untouched.
TEST_F(Digitazione, TabPastTheLastGridRowFillsTheNextRows) {
  for (const bool importo : {false, true}) {
    SCOPED_TRACE(importo ? "row 15 by its amount" : "row 15 by its discounts");
    apri(Finestra::EmdocGriglia);
    if (HasFatalFailure()) return;
    diciassette_righe(importo);
    if (HasFatalFailure()) return;
    const documenti::ModelloDocumento& m = static_cast<EMDOC*>(w.get())->modello();
    EXPECT_EQ(m.riga_codice[1], "A1");
    EXPECT_DOUBLE_EQ(m.riga_quantita[1], 2);
    EXPECT_DOUBLE_EQ(m.riga_prezzo[1], 1.5);
    if (importo) {
      EXPECT_DOUBLE_EQ(m.riga_quantita[15], 0);
      EXPECT_DOUBLE_EQ(m.riga_importo[15], 8);
    }
    for (int r = importo ? 16 : 15; r <= 17; ++r) {
      EXPECT_EQ(m.riga_codice[r], "A1") << r;
      EXPECT_DOUBLE_EQ(m.riga_quantita[r], r) << r;
      EXPECT_DOUBLE_EQ(m.riga_prezzo[r], 1.5) << r;
    }
    EXPECT_TRUE(m.riga_codice[18].isEmpty());
    // Row 18's code, on the last grid row, waits for the next keys.
    EXPECT_EQ(QApplication::focusWidget(), campo("codice(15)"));
    EXPECT_EQ(campo("codice(14)")->text(), "A1");
    EXPECT_EQ(campo("quantita(14)")->text(), "17,00");
    EXPECT_EQ(w->findChild<QComboBox*>("Combo1")->currentIndex(), 0);
    for (const auto& k : msg.mostrati) ADD_FAILURE() << k.testo.toStdString();
    w.reset();
    QApplication::processEvents();
  }
}

// A Space in a row's quantity, a page tab clicked before it: a beep, and
// the document is registered with the quantity the row showed.
TEST_F(Digitazione, ASpaceInARowsQuantityLeavesTheQuantityRegistered) {
  apri(Finestra::EmdocSpedizione);  // row 1: 2 at 1,50
  if (HasFatalFailure()) return;
  esegui({"Articoli", Ingresso::Pagina, ""});
  const int beep_prima = msg.beeps;
  esegui({"quantita(1)", Ingresso::Clic, " \t"});
  EXPECT_EQ(msg.beeps - beep_prima, 1);
  EXPECT_EQ(campo("quantita(1)")->text(), "2,00");
  esegui({"Dati spedizione", Ingresso::Pagina, ""});
  esegui({"Riganote", Ingresso::Clic, "\t "});
  const auto documenti = tutti<RecDocumento>(12);
  ASSERT_EQ(documenti.size(), 1u);
  EXPECT_DOUBLE_EQ(documenti[0].quantita_riga[1], 2);
  EXPECT_DOUBLE_EQ(documenti[0].totale_merce, 3);
}

// How the user scrolls the document grid: a click on an arrow of its bar,
// one notch of the wheel over the bar, a page key where the focus is.
// Altrove: another window made the active one (the wheel still scrolls the
// grid under the pointer); Ritorno: the document window active again.
enum class Scorri { FrecciaSu, FrecciaGiu, RotellaSu, RotellaGiu, PaginaGiu, Altrove, Ritorno };

struct CasoScorrimento {
  const char* nome;
  int riga;  // the document row clicked (the grid shows rows 4 to 18, 18 empty)
  std::vector<Scorri> passi;
  const char* fuoco;  // where the focus stands after the scrolling
  int con_nove;       // the document row that "9" and Tab give the quantity 9; 0: none
  const char* prima = "";  // typed into the field clicked before the scrolling
  const char* colonna = "quantita";  // the field of the row clicked
};

void PrintTo(const CasoScorrimento& k, std::ostream* os) { *os << k.nome; }

class ScorrimentoGriglia : public FinestraDigitata, public ::testing::WithParamInterface<CasoScorrimento> {
 protected:
  QScrollBar* barra() const { return w->findChild<QScrollBar*>("Scroll1"); }

  void scorri(Scorri s) {
    QScrollBar* b = barra();
    switch (s) {
      case Scorri::FrecciaSu:
      case Scorri::FrecciaGiu: {
        QStyleOptionSlider o;
        o.initFrom(b);
        o.orientation = b->orientation();
        o.minimum = b->minimum();
        o.maximum = b->maximum();
        o.sliderPosition = b->sliderPosition();
        o.sliderValue = b->value();
        o.singleStep = b->singleStep();
        o.pageStep = b->pageStep();
        o.subControls = QStyle::SC_All;
        const QRect freccia = b->style()->subControlRect(
            QStyle::CC_ScrollBar, &o, s == Scorri::FrecciaSu ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine,
            b);
        ASSERT_TRUE(freccia.isValid());
        clic(b, freccia.center(), false);
        break;
      }
      case Scorri::RotellaSu:
      case Scorri::RotellaGiu: {
        const QPointF centro = QRectF(b->rect()).center();
        QWheelEvent e(centro, b->mapToGlobal(centro), QPoint(), QPoint(0, s == Scorri::RotellaSu ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(b, &e);
        break;
      }
      case Scorri::PaginaGiu: premi(QApplication::focusWidget(), Qt::Key_PageDown); break;
      case Scorri::Altrove:
        altrove_ = std::make_unique<QWidget>();
        altrove_->show();
        altrove_->activateWindow();
        QApplication::processEvents();
        ASSERT_FALSE(w->isActiveWindow());
        break;
      case Scorri::Ritorno:
        w->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(w->isActiveWindow());
        break;
    }
    QApplication::processEvents();
  }

  std::unique_ptr<QWidget> altrove_;
};

// A document longer than the grid, a click into a row's quantity, the grid
// scrolled, then "9" and Tab: the focus followed the row the user was in
// (into its new place while it shows, to the bar while it is out of view,
// back to it when the scrolling shows it again), so the 9 goes to that row
// or to none, never to the row that took its place on the grid.
TEST_P(ScorrimentoGriglia, AKeyAfterTheGridScrolledGoesToTheRowTheUserWasIn) {
  const CasoScorrimento& k = GetParam();
  apri(Finestra::EmdocGriglia);
  if (HasFatalFailure()) return;
  diciassette_righe();
  if (HasFatalFailure()) return;
  const documenti::ModelloDocumento& m = static_cast<EMDOC*>(w.get())->modello();
  ASSERT_EQ(barra()->value(), 4);
  esegui({qPrintable(QStringLiteral("%1(%2)").arg(QLatin1String(k.colonna)).arg(k.riga - 3)), Ingresso::Clic,
          k.prima});
  if (HasFatalFailure()) return;
  const bool in_quantita = k.colonna == std::string("quantita");
  const int ultima = k.riga == 18 ? 18 : 17;  // the last row with an article
  // Each row's quantity as it should be at the end.
  auto quantita = [&k, in_quantita](int r) {
    if (r == k.con_nove) return 9;
    if (r == k.riga && *k.prima && in_quantita) return std::atoi(k.prima);
    return r == 1 ? 2 : r;
  };
  for (const Scorri s : k.passi) {
    scorri(s);
    if (HasFatalFailure()) return;
  }
  QWidget* fuoco = QApplication::focusWidget();
  EXPECT_EQ(fuoco ? fuoco->objectName().toStdString() : std::string("nothing"), k.fuoco);
  const int beep_prima = msg.beeps;
  digita_nel_fuoco("9\t");
  // A 9 with no row to go to beeps.
  EXPECT_EQ(msg.beeps - beep_prima, k.con_nove == 0 ? 1 : 0);
  for (int r = 1; r <= ultima; ++r) {
    EXPECT_EQ(m.riga_codice[r], "A1") << r;
    EXPECT_DOUBLE_EQ(m.riga_quantita[r], quantita(r)) << r;
    if (r <= 17) {
      EXPECT_DOUBLE_EQ(m.riga_prezzo[r], 1.5) << r;
    }
  }
  EXPECT_TRUE(m.riga_codice[ultima + 1].isEmpty());
  // The grid shows each row's own quantity.
  const int primo = barra()->value();
  for (int i = 1; i <= 15; ++i) {
    const int r = primo + i - 1;
    EXPECT_EQ(campo(qPrintable(QStringLiteral("quantita(%1)").arg(i)))->text().toStdString(),
              r > ultima ? std::string() : std::to_string(quantita(r)) + ",00")
        << i;
  }
  for (const auto& x : msg.mostrati) ADD_FAILURE() << x.testo.toStdString();
}

const CasoScorrimento CASI_SCORRIMENTO[] = {
    // Row 17 clicked, two clicks on the up arrow: the grid shows rows 2 to
    // 16, the 9 goes nowhere.
    {"TwoUpArrowsTakeTheRowOutOfView", 17, {Scorri::FrecciaSu, Scorri::FrecciaSu}, "Scroll1", 0},
    {"TheDownArrowBringsItBack", 17, {Scorri::FrecciaSu, Scorri::FrecciaSu, Scorri::FrecciaGiu}, "quantita(15)", 17},
    {"AnUpArrowMovesTheFocusWithTheRow", 10, {Scorri::FrecciaSu}, "quantita(8)", 10},
    {"TheWheelDownMovesTheFocusWithTheRow", 17, {Scorri::RotellaGiu}, "quantita(11)", 17},
    {"TheWheelUpTakesTheRowOutOfView", 17, {Scorri::RotellaSu}, "Scroll1", 0},
    // Out of view, the bar holds the focus: a page key scrolls on and the
    // focus comes back with the row.
    {"APageKeyBringsItBack", 17, {Scorri::RotellaSu, Scorri::PaginaGiu}, "quantita(2)", 17},
    // What was typed before the scrolling goes into the row it was typed in.
    {"WhatWasTypedStaysWithItsRow", 17, {Scorri::FrecciaSu, Scorri::FrecciaSu}, "Scroll1", 0, "5"},
    // A code typed on the last grid row, then the down arrow: the code is
    // looked up as the field is left, and the quantity its row goes on to
    // is that row's in its new place.
    {"ACodeLeftByTheScrollGoesOnInItsOwnRow", 18, {Scorri::FrecciaGiu}, "quantita(14)", 18, "A1", "codice"},
    // The wheel over the grid of a window that is not the active one: back
    // in it, the focus is where the row it was in went.
    {"AnInactiveWindowScrolledGivesTheFocusBackToTheRow", 17,
     {Scorri::Altrove, Scorri::RotellaGiu, Scorri::Ritorno}, "quantita(11)", 17},
    {"AnInactiveWindowScrolledPastTheRowGivesNoField", 17, {Scorri::Altrove, Scorri::RotellaSu, Scorri::Ritorno},
     "Scroll1", 0},
};

INSTANTIATE_TEST_SUITE_P(Griglia, ScorrimentoGriglia, ::testing::ValuesIn(CASI_SCORRIMENTO),
                         [](const ::testing::TestParamInfo<CasoScorrimento>& i) { return std::string(i.param.nome); });

// Left by the keys, the note line hands the focus to "&Registra".
TEST_F(Digitazione, NoteLineLeftByTheKeysGoesToRegister) {
  for (const char* uscita : {"\t", "\r"}) {
    SCOPED_TRACE(uscita == std::string("\t") ? "Tab" : "Enter");
    apri(Finestra::EmdocSpedizione);
    if (HasFatalFailure()) return;
    esegui({"Riganote", Ingresso::Clic, "fragile"});
    digita_nel_fuoco(QString::fromLatin1(uscita));
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>("Command1"));
    EXPECT_TRUE(tutti<RecDocumento>(12).empty());
  }
}

// A number refused as it is left keeps its page in front: number 2 is taken
// and typed over the number proposed, the user clicks "Cliente" (a beep, "Numero:" empties and keeps the
// focus), then the tab of "Dati spedizione": a beep, and the document page
// comes back with the focus in "Numero:". The click where "N.colli" stands
// on the transport page reaches what the screen shows there, the number
// itself; the "3" typed goes into that field, in sight, and "N.colli" on the
// page not shown keeps 0. A key never changes a field of a page not shown.
TEST_F(Digitazione, ARefusedNumberKeepsItsPageInFront) {
  imposta_contatore(QStringLiteral("fv1"), 1);
  documento(QStringLiteral("00000001"), documenti::TIPO_FATTURA, 2);
  apri(Finestra::Emdoc);
  if (HasFatalFailure()) return;
  auto* pagine = w->findChild<QTabWidget*>("TabPro1");
  QLineEdit* numero = campo("text1");
  QLineEdit* colli = campo("colli");
  auto clic_su = [this](const char* nome) {
    QLineEdit* c = campo(nome);
    clic_sullo_schermo(w.get(), c->mapTo(w.get(), c->rect().center()));
    QApplication::processEvents();
  };
  auto fuoco_in_vista = [] { return QApplication::focusWidget() && QApplication::focusWidget()->isVisible(); };
  esegui({"text1", Ingresso::Clic, "2"});  // over 3, the first free one
  EXPECT_EQ(numero->text(), "2");
  const int beep_prima = msg.beeps;
  clic_su("text7");
  EXPECT_EQ(msg.beeps - beep_prima, 1);
  EXPECT_EQ(QApplication::focusWidget(), numero);
  EXPECT_EQ(numero->text(), "");
  clic_pagina("Dati spedizione");
  EXPECT_EQ(msg.beeps - beep_prima, 2);
  EXPECT_EQ(pagine->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), numero);
  EXPECT_TRUE(fuoco_in_vista());
  clic_su("colli");
  EXPECT_EQ(pagine->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), numero);
  ASSERT_TRUE(fuoco_in_vista());
  digita_nel_fuoco("3");
  clic_su("pesonetto");
  EXPECT_TRUE(fuoco_in_vista());
  EXPECT_EQ(colli->text(), "0");
  EXPECT_EQ(numero->text(), "3");
  EXPECT_EQ(static_cast<EMDOC*>(w.get())->modello().testata.numero, 3);
  EXPECT_EQ(msg.beeps - beep_prima, 2);
  for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
}

// What a user does to store the document, or to leave a field for another
// page: a click on a page tab, a click on "&Registra", its mnemonic Alt+R.
enum class Uscita { PaginaDocumento, ClicRegistra, AltR };

struct CasoRegistra {
  const char* nome;
  bool revisione;
  const char* campo;      // the field given the wrong value, by a click and the keys
  const char* sbagliato;  // typed over its text ("$" the working year)
  const char* giusto;     // typed at the end to correct it
  const char* messaggio;  // the refusal's message; nullptr: a beep only
  int pagina;             // the page the field stands on
  std::vector<Uscita> uscite;
};

void PrintTo(const CasoRegistra& k, std::ostream* os) { *os << k.nome; }

class FinestraRegistra : public FinestraDigitata {
 protected:
  // The revision of DDT 12 (row 1: A1, 2 at 100), transport date 20/03.
  void apri_revisione() {
    documenti::ModelloDocumento m = modello(documenti::TIPO_DDT, 12);
    riga(m, QStringLiteral("A1"), 2, 100);
    m.testata.data_trasporto = QStringLiteral("20/03/2012");
    ASSERT_TRUE(documenti::registra_documento(m).registrato);
    auto* e = new EMDOC(descrittore_revisione());
    w.reset(e);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    w->findChild<QRadioButton*>("Option1(4)")->click();
    e->entra_numero();
    campo("text1")->setText(QStringLiteral("12"));
    e->lascia_numero();
    ASSERT_EQ(e->numero_rifiutato(), 0);
  }

  // The mnemonic as the keyboard gives it: the button pressed at once and
  // released a moment later, the focus left where it was.
  void alt_r() {
    QWidget* fuoco = QApplication::focusWidget();
    ASSERT_NE(fuoco, nullptr);
    QTest::keyClick(fuoco, Qt::Key_R, Qt::AltModifier);
    QTest::qWait(250);
  }

  void esci(Uscita u) {
    {
      MessaggioInFinestra messaggi(msg);
      switch (u) {
        case Uscita::PaginaDocumento: clic_pagina("Documento"); break;
        case Uscita::ClicRegistra: {
          auto* b = w->findChild<QPushButton*>("Command1");
          b->setFocus(Qt::MouseFocusReason);
          clic(b, b->rect().center(), false);
          break;
        }
        case Uscita::AltR: alt_r(); break;
      }
    }
    riattiva();
  }

};

class RegistraCampi : public FinestraRegistra, public ::testing::WithParamInterface<CasoRegistra> {
 protected:
  // The field clicked, its text replaced by the keys.
  void digita_nel_campo(const char* nome, const char* tasti) {
    const char* pagina = GetParam().pagina == 2 ? "Dati spedizione" : "Documento";
    clic_pagina(pagina);
    esegui({nome, Ingresso::Clic, ""});
    if (HasFatalFailure()) return;
    if (!campo(nome)->inputMask().isEmpty())
      campo(nome)->setCursorPosition(0);
    else
      campo(nome)->selectAll();
    digita_nel_fuoco(QString::fromUtf8(tasti).replace(QLatin1Char('$'), anno_lavoro));
  }
};

// A value a field refuses as it is left, then ways past it: the refusal told
// once, at the first try (a later try with the same text brings the field
// back without telling it again), nothing stored, the field in sight with the
// focus; once corrected, Alt+R stores what the screen shows.
TEST_P(RegistraCampi, ARefusedValueIsNeverStored) {
  const CasoRegistra& k = GetParam();
  imposta_contatore(QStringLiteral("fv1"), 2);
  if (k.revisione)
    apri_revisione();
  else
    apri(Finestra::EmdocSpedizione);
  if (HasFatalFailure()) return;
  const auto prima = istantanea();
  digita_nel_campo(k.campo, k.sbagliato);
  if (HasFatalFailure()) return;
  auto* pagine = w->findChild<QTabWidget*>("TabPro1");
  bool primo = true;
  for (const Uscita u : k.uscite) {
    SCOPED_TRACE(static_cast<int>(u));
    const size_t messaggi_prima = msg.mostrati.size();
    const int beep_prima = msg.beeps;
    esci(u);
    if (!primo) {
      EXPECT_EQ(msg.mostrati.size(), messaggi_prima);
      EXPECT_EQ(msg.beeps, beep_prima);
    } else if (k.messaggio) {
      ASSERT_EQ(msg.mostrati.size(), messaggi_prima + 1);
      EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(k.messaggio));
    } else {
      EXPECT_EQ(msg.mostrati.size(), messaggi_prima);
      EXPECT_EQ(msg.beeps - beep_prima, 1);
    }
    primo = false;
    EXPECT_EQ(pagine->currentIndex(), k.pagina);
    EXPECT_EQ(QApplication::focusWidget(), campo(k.campo));
    EXPECT_TRUE(campo(k.campo)->isVisible());
    EXPECT_TRUE(istantanea() == prima);  // nothing stored
  }
  for (const auto& m : msg.mostrati) {
    if (!k.messaggio || m.testo != QString::fromUtf8(k.messaggio)) ADD_FAILURE() << m.testo.toStdString();
  }

  // Corrected, the document is stored as the screen shows it.
  msg.mostrati.clear();
  digita_nel_campo(k.campo, k.giusto);
  alt_r();
  for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
  const auto documenti = tutti<RecDocumento>(12);
  ASSERT_EQ(documenti.size(), 1u);
  const RecDocumento& d = documenti[0];
  if (QLatin1String(k.campo) == QLatin1String("datatrasporto")) {
    EXPECT_EQ(d.data_trasporto, anno_lavoro + QStringLiteral("0215"));
  }
  EXPECT_DOUBLE_EQ(d.quantita_riga[1], 2);
}

const CasoRegistra CASI_REGISTRA[] = {
    {"TransportDateThenTheDocumentTabThenRegister", false, "datatrasporto", "3102$", "1502$",
     "La data inserita non è valida", 2, {Uscita::PaginaDocumento, Uscita::ClicRegistra}},
    {"TransportDateThenAltR", false, "datatrasporto", "3102$", "1502$", "La data inserita non è valida", 2,
     {Uscita::AltR, Uscita::AltR}},
    {"TransportDateThenRegisterClicked", false, "datatrasporto", "3102$", "1502$", "La data inserita non è valida", 2,
     {Uscita::ClicRegistra, Uscita::PaginaDocumento, Uscita::AltR}},
    {"RevisionTransportDateThenTheDocumentTabThenRegister", true, "datatrasporto", "3002$", "1502$",
     "La data inserita non è valida", 2, {Uscita::PaginaDocumento, Uscita::ClicRegistra, Uscita::AltR}},
    // A supplier named on an invoice: a beep, as the field left says.
    {"SupplierOnAnInvoiceThenRegister", false, "text7", "FORNITORE SPA", "CLIENTE SRL", nullptr, 0,
     {Uscita::ClicRegistra, Uscita::AltR}},
};

INSTANTIATE_TEST_SUITE_P(Campi, RegistraCampi, ::testing::ValuesIn(CASI_REGISTRA),
                         [](const ::testing::TestParamInfo<CasoRegistra>& i) { return std::string(i.param.nome); });

struct CasoGriglia {
  const char* nome;
  const char* riga2;    // typed from row 2's code on
  const char* in_mano;  // then clicked and typed into, not left; nullptr: none
  const char* tasti;
  Uscita uscita;
  const char* rifiuto = nullptr;  // the row refuses what is in hand: its message, nothing stored
};

void PrintTo(const CasoGriglia& k, std::ostream* os) { *os << k.nome; }

class RegistraGriglia : public FinestraRegistra, public ::testing::WithParamInterface<CasoGriglia> {};

// A row's value typed and not left, then "&Registra": the document stored
// holds what the grid shows, its amounts worked out from it.
TEST_P(RegistraGriglia, TheValueInHandIsStored) {
  const CasoGriglia& k = GetParam();
  imposta_contatore(QStringLiteral("fv1"), 2);
  apri(Finestra::EmdocGriglia);
  if (HasFatalFailure()) return;
  digita_nel_fuoco("2\t1,5\t\t\t\t");  // row 1: 2 at 1,50
  ASSERT_EQ(QApplication::focusWidget(), campo("codice(2)"));
  digita_nel_fuoco(QString::fromUtf8(k.riga2));
  if (k.in_mano) {
    esegui({k.in_mano, Ingresso::Clic, k.tasti});
    if (HasFatalFailure()) return;
  }
  esci(k.uscita);
  if (k.rifiuto) {
    // Told once as the field is left; the focus back in it, nothing stored.
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(k.rifiuto));
    EXPECT_EQ(QApplication::focusWidget(), campo(k.in_mano));
    EXPECT_TRUE(tutti<RecDocumento>(12).empty());
    return;
  }
  for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
  const auto documenti = tutti<RecDocumento>(12);
  ASSERT_EQ(documenti.size(), 1u);
  const RecDocumento& d = documenti[0];
  EXPECT_DOUBLE_EQ(d.quantita_riga[2], 2);
  EXPECT_DOUBLE_EQ(d.prezzo_riga[2], 1.5);
  EXPECT_DOUBLE_EQ(d.totale_merce, 6);
}

const CasoGriglia CASI_GRIGLIA[] = {
    // The price typed first, then the quantity: the check of the rows saw
    // no quantity while the screen showed 2.
    {"QuantityInHandThenAltR", "A1\t\t1,5\t", "quantita(2)", "2", Uscita::AltR},
    {"QuantityInHandThenRegisterClicked", "A1\t\t1,5\t", "quantita(2)", "2", Uscita::ClicRegistra},
    {"PriceInHandThenAltR", "A1\t2\t1,5", nullptr, "", Uscita::AltR},
    {"PriceInHandThenRegisterClicked", "A1\t2\t1,5", nullptr, "", Uscita::ClicRegistra},
    // A price whose amount passes the row's limit: the row refuses it.
    {"PriceOutOfRangeThenAltR", "A1\t999999\t", "prezzo(2)", "999999999", Uscita::AltR,
     "Importo della riga fuori dai limiti consentiti"},
    {"PriceOutOfRangeThenRegisterClicked", "A1\t999999\t", "prezzo(2)", "999999999", Uscita::ClicRegistra,
     "Importo della riga fuori dai limiti consentiti"},
};

INSTANTIATE_TEST_SUITE_P(Righe, RegistraGriglia, ::testing::ValuesIn(CASI_GRIGLIA),
                         [](const ::testing::TestParamInfo<CasoGriglia>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
