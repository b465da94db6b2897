// The index rebuild of a year of journal lines, side by side with the sqlite3
// shell on copies of the same file:
//   rebuild        - the whole run as the window's OK makes it (every archive
//                    checked, the chart, documents and articles written again,
//                    the root accounts): seconds, peak memory;
//   keys of "mc"   - the key indexes of the journal lines rebuilt from the
//                    records (vmx::ricostruisci_indici), as after a failed
//                    check;
//   integrity_check, REINDEX - the sqlite3 shell on a copy of the year's file.
// Each runs in a process of its own, its peak memory read by GNU time
// (/usr/bin/time; without it no memory is shown); each time is the fastest
// of the rounds, each memory the largest.
//
//   bench_indici [--righe N] [--cartella DIR] [--giri R]
//
// N defaults to 500,000. The year is written by the shared generator
// (anno_giornale.h) into DIR/N the first time and reused afterwards.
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
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "maintenance/indici_archivi.h"
#include "platform/recman/indici.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"


namespace {

using namespace tarvo;

class RispostaOk : public Messaggi {
 public:
  int mostra(const QString& testo, int, const QString&) override {
    mostrati << testo;
    return RISPOSTA_OK;
  }
  void beep() override {}
  QStringList mostrati;
};

QString cartella_pari(const QString& cartella) { return cartella + QStringLiteral("/pari"); }

int ricostruzione(const QString& cartella) {
  RispostaOk msg;
  imposta_messaggi(&msg);
  if (!bench::apri_anno_giornale(cartella) || !apri_archivi_globali()) return 1;
  apri_archivio(2, nome_archivio(QStringLiteral("ct"), Ambito::AziendaAnno), han_ct, 0);
  QElapsedTimer t;
  t.start();
  const RisultatoIndici r = ricostruisci_indici_archivi();
  std::printf("  rebuild: %.2f s inside, %d error(s)\n", t.elapsed() / 1000.0, r.errori);
  for (const QString& riga : r.righe)
    if (!riga.startsWith(QStringLiteral("OK"))) std::printf("    %s\n", qPrintable(riga));
  vmx::chiudi_tutto();
  imposta_messaggi(nullptr);
  return 0;
}

int chiavi_mc(const QString& cartella) {
  bench::imposta_contesto(cartella);
  QString motivo;
  QElapsedTimer t;
  t.start();
  const vmx::Status st = vmx::ricostruisci_indici(nome_archivio(QStringLiteral("mc"), Ambito::AziendaAnno), &motivo);
  std::printf("  keys of mc: %.2f s inside, status %d %s\n", t.elapsed() / 1000.0, st, qPrintable(motivo));
  return st == vmx::OK ? 0 : 1;
}

using Figura = bench::FiguraProcesso;

Figura esegui(const QStringList& argomenti, const QString& cartella) {
  return bench::esegui_misurato(argomenti, cartella);
}

QString prepara(const QStringList& argomenti, const QString& temporanea) {
  QString cartella;
  bench::anno_da_argomenti(argomenti, temporanea, cartella);
  vmx::chiudi_tutto();
  crea_archivi_forniti();
  if (!apri_archivi_globali()) return QString();
  RecAzienda r;
  leggi(han_dataz, 0, vmx::GET_UGUALE, QStringLiteral("AB"), r);
  r.ragione_sociale = QStringLiteral("Ferramenta Bianchi & Figli S.r.l.");
  r.slot_usato = 1;
  r.attiva = 1;
  if (scrivi(han_dataz, QStringLiteral("AB"), r, vmx::PUT_SOSTITUISCI) != vmx::OK) return QString();
  // The archives the generator leaves out, empty, as a company has them.
  for (const ArchivioNuovo& n : archivi_azienda())
    vmx::VmxCreate(dir_dati + (n.con_anno ? QStringLiteral("2024") : QString()) + QStringLiteral("AB") +
                       QLatin1String(n.suffisso),
                   n.lunghezza_chiave, n.dimensione, 0, 0, n.elenco_campi);
  vmx::VmxCreate(dir_dati + QStringLiteral("gg"), 30, 0, 0, 0, QStringLiteral("$,$"));
  vmx::chiudi_tutto();
  std::printf("# year of %.1f MiB\n", QFileInfo(cartella + QStringLiteral("/2024AB.db")).size() / 1048576.0);
  QDir(cartella_pari(cartella)).removeRecursively();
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
  if (solo == QLatin1String("ricostruzione")) return ricostruzione(cartella);
  if (solo == QLatin1String("chiavi")) return chiavi_mc(cartella);

  QTemporaryDir temporanea;
  cartella = prepara(a, temporanea.path());
  if (cartella.isEmpty()) return 1;
  const QString copia = cartella_pari(cartella) + QStringLiteral("/2024AB.db");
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
  for (int giro = 0; giro < giri && esito == 0; ++giro) {
    QFile::remove(copia);
    QFile::copy(cartella + QStringLiteral("/2024AB.db"), copia);
    if (!tieni(QStringLiteral("rebuild"), esegui({me, QStringLiteral("--solo"), QStringLiteral("ricostruzione"),
                                                  QStringLiteral("--cartella"), cartella},
                                                 cartella)) ||
        !tieni(QStringLiteral("chiavi"), esegui({me, QStringLiteral("--solo"), QStringLiteral("chiavi"),
                                                 QStringLiteral("--cartella"), cartella},
                                                cartella)) ||
        !tieni(QStringLiteral("integrity"),
               esegui({QStringLiteral("sqlite3"), copia, QStringLiteral("PRAGMA integrity_check")}, cartella)) ||
        !tieni(QStringLiteral("reindex"),
               esegui({QStringLiteral("sqlite3"), copia, QStringLiteral("REINDEX mc")}, cartella)))
      esito = 1;
  }
  if (esito == 0) {
    auto riga = [&](const char* nome, const Figura& f, const Figura* pari) {
      if (pari)
        std::printf("  %-22s %8.2f s  %7.1f MiB   (%.2f x the shell's)\n", nome, f.secondi, f.mib,
                    f.secondi / pari->secondi);
      else
        std::printf("  %-22s %8.2f s  %7.1f MiB\n", nome, f.secondi, f.mib);
    };
    std::printf("# best of %d round(s); each a process of its own (wall time, peak memory)\n", giri);
    riga("rebuild (all)", migliore[QStringLiteral("rebuild")], &migliore[QStringLiteral("integrity")]);
    riga("integrity_check", migliore[QStringLiteral("integrity")], nullptr);
    riga("keys of mc", migliore[QStringLiteral("chiavi")], &migliore[QStringLiteral("reindex")]);
    riga("REINDEX mc", migliore[QStringLiteral("reindex")], nullptr);
  }
  QDir(cartella_pari(cartella)).removeRecursively();
  return esito;
}
