// The ruler sheets: TRACMOD prints the character ruler of the character-grid
// layouts; REGMOD6 asks the size of the centimetre grid of the graphic
// layouts, which stampa_tracciato_cm prints for the graphic designer.
#pragma once

#include <QDialog>
#include <QWidget>

class QLineEdit;

namespace tarvo {

namespace stampa {
class Superficie;
}

class TRACMOD : public QWidget {
  Q_OBJECT
 public:
  explicit TRACMOD(QWidget* parent = nullptr);

  QLineEdit* Text1 = nullptr;  // "Numero di righe:"
  QLineEdit* text2 = nullptr;  // "Numero di colonne:"

  // The window's own print control.
  stampa::Superficie& superficie() { return *superficie_; }

 private:
  // stampa_righello: nothing for 0 rows; otherwise the sheet goes to the
  // printer and the window closes.
  void command1_click();

  stampa::Superficie* superficie_ = nullptr;
};

// Asks rows and columns of the centimetre grid; "OK" sets indice1 to 1 and
// tracciato_righe / tracciato_colonne to the values rounded to whole
// centimetres, "&Annulla" all three to 0; both close it.
class REGMOD6 : public QDialog {
  Q_OBJECT
 public:
  explicit REGMOD6(QWidget* parent = nullptr);

  QLineEdit* text1 = nullptr;  // "Righe:"
  QLineEdit* text2 = nullptr;  // "Colonne:"

 private:
  void command1_click();
};

// The graphic designer's "&Stampa tracciato": clears indice1 and the grid's
// size, shows REGMOD6 modally (by name, through the window registry) and,
// when it was confirmed, prints the grid on `s` straight to the printer.
// False when nothing was printed; with no printer set up it says so
// (stampante_pronta) and shows nothing else.
[[nodiscard]] bool stampa_tracciato_cm(stampa::Superficie& s);

}  // namespace tarvo
