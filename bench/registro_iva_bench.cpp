// The sales VAT register of a whole year to PDF, month after month as the
// user prints it from its window: a year of N sales register rows (60,000
// by default; invoices of one to three VAT rows on three VAT codes, 500
// customers, every twentieth invoice with deferred VAT), each month straight
// to the printer (here a PDF file installed as the printer), side by side in
// one run with the plain-text ledger tool (Debian's `ledger`) printing a
// journal of the same rows (`ledger -f FILE print`: a transaction an invoice,
// a posting a register row, so N postings). Prints for each round the rows
// per second, the wall and CPU time, the pages and the peak resident memory
// of the process, and the ledger tool's wall and CPU time; then the best of
// the rounds and the register's ratio to the ledger tool.
//
//   bench_registro_iva [--righe N] [--cartella DIR] [--giri R]
//
// R rounds (3 by default) alternate the register and the peer.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// The year's rows as a journal of the ledger tool: a transaction an invoice,
// each register row a virtual posting of its total on the customer's account.
bool scrivi_ledger(const QString& percorso) {
  QFile f(percorso);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  vmx::Handle iv = 0;
  if (vmx::VmxOpen(nome_archivio(5), 0, 3, iv, QString()) != vmx::OK) return false;
  QByteArray out;
  QString numero;
  RecIvaVendite r;
  vmx::VmxBOF(iv, 2);
  while (leggi_posizione(iv, 2, vmx::GET_SUCCESSIVO, r) == vmx::OK) {
    if (r.numero_documento != numero) {
      numero = r.numero_documento;
      const QString& d = r.data_documento;
      out += (QStringLiteral("\n") + d.mid(6, 4) + QLatin1Char('/') + d.mid(3, 2) + QLatin1Char('/') + d.left(2) +
              QStringLiteral(" * Fattura ") + numero + QLatin1Char('\n'))
                 .toUtf8();
    }
    out += "    (Clienti:" + r.codice_cliente.toUtf8() + ")  " +
           QByteArray::number(r.imponibile + r.imposta, 'f', 2) + " EUR\n";
  }
  vmx::VmxClose(iv);
  return f.write(out) == out.size() && f.flush();
}

// The peer: `ledger -f FILE print` into a file; its wall time and CPU time.
bool esegui_ledger(const QString& giornale, const QString& uscita, double& secondi, double& cpu) {
  const QByteArray anno = giornale.toLocal8Bit();
  const QByteArray file = uscita.toLocal8Bit();
  QElapsedTimer orologio;
  orologio.start();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(127);
    dup2(fd, 1);
    execlp("ledger", "ledger", "-f", anno.constData(), "print", static_cast<char*>(nullptr));
    _exit(127);
  }
  int stato = 0;
  rusage u{};
  if (pid < 0 || wait4(pid, &stato, 0, &u) != pid) return false;
  secondi = orologio.nsecsElapsed() / 1e9;
  auto t = [](const timeval& v) { return v.tv_sec + v.tv_usec / 1e6; };
  cpu = t(u.ru_utime) + t(u.ru_stime);
  return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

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
  int giri = 3;
  QString cartella;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == QLatin1String("--righe")) righe = a[i + 1].toInt();
    else if (a[i] == QLatin1String("--cartella")) cartella = a[i + 1];
    else if (a[i] == QLatin1String("--giri")) giri = std::max(1, a[i + 1].toInt());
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

  const QString giornale = cartella + QStringLiteral("/registro.ledger");
  if (!scrivi_ledger(giornale)) std::printf("# the ledger journal could not be written\n");
  const QString pdf = cartella + QStringLiteral("/registro.pdf");
  stampa::imposta_fabbrica_stampante([&](QPrinter*) { return stampa::destinazione_pdf(pdf); });
  const double memoria_prima = bench::memoria_massima_mib();
  bool ok = true;
  double migliore = 1e300, migliore_cpu = 1e300, pari = 1e300, pari_cpu = 1e300;
  auto registro = [&] {
    const double cpu = bench::tempo_cpu();
    orologio.restart();
    int pagine = 0;
    double dimensione = 0;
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
    const double usata = bench::tempo_cpu() - cpu;
    migliore = std::min(migliore, secondi);
    migliore_cpu = std::min(migliore_cpu, usata);
    std::printf("%-22s %8d rows %7d pages %8.2f s CPU %7.2f s %9.0f rows/s  PDF %6.1f MiB"
                "  peak %7.1f MiB (%.1f at start), %d messages%s\n",
                "registro_vendite", righe, pagine, secondi, usata, righe / secondi, dimensione,
                bench::memoria_massima_mib(), memoria_prima, muti.messaggi, ok ? "" : "  FAILED");
    std::fflush(stdout);
  };
  auto peer = [&] {
    double secondi = 0, usata = 0;
    const bool fatto = esegui_ledger(giornale, cartella + QStringLiteral("/ledger_print.txt"), secondi, usata);
    if (fatto) {
      pari = std::min(pari, secondi);
      pari_cpu = std::min(pari_cpu, usata);
    }
    std::printf("%-22s %8d rows %7s pages %8.2f s CPU %7.2f s %9.0f rows/s%s\n", "ledger_print", righe, "-",
                secondi, usata, righe / std::max(secondi, 1e-9), fatto ? "" : "  FAILED (is ledger installed?)");
    std::fflush(stdout);
  };
  for (int giro = 0; giro < giri; ++giro) {
    if (giro % 2) {
      peer();
      registro();
    } else {
      registro();
      peer();
    }
  }
  if (pari < 1e300)
    std::printf("# best of %d round(s): register %.2f s (CPU %.2f s), ledger print %.2f s (CPU %.2f s): "
                "%.2f x ledger (CPU %.2f x)\n",
                giri, migliore, migliore_cpu, pari, pari_cpu, migliore / pari, migliore_cpu / pari_cpu);
  stampa::imposta_fabbrica_stampante({});
  vmx::chiudi_tutto();
  imposta_messaggi(nullptr);
  return ok ? 0 : 1;
}
