// STSCAD: the print of one due-date ledger for a range of due dates,
// previewed or sent to the printer.
#pragma once

#include <QWidget>

class QCheckBox;
class QRadioButton;

namespace tarvo {

class CampoData;

class STSCAD : public QWidget {
  Q_OBJECT
 public:
  explicit STSCAD(QWidget* parent = nullptr);

  void command1_click();  // "OK"

 private:
  void crea_campi();
  void crea_comandi();
  void stampa_scadenzario_scelto(const QString& dal, const QString& al);

  CampoData* text1 = nullptr;
  CampoData* text2 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QCheckBox* Check1 = nullptr;
};

}  // namespace tarvo
