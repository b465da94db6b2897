// APRIAZ: the window that creates a new company with its archives.
#pragma once

#include <QDialog>

class QLineEdit;

namespace tarvo {

class APRIAZ : public QDialog {
  Q_OBJECT
 public:
  explicit APRIAZ(QWidget* parent = nullptr);
  void conferma();             // "OK": creates the company
  const QString& codice_creato() const { return codice_; }
  QString ragione_sociale() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void proponi_anno();
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QString codice_;
};

}  // namespace tarvo
