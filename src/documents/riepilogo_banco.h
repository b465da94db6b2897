// The summary of the counter sales of a period: the documents with their
// count, total and average, the articles sold on them with quantity and
// value, and the print of the article summary.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/base/valuta.h"

namespace tarvo::stampa {
class Report;
}

namespace tarvo::documenti {

struct DocumentoRiepilogo {
  QString numero;  // slot 12, "00012"
  QString data;    // "yyyymmdd"
  double importo = 0;
  QString chiave;  // registration key
};

struct ArticoloRiepilogo {
  QString codice;  // as first met
  QString descrizione;
  double quantita = 0;
  double valore = 0;
};

struct RiepilogoBanco {
  std::vector<DocumentoRiepilogo> documenti;  // in slot-12 number order
  std::vector<ArticoloRiepilogo> articoli;    // in order of first appearance
  Valuta totale;                              // sum of the document amounts
  Valuta totale_quantita, totale_valore;      // sums of the article rows
};

// Reads the counter sales (slot-12 number not empty) dated from `dal` to
// `al` ("yyyymmdd", both included; `al` before `dal` finds nothing), all of
// them or, with `pagamento`, those whose payment type equals it regardless
// of letter case (blanks count). Each line 1..100 with an article code adds
// quantity and amount to the article whose code, trimmed and upper-case, is
// the same. Reads archive 12 (opened and closed here); a failing read ends
// the walk, reported, with what was read until then.
RiepilogoBanco riepilogo_banco(const QString& dal, const QString& al, const std::optional<QString>& pagamento);

// A document's row of the list: number (6), date, four blanks, amount (12).
// The registration key is not part of it: the list keeps it beside the row.
QString riga_documento_riepilogo(const DocumentoRiepilogo& d);
constexpr int LARGHEZZA_RIGA_RIEPILOGO = 32;
// An article's row: code (14), description (30), quantity (11), value (11);
// each cut to its column.
QString riga_articolo_riepilogo(const ArticoloRiepilogo& a);

// The three document labels: total, " " + count, average (empty without
// documents).
QStringList etichette_riepilogo(const RiepilogoBanco& r);

// Prints the article summary: heading with today's date and the period
// (`dal`, `al` as the fields show them), the company's name, the article
// rows and the two totals, on `report`, breaking pages there.
void stampa_riepilogo_banco(const RiepilogoBanco& r, const QString& dal, const QString& al, const QString& oggi,
                            const QString& azienda, bool anteprima, stampa::Report& report);

}  // namespace tarvo::documenti
