// 20,000 article labels with their bar codes, 3 x 8 on A4: composed and
// written to PDF, and composed for the preview with its first page drawn.
// Each run in a process of its own: seconds (wall and CPU), pages, peak
// memory. Usage: bench_etichette [pdf|anteprima] [--etichette N]
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "anno_giornale.h"
#include "labels/stampa_etichette.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"

using namespace tarvo;

namespace {

std::vector<etichette::Etichetta> articoli(int n) {
  std::vector<etichette::Etichetta> v;
  v.reserve(n);
  for (int i = 0; i < n; ++i) {
    // Three fixed digits and nine of counter make 12, and the check digit is the 13th: label 7 has
    // the body 800000000007. The text holds three lines parted by carriage returns.
    const QString corpo = QStringLiteral("800%1").arg(i, 9, 10, QLatin1Char('0'));
    v.push_back({QStringLiteral("ART%1\rArticolo di prova numero %1\r1.234,50").arg(i),
                 corpo + QString::number(etichette::cifra_controllo_ean(corpo))});
  }
  return v;
}

etichette::LavoroEtichette lavoro() {
  etichette::LavoroEtichette l;
  // Three by eight gives 24 labels a page, so 20000 labels need 834 pages. The sizes fill the
  // sheet: 3 * 70 = 210 and 8 * 37 = 296, against A4's 210 x 297 mm.
  l.imp.colonne = "3";
  l.imp.righe = "8";
  l.imp.larghezza = 70;
  l.imp.altezza = 37;
  l.imp.allineamento_testo = 0;
  l.codice_barre = true;
  l.allineamento_codice = 5;
  return l;
}

int esegui(const QString& modo, int n) {
  QTemporaryDir dir;
  // Labels and layout are built before the clocks start, so their time is not counted, though
  // their memory is part of the peak.
  const auto etichette = articoli(n);
  const auto l = lavoro();
  stampa::Superficie s;
  QElapsedTimer t;
  const double cpu = bench::tempo_cpu();
  t.start();
  int pagine = 0;
  if (modo == QLatin1String("pdf")) {
    const QString pdf = dir.filePath("etichette.pdf");
    // Set before composing, so that the output goes to the PDF file and not to a printer. The
    // function refers to the local pdf, which must outlive its use.
    stampa::imposta_fabbrica_stampante([&](QPrinter*) { return stampa::destinazione_pdf(pdf); });
    etichette::componi_etichette(s, l, etichette, false);
    pagine = s.numero_pagine();
    std::printf("pdf        %6d labels %5d pages %8.2f s  cpu %8.2f s  %8.1f MiB peak  %8.1f MiB file\n", n, pagine,
                t.nsecsElapsed() / 1e9, bench::tempo_cpu() - cpu, bench::memoria_massima_mib(),
                QFileInfo(pdf).size() / 1048576.0);
  } else {
    etichette::componi_etichette(s, l, etichette, true);
    pagine = s.numero_pagine();
    QImage img(827, 1169, QImage::Format_RGB32);  // A4 at 100 dpi
    // 100 dots per inch over 0.0254 m is 3937 dots per metre.
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    img.fill(Qt::white);
    QPainter p(&img);
    stampa::disegna_pagina(p, s.documento(), s.documento().pagine[0]);
    // Ends the drawing before the times are read below.
    p.end();
    std::printf("anteprima  %6d labels %5d pages %8.2f s  cpu %8.2f s  %8.1f MiB peak (held, first page drawn)\n", n,
                pagine, t.nsecsElapsed() / 1e9, bench::tempo_cpu() - cpu, bench::memoria_massima_mib());
  }
  std::fflush(stdout);
  // A run that composed no page counts as failed.
  return pagine > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede QGuiApplication, which picks its platform when constructed; a value already set
  // by the user is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  const QStringList a = app.arguments();
  int n = 20000;
  QString modo;
  for (int i = 1; i < a.size(); ++i) {
    if (a[i] == QLatin1String("--etichette") && i + 1 < a.size())
      n = a[++i].toInt();
    else
      modo = a[i];
  }
  // With a mode the work is done in this process. Without one the program starts itself once per
  // mode, since peak memory never falls within a process and the first run would hide the
  // second's.
  if (!modo.isEmpty()) return esegui(modo, n);
  int esito = 0;
  for (const char* m : {"pdf", "anteprima"}) {
    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::ForwardedChannels);
    figlio.start(app.applicationFilePath(), {QString::fromLatin1(m), QStringLiteral("--etichette"), QString::number(n)});
    figlio.waitForFinished(-1);
    // A failure in either run stays in the exit code, and the other run still takes place.
    esito |= figlio.exitCode();
  }
  return esito;
}
