/*
 * Gathers the page settings into one value, tells whether a format was ever set, checks a
 * candidate format and matches a size to the paper list. Only reads the shared settings; storing
 * them is left to the caller.
 */
#include "core/base/formato_pagina.h"

#include <cstdlib>

namespace tarvo {

const std::array<FormatoCarta, 6>& formati_carta() {
  static constexpr std::array<FormatoCarta, 6> formati{{
      {"A4", 11906, 16837},
      {"A5", 8418, 11906},
      {"B5", 9978, 14174},
      {"Lettera", 12240, 15840},
      {"Legale", 12240, 20160},
      {"Personalizzato", 0, 0},
  }};
  return formati;
}

FormatoPagina formato_pagina_corrente() {
  // Filled by position: the order must follow the fields of FormatoPagina, and since all are
  // int32_t a swap would compile unnoticed.
  return {pagina_margine_sinistro, pagina_margine_alto, pagina_margine_destro,
          pagina_margine_basso,    pagina_larghezza,    pagina_altezza};
}

bool formato_pagina_impostato() {
  const FormatoPagina f = formato_pagina_corrente();
  return f.sinistro || f.alto || f.destro || f.basso || f.larghezza || f.altezza;
}

bool controlla_formato_pagina(const FormatoPagina& f) {
  // Compared in 64 bits: typed values may reach the limits of the 32-bit twips.
  const int64_t larghezza = f.larghezza, altezza = f.altezza;
  // The doubled width must fit too: 16383 gives 32766 and passes, 16384 gives 32768 and is
  // refused.
  if (larghezza <= 0 || 2 * larghezza > 32767) return false;
  if (altezza <= 0 || altezza > 32767) return false;
  const auto entro = [](int64_t margine, int64_t misura) { return margine > 0 && margine <= misura; };
  return entro(f.sinistro, larghezza) && entro(f.destro, larghezza) && entro(f.alto, altezza) &&
         entro(f.basso, altezza);
}

int16_t riconosci_formato_carta(int32_t larghezza, int32_t altezza) {
  const auto& formati = formati_carta();
  // Stops before the typed-size entry, whose 0 x 0 is no real paper. 11909 x 16840 is 3 twips off
  // A4 both ways and returns 0; A4 turned sideways matches nothing and returns 5.
  for (int16_t i = 0; i < FORMATO_PERSONALIZZATO; ++i) {
    const int64_t dl = int64_t{larghezza} - formati[i].larghezza;
    const int64_t da = int64_t{altezza} - formati[i].altezza;
    if (std::llabs(dl) <= 4 && std::llabs(da) <= 4) return i;
  }
  return FORMATO_PERSONALIZZATO;
}

double twip_a_mm(int32_t twip) { return twip / 56.7; }

}  // namespace tarvo
