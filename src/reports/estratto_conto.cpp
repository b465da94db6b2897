/*
 * Gathers the journal lines of one account into a list of rows, and lays that list out as a
 * printed report. The reading is a single pass along key 10, where the lines of one open item
 * stand next to each other, so items can be balanced one at a time without sorting. The print
 * finds the account by name, hands its code to the gathering function, and starts the report only
 * when both reads have succeeded. The closing figures come from the account's record, not from the
 * rows.
 */
#include "reports/estratto_conto.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/ricerca.h"
#include "journal/partite.h"
#include "platform/print/report.h"
#include "reports/giornale_conto.h"

namespace tarvo {

std::optional<std::vector<RigaEstratto>> estratto_conto(const QString& codice, ModoEstratto modo) {
  std::vector<RigaEstratto> out;
  if (codice.isEmpty()) return out;
  GiornaleConto g;
  if (!g.aperto()) return std::nullopt;
  std::vector<RigaEstratto> partita;
  Valuta saldo;
  QString chiave_partita = QStringLiteral("0");
  // Decides on a whole item at once: its lines wait in partita until the balance is known. Debit
  // 100.00 with credits 60.00 and 40.00 gives zero, and the three rows are dropped; without the
  // last credit 40.00 remains, and a separator and two rows go out. On an empty item it adds
  // nothing, so the call made at the very first line does no harm.
  auto chiudi_partita = [&] {
    if (!partita.empty() && saldo != Valuta()) {
      out.push_back({.separatore = true});
      out.insert(out.end(), std::make_move_iterator(partita.begin()), std::make_move_iterator(partita.end()));
    }
    partita.clear();
    saldo = Valuta();
  };
  RigaEstratto r;
  const vmx::Status st = g.percorri(10, codice, r.riga, r.chiave, [&] {
    if (r.riga.codice_conto != codice) return false;
    const bool nuova = r.riga.chiave_partita != chiave_partita;
    chiave_partita = r.riga.chiave_partita;
    if (modo == ModoEstratto::Storico) {
      if (nuova) out.push_back({.separatore = true});
      out.push_back(r);
      return true;
    }
    // The previous item must be closed before this line's amounts are added, or they would count
    // in the wrong balance.
    if (nuova) chiudi_partita();
    saldo += Valuta::da_double(r.riga.dare) - Valuta::da_double(r.riga.avere);
    partita.push_back(r);
    return true;
  });
  // An item read in part could show as open, or settled, when it is not.
  if (!esito_archivio(st, OP_LETTURA, 8, 1047)) return std::nullopt;
  // No later key change closes the last item, so it is closed here. In Storico the buffer is empty
  // and this adds nothing.
  chiudi_partita();
  return out;
}

QString testo_riga_estratto(const RigaEstratto& r) {
  return r.separatore ? QStringLiteral(" ") : colonne_riga_partita(r.riga);
}

EsitoEstratto stampa_estratto_conto(const RichiestaEstratto& r) {
  RecPianoConti conto;
  QString codice;
  if (r.nome.isEmpty()) return EsitoEstratto::Nessuno;
  const Ricerca letto = cerca(han_pc, 1, r.nome, conto, &codice);
  if (!letto.letta(OP_LETTURA, 1, 29786)) return EsitoEstratto::NonLetto;  // told
  if (letto.assente() || conto.tipo_conto == QLatin1String("m") || conto.tipo_conto == QLatin1String("cc"))
    return EsitoEstratto::Nessuno;
  const std::optional<std::vector<RigaEstratto>> lette = estratto_conto(codice, r.modo);
  if (!lette) return EsitoEstratto::NonLetto;
  const std::vector<RigaEstratto>& righe = *lette;

  const QString regola = stampa::regola(87);
  const QString oggi = orologio().adesso().date().toString(QStringLiteral("dd/MM/yyyy"));
  const QString parte =
      (conto.tipo_conto == QLatin1String("c") ? QStringLiteral("Cliente: ") : QStringLiteral("Fornitore: ")) +
      conto.ragione_sociale;
  stampa::Report report;
  report.limite_righe(65);
  report.chiusura_pagina(regola);
  report.intestazione([&](int pagina) {
    return QStringList{regola,
                       QStringLiteral("Data: ") + oggi + QString(20, QLatin1Char(' ')) +
                           QStringLiteral("ESTRATTO CONTO  ") + QString(26, QLatin1Char(' ')) + QStringLiteral("Pag.") +
                           numero_a_testo(pagina),
                       r.azienda,
                       parte,
                       regola,
                       QStringLiteral("  N. e data doc.   Descrizione movimento                         Dare         Avere"),
                       QStringLiteral(" ")};
  });
  report.avvia(r.anteprima, r.orientamento);
  const bool storico = r.modo == ModoEstratto::Storico;
  for (const RigaEstratto& riga : righe) {
    if (riga.separatore) {
      if (storico)
        report.riga(testo_riga_estratto(riga));
      else
        report.riga_non_contata(testo_riga_estratto(riga));
      // Skips the page check below, which is made only after an account line, even where
      // separators are counted.
      continue;
    }
    report.riga(testo_riga_estratto(riga));
    report.controlla_pagina();
  }
  auto totale = [](const char* etichetta, double v) {
    return QString::fromLatin1(etichetta) + stampa::a_destra(formatta(v, QStringLiteral("####,###,##0.00")), 15);
  };
  report.riga_non_contata(regola);
  // With open items only, the rows above need not add up to these totals, since settled items were
  // left out.
  report.riga_non_contata(totale("Saldo iniz. : ", conto.saldo_iniziale));
  report.riga_non_contata(totale("Prog. dare  : ", conto.progressivo_dare));
  report.riga_non_contata(totale("Prog. Avere : ", conto.progressivo_avere));
  report.riga_non_contata(totale("Saldo Finale: ", conto.saldo_finale));
  report.fine(regola);
  return EsitoEstratto::Stampato;
}

}  // namespace tarvo
