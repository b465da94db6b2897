#include "journal/finestre/stmc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "journal/stampa_giornale.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "shell/centratura.h"

namespace tarvo {
namespace {

// The kinds of STMC's options: caption and the code of the registrations
// printed ("tt" every kind).
struct TipoStampa {
  const char* didascalia;
  const char* codice;
};
constexpr TipoStampa TIPI[9] = {
    {"Tutti", "tt"},          {"Fattura vendita", "fv"},    {"Fattura acquisto", "fa"},
    {"Nota credito forn.", "ca"}, {"Nota cred. cliente", "cv"}, {"Incasso fattura", "if"},
    {"Pagamento fattura", "pf"}, {"Corrispettivo", "co"},    {"Mov. generico", "mg"},
};

bool maschera_vuota(const QString& testo) {
  return testo == maschera_data || testo == QLatin1String("__/__/____");
}

QHBoxLayout* comandi(QWidget* w, QVBoxLayout* principale) {
  auto* riga = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"), w);
  ok->setObjectName("command1");
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), w);
  annulla->setObjectName("Command2");
  riga->addWidget(ok);
  riga->addWidget(annulla);
  principale->addLayout(riga);
  QObject::connect(annulla, &QPushButton::clicked, w, &QWidget::close);
  return riga;
}

}  // namespace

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
  auto* l1 = new QLabel(QStringLiteral("Dalla data:"), this);
  l1->setObjectName("Label1");
  text1 = new CampoData(this);
  text1->setObjectName("text1");
  auto* l2 = new QLabel(QStringLiteral("Alla data:"), this);
  l2->setObjectName("Label2");
  Text2 = new CampoData(this);
  Text2->setObjectName("Text2");
  griglia->addWidget(l1, 0, 0);
  griglia->addWidget(text1, 0, 1);
  griglia->addWidget(l2, 1, 0);
  griglia->addWidget(Text2, 1, 1);
  auto* gruppo = new QButtonGroup(this);
  for (int i = 0; i < 9; ++i) {
    Option[i] = new QRadioButton(QString::fromUtf8(TIPI[i].didascalia), this);
    Option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    gruppo->addButton(Option[i]);
    griglia->addWidget(Option[i], 2 + i / 3, i % 3);
  }
  Option[0]->setChecked(true);
  Check2 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check2->setObjectName("Check2");
  griglia->addWidget(Check2, 5, 0, 1, 3);
  static_cast<QVBoxLayout*>(layout())->addLayout(griglia);

  // Esc in the start date closes the window.
  new QShortcut(QKeySequence(Qt::Key_Escape), text1, [this] { close(); }, Qt::WidgetShortcut);
  connect(text1, &CampoData::lasciato, this, [this] {
    if (maschera_vuota(text1->testo())) text1->imposta(data_oggi);
    QString testo = text1->testo();
    if (isVisible() && controlla_data_esercizio(testo) != DATA_VALIDA) text1->riprendi_fuoco();
  });
  connect(Text2, &CampoData::lasciato, this, [this] {
    if (maschera_vuota(Text2->testo())) Text2->imposta(text1->testo());
  });
}

void STMC::crea_comandi() {
  comandi(this, static_cast<QVBoxLayout*>(layout()));
  connect(findChild<QPushButton*>("command1"), &QPushButton::clicked, this, &STMC::command1_click);
}

void STMC::command1_click() {
  QString fine = Text2->testo();
  if (controlla_data(fine) != DATA_VALIDA) {
    Text2->setFocus();
    return;
  }
  OpzioniPrimaNota o;
  o.dal = data_a_chiave(text1->testo());
  o.al = data_a_chiave(Text2->testo());
  if (o.al < o.dal) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La data finale è minore della data iniziale"), 48, QStringLiteral("Errore"));
    Text2->setFocus();
    return;
  }
  for (int i = 0; i < 9; ++i)
    if (Option[i]->isChecked()) o.tipo = QString::fromLatin1(TIPI[i].codice);
  o.anteprima = Check2->isChecked();
  stampa_prima_nota(o, stampa::superficie_stampa());
  concludi_report();
}

STMC1::STMC1(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("STMC1");
  setWindowTitle(QStringLiteral("Stampa controllo Prima Nota"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* principale = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  auto* l1 = new QLabel(QStringLiteral("Dal numero:"), this);
  l1->setObjectName("Label1");
  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Text1->installEventFilter(this);
  riga->addWidget(l1);
  riga->addWidget(Text1);
  principale->addLayout(riga);
  Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check1->setObjectName("Check1");
  principale->addWidget(Check1);
  comandi(this, principale);
  connect(findChild<QPushButton*>("command1"), &QPushButton::clicked, this, &STMC1::command1_click);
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
    if (k->key() != Qt::Key_Backspace && !t.isEmpty() && t.at(0).isPrint() &&
        !(t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))) {
      messaggi().beep();
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

void STMC1::command1_click() {
  stampa_controllo_prima_nota(Text1->text(), Check1->isChecked(), stampa::superficie_stampa());
  concludi_report();
}

}  // namespace tarvo
