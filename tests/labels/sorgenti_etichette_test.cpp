/*
 * Checks how labels for customers, suppliers and articles get their contents from the archives.
 * Accounts go in two steps: elenca_conti gives display rows, and carica_etichette_clifor finds the
 * account again from a row and builds the text from its record. Articles start from a grid of
 * quantities and codes, which carica_etichette_articoli turns into labels plus a list of refused
 * bar codes. Both loaders tell a failed read (no value) from nothing to print (a value that is
 * empty).
 */
#include "labels/sorgenti_etichette.h"

#include <gtest/gtest.h>

#include "magazzino_prova.h"

namespace tarvo::etichette {
namespace {

class SorgentiEtichette : public test::MagazzinoProva {
 protected:
  // A customer or supplier with its address.
  static void parte(const QString& codice, const QString& nome, const QString& tipo, const QString& nome2 = {}) {
    // The address is added by rewriting the record: riscrivi takes it as read and as changed. A
    // failed ASSERT leaves this helper but not the calling test, which then runs on with an
    // incomplete account.
    conto(codice, nome, tipo, "Bologna");
    RecPianoConti r = leggi_conto(codice);
    RecPianoConti n = r;
    n.ragione_sociale2 = nome2;
    n.indirizzo = "Via Emilia 10";
    n.cap = "40100";
    n.provincia = "BO";
    ASSERT_EQ(riscrivi(han_pc, r, n), vmx::OK);
  }
  static void articolo_completo(const QString& codice, const QString& descrizione, const QString& barre,
                                const QString& categoria = {}, const QString& libero1 = {}) {
    RecArticolo a;
    a.codice = codice;
    a.descrizione = descrizione;
    a.codice_barre = barre;
    a.categoria = categoria;
    a.campo_libero1 = libero1;
    a.descrizione_aggiuntiva = "agg " + codice;
    // The article label test picks this price with numero_listino = 3 and expects it as 1.234,50.
    a.listino[3] = 1234.5;
    metti_articolo(a);
  }
};

TEST_F(SorgentiEtichette, ListRowsOfOneKindInNameOrderWithTheCodeLast) {
  parte("90001", "Zeta & Figli", "c");
  parte("90002", "Alfa spa", "c");
  parte("90003", "Beta fornitori", "f");
  parte("90004", "Una ragione sociale lunghissim", "c");
  const QStringList clienti = elenca_conti("c");
  ASSERT_EQ(clienti.size(), 3);
  // The name column is 30 characters and a blank: "Alfa spa" has 8, so 23 blanks come before the
  // address.
  EXPECT_TRUE(clienti[0].startsWith("Alfa spa" + QString(23, ' ') + "Via Emilia 10"));
  // Exactly 30 characters long, so the name fills its column and the separating blank must still
  // follow.
  EXPECT_EQ(clienti[1].left(31), "Una ragione sociale lunghissim ");
  EXPECT_TRUE(clienti[2].startsWith("Zeta && Figli "));
  EXPECT_TRUE(clienti[2].endsWith("Bologna" + QString(50, ' ') + "90001"));
  // The doubled "&" comes on top of the fixed width: the Zeta row has 125 characters, less one
  // pair makes 124. The five characters of the code stay at the very end whatever the doubling
  // shifts.
  for (const QString& r : clienti) EXPECT_EQ(r.size() - r.count("&&"), 31 + 31 + 7 + 50 + 5) << r.toStdString();
  EXPECT_EQ(elenca_conti("f").size(), 1);
  RecPianoConti lungo;
  lungo.ragione_sociale = "Nome";
  lungo.indirizzo = "Via dei Mille, angolo via Garibaldi 120";
  // The address is cut to 30 characters too, here after "Gari", and keeps its blank.
  EXPECT_EQ(riga_lista_conto(lungo, "12345").mid(31, 31), "Via dei Mille, angolo via Gari ");

  // "&" doubled in the row, the account still found from it.
  const auto e = carica_etichette_clifor({clienti[2]}, 2);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->size(), 2u);
  // The "&" is single again on the label, and the empty second name leaves no blank line.
  EXPECT_EQ((*e)[0].testo_etichetta, "Zeta & Figli\rVia Emilia 10\r40100 Bologna BO");
}

TEST_F(SorgentiEtichette, CustomerLabelsHaveThreeOrFourLines) {
  parte("90001", "Rossi", "c");
  parte("90002", "Bianchi", "c", "di Bianchi Mario");
  const QStringList righe = elenca_conti("c");
  // Copies are cut to a whole number: 1.9 gives one label per row, two in all, in the order of the
  // rows.
  const auto e = carica_etichette_clifor(righe, 1.9);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->size(), 2u);
  EXPECT_EQ((*e)[0].testo_etichetta, "Bianchi\rdi Bianchi Mario\rVia Emilia 10\r40100 Bologna BO");
  EXPECT_EQ((*e)[1].testo_etichetta, "Rossi\rVia Emilia 10\r40100 Bologna BO");
  // Zero copies still returns a value, an empty one; a missing value is kept for failed reads.
  EXPECT_TRUE(carica_etichette_clifor(righe, 0).value().empty());
  // An account gone from the chart gives no label.
  EXPECT_TRUE(carica_etichette_clifor({riga_lista_conto(RecPianoConti{}, "99999")}, 3).value().empty());
}

TEST_F(SorgentiEtichette, GridFiltersAreWholeFieldsIgnoringCase) {
  articolo_completo("B1", "Viti", "", "FERRAMENTA", "x");
  articolo_completo("A1", "Zappe", "", "ferramenta");
  articolo_completo("C1", "Aghi", "", "ferr");
  const FiltroArticoli nessuno;
  // Order 1 goes by code, and the quantity " 4 " is trimmed before it is put in the rows.
  auto g = carica_griglia_articoli(1, nessuno, " 4 ");
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].codice, "A1");
  EXPECT_EQ(g[0].numero, "4");
  // Order 4 brings C1 to the front, where order 1 had A1.
  EXPECT_EQ(carica_griglia_articoli(4, nessuno, "")[0].codice, "C1");
  g = carica_griglia_articoli(1, FiltroArticoli{"Ferramenta", "", ""}, "1");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1].codice, "B1");
  // "Fer" begins all three categories but equals none of them, so nothing passes.
  EXPECT_TRUE(carica_griglia_articoli(1, FiltroArticoli{"Fer", "", ""}, "1").empty());
  // The second filter field is compared with campo_libero1, which only B1 has filled.
  EXPECT_EQ(carica_griglia_articoli(1, FiltroArticoli{"", "X", ""}, "1").size(), 1u);
}

// A read that fails in the middle of a list (the accounts, the articles):
// the failure is told at once and the list offers nothing to print, never a
// part of it taken for the whole.
TEST_F(SorgentiEtichette, AListThatCannotBeReadWholeOffersNothing) {
  parte("90001", "Alfa spa", "c");
  parte("90002", "Beta spa", "c");
  articolo_completo("A1", "Viti", "");
  articolo_completo("A2", "Dadi", "");
  // Both lists have two rows while reads succeed, so the empty results below come from the
  // failure.
  ASSERT_EQ(elenca_conti("c").size(), 2);
  ASSERT_EQ(carica_griglia_articoli(1, FiltroArticoli{}, "1").size(), 2u);
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
    SCOPED_TRACE(st);
    msg.mostrati.clear();
    // The last argument is the number of reads that succeed first: with 1 the failure comes after
    // a good read, so a list already begun must be thrown away.
    vmx::guasto_simulato("VmxGet", "pc", st, 1);
    EXPECT_TRUE(elenca_conti("c").isEmpty());
    EXPECT_FALSE(msg.mostrati.empty()) << "told";
    vmx::nessun_guasto();
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "ma", st, 1);
    EXPECT_TRUE(carica_griglia_articoli(1, FiltroArticoli{}, "1").empty());
    EXPECT_FALSE(msg.mostrati.empty()) << "told";
    vmx::nessun_guasto();
  }
}

// A party or an article that cannot be read as the sheet is made: told at
// once and no sheet, never a sheet with its labels left out; the look-up of
// the first line fills nothing.
TEST_F(SorgentiEtichette, ALabelThatCannotBeReadGivesNoSheet) {
  parte("90001", "Alfa spa", "c");
  parte("90002", "Beta spa", "c");
  articolo_completo("A1", "Viti", "");
  articolo_completo("A2", "Dadi", "");
  const QStringList righe = elenca_conti("c");
  const std::vector<RigaArticoli> griglia{{"1", "A1", ""}, {"2", "A2", ""}};
  ASSERT_EQ(carica_etichette_clifor(righe, 1).value().size(), 2u);
  ASSERT_EQ(carica_etichette_articoli(griglia, {}).value().etichette.size(), 3u);
  // The failure told under its archive, once.
  auto detto = [this](const char* archivio) {
    // Counting the matches, not just finding one, makes a failure told twice break the checks for
    // 1.
    int n = 0;
    for (const auto& m : msg.mostrati) n += m.testo.contains(archivio) ? 1 : 0;
    return n;
  };
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    // With 0 the first read fails; with 1 the second fails, after the first row has been read.
    for (int dopo : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "stato " << st << ", lettura " << dopo + 1);
      msg.mostrati.clear();
      vmx::guasto_simulato("VmxGet", "pc", st, dopo);
      EXPECT_FALSE(carica_etichette_clifor(righe, 1));
      // The position tells the place that failed: 1480 for parties, 1481 for articles, 1482 for
      // the first line's look-up.
      EXPECT_EQ(detto("Posizione:  1480"), 1);
      vmx::nessun_guasto();
      msg.mostrati.clear();
      vmx::guasto_simulato("VmxGet", "ma", st, dopo);
      EXPECT_FALSE(carica_etichette_articoli(griglia, {}));
      EXPECT_EQ(detto("Posizione:  1481"), 1);
      vmx::nessun_guasto();
    }
    msg.mostrati.clear();
    // Filled beforehand, so that a failed look-up that wrote or cleared the first line would show.
    std::array<QString, 4> campi{"a", "b", "c", "d"};
    vmx::guasto_simulato("VmxGet", "pc", st);
    EXPECT_FALSE(righe_da_conto("Alfa spa", campi));
    EXPECT_EQ(campi[0], "a");
    EXPECT_EQ(detto("Posizione:  1482"), 1);
    vmx::nessun_guasto();
  }
}

TEST_F(SorgentiEtichette, ArticleLabelsCarryTheirOwnBarCode) {
  // Twelve digits are completed with the EAN-13 check digit: 26 from the odd places plus 3 x 22
  // from the even ones is 92, and 8 more reaches 100, hence 1234567890128.
  articolo_completo("A1", "Viti", "123456789012");
  articolo_completo("A2", "Dadi", "4006381333931");
  articolo_completo("A3", "Bulloni", "4006381333932");  // wrong check digit
  articolo_completo("A4", "Rondelle", "");
  // Twelve characters like the code of A1, but one is a blank, so it is refused and not completed.
  articolo_completo("A5", "Chiodi", "12345 789012");
  OpzioniArticoli o;
  o.codice_barre = true;
  o.listino = true;
  o.numero_listino = 3;
  // The quantities give 2 + 1 + 1 + 1 + 1 = 6 labels. The blank quantity gives none, and neither
  // does SPARITO, an article not in the archive, which does not count as a failed read.
  const std::vector<RigaArticoli> griglia{
      {"2", "A1", ""}, {"1", "A2", ""}, {"1", "A3", ""}, {"1", "A4", ""}, {"1", "A5", ""}, {"", "A1", ""},
      {"3", "SPARITO", ""}};
  const EtichetteArticoli e = carica_etichette_articoli(griglia, o).value();
  ASSERT_EQ(e.etichette.size(), 6u);
  EXPECT_EQ(e.etichette[0].testo_etichetta, "A1\rViti\r1.234,50");
  EXPECT_EQ(e.etichette[1].barre_etichetta, "1234567890128");
  EXPECT_EQ(e.etichette[2].barre_etichetta, "4006381333931");
  EXPECT_EQ(e.etichette[3].barre_etichetta, "");
  EXPECT_EQ(e.etichette[4].barre_etichetta, "");
  EXPECT_EQ(e.etichette[5].barre_etichetta, "");
  // A refused code costs the label its bars, not its text. A4 is not listed: an empty code is no
  // error.
  EXPECT_EQ(e.codici_errati, QStringList({"A3", "A5"}));
  EXPECT_TRUE(messaggio_codici_errati(e.codici_errati).endsWith("A3, A5"));

  o = {};
  o.codice = false;
  o.aggiuntiva = true;
  const auto solo = carica_etichette_articoli({{"1", "A2", ""}}, o).value();
  // The description stays on by default, and the text ends with a line break although no price
  // follows.
  EXPECT_EQ(solo.etichette[0].testo_etichetta, "Dadi\ragg A2\r");
  // A2 has a valid code, but codice_barre is off by default.
  EXPECT_EQ(solo.etichette[0].barre_etichetta, "");
}

TEST_F(SorgentiEtichette, TwentyThousandLabelsAtMost) {
  articolo_completo("A1", "Viti", "");
  std::vector<RigaArticoli> griglia{{"19999", "A1", ""}, {"1", "A1", ""}};
  EXPECT_EQ(conta_etichette_articoli(griglia), 20000);
  EXPECT_EQ(carica_etichette_articoli(griglia, {}).value().etichette.size(), 20000u);
  griglia.push_back({"1", "A1", ""});
  // The count goes past the limit, so a caller can see that it was exceeded, while the loader
  // stops at 20000.
  EXPECT_EQ(conta_etichette_articoli(griglia), 20001);
  EXPECT_EQ(carica_etichette_articoli(griglia, {}).value().etichette.size(), 20000u);
  // The copies are cut before multiplying: 4 x 5000 is 20000, where 4 x 5000.7 would pass the
  // limit.
  EXPECT_EQ(conta_etichette_clifor(4, 5000.7), 20000);
  EXPECT_EQ(conta_etichette_clifor(4, 0.9), 0);
}

}  // namespace
}  // namespace tarvo::etichette

namespace tarvo::etichette {
namespace {

TEST_F(SorgentiEtichette, FirstLineLooksTheAccountUpByItsWholeName) {
  parte("90001", "Rossi Mario", "c", "e figli");
  std::array<QString, 4> righe{"a", "b", "c", "d"};
  // A part of the name finds nothing and leaves the lines as they were; case does not matter, as
  // the next look-up shows.
  EXPECT_FALSE(righe_da_conto("Rossi", righe));
  EXPECT_EQ(righe[0], "a");
  ASSERT_TRUE(righe_da_conto("ROSSI MARIO", righe));
  // Unlike the loaded labels, the last line has no province.
  EXPECT_EQ(righe, (std::array<QString, 4>{"Rossi Mario", "e figli", "Via Emilia 10", "40100 Bologna"}));
}

}  // namespace
}  // namespace tarvo::etichette
