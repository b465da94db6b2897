#include "accounts/nuovo_conto.h"

#include <algorithm>

#include "accounts/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

// Report positions of the new-account registration.
constexpr int16_t POS_LETTURA_CONTATORE = 2410;
constexpr int16_t POS_SCRITTURA_CONTATORE = 2411;
constexpr int16_t POS_INIZIO = 2412;
constexpr int16_t POS_GENITORE = 2413;
constexpr int16_t POS_INSERIMENTO = 2414;
constexpr int16_t POS_CONFERMA_NUOVO = 2415;
constexpr int16_t POS_DESCRIZIONE = 2416;
constexpr int16_t POS_GENITORI = 2417;

void rifiuta(const QString& testo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
}

// The registration once the counter is locked: the next code, the record, the
// caller's step, the commit.
EsitoInserimento inserisci_bloccato(RecPianoConti& conto, const QString& codice_genitore,
                                    const PassoAggiuntivo& aggiuntivo) {
  EsitoInserimento out;
  std::vector<vmx::Handle> archivi{han_pr, han_pc};
  archivi.insert(archivi.end(), aggiuntivo.archivi.begin(), aggiuntivo.archivi.end());
  vmx::Registrazione reg(archivi);
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, 1, POS_INIZIO)) return out;
  const int32_t n = prendi_numero(QStringLiteral("conto"), POS_LETTURA_CONTATORE, POS_SCRITTURA_CONTATORE, false);
  if (n < 0) return out;
  out.codice = codice_conto(n);

  const QString& tipo = conto.tipo_conto;
  RecPianoConti genitore;
  if (tipo == QLatin1String("s") && !conto_riservato(codice_genitore).isEmpty()) {
    // The code is spent all the same: the counter's new value is kept.
    // Told when it fails; the refusal below holds either way.
    (void)esito_archivio(reg.commit(), OP_REGISTRAZIONE, 4, POS_CONFERMA_NUOVO);
    rifiuta(conto_riservato(codice_genitore));
    out.esito = EsitoNuovoConto::ContoRiservato;
    return out;
  }
  if (tipo == QLatin1String("cc") || tipo == QLatin1String("s")) {
    if (!esito_archivio(leggi(han_pc, 0, vmx::GET_UGUALE, codice_genitore, genitore), OP_LETTURA, 1, POS_GENITORE))
      return out;
  }
  if (!deriva_campi_conto(conto, out.codice, &genitore, codice_genitore)) return out;

  const vmx::Status ins = scrivi(han_pc, out.codice, conto, vmx::PUT_AGGIUNGI);
  if (!esito_archivio(ins, OP_REGISTRAZIONE, 1, POS_INSERIMENTO)) {
    // The code exists: spent, the next one is free (a failure of this commit
    // only gives the same code again next time, which is refused alike).
    if (ins == vmx::DOPPIO) (void)reg.commit();
    return out;
  }
  if (aggiuntivo.passo && !aggiuntivo.passo(out.codice, conto)) return out;
  if (!esito_archivio(reg.commit(), OP_REGISTRAZIONE, 1, POS_CONFERMA_NUOVO)) return out;
  out.esito = EsitoNuovoConto::Registrato;
  return out;
}

}  // namespace

EsitoInserimento inserisci_conto(RecPianoConti conto, const QString& codice_genitore,
                                 const PassoAggiuntivo& aggiuntivo) {
  const QString chiave = QStringLiteral("conto");
  if (!blocca_record(han_pr, chiave, 4)) return {};
  EsitoInserimento out = inserisci_bloccato(conto, codice_genitore, aggiuntivo);
  (void)vmx::VmxUnlock(han_pr, chiave);  // the registration is over and its outcome told
  return out;
}

EsitoInserimento registra_nuovo_conto(const DatiNuovoConto& dati) {
  const QString descrizione = dati.descrizione.trimmed();
  RecPianoConti esistente;
  EsitoInserimento out;
  auto rifiuto = [&](EsitoNuovoConto e, const char* testo) {
    rifiuta(QString::fromUtf8(testo));
    out.esito = e;
    return out;
  };
  if (!descrizione.isEmpty()) {
    const vmx::Status cercata = cerca_conto_per_nome(descrizione, esistente);
    if (cercata == vmx::OK) return rifiuto(EsitoNuovoConto::DescrizioneEsistente, "Descrizione già registrata");
    // A name that cannot be looked up may be in use: refused, the failure told.
    if (cercata != vmx::NON_TROVATO && !esito_archivio(cercata, OP_LETTURA, 1, POS_DESCRIZIONE)) return out;
  }
  // The parent must be there and of the level above: a conto under a
  // mastro, a sottoconto under a conto. One that cannot be read is told and
  // refuses as well.
  bool genitore_illeggibile = false;
  auto genitore_di_tipo = [&](const char* tipo) {
    if (dati.codice_genitore.isEmpty()) return false;
    RecPianoConti genitore;
    const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, dati.codice_genitore, genitore);
    genitore_illeggibile = st != vmx::OK && st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, 1, POS_GENITORE);
    return st == vmx::OK && genitore.tipo_conto == QLatin1String(tipo);
  };
  if (dati.tipo == QLatin1String("cc") && !genitore_di_tipo("m"))
    return genitore_illeggibile ? out : rifiuto(EsitoNuovoConto::MastroMancante, "Non è stato associato nessun mastro");
  if (dati.tipo == QLatin1String("s") && !genitore_di_tipo("cc"))
    return genitore_illeggibile ? out : rifiuto(EsitoNuovoConto::ContoMancante, "Non è stato associato nessun conto");
  if (descrizione.isEmpty())
    return rifiuto(EsitoNuovoConto::DescrizioneVuota, "Non è stata inserita nessuna descrizione");
  // What the window's fields hold at most.
  if (dati.tipo != QLatin1String("m") && dati.tipo != QLatin1String("cc") && dati.tipo != QLatin1String("s"))
    return rifiuto(EsitoNuovoConto::DatiErrati, "Il tipo del conto deve essere mastro, conto o sottoconto");
  if (dati.tipo == QLatin1String("m") && dati.natura != QLatin1String("p") && dati.natura != QLatin1String("e"))
    return rifiuto(EsitoNuovoConto::DatiErrati, "La natura del mastro deve essere patrimoniale o economica");
  if (descrizione.size() > 30)
    return rifiuto(EsitoNuovoConto::DatiErrati, "La descrizione può avere al massimo 30 caratteri");
  if (!importo_nei_limiti(dati.saldo_iniziale, LIMITI_OTTO_CIFRE))
    return rifiuto(EsitoNuovoConto::DatiErrati,
                   "Il saldo iniziale deve essere compreso tra -99.999.999,99 e 99.999.999,99");

  RecPianoConti conto;
  conto.ragione_sociale = descrizione;
  conto.tipo_conto = dati.tipo;
  conto.saldo_iniziale = arrotonda_cent(dati.saldo_iniziale);
  conto.saldo_finale = conto.saldo_iniziale;
  if (dati.tipo == QLatin1String("m")) conto.natura = dati.natura;
  return inserisci_conto(conto, dati.codice_genitore);
}

std::vector<VoceGenitore> elenco_genitori(const QString& tipo) {
  // The kind's own index lists the few mastri or conti without walking the
  // whole chart; they are then put in name order.
  std::vector<VoceGenitore> out;
  RecPianoConti r;
  QString codice;
  bool trovato = false;
  vmx::Status st = posiziona(han_pc, 7, tipo, r, trovato, &codice);
  if (st == vmx::OK && trovato && r.tipo_conto == tipo) {
    out.push_back({r.ragione_sociale, codice});
    st = percorri_da(
        han_pc, 7, vmx::GET_SUCCESSIVO, r,
        [&] {
          if (r.tipo_conto != tipo) return false;
          out.push_back({r.ragione_sociale, codice});
          return true;
        },
        &codice);
  }
  // A list read in part does not offer some parents as all of them.
  if (!esito_archivio(st, OP_LETTURA, 1, POS_GENITORI)) out.clear();
  std::stable_sort(out.begin(), out.end(), [](const VoceGenitore& a, const VoceGenitore& b) {
    const int c = a.nome.compare(b.nome, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.nome < b.nome;
  });
  return out;
}

}  // namespace tarvo
