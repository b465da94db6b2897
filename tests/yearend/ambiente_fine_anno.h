// A company created for 2025 in a fresh data folder, chosen for that year,
// with scripted messages: accounts, counters, journal lines and due dates
// are put straight into its archives; the year can be changed to the one
// the year opening makes. Every archive is closed at the end.
#pragma once

#include <QDate>
#include <gtest/gtest.h>
#include <map>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/scripted.h"

namespace tarvo::test {

class FineAnno : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    data_oggi = "15/12/2025";
    ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "01234567890", "2025"}),
              EsitoCreazione::Creata);
    scegli("2025");
  }
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }

  void scegli(const QString& anno) {
    ASSERT_TRUE(conferma_scelta("Prova srl", anno, {})) << anno.toStdString();
    msg.mostrati.clear();
    msg.beeps = 0;
  }

  // Writes an account straight into the working chart, with its name keys.
  static void conto(const QString& codice, const QString& nome, const QString& tipo, const QString& natura,
                    double iniziale = 0, double dare = 0, double avere = 0, const QString& mastro = "00001",
                    const QString& padre = "00005") {
    RecPianoConti r;
    r.ragione_sociale = nome;
    r.tipo_conto = tipo;
    r.natura = natura;
    r.codice_mastro = tipo == "m" ? codice : mastro;
    r.codice_conto = tipo == "m" ? QString() : tipo == "cc" ? codice : padre;
    r.saldo_iniziale = iniziale;
    r.progressivo_dare = dare;
    r.progressivo_avere = avere;
    aggiorna_saldo_finale(r);
    ricostruisci_chiavi_nome(r);
    ASSERT_EQ(scrivi(han_pc, codice, r, vmx::PUT_SOSTITUISCI), vmx::OK) << codice.toStdString();
  }
  static RecPianoConti leggi_conto(const QString& codice) {
    RecPianoConti r;
    leggi(han_pc, 0, vmx::GET_UGUALE, codice, r);
    return r;
  }
  static void elimina_conto(const QString& codice) { ASSERT_EQ(vmx::VmxDelete(han_pc, codice), vmx::OK); }
  static void imposta_contatore(const QString& chiave, int32_t valore, const QString& testo = {}) {
    RecProgressivo p;
    p.valore = valore;
    p.testo = testo;
    ASSERT_EQ(scrivi(han_pr, chiave, p, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  static RecProgressivo contatore(const QString& chiave) {
    RecProgressivo p;
    leggi(han_pr, 0, vmx::GET_UGUALE, chiave, p);
    return p;
  }
  static RecStatoEsercizio stato_esercizio() {
    RecStatoEsercizio s;
    leggi(han_ct, 0, vmx::GET_UGUALE, "1", s);
    return s;
  }
  static void imposta_stato(const RecStatoEsercizio& s) {
    ASSERT_EQ(scrivi(han_ct, "1", s, vmx::PUT_SOSTITUISCI), vmx::OK);
  }

  // One journal line written straight into the working year's journal.
  static void riga(const QString& chiave, const QString& data, const QString& codice, double dare, double avere,
                   const QString& partita = {}, const QString& tipo = "mg", const QString& numero = "1") {
    RecMovContabili m;
    m.data_registrazione = data;
    m.numero_documento = "000001";
    m.data_documento = data;
    m.codice_conto = codice;
    m.dare = dare;
    m.avere = avere;
    m.numero_registrazione = numero;
    m.descrizione = "riga " + chiave;
    m.chiave_partita = partita;
    m.chiave_conto_data = codice + data;
    m.chiave_giornale = data + "000001";
    m.tipo_movimento = tipo;
    m.registro_iva = "1";
    m.iva_sospesa = 1;
    apri_mov_contabili();
    ASSERT_EQ(scrivi(han_mc, chiave, m, vmx::PUT_AGGIUNGI), vmx::OK);
    chiudi_mov_contabili();
  }

  // Every record of the working year's archives `suffissi`, by archive and key.
  using Istantanea = std::map<QString, QByteArray>;
  static Istantanea istantanea(const QString& anno, std::initializer_list<const char*> suffissi = {
                                                        "ct", "pc", "pr", "mc", "sd", "sf", "ff", "ma", "si"}) {
    Istantanea out;
    for (const char* s : suffissi) {
      vmx::Handle h = 0;
      if (vmx::VmxOpen(nome_archivio_anno(s, anno), 0, 3, h, QString()) != vmx::OK) continue;
      vmx::VmxBOF(h, 0);
      QString trovata, primaria;
      QByteArray dati;
      while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK)
        out[QString::fromLatin1(s) + QLatin1Char('/') + primaria] = dati;
      vmx::VmxClose(h);
    }
    return out;
  }

  // Journal lines of year `anno` by primary key.
  static std::vector<std::pair<QString, RecMovContabili>> righe_giornale(const QString& anno) {
    std::vector<std::pair<QString, RecMovContabili>> out;
    vmx::Handle h = 0;
    if (vmx::VmxOpen(nome_archivio_anno("mc", anno), 0, 3, h, QString()) != vmx::OK) return out;
    RecMovContabili r;
    QString k;
    vmx::VmxBOF(h, 0);
    while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r, &k) == vmx::OK) out.push_back({k, r});
    vmx::VmxClose(h);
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
};

}  // namespace tarvo::test
