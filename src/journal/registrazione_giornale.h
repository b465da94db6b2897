// The journal registration: what every window that registers into the journal
// (generic entries, invoices, credit notes, takings, collections, documents)
// and every revision calls to write its journal lines.
//
//   #include "journal/registrazione_giornale.h"   (link tarvo_journal)
//
//   RegistrazioneGiornale g;                       // lock "mc", open 8 and 25, begin
//   g.annulla(vecchio);                            // revisions: the old one out first
//   g.nuova(testata);                              // number = "mc" + 1
//   g.scrivi_riga({codice, 100, 0, descrizione});  // line, key from "mc", posted
//   g.scrivi_copia_riga({nome, agg, " 100", " 0"});// kept grid row, key from "dati"
//   ...the caller's own writes (VAT rows, due dates) on archives it opened before...
//   if (g.commit() == vmx::OK) memorizza_descrizione(descrizione);
//
// One object is one transaction: nothing it wrote stays unless commit()
// succeeds. Inside a caller's vmx::Registrazione it is a savepoint of it, so
// the caller's commit decides; a caller that writes more than the journal
// opens its archives and takes a BloccoGiornale before its own Registrazione
// begins (record locks come before the transaction). The first failed step
// is reported through segnala_errore_archivio at its position and every later
// call does nothing; stato() tells it, and destruction rolls back.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/servizi/contatori.h"
#include "core/servizi/saldi.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

struct ArchiviGiornale;

// The lock on counter "mc" of archive 4, which puts the journal registrations
// of every station one after another. Nested objects in this process share
// the lock taken by the outermost. Taken with the bounded wait of
// blocca_record (which tells the user when it was not granted).
class BloccoGiornale {
 public:
  BloccoGiornale();
  ~BloccoGiornale();
  BloccoGiornale(const BloccoGiornale&) = delete;
  BloccoGiornale& operator=(const BloccoGiornale&) = delete;
  bool preso() const { return preso_; }
  // Releases the lock now (the outermost only); the status of the release is
  // reported (operation 1, archive 1, `posizione`, as the windows do, or the
  // operation and archive given).
  void rilascia(int16_t posizione, int16_t operazione = 1, int16_t archivio = 1);

 private:
  bool preso_ = false;
  bool rilasciato_ = false;
};

// What every line of one registration shares.
struct TestataGiornale {
  QString tipo_movimento;       // "mg", "fa", "ca", "nc", "fv", "cv", "co", "if", "pf", ...
  QString data_registrazione;   // "yyyymmdd"
  QString numero_documento;     // as stored: six digits ("000012")
  QString data_documento;       // "yyyymmdd" or empty
  QString protocollo;           // as stored (five digits) or empty
  QString registro_iva;         // "1".."9" or empty
  int16_t iva_sospesa = 0;      // 0 ordinary, 1 document issue, 2 deferred VAT
  // The six characters after the date in chiave_giornale; when empty the
  // document number ("mg", "if", "pf"). Invoices give "0" & protocol.
  QString suffisso_giornale;
};

// One journal line to write.
struct RigaGiornale {
  RigaGiornale() = default;
  // Without an open-item key the optional is left as it is, not moved from
  // a temporary (GCC 12 at -O1 with the sanitizers then warns of a QString
  // used uninitialised).
  RigaGiornale(QString conto, double d, double a, QString descr)
      : codice_conto(std::move(conto)), dare(d), avere(a), descrizione(std::move(descr)) {}
  RigaGiornale(QString conto, double d, double a, QString descr, std::optional<QString> partita)
      : codice_conto(std::move(conto)), dare(d), avere(a), descrizione(std::move(descr)),
        chiave_partita(std::move(partita)) {}
  QString codice_conto;
  double dare = 0;
  double avere = 0;
  QString descrizione;
  // The open-item key; when not given, account & document date & document
  // number of the heading.
  std::optional<QString> chiave_partita;
  // False: the line is written and counts in the balance check, but its
  // amounts are not posted to the account (an opening entry's balance-sheet
  // lines, whose amounts the opening balances hold already).
  bool posta = true;
  // Field 16 of the line: a purchase invoice's party line keeps there the
  // payment condition its due dates follow; empty on every other line.
  QString condizione_pagamento;
};

// Report positions of one line: the "mc" read and rewrite and the insert.
struct PosizioniRiga {
  int16_t lettura_mc = 224;
  int16_t scrittura_mc = 225;
  int16_t inserimento = 227;
};

// Report positions of a registration (the defaults are the generic entry's).
struct PosizioniGiornale {
  int16_t numero = 223;          // first read of "mc": the registration number
  PosizioniRiga riga;            // default for scrivi_riga
  int16_t lettura_dati = 228;    // "dati" read for a kept grid row
  int16_t scrittura_dati = 229;  // its rewrite
  int16_t copia = 230;           // insert of a kept grid row
  int16_t sblocco = 231;         // release of "mc" (operation 1, archive 1)
};

// Report positions of an undo (the defaults are the generic entry's revision).
struct PosizioniAnnullamento {
  int16_t conto_prima = 460;        // account of the first line read (operation 5, archive 1)
  int16_t cancella_prima = 461;     // first line deleted (operation 6, archive 8)
  int16_t conto = 462;              // account of a following line
  int16_t cancella = 463;           // a following line deleted
};

class RegistrazioneGiornale {
 public:
  // Takes the "mc" lock, opens archives 8 and 25 on handles of its own (the
  // globals han_mc and han_tt are given back as they were at the end) and
  // begins the registration. stato() says whether that went through.
  explicit RegistrazioneGiornale(const PosizioniGiornale& posizioni = {});
  ~RegistrazioneGiornale();
  RegistrazioneGiornale(const RegistrazioneGiornale&) = delete;
  RegistrazioneGiornale& operator=(const RegistrazioneGiornale&) = delete;

  // OK while every step so far went through.
  vmx::Status stato() const { return stato_; }
  bool riuscita() const { return stato_ == vmx::OK; }

  // Takes registration `numero` out of the books: every journal line carrying
  // it (key 8, in key order) has its amounts taken off its account and the
  // account's two parents, and is deleted. `stornare(i, riga)`, when given,
  // says whether the i-th line (from 0) was posted and is to be taken back
  // (an opening entry posted only its counter-account lines); a line not
  // taken back is only deleted. An account no longer in the chart is
  // reported and its line deleted without reversal. Returns the lines as they
  // were, each with chiave_letta() its primary key; none when the number has
  // no line. Kept grid rows are left alone.
  using SceltaStorno = std::function<bool(int, const RecMovContabili&)>;
  std::vector<RecMovContabili> annulla(const QString& numero, const SceltaStorno& stornare = nullptr,
                                       const PosizioniAnnullamento& p = {});

  // Deletes the kept grid rows of registration `numero` (archive 25, key 1),
  // for an undo that takes them out with its lines. A failed read or delete
  // is reported (operation 5 or 6, archive 25, `posizione`) and fails the
  // registration. Returns how many rows went.
  int annulla_copie_righe(const QString& numero, int16_t posizione);

  // Begins a new registration under `testata`: its number is counter "mc"
  // plus one, read here and not written (so a number once used is never
  // used again: the first line takes that value). Returns the number as
  // decimal text without padding; empty after a failure.
  QString nuova(const TestataGiornale& testata);
  const QString& numero() const { return numero_; }

  // Writes one line of the registration begun by nuova(): takes the next
  // value of "mc", inserts the line under it in the eight-digit form, taking
  // further values while the key exists, and adds its debit and credit to
  // what commit() posts to its account and the account's two parents (unless
  // the line says it is not posted). The amounts are
  // rounded to the cent first; an amount that is not finite or lies outside
  // LIMITI_RIGA_GIORNALE is refused before anything is written ("Importo non
  // valido", the registration fails with IMPORTO_ERRATO). Returns the line's
  // primary key; empty after a failure.
  QString scrivi_riga(const RigaGiornale& riga);
  QString scrivi_riga(const RigaGiornale& riga, const PosizioniRiga& p);

  // Stores one kept grid row of the registration (archive 25) under the next
  // value of "dati" in the blank-led form, taking further values while the
  // key exists. The columns are stored as given. The counter is read at the
  // first row and rewritten by commit().
  [[nodiscard]] bool scrivi_copia_riga(const std::array<QString, 4>& colonne);

  // The lines written so far, in order (primary keys).
  const std::vector<QString>& chiavi() const { return chiavi_; }

  // Commits (or, inside a caller's registration, releases the savepoint) and
  // releases "mc". Lines of a registration whose debits and credits (in
  // cents) differ are refused first with "SBILANCIO" (IMPORTO_ERRATO), as is
  // a new registration (nuova) begun while the previous one does not
  // balance. Before the commit it rewrites counters "mc" and "dati" once
  // with the last values taken (reported at the last line's and row's
  // positions) and posts the lines and undone lines to the chart, each
  // record read and rewritten once (SaldiRegistrazione: an account that
  // cannot be read fails the registration). A failure before, or of the
  // commit itself, leaves nothing written and returns that status. A second
  // call returns the first result.
  [[nodiscard]] vmx::Status commit();

 private:
  bool fallisce(vmx::Status st);
  void chiudi();
  // Refuses the registration when the lines since nuova() do not balance.
  bool quadra();
  // A counter of archive 4 taken in memory: read once, rewritten by commit()
  // (reported at `pos_scrittura`, the position of the last line or row).
  struct Contatore {
    ContatoreRegistrazione valori;
    int16_t pos_scrittura = 0;
  };
  // Reads `c` unless it was; false (reported at `pos_lettura`) when it fails.
  bool leggi_contatore(Contatore& c, int16_t pos_lettura);
  // Rewrites `c` with its last value when it moved.
  bool scrivi_contatore(Contatore& c);

  PosizioniGiornale pos_;
  vmx::Status stato_ = vmx::OK;
  BloccoGiornale* blocco_ = nullptr;
  ArchiviGiornale* archivi_ = nullptr;
  vmx::Registrazione* registrazione_ = nullptr;
  bool concluso_ = false;
  TestataGiornale testata_;
  QString numero_;
  std::vector<QString> chiavi_;
  Valuta dare_, avere_;  // of the lines since nuova()
  Contatore mc_{ContatoreRegistrazione(QStringLiteral("mc"))};
  Contatore dati_{ContatoreRegistrazione(QStringLiteral("dati"))};
  SaldiRegistrazione saldi_;
};

// The refusal of an amount a journal line cannot carry (not a number, or
// outside LIMITI_RIGA_GIORNALE) on account `codice`.
QString testo_importo_non_valido(const QString& codice);

// Reads the lines of registration `numero` from archive 8 (key 8, in key
// order), opening and closing the archive on a handle of its own. A read
// that fails gives no line, never part of them, and is reported (operation
// 5, archive 8, `posizione`; 0 reports nothing); stato_archivio holds its
// status (NON_TROVATO for a number with no line, OK for lines read whole).
std::vector<RecMovContabili> leggi_righe_registrazione(const QString& numero, int16_t posizione);

// Reads into `out` the lines of archive 8 whose open-item key (key 10) is
// exactly `chiave_partita`, in key order, opening and closing the archive
// on a handle of its own. A read that fails gives no line and false, is
// reported (operation 5, archive 8, `posizione`) and leaves its status in
// stato_archivio.
[[nodiscard]] bool leggi_righe_partita(const QString& chiave_partita, int16_t posizione,
                                       std::vector<RecMovContabili>& out);
// The same on archive 8 open on `h` (another year's journal): the walk's
// status, reported by the caller; no line unless OK.
[[nodiscard]] vmx::Status righe_partita(vmx::Handle h, const QString& chiave_partita,
                                        std::vector<RecMovContabili>& out);

// Reads the kept grid rows of registration `numero` from archive 25 (key 1)
// in the order they were written (by their counter value). A read that
// fails gives none, is reported at (read, archive 25, `posizione`; 0 reports
// nothing) and leaves its status in stato_archivio, OK otherwise.
std::vector<RecRigaRegistrazione> leggi_copie_righe(const QString& numero, int16_t posizione = 0);

}  // namespace tarvo
