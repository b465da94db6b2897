/*
 * Checks which accounts enter the address book, in what order, and how the rows reach a sheet.
 * Rows come from carica_rubrica, with true for customers and false for suppliers, and go on to
 * rubrica_su_foglio.
 */
#include "office/rubrica.h"

#include <gtest/gtest.h>

#include "azienda_prova.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo::test {
namespace {

class Rubrica : public AziendaProva {
 protected:
  // Rewrites an account that conto has already stored. The address is replaced as well, so leaving
  // it out empties it.
  static void numeri(const QString& codice, const QString& tel, const QString& cell, const QString& fax,
                     const QString& indirizzo = {}) {
    RecPianoConti r = leggi_conto(codice);
    RecPianoConti n = r;
    n.telefono = tel;
    n.cellulare = cell;
    n.fax = fax;
    n.indirizzo = indirizzo;
    ASSERT_EQ(riscrivi(han_pc, r, n), vmx::OK);
  }
};

TEST_F(Rubrica, CustomersWithATelephoneOrAMobileInNameOrder) {
  conto("90001", "Zeta", "c", "Roma");
  numeri("90001", "+39 06 1234", "", "");
  conto("90002", "Alfa & Beta", "c", "Forlì & Cesena");
  numeri("90002", "", "333 1234567", "", "Via A & B");
  conto("90003", "Solo fax", "c");
  // A fax number alone does not bring an account into the list.
  numeri("90003", "", "", "051 999");
  conto("90004", "Fornitore", "f");
  numeri("90004", "0039 051 1", "", "051 2");
  conto("90005", "Agente", "ag");
  numeri("90005", "051 3", "", "");

  const auto clienti = carica_rubrica(true);
  ASSERT_EQ(clienti.size(), 2u);
  // Alfa comes first although its code is higher. Each & is doubled in the row's columns and comes
  // out single again on the sheet.
  EXPECT_EQ(clienti[0].colonne, (std::array<QString, 6>{"Alfa && Beta", "", "333 1234567", "Forlì && Cesena",
                                                         "Via A && B", ""}));
  EXPECT_EQ(clienti[1].colonne[1], "+39 06 1234");
  const auto fornitori = carica_rubrica(false);
  ASSERT_EQ(fornitori.size(), 1u);
  EXPECT_EQ(fornitori[0].colonne[5], "051 2");

  FoglioDati foglio;
  rubrica_su_foglio(clienti, foglio);
  EXPECT_EQ(foglio.testo(1, 1), "Nominativo");
  EXPECT_EQ(foglio.testo(1, 6), "Fax");
  EXPECT_EQ(foglio.testo(2, 1), "Alfa & Beta");
  EXPECT_EQ(foglio.testo(2, 4), "Forlì & Cesena");
  EXPECT_EQ(foglio.testo(3, 2), "+39 06 1234");
  FoglioDati f2;
  rubrica_su_foglio(fornitori, f2);
  // Numbers reach the sheet as text; taken as a number, this one would lose its leading zeros.
  EXPECT_EQ(f2.testo(2, 2), "0039 051 1");

  FoglioDati vuoto;
  // An empty list still gets its row of headings.
  rubrica_su_foglio({}, vuoto);
  EXPECT_EQ(vuoto.testo(1, 3), "Cell.");
  EXPECT_EQ(vuoto.testo(2, 1), "");
}

}  // namespace
}  // namespace tarvo::test
