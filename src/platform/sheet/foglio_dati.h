// The sheet behind the spreadsheet window: cells holding a text or a number,
// with number format, borders, alignment and font, the column widths, the
// selection and the active cell. Rows and columns count from 1. Reports fill
// it through the same operations the window offers; it is written out as an
// .xlsx workbook.
#pragma once

#include <QString>
#include <map>
#include <utility>

namespace tarvo {

struct BordoCella {
  int stile = 0;   // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair
  int colore = 0;  // Windows colour number (red + 256 green + 65536 blue)
};

struct CellaFoglio {
  enum class Tipo { Vuota, Testo, Numero };
  Tipo tipo = Tipo::Vuota;
  QString testo;
  double numero = 0;
  QString formato;   // number format in the sheet's notation ("#.##0,00"), empty = general
  BordoCella sinistro, destro, alto, basso;
  int allineamento = 0;  // 0 general, 2 left, 3 centred, 4 right, 7 centred across
  QString font;          // empty = the sheet's default font
  double dimensione = 0; // 0 = the default size
  bool grassetto = false, corsivo = false, sottolineato = false;
  int colore_testo = 0;
  int riempimento = -1;  // solid fill colour, -1 none
};

struct AreaFoglio {
  int riga1 = 1, colonna1 = 1, riga2 = 1, colonna2 = 1;
};

class FoglioDati {
 public:
  QString nome = QStringLiteral("Foglio1");
  QString font_predefinito = QStringLiteral("arial");
  double dimensione_predefinita = 10;

  // Cell content. Writing a text or a number replaces the content and keeps
  // the cell's format; rows or columns below 1 are refused (nothing written).
  void testo(int riga, int colonna, const QString& testo);
  void numero(int riga, int colonna, double valore);
  void svuota(int riga, int colonna);
  // The text of a cell as shown: a number in its format.
  QString testo(int riga, int colonna) const;
  const CellaFoglio* cella(int riga, int colonna) const;

  void seleziona(int riga1, int colonna1, int riga2, int colonna2);
  AreaFoglio selezione() const { return selezione_; }
  void cella_attiva(int riga, int colonna);  // also makes it the selection
  std::pair<int, int> cella_attiva() const { return attiva_; }

  // Formatting of every cell of the selection (empty cells included).
  void formato_numero(const QString& formato);
  QString formato_numero() const;  // the format of the selection's first cell
  // Line styles of the selection's sides: `contorno` draws the outer edges of
  // the range, the four sides apply to each cell; -1 leaves a style or colour
  // as it is, 0 removes the line.
  void bordi(int contorno, int sinistro, int destro, int alto, int basso, int colore_contorno,
             int colore_sinistro, int colore_destro, int colore_alto, int colore_basso);
  void allineamento(int orizzontale);
  void font(const QString& nome, double dimensione, bool grassetto, bool corsivo,
            bool sottolineato, int colore);
  void riempimento(int colore);

  // Each column of the range becomes as wide as its widest shown content in
  // those rows (in characters of the default font); with `predefinito` the
  // width also becomes the column's default.
  void adatta_colonne(int riga1, int colonna1, int riga2, int colonna2, bool predefinito);
  double larghezza_colonna(int colonna) const;  // characters; 8.43 when not set
  void larghezza_colonna(int colonna, double caratteri);

  int ultima_riga() const;
  int ultima_colonna() const;
  void pulisci();  // the whole sheet empty, formats and widths included

  const std::map<std::pair<int, int>, CellaFoglio>& celle() const { return celle_; }
  const std::map<int, double>& larghezze() const { return larghezze_; }

 private:
  template <class F>
  void per_selezione(F&& f);

  std::map<std::pair<int, int>, CellaFoglio> celle_;
  std::map<int, double> larghezze_;
  AreaFoglio selezione_;
  std::pair<int, int> attiva_{1, 1};
};

// The shown text of a number in a format of the sheet's notation ("#.##0,00":
// point between thousands, comma before decimals), with the Italian
// separators; an empty format shows up to 15 significant digits.
QString testo_numero_foglio(double valore, const QString& formato);

// The same format in the workbook's own notation ("#,##0.00").
QString formato_cartella(const QString& formato);

// Writes the sheet as an .xlsx workbook at `percorso`, replacing the file only
// when the whole workbook was written. False with a reason in `errore`.
bool scrivi_xlsx(const FoglioDati& foglio, const QString& percorso, QString* errore = nullptr);

}  // namespace tarvo
