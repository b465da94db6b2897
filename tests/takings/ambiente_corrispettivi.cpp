/*
 * Builds the company the takings tests run on and gives them sample entries, a way to post them
 * and ways to read back what was stored. The set-up adds archives, accounts and counters to those
 * of the invoice tests. A test then takes a sample, changes it if needed, posts it and compares
 * journal lines and account totals.
 */
#include "ambiente_corrispettivi.h"

#include <cmath>

#include "journal/registrazione_giornale.h"

namespace tarvo::test {

void ArchiviCorrispettivi::SetUp() {
  ArchiviFatture::SetUp();
  const RecIvaCorrispettivi ic;
  const RecIvaSospesa is;
  // Key length, record size and field list come from the record type itself, so the archives
  // created follow its layout.
  for (const auto& [archivio, r] : {std::pair<int, const Record*>{7, &ic}, {49, &is}}) {
    const FormatoArchivio& f = r->formato();
    EXPECT_EQ(vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi), vmx::OK);
  }
  // The last two arguments are the parents, whose totals also move: 172 of cash on 00020 shows on
  // 00005 and 00004 too.
  conto("00004", "DISPONIBILITA'", "m", "", "");
  conto("00005", "CASSA E BANCHE", "cc", "00004", "");
  conto("00020", "CASSA", "s", "00004", "00005");
  conto("00007", "RICAVI", "m", "", "");
  conto("00008", "VENDITE", "cc", "00007", "");
  conto("00060", "VENDITE AL BANCO", "s", "00007", "00008");
  conto("00061", "VENDITE ESENTI", "s", "00007", "00008");
  conto("00013", "Iva corrispettivi", "s", "00001", "00002");
  conto("00025", "Iva differita", "s", "00001", "00002");
  // Counters hold the last number used: with ic at 11, the next register rows are 12 and 13.
  for (const char* c : {"co1", "co2", "ic", "is"}) imposta_contatore(QString::fromLatin1(c), 0);
}

corrispettivi::DatiCorrispettivo ArchiviCorrispettivi::corrispettivo_semplice() {
  corrispettivi::DatiCorrispettivo d;
  d.data_registrazione = QDate(2012, 3, 14);
  d.numero_documento = 5;
  d.data_documento = QDate(2012, 3, 12);
  d.descrizione = QStringLiteral("Corrispettivo");
  d.conto = QStringLiteral("CASSA");
  d.totale = 172;
  d.registro = 1;
  // The rows must add up to the total: 100 + 22 + 50 + 0 = 172; one cent off is refused.
  d.righe[0] = {QStringLiteral("VENDITE AL BANCO"), 100, QStringLiteral("22"), 22};
  d.righe[1] = {QStringLiteral("VENDITE ESENTI"), 50, QStringLiteral("ES"), 0};
  return d;
}

fatture::DatiFattura ArchiviCorrispettivi::fattura_differita() {
  fatture::DatiFattura d;
  d.data_registrazione = QDate(2012, 3, 14);
  d.registro = 1;
  d.numero_documento = 7;
  d.data_documento = QDate(2012, 3, 10);
  d.descrizione = QStringLiteral("Fattura vendita");
  d.parte = QStringLiteral("CLIENTE SRL");
  d.totale = 1220;
  d.righe[0] = {QStringLiteral("VENDITE AL BANCO"), 1000, QStringLiteral("22"), 220};
  return d;
}

// The posting may change the document number, so it works on the by-value copy and the caller's
// data stays reusable.
fatture::Esito ArchiviCorrispettivi::registra(corrispettivi::DatiCorrispettivo d) {
  return corrispettivi::registra_corrispettivo(d, fatture::Modo::Nuovo);
}

std::vector<RecMovContabili> ArchiviCorrispettivi::righe_di(const QString& numero) {
  return leggi_righe_registrazione(numero, 0);
}

// Rounding to whole cents lets totals be compared exactly: 172.00 gives 17200, and a negative
// -2.20 gives -220.
std::pair<int64_t, int64_t> ArchiviCorrispettivi::cent(const QString& codice) {
  const RecPianoConti p = leggi_conto(codice);
  return {std::llround(p.progressivo_dare * 100), std::llround(p.progressivo_avere * 100)};
}

}  // namespace tarvo::test
