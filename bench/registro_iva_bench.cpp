// The sales VAT register of a whole year to PDF, month after month as the
// user prints it from its window: a year of N sales register rows (60,000
// by default; invoices of one to three VAT rows on three VAT codes, 500
// customers, every twentieth invoice with deferred VAT), each month straight
// to the printer (here a PDF file installed as the printer). Prints the
// rows per second, the wall and CPU time, the pages and the peak resident
// memory of the process.
//
//   bench_registro_iva [--righe N] [--cartella DIR]
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

#include "anno_giornale.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "vat/registri_iva.h"
#include "vat/tabella_iva.h"

namespace {

using namespace tarvo;

// Messages counted, never shown.
struct Muti : Messaggi {
  int mostra(const QString&, int, const QString&) override {
    ++messaggi;
    return 1;
  }
  void beep() override {}
  int messaggi = 0;
};

void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

QString due(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// The archives and the year's rows, in one registration.
void scrivi_anno(int righe) {
  for (int a : {1, 4, 5, 9, 49}) crea(a, a == 1 ? static_cast<const Record&>(pc_lettura)
                                        : a == 4 ? static_cast<const Record&>(pr_lettura)
                                        : a == 5 ? static_cast<const Record&>(iv_lettura)
                                        : a == 9 ? static_cast<const Record&>(civa_lettura)
                                                 : static_cast<const Record&>(is_lettura));
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString());
  vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, QString());
  vmx::Handle iv = 0, is = 0;
  vmx::VmxOpen(nome_archivio(5), 0, 3, iv, QString());
  vmx::VmxOpen(nome_archivio(49), 0, 3, is, QString());
  vmx::Registrazione t{han_pc, han_pr, han_civa, iv, is};
  const char* codici[] = {"22", "10", "4"};
  const double aliquote[] = {22, 10, 4};
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) {
    RecCodiceIva c;
    if (i < 3) {
      c.codice = QLatin1String(codici[i]);
      c.aliquota = aliquote[i];
      c.descrizione = QStringLiteral("Iva %1%").arg(aliquote[i]);
    }
    scrivi(han_civa, iva::chiave_slot_iva(i), c, vmx::PUT_SOSTITUISCI);
  }
  for (int c = 0; c < 500; ++c) {
    RecPianoConti p;
    p.ragione_sociale = QStringLiteral("Cliente %1 S.r.l.").arg(c + 1);
    p.tipo_conto = QStringLiteral("c");
    scrivi(han_pc, QStringLiteral("%1").arg(10000 + c, 5, 10, QLatin1Char('0')), p, vmx::PUT_SOSTITUISCI);
  }
  RecProgressivo segno;
  scrivi(han_pr, QStringLiteral("regiv1"), segno, vmx::PUT_SOSTITUISCI);
  int riga = 0, fattura = 0, sospese = 0;
  const int per_mese = righe / 12;
  for (int mese = 1; mese <= 12; ++mese) {
    const int fine = mese == 12 ? righe : per_mese * mese;
    while (riga < fine) {
      ++fattura;
      const QString numero = QString::number(fattura).rightJustified(5, QLatin1Char('0'));
      const QString data = QStringLiteral("%1/%2/%3").arg(due(1 + (riga % 28)), due(mese), anno_lavoro);
      const int codici_fattura = 1 + fattura % 3;
      for (int k = 0; k < codici_fattura && riga < fine; ++k, ++riga) {
        RecIvaVendite r;
        r.mese = due(mese);
        r.numero_documento = numero;
        r.data_documento = data;
        r.data_registrazione = data;
        r.codice_cliente = QStringLiteral("%1").arg(10000 + fattura % 500, 5, 10, QLatin1Char('0'));
        r.imponibile = 100 + (riga % 997) * 1.37;
        r.codice_iva = QLatin1String(codici[k]);
        r.aliquota = numero_semplice(static_cast<int32_t>(aliquote[k]));
        r.imposta = r.imponibile * aliquote[k] / 100;
        r.registro = QStringLiteral("1");
        r.registro_numero = r.registro + numero;
        scrivi(iv, chiave_con_spazio(riga + 1), r, vmx::PUT_AGGIUNGI);
      }
      if (fattura % 20 == 0) {
        RecIvaSospesa s;
        s.chiave_fattura = QStringLiteral("1") + numero + anno_lavoro + due(mese) + data.left(2);
        s.imponibile = 100;
        s.imposta = 22;
        scrivi(is, chiave_otto_cifre(++sospese), s, vmx::PUT_AGGIUNGI);
      }
    }
  }
  t.commit();
  vmx::VmxClose(iv);
  vmx::VmxClose(is);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  int righe = 60000;
  QString cartella;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == QLatin1String("--righe")) righe = a[i + 1].toInt();
    else if (a[i] == QLatin1String("--cartella")) cartella = a[i + 1];
  }
  QTemporaryDir temporanea;
  if (cartella.isEmpty()) cartella = temporanea.path();
  QDir().mkpath(cartella);
  Muti muti;
  imposta_messaggi(&muti);
  bench::imposta_contesto(cartella);
  nomi_mesi = QStringList{QString(), "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
                          "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre", QString()};
  QElapsedTimer orologio;
  orologio.start();
  scrivi_anno(righe);
  std::printf("# year of %d sales register rows written in %.1f s\n", righe, orologio.nsecsElapsed() / 1e9);

  const QString pdf = cartella + QStringLiteral("/registro.pdf");
  stampa::imposta_fabbrica_stampante([&](QPrinter*) { return stampa::destinazione_pdf(pdf); });
  const double memoria_prima = bench::memoria_massima_mib();
  const double cpu = bench::tempo_cpu();
  orologio.restart();
  int pagine = 0;
  double dimensione = 0;
  bool ok = true;
  for (int mese = 1; mese <= 12; ++mese) {
    iva::OpzioniRegistro o;
    o.mese = mese;
    o.titolo = QStringLiteral("REGISTRO IVA VENDITE    Mese: %1  Anno: %2").arg(nomi_mesi[mese], anno_lavoro);
    o.numera_fogli = true;
    o.pagina_iniziale = pagine + 1;
    stampa::Superficie s;
    const iva::EsitoRegistro e = iva::stampa_registro_iva(o, s);
    ok = ok && e.stampato && !s.errore_stampa();
    pagine += e.pagine;
    dimensione += QFileInfo(pdf).size() / 1048576.0;
  }
  const double secondi = orologio.nsecsElapsed() / 1e9;
  std::printf("%-22s %8d rows %7d pages %8.2f s CPU %7.2f s %9.0f rows/s  PDF %6.1f MiB"
              "  peak %7.1f MiB (%.1f at start), %d messages%s\n",
              "registro_vendite", righe, pagine, secondi, bench::tempo_cpu() - cpu, righe / secondi, dimensione,
              bench::memoria_massima_mib(), memoria_prima, muti.messaggi, ok ? "" : "  FAILED");
  stampa::imposta_fabbrica_stampante({});
  vmx::chiudi_tutto();
  imposta_messaggi(nullptr);
  return ok ? 0 : 1;
}
