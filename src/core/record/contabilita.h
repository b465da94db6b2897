// Records of the bookkeeping proper: chart of accounts, year state, counters,
// journal lines, VAT registers, VAT codes and balances, entry templates, kept
// grid rows and the most-used accounts; with their read and write buffers.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/record/campi.h"

namespace tarvo {

// An account of the three-level chart (mastro, conto, sottoconto), customers
// and suppliers included. Primary key: the code, "00001".."99999".
struct RecPianoConti : Record {
  QString ragione_sociale;       // 1, key 1
  QString indirizzo;             // 2
  QString citta;                 // 3
  QString partita_iva;           // 4, key 4
  QString note;                  // 5
  QString codice_mastro;         // 6
  QString tipo_conto;            // 7, key 7: "m", "cc", "s", "c", "f", "ag"
  QString natura;                // 8: "p" or "e"
  double saldo_iniziale = 0;     // 9
  double progressivo_dare = 0;   // 10
  double progressivo_avere = 0;  // 11
  double saldo_finale = 0;       // 12
  QString ragione_sociale2;      // 13
  QString riservato_14;
  QString riservato_15;          // key 15
  QString riservato_16;          // key 16
  QString codice_conto;          // 17
  QString codice_gerarchico;     // 18, key 18
  QString cap;                   // 19
  QString provincia;             // 20, key 20
  QString riservato_21;
  QString codice_fiscale;        // 22
  QString condizione_pagamento;  // 23
  QString riservato_24, riservato_25, riservato_26, riservato_27, riservato_28;
  double riservato_29 = 0;
  int16_t riservato_30 = 0;
  int16_t sconto1 = 0;           // 31
  int16_t sconto2 = 0;           // 32
  int16_t sconto3 = 0;           // 33
  int16_t proponi_sconti = 0;    // 34
  int16_t listino = 0;           // 35
  int16_t riservato_36 = 0;
  QString riservato_37;
  double riservato_38 = 0;
  QString telefono;              // 39
  QString fax;                   // 40
  double riservato_41 = 0;
  int16_t riservato_42 = 0;
  QString riservato_43;
  double riservato_44 = 0;
  double riservato_45 = 0;
  int16_t riservato_46 = 0;
  QString riservato_47;
  double riservato_48 = 0;
  int16_t riservato_49 = 0;
  QString cellulare;             // 50
  QString email;                 // 51
  int16_t riservato_52 = 0;
  QString riservato_53, riservato_54, riservato_55;
  double riservato_56 = 0;
  double riservato_57 = 0;
  QString chiave_tipo_nome;      // 58, key 58
  QString chiave_gruppo_nome;    // 59, key 59
  std::array<QString, 31> destinazione_nome;       // 60, elements 1..30
  std::array<QString, 31> destinazione_indirizzo;  // 61
  std::array<QString, 31> destinazione_citta;      // 62

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// The year's completion flags ("n" = done). One record, key "1".
struct RecStatoEsercizio : Record {
  QString chiusura_economici;
  QString chiusura_patrimoniali;
  QString apertura_patrimoniali;
  QString trasferimento_partite;
  QString trasferimento_documenti;
  QString data_apertura;  // "yyyymmdd"

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A named counter or print marker; key: its name.
struct RecProgressivo : Record {
  int32_t valore = 0;
  QString testo;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// One journal line; key: the eight-digit form of counter "mc".
struct RecMovContabili : Record {
  QString data_registrazione;    // 1, key 1
  QString numero_documento;      // 2
  QString data_documento;        // 3
  QString protocollo;            // 4
  QString codice_conto;          // 5
  double dare = 0;               // 6
  double avere = 0;              // 7
  QString numero_registrazione;  // 8, key 8
  QString descrizione;           // 9
  QString chiave_partita;        // 10, key 10
  QString chiave_conto_data;     // 11, key 11
  QString chiave_giornale;       // 12, key 12
  QString tipo_movimento;        // 13
  QString registro_iva;          // 14
  int16_t iva_sospesa = 0;       // 15
  // 16: on a purchase invoice's party line, the payment condition its due
  // dates follow, in the form of fatture::campo_condizione; empty on every
  // other line, and on the lines stored before the invoice kept it.
  QString condizione_pagamento;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Sales VAT register row; key: the blank-led form of counter "iv".
struct RecIvaVendite : Record {
  QString mese;
  QString numero_documento;    // key 2
  QString data_documento;
  QString codice_cliente;      // key 4
  double imponibile = 0;
  QString codice_iva;
  QString aliquota;
  double imposta = 0;
  QString registro;
  QString registro_numero;     // key 10
  QString data_registrazione;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Purchase VAT register row; key: the blank-led form of counter "ia".
struct RecIvaAcquisti : Record {
  QString mese;
  QString protocollo;           // key 2
  QString numero_documento;
  QString data_documento;
  QString codice_fornitore;     // key 5
  double imponibile = 0;
  QString codice_iva;
  QString aliquota;
  double imposta = 0;
  QString registro;
  QString registro_protocollo;  // key 11
  QString data_registrazione;
  QString anno_fattura_rif;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Takings VAT register row; key: the blank-led form of counter "ic".
struct RecIvaCorrispettivi : Record {
  QString mese;
  QString numero_documento;  // key 2
  QString data_documento;    // key 3
  double imponibile = 0;
  QString codice_iva;
  QString aliquota;
  double imposta = 0;
  QString riservato_8;
  QString registro;
  QString registro_numero;   // key 10
  QString riservato_11;
  double riservato_12 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A VAT code slot; keys "0", "01".."24".
struct RecCodiceIva : Record {
  QString codice;          // key 1
  double aliquota = 0;
  int16_t indetraibile = 0;
  QString descrizione;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Carried-forward VAT balances. One record, key "1".
struct RecSaldiIva : Record {
  std::array<double, 13> saldo{};  // fields 1..12 in elements 1..12; element 0 unused
  double credito_anno_precedente = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Template of an automated journal entry; key: the template's code.
struct RecAutoPrimaNota : Record {
  QString descrizione;
  // Rows 1..14 in elements 1..14 (element 0 unused): field 3r-1, 3r, 3r+1.
  std::array<QString, 15> sottoconto;
  std::array<QString, 15> descrizione_aggiuntiva;
  std::array<QString, 15> segno;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A grid row of a registration kept for its revision; key: blank-led "dati".
struct RecRigaRegistrazione : Record {
  QString numero_registrazione;  // key 1
  QString colonna1;
  QString colonna2;
  QString colonna3;
  QString colonna4;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A most-used account; key: the account code.
struct RecRicercaFacilitata : Record {
  QString riservato_1;
  QString riservato_2;
  double utilizzi = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Read and write buffers.
extern RecPianoConti pc_lettura, pc_scrittura;
extern RecStatoEsercizio ct_lettura, ct_scrittura;
extern RecProgressivo pr_lettura, pr_scrittura;
extern RecMovContabili mc_lettura, mc_scrittura;
extern RecIvaVendite iv_lettura, iv_scrittura;
extern RecIvaAcquisti ia_lettura, ia_scrittura;
extern RecIvaCorrispettivi ic_lettura, ic_scrittura;
extern RecCodiceIva civa_lettura, civa_scrittura;
extern RecSaldiIva si_lettura, si_scrittura;
extern RecAutoPrimaNota ax_lettura, ax_scrittura;
extern RecRigaRegistrazione tt_lettura, tt_scrittura;
extern RecRicercaFacilitata ff_lettura, ff_scrittura;

// Copies pc_lettura into pc_scrittura: fields 1 to 59, and elements 1 to 30
// of the three destination arrays (element 0 is not copied).
void copia_pc_lettura_scrittura();
// Copies RecProgressivo.valore of pr_lettura into pr_scrittura; the text of
// the write buffer is not touched.
void copia_pr_lettura_scrittura();

// --- Counters and markers ---------------------------------------------------

// A counter or marker key with the value company creation writes (text
// empty) and what the year opening writes in the new year.
enum class AperturaContatore : int8_t { Zero, Vecchio, NonScritto };
struct DefContatore {
  const char* chiave;
  int32_t iniziale;
  AperturaContatore apertura;  // Vecchio: the old value plus `aggiunta`
  int32_t aggiunta;
};

// The 74 keys company creation writes, in its order ("of" .. "paggiorn").
const std::vector<DefContatore>& contatori_iniziali();

// The record of archive 4 whose presence says that the year's journal holds
// no invoice line of the document windows with a five-digit number any more
// (journal/allineamento_partite.h); it belongs to the year whose journal
// was walked.
inline const QString CONTATORE_ALLINEAMENTO_PARTITE = QStringLiteral("partite6");

// The value the year opening writes under `chiave` given the old year's
// value; false when it writes nothing ("codpag", "versione", the mark
// CONTATORE_ALLINEAMENTO_PARTITE). "is" (not made at creation) takes the
// old value + 1000; a key not in the table 0.
bool valore_anno_nuovo(const QString& chiave, int32_t vecchio, int32_t& nuovo);

// --- Chart-of-accounts rules -------------------------------------------------

// saldo_finale = saldo_iniziale + progressivo_dare - progressivo_avere,
// summed in cents (NaN when a term is not finite or the sum does not fit).
void aggiorna_saldo_finale(RecPianoConti& r);

// Rebuilds keys 58 and 59 from the name and the kind: "x" (mastro, conto),
// "s", "c" or "f" & name; "cf" & name for customers and suppliers, "ss" &
// name for the others.
void ricostruisci_chiavi_nome(RecPianoConti& r);

// The code of an account numbered `n` by counter "conto", as the chart keys
// it: at least five digits, zero-filled.
QString codice_conto(int32_t n);

// Sets the derived fields 6, 8, 17, 18, 58 and 59 of a new account of kind
// r.tipo_conto with code `codice`. `genitore` is the parent mastro of a conto
// or the parent conto of a sottoconto (ignored for the other kinds); a
// mastro keeps the natura already set. Returns false, changing nothing, for
// an unknown kind, an agent, a missing parent or a sottoconto placed under a
// conto reserved to customers, suppliers or agents (see conto_riservato).
bool deriva_campi_conto(RecPianoConti& r, const QString& codice, const RecPianoConti* genitore,
                        const QString& codice_genitore);

// The message refusing a sottoconto under conti "00005", "00006", "00007";
// empty for any other conto.
QString conto_riservato(const QString& codice_conto);

// The new year's record of an account: opening balance = old closing
// balance rounded to four decimals (0 for income-statement accounts),
// totals 0, closing = opening, field 36 = 0, field 45 = old field 44,
// field 44 = 0; every other field as it was.
RecPianoConti conto_anno_nuovo(const RecPianoConti& vecchio);

// An account as copied into another company: fields 9 to 12, 36, 44 and 45
// zero and field 37 empty.
RecPianoConti conto_per_altra_azienda(const RecPianoConti& r);

}  // namespace tarvo
