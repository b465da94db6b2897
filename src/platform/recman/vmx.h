// The record manager: keyed archives of one record type each, kept as tables
// of SQLite databases (one database file per scope) attached to one connection.
//
// Calls and statuses follow the program's archive conventions: every call
// returns a status (0 done) that the caller copies into stato_archivio.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/recman/codifica.h"

namespace vmx {

using Handle = int16_t;
using Status = int16_t;

// Statuses the callers rely on.
constexpr Status OK = 0;            // done, found exactly
constexpr Status FINE = 1;          // no further record in the step's direction
constexpr Status DOPPIO = 2;        // add refused: the primary key exists
constexpr Status NON_TROVATO = 4;   // not found
constexpr Status DISCO_PIENO = 11;  // disk full
constexpr Status MEMORIA = 12;      // out of memory
constexpr Status SISTEMA = 13;      // on open: archive missing (the file layer finds no database
                                    // file, or the file's catalogue lists no such archive); otherwise
                                    // a system error
constexpr Status DISCO = 14;        // disk error (I/O, corrupt file)
constexpr Status TROPPI_FILE = 18;  // too many open archives or databases
// Statuses of our own.
constexpr Status ESISTE = 101;      // VmxCreate: the archive exists already (left untouched)
constexpr Status BLOCCATO = 102;    // VmxLock: the record is locked by another handle
constexpr Status HANDLE_ERRATO = 103; // the handle is not open
constexpr Status CHIAVE_ERRATA = 104; // key number not indexed, a key longer than its width
                                      // (primary: key length; "xN$": N once trailing blanks go),
                                      // or VmxCreate with a key length below 1
constexpr Status RECORD_ERRATO = 105; // a record that does not decode to the archive's field list
                                      // (up to its last key field), or a field list that does not parse
constexpr Status OCCUPATO = 106;    // the database stayed busy (another process) past the timeout
constexpr Status NOME_ERRATO = 107; // a base name that maps to no scope database
constexpr Status IN_USO = 108;      // VmxKill: a handle of this process still has the archive open
constexpr Status IN_TRANSAZIONE = 109; // the call must attach or detach a database file, which
                                       // cannot happen while a Transazione is open
constexpr Status IMPORTO_ERRATO = 110; // not the record manager's: a registration refused an amount
                                       // (not finite, outside its range, a sum or total that does not
                                       // fit, lines that do not balance) before writing it
constexpr Status NON_NOMINATO = 111;   // a write inside a Transazione to a database its outermost
                                       // begin did not name (nothing written, no turn taken)
constexpr Status BLOCCHI_NON_CONDIVISI = 112; // another station works in the folder and the locks of
                                              // either do not reach the other (postazioni.h): the
                                              // folder is refused, or this station stops writing
constexpr Status POSTAZIONE_INCERTA = 113;    // the entry of a station of another machine whose lock is
                                              // free: it ended, or its locks do not reach this one; once
                                              // it gives no sign of life the start asks whether it is off
constexpr Status BLOCCHI_RIFIUTATI = 114;     // the file system refuses file locks outright
constexpr Status SOLA_LETTURA = 115;  // a write to a database this station may only read (the file's
                                      // rights, a folder it may not write in): nothing written
constexpr Status GIORNALE_SOSPESO = 116; // a database this station may only read holds a registration
                                         // that a station stopped in the middle of (a hot journal): only
                                         // a station that may write the file can undo it, so the file
                                         // is neither read nor written from here
constexpr Status FILE_SOSTITUITO = 117; // a write to a database whose file another program replaced,
                                        // moved or removed while this station had it open: the
                                        // registration is rolled back in every database it wrote and
                                        // the file now at the name is untouched; every later write to
                                        // it is refused until the database is opened again (the
                                        // record manager's log names the file)
constexpr Status CHIAVI_UGUALI = 118; // a merge or rebuild of a database (copie.h) met, in a file of the
                                      // earlier key order, two records whose own key (imposta_chiavi_proprie)
                                      // differs only in letter case (accented letters too): in the current
                                      // order they would be one record, so nothing was built (ChiaviUguali
                                      // names them)

// Get modes.
constexpr int16_t GET_UGUALE = 1;     // exact value of the key
constexpr int16_t GET_SUCCESSIVO = 2; // next in key order
constexpr int16_t GET_PRECEDENTE = 4; // previous in key order

// Put modes.
constexpr int16_t PUT_SOSTITUISCI = 0; // add or replace
constexpr int16_t PUT_AGGIUNGI = 1;    // add (DOPPIO when the key exists)
constexpr int16_t PUT_RISCRIVI = 2;    // rewrite (NON_TROVATO when missing)

// Where the databases live. `base` is the archive's base name: data folder &
// [year] & [company code] & suffix. The folder part names the database:
// "comune.db" for the shared archives, code & ".db" for a company, year & code
// & ".db" for a company and year; the suffix, lower case, names the table.
enum class Ambito { Comune, Azienda, AziendaAnno };

struct NomeArchivio {
  QString cartella;  // with trailing separator
  QString database;  // file name of the scope database ("comune.db", "AB.db", "2013AB.db")
  QString tabella;   // table name (suffix, lower case)
  Ambito ambito = Ambito::Comune;
};

// Splits a base name into its database and table by its file part: four
// digits and two letters before the suffix make a company-and-year archive;
// two capital letters before the suffix a company archive (company codes are
// "AB".."ZZ", shared suffixes are lower case); anything else is shared.
// The folder part ends at the last "/" or "\\". Returns false for an empty
// suffix or one with characters other than letters and digits. Table names
// are lower case and company codes upper case, so names compare without
// regard to case.
[[nodiscard]] bool mappa_nome(const QString& base, NomeArchivio& out);

// Creates an archive. `field_list` uses the program's notation: "$" text,
// "#" double, "%" 16-bit integer, "&" 32-bit integer, "xN$"/"XN$" a text of N
// characters that is also key number n (its place in the list, counted from
// 1), "An" before a type an array of n elements; commas are optional.
// Returns ESISTE and changes nothing when the archive exists.
[[nodiscard]] Status VmxCreate(const QString& base, int key_length, int size_hint, int r1, int r2,
                 const QString& field_list);

// Opens an archive; the handle stands before the first record in key 0.
// SISTEMA when the archive does not exist (nothing is created): only when
// the file layer finds no database file, or the file is there and its
// catalogue does not list the archive; any other failure is another status
// (DISCO for a file there that does not open). A database this station may
// only read opens read only: reads go on, writes answer SOLA_LETTURA;
// GIORNALE_SOSPESO when it holds a registration left half done. `r1`, `r2`
// and `password` are accepted for the callers' sake and not used: the layer
// encrypts nothing. The first handle on a scope database attaches it to the
// process's connection, which cannot happen inside a Transazione
// (IN_TRANSAZIONE): open every archive a registration needs before it begins.
[[nodiscard]] Status VmxOpen(const QString& base, int r1, int r2, Handle& handle, const QString& password);
[[nodiscard]] Status VmxClose(Handle handle);
[[nodiscard]] Status VmxFlush(Handle handle);
// Removes an archive (its table; the scope database and its lock file when it
// was the last, unless a Transazione is open). SISTEMA when it does not
// exist, IN_USO while a handle of this process has it open. DISCO when the
// archive went but its emptied database file (or the file's journal, and
// then the file stays with it) could not be removed.
[[nodiscard]] Status VmxKill(const QString& base);

// Reads in key `key_no` (0 primary). Mode GET_UGUALE finds `sought` exactly
// (NON_TROVATO leaves the position where the value would stand); modes
// GET_SUCCESSIVO/GET_PRECEDENTE step from the position, ignoring `sought`
// (FINE past either end, position unchanged). On success `key_found` holds
// key key_no's value of the record, `primary` its primary key and `record`
// its encoding (see RecordWriter/RecordReader).
// Key values: the primary key compares exactly as stored; values of "xN$"
// keys compare without their trailing blanks (`sought` is trimmed the same
// way) and an empty one is not listed in its key; equal values come in
// primary-key order. `key_found` of an "xN$" key is the field as the record
// holds it. The primary key compares byte by byte in UTF-8; "xN$" keys
// compare without regard to letter case (accented letters too: "È" = "è"),
// accented letters right after their plain letter, equal values in
// primary-key order: "abete" comes before "Zeta", "Rossi" finds "ROSSI".
// A step in
// another key than the cursor's carries over the record it stands on, else
// starts from before the first. CHIAVE_ERRATA for a key number that is not
// indexed, SISTEMA for another mode; the outputs are changed only on success.
[[nodiscard]] Status VmxGet(Handle handle, int key_no, int mode, const QString& sought, QString& key_found,
              QString& primary, QByteArray& record);
// The form in which a value of an "xN$" key compares, as VmxGet compares it
// (trailing blanks gone, without regard to letter case): two values find each
// other with GET_UGUALE exactly when their forms are equal; an empty form is
// a value the key does not list. Lets a report keep a small archive read
// once in a map and find in it what a keyed read would find.
QString forma_chiave(const QString& valore);
// The same of a value given as its UTF-8 bytes (a field read with
// RecordReader::testo_utf8), as UTF-8 bytes, which compare as the key
// compares: the value itself when it is its own form (digits, lower-case
// letters and other ASCII, no trailing blank), the commonest case, found
// without a copy; otherwise made in `altra`, which the result then shows.
QByteArrayView forma_chiave_utf8(QByteArrayView valore, QByteArray& altra);
// The form in which a value of an "xN$" key of the archive open as `handle`
// compares, in the order its file is kept in: forma_chiave(valore) in a file
// of the current order; in a file kept in its earlier order (ChiaviUguali)
// the value without its trailing blanks, as written, so that values that
// differ only in letter case or accents ("E", "e") stay two. The current
// order's form for a handle not open.
QString forma_chiave(Handle handle, const QString& valore);

// How many rows the next walk of the handle reads at its first step: a list
// that shows `righe` rows reads them in one go (and no more), where a walk
// starts with a few and reads more as it goes on. 0 puts the usual start
// back. HANDLE_ERRATO for a handle not open. Reads nothing.
[[nodiscard]] Status imposta_anticipo(Handle handle, int righe);

// Restricts the handle's walks (GET_SUCCESSIVO and GET_PRECEDENTE, in any
// key) to the rows whose first field is the text `valore` as stored, so the
// other rows never leave the database; a row whose first field does not
// decode is still met, for its reader to find it broken. Keyed reads
// (GET_UGUALE) are not restricted. std::nullopt lifts the restriction.
// HANDLE_ERRATO for a handle not open. Reads nothing.
[[nodiscard]] Status imposta_filtro_primo_campo(Handle handle, const std::optional<QString>& valore);

// Positions before the first record of key `key_no`.
[[nodiscard]] Status VmxBOF(Handle handle, int key_no);
// Writes a record under a primary key (modes above). Does not move the cursor.
// Outside a Transazione the write is committed at once. CHIAVE_ERRATA for a
// primary key longer than the key length or an "xN$" value wider than N;
// RECORD_ERRATO for a record that does not decode up to its last key field;
// SISTEMA for another mode.
[[nodiscard]] Status VmxPut(Handle handle, const QString& primary, const QByteArray& record, int mode);
// Removes the record with that primary key (NON_TROVATO when there is none).
// Does not move the cursor: a walk goes on from where the record stood.
[[nodiscard]] Status VmxDelete(Handle handle, const QString& primary);

// Advisory record locks across handles and processes, also on keys that do
// not exist. VmxLock returns BLOCCATO at once when another handle holds it
// (also in this process); locking again a key the handle holds is OK.
// Callers that wait use blocca_con_attesa. Locks go with unlock, close and
// the end of the process. They live on a "<database>.lck" file beside the
// scope database, one byte per (table, primary key) at a hashed offset.
[[nodiscard]] Status VmxLock(Handle handle, const QString& primary);
[[nodiscard]] Status VmxUnlock(Handle handle, const QString& primary);
// VmxUnlock of each key of `primarie`; when they were every lock the handle
// held, let go with one call of the system instead of one per key.
[[nodiscard]] Status sblocca_tutte(Handle handle, const std::vector<QString>& primarie);

// Waits in the system's queue for the lock until granted or `limite_ms`
// passes (BLOCCATO then). Stations waiting for one key are served in turn:
// one that unlocks and asks again goes after the station already waiting.
[[nodiscard]] Status blocca_con_attesa(Handle handle, const QString& primary, int limite_ms = 10000);

// While it lives, the database of each archive of `archivi` (open handles;
// 0 is passed over) keeps at most `kib` KiB of its pages in memory instead of
// its usual cache, then the usual size again: a registration that reads or
// writes a whole large archive holds no more of it than that (SQLite writes
// the pages it changed beyond it to the file before the commit, after their
// journal).
class CacheRidotta {
 public:
  CacheRidotta(const std::vector<Handle>& archivi, int kib);
  ~CacheRidotta();
  CacheRidotta(const CacheRidotta&) = delete;
  CacheRidotta& operator=(const CacheRidotta&) = delete;

 private:
  std::vector<QString> percorsi_;  // the databases whose cache was reduced
};

// One transaction over every attached database; registrations begin it
// through vmx::Registrazione (registrazione.h), which names the archives
// they write. Construction begins it (a savepoint inside an outer one) and
// reserves for writing the databases of `riserva` (open handles): for each,
// in the order of their paths, the station waits its turn (queued by the
// system, up to the turn limit, then OCCUPATO), then takes SQLite's write
// reservation. Inside it, writes go only to the databases the outermost
// begin named: a write (put, delete, create, kill) to another one is refused
// with NON_NOMINATO, and so is the begin of a savepoint that names one, since
// taking that turn now, holding read locks and turns, could make two stations
// wait for each other. A transaction that names nothing only reads. Reads
// never reserve: a database only read stays free for the other stations. The
// turns are kept until the outermost transaction ends.
// commit() ends it, atomically over every database written; destruction
// without commit rolls it back. Open the archives before (no database can be
// attached inside); record locks that must outlive it are taken before.
// stato() is the begin's status (OK, OCCUPATO, HANDLE_ERRATO for a handle not
// open, NON_NOMINATO, a disk status); after a failed begin nothing is held.
// commit() returns the status of the COMMIT (or RELEASE); on a failure the
// transaction stays open and the destructor rolls it back. A write made after
// SQLite has given up the transaction (disk full, I/O) is refused, never
// committed on its own.
class Transazione {
 public:
  Transazione();
  explicit Transazione(const std::vector<Handle>& riserva);
  ~Transazione();
  Transazione(const Transazione&) = delete;
  Transazione& operator=(const Transazione&) = delete;
  Status stato() const { return stato_; }  // of the begin
  [[nodiscard]] Status commit();
 private:
  void inizia(const std::vector<Handle>& riserva);
  void annulla();
  Status stato_ = OK;
  int livello_ = 0;       // nesting level, 0 when the begin failed
  int generazione_ = 0;   // of the connection it began on
  bool chiusa_ = false;
};

// Deferred indexes, for a registration that adds many records to an archive
// (more than it holds already): inside a Transazione that named the database
// of `handle`, the archive's secondary-key indexes are dropped, so its puts
// and deletes write the table alone, and they are built again from the
// records (a sorted build, far cheaper than one insertion per row and key)
// as the first step of the commit of the transaction level that set them
// aside: a Registrazione commits with its indexes whole or not at all. A
// failed build (a disk status) fails that commit, and the destructor rolls
// everything back; a rollback of the level, a crash or the end of the
// process bring the indexes back as they were, with the rows. The indexes
// are built with the texts they had, so the file ends as the same writes
// made row by row leave it (key orders included).
// Inside the transaction, reads by the primary key go on as usual; the first
// VmxGet through a secondary key of the archive (from any handle) builds its
// indexes again first, and from then on its writes go through them. Other
// stations see nothing of it: they wait for the database's turn to write,
// read what was committed, and their statements are prepared again after
// the commit. Setting aside the indexes of an archive already set aside does
// nothing. SISTEMA outside a transaction; NON_NOMINATO for a database the
// outermost begin did not name. For the test hook, "rinvia_indici" fails the
// call (nothing dropped) and "ricrea_indici" the build of one index (`dopo`
// lets that many be built first).
[[nodiscard]] Status rinvia_indici(Handle handle);

// Builds now the indexes of the archive of `handle` that rinvia_indici set
// aside (nothing when none are), as the first read through one of its
// secondary keys would: a registration done adding to the archive builds
// them while its pages are still in the page cache, rather than at the
// commit after other work has pushed them out. A failure is a failed build
// of the commit: the entry stays, and the caller gives the registration up.
[[nodiscard]] Status ricrea_indici(Handle handle);

// The records of the archive of `handle`, counted up to `fino_a` (a count
// of `fino_a` means that many or more), so a caller can weigh a whole-file
// operation against the rows it holds at the cost of at most that many rows.
[[nodiscard]] Status conta_record(Handle handle, int64_t fino_a, int64_t& n);

// Raw copy into an empty archive, for a registration that fills one archive
// with every record of another (a copy into another company): inside a
// Transazione that named the database of `verso`, when `verso` holds no
// record and both archives have the same form (key length, field list and
// encoding in the catalogue, the same table and indexes, the same key order
// in their databases' user_version), all the records of `da` go into `verso`
// with one INSERT ... SELECT *, which SQLite runs as a transfer: rows and
// key-index entries copied as they are, in their order, page after page, not
// decoded nor sought one by one (its memory does not grow with the rows).
// `fatto` says whether it ran. It refuses (OK, `fatto` false, nothing
// written) a target that holds records, archives of different forms, the
// same archive, a `da` restricted by imposta_filtro_primo_campo and an
// archive whose indexes are set aside: the caller then copies record by
// record. A caller that changes the records it copied then rewrites them
// with riscrivi_tutti, so the archive ends as the changed records added one
// by one leave it. A failure leaves `verso` as it was (the statement undone,
// or the transaction given up). SISTEMA outside a transaction; NON_NOMINATO
// for a database the outermost begin did not name. For the test hook,
// "trasferisci_record" on the table of `verso` fails the call.
[[nodiscard]] Status trasferisci_record(Handle da, Handle verso, bool& fatto);

// Rewrites in place, inside a Transazione that named its database, every
// record of the archive of `handle`: `cambia` makes each record's new
// encoding from the stored one (false stops it: RECORD_ERRATO). One UPDATE
// walks the table once, in key order, page after page (its memory does not
// grow with the rows), and writes the record column alone when the new
// record has the key values the row stores, so no index is touched; a record
// whose key values change is noted and written whole afterwards, as a put
// PUT_RISCRIVI writes it. The archive ends as the same records put one by one
// leave it. A failure leaves the archive to the transaction's rollback.
// SISTEMA outside a transaction; NON_NOMINATO for a database the outermost
// begin did not name; the test hook "riscrivi_tutti" fails the call.
[[nodiscard]] Status riscrivi_tutti(Handle handle, const std::function<bool(const QByteArray& letto, QByteArray& nuovo)>& cambia);

// What aggiungi_nuovi does with a stored record of its source.
enum class Scelta { Aggiungi, Salta, Errato };

// Adds to the archive of `verso`, inside a Transazione that named its
// database, the records of `da` that `scegli` chooses (Aggiungi, with the
// new encoding it makes from the stored one; Salta leaves a record out;
// Errato stops it: RECORD_ERRATO), each under its primary key unless `verso`
// has that key already. One INSERT ... SELECT walks `da` once, in key order,
// and takes each added row's key columns from the source when the new record
// has the key values the source row stores; a record whose key values change
// is added afterwards as a put PUT_AGGIUNGI adds it. The archive ends as the
// chosen records put one by one with PUT_AGGIUNGI (DOPPIO passed over)
// leave it. It runs only when both archives have the same catalogue row and
// table, and the same key order in their databases; otherwise, for the same
// archive, a `da` restricted by imposta_filtro_primo_campo or one whose
// indexes are set aside, it writes nothing and `fatto` stays false, and the
// caller adds record by record. `verso` may have its indexes set aside. A
// failure leaves the archive to the transaction's rollback. SISTEMA outside
// a transaction; NON_NOMINATO for a database the outermost begin did not
// name; the test hook "aggiungi_nuovi" on the table of `verso` fails the call.
[[nodiscard]] Status aggiungi_nuovi(Handle da, Handle verso,
                      const std::function<Scelta(const QByteArray& letto, QByteArray& nuovo)>& scegli, bool& fatto);

// Inside a Transazione that named its database: writes the mark `segno`
// into the database of `handle` (a table of its own beside the catalogue,
// not an archive), in place of any mark an earlier operation left there, so
// that the mark is there exactly when the transaction committed. An operation
// on whole files reads it at the next start to learn whether its
// registration got through (sostituzioni.h). SISTEMA outside a transaction.
[[nodiscard]] Status segna_esito(Handle handle, const QString& segno);
inline constexpr char TABELLA_ESITI[] = "_esiti";

// How long a station waits for its turn on a database before the begin (or
// the write) gives OCCUPATO; 30 s unless changed (tests).
void imposta_attesa_turno(int ms);
int attesa_turno();

// Closes every handle and detaches every database (tests, program end); an
// open Transazione is rolled back, a pending guasto_simulato and the
// warnings not yet taken dropped, and so are the files kept in their earlier
// key order (prendi_chiavi_uguali): the next open of each tries again.
void chiudi_tutto();

// A key that names one record of its archive: the program never stores a
// second record with the same value (a company's name, a VAT code). The
// record manager itself keeps only the primary key unique, compared exactly;
// every "xN$" key admits equal values. `tabella` is the archive's table (its
// suffix, lower case), `chiave` the key's number.
struct ChiavePropria {
  QString tabella;
  int chiave = 0;
};

// The program's own keys (none until set). A file of the earlier key order
// is brought to the current one (which compares "xN$" keys without regard
// to letter case) only when no own key of its archives holds two
// values that the current order takes for one; otherwise nothing of it is
// rewritten (see ChiaviUguali).
void imposta_chiavi_proprie(std::vector<ChiavePropria> chiavi);
const std::vector<ChiavePropria>& chiavi_proprie();

// Records of one archive of a file of the earlier key order whose own key
// holds values that differ only in letter case, accented letters included
// ("Prova srl", "PROVA SRL"; "Èrba", "èrba"): distinct in that order, one in the current one. `primarie`
// and `valori` (two or more, in the order of the values) are each record's
// primary key and its key's value as written; records with the very same
// value are named once, by the first primary key.
struct ChiaviUguali {
  QString file;     // the database file that holds them
  QString tabella;  // the archive
  int chiave = 0;   // the key's number
  QStringList primarie;
  QStringList valori;
};

// The files of the earlier key order that an open found holding such
// records since the last call, each with every group of them (up to 20 per
// key): the file was not rewritten and keeps working in its earlier order,
// in which the records stay apart, for as long as this process runs (till
// chiudi_tutto); the first open after that tries again, and converts a file
// whose records were renamed meanwhile. A file is named once. The call
// empties the list.
[[nodiscard]] std::vector<ChiaviUguali> prendi_chiavi_uguali();

// Whether the archive of `handle` lies in a file kept in its earlier key
// order (prendi_chiavi_uguali): its "xN$" keys compare as written, letter
// case and accents counting. False for a handle not open.
bool in_ordine_precedente(Handle handle);

// The groups of such records named per own key: enough to tell the user
// what to rename, bounded however many the archive holds.
constexpr int GRUPPI_PER_CHIAVE = 20;

// For the archive of `handle` in a file kept in its earlier key order: the
// records whose own key holds values that the current order takes for one,
// each group added to `uguali` as ChiaviUguali names them (`file` the
// archive's database), up to `gruppi_per_chiave` groups per key (0: every
// group). A file of the current order made from these records would hold
// each group as one. Nothing for an archive of a file of the current order.
// Only reads; one grouping of the archive's rows per own key. HANDLE_ERRATO
// for a handle not open, RECORD_ERRATO for a field list that does not parse,
// else the status of a failed read (nothing added). The test hook
// "chiavi_uguali_archivio" fails the call.
[[nodiscard]] Status chiavi_uguali_archivio(Handle handle, std::vector<ChiaviUguali>& uguali,
                                            int gruppi_per_chiave = GRUPPI_PER_CHIAVE);

// The record manager's warnings since the last call, oldest first: each page
// found damaged (its checksum does not match), with its number and the
// file's path. The call empties the list. Each line also goes to the Qt
// warning output when it is written.
QStringList prendi_avvisi();

// What a failure's status alone does not tell: why, as far as the system
// and SQLite said it.
enum class Causa {
  Ignota,
  DirittiFile,          // the file's rights refuse this station (to read it, or to write it)
  CartellaSolaLettura,  // the folder of the file may not be written in from this station
  DiscoSolaLettura,     // the disk (or share) holding the file is read only
  FileSpostato,         // the file was moved or replaced under the open connection
  DiscoPieno,           // no room left on the disk (or a quota)
  ErroreDisco,          // the disk did not read or write (an I/O error)
  Danneggiato,          // the file is not a database, or a page of it is damaged
};

// The last failure of the record manager on a file: its status, the file
// (a full path; empty when not known) and its cause. Kept until taken, and
// replaced by the next failure; the reporter takes it with the status it
// tells, and uses it only when the status is the same.
struct Dettaglio {
  Status stato = OK;
  QString file;
  Causa causa = Causa::Ignota;
};
Dettaglio prendi_dettaglio();
// For the record manager's own tools on a connection of their own (the
// index check and rebuild, the copies): keeps `d` as the last failure.
void imposta_dettaglio(const Dettaglio& d);
// The cause told by SQLite's (extended) code `rc` with the system's error
// `errore` (errno of the failed call, 0 when unknown).
Causa causa_da_sqlite(int rc, int errore);

// Whether the database of the open archive `handle` is one this station may
// only read (the file's rights, a folder or a disk it may not write in),
// with the cause in `causa` when given. False for a handle not open.
bool solo_lettura(Handle handle, Causa* causa = nullptr);

// Test hook: the next matching call fails with `status`. `operazione` is the
// call's name ("VmxPut", "VmxGet", ...), `tabella` a table name or empty for
// any; `dopo` lets that many matching calls succeed first. One shot. The
// failing call does nothing else. Besides the Vmx calls, "Transazione" makes
// the begin fail and "commit" makes Transazione::commit fail (and the
// transaction roll back).
void guasto_simulato(const QString& operazione, const QString& tabella, Status status, int dopo = 0);
void nessun_guasto();

// Compact, versioned encoding of a record's field list. The writer appends
// values in field-list order (arrays element by element); the reader reads
// them back in the same order and returns empty values past the end, so a
// field list that grows at its end still reads old records. An empty
// QByteArray reads as a record of empty values. A value of another type than
// the one asked, or bytes that are not an encoding, make valido() false and
// every further read empty.
class RecordWriter {
 public:
  RecordWriter();
  // With room for `previsto` bytes, so a record of about that size is
  // encoded without growing the buffer.
  explicit RecordWriter(qsizetype previsto);
  void testo(const QString& v);
  void reale(double v);
  void intero16(int16_t v);
  void intero32(int32_t v);
  const QByteArray& dati() const {
    if (buf_.size() != n_) buf_.resize(n_);
    return buf_;
  }
 private:
  // Room for `k` more bytes after the `n_` written; where they go.
  char* spazio(qsizetype k) {
    if (buf_.size() < n_ + k) cresci(n_ + k);
    return buf_.data() + n_;
  }
  void cresci(qsizetype minimo);
  mutable QByteArray buf_;  // its first n_ bytes are the encoding; the rest is room
  qsizetype n_ = 0;
};

class RecordReader {
 public:
  explicit RecordReader(const QByteArray& dati);
  // An empty text and the fixed-width numbers, the commonest values, are read
  // here; anything else (and every error) takes the general path.
  QString testo() {
    if (valido_ && pos_ + 1 < fine_ && p_[pos_] == codifica::TESTO && p_[pos_ + 1] == 0) {
      pos_ += 2;
      return QString();
    }
    return testo_generale();
  }
  // The next text as its UTF-8 bytes, without making a string of it: empty
  // at the end; the bytes stay valid while the reader lives.
  QByteArrayView testo_utf8() {
    codifica::Cursore c{p_, pos_, fine_, valido_};
    const char* p;
    int n;
    c.testo(p, n);
    pos_ = c.pos;
    valido_ = c.valido;
    return {p, n};
  }
  double reale() {
    if (valido_ && pos_ + 9 <= fine_ && p_[pos_] == codifica::REALE) {
      const quint64 bits = qFromLittleEndian<quint64>(p_ + pos_ + 1);
      double v;
      std::memcpy(&v, &bits, sizeof v);
      pos_ += 9;
      return v;
    }
    return reale_generale();
  }
  int16_t intero16();
  int32_t intero32();
  bool valido() const { return valido_; }
 private:
  QString testo_generale();
  double reale_generale();
  QByteArray buf_;  // shared copy: the reader may outlive the caller's array
  const char* p_ = nullptr;
  int fine_ = 0;
  int pos_ = 0;
  bool valido_ = true;
};

// A rewrite of encoded records that keeps some values of the field list and
// sets the others to fixed values, made on the bytes: the result is the
// encoding a RecordWriter gives for the values a RecordReader reads, so a
// text that is not plain ASCII goes over as its UTF-8 read and written
// again, a value past the end of an older record is written empty, and
// bytes after the last value are dropped.
class RecordRifatto {
 public:
  // The next element of the field list (arrays element by element): its
  // type ('$', '#', '%' or '&') and, for one set to a fixed value, the
  // encoding of that value (a RecordWriter's bytes after its header).
  void tieni(char tipo);
  void fissa(char tipo, const QByteArray& codifica);
  // The rewritten `letto` into `nuovo`; false, `nuovo` undefined, for bytes
  // a RecordReader would not read whole (no header, a value of another type,
  // a value cut short) and for an empty record: the caller takes the general
  // path, which meets the same record.
  bool applica(QByteArrayView letto, QByteArray& nuovo) const;

 private:
  struct Tratto {
    bool fisso = false;
    std::vector<char> tipi;
    QByteArray codifica;  // of a fixed stretch: its values' encodings in a row
  };
  void aggiungi(bool fisso, char tipo, const QByteArray& codifica);
  std::vector<Tratto> tratti_;
};

}  // namespace vmx
