/*
 * Checks three accounting prints, the list of entries, its control by line number and the numbered
 * journal book, by comparing whole pages of text. The page tests write rows into the journal
 * archive, run a print on a surface and read the pages back from the document left there. Expected
 * pages are put together from helpers for blanks, headings and row blocks. The prints read shared
 * globals for company, parameters, font and rows per page, so the fixture sets them first and a
 * fixed clock gives the date. The last tests cover the stored markers of the book's numbering,
 * also when a read or write fails.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <ostream>

#include "ambiente_giornale.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "journal/stampa_giornale.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "support/pdf.h"

namespace tarvo::test {
namespace {

// Lines compared as one text, so that a failure shows them readably.
std::string testo(const QStringList& righe) { return ("\n" + righe.join("|\n") + "|").toStdString(); }

// The layouts are fixed columns, so runs of blanks are given by their count: a literal with 33
// blanks could not be checked by eye.
QString b(int n) { return QString(n, ' '); }
// As wide as a full row: 2 blanks, 37 for the description, 30 for the account name and 15 for each
// of the two amounts make 99.
const QString REGOLA(99, '-');

// Both titles are padded to 86 characters, which puts the page number in the same column: 16 + 27
// + 10 + 33 for one print, 16 + 22 + 20 + 28 for the other.
QStringList testata(const QString& titolo, int pagina) {
  return {REGOLA, titolo + "Pag.  " + QString::number(pagina), "Prova srl", REGOLA};
}
// Two column lines after the shared four make a heading of six lines, the number from which the
// page break tests count. The date must agree with the fixed clock of the fixture.
QStringList testata_prima_nota(int pagina) {
  return testata("Data: 20/03/2023" + b(27) + "PRIMA NOTA" + b(33), pagina) +
         QStringList{"Data reg.    N. e data doc.   Prot.",
                     "  Descrizione movimento                Conto                                    Dare          "
                     "Avere"};
}
// Six lines here too, so on a page the first rule is at index 6 and the first row at index 7.
QStringList testata_controllo(int pagina) {
  return testata("Data: 20/03/2023" + b(22) + "CONTROLLO PRIMA NOTA" + b(28), pagina) +
         QStringList{"N.    Data reg.    N. e data doc.   Prot.",
                     "  Descrizione movimento                Conto                                    Dare         "
                     "Avere"};
}

// The fields with defaults come last, so a row can stop at its description. Rows are filled by
// position: one that sets the document or the protocol has to spell out the kind as well.
struct Riga {
  const char* numero;  // line number, 8 digits
  const char* data;    // registration date yyyymmdd
  const char* registrazione;
  const char* conto;
  double dare;
  double avere;
  const char* descrizione;
  const char* tipo = "mg";
  const char* documento = "000012";
  const char* data_documento = "20230301";
  const char* protocollo = "";
};

// The journal key is the date followed by the last six digits of the line number: row 00000003 of
// 10 March 2023 gets 20230310000003, which compares by date first and by number within the day.
RecMovContabili movimento(const Riga& r) {
  RecMovContabili m;
  m.data_registrazione = r.data;
  m.numero_documento = r.documento;
  m.data_documento = r.data_documento;
  m.protocollo = r.protocollo;
  m.codice_conto = r.conto;
  m.dare = r.dare;
  m.avere = r.avere;
  m.numero_registrazione = r.registrazione;
  m.descrizione = r.descrizione;
  m.chiave_giornale = QString(r.data) + QString(r.numero).right(6);
  m.tipo_movimento = r.tipo;
  return m;
}

class StampaGiornale : public ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    // amounts print with the Italian separators
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    param_lettura.orientamento = 0;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 7;
    // At 65 the journals used here fit on one page. The page break tests lower it to 10 or 13 in
    // their own body, after SetUp has run.
    stampa_righe_pagina = 65;
  }
  // The two global records are replaced whole, so fields set by a derived fixture are cleared here
  // too and do not reach the next test. The base is taken down last, in the reverse order of
  // SetUp.
  void TearDown() override {
    dataz_lettura = RecAzienda{};
    param_lettura = RecParametri{};
    ArchiviGiornale::TearDown();
  }

  // The archive is closed again before the caller prints. A test may call this more than once to
  // add rows. A failed open leaves this function but not the test that called it.
  static void scrivi_righe(std::initializer_list<Riga> righe) {
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), vmx::OK);
    for (const Riga& r : righe) metti(h, r.numero, movimento(r));
    vmx::VmxClose(h);
  }

  // A year's journal: an entry before the period, two in it (one of them
  // naming an account missing from the chart), an invoice, a row after it.
  static void giornale() {
    // Rows 3 to 6 give a period total of 1.234,50 + 61 = 1.295,50 on both sides, and the 100 of
    // January brings the year to 1.395,50. Row 7 has no counterpart, so wherever it is counted the
    // two sides differ: 1.400,50 against 1.395,50.
    scrivi_righe({
        {"00000001", "20230105", "1", "00100", 100, 0, "Apertura cassa"},
        {"00000002", "20230105", "1", "00101", 0, 100, "Apertura cassa"},
        {"00000003", "20230310", "2", "00100", 1234.5, 0, "Incasso", "mg", "000123", "20230305", "00045"},
        {"00000004", "20230310", "2", "00999", 0, 1234.5, "Incasso", "mg", "000123", "20230305", "00045"},
        {"00000005", "20230312", "3", "00200", 0, 61, "Fattura Rossi", "fa", "000000", "", "00007"},
        {"00000006", "20230312", "3", "00101", 61, 0, "Fattura Rossi", "fa", "000000", "", "00007"},
        {"00000007", "20230401", "4", "00100", 5, 0, "Dopo il periodo"},
    });
  }

  // Returns one list of lines for each page. The print has to close its document itself, which is
  // checked before the pages are read.
  std::vector<QStringList> prima_nota(OpzioniPrimaNota o) {
    o.anteprima = true;  // the document stays on the surface to be read
    stampa::Superficie s;
    stampa_prima_nota(o, s);
    EXPECT_FALSE(s.documento_aperto());
    return stampa::righe_documento(s.documento());
  }
  // The first line number is passed as text, so that an empty one or one without leading zeros can
  // be tried.
  std::vector<QStringList> controllo(const QString& dal) {
    stampa::Superficie s;
    stampa_controllo_prima_nota(dal, true, s);
    EXPECT_FALSE(s.documento_aperto());
    return stampa::righe_documento(s.documento());
  }

  OrologioFisso orologio_{QDateTime(QDate(2023, 3, 20), QTime(9, 0))};
  MessaggiScriptati ui_;
};

// The printed blocks of the journal above.
const QStringList INCASSO_CASSA = {
    "10/03/2023    123 05/03/2023    45",
    "  Incasso" + b(30) + "Cassa" + b(25) + "       1.234,50" + b(15)};
// A zero amount prints as 15 blanks, which keeps the other amount in its column. The 30 characters
// of the name are blank as well, because account 00999 is not in the chart.
const QStringList INCASSO_MANCANTE = {
    "10/03/2023    123 05/03/2023    45",
    "  Incasso" + b(30) + b(30) + b(15) + "       1.234,50"};
// An empty document date prints as // in a field of 10, then come a blank and the protocol,
// right-aligned in 5: 8 + 1 + 4 blanks give the 13 before the 7. Leading zeros are dropped, so
// 000000 prints as 0.
const QStringList FATTURA_FORNITORE = {
    "12/03/2023      0 //" + b(13) + "7",
    "  Fattura Rossi" + b(24) + "Fornitore Rossi" + b(15) + b(15) + "          61,00"};
// The other side of the same registration: it shares document and protocol, so its first line is
// equal to the one above.
const QStringList FATTURA_BANCA = {
    "12/03/2023      0 //" + b(13) + "7",
    "  Fattura Rossi" + b(24) + "Banca" + b(25) + "          61,00" + b(15)};

// Checks the two lines of a row alone, without archive or page, because the page tests below build
// on the same expected blocks.
TEST_F(StampaGiornale, BloccoDellaRigaColonneFisseEValoriVuoti) {
  struct Caso {
    Riga riga;
    QString nome;
    QStringList atteso;
  };
  // In the third case the description has 50 characters. The 37 of its column are a minimum and
  // not a limit: nothing is cut, and the line grows from 99 to 112.
  const Caso casi[] = {
      {{"00000001", "20230310", "2", "00100", 1234.5, 0, "Incasso", "mg", "000123", "20230305", "00045"}, "Cassa",
       INCASSO_CASSA},
      // document number 0 printed, protocol 0 and amounts 0 blank, no document date
      {{"00000001", "20230312", "3", "00200", 0, 0, "Giro", "mg", "000000", "", "00000"}, "Rossi",
       {"12/03/2023      0 //" + b(14), "  Giro" + b(33) + "Rossi" + b(25) + b(30)}},
      // a long description and a large amount keep their text whole
      {{"00000001", "20230312", "3", "00200", 12345678.9, 0, "Una descrizione lunga oltre le trentasette lettere",
        "mg", "999999", "20230312", "99999"},
       "",
       {"12/03/2023 999999 12/03/2023 99999",
        "  Una descrizione lunga oltre le trentasette lettere" + b(30) + "  12.345.678,90" + b(15)}},
  };
  for (const Caso& c : casi) EXPECT_EQ(testo(blocco_riga_giornale(movimento(c.riga), c.nome)), testo(c.atteso)) << c.riga.descrizione;
  // Ties the expected block to the width of REGOLA, should one of the counts of blanks be edited.
  EXPECT_EQ(INCASSO_CASSA[1].size(), 99);
}

// Without a kind in the options the print takes the cash entries and the invoice alike and sets
// two totals side by side. The progressive ones include January, although the print starts on 10
// March.
TEST_F(StampaGiornale, TuttiITipiPeriodoEProgressiviDellAnno) {
  giornale();
  const auto pagine = prima_nota({.dal = "20230310", .al = "20230312"});
  QStringList attese = testata_prima_nota(1);
  // A rule opens a registration and not a row, so the two rows of registration 2 share one. The
  // second totals start at column 27 in each line: 19 + 8 blanks in the title, 7 + 8 + 12 in the
  // lines of the amounts.
  attese << REGOLA << INCASSO_CASSA << INCASSO_MANCANTE << REGOLA << FATTURA_FORNITORE << FATTURA_BANCA << REGOLA
         << "Totali periodo     " + b(8) + "Totali progressivi "
         << "Dare : 1.295,50            Dare : 1.395,50"
         << "Avere: 1.295,50            Avere: 1.395,50" << REGOLA;
  ASSERT_EQ(pagine.size(), 1u);
  EXPECT_EQ(testo(pagine[0]), testo(attese));
  // the account missing from the chart was reported (a beep, the log) and
  // its name left empty
  EXPECT_GT(ui_.beeps, 0);
}

// Needs external tools and is skipped where one is missing. The text of the two PDF files must be
// the same to the letter, while for their look a small difference, below 0.01, is accepted.
TEST_F(StampaGiornale, InPdfLoStessoTestoEAspettoColMotoreQt) {
  if (!strumento_presente("qpdf") || !strumento_presente("pdftotext") || !strumento_presente("pdftoppm"))
    GTEST_SKIP() << "qpdf and poppler-utils are not installed";
  giornale();
  stampa::Superficie s;
  stampa_prima_nota({.dal = "20230101", .al = "20230331", .tipo = "tt", .anteprima = true}, s);
  const ConfrontoPdf c = confronta_pdf(s.documento());
  EXPECT_EQ(c.difetti.toStdString(), "");
  EXPECT_EQ(c.testo.toStdString(), c.testo_qt.toStdString());
  EXPECT_TRUE(c.testo.contains("Totali progressivi"));
  EXPECT_LT(c.diversi, 0.01);
}

// With a single kind chosen the progressive column disappears and the sums cover that kind alone:
// 61,00 is the invoice, without the 1.234,50 of the same period.
TEST_F(StampaGiornale, UnSoloTipoSoloTotaliDelPeriodo) {
  giornale();
  auto pagine = prima_nota({.dal = "20230101", .al = "20230331", .tipo = "fa"});
  ASSERT_EQ(pagine.size(), 1u);
  EXPECT_EQ(testo(pagine[0]), testo(testata_prima_nota(1) + QStringList{REGOLA} + FATTURA_FORNITORE + FATTURA_BANCA +
                        QStringList{REGOLA, "Totali periodo     ", "Dare : 61,00", "Avere: 61,00", REGOLA}));

  // a kind without rows in the period: heading, totals of zero
  pagine = prima_nota({.dal = "20230101", .al = "20231231", .tipo = "co"});
  ASSERT_EQ(pagine.size(), 1u);
  EXPECT_EQ(testo(pagine[0]), testo(testata_prima_nota(1) +
                        QStringList{REGOLA, "Totali periodo     ", "Dare : 0,00", "Avere: 0,00", REGOLA}));
}

// The limit is tested after a block has been printed, so a block is not split between two pages. A
// page can therefore run past the limit: with 10 it ends up with 6 + 1 + 2 + 2 + 1 = 12 lines,
// closing rule included.
TEST_F(StampaGiornale, SaltoPaginaDopoIlBloccoCheSuperaLeRighe) {
  giornale();
  // heading 6, rule 7, block 9, block 11 > 10: the page closes after it
  stampa_righe_pagina = 10;
  const auto pagine = prima_nota({.dal = "20230310", .al = "20230312"});
  ASSERT_GE(pagine.size(), 1u);
  EXPECT_EQ(testo(pagine[0]), testo(testata_prima_nota(1) + QStringList{REGOLA} + INCASSO_CASSA + INCASSO_MANCANTE +
                                     QStringList{REGOLA}));
  // the same count on page 2 breaks after the last row: the totals, which
  // take no part in the count, open page 3
  ASSERT_EQ(pagine.size(), 3u);
  EXPECT_EQ(testo(pagine[1]), testo(testata_prima_nota(2) + QStringList{REGOLA} + FATTURA_FORNITORE + FATTURA_BANCA +
                                    QStringList{REGOLA}));
  EXPECT_EQ(testo(pagine[2]), testo(testata_prima_nota(3) + QStringList{REGOLA, "Totali periodo     " + b(8) +
                                    "Totali progressivi ", "Dare : 1.295,50            Dare : 1.395,50",
                                    "Avere: 1.295,50            Avere: 1.395,50", REGOLA}));
}

// Three rows of one registration cross a page break. The rule marks a change of registration and
// not a new page, so page 2 goes from its six heading lines straight to the third row.
TEST_F(StampaGiornale, RegistrazioneContinuataNonRiapreLaRegola) {
  scrivi_righe({
      {"00000001", "20230310", "7", "00100", 1, 0, "Uno"},
      {"00000002", "20230310", "7", "00101", 0, 1, "Uno"},
      {"00000003", "20230310", "7", "00100", 2, 0, "Uno"},
  });
  stampa_righe_pagina = 10;
  const auto pagine = prima_nota({.dal = "20230310", .al = "20230310"});
  ASSERT_EQ(pagine.size(), 2u);
  EXPECT_EQ(pagine[0].size(), 12);  // heading, rule, two blocks, closing rule
  EXPECT_EQ(testo(pagine[1].mid(0, 7)), testo(testata_prima_nota(2) + QStringList{"10/03/2023     12 01/03/2023      "}));
}

// The rows of one registration that differ in their document number, date
// or protocol each print their own first line, also when a later row comes
// back to an earlier row's.
TEST_F(StampaGiornale, RigheDiUnaRegistrazioneConDocumentiDiversi) {
  // Each row changes one thing: the number, the document date, the protocol, then back to the
  // values of the first row, then the registration date. A print that left out a first line it had
  // already shown would lose the fifth.
  const std::initializer_list<Riga> righe = {
      {"00000001", "20230310", "7", "00100", 1, 0, "Uno"},
      {"00000002", "20230310", "7", "00101", 0, 1, "Uno", "mg", "000013"},
      {"00000003", "20230310", "7", "00100", 2, 0, "Uno", "mg", "000013", "20230302"},
      {"00000004", "20230310", "7", "00101", 0, 2, "Uno", "mg", "000013", "20230302", "00005"},
      {"00000005", "20230310", "7", "00100", 3, 0, "Uno"},
      {"00000006", "20230311", "7", "00101", 0, 3, "Uno"},
  };
  scrivi_righe(righe);
  QStringList attese, stampate;
  // The account name can stay empty here, since it belongs to the second line and the first is the
  // one compared.
  for (const Riga& r : righe) attese << blocco_riga_giornale(movimento(r), QString())[0];
  // The first lines are picked out by their date. Heading lines begin with other text and
  // description lines with two blanks, so neither is taken.
  for (const QStringList& pagina : prima_nota({.dal = "20230310", .al = "20230311"}))
    for (const QString& riga : pagina)
      if (riga.startsWith(QStringLiteral("10/03/2023")) || riga.startsWith(QStringLiteral("11/03/2023")))
        stampate << riga;
  EXPECT_EQ(testo(stampate), testo(attese));
  // Rows 1 and 5 are equal, so six rows give five different lines. It guards the test data: with
  // equal rows the comparison above would prove little.
  EXPECT_EQ(QSet<QString>(attese.begin(), attese.end()).size(), 5);  // the rows' first lines differ
}

TEST_F(StampaGiornale, ControlloDalNumeroConNumeroRigaEAnniPrecedentiEsclusi) {
  giornale();
  scrivi_righe({{"00000008", "20221231", "9", "00100", 7, 0, "Anno prima"},
                {"00000009", "20230312", "3", "00100", 1, 0, "Fattura Rossi", "fa", "000000", "", "00007"}});
  // The 5 finds row 00000005 although it is given without zeros. The print puts six digits and a
  // blank before the first line of a block and leaves the second line as it is.
  auto pagine = controllo("5");
  QStringList attese = testata_controllo(1);
  attese << REGOLA << "000005 " + FATTURA_FORNITORE[0] << FATTURA_FORNITORE[1] << "000006 " + FATTURA_BANCA[0]
         << FATTURA_BANCA[1] << REGOLA << "000007 01/04/2023     12 01/03/2023      " << "  Dopo il periodo" + b(22) +
                                                                                          "Cassa" + b(25) +
                                                                                          "           5,00" + b(15)
         // line 8 is of the year before; line 9 belongs to registration 3
         // again, after another: it opens with a rule
         << REGOLA << "000009 12/03/2023      0 //" + b(13) + "7"
         << "  Fattura Rossi" + b(24) + "Cassa" + b(25) + "           1,00" + b(15) << REGOLA;
  ASSERT_EQ(pagine.size(), 1u);
  EXPECT_EQ(testo(pagine[0]), testo(attese));

  // An empty start, 0 and 1 mean the same, from the first row. Index 7 follows six heading lines
  // and the rule, and its first seven characters are the number and a blank.
  for (const char* dal : {"", "0", "1"}) {
    pagine = controllo(dal);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][7].left(7).toStdString(), "000001 ") << dal;
  }
  // A start past the last row, which is 9, still gives a page, with the heading, one rule and no
  // rows.
  pagine = controllo("120");
  ASSERT_EQ(pagine.size(), 1u);
  EXPECT_EQ(testo(pagine[0]), testo(testata_controllo(1) + QStringList{REGOLA}));
}

// The accounting journal book.
class GiornaleContabilita : public StampaGiornale {
 protected:
  // The base SetUp runs first and sets the company name; the address is added to the same record.
  // No TearDown is needed, as the base clears the whole record.
  void SetUp() override {
    StampaGiornale::SetUp();
    dataz_lettura.indirizzo = QStringLiteral("Via Roma 1");
    dataz_lettura.citta = QStringLiteral("Torino");
    dataz_lettura.partita_iva = QStringLiteral("01234567890");
  }

  struct Libro {
    std::vector<QStringList> pagine;
    EsitoGiornaleContabilita esito;
    stampa::Documento documento;
  };
  // The result keeps its own copy of the document, because the surface ends with this function and
  // the PDF test compares the document later.
  Libro libro(OpzioniGiornaleContabilita o) {
    o.anteprima = true;
    stampa::Superficie s;
    Libro l;
    l.esito = stampa_giornale_contabilita(o, s);
    EXPECT_FALSE(s.documento_aperto());
    l.pagine = stampa::righe_documento(s.documento());
    l.documento = s.documento();
    return l;
  }

  // The nine heading lines, with `azienda` as the company line.
  static QStringList testata_libro(const QString& azienda, bool ditta = true) {
    // Without the company data its lines stay as empty ones. The heading has nine lines either
    // way, so the count for the page break does not depend on the choice.
    return {REGOLA,
            b(37) + "GIORNALE CONTABILITA'",
            azienda,
            ditta ? "Via Roma 1" : "",
            ditta ? "Torino" : "",
            ditta ? "P.IVA 01234567890" : "",
            REGOLA,
            "Numero  Data reg.    N. e data doc.   Prot.",
            "  Descrizione movimento                Conto                                    Dare          Avere"};
  }
  // The number and its blank go before the first line only; the second line keeps its columns, so
  // the amounts stay under their titles.
  static QStringList numerata(const QString& numero, const QStringList& blocco) {
    return {numero + " " + blocco[0], blocco[1]};
  }
  // The rule that opens the totals also closes the last registration. A book without rows
  // therefore shows one rule here, not two.
  static QStringList totali(const QString& dare, const QString& avere) {
    return {REGOLA, "Totali progressivi ", "Dare : " + dare, "Avere: " + avere, REGOLA};
  }
};

// Four rows from 41 take the numbers 41 to 44, and the result holds the last number used, not the
// next free one. The sheets are not numbered, so the company line carries the name alone.
TEST_F(GiornaleContabilita, RigheNumerateDalNumeroDatoETotaliDellAnno) {
  giornale();
  const Libro l = libro({.dal = "20230310", .al = "20230312", .numero_iniziale = 41});
  ASSERT_EQ(l.pagine.size(), 1u);
  // the rows of January are not printed but count in the totals; the row of
  // April is after the end
  EXPECT_EQ(testo(l.pagine[0]),
            testo(testata_libro("Prova srl") + QStringList{REGOLA} + numerata("0000041", INCASSO_CASSA) +
                  numerata("0000042", INCASSO_MANCANTE) + QStringList{REGOLA} +
                  numerata("0000043", FATTURA_FORNITORE) + numerata("0000044", FATTURA_BANCA) +
                  totali("1.395,50", "1.395,50")));
  EXPECT_EQ(l.esito.ultimo_numero, 44);
  EXPECT_EQ(l.esito.ultima_pagina, 1);
  EXPECT_GT(ui_.beeps, 0);  // the account missing from the chart was reported
}

TEST_F(GiornaleContabilita, FogliNumeratiASaltoPaginaENumeriCheProseguono) {
  giornale();
  // heading 9, rule 10, block 12, block 14 > 13: the page closes after it
  stampa_righe_pagina = 13;
  // Six rows, two on a page, fill sheets 5 to 7 and the totals take sheet 8. The plain number
  // follows 85 blanks in two characters, 9 + 85 + 2 = 96; the form with the year follows 80 in
  // six, 9 + 80 + 6 = 95.
  struct Caso {
    bool anno;
    QStringList aziende;  // company line of each page
  } casi[] = {
      {false, {"Prova srl" + b(85) + " 5", "Prova srl" + b(85) + " 6", "Prova srl" + b(85) + " 7",
               "Prova srl" + b(85) + " 8"}},
      {true, {"Prova srl" + b(80) + "2023/5", "Prova srl" + b(80) + "2023/6", "Prova srl" + b(80) + "2023/7",
              "Prova srl" + b(80) + "2023/8"}},
  };
  for (const Caso& c : casi) {
    const Libro l = libro({.dal = "20230101",
                           .al = "20230331",
                           .pagina_iniziale = 5,
                           .numera_fogli = true,
                           .anno_nel_foglio = c.anno});
    ASSERT_EQ(l.pagine.size(), 4u);
    EXPECT_EQ(testo(l.pagine[0].mid(0, 11)),
              testo(testata_libro(c.aziende[0]) + QStringList{REGOLA, "0000001 05/01/2023     12 01/03/2023      "}));
    EXPECT_EQ(l.pagine[0].size(), 15);  // heading, rule, two blocks, closing rule
    EXPECT_EQ(l.pagine[0].last(), REGOLA);
    EXPECT_EQ(testo(l.pagine[1]), testo(testata_libro(c.aziende[1]) + QStringList{REGOLA} +
                                        numerata("0000003", INCASSO_CASSA) + numerata("0000004", INCASSO_MANCANTE) +
                                        QStringList{REGOLA}));
    EXPECT_EQ(testo(l.pagine[2]), testo(testata_libro(c.aziende[2]) + QStringList{REGOLA} +
                                        numerata("0000005", FATTURA_FORNITORE) +
                                        numerata("0000006", FATTURA_BANCA) + QStringList{REGOLA}));
    // the last block broke the page too: the totals have a sheet of their own
    EXPECT_EQ(testo(l.pagine[3]), testo(testata_libro(c.aziende[3]) + totali("1.395,50", "1.395,50")));
    // Line numbers run on from sheet to sheet. The sheet with the totals counts as a page although
    // it has no rows, hence 8 and not 7.
    EXPECT_EQ(l.esito.ultimo_numero, 6);
    EXPECT_EQ(l.esito.ultima_pagina, 8);
  }
}

TEST_F(GiornaleContabilita, IlLibroInPdfHaLoStessoTestoEAspettoColMotoreQt) {
  if (!strumento_presente("qpdf") || !strumento_presente("pdftotext") || !strumento_presente("pdftoppm"))
    GTEST_SKIP() << "qpdf and poppler-utils are not installed";
  giornale();
  // The low limit gives four pages, so the comparison also covers page breaks and numbered sheets.
  stampa_righe_pagina = 13;
  const Libro l = libro({.dal = "20230101", .al = "20230331", .pagina_iniziale = 5, .numera_fogli = true});
  ASSERT_EQ(l.pagine.size(), 4u);
  const ConfrontoPdf c = confronta_pdf(l.documento);
  EXPECT_EQ(c.difetti.toStdString(), "");
  EXPECT_EQ(c.testo.toStdString(), c.testo_qt.toStdString());
  EXPECT_TRUE(c.testo.contains("GIORNALE CONTABILITA'"));
  EXPECT_LT(c.diversi, 0.01);
}

// Switching the heading data off removes the sheet number too, although numbering and year are
// both asked for. The totals run to 1 April: 1.395,50 + 5 = 1.400,50 on the dare side.
TEST_F(GiornaleContabilita, SenzaIntestazioneRigheVuoteENessunFoglio) {
  giornale();
  const Libro l = libro({.dal = "20230401", .al = "20230401", .numero_iniziale = 8, .pagina_iniziale = 3,
                         .numera_fogli = true, .anno_nel_foglio = true, .intestazione = false});
  ASSERT_EQ(l.pagine.size(), 1u);
  EXPECT_EQ(testo(l.pagine[0]), testo(testata_libro("", false) + QStringList{REGOLA} +
                                      QStringList{"0000008 01/04/2023     12 01/03/2023      ",
                                                  "  Dopo il periodo" + b(22) + "Cassa" + b(25) + "           5,00" +
                                                      b(15)} +
                                      totali("1.400,50", "1.395,50")));
}

// No row is printed, yet the totals still cover the year up to the end date. The last number is
// one below the first, 20 - 1 = 19, so a run that goes on from it starts at 20 again.
TEST_F(GiornaleContabilita, NessunaRigaNelPeriodo) {
  giornale();
  const Libro l = libro({.dal = "20230501", .al = "20230531", .numero_iniziale = 20});
  ASSERT_EQ(l.pagine.size(), 1u);
  EXPECT_EQ(testo(l.pagine[0]), testo(testata_libro("Prova srl") + totali("1.400,50", "1.395,50")));
  EXPECT_EQ(l.esito.ultimo_numero, 19);
}

TEST_F(GiornaleContabilita, NumerazioneMemorizzataERiletta) {
  // a new year: never printed
  imposta_contatore(QStringLiteral("giornale"), 0);
  // The line number and the sheet number are two separate counters. At zero and without a date
  // they read back as 0 and 00/00/0000, and the sheet marker still counts as read.
  imposta_contatore(QStringLiteral("paggiorn"), 0);
  SegnalibriGiornale g = leggi_segnalibri_giornale();
  EXPECT_EQ(g.data_ultima_stampa, "00/00/0000");
  EXPECT_EQ(g.numero, 0);
  EXPECT_TRUE(g.pagina_letta);
  EXPECT_EQ(g.pagina, 0);

  // unnumbered sheets store the line and the date only
  ASSERT_TRUE(memorizza_segnalibri_giornale({.dal = "", .al = "20230331", .pagina_iniziale = 5}, {44, 9}));
  // Neither the 9 of the result nor the 5 of the options reaches the sheet marker, because
  // numera_fogli is not set. The date stored is the end of the period.
  g = leggi_segnalibri_giornale();
  EXPECT_EQ(g.data_ultima_stampa, "31/03/2023");
  EXPECT_EQ(g.numero, 44);
  EXPECT_EQ(g.pagina, 0);

  ASSERT_TRUE(memorizza_segnalibri_giornale({.dal = "", .al = "20230430", .numera_fogli = true}, {50, 7}));
  g = leggi_segnalibri_giornale();
  EXPECT_EQ(g.data_ultima_stampa, "30/04/2023");
  EXPECT_EQ(g.numero, 50);
  EXPECT_EQ(g.pagina, 7);
  EXPECT_EQ(ui_.beeps, 0);
}

// The sheet marker missing (no run numbered its sheets) and the same marker
// that cannot be read both leave the window's sheet as it is; only the
// failure is told, and the line number read before it stands.
TEST_F(GiornaleContabilita, SegnalibroDelFoglioAssenteOIllegibile) {
  struct Caso {
    const char* nome;
    vmx::Status guasto;  // of the sheet marker's read; OK: the marker is gone
  };
  for (const Caso& c : {Caso{"assente", vmx::OK}, Caso{"disco", vmx::DISCO}, Caso{"occupato", vmx::OCCUPATO}}) {
    SCOPED_TRACE(c.nome);
    // Both markers are written afresh in each round, because the first round deletes the one of
    // the sheet.
    imposta_contatore(QStringLiteral("giornale"), 10, QStringLiteral("20230131"));
    imposta_contatore(QStringLiteral("paggiorn"), 2);
    if (c.guasto == vmx::OK)
      ASSERT_EQ(vmx::VmxDelete(han_pr, QStringLiteral("paggiorn")), vmx::OK);
    else
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QString(), c.guasto, 1);  // the line marker reads
    ui_.mostrati.clear();
    ui_.beeps = 0;
    const SegnalibriGiornale g = leggi_segnalibri_giornale();
    // The simulated fault is lifted before the checks, so it cannot reach the set-up of the next
    // round.
    vmx::nessun_guasto();
    EXPECT_EQ(g.numero, 10);
    EXPECT_EQ(g.data_ultima_stampa, "31/01/2023");
    EXPECT_FALSE(g.pagina_letta);
    if (c.guasto == vmx::OK) {
      EXPECT_EQ(ui_.beeps, 0);
      EXPECT_TRUE(ui_.mostrati.empty());
    } else {
      EXPECT_EQ(ui_.beeps, 1);
      ASSERT_FALSE(ui_.mostrati.empty());
      EXPECT_TRUE(ui_.mostrati.back().testo.contains(QStringLiteral("Errore:  ") + QString::number(c.guasto)));
    }
  }
}

TEST_F(GiornaleContabilita, UnaScritturaFallitaNonMemorizzaNulla) {
  imposta_contatore(QStringLiteral("giornale"), 10, QStringLiteral("20230131"));
  imposta_contatore(QStringLiteral("paggiorn"), 2);
  // The value says how many writes pass before one fails. With 1 the first marker is already
  // written when the second fails, so finding the old values shows that it was put back: the two
  // are stored together or not at all.
  for (int dopo : {0, 1}) {
    SCOPED_TRACE(dopo);
    vmx::guasto_simulato(QStringLiteral("VmxPut"), QString(), vmx::DISCO, dopo);
    EXPECT_FALSE(memorizza_segnalibri_giornale({.dal = "", .al = "20230430", .numera_fogli = true}, {50, 7}));
    const SegnalibriGiornale g = leggi_segnalibri_giornale();
    EXPECT_EQ(g.data_ultima_stampa, "31/01/2023");
    EXPECT_EQ(g.numero, 10);
    EXPECT_EQ(g.pagina, 2);
  }
  // One beep for each failed store; the two reads after them add none.
  EXPECT_EQ(ui_.beeps, 2);
}

}  // namespace
}  // namespace tarvo::test
