// The checks a window's fields run as they are left, held for the moment
// the window stores.
#pragma once

class QLineEdit;
class QWidget;

namespace tarvo {

// Marks `campo` refused by its check as it was left, with the text it shows
// now; the mark goes as soon as that text changes. The window calls it where
// the check refuses, next to the give-back of the focus.
void segna_rifiuto(QLineEdit* campo);

// The check of `campo` took what it shows: the mark goes.
void togli_rifiuto(QLineEdit* campo);

// True while `campo` shows the text its check refused as it was left.
bool rifiutato(const QLineEdit* campo);

// Marks `campo` as checked, its warnings told, with the text it shows now
// (a value the check takes but warns about); the mark goes as soon as that
// text changes. The window's check of the field, run again on the same text
// (as the window stores), takes it without telling its warnings again.
void segna_avviso(QLineEdit* campo);

// The mark of segna_avviso goes (the window starts a new entry).
void togli_avviso(QLineEdit* campo);

// True while `campo` shows the text whose warnings were told.
bool avvisato(const QLineEdit* campo);

// Before a window stores: the first field of `finestra` still showing the
// text its check refused as it was left gets the focus back (rimetti_focus,
// its page brought forward) and the answer is true, so that the window
// stores nothing. The field's message was shown as it was left and is not
// shown again; a field whose check did not run (a store by its mnemonic or
// a function key, which leave no field) is the store's own checks' to
// refuse.
bool rifiuto_in_sospeso(QWidget* finestra);

// Before a window stores: the field of `finestra` that holds the focus is
// left as Tab leaves it (a store reached by a mnemonic or a function key
// leaves no field), so its check runs and what the window works out from it
// is worked out; the focus stays in it. A field still showing the text its
// check refused is not left again: its refusal was told. Then
// rifiuto_in_sospeso(): true when a field stands refused and the window must
// store nothing.
bool campi_rifiutati(QWidget* finestra);

}  // namespace tarvo
