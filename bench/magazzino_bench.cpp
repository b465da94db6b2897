// Warehouse figures, a plain program:
//   bench_magazzino [postings per station, default 2000]
//     postings per second on 20,000 articles, one registration each, with
//     1 and 4 station processes posting at once on one company;
//   bench_magazzino ricostruzione [articles, default 20000] [movements, default 1000000]
//     the rebuild of every article's totals: seconds and peak memory;
//   bench_magazzino situazione [articles, default 20000] [movements, default 1000000]
//     the stock at a date (up to 15/01/2026) of every article to PDF, seconds
//     and peak memory, beside one plain SQLite query on a copy of the
//     movements (sums by article and type up to that date, GROUP BY), and the
//     inventory of the same articles to PDF; each in a process of its own;
//   bench_magazzino listini [articles, default 20000] [movements, default 1000000]
//     the recompute of price list 1 of every article (AGGLIST, one
//     registration) beside one plain SQLite UPDATE of a copy of the
//     articles, and the sales of the whole year totalled per article
//     (STAXper) to PDF beside one plain SQLite query on a copy of the
//     movements (sums by article of "sc" less "rc", GROUP BY): seconds and
//     peak memory, each in a process of its own;
//   bench_magazzino statistiche [articles, default 20000] [movements, default 1000000]
//     each of the six statistics of the sales and purchases of the whole
//     year to PDF (by article, by customer or supplier, per article of a
//     customer and of the period: STVXART, STAQXART, STVXclix, STAQXFOR,
//     STAXCLI, STAXper), each beside one plain SQLite query of the same
//     lines or sums on a copy of the movements: seconds, CPU seconds, read
//     calls and peak memory, each in a process of its own.
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include <sqlite3.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"
#include "platform/print/destinazioni.h"
#include "platform/print/pdf.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"
#include "warehouse/inventario.h"
#include "warehouse/listini.h"
#include "warehouse/statistiche.h"
#include "warehouse/situazione_magazzino.h"
#include "warehouse/movimenti.h"
#include "warehouse/ricostruzione.h"

using namespace tarvo;

namespace {

QString codice(int i) { return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')); }

void contesto(const QString& cartella) {
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2026");
  data_oggi = QStringLiteral("15/06/2026");
}

bool crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  return vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi) == vmx::OK;
}

// The company's archives with `articoli` articles and `movimenti` movements
// spread over them (written straight, counter "mm" set).
bool prepara(const QString& cartella, int articoli, int movimenti,
             const std::function<void(const RecMovMagazzino&)>& copia = {}) {
  contesto(cartella);
  if (!crea(4, RecProgressivo{}) || !crea(12, RecDocumento{}) || !crea(14, RecArticolo{}) ||
      !crea(15, RecMovMagazzino{}))
    return false;
  vmx::Handle pr = 0, ma = 0, mm = 0;
  vmx::VmxOpen(nome_archivio(4), 0, 3, pr, {});
  vmx::VmxOpen(nome_archivio(14), 0, 3, ma, {});
  vmx::VmxOpen(nome_archivio(15), 0, 3, mm, {});
  vmx::Registrazione reg{pr, ma, mm};
  for (int i = 0; i < articoli; ++i) {
    RecArticolo a;
    a.codice = codice(i);
    a.descrizione = QStringLiteral("Articolo %1").arg(i);
    a.categoria = QStringLiteral("CAT%1").arg(i % 40);
    a.listino[1] = (i % 5000) / 10.0 + 0.37;
    if (scrivi(ma, a.codice, a, vmx::PUT_AGGIUNGI) != vmx::OK) return false;
  }
  const char* causali[] = {"ca", "sc", "rc", "rf", "sg"};
  QRandomGenerator rnd(7);
  for (int i = 1; i <= movimenti; ++i) {
    RecMovMagazzino m;
    m.causale = QString::fromLatin1(causali[i % 5]);
    m.data = QStringLiteral("202601%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    m.codice_articolo = codice(int(rnd.bounded(articoli)));
    m.quantita = 1 + i % 7;
    m.valore = (i % 1000) / 10.0;
    m.conto = QStringLiteral("%1").arg(100 + i % 300, 5, 10, QLatin1Char('0'));
    if (scrivi(mm, chiave_otto_cifre(i), m, vmx::PUT_AGGIUNGI) != vmx::OK) return false;
    if (copia) copia(m);
  }
  RecProgressivo p;
  p.valore = movimenti;
  if (scrivi(pr, QStringLiteral("mm"), p, vmx::PUT_SOSTITUISCI) != vmx::OK) return false;
  const bool ok = reg.commit() == vmx::OK;
  vmx::chiudi_tutto();
  return ok;
}

// One station: `n` postings on random articles; prints its failures.
int stazione(const QString& cartella, int n, int seme) {
  contesto(cartella);
  if (vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, {}) != vmx::OK) return 1;
  QRandomGenerator rnd{quint32(seme)};
  const char* causali[] = {"ca", "sc", "rc", "rf", "sg"};
  int fallite = 0;
  for (int i = 0; i < n; ++i) {
    Movimento m;
    m.causale = QString::fromLatin1(causali[rnd.bounded(5)]);
    m.data = QStringLiteral("20260315");
    m.codice_articolo = codice(int(rnd.bounded(20000)));
    m.quantita = 2;
    m.valore = 12.5;
    if (posta_movimento(m) != EsitoMovimento::Registrato) ++fallite;
  }
  vmx::chiudi_tutto();
  std::printf("%d\n", fallite);
  return 0;
}

int postings(const QString& programma, int per_stazione) {
  std::printf("%-9s %14s %9s\n", "stazioni", "postings/s", "falliti");
  for (int stazioni : {1, 4}) {
    QTemporaryDir dir;
    const QString cartella = dir.path() + QLatin1Char('/');
    if (!prepara(cartella, 20000, 0)) return 1;
    std::vector<std::unique_ptr<QProcess>> processi;
    QElapsedTimer tempo;
    tempo.start();
    for (int i = 0; i < stazioni; ++i) {
      processi.push_back(std::make_unique<QProcess>());
      processi.back()->start(programma, {QStringLiteral("stazione"), cartella, QString::number(per_stazione),
                                         QString::number(i + 1)});
    }
    int fallite = 0;
    for (auto& p : processi) {
      if (!p->waitForFinished(-1) || p->exitCode() != 0) return 1;
      fallite += p->readAllStandardOutput().trimmed().toInt();
    }
    const double secondi = tempo.elapsed() / 1000.0;
    std::printf("%-9d %14.1f %9d\n", stazioni, stazioni * per_stazione / secondi, fallite);
  }
  return 0;
}

int ricostruzione(int articoli, int movimenti) {
  QTemporaryDir dir;
  const QString cartella = dir.path() + QLatin1Char('/');
  QElapsedTimer tempo;
  tempo.start();
  if (!prepara(cartella, articoli, movimenti)) return 1;
  std::printf("archivi preparati in %.1f s\n", tempo.elapsed() / 1000.0);
  contesto(cartella);
  if (vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, {}) != vmx::OK) return 1;
  tempo.restart();
  const RisultatoRicostruzione r = ricostruisci_magazzino();
  const double secondi = tempo.elapsed() / 1000.0;
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  std::printf("ricostruzione: %d articoli, %d movimenti, %.2f s, memoria massima %ld MB, esito %d\n", articoli,
              movimenti, secondi, uso.ru_maxrss / 1024, int(r.esito));
  vmx::chiudi_tutto();
  return r.esito == EsitoRicostruzione::Completata ? 0 : 1;
}

constexpr char LIMITE_SITUAZIONE[] = "20260115";

double memoria_mib() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss / 1024.0;
}

// The stock at the date, or the inventory, of the prepared folder to PDF.
int stampa_pdf(const QString& cartella, bool inventario) {
  contesto(cartella);
  stampa_righe_pagina = 65;
  const QString pdf = cartella + (inventario ? QStringLiteral("inventario.pdf") : QStringLiteral("situazione.pdf"));
  stampa::imposta_fabbrica_stampante(
      [&](QPrinter*) -> std::unique_ptr<stampa::Destinazione> { return stampa::destinazione_pdf(pdf); });
  QElapsedTimer tempo;
  tempo.start();
  stampa::Report r;
  size_t righe = 0;
  if (inventario) {
    const auto v = calcola_inventario({}, false, MetodoInventario::CostoMedioPonderato);
    if (!v) return 1;
    righe = v->size();
    stampa_inventario(*v, MetodoInventario::CostoMedioPonderato, QStringLiteral("15/06/2026"), false, 0, r);
  } else {
    const auto v = calcola_situazione({}, QString::fromLatin1(LIMITE_SITUAZIONE));
    if (!v) return 1;
    righe = v->size();
    stampa_situazione(*v, QStringLiteral("15/01/2026"), QStringLiteral("15/06/2026"), false, 0, r);
  }
  const double secondi = tempo.elapsed() / 1000.0;
  std::printf("%-34s %8.2f s   %zu righe, %d pagine, memoria massima %.0f MiB\n",
              inventario ? "inventario (STAINV) in PDF" : "situazione alla data (SITMAG) in PDF", secondi, righe,
              stampa::superficie_stampa().numero_pagine(), memoria_mib());
  vmx::chiudi_tutto();
  return 0;
}

// The plain SQLite query on the copy of the movements.
int query_sql(const QString& cartella) {
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("copia.sqlite")).toUtf8().constData(), &db) != SQLITE_OK) return 1;
  QElapsedTimer tempo;
  tempo.start();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT codice, causale, SUM(quantita) FROM mov WHERE data <= ?1 GROUP BY codice, causale "
                     "ORDER BY codice",
                     -1, &st, nullptr);
  sqlite3_bind_text(st, 1, LIMITE_SITUAZIONE, -1, SQLITE_STATIC);
  long gruppi = 0;
  double somma = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++gruppi;
    somma += sqlite3_column_double(st, 2);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  std::printf("%-34s %8.2f s   %ld gruppi (somma %.0f), memoria massima %.0f MiB\n", "SQLite GROUP BY sulla copia",
              tempo.elapsed() / 1000.0, gruppi, somma, memoria_mib());
  return 0;
}

int situazione(const QString& programma, int articoli, int movimenti) {
  QTemporaryDir dir;
  const QString cartella = dir.path() + QLatin1Char('/');
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("copia.sqlite")).toUtf8().constData(), &db) != SQLITE_OK) return 1;
  sqlite3_exec(db, "CREATE TABLE mov(codice TEXT, causale TEXT, data TEXT, quantita REAL); BEGIN", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO mov VALUES(?1, ?2, ?3, ?4)", -1, &ins, nullptr);
  QElapsedTimer tempo;
  tempo.start();
  const bool ok = prepara(cartella, articoli, movimenti, [&](const RecMovMagazzino& m) {
    const QByteArray c = m.codice_articolo.toUtf8(), k = m.causale.toUtf8(), d = m.data.toUtf8();
    sqlite3_bind_text(ins, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 3, d.constData(), int(d.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(ins, 4, m.quantita);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  });
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (!ok) return 1;
  std::printf("archivi preparati in %.1f s: %d articoli, %d movimenti\n", tempo.elapsed() / 1000.0, articoli,
              movimenti);
  std::fflush(stdout);
  for (const char* modo : {"situazione_pdf", "situazione_sql", "inventario_pdf"}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programma, {QString::fromLatin1(modo), cartella});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return 1;
  }
  return 0;
}

// The statistics' names, and what each asks: an article, an account.
struct StatisticaBench {
  StatisticaMovimenti tipo;
  const char* nome;
  const char* articolo;
  const char* conto;
};
constexpr StatisticaBench STATISTICHE_BENCH[] = {
    {StatisticaMovimenti::VendutoArticolo, "venduto articolo (STVXART)", "ART000007", ""},
    {StatisticaMovimenti::AcquistatoArticolo, "acquistato articolo (STAQXART)", "ART000007", ""},
    {StatisticaMovimenti::VendutoCliente, "venduto cliente (STVXclix)", "", "00101"},
    {StatisticaMovimenti::AcquistatoFornitore, "acquistato fornitore (STAQXFOR)", "", "00100"},
    {StatisticaMovimenti::VendutoArticoliCliente, "articoli cliente (STAXCLI)", "", "00101"},
    {StatisticaMovimenti::VendutoPeriodo, "venduto per periodo (STAXper)", "", ""},
};

// CPU seconds of this process so far, and its read calls (from the
// system's count: a page the cache lacks is one call).
double cpu_secondi() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return s(uso.ru_utime) + s(uso.ru_stime);
}
long letture() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& riga : io.readAll().split('\n'))
    if (riga.startsWith("syscr:")) return riga.mid(6).trimmed().toLong();
  return -1;
}

// One figure: what, seconds, CPU seconds, read calls, peak memory, then
// `resto`.
void figura(const char* cosa, double secondi, double cpu, long lette, const QString& resto) {
  std::printf("%-34s %8.2f s   cpu %6.2f s   %8ld letture   memoria massima %.0f MiB   %s\n", cosa, secondi, cpu,
              lette, memoria_mib(), resto.toUtf8().constData());
}

// Statistic `s` of the whole year on the prepared folder, to PDF.
int statistica_pdf(const QString& cartella, StatisticaMovimenti s) {
  contesto(cartella);
  stampa_righe_pagina = 65;
  const StatisticaBench* b = nullptr;
  for (const StatisticaBench& x : STATISTICHE_BENCH)
    if (x.tipo == s) b = &x;
  if (b == nullptr) return 1;
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, {});  // the parties' names, when the folder has a chart
  const QString pdf = cartella + QStringLiteral("statistica.pdf");
  stampa::imposta_fabbrica_stampante(
      [&](QPrinter*) -> std::unique_ptr<stampa::Destinazione> { return stampa::destinazione_pdf(pdf); });
  const double cpu = cpu_secondi();
  const long lette = letture();
  QElapsedTimer tempo;
  tempo.start();
  const auto v = leggi_statistica({s, QStringLiteral("20260101"), QStringLiteral("20261231"),
                                   QString::fromLatin1(b->articolo), QString::fromLatin1(b->conto)});
  if (!v) return 1;
  stampa::Report r;
  stampa_statistica(s, {QStringLiteral("15/06/2026"), QString::fromLatin1(b->articolo), {}, {},
                        QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")},
                    v->righe, false, 0, r);
  figura(b->nome, tempo.elapsed() / 1000.0, cpu_secondi() - cpu, letture() - lette,
         QStringLiteral("%1 righe, %2 pagine").arg(v->righe.size()).arg(stampa::superficie_stampa().numero_pagine()));
  vmx::chiudi_tutto();
  return 0;
}

// The recompute of list 1, or the sales of the year per article to PDF, on
// the prepared folder.
int listini_tarvo(const QString& cartella, bool statistica) {
  contesto(cartella);
  stampa_righe_pagina = 65;
  QElapsedTimer tempo;
  tempo.start();
  if (!statistica) {
    if (!aggiorna_listino(1, {}, {{"+10", "-03", ""}, Arrotondamento::CinqueCent})) return 1;
    std::printf("%-34s %8.2f s   memoria massima %.0f MiB\n", "aggiorna listino (AGGLIST)", tempo.elapsed() / 1000.0,
                memoria_mib());
    vmx::chiudi_tutto();
    return 0;
  }
  return statistica_pdf(cartella, StatisticaMovimenti::VendutoPeriodo);
}

// The same lines, or sums, as statistic `s` as one plain SQLite query on
// the copy of the movements: the movements of an article or an account in
// date order, or the sums per article in code order.
int statistica_sql(const QString& cartella, StatisticaMovimenti s) {
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("copia.sqlite")).toUtf8().constData(), &db) != SQLITE_OK) return 1;
  const StatisticaBench* b = nullptr;
  for (const StatisticaBench& x : STATISTICHE_BENCH)
    if (x.tipo == s) b = &x;
  if (b == nullptr) return 1;
  const bool vendite = statistica_di_vendita(s);
  const QByteArray contato = vendite ? "sc" : "ca", negato = vendite ? "rc" : "rf";
  const QByteArray segno = "CASE causale WHEN '" + contato + "' THEN 1 ELSE -1 END";
  const QByteArray dove = "WHERE causale IN ('" + contato + "', '" + negato +
                          "') AND data BETWEEN '20260101' AND '20261231'";
  QByteArray sql;
  switch (s) {
    case StatisticaMovimenti::VendutoArticolo:
    case StatisticaMovimenti::AcquistatoArticolo:
      sql = "SELECT data, conto, " + segno + " * quantita, " + segno + " * valore FROM mov " + dove +
            " AND codice = ?1 ORDER BY data";
      break;
    case StatisticaMovimenti::VendutoCliente:
    case StatisticaMovimenti::AcquistatoFornitore:
      sql = "SELECT data, codice, " + segno + " * quantita, " + segno + " * valore FROM mov " + dove +
            " AND conto = ?2 ORDER BY data";
      break;
    case StatisticaMovimenti::VendutoArticoliCliente:
    case StatisticaMovimenti::VendutoPeriodo:
      sql = "SELECT codice, SUM(" + segno + " * quantita), SUM(" + segno + " * valore) FROM mov " + dove +
            (s == StatisticaMovimenti::VendutoArticoliCliente ? " AND conto = ?2" : "") +
            " GROUP BY codice ORDER BY codice";
      break;
  }
  const double cpu = cpu_secondi();
  const long lette = letture();
  QElapsedTimer tempo;
  tempo.start();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
  const int p1 = sqlite3_bind_parameter_index(st, "?1"), p2 = sqlite3_bind_parameter_index(st, "?2");
  if (p1 > 0) sqlite3_bind_text(st, p1, b->articolo, -1, SQLITE_STATIC);
  if (p2 > 0) sqlite3_bind_text(st, p2, b->conto, -1, SQLITE_STATIC);
  long righe = 0;
  double somma = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++righe;
    somma += sqlite3_column_double(st, 3 - int(s == StatisticaMovimenti::VendutoArticoliCliente ||
                                                   s == StatisticaMovimenti::VendutoPeriodo));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  figura("SQLite sulla copia", tempo.elapsed() / 1000.0, cpu_secondi() - cpu, letture() - lette,
         QStringLiteral("%1 righe (somma %2)").arg(righe).arg(somma, 0, 'f', 0));
  return 0;
}

// The same two jobs as plain SQLite statements on the copies.
int listini_sql(const QString& cartella, bool statistica) {
  if (statistica) return statistica_sql(cartella, StatisticaMovimenti::VendutoPeriodo);
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("copia.sqlite")).toUtf8().constData(), &db) != SQLITE_OK) return 1;
  QElapsedTimer tempo;
  tempo.start();
  sqlite3_exec(db, "UPDATE art SET p1 = round(p1 * 1.1 * 0.97, 2)", nullptr, nullptr, nullptr);
  std::printf("%-34s %8.2f s   memoria massima %.0f MiB\n", "SQLite UPDATE sulla copia", tempo.elapsed() / 1000.0,
              memoria_mib());
  sqlite3_close(db);
  return 0;
}

// The company's archives, and beside them in "copia.sqlite" the same
// movements and the articles' list 1 as plain tables.
bool prepara_con_copia(const QString& cartella, int articoli, int movimenti) {
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("copia.sqlite")).toUtf8().constData(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db,
               "CREATE TABLE mov(codice TEXT, causale TEXT, data TEXT, quantita REAL, valore REAL, conto TEXT); "
               "CREATE TABLE art(codice TEXT PRIMARY KEY, p1 REAL); BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO mov VALUES(?1, ?2, ?3, ?4, ?5, ?6)", -1, &ins, nullptr);
  QElapsedTimer tempo;
  tempo.start();
  const bool ok = prepara(cartella, articoli, movimenti, [&](const RecMovMagazzino& m) {
    const QByteArray c = m.codice_articolo.toUtf8(), k = m.causale.toUtf8(), d = m.data.toUtf8(),
                     p = m.conto.toUtf8();
    sqlite3_bind_text(ins, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 3, d.constData(), int(d.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(ins, 4, m.quantita);
    sqlite3_bind_double(ins, 5, m.valore);
    sqlite3_bind_text(ins, 6, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  });
  sqlite3_finalize(ins);
  sqlite3_prepare_v2(db, "INSERT INTO art VALUES(?1, ?2)", -1, &ins, nullptr);
  for (int i = 0; i < articoli; ++i) {
    const QByteArray c = codice(i).toUtf8();
    sqlite3_bind_text(ins, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(ins, 2, (i % 5000) / 10.0 + 0.37);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (!ok) return false;
  std::printf("archivi preparati in %.1f s: %d articoli, %d movimenti\n", tempo.elapsed() / 1000.0, articoli,
              movimenti);
  std::fflush(stdout);
  return true;
}

// Runs this program in each of `modi` on the folder, one process each.
int in_processi(const QString& programma, const QStringList& modi, const QString& cartella) {
  for (const QString& modo : modi) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programma, modo.split(QLatin1Char(' ')) << cartella);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return 1;
  }
  return 0;
}

int listini(const QString& programma, int articoli, int movimenti) {
  QTemporaryDir dir;
  const QString cartella = dir.path() + QLatin1Char('/');
  if (!prepara_con_copia(cartella, articoli, movimenti)) return 1;
  return in_processi(programma, {QStringLiteral("listini_agg"), QStringLiteral("listini_agg_sql"),
                                 QStringLiteral("listini_stat"), QStringLiteral("listini_stat_sql")},
                     cartella);
}

// The six statistics, on the movements' 300 accounts made customers and
// suppliers of a chart.
int statistiche(const QString& programma, int articoli, int movimenti) {
  QTemporaryDir dir;
  const QString cartella = dir.path() + QLatin1Char('/');
  if (!prepara_con_copia(cartella, articoli, movimenti)) return 1;
  contesto(cartella);
  if (!crea(1, RecPianoConti{}) || vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, {}) != vmx::OK) return 1;
  {
    vmx::Registrazione reg{han_pc};
    for (int i = 0; i < 300; ++i) {
      RecPianoConti c;
      c.ragione_sociale = QStringLiteral("Cliente %1").arg(i);
      c.citta = QStringLiteral("Città %1").arg(i % 50);
      c.tipo_conto = QStringLiteral("c");
      if (scrivi(han_pc, QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0')), c, vmx::PUT_AGGIUNGI) != vmx::OK)
        return 1;
    }
    if (reg.commit() != vmx::OK) return 1;
  }
  vmx::chiudi_tutto();
  QStringList modi;
  for (const StatisticaBench& b : STATISTICHE_BENCH)
    modi << QStringLiteral("statistica %1").arg(int(b.tipo)) << QStringLiteral("statistica_sql %1").arg(int(b.tipo));
  return in_processi(programma, modi, cartella);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.size() > 2 && a[1] == QLatin1String("situazione_pdf")) return stampa_pdf(a[2], false);
  if (a.size() > 2 && a[1] == QLatin1String("inventario_pdf")) return stampa_pdf(a[2], true);
  if (a.size() > 2 && a[1] == QLatin1String("situazione_sql")) return query_sql(a[2]);
  if (a.size() > 2 && a[1] == QLatin1String("listini_agg")) return listini_tarvo(a[2], false);
  if (a.size() > 2 && a[1] == QLatin1String("listini_stat")) return listini_tarvo(a[2], true);
  if (a.size() > 2 && a[1] == QLatin1String("listini_agg_sql")) return listini_sql(a[2], false);
  if (a.size() > 2 && a[1] == QLatin1String("listini_stat_sql")) return listini_sql(a[2], true);
  if (a.size() > 3 && a[1] == QLatin1String("statistica"))
    return statistica_pdf(a[3], StatisticaMovimenti(a[2].toInt()));
  if (a.size() > 3 && a[1] == QLatin1String("statistica_sql"))
    return statistica_sql(a[3], StatisticaMovimenti(a[2].toInt()));
  if (a.size() > 1 && a[1] == QLatin1String("statistiche"))
    return statistiche(app.applicationFilePath(), a.size() > 2 ? a[2].toInt() : 20000,
                       a.size() > 3 ? a[3].toInt() : 1000000);
  if (a.size() > 1 && a[1] == QLatin1String("listini"))
    return listini(app.applicationFilePath(), a.size() > 2 ? a[2].toInt() : 20000,
                   a.size() > 3 ? a[3].toInt() : 1000000);
  if (a.size() > 1 && a[1] == QLatin1String("situazione"))
    return situazione(app.applicationFilePath(), a.size() > 2 ? a[2].toInt() : 20000,
                      a.size() > 3 ? a[3].toInt() : 1000000);
  if (a.size() > 4 && a[1] == QLatin1String("stazione")) return stazione(a[2], a[3].toInt(), a[4].toInt());
  if (a.size() > 1 && a[1] == QLatin1String("ricostruzione"))
    return ricostruzione(a.size() > 2 ? a[2].toInt() : 20000, a.size() > 3 ? a[3].toInt() : 1000000);
  return postings(app.applicationFilePath(), a.size() > 1 ? a[1].toInt() : 2000);
}
