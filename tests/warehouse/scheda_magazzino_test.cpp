/*
 * Checks the article list, the article card and the monthly sales and purchase statistics, down to
 * their chart and spreadsheet forms. For the statistics, movements are written straight into the
 * archives of the working year and of 2025; statistica_articolo sums them by month for both years,
 * testi_statistica turns the sums into display texts, and those texts go to the sheet, while the
 * chart takes its points from the sums. Failures are observed through msg, which gathers the
 * messages shown, so a test with several steps clears it between them. Price decimals are a shared
 * setting that tests change freely and the fixture puts back.
 */
#include "warehouse/scheda_magazzino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/archivi/segnalazioni.h"
#include "magazzino_prova.h"
#include "platform/recman/vfs.h"
#include "platform/sheet/foglio_dati.h"
#include "support/giornale_caldo.h"

namespace tarvo::test {
namespace {

// Fixture with ready-made movements for two years. The movement archive of the previous year does
// not exist unless a test creates it, and some tests rely on its absence.
class SchedaMagazzino : public MagazzinoProva {
 protected:
  // Tests set the price decimals to 0, 3 or 4; putting back 2 keeps that from changing the texts
  // expected by later tests.
  void TearDown() override {
    param_lettura.decimali_prezzo = 2;
    MagazzinoProva::TearDown();
  }
  // A movement written straight into the open archive `h` under key `chiave`.
  static void movimento(vmx::Handle h, int chiave, const QString& causale, const QString& data, const QString& codice,
                        double q, double v) {
    RecMovMagazzino m;
    m.causale = causale;
    m.data = data;
    m.codice_articolo = codice;
    m.quantita = q;
    m.valore = v;
    // The number is padded with zeros to the 8-character key, 10 becoming "00000010", so that keys
    // sort as text in number order. An existing key would be overwritten.
    ASSERT_EQ(scrivi(h, QString::number(chiave).rightJustified(8, QLatin1Char('0')), m, vmx::PUT_SOSTITUISCI),
              vmx::OK);
  }
  // The movements of the working year: "A1" and "a1" are two articles whose
  // movements come mixed in the article-code index.
  static void movimenti_anno() {
    // For A1 sold, January is 10 + 2.4, March is -5 from the return and December is 1. Purchases
    // give 7 - 1 = 6 in February. The generic unload (sg), the movement without a date and the one
    // in month 13 must not count, nor may those of a1 and A10, whose codes are close to A1.
    apri_movim_magazzino();
    movimento(han_mm, 1, "sc", "20260115", "A1", 10, 100);
    movimento(han_mm, 2, "sc", "20260116", "a1", 1000, 9999);
    movimento(han_mm, 3, "sc", "20260120", "A1", 2.4, 24);
    movimento(han_mm, 4, "rc", "20260310", "A1", 5, 50);
    movimento(han_mm, 5, "ca", "20260205", "A1", 7, 70);
    movimento(han_mm, 6, "rf", "20260206", "A1", 1, 10);
    movimento(han_mm, 7, "sg", "20260401", "A1", 3, 30);
    movimento(han_mm, 8, "sc", "", "A1", 8, 80);
    movimento(han_mm, 9, "sc", "20260101", "A10", 50, 500);
    movimento(han_mm, 10, "sc", "20261201", "A1", 1, 1500);
    movimento(han_mm, 11, "sc", "20261301", "A1", 6, 60);
    chiudi_movim_magazzino();
  }
  // The movement archive of 2025, created beside the working year's.
  static void movimenti_anno_precedente() {
    // The archive name depends on the working year, so the year is switched just long enough to
    // build the name. It is put back before the first ASSERT, so a failure there cannot leave 2025
    // as the working year.
    const QString vecchio = anno_lavoro;
    anno_lavoro = "2025";
    const QString base = nome_archivio("mm", Ambito::AziendaAnno);
    anno_lavoro = vecchio;
    ASSERT_EQ(vmx::VmxCreate(base, 8, 5120, 0, 0, elenco_campi(RecMovMagazzino{})), vmx::OK);
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(base, 0, 3, h, {}), vmx::OK);
    movimento(h, 1, "sc", "20250110", "a1", 99, 990);
    movimento(h, 2, "sc", "20250111", "A1", 4, 40);
    movimento(h, 3, "rc", "20250712", "A1", 1, 15);
    vmx::VmxClose(h);
  }
};

TEST_F(SchedaMagazzino, ArticleListRowsInCodeAndDescriptionOrder) {
  // Applies to the price column only; stock and availability keep two decimals, as in 1.234,50
  // beside 2,250.
  param_lettura.decimali_prezzo = 3;
  RecArticolo a;
  a.codice = "B2";
  a.descrizione = "Alfa";
  a.esistenza = 1234.5;
  a.disponibilita = -2;
  a.listino[1] = 1.5;
  a.listino[7] = 2.25;
  a.categoria = "CAT";
  a.campo_libero1 = "L1";
  a.campo_libero2 = "L2";
  metti_articolo(a);
  articolo("a1", "Zeta", 12);
  articolo("A1", "beta", 100);
  // Joins the cells of each row with | so that a whole row is compared at once, empty cells
  // included.
  auto linee = [](int ordine, int listino) {
    QStringList out;
    for (const auto& r : righe_elenco_articoli({ordine, listino})) out << QStringList(r.begin(), r.end()).join('|');
    return out;
  };
  // Code order is the code's index (key 1), letter case aside.
  EXPECT_EQ(linee(1, 7), (QStringList{"A1|beta|100,00|100,00|0,000|||", "a1|Zeta|12,00|12,00|0,000|||",
                                      "B2|Alfa|1.234,50|-2,00|2,250|CAT|L1|L2"}));
  // Description order ignores letter case too: "beta" comes before "Zeta", which plain character
  // order would reverse. The price now comes from list 1 instead of list 7.
  EXPECT_EQ(linee(2, 1), (QStringList{"B2|Alfa|1.234,50|-2,00|1,500|CAT|L1|L2", "A1|beta|100,00|100,00|0,000|||",
                                      "a1|Zeta|12,00|12,00|0,000|||"}));
  param_lettura.decimali_prezzo = 0;
  // A setting of 0 price decimals means two decimals, not none.
  EXPECT_EQ(righe_elenco_articoli({1, 7})[2][4], "2,25");
}

// An empty archive and a failed open both return no rows; only the message tells the user which of
// the two happened.
TEST_F(SchedaMagazzino, ArticleListEmptyAndFailedOpen) {
  EXPECT_TRUE(righe_elenco_articoli({}).empty());
  EXPECT_TRUE(msg.mostrati.empty());
  articolo("A1", "beta");
  vmx::guasto_simulato("VmxOpen", {}, vmx::SISTEMA);
  EXPECT_TRUE(righe_elenco_articoli({}).empty());
  EXPECT_FALSE(msg.mostrati.empty());
}

// Columns 2 to 4 compare as Italian-format numbers, so 12,00 comes before 100,00 and the dot in
// 1.234,50 is a thousands separator. An empty cell precedes 0,01. Columns 0 and 1 compare as text,
// where "100" comes before "12".
TEST_F(SchedaMagazzino, ArticleListSortsNumbersByValue) {
  struct Caso {
    int colonna;
    const char* a;
    const char* b;
    bool precede;
  } casi[] = {
      {2, "12,00", "100,00", true},  {2, "100,00", "12,00", false}, {3, "-2,00", "1,00", true},
      {4, "1.234,50", "999,99", false}, {4, "", "0,01", true},      {0, "100", "12", true},
      {1, "Alfa", "Beta", true},
  };
  for (const Caso& c : casi) EXPECT_EQ(precede_cella_elenco(c.colonna, c.a, c.b), c.precede) << c.a << " " << c.b;
}

TEST_F(SchedaMagazzino, CardTextsWithPriceDecimalsAveragesAndDates) {
  RecArticolo a;
  a.codice = "A1";
  a.descrizione = "Vite";
  a.carico = 4;
  a.valore_carico = 10;
  // Nothing unloaded makes the average unload value a 0/0 case, which must come out as 0,0000 in
  // Label60.
  a.scarico = 0;
  a.valore_scarico = 0;
  a.esistenza = 1234567.891;
  a.ultimo_prezzo_acquisto = 2.12345;
  a.listino[1] = 3.5;
  a.listino[50] = 1000;
  a.data_ultimo_acquisto = "20240315";
  param_lettura.decimali_prezzo = 4;
  QMap<QString, QString> t = testi_scheda_articolo(a);
  EXPECT_EQ(t["Label2"], "A1");
  EXPECT_EQ(t["Label8"], "Vite");
  EXPECT_EQ(t["Label33"], "4,00");
  EXPECT_EQ(t["Label37"], "1.234.567,89");
  EXPECT_EQ(t["Label50"], "10,00");
  EXPECT_EQ(t["Label52"], "0,00");
  EXPECT_EQ(t["Label56"], "2,1235");
  // Average load value: 10 / 4 = 2.5, shown with the price decimals, while the total value in
  // Label50 keeps two.
  EXPECT_EQ(t["Label58"], "2,5000");
  EXPECT_EQ(t["Label60"], "0,0000");
  EXPECT_EQ(t["listino(1)"], "3,5000");
  EXPECT_EQ(t["listino(50)"], "1.000,0000");
  EXPECT_EQ(t["Label63"], "15/03/2024");
  // A date that is not set gives an empty text, not a date made of zeros.
  EXPECT_EQ(t["Label64"], "");
  param_lettura.decimali_prezzo = 0;
  t = testi_scheda_articolo(a);
  EXPECT_EQ(t["Label58"], "2,50");
  EXPECT_EQ(t["listino(2)"], "0,00");
}

// Here capitals come before small letters, giving A1, B2, a1, unlike the article list, where a1
// follows A1. Both ends give no value instead of wrapping round, and an empty code moving forward
// gives the first article.
TEST_F(SchedaMagazzino, NextAndPreviousArticleInCodeOrder) {
  articolo("B2");
  articolo("a1");
  articolo("A1");
  struct Caso {
    const char* codice;
    bool successivo;
    std::optional<QString> atteso;
  } casi[] = {
      {"A1", true, "B2"}, {"B2", true, "a1"}, {"a1", true, std::nullopt},
      {"B2", false, "A1"}, {"A1", false, std::nullopt}, {"", true, "A1"},
  };
  for (const Caso& c : casi) EXPECT_EQ(articolo_adiacente(c.codice, c.successivo), c.atteso) << c.codice;
}

TEST_F(SchedaMagazzino, MonthlyStatisticsOfTheYearAndThePreviousOne) {
  movimenti_anno();
  movimenti_anno_precedente();
  const StatisticaArticolo v = statistica_articolo("A1", Statistica::Venduto);
  // Months are indexed from 1 to 12 in the sums. Months not set here stay 0, so the loop also
  // proves that nothing strayed into them.
  FigureMensili atteso;
  atteso.quantita_mese[1] = 12.4;
  atteso.valore_mese[1] = 124;
  atteso.quantita_mese[3] = -5;
  atteso.valore_mese[3] = -50;
  atteso.quantita_mese[12] = 1;
  atteso.valore_mese[12] = 1500;
  for (size_t m = 1; m <= 12; ++m) {
    EXPECT_DOUBLE_EQ(v.anno.quantita_mese[m], atteso.quantita_mese[m]) << m;
    EXPECT_DOUBLE_EQ(v.anno.valore_mese[m], atteso.valore_mese[m]) << m;
  }
  const ColonneStatistica t = testi_statistica(v.anno);
  // The texts are indexed from 0: January is at 0, December at 11 and the total at 12. Quantities
  // lose their decimals, 12.4 showing as 12 and the total 12.4 - 5 + 1 = 8.4 as 8, and a month at
  // zero is left empty.
  const std::array<QString, 13> q{"12", "", "-5", "", "", "", "", "", "", "", "", "1", "8"};
  const std::array<QString, 13> val{"124,00", "", "-50,00", "", "", "", "", "", "", "", "", "1.500,00", "1.574,00"};
  EXPECT_EQ(t.quantita, q);
  EXPECT_EQ(t.valore, val);

  const ColonneStatistica p = testi_statistica(v.precedente);
  // Last year has 4 sold in January and 1 returned in July, so the total is 3 units and 40 - 15 =
  // 25 in value. The 99 units of a1 stay out.
  const std::array<QString, 13> qp{"4", "", "", "", "", "", "-1", "", "", "", "", "", "3"};
  const std::array<QString, 13> vp{"40,00", "", "", "", "", "", "-15,00", "", "", "", "", "", "25,00"};
  EXPECT_EQ(p.quantita, qp);
  EXPECT_EQ(p.valore, vp);

  const StatisticaArticolo b = statistica_articolo("A1", Statistica::Acquistato);
  // Index 1 is February: 7 loaded less 1 returned to the supplier.
  EXPECT_EQ(testi_statistica(b.anno).quantita[1], "6");
  EXPECT_EQ(testi_statistica(b.anno).valore[1], "60,00");
  EXPECT_EQ(testi_statistica(b.anno).valore[12], "60,00");
  EXPECT_EQ(testi_statistica(b.precedente).quantita[12], "");

  // The other article of the same letters, and one never moved.
  EXPECT_DOUBLE_EQ(statistica_articolo("a1", Statistica::Venduto).anno.quantita_mese[1], 1000);
  EXPECT_DOUBLE_EQ(statistica_articolo("a1", Statistica::Venduto).precedente.quantita_mese[1], 99);
  // An empty code gives empty columns, the total included.
  const StatisticaArticolo nessuno = statistica_articolo("", Statistica::Venduto);
  EXPECT_EQ(testi_statistica(nessuno.anno).quantita[12], "");
  EXPECT_EQ(testi_statistica(nessuno.anno).valore[12], "");
}

TEST_F(SchedaMagazzino, StatisticsWithoutPreviousYearAndOnlyGenericUnloads) {
  apri_movim_magazzino();
  movimento(han_mm, 1, "sg", "20260105", "V", 3, 30);
  movimento(han_mm, 2, "sc", "20260105", "W", 2, 20);
  movimento(han_mm, 3, "rc", "20260106", "W", 2, 25);
  chiudi_movim_magazzino();
  const StatisticaArticolo s = statistica_articolo("V", Statistica::Venduto);
  const std::array<QString, 13> vuote{};
  // The only movement of V is a generic unload, which is not a sale, so even the total stays
  // empty.
  EXPECT_EQ(testi_statistica(s.anno).quantita, vuote);
  EXPECT_EQ(testi_statistica(s.precedente).valore, vuote);
  // Net quantity 0 is empty, net value -5 is shown.
  const ColonneStatistica w = testi_statistica(statistica_articolo("W", Statistica::Venduto).anno);
  EXPECT_EQ(w.quantita[0], "");
  // Sold for 20 and returned for 25. Each column decides on its own whether it is empty.
  EXPECT_EQ(w.valore[0], "-5,00");
  // The previous year's archive was never created here, and that alone must not raise a message.
  EXPECT_TRUE(msg.mostrati.empty());
}

// Last year's movements, in a file that is there and does not open: a
// station that may only read it with a registration left half done in it
// by a killed station, a damaged header, a database busy past the wait.
// Its column is never shown empty in silence: the reason and the file are
// told. The control rows beside them show last year's 4 units sold in
// January (a file this station may write, a hot journal it rolls back);
// only a file that is not there gives an empty column with no message.
TEST_F(SchedaMagazzino, APreviousYearThatIsThereAndDoesNotOpenIsTold) {
  movimenti_anno();
  movimenti_anno_precedente();
  const QString base = nome_archivio_anno("mm", "2025");
  // Maps the archive name to the database file on disk, which the steps below damage and delete
  // and whose path the message must show.
  vmx::NomeArchivio nome;
  ASSERT_TRUE(vmx::mappa_nome(base, nome));
  const QString file = nome.cartella + nome.database;
  const QString non_aperto = "Il file " + QDir::toNativeSeparators(file) +
                             ", che contiene gli archivi dell'anno 2025, è presente ma non si può aprire: le cifre "
                             "dell'anno 2025 non sono mostrate.";
  auto testi = [this] {
    QStringList t;
    for (const auto& m : msg.mostrati) t << m.testo;
    return t;
  };
  // Shown: last year's January in the column, nothing told.
  auto mostrato = [&] {
    EXPECT_EQ(statistica_articolo("A1", Statistica::Venduto).precedente.quantita_mese[1], 4);
    EXPECT_TRUE(msg.mostrati.empty()) << testi().join('\n').toStdString();
  };
  // Told: an empty column, the reason `motivo` and the file.
  auto detto = [&](const QString& motivo) {
    const StatisticaArticolo s = statistica_articolo("A1", Statistica::Venduto);
    EXPECT_EQ(testi_statistica(s.precedente).quantita, (std::array<QString, 13>{}));
    EXPECT_EQ(s.anno.quantita_mese[1], 12.4);  // the working year as ever
    EXPECT_TRUE(testi().contains(motivo)) << testi().join('\n').toStdString();
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, non_aperto);
    EXPECT_GE(msg.beeps, 1);
  };

  for (const CasoSolaLettura& c : CASI_SOLA_LETTURA) {
    SCOPED_TRACE(c.nome);
    if (c.giornale_caldo) {
      // A helper process plays the killed station and leaves a half-done registration behind in
      // last year's archive.
      ASSERT_TRUE(stazione_uccisa(CRASH_HELPER, {nome.cartella, "1", "archivio", QFileInfo(base).fileName()}));
    }
    msg.mostrati.clear();
    msg.beeps = 0;
    if (c.sola_lettura) vmx::simula_sola_lettura("/" + nome.database);
    // Only the two conditions together stop the opening: a hot journal has to be rolled back,
    // which needs write access. Either one alone still shows the year.
    if (c.sola_lettura && c.giornale_caldo) {
      detto(testo_sola_lettura(vmx::GIORNALE_SOSPESO, {vmx::GIORNALE_SOSPESO, file, vmx::Causa::Ignota}));
    } else {
      mostrato();
    }
    // Lifts the read-only simulation before the next case, which may need to write to the same
    // file.
    vmx::simula_sola_lettura(QString());
  }
  // Its rights given back, this station rolls the half registration back
  // and shows the year again.
  msg.mostrati.clear();
  mostrato();
  // The journal being gone shows that the rollback really took place.
  ASSERT_FALSE(QFile::exists(file + "-journal"));

  {
    SCOPED_TRACE("busy past the wait");
    msg.mostrati.clear();
    // The working year's movements open first, last year's second.
    vmx::guasto_simulato("VmxOpen", "mm", vmx::OCCUPATO, 1);
    detto(QString("Errore:  %1\rOperazione: apertura file\rArchivio: movim. magazzino\rPosizione:  1175")
              .arg(vmx::OCCUPATO));
    vmx::nessun_guasto();
  }
  {
    // This step comes after the others because it spoils the file for good; from here on it can
    // only be deleted.
    SCOPED_TRACE("a damaged header");
    {
      // ReadWrite keeps the rest of the file, so only its first 16 bytes are overwritten. The
      // inner block closes the file, which flushes the bytes before the archive is opened.
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_EQ(f.write(QByteArray(16, 'Z')), 16);
    }
    msg.mostrati.clear();
    detto("ERRORE DISCO");
  }
  // Not there: an empty column and nothing told.
  ASSERT_TRUE(QFile::remove(file));
  msg.mostrati.clear();
  const StatisticaArticolo s = statistica_articolo("A1", Statistica::Venduto);
  EXPECT_EQ(testi_statistica(s.precedente).quantita, (std::array<QString, 13>{}));
  EXPECT_TRUE(msg.mostrati.empty()) << testi().join('\n').toStdString();
}

// Chart points count from 0, so point 2 is March. With true they are values in thousands: 1500 in
// December becomes 1.5 and 124 in January becomes 0.124.
TEST_F(SchedaMagazzino, ChartPointsAndMonthLabels) {
  movimenti_anno();
  const StatisticaArticolo v = statistica_articolo("A1", Statistica::Venduto);
  const auto q = punti_grafico(v.anno, false);
  const auto e = punti_grafico(v.anno, true);
  EXPECT_DOUBLE_EQ(q[0], 12.4);
  EXPECT_DOUBLE_EQ(q[2], -5);
  EXPECT_DOUBLE_EQ(e[11], 1.5);
  EXPECT_DOUBLE_EQ(e[0], 0.124);
  EXPECT_EQ(mesi_grafico()[0], "Gen");
  EXPECT_EQ(mesi_grafico()[11], "Dic");
  EXPECT_EQ(anno_precedente(), "2025");
}

TEST_F(SchedaMagazzino, CopyToTheSheet) {
  FigureMensili f;
  f.quantita_mese[2] = 1234;
  f.valore_mese[2] = 1234.5;
  FoglioDati foglio;
  // An empty set of sums stands for the previous year, so its columns must stay blank rather than
  // show zeros.
  foglio_statistica(foglio, Statistica::Acquistato, "A1", "Vite", "2026", "2025", testi_statistica(f),
                    testi_statistica({}));
  EXPECT_EQ(foglio.testo(1, 1), "Acquistato: A1 Vite");
  EXPECT_EQ(foglio.testo(3, 2), "2026");
  EXPECT_EQ(foglio.testo(3, 4), "2025");
  EXPECT_EQ(foglio.testo(4, 3), "Valore");
  // Months fill rows 5 to 16 and the total is in row 17, so February is row 6: the month number
  // plus 4.
  EXPECT_EQ(foglio.testo(5, 1), "Gennaio");
  EXPECT_EQ(foglio.testo(16, 1), "Dicembre");
  EXPECT_EQ(foglio.testo(17, 1), "");
  EXPECT_EQ(foglio.testo(6, 2), "1.234");
  EXPECT_EQ(foglio.testo(6, 3), "1.234,50");
  EXPECT_EQ(foglio.testo(17, 3), "1.234,50");
  EXPECT_EQ(foglio.testo(6, 4), "");
  // The total cell is checked for existence before the lines below read its border and format
  // through the pointer.
  ASSERT_NE(foglio.cella(17, 2), nullptr);
  EXPECT_EQ(foglio.cella(17, 2)->alto.stile, 2);
  EXPECT_EQ(foglio.cella(17, 2)->formato, "#.##0,00");
  EXPECT_EQ(foglio.cella(3, 2)->allineamento, 7);
  EXPECT_EQ(foglio.cella_attiva(), std::make_pair(2, 1));
  FoglioDati venduto;
  // Even with no figures at all, the title follows the kind of statistic asked for.
  foglio_statistica(venduto, Statistica::Venduto, "A1", "Vite", "2026", "2025", {}, {});
  EXPECT_EQ(venduto.testo(1, 1), "Venduto: A1 Vite");
}

}  // namespace
}  // namespace tarvo::test
