// The document chain record: one record per chain of sales or purchase
// documents (offer, confirmation, DDT, invoice...), each kind in its own
// number-and-date slot, with the lines, the VAT summary and transport data.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/record/campi.h"

namespace tarvo {

constexpr int RIGHE_DOCUMENTO = 400;  // line elements 1..400; element 0 unused
constexpr int SLOT_IVA = 25;          // VAT summary elements 0..24

// Key: eight-digit form of counter "xx".
struct RecDocumento : Record {
  std::array<QString, 13> numero;  // fields 1..12 in elements 1..12, keys 1..12
  std::array<QString, 13> data;    // fields 13..24 in elements 1..12
  int16_t tipo_fattura = 0;        // 25
  QString conto;                   // 26, key 26
  QString riservato_27;            // key 27
  QString riservato_28;            // key 28
  double importo_riservato1 = 0, importo_riservato2 = 0, importo_riservato3 = 0, importo_riservato4 = 0;
  int16_t flag_iva_unica = 0;      // 33
  QString codiva_unico;            // 34
  int16_t sconto_cassa = 0;        // 35
  int16_t flag_cambio = 0;         // 36
  double cambio = 0;               // 37
  QString riservato_38;
  QString prefisso_articolo;       // 39
  QString num_registrazione;       // 40
  QString riservato_41;
  QString registro_iva;            // 42
  QString riservato_43;
  std::array<QString, 401> codice_riga;       // 44
  std::array<QString, 401> descrizione_riga;  // 45
  std::array<double, 401> quantita_riga{};    // 46
  std::array<double, 401> prezzo_riga{};      // 47
  std::array<int16_t, 401> sconto1_riga{};    // 48
  std::array<int16_t, 401> sconto2_riga{};    // 49
  std::array<int16_t, 401> sconto3_riga{};    // 50
  std::array<double, 401> importo_riga{};     // 51
  std::array<QString, 401> codiva_riga;       // 52
  std::array<QString, 401> movimento_riga;    // 53
  double totale_merce = 0;                    // 54
  int16_t destinazione = 0;                   // 55
  std::array<QString, 25> codiva_iva;         // 56
  std::array<double, 25> aliquota_iva{};      // 57
  std::array<double, 25> imponibile_iva{};    // 58
  std::array<double, 25> imposta_iva{};       // 59
  double riservato_60 = 0;
  double riservato_61 = 0;
  QString riga_note;            // 62
  QString num_riepilogativa;    // 63
  int16_t porto = 0;            // 64
  int16_t trasporto_mezzo = 0;  // 65
  QString vettore_nome;         // 66
  QString vettore_indirizzo;    // 67
  QString aspetto;              // 68
  int16_t colli = 0;            // 69
  double peso_netto = 0;        // 70
  double peso_lordo = 0;        // 71
  QString causale_trasporto;    // 72
  QString data_trasporto;       // 73
  QString ora_trasporto;        // 74
  QString riservato_75;
  QString tipo_pagamento;       // 76
  double importo_ricevuto = 0;  // 77
  double flag_ritenuta = 0;     // 78
  int16_t riservato_79 = 0;
  int16_t nascosto = 0;         // 80
  QString riservato_81;
  QString riservato_82;
  double importo_ritenuta = 0;  // 83
  double aliquota_ritenuta = 0; // 84

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

extern RecDocumento xx_lettura, xx_scrittura;

// Copies xx_lettura into xx_scrittura: fields 1 to 43, 54, 55 and 60 to 84,
// line elements 1 to 400 of fields 44 to 53 (element 0 is not copied) and
// VAT slots 0 to 24 of fields 56 to 59.
void copia_xx_lettura_scrittura();

// Print code of slot 1..12 ("of", "co", "bp", "bv", "fp", "fa"/"fv", "br",
// "bb", "nc", "or", "bc", "rr"); slot 6 is "fa" when tipo_fattura is 1.
// Empty for a slot outside 1..12.
QString codice_stampa_slot(int slot, int16_t tipo_fattura);

// The slots that share the numbering of `slot`: {4, 7, 8}, {6, 9}, or the
// slot alone; empty outside 1..12. Their number fields are the key numbers
// searched when a number is checked.
std::vector<int> gruppo_numerazione(int slot);

// A document number as stored: five digits, "00037".
QString numero_documento_testo(int32_t n);
// A document number as the journal's lines carry it, in their number field
// and in the open-item key: six digits, "000037", as every other
// registration writes it, so that a collection meets the invoice's item.
QString numero_documento_giornale(int32_t n);

// Document total as readers compute it: taxable amounts of the 25 slots
// plus their VAT (left out when flag_iva_unica is 1), minus the
// withholding; summed in fixed point (four decimals).
double totale_documento(const RecDocumento& d);

// Cash-discount amount: totale_merce * sconto_cassa / 100.
double importo_sconto_cassa(const RecDocumento& d);

}  // namespace tarvo
