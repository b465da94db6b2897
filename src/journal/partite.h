// Change of the open-item references of a customer's or supplier's journal
// lines: the lines listed grouped by their open-item key, a set of them
// given the key of the first, or their key emptied.
#pragma once

#include <QString>
#include <vector>

#include "core/record/contabilita.h"
#include "core/record/ricerca.h"

namespace tarvo {

// The customer, supplier or agent named `nome` exactly (key 1 of archive 1,
// han_pc): found with its code in `codice`; not there (`codice` empty) when
// no account has that name or it is a mastro, conto or sottoconto; failed,
// told under the chart, when the chart could not be read.
[[nodiscard]] Ricerca conto_per_partite(const QString& nome, QString& codice);

struct RigaPartita {
  bool separatore = false;
  QString chiave{};  // the line's primary key; empty for a separator
  RecMovContabili riga{};
};

// The lines of account `codice` along key 10 (open-item key) from the
// account code, at most `letture` reads after the positioning (lines of other
// accounts count); a separator before each change of key. Lines with an
// empty key are not in that key and are not listed. A read that fails is
// reported (read, archive 8, position 29774) and lists nothing. Writes nothing.
std::vector<RigaPartita> elenca_partite(const QString& codice, int letture = 1000);

// The 83-column text of a journal line in the open-item and statement lists:
// document number (its numeric value with a leading blank, right-aligned in
// 7), a blank, document date "dd/mm/yyyy", a blank, description (36), debit
// and credit "##,###,##0.00" right-aligned in 14 (blank when 0).
QString colonne_riga_partita(const RecMovContabili& m);

// The same text of a listed line with "&" doubled; a separator gives " ".
QString testo_riga_partita(const RigaPartita& r);

// Gives the lines with the primary keys `chiavi` (in list order; empty
// entries are passed over) the open-item key of the first that can be read,
// or an empty key when `svuota`; every other field stays as read. All in one
// registration: a failed rewrite is reported (operation 4, archive 8,
// position 299) and nothing changes. Lines no longer there are passed over;
// a read that fails (reported: read, archive 8, position 299) changes
// nothing. Returns false on a failure.
[[nodiscard]] bool cambia_partite(const std::vector<QString>& chiavi, bool svuota);

}  // namespace tarvo
