// The print preview answered by the test: as soon as the modal preview
// shows, one of its buttons is clicked ("command1" prints, "command3"
// closes without printing). For test programs that link the preview.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "printing/antep.h"

namespace tarvo::test {

inline void premi_in_anteprima(const char* bottone) {
  QTimer::singleShot(0, [bottone] {
    if (auto* a = qobject_cast<ANTEP*>(QApplication::activeModalWidget()))
      a->findChild<QPushButton*>(QLatin1String(bottone))->click();
  });
}

}  // namespace tarvo::test
