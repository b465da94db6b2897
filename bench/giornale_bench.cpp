// Generic entries of 5, 10 and 100 rows registered one after another on a
// 5,000-account chart, each its own registration (lock on "mc", lines and
// kept rows numbered, posted on three levels, one commit): entries per second.
// Then the same entries by the peer written on SQLite alone
// (bench_giornale_sqlite), and each figure's ratio to it.
// bench_giornale [entries per size] [rows: one size only, without the peer]
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "journal/movimento_generico.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

constexpr int CONTI = 5000;

void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

QString codice(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }
QString nome(int n) { return QStringLiteral("CONTO %1").arg(n); }

// 10 mastri, 100 conti, the rest sottoconti under them.
void prepara_azienda(const QString& cartella) {
  azzera_globali();
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2024");
  maschera_data = QStringLiteral("__/__/2024");
  crea(1, pc_lettura);
  crea(4, pr_lettura);
  crea(8, mc_lettura);
  crea(25, tt_lettura);
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString());
  vmx::Registrazione t{han_pc, han_pr};
  for (int n = 1; n <= CONTI; ++n) {
    RecPianoConti r;
    if (n <= 10) {
      r.tipo_conto = QStringLiteral("m");
      r.codice_mastro = codice(n);
    } else if (n <= 110) {
      r.tipo_conto = QStringLiteral("cc");
      r.codice_mastro = codice((n - 11) / 10 + 1);
      r.codice_conto = codice(n);
    } else {
      const int conto = 11 + (n % 100);
      r.tipo_conto = QStringLiteral("s");
      r.codice_mastro = codice((conto - 11) / 10 + 1);
      r.codice_conto = codice(conto);
    }
    r.ragione_sociale = nome(n);
    scrivi(han_pc, codice(n), r, vmx::PUT_AGGIUNGI);
  }
  t.commit();
}

struct Misura {
  double al_secondo = 0;
  double ms_registrazione = 0;
  double us_cpu_riga = 0;  // user CPU
  double chiamate_registrazione = 0;
};

double cpu_utente() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6;
}

// Read and write system calls of this process so far (0 where unknown).
double chiamate_sistema() {
  QFile f(QStringLiteral("/proc/self/io"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  double n = 0;
  for (const QByteArray& riga : f.readAll().split('\n'))
    if (riga.startsWith("syscr:") || riga.startsWith("syscw:")) n += riga.mid(6).trimmed().toDouble();
  return n;
}

// Registers `quante` entries of `righe` rows.
Misura misura(int righe, int quante, int& errori) {
  const double cpu = cpu_utente();
  const double chiamate = chiamate_sistema();
  QElapsedTimer orologio;
  orologio.start();
  for (int e = 0; e < quante; ++e) {
    MovimentoGenerico m;
    m.data_registrazione = QStringLiteral("15/03/2024");
    m.data_documento = m.data_registrazione;
    for (int r = 0; r < righe; ++r) {
      const int conto = 111 + (e * righe + r) * 7 % (CONTI - 110);
      m.righe[r].conto = nome(conto);
      if (r < righe - 1) m.righe[r].dare = 12.34;
      else m.righe[r].avere = 12.34 * (righe - 1);
    }
    if (!registra_movimento_generico(m).registrato) ++errori;
  }
  const double secondi = std::max<qint64>(1, orologio.nsecsElapsed()) / 1e9;
  Misura out;
  out.al_secondo = quante / secondi;
  out.ms_registrazione = secondi * 1000 / quante;
  out.us_cpu_riga = (cpu_utente() - cpu) * 1e6 / (double(quante) * righe);
  // the bench's own read of /proc/self/io is one read call
  out.chiamate_registrazione = (chiamate_sistema() - chiamate - 1) / quante;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int quante = argc > 1 ? std::atoi(argv[1]) : 200;
  QTemporaryDir dir;
  prepara_azienda(dir.path() + QLatin1Char('/'));
  int errori = 0;
  std::vector<Misura> nostre;
  std::vector<int> misure{5, 10, 100};
  if (argc > 2) misure = {std::atoi(argv[2])};
  for (int righe : misure) {
    const Misura m = misura(righe, quante, errori);
    nostre.push_back(m);
    std::printf("entries of %3d rows: %8.1f per second, %6.2f ms each, user CPU %6.1f us per line, "
                "%6.1f read/write calls each (%d entries, %d lines)\n",
                righe, m.al_secondo, m.ms_registrazione, m.us_cpu_riga, m.chiamate_registrazione, quante,
                righe * quante);
  }
  std::printf("failed: %d\n", errori);
  vmx::chiudi_tutto();
  if (argc > 2) return errori == 0 ? 0 : 1;

  // The peer, in this run: its lines, then our figures over its.
  QProcess pari;
  pari.start(QStringLiteral(PARI), {QString::number(quante)});
  if (!pari.waitForFinished(-1) || pari.exitCode() != 0) {
    std::printf("plain SQLite peer failed\n");
    return 1;
  }
  const QRegularExpression forma(QStringLiteral("entries of +(\\d+) rows: .* ([0-9.]+) ms each, user CPU +([0-9.]+) us"));
  std::printf("plain SQLite peer:\n");
  for (const QByteArray& riga : pari.readAllStandardOutput().split('\n')) {
    const QRegularExpressionMatch m = forma.match(QString::fromUtf8(riga));
    if (!m.hasMatch()) continue;
    std::printf("%s\n", riga.constData());
    const int righe = m.captured(1).toInt();
    const int i = righe == 5 ? 0 : righe == 10 ? 1 : 2;
    std::printf("  ours over the peer, %3d rows: wall %5.2fx, user CPU %5.2fx\n", righe,
                nostre[i].ms_registrazione / m.captured(2).toDouble(), nostre[i].us_cpu_riga / m.captured(3).toDouble());
  }
  return errori == 0 ? 0 : 1;
}
