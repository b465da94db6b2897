// Due-date ledgers of customers (remittance and bank receipt) and suppliers,
// and the payment conditions; with their buffers and copy routines.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/record/campi.h"

namespace tarvo {

// Customer instalment paid by remittance; key: eight-digit "scaclird".
struct RecScadClientiRd : Record {
  QString numero_fattura;
  QString data_fattura;
  QString codice_cliente;            // key 3
  double importo = 0;
  QString data_scadenza;             // key 5
  QString data_incasso;              // empty while open
  QString chiave_scadenza_cliente;   // key 7: codice_cliente & data_scadenza
  // 8: what the journal's registrations did to the instalment, in the form
  // of TracciaRata; empty on an instalment no collection or part payment
  // touched, and on those stored before the ledger kept it.
  QString registrazioni;
  QString riservato_9, riservato_10, riservato_11;
  double riservato_12 = 0, riservato_13 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Customer instalment paid by bank receipt; key: eight-digit "scaclitr".
struct RecScadClientiRb : Record {
  QString numero_fattura;
  QString data_fattura;
  QString codice_cliente;  // key 3
  double importo = 0;
  QString data_scadenza;   // key 5
  QString riservato_6, riservato_7, riservato_8;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Supplier or agent instalment; key: eight-digit "scafornrd".
struct RecScadFornitori : Record {
  QString numero_fattura;
  QString data_fattura;
  QString codice_fornitore;            // key 3
  double importo = 0;
  QString data_scadenza;               // key 5
  QString data_pagamento;              // empty while open
  QString chiave_scadenza_fornitore;   // key 7: codice_fornitore & data_scadenza
  QString tipo_pagamento;              // "rd" or "rb"
  // 9: what the journal's registrations did to the instalment, as field 8
  // of the customer ledger.
  QString registrazioni;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A payment condition; key: "0001".."2000".
struct RecCodicePagamento : Record {
  QString descrizione;            // key 1
  QString tipo;                   // "rd", "rb" or empty
  int16_t numero_rate = 0;
  int16_t mesi_prima_rata = 0;
  int16_t giorno_scadenza = 0;
  int16_t regola_agosto = 0;
  int16_t salta_agosto = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

extern RecScadClientiRd sd_lettura, sd_scrittura;
extern RecScadClientiRb st_lettura, st_scrittura;
extern RecScadFornitori sf_lettura, sf_scrittura;
extern RecCodicePagamento cpag_lettura, cpag_scrittura;

// Copies fields 1 to 8 of sd_lettura into sd_scrittura (the instalment and
// what the registrations did to it); fields 9 to 13 of the write buffer are
// not touched.
void copia_sd_lettura_scrittura();
// Copies the nine fields of sf_lettura into sf_scrittura.
void copia_sf_lettura_scrittura();

// Field 7 = account code followed by the due date.
void aggiorna_chiave_scadenza(RecScadClientiRd& r);
void aggiorna_chiave_scadenza(RecScadFornitori& r);

// What the journal's registrations did to one instalment of the customer
// or supplier ledger, kept in its `registrazioni` field so that undoing a
// registration gives back exactly what that one did. The text is a list of
// entries separated by one blank, in the order they were made:
//   "s<number>"                   registration <number> settled the
//                                 instalment (it was open before);
//   "a<number>:<cents>"           the part payment <number> took <cents> off
//                                 it (the instalment before less the residue
//                                 it left; a negative amount raised it);
//   "a<number>:<cents>:<date>"    the same, and it moved the due date from
//                                 <date> ("yyyymmdd") to the residue's.
// Registration numbers are those of the year of the ledger. An entry that
// reads as none of these is kept as it stands and names no registration.
struct TracciaRata {
  struct Voce {
    QString numero;          // registration number, as the journal stores it
    bool acconto = false;    // false: the settlement
    int64_t centesimi = 0;   // a part payment's amount taken off, in cents
    QString scadenza_prima;  // a part payment's: the due date it moved; empty when it kept the date
  };
  std::vector<Voce> voci;
  QStringList altre;         // entries that read as none, kept as they stand

  static TracciaRata da_testo(const QString& testo);
  QString testo() const;

  // True when no entry names a registration (what reads as none does not).
  bool vuota() const { return voci.empty(); }
  // The entry of registration `numero`, or null.
  const Voce* di(const QString& numero) const;
  // The entry of registration `numero` taken out (nothing when none). The
  // due date it moved goes to the next part payment that moved one after it,
  // which then gives that back when it is undone; the due date the
  // instalment takes back now is returned (empty: it keeps its own).
  QString togli(const QString& numero);
  void salda(const QString& numero) { voci.push_back({numero, false, 0, {}}); }
  void acconto(const QString& numero, int64_t centesimi, const QString& scadenza_prima = {}) {
    voci.push_back({numero, true, centesimi, scadenza_prima});
  }
};

// What a registration of a collection, payment, part payment or
// deferred-VAT collection did to the due-date ledger, kept on its first
// journal line (field 16, empty there before the ledger kept it): for each
// of its grid rows in order, the due date the row shows and the keys of the
// instalments it settled or reduced, whose entries (TracciaRata) say what it
// did to each. Its undo reads those instalments alone and gives back what
// their entries say. A registration whose first line holds none was stored
// before: only such one is matched against the ledger as the books allow.
// Text: "rate:" followed by the rows separated by ";", each
// "<due date yyyymmdd>=<key>,<key>..." (an empty row: "=").
struct RateRegistrazione {
  struct Riga {
    QString scadenza;      // "yyyymmdd", or empty
    QStringList chiavi;    // the instalments it settled or reduced
  };
  std::vector<Riga> righe;

  // The record a first line's field 16 holds; none when it holds none.
  static std::optional<RateRegistrazione> da_testo(const QString& testo);
  QString testo() const;
  // Every key of every row, in order.
  QStringList chiavi() const;
};

}  // namespace tarvo
