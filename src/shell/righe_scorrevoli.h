// The focus of rows that a scroll bar moves through a fixed set of fields
// (a grid of so many rows on screen over a longer list of rows).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractSlider;

namespace tarvo {

// When the user scrolls such rows (the bar's arrows, its track or thumb, the
// wheel over it, a page or arrow key while it holds the focus), the focus
// stays with the row of the list that the user was in, never with the field
// on screen, which then shows another row:
// - the field the user was in is left first, as a click elsewhere leaves it,
//   so its own handlers store what it holds into its row while it still
//   shows that row (where a handler sends the focus on to a field of the
//   rows, that field's row is the one followed);
// - while the row is shown, the focus goes to its field of the same column
//   in the row's new place;
// - when it scrolls out of view, the focus goes to the scroll bar, where no
//   key types into a row (a page or arrow key scrolls, a key that would type
//   beeps), and it comes back to
//   the row's field as soon as the scrolling shows that row again. A focus
//   taken elsewhere meanwhile forgets the row;
// - the wheel over the bar of a window that is not the active one moves the
//   rows too: when the window gives the focus back to the field it had, the
//   focus goes where that row went (its new place or the bar).
// The window shows its rows through `mostra` and sets the bar's value
// itself with its signals blocked; a scroll of its own (a row entered past
// the last one on screen) is not the user's and moves no focus here.
// A focus outside the rows (a header field, a button) is left where it is.
class RigheScorrevoli : public QObject {
  Q_OBJECT
 public:
  // `barra` moves the rows; its value is the position, the row of the list
  // shown on the first row on screen. `campi[i]` are the fields of the i-th
  // row on screen, the same columns on every row (nullptr where a row has
  // no field of a column). `posizione()` answers the position the fields
  // show now, `mostra(p)` shows the rows from position p. Owned by `barra`.
  RigheScorrevoli(QAbstractSlider* barra, std::vector<std::vector<QWidget*>> campi, std::function<int()> posizione,
                  std::function<void(int)> mostra);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // A row of the list and a column of the fields; riga < 0: none.
  struct Posto {
    int riga = -1;
    int colonna = -1;
  };
  // Row on screen and column of `w` among the fields.
  Posto sullo_schermo(const QWidget* w) const;
  void barra_mossa(int valore);
  void dopo_l_uscita(Posto seguita);
  void porta_alla_riga(Posto seguita);

  QAbstractSlider* barra_;
  std::vector<std::vector<QWidget*>> campi_;
  std::function<int()> posizione_;
  std::function<void(int)> mostra_;
  int richiesta_ = 0;        // the position the user scrolled to
  bool in_uscita_ = false;   // the field left is being handled
  Posto fuori_vista_;        // the row followed while the bar holds the focus
  // The field of the rows that has the focus, or had it when its window
  // lost the activation; and the row it followed as the rows moved under
  // an inactive window, for when the window gives it the focus back.
  QPointer<QWidget> ultimo_;
  Posto al_ritorno_;
};

}  // namespace tarvo
