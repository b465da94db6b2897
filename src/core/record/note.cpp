/*
 * Lists the fields of the notes page and tab settings records and builds the shared format of each
 * on first use.
 */
#include "core/record/note.h"

namespace tarvo {

void RecNotes::campi(Campi& c) {
  c.testo("testo_rtf", testo_rtf);
  c.testi("riserva", riserva);
  c.intero32("riserva_numero", riserva_numero);
}

const FormatoArchivio& RecNotes::formato() const {
  // The key length is 4: one character for the kind, one for the tab and two for the page, as in
  // "1300".
  static const FormatoArchivio f = crea_formato("RecNotes", 4, 0, RecNotes{});
  return f;
}

void RecParamNotes::campi(Campi& c) {
  c.interi32("colore_scheda_notebook", colore_scheda_notebook);
  c.testi("titolo_scheda_notebook", titolo_scheda_notebook);
  c.interi16("colore_testo_notebook", colore_testo_notebook);
  c.interi32("colore_scheda_notecards", colore_scheda_notecards);
  c.testi("titolo_scheda_notecards", titolo_scheda_notecards);
  c.interi16("colore_testo_notecards", colore_testo_notecards);
  c.intero32("colore_copertina", colore_copertina);
  c.reale("riserva_reale", riserva_reale);
  c.intero32("riserva_intero", riserva_intero);
  c.testi("riserva_testi", riserva_testi);
}

const FormatoArchivio& RecParamNotes::formato() const {
  // A single character is enough, as the only key is "1".
  static const FormatoArchivio f = crea_formato("RecParamNotes", 1, 0, RecParamNotes{});
  return f;
}

}  // namespace tarvo
