/*
 * Builds the archives the invoice tests run on, fills them and reads them back. An archive is
 * created from the layout of its record type, then opened on a handle, and the helpers that store
 * a chart account, a VAT code, a payment condition or a counter all write through metti on shared
 * handles that must be open by then. The key listing and the lock probe open a handle of their own
 * and close it again.
 */
#include "ambiente.h"

namespace tarvo::test {

void ArchiviFatture::crea(int archivio) {
  static const RecPianoConti pc;
  static const RecProgressivo pr;
  static const RecIvaVendite iv;
  static const RecIvaAcquisti ia;
  static const RecMovContabili mc;
  static const RecCodiceIva civa;
  static const RecScadClientiRd sd;
  static const RecScadClientiRb st;
  static const RecScadFornitori sf;
  static const RecCodicePagamento cpag;
  static const RecRigaRegistrazione tt;
  static const RecUltimaContropartita nx;
  static const RecParametri param;
  const Record* campione = nullptr;
  switch (archivio) {
    case 1: campione = &pc; break;
    case 4: campione = &pr; break;
    case 5: campione = &iv; break;
    case 6: campione = &ia; break;
    case 8: campione = &mc; break;
    case 9: campione = &civa; break;
    case 17: campione = &sd; break;
    case 18: campione = &st; break;
    case 19: campione = &sf; break;
    case 20: campione = &cpag; break;
    case 22: campione = &param; break;
    case 51: campione = &nx; break;
    // Archive 25 has no case and takes the layout of RecRigaRegistrazione here. So does any other
    // number not listed, without an error, so an archive with another layout needs its own case.
    default: campione = &tt; break;
  }
  const FormatoArchivio& f = campione->formato();
  // A failed ASSERT leaves just this function: SetUp goes on with the next archive, and later
  // failures may follow from this one.
  ASSERT_EQ(vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi), vmx::OK)
      << archivio;
}

void ArchiviFatture::apri(int archivio, int16_t& handle) {
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(archivio), 0, 3, handle, QString()), vmx::OK) << archivio;
}

// Writing over an existing key is expected: SetUp stores the counter "prot1" as 0 and a test then
// sets it to 36.
void ArchiviFatture::metti(vmx::Handle h, const QString& chiave, const Record& r) {
  ASSERT_EQ(scrivi(h, chiave, r, vmx::PUT_SOSTITUISCI), vmx::OK) << chiave.toStdString();
}

void ArchiviFatture::conto(const char* codice, const char* nome, const char* tipo, const char* mastro,
                           const char* conto_padre, const char* condizione) {
  RecPianoConti r;
  r.ragione_sociale = QString::fromLatin1(nome);
  r.tipo_conto = QString::fromLatin1(tipo);
  r.codice_mastro = QString::fromLatin1(mastro);
  r.codice_conto = QString::fromLatin1(conto_padre);
  r.condizione_pagamento = QString::fromLatin1(condizione);
  // Stays after the assignments and before the write, so that the stored record has keys that
  // match its name.
  ricostruisci_chiavi_nome(r);
  metti(han_pc, QString::fromLatin1(codice), r);
}

void ArchiviFatture::codice_iva(const char* codice, double aliquota, int indetraibile, const char* descrizione) {
  RecCodiceIva r;
  r.codice = QString::fromLatin1(codice);
  r.aliquota = aliquota;
  r.indetraibile = static_cast<int16_t>(indetraibile);
  r.descrizione = QString::fromLatin1(descrizione);
  metti(han_civa, r.codice, r);
}

// SetUp closes han_cpag after its two conditions; a test that adds another must open archive 20 on
// it first.
void ArchiviFatture::condizione(const char* chiave, const char* descrizione, const char* tipo, int rate, int mesi) {
  RecCodicePagamento c;
  c.descrizione = QString::fromLatin1(descrizione);
  c.tipo = QString::fromLatin1(tipo);
  c.numero_rate = static_cast<int16_t>(rate);
  c.mesi_prima_rata = static_cast<int16_t>(mesi);
  metti(han_cpag, QString::fromLatin1(chiave), c);
}

void ArchiviFatture::imposta_contatore(const QString& chiave, int32_t valore) {
  RecProgressivo p;
  p.valore = valore;
  metti(han_pr, chiave, p);
}

int32_t ArchiviFatture::contatore(const QString& chiave) {
  RecProgressivo p;
  leggi(han_pr, 0, vmx::GET_UGUALE, chiave, p);
  return p.valore;
}

RecPianoConti ArchiviFatture::leggi_conto(const QString& codice) {
  RecPianoConti r;
  leggi(han_pc, 0, vmx::GET_UGUALE, codice, r);
  return r;
}

QStringList ArchiviFatture::chiavi(int archivio) {
  QStringList out;
  vmx::Handle h = 0;
  if (vmx::VmxOpen(nome_archivio(archivio), 0, 3, h, QString()) != vmx::OK) return out;
  // Positions before the first record, so that the first GET_SUCCESSIVO returns it. An archive
  // that does not open gives the same empty list as one without records.
  vmx::VmxBOF(h, 0);
  QString trovata, primaria;
  QByteArray dati;
  while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK) out << primaria;
  vmx::VmxClose(h);
  return out;
}

bool ArchiviFatture::libero(const QString& chiave) {
  vmx::Handle h = 0;
  if (vmx::VmxOpen(nome_archivio(4), 0, 3, h, QString()) != vmx::OK) return false;
  // Tried on a separate handle, so a lock still held elsewhere shows as a refusal. No unlock call
  // follows: closing the handle ends the probe.
  const bool ok = vmx::VmxLock(h, chiave) == vmx::OK;
  vmx::VmxClose(h);
  return ok;
}

fatture::DatiFattura ArchiviFatture::fattura_semplice() {
  fatture::DatiFattura d;
  d.data_registrazione = QDate(2012, 3, 14);
  d.registro = 1;
  d.numero_documento = 4711;
  d.data_documento = QDate(2012, 3, 10);
  d.descrizione = QStringLiteral("Fattura acquisto");
  d.protocollo = 37;
  d.parte = QStringLiteral("FORNITORE SPA");
  d.totale = 122;
  // Account, taxable amount, VAT code, VAT: 100 at 22 % gives 22, and 100 + 22 is the total above.
  // Nothing is computed here, so a changed row needs a changed total.
  d.righe[0] = {QStringLiteral("MERCI C/ACQUISTI"), 100, QStringLiteral("22"), 22};
  return d;
}

}  // namespace tarvo::test
