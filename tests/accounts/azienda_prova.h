// A company with its initial chart of accounts, chosen for the year 2026 in a
// fresh data folder, with scripted messages; accounts are added straight into
// the chart. Every archive is closed at the end.
#pragma once

#include <QDate>
#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/scripted.h"

namespace tarvo::test {

class AziendaProva : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    data_oggi = "15/06/2026";
    ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "01234567890", "2026"}),
              EsitoCreazione::Creata);
    ASSERT_TRUE(conferma_scelta("Prova srl", "2026", {}));
    param_lettura.max_descrizioni_ricerca = 30;
    param_lettura.limita_descrizioni_ricerca = 0;
    param_lettura.completamento_descrizioni = 1;
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }

  // Writes an account straight into the chart, with its name keys.
  static void conto(const QString& codice, const QString& nome, const QString& tipo, const QString& citta = {},
                    const QString& mastro = {}, const QString& conto_padre = {}) {
    RecPianoConti r;
    r.ragione_sociale = nome;
    r.tipo_conto = tipo;
    r.citta = citta;
    r.codice_mastro = mastro;
    r.codice_conto = conto_padre;
    if (tipo == "m")
      r.codice_gerarchico = codice + "0000000000";
    else if (tipo == "cc")
      r.codice_gerarchico = mastro + codice + "00000";
    else
      r.codice_gerarchico = mastro + conto_padre + codice;
    ricostruisci_chiavi_nome(r);
    ASSERT_EQ(scrivi(han_pc, codice, r, vmx::PUT_SOSTITUISCI), vmx::OK) << codice.toStdString();
  }
  static RecPianoConti leggi_conto(const QString& codice) {
    RecPianoConti r;
    leggi(han_pc, 0, vmx::GET_UGUALE, codice, r);
    return r;
  }
  static int32_t contatore(const QString& chiave) {
    RecProgressivo p;
    leggi(han_pr, 0, vmx::GET_UGUALE, chiave, p);
    return p.valore;
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
};

}  // namespace tarvo::test
