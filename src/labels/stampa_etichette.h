// Drawing sheets of labels on a report surface: one engine for the typed
// text, the customers and suppliers, the articles, the single label and the
// ruled preview; each label's text, picture or EAN-13 bar code placed in its
// cell by the nine placement codes.
#pragma once

#include <QRectF>
#include <QString>
#include <array>
#include <vector>

#include "labels/foglio_etichette.h"

namespace tarvo::stampa {
class Superficie;
}

namespace tarvo::etichette {

// The bar-code settings, in twips.
struct OpzioniCodiceBarre {
  int altezza = 1470;          // Spin1, 735..3855
  int larghezza = 2115;        // Spin2, 1665..8115
  int bordo_verticale = 1;     // Spin3: white above and below the code
  int bordo_orizzontale = 1;   // Spin4: white left and right of it
  int tacca = 25;              // Spin5: how much longer the guard bars are
  bool mostra_numero = true;   // Check3
};
// Upper bounds of the two borders for a code of that height or width.
int limite_bordo_verticale(int altezza);
int limite_bordo_orizzontale(int larghezza);

// Draws the EAN-13 code of 12 or 13 digits (the 13th must be its check
// digit) in `area` (millimetres): a white box, the bars of libzint's vector
// output as filled boxes inside the borders, the guard bars `tacca` twips
// longer, and the digits under the bars when they are shown. False, drawing
// nothing, for a code libzint refuses.
bool disegna_ean13(stampa::Superficie& s, const QRectF& area, const QString& codice, const OpzioniCodiceBarre& o);

// One label: its text (lines separated by a carriage return) and its bar
// code (13 digits; empty for none). A run's labels are a vector of these,
// whose size is the run's `numero_etichette`.
struct Etichetta {
  QString testo_etichetta;
  QString barre_etichetta;
};

// The typed text of the five lines, joined by carriage returns.
QString testo_digitato(const std::array<QString, 5>& righe);

// Everything a run reads of the window besides its labels.
struct LavoroEtichette {
  ImpostazioniEtichette imp;
  bool immagine = false;         // check1: the picture of imp.immagine on every label
  bool codice_barre = false;     // check2: each label's bar code
  int allineamento_codice = 0;   // combo3
  OpzioniCodiceBarre opzioni;
  double larghezza_carta_mm = 210;  // the printer's paper width
};

// A run of labels: every cell, sheet after sheet, as many sheets as the
// labels need (none: a document opened and closed at once). One run serves
// the typed text (`stampa_etichette_testo`, the same label repeated), the
// customers or suppliers (`stampa_etichette_clifor`) and the articles with
// their own bar codes (`stampa_etichette_articoli`). `anteprima`
// holds the document on the surface; otherwise its pages go to the printer
// as they close. Text is clipped to its cell, a picture or bar code larger
// than its cell scaled down with its proportions.
void componi_etichette(stampa::Superficie& s, const LavoroEtichette& l, const std::vector<Etichetta>& etichette,
                       bool anteprima);

// One label at (riga, colonna), from 1, of one sheet.
void stampa_etichetta_singola(stampa::Superficie& s, const LavoroEtichette& l, const Etichetta& e, int riga,
                               int colonna, bool anteprima);

// The preview: one sheet held on the surface, every cell holding `e`, each
// cell outlined.
void componi_anteprima(stampa::Superficie& s, const LavoroEtichette& l, const Etichetta& e);

// Where a placement code puts a box of `dimensione` in `cella` (0..2 top,
// 3..5 bottom, 6..8 middle; left, centre, right in each group).
QRectF piazza(const QRectF& cella, QSizeF dimensione, int codice);

}  // namespace tarvo::etichette
