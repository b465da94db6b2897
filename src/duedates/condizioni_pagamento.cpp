/*
 * Lists, reads, adds and deletes payment conditions, searching them by description on index 1 and
 * storing them under a four-digit key on index 0. These four operations open the archive
 * themselves, pass their result through the shared stato_archivio and close it again. An insert
 * checks the choices, takes the next key, fills cpag_scrittura and writes it in a registration. A
 * deletion first counts the accounts naming the condition, asks if there are some, then finds the
 * key and deletes by it. The key search needs the archive already open, and the account count
 * needs the chart open.
 */
#include "duedates/condizioni_pagamento.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO = 20;

// The messages are UTF-8 literals with accented letters, hence the explicit conversion.
void rifiuta(const char* testo, const QString& titolo = QStringLiteral("Errore")) {
  messaggi().beep();
  mostra_messaggio(QString::fromUtf8(testo), 48, titolo);
}

// Closes archive 20 keeping the status of the operation before it.
void chiudi_archivio_condizioni() {
  const vmx::Status st = stato_archivio;
  chiudi_codici_pag();
  // Closing can overwrite stato_archivio, so an earlier failure is put back; after a success the
  // status of the close itself stands.
  if (st != vmx::OK) stato_archivio = st;
}

}  // namespace

QStringList elenco_condizioni() {
  QStringList out;
  apri_codici_pag();
  if (stato_archivio != vmx::OK) return out;
  RecCodicePagamento r;
  const vmx::Status st = percorri(han_cpag, 1, r, [&] { out << r.descrizione; });
  // A list read in part would show some conditions as if they were all.
  if (!esito_archivio(st, OP_LETTURA, ARCHIVIO, 1148)) out.clear();
  chiudi_archivio_condizioni();
  return out;
}

bool leggi_condizione(const QString& descrizione) {
  apri_codici_pag();
  // A condition not there is told as a failed read is: the window shows it.
  const bool trovata = stato_archivio == vmx::OK && cerca(han_cpag, 1, descrizione, cpag_lettura).trovato();
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO, 1149);
  chiudi_archivio_condizioni();
  return trovata;
}

void prepara_condizione(const DatiCondizione& d, RecCodicePagamento& r) {
  // Clearing first is what gives a description-only condition its empty type and zeros, and keeps
  // values of an earlier insert out of the reused record.
  azzera(r);
  r.descrizione = d.descrizione;
  if (d.solo_descrizione) return;
  r.tipo = d.tipo;
  r.numero_rate = static_cast<int16_t>(d.numero_rate);
  r.mesi_prima_rata = static_cast<int16_t>(d.mesi_prima_rata);
  r.giorno_scadenza = static_cast<int16_t>(d.giorno_scadenza);
  // The two rules share one field, so only one can be stored, and end of month would win;
  // inserisci_condizione refuses such a pair beforehand. Skipping August has its own field: with
  // only agosto_dicembre_15 set, regola_agosto is 2 and salta_agosto 0.
  r.regola_agosto = d.agosto_fine_mese ? 1 : d.agosto_dicembre_15 ? 2 : 0;
  r.salta_agosto = d.salta_agosto ? 1 : 0;
}

vmx::Status nuova_chiave_condizione(QString& chiave) {
  RecCodicePagamento r;
  QString ultima;
  chiave.clear();
  // Past every four-digit key, then one step back: the highest key in use
  // (none before the first: an empty archive).
  vmx::Status st = leggi(han_cpag, 0, vmx::GET_UGUALE, QStringLiteral("9999"), r, &ultima);
  if (st == vmx::NON_TROVATO) {
    st = leggi_posizione(han_cpag, 0, vmx::GET_PRECEDENTE, r, &ultima);
    if (st == vmx::FINE) {
      ultima.clear();
      st = vmx::OK;
    }
  }
  if (st != vmx::OK) return st;
  // With "0041" as the highest key the new one is "0042"; an empty archive gives "0001". After
  // "2000" the result is 2001, so chiave stays empty while the status is still OK, and callers
  // must test both. The fixed four digits make text order agree with numeric order, which the
  // search for the highest key relies on.
  const int k = static_cast<int>(valore_testo(ultima)) + 1;
  if (k <= MAX_CONDIZIONI) chiave = formatta(k, QStringLiteral("0000"));
  return vmx::OK;
}

EsitoCondizione inserisci_condizione(const DatiCondizione& d) {
  if (d.descrizione.trimmed().isEmpty()) {
    rifiuta("Non è stata inserita la descrizione");
    return EsitoCondizione::DescrizioneMancante;
  }
  apri_codici_pag();
  if (stato_archivio != vmx::OK) return EsitoCondizione::NonFatto;
  RecCodicePagamento trovata;
  // The description is searched and later stored as typed; blanks around it are ignored only by
  // the check for an empty one.
  const vmx::Status cercata = leggi(han_cpag, 1, vmx::GET_UGUALE, d.descrizione, trovata);
  if (cercata == vmx::OK) {
    rifiuta("Descrizione già registrata");
    chiudi_codici_pag();
    return EsitoCondizione::DescrizioneDoppia;
  }
  // A description that cannot be looked up may be stored already: refused,
  // the failed read told.
  if (cercata != vmx::NON_TROVATO) {
    (void)esito_archivio(cercata, OP_LETTURA, ARCHIVIO, 1145);  // told: it is the refusal
    chiudi_archivio_condizioni();
    return EsitoCondizione::NonFatto;
  }
  // Each ticked choice counts 1, so end of month together with skipping August makes 2 and is
  // refused, although the two go to different fields.
  if (int(d.agosto_fine_mese) + int(d.salta_agosto) + int(d.agosto_dicembre_15) >= 2) {
    rifiuta("Per il mese di Agosto può essere selezionata solo una condizione", QString());
    chiudi_codici_pag();
    return EsitoCondizione::AgostoMultiplo;
  }
  QString chiave;
  if (!esito_archivio(nuova_chiave_condizione(chiave), OP_LETTURA, ARCHIVIO, 1144)) {
    chiudi_archivio_condizioni();
    return EsitoCondizione::NonFatto;
  }
  if (chiave.isEmpty()) {
    rifiuta("Non è possibile inserire altre condizioni di pagamento: è stato raggiunto il numero massimo di 2000.");
    chiudi_codici_pag();
    return EsitoCondizione::ChiaviEsaurite;
  }
  prepara_condizione(d, cpag_scrittura);
  {
    // Each step runs only if the one before returned OK, so stato_archivio ends with the first
    // failure or with the result of the commit. The inner block ends the registration before the
    // archive is closed.
    vmx::Registrazione registrazione({han_cpag});
    stato_archivio = registrazione.stato();
    if (stato_archivio == vmx::OK) stato_archivio = scrivi(han_cpag, chiave, cpag_scrittura, vmx::PUT_AGGIUNGI);
    if (stato_archivio == vmx::OK) stato_archivio = registrazione.commit();
  }
  // The outcome is taken before closing, so a failing close cannot turn a committed insert into
  // NonFatto.
  const bool fatto = stato_archivio == vmx::OK;
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO, 1146);
  chiudi_archivio_condizioni();
  return fatto ? EsitoCondizione::Fatto : EsitoCondizione::NonFatto;
}

std::optional<int> conti_con_condizione(const QString& descrizione) {
  int quanti = 0;
  RecPianoConti conto;
  const vmx::Status st = percorri(han_pc, 0, conto, [&] {
    // The match is exact, capitals included. The walk covers the whole chart, and a failed one
    // gives no value instead of a partial count, which elimina_condizione could take for "not in
    // use".
    if (conto.condizione_pagamento == descrizione) ++quanti;
  });
  if (!esito_archivio(st, OP_LETTURA, 1, 1142)) return std::nullopt;
  return quanti;
}

EsitoCondizione elimina_condizione(const QString& descrizione) {
  // Accounts that cannot all be read may name it: the deletion is refused,
  // the failed read told.
  const std::optional<int> usata = conti_con_condizione(descrizione);
  if (!usata) return EsitoCondizione::NonFatto;
  const int conti = *usata;
  // With no account naming the condition, the deletion goes ahead without a question. Otherwise
  // the text agrees with the count, "in un conto" for 1 and "in 2 conti" for 2, and any answer but
  // yes gives up before archive 20 is opened. The accounts themselves are not changed.
  if (conti > 0) {
    const QString testo = QStringLiteral("La condizione di pagamento ") + descrizione +
                          (conti == 1 ? QStringLiteral(" è indicata in un conto.")
                                      : QStringLiteral(" è indicata in %1 conti.").arg(conti)) +
                          QStringLiteral(" Eliminarla ugualmente?");
    if (mostra_messaggio(testo, 36, QStringLiteral("Attenzione")) != RISPOSTA_SI) return EsitoCondizione::Rinunciato;
  }
  apri_codici_pag();
  if (stato_archivio != vmx::OK) return EsitoCondizione::NonFatto;
  RecCodicePagamento trovata;
  QString chiave;
  // The search goes by description, but the delete needs the key, so it is collected here in
  // chiave.
  const Ricerca letta = cerca(han_cpag, 1, descrizione, trovata, &chiave);
  // A read that failed is told as the read it is; nothing is deleted.
  if (!letta.letta(OP_LETTURA, ARCHIVIO, 1150)) {
    chiudi_archivio_condizioni();
    // The failed read's status is set again after the close, so the caller finds it in
    // stato_archivio.
    stato_archivio = letta.stato();
    return EsitoCondizione::NonFatto;
  }
  if (letta.trovato()) {
    vmx::Registrazione registrazione({han_cpag});
    stato_archivio = registrazione.stato();
    if (stato_archivio == vmx::OK) stato_archivio = vmx::VmxDelete(han_cpag, chiave);
    if (stato_archivio == vmx::OK) stato_archivio = registrazione.commit();
  }
  // As in the insert, success is judged before the report and the close can touch the status.
  const bool fatto = stato_archivio == vmx::OK;
  segnala_errore_archivio(OP_CANCELLAZIONE, ARCHIVIO, 1147);
  chiudi_archivio_condizioni();
  return fatto ? EsitoCondizione::Fatto : EsitoCondizione::NonFatto;
}

}  // namespace tarvo
