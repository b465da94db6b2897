#include "core/record/aziende.h"
#include "magazzino_prova.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "platform/recman/registrazione.h"
#include "warehouse/statistiche.h"

namespace tarvo::test {
namespace {

using StatM = StatisticaMovimenti;

class Statistiche : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    dataz_lettura.ragione_sociale = "Prova srl";
    stampa_righe_pagina = 65;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 6;
    conto("00061", "Cliente Uno", "c", "Bologna");
    conto("00062", "Cliente Due", "c", "Modena");
    conto("00070", "Fornitore Tre", "f", "Parma");
    articolo("A1", "Vite");
    articolo("A2", "Dado");
    RecArticolo escluso;
    escluso.codice = "X9";
    escluso.descrizione = "Riservato";
    escluso.categoria = "**********";
    metti_articolo(escluso);
    int n = 0;
    movimento(++n, "sc", "20260310", "A1", 2, 20, "00061");
    movimento(++n, "sc", "20260311", "A1", 1, 10.5, "00062");
    movimento(++n, "rc", "20260312", "A1", 1, 10, "00061");  // a return: negated
    movimento(++n, "sg", "20260312", "A1", 9, 90, "00061");  // never counted
    movimento(++n, "ca", "20260313", "A1", 5, 30, "00070");
    movimento(++n, "rf", "20260314", "A1", 1, 6, "00070");
    movimento(++n, "sc", "20260315", "A2", 3, 4.5, "00061");
    movimento(++n, "sc", "20260315", "X9", 1, 1, "00061");
    movimento(++n, "sc", "20260316", "GONE", 1, 2, "00061");  // its article deleted
    movimento(++n, "sc", "20260309", "A1", 7, 70, "00061");   // before the range
    movimento(++n, "sc", "20260317", "A1", 7, 70, "00061");   // after it
    movimento(++n, "sc", "20260316", "a1", 1, 1, "00063");    // another code, an unknown party
  }
  void TearDown() override {
    stampa_righe_pagina = 65;
    MagazzinoProva::TearDown();
  }
  static void movimento(int n, const QString& causale, const QString& data, const QString& codice, double q,
                        double v, const QString& conto) {
    RecMovMagazzino m;
    m.causale = causale;
    m.data = data;
    m.codice_articolo = codice;
    m.quantita = q;
    m.valore = v;
    m.conto = conto;
    apri_movim_magazzino();
    ASSERT_EQ(scrivi(han_mm, QString::number(n).rightJustified(8, '0'), m, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_movim_magazzino();
  }
  static RisultatoStatistica leggi_stat(StatM tipo, const QString& articolo = {}, const QString& conto = {},
                                        const QString& dal = "20260310", const QString& al = "20260316") {
    auto r = leggi_statistica({tipo, dal, al, articolo, conto});
    EXPECT_TRUE(r.has_value());
    return r.value_or(RisultatoStatistica{});
  }
  static QStringList stampa_stat(StatM tipo, const TestataStatistica& t, const std::vector<RigaStatistica>& righe) {
    stampa::Superficie s;
    stampa::Report r(s);
    stampa_statistica(tipo, t, righe, true, 0, r);
    std::vector<QStringList> p = stampa::righe_documento(s.documento());
    QStringList tutte;
    for (QStringList& l : p) {
      while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
      tutte << l;
    }
    return tutte;
  }
};

TEST_F(Statistiche, ByArticleSalesAndPurchases) {
  const auto v = leggi_stat(StatM::VendutoArticolo, "A1");
  const QString regola(95, QChar(0x00AF));
  TestataStatistica t{"15/06/2026", "A1", "Vite", {}, {}, {}};
  EXPECT_EQ(stampa_stat(StatM::VendutoArticolo, t, v.righe),
            (QStringList{
                regola, "Data: 15/06/2026                  VENDUTO: A1 Vite", "Prova srl", regola,
                "Data       Cliente                         Città                         Quantità       Valore",
                "10/03/2026 Cliente Uno                     Bologna                           2,00        20,00",
                "11/03/2026 Cliente Due                     Modena                            1,00        10,50",
                "12/03/2026 Cliente Uno                     Bologna                          -1,00       -10,00",
                regola, "Totale quantità:           2,00", "Totale valore:            20,50", regola}));
  EXPECT_EQ(riga_statistica(StatM::VendutoArticolo, v.righe[0]).size(), 94);
  const auto a = leggi_stat(StatM::AcquistatoArticolo, "A1");
  ASSERT_EQ(a.righe.size(), 2u);
  EXPECT_DOUBLE_EQ(a.righe[1].quantita, -1);
  EXPECT_EQ(a.righe[0].nome, "Fornitore Tre");
  EXPECT_EQ(testata_statistica(StatM::AcquistatoArticolo, t)[0], "Data: 15/06/2026                    ACQUISTATO: A1 Vite");
  // A party the chart lacks prints blank; "a1" is not "A1".
  const auto minuscolo = leggi_stat(StatM::VendutoArticolo, "a1");
  ASSERT_EQ(minuscolo.righe.size(), 1u);
  EXPECT_TRUE(minuscolo.righe[0].nome.isEmpty());
  // Both ends included; a from after the to reads nothing.
  EXPECT_EQ(leggi_stat(StatM::VendutoArticolo, "A1", {}, "20260309", "20260309").righe.size(), 1u);
  EXPECT_EQ(leggi_stat(StatM::VendutoArticolo, "A1", {}, "20260317", "20260317").righe.size(), 1u);
  EXPECT_TRUE(leggi_stat(StatM::VendutoArticolo, "A1", {}, "20260316", "20260310").righe.empty());
  EXPECT_EQ(stampa_stat(StatM::VendutoArticolo, t, {}).mid(5),
            (QStringList{regola, "Totale quantità:           0,00", "Totale valore:             0,00", regola}));
}

TEST_F(Statistiche, ByPartyNamesAMissingArticleByItsOwnCode) {
  const auto v = leggi_stat(StatM::VendutoCliente, {}, "00061");
  const QString regola(83, QChar(0x00AF));
  TestataStatistica t{"15/06/2026", {}, {}, "Cliente Uno", {}, {}};
  EXPECT_EQ(stampa_stat(StatM::VendutoCliente, t, v.righe),
            (QStringList{regola, "Data: 15/06/2026             VENDUTO CLIENTE: Cliente Uno", "Prova srl", regola,
                         "Data       Codice        Descrizione                         Quantità        Valore",
                         "10/03/2026 A1            Vite                                    2,00         20,00",
                         "12/03/2026 A1            Vite                                   -1,00        -10,00",
                         "15/03/2026 A2            Dado                                    3,00          4,50",
                         "15/03/2026 X9            Riservato                               1,00          1,00",
                         "16/03/2026 GONE                                                  1,00          2,00",
                         regola, "Totale quantità:           6,00", "Totale valore:            17,50", regola}));
  const auto f = leggi_stat(StatM::AcquistatoFornitore, {}, "00070");
  ASSERT_EQ(f.righe.size(), 2u);
  EXPECT_DOUBLE_EQ(f.righe[1].valore, -6);
  EXPECT_EQ(testata_statistica(StatM::AcquistatoFornitore, {"15/06/2026", {}, {}, "Fornitore Tre", {}, {}})[0],
            "Data: 15/06/2026          ACQUISTATO FORNITORE: Fornitore Tre");
}

TEST_F(Statistiche, TotalsPerArticleInMemoryWithMissingArticlesNamed) {
  const RecArticolo prima = leggi_articolo("A1");
  const auto p = leggi_stat(StatM::VendutoPeriodo);
  const QString regola(90, QChar(0x00AF));
  TestataStatistica t{"15/06/2026", {}, {}, {}, "10/03/2026", "16/03/2026"};
  EXPECT_EQ(stampa_stat(StatM::VendutoPeriodo, t, p.righe),
            (QStringList{regola,
                         "Data: 15/06/2026   VENDUTO ARTICOLI MAGAZZINO                       Dalla data: 10/03/2026",
                         "Prova srl                                                            Alla data: 16/03/2026",
                         regola, "Codice        Descrizione                         Quantità        Valore",
                         "A1            Vite                                    2,00         20,50",
                         "A2            Dado                                    3,00          4,50",
                         regola, "Totale quantità:           5,00", "Totale valore:            25,00", regola}));
  EXPECT_EQ(p.mancanti, (QStringList{"GONE", "a1"}));
  EXPECT_EQ(codifica(leggi_articolo("A1")), codifica(prima));  // no article written

  const auto c = leggi_stat(StatM::VendutoArticoliCliente, {}, "00061");
  ASSERT_EQ(c.righe.size(), 2u);
  EXPECT_DOUBLE_EQ(c.righe[0].quantita, 1);  // 2 sold, 1 returned
  EXPECT_DOUBLE_EQ(c.righe[0].valore, 10);
  EXPECT_EQ(testata_statistica(StatM::VendutoArticoliCliente, {"15/06/2026", {}, {}, "Cliente Uno", "a", "b"})[0],
            "Data: 15/06/2026   VENDUTO CLIENTE: Cliente Uno                     Dalla data: a");
  // Sales and returns that cancel out print nothing; a customer without sales nothing at all.
  movimento(50, "rc", "20260316", "A2", 3, 4.5, "00061");
  EXPECT_EQ(leggi_stat(StatM::VendutoArticoliCliente, {}, "00061").righe.size(), 1u);
  EXPECT_TRUE(leggi_stat(StatM::VendutoArticoliCliente, {}, "00099").righe.empty());
  // Two runs over different ranges, one after the other, each keep their own figures.
  const auto primo = leggi_stat(StatM::VendutoPeriodo, {}, {}, "20260310", "20260310");
  const auto secondo = leggi_stat(StatM::VendutoPeriodo, {}, {}, "20260311", "20260311");
  ASSERT_EQ(primo.righe.size(), 1u);
  ASSERT_EQ(secondo.righe.size(), 1u);
  EXPECT_DOUBLE_EQ(primo.righe[0].valore, 20);
  EXPECT_DOUBLE_EQ(secondo.righe[0].valore, 10.5);
}

// The movements' numbers need not follow their dates (a movement entered
// late for an earlier day): the lines come in date order, equal dates in the
// order of their numbers, and the missing articles are named in the order
// their first movement by date comes.
TEST_F(Statistiche, LinesInDateOrderWhateverTheNumbers) {
  movimento(60, "sc", "20260310", "A1", 4, 40, "00062");
  movimento(13, "sc", "20260316", "A1", 6, 60, "00062");
  movimento(61, "sc", "20260311", "ZZ", 1, 1, "00061");
  movimento(14, "sc", "20260316", "QQ", 1, 1, "00061");
  movimento(62, "sc", "20260311", "a1", 1, 1, "00061");
  movimento(63, "sc", "20260310", "GONE", 1, 1, "00062");
  struct Caso {
    StatM tipo;
    QString articolo, conto;
    QStringList attese;  // date and quantity of each line
  };
  const Caso casi[] = {
      {StatM::VendutoArticolo, "A1", {}, {"20260310 2", "20260310 4", "20260311 1", "20260312 -1", "20260316 6"}},
      {StatM::VendutoCliente, {}, "00062", {"20260310 4", "20260310 1", "20260311 1", "20260316 6"}},
      {StatM::VendutoCliente, {}, "00061",
       {"20260310 2", "20260311 1", "20260311 1", "20260312 -1", "20260315 3", "20260315 1", "20260316 1",
        "20260316 1"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.attese.join(", ").toStdString());
    QStringList lette;
    for (const RigaStatistica& r : leggi_stat(c.tipo, c.articolo, c.conto).righe)
      lette << r.data + " " + QString::number(r.quantita);
    EXPECT_EQ(lette, c.attese);
  }
  const auto p = leggi_stat(StatM::VendutoPeriodo);
  EXPECT_EQ(p.mancanti, (QStringList{"GONE", "ZZ", "a1", "QQ"}));
  // Codes of the by-party lines follow the same order.
  QStringList codici;
  for (const RigaStatistica& r : leggi_stat(StatM::VendutoCliente, {}, "00061").righe) codici << r.codice;
  EXPECT_EQ(codici, (QStringList{"A1", "ZZ", "a1", "A1", "A2", "X9", "GONE", "QQ"}));
}

// An article or a customer with more movements than its key is walked for
// is read with the whole archive instead: the same lines, in the same order.
TEST_F(Statistiche, ManyMovementsOfOneArticleOrCustomer) {
  constexpr int molti = 20001;
  apri_movim_magazzino();
  {
    vmx::Registrazione reg{han_mm};
    for (int i = 0; i < molti; ++i) {
      RecMovMagazzino m;
      m.causale = "sc";
      m.data = QString("202604%1").arg(28 - i % 28, 2, 10, QChar('0'));  // later numbers, earlier days
      m.codice_articolo = "A2";
      m.quantita = 1;
      m.valore = i;
      m.conto = "00062";
      ASSERT_EQ(scrivi(han_mm, QString::number(100 + i).rightJustified(8, '0'), m, vmx::PUT_AGGIUNGI), vmx::OK);
    }
    ASSERT_EQ(reg.commit(), vmx::OK);
  }
  chiudi_movim_magazzino();
  struct Caso {
    StatM tipo;
    QString articolo, conto;
    const char* prima;  // the date of the first line, the fixture's
  };
  const Caso casi[] = {{StatM::VendutoArticolo, "A2", {}, "20260315"}, {StatM::VendutoCliente, {}, "00062", "20260311"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(int(c.tipo));
    const auto v = leggi_stat(c.tipo, c.articolo, c.conto, "20260301", "20260430");
    ASSERT_EQ(v.righe.size(), size_t(molti + 1));
    EXPECT_EQ(v.righe.front().data, c.prima);
    for (size_t i = 2; i < v.righe.size(); ++i) {
      ASSERT_LE(v.righe[i - 1].data, v.righe[i].data) << i;
      // Equal days in the order of their numbers, whose values climb.
      if (v.righe[i - 1].data == v.righe[i].data) {
        ASSERT_LT(v.righe[i - 1].valore, v.righe[i].valore) << i;
      }
    }
  }
  const auto t = leggi_stat(StatM::VendutoArticoliCliente, {}, "00062", "20260301", "20260430");
  ASSERT_EQ(t.righe.size(), 2u);
  EXPECT_EQ(t.righe[0].codice, "A1");
  EXPECT_DOUBLE_EQ(t.righe[0].quantita, 1);
  EXPECT_DOUBLE_EQ(t.righe[1].quantita, molti);
}

TEST_F(Statistiche, FailedReadGivesNothing) {
  for (const char* tabella : {"mm", "ma"}) {
    SCOPED_TRACE(tabella);
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", tabella, vmx::DISCO, 1);
    EXPECT_FALSE(leggi_statistica({StatM::VendutoPeriodo, "20260310", "20260316", {}, {}}).has_value());
    vmx::nessun_guasto();
    EXPECT_FALSE(msg.mostrati.empty());
  }
  // A walk of one article's movements fails the same way.
  msg.mostrati.clear();
  vmx::guasto_simulato("VmxGet", "mm", vmx::DISCO, 1);
  EXPECT_FALSE(leggi_statistica({StatM::VendutoArticolo, "20260310", "20260316", "A1", {}}).has_value());
  vmx::nessun_guasto();
  EXPECT_FALSE(msg.mostrati.empty());
  avvisa_articoli_mancanti({"GONE"});
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stato trovato l'articolo GONE");
}

}  // namespace
}  // namespace tarvo::test
