/*
 * Checks the stock-at-a-date report and the inventory valuation from archive to paper: articles
 * and movements are stored, a calculation turns them into rows, and a print function lays the rows
 * out as pages whose text lines are compared. Calculation and print are separate steps joined by
 * an optional, which is empty when an archive could not be opened or read. Page length and font
 * are globals, so the fixture sets them before each test and the paging tests change them just
 * before printing. Five heading lines open a page, so the first article stands at index 5.
 */
#include "core/record/aziende.h"
#include "magazzino_prova.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "warehouse/inventario.h"
#include "warehouse/situazione_magazzino.h"

namespace tarvo::test {
namespace {

class SituazioneInventario : public MagazzinoProva {
 protected:
  // The base set-up runs first, then the globals that the prints depend on. The company name set
  // here is the third heading line in the expected pages.
  void SetUp() override {
    MagazzinoProva::SetUp();
    dataz_lettura.ragione_sociale = "Prova srl";
    stampa_righe_pagina = 65;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 6;
  }
  // The paging tests lower the global page length; putting 65 back keeps that change from reaching
  // tests outside this fixture.
  void TearDown() override {
    stampa_righe_pagina = 65;
    MagazzinoProva::TearDown();
  }
  // Stores one movement without going through any entry logic. The value is ten times the
  // quantity, and the stock report shows quantities alone. It must return void, because ASSERT_EQ
  // leaves the function with a plain return.
  static void movimento(int n, const QString& causale, const QString& data, const QString& codice, double q) {
    RecMovMagazzino m;
    m.causale = causale;
    m.data = data;
    m.codice_articolo = codice;
    m.quantita = q;
    m.valore = q * 10;
    apri_movim_magazzino();
    // The key is the number padded to eight digits, 1 becoming "00000001", so that the text order
    // of the keys is also the number order.
    ASSERT_EQ(scrivi(han_mm, QString::number(n).rightJustified(8, '0'), m, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_movim_magazzino();
  }
  // Runs a print callback on a fresh report and returns the text lines of each page. The callback
  // gets the report by reference and must finish printing before the document is read.
  template <class F>
  static std::vector<QStringList> pagine(F&& stampa) {
    stampa::Superficie s;
    stampa::Report r(s);
    stampa(r);
    std::vector<QStringList> p = stampa::righe_documento(s.documento());
    // Empty lines at the foot of a page are dropped, so a page's size counts down to its last
    // written line. Empty lines further up stay, and so does a line made of blanks.
    for (QStringList& righe : p)
      while (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    return p;
  }
  // Calculates up to limite, given as yyyymmdd, and prints the result. The two dates passed to the
  // print are fixed texts and don't follow limite. A failed calculation is recorded by the
  // expectation and then printed as an empty list, so that the optional is not read while empty.
  static std::vector<QStringList> situazione(const FiltroArticoli& f = {}, const QString& limite = "20260615") {
    const auto righe = calcola_situazione(f, limite);
    EXPECT_TRUE(righe.has_value());
    return pagine([&](stampa::Report& r) {
      stampa_situazione(righe.value_or(std::vector<RigaSituazione>{}), "15/06/2026", "20/06/2026", true, 0, r);
    });
  }
  static QStringList testata_situazione() {
    const QString regola(95, QChar(0x00AF));
    return {regola, "Data: 20/06/2026          MAGAZZINO AL 15/06/2026", "Prova srl", regola,
            "Codice              Es.iniz.       Carico   Reso clien.      Scarico   Reso forn.     Esistenza"};
  }
};

// For A1 the movements up to the limit give 10 + 5 loaded + 2 returned by customers - (3 + 4)
// unloaded - 1 returned to suppliers = 9. Movements 2 and 7 would show up as 100 or 50 too many.
TEST_F(SituazioneInventario, StockAtTheDateAsATable) {
  articolo("A1", "Grande", 10);
  // Codes differing in case are two articles here, and the lower-case one is listed after the
  // capitals. Movement 8 belongs to this one alone: 0 - 30 = -30, so negative stock is printed
  // too.
  articolo("a1", "Piccolo", 0);
  // An article without movements still gets its line, with its opening stock as the final stock.
  articolo("FERMO", "Senza movimenti", 7.5);
  RecArticolo stelle;
  stelle.codice = "STELLE";
  // This report lists the category of ten asterisks, which the inventory further down leaves out.
  stelle.categoria = "**********";
  stelle.esistenza_iniziale = 1;
  metti_articolo(stelle);
  movimento(1, "ca", "20260615", "A1", 5);     // on the date: counts
  movimento(2, "ca", "20260616", "A1", 100);   // the day after: not
  movimento(3, "rc", "20260101", "A1", 2);
  movimento(4, "sc", "20260301", "A1", 3);
  movimento(5, "sg", "20260302", "A1", 4);     // with the unloads
  movimento(6, "rf", "20260303", "A1", 1);
  movimento(7, "xx", "20260304", "A1", 50);    // unknown type: nothing
  movimento(8, "sc", "20260305", "a1", 30);    // another article
  const auto p = situazione();
  ASSERT_EQ(p.size(), 1u);
  const QString regola(95, QChar(0x00AF));
  // The last line sums each column: opening stock 10 + 7,5 + 1 + 0 = 18,50, unloads 7 + 30 = 37,00
  // and final stock 9 + 7,5 + 1 - 30 = -12,50.
  EXPECT_EQ(p[0], testata_situazione() + QStringList({
                      "A1                    10,00          5,00         2,00          7,00         1,00          9,00",
                      "FERMO                  7,50          0,00         0,00          0,00         0,00          7,50",
                      "STELLE                 1,00          0,00         0,00          0,00         0,00          1,00",
                      "a1                     0,00          0,00         0,00         30,00         0,00        -30,00",
                      regola,
                      "                      18,50          5,00         2,00         37,00         1,00        -12,50"}));
  EXPECT_EQ(p[0][4].size(), 95);
  EXPECT_EQ(p[0][5].size(), 95);
  FiltroArticoli f;
  f.categoria = "**********";
  EXPECT_EQ(situazione(f)[0].mid(5, 1), QStringList({"STELLE                 1,00          0,00         0,00          0,00"
                                                     "         0,00          1,00"}));
}

TEST_F(SituazioneInventario, StockAtTheDatePages) {
  // The two-digit padding gives B00 to B11, which sort as text in the order they were made.
  for (int i = 0; i < 12; ++i) articolo(QString("B%1").arg(i, 2, 10, QChar('0')), {}, 1);
  // A page takes four lines fewer than the setting: 6 leaves two articles, so twelve fill six
  // pages and a seventh carries the totals. With 5 there is one article a page and thirteen pages.
  stampa_righe_pagina = 6;
  auto p = situazione();
  // Two lines a page; the last line fills page 6, so the totals stand
  // under a new heading.
  ASSERT_EQ(p.size(), 7u);
  // Five heading lines, two articles and the closing rule.
  EXPECT_EQ(p[0].size(), 5 + 2 + 1);
  EXPECT_EQ(p[6].mid(0, 5), testata_situazione());
  // No article is left for this page: after the heading come the rule and the totals line.
  EXPECT_EQ(p[6].size(), 5 + 2);
  stampa_righe_pagina = 5;
  p = situazione();
  ASSERT_EQ(p.size(), 13u);
  EXPECT_EQ(p[0].size(), 5 + 1 + 1);
}

// Each case breaks one open or one read and expects its own position number in the message, so
// that the four failures can be told apart.
TEST_F(SituazioneInventario, AFailedOpenOrReadStopsTheRunReported) {
  articolo("A1", {}, 1);
  articolo("A2", {}, 1);
  movimento(1, "ca", "20260101", "A1", 1);
  movimento(2, "ca", "20260101", "A2", 1);
  struct Caso {
    const char* operazione;
    const char* tabella;
    int dopo;
    const char* posizione;
  };
  for (const Caso& c : {Caso{"VmxOpen", "mm", 0, "28"}, Caso{"VmxOpen", "ma", 0, "26"},
                        Caso{"VmxGet", "ma", 1, "2206"}, Caso{"VmxGet", "mm", 1, "2207"}}) {
    SCOPED_TRACE(std::string(c.operazione) + " " + c.tabella);
    // Cleared in each round, or the last message checked below could be one from the round before.
    msg.mostrati.clear();
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_FALSE(calcola_situazione({}, "20261231").has_value());
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains(QString("Posizione:  ") + c.posizione))
        << msg.mostrati.back().testo.toStdString();
    // Both handles must be back at 0 whichever step failed, so an archive opened before the
    // failing one has to be closed as well.
    EXPECT_EQ(han_mm, 0);
    EXPECT_EQ(han_ma, 0);
  }
  msg.mostrati.clear();
  // The inventory reads the same archive as the stock report but reports the failure under its own
  // position.
  vmx::guasto_simulato("VmxGet", "ma", vmx::DISCO, 0);
  EXPECT_FALSE(calcola_inventario({}, false, MetodoInventario::UltimoPrezzo).has_value());
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains("Posizione:  2208"));
}

TEST_F(SituazioneInventario, InventoryMethodsAsATable) {
  struct Caso {
    const char* nome;
    MetodoInventario metodo;
    double esistenza, ultimo, carico, valore_carico, scarico, valore_scarico, iniziale, valore_iniziale;
    double unitario, valore;
  };
  using M = MetodoInventario;
  // The value is the unit price times the stock. Average purchase: 10 / 4 = 2,5, times 2 = 5.
  // Weighted: (30 + 3) / (2 + 1) = 11, times 4 = 44. A zero divisor gives 0, even with an opening
  // value of 5, and so does a last price below 0. Negative stock is still valued, and the unit
  // price keeps its third decimal.
  const Caso casi[] = {
      {"last price", M::UltimoPrezzo, 3, 2.5, 0, 0, 0, 0, 0, 0, 2.5, 7.5},
      {"last price below 0", M::UltimoPrezzo, 3, -2.5, 0, 0, 0, 0, 0, 0, 0, 0},
      {"average purchase", M::MedioAcquisto, 2, 0, 4, 10, 0, 0, 0, 0, 2.5, 5},
      {"never loaded", M::MedioAcquisto, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"average sale", M::MedioVendita, 3, 0, 0, 0, 3, 10, 0, 0, 10.0 / 3, 10},
      {"never unloaded", M::MedioVendita, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"weighted", M::CostoMedioPonderato, 4, 0, 2, 30, 0, 0, 1, 3, 11, 44},
      {"weighted without stock or loads", M::CostoMedioPonderato, 4, 0, 0, 0, 0, 0, 0, 5, 0, 0},
      {"negative stock", M::UltimoPrezzo, -2, 1.005, 0, 0, 0, 0, 0, 0, 1.005, -2.01},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    RecArticolo a;
    a.esistenza = c.esistenza;
    a.ultimo_prezzo_acquisto = c.ultimo;
    a.carico = c.carico;
    a.valore_carico = c.valore_carico;
    a.scarico = c.scarico;
    a.valore_scarico = c.valore_scarico;
    a.esistenza_iniziale = c.iniziale;
    a.valore_iniziale = c.valore_iniziale;
    const RigaInventario r = valuta_articolo(a, c.metodo);
    EXPECT_DOUBLE_EQ(r.unitario, c.unitario);
    EXPECT_DOUBLE_EQ(r.valore, c.valore);
  }
}

TEST_F(SituazioneInventario, InventoryPrintsBothLayoutsAndTotalsOfThePrintedLines) {
  // Load equals stock and load value equals stock times price, with no opening stock, so the
  // weighted cost comes out as the price itself: for NEG -2 / -1 = 2.
  auto metti = [](const QString& codice, const QString& categoria, double esistenza, double prezzo) {
    RecArticolo a;
    a.codice = codice;
    a.descrizione = "Articolo " + codice;
    a.categoria = categoria;
    a.esistenza = esistenza;
    a.ultimo_prezzo_acquisto = prezzo;
    a.carico = esistenza;
    a.valore_carico = esistenza * prezzo;
    metti_articolo(a);
  };
  // Each line 0,005 unrounded, 0,01 printed: the page adds up to 0,03.
  metti("A", "X", 1, 0.005);
  metti("B", "X", 1, 0.005);
  metti("C", "X", 1, 0.005);
  // This line tells the two settings of solo_positive apart: true drops it, false prints it.
  metti("NEG", "Y", -1, 2);
  metti("STELLE", "**********", 1, 1);
  const QString regola(96, QChar(0x00AF));  // as wide as the column header
  auto stampa = [&](bool solo_positive, MetodoInventario m, const FiltroArticoli& f = {}) {
    const auto righe = calcola_inventario(f, solo_positive, m);
    EXPECT_TRUE(righe.has_value());
    return pagine([&](stampa::Report& r) { stampa_inventario(*righe, m, "20/06/2026", true, 0, r); });
  };
  auto p = stampa(true, MetodoInventario::UltimoPrezzo);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], QStringList({regola, "Data: 20/06/2026        INVENTARIO DI MAGAZZINO ", "Prova srl", regola,
                               "Codice        Descrizione                          Esistenza           Valore (ult. "
                               "prezzo acq.)",
                               "A             Articolo A                                1,00             0,01",
                               "B             Articolo B                                1,00             0,01",
                               "C             Articolo C                                1,00             0,01", regola,
                               "                                                        3,00             0,03"}));
  // The figures end at column 77 while the heading of the value column runs on to 96, which is why
  // the rule follows the header and not the lines.
  EXPECT_EQ(p[0][5].size(), 77);
  EXPECT_EQ(p[0].last().size(), 77);
  p = stampa(false, MetodoInventario::CostoMedioPonderato);
  EXPECT_EQ(p[0][1], "Data: 20/06/2026        INVENTARIO DI MAGAZZINO (al costo medio ponderato)");
  EXPECT_EQ(p[0][4], "Codice        Descrizione                        Esistenza     Val.unit.        Valore");
  EXPECT_EQ(p[0][8], "NEG           Articolo NEG                           -1,00          2,00         -2,00");
  EXPECT_EQ(p[0][8].size(), 86);
  // The weighted layout has a unit price column, left blank in the totals. Stock is 3 - 1 = 2,00
  // and value 0,03 - 2 = -1,97; STELLE, left out, would have added 1 to both.
  EXPECT_EQ(p[0].last(), QString(44, ' ') + "          2,00" + QString(23, ' ') + "-1,97");
  EXPECT_EQ(stampa(false, MetodoInventario::MedioAcquisto)[0][4],
            "Codice        Descrizione                          Esistenza           Valore (prezzo medio acq.)");
  EXPECT_EQ(stampa(false, MetodoInventario::MedioVendita)[0][4],
            "Codice        Descrizione                          Esistenza           Valore (prezzo medio vend.)");
  // Every method: the heading stands inside its rules, and the rules are
  // no shorter than 95.
  for (MetodoInventario m : {MetodoInventario::UltimoPrezzo, MetodoInventario::MedioAcquisto,
                             MetodoInventario::MedioVendita, MetodoInventario::CostoMedioPonderato}) {
    SCOPED_TRACE(static_cast<int>(m));
    const QStringList pagina = stampa(false, m)[0];
    const QString& riga = pagina[0];
    EXPECT_GE(riga.size(), 95);
    EXPECT_EQ(riga, QString(riga.size(), QChar(0x00AF)));
    EXPECT_EQ(pagina[3], riga);
    // The headers of the two average methods are 97 and 98 characters long, so a rule of fixed
    // width 96 would fail here.
    for (int i = 1; i < pagina.size(); ++i) EXPECT_LE(pagina[i].size(), riga.size()) << pagina[i].toStdString();
  }
  FiltroArticoli f;
  f.categoria = "**********";
  // Asking for the category of asterisks by name doesn't bring it back: the print has the heading,
  // the rule and zero totals.
  p = stampa(false, MetodoInventario::UltimoPrezzo, f);
  EXPECT_EQ(p[0].mid(5), QStringList({regola, QString(45, ' ') + "           0,00             0,00"}));
}

TEST_F(SituazioneInventario, InventoryPagesTestBeforeEachLineButTheFirst) {
  for (int i = 0; i < 4; ++i) {
    RecArticolo a;
    a.codice = QString("P%1").arg(i);
    a.esistenza = 1;
    metti_articolo(a);
  }
  // Room for three articles, so the fourth opens page 2 and the rule and totals follow it there.
  stampa_righe_pagina = 7;
  const auto righe = calcola_inventario({}, true, MetodoInventario::UltimoPrezzo);
  const auto p = pagine([&](stampa::Report& r) { stampa_inventario(*righe, MetodoInventario::UltimoPrezzo, "x", true, 0, r); });
  // Three lines fill a page; the totals stay with the last line.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].size(), 5 + 3 + 1);
  EXPECT_EQ(p[1].size(), 5 + 1 + 2);
  // The rows are not calculated again, since the page length counts when printing. With one
  // article a page there are four pages and no fifth for the totals, unlike the stock report,
  // which breaks once more after a full last page.
  stampa_righe_pagina = 5;
  const auto q = pagine([&](stampa::Report& r) { stampa_inventario(*righe, MetodoInventario::UltimoPrezzo, "x", true, 0, r); });
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[3].size(), 5 + 1 + 2);
}

}  // namespace
}  // namespace tarvo::test
