// The dialogs of the spreadsheet window's context menu: row height or column
// width (fogliod1), number format (fogliod2), sort (fogliod3) and the print
// settings (FOGLIO2). Each is modal, works
// on the sheet of the spreadsheet window and its selection, and closes after
// "OK" or "&Annulla"; "&Annulla" changes nothing. Without a spreadsheet
// window they show nothing of a sheet and change nothing.
#pragma once

#include <QWidget>
#include <cstdint>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo {

class FoglioDati;

// What the four sheet dialogs share: the modal window of the context menu,
// placed on load, with the right button's edit menu on its text fields.
class DialogoFoglio : public QWidget {
  Q_OBJECT
 public:
  QPushButton* command1 = nullptr;  // "OK"
  QPushButton* Command2 = nullptr;  // "&Annulla"

 protected:
  DialogoFoglio(const char* nome, const QString& titolo, QWidget* parent);
  // The OK/Annulla row, the edit menu and the placement (divisor 8 of the
  // standard set-up, 2 for the middle of the screen); the last step of the
  // constructor.
  void completa(QBoxLayout* layout, int divisore_altezza = 8);
  // The sheet of the spreadsheet window, or nullptr.
  static FoglioDati* foglio();
  // After a change: the window shows it and counts it as an edit.
  static void foglio_cambiato();
  virtual void conferma() = 0;
};

// Row height (misura_foglio 1) or column width (2) of the selection.
class fogliod1 : public DialogoFoglio {
  Q_OBJECT
 public:
  explicit fogliod1(QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;
  QLineEdit* text1 = nullptr;

 protected:
  void conferma() override;

 private:
  int16_t misura_ = 0;
};

// "Formato numero": the format of the selection, chosen or typed.
class fogliod2 : public DialogoFoglio {
  Q_OBJECT
 public:
  explicit fogliod2(QWidget* parent = nullptr);
  QListWidget* List1 = nullptr;
  QLineEdit* Text1 = nullptr;

 protected:
  void conferma() override;
};

// "Ordinamento": sort of the selection by rows or by columns on a key.
class fogliod3 : public DialogoFoglio {
  Q_OBJECT
 public:
  explicit fogliod3(QWidget* parent = nullptr);
  QRadioButton* Option1 = nullptr;  // "Per riga"
  QRadioButton* Option2 = nullptr;  // "Per colonna"
  QRadioButton* Option3 = nullptr;  // "Crescente"
  QRadioButton* Option4 = nullptr;  // "Decrescente"
  QComboBox* combo1 = nullptr;

 protected:
  void conferma() override;

 private:
  void riempi_chiavi(const QStringList& chiavi);
};

// "Impostazioni stampa": header, footer, orientation and grid of the sheet's
// print; "Formato pagina" opens the page format.
class FOGLIO2 : public DialogoFoglio {
  Q_OBJECT
 public:
  explicit FOGLIO2(QWidget* parent = nullptr);
  QLineEdit* text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QRadioButton* Option7 = nullptr;  // "Orientamento verticale"
  QRadioButton* Option8 = nullptr;  // "Orientamento orizzontale"
  QCheckBox* Check1 = nullptr;      // "Stampa griglia"
  QPushButton* Command3 = nullptr;  // "&Formato pagina..."

 protected:
  void conferma() override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

// Registers "fogliod1", "fogliod2", "fogliod3" and "FOGLIO2".
void registra_dialoghi_foglio();

}  // namespace tarvo
