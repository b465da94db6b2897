// SCELTA: the choice of company and year, shown modally at start-up and by
// the menu. Its close box ends the program.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;

namespace tarvo {

class SCELTA : public QDialog {
  Q_OBJECT
 public:
  explicit SCELTA(QWidget* parent = nullptr);
  void conferma();                 // "OK"
  void nuova_azienda();            // opens APRIAZ and lists the new company
  void carica_anni(bool dopo_selezione);
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void carica_aziende();
  void leggi_azienda(int16_t posizione);  // the company by name into dataz_lettura
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
};

// Shows Label3 (year, red when not the current year) and Label4 (company) of
// the main window's status panel, when there is one.
void mostra_azienda_corrente();

}  // namespace tarvo
