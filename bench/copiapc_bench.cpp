// The copy of the chart and the articles of one company's year into another
// company's new year (copia_archivi, called as its window calls it: chart
// with customers and suppliers, and the articles), beside the sqlite3 shell
// doing the plain equivalent on a copy of the same files: the target year's
// database with the source year's attached, and in one transaction
// "INSERT OR IGNORE ... SELECT *" of the chart and of the articles. The
// shell copies the stored records as they are (no balance, stock or value
// set to zero, no account kind chosen, the counter not carried over), so it
// is the floor of the same copy. Wall seconds and peak memory.
//
// The source is the year of bench/anno_giornale.h (company "AB", 2024, a
// chart of 3,000 accounts; its journal lines are few, the copy does not read
// them) with N articles written into its warehouse; the target is a company
// created as the program creates one, for 2025.
//
//   bench_copiapc [--articoli N[,M...]] [--cartella DIR] [--giri R]
//
// N defaults to 2,000 and then 20,000 (each size measured in turn). The
// data are written into DIR/copiapc-N the first time and reused
// afterwards; each round works on a fresh copy of them.
// Each measure runs in a process of its own, its peak memory read by GNU
// time (/usr/bin/time; without it no memory is shown); each time is the
// fastest of the rounds, each memory the largest.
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
#include "core/record/magazzino.h"
#include "maintenance/copia_archivi.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"


namespace {

using namespace tarvo;

const QString NOME_SORGENTE = QStringLiteral("Ferramenta Bianchi & Figli S.r.l.");
const QString NOME_DESTINAZIONE = QStringLiteral("Bianchi Forniture S.r.l.");

// Every question answered Yes; what is shown is kept.
class SempreSi : public Messaggi {
 public:
  int mostra(const QString& testo, int, const QString&) override {
    mostrati << testo;
    return RISPOSTA_SI;
  }
  void beep() override {}
  QStringList mostrati;
};

bool fallito(const char* passo) {
  std::printf("the data could not be written: %s (status %d)\n", passo, int(stato_archivio));
  return false;
}

// Writes the source year and the target company into `cartella`.
bool prepara_dati(const QString& cartella, int articoli) {
  QDir().mkpath(cartella);
  const bench::AnnoGiornale g = bench::genera_anno_giornale(cartella, {.righe = 2000});
  std::printf("# chart and %d journal lines written in %.1f s\n", g.righe, g.secondi);
  // The account counter a company's chart has: the last account code.
  RecProgressivo conto;
  conto.valore = 3000;
  if (scrivi(han_pr, QStringLiteral("conto"), conto, vmx::PUT_SOSTITUISCI) != vmx::OK)
    return fallito("the account counter");
  vmx::chiudi_tutto();
  SempreSi si;
  imposta_messaggi(&si);
  if (!crea_archivi_forniti() || !apri_archivi_globali()) return fallito("the shipped archives");
  RecAzienda r;
  leggi(han_dataz, 0, vmx::GET_UGUALE, QStringLiteral("AB"), r);
  r.ragione_sociale = NOME_SORGENTE;
  r.slot_usato = 1;
  r.attiva = 1;
  if (scrivi(han_dataz, QStringLiteral("AB"), r, vmx::PUT_SOSTITUISCI) != vmx::OK) return fallito("the company list");
  // The archives the generator leaves out, empty, as a company has them.
  for (const ArchivioNuovo& n : archivi_azienda())
    vmx::VmxCreate(dir_dati + (n.con_anno ? QStringLiteral("2024") : QString()) + QStringLiteral("AB") +
                       QLatin1String(n.suffisso),
                   n.lunghezza_chiave, n.dimensione, 0, 0, n.elenco_campi);
  QElapsedTimer t;
  t.start();
  apri_magazzino();
  if (stato_archivio != vmx::OK) return fallito("the warehouse");
  {
    vmx::Transazione tr({han_ma});
    for (int i = 1; i <= articoli; ++i) {
      RecArticolo a;
      a.codice = QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
      a.codice_fornitore = QStringLiteral("F%1").arg(i * 7 % 99991, 6, 10, QLatin1Char('0'));
      a.codice_barre = QStringLiteral("80%1").arg(i, 11, 10, QLatin1Char('0'));
      a.descrizione = QStringLiteral("Vite autofil. %1 mm zincata").arg(i % 400 + 10);
      a.categoria = QStringLiteral("CAT%1").arg(i % 60, 2, 10, QLatin1Char('0'));
      a.codice_iva = QStringLiteral("22");
      a.unita_misura = QStringLiteral("PZ");
      a.esistenza_iniziale = i % 50;
      a.carico = i % 300;
      a.valore_carico = (i % 300) * 1.35;
      a.scarico = i % 120;
      a.valore_scarico = (i % 120) * 2.1;
      a.esistenza = a.esistenza_iniziale + a.carico - a.scarico;
      a.scorta_minima = 10;
      a.ultimo_prezzo_acquisto = 1.35;
      a.data_ultimo_acquisto = QStringLiteral("12/11/2024");
      a.data_ultima_vendita = QStringLiteral("20/12/2024");
      a.campo_libero1 = QStringLiteral("scaffale %1").arg(i % 40);
      for (int l = 1; l <= 5; ++l) a.listino[l] = 2.1 + l * 0.15 + (i % 17) * 0.01;
      a.valore_iniziale = (i % 50) * 1.2;
      if (scrivi(han_ma, a.codice, a, vmx::PUT_AGGIUNGI) != vmx::OK) return fallito("an article");
    }
    if (tr.commit() != vmx::OK) return fallito("the articles");
  }
  chiudi_magazzino();
  std::printf("# %d articles written in %.1f s\n", articoli, t.elapsed() / 1000.0);
  // A year in use has been chosen before: the choice's first opening of it
  // is behind it, as it is behind a firm's.
  if (!conferma_scelta(NOME_SORGENTE, QStringLiteral("2024"), {})) return fallito("the first choice of the year");
  QString codice;
  if (crea_azienda({NOME_DESTINAZIONE, QStringLiteral("Via Mazzini 4"), QStringLiteral("37100 Verona (VR)"),
                    QStringLiteral("09876543210"), QStringLiteral("2025")},
                   &codice) != EsitoCreazione::Creata)
    return fallito("the target company");
  vmx::chiudi_tutto();
  imposta_messaggi(nullptr);
  QFile f(cartella + QStringLiteral("/destinazione"));
  return f.open(QIODevice::WriteOnly) && f.write(codice.toUtf8()) > 0;
}

// The copy as the window's OK makes it, on the company year in use.
int copia(const QString& cartella) {
  SempreSi si;
  imposta_messaggi(&si);
  bench::imposta_contesto(cartella);
  if (!apri_archivi_globali() || !conferma_scelta(NOME_SORGENTE, QStringLiteral("2024"), {})) return 1;
  const RichiestaCopia r{NOME_DESTINAZIONE, QStringLiteral("2025"), true, true, true, true};
  QElapsedTimer t;
  t.start();
  const EsitoCopia esito = copia_archivi(r, [](const QString&) { return true; });
  std::printf("  copiapc: %.2f s inside\n", t.elapsed() / 1000.0);
  if (esito != EsitoCopia::Fatta)
    for (const QString& m : si.mostrati) std::printf("    message: %s\n", qPrintable(m));
  vmx::chiudi_tutto();
  imposta_messaggi(nullptr);
  return esito == EsitoCopia::Fatta ? 0 : 1;
}

using Figura = bench::FiguraProcesso;

Figura esegui(const QStringList& argomenti, const QString& cartella) {
  return bench::esegui_misurato(argomenti, QString());
}

// A fresh copy of the prepared files in `lavoro`.
bool copia_cartella(const QString& da, const QString& lavoro) {
  QDir(lavoro).removeRecursively();
  QDir().mkpath(lavoro);
  for (const QString& f : QDir(da).entryList(QDir::Files))
    if (!QFile::copy(da + QLatin1Char('/') + f, lavoro + QLatin1Char('/') + f)) return false;
  return true;
}

// Rows of `tabella` in the database `file`, through the sqlite3 shell.
long righe(const QString& file, const QString& tabella) {
  const QString uscita = file + QStringLiteral(".conta");
  const QStringList a{QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("sqlite3 \"$0\" \"SELECT count(*) FROM %1\" > \"$1\"").arg(tabella), file, uscita};
  if (!esegui(a, QFileInfo(file).absolutePath()).ok) return -1;
  QFile f(uscita);
  const long n = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLong() : -1;
  QFile::remove(uscita);
  return n;
}

// The copy and the shell's beside it on a source of `articoli` articles.
int misura(int articoli, QString cartella, int giri) {

  QTemporaryDir temporanea;
  if (cartella.isEmpty()) cartella = temporanea.path();
  std::printf("## %d articles\n", articoli);
  const QString dati = QDir(cartella).absoluteFilePath(QStringLiteral("copiapc-%1").arg(articoli));
  if (!QFileInfo::exists(dati + QStringLiteral("/destinazione"))) {
    QDir(dati).removeRecursively();
    if (!prepara_dati(dati, articoli)) return 1;
  }
  QFile f(dati + QStringLiteral("/destinazione"));
  const QString codice = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  const QString sorgente = dati + QStringLiteral("/2024AB.db");
  const QString lavoro = dati + QStringLiteral("-lavoro");
  const QString destinazione = lavoro + QStringLiteral("/2025") + codice + QStringLiteral(".db");
  std::printf("# source year %.1f MiB: %ld accounts, %ld articles; target has %ld accounts\n",
              QFileInfo(sorgente).size() / 1048576.0, righe(sorgente, QStringLiteral("pc")),
              righe(sorgente, QStringLiteral("ma")), righe(dati + "/2025" + codice + ".db", QStringLiteral("pc")));

  const QString me = QCoreApplication::applicationFilePath();
  const QString sql = QStringLiteral(
                          "ATTACH '%1' AS s; BEGIN; INSERT OR IGNORE INTO main.pc SELECT * FROM s.pc; "
                          "INSERT OR IGNORE INTO main.ma SELECT * FROM s.ma; COMMIT;")
                          .arg(lavoro + QStringLiteral("/2024AB.db"));
  std::map<QString, Figura> migliore;
  auto tieni = [&](const QString& nome, const Figura& f) {
    if (!f.ok) {
      std::printf("  %s failed\n", qPrintable(nome));
      return false;
    }
    auto [it, nuovo] = migliore.emplace(nome, f);
    if (!nuovo) {
      it->second.secondi = std::min(it->second.secondi, f.secondi);
      it->second.mib = std::max(it->second.mib, f.mib);
    }
    return true;
  };
  int esito = 0;
  long conti[2] = {0, 0}, art[2] = {0, 0};
  for (int giro = 0; giro < giri && esito == 0; ++giro) {
    if (!copia_cartella(dati, lavoro) ||
        !tieni(QStringLiteral("copiapc"),
               esegui({me, QStringLiteral("--solo"), QStringLiteral("copia"), QStringLiteral("--cartella"), lavoro},
                      lavoro))) {
      esito = 1;
      break;
    }
    conti[0] = righe(destinazione, QStringLiteral("pc"));
    art[0] = righe(destinazione, QStringLiteral("ma"));
    if (!copia_cartella(dati, lavoro) ||
        !tieni(QStringLiteral("shell"), esegui({QStringLiteral("sqlite3"), destinazione, sql}, lavoro)))
      esito = 1;
    conti[1] = righe(destinazione, QStringLiteral("pc"));
    art[1] = righe(destinazione, QStringLiteral("ma"));
  }
  if (esito == 0) {
    const Figura& c = migliore[QStringLiteral("copiapc")];
    const Figura& s = migliore[QStringLiteral("shell")];
    std::printf("# best of %d round(s); each a process of its own (wall time, peak memory)\n", giri);
    std::printf("  %-28s %8.2f s  %7.1f MiB   target then: %ld accounts, %ld articles\n", "copiapc", c.secondi,
                c.mib, conti[0], art[0]);
    std::printf("  %-28s %8.2f s  %7.1f MiB   target then: %ld accounts, %ld articles\n",
                "sqlite3 INSERT...SELECT", s.secondi, s.mib, conti[1], art[1]);
    std::printf("  ratio                        %8.2f x the shell's time, %.2f x its memory\n",
                c.secondi / s.secondi, s.mib > 0 ? c.mib / s.mib : 0.0);
  }
  QDir(lavoro).removeRecursively();
  return esito;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList a = app.arguments();
  QString solo, cartella;
  int giri = 1;
  std::vector<int> dimensioni{2000, 20000};
  // A count that is not a positive number is refused, not replaced.
  auto positivo = [](const QString& testo, int& n) {
    bool ok = false;
    n = testo.toInt(&ok);
    return ok && n > 0;
  };
  bool valido = true;
  for (int i = 1; i < a.size() && valido; ++i) {
    const bool valore = i + 1 < a.size();
    if (a[i] == QLatin1String("--solo") && valore) solo = a[++i];
    else if (a[i] == QLatin1String("--cartella") && valore) cartella = a[++i];
    else if (a[i] == QLatin1String("--giri") && valore) valido = positivo(a[++i], giri);
    else if (a[i] == QLatin1String("--articoli") && valore) {
      dimensioni.clear();
      for (const QString& n : a[++i].split(QLatin1Char(','))) {
        int v = 0;
        valido = valido && positivo(n, v);
        dimensioni.push_back(v);
      }
    } else {
      valido = false;
    }
  }
  if (!valido) {
    std::fprintf(stderr, "uso: bench_copiapc [--articoli N[,M...]] [--cartella DIR] [--giri R]\n");
    return 2;
  }
  if (solo == QLatin1String("copia")) return copia(cartella);
  for (int articoli : dimensioni)
    if (const int esito = misura(articoli, cartella, giri); esito != 0) return esito;
  return 0;
}
