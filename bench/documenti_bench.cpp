// The registration of an issued invoice of 100 rows on 25 VAT codes, a plain
// program:
//   bench_documenti [invoices per station, default 20]
//     on a company that holds 1,000 and then 10,000 invoices of the same
//     kind already (their documents, movements, journal lines and VAT rows):
//     milliseconds of wall time (mean) and CPU time (median) per
//     registration in this process, and per revision of the same invoice
//     left unchanged, beside the same
//     records (the document, 100 movements, 100 articles, the journal lines,
//     25 VAT rows and the counters) written by plain SQLite statements in
//     one transaction each on tables holding as many records, with the
//     ratios of the CPU times; under it the same writes on tables that carry
//     the key columns and indexes of our archives (their schemas and the key
//     values of the same records taken from the files just written), with
//     the ratios to it; then registrations per second with 1 and 4 station
//     processes at once on one company.
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <utility>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "documents/record_documento.h"
#include "documents/registrazione_documento.h"
#include "documents/revisione_documento.h"
#include "platform/recman/vmx.h"

using namespace tarvo;
using namespace tarvo::documenti;

namespace {

constexpr int RIGHE_BENCH = 100;

// CPU time of this process so far, in milliseconds.
double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall milliseconds per operation of a run, and the CPU time of each
// operation (passo() after each), of which the median is shown: on a busy
// machine it is the figure that moves least.
struct Tempo {
  QElapsedTimer muro;
  double cpu = cpu_ms();
  std::vector<double> passi;
  Tempo() { muro.start(); }
  void passo() {
    const double ora = cpu_ms();
    passi.push_back(ora - cpu);
    cpu = ora;
  }
  double ms(int n) const { return double(muro.nsecsElapsed()) / 1e6 / n; }
  double cpu_mediana() {
    if (passi.empty()) return 0;
    std::sort(passi.begin(), passi.end());
    return passi[passi.size() / 2];
  }
};

QString codice_articolo(int i) { return QStringLiteral("ART%1").arg(i, 4, 10, QLatin1Char('0')); }
QString codice_iva(int j) { return QStringLiteral("V%1").arg(j, 2, 10, QLatin1Char('0')); }

void contesto(const QString& cartella) {
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2012");
  data_oggi = QStringLiteral("15/03/2012");
  maschera_data = QStringLiteral("__/__/2012");
  conto_ricavi = QStringLiteral("00060");
  attesa_blocco_ms = 60000;
}

bool crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  return vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi) == vmx::OK;
}

bool conto(vmx::Handle h, const char* codice, const char* nome, const char* tipo, const char* mastro,
           const char* padre) {
  RecPianoConti r;
  r.ragione_sociale = QString::fromLatin1(nome);
  r.tipo_conto = QString::fromLatin1(tipo);
  r.codice_mastro = QString::fromLatin1(mastro);
  r.codice_conto = QString::fromLatin1(padre);
  ricostruisci_chiavi_nome(r);
  return scrivi(h, QString::fromLatin1(codice), r, vmx::PUT_SOSTITUISCI) == vmx::OK;
}

// The company: chart, counters, 100 articles.
bool prepara(const QString& cartella) {
  contesto(cartella);
  if (!crea(1, RecPianoConti{}) || !crea(4, RecProgressivo{}) || !crea(5, RecIvaVendite{}) ||
      !crea(8, RecMovContabili{}) || !crea(9, RecCodiceIva{}) || !crea(12, RecDocumento{}) ||
      !crea(14, RecArticolo{}) || !crea(15, RecMovMagazzino{}) || !crea(17, RecScadClientiRd{}) ||
      !crea(18, RecScadClientiRb{}) || !crea(20, RecCodicePagamento{}) || !crea(25, RecRigaRegistrazione{}) ||
      !crea(51, RecUltimaContropartita{}))
    return false;
  vmx::Handle pc = 0, pr = 0, ma = 0;
  vmx::VmxOpen(nome_archivio(1), 0, 3, pc, {});
  vmx::VmxOpen(nome_archivio(4), 0, 3, pr, {});
  vmx::VmxOpen(nome_archivio(14), 0, 3, ma, {});
  bool ok = conto(pc, "00001", "COSTI", "m", "", "") && conto(pc, "00002", "ACQUISTI", "cc", "00001", "") &&
            conto(pc, "00003", "CREDITI", "m", "", "") && conto(pc, "00006", "CLIENTI", "cc", "00003", "") &&
            conto(pc, "00102", "CLIENTE SRL", "c", "00003", "00006") &&
            conto(pc, "00012", "Iva vendite", "s", "00001", "00002") &&
            conto(pc, "00060", "RICAVI VENDITE", "s", "00001", "00002");
  for (const char* c : {"xx", "mm", "mc", "iv", "fv1", "dati"}) {
    RecProgressivo p;
    ok = ok && scrivi(pr, QString::fromLatin1(c), p, vmx::PUT_SOSTITUISCI) == vmx::OK;
  }
  for (int i = 0; i < RIGHE_BENCH && ok; ++i) {
    RecArticolo a;
    a.codice = codice_articolo(i);
    a.descrizione = QStringLiteral("Articolo %1").arg(i);
    a.categoria = QStringLiteral("CAT%1").arg(i % 10);
    ok = scrivi(ma, a.codice, a, vmx::PUT_AGGIUNGI) == vmx::OK;
  }
  vmx::chiudi_tutto();
  return ok;
}

ModelloDocumento fattura(int32_t numero) {
  ModelloDocumento m;
  m.tipo_documento = TIPO_FATTURA;
  for (int j = 0; j < SLOT_MODELLO; ++j) {
    m.iva_codice[j] = codice_iva(j);
    m.iva_aliquota[j] = Valuta::da_double(j % 5 == 0 ? 0 : 4 + j % 4 * 6);
  }
  m.testata.numero = numero;
  m.testata.data = QStringLiteral("14/03/2012");
  m.testata.parte = QStringLiteral("CLIENTE SRL");
  for (int r = 1; r <= RIGHE_BENCH; ++r) {
    RigaDocumento v;
    v.codice = codice_articolo(r - 1);
    v.descrizione = QStringLiteral("Articolo %1").arg(r - 1);
    v.quantita = 1 + r % 3;
    v.prezzo = 10.25 + r;
    v.sconto1 = static_cast<int16_t>(-(r % 4));
    v.codiva = codice_iva(r % SLOT_MODELLO);
    metti_riga(m, r, v);
    calcola_riga(m, r);
  }
  return m;
}

// The records one stored invoice leaves, as the plain program and the
// filling below write them: its movements, journal lines and VAT rows.
constexpr int RIGHE_GIORNALE_BENCH = 3;

// Stores invoices 1 to `n` as registrations leave them (the document, its
// 100 movements, 3 journal lines and 25 VAT rows), with the counters moved
// on, in one transaction: the archives the measured registrations meet.
bool riempi(const QString& cartella, int n) {
  contesto(cartella);
  vmx::Handle pr = 0, xx = 0, mm = 0, mc = 0, iv = 0;
  const std::pair<int, vmx::Handle*> archivi[] = {{4, &pr}, {12, &xx}, {15, &mm}, {8, &mc}, {5, &iv}};
  for (const auto& [archivio, h] : archivi)
    if (vmx::VmxOpen(nome_archivio(archivio), 0, 3, *h, {}) != vmx::OK) return false;
  bool ok = true;
  {
    vmx::Transazione t({pr, xx, mm, mc, iv});
    int mov = 0, riga = 0, righe_iva = 0;
    for (int i = 1; i <= n && ok; ++i) {
      ModelloDocumento m = fattura(i);
      for (int r = 1; r <= RIGHE_BENCH && ok; ++r) {
        RecMovMagazzino v;
        v.causale = QStringLiteral("sc");
        v.data = QStringLiteral("20120314");
        v.numero_documento = QString::number(i);
        v.codice_articolo = m.riga_codice[r];
        v.quantita = m.riga_quantita[r];
        v.valore = m.riga_importo[r];
        v.conto = QStringLiteral("00102");
        m.riga_movimento[r] = chiave_otto_cifre(++mov);
        ok = scrivi(mm, m.riga_movimento[r], v, vmx::PUT_AGGIUNGI) == vmx::OK;
      }
      for (int l = 0; l < RIGHE_GIORNALE_BENCH && ok; ++l) {
        RecMovContabili c;
        c.data_registrazione = QStringLiteral("20120314");
        c.numero_registrazione = QString::number(i);
        c.codice_conto = l == 0 ? QStringLiteral("00102") : l == 1 ? QStringLiteral("00060") : QStringLiteral("00012");
        c.dare = l == 0 ? m.totale_documento : 0;
        c.avere = l == 1 ? m.totale_imponibile : l == 2 ? m.totale_imposta : 0;
        ok = scrivi(mc, chiave_otto_cifre(++riga), c, vmx::PUT_AGGIUNGI) == vmx::OK;
      }
      for (int j = 0; j < SLOT_MODELLO && ok; ++j) {
        RecIvaVendite v;
        v.numero_documento = numero_documento_testo(i);
        v.imponibile = m.iva_imponibile[j].a_double();
        v.codice_iva = m.iva_codice[j];
        v.imposta = m.iva_imposta[j].a_double();
        ok = scrivi(iv, chiave_con_spazio(++righe_iva), v, vmx::PUT_AGGIUNGI) == vmx::OK;
      }
      m.testata.num_registrazione_doc = QString::number(i);
      ok = ok && scrivi(xx, chiave_otto_cifre(i), assembla_documento(m, QStringLiteral("00102")), vmx::PUT_AGGIUNGI) ==
                     vmx::OK;
    }
    const std::pair<const char*, int> contatori[] = {{"xx", n}, {"fv1", n}, {"mm", mov}, {"mc", riga}, {"iv", righe_iva}};
    for (const auto& [contatore, valore] : contatori) {
      RecProgressivo p;
      p.valore = valore;
      ok = ok && scrivi(pr, QString::fromLatin1(contatore), p, vmx::PUT_SOSTITUISCI) == vmx::OK;
    }
    ok = ok && t.commit() == vmx::OK;
  }
  vmx::chiudi_tutto();
  return ok;
}

bool apri_stazione_bench(const QString& cartella) {
  contesto(cartella);
  return vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, {}) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, {}) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, {}) == vmx::OK;
}

// One station: `n` invoices numbered from `primo`; prints its failures.
int stazione(const QString& cartella, int n, int primo) {
  if (!apri_stazione_bench(cartella)) return 1;
  int fallite = 0;
  for (int i = 0; i < n; ++i) {
    ModelloDocumento m = fattura(primo + i);
    if (!registra_documento(m).registrato) ++fallite;
  }
  vmx::chiudi_tutto();
  std::printf("%d\n", fallite);
  return 0;
}

// A table of the plain program laid out as our archive of the same name:
// its key columns (c<i>, between k and r), and their values in our file for
// the records the measured invoices write. Those numbered by a counter are
// taken in number order (the revisions may have posted an invoice's records
// again under new numbers): the n-th of ours after the invoices already
// there is the n-th the plain program writes; the articles by key.
struct TabellaChiavi {
  int colonne = 0;
  int prime = 0;  // records of the invoices already there
  bool per_numero = true;
  std::vector<std::vector<QByteArray>> in_ordine;
  QHash<QByteArray, std::vector<QByteArray>> per_chiave;

  const std::vector<QByteArray>* valori(const QByteArray& k) const {
    if (!per_numero) {
      const auto v = per_chiave.constFind(k);
      return v == per_chiave.cend() ? nullptr : &*v;
    }
    const int n = k.trimmed().toInt() - prime - 1;
    return n >= 0 && n < int(in_ordine.size()) ? &in_ordine[n] : nullptr;
  }
};

// The rows of `sql` on `db`, each column's bytes.
std::vector<std::vector<QByteArray>> righe_sql(sqlite3* db, const QByteArray& sql) {
  std::vector<std::vector<QByteArray>> righe;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return righe;
  while (sqlite3_step(st) == SQLITE_ROW) {
    righe.emplace_back();
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      righe.back().emplace_back(reinterpret_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
  }
  sqlite3_finalize(st);
  return righe;
}

// The tables of our archives in `db`: for each table of `tabelle` the
// schema of ours (table and partial indexes, as the record manager created
// them in the company's files under `cartella`), the rows of its first
// `prime` numbers copied (the invoices already there) and the key columns of
// the rest read into `chiavi`. False when our file or a table is missing.
struct TabellaDaCopiare {
  const char* nome;
  int prime;
  bool per_numero;
};
bool copia_schema(sqlite3* db, const QString& cartella, const std::vector<TabellaDaCopiare>& tabelle,
                  QHash<QByteArray, TabellaChiavi>& chiavi) {
  bool trovato = false;
  for (const QString& file : QDir(cartella).entryList({QStringLiteral("*.db")}, QDir::Files)) {
    if (file == QLatin1String("semplice.db") || file == QLatin1String("chiavi.db")) continue;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "ATTACH ?1 AS nostro", -1, &st, nullptr);
    const QByteArray percorso = (cartella + file).toUtf8();
    sqlite3_bind_text(st, 1, percorso.constData(), int(percorso.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    trovato = !righe_sql(db, "SELECT 1 FROM nostro.sqlite_master WHERE type = 'table' AND name = 'mm'").empty();
    if (trovato) break;
    sqlite3_exec(db, "DETACH nostro", nullptr, nullptr, nullptr);
  }
  if (!trovato) return false;
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const auto& [tabella, prime, per_numero] : tabelle) {
    const QByteArray nome = QByteArray("\"") + tabella + '"';
    const auto schema = righe_sql(db, QByteArray("SELECT sql FROM nostro.sqlite_master WHERE tbl_name = '") + tabella +
                                          "' AND sql IS NOT NULL ORDER BY type = 'index', name");
    ok = ok && !schema.empty();
    for (const auto& riga : schema) ok = ok && sqlite3_exec(db, riga[0].constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The invoices already there are those of the first keys the counters
    // gave (numbers, eight digits or a blank and the digits).
    const QByteArray gia = "CAST(k AS INTEGER) BETWEEN 1 AND " + QByteArray::number(prime);
    const QByteArray copia = "INSERT INTO main." + nome + " SELECT * FROM nostro." + nome + " WHERE " + gia;
    ok = ok && sqlite3_exec(db, copia.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_changes(db) == prime;
    const auto colonne = righe_sql(db, "PRAGMA main.table_info(" + nome + ")");
    ok = ok && colonne.size() >= 2 && colonne.front()[1] == "k" && colonne.back()[1] == "r";
    if (!ok) break;
    TabellaChiavi& t = chiavi[tabella];
    t.colonne = int(colonne.size()) - 2;
    t.prime = prime;
    t.per_numero = per_numero;
    for (auto& riga :
         righe_sql(db, "SELECT * FROM nostro." + nome + " WHERE NOT (" + gia + ") ORDER BY CAST(k AS INTEGER)")) {
      riga.pop_back();
      const QByteArray k = riga.front();
      riga.erase(riga.begin());
      if (per_numero)
        t.in_ordine.push_back(std::move(riga));
      else
        t.per_chiave.insert(k, std::move(riga));
    }
  }
  ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  sqlite3_exec(db, "DETACH nostro", nullptr, nullptr, nullptr);
  return ok;
}

// The same records written with plain SQLite statements, one transaction
// per invoice, on tables that hold the records of `presenti` invoices
// already; wall and CPU milliseconds per invoice (-1 when it failed). With
// `stesse_chiavi` the movements, journal lines, VAT rows, documents and
// articles go into tables laid out as our archives (key columns and partial
// indexes), copied from the company's files under `cartella`, which hold the
// invoices already there and those just registered: the key values of each
// record are those ours holds for it; the counters stay as they are.
std::pair<double, double> sqlite_pari(const QString& cartella, int n, int presenti, bool stesse_chiavi) {
  sqlite3* db = nullptr;
  const QString file = stesse_chiavi ? QStringLiteral("chiavi.db") : QStringLiteral("semplice.db");
  if (sqlite3_open((cartella + file).toUtf8().constData(), &db) != SQLITE_OK) return {-1, -1};
  QHash<QByteArray, TabellaChiavi> chiavi;
  if (stesse_chiavi) {
    sqlite3_exec(db, "CREATE TABLE pr (k TEXT PRIMARY KEY, v BLOB)", nullptr, nullptr, nullptr);
    if (!copia_schema(db, cartella,
                      {{"mm", presenti * RIGHE_BENCH, true},
                       {"mc", presenti * RIGHE_GIORNALE_BENCH, true},
                       {"iv", presenti * SLOT_MODELLO, true},
                       {"xx", presenti, true},
                       {"ma", 0, false}},
                      chiavi)) {
      sqlite3_close(db);
      return {-1, -1};
    }
  } else {
    for (const char* t : {"pr", "iv", "mc", "xx", "ma", "mm"}) {
      const QByteArray sql = QByteArray("CREATE TABLE ") + t + " (k TEXT PRIMARY KEY, v BLOB)";
      sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
  // The invoices already there: as many movements, journal lines, VAT rows
  // and documents, of the same sizes, under the keys the counters give.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    auto riempi_tabella = [db](const char* tabella, int righe, const QByteArray& valore, bool otto_cifre) {
      sqlite3_stmt* st = nullptr;
      const QByteArray sql = QByteArray("INSERT INTO ") + tabella + " VALUES (?, ?)";
      sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
      for (int i = 1; i <= righe; ++i) {
        const QByteArray k = (otto_cifre ? chiave_otto_cifre(i) : chiave_con_spazio(i)).toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, valore.constData(), int(valore.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
    };
    const ModelloDocumento campione = fattura(1);
    RecMovMagazzino mm;
    mm.causale = QStringLiteral("sc");
    mm.codice_articolo = campione.riga_codice[1];
    RecMovContabili c;
    c.codice_conto = QStringLiteral("00102");
    RecIvaVendite v;
    v.codice_iva = campione.iva_codice[0];
    riempi_tabella("mm", presenti * RIGHE_BENCH, codifica(mm), true);
    riempi_tabella("mc", presenti * RIGHE_GIORNALE_BENCH, codifica(c), true);
    riempi_tabella("iv", presenti * SLOT_MODELLO, codifica(v), false);
    riempi_tabella("xx", presenti, codifica(assembla_documento(campione, QStringLiteral("00102"))), true);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_stmt* ins = nullptr;
  // The peer with the keys prepares each statement once, as a program
  // writing into tables with many indexes would; the plain one as it did.
  QHash<QByteArray, sqlite3_stmt*> preparate;
  bool mancanti = false;
  auto metti = [&](const char* tabella, const QString& chiave, const Record& r) {
    const QByteArray k = chiave.toUtf8();
    const std::vector<QByteArray>* valori = nullptr;
    QByteArray sql = QByteArray("INSERT OR REPLACE INTO ") + tabella + " VALUES (?";
    if (stesse_chiavi && std::strcmp(tabella, "pr") != 0) {
      const auto t = chiavi.constFind(QByteArray(tabella));
      if (t == chiavi.cend()) {
        mancanti = true;
        return;
      }
      valori = t->valori(k);
      if (!valori || int(valori->size()) != t->colonne) {
        mancanti = true;
        return;
      }
      sql += QByteArray(", ?").repeated(t->colonne);
    }
    sql += ", ?)";
    if (stesse_chiavi) {
      sqlite3_stmt*& pronta = preparate[sql];
      if (!pronta) sqlite3_prepare_v2(db, sql.constData(), -1, &pronta, nullptr);
      ins = pronta;
    } else {
      sqlite3_prepare_v2(db, sql.constData(), -1, &ins, nullptr);
    }
    const QByteArray v = codifica(r);
    int colonna = 1;
    sqlite3_bind_text(ins, colonna++, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    if (valori)
      for (const QByteArray& c : *valori) sqlite3_bind_text(ins, colonna++, c.constData(), int(c.size()), SQLITE_STATIC);
    sqlite3_bind_blob(ins, colonna, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(ins) != SQLITE_DONE) mancanti = true;
    if (stesse_chiavi) {
      sqlite3_reset(ins);
      sqlite3_clear_bindings(ins);
    } else {
      sqlite3_finalize(ins);
    }
  };
  Tempo t;
  int mov = presenti * RIGHE_BENCH, riga = presenti * RIGHE_GIORNALE_BENCH, iva = presenti * SLOT_MODELLO;
  for (int i = presenti; i < presenti + n; ++i) {
    ModelloDocumento m = fattura(i + 1);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    RecProgressivo p;
    for (int r = 1; r <= RIGHE_BENCH; ++r) {
      RecMovMagazzino mm;
      mm.causale = QStringLiteral("sc");
      mm.codice_articolo = m.riga_codice[r];
      mm.quantita = m.riga_quantita[r];
      mm.valore = m.riga_importo[r];
      p.valore = ++mov;
      metti("pr", QStringLiteral("mm"), p);
      metti("mm", chiave_otto_cifre(mov), mm);
      RecArticolo a;
      a.codice = m.riga_codice[r];
      a.scarico = mov;
      metti("ma", a.codice, a);
      m.riga_movimento[r] = chiave_otto_cifre(mov);
    }
    for (int l = 0; l < RIGHE_GIORNALE_BENCH; ++l) {
      RecMovContabili c;
      c.codice_conto = QStringLiteral("00102");
      c.dare = m.totale_documento;
      p.valore = ++riga;
      metti("pr", QStringLiteral("mc"), p);
      metti("mc", chiave_otto_cifre(riga), c);
      RecPianoConti conto;
      conto.progressivo_dare = riga;
      metti("pr", QStringLiteral("pc%1").arg(l), conto);  // the account and its parents
      metti("pr", QStringLiteral("pd%1").arg(l), conto);
      metti("pr", QStringLiteral("pe%1").arg(l), conto);
    }
    for (int j = 0; j < SLOT_MODELLO; ++j) {
      RecIvaVendite v;
      v.imponibile = m.iva_imponibile[j].a_double();
      v.codice_iva = m.iva_codice[j];
      p.valore = ++iva;
      metti("pr", QStringLiteral("iv"), p);
      metti("iv", chiave_con_spazio(iva), v);
    }
    p.valore = i + 1;
    metti("pr", QStringLiteral("xx"), p);
    metti("xx", chiave_otto_cifre(i + 1), assembla_documento(m, QStringLiteral("00102")));
    metti("pr", QStringLiteral("fv1"), p);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    t.passo();
  }
  const std::pair<double, double> tempi{t.ms(n), t.cpu_mediana()};
  for (sqlite3_stmt* pronta : std::as_const(preparate)) sqlite3_finalize(pronta);
  sqlite3_close(db);
  if (mancanti) return {-1, -1};
  return tempi;
}

int misura(const QString& programma, int per_stazione) {
  std::printf("fattura di %d righe su %d codici iva, %d per misura; millisecondi per fattura (reale, media / "
              "CPU, mediana)\n",
              RIGHE_BENCH, SLOT_MODELLO, per_stazione);
  std::printf("%9s %21s %21s %21s %13s %13s\n", "presenti", "registrazione", "revisione", "SQLite semplice",
              "CPU reg/SQL", "CPU rev/SQL");
  for (int presenti : {1000, 10000}) {
    QTemporaryDir dir;
    const QString cartella = dir.path() + QLatin1Char('/');
    if (!prepara(cartella) || !riempi(cartella, presenti) || !apri_stazione_bench(cartella)) return 1;
    int fallite = 0;
    Tempo t;
    for (int i = 0; i < per_stazione; ++i) {
      ModelloDocumento m = fattura(presenti + i + 1);
      if (!registra_documento(m).registrato) ++fallite;
      t.passo();
    }
    const double ms = t.ms(per_stazione), cpu = t.cpu_mediana();
    // Each invoice revised unchanged: undone and posted again in place.
    Tempo tr;
    for (int i = 0; i < per_stazione; ++i) {
      ModelloDocumento m = fattura(0);
      DocumentoCaricato c;
      if (carica_revisione(m, TIPO_FATTURA, presenti + i + 1, c) != EsitoRevisione::Caricato ||
          !registra_revisione(m, c).registrato)
        ++fallite;
      tr.passo();
    }
    const double ms_revisione = tr.ms(per_stazione), cpu_revisione = tr.cpu_mediana();
    vmx::chiudi_tutto();
    const auto [ms_sql, cpu_sql] = sqlite_pari(cartella, per_stazione, presenti, false);
    std::printf("%9d %10.1f / %8.1f %10.1f / %8.1f %10.1f / %8.1f %12.2fx %12.2fx%s\n", presenti, ms, cpu,
                ms_revisione, cpu_revisione, ms_sql, cpu_sql, cpu / cpu_sql, cpu_revisione / cpu_sql,
                fallite ? "  (fallite!)" : "");
    if (fallite) return 1;
    // The same writes on tables with the key columns and indexes of ours.
    const auto [ms_chiavi, cpu_chiavi] = sqlite_pari(cartella, per_stazione, presenti, true);
    if (cpu_chiavi < 0) {
      std::fprintf(stderr, "SQLite con le stesse chiavi: schema o chiavi dei nostri archivi non trovati\n");
      return 1;
    }
    std::printf("%9s %43s %10.1f / %8.1f %12.2fx %12.2fx\n", "", "SQLite con le stesse chiavi:", ms_chiavi,
                cpu_chiavi, cpu / cpu_chiavi, cpu_revisione / cpu_chiavi);
  }
  std::printf("%-9s %18s %9s\n", "stazioni", "registrazioni/s", "fallite");
  for (int stazioni : {1, 4}) {
    QTemporaryDir dir;
    const QString cartella = dir.path() + QLatin1Char('/');
    if (!prepara(cartella)) return 1;
    std::vector<std::unique_ptr<QProcess>> processi;
    QElapsedTimer tempo;
    tempo.start();
    for (int i = 0; i < stazioni; ++i) {
      processi.push_back(std::make_unique<QProcess>());
      processi.back()->start(programma, {QStringLiteral("stazione"), cartella, QString::number(per_stazione),
                                         QString::number(1 + i * 10000)});
    }
    int fallite = 0;
    for (auto& p : processi) {
      if (!p->waitForFinished(-1) || p->exitCode() != 0) return 1;
      fallite += p->readAllStandardOutput().trimmed().toInt();
    }
    const double secondi = tempo.elapsed() / 1000.0;
    std::printf("%-9d %18.2f %9d\n", stazioni, stazioni * per_stazione / secondi, fallite);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.size() > 4 && a[1] == QLatin1String("stazione")) return stazione(a[2], a[3].toInt(), a[4].toInt());
  bool numero = true;
  const int per_stazione = a.size() > 1 ? a[1].toInt(&numero) : 20;
  if (!numero || per_stazione < 1 || a.size() > 2) {
    std::fprintf(stderr, "uso: bench_documenti [fatture per stazione, da 1 in su; 20 se non indicato]\n");
    return 2;
  }
  return misura(app.applicationFilePath(), per_stazione);
}
