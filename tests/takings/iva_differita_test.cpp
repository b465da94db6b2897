/*
 * Exercises the sale invoice with deferred VAT from its registration to its collection,
 * cancellation, revision and refused deletion, against real archives prepared by the fixture.
 * Registering the invoice parks its VAT on account 00025 and writes a suspended record. The key of
 * that record is what a collection takes to move the VAT to 00012 and to mark the instalments. The
 * tests read the archives back by number, so they check what was stored and not only the returned
 * result. Simulated faults, a full disk and two competing processes check that an operation is
 * stored whole or not at all.
 */
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

#include "ambiente_corrispettivi.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/interazione.h"
#include "core/record/scadenze.h"
#include "invoices/registra_fattura.h"
#include "invoices/revisione_fattura.h"
#include "journal/annullamento.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/vfs.h"
#include "support/disco_pieno.h"
#include "takings/iva_differita.h"

namespace tarvo::test {
namespace {

using fatture::DatiFattura;
using fatture::Esito;
using fatture::Modo;
using fatture::Specie;
using iva_differita::Incasso;

// Must give the same object at each call: the revision test compares its address with the
// descriptor pointer found in a loaded invoice.
const fatture::Descrittore& differita() { return fatture::descrittore(Specie::FatturaVenditaDifferita); }

// Gives the tests one customer, one invoice and one collection that fit together, so a test
// changes only the field it is about. The helpers build fresh values at each call, and changing a
// returned one does not affect the next.
class IvaDifferita : public ArchiviCorrispettivi {
 protected:
  // The invoice, its customer paying in two instalments of direct
  // remittance.
  static DatiFattura fattura() { return fattura_differita(); }
  // The base set-up has to come first, because the customer's record is read and written back
  // through the archives here. The two instalments set here are why the tests expect two due dates
  // for each invoice.
  void SetUp() override {
    ArchiviCorrispettivi::SetUp();
    // The customer's condition: two instalments.
    RecPianoConti c = leggi_conto(QStringLiteral("00102"));
    c.condizione_pagamento = QStringLiteral("60 gg. 2 rate rd");
    metti(han_pc, QStringLiteral("00102"), c);
  }
  static Esito registra_differita(DatiFattura d) { return fatture::registra_fattura(d, differita(), Modo::Nuovo); }
  // Pairs each key of archive 49 with its record by position, which holds only while both reads
  // list the archive in the same order. The list is empty when no invoice is stored, so callers
  // take front() only after a registration has succeeded.
  static std::vector<std::pair<QString, RecIvaSospesa>> sospese() {
    std::vector<std::pair<QString, RecIvaSospesa>> out;
    const QStringList k = chiavi(49);
    const auto r = tutti<RecIvaSospesa>(49);
    for (int i = 0; i < k.size(); ++i) out.emplace_back(k[i], r[i]);
    return out;
  }
  // The date is typed as 20/03/2012 and comes back from the archives as 20120320. The
  // counter-account is given by its description: "CASSA" ends up as account 00020 in the journal
  // lines.
  static Incasso incasso(const QString& chiave) {
    return {QStringLiteral("20/03/2012"), QStringLiteral("Incasso fattura"), QStringLiteral("CASSA"), chiave};
  }
};

// Number 7 in register 1: the register key 100007, the journal number
// 000007, the deferred-VAT number 00007; every line marked 2, the VAT on
// "00025", the invoice not collected, its instalments and its remembered
// first row.
TEST_F(IvaDifferita, TheInvoiceIsPostedWithItsVatDeferred) {
  const Esito e = registra_differita(fattura());
  ASSERT_TRUE(e.registrata);
  const auto righe = righe_di(e.numero_registrazione);
  ASSERT_EQ(righe.size(), 3u);
  for (const RecMovContabili& r : righe) {
    EXPECT_EQ(r.iva_sospesa, 2);
    EXPECT_EQ(r.tipo_movimento, QStringLiteral("fv"));
    EXPECT_EQ(r.numero_documento, QStringLiteral("000007"));
  }
  EXPECT_EQ(righe[0].codice_conto, QStringLiteral("00102"));
  EXPECT_DOUBLE_EQ(righe[0].dare, 1220);
  EXPECT_EQ(righe[2].codice_conto, QStringLiteral("00025"));
  EXPECT_DOUBLE_EQ(righe[2].avere, 220);
  // Balances are compared in whole cents, debit first: 22000 on the credit side is the VAT of
  // 220,00. Account 00012 must stay at zero until the collection, which is the whole point of the
  // deferral.
  EXPECT_EQ(cent(QStringLiteral("00025")), dc(0, 22000));
  EXPECT_EQ(cent(QStringLiteral("00012")), dc(0, 0));
  const auto registro = tutti<RecIvaVendite>(5);
  ASSERT_EQ(registro.size(), 1u);
  EXPECT_EQ(registro[0].registro_numero, QStringLiteral("100007"));
  const auto s = sospese();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].first, QStringLiteral("00000001"));
  EXPECT_EQ(s[0].second.numero_fattura, QStringLiteral("00007"));
  // The key joins the register key 100007 and the date 20120310, so the same number on another
  // date gives another key.
  EXPECT_EQ(s[0].second.chiave_fattura, QStringLiteral("10000720120310"));
  EXPECT_EQ(s[0].second.data_fattura, QStringLiteral("20120310"));
  EXPECT_EQ(s[0].second.codice_cliente, QStringLiteral("00102"));
  EXPECT_TRUE(s[0].second.data_incasso.isEmpty());
  EXPECT_DOUBLE_EQ(s[0].second.imponibile, 1000);
  EXPECT_DOUBLE_EQ(s[0].second.imposta, 220);
  EXPECT_DOUBLE_EQ(s[0].second.totale, 1220);
  const auto rate = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(rate.size(), 2u);
  EXPECT_EQ(rate[0].numero_fattura, QStringLiteral("100007"));
  const auto ricordo = tutti<RecUltimaContropartita>(51);
  ASSERT_EQ(chiavi(51), QStringList{QStringLiteral("FV00102")});
  EXPECT_EQ(ricordo[0].contropartita, QStringLiteral("00060"));
}

// Two refusals at registration: a single line of 1220 with no VAT, which leaves nothing to defer,
// and the number 123456, which does not fit the five digits of the deferred-VAT number. The
// archives are checked after both attempts, so neither may have left a journal line or a suspended
// record.
TEST_F(IvaDifferita, AnInvoiceWithoutVatOrWithASixDigitNumberIsRefused) {
  DatiFattura d = fattura();
  d.righe[0] = {QStringLiteral("VENDITE AL BANCO"), 1220, QStringLiteral("ES"), 0};
  EXPECT_FALSE(registra_differita(d).registrata);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8("Non è stato inserito nessun importo Iva."));
  d = fattura();
  d.numero_documento = 123456;
  const Esito e = registra_differita(d);
  EXPECT_FALSE(e.registrata);
  EXPECT_EQ(e.campo, fatture::Campo::NumeroDocumento);
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_TRUE(chiavi(49).isEmpty());
}

// The position lists from a date on, by filter.
TEST_F(IvaDifferita, ThePositionListsByDateAndFilter) {
  ASSERT_TRUE(registra_differita(fattura()).registrata);
  DatiFattura d = fattura();
  d.numero_documento = 12;
  d.data_documento = QDate(2012, 3, 9);
  ASSERT_TRUE(registra_differita(d).registrata);
  // The starting date is included: from 20120310 the list holds the invoice of 10 March and leaves
  // out number 12, dated 9 March.
  auto tutte = iva_differita::situazione(QStringLiteral("20120310"), iva_differita::Filtro::Tutte);
  ASSERT_EQ(tutte.size(), 1u);
  tutte = iva_differita::situazione(QStringLiteral("20120101"), iva_differita::Filtro::Sospese);
  ASSERT_EQ(tutte.size(), 2u);
  // The first row is number 12 of 9 March although it was registered second, so the list does not
  // follow the order of registration. The empty fourth column is the collection date, not there
  // yet.
  const QStringList colonne = iva_differita::colonne_situazione(tutte[0]);
  EXPECT_EQ(colonne, QStringList({"09/03/2012", "1", "12", "", "CLIENTE SRL", "1.000,00", "220,00", "1.220,00"}));
  // A list shows its texts as they are: a name with "&" keeps it once.
  iva_differita::FatturaSospesa e = tutte[0];
  e.cliente = QStringLiteral("ROSSI & BIANCHI");
  EXPECT_EQ(iva_differita::colonne_situazione(e)[4], QStringLiteral("ROSSI & BIANCHI"));
  // The row is fixed-width text, with the number right-aligned in five places from position 2. The
  // record key is recovered from the row itself, so a change to the layout must keep
  // chiave_di_riga in step.
  const QString riga = iva_differita::riga_da_incassare(tutte[0]);
  EXPECT_EQ(riga.size(), 82);
  EXPECT_EQ(riga.mid(2, 5), QStringLiteral("   12"));
  EXPECT_EQ(iva_differita::chiave_di_riga(riga), tutte[0].chiave);
  // Collecting one of the two invoices must move it from one list to the other: one collected, one
  // still to collect.
  ASSERT_TRUE(iva_differita::registra_incasso(incasso(tutte[0].chiave)).registrata);
  EXPECT_EQ(iva_differita::situazione(QStringLiteral("20120101"), iva_differita::Filtro::Incassate).size(), 1u);
  EXPECT_EQ(iva_differita::da_incassare().size(), 1u);
}

// Collecting 1.220,00 with VAT 220,00: four lines, the invoice collected,
// only its own open instalments of direct remittance marked; the
// cancellation of the collection makes it collectable again.
// A read that fails in the middle of the position's list, or of the walk of
// the customer's instalments a collection marks: the list shows no part
// (told, "Stampa interrotta"), the collection stores nothing.
TEST_F(IvaDifferita, AReadThatFailsListsNoPartAndCollectsNothing) {
  ASSERT_TRUE(registra_differita(fattura()).registrata);
  DatiFattura d = fattura();
  d.numero_documento = 12;
  ASSERT_TRUE(registra_differita(d).registrata);
  // The last value puts off the fault, so that 1 and 2 strike after the reading of "is" has begun,
  // while 0 strikes at the first read of "pc". An empty result is required in all three cases,
  // even where rows had already been read.
  for (const auto& [tabella, dopo] : {std::pair{"is", 1}, {"is", 2}, {"pc", 0}}) {
    SCOPED_TRACE(tabella);
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), vmx::DISCO, dopo);
    EXPECT_TRUE(iva_differita::situazione(QStringLiteral("20120101"), iva_differita::Filtro::Tutte).empty());
    // The fault is lifted before anything else is read, or it could strike the checks themselves.
    vmx::nessun_guasto();
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
  }
  // With the fault gone the same request gives both invoices, so the earlier failures left nothing
  // behind.
  ASSERT_EQ(iva_differita::situazione(QStringLiteral("20120101"), iva_differita::Filtro::Tutte).size(), 2u);

  const QString chiave = sospese().front().first;
  const auto mc_prima = chiavi(8).size();
  // Here the fault is a busy archive and not a disk error, and it strikes while the instalments
  // are read. The journal must keep its number of lines and the invoice must stay uncollected,
  // which the successful retry below confirms.
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("sd"), vmx::OCCUPATO, 1);
  EXPECT_FALSE(iva_differita::registra_incasso(incasso(chiave)).registrata);
  vmx::nessun_guasto();
  EXPECT_EQ(chiavi(8).size(), mc_prima);
  EXPECT_EQ(iva_differita::situazione(QStringLiteral("20120101"), iva_differita::Filtro::Incassate).size(), 0u);
  EXPECT_TRUE(iva_differita::registra_incasso(incasso(chiave)).registrata);
}

TEST_F(IvaDifferita, TheCollectionMovesTheVatAndMarksOnlyTheInvoicesOpenInstalments) {
  ASSERT_TRUE(registra_differita(fattura()).registrata);
  // Adds two decoys with the same customer and date as the invoice. The first belongs to register
  // 2, the second to this very invoice but with a collection date of its own. A match on customer
  // and date alone would wrongly mark the first, and ignoring the stored date would overwrite the
  // second.
  apri_scad_clienti_rd();
  RecScadClientiRd altra;
  altra.numero_fattura = QStringLiteral("200007");  // another register
  altra.data_fattura = QStringLiteral("20120310");
  altra.codice_cliente = QStringLiteral("00102");
  metti(han_sd, QStringLiteral("00000091"), altra);
  RecScadClientiRd gia = altra;
  gia.numero_fattura = QStringLiteral("100007");
  gia.data_incasso = QStringLiteral("20120301");  // already collected
  metti(han_sd, QStringLiteral("00000092"), gia);
  chiudi_scad_clienti_rd();
  const QString chiave = sospese().front().first;
  const auto e = iva_differita::registra_incasso(incasso(chiave));
  ASSERT_TRUE(e.registrata);
  const auto righe = righe_di(e.numero_registrazione);
  ASSERT_EQ(righe.size(), 4u);
  struct Attesa {
    const char* conto;
    double dare, avere;
  };
  // The lines in their order: cash against customer for 1220, then 00025 against 00012 for 220.
  // Each side adds up to 1440, so the entry balances.
  const Attesa attese[] = {{"00020", 1220, 0}, {"00102", 0, 1220}, {"00025", 220, 0}, {"00012", 0, 220}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(righe[i].codice_conto, QString::fromLatin1(attese[i].conto));
    EXPECT_DOUBLE_EQ(righe[i].dare, attese[i].dare);
    EXPECT_DOUBLE_EQ(righe[i].avere, attese[i].avere);
    EXPECT_EQ(righe[i].tipo_movimento, QStringLiteral("if"));
    EXPECT_EQ(righe[i].iva_sospesa, 2);
    EXPECT_EQ(righe[i].numero_documento, QStringLiteral("000007"));
  }
  // The customer's line carries the key of the invoice it settles: customer 00102, date 20120310,
  // number 000007.
  EXPECT_EQ(righe[1].chiave_partita, QStringLiteral("0010220120310000007"));
  // The invoice credited 220,00 to 00025 and the collection debits the same amount, so the account
  // nets to zero and the VAT now stands on 00012.
  EXPECT_EQ(cent(QStringLiteral("00025")), dc(22000, 22000));
  EXPECT_EQ(cent(QStringLiteral("00012")), dc(0, 22000));
  EXPECT_EQ(sospese().front().second.data_incasso, QStringLiteral("20120320"));
  // Dates are looked up by record key, since the decoys are known by their keys while those of the
  // invoice's own instalments are not fixed here.
  std::map<QString, QString> date;
  const QStringList k = chiavi(17);
  const auto rate = tutti<RecScadClientiRd>(17);
  for (int i = 0; i < k.size(); ++i) date[k[i]] = rate[i].data_incasso;
  EXPECT_EQ(date[QStringLiteral("00000091")], QString());
  EXPECT_EQ(date[QStringLiteral("00000092")], QStringLiteral("20120301"));
  // Of the four instalments stored, exactly the two created by the invoice may carry the new date.
  int segnate = 0;
  for (const auto& [chiave_rata, data] : date) segnate += data == QLatin1String("20120320");
  EXPECT_EQ(segnate, 2);
  EXPECT_TRUE(libero(QStringLiteral("mc")));

  // A second collection of the same invoice is refused.
  msg.mostrati.clear();
  EXPECT_FALSE(iva_differita::registra_incasso(incasso(chiave)).registrata);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La fattura risulta già incassata."));

  // Its cancellation in the journal review opens again the instalments it
  // settled, and no other, with the year's state archive open as while a
  // company is in use.
  const RecStatoEsercizio stato;
  const FormatoArchivio& f = stato.formato();
  ASSERT_EQ(vmx::VmxCreate(nome_archivio(2), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi), vmx::OK);
  apri(2, han_ct);
  // The answer is queued before the call that asks for it.
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(annulla_registrazione(e.numero_registrazione));
  EXPECT_TRUE(sospese().front().second.data_incasso.isEmpty());
  // The collection's debit is taken off the balance, not offset by a new credit: 00025 returns to
  // 0 and 22000, as just after the invoice.
  EXPECT_EQ(cent(QStringLiteral("00025")), dc(0, 22000));
  EXPECT_EQ(cent(QStringLiteral("00012")), dc(0, 0));
  EXPECT_EQ(iva_differita::da_incassare().size(), 1u);
  const auto riaperte = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(riaperte.size(), rate.size());
  for (size_t i = 0; i < riaperte.size(); ++i) {
    // Positions still match the keys read before the cancellation, because the number of
    // instalments was just found unchanged. Record 00000092 keeps its date of 1 March, which this
    // collection never wrote.
    EXPECT_EQ(riaperte[i].data_incasso, k[int(i)] == QLatin1String("00000092") ? QStringLiteral("20120301") : QString())
        << k[int(i)].toStdString();
    EXPECT_EQ(riaperte[i].registrazioni, QString());
  }
}

// The collection on a full disk, the archives and the log alike without
// room: told once, in the generic entry's words; nothing stored, no empty
// log; collected once room is freed.
TEST_F(IvaDifferita, OnAFullDiskTheCollectionIsToldOnce) {
  ASSERT_TRUE(registra_differita(fattura()).registrata);
  const QString chiave = sospese().front().first;
  msg.mostrati.clear();
  // Declared outside the block so that the result outlives the simulated full disk, which must be
  // over before the archives are checked and the collection is tried again.
  iva_differita::EsitoIncasso e;
  {
    DiscoPieno pieno;
    vmx::simula_disco_pieno_archivi(true);
    e = iva_differita::registra_incasso(incasso(chiave));
    vmx::simula_disco_pieno_archivi(false);
  }
  EXPECT_FALSE(e.registrata);
  QStringList testi;
  for (const auto& m : msg.mostrati) testi << m.testo;
  // One failure gives two messages: the disk warning, then the one naming the operation and the
  // archive. A third would mean that the failed log had been reported as well.
  ASSERT_EQ(testi.size(), 2) << testi.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(testi[0], QStringLiteral("DISCO PIENO"));
  EXPECT_TRUE(testi[1].contains(QStringLiteral("Operazione: registrazione dati\rArchivio: mov. contabili")))
      << testi[1].toStdString();
  EXPECT_TRUE(sospese().front().second.data_incasso.isEmpty());
  EXPECT_FALSE(QFile::exists(nome_file_log()));
  EXPECT_TRUE(iva_differita::registra_incasso(incasso(chiave)).registrata);
}

// Each refusal must name the field to go back to, or none when no invoice was chosen. Every case
// starts from a collection that would otherwise be accepted and spoils one value, so the field
// returned points to that value.
TEST_F(IvaDifferita, CollectionRefusals) {
  ASSERT_TRUE(registra_differita(fattura()).registrata);
  const QString chiave = sospese().front().first;
  Incasso d = incasso(QString());
  EXPECT_EQ(iva_differita::registra_incasso(d).campo, iva_differita::CampoIncasso::Nessuno);
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("NON E' STATA SELEZIONATA LA FATTURA"));
  d = incasso(chiave);
  d.conto.clear();
  EXPECT_EQ(iva_differita::registra_incasso(d).campo, iva_differita::CampoIncasso::text7);
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("NON E' STATA INSERITA LA CONTROPARTITA"));
  // An existing name is not enough: this is the invoice's own customer, and it is refused as
  // counter-account on the same field as an empty one.
  d.conto = QStringLiteral("CLIENTE SRL");
  EXPECT_EQ(iva_differita::registra_incasso(d).campo, iva_differita::CampoIncasso::text7);
  d = incasso(chiave);
  d.data_registrazione = QStringLiteral("20/03/2013");
  EXPECT_EQ(iva_differita::registra_incasso(d).campo, iva_differita::CampoIncasso::text1);
  EXPECT_EQ(righe_di(QStringLiteral("5")).size(), 0u);
  EXPECT_TRUE(sospese().front().second.data_incasso.isEmpty());
}

// A revised invoice is written anew, not collected, with its due dates
// found again by customer, number and date; one whose VAT was collected is
// neither revised nor deleted.
TEST_F(IvaDifferita, RevisionAndTheCollectedInvoice) {
  const Esito e = registra_differita(fattura());
  ASSERT_TRUE(e.registrata);
  fatture::FatturaRegistrata f;
  ASSERT_TRUE(fatture::carica_fattura(e.numero_registrazione, f));
  ASSERT_EQ(f.k, &differita());
  DatiFattura d = f.dati;
  // The loaded invoice goes back in unchanged, with f telling which registration it replaces. One
  // suspended record, two instalments and a single 220,00 on 00025 show that the old writing was
  // removed and not added to.
  const Esito r = fatture::registra_fattura(d, differita(), Modo::Revisione, &f);
  ASSERT_TRUE(r.registrata);
  EXPECT_EQ(chiavi(49).size(), 1);
  EXPECT_EQ(tutti<RecScadClientiRd>(17).size(), 2u);
  EXPECT_EQ(cent(QStringLiteral("00025")), dc(0, 22000));

  ASSERT_TRUE(iva_differita::registra_incasso(incasso(sospese().front().first)).registrata);
  // Loaded again under the number returned by the revision, since f still described the
  // registration that was replaced.
  ASSERT_TRUE(fatture::carica_fattura(r.numero_registrazione, f));
  // Taken after the collection, so the comparisons below also cover the lines it wrote.
  const QStringList righe = chiavi(8), sosp = chiavi(49), iva = chiavi(5);
  msg.mostrati.clear();
  d = f.dati;
  EXPECT_FALSE(fatture::registra_fattura(d, differita(), Modo::Revisione, &f).registrata);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains(QString::fromUtf8("risulta già incassata")));
  // Even with a yes ready for any confirmation, the deletion must be refused and leave the three
  // archives as they were.
  msg.rispondi(RISPOSTA_SI);
  EXPECT_FALSE(fatture::elimina_fattura(f));
  EXPECT_EQ(chiavi(8), righe);
  EXPECT_EQ(chiavi(49), sosp);
  EXPECT_EQ(chiavi(5), iva);
  EXPECT_FALSE(sospese().front().second.data_incasso.isEmpty());
}

// The parameter is the name of the operation made to fail; everything else comes from the plain
// fixture.
class GuastoIvaDifferita : public IvaDifferita, public ::testing::WithParamInterface<const char*> {};

// The invoice and then its collection, each failing at every write in
// turn: nothing of it stays.
TEST_P(GuastoIvaDifferita, AFailureAtAnyWriteLeavesNothing) {
  int guasti = 0;
  // Each round lets the fault strike one operation later, and the loop ends when it falls beyond
  // the last one and the invoice is registered. No count of the writes is needed here, so the test
  // follows the code if their number changes.
  for (int dopo = 0;; ++dopo) {
    vmx::guasto_simulato(QString::fromLatin1(GetParam()), QString(), vmx::DISCO, dopo);
    const Esito e = registra_differita(fattura());
    vmx::nessun_guasto();
    if (e.registrata) break;
    ++guasti;
    for (int a : {5, 8, 17, 25, 49}) EXPECT_TRUE(chiavi(a).isEmpty()) << a << " " << dopo;
    // The counters must go back too, or a failed attempt would use up a number.
    for (const char* c : {"mc", "iv", "is", "dati"}) EXPECT_EQ(contatore(QString::fromLatin1(c)), 0) << c;
    EXPECT_EQ(cent(QStringLiteral("00025")), dc(0, 0));
    // Stops at the first broken round: leftovers would upset the following ones, and the loop has
    // no limit of its own.
    if (::testing::Test::HasFailure()) return;
  }
  // The invoice stored by the last round above is the one collected here, so this loop starts from
  // a state with lines already in the journal and compares against it instead of expecting empty
  // archives.
  const QString chiave = sospese().front().first;
  const QStringList righe = chiavi(8);
  for (int dopo = 0;; ++dopo) {
    vmx::guasto_simulato(QString::fromLatin1(GetParam()), QString(), vmx::DISCO, dopo);
    const bool fatto = iva_differita::registra_incasso(incasso(chiave)).registrata;
    vmx::nessun_guasto();
    if (fatto) break;
    ++guasti;
    EXPECT_EQ(chiavi(8), righe) << dopo;
    EXPECT_TRUE(sospese().front().second.data_incasso.isEmpty());
    for (const RecScadClientiRd& r : tutti<RecScadClientiRd>(17)) EXPECT_TRUE(r.data_incasso.isEmpty());
    EXPECT_EQ(cent(QStringLiteral("00012")), dc(0, 0));
    EXPECT_TRUE(libero(QStringLiteral("mc")));
    if (::testing::Test::HasFailure()) return;
  }
  // Counts the failures of both loops. If the named operation were never struck, both would end at
  // their first round with a count of zero and the test would prove nothing.
  EXPECT_GT(guasti, 4);
}

INSTANTIATE_TEST_SUITE_P(Scritture, GuastoIvaDifferita, ::testing::Values("VmxPut", "Transazione", "commit"));

// Two stations collect the same invoice at once: exactly one registers it.
TEST_F(IvaDifferita, TwoStationsCollectingTheSameInvoiceOnlyOneSucceeds) {
  ASSERT_TRUE(registra_differita(fattura()).registrata);
  const QString chiave = sospese().front().first;
  const QStringList prima = chiavi(8);
  // This process closes its archives before the stations start, so that they compete only with
  // each other.
  vmx::chiudi_tutto();
  std::vector<std::unique_ptr<QProcess>> stazioni;
  for (int i = 0; i < 2; ++i) {
    stazioni.push_back(std::make_unique<QProcess>());
    // Both are started before either is waited for, so that their work can overlap. Each is a
    // separate program, given the data folder and the key of the invoice.
    stazioni.back()->start(QStringLiteral(STAZIONE_INCASSO), {dir_dati, chiave});
  }
  int riuscite = 0;
  for (auto& p : stazioni) {
    ASSERT_TRUE(p->waitForFinished(60000));
    // Being refused is a normal outcome, printed as "esito 0" with exit code 0; any other exit
    // code means that the station itself failed.
    ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    const QByteArray uscita = p->readAllStandardOutput().trimmed();
    ASSERT_TRUE(uscita == "esito 1" || uscita == "esito 0") << uscita.toStdString();
    riuscite += uscita == "esito 1";
  }
  EXPECT_EQ(riuscite, 1);
  // Closed above for the stations, these are opened again before the balances are read.
  apri(1, han_pc);
  apri(4, han_pr);
  // Four more lines are one collection; two would give eight, and 44000 on account 00012 instead
  // of 22000.
  EXPECT_EQ(chiavi(8).size(), prima.size() + 4);
  EXPECT_EQ(cent(QStringLiteral("00012")), dc(0, 22000));
}

}  // namespace
}  // namespace tarvo::test
