#include "startup/finestre/pass.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "shell/centratura.h"
#include "shell/menu_popup.h"
#include "startup/uscita.h"
#include "shell/fuoco.h"

namespace tarvo {
namespace {

QLineEdit* campo_password(QWidget* parent, const char* nome) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(nome);
  e->setEchoMode(QLineEdit::Password);
  e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*" for each character
  e->setMaxLength(PASSWORD_MAX_CARATTERI);
  return e;
}

}  // namespace

PASS::PASS(Modo modo, const QString& memorizzata, QWidget* parent)
    : QDialog(parent), modo_(modo), controllo_(memorizzata) {
  setObjectName(modo == Modo::Blocco ? "PASS2" : "PASS");
  setWindowTitle("Password");
  setModal(true);
  crea_controlli();
  menu_campo_su_campi(this);
  adjustSize();  // the size of the laid-out window, before it is placed
  centra_finestra(this, 2);
}

void PASS::crea_controlli() {
  auto* griglia = new QGridLayout(this);
  text1_ = campo_password(this, "text1");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("command1");
  ok->setDefault(true);
  griglia->addWidget(text1_, 0, 0);
  griglia->addWidget(ok, 1, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &PASS::conferma);
}

void PASS::conferma() {
  const EsitoPassword esito = modo_ == Modo::Blocco ? controllo_.conferma_blocco(text1_->text())
                                                    : controllo_.conferma_accesso(text1_->text());
  switch (esito) {
    case EsitoPassword::Accettata:
      done(QDialog::Accepted);
      return;
    case EsitoPassword::Rifiutata:
      messaggi().beep();
      rimetti_focus(text1_);
      return;
    case EsitoPassword::Sbagliata:
      messaggi().beep();
      text1_->clear();
      rimetti_focus(text1_);
      return;
    case EsitoPassword::Termina:
      messaggi().beep();
      if (modo_ == Modo::Conferma) {
        done(QDialog::Rejected);  // the operation is given up, the program goes on
        return;
      }
      termina_programma();
  }
}

void PASS::reject() {
  // Esc: the prompt of an operation gives up; the others stay.
  if (modo_ == Modo::Conferma) QDialog::reject();
}

void PASS::closeEvent(QCloseEvent* e) {
  if (modo_ == Modo::Conferma) {
    QDialog::closeEvent(e);
    return;
  }
  e->ignore();
  termina_programma();
}

PASS* crea_pass2(QWidget* parent) { return new PASS(PASS::Modo::Blocco, dataz_lettura.password, parent); }

bool chiedi_password_operazione(const QString& memorizzata, QWidget* parent) {
  if (memorizzata.isEmpty()) return true;
  PASS pass(PASS::Modo::Conferma, memorizzata, parent);
  return pass.exec() == QDialog::Accepted;
}

PASSW::PASSW(QWidget* parent) : QDialog(parent) {
  setObjectName("PASSW");
  setWindowTitle("Cambio password");
  setModal(true);
  crea_controlli();
  menu_campo_su_campi(this);
  blocca(true);
  adjustSize();  // the size of the laid-out window, before it is placed
  centra_finestra(this, 2);
}

void PASSW::crea_controlli() {
  auto* griglia = new QGridLayout(this);
  text1_ = campo_password(this, "text1");
  text2_ = campo_password(this, "text2");
  text3_ = campo_password(this, "text3");
  auto* etichetta1 = new QLabel("Password attuale", this);
  etichetta2_ = new QLabel("Nuova password", this);
  etichetta3_ = new QLabel("Conferma password", this);
  command1_ = new QPushButton("OK", this);
  command1_->setObjectName("command1");
  auto* annulla = new QPushButton("&Annulla", this);
  annulla->setObjectName("Command2");
  griglia->addWidget(etichetta1, 0, 0);
  griglia->addWidget(text1_, 0, 1);
  griglia->addWidget(etichetta2_, 1, 0);
  griglia->addWidget(text2_, 1, 1);
  griglia->addWidget(etichetta3_, 2, 0);
  griglia->addWidget(text3_, 2, 1);
  griglia->addWidget(command1_, 3, 0);
  griglia->addWidget(annulla, 3, 1);
  text1_->installEventFilter(this);
  text2_->installEventFilter(this);
  text3_->installEventFilter(this);
  connect(command1_, &QPushButton::clicked, this, &PASSW::conferma);
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
}

void PASSW::blocca(bool bloccato) {
  for (QWidget* w : {static_cast<QWidget*>(etichetta2_), static_cast<QWidget*>(etichetta3_),
                     static_cast<QWidget*>(text2_), static_cast<QWidget*>(text3_),
                     static_cast<QWidget*>(command1_)})
    w->setEnabled(!bloccato);
}

void PASSW::controlla_attuale() {
  if (text2_->isEnabled()) return;
  // Checked against the password as stored now: a company that cannot be
  // read whole is told and unlocks nothing.
  QString memorizzata;
  if (!password_azienda_in_uso(memorizzata)) {
    text1_->clear();
    rimetti_focus(text1_);
    return;
  }
  bool sbagliata = false;
  if (CambioPassword::sblocca(memorizzata, text1_->text(), &sbagliata)) {
    blocca(false);
    text2_->setFocus();
  } else if (sbagliata) {
    messaggi().beep();
    text1_->clear();
    rimetti_focus(text1_);
  }
}

void PASSW::conferma() {
  QString memorizzata;
  if (!CambioPassword::nuova(text2_->text(), text3_->text(), &memorizzata)) {
    messaggi().beep();
    mostra_messaggio("La nuova password e la conferma password non sono uguali", 48, QString());
    rimetti_focus(text2_);
    return;
  }
  // A password not stored (the company read afresh failed, or the write)
  // is told there, and the window stays.
  if (!salva_password_azienda(memorizzata)) return;
  accept();
}

bool PASSW::eventFilter(QObject* o, QEvent* e) {
  // Every leaving of the current password for another field counts, an
  // untouched empty field included (a company without a password unlocks at
  // once); the field menu, a switch to another application, "Annulla" and
  // the window's closing do not.
  if (o == text1_) {
    if (e->type() == QEvent::FocusOut) {
      const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
      // Queued: the check may put the focus back, which it cannot do while
      // the focus is still moving.
      if (campo_lasciato(text1_, motivo))
        QMetaObject::invokeMethod(this, &PASSW::controlla_attuale, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(o, e);
  }
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
    messaggi().beep();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace tarvo
