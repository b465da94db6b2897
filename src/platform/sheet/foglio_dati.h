// The sheet behind the spreadsheet window: cells holding a text, a number or
// a sum of ranges, with number format, borders, alignment and font, the
// column widths and row heights, the selection, the active cell and the print
// settings. Rows and columns count from 1. Reports fill it through the same
// operations the window offers; it is written out as an .xlsx workbook and
// read back from one (or from a .csv file).
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tarvo {

struct BordoCella {
  int stile = 0;   // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair
  int colore = 0;  // Windows colour number (red + 256 green + 65536 blue)
};

struct AreaFoglio {
  int riga1 = 1, colonna1 = 1, riga2 = 1, colonna2 = 1;
  bool operator==(const AreaFoglio&) const = default;
};

// The largest sheet a workbook holds.
inline constexpr int RIGHE_FOGLIO = 1048576;
inline constexpr int COLONNE_FOGLIO = 16384;

struct CellaFoglio {
  // A formula is always a sum of ranges ("SUM(B2:B9)"): the only formula the
  // sheet computes.
  enum class Tipo { Vuota, Testo, Numero, Formula };
  Tipo tipo = Tipo::Vuota;
  QString testo;
  double numero = 0;
  std::vector<AreaFoglio> somma;  // the ranges a formula adds up
  QString formato;   // number format in the sheet's notation ("#.##0,00"), empty = general
  BordoCella sinistro, destro, alto, basso;
  int allineamento = 0;  // 0 general, 2 left, 3 centred, 4 right, 7 centred across
  QString font;          // empty = the sheet's default font
  double dimensione = 0; // 0 = the default size
  bool grassetto = false, corsivo = false, sottolineato = false, barrato = false;
  int colore_testo = 0;
  int riempimento = -1;  // solid fill colour, -1 none
};

// What the sheet's print puts on every page, and how.
struct StampaFoglio {
  QString intestazione, pie_pagina;
  bool verticale = true;  // false: landscape pages
  bool griglia = true;    // grid lines printed
};

// Insert and delete kinds: cells moving right (insert) or left (delete),
// cells moving down or up, whole rows, whole columns.
enum class SpostamentoFoglio { Destra = 1, Basso = 2, Righe = 3, Colonne = 4 };

class FoglioDati {
 public:
  QString nome = QStringLiteral("Foglio1");
  QString font_predefinito = QStringLiteral("arial");
  double dimensione_predefinita = 10;
  StampaFoglio stampa;

  // Cell content. Writing a text, a number or a formula replaces the content
  // and keeps the cell's format; cells outside the sheet are refused
  // (nothing written).
  void testo(int riga, int colonna, const QString& testo);
  void numero(int riga, int colonna, double valore);
  // A sum formula ("SUM(B2:B9)", "=sum(A1;C3:C4)", or by its Italian name
  // "=SOMMA(B2:B9)"): false, and nothing written, for any other formula.
  [[nodiscard]] bool formula(int riga, int colonna, const QString& formula);
  void svuota(int riga, int colonna);
  // The text of a cell as shown: a number or a sum in its format.
  QString testo(int riga, int colonna) const;
  const CellaFoglio* cella(int riga, int colonna) const;
  // The number a cell holds or computes (0 for texts, empty cells and an
  // error). A sum is computed once until the sheet changes; a sum that
  // reaches back to its own cell (a cycle), or down a chain of sums longer
  // than profondita_massima_foglio, is an error, and so is every sum that
  // adds an error: it shows "#VALORE!".
  double valore(int riga, int colonna) const;
  // True when the cell's sum is an error, as said above.
  bool errore(int riga, int colonna) const;
  // The formula of a cell as written in a workbook ("SUM(B2:B9)"), empty
  // when the cell holds none.
  QString testo_formula(int riga, int colonna) const;

  void seleziona(int riga1, int colonna1, int riga2, int colonna2);
  AreaFoglio selezione() const { return selezione_; }
  void cella_attiva(int riga, int colonna);  // also makes it the selection
  std::pair<int, int> cella_attiva() const { return attiva_; }

  // Formatting of every cell of the selection (empty cells included).
  // "general", in any case, is the general format (empty).
  void formato_numero(const QString& formato);
  QString formato_numero() const;  // the format of the selection's first cell
  // Line styles of the selection's sides: `contorno` draws the outer edges of
  // the range, the four sides apply to each cell; -1 leaves a style or colour
  // as it is, 0 removes the line.
  void bordi(int contorno, int sinistro, int destro, int alto, int basso, int colore_contorno,
             int colore_sinistro, int colore_destro, int colore_alto, int colore_basso);
  void allineamento(int orizzontale);
  void font(const QString& nome, double dimensione, bool grassetto, bool corsivo,
            bool sottolineato, int colore, bool barrato = false);
  void riempimento(int colore);

  // The selection as a reference in A1 notation ("B2:B9", "C4" for one cell).
  QString riferimento_selezione() const;
  // Under a selection of one column, or right of a selection of one row, a
  // sum of the selection, replacing what that cell held. False, and nothing
  // changed, for a single cell, a block of several rows and columns, or a
  // target past the sheet's edge.
  [[nodiscard]] bool somma_automatica();

  // Inserts as many rows, columns or cells as the selection has, at the
  // selection, moving what was there right or down; deleting removes the
  // selection's cells, rows or columns and moves what follows left or up.
  // Sums follow the cells they add up; a sum whose ranges were all deleted
  // shows "#RIF!". Widths follow inserted and deleted columns, heights rows.
  // An insert that would push a filled cell past the sheet's edge is refused
  // (false, nothing changed).
  [[nodiscard]] bool inserisci(SpostamentoFoglio tipo);
  [[nodiscard]] bool elimina(SpostamentoFoglio tipo);

  // Reorders the rows (per_righe) or the columns of the range on the values
  // of key column (row) `chiave`: positive ascending, negative descending;
  // numbers before texts, empty cells last whichever the order. The key is
  // a sheet column (row) number when it lies in the range, otherwise it
  // counts from the range's first column (row). False, nothing moved, for
  // key 0 or a key beyond the range.
  [[nodiscard]] bool ordina(int riga1, int colonna1, int riga2, int colonna2, bool per_righe, int chiave);

  // Each column of the range becomes as wide as its widest shown content in
  // those rows (in characters of the default font); with `predefinito` the
  // width also becomes the column's default.
  void adatta_colonne(int riga1, int colonna1, int riga2, int colonna2, bool predefinito);
  double larghezza_colonna(int colonna) const;  // characters; 8.43 when not set
  void larghezza_colonna(int colonna, double caratteri);  // kept within 0..255
  double altezza_riga(int riga) const;                   // points; 12.75 when not set
  void altezza_riga(int riga, double punti);             // kept within 0..409

  int ultima_riga() const;
  int ultima_colonna() const;
  // The whole sheet empty, formats, widths and heights included; the name
  // and the print settings stay.
  void pulisci();

  const std::map<std::pair<int, int>, CellaFoglio>& celle() const { return celle_; }
  const std::map<int, double>& larghezze() const { return larghezze_; }
  const std::map<int, double>& altezze() const { return altezze_; }
  // A whole cell as it is (content and look), for the readers of files.
  void metti_cella(int riga, int colonna, const CellaFoglio& cella);

 private:
  struct Calcolo {
    double valore = 0;
    bool errore = false;
  };
  template <class F>
  void per_selezione(F&& f);
  template <class F>
  void per_celle_somma(const CellaFoglio& c, F&& f) const;
  Calcolo calcola(int riga, int colonna) const;
  void cambiato() { calcolati_.clear(); }
  [[nodiscard]] bool sposta(SpostamentoFoglio tipo, bool inserimento);

  std::map<std::pair<int, int>, CellaFoglio> celle_;
  mutable std::map<std::pair<int, int>, Calcolo> calcolati_;  // the sums computed since the last change
  std::map<int, double> larghezze_;
  std::map<int, double> altezze_;
  AreaFoglio selezione_;
  std::pair<int, int> attiva_{1, 1};
};

// The longest chain of sums a cell's value follows (cells waiting on the
// computing's own stack); a longer one gives the error value.
inline size_t profondita_massima_foglio = 2'000'000;

// The shown text of a number in a format of the sheet's notation ("#.##0,00":
// point between thousands, comma before decimals), with the Italian
// separators; an empty format shows up to 15 significant digits.
QString testo_numero_foglio(double valore, const QString& formato);

// The same format in the workbook's own notation ("#,##0.00"); the swap
// also turns a workbook format back into the sheet's notation.
QString formato_cartella(const QString& formato);

// The A1 reference of a cell ("B2") and the column letters ("AB").
QString lettere_colonna(int colonna);
QString riferimento_cella(int riga, int colonna);
// The ranges of a sum formula ("SUM(B2:B9,D4)" or "SOMMA(...)", with or without "=", any
// case, "," or ";" between the ranges, "$" allowed), nothing when the text
// is any other formula.
std::optional<std::vector<AreaFoglio>> aree_somma(const QString& formula);

// Writes the sheet as an .xlsx workbook at `percorso`, replacing the file only
// when the whole workbook was written. False with a reason in `errore`.
[[nodiscard]] bool scrivi_xlsx(const FoglioDati& foglio, const QString& percorso, QString* errore = nullptr);

}  // namespace tarvo
