// VISMAG, the article card: one article at a time, read only, with its
// identity, running totals and prices, its 50 price lists, its picture, and
// the monthly sold or bought figures of the working year and the previous
// one as a table and as a chart.
#pragma once

#include <QWidget>
#include <array>

#include "warehouse/scheda_magazzino.h"

class QChart;
class QChartView;
class QBarSet;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class CampoArticolo;

class VISMAG : public QWidget {
  Q_OBJECT
 public:
  explicit VISMAG(QWidget* parent = nullptr);

  // Loads the article whose code stands in text1: an empty field does
  // nothing; an unknown code beeps and keeps the field and the card; a found
  // one fills the card, empties the statistics table and the chart, and
  // leaves the field empty with the focus.
  void carica_articolo();
  // The article after (Down) or before (Up) the one shown, in code order.
  void scorri(bool successivo);
  void command2_click();  // "&Carica dati"
  void Command5_click();  // "C&opia"
  // Draws the chart from the figures: quantities or values in thousands.
  void disegna_grafico(bool valori);

  // The chart's points of column 0 (working year) or 1 (previous year).
  std::array<double, 12> punti(int colonna) const;
  QChartView* grafico() const { return VtChart1; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* crea_parametri();
  QWidget* crea_contabile();
  QWidget* crea_listini();
  QWidget* crea_statistiche();
  QWidget* crea_grafici();
  QWidget* crea_immagine();
  void colora_schede();
  QLabel* valore(QWidget* w, const QString& nome);
  void mostra_immagine(const QString& nome);
  void svuota_statistiche();
  void azzera_grafico();
  void mostra_menu_grafico(const QPoint& p);  // the chart's popup at `p`
  Statistica statistica() const;

  CampoArticolo* text1 = nullptr;
  QTabWidget* TabPro1 = nullptr;
  QLabel* Picture1 = nullptr;
  std::array<QLabel*, 13> A1{}, B1{}, A2{}, B2{};
  QLabel* Label66 = nullptr;
  QLabel* Label71 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* option4 = nullptr;
  QChartView* VtChart1 = nullptr;
  std::array<QBarSet*, 2> serie_{};
  StatisticaArticolo figure_;
};

}  // namespace tarvo
