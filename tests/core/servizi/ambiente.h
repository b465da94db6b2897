// A company and year with the archives the shared services use, created
// empty in a temporary data folder; counters, accounts and conditions are
// added by the tests.
#pragma once

#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

namespace tarvo::test {

// The fixture members are built before SetUp and destroyed after TearDown, so the data folder
// exists for as long as an archive is open. Only accounts and counters are opened here; a test
// opens the others it needs with apri.
class ArchiviServizi : public ::testing::Test {
 protected:
  void SetUp() override {
    cod_azienda = QStringLiteral("AB");
    anno_lavoro = QStringLiteral("2023");
    data_oggi = QStringLiteral("15/03/2023");
    // A short wait keeps the tests that meet a held lock quick; TearDown sets 10000 again because
    // the variable is global.
    attesa_blocco_ms = 300;
    crea(1, pc_lettura);
    crea(4, pr_lettura);
    crea(5, iv_lettura);
    crea(6, ia_lettura);
    crea(7, ic_lettura);
    crea(8, mc_lettura);
    crea(12, xx_lettura);
    crea(15, mm_lettura);
    crea(17, sd_lettura);
    crea(18, st_lettura);
    crea(19, sf_lettura);
    crea(20, cpag_lettura);
    crea(25, tt_lettura);
    apri(1, han_pc);
    apri(4, han_pr);
  }
  void TearDown() override {
    // A simulated fault that was never reached must go first, or it could strike a later test.
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
    attesa_blocco_ms = 10000;
  }

  // Key length, record size and field list come from the sample record's own format, so the
  // archive matches what the record encodes.
  static void crea(int archivio, const Record& campione) {
    const FormatoArchivio& f = campione.formato();
    ASSERT_EQ(vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi),
              vmx::OK)
        << archivio;
  }
  static void apri(int archivio, int16_t& handle) {
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(archivio), 0, 3, handle, QString()), vmx::OK) << archivio;
  }
  // An existing key is overwritten, which lets a test set the same counter more than once.
  static void metti(vmx::Handle h, const QString& chiave, const Record& r) {
    ASSERT_EQ(scrivi(h, chiave, r, vmx::PUT_SOSTITUISCI), vmx::OK) << chiave.toStdString();
  }
  static void imposta_contatore(const QString& chiave, int32_t valore, const QString& testo = QString()) {
    RecProgressivo p;
    p.valore = valore;
    p.testo = testo;
    metti(han_pr, chiave, p);
  }
  static int32_t contatore(const QString& chiave) {
    RecProgressivo p;
    EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, chiave, p), vmx::OK) << chiave.toStdString();
    return p.valore;
  }
  // Primary keys of an archive in key order.
  static QStringList chiavi(vmx::Handle h) {
    QStringList out;
    // Moves the handle to the start, so a position the test had on this handle is lost. Any status
    // other than OK ends the list.
    vmx::VmxBOF(h, 0);
    QString trovata, primaria;
    QByteArray dati;
    while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK) out << primaria;
    return out;
  }

  CartellaDati dir;
  MessaggiScriptati msg;
};

}  // namespace tarvo::test
