/*
 * Tests the yearly VAT communication in its two halves: loading register rows into lists, and
 * composing lists into a file of 1800-byte records. carica_elenco groups rows by invoice, applies
 * the threshold and the excluded codes, and returns display columns. componi_file checks such
 * columns and emits header, detail records and trailer, while genera_file_comunicazione adds the
 * taxpayer's checks, the writing to disk and the message to the user. The file tests start from
 * hand-written lists, so they do not depend on the loading.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/base/globali.h"
#include "core/base/testo.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "support/disco_pieno.h"
#include "vat/ambiente_iva.h"
#include "vat/comunicazione_iva.h"

namespace tarvo::test {
namespace {

using namespace comunicazione;

// Adds to the VAT archives the accounts the registers refer to, a shortcut for sales rows and a
// recorder of the messages shown.
class ComunicazioneIva : public ArchiviIva {
 protected:
  // The accounts cover the ways an invoice is assigned to a list: 00300 has a VAT number, 00301
  // just a tax code, with blanks in place of the VAT number, and 00302 has neither. 00400 is the
  // supplier. The ampersand in the first name serves to check how the columns show it.
  void SetUp() override {
    ArchiviIva::SetUp();
    conto(QStringLiteral("00300"), QStringLiteral("Rossi & Figli"), QStringLiteral("01234567890"), QString());
    conto(QStringLiteral("00301"), QStringLiteral("Mario Bianchi"), QStringLiteral("   "),
          QStringLiteral("BNCMRA70A01F205X"));
    conto(QStringLiteral("00302"), QStringLiteral("Senza Dati"), QString(), QString());
    conto(QStringLiteral("00400"), QStringLiteral("Fornitore Verdi"), QStringLiteral("09876543210"), QString());
  }
  static void conto(const QString& codice, const QString& nome, const QString& piva, const QString& cf) {
    RecPianoConti c;
    c.ragione_sociale = nome;
    c.partita_iva = piva;
    c.codice_fiscale = cf;
    metti(han_pc, codice, c);
  }
  // Sales row with the month taken from the date, so "10/02/2023" goes under "02". The
  // registration date is passed empty, which makes vendita use the document's date.
  void v(const QString& numero, const QString& data, const QString& cliente, double imponibile, double imposta,
         const QString& codice = QStringLiteral("22"), const QString& registro = QStringLiteral("1")) {
    vendita(data.mid(3, 2), numero, data, cliente, imponibile, codice, QStringLiteral(" 22"), imposta, QString(),
            registro);
  }
  // Collects the messages so that tests can check their text, style and title.
  MessaggiScriptati messaggi;
};

QStringList colonne_spe(std::initializer_list<const char*> c) {
  QStringList out;
  for (const char* s : c) out << QString::fromUtf8(s);
  return out;
}

// The threshold for 2023 is 3000 of taxable amount per invoice. The rows below build invoices just
// under it, exactly on it, and over it only as a sum.
TEST_F(ComunicazioneIva, LoadsOneRowPerInvoiceOfTheYearAboveTheThreshold) {
  // Neither row reaches 3000 alone, but together they make 3500. The VAT, 770.22, is shown as 770.
  v("00001", "10/02/2023", "00300", 2000, 440.10);
  v("00001", "10/02/2023", "00300", 1500, 330.12);
  v("00001", "11/02/2023", "00300", 3000, 660, QStringLiteral("22"), QStringLiteral("2"));  // no. 1 of register 2
  v("00002", "12/02/2023", "00300", 2999.99, 660);
  v("00003", "13/02/2023", "00300", 1500, 330);
  // Lies between two rows of invoice 3 and must be skipped without splitting it: 1500 + 1500 gives
  // 3000, while counting this row too would give 8000.
  v("00003", "13/02/2022", "00300", 5000, 1100);  // another year, inside the invoice
  v("00003", "13/02/2023", "00300", 1500, 330);
  v("00004", "14/02/2023", "00300", 2000, 440);
  // Left out by its code, so invoice 4 stays at 2000 and gives no row. Stored as "es" and excluded
  // as "ES", it also shows that letter case does not matter.
  v("00004", "14/02/2023", "00300", 2000, 0, QStringLiteral("es"));  // excluded
  // The VAT 660.99 becomes 660 in the list: the loading cuts the cents off and does not round.
  v("00012", "15/02/2023", "00300", 3000, 660.99);
  v("00013", "16/02/2023", "00301", 3000, 660.70);  // no VAT number: only XPLV2
  v("00014", "17/02/2023", "00302", 9000, 0);       // neither
  const EsitoCaricamento e = carica_elenco(Elenco::Vendite, {QString(), QStringLiteral("ES")}, false);
  ASSERT_TRUE(e.completo);
  EXPECT_TRUE(e.conti_mancanti.isEmpty());
  // Order follows register and number, not date: register 2 comes last although its invoice is
  // dated 11/02. Ampersands in names are doubled in the columns, and the composer turns them back
  // into one.
  std::vector<QStringList> attese = {
      colonne_spe({"Rossi && Figli", "01234567890", "10/02/2023", "1", "3500", "770", "1 - Importo non frazionato", " 1"}),
      colonne_spe({"Rossi && Figli", "01234567890", "13/02/2023", "3", "3000", "660", "1 - Importo non frazionato", " 1"}),
      colonne_spe({"Rossi && Figli", "01234567890", "15/02/2023", "12", "3000", "660", "1 - Importo non frazionato", " 1"}),
      colonne_spe({"Rossi && Figli", "01234567890", "11/02/2023", "1", "3000", "660", "1 - Importo non frazionato", " 2"}),
  };
  ASSERT_EQ(e.righe.size(), attese.size());
  for (size_t i = 0; i < attese.size(); ++i) {
    EXPECT_EQ(e.righe[i].colonne, attese[i]) << i;
    EXPECT_EQ(e.righe[i].tag, QStringLiteral("00300"));
  }

  // An invoice of two rows to a customer without VAT number: its whole
  // taxable amount against the threshold, its total with VAT in the row.
  v("00020", "20/02/2023", "00301", 2000, 440);
  v("00020", "20/02/2023", "00301", 1500, 330);
  // This list shows the total with VAT: 3000 + 660.70 gives 3660, and the two rows of invoice 20
  // give 2000 + 440 + 1500 + 330 = 4270.
  const EsitoCaricamento s = carica_elenco(Elenco::SenzaPiva, {}, false);
  ASSERT_EQ(s.righe.size(), 2u);
  EXPECT_EQ(s.righe[0].colonne, colonne_spe({"Mario Bianchi", "BNCMRA70A01F205X", "16/02/2023", "3660",
                                      "1 - Importo non frazionato", "13", " 1"}));
  EXPECT_EQ(s.righe[0].tag, QStringLiteral("00301"));
  EXPECT_EQ(s.righe[1].colonne.value(3), QStringLiteral("4270"));
}

// The rows of an invoice come in the order of the register's key: its
// value as the key compares it (trailing blanks and letter case aside), then
// the primary key as stored (" 10" before " 2"); the invoice shows its last
// row's date. An invoice whose rows lie under two values of the key next to
// each other is one; a row the key does not list (value empty) is in none.
TEST_F(ComunicazioneIva, RowsFollowTheKeyWhateverTheOrderTheyAreStoredIn) {
  // Writes a row with its primary key and register key given freely, which vendita does not allow
  // because it numbers the rows and builds the key itself.
  auto riga = [](const char* primaria, const char* registro_numero, const char* registro, const char* numero,
                 const char* data, double imponibile, double imposta) {
    RecIvaVendite r;
    r.mese = QString::fromLatin1(data).mid(3, 2);
    r.numero_documento = QString::fromLatin1(numero);
    r.data_documento = r.data_registrazione = QString::fromLatin1(data);
    r.codice_cliente = QStringLiteral("00300");
    r.imponibile = imponibile;
    r.codice_iva = QStringLiteral("22");
    r.imposta = imposta;
    r.registro = QString::fromLatin1(registro);
    r.registro_numero = QString::fromLatin1(registro_numero);
    scrivi_in(5, QString::fromLatin1(primaria), r);
  };
  // As text " 10" comes before " 2", so the row dated 10/02 is read last and gives the invoice its
  // date, even though it was stored first.
  riga(" 2", "100001", "1", "00001", "10/02/2023", 2000, 440);
  riga(" 10", "100001", "1", "00001", "11/02/2023", 1500, 330);
  // The trailing blank and the letter case do not count, so both rows have the same register key.
  // Primary key " 12" then precedes " 3", and the invoice is dated 05/03.
  riga(" 3", "2A0007 ", "2", "00007", "05/03/2023", 1000, 220);
  riga(" 12", "2a0007", "2", "00007", "06/03/2023", 2500, 550);
  // "300001" sorts before "30001" because their fifth characters are 0 and 1. The two keys are
  // neighbours and both rows are number 1 of register 3, so they form one invoice of 3500 dated
  // 08/03, the date of the later key.
  riga(" 4", "30001", "3", "1", "08/03/2023", 1500, 330);
  riga(" 13", "300001", "3", "00001", "07/03/2023", 2000, 440);
  // This row and the next carry 5000 each: had they been counted, the third invoice would show
  // 13500 or an extra line would appear.
  riga(" 5", "", "3", "00001", "09/03/2023", 5000, 1100);
  riga(" 6", "   ", "3", "00001", "09/03/2023", 5000, 1100);
  const EsitoCaricamento e = carica_elenco(Elenco::Vendite, {}, false);
  ASSERT_TRUE(e.completo);
  const std::vector<QStringList> attese = {
      colonne_spe({"Rossi && Figli", "01234567890", "10/02/2023", "1", "3500", "770", "1 - Importo non frazionato", " 1"}),
      colonne_spe({"Rossi && Figli", "01234567890", "05/03/2023", "7", "3500", "770", "1 - Importo non frazionato", " 2"}),
      colonne_spe({"Rossi && Figli", "01234567890", "08/03/2023", "1", "3500", "770", "1 - Importo non frazionato", " 3"}),
  };
  ASSERT_EQ(e.righe.size(), attese.size());
  for (size_t i = 0; i < attese.size(); ++i) EXPECT_EQ(e.righe[i].colonne, attese[i]) << i;
}

TEST_F(ComunicazioneIva, ThresholdByYearAndBox) {
  // One invoice per case: year, taxable amount, the box that lifts the threshold, and whether a
  // row is expected. The limits are inclusive, 3000 for 2023 and 25000 for 2010. With the box
  // ticked, 0.50 still gives no row while 1.00 does.
  struct Caso {
    const char* anno;
    double imponibile;
    bool tutte;
    bool riga;
  } casi[] = {
      {"2023", 2999.99, false, false}, {"2023", 3000.00, false, true},  {"2023", 0.50, true, false},
      {"2023", 1.00, true, true},      {"2010", 24999.99, false, false}, {"2010", 25000.00, false, true},
      {"2010", 24999.99, true, true},
  };
  // Keeps counting across the years, so the invoice number identifies its case among the rows left
  // by earlier ones.
  int n = 0;
  for (const Caso& c : casi) {
    if (anno_lavoro != QLatin1String(c.anno)) {  // the registers of another year
      anno_lavoro = QString::fromLatin1(c.anno);
      // The register has to be created again after anno_lavoro changes, before the first row of
      // that year is written. The cases are grouped by year to keep these switches few.
      crea(5, RecIvaVendite{});
    }
    const QString numero = QString::number(++n).rightJustified(5, QLatin1Char('0'));
    v(numero, QStringLiteral("01/03/") + anno_lavoro, QStringLiteral("00300"), c.imponibile, 0);
    const EsitoCaricamento e = carica_elenco(Elenco::Vendite, {}, c.tutte);
    // Looks for the case's own number, which the list shows without the leading zeros: "00003"
    // appears as "3".
    const bool trovata = std::any_of(e.righe.begin(), e.righe.end(),
                                     [&](const RigaElenco& r) { return r.colonne[3] == QString::number(n); });
    EXPECT_EQ(trovata, c.riga) << c.anno << " " << c.imponibile << " " << c.tutte;
  }
}

TEST_F(ComunicazioneIva, PurchasesGroupByRegisterAndProtocolAndKeepTheSuppliersNumber) {
  // The first two rows share register 1 and protocol 7 and add up to 3300.50 and 630.05, shown as
  // 3300 and 630. The third has the same protocol in register 3 and must stay a separate invoice.
  acquisto("02", "00007", "A77", "05/02/2023", "00400", 2500, "22", " 22", 550);
  acquisto("02", "00007", "A77", "05/02/2023", "00400", 800.5, "10", " 10", 80.05);
  acquisto("02", "00007", "123/2023", "06/02/2023", "00400", 4000, "22", " 22", 880, "3");
  const EsitoCaricamento e = carica_elenco(Elenco::Acquisti, {}, false);
  ASSERT_EQ(e.righe.size(), 2u);
  EXPECT_EQ(e.righe[0].colonne, colonne_spe({"Fornitore Verdi", "09876543210", "05/02/2023", "3300", "630",
                                      "1 - Importo non frazionato", "7", "0", " 1"}));
  // Column 7 is the supplier's number, reduced to the digits it starts with: "123/2023" gives 123,
  // while "A77" starts with none and gives 0.
  EXPECT_EQ(e.righe[1].colonne.value(7), QStringLiteral("123"));
  EXPECT_EQ(e.righe[1].colonne.value(8), QStringLiteral(" 3"));
  EXPECT_EQ(e.righe[0].tag, QStringLiteral("00400"));
}

TEST_F(ComunicazioneIva, TheSuppliersNumberIsTheNumberItsTextBeginsWith) {
  // Leading blanks are skipped, a sign is accepted, then digits are taken up to the first other
  // character. "-5/B" gives -5, "+042" gives 42, and text with no leading number gives 0.
  struct Caso {
    const char* memorizzato;
    const char* mostrato;
  } casi[] = {{"0123/2024", "123"}, {"000077", "77"}, {"123/2011", "123"}, {"A77", "0"}, {"  12 bis", "12"},
              {"", "0"}, {"-5/B", "-5"}, {"+042", "42"},
              // a space and digits of other scripts count as such
              {"\u00a012", "12"}, {"7\u0663", "73"}, {"\u0661\u0662/A", "12"}, {"12\u00e8", "12"}};
  // A protocol of its own for each case keeps the invoices apart and in the order of the table, so
  // row i of the list answers case i.
  int protocollo = 0;
  for (const Caso& c : casi)
    acquisto("02", QString::number(++protocollo).rightJustified(5, QLatin1Char('0')), QString::fromUtf8(c.memorizzato),
             "05/02/2023", "00400", 5000, "22", " 22", 1100);
  const EsitoCaricamento e = carica_elenco(Elenco::Acquisti, {}, false);
  ASSERT_EQ(e.righe.size(), std::size(casi));
  for (size_t i = 0; i < std::size(casi); ++i)
    EXPECT_EQ(e.righe[i].colonne.value(7), QLatin1String(casi[i].mostrato)) << casi[i].memorizzato;
}

TEST_F(ComunicazioneIva, AMissingAccountGivesNoRowAndIsNamed) {
  // Two invoices point to the missing account, yet it must be named once. The load still counts as
  // complete, and the invoice between them is listed.
  v("00001", "10/02/2023", "00999", 5000, 1100);
  v("00002", "10/02/2023", "00300", 5000, 1100);
  v("00003", "10/02/2023", "00999", 5000, 1100);
  const EsitoCaricamento e = carica_elenco(Elenco::Vendite, {}, false);
  ASSERT_TRUE(e.completo);
  ASSERT_EQ(e.righe.size(), 1u);
  EXPECT_EQ(e.righe[0].colonne[3], QStringLiteral("2"));
  EXPECT_EQ(e.conti_mancanti, QStringList{QStringLiteral("00999")});
}

TEST_F(ComunicazioneIva, AFailedRegisterReadEndsTheLoadReported) {
  for (int i = 1; i <= 4; ++i)
    v(QString::number(i).rightJustified(5, QLatin1Char('0')), QStringLiteral("10/02/2023"), QStringLiteral("00300"),
      5000, 1100);
  // Two reads succeed before the fault, so rows had already been gathered when the load broke off.
  // They must be dropped, not returned as a short list.
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("iv"), vmx::DISCO, 2);
  const EsitoCaricamento e = carica_elenco(Elenco::Vendite, {}, false);
  EXPECT_FALSE(e.completo);
  EXPECT_TRUE(e.righe.empty());
  ASSERT_FALSE(messaggi.mostrati.empty());
  // The register's handle must be closed on the failure path as well, or the next load would find
  // it still open.
  EXPECT_EQ(han_iv, 0);
  // The fault is not lifted beforehand, so this second load also relies on the simulated fault
  // striking once.
  EXPECT_TRUE(carica_elenco(Elenco::Vendite, {}, false).completo);
}

// ---------------------------------------------------------------- the file

QString blanks_spe(int n) { return QString(n, QLatin1Char(' ')); }

// A company. The blanks around the tax code and the lower-case province show what the composer
// cleans up, and the surname must not reach the file because persona_fisica is not set.
DatiContribuente societa_spe() {
  DatiContribuente d;
  d.codice_fiscale = QStringLiteral(" 01234567890 ");
  d.partita_iva = QStringLiteral("01234567890");
  d.denominazione = QStringLiteral("Alfa & c. srl");
  d.comune_sede = QStringLiteral("Milano");
  d.provincia_sede = QStringLiteral("mi");
  d.cognome = QStringLiteral("ignorato");
  d.anno = QStringLiteral("2023");
  return d;
}

// A person, with an intermediary. Here the company name is the field to be ignored; the accented
// birthplace checks the conversion to a single byte.
DatiContribuente persona_spe() {
  DatiContribuente d;
  d.codice_fiscale = QStringLiteral("rssmra70a01f205x");
  d.partita_iva = QStringLiteral("01234567890");
  d.persona_fisica = true;
  d.denominazione = QStringLiteral("ignorata");
  d.cognome = QStringLiteral("Rossi");
  d.nome = QStringLiteral("Mario");
  d.sesso = QStringLiteral("M");
  d.data_nascita = QStringLiteral("01/01/1970");
  d.comune_nascita = QString::fromUtf8("Forlì");
  d.provincia_nascita = QStringLiteral("FC");
  d.anno = QStringLiteral("2023");
  d.cf_intermediario = QStringLiteral("vrdlgu60b02h501z");
  d.numero_caf = QStringLiteral("123");
  d.impegno = 2;
  d.data_impegno = QStringLiteral("28/02/2024");
  return d;
}

// A row as typed or loaded: display columns, no account in its tag.
RigaElenco riga_spe(std::initializer_list<const char*> c) { return RigaElenco{colonne_spe(c), QString(), false}; }

// One row in each of the six lists, so a file made from it has eight records with header and
// trailer. Lower-case names, doubled ampersands, cents and empty cells are there to be converted.
ListeComunicazione una_riga_per_elenco() {
  ListeComunicazione l;
  righe_di(l, Elenco::Vendite).push_back(riga_spe({"Rossi && Figli", "01234567890", "10/02/2023", "12", "3500", "770",
                                             "1 - Importo non frazionato", " 1"}));
  righe_di(l, Elenco::Acquisti).push_back(riga_spe({"Verdi", "09876543210", "05/02/2023", "3300", "630",
                                              "2 - Importo frazionato", "7", "A77", " 1"}));
  righe_di(l, Elenco::SenzaPiva).push_back(riga_spe({"Bianchi", "bncmra70a01f205x", "16/02/2023", "3660",
                                               "3 - Corrispettivi periodici", "13", " 1"}));
  righe_di(l, Elenco::NonResidenti)
      .push_back(riga_spe({"Beta && Co", "Main st 1", "London", "031", "smith", "john", "", "", "", "031",
                     "2 - Acquisto", "03/03/2023", "44", "1234.5", ".75", "1 - Importo non frazionato"}));
  righe_di(l, Elenco::NoteResidenti)
      .push_back(riga_spe({"Gamma", "01234567890", "gmxaij44g31l948o", "04/04/2023", "nc1", "100", "22", "D - Debito",
                     "01/02/2023", "f9"}));
  righe_di(l, Elenco::NoteNonResidenti)
      .push_back(riga_spe({"Delta && Co", "Rue 2", "Paris", "029", "", "", "", "", "", "029", "05/05/2023", "n5",
                     "200.49", "44", "31/12/2023", "", "C - Credito"}));
  return l;
}

// Pads a record's data to 1797 characters and closes it with "A", carriage return and line feed,
// 1800 in all. The data must not be longer, because leftJustified does not cut it.
QString record_spe(const QString& dati) { return dati.leftJustified(1797, QLatin1Char(' ')) + QStringLiteral("A\r\n"); }

TEST_F(ComunicazioneIva, TheFileByteForByte) {
  QString errore;
  const QByteArray file = componi_file(societa_spe(), una_riga_per_elenco(), errore);
  ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
  // The header's fields by width: 8 + 1 + 23, tax code 16, VAT number 11, name 60, town 40,
  // province 2, then 95 blanks where a person's data would go. The year therefore starts at offset
  // 256.
  const QString testata = QStringLiteral("0ART2147") + QStringLiteral("0") + blanks_spe(23) +
                          QStringLiteral("01234567890     ") + QStringLiteral("01234567890") +
                          QStringLiteral("ALFA & C. SRL").leftJustified(60) + QStringLiteral("MILANO").leftJustified(40) +
                          QStringLiteral("MI") + blanks_spe(95) + QStringLiteral("2023") + QStringLiteral("0") +
                          QStringLiteral("00010001") + blanks_spe(30);
  // The order differs from that of the lists above: sales without VAT number come first as type 1,
  // then sales and purchases both as type 2, told apart by the final 1 or 2. Types 3, 4 and 5
  // follow, and the trailer is the header with 9 as its first digit. The tax code keeps its lower
  // case in type 1 but is upper-cased in type 4. The purchase leaves its 15 number positions
  // blank, and the variation letter is written twice, as in "DD".
  const QStringList attesi = {
      record_spe(testata),
      record_spe(QStringLiteral("1bncmra70a01f205x160220233000003660")),
      record_spe(QStringLiteral("20123456789010022023") + QStringLiteral("12").leftJustified(15) +
             QStringLiteral("1000003500000000770") + QStringLiteral("1")),
      record_spe(QStringLiteral("20987654321005022023") + blanks_spe(15) + QStringLiteral("2000003300000000630") +
             QStringLiteral("2")),
      record_spe(QStringLiteral("3") + QStringLiteral("SMITH").leftJustified(24) + QStringLiteral("JOHN").leftJustified(20) +
             blanks_spe(8) + blanks_spe(40) + blanks_spe(2) + QStringLiteral("031") + QStringLiteral("BETA & CO").leftJustified(60) +
             QStringLiteral("LONDON").leftJustified(40) + QStringLiteral("031") +
             QStringLiteral("MAIN ST 1").leftJustified(40) + QStringLiteral("03032023") +
             QStringLiteral("44").leftJustified(15) + QStringLiteral("1") + QStringLiteral("000001235") +
             QStringLiteral("000000001") + QStringLiteral("2")),
      record_spe(QStringLiteral("401234567890GMMXXX80A01F205Y04042023") + QStringLiteral("NC1").leftJustified(15) +
             QStringLiteral("000000100000000022") + QStringLiteral("01022023") + QStringLiteral("F9").leftJustified(15) +
             QStringLiteral("DD")),
      record_spe(QStringLiteral("5") + blanks_spe(24) + blanks_spe(20) + blanks_spe(8) + blanks_spe(40) + blanks_spe(2) + QStringLiteral("029") +
             QStringLiteral("DELTA & CO").leftJustified(60) + QStringLiteral("PARIS").leftJustified(40) +
             QStringLiteral("029") + QStringLiteral("RUE 2").leftJustified(40) + QStringLiteral("05052023") +
             QStringLiteral("N5").leftJustified(15) + QStringLiteral("000000200000000044") +
             QStringLiteral("31122023") + blanks_spe(15) + QStringLiteral("CC")),
      record_spe(QStringLiteral("9") + testata.mid(1)),
  };
  // The size is checked first, because the slices below assume that record i starts at i * 1800.
  // The comparison is in bytes, so each character must take up one in the file's code page.
  ASSERT_EQ(file.size(), 8 * 1800);
  for (int i = 0; i < attesi.size(); ++i)
    EXPECT_EQ(file.mid(i * 1800, 1800), in_cp1252(attesi[i])) << "record " << i;
}

TEST_F(ComunicazioneIva, RecordsAreHandedOnAsComposedAndAFailedWriteStopsThem) {
  // Each record goes out whole as soon as it is made, the same bytes as the
  // file gathered at once.
  QString errore;
  const QByteArray intero = componi_file(societa_spe(), una_riga_per_elenco(), errore);
  QByteArray uscito;
  int consegnati = 0;
  ASSERT_TRUE(componi_file(
      societa_spe(), una_riga_per_elenco(),
      [&](const QByteArray& r) {
        // The size is checked at each delivery: a record split over two calls would still add up
        // to the same bytes in the end.
        EXPECT_EQ(r.size(), 1800);
        uscito += r;
        // True means that the record was taken and composing may go on. With eight records the
        // limit of 100 is not reached.
        return ++consegnati < 100;
      },
      errore));
  EXPECT_EQ(uscito, intero);
  // A write refused at the third record: nothing more is composed and no
  // reason of the composer is given.
  consegnati = 0;
  // Returns false at the third record. The composer must stop there, and errore stays empty
  // because the refusal came from the receiver and not from a value.
  EXPECT_FALSE(componi_file(societa_spe(), una_riga_per_elenco(),
                            [&](const QByteArray&) { return ++consegnati < 3; }, errore));
  EXPECT_EQ(consegnati, 3);
  EXPECT_TRUE(errore.isEmpty());
  // A value refused after records went out: the file refused, and where it
  // would go nothing stays, not even a part.
  ListeComunicazione l = una_riga_per_elenco();
  // The bad value sits in the last list, so the records before it have already gone out when the
  // composer meets it.
  righe_di(l, Elenco::NoteNonResidenti)[0].colonne[1] = QStringLiteral("Rue\t2");
  const QString percorso = percorso_comunicazione(societa_spe().codice_fiscale, QStringLiteral("2023"));
  EXPECT_EQ(scrivi_file_comunicazione(percorso, societa_spe(), l, errore), EsitoFile::Rifiutato);
  EXPECT_EQ(errore, QStringLiteral("Elenco \"Note variazione non residenti\", riga 1, colonna \"Indirizzo\": "
                                   "carattere non ammesso"));
  // Hidden files are listed as well, so that a temporary file left behind would be found.
  EXPECT_EQ(QDir(cartella_comunicazione()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(ComunicazioneIva, HeaderOfAPersonWithAnIntermediary) {
  QString errore;
  const QByteArray file = componi_file(persona_spe(), ListeComunicazione{}, errore);
  // With empty lists the file is just header and trailer, 2 * 1800 bytes.
  ASSERT_EQ(file.size(), 3600) << errore.toStdString();
  // Decoded from the single-byte code page before slicing, so the accented letter counts as one
  // position and the offsets below hold.
  const QString t = da_cp1252(file.left(1800));
  EXPECT_EQ(t.mid(32, 16), QStringLiteral("RSSMRA70A01F205X"));
  // Company name, town and province, 60 + 40 + 2 positions, must be blank for a person.
  EXPECT_EQ(t.mid(59, 102), blanks_spe(102));
  EXPECT_EQ(t.mid(161, 95), QStringLiteral("ROSSI").leftJustified(24) + QStringLiteral("MARIO").leftJustified(20) +
                                QStringLiteral("M01011970") + QString::fromUtf8("FORLÌ").leftJustified(40) +
                                QStringLiteral("FC"));
  // Year, a fixed group, the intermediary's tax code, then the number 123 padded to 00123,
  // commitment 2 and its date without slashes: 43 positions in all.
  EXPECT_EQ(t.mid(256, 43), QStringLiteral("2023000010001VRDLGU60B02H501Z00123228022024"));
  EXPECT_EQ(t.mid(299, 1498), blanks_spe(1498));
  EXPECT_EQ(da_cp1252(file.mid(1800, 8)), QStringLiteral("9ART2147"));
  // From the ninth byte on, the trailer must repeat the header down to its closing characters.
  EXPECT_EQ(file.mid(1808), file.mid(8, 1792));
}

TEST_F(ComunicazioneIva, FieldRulesAmountsAndNames) {
  // The composer rounds halves up, unlike the loading, which cuts: 1234.5 becomes 1235. An empty
  // amount is written as zeros, and 999999999.49 still fits because it rounds down to nine digits.
  struct Caso {
    const char* importo;
    const char* atteso;
  } importi[] = {{"1234.49", "000001234"}, {"1234.5", "000001235"}, {"0", "000000000"}, {"", "000000000"},
                 {"999999999.49", "999999999"}};
  for (const Caso& c : importi) {
    ListeComunicazione l;
    righe_di(l, Elenco::SenzaPiva)
        .push_back(riga_spe({"X", "BNCMRA70A01F205X", "16/02/2023", c.importo, "1 - Importo non frazionato", "1", " 1"}));
    QString errore;
    const QByteArray f = componi_file(societa_spe(), l, errore);
    ASSERT_EQ(f.size(), 5400) << c.importo << errore.toStdString();
    // The amount follows the type digit, 16 of tax code, 8 of date and 1 of payment, so it starts
    // at 26 within the second record.
    EXPECT_EQ(f.mid(1800 + 26, 9), QByteArray(c.atteso)) << c.importo;
  }
  // A name that is too long is cut at 60 characters and a short one padded with blanks. Numbers
  // and codes are treated differently: when too long they are refused, as the next test shows.
  for (int n : {70, 5}) {
    DatiContribuente d = societa_spe();
    d.denominazione = QString(n, QLatin1Char('a'));
    QString errore;
    const QByteArray f = componi_file(d, {}, errore);
    EXPECT_EQ(f.mid(59, 60), QByteArray(std::min(n, 60), 'A') + QByteArray(std::max(0, 60 - n), ' ')) << n;
  }
}

TEST_F(ComunicazioneIva, ValuesThatDoNotFitStopTheFileNamingListAndRow) {
  // The list, the column's index in its row, the value put there and the message expected. Limits
  // are crossed by one: 1000000000 has ten digits for nine places, 16 characters stand where 15
  // fit, 12 where 11 fit. April 31st is no date, a decimal comma is no amount, and a letter
  // outside the code page is refused, not replaced.
  struct Caso {
    Elenco elenco;
    int colonna;
    const char* valore;
    const char* messaggio;
  } casi[] = {
      {Elenco::SenzaPiva, 3, "-1", "Elenco \"Residenti senza P.IVA  (vendite)\", riga 2, colonna \"Importo con IVA\": importo non valido"},
      {Elenco::Vendite, 4, "1000000000", "Elenco \"Residenti con P.IVA (vendite)\", riga 2, colonna \"Imponibile\": importo non valido"},
      {Elenco::Vendite, 5, "12,5", "Elenco \"Residenti con P.IVA (vendite)\", riga 2, colonna \"Imposta\": importo non valido"},
      {Elenco::Acquisti, 5, "", "Elenco \"Residenti con P.IVA (acquisti)\", riga 2, colonna \"Modalità di pagamento\": codice mancante"},
      {Elenco::NonResidenti, 10, "", "Elenco \"Non residenti\", riga 2, colonna \"Tipologia\": codice mancante"},
      {Elenco::NoteResidenti, 7, "", "Elenco \"Note variazione residenti\", riga 2, colonna \"Variazione\": codice mancante"},
      {Elenco::Vendite, 2, "31/04/2023", "Elenco \"Residenti con P.IVA (vendite)\", riga 2, colonna \"Data\": data non valida"},
      {Elenco::NoteNonResidenti, 14, "", "Elenco \"Note variazione non residenti\", riga 2, colonna \"Data fatt.\": data non valida"},
      {Elenco::NonResidenti, 4, "\xc5\x81ukasz", "Elenco \"Non residenti\", riga 2, colonna \"Cognome\": carattere non ammesso"},
      {Elenco::NoteResidenti, 4, "1234567890123456", "Elenco \"Note variazione residenti\", riga 2, colonna \"Numero\": numero troppo lungo"},
      {Elenco::Vendite, 1, "012345678901", "Elenco \"Residenti con P.IVA (vendite)\", riga 2, colonna \"P.IVA\": numero troppo lungo"},
      {Elenco::SenzaPiva, 1, "BNCMRA70A01F205XY", "Elenco \"Residenti senza P.IVA  (vendite)\", riga 2, colonna \"C.F.\": numero troppo lungo"},
      // Control characters would break the fixed records (a line break
      // splits one for whoever reads the file).
      {Elenco::NonResidenti, 0, "Beta\nCo", "Elenco \"Non residenti\", riga 2, colonna \"Ragione sociale\": carattere non ammesso"},
      {Elenco::NonResidenti, 2, "Lon\tdon", "Elenco \"Non residenti\", riga 2, colonna \"Città sede\": carattere non ammesso"},
      {Elenco::NonResidenti, 12, "44\r", "Elenco \"Non residenti\", riga 2, colonna \"Numero\": carattere non ammesso"},
      {Elenco::NoteNonResidenti, 1, "Rue\r\n2", "Elenco \"Note variazione non residenti\", riga 2, colonna \"Indirizzo\": carattere non ammesso"},
      {Elenco::Vendite, 3, "12\t", "Elenco \"Residenti con P.IVA (vendite)\", riga 2, colonna \"N. fattura\": carattere non ammesso"},
      {Elenco::NoteResidenti, 7, "\tD", "Elenco \"Note variazione residenti\", riga 2, colonna \"Variazione\": carattere non ammesso"},
  };
  const QString percorso = percorso_comunicazione(societa_spe().codice_fiscale, QStringLiteral("2023"));
  const ListeComunicazione buone = una_riga_per_elenco();
  // A good file is written first; each refused attempt below must leave its bytes untouched.
  ASSERT_TRUE(genera_file_comunicazione(societa_spe(), buone));
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray prima = f.readAll();
  f.close();
  EXPECT_EQ(prima.size(), 8 * 1800);
  for (const Caso& c : casi) {
    ListeComunicazione l = buone;
    Righe& righe = righe_di(l, c.elenco);
    // The bad value goes into a copy of the good row, so the message must say row 2: it counts
    // from 1 and names the failing row, not the first of the list.
    righe.push_back(righe[0]);
    righe[1].colonne[c.colonna] = QString::fromUtf8(c.valore);
    messaggi.mostrati.clear();
    EXPECT_FALSE(genera_file_comunicazione(societa_spe(), l));
    ASSERT_EQ(messaggi.mostrati.size(), 1u);
    EXPECT_EQ(messaggi.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    EXPECT_EQ(messaggi.mostrati[0].stile, 48);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima) << c.messaggio;
    f.close();
  }
  // The taxpayer's name, town and birth place the same, named by their field.
  struct CasoContribuente {
    // Each function spoils one field of the taxpayer. Tabs and line ends are refused inside a
    // name, as is a letter missing from the code page. One literal is split in two because the "a"
    // after the hexadecimal escape would otherwise be read as part of it.
    void (*cambia)(DatiContribuente&);
    const char* messaggio;
  } contribuente[] = {
      {[](DatiContribuente& d) { d.denominazione = "Alfa\tsrl"; },
       "Dati contribuente, campo \"Denominazione\": carattere non ammesso"},
      {[](DatiContribuente& d) { d.comune_sede = "Mi\r\nlano"; },
       "Dati contribuente, campo \"Comune della sede legale\": carattere non ammesso"},
      {[](DatiContribuente& d) { d.denominazione = QString::fromUtf8("\xc5\x81ukasz \xc5\xbb" "ak Sp"); },
       "Dati contribuente, campo \"Denominazione\": carattere non ammesso"},
      {[](DatiContribuente& d) {
         d = persona_spe();
         // The null character is added as a QChar, since text converted from a plain C string
         // would end there and the rest of the surname would be lost.
         d.cognome = QStringLiteral("Ros") + QChar(0) + QStringLiteral("si");
       },
       "Dati contribuente, campo \"Cognome\": carattere non ammesso"},
      {[](DatiContribuente& d) {
         d = persona_spe();
         d.comune_nascita = "Forl\ni";
       },
       "Dati contribuente, campo \"Comune di nascita\": carattere non ammesso"},
  };
  for (const CasoContribuente& c : contribuente) {
    DatiContribuente d = societa_spe();
    c.cambia(d);
    // The file's name is made from the tax code and the year. Putting the company's code back
    // after persona_spe keeps the attempt aimed at the file being compared, not at another one.
    d.codice_fiscale = societa_spe().codice_fiscale;
    messaggi.mostrati.clear();
    EXPECT_FALSE(genera_file_comunicazione(d, buone));
    ASSERT_EQ(messaggi.mostrati.size(), 1u);
    EXPECT_EQ(messaggi.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima) << c.messaggio;
    f.close();
  }
  // A single file remains after the whole series: no partial file, and none under another name.
  EXPECT_EQ(QDir(cartella_comunicazione()).entryList(QDir::Files), QStringList{QStringLiteral("01234567890-2023.spe")});
}

TEST_F(ComunicazioneIva, TaxpayerChecksInOrder) {
  // Each case breaks one rule and expects that rule's message. The tax code is checked for its
  // form too, because it becomes part of the file's path: "../../x" must be refused before a path
  // is made from it. A date still showing its empty mask counts as missing.
  struct Caso {
    void (*cambia)(DatiContribuente&);
    const char* messaggio;
  } casi[] = {
      {[](DatiContribuente& d) { d.codice_fiscale = "  "; }, "Non è stato inserito il codice fiscale"},
      {[](DatiContribuente& d) { d.codice_fiscale = "../../x"; }, "Il codice fiscale inserito non è valido"},
      {[](DatiContribuente& d) { d.codice_fiscale = "0123456789A"; }, "Il codice fiscale inserito non è valido"},
      {[](DatiContribuente& d) { d.partita_iva = " "; }, "Non è stata inserita la partita iva"},
      {[](DatiContribuente& d) { d.denominazione = ""; }, "Non è stata inserita la denominazione"},
      {[](DatiContribuente& d) { d.comune_sede = ""; }, "Non è stato inserito il comune della sede legale"},
      {[](DatiContribuente& d) { d.provincia_sede = ""; }, "Non è stata inserita la provincia della sede legale"},
      {[](DatiContribuente& d) { d.persona_fisica = true; d.cognome = ""; }, "Non è stato inserito il cognome"},
      {[](DatiContribuente& d) { d = persona_spe(); d.nome = ""; }, "Non è stato inserito il nome"},
      {[](DatiContribuente& d) { d = persona_spe(); d.data_nascita = "__/__/____"; }, "Non è stata inserita la data di nascita"},
      {[](DatiContribuente& d) { d = persona_spe(); d.data_nascita = "  "; }, "Non è stata inserita la data di nascita"},
      {[](DatiContribuente& d) { d = persona_spe(); d.comune_nascita = ""; }, "Non è stato inserito il comune di nascita"},
      {[](DatiContribuente& d) { d = persona_spe(); d.provincia_nascita = ""; }, "Non è stato inserita la provincia di nascita"},
      {[](DatiContribuente& d) { d = persona_spe(); d.data_impegno = "__/__/____"; }, "Non è stata inserita la data dell'impegno"},
      {[](DatiContribuente& d) { d = persona_spe(); d.impegno = 0; },
       "Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione"},
  };
  for (const Caso& c : casi) {
    // Starts from the company, which has no personal data. When a case just sets persona_fisica
    // and clears the surname, the first name and birth data are missing too, yet the surname's
    // message is the one shown.
    DatiContribuente d = societa_spe();
    c.cambia(d);
    messaggi.mostrati.clear();
    EXPECT_FALSE(genera_file_comunicazione(d, {}));
    // One message per attempt: the checks stop at the first problem and do not list the others.
    ASSERT_EQ(messaggi.mostrati.size(), 1u);
    EXPECT_EQ(messaggi.mostrati[0].testo, QString::fromUtf8(c.messaggio));
  }
  // Passes if the folder was not made at all or if it holds no file.
  EXPECT_FALSE(QDir(cartella_comunicazione()).exists() &&
               !QDir(cartella_comunicazione()).entryList(QDir::Files).isEmpty());
  // Without an intermediary's tax code the commitment's date is not required, so the same empty
  // mask that was refused above is accepted.
  DatiContribuente d = persona_spe();
  d.data_impegno = "__/__/____";
  d.cf_intermediario = "  ";
  EXPECT_TRUE(controlla_contribuente(d).isEmpty());
}

TEST_F(ComunicazioneIva, AWriteThatFailsLeavesTheFolderAsItWasAndSaysWhy) {
  const QString percorso = percorso_comunicazione(QStringLiteral("01234567890"), QStringLiteral("2023"));
  // The folder has something inside, so it cannot be swapped for the file as an empty one might
  // be, and its content shows whether it was touched.
  ASSERT_TRUE(QDir().mkpath(percorso + QStringLiteral("/dentro")));  // a folder where the file should go
  EXPECT_FALSE(genera_file_comunicazione(societa_spe(), {}));
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].titolo, QStringLiteral("Errore"));
  EXPECT_EQ(messaggi.beeps, 1);
  EXPECT_TRUE(QDir(percorso + QStringLiteral("/dentro")).exists());
  EXPECT_EQ(QDir(cartella_comunicazione()).entryList(QDir::Files), QStringList{});

  // With the obstacle gone the same call succeeds, which ties the earlier failure to the folder.
  QDir(percorso).removeRecursively();
  messaggi.mostrati.clear();
  EXPECT_TRUE(genera_file_comunicazione(societa_spe(), {}));
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo,
            QString::fromUtf8("Operazione effettuata. Il file è stato salvato nel percorso indicato."));
  EXPECT_EQ(messaggi.mostrati[0].stile, 64);
  EXPECT_EQ(QFile(percorso).size(), 3600);
}

// The communication's folder that cannot be made (through the file layer's
// hook) is told where it is made, with the system's words, and nothing is
// written; the control makes it and writes the file.
TEST_F(ComunicazioneIva, AFolderThatCannotBeMadeIsToldByName) {
  const QString percorso = percorso_comunicazione(QStringLiteral("01234567890"), QStringLiteral("2023"));
  // The two error codes come before the 0 that stands for no fault: the successful pass creates
  // the folder, and the failing ones expect to find none.
  for (const int codice : {EIO, EACCES, 0}) {
    SCOPED_TRACE(codice);
    messaggi.mostrati.clear();
    if (codice) simula_guasto_sistema(ChiamataSistema::Crea, codice, QStringLiteral("/Spesometro"), 1, 0);
    const bool fatto = genera_file_comunicazione(societa_spe(), {});
    // Lifted before the checks, so that the fault cannot affect what follows in this pass or in
    // the next.
    simula_guasto_sistema(ChiamataSistema::Crea, 0);
    ASSERT_EQ(messaggi.mostrati.size(), 1u);
    if (!codice) {
      EXPECT_TRUE(fatto);
      EXPECT_EQ(messaggi.mostrati[0].stile, 64);
      EXPECT_EQ(QFile(percorso).size(), 3600);
      continue;
    }
    EXPECT_FALSE(fatto);
    // The message must carry the full folder path in the system's notation and the system's own
    // text for that error code.
    EXPECT_EQ(messaggi.mostrati[0].testo, QStringLiteral("Impossibile creare la cartella %1 (%2)")
                                              .arg(QDir::toNativeSeparators(cartella_comunicazione()),
                                                   testo_errore_sistema(codice)));
    EXPECT_EQ(messaggi.mostrati[0].titolo, QStringLiteral("Errore"));
    EXPECT_FALSE(QFileInfo::exists(cartella_comunicazione()));
  }
}

TEST(GuidaComunicazione, FiftyTwoLines) {
  const QStringList righe = testo_guida().split(QStringLiteral("\r\n"));
  // Each of the 52 lines ends with a line break, so splitting gives a 53rd, empty piece.
  ASSERT_EQ(righe.size(), 53);
  EXPECT_TRUE(righe[52].isEmpty());
  EXPECT_EQ(righe[0], QStringLiteral("La procedura genera il file per la trasmissione telematica secondo le specifiche tecniche "));
  EXPECT_EQ(righe[25], QStringLiteral("  Tutte le fatture sono considerate con pagamento \"Importo non frazionato\". Nel caso di importo frazionato"));
  // The guide repeats the same four lines on payment at two places, so a change to one passage
  // must be made to the other as well.
  EXPECT_EQ(righe.mid(34, 4), righe.mid(25, 4));
  EXPECT_EQ(righe[38], QStringLiteral("  "));
  EXPECT_EQ(righe[51], QStringLiteral("Il salvataggio dei dati NON corrisponde alla generazione del file da trasmettere."));
}

// The disk full halfway through the file: the failure is said with its
// message, the earlier file kept and nothing left beside it.
TEST_F(ComunicazioneIva, AFullDiskKeepsTheEarlierFileAndSaysSo) {
  const QString percorso = percorso_comunicazione(societa_spe().codice_fiscale, QStringLiteral("2023"));
  // The earlier file holds just header and trailer, so it cannot be mistaken for the longer one
  // whose writing fails below.
  ASSERT_TRUE(genera_file_comunicazione(societa_spe(), {}));
  messaggi.mostrati.clear();
  test::verifica_disco_pieno(
      percorso, [&] { return genera_file_comunicazione(societa_spe(), una_riga_per_elenco()); }, 2000);
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  // The text must be the one for a full disk, not a general write failure, and must name the
  // file's path.
  EXPECT_EQ(messaggi.mostrati[0].testo, testo_scrittura_fallita(percorso, GuastoScrittura::DiscoPieno));
  EXPECT_EQ(messaggi.mostrati[0].titolo, QStringLiteral("Errore"));
  QString errore;
  // The same through the function that reports in errore and shows no message. The helper expects
  // true for success, so the result is turned into "not a write failure"; a refused value would
  // count as success here, which is why the reason is checked afterwards.
  test::verifica_disco_pieno(percorso, [&] {
    return scrivi_file_comunicazione(percorso, societa_spe(), {}, errore) != EsitoFile::Guasto;
  });
  EXPECT_EQ(errore, testo_scrittura_fallita(percorso, GuastoScrittura::DiscoPieno));
}

}  // namespace
}  // namespace tarvo::test
