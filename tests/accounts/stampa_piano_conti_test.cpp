/*
 * Prints the chart of accounts on a surface kept in memory and compares the pages, line by line,
 * with expected text. The fixture's stampa forces the preview, runs the print and turns the
 * document into one list of lines per page. A page is five heading lines, the account lines and,
 * on the last line, a rule; the helpers build these parts and the tests add the body. The cases
 * cover the layout by mastro, the alphabetical one, paging, an empty chart, a failed read and the
 * PDF output.
 */
#include <gtest/gtest.h>

#include "accounts/stampa_piano_conti.h"
#include "piano_prova.h"
#include "support/pdf.h"

namespace tarvo::test {
namespace {

using stampa::regola;

const QString INTESTAZIONE_COLONNE = QStringLiteral(
    "Descrizione                          Saldo iniz.    Progr. dare   Progr. avere    Saldo finale");

// The page number takes two characters: page 3 has an extra blank before it, page 10 would not.
// The date is that of the fixed clock.
QString titolo(int pagina) {
  return QStringLiteral("Data: 15/06/2026") + QString(24, ' ') + "PIANO DEI CONTI" + QString(31, ' ') + "Pag. " +
         QString(pagina < 10 ? " " : "") + QString::number(pagina);
}

// Five lines, so index 5 is the first account line; the mid(5) calls and the page sizes in the
// tests rely on it.
QStringList testata(int pagina) {
  return {regola(), titolo(pagina), "Prova srl", regola(), INTESTAZIONE_COLONNE};
}

// Name block and four zero amounts: the line of an account without movements.
QString senza_importi(const QString& blocco) {
  // The four amounts take 16, 15, 15 and 16 characters, 62 in all. With a block of 32 the line is
  // 94 wide, the most the test by mastro accepts.
  return blocco + QString(12, ' ') + "0,00" + QString(11, ' ') + "0,00" + QString(11, ' ') + "0,00" +
         QString(12, ' ') + "0,00";
}

class StampaPianoConti : public PianoProva {
 protected:
  // A small chart: patrimonial and economic mastri, a conto and sottoconto
  // each, an agent, a customer under a mastro that has no record, a
  // supplier, and an account of an unknown kind.
  void piano() {
    metti({"00001", "Attività", "m", "p", "00001", "000010000000000"});
    metti({"00002", "Crediti", "cc", "p", "00001", "000010000200000"});
    // The balances agree: 1234.50 + 100 - 20.25 = 1314.25. The print shows the stored figures.
    metti({"00003", "Cassa", "s", "p", "00001", "000010000200003", 1234.5, 100, 20.25, 1314.25});
    metti({"00014", "Agente Verdi", "ag", "p", "00001", "000010000200014"});
    // Kind "x" appears in neither layout's expected lines and leaves no blank line in its place.
    metti({"00015", "Strano", "x", "p", "00001", "000010000200015"});
    metti({"00004", "Rossi & C.", "c", "p", "00005", "000050000600004"});
    metti({"00010", "Costi", "m", "e", "00010", "000100000000000"});
    metti({"00011", "Acquisti", "cc", "e", "00010", "000100001100000"});
    metti({"00012", "Merci", "s", "e", "00010", "000100001100012", 0, 0, 2500, -2500});
    metti({"00013", "Bianchi", "f", "e", "00010", "000100001100013"});
  }

  std::vector<QStringList> stampa(const OpzioniStampaPiano& o) {
    // The options arrive const, so the preview is switched on in a copy and the caller's other
    // choices are kept.
    OpzioniStampaPiano con_anteprima = o;
    con_anteprima.anteprima = true;  // the document stays on the surface to be read
    stampa_piano_conti(con_anteprima, s);
    EXPECT_FALSE(s.documento_aperto());
    // The method stampa does not hide the namespace here: a name before "::" is looked up among
    // namespaces and types only.
    return stampa::righe_documento(s.documento());
  }

  // Can be used for several prints in one test: each print starts a new document, so the pages of
  // an earlier one do not pile up.
  stampa::Superficie s;
};

TEST_F(StampaPianoConti, PerMastroPassiPatrimonialeEdEconomicoConRigheDiCambioMastro) {
  piano();
  const auto pagine = stampa({});  // as the window opens: by mastro, no customers, no suppliers
  QStringList attese = testata(1);
  // The patrimonial accounts come first, then the economic ones, each in hierarchical order. A
  // blank line goes before each new mastro, the first included, and the indent grows from mastro
  // to conto to sottoconto. Bianchi is absent because suppliers are off.
  attese << " " << senza_importi("Attività                        ") << senza_importi(" Crediti                        ")
         << "  Cassa                                 1.234,50         100,00          20,25        1.314,25"
         << senza_importi("  Agente Verdi                  ")
         << " "   // the customer's mastro changes, its line is not printed
         << " "   // between the passes
         << " " << senza_importi("Costi                           ")
         << senza_importi(" Acquisti                       ")
         << "  Merci                                     0,00           0,00       2.500,00       -2.500,00"
         << regola();
  ASSERT_EQ(pagine.size(), 1u);
  EXPECT_EQ(pagine[0], attese);
  // Leaves out the five heading lines and the closing rule, six in all, so only account lines and
  // blanks are measured.
  for (const QString& r : attese.mid(5, attese.size() - 6)) EXPECT_LE(r.size(), 94) << r.toStdString();
}

TEST_F(StampaPianoConti, InPdfLoStessoTestoEAspettoColMotoreQt) {
  // Checked before anything is printed, so a machine without the tools skips the test instead of
  // failing it.
  if (!strumento_presente("qpdf") || !strumento_presente("pdftotext") || !strumento_presente("pdftoppm"))
    GTEST_SKIP() << "qpdf and poppler-utils are not installed";
  piano();
  // The returned lines are not needed; the print is run for the document it leaves on the surface.
  // Designated initialisers must follow the order in which the options are declared.
  stampa({.clienti = true, .fornitori = true});
  const ConfrontoPdf c = confronta_pdf(s.documento());
  EXPECT_EQ(c.difetti.toStdString(), "");
  // The text must be identical to that of the Qt engine, while diversi only has to stay below
  // 0.01.
  EXPECT_EQ(c.testo.toStdString(), c.testo_qt.toStdString());
  EXPECT_TRUE(c.testo.contains("Attività"));
  EXPECT_LT(c.diversi, 0.01);
}

TEST_F(StampaPianoConti, AlfabeticoConClientiEFornitoriMastriConAsterisco) {
  piano();
  const auto pagine = stampa({.alfabetico = true, .clienti = true, .fornitori = true});
  ASSERT_EQ(pagine.size(), 1u);
  QStringList corpo = pagine[0].mid(5);
  // Checks the closing rule and removes it, leaving one line per account.
  ASSERT_EQ(corpo.takeLast(), regola());
  QStringList nomi;
  // One character for the mark and 30 for the name. The mark plays no part in the order:
  // "*Attività" stands between Agente Verdi and Bianchi.
  for (const QString& r : corpo) nomi << r.left(31);
  const QStringList attesi = {" Acquisti", " Agente Verdi", "*Attività", " Bianchi", " Cassa", "*Costi",
                              " Crediti",  " Merci",        " Rossi & C."};
  // Equal sizes are required before the loop indexes both lists.
  ASSERT_EQ(nomi.size(), attesi.size());
  for (int i = 0; i < attesi.size(); ++i) EXPECT_EQ(nomi[i], attesi[i].leftJustified(31)) << i;
  EXPECT_EQ(corpo[4], " Cassa                                 1.234,50         100,00          20,25        1.314,25");
}

TEST_F(StampaPianoConti, PagineDaSessantunoContiConTestataNumerata) {
  stampa_righe_pagina = 65;
  for (int i = 1; i <= 130; ++i) {
    const QString codice = QStringLiteral("%1").arg(100 + i, 5, 10, QChar('0'));
    // The byte arrays are named because Conto keeps only pointers; taken from temporaries, they
    // would dangle before metti read them.
    const QByteArray nome = QStringLiteral("Conto %1").arg(i, 3, 10, QChar('0')).toUtf8();
    const QByteArray cod = codice.toLatin1();
    const QByteArray ger = ("00001" + codice + "00000").toLatin1();
    metti({cod.constData(), nome.constData(), "s", "p", "00001", ger.constData()});
  }
  const auto pagine = stampa({.alfabetico = true});
  // 130 accounts at 61 a page make 61 + 61 + 8, so the second page opens with number 62.
  ASSERT_EQ(pagine.size(), 3u);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(pagine[p].mid(0, 5), testata(p + 1)) << p;
  EXPECT_EQ(pagine[0].size(), 5 + 61 + 1);
  EXPECT_EQ(pagine[1].size(), 5 + 61 + 1);
  EXPECT_EQ(pagine[2].size(), 5 + 8 + 1);
  EXPECT_TRUE(pagine[1][5].startsWith(" Conto 062"));
  EXPECT_EQ(pagine[0].last(), regola());
  EXPECT_EQ(pagine[2].last(), regola());
}

// Three rows leave room for one account a page. An account that is filtered out still uses up its
// turn, and the closing rule then needs a page of its own.
TEST_F(StampaPianoConti, RighePerPaginaSottoCinqueUnContoPerPaginaEPagineVuotePerISaltati) {
  stampa_righe_pagina = 3;
  metti({"00001", "Attività", "m", "p", "00001", "000010000000000"});
  metti({"00004", "Rossi", "c", "p", "00001", "000010000200004"});
  const auto pagine = stampa({.alfabetico = true});
  ASSERT_EQ(pagine.size(), 3u);
  EXPECT_EQ(pagine[0], testata(1) << senza_importi("*Attività                      ") << regola());
  EXPECT_EQ(pagine[1], testata(2) << regola());  // the customer, taken and not printed
  EXPECT_EQ(pagine[2], testata(3) << regola());  // the closing rule
}

TEST_F(StampaPianoConti, PianoVuotoSoloTestataERegola) {
  EXPECT_EQ(stampa({.alfabetico = true}), std::vector<QStringList>{testata(1) << regola()});
  // The extra blank is the one between the two passes, written even when neither has printed an
  // account.
  EXPECT_EQ(stampa({}), std::vector<QStringList>{testata(1) << " " << regola()});
}

// A read that fails ends the print where it stands, closed with its rule,
// and is told: the print answers that it is not whole.
TEST_F(StampaPianoConti, LetturaGuastaChiudeIlReportEDiceCheEInterrotto) {
  piano();
  for (bool alfabetico : {true, false}) {
    SCOPED_TRACE(alfabetico);
    msg.mostrati.clear();
    // Armed anew for each layout, because the fault is used up by the print it interrupts.
    vmx::guasto_simulato("VmxGet", QString(), vmx::DISCO, 2);  // two reads succeed
    EXPECT_FALSE(stampa_piano_conti({.alfabetico = alfabetico, .anteprima = true}, s));
    EXPECT_FALSE(s.documento_aperto());
    const auto pagine = stampa::righe_documento(s.documento());
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0].last(), regola());
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains("lettura dati"));
  }
  // A failed print does not block the next: on the same surface, with the fault spent, the whole
  // chart is printed and the answer is true.
  EXPECT_TRUE(stampa_piano_conti({.alfabetico = true, .anteprima = true}, s));
}

// Needs no fixture: the line is built from its arguments alone, without archive or surface.
TEST(RigaContoPiano, ColonneEImportiFuoriMisura) {
  struct Caso {
    bool alfabetico;
    const char* tipo;
    double finale;
    const char* attesa;
  } casi[] = {
      {true, "m", 0, "*Mastro                                    0,00           0,00           0,00            0,00"},
      {false, "cc", -1234567.5,
       " Mastro                                     0,00           0,00           0,00   -1.234.567,50"},
      {false, "ag", 12345678901.0,
       "  Mastro                                    0,00           0,00           0,0012.345.678.901,00"},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(riga_conto_piano(c.alfabetico, c.tipo, "Mastro", 0, 0, 0, c.finale), QString::fromUtf8(c.attesa))
        << c.tipo;
}

}  // namespace
}  // namespace tarvo::test
