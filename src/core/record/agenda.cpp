/*
 * Lists the note's two texts as fields and builds the record's format once, on first use.
 */
#include "core/record/agenda.h"

namespace tarvo {

void RecAgenda::campi(Campi& c) {
  c.testo("testo", testo);
  c.testo("testo_rtf", testo_rtf);
}

const FormatoArchivio& RecAgenda::formato() const {
  static const FormatoArchivio f = crea_formato("RecAgenda", 30, 0, RecAgenda{});
  return f;
}

}  // namespace tarvo
