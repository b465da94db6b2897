/*
 * Checks the price lists from the arithmetic up: rounding and percentages as plain functions, then
 * the operations that rewrite stored prices, then the printed list. The Listini fixture stores
 * three articles, and its tests read prices back from the archive and look at the result and the
 * messages shown. An operation over a whole list must take effect entirely or not at all, so the
 * failing runs also check articles that come before the failure. StampaListini adds the print
 * settings and turns a report into lines of text, page by page.
 */
#include "core/record/aziende.h"
#include "magazzino_prova.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "warehouse/listini.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace tarvo::test {
namespace {

using ArrL = Arrotondamento;

// The cases sit around the edges where a rule changes its result. CinqueCent goes by the last
// digit of the cents: 12.32 falls to 12.30, 12.33 gives 12.35, 12.38 rises to 12.40. CinquantaCent
// still takes 25 cents down and 75 to 50. CinqueEuro goes by the whole euros, so 12.99 counts as
// 12 and falls to 10, while 13.00 rises to 15.
TEST(Rounding, RulesOnTheDecimalDigitsKeepingTheSign) {
  struct Caso {
    ArrL regola;
    // The expected values are those of the price as typed, not of its binary form: 1.005 is held
    // slightly below itself and must still give 1.01, and 0.29 * 100 comes out just under 29.
    double prezzo, atteso;
  } casi[] = {
      {ArrL::Nessuno, 12.3456, 12.3456},
      {ArrL::Centesimi, 12.345, 12.35},
      {ArrL::Centesimi, 1.005, 1.01},
      {ArrL::Centesimi, 12.344, 12.34},
      {ArrL::CinqueCent, 12.38, 12.40},
      {ArrL::CinqueCent, 12.33, 12.35},
      {ArrL::CinqueCent, 12.32, 12.30},
      {ArrL::CinqueCent, 12.375, 12.35},  // cut to 1237 before the digit is looked at
      {ArrL::CinqueCent, 0.29, 0.30},     // 29 cents, never 28
      {ArrL::CinqueCent, 12.39, 12.40},
      {ArrL::DieciCent, 12.25, 12.30},
      {ArrL::DieciCent, 12.24, 12.20},
      {ArrL::CinquantaCent, 12.25, 12.00},
      {ArrL::CinquantaCent, 12.26, 12.50},
      {ArrL::CinquantaCent, 12.75, 12.50},
      {ArrL::CinquantaCent, 12.76, 13.00},
      {ArrL::CinquantaCent, 12.0, 12.0},
      {ArrL::Unita, 12.50, 13.00},
      {ArrL::Unita, 12.49, 12.00},
      {ArrL::CinqueEuro, 12.99, 10.00},
      {ArrL::CinqueEuro, 13.00, 15.00},
      {ArrL::CinqueEuro, 17.49, 15.00},
      {ArrL::CinqueEuro, 18.00, 20.00},
      {ArrL::DieciEuro, 14.99, 10.00},
      {ArrL::DieciEuro, 15.00, 20.00},
      {ArrL::DieciEuro, 4.99, 0.00},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << int(c.regola) << " " << c.prezzo);
    EXPECT_DOUBLE_EQ(arrotonda_prezzo(c.prezzo, c.regola), c.atteso);
    EXPECT_DOUBLE_EQ(arrotonda_prezzo(-c.prezzo, c.regola), c.atteso == 0 ? 0 : -c.atteso);
  }
  // Needs a check of its own, because EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal.
  EXPECT_FALSE(std::signbit(arrotonda_prezzo(-0.001, ArrL::Centesimi)));  // no "-0"
  // At this size a double has no room for cents, so the price must come back unchanged.
  EXPECT_DOUBLE_EQ(arrotonda_prezzo(1e16, ArrL::Centesimi), 1e16);
}

TEST(Rounding, PercentagesCompoundAndReadAsTyped) {
  // Each percentage works on the result of the one before: 100 becomes 110, then 110 less 10% is
  // 99 and not 100. The empty third one changes nothing.
  EXPECT_DOUBLE_EQ(ricalcola_prezzo(100.0, {{"+10", "-10", ""}, ArrL::Centesimi}), 99.0);
  EXPECT_DOUBLE_EQ(ricalcola_prezzo(-100.0, {{"+10", "-10", ""}, ArrL::Centesimi}), -99.0);
  EXPECT_DOUBLE_EQ(ricalcola_prezzo(12.37, {{"", "", ""}, ArrL::Nessuno}), 12.37);
  struct Caso {
    const char* testo;
    double valore;
  } casi[] = {{"+10", 10}, {"-05", -5}, {"", 0}, {"-", 0}, {"+_5", 0}, {"12.5%", 12.5}, {"7,5", 7}, {"x3", 0}};
  // The number is read from the start and ends at the first character that cannot belong to it, so
  // "7,5" gives 7 and "12.5%" gives 12.5. With nothing readable at the start, as in "-" or "x3",
  // the result is 0.
  for (const Caso& c : casi) EXPECT_DOUBLE_EQ(percentuale_listino(c.testo), c.valore) << c.testo;
}

class Listini : public MagazzinoProva {
 protected:
  static void articolo_listino(const QString& codice, const QString& categoria, std::initializer_list<double> prezzi,
                               const QString& descrizione = {}) {
    RecArticolo a;
    a.codice = codice;
    a.descrizione = descrizione.isEmpty() ? QStringLiteral("Articolo ") + codice : descrizione;
    a.categoria = categoria;
    a.esistenza_iniziale = 4;
    int i = 1;
    for (double p : prezzi) a.listino[size_t(i++)] = p;
    metti_articolo(a);
  }
  // Read again from the archive at each call, so a comparison sees what was stored. Of the 51
  // elements, 1 to 50 are lists; the operations refuse 0 and 51.
  static std::array<double, 51> prezzi(const QString& codice) { return leggi_articolo(codice).listino; }
  void SetUp() override {
    MagazzinoProva::SetUp();
    // List 3 is 0 in the three articles, which the tests that copy or print that list rely on.
    articolo_listino("A1", "ABC", {12.38, 3, 0, 7, 9});
    articolo_listino("A2", "ABCD", {100, 4, 0, 8, 10});
    articolo_listino("A3", "**********", {-12.38, 5, 0, 6, 11});
  }
};

TEST_F(Listini, RecomputeFiltersWholeTextsAndTouchesOnlyItsList) {
  const RecArticolo prima = leggi_articolo("A2");
  ASSERT_TRUE(aggiorna_listino(1, {"abc", "", ""}, {{"", "", ""}, ArrL::CinqueCent}));
  EXPECT_DOUBLE_EQ(prezzi("A1")[1], 12.40);
  EXPECT_DOUBLE_EQ(prezzi("A2")[1], 100);  // ABCD is not abc
  // With no filter A2 goes 100, 110, 99, and A3 goes -12.38, -13.618, -12.2562, which rounds to
  // -12.26.
  ASSERT_TRUE(aggiorna_listino(1, {}, {{"+10", "-10", ""}, ArrL::Centesimi}));
  EXPECT_DOUBLE_EQ(prezzi("A2")[1], 99);
  EXPECT_DOUBLE_EQ(prezzi("A3")[1], -12.26);  // "**********" recomputed too
  RecArticolo dopo = leggi_articolo("A2");
  // Puts the old price back in the copy just read, so the encoded records can differ only if
  // another field was touched.
  dopo.listino[1] = prima.listino[1];
  EXPECT_EQ(codifica(dopo), codifica(prima));  // every other field as it was
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_FALSE(aggiorna_listino(0, {}, {}));
  EXPECT_FALSE(aggiorna_listino(51, {}, {}));
}

TEST_F(Listini, CopySwapAndItsFailuresLeaveEveryPrice) {
  ASSERT_TRUE(copia_listino(3, 5, false));  // 3 onto 5
  for (const char* c : {"A1", "A2", "A3"}) EXPECT_DOUBLE_EQ(prezzi(c)[5], 0) << c;
  EXPECT_DOUBLE_EQ(prezzi("A1")[3], 0);
  ASSERT_TRUE(copia_listino(2, 4, true));
  EXPECT_DOUBLE_EQ(prezzi("A2")[2], 8);
  EXPECT_DOUBLE_EQ(prezzi("A2")[4], 4);
  ASSERT_TRUE(copia_listino(2, 4, true));  // twice: the identity
  EXPECT_DOUBLE_EQ(prezzi("A2")[2], 4);
  EXPECT_DOUBLE_EQ(prezzi("A2")[4], 8);
  const auto uguale = prezzi("A1");
  ASSERT_TRUE(copia_listino(2, 2, true));  // a list onto itself
  EXPECT_EQ(prezzi("A1"), uguale);
  EXPECT_FALSE(copia_listino(0, 2, false));

  // A failure at the second article undoes the first too.
  const auto a1 = prezzi("A1"), a2 = prezzi("A2"), a3 = prezzi("A3");
  struct Caso {
    const char* operazione;
    const char* tabella;
    // With 1 the second write fails, with 2 the third read, so in both cases the run stops after
    // it has begun.
    int dopo;
  } casi[] = {{"VmxPut", "ma", 1}, {"VmxGet", "ma", 2}, {"commit", "", 0}, {"Transazione", "", 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.operazione);
    msg.mostrati.clear();
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_FALSE(copia_listino(1, 2, true));
    vmx::nessun_guasto();
    EXPECT_EQ(prezzi("A1"), a1);
    EXPECT_EQ(prezzi("A2"), a2);
    EXPECT_EQ(prezzi("A3"), a3);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, "Il listino non è stato copiato: nessun prezzo è stato variato");
  }
  // An article held by another station past the wait: the run undone.
  apri_magazzino();
  // The open handle is set aside to play the other station, and han_ma is cleared so that the
  // update does not work through the very handle that holds the lock.
  const vmx::Handle altro = han_ma;
  han_ma = 0;
  // A3 comes last, so A1 and A2 can already have been recomputed when the lock is met. A1 would
  // read 18.57 had its change stayed.
  ASSERT_EQ(vmx::VmxLock(altro, "A3"), vmx::OK);
  msg.mostrati.clear();
  EXPECT_FALSE(aggiorna_listino(1, {}, {{"+50", "", ""}, ArrL::Centesimi}));
  vmx::VmxClose(altro);
  EXPECT_EQ(prezzi("A1"), a1);
  EXPECT_EQ(msg.mostrati.back().testo, "Il listino non è stato aggiornato: nessun prezzo è stato variato");
}

TEST_F(Listini, PriceChangeWritesOneElementOrNothing) {
  EXPECT_EQ(varia_prezzo("A1", 7, -3.5), EsitoVariazione::Variato);  // negative accepted
  EXPECT_DOUBLE_EQ(prezzi("A1")[7], -3.5);
  EXPECT_DOUBLE_EQ(prezzi("A1")[1], 12.38);
  EXPECT_EQ(varia_prezzo("A1", 0, 1), EsitoVariazione::Rifiutato);
  EXPECT_EQ(varia_prezzo("A1", 51, 1), EsitoVariazione::Rifiutato);
  EXPECT_TRUE(msg.mostrati.empty());

  EXPECT_EQ(varia_prezzo("GONE", 1, 5), EsitoVariazione::ArticoloMancante);
  // Writing to a code that is not there must not create the article.
  EXPECT_EQ(articoli(), (QStringList{"A1", "A2", "A3"}));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "L'articolo GONE non è registrato: il prezzo non è stato variato");

  vmx::guasto_simulato("VmxPut", "ma", vmx::DISCO);
  EXPECT_EQ(varia_prezzo("A1", 7, 9), EsitoVariazione::Fallito);
  vmx::nessun_guasto();
  EXPECT_DOUBLE_EQ(prezzi("A1")[7], -3.5);

  apri_magazzino();
  const vmx::Handle altro = han_ma;
  han_ma = 0;
  ASSERT_EQ(vmx::VmxLock(altro, "A1"), vmx::OK);
  EXPECT_EQ(varia_prezzo("A1", 7, 9), EsitoVariazione::Fallito);  // the bounded wait, then told
  vmx::VmxClose(altro);
  EXPECT_DOUBLE_EQ(prezzi("A1")[7], -3.5);
}

// A price beyond the article's range, from percentages that compound, a long
// field or a typed price, is refused naming the article, with nothing
// written; the ends of the range are stored.
TEST_F(Listini, PricesBeyondTheirRangeAreRefusedNamingTheArticle) {
  articolo_listino("A4", "", {12.38, 0, 0, 1e12});  // kept by an older version
  const auto prima = [] {
    std::map<QString, std::array<double, 51>> p;
    for (const char* c : {"A1", "A2", "A3", "A4"}) p[c] = prezzi(c);
    return p;
  };
  const auto iniziali = prima();
  struct Caso {
    const char* nome;
    std::function<bool()> esegui;
    // Names the list being written, not the one read: copying 4 onto 5 reports list 5. The article
    // is the first one found outside: A1 in the first case, though A2 would leave the range too.
    const char* messaggio;
  };
  const QString nove22(22, QLatin1Char('9'));
  // The values stand one past the end, far past it and outside the finite numbers. NaN fails every
  // ordered comparison, so a test of the form "below the minimum or above the maximum" would let
  // it in.
  const Caso casi[] = {
      {"three percentages of 999999",
       [] { return aggiorna_listino(1, {}, {{"999999", "999999", "999999"}, ArrL::Centesimi}); },
       "Il prezzo del listino 1 dell'articolo A1 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"a field of 22 nines", [&] { return aggiorna_listino(2, {}, {{nove22, "", ""}, ArrL::Nessuno}); },
       "Il prezzo del listino 2 dell'articolo A1 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"a negative price grown past the range",
       [] { return aggiorna_listino(1, {"**********", "", ""}, {{"99999999999", "", ""}, ArrL::Nessuno}); },
       "Il prezzo del listino 1 dell'articolo A3 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"a stored price copied", [] { return copia_listino(4, 5, false); },
       "Il prezzo del listino 5 dell'articolo A4 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"a stored price swapped back", [] { return copia_listino(2, 4, true); },
       "Il prezzo del listino 2 dell'articolo A4 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"1e300", [] { return varia_prezzo("A2", 7, 1e300) == EsitoVariazione::Variato; },
       "Il prezzo del listino 7 dell'articolo A2 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"one past the end", [] { return varia_prezzo("A2", 7, 1000000000) == EsitoVariazione::Variato; },
       "Il prezzo del listino 7 dell'articolo A2 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"-1e300", [] { return varia_prezzo("A2", 3, -1e300) == EsitoVariazione::Variato; },
       "Il prezzo del listino 3 dell'articolo A2 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"infinity",
       [] { return varia_prezzo("A2", 3, std::numeric_limits<double>::infinity()) == EsitoVariazione::Variato; },
       "Il prezzo del listino 3 dell'articolo A2 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
      {"not a number", [] { return varia_prezzo("A2", 3, std::nan("")) == EsitoVariazione::Variato; },
       "Il prezzo del listino 3 dell'articolo A2 è fuori dai limiti (da -999.999.999 a 999.999.999): "
       "nessun prezzo è stato variato"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    EXPECT_FALSE(c.esegui());
    EXPECT_EQ(prima(), iniziali);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(c.messaggio));
  }
  EXPECT_EQ(varia_prezzo("A2", 7, 999999999), EsitoVariazione::Variato);
  EXPECT_EQ(varia_prezzo("A2", 8, -999999999), EsitoVariazione::Variato);
  EXPECT_DOUBLE_EQ(prezzi("A2")[7], 999999999);
  EXPECT_DOUBLE_EQ(prezzi("A2")[8], -999999999);
}

class StampaListini : public Listini {
 protected:
  void SetUp() override {
    Listini::SetUp();
    dataz_lettura.ragione_sociale = "Prova srl";
    stampa_righe_pagina = 65;
  }
  void TearDown() override {
    stampa_righe_pagina = 65;
    Listini::TearDown();
  }
  // Prints onto a surface in memory and gives back its text, page by page. Blank lines at the foot
  // are dropped, so the size of a page counts down to its last printed line.
  static std::vector<QStringList> pagine(const std::vector<RigaListino>& righe, const QString& titolo,
                                         int decimali = 2) {
    stampa::Superficie s;
    stampa::Report r(s);
    stampa_listino_prezzi(righe, titolo, decimali, true, 0, r);
    std::vector<QStringList> p = stampa::righe_documento(s.documento());
    for (QStringList& l : p)
      while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return p;
  }
  static std::vector<RigaListino> leggi(const RichiestaListino& q) {
    auto r = leggi_listino(q);
    EXPECT_TRUE(r.has_value());
    // Zero rows is a good answer, no value is a failed read. In that case the test is marked
    // failed above but goes on with an empty list.
    return r.value_or(std::vector<RigaListino>{});
  }
};

TEST_F(StampaListini, LinesHeadingsAndOptions) {
  RecArticolo lunga;
  lunga.codice = "B0";
  lunga.descrizione = "Zeta";
  lunga.descrizione_aggiuntiva = "Una descrizione aggiuntiva piuttosto lunga";
  lunga.listino[1] = 1234567.5;
  metti_articolo(lunga);
  RichiestaListino q;
  const auto righe = leggi(q);
  ASSERT_EQ(righe.size(), 3u);  // "**********" left out
  const QString titolo = titolo_stampa_listino("15/06/2026", "1", "", "", "");
  EXPECT_EQ(titolo, "Data: 15/06/2026        LISTINO PREZZI:1    ");
  const auto p = pagine(righe, titolo);
  const QString regola(65, QChar(0x00AF));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], (QStringList{regola, titolo, "Prova srl", regola,
                               "Codice        Descrizione                            Prezzo",
                               "A1            Articolo A1                             12,38",
                               "A2            Articolo A2                            100,00",
                               "B0            Zeta                             1.234.567,50", regola}));
  // Fourteen columns for the code, 31 for the description and 14 for the price make 59, less than
  // the 65 of the rule.
  EXPECT_EQ(p[0][4].size(), 59);
  EXPECT_EQ(riga_stampa_listino({"B0", "x", 1234567.5}, 5), "B0            x                              1.234.567,50000");

  q.alternativa = true;
  q.solo_positivi = true;
  q.filtro.categoria = "";
  const auto alt = leggi(q);
  ASSERT_EQ(alt.size(), 3u);
  // The additional description takes the place of the normal one and is cut at 31 characters, so
  // it cannot push the price out of its column.
  EXPECT_EQ(riga_stampa_listino(alt[2], 2), "B0            Una descrizione aggiuntiva piut  1.234.567,50");
  q.listino = 3;  // every price 0: nothing with "Solo se prezzo >0"
  EXPECT_TRUE(leggi(q).empty());
  q.solo_positivi = false;
  EXPECT_EQ(leggi(q).size(), 3u);
  q.listino = 1;
  q.alternativa = false;
  q.per_descrizione = true;
  const auto per_descrizione = leggi(q);
  ASSERT_EQ(per_descrizione.size(), 3u);
  EXPECT_EQ(per_descrizione[2].codice, "B0");  // "Zeta" last
  // Asks leggi_listino directly: a list number out of range gives no value, which leggi() would
  // count as a failure of the test.
  q.listino = 51;
  EXPECT_FALSE(leggi_listino(q).has_value());
}

TEST_F(StampaListini, RecomputedListWithNoChangeIsTheStoredOneAndCentresItsHeading) {
  RichiestaListino q;
  const auto memorizzati = leggi(q);
  q.ricalcolo = Ricalcolo{{"", "", ""}, ArrL::Nessuno};
  const auto calcolati = leggi(q);
  ASSERT_EQ(calcolati.size(), memorizzati.size());
  for (size_t i = 0; i < calcolati.size(); ++i)
    EXPECT_EQ(riga_stampa_listino(calcolati[i], 2), riga_stampa_listino(memorizzati[i], 2));
  q.ricalcolo = Ricalcolo{{"+10", "", ""}, ArrL::Unita};
  // Row 1 is A2, where 100 and 10% more give 110.
  EXPECT_DOUBLE_EQ(leggi(q)[1].prezzo, 110);
  EXPECT_DOUBLE_EQ(prezzi("A2")[1], 100);  // nothing stored

  struct Caso {
    // The gap narrows by about half the length of the text: 22 spaces with none, 22 - 15 = 7 with
    // 30 characters. Lengths 5 and 7 both give 19, so the treatment of odd lengths is part of the
    // check.
    int lunghezza, spazi;
  } casi[] = {{0, 22}, {5, 19}, {7, 19}, {30, 7}};
  for (const Caso& c : casi) {
    const QString testo(c.lunghezza, QLatin1Char('x'));
    EXPECT_EQ(titolo_listino_calcolato("15/06/2026", testo),
              "Data: 15/06/2026" + QString(c.spazi, QLatin1Char(' ')) + testo)
        << c.lunghezza;
  }
}

TEST_F(StampaListini, SixtyOneLinesAPage) {
  // One row more than a page holds. The first page has 5 heading lines, 61 rows and the closing
  // rule, 67 lines together; the second repeats the heading and the rule around its single row, 7
  // lines.
  std::vector<RigaListino> righe(62, RigaListino{"C", "d", 1});
  const auto p = pagine(righe, "t");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].size(), 5 + 61 + 1);
  EXPECT_EQ(p[1].size(), 5 + 1 + 1);
}

}  // namespace
}  // namespace tarvo::test
