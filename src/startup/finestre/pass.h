// The company password windows: the prompt after the company choice (PASS),
// the lock of the running program (PASS2) and the change (PASSW).
#pragma once

#include <QDialog>

#include "startup/password.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

// PASS and PASS2: one field and "OK". The close box ends the program at
// once, the sixth wrong entry too; Esc does nothing. In the mode Conferma
// (the password asked before an operation on a company) Esc, the close box
// and the sixth wrong entry only close the prompt, rejected.
class PASS : public QDialog {
  Q_OBJECT
 public:
  enum class Modo { Accesso, Blocco, Conferma };
  // `memorizzata`: the stored form of the company's password.
  PASS(Modo modo, const QString& memorizzata, QWidget* parent = nullptr);
  void conferma();  // the "OK" handler
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_controlli();
  Modo modo_;
  ControlloPassword controllo_;
  QLineEdit* text1_ = nullptr;
};

// PASS2 for the current company (dataz_lettura).
PASS* crea_pass2(QWidget* parent = nullptr);

// Asks, modally, the password whose stored form is `memorizzata` before an
// operation on a company (PASS in the mode Conferma). True at once when
// the company has no password, and when the right one was typed; false when
// the user gave up (Esc, close box) or typed a wrong one six times. The
// program goes on either way.
bool chiedi_password_operazione(const QString& memorizzata, QWidget* parent = nullptr);

class PASSW : public QDialog {
  Q_OBJECT
 public:
  explicit PASSW(QWidget* parent = nullptr);
  void controlla_attuale();  // "Password attuale" losing the focus
  void conferma();           // "OK"

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void blocca(bool bloccato);
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QLabel* etichetta2_ = nullptr;
  QLabel* etichetta3_ = nullptr;
  QPushButton* command1_ = nullptr;
};

}  // namespace tarvo
