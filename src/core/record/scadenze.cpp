#include "core/record/scadenze.h"

namespace tarvo {

RecScadClientiRd sd_lettura, sd_scrittura;
RecScadClientiRb st_lettura, st_scrittura;
RecScadFornitori sf_lettura, sf_scrittura;
RecCodicePagamento cpag_lettura, cpag_scrittura;

void RecScadClientiRd::campi(Campi& c) {
  c.testo("numero_fattura", numero_fattura);
  c.testo("data_fattura", data_fattura);
  c.chiave("codice_cliente", codice_cliente, 5);
  c.reale("importo", importo);
  c.chiave("data_scadenza", data_scadenza, 8);
  c.testo("data_incasso", data_incasso);
  c.chiave("chiave_scadenza_cliente", chiave_scadenza_cliente, 13);
  c.testo("riservato_8", riservato_8);
  c.testo("riservato_9", riservato_9);
  c.testo("riservato_10", riservato_10);
  c.testo("riservato_11", riservato_11);
  c.reale("riservato_12", riservato_12);
  c.reale("riservato_13", riservato_13);
}

const FormatoArchivio& RecScadClientiRd::formato() const {
  static const FormatoArchivio f = crea_formato("RecScadClientiRd", 8, 0, RecScadClientiRd{});
  return f;
}

void RecScadClientiRb::campi(Campi& c) {
  c.testo("numero_fattura", numero_fattura);
  c.testo("data_fattura", data_fattura);
  c.chiave("codice_cliente", codice_cliente, 5);
  c.reale("importo", importo);
  c.chiave("data_scadenza", data_scadenza, 8);
  c.testo("riservato_6", riservato_6);
  c.testo("riservato_7", riservato_7);
  c.testo("riservato_8", riservato_8);
}

const FormatoArchivio& RecScadClientiRb::formato() const {
  static const FormatoArchivio f = crea_formato("RecScadClientiRb", 8, 0, RecScadClientiRb{});
  return f;
}

void RecScadFornitori::campi(Campi& c) {
  c.testo("numero_fattura", numero_fattura);
  c.testo("data_fattura", data_fattura);
  c.chiave("codice_fornitore", codice_fornitore, 5);
  c.reale("importo", importo);
  c.chiave("data_scadenza", data_scadenza, 8);
  c.testo("data_pagamento", data_pagamento);
  c.chiave("chiave_scadenza_fornitore", chiave_scadenza_fornitore, 13);
  c.testo("tipo_pagamento", tipo_pagamento);
  c.testo("riservato_9", riservato_9);
}

const FormatoArchivio& RecScadFornitori::formato() const {
  static const FormatoArchivio f = crea_formato("RecScadFornitori", 8, 0, RecScadFornitori{});
  return f;
}

void RecCodicePagamento::campi(Campi& c) {
  // The program never creates this archive; fifty characters hold the
  // longest description the condition window accepts.
  c.chiave("descrizione", descrizione, 50);
  c.testo("tipo", tipo);
  c.intero16("numero_rate", numero_rate);
  c.intero16("mesi_prima_rata", mesi_prima_rata);
  c.intero16("giorno_scadenza", giorno_scadenza);
  c.intero16("regola_agosto", regola_agosto);
  c.intero16("salta_agosto", salta_agosto);
}

const FormatoArchivio& RecCodicePagamento::formato() const {
  static const FormatoArchivio f = crea_formato("RecCodicePagamento", 4, 0, RecCodicePagamento{});
  return f;
}

void copia_sd_lettura_scrittura() { copia_campi(sd_lettura, sd_scrittura, 1, 7); }
void copia_sf_lettura_scrittura() { copia_campi(sf_lettura, sf_scrittura, 1, 8); }

void aggiorna_chiave_scadenza(RecScadClientiRd& r) { r.chiave_scadenza_cliente = r.codice_cliente + r.data_scadenza; }
void aggiorna_chiave_scadenza(RecScadFornitori& r) { r.chiave_scadenza_fornitore = r.codice_fornitore + r.data_scadenza; }

}  // namespace tarvo
