// The page format dialog: paper size and margins in centimetres, kept in the
// page settings (core/base/formato_pagina.h) that the sheet's print uses.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

// "Formato pagina", modal: "OK" (enabled only while the boxes hold a valid
// format) stores the page settings and closes, "&Annulla" keeps them.
class frmPageDlg : public QWidget {
  Q_OBJECT
 public:
  explicit frmPageDlg(QWidget* parent = nullptr);
  QLineEdit* txtLeftMargin = nullptr;
  QLineEdit* txtTopMargin = nullptr;
  QLineEdit* txtRightMargin = nullptr;
  QLineEdit* txtBottomMargin = nullptr;
  QComboBox* cboPaperSize = nullptr;
  QLineEdit* txtPaperWidth = nullptr;
  QLineEdit* txtPaperHeight = nullptr;
  QLabel* lblMeasurement[6] = {};
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void carica();
  void collega();
  void scelta_carta(int posizione);
  // btnOK is enabled exactly when the six boxes hold a valid format.
  void controlla();
  // The paper list follows the width and length typed.
  void riconosci();
  void conferma();
};

// Registers "frmPageDlg".
void registra_dialogo_pagina();

}  // namespace tarvo
