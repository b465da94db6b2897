// The focus of a window's fields.
#pragma once

#include <QLineEdit>

class QWidget;

namespace tarvo {

// Puts the focus on `w` once the current event is over, so that a field
// whose value was refused as it was left gets it back after the change of
// focus under way; nothing when `w` is gone by then.
void rimetti_focus(QWidget* w);

// Cuts every connection from the window's fields to the window itself. A
// window calls it from its destructor: the field that holds the focus loses
// it while the window goes, and its handler must not run on a window half
// destroyed. Connections to other objects stay.
void scollega_campi(QWidget* finestra);

// Every key that `campo` refuses (its validator, its mask, its maximum
// length) beeps through the message interface: nothing typed is dropped
// without a sound.
void beep_sui_rifiuti(QLineEdit* campo);

// True when the focus left or reached a field by the user's keys or by the
// window (Tab, Backtab, a shortcut, setFocus), not by a click, a popup or
// another window.
bool fuoco_da_tastiera(Qt::FocusReason motivo);

// An edit field that, once `come_numero()` is called (the number fields),
// selects its whole text whenever the focus comes in: by Tab, by the window
// moving it, or by a click. The click that brings the focus in selects (its
// press and its drag place no caret), a later click places the caret; the
// first key typed then replaces what the field showed. Coming back from
// another window or a popup leaves the caret where it was. A text the window
// sets as the focus comes in (a proposed number) is selected too. Such a
// field beeps on every key it refuses. Without `come_numero()` it is the
// plain edit field.
class CampoSelezionato : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  void come_numero();
  // The window puts the focus here on the number it placed: the whole text
  // is selected now and when the focus comes in, whatever brings it (the
  // window active again after a message included), and the first click
  // after that selects too.
  void metti_fuoco_selezionato();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool seleziona_ = false;
  bool clic_di_ingresso_ = false;
  bool da_selezionare_ = false;
};

// A new number field of the window `parent` showing `testo`: the edit field
// above with `come_numero()` called.
CampoSelezionato* campo_numerico(QWidget* parent, const QString& testo = QString());

}  // namespace tarvo
