/*
 * Checks the drawing of label sheets by reading back the recorded steps, with no real printer. A
 * job from lavoro and a list of labels go to componi_etichette, stampa_etichetta_singola or
 * componi_anteprima, which draw on a Superficie. When the last argument is false the pages are
 * read from the registered printer, set up before composing; when it is true, and for the preview,
 * they are read from the surface's own document through pagina_in_chiaro. The helpers testi and
 * conta then pick out texts and boxes, whose positions are in mm.
 */
#include "labels/stampa_etichette.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "platform/print/superficie.h"
#include "support/stampante.h"

namespace tarvo::etichette {
namespace {

// Columns and rows are held as text, while sizes and margins are numbers in mm. Alignment 0 puts
// the text at the top left corner of its cell, so the expected corners are margin plus whole
// cells.
LavoroEtichette lavoro(int colonne, int righe) {
  LavoroEtichette l;
  l.imp.colonne = QString::number(colonne);
  l.imp.righe = QString::number(righe);
  l.imp.larghezza = 70;
  l.imp.altezza = 37;
  l.imp.margine_sinistro = 5;
  l.imp.margine_alto = 10;
  l.imp.allineamento_testo = 0;
  return l;
}

std::vector<Etichetta> numerate(int n) {
  std::vector<Etichetta> v;
  // Numbered from 1, so the label at index i of the first page reads i + 1. The empty second field
  // means no bar code.
  for (int i = 1; i <= n; ++i) v.push_back({QStringLiteral("Etichetta %1").arg(i), {}});
  return v;
}

// The texts of a page with the top-left corner of their block, in mm.
struct TestoPosto {
  QString testo;
  QPointF angolo;
};
std::vector<TestoPosto> testi(const stampa::Pagina& p) {
  std::vector<TestoPosto> out;
  for (const auto& s : p.passi)
    if (s.tipo == stampa::TipoPasso::Testo) out.push_back({s.testo, s.area.topLeft()});
  return out;
}

// An invalid colour, the default, counts the steps of that kind whatever their background.
int conta(const stampa::Pagina& p, stampa::TipoPasso tipo, const QColor& sfondo = QColor()) {
  int n = 0;
  for (const auto& s : p.passi)
    if (s.tipo == tipo && (!sfondo.isValid() || s.sfondo == sfondo)) ++n;
  return n;
}

TEST(StampaEtichette, SheetsOfTypedLabelsGoToThePrinterCellByCell) {
  test::StampanteRegistrata stampante;
  stampa::Superficie s;
  componi_etichette(s, lavoro(3, 8), numerate(30), false);
  const auto& pag = stampante.registro.pagine;
  // A sheet of 3 x 8 holds 24 labels, so 30 fill one page and leave 6 for the second.
  ASSERT_EQ(pag.size(), 2u);
  EXPECT_EQ(stampante.registro.lavori_finiti, 1);
  // Twips turned into mm at 56.7 each: 297 mm, the height of A4.
  EXPECT_NEAR(stampante.registro.altezza_mm, 16839.9 / 56.7, 1e-9);
  const auto primo = testi(pag[0].passi);
  ASSERT_EQ(primo.size(), 24u);
  EXPECT_EQ(primo[0].testo, "Etichetta 1");
  EXPECT_NEAR(primo[0].angolo.x(), 5, 1e-9);
  EXPECT_NEAR(primo[0].angolo.y(), 10, 1e-9);
  EXPECT_NEAR(primo[4].angolo.x(), 5 + 70, 1e-9);  // row 2, column 2
  EXPECT_NEAR(primo[4].angolo.y(), 10 + 37, 1e-9);
  const auto secondo = testi(pag[1].passi);
  ASSERT_EQ(secondo.size(), 6u);
  EXPECT_EQ(secondo[5].testo, "Etichetta 30");
  // Label 30 is the sixth on its page: cells fill along the row, so it stands in row 2, column 3,
  // two widths from the margin.
  EXPECT_NEAR(secondo[5].angolo.x(), 5 + 140, 1e-9);
  EXPECT_NEAR(secondo[5].angolo.y(), 10 + 37, 1e-9);
}

TEST(StampaEtichette, PageCountsAndTheEmptyRun) {
  struct Caso {
    int etichette, colonne, righe;
    size_t pagine;
  };
  // 48 labels fill two sheets exactly, with no blank third one; 401 on sheets of 200 leave one
  // label on a third page; no labels still give one page, empty, and a finished job.
  const Caso casi[] = {{48, 3, 8, 2}, {401, 10, 20, 3}, {0, 3, 8, 1}};
  for (const Caso& c : casi) {
    test::StampanteRegistrata stampante;
    stampa::Superficie s;
    componi_etichette(s, lavoro(c.colonne, c.righe), numerate(c.etichette), false);
    EXPECT_EQ(stampante.registro.pagine.size(), c.pagine) << c.etichette;
    EXPECT_EQ(stampante.registro.lavori_finiti, 1);
    if (c.etichette == 401) {
      EXPECT_EQ(testi(stampante.registro.pagine[2].passi).size(), 1u);
    }
    // The page count above is only an EXPECT, so the list may be empty here and must be checked
    // before indexing.
    if (c.etichette == 0 && !stampante.registro.pagine.empty()) {
      EXPECT_TRUE(testi(stampante.registro.pagine[0].passi).empty());
    }
  }
}

TEST(StampaEtichette, SingleLabelAtItsRowAndColumn) {
  test::StampanteRegistrata stampante;
  stampa::Superficie s;
  LavoroEtichette l = lavoro(2, 8);
  l.imp.carta = CARTA_PERSONALIZZATA;
  // With custom paper the page height comes from this field, in place of the 297 mm of the first
  // test.
  l.imp.altezza_carta = 200;
  // Row 3, column 2, both counted from 1: the corner is at 5 + 1 x 70 and 10 + 2 x 37 mm.
  stampa_etichetta_singola(s, l, {testo_digitato({"a", "b", "", "d", "e"}), {}}, 3, 2, false);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_NEAR(stampante.registro.altezza_mm, 200, 1e-9);
  const auto t = testi(stampante.registro.pagine[0].passi);
  ASSERT_EQ(t.size(), 1u);
  // The empty third line is kept as a blank row, so the lines typed below it do not move up.
  EXPECT_EQ(t[0].testo, "a\nb\n\nd\ne");
  EXPECT_NEAR(t[0].angolo.x(), 5 + 70, 1e-9);
  EXPECT_NEAR(t[0].angolo.y(), 10 + 2 * 37, 1e-9);
}

TEST(StampaEtichette, TextPlacedByItsCodeAndClippedToTheCell) {
  LavoroEtichette l = lavoro(1, 1);
  l.imp.larghezza = 30;
  l.imp.altezza = 10;  // room for two lines of Courier New 10
  const QString lungo = QString(60, 'X');
  for (int codice : {4, 8}) {
    l.imp.allineamento_testo = codice;
    stampa::Superficie s;
    componi_etichette(s, l, {{"uno\r" + lungo + "\rtre", {}}}, true);
    const auto t = testi(stampa::pagina_in_chiaro(s.documento().pagine[0]));
    ASSERT_EQ(t.size(), 1u);
    const QStringList righe = t[0].testo.split('\n');
    // "tre" does not fit in the height and is dropped whole.
    ASSERT_EQ(righe.size(), 2) << codice;
    EXPECT_EQ(righe[0], "uno");
    // The cut depends on the width of the font, so the check only asks that some of the 60
    // characters went and more than 10 stayed.
    EXPECT_GT(righe[1].size(), 10);
    EXPECT_LT(righe[1].size(), 60);
    for (const auto& p : stampa::pagina_in_chiaro(s.documento().pagine[0]).passi)
      if (p.tipo == stampa::TipoPasso::Testo) {
        // The horizontal placing is the remainder by 3: code 4 gives 1 and code 8 gives 2.
        EXPECT_EQ(p.allineamento, codice % 3);
        // The cell runs from the 10 mm margin to 20 mm, and the text must stay inside it for both
        // codes.
        EXPECT_GE(p.area.top(), 10 - 1e-9);
        EXPECT_LE(p.area.bottom(), 20 + 1e-9);
      }
  }
}

TEST(StampaEtichette, BarCodesAsBoxesOnlyWhereTheLabelHasOne) {
  test::StampanteRegistrata stampante;
  stampa::Superficie s;
  LavoroEtichette l = lavoro(2, 2);
  l.codice_barre = true;
  l.allineamento_codice = 5;
  componi_etichette(s, l, {{"a", "1234567890128"}, {"b", ""}, {"c", "4006381333931"}}, false);
  const auto& p = stampante.registro.pagine[0].passi;
  // A white box per code, then one black box per bar: EAN-13 has 30 bars.
  EXPECT_EQ(conta(p, stampa::TipoPasso::Riquadro, Qt::white), 2);
  EXPECT_EQ(conta(p, stampa::TipoPasso::Riquadro, Qt::black), 60);
  QStringList cifre;
  for (const auto& t : testi(p))
    if (t.testo != "a" && t.testo != "b" && t.testo != "c") cifre << t.testo;
  // The digits may be drawn in several pieces, so they are joined before comparing; both numbers
  // come out in label order.
  EXPECT_EQ(cifre.join(""), "12345678901284006381333931");
  // Placed bottom right of the first cell, the code's size in twips.
  for (const auto& st : p.passi)
    if (st.tipo == stampa::TipoPasso::Riquadro && st.sfondo == Qt::white) {
      // 2115 twips are about 37.3 mm. The break below leaves only the first code's box checked.
      EXPECT_NEAR(st.area.width(), 2115 / 56.7, 1e-6);
      EXPECT_NEAR(st.area.bottom(), 10 + 37, 1e-6);
      break;
    }

  stampa::Superficie t;
  l.opzioni.mostra_numero = false;
  componi_etichette(t, l, {{"a", "1234567890128"}}, true);
  const auto q = stampa::pagina_in_chiaro(t.documento().pagine[0]);
  // With the number hidden the label's own "a" is the one text left.
  EXPECT_EQ(testi(q).size(), 1u);
  // Starting values beyond any real bar, so the first one found replaces both.
  double corte = 1e9, lunghe = 0;
  for (const auto& st : q.passi)
    if (st.tipo == stampa::TipoPasso::Riquadro && st.sfondo == Qt::black) {
      corte = std::min(corte, st.area.height());
      lunghe = std::max(lunghe, st.area.height());
    }
  EXPECT_NEAR(lunghe - corte, 25 / 56.7, 1e-6);  // guard bars longer by the notch
  // The check digit of 123456789012 is 8, so a code ending in 7 is refused.
  EXPECT_FALSE(disegna_ean13(t, QRectF(0, 0, 30, 20), "1234567890127", {}));
}

TEST(StampaEtichette, PictureScaledDownIntoItsCellAndThePreviewRuled) {
  QTemporaryDir dir;
  QImage img(1000, 500, QImage::Format_RGB32);
  img.fill(Qt::blue);
  // At 3780 dots per metre the picture is about 265 x 132 mm, far larger than the cell. Fitting it
  // to the 70 mm width gives 35 mm of height, which keeps the 2 to 1 shape.
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  const QString percorso = dir.filePath("logo.png");
  ASSERT_TRUE(img.save(percorso));
  LavoroEtichette l = lavoro(3, 8);
  l.immagine = true;
  l.imp.immagine = percorso;
  l.imp.allineamento_immagine = 7;
  stampa::Superficie s;
  componi_anteprima(s, l, {testo_digitato({"x", "", "", "", ""}), {}});
  ASSERT_EQ(s.numero_pagine(), 1);
  EXPECT_TRUE(s.in_anteprima());
  const auto p = stampa::pagina_in_chiaro(s.documento().pagine[0]);
  // The preview repeats its single label over all 3 x 8 cells, with a picture, a text and a ruled
  // box in each.
  EXPECT_EQ(conta(p, stampa::TipoPasso::Immagine), 24);
  EXPECT_EQ(conta(p, stampa::TipoPasso::Riquadro), 24);
  EXPECT_EQ(testi(p).size(), 24u);
  for (const auto& st : p.passi)
    if (st.tipo == stampa::TipoPasso::Immagine) {
      EXPECT_NEAR(st.area.width(), 70, 1e-6);
      EXPECT_NEAR(st.area.height(), 35, 1e-6);
      EXPECT_NEAR(st.area.top(), 10 + 1, 1e-6);  // centred in the 37 mm cell
      break;
    }
}

}  // namespace
}  // namespace tarvo::etichette
