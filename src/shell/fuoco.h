// The focus of a window's fields.
#pragma once

#include <QLineEdit>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace tarvo {

// The one way a field that refused what it holds takes the focus back:
// puts the focus on `w` once the current event is over, so that it lands
// after the change of focus under way; nothing when `w` is gone or disabled
// by then. While a message (or any other window) is up, and until the
// window of `w` is active again after it, it waits: the focus lands as the
// window becomes active, as an entry into `w` (never the mere return of the
// window's own focus), so the next key goes into `w`. The pages that hold `w` come forward first (a page
// change that took the user away from the field is undone), so the keys go
// where the user sees them. While a field given the focus back this way
// still holds it, a give-back to a field of a page not shown is dropped: the
// refusing field keeps its page in front (a window that sends the focus to a
// page's first field as the page is shown does not take the user away from
// it).
void rimetti_focus(QWidget* w);

// True when `campo`, losing the focus for `motivo`, is left for another of
// its window's controls: only then do its checks run as it is left. Tab,
// Shift+Tab or a click take it on wherever they land: a field, a button, or
// the window's frame when nothing after the field is enabled. Its checks do
// not run when the window steps aside or goes: it is deactivated (a message,
// another window or a popup takes the focus, which comes back to the field
// later), it is closing or hidden, a click on its frame (its close box, its
// title bar) takes the focus, or a click or a mnemonic takes the focus to
// its "Annulla" or to a button that clears the window or starts anew
// (pulsante_che_azzera). Nor does the field that loses the focus to a
// give-back (rimetti_focus) check in turn. So a value a field refuses never
// keeps the user in the window; storing takes every field again and checks
// it.
bool campo_lasciato(const QWidget* campo, Qt::FocusReason motivo);

// Marks `pulsante` as one that clears its window or starts it anew ("Azzera
// tutto", "Nuovo docum."): the field it takes the focus from by a click or
// its mnemonic is left as for "Annulla", unchecked, so its check neither
// stops the button nor takes its click.
void pulsante_che_azzera(QAbstractButton* pulsante);

// Marks `pulsante` as the one that stores what its window shows
// ("&Registra"), which works out again, before it stores, what its fields
// would work out as they are left.
void pulsante_che_registra(QAbstractButton* pulsante);
// True when `campo`, left (campo_lasciato) for `motivo`, gives the focus to
// its window's store button (pulsante_che_registra) by a click or the
// button's mnemonic: a field whose leaving works something out that the
// button works out again may leave that to the button, so that the click
// stores what the button's key, which takes no focus, stores.
bool lasciato_per_registrare(const QWidget* campo, Qt::FocusReason motivo);

// Brings forward every page that holds `w`: the page of each tab control and
// of each stack of pages among its parents becomes the current one. The
// focus is never left in a field the user cannot see: wherever the focus
// lands on a field of a page not shown (a window's own setFocus included),
// that page comes forward once the current event is over, and a field in a
// scroll area (a window larger than its room) is scrolled into sight.
void mostra_pagine(QWidget* w);

// Cuts every connection from the window's fields to the window itself. A
// window calls it from its destructor: the field that holds the focus loses
// it while the window goes, and its handler must not run on a window half
// destroyed. Connections to other objects stay.
void scollega_campi(QWidget* finestra);

// Every key that `campo` refuses (its validator, its mask, its maximum
// length) beeps through the message interface: nothing typed is dropped
// without a sound.
void beep_sui_rifiuti(QLineEdit* campo);

// A list of numbers chosen by typing them (a price list, a register, the
// copies): the characters typed one after another, within the keyboard's
// interval, choose the item they begin; a key that makes them name no item
// (a digit too many, a letter, a 0 where the numbers start at 1) beeps and
// puts back the item shown before they were typed, so the number shown is
// one the user typed whole or the one it showed.
void scelta_numerica(QComboBox* lista);

// What a number field takes: at most `intere` digits before the decimal
// comma, with `decimali` above 0 a decimal comma and at most that many
// digits after it, with `segno` a leading sign, with `migliaia` thousands
// points among the whole digits. With `minimo` not above `massimo` the value
// cannot leave that range as it is typed. A blank, a letter or any other
// character is never part of a number.
struct FormaNumero {
  int intere;
  int decimali = 0;
  bool segno = false;
  bool migliaia = false;
  double minimo = 0;
  double massimo = -1;
};

// An edit field that, once `come_numero(forma)` is called (the number
// fields), takes only what can be a number of that form and selects its
// whole text whenever the focus comes in: by Tab, by the window moving it,
// by its window opening, or by a click. The first click after the focus came
// in, whatever brought it, selects too (its press and its drag place no
// caret); only a later click places the caret, so Tab, a click and a key
// replace what the field showed. A key typed disarms that click. Coming back
// from another window or a popup leaves the caret where it was. A text the
// window puts into the field while the focus is in it, or as the focus comes
// in (a proposed number, whatever brought the focus, the return from a
// message included), is selected as it is placed, and the first click after
// it selects too. A key that would leave the text no number of its form (a
// letter, a Space, a blank in place of the selection, a digit too many) beeps
// and the field keeps what it showed; emptying it (Delete, Backspace) stays
// possible. With decimals the decimal key of the numeric keypad types the
// comma. Without `come_numero` it is the plain edit field.
class CampoSelezionato : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  // Makes the field a number field of `forma`; called again, the field
  // takes the new form (the decimals of a price changed).
  void come_numero(const FormaNumero& forma);
  // True once come_numero() was called.
  bool e_numero() const { return seleziona_; }
  // The form come_numero() gave.
  const FormaNumero& forma() const { return forma_; }
  // The window puts the focus here on the number it placed: the whole text
  // is selected now and when the focus comes in, whatever brings it (the
  // window active again after a message included), and the first click
  // after that selects too.
  void metti_fuoco_selezionato();
  // A number field takes its form from come_numero() alone.
  void setValidator(const QValidator*) = delete;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void testo_cambiato();

  FormaNumero forma_{0};
  bool seleziona_ = false;
  // The next click selects rather than placing the caret.
  bool clic_di_ingresso_ = false;
  // The change of text under way is the user's (typing, a paste).
  bool modifica_utente_ = false;
  // The window placed a text as the focus came in, or asked for the focus
  // on its number (metti_fuoco_selezionato).
  bool testo_posto_ = false;
  // The focus came in since the field was last shown: a window made active
  // again gives it back as it was, while the window's opening enters it.
  bool entrato_ = false;
};

// A new number field of the window `parent` of the form `forma`, showing
// `testo`.
CampoSelezionato* campo_numerico(QWidget* parent, const FormaNumero& forma, const QString& testo = QString());

}  // namespace tarvo
