#include "shell/fuoco.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QWidget>

#include "core/base/interazione.h"

namespace tarvo {

void rimetti_focus(QWidget* w) {
  QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

void scollega_campi(QWidget* finestra) {
  for (QObject* figlio : finestra->findChildren<QObject*>()) QObject::disconnect(figlio, nullptr, finestra, nullptr);
}

void beep_sui_rifiuti(QLineEdit* campo) {
  QObject::connect(campo, &QLineEdit::inputRejected, campo, [] { messaggi().beep(); });
}

void CampoSelezionato::come_numero() {
  if (seleziona_) return;
  seleziona_ = true;
  beep_sui_rifiuti(this);
  // Qt tells an edit (textEdited) before the change (textChanged); a change
  // without an edit is a text the window set.
  connect(this, &QLineEdit::textEdited, this, [this] {
    modifica_utente_ = true;
    clic_di_ingresso_ = false;
  });
  connect(this, &QLineEdit::textChanged, this, [this] { testo_cambiato(); });
}

CampoSelezionato* campo_numerico(QWidget* parent, const QString& testo) {
  auto* c = new CampoSelezionato(testo, parent);
  c->come_numero();
  return c;
}

void accetta_numero(CampoSelezionato* campo, int intere, int decimali, bool segno) {
  campo->come_numero();
  QString schema = segno ? QStringLiteral("[+-]?") : QString();
  if (decimali > 0)
    schema += QStringLiteral("[0-9.]{0,%1}(,[0-9]{0,%2})?").arg(intere + (intere - 1) / 3).arg(decimali);
  else
    schema += QStringLiteral("[0-9]{0,%1}").arg(intere);
  campo->setValidator(new QRegularExpressionValidator(QRegularExpression(schema), campo));
}

void CampoSelezionato::testo_cambiato() {
  if (modifica_utente_) {
    modifica_utente_ = false;
    return;
  }
  if (!hasFocus()) return;
  selectAll();
  clic_di_ingresso_ = true;
  testo_posto_ = true;
}

void CampoSelezionato::keyPressEvent(QKeyEvent* e) {
  if (virgola_tastierino_ && e->key() == Qt::Key_Period && (e->modifiers() & Qt::KeypadModifier)) {
    insert(QStringLiteral(","));
    return;
  }
  QLineEdit::keyPressEvent(e);
}

// Without the window active (a message just closed) the focus comes in
// only when it is active again.
void CampoSelezionato::metti_fuoco_selezionato() {
  selectAll();
  if (hasFocus()) {
    clic_di_ingresso_ = true;
    return;
  }
  testo_posto_ = true;
  setFocus();
}

// The window's own handlers of the focus (filters) have run by now, so a
// number they proposed is selected with the rest.
void CampoSelezionato::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  const bool posto = testo_posto_;
  testo_posto_ = false;
  const Qt::FocusReason r = e->reason();
  if (!seleziona_) return;
  if (posto) {
    selectAll();
    clic_di_ingresso_ = true;
    return;
  }
  if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return;
  selectAll();
  clic_di_ingresso_ = true;
}

void CampoSelezionato::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  testo_posto_ = false;
  const Qt::FocusReason r = e->reason();
  if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) clic_di_ingresso_ = false;
}

void CampoSelezionato::mousePressEvent(QMouseEvent* e) {
  if (clic_di_ingresso_ && e->button() == Qt::LeftButton) {
    selectAll();
    return;
  }
  clic_di_ingresso_ = false;
  QLineEdit::mousePressEvent(e);
}

void CampoSelezionato::mouseMoveEvent(QMouseEvent* e) {
  if (clic_di_ingresso_) return;
  QLineEdit::mouseMoveEvent(e);
}

void CampoSelezionato::mouseReleaseEvent(QMouseEvent* e) {
  if (clic_di_ingresso_ && e->button() == Qt::LeftButton) {
    clic_di_ingresso_ = false;
    selectAll();
    return;
  }
  QLineEdit::mouseReleaseEvent(e);
}

}  // namespace tarvo
