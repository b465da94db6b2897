// The graphic layout designer's logic: the layout being drawn held in two
// tables (elements 1..999, body columns 1..30), the entry fields of an
// element and of a column and how they move between the fields and the
// tables, the code lists with their lengths, the checks of the header
// fields, the load and the save through the layout files, and the drawing of
// the page on the designer's own preview surface, with the codes or with
// placeholders.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/record/moduli.h"
#include "printing/documenti/archivio_grafico.h"
#include "printing/documenti/grafico.h"

namespace tarvo::stampa {
class Superficie;
}

namespace tarvo::documenti {

// Kinds of an element slot.
constexpr int16_t SLOT_LIBERO = 0, SLOT_CAMPO = 1, SLOT_LINEA = 2, SLOT_CANCELLATO = 3;
constexpr int MAX_LUNGHEZZA_CODICE = 300;  // the code numbers the length table holds

// A measure as the preview takes it: the value by "00.0" (rounded to
// tenths, halves away from zero), the point as decimal separator and the
// unit: 3.5 and "cm" give "03.5cm", 0.5 and "mm" give "00.5mm".
QString testo_misura(double valore, const char* unita);

// A number typed in a field with the decimal comma ("3,5", also "3.5"); 0
// for an empty text or one that does not begin with a number.
double numero_campo(const QString& testo);
// A number as a field shows it, with the decimal comma and no trailing
// zeros ("3,5", "0").
QString testo_campo(double numero);

// The whole number that a field's text gives, rounded to the nearest, halves
// to the even one.
int intero_campo(const QString& testo);

// The entries of the designer's two code lists: every code that has a label,
// in code order, as the label padded with blanks to 48 characters, the
// graphic length as two digits in parentheses, three blanks and the code
// ("Ragione sociale ditta ...   (40)   [001]").
QStringList voci_codici_grafici();
// The code of a list entry: its last five characters.
QString codice_della_voce(const QString& voce);

// What "Righe:" and "Colonne:" become when they are left: at least 1 row;
// 1..30 columns. `beep` when the value typed had to change.
struct Correzione {
  int valore = 1;
  bool beep = false;
};
Correzione correggi_righe(const QString& testo);
Correzione correggi_colonne(const QString& testo);

// The entry fields of an element as the first tab holds them (numbers as
// typed, colours as Windows RGB values).
struct CampiElemento {
  int16_t tipo = SLOT_CAMPO;  // "Campo" 1 / "Linea" 2
  int16_t sezione = 1;        // "Testa" 1 / "Coda" 2
  QString x, y, larghezza, altezza;
  QString carattere, dimensione;
  bool grassetto = false, sottolineato = false, corsivo = false;
  uint32_t colore = 0, colore_bordo = 0, colore_sfondo = 0xFFFFFF;
  QString bordi, allineamento;
  int16_t contenuto = 1;  // "Codice" 1 / "Testo libero" 2
  QString codice;         // the code of the entry chosen in the code list
  QString testo;
  bool con_immagine = false;
  QString file_immagine;
  QString x1, x2, y1, y2, spessore;
  uint32_t colore_linea = 0;
};

// The entry fields of a body column (second tab).
struct CampiColonna {
  QString larghezza;
  QString carattere, dimensione;
  bool grassetto = false, sottolineato = false, corsivo = false;
  uint32_t colore = 0, colore_sfondo = 0xFFFFFF;
  QString allineamento;
  int16_t contenuto = 1;
  QString codice;
  QString testo;
};

// The header fields of the second tab.
struct CampiTestata {
  QString righe = QStringLiteral("1"), colonne = QStringLiteral("1");
  QString x = QStringLiteral("0"), y = QStringLiteral("0");
  QString bordi;
  uint32_t colore_bordi = 0;
};
RecModulo2 testata_da_campi(const CampiTestata& c);

// Empties what a new element never inherits: x, y, width and the four line
// points become 0, the picture is not ticked and has no name, the free text
// is empty. Height, thickness, fonts, styles, colours, borders, alignment and
// the chosen code stay.
void azzera_campi_elemento(CampiElemento& c);

class ProgettoGrafico {
 public:
  ProgettoGrafico();

  // Every field of the element slots 1..999 and of the column slots 1..30
  // to 0 or empty.
  void azzera_tabelle();

  const RecModulo2Campo& elemento(int n) const { return elementi_[size_t(n)]; }
  const RecModulo2Colonna& colonna(int n) const { return colonne_[size_t(n)]; }
  // The length of a code number's field (0..300) as the code list gives it;
  // 0 for a number no entry names or outside the table.
  int lunghezza_codice(int numero) const;
  // Records the length that a code list entry carries under its code's
  // number; an entry whose code is no number within 0..300 records nothing.
  void registra_voce_codice(const QString& voce);

  // Shows slot n (1..999) in the fields: a free slot only clears what a new
  // element never inherits (azzera_campi_elemento), so it starts with the
  // rest of the element shown before; any other slot puts its values in
  // (a deleted slot keeps the kind shown), the line points only for a line.
  void mostra_elemento(int n, CampiElemento& c) const;
  // Stores the fields into slot n, whatever it held (a deleted slot lives
  // again): the code only with "Codice", the free text only with "Testo
  // libero", the picture only when ticked, the line points, thickness and
  // colour only for a line (else 0). Then clears the fields as
  // azzera_campi_elemento. Returns the slot the spin box moves to: n + 1, or
  // n itself for 999.
  int inserisci_elemento(int n, CampiElemento& c);
  // Asks "Eliminare il campo n ?" (292); only an explicit Yes marks slot n
  // deleted. Returns the slot to show then (n + 1 below 999), or 0 when
  // nothing was deleted.
  int elimina_elemento(int n);
  // Where the element spin box settles after it moved onto n going up
  // (verso > 0) or down: past every deleted slot in that direction; going
  // down onto a deleted slot 1 it goes up instead to the first slot not
  // deleted. Going up it never passes 999: when every slot from n to 999 is
  // deleted it goes back down to the last one that is not.
  int passo_elemento(int n, int verso) const;

  // Shows column n: a defined column (width not 0) puts its values in; an
  // undefined one sets the width to 0 and empties the free text, the rest
  // stays.
  void mostra_colonna(int n, CampiColonna& c) const;
  // Stores the fields into column n (1..30).
  void inserisci_colonna(int n, const CampiColonna& c);

  // Loads the stored layout of that name (blanks at both ends removed) into
  // the tables, element n into slot n; false, changing nothing, for an empty
  // name or one without a header. The header goes to `testata`. A layout
  // that cannot be read whole (told under its archive) loads nothing, and
  // its name is not saved over until it has been loaded whole.
  [[nodiscard]] bool carica_modulo2(const QString& nome, RecModulo2& testata);
  // Saves the tables under the typed name with the header of the fields
  // (registra_modulo2: one registration, only after an explicit Yes over an
  // existing layout). When it stored, the tables are cleared; `nuovo` says
  // whether the name had no layout before. A name whose layout could not be
  // read whole is refused ("Il modulo <nome> non è stato letto per intero:
  // ...", Fallito): the save would delete the elements it could not read.
  EsitoModulo2 registra(const QString& nome, const CampiTestata& testata, bool& nuovo);
  // Deletes the layout of the typed name after the two questions
  // (cancella_modulo2); when it was deleted the tables are cleared. A
  // refusal keeps the layout being drawn.
  EsitoModulo2 cancella(const QString& nome);

  // The layout as the files keep it: the header of the fields, the elements
  // of the slots in slot order (kinds 1 and 2 only), the columns.
  ModuloGrafico modulo(const CampiTestata& testata) const;

 private:
  std::vector<RecModulo2Campo> elementi_;                     // slots 0..999, 0 unused
  std::array<RecModulo2Colonna, MAX_COLONNE_GRAFICHE + 1> colonne_;  // 0 unused
  std::array<int, MAX_LUNGHEZZA_CODICE + 1> lunghezze_codici_{};
  QSet<QString> non_letti_;  // names whose layout could not be read whole
};

// The two drawings of the designer's preview.
enum class VarianteDisegno {
  Codici,  // each box and column that prints a code shows the code; a column only in row 1
  Riempi,  // a run of "*" as long as the code's field; every row of a column
};

// Draws the layout being designed as one page on the preview surface `vs`,
// discarding what it held: the field boxes (slots of kind 1, in slot order,
// head and tail alike) each as a one-cell table, then the body table of the
// header fields' rows by columns (always, also without columns), then the
// lines (kind 2). Positions and sizes go through their measure texts, so they
// fall on tenths of a centimetre. A setting the surface cannot take (an
// empty font name, a size that is no number) is skipped; a picture that is
// no bare file name of "ImmaginiModuli", or is missing, is left out without
// a message. Stores nothing.
void disegna_progetto(stampa::Superficie& vs, const ProgettoGrafico& p, const CampiTestata& testata,
                      VarianteDisegno variante);

// The picture files of the layouts' folder ("ImmaginiModuli" of the data
// folder) that the pattern "*.bmp;*.ico;*.jpg;*.gif" takes, by name; none
// when the folder is missing. A folder that could not be checked or listed
// whole is told (style 48) and offers none.
QStringList elenco_immagini_moduli();

}  // namespace tarvo::documenti
