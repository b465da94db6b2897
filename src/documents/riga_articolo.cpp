/*
 * Handles what happens when the user leaves the article code field of a document row, plus the
 * withholding tick and the cash discount. entra_codice must run on entering the field, because
 * esci_codice compares the code stored there with the article found to decide whether discounts,
 * promotion and automatic quantity apply. esci_codice writes the article into the model row and
 * hands back stock figures and the next focus. The two document-level functions change one setting
 * and then recompute through calcola1.
 */
#include "documents/riga_articolo.h"

#include <algorithm>
#include <cmath>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/parametri.h"

namespace tarvo::documenti {

namespace {

// A percentage rounded to a whole number, halves to the even one.
int16_t intero_pari(double v) {
  // The clamp comes before the cast because converting an out-of-range double to int16_t is
  // undefined. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int16_t>(std::nearbyint(std::clamp(v, -32768.0, 32767.0)));
}

// Other document types get no stock warning, though esci_codice still returns their stock figures.
bool tipo_con_avvisi(int tipo) {
  return tipo == TIPO_OFFERTA || tipo == TIPO_CONFERMA_ORDINE || tipo == TIPO_DDT || tipo == TIPO_FATTURA;
}

void avvisa_articolo(const QString& testo) {
  messaggi().beep();
  mostra_messaggio(testo, 64, QStringLiteral("Attenzione"));
}

// Discount 1 of row r under the promotion's mode.
void applica_promozione(ModelloDocumento& m, int r, const RecArticolo& a, const RecOffertaVendita& o) {
  // Discounts are held as negative numbers, so a promotion of 15 becomes -15.
  const int16_t p = intero_pari(-a.sconto_promozione);
  int16_t& s1 = m.riga_sconto1[r];
  // With a promotion of 15, mode 1 fills only a zero discount; mode 2 keeps the larger one, so -10
  // becomes -15 but -20 stays; mode 3 adds to an existing discount, so -10 becomes -25 and -90
  // stops at -99, while a zero discount stays zero.
  switch (o.modo) {
    case 1:
      if (s1 == 0) s1 = p;
      break;
    case 2:
      if (-a.sconto_promozione < s1) s1 = p;
      break;
    case 3:
      if (s1 != 0) s1 = static_cast<int16_t>(std::max(-99, s1 - intero_pari(a.sconto_promozione)));
      break;
    default:
      break;
  }
}

}  // namespace

void entra_codice(ModelloDocumento& m, const QString& testo) { m.codice_iniziale = testo; }

EsitoCodice esci_codice(ModelloDocumento& m, int riga_griglia, const QString& testo, RicercaArticolo ricerca,
                        const QString& data_documento, const RecOffertaVendita& offerta) {
  EsitoCodice e;
  e.codice = testo;
  m.codice_letto = 0;
  const int i = std::clamp(riga_griglia, 1, RIGHE_VISIBILI);
  // Converts the grid row into the model row: with the scroll at 5, grid row 3 is model row 7.
  const int r = std::clamp(m.scorrimento, 1, SCORRIMENTO_MASSIMO) + i - 1;

  if (testo.isEmpty()) {
    // The blank row takes over the movement already held by the row, so clearing the code does not
    // drop it.
    RigaDocumento vuota;
    vuota.movimento = m.riga_movimento[r];
    metti_riga(m, r, vuota);
    calcola_riga(m, r);
    return e;
  }
  // A text row needs no article search; it keeps its description and movement, and the other
  // fields return to their defaults.
  if (testo == QStringLiteral("*") || testo == QStringLiteral("**")) {
    RigaDocumento v;
    v.codice = testo;
    v.descrizione = m.riga_descrizione[r];
    v.movimento = m.riga_movimento[r];
    metti_riga(m, r, v);
    calcola_riga(m, r);
    return e;
  }

  RecArticolo a;
  const Ricerca trovato = trova_articolo(testo, ricerca, a);
  if (!trovato.trovato()) {
    // Not there: a beep and the field emptied. A read that failed was told,
    // and the code typed stays for another try.
    if (trovato.assente()) {
      messaggi().beep();
      e.codice.clear();
    }
    e.fuoco = Fuoco::Codice;
    e.riga_fuoco = i;
    return e;
  }
  e.codice = a.codice;
  e.trovato = true;
  m.codice_letto = 1;
  // This is the grid row, not the model row r, so it is meaningful only together with the scroll.
  m.riga_codice_letto = i;
  m.riga_codice[r] = a.codice;
  m.riga_descrizione[r] = a.descrizione;
  m.riga_codiva[r] = a.codice_iva;
  // Besides being a flag, this 0 or 1 is added as a row count when the next focus and scroll are
  // worked out below.
  m.riga_aggiuntiva = (a.flag_descr_aggiuntiva == 1 && !a.descrizione_aggiuntiva.isEmpty()) ? 1 : 0;
  e.giacenze = true;
  e.esistenza = a.esistenza;
  e.disponibilita = a.disponibilita;

  // The additional description goes into the next row as a "**" row. If that row already has a
  // code, a new one is opened there first, which requires the last row of the model to be free.
  if (m.riga_aggiuntiva == 1 && r < 98) {
    const int n = r + 1;
    bool libera = true;
    if (!m.riga_codice[n].isEmpty()) {
      if (!m.riga_codice[RIGHE_MODELLO].isEmpty()) {
        // Opening the row would push the last filled row out of the document.
        libera = false;
        // Reset so that the focus does not skip a row that was never inserted.
        m.riga_aggiuntiva = 0;
        mostra_messaggio(QStringLiteral("Il documento ha già 100 righe: la descrizione aggiuntiva non è stata inserita"),
                         48, QStringLiteral("Attenzione"));
      } else {
        m.riga_inserimento = n;
        inserisci_riga(m);
      }
    }
    if (libera) {
      RigaDocumento v;
      v.codice = QStringLiteral("**");
      v.descrizione = a.descrizione_aggiuntiva;
      v.movimento = m.riga_movimento[n];
      metti_riga(m, n, v);
    }
  }

  if (tipo_con_avvisi(m.tipo_documento)) {
    // Zero and negative quantities both warn. The two checks are independent, so one article can
    // raise both messages.
    if (!(a.esistenza > 0) && param_lettura.avviso_non_esistente == 1)
      avvisa_articolo(QStringLiteral("Articolo non esistente in magazzino"));
    if (!(a.disponibilita > 0) && param_lettura.avviso_non_disponibile == 1)
      avvisa_articolo(QStringLiteral("Articolo non disponibile in magazzino"));
  }

  const int listino = m.parte.listino;
  // A zero list price counts as no price and leaves the row's price as it was. A decimals setting
  // of zero or less means 2, and one above 10 is held to 10.
  if (listino >= 1 && listino <= 50 && a.listino[listino] != 0) {
    const int decimali = param_lettura.decimali_prezzo > 0 ? static_cast<int>(param_lettura.decimali_prezzo) : 2;
    m.riga_prezzo[r] = arrotonda_decimali(a.listino[listino], std::clamp(decimali, 0, 10));
  }

  // True when the field was empty on entry or already held this article. Replacing one article
  // with another keeps the row's discounts and returns before the promotion, the automatic
  // quantity and the focus choice.
  const bool fresco = m.codice_iniziale.isEmpty() || m.codice_iniziale == a.codice;
  if (fresco && m.parte.proponi_sconti == 1) {
    // The party's discounts must be set before the promotion, whose modes start from discount 1.
    m.riga_sconto1[r] = m.parte.sconto1;
    m.riga_sconto2[r] = m.parte.sconto2;
    m.riga_sconto3[r] = m.parte.sconto3;
  }
  if (!fresco) return e;

  // The document date is turned into a key so it can be compared as text with the offer's dates;
  // both end days are included.
  const QString d = data_a_chiave(data_documento);
  if (!offerta.data_inizio.isEmpty() && !offerta.data_fine.isEmpty() && offerta.data_inizio <= d &&
      d <= offerta.data_fine && a.sconto_promozione != 0)
    applica_promozione(m, r, a, offerta);

  calcola_riga(m, r);

  if (param_lettura.quantita_automatica == 1) {
    m.riga_quantita[r] = 1;
    calcola_riga(m, r);
    // From grid row 4 the focus goes to row 5, or to row 6 when an additional description took row
    // 5.
    const int g = i + 1 + m.riga_aggiuntiva;
    if (g <= RIGHE_VISIBILI) {
      e.fuoco = Fuoco::Codice;
      e.riga_fuoco = g;
      return e;
    }
    if (m.scorrimento < SCORRIMENTO_MASSIMO) {
      // With no grid row left, the document scrolls instead and the focus stays on the same grid
      // row, which now shows a later model row. The stored code is cleared because it belonged to
      // the row shown there before.
      m.scorrimento = std::min(SCORRIMENTO_MASSIMO, m.scorrimento + 1 + m.riga_aggiuntiva);
      m.codice_iniziale.clear();
      e.fuoco = Fuoco::Codice;
      e.riga_fuoco = i;
      return e;
    }
  }
  e.fuoco = m.riga_descrizione[r].isEmpty() ? Fuoco::Descrizione : Fuoco::Quantita;
  e.riga_fuoco = i;
  return e;
}

// Returns the state actually applied, which is false when the account or the rate is missing, so
// the caller can bring the tick into line. The rate is copied from the parameters even when the
// tick is removed.
bool spunta_ritenuta(ModelloDocumento& m, bool spunta) {
  m.aliquota_ritenuta = param_lettura.aliquota_ritenuta;
  if (spunta) {
    if (conto_ritenuta.isEmpty()) {
      mostra_messaggio(
          QStringLiteral("Non risulta registrato nei parametri di gestione il sottoconto al quale imputare "
                         "l'importo della ritenuta d'acconto. La fattura non può essere emessa. Registrare "
                         "prima il sottoconto."),
          48, QString());
      spunta = false;
    } else if (m.aliquota_ritenuta == 0) {
      mostra_messaggio(
          QStringLiteral("Non risulta registrata nei parametri di gestione l'aliquota della ritenuta d'acconto "
                         "da applicare. La fattura non può essere emessa."),
          48, QString());
      spunta = false;
    }
  }
  m.ritenuta = spunta;
  calcola1(m);
  return spunta;
}

void cambia_sconto_cassa(ModelloDocumento& m, const QString& testo) {
  // The value is limited to 0..100 before rounding, so 120 becomes 100 and 2.5 becomes 2.
  m.sconto_cassa = intero_pari(std::clamp(percentuale(testo), 0.0, 100.0));
  calcola1(m);
}

}  // namespace tarvo::documenti
