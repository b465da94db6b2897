/*
 * Stores the due dates of an invoice in one of three ledgers, all of them or none. The generation
 * looks up the party, then its payment condition, has the plan computed, opens the ledger and
 * writes one record per instalment inside a single transaction. Each record passes through a
 * shared write buffer and gets its key from the ledger's counter, which is locked meanwhile. The
 * outcome travels in stato_archivio, so the code saves that status before closing or unlocking and
 * puts it back afterwards.
 */
#include "core/servizi/scadenze.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "core/servizi/piano_scadenze.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_PROGRESSIVI_SCAD = 4;
constexpr int16_t ARCHIVIO_CODICI_PAG_SCAD = 20;
constexpr int16_t POSIZIONE_CONDIZIONE_SCAD = 65;  // the read of the payment condition

// Report positions of the generation: the counter read of the "a vista"
// record; the others follow.
int16_t posizione_base(Scadenzario s) {
  // Each ledger owns six positions, three for the single record and three for instalments: 66 to
  // 71, 72 to 77, 78 to 83. Changing a base means keeping these ranges apart.
  return s == Scadenzario::ClientiRd ? 66 : s == Scadenzario::ClientiRb ? 72 : 78;
}

// Stores one record as memorizza_scadenza does, at the generation's
// positions. False when nothing was stored (stato_archivio holds why).
bool memorizza(Scadenzario s, const Record& record, bool a_vista) {
  // The counter read, the counter rewrite and the insert take consecutive positions: an instalment
  // in the bank-receipt ledger uses 75, 76 and 77, a single record there 72, 73 and 74.
  const int16_t pos_lettura = posizione_base(s) + (a_vista ? 0 : 3);
  return !memorizza_scadenza(s, record, pos_lettura, pos_lettura + 2).isEmpty();
}

}  // namespace

// The entries hold the address of each handle, not its value, so a ledger opened after the first
// call is still reached through its current handle. Being static, they can be kept by reference.
const RegistroScadenze& registro_scadenze(Scadenzario s) {
  static const RegistroScadenze rd{17, "scaclird", &han_sd, &apri_scad_clienti_rd, &chiudi_scad_clienti_rd};
  static const RegistroScadenze rb{18, "scaclitr", &han_st, &apri_scad_clienti_rb, &chiudi_scad_clienti_rb};
  static const RegistroScadenze sf{19, "scafornrd", &han_sf, &apri_scad_fornitori, &chiudi_scad_fornitori};
  return s == Scadenzario::ClientiRd ? rd : s == Scadenzario::ClientiRb ? rb : sf;
}

// The reference returned is to a global buffer that the next call for the same ledger clears and
// refills, so a record must be stored before the next one is prepared. Clearing first keeps fields
// of an earlier record out of this one.
const Record& prepara_scadenza(Scadenzario s, const QString& numero, const QString& data_fattura, const QString& codice,
                      const RataScadenza& rata, const QString& tipo) {
  switch (s) {
    case Scadenzario::ClientiRd:
      azzera(sd_scrittura);
      sd_scrittura.numero_fattura = numero;
      sd_scrittura.data_fattura = data_fattura;
      sd_scrittura.codice_cliente = codice;
      sd_scrittura.importo = rata.importo;
      sd_scrittura.data_scadenza = rata.data_scadenza;
      // The key is made from the party and the date, so it can only be built once those fields are
      // filled.
      aggiorna_chiave_scadenza(sd_scrittura);
      return sd_scrittura;
    case Scadenzario::ClientiRb:
      azzera(st_scrittura);
      st_scrittura.numero_fattura = numero;
      st_scrittura.data_fattura = data_fattura;
      st_scrittura.codice_cliente = codice;
      st_scrittura.importo = rata.importo;
      st_scrittura.data_scadenza = rata.data_scadenza;
      return st_scrittura;
    default:
      azzera(sf_scrittura);
      sf_scrittura.numero_fattura = numero;
      sf_scrittura.data_fattura = data_fattura;
      sf_scrittura.codice_fornitore = codice;
      sf_scrittura.importo = rata.importo;
      sf_scrittura.data_scadenza = rata.data_scadenza;
      aggiorna_chiave_scadenza(sf_scrittura);
      sf_scrittura.tipo_pagamento = tipo;
      return sf_scrittura;
  }
}

EsitoInserimento inserisci_scadenza(Scadenzario s, const Record& record, int16_t pos_contatore) {
  const RegistroScadenze& reg = registro_scadenze(s);
  const QString contatore = QString::fromLatin1(reg.contatore);
  EsitoInserimento esito;
  do {
    const int32_t n = prendi_numero(contatore, pos_contatore, pos_contatore + 1, true);
    // Set anew on each pass: if a first number was a duplicate and the next cannot be taken, it
    // ends false, and the caller does not report an insert that never ran.
    esito.numero_preso = n >= 0;
    if (n < 0) return esito;
    const vmx::Status st = scrivi(*reg.handle, chiave_otto_cifre(n), record, vmx::PUT_AGGIUNGI);
    if (st == vmx::OK) esito.chiave = chiave_otto_cifre(n);
    // Only a duplicate key goes round again. With 41 already in the ledger, the next pass takes 42
    // and stores under "00000042"; any other failure ends the loop with chiave empty.
    if (st != vmx::DOPPIO) break;
  } while (true);
  return esito;
}

QString memorizza_scadenza(Scadenzario s, const Record& record, int16_t pos_contatore, int16_t pos_inserimento) {
  const RegistroScadenze& reg = registro_scadenze(s);
  const QString contatore = QString::fromLatin1(reg.contatore);
  if (!blocca_record(han_pr, contatore, ARCHIVIO_PROGRESSIVI_SCAD)) return {};  // told
  const EsitoInserimento esito = inserisci_scadenza(s, record, pos_contatore);
  // Kept across the report and the unlock, so that the caller finds the status of the insert, or
  // of the counter when no number was taken.
  const vmx::Status st = stato_archivio;
  if (esito.numero_preso) segnala_errore_archivio(OP_REGISTRAZIONE, reg.archivio, pos_inserimento);
  (void)vmx::VmxUnlock(han_pr, contatore);  // letting go: the insert's outcome is the answer
  stato_archivio = st;
  return esito.chiave;
}

namespace {

// The generation itself: true when every instalment due is stored, or none
// is due.
bool genera(const QString& nome_parte, const QString* condizione_scelta, double totale_fattura,
            const QString& numero_fattura, const QString& data_fattura) {
  QString codice;
  // The party is searched by name, and the same lookup fills codice, which is what the due-date
  // records carry.
  const Ricerca parte = cerca(han_pc, 1, nome_parte, pc_lettura, &codice);
  if (!parte.letta(OP_LETTURA, 1, 64)) return false;
  if (parte.assente()) {
    segnala_errore_archivio(OP_LETTURA, 1, 64);
    return false;  // no such party: nothing may be written for another
  }
  // Only a null pointer falls back to the party's own condition. A pointer to an empty text means
  // no condition, which ends below as a success with nothing written.
  const QString condizione = condizione_scelta ? *condizione_scelta : pc_lettura.condizione_pagamento;
  if (condizione.isEmpty()) return true;

  apri_codici_pag();
  if (stato_archivio != vmx::OK) return false;  // the open was reported
  const Ricerca letta = cerca(han_cpag, 1, condizione, cpag_lettura);
  if (letta.assente()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La condizione di pagamento ") + condizione +
                         QStringLiteral(" non risulta più registrata"),
                     48, QStringLiteral("Errore"));
  }
  // A read that failed otherwise is the failure it is, not a missing condition.
  if (!letta.letta(OP_LETTURA, ARCHIVIO_CODICI_PAG_SCAD, POSIZIONE_CONDIZIONE_SCAD) || letta.assente()) {
    chiudi_codici_pag();
    // Put back after the close, so the caller sees why the condition could not be used:
    // NON_TROVATO for a missing one, otherwise the status of the failed read.
    stato_archivio = letta.stato();
    return false;
  }
  chiudi_codici_pag();
  stato_archivio = vmx::OK;
  // Must come before the credit-note step: that step sets tipo to "rd", and a condition that is
  // only a description would then produce a record.
  if (cpag_lettura.tipo.isEmpty()) return true;
  // A credit note overrides the condition in cpag_lettura itself, so the buffer no longer shows
  // the stored values afterwards. For a customer on "rb" with a total of -50.00 this gives one
  // record of -50.00 on the invoice date in archive 17, at positions 66 to 68.
  if (totale_fattura < 0) {
    cpag_lettura.numero_rate = 0;
    cpag_lettura.tipo = QStringLiteral("rd");
  }
  const Scadenzario scadenzario = scegli_scadenzario(pc_lettura.tipo_conto, cpag_lettura.tipo);
  if (scadenzario == Scadenzario::Nessuno) return true;

  const RegoleScadenza regole{cpag_lettura.numero_rate, cpag_lettura.mesi_prima_rata, cpag_lettura.giorno_scadenza,
                              cpag_lettura.regola_agosto, cpag_lettura.salta_agosto};
  const std::vector<RataScadenza> piano = piano_scadenze(totale_fattura, data_fattura, regole);
  // An instalment count outside 0 to 4 gives an empty plan, which counts as nothing due and so as
  // a success.
  if (piano.empty()) return true;
  const bool a_vista = regole.numero_rate == 0;
  const RegistroScadenze& reg = registro_scadenze(scadenzario);
  const int16_t pos_base = posizione_base(scadenzario);

  reg.apri();
  if (stato_archivio != vmx::OK) return false;  // the open was reported
  {
    // The transaction spans the ledger and the counter archive, so a failure on the third
    // instalment undoes the first two records and the numbers they took. The enclosing block ends
    // it before the ledger is closed.
    vmx::Registrazione transazione{*reg.handle, han_pr};
    if (esito_archivio(transazione.stato(), OP_REGISTRAZIONE, reg.archivio, pos_base + (a_vista ? 2 : 5))) {
      bool completo = true;
      for (const RataScadenza& rata : piano) {
        const Record& record = prepara_scadenza(scadenzario, numero_fattura, data_fattura, codice, rata, cpag_lettura.tipo);
        if (!memorizza(scadenzario, record, a_vista)) {
          completo = false;
          break;
        }
      }
      // Told; stato_archivio holds it for the caller.
      if (completo)
        (void)esito_archivio(transazione.commit(), OP_REGISTRAZIONE, reg.archivio, pos_base + (a_vista ? 2 : 5));
    }
  }
  // Read once the transaction is over and kept across the close; the result rests on this status,
  // so a failed begin, record or commit all return false.
  const vmx::Status st = stato_archivio;
  reg.chiudi();
  stato_archivio = st;
  return st == vmx::OK;
}

}  // namespace

int16_t genera_scadenze(const QString& nome_parte, double totale_fattura, const QString& numero_fattura,
                        const QString& data_fattura) {
  return genera_scadenze_condizione(nome_parte, nullptr, totale_fattura, numero_fattura, data_fattura);
}

// Makes status and result agree: success clears any status left over from the steps before, and a
// failure that left the status at OK becomes SISTEMA, so it cannot pass for a success.
int16_t genera_scadenze_condizione(const QString& nome_parte, const QString* condizione_scelta, double totale_fattura,
                                   const QString& numero_fattura, const QString& data_fattura) {
  // The outcome is what stato_archivio holds afterwards: 0 exactly when
  // every instalment due is in.
  if (genera(nome_parte, condizione_scelta, totale_fattura, numero_fattura, data_fattura))
    stato_archivio = vmx::OK;
  else if (stato_archivio == vmx::OK)
    stato_archivio = vmx::SISTEMA;
  return 0;
}

bool scadenze_generate(const QString& nome_parte, double totale_fattura, const QString& numero_fattura,
                       const QString& data_fattura) {
  return scadenze_generate_condizione(nome_parte, nullptr, totale_fattura, numero_fattura, data_fattura);
}

bool scadenze_generate_condizione(const QString& nome_parte, const QString* condizione, double totale_fattura,
                                  const QString& numero_fattura, const QString& data_fattura) {
  // Always 0: the outcome is below.
  (void)genera_scadenze_condizione(nome_parte, condizione, totale_fattura, numero_fattura, data_fattura);
  // Valid only straight after the generation, since a later archive operation may replace the
  // status.
  return stato_archivio == vmx::OK;
}

}  // namespace tarvo
