/*
 * Beeps before building the window, because exec() holds the caller until the window closes; the
 * answer is read afterwards.
 */
#include "core/ui/messaggi_qt.h"

#include <QApplication>

#include "core/ui/messagg.h"

namespace tarvo {

int MessaggiQt::mostra(const QString& testo, int stile, const QString& titolo) {
  if (beep_udibile()) QApplication::beep();
  MESSAGG finestra(testo, stile, titolo);
  finestra.exec();
  return finestra.risposta();
}

void MessaggiQt::beep() {
  if (beep_udibile()) QApplication::beep();
}

}  // namespace tarvo
