// The communication of VAT operations on a year of registers, a plain
// program:
//   bench_comunicazione [--cartella DIR] [sales rows ...]
// For each size (by default 60,000 and 600,000 sales rows; the purchases are
// half as many) it writes a year of sales and purchase VAT rows (invoices of
// one to three rows over six registers, 500 customers, a third of them
// without VAT number, 300 suppliers) and a plain SQLite copy of the same rows, then runs, each in a
// process of its own so that its peak memory is its own:
// - ours: the three loads of the resident lists and the transmission file of
//   what they loaded;
// - the peer: the same three lists as three SQLite GROUP BY queries (register
//   and number, sums, the threshold, the partner joined from the accounts)
//   whose rows are written as 1,800-byte records to a file; beside it the
//   bare GROUP BY of the sales alone.
// Each is run three times; the table gives the fastest time of each step and
// the highest peak. The file's size is checked against its rows.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include <sqlite3.h>

#include "anno_giornale.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "vat/comunicazione_iva.h"
#include "vat/tabella_iva.h"

namespace {

using namespace tarvo;

struct MutiComunicazione : Messaggi {
  int mostra(const QString&, int, const QString&) override { return 1; }
  void beep() override {}
};

void crea_archivio(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

QString cinque(int n) { return QString::number(n).rightJustified(5, QLatin1Char('0')); }

void contesto(const QString& cartella) {
  dir_dati = cartella + QLatin1Char('/');
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2026");
}

// The year's rows, each register in one registration, and the same rows
// with the accounts in the plain SQLite copy "copia.sqlite". The invoices
// go round six VAT registers, each numbered from 1, so that a register's
// numbers keep to their five digits; false when a row could not be written.
bool scrivi_registri(const QString& cartella, int vendite, int acquisti) {
  contesto(cartella);
  for (int a : {1, 5, 6, 9})
    crea_archivio(a, a == 1   ? static_cast<const Record&>(pc_lettura)
                     : a == 5 ? static_cast<const Record&>(iv_lettura)
                     : a == 6 ? static_cast<const Record&>(ia_lettura)
                              : static_cast<const Record&>(civa_lettura));
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, QString());
  vmx::Handle iv = 0, ia = 0;
  vmx::VmxOpen(nome_archivio(5), 0, 3, iv, QString());
  vmx::VmxOpen(nome_archivio(6), 0, 3, ia, QString());

  sqlite3* db = nullptr;
  sqlite3_open((cartella + QStringLiteral("/copia.sqlite")).toUtf8().constData(), &db);
  sqlite3_exec(db,
               "CREATE TABLE conti(codice TEXT PRIMARY KEY, nome TEXT, piva TEXT, cf TEXT);"
               "CREATE TABLE iv(registro INT, numero INT, data TEXT, conto TEXT, imponibile REAL, imposta REAL,"
               " codice_iva TEXT);"
               "CREATE TABLE ia(registro INT, protocollo INT, numero TEXT, data TEXT, conto TEXT, imponibile REAL,"
               " imposta REAL, codice_iva TEXT); BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt *ins_c = nullptr, *ins_v = nullptr, *ins_a = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO conti VALUES(?1, ?2, ?3, ?4)", -1, &ins_c, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO iv VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &ins_v, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO ia VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &ins_a, nullptr);
  auto testo = [](sqlite3_stmt* s, int i, const QString& t) {
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
  };
  auto esegui = [](sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
  };

  vmx::Registrazione t{han_pc, han_civa, iv, ia};
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) {
    RecCodiceIva c;
    if (i < 3) c.codice = QString::fromLatin1(i == 0 ? "22" : i == 1 ? "10" : "4");
    scrivi(han_civa, iva::chiave_slot_iva(i), c, vmx::PUT_SOSTITUISCI);
  }
  for (int c = 0; c < 800; ++c) {
    RecPianoConti p;
    p.ragione_sociale = QStringLiteral("Conto %1 & C. S.r.l.").arg(c + 1);
    p.tipo_conto = c < 500 ? QStringLiteral("c") : QStringLiteral("f");
    if (c % 3 != 2 || c >= 500) p.partita_iva = QString::number(10000000000LL + c);
    else p.codice_fiscale = QStringLiteral("RSSMRA70A01F%1X").arg(c % 1000, 3, 10, QLatin1Char('0'));
    scrivi(han_pc, cinque(10000 + c), p, vmx::PUT_SOSTITUISCI);
    testo(ins_c, 1, cinque(10000 + c));
    testo(ins_c, 2, p.ragione_sociale);
    testo(ins_c, 3, p.partita_iva);
    testo(ins_c, 4, p.codice_fiscale);
    esegui(ins_c);
  }
  const char* codici[] = {"22", "10", "4"};
  constexpr int REGISTRI = 6;
  bool scritti = true;
  for (int acquisto = 0; acquisto < 2; ++acquisto) {
    const int righe = acquisto ? acquisti : vendite;
    int riga = 0, fattura = 0;
    while (riga < righe) {
      ++fattura;
      const int numero = (fattura - 1) / REGISTRI + 1;
      const int registro = 1 + (fattura - 1) % REGISTRI;
      const int per_fattura = 1 + fattura % 3;
      const int mese = 1 + int((qint64(riga) * 12) / righe);
      const QString data = QStringLiteral("%1/%2/2026").arg(1 + fattura % 28, 2, 10, QLatin1Char('0'))
                               .arg(mese, 2, 10, QLatin1Char('0'));
      const QString conto = cinque(acquisto ? 10500 + fattura % 300 : 10000 + fattura % 500);
      for (int k = 0; k < per_fattura && riga < righe; ++k, ++riga) {
        const double imponibile = 500.0 + (fattura * 37 + k * 11) % 9000 + 0.25 * k;
        const double imposta = imponibile * (k == 0 ? 0.22 : 0.10);
        const QString reg = QString::number(registro);
        sqlite3_stmt* s = acquisto ? ins_a : ins_v;
        int b = 1;
        sqlite3_bind_int(s, b++, registro);
        sqlite3_bind_int(s, b++, numero);
        if (acquisto) {
          RecIvaAcquisti a;
          a.mese = data.mid(3, 2);
          a.protocollo = cinque(numero);
          a.numero_documento = QStringLiteral("%1/26").arg(numero);
          a.data_documento = a.data_registrazione = data;
          a.codice_fornitore = conto;
          a.imponibile = imponibile;
          a.imposta = imposta;
          a.codice_iva = QLatin1String(codici[k]);
          a.registro = reg;
          a.registro_protocollo = reg + a.protocollo;
          scritti = scritti && scrivi(ia, chiave_con_spazio(riga + 1), a, vmx::PUT_AGGIUNGI) == vmx::OK;
          testo(s, b++, a.numero_documento);
        } else {
          RecIvaVendite v;
          v.mese = data.mid(3, 2);
          v.numero_documento = cinque(numero);
          v.data_documento = v.data_registrazione = data;
          v.codice_cliente = conto;
          v.imponibile = imponibile;
          v.imposta = imposta;
          v.codice_iva = QLatin1String(codici[k]);
          v.registro = reg;
          v.registro_numero = reg + v.numero_documento;
          scritti = scritti && scrivi(iv, chiave_con_spazio(riga + 1), v, vmx::PUT_AGGIUNGI) == vmx::OK;
        }
        testo(s, b++, data);
        testo(s, b++, conto);
        sqlite3_bind_double(s, b++, imponibile);
        sqlite3_bind_double(s, b++, imposta);
        testo(s, b++, QLatin1String(codici[k]));
        esegui(s);
      }
    }
  }
  t.commit();
  vmx::VmxClose(iv);
  vmx::VmxClose(ia);
  vmx::chiudi_tutto();
  sqlite3_finalize(ins_c);
  sqlite3_finalize(ins_v);
  sqlite3_finalize(ins_a);
  sqlite3_exec(db,
               "COMMIT; CREATE INDEX iv_reg ON iv(registro, numero); CREATE INDEX ia_reg ON ia(registro, protocollo)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return scritti;
}

// The figures of one step, written by the process that ran it for the
// benchmark to read: "name seconds" lines.
void scrivi_figure(const QString& cartella, const std::vector<std::pair<QString, double>>& figure) {
  QFile f(cartella + QStringLiteral("/figure.txt"));
  if (!f.open(QIODevice::WriteOnly)) return;
  for (const auto& [nome, secondi] : figure) f.write(QStringLiteral("%1 %2\n").arg(nome).arg(secondi, 0, 'f', 6).toUtf8());
}

std::map<QString, double> leggi_figure(const QString& cartella) {
  std::map<QString, double> out;
  QFile f(cartella + QStringLiteral("/figure.txt"));
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& riga : f.readAll().split('\n')) {
    const QList<QByteArray> p = riga.split(' ');
    if (p.size() == 2) out[QString::fromUtf8(p[0])] = p[1].toDouble();
  }
  f.close();
  f.remove();
  return out;
}

// Ours: the three loads, then the file; the figures and the file's size.
int passo_comunicazione(const QString& cartella) {
  contesto(cartella);
  MutiComunicazione muti;
  imposta_messaggi(&muti);
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  using namespace comunicazione;
  ListeComunicazione liste;
  std::vector<std::pair<QString, double>> figure;
  const char* nomi[] = {"vendite", "acquisti", "senza_piva"};
  int i = 0;
  size_t righe = 0;
  for (Elenco e : {Elenco::Vendite, Elenco::Acquisti, Elenco::SenzaPiva}) {
    QElapsedTimer t;
    t.start();
    EsitoCaricamento r = carica_elenco(e, {}, false);
    figure.emplace_back(QLatin1String(nomi[i++]), t.nsecsElapsed() / 1e9);
    if (!r.completo) return 1;
    righe += r.righe.size();
    righe_di(liste, e) = std::move(r.righe);
  }
  DatiContribuente d;
  d.codice_fiscale = QStringLiteral("01234567890");
  d.partita_iva = QStringLiteral("01234567890");
  d.denominazione = QStringLiteral("Prova srl");
  d.comune_sede = QStringLiteral("Bologna");
  d.provincia_sede = QStringLiteral("BO");
  d.anno = anno_lavoro;
  QElapsedTimer t;
  t.start();
  QString errore;
  const QString percorso = percorso_comunicazione(d.codice_fiscale, d.anno);
  if (scrivi_file_comunicazione(percorso, d, liste, errore) != EsitoFile::Scritto) {
    std::fprintf(stderr, "file non scritto: %s\n", qPrintable(errore));
    return 1;
  }
  figure.emplace_back(QStringLiteral("file"), t.nsecsElapsed() / 1e9);
  figure.emplace_back(QStringLiteral("righe"), double(righe));
  figure.emplace_back(QStringLiteral("byte"), double(QFile(percorso).size()));
  vmx::chiudi_tutto();
  imposta_messaggi(nullptr);
  scrivi_figure(cartella, figure);
  return QFile(percorso).size() == qint64((righe + 2) * 1800) ? 0 : 1;
}

// The peer: the three lists as GROUP BY queries on the copy, each row of
// them written as a record of 1,800 bytes.
int passo_sqlite(const QString& cartella) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((cartella + QStringLiteral("/copia.sqlite")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                      nullptr) != SQLITE_OK)
    return 1;
  FILE* out = std::fopen((cartella + QStringLiteral("/pari.spe")).toUtf8().constData(), "wb");
  if (!out) return 1;
  const char* interrogazioni[] = {
      // sales to customers with a VAT number
      "SELECT c.nome, c.piva, g.data, g.numero, g.imponibile, g.imposta FROM"
      " (SELECT registro, numero, max(data) AS data, conto, sum(imponibile) AS imponibile, sum(imposta) AS imposta"
      "  FROM iv WHERE substr(data, 7, 4) = '2026' GROUP BY registro, numero HAVING sum(imponibile) >= 3000) g"
      " JOIN conti c ON c.codice = g.conto WHERE trim(c.piva) <> '' ORDER BY g.registro, g.numero",
      // purchases from suppliers with a VAT number
      "SELECT c.nome, c.piva, g.data, g.numero, g.imponibile, g.imposta FROM"
      " (SELECT registro, protocollo, max(data) AS data, max(numero) AS numero, conto, sum(imponibile) AS imponibile,"
      "  sum(imposta) AS imposta FROM ia WHERE substr(data, 7, 4) = '2026' GROUP BY registro, protocollo"
      "  HAVING sum(imponibile) >= 3000) g"
      " JOIN conti c ON c.codice = g.conto WHERE trim(c.piva) <> '' ORDER BY g.registro, g.protocollo",
      // sales to customers with a tax code and no VAT number
      "SELECT c.nome, c.cf, g.data, g.numero, g.imponibile, g.imposta FROM"
      " (SELECT registro, numero, max(data) AS data, conto, sum(imponibile) AS imponibile, sum(imposta) AS imposta"
      "  FROM iv WHERE substr(data, 7, 4) = '2026' GROUP BY registro, numero HAVING sum(imponibile) >= 3000) g"
      " JOIN conti c ON c.codice = g.conto WHERE trim(c.piva) = '' AND trim(c.cf) <> ''"
      " ORDER BY g.registro, g.numero",
  };
  const char* nomi[] = {"vendite", "acquisti", "senza_piva"};
  std::vector<std::pair<QString, double>> figure;
  char record[1801];
  for (int q = 0; q < 3; ++q) {
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, interrogazioni[q], -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::memset(record, ' ', 1797);
      const int n = std::snprintf(record, sizeof record, "2%-11.11s%-8.8s%-15.15s1%09lld%09lld",
                                  reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                  reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                  reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                                  static_cast<long long>(sqlite3_column_double(st, 4)),
                                  static_cast<long long>(sqlite3_column_double(st, 5)));
      if (n > 0 && n < 1797) record[n] = ' ';
      std::memcpy(record + 1797, "A\r\n", 3);
      std::fwrite(record, 1, 1800, out);
    }
    sqlite3_finalize(st);
    figure.emplace_back(QLatin1String(nomi[q]), t.nsecsElapsed() / 1e9);
  }
  std::fclose(out);
  // The bare grouping of the sales alone, without partners or records.
  QElapsedTimer t;
  t.start();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT registro, numero, conto, sum(imponibile), sum(imposta) FROM iv"
                     " GROUP BY registro, numero HAVING sum(imponibile) >= 3000",
                     -1, &st, nullptr);
  long gruppi = 0;
  while (sqlite3_step(st) == SQLITE_ROW) ++gruppi;
  sqlite3_finalize(st);
  figure.emplace_back(QStringLiteral("group_by"), t.nsecsElapsed() / 1e9);
  sqlite3_close(db);
  scrivi_figure(cartella, figure);
  return gruppi > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.size() == 4 && a[1] == QLatin1String("--passo"))
    return a[2] == QLatin1String("comunicazione") ? passo_comunicazione(a[3]) : passo_sqlite(a[3]);

  QTemporaryDir temporanea;
  QString base = temporanea.path();
  std::vector<int> misure;
  for (int i = 1; i < a.size(); ++i) {
    if (a[i] == QLatin1String("--cartella") && i + 1 < a.size()) {
      base = a[++i];
      continue;
    }
    bool ok = false;
    const int n = a[i].toInt(&ok);
    if (!ok || n < 2) {
      std::fprintf(stderr, "uso: bench_comunicazione [--cartella DIR] [righe vendite ...]\n");
      return 2;
    }
    misure.push_back(n);
  }
  if (misure.empty()) misure = {60000, 600000};

  std::printf("%-22s %-12s %9s %9s %9s %9s %9s %9s\n", "righe (vend.+acq.)", "", "vendite", "acquisti",
              "senza P.IVA", "file", "totale", "picco");
  for (int vendite : misure) {
    const QString cartella = base + QStringLiteral("/%1").arg(vendite);
    QDir(cartella).removeRecursively();
    QDir().mkpath(cartella);
    QElapsedTimer t;
    t.start();
    if (!scrivi_registri(cartella, vendite, vendite / 2)) {
      std::fprintf(stderr, "%d righe vendite non scritte per intero\n", vendite);
      return 1;
    }
    std::printf("%d + %d righe scritte in %.1f s\n", vendite, vendite / 2, t.elapsed() / 1000.0);
    for (const char* passo : {"comunicazione", "sqlite"}) {
      std::map<QString, double> migliori;
      double picco = 0;
      bool ok = true;
      for (int volta = 0; volta < 3; ++volta) {
        const bench::FiguraProcesso f = bench::esegui_misurato(
            {QCoreApplication::applicationFilePath(), QStringLiteral("--passo"), QLatin1String(passo), cartella});
        ok = ok && f.ok;
        picco = std::max(picco, f.mib);
        for (const auto& [nome, valore] : leggi_figure(cartella))
          migliori[nome] = migliori.count(nome) ? std::min(migliori[nome], valore) : valore;
      }
      const bool nostro = QLatin1String(passo) == QLatin1String("comunicazione");
      const double totale = migliori["vendite"] + migliori["acquisti"] + migliori["senza_piva"] + migliori["file"];
      std::printf("%-22s %-12s %8.3fs %8.3fs %8.3fs %8.3fs %8.3fs %5.0f MiB%s\n",
                  qPrintable(QStringLiteral("%1 + %2").arg(vendite).arg(vendite / 2)),
                  nostro ? "Tarvo" : "SQLite", migliori["vendite"], migliori["acquisti"], migliori["senza_piva"],
                  migliori["file"], totale, picco, ok ? "" : "  (NON riuscito)");
      if (nostro)
        std::printf("%-22s %-12s %.0f righe, file di %.1f MB\n", "", "", migliori["righe"], migliori["byte"] / 1e6);
      else
        std::printf("%-22s %-12s %8.3fs  (GROUP BY delle sole vendite, senza conti e record)\n", "", "",
                    migliori["group_by"]);
    }
    QDir(cartella).removeRecursively();
  }
  return 0;
}
