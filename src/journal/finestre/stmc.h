// STMC: the journal print between two registration dates, every kind or one
// kind of registration, with the period totals (and the running totals of
// the year for every kind). STMC1: the control print from a line number. Both
// stay open after "OK" so the print can be repeated.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

class CampoData;

class STMC : public QWidget {
  Q_OBJECT
 public:
  explicit STMC(QWidget* parent = nullptr);

  CampoData* text1 = nullptr;  // "Dalla data:"
  CampoData* Text2 = nullptr;  // "Alla data:"
  QRadioButton* Option[9] = {};  // Option1 "Tutti" .. Option9 "Mov. generico"
  QCheckBox* Check2 = nullptr;   // "Anteprima di stampa"

 private:
  void crea_campi();
  void crea_comandi();
  void command1_click();
};

class STMC1 : public QWidget {
  Q_OBJECT
 public:
  explicit STMC1(QWidget* parent = nullptr);

  QLineEdit* Text1 = nullptr;   // "Dal numero:"
  QCheckBox* Check1 = nullptr;  // "Anteprima di stampa"

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void command1_click();
};

}  // namespace tarvo
