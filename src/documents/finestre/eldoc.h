// ELDOC: the issued documents of one type, all or within a date range, in a
// grid that can be copied into the spreadsheet. Reads only.
#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "documents/elenco_documenti.h"

class QGridLayout;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace tarvo {

class CampoData;

class ELDOC : public QWidget {
  Q_OBJECT
 public:
  explicit ELDOC(QWidget* parent = nullptr);

  void command2_click();  // "OK": checks the dates and loads the list
  void command1_click();  // "&Copia nel foglio el."
  // Any option: the list emptied, not reloaded.
  void svuota_elenco();

 private:
  void crea_opzioni(QGridLayout* g);
  void crea_date(QGridLayout* g);
  void crea_griglia(QVBoxLayout* v);
  void crea_pulsanti(QVBoxLayout* v);
  void scrivi_intestazioni_elenco();
  void adatta_colonne();
  int slot_scelto() const;

  std::map<int, QRadioButton*> tipi_;  // by option index
  QRadioButton* Option13_ = nullptr;
  QRadioButton* Option14_ = nullptr;
  CampoData* text2_ = nullptr;
  CampoData* text3_ = nullptr;
  QTableWidget* Grid1_ = nullptr;
  std::vector<documenti::RigaElenco> righe_;
};

}  // namespace tarvo
