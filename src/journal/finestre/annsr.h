// Deletion of a single journal line: the lines from a date to the end of
// the journal; the chosen one is deleted after two confirmations.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

class CampoData;

class annsr : public QWidget {
  Q_OBJECT
 public:
  explicit annsr(QWidget* parent = nullptr);
  // Fills the list from the start date.
  void elenca();
  // "&Elimina": the chosen line.
  void elimina();

 private:
  void crea_controlli();
  void collega();

  QLabel* Label1 = nullptr;
  CampoData* text1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label3 = nullptr;
  QListWidget* List1 = nullptr;
  QPushButton* command2 = nullptr;
  QPushButton* command1 = nullptr;
};

}  // namespace tarvo
