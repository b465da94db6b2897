// The price-list windows: the change of one price (VARLIST), the list print
// as stored and as recomputed (STALIST and CALCLIST, one class), the
// recompute of a list (AGGLIST) and the copy or swap of two lists
// (COPIALIS). Each gathers its fields and calls src/warehouse/listini.h.
#pragma once

#include <QWidget>
#include <array>

#include "warehouse/listini.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo {

class CampoArticolo;
class CampoNumero;
class CampoTesto;

// A price-list number field: at most two digits, 1 to 50 as typed (a key
// that would make it 0 or more than 50 beeps and changes nothing); with
// `controlla`, on leaving it empty the computer beeps and the focus comes
// back.
CampoTesto* campo_numero_listino(QWidget* finestra, const char* nome, const QString& iniziale, bool controlla = true);
// The number the field holds, 0 when empty.
int numero_listino(const QLineEdit* campo);
// The check of the click: true for 1..50; otherwise a beep and the focus on
// the field.
[[nodiscard]] bool listino_del_campo(QLineEdit* campo);

// The three percentage fields "Sconto/Maggior.:" (sign and two digits) and
// the eight rounding options, "nnnnn,nn" ticked.
struct CampiRicalcolo {
  std::array<QLineEdit*, 3> sconti{};
  std::array<QRadioButton*, 8> regole{};  // Option6, Option20, Option7 .. Option12
  Ricalcolo ricalcolo() const;
};
CampiRicalcolo campi_ricalcolo(QWidget* finestra, QGridLayout* g, int riga);

class AGGLIST : public QWidget {
  Q_OBJECT
 public:
  explicit AGGLIST(QWidget* parent = nullptr);
  void command1_click();

 private:
  void crea_campi(QGridLayout* g);

  CampoTesto* text1_ = nullptr;
  std::array<QLineEdit*, 3> filtri_{};  // text2..text4
  CampiRicalcolo ricalcolo_;
};

// STALIST (calcolato false) and CALCLIST (calcolato true).
class StampaListino : public QWidget {
  Q_OBJECT
 public:
  explicit StampaListino(bool calcolato, QWidget* parent = nullptr);
  void command1_click();
  void scegli_descrizione();  // Option1 or Option2 clicked

 private:
  void crea_campi(QGridLayout* g);
  void crea_opzioni(QGridLayout* g, int riga);

  bool calcolato_;
  CampoTesto* text1_ = nullptr;
  std::array<QLineEdit*, 3> filtri_{};  // text2..text4
  QRadioButton* Option1_ = nullptr;
  QRadioButton* Option2_ = nullptr;
  QRadioButton* Option4_ = nullptr;
  QRadioButton* Option5_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QCheckBox* Check2_ = nullptr;  // STALIST
  CampiRicalcolo ricalcolo_;     // CALCLIST
  QLineEdit* text6_ = nullptr;   // CALCLIST
};

class VARLIST : public QWidget {
  Q_OBJECT
 public:
  explicit VARLIST(QWidget* parent = nullptr);
  void controlla_codice();  // text1 left, or a pick-list closed
  void command1_click();

 private:
  void crea_campi(QGridLayout* g);

  CampoTesto* text3_ = nullptr;
  CampoArticolo* text1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label4_ = nullptr;
  CampoNumero* text2_ = nullptr;
};

class COPIALIS : public QWidget {
  Q_OBJECT
 public:
  explicit COPIALIS(QWidget* parent = nullptr);
  void command1_click();

 private:
  CampoTesto* text1_ = nullptr;
  CampoTesto* text2_ = nullptr;
  QCheckBox* Check1_ = nullptr;
};

}  // namespace tarvo
