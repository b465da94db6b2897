/*
 * Checks the warehouse lists other than stock and inventory: movements of a period, the parametric
 * article list, articles under minimum stock, and the completion of the party name field. For the
 * lists, a read function filters the archives into a vector, which then goes to a page print or,
 * for movements and the parametric list, to a sheet. An empty optional from the read means
 * failure, while an empty vector is a valid result that still prints a heading and totals. The
 * completion tests need only accounts and feed single keys to a text state.
 */
#include "core/record/aziende.h"
#include "magazzino_prova.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "platform/sheet/foglio_dati.h"
#include "warehouse/fuori_scorta.h"
#include "warehouse/stampa_movimenti.h"
#include "warehouse/stampa_parametrica.h"

namespace tarvo::test {
namespace {

const QString MACRON = QString(QChar(0x00AF));

class StampeMagazzino : public MagazzinoProva {
 protected:
  // Both accounts are needed by the movement lists, which show the name of the party and not its
  // number: 00060 is a supplier, 00061 a customer.
  void SetUp() override {
    MagazzinoProva::SetUp();
    dataz_lettura.ragione_sociale = "Prova srl";
    stampa_righe_pagina = 65;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 6;
    conto("00060", "Fornitore Uno", "f");
    conto("00061", "Cliente Due", "c");
  }
  // Restores the page length that a paging test may have lowered, as it is a global.
  void TearDown() override {
    stampa_righe_pagina = 65;
    MagazzinoProva::TearDown();
  }
  // Stores an article with its descriptive fields only; stock, prices and quantities keep their
  // defaults.
  static void articolo_completo(const QString& codice, const QString& descrizione, const QString& categoria,
                                const QString& l1 = {}, const QString& l2 = {}) {
    RecArticolo a;
    a.codice = codice;
    a.descrizione = descrizione;
    a.categoria = categoria;
    a.campo_libero1 = l1;
    a.campo_libero2 = l2;
    metti_articolo(a);
  }
  // A movement written straight into archive 15 under key n.
  static void movimento(int n, const QString& causale, const QString& data, const QString& codice, double q,
                        double v, const QString& conto = {}, const QString& documento = {}) {
    RecMovMagazzino m;
    m.causale = causale;
    m.data = data;
    m.codice_articolo = codice;
    m.quantita = q;
    m.valore = v;
    m.conto = conto;
    m.numero_documento = documento;
    apri_movim_magazzino();
    // The padded key keeps the movements in the order of n, which is the order the lists are
    // expected in.
    ASSERT_EQ(scrivi(han_mm, QString::number(n).rightJustified(8, '0'), m, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_movim_magazzino();
  }
  // Returns the lines of each printed page without the empty ones at its foot, so that the sizes
  // below count written lines. A line of blanks is not empty and stays.
  template <class F>
  static std::vector<QStringList> pagine(F&& stampa) {
    stampa::Superficie s;
    stampa::Report r(s);
    stampa(r);
    std::vector<QStringList> p = stampa::righe_documento(s.documento());
    for (QStringList& righe : p)
      while (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    return p;
  }
  // Fails the test when the read fails, but returns an empty list then, so the caller can go on
  // without touching an empty optional.
  static std::vector<MovimentoElencato> leggi(const FiltroMovimenti& f) {
    auto m = leggi_movimenti_periodo(f);
    EXPECT_TRUE(m.has_value());
    return m.value_or(std::vector<MovimentoElencato>{});
  }
  // The date passed to the print is heading text only; the period has already been applied by the
  // read.
  static std::vector<QStringList> stampa_mov(const FiltroMovimenti& f) {
    const auto m = leggi(f);
    return pagine([&](stampa::Report& r) { stampa_movimenti(m, "15/06/2026", true, 0, r); });
  }
  // A period of one day, since both ends are included. An empty type means movements of every
  // type.
  static FiltroMovimenti giorno(const QString& data, const QString& causale = {}) {
    FiltroMovimenti f;
    f.dal = f.al = data;
    f.causale = causale;
    return f;
  }
  // The gaps add up to 93 characters before the page number, so a one-digit page gives 94, the
  // width of the column header.
  static QString testata(int pagina) {
    return "Data: 15/06/2026" + QString(18, ' ') + "MOVIMENTI DI MAGAZZINO" + QString(31, ' ') + "Pag.  " +
           QString::number(pagina);
  }
  // The five lines that open page n. The column header comes from the function under test, so its
  // width is checked separately.
  static QStringList intestazione(int pagina) {
    const QString regola = QString(95, QChar(0x00AF));
    return {regola, testata(pagina), "Prova srl", regola, intestazione_stampa_movimenti()};
  }
};

// The list follows the keys, not the types. Totals add loads and unloads alike: quantity 100 + 10
// + 1 + 2 + 3 = 116, value 250 + 40,5 + 4 + 5 + 7,5 = 307.
TEST_F(StampeMagazzino, MovementPrintOfOneDayEveryTypeAndOneType) {
  articolo_completo("VITE", "Vite da legno", "FERRAMENTA");
  // The category of ten asterisks keeps the movements of this article out of the list and out of
  // both totals.
  articolo_completo("CHIODO", "Chiodo", "**********");
  // A document number made of digits is printed without its leading zeros, as 123; AB12 below is
  // printed as it is.
  movimento(1, "ca", "20260610", "VITE", 100, 250, "00060", "000123");
  movimento(2, "sc", "20260610", "VITE", 10, 40.5, "00061", "7");
  movimento(3, "rc", "20260610", "VITE", 1, 4, "00061");
  movimento(4, "rf", "20260610", "VITE", 2, 5, "00060", "AB12");
  // Without an account or a document number the two columns stay blank and the line keeps its
  // width.
  movimento(5, "sg", "20260610", "VITE", 3, 7.5);
  movimento(6, "sg", "20260610", "CHIODO", 99, 99);  // never listed
  movimento(7, "sc", "20260609", "VITE", 1, 1);      // the day before
  movimento(8, "sc", "20260611", "VITE", 1, 1);      // the day after
  const QString regola = QString(95, QChar(0x00AF));
  const auto p = stampa_mov(giorno("20260610"));
  ASSERT_EQ(p.size(), 1u);
  QStringList attese = intestazione(1);
  attese << "ca 10/06/2026    123 Fornitore Uno                  VITE                  100,00        250,00"
         << "sc 10/06/2026      7 Cliente Due                    VITE                   10,00         40,50"
         << "rc 10/06/2026        Cliente Due                    VITE                    1,00          4,00"
         << "rf 10/06/2026   AB12 Fornitore Uno                  VITE                    2,00          5,00"
         << "sg 10/06/2026                                       VITE                    3,00          7,50"
         << regola << "Totale quantità:         116,00"
         << "Totale valore:           307,00" << regola;
  EXPECT_EQ(p[0], attese);
  EXPECT_EQ(intestazione_stampa_movimenti().size(), 94);
  EXPECT_EQ(p[0][5].size(), 94);
  // With a type given, movement 5 alone is left; the other movement of this type is still held
  // back by the category of its article.
  const auto sg = stampa_mov(giorno("20260610", "sg"));
  ASSERT_EQ(sg.size(), 1u);
  EXPECT_EQ(sg[0].mid(5), QStringList({"sg 10/06/2026                                       VITE                    "
                                       "3,00          7,50",
                                       regola, "Totale quantità:           3,00", "Totale valore:             7,50",
                                       regola}));
}

TEST_F(StampeMagazzino, MovementFiltersArticleInAnyCaseAndPartyAndAnEmptyPeriod) {
  articolo_completo("VITE", "Vite", "");
  articolo_completo("DADO", "Dado", "");
  movimento(1, "sc", "20260610", "VITE", 1, 1, "00061");
  movimento(2, "sc", "20260610", "DADO", 2, 2, "00061");
  movimento(3, "ca", "20260610", "VITE", 3, 3, "00060");
  FiltroMovimenti f = giorno("20260610");
  // The article code is compared without regard to case, so movements 1 and 3 match.
  f.articolo = "vite";
  auto m = leggi(f);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].quantita, 1);
  EXPECT_EQ(m[1].quantita, 3);
  // The article filter is still set, so both conditions must hold: of the two movements of VITE
  // only the third has this account.
  f.conto = QString("00060");
  m = leggi(f);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].nome_parte, "Fornitore Uno");
  // A start after the end: the heading, zero totals and the rules.
  FiltroMovimenti vuoto;
  // A reversed period is no error: the read succeeds with an empty list, which leggi checks.
  vuoto.dal = "20260611";
  vuoto.al = "20260610";
  const auto p = stampa_mov(vuoto);
  ASSERT_EQ(p.size(), 1u);
  const QString regola = QString(95, QChar(0x00AF));
  EXPECT_EQ(p[0], intestazione(1) + QStringList({regola, "Totale quantità:           0,00",
                                                 "Totale valore:             0,00", regola}));
}

TEST_F(StampeMagazzino, MovementPagesHoldTheirLinesAndALastFullPageBreaksFirst) {
  articolo_completo("VITE", "Vite", "");
  // 122 is twice 61, the number of movements that fit on a page of 65 lines, so the last page with
  // movements is exactly full.
  for (int i = 1; i <= 122; ++i) movimento(i, "sc", "20260610", "VITE", 1, 1);
  auto p = stampa_mov(giorno("20260610"));
  // 61 movements a page; the 122nd fills page 2, so the end block stands
  // under the heading of page 3.
  ASSERT_EQ(p.size(), 3u);
  const QString regola = QString(95, QChar(0x00AF));
  // Five heading lines, 61 movements and a closing rule; the totals stand on the last page alone.
  EXPECT_EQ(p[0].size(), 5 + 61 + 1);
  EXPECT_EQ(p[0].last(), regola);
  EXPECT_EQ(p[1].mid(0, 5), intestazione(2));
  EXPECT_EQ(p[1].size(), 5 + 61 + 1);
  EXPECT_EQ(p[2], intestazione(3) + QStringList({regola, "Totale quantità:         122,00",
                                                 "Totale valore:           122,00", regola}));
}

TEST_F(StampeMagazzino, MovementTotalsAreTheSumsOfTheFiguresAsPrinted) {
  articolo_completo("VITE", "Vite", "");
  // Three lines printed as 0,01 and 1,13 must add up to 0,03 and 3,39. Summing the stored figures
  // would give 0,015 and 3,375, and a value total of 3,38 that doesn't match the lines above it.
  for (int i = 1; i <= 3; ++i) movimento(i, "sc", "20260610", "VITE", 0.005, 1.125);
  const auto p = stampa_mov(giorno("20260610"));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(p[0][5].endsWith("          0,01          1,13"));
  EXPECT_EQ(p[0][9], "Totale quantità:           0,03");
  EXPECT_EQ(p[0][10], "Totale valore:             3,39");
}

// A movement whose article is no longer on file is still listed when no article filter is set,
// with empty description, category and free fields.
TEST_F(StampeMagazzino, AMovementOfAMissingArticleHasEmptyArticleFieldsAndIsFilteredSo) {
  articolo_completo("VITE", "Vite", "FERRAMENTA", "rosso", "grande");
  movimento(1, "sc", "20260610", "VITE", 1, 1);
  movimento(2, "sc", "20260610", "SPARITO", 2, 2);
  FiltroMovimenti f = giorno("20260610");
  auto m = leggi(f);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].categoria, "FERRAMENTA");
  EXPECT_EQ(m[1].descrizione, "");
  EXPECT_EQ(m[1].categoria, "");
  EXPECT_EQ(m[1].libero1, "");
  EXPECT_EQ(m[1].libero2, "");
  // The missing article counts as having an empty category, so a filter on category drops its
  // movement. The comparison ignores case.
  f.articoli.categoria = "ferramenta";
  m = leggi(f);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].codice_articolo, "VITE");
  // The category filter is cleared first, so that the second free field is tested by itself.
  f.articoli = {};
  f.articoli.libero2 = "GRANDE";
  EXPECT_EQ(leggi(f).size(), 1u);
}

TEST_F(StampeMagazzino, AFailedReadStopsTheRunReported) {
  articolo_completo("VITE", "Vite", "");
  for (int i = 1; i <= 4; ++i) movimento(i, "sc", "20260610", "VITE", 1, 1, "00061");
  struct Caso {
    const char* tabella;
    int dopo;
    const char* archivio;
    const char* posizione;
  };
  // The three cases break the reading of movements, of articles and of accounts. The message has
  // to name the archive and carry a position number of its own.
  for (const Caso& c : {Caso{"mm", 2, "movim. magazzino", "2201"}, Caso{"ma", 0, "magazzino", "2202"},
                        Caso{"pc", 0, "piano conti", "2203"}}) {
    SCOPED_TRACE(c.tabella);
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", c.tabella, vmx::DISCO, c.dopo);
    EXPECT_FALSE(leggi_movimenti_periodo(giorno("20260610")).has_value());
    ASSERT_FALSE(msg.mostrati.empty());
    const QString t = msg.mostrati.back().testo;
    EXPECT_TRUE(t.contains("lettura dati")) << t.toStdString();
    EXPECT_TRUE(t.contains(c.archivio)) << t.toStdString();
    EXPECT_TRUE(t.contains(c.posizione)) << t.toStdString();
    // A failure while reading articles or accounts must also close the movement archive, which is
    // open at that time.
    EXPECT_EQ(han_mm, 0);
    EXPECT_EQ(han_ma, 0);
  }
  // A failed open ends the same way as a failed read: no list, not an empty one.
  vmx::guasto_simulato("VmxOpen", "mm", vmx::DISCO);
  EXPECT_FALSE(leggi_movimenti_periodo(giorno("20260610")).has_value());
}

TEST_F(StampeMagazzino, MovementSheetCellByCell) {
  articolo_completo("VITE", "Vite", "FERR", "l1", "l2");
  movimento(1, "sc", "20260610", "VITE", 1.5, 1234.5, "00061", "12A");
  movimento(2, "ca", "20260611", "VITE", 2, 3, {}, "X1");
  FiltroMovimenti f;
  f.dal = "20260610";
  f.al = "20260611";
  const auto m = leggi(f);
  FoglioDati foglio;
  // Row 1 stays empty, the headings go into row 2 and the movements start at row 3, one column for
  // each of the eleven headings.
  foglio_movimenti(m, foglio);
  const QStringList intestazioni = {"Tipo mov.", "Data",     "N. doc.",   "Cliente/Fornitore", "Codice", "Descrizione",
                                    "Quantità",  "Valore",   "Categoria", "Campo 1",           "Campo 2"};
  for (int c = 1; c <= 11; ++c) {
    EXPECT_EQ(foglio.testo(2, c), intestazioni[c - 1]);
    EXPECT_TRUE(foglio.cella(2, c)->grassetto);
    EXPECT_EQ(foglio.cella(2, c)->font, "ARIAL");
  }
  EXPECT_EQ(foglio.testo(1, 1), "");
  EXPECT_EQ(foglio.testo(3, 1), "sc");
  EXPECT_EQ(foglio.testo(3, 2), "10/06/2026");
  // The number column takes the leading digits of the document number: "12A" gives 12, and "X1",
  // which starts with a letter, gives 0.
  EXPECT_EQ(foglio.valore(3, 3), 12);
  EXPECT_EQ(foglio.valore(4, 3), 0);
  EXPECT_EQ(foglio.testo(3, 4), "Cliente Due");
  EXPECT_EQ(foglio.testo(4, 4), "");
  EXPECT_EQ(foglio.testo(3, 6), "Vite");
  // The cell keeps the number itself; only its displayed text is rounded and grouped by the
  // format.
  EXPECT_EQ(foglio.valore(3, 8), 1234.5);
  EXPECT_EQ(foglio.testo(3, 8), "1.234,50");
  EXPECT_EQ(foglio.testo(3, 11), "l2");
  // The number format covers a block one row and one column larger than the data, and row 1 as
  // well. The document number column is left without it, so that 12 doesn't show as 12,00.
  EXPECT_EQ(foglio.cella(5, 12)->formato, "#.##0,00");
  EXPECT_EQ(foglio.cella(1, 4)->formato, "#.##0,00");
  EXPECT_EQ(foglio.cella(3, 3)->formato, "");
  // The formatted but empty cells of row 5 don't count as used: the last row is that of the second
  // movement.
  EXPECT_EQ(foglio.ultima_riga(), 4);
  EXPECT_EQ(foglio.cella_attiva(), std::make_pair(1, 1));
  // Leading blanks and zeros are skipped, and a text without leading digits gives 0.
  EXPECT_EQ(numero_documento_foglio(" 0012"), 12);
  EXPECT_EQ(numero_documento_foglio(""), 0);
  EXPECT_EQ(numero_documento_foglio("A7"), 0);
}

// --- Parametric listing ------------------------------------------------------

class Parametrica : public StampeMagazzino {
 protected:
  // Four articles chosen for the filters: A1 with the smallest stock that still prints, A2 with
  // none and a category in mixed case, A3 whose category merely begins with ABC, and A4 in the
  // category that this list leaves out.
  void SetUp() override {
    StampeMagazzino::SetUp();
    RecArticolo a;
    a.codice = "A1";
    a.descrizione = "Primo";
    a.categoria = "ABC";
    a.carico = 4;
    a.valore_carico = 10;
    a.esistenza = 0.01;
    // The index is the price list number itself: a request for list 5 prints this figure, one for
    // list 12 the next.
    a.listino[5] = 1.23456;
    a.listino[12] = 99;
    metti_articolo(a);
    // The record is reused, so it is emptied each time; otherwise A2 would take over the loads and
    // prices of A1.
    a = {};
    a.codice = "A2";
    a.categoria = "Abc";
    a.esistenza = 0;
    a.scorta_minima = 1.005;
    metti_articolo(a);
    a = {};
    a.codice = "A3";
    a.categoria = "ABCD";
    a.esistenza = 5;
    a.scorta_minima = 1.005;
    metti_articolo(a);
    a = {};
    a.codice = "A4";
    a.categoria = "**********";
    a.esistenza = 5;
    metti_articolo(a);
  }
  // Builds a request from box numbers, which are used directly as indexes into an array of 32
  // flags, so they must stay below 32.
  static RichiestaParametrica richiesta(std::initializer_list<int> caselle) {
    RichiestaParametrica q;
    for (int c : caselle) q.spunte[size_t(c)] = true;
    return q;
  }
  // The same request serves twice: the read takes its filters, the print its ticked boxes.
  static std::vector<QStringList> stampa(const RichiestaParametrica& q) {
    const auto a = leggi_articoli_parametrica(q);
    EXPECT_TRUE(a.has_value());
    return pagine([&](stampa::Report& r) { stampa_parametrica(q, *a, "15/06/2026", true, 0, r); });
  }
  // Returns the codes in the order read. value() throws if the read failed, which ends the test
  // there.
  static QStringList codici(const RichiestaParametrica& q) {
    QStringList out;
    const auto articoli = leggi_articoli_parametrica(q);
    for (const RecArticolo& a : articoli.value()) out << a.codice;
    return out;
  }
};

TEST_F(Parametrica, WidthsOfTheTickedBoxes) {
  EXPECT_EQ(larghezza_parametrica(richiesta({1}).spunte), 14);
  std::array<bool, 32> tutte{};
  for (const ColonnaParametrica& c : colonne_parametrica()) tutte[size_t(c.casella)] = true;
  EXPECT_EQ(larghezza_parametrica(tutte), 400);
  EXPECT_EQ(larghezza_parametrica({}), 0);
  QList<int> ordine;
  for (const ColonnaParametrica& c : colonne_parametrica()) ordine << c.casella;
  // The columns are not in the order of their box numbers: 31 stands between 25 and 26. Code that
  // places columns must follow this table.
  EXPECT_EQ(ordine.mid(22, 4), QList<int>({25, 31, 26, 27}));
}

TEST_F(Parametrica, CodeAloneGivesARuleOf70AndAllBoxesARuleOf400) {
  const auto p = stampa(richiesta({1}));
  ASSERT_EQ(p.size(), 1u);
  // The rule is at least 70 wide, although the code column alone takes 14.
  const QString r70 = QString(70, QChar(0x00AF));
  // A4 is missing because of its category. The code column has no total, so the last line is 14
  // blanks, which pagine keeps.
  EXPECT_EQ(p[0], QStringList({r70, "Data: 15/06/2026        STAMPA MAGAZZINO ", "Prova srl", r70, "Codice        ",
                               "A1            ", "A2            ", "A3            ", r70, "              "}));
  RichiestaParametrica q;
  for (const ColonnaParametrica& c : colonne_parametrica()) q.spunte[size_t(c.casella)] = true;
  stampa_dimensione = 1;  // 400 characters on the page's width
  const auto t = stampa(q);
  EXPECT_EQ(t[0][0].size(), 400);
  EXPECT_EQ(t[0][4].size(), 398);  // the list headers are 13 characters with " 1"
  EXPECT_EQ(t[0][5].size(), 400);
  EXPECT_EQ(t[0].last().size(), 400);
}

TEST_F(Parametrica, PriceListHeadersPatternsAndAverages) {
  // The boxes are given in another order than they print in: the two averages come first, then the
  // lists.
  RichiestaParametrica q = richiesta({29, 30, 26, 27});
  // The list number is a text and may carry a leading blank, which doesn't reach the column
  // heading twice.
  q.listino1 = " 5";
  q.listino2 = " 12";
  // Applies to the list prices alone: 1.23456 prints as 1,2346, while the averages keep two
  // decimals.
  q.decimali_prezzo = 4;
  q.filtro.categoria = "abc";
  const auto p = stampa(q);
  EXPECT_EQ(p[0][4], "  Prez.m.a.  Prez.m.v.    Listino 5    Listino 12");
  // A1: 10 / 4 loaded; nothing unloaded gives 0.
  EXPECT_EQ(p[0][5], "       2,50       0,00        1,2346       99,0000");
  // More decimals leave less room for whole digits: nine with two decimals, eight with three, six
  // with five.
  EXPECT_EQ(formato_listino_parametrica(2), "###,###,##0.00");
  EXPECT_EQ(formato_listino_parametrica(3), "##,###,##0.000");
  EXPECT_EQ(formato_listino_parametrica(5), "###,##0.00000");
  EXPECT_EQ(numero_listino(" 7"), 7);
  EXPECT_EQ(numero_listino("51"), std::nullopt);
}

TEST_F(Parametrica, FiltersWholeTextAnyCaseTheExcludedCategoryAndStock) {
  RichiestaParametrica q = richiesta({1});
  EXPECT_EQ(codici(q), QStringList({"A1", "A2", "A3"}));
  // The whole category must match in any case: "ABC" and "Abc" do, "ABCD" doesn't.
  q.filtro.categoria = "abc";
  EXPECT_EQ(codici(q), QStringList({"A1", "A2"}));
  // The excluded category stays out even when it is asked for by name.
  q.filtro.categoria = "**********";
  EXPECT_EQ(codici(q), QStringList());
  q.filtro.categoria = {};
  // Stock of 0,01 is enough to be listed, stock of 0 is not.
  q.solo_esistenza = true;
  EXPECT_EQ(codici(q), QStringList({"A1", "A3"}));
}

TEST_F(Parametrica, PagesOfTenAndTotalsOfThePrintedFigures) {
  for (int i = 0; i < 12; ++i) {
    RecArticolo a;
    a.codice = QString("B%1").arg(i, 2, 10, QChar('0'));
    a.scorta_minima = 0.005;
    metti_articolo(a);
  }
  // Ten lines a page leave six articles, so the three from the set-up and these twelve make pages
  // of 6, 6 and 3.
  stampa_righe_pagina = 10;
  const auto p = stampa(richiesta({1, 28}));
  // 15 articles, 6 a page.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].size(), 5 + 6 + 1);
  EXPECT_EQ(p[1].size(), 5 + 6 + 1);
  EXPECT_EQ(p[2].size(), 5 + 3 + 2);
  // A1 has no minimum stock and shows 0,00; the 1.005 of A2 is rounded up to 1,01, and it is this
  // printed figure that goes into the total.
  EXPECT_EQ(p[0][5], "A1                      0,00");
  EXPECT_EQ(p[0][6], "A2                      1,01");
  // 2 x 1,01 + 12 x 0,01
  EXPECT_EQ(p[2].last(), "                        2,14");
}

TEST_F(Parametrica, SheetContiguousColumnsStoredValuesAndFormats) {
  // The ticked boxes fill columns 1 to 4 without gaps, whatever their numbers.
  RichiestaParametrica q = richiesta({1, 13, 26, 29});
  q.listino1 = " 5";
  const auto a = leggi_articoli_parametrica(q);
  FoglioDati foglio;
  foglio_parametrico(q, *a, foglio);
  EXPECT_EQ(foglio.testo(2, 1), "Codice");
  EXPECT_EQ(foglio.testo(2, 2), "Esist .iniz.");
  EXPECT_EQ(foglio.testo(2, 3), "Prez.m.a.");
  EXPECT_EQ(foglio.testo(2, 4), "Listino 5");
  EXPECT_EQ(foglio.testo(3, 1), "A1");
  EXPECT_EQ(foglio.valore(3, 3), 2.5);
  // The sheet keeps the stored price with all its decimals, where the page print would round it.
  EXPECT_EQ(foglio.valore(3, 4), 1.23456);
  EXPECT_EQ(foglio.ultima_riga(), 5);
  EXPECT_TRUE(foglio.cella(2, 4)->grassetto);
  // The format reaches one row and one column past the three articles and four columns, and stops
  // there: the cell in row 7 was never made.
  EXPECT_EQ(foglio.cella(6, 5)->formato, "#.##0,00");
  EXPECT_EQ(foglio.cella(1, 1)->formato, "#.##0,00");
  EXPECT_EQ(foglio.cella(7, 5), nullptr);
  FoglioDati vuoto;
  // With no box ticked the sheet stays empty, even though there are articles to write.
  foglio_parametrico(richiesta({}), *a, vuoto);
  EXPECT_EQ(vuoto.ultima_riga(), 0);
}

TEST_F(Parametrica, AFailedReadListsNothingReported) {
  vmx::guasto_simulato("VmxGet", "ma", vmx::DISCO, 1);
  EXPECT_FALSE(leggi_articoli_parametrica(richiesta({1})).has_value());
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains("2204"));
  EXPECT_EQ(han_ma, 0);
}

// --- Articles under minimum stock ---------------------------------------------

TEST_F(StampeMagazzino, UnderMinimumStockCases) {
  struct Caso {
    double disponibilita, scorta;
    std::optional<double> mancante;
  };
  // The arguments are availability and minimum stock. 9.5 against 10 lacks 0.5, -3 against 10
  // lacks 13, -3 against -2 lacks 1. A minimum of 0 or an equal figure lacks nothing. In the last
  // case 0.1 + 0.2 is slightly more than 0.3 in binary, and that trace must not count as a
  // shortage.
  const Caso casi[] = {{5, 0, std::nullopt}, {10, 10, std::nullopt}, {9.5, 10, 0.5},     {-3, 10, 13},
                       {-3, -2, 1},          {-1, -2, std::nullopt}, {0.3, 0.1 + 0.2, std::nullopt}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.disponibilita);
    const auto m = mancanza_scorta(c.disponibilita, c.scorta);
    // Stops before the figures are compared, so the expected value is read only when there is one.
    ASSERT_EQ(m.has_value(), c.mancante.has_value());
    if (m) {
      EXPECT_DOUBLE_EQ(*m, *c.mancante);
    }
  }
}

TEST_F(StampeMagazzino, UnderMinimumStockPrintUsesAvailabilityAndListsEveryCategory) {
  auto scorta = [](const QString& codice, double esistenza, double impegnato, double ordinato, double minima,
                   const QString& categoria = {}) {
    RecArticolo a;
    a.codice = codice;
    a.descrizione = "Articolo " + codice;
    a.categoria = categoria;
    a.esistenza_iniziale = esistenza;
    a.impegnato = impegnato;
    a.ordinato = ordinato;
    a.scorta_minima = minima;
    // The stock is not set by hand but worked out from the opening stock, so this has to run
    // before the article is stored.
    ricalcola_esistenza(a);
    metti_articolo(a);
  };
  // Available are 20 - 15 = 5, so 5 are missing from the minimum of 10 although the stock itself
  // is above it.
  scorta("IMPEGNATO", 20, 15, 0, 10);   // stock above, available 5 below
  scorta("ORDINATO", 5, 0, 20, 10);     // stock below, available 25
  // Unlike the movement and parametric lists, this one does show the category of ten asterisks.
  scorta("STELLE", 1, 0, 0, 2, "**********");
  // With a minimum of 0 an article is not listed, even when its stock is negative.
  scorta("ZERO", -5, 0, 0, 0);
  const auto a = leggi_articoli_sotto_scorta({});
  ASSERT_TRUE(a.has_value());
  const auto p = pagine([&](stampa::Report& r) { stampa_fuori_scorta(*a, "15/06/2026", true, 0, r); });
  const QString r65 = QString(65, QChar(0x00AF));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], QStringList({r65, "Data: 15/06/2026        ARTICOLI FUORI SCORTA  Magazzino: ", "Prova srl", r65,
                               "Codice        Descrizione                          Quantità",
                               "IMPEGNATO     Articolo IMPEGNATO                       5,00",
                               "STELLE        Articolo STELLE                          1,00", r65, "Totale: 6,00"}));
  EXPECT_EQ(p[0][4].size(), 59);
  FiltroArticoli f;
  // No article has this category; the result is a valid empty list, printed as the rule and a
  // total of 0,00.
  f.categoria = "abc";
  const auto vuoto = leggi_articoli_sotto_scorta(f);
  ASSERT_TRUE(vuoto.has_value());
  const auto q = pagine([&](stampa::Report& r) { stampa_fuori_scorta(*vuoto, "15/06/2026", true, 0, r); });
  EXPECT_EQ(q[0].mid(5), QStringList({r65, "Totale: 0,00"}));
}

TEST_F(StampeMagazzino, UnderMinimumStockPagesOf61Lines) {
  // 62 articles are one more than a page of 65 lines holds, and each lacks 1. The last one stands
  // on page 2 with the rule and the total.
  for (int i = 0; i < 62; ++i) {
    RecArticolo a;
    a.codice = QString("S%1").arg(i, 3, 10, QChar('0'));
    a.scorta_minima = 1;
    metti_articolo(a);
  }
  const auto a = leggi_articoli_sotto_scorta({});
  const auto p = pagine([&](stampa::Report& r) { stampa_fuori_scorta(*a, "15/06/2026", true, 0, r); });
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].size(), 5 + 61 + 1);
  EXPECT_EQ(p[1].size(), 5 + 1 + 2);
  EXPECT_EQ(p[1].last(), "Totale: 62,00");
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// --- The party field's completion ----------------------------------------------

class CompletamentoParte : public MagazzinoProva {
 protected:
  // Four names share the start "Ros" and differ in kind: two customers, a supplier and an agent.
  // Which one is proposed therefore depends on the movement type and on the order of the names.
  void SetUp() override {
    MagazzinoProva::SetUp();
    conto("00070", "Rosa Cliente", "c");
    conto("00071", "Rossi Mario", "c");
    conto("00072", "Rossini Forniture", "f");
    conto("00073", "Rosso Agente", "ag");
    conto("00074", "Verdi", "f");
  }
};

TEST_F(CompletamentoParte, KeysAsATable) {
  struct Caso {
    const char* nome;
    int parametro;
    const char* causale;
    const char* testo;
    int tasto;
    const char* carattere;
    bool consumato;
    const char* risultato;
    int cursore, selezione;
  };
  // A proposal fills in the whole name, puts the cursor after the typed letters and selects the
  // rest, so the next key replaces it: "Ros" gives "Rosa Cliente" with 3 and 12 - 3 = 9. When no
  // name fits, the letter is appended and the key still counts as consumed. Backspace shortens the
  // text and proposes nothing, or the removed letters would come straight back.
  const Caso casi[] = {
      {"parameter off", 0, "", "Ro", Qt::Key_S, "s", false, "Ro", 2, 0},
      {"two letters read nothing", 1, "", "R", Qt::Key_O, "o", true, "Ro", 2, 0},
      {"the third letter proposes", 1, "", "Ro", Qt::Key_S, "s", true, "Rosa Cliente", 3, 9},
      {"backspace removes one", 1, "", "Ross", Qt::Key_Backspace, "", true, "Ros", 3, 0},
      {"tab is never consumed", 1, "", "Ros", Qt::Key_Tab, "\t", false, "Ros", 3, 0},
      {"an exact name stays as typed", 1, "sc", "Rossi mari", Qt::Key_O, "o", true, "Rossi mario", 11, 0},
      {"carico skips the customers before", 1, "ca", "ro", Qt::Key_S, "s", true, "Rossini Forniture", 3, 14},
      {"carico and a customer-only name", 1, "ca", "Ros", Qt::Key_A, "a", true, "Rosa", 4, 0},
      {"agents never proposed", 1, "rf", "Rosso", Qt::Key_Space, " ", true, "Rosso ", 6, 0},
      {"ctrl+v appends nothing", 1, "", "Ros", Qt::Key_V, "\x16", false, "Ros", 3, 0},
      {"customers only", 1, "rc", "ross", Qt::Key_I, "i", true, "Rossi Mario", 5, 6},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    param_lettura.completamento_descrizioni = int16_t(c.parametro);
    // The cursor starts behind the last character with nothing selected, as after plain typing.
    StatoTesto s{QString::fromUtf8(c.testo), int(QString::fromUtf8(c.testo).size()), 0};
    const bool consumato =
        completa_nome_conto(variante_parte_movimenti(QString::fromLatin1(c.causale)), c.tasto, QString::fromUtf8(c.carattere), s);
    EXPECT_EQ(consumato, c.consumato);
    EXPECT_EQ(s.testo, QString::fromUtf8(c.risultato));
    // A key that is not consumed must leave the text as it was; cursor and selection are compared
    // only for consumed keys.
    if (consumato) {
      EXPECT_EQ(s.cursore, c.cursore);
      EXPECT_EQ(s.lunghezza_selezione, c.selezione);
    }
  }
  param_lettura.completamento_descrizioni = 1;
}

TEST_F(CompletamentoParte, PartyFieldKindsAndCaptionsByType) {
  struct Caso {
    const char* causale;
    const char* etichetta;
    bool c, f, ag;
  };
  // Types sc and rc take customers only, ca and rf take suppliers and agents, and the empty type
  // and sg take all three.
  const Caso casi[] = {{"", "Cliente/Forn.:", true, true, true},  {"ca", "Fornitore:", false, true, true},
                       {"sc", "Cliente:", true, false, false},     {"rc", "Cliente:", true, false, false},
                       {"rf", "Fornitore:", false, true, true},    {"sg", "Cliente/Forn..", true, true, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.causale);
    const QString k = QString::fromLatin1(c.causale);
    EXPECT_EQ(etichetta_parte_movimenti(k), QString::fromUtf8(c.etichetta));
    EXPECT_EQ(parte_movimenti_accettata(k, "c"), c.c);
    EXPECT_EQ(parte_movimenti_accettata(k, "f"), c.f);
    EXPECT_EQ(parte_movimenti_accettata(k, "ag"), c.ag);
    EXPECT_FALSE(parte_movimenti_accettata(k, "s"));
    // Agents can be accepted as a party but are not offered by the completion, whatever the type,
    // so the two checks must stay separate.
    EXPECT_FALSE(variante_parte_movimenti(k).accetta("ag"));
  }
}

}  // namespace
}  // namespace tarvo::test
