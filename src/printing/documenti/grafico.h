// Graphic ("tipo 2") layouts: a head band and a tail band of boxes and lines
// placed in centimetres on the page, and a body table of up to 30 columns
// with one document line per row. The layout as the print reads it from
// "modulo2", "modulo2c" and "modulo2r", the field codes where a graphic
// cell resolves them otherwise than the character grid, and the renderer.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

#include "core/record/moduli.h"
#include "printing/documenti/codici_campo.h"

namespace tarvo::stampa {
class Superficie;
}

namespace tarvo::documenti {

constexpr int MAX_ELEMENTI_GRAFICI = 999;
constexpr int MAX_COLONNE_GRAFICHE = 30;

// A whole graphic layout: the header, the elements 1..n in number order
// (up to the first number without a record) and the columns 1..30 (a
// missing one stays empty).
struct ModuloGrafico {
  RecModulo2 testata;
  std::vector<RecModulo2Campo> elementi;
  std::array<RecModulo2Colonna, MAX_COLONNE_GRAFICHE + 1> colonne;  // 1..30; element 0 unused
};

// How a layout's read ended.
enum class LetturaModulo2 {
  Letto,    // header, elements and columns read whole
  Assente,  // no header of that name (or an empty name)
  Fallita,  // a read (or an open) failed: told under its archive; `out` is left empty
};

// Reads the layout `nome` from the three files (opened on handles of their
// own and closed again). The print stops at the first element number
// without a record; the designer (`oltre_le_lacune`) reads every number
// 1..999 that has one, each element carrying the number of its key in
// `numero`. A read that fails anywhere gives no layout at all, never a part
// of one.
[[nodiscard]] LetturaModulo2 leggi_modulo_grafico(const QString& nome, ModuloGrafico& out,
                                                  bool oltre_le_lacune = false);

// The text a graphic box or cell prints for a field code as the layout
// stores it ("[001]": the three characters after the first are the code),
// unchanged and never cut to a width: the character grid's value, except
// the page number without its blank, the description cut to 30 characters,
// the additional description of a line without article taken from the
// line's description, the delivery-note number without the "0" of an empty
// slot, and the quantity total written also when it is 0. A code the table
// does not hold gives the empty text.
QString risolvi_campo_modulo2(const QString& codice_richiesto, const DatiStampa& d);

// The pages a document of `righe_documento` lines takes at `righe` rows a
// page: at least one.
int pagine_grafiche(int righe_documento, int righe);

// Pieces of a graphic page that the renderer and the designer's preview
// draw alike.

// A colour as the layouts hold it (a Windows RGB value, red in the lowest
// byte, kept in a double) as the surface takes it.
QColor colore_modulo(double rgb);

// Millimetres of a layout's measure in centimetres, and of a pen width in
// millimetres, as the page takes them: written with one decimal, halves up
// ("00.0cm", "0.0mm"), so the print and the designer's preview put every
// edge at the same tenth.
double misura_grafica_mm(double cm);
double spessore_grafico_mm(double mm);

// Where the text of a box or of a body cell is drawn: the cell less a
// margin at the left and the right, so a text aligned to an edge stays
// inside its cell.
QRectF area_testo_grafico(const QRectF& cella);

// Height of one text line of a font size, in millimetres: the height of a
// box or body row that has none of its own.
double altezza_riga_grafica_mm(double punti);

// The edges of a box or of the body table's cells. A word that names none
// keeps the style in force.
enum class BordiGrafici { Nessuno, Basso, Alto, AltoBasso, Tutti, Righe, Colonne };
BordiGrafici bordi_riquadro(const QString& parola, BordiGrafici in_vigore);  // "Nessuno", "In basso", ...
BordiGrafici bordi_tabella(const QString& parola, BordiGrafici in_vigore);   // "Nessuno", "Tutti", "Righe", "Colonne"

// 0 left, 1 centred, 2 right for "Sinistra", "Centro", "Destra"; `in_vigore`
// for any other word.
int allineamento_grafico(const QString& parola, int in_vigore);

// Background of a cell, then its edges in the pen given.
void sfondo_cella(stampa::Superficie& s, const QRectF& r, const QColor& colore);
void bordi_cella(stampa::Superficie& s, const QRectF& r, BordiGrafici stile, const QColor& colore,
                 double spessore_mm);

// The picture of a box: only a bare file name of the folder "ImmaginiModuli"
// of the data folder is taken (no path, no ".."), scaled to fit the box with
// its proportions, placed by the alignment code. A name that is no bare file
// name, or a file that is missing or unreadable, draws nothing; with
// `avvisa` it is named in a message. False when nothing was drawn.
[[nodiscard]] bool immagine_riquadro(stampa::Superficie& s, const QRectF& r, const QString& nome, int allineamento,
                       bool avvisa);

struct DocumentoPronto;

// Composes one copy through the graphic layout of `p` on the surface: on
// every page the head band's boxes, the body table with the page's lines and
// the head band's lines; the tail band once, on the last page. A picture is
// taken only from the folder "ImmaginiModuli" of the data folder, by a bare
// file name: any other name (a path, "..") is refused with a message and the
// box is drawn without it; a picture that is missing is left out with a
// warning. The print goes on.
void Stampamodulo2x(stampa::Superficie& s, DocumentoPronto& p);

}  // namespace tarvo::documenti
