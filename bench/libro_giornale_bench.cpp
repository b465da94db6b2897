// The journal prints of a whole year to PDF through the report surface, as the
// program prints them: the accounting journal book (sheets numbered) and the
// journal print of every kind, over a year of journal lines. The ways:
//   libro_diretto, prima_nota_diretta - without preview: each page goes to
//       the printer as it closes (here a PDF file installed as the printer),
//       nothing is held;
//   libro_anteprima - with preview: the whole document is held, then sent to
//       the PDF as the preview's print button sends it;
//   libro_composto - the book composed on the surface with pages that go
//       nowhere: the surface's share, without the PDF writer.
// For each it prints the rows per second, the wall and CPU time, the PDF's
// pages and size and the peak resident memory (getrusage ru_maxrss) of the
// process that printed it.
//
//   bench_libro_giornale [--righe N] [--cartella DIR] [--stampe LIST]
//
// N defaults to 500,000. The year is written by the shared generator
// (anno_giornale.h) into DIR the first time and reused afterwards (DIR
// defaults to a temporary folder). LIST picks the prints, comma-separated
// (all by default). Each print runs in a process of its own, so that its peak
// memory is its own. For profiles, --solo PRINT --cartella DIR runs one print
// in this process (write the year first), e.g.
//   valgrind --tool=callgrind build/bench/bench_libro_giornale --solo libro_diretto --cartella DIR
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
#include "journal/stampa_giornale.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

// Pages that go nowhere.
struct Nessuna : stampa::Destinazione {
  bool inizio(const stampa::Documento&) override { return true; }
  bool pagina(const stampa::Documento&, const stampa::Pagina&) override { return true; }
  bool fine() override { return true; }
};

struct Stampa {
  bool anteprima;
  bool su_pdf;
  // Prints the year on the surface; returns the journal rows printed.
  std::function<int(stampa::Superficie&, bool anteprima)> corpo;
};

const std::map<QString, Stampa>& stampe() {
  static const std::map<QString, Stampa> s = [] {
    auto prima_nota = [](stampa::Superficie& sup, bool anteprima) {
      OpzioniPrimaNota o;
      o.dal = anno_lavoro + QStringLiteral("0101");
      o.al = anno_lavoro + QStringLiteral("1231");
      o.anteprima = anteprima;
      stampa_prima_nota(o, sup);
      return -1;
    };
    auto libro = [](stampa::Superficie& sup, bool anteprima) {
      OpzioniGiornaleContabilita o;
      o.dal = anno_lavoro + QStringLiteral("0101");
      o.al = anno_lavoro + QStringLiteral("1231");
      o.numera_fogli = true;
      o.anteprima = anteprima;
      return stampa_giornale_contabilita(o, sup).ultimo_numero;
    };
    return std::map<QString, Stampa>{{QStringLiteral("libro_composto"), {false, false, libro}},
                                     {QStringLiteral("libro_diretto"), {false, true, libro}},
                                     {QStringLiteral("libro_anteprima"), {true, true, libro}},
                                     {QStringLiteral("prima_nota_diretta"), {false, true, prima_nota}}};
  }();
  return s;
}

int esegui_stampa(const QString& nome, const QString& cartella, int righe) {
  const auto it = stampe().find(nome);
  if (it == stampe().end()) {
    std::fprintf(stderr, "unknown print %s\n", qPrintable(nome));
    return 2;
  }
  if (!bench::apri_anno_giornale(cartella)) {
    std::fprintf(stderr, "no year in %s\n", qPrintable(cartella));
    return 2;
  }
  const QString pdf = cartella + QStringLiteral("/%1.pdf").arg(nome);
  const bool su_pdf = it->second.su_pdf;
  stampa::imposta_fabbrica_stampante([&](QPrinter*) -> std::unique_ptr<stampa::Destinazione> {
    if (su_pdf) return stampa::destinazione_pdf(pdf);
    return std::make_unique<Nessuna>();
  });
  const double memoria_prima = bench::memoria_massima_mib();
  const double cpu = bench::tempo_cpu();
  QElapsedTimer orologio;
  orologio.start();
  stampa::Superficie s;
  const int stampate = it->second.corpo(s, it->second.anteprima);
  if (stampate >= 0) righe = stampate;
  bool ok = !s.errore_stampa();
  const double composta = orologio.nsecsElapsed() / 1e9;
  if (it->second.anteprima) ok = s.stampa_documento() && ok;
  const double secondi = orologio.nsecsElapsed() / 1e9;
  const double cpu_s = bench::tempo_cpu() - cpu;
  std::printf("%-22s %8d rows %7d pages %8.2f s (composed %6.2f s) CPU %7.2f s %9.0f rows/s  PDF %6.1f MiB"
              "  peak %7.1f MiB (%.1f at start)%s\n",
              qPrintable(nome), righe, s.numero_pagine(), secondi, composta, cpu_s, righe / secondi,
              su_pdf ? QFileInfo(pdf).size() / 1048576.0 : 0.0, bench::memoria_massima_mib(), memoria_prima, ok ? "" : "  FAILED");
  std::fflush(stdout);
  stampa::imposta_fabbrica_stampante({});
  vmx::chiudi_tutto();
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  int righe = 500000;
  QString cartella, solo, elenco;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == QLatin1String("--righe")) righe = a[i + 1].toInt();
    else if (a[i] == QLatin1String("--cartella")) cartella = a[i + 1];
    else if (a[i] == QLatin1String("--solo")) solo = a[i + 1];
    else if (a[i] == QLatin1String("--stampe")) elenco = a[i + 1];
  }
  if (!solo.isEmpty()) return esegui_stampa(solo, cartella, righe);

  QTemporaryDir temporanea;
  if (cartella.isEmpty()) cartella = temporanea.path();
  QDir().mkpath(cartella);
  if (!bench::apri_anno_giornale(cartella)) {
    vmx::chiudi_tutto();
    const bench::AnnoGiornale y = bench::genera_anno_giornale(cartella, {.righe = righe});
    std::printf("# year of %d lines (%d registrations) written in %.1f s\n", y.righe, y.registrazioni, y.secondi);
  } else {
    RecProgressivo p;
    // the year kept from an earlier run tells its own size
    leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), p);
    righe = p.valore;
  }
  vmx::chiudi_tutto();
  std::fflush(stdout);
  QStringList nomi = elenco.isEmpty() ? QStringList{} : elenco.split(QLatin1Char(','));
  if (nomi.isEmpty())
    for (const auto& [nome, s] : stampe()) nomi << nome;
  int esito = 0;
  for (const QString& nome : nomi) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--solo"), nome, QStringLiteral("--cartella"), cartella, QStringLiteral("--righe"),
             QString::number(righe)});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) esito = 1;
  }
  return esito;
}
