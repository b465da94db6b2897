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

// An edit field that, once `come_numero()` is called (the number fields),
// selects its whole text whenever the focus comes in: by Tab, by the window
// moving it, or by a click. The first click after the focus came in, whatever
// brought it, selects too (its press and its drag place no caret); only a
// later click places the caret, so Tab, a click and a key replace what the
// field showed. A key typed disarms that click. Coming back from another
// window or a popup leaves the caret where it was. A text the window puts
// into the field while the focus is in it, or as the focus comes in (a
// proposed number, whatever brought the focus, the return from a message
// included), is selected as it is placed, and the first click after it
// selects too. Such a field beeps on every key it refuses. Without
// `come_numero()` it is the plain edit field.
class CampoSelezionato : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  void come_numero();
  // True once come_numero() was called.
  bool e_numero() const { return seleziona_; }
  // The window puts the focus here on the number it placed: the whole text
  // is selected now and when the focus comes in, whatever brings it (the
  // window active again after a message included), and the first click
  // after that selects too.
  void metti_fuoco_selezionato();

 protected:
  // The fields with decimals: the decimal key of the numeric keypad types
  // the decimal comma.
  void virgola_dal_tastierino() { virgola_tastierino_ = true; }
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void testo_cambiato();

  bool seleziona_ = false;
  bool virgola_tastierino_ = false;
  // The next click selects rather than placing the caret.
  bool clic_di_ingresso_ = false;
  // The change of text under way is the user's (typing, a paste).
  bool modifica_utente_ = false;
  // The window placed a text as the focus came in, or asked for the focus
  // on its number (metti_fuoco_selezionato).
  bool testo_posto_ = false;
};

// A new number field of the window `parent` showing `testo`: the edit field
// above with `come_numero()` called.
CampoSelezionato* campo_numerico(QWidget* parent, const QString& testo = QString());

// Makes `campo` a number field that takes only a number: at most `intere`
// digits (thousands points among them when it has decimals), with
// `decimali` above 0 a decimal comma and at most that many decimals, with
// `segno` a leading sign. Any other key beeps and is not taken.
void accetta_numero(CampoSelezionato* campo, int intere, int decimali = 0, bool segno = false);

}  // namespace tarvo
