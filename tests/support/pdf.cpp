/*
 * Runs external PDF tools as child processes and turns what they print or write into values a test
 * can compare. One runner starts each tool and collects its output; the structural check, text
 * extraction and page rendering build on it. The comparison writes one document with two engines
 * into a temporary folder, then applies those helpers to the results.
 */
#include "support/pdf.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/print/destinazioni.h"
#include "platform/print/pdf.h"

namespace tarvo::test {
namespace {

QByteArray pdf_esegui(const QString& programma, const QStringList& argomenti, int* esito = nullptr) {
  // Both output channels are merged, so warnings reach the caller with the text. The exit code is
  // -1 after a crash, a 60-second timeout or a failed start; the last two also give empty output.
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programma, argomenti);
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    if (esito) *esito = -1;
    return {};
  }
  if (esito) *esito = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return p.readAll();
}

}  // namespace

bool strumento_presente(const QString& programma) {
  return !QStandardPaths::findExecutable(programma).isEmpty();
}

QString difetti_pdf(const QString& percorso) {
  int esito = 0;
  const QByteArray out = pdf_esegui(QStringLiteral("qpdf"), {QStringLiteral("--check"), percorso}, &esito);
  // 0 sound, 3 warnings: both are faults of the writer here
  return esito == 0 && !out.contains("WARNING") ? QString() : QString::fromUtf8(out);
}

QString testo_pdf(const QString& percorso) {
  return QString::fromUtf8(
      pdf_esegui(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), percorso, QStringLiteral("-")}));
}

QImage pagina_pdf(const QString& percorso, int pagina, int dpi) {
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("p"));
  pdf_esegui(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                          QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                          QString::number(pagina), QStringLiteral("-singlefile"), percorso, base});
  // With -singlefile the tool adds no page number, so the name is exactly the base plus ".pgm". If
  // nothing was rendered the image is null, which pixel_diversi counts as wholly different.
  return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

double pixel_diversi(const QImage& a, const QImage& b) {
  if (a.isNull() || a.size() != b.size()) return 1;
  long diversi = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* ra = a.constScanLine(y);
    for (int x = 0; x < a.width(); ++x) {
      bool uguale = false;
      // The search stops at the first match: a grey of 100 accepts 36 to 164. Neighbours beyond
      // the edge are skipped, so a corner pixel has 2 rows by 3 columns to match.
      for (int dy = -1; dy <= 1 && !uguale; ++dy) {
        if (y + dy < 0 || y + dy >= b.height()) continue;
        const uchar* rb = b.constScanLine(y + dy);
        for (int dx = -2; dx <= 2 && !uguale; ++dx)
          uguale = x + dx >= 0 && x + dx < b.width() && std::abs(int(ra[x]) - int(rb[x + dx])) <= 64;
      }
      if (!uguale) ++diversi;
    }
  }
  return double(diversi) / (double(a.width()) * a.height());
}

ConfrontoPdf confronta_pdf(const stampa::Documento& d) {
  ConfrontoPdf c;
  QTemporaryDir dir;
  const QString nostro = dir.filePath(QStringLiteral("nostro.pdf"));
  const QString qt = dir.filePath(QStringLiteral("qt.pdf"));
  auto a = stampa::destinazione_pdf_diretta(nostro);
  auto b = stampa::destinazione_pdf_qt(qt);
  // On failure no tool is run and `diversi` keeps its initial 1.
  if (!stampa::invia_documento(d, *a) || !stampa::invia_documento(d, *b)) {
    c.difetti = QStringLiteral("not written");
    return c;
  }
  c.difetti = difetti_pdf(nostro);
  c.testo = testo_pdf(nostro);
  c.testo_qt = testo_pdf(qt);
  c.diversi = pixel_diversi(pagina_pdf(nostro, 1), pagina_pdf(qt, 1));
  return c;
}

}  // namespace tarvo::test
