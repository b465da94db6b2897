// The records of the notebook and the card box: "nn" (archive 48) holds one
// rich-text page or card a record; "parnot" (archive 47) holds the one
// settings record "1" with the captions and colours of their tabs.
#pragma once

#include <array>

#include "core/record/campi.h"

namespace tarvo {

// A notebook page ("1" & tab & page "00") or a card ("2" & tab & "00").
struct RecNotes : Record {
  QString testo_rtf;                  // the whole page as Rich Text Format
  std::array<QString, 4> riserva;     // never read; stored empty
  int32_t riserva_numero = 0;         // never read; stored 0

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// The tab settings. Element i (1 to 5 for the notebook, 1 to 8 for the card
// box) belongs to tab i - 1; element 0 and the elements past the last tab
// are never read and stored empty. Colours are Windows colour values (red in
// the low byte); caption colour codes: 1 white, 2 black, else the default.
struct RecParamNotes : Record {
  std::array<int32_t, 11> colore_scheda_notebook{};
  std::array<QString, 11> titolo_scheda_notebook;
  std::array<int16_t, 11> colore_testo_notebook{};
  std::array<int32_t, 11> colore_scheda_notecards{};
  std::array<QString, 11> titolo_scheda_notecards;
  std::array<int16_t, 11> colore_testo_notecards{};
  int32_t colore_copertina = 0;
  double riserva_reale = 0;           // spare, never read
  int32_t riserva_intero = 0;         // spare, never read
  std::array<QString, 6> riserva_testi;  // spare, never read

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

inline RecNotes nn_lettura;
inline RecNotes nn_scrittura;
inline RecParamNotes parnot_lettura;
inline RecParamNotes parnot_scrittura;

}  // namespace tarvo
