#include "core/record/magazzino.h"

namespace tarvo {

RecArticolo ma_lettura, ma_scrittura;
RecMovMagazzino mm_lettura, mm_scrittura;
RecOffertaVendita fx_lettura, fx_scrittura;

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
  copia_campi(ma_lettura, ma_scrittura, 38, 38, 1, 50);
  ma_scrittura.valore_iniziale = ma_lettura.valore_iniziale;
}

void ricalcola_esistenza(RecArticolo& a) {
  a.esistenza = a.esistenza_iniziale + a.carico + a.reso_clienti - a.scarico - a.reso_fornitori;
  a.disponibilita = a.esistenza - a.impegnato + a.ordinato;
}

bool applica_movimento(RecArticolo& a, const QString& causale, const QString& data, double quantita,
                       double valore, int segno) {
  const double q = quantita * segno, v = valore * segno;
  if (causale == QLatin1String("ca")) {
    a.carico += q;
    a.valore_carico += v;
    if (segno > 0) {
      if (quantita != 0) a.ultimo_prezzo_acquisto = valore / quantita;
      if (data > a.data_ultimo_acquisto) a.data_ultimo_acquisto = data;
    }
  } else if (causale == QLatin1String("sc")) {
    a.scarico += q;
    a.valore_scarico += v;
    if (segno > 0 && data > a.data_ultima_vendita) a.data_ultima_vendita = data;
  } else if (causale == QLatin1String("rc")) {
    a.reso_clienti += q;
    a.valore_reso_clienti += v;
  } else if (causale == QLatin1String("rf")) {
    a.reso_fornitori += q;
    a.valore_reso_fornitori += v;
  } else if (causale == QLatin1String("sg")) {
    a.scarico += q;
    a.valore_scarico += v;
  } else {
    return false;
  }
  ricalcola_esistenza(a);
  return true;
}

RecArticolo articolo_anno_nuovo(const RecArticolo& vecchio) {
  RecArticolo n = vecchio;
  n.dimentica_lettura();
  n.esistenza_iniziale = vecchio.esistenza;
  n.esistenza = vecchio.esistenza;
  n.carico = n.valore_carico = n.scarico = n.valore_scarico = 0;
  n.reso_clienti = n.valore_reso_clienti = n.reso_fornitori = n.valore_reso_fornitori = 0;
  const double divisore = vecchio.carico + vecchio.esistenza_iniziale;
  n.valore_iniziale =
      divisore == 0 ? 0.0
                    : arrotonda_4((vecchio.valore_carico + vecchio.valore_iniziale) / divisore) * vecchio.esistenza;
  return n;
}

}  // namespace tarvo
