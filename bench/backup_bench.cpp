// The backup and the restore of a year of journal lines, side by side with the
// zip and unzip commands on copies of the same files:
//   backup      - the backup of the company year as the window makes it (the
//                 year's database, the company list's archives of comune.db,
//                 the log) into a zip, with the year's archives open: seconds,
//                 peak memory, zip size, and the time the year database's
//                 turn is held by its copy;
//   restore     - the restore of that zip over the same data folder (the
//                 zip read and checked, unpacked, each database checked and
//                 put in place of the live one): seconds, peak memory;
//   zip -q      - the same files, copied beside, zipped by the command;
//   unzip -q    - that zip unpacked by the command.
// Each runs in a process of its own, its peak memory read by GNU time
// (/usr/bin/time; without it no memory is shown); each time is the fastest
// of the rounds, each memory the largest.
//
//   bench_backup [--righe N] [--cartella DIR] [--giri R]
//
// N defaults to 500,000. The year is written by the shared generator
// (anno_giornale.h) into DIR/N the first time and reused afterwards (DIR
// defaults to a temporary folder); the company list and the other global
// archives are made there when missing.
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "anno_giornale.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "maintenance/backup.h"
#include "maintenance/ripristino.h"
#include "platform/recman/copie.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"


namespace {

using namespace tarvo;

// The company the generator's year belongs to, written into slot "AB" of the
// company list.
const QString AZIENDA = QStringLiteral("Ferramenta Bianchi & Figli S.r.l.");
const QString NOME_ZIP = QStringLiteral("Backup bench");

// Answers every question yes and keeps what was shown.
class RispondeSi : public Messaggi {
 public:
  int mostra(const QString& testo, int stile, const QString&) override {
    mostrati << testo;
    return (stile & 0xf) == 4 || (stile & 0xf) == 3 ? RISPOSTA_SI : RISPOSTA_OK;
  }
  void beep() override {}
  QStringList mostrati;
};

QString cartella_zip(const QString& cartella) { return cartella + QStringLiteral("/zip"); }
QString cartella_pari(const QString& cartella) { return cartella + QStringLiteral("/pari"); }

// The journal lines of the year, from its counter.
int righe_anno() {
  RecProgressivo p;
  return leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), p) == vmx::OK ? int(p.valore) : -1;
}

int backup(const QString& cartella) {
  RispondeSi msg;
  imposta_messaggi(&msg);
  if (!bench::apri_anno_giornale(cartella) || !apri_archivi_globali()) return 1;
  RichiestaBackup r;
  r.azienda = AZIENDA;
  r.anno = QStringLiteral("2024");
  r.nome = NOME_ZIP;
  r.cartella = cartella_zip(cartella);
  QElapsedTimer t;
  t.start();
  const RisultatoBackup esito = esegui_backup(r);
  const double secondi = t.elapsed() / 1000.0;
  if (esito.esito != EsitoBackup::Fatto) {
    std::fprintf(stderr, "backup not made: %s\n", qPrintable(msg.mostrati.join(QStringLiteral(" | "))));
    return 1;
  }
  // The turn is held while the year's database is copied, as the backup
  // copies it.
  QTemporaryDir copia(cartella + QStringLiteral("/.turno-XXXXXX"));
  t.restart();
  if (vmx::copia_database(dir_dati + QStringLiteral("2024AB.db"), copia.filePath(QStringLiteral("2024AB.db"))) != vmx::OK)
    return 1;
  const double turno = t.elapsed() / 1000.0;
  std::printf("  backup: %.2f s inside, zip %.1f MiB, turn held %.2f s\n", secondi,
              QFileInfo(esito.file_zip).size() / 1048576.0, turno);
  vmx::chiudi_tutto();
  imposta_messaggi(nullptr);
  return 0;
}

int ripristino(const QString& cartella) {
  RispondeSi msg;
  imposta_messaggi(&msg);
  bench::imposta_contesto(cartella);
  if (!apri_archivi_globali()) return 1;
  RichiestaRipristino r;
  r.zip = cartella_zip(cartella) + QLatin1Char('/') + NOME_ZIP + QStringLiteral(".zip");
  QElapsedTimer t;
  t.start();
  const RisultatoRipristino esito = esegui_ripristino(r);
  const double secondi = t.elapsed() / 1000.0;
  if (esito.esito != EsitoRipristino::Fatto) {
    std::fprintf(stderr, "restore not made: %s\n", qPrintable(msg.mostrati.join(QStringLiteral(" | "))));
    return 1;
  }
  std::printf("  restore: %.2f s inside, %d journal lines after it\n", secondi, righe_anno());
  vmx::chiudi_tutto();
  imposta_messaggi(nullptr);
  return 0;
}

using Figura = bench::FiguraProcesso;

Figura esegui(const QStringList& argomenti, const QString& cartella) {
  return bench::esegui_misurato(argomenti, cartella);
}

// The year in DIR/N and the global archives beside it; the folders of the
// zips. Returns the folder.
QString prepara(const QStringList& argomenti, const QString& temporanea) {
  QString cartella;
  bench::anno_da_argomenti(argomenti, temporanea, cartella);
  std::printf("# year of %d journal lines, %.1f MiB\n", righe_anno(),
              QFileInfo(dir_dati + QStringLiteral("2024AB.db")).size() / 1048576.0);
  vmx::chiudi_tutto();
  crea_archivi_forniti();
  if (!apri_archivi_globali()) return QString();
  RecAzienda r;
  leggi(han_dataz, 0, vmx::GET_UGUALE, QStringLiteral("AB"), r);
  r.ragione_sociale = AZIENDA;
  r.slot_usato = 1;
  r.attiva = 1;
  if (scrivi(han_dataz, QStringLiteral("AB"), r, vmx::PUT_SOSTITUISCI) != vmx::OK) return QString();
  vmx::chiudi_tutto();
  QDir(cartella_zip(cartella)).removeRecursively();
  QDir(cartella_pari(cartella)).removeRecursively();
  QDir().mkpath(cartella_zip(cartella));
  QDir().mkpath(cartella_pari(cartella));
  return cartella;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList a = app.arguments();
  QString solo, cartella;
  int giri = 1;
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == QLatin1String("--solo")) solo = a[++i];
    else if (a[i] == QLatin1String("--cartella")) cartella = a[++i];
    else if (a[i] == QLatin1String("--giri")) giri = std::max(1, a[++i].toInt());
  }
  if (solo == QLatin1String("backup")) return backup(cartella);
  if (solo == QLatin1String("ripristino")) return ripristino(cartella);

  QTemporaryDir temporanea;
  cartella = prepara(a, temporanea.path());
  if (cartella.isEmpty()) {
    std::fprintf(stderr, "the company list could not be written\n");
    return 1;
  }
  // The files the backup zips, copied beside for the commands.
  const QStringList file{QStringLiteral("2024AB.db"), QStringLiteral("comune.db")};
  for (const QString& f : file) QFile::copy(QDir(cartella).filePath(f), QDir(cartella_pari(cartella)).filePath(f));
  std::fflush(stdout);

  const QString me = QCoreApplication::applicationFilePath();
  std::map<QString, Figura> migliore;
  auto tieni = [&](const QString& nome, const Figura& f) {
    if (!f.ok) {
      std::printf("  %s failed\n", qPrintable(nome));
      return false;
    }
    auto [it, nuovo] = migliore.emplace(nome, f);
    if (!nuovo && f.secondi < it->second.secondi) it->second.secondi = f.secondi;
    if (!nuovo) it->second.mib = std::max(it->second.mib, f.mib);
    return true;
  };
  int esito = 0;
  for (int giro = 0; giro < giri; ++giro) {
    QFile::remove(QDir(cartella_pari(cartella)).filePath(QStringLiteral("pari.zip")));
    QDir(cartella_pari(cartella) + QStringLiteral("/estratti")).removeRecursively();
    if (!tieni(QStringLiteral("backup"), esegui({me, QStringLiteral("--solo"), QStringLiteral("backup"),
                                                 QStringLiteral("--cartella"), cartella},
                                                cartella)) ||
        !tieni(QStringLiteral("zip"), esegui(QStringList{QStringLiteral("zip"), QStringLiteral("-q"),
                                                         QStringLiteral("pari.zip")} +
                                                 file,
                                             cartella_pari(cartella))) ||
        !tieni(QStringLiteral("restore"), esegui({me, QStringLiteral("--solo"), QStringLiteral("ripristino"),
                                                  QStringLiteral("--cartella"), cartella},
                                                 cartella)) ||
        !tieni(QStringLiteral("unzip"), esegui({QStringLiteral("unzip"), QStringLiteral("-q"), QStringLiteral("pari.zip"),
                                                QStringLiteral("-d"), QStringLiteral("estratti")},
                                               cartella_pari(cartella)))) {
      esito = 1;
      break;
    }
  }
  if (esito == 0) {
    const double zip_nostro =
        QFileInfo(cartella_zip(cartella) + QLatin1Char('/') + NOME_ZIP + QStringLiteral(".zip")).size() / 1048576.0;
    const double zip_pari = QFileInfo(cartella_pari(cartella) + QStringLiteral("/pari.zip")).size() / 1048576.0;
    auto riga = [&](const char* nome, const Figura& f, const Figura* pari) {
      if (pari)
        std::printf("  %-10s %8.2f s  %7.1f MiB   (%.2f x the command's time)\n", nome, f.secondi, f.mib,
                    f.secondi / pari->secondi);
      else
        std::printf("  %-10s %8.2f s  %7.1f MiB\n", nome, f.secondi, f.mib);
    };
    std::printf("# best of %d round(s); each a process of its own (wall time, peak memory)\n", giri);
    riga("backup", migliore[QStringLiteral("backup")], &migliore[QStringLiteral("zip")]);
    riga("zip -q", migliore[QStringLiteral("zip")], nullptr);
    riga("restore", migliore[QStringLiteral("restore")], &migliore[QStringLiteral("unzip")]);
    riga("unzip -q", migliore[QStringLiteral("unzip")], nullptr);
    std::printf("  zip size: ours %.1f MiB, the command's %.1f MiB\n", zip_nostro, zip_pari);
  }
  QDir(cartella_pari(cartella)).removeRecursively();
  QDir(cartella_zip(cartella)).removeRecursively();
  return esito;
}
