// The company list: 380 fixed slots "AB".."ZZ" of the global archive
// "dataz", each holding a company or free; the routine that creates the
// list, the walks that count named slots and choose a free one, and the
// field rules of its writers.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/record/campi.h"
#include "core/record/ricerca.h"

namespace tarvo {

struct RecAzienda : Record {
  QString ragione_sociale;  // key 1; empty = no company
  QString indirizzo;
  QString citta;
  QString partita_iva;
  int16_t slot_usato = 0;   // 1 once a company was ever created here
  int16_t attiva = 0;       // 1 while a company lives here
  QString password;         // scrambled by the password windows, or empty

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

extern RecAzienda dataz_lettura, dataz_scrittura;

// The company in use (cod_azienda) read afresh from the company list into a
// record of its own: `out` is replaced only when its record was found; a
// read that failed is told (a read of archive 3 at `posizione`) and leaves
// `out` as it was, and so does a company not there (not told here: the
// caller says what it means). With no company in use nothing is read
// (assente).
[[nodiscard]] Ricerca leggi_azienda_in_uso(RecAzienda& out, int16_t posizione);
// The same into the kept buffer dataz_lettura, after an operation that may
// have left it elsewhere: it keeps the company it held unless the read
// found the record.
[[nodiscard]] inline Ricerca rileggi_azienda_in_uso(int16_t posizione) {
  return leggi_azienda_in_uso(dataz_lettura, posizione);
}
// True when `r` holds a company read whole from its slot: read by key and
// with its name. What stores a company record from a kept buffer stores only
// such a one.
[[nodiscard]] inline bool azienda_letta_intera(const RecAzienda& r) {
  return !r.chiave_letta().isEmpty() && !r.ragione_sociale.isEmpty();
}
// The company in use read afresh into `out` only when found whole, with its
// name (azienda_letta_intera): true then. Otherwise false, told at
// `posizione` (a failed read as its status, a company not there or without
// its name as not found), and `out` as it was.
[[nodiscard]] bool leggi_azienda_in_uso_intera(RecAzienda& out, int16_t posizione);

// The company named `nome` in the company list of `h` (key 1), read into
// `out` with its code into *codice, answered as leggi() answers. Where the
// list holds more than one name that the key takes for `nome` (names that
// differ only in letter case, which a list written before names were so
// compared may hold), the one written as `nome` (without trailing blanks);
// another only when it is the only one, else none (NON_TROVATO): a company
// is never taken for another. A list kept in its earlier key order, whose
// key finds a name only as written, answers the same: a name in other
// letters is looked for along the list. *codice is set only on success.
[[nodiscard]] vmx::Status leggi_azienda_per_nome(vmx::Handle h, const QString& nome, RecAzienda& out,
                                                 QString* codice = nullptr);

constexpr int MAX_AZIENDE = 100;

// The 380 slot keys in ascending order: first letter of
// "ABCDEFGHILMNPQRSTUZ", second of "BCDEFGHILMNOPQRSTUVZ".
const QStringList& chiavi_aziende();

// Creates (or resets) D & "dataz": closes han_dataz, creates the file,
// opens it into a handle of its own (a failed open is reported as
// operation 2, archive 3, position 1306, and ends the routine), stores with
// mode 0 "AB" "Azienda di prova" and "AC" "Azienda AAAAAAAAA" (both flags 1)
// and the other 378 slots empty with both flags 0, all with an empty
// password, and closes it. Other statuses go silently into stato_archivio.
// han_dataz stays closed.
void crea_elenco_aziende();

// Number of slots holding a name (walk of key 0 on `handle`); -1 when the
// walk failed, its status in stato_archivio (told by the caller). The read
// buffer dataz_lettura is not touched.
[[nodiscard]] int conta_aziende_con_nome(vmx::Handle handle);

// The slot for a new company: the first never-used slot (empty name,
// slot_usato 0) in code order, else the first slot with an empty name;
// empty when none (stato_archivio NON_TROVATO) or when the walk failed (its
// status in stato_archivio, told by the caller). dataz_lettura is not
// touched.
[[nodiscard]] QString scegli_slot_libero(vmx::Handle handle);

// A slot taking a new company: fields 1 to 4 as given, both flags 1,
// empty password.
void imposta_nuova_azienda(RecAzienda& r, const QString& nome, const QString& indirizzo, const QString& citta,
                           const QString& partita_iva);
// A slot freed after its company's last year was deleted: fields 1 to 4
// empty, slot_usato 1, attiva 0; the password is kept.
void libera_slot_azienda(RecAzienda& r);
// The name proposed for a duplicate: "COPIA " & name, cut to 40 characters.
QString nome_copia_azienda(const QString& nome);

}  // namespace tarvo
