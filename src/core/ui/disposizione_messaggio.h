// How the message window lays itself out for a style and a text: buttons,
// icon, first focus and the width class. Plain data, no widgets; measures
// in twips (15 twips = 1 pixel at 96 dpi).
#pragma once

namespace tarvo {

enum class PulsanteMessaggio { Ok, Si, No };

struct DisposizioneMessaggio {
  bool ok_visibile = true;
  bool si_visibile = false;
  bool no_visibile = false;
  const char* testo_si = "SI";      // the captions of the two answer buttons
  const char* testo_no = "NO";
  PulsanteMessaggio primo = PulsanteMessaggio::Ok;  // first in the tab order, takes the focus
  int icona = 1;                    // the one picture shown: 1 warning, 2 information,
                                    // 3 question, 4 error
  int larghezza_finestra = 4785;    // outer width; the frame takes 60 on each side
  int label1_left = 960;
  int label1_top = 480;
  int label1_larghezza = 3375;
  bool label1_centrato = false;     // short text centred over the window
  int ok_left = 1665;
  int si_left = 1050;
  int no_left = 2385;
};

// Layout for `stile` (16, 48, 64 "OK"; 4, 36, 292, 308 "SI"/"NO"; 53
// "Riprova"/"Esci", the first taking the focus; any other
// keeps the design state: "OK" with the warning picture) and a text whose
// widest line measures `larghezza_testo` twips: four width classes at 6750,
// 18000 and 27000; under 2800 the text is centred over the whole window.
DisposizioneMessaggio disponi_messaggio(int stile, int larghezza_testo);

}  // namespace tarvo
