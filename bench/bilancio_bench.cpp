// The balance sheet over a year of journal lines, side by side in one run:
//   da_saldi        - computed from the balances stored in the chart;
//   da_movimenti    - computed from the journal's lines of the whole year;
//   stampa          - computed from the lines and printed, pages composed
//                     and held as for the preview;
//   sqlite group by - the same lines copied into a plain SQLite table
//                     (account, date, debit, credit) summed per account
//                     with one GROUP BY over the period;
//   ledger balance  - `ledger -f anno.journal balance`, a whole process, on a
//                     journal file written from the same lines.
// Each figure is the fastest of five runs (three for the processes), and is
// printed with its ratio to ledger's.
//
//   bench_bilancio [--righe N] [--cartella DIR] [--solo]
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>

#include "anno_giornale.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"
#include "reports/bilancio.h"

namespace {

using namespace tarvo;

// The year's lines in a plain table of their own.
void copia_in_sqlite(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  sqlite3_exec(db, "CREATE TABLE righe(conto TEXT, data TEXT, dare REAL, avere REAL); BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO righe VALUES(?,?,?,?)", -1, &st, nullptr);
  vmx::Handle h = 0;
  vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString());
  vmx::VmxBOF(h, 0);
  RecMovContabili m;
  while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, m) == vmx::OK) {
    const QByteArray conto = m.codice_conto.toUtf8(), data = m.data_registrazione.toUtf8();
    sqlite3_bind_text(st, 1, conto.constData(), static_cast<int>(conto.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, data.constData(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, m.dare);
    sqlite3_bind_double(st, 4, m.avere);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  vmx::VmxClose(h);
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

int somme_sqlite(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT conto, SUM(dare) - SUM(avere) FROM righe WHERE data BETWEEN '20240101' AND '20241231' "
                     "GROUP BY conto",
                     -1, &st, nullptr);
  int conti = 0;
  while (sqlite3_step(st) == SQLITE_ROW) ++conti;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return conti;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  QTemporaryDir temporanea;
  QString cartella;
  const int righe = bench::anno_da_argomenti(app.arguments(), temporanea.path(), cartella);
  const bool solo = app.arguments().contains(QStringLiteral("--solo"));  // the computation from movements alone
  if (solo) {
    std::printf("from movements %.4f s\n", bench::piu_veloce(3, [] {
      calcola_bilancio(FonteBilancio::Movimenti, QStringLiteral("20240101"), QStringLiteral("20241231"));
    }));
    vmx::chiudi_tutto();
    return 0;
  }
  const QString journal = cartella + QStringLiteral("/anno.journal");
  if (!QFileInfo::exists(journal)) bench::scrivi_giornale_ledger(journal);
  const QString tabella = cartella + QStringLiteral("/righe.db");
  if (!QFileInfo::exists(tabella)) copia_in_sqlite(tabella);

  size_t voci = 0;
  const double saldi = bench::piu_veloce(5, [&] {
    const Bilancio b = calcola_bilancio(FonteBilancio::PianoConti, {}, {});
    voci = b.patrimoniale.voci.size() + b.economico.voci.size();
  });
  const double movimenti = bench::piu_veloce(5, [&] {
    calcola_bilancio(FonteBilancio::Movimenti, QStringLiteral("20240101"), QStringLiteral("20241231"));
  });
  int pagine = 0;
  const double stampa = bench::piu_veloce(3, [&] {
    RichiestaBilancio r;
    r.fonte = FonteBilancio::Movimenti;
    r.dalla_data = QStringLiteral("01/01/2024");
    r.alla_data = QStringLiteral("31/12/2024");
    r.data_stampa = QStringLiteral("31/12/2024");
    r.anteprima = true;
    stampa_bilancio(r, calcola_bilancio(FonteBilancio::Movimenti, QStringLiteral("20240101"), QStringLiteral("20241231")));
    pagine = stampa::superficie_stampa().numero_pagine();
  });
  int conti = 0;
  const double sqlite = bench::piu_veloce(5, [&] { conti = somme_sqlite(tabella); });
  const double ledger = bench::piu_veloce(3, [&] {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("ledger"), {QStringLiteral("-f"), journal, QStringLiteral("balance")});
    p.waitForFinished(-1);
  });
  std::printf("balance sheet of %d lines (%zu entries)\n", righe, voci);
  std::printf("  from balances        %8.4f s   ratio to ledger %.3f\n", saldi, saldi / ledger);
  std::printf("  from movements       %8.4f s   ratio to ledger %.3f\n", movimenti, movimenti / ledger);
  std::printf("  movements and print  %8.4f s   %d pages\n", stampa, pagine);
  std::printf("  sqlite group by      %8.4f s   %d accounts, ratio to ledger %.3f\n", sqlite, conti, sqlite / ledger);
  std::printf("  ledger balance       %8.4f s\n", ledger);
  std::printf("peak memory %.1f MiB\n", bench::memoria_massima_mib());
  vmx::chiudi_tutto();
  return 0;
}
