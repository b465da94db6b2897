// The journal review: the lines of a period, optionally of one kind; the
// chosen line's registration is reopened in the revision window of its
// kind, or cancelled in place.
#pragma once

#include <QWidget>

#include "journal/finestre/controlli_giornale.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

class CampoData;

class AMC : public QWidget {
  Q_OBJECT
 public:
  explicit AMC(QWidget* parent = nullptr);
  // Refills the list from the dates and the ticked kind.
  void elenca_movimenti();
  // "&Varia": the registration of the chosen line.
  void varia();

 private:
  void crea_controlli();
  void collega();

  QLabel* Label1 = nullptr;
  CampoData* text1 = nullptr;
  QLabel* Label2 = nullptr;
  CampoData* Text2 = nullptr;
  OpzioniTipo opzioni{};
  QLabel* Label3 = nullptr;
  QListWidget* List1 = nullptr;
  QPushButton* command2 = nullptr;
  QPushButton* Command1 = nullptr;
};

}  // namespace tarvo
