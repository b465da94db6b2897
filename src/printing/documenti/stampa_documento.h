// Document printing: what a document window hands over to print one copy of
// a sales or purchase document, the preparation (the document, the layout
// chosen for its print code, the layout, the customer or supplier, the
// totals and the VAT summary) and the character-grid renderer, which
// composes the copy on the report surface. Showing the preview or the
// printer choice is the preview window's part (ANTEP::stampamodulo).
#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "core/record/moduli.h"
#include "printing/documenti/codici_campo.h"
#include "printing/documenti/grafico.h"

namespace tarvo::stampa {
class Superficie;
}

namespace tarvo::documenti {

// One copy to print, as the document window asks for it.
struct RichiestaStampa {
  QString codice_stampa;     // "of", "co", "bv", "br", "fv", "fa", "nc", "or", "bc", "rr", ...
  QString chiave_documento;  // the document's eight-digit key in "xx"
  // The preview of a document not stored yet: the window's document, printed
  // as it stands; the preview's print buttons are then disabled.
  std::optional<RecDocumento> anteprima_bozza;
  bool anteprima_documento = false;  // build into the preview and show it
  bool salta_scelta_modulo = false;  // every caller leaves it false
  Trasporto trasporto;
};

// The slot of RecDocumento.numero and .data that holds the number and date
// printed for a print code ("of" 1, "co" 2, "bp" 3, "bv" 4, "bb" 8, "br" 7,
// "fp" 5, "fv" and "fa" 6, "nc" 9, "or" 10, "bc" 11, "rr" 12); 0 for any
// other code.
int slot_codice_stampa(const QString& codice_stampa);

// The number and date printed: the slot's number (its last five characters
// for "fv", "fa", "nc" and "rr") and its date "yyyymmdd" as "dd/mm/yyyy"
// ("//" when empty); "0" and "//" for a code without a slot.
void numero_e_data(const RecDocumento& d, const QString& codice_stampa, QString& numero, QString& data);

// The totals of a document in the currency type: taxable amounts and VAT of
// the slots whose VAT is not 0, the exempt amounts of the others, the
// withholding when the document carries one (flag exactly 1), the total;
// the cash discount on the goods total exactly, and the goods total less
// the discount cut (not rounded) to the cent. Amounts enter as the cents
// stored in the document, so no binary remainder moves a cent.
void calcola_totali(const RecDocumento& d, DatiStampa& out);

// The VAT summary: the first five slots, in slot order, whose taxable amount
// is not 0, each with its code, rate, amounts and the description of its
// VAT code read from the VAT code table (han_civa, key 1). A code the table
// does not hold is reported (operation 5, archive 9) and its description
// prints empty; the summary goes on. A read that fails is told and answers
// false: the summary is not whole and the copy is not printed.
[[nodiscard]] bool calcola_riepilogo_iva(const RecDocumento& d, DatiStampa& out);

// What the preparation found, for the renderer.
struct DocumentoPronto {
  QString codice_stampa;
  int tipo_modulo = 0;  // 1 character grid, 2 graphic
  QString nome_modulo;
  RecModulo modulo;     // the character-grid layout
  std::optional<ModuloGrafico> grafico;  // the graphic layout
  // The articles of the document's lines, read whole before anything is
  // composed; a code the articles do not hold is not here.
  QHash<QString, RecArticolo> articoli;
  DatiStampa dati;
  bool stampabile = true;  // false for the preview of a document not stored
  bool anteprima = false;  // the preview is asked for
};

// Reads and computes everything one copy needs, or refuses with its message.
// A read that fails (a damaged page, an archive held by another station) is
// told under its archive and the copy is refused with "Stampa interrotta:
// ...": nothing is printed from a part of the data. Otherwise:
// the stored document (not found: reported, nothing printed), the layout
// choice of the company ("ssmod" record "1"; a missing record counts as
// empty), the layout of the print code's choice (no choice: "Il modulo di
// stampa non è stato selezionato nella scelta moduli di stampa."; a choice
// that names no registered layout or is not a "tipo 1 - "/"tipo 2 - " text:
// "Il modulo di stampa non è registrato"), the account (han_pc; named but
// missing: "Non è stato trovato nel piano dei conti il nominativo
// corrispondente"; no account: empty customer data), the company in use
// (dataz_lettura), the articles of the lines, the totals, the VAT summary,
// number and date. Reads only; the archives it opens are opened on handles
// of its own and closed again.
std::optional<DocumentoPronto> prepara_documento(const RichiestaStampa& r);

// Puts the article of code `codice` (read by the preparation) in
// p.dati.articolo; a code the articles do not hold is reported (operation 5,
// archive 14, `posizione`) and the article is empty.
void articolo_della_riga(DocumentoPronto& p, const QString& codice, int16_t posizione);

// Composes one copy through a character-grid layout on the surface: the
// opening (margins, orientation, font; the preview held when the preview is
// asked for or the parameters ask for the printer choice, otherwise straight
// to the printer), the head on every page, one body line per document line
// ("*" lines left out of invoices, credit notes and delivery and return
// notes), a new page when a page's body rows are full and a printed line
// remains, empty body rows up to the page's count on the last page, the tail
// once, and the end of the document. Each article line takes its article as
// the preparation read it (one the articles do not hold reported, the line
// printed with an empty article) and its quantity is summed.
void stampamodulo2(stampa::Superficie& s, DocumentoPronto& p);

// Composes the copy through its layout: the character grid or the graphic
// renderer.
void componi_documento(stampa::Superficie& s, DocumentoPronto& p);

// How the copy is to be concluded once composed.
enum class Conclusione {
  Stampato,          // already at the printer (see the surface's errore_stampa)
  Anteprima,         // show the preview
  SceltaStampante,   // print the held document after the printer choice
};
Conclusione conclusione(const DocumentoPronto& p);

}  // namespace tarvo::documenti
