// The customer and supplier card: the registry data and balances of the
// account, the open instalments of the due-date ledgers with their totals,
// and the documents made out to the party, as the rows of its lists.
#pragma once

#include <QString>
#include <QStringList>

#include "core/record/documento.h"
#include "parties/anagrafica.h"

namespace tarvo {

// The registration key a card hands to the document viewer ("VISDOC1").
inline QString chiave_documento_scelto;

// What a look-up shows besides the account record. For a customer list 0 is
// the cash remittances (archive 17) and list 1 the bank receipts (archive
// 18); a supplier has only list 0 (archive 19).
struct ScadenzeScheda {
  QStringList righe[2];
  double totale[2] = {0, 0};
};

// Row of a customer instalment (44 characters): the last five characters of
// the invoice number without leading zeros, left in 6; two blanks; invoice
// date; amount "###,###,##0.00" right in 14; due date ("//" when empty).
QString riga_scadenza_cliente(const QString& numero, const QString& data_fattura, double importo,
                              const QString& data_scadenza);
// Row of a supplier instalment (43 characters): the number the invoice
// number begins with (0 when none), left in 6 (a longer number is kept
// whole); one blank; then as a customer's.
QString riga_scadenza_fornitore(const QString& numero, const QString& data_fattura, double importo,
                                const QString& data_scadenza);

// The three rows of one document with registration key `chiave`: numbers,
// dates, rule. A customer's columns are the slots 1, 2, 4, 6, 12 and 9, a
// supplier's the slots 10 and 11.
QStringList righe_documento(Parte parte, const QString& chiave, const RecDocumento& d);

// The open instalments of the party with code `codice`, read along the
// party's range of the ledgers' keys (opened and closed here): a customer's
// remittances not yet collected, in due-date order, and bank receipts due
// `oggi` ("yyyymmdd") or later; a supplier's instalments not yet paid, of
// either payment type, in due-date order. Totals summed to the cent. A list
// whose read fails is reported (read, its archive, position 1178) and shows
// nothing, its total 0.
ScadenzeScheda leggi_scadenze(const TipoParte& t, const QString& codice, const QString& oggi);

// The rows of every document of archive 12 made out to `codice`, along key
// 26 (opened and closed here); none when a read fails (reported: read,
// archive 12, position 1179).
QStringList leggi_documenti(const TipoParte& t, const QString& codice);

// The registration key a list row stands for: its last 8 characters when
// their value is not 0 (numbers and dates rows); empty for a rule row.
QString chiave_da_riga(const QString& riga);

// A discount as the card shows it: "+5", "-10", "0".
QString sconto_scheda(int16_t valore);

}  // namespace tarvo
