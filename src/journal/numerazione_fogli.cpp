/*
 * Validates a run of numbered sheets, then prints it page by page: the check gives back a message
 * and prints nothing, and the print relies on the bounds that the check has accepted.
 */
#include "journal/numerazione_fogli.h"

#include <cmath>

#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/parametri.h"
#include "platform/print/report.h"

namespace tarvo {

QString controlla_numerazione(const NumerazioneFogli& n) {
  if (n.iniziale == 0) return QStringLiteral("Non è stato inserito il numero iniziale");
  if (n.finale == 0) return QStringLiteral("Non è stato inserito il numero finale");
  if (n.iniziale > n.finale) return QStringLiteral("Il numero finale è minore del numero iniziale");
  if (n.colonna == 0)
    return QStringLiteral("Non è stato inserito il numero della colonna di stampa della numerazione ");
  if (n.colonna <= n.riga1.trimmed().size())
    return QStringLiteral(
        "il numero della colonna di stampa della numerazione è errato. Deve essere maggiore della lunghezza "
        "della prima riga.");
  return {};
}

void stampa_numerazione_fogli(const NumerazioneFogli& n, stampa::Superficie& s) {
  stampa::Report r(s);
  r.chiusura_pagina(QString());
  r.avvia(false, param_lettura.orientamento);
  const int vuote = static_cast<int>(std::lround(n.righe_vuote));
  // The width is measured without outer blanks but the line is printed with them: column 60 and 20
  // trimmed characters give 40 blanks, and two leading blanks move the number two places right.
  const int spazi = static_cast<int>(n.colonna) - static_cast<int>(n.riga1.trimmed().size());
  const QString anno = n.con_anno ? anno_lavoro + QLatin1Char('/') : QString();
  for (double numero = n.iniziale; numero <= n.finale; numero += 1) {
    for (int i = 0; i < vuote; ++i) r.riga_non_contata(QString());
    r.riga_non_contata(n.riga1 + QString(std::max(0, spazi), QLatin1Char(' ')) + anno +
                       formatta(numero, QStringLiteral("###")));
    for (const QString* t : {&n.riga2, &n.riga3, &n.riga4}) r.riga_non_contata(*t);
    // The break falls between sheets: for 5 to 7 it comes after 5 and 6, so no empty page follows
    // the last.
    if (numero < n.finale) r.salto_pagina(false);
  }
  r.fine(QString());
}

}  // namespace tarvo
