// Change of the open-item references of a customer's or supplier's journal
// lines: the lines grouped by their key; the chosen ones take the key of the
// first ("&Raggruppa") or lose it ("&Elimina").
#pragma once

#include <QWidget>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

class CampoConto;

class VARRIFP : public QWidget {
  Q_OBJECT
 public:
  explicit VARRIFP(QWidget* parent = nullptr);
  // Lists the lines of the account named in Text1.
  void elenca();
  void raggruppa();
  void elimina();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void collega();
  std::vector<QString> chiavi_scelte() const;

  QLabel* Label1 = nullptr;
  CampoConto* Text1 = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* List1 = nullptr;
  QPushButton* command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
};

}  // namespace tarvo
