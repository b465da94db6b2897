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
// The text whose warnings were told, kept the same way.
constexpr const char* AVVISATO = "tarvo_testo_avvisato";
// The field's changes of text are followed already.
constexpr const char* SEGUITO = "tarvo_rifiuto_seguito";

// Marks `campo` with the text it shows under `nome`; every mark goes as soon
// as the text changes.
void segna(QLineEdit* campo, const char* nome) {
  if (!campo) return;
  const bool seguito = campo->property(SEGUITO).toBool();
  campo->setProperty(nome, campo->text());
  if (seguito) return;
  campo->setProperty(SEGUITO, true);
  QObject::connect(campo, &QLineEdit::textChanged, campo, [campo](const QString& testo) {
    for (const char* n : {RIFIUTATO, AVVISATO}) {
      const QVariant v = campo->property(n);
      if (v.isValid() && v.toString() != testo) campo->setProperty(n, QVariant());
    }
  });
}

bool segnato(const QLineEdit* campo, const char* nome) {
  if (!campo) return false;
  const QVariant v = campo->property(nome);
  return v.isValid() && v.toString() == campo->text();
}

}  // namespace

void segna_rifiuto(QLineEdit* campo) { segna(campo, RIFIUTATO); }

void togli_rifiuto(QLineEdit* campo) {
  if (campo) campo->setProperty(RIFIUTATO, QVariant());
}

bool rifiutato(const QLineEdit* campo) { return segnato(campo, RIFIUTATO); }

void segna_avviso(QLineEdit* campo) { segna(campo, AVVISATO); }

void togli_avviso(QLineEdit* campo) {
  if (campo) campo->setProperty(AVVISATO, QVariant());
}

bool avvisato(const QLineEdit* campo) { return segnato(campo, AVVISATO); }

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
  auto* testo = qobject_cast<QLineEdit*>(campo);
  // A field that still shows the text its check refused was told already:
  // its check does not run again, nor tell it twice.
  if (testo && finestra->isAncestorOf(campo) && !rifiutato(testo)) {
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
