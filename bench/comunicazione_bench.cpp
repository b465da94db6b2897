// The communication of VAT operations on a year of registers, a plain
// program:
//   bench_comunicazione [sales rows, default 60000] [purchase rows, default 30000]
// writes a year of sales and purchase VAT rows (invoices of one to three
// rows, 500 customers, a third of them without VAT number, 300 suppliers),
// then times the three loads of the resident lists and the transmission
// file of what they loaded, with the peak resident memory, beside one plain
// SQLite GROUP BY (register and number, sums) on a copy of the same rows.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include <sqlite3.h>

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

double memoria_massima_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void crea_archivio(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

// CPU seconds of the process so far (the machine may be busy: wall time
// alone says little).
double cpu_secondi() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

QString cinque(int n) { return QString::number(n).rightJustified(5, QLatin1Char('0')); }

struct RigaCopia {
  int registro;
  int numero;
  QString conto;
  double imponibile, imposta;
};

// The year's rows, each register in one registration; the rows also kept
// for the plain copy.
void scrivi_registri(int vendite, int acquisti, std::vector<RigaCopia>& copia) {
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
  }
  const char* codici[] = {"22", "10", "4"};
  for (int acquisto = 0; acquisto < 2; ++acquisto) {
    const int righe = acquisto ? acquisti : vendite;
    int riga = 0, numero = 0;
    while (riga < righe) {
      ++numero;
      const int per_fattura = 1 + numero % 3;
      const int mese = 1 + (riga * 12) / righe;
      const QString data = QStringLiteral("%1/%2/2026").arg(1 + numero % 28, 2, 10, QLatin1Char('0'))
                               .arg(mese, 2, 10, QLatin1Char('0'));
      const QString conto = cinque(acquisto ? 10500 + numero % 300 : 10000 + numero % 500);
      const int registro = 1 + numero % 2;
      for (int k = 0; k < per_fattura && riga < righe; ++k, ++riga) {
        const double imponibile = 500.0 + (numero * 37 + k * 11) % 9000 + 0.25 * k;
        const double imposta = imponibile * (k == 0 ? 0.22 : 0.10);
        const QString reg = QString::number(registro);
        if (acquisto) {
          RecIvaAcquisti a;
          a.mese = data.mid(3, 2);
          a.protocollo = cinque(numero);
          a.numero_documento = QStringLiteral("F%1/26").arg(numero);
          a.data_documento = a.data_registrazione = data;
          a.codice_fornitore = conto;
          a.imponibile = imponibile;
          a.imposta = imposta;
          a.codice_iva = QLatin1String(codici[k]);
          a.registro = reg;
          a.registro_protocollo = reg + a.protocollo;
          scrivi(ia, chiave_con_spazio(riga + 1), a, vmx::PUT_AGGIUNGI);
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
          scrivi(iv, chiave_con_spazio(riga + 1), v, vmx::PUT_AGGIUNGI);
          copia.push_back({registro, numero, conto, imponibile, imposta});
        }
      }
    }
  }
  t.commit();
  vmx::VmxClose(iv);
  vmx::VmxClose(ia);
}

void query_sqlite(const QString& cartella, const std::vector<RigaCopia>& copia) {
  sqlite3* db = nullptr;
  sqlite3_open((cartella + QStringLiteral("copia.sqlite")).toUtf8().constData(), &db);
  sqlite3_exec(db, "CREATE TABLE iv(registro INT, numero INT, conto TEXT, imponibile REAL, imposta REAL); BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO iv VALUES(?1, ?2, ?3, ?4, ?5)", -1, &ins, nullptr);
  for (const RigaCopia& r : copia) {
    sqlite3_bind_int(ins, 1, r.registro);
    sqlite3_bind_int(ins, 2, r.numero);
    const QByteArray c = r.conto.toUtf8();
    sqlite3_bind_text(ins, 3, c.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(ins, 4, r.imponibile);
    sqlite3_bind_double(ins, 5, r.imposta);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT; CREATE INDEX iv_reg ON iv(registro, numero)", nullptr, nullptr, nullptr);
  QElapsedTimer tempo;
  tempo.start();
  const double cpu = cpu_secondi();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT registro, numero, conto, SUM(imponibile), SUM(imposta) FROM iv "
                     "GROUP BY registro, numero HAVING SUM(imponibile) >= 3000",
                     -1, &st, nullptr);
  long gruppi = 0;
  while (sqlite3_step(st) == SQLITE_ROW) ++gruppi;
  sqlite3_finalize(st);
  sqlite3_close(db);
  std::printf("%-36s %8.3f s (CPU %.3f s)   %ld fatture\n", "SQLite GROUP BY (vendite)", tempo.elapsed() / 1000.0,
              cpu_secondi() - cpu, gruppi);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int vendite = argc > 1 ? std::atoi(argv[1]) : 60000;
  const int acquisti = argc > 2 ? std::atoi(argv[2]) : 30000;
  QTemporaryDir dir;
  dir_dati = dir.path() + QLatin1Char('/');
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2026");
  MutiComunicazione muti;
  imposta_messaggi(&muti);
  std::vector<RigaCopia> copia;
  QElapsedTimer tempo;
  tempo.start();
  scrivi_registri(vendite, acquisti, copia);
  std::printf("%d righe vendite, %d righe acquisti scritte in %.1f s\n", vendite, acquisti, tempo.elapsed() / 1000.0);

  using namespace comunicazione;
  ListeComunicazione liste;
  for (Elenco e : {Elenco::Vendite, Elenco::Acquisti, Elenco::SenzaPiva}) {
    tempo.restart();
    const double cpu = cpu_secondi();
    EsitoCaricamento r = carica_elenco(e, {}, false);
    const double s = tempo.elapsed() / 1000.0;
    std::printf("%-36s %8.3f s (CPU %.3f s)   %zu righe, memoria massima %.0f MiB\n",
                qPrintable(QStringLiteral("carica \"%1\"").arg(titolo_pagina(e))), s, cpu_secondi() - cpu,
                r.righe.size(), memoria_massima_mib());
    righe_di(liste, e) = std::move(r.righe);
  }
  DatiContribuente d;
  d.codice_fiscale = QStringLiteral("01234567890");
  d.partita_iva = QStringLiteral("01234567890");
  d.denominazione = QStringLiteral("Prova srl");
  d.comune_sede = QStringLiteral("Bologna");
  d.provincia_sede = QStringLiteral("BO");
  d.anno = anno_lavoro;
  tempo.restart();
  QString errore;
  double cpu = cpu_secondi();
  const QByteArray file = componi_file(d, liste, errore);
  const double composto = tempo.elapsed() / 1000.0, cpu_composto = cpu_secondi() - cpu;
  cpu = cpu_secondi();
  tempo.restart();
  const bool scritto = !file.isEmpty() &&
                       scrivi_file_intero(percorso_comunicazione(d.codice_fiscale, d.anno), file, errore);
  std::printf("%-36s %8.3f s (CPU %.3f s)   %lld byte, memoria massima %.0f MiB\n", "file composto", composto,
              cpu_composto, static_cast<long long>(file.size()), memoria_massima_mib());
  std::printf("%-36s %8.3f s (CPU %.3f s)   %s\n", "file scritto", tempo.elapsed() / 1000.0, cpu_secondi() - cpu,
              scritto ? "scritto" : "NON scritto");
  vmx::chiudi_tutto();
  query_sqlite(dir_dati, copia);
  imposta_messaggi(nullptr);
  return 0;
}
