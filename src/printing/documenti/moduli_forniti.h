// The character-grid layouts that come with the program, one for every kind
// of document, so that a new installation prints every document before the
// user draws a layout of his own; and the layout choice that a new company
// starts with, which names them.
#pragma once

#include <QString>
#include <vector>

#include "core/record/moduli.h"
#include "printing/documenti/grafico.h"

namespace tarvo::documenti {

struct ModuloFornito {
  QString nome;  // the layout's key in "modulo"
  RecModulo modulo;
};

struct ModuloGraficoFornito {
  QString nome;  // the layout's key in "modulo2"
  ModuloGrafico modulo;
};

// The graphic layouts that come with the program: an invoice and a
// delivery note.
const std::vector<ModuloGraficoFornito>& moduli_grafici_forniti();

// The shipped layouts, each under its name.
const std::vector<ModuloFornito>& moduli_forniti();

// The name of the shipped layout of a print code ("fa" "Fattura
// accompagnatoria"); empty for a text that is no print code.
QString modulo_fornito_per_codice(const QString& codice_stampa);

// The choice record "1" of a new company: every print code's field names
// its shipped layout as "tipo 1 - " & name.
RecSceltaModulo scelta_moduli_forniti();

}  // namespace tarvo::documenti
