// The nine-row VAT grid of the journal-entry windows (invoices, credit
// notes, takings, deferred-VAT invoices): per row `controp(i)` (the
// counter-account by name), `imponibile(i)`, `codiva(i)` and `importoiva(i)`.
// It carries the behaviours every such window shares:
//  - the taxable and VAT cells are amount fields (CampoImporto): a sign,
//    digits and a decimal comma with two decimals, any other key beeps;
//  - a counter-account left with a name the window does not accept beeps
//    and takes the focus back;
//  - a taxable amount left is shown in the amount form, the total follows
//    and the focus goes on to the row's VAT code, unless a click or an
//    access key took it where the user wanted it (another cell, a button);
//  - a VAT code left: empty clears the VAT; unknown (or non-deductible where
//    the window says so) beeps and takes the focus back; a code typed in
//    other letters takes the table's ("e" becomes "E"); rate 0 shows the
//    code's description ("CODICE IVA"), unless the cell is left for a button
//    by a click or an access key (a box there would take the button's
//    click), and clears the VAT; otherwise the VAT
//    of the taxable amount in the currency type, half up, or, while the
//    window's split box is ticked, the row's gross is split into net and
//    VAT (iva::scorpora_iva): the amount the user typed in the taxable
//    cell, or, while the cell still holds the net of the row's last split
//    or computation (or the stored net of a revision), that net plus its
//    VAT, so an amount typed VAT included is split once, whatever cell is
//    passed through or code changed afterwards; with the box ticked, a row
//    left without VAT (an empty code, a code of rate 0) shows that gross as
//    its taxable amount, which stays the gross of its next split;
//  - the VAT cells are read-only on a light grey ground until a double click
//    unlocks one; a VAT typed there enters the total when left.
// totale_cambiato() is emitted whenever a row's amounts are left (a taxable
// amount, a VAT code, a VAT cell): the window's total follows the rows then,
// so a total the window lets the user type stands until the next of these,
// and a revision shows its stored total until then. A row the window fills
// itself (riga_proposta) has its VAT and the total worked out at once.
// Before the window stores the rows, ricalcola() works out again what the
// cells left unvisited would have: a row whose taxable amount or VAT code
// differs in value from those its code was last left with (or, with the
// box ticked, whose taxable cell was typed into since: a gross to split)
// gets its VAT as leaving the code gives it, so a code typed and stored by
// the button's key stores the VAT it gives; a VAT the user unlocked and
// typed stays until the row's amount or code changes, also when the same
// amount is typed again. A code cell left for the window's store button
// (clicked, or its mnemonic: pulsante_che_registra) works its row out only
// when ricalcola() would, so the click stores what its key stores, the row
// as the screen showed it: a VAT typed by hand stays, a code or amount
// changed is worked out as leaving the code works it out, a code refused is
// refused once, by the confirmation. Codes compare as the VAT table's key
// compares them in the order its file is kept in: in other letters the same
// code, but two in a table kept in its earlier order ("E" and "e").
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <utility>

#include "invoices/fattura.h"

class QGridLayout;
class QLineEdit;

namespace tarvo {

class GrigliaIva : public QWidget {
  Q_OBJECT
 public:
  struct Regole {
    // Whether a (non-empty) name is accepted as a row's counter-account.
    std::function<bool(const QString&)> accetta_contropartita;
    // Whether the VAT code cell takes a code with a non-deductible share.
    bool accetta_indetraibile = false;
    // While it answers true, a VAT code left splits the taxable cell as gross.
    std::function<bool()> scorporo;
    // The window's total can be typed: ricalcola() moves it only as the
    // leaving of a row's cell would. Otherwise the total is the rows' sum
    // and ricalcola() always works it out again.
    bool totale_digitabile = false;
    // Whether the user typed the total since it last followed the rows:
    // ricalcola() then leaves it, whatever the VAT worked out again does to
    // the rows' sum, for the confirmation's checks to compare.
    std::function<bool()> totale_digitato;
  };

  GrigliaIva(Regole regole, QWidget* parent = nullptr);

  QLineEdit* controp(int i) const { return controp_[i]; }
  QLineEdit* imponibile(int i) const { return imponibile_[i]; }
  QLineEdit* codiva(int i) const { return codiva_[i]; }
  QLineEdit* importoiva(int i) const { return importoiva_[i]; }

  // The rows as the cells show them.
  fatture::Griglia righe() const;
  // Fills the cells (a revision's loading).
  void mostra(const fatture::Griglia& righe);
  // Empties every cell and locks the VAT cells again.
  void svuota();
  // The sum of the rows' taxable amounts and VAT, in the currency type.
  Valuta totale() const;
  // The cell of a row field that a refusal names (nullptr for others).
  QWidget* cella(fatture::Campo c, int riga) const;

  // The cell handlers, by the cell's name; a handler that refuses puts the
  // focus back and returns false. `avanti`: the taxable cell sends the focus
  // on to the row's code (left by Tab, not by a click or an access key that
  // chose where the focus goes). `parla`: a code of rate 0 shows its
  // description (not when the cell is left for a button by a click or an
  // access key: the box would take the button's click).
  bool controp_uscita(int i);
  void imponibile_uscita(int i, bool avanti = true);
  bool codiva_uscita(int i, bool parla = true);
  // The code cell left for the window's store button: the row worked out
  // as leaving the code works it out, silently (a code of rate 0 shows no
  // description, as the button's key shows none), when ricalcola() would
  // work it out again (da_ricalcolare),
  // the VAT shown kept otherwise; then the total, as leaving the code moves
  // it. A code the row refuses changes nothing and says nothing: the
  // confirmation's checks refuse it aloud, once.
  void codiva_per_registrare(int i);
  void importoiva_uscita(int i);
  void importoiva_sblocca(int i);

  // The rows as the screen shows them, worked out again before they are
  // stored: every amount cell in its amount form, the VAT of each row that
  // da_ricalcolare() names computed as leaving the code computes it (a code
  // the cell refuses is left for the confirmation's checks, which refuse it
  // aloud); then the total. A
  // total the user may type moves only as the leaving of a cell would move
  // it: when a row's taxable, code or VAT cell holds the focus (the button
  // reached by its key leaves no cell), or when a row's amounts differ from
  // those the total last followed and the user did not type the total since.
  // Silent: no beep, no message, no focus moved.
  void ricalcola();
  // Row `i`'s counter-account and code were set by the window over what the
  // row held (a remembered row proposed): its VAT is worked out again at
  // once as ricalcola() works it out (following a code that changed, a VAT
  // unlocked and typed included; a code the row refuses changes nothing,
  // for the confirmation's checks), then the total when the rows' amounts
  // differ from those it last followed, unless the user typed it since (an
  // empty row proposed leaves an empty total). What the screen shows is what
  // the confirmation stores. Silent: no beep, no message, no focus moved.
  void riga_proposta(int i);

 Q_SIGNALS:
  void totale_cambiato();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QLineEdit* nuova_cella(QGridLayout* griglia, const char* nome, int i, int colonna, QLineEdit* w = nullptr);
  void blocca_iva(int i, bool bloccata);
  // The VAT of row `i` from its code and taxable amount, as leaving the code
  // gives it; `parla` shows the description of a code of rate 0. False,
  // changing nothing, for a code the row refuses.
  bool calcola_iva(int i, bool parla);
  // The taxable amount and code the row's VAT was last worked out from (or
  // loaded with): the VAT stands while they do.
  struct Base {
    Valuta imponibile;
    QString codice;
    bool valida = false;
    Valuta lordo;  // the row's taxable amount plus its VAT then
  };
  void ricorda_base(int i);
  // Whether the taxable cell holds another amount than the row was last
  // worked out (or loaded) with: true for a row never worked out.
  bool imponibile_cambiato(int i) const;
  // Whether the taxable cell holds an amount the user typed since the row
  // was last worked out (or loaded), even the figure it held, or another
  // amount.
  bool imponibile_digitato(int i) const;
  // The row's gross as a split takes it: the amount typed, or the row's
  // net and VAT when last worked out.
  Valuta lordo(int i) const;
  // Whether row `i` differs from what it was last worked out with: its
  // taxable amount or its code differs in value (codes as the VAT table
  // compares them, stesso_codice_iva), or, with the split on, an amount was
  // typed into its taxable cell since.
  bool da_rifare(int i) const;
  // Whether ricalcola() works row `i` out again: da_rifare(), but never for
  // a row whose code was never left and is empty.
  bool da_ricalcolare(int i) const;
  // Row `i` as ricalcola() takes it: its amounts in their form, its VAT
  // worked out again when da_ricalcolare() says so.
  void ricalcola_riga(int i);
  // totale_cambiato(), the amounts it follows kept.
  void annuncia_totale();
  // The taxable amount and VAT of each row as the cells show them.
  using Importi = std::array<std::pair<double, double>, fatture::RIGHE_GRIGLIA>;
  Importi importi() const;

  Regole regole_;
  std::array<QLineEdit*, fatture::RIGHE_GRIGLIA> controp_{};
  std::array<QLineEdit*, fatture::RIGHE_GRIGLIA> imponibile_{};
  std::array<QLineEdit*, fatture::RIGHE_GRIGLIA> codiva_{};
  std::array<QLineEdit*, fatture::RIGHE_GRIGLIA> importoiva_{};
  std::array<Base, fatture::RIGHE_GRIGLIA> base_{};
  std::array<bool, fatture::RIGHE_GRIGLIA> digitato_{};  // the taxable cell typed into since
  Importi sommati_{};  // the rows' amounts when the total last followed them
  bool in_verifica_ = false;
};

}  // namespace tarvo
