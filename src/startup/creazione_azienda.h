// Creation of a new company: a free slot of the company list, every archive
// of the company and of one accounting year, the initial chart of accounts,
// the counters, the year state, the VAT balances, the promotion record and
// the layout choice that names the shipped layout of every print code.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/record/contabilita.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vmx.h"

namespace tarvo {

struct DatiNuovaAzienda {
  QString ragione_sociale;
  QString indirizzo;
  QString citta;
  QString partita_iva;
  QString anno;  // as typed
};

enum class EsitoCreazione {
  Creata,
  AnnoErrato,      // not four digits from 1990 to 2050: beep only
  NomeMancante,    // "La ragione sociale non è stata inserita"
  TroppeAziende,   // "Non si possono aprire più di 100 aziende"
  NomeEsistente,   // "Archivi già creati"
  Fallita,         // an archive operation failed (reported); nothing was left behind
};

// Years a company can be created for; one range, checked before a year goes
// into a file name.
constexpr int ANNO_MINIMO = 1990;
constexpr int ANNO_MASSIMO = 2050;

// True for exactly four digits from ANNO_MINIMO to ANNO_MASSIMO.
bool anno_creazione_valido(const QString& anno);

// One archive that company creation makes, in its creation order; the
// archives of a year (con_anno) are also those the opening of a new year
// makes, in the same order and with the same parameters.
struct ArchivioNuovo {
  const char* suffisso;
  int16_t numero;          // catalogue number
  bool con_anno;           // a company-and-year archive
  int lunghezza_chiave;
  int dimensione;
  int16_t posizione;       // report position of its creation with a company
  int16_t posizione_anno;  // ... with the opening of a new year (0: not made there)
  QString elenco_campi;
};

// The archives of a company, in creation order.
const std::vector<ArchivioNuovo>& archivi_azienda();

// One account of the initial chart, as the creation writes it, with the
// position its write is reported at.
struct ContoIniziale {
  QString codice;
  RecPianoConti conto;
  int16_t posizione;
};
// The sixteen accounts every new chart starts with, in their writing order.
std::vector<ContoIniziale> conti_iniziali();

// The archives made so far by a creation and the handles opened on them,
// as one operation on whole files: the scope databases it will make and the
// database its registration commits in are on disk before the first
// archive is made, so a creation cut short anywhere (a failure, a kill, a
// power cut) is, here or at the next start, undone (its new files removed)
// unless its registration's mark (segna) committed. The handles are closed
// when it goes, and the archives it made are removed again unless
// completato() was called. An archive that exists already is never made
// nor removed here, nor is a database file that was there before.
class CantiereArchivi {
 public:
  CantiereArchivi(const QStringList& database_nuovi, const QString& database_decisivo);
  ~CantiereArchivi();
  CantiereArchivi(const CantiereArchivi&) = delete;
  CantiereArchivi& operator=(const CantiereArchivi&) = delete;
  // Makes its list durable, reported as operation 1 of `archivio` at
  // `posizione` on a failure. True when archives may be made.
  [[nodiscard]] bool inizia(int16_t archivio, int16_t posizione);
  // Creates archive `a` as `base`; the status (ESISTE when it exists) is
  // reported as operation 1 at `posizione`. True when made.
  [[nodiscard]] bool crea(const QString& base, const ArchivioNuovo& a, int16_t posizione);
  // Opens `base` into `h`, reported as operation 2 at `posizione`.
  [[nodiscard]] bool apri(const QString& base, int16_t archivio, int16_t posizione, vmx::Handle& h);
  // Inside the registration, on an archive of the deciding database.
  [[nodiscard]] vmx::Status segna(vmx::Handle h) { return operazione_.segna(h); }
  void completato() { completato_ = true; }
  // Ends it (its handles closed first; the object does it as it goes when
  // not called): kept when completato() was called and its registration
  // committed, else its files removed. True only when it is done, so that
  // the caller reports done only then.
  [[nodiscard]] bool concludi();

 private:
  vmx::SostituzioneInDueTempi operazione_;
  std::vector<QString> creati_;
  std::vector<vmx::Handle> aperti_;
  bool completato_ = false;
  bool concluso_ = false;
};

// The scope database file of the archive whose base name is `base`.
QString file_database(const QString& base);
// The folder the databases of the data folder are in (that of the company
// list), where an operation on whole files keeps its list.
QString cartella_database();

// Before a company is made in `slot` (a creation, a duplication): every
// file of the slot (its company database, a database of any year, a
// journal alone) left by an operation that never committed, while the
// company list names no company there, is moved aside and kept (in a
// folder "File conservati <date and time>" of the databases' folder), and
// named to the user; so a slot is never refused for such a file. Where the
// folder folds letter case (vmx::piega_maiuscole), a file of the slot in
// other letters ("2023AD.DB", "2023Ad.db") is one of them. A failure
// is reported (operation 1 of `archivio` at `posizione`); false then. A
// databases' folder that cannot be listed whole is told, naming it
// (testo_elenco_fallito), and moves nothing: false.
[[nodiscard]] bool libera_slot_da_file_estranei(const QString& slot, int16_t archivio, int16_t posizione);

// The same for the files in `file` that `estraneo` confirms (the caller's
// test of what no committed registration owns; run under the lock of the
// folder's operations).
[[nodiscard]] bool conserva_file_estranei(const QStringList& file, const std::function<bool(const QString&)>& estraneo,
                            int16_t archivio, int16_t posizione);

// At start-up: the files that a station killed while it moved them aside
// (or before it named them) left in a folder of kept files are named, and
// such a folder left empty goes (vmx::file_conservati_da_nominare).
void nomina_file_conservati_lasciati();

// Inside the registration that writes a new company into `slot`: true when
// the slot still holds no name and `nome` still finds no company (another
// station may have taken either since they were checked); otherwise the
// clash is reported (operation 4, archive 3, position 654) and false.
bool slot_ancora_libero(const QString& slot, const QString& nome);

// Creates the company. Refusals beep and show their message before anything
// is written. Files left in the free slot by an operation that never
// committed are moved aside, kept and named (libera_slot_da_file_estranei).
// The company record, the initial records and every archive are made as
// one unit: when any archive operation fails the failure is reported, the
// archives made here are removed again, the company list is left as it
// was, and the result is Fallita. The company and year in use
// (cod_azienda, anno_lavoro, han_pc/han_pr/han_ct) are not touched;
// the current company is read again into dataz_lettura at the end (a read
// that fails is told at 650 and leaves the buffer as it was).
// `codice` receives the new company's code.
[[nodiscard]] EsitoCreazione crea_azienda(const DatiNuovaAzienda& dati, QString* codice = nullptr);

}  // namespace tarvo
