// Edit fields of the due-date windows: the date field with its mask and the
// working year, and the keypad's decimal key typing the decimal comma.
#pragma once

#include <QFocusEvent>
#include <QLineEdit>

#include "shell/fuoco.h"

class QGridLayout;

namespace tarvo {

// An edit field under an input mask (dates, times, percentages). A click
// that brings the focus into it puts the caret where Tab does, at the start
// of the mask, so typing fills the mask from its start, each key replacing
// the place it falls on; a click in the field that leaves the caret where
// nothing can be typed (past the last place) puts it on the first place
// still free. A key with no place in the mask (a letter in a time, a comma
// in a percentage, a digit past the last place) beeps. In a mask of whole
// numbers ("#00") a decimal separator ends the number: it beeps, and every
// further key that would type a character beeps too until a character is
// deleted or the field is left ("-5,5" gives "-5"). Everything else is the
// plain edit field's.
class CampoMaschera : public QLineEdit {
  Q_OBJECT
 public:
  explicit CampoMaschera(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool maschera_intera() const;

  bool entrato_col_clic_ = false;
  bool numero_chiuso_ = false;
};

// The date field of every window: "dd/mm/yyyy" under the mask
// "%%/%%/%%%%", digits only, "_" in the places still to type. Typing fills
// the places: a digit typed over a selection writes from its start and leaves
// the rest as it was (the working year of the mask stays); a digit typed
// where no place is free after the caret goes to the first free place; "/"
// closes the day or month typed with one digit ("2/" is "02/") and goes on to
// the next part; any other character is refused with a beep. The focus
// comes in by Tab, by a click, by the window, or as the window first shows
// (the focus it opens with); only a return to the window (after a message,
// another program or a popup) is no entry. On entry the caret stands at the
// start of the field, where Tab puts it. With `maschera_in_ingresso` a field
// entered with nothing typed, or still showing the date the window proposed
// (proponi), shows maschera_data ("__/__/" and the working year), so the
// user types the day and the month; a date typed or otherwise shown stays as
// it is, so a date is never lost by going back to its field. lasciato() is
// emitted when the focus leaves it for another field of the window
// (campo_lasciato: not as the window is closed, left for "Annulla" or
// deactivated).
class CampoData : public CampoMaschera {
  Q_OBJECT
 public:
  explicit CampoData(QWidget* parent, bool maschera_in_ingresso = true);
  // The text as the field shows it, "_" in the empty places.
  QString testo() const { return displayText(); }
  void imposta(const QString& testo) { setText(testo); }
  // Shows `data`, the date the window proposes: while the field shows it, an
  // entry shows maschera_data in its place, as over a field with nothing
  // typed (the window's own handler of the field left untyped puts it back).
  void proponi(const QString& data) {
    proposta_ = data;
    setText(data);
  }
  // True while nothing was typed over the mask: the field shows
  // maschera_data or only "_" in its places.
  bool non_digitata() const;
  // Takes the focus back after a refusal: rimetti_focus(this).
  void riprendi_fuoco();
  // Never narrower than a whole date in the field's font.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void entrato();
  void lasciato();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void prepara_cifra();
  void barra();

  bool maschera_in_ingresso_;
  QString proposta_;
  bool entrato_ = false;  // the focus came in once: the opening is over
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

// An edit field that tells when the focus leaves it for another field of its
// window (campo_lasciato). A field that holds a number calls come_numero()
// with its form.
class CampoTesto : public CampoSelezionato {
  Q_OBJECT
 public:
  using CampoSelezionato::CampoSelezionato;
 Q_SIGNALS:
  void lasciato();

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    CampoSelezionato::focusOutEvent(e);
    if (campo_lasciato(this, e->reason())) Q_EMIT lasciato();
  }
};

}  // namespace tarvo
