// Warehouse records: articles with their price lists and running totals,
// stock movements, and the one sales-promotion record; with their buffers.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/base/valuta.h"
#include "core/record/campi.h"

namespace tarvo {

// An article; key: its code.
struct RecArticolo : Record {
  QString codice;            // 1, key 1
  QString codice_fornitore;  // 2, key 2
  QString codice_barre;      // 3, key 3
  QString descrizione;       // 4, key 4
  QString categoria;         // 5, key 5
  QString codice_iva;        // 6
  QString unita_misura;      // 7
  double riservato_8 = 0;
  QString riservato_9;
  double esistenza_iniziale = 0;     // 10
  double carico = 0;                 // 11
  double valore_carico = 0;          // 12
  double scarico = 0;                // 13
  double valore_scarico = 0;         // 14
  double esistenza = 0;              // 15
  double impegnato = 0;              // 16
  double ordinato = 0;               // 17
  double disponibilita = 0;          // 18
  double reso_clienti = 0;           // 19
  double valore_reso_clienti = 0;    // 20
  double reso_fornitori = 0;         // 21
  double valore_reso_fornitori = 0;  // 22
  double scorta_minima = 0;          // 23
  double ultimo_prezzo_acquisto = 0; // 24
  QString data_ultimo_acquisto;      // 25
  QString data_ultima_vendita;       // 26
  double riservato_27 = 0;
  double stat_quantita = 0;          // 28
  double stat_valore = 0;            // 29
  QString immagine;                  // 30
  QString riservato_31;
  double sconto_promozione = 0;      // 32
  double flag_descr_aggiuntiva = 0;  // 33
  QString descrizione_aggiuntiva;    // 34
  QString riservato_35;
  QString campo_libero1;             // 36
  QString campo_libero2;             // 37
  std::array<double, 51> listino{};  // 38, lists 1..50; element 0 unused
  QString riservato_39;
  QString riservato_40;
  double valore_iniziale = 0;        // 41
  double riservato_42 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A stock movement; key: eight-digit form of counter "mm".
struct RecMovMagazzino : Record {
  QString causale;           // 1, key 1: "ca", "sc", "rc", "rf", "sg"
  QString data;              // 2, key 2
  QString numero_documento;  // 3
  QString codice_articolo;   // 4, key 4
  double quantita = 0;
  double valore = 0;
  QString conto;             // 7, key 7
  QString riservato_8;
  QString provincia;         // 9
  QString riservato_10;
  QString riservato_11;      // key 11
  QString riservato_12;
  QString categoria;         // 13
  QString riservato_14, riservato_15, riservato_16;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// The sales promotion; one record, key "1".
struct RecOffertaVendita : Record {
  QString data_inizio;
  QString data_fine;
  int16_t modo = 0;
  int16_t riservato_4 = 0;
  double riservato_5 = 0;
  double riservato_6 = 0;
  QString riservato_7;
  QString riservato_8;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// The ranges of an article's own figures as the archive keeps them (those of
// the article windows' fields), ends included: the prices of the lists, the
// last purchase price, and the quantities and values set by hand (initial
// stock and its value, minimum stock).
constexpr LimitiImporto LIMITI_PREZZO_LISTINO{0.0, 999999999.0};
constexpr LimitiImporto LIMITI_PREZZO_ACQUISTO{0.0, 9999999.99999};
constexpr LimitiImporto LIMITI_QUANTITA_ARTICOLO{-999999999.0, 999999999.0};

extern RecArticolo ma_lettura, ma_scrittura;
extern RecMovMagazzino mm_lettura, mm_scrittura;
extern RecOffertaVendita fx_lettura, fx_scrittura;

// Prepares ma_scrittura for a new article: every text empty, every number 0
// and price lists 1 to 50 at 0. Leaves flag_descr_aggiuntiva, the reserved
// fields 39, 40 and 42 and price-list element 0 as they are.
void azzera_ma_scrittura();
// Copies ma_lettura into ma_scrittura: fields 1 to 37, price lists 1 to 50
// and valore_iniziale. Fields 39, 40, 42 and list element 0 are not copied.
void copia_ma_lettura_scrittura();

// esistenza = esistenza_iniziale + carico + reso_clienti - scarico -
// reso_fornitori, then disponibilita = esistenza - impegnato + ordinato,
// summed in the fixed-point currency (four decimals), so the figures do not
// drift with the number of movements. False, changing nothing, when a sum
// leaves the range of that type.
bool ricalcola_esistenza(RecArticolo& a);

// Adds `delta` to `totale` in the fixed-point currency (both taken to four
// decimals). False, leaving `totale` as it is, when either is not a number
// or the sum leaves the type's range.
bool somma_progressivo(double& totale, double delta);

// Applies a stored movement (segno +1) or its cancellation (segno -1) to the
// running totals of an article ("ca" loads, "sc" and "sg" unloads, "rc"
// returns from customers, "rf" returns to suppliers), then recomputes stock
// and availability. A load of a quantity above 0 sets the last purchase
// price (value / quantity computed in the currency type, four decimals,
// halves away from zero); a load moves the date of the last
// purchase, a sale ("sc") the date of the last sale, forward only, compared
// as "yyyymmdd". A cancellation never moves price or dates back. Returns
// false, changing nothing, for an unknown movement type, a total that would
// leave the range of the currency type, or a load whose price would not fit
// it (a quantity that is 0 to four decimals, or too small for the value).
bool applica_movimento(RecArticolo& a, const QString& causale, const QString& data, double quantita,
                       double valore, int segno = 1);

// The new year's record of an article: initial stock and stock = old stock,
// loaded, unloaded and returned quantities and values 0, valore_iniziale =
// V / Q rounded to four decimals, times old esistenza, where V = old
// valore_iniziale + valore_carico and Q = old esistenza_iniziale + carico,
// each rounded to four decimals; 0 when Q is 0. Fields 39 and 40 empty, 42
// and price-list element 0 zero; every other field carried.
RecArticolo articolo_anno_nuovo(const RecArticolo& vecchio);

}  // namespace tarvo
