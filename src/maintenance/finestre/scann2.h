// SCANN2 "Selezione directory": the folder choice of the restore and of the
// parameters' image folder; the folder chosen goes into cartella_scelta
// ("" when cancelled, also by the close box "&Annulla").
#pragma once

#include <QDialog>

namespace tarvo {

class ElencoCartelle;

class SCANN2 : public QDialog {
  Q_OBJECT
 public:
  explicit SCANN2(QWidget* parent = nullptr);
  void command1_click();  // "OK": the folder shown
  void Command2_click();  // "&Annulla": ""

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  ElencoCartelle* cartelle_ = nullptr;
};

}  // namespace tarvo
