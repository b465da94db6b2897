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
#include "core/record/percorso.h"
#include "core/record/scadenze.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

constexpr int16_t POS_CANCELLAZIONE = 2440;
constexpr int16_t POS_CONFERMA = 2441;
constexpr int16_t POS_CONTI_ASSOCIATI = 2442;
constexpr int16_t POS_RIFERIMENTI = 2443;

// What a check that reads found: it says no, it says yes, or a read failed
// (reported) and nothing can be told, which refuses the deletion as a yes.
enum class Riscontro { No, Si, Guasto };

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
// itself among them. A read that fails is reported (archive 1).
Riscontro ha_conti_associati(const RecPianoConti& r, const QString& codice) {
  const bool mastro = r.tipo_conto == QLatin1String("m");
  if (!mastro && r.tipo_conto != QLatin1String("cc")) return Riscontro::No;
  int conteggio = 0;
  RecPianoConti altro;
  const vmx::Status st = percorri(han_pc, 0, altro, [&] {
    return !((mastro ? altro.codice_mastro : altro.codice_conto) == codice && ++conteggio >= 2);
  });
  if (!esito_archivio(st, OP_LETTURA, 1, POS_CONTI_ASSOCIATI)) return Riscontro::Guasto;
  return conteggio >= 2 ? Riscontro::Si : Riscontro::No;
}

// Whether the archive (opened by `apri`, closed by `chiudi`, number
// `archivio` in the reports) has an entry whose key `chiave` equals the
// code. One that cannot be opened or read says nothing of the code: Guasto
// (the opening reports itself, a failed read is reported here).
template <typename R>
Riscontro nominato(void (*apri)(), void (*chiudi)(), const vmx::Handle& handle, int16_t archivio, int chiave,
                   const QString& codice) {
  apri();
  if (stato_archivio != vmx::OK) return Riscontro::Guasto;
  R r;
  const vmx::Status st = leggi(handle, chiave, vmx::GET_UGUALE, codice, r);
  chiudi();
  if (st == vmx::OK) return Riscontro::Si;
  if (st == vmx::NON_TROVATO) return Riscontro::No;
  return esito_archivio(st, OP_LETTURA, archivio, POS_RIFERIMENTI) ? Riscontro::No : Riscontro::Guasto;
}

// A customer or supplier still named elsewhere: its due dates, documents
// and most-used entry would be left with a code of no account. Each refusal
// shows its message; a check that could not read refuses with its report.
Riscontro ha_riferimenti(const RecPianoConti& r, const QString& codice) {
  const bool cliente = r.tipo_conto == QLatin1String("c");
  if (!cliente && r.tipo_conto != QLatin1String("f")) return Riscontro::No;
  struct Verifica {
    bool vale;
    Riscontro (*prova)(const QString&);
    const char* rifiuto;
  };
  const Verifica verifiche[] = {
      {cliente,
       [](const QString& c) {
         return nominato<RecScadClientiRd>(apri_scad_clienti_rd, chiudi_scad_clienti_rd, han_sd, 17, 3, c);
       },
       "Non può essere annullato - Risultano registrate scadenze del cliente"},
      {cliente,
       [](const QString& c) {
         return nominato<RecScadClientiRb>(apri_scad_clienti_rb, chiudi_scad_clienti_rb, han_st, 18, 3, c);
       },
       "Non può essere annullato - Risultano registrate scadenze del cliente"},
      {!cliente,
       [](const QString& c) {
         return nominato<RecScadFornitori>(apri_scad_fornitori, chiudi_scad_fornitori, han_sf, 19, 3, c);
       },
       "Non può essere annullato - Risultano registrate scadenze del fornitore"},
      {true,
       [](const QString& c) { return nominato<RecDocumento>(apri_documenti, chiudi_documenti, han_xx, 12, 26, c); },
       "Non può essere annullato - Risultano registrati documenti intestati al conto"},
      {true,
       [](const QString& c) { return nominato<RecRicercaFacilitata>(apri_facil, chiudi_facil, han_ff, 33, 0, c); },
       "Non può essere annullato - Il conto è presente nell'elenco dei conti più utilizzati"},
  };
  for (const Verifica& v : verifiche) {
    if (!v.vale) continue;
    const Riscontro esito = v.prova(codice);
    if (esito == Riscontro::Si) avvisa(v.rifiuto, QStringLiteral("Attenzione"));
    if (esito != Riscontro::No) return esito;
  }
  return Riscontro::No;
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
  // A check that could not read refuses: nothing says the account is free.
  switch (ha_conti_associati(r, codice)) {
    case Riscontro::Guasto:
      return EsitoEliminazione::NonEliminato;
    case Riscontro::Si:
      avvisa("Non può essere annullato - Risultano registrati conti o sottoconti associati",
             QStringLiteral("Attenzione"));
      return EsitoEliminazione::ConFigli;
    case Riscontro::No:
      break;
  }
  switch (ha_riferimenti(r, codice)) {
    case Riscontro::Guasto:
      return EsitoEliminazione::NonEliminato;
    case Riscontro::Si:
      return EsitoEliminazione::ConRiferimenti;
    case Riscontro::No:
      break;
  }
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
  if (!esito_archivio(st, operazione, 1, posizione)) return EsitoEliminazione::NonEliminato;
  return EsitoEliminazione::Eliminato;
}

}  // namespace tarvo
