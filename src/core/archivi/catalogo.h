// The catalogue of archives: the number by which error reports name an
// archive, its name in those reports, its suffix and scope (which make its
// file name), the primary-key length and size hint given at creation, and
// the handle global that its open procedure fills.
#pragma once

#include <QString>
#include <vector>
#include <cstdint>

#include "platform/recman/vmx.h"

namespace tarvo {

// Handles, one per archive, named after the suffix. An open procedure
// writes the handle here and every record-manager call on the archive
// passes it; a second open of the same archive replaces the handle held.
inline int16_t han_pc = 0;        // 1 chart of accounts
inline int16_t han_ct = 0;        // 2 year state
inline int16_t han_dataz = 0;     // 3 company list
inline int16_t han_pr = 0;        // 4 counters
inline int16_t han_iv = 0;        // 5 sales VAT register
inline int16_t han_ia = 0;        // 6 purchase VAT register
inline int16_t han_ic = 0;        // 7 takings VAT register
inline int16_t han_mc = 0;        // 8 journal lines
inline int16_t han_civa = 0;      // 9 VAT codes
inline int16_t han_ax = 0;        // 10 journal templates
inline int16_t han_si = 0;        // 11 VAT balances
inline int16_t han_xx = 0;        // 12 documents
inline int16_t han_ma = 0;        // 14 articles
inline int16_t han_mm = 0;        // 15 stock movements
inline int16_t han_sd = 0;        // 17 customer due dates (cash remittances)
inline int16_t han_st = 0;        // 18 customer due dates (bank receipts)
inline int16_t han_sf = 0;        // 19 supplier due dates
inline int16_t han_cpag = 0;      // 20 payment conditions
inline int16_t han_gg = 0;        // 21 agenda
inline int16_t han_param = 0;     // 22 parameters
inline int16_t han_modulo = 0;    // 23 print layouts
inline int16_t han_ssmod = 0;     // 24 layout choice per document type
inline int16_t han_tt = 0;        // 25 kept grid rows
inline int16_t han_ce = 0;        // 27 EEC balance-sheet scheme
inline int16_t han_ff = 0;        // 33 quick search
inline int16_t han_ba = 0;        // 34 depreciable assets
inline int16_t han_ra = 0;        // 35 withholding tax
inline int16_t han_bp = 0;        // 36 budget
inline int16_t han_fx = 0;        // 37 sales offers
inline int16_t han_modulo2 = 0;   // type-2 layouts (reported as 37)
inline int16_t han_modulo2c = 0;  // type-2 layouts (reported as 38)
inline int16_t han_modulo2r = 0;  // type-2 layouts (reported as 39)
inline int16_t han_parnot = 0;    // 47 notes settings
inline int16_t han_nn = 0;        // 48 notes
inline int16_t han_is = 0;        // 49 deferred VAT
inline int16_t han_cx = 0;        // 50 custom balance sheet
inline int16_t han_nx = 0;        // 51 last counter-entries used
inline int16_t han_dx = 0;        // 52 descriptions used

using vmx::Ambito;

// One archive of the catalogue. Numbers without an archive have an empty
// suffix and no handle; shipped archives have key length and size hint -1.
struct VoceArchivio {
  int16_t numero = 0;
  const char* nome = "";      // name printed in error reports (may be empty)
  const char* suffisso = "";  // file-name suffix; empty: no archive
  Ambito ambito = Ambito::Comune;
  int lunghezza_chiave = -1;  // primary-key length given at creation
  int dimensione = -1;        // size hint given at creation
  int16_t* handle = nullptr;
  bool sempre_aperto = false; // opened at start-up or company choice, closed at exit
};

// The entry of catalogue number 1..52; nullptr for any other number.
const VoceArchivio* voce_archivio(int numero);

// The entry with this suffix (case-insensitive), among the 52 and the three
// type-2 layout files "modulo2", "modulo2c", "modulo2r" (reported as 37, 38
// and 39, global, key lengths 40, 43, 42); nullptr when none has it.
const VoceArchivio* voce_archivio(const QString& suffisso);

// The archive's name in error reports; empty for 38..46 and any number
// outside 1..52.
QString descrizione_archivio(int numero);

// The base name of an archive from the working context at this moment:
// dir_dati, then anno_lavoro for a company-and-year archive, then
// cod_azienda for a company archive (with or without year), then the suffix.
// Empty (a name the record manager refuses with NOME_ERRATO, creating
// nothing) when the archive needs a company and cod_azienda is not two
// capital letters, or needs a year and anno_lavoro is not four digits: such a
// name would otherwise fall into the shared database.
QString nome_archivio(const QString& suffisso, Ambito ambito);

// The year before and the year after anno_lavoro, as four characters
// ("2013" -> "2012", "2014").
QString anno_precedente();
QString anno_successivo();

// The base name of the company-and-year archive `suffisso` of year `anno`
// (the year before or after the working one): dir_dati, `anno`, cod_azienda,
// the suffix. Empty, as above, when `anno` is not four digits or cod_azienda
// is not two capital letters. Leaves the working context as it is.
QString nome_archivio_anno(const QString& suffisso, const QString& anno);

// The base name of catalogue archive `numero` (its suffix and scope);
// empty when the number has no archive.
QString nome_archivio(int numero);

// The records of `u`, which the key order of the files made before would
// keep apart and the current one would take for one, in words, each by its
// value and what tells it apart from the others, its code or its row:
// `le aziende "Prova srl" (codice AB) e "PROVA SRL" (codice AC)`,
// `i codici iva "a1" (riga 24) e "A1" (riga 25)`; so two values written
// alike in two Unicode forms are told apart too. The program's
// keys that name one record each are the record manager's own keys
// (vmx::imposta_chiavi_proprie), set with the catalogue.
QString testo_record_uguali(const vmx::ChiaviUguali& u);

// The refusal of an operation that would copy records a file kept in its
// earlier key order holds apart into a file of the current order, where they
// would be one: `esito` (what was not done), where they would be one
// (`dove`), the groups named by testo_record_uguali, where they stay apart
// (`tenuti`), and what to repeat once one of each group is renamed.
QString testo_nomi_uguali(const QString& esito, const QString& dove, const std::vector<vmx::ChiaviUguali>& uguali,
                          const QString& tenuti, const QString& da_ripetere);

}  // namespace tarvo
