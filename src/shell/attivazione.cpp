#include "shell/attivazione.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace tarvo {
namespace {

bool dentro_area(const QWidget& w) { return qobject_cast<const QMdiSubWindow*>(w.parentWidget()) != nullptr; }

// Follows the active frame of the area. A frame that stops being the active
// one without another taking its place (the main window lost the activation,
// the last window closed) is no change: the window still is the one the user
// works in, and gets no Activate when the main window has the activation back.
class AttivazioneArea : public QObject {
 public:
  explicit AttivazioneArea(QMdiArea& area) : QObject(&area) {
    connect(&area, &QMdiArea::subWindowActivated, this, &AttivazioneArea::attivata);
  }

 private:
  static EventiAttivazione* eventi_di(QMdiSubWindow* cornice) {
    QWidget* w = cornice ? cornice->widget() : nullptr;
    return w ? dynamic_cast<EventiAttivazione*>(w) : nullptr;
  }

  void attivata(QMdiSubWindow* cornice) {
    if (!cornice || cornice == attiva_) return;
    // Its content, held before the Deactivate runs: a handler that closes
    // windows may take the frame away.
    QPointer<QWidget> contenuto = cornice->widget();
    QPointer<QMdiSubWindow> prima = attiva_;
    attiva_ = cornice;
    if (EventiAttivazione* e = eventi_di(prima)) e->disattivata();
    if (contenuto && attiva_ == cornice && cornice->widget() == contenuto)
      if (EventiAttivazione* e = dynamic_cast<EventiAttivazione*>(contenuto.data())) e->attivata();
  }

  QPointer<QMdiSubWindow> attiva_;
};

}  // namespace

void attivazione_propria(QWidget& w, EventiAttivazione& eventi, const QEvent& e) {
  if (e.type() != QEvent::ActivationChange || dentro_area(w)) return;
  if (w.isActiveWindow())
    eventi.attivata();
  else
    eventi.disattivata();
}

void segui_attivazione_area(QMdiArea& area) {
  area.setActivationOrder(QMdiArea::ActivationHistoryOrder);
  new AttivazioneArea(area);
}

}  // namespace tarvo
