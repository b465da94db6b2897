/*
 * Registers invoices through registra_fattura on the fixture's archives and reads back what each
 * registration stored or, when refused, what it left alone. A test starts from fattura_semplice,
 * changes the fields it is about, registers, then looks at the journal (archive 8), the VAT
 * registers (6 for purchases, 5 for sales), the kept rows (25), the due dates (19), the account
 * totals, the counters and their locks. Messages gather in `msg`, which also holds the answers
 * queued for questions, so a test that expects a question queues its answer before registering.
 * Simulated faults and parameter settings are shared state too, and the tests that loop reset them
 * between passes.
 */
#include <cmath>
#include <functional>

#include <QFile>

#include "ambiente.h"
#include "core/archivi/segnalazioni.h"
#include "platform/recman/vfs.h"
#include "support/disco_pieno.h"
#include "invoices/campi_fattura.h"
#include "invoices/registra_fattura.h"

namespace tarvo::fatture {
namespace {

using test::ArchiviFatture;

// Fixes the kind to a purchase invoice for the tests that need no other; those on sales call
// registra_fattura themselves.
class RegistraFattura : public ArchiviFatture {
 protected:
  // `d` is taken by reference because a registration writes back into it: an empty document date
  // is filled in, a protocol already taken is moved on and a VAT code becomes the table's. A test
  // that registers twice has to build `d` anew unless it wants those changes kept.
  static Esito registra(DatiFattura& d, Modo modo = Modo::Nuovo) {
    return registra_fattura(d, descrittore(Specie::FatturaAcquisto), modo);
  }
  static std::vector<RecMovContabili> righe() { return tutti<RecMovContabili>(8); }
  static std::vector<RecIvaAcquisti> registro() { return tutti<RecIvaAcquisti>(6); }
  // Registers an earlier invoice under `protocollo` of `registro_iva`, its
  // number the register's digit followed by the protocol's.
  void registra_protocollo(int protocollo, int registro_iva = 1) {
    DatiFattura d = fattura_semplice();
    d.protocollo = protocollo;
    d.registro = registro_iva;
    // Protocol 5 becomes number 15 in register 1 and 25 in register 2. With distinct numbers the
    // earlier invoices do not raise the question about the same number and date, for which no
    // answer is queued here.
    d.numero_documento = QStringLiteral("%1%2").arg(registro_iva).arg(protocollo).toInt();
    ASSERT_TRUE(registra(d).registrata);
  }
};

TEST_F(RegistraFattura, OneRowPostsSupplierCounterAccountAndVatUnderOneNumber) {
  // With the counter at 1233 the registration is number 1234. Each journal line then takes a key
  // of its own, 1234 to 1236, while all three carry 1234 as their registration number, and the
  // counter ends on the last key used.
  imposta_contatore(QStringLiteral("mc"), 1233);
  DatiFattura d = fattura_semplice();
  const Esito e = registra(d);
  ASSERT_TRUE(e.registrata);
  EXPECT_EQ(e.numero_registrazione, QStringLiteral("1234"));
  EXPECT_TRUE(msg.mostrati.empty());

  EXPECT_EQ(chiavi(8), (QStringList{"00001234", "00001235", "00001236"}));
  const auto m = righe();
  ASSERT_EQ(m.size(), 3u);
  // The supplier comes first with the whole total in credit, then the counter-account and the VAT
  // in debit: 122 against 100 + 22. Other tests rely on this order when they pick lines by index.
  struct Atteso {
    const char* conto;
    double dare, avere;
  } const attese[] = {{"00100", 0, 122}, {"00050", 100, 0}, {"00011", 22, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m[i].codice_conto, QLatin1String(attese[i].conto));
    EXPECT_DOUBLE_EQ(m[i].dare, attese[i].dare);
    EXPECT_DOUBLE_EQ(m[i].avere, attese[i].avere);
    EXPECT_EQ(m[i].numero_registrazione, QStringLiteral("1234"));
    EXPECT_EQ(m[i].tipo_movimento, QStringLiteral("fa"));
    EXPECT_EQ(m[i].data_registrazione, QStringLiteral("20120314"));
    EXPECT_EQ(m[i].data_documento, QStringLiteral("20120310"));
    // Numbers are stored padded with zeros, six digits for the document and five for the protocol.
    // The keys are built from such pieces: the journal key is the registration date and the
    // protocol on six digits, the account key the account and the registration date, the last one
    // the account, the document date and the document number.
    EXPECT_EQ(m[i].numero_documento, QStringLiteral("004711"));
    EXPECT_EQ(m[i].protocollo, QStringLiteral("00037"));
    EXPECT_EQ(m[i].chiave_giornale, QStringLiteral("20120314000037"));
    EXPECT_EQ(m[i].chiave_conto_data, QLatin1String(attese[i].conto) + QStringLiteral("20120314"));
    EXPECT_EQ(m[i].chiave_partita, QLatin1String(attese[i].conto) + QStringLiteral("20120310004711"));
    EXPECT_EQ(m[i].registro_iva, QStringLiteral("1"));
    EXPECT_EQ(m[i].descrizione, QStringLiteral("Fattura acquisto"));
  }

  const auto r = registro();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(chiavi(6), QStringList{QStringLiteral(" 1")});
  // The register's digit followed by the protocol on five digits, so the same protocol can stand
  // in two registers: 37 in register 1 is "100037".
  EXPECT_EQ(r[0].registro_protocollo, QStringLiteral("100037"));
  EXPECT_EQ(r[0].mese, QStringLiteral("03"));
  EXPECT_EQ(r[0].protocollo, QStringLiteral("00037"));
  EXPECT_EQ(r[0].numero_documento, QStringLiteral("004711"));
  EXPECT_EQ(r[0].data_documento, QStringLiteral("10/03/2012"));
  EXPECT_EQ(r[0].data_registrazione, QStringLiteral("14/03/2012"));
  EXPECT_EQ(r[0].codice_fornitore, QStringLiteral("00100"));
  EXPECT_EQ(r[0].codice_iva, QStringLiteral("22"));
  EXPECT_EQ(r[0].aliquota, QStringLiteral(" 22"));
  EXPECT_DOUBLE_EQ(r[0].imponibile, 100);
  EXPECT_DOUBLE_EQ(r[0].imposta, 22);
  EXPECT_TRUE(r[0].anno_fattura_rif.isEmpty());

  const auto t = tutti<RecRigaRegistrazione>(25);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].numero_registrazione, QStringLiteral("1234"));
  EXPECT_EQ(t[0].colonna1, QStringLiteral("MERCI C/ACQUISTI"));
  EXPECT_EQ(t[0].colonna2, QStringLiteral("100,00"));
  EXPECT_EQ(t[0].colonna3, QStringLiteral("22"));
  EXPECT_EQ(t[0].colonna4, QStringLiteral("22,00"));

  // The totals rise beyond the accounts the journal names: "00006" takes the supplier's 122 in
  // credit and "00002" the 100 + 22 in debit, though no journal line carries either code.
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00100")).progressivo_avere, 122);
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00006")).progressivo_avere, 122);
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00050")).progressivo_dare, 100);
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00011")).progressivo_dare, 22);
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00002")).progressivo_dare, 122);
  EXPECT_EQ(contatore(QStringLiteral("mc")), 1236);
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 37);
  EXPECT_TRUE(tutti<RecScadFornitori>(19).empty());  // no payment condition chosen

  const auto nx = tutti<RecUltimaContropartita>(51);
  ASSERT_EQ(nx.size(), 1u);
  // The key joins "FA" and the supplier's code; the record keeps the counter-account and VAT code
  // used with that supplier.
  EXPECT_EQ(nx[0].chiave_letta(), QStringLiteral("FA00100"));
  EXPECT_EQ(nx[0].contropartita, QStringLiteral("00050"));
  EXPECT_EQ(nx[0].codice_iva, QStringLiteral("22"));
  EXPECT_EQ(tutti<RecDescrizioneUsata>(52).size(), 1u);
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  EXPECT_TRUE(libero(QStringLiteral("prot1")));
}

// A registration on a full disk, the archives and the log alike without
// room: it is told once, in the generic entry's words (the "DISCO PIENO"
// box, then the general one on "registrazione dati" of "mov. contabili"),
// nothing is stored, no description remembered, no empty log left. Room
// freed, the same invoice is stored and remembers its description.
TEST_F(RegistraFattura, OnAFullDiskItIsToldOnceAndLeavesNoEmptyLog) {
  DatiFattura d = fattura_semplice();
  Esito e;
  {
    // The braces end `pieno` before anything is checked. The switch for the archives is tied to no
    // scope and has to be turned off by hand, or the second registration below would find the disk
    // full as well.
    test::DiscoPieno pieno;
    vmx::simula_disco_pieno_archivi(true);
    e = registra(d);
    vmx::simula_disco_pieno_archivi(false);
  }
  EXPECT_FALSE(e.registrata);
  QStringList testi;
  for (const auto& m : msg.mostrati) testi << m.testo;
  ASSERT_EQ(testi.size(), 2) << testi.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(testi[0], QStringLiteral("DISCO PIENO"));
  EXPECT_TRUE(testi[1].startsWith(QStringLiteral("Errore:  11\rOperazione: registrazione dati\rArchivio: mov. contabili\r")))
      << testi[1].toStdString();
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_TRUE(chiavi(6).isEmpty());
  EXPECT_FALSE(QFile::exists(nome_file_log()));
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  EXPECT_TRUE(libero(QStringLiteral("prot1")));

  // Built again rather than reused, since the refused call had `d` by reference.
  d = fattura_semplice();
  ASSERT_TRUE(registra(d).registrata);
  EXPECT_EQ(chiavi(6).size(), 1);
  EXPECT_EQ(tutti<RecDescrizioneUsata>(52).size(), 1u);
}

TEST_F(RegistraFattura, RowsGroupByCounterAccountAndVatCodeWithSignsBySide) {
  DatiFattura d = fattura_semplice();
  d.parte = QStringLiteral("AGENTE NERI");
  // Rows 0 and 2 share account and code and become one journal line of 150. The negative row 6
  // does not become a negative debit but a credit of 20, while the VAT of both codes goes to one
  // line, 22 + 11 - 2 = 31. The debit side is then 181 and the credit side 161 + 20.
  d.righe[0] = {QStringLiteral("MERCI C/ACQUISTI"), 100, QStringLiteral("22"), 22};
  d.righe[2] = {QStringLiteral("MERCI C/ACQUISTI"), 50, QStringLiteral("22"), 11};
  d.righe[6] = {QStringLiteral("SERVIZI"), -20, QStringLiteral("10"), -2};
  d.totale = 161;
  ASSERT_TRUE(registra(d).registrata);
  const auto m = righe();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].codice_conto, QStringLiteral("00101"));
  EXPECT_DOUBLE_EQ(m[0].avere, 161);
  EXPECT_EQ(m[1].codice_conto, QStringLiteral("00050"));
  EXPECT_DOUBLE_EQ(m[1].dare, 150);
  EXPECT_EQ(m[2].codice_conto, QStringLiteral("00051"));
  EXPECT_DOUBLE_EQ(m[2].avere, 20);
  EXPECT_DOUBLE_EQ(m[2].dare, 0);
  EXPECT_EQ(m[3].codice_conto, QStringLiteral("00011"));
  EXPECT_DOUBLE_EQ(m[3].dare, 31);
  const auto r = registro();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].codice_iva, QStringLiteral("22"));
  EXPECT_DOUBLE_EQ(r[0].imponibile, 150);
  EXPECT_DOUBLE_EQ(r[0].imposta, 33);
  EXPECT_EQ(r[1].codice_iva, QStringLiteral("10"));
  EXPECT_EQ(r[1].aliquota, QStringLiteral(" 10"));
  // The VAT register keeps the sign that the journal turns into a side, and has one row for each
  // code; the kept rows are not grouped at all, so all three are found.
  EXPECT_DOUBLE_EQ(r[1].imponibile, -20);
  EXPECT_DOUBLE_EQ(r[1].imposta, -2);
  EXPECT_EQ(tutti<RecRigaRegistrazione>(25).size(), 3u);
}

// A code typed in other letters finds the table's and is stored as the
// table holds it: the register holds one row a code, the kept rows the
// table's code, purchases and sales alike.
TEST_F(RegistraFattura, AVatCodeTypedInOtherLettersIsStoredAsTheTablesCode) {
  for (Specie s : {Specie::FatturaAcquisto, Specie::FatturaVendita}) {
    const Descrittore& k = descrittore(s);
    SCOPED_TRACE(k.finestra);
    DatiFattura d = fattura_semplice();
    if (!k.acquisto) d.parte = QStringLiteral("CLIENTE SRL");
    // Each kind gets a number and protocol of its own, made from the value of the enumerator, so
    // the second pass does not repeat the first one's.
    d.numero_documento = 100 + int(s);
    d.protocollo = 100 + int(s);
    const QString conto = k.acquisto ? QStringLiteral("MERCI C/ACQUISTI") : QStringLiteral("SERVIZI");
    d.righe[0] = {conto, 100, QStringLiteral("es"), 0};
    d.righe[1] = {conto, 50, QStringLiteral("ES"), 0};
    d.righe[2] = {conto, 10, QStringLiteral("Es"), 0};
    d.totale = 160;
    const Esito e = registra_fattura(d, k, Modo::Nuovo);
    ASSERT_TRUE(e.registrata);
    std::vector<std::pair<QString, double>> registro;
    if (k.acquisto) {
      for (const RecIvaAcquisti& r : tutti<RecIvaAcquisti>(6)) registro.emplace_back(r.codice_iva, r.imponibile);
    } else {
      for (const RecIvaVendite& r : tutti<RecIvaVendite>(5)) registro.emplace_back(r.codice_iva, r.imponibile);
    }
    // The three spellings fall into one group only if the code is replaced before the rows are
    // grouped: 100 + 50 + 10 gives a single row of 160.
    EXPECT_EQ(registro, (std::vector<std::pair<QString, double>>{{QStringLiteral("ES"), 160}}));
    for (const RecRigaRegistrazione& r : tutti<RecRigaRegistrazione>(25)) {
      // The two kinds have separate registers but share archive 25, so on the second pass the
      // first one's rows are there too and have to be left out.
      if (r.numero_registrazione == e.numero_registrazione) {
        EXPECT_EQ(r.colonna3, QStringLiteral("ES"));
      }
    }
    EXPECT_EQ(d.righe[0].codice_iva, QStringLiteral("ES")) << "the row as stored";
  }
}

TEST_F(RegistraFattura, NonDeductibleVatGoesTo00014OrOntoTheCounterAccount) {
  for (const bool sul_costo : {false, true}) {
    SCOPED_TRACE(sul_costo);
    // "1" puts the non-deductible VAT on the counter-account of its row, "0" on account "00014".
    // The parameter is read from shared state, so it is set before each registration.
    param_lettura.costo_iva_indetraibile = QString::fromLatin1(sul_costo ? "1" : "0");
    DatiFattura d = fattura_semplice();
    d.protocollo = sul_costo ? 2 : 1;
    d.numero_documento = d.protocollo;
    d.righe[0].codice_iva = QStringLiteral("IN");
    d.righe[1] = {QStringLiteral("SERVIZI"), 10, QStringLiteral("10"), 1};
    // 100 + 22 of the non-deductible row and 10 + 1 of the ordinary one. The two VAT amounts must
    // not meet in one line: 1 goes to "00011" and 22 to the account the parameter chooses.
    d.totale = 133;
    const Esito e = registra(d);
    ASSERT_TRUE(e.registrata);
    std::vector<RecMovContabili> m;
    // The journal still holds the previous pass, hence the selection by registration number.
    for (const RecMovContabili& r : righe())
      if (r.numero_registrazione == e.numero_registrazione) m.push_back(r);
    // Supplier, two counter-accounts, deductible VAT and the non-deductible line. The last stays
    // apart even when it goes to "00050", which then has two lines, told from each other by the
    // "(Iva ind.)" in the description.
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[3].codice_conto, QStringLiteral("00011"));
    EXPECT_DOUBLE_EQ(m[3].dare, 1);
    EXPECT_EQ(m[4].codice_conto, QString::fromLatin1(sul_costo ? "00050" : "00014"));
    EXPECT_DOUBLE_EQ(m[4].dare, 22);
    EXPECT_EQ(m[4].descrizione, QString::fromLatin1(sul_costo ? "Fattura acquisto (Iva ind.)" : "Fattura acquisto"));
  }
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00014")).progressivo_dare, 22);
  // Both passes add up here: 100 from the first, whose VAT went to "00014", and 100 + 22 from the
  // second.
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00050")).progressivo_dare, 222);
}

// Where the non-deductible VAT goes is a parameter: while the parameters
// could not be read a purchase that has some is refused, told once, and
// leaves nothing (the protocol lock free again); one without any is not
// held up. Read again, the same invoice is registered.
TEST_F(RegistraFattura, NonDeductibleVatIsNotPostedFromParametersNeverRead) {
  auto fattura = [] {
    DatiFattura d = fattura_semplice();
    d.righe[0].codice_iva = QStringLiteral("IN");
    d.righe[1] = {QStringLiteral("SERVIZI"), 10, QStringLiteral("10"), 1};
    d.totale = 133;
    return d;
  };
  // Emptied as well as marked unreadable, so that no value set earlier can stand in for the
  // parameters.
  param_lettura = RecParametri{};
  parametri_illeggibili = true;
  DatiFattura d = fattura();
  msg.mostrati.clear();
  EXPECT_FALSE(registra(d).registrata);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith("I parametri di gestione non sono stati letti"));
  EXPECT_EQ(msg.beeps, 1);
  for (int a : {6, 8, 25}) EXPECT_TRUE(chiavi(a).isEmpty()) << a;
  EXPECT_EQ(leggi_conto(QStringLiteral("00014")).progressivo_dare, 0);
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  EXPECT_TRUE(libero(QStringLiteral("prot1")));

  // Registered while the parameters are still unreadable. Its own protocol and number leave those
  // of the refused invoice free, so that the retry below is asked nothing.
  DatiFattura deducibile = fattura_semplice();
  deducibile.protocollo = 5;
  deducibile.numero_documento = 5;
  EXPECT_TRUE(registra(deducibile).registrata);

  param_lettura.costo_iva_indetraibile = QStringLiteral("1");
  parametri_illeggibili = false;
  d = fattura();
  ASSERT_TRUE(registra(d).registrata);
  EXPECT_EQ(leggi_conto(QStringLiteral("00014")).progressivo_dare, 0);
  // 100 from the deductible invoice in between and 122 from the retried one, whose 22 of VAT
  // follows its cost as the parameter now read says.
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00050")).progressivo_dare, 100 + 122);
}

TEST_F(RegistraFattura, ACodeWithVatAndNoTaxableStillGetsItsRegisterRow) {
  DatiFattura d = fattura_semplice();
  // Code "22" has a taxable amount of 100 - 100 = 0 but still 22 of VAT, so its register row must
  // stay. Code "ES" comes to zero on both and gets none. Dropping a row on the taxable amount
  // alone would lose the VAT.
  d.righe[1] = {QStringLiteral("SERVIZI"), -100, QStringLiteral("22"), 0};
  d.righe[2] = {QStringLiteral("SERVIZI"), 10, QStringLiteral("ES"), 0};
  d.righe[3] = {QStringLiteral("SERVIZI"), -10, QStringLiteral("ES"), 0};
  d.totale = 22;
  ASSERT_TRUE(registra(d).registrata);
  const auto r = registro();
  ASSERT_EQ(r.size(), 1u);  // "ES" nets to nothing and has no VAT
  EXPECT_DOUBLE_EQ(r[0].imponibile, 0);
  EXPECT_DOUBLE_EQ(r[0].imposta, 22);
}

TEST_F(RegistraFattura, RowsWhoseDoubleSumMissesTheTotalByABinaryWhiskerBalance) {
  DatiFattura d = fattura_semplice();
  // Added as doubles these give 200.19999999999996, which a plain comparison would refuse as out
  // of balance with 200,20. The two rows on SERVIZI, 66,07 + 10,17, are summed in the same way and
  // must give 76,24.
  d.righe[0] = {QStringLiteral("MERCI C/ACQUISTI"), 123.96, QStringLiteral("ES"), 0};
  d.righe[1] = {QStringLiteral("SERVIZI"), 66.07, QStringLiteral("ES"), 0};
  d.righe[2] = {QStringLiteral("SERVIZI"), 10.17, QStringLiteral("ES"), 0};
  d.totale = 200.20;
  ASSERT_TRUE(registra(d).registrata);
  EXPECT_DOUBLE_EQ(righe()[2].dare, 76.24);
}

TEST_F(RegistraFattura, ChecksRefuseInTheirOrderWithMessageAndFocus) {
  // One refusal: the change that provokes it, the message and title expected, and where the focus
  // should go. `riga` is the index of the row at fault, or -1 when the fault is not in a row.
  struct Caso {
    const char* nome;
    std::function<void(DatiFattura&)> cambia;
    const char* testo;  // nullptr: a beep only
    const char* titolo;
    Campo campo;
    int riga;
  };
  // Replaces one row and leaves the total alone, for cases that either keep the balance or are
  // refused before it is checked.
  auto riga = [](int i, const char* c, double imp, const char* cod, double iva) {
    return [=](DatiFattura& d) { d.righe[i] = {QString::fromLatin1(c), imp, QString::fromLatin1(cod), iva}; };
  };
  // Replaces the first row and the total together, so that a case can keep the two in balance or
  // part them on purpose.
  auto riga_tot = [](const char* c, double imp, double iva, double totale) {
    return [=](DatiFattura& d) {
      d.righe[0] = {QString::fromLatin1(c), imp, QStringLiteral("22"), iva};
      d.totale = totale;
    };
  };
  // Each case must fail on its own check and on none before it. Hence the totals moved along with
  // the rows: a row of -10 needs 112, one of 10 needs 132, or the balance would be refused first.
  // The rows out of range keep 122 although they do not add up to it, which shows that the range
  // is checked ahead of the balance; in the same way a total and a row both of 1e11 are refused
  // for the total.
  const Caso casi[] = {
      {"date", [](DatiFattura& d) { d.data_documento = QDate(2012, 3, 15); },
       "La data di registrazione è precedente alla data del documento", "", Campo::Nessuno, -1},
      {"supplier missing", [](DatiFattura& d) { d.parte.clear(); }, "NON E' STATO INSERITO IL FORNITORE", "Errore",
       Campo::Parte, -1},
      {"a customer", [](DatiFattura& d) { d.parte = QStringLiteral("CLIENTE SRL"); }, nullptr, "", Campo::Parte, -1},
      {"unknown supplier", [](DatiFattura& d) { d.parte = QStringLiteral("NESSUNO"); }, nullptr, "", Campo::Parte, -1},
      {"protocol", [](DatiFattura& d) { d.protocollo = 0; },
       "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", "Errore", Campo::Protocollo, -1},
      {"total", [](DatiFattura& d) { d.totale = 0; }, "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "Errore",
       Campo::Totale, -1},
      {"one cent", [](DatiFattura& d) { d.totale = 122.01; }, "0,01", "SBILANCIO", Campo::Nessuno, -1},
      {"C9a", riga(3, "SERVIZI", 0, "", 0), "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE", "Errore",
       Campo::Imponibile, 3},
      {"C9b", [](DatiFattura& d) { d.righe[2] = {QString(), -10, QStringLiteral("ES"), 0}; d.totale = 112; },
       "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ", "Errore", Campo::Contropartita, 2},
      {"C9c", [](DatiFattura& d) { d.righe[4] = {QStringLiteral("SERVIZI"), 10, QString(), 0}; d.totale = 132; },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", Campo::CodiceIva, 4},
      {"C9d", [](DatiFattura& d) { d.righe[5] = {QString(), 0, QStringLiteral("22"), 1}; d.totale = 123; },
       "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", "Errore", Campo::Contropartita, 5},
      {"C9e", [](DatiFattura& d) { d.righe[8] = {QStringLiteral("SERVIZI"), 0, QString(), 1}; d.totale = 123; },
       "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE", "Errore", Campo::Imponibile, 8},
      {"VAT code gone", riga(0, "MERCI C/ACQUISTI", 100, "XX", 22), "Il codice iva XX non risulta registrato", "Errore",
       Campo::CodiceIva, 0},
      {"condition gone", [](DatiFattura& d) { d.pagamento = QStringLiteral("SCONOSCIUTA"); },
       "La condizione di pagamento SCONOSCIUTA non risulta più registrata", "Errore", Campo::Pagamento, -1},
      // What the fields guard while the user types, checked first for any caller.
      // (Texts that do not read as a date or number are the window's: its own table.)
      {"empty registration date", [](DatiFattura& d) { d.data_registrazione = QDate(); },
       "NON E' STATA INSERITA LA DATA DI REGISTRAZIONE", "Errore", Campo::DataRegistrazione, -1},
      {"registration date of another year", [](DatiFattura& d) { d.data_registrazione = QDate(2013, 3, 14); },
       "La data inserita non è valida", "Errore", Campo::DataRegistrazione, -1},
      {"document date before 1900", [](DatiFattura& d) { d.data_documento = QDate(1899, 12, 31); },
       "La data inserita non è valida", "Errore", Campo::DataDocumento, -1},
      {"register 0", [](DatiFattura& d) { d.registro = 0; },
       "Il registro iva deve essere un numero da 1 a 9", "Errore", Campo::Registro, -1},
      {"register of two digits", [](DatiFattura& d) { d.registro = 12; },
       "Il registro iva deve essere un numero da 1 a 9", "Errore", Campo::Registro, -1},
      {"document number of seven digits", [](DatiFattura& d) { d.numero_documento = 1234567; },
       "Il numero del documento può avere al massimo sei cifre", "Errore", Campo::NumeroDocumento, -1},
      {"negative document number", [](DatiFattura& d) { d.numero_documento = -5; },
       "Il numero del documento può avere al massimo sei cifre", "Errore", Campo::NumeroDocumento, -1},
      {"protocol of six digits", [](DatiFattura& d) { d.protocollo = 123456; },
       "Il protocollo può avere al massimo cinque cifre", "Errore", Campo::Protocollo, -1},
      {"total NaN", [](DatiFattura& d) { d.totale = NAN; },
       "L'importo della fattura deve essere compreso tra -9.999.999.999,00 e 99.999.999.999,00", "Errore", Campo::Totale, -1},
      {"total beyond the range", riga_tot("MERCI C/ACQUISTI", 1e11, 0, 1e11),
       "L'importo della fattura deve essere compreso tra -9.999.999.999,00 e 99.999.999.999,00", "Errore", Campo::Totale, -1},
      {"total below the range", riga_tot("MERCI C/ACQUISTI", -9999999999.01, 0, -9999999999.01),
       "L'importo della fattura deve essere compreso tra -9.999.999.999,00 e 99.999.999.999,00", "Errore", Campo::Totale, -1},
      {"taxable infinite", riga_tot("MERCI C/ACQUISTI", INFINITY, 0, 122),
       "Gli importi di una riga devono essere compresi tra -9.999.999.999,00 e 99.999.999.999,00", "Errore",
       Campo::Imponibile, 0},
      {"taxable below the range", riga_tot("MERCI C/ACQUISTI", -1e10, 0, 122),
       "Gli importi di una riga devono essere compresi tra -9.999.999.999,00 e 99.999.999.999,00", "Errore",
       Campo::Imponibile, 0},
      {"VAT NaN", riga_tot("MERCI C/ACQUISTI", 100, NAN, 122),
       "Gli importi di una riga devono essere compresi tra -9.999.999.999,00 e 99.999.999.999,00", "Errore",
       Campo::Nessuno, 0},
      {"a mastro as counter-account", riga_tot("COSTI", 100, 22, 122),
       "La contropartita COSTI non è un sottoconto, un fornitore o un agente", "Errore", Campo::Contropartita, 0},
      {"a customer as counter-account", riga_tot("CLIENTE SRL", 100, 22, 122),
       "La contropartita CLIENTE SRL non è un sottoconto, un fornitore o un agente", "Errore", Campo::Contropartita, 0},
      {"an unknown counter-account", riga_tot("NESSUNO", 100, 22, 122),
       "La contropartita NESSUNO non risulta registrata nel piano dei conti", "Errore", Campo::Contropartita, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Messages and beeps pile up in `msg` for the whole test, so they are cleared for each case;
    // otherwise the single message expected below would be counted with the earlier ones.
    msg.mostrati.clear();
    msg.beeps = 0;
    DatiFattura d = fattura_semplice();
    c.cambia(d);
    const Esito e = registra(d);
    EXPECT_FALSE(e.registrata);
    EXPECT_EQ(e.campo, c.campo);
    EXPECT_EQ(e.riga, c.riga);
    EXPECT_GE(msg.beeps, 1);
    if (c.testo) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      // The texts hold accented letters and are read as UTF-8; the titles have none.
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo));
      EXPECT_EQ(msg.mostrati[0].titolo, QString::fromLatin1(c.titolo));
      EXPECT_EQ(msg.mostrati[0].stile, 48);
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
  }
  // The cases share the same archives, so one look after the loop covers them all: no journal
  // line, no lock held, and no registration number used up by a refusal.
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_TRUE(libero(QStringLiteral("prot1")));
  EXPECT_EQ(contatore(QStringLiteral("mc")), 0);
}

// An invoice may total less than nothing (a purchase or sale given back),
// down to the low end of the rows' range.
TEST_F(RegistraFattura, NegativeInvoicesAreRegistered) {
  struct Caso {
    const char* nome;
    Specie specie;
    const char* parte;
    const char* contropartita;
    double imponibile, iva, totale;
  } casi[] = {
      {"purchase", Specie::FatturaAcquisto, "FORNITORE SPA", "MERCI C/ACQUISTI", -100, -22, -122},
      {"sale", Specie::FatturaVendita, "CLIENTE SRL", "SERVIZI", -200, -44, -244},
      {"the low end", Specie::FatturaAcquisto, "FORNITORE SPA", "MERCI C/ACQUISTI", -9999999000.0, -999, -9999999999.0},
  };
  int numero = 100;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    msg.mostrati.clear();
    DatiFattura d = fattura_semplice();
    // A new number for each case, so that the third, a purchase from the same supplier as the
    // first, is not taken for the same invoice.
    d.numero_documento = ++numero;
    d.protocollo = numero;
    d.parte = QLatin1String(k.parte);
    d.righe[0] = {QLatin1String(k.contropartita), k.imponibile, QStringLiteral("22"), k.iva};
    d.totale = k.totale;
    // The journal grows with each case. Its size beforehand is the index of this registration's
    // first line, the party's.
    const std::size_t prima = righe().size();
    const Esito e = registra_fattura(d, descrittore(k.specie), Modo::Nuovo);
    ASSERT_TRUE(e.registrata);
    EXPECT_TRUE(msg.mostrati.empty());
    // the party's line carries the whole total
    const auto m = righe();
    ASSERT_EQ(m.size(), prima + 3);
    // Debit less credit, so the check does not depend on whether a negative amount is stored with
    // its sign or on the other side. The purchase of -122 must give 122 and the sale of -244 must
    // give -244.
    EXPECT_DOUBLE_EQ(m[prima].dare - m[prima].avere, k.specie == Specie::FatturaAcquisto ? -k.totale : k.totale);
  }
  const auto acquisti = registro();
  ASSERT_EQ(acquisti.size(), 2u);
  EXPECT_DOUBLE_EQ(acquisti[0].imponibile, -100);
  EXPECT_DOUBLE_EQ(acquisti[0].imposta, -22);
  const auto vendite = tutti<RecIvaVendite>(5);
  ASSERT_EQ(vendite.size(), 1u);
  EXPECT_DOUBLE_EQ(vendite[0].imposta, -44);
}

// Amounts with more than two decimals enter rounded to the cent, and the
// supplier's line carries the same currency sum as the other lines.
TEST_F(RegistraFattura, AmountsEnterInCentsAndThePartyLineIsTheSumOfTheRows) {
  DatiFattura d = fattura_semplice();
  d.righe[0] = {QStringLiteral("MERCI C/ACQUISTI"), 100.004, QStringLiteral("22"), 21.996};
  // Rounded to the cent these are 100,00, 22,00 and 122,00, which balance. The comparisons below
  // are exact on purpose: a trace of the thousandths would make them fail.
  d.totale = 122.0049;
  ASSERT_TRUE(registra(d).registrata);
  const auto r = righe();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].avere, 122.0);
  EXPECT_EQ(r[1].dare, 100.0);
  EXPECT_EQ(r[2].dare, 22.0);
  EXPECT_EQ(registro()[0].imponibile, 100.0);
}

TEST_F(RegistraFattura, AnEmptyDocumentDateTakesTheRegistrationDate) {
  DatiFattura d = fattura_semplice();
  d.data_documento = QDate();
  ASSERT_TRUE(registra(d).registrata);
  // The date is filled in on the caller's own `d`, not just in the records.
  EXPECT_EQ(d.data_documento, QDate(2012, 3, 14));
  EXPECT_EQ(registro()[0].data_documento, QStringLiteral("14/03/2012"));
}

TEST_F(RegistraFattura, TheSameInvoiceAgainIsAskedAboutWithNoAsDefault) {
  registra_protocollo(1);
  DatiFattura d = fattura_semplice();
  // A free protocol, so that the only question is the one about the invoice already there.
  d.protocollo = 2;
  d.numero_documento = 11;  // as the first one
  msg.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(registra(d).registrata);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith(QStringLiteral("Una fattura con lo stesso numero e data")));
  EXPECT_EQ(righe().size(), 3u);
  // The same `d` goes in again: after the no it had stored nothing, and the yes adds its three
  // lines to the first invoice's three.
  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(registra(d).registrata);
  EXPECT_EQ(righe().size(), 6u);
}

TEST_F(RegistraFattura, AProtocolTakenMeanwhileMovesToTheNextFreeOnYesAndReleasesTheLockOnNo) {
  registra_protocollo(5);
  registra_protocollo(6);
  registra_protocollo(8);
  registra_protocollo(5, 2);
  // The earlier registrations had raised the counter to 8; it is put back to 4 so that 5 looks
  // free by the counter while the register already holds it.
  imposta_contatore(QStringLiteral("prot1"), 4);  // as if read before the others registered

  DatiFattura d = fattura_semplice();
  d.protocollo = 5;
  msg.rispondi(RISPOSTA_NO);
  Esito e = registra(d);
  EXPECT_FALSE(e.registrata);
  EXPECT_EQ(e.campo, Campo::Protocollo);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].stile, 36);
  EXPECT_TRUE(libero(QStringLiteral("prot1")));
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  // Just the four earlier invoices: a no stores nothing, gives back both locks and sends the focus
  // to the protocol.
  EXPECT_EQ(registro().size(), 4u);

  msg.rispondi(RISPOSTA_SI);
  e = registra(d);
  ASSERT_TRUE(e.registrata);
  // From 5 the search passes 6, also taken, and stops at 7, the gap before 8. The number found is
  // written back into `d` and the counter follows it.
  EXPECT_EQ(d.protocollo, 7);
  EXPECT_EQ(registro().back().registro_protocollo, QStringLiteral("100007"));
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 7);

  // Protocol 8 of register 2 is free there, whatever register 1 holds.
  msg.mostrati.clear();
  d = fattura_semplice();
  d.registro = 2;
  d.protocollo = 8;
  d.numero_documento = 77;
  EXPECT_TRUE(registra(d).registrata);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(contatore(QStringLiteral("prot2")), 8);
}

// The protocol proposed is the first one from the counter on that the
// register does not hold in that register, whichever window stored the
// others (a manual VAT entry takes one and leaves the counter).
TEST_F(RegistraFattura, TheProtocolProposedIsTheFirstTheRegisterDoesNotHold) {
  imposta_contatore(QStringLiteral("prot1"), 7);
  imposta_contatore(QStringLiteral("prot2"), 9);
  vmx::Handle h = 0;
  apri(6, h);
  int chiave = 0;
  // In register 1 the counter stands at 7, and 8 and 9 are taken, so 10 is proposed. In register 2
  // it stands at 9, and 10 is taken, so 11 is. The first digit keeps the two apart: 10 is free in
  // the one and held in the other.
  for (const char* preso : {"100008", "100009", "200010"}) {
    RecIvaAcquisti r;
    r.registro_protocollo = QString::fromLatin1(preso);
    r.protocollo = r.registro_protocollo.mid(1);
    r.registro = r.registro_protocollo.left(1);
    metti(h, QStringLiteral(" %1").arg(++chiave), r);
  }
  vmx::VmxClose(h);
  int32_t letto = 0;
  EXPECT_EQ(proponi_protocollo(1, letto), 10);
  // Besides the proposal the call hands back the counter as it was read, before the numbers taken
  // were passed over.
  EXPECT_EQ(letto, 7);
  EXPECT_EQ(proponi_protocollo(2, letto), 11);
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 7);  // the proposal raises nothing
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(RegistraFattura, TheProtocolCounterIsRaisedAndNeverLowered) {
  imposta_contatore(QStringLiteral("prot1"), 50);
  DatiFattura d = fattura_semplice();
  ASSERT_TRUE(registra(d).registrata);
  // Protocol 37 is below the counter and leaves it at 50; 60 is above it and becomes the new
  // value.
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 50);
  d = fattura_semplice();
  d.protocollo = 60;
  d.numero_documento = 60;
  ASSERT_TRUE(registra(d).registrata);
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 60);
}

TEST_F(RegistraFattura, DueDatesFollowTheConditionChosenOnTheInvoice) {
  DatiFattura d = fattura_semplice();
  d.pagamento = QStringLiteral("60 gg. 2 rate rd");  // the supplier's own is "30 gg. rd"
  ASSERT_TRUE(registra(d).registrata);
  const auto s = tutti<RecScadFornitori>(19);
  ASSERT_EQ(s.size(), 2u);
  for (const RecScadFornitori& r : s) {
    // The total of 122 in two equal instalments, both carrying the invoice's number and document
    // date.
    EXPECT_DOUBLE_EQ(r.importo, 61);
    EXPECT_EQ(r.numero_fattura, QStringLiteral("004711"));
    EXPECT_EQ(r.data_fattura, QStringLiteral("20120310"));
    EXPECT_EQ(r.codice_fornitore, QStringLiteral("00100"));
  }
  // Two calendar months after the document date of 10 March; sixty days counted one by one would
  // end on 9 May, and the registration date would give a later day.
  EXPECT_EQ(s[0].data_scadenza, QStringLiteral("20120510"));
}

// Each read of the checks (and of the sales number under its lock) fails in
// turn, as a disk error and as a database held elsewhere: the failure is
// told as such, never as an account, a code, a condition or an invoice
// registered or not, and nothing is registered.
TEST_F(RegistraFattura, AFailedReadOfTheChecksIsToldAndRegistersNothing) {
  // `tabella` and `dopo` go to the simulated fault, where 0 strikes the first read of that table;
  // `lettura` just names the case in the trace.
  struct Guasto {
    Specie specie;
    const char* tabella;
    int dopo;
    const char* lettura;
  } guasti[] = {
      {Specie::FatturaAcquisto, "pc", 0, "contropartita"},
      {Specie::FatturaAcquisto, "mc", 0, "stessa fattura già registrata"},
      {Specie::FatturaAcquisto, "civa", 0, "codice iva"},
      {Specie::FatturaAcquisto, "cpag", 0, "condizione di pagamento"},
      {Specie::FatturaVendita, "pc", 0, "contropartita"},
      {Specie::FatturaVendita, "civa", 0, "codice iva"},
      {Specie::FatturaVendita, "iv", 0, "numero nel registro"},
  };
  for (const Guasto& g : guasti) {
    for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(std::string(g.lettura) + ", stato " + std::to_string(stato));
      DatiFattura d = fattura_semplice();
      // A condition has to be chosen, or the table of the conditions might not be read and its
      // fault would not strike.
      d.pagamento = QStringLiteral("60 gg. 2 rate rd");
      if (g.specie == Specie::FatturaVendita) {
        d.protocollo = 0;
        d.parte = QStringLiteral("CLIENTE SRL");
        d.righe[0].contropartita = QStringLiteral("SERVIZI");
      }
      msg.mostrati.clear();
      // With a yes waiting, a failed read mistaken for an invoice already registered would go on
      // and store it, and the empty archives checked below would show it.
      msg.rispondi(RISPOSTA_SI);  // were a question asked
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(g.tabella), stato, g.dopo);
      const Esito e = registra_fattura(d, descrittore(g.specie), Modo::Nuovo);
      // Both are cleared before the checks, which read the archives themselves. An answer left
      // unused would otherwise be taken by a question in a later case.
      vmx::nessun_guasto();
      msg.risposte.clear();
      EXPECT_FALSE(e.registrata);
      bool detto = false;
      for (const auto& m : msg.mostrati) {
        detto = detto || m.titolo == QStringLiteral("Errore durante operazione sugli archivi");
        EXPECT_FALSE(m.testo.contains(QStringLiteral("non risulta")) || m.testo.contains(QStringLiteral("già registrata")))
            << m.testo.toStdString();
      }
      EXPECT_TRUE(detto) << "the failure is told";
      for (int a : {5, 6, 8}) EXPECT_TRUE(chiavi(a).isEmpty()) << a;
      EXPECT_TRUE(libero(QStringLiteral("mc")));
    }
  }
}

// The parameter is the name of the operation made to fail, so the whole sweep below runs once for
// each operation listed at the end.
class GuastoFattura : public RegistraFattura, public ::testing::WithParamInterface<const char*> {};

// Each write of the registration in turn fails (the n-th put, the n-th
// transaction begin or commit): nothing of it stays, counters and account
// totals included, and both locks are free again.
TEST_P(GuastoFattura, AFailureAtAnyWriteLeavesNothing) {
  param_lettura.costo_iva_indetraibile = QStringLiteral("1");
  int guasti = 0;
  // The loop has no bound of its own: `dopo` moves the fault one operation further each time until
  // it lies past the last one, and the registration that then succeeds ends it. The same invoice
  // can be tried over and over only because each failure leaves nothing behind.
  for (int dopo = 0;; ++dopo) {
    SCOPED_TRACE(dopo);
    DatiFattura d = fattura_semplice();
    d.pagamento = QStringLiteral("60 gg. 2 rate rd");
    // The invoice is made to touch as many archives as it can: a non-deductible row, an ordinary
    // one and a payment condition for the due dates. The total is 122 + 12,2 + 11 = 145,2.
    d.righe[1] = {QStringLiteral("SERVIZI"), 10, QStringLiteral("IN"), 2.2};
    d.righe[2] = {QStringLiteral("SERVIZI"), 10, QStringLiteral("10"), 1};
    d.totale = 145.2;
    vmx::guasto_simulato(QString::fromLatin1(GetParam()), QString(), vmx::DISCO, dopo);
    const Esito e = registra(d);
    vmx::nessun_guasto();
    if (e.registrata) break;
    ++guasti;
    EXPECT_TRUE(chiavi(8).isEmpty());
    EXPECT_TRUE(chiavi(6).isEmpty());
    EXPECT_TRUE(chiavi(25).isEmpty());
    EXPECT_TRUE(chiavi(19).isEmpty());
    EXPECT_TRUE(chiavi(51).isEmpty());
    // A counter left raised after a failure would show here, as all of them start from zero.
    for (const char* c : {"mc", "ia", "dati", "prot1", "scafornrd"}) EXPECT_EQ(contatore(QString::fromLatin1(c)), 0) << c;
    for (const char* c : {"00100", "00006", "00003", "00050", "00051", "00011", "00001"}) {
      const RecPianoConti p = leggi_conto(QString::fromLatin1(c));
      EXPECT_EQ(p.progressivo_dare, 0) << c;
      EXPECT_EQ(p.progressivo_avere, 0) << c;
    }
    EXPECT_TRUE(libero(QStringLiteral("mc")));
    EXPECT_TRUE(libero(QStringLiteral("prot1")));
    // Stops at the first pass that left something behind; a leftover could make the later attempts
    // fail as well, and the loop would then not end.
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(righe().size(), 5u);  // supplier, two counter-accounts, "00011", the non-deductible row
  EXPECT_EQ(tutti<RecScadFornitori>(19).size(), 2u);
  // Guards against a sweep that tests nothing: if the fault never struck, the first pass would
  // succeed and `guasti` would stay at 0.
  EXPECT_GT(guasti, 2);
}

INSTANTIATE_TEST_SUITE_P(Scritture, GuastoFattura, ::testing::Values("VmxPut", "Transazione", "commit"));

}  // namespace
}  // namespace tarvo::fatture
