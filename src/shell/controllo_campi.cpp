#include "shell/controllo_campi.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include "shell/fuoco.h"

namespace tarvo {

namespace {

// The text refused, kept on the field itself: a field that goes takes its
// mark along.
constexpr const char* RIFIUTATO = "tarvo_testo_rifiutato";
// The field's changes of text are followed already.
constexpr const char* SEGUITO = "tarvo_rifiuto_seguito";

}  // namespace

void segna_rifiuto(QLineEdit* campo) {
  if (!campo) return;
  const bool seguito = campo->property(SEGUITO).toBool();
  campo->setProperty(RIFIUTATO, campo->text());
  if (seguito) return;
  campo->setProperty(SEGUITO, true);
  QObject::connect(campo, &QLineEdit::textChanged, campo, [campo](const QString& testo) {
    const QVariant v = campo->property(RIFIUTATO);
    if (v.isValid() && v.toString() != testo) campo->setProperty(RIFIUTATO, QVariant());
  });
}

void togli_rifiuto(QLineEdit* campo) {
  if (campo) campo->setProperty(RIFIUTATO, QVariant());
}

bool rifiutato(const QLineEdit* campo) {
  if (!campo) return false;
  const QVariant v = campo->property(RIFIUTATO);
  return v.isValid() && v.toString() == campo->text();
}

bool rifiuto_in_sospeso(QWidget* finestra) {
  for (QLineEdit* campo : finestra->findChildren<QLineEdit*>()) {
    if (!rifiutato(campo) || !campo->isEnabled()) continue;
    rimetti_focus(campo);
    return true;
  }
  return false;
}

bool campi_rifiutati(QWidget* finestra) {
  QWidget* campo = QApplication::focusWidget();
  if (campo && qobject_cast<QLineEdit*>(campo) && finestra->isAncestorOf(campo)) {
    QPointer<QWidget> tenuto = campo;
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(campo, &uscita);
    // Still the focus widget: it takes its focus state back as on a return
    // to the window, the caret where it was.
    if (tenuto && tenuto->hasFocus()) {
      QFocusEvent ritorno(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
      QCoreApplication::sendEvent(tenuto, &ritorno);
    }
  }
  return rifiuto_in_sospeso(finestra);
}

}  // namespace tarvo
