// The window events Activate and Deactivate. A window that has them
// implements EventiAttivazione:
//
//   class EMDOC : public QWidget, public EventiAttivazione {
//     void attivata() override;     // it became the active window
//     void disattivata() override;  // another window became the active one
//     void changeEvent(QEvent* e) override {
//       QWidget::changeEvent(e);
//       attivazione_propria(*this, *this, *e);
//     }
//   };
//
// Inside the main window's area the area tells it (segui_attivazione_area):
// attivata() when its frame becomes the active one of the area, also when it
// is first shown, disattivata() when another frame becomes the active one.
// The main window losing the activation to a message box, to a window of its
// own or to another program changes nothing in the area, and tells nothing.
// A window of its own (shown outside the area) is told by its own
// activation, through attivazione_propria from its changeEvent.
#pragma once

class QEvent;
class QMdiArea;
class QWidget;

namespace tarvo {

class EventiAttivazione {
 public:
  virtual ~EventiAttivazione() = default;
  virtual void attivata() = 0;
  virtual void disattivata() = 0;
};

// From the changeEvent of window `w` with these events: for a window of its
// own, an ActivationChange calls attivata() or disattivata() as `w` gained or
// lost the activation. A window inside the area is left to the area.
void attivazione_propria(QWidget& w, EventiAttivazione& eventi, const QEvent& e);

// The area tells its windows with these events when they become the active
// one and when another does, and activates its windows in the order of use:
// when the active window closes, the window used before it comes back to the
// front with the keys.
void segui_attivazione_area(QMdiArea& area);

}  // namespace tarvo
