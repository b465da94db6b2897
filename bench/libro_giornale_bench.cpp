// The journal prints of a whole year to PDF through the report surface, as the
// program prints them, side by side in one run with the plain-text ledger tool
// (Debian's `ledger`) printing a journal of the same postings. The ways:
//   libro_diretto, prima_nota_diretta - without preview: each page goes to
//       the printer as it closes (here a PDF file installed as the printer,
//       which our PDF writer streams), nothing is held;
//   libro_diretto_qt - the same book through Qt's PDF engine (the engine
//       behind the printers, and what wrote every PDF before our writer);
//   libro_anteprima - with preview: the whole document is held, then sent to
//       the PDF as the preview's print button sends it;
//   anteprima_prima_pagina - with preview: the book held as the preview holds
//       it, its first page drawn as the preview shows it as soon as that page
//       is complete, while the rest is composed behind it, as the program
//       opens its preview ("first page": the time until the preview shows it);
//   libro_composto - the book composed on the surface with pages that go
//       nowhere: the surface's share, without the PDF writer;
//   ledger_print - `ledger -f YEAR print`, the journal of the same postings
//       written by the ledger tool (a transaction a registration).
// For each it prints the rows per second, the wall and CPU time, the PDF's
// pages and size and the peak resident memory (getrusage ru_maxrss) of the
// process that printed it; then, for each print, the best wall time of the
// rounds and its ratio to the ledger tool's best.
//
//   bench_libro_giornale [--righe N] [--cartella DIR] [--stampe LIST] [--giri R]
//
// N defaults to 500,000. The year is written by the shared generator
// (anno_giornale.h) into DIR the first time and reused afterwards (DIR
// defaults to a temporary folder), and so is its ledger journal. LIST picks
// the prints, comma-separated (all by default); R rounds (1 by default) run
// them again, in the reverse order every other round, so that the prints and
// the peer alternate. Each print runs in a process of its own, so that its
// peak memory is its own. For profiles, --solo PRINT --cartella DIR runs one
// print in this process (write the year first), e.g.
//   valgrind --tool=callgrind build/bench/bench_libro_giornale --solo libro_diretto --cartella DIR
//
// Against another build of this program (an older commit's, say):
//   bench_libro_giornale --contro OTHER [--stampe LIST] [--giri R] [--cartella DIR]
// runs each print of LIST (libro_diretto by default) in this build and in
// OTHER in turn, R times (5 by default), each in a process of its own on the
// same year, and prints for each print the ratio this/OTHER of the wall and
// CPU times pair by pair: median, smallest, largest. Pin it to the same cores
// (taskset) on a shared machine.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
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
#include "platform/print/pdf.h"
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

enum class Pdf { Nessuno, Nostro, Qt };

struct Stampa {
  bool anteprima;
  Pdf pdf;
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
    return std::map<QString, Stampa>{{QStringLiteral("libro_composto"), {false, Pdf::Nessuno, libro}},
                                     {QStringLiteral("libro_diretto"), {false, Pdf::Nostro, libro}},
                                     {QStringLiteral("libro_diretto_qt"), {false, Pdf::Qt, libro}},
                                     {QStringLiteral("libro_anteprima"), {true, Pdf::Nostro, libro}},
                                     {QStringLiteral("anteprima_prima_pagina"), {true, Pdf::Nessuno, libro}},
                                     {QStringLiteral("prima_nota_diretta"), {false, Pdf::Nostro, prima_nota}}};
  }();
  return s;
}

QString file_ledger(const QString& cartella) { return cartella + QStringLiteral("/anno.ledger"); }

// The peer: `ledger -f YEAR print` into a file, timed, with its CPU time and
// peak memory from wait4.
int esegui_ledger(const QString& cartella, int righe) {
  const QByteArray anno = file_ledger(cartella).toLocal8Bit();
  const QByteArray uscita = (cartella + QStringLiteral("/ledger_print.txt")).toLocal8Bit();
  QElapsedTimer orologio;
  orologio.start();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(uscita.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(127);
    dup2(fd, 1);
    execlp("ledger", "ledger", "-f", anno.constData(), "print", static_cast<char*>(nullptr));
    _exit(127);
  }
  int stato = 0;
  rusage u{};
  if (pid < 0 || wait4(pid, &stato, 0, &u) != pid) return 1;
  const double secondi = orologio.nsecsElapsed() / 1e9;
  const bool ok = WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
  auto t = [](const timeval& v) { return v.tv_sec + v.tv_usec / 1e6; };
  std::printf("%-22s %8d rows %7s pages %8.2f s (composed %6s s) CPU %7.2f s %9.0f rows/s  TXT %6.1f MiB"
              "  peak %7.1f MiB%s\n",
              "ledger_print", righe, "-", secondi, "-", t(u.ru_utime) + t(u.ru_stime), righe / secondi,
              QFileInfo(QString::fromLocal8Bit(uscita)).size() / 1048576.0, u.ru_maxrss / 1024.0,
              ok ? "" : "  FAILED (is ledger installed?)");
  std::fflush(stdout);
  return ok ? 0 : 1;
}

// One run of `programma --solo NOME --cartella DIR`, its output dropped:
// wall and CPU seconds (wait4). False when it did not end well.
bool tempi_processo(const QString& programma, const QString& nome, const QString& cartella, double& wall,
                    double& cpu) {
  const QByteArray prog = QFile::encodeName(programma), n = nome.toUtf8(), c = QFile::encodeName(cartella);
  QElapsedTimer orologio;
  orologio.start();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open("/dev/null", O_WRONLY);
    if (fd >= 0) dup2(fd, 1);
    execl(prog.constData(), prog.constData(), "--solo", n.constData(), "--cartella", c.constData(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int stato = 0;
  rusage u{};
  if (pid < 0 || wait4(pid, &stato, 0, &u) != pid) return false;
  wall = orologio.nsecsElapsed() / 1e9;
  auto t = [](const timeval& v) { return v.tv_sec + v.tv_usec / 1e6; };
  cpu = t(u.ru_utime) + t(u.ru_stime);
  return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

// The prints of `nomi` in this build and in `altro` in turn, `giri` pairs.
int confronta(const QString& altro, const QStringList& nomi, const QString& cartella, int giri) {
  const QString questo = QCoreApplication::applicationFilePath();
  auto riassunto = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double mediana = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return QStringLiteral("median %1  min %2  max %3")
        .arg(mediana, 0, 'f', 3)
        .arg(v.front(), 0, 'f', 3)
        .arg(v.back(), 0, 'f', 3);
  };
  int esito = 0;
  for (const QString& nome : nomi) {
    double w = 0, c = 0;
    // one run of each first, not counted: the year's file in the page cache
    if (!tempi_processo(questo, nome, cartella, w, c) || !tempi_processo(altro, nome, cartella, w, c)) {
      std::fprintf(stderr, "%s: a run failed\n", qPrintable(nome));
      esito = 1;
      continue;
    }
    std::vector<double> wall, cpu;
    for (int i = 0; i < giri; ++i) {
      double wa = 0, ca = 0, wb = 0, cb = 0;
      if (!tempi_processo(questo, nome, cartella, wa, ca) || !tempi_processo(altro, nome, cartella, wb, cb)) {
        esito = 1;
        break;
      }
      wall.push_back(wa / wb);
      cpu.push_back(ca / cb);
      std::printf("%-22s pair %2d  this %7.2f s (CPU %7.2f)  other %7.2f s (CPU %7.2f)\n", qPrintable(nome), i + 1,
                  wa, ca, wb, cb);
      std::fflush(stdout);
    }
    if (wall.empty()) continue;
    std::printf("# %-22s this/other over %zu pairs: wall %s; CPU %s\n", qPrintable(nome), wall.size(),
                qPrintable(riassunto(wall)), qPrintable(riassunto(cpu)));
  }
  return esito;
}

int esegui_stampa(const QString& nome, const QString& cartella, int righe) {
  if (nome == QLatin1String("ledger_print")) return esegui_ledger(cartella, righe);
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
  const Pdf tipo = it->second.pdf;
  const bool su_pdf = tipo != Pdf::Nessuno;
  stampa::imposta_fabbrica_stampante([&](QPrinter*) -> std::unique_ptr<stampa::Destinazione> {
    if (tipo == Pdf::Nostro) return stampa::destinazione_pdf(pdf);
    if (tipo == Pdf::Qt) return stampa::destinazione_pdf_qt(pdf);
    return std::make_unique<Nessuna>();
  });
  const double memoria_prima = bench::memoria_massima_mib();
  const double cpu = bench::tempo_cpu();
  QElapsedTimer orologio;
  orologio.start();
  stampa::Superficie s;
  double prima_pagina = -1;  // seconds until the preview showed page 1
  if (it->second.anteprima && !su_pdf) {
    QObject::connect(&s, &stampa::Superficie::pagina_chiusa, [&](int chiuse) {
      if (chiuse != 1) return;
      // the first page as the preview draws it, at its opening zoom
      QImage img(QSize(794, 1123), QImage::Format_RGB32);
      img.setDotsPerMeterX(3780);
      img.setDotsPerMeterY(3780);
      img.fill(Qt::white);
      QPainter p(&img);
      stampa::disegna_pagina(p, s.documento(), s.documento().pagine.front());
      prima_pagina = orologio.nsecsElapsed() / 1e9;
    });
  }
  const int stampate = it->second.corpo(s, it->second.anteprima);
  if (stampate >= 0) righe = stampate;
  bool ok = !s.errore_stampa();
  const double composta = orologio.nsecsElapsed() / 1e9;
  if (it->second.anteprima && su_pdf) ok = s.stampa_documento() && ok;
  double tenuta = 0;  // MiB of the held pages, packed
  for (const auto& pg : s.documento().pagine) tenuta += (pg.compattata.size() + sizeof pg) / 1048576.0;
  const double secondi = orologio.nsecsElapsed() / 1e9;
  const double cpu_s = bench::tempo_cpu() - cpu;
  std::printf("%-22s %8d rows %7d pages %8.2f s (composed %6.2f s) CPU %7.2f s %9.0f rows/s  PDF %6.1f MiB"
              "  peak %7.1f MiB (%.1f at start)%s%s%s\n",
              qPrintable(nome), righe, s.numero_pagine(), secondi, composta, cpu_s, righe / secondi,
              su_pdf ? QFileInfo(pdf).size() / 1048576.0 : 0.0, bench::memoria_massima_mib(), memoria_prima,
              it->second.anteprima ? qPrintable(QStringLiteral("  held %1 MiB").arg(tenuta, 0, 'f', 1)) : "",
              prima_pagina >= 0 ? qPrintable(QStringLiteral("  first page %1 s").arg(prima_pagina, 0, 'f', 3)) : "",
              ok ? "" : "  FAILED");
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
  QString cartella, solo, elenco, contro;
  int giri = 0;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == QLatin1String("--righe")) righe = a[i + 1].toInt();
    else if (a[i] == QLatin1String("--cartella")) cartella = a[i + 1];
    else if (a[i] == QLatin1String("--solo")) solo = a[i + 1];
    else if (a[i] == QLatin1String("--stampe")) elenco = a[i + 1];
    else if (a[i] == QLatin1String("--giri")) giri = std::max(1, a[i + 1].toInt());
    else if (a[i] == QLatin1String("--contro")) contro = a[i + 1];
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
  if (!QFileInfo::exists(file_ledger(cartella))) {
    QElapsedTimer t;
    t.start();
    const int scritte = bench::scrivi_giornale_ledger(file_ledger(cartella));
    std::printf("# ledger journal of %d lines written in %.1f s\n", scritte, t.elapsed() / 1000.0);
  }
  vmx::chiudi_tutto();
  std::fflush(stdout);
  QStringList nomi = elenco.isEmpty() ? QStringList{} : elenco.split(QLatin1Char(','));
  if (!contro.isEmpty())
    return confronta(contro, nomi.isEmpty() ? QStringList{QStringLiteral("libro_diretto")} : nomi, cartella,
                     giri > 0 ? giri : 5);
  giri = std::max(giri, 1);
  if (nomi.isEmpty()) {
    for (const auto& [nome, s] : stampe()) nomi << nome;
    nomi << QStringLiteral("ledger_print");
  }
  int esito = 0;
  std::map<QString, double> migliore;
  static const QRegularExpression secondi_re(QStringLiteral("pages\\s+([0-9.]+) s"));
  for (int giro = 0; giro < giri; ++giro) {
    QStringList ordine = nomi;
    if (giro % 2) std::reverse(ordine.begin(), ordine.end());
    for (const QString& nome : ordine) {
      QProcess p;
      p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--solo"), nome, QStringLiteral("--cartella"), cartella, QStringLiteral("--righe"),
               QString::number(righe)});
      p.waitForFinished(-1);
      const QByteArray out = p.readAllStandardOutput();
      std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
      std::fflush(stdout);
      if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        esito = 1;
        continue;
      }
      const auto m = secondi_re.match(QString::fromUtf8(out));
      if (m.hasMatch()) {
        const double v = m.captured(1).toDouble();
        auto [it, nuovo] = migliore.emplace(nome, v);
        if (!nuovo) it->second = std::min(it->second, v);
      }
    }
  }
  const auto pari = migliore.find(QStringLiteral("ledger_print"));
  if (pari != migliore.end() && pari->second > 0) {
    std::printf("# best of %d round(s), against ledger print (%.2f s):\n", giri, pari->second);
    for (const auto& [nome, v] : migliore)
      std::printf("#   %-22s %8.2f s  %5.2f x ledger\n", qPrintable(nome), v, v / pari->second);
  }
  return esito;
}
