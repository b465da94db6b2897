// Due-date ledgers of customers (remittance and bank receipt) and suppliers,
// and the payment conditions; with their buffers and copy routines.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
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
//   "s<number>"          registration <number> settled the instalment;
//   "a<number>:<cents>"  the part payment <number> took <cents> off it (the
//                        instalment before less the residue it left; a
//                        negative amount raised it).
// Registration numbers are those of the year of the ledger. An entry that
// reads as neither is kept as it stands and names no registration.
struct TracciaRata {
  struct Voce {
    QString numero;          // registration number, as the journal stores it
    bool acconto = false;    // false: the settlement
    int64_t centesimi = 0;   // a part payment's amount taken off, in cents
  };
  std::vector<Voce> voci;
  QStringList altre;         // entries that read as neither, kept as they stand

  static TracciaRata da_testo(const QString& testo);
  QString testo() const;

  bool vuota() const { return voci.empty() && altre.isEmpty(); }
  // The entry of registration `numero`, or null.
  const Voce* di(const QString& numero) const;
  // The entry of registration `numero` taken out (nothing when none).
  void togli(const QString& numero);
  void salda(const QString& numero) { voci.push_back({numero, false, 0}); }
  void acconto(const QString& numero, int64_t centesimi) { voci.push_back({numero, true, centesimi}); }
};

}  // namespace tarvo
