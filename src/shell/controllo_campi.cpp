#include "shell/controllo_campi.h"

#include <QLineEdit>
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

}  // namespace tarvo
