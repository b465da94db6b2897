#include "core/servizi/contatori.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_PROGRESSIVI = 4;

enum class FormaChiave { ConSpazio, OttoCifre };

// The numbered-insert loop shared by the five inserts.
void inserisci_numerato(const QString& contatore, int16_t pos_lettura, int16_t pos_scrittura, bool svuota,
                        vmx::Handle handle, const Record& record, FormaChiave forma) {
  do {
    const int32_t n = prendi_numero(contatore, pos_lettura, pos_scrittura, svuota);
    if (n < 0) return;  // stato_archivio holds the counter's failure
    const QString chiave = forma == FormaChiave::OttoCifre ? chiave_otto_cifre(n) : chiave_con_spazio(n);
    // Its status stays in stato_archivio, which the caller reads.
    if (scrivi(handle, chiave, record, vmx::PUT_AGGIUNGI) != vmx::DOPPIO) return;
  } while (true);
}

}  // namespace

bool blocca_record(vmx::Handle handle, const QString& chiave, int16_t archivio) {
  const vmx::Status st = vmx::blocca_con_attesa(handle, chiave, attesa_blocco_ms);
  if (st == vmx::OK) return true;
  stato_archivio = st;
  messaggi().beep();
  if (st == vmx::BLOCCATO) {
    mostra_messaggio(QStringLiteral("L'archivio ") + descrizione_archivio(archivio) +
                         QStringLiteral(" è in uso da un'altra postazione. L'operazione non è stata eseguita: "
                                        "riprovare tra qualche istante."),
                     48, QStringLiteral("Attenzione"));
  } else {
    // Not another station: the lock file could not be used (read-only
    // folder, too many files, a stale handle). Say so, with the status.
    mostra_messaggio(QStringLiteral("Non è stato possibile bloccare un record dell'archivio ") +
                         descrizione_archivio(archivio) + QStringLiteral(" (errore ") + QString::number(st) +
                         QStringLiteral("): il file dei blocchi non è accessibile. L'operazione non è stata eseguita."),
                     16, QStringLiteral("Errore"));
  }
  return false;
}

int32_t prendi_numero(const QString& chiave, int16_t pos_lettura, int16_t pos_scrittura, bool svuota) {
  const vmx::Status letto = leggi(han_pr, 0, vmx::GET_UGUALE, chiave, pr_lettura);
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PROGRESSIVI, pos_lettura);
  if (letto != vmx::OK && letto != vmx::NON_TROVATO) {
    stato_archivio = letto;
    return -1;
  }
  // A missing counter reads as 0 (the failed read cleared the buffer).
  pr_lettura.valore += 1;
  copia_pr_lettura_scrittura();
  // The write buffer may still hold the text of another counter written
  // before: the record keeps its own.
  pr_scrittura.testo = pr_lettura.testo;
  const vmx::Status scritto = scrivi(han_pr, chiave, pr_scrittura, vmx::PUT_SOSTITUISCI);
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PROGRESSIVI, pos_scrittura);
  if (scritto != vmx::OK) {
    stato_archivio = scritto;
    return -1;
  }
  // Flushed to disk now when asked: the number is taken whatever the flush
  // says (the write itself stands, and the next registration commits it).
  if (svuota) (void)vmx::VmxFlush(han_pr);
  stato_archivio = vmx::OK;
  return pr_lettura.valore;
}

int32_t prendi_numero_bloccato(const QString& chiave, int16_t pos_lettura, int16_t pos_scrittura) {
  if (!blocca_record(han_pr, chiave, ARCHIVIO_PROGRESSIVI)) return -1;
  const int32_t n = prendi_numero(chiave, pos_lettura, pos_scrittura, true);
  const vmx::Status st = stato_archivio;
  // The lock goes in any case: the number's outcome is what the caller needs.
  (void)vmx::VmxUnlock(han_pr, chiave);
  stato_archivio = st;
  return n;
}

bool ContatoreRegistrazione::leggi(int16_t pos_lettura) {
  if (letto_) return true;
  const vmx::Status st = tarvo::leggi(han_pr, 0, vmx::GET_UGUALE, chiave_, record_);
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PROGRESSIVI, pos_lettura);
  // A missing counter starts from 0 (the failed read cleared the record).
  if (st != vmx::OK && st != vmx::NON_TROVATO) {
    stato_archivio = st;
    return false;
  }
  letto_ = true;
  ultimo_ = record_.valore;
  stato_archivio = vmx::OK;
  return true;
}

bool ContatoreRegistrazione::scrivi(int16_t pos_scrittura) {
  if (!letto_ || ultimo_ <= record_.valore) return true;
  RecProgressivo nuovo = record_;
  nuovo.valore = ultimo_;
  const vmx::Status st = tarvo::scrivi(han_pr, chiave_, nuovo, vmx::PUT_SOSTITUISCI);
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PROGRESSIVI, pos_scrittura);
  stato_archivio = st;
  if (st != vmx::OK) return false;
  record_.valore = ultimo_;
  return true;
}

void inserisci_tt() {
  inserisci_numerato(QStringLiteral("dati"), 228, 229, false, han_tt, tt_scrittura, FormaChiave::ConSpazio);
}

void inserisci_iva_acquisti() {
  inserisci_numerato(QStringLiteral("ia"), 267, 268, false, han_ia, ia_scrittura, FormaChiave::ConSpazio);
}

void inserisci_iva_corrisp() {
  inserisci_numerato(QStringLiteral("ic"), 295, 296, true, han_ic, ic_scrittura, FormaChiave::ConSpazio);
}

void inserisci_iva_vendite() {
  inserisci_numerato(QStringLiteral("iv"), 244, 245, false, han_iv, iv_scrittura, FormaChiave::ConSpazio);
}

void inserisci_mov_contabili() {
  inserisci_numerato(QStringLiteral("mc"), 224, 225, false, han_mc, mc_scrittura, FormaChiave::OttoCifre);
}

void inserisci_movim_magazzino() {
  mm_scrittura.codice_articolo = mm_scrittura.codice_articolo.trimmed();
  const bool apre = han_mm == 0;  // a caller that holds archive 15 open keeps it
  for (;;) {
    const int32_t n = prendi_numero_bloccato(QStringLiteral("mm"), 58, 59);
    if (n < 0) return;  // stato_archivio holds why; nothing was stored
    chiave_appoggio = chiave_otto_cifre(n);
    if (han_mm == 0) {
      apri_movim_magazzino();
      if (stato_archivio != vmx::OK) return;  // the open was reported
    }
    if (scrivi(han_mm, chiave_appoggio, mm_scrittura, vmx::PUT_AGGIUNGI) != vmx::DOPPIO) break;
    if (apre) chiudi_movim_magazzino();
  }
  const vmx::Status st = stato_archivio;
  segnala_errore_archivio(OP_REGISTRAZIONE, 15, 60);
  if (apre) chiudi_movim_magazzino();
  stato_archivio = st;
}

void inserisci_documento() {
  apri_documenti();
  if (stato_archivio != vmx::OK) return;  // the open was reported
  const vmx::Status st = scrivi(han_xx, chiave_documento, xx_scrittura, vmx::PUT_AGGIUNGI);
  segnala_errore_archivio(OP_REGISTRAZIONE, 12, 84);
  chiudi_documenti();
  stato_archivio = st;
}

void cerca_documento() { stato_archivio = leggi(han_xx, 0, vmx::GET_UGUALE, chiave_trovata, xx_lettura); }

void leggi_documento_per_chiave() {
  apri_documenti();
  esito_ricerca_doc = leggi(han_xx, tipo_doc_cercato, vmx::GET_UGUALE, chiave_appoggio, xx_lettura);
  chiudi_documenti();
}

}  // namespace tarvo
