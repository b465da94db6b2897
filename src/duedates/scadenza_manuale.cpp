/*
 * Takes one instalment from typed text to a stored ledger record. registra_scadenza_manuale
 * refuses bad input field by field, codice_parte_scadenza turns the party's name into an account
 * code, prepara builds the record and registra stores it. The record travels as a reference to the
 * ledger's write buffer, so nothing may refill that buffer between prepara and the insert. Each
 * archive step leaves its outcome in the shared stato_archivio, which the next step tests before
 * it goes on.
 */
#include "duedates/scadenza_manuale.h"

#include <cmath>

#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "core/servizi/scadenze.h"
#include "duedates/scadenzari.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_PROGRESSIVI = 4;

// Returns true in every case so that it can stand after && in a check: the message appears only
// when the condition before it holds, and the caller then returns the field's outcome.
bool manca(const char* testo) {
  messaggi().beep();
  mostra_messaggio(QString::fromUtf8(testo), 48, QStringLiteral("Errore"));
  return true;
}

// The check works on a copy, so the text as typed reaches prepara whatever the check does to its
// argument.
bool data_non_valida(const QString& data) {
  QString copia = data;
  return controlla_data(copia) != DATA_VALIDA;
}

// Fills the write buffer of the ledger with the instalment typed: customer
// numbers carry the register digit and five digits, supplier numbers the
// number as typed.
const Record& prepara(Scadenzario s, const DatiScadenzaManuale& d, const QString& codice) {
  // Number 42 under register "1" becomes "100042" for a customer and "42" for a supplier. The
  // fixed five digits let numero_mostrato drop the register digit again by taking the last five
  // characters.
  const QString numero = s == Scadenzario::Fornitori ? formatta(d.numero, QStringLiteral("0"))
                                                     : d.registro + formatta(d.numero, QStringLiteral("00000"));
  return prepara_scadenza(s, numero, data_a_chiave(d.data_fattura), codice,
                          RataScadenza{d.importo, data_a_chiave(d.data_scadenza)},
                          d.ricevuta_bancaria ? QStringLiteral("rb") : QStringLiteral("rd"));
}

// registra reports a failed insert at this position plus 2: 1139, 1142 or 1145.
int16_t prima_posizione(Scadenzario s) {
  return s == Scadenzario::ClientiRd ? 1137 : s == Scadenzario::ClientiRb ? 1140 : 1143;
}

// The registration proper: counter and record in one transaction under the
// counter's lock. True when the record is in.
bool registra(Scadenzario s, const Record& record) {
  const RegistroScadenze& reg = registro_scadenze(s);
  const QString contatore = QString::fromLatin1(reg.contatore);
  const int16_t pos = prima_posizione(s);
  reg.apri();
  // A failed open leaves before the lock and before chiudi, since there is nothing to undo yet.
  if (stato_archivio != vmx::OK) return false;
  bool fatta = false;
  if (blocca_record(han_pr, contatore, ARCHIVIO_PROGRESSIVI)) {
    // Starts true so that a registration that cannot begin is still reported below. It turns false
    // only when inserisci_scadenza got no number from the counter, a failure that is not to be
    // reported a second time as a failed insert.
    bool numero_preso = true;
    {
      // The inner block ends the registration before the error is reported and the counter
      // unlocked, so no message waits on the user with the transaction open.
      vmx::Registrazione registrazione({han_pr, *reg.handle});
      stato_archivio = registrazione.stato();
      if (stato_archivio == vmx::OK) numero_preso = inserisci_scadenza(s, record, pos).numero_preso;
      if (stato_archivio == vmx::OK) stato_archivio = registrazione.commit();
    }
    if (numero_preso) segnala_errore_archivio(OP_REGISTRAZIONE, reg.archivio, pos + 2);
    fatta = stato_archivio == vmx::OK;
    // Kept across the unlock, so that the caller finds the outcome of the registration in
    // stato_archivio.
    const vmx::Status st = stato_archivio;
    (void)vmx::VmxUnlock(han_pr, contatore);  // the registration is over and its outcome told
    stato_archivio = st;
  }
  // An earlier failure wins over the status of the close. When all went well the close's status
  // stays, but the result in `fatta` is already decided and does not change with it.
  const vmx::Status st = stato_archivio;
  reg.chiudi();
  if (st != vmx::OK) stato_archivio = st;
  return fatta;
}

}  // namespace

Ricerca codice_parte_scadenza(const QString& nome, bool fornitore, QString& codice) {
  codice.clear();
  RecPianoConti conto;
  QString trovato;
  const Ricerca letta = cerca(han_pc, 1, nome, conto, &trovato);
  // A read that failed goes back as it is, apart from "not there": the caller gives no further
  // message for the first and sends the focus back to the name for the second.
  if (!letta.letta(OP_LETTURA, 1, 1160)) return letta;
  const bool adatto = letta.trovato() && (fornitore ? conto.tipo_conto == QLatin1String("f") ||
                                                          conto.tipo_conto == QLatin1String("ag")
                                                    : conto.tipo_conto == QLatin1String("c"));
  // An account of the wrong kind is answered like a missing name. `codice` was cleared at the
  // start and is filled only after this test.
  if (!adatto) return Ricerca(vmx::NON_TROVATO);
  codice = trovato;
  return letta;
}

// The range test on the number is written as a negation so that a NaN, for which every comparison
// is false, is refused too; 12.5 passes the range but differs from its floor, 12. Empty dates are
// tested before invalid ones, so an empty field gets its own message.
EsitoScadenzaManuale registra_scadenza_manuale(const DatiScadenzaManuale& d) {
  using E = EsitoScadenzaManuale;
  // The number field takes whole numbers of five digits at most.
  if (!(d.numero >= 0 && d.numero <= 99999) || d.numero != std::floor(d.numero)) {
    messaggi().beep();
    return E::Numero;
  }
  if (d.nome.isEmpty() && manca("NON E' STATO INSERITO IL CLIENTE")) return E::Nome;
  if (d.numero == 0 && manca("NON E' STATO INSERITO IL NUMERO DELLA FATTURA")) return E::Numero;
  if (data_vuota(d.data_fattura) && manca("NON E' STATA INSERITA LA DATA DELLA FATTURA")) return E::DataFattura;
  if (d.importo == 0 && manca("NON E' STATO INSERITO L'IMPORTO")) return E::Importo;
  // Eight integer digits, two decimals: what the amount field holds.
  if (!importo_nei_limiti(d.importo, LIMITI_OTTO_CIFRE) &&
      manca("L'IMPORTO DEVE ESSERE COMPRESO TRA -99.999.999,99 E 99.999.999,99"))
    return E::Importo;
  if (data_vuota(d.data_scadenza) && manca("NON E' STATA INSERITA LA DATA DELLA SCADENZA")) return E::DataScadenza;
  if (data_non_valida(d.data_fattura)) return E::DataFattura;
  if (data_non_valida(d.data_scadenza)) return E::DataScadenza;
  QString codice;
  const Ricerca parte = codice_parte_scadenza(d.nome, d.fornitore, codice);
  if (parte.fallita()) return E::NonRegistrata;  // told under the chart
  if (parte.assente()) {
    messaggi().beep();
    return E::Nome;
  }

  // For suppliers the bank-receipt flag does not choose the ledger; it only sets the payment type
  // that prepara passes on.
  const Scadenzario s = d.fornitore          ? Scadenzario::Fornitori
                        : d.ricevuta_bancaria ? Scadenzario::ClientiRb
                                              : Scadenzario::ClientiRd;
  // Rounded on a copy after the limits were checked: 10.126 is stored as 10.13.
  DatiScadenzaManuale in_cent = d;
  in_cent.importo = arrotonda_cent(d.importo);
  if (registra(s, prepara(s, in_cent, codice))) return E::Registrata;
  mostra_messaggio(QStringLiteral("La scadenza non è stata registrata."), 48, QStringLiteral("Errore"));
  return E::NonRegistrata;
}

}  // namespace tarvo
