// ELMAG, the article list: every article in code or description order with
// the price of one chosen list; a click on a header sorts by that column, a
// click on a row puts its code on the clipboard. The order and the list are
// remembered in "dati2.dat".
#pragma once

#include <QWidget>

class QComboBox;
class QRadioButton;
class QTreeWidget;

namespace tarvo {

class ELMAG : public QWidget {
  Q_OBJECT
 public:
  explicit ELMAG(QWidget* parent = nullptr);
  void command1_click();  // "&Aggiorna": fills the list again
  QTreeWidget* lista() const { return ListView1; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_controlli();
  void carica_impostazioni();

  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QComboBox* Combo1 = nullptr;
  QTreeWidget* ListView1 = nullptr;
  bool impostazioni_lette_ = true;  // false: the settings file could not be read, nothing is saved over it
};

}  // namespace tarvo
