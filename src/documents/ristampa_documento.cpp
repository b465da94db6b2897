/*
 * Finds a stored chain to print again, moves its transport data between record and
 * BloccoTrasporto, and prepares a print request. In the reprint, cerca_ristampa hands over record
 * and key, carica_trasporto_ristampa fills the block from the record, and ristdoc_registra puts
 * the block back under that key. A chain from the suspended list goes through
 * richiesta_ristampa_sospeso instead, which uses the same loader but writes nothing.
 */
#include "documents/ristampa_documento.h"

#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "documents/visualizzazione_documento.h"
#include "platform/recman/registrazione.h"
#include "warehouse/accesso.h"

namespace tarvo::documenti {

const std::array<TipoRistampa, 9>& tipi_ristampa() {
  static const std::array<TipoRistampa, 9> tipi{{
      {"Option1", "Offerta (prevent.)", 1, "of", false, ""},
      {"Option2", "Conferma ordine", 2, "co", false, ""},
      {"Option4", "DDT (bolla vend.)", 4, "bv", true, "Vendita"},
      {"Option5", "Bolla reso", 7, "br", true, "reso"},
      {"Option8", "Fattura vendita", 6, "fv", false, ""},
      {"Option9", "Nota credito", 9, "nc", false, ""},
      {"Option10", "Ordine fornitore", 10, "or", false, ""},
      {"Option11", "Bolla carico", 11, "bc", false, ""},
      {"Option17", "Scarico interno", 12, "rr", false, ""},
  }};
  return tipi;
}

// Clears r again on a miss, so a partly filled record or key never reaches the caller.
bool cerca_ristampa(const TipoRistampa& tipo, const QString& numero, DocumentoRistampa& r) {
  r = {};
  if (!cerca_documento_per_numero(tipo.slot, numero, r.record, &r.chiave)) {
    r = {};
    return false;
  }
  r.trasporto = r.record.tipo_fattura == 1;
  // tipo_fattura 1 wins over the option: a chain found as "bv" or "fv" is then printed as "fa".
  r.codice_stampa = r.trasporto ? QStringLiteral("fa") : QString::fromLatin1(tipo.codice_stampa);
  return true;
}

void carica_trasporto_ristampa(const RecDocumento& d, BloccoTrasporto& b) {
  // A stored value out of range, such as 0, leaves the choice the block already had.
  if (d.trasporto_mezzo >= 1 && d.trasporto_mezzo <= 3) b.mezzo = d.trasporto_mezzo;
  if (d.porto == 1 || d.porto == 2) b.porto = d.porto;
  b.causale = d.causale_trasporto;
  b.vettore_nome = d.vettore_nome;
  b.vettore_indirizzo = d.vettore_indirizzo;
  b.aspetto = d.aspetto;
  b.colli = d.colli;
  b.peso_netto = d.peso_netto;
  b.peso_lordo = d.peso_lordo;
  const QString data = ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data_trasporto));
  b.data = valore_testo(data) == 0 ? QString() : data;
  b.ora = d.ora_trasporto;
  b.riga_note = d.riga_note;
}

bool ristdoc_registra(const QString& chiave_ristampa, const BloccoTrasporto& b) {
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return false;
  vmx::Registrazione reg{han_xx};
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, 12, 1411)) return false;
  RecDocumento letto;
  // The chain is read inside the registration, and riscrivi gets both this reading and the changed
  // copy. Any failure returns before the commit.
  if (!esito_archivio(leggi(han_xx, 0, vmx::GET_UGUALE, chiave_ristampa, letto), OP_REGISTRAZIONE, 12, 1411))
    return false;
  RecDocumento nuovo = letto;
  raccogli_trasporto(b, nuovo);
  if (!esito_archivio(riscrivi(han_xx, letto, nuovo), OP_REGISTRAZIONE, 12, 1411)) return false;
  return esito_archivio(reg.commit(), OP_REGISTRAZIONE, 12, 1411);
}

bool richiesta_ristampa_sospeso(const QString& codice_stampa, const QString& chiave, RichiestaStampa& s) {
  s = {};
  RecDocumento d;
  if (!leggi_documento_scelto(chiave, d)) return false;
  s.chiave_documento = chiave;
  s.codice_stampa = d.tipo_fattura == 1 ? QStringLiteral("fa") : codice_stampa;
  s.salta_scelta_modulo = d.flag_cambio == 1;
  s.anteprima_documento = false;
  BloccoTrasporto b;
  carica_trasporto_ristampa(d, b);
  s.trasporto = testi_stampa_trasporto(b);
  // The loader kept the block's own choice where the stored one was out of range; without this
  // clearing, a porto of 0 would print as if that choice had been stored.
  if (d.porto != 1 && d.porto != 2) s.trasporto.trasp_porto.clear();
  if (d.trasporto_mezzo < 1 || d.trasporto_mezzo > 3) {
    s.trasporto.trasp_a_mezzo.clear();
    s.trasporto.trasp_vettore.clear();
    s.trasporto.trasp_vettore_indirizzo.clear();
  }
  return true;
}

}  // namespace tarvo::documenti
