// BACK1 "Backup archivi": the backup of a company year, of the common
// archives or of the whole data folder into a zip, in a folder, over
// removable disks or on CD. Shown modally, only when every other window is
// closed, also by the backup reminder at the end of the program.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tarvo {

class ElencoCartelle;

class BACK1 : public QDialog {
  Q_OBJECT
 public:
  explicit BACK1(QWidget* parent = nullptr);
  void Combo1_click();   // a company: its years, the proposed name
  void combo2_click();   // a year: the proposed name
  void Check3_click();   // the whole folder
  void Check4_click();   // the CD
  void Drive1_change(const QString& unita);
  void cboDevices_click();
  void command1_click(); // "OK": the backup
  void Command2_click(); // "&Annulla"

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void crea_controlli();
  void carica_aziende();
  void carica_masterizzatori();
  void stato_cd();
  void carica_velocita();                         // the speeds of the chosen writer
  void avvia_scrittura_cd(const QString& azienda);  // the zip made: the writing starts
  void occupato(bool si);
  void scrittura_finita();

  QComboBox* Combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QComboBox* Drive1_ = nullptr;
  QListWidget* Dir1_ = nullptr;
  ElencoCartelle* cartelle_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QCheckBox* Check3_ = nullptr;
  QCheckBox* Check4_ = nullptr;
  QComboBox* cboDevices_ = nullptr;
  QComboBox* cboWriteSpeed_ = nullptr;
  QLineEdit* text90_ = nullptr;
  QLabel* etichette_cd_[3] = {};
  QLabel* etichette_cartella_[2] = {};
  QPushButton* command1_ = nullptr;
  QPushButton* Command2_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
  QLabel* Label50_ = nullptr;
  int masterizzatore_ = -1;  // the chosen writer's index, -1 for none
  QString zip_temporaneo_;   // the zip for the CD
  QStringList anni_cd_;      // company years a CD backup dates once written
  bool in_corso_ = false;
};

}  // namespace tarvo
