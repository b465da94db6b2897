// The page format of the "Formato pagina" dialog: paper size and four
// margins, kept program-wide in twips (567 to the centimetre) and read by the
// print of the spreadsheet. All 0 until the user confirms a format, and a
// confirmed format always passes controlla_formato_pagina().
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace tarvo {

inline int32_t pagina_margine_sinistro = 0;
inline int32_t pagina_margine_alto = 0;
inline int32_t pagina_margine_destro = 0;
inline int32_t pagina_margine_basso = 0;
inline int32_t pagina_larghezza = 0;  // paper width as typed (portrait)
inline int32_t pagina_altezza = 0;    // paper length as typed (portrait)
inline int16_t pagina_formato = 0;    // position in the paper list, 0 to 5

struct FormatoCarta {
  const char* nome;
  int32_t larghezza;  // twips, 0 for the typed size
  int32_t altezza;
};

// The paper list in its order: "A4", "A5", "B5", "Lettera", "Legale", and
// "Personalizzato" (typed size) at FORMATO_PERSONALIZZATO.
inline constexpr int16_t FORMATO_PERSONALIZZATO = 5;
const std::array<FormatoCarta, 6>& formati_carta();

// A page format in twips, as the dialog's six boxes give it.
struct FormatoPagina {
  int32_t sinistro = 0, alto = 0, destro = 0, basso = 0;
  int32_t larghezza = 0, altezza = 0;
};

// The page settings in force.
FormatoPagina formato_pagina_corrente();
// True once the user has confirmed a format (the settings are not all 0).
bool formato_pagina_impostato();

// True when the format can be printed: width greater than 0 and at most
// 16383 twips, length greater than 0 and at most 32767, left and right
// margins each greater than 0 and not beyond the width, top and bottom each
// greater than 0 and not beyond the length (each margin against the paper
// alone). Refuses anything else, huge typed values included.
bool controlla_formato_pagina(const FormatoPagina& f);

// The position of the first listed paper whose width and length both lie
// within 4 twips of the ones given ("A4" first), else FORMATO_PERSONALIZZATO.
int16_t riconosci_formato_carta(int32_t larghezza, int32_t altezza);

// Twips to millimetres.
double twip_a_mm(int32_t twip);

}  // namespace tarvo
