/*
 * Takes the details of a new company in a modal dialog and passes them as typed to crea_azienda,
 * whose outcome decides what the window does next. The constructor builds the fields and then
 * proposes the current year; from there the event filter watches the year field alone, for its
 * keys and for the focus leaving it. Only the outcome Creata closes the dialog as accepted; after
 * the others it stays open with its text unchanged.
 */
#include "startup/finestre/aprirz.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/interazione.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"
#include "startup/creazione_azienda.h"

namespace tarvo {
namespace {

// Leaving the year field checks a narrower range than the creation, which
// takes every year up to ANNO_MASSIMO.
constexpr int ANNO_MASSIMO_CAMPO = 2030;

}  // namespace

APRIAZ::APRIAZ(QWidget* parent) : QDialog(parent) {
  setObjectName("APRIAZ");
  setWindowTitle("Apertura archivi nuova azienda");
  setModal(true);
  // Comes first because the calls below need the fields: proponi_anno writes to text5_, and
  // adjustSize measures the finished layout.
  crea_controlli();
  menu_campo_su_campi(this);
  proponi_anno();
  adjustSize();  // the size of the laid-out window, before it is placed
  centra_finestra(this, 2);
}

void APRIAZ::crea_controlli() {
  auto* modulo = new QFormLayout(this);
  auto campo = [this](const char* nome) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    return e;
  };
  text1_ = campo("text1");
  text1_->setMaxLength(40);  // the width of the company-name key
  text2_ = campo("Text2");
  text3_ = campo("text3");
  text4_ = campo("text4");
  // The year: a number field of four digits.
  auto* anno = new CampoSelezionato(this);
  anno->setObjectName("text5");
  anno->come_numero({.intere = 4});
  text5_ = anno;
  text5_->setMaxLength(4);
  text5_->installEventFilter(this);
  modulo->addRow("Ragione sociale:", text1_);
  modulo->addRow("Indirizzo:", text2_);
  modulo->addRow("Città:", text3_);
  modulo->addRow("Partita iva:", text4_);
  modulo->addRow("Anno contabile:", text5_);
  auto* pulsanti = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("command1");
  auto* annulla = new QPushButton("&Annulla", this);
  annulla->setObjectName("Command2");
  pulsanti->addWidget(ok);
  pulsanti->addWidget(annulla);
  modulo->addRow(pulsanti);
  connect(ok, &QPushButton::clicked, this, &APRIAZ::conferma);
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
}

QString APRIAZ::ragione_sociale() const { return text1_->text(); }

void APRIAZ::proponi_anno() { text5_->setText(QString::number(orologio().adesso().date().year())); }

bool APRIAZ::eventFilter(QObject* o, QEvent* e) {
  if (o == text5_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // isDigit also takes the digits of other scripts; the bound of 128 leaves only 0 to 9.
    const bool cifra = t.size() == 1 && t[0].isDigit() && t[0].unicode() < 128;
    const bool navigazione = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab ||
                             k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Left ||
                             k->key() == Qt::Key_Right || k->key() == Qt::Key_Return ||
                             k->key() == Qt::Key_Enter || k->key() == Qt::Key_Delete;
    if (!cifra && !navigazione) {
      messaggi().beep();
      // Returning true keeps the refused key from reaching the field.
      return true;
    }
  }
  if (o == text5_ && e->type() == QEvent::FocusOut &&
      campo_lasciato(text5_, static_cast<QFocusEvent*>(e)->reason())) {
    const int anno = text5_->text().toInt();
    // An empty field converts to 0 and may be left, while 2031 beeps and calls the focus back. The
    // text is not corrected, and the event still goes on to the field.
    if (anno != 0 && (anno < ANNO_MINIMO || anno > ANNO_MASSIMO_CAMPO)) {
      messaggi().beep();
      rimetti_focus(text5_);
    }
  }
  return QDialog::eventFilter(o, e);
}

void APRIAZ::conferma() {
  // The year travels as text, so an entry that the focus check lets pass, such as an empty one,
  // can still come back as AnnoErrato.
  DatiNuovaAzienda dati{text1_->text(), text2_->text(), text3_->text(), text4_->text(), text5_->text()};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EsitoCreazione esito = crea_azienda(dati, &codice_);
  // Override cursors stack, so this undoes exactly the one set above, before the outcome closes
  // the window or moves the focus.
  QApplication::restoreOverrideCursor();
  switch (esito) {
    case EsitoCreazione::Creata:
      accept();
      break;
    case EsitoCreazione::AnnoErrato:
      rimetti_focus(text5_);
      break;
    case EsitoCreazione::NomeMancante:
      rimetti_focus(text1_);
      break;
    default:
      break;
  }
}

}  // namespace tarvo
