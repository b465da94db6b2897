#include "invoices/tipi_fattura.h"

namespace tarvo::fatture {
namespace {

// Positions of the purchase invoice, new and revised.
constexpr PosizioniErrore POS_FA{252, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266,
                                 267, 268, 268, 269, 270, 271, 272, 273};
constexpr PosizioniErrore POS_FA2{545, 546, 547, 548, 549, 550, 551, 552, 553, 554, 555, 556, 557, 558,
                                  559, 560, 561, 562, 563, 564, 565, 0};

const Descrittore FATTURA_ACQUISTO{
    Specie::FatturaAcquisto,
    "MCFA",
    "MCFA2",
    "Registrazione fattura acquisto",
    "Revisione fattura acquisto",
    "fa",
    true,
    false,
    true,
    "Fattura acquisto",
    "Fornitore:",
    {"f", "ag"},
    "00011",
    "FA",
    "FA",
    true,
    1,
    "NON E' STATO INSERITO IL FORNITORE",
    {"text8", nullptr, nullptr},
    POS_FA,
    POS_FA2,
};

}  // namespace

bool Descrittore::tipo_parte_valido(const QString& tipo) const {
  for (const char* t : tipi_parte)
    if (t && tipo == QLatin1String(t)) return true;
  return false;
}

const Descrittore& descrittore(Specie s) {
  switch (s) {
    default:
      return FATTURA_ACQUISTO;
  }
}

const Descrittore* descrittore_per_movimento(const QString& tipo_movimento) {
  for (Specie s : {Specie::FatturaAcquisto}) {
    const Descrittore& d = descrittore(s);
    if (tipo_movimento == QLatin1String(d.tipo_movimento)) return &d;
  }
  return nullptr;
}

}  // namespace tarvo::fatture
