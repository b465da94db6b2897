// The print of the spreadsheet window's sheet on the report surface.
#pragma once

namespace tarvo {

class FoglioDati;
namespace stampa {
class Superficie;
}

// Composes the sheet's filled area (row 1, column 1 to the last filled row
// and column) as pages on `s`: columns and rows at their widths and heights,
// the cells' fonts, alignment, fill and borders, the grid lines when the
// sheet's print settings ask for them, the page header at the top and the
// footer at the bottom of every page, portrait or landscape as set. Pages go
// down the rows first, then across the columns; a column or row wider than
// the page is cut at the page's edge. Left and top margins are the print
// parameters, paper and margins those of the page format when one was
// confirmed. With `anteprima` the document is held (for the preview or a
// later print); without, it goes to the default printer. False, with nothing
// composed, for an empty sheet.
[[nodiscard]] bool stampa_foglio(const FoglioDati& foglio, stampa::Superficie& s, bool anteprima);

}  // namespace tarvo
