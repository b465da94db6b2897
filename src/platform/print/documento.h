// A composed print document, kept apart from any window or printer: the page
// format and a list of pages, each a list of drawing steps in millimetres
// from the top-left corner of the sheet. The preview draws it page by page,
// the printer and PDF back ends replay it, tests read it as text.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tarvo::stampa {

// The rule character of the fixed-pitch reports (code 175 of the Windows
// Western code page, the macron).
inline constexpr char16_t CARATTERE_RIGA = 0x00AF;

// Font of a text step; the document keeps each distinct one once.
struct Carattere {
  QString nome;          // family as it will be drawn (after substitution)
  double dimensione = 10;  // points
  bool grassetto = false;
  bool corsivo = false;
  bool sottolineato = false;
  double interlinea_mm = 0;  // line advance in millimetres
  double ascesa_mm = 0;      // baseline distance from the top of the line
  double larghezza_latin1_mm = 0;  // advance of its widest Latin-1 character
  bool operator==(const Carattere& a) const {
    return nome == a.nome && dimensione == a.dimensione && grassetto == a.grassetto &&
           corsivo == a.corsivo && sottolineato == a.sottolineato;
  }
};

enum class TipoPasso : uint8_t { Testo, Linea, Riquadro, Immagine };

// One drawing step. Text: `testo` from the top-left of `area` (its width and
// height bound the text only for positioned text, `allineamento` 0 left,
// 1 centred, 2 right). Line: from area.topLeft() to area.bottomRight().
// Box: `area` outlined with the pen, filled when `sfondo` is valid.
// Picture: the file `testo` scaled into `area`.
struct Passo {
  TipoPasso tipo = TipoPasso::Testo;
  QRectF area;
  QString testo;
  int carattere = 0;   // index in Documento::caratteri
  int riga = -1;       // line slot of the page for flowing text, -1 otherwise
  int allineamento = 0;
  QColor colore = Qt::black;  // text or pen colour
  QColor sfondo;              // box fill, invalid for none
  double spessore_mm = 0.2;   // pen width
  int stile_penna = 0;        // 0 solid, 2 dotted
};

struct Pagina {
  double margine_sinistro_mm = 0;
  double margine_alto_mm = 0;
  // The steps of the page being composed. A page held for the preview is
  // packed when it closes: its steps go deflated into `compattata` and
  // `passi` is emptied, so a book of thousands of pages stays small. Read
  // them with pagina_in_chiaro() or passi_pagina().
  std::vector<Passo> passi;
  QByteArray compattata;
};

// Packs the steps of a page into `compattata` and empties `passi`; a page
// already packed is left as it is.
void compatta_pagina(Pagina& p);

// The page with its steps unpacked (a copy of it when it is not packed).
Pagina pagina_in_chiaro(const Pagina& p);

// The steps of a page: its own when it is not packed, else unpacked into
// `appoggio`, which the answer refers to then.
const std::vector<Passo>& passi_pagina(const Pagina& p, std::vector<Passo>& appoggio);

struct Documento {
  double larghezza_mm = 210;  // sheet size as oriented
  double altezza_mm = 297;
  int orientamento = 0;       // 0 portrait, 1 landscape
  std::vector<Carattere> caratteri;
  std::vector<Pagina> pagine;

  // Index of a font in `caratteri`, added when new.
  int indice_carattere(const Carattere& c);
};

// Millimetres of a measure text: a number with a point or comma as decimal
// separator followed by "mm", "cm", "in" or "pt", or without a unit in twips
// ("15mm" gives 15, "03.5cm" 35, "1440" 25.4). False, leaving `mm` alone, for
// a text that is not such a measure.
bool misura_mm(const QString& testo, double& mm);

// True when the font family is installed.
bool carattere_presente(const QString& nome);

// The family that prints a requested font: the font itself when installed;
// for "Courier New" when absent, "Liberation Mono", which has its metrics.
QString carattere_effettivo(const QString& nome);

// The families a print can use, sorted without regard to case: the
// installed ones, and "Courier New" when only its twin Liberation Mono is
// installed (carattere_effettivo prints it with that one).
QStringList caratteri_stampa();

// Fills the line advance, the ascent and the widest Latin-1 character of a
// font from its metrics (independent of the screen resolution).
void misura_carattere(Carattere& c);

// Width in millimetres of a text in a font.
double larghezza_testo_mm(const Carattere& c, const QString& testo);

// True when a text is no wider than `mm` in a font measured by
// misura_carattere. A text of printable Latin-1 characters short enough that
// even the widest of them would fit is answered without measuring it (the
// lines of the fixed-pitch reports); any other text is measured.
bool entra_in_larghezza(const Carattere& c, const QString& testo, double mm);

}  // namespace tarvo::stampa
