// The sales document being typed: 100 rows, the 25 VAT slots of the code
// table, the totals with cash discount and withholding, the type, the party
// and the header and transport fields. One model serves the issue window,
// the revision window and the registrations; every computation here is
// plain arithmetic on the model, reading and writing no archive.
//
// The rows `riga_codice` .. `riga_movimento` are the line routines'
// `righe_codice` .. `righe_movimento`. The line entry's names are used
// here; the field handlers and the revision window know the same things by
// others: `riga_da_inserire` is `riga_inserimento`, `codice_precedente` is
// `codice_iniziale`, `descr_aggiuntiva_articolo` is `riga_aggiuntiva`,
// `calcola_riga_ivato` is `calcola_riga_ivata` and `visualizza_righe` is
// `visual`. The article code just accepted and its grid row are the
// handlers' `codice_letto` and `riga_codice_letto` (the line entry's
// `codice_accettato` and `riga_codice_accettato`).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/base/valuta.h"
#include "core/record/contabilita.h"

namespace tarvo::documenti {

constexpr int RIGHE_MODELLO = 100;   // document rows 1..100; element 0 unused
constexpr int SLOT_MODELLO = 25;     // VAT slots 0..24
constexpr int RIGHE_VISIBILI = 15;   // grid rows shown at once
constexpr int SCORRIMENTO_MASSIMO = 86;  // the grid's scroll bar runs 1..86

// The document types, numbered as the number-and-date slots of the record.
enum TipoDocumento : int {
  TIPO_OFFERTA = 1,
  TIPO_CONFERMA_ORDINE = 2,
  TIPO_DDT = 4,
  TIPO_FATTURA = 6,
  TIPO_BOLLA_RESO = 7,
  TIPO_NOTA_CREDITO = 9,
  TIPO_ORDINE_FORNITORE = 10,
  TIPO_BOLLA_CARICO = 11,
  TIPO_SCARICO_INTERNO = 12,
};

// The range a row amount may take, in euro, ends included.
constexpr LimitiImporto LIMITI_RIGA_DOCUMENTO{-99999999999.99, 99999999999.00};

// Header and transport fields of the document window, as the registration
// and the record take them.
struct TestataDocumento {
  int32_t numero = 0;                 // text1
  QString data;                       // Text2, "dd/mm/yyyy"
  QString parte;                      // text7, the party's name
  int32_t numero_riferimento = 0;     // text8, the credited invoice (credit note)
  QString data_riferimento;           // Text9, "dd/mm/yyyy"
  int16_t destinazione = 0;           // Spin1: 0 the party's address, 1..30
  int16_t porto = 1;                  // 1 "Porto franco", 2 "Porto assegnato"
  int16_t trasporto_mezzo = 1;        // 1 "Mittente", 2 "Vettore", 3 "Destinatario"
  QString vettore_nome;               // Vettorenome
  QString vettore_indirizzo;          // vettorevia
  QString aspetto;
  double colli = 0;
  double peso_netto = 0;
  double peso_lordo = 0;
  QString causale_trasporto;          // text10
  QString data_trasporto;             // datatrasporto, "dd/mm/yyyy" or empty
  QString ora_trasporto;              // oratrasporto
  QString riga_note;                  // Riganote
  QString num_registrazione_doc;      // the journal registration of the last invoice posted
  std::array<QString, 31> dest_nome, dest_indirizzo, dest_citta;  // the party's destinations 1..30
};

struct ModelloDocumento {
  // Rows 1..100; a row is empty when its code is "".
  std::array<QString, RIGHE_MODELLO + 1> riga_codice, riga_descrizione;
  std::array<double, RIGHE_MODELLO + 1> riga_quantita{}, riga_prezzo{};
  std::array<int16_t, RIGHE_MODELLO + 1> riga_sconto1{}, riga_sconto2{}, riga_sconto3{};
  std::array<double, RIGHE_MODELLO + 1> riga_importo{};
  std::array<QString, RIGHE_MODELLO + 1> riga_codiva, riga_movimento;

  // VAT slots 0..24: code and rate from the code table, taxable and VAT computed.
  std::array<QString, SLOT_MODELLO> iva_codice;
  std::array<Valuta, SLOT_MODELLO> iva_aliquota{}, iva_imponibile{}, iva_imposta{};

  double totale_merce = 0;
  double totale_imponibile = 0;
  double totale_imposta = 0;
  double totale_documento = 0;
  Valuta importo_ritenuta;

  int tipo_documento = TIPO_OFFERTA;
  int16_t sconto_cassa = 0;       // Combo1, 0..20
  bool ritenuta = false;          // Check1
  int16_t aliquota_ritenuta = 0;  // the parameter, whole percent
  RecPianoConti parte;            // the party accepted for the document
  TestataDocumento testata;

  // Work values of the line entry.
  int riga_inserimento = 0;
  QString codice_iniziale;
  int codice_letto = 0;
  int riga_codice_letto = 0;
  int riga_aggiuntiva = 0;
  int scorrimento = 1;  // Scroll1
};

// One row's values as the grid shows and types them.
struct RigaDocumento {
  QString codice, descrizione;
  double quantita = 0, prezzo = 0;
  int16_t sconto1 = 0, sconto2 = 0, sconto3 = 0;
  double importo = 0;
  QString codiva, movimento;
};

// A VAT-inclusive amount net of its VAT at `aliquota` percent, not rounded:
// lordo / (1 + aliquota / 100) on the exact values, cut to the cent (the
// largest whole number of cents not above the quotient: 122.00 at 22 gives
// 100.00, 10.00 gives 8.19). Invalid for an invalid input, a rate of -100 %
// or below, or a quotient beyond the type's range.
Valuta netto_iva(Valuta lordo, Valuta aliquota);

// Row r of the model as one value (r 1..100).
RigaDocumento riga(const ModelloDocumento& m, int r);
// Writes the values of `v` into row r; computes nothing.
void metti_riga(ModelloDocumento& m, int r, const RigaDocumento& v);

// Fills the slot codes and rates from the VAT code table (archive 9, read
// through the VAT area) and zeroes their amounts; a slot with an empty code
// stays without code and rate. Writes nothing. False when a slot could not
// be read (told by the read): a row of its code would count in no slot.
[[nodiscard]] bool carica_slot_iva(ModelloDocumento& m);

// Recomputes row r (1..100) and every total: the VAT-inclusive form for the
// internal unload, else the normal form. The amount is price x quantity with
// the three percentages in turn, on four decimals, then rounded to the cent
// with halves up; a row with no quantity, price or percentage keeps the
// amount typed into it, rounded the same way. Refuses an amount outside
// LIMITI_RIGA_DOCUMENTO or beyond the currency type, telling "Importo della
// riga fuori dai limiti consentiti" (48, "Errore"): then the row and the
// totals keep their values and the answer is false.
bool calcola_riga(ModelloDocumento& m, int r);

// As calcola_riga, always in the VAT-inclusive form (each slot's gross split
// into taxable and VAT).
bool calcola_riga_ivata(ModelloDocumento& m, int r);

// Writes `v` into row r and recomputes it; when the amount is refused the
// row gets back its former values and the answer is false.
bool imposta_riga(ModelloDocumento& m, int r, const RigaDocumento& v);

// Recomputes the totals from the row amounts as they stand: the goods total,
// each slot's taxable (rows matched by the exact code; a row with an empty
// code or a code no slot holds counts only in the goods total), the cash
// discount cut down to the cent, the VAT half up, the withholding and the
// document total. The internal unload's totals stay VAT-inclusive. Changes
// no row.
void calcola1(ModelloDocumento& m);

// Clears the model's party: name, address and the other texts empty, the
// discounts and the price list 0, proposing discounts 1, destinations empty.
void azzera_pc_lettura(ModelloDocumento& m);

// Opens an empty row at riga_inserimento (nothing when 0): the rows from
// there to 99 move one down and the former row 100 is lost; the movement keys
// do not move. The totals are not recomputed.
void inserisci_riga(ModelloDocumento& m);

// A discount as its field shows it: "-10", "+5", "" for 0.
QString testo_sconto(int16_t sconto);

// One grid row as shown.
struct RigaGriglia {
  int prog = 0;
  QString codice, descrizione;
  double quantita = 0, prezzo = 0;
  QString sconto1, sconto2, sconto3;
  double importo = 0;
};

// The 15 grid rows from scroll position `scorrimento` (taken into 1..86):
// grid row k shows document row scorrimento + k - 1. Computes nothing.
std::array<RigaGriglia, RIGHE_VISIBILI> visual(const ModelloDocumento& m, int scorrimento);

// Sorts the rows by code, comparing the Windows-1252 bytes, stable, empty
// rows last; a "**" row stays after the row it continues (the nearest row
// above with a code other than "**"), each such group sorted by its first
// row's code. The movement keys do not move; the totals are not recomputed;
// the grid goes back to row 1.
void ordinacodice(ModelloDocumento& m);

// Empties the document: rows, slot amounts, withholding, number, references,
// party name and its destinations, destination, packages, weights, note line,
// grid position, and the totals go back to 0. The issue window also puts the
// cash discount back to 0; the revision window (`revisione`) keeps it. Type,
// date, transport texts, the withholding box, slot codes and rates stay.
void azzeratutto(ModelloDocumento& m, bool revisione = false);

}  // namespace tarvo::documenti
