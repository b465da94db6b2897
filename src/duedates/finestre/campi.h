// Edit fields of the due-date windows: the date field with its mask and the
// working year, and the keypad's decimal key typing the decimal comma.
#pragma once

#include <QLineEdit>

class QGridLayout;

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
  // True while nothing was typed over the mask: the field shows
  // maschera_data or only "_" in its places.
  bool non_digitata() const;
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

// The start and end dates of a print window, each after its label
// ("Label1", "Label2"), on rows `riga` and `riga` + 1 of `griglia`.
struct CampiPeriodo {
  CampoData* dal = nullptr;
  CampoData* al = nullptr;
};
CampiPeriodo campi_periodo(QWidget* finestra, QGridLayout* griglia, int riga, const QString& etichetta_dal,
                           const QString& nome_dal, const QString& etichetta_al, const QString& nome_al);

// The rules of the journal prints' period fields: Esc in the start date
// closes `finestra`; the start date left untyped becomes today, and one
// outside the working year is refused (controlla_data_esercizio shows its
// message) with the focus back on it; the end date left untyped takes the
// start date.
void regole_periodo_giornale(QWidget* finestra, const CampiPeriodo& p);

// The period checked when a print starts: the end date must be valid
// (controlla_data shows its own message) and not before the start (beep,
// "La data finale è minore della data iniziale", style 48, "Errore");
// otherwise the focus goes to the end date and the result is false. When
// true, `dal` and `al` hold the two dates as "yyyymmdd".
bool periodo_valido(const CampiPeriodo& p, QString& dal, QString& al);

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
