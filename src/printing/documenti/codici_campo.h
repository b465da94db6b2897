// The field codes of the document layouts: three digits between square
// brackets ("[001]" the company name, "[048]" a line's description, "[100]"
// the document total) that both kinds of layout hold where a value of the
// printed document goes. One table gives, for every code, its label as the
// designers list it, its width in a character-grid row (and the width the
// graphic designer shows), its alignment and what it prints; the resolution
// of a character-grid row is built on it.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/base/valuta.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"

namespace tarvo::documenti {

// The transport texts that the document window hands over with the print.
struct Trasporto {
  QString trasp_porto;
  QString trasp_a_mezzo;
  QString trasp_aspetto;
  QString trasp_colli;
  QString trasp_peso_netto;
  QString trasp_peso_lordo;
  QString trasp_causale;
  QString trasp_data;
  QString trasp_ora;
  QString trasp_vettore;
  QString trasp_vettore_indirizzo;
};

constexpr int RIGHE_RIEPILOGO_IVA = 5;

// One row of the VAT summary; a row without a slot holds empty texts and 0.
struct RigaRiepilogoIva {
  QString codice;
  double aliquota = 0;
  Valuta imponibile;
  Valuta imposta;
  QString descrizione;
};

// Everything the field codes print: prepared once per copy by the print
// entry (document, account, company, number, date, totals, VAT summary), and
// the page, the current line and its article kept by the renderer.
struct DatiStampa {
  RecDocumento documento;
  RecPianoConti conto;
  RecAzienda azienda;
  QString anno;  // the working year
  Trasporto trasporto;

  QString numero_documento;  // as stored, or its last five characters
  QString data_documento;    // "dd/mm/yyyy", "//" when the slot has none
  Valuta totale_imponibile;  // taxable amounts of the slots whose VAT is not 0
  Valuta totale_imposta;
  Valuta totale_esente;      // taxable amounts of the slots whose VAT is 0
  Valuta ritenuta_documento;
  Valuta totale_documento;
  QString importo_sconto_cassa;  // exact decimal text, not rounded
  Valuta totale_merce_netto;     // goods less cash discount, cut to the cent
  std::array<RigaRiepilogoIva, RIGHE_RIEPILOGO_IVA + 1> riepilogo;  // rows 1..5

  int pagina_documento = 1;
  Valuta totale_quantita;  // quantities of the article lines printed so far
  int riga = 0;            // the document line being printed, 1..400
  RecArticolo articolo;    // the article of that line; empty when unread
};

// How a code writes its value.
enum class Forma {
  Testo,             // the text unchanged (cut to a length where the table says)
  Maschera,          // a number by the code's mask
  Semplice,          // plain number, a blank in front when not negative
  SempliceSenzaSpazio,
  NumeroSenzaZeri,   // the numeric value of a number text by "#####"
  Sconti,            // the discount group: a 3-character piece per discount
  Lettere,           // the quantity in letters
};

// When a code writes nothing.
enum class Vuoto {
  Mai,
  SenzaArticolo,  // on a line whose article code is "*" or "**"
  Zero,           // when its number is 0
  Sempre,         // no value is ever supplied
};

struct CodiceCampo;
// The value of a code before its form: a text, or a number as a plain
// decimal text ("-1234.5").
using FonteCampo = QString (*)(const DatiStampa& d, const CodiceCampo& c);

struct CodiceCampo {
  int codice = 0;
  QString etichetta;          // as the designers list it; empty: in no list
  int larghezza = 0;          // columns in a character-grid row
  int larghezza_grafica = 0;  // the width the graphic designer shows
  bool a_destra = false;      // right-aligned in the grid
  Forma forma = Forma::Testo;
  QString maschera;           // for Forma::Maschera
  Vuoto vuoto = Vuoto::Mai;
  int taglio = 0;             // Testo: keeps at most this many characters (0: all)
  int indice = 0;             // the summary row, the extra amount, the discounts
  FonteCampo fonte = nullptr;

  // The code as a layout holds it, "[001]".
  QString testo_codice() const;
};

// The 159 codes that the resolution knows, in code order.
const std::vector<CodiceCampo>& catalogo_codici();

// The code named by three characters ("001"); null for any other text.
const CodiceCampo* trova_codice(const QString& tre_cifre);

// A plain decimal text of a double read as its 15 significant digits.
QString testo_decimale(double numero);
// The exact decimal text of a currency value ("1234.5000").
QString testo_decimale(Valuta v);

// The letter code of a quantity: written by "#####0.00", each digit replaced
// by its letter, the decimal comma kept, anything else dropped; empty for 0.
QString quantita_in_lettere(double quantita);

// The text of a code in its form, or the empty text where its rule writes
// nothing; not fitted to a width (the discount group gives its pieces of
// three characters).
QString testo_campo(const CodiceCampo& c, const DatiStampa& d);

// The code's text fitted to its grid width: left-aligned codes padded with
// blanks after and cut to the width; right-aligned numbers padded before,
// and a figure longer than the width printed as the width's "*" instead of
// cut; each piece of a discount group fitted by itself to three characters.
// Always exactly `larghezza` characters.
QString risolvi_codice(const CodiceCampo& c, const DatiStampa& d);

// Builds one printed line from a layout row: the row's first `colonne`
// characters copied, each "[" followed by a known code replaced by the
// code's field (which takes its width of columns), a "[" followed by
// anything else dropped; the result cut to `colonne` characters. A row
// shorter than the width gives a shorter line.
QString riga_griglia(const QString& riga, int colonne, const DatiStampa& d);

// True for a document line without article: code "*" or "**".
bool riga_senza_articolo(const QString& codice_riga);

}  // namespace tarvo::documenti
