// A company "Prova srl" created for 2025 in a fresh data folder and chosen,
// with scripted messages and a fixed clock; helpers to read and change its
// records and to take a snapshot of the data folder's files.
#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/scripted.h"

namespace tarvo::test {

class Manutenzione : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    crea_cartelle_dati();
    data_oggi = "15/12/2025";
    ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "01234567890", "2025"}, &codice),
              EsitoCreazione::Creata);
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }

  // Writes an account into the working chart.
  static void conto(const QString& codice_conto, const QString& nome, double dare = 0) {
    RecPianoConti r;
    r.ragione_sociale = nome;
    r.tipo_conto = "s";
    r.natura = "e";
    r.codice_mastro = "00001";
    r.codice_conto = "00005";
    r.progressivo_dare = dare;
    aggiorna_saldo_finale(r);
    ricostruisci_chiavi_nome(r);
    ASSERT_EQ(scrivi(han_pc, codice_conto, r, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  static QString nome_conto(const QString& codice_conto) {
    RecPianoConti r;
    if (leggi(han_pc, 0, vmx::GET_UGUALE, codice_conto, r) != vmx::OK) return "(mancante)";
    return r.ragione_sociale;
  }
  // Writes the VAT code `codice` (rate 22) into the slot `slot` of the table.
  static void codice_iva(const QString& slot, const QString& codice) {
    RecCodiceIva r;
    r.codice = codice;
    r.aliquota = 22;
    r.descrizione = "Prova " + codice;
    ASSERT_EQ(scrivi(han_civa, slot, r, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  // The slot of the VAT code that the table's key finds for `codice`.
  static QString slot_iva(const QString& codice) {
    RecCodiceIva r;
    QString slot;
    return leggi(han_civa, 1, vmx::GET_UGUALE, codice, r, &slot) == vmx::OK ? slot : QString("(non trovato)");
  }
  static QString nome_azienda(const QString& slot) {
    RecAzienda r;
    if (leggi(han_dataz, 0, vmx::GET_UGUALE, slot, r) != vmx::OK) return "(mancante)";
    return r.ragione_sociale;
  }
  static void rinomina_azienda(const QString& slot, const QString& nome) {
    RecAzienda r;
    ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, slot, r), vmx::OK);
    r.ragione_sociale = nome;
    ASSERT_EQ(scrivi(han_dataz, slot, r, vmx::PUT_SOSTITUISCI), vmx::OK);
  }

  // The data folder's files (lock, connection and presence files aside) and
  // a digest of each.
  std::map<QString, QByteArray> cartella_dati() const {
    std::map<QString, QByteArray> out;
    for (const QString& f : QDir(dir_dati).entryList(QDir::Files | QDir::Hidden)) {
      // What the stations keep while they work: their locks, connections and entries.
      if (f.endsWith(".lck") || f.startsWith(".tarvo-") || f.startsWith(".presenze") || f.startsWith(".postazione-"))
        continue;
      QFile file(dir_dati + f);
      if (!file.open(QIODevice::ReadOnly)) continue;
      out[f] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return out;
  }
  bool mostrato(const QString& testo) const {
    for (const auto& m : msg.mostrati)
      if (m.testo == testo) return true;
    return false;
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2025, 12, 15), QTime(10, 0))};
  QString codice;
};

}  // namespace tarvo::test
