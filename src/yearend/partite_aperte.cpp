#include "yearend/partite_aperte.h"

#include <QHash>
#include <QString>
#include <type_traits>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "core/servizi/scadenze.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"
#include "yearend/comuni.h"

namespace tarvo {
namespace {

// An archive of the working year open through its procedures while the
// object lives (a failed open is reported by the procedure).
class ArchivioTrasferimento {
 public:
  ArchivioTrasferimento(void (*apri)(), void (*chiudi)()) : chiudi_(chiudi) {
    apri();
    aperto_ = stato_archivio == vmx::OK;
  }
  ~ArchivioTrasferimento() {
    const vmx::Status st = stato_archivio;
    if (aperto_) chiudi_();
    stato_archivio = st;
  }
  ArchivioTrasferimento(const ArchivioTrasferimento&) = delete;
  ArchivioTrasferimento& operator=(const ArchivioTrasferimento&) = delete;
  bool aperto() const { return aperto_; }

 private:
  void (*chiudi_)();
  bool aperto_ = false;
};

// A record lock on a counter of archive 4, released when the object goes.
class BloccoContatore {
 public:
  explicit BloccoContatore(const QString& chiave) : chiave_(chiave), preso_(blocca_record(han_pr, chiave, 4)) {}
  ~BloccoContatore() {
    const vmx::Status st = stato_archivio;
    if (preso_) vmx::VmxUnlock(han_pr, chiave_);
    stato_archivio = st;
  }
  BloccoContatore(const BloccoContatore&) = delete;
  BloccoContatore& operator=(const BloccoContatore&) = delete;
  bool preso() const { return preso_; }

 private:
  QString chiave_;
  bool preso_;
};

// Copies the lines of one open item into the working year's journal.
bool trasferisci_righe_partita(const std::vector<RecMovContabili>& righe_partita, int64_t& copiate) {
  for (const RecMovContabili& vecchia : righe_partita) {
    RecMovContabili nuova = vecchia;
    nuova.dimentica_lettura();
    nuova.registro_iva.clear();
    nuova.iva_sospesa = 0;
    nuova.riservato_16.clear();
    vmx::Status st;
    do {
      const int32_t n = prendi_numero(QStringLiteral("mc"), 1081, 1082, true);
      if (n < 0) return false;  // reported by prendi_numero
      nuova.numero_registrazione = numero_semplice(n);
      st = scrivi(han_mc, chiave_otto_cifre(n), nuova, vmx::PUT_AGGIUNGI);
    } while (st == vmx::DOPPIO);
    if (!esito_archivio(st, OP_REGISTRAZIONE, 8, 1083)) return false;
    ++copiate;
  }
  return true;
}

// The open items of the previous year's journal, in open-item order.
bool trasferisci_righe(vmx::Handle han_mc_anno_prec, int64_t& copiate) {
  // The kind of each account code met, read once from the working chart.
  QHash<QString, QString> tipi;
  auto tipo_di = [&](const QString& codice, bool& ok) -> QString {
    const auto it = tipi.constFind(codice);
    if (it != tipi.constEnd()) return *it;
    RecPianoConti conto;
    const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, codice, conto);
    // A missing account is only logged; any other failure stops.
    ok = esito_archivio(st, OP_LETTURA, 1, 1079) || st == vmx::NON_TROVATO;
    if (ok) tipi.insert(codice, conto.tipo_conto);
    return conto.tipo_conto;
  };
  std::vector<RecMovContabili> righe_partita;
  Valuta saldo_partita;
  QString chiave_corrente;
  auto chiudi_partita = [&] {
    const bool ok = saldo_partita == Valuta() || trasferisci_righe_partita(righe_partita, copiate);
    righe_partita.clear();
    saldo_partita = Valuta();
    return ok;
  };
  RecMovContabili r;
  vmx::VmxBOF(han_mc_anno_prec, 10);
  vmx::Status st;
  while ((st = leggi_posizione(han_mc_anno_prec, 10, vmx::GET_SUCCESSIVO, r)) == vmx::OK) {
    if (r.chiave_partita != chiave_corrente) {
      if (!chiudi_partita()) return false;
      chiave_corrente = r.chiave_partita;
    }
    bool ok = true;
    const QString tipo = tipo_di(r.codice_conto, ok);
    if (!ok) return false;
    if (tipo != QLatin1String("c") && tipo != QLatin1String("f") && tipo != QLatin1String("ag")) continue;
    saldo_partita += Valuta::da_double(r.dare) - Valuta::da_double(r.avere);
    if (!saldo_partita.valida()) return esito_archivio(vmx::IMPORTO_ERRATO, OP_LETTURA, 8, 1080);
    righe_partita.push_back(r);
  }
  if (st != vmx::FINE && !esito_archivio(st, OP_LETTURA, 8, 1080)) return false;
  return chiudi_partita();
}

// The open instalments of the previous year's ledger of `s`.
template <typename Rec>
bool trasferisci_scadenze(Scadenzario s, vmx::Handle precedente, int16_t pos_contatore, int16_t pos_inserimento,
                          int64_t& copiate) {
  const int16_t archivio = registro_scadenze(s).archivio;
  Rec r;
  vmx::VmxBOF(precedente, 0);
  vmx::Status st;
  while ((st = leggi_posizione(precedente, 0, vmx::GET_SUCCESSIVO, r)) == vmx::OK) {
    QString aperta;
    if constexpr (std::is_same_v<Rec, RecScadClientiRd>)
      aperta = r.data_incasso;
    else
      aperta = r.data_pagamento;
    if (!aperta.isEmpty()) continue;
    Rec nuova = r;
    nuova.dimentica_lettura();
    if constexpr (std::is_same_v<Rec, RecScadClientiRd>) {
      nuova.riservato_9.clear();
      nuova.riservato_10.clear();
      nuova.riservato_11.clear();
      nuova.riservato_12 = nuova.riservato_13 = 0;
    }
    const EsitoInserimento esito = inserisci_scadenza(s, nuova, pos_contatore);
    if (!esito.numero_preso) return false;  // the counter's failure is reported
    if (!esito_archivio(stato_archivio, OP_REGISTRAZIONE, archivio, pos_inserimento)) return false;
    ++copiate;
  }
  return st == vmx::FINE || esito_archivio(st, OP_LETTURA, archivio, pos_inserimento);
}

}  // namespace

RisultatoTrasferimento trasferisci_partite_aperte() {
  RisultatoTrasferimento r;
  if (!anno_precedente_presente()) {
    r.esito = EsitoTrasferimento::AnnoPrecedenteAssente;
    return r;
  }
  RecStatoEsercizio stato;
  if (!leggi_stato_esercizio(stato, 1077)) {
    avvisa_operazione_non_effettuata();
    return r;
  }
  if (stato.trasferimento_partite == QLatin1String("n")) {
    avvisa_operazione_gia_effettuata();
    r.esito = EsitoTrasferimento::GiaEffettuato;
    return r;
  }
  if (mostra_messaggio(QStringLiteral("Conferma l'operazione."), 292, QStringLiteral("Attenzione")) != RISPOSTA_SI) {
    r.esito = EsitoTrasferimento::NonConfermato;
    return r;
  }
  bool ok = false;
  {
    // Locks first, then the archives, then the one registration.
    BloccoGiornale blocco;
    BloccoContatore clienti(QStringLiteral("scaclird"));
    BloccoContatore fornitori(QStringLiteral("scafornrd"));
    ArchivioAltroAnno mc_prec(QStringLiteral("mc"), anno_precedente());
    ArchivioAltroAnno sd_prec(QStringLiteral("sd"), anno_precedente());
    ArchivioAltroAnno sf_prec(QStringLiteral("sf"), anno_precedente());
    ArchivioTrasferimento mc(apri_mov_contabili, chiudi_mov_contabili);
    ArchivioTrasferimento sd(apri_scad_clienti_rd, chiudi_scad_clienti_rd);
    ArchivioTrasferimento sf(apri_scad_fornitori, chiudi_scad_fornitori);
    ok = blocco.preso() && clienti.preso() && fornitori.preso() && mc.aperto() && sd.aperto() && sf.aperto() &&
         esito_archivio(mc_prec.stato(), OP_APERTURA, 8, 1078) &&
         esito_archivio(sd_prec.stato(), OP_APERTURA, 17, 2221) &&
         esito_archivio(sf_prec.stato(), OP_APERTURA, 19, 2226);
    if (ok) {
      vmx::Registrazione t{han_mc, han_sd, han_sf, han_pr, han_ct};
      RecStatoEsercizio letto;
      ok = esito_archivio(t.stato(), OP_REGISTRAZIONE, 8, 1083) && leggi_stato_esercizio(letto, 1077);
      if (ok && letto.trasferimento_partite == QLatin1String("n")) {
        // Another station made it meanwhile.
        avvisa_operazione_gia_effettuata();
        r.esito = EsitoTrasferimento::GiaEffettuato;
        return r;
      }
      RecStatoEsercizio nuovo = letto;
      nuovo.trasferimento_partite = QStringLiteral("n");
      ok = ok && trasferisci_righe(mc_prec.handle(), r.righe) &&
           trasferisci_scadenze<RecScadClientiRd>(Scadenzario::ClientiRd, sd_prec.handle(), 2222, 2224, r.clienti) &&
           trasferisci_scadenze<RecScadFornitori>(Scadenzario::Fornitori, sf_prec.handle(), 2227, 2229,
                                                  r.fornitori) &&
           esito_archivio(riscrivi(han_ct, letto, nuovo), OP_REGISTRAZIONE, 2, 1085) &&
           esito_archivio(t.commit(), OP_REGISTRAZIONE, 2, 1085);
    }
  }
  if (!ok) {
    r.righe = r.clienti = r.fornitori = 0;
    avvisa_operazione_non_effettuata();
    return r;
  }
  r.esito = EsitoTrasferimento::Trasferite;
  return r;
}

}  // namespace tarvo
