/*
 * Keeps a numeric field's text and value in step. Typing is limited by the form derived from
 * decimals and range; on leaving, the text is parsed, rounded, clamped to the range and written
 * back formatted.
 */
#include "shell/campo_numero.h"

#include <QFocusEvent>
#include <cmath>

#include "core/base/numeri.h"
#include "shell/menu_popup.h"

namespace tarvo {

namespace {

// The whole digits a number up to `limite` has.
int cifre_intere(double limite) {
  // Counts divisions by ten: 1200 goes to 120, 12 and 1.2, giving 4. A limit below 10, zero
  // included, gives 1.
  int n = 1;
  for (double v = std::abs(limite); v >= 10; v /= 10) ++n;
  return n;
}

}  // namespace

double valore_campo(const QString& testo) {
  QString t = testo.trimmed();
  // The points must go before the comma becomes one, or the decimal mark would be stripped too.
  t.remove(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

CampoNumero::CampoNumero(int decimali, double minimo, double massimo, QWidget* parent)
    : CampoSelezionato(parent), decimali_(decimali), minimo_(minimo), massimo_(massimo) {
  come_numero(forma_numero());
  setAlignment(Qt::AlignRight);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
  imposta_valore(0);
}

void CampoNumero::imposta_decimali(int decimali) {
  // Read before the decimals change, because valore() rounds to the current count.
  const double v = valore();
  decimali_ = decimali;
  come_numero(forma_numero());
  imposta_valore(v);
}

FormaNumero CampoNumero::forma_numero() const {
  return {.intere = cifre_intere(std::max(std::abs(minimo_), std::abs(massimo_))),
          .decimali = decimali_,
          .segno = minimo_ < 0,
          .migliaia = true,
          .minimo = minimo_,
          .massimo = massimo_};
}

double CampoNumero::valore() const { return arrotonda_decimali(valore_campo(text()), decimali_); }

void CampoNumero::imposta_valore(double v) {
  // The range needs minimo_ <= massimo_. An emptied field reads as 0, so with a minimum of 1 it
  // shows 1.
  const double limitato = std::clamp(v, minimo_, massimo_);
  setText(formatta(limitato, QStringLiteral("#,##0.") + QString(decimali_, QLatin1Char('0'))));
}

void CampoNumero::focusOutEvent(QFocusEvent* e) {
  CampoSelezionato::focusOutEvent(e);
  // Rewritten before lasciato() is emitted, so its receivers read the final value.
  imposta_valore(valore());
  setCursorPosition(0);
  if (campo_lasciato(this, e->reason())) Q_EMIT lasciato();
}

}  // namespace tarvo
