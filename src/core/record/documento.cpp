/*
 * Lists the fields of the document-chain record and holds its two shared buffers, xx_lettura and
 * xx_scrittura. The list in campi serves twice: formato builds the archive format from it, and the
 * copy between the buffers picks fields by their number in it. The remaining functions derive
 * print codes, numbering groups, padded numbers and amounts from a slot, a number or a filled
 * record, and change none of their input.
 */
#include "core/record/documento.h"

#include <cmath>

#include "core/base/valuta.h"

namespace tarvo {

RecDocumento xx_lettura, xx_scrittura;

// The order of the calls gives the field numbers: the two loops make 1 to 24, tipo_fattura is 25
// and aliquota_ritenuta 84. Moving or inserting a call shifts the later numbers, and with them the
// ranges in copia_xx_lettura_scrittura.
void RecDocumento::campi(Campi& c) {
  // Slots 6 and 9, which share one numbering, have a key one wider than the others.
  for (int s = 1; s <= 12; ++s) c.chiave("numero", numero[s], (s == 6 || s == 9) ? 7 : 6);
  for (int s = 1; s <= 12; ++s) c.testo("data", data[s]);
  c.intero16("tipo_fattura", tipo_fattura);
  c.chiave("conto", conto, 5);
  c.chiave("riservato_27", riservato_27, 5);
  c.chiave("riservato_28", riservato_28, 6);
  c.reale("importo_riservato1", importo_riservato1);
  c.reale("importo_riservato2", importo_riservato2);
  c.reale("importo_riservato3", importo_riservato3);
  c.reale("importo_riservato4", importo_riservato4);
  c.intero16("flag_iva_unica", flag_iva_unica);
  c.testo("codiva_unico", codiva_unico);
  c.intero16("sconto_cassa", sconto_cassa);
  c.intero16("flag_cambio", flag_cambio);
  c.reale("cambio", cambio);
  c.testo("riservato_38", riservato_38);
  c.testo("prefisso_articolo", prefisso_articolo);
  c.testo("num_registrazione", num_registrazione);
  c.testo("riservato_41", riservato_41);
  c.testo("registro_iva", registro_iva);
  c.testo("riservato_43", riservato_43);
  c.testi("codice_riga", codice_riga);
  c.testi("descrizione_riga", descrizione_riga);
  c.reali("quantita_riga", quantita_riga);
  c.reali("prezzo_riga", prezzo_riga);
  c.interi16("sconto1_riga", sconto1_riga);
  c.interi16("sconto2_riga", sconto2_riga);
  c.interi16("sconto3_riga", sconto3_riga);
  c.reali("importo_riga", importo_riga);
  c.testi("codiva_riga", codiva_riga);
  c.testi("movimento_riga", movimento_riga);
  c.reale("totale_merce", totale_merce);
  c.intero16("destinazione", destinazione);
  c.testi("codiva_iva", codiva_iva);
  c.reali("aliquota_iva", aliquota_iva);
  c.reali("imponibile_iva", imponibile_iva);
  c.reali("imposta_iva", imposta_iva);
  c.reale("riservato_60", riservato_60);
  c.reale("riservato_61", riservato_61);
  c.testo("riga_note", riga_note);
  c.testo("num_riepilogativa", num_riepilogativa);
  c.intero16("porto", porto);
  c.intero16("trasporto_mezzo", trasporto_mezzo);
  c.testo("vettore_nome", vettore_nome);
  c.testo("vettore_indirizzo", vettore_indirizzo);
  c.testo("aspetto", aspetto);
  c.intero16("colli", colli);
  c.reale("peso_netto", peso_netto);
  c.reale("peso_lordo", peso_lordo);
  c.testo("causale_trasporto", causale_trasporto);
  c.testo("data_trasporto", data_trasporto);
  c.testo("ora_trasporto", ora_trasporto);
  c.testo("riservato_75", riservato_75);
  c.testo("tipo_pagamento", tipo_pagamento);
  c.reale("importo_ricevuto", importo_ricevuto);
  c.reale("flag_ritenuta", flag_ritenuta);
  c.intero16("riservato_79", riservato_79);
  c.intero16("nascosto", nascosto);
  c.testo("riservato_81", riservato_81);
  c.testo("riservato_82", riservato_82);
  c.reale("importo_ritenuta", importo_ritenuta);
  c.reale("aliquota_ritenuta", aliquota_ritenuta);
}

const FormatoArchivio& RecDocumento::formato() const {
  // Built once, at the first call, from a default record, and then shared by all instances.
  static const FormatoArchivio f = crea_formato("RecDocumento", 8, 32768, RecDocumento{});
  return f;
}

void copia_xx_lettura_scrittura() {
  copia_campi(xx_lettura, xx_scrittura, 1, 43);
  copia_campi(xx_lettura, xx_scrittura, 54, 55);
  copia_campi(xx_lettura, xx_scrittura, 60, 84);
  // The line arrays start at element 1 and the VAT arrays at 0, so each group needs its own
  // element range.
  copia_campi(xx_lettura, xx_scrittura, 44, 53, 1, RIGHE_DOCUMENTO);
  copia_campi(xx_lettura, xx_scrittura, 56, 59, 0, SLOT_IVA - 1);
}

QString codice_stampa_slot(int slot, int16_t tipo_fattura) {
  // The empty entry at 0 lets the slot index the table directly.
  static const char* const codici[13] = {"", "of", "co", "bp", "bv", "fp", "fv", "br", "bb", "nc", "or", "bc", "rr"};
  if (slot < 1 || slot > 12) return {};
  // Must come before the table lookup, which would give "fv" for slot 6.
  if (slot == 6 && tipo_fattura == 1) return QStringLiteral("fa");
  return QString::fromLatin1(codici[slot]);
}

std::vector<int> gruppo_numerazione(int slot) {
  if (slot < 1 || slot > 12) return {};
  if (slot == 4 || slot == 7 || slot == 8) return {4, 7, 8};
  if (slot == 6 || slot == 9) return {6, 9};
  return {slot};
}

// The width is a minimum: 37 gives "00037", while 123456 keeps its six digits.
QString numero_documento_testo(int32_t n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

QString numero_documento_giornale(int32_t n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

// With one slot of 100 taxable and 22 VAT and a withholding of 20, the total is 102, or 80 when
// flag_iva_unica is 1.
double totale_documento(const RecDocumento& d) {
  Valuta totale;
  for (int i = 0; i < SLOT_IVA; ++i) {
    totale += Valuta::da_double(d.imponibile_iva[i]);
    if (d.flag_iva_unica != 1) totale += Valuta::da_double(d.imposta_iva[i]);
  }
  totale -= Valuta::da_double(d.importo_ritenuta);
  return totale.a_double();
}

// Computed in plain double and not rounded: 250.50 at 3 gives about 7.515.
double importo_sconto_cassa(const RecDocumento& d) { return d.totale_merce * d.sconto_cassa / 100.0; }

}  // namespace tarvo
