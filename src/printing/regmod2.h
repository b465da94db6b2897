// REGMOD2: the graphic layout designer. The first tab places the field
// boxes and lines of the head and tail bands one element at a time, the
// second holds the body table and its columns, the third shows the page
// drawn with the codes or with placeholders; the layout is loaded, saved and
// deleted through the graphic layout files.
#pragma once

#include <QColor>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "printing/documenti/progetto_grafico.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class VistaAnteprima;
namespace stampa {
class Superficie;
}

// What the designer asks of the desktop; tests replace the functions.
struct PiattaformaRegmod2 {
  // The colour dialog, starting from a Windows RGB value: the colour chosen,
  // or nothing when it was cancelled.
  std::function<std::optional<uint32_t>(uint32_t iniziale, QWidget* finestra)> scegli_colore;
  // The picture files of the layouts' folder, by the designer's pattern.
  std::function<QStringList()> elenco_immagini;
  // The fonts of the printer, in its order.
  std::function<QStringList()> caratteri_stampante;
};
PiattaformaRegmod2& piattaforma_regmod2();
// Puts the desktop's own functions back.
void ripristina_piattaforma_regmod2();

// A colour swatch: a label painted in a Windows RGB colour.
class Campione : public QLabel {
  Q_OBJECT
 public:
  explicit Campione(QWidget* parent = nullptr);
  uint32_t colore() const { return colore_; }
  void imposta(uint32_t rgb);

 private:
  uint32_t colore_ = 0;
};

class REGMOD2 : public QWidget {
  Q_OBJECT
 public:
  explicit REGMOD2(QWidget* parent = nullptr);
  ~REGMOD2() override;

  const documenti::ProgettoGrafico& progetto() const { return progetto_; }
  const stampa::Superficie& anteprima() const { return *vs_; }

  // The handlers, by the names of their controls.
  void Combo5_LostFocus();  // loads the layout named
  void Command12_click();   // "&Registra"
  void Command13_click();   // "&Stampa tracciato"
  void Command19_click();   // "&Elimina modulo"
  void Command14_click();   // "&Annulla"
  void Command5_click();    // "&Inserisci" the element
  void command6_click();    // "&Elimina" the element
  void Command7_click();    // "I&nserisci" the column
  void text51_LostFocus();  // "Righe:"
  void text52_LostFocus();  // "Colonne:"
  void Command15_click();   // "Ri&empi campi"
  void Command16_click();   // "&Mostra codici"
  void Command17_click();   // "S&tampa"

  QTabWidget* TabPro1 = nullptr;
  QPushButton* Command12 = nullptr;
  QPushButton* Command13 = nullptr;
  QPushButton* Command19 = nullptr;
  QPushButton* Command14 = nullptr;
  QLabel* Label39 = nullptr;

  // "Campi testa/coda"
  QComboBox* Combo5 = nullptr;
  QSpinBox* CSSpin1 = nullptr;
  QLabel* Label13 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QLineEdit* text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* text3 = nullptr;
  QLineEdit* text33 = nullptr;
  QComboBox* Combo1 = nullptr;
  QComboBox* combo2 = nullptr;
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  QCheckBox* Check3 = nullptr;
  Campione* Label5 = nullptr;
  QPushButton* command8 = nullptr;
  QComboBox* combo3 = nullptr;
  QComboBox* Combo4 = nullptr;
  Campione* Label9 = nullptr;
  QPushButton* command1 = nullptr;
  Campione* Label10 = nullptr;
  QPushButton* Command2 = nullptr;
  QRadioButton* Option5 = nullptr;
  QRadioButton* Option6 = nullptr;
  QLabel* label100 = nullptr;
  QComboBox* Combo100 = nullptr;
  QLineEdit* text100 = nullptr;
  QCheckBox* Check4 = nullptr;
  QComboBox* combo250 = nullptr;
  QLineEdit* text11 = nullptr;
  QLineEdit* text13 = nullptr;
  QLineEdit* text12 = nullptr;
  QLineEdit* text14 = nullptr;
  QLineEdit* text15 = nullptr;
  Campione* Label11 = nullptr;
  QPushButton* command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* command6 = nullptr;

  // "Campi righe centrali"
  QLineEdit* text51 = nullptr;
  QLineEdit* text52 = nullptr;
  QLineEdit* text53 = nullptr;
  QLineEdit* text54 = nullptr;
  QComboBox* Combo8 = nullptr;
  Campione* Label18 = nullptr;
  QPushButton* command10 = nullptr;
  QSpinBox* CSSpin2 = nullptr;
  QGroupBox* Frame1 = nullptr;  // the column title, "Colonna 1"
  QLineEdit* text55 = nullptr;
  QComboBox* Combo10 = nullptr;
  QComboBox* Combo9 = nullptr;
  QCheckBox* Check8 = nullptr;
  QCheckBox* Check7 = nullptr;
  QCheckBox* Check6 = nullptr;
  Campione* Label21 = nullptr;
  QPushButton* Command11 = nullptr;
  QComboBox* Combo7 = nullptr;
  Campione* Label17 = nullptr;
  QPushButton* Command9 = nullptr;
  QRadioButton* Option8 = nullptr;
  QRadioButton* Option7 = nullptr;
  QLabel* Label16 = nullptr;
  QComboBox* Combo6 = nullptr;
  QLineEdit* text56 = nullptr;
  QPushButton* Command7 = nullptr;

  // "Anteprima"
  VistaAnteprima* VS = nullptr;
  QPushButton* Command15 = nullptr;
  QPushButton* Command16 = nullptr;
  QPushButton* Command17 = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  QWidget* crea_scheda_elementi();
  QWidget* crea_scheda_colonne();
  QWidget* crea_scheda_anteprima();
  void collega();
  void carica();
  void riempi_immagini();
  void tipo_elemento(bool campo);
  void contenuto_elemento(bool codice);
  void contenuto_colonna(bool codice);
  void scegli_colore(Campione* campione, bool fuoco_su_annulla);
  void spin_elemento(int n);
  void mostra_elemento(int n);
  void mostra_colonna(int n);
  void disegna(documenti::VarianteDisegno v);
  // The preview with a run of "*" for each code, every body row filled; and
  // the preview with the codes themselves.
  void riempi_campi();
  void mostra_codici();
  // Both code lists filled from the code list, and one entry added to both
  // with its length kept for riempi_campi.
  void carica_lista_codici();
  void aggiungi_codice_lista(const QString& voce);

  documenti::CampiElemento campi_elemento() const;
  void mostra_campi(const documenti::CampiElemento& c);
  documenti::CampiColonna campi_colonna() const;
  void mostra_campi(const documenti::CampiColonna& c);
  documenti::CampiTestata campi_testata() const;

  documenti::ProgettoGrafico progetto_;
  std::unique_ptr<stampa::Superficie> vs_;
  int spin_precedente_ = 1;
  bool in_spin_ = false;
};

}  // namespace tarvo
