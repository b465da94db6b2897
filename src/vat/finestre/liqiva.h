// LIQIVA and LIQIVA1: the VAT settlement of a month or a quarter, and of the
// whole working year; one class with a descriptor each. The user picks the
// options and presses "OK": the settlement prints, and the window stays open
// for the next run. A periodic settlement run as "Definitiva" stores its
// result as the balance the next period starts from, but only once the
// report really went to the printer. Ventilation of the takings and the
// pro-rata exclude each other; interest is asked only in a quarterly run.
#pragma once

#include <QWidget>
#include <array>

#include "vat/finestre/scelta_periodo.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvo {

class CampoImporto;
struct DescrittoreLiquidazione;
// "LIQIVA", "LIQIVA1".
const DescrittoreLiquidazione* descrittore_liquidazione(const QString& nome);

class FinestraLiquidazione : public QWidget, public SceltaPeriodo {
  Q_OBJECT
 public:
  explicit FinestraLiquidazione(const DescrittoreLiquidazione& d, QWidget* parent = nullptr);

  // The periodic settlement only (the period choice too).
  QCheckBox* Check1 = nullptr;           // "Definitiva"
  QCheckBox* Check5 = nullptr;           // "Interessi versamento trimestrale:"
  CampoImporto* text600 = nullptr;       // interest rate
  QLineEdit* text40 = nullptr;           // "Salto righe iniziali:"
  QLineEdit* Text1 = nullptr;            // the note lines
  QLineEdit* Text2 = nullptr;
  // Both.
  QCheckBox* intestazione = nullptr;     // company lines (Check4; Check3 in LIQIVA1)
  QCheckBox* anteprima = nullptr;        // preview (Check3; Check1 in LIQIVA1)
  QCheckBox* Check2 = nullptr;           // "Ventilazione Iva"
  QLabel* etichetta_importo = nullptr;   // "Importo corrispettivi:" (Label2; Label3 in LIQIVA1)
  CampoImporto* text3 = nullptr;         // the takings amount
  QLabel* etichetta_codici = nullptr;    // the excluded codes (Label3; Label4 in LIQIVA1)
  std::array<QLineEdit*, 5> codici{};    // Text4 .. Text8
  QCheckBox* Check7 = nullptr;           // "Pro-rata:  %"
  CampoImporto* text900 = nullptr;       // pro-rata percentage
  QCheckBox* Check6 = nullptr;           // "Totali arrotondati ad un Euro"
  QCheckBox* Check20 = nullptr;          // "Stampa anche descrizione codici"
  QLabel* Label1 = nullptr;              // LIQIVA1: "Dati riepilogativi Iva <year>"

 private:
  void crea_periodo();
  void crea_caselle();
  void crea_ventilazione();
  void crea_note();
  void crea_comandi();
  void collega();
  void abilita(QWidget* campo, bool attivo);
  void command1_click();

  const DescrittoreLiquidazione& d_;
};

}  // namespace tarvo
