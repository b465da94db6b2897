/*
 * Works out the message window's layout from the style number and the text width alone. The style
 * settles buttons, focus and icon, the width picks a row of the table, and a narrow text then
 * overrides part of that row.
 */
#include "core/ui/disposizione_messaggio.h"

namespace tarvo {
namespace {

struct ClasseLarghezza {
  int da;  // lowest text width of the class
  int finestra, label1_larghezza, label1_top, ok, si, no;
};

// Widest first.
const ClasseLarghezza classi[] = {
    {27000, 11235, 9855, 240, 4890, 4282, 5617},
    {18000, 9015, 7575, 360, 3780, 3172, 4507},
    {6750, 6795, 5295, 300, 2670, 2062, 3397},
    {0, 4785, 3375, 480, 1665, 1050, 2385},
};

}  // namespace

DisposizioneMessaggio disponi_messaggio(int stile, int larghezza_testo) {
  DisposizioneMessaggio d;

  const bool domanda = stile == 4 || stile == 36 || stile == 292 || stile == 308 || stile == 53;
  if (domanda) {
    d.ok_visibile = false;
    d.si_visibile = d.no_visibile = true;
  }
  if (stile == 53) {
    d.testo_si = "Riprova";
    d.testo_no = "Esci";
  }

  if (stile == 292 || stile == 308)
    d.primo = PulsanteMessaggio::No;
  else if (stile == 36 || stile == 4 || stile == 53)  // for 4 "SI" is the first visible button
    d.primo = PulsanteMessaggio::Si;

  // The first row whose lower bound is reached wins: 7000 misses 27000 and 18000 and takes 6750, a
  // window of 6795. The last row takes whatever is left.
  for (const ClasseLarghezza& c : classi) {
    if (larghezza_testo >= c.da || c.da == 0) {
      d.larghezza_finestra = c.finestra;
      d.label1_larghezza = c.label1_larghezza;
      d.label1_top = c.label1_top;
      d.ok_left = c.ok;
      d.si_left = c.si;
      d.no_left = c.no;
      break;
    }
  }

  // This has to follow the loop, which would otherwise overwrite the label's width.
  if (larghezza_testo < 2800) {
    d.label1_left = 1;
    d.label1_larghezza = 4780;
    d.label1_centrato = true;
  }

  switch (stile) {
    case 48: case 308: case 53: d.icona = 1; break;
    case 64: d.icona = 2; break;
    case 16: d.icona = 4; break;
    case 4: case 36: case 292: d.icona = 3; break;
    default: break;
  }
  return d;
}

}  // namespace tarvo
