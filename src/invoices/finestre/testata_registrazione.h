// The header fields of the journal-entry windows with the VAT grid (the
// invoices and credit notes, the takings): each field after its label on the
// header's grid, in the fixed-pitch font, its focus and key events seen by
// the window; the total; the exit from a date field; the
// reading of a number field's text; what a confirmation leaves.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

#include "invoices/fattura.h"
#include "invoices/tipi_fattura.h"

class QGridLayout;
class QLineEdit;
class QWidget;

namespace tarvo {

class CampoData;

class TestataRegistrazione {
 public:
  // The fields go on `griglia`, children of `finestra`, which filters their
  // events.
  TestataRegistrazione(QWidget* finestra, QGridLayout* griglia) : finestra_(finestra), griglia_(griglia) {}

  // Field `nome` of at most `lunghezza` characters on row `riga`, in pair of
  // columns `colonna` (the label `etichetta`, then the field): `w` when given
  // (a date, an account), else a plain field.
  QLineEdit* campo(const char* nome, int lunghezza, int riga, int colonna, const QString& etichetta,
                   QLineEdit* w = nullptr) const;
  // A number field (campo_numerico) of at most `lunghezza` digits, not
  // below `minimo` when that is above 0 (a register 1 .. 9); another key
  // typed beeps and is not taken.
  QLineEdit* cifre(const char* nome, int lunghezza, int riga, int colonna, const QString& etichetta,
                   int minimo = 0) const;
  // The total of the grid, `text6` of 20 characters, reached by a click
  // only, right-aligned: read-only on grey, or, `digitabile`, an amount
  // field (CampoImporto) the user may type into.
  QLineEdit* totale(int riga, int colonna, const QString& etichetta, bool digitabile = false) const;

 private:
  QWidget* finestra_;
  QGridLayout* griglia_;
};

// What the window does after its confirmation: refused, the focus goes to
// `campo` (nullptr: it stays where it is); registered, a revision closes
// `finestra` and a new entry empties it for the next (`svuota`).
void dopo_conferma(QWidget* finestra, fatture::Modo modo, bool registrata, QWidget* campo,
                   const std::function<void()>& svuota);

// The exit from a date field: one left with nothing typed takes
// `predefinita`; then `controllo` (controlla_data, controlla_data_esercizio)
// checks it and shows its message. False, with the focus put back on the
// field, when it refuses.
bool data_lasciata(CampoData* campo, const QString& predefinita, int16_t (*controllo)(QString&));

// The number a number field's text holds: digits only, at most nine of them,
// blanks around ignored; an empty field is 0. False for any other text.
bool leggi_numero_campo(const QString& testo, int32_t& numero);
// As above, 0 for a text that does not read (the handlers' look-ups).
int32_t numero_campo(const QLineEdit* w);
// A number as its field shows it: nothing for 0.
QString testo_numero_campo(int32_t n);

// The confirmation's reading of a typed field, once: a date field's text
// into `data` (leggi_data), a number field's into `numero`. A text that does
// not read is refused as the checks refuse a wrong value of field `nome`
// (fatture::rifiuta_testo; a document number of `cifre` digits): false then,
// with the field in `esito`. A window without the field (nullptr) reads it
// as nothing typed.
bool data_letta(const CampoData* campo, fatture::Campo nome, QDate& data, fatture::Esito& esito);
bool numero_letto(const QLineEdit* campo, fatture::Campo nome, int cifre, int32_t& numero, fatture::Esito& esito);

}  // namespace tarvo
