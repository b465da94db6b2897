// The warehouse report windows: the movements in print (STAMOVM) and into the
// spreadsheet (STAMOVM2), the parametric listing (STAPARM), the articles
// under minimum stock (STASCOR), the stock at a date (SITMAG) and the
// inventory (STAINV). Each gathers its fields, calls the report
// of src/warehouse and stays open for another run.
#pragma once

#include <QWidget>
#include <array>

#include "warehouse/stampa_parametrica.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace tarvo {

class CampoArticolo;
class CampoConto;
class CampoData;
struct FiltroArticoli;

// STAMOVM (foglio false) and STAMOVM2 (foglio true).
class STAMOVM : public QWidget {
  Q_OBJECT
 public:
  explicit STAMOVM(bool foglio = false, QWidget* parent = nullptr);

  QString causale() const;   // the type option's code, "" for "Tutti"
  void scegli_tipo();        // a type option clicked
  void lascia_dal();         // text1 left
  void lascia_al();          // text2 left
  void controlla_articolo(); // text3 left
  void controlla_parte();    // text4 left
  void command1_click();     // "OK"

 private:
  void crea_tipi(QGridLayout* g);
  void crea_campi(QGridLayout* g);

  bool foglio_;
  std::array<QRadioButton*, 6> opzioni_{};
  CampoData* text1_ = nullptr;
  CampoData* text2_ = nullptr;
  CampoArticolo* text3_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label5_ = nullptr;
  CampoConto* text4_ = nullptr;
  std::array<QLineEdit*, 3> filtri_{};  // text5..text7 of the sheet
  QCheckBox* Check1_ = nullptr;
};

class STAPARM : public QWidget {
  Q_OBJECT
 public:
  explicit STAPARM(QWidget* parent = nullptr);

  void calcola_larghezza();
  void command1_click();  // "OK": carica_foglio_parametrico with check3, else stampa_listino
  void stampa_listino();
  void carica_foglio_parametrico();

 private:
  void crea_filtri();
  void crea_colonne();
  void crea_scelte();
  void colora_colonne(QWidget* pannello);
  RichiestaParametrica richiesta() const;

  std::array<QLineEdit*, 3> filtri_{};  // text2..text4
  std::array<QCheckBox*, 32> Check2_{};
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QLabel* Label4_ = nullptr;
  QCheckBox* check20_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QCheckBox* check3_ = nullptr;
};

class STASCOR : public QWidget {
  Q_OBJECT
 public:
  explicit STASCOR(QWidget* parent = nullptr);

  void command1_click();

 private:
  std::array<QLineEdit*, 3> filtri_{};  // text2..text4
  QCheckBox* Check1_ = nullptr;
};

class SITMAG : public QWidget {
  Q_OBJECT
 public:
  explicit SITMAG(QWidget* parent = nullptr);

  void lascia_data();  // text1 left
  void command1_click();

 private:
  CampoData* text1_ = nullptr;
  std::array<QLineEdit*, 3> filtri_{};  // text2..text4
  QCheckBox* Check1_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
};

class STAINV : public QWidget {
  Q_OBJECT
 public:
  explicit STAINV(QWidget* parent = nullptr);

  void command1_click();

 private:
  std::array<QLineEdit*, 3> filtri_{};  // text2..text4
  std::array<QRadioButton*, 4> metodi_{};  // Option1, Option2, Option3, Option6
  QCheckBox* Check2_ = nullptr;
  QCheckBox* Check1_ = nullptr;
};

// The three filter fields "Categoria:", "Campo libero 1:", "Campo libero 2:"
// named `nomi` on rows `riga`.. of `g`, and what they hold.
std::array<QLineEdit*, 3> campi_filtro_articoli(QWidget* finestra, QGridLayout* g, int riga,
                                                const std::array<const char*, 3>& nomi,
                                                const std::array<const char*, 3>& etichette);
FiltroArticoli filtro_dei_campi(const std::array<QLineEdit*, 3>& campi);

// Today's date for the heading of a print, "dd/mm/yyyy".
QString data_stampa_magazzino();

}  // namespace tarvo
