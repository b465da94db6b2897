#include "shell/fuoco.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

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

bool fuoco_da_tastiera(Qt::FocusReason motivo) {
  return motivo != Qt::MouseFocusReason && motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason;
}

void CampoSelezionato::come_numero() {
  if (seleziona_) return;
  seleziona_ = true;
  beep_sui_rifiuti(this);
}

CampoSelezionato* campo_numerico(QWidget* parent, const QString& testo) {
  auto* c = new CampoSelezionato(testo, parent);
  c->come_numero();
  return c;
}

// Without the window active (a message just closed) the focus comes in
// only when it is active again.
void CampoSelezionato::metti_fuoco_selezionato() {
  selectAll();
  if (hasFocus()) {
    clic_di_ingresso_ = true;
    return;
  }
  da_selezionare_ = true;
  setFocus();
}

// The window's own handlers of the focus (filters) have run by now, so a
// number they proposed is selected with the rest.
void CampoSelezionato::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  clic_di_ingresso_ = false;
  if (std::exchange(da_selezionare_, false)) {
    selectAll();
    clic_di_ingresso_ = true;
    return;
  }
  const Qt::FocusReason r = e->reason();
  if (!seleziona_ || r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return;
  selectAll();
  clic_di_ingresso_ = r == Qt::MouseFocusReason;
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
