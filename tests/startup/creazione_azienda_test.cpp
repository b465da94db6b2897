/*
 * Exercises crea_azienda on the fixture's data folder, checking both what a creation leaves there
 * and what a refused or failed one must not leave. The tests call it through dati, then look at
 * the result from three sides: the slot in the company list, the archives present in the folder,
 * and the messages and beeps caught by msg. The first free slot is AB and the next is AC, so the
 * expected file names and slot checks depend on how many companies a test has already made.
 * Failures are injected into the record layer with vmx::guasto_simulato and must be cleared before
 * the archives are inspected.
 */
#include <QDir>

#include "ambiente.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/moduli.h"
#include "startup/creazione_azienda.h"

namespace tarvo::test {
namespace {

using Creazione = AmbienteAvvio;

// The values fill DatiNuovaAzienda by position, so the order here must follow the order of its
// fields; the year comes last.
DatiNuovaAzienda dati(const QString& nome, const QString& anno = "2026") {
  return {nome, "Via Roma 1", "Bologna", "01234567890", anno};
}

// Reads the company list by its primary key, the two-letter code. The read status is dropped, so
// callers can judge only by the fields that come back.
RecAzienda slot(const QString& codice) {
  RecAzienda r;
  leggi(han_dataz, 0, vmx::GET_UGUALE, codice, r);
  return r;
}

// Every record of an archive, primary key -> record.
template <typename R> std::map<QString, R> tutti(const QString& base) {
  std::map<QString, R> out;
  vmx::Handle h = 0;
  // An archive that does not open yields an empty map, which the size checks of the callers turn
  // into a failure.
  if (vmx::VmxOpen(base, 0, 3, h, QString()) != vmx::OK) return out;
  R r;
  // The walk ends at the first status other than OK, so a read error gives a shorter map rather
  // than an error. That is why callers compare exact sizes and not only the keys they need.
  QString chiave;
  while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r, &chiave) == vmx::OK) out[chiave] = r;
  vmx::VmxClose(h);
  return out;
}

TEST_F(Creazione, NewCompanyGetsEveryArchiveTheChartAndTheCounters) {
  QString codice;
  ASSERT_EQ(crea_azienda(dati("Rossi, Bianchi & C. snc"), &codice), EsitoCreazione::Creata);
  EXPECT_EQ(codice, "AB");
  EXPECT_TRUE(msg.mostrati.empty());
  const RecAzienda a = slot("AB");
  EXPECT_EQ(a.ragione_sociale, "Rossi, Bianchi & C. snc");
  EXPECT_EQ(a.citta, "Bologna");
  EXPECT_EQ(a.slot_usato, 1);
  EXPECT_EQ(a.attiva, 1);
  EXPECT_EQ(a.password, "");

  // Archives of one year are named year + code + suffix, as 2026ABct; those shared by all the
  // years of a company drop the year, as ABax.
  const QString anno = cartella.percorso() + "2026AB";
  const QString azienda = cartella.percorso() + "AB";
  for (const char* s : {"ct", "pc", "iv", "ia", "ic", "tt", "mc", "si", "sd", "st", "sf", "ff", "ra", "bp", "ma",
                        "mm", "xx", "pr"})
    EXPECT_TRUE(esiste(anno + s)) << s;
  for (const char* s : {"ax", "ce", "ba", "is", "cx", "nx", "ssmod", "fx"}) EXPECT_TRUE(esiste(azienda + s)) << s;

  const auto conti = tutti<RecPianoConti>(anno + "pc");
  // gerarchico is three groups of five digits: mastro, conto and the account's own code, with
  // zeros for the levels it lacks. Iva acquisti (00011) under 00002 and 00008 gives
  // 000020000800011, while Crediti clienti, itself a conto, gives 000010000500000. chiave58 is the
  // name after an "s" for accounts of type "s" and after an "x" for types "m" and "cc".
  struct Conto {
    const char* codice;
    const char* nome;
    const char* tipo;
    const char* natura;
    const char* mastro;
    const char* conto;
    const char* gerarchico;
    const char* chiave58;
  };
  const Conto attesi[] = {
      {"00001", "Crediti", "m", "p", "00001", "", "000010000000000", "xCrediti"},
      {"00002", "Debiti", "m", "p", "00002", "", "000020000000000", "xDebiti"},
      {"00003", "Ricavi", "m", "e", "00003", "", "000030000000000", "xRicavi"},
      {"00004", "Costi", "m", "e", "00004", "", "000040000000000", "xCosti"},
      {"00005", "Crediti clienti", "cc", "p", "00001", "00005", "000010000500000", "xCrediti clienti"},
      {"00006", "Debiti verso fornitori", "cc", "p", "00002", "00006", "000020000600000",
       "xDebiti verso fornitori"},
      {"00008", "Imposta Valore Aggiunto", "cc", "p", "00002", "00008", "000020000800000",
       "xImposta Valore Aggiunto"},
      {"00009", "Ricavi diversi", "cc", "e", "00003", "00009", "000030000900000", "xRicavi diversi"},
      {"00010", "Costi diversi", "cc", "e", "00004", "00010", "000040001000000", "xCosti diversi"},
      {"00011", "Iva acquisti", "s", "p", "00002", "00008", "000020000800011", "sIva acquisti"},
      {"00012", "Iva vendite", "s", "p", "00002", "00008", "000020000800012", "sIva vendite"},
      {"00013", "Iva corrispettivi", "s", "p", "00002", "00008", "000020000800013", "sIva corrispettivi"},
      {"00014", "Iva indetraibile", "s", "p", "00002", "00008", "000020000800014", "sIva indetraibile"},
      {"00015", "Abbuoni su acquisti", "s", "e", "00003", "00009", "000030000900015", "sAbbuoni su acquisti"},
      {"00020", "Abbuoni su vendite", "s", "e", "00004", "00010", "000040001000020", "sAbbuoni su vendite"},
      {"00025", "Iva ad esigibilità differita", "s", "p", "00002", "00008", "000020000800025",
       "sIva ad esigibilità differita"},
  };
  // With 16 distinct codes in the table, the exact size together with the lookups below also rules
  // out any additional account.
  ASSERT_EQ(conti.size(), 16u);
  for (const Conto& c : attesi) {
    SCOPED_TRACE(c.codice);
    ASSERT_TRUE(conti.count(c.codice));
    const RecPianoConti& r = conti.at(c.codice);
    EXPECT_EQ(r.ragione_sociale, QString::fromUtf8(c.nome));
    EXPECT_EQ(r.tipo_conto, c.tipo);
    EXPECT_EQ(r.natura, c.natura);
    EXPECT_EQ(r.codice_mastro, c.mastro);
    EXPECT_EQ(r.codice_conto, c.conto);
    EXPECT_EQ(r.codice_gerarchico, c.gerarchico);
    EXPECT_EQ(r.chiave_tipo_nome, QString::fromUtf8(c.chiave58));
    EXPECT_EQ(r.chiave_gruppo_nome, "ss" + QString::fromUtf8(c.nome));
    EXPECT_EQ(r.saldo_finale, 0);
  }

  const auto contatori = tutti<RecProgressivo>(anno + "pr");
  EXPECT_EQ(contatori.size(), 75u);  // the 74 of every year and the deferred-VAT counter
  for (const char* k : {"of", "mc", "fv9", "prot9", "co9", "regiv9", "regia9", "paggiorn", "is"}) {
    // The assertion must come before at(), which throws on a missing key and would hide which
    // counter is absent.
    ASSERT_TRUE(contatori.count(k)) << k;
    EXPECT_EQ(contatori.at(k).valore, 0) << k;
  }
  EXPECT_EQ(contatori.at("conto").valore, 50);
  EXPECT_EQ(contatori.at("magaz").valore, 1);

  EXPECT_EQ(tutti<RecStatoEsercizio>(anno + "ct").size(), 1u);
  EXPECT_EQ(tutti<RecSaldiIva>(anno + "si").size(), 1u);
  EXPECT_EQ(tutti<RecOffertaVendita>(azienda + "fx").count("1"), 1u);

  // Every print code names a layout that came with the program.
  const auto scelte = tutti<RecSceltaModulo>(azienda + "ssmod");
  // The layout choice is a single record under key "1", holding one entry for each print code in
  // its modulo array.
  ASSERT_EQ(scelte.size(), 1u);
  const auto moduli = tutti<RecModulo>(cartella.percorso() + "modulo");
  for (const char* codice : codici_stampa()) {
    const QString scelta = scelte.at("1").modulo[size_t(campo_scelta_modulo(codice))];
    // The prefix is nine characters long, so mid(9) below leaves just the layout's key in the
    // "modulo" archive. Checking the prefix first keeps that cut meaningful.
    ASSERT_TRUE(scelta.startsWith("tipo 1 - ")) << codice;
    ASSERT_TRUE(moduli.count(scelta.mid(9))) << codice;
    EXPECT_GT(moduli.at(scelta.mid(9)).righe_centrali, 0) << codice;
  }
}

TEST_F(Creazione, WrongYearsAreRefusedBeforeAnythingIsWritten) {
  // The folder listing taken before the attempts is compared whole at the end, so a stray file of
  // any name is caught, not just the expected archives.
  const QStringList prima = QDir(cartella.percorso()).entryList(QDir::Files);
  // 1989 and 2051 sit just outside the accepted range, whose ends 1990 and 2050 are checked below.
  // "02013" and " 2013" would pass if only their numeric value were looked at, and "2013/../x"
  // would put a path into the archive names.
  for (const char* anno : {"2013/../x", "02013", "1989", "2051", "", "0", "20a3", " 2013"}) {
    SCOPED_TRACE(anno);
    msg.beeps = 0;
    EXPECT_EQ(crea_azienda(dati("Alfa", anno)), EsitoCreazione::AnnoErrato);
    EXPECT_EQ(msg.beeps, 1);
  }
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(slot("AB").ragione_sociale, "");
  EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files), prima);
  EXPECT_TRUE(anno_creazione_valido("1990"));
  EXPECT_TRUE(anno_creazione_valido("2050"));
}

TEST_F(Creazione, MissingOrTakenNameIsRefused) {
  EXPECT_EQ(crea_azienda(dati("")), EsitoCreazione::NomeMancante);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "La ragione sociale non è stata inserita");
  EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
  EXPECT_EQ(msg.mostrati[0].stile, 48);

  ASSERT_EQ(crea_azienda(dati("Alfa")), EsitoCreazione::Creata);
  // The name alone decides: asking for a different year does not make a second "Alfa" acceptable.
  EXPECT_EQ(crea_azienda(dati("Alfa", "2027")), EsitoCreazione::NomeEsistente);
  EXPECT_EQ(msg.mostrati.back().testo, "Archivi già creati");
  EXPECT_EQ(msg.mostrati.back().titolo, "Errore");
  EXPECT_EQ(msg.mostrati.back().stile, 48);
  EXPECT_EQ(slot("AC").ragione_sociale, "");
  EXPECT_FALSE(esiste(cartella.percorso() + "2027ACct"));
}

TEST_F(Creazione, AHundredNamedCompaniesRefuseTheNext) {
  // Names written straight into the first hundred slots stand for companies.
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(cartella.percorso() + "dataz", 0, 3, h, QString()), vmx::OK);
  int scritte = 0;
  RecAzienda r;
  QString codice;
  // The count is tested before the read, so the walk stops on the hundredth slot without moving
  // past it. Each record is rewritten where the walk stands.
  while (scritte < 100 && leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r, &codice) == vmx::OK) {
    // Starting from the record just read keeps the slot's other fields as they were.
    RecAzienda piena = r;
    piena.ragione_sociale = QString("Azienda %1").arg(++scritte);
    piena.slot_usato = 1;
    ASSERT_EQ(scrivi(h, codice, piena, vmx::PUT_RISCRIVI), vmx::OK);
  }
  vmx::VmxClose(h);
  // Guards the premise: a list with fewer than a hundred slots would make the refusal below prove
  // nothing.
  ASSERT_EQ(scritte, 100);
  const QStringList prima = QDir(cartella.percorso()).entryList(QDir::Files);
  EXPECT_EQ(crea_azienda(dati("Alfa")), EsitoCreazione::TroppeAziende);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8("Non si possono aprire più di 100 aziende"));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, "");
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files), prima);
  RecAzienda trovata;
  // Index 1 looks companies up by name, so this covers every slot and not only the next free one.
  EXPECT_NE(leggi(han_dataz, 1, vmx::GET_UGUALE, "Alfa", trovata), vmx::OK);
}

TEST_F(Creazione, AFailureLeavesNoHalfMadeCompany) {
  struct Guasto {
    const char* operazione;
    const char* tabella;
    // Number of matching calls that succeed before the failing one: with 40 on "pr", the 41st of
    // the 75 counter writes fails.
    int dopo;
  };
  const Guasto guasti[] = {
      {"VmxCreate", "xx", 0},  // half the archives made
      {"VmxPut", "pr", 40},    // inside the transaction, among the counters
      {"VmxPut", "ssmod", 0},  // the layout choice, the last write
      {"commit", "", 0},
  };
  for (const Guasto& g : guasti) {
    SCOPED_TRACE(g.operazione);
    vmx::guasto_simulato(g.operazione, g.tabella, vmx::DISCO, g.dopo);
    EXPECT_EQ(crea_azienda(dati("Alfa")), EsitoCreazione::Fallita);
    // Cleared before the checks, so that they read the real state of the archives.
    vmx::nessun_guasto();
    EXPECT_EQ(slot("AB").ragione_sociale, "");
    EXPECT_EQ(slot("AB").slot_usato, 0);
    // A sample of both kinds of archive, those of the year and those of the company, since a
    // rollback has to remove both.
    for (const char* s : {"2026ABct", "2026ABpc", "2026ABpr", "ABax", "ABfx"})
      EXPECT_FALSE(esiste(cartella.percorso() + s)) << s;
    EXPECT_FALSE(msg.mostrati.empty()) << "the failure is reported";
    msg.mostrati.clear();
  }
  // After four failed attempts the same slot must still be usable and the counters complete, which
  // shows that no leftovers get in the way.
  ASSERT_EQ(crea_azienda(dati("Alfa")), EsitoCreazione::Creata);
  EXPECT_EQ(slot("AB").ragione_sociale, "Alfa");
  EXPECT_EQ(tutti<RecProgressivo>(cartella.percorso() + "2026ABpr").size(), 75u);
}

// A read of the company list that fails (a damaged page, a database held
// by another process, a record that does not decode), in the count of the
// companies, in the check of the name or in the choice of the slot: the
// creation cannot tell, says so and stores nothing.
TEST_F(Creazione, AFailedReadOfTheCompanyListStoresNoCompany) {
  ASSERT_EQ(crea_azienda(dati("Alfa")), EsitoCreazione::Creata);
  msg.mostrati.clear();
  struct Caso {
    const char* dove;
    int dopo;  // reads of the list that go through first
  };
  // The count of the list takes 381 reads, so 5 fails the sixth of them and 380 the last one; 381
  // lets the whole count through and fails the check of the name, and 383 fails the choice of the
  // slot. These figures depend on the number of slots and on the order of reads in crea_azienda,
  // and must be worked out again if either changes.
  const Caso casi[] = {{"the count", 5}, {"the end of the count", 380}, {"the name", 381}, {"the slot", 383}};
  for (const Caso& c : casi)
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
      SCOPED_TRACE(std::string(c.dove) + " " + std::to_string(st));
      vmx::guasto_simulato("VmxGet", "dataz", st, c.dopo);
      EXPECT_EQ(crea_azienda(dati("Beta")), EsitoCreazione::Fallita);
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty()) << "the failure is told";
      msg.mostrati.clear();
      EXPECT_EQ(slot("AB").ragione_sociale, "Alfa");
      EXPECT_EQ(slot("AC").ragione_sociale, "");
      RecAzienda trovata;
      // Exactly NON_TROVATO is required, because any other failing status would not prove that the
      // name is absent.
      EXPECT_EQ(leggi(han_dataz, 1, vmx::GET_UGUALE, "Beta", trovata), vmx::NON_TROVATO);
      EXPECT_FALSE(esiste(cartella.percorso() + "2026ACct"));
    }
  ASSERT_EQ(crea_azienda(dati("Beta")), EsitoCreazione::Creata);
  EXPECT_EQ(slot("AC").ragione_sociale, "Beta");
}

TEST_F(Creazione, CurrentCompanyStaysInUse) {
  ASSERT_EQ(crea_azienda(dati("Alfa")), EsitoCreazione::Creata);
  // The company in use is set by hand here, since creating one does not select it.
  cod_azienda = "AB";
  anno_lavoro = "2026";
  leggi(han_dataz, 0, vmx::GET_UGUALE, "AB", dataz_lettura);
  ASSERT_EQ(crea_azienda(dati("Beta", "2045")), EsitoCreazione::Creata);
  EXPECT_EQ(cod_azienda, "AB");
  // dataz_lettura is the shared record of the company in use; a creation reads and writes the same
  // list and must leave this record on Alfa.
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Alfa");
  EXPECT_EQ(slot("AC").ragione_sociale, "Beta");
  EXPECT_TRUE(esiste(cartella.percorso() + "2045ACct"));
}

}  // namespace
}  // namespace tarvo::test
