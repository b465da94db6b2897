// The rebuild of every article's totals from the stock movements and the
// open orders.
#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>

namespace tarvo {

// Told the progress of a rebuild (`fatti` of `totale` steps); answers false
// to cancel it.
using AvanzamentoRicostruzione = std::function<bool(int64_t fatti, int64_t totale)>;

enum class EsitoRicostruzione {
  Completata,  // every article rebuilt
  Annullata,   // cancelled: the articles of the batches already written are rebuilt, the others untouched
  Fallita,     // an archive failure, reported: as Annullata
};

struct RisultatoRicostruzione {
  EsitoRicostruzione esito = EsitoRicostruzione::Completata;
  int64_t articoli_ricostruiti = 0;
  QStringList mancanti;       // codes named by movements or order lines that no article has
  QStringList fuori_limite;   // articles whose totals would leave the currency range: left untouched
};

// Rebuilds the loaded, unloaded and returned quantities and values, the
// committed and the ordered quantity of every article, then stock and
// availability: the movements are added up by type ("ca", "cp", "tc" add to
// the loads, "ts" takes from them, "sc" and "sg" unloads, "rc", "rf"
// returns; other codes count for nothing), the lines with an article of the
// open order confirmations (slot 2 without slots 4 and 6) to the committed
// quantity and of the open supplier orders (slot 10 without slot 11) to the
// ordered quantity, all 400 lines of a document. Initial stock and value,
// minimum stock, last purchase price and dates stay. Archives 14, 15 and 12
// are read once each in key order before anything is written; the articles
// are then rewritten in batches of `per_lotto`, each batch one
// registration, and the progress is asked after each batch (and every few
// thousand reads): answering false stops there. A read that fails other than
// at the end, a failed write or commit is reported (archive 14 positions
// 1228, 1929, archive 15 1930, archive 12 1932) and stops the run, its batch
// undone. When the run is complete, one message lists the codes no article
// has ("Non è stato trovato l'articolo ..." / "Non sono stati trovati gli
// articoli ...", style 48, "Errore"). Opens and closes the three archives.
// The text naming the article codes that no article has: "Non è stato
// trovato l'articolo " and the code, or "Non sono stati trovati gli articoli "
// and the first 40 codes (" e altri N" beyond them); "" for none.
QString testo_articoli_mancanti(const QStringList& codici);

RisultatoRicostruzione ricostruisci_magazzino(const AvanzamentoRicostruzione& avanzamento = {},
                                              int per_lotto = 500);

}  // namespace tarvo
