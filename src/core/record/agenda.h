// The record of the agenda's archive "gg": one note a day and user, as plain
// text and as Rich Text Format.
#pragma once

#include "core/record/campi.h"

namespace tarvo {

struct RecAgenda : Record {
  QString testo;      // the note's plain text, which the search reads
  QString testo_rtf;  // the same note as Rich Text Format, which the editor shows

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

inline RecAgenda gg_lettura;
inline RecAgenda gg_scrittura;

}  // namespace tarvo
