// The suspended documents: the quotes, order confirmations, DDTs and
// supplier orders that no later document of their chain has followed yet,
// as the rows of their list, and the hiding of chains from these lists.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/base/valuta.h"
#include "core/record/documento.h"

namespace tarvo::documenti {

// The kind options (Option1 index): quotes, order confirmations, DDTs,
// supplier orders.
constexpr int SOSP_OFFERTE = 1, SOSP_CONFERME = 2, SOSP_DDT = 4, SOSP_ORDINI_FORNITORE = 6;

// The slot a kind lists (1, 2, 4, 10; 0 for another index) and the heading
// above its list.
int slot_sospesi(int opzione);
QString intestazione_sospesi(int opzione);

// Whether the chain is a suspended document of the kind: its slot filled,
// the later slots empty (4 and 6 for quotes and confirmations, 6 for DDTs,
// "riep." counting as filled; 11 for supplier orders) and not hidden.
bool sospeso(const RecDocumento& d, int opzione);

// One row of the list, 73 characters: the number without leading zeros in
// five, a blank, the date "dd/mm/yyyy", a blank, the party's name in 30,
// the goods total "###,###,##0.00" in 14 (blank for 0), four blanks, the
// registration key; every "&" doubled. A name or amount longer than its
// column is shown whole, so the key stays last.
QString riga_sospeso(const RecDocumento& d, int slot, const QString& nome, const QString& chiave);

// The registration key a row ends with.
QString chiave_riga_sospeso(const QString& riga);

struct ElencoSospesi {
  QStringList righe;
  Valuta totale;
};

// The kind's list, in the order of the slot's numbers, with the sum of the
// goods totals. Reads archive 12 (opened and closed here) and the chart;
// a read of either that fails is told, then "Stampa interrotta", and the
// list is empty. Writes nothing.
ElencoSospesi elenco_sospesi(int opzione);

// Marks the chains of `chiavi` hidden from these lists, in one
// registration; a chain no longer there is passed over, one that cannot be
// read is told and hides none. A failure is reported (operation 4, archive
// 12, position 2599) and leaves every chain as it was. Nothing else of the chains changes.
[[nodiscard]] bool nascondi_sospesi(const QStringList& chiavi);

}  // namespace tarvo::documenti
