// REGMOD: the designer of character-grid layouts. The layout's name, its
// four counts, the head row and the tail row shown (chosen with their
// spins), the body-row template, the column rulers over each row, and the
// field-code lists whose double click appends a code to the row last left.
// Saves, deletes and loads through printing/documenti/moduli_carattere.h.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "core/record/moduli.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace tarvo {

class REGMOD : public QWidget {
  Q_OBJECT
 public:
  explicit REGMOD(QWidget* parent = nullptr);

  QComboBox* Combo1 = nullptr;  // "Nome del modulo"
  QLineEdit* text2 = nullptr;   // "Colonne:"
  QLineEdit* text3 = nullptr;   // "Righe di testa:"
  QLineEdit* text4 = nullptr;   // "Righe centrali:"
  QLineEdit* text5 = nullptr;   // "Righe di coda:"
  QScrollArea* vsViewPort1 = nullptr;
  std::array<QLabel*, 7> LAB{};  // LAB1..LAB6: a pair of rulers over each row box
  QLineEdit* RTESTA = nullptr;
  QLineEdit* RCENTRO = nullptr;
  QLineEdit* RCODA = nullptr;
  QSpinBox* Spin1 = nullptr;  // head row shown
  QLabel* Label1 = nullptr;
  QSpinBox* Spin3 = nullptr;  // tail row shown
  QLabel* Label3 = nullptr;
  QListWidget* List1 = nullptr;  // codes by description
  QListWidget* List2 = nullptr;  // codes in code order
  QPushButton* CSCmdBtn1 = nullptr;
  QPushButton* Command1 = nullptr;  // "&Registra"
  QPushButton* Command4 = nullptr;  // "&Elimina"
  QPushButton* Command2 = nullptr;  // "&Annulla"

  // The window's state.
  std::array<QString, RIGHE_MODULO + 1> testa_modulo;  // head rows 1..50
  std::array<QString, RIGHE_MODULO + 1> coda_modulo;   // tail rows 1..50
  int sezione_attiva = 0;      // the row box last left: 1 head, 2 body, 3 tail
  int elenco_alternativo = 0;  // 0 List1 shown, 1 List2
  bool carica_in_corso = false;

  // Appends the code of a list entry to the row box last left.
  void inserisci_voce(const QString& voce);
  // The row boxes' length limit; 0 while there is none.
  int limite_righe() const { return limite_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_testata();
  void crea_griglia();
  void crea_elenchi();
  // The code lists filled, and one code entry added to both: in code order
  // to List2, at its place by label to List1.
  void carica_elenco_codici();
  void aggiungi_codice(const QString& voce);
  void collega();
  void elenca_nomi();
  void imposta_limite(int limite);
  void combo1_lasciato();
  void numero_lasciato(QLineEdit* campo);
  void command1_click();
  void command4_click();
  void azzera_finestra();

  int limite_ = 0;
};

}  // namespace tarvo
