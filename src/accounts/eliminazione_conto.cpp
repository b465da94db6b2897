#include "accounts/eliminazione_conto.h"

#include "accounts/campo_conto.h"
#include "accounts/variazione_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/scadenze.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

constexpr int16_t POS_CANCELLAZIONE = 2440;
constexpr int16_t POS_CONFERMA = 2441;

bool ha_importi(const RecPianoConti& r) {
  return r.saldo_finale != 0 || r.progressivo_dare != 0 || r.progressivo_avere != 0;
}

EsitoEliminazione prova(const RecPianoConti& r, const QString& codice) {
  if (conto_predefinito(codice)) return EsitoEliminazione::Predefinito;
  if (ha_importi(r)) return EsitoEliminazione::ConImporti;
  return EsitoEliminazione::Eliminabile;
}

void avvisa(const char* testo, const QString& titolo) {
  messaggi().beep();
  mostra_messaggio(QString::fromUtf8(testo), 48, titolo);
}

// Accounts under a mastro or a conto: the chart read once, the account
// itself among them.
bool ha_conti_associati(const RecPianoConti& r, const QString& codice) {
  const bool mastro = r.tipo_conto == QLatin1String("m");
  if (!mastro && r.tipo_conto != QLatin1String("cc")) return false;
  int conteggio = 0;
  RecPianoConti altro;
  vmx::VmxBOF(han_pc, 0);
  while (leggi_posizione(han_pc, 0, vmx::GET_SUCCESSIVO, altro) == vmx::OK) {
    if ((mastro ? altro.codice_mastro : altro.codice_conto) == codice && ++conteggio >= 2) return true;
  }
  return false;
}

// True when the archive (opened by `apri`, closed by `chiudi`) has an entry
// whose key `chiave` equals the code; also when it cannot be opened, since
// then nothing says the code is free.
template <typename R>
bool nominato(void (*apri)(), void (*chiudi)(), const vmx::Handle& handle, int chiave, const QString& codice) {
  apri();
  if (stato_archivio != vmx::OK) return true;
  R r;
  const bool trovato = leggi(handle, chiave, vmx::GET_UGUALE, codice, r) == vmx::OK;
  chiudi();
  return trovato;
}

// A customer or supplier still named elsewhere: its due dates, documents
// and most-used entry would be left with a code of no account.
bool ha_riferimenti(const RecPianoConti& r, const QString& codice) {
  const bool cliente = r.tipo_conto == QLatin1String("c");
  if (!cliente && r.tipo_conto != QLatin1String("f")) return false;
  if (cliente && (nominato<RecScadClientiRd>(apri_scad_clienti_rd, chiudi_scad_clienti_rd, han_sd, 3, codice) ||
                  nominato<RecScadClientiRb>(apri_scad_clienti_rb, chiudi_scad_clienti_rb, han_st, 3, codice))) {
    avvisa("Non può essere annullato - Risultano registrate scadenze del cliente", QStringLiteral("Attenzione"));
    return true;
  }
  if (!cliente && nominato<RecScadFornitori>(apri_scad_fornitori, chiudi_scad_fornitori, han_sf, 3, codice)) {
    avvisa("Non può essere annullato - Risultano registrate scadenze del fornitore", QStringLiteral("Attenzione"));
    return true;
  }
  if (nominato<RecDocumento>(apri_documenti, chiudi_documenti, han_xx, 26, codice)) {
    avvisa("Non può essere annullato - Risultano registrati documenti intestati al conto",
           QStringLiteral("Attenzione"));
    return true;
  }
  if (nominato<RecRicercaFacilitata>(apri_facil, chiudi_facil, han_ff, 0, codice)) {
    avvisa("Non può essere annullato - Il conto è presente nell'elenco dei conti più utilizzati",
           QStringLiteral("Attenzione"));
    return true;
  }
  return false;
}

}  // namespace

EsitoEliminazione controlla_conto_eliminabile(const QString& nome) {
  if (nome.isEmpty()) return EsitoEliminazione::Vuoto;
  RecPianoConti r;
  QString codice;
  if (cerca_conto_per_nome(nome, r, &codice) != vmx::OK) {
    messaggi().beep();
    return EsitoEliminazione::NonTrovato;
  }
  const EsitoEliminazione e = prova(r, codice);
  const QString titolo = QStringLiteral("ATTENZIONE");
  if (e == EsitoEliminazione::Predefinito) avvisa("Un conto predefinito non può essere annullato", titolo);
  if (e == EsitoEliminazione::ConImporti)
    avvisa("Non può essere annullato - Valori contabili già registrati", titolo);
  return e;
}

EsitoEliminazione elimina_conto(const QString& nome) {
  if (nome.isEmpty()) return EsitoEliminazione::Vuoto;
  RecPianoConti r;
  QString codice;
  if (cerca_conto_per_nome(nome, r, &codice) != vmx::OK) return EsitoEliminazione::NonTrovato;
  const EsitoEliminazione e = prova(r, codice);
  if (e != EsitoEliminazione::Eliminabile) return e;
  if (ha_conti_associati(r, codice)) {
    avvisa("Non può essere annullato - Risultano registrati conti o sottoconti associati",
           QStringLiteral("Attenzione"));
    return EsitoEliminazione::ConFigli;
  }
  if (ha_riferimenti(r, codice)) return EsitoEliminazione::ConRiferimenti;
  if (mostra_messaggio(QStringLiteral("Confermare la cancellazione?"), 292, QStringLiteral("Attenzione")) !=
      RISPOSTA_SI)
    return EsitoEliminazione::NonConfermata;

  vmx::Registrazione reg{han_pc};
  vmx::Status st = reg.stato();
  int16_t operazione = OP_REGISTRAZIONE;
  int16_t posizione = POS_CONFERMA;
  if (st == vmx::OK) {
    st = vmx::VmxDelete(han_pc, codice);
    if (st != vmx::OK) {
      operazione = OP_CANCELLAZIONE;
      posizione = POS_CANCELLAZIONE;
    } else {
      st = reg.commit();
    }
  }
  if (st != vmx::OK) {
    esito_archivio(st, operazione, 1, posizione);
    return EsitoEliminazione::NonEliminato;
  }
  stato_archivio = vmx::OK;
  return EsitoEliminazione::Eliminato;
}

}  // namespace tarvo
