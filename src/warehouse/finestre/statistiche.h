// The six statistics windows of what was sold and bought in a date range:
// STVXART, STAQXART (by article), STVXclix, STAQXFOR (by customer or
// supplier), STAXCLI and STAXper (totals per article). One class; the
// statistic gives the name, caption and field. Each gathers its fields and
// calls src/warehouse/statistiche.h.
#pragma once

#include <QWidget>

#include "warehouse/statistiche.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace tarvo {

class CampoArticolo;
class CampoConto;
class CampoData;

class FinestraStatistica : public QWidget {
  Q_OBJECT
 public:
  explicit FinestraStatistica(StatisticaMovimenti tipo, QWidget* parent = nullptr);
  void controlla_articolo();  // text1 (article) left, or a pick-list closed
  void controlla_parte();     // text1 (customer or supplier) left
  void command1_click();      // "OK"

 private:
  void crea_campo(QGridLayout* g);
  void crea_date(QGridLayout* g);
  // The from and to dates checked and turned into "yyyymmdd"; false after a
  // refusal, the focus on the date refused.
  bool date_valide(QString& dal, QString& al);

  StatisticaMovimenti tipo_;
  CampoArticolo* articolo_ = nullptr;  // text1 by article
  CampoConto* parte_ = nullptr;        // text1 by party, STAXCLI
  QLabel* Label4_ = nullptr;           // the article's description
  CampoData* text2_ = nullptr;
  CampoData* text3_ = nullptr;
  QCheckBox* Check1_ = nullptr;
};

}  // namespace tarvo
