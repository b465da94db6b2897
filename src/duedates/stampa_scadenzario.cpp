/*
 * Prints one due-date ledger as a paged list by feeding a line report from a scan of the ledger.
 * The report is given its page head and closing rule before it starts, then the scan hands over
 * one entry at a time, and open entries become rows and add to the total. The outcome of the scan
 * and that of the name look-ups decide together whether the list ends with the total or without
 * it.
 */
#include "duedates/stampa_scadenzario.h"

#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/servizi/scadenze.h"
#include "duedates/scadenzari.h"
#include "platform/print/report.h"
#include "core/record/ricerca.h"

namespace tarvo {
namespace {

struct Impaginazione {
  const char* titolo;
  int spazi_prima_pagina;  // between the date and the title on page 1
  int spazi_prima;         // on the later pages
  int spazi_dopo;          // between the title and "Pag. "
};

// The layouts are statics, so the reference returned stays valid after the call. A ledger that is
// neither of the two customer ones gets the supplier layout.
const Impaginazione& impaginazione(Scadenzario s) {
  static const Impaginazione rd{"SCADENZARIO CLIENTI RIMESSE DIRETTE", 8, 10, 15};
  static const Impaginazione rb{"SCADENZARIO CLIENTI RICEVUTE BANCARIE", 10, 10, 15};
  static const Impaginazione sf{"SCADENZARIO FORNITORI", 10, 10, 20};
  return s == Scadenzario::ClientiRd ? rd : s == Scadenzario::ClientiRb ? rb : sf;
}

QStringList testata(const RichiestaScadenzario& r, int pagina) {
  const Impaginazione& imp = impaginazione(r.scadenzario);
  const QString regola = stampa::regola(85);
  // With a ten-character date, the bank-receipt heading takes 16 + 10 + 37 + 15 + 5 = 83 columns
  // before the page number, against a rule of 85: a longer title needs fewer spaces.
  const int prima = pagina == 1 ? imp.spazi_prima_pagina : imp.spazi_prima;
  return {regola,
          QStringLiteral("Data: ") + r.data_stampa + QString(prima, QLatin1Char(' ')) + QString::fromLatin1(imp.titolo) +
              QString(imp.spazi_dopo, QLatin1Char(' ')) + QStringLiteral("Pag. ") + numero_a_testo(pagina),
          r.azienda,
          regola,
          r.scadenzario == Scadenzario::Fornitori
              ? QStringLiteral(" N. e data fatt.   Fornitore                            Importo  Scadenza ")
              : QStringLiteral(" N. e data fatt.   Cliente                              Importo  Scadenza ")};
}

}  // namespace

bool stampa_scadenzario(const RichiestaScadenzario& r) {
  stampa::Report report;
  report.intestazione([&r](int pagina) { return testata(r, pagina); });
  report.chiusura_pagina(stampa::regola(85));
  report.avvia(r.anteprima, r.orientamento);

  Valuta totale;
  bool intera = true;
  // A name that cannot be read stops the print: a line without it is not
  // the ledger's.
  Ricerca nome_letto(vmx::OK);
  const RegistroScadenze& reg = registro_scadenze(r.scadenzario);
  reg.apri();
  if (stato_archivio == vmx::OK) {
    const vmx::Status letto = scorri_scadenze(r.scadenzario, r.dalla_data, [&](const VoceScadenza& v) {
      // The ledger is in due-date order: past the last date nothing more
      // can be printed.
      if (!v.dalla_ricerca && v.data_scadenza > r.alla_data) return false;
      if (v.aperta()) {
        QString nome;
        // Kept outside the callback because a false returned for a failed name looks the same to
        // the scan as one returned past the last date.
        nome_letto = cerca_nome_parte(v.codice_parte, nome);
        if (nome_letto.fallita()) return false;
        QString riga = colonne_scadenza(r.scadenzario, v, nome, 6, 2);
        if (r.scadenzario == Scadenzario::Fornitori && !v.dalla_ricerca) riga += QLatin1Char(' ') + v.tipo_pagamento;
        report.riga(riga);
        totale += Valuta::da_double(v.importo);
      }
      if (!v.dalla_ricerca) report.controlla_pagina();
      return true;
    });
    // The scan is judged first: if it failed, the name look-up is not reported as well.
    intera = esito_archivio(letto, OP_LETTURA, reg.archivio, 29776) && nome_letto.letta(OP_LETTURA, 1, 29780);
    // Closing the ledger can overwrite the global status, so the one left by the reading is put
    // back for the caller.
    const vmx::Status st = stato_archivio;
    reg.chiudi();
    stato_archivio = st;
  }
  report.riga_non_contata(stampa::regola(85));
  if (!intera) {
    // The sum of part of the ledger is no total.
    report.fine(QString());
    return false;
  }
  report.fine(QStringLiteral("Totale importo: ") + formatta(totale.a_double(), QStringLiteral("###,###,##0.00")));
  return true;
}

}  // namespace tarvo
