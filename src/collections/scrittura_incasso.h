// What the registration of a collection or payment and its revision share:
// the checks of the fields, the accounts named, the journal lines and kept
// grid rows of one collection, and the settlement date of an instalment.
#pragma once

#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "collections/incasso_fattura.h"
#include "core/record/scadenze.h"
#include "core/base/valuta.h"
#include "journal/registrazione_giornale.h"

namespace tarvo {

// Report positions of one registration of a collection or payment.
struct PosizioniIncasso {
  PosizioniGiornale giornale;             // number, counter-account line, kept rows, release
  PosizioniRiga fattura;                  // a party line of a row
  PosizioniRiga abbuono_parte;            // party line of a positive discount
  PosizioniRiga abbuono_conto;            // discount-account line of a positive discount
  PosizioniRiga abbuono_parte_negativo;   // the same of a negative discount
  PosizioniRiga abbuono_conto_negativo;
  int16_t contropartita = 0;              // counter-account looked up by name
  int16_t parte = 0;                      // party looked up by name
  int16_t saldo = 0;                      // rewrite of an instalment's settlement
};

// The report positions of the kind's collection window (344.. for
// collections, 201.. for payments); the part-payment window uses the same.
PosizioniIncasso posizioni_incasso(TipoIncasso t);

// Runs `corpo` as one registration of the kind: the kind's ledger opened,
// the journal lock taken, the registration over the ledger, the counters and
// the chart begun, the journal service inside it. Commits only when `corpo`
// returns true and nothing failed (a failure is reported where it happened;
// stato_archivio keeps its status). True when committed.
[[nodiscard]] bool registra_nel_giornale(TipoIncasso t, const PosizioniGiornale& p,
                          const std::function<bool(RegistrazioneGiornale&)>& corpo);

// Registers the collection `m` of the party `codice_parte` against the
// counter-account `codice_contropartita` in one registration: the kind's
// ledger opened, the journal lock taken, the lines and kept rows written by
// scrivi_incasso (the first line keeping `rate`), then `scadenze` with the registration's number (the
// changes of the instalments, on the open ledger, inside the same
// registration; a status other than 0 is reported as operation 4 at the
// position p.saldo; a text put into `rifiuto` stops the registration and is
// said, with a beep, once it is rolled back), then the commit. Any failure
// leaves nothing written. After a good commit it remembers the
// counter-account for the party and the description. Returns the
// registration number; empty when nothing was written.
QString registra_con_scadenze(TipoIncasso t, const Incasso& m, const QString& codice_parte,
                              const QString& codice_contropartita, const PosizioniIncasso& p,
                              const RateRegistrazione& rate,
                              const std::function<vmx::Status(const QString& numero, QString& rifiuto)>& scadenze);

// What the fields guard while the user types, checked again for every caller
// before anything else: the registration date a valid date of the working
// year, the document date and the invoice date of every row that carries
// one valid dates (the date check's own message), the document number and
// the rows' invoice numbers of six digits at most ("Il numero del documento
// può avere al massimo sei cifre"), every amount a finite
// number within the journal's range ("IMPORTO NON VALIDO", focus on the
// field); the amounts are then rounded to the cent in `m`. True when all
// passed.
bool controlla_ingresso_incasso(Incasso& m, EsitoIncasso& esito);

// The checks every registration of the kind makes first, in this order, each
// refusal with a beep, its message (style 48, "Errore") and `esito.campo`:
// the party given; the amount given and not 0; the counter-account given; no
// discount on a row without amount. True when all passed.
bool controlla_campi_incasso(TipoIncasso t, const Incasso& m, EsitoIncasso& esito);

// The account codes of the party and the counter-account as the chart has
// them now: the party of the kind's kinds, the counter-account a sottoconto.
// A name not found is reported (operation 5, archive 1, the position of
// `p`), a wrong kind refused with the field's message; either sets
// `esito.campo` and gives false.
bool conti_incasso(TipoIncasso t, const Incasso& m, const PosizioniIncasso& p, QString& codice_parte,
                   QString& codice_contropartita, EsitoIncasso& esito);

// Writes the collection `m` into `g` as a new registration: the
// counter-account line, one party line per row with an amount above 0, the
// discount pairs (positive discounts first, then negative ones), and one
// kept grid row per row whose amount text is not empty; the counter-account
// line keeps `rate`, what the registration does to the ledger. Returns the
// number; empty when `g` failed (reported at its position).
QString scrivi_incasso(RegistrazioneGiornale& g, TipoIncasso t, const Incasso& m, const QString& codice_parte,
                       const QString& codice_contropartita, const PosizioniIncasso& p,
                       const RateRegistrazione& rate);

// Walks the party's instalments of the kind's ledger (open) in due-date
// order, settled ones included; `visita` returning false ends the walk. OK
// when the party's instalments were read whole (or `visita` ended the walk),
// else the failed read's status (reported by the caller).
[[nodiscard]] vmx::Status scorri_partite_parte(TipoIncasso t, const QString& codice_parte,
                          const std::function<bool(const VoceScadenza&)>& visita);

// Settles instalment `chiave` of the kind's ledger (open) as registration
// `numero` does: settlement date `data_saldo` ("yyyymmdd") and the entry
// "s<numero>" added to what the registrations did to it; every other field
// as read. Leaves the status in stato_archivio and returns it; reports
// nothing.
[[nodiscard]] vmx::Status salda_rata(TipoIncasso t, const QString& chiave, const QString& data_saldo,
                                     const QString& numero);

// Leaves the residue `residuo` open on instalment `chiave` of the kind's
// ledger (open), due on `scadenza` ("yyyymmdd"), as part payment `numero`
// does: the entry "a<numero>:<cents>" added with what it took (the amount
// before less the residue). The same status rule as salda_rata.
[[nodiscard]] vmx::Status riduci_rata(TipoIncasso t, const QString& chiave, Valuta residuo, const QString& scadenza,
                                      const QString& numero);

// What one row of a collection or payment does to the ledger, decided
// before the registration begins.
struct PianoRiga {
  std::vector<VoceScadenza> rate;  // the instalments it settles (open, as read), or the one it reduces
  bool acconto = false;            // a part payment: rate[0] left open with `residuo`, due on `scadenza`
  Valuta residuo;
  QString scadenza;                // "yyyymmdd": the due date the row shows, kept with the registration
};
using PianoIncasso = std::array<PianoRiga, RIGHE_INCASSO>;

// How a revision holds a row to what its registration did: the row was a
// part payment of its one instalment, leaving the residue due on
// `scadenza` ("yyyymmdd").
struct AccontoRiga {
  bool acconto = false;
  QString scadenza;
};

// The party's instalments of the kind's ledger for a new registration: the
// open ones in due-date order into `aperte`, and into `fatture` every
// invoice that has an instalment, settled ones included (fattura_nota). Opens
// and closes the ledger; a failure is told and answers false.
[[nodiscard]] bool leggi_rate_parte(TipoIncasso t, const QString& codice_parte, std::vector<VoceScadenza>& aperte,
                                    QSet<QString>& fatture);
// The form in which `fatture` above names the invoice of row `r`.
QString fattura_nota(TipoIncasso t, const RigaIncasso& r);

// Decides what each row of `m` with an amount above 0 settles, against the
// party's open instalments `aperte` (in due-date order; for a revision, as
// they are once the registration revised is undone), each row held to the
// invoice `scelte` names where given. A row bound to instalments
// (RigaIncasso::rate) keeps to them: each must be among `aperte`, else the
// collection is refused as one another station changed
// (messaggio_rata_cambiata); a row that was a part payment (`acconti`)
// reduces its instalment again, settles it when it pays it whole and is
// refused above it ("L'IMPORTO SUPERA L'IMPORTO DELLA RATA"). A row typed
// takes the open instalments of its invoice (of its due date, when it shows
// one) not taken by an earlier row whose sum the row pays, from what it takes
// off (netto_riga) to what it covers (copertura_riga): all of them, the first
// ones in due-date order, or the one set of them there is; instalments alike
// in amount and due date are one choice. A row below each of them is
// refused as a partial payment, one that takes off more than their sum as
// paying more than is open (the difference is a discount), one that pays no
// set of them naming them; a row of an invoice with instalments (settled
// ones included, in `fatture`) none of which is open to it is refused as
// settling nothing. A row without an invoice number is a payment on account
// and settles nothing. A row of an invoice the ledger does not hold settles
// nothing when the
// journal holds the invoice (a line of its open item of the party
// `codice_parte` other than a collection's or payment's), and is refused
// otherwise (a read that fails is told and refuses too). Each refusal
// beeps, shows its message (48, "Errore") and puts the focus on the row's
// amount. True with `piano` filled when no row was refused.
[[nodiscard]] bool risolvi_righe(TipoIncasso t, const Incasso& m, const QString& codice_parte,
                                 const std::vector<VoceScadenza>& aperte,
                                 const QSet<QString>& fatture, const std::array<QString, RIGHE_INCASSO>& scelte,
                                 const std::array<AccontoRiga, RIGHE_INCASSO>& acconti, PianoIncasso& piano,
                                 EsitoIncasso& esito);

// Carries out `piano` inside the registration `numero` of date `data_saldo`
// ("yyyymmdd") on the kind's ledger (open): each instalment read again and
// settled or reduced (salda_rata, riduci_rata). An instalment no longer open
// or no longer of the amount it had when the rows were decided (another
// station) puts into `rifiuto` the refusal (messaggio_rata_cambiata) and
// writes nothing more. `chiave_di` gives the key an instalment of the plan
// is stored under now (a revision's undo may have made it again). Returns
// the status of a read or write that failed (not reported), else OK.
[[nodiscard]] vmx::Status applica_piano(TipoIncasso t, const PianoIncasso& piano, const QString& numero,
                                        const QString& data_saldo, const std::function<QString(const QString&)>& chiave_di,
                                        QString& rifiuto);

// The record of what `piano` does for the rows of `m`, to be kept on the
// registration's first line (RateRegistrazione): one entry per kept grid
// row (a row whose amount text is not empty), in their order; `chiave_di`
// as above.
RateRegistrazione record_piano(const Incasso& m, const PianoIncasso& piano,
                               const std::function<QString(const QString&)>& chiave_di);

// The refusal of a collection (payment) one of whose instalments another
// station settled, changed or removed after the rows were checked.
QString messaggio_rata_cambiata(TipoIncasso t, const VoceScadenza& v);

// Where the number and date of a row name open instalments of more than
// one invoice (the same number in two registers, a supplier's number stored
// in two forms), the invoice each row settles, as its instalments store its
// number; empty for a row that names one invoice or none. `presa(i, v)`
// tells whether row i may take the open instalment v. The row takes the
// invoice one of whose instalments it covers exactly (amount and positive
// discount); when none or several do, the user is asked for each in turn
// (style 36, "Attenzione", naming the registers, or the supplier's numbers
// as stored, and their amounts) until one is chosen. False, with nothing chosen, when the user chose none: the
// registration does not go on. Rows already holding a choice are left.
[[nodiscard]] bool scegli_fatture(TipoIncasso t, const Incasso& m, const std::vector<VoceScadenza>& aperte,
                                  const std::function<bool(int, const VoceScadenza&)>& presa,
                                  std::array<QString, RIGHE_INCASSO>& scelte);

// True when the open instalment `v` is the one row `r` names by invoice
// number and date (the due date is not looked at).
bool stessa_fattura(TipoIncasso t, const VoceScadenza& v, const RigaIncasso& r);

// What row `r` covers of its instalment: its amount and a positive
// discount; a negative discount is a charge on top and covers nothing.
Valuta copertura_riga(const RigaIncasso& r);
// What the party's lines of row `r` take off what it owes: its amount and
// its discount (a negative one, a charge, taken back).
Valuta netto_riga(const RigaIncasso& r);

// The refusal of a row for less than the instalment it settles: a part
// payment goes through the kind's part-payment window.
QString messaggio_rata_parziale(TipoIncasso t, const QString& numero);

}  // namespace tarvo
