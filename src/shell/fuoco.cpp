#include "shell/fuoco.h"

#include <QTimer>
#include <QWidget>

namespace tarvo {

void rimetti_focus(QWidget* w) {
  QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

void scollega_campi(QWidget* finestra) {
  for (QObject* figlio : finestra->findChildren<QObject*>()) QObject::disconnect(figlio, nullptr, finestra, nullptr);
}

}  // namespace tarvo
