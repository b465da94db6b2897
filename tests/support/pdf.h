// PDF checks of the report tests, with the Debian tools: qpdf checks a file's
// structure, pdftotext reads its text back, pdftoppm renders a page. A test
// that needs a tool which is not installed is skipped.
#pragma once

#include <QString>
#include <QStringList>
#include <QImage>

namespace tarvo::stampa {
struct Documento;
}

namespace tarvo::test {

// True when the program is on the PATH.
bool strumento_presente(const QString& programma);

// The output of `qpdf --check` when it finds a fault, else an empty text.
QString difetti_pdf(const QString& percorso);

// The text of a PDF as `pdftotext` reads it (in reading order: a run of
// blanks parts words, how many blanks is not told), pages apart by form
// feeds. The column a word starts at is left to the pixel comparison: the
// engines may place the end of a long line a pixel apart.
QString testo_pdf(const QString& percorso);

// Page `pagina` (from 1) rendered in grey at `dpi`.
QImage pagina_pdf(const QString& percorso, int pagina, int dpi = 50);

// Share of the pixels of one image whose grey differs by more than a quarter
// of the scale from every pixel of the other within two columns and one row
// (engines may place a glyph a pixel apart); 1 when the sizes differ.
double pixel_diversi(const QImage& a, const QImage& b);

// A held document written by our PDF writer and by Qt's engine, side by side.
struct ConfrontoPdf {
  QString difetti;      // qpdf's findings on our file, empty when sound
  QString testo;        // pdftotext of ours
  QString testo_qt;     // pdftotext of Qt's
  double diversi = 1;   // pixel_diversi of the first pages
};
ConfrontoPdf confronta_pdf(const stampa::Documento& d);

}  // namespace tarvo::test
