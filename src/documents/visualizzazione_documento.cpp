/*
 * Turns a stored document record into the texts the viewer shows, and fetches that record from its
 * archive. The two look-ups open the archive, fill the caller's RecDocumento and close again; the
 * row, totals and transport functions then work on that record alone, with no archive access. The
 * party's name comes from a separate read of the chart of accounts, and its account type then
 * picks the caption. Both look-ups clear the record first, so one that stops early leaves no data
 * from the document shown before.
 */
#include "documents/visualizzazione_documento.h"

#include <algorithm>

#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "warehouse/accesso.h"

namespace tarvo::documenti {

namespace {

// A number right in a column of `larghezza`, blank for 0; a longer text is
// kept whole.
QString colonna_numero(double v, const QString& modello, int larghezza) {
  // The blank for 0 is padded like a number, so an empty figure still fills its column and the
  // columns after it stay aligned.
  return (v == 0 ? QString() : formatta(v, modello)).rightJustified(larghezza);
}

// Only the plus has to be added, since a negative number brings its own sign: 10 gives "+10" and
// -5 gives " -5". A discount of 100 gives "+100", four characters, and pushes the rest of the row
// one place right.
QString sconto_visualizzazione(int16_t v) {
  if (v == 0) return QStringLiteral("   ");
  return (v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v)).rightJustified(3);
}

// The patterns are all 12 characters long, the width of the price column, so more decimals leave
// fewer integer places. Out-of-range settings are clamped: 0 is treated as 2 and 7 as 5.
QString modello_prezzo_visualizzazione(int decimali) {
  switch (std::clamp(decimali, 2, 5)) {
    case 3: return QStringLiteral("#######0.000");
    case 4: return QStringLiteral("######0.0000");
    case 5: return QStringLiteral("#####0.00000");
    default: return QStringLiteral("########0.00");
  }
}

QString importo_visualizzazione(Valuta v, const QString& modello) {
  return v.valida() ? formatta(v.a_double(), modello) : QString();
}

// A stored date "yyyymmdd" as "dd/mm/yyyy"; empty when nothing was typed.
QString data_trasporto_visualizzazione(const QString& chiave) {
  const QString data = ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave));
  // A converted date without a single digit, such as bare separators, counts as no date.
  return std::any_of(data.cbegin(), data.cend(), [](QChar c) { return c.isDigit(); }) ? data : QString();
}

}  // namespace

// The slot is what cerca_documento_per_numero expects, and it cannot be derived from the control's
// name: Option5 looks up slot 7 and Option8 slot 6. The table is built on the first call and lives
// until the program ends, so the reference stays valid.
const std::array<TipoVisualizzazione, 9>& tipi_visualizzazione() {
  static const std::array<TipoVisualizzazione, 9> tipi{{
      {"Option1", "Offerta (prevent.)", 1, "Cliente:"},
      {"Option2", "Conferma ordine", 2, "Cliente:"},
      {"Option4", "DDT (bolla vend.)", 4, "Cliente:"},
      {"Option5", "Bolla reso", 7, "Fornitore:"},
      {"Option8", "Fattura vendita", 6, "Cliente"},
      {"Option9", "Nota credito", 9, "Cliente:"},
      {"Option10", "Ordine fornitore", 10, "Fornitore:"},
      {"Option11", "Bolla carico", 11, "Fornitore:"},
      {"Option12", "Scarico interno", 12, "Cliente:"},
  }};
  return tipi;
}

QString intestazione_righe_visualizzazione() {
  return QStringLiteral("Codice         Descrizione                    Quantità      Prezzo    -/+          Importo");
}

QString riga_visualizzazione(const RecDocumento& d, int i, int decimali_prezzo) {
  // Doubling comes last, on the padded row, so the widths count an "&" once: "A&B" is padded to 14
  // characters and only then takes 15 in the string.
  return raddoppia_e(d.codice_riga[i].leftJustified(14) + d.descrizione_riga[i].leftJustified(31) +
                     colonna_numero(d.quantita_riga[i], QStringLiteral("#####0.00"), 9) +
                     colonna_numero(d.prezzo_riga[i], modello_prezzo_visualizzazione(decimali_prezzo), 12) +
                     QLatin1Char(' ') + sconto_visualizzazione(d.sconto1_riga[i]) +
                     sconto_visualizzazione(d.sconto2_riga[i]) + sconto_visualizzazione(d.sconto3_riga[i]) +
                     colonna_numero(d.importo_riga[i], QStringLiteral("##########0.00"), 14));
}

QStringList righe_visualizzazione(const RecDocumento& d, int decimali_prezzo) {
  QStringList righe;
  for (int i = 1; i <= RIGHE_DOCUMENTO; ++i)
    if (!d.codice_riga[i].isEmpty()) righe << riga_visualizzazione(d, i, decimali_prezzo);
  return righe;
}

TotaliVisualizzazione totali_visualizzazione(const RecDocumento& d) {
  TotaliVisualizzazione t;
  t.merce = formatta(d.totale_merce, QStringLiteral("##,###,###,###0.00"));
  t.sconto_cassa = formatta(importo_sconto_cassa(d), QStringLiteral("##,###,###,###0.00"));
  Valuta imponibile, iva, esente;
  for (int s = 0; s < SLOT_IVA; ++s) {
    // A slot is classed by its tax, not by its code. With one slot of 100 taxed 22 and another of
    // 50 taxed 0, the taxable amount shows 100, the VAT 22 and the total 172 before the
    // withholding; the 50 appears only in the total.
    if (d.imposta_iva[s] != 0) {
      imponibile += Valuta::da_double(d.imponibile_iva[s]);
      iva += Valuta::da_double(d.imposta_iva[s]);
    } else {
      esente += Valuta::da_double(d.imponibile_iva[s]);
    }
  }
  // This must follow the loop: the slots are still classed by their stored tax, and only the VAT
  // sum is dropped. A slot of 100 taxed 22 then gives taxable 100 and total 100.
  if (d.flag_iva_unica == 1) iva = Valuta();
  const Valuta ritenuta = Valuta::da_double(d.importo_ritenuta);
  const QString modello = QStringLiteral("##,###,###,##0.00");
  t.imponibile = importo_visualizzazione(imponibile, modello);
  t.iva = importo_visualizzazione(iva, modello);
  // The withholding amount is subtracted whatever flag_ritenuta holds; the flag only decides
  // con_ritenuta.
  t.totale = importo_visualizzazione(iva + imponibile + esente - ritenuta, modello);
  t.ritenuta = importo_visualizzazione(ritenuta, modello);
  t.con_ritenuta = d.flag_ritenuta == 1;
  return t;
}

TrasportoVisualizzazione trasporto_visualizzazione(const RecDocumento& d) {
  TrasportoVisualizzazione t;
  if (d.porto == 1) t.porto = QStringLiteral("Franco");
  else if (d.porto == 2) t.porto = QStringLiteral("Assegnato");
  if (d.trasporto_mezzo == 1) t.mezzo = QStringLiteral("Mittente");
  else if (d.trasporto_mezzo == 2) t.mezzo = QStringLiteral("Vettore");
  else if (d.trasporto_mezzo == 3) t.mezzo = QStringLiteral("Destinatario");
  if (d.trasporto_mezzo == 2) t.vettore = d.vettore_nome;
  t.colli = formatta(d.colli, QStringLiteral("####"));
  auto peso = [](double p) {
    const QString s = formatta(p, QStringLiteral("#,##0.0"));
    // The test is on the rounded text, not the value, so a weight such as 0.04, which would read
    // "0,0", is blank too.
    return s == QLatin1String("0,0") ? QString() : s;
  };
  t.peso_netto = peso(d.peso_netto);
  t.peso_lordo = peso(d.peso_lordo);
  t.data = data_trasporto_visualizzazione(d.data_trasporto);
  t.ora = d.ora_trasporto == QLatin1String("__.__") ? QString() : d.ora_trasporto;
  return t;
}

QString numero_visualizzazione(double valore) {
  // The empty answer can be passed straight on, as cerca_documento_per_numero returns false for an
  // empty number. A value of 42 gives "00042".
  if (valore < 1 || valore > 99999) return {};
  return formatta(valore, QStringLiteral("00000"));
}

bool cerca_documento_per_numero(int slot, const QString& numero, RecDocumento& d, QString* chiave) {
  d = RecDocumento{};
  // The slot is also the index searched, and index 0 holds the registration keys, so 0 is refused
  // here before the archive is opened.
  if (slot < 1 || slot > 12 || numero.isEmpty()) return false;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return false;
  const Ricerca r = cerca(han_xx, slot, numero, d, chiave);
  return r.letta(OP_LETTURA, 12, 1290) && r.trovato();
}

bool leggi_documento_scelto(const QString& chiave, RecDocumento& d) {
  d = RecDocumento{};
  // Trimming serves only this test; the search uses the key exactly as given.
  if (chiave.trimmed().isEmpty()) return false;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return false;
  const Ricerca r = cerca(han_xx, 0, chiave, d);
  return r.letta(OP_LETTURA, 12, 1290) && r.trovato();
}

ParteDocumento parte_documento(const RecDocumento& d) {
  // A document without an account is a normal case and gives an empty party with no message. The
  // chart is read through han_pc without being opened here, so it must be open already.
  if (d.conto.isEmpty()) return {};
  RecPianoConti p;
  const Ricerca r = cerca(han_pc, 0, d.conto, p);
  if (!r.letta(OP_LETTURA, 1, 1290)) return {};  // told, not taken for a party missing
  if (r.assente()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non è stato trovato nel piano dei conti il nominativo corrispondente"), 48,
                     QStringLiteral("Errore"));
    return {};
  }
  return {p.ragione_sociale, p.tipo_conto};
}

// Any type other than "f" and "ag" falls to "Cliente:", including the empty one parte_documento
// returns when it finds no party.
QString etichetta_parte_documento(const QString& tipo_conto, const QString& fornitore) {
  if (tipo_conto == QLatin1String("f")) return fornitore;
  if (tipo_conto == QLatin1String("ag")) return QStringLiteral("Agente:");
  return QStringLiteral("Cliente:");
}

}  // namespace tarvo::documenti
