/*
 * Extends the invoice fixture with the archives, accounts, counters and articles that sales
 * documents need. Helpers that touch an archive open it by number and close it again before
 * returning, so no handle stays open between calls. modello and riga work in memory only, and
 * istantanea reads the stored records back so that states can be compared.
 */
#include "ambiente_documenti.h"

namespace tarvo::test {

using namespace documenti;

void ArchiviDocumenti::SetUp() {
  ArchiviFatture::SetUp();
  // Archive 14 has to exist before articolo opens it below.
  for (int a : {12, 14, 15}) crea_documenti(a);
  conto("00060", "RICAVI VENDITE", "s", "00001", "00002");
  conto("00070", "RITENUTE SUBITE", "s", "00001", "00002");
  conto("00103", "CLIENTE NORD", "c", "00003", "00006");
  conto_ricavi = QStringLiteral("00060");
  conto_ritenuta = QStringLiteral("00070");
  for (const char* c : {"xx", "mm", "of", "co", "bv", "fv1", "or", "bc", "co1"})
    imposta_contatore(QString::fromLatin1(c), 0);
  articolo("A1", "VITI");
  articolo("B2");
}

void ArchiviDocumenti::TearDown() {
  conto_ricavi.clear();
  conto_ritenuta.clear();
  ArchiviFatture::TearDown();
}

void ArchiviDocumenti::crea_documenti(int archivio) {
  static const RecDocumento xx;
  static const RecArticolo ma;
  static const RecMovMagazzino mm;
  // Any number other than 12 or 14 gets the movement record. The sample only supplies its format,
  // and the casts give the branches a common type.
  const Record* campione = archivio == 12 ? static_cast<const Record*>(&xx)
                           : archivio == 14 ? static_cast<const Record*>(&ma)
                                            : static_cast<const Record*>(&mm);
  const FormatoArchivio& f = campione->formato();
  // A failed ASSERT leaves this helper only; SetUp's loop still goes on to the next archive.
  ASSERT_EQ(vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi), vmx::OK)
      << archivio;
}

void ArchiviDocumenti::articolo(const QString& codice, const QString& categoria) {
  vmx::Handle h = 0;
  apri(14, h);
  RecArticolo a;
  a.codice = codice;
  a.descrizione = QStringLiteral("Articolo ") + codice;
  a.categoria = categoria;
  a.codice_iva = QStringLiteral("22");
  metti(h, codice, a);
  vmx::VmxClose(h);
}

RecArticolo ArchiviDocumenti::leggi_articolo(const QString& codice) {
  vmx::Handle h = 0;
  RecArticolo a;
  // An archive that does not open yields a default record, not a test failure.
  if (vmx::VmxOpen(nome_archivio(14), 0, 3, h, QString()) != vmx::OK) return a;
  leggi(h, 0, vmx::GET_UGUALE, codice, a);
  vmx::VmxClose(h);
  return a;
}

void ArchiviDocumenti::documento(const QString& chiave, int slot, int32_t numero) {
  vmx::Handle h = 0;
  apri(12, h);
  RecDocumento d;
  d.numero[slot] = numero_documento_testo(numero);
  d.data[slot] = QStringLiteral("20120301");
  metti(h, chiave, d);
  vmx::VmxClose(h);
}

ModelloDocumento ArchiviDocumenti::modello(int tipo, int32_t numero) {
  ModelloDocumento m;
  m.tipo_documento = tipo;
  // VAT slots are filled from 1, and "ES" is given no rate, so it keeps the default.
  m.iva_codice[1] = QStringLiteral("22");
  m.iva_aliquota[1] = Valuta::da_double(22);
  m.iva_codice[2] = QStringLiteral("10");
  m.iva_aliquota[2] = Valuta::da_double(10);
  m.iva_codice[3] = QStringLiteral("ES");
  m.testata.numero = numero;
  m.testata.data = QStringLiteral("14/03/2012");
  m.testata.parte = QStringLiteral("CLIENTE SRL");
  m.testata.causale_trasporto = QStringLiteral("Vendita");
  azzera_pc_lettura(m);
  return m;
}

void ArchiviDocumenti::riga(ModelloDocumento& m, const QString& codice, double quantita, double prezzo,
                            const QString& iva) {
  for (int r = 1; r <= RIGHE_MODELLO; ++r) {
    // A row counts as empty by its code alone. When all rows are taken, the model is left
    // unchanged.
    if (!m.riga_codice[r].isEmpty()) continue;
    RigaDocumento v;
    v.codice = codice;
    v.quantita = quantita;
    v.prezzo = prezzo;
    v.codiva = iva;
    ASSERT_TRUE(imposta_riga(m, r, v));
    return;
  }
}

// Maps each archive number to its primary keys and raw bytes, in the order of key 0.
std::map<int, std::vector<std::pair<QString, QByteArray>>> ArchiviDocumenti::istantanea() {
  std::map<int, std::vector<std::pair<QString, QByteArray>>> out;
  for (int a : {1, 4, 5, 8, 12, 14, 15, 17, 18, 25}) {
    vmx::Handle h = 0;
    // out[a] is created by the first record read, so an archive that does not open and an empty
    // one look the same: neither has an entry.
    if (vmx::VmxOpen(nome_archivio(a), 0, 3, h, QString()) != vmx::OK) continue;
    vmx::VmxBOF(h, 0);
    QString trovata, primaria;
    QByteArray dati;
    while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK)
      out[a].emplace_back(primaria, dati);
    vmx::VmxClose(h);
  }
  return out;
}

}  // namespace tarvo::test
