/*
 * Turns the typed document into the record to be stored, finds a free key for it and reads stored
 * documents back by type and number. The document type doubles as the position of number and date
 * in the record and as the key number used for reading, so assembla_documento and
 * leggi_documento_numero must agree on it. Both also take the number's text from
 * numero_documento_testo. nuova_chiave_documento leaves its result in the global chiave_documento
 * too.
 */
#include "documents/record_documento.h"

#include <algorithm>
#include <cmath>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "warehouse/accesso.h"

namespace tarvo::documenti {

namespace {
constexpr int16_t ARCHIVIO_DOCUMENTI_CHIAVE = 12;
}  // namespace

RecDocumento assembla_documento(const ModelloDocumento& m, const QString& conto) {
  RecDocumento d;
  const TestataDocumento& t = m.testata;
  // The type is used as an index into the number and date slots, so one outside 1..12 sets
  // neither.
  if (m.tipo_documento >= 1 && m.tipo_documento <= 12) {
    d.numero[m.tipo_documento] = numero_documento_testo(t.numero);
    d.data[m.tipo_documento] = data_a_chiave(t.data);
  }
  d.tipo_fattura = m.tipo_documento == TIPO_FATTURA ? 1 : 0;
  d.conto = conto;
  d.riservato_28 = QStringLiteral("      ");
  d.sconto_cassa = m.sconto_cassa;
  if (m.tipo_documento == TIPO_FATTURA || m.tipo_documento == TIPO_NOTA_CREDITO)
    d.num_registrazione = t.num_registrazione_doc;
  d.registro_iva = QStringLiteral("1");
  // Filled rows are packed without gaps, starting at 1: with rows 1 and 3 typed, row 3 is stored
  // as row 2. Its movement key travels with it.
  int k = 0;
  for (int r = 1; r <= RIGHE_MODELLO; ++r) {
    if (m.riga_codice[r].isEmpty()) continue;
    ++k;
    d.codice_riga[k] = m.riga_codice[r];
    d.descrizione_riga[k] = m.riga_descrizione[r];
    d.quantita_riga[k] = m.riga_quantita[r];
    d.prezzo_riga[k] = m.riga_prezzo[r];
    d.sconto1_riga[k] = m.riga_sconto1[r];
    d.sconto2_riga[k] = m.riga_sconto2[r];
    d.sconto3_riga[k] = m.riga_sconto3[r];
    d.importo_riga[k] = m.riga_importo[r];
    d.codiva_riga[k] = m.riga_codiva[r];
    d.movimento_riga[k] = m.riga_movimento[r];
  }
  d.totale_merce = m.totale_merce;
  d.destinazione = t.destinazione;
  // Slots are copied position by position, including those with no amount; they are not packed
  // like the rows.
  for (int j = 0; j < SLOT_MODELLO; ++j) {
    d.codiva_iva[j] = m.iva_codice[j];
    d.aliquota_iva[j] = m.iva_aliquota[j].a_double();
    d.imponibile_iva[j] = m.iva_imponibile[j].a_double();
    d.imposta_iva[j] = m.iva_imposta[j].a_double();
  }
  d.riga_note = t.riga_note;
  d.porto = t.porto;
  d.trasporto_mezzo = t.trasporto_mezzo;
  // The carrier's details are stored only when transport is by carrier; text left in the model
  // under another choice stays out of the record.
  if (t.trasporto_mezzo == 2) {
    d.vettore_nome = t.vettore_nome;
    d.vettore_indirizzo = t.vettore_indirizzo;
  }
  d.aspetto = t.aspetto;
  // Clamping comes before the cast because converting a double outside the int16_t range is
  // undefined. nearbyint takes halves to the even number in the default rounding mode, so 2.5
  // packages become 2.
  d.colli = static_cast<int16_t>(std::nearbyint(std::clamp(t.colli, -32768.0, 32767.0)));
  d.peso_netto = t.peso_netto;
  d.peso_lordo = t.peso_lordo;
  d.causale_trasporto = t.causale_trasporto;
  // An empty date stays empty and is not passed to the conversion.
  d.data_trasporto = t.data_trasporto.isEmpty() ? QString() : data_a_chiave(t.data_trasporto);
  d.ora_trasporto = t.ora_trasporto;
  d.importo_ricevuto = m.tipo_documento == TIPO_SCARICO_INTERNO ? m.totale_documento : 0;
  if (m.ritenuta) {
    d.flag_ritenuta = 1.0;
    d.importo_ritenuta = m.importo_ritenuta.a_double();
    d.aliquota_ritenuta = m.aliquota_ritenuta;
  }
  return d;
}

// Draws counter numbers until one has no document under it. Nothing is stored under the key here,
// so that remains for the caller to do.
QString nuova_chiave_documento() {
  for (;;) {
    const int32_t n = prendi_numero(QStringLiteral("xx"), 1210, 1211, false);
    if (n < 0) return QString();
    // Padded with zeros to eight digits: 1234 gives "00001234".
    const QString chiave = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    RecDocumento esistente;
    const Ricerca r = cerca(han_xx, 0, chiave, esistente);
    if (r.trovato()) continue;
    // Not finding the key is the wanted outcome; a read that really failed proves nothing about it
    // and ends the search with an empty string.
    if (!r.letta(OP_LETTURA, ARCHIVIO_DOCUMENTI_CHIAVE, 1213)) return QString();
    // The lookup that found nothing must not leave its status behind for a later check to take as
    // an error.
    stato_archivio = vmx::OK;
    chiave_documento = chiave;
    return chiave;
  }
}

vmx::Status leggi_documento_numero(int slot, int32_t numero, RecDocumento& d, QString& chiave, bool& aperto) {
  // Set at once so that arguments out of range count as not found and not as an archive that
  // failed to open. Both cases return NON_TROVATO, and only this flag tells them apart.
  aperto = true;
  if (slot < 1 || slot > 12 || numero <= 0 || numero > 99999) return vmx::NON_TROVATO;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  aperto = xx.aperto();
  if (!aperto) return vmx::NON_TROVATO;
  return leggi(han_xx, slot, vmx::GET_UGUALE, numero_documento_testo(numero), d, &chiave);
}

}  // namespace tarvo::documenti
