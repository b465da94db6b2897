// A data folder with the archives the parameters and counters windows use:
// the parameter record, the chart of accounts and the counters of company
// "AB", year 2023, with the message box, the launcher and the program folder
// scripted.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

namespace tarvo::test {

// Base fixture for the window tests. The chart of accounts and the counters stay open on han_pc
// and han_pr for the whole test, while the parameter archive is opened just for the length of each
// helper call. A derived SetUp must run this one before it calls conto, and a derived TearDown
// must delete its windows before this one closes the archives.
class ArchiviParametri : public ::testing::Test {
 protected:
  void SetUp() override {
    cod_azienda = QStringLiteral("AB");
    anno_lavoro = QStringLiteral("2023");
    // Element 0 is empty so that a month's number is its index: 1 is Gennaio, 12 is Dicembre.
    nomi_mesi = {"", "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio",
                 "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"};
    crea(22, RecParametri{});
    crea(1, RecPianoConti{});
    crea(4, RecProgressivo{});
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString()), vmx::OK);
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString()), vmx::OK);
    // Both parameter records are globals that outlive a test, so they are cleared before and after
    // each one.
    azzera(param_lettura);
    azzera(param_scrittura);
  }
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
    azzera(param_lettura);
    azzera(param_scrittura);
  }

  // Key length, record size and field list come from the sample record, so the archive matches the
  // type later read from it.
  static void crea(int archivio, const Record& campione) {
    const FormatoArchivio& f = campione.formato();
    ASSERT_EQ(vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi),
              vmx::OK)
        << archivio;
  }

  // An account of the chart under `codice`.
  static void conto(const QString& codice, const QString& nome, const QString& tipo) {
    RecPianoConti c;
    c.ragione_sociale = nome;
    c.tipo_conto = tipo;
    ASSERT_EQ(scrivi(han_pc, codice, c, vmx::PUT_AGGIUNGI), vmx::OK);
  }

  // Stores the parameter record "1" as the installation ships it.
  static void metti_parametri(const RecParametri& p) {
    int16_t h = 0;
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(22), 0, 3, h, QString()), vmx::OK);
    ASSERT_EQ(scrivi(h, QStringLiteral("1"), p, vmx::PUT_SOSTITUISCI), vmx::OK);
    vmx::VmxClose(h);
  }
  static RecParametri parametri_salvati() {
    RecParametri p;
    int16_t h = 0;
    // EXPECT and not ASSERT: a googletest ASSERT returns without a value, which a function
    // returning a record cannot do.
    EXPECT_EQ(vmx::VmxOpen(nome_archivio(22), 0, 3, h, QString()), vmx::OK);
    EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("1"), p), vmx::OK);
    vmx::VmxClose(h);
    return p;
  }

  // A usable record naming the revenue sub-account "Ricavi vendite".
  static RecParametri parametri_usabili() {
    // The sub-account is kept by name, so a test that wants it accepted must also add an account
    // of that name with conto.
    RecParametri p;
    p.carattere_stampa = QStringLiteral("Courier New");
    p.dimensione_carattere = 10;
    p.righe_pagina = 60;
    p.giorni_backup = 7;
    p.decimali_prezzo = 2;
    p.max_descrizioni_ricerca = 30;
    p.sottoconto_ricavi = QStringLiteral("Ricavi vendite");
    p.tipo_notes = QStringLiteral("1");
    return p;
  }

  static void imposta_contatore(const QString& chiave, int32_t valore, const QString& testo = QString()) {
    RecProgressivo p;
    // Replaces the whole record: a counter set without a text loses the text it had.
    p.valore = valore;
    p.testo = testo;
    ASSERT_EQ(scrivi(han_pr, chiave, p, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  static RecProgressivo contatore(const QString& chiave) {
    RecProgressivo p;
    // The outcome is kept in stato, so a test can tell a missing counter from one whose value is
    // 0.
    stato = leggi(han_pr, 0, vmx::GET_UGUALE, chiave, p);
    return p;
  }

  static QByteArray contenuto(const QString& file) {
    QFile f(file);
    // The marker tells a file that cannot be opened from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
  }

  // These members are built before SetUp and destroyed after TearDown, so the data folder is still
  // there when the archives close.
  CartellaDati dati;
  MessaggiScriptati messaggi;
  AvviatoreRegistrato avviatore;
  QTemporaryDir programma;
  // Static because contatore is; it holds the outcome of the latest contatore call, even across
  // tests.
  static inline vmx::Status stato = 0;
};

}  // namespace tarvo::test
