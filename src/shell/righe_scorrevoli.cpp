#include "shell/righe_scorrevoli.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "core/base/interazione.h"

namespace tarvo {

RigheScorrevoli::RigheScorrevoli(QAbstractSlider* barra, std::vector<std::vector<QWidget*>> campi,
                                 std::function<int()> posizione, std::function<void(int)> mostra)
    : QObject(barra), barra_(barra), campi_(std::move(campi)), posizione_(std::move(posizione)),
      mostra_(std::move(mostra)) {
  connect(barra_, &QAbstractSlider::valueChanged, this, [this](int v) { barra_mossa(v); });
  barra_->installEventFilter(this);
  for (const auto& riga : campi_)
    for (QWidget* c : riga)
      if (c) c->installEventFilter(this);
  // The focus taken to another place of the same window (not to another
  // window, after which it comes back to the field it had) forgets the field.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) {
    QWidget* finestra = barra_;
    while (!finestra->isWindow() && finestra->parentWidget() &&
           !qobject_cast<QMdiSubWindow*>(finestra->parentWidget()))
      finestra = finestra->parentWidget();
    if (!ora || ora == barra_ || !finestra->isAncestorOf(ora) || sullo_schermo(ora).riga >= 0) return;
    ultimo_ = nullptr;
    al_ritorno_ = {};
  });
}

RigheScorrevoli::Posto RigheScorrevoli::sullo_schermo(const QWidget* w) const {
  if (!w) return {};
  for (size_t i = 0; i < campi_.size(); ++i)
    for (size_t c = 0; c < campi_[i].size(); ++c)
      if (campi_[i][c] == w) return {static_cast<int>(i), static_cast<int>(c)};
  return {};
}

// Which field of the rows the user is in, also while its window is not the
// active one. The bar left for another place (not for another window or a
// popup) forgets the row it followed.
bool RigheScorrevoli::eventFilter(QObject* o, QEvent* e) {
  // On the bar a key that would type (a digit, a letter, a Space) has no
  // place: it beeps, and no row changes.
  if (o == barra_ && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (!k->text().isEmpty() && k->text().at(0).isPrint() &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      messaggi().beep();
      return true;
    }
  }
  if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return QObject::eventFilter(o, e);
  const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
  const bool altra_finestra = r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
  auto* w = static_cast<QWidget*>(o);
  if (o == barra_) {
    if (e->type() == QEvent::FocusOut && !altra_finestra) fuori_vista_ = {};
  } else if (e->type() == QEvent::FocusOut) {
    if (!altra_finestra && ultimo_ == w) ultimo_ = nullptr;
  } else {
    const bool ritorno = w == ultimo_ && r != Qt::MouseFocusReason;
    ultimo_ = w;
    // The window comes back to the field it had, which shows another row
    // since the rows moved meanwhile: the focus goes where that row went.
    if (al_ritorno_.riga >= 0) {
      const Posto seguita = std::exchange(al_ritorno_, Posto{});
      if (ritorno)
        QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(w), seguita] {
          if (!w || !w->hasFocus()) return;
          {
            const QSignalBlocker blocco(w);  // nothing was typed in it
            barra_->setFocus(Qt::OtherFocusReason);
          }
          mostra_(posizione_());  // what leaving made of its text goes
          porta_alla_riga(seguita);
        });
    }
  }
  return QObject::eventFilter(o, e);
}

void RigheScorrevoli::barra_mossa(int valore) {
  richiesta_ = valore;
  if (in_uscita_) return;  // the bar goes on (an arrow held) while the field left is handled
  QWidget* fuoco = QApplication::focusWidget();
  const Posto p = sullo_schermo(fuoco);
  if (const Posto via = sullo_schermo(ultimo_); p.riga < 0 && via.riga >= 0) {
    // The window is not the active one: the field was left as it lost the
    // activation, and the focus follows the row when the window comes back.
    if (al_ritorno_.riga < 0) al_ritorno_ = {posizione_() + via.riga, via.colonna};
    mostra_(valore);
    return;
  }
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
  if (seguita.riga >= 0) porta_alla_riga(seguita);
}

void RigheScorrevoli::dopo_l_uscita(Posto seguita) {
  in_uscita_ = false;
  QWidget* fuoco = QApplication::focusWidget();
  const Posto p = sullo_schermo(fuoco);
  if (p.riga >= 0) {
    // A handler sent the focus on to this field, where nothing was typed:
    // it is left with no handler of its own run, before it shows another row.
    seguita = {posizione_() + p.riga, p.colonna};
    const QSignalBlocker blocco(fuoco);
    barra_->setFocus(Qt::OtherFocusReason);
  } else if (fuoco != barra_) {
    mostra_(richiesta_);  // a message or a click took the focus elsewhere: it stays there
    return;
  }
  mostra_(richiesta_);
  porta_alla_riga(seguita);
}

void RigheScorrevoli::porta_alla_riga(Posto seguita) {
  const int i = seguita.riga - posizione_();
  QWidget* meta = nullptr;
  if (i >= 0 && i < static_cast<int>(campi_.size()) && seguita.colonna < static_cast<int>(campi_[i].size()))
    meta = campi_[static_cast<size_t>(i)][static_cast<size_t>(seguita.colonna)];
  if (!meta || !meta->isEnabled() || !meta->isVisible()) meta = barra_;
  if (!meta->hasFocus()) meta->setFocus(Qt::OtherFocusReason);
  fuori_vista_ = meta == barra_ ? seguita : Posto{};
}

}  // namespace tarvo
