// A year of documents, a plain program:
//   bench_elenco_documenti [documents, default 20000, at least 100]
//     seconds (wall and CPU) of the issued-documents list of the invoices, of the
//     suspended DDT list and of the cancellation of a summary invoice of 100
//     DDTs (which walks every document to release them), each beside a
//     plain SQLite read of the same records from a copy (a table with the
//     slot numbers as indexed columns), decoded.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "documents/annullamento_documento.h"
#include "documents/documenti_sospesi.h"
#include "documents/elenco_documenti.h"
#include "documents/fattura_riepilogativa.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

using namespace tarvo;
using namespace tarvo::documenti;

namespace {

// Ties four places together: how many DDTs documento_bench gives customer 00102, the smallest year
// main accepts, the number the summary invoice must gather and the number its cancellation must
// reopen for exit code 0.
constexpr int DDT_RIEPILOGO = 100;
constexpr int CLIENTI_BENCH = 50;

// Wall and CPU seconds since the start or the last riparti().
struct Cronometro {
  // The clock member is read by its initialiser and the timer starts in the constructor, so
  // declaring a Cronometro already begins the measure.
  QElapsedTimer t;
  std::clock_t c = std::clock();
  Cronometro() { t.start(); }
  void riparti() {
    t.restart();
    c = std::clock();
  }
  double muro() const { return t.nsecsElapsed() / 1e9; }
  // std::clock counts the processor time of the process, so time spent waiting on the disk shows
  // in muro() but not here.
  double cpu() const { return double(std::clock() - c) / CLOCKS_PER_SEC; }
};

// Every question answered Yes; what is shown goes to stderr.
class MessaggiSi : public Messaggi {
 public:
  // Only styles 36 and 292 count as questions: they get RISPOSTA_SI and print nothing. Any other
  // style is printed and gets RISPOSTA_OK. Using stderr keeps stdout for the results.
  int mostra(const QString& testo, int stile, const QString&) override {
    if (stile != 36 && stile != 292) std::fprintf(stderr, "messaggio: %s\n", testo.toUtf8().constData());
    return stile == 36 || stile == 292 ? RISPOSTA_SI : RISPOSTA_OK;
  }
  void beep() override {}
};

// The sample record serves only to reach formato(), which supplies the key length, the record size
// and the field list; its contents are not written.
bool crea_archivio(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  return vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi) == vmx::OK;
}

bool conto_bench(vmx::Handle h, const QString& codice, const QString& nome, const char* tipo, const char* mastro,
                 const char* padre) {
  RecPianoConti r;
  r.ragione_sociale = nome;
  r.citta = QStringLiteral("BOLOGNA");
  r.tipo_conto = QString::fromLatin1(tipo);
  r.codice_mastro = QString::fromLatin1(mastro);
  r.codice_conto = QString::fromLatin1(padre);
  // Works on the record itself, so it stands after the name is set and before the write.
  ricostruisci_chiavi_nome(r);
  return scrivi(h, codice, r, vmx::PUT_SOSTITUISCI) == vmx::OK;
}

// How far apart the DDTs of the summary invoice stand: every 200th
// document, closer in a year too small to hold 100 of them that way.
int passo_riepilogo(int documenti) { return std::clamp(documenti / DDT_RIEPILOGO, 1, 200); }

// Document i: every passo_riepilogo-th (up to 100) a DDT of customer 00102
// for the summary invoice; of the others a third DDTs, two thirds deferred
// invoices, of 50 other customers, dated along the year, with 10 lines and
// 2 VAT slots.
RecDocumento documento_bench(int i, int documenti) {
  RecDocumento d;
  const int passo = passo_riepilogo(documenti);
  // With 20000 documents the step is 200 and i = 0, 200, ... 19800 are the 100 DDTs. With 250 the
  // step is 2, and the second test stops at i = 198, leaving 200 to 249 to the other customers.
  const bool nostro = i % passo == 0 && i / passo < DDT_RIEPILOGO;
  // The others get codes 00200 to 00249, the same range prepara_bench writes to the chart of
  // accounts; change both together.
  d.conto = nostro ? QStringLiteral("00102") : QStringLiteral("%1").arg(200 + i % CLIENTI_BENCH, 5, 10, QLatin1Char('0'));
  const int slot = nostro ? 4 : (i % 3 == 0 ? 4 : 6);
  // Numbers run from 1 to 99999 and then start again, so i = 99999 gets 1. The record key, made
  // from i + 1 by the caller, does not repeat.
  d.numero[slot] = numero_documento_testo(1 + i % 99999);
  // Spreads i over days 1 to 360. With 20000 documents, i = 10000 gives day 181, hence month 1 +
  // 180 / 30 = 7 and day 1 + 180 % 28 = 13: 20120713. The remainder by 28 keeps the day valid in
  // February too.
  const int giorno = 1 + (i * 360 / std::max(documenti, 1)) % 360;
  d.data[slot] = QStringLiteral("2012%1%2").arg(1 + (giorno - 1) / 30, 2, 10, QLatin1Char('0'))
                     .arg(1 + (giorno - 1) % 28, 2, 10, QLatin1Char('0'));
  const int righe = nostro ? 2 : 10;
  // Rows are filled from index 1. Ten rows add up to 10.5 * 55 = 577.50 of goods and 127.05 of
  // VAT; the two rows of a summary DDT to 31.50 and 6.93.
  for (int r = 1; r <= righe; ++r) {
    d.codice_riga[r] = QStringLiteral("ART%1").arg(r);
    d.descrizione_riga[r] = QStringLiteral("Articolo %1").arg(r);
    d.quantita_riga[r] = r;
    d.prezzo_riga[r] = 10.5;
    d.importo_riga[r] = 10.5 * r;
    d.codiva_riga[r] = QStringLiteral("22");
    d.totale_merce += d.importo_riga[r];
  }
  d.codiva_iva[1] = QStringLiteral("22");
  d.aliquota_iva[1] = 22;
  d.imponibile_iva[1] = d.totale_merce;
  d.imposta_iva[1] = d.totale_merce * 0.22;
  d.vettore_nome = QStringLiteral("RAPIDA SRL");
  d.colli = 3;
  d.peso_lordo = 12.5;
  d.data_trasporto = d.data[slot];
  return d;
}

bool prepara_bench(const QString& cartella, int documenti) {
  // These globals come before the archive calls below, which are given no folder, company or year
  // as arguments.
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2012");
  data_oggi = QStringLiteral("31/12/2012");
  maschera_data = QStringLiteral("__/__/2012");
  conto_ricavi = QStringLiteral("00060");
  attesa_blocco_ms = 60000;
  // The first creation that fails ends the preparation, and main then prints stato_archivio.
  if (!crea_archivio(1, RecPianoConti{}) || !crea_archivio(4, RecProgressivo{}) ||
      !crea_archivio(5, RecIvaVendite{}) || !crea_archivio(8, RecMovContabili{}) ||
      !crea_archivio(9, RecCodiceIva{}) || !crea_archivio(12, RecDocumento{}) ||
      !crea_archivio(14, RecArticolo{}) || !crea_archivio(15, RecMovMagazzino{}) ||
      !crea_archivio(17, RecScadClientiRd{}) || !crea_archivio(18, RecScadClientiRb{}) ||
      !crea_archivio(20, RecCodicePagamento{}) || !crea_archivio(25, RecRigaRegistrazione{}))
    return false;
  // Handles for the filling only: chiudi_tutto closes them below, and the global handles are
  // opened afterwards.
  vmx::Handle pc = 0, pr = 0, xx = 0, civa = 0;
  vmx::VmxOpen(nome_archivio(1), 0, 3, pc, {});
  vmx::VmxOpen(nome_archivio(4), 0, 3, pr, {});
  vmx::VmxOpen(nome_archivio(9), 0, 3, civa, {});
  vmx::VmxOpen(nome_archivio(12), 0, 3, xx, {});
  // The chain stops at the first failed write. The name of 00102 must stay equal to the customer
  // main puts in the summary request, and 00060 is the account set in conto_ricavi.
  bool ok = conto_bench(pc, "00001", "COSTI", "m", "", "") && conto_bench(pc, "00002", "ACQUISTI", "cc", "00001", "") &&
            conto_bench(pc, "00003", "CREDITI", "m", "", "") && conto_bench(pc, "00006", "CLIENTI", "cc", "00003", "") &&
            conto_bench(pc, "00102", "CLIENTE SRL", "c", "00003", "00006") &&
            conto_bench(pc, "00012", "Iva vendite", "s", "00001", "00002") &&
            conto_bench(pc, "00060", "RICAVI VENDITE", "s", "00001", "00002");
  for (int c = 0; c < CLIENTI_BENCH && ok; ++c)
    ok = conto_bench(pc, QStringLiteral("%1").arg(200 + c, 5, 10, QLatin1Char('0')),
                     QStringLiteral("CLIENTE %1").arg(c), "c", "00003", "00006");
  // Each counter starts from a default record; "xx" is written again once the documents are in.
  for (const char* c : {"xx", "mc", "iv", "fv1", "dati"}) {
    RecProgressivo p;
    ok = ok && scrivi(pr, QString::fromLatin1(c), p, vmx::PUT_SOSTITUISCI) == vmx::OK;
  }
  RecCodiceIva v;
  v.codice = QStringLiteral("22");
  v.aliquota = 22;
  ok = ok && scrivi(civa, QStringLiteral("22"), v, vmx::PUT_SOSTITUISCI) == vmx::OK;
  {
    // One transaction holds all the documents, and the block ends it before the counter is written
    // and the archives are closed. A failed write stops the loop and skips the commit.
    vmx::Transazione t({xx});
    for (int i = 0; i < documenti && ok; ++i)
      ok = scrivi(xx, chiave_otto_cifre(i + 1), documento_bench(i, documenti), vmx::PUT_AGGIUNGI) == vmx::OK;
    ok = ok && t.commit() == vmx::OK;
  }
  RecProgressivo p;
  // Equals the highest key written, since the keys run from 1 to documenti.
  p.valore = documenti;
  ok = ok && scrivi(pr, QStringLiteral("xx"), p, vmx::PUT_SOSTITUISCI) == vmx::OK;
  // Runs on failure as well, because ok is tested only in the return. The three archives reopened
  // there stay open on the global handles while main measures.
  vmx::chiudi_tutto();
  return ok && vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, {}) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, {}) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, {}) == vmx::OK;
}

// The same records (the summary invoice's too) in a plain SQLite table with
// the DDT and invoice numbers as indexed columns.
sqlite3* copia_semplice(const QString& cartella) {
  // The caller owns the connection and closes it; null is returned only when the database does not
  // open.
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("semplice.db")).toUtf8().constData(), &db) != SQLITE_OK) return nullptr;
  // The indexes are partial, and their conditions are repeated word for word in main's queries.
  // SQLite can use a partial index only when the query's condition implies the index's, so the two
  // must change together.
  sqlite3_exec(db,
               "CREATE TABLE xx (k TEXT PRIMARY KEY, c4 TEXT, c6 TEXT, v BLOB);"
               "CREATE INDEX xx4 ON xx (c4, k) WHERE c4 <> ''; CREATE INDEX xx6 ON xx (c6, k) WHERE c6 <> ''",
               nullptr, nullptr, nullptr);
  // Without an explicit transaction SQLite would commit each INSERT by itself, which is far
  // slower.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO xx VALUES (?, ?, ?, ?)", -1, &ins, nullptr);
  vmx::Handle h = 0;
  vmx::VmxOpen(nome_archivio(12), 0, 3, h, {});
  vmx::VmxBOF(h, 0);
  RecDocumento d;
  QString k;
  while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, d, &k) == vmx::OK) {
    // The record is encoded again with codifica, so that lettura_semplice can read the blob back
    // with decodifica.
    const QByteArray kb = k.toUtf8(), c4 = d.numero[4].toUtf8(), c6 = d.numero[6].toUtf8(), v = codifica(d);
    sqlite3_bind_text(ins, 1, kb.constData(), int(kb.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, c4.constData(), int(c4.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 3, c6.constData(), int(c6.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(ins, 4, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    sqlite3_step(ins);
    // A statement that has been stepped must be reset before new values can be bound to it for the
    // next record.
    sqlite3_reset(ins);
  }
  vmx::VmxClose(h);
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return db;
}

// Reads and decodes the rows of `sql`; wall and CPU seconds, and the rows
// in `righe`.
std::pair<double, double> lettura_semplice(sqlite3* db, const char* sql, int& righe) {
  // Starts before the statement is prepared, so the plain read is charged for its preparation as
  // well as for its rows.
  Cronometro t;
  sqlite3_stmt* sel = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &sel, nullptr);
  righe = 0;
  while (sqlite3_step(sel) == SQLITE_ROW) {
    RecDocumento d;
    // The query must return the blob as its first column. The bytes are copied here, as SQLite's
    // pointer does not outlast the next step.
    const QByteArray v(static_cast<const char*>(sqlite3_column_blob(sel, 0)), sqlite3_column_bytes(sel, 0));
    // A row that cannot be decoded is left out of the count, so the printed number is of records
    // really decoded.
    if (decodifica(v, d)) ++righe;
  }
  sqlite3_finalize(sel);
  return {t.muro(), t.cpu()};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The summary invoice gathers 100 DDTs: a year of fewer documents cannot
  // hold it, and a count that is not a number is refused, not replaced.
  bool numero = true;
  // toInt clears the flag on text such as "abc"; with no argument the flag stays true and the
  // default holds.
  const int documenti = argc > 1 ? QString::fromLatin1(argv[1]).toInt(&numero) : 20000;
  if (!numero || documenti < DDT_RIEPILOGO || argc > 2) {
    std::fprintf(stderr, "uso: bench_elenco_documenti [documenti, da %d in su; 20000 se non indicato]\n",
                 DDT_RIEPILOGO);
    return 2;
  }
  MessaggiSi si;
  imposta_messaggi(&si);
  QTemporaryDir dir;
  const QString cartella = dir.path() + QLatin1Char('/');
  if (!prepara_bench(cartella, documenti)) {
    std::fprintf(stderr, "preparazione non riuscita (stato %d)\n", int(stato_archivio));
    return 1;
  }
  RichiestaRiepilogativa r;
  r.cliente = QStringLiteral("CLIENTE SRL");
  r.numero = 99999;
  r.data = QStringLiteral("31/12/2012");
  r.slot = slot_iva_riepilogativa();
  // Recorded outside the measures. Only the 100 DDTs of 00102 may be gathered; another count means
  // that the cancellation would not be the one described.
  const EsitoRiepilogativa e = registra_riepilogativa(r);
  if (!e.registrato || e.ddt != DDT_RIEPILOGO) {
    std::fprintf(stderr, "fattura riepilogativa non registrata: %d DDT\n", e.ddt);
    return 1;
  }
  // Copied after the summary invoice is recorded and before it is cancelled, so the plain reads
  // see the year as the two lists see it.
  sqlite3* db = copia_semplice(cartella);
  if (!db) return 1;

  Cronometro t;
  const auto fatture = elenco_documenti(6, true, {}, {});
  const std::pair<double, double> s_fatture{t.muro(), t.cpu()};
  t.riparti();
  // Also the starting point for riaperti: the gathered DDTs are not in it, and must be back after
  // the cancellation.
  const ElencoSospesi ddt = elenco_sospesi(SOSP_DDT);
  const std::pair<double, double> s_ddt{t.muro(), t.cpu()};
  t.riparti();
  DocumentoDaAnnullare trovato;
  // The search is part of the cancellation's time, and fills the record that annulla_documento
  // receives.
  const bool cercato = cerca_da_annullare(ANN_FATTURA, 99999, trovato) == EsitoRicercaAnnullamento::Trovato;
  const EsitoAnnullamento annullato = annulla_documento(ANN_FATTURA, 99999, trovato);
  const std::pair<double, double> s_annullo{t.muro(), t.cpu()};
  if (!cercato || annullato != EsitoAnnullamento::Annullato) {
    std::fprintf(stderr, "annullamento non riuscito\n");
    return 1;
  }
  // The second list is made after s_annullo is taken, so it adds nothing to the printed times.
  const int riaperti = static_cast<int>(elenco_sospesi(SOSP_DDT).righe.size() - ddt.righe.size());

  int n_fatture = 0, n_ddt = 0, n_tutti = 0;
  const auto q_fatture = lettura_semplice(db, "SELECT v FROM xx WHERE c6 <> '' ORDER BY c6, k", n_fatture);
  const auto q_ddt = lettura_semplice(db, "SELECT v FROM xx WHERE c4 <> '' ORDER BY c4, k", n_ddt);
  const auto q_tutti = lettura_semplice(db, "SELECT v FROM xx ORDER BY k", n_tutti);
  sqlite3_close(db);
  vmx::chiudi_tutto();
  // Detached while si still exists, since main's local object is what the program was pointed at.
  imposta_messaggi(nullptr);

  std::printf("%d documenti dell'anno; secondi (tempo reale / CPU)\n", documenti);
  std::printf("elenco fatture emesse: %.3f / %.3f (%zu righe); SQLite semplice per numero: %.3f / %.3f (%d record)\n",
              s_fatture.first, s_fatture.second, fatture.size(), q_fatture.first, q_fatture.second, n_fatture);
  std::printf("DDT sospesi: %.3f / %.3f (%lld righe); SQLite semplice per numero: %.3f / %.3f (%d record)\n",
              s_ddt.first, s_ddt.second, static_cast<long long>(ddt.righe.size()), q_ddt.first, q_ddt.second, n_ddt);
  std::printf("annullamento della fattura riepilogativa di %d DDT: %.3f / %.3f (%d DDT riaperti); "
              "SQLite semplice di tutti i record: %.3f / %.3f (%d record)\n",
              e.ddt, s_annullo.first, s_annullo.second, riaperti, q_tutti.first, q_tutti.second, n_tutti);
  // The run is also a check: it fails unless exactly 100 DDTs became suspended again.
  return riaperti == DDT_RIEPILOGO ? 0 : 1;
}
