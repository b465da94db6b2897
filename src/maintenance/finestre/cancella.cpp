/*
 * Lets the user pick or type a company and one of its years, then asks cancella_anno_azienda to
 * delete that year. The companies are loaded once at construction; the years are loaded again
 * whenever a company is chosen from the list or its field is left with a name in it. OK sends the
 * two texts together with the full contents of both lists, and the window closes only if the
 * deletion was done.
 */
#include "maintenance/finestre/cancella.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "maintenance/cancellazione.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "startup/finestre/pass.h"

namespace tarvo {
namespace {

// Builds an editable list whose typed text never becomes an item. command1_click passes the items
// on as the lists of companies and years, so a mistyped name must not slip in among them.
QComboBox* elenco_cancella(QWidget* parent, const char* nome) {
  auto* c = new QComboBox(parent);
  c->setObjectName(nome);
  // Has to come before completer() is used: a combo box has no completer until it is editable.
  c->setEditable(true);  // auto-completing: a text may be typed
  c->setInsertPolicy(QComboBox::NoInsert);
  c->completer()->setCompletionMode(QCompleter::InlineCompletion);
  return c;
}

}  // namespace

cancella::cancella(QWidget* parent) : QDialog(parent) {
  setObjectName("cancella");
  setWindowTitle(QStringLiteral("Cancellazione archivi"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  carica();
  adjustSize();
  centra_finestra(this, 2);
}

void cancella::crea_controlli() {
  auto* g = new QGridLayout(this);
  Combo1_ = elenco_cancella(this, "Combo1");
  Combo1_->setMinimumWidth(320);
  Combo2_ = elenco_cancella(this, "Combo2");
  g->addWidget(new QLabel(QStringLiteral("Azienda"), this), 0, 0);
  g->addWidget(Combo1_, 0, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Anno di lavoro"), this), 1, 0);
  g->addWidget(Combo2_, 1, 1);
  auto* command1 = new QPushButton(QStringLiteral("OK"), this);
  command1->setObjectName("command1");
  auto* Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
  Command2->setObjectName("Command2");
  g->addWidget(command1, 2, 1);
  g->addWidget(Command2, 2, 2);
  // activated() is emitted for a choice by the user, not for changes made in code, so filling the
  // list in carica() loads no years.
  connect(Combo1_, &QComboBox::activated, this, [this] { Combo1_click(418); });
  Combo1_->installEventFilter(this);
  connect(command1, &QPushButton::clicked, this, &cancella::command1_click);
  connect(Command2, &QPushButton::clicked, this, &cancella::Command2_click);
}

void cancella::carica() {
  Combo1_->addItems(aziende_cancellabili());
  // Adding items to an empty combo box selects the first one; the selection is removed so that no
  // company is proposed for deletion.
  Combo1_->setCurrentIndex(-1);
  Combo1_->setEditText(QString());
}

void cancella::Combo1_click(int16_t posizione) {
  const QString azienda = Combo1_->currentText();
  // With no company named, the years already listed stay as they are.
  if (azienda.isEmpty()) return;
  Combo2_->clear();
  Combo2_->addItems(anni_cancellabili(azienda, posizione));
  Combo2_->setCurrentIndex(-1);
  Combo2_->setEditText(QString());
}

bool cancella::eventFilter(QObject* o, QEvent* e) {
  // The years of the company typed, as its field is left for another field
  // (never for "Annulla", the window's going or its list).
  if (o == Combo1_ && e->type() == QEvent::FocusOut &&
      campo_lasciato(Combo1_, static_cast<QFocusEvent*>(e)->reason()))
    Combo1_click(419);
  // The event is passed on even after the years are loaded, so the combo box still does its own
  // work on losing the focus.
  return QDialog::eventFilter(o, e);
}

void cancella::command1_click() {
  RichiestaCancellazione r;
  r.azienda = Combo1_->currentText();
  r.anno = Combo2_->currentText();
  for (int i = 0; i < Combo1_->count(); ++i) r.aziende << Combo1_->itemText(i);
  for (int i = 0; i < Combo2_->count(); ++i) r.anni << Combo2_->itemText(i);
  const EsitoCancellazione esito =
      cancella_anno_azienda(r, [this](const QString& memorizzata) { return chiedi_password_operazione(memorizzata, this); });
  if (esito == EsitoCancellazione::Fatta) accept();
}

void cancella::Command2_click() { reject(); }

}  // namespace tarvo
