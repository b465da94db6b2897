/*
 * Checks the balance of a journal entry and warns about periods already printed, passing results
 * through globals and message boxes. The balance check copies the shared line arrays, lets
 * verifica_quadratura judge them and leaves the outcome in errore_convalida and the error fields.
 * The two print checks read a marker from archive 4 and compare it with the given date; they
 * return nothing to the caller.
 */
#include "core/servizi/quadratura.h"

#include <cmath>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/contabilita.h"
#include "core/servizi/verifica_quadratura.h"

namespace tarvo {
namespace {

// Reads a print marker of archive 4 into pr_lettura; its text, or empty when
// the read failed (the failure is reported).
QString leggi_segnalibro(const QString& chiave) {
  // A failed read leaves the record empty: told, it reads as no marker.
  (void)esito_archivio(leggi(han_pr, 0, vmx::GET_UGUALE, chiave, pr_lettura), OP_LETTURA, 4, 56);
  return pr_lettura.testo;
}

}  // namespace

void controlla_quadratura() {
  errore_convalida = 0;
  std::vector<RigaQuadratura> righe(20);
  for (int i = 0; i < 20; ++i) righe[i] = {conti_riga[i], dare_riga[i], avere_riga[i]};
  const EsitoQuadratura esito = verifica_quadratura(righe);
  indice1 = 20;
  if (esito.valida) return;
  errore_convalida = -1;
  // A negative line means the entry as a whole does not balance: the difference is kept, while
  // riga_errore and colonna_errore hold whatever they held before.
  if (esito.riga >= 0) {
    riga_errore = static_cast<int16_t>(esito.riga);
    colonna_errore = static_cast<int16_t>(esito.colonna);
    indice1 = riga_errore;
  } else {
    chiave_appoggio = esito.differenza;
  }
  messaggi().beep();
  mostra_messaggio(esito.messaggio, 48, esito.titolo);
}

void controlla_stampa_giornale(const QString& data) {
  const QString stampato = leggi_segnalibro(QStringLiteral("giornale"));
  if (stampato.isEmpty()) return;  // never printed
  // Both sides are year-first text, so text order is date order; a date equal to the last printed
  // day still warns.
  if (data_a_chiave(data) <= stampato) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Il giornale di contabilità è stato stampato al ") +
                         ggmmaaaa_a_data(chiave_a_ggmmaaaa(stampato)),
                     48, QStringLiteral("ATTENZIONE"));
  }
}

void controlla_stampa_registro_acquisti(const QString& data) {
  // Dropping the four letters of "prot" leaves the register number: "prot2" reads the marker
  // "regia2".
  const QString marcatore = QStringLiteral("regia") + chiave_protocollo.mid(4);
  const QString stampato = leggi_segnalibro(marcatore);
  if (stampato.isEmpty()) return;  // never printed
  if (data.mid(3, 2) <= stampato) {
    const auto mese = static_cast<long>(std::lround(valore_testo(stampato)));
    // The month number is the index itself, so entry 0 is not used; a number out of range leaves
    // the name blank instead of reading past the list.
    const QString nome = (mese >= 1 && mese < nomi_mesi.size()) ? nomi_mesi.at(mese) : QString();
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Il registro iva acquisti è stato stampato al mese di ") + nome, 48,
                     QStringLiteral("ATTENZIONE"));
  }
}

}  // namespace tarvo
