/*
 * Checks the operations that change a sheet: sums, the automatic sum, inserting and deleting
 * cells, sorting, and the limits on widths and heights. Several tests start from the small table
 * built by tabella, so its positions and amounts are the base of their expected results. Most
 * operations take their target from the selection, which has to be set first; sorting takes its
 * range as arguments instead. Where an operation is refused, the tests look at its false result
 * and often also at the cells, which must hold what they held.
 */
#include <gtest/gtest.h>

#include "platform/sheet/foglio_dati.h"

namespace tarvo {
namespace {

// A small table: A1:C4 with a text, numbers and a sum under column B.
FoglioDati tabella() {
  FoglioDati f;
  f.testo(1, 1, QStringLiteral("Conto"));
  f.testo(1, 2, QStringLiteral("Saldo"));
  f.testo(2, 1, QStringLiteral("Cassa"));
  f.numero(2, 2, 10);
  f.testo(3, 1, QStringLiteral("Banca"));
  f.numero(3, 2, 32.5);
  f.testo(4, 1, QStringLiteral("Totale"));
  // EXPECT is used because a function that returns a value cannot hold a fatal ASSERT. The sum is
  // 10 + 32.5 = 42.5, the total the tests below count on.
  EXPECT_TRUE(f.formula(4, 2, QStringLiteral("SUM(B2:B3)")));
  f.larghezza_colonna(2, 14);
  f.altezza_riga(3, 20);
  return f;
}

TEST(OperazioniFoglio, SommeCalcolateESoloSomme) {
  FoglioDati f = tabella();
  EXPECT_DOUBLE_EQ(f.valore(4, 2), 42.5);
  f.seleziona(4, 2, 4, 2);
  f.formato_numero(QStringLiteral("#.##0,00"));
  EXPECT_EQ(f.testo(4, 2), QLatin1String("42,50"));
  // Several ranges, "$", ";", any case; a sum of a sum counts once.
  EXPECT_TRUE(f.formula(5, 2, QStringLiteral("=sum($B$2;B4)")));
  EXPECT_DOUBLE_EQ(f.valore(5, 2), 52.5);
  // The formula comes back in one plain form, whatever was typed: capital SUM, commas, no "=" and
  // no "$".
  EXPECT_EQ(f.testo_formula(5, 2), QLatin1String("SUM(B2,B4)"));
  // A sum that reaches its own cell is a cycle: the error value, no endless loop.
  EXPECT_TRUE(f.formula(6, 2, QStringLiteral("SUM(B2:B6)")));
  // B6 lies inside its own range B2:B6. The error goes from a cell to the sums that read it, not
  // back, which is why B5 stays at 10 + 42.5.
  EXPECT_TRUE(f.errore(6, 2));
  EXPECT_EQ(f.testo(6, 2), QLatin1String("#VALORE!"));
  EXPECT_DOUBLE_EQ(f.valore(5, 2), 52.5);  // the sums it reads are whole
  // Any other formula is refused and the cell keeps what it held.
  for (const char* altra : {"A1*2", "SUM(A1)+1", "SUM(Foglio2!A1:A3)", "SUM([1]Foglio1!A1)", "AVERAGE(B2:B3)",
                            "SUM(B2:B3:B4)", "SUM(XFE1)", "SUM()"}) {
    // XFE is one column past XFD, the last one of a sheet. The cell tried is B2, so its 10 would
    // show a refused formula that had left a trace.
    EXPECT_FALSE(f.formula(2, 2, QString::fromLatin1(altra))) << altra;
    EXPECT_DOUBLE_EQ(f.valore(2, 2), 10) << altra;
  }
  f.testo(4, 2, QStringLiteral("fine"));
  EXPECT_TRUE(f.testo_formula(4, 2).isEmpty());
}

TEST(OperazioniFoglio, SommaAutomatica) {
  const struct {
    int r1, c1, r2, c2;
    int riga, colonna;  // 0: nothing written
    const char* formula;
  } casi[] = {
      {2, 2, 9, 2, 10, 2, "SUM(B2:B9)"},
      {2, 2, 2, 5, 2, 6, "SUM(B2:E2)"},
      {2, 2, 9, 3, 0, 0, ""},
      {2, 2, 2, 2, 0, 0, ""},
      {RIGHE_FOGLIO - 1, 1, RIGHE_FOGLIO, 1, 0, 0, ""},
  };
  for (const auto& c : casi) {
    FoglioDati f;
    // The fill reaches the target cells too: B10 holds 102 and F2 holds 26, so the sum is seen to
    // replace a value already there.
    for (int r = 1; r <= 10; ++r)
      for (int k = 1; k <= 6; ++k) f.numero(r, k, r * 10 + k);
    f.seleziona(c.r1, c.c1, c.r2, c.c2);
    const bool scritta = f.somma_automatica();
    EXPECT_EQ(scritta, c.riga != 0) << c.r1 << "," << c.c1;
    if (c.riga) {
      EXPECT_EQ(f.testo_formula(c.riga, c.colonna), QLatin1String(c.formula));
    }
    if (!c.riga) {
      // For the refused selections, the two cells that receive a sum in the other cases must have
      // no formula.
      EXPECT_TRUE(f.testo_formula(10, 2).isEmpty());
      EXPECT_TRUE(f.testo_formula(2, 6).isEmpty());
    }
  }
  FoglioDati f;
  f.numero(2, 2, 1);
  f.numero(3, 2, 2);
  f.seleziona(2, 2, 3, 2);
  EXPECT_TRUE(f.somma_automatica());
  EXPECT_DOUBLE_EQ(f.valore(4, 2), 3);
}

TEST(OperazioniFoglio, InserisciEdEliminaSpostanoCelleMisureESomme) {
  struct Caso {
    const char* nome;
    bool inserisci;
    SpostamentoFoglio tipo;
    AreaFoglio selezione;
    std::pair<int, int> saldo_banca;  // where 32,5 ends up (0,0: deleted)
    std::pair<int, int> totale;       // where the sum ends up
    double valore_totale;
    const char* formula;
  };
  // The size of the selection sets how much is inserted: two selected rows move the table down by
  // two. Basso and Destra name the direction for inserting; deleting pulls the cells back the
  // other way, up or left. In "celle a destra" only row 3 moves, so "Banca" lands in B3 and the
  // unchanged SUM(B2:B3) counts just the 10. Deleting one end of the range shrinks it to B2, and
  // deleting both rows leaves a broken reference.
  const Caso casi[] = {
      {"inserisci riga", true, SpostamentoFoglio::Righe, {3, 1, 3, 1}, {4, 2}, {5, 2}, 42.5, "SUM(B2:B4)"},
      {"inserisci 2 righe sopra", true, SpostamentoFoglio::Righe, {1, 2, 2, 2}, {5, 2}, {6, 2}, 42.5, "SUM(B4:B5)"},
      {"inserisci colonna", true, SpostamentoFoglio::Colonne, {1, 2, 1, 2}, {3, 3}, {4, 3}, 42.5, "SUM(C2:C3)"},
      {"celle in basso", true, SpostamentoFoglio::Basso, {3, 2, 3, 2}, {4, 2}, {5, 2}, 42.5, "SUM(B2:B4)"},
      {"celle a destra", true, SpostamentoFoglio::Destra, {3, 1, 3, 1}, {3, 3}, {4, 2}, 10, "SUM(B2:B3)"},
      {"elimina riga", false, SpostamentoFoglio::Righe, {2, 1, 2, 1}, {2, 2}, {3, 2}, 32.5, "SUM(B2)"},
      {"elimina righe della somma", false, SpostamentoFoglio::Righe, {2, 1, 3, 1}, {0, 0}, {2, 2}, 0, ""},
      {"elimina colonna", false, SpostamentoFoglio::Colonne, {1, 1, 1, 1}, {3, 1}, {4, 1}, 42.5, "SUM(A2:A3)"},
      {"celle in alto", false, SpostamentoFoglio::Basso, {2, 2, 2, 2}, {2, 2}, {3, 2}, 32.5, "SUM(B2)"},
      {"celle a sinistra", false, SpostamentoFoglio::Destra, {3, 1, 3, 1}, {3, 1}, {4, 2}, 10, "SUM(B2:B3)"},
  };
  for (const Caso& c : casi) {
    FoglioDati f = tabella();
    f.seleziona(c.selezione.riga1, c.selezione.colonna1, c.selezione.riga2, c.selezione.colonna2);
    EXPECT_TRUE(c.inserisci ? f.inserisci(c.tipo) : f.elimina(c.tipo)) << c.nome;
    if (c.saldo_banca.first) {
      EXPECT_DOUBLE_EQ(f.valore(c.saldo_banca.first, c.saldo_banca.second), 32.5) << c.nome;
    }
    // An empty formula in the table stands for a sum whose whole range was deleted. Its formula
    // text says #REF!, while the cell shows #RIF! and its value is 0.
    EXPECT_EQ(f.testo_formula(c.totale.first, c.totale.second),
              c.formula[0] ? QLatin1String(c.formula) : QLatin1String("SUM(#REF!)"))
        << c.nome;
    EXPECT_DOUBLE_EQ(f.valore(c.totale.first, c.totale.second), c.valore_totale) << c.nome;
    if (!c.formula[0]) {
      EXPECT_EQ(f.testo(c.totale.first, c.totale.second), QLatin1String("#RIF!")) << c.nome;
    }
  }
  // Widths follow columns, heights rows.
  FoglioDati f = tabella();
  f.seleziona(1, 1, 1, 1);
  f.inserisci(SpostamentoFoglio::Colonne);
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(3), 14);
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(2), 8.43);
  // The selection is still A1, so the new row goes in at the top and the height of 20 moves from
  // row 3 to row 4.
  f.inserisci(SpostamentoFoglio::Righe);
  EXPECT_DOUBLE_EQ(f.altezza_riga(4), 20);
  // Row 4 is now the "Banca" row. Once it is deleted, "Totale" moves up from row 5 and brings the
  // default height with it.
  f.seleziona(4, 1, 4, 1);
  f.elimina(SpostamentoFoglio::Righe);
  EXPECT_DOUBLE_EQ(f.altezza_riga(4), 12.75);
  EXPECT_EQ(f.testo(4, 2), QLatin1String("Totale"));

  // A filled cell would leave the sheet: refused, nothing moved.
  FoglioDati pieno;
  pieno.numero(RIGHE_FOGLIO, 1, 1);
  pieno.seleziona(1, 1, 1, 1);
  EXPECT_FALSE(pieno.inserisci(SpostamentoFoglio::Righe));
  EXPECT_DOUBLE_EQ(pieno.valore(RIGHE_FOGLIO, 1), 1);
}

TEST(OperazioniFoglio, OrdinamentoPerRigheEPerColonne) {
  auto riempi = [] {
    FoglioDati f;
    const char* nomi[] = {"banca", "Cassa", "", "assegni", "crediti"};
    const double importi[] = {3, 1, 2, 0, 0};
    for (int i = 0; i < 5; ++i) {
      f.testo(i + 2, 2, QString::fromLatin1(nomi[i]));
      // Only the first three rows get an amount. C5 stays empty and C6 takes a text, so column C
      // has numbers, a text and an empty cell to sort.
      if (i < 3) f.numero(i + 2, 3, importi[i]);
    }
    f.testo(6, 3, QStringLiteral("n.d."));  // a text among the numbers
    return f;
  };
  auto colonna = [](const FoglioDati& f, int k) {
    QStringList out;
    for (int r = 2; r <= 6; ++r) out << f.testo(r, k);
    return out.join(QLatin1Char('|'));
  };
  // The key is a sheet column, and a minus sign asks for descending order. For key 3 the amounts
  // are Cassa 1, the empty name 2, banca 3, then the text of crediti and the empty cell of
  // assegni, which gives "Cassa||banca|crediti|assegni".
  const struct {
    int chiave;
    const char* nomi;
  } casi[] = {
      {2, "assegni|banca|Cassa|crediti|"},   // sheet column B: texts without case, empty last
      {-2, "crediti|Cassa|banca|assegni|"},  // descending: empty still last
      {1, "assegni|banca|Cassa|crediti|"},   // 1 is outside B:C: the range's first column
      {3, "Cassa||banca|crediti|assegni"},   // numbers, then texts, then empty
      {-3, "crediti|banca||Cassa|assegni"},  // the reverse: texts, then numbers; empty last
  };
  for (const auto& c : casi) {
    FoglioDati f = riempi();
    ASSERT_TRUE(f.ordina(2, 2, 6, 3, true, c.chiave)) << c.chiave;
    EXPECT_EQ(colonna(f, 2), QLatin1String(c.nomi)) << c.chiave;
  }
  // Rows move whole within the range: the amount stays with its name.
  FoglioDati f = riempi();
  f.ordina(2, 2, 6, 3, true, 3);
  EXPECT_EQ(colonna(f, 3), QLatin1String("1|2|3|n.d.|"));
  // A key of 0 or one to the right of column C is refused with either sign, unlike 1 on the left,
  // which falls back to column B.
  for (int chiave : {0, 4, -4, 7})
    EXPECT_FALSE(f.ordina(2, 2, 6, 3, true, chiave)) << chiave;

  // By columns: the columns of the range reorder on the key row.
  FoglioDati g;
  g.numero(1, 1, 3);
  g.numero(1, 2, 1);
  g.numero(1, 3, 2);
  g.testo(2, 1, QStringLiteral("c"));
  g.testo(2, 2, QStringLiteral("a"));
  g.testo(2, 3, QStringLiteral("b"));
  // With false the key is a row: row 1 holds 3, 1, 2, so the columns come out in the order 2, 3, 1
  // and row 2 reads a, b, c.
  ASSERT_TRUE(g.ordina(1, 1, 2, 3, false, 1));
  EXPECT_EQ(g.testo(2, 1) + g.testo(2, 2) + g.testo(2, 3), QLatin1String("abc"));
}

TEST(OperazioniFoglio, MisureEFormatoGenerale) {
  FoglioDati f;
  // Sizes out of range are brought to the nearest limit, not refused: 300 becomes 255, 32000
  // becomes 409 and -1 becomes 0.
  f.larghezza_colonna(1, 300);
  f.altezza_riga(1, 32000);
  f.larghezza_colonna(2, -1);
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(1), 255);
  EXPECT_DOUBLE_EQ(f.altezza_riga(1), 409);
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(2), 0);
  f.numero(1, 1, 1234.5);
  f.seleziona(1, 1, 1, 1);
  f.formato_numero(QStringLiteral("#.##0,00"));
  // "General" is stored as an empty format, so the number loses its thousands point and its fixed
  // decimals.
  f.formato_numero(QStringLiteral("General"));
  EXPECT_TRUE(f.formato_numero().isEmpty());
  EXPECT_EQ(f.testo(1, 1), QLatin1String("1234,5"));
  EXPECT_EQ(f.riferimento_selezione(), QLatin1String("A1"));
  // Column letters go on with two after Z: 27 is AA and 28 is AB.
  f.seleziona(2, 27, 9, 28);
  EXPECT_EQ(f.riferimento_selezione(), QLatin1String("AA2:AB9"));
}

}  // namespace
}  // namespace tarvo
