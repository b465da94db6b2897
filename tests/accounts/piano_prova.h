// A company year with an empty chart of accounts (archive 1 open in han_pc)
// in a fresh data folder, the print settings of a small font without
// margins, a fixed clock and scripted messages. Accounts are written straight
// into the chart by the tests.
#pragma once

#include <QDate>
#include <ostream>
#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarvo::test {

// Members are built before SetUp and destroyed after TearDown, so cartella is still there while
// the archives are being closed.
class PianoProva : public ::testing::Test {
 protected:
  void SetUp() override {
    cod_azienda = QStringLiteral("AB");
    anno_lavoro = QStringLiteral("2026");
    // Created before the open. An ASSERT inside crea leaves crea alone, so after a failed create
    // SetUp still goes on to the open.
    crea(1, pc_lettura);
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString()), vmx::OK);
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    param_lettura.orientamento = 0;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 7;
    // With 65 rows a page holds 61 account lines, the figure the paging test counts on.
    stampa_righe_pagina = 65;
  }
  // Simulated faults are cleared before the archives close, so one still armed cannot strike the
  // close. The two global records outlive a test and are reset for the next.
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
    dataz_lettura = RecAzienda{};
    param_lettura = RecParametri{};
  }

  // Key length, record size and field list come from the sample's own format; the sample's values
  // are not used.
  static void crea(int archivio, const Record& campione) {
    const FormatoArchivio& f = campione.formato();
    ASSERT_EQ(vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi),
              vmx::OK)
        << archivio;
  }

  // Holds plain pointers and owns no text: the strings must live until metti returns.
  struct Conto {
    const char* codice;
    const char* nome;
    const char* tipo;
    const char* natura;
    const char* mastro;  // codice_mastro
    const char* gerarchico;
    double iniziale = 0, dare = 0, avere = 0, finale = 0;
    const char* citta = "";
    const char* indirizzo = "";
    const char* nome2 = "";
  };
  static void metti(const Conto& c) {
    RecPianoConti r;
    r.ragione_sociale = QString::fromUtf8(c.nome);
    r.tipo_conto = QString::fromLatin1(c.tipo);
    r.natura = QString::fromLatin1(c.natura);
    r.codice_mastro = QString::fromLatin1(c.mastro);
    r.codice_gerarchico = QString::fromLatin1(c.gerarchico);
    // The hierarchical code is three groups of five digits and the middle one is the conto:
    // "000010000200003" gives "00002".
    r.codice_conto = r.codice_gerarchico.mid(5, 5);
    r.saldo_iniziale = c.iniziale;
    r.progressivo_dare = c.dare;
    r.progressivo_avere = c.avere;
    r.saldo_finale = c.finale;
    r.citta = QString::fromUtf8(c.citta);
    r.indirizzo = QString::fromUtf8(c.indirizzo);
    r.ragione_sociale2 = QString::fromUtf8(c.nome2);
    // Comes after name and kind are filled in, because the name keys are made from them.
    ricostruisci_chiavi_nome(r);
    ASSERT_EQ(scrivi(han_pc, QString::fromLatin1(c.codice), r, vmx::PUT_SOSTITUISCI), vmx::OK) << c.codice;
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
};

}  // namespace tarvo::test
