// A company and year ready for invoices: the archives a registration
// writes, a small chart (parents, suppliers, customers, counter-accounts and
// the VAT accounts), the VAT codes and two payment conditions.
#pragma once

#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "invoices/fattura.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

namespace tarvo::test {

class ArchiviFatture : public ::testing::Test {
 protected:
  void SetUp() override {
    cod_azienda = QStringLiteral("AB");
    anno_lavoro = QStringLiteral("2012");
    data_oggi = QStringLiteral("15/03/2012");
    maschera_data = QStringLiteral("__/__/2012");
    attesa_blocco_ms = 300;
    param_lettura = RecParametri{};
    for (int a : {1, 4, 5, 6, 8, 9, 17, 18, 19, 20, 25}) crea(a);
    apri(1, han_pc);
    apri(4, han_pr);
    apri(9, han_civa);
    conto("00001", "COSTI", "m", "", "");
    conto("00002", "ACQUISTI", "cc", "00001", "");
    conto("00003", "DEBITI", "m", "", "");
    conto("00006", "FORNITORI", "cc", "00003", "");
    conto("00100", "FORNITORE SPA", "f", "00003", "00006", "30 gg. rd");
    conto("00101", "AGENTE NERI", "ag", "00003", "00006");
    conto("00102", "CLIENTE SRL", "c", "00003", "00006", "30 gg. rd");
    conto("00011", "Iva acquisti", "s", "00001", "00002");
    conto("00012", "Iva vendite", "s", "00001", "00002");
    conto("00014", "Iva indetraibile", "s", "00001", "00002");
    conto("00050", "MERCI C/ACQUISTI", "s", "00001", "00002");
    conto("00051", "SERVIZI", "s", "00001", "00002");
    codice_iva("22", 22, 0, "Iva 22%");
    codice_iva("10", 10, 0, "Iva 10%");
    codice_iva("ES", 0, 0, "Esente art. 10");
    codice_iva("IN", 22, 100, "Indetraibile");
    apri(20, han_cpag);
    condizione("0001", "30 gg. rd", "rd", 1, 1);
    condizione("0002", "60 gg. 2 rate rd", "rd", 2, 2);
    vmx::VmxClose(han_cpag);
    for (const char* c : {"mc", "ia", "iv", "dati", "scafornrd", "scaclird", "prot1", "prot2"})
      imposta_contatore(QString::fromLatin1(c), 0);
  }
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
    attesa_blocco_ms = 10000;
    chiave_protocollo.clear();
  }

  static void crea(int archivio);
  static void apri(int archivio, int16_t& handle);
  static void metti(vmx::Handle h, const QString& chiave, const Record& r);
  static void conto(const char* codice, const char* nome, const char* tipo, const char* mastro, const char* conto_padre,
                    const char* condizione = "");
  static void codice_iva(const char* codice, double aliquota, int indetraibile, const char* descrizione);
  static void condizione(const char* chiave, const char* descrizione, const char* tipo, int rate, int mesi);
  static void imposta_contatore(const QString& chiave, int32_t valore);
  static int32_t contatore(const QString& chiave);
  static RecPianoConti leggi_conto(const QString& codice);

  // Every record of an archive of the current company and year, in
  // primary-key order (the archive is opened and closed here).
  template <typename R> static std::vector<R> tutti(int archivio) {
    std::vector<R> out;
    vmx::Handle h = 0;
    if (vmx::VmxOpen(nome_archivio(archivio), 0, 3, h, QString()) != vmx::OK) return out;
    R r;
    vmx::VmxBOF(h, 0);
    while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK) out.push_back(r);
    vmx::VmxClose(h);
    return out;
  }
  static QStringList chiavi(int archivio);
  // Whether another station could take the lock on a counter now.
  static bool libero(const QString& chiave);

  // One supplier invoice of a single row, 100 at 22 %, total 122.
  static fatture::DatiFattura fattura_semplice();

  CartellaDati dir;
  MessaggiScriptati msg;
};

}  // namespace tarvo::test
