/*
 * Tests the page numbering of a register in two halves: the checks that refuse bad settings with a
 * message, and the printing of one page per number. Both tests run a table of cases through a
 * loop. The printing test sets the globals for working year and lines per page, then compares the
 * recorded pages row by row with the expected ones.
 */
#include <gtest/gtest.h>

#include "core/base/globali.h"
#include "journal/numerazione_fogli.h"
#include "platform/print/superficie.h"
#include "support/stampante.h"

namespace tarvo::test {
namespace {

// Ends every row with a bar, so trailing blanks and empty rows show up in a failed comparison.
std::string testo_fogli(const QStringList& righe) { return ("\n" + righe.join("|\n") + "|").toStdString(); }

TEST(NumerazioneFogli, ControlliNellOrdine) {
  NumerazioneFogli buona{.riga1 = "  Libro  ", .iniziale = 1, .finale = 3, .colonna = 6};
  EXPECT_EQ(controlla_numerazione(buona), QString());
  // The first rows break several rules at once, so they also fix which message wins: 0, 0, 0 must
  // report the missing initial number.
  struct Caso {
    double iniziale, finale, colonna;
    const char* messaggio;
  } casi[] = {
      {0, 0, 0, "Non è stato inserito il numero iniziale"},
      {1, 0, 0, "Non è stato inserito il numero finale"},  // not "minore"
      {4, 3, 6, "Il numero finale è minore del numero iniziale"},
      {1, 3, 0, "Non è stato inserito il numero della colonna di stampa della numerazione "},
      // the column must pass the first line without its outer blanks (5)
      {1, 3, 5,
       "il numero della colonna di stampa della numerazione è errato. Deve essere maggiore della lunghezza della "
       "prima riga."},
  };
  for (const Caso& c : casi) {
    NumerazioneFogli n = buona;
    n.iniziale = c.iniziale;
    n.finale = c.finale;
    n.colonna = c.colonna;
    EXPECT_EQ(controlla_numerazione(n), QString::fromUtf8(c.messaggio)) << c.messaggio;
  }
}

TEST(NumerazioneFogli, UnaPaginaPerNumeroConAnnoEAllaColonna) {
  anno_lavoro = QStringLiteral("2000");
  stampa_righe_pagina = 65;
  // The column counts the characters before the number: "Registro" (8) plus 32 blanks gives 40.
  // With the year, "2000/" starts at that column, and 1.6 empty lines come out as two.
  struct Caso {
    NumerazioneFogli n;
    std::vector<QStringList> pagine;
  } casi[] = {
      {{.riga1 = "Registro", .riga3 = "terza", .iniziale = 1, .finale = 3, .colonna = 40},
       {{"Registro" + QString(32, ' ') + "1", "", "terza", ""},
        {"Registro" + QString(32, ' ') + "2", "", "terza", ""},
        {"Registro" + QString(32, ' ') + "3", "", "terza", ""}}},
      {{.riga1 = "Registro", .iniziale = 999, .finale = 1000, .colonna = 9, .righe_vuote = 1.6, .con_anno = true},
       {{"", "", "Registro 2000/999", "", "", ""}, {"", "", "Registro 2000/1000", "", "", ""}}},
      // an empty first line: blanks up to the column; one number, one page
      {{.iniziale = 7, .finale = 7, .colonna = 5}, {{"     7", "", "", ""}}},
  };
  for (const Caso& c : casi) {
    StampanteRegistrata stampante;
    stampa::Superficie s;
    stampa_numerazione_fogli(c.n, s);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the expected
    // count.
    ASSERT_EQ(stampante.registro.pagine.size(), c.pagine.size());
    for (size_t i = 0; i < c.pagine.size(); ++i)
      EXPECT_EQ(testo_fogli(stampante.registro.pagine[i].righe), testo_fogli(c.pagine[i])) << i;
  }
  // The year is a global, so it is emptied for whatever test runs next.
  anno_lavoro.clear();
}

}  // namespace
}  // namespace tarvo::test
