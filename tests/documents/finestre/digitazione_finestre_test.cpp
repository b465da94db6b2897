// What a user's keys become in the number, masked and note fields: the
// focus brought in by a click, by Tab or by the window, then the keys,
// each sent to the field that holds the focus at that moment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/finestre/docdoc.h"
#include "documents/finestre/emdoc.h"
#include "shell/apertura_finestre.h"
#include "support/tastiera.h"
#include "warehouse/finestre/listini.h"
#include "warehouse/finestre/regmovm.h"

namespace tarvo::test {
namespace {

enum class Finestra { Emdoc, EmdocGriglia, EmdocSpedizione, Docdoc, Regmovm, Agglist };

// How the focus reaches the field: the Tab key, the window's setFocus, or a
// click of the left button in the middle of the field.
enum class Ingresso { Tab, Finestra, Clic };

struct Passo {
  const char* campo;
  Ingresso ingresso;
  const char* tasti;  // "\t" is the Tab key, "\r" Enter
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
};

void PrintTo(const Caso& k, std::ostream* os) { *os << k.nome; }

class Digitazione : public ArchiviDocumenti, public ::testing::WithParamInterface<Caso> {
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
      case Finestra::EmdocSpedizione: w = std::make_unique<EMDOC>(); break;
      case Finestra::Docdoc: w = std::make_unique<DOCDOC>(); break;
      case Finestra::Regmovm: w = std::make_unique<REGMOVM>(); break;
      case Finestra::Agglist: w = std::make_unique<AGGLIST>(); break;
    }
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(w->isActiveWindow());
    if (f != Finestra::EmdocGriglia && f != Finestra::EmdocSpedizione) return;
    // A customer's invoice with its number and party, as the fields'
    // handlers take them.
    auto* e = static_cast<EMDOC*>(w.get());
    e->entra_numero();
    e->lascia_numero();
    ASSERT_EQ(e->numero_rifiutato(), 0);
    campo("text7")->setText("CLIENTE SRL");
    e->lascia_parte();
    auto* pagine = w->findChild<QTabWidget*>("TabPro1");
    pagine->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), campo("codice(1)"));
    digita_nel_fuoco("A1\t");
    ASSERT_EQ(QApplication::focusWidget(), campo("quantita(1)"));
    if (f == Finestra::EmdocSpedizione) pagine->setCurrentIndex(2);
    QApplication::processEvents();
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

  void esegui(const Passo& p) {
    QLineEdit* c = campo(p.campo);
    ASSERT_NE(c, nullptr);
    porta_fuoco(c, p.ingresso);
    digita_nel_fuoco(QString::fromUtf8(p.tasti));
  }

  std::unique_ptr<QWidget> w;
};

TEST_P(Digitazione, TheKeysBecomeWhatWasTyped) {
  const Caso& k = GetParam();
  imposta_contatore(QStringLiteral("fv1"), 2);
  apri(k.finestra);
  if (HasFatalFailure()) return;
  if (*k.testo_iniziale) campo(k.primo.campo)->setText(QString::fromUtf8(k.testo_iniziale));
  const int beep_prima = msg.beeps;
  esegui(k.primo);
  if (HasFatalFailure()) return;
  if (k.secondo.campo) esegui(k.secondo);
  if (HasFatalFailure()) return;
  EXPECT_EQ(campo(k.letto)->text(), QString::fromUtf8(k.atteso));
  EXPECT_EQ(msg.beeps - beep_prima, k.beep);
  EXPECT_TRUE(tutti<RecDocumento>(12).empty());  // nothing was registered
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
    {"MovementQuantityClicked", Finestra::Regmovm, "", {"text5", Ingresso::Clic, "3\t"}, NESSUNO, "text5", "3,00",
     0},
    {"MovementPriceByTheWindow", Finestra::Regmovm, "", {"text6", Ingresso::Finestra, "2,5\t"}, NESSUNO, "text6",
     "2,50", 0},
    // The number the document window proposes as the focus comes in.
    {"ProposedNumberClicked", Finestra::Emdoc, "", {"text1", Ingresso::Clic, "1"}, NESSUNO, "text1", "1", 0},
    {"ProposedNumberByTheWindow", Finestra::Emdoc, "", {"text1", Ingresso::Finestra, "1"}, NESSUNO, "text1", "1", 0},
    // The note line left by a click: the clicked field keeps the focus and
    // takes the carrier; the space presses no button.
    {"NoteLineLeftByAClick", Finestra::EmdocSpedizione, "", {"Riganote", Ingresso::Clic, "fragile"},
     {"Vettorenome", Ingresso::Clic, "Autotrasporti Neri Srl"}, "Vettorenome", "Autotrasporti Neri Srl", 0},
    // The percentages of a price-list update: a comma ends the number.
    {"PercentageEndsAtTheComma", Finestra::Agglist, "", {"sconto1", Ingresso::Clic, "-5,5"}, NESSUNO, "sconto1", "-5",
     2},
    {"PercentageTakesDigitsAgainAfterABackspace", Finestra::Agglist, "", {"sconto2", Ingresso::Tab, "1.\b2"},
     NESSUNO, "sconto2", "2", 1},
    {"PercentageRefusesALetter", Finestra::Agglist, "", {"sconto3", Ingresso::Clic, "a7"}, NESSUNO, "sconto3", "7",
     1},
    // The transport time clicked in its middle is typed over from its start.
    {"TimeClickedInItsMiddle", Finestra::EmdocSpedizione, "", {"oratrasporto", Ingresso::Clic, "0930\t"},
     {"oratrasporto", Ingresso::Clic, "1015"}, "oratrasporto", "10.15", 0},
    {"TimeRefusesALetter", Finestra::EmdocSpedizione, "", {"oratrasporto", Ingresso::Clic, "1x030"}, NESSUNO,
     "oratrasporto", "10.30", 1},
};

INSTANTIATE_TEST_SUITE_P(Campi, Digitazione, ::testing::ValuesIn(CASI),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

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

}  // namespace
}  // namespace tarvo::test
