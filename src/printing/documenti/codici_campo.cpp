/*
 * Turns the numbered field codes of a print layout into text taken from the data of the document
 * being printed. A catalogue built once gives each code its source function, widths, form and rule
 * for staying empty. testo_campo produces the bare text of a field, risolvi_codice fits it to the
 * exact width, and riga_griglia scans a template row and puts the fitted texts in place of the
 * codes. Sources hand numbers over as text with a decimal point, and the masks are applied only
 * afterwards. Fields of the document's rows depend on `riga` being set by the caller.
 */
#include "printing/documenti/codici_campo.h"

#include <QStringList>
#include <cstdlib>

#include "core/base/date.h"
#include "core/base/numeri.h"

namespace tarvo::documenti {
namespace {

// The letter of each digit in a quantity written in letters.
constexpr char LETTERE_CIFRE[] = "ABCDEFGHIL";

// The current line, or nothing when the renderer is outside 1..400.
bool riga_valida(const DatiStampa& d) { return d.riga >= 1 && d.riga <= RIGHE_DOCUMENTO; }

// Looks only for a digit from 1 to 9, so "0.00", "-0.0" and an empty text all count as zero.
bool zero_decimale(const QString& t) {
  for (QChar c : t)
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) return false;
  return true;
}

// The 31 slots are numbered 0 to 30; a destination outside them gives an empty text instead of a
// read past the array.
QString destinazione(const DatiStampa& d, const std::array<QString, 31>& elenco) {
  const int n = d.documento.destinazione;
  return (n >= 0 && n <= 30) ? elenco[size_t(n)] : QString();
}

// The row arrays have one slot more than the document has rows because rows count from 1. Texts
// are returned as they are, and numbers become decimal text for the masks.
template <typename T> QString della_riga(const DatiStampa& d, const std::array<T, RIGHE_DOCUMENTO + 1>& a) {
  if (!riga_valida(d)) return QString();
  // Must stay a compile-time choice: the other branch converts to double, which does not compile
  // for a QString.
  if constexpr (std::is_same_v<T, QString>)
    return a[size_t(d.riga)];
  else
    return testo_decimale(double(a[size_t(d.riga)]));
}

// The document number by "#####": its numeric value without leading zeros;
// an empty number gives nothing, a text that is no number stays as it is.
QString numero_senza_zeri(const QString& numero) {
  const QString t = numero.trimmed();
  if (t.isEmpty()) return QString();
  const QString n = formatta_decimale(t, QStringLiteral("#####"));
  // The mask gave nothing although the text holds a digit from 1 to 9, so the text itself is
  // returned rather than lost.
  if (n.isEmpty() && !zero_decimale(t)) return t;
  return n;
}

// A 3-character piece of the discount group; "***" when the figure is longer.
QString pezzo_sconto(int16_t sconto) {
  // Every piece is three characters, so the discounts line up: 0 gives three blanks, 5 gives "
  // +5", -10 gives "-10", and 100 would be "+100", four characters, so it gives "***".
  if (sconto == 0) return QStringLiteral("   ");
  const QString t = (sconto > 0 ? QStringLiteral("+") : QString()) + QString::number(sconto);
  return t.size() > 3 ? QStringLiteral("***") : t.rightJustified(3, QLatin1Char(' '));
}

using F = CodiceCampo;
using D = DatiStampa;

// The base of every entry: left to the other helpers, it gives the grid and the graphic layout the
// same width. A `taglio` of 0 means no cut.
CodiceCampo testo(int codice, const char* etichetta, int larghezza, FonteCampo fonte, Vuoto vuoto = Vuoto::Mai,
                  int taglio = 0) {
  CodiceCampo c;
  c.codice = codice;
  c.etichetta = QString::fromUtf8(etichetta);
  c.larghezza = c.larghezza_grafica = larghezza;
  c.fonte = fonte;
  c.vuoto = vuoto;
  c.taglio = taglio;
  return c;
}

// A masked figure, aligned right and by default left empty at zero. `indice` is passed on to the
// source through the entry itself.
CodiceCampo numero(int codice, const char* etichetta, int larghezza, const char* maschera, FonteCampo fonte,
                   Vuoto vuoto = Vuoto::Zero, int indice = 0) {
  CodiceCampo c = testo(codice, etichetta, larghezza, fonte, vuoto);
  c.a_destra = true;
  c.forma = Forma::Maschera;
  c.maschera = QString::fromLatin1(maschera);
  c.indice = indice;
  return c;
}

// Sets the alignment along with the form: leaving out the last argument turns right alignment off,
// even on an entry made by numero.
CodiceCampo con_forma(CodiceCampo c, Forma forma, bool a_destra = false) {
  c.forma = forma;
  c.a_destra = a_destra;
  return c;
}

// Changes the graphic width alone; the grid goes on using `larghezza`.
CodiceCampo grafica(CodiceCampo c, int larghezza_grafica) {
  c.larghezza_grafica = larghezza_grafica;
  return c;
}

// What `indice` means depends on the entry: the slot of a stored amount, the row of the VAT
// summary, how many discounts to join, or 1 for letters without decimals.
CodiceCampo con_indice(CodiceCampo c, int indice) {
  c.indice = indice;
  return c;
}

// This and the next two sources are shared by several codes that differ only in mask and width.
QString quantita(const D& d, const F&) { return della_riga(d, d.documento.quantita_riga); }
QString prezzo(const D& d, const F&) { return della_riga(d, d.documento.prezzo_riga); }
QString importo(const D& d, const F&) { return della_riga(d, d.documento.importo_riga); }
// `indice` goes straight into the four-element array, so an entry using this source must keep it
// within 0 to 3.
QString extra(const D& d, const F& c) {
  const double v[] = {d.documento.importo_riservato1, d.documento.importo_riservato2,
                      d.documento.importo_riservato3, d.documento.importo_riservato4};
  return testo_decimale(v[c.indice]);
}
// Summary rows are addressed from 1, as the catalogue loops number them.
QString imponibile_riepilogo(const D& d, const F& c) { return testo_decimale(d.riepilogo[size_t(c.indice)].imponibile); }
QString imposta_riepilogo(const D& d, const F& c) { return testo_decimale(d.riepilogo[size_t(c.indice)].imposta); }

// The codes are what layouts refer to, so an entry's number must not change. They have gaps, and a
// number without an entry is treated by riga_griglia as no code at all. Numbers must also stay
// unique, since trova_codice stops at the first match.
std::vector<CodiceCampo> costruisci_catalogo() {
  std::vector<CodiceCampo> v;
  v.push_back(testo(1, "Ragione sociale (propria azienda)", 40, [](const D& d, const F&) { return d.azienda.ragione_sociale; }));
  v.push_back(testo(2, "Indirizzo (propria azienda)", 40, [](const D& d, const F&) { return d.azienda.indirizzo; }));
  v.push_back(testo(3, "Città (propria azienda)", 40, [](const D& d, const F&) { return d.azienda.citta; }));
  v.push_back(testo(4, "Partita iva (propria azienda)", 16, [](const D& d, const F&) { return d.azienda.partita_iva; }));
  v.push_back(con_forma(testo(6, "Numero documento", 5, [](const D& d, const F&) { return d.numero_documento; }),
                        Forma::NumeroSenzaZeri));
  v.push_back(testo(7, "Data documento", 10, [](const D& d, const F&) { return d.data_documento; }));
  // Takes 5 positions in the grid, as many as "[010]" itself, but 3 in a graphic layout.
  v.push_back(grafica(con_forma(testo(10, "Pagina", 5,
                                      [](const D& d, const F&) { return QString::number(d.pagina_documento); }),
                                Forma::Semplice),
                      3));
  v.push_back(testo(11, "Ragione sociale 1°rigo", 30, [](const D& d, const F&) { return d.conto.ragione_sociale; }));
  v.push_back(testo(12, "Ragione sociale 2°rigo", 30, [](const D& d, const F&) { return d.conto.ragione_sociale2; }));
  v.push_back(testo(13, "Indirizzo", 30, [](const D& d, const F&) { return d.conto.indirizzo; }));
  v.push_back(testo(14, "C.A.P.", 5, [](const D& d, const F&) { return d.conto.cap; }));
  v.push_back(testo(15, "Città", 25, [](const D& d, const F&) { return d.conto.citta; }));
  v.push_back(grafica(testo(16, "Provincia", 5, [](const D& d, const F&) { return d.conto.provincia; }), 2));
  v.push_back(testo(17, "Partita iva", 11, [](const D& d, const F&) { return d.conto.partita_iva; }));
  v.push_back(testo(19, "Codice fiscale", 16, [](const D& d, const F&) { return d.conto.codice_fiscale; }));
  v.push_back(testo(20, "Destinazione merce 1°rigo", 30,
                    [](const D& d, const F&) { return destinazione(d, d.conto.destinazione_nome); }));
  v.push_back(testo(21, "Destinazione merce 2°rigo", 30,
                    [](const D& d, const F&) { return destinazione(d, d.conto.destinazione_indirizzo); }));
  v.push_back(testo(22, "Destinazione merce 3°rigo", 30,
                    [](const D& d, const F&) { return destinazione(d, d.conto.destinazione_citta); }));
  // Codes 24 and 25 give no text but remain known, so a grid row using them gets 30 blanks instead
  // of the characters of the code.
  v.push_back(testo(24, "", 30, [](const D&, const F&) { return QString(); }, Vuoto::Sempre));
  v.push_back(testo(25, "", 30, [](const D&, const F&) { return QString(); }, Vuoto::Sempre));
  v.push_back(testo(26, "Condizioni di pagamento", 30, [](const D& d, const F&) { return d.conto.condizione_pagamento; }));
  v.push_back(grafica(testo(34, "Telefono", 24, [](const D& d, const F&) { return d.conto.telefono; }), 30));
  v.push_back(grafica(testo(35, "Fax", 24, [](const D& d, const F&) { return d.conto.fax; }), 30));

  const FonteCampo codice_riga = [](const D& d, const F&) { return della_riga(d, d.documento.codice_riga); };
  const FonteCampo descrizione_riga = [](const D& d, const F&) { return della_riga(d, d.documento.descrizione_riga); };
  const FonteCampo aggiuntiva = [](const D& d, const F&) { return d.articolo.descrizione_aggiuntiva; };
  v.push_back(testo(45, "Codice articolo (rigo movimento)", 13, codice_riga, Vuoto::SenzaArticolo));
  // In the grid the width of 7 would cut the text anyway; `taglio` is needed for testo_campo,
  // which returns the text without fitting it.
  v.push_back(testo(46, "Codice articolo max 7 caratteri (rigo mov.)", 7, codice_riga, Vuoto::SenzaArticolo, 7));
  v.push_back(testo(47, "Codice articolo max 10 caratteri (rigo mov.)", 10, codice_riga, Vuoto::SenzaArticolo, 10));
  // No SenzaArticolo here, so a row whose code is "*" or "**" still prints its description.
  v.push_back(testo(48, "Descrizione articolo (rigo movimento)", 30, descrizione_riga));
  v.push_back(testo(49, "Descrizione articolo aggiuntiva", 30, aggiuntiva, Vuoto::SenzaArticolo));
  v.push_back(testo(50, "", 30, [](const D& d, const F&) { return d.articolo.riservato_35; }, Vuoto::SenzaArticolo));
  v.push_back(testo(51, "Codice fornitore (rigo movimento)", 13,
                    [](const D& d, const F&) { return d.articolo.codice_fornitore; }, Vuoto::SenzaArticolo));
  v.push_back(testo(52, "Codice a barre (rigo movimento)", 13,
                    [](const D& d, const F&) { return d.articolo.codice_barre; }, Vuoto::SenzaArticolo));
  v.push_back(testo(53, "Categoria (rigo movimento)", 10, [](const D& d, const F&) { return d.articolo.categoria; },
                    Vuoto::SenzaArticolo));
  v.push_back(testo(54, "Campo libero 1° art. magazzino (rigo mov.)", 10,
                    [](const D& d, const F&) { return d.articolo.campo_libero1; }, Vuoto::SenzaArticolo));
  v.push_back(testo(55, "Campo libero 2° art. magazzino (rigo mov.)", 10,
                    [](const D& d, const F&) { return d.articolo.campo_libero2; }, Vuoto::SenzaArticolo));
  v.push_back(grafica(testo(56, "Unità di misura (rigo movimento)", 5,
                            [](const D& d, const F&) { return d.articolo.unita_misura; }, Vuoto::SenzaArticolo),
                      2));
  // In the quantity and price entries down to code 67 the width equals the length of the mask. A
  // minus sign on a figure that already fills the mask therefore makes the text too long, and the
  // grid shows asterisks.
  v.push_back(numero(57, "Quantità formato nnnnnn (rigo movimento)", 6, "######", quantita));
  v.push_back(numero(58, "Quantità formato nnn.nnn (rigo movimento)", 7, "###,###", quantita));
  v.push_back(numero(59, "Quantità formato nnnnnn,00 (rigo movimento)", 9, "#####0.00", quantita));
  v.push_back(numero(60, "Quantità formato nnnn,00 (rigo movimento)", 7, "###0.00", quantita));
  v.push_back(numero(61, "Prezzo formato nnnnnnnnn (rigo movimento)", 9, "#########", prezzo));
  v.push_back(numero(62, "Prezzo formato nnn.nnn.nnn (rigo movimento)", 11, "###,###,###", prezzo));
  v.push_back(numero(63, "Prezzo formato nnnnnnn (rigo movimento)", 7, "#######", prezzo));
  v.push_back(numero(64, "Prezzo formato n.nnn.nnn (rigo movimento)", 9, "#,###,###", prezzo));
  v.push_back(numero(65, "Prezzo formato nnnnnnnnn,00 (rigo movimento)", 12, "########0.00", prezzo));
  v.push_back(numero(66, "Prezzo formato nnnnn,00 (rigo movimento)", 8, "####0.00", prezzo));
  v.push_back(numero(67, "Prezzo formato nnn.nnn,00 (rigo movimento)", 10, "###,##0.00", prezzo));
  // No source function: testo_campo reads the discounts itself. `indice` is how many are joined,
  // and the width is three characters for each, 6 for two and 9 for three.
  v.push_back(con_indice(con_forma(testo(68, "Sconto 1° + sconto 2° (rigo movimento)", 6, nullptr), Forma::Sconti, true), 2));
  v.push_back(con_indice(con_forma(testo(69, "Sconto 1° + sconto 2° + sconto 3° (rigo mov.)", 9, nullptr), Forma::Sconti, true), 3));
  v.push_back(numero(70, "Importo formato nnnnnnnnnnn (rigo movimento)", 11, "###########", importo));
  v.push_back(numero(71, "Importo formato nnnnnnnnn (rigo movimento)", 9, "#########", importo));
  v.push_back(numero(72, "Importo formato nnn.nnn.nnn (rigo movimento)", 11, "###,###,###", importo));
  v.push_back(numero(73, "Importo formato nnnnnnnnn,00 (rigo mov.)", 12, "########0.00", importo));
  v.push_back(numero(74, "Importo formato nnnnnnn,00 (rigo movimento)", 10, "######0.00", importo));
  v.push_back(numero(75, "Importo formato n.nnn.nnn,00 (rigo mov.)", 12, "#,###,##0.00", importo));
  v.push_back(grafica(testo(76, "Codice iva (rigo movimento)", 5,
                            [](const D& d, const F&) { return della_riga(d, d.documento.codiva_riga); },
                            Vuoto::SenzaArticolo),
                      2));
  // Four stored amounts that no window fills, four forms each.
  static const char* const maschere_extra[] = {"########", "##,###,###", "#######0.00", "##,###,##0.00"};
  static const int larghezze_extra[] = {8, 10, 11, 13};
  // The code is 77 + 4 * n + f, so amount 2 in form 1 is code 86 and the last one, amount 3 in
  // form 3, is 92, just before the totals at 93. The order of the masks is thus part of the
  // numbering.
  for (int n = 0; n < 4; ++n)
    for (int f = 0; f < 4; ++f) v.push_back(numero(77 + 4 * n + f, "", larghezze_extra[f], maschere_extra[f], extra, Vuoto::Zero, n));

  // The totals from here on use the default zero rule of numero, so a total of 0 leaves its place
  // blank.
  v.push_back(numero(93, "Totale importo merce formato nn.nnn.nnn.nnn", 14, "##,###,###,###",
                     [](const D& d, const F&) { return testo_decimale(d.documento.totale_merce); }));
  v.push_back(numero(94, "Totale importo merce formato nnn.nnn.nnn,00", 14, "###,###,##0.00",
                     [](const D& d, const F&) { return testo_decimale(d.documento.totale_merce); }));
  v.push_back(numero(95, "Totale imponibile formato nn.nnn.nnn.nnn", 14, "##,###,###,###",
                     [](const D& d, const F&) { return testo_decimale(d.totale_imponibile); }));
  v.push_back(numero(96, "Totale imponibile formato nnn.nnn.nnn,00", 14, "###,###,##0.00",
                     [](const D& d, const F&) { return testo_decimale(d.totale_imponibile); }));
  v.push_back(numero(97, "Totale iva formato nn.nnn.nnn.nnn", 14, "##,###,###,###",
                     [](const D& d, const F&) { return testo_decimale(d.totale_imposta); }));
  v.push_back(numero(98, "Totale iva formato nnn.nnn.nnn,00", 14, "###,###,##0.00",
                     [](const D& d, const F&) { return testo_decimale(d.totale_imposta); }));
  v.push_back(numero(99, "Totale fattura formato nn.nnn.nnn.nnn", 14, "##,###,###,###",
                     [](const D& d, const F&) { return testo_decimale(d.totale_documento); }));
  v.push_back(numero(100, "Totale fattura formato nnn.nnn.nnn,00", 14, "###,###,##0.00",
                     [](const D& d, const F&) { return testo_decimale(d.totale_documento); }));
  // The mask is empty because the form is replaced on the next step, which also makes the field
  // align left. The zero rule stays, so a discount of 0 percent prints nothing.
  CodiceCampo sconto_cassa = numero(101, "Sconto cassa (percentuale)", 5, "",
                                    [](const D& d, const F&) { return QString::number(d.documento.sconto_cassa); });
  v.push_back(con_forma(sconto_cassa, Forma::Semplice));
  v.push_back(numero(102, "Sconto cassa (importo) formato nnn.nnn.nnn", 11, "###,###,###",
                     [](const D& d, const F&) { return d.importo_sconto_cassa; }));
  v.push_back(numero(103, "Sconto cassa (importo) formato nnn.nnn.nnn,00", 14, "###,###,##0.00",
                     [](const D& d, const F&) { return d.importo_sconto_cassa; }));
  v.push_back(numero(104, "Totale merce - sconto cassa nn.nnn.nnn.nnn", 14, "##,###,###,###",
                     [](const D& d, const F&) { return testo_decimale(d.totale_merce_netto); }));
  v.push_back(numero(105, "Totale merce - sconto cassa nnn.nnn.nnn,00", 14, "###,###,##0.00",
                     [](const D& d, const F&) { return testo_decimale(d.totale_merce_netto); }));

  // The VAT summary, rows 1..5.
  for (int r = 1; r <= RIGHE_RIEPILOGO_IVA; ++r) {
    // Codes 106 to 110, one for each row. The lambda has its own `c`, the entry being resolved,
    // and finds its row through that entry's `indice`.
    CodiceCampo c = testo(105 + r, "", 5, [](const D& d, const F& c) { return d.riepilogo[size_t(c.indice)].codice; });
    c.etichetta = QStringLiteral("Codice iva %1°").arg(r);
    c.larghezza_grafica = 2;
    v.push_back(con_indice(c, r));
  }
  for (int r = 1; r <= RIGHE_RIEPILOGO_IVA; ++r) {
    // Codes 111 to 115. The rate has no mask, and the explicit true further down keeps it aligned
    // right when the form is changed.
    CodiceCampo c = numero(110 + r, "", 5, "",
                           [](const D& d, const F& c) { return testo_decimale(d.riepilogo[size_t(c.indice)].aliquota); },
                           Vuoto::Zero, r);
    c.etichetta = QStringLiteral("Aliquota iva %1°").arg(r);
    v.push_back(con_forma(c, Forma::Semplice, true));
  }
  for (int r = 1; r <= RIGHE_RIEPILOGO_IVA; ++r) {
    // Codes 116 to 120.
    CodiceCampo c = testo(115 + r, "", 15,
                          [](const D& d, const F& c) { return d.riepilogo[size_t(c.indice)].descrizione; });
    c.etichetta = QStringLiteral("Descrizione iva %1°").arg(r);
    v.push_back(con_indice(c, r));
  }
  // These three tables are read with the same index, so mask, label and width of a form must stay
  // at the same place in each.
  static const char* const maschere_riepilogo[] = {"##,###,###,###", "###,###,###", "###,###,##0.00"};
  static const char* const formati_riepilogo[] = {"nn.nnn.nnn.nnn", "nnn.nnn.nnn", "nnn.nnn.nnn,00"};
  static const int larghezze_riepilogo[] = {14, 11, 14};
  for (int r = 1; r <= RIGHE_RIEPILOGO_IVA; ++r)
    for (int k = 0; k < 3; ++k) {
      // Three forms for each row give codes 121 to 135: row 2 with form 1 is 118 + 6 + 1 = 125.
      CodiceCampo c = numero(118 + 3 * r + k, "", larghezze_riepilogo[k], maschere_riepilogo[k], imponibile_riepilogo,
                             Vuoto::Zero, r);
      c.etichetta = QStringLiteral("Imponibile iva %1° formato %2").arg(r).arg(QLatin1String(formati_riepilogo[k]));
      v.push_back(c);
    }
  for (int r = 1; r <= RIGHE_RIEPILOGO_IVA; ++r)
    for (int k = 0; k < 3; ++k) {
      // The same scheme for the tax, codes 136 to 150: row 1 with form 0 is 133 + 3 + 0 = 136.
      CodiceCampo c = numero(133 + 3 * r + k, "", larghezze_riepilogo[k], maschere_riepilogo[k], imposta_riepilogo,
                             Vuoto::Zero, r);
      c.etichetta = QStringLiteral("Importo iva %1° formato %2").arg(r).arg(QLatin1String(formati_riepilogo[k]));
      v.push_back(c);
    }

  v.push_back(testo(151, "Porto (franco/assegnato)", 16, [](const D& d, const F&) { return d.trasporto.trasp_porto; }));
  v.push_back(testo(152, "Trasporto a mezzo (mittente/vettore/destin.)", 12,
                    [](const D& d, const F&) { return d.trasporto.trasp_a_mezzo; }));
  v.push_back(testo(153, "Aspetto esteriore dei colli", 20, [](const D& d, const F&) { return d.trasporto.trasp_aspetto; }));
  v.push_back(testo(154, "Numero colli", 5, [](const D& d, const F&) { return d.trasporto.trasp_colli; }));
  v.push_back(testo(155, "Peso netto", 7, [](const D& d, const F&) { return d.trasporto.trasp_peso_netto; }));
  v.push_back(testo(156, "Peso lordo", 7, [](const D& d, const F&) { return d.trasporto.trasp_peso_lordo; }));
  v.push_back(testo(157, "Causale trasporto", 20, [](const D& d, const F&) { return d.trasporto.trasp_causale; }));
  v.push_back(testo(158, "Data inizio trasporto", 10, [](const D& d, const F&) {
    // An unfilled date (empty, blanks, the bare mask) begins with no number.
    return valore_testo(d.trasporto.trasp_data) == 0 ? QString() : d.trasporto.trasp_data;
  }));
  v.push_back(testo(159, "Orario inizio trasporto", 5, [](const D& d, const F&) {
    // The bare input mask stands for a time that was not filled in, and prints as nothing.
    const QString& ora = d.trasporto.trasp_ora;
    return ora == QLatin1String("__.__") ? QString() : ora;
  }));
  v.push_back(testo(160, "Nome vettore", 30, [](const D& d, const F&) { return d.trasporto.trasp_vettore; }));
  v.push_back(testo(161, "Indirizzo vettore", 30, [](const D& d, const F&) { return d.trasporto.trasp_vettore_indirizzo; }));
  v.push_back(con_forma(testo(162, "Riferimento numero bolla di vendita", 5,
                              [](const D& d, const F&) { return testo_decimale(valore_testo(d.documento.numero[4])); }),
                        Forma::SempliceSenzaSpazio));
  v.push_back(testo(163, "Riferimento data bolla di vendita", 10, [](const D& d, const F&) {
    // The stored date is rearranged into day, month and year and then given its separators; with
    // no date only "//" is left, which must not be printed.
    const QString data = ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.documento.data[4]));
    return data == QLatin1String("//") ? QString() : data;
  }));
  // The index 1 is what makes testo_campo drop the decimals; code 165 has the same source without
  // it.
  v.push_back(con_indice(con_forma(testo(164, "Quantità espressa in lettere senza decimali", 6, quantita, Vuoto::Zero),
                                   Forma::Lettere),
                         1));
  v.push_back(con_forma(testo(165, "Quantità espressa in lettere con decimali", 9, quantita, Vuoto::Zero), Forma::Lettere));
  v.push_back(testo(171, "Riga di note", 50, [](const D& d, const F&) { return d.documento.riga_note; }));
  // Vuoto::Mai hands a zero total to the mask instead of blanking it beforehand, unlike code 193.
  v.push_back(numero(172, "Totale quantità", 6, "######",
                     [](const D& d, const F&) { return testo_decimale(d.totale_quantita); }, Vuoto::Mai));
  v.push_back(testo(185, "Descrizione articolo max 20 caratteri", 20, descrizione_riga, Vuoto::Mai, 20));
  v.push_back(testo(186, "Descrizione articolo aggiunt.1° max 10 carat.", 10, aggiuntiva, Vuoto::SenzaArticolo, 10));
  v.push_back(testo(187, "Descrizione articolo aggiunt.1° max 15 carat.", 15, aggiuntiva, Vuoto::SenzaArticolo, 15));
  v.push_back(numero(188, "", 13, "###,###,##0.00", [](const D& d, const F&) {
    // The document total is taken as an amount in lire and converted to euro before the mask is
    // applied.
    double lire = d.totale_documento.a_double();
    return testo_decimale(lire_a_euro(lire));
  }));
  v.push_back(testo(189, "Tipo pagamento (scarico interno/ric.fiscale", 20,
                    [](const D& d, const F&) { return d.documento.tipo_pagamento; }));
  v.push_back(numero(190, "Prezzo formato nnnnnn,000 (rigo movimento)", 10, "#####0.000", prezzo));
  v.push_back(numero(191, "Prezzo formato nnnnnn,0000 (rigo movimento)", 11, "#####0.0000", prezzo));
  v.push_back(numero(192, "Prezzo formato nnnnnn,00000 (rigo movimento)", 12, "#####0.00000", prezzo));
  v.push_back(numero(193, "Totale quantità formato nnnnnn,00", 9, "#####0.00",
                     [](const D& d, const F&) { return testo_decimale(d.totale_quantita); }));
  v.push_back(testo(194, "Cellulare", 24, [](const D& d, const F&) { return d.conto.cellulare; }));
  // The withholding as the total counts it: nothing on a document without one.
  v.push_back(numero(219, "Importo rit. acconto nnn.nnn.nnn,00", 14, "###,###,##0.00",
                     [](const D& d, const F&) { return testo_decimale(d.ritenuta_documento); }));
  // The rate counts only when the flag is exactly 1; otherwise it becomes 0, which the zero rule
  // turns into an empty field.
  CodiceCampo aliquota_ritenuta = testo(220, "Aliquota ritenuta acconto", 5, [](const D& d, const F&) {
    return testo_decimale(d.documento.flag_ritenuta == 1.0 ? d.documento.aliquota_ritenuta : 0.0);
  }, Vuoto::Zero);
  v.push_back(grafica(con_forma(aliquota_ritenuta, Forma::SempliceSenzaSpazio), 3));
  v.push_back(testo(221, "Numero documento/anno", 10, [](const D& d, const F&) {
    // The slash and the year are added even when the number is empty; number "0012" gives "12/"
    // followed by the year.
    return numero_senza_zeri(d.numero_documento) + QLatin1Char('/') + d.anno;
  }));
  return v;
}

}  // namespace

// Pads to three digits, the form riga_griglia looks for: code 7 is written "[007]".
QString CodiceCampo::testo_codice() const { return QStringLiteral("[%1]").arg(codice, 3, 10, QLatin1Char('0')); }

const std::vector<CodiceCampo>& catalogo_codici() {
  // Built at the first call and never changed afterwards, so the pointers given out by
  // trova_codice stay valid until the program ends.
  static const std::vector<CodiceCampo> catalogo = costruisci_catalogo();
  return catalogo;
}

const CodiceCampo* trova_codice(const QString& tre_cifre) {
  // Exactly three plain digits are asked for. The check on each character also refuses texts such
  // as "+12" or " 12", which toInt alone would accept as numbers.
  if (tre_cifre.size() != 3) return nullptr;
  for (QChar c : tre_cifre)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return nullptr;
  const int n = tre_cifre.toInt();
  for (const CodiceCampo& c : catalogo_codici())
    if (c.codice == n) return &c;
  return nullptr;
}

QString testo_decimale(double numero) {
  // The pattern keeps every decimal of the 15 significant digits.
  QString t = formatta(numero, QStringLiteral("0.####################"));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t;
}

QString testo_decimale(Valuta v) {
  if (!v.valida()) return QString();
  // The units are ten-thousandths: -12345 becomes "-1.2345" and 50 becomes "0.0050".
  const int64_t u = v.unita();
  // The sign is removed in unsigned arithmetic, because negating the smallest int64_t value would
  // overflow.
  const uint64_t a = u < 0 ? uint64_t(0) - uint64_t(u) : uint64_t(u);
  return QStringLiteral("%1%2.%3")
      .arg(u < 0 ? QStringLiteral("-") : QString())
      .arg(a / 10000)
      .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

bool riga_senza_articolo(const QString& codice_riga) {
  // These two codes mark a row without an article, and only as the exact text: "***" is an
  // ordinary code.
  return codice_riga == QLatin1String("*") || codice_riga == QLatin1String("**");
}

QString quantita_in_lettere(double quantita) {
  // Only an exact zero gives nothing; 0.001 is rounded by the mask and comes out as "A,AA".
  if (quantita == 0) return QString();
  QString out;
  // Each digit picks its letter by position, 0 being A and 9 being L, and the comma is kept: 12.5
  // is formatted "12,50" and gives "BC,FA". Other characters, a minus sign included, are dropped.
  for (QChar c : formatta(quantita, QStringLiteral("#####0.00"))) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      out += QLatin1Char(LETTERE_CIFRE[c.unicode() - '0']);
    else if (c == QLatin1Char(','))
      out += c;
  }
  return out;
}

// Gives the text without padding. The rules are tried in a fixed order: fields that stay empty,
// then discounts, then the source followed by the entry's form.
QString testo_campo(const CodiceCampo& c, const DatiStampa& d) {
  if (c.vuoto == Vuoto::Sempre) return QString();
  // The row is checked first because it is then used as an index; a row out of range counts as one
  // without an article.
  if (c.vuoto == Vuoto::SenzaArticolo && (!riga_valida(d) || riga_senza_articolo(d.documento.codice_riga[size_t(d.riga)])))
    return QString();
  // Must come before the source is used, since the discount entries have none.
  if (c.forma == Forma::Sconti) {
    if (!riga_valida(d)) return QString(c.larghezza, QLatin1Char(' '));
    const size_t r = size_t(d.riga);
    const int16_t sconti[] = {d.documento.sconto1_riga[r], d.documento.sconto2_riga[r], d.documento.sconto3_riga[r]};
    QString out;
    // `indice` may be at most 3, the number of discounts a row holds.
    for (int i = 0; i < c.indice; ++i) out += pezzo_sconto(sconti[i]);
    return out;
  }
  const QString valore = c.fonte ? c.fonte(d, c) : QString();
  switch (c.forma) {
    case Forma::Testo:
      return c.taglio > 0 ? valore.left(c.taglio) : valore;
    case Forma::Maschera:
      // Zero is judged on the value before the mask: 0.001 under "#####0.00" is not blanked and
      // prints as a formatted zero.
      if (c.vuoto == Vuoto::Zero && zero_decimale(valore)) return QString();
      return formatta_decimale(valore, c.maschera);
    case Forma::Semplice:
    case Forma::SempliceSenzaSpazio: {
      if (c.vuoto == Vuoto::Zero && zero_decimale(valore)) return QString();
      // A text that is no number reads as 0 here.
      const QString t = numero_a_testo(valore.toDouble());
      return c.forma == Forma::Semplice ? t : t.trimmed();
    }
    case Forma::NumeroSenzaZeri:
      return numero_senza_zeri(valore);
    case Forma::Lettere: {
      const QString lettere = quantita_in_lettere(valore.toDouble());
      // Takes off the comma and the two decimal letters, so "BC,FA" becomes "BC". The decimals are
      // cut from the formatted text, not rounded: 12.99 also gives "BC".
      return (c.indice == 1 && !lettere.isEmpty()) ? lettere.left(lettere.size() - 3) : lettere;
    }
    case Forma::Sconti:
      break;
  }
  return QString();
}

// Returns exactly `larghezza` characters, which riga_griglia counts on to keep the columns in
// place. Texts that are too long are cut, while right-aligned figures are not, because a figure
// with digits missing would read as a different amount.
QString risolvi_codice(const CodiceCampo& c, const DatiStampa& d) {
  const QString t = testo_campo(c, d);
  const int w = c.larghezza;
  // The pieces already fill the width, so there is nothing left to align to the right.
  if (c.forma == Forma::Sconti) return t.leftJustified(w, QLatin1Char(' '), true);
  if (!c.a_destra) return t.leftJustified(w, QLatin1Char(' '), true);
  // Twelve characters in a width of 11 give eleven asterisks. The test has to come first, as
  // rightJustified leaves a longer text at its full length.
  if (t.size() > w) return QString(w, QLatin1Char('*'));
  return t.rightJustified(w, QLatin1Char(' '));
}

// Copies the template row and replaces its codes, giving at most `colonne` characters. A row
// shorter than that gives a shorter result, without padding.
QString riga_griglia(const QString& riga, int colonne, const DatiStampa& d) {
  QString out;
  int i = 1;  // the position in the row, counted from 1
  while (i <= colonne) {
    if (i > riga.size()) break;  // the characters past the row's end are empty
    const QChar c = riga.at(i - 1);
    if (c != QLatin1Char('[')) {
      out += c;
      ++i;
      continue;
    }
    // As `i` counts from 1, it is also the zero-based index of the character after the "[". The
    // closing bracket is not looked at; near the end of the row fewer than three characters come
    // back and no code is found.
    const CodiceCampo* codice = trova_codice(riga.mid(i, 3));
    if (!codice) {
      // Nothing is written in place of the bracket, so the rest of the row moves one column to the
      // left.
      ++i;  // the "[" is dropped; what follows is copied as text
      continue;
    }
    out += risolvi_codice(*codice, d);
    // Skips as many template characters as the field has written, so that later text keeps its
    // column. "[045]" at position 1 is 13 wide: it fills columns 1 to 13 and the copy goes on from
    // position 14, ignoring what the template held in between.
    i += codice->larghezza;
  }
  // A field that begins near the end may run past it: 30 characters from position 60 in a row of
  // 80 reach 89, and the last 9 are cut.
  return out.left(colonne);
}

}  // namespace tarvo::documenti
