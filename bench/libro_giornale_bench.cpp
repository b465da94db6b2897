// The accounting journal book of a year of 500,000 journal lines printed to
// a PDF file (the printer of this run), as the book window prints it without
// the preview: journal lines per second, pages, and the peak memory of the
// process; then the same book composed on the report surface with pages that
// go nowhere, which tells the surface's share from the PDF writer's.
// bench_libro_giornale [lines] [pdf file]
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "anno_giornale.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "journal/stampa_giornale.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  const int righe = argc > 1 ? std::atoi(argv[1]) : 500000;
  QTemporaryDir dir;
  const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("giornale.pdf"));

  QElapsedTimer t;
  t.start();
  const int scritte = bench::genera_anno_giornale(dir.path() + QLatin1Char('/'), {.righe = righe});
  if (scritte < 0) {
    std::printf("generation failed\n");
    return 1;
  }
  std::printf("year of %d journal lines generated in %.1f s\n", scritte, t.elapsed() / 1000.0);

  using namespace tarvo;
  dataz_lettura.ragione_sociale = QStringLiteral("Prova S.r.l.");
  dataz_lettura.indirizzo = QStringLiteral("Via Roma 1");
  dataz_lettura.citta = QStringLiteral("10100 Torino");
  dataz_lettura.partita_iva = QStringLiteral("01234567890");
  stampa_carattere = QStringLiteral("Courier New");
  stampa_dimensione = 8;
  stampa_righe_pagina = 70;
  stampa_margine_sinistro = 15;
  stampa_margine_alto = 10;
  stampa::imposta_fabbrica_stampante(
      [&pdf](QPrinter*) -> std::unique_ptr<stampa::Destinazione> { return stampa::destinazione_pdf(pdf); });

  const double prima = bench::memoria_di_picco_mb();
  stampa::Superficie s;
  OpzioniGiornaleContabilita o{.dal = QStringLiteral("20240101"), .al = QStringLiteral("20241231"),
                               .numera_fogli = true};
  t.restart();
  const EsitoGiornaleContabilita e = stampa_giornale_contabilita(o, s);
  const double secondi = t.nsecsElapsed() / 1e9;
  std::printf("book to PDF: %d lines in %.2f s = %.0f lines/s, %d pages, %.1f MB file%s\n", e.ultimo_numero, secondi,
              e.ultimo_numero / secondi, e.ultima_pagina, QFileInfo(pdf).size() / 1048576.0,
              s.errore_stampa() ? " (PDF FAILED)" : "");
  std::printf("peak memory: %.0f MB (%.0f MB before the print)\n", bench::memoria_di_picco_mb(), prima);

  struct Nessuna : stampa::Destinazione {
    bool inizio(const stampa::Documento&) override { return true; }
    bool pagina(const stampa::Documento&, const stampa::Pagina&) override { return true; }
    bool fine() override { return true; }
  };
  stampa::imposta_fabbrica_stampante(
      [](QPrinter*) -> std::unique_ptr<stampa::Destinazione> { return std::make_unique<Nessuna>(); });
  t.restart();
  const EsitoGiornaleContabilita c = stampa_giornale_contabilita(o, s);
  const double composto = t.nsecsElapsed() / 1e9;
  std::printf("book composed, pages written nowhere: %.2f s = %.0f lines/s\n", composto, c.ultimo_numero / composto);
  stampa::imposta_fabbrica_stampante({});
  vmx::chiudi_tutto();
  return s.errore_stampa() || e.ultimo_numero != scritte ? 1 : 0;
}
