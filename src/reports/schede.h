// Ledger cards: the journal lines of one account from a date (the card on
// screen), the lines of the registration a card row belongs to, the document
// an invoice line names, and the printed card of one account or of every
// account of a kind, with its running balance.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/record/contabilita.h"

namespace tarvo {

struct RigaScheda {
  QString chiave;  // primary key of the journal line
  RecMovContabili riga;
};

// The journal lines of account `codice` registered on or after `dal`
// ("yyyymmdd"), in the order of key 11 (account, registration date): one
// range of that key, from `codice` & `dal` to the first line of another
// account. Every line, without a cut. Opens and closes archive 8 on a handle
// of its own; a failed open (reported: operation 2, archive 8, position 27)
// or read (reported: read, archive 8, position 1044) gives nothing, never a
// part of the lines. Writes nothing.
[[nodiscard]] std::optional<std::vector<RigaScheda>> righe_scheda(const QString& codice, const QString& dal);

// The seven cells of a card row: registration date "dd/mm/yyyy", document
// number as a number ("0" when empty), document date, protocol as a number
// (empty when 0), description, debit and credit "##,###,##0.00" (empty
// when 0).
QStringList celle_scheda(const RecMovContabili& m);

// One line of a registration: the 73-character text (account name cut at
// 30, debit and credit "##,###,##0.00" in 14, blank when 0 and cut at 14
// when longer, 10 blanks, the account code) and the account code.
struct RigaRegistrazione {
  QString testo;
  QString codice;
};

// Every line of the registration the journal line `chiave` belongs to, in
// the order of key 8 (registration number), the line itself included; a line
// whose account cannot be read shows a blank name. Empty when the line, or
// any line of its registration, cannot be read. Opens and closes archive 8 on a handle of its own; reports
// nothing; writes nothing.
std::vector<RigaRegistrazione> righe_registrazione(const QString& chiave);

// The hand-over of the document an invoice or credit-note line names: for a
// line of kind "fa" or "ca" its protocol (kind 1), for "fv" or "cv" its
// document number (kind 2), with its VAT register; numero 0 for every other
// line and for a line that cannot be read.
struct DocumentoImmagine {
  int16_t tipo = 0;
  double numero = 0;
  int16_t registro = 0;
};
DocumentoImmagine documento_immagine(const QString& chiave);

// The printed ledger card.
enum class SchedeStampate { Una, Sottoconti, Clienti, Fornitori };

struct RichiestaSchede {
  SchedeStampate quali = SchedeStampate::Una;
  QString nome_conto;         // the account of SchedeStampate::Una, by name
  QString dalla_data;         // the texts of the date fields, "dd/mm/yyyy"
  QString alla_data;
  bool solo_saldo_non_zero = false;  // several accounts: final balance not 0
  bool solo_movimentati = false;     // several accounts: debit or credit total not 0
  QString azienda;            // the company line
  bool anteprima = false;
  int orientamento = 0;
};

// Prints the cards on the report surface. Each card: an eight-line heading
// (rule of 96 macrons, date, "SCHEDA CONTABILE", the period, page, company,
// account, column heads), two lines per journal line registered between the
// two dates with the running balance (the stored opening balance plus every
// line of the working year up to it; from the year's opening entry, when it
// is registered, without the opening balance), a page break whenever a row
// takes the count above stampa_righe_pagina, and the totals block (the
// period's debit, credit and difference beside the account's stored
// figures). One account: its card, found by name (key 1); Nessuna, with a beep
// and nothing printed, when no account of kind "s", "c", "f" or "ag" has that
// name. Several: every account of the kind in name order ("Fornitori" takes
// agents too) that passes the two filters, each card from page 1 and followed
// by a new page. Reads the year-state record (archive 2, key "1", reported
// at operation 5, position 1041): when it is not there the print goes on
// without the opening correction; when the read fails, as when the one
// account's read fails (archive 1, position 1040), nothing is printed:
// NonIniziata. Rows are read as one range of key 11 per account, up
// to the end date. A read of the journal or of the chart that fails is
// reported (read, archive 8 position 1045, archive 1 position 1046) and ends
// the print there, the card without its totals: Interrotta. Writes nothing;
// the window shows the preview after it, or says the print stopped.
enum class EsitoSchede { Nessuna, Intera, Interrotta, NonIniziata };
[[nodiscard]] EsitoSchede stampa_schede(const RichiestaSchede& r);

}  // namespace tarvo
