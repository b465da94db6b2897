// The customer and supplier finder (TROVA): customers or suppliers whose
// name, second name line, address or city matches a pattern, as rows under
// the finder's column header, and the name a chosen row hands to the card.
#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

// True when every "[" of the pattern has its "]". A pattern with an unclosed
// "[" matches nothing.
bool modello_chiuso(const QString& modello);

// The finder's rows for the accounts of kind `tipo` ("c" customers, "f"
// suppliers) in key-7 order: those with at least one of name, second name
// line, address and city matching `testo` as a whole, letter case aside
// ("*" any run, "?" one character, "#" one digit, "[..]" and "[!..]" lists;
// nothing is added to what the user typed). A row is the name padded to 31,
// the address to 31 and the city to 26 characters, every "&" doubled. An
// empty text or a pattern with an unclosed "[" gives no row. Reads archive 1
// through han_pc; a read that finds no account of the kind ends the search;
// nothing is reported.
QStringList trova_conti(const QString& tipo, const QString& testo);

// The name a row hands to the card: "&&" back to "&", its first 30
// characters without trailing blanks ("" for no row).
QString nome_da_riga_trova(const QString& riga);

}  // namespace tarvo
