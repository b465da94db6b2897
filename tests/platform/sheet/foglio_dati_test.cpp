/*
 * Checks the in-memory sheet FoglioDati and the workbooks saved from it. The first tests fill
 * cells by row and column, counted from 1, and compare what the sheet shows or computes. Number
 * formats and borders act on the current selection, so the tests call seleziona before them. The
 * last two save with scrivi_xlsx into a temporary folder and read the file back with the small
 * reader of lettore_xlsx.h, after a good save and after a failed one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sheet/foglio_dati.h"
#include "platform/sheet/lettore_xlsx.h"

namespace tarvo {
namespace {

TEST(FoglioDati, NumeriMostratiNelFormatoDelFoglio) {
  struct Caso {
    double valore;
    const char* formato;
    const char* atteso;
  };
  // Ties round away from zero: 1234.5 without decimals gives 1.235 and -2.25 with one gives -2,3,
  // where rounding to even would give 1.234 and -2,2. With an empty format the binary noise of 0.1
  // + 0.2 must not show.
  const Caso casi[] = {
      {1234.5, "#.##0,00", "1.234,50"},   {1234567.891, "#.##0,00", "1.234.567,89"},
      {1234.5, "#.##0", "1.235"},         {-2.25, "#.##0,0", "-2,3"},
      {0, "#.##0,00", "0,00"},            {2.5, "", "2,5"},
      {0.1 + 0.2, "", "0,3"},             {-1000, "#.##0", "-1.000"},
  };
  for (const auto& c : casi)
    EXPECT_EQ(testo_numero_foglio(c.valore, QString::fromLatin1(c.formato)), QLatin1String(c.atteso))
        << c.valore << " " << c.formato;
  EXPECT_EQ(formato_cartella(QStringLiteral("#.##0,00")), QLatin1String("#,##0.00"));
}

// Sums over sums: each computed once per change, a cycle or a chain past the
// limit gives the error value in the cell, and a long chain is followed
// without the program's own stack.
TEST(FoglioDati, SommeDiSommeCalcolateUnaVolta) {
  {
    SCOPED_TRACE("catena di 200.000 celle");
    FoglioDati f;
    const int n = 200000;
    // A1 reads A2, A2 reads A3 and so on down to A200000, the one cell with a number. The default
    // profondita_massima_foglio has to let a chain of this length through.
    for (int r = 1; r < n; ++r) ASSERT_TRUE(f.formula(r, 1, QStringLiteral("SUM(A%1)").arg(r + 1)));
    f.numero(n, 1, 2.5);
    EXPECT_DOUBLE_EQ(f.valore(1, 1), 2.5);
    EXPECT_FALSE(f.errore(1, 1));
    f.numero(n, 1, 4);  // a change is seen by every sum
    EXPECT_DOUBLE_EQ(f.valore(1, 1), 4);
    EXPECT_DOUBLE_EQ(f.valore(n / 2, 1), 4);
  }
  {
    SCOPED_TRACE("40 righe che sommano due volte la seguente");
    FoglioDati f;
    // Both cells of a row read both cells of the next. If results were not kept, A1 would reach
    // the cells of row 40 along 2^39 paths.
    for (int r = 1; r < 40; ++r)
      for (int c = 1; c <= 2; ++c) ASSERT_TRUE(f.formula(r, c, QStringLiteral("SUM(A%1:B%1)").arg(r + 1)));
    f.numero(40, 1, 1);
    f.numero(40, 2, 0);
    EXPECT_DOUBLE_EQ(f.valore(1, 1), 274877906944.0);  // 2^38: row 39 holds 1, each row above twice the next
  }
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, const char*>> celle;  // cell, formula or number
    const char* cella;
    const char* atteso;
  };
  // In "somma di un ciclo" B1 is outside the loop of A2 and A3 but reads it through A1, so the
  // error passes on to it. In "fuori dal ciclo" B1 reads only C1 and C2, 3 + 3. In "SOMMA" A3
  // names A2 twice and counts it twice, so A1 is 2 + 4 = 6.
  const Caso casi[] = {
      {"ciclo di due", {{"A1", "SUM(A2)"}, {"A2", "SUM(A1)"}}, "A1", "#VALORE!"},
      {"se stessa", {{"A1", "SUM(A1)"}}, "A1", "#VALORE!"},
      {"somma di un ciclo", {{"A1", "SUM(A2)"}, {"A2", "SUM(A3)"}, {"A3", "SUM(A2)"}, {"B1", "SUM(A1,C1)"}, {"C1", "3"}},
       "B1", "#VALORE!"},
      {"fuori dal ciclo", {{"A1", "SUM(A2)"}, {"A2", "SUM(A1)"}, {"B1", "SUM(C1:C2)"}, {"C1", "3"}, {"C2", "SUM(C1)"}},
       "B1", "6"},
      {"SOMMA", {{"A1", "=SOMMA(A2:A3)"}, {"A2", "2"}, {"A3", "=somma(A2;A2)"}}, "A1", "6"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    FoglioDati f;
    // Borrows the sum parser to turn a reference into row and column: "B1" becomes SUM(B1), whose
    // first area starts at row 1, column 2. It takes valid references only.
    auto pos = [](const char* a1) {
      const auto aree = aree_somma(QStringLiteral("SUM(%1)").arg(QLatin1String(a1)));
      return std::make_pair(aree->front().riga1, aree->front().colonna1);
    };
    for (const auto& [cella, contenuto] : c.celle) {
      const auto [r, k] = pos(cella);
      bool numero = false;
      const double v = QString::fromLatin1(contenuto).toDouble(&numero);
      if (numero) f.numero(r, k, v);
      else ASSERT_TRUE(f.formula(r, k, QString::fromLatin1(contenuto)));
    }
    const auto [r, k] = pos(c.cella);
    EXPECT_EQ(f.testo(r, k), QLatin1String(c.atteso));
  }
  {
    SCOPED_TRACE("catena oltre il limite");
    // The limit is a variable that outlives this sheet, so its value is kept here to be put back
    // at the end.
    const size_t limite = profondita_massima_foglio;
    profondita_massima_foglio = 100;
    FoglioDati f;
    for (int r = 1; r < 300; ++r) ASSERT_TRUE(f.formula(r, 1, QStringLiteral("SUM(A%1)").arg(r + 1)));
    f.numero(300, 1, 1);
    // A1 heads a chain of 300 cells, past the limit of 100. A250 heads one of 51 and still has its
    // value, even after A1 has failed.
    EXPECT_EQ(f.testo(1, 1), QLatin1String("#VALORE!"));
    EXPECT_DOUBLE_EQ(f.valore(250, 1), 1);  // a chain within the limit
    profondita_massima_foglio = limite;
  }
}

TEST(FoglioDati, OperazioniDeiReportSullaSelezione) {
  FoglioDati f;
  f.testo(1, 1, QStringLiteral("Conto"));
  f.testo(1, 2, QStringLiteral("Saldo"));
  f.testo(2, 1, QStringLiteral("Cassa contanti"));
  f.numero(2, 2, 1234.5);
  f.numero(3, 2, -7);
  f.testo(0, 1, QStringLiteral("fuori"));  // refused
  EXPECT_EQ(f.ultima_riga(), 3);
  EXPECT_EQ(f.ultima_colonna(), 2);
  EXPECT_EQ(f.cella(0, 1), nullptr);

  f.seleziona(3, 2, 2, 2);  // bounds come in any order
  f.formato_numero(QStringLiteral("#.##0,00"));
  EXPECT_EQ(f.testo(2, 2), QLatin1String("1.234,50"));
  EXPECT_EQ(f.testo(3, 2), QLatin1String("-7,00"));
  EXPECT_EQ(f.formato_numero(), QLatin1String("#.##0,00"));
  EXPECT_TRUE(f.cella(1, 2)->formato.isEmpty());

  // A new value keeps the cell's format.
  f.numero(2, 2, 10);
  EXPECT_EQ(f.testo(2, 2), QLatin1String("10,00"));

  // B2 now shows "10,00" and B3 "-7,00", five characters like "Saldo", so column 2 comes to 6.
  // Column 3 is outside the fitted range and keeps the default width.
  f.adatta_colonne(1, 1, 3, 2, true);
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(1), 15);  // "Cassa contanti" + 1
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(2), 6);   // "Saldo" + 1
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(3), 8.43);

  // Setting the active cell also shrinks the selection to that cell: its far corner goes from B3
  // to A1.
  f.cella_attiva(1, 1);
  EXPECT_EQ(f.cella_attiva(), std::make_pair(1, 1));
  EXPECT_EQ(f.selezione().riga2, 1);
  EXPECT_EQ(f.selezione().colonna2, 1);
}

TEST(FoglioDati, BordiLascianoInvariatoIlMenoUno) {
  FoglioDati f;
  f.seleziona(1, 1, 2, 2);
  // Styles fill the first five arguments and colours the last five, in the same order: the left
  // side has its style second and its colour seventh. The outline comes first and the bottom
  // fifth. A -1 leaves that property as it is, while a 0 style removes the line.
  f.bordi(-1, 1, -1, -1, -1, -1, 4, -1, -1, -1);  // left line on every cell
  f.bordi(-1, -1, -1, -1, 6, -1, -1, -1, -1, 4);  // double bottom
  EXPECT_EQ(f.cella(1, 1)->sinistro.stile, 1);
  EXPECT_EQ(f.cella(2, 2)->sinistro.stile, 1);
  EXPECT_EQ(f.cella(2, 2)->sinistro.colore, 4);
  // B1 is not in the last row of the selection, yet it has the line: a side is set on each cell,
  // unlike the outline below.
  EXPECT_EQ(f.cella(1, 2)->basso.stile, 6);
  f.bordi(-1, 0, 0, 0, 0, -1, -1, -1, -1, -1);  // remove every side
  EXPECT_EQ(f.cella(1, 1)->sinistro.stile, 0);
  EXPECT_EQ(f.cella(2, 1)->basso.stile, 0);
  EXPECT_EQ(f.cella(1, 1)->sinistro.colore, 4);  // colour untouched
  // The outline draws only the outer edges of the range.
  f.bordi(2, -1, -1, -1, -1, 0, -1, -1, -1, -1);
  // The zeros on the inner edges mean something only because the call before last cleared the
  // sides of these cells.
  EXPECT_EQ(f.cella(1, 1)->alto.stile, 2);
  EXPECT_EQ(f.cella(1, 1)->basso.stile, 0);
  EXPECT_EQ(f.cella(2, 2)->destro.stile, 2);
  EXPECT_EQ(f.cella(1, 1)->destro.stile, 0);
}

TEST(FoglioXlsx, RiletturaDeiValoriScritti) {
  QTemporaryDir dir;
  FoglioDati f;
  f.nome = QStringLiteral("Bilancio 2026");
  f.testo(1, 1, QStringLiteral("Descrizione"));
  f.testo(1, 2, QStringLiteral("Importo"));
  f.testo(2, 1, QStringLiteral("Caffè & tè <ingrosso>"));
  f.numero(2, 2, 1234.56);
  f.testo(3, 1, QStringLiteral("Totale"));
  f.numero(3, 2, -0.01);
  f.seleziona(2, 2, 3, 2);
  f.formato_numero(QStringLiteral("#.##0,00"));
  f.bordi(-1, -1, -1, 1, -1, -1, -1, -1, 4, -1);
  f.adatta_colonne(1, 1, 3, 2, true);
  const QString percorso = dir.filePath(QStringLiteral("Foglio1.xlsx"));
  QString errore;
  ASSERT_TRUE(scrivi_xlsx(f, percorso, &errore)) << errore.toStdString();

  const auto letta = test::leggi_xlsx(percorso);
  ASSERT_TRUE(letta.valida);
  EXPECT_EQ(letta.nome_foglio, QLatin1String("Bilancio 2026"));
  EXPECT_EQ(letta.celle.value("A1").testo, QLatin1String("Descrizione"));
  EXPECT_EQ(letta.celle.value("A2").testo, QStringLiteral("Caffè & tè <ingrosso>"));
  EXPECT_TRUE(letta.celle.value("B2").numero);
  EXPECT_DOUBLE_EQ(letta.celle.value("B2").valore, 1234.56);
  EXPECT_DOUBLE_EQ(letta.celle.value("B3").valore, -0.01);
  EXPECT_TRUE(letta.formati.contains(QLatin1String("#,##0.00")));
  // The reader gives 0 for a cell without a style, so another number shows that B2 carries its
  // format and border.
  EXPECT_NE(letta.celle.value("B2").stile, 0);
  // The accented text: 21 characters + 1 (the workbook adds its cell padding).
  EXPECT_NEAR(letta.larghezze.value(1), 22, 1);
  // Nothing is left beside the workbook.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Foglio1.xlsx")});
}

TEST(FoglioXlsx, ScritturaFallitaLasciaIlFileDiPrima) {
  QTemporaryDir dir;
  FoglioDati primo;
  primo.testo(1, 1, QStringLiteral("primo"));
  const QString percorso = dir.filePath(QStringLiteral("Foglio1.xlsx"));
  ASSERT_TRUE(scrivi_xlsx(primo, percorso));

  // Missing folder: refused.
  EXPECT_FALSE(scrivi_xlsx(primo, dir.filePath(QStringLiteral("manca/Foglio1.xlsx"))));
  // A write that fails half-way (here the workbook's own file cannot be
  // made): the file of the first export stays.
  FoglioDati secondo;
  secondo.testo(1, 1, QStringLiteral("secondo"));
  // A folder takes the name of the writer's temporary file, the target path plus process id and
  // ".tmp", so that file cannot be created.
  ASSERT_TRUE(QDir().mkdir(percorso + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid())));
  QString errore;
  EXPECT_FALSE(scrivi_xlsx(secondo, percorso, &errore));
  EXPECT_FALSE(errore.isEmpty());
  EXPECT_EQ(test::leggi_xlsx(percorso).celle.value("A1").testo, QLatin1String("primo"));
  // QDir::Files leaves out the folder made above, so the one entry is the first workbook.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace tarvo
