/*
 * Lists the fields of the warehouse records, holds their read and write buffers, and does the
 * arithmetic on an article's running totals. A movement goes through applica_movimento, which
 * updates the totals of its type and then has ricalcola_esistenza derive stock and availability
 * from them. Both add through somma_progressivo, so a sum out of range stops the update before the
 * caller's article is touched. articolo_anno_nuovo turns the closing figures of one year into the
 * opening ones of the next.
 */
#include "core/record/magazzino.h"

#include "core/base/valuta.h"

namespace tarvo {

RecArticolo ma_lettura, ma_scrittura;
RecMovMagazzino mm_lettura, mm_scrittura;
RecOffertaVendita fx_lettura, fx_scrittura;

// The position of each call is the field number that copia_campi uses. The whole listino array
// counts as one field, 38, so valore_iniziale is 41.
void RecArticolo::campi(Campi& c) {
  c.chiave("codice", codice, 13);
  c.chiave("codice_fornitore", codice_fornitore, 13);
  c.chiave("codice_barre", codice_barre, 13);
  c.chiave("descrizione", descrizione, 30);
  c.chiave("categoria", categoria, 10);
  c.testo("codice_iva", codice_iva);
  c.testo("unita_misura", unita_misura);
  c.reale("riservato_8", riservato_8);
  c.testo("riservato_9", riservato_9);
  c.reale("esistenza_iniziale", esistenza_iniziale);
  c.reale("carico", carico);
  c.reale("valore_carico", valore_carico);
  c.reale("scarico", scarico);
  c.reale("valore_scarico", valore_scarico);
  c.reale("esistenza", esistenza);
  c.reale("impegnato", impegnato);
  c.reale("ordinato", ordinato);
  c.reale("disponibilita", disponibilita);
  c.reale("reso_clienti", reso_clienti);
  c.reale("valore_reso_clienti", valore_reso_clienti);
  c.reale("reso_fornitori", reso_fornitori);
  c.reale("valore_reso_fornitori", valore_reso_fornitori);
  c.reale("scorta_minima", scorta_minima);
  c.reale("ultimo_prezzo_acquisto", ultimo_prezzo_acquisto);
  c.testo("data_ultimo_acquisto", data_ultimo_acquisto);
  c.testo("data_ultima_vendita", data_ultima_vendita);
  c.reale("riservato_27", riservato_27);
  c.reale("stat_quantita", stat_quantita);
  c.reale("stat_valore", stat_valore);
  c.testo("immagine", immagine);
  c.testo("riservato_31", riservato_31);
  c.reale("sconto_promozione", sconto_promozione);
  c.reale("flag_descr_aggiuntiva", flag_descr_aggiuntiva);
  c.testo("descrizione_aggiuntiva", descrizione_aggiuntiva);
  c.testo("riservato_35", riservato_35);
  c.testo("campo_libero1", campo_libero1);
  c.testo("campo_libero2", campo_libero2);
  c.reali("listino", listino);
  c.testo("riservato_39", riservato_39);
  c.testo("riservato_40", riservato_40);
  c.reale("valore_iniziale", valore_iniziale);
  c.reale("riservato_42", riservato_42);
}

const FormatoArchivio& RecArticolo::formato() const {
  static const FormatoArchivio f = crea_formato("RecArticolo", 15, 5120, RecArticolo{});
  return f;
}

void RecMovMagazzino::campi(Campi& c) {
  c.chiave("causale", causale, 2);
  c.chiave("data", data, 8);
  c.testo("numero_documento", numero_documento);
  c.chiave("codice_articolo", codice_articolo, 13);
  c.reale("quantita", quantita);
  c.reale("valore", valore);
  c.chiave("conto", conto, 5);
  c.testo("riservato_8", riservato_8);
  c.testo("provincia", provincia);
  c.testo("riservato_10", riservato_10);
  c.chiave("riservato_11", riservato_11, 10, 'X');
  c.testo("riservato_12", riservato_12);
  c.testo("categoria", categoria);
  c.testo("riservato_14", riservato_14);
  c.testo("riservato_15", riservato_15);
  c.testo("riservato_16", riservato_16);
}

const FormatoArchivio& RecMovMagazzino::formato() const {
  static const FormatoArchivio f = crea_formato("RecMovMagazzino", 8, 5120, RecMovMagazzino{});
  return f;
}

void RecOffertaVendita::campi(Campi& c) {
  c.testo("data_inizio", data_inizio);
  c.testo("data_fine", data_fine);
  c.intero16("modo", modo);
  c.intero16("riservato_4", riservato_4);
  c.reale("riservato_5", riservato_5);
  c.reale("riservato_6", riservato_6);
  c.testo("riservato_7", riservato_7);
  c.testo("riservato_8", riservato_8);
}

const FormatoArchivio& RecOffertaVendita::formato() const {
  static const FormatoArchivio f = crea_formato("RecOffertaVendita", 1, 0, RecOffertaVendita{});
  return f;
}

void azzera_ma_scrittura() {
  // Fields 39, 40, 42 and 33 keep what the buffer holds.
  const double flag = ma_scrittura.flag_descr_aggiuntiva;
  const double r42 = ma_scrittura.riservato_42;
  const QString r39 = ma_scrittura.riservato_39, r40 = ma_scrittura.riservato_40;
  const double elemento0 = ma_scrittura.listino[0];
  // This clears the whole buffer, so the values to keep are saved before it and put back after it.
  azzera(ma_scrittura);
  ma_scrittura.flag_descr_aggiuntiva = flag;
  ma_scrittura.riservato_42 = r42;
  ma_scrittura.riservato_39 = r39;
  ma_scrittura.riservato_40 = r40;
  ma_scrittura.listino[0] = elemento0;
  ma_scrittura.dimentica_lettura();
}

void copia_ma_lettura_scrittura() {
  copia_campi(ma_lettura, ma_scrittura, 1, 37);
  // Price lists need a call of their own because element 0 must stay out of the copy.
  copia_campi(ma_lettura, ma_scrittura, 38, 38, 1, 50);
  ma_scrittura.valore_iniziale = ma_lettura.valore_iniziale;
}

// On success the total itself is also brought to four decimals: 10.00004 plus 2.5 gives 12.5.
bool somma_progressivo(double& totale, double delta) {
  // Not a number, beyond the currency type or a sum that does not fit: invalid.
  const Valuta somma = Valuta::da_double(totale) + Valuta::da_double(delta);
  if (!somma.valida()) return false;
  totale = somma.a_double();
  return true;
}

// Works on local values and stores both only at the end, so a failure in the second sum leaves
// esistenza unchanged too. With initial stock 10, carico 5, reso_clienti 1, scarico 4 and
// reso_fornitori 2, stock is 10; with impegnato 3 and ordinato 6, availability is 13. The stored
// esistenza and disponibilita are never read, only replaced.
bool ricalcola_esistenza(RecArticolo& a) {
  double esistenza = a.esistenza_iniziale;
  double disponibilita = 0;
  if (!somma_progressivo(esistenza, a.carico) || !somma_progressivo(esistenza, a.reso_clienti) ||
      !somma_progressivo(esistenza, -a.scarico) || !somma_progressivo(esistenza, -a.reso_fornitori))
    return false;
  disponibilita = esistenza;
  if (!somma_progressivo(disponibilita, -a.impegnato) || !somma_progressivo(disponibilita, a.ordinato))
    return false;
  a.esistenza = esistenza;
  a.disponibilita = disponibilita;
  return true;
}

namespace {

// Value / quantity in the currency type, to four decimals, halves away from
// zero; the invalid value when either is not a number of the type, the
// quantity is 0 there or the price does not fit.
Valuta prezzo_unitario(double valore, double quantita) {
  const Valuta v = Valuta::da_double(valore), q = Valuta::da_double(quantita);
  // The zero test is on the converted quantity: 0.00001 is not 0 as a double but has no units
  // here, and would be a division by zero below.
  if (!v.valida() || !q.valida() || q.unita() == 0) return Valuta::non_valida();
  // Both amounts are in units of 1/10000, which cancel out in the division, so the factor 10000
  // restores the scale. The product can exceed 64 bits, hence the wider type. For 10 / 3 it is
  // 100000 * 10000 / 30000 = 33333, that is 3.3333.
  const __int128 numeratore = static_cast<__int128>(v.unita()) * 10000;
  const __int128 divisore = q.unita();
  __int128 quoziente = numeratore / divisore;
  const __int128 resto = numeratore % divisore;
  const __int128 doppio = (resto < 0 ? -resto : resto) * 2;
  // Integer division drops the remainder, so a remainder of at least half the divisor moves the
  // quotient one unit away from zero. For 2 / 3 the quotient is 6666 with remainder 20000;
  // doubled, 40000 reaches 30000 and the result is 6667, or 0.6667. The signs are compared because
  // a quotient of 0 has none of its own.
  if (doppio >= (divisore < 0 ? -divisore : divisore)) quoziente += (numeratore < 0) != (divisore < 0) ? -1 : 1;
  // Checked before the cast, which would otherwise silently narrow the value; the lowest 64-bit
  // value is refused too.
  if (quoziente <= std::numeric_limits<int64_t>::min() || quoziente > std::numeric_limits<int64_t>::max())
    return Valuta::non_valida();
  return Valuta::da_unita(static_cast<int64_t>(quoziente));
}

}  // namespace

// Picks the pair of totals for the movement type through two pointers, adds the signed quantity
// and value to them, and recomputes the stock. With segno -1 a load of 5 takes carico from 15 back
// to 10.
bool applica_movimento(RecArticolo& a, const QString& causale, const QString& data, double quantita,
                       double valore, int segno) {
  const double q = quantita * segno, v = valore * segno;
  // All changes go to this copy, price and dates included, so that any return of false leaves the
  // caller's article as it was.
  RecArticolo n = a;
  double* totale_q = nullptr;
  double* totale_v = nullptr;
  if (causale == QLatin1String("ca")) {
    totale_q = &n.carico;
    totale_v = &n.valore_carico;
    if (segno > 0) {
      // A load with quantity 0 or below still changes the totals but sets no price, as there is
      // nothing to divide by or the result would not be a purchase price.
      if (quantita > 0) {
        const Valuta prezzo = prezzo_unitario(valore, quantita);
        if (!prezzo.valida()) return false;
        n.ultimo_prezzo_acquisto = prezzo.a_double();
      }
      // Text order equals date order in the form "yyyymmdd", and an empty stored date comes before
      // any other.
      if (data > n.data_ultimo_acquisto) n.data_ultimo_acquisto = data;
    }
  } else if (causale == QLatin1String("sc")) {
    totale_q = &n.scarico;
    totale_v = &n.valore_scarico;
    if (segno > 0 && data > n.data_ultima_vendita) n.data_ultima_vendita = data;
  } else if (causale == QLatin1String("rc")) {
    totale_q = &n.reso_clienti;
    totale_v = &n.valore_reso_clienti;
  } else if (causale == QLatin1String("rf")) {
    totale_q = &n.reso_fornitori;
    totale_v = &n.valore_reso_fornitori;
  } else if (causale == QLatin1String("sg")) {
    // Shares the totals of "sc" but leaves data_ultima_vendita alone.
    totale_q = &n.scarico;
    totale_v = &n.valore_scarico;
  } else {
    return false;
  }
  // The totals must be added first, since ricalcola_esistenza reads them from the same copy.
  if (!somma_progressivo(*totale_q, q) || !somma_progressivo(*totale_v, v) || !ricalcola_esistenza(n)) return false;
  a = n;
  return true;
}

RecArticolo articolo_anno_nuovo(const RecArticolo& vecchio) {
  RecArticolo n = vecchio;
  n.dimentica_lettura();
  n.esistenza_iniziale = vecchio.esistenza;
  // With the movements at zero, the initial stock is the whole stock. Since esistenza does not
  // change, the carried disponibilita, impegnato and ordinato still agree with it.
  n.esistenza = vecchio.esistenza;
  n.carico = n.valore_carico = n.scarico = n.valore_scarico = 0;
  n.reso_clienti = n.valore_reso_clienti = n.reso_fornitori = n.valore_reso_fornitori = 0;
  n.listino[0] = 0;
  n.riservato_39.clear();
  n.riservato_40.clear();
  n.riservato_42 = 0;
  // Average cost of what came in: initial stock and loads, each sum taken
  // to four decimals first.
  const double quantita = arrotonda_4(vecchio.esistenza_iniziale + vecchio.carico);
  const double valore = arrotonda_4(vecchio.valore_iniziale + vecchio.valore_carico);
  // An initial stock of 10 worth 100 and loads of 20 worth 260 give 360 / 30 = 12 a unit, so 8
  // left are worth 96. Only the unit cost is rounded, not the product: 10 / 3 becomes 3.3333, and
  // 3 units are worth 9.9999.
  n.valore_iniziale = quantita == 0 ? 0.0 : arrotonda_4(valore / quantita) * vecchio.esistenza;
  return n;
}

}  // namespace tarvo
