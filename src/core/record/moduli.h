// The print layouts of the documents: the character-grid layouts of the
// global archive "modulo" and the layout chosen per document print code,
// one record per company in "ssmod".
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/record/campi.h"

namespace tarvo {

constexpr int RIGHE_MODULO = 50;          // head and tail rows 1..50
constexpr int LUNGHEZZA_NOME_MODULO = 40;  // a layout's name, its primary key

// A character-grid layout; key: its name.
struct RecModulo : Record {
  int16_t colonne = 0;         // line width in characters
  int16_t righe_testa = 0;     // head rows printed
  int16_t righe_centrali = 0;  // body lines per page
  int16_t righe_coda = 0;      // tail rows printed
  QString riga_centrale;       // the body-row pattern
  std::array<QString, RIGHE_MODULO + 1> testo_testa;  // rows 1..50; element 0 unused
  std::array<QString, RIGHE_MODULO + 1> testo_coda;   // rows 1..50; element 0 unused
  QString riservato;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// The layout chosen per print code; one record, key "1". Fields 1..13 hold
// the empty text, "tipo 1 - " & a layout of "modulo" or "tipo 2 - " & a
// graphic layout; fields 14..26 are not used.
struct RecSceltaModulo : Record {
  std::array<QString, 27> modulo;  // fields 1..26 in elements 1..26; element 0 unused

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// The field of RecSceltaModulo that holds the layout of a print code ("of"
// 1, "co" 2, "bp" 3, "bv" 4, "bb" 5, "br" 6, "fp" 7, "fv" 8, "fa" 9, "nc" 10,
// "or" 11, "bc" 12, "rr" 13); 0 for any other text.
int campo_scelta_modulo(const QString& codice_stampa);

// The thirteen print codes in the order of their fields.
const std::array<const char*, 13>& codici_stampa();

}  // namespace tarvo
