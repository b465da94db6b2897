// The program parameters as the parameters window edits them: what its
// controls show from the live record, the checks of its sub-account fields,
// and the save that stores record "1", reads it back and applies it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "params/rete.h"

namespace tarvo {

struct RecParametri;

// The state of the window's controls, tab by tab. Number fields hold the
// number shown (whole-number fields are rounded when stored).
struct ValoriParges {
  // "Ambiente"
  int32_t colore_sfondo = 0;         // Label22's back colour
  int stile_sfondo = 1;              // Option5/6/19/20: 0..3
  bool immagine_sfondo = false;      // Check21
  bool mostra_barra_stato = false;   // Check11
  bool agenda_avvio = false;         // Check12
  bool completamento = false;        // Check3
  bool mostra_toolbar = false;       // Check10
  bool blocco_screensaver = false;   // Check6
  QString file_screensaver;          // text350
  double giorni_backup = 0;          // text800
  double max_descrizioni = 0;        // text100
  bool notecards = false;            // Option4 (else Option3 "Notebook")
  bool pagamenti_alternativa = false;  // Check80
  // "Stampante"
  QString carattere;                 // Combo77's text
  double dimensione = 0;             // text50
  double righe_pagina = 0;           // text51
  double margine_sinistro = 0;       // text801
  double margine_alto = 0;           // text802
  bool orizzontale = false;          // Option11 (else Option10)
  QString zoom;                      // Combo5's text
  bool imposta_stampante = false;    // check1
  // "Contabile"
  double aliquota_ritenuta = 0;      // TEXT901
  double iva_minima_debito = 0;      // text1
  bool costo_iva_indetraibile = false;  // Check33
  bool scadenze_nota_credito = false;   // check7
  QString sottoconto_ricavi;         // Text30
  QString sottoconto_ritenuta;       // text900
  // "Rete"
  SchedaRete rete;
  bool rete_letta = true;            // false: "rr" could not be read, the tab is not its content
  // "Documenti"
  bool beep_riga = false;            // Check5
  bool lettore_barre = false;        // Check4
  int decimali_prezzo = 2;           // Combo7: 2..5, 0 for no selection
  QStringList tipi_pagamento;        // List2
  bool quantita_automatica = false;  // check70
  // "Immagine"
  QString percorso_immagini;         // TEXT700
  int formato_immagine = 1;          // Option7/8/9: 1..3
  bool immagine_acquisto = false;    // Check17
  bool immagine_vendita = false;     // Check18
  bool immagine_conferma = false;    // Check19
  // "Excel"
  bool usa_excel = false;            // Check25
  QString percorso_excel;            // Label32
  // Not controls: whether record "1" was read whole when these values were
  // taken from it (false: they show the copy this station held before), and
  // F11 pressed in the window (field 64 stored as 0).
  bool record_letto = true;
  bool riservato_64_spento = false;
};

// The twelve zoom percentages of the preview combo.
QStringList voci_zoom();

// What the window's controls show for a parameter record (which itself is
// left alone). Fields holding none of an option group's values show the
// group's design choice.
ValoriParges valori_da_parametri(const RecParametri& p);

// The other way: builds in param_scrittura the record that the values
// store. It starts from `base`, param_lettura unless given (every field the
// window does not show kept), resets the fields the window owns but does
// not edit, packs the payment types from the first element, rounds the
// whole numbers, and puts the defaults for empty values: font "Courier
// New", size 9, lines 65, search descriptions 10, backup days 1, price
// decimals 2 (other than 3..5); an image format of 0 keeps the stored one;
// field 64 is 0 when riservato_64_spento is set.
void parametri_da_valori(const ValoriParges& v);
void parametri_da_valori(const ValoriParges& v, const RecParametri& base);

// Opening the window: reads record "1" into the live copy param_lettura
// (report: operation 5, archive 22, position 1316; on failure the live copy
// keeps what it held and the values returned say record_letto false),
// turns a stored max_descrizioni_ricerca of 0 into 50 in the live copy, and
// checks the two sub-accounts named there, with a beep and "Non risulta
// registrato il conto al quale imputare ..." (style 48, title "Errore") for
// a revenue account that is not found (also when empty) and a withholding
// account that is not empty and not found. Returns the
// controls' values; the "Rete" tab from the line of "rr" in
// `cartella_programma` (an "rr" that could not be read is told, the tab
// left at single user and rete_letta false). Opens and closes the parameter
// archive; needs the chart of accounts (han_pc) open.
ValoriParges carica_parametri(const QString& cartella_programma);

// True when `nome` is empty or names a sub-account (kind "s") of the chart
// of accounts of the current company and year (han_pc), exactly.
bool sottoconto_accettabile(const QString& nome);

// Outcome of a save.
enum class EsitoParges {
  Salvato,    // stored, read back, applied; "rr" rewritten (or its earlier line kept, the user told)
  Rifiutato,  // a check refused with its message; nothing changed
  Fallito     // not stored (a failed store, reported; a read of the record
              // or of a sub-account that failed, reported; or the stored
              // record was never read, so the window's values are not the
              // stored ones): nothing applied or written
};

// The save of "OK". In order: the "Rete" check; the edit copy param_scrittura
// built from the live copy, the fields the window does not edit reset, the
// controls' values taken with their substitutions (an empty font becomes
// "Courier New", size 0 -> 9, lines 0 -> 65, search descriptions 0 -> 10 and
// backup days 0 -> 1); the revenue sub-account must exist, the withholding
// one must be empty or exist (refusals beep and show their message, style
// 48). What the window then shows goes back into `v`: the descriptions' 10
// always, the backup days' 1 and "Richiesta conferma" unticked when alone only
// past the sub-account checks. Then, in one registration, record "1" is
// read again (report: operation 5, archive 22, position 1316; a failure
// stores nothing), the edit copy is built over the record so read (over the
// live copy when none is stored yet), so that a field the window does not
// show keeps what another station stored meanwhile, and it is stored
// (report: operation 4, archive 22, position 1311); then it is read back
// into the live copy (position 1312). Only after a good store:
// conto_ricavi and conto_ritenuta take the codes found, the print globals
// take the new settings, and "rr" is rewritten in `cartella_programma` (a
// failure to write it is told; never while v.rete_letta is false, so an
// "rr" that could not be read is left as it is). Opens and closes the parameter
// archive; needs han_pc open.
// Refused at once, with a message and nothing written, while the live copy
// does not hold the stored record (parametri_letti false) or the values were
// not taken from a whole read (v.record_letto false): the window reads
// again before it stores.
[[nodiscard]] EsitoParges salva_parametri(ValoriParges& v, const QString& cartella_programma);

// The print globals (font, size, lines per page, margins) from the live copy.
void applica_stampa_da_parametri();

}  // namespace tarvo
