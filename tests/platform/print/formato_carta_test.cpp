#include <gtest/gtest.h>

#include <optional>

#include "platform/print/superficie.h"

namespace tarvo::stampa {
namespace {

class FormatoCartaTest : public ::testing::Test {
 protected:
  std::optional<FormatoFoglio> formato;  // the page format confirmed, if any

  // One held document of a single line; the first text step is returned.
  Passo stampa(Superficie& s, int orientamento, const QString& testo = QStringLiteral("Riga")) {
    s.margine_sinistro(QStringLiteral("20mm"));
    s.margine_alto(QStringLiteral("20mm"));
    s.orientamento(orientamento);
    if (formato) applica_formato_pagina(s, *formato);
    s.anteprima(true);
    s.inizio_documento();
    s.carattere(QStringLiteral("Courier New"));
    s.dimensione(10);
    s.stampa_riga(testo);
    s.fine_documento();
    std::vector<Passo> appoggio;
    return passi_pagina(s.documento().pagine.front(), appoggio).front();
  }
};

TEST_F(FormatoCartaTest, IlFormatoConfermatoDecideFoglioEMargini) {
  // A5 with margins of 1, 1,5, 2 and 3 cm.
  formato = FormatoFoglio{10, 15, 20, 30, 148.5, 210};
  Superficie s;
  const Passo p = stampa(s, 0);
  EXPECT_NEAR(s.documento().larghezza_mm, 148.5, 0.05);
  EXPECT_NEAR(s.documento().altezza_mm, 210.0, 0.05);
  EXPECT_NEAR(p.area.left(), 10.0, 0.01);
  EXPECT_NEAR(p.area.top(), 15.0, 0.02);
  EXPECT_NEAR(s.larghezza_utile_mm(), 148.5 - 10 - 20, 0.05);
  EXPECT_NEAR(s.fondo_mm(), 210.0 - 30, 0.05);

  // Landscape: the same paper turned, the margins stay where they were.
  const Passo q = stampa(s, 1);
  EXPECT_NEAR(s.documento().larghezza_mm, 210.0, 0.05);
  EXPECT_NEAR(s.documento().altezza_mm, 148.5, 0.05);
  EXPECT_NEAR(q.area.left(), 10.0, 0.01);
  EXPECT_NEAR(s.larghezza_utile_mm(), 210.0 - 30, 0.05);
}

TEST_F(FormatoCartaTest, SenzaFormatoENelDocumentoSeguenteValeLaPaginaDiSempre) {
  Superficie s;
  const Passo p = stampa(s, 0);  // nothing confirmed: A4, the report's own margins
  EXPECT_DOUBLE_EQ(s.documento().larghezza_mm, 210);
  EXPECT_DOUBLE_EQ(s.documento().altezza_mm, 297);
  EXPECT_DOUBLE_EQ(p.area.left(), 20);
  EXPECT_DOUBLE_EQ(s.larghezza_utile_mm(), 210 - 20 - 10);

  // A paper chosen for one document does not pass to the next report.
  s.formato_carta(100, 150, 5, 5);
  s.anteprima(true);
  s.inizio_documento();
  EXPECT_DOUBLE_EQ(s.documento().larghezza_mm, 100);
  s.fine_documento();
  s.anteprima(true);
  s.inizio_documento();
  EXPECT_DOUBLE_EQ(s.documento().larghezza_mm, 210);
  EXPECT_DOUBLE_EQ(s.documento().altezza_mm, 297);
  EXPECT_DOUBLE_EQ(s.fondo_mm(), 297 - 10);
  s.fine_documento();
}

TEST_F(FormatoCartaTest, UnaRigaLungaVaACapoAlMargineDestro) {
  // Narrow right margin against a wide one: a long line wraps later.
  const QString lunga(200, QLatin1Char('x'));
  auto righe_di = [&](double destro) {
    formato = FormatoFoglio{10, 10, destro, 10, 210, 297};
    Superficie s;
    stampa(s, 0, lunga);
    std::vector<Passo> appoggio;
    int righe = 0;
    for (const Passo& p : passi_pagina(s.documento().pagine.front(), appoggio))
      if (p.tipo == TipoPasso::Testo) ++righe;
    return righe;
  };
  EXPECT_GT(righe_di(105), righe_di(10));
}

}  // namespace
}  // namespace tarvo::stampa
