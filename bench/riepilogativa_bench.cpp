// The summary invoice of 100 DDTs of 3 lines each among 20,000 documents, a
// plain program:
//   bench_riepilogativa [documents, default 20000]
//     seconds for the registration (the DDTs gathered, the postings, the
//     invoice and the DDTs' marks) and, for comparison, a plain SQLite read
//     of the same customer's records by account, sorted by key.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "documents/fattura_riepilogativa.h"
#include "platform/recman/vmx.h"

using namespace tarvo;
using namespace tarvo::documenti;

namespace {

// Builds a small company in a temporary folder, times one call of registra_riepilogativa on it,
// then times a bare SQLite read of the same documents. documento_bench is the common source: it
// computes document i from i alone, so the archive and the SQLite table get equal records without
// copying one from the other. prepara_bench must come first, since it sets the globals and leaves
// open the handles the registration works with. Both measurements count the DDTs they found
// against DDT_BENCH, so a time over the wrong set is not reported as a result.
constexpr int DDT_BENCH = 100;

// campione only lends its format, that is key length, record size and field list; none of its data
// is written, so a default record will do.
bool crea_archivio(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  return vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi) == vmx::OK;
}

bool conto_bench(vmx::Handle h, const QString& codice, const QString& nome, const char* tipo, const char* mastro,
                 const char* padre) {
  RecPianoConti r;
  r.ragione_sociale = nome;
  r.tipo_conto = QString::fromLatin1(tipo);
  r.codice_mastro = QString::fromLatin1(mastro);
  r.codice_conto = QString::fromLatin1(padre);
  // Runs once the name is in place and before the write, so that the stored record carries keys
  // matching its name.
  ricostruisci_chiavi_nome(r);
  return scrivi(h, codice, r, vmx::PUT_SOSTITUISCI) == vmx::OK;
}

// Document i: every 200th (up to 100) a DDT of customer 00102, the others
// documents of 50 other customers.
RecDocumento documento_bench(int i) {
  RecDocumento d;
  // The customer's DDTs are documents 0, 200, 400 up to 19,800, so at least 19,801 documents are
  // needed to have all 100. From 20,000 on, multiples of 200 go to the other customers.
  const bool nostro = i % 200 == 0 && i / 200 < DDT_BENCH;
  // The other accounts run from 00200 to 00249 and so never meet 00102.
  d.conto = nostro ? QStringLiteral("00102") : QStringLiteral("%1").arg(200 + i % 50, 5, 10, QLatin1Char('0'));
  const int slot = nostro ? 4 : (i % 3 == 0 ? 4 : 6);
  // Numbers stay within 1 to 99999: document 99,998 gets 99999 and document 99,999 starts again
  // from 1.
  d.numero[slot] = numero_documento_testo(1 + i % 99999);
  d.data[slot] = QStringLiteral("20120301");
  // Two article lines and a free-text line, which the invoice leaves out
  // (a heading and three lines for each of 100 DDTs would pass its 398).
  for (int r = 1; r <= 3; ++r) {
    d.codice_riga[r] = r == 3 ? QStringLiteral("*") : QStringLiteral("ART%1").arg(r);
    d.descrizione_riga[r] = QStringLiteral("Articolo %1").arg(r);
    d.quantita_riga[r] = r;
    d.prezzo_riga[r] = 10.5;
    d.importo_riga[r] = 10.5 * r;
    d.codiva_riga[r] = QStringLiteral("22");
    // The free-text line carries no amounts and no VAT code. With it left out, a heading and two
    // lines per DDT make 300 invoice lines.
    if (r == 3) {
      d.quantita_riga[r] = d.prezzo_riga[r] = d.importo_riga[r] = 0;
      d.codiva_riga[r].clear();
    }
  }
  return d;
}

bool prepara_bench(const QString& cartella, int documenti) {
  // The folder reaches the archive calls below only through these globals, so they are set before
  // the first archive is created.
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2012");
  data_oggi = QStringLiteral("15/03/2012");
  maschera_data = QStringLiteral("__/__/2012");
  conto_ricavi = QStringLiteral("00060");
  attesa_blocco_ms = 60000;
  if (!crea_archivio(1, RecPianoConti{}) || !crea_archivio(4, RecProgressivo{}) ||
      !crea_archivio(5, RecIvaVendite{}) || !crea_archivio(8, RecMovContabili{}) ||
      !crea_archivio(9, RecCodiceIva{}) || !crea_archivio(12, RecDocumento{}) ||
      !crea_archivio(17, RecScadClientiRd{}) || !crea_archivio(18, RecScadClientiRb{}) ||
      !crea_archivio(20, RecCodicePagamento{}) || !crea_archivio(25, RecRigaRegistrazione{}))
    return false;
  vmx::Handle pc = 0, pr = 0, xx = 0, civa = 0;
  vmx::VmxOpen(nome_archivio(1), 0, 3, pc, {});
  vmx::VmxOpen(nome_archivio(4), 0, 3, pr, {});
  vmx::VmxOpen(nome_archivio(9), 0, 3, civa, {});
  vmx::VmxOpen(nome_archivio(12), 0, 3, xx, {});
  // 00060 is the account named by conto_ricavi, and 00102 is the customer that documento_bench and
  // the SQLite query use. Its parents 00003 and 00006 are written before it.
  bool ok = conto_bench(pc, "00001", "COSTI", "m", "", "") && conto_bench(pc, "00002", "ACQUISTI", "cc", "00001", "") &&
            conto_bench(pc, "00003", "CREDITI", "m", "", "") && conto_bench(pc, "00006", "CLIENTI", "cc", "00003", "") &&
            conto_bench(pc, "00102", "CLIENTE SRL", "c", "00003", "00006") &&
            conto_bench(pc, "00012", "Iva vendite", "s", "00001", "00002") &&
            conto_bench(pc, "00060", "RICAVI VENDITE", "s", "00001", "00002");
  for (const char* c : {"xx", "mc", "iv", "fv1", "dati"}) {
    RecProgressivo p;
    ok = ok && scrivi(pr, QString::fromLatin1(c), p, vmx::PUT_SOSTITUISCI) == vmx::OK;
  }
  RecCodiceIva v;
  v.codice = QStringLiteral("22");
  v.aliquota = 22;
  ok = ok && scrivi(civa, QStringLiteral("22"), v, vmx::PUT_SOSTITUISCI) == vmx::OK;
  {
    // One transaction holds all the documents, so there is a single commit instead of one per
    // record. The loop stops at the first failed write, and then the commit is skipped.
    vmx::Transazione t({xx});
    for (int i = 0; i < documenti && ok; ++i)
      ok = scrivi(xx, chiave_otto_cifre(i + 1), documento_bench(i), vmx::PUT_AGGIUNGI) == vmx::OK;
    ok = ok && t.commit() == vmx::OK;
  }
  RecProgressivo p;
  // Keys start at 1, so the counter must equal the number of documents: after 20,000 of them the
  // last key in use is 20000. This replaces the blank "xx" record written with the other counters.
  p.valore = documenti;
  ok = ok && scrivi(pr, QStringLiteral("xx"), p, vmx::PUT_SOSTITUISCI) == vmx::OK;
  // The local handles end here. The accounts, counters and VAT codes are opened again into the
  // global handles, because registra_riepilogativa is given no handles of its own.
  vmx::chiudi_tutto();
  return ok && vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, {}) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, {}) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, {}) == vmx::OK;
}

// The same records in a plain SQLite table indexed by account: the
// customer's records read by account, sorted by key and decoded; seconds.
double sqlite_semplice_bench(const QString& cartella, int documenti) {
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("semplice.db")).toUtf8().constData(), &db) != SQLITE_OK) return -1;
  // With conto first and k second, the index yields one account's rows already in key order, so
  // the ORDER BY of the query needs no separate sort.
  sqlite3_exec(db, "CREATE TABLE xx (k TEXT PRIMARY KEY, conto TEXT, v BLOB); CREATE INDEX xx26 ON xx (conto, k)",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO xx VALUES (?, ?, ?)", -1, &ins, nullptr);
  for (int i = 0; i < documenti; ++i) {
    const RecDocumento d = documento_bench(i);
    const QByteArray k = chiave_otto_cifre(i + 1).toUtf8(), c = d.conto.toUtf8(), v = codifica(d);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding does not depend
    // on the lifetime of k, c and v.
    sqlite3_bind_text(ins, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(ins, 3, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    sqlite3_step(ins);
    // A statement that has been stepped must be reset before new values can be bound for the next
    // row.
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // The clock starts after the commit, so filling the table is not counted; preparing the query,
  // reading and decoding are.
  QElapsedTimer t;
  t.start();
  sqlite3_stmt* sel = nullptr;
  sqlite3_prepare_v2(db, "SELECT k, v FROM xx WHERE conto = '00102' ORDER BY k", -1, &sel, nullptr);
  int trovati = 0;
  while (sqlite3_step(sel) == SQLITE_ROW) {
    RecDocumento d;
    // The column pointer holds only until the next step, so the blob is copied into a QByteArray
    // before decoding.
    const QByteArray v(static_cast<const char*>(sqlite3_column_blob(sel, 1)), sqlite3_column_bytes(sel, 1));
    if (decodifica(v, d) && ddt_aperto(d)) ++trovati;
  }
  sqlite3_finalize(sel);
  const double s = t.nsecsElapsed() / 1e9;
  sqlite3_close(db);
  // The rows were generated afresh, without the marks of the registration, so all 100 DDTs should
  // still be open. Any other count gives -1 in place of a time, as does a database that cannot be
  // opened.
  return trovati == DDT_BENCH ? s : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The minimum of 20,000 keeps document 19,800, the last DDT, in the set. An argument of 5000, or
  // one that is not a number and converts to 0, also becomes 20,000.
  const int documenti = argc > 1 ? std::max(QString::fromLatin1(argv[1]).toInt(), 20000) : 20000;
  QTemporaryDir dir;
  const QString cartella = dir.path() + QLatin1Char('/');
  if (!prepara_bench(cartella, documenti)) {
    std::fprintf(stderr, "preparazione non riuscita (stato %d)\n", int(stato_archivio));
    return 1;
  }
  RichiestaRiepilogativa r;
  // The customer is requested by name, which must match the one given to account 00102 in
  // prepara_bench. The date falls after the DDTs' 1 March and before the working day of 15 March.
  r.cliente = QStringLiteral("CLIENTE SRL");
  r.numero = 1;
  r.data = QStringLiteral("14/03/2012");
  r.slot = slot_iva_riepilogativa();
  QElapsedTimer t;
  t.start();
  const EsitoRiepilogativa e = registra_riepilogativa(r);
  // The time is taken before the archives are closed, so closing them is not part of it.
  const double s = t.nsecsElapsed() / 1e9;
  vmx::chiudi_tutto();
  // A registration that gathered fewer or more than 100 DDTs did a different amount of work, so it
  // ends the program with an error instead of printing a time.
  if (!e.registrato || e.ddt != DDT_BENCH) {
    std::fprintf(stderr, "registrazione non riuscita: %d DDT (stato %d) %s\n", e.ddt, int(stato_archivio),
                 msg_testo.toUtf8().constData());
    return 1;
  }
  std::printf("fattura riepilogativa di %d DDT (%d righe) fra %d documenti: %.3f s\n", e.ddt, e.righe, documenti, s);
  std::printf("lettura SQLite semplice degli stessi record per conto, in ordine di chiave: %.3f s\n",
              sqlite_semplice_bench(cartella, documenti));
  return 0;
}
