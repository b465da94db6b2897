#include "shell/righe_scorrevoli.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QFocusEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

namespace tarvo {

RigheScorrevoli::RigheScorrevoli(QAbstractSlider* barra, std::vector<std::vector<QWidget*>> campi,
                                 std::function<int()> posizione, std::function<void(int)> mostra)
    : QObject(barra), barra_(barra), campi_(std::move(campi)), posizione_(std::move(posizione)),
      mostra_(std::move(mostra)) {
  connect(barra_, &QAbstractSlider::valueChanged, this, [this](int v) { barra_mossa(v); });
  barra_->installEventFilter(this);
}

RigheScorrevoli::Posto RigheScorrevoli::sullo_schermo(const QWidget* w) const {
  if (!w) return {};
  for (size_t i = 0; i < campi_.size(); ++i)
    for (size_t c = 0; c < campi_[i].size(); ++c)
      if (campi_[i][c] == w) return {static_cast<int>(i), static_cast<int>(c)};
  return {};
}

// The bar left for another place (not for another window or a popup):
// the row followed is forgotten.
bool RigheScorrevoli::eventFilter(QObject* o, QEvent* e) {
  if (o == barra_ && e->type() == QEvent::FocusOut) {
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) fuori_vista_ = {};
  }
  return QObject::eventFilter(o, e);
}

void RigheScorrevoli::barra_mossa(int valore) {
  richiesta_ = valore;
  if (in_uscita_) return;  // the bar goes on (an arrow held) while the field left is handled
  QWidget* fuoco = QApplication::focusWidget();
  const Posto p = sullo_schermo(fuoco);
  if (p.riga >= 0) {
    // The field is left while it shows its own row; what its handlers do
    // (a message, a focus sent on) is over before the rows move.
    in_uscita_ = true;
    const Posto seguita{posizione_() + p.riga, p.colonna};
    barra_->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, [this, seguita] { dopo_l_uscita(seguita); });
    return;
  }
  const Posto seguita = fuoco == barra_ ? fuori_vista_ : Posto{};
  mostra_(valore);
  if (seguita.riga >= 0) porta_alla_riga(seguita, nullptr);
}

void RigheScorrevoli::dopo_l_uscita(Posto seguita) {
  in_uscita_ = false;
  QWidget* fuoco = QApplication::focusWidget();
  const Posto p = sullo_schermo(fuoco);
  if (p.riga >= 0) {
    seguita = {posizione_() + p.riga, p.colonna};  // sent on there by a handler
  } else if (fuoco != barra_) {
    mostra_(richiesta_);  // a message or a click took the focus elsewhere: it stays there
    return;
  }
  mostra_(richiesta_);
  porta_alla_riga(seguita, p.riga >= 0 ? fuoco : nullptr);
}

// `da`, a field a handler sent the focus to, shows another row by now: the
// focus leaves it with no handler of its own run, as nothing was typed there.
void RigheScorrevoli::porta_alla_riga(Posto seguita, QWidget* da) {
  const int i = seguita.riga - posizione_();
  QWidget* meta = nullptr;
  if (i >= 0 && i < static_cast<int>(campi_.size()) && seguita.colonna < static_cast<int>(campi_[i].size()))
    meta = campi_[static_cast<size_t>(i)][static_cast<size_t>(seguita.colonna)];
  if (!meta || !meta->isEnabled() || !meta->isVisible()) meta = barra_;
  const QSignalBlocker blocco(da);
  if (!meta->hasFocus()) meta->setFocus(Qt::OtherFocusReason);
  fuori_vista_ = meta == barra_ ? seguita : Posto{};
}

}  // namespace tarvo
