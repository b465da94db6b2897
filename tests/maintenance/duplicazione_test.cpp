// The duplication of the company in use: the copy of the working year and of
// the company's archives under a free slot, the refusals, the slot order,
// the company count and a failure in the middle that leaves nothing.
#include <QFile>
#include <cerrno>

#include "ambiente_manutenzione.h"
#include "maintenance/duplicazione.h"
#include "platform/base/file_intero.h"
#include "core/archivi/segnalazioni.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "support/giornale_caldo.h"
#include "startup/password.h"

namespace tarvo::test {
namespace {

// Every record of archive `base`, by primary key (empty when it does not open).
std::map<QString, QByteArray> righe_archivio(const QString& base) {
  std::map<QString, QByteArray> out;
  vmx::Handle h = 0;
  if (vmx::VmxOpen(base, 0, 3, h, QString()) != vmx::OK) return out;
  QString k, p;
  QByteArray r;
  while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), k, p, r) == vmx::OK) out[p] = r;
  vmx::VmxClose(h);
  return out;
}

class Duplicazione : public Manutenzione {
 protected:
  EsitoDuplicazione duplica(const QString& nome, QString* nuovo = nullptr) {
    msg.rispondi(RISPOSTA_SI);
    return duplica_azienda(nome, [this](const QString& m) {
      chieste << m;
      if (prima_di_scrivere) prima_di_scrivere();
      return password_data;
    }, nuovo);
  }
  // Names every free slot but the last `liberi` (code order).
  void riempi_elenco(int liberi) {
    int con_nome = conta_aziende_con_nome(han_dataz);
    const QStringList chiavi = chiavi_aziende();
    for (const QString& k : chiavi) {
      if (con_nome >= MAX_AZIENDE - liberi) break;
      RecAzienda r;
      ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, k, r), vmx::OK);
      if (!r.ragione_sociale.isEmpty()) continue;
      r.ragione_sociale = "Riempitivo " + k;
      ASSERT_EQ(scrivi(han_dataz, k, r, vmx::PUT_SOSTITUISCI), vmx::OK);
      ++con_nome;
    }
  }
  QStringList chieste;
  bool password_data = true;
  std::function<void()> prima_di_scrivere;  // run when the password is asked, the last step before any write
};

TEST_F(Duplicazione, TheCopyHoldsTheYearAndTheCompanyUnderTheFirstNeverUsedSlot) {
  conto("00100", "Banca", 12.34);
  RecMovContabili riga;
  riga.data_registrazione = "20250201";
  riga.codice_conto = "00100";
  riga.dare = 12.34;
  riga.numero_registrazione = "000001";
  vmx::Handle h_mc = 0;
  ASSERT_EQ(vmx::VmxOpen(dir_dati + "2025" + codice + "mc", 0, 3, h_mc, QString()), vmx::OK);
  ASSERT_EQ(scrivi(h_mc, "00000101", riga, vmx::PUT_SOSTITUISCI), vmx::OK);
  vmx::VmxClose(h_mc);
  ASSERT_TRUE(salva_password_azienda(cifra_password("Abc")));
  // An emptied slot before the first never-used one is passed over.
  const QStringList chiavi = chiavi_aziende();
  const QString svuotato = chiavi[chiavi.indexOf(codice) + 1];
  RecAzienda r;
  ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, svuotato, r), vmx::OK);
  r.slot_usato = 1;
  ASSERT_EQ(scrivi(han_dataz, svuotato, r, vmx::PUT_SOSTITUISCI), vmx::OK);

  const QString nome = nome_copia_azienda(QString(36, 'N'));
  EXPECT_EQ(nome.size(), 40);
  QString nuovo;
  ASSERT_EQ(duplica(nome, &nuovo), EsitoDuplicazione::Fatta);
  EXPECT_EQ(chieste, QStringList({dataz_lettura.password})) << "the password of the company in use";
  EXPECT_EQ(nuovo, chiavi[chiavi.indexOf(svuotato) + 1]);
  RecAzienda copia;
  ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, nuovo, copia), vmx::OK);
  EXPECT_EQ(copia.ragione_sociale, nome);
  EXPECT_EQ(copia.indirizzo + copia.citta + copia.partita_iva, "");
  EXPECT_EQ(copia.slot_usato, 1);
  EXPECT_EQ(copia.attiva, 1);
  EXPECT_TRUE(verifica_password(copia.password, "Abc")) << "the duplicate keeps the password";
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
  for (const char* s : {"pc", "mc", "pr", "ct", "ma", "xx"})
    EXPECT_EQ(righe_archivio(dir_dati + "2025" + nuovo + s), righe_archivio(dir_dati + "2025" + codice + s)) << s;
  EXPECT_EQ(righe_archivio(dir_dati + "2025" + nuovo + "mc").size(), 1u) << "the journal came along";
  EXPECT_EQ(righe_archivio(dir_dati + nuovo + "ssmod"), righe_archivio(dir_dati + codice + "ssmod"));
  EXPECT_TRUE(righe_archivio(dir_dati + nuovo + "fx").empty()) << "no \"fx\": it is made when first opened";
  EXPECT_EQ(anni_azienda(nome, 418, &r), QStringList({"2025"}));
  // The standing archives stayed open.
  EXPECT_EQ(nome_conto("00100"), "Banca");
  ASSERT_EQ(duplica("prova SRL"), EsitoDuplicazione::Rifiutata);
  EXPECT_EQ(msg.mostrati.back().testo, "Archivi già creati con la stessa descrizione");
}

TEST_F(Duplicazione, RefusalsAndTheHundredthCompany) {
  msg.mostrati.clear();
  EXPECT_EQ(duplica_azienda("", {}), EsitoDuplicazione::Rifiutata);
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stata inserita la descrizione");
  EXPECT_EQ(msg.mostrati.back().titolo, "Errore");
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(duplica_azienda("Nuova", {}), EsitoDuplicazione::Annullata);
  password_data = false;
  EXPECT_EQ(duplica("Nuova"), EsitoDuplicazione::Annullata);
  password_data = true;
  riempi_elenco(1);
  ASSERT_EQ(conta_aziende_con_nome(han_dataz), 99);
  const auto prima = cartella_dati();
  EXPECT_EQ(duplica("   "), EsitoDuplicazione::Fatta) << "blanks are a name; the hundredth company";
  EXPECT_EQ(duplica("Altra"), EsitoDuplicazione::Rifiutata);
  EXPECT_EQ(msg.mostrati.back().testo, "Non si possono aprire più di 100 aziende");
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
  EXPECT_GT(cartella_dati().size(), prima.size());
}

TEST_F(Duplicazione, AFailureInTheMiddleLeavesNoFileAndTheSlotFree) {
  auto senza_comune = [this] {
    auto m = cartella_dati();
    m.erase("comune.db");
    m.erase("comune.db-journal");
    m.erase(anno_lavoro + cod_azienda + "--.isx");  // the failure's report
    return m;
  };
  const auto prima = senza_comune();
  const QString libero = scegli_slot_libero(han_dataz);
  struct Caso {
    const char* nome;
    std::function<void()> guasto;
  } casi[] = {
      {"second move", [] { vmx::fallisci_spostamento(2); }},
      {"slot not written", [] { vmx::guasto_simulato("VmxPut", "dataz", vmx::DISCO); }},
      {"commit", [] { vmx::guasto_simulato("commit", "", vmx::DISCO); }},
      {"folder for the replaced files not made", [] { simula_guasto_sistema(ChiamataSistema::Crea, EIO, "/vecchi"); }},
  };
  for (const Caso& c : casi) {
    msg.mostrati.clear();
    prima_di_scrivere = c.guasto;
    EXPECT_EQ(duplica("Copia"), EsitoDuplicazione::NonFatta) << c.nome;
    prima_di_scrivere = nullptr;
    vmx::nessun_guasto();
    vmx::fallisci_spostamento(0);
    simula_guasto_sistema(ChiamataSistema::Crea, 0);
    EXPECT_EQ(msg.mostrati.back().testo, "Operazione non effettuata") << c.nome;
    EXPECT_EQ(senza_comune(), prima) << c.nome;
    EXPECT_EQ(nome_azienda(libero), "") << c.nome;
    EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl") << c.nome;
  }
  EXPECT_EQ(scegli_slot_libero(han_dataz), libero);
  EXPECT_EQ(duplica("Copia"), EsitoDuplicazione::Fatta);
  EXPECT_EQ(nome_azienda(libero), "Copia");
}

// A message of the archive errors told at `posizione` with status `st`.
bool detto(const std::vector<MessaggioMostrato>& mostrati, vmx::Status st, int posizione) {
  for (const MessaggioMostrato& m : mostrati)
    if (m.testo.startsWith("Errore:  " + QString::number(st)) &&
        m.testo.contains("Posizione:  " + QString::number(posizione)))
      return true;
  return false;
}

// After a refusal the company in use is read again; with that read failed
// (a disk error, a busy database) it is told and the kept record still holds
// the company, so a password stored afterwards keeps its name and data.
TEST_F(Duplicazione, AFailedReadAgainAfterARefusalKeepsTheCompanyInUse) {
  struct Caso {
    const char* nome;
    int dopo;  // reads of the list that go through first
  } casi[] = {
      {"", 0},             // no description: the company read again at once
      {"PROVA srl", 382},  // a name in use: after the count (381 reads) and the name
  };
  for (const Caso& c : casi)
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(st));
      msg.mostrati.clear();
      if (*c.nome) msg.rispondi(RISPOSTA_SI);
      vmx::guasto_simulato("VmxGet", "dataz", st, c.dopo);
      EXPECT_EQ(duplica_azienda(c.nome, {}), EsitoDuplicazione::Rifiutata);
      vmx::nessun_guasto();
      EXPECT_TRUE(detto(msg.mostrati, st, 649)) << "the failed read is told";
      EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
      EXPECT_EQ(dataz_lettura.indirizzo + "|" + dataz_lettura.citta + "|" + dataz_lettura.partita_iva,
                "Via Roma 1|Bologna|01234567890");
    }
  ASSERT_TRUE(salva_password_azienda(cifra_password("Abc")));
  RecAzienda r;
  ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, codice, r), vmx::OK);
  EXPECT_EQ(r.ragione_sociale + "|" + r.indirizzo + "|" + r.citta + "|" + r.partita_iva,
            "Prova srl|Via Roma 1|Bologna|01234567890");
  EXPECT_TRUE(verifica_password(r.password, "Abc"));
}

// The working year beside a station killed in its commit there (a hot
// journal), or not, this station allowed to write it or only to read it.
// Where it may write, the copy rolls the registration back: the duplication
// is done and the new company's year holds the year without it. Only where
// it may only read the file and the registration is left half done is the
// duplication refused, saying that this station may only read it.
TEST_F(Duplicazione, AHotJournalIsRolledBackWhereTheStationMayWriteAndToldWhereItMayOnlyRead) {
  conto("00100", "Banca", 12.34);
  const QString nome = "2025" + codice + ".db";
  int n = 0;
  for (const CasoSolaLettura& c : CASI_SOLA_LETTURA) {
    SCOPED_TRACE(c.nome);
    if (c.giornale_caldo) {
      ASSERT_TRUE(stazione_uccisa(CRASH_HELPER, {dir_dati, "3", "archivio", "2025" + codice + "pr"}));
      ASSERT_TRUE(QFileInfo::exists(dir_dati + nome + "-journal"));
    }
    if (c.sola_lettura) vmx::simula_sola_lettura("/" + nome);
    msg.mostrati.clear();
    QString nuovo;
    const EsitoDuplicazione esito = duplica(QString("Copia %1").arg(++n), &nuovo);
    vmx::simula_sola_lettura(QString());
    QStringList testi;
    for (const auto& m : msg.mostrati) testi << m.testo;
    if (c.sola_lettura && c.giornale_caldo) {
      EXPECT_EQ(esito, EsitoDuplicazione::NonFatta);
      EXPECT_TRUE(testi.contains(testo_sola_lettura(vmx::GIORNALE_SOSPESO))) << testi.join('\n').toStdString();
      EXPECT_TRUE(QFileInfo::exists(dir_dati + nome + "-journal"));
      continue;
    }
    ASSERT_EQ(esito, EsitoDuplicazione::Fatta) << testi.join('\n').toStdString();
    EXPECT_FALSE(testi.contains(testo_sola_lettura(vmx::GIORNALE_SOSPESO))) << testi.join('\n').toStdString();
    const auto righe = righe_archivio(dir_dati + "2025" + nuovo + "pr");
    EXPECT_FALSE(righe.empty());
    EXPECT_EQ(righe.count("z00000"), 0u);
    EXPECT_EQ(righe_archivio(dir_dati + "2025" + nuovo + "pc").count("00100"), 1u);
  }
}

}  // namespace
}  // namespace tarvo::test
