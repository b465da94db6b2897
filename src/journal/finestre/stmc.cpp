/*
 * Two windows collect the user's choices and hand them, together with the print surface, to the
 * journal's print functions. STMC turns a checked period, one of nine kinds and the preview box
 * into an OpzioniPrimaNota; STMC1 passes on a typed line number and its preview box. In both, "OK"
 * runs command1_click, and the boolean the print returns goes straight to concludi_report_letto.
 * Both windows delete themselves when closed.
 */
#include "journal/finestre/stmc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "journal/stampa_giornale.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {
namespace {

// The kinds of STMC's options: caption and the code of the registrations
// printed ("tt" every kind).
struct TipoStampa {
  const char* didascalia;
  const char* codice;
};
// The position in this table ties caption, button and code together: crea_campi gives TIPI[i] to
// Option[i], and command1_click reads the code back with the same i. Entry 4, "Nota cred.
// cliente", becomes "Option5" at grid row 2 + 4/3 = 3, column 4%3 = 1. A tenth kind would also
// need a larger Option array and both loops extended.
constexpr TipoStampa TIPI[9] = {
    {"Tutti", "tt"},          {"Fattura vendita", "fv"},    {"Fattura acquisto", "fa"},
    {"Nota credito forn.", "ca"}, {"Nota cred. cliente", "cv"}, {"Incasso fattura", "if"},
    {"Pagamento fattura", "pf"}, {"Corrispettivo", "co"},    {"Mov. generico", "mg"},
};

}  // namespace

// The vertical layout must exist before crea_campi and crea_comandi run, since both fetch it
// through layout() and cast it without a check. Centring comes last, when the size has been
// settled.
STMC::STMC(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("STMC");
  setWindowTitle(QStringLiteral("Stampa Prima Nota"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_campi();
  crea_comandi();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void STMC::crea_campi() {
  auto* griglia = new QGridLayout;
  const CampiPeriodo p = campi_periodo(this, griglia, 0, QStringLiteral("Dalla data:"), QStringLiteral("text1"),
                                       QStringLiteral("Alla data:"), QStringLiteral("Text2"));
  text1 = p.dal;
  Text2 = p.al;
  auto* gruppo = new QButtonGroup(this);
  for (int i = 0; i < 9; ++i) {
    Option[i] = new QRadioButton(QString::fromUtf8(TIPI[i].didascalia), this);
    Option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    gruppo->addButton(Option[i]);
    griglia->addWidget(Option[i], 2 + i / 3, i % 3);
  }
  // One option is checked from the start and the exclusive group never lets the user uncheck it
  // without choosing another, so command1_click always finds a kind.
  Option[0]->setChecked(true);
  Check2 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check2->setObjectName("Check2");
  griglia->addWidget(Check2, 5, 0, 1, 3);
  static_cast<QVBoxLayout*>(layout())->addLayout(griglia);

  regole_periodo_giornale(this, p);
}

void STMC::crea_comandi() {
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
}

void STMC::command1_click() {
  OpzioniPrimaNota o;
  // The check also fills o.dal and o.al; when it refuses the period nothing is printed and the
  // window stays as it is.
  if (!periodo_valido({text1, Text2}, o.dal, o.al)) return;
  for (int i = 0; i < 9; ++i)
    if (Option[i]->isChecked()) o.tipo = QString::fromLatin1(TIPI[i].codice);
  o.anteprima = Check2->isChecked();
  const bool intera = stampa_prima_nota(o, stampa::superficie_stampa());
  (void)concludi_report_letto(intera);  // stores nothing: a failure is told there
}

STMC1::STMC1(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("STMC1");
  setWindowTitle(QStringLiteral("Stampa controllo Prima Nota"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* principale = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  auto* l1 = new QLabel(QStringLiteral("Dal numero:"), this);
  l1->setObjectName("Label1");
  Text1 = campo_numerico(this, {.intere = 6});
  Text1->setObjectName("Text1");
  // The window sees the field's events before the field does, which is what lets eventFilter drop
  // a key.
  Text1->installEventFilter(this);
  riga->addWidget(l1);
  riga->addWidget(Text1);
  principale->addLayout(riga);
  Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check1->setObjectName("Check1");
  principale->addWidget(Check1);
  principale->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

// Only digits and Backspace reach the line number; anything else typed is
// dropped with a beep (keys that type nothing pass).
bool STMC1::eventFilter(QObject* o, QEvent* e) {
  if (o == Text1 && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Keys without text (arrows) and control characters (Enter, Tab) are not printable and pass. A
    // typed "7" passes too, while "a" or "," is stopped. The range test takes just the ASCII
    // digits, where QChar::isDigit would also accept those of other scripts.
    if (k->key() != Qt::Key_Backspace && !t.isEmpty() && t.at(0).isPrint() &&
        !(t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))) {
      messaggi().beep();
      // Returning true ends the event here, so the character never reaches the field.
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

void STMC1::command1_click() {
  const bool intera = stampa_controllo_prima_nota(Text1->text(), Check1->isChecked(), stampa::superficie_stampa());
  (void)concludi_report_letto(intera);  // stores nothing: a failure is told there
}

}  // namespace tarvo
