/*
 * Checks how journal lines are listed for a period, how a listed row becomes fixed-width text, and
 * which revision a registration leads to. The list tests post registrations of several kinds and
 * count lines and separators. The text test pins the column positions with long, empty and
 * oversized values. The last test needs no archives: it builds lines in memory and passes them to
 * scelta_revisione.
 */
#include "journal/elenco_giornale.h"

#include "ambiente_elenchi.h"
#include "journal/revisione_giornale.h"

namespace tarvo {
namespace {

class ElencoGiornale : public test::ElenchiGiornale {};

TEST_F(ElencoGiornale, ListsThePeriodByKindWithASeparatorBeforeEachRegistration) {
  const QString a = registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  const QString b = registra("fa", "20230111", {{"00200", 0, 50, "c"}, {"00101", 50, 0, "d"}});
  registra("ce", "20230112", {{"00100", 1, 0, "e"}, {"00101", 0, 1, "f"}});
  registra("mg", "20230113", {{"00100", 2, 0, "g"}, {"00101", 0, 2, "h"}});

  // Both end dates are included: three registrations of two lines, each with its separator, make 9
  // rows, and the one of the 13th stays out.
  auto elenco = elenca_giornale({.da = "20230110", .a = "20230112"});
  ASSERT_EQ(elenco.size(), 9u);
  EXPECT_TRUE(elenco[0].separatore);
  EXPECT_EQ(elenco[1].riga.numero_registrazione, a);
  EXPECT_EQ(elenco[1].nome_conto, "Cassa");
  EXPECT_EQ(elenco[1].codice_conto, "00100");
  EXPECT_TRUE(elenco[3].separatore);
  EXPECT_EQ(elenco[4].riga.numero_registrazione, b);

  // Two "mg" registrations of two lines and a separator each make 6 rows; the other kinds in the
  // period are skipped.
  elenco = elenca_giornale({.da = "20230110", .a = "20231231", .tipo = "mg"});
  ASSERT_EQ(elenco.size(), 6u);
  EXPECT_EQ(elenco[5].riga.descrizione, "h");
  // "ce" only under every kind.
  EXPECT_TRUE(elenca_giornale({.da = "20230112", .a = "20230112", .tipo = "fa"}).empty());

  // The cap counts line rows, not separators; no end date reads to the end.
  elenco = elenca_giornale({.da = "20230111", .a = {}, .massimo = 3});
  // Three lines, c, d and e, plus the separators before c and e. The cap cuts the last
  // registration after its first line.
  ASSERT_EQ(elenco.size(), 5u);
  EXPECT_EQ(elenco.back().riga.descrizione, "e");
}

TEST_F(ElencoGiornale, RowTextKeepsItsColumnsWhateverTheValues) {
  RigaElencoGiornale r;
  r.riga.data_registrazione = "20230315";
  r.riga.numero_documento = "000012";
  r.riga.data_documento = "20230301";
  r.riga.descrizione = "Rossi & figli, saldo fattura n. 12 del mese";
  r.riga.dare = 1234.5;
  r.nome_conto = "Fornitore Rossi";
  const QString t = testo_riga_giornale(r, "1234");
  // The description is cut to 27 characters. The account name starts at index 51, Dare at 81 and
  // Avere at 93; after 13 blanks the registration number starts at 118.
  QString atteso = QStringLiteral("15/03    12 01/03/2023 ") + QStringLiteral("Rossi & figli, saldo fattur") + " " +
                   QStringLiteral("Fornitore Rossi").leftJustified(30) + QStringLiteral("1234,50").rightJustified(12) +
                   QString(12, ' ') + QString(13, ' ') + "1234";
  // Ampersands come out doubled, so the checks below turn them back into single ones before
  // counting columns.
  EXPECT_EQ(t, atteso.replace("&", "&&"));

  // An empty document date, an amount wider than its column and a missing
  // account still leave the tail at character 119.
  r.riga.data_documento.clear();
  // Written as 12345678901,25 this takes 14 characters, two more than its column of 12.
  r.riga.avere = 12345678901.25;
  r.nome_conto.clear();
  EXPECT_EQ(testo_riga_giornale(r, "00001234").replace("&&", "&").mid(118), "00001234");
  // A separator gives a single blank and ignores the number passed with it.
  EXPECT_EQ(testo_riga_giornale({.separatore = true}, "x"), " ");

  // Amounts of a billion and more are shown whole, their right edges where
  // the heading puts them; the account name gives up the room.
  struct { double dare, avere; const char* testo_dare; const char* testo_avere; } grandi[] = {
      {1000000000.0, 0, "1000000000,00", ""},
      {0, 99999999999.99, "", "99999999999,99"},
      {-9999999999.0, 0, "-9999999999,00", ""},
      {999999999.99, 0, "999999999,99", ""},
  };
  // Exactly 30 characters, the full width of the name column, so a wide amount can only gain room
  // by cutting it.
  r.nome_conto = "Fornitore Rossi con nome lungo";
  for (const auto& g : grandi) {
    r.riga.dare = g.dare;
    r.riga.avere = g.avere;
    const QString t = testo_riga_giornale(r, "1234").replace("&&", "&");
    EXPECT_EQ(t.mid(118), "1234") << g.testo_dare << g.testo_avere;
    // Dare must end at character 93 and Avere at 105, however wide the amount is.
    if (*g.testo_dare) { EXPECT_TRUE(t.left(93).endsWith(g.testo_dare)) << t.toStdString(); }
    if (*g.testo_avere) { EXPECT_EQ(t.left(105).right(QByteArray(g.testo_avere).size()), g.testo_avere); }
    EXPECT_TRUE(t.mid(51).startsWith("Fornitore Rossi")) << t.toStdString();
    // A wide amount keeps a blank before it.
    const int largo = std::max(QByteArray(g.testo_dare).size(), QByteArray(g.testo_avere).size());
    // For 1000000000,00, 13 characters, the amount starts at index 80 and the blank is expected at
    // 51 + 30 - 1 - 1 = 79.
    if (largo > 12) { EXPECT_EQ(t.at(51 + 30 - (largo - 12) - 1), ' ') << t.toStdString(); }
  }
}

TEST(SceltaRevisione, KindAndOriginChooseTheWindow) {
  struct Caso {
    const char* tipo;
    int16_t origine;
    AzioneRevisione azione;
    const char* finestra;
  };
  // The origin matters only for some kinds: "mg" opens the same window for 0 and 2, while "fv"
  // goes to a different outcome for each of 0, 1, 2 and 3.
  const Caso casi[] = {
      {"mg", 0, AzioneRevisione::Finestra, "MCMG2"},  {"mg", 2, AzioneRevisione::Finestra, "MCMG2"},
      {"fa", 0, AzioneRevisione::Finestra, "MCFA2"},  {"ca", 0, AzioneRevisione::Finestra, "mcca2"},
      {"fv", 0, AzioneRevisione::Finestra, "mcfv2"},  {"fv", 2, AzioneRevisione::Finestra, "mcfv52"},
      {"fv", 1, AzioneRevisione::Emissione, ""},      {"fv", 3, AzioneRevisione::Nessuna, ""},
      {"cv", 0, AzioneRevisione::Finestra, "mccv2"},  {"if", 0, AzioneRevisione::Finestra, "MCIF2"},
      {"if", 2, AzioneRevisione::Annullamento, ""},   {"pf", 0, AzioneRevisione::Finestra, "MCPF2"},
      {"co", 0, AzioneRevisione::Finestra, "mcco2"},  {"ce", 0, AzioneRevisione::Annullamento, ""},
      {"cp", 0, AzioneRevisione::Annullamento, ""},   {"ap", 0, AzioneRevisione::Annullamento, ""},
      {"ap", 1, AzioneRevisione::Emissione, ""},      {"nc", 0, AzioneRevisione::Nessuna, ""},
  };
  for (const Caso& c : casi) {
    RecMovContabili prima, seconda;
    prima.tipo_movimento = c.tipo;
    // The origin of a registration is read from iva_sospesa of its first line.
    prima.iva_sospesa = c.origine;
    // 10 Dare here against 10 Avere on the second line: an unbalanced pair would be refused as
    // Sbilanciata, whatever its kind.
    prima.dare = 10;
    seconda.tipo_movimento = "xx";  // only the first line decides
    seconda.avere = 10;
    const SceltaRevisione s = scelta_revisione({prima, seconda});
    EXPECT_EQ(s.azione, c.azione) << c.tipo << c.origine;
    EXPECT_EQ(s.finestra, c.finestra) << c.tipo << c.origine;
  }
  // With no lines there is no first line to decide, and the answer is that nothing can be revised.
  EXPECT_EQ(scelta_revisione({}).azione, AzioneRevisione::Nessuna);
}

}  // namespace
}  // namespace tarvo
