/*
 * Loads the counters and register months for display, then later saves the edited counters one
 * record at a time. The caller hands the loaded values back as `letti`, which is how the save
 * notices numbers taken in the meantime. Reads share the buffer pr_lettura, so each value is
 * copied out or used before the next read.
 */
#include "params/progressivi.h"

#include "core/base/globali.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/contabilita.h"
#include "core/servizi/contatori.h"

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_PROGRESSIVI = 4;
constexpr int16_t POS_CARICA_PROGRESSIVI = 2111;
constexpr int16_t POS_RILEGGI_PROGRESSIVI = 2112;
constexpr int16_t POS_SCRIVI = 2113;
constexpr int16_t POS_SBLOCCA = 2114;

vmx::Status leggi_chiave(const QString& chiave, RecProgressivo& r, int16_t posizione) {
  const vmx::Status s = leggi(han_pr, 0, vmx::GET_UGUALE, chiave, r);
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PROGRESSIVI, posizione);
  return s;
}

}  // namespace

StatoProgressivi leggi_progressivi() {
  // The seven counters, the two register markers, then the quotations'
  // counter "of".
  StatoProgressivi st;
  const int ultimo = NUM_PROGRESSIVI - 1;
  for (int i = 0; i < ultimo; ++i) {
    leggi_chiave(QString::fromLatin1(campi_progressivi[i].chiave), pr_lettura, POS_CARICA_PROGRESSIVI);
    st.valori[i] = pr_lettura.valore;
  }
  leggi_chiave(QStringLiteral("regia1"), pr_lettura, POS_CARICA_PROGRESSIVI);
  st.mese_acquisti = mese_marcatore(pr_lettura.testo);
  leggi_chiave(QStringLiteral("regiv1"), pr_lettura, POS_CARICA_PROGRESSIVI);
  st.mese_vendite = mese_marcatore(pr_lettura.testo);
  leggi_chiave(QString::fromLatin1(campi_progressivi[ultimo].chiave), pr_lettura, POS_CARICA_PROGRESSIVI);
  st.valori[ultimo] = pr_lettura.valore;
  return st;
}

void salva_progressivi(const std::array<int32_t, NUM_PROGRESSIVI>& letti,
                       const std::array<int32_t, NUM_PROGRESSIVI>& nuovi) {
  for (int i = 0; i < NUM_PROGRESSIVI; ++i) {
    const QString chiave = QString::fromLatin1(campi_progressivi[i].chiave);
    // Locked before the read, so that the value compared is still the stored one when the write
    // follows. Without the lock there is nothing to release, hence the jump past the unlock.
    if (!blocca_record(han_pr, chiave, ARCHIVIO_PROGRESSIVI)) continue;
    const vmx::Status letto = leggi_chiave(chiave, pr_lettura, POS_RILEGGI_PROGRESSIVI);
    if (letto == vmx::OK || letto == vmx::NON_TROVATO) {
      const bool cambiato = nuovi[i] != letti[i];
      const bool mosso = pr_lettura.valore != letti[i];
      // Shown 10, stored now 12: a field left at 10 writes nothing and 12 stays, while a field
      // changed to 15 is written over the 12.
      if (cambiato || !mosso) {
        pr_scrittura.valore = nuovi[i];
        // The record is written whole, so the text just read must be carried over.
        pr_scrittura.testo = pr_lettura.testo;
        // Told; each counter is a write of its own, the next ones go on.
        (void)esito_archivio(scrivi(han_pr, chiave, pr_scrittura, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE,
                             ARCHIVIO_PROGRESSIVI, POS_SCRIVI);
      }
    }
    (void)esito_archivio(vmx::VmxUnlock(han_pr, chiave), OP_REGISTRAZIONE, ARCHIVIO_PROGRESSIVI, POS_SBLOCCA);  // told
  }
}

}  // namespace tarvo
