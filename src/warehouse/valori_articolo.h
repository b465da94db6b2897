// The three small windows of one shape that set a value no movement sets:
// the initial stock with its value (REGES), the minimum stock (REGSM) and
// the last purchase price (VARPA).
#pragma once

#include <QString>

namespace tarvo {

enum class ValoreArticolo { EsistenzaIniziale, ScortaMinima, PrezzoAcquisto };

// What the window shows for the article read into ma_lettura: the present
// value (and, for the initial stock, its value), formatted
// "###,###,##0.00", the purchase price by the price decimals.
QString valore_presente(ValoreArticolo tipo);
QString valore_iniziale_presente();

enum class EsitoValore { Registrato, CodiceVuoto, NonTrovato, Fallito };

// Stores the new value(s) of article `codice` in one registration under its
// lock: the article is read again there (a posting of another station
// meanwhile stays) and only the field(s) of `tipo` change; the initial stock
// also recomputes stock and availability. An article that is no longer
// there is neither created nor changed (NonTrovato, with a message); a
// failed rewrite is reported (operation 4, archive 14, position 1821). A
// value that is not a number within the archive's range (the purchase price
// LIMITI_PREZZO_ACQUISTO, the others LIMITI_QUANTITA_ARTICOLO) is refused
// before anything is opened, reported the same way as "IMPORTO NON VALIDO O
// FUORI DAI LIMITI" (Fallito).
[[nodiscard]] EsitoValore registra_valore_articolo(ValoreArticolo tipo, const QString& codice, double valore,
                                     double valore_iniziale = 0);

}  // namespace tarvo
