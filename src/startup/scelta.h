// The choice of company and year: the list of companies, the years of a
// company, the preselection of the last company used, and the confirmation
// that opens the company year's "pr", "ct" and "pc" and sets the globals.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/file_intero.h"

#include "platform/recman/vmx.h"

namespace tarvo {

// The company names of the list, in name order; slots without a name are
// left out.
QStringList elenco_aziende();

// The entry of `elenco` equal (case included) to the whole first line of
// "www"; empty when the file is missing or the name is no longer listed.
QString azienda_preselezionata(const QStringList& elenco);

// The company year in use when the choice opens again from the menu: the
// name of the company whose code is cod_azienda (read by its code, without
// touching dataz_lettura) and anno_lavoro. Both empty when no company year
// is in use (at start-up) or the company is no longer listed.
struct SceltaInUso {
  QString azienda, anno;
};
SceltaInUso scelta_in_uso(const QStringList& elenco);

// Reads the company `nome` by name into dataz_lettura, or into `record` when
// given (status reported as a read of archive 3 at `posizione`; either is
// replaced only by a company found), and
// returns, ascending, the years for which the company has a year-state file
// "ct". Empty when the company is not found or has no year.
struct RecAzienda;
QStringList anni_azienda(const QString& nome, int16_t posizione, RecAzienda* record = nullptr);

// A year of a company whose database file is there: its name, the file
// (under the name it has there), what the file layer found by it (a file,
// something else such as a folder, or a check that failed) and, for a
// file, its size in bytes (-1 otherwise), whether or not the year opens.
struct AnnoSulDisco {
  QString anno;
  QString file;
  Presenza presenza;
  qint64 dimensione = -1;
};

// The years of the company `codice` whose database file is there, ascending,
// asked of the file layer (never of the years that open). The names are
// compared as the data folder compares them: where it folds letter case
// (vmx::piega_maiuscole), a year's file named in other letters is found
// too. False, told, when the data folder could not be listed: `anni` is
// then empty.
[[nodiscard]] bool anni_sul_disco(const QString& codice, std::vector<AnnoSulDisco>& anni);

// What the year file of the "ct" archive `base_ct` (dir_dati & year & code
// & "ct") holds of its year: its year-state archive "ct" opened and its
// year-state record "1" read, nothing told. The record manager's detail of
// a failure (vmx::prendi_dettaglio) is left for the caller to take.
struct StatoAnno {
  enum class Genere {
    Registrato,  // record "1" reads: a year
    SenzaStato,  // "ct" opens and holds no record "1"
    SenzaCt,     // no "ct" there (SISTEMA on its open): no file, or a file that holds no such archive
    NonAperto,   // "ct" does not open: `stato`
    NonLetto,    // record "1" does not read (a damaged page, a disk error, busy): `stato`
  };
  Genere genere = Genere::SenzaCt;
  vmx::Status stato = vmx::OK;
};
[[nodiscard]] StatoAnno stato_anno(const QString& base_ct);

// Whether the year file of the "ct" archive `base_ct` holds no year: its
// "ct" opens and holds no year-state record "1" (StatoAnno::SenzaStato).
// Only the registration that makes a year (its opening, the company's
// creation) writes that record, so such a file is what one of them cut
// short left. Nothing is told; false for a "ct" that does not open, is not
// there or whose record does not read.
[[nodiscard]] bool anno_senza_stato(const QString& base_ct);

// Which year to select: after a choice in the list the current calendar
// year if listed, else the latest; after the company field loses the focus
// only the current year. -1 for none.
int anno_da_selezionare(const QStringList& anni, bool dopo_selezione, int anno_corrente);

// What the confirmation needs of the windows; unset members do nothing.
struct AzioniScelta {
  std::function<void()> mostra_azienda;                      // Label3/Label4 of the main window
  std::function<void(const QString& memorizzata)> password;  // PASS, modal; returns only on the right one
  std::function<void()> suggerimenti;                        // the tips window
};

// Confirms the choice. Nothing happens (false, no message) when a field is
// empty. While an operation on whole files is pending (see
// operazioni_concluse) nothing opens and false is returned. A company not in the list or a year without its "ct" file shows
// "Archivi azienda non aperti" and returns false with the globals and
// handles unchanged. Otherwise opens "pr", "ct", "pc" into han_pr, han_ct,
// han_pc, sets cod_azienda, anno_lavoro, maschera_data, primo_giorno_anno,
// asks the password when the company has one, shows the tips, stamps the
// version into "pr", brings the journal lines of document invoices stored
// with a five-digit number to six digits once (allinea_numeri_documenti,
// telling how many), and finds conto_ricavi and conto_ritenuta (warning when
// missing); returns true.
// A year this station may only read (its file `file`, for the cause
// `causa`) is opened for reading: confirmed, it is told once with this text
// (the year, the file, why, the remedy), and the version stamp and the
// numbers' alignment are not attempted.
[[nodiscard]] bool conferma_scelta(const QString& nome, const QString& anno, const AzioniScelta& azioni);
QString testo_anno_sola_lettura(const QString& anno, const QString& file, vmx::Causa causa);

}  // namespace tarvo
