#include "invoices/tipi_fattura.h"

namespace tarvo::fatture {
namespace {

// The two sides.
constexpr Lato LATO_ACQUISTI{true, "Fornitore:", {"f", "ag"}, "FA", 1, "NON E' STATO INSERITO IL FORNITORE"};
constexpr Lato LATO_VENDITE{false, "Cliente:", {"c", nullptr}, "FV", 2, "NON E' STATO INSERITO IL CLIENTE"};

// Positions of the purchase invoice, new and revised.
constexpr PosizioniErrore POS_FA{252, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266,
                                 267, 268, 268, 269, 270, 271, 272, 273};
constexpr PosizioniErrore POS_FA2{545, 546, 547, 548, 549, 550, 551, 552, 553, 554, 555, 556, 557, 558,
                                  559, 560, 561, 562, 563, 564, 565, 0};

// After the side: kind, windows, titles, journal line type, credit note,
// party in credit, description, VAT account, remembered row, payment
// condition, field names and report positions.
constexpr Descrittore FATTURA_ACQUISTO{
    LATO_ACQUISTI, Specie::FatturaAcquisto, "MCFA", "MCFA2", "Registrazione fattura acquisto",
    "Revisione fattura acquisto", "fa", false, true, "Fattura acquisto", "00011", "FA", true,
    {"text8", nullptr, nullptr}, POS_FA, POS_FA2, {568, 569, 570, 571, 572, 573, 574, 0},
};

// Positions of the supplier credit note, new and revised.
constexpr PosizioniErrore POS_CA{321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334,
                                 335, 336, 337, 338, 339, 340, 341, 342};
constexpr PosizioniErrore POS_CA2{464, 465, 466, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477,
                                  478, 479, 480, 481, 482, 483, 0, 0};

constexpr Descrittore NOTA_CREDITO_FORNITORE{
    LATO_ACQUISTI, Specie::NotaCreditoFornitore, "mcca", "mcca2", "Registrazione nota credito fornitore",
    "Revisione nota credito fornitore", "ca", true, false, "Nota credito", "00011", nullptr, false,
    {"Text10", "text8", "Text9"}, POS_CA, POS_CA2, {486, 487, 488, 489, 490, 491, 574, 0},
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

constexpr Descrittore FATTURA_VENDITA{
    LATO_VENDITE, Specie::FatturaVendita, "mcfv", "mcfv2", "Registrazione fattura vendita",
    "Revisione fattura vendita", "fv", false, false, "Fattura vendita", "00012", "FV", false,
    {"Text7", nullptr, nullptr}, POS_FV, POS_FV2, {595, 596, 597, 598, 599, 600, 601, 602},
};

constexpr Descrittore NOTA_CREDITO_CLIENTE{
    LATO_VENDITE, Specie::NotaCreditoCliente, "mccv", "mccv2", "Registrazione nota credito cliente",
    "Revisione nota credito cliente", "cv", true, true, "Nota credito", "00012", nullptr, false,
    {"Text9", "text7", "text8"}, POS_CV, POS_CV2, {539, 540, 541, 542, 543, 544, 601, 602},
};

// The deferred-VAT sales invoice is the sales invoice with windows and
// titles of its own and its VAT on "00025"; its revision reports at the new
// invoice's positions.
constexpr Descrittore con_iva_differita(Descrittore d) {
  d.specie = Specie::FatturaVenditaDifferita;
  d.finestra = "mcfv5";
  d.finestra_revisione = "mcfv52";
  d.titolo = "Registrazione fattura vendita con Iva ad esigibilità differita";
  d.titolo_revisione = "Revisione fattura vendita con Iva ad esigibilità differita";
  d.conto_iva = "00025";
  d.posizioni_revisione = d.posizioni;
  return d;
}
constexpr Descrittore FATTURA_VENDITA_DIFFERITA = con_iva_differita(FATTURA_VENDITA);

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
