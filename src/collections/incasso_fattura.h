// Collection of customer invoices (MCIF, "if") and payment of supplier
// invoices (MCPF, "pf"): the two kinds, the party's open instalments as the
// window lists them, the remembered counter-account per party, and the
// registration of up to ten instalments in one journal registration.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/record/ricerca.h"
#include "duedates/scadenzari.h"

namespace tarvo {

enum class TipoIncasso { Incasso, Pagamento };

// Everything in which a payment differs from a collection.
struct DescrittoreIncasso {
  QString tipo_movimento;          // "if" / "pf"
  QString conto_abbuoni;           // "00020" / "00015"
  Scadenzario scadenzario;         // customers' cash remittances / suppliers
  QString chiave_memoria;          // "IF" / "PF" in front of the party's code
  int cifre_numero;                // last characters of numero_fattura read as the number: 5 / 6
  QString didascalia;              // window caption
  QString etichetta_parte;         // "Cliente:" / "Fornitore:"
  QString comando_nuovo;           // caption of the new-party button
  QString descrizione_iniziale;    // "Incasso fattura" / "Pagamento fattura"
  QString messaggio_parte;         // party missing
  QString messaggio_importo;       // amount missing
  QString finestra_acconto;        // the part-payment window of the same kind
  QString finestra_note_credito;   // "SCADNC2" / "SCADNC1"
  QString finestra_nuova_parte;    // "RCLIENTE" / "regforn"
  int16_t posizione_base;          // first error position (344 / 201)
  bool contropartita_in_dare;      // the cash side: debit for a collection
};

const DescrittoreIncasso& descrittore_incasso(TipoIncasso t);

// True when an account of kind `tipo_conto` may be the party: "c" for a
// collection, "f" or "ag" for a payment.
bool parte_ammessa(TipoIncasso t, const QString& tipo_conto);

// The invoice number a ledger record stands for: the number with which its
// last 5 (customers) or 6 (suppliers) characters begin, 0 when none.
int64_t numero_fattura_scadenza(TipoIncasso t, const QString& numero_fattura);

// The first columns of every list line of an instalment: the number in 6,
// two blanks, the invoice date "dd/mm/yyyy" ("//" when it has none), a blank
// and the amount "##,###,##0.00" right-aligned in 14.
QString colonne_fattura(TipoIncasso t, const VoceScadenza& v);

// One line of the open-instalment list: number in 6, two blanks, invoice
// date, a blank, amount "##,###,##0.00" in 14, three blanks, due date, ten
// blanks, then the primary key as the last eight characters.
QString riga_partita_aperta(TipoIncasso t, const VoceScadenza& v);

// The primary key at the end of a list line (its last eight characters).
QString chiave_partita_da_riga(const QString& riga);

// The party's open instalments in ascending due date (credit notes
// included), walking key 7 from the party's code, into `out`. Opens and
// closes the ledger; a failed open is reported by the open procedure, a
// failed read under the ledger: both answer false with `out` empty and the
// status in stato_archivio.
[[nodiscard]] bool leggi_partite_aperte(TipoIncasso t, const QString& codice_parte, std::vector<VoceScadenza>& out);

// As leggi_partite_aperte, for a list to show: a failure is told and gives
// none.
std::vector<VoceScadenza> partite_aperte(TipoIncasso t, const QString& codice_parte);

// True when the party has an open instalment with a negative amount.
bool note_credito_aperte(TipoIncasso t, const QString& codice_parte);

// The instalment `chiave` of the kind's ledger as it is stored now (opens
// and closes the ledger): found, not there, or a read that failed (told,
// the open's failure by the open procedure, a read's under the ledger).
[[nodiscard]] Ricerca cerca_partita(TipoIncasso t, const QString& chiave, VoceScadenza& v);

// True when cerca_partita found the instalment.
[[nodiscard]] bool leggi_partita(TipoIncasso t, const QString& chiave, VoceScadenza& v);

// The name of the counter-account last registered with the party ("IF"/"PF"
// and the party's code in archive 51), when that account still exists;
// empty otherwise. A read that fails is told under its archive and gives
// an empty name.
QString contropartita_ricordata(TipoIncasso t, const QString& codice_parte);

// Stores the counter-account of the party for the next registration (mode
// 0: added or replaced). Reports nothing; stato_archivio holds the outcome.
void memorizza_contropartita(TipoIncasso t, const QString& codice_parte, const QString& codice_contropartita);

constexpr int RIGHE_INCASSO = 10;

// One row of the grid as the window shows it.
struct RigaIncasso {
  QString numero;          // invoice number, digits
  QString data_fattura;    // "dd/mm/yyyy" or empty
  QString importo_testo;   // as shown; empty when nothing was typed
  double importo = 0;
  QString data_scadenza;   // "dd/mm/yyyy" or empty
  QString abbuono_testo;   // as shown; empty when nothing was typed
  double abbuono = 0;
  // The instalments the row is bound to, by their keys: the one picked from
  // the open-instalment list, or, loaded for revision, those it settled or
  // reduced; empty for a row typed. A row whose invoice number or date is
  // no longer theirs (or, picked, whose due date is none of theirs) is a
  // row typed.
  QStringList rate;
};

struct Incasso {
  QString data_registrazione;  // "dd/mm/yyyy", a date of the working year
  QString numero_documento;    // digits, at most 6; may be empty
  QString data_documento;      // "dd/mm/yyyy"; empty or the bare mask: the registration date
  QString descrizione;
  QString intestatario;        // the party's name
  QString importo_testo;
  double importo = 0;
  QString contropartita;       // the counter-account's name
  std::array<RigaIncasso, RIGHE_INCASSO> righe;
};

// Where the window puts the focus after a refusal.
// A date refused at the registration names its field: the registration
// date, the document date, an invoice row's date (with the row).
enum class CampoIncasso {
  Nessuno,
  Intestatario,
  Contropartita,
  ImportoRiga,
  Importo,
  Scadenza,
  DataRegistrazione,
  DataDocumento,
  DataFattura,
};

struct EsitoIncasso {
  bool registrato = false;
  QString numero;                    // the registration number
  QString codice_intestatario;       // the party's account code
  bool note_credito = false;         // the party still has an open credit note
  CampoIncasso campo = CampoIncasso::Nessuno;
  int riga = -1;                     // the row of a refusal on a row
};

// Registers the collection (payment) `m`. The checks first, in this order,
// each refusal with a beep and its message (style 48) and nothing written:
// the document date (an empty one takes the registration date, written back
// into `m`) not after the registration date; the party given; the amount
// given and not 0; the counter-account given; no discount on a row without
// amount; no negative row amount; the amount equal to the sum of the row
// amounts; the party an account of the kind's kinds and the counter-account
// a sottoconto; where a row's number, invoice date and due date match open
// instalments of two invoices (the same number in two registers), the one
// it settles (scegli_fatture: the one it settles exactly, else the user's
// choice; none chosen registers nothing); no row for less than the open
// instalment it matches (those go through the part-payment window); no row
// of a deferred-VAT invoice not yet collected (controlla_fatture_differite:
// its own window collects it, moving its VAT). Then one registration: the
// counter-account line, one party line per row with an amount above 0, the
// discount pairs (positive discounts first, then negative ones), a kept grid
// row per row whose amount text is not empty, and every open instalment of
// the party that a row with an amount above 0 matches by number, invoice
// date and due date (of the invoice chosen) marked settled on the
// registration date, each naming the registration (TracciaRata); an
// instalment another station settled, changed or removed since the rows were
// checked against it refuses the whole registration ("La rata della fattura
// n. … con scadenza … è stata saldata, modificata o eliminata da un'altra
// postazione: l'incasso non è stato registrato.", or "il pagamento"). Any failure is
// reported at its position and leaves nothing written. After the commit it
// remembers the counter-account and the description, tells the instalments
// it settled that the next year's ledger still holds open
// (avvisa_rate_riportate) and tells whether the party still has an open
// credit note.
[[nodiscard]] EsitoIncasso registra_incasso(TipoIncasso t, Incasso& m);

}  // namespace tarvo
