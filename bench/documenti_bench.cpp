// The registration of an issued invoice of 100 rows on 25 VAT codes, a plain
// program:
//   bench_documenti [invoices per station, default 20]
//     milliseconds per registration in this process, and per revision of
//     the same invoice left unchanged; registrations per
//     second with 1 and 4 station processes at once on one company; and the
//     same records (the document, 100 movements, 100 articles, the journal
//     lines, 25 VAT rows and the counters) written by plain SQLite
//     statements in one transaction, for comparison.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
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

// The same records written with plain SQLite statements, one transaction
// per invoice; milliseconds per invoice.
double sqlite_semplice(const QString& cartella, int n) {
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("semplice.db")).toUtf8().constData(), &db) != SQLITE_OK) return -1;
  for (const char* t : {"pr", "iv", "mc", "xx", "ma", "mm"}) {
    const QByteArray sql = QByteArray("CREATE TABLE ") + t + " (k TEXT PRIMARY KEY, v BLOB)";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
  }
  sqlite3_stmt* ins = nullptr;
  auto metti = [&](const char* tabella, const QString& chiave, const Record& r) {
    const QByteArray sql = QByteArray("INSERT OR REPLACE INTO ") + tabella + " VALUES (?, ?)";
    sqlite3_prepare_v2(db, sql.constData(), -1, &ins, nullptr);
    const QByteArray k = chiave.toUtf8();
    const QByteArray v = codifica(r);
    sqlite3_bind_text(ins, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(ins, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    sqlite3_step(ins);
    sqlite3_finalize(ins);
  };
  QElapsedTimer t;
  t.start();
  int mov = 0, riga = 0, iva = 0;
  for (int i = 0; i < n; ++i) {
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
    for (int l = 0; l < 3; ++l) {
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
  }
  const double ms = double(t.nsecsElapsed()) / 1e6 / n;
  sqlite3_close(db);
  return ms;
}

int misura(const QString& programma, int per_stazione) {
  {
    QTemporaryDir dir;
    const QString cartella = dir.path() + QLatin1Char('/');
    if (!prepara(cartella) || !apri_stazione_bench(cartella)) return 1;
    QElapsedTimer t;
    t.start();
    int fallite = 0;
    for (int i = 0; i < per_stazione; ++i) {
      ModelloDocumento m = fattura(i + 1);
      if (!registra_documento(m).registrato) ++fallite;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6 / per_stazione;
    // Each invoice revised unchanged: undone and posted again in place.
    t.restart();
    int revisioni_fallite = 0;
    for (int i = 0; i < per_stazione; ++i) {
      ModelloDocumento m = fattura(0);
      DocumentoCaricato c;
      if (carica_revisione(m, TIPO_FATTURA, i + 1, c) != EsitoRevisione::Caricato ||
          !registra_revisione(m, c).registrato)
        ++revisioni_fallite;
    }
    const double ms_revisione = double(t.nsecsElapsed()) / 1e6 / per_stazione;
    vmx::chiudi_tutto();
    std::printf("fattura di %d righe su %d codici iva: %.1f ms per registrazione (%d fallite)\n", RIGHE_BENCH,
                SLOT_MODELLO, ms, fallite);
    std::printf("la stessa fattura revisionata senza modifiche: %.1f ms per revisione (%d fallite)\n", ms_revisione,
                revisioni_fallite);
    std::printf("stessi record con SQLite semplice, una transazione per fattura: %.1f ms\n",
                sqlite_semplice(cartella, per_stazione));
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
  return misura(app.applicationFilePath(), a.size() > 1 ? a[1].toInt() : 20);
}
