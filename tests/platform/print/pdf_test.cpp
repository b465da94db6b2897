/*
 * Sends held documents to the PDF destinations and checks the files that come out: their text,
 * page count, page size and look, which writer made them, and what a failed write leaves behind.
 * The drawn documents are built in one order: anteprima(true), inizio_documento, the drawing
 * calls, fine_documento, and only then documento(). All tests but the last are skipped when the
 * external PDF tools are missing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/print/destinazioni.h"
#include "platform/print/pdf.h"
#include "platform/print/superficie.h"
#include "support/pdf.h"
#include "support/disco_pieno.h"

namespace tarvo::stampa {
namespace {

bool strumenti_pdf() {
  return test::strumento_presente(QStringLiteral("qpdf")) && test::strumento_presente(QStringLiteral("pdftotext")) &&
         test::strumento_presente(QStringLiteral("pdftoppm"));
}

// A macro, not a function: GTEST_SKIP returns from the function it stands in, so it has to expand
// inside the test body to end the test.
#define SALTA_SENZA_STRUMENTI() \
  if (!strumenti_pdf()) GTEST_SKIP() << "qpdf and poppler-utils are not installed"

// A held document of fixed-pitch report lines: headings, columns of amounts,
// accented words, the euro sign, the macron rule, and a second page.
Documento libro(int pagine = 2) {
  Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.carattere(QStringLiteral("Courier New"));
  s.dimensione(8);
  for (int p = 1; p <= pagine; ++p) {
    s.stampa_riga(QStringLiteral("Libro giornale 2023                                   Foglio ") + QString::number(p));
    s.stampa_riga(QString(95, CARATTERE_RIGA));
    // The row number carries page and row, so rows differ across pages: page 2, row 7 starts with
    // 002007 and ends with the amount 1.234,07 padded to 14 characters.
    for (int i = 0; i < 40; ++i)
      s.stampa_riga(QStringLiteral("%1 01/03/2023 Fattura n. %2 perché è già più caro  Città d'Aò   %3 €")
                        .arg(p * 1000 + i, 6, 10, QLatin1Char('0'))
                        .arg(i)
                        .arg(QStringLiteral("1.234,%1").arg(i % 100, 2, 10, QLatin1Char('0')), 14));
    s.stampa_riga(QString());
    s.stampa_riga(QStringLiteral("          Totale pagina      ÀÈÉÌÒÙ àèéìòù          ( ) \\ righe   ") +
                  QString::number(40));
    // Breaks go only between pages: three pages take two calls, and the page counts expected below
    // rely on it.
    if (p < pagine) s.nuova_pagina();
  }
  s.fine_documento();
  return s.documento();
}

TEST(PdfDiretto, StessoTestoEStessaPaginaDelMotoreQt) {
  SALTA_SENZA_STRUMENTI();
  const test::ConfrontoPdf c = test::confronta_pdf(libro());
  EXPECT_EQ(c.difetti.toStdString(), "");
  EXPECT_EQ(c.testo.toStdString(), c.testo_qt.toStdString());
  // pdftotext gives a run of blanks inside a line as one
  EXPECT_TRUE(c.testo.contains(QStringLiteral("perché è già più caro Città d'Aò")));
  // Row 7 of each page has this amount; it shows that the euro sign can be extracted too.
  EXPECT_TRUE(c.testo.contains(QStringLiteral("1.234,07 €")));
  EXPECT_LT(c.diversi, 0.01);
}

TEST(PdfDiretto, FileValidoConLePagineELeDimensioni) {
  SALTA_SENZA_STRUMENTI();
  QTemporaryDir dir;
  struct Caso {
    const char* nome;
    Documento d;
    int pagine;
  };
  Documento vuoto;
  Documento orizzontale = libro(1);
  // The sizes are swapped after the lines were laid out, so only the sheet turns; the lines keep
  // the positions they had in portrait.
  std::swap(orizzontale.larghezza_mm, orizzontale.altezza_mm);
  orizzontale.orientamento = 1;
  // A document without pages must still give a valid PDF, with one page.
  for (const Caso& c : {Caso{"tre pagine", libro(3), 3}, Caso{"nessuna pagina", vuoto, 1},
                        Caso{"orizzontale", orizzontale, 1}}) {
    const QString percorso = dir.filePath(QString::fromLatin1(c.nome) + QStringLiteral(".pdf"));
    ASSERT_TRUE(invia_documento(c.d, *destinazione_pdf_diretta(percorso))) << c.nome;
    EXPECT_EQ(test::difetti_pdf(percorso).toStdString(), "") << c.nome;
    // pdftotext ends each page with a form feed, so counting them counts the pages.
    EXPECT_EQ(test::testo_pdf(percorso).count(QLatin1Char('\f')), c.pagine) << c.nome;
    const QImage prima = test::pagina_pdf(percorso, 1, 72);
    // At 72 dpi one pixel is one PDF point: 210 mm gives 595.28, rounded to 595. The tolerance of
    // 1 allows for the renderer rounding the other way.
    EXPECT_NEAR(prima.width(), std::lround(c.d.larghezza_mm / 25.4 * 72), 1) << c.nome;
    EXPECT_NEAR(prima.height(), std::lround(c.d.altezza_mm / 25.4 * 72), 1) << c.nome;
  }
  // The folder "manca" does not exist, so the file cannot be created; both destinations must
  // report that as false.
  EXPECT_FALSE(invia_documento(libro(1), *destinazione_pdf_diretta(dir.filePath(QStringLiteral("manca/x.pdf")))));
  EXPECT_FALSE(invia_documento(libro(1), *destinazione_pdf(dir.filePath(QStringLiteral("manca/x.pdf")))));
}

TEST(PdfDiretto, CarattereFuoriDalFontStampatoConUnAltroFont) {
  SALTA_SENZA_STRUMENTI();
  Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.stampa_riga(QStringLiteral("Visto ✓ Ωmega fine"));
  s.fine_documento();
  QTemporaryDir dir;
  const QString percorso = dir.filePath(QStringLiteral("f.pdf"));
  ASSERT_TRUE(invia_documento(s.documento(), *destinazione_pdf_diretta(percorso)));
  EXPECT_EQ(test::difetti_pdf(percorso).toStdString(), "");
  EXPECT_TRUE(test::testo_pdf(percorso).contains(QStringLiteral("Visto ✓ Ωmega fine"))) << test::testo_pdf(percorso).toStdString();
  // the check mark is inked, not left out
  Superficie senza;
  senza.anteprima(true);
  senza.inizio_documento();
  senza.stampa_riga(QStringLiteral("Visto   Ωmega fine"));
  senza.fine_documento();
  const QString percorso2 = dir.filePath(QStringLiteral("g.pdf"));
  ASSERT_TRUE(invia_documento(senza.documento(), *destinazione_pdf_diretta(percorso2)));
  // Text extraction can find a character that draws nothing, so the rendered pages are compared as
  // well: the second has a blank where the first has the check mark.
  EXPECT_GT(test::pixel_diversi(test::pagina_pdf(percorso, 1, 150), test::pagina_pdf(percorso2, 1, 150)), 0);
}

TEST(PdfDiretto, GraficaRegoleColoriESottolineato) {
  SALTA_SENZA_STRUMENTI();
  Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.stampa_riga(QStringLiteral("Riga prima"));
  s.penna(Qt::red, 0.5, 2);
  s.linea({15, 280}, {195, 280});
  s.riquadro(QRectF(15, 250, 50, 20), QColor(240, 240, 240));
  // Same rectangle as the box, and drawn after it, so that the text lies on top.
  s.testo_in(QRectF(15, 250, 50, 20), QStringLiteral("Totale (€)"), 1);
  s.sottolineato(true);
  s.colore_testo(Qt::blue);
  s.stampa_riga(QStringLiteral("Sottolineata"));
  s.fine_documento();
  const test::ConfrontoPdf c = test::confronta_pdf(s.documento());
  EXPECT_EQ(c.difetti.toStdString(), "");
  // Blanks and line breaks are collapsed on both sides, so this compares the words and their
  // order, not the spacing between the placed pieces.
  EXPECT_EQ(c.testo.simplified().toStdString(), c.testo_qt.simplified().toStdString());
  EXPECT_LT(c.diversi, 0.01);
}

TEST(PdfDiretto, LaPrimaPaginaGraficaVaAlMotoreQt) {
  SALTA_SENZA_STRUMENTI();
  QTemporaryDir dir;
  // Tells the writer from the raw bytes of the file: the direct writer's Producer entry gives
  // "nostro", its absence gives "qt". Each call writes the same path again.
  auto produttore = [&](const Documento& d) {
    const QString percorso = dir.filePath(QStringLiteral("s.pdf"));
    EXPECT_TRUE(invia_documento(d, *destinazione_pdf(percorso)));
    QFile f(percorso);
    f.open(QIODevice::ReadOnly);
    return f.readAll().contains("/Producer (Tarvo)") ? QStringLiteral("nostro") : QStringLiteral("qt");
  };
  EXPECT_EQ(produttore(libro(1)), QStringLiteral("nostro"));
  Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  // Text placed in a rectangle, instead of a report line from stampa_riga, is what sends this page
  // to the Qt engine.
  s.testo_in(QRectF(15, 20, 50, 20), QStringLiteral("Etichetta"), 0);
  s.fine_documento();
  EXPECT_EQ(produttore(s.documento()), QStringLiteral("qt"));
}

// A PDF the disk cannot hold, from either writer: the earlier file stays
// and nothing is left beside it.
TEST(PdfDiretto, UnPdfCheIlDiscoNonContieneLasciaQuelloDiPrima) {
  Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.testo_in(QRectF(15, 20, 50, 20), QStringLiteral("Etichetta"), 0);
  s.fine_documento();
  const Documento grafico = s.documento();
  QTemporaryDir dir;
  const QString percorso = dir.filePath(QStringLiteral("stampa.pdf"));
  for (const qint64 byte : {qint64(0), qint64(3000)}) {
    // Each round starts from a good one-page file. The failing direct write uses two pages, so its
    // output would differ from the file that has to survive.
    ASSERT_TRUE(invia_documento(libro(1), *destinazione_pdf_diretta(percorso)));
    test::verifica_disco_pieno(
        percorso, [&] { return invia_documento(libro(2), *destinazione_pdf_diretta(percorso)); }, byte);
    test::verifica_disco_pieno(percorso, [&] { return invia_documento(grafico, *destinazione_pdf_qt(percorso)); }, byte);
    // The same graphic document through the destination that picks the writer, so the failure must
    // also come back through that choice.
    test::verifica_disco_pieno(percorso, [&] { return invia_documento(grafico, *destinazione_pdf(percorso)); }, byte);
  }
  // With the disk limit gone the write succeeds again, and the folder must hold this one file,
  // with no partial file from the failed attempts.
  EXPECT_TRUE(invia_documento(grafico, *destinazione_pdf_qt(percorso)));
  EXPECT_EQ(test::nomi_nella_cartella(dir.path()), QStringList{QStringLiteral("stampa.pdf")});
}

}  // namespace
}  // namespace tarvo::stampa

#undef SALTA_SENZA_STRUMENTI
