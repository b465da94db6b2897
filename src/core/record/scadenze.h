// Due-date ledgers of customers (remittance and bank receipt) and suppliers,
// and the payment conditions; with their buffers and copy routines.
#pragma once

#include <QString>
#include <cstdint>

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
  QString riservato_8, riservato_9, riservato_10, riservato_11;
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
  QString riservato_9;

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

// Copies fields 1 to 7 of sd_lettura into sd_scrittura; fields 8 to 13 of
// the write buffer are not touched.
void copia_sd_lettura_scrittura();
// Copies fields 1 to 8 of sf_lettura into sf_scrittura; field 9 is not touched.
void copia_sf_lettura_scrittura();

// Field 7 = account code followed by the due date.
void aggiorna_chiave_scadenza(RecScadClientiRd& r);
void aggiorna_chiave_scadenza(RecScadFornitori& r);

}  // namespace tarvo
