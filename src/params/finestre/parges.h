// Parges: the program parameters on seven tabs, and the installation mode
// of this workstation on the "Rete" tab.
#pragma once

#include <QWidget>

#include "params/parametri.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class Parges : public QWidget {
  Q_OBJECT
 public:
  explicit Parges(QWidget* parent = nullptr);

  // The program's folder, where "rr" lives; tests point it elsewhere.
  static void imposta_cartella_programma(const QString& cartella);
  static QString cartella_programma();

  void command1_click();  // "OK"
  void Command2_click();  // "&Annulla"
  void command6_click();  // "Aggiungi" a payment type
  void command7_click();  // "Elimina" the selected payment type
  void Option1_click();   // "Monoutente"
  void Option2_click();   // "Rete "

  ValoriParges valori() const;           // the controls' state
  void mostra_valori(const ValoriParges& v);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void crea_schede();
  void crea_ambiente();
  void crea_stampante();
  void crea_contabile();
  void crea_rete();
  void crea_documenti();
  void crea_immagine();
  void crea_excel();
  void crea_comandi();
  void imposta_menu_campi();
  void colora_schede();
  void tasto_f11();
  void aggiorna_rete();
  void scegli_colore();
  void scegli_file(QLineEdit* campo, QLabel* etichetta, const QString& filtro, const QString& cartella);
  void scegli_cartella_immagini();
  bool controlla_sottoconto(QLineEdit* campo);
  void applica_finestra_principale();

  bool rete_letta_ = true;  // "rr" read at opening: only then does OK rewrite it
  // Record "1" read whole for what the window shows: until then OK reads it
  // again and stores nothing.
  bool parametri_letti_ = true;
  bool f11_ = false;  // F11 pressed: field 64 stored as 0
  QTabWidget* TabPro1 = nullptr;
  // "Ambiente"
  QLabel* Label22 = nullptr;
  QRadioButton* Option5 = nullptr;
  QRadioButton* Option6 = nullptr;
  QRadioButton* Option19 = nullptr;
  QRadioButton* Option20 = nullptr;
  QCheckBox* Check21 = nullptr;
  QCheckBox* Check11 = nullptr;
  QCheckBox* Check12 = nullptr;
  QCheckBox* Check3 = nullptr;
  QCheckBox* Check10 = nullptr;
  QCheckBox* Check6 = nullptr;
  QLineEdit* text350 = nullptr;
  QLineEdit* text800 = nullptr;
  QLineEdit* text100 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QCheckBox* Check80 = nullptr;
  // "Stampante"
  QComboBox* Combo77 = nullptr;
  QLineEdit* text50 = nullptr;
  QLineEdit* text51 = nullptr;
  QLineEdit* text801 = nullptr;
  QLineEdit* text802 = nullptr;
  QRadioButton* Option10 = nullptr;
  QRadioButton* Option11 = nullptr;
  QComboBox* Combo5 = nullptr;
  QCheckBox* check1 = nullptr;
  // "Contabile"
  QLineEdit* TEXT901 = nullptr;
  QLineEdit* text1 = nullptr;
  QCheckBox* Check33 = nullptr;
  QCheckBox* check7 = nullptr;
  QLineEdit* Text30 = nullptr;
  QLineEdit* text900 = nullptr;
  // "Rete"
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QLabel* Label28 = nullptr;
  QLabel* Label29 = nullptr;
  QPushButton* Command9 = nullptr;
  // "Documenti"
  QCheckBox* Check5 = nullptr;
  QCheckBox* Check4 = nullptr;
  QComboBox* Combo7 = nullptr;
  QListWidget* List2 = nullptr;
  QLineEdit* Text16 = nullptr;
  QCheckBox* check70 = nullptr;
  // "Immagine"
  QLineEdit* TEXT700 = nullptr;
  QRadioButton* Option7 = nullptr;
  QRadioButton* Option8 = nullptr;
  QRadioButton* Option9 = nullptr;
  QCheckBox* Check17 = nullptr;
  QCheckBox* Check18 = nullptr;
  QCheckBox* Check19 = nullptr;
  // "Excel"
  QCheckBox* Check25 = nullptr;
  QLabel* Label32 = nullptr;
};

}  // namespace tarvo
