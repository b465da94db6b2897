// The year end on a year of journal lines (bench/anno_giornale.h, 500,000
// lines and 3,000 accounts by default), one run of each, in this order:
//   rebuild          - the rebuild of the account totals from the journal,
//                      the chart's totals cleared first;
//   sqlite peer      - the same lines and chart copied into plain SQLite
//                      tables: one GROUP BY per account over the year and
//                      3,000 UPDATEs of the accounts in one transaction;
//   year opening     - the next year made from the year, with 20,000
//                      articles;
//   open items       - the transfer of the year's open items into the next
//                      year;
//   ledger equity    - `ledger -f anno.journal -o /dev/null equity`, a whole
//                      process, on a journal file of the same lines (the
//                      closing balances the next year opens with), beside
//                      the year end (opening and open items together) and
//                      the same with the rebuild.
// Each figure: wall seconds and CPU seconds, and the process's peak memory
// so far.
//
//   bench_fine_anno [--righe N] [--cartella DIR]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

#include "anno_giornale.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/scadenze.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "startup/creazione_azienda.h"
#include "yearend/apertura_anno.h"
#include "yearend/partite_aperte.h"
#include "yearend/ricostruzione_progressivi.h"

namespace {

using namespace tarvo;

// Every question answered Yes; nothing shown.
class SempreSi : public Messaggi {
 public:
  int mostra(const QString& testo, int, const QString&) override {
    std::printf("  message: %s\n", testo.toUtf8().constData());
    return RISPOSTA_SI;
  }
  void beep() override {}
};

// The archives of the year the generator does not write: the year state,
// the most-used accounts, 20,000 articles and the two due-date ledgers.
void completa_anno() {
  for (const ArchivioNuovo& a : archivi_azienda()) {
    if (!a.con_anno) continue;
    vmx::VmxCreate(nome_archivio_anno(QLatin1String(a.suffisso), anno_lavoro), a.lunghezza_chiave, a.dimensione, 0, 0,
                   a.elenco_campi);
  }
  vmx::VmxOpen(nome_archivio(2), 0, 3, han_ct, QString());
  scrivi(han_ct, QStringLiteral("1"), RecStatoEsercizio{}, vmx::PUT_SOSTITUISCI);
  vmx::Handle ma = 0;
  vmx::VmxOpen(nome_archivio(14), 0, 3, ma, QString());
  RecArticolo prova;
  vmx::VmxBOF(ma, 0);
  if (leggi_posizione(ma, 0, vmx::GET_SUCCESSIVO, prova) != vmx::OK) {
    vmx::Registrazione t{ma};
    for (int i = 0; i < 20000; ++i) {
      RecArticolo a;
      a.codice = QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
      a.descrizione = QStringLiteral("Articolo %1").arg(i);
      a.esistenza_iniziale = i % 50;
      a.valore_iniziale = (i % 50) * 2.5;
      a.carico = i % 70;
      a.valore_carico = (i % 70) * 2.75;
      a.scarico = i % 30;
      a.esistenza = a.esistenza_iniziale + a.carico - a.scarico;
      for (int l = 1; l <= 50; ++l) a.listino[size_t(l)] = 3 + l * 0.01;
      scrivi(ma, a.codice, a, vmx::PUT_AGGIUNGI);
    }
    t.commit();
  }
  vmx::VmxClose(ma);
}

void azzera_totali() {
  vmx::Registrazione t{han_pc};
  RecPianoConti r;
  vmx::VmxBOF(han_pc, 0);
  while (leggi_posizione(han_pc, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK) {
    RecPianoConti n = r;
    n.progressivo_dare = n.progressivo_avere = 0;
    n.saldo_finale = n.saldo_iniziale;
    riscrivi(han_pc, r, n);
  }
  t.commit();
}

void copia_in_sqlite(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  sqlite3_exec(db,
               "CREATE TABLE righe(conto TEXT, data TEXT, dare REAL, avere REAL);"
               "CREATE TABLE conti(codice TEXT PRIMARY KEY, iniziale REAL, dare REAL, avere REAL, saldo REAL); BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO righe VALUES(?,?,?,?)", -1, &st, nullptr);
  vmx::Handle h = 0;
  vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString());
  vmx::VmxBOF(h, 0);
  RecMovContabili m;
  while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, m) == vmx::OK) {
    const QByteArray conto = m.codice_conto.toUtf8(), data = m.data_registrazione.toUtf8();
    sqlite3_bind_text(st, 1, conto.constData(), int(conto.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, m.dare);
    sqlite3_bind_double(st, 4, m.avere);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  vmx::VmxClose(h);
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "INSERT INTO conti VALUES(?,?,0,0,?)", -1, &st, nullptr);
  RecPianoConti r;
  QString codice;
  vmx::VmxBOF(han_pc, 0);
  while (leggi_posizione(han_pc, 0, vmx::GET_SUCCESSIVO, r, &codice) == vmx::OK) {
    const QByteArray c = codice.toUtf8();
    sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 2, r.saldo_iniziale);
    sqlite3_bind_double(st, 3, r.saldo_iniziale);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// One GROUP BY over the year and one UPDATE per account, in one transaction.
int pari_sqlite(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  sqlite3_exec(db, "PRAGMA synchronous=FULL; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* somme = nullptr;
  sqlite3_stmt* aggiorna = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT conto, SUM(dare), SUM(avere) FROM righe WHERE data BETWEEN '20240101' AND '20241231' "
                     "GROUP BY conto",
                     -1, &somme, nullptr);
  sqlite3_prepare_v2(db, "UPDATE conti SET dare = ?2, avere = ?3, saldo = iniziale + ?2 - ?3 WHERE codice = ?1", -1,
                     &aggiorna, nullptr);
  int conti = 0;
  while (sqlite3_step(somme) == SQLITE_ROW) {
    sqlite3_bind_value(aggiorna, 1, sqlite3_column_value(somme, 0));
    sqlite3_bind_double(aggiorna, 2, sqlite3_column_double(somme, 1));
    sqlite3_bind_double(aggiorna, 3, sqlite3_column_double(somme, 2));
    sqlite3_step(aggiorna);
    sqlite3_reset(aggiorna);
    ++conti;
  }
  sqlite3_finalize(somme);
  sqlite3_finalize(aggiorna);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return conti;
}

// Wall and CPU seconds of one step.
struct Tempo {
  double secondi = 0, cpu = 0;
};

Tempo cronometra(const std::function<void()>& f) {
  const double cpu = bench::tempo_cpu();
  QElapsedTimer t;
  t.start();
  f();
  return {t.nsecsElapsed() / 1e9, bench::tempo_cpu() - cpu};
}

// CPU seconds (user + system) of the children waited for so far.
double cpu_figli() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  SempreSi messaggi_bench;
  imposta_messaggi(&messaggi_bench);
  QTemporaryDir temporanea;
  QString cartella;
  const int righe = bench::anno_da_argomenti(app.arguments(), temporanea.path(), cartella);
  completa_anno();
  const QString journal = cartella + QStringLiteral("/anno.journal");
  if (!QFileInfo::exists(journal)) bench::scrivi_giornale_ledger(journal);
  // A run before left the next year: it goes first.
  for (const ArchivioNuovo& a : archivi_azienda())
    if (a.con_anno) vmx::VmxKill(nome_archivio_anno(QLatin1String(a.suffisso), anno_successivo()));

  azzera_totali();
  RisultatoRicostruzioneConti r;
  const Tempo rico = cronometra([&] { r = ricostruisci_progressivi(); });
  std::printf("year of %d lines\n", righe);
  std::printf("  rebuild of totals    %8.3f s   cpu %7.3f s   %lld lines, %lld accounts rewritten, peak %.1f MiB\n",
              rico.secondi, rico.cpu, static_cast<long long>(r.righe), static_cast<long long>(r.riscritti),
              bench::memoria_massima_mib());

  const QString tabella = cartella + QStringLiteral("/fine_anno.db");
  if (!QFileInfo::exists(tabella)) copia_in_sqlite(tabella);
  int conti = 0;
  const Tempo sqlite = cronometra([&] { conti = pari_sqlite(tabella); });
  std::printf("  sqlite peer          %8.3f s   cpu %7.3f s   %d accounts, rebuild / peer %.2f\n", sqlite.secondi,
              sqlite.cpu, conti, rico.secondi / sqlite.secondi);

  EsitoAperturaAnno aperto = EsitoAperturaAnno::Fallita;
  const Tempo apertura = cronometra([&] { aperto = apri_anno_nuovo(); });
  std::printf("  year opening         %8.3f s   cpu %7.3f s   %s, peak %.1f MiB\n", apertura.secondi, apertura.cpu,
              aperto == EsitoAperturaAnno::Aperta ? "made" : "failed", bench::memoria_massima_mib());

  // Into the new year, as the company choice leaves it.
  vmx::VmxClose(han_pc);
  vmx::VmxClose(han_pr);
  vmx::VmxClose(han_ct);
  anno_lavoro = anno_successivo();
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString());
  vmx::VmxOpen(nome_archivio(2), 0, 3, han_ct, QString());
  RisultatoTrasferimento t;
  const Tempo trasferimento = cronometra([&] { t = trasferisci_partite_aperte(); });
  std::printf("  open items           %8.3f s   cpu %7.3f s   %lld lines copied, peak %.1f MiB\n",
              trasferimento.secondi, trasferimento.cpu, static_cast<long long>(t.righe),
              bench::memoria_massima_mib());
  vmx::chiudi_tutto();

  const double cpu_prima = cpu_figli();
  const bench::FiguraProcesso ledger =
      bench::esegui_misurato({QStringLiteral("ledger"), QStringLiteral("-f"), journal, QStringLiteral("-o"),
                              QStringLiteral("/dev/null"), QStringLiteral("equity")});
  const double cpu_ledger = cpu_figli() - cpu_prima;
  std::printf("  ledger equity        %8.3f s   cpu %7.3f s   %s, peak %.1f MiB\n", ledger.secondi, cpu_ledger,
              ledger.ok ? "done" : "failed", ledger.mib);
  // The year end proper (the next year opened, the open items carried into
  // it), and with the rebuild of the totals before it.
  const Tempo fine{apertura.secondi + trasferimento.secondi, apertura.cpu + trasferimento.cpu};
  const Tempo tutto{fine.secondi + rico.secondi, fine.cpu + rico.cpu};
  std::printf("  opening + open items %8.3f s   cpu %7.3f s   ratio to ledger equity %.2f (cpu %.2f)\n", fine.secondi,
              fine.cpu, fine.secondi / ledger.secondi, fine.cpu / cpu_ledger);
  std::printf("  with the rebuild     %8.3f s   cpu %7.3f s   ratio to ledger equity %.2f (cpu %.2f)\n", tutto.secondi,
              tutto.cpu, tutto.secondi / ledger.secondi, tutto.cpu / cpu_ledger);
  imposta_messaggi(nullptr);
  return 0;
}
