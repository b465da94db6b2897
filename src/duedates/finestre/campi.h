// Edit fields of the due-date windows: the date field with its mask and the
// working year, and the keypad's decimal key typing the decimal comma.
#pragma once

#include <QLineEdit>

namespace tarvo {

// A date field "dd/mm/yyyy" whose empty places show "_". With
// `maschera_in_ingresso` every entry into the field replaces its text with
// maschera_data ("__/__/" and the working year). lasciato() is emitted when
// the focus leaves it.
class CampoData : public QLineEdit {
  Q_OBJECT
 public:
  explicit CampoData(QWidget* parent, bool maschera_in_ingresso = true);
  // The text as the field shows it, "_" in the empty places.
  QString testo() const { return displayText(); }
  void imposta(const QString& testo) { setText(testo); }
  // Puts the focus back after the current event.
  void riprendi_fuoco();

 Q_SIGNALS:
  void entrato();
  void lasciato();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool maschera_in_ingresso_;
};

// The decimal key of the numeric keypad types the decimal comma in every
// edit field inside `finestra`, the right button on an edit field shows the
// edit popup, and Esc closes the window when `esc_chiude`.
void installa_tasti_finestra(QWidget* finestra, bool esc_chiude);

// A plain edit field that tells when the focus leaves it.
class CampoTesto : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
 Q_SIGNALS:
  void lasciato();

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    Q_EMIT lasciato();
  }
};

}  // namespace tarvo
