#include "shell/campo_numero.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

#include "core/base/numeri.h"
#include "shell/menu_popup.h"

namespace tarvo {

namespace {

// Accepts what can become a number of the field: sign, digits, thousands
// points, one comma and at most `decimali` digits after it, within range.
class ValidatoreNumero : public QValidator {
 public:
  ValidatoreNumero(const CampoNumero* campo, double minimo, double massimo)
      : QValidator(const_cast<CampoNumero*>(campo)), campo_(campo), minimo_(minimo), massimo_(massimo) {}
  State validate(QString& s, int&) const override {
    const QString t = s.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
      return minimo_ < 0 || t != QLatin1String("-") ? Intermediate : Invalid;
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9.]*(,[0-9]*)?$"));
    if (!forma.match(t).hasMatch()) return Invalid;
    const qsizetype virgola = t.indexOf(QLatin1Char(','));
    if (virgola >= 0 && t.size() - virgola - 1 > campo_->decimali()) return Invalid;
    const double v = valore_campo(t);
    if (v < minimo_ || v > massimo_) return Invalid;
    return Acceptable;
  }

 private:
  const CampoNumero* campo_;
  double minimo_, massimo_;
};

}  // namespace

double valore_campo(const QString& testo) {
  QString t = testo.trimmed();
  t.remove(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

CampoNumero::CampoNumero(int decimali, double minimo, double massimo, QWidget* parent)
    : CampoSelezionato(parent), decimali_(decimali), minimo_(minimo), massimo_(massimo) {
  come_numero();
  virgola_dal_tastierino();
  setAlignment(Qt::AlignRight);
  setValidator(new ValidatoreNumero(this, minimo, massimo));
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
  imposta_valore(0);
}

void CampoNumero::imposta_decimali(int decimali) {
  const double v = valore();
  decimali_ = decimali;
  imposta_valore(v);
}

double CampoNumero::valore() const { return arrotonda_decimali(valore_campo(text()), decimali_); }

void CampoNumero::imposta_valore(double v) {
  const double limitato = std::clamp(v, minimo_, massimo_);
  setText(formatta(limitato, QStringLiteral("#,##0.") + QString(decimali_, QLatin1Char('0'))));
}

void CampoNumero::focusOutEvent(QFocusEvent* e) {
  CampoSelezionato::focusOutEvent(e);
  imposta_valore(valore());
  setCursorPosition(0);
  Q_EMIT lasciato();
}

}  // namespace tarvo
