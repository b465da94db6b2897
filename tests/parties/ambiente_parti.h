// A company and year (AB, 2023) with the chart of accounts, the counters and
// the payment conditions, created empty in a temporary data folder; a test
// can add the next year's chart and counters, parties and instalments.
#pragma once

#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "parties/anagrafica.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

namespace tarvo::test {

class ArchiviParti : public ::testing::Test {
 protected:
  // Company and year are set before any nome_archivio call. The counter starts at 50, so the first
  // code a registration takes is 00051. A derived fixture that overrides this must call it first,
  // since it opens the handles.
  void SetUp() override {
    cod_azienda = QStringLiteral("AB");
    anno_lavoro = QStringLiteral("2023");
    data_oggi = QStringLiteral("15/03/2023");
    attesa_blocco_ms = 300;
    crea(nome_archivio(1), pc_lettura);
    crea(nome_archivio(4), pr_lettura);
    crea(nome_archivio(20), cpag_lettura);
    apri(nome_archivio(1), han_pc);
    apri(nome_archivio(4), han_pr);
    imposta_contatore(han_pr, 50);
  }
  // Runs before the member dir is destroyed, so the archives are closed while their folder still
  // exists. Simulated faults and the shortened wait are global and would otherwise reach the next
  // test.
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
    attesa_blocco_ms = 10000;
  }

  // The sample record supplies only its format, meaning key length, size and field list; none of
  // its data is stored.
  static void crea(const QString& base, const Record& campione) {
    const FormatoArchivio& f = campione.formato();
    ASSERT_EQ(vmx::VmxCreate(base, f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi), vmx::OK)
        << base.toStdString();
  }
  static void apri(const QString& base, int16_t& handle) {
    ASSERT_EQ(vmx::VmxOpen(base, 0, 3, handle, QString()), vmx::OK) << base.toStdString();
  }
  // Replacing mode lets a test write the same key again, as imposta_contatore does to reset a
  // counter.
  static void metti(vmx::Handle h, const QString& chiave, const Record& r) {
    ASSERT_EQ(scrivi(h, chiave, r, vmx::PUT_SOSTITUISCI), vmx::OK) << chiave.toStdString();
  }
  static void imposta_contatore(vmx::Handle h, int32_t valore) {
    RecProgressivo p;
    p.valore = valore;
    metti(h, QStringLiteral("conto"), p);
  }
  static int32_t contatore(vmx::Handle h) {
    RecProgressivo p;
    // EXPECT is used because ASSERT cannot return from a function that yields a value; a failed
    // read marks the test failed and still returns p.valore.
    EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("conto"), p), vmx::OK);
    return p.valore;
  }
  // An account of kind `tipo` under `codice`, with its derived fields.
  static RecPianoConti conto(const QString& tipo, const QString& nome) {
    RecPianoConti r;
    r.tipo_conto = tipo;
    r.ragione_sociale = nome;
    return r;
  }
  static void metti_conto(vmx::Handle h, const QString& codice, RecPianoConti r) {
    // Kinds c and f derive their fields from the code as well, other kinds only rebuild the name
    // keys. The record is taken by value, so the caller's copy stays unchanged.
    if (r.tipo_conto == u"c" || r.tipo_conto == u"f") deriva_campi_conto(r, codice, nullptr, QString());
    else ricostruisci_chiavi_nome(r);
    metti(h, codice, r);
  }
  static bool leggi_conto(vmx::Handle h, const QString& codice, RecPianoConti& r) {
    return leggi(h, 0, vmx::GET_UGUALE, codice, r) == vmx::OK;
  }
  static QStringList codici(vmx::Handle h) {
    QStringList out;
    // Moves to the start first, because GET_SUCCESSIVO continues from the current position. Any
    // status other than OK ends the list, so a read error looks like its end.
    vmx::VmxBOF(h, 0);
    QString trovata, primaria;
    QByteArray dati;
    while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK) out << primaria;
    return out;
  }
  // The next year's chart and counters (2024), opened into the handles given.
  void crea_anno_successivo(int32_t contatore_conto) {
    const QString base = dir_dati + QStringLiteral("2024AB");
    crea(base + QStringLiteral("pc"), pc_lettura);
    crea(base + QStringLiteral("pr"), pr_lettura);
    apri(base + QStringLiteral("pc"), pc_2024);
    apri(base + QStringLiteral("pr"), pr_2024);
    imposta_contatore(pr_2024, contatore_conto);
  }

  CartellaDati dir;
  MessaggiScriptati msg;
  // Both stay 0 until crea_anno_successivo opens them.
  int16_t pc_2024 = 0, pr_2024 = 0;
};

}  // namespace tarvo::test
