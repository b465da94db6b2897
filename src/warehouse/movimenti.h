// The posting of stock movements: every writer of a movement (the movement
// entry, the quick unload, the documents, the counter sales) stores it here,
// together with the update of its article, and every annulment takes it
// back here. One movement is one registration: the counter "mm", the
// movement and the article are written all together or not at all. A
// registration of many movements collects them (MovimentiRegistrazione):
// each article and the counter are read and rewritten once for all of them.
#pragma once

#include <QString>
#include <memory>

#include "platform/recman/vmx.h"

namespace tarvo {

// The five movement types.
inline const QString CAUSALE_CARICO = QStringLiteral("ca");          // load (purchase), supplier
inline const QString CAUSALE_SCARICO = QStringLiteral("sc");         // unload (sale), customer
inline const QString CAUSALE_RESO_CLIENTE = QStringLiteral("rc");    // return from a customer
inline const QString CAUSALE_RESO_FORNITORE = QStringLiteral("rf");  // return to a supplier
inline const QString CAUSALE_SCARICO_GENERICO = QStringLiteral("sg");  // generic unload, customer

// True for the five codes above.
bool causale_valida(const QString& causale);
// The party kind a type asks for: "f" for loads and returns to suppliers,
// "c" for the others; empty for an unknown code.
QString tipo_conto_causale(const QString& causale);

// One movement as its writer hands it over.
struct Movimento {
  QString causale;           // one of the five codes
  QString data;              // "yyyymmdd"
  QString numero_documento;  // as typed, may be empty
  QString codice_articolo;   // blanks at both ends are removed
  double quantita = 0;
  double valore = 0;
  QString conto;             // the party's account code, may be empty
  QString provincia;         // the party's province
  QString categoria;         // the article's category as the writer read it
  // True: the category is the article's own as the posting reads it, and
  // `categoria` is not used.
  bool categoria_articolo = false;
};

enum class EsitoMovimento {
  Registrato,        // movement stored and article updated
  ArticoloMancante,  // the article is not in archive 14: nothing written, the user told
  NonTrovato,        // (annulment) the movement is not there any more: nothing done
  Rifiutato,         // unknown type, or a total that would leave the currency range: nothing written
  Fallito,           // lock not granted in time or an archive failure: reported, nothing written
};

// The value of a movement line: price x quantity, then each of the three
// signed percentages (negative discount, positive mark-up) applied in turn
// to the running value. Not rounded.
double valore_riga(double prezzo, double quantita, double s1, double s2, double s3);

// Posts one movement: within one registration it locks the article (bounded
// wait), reads it under the lock, adds quantity and value to the totals of
// the type (applica_movimento), takes the next number of counter "mm" and
// stores the movement under it, rewrites the article and commits. Refuses,
// writing nothing and moving no counter, when the article is missing
// (reported as a read of archive 14, position 1170, and told with
// "L'articolo <code> non è registrato: il movimento non è stato
// registrato"), when the type is unknown or a total would leave the
// currency range (told), and when any step fails (reported: the read 1170,
// the rewrite 1171, the movement 60, the counter 58/59). Opens archives 14
// and 15 when they are not open and closes what it opened; inside a
// caller's registration it is a savepoint of it. On Registrato ma_lettura
// holds the updated article and chiave_appoggio the movement's key;
// stato_archivio is 0, else the status that stopped it.
[[nodiscard]] EsitoMovimento posta_movimento(const Movimento& m);

// What an order moves without a movement: the quantity committed to
// customers by an order confirmation, or the quantity ordered from a
// supplier.
enum class Impegno { Impegnato, Ordinato };

// Adds `quantita` to the article's committed or ordered quantity: within one
// registration (a savepoint inside a caller's) it locks the article (bounded
// wait), reads it under the lock, adds the quantity in the currency type,
// recomputes stock and availability and rewrites the article. No movement is
// written. Refuses, changing nothing, when the article is missing (reported
// as a read of archive 14, position 1216, and told with "L'articolo <code>
// non è registrato: il movimento non è stato registrato"), when the sum
// would leave the currency range (told) and when a step fails (reported: the
// read 1216, the rewrite 1217). Opens archive 14 when it is not open and
// closes it then. stato_archivio as for posta_movimento.
[[nodiscard]] EsitoMovimento aggiorna_impegni(const QString& codice_articolo, Impegno impegno, double quantita);

// The stock postings of one registration, collected: while the outermost
// object of this process lives, posta_movimento, annulla_movimento and
// aggiorna_impegni do not rewrite the article and counter "mm" at every
// movement. Each article they reach is locked (bounded wait) and read once,
// and every movement and quantity is applied to it in memory in the order
// given; the counter "mm" is locked (bounded wait) at the first movement,
// read once and its numbers taken in memory; movements are stored and
// deleted at once. scrivi() then rewrites each article that changed once
// (reported at the position of the last step that changed it) and the
// counter once with the last number taken, and commits. The object is one
// transaction (a savepoint inside a caller's registration, which must name
// archives 4, 14 and 15): nothing of it stays unless scrivi() succeeds, and
// its locks go with it. Archives 4, 14 and 15 must be open while it lives.
// An object made while another lives does nothing: the outer one collects
// and writes.
class MovimentiRegistrazione {
 public:
  MovimentiRegistrazione();
  ~MovimentiRegistrazione();
  MovimentiRegistrazione(const MovimentiRegistrazione&) = delete;
  MovimentiRegistrazione& operator=(const MovimentiRegistrazione&) = delete;
  // OK while every step so far went through (the outer object's for an
  // inner one).
  vmx::Status stato() const;
  // Writes what was collected and commits; a second call, or one after a
  // failed step, writes nothing and returns the first result. OK for an
  // inner object. The status is left in stato_archivio too.
  [[nodiscard]] vmx::Status scrivi();

  struct Raccolta;

 private:
  std::unique_ptr<Raccolta> r_;  // null for an inner object
  bool esterno_ = false;
};

// Annuls the stored movement `chiave`: within one registration it reads the
// movement, locks and reads its article, takes quantity and value back out
// of the type's totals (price and dates stay), rewrites the article and
// deletes the movement. A movement whose article no longer exists is
// deleted alone. NonTrovato when the movement is not there. Any failure
// (lock, rewrite, delete, commit) is reported (archive 14 position 1171,
// archive 15 position 61) and leaves the movement and the article as they
// were. Opens archives 14 and 15 when they are not open and closes what it
// opened. stato_archivio as for posta_movimento.
[[nodiscard]] EsitoMovimento annulla_movimento(const QString& chiave);

}  // namespace tarvo
