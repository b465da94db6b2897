// The duplication of the company in use on a year of journal lines
// (bench/anno_giornale.h, 500,000 lines and 3,000 accounts by default),
// beside the sqlite3 shell's ".backup" of the same two databases, and that
// followed by "PRAGMA integrity_check" of the copies (the duplication checks
// its copies before it puts them in place): wall seconds and peak memory.
// The duplication runs on a copy of the year's folder, with the company
// list and the company's own archives made there, the chart and the
// counters open as in the program.
//
//   bench_duplica [--righe N] [--cartella DIR]
//
// When the year is written by this run the measure is made by a second run
// of the program on it, so that the peak memory is the duplication's own.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "anno_giornale.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "maintenance/duplicazione.h"
#include "platform/recman/vmx.h"
#include "startup/creazione_azienda.h"

namespace {

using namespace tarvo;

// Every question answered Yes; what is shown is printed.
class SempreSi : public Messaggi {
 public:
  int mostra(const QString& testo, int, const QString&) override {
    std::printf("  message: %s\n", testo.toUtf8().constData());
    return RISPOSTA_SI;
  }
  void beep() override {}
};

double mib(qint64 byte) { return byte / 1048576.0; }

// One run of the sqlite3 shell on `file` (under GNU time, which reads its
// peak memory): wall seconds, and the peak in MiB into `picco`.
double shell(const QString& file, const QString& comando, double& picco) {
  QElapsedTimer t;
  t.start();
  QProcess p;
  p.start(QStringLiteral("/usr/bin/time"), {"-f", "%M", "sqlite3", file, comando});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    std::printf("sqlite3 failed: %s\n", p.readAllStandardError().constData());
    return -1;
  }
  const double secondi = t.elapsed() / 1000.0;
  const QList<QByteArray> righe = p.readAllStandardError().trimmed().split('\n');
  picco = std::max(picco, righe.isEmpty() ? 0.0 : righe.last().toDouble() / 1024.0);
  return secondi;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList argomenti = app.arguments();
  QTemporaryDir temporanea;
  const int i_cartella = static_cast<int>(argomenti.indexOf(QStringLiteral("--cartella")));
  const int i_righe = static_cast<int>(argomenti.indexOf(QStringLiteral("--righe")));
  const QString base = i_cartella >= 0 && i_cartella + 1 < argomenti.size() ? argomenti[i_cartella + 1] : temporanea.path();
  const QString n = i_righe >= 0 && i_righe + 1 < argomenti.size() ? argomenti[i_righe + 1] : QStringLiteral("500000");
  // The folder the year is kept in is named by the count as a number.
  const QString n_cartella = QString::number(n.toInt());
  const bool esisteva = QFileInfo::exists(base + "/" + n_cartella + "/2024AB.db");
  QString cartella;
  const int righe = bench::anno_da_argomenti(argomenti, temporanea.path(), cartella);
  const QString anno = QFileInfo(cartella).absoluteFilePath();
  if (!esisteva) {
    // Written now: measured by a run of its own.
    vmx::chiudi_tutto();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(app.applicationFilePath(), {"--righe", QString::number(righe), "--cartella", base});
    p.waitForFinished(-1);
    return p.exitCode();
  }
  vmx::chiudi_tutto();

  QTemporaryDir lavoro(QFileInfo(anno).absolutePath() + "/duplica-XXXXXX");
  const QString dir = lavoro.path() + "/";
  QFile::copy(anno + "/2024AB.db", dir + "2024AB.db");
  SempreSi si;
  imposta_messaggi(&si);
  bench::imposta_contesto(dir);
  for (const ArchivioNuovo& a : archivi_azienda())
    if (!a.con_anno)
      vmx::VmxCreate(dir + "AB" + a.suffisso, a.lunghezza_chiave, a.dimensione, 0, 0, a.elenco_campi);
  crea_elenco_aziende();
  if (vmx::VmxOpen(dir + "dataz", 0, 3, han_dataz, QString()) != vmx::OK || !bench::apri_anno_giornale(dir)) {
    std::printf("the year does not open\n");
    return 1;
  }
  leggi(han_dataz, 0, vmx::GET_UGUALE, cod_azienda, dataz_lettura);
  const qint64 byte = QFileInfo(dir + "2024AB.db").size() + QFileInfo(dir + "AB.db").size();
  std::printf("year of %d journal lines: %.1f MiB of databases\n", righe, mib(byte));

  const double memoria_prima = bench::memoria_massima_mib();
  QElapsedTimer t;
  t.start();
  QString nuovo;
  const EsitoDuplicazione esito = duplica_azienda(QStringLiteral("Copia"), {}, &nuovo);
  const double secondi = t.elapsed() / 1000.0;
  if (esito != EsitoDuplicazione::Fatta) {
    std::printf("the duplication failed\n");
    return 1;
  }
  std::printf("DUPLICA            %7.2f s  peak %7.1f MiB (%.1f before)  new company %s\n", secondi,
              bench::memoria_massima_mib(), memoria_prima, qPrintable(nuovo));
  vmx::chiudi_tutto();

  double picco_backup = 0, picco_verifica = 0;
  const double backup = shell(dir + "2024AB.db", ".backup '" + dir + "shell-anno.db'", picco_backup) +
                        shell(dir + "AB.db", ".backup '" + dir + "shell-azienda.db'", picco_backup);
  const double verifica = shell(dir + "shell-anno.db", "PRAGMA integrity_check", picco_verifica) +
                          shell(dir + "shell-azienda.db", "PRAGMA integrity_check", picco_verifica);
  std::printf("sqlite3 .backup    %7.2f s  peak %7.1f MiB\n", backup, picco_backup);
  std::printf("  + integrity_check %6.2f s  peak %7.1f MiB (the copies checked, as the duplication does)\n",
              backup + verifica, std::max(picco_backup, picco_verifica));
  std::printf("ratio              %7.2f to .backup, %.2f to .backup + integrity_check\n", secondi / backup,
              secondi / (backup + verifica));
  return 0;
}
