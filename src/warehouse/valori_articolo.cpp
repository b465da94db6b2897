/*
 * Formats and stores the article figures that are entered by hand. The formatting functions read
 * the shared record ma_lettura, so the article must have been read into it beforehand. Storing
 * checks the input, opens the archive, starts a registration, takes the article's lock and reads
 * the record again into ma_lettura before changing, rewriting and committing it.
 */
#include "warehouse/valori_articolo.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"
#include "warehouse/accesso.h"
#include "warehouse/ricerca_articoli.h"

namespace tarvo {

namespace {

constexpr int16_t POS_RISCRITTURA_VALORI = 1821;

// Reports the status and turns it into the result in one step, so each failing path can return it
// directly.
EsitoValore fallito_valore(vmx::Status st) {
  (void)esito_archivio(st, OP_REGISTRAZIONE, 14, POS_RISCRITTURA_VALORI);  // told: the answer is Fallito
  return EsitoValore::Fallito;
}

}  // namespace

QString valore_presente(ValoreArticolo tipo) {
  const QString quantita = QStringLiteral("###,###,##0.00");
  switch (tipo) {
    case ValoreArticolo::EsistenzaIniziale:
      return formatta(ma_lettura.esistenza_iniziale, quantita);
    case ValoreArticolo::ScortaMinima:
      return formatta(ma_lettura.scorta_minima, quantita);
    case ValoreArticolo::PrezzoAcquisto:
      return formatta(ma_lettura.ultimo_prezzo_acquisto, formato_prezzo(int(param_lettura.decimali_prezzo)));
  }
  return {};
}

QString valore_iniziale_presente() { return formatta(ma_lettura.valore_iniziale, QStringLiteral("###,###,##0.00")); }

EsitoValore registra_valore_articolo(ValoreArticolo tipo, const QString& codice, double valore,
                                     double valore_iniziale) {
  if (codice.isEmpty()) return EsitoValore::CodiceVuoto;
  // The initial value counts only for EsistenzaIniziale: with ScortaMinima or PrezzoAcquisto
  // whatever is passed there is neither checked nor stored.
  const bool nei_limiti = tipo == ValoreArticolo::PrezzoAcquisto
                              ? importo_nei_limiti(valore, LIMITI_PREZZO_ACQUISTO)
                              : importo_nei_limiti(valore, LIMITI_QUANTITA_ARTICOLO) &&
                                    (tipo != ValoreArticolo::EsistenzaIniziale ||
                                     importo_nei_limiti(valore_iniziale, LIMITI_QUANTITA_ARTICOLO));
  if (!nei_limiti) return fallito_valore(vmx::IMPORTO_ERRATO);
  // Declaration order matters: on every return the lock goes first, then the registration, and the
  // archive's guard last.
  ArchivioAperto archivio(han_ma, apri_magazzino, chiudi_magazzino);
  if (!archivio.aperto()) return EsitoValore::Fallito;  // the open was reported
  vmx::Registrazione reg{han_ma};
  if (reg.stato() != vmx::OK) return fallito_valore(reg.stato());
  BloccoArticolo blocco(codice);
  if (!blocco.preso()) return EsitoValore::Fallito;
  // This read replaces whatever ma_lettura held, so the caller's earlier view of the article is
  // lost even when nothing is stored.
  const vmx::Status letto = leggi(han_ma, 0, vmx::GET_UGUALE, codice, ma_lettura);
  if (letto == vmx::NON_TROVATO) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("L'articolo %1 non è più registrato").arg(codice), 48, QStringLiteral("Errore"));
    return EsitoValore::NonTrovato;
  }
  if (letto != vmx::OK) return fallito_valore(letto);
  // A reference, not a copy: the assignments below change the global record at once, before the
  // rewrite or commit has succeeded.
  RecArticolo& a = ma_lettura;
  switch (tipo) {
    case ValoreArticolo::EsistenzaIniziale:
      a.esistenza_iniziale = valore;
      a.valore_iniziale = valore_iniziale;
      // Runs after both new figures are set, and a failure returns before the rewrite.
      if (!ricalcola_esistenza(a)) return fallito_valore(vmx::RECORD_ERRATO);
      break;
    case ValoreArticolo::ScortaMinima:
      a.scorta_minima = valore;
      break;
    case ValoreArticolo::PrezzoAcquisto:
      a.ultimo_prezzo_acquisto = valore;
      break;
  }
  copia_ma_lettura_scrittura();
  if (riscrivi(han_ma, ma_lettura, ma_scrittura) != vmx::OK) return fallito_valore(stato_archivio);
  // Registrato is returned only once the commit succeeds; a good rewrite alone is not enough.
  const vmx::Status st = reg.commit();
  if (st != vmx::OK) return fallito_valore(st);
  stato_archivio = vmx::OK;
  return EsitoValore::Registrato;
}

}  // namespace tarvo
