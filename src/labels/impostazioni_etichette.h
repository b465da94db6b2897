// The settings of a label sheet that the label file keeps, and the label
// file itself: 22 lines in the Western Windows code page, each ended by CR LF.
#pragma once

#include <QString>
#include <array>

namespace tarvo::etichette {

// The longest length of a sheet, in millimetres, that a label file may give
// (paper height, label width and height, margins; either sign).
inline constexpr double LUNGHEZZA_MASSIMA_MM = 10000;

// Paper options (line 1 of the file).
inline constexpr int CARTA_A4 = 1;
inline constexpr int CARTA_11_POLLICI = 2;
inline constexpr int CARTA_12_POLLICI = 3;
inline constexpr int CARTA_PERSONALIZZATA = 4;

struct CarattereEtichetta {
  QString nome = QStringLiteral("Courier New");
  double dimensione = 10;  // points
  bool grassetto = false, corsivo = false, barrato = false, sottolineato = false;
};

// The 22 values of the file, as the window's controls hold them.
struct ImpostazioniEtichette {
  int carta = CARTA_A4;          // line 1
  double altezza_carta = 0;      // text25, millimetres (line 2)
  QString colonne, righe;        // text1, text2 as typed (lines 3, 4)
  double larghezza = 0;          // text3, millimetres (line 5, value x 10)
  double altezza = 0;            // text4 (line 6)
  double margine_sinistro = 0;   // text5 (line 7)
  double margine_alto = 0;       // text6 (line 8)
  CarattereEtichetta carattere;  // lines 9 to 14
  int allineamento_testo = 6;    // combo1 (line 15)
  QString immagine;              // text20, the picture's path (line 16)
  int allineamento_immagine = 0; // Combo2 (line 17)
  std::array<QString, 5> testi;  // testo1..testo5 (lines 18 to 22)
};

// The 22 lines as the file holds them, without their line ends: numbers of
// lines 5 to 8, 10, 15 and 17 with a blank before (a minus for a negative)
// and one after, a fraction with the decimal comma (" 700 ", " 125,5 ");
// line 2 with its blank before and the point ("  280" never: " 280").
std::array<QString, 22> righe_file_eti(const ImpostazioniEtichette& imp);

// The caption of the first text value that the file cannot hold (a line
// break, or a character outside the Western Windows code page): "Colonne",
// "Righe", "Carattere", "File immagine", "Riga 1" .. "Riga 5"; empty when
// every value can be written.
QString campo_non_salvabile(const ImpostazioniEtichette& imp);

// Writes the label file: refuses (false, writing nothing) a value that
// campo_non_salvabile names; otherwise writes the 22 lines whole
// (scrivi_file_intero), so a failed save leaves an existing file as it was.
// False when anything failed.
[[nodiscard]] bool salva_file_eti(const QString& percorso, const ImpostazioniEtichette& imp);

struct EsitoLetturaEti {
  bool aperto = false;           // the file was read whole
  QString errore;                // else the message naming it (nothing was applied)
  int righe_lette = 0;           // lines applied, 0..22
  bool immagine_mancante = false;  // line 16 names a picture that cannot be loaded
};

// Reads the label file into `imp` line by line, each value applied as soon as
// it is read, and stops at the first value that cannot be read (end of file,
// a line 5 to 8, 10, 15 or 17 without a number, a paper height (line 2) or
// a length of lines 5 to 8 that is not finite or longer than
// LUNGHEZZA_MASSIMA_MM either way, a line 11 to 14 that is
// neither "True", "False" nor a number, an alignment outside 0..8, a font
// size not above 0): that line's setting and the later ones keep their
// values. Blanks around numbers are ignored, "," or "." is the decimal
// separator. Line 1 "1".."4" chooses the paper; a paper that changes acts as
// its click (1 to 3 put the custom height to 0) before line 2 gives the
// height, which reads the number the line begins with (0 when none). A
// picture on line 16 that cannot be loaded keeps its path, is reported in
// the answer and does not stop the reading. Text lines are taken whole.
// The file is read whole first (leggi_file): one that is not there or does
// not open or read changes nothing, its message in `errore`.
[[nodiscard]] EsitoLetturaEti leggi_file_eti(const QString& percorso, ImpostazioniEtichette& imp);

// The number a numeric field shows, read as the layout reads it: blanks
// ignored, "," or "." as decimal separator; an empty or unreadable text is 0.
double valore_campo(const QString& testo);

// The caption of the font: the face name, one blank and the size as the
// number-to-text conversion writes it ("Courier New  10").
QString didascalia_carattere(const CarattereEtichetta& c);

}  // namespace tarvo::etichette
