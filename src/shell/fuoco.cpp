#include "shell/fuoco.h"

#include <QTimer>
#include <QWidget>

namespace tarvo {

void rimetti_focus(QWidget* w) {
  QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

}  // namespace tarvo
