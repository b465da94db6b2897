// What it costs to check that a database's name still holds the file the
// connection opened, asked at the calls that decide a registration (the
// write lock, each sync and truncation of the file). The same registrations
// are made with the check and with it turned off (vmx::controlla_nomi_file),
// in alternate rounds of one run, the order swapped every round; each round
// makes its registrations on the same two scope databases. Per kind of
// registration it prints the name lookups per registration (counted by the
// file layer, tarvo::nomi_controllati), the database writes per registration
// (what a check at every page written asked: one lookup each), and the
// median over the rounds of the CPU time (user and system) and the wall time
// per registration with the check and without it, their ratio, and in how
// many rounds the check was the slower. Run in a release build:
//   bench_nome_file [--giri R] [--registrazioni N] [--cartella DIR]
// (N registrations of each kind per round and side, divided by 10 for the
// large one; DIR the folder the databases are made in, a temporary one on
// the system's temporary folder by default: set it to a memory folder or a
// network folder to compare.)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "platform/base/file_recman.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"

using namespace vmx;

namespace {

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QByteArray riga(const QString& chiave, int lunghezza, double importo = 12.34) {
  RecordWriter w;
  w.testo(chiave);
  w.reale(importo);
  w.testo(QString(lunghezza, QLatin1Char('x')));
  return w.dati();
}

struct Tipo {
  const char* nome;
  int per_giro;  // registrations per round and side
  // Makes registration number `n` (unique in the run); false on a failure.
  std::function<bool(int n)> registra;
};

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int giri = 10, registrazioni = 200;
  QString cartella;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == "--giri") giri = std::max(1, a[i + 1].toInt());
    else if (a[i] == "--registrazioni") registrazioni = std::max(10, a[i + 1].toInt());
    else if (a[i] == "--cartella") cartella = a[i + 1];
  }
  QTemporaryDir temporanea(cartella.isEmpty() ? QDir::tempPath() + "/bench_nome_file-XXXXXX"
                                              : cartella + "/bench_nome_file-XXXXXX");
  if (!temporanea.isValid()) {
    std::fprintf(stderr, "cannot make a folder in %s\n", qUtf8Printable(cartella));
    return 1;
  }
  const QString dir = temporanea.path() + "/";
  // The year's journal (2013AB.db) and the company's counters (AB.db).
  Handle mc = 0, ax = 0;
  if (VmxCreate(dir + "2013ABmc", 16, 0, 0, 0, "x16$ # $") != OK || VmxCreate(dir + "ABax", 16, 0, 0, 0, "x16$ # $") != OK ||
      VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()) != OK || VmxOpen(dir + "ABax", 0, 3, ax, QString()) != OK) {
    std::fprintf(stderr, "cannot make the databases in %s\n", qUtf8Printable(dir));
    return 1;
  }
  {
    Registrazione t{mc, ax};
    for (int i = 0; i < 5000; ++i)
      if (VmxPut(mc, QString("a%1").arg(i, 8, 10, QChar('0')), riga("a", 60), PUT_AGGIUNGI) != OK) return 1;
    if (VmxPut(ax, "contatore", riga("contatore", 10), PUT_AGGIUNGI) != OK || t.commit() != OK) return 1;
  }
  // One registration over both databases: `righe` rows of `lunghezza`
  // bytes into the year's, and its counter rewritten in the company's.
  auto righe_e_contatore = [&](const char* prefisso, int righe, int lunghezza) {
    return [&, prefisso, righe, lunghezza](int n) {
      Registrazione t{mc, ax};
      if (t.stato() != OK) return false;
      for (int r = 0; r < righe; ++r) {
        const QString k = QString("%1%2-%3").arg(prefisso).arg(n, 8, 10, QChar('0')).arg(r, 3, 10, QChar('0'));
        if (VmxPut(mc, k, riga(k, lunghezza), PUT_AGGIUNGI) != OK) return false;
      }
      return VmxPut(ax, "contatore", riga("contatore", 10, n), PUT_SOSTITUISCI) == OK && t.commit() == OK;
    };
  };
  const std::vector<Tipo> tipi = {
      {"1 record in 1 database", registrazioni,
       [&](int n) {
         Registrazione t{mc};
         const QString k = QString("u%1").arg(n, 8, 10, QChar('0'));
         return t.stato() == OK && VmxPut(mc, k, riga(k, 60), PUT_AGGIUNGI) == OK && t.commit() == OK;
       }},
      {"entry of 10 rows, 2 databases", registrazioni, righe_e_contatore("e", 10, 60)},
      {"500 records of 1 KiB, 2 databases", std::max(1, registrazioni / 10), righe_e_contatore("g", 500, 1000)},
  };

  std::printf("%d rounds, folder %s\n", giri, qUtf8Printable(temporanea.path()));
  std::printf("%-34s %8s %8s %23s %23s %7s %6s\n", "", "lookups", "writes", "CPU us: check / none",
              "wall us: check / none", "ratio", "slower");
  int n = 0;
  for (const Tipo& tipo : tipi) {
    // The database writes of one registration, counted by the write hook
    // (both files end so), apart from the timed rounds.
    ferma_alla_scrittura("AB.db", 1 << 30, [] {});
    const int prima = scritture_mancanti();
    for (int i = 0; i < tipo.per_giro; ++i)
      if (!tipo.registra(++n)) {
        std::fprintf(stderr, "%s: registration failed\n", tipo.nome);
        return 1;
      }
    const double scritture = double(prima - scritture_mancanti()) / tipo.per_giro;
    ferma_alla_scrittura(QString(), 0, {});

    std::vector<double> cpu[2], muro[2], rapporti;
    quint64 controlli = 0;
    int controllate = 0, piu_lente = 0;
    for (int g = 0; g < giri; ++g) {
      double cpu_giro[2] = {0, 0};
      for (int lato : {g % 2, 1 - g % 2}) {  // 1: with the check
        controlla_nomi_file(lato == 1);
        const quint64 c0 = tarvo::nomi_controllati();
        QElapsedTimer orologio;
        orologio.start();
        const double c = cpu_ms();
        for (int i = 0; i < tipo.per_giro; ++i)
          if (!tipo.registra(++n)) {
            std::fprintf(stderr, "%s: registration failed\n", tipo.nome);
            return 1;
          }
        cpu_giro[lato] = (cpu_ms() - c) * 1000 / tipo.per_giro;
        cpu[lato].push_back(cpu_giro[lato]);
        muro[lato].push_back(orologio.nsecsElapsed() / 1e3 / tipo.per_giro);
        if (lato == 1) {
          controlli += tarvo::nomi_controllati() - c0;
          controllate += tipo.per_giro;
        } else if (tarvo::nomi_controllati() != c0) {
          std::fprintf(stderr, "lookups made with the check off\n");
          return 1;
        }
      }
      if (cpu_giro[1] > cpu_giro[0]) ++piu_lente;
      rapporti.push_back(cpu_giro[1] / cpu_giro[0]);
    }
    controlla_nomi_file(true);
    std::printf("%-34s %8.1f %8.1f %11.1f / %9.1f %11.1f / %9.1f %6.3fx %3d/%-2d\n", tipo.nome,
                double(controlli) / controllate, scritture, mediana(cpu[1]), mediana(cpu[0]), mediana(muro[1]),
                mediana(muro[0]), mediana(rapporti), piu_lente, giri);
  }
  chiudi_tutto();
  return 0;
}
