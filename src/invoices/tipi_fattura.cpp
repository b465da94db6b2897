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
    {568, 569, 570, 571, 572, 573, 574, 0},
};

// Positions of the supplier credit note, new and revised.
constexpr PosizioniErrore POS_CA{321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334,
                                 335, 336, 337, 338, 339, 340, 341, 342};
constexpr PosizioniErrore POS_CA2{464, 465, 466, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477,
                                  478, 479, 480, 481, 482, 483, 0, 0};

const Descrittore NOTA_CREDITO_FORNITORE{
    Specie::NotaCreditoFornitore,
    "mcca",
    "mcca2",
    "Registrazione nota credito fornitore",
    "Revisione nota credito fornitore",
    "ca",
    true,
    true,
    false,
    "Nota credito",
    "Fornitore:",
    {"f", "ag"},
    "00011",
    nullptr,
    "FA",
    false,
    1,
    "NON E' STATO INSERITO IL FORNITORE",
    {"Text10", "text8", "Text9"},
    POS_CA,
    POS_CA2,
    {486, 487, 488, 489, 490, 491, 574, 0},
};

// Positions of the sales invoice and of the customer credit note, new and
// revised (sales have no non-deductible VAT and no protocol counter).
constexpr PosizioniErrore POS_FV{233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 0, 0, 0,
                                 244, 245, 246, 247, 248, 250, 251, 0};
constexpr PosizioniErrore POS_FV2{575, 576, 577, 578, 579, 580, 581, 582, 583, 584, 585, 0, 0, 0,
                                  586, 587, 588, 589, 590, 591, 592, 0};
constexpr PosizioniErrore POS_CV{303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 0, 0, 0,
                                 314, 315, 316, 317, 318, 319, 320, 0};
constexpr PosizioniErrore POS_CV2{519, 520, 521, 522, 523, 524, 525, 526, 527, 528, 529, 0, 0, 0,
                                  530, 531, 532, 533, 534, 535, 536, 0};

const Descrittore FATTURA_VENDITA{
    Specie::FatturaVendita,
    "mcfv",
    "mcfv2",
    "Registrazione fattura vendita",
    "Revisione fattura vendita",
    "fv",
    false,
    false,
    false,
    "Fattura vendita",
    "Cliente:",
    {"c", nullptr},
    "00012",
    "FV",
    "FV",
    false,
    2,
    "NON E' STATO INSERITO IL CLIENTE",
    {"Text7", nullptr, nullptr},
    POS_FV,
    POS_FV2,
    {595, 596, 597, 598, 599, 600, 601, 602},
};

const Descrittore NOTA_CREDITO_CLIENTE{
    Specie::NotaCreditoCliente,
    "mccv",
    "mccv2",
    "Registrazione nota credito cliente",
    "Revisione nota credito cliente",
    "cv",
    false,
    true,
    true,
    "Nota credito",
    "Cliente:",
    {"c", nullptr},
    "00012",
    nullptr,
    "FV",
    false,
    2,
    "NON E' STATO INSERITO IL CLIENTE",
    {"Text9", "text7", "text8"},
    POS_CV,
    POS_CV2,
    {539, 540, 541, 542, 543, 544, 601, 602},
};

// The deferred-VAT sales invoice: the sales invoice's positions, new and
// revised.
const Descrittore FATTURA_VENDITA_DIFFERITA{
    Specie::FatturaVenditaDifferita,
    "mcfv5",
    "mcfv52",
    "Registrazione fattura vendita con Iva ad esigibilità differita",
    "Revisione fattura vendita con Iva ad esigibilità differita",
    "fv",
    false,
    false,
    false,
    "Fattura vendita",
    "Cliente:",
    {"c", nullptr},
    "00025",
    "FV",
    "FV",
    false,
    2,
    "NON E' STATO INSERITO IL CLIENTE",
    {"Text7", nullptr, nullptr},
    POS_FV,
    POS_FV,
    {595, 596, 597, 598, 599, 600, 601, 602},
};

}  // namespace

QStringList Descrittore::tipi_parte_accettati() const {
  QStringList tipi;
  for (const char* t : tipi_parte)
    if (t) tipi << QLatin1String(t);
  return tipi;
}

const Descrittore& descrittore(Specie s) {
  switch (s) {
    case Specie::NotaCreditoFornitore:
      return NOTA_CREDITO_FORNITORE;
    case Specie::FatturaVendita:
      return FATTURA_VENDITA;
    case Specie::NotaCreditoCliente:
      return NOTA_CREDITO_CLIENTE;
    case Specie::FatturaVenditaDifferita:
      return FATTURA_VENDITA_DIFFERITA;
    default:
      return FATTURA_ACQUISTO;
  }
}

const Descrittore* descrittore_per_movimento(const QString& tipo_movimento, int16_t iva_sospesa) {
  for (Specie s : {Specie::FatturaAcquisto, Specie::NotaCreditoFornitore, Specie::FatturaVendita,
                  Specie::NotaCreditoCliente, Specie::FatturaVenditaDifferita}) {
    const Descrittore& d = descrittore(s);
    if (tipo_movimento == QLatin1String(d.tipo_movimento) && d.differita() == (iva_sospesa == 2)) return &d;
  }
  return nullptr;
}

}  // namespace tarvo::fatture
