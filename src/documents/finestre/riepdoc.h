// RIEPDOC: the summary of the counter sales of a period, all of them or one
// payment type's: the documents with count, total and average, the articles
// sold with quantity and value, and the print of the article summary.
#pragma once

#include <QWidget>

#include "documents/riepilogo_banco.h"

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class CampoData;

class RIEPDOC : public QWidget {
  Q_OBJECT
 public:
  explicit RIEPDOC(QWidget* parent = nullptr);

  void command1_click();  // "OK": computes the summary
  void command3_click();  // "&Stampa": prints the article summary
  void List1_doppio_click();

 private:
  void crea_documenti();
  void crea_magazzino();
  void crea_pulsanti();
  void apri();
  void svuota();

  documenti::RiepilogoBanco riepilogo_;

  QTabWidget* TabPro1 = nullptr;
  CampoData* text1 = nullptr;
  CampoData* text2 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QComboBox* combo2 = nullptr;
  QListWidget* List1 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QListWidget* List2 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label14 = nullptr;
};

}  // namespace tarvo
