// The movement lists: VISMOVM shows the movements from a date on, ANNMOVM
// those of one date and annuls the ones selected. Both have the date field
// text1, the type options OptionT and Option1..Option5, the heading Label3
// and the list List1.
#pragma once

#include <QDialog>
#include <QWidget>

class QListWidget;
class QRadioButton;

namespace tarvo {

class CampoData;

// The controls the two windows share, built into `finestra`.
struct ControlliMovimenti {
  CampoData* text1 = nullptr;
  QRadioButton* opzioni[6] = {};  // OptionT, Option1..Option5
  QListWidget* List1 = nullptr;
  QString causale() const;        // "" for OptionT
};

class VISMOVM : public QWidget {
  Q_OBJECT
 public:
  explicit VISMOVM(QWidget* parent = nullptr);
  void carica();  // text1 loses the focus, an option is clicked
  QListWidget* lista() const { return c_.List1; }

 private:
  ControlliMovimenti c_;
};

class ANNMOVM : public QDialog {
  Q_OBJECT
 public:
  explicit ANNMOVM(QWidget* parent = nullptr);
  void carica();          // text1 loses the focus
  void command1_click();  // "&Elimina"
  QListWidget* lista() const { return c_.List1; }

 private:
  ControlliMovimenti c_;
};

}  // namespace tarvo
