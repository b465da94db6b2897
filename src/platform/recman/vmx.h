// The record manager: keyed archives of one record type each, kept as tables
// of SQLite databases (one database file per scope) attached to one connection.
//
// Calls and statuses follow the program's archive conventions: every call
// returns a status (0 done) that the caller copies into stato_archivio.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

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
constexpr Status SISTEMA = 13;      // on open: archive missing; otherwise a system error
constexpr Status DISCO = 14;        // disk error (I/O, corrupt file)
constexpr Status TROPPI_FILE = 18;  // too many open archives or databases
// Statuses of our own.
constexpr Status ESISTE = 101;      // VmxCreate: the archive exists already (left untouched)
constexpr Status BLOCCATO = 102;    // VmxLock: the record is locked by another handle
constexpr Status HANDLE_ERRATO = 103; // the handle is not open
constexpr Status CHIAVE_ERRATA = 104; // key number not indexed, or a key longer than its width
constexpr Status RECORD_ERRATO = 105; // a record that does not decode to the archive's field list
constexpr Status OCCUPATO = 106;    // the database stayed busy (another process) past the timeout
constexpr Status NOME_ERRATO = 107; // a base name that maps to no scope database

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
// Returns false for an empty suffix. Table names are lower case, so names
// compare without regard to case.
bool mappa_nome(const QString& base, NomeArchivio& out);

// Creates an archive. `field_list` uses the program's notation: "$" text,
// "#" double, "%" 16-bit integer, "&" 32-bit integer, "xN$"/"XN$" a text of N
// characters that is also key number n (its place in the list, counted from
// 1), "An" before a type an array of n elements; commas are optional.
// Returns ESISTE and changes nothing when the archive exists.
Status VmxCreate(const QString& base, int key_length, int size_hint, int r1, int r2,
                 const QString& field_list);

// Opens an archive; the handle stands before the first record in key 0.
// SISTEMA when the archive does not exist (nothing is created).
Status VmxOpen(const QString& base, int r1, int r2, Handle& handle, const QString& password);
Status VmxClose(Handle handle);
Status VmxFlush(Handle handle);
// Removes an archive (its table; the scope database when it was the last).
Status VmxKill(const QString& base);

// Reads in key `key_no` (0 primary). Mode GET_UGUALE finds `sought` exactly
// (NON_TROVATO leaves the position where the value would stand); modes
// GET_SUCCESSIVO/GET_PRECEDENTE step from the position, ignoring `sought`
// (FINE past either end, position unchanged). On success `key_found` holds
// key key_no's value of the record, `primary` its primary key and `record`
// its encoding (see RecordWriter/RecordReader).
Status VmxGet(Handle handle, int key_no, int mode, const QString& sought, QString& key_found,
              QString& primary, QByteArray& record);
// Positions before the first record of key `key_no`.
Status VmxBOF(Handle handle, int key_no);
// Writes a record under a primary key (modes above). Does not move the cursor.
Status VmxPut(Handle handle, const QString& primary, const QByteArray& record, int mode);
Status VmxDelete(Handle handle, const QString& primary);

// Advisory record locks across handles and processes, also on keys that do
// not exist. VmxLock returns BLOCCATO at once when another handle holds it;
// callers that wait use blocca_con_attesa. Locks go with unlock, close and
// the end of the process.
Status VmxLock(Handle handle, const QString& primary);
Status VmxUnlock(Handle handle, const QString& primary);

// Retries VmxLock with a short sleep until granted or `limite_ms` passes;
// returns the last status (BLOCCATO when the time ran out).
Status blocca_con_attesa(Handle handle, const QString& primary, int limite_ms = 10000);

// One transaction over every attached database. Construction begins it
// (BEGIN IMMEDIATE, or a savepoint inside an outer one); commit() ends it;
// destruction without commit rolls it back. Take record locks before.
class Transazione {
 public:
  Transazione();
  ~Transazione();
  Transazione(const Transazione&) = delete;
  Transazione& operator=(const Transazione&) = delete;
  Status stato() const { return stato_; }  // of the begin
  Status commit();
 private:
  Status stato_ = OK;
  int livello_ = 0;
  bool chiusa_ = false;
};

// Closes every handle and detaches every database (tests, program end).
void chiudi_tutto();

// Test hook: the next matching call fails with `status`. `operazione` is the
// call's name ("VmxPut", "VmxGet", ...), `tabella` a table name or empty for
// any; `dopo` lets that many matching calls succeed first. One shot.
void guasto_simulato(const QString& operazione, const QString& tabella, Status status, int dopo = 0);
void nessun_guasto();

// Compact, versioned encoding of a record's field list. The writer appends
// values in field-list order (arrays element by element); the reader reads
// them back in the same order and returns empty values past the end, so a
// field list that grows at its end still reads old records.
class RecordWriter {
 public:
  RecordWriter();
  void testo(const QString& v);
  void reale(double v);
  void intero16(int16_t v);
  void intero32(int32_t v);
  const QByteArray& dati() const { return buf_; }
 private:
  QByteArray buf_;
};

class RecordReader {
 public:
  explicit RecordReader(const QByteArray& dati);
  QString testo();
  double reale();
  int16_t intero16();
  int32_t intero32();
  bool valido() const { return valido_; }
 private:
  const QByteArray& buf_;
  int pos_ = 0;
  bool valido_ = true;
};

}  // namespace vmx
