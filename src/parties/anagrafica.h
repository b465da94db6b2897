// Customers and suppliers: the registry data that the party form edits, the
// two kinds with what sets them apart, the look-up by name, the registration
// of a new party (code from counter "conto", copy into next year's chart)
// and the change of an existing one.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "core/record/contabilita.h"
#include "core/record/ricerca.h"

namespace tarvo {

enum class Parte : uint8_t { Cliente, Fornitore };

// What sets customers and suppliers apart in the form, the card and the list.
struct TipoParte {
  Parte parte;
  const char* tipo_conto;           // "c" or "f"
  const char* nome_parte;           // "cliente" / "fornitore", for messages
  const char* nome_nuovo;           // window names: "RCLIENTE" / "regforn"
  const char* nome_variazione;      // "VARCLI" / "VARFORN"
  const char* didascalia_nuovo;     // "Registrazione cliente"
  const char* didascalia_variazione;
  const char* etichetta_nome;       // caption of the name field of the change window
  bool sconti;                      // discounts and "Automatico" on the form
  bool invio_da_citta;              // in the new-party window, leaving the destination city moves to "&Registra"
  const char* nome_scheda;          // the card: "VISCLI" / "visforn"
  const char* didascalia_scheda;    // "Scheda cliente" / "Scheda fornitore"
  const char* nome_elenco;          // the list: "sps" / "spsforn"
  const char* didascalia_elenco;    // "Stampa parametrica clienti"
  const char* titolo_elenco;        // "STAMPA CLIENTI"
};

const TipoParte& tipo_parte(Parte p);

constexpr int NUMERO_DESTINAZIONI = 30;

// The fields of the party form, as typed.
struct DatiAnagrafica {
  QString ragione_sociale, ragione_sociale2, indirizzo, citta, provincia, cap;
  QString partita_iva, codice_fiscale, telefono, fax, cellulare;
  double saldo_iniziale = 0;
  QString condizione_pagamento;  // the chosen description, empty for none
  int16_t sconto1 = 0, sconto2 = 0, sconto3 = 0;
  int16_t proponi_sconti = 0;
  int16_t listino = 0;
  QString note;                  // stored form of the notes (note_rtf.h)
  std::array<QString, NUMERO_DESTINAZIONI + 1> dest_nome, dest_indirizzo, dest_citta;  // 1..30
};

// The form's fields as a record holds them (destinations 1..30).
DatiAnagrafica dati_da_record(const RecPianoConti& r);

// Puts the form's fields into `r`: names, address, numbers, payment
// condition, discounts (zero for a kind without them), price list, notes,
// destinations 1..30, nature "p", keys 58 and 59 from the name; codes,
// kind and running totals are left as they are.
void metti_dati_in_record(const TipoParte& t, const DatiAnagrafica& d, RecPianoConti& r);

// A discount as the form shows it: "+5", "-10", "" for 0.
QString testo_sconto(int16_t valore);
// The signed whole percent a discount field holds ("" and "+" give 0).
int16_t valore_sconto(const QString& testo);

// The payment-condition descriptions of archive 20 in description order,
// opened and closed here (an open failure, or a read failure, reported at
// read, archive 20, position 1160, gives none).
QStringList descrizioni_condizioni_pagamento();

// Whether a name is borne by an account: no, yes, or nothing can be told (a
// read failed, reported), which refuses as a yes does.
enum class UsoNome : uint8_t { Libero, InUso, Ignoto };

// InUso when an account of any kind in the open chart (han_pc) bears `nome`
// in any letter case, other than the account with code `escluso` (one find
// on the name key, which compares without regard to case); Ignoto when a
// read failed (reported: read, archive 1, position 1161).
[[nodiscard]] UsoNome nome_in_uso(const QString& nome, const QString& escluso = QString());

// Looks `nome` up exactly by key 1 of the open chart into `out`; true only
// when found and of the kind's tipo_conto. A read that fails is told (read,
// archive 1, position 1166) and answers false. stato_archivio is the read's.
[[nodiscard]] bool trova_parte(const TipoParte& t, const QString& nome, RecPianoConti& out);

// The same look-up with its three outcomes: found (and of the kind); not
// there (no such name, or another kind); failed, told (as above).
[[nodiscard]] Ricerca ricerca_parte(const TipoParte& t, const QString& nome, RecPianoConti& out);

// The same look-ups for a field that accepts several kinds of account
// (`tipi`, tipo_conto values: a supplier or an agent): `codice`, when given,
// receives the account's code.
[[nodiscard]] Ricerca ricerca_parte_tra(const QStringList& tipi, const QString& nome, RecPianoConti& out,
                                        QString* codice = nullptr);
[[nodiscard]] bool trova_parte_tra(const QStringList& tipi, const QString& nome, RecPianoConti& out, QString* codice = nullptr);

// Outcome of a registration or change.
enum class EsitoParte : uint8_t {
  Registrato,
  NomeMancante,   // "Non è stata inserita la ragione sociale"
  NomeDoppio,     // "Già registrato" / "Descrizione già registrata"
  Rinuncia,       // the rename was not confirmed
  DatiErrati,     // a name longer than 30 characters, an opening balance beyond eight integer digits
  Fallito,        // an archive failure; nothing was written, the data stay
};

// Registers a new party of kind `t` from `d`, after the checks: a blank name
// is refused (beep, "Non è stata inserita la ragione sociale", 48), a name
// any account bears in any case is refused (beep, "Già registrato", 48,
// "Errore"), as are a name longer than 30 characters and an opening balance
// outside eight integer digits (DatiErrati); longer texts in the other
// fields are cut to their fields, the balance rounded to the cent. The code
// is the next value of counter "conto" taken under its lock, inside the
// registration, so a failed registration gives it back (reports 5/4/1150 and
// 4/4/1151); a code already used in this year's
// chart, or in next year's chart when that exists, is passed over and the
// next one taken. The account is inserted (report 4/1/1152) and, when next
// year's chart exists and has no account of that name, copied there under
// the same code, with next year's counter "conto" raised to at least that
// code; all of it in one registration. The new code goes to chiave_appoggio.
// Any failure (counter, lock, insert, commit) writes no account, shows that
// the party was not registered and that the data stay in the window, and
// returns Fallito with stato_archivio holding the failing status. A name
// check whose read fails (reported, 5/1/1161; next year's chart 5/1/1163,
// its code 5/1/1162) refuses as Fallito: nothing says the name is free.
// Next year counts as not opened only when its chart does not exist; a chart
// or counters that fail to open (reported, 2/1/1154 or 2/4/1154) refuse as
// Fallito, nothing stored in either year.
[[nodiscard]] EsitoParte registra_nuova_parte(const TipoParte& t, const DatiAnagrafica& d);

// Rewrites the party loaded under `codice` (read again just before the
// rewrite) with the form's fields `d`; running totals, codes, kind, e-mail
// and the other fields not on the form stay as stored, the final balance
// becomes the new opening balance + stored debit - stored credit, keys 58
// and 59 follow the name. Checks first: a blank name (beep, "Non è stata
// inserita la ragione sociale", 48, "Errore"); the limits of
// registra_nuova_parte (texts cut likewise); a name changed other than in
// letter case that another account bears in any case (beep, "Descrizione
// già registrata", 48, "Errore"); a name changed other than in case asks
// the rename question (292) and goes on only on Yes. A party no longer
// there, or a failed rewrite or commit, is reported (4/1/1158, 4/1/1159),
// shows that nothing was changed and that the data stay, and gives Fallito;
// a name check whose read fails (reported, 5/1/1161) gives Fallito too.
[[nodiscard]] EsitoParte varia_parte(const TipoParte& t, const QString& codice, const QString& nome_caricato,
                       const DatiAnagrafica& d);

}  // namespace tarvo
