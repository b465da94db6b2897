// Registration of purchase invoices of nine rows, one transaction each, on a
// chart of 5,000 accounts. Prints the time per invoice and the invoices per
// second. Usage: bench_fatture [invoices] (10000 by default).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "invoices/registra_fattura.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

using namespace tarvo;

namespace {

// Builds a throwaway company in a temporary directory, fills its chart and VAT codes in one
// transaction, then times a loop that fills and registers one invoice per turn. The archive names
// depend on the globals set at the start of main, so those come before creation, and creation
// before opening. The exit code is 0 only when each invoice asked for was registered.
void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

// Stores one chart record under codice. The name keys are rebuilt after the name is set and before
// the write, because the invoices refer to accounts by name.
void conto(const QString& codice, const QString& nome, const char* tipo, const char* mastro, const char* padre) {
  RecPianoConti r;
  r.ragione_sociale = nome;
  r.tipo_conto = QString::fromLatin1(tipo);
  r.codice_mastro = QString::fromLatin1(mastro);
  r.codice_conto = QString::fromLatin1(padre);
  ricostruisci_chiavi_nome(r);
  scrivi(han_pc, codice, r, vmx::PUT_SOSTITUISCI);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int fatture_da_fare = argc > 1 ? std::atoi(argv[1]) : 10000;
  QTemporaryDir dir;
  dir_dati = dir.path() + QLatin1Char('/');
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2012");
  data_oggi = QStringLiteral("15/03/2012");
  crea(1, RecPianoConti{});
  crea(4, RecProgressivo{});
  crea(6, RecIvaAcquisti{});
  crea(8, RecMovContabili{});
  crea(9, RecCodiceIva{});
  crea(19, RecScadFornitori{});
  crea(20, RecCodicePagamento{});
  crea(25, RecRigaRegistrazione{});
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString());
  vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, QString());
  {
    // Kept in its own block so that the setup is committed and closed before the clock starts.
    vmx::Registrazione t{han_pc, han_civa};
    conto(QStringLiteral("00001"), QStringLiteral("COSTI"), "m", "", "");
    conto(QStringLiteral("00002"), QStringLiteral("ACQUISTI"), "cc", "00001", "");
    conto(QStringLiteral("00011"), QStringLiteral("Iva acquisti"), "s", "00001", "00002");
    conto(QStringLiteral("00014"), QStringLiteral("Iva indetraibile"), "s", "00001", "00002");
    // Codes are padded to five digits (100 becomes 00100) but names are not. Accounts 100 to 199
    // get type f, the rest s.
    for (int i = 100; i < 5000; ++i)
      conto(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("CONTO %1").arg(i),
            i < 200 ? "f" : "s", "00001", "00002");
    for (const char* c : {"22", "10", "04"}) {
      RecCodiceIva iva;
      iva.codice = QString::fromLatin1(c);
      iva.aliquota = iva.codice.toDouble();
      scrivi(han_civa, iva.codice, iva, vmx::PUT_SOSTITUISCI);
    }
    t.commit();
  }
  const fatture::Descrittore& k = fatture::descrittore(fatture::Specie::FatturaAcquisto);
  QElapsedTimer orologio;
  orologio.start();
  int registrate = 0;
  for (int n = 0; n < fatture_da_fare; ++n) {
    fatture::DatiFattura d;
    d.data_registrazione = QDate(2012, 3, 14);
    d.data_documento = QDate(2012, 3, 10);
    d.registro = 1;
    d.numero_documento = n + 1;
    d.protocollo = n + 1;
    d.descrizione = QStringLiteral("Fattura acquisto");
    // Stays within the type f accounts: n = 150 gives CONTO 150, n = 200 is back at CONTO 100.
    d.parte = QStringLiteral("CONTO %1").arg(100 + n % 100);
    const char* codici[] = {"22", "10", "04"};
    for (int i = 0; i < fatture::RIGHE_GRIGLIA; ++i) {
      const double imponibile = 10.0 + i + (n % 7);
      const QString codice = QString::fromLatin1(codici[i % 3]);
      const double iva = fatture::iva_riga(imponibile, codice.toDouble()).a_double();
      // Row accounts run from 200 to 4999, apart from those used for parte: n = 1, i = 0 gives
      // CONTO 209.
      d.righe[i] = {QStringLiteral("CONTO %1").arg(200 + (n * 9 + i) % 4800), imponibile, codice, iva};
    }
    // Summed from the rows just filled, so that the total agrees with them.
    d.totale = fatture::totale_righe(d.righe).a_double();
    if (fatture::registra_fattura(d, k, fatture::Modo::Nuovo).registrata) ++registrate;
  }
  // Covers filling d as well as registering it, but not the closing of the archives.
  const double secondi = orologio.nsecsElapsed() / 1e9;
  std::printf("fatture registrate: %d di %d (9 righe, piano di 5000 conti)\n", registrate, fatture_da_fare);
  std::printf("tempo totale: %.2f s; %.3f ms a fattura; %.1f fatture al secondo\n", secondi,
              1000.0 * secondi / fatture_da_fare, fatture_da_fare / secondi);
  // Closes the archives while their directory still exists; dir removes it when main returns.
  vmx::chiudi_tutto();
  return registrate == fatture_da_fare ? 0 : 1;
}
