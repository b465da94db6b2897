// The PDF writer of the report surface. It streams a document page by page
// into the file: each page's drawing steps become one content stream (the
// lines of flowing text one show-text operator each, at their column; rules
// and boxes as path operators; positioned texts laid out as the text engine
// lays them out; pictures as image objects), deflated through one reused
// zlib stream and written as soon as the page arrives. Only the fonts' glyphs
// that the document used are embedded, each font once, at the end, with the
// table that maps them back to their characters, so the text of the file can
// be extracted and searched. A character that the font lacks is drawn with
// the font that the text engine falls back to for it.
#pragma once

#include <QString>
#include <memory>

#include "platform/print/destinazioni.h"

namespace tarvo::stampa {

// A PDF file written by our own writer (above), page by page.
std::unique_ptr<Destinazione> destinazione_pdf_diretta(const QString& percorso);

// A PDF file written by Qt's PDF engine, page by page (the engine behind the
// printers on Linux).
std::unique_ptr<Destinazione> destinazione_pdf_qt(const QString& percorso);

}  // namespace tarvo::stampa
