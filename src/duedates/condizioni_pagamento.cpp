#include "duedates/condizioni_pagamento.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/contabilita.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO = 20;

void rifiuta(const char* testo, const QString& titolo = QStringLiteral("Errore")) {
  messaggi().beep();
  mostra_messaggio(QString::fromUtf8(testo), 48, titolo);
}

// Closes archive 20 keeping the status of the operation before it.
void chiudi_archivio_condizioni() {
  const vmx::Status st = stato_archivio;
  chiudi_codici_pag();
  if (st != vmx::OK) stato_archivio = st;
}

}  // namespace

QStringList elenco_condizioni() {
  QStringList out;
  apri_codici_pag();
  if (stato_archivio != vmx::OK) return out;
  RecCodicePagamento r;
  stato_archivio = vmx::VmxBOF(han_cpag, 1);
  if (stato_archivio == vmx::OK) {
    while (leggi_posizione(han_cpag, 1, vmx::GET_SUCCESSIVO, r) == vmx::OK) out << r.descrizione;
  }
  chiudi_codici_pag();
  return out;
}

bool leggi_condizione(const QString& descrizione) {
  apri_codici_pag();
  leggi(han_cpag, 1, vmx::GET_UGUALE, descrizione, cpag_lettura);
  const bool trovata = stato_archivio == vmx::OK;
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO, 1149);
  chiudi_archivio_condizioni();
  return trovata;
}

void prepara_condizione(const DatiCondizione& d, RecCodicePagamento& r) {
  azzera(r);
  r.descrizione = d.descrizione;
  if (d.solo_descrizione) return;
  r.tipo = d.tipo;
  r.numero_rate = static_cast<int16_t>(d.numero_rate);
  r.mesi_prima_rata = static_cast<int16_t>(d.mesi_prima_rata);
  r.giorno_scadenza = static_cast<int16_t>(d.giorno_scadenza);
  r.regola_agosto = d.agosto_fine_mese ? 1 : d.agosto_dicembre_15 ? 2 : 0;
  r.salta_agosto = d.salta_agosto ? 1 : 0;
}

QString nuova_chiave_condizione() {
  RecCodicePagamento r;
  QString ultima;
  // Past every four-digit key, then one step back: the highest key in use.
  if (leggi(han_cpag, 0, vmx::GET_UGUALE, QStringLiteral("9999"), r, &ultima) != vmx::OK &&
      leggi_posizione(han_cpag, 0, vmx::GET_PRECEDENTE, r, &ultima) != vmx::OK)
    ultima.clear();
  const int k = static_cast<int>(valore_testo(ultima)) + 1;
  if (k > MAX_CONDIZIONI) return QString();
  return formatta(k, QStringLiteral("0000"));
}

EsitoCondizione inserisci_condizione(const DatiCondizione& d) {
  if (d.descrizione.trimmed().isEmpty()) {
    rifiuta("Non è stata inserita la descrizione");
    return EsitoCondizione::DescrizioneMancante;
  }
  apri_codici_pag();
  if (stato_archivio != vmx::OK) return EsitoCondizione::NonFatto;
  RecCodicePagamento trovata;
  if (leggi(han_cpag, 1, vmx::GET_UGUALE, d.descrizione, trovata) == vmx::OK) {
    rifiuta("Descrizione già registrata");
    chiudi_codici_pag();
    return EsitoCondizione::DescrizioneDoppia;
  }
  if (int(d.agosto_fine_mese) + int(d.salta_agosto) + int(d.agosto_dicembre_15) >= 2) {
    rifiuta("Per il mese di Agosto può essere selezionata solo una condizione", QString());
    chiudi_codici_pag();
    return EsitoCondizione::AgostoMultiplo;
  }
  const QString chiave = nuova_chiave_condizione();
  if (chiave.isEmpty()) {
    rifiuta("Non è possibile inserire altre condizioni di pagamento: è stato raggiunto il numero massimo di 2000.");
    chiudi_codici_pag();
    return EsitoCondizione::ChiaviEsaurite;
  }
  prepara_condizione(d, cpag_scrittura);
  {
    vmx::Registrazione registrazione({han_cpag});
    stato_archivio = registrazione.stato();
    if (stato_archivio == vmx::OK) scrivi(han_cpag, chiave, cpag_scrittura, vmx::PUT_AGGIUNGI);
    if (stato_archivio == vmx::OK) stato_archivio = registrazione.commit();
  }
  const bool fatto = stato_archivio == vmx::OK;
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO, 1146);
  chiudi_archivio_condizioni();
  return fatto ? EsitoCondizione::Fatto : EsitoCondizione::NonFatto;
}

int conti_con_condizione(const QString& descrizione) {
  const vmx::Status st = stato_archivio;
  int quanti = 0;
  RecPianoConti conto;
  if (vmx::VmxBOF(han_pc, 0) == vmx::OK) {
    while (leggi_posizione(han_pc, 0, vmx::GET_SUCCESSIVO, conto) == vmx::OK) {
      if (conto.condizione_pagamento == descrizione) ++quanti;
    }
  }
  stato_archivio = st;
  return quanti;
}

EsitoCondizione elimina_condizione(const QString& descrizione) {
  const int conti = conti_con_condizione(descrizione);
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
  if (leggi(han_cpag, 1, vmx::GET_UGUALE, descrizione, trovata, &chiave) == vmx::OK) {
    vmx::Registrazione registrazione({han_cpag});
    stato_archivio = registrazione.stato();
    if (stato_archivio == vmx::OK) stato_archivio = vmx::VmxDelete(han_cpag, chiave);
    if (stato_archivio == vmx::OK) stato_archivio = registrazione.commit();
  }
  const bool fatto = stato_archivio == vmx::OK;
  segnala_errore_archivio(OP_CANCELLAZIONE, ARCHIVIO, 1147);
  chiudi_archivio_condizioni();
  return fatto ? EsitoCondizione::Fatto : EsitoCondizione::NonFatto;
}

}  // namespace tarvo
