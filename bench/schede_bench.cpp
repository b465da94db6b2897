// The ledger cards over a year of journal lines, side by side with the
// plain-text ledger tool on the same postings:
//   scheda_schermo  - the card of the busiest customer as the screen reads it
//                     (every line of the account from the first of January);
//   schede_pdf      - the printed cards of every sub-account to PDF, straight
//                     to the printer (a PDF file installed as the printer);
//   ledger register - `ledger -f anno.journal register ACCOUNT` for the same
//                     customer, and `register` of every account sorted by
//                     account, each a whole process, on a journal file written
//                     from the same journal lines.
//
//   bench_schede [--righe N] [--cartella DIR]
//
// N defaults to 500,000. The year is written by the shared generator
// (anno_giornale.h) into DIR the first time and reused afterwards (DIR
// defaults to a temporary folder). Every figure is the fastest of three runs.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>

#include "anno_giornale.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"
#include "reports/schede.h"

namespace {

using namespace tarvo;

double processo(const QStringList& argomenti) {
  return bench::piu_veloce(3, [&] {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("ledger"), argomenti);
    p.waitForFinished(-1);
    if (p.exitCode() != 0) std::fprintf(stderr, "ledger failed\n");
  });
}

// The year-state record the printed card reads.
void prepara_stato() {
  vmx::VmxCreate(nome_archivio(2), 1, 128, 0, 0, ct_lettura.formato().elenco_campi);
  vmx::VmxOpen(nome_archivio(2), 0, 3, han_ct, QString());
  RecStatoEsercizio s;
  tarvo::scrivi(han_ct, QStringLiteral("1"), s, vmx::PUT_SOSTITUISCI);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  QTemporaryDir temporanea;
  QString cartella;
  bench::anno_da_argomenti(app.arguments(), temporanea.path(), cartella);
  prepara_stato();

  // The kinds of the accounts, and the customer with the most lines.
  std::map<QString, QString> tipi;
  RecPianoConti c;
  QString codice;
  vmx::VmxBOF(han_pc, 0);
  while (leggi_posizione(han_pc, 0, vmx::GET_SUCCESSIVO, c, &codice) == vmx::OK) tipi[codice] = c.tipo_conto;
  QString piu_attivo;
  size_t massimo = 0;
  for (const auto& [k, t] : tipi) {
    if (t != QLatin1String("c")) continue;
    const size_t n = righe_scheda(k, QString()).value_or(std::vector<RigaScheda>{}).size();
    if (n > massimo) {
      massimo = n;
      piu_attivo = k;
    }
  }
  const QString journal = cartella + QStringLiteral("/anno.journal");
  if (!QFileInfo::exists(journal)) bench::scrivi_giornale_ledger(journal);

  size_t mostrate = 0;
  const double schermo = bench::piu_veloce(3, [&] { mostrate = righe_scheda(piu_attivo, QStringLiteral("20240101")).value_or(std::vector<RigaScheda>{}).size(); });
  const double ledger_uno = processo({QStringLiteral("-f"), journal, QStringLiteral("register"),
                                      QStringLiteral("^") + piu_attivo + QStringLiteral(" ")});
  std::printf("busiest customer %s: %zu lines\n", qPrintable(piu_attivo), mostrate);
  std::printf("  card on screen          %8.3f s\n", schermo);
  std::printf("  ledger register         %8.3f s   (ratio %.2f)\n", ledger_uno, schermo / ledger_uno);

  const QString pdf = cartella + QStringLiteral("/schede.pdf");
  stampa::imposta_fabbrica_stampante(
      [&](QPrinter*) -> std::unique_ptr<stampa::Destinazione> { return stampa::destinazione_pdf(pdf); });
  int pagine = 0;
  const double stampa = bench::piu_veloce(1, [&] {
    RichiestaSchede r;
    r.quali = SchedeStampate::Sottoconti;
    r.dalla_data = QStringLiteral("01/01/2024");
    r.alla_data = QStringLiteral("31/12/2024");
    r.azienda = dataz_lettura.ragione_sociale;
    stampa_schede(r);
    pagine = stampa::superficie_stampa().numero_pagine();
  });
  stampa::imposta_fabbrica_stampante({});
  const double ledger_tutti =
      processo({QStringLiteral("-f"), journal, QStringLiteral("register"), QStringLiteral("--sort"),
                QStringLiteral("account")});
  std::printf("every sub-account's card\n");
  std::printf("  cards to PDF            %8.3f s   %d pages, %.1f MiB\n", stampa, pagine,
              QFileInfo(pdf).size() / 1048576.0);
  std::printf("  ledger register --sort  %8.3f s   (ratio %.2f)\n", ledger_tutti, stampa / ledger_tutti);
  std::printf("peak memory %.1f MiB\n", bench::memoria_massima_mib());
  vmx::chiudi_tutto();
  return 0;
}
