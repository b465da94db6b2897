// The print settings every report opens with: the font, its size, the lines
// of a page of the line reports and the left and top margins. The program
// keeps them among its working-context globals (stampa_carattere ...), which
// name these very fields, so the surface reads them here and knows nothing of
// the layers above it.
#pragma once

#include <QString>
#include <cstdint>

namespace tarvo::stampa {

struct ImpostazioniReport {
  QString carattere;            // font name
  double dimensione = 10;       // font size in points
  int16_t righe_pagina = 0;     // page limit of the line reports
  double margine_sinistro = 0;  // millimetres
  double margine_alto = 0;      // millimetres
};

// The settings in force, set at start-up and when the parameters are saved.
inline ImpostazioniReport impostazioni_report;

}  // namespace tarvo::stampa
