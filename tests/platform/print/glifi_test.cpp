#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/print/destinazioni.h"
#include "platform/print/documento.h"

namespace tarvo::stampa {
namespace {

// A page of fixed-pitch report lines drawn on a 300-dpi image, by the text
// engine or, with `glifi`, from the glyphs of the characters.
QImage disegna(const Documento& d, GlifiRighe* glifi) {
  QImage img(1900, 500, QImage::Format_Grayscale8);
  img.setDotsPerMeterX(11811);  // 300 dpi
  img.setDotsPerMeterY(11811);
  img.fill(Qt::white);
  QPainter p(&img);
  disegna_pagina(p, d, d.pagine.at(0), {}, glifi);
  p.end();
  return img;
}

Documento pagina(const QStringList& righe, bool grassetto = false, const char* nome = "Courier New") {
  Documento d;
  Carattere c;
  c.nome = carattere_effettivo(QString::fromLatin1(nome));
  c.dimensione = 8;
  c.grassetto = grassetto;
  misura_carattere(c);
  d.caratteri.push_back(c);
  Pagina p;
  double y = 5;
  for (int i = 0; i < righe.size(); ++i) {
    Passo s;
    s.area = QRectF(5, y, 180, c.interlinea_mm);
    s.testo = righe[i];
    s.riga = i;
    p.passi.push_back(s);
    y += c.interlinea_mm;
  }
  d.pagine.push_back(p);
  return d;
}

// Ink of one image row band: the first and last inked columns and how much ink.
struct Inchiostro {
  int primo = -1, ultimo = -1;
  long totale = 0;
};
Inchiostro inchiostro(const QImage& img, int da, int a) {
  Inchiostro i;
  for (int y = da; y < a; ++y) {
    const uchar* r = img.constScanLine(y);
    for (int x = 0; x < img.width(); ++x)
      if (r[x] < 128) {
        if (i.primo < 0 || x < i.primo) i.primo = x;
        i.ultimo = std::max(i.ultimo, x);
        i.totale += 255 - r[x];
      }
  }
  return i;
}

TEST(GlifiRighe, UnaRigaDisegnataDaiGlifiSembraQuellaDelMotoreDiTesto) {
  // Report rows with blanks, accented letters, amounts and the macron rule:
  // each line inks the same columns, by the same amount, as the text engine
  // draws it (glyph edges may shade differently by a fraction of a pixel).
  const QStringList righe = {QString(99, QChar(CARATTERE_RIGA)),
                             QStringLiteral("0000001 12/03/2024      12 10/03/2024     7"),
                             QStringLiteral("  Società più & C.                     Banca Popolare c/c 1234      1.234,50"),
                             QStringLiteral("   "),
                             QStringLiteral("Totali progressivi: Dare ~{}|\\ \"'`^ ×÷ÿ ¡¿")};
  const Documento d = pagina(righe);
  GlifiRighe glifi;
  QImage dispositivo(1, 1, QImage::Format_Grayscale8);
  dispositivo.setDotsPerMeterX(11811);
  dispositivo.setDotsPerMeterY(11811);
  ASSERT_NE(glifi.font(0, d.caratteri[0], &dispositivo), nullptr);  // the rows go by the glyphs
  const QImage motore = disegna(d, nullptr);
  const QImage dai_glifi = disegna(d, &glifi);
  const double h = d.caratteri[0].interlinea_mm * 300 / 25.4;
  const double y0 = 5 * 300 / 25.4;
  for (int i = 0; i < righe.size(); ++i) {
    const int da = int(y0 + i * h), a = int(y0 + (i + 1) * h);
    const Inchiostro m = inchiostro(motore, da, a), g = inchiostro(dai_glifi, da, a);
    EXPECT_NEAR(g.primo, m.primo, 1) << i;
    EXPECT_NEAR(g.ultimo, m.ultimo, 1) << i;
    EXPECT_NEAR(double(g.totale), double(m.totale), 0.02 * m.totale + 1) << i;
  }
}

TEST(GlifiRighe, RigheFuoriLatin1InGrassettoOProporzionaliVannoAlMotoreDiTesto) {
  // Lines the glyphs cannot draw come out exactly as the text engine draws
  // them: a character outside Latin-1, a bold font, a proportional font.
  struct Caso {
    const char* nome;
    bool grassetto;
    QString riga;
  } casi[] = {{"Courier New", false, QStringLiteral("Totale € 1.234,50 — fine")},
              {"Courier New", true, QStringLiteral("Totale 1.234,50")},
              {"Liberation Sans", false, QStringLiteral("Totale 1.234,50 iiii WWWW")}};
  for (const Caso& c : casi) {
    const Documento d = pagina({c.riga}, c.grassetto, c.nome);
    GlifiRighe glifi;
    EXPECT_EQ(disegna(d, &glifi), disegna(d, nullptr)) << c.nome << " " << c.riga.toStdString();
  }
}

}  // namespace
}  // namespace tarvo::stampa
