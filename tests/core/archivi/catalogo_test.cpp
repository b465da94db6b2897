#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

TEST(Catalogo, NomiDiFileNeiTreAmbiti) {
  test::CartellaDati dir;
  const QString d = dir.percorso();
  anno_lavoro = QStringLiteral("2013");
  cod_azienda = QStringLiteral("AB");
  struct Caso {
    int numero;
    const char* atteso;
  };
  const Caso casi[] = {
      {8, "2013ABmc"}, {10, "ABax"},  {20, "cpag"},   {52, "dx"},    {1, "2013ABpc"},
      {3, "dataz"},    {49, "ABis"},  {12, "2013ABxx"}, {13, ""},    {40, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.numero);
    const QString atteso = *c.atteso ? d + QLatin1String(c.atteso) : QString();
    EXPECT_EQ(nome_archivio(c.numero), atteso);
  }
  EXPECT_EQ(nome_archivio(QStringLiteral("modulo2c"), Ambito::Comune), d + "modulo2c");
  EXPECT_EQ(nome_archivio(QStringLiteral("mc"), Ambito::AziendaAnno), d + "2013ABmc");

  // The name follows the context at the moment it is made.
  cod_azienda = QStringLiteral("ZZ");
  EXPECT_EQ(nome_archivio(8), d + "2013ZZmc");

  // Without a company or a year a company archive has no name (it would
  // fall into the shared database); the shared ones still have theirs.
  struct Contesto {
    const char* anno;
    const char* azienda;
    bool azienda_anno, azienda_sola;
  } contesti[] = {{"2013", "", false, false}, {"", "AB", false, true}, {"13", "AB", false, true},
                  {"2013", "a", false, false}, {"2013", "ab", false, false}};
  for (const Contesto& c : contesti) {
    SCOPED_TRACE(std::string(c.anno) + "/" + c.azienda);
    anno_lavoro = QString::fromLatin1(c.anno);
    cod_azienda = QString::fromLatin1(c.azienda);
    EXPECT_EQ(!nome_archivio(8).isEmpty(), c.azienda_anno);
    EXPECT_EQ(!nome_archivio(10).isEmpty(), c.azienda_sola);
    EXPECT_EQ(nome_archivio(20), d + "cpag");
  }
}

TEST(Catalogo, NomiNeiRapportiEVoci) {
  struct Caso {
    int numero;
    const char* nome;
  };
  const Caso casi[] = {{1, "piano conti"}, {13, "fatt."},  {37, "offerta vendita"},
                       {38, ""},           {46, ""},       {47, "param. notes"},
                       {52, "DX"},         {0, ""},        {53, ""},
                       {-3, ""}};
  for (const Caso& c : casi) EXPECT_EQ(descrizione_archivio(c.numero), QLatin1String(c.nome)) << c.numero;

  // Every entry sits at its own number, and each handle belongs to one archive.
  for (int n = 1; n <= 52; ++n) {
    const VoceArchivio* v = voce_archivio(n);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->numero, n);
    EXPECT_EQ(*v->suffisso == 0, v->handle == nullptr) << n;
    if (*v->suffisso) { EXPECT_EQ(voce_archivio(QLatin1String(v->suffisso)), v) << n; }
  }
  int sempre_aperti = 0;
  for (int n = 1; n <= 52; ++n) sempre_aperti += voce_archivio(n)->sempre_aperto;
  EXPECT_EQ(sempre_aperti, 5);

  // The type-2 layout files are reported under 37, 38 and 39.
  const VoceArchivio* m2c = voce_archivio(QStringLiteral("MODULO2C"));
  ASSERT_NE(m2c, nullptr);
  EXPECT_EQ(m2c->numero, 38);
  EXPECT_EQ(m2c->lunghezza_chiave, 43);
  EXPECT_EQ(m2c->handle, &han_modulo2c);
  EXPECT_EQ(voce_archivio(QStringLiteral("modulo2"))->numero, 37);
  EXPECT_EQ(voce_archivio(QStringLiteral("modulo2r"))->numero, 39);
  EXPECT_EQ(voce_archivio(QString()), nullptr);
  EXPECT_EQ(voce_archivio(QStringLiteral("zz")), nullptr);
}

}  // namespace
}  // namespace tarvo
