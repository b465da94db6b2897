#include "yearend/partite_aperte.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <compare>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/valuta.h"
#include "core/record/percorso.h"
#include "core/record/contabilita.h"
#include "core/record/lotti.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "core/servizi/scadenze.h"
#include "journal/allineamento_partite.h"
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
    if (preso_) (void)vmx::VmxUnlock(han_pr, chiave_);  // the registration's outcome is already told
    stato_archivio = st;
  }
  BloccoContatore(const BloccoContatore&) = delete;
  BloccoContatore& operator=(const BloccoContatore&) = delete;
  bool preso() const { return preso_; }

 private:
  QString chiave_;
  bool preso_;
};

// A text told by two independent 64-bit hashes of its UTF-8 bytes: two
// texts with the same print are taken for the same text.
struct Impronta {
  size_t a = 0, b = 0;
  bool operator==(const Impronta&) const = default;
  auto operator<=>(const Impronta&) const = default;
};

Impronta impronta(QByteArrayView t) {
  const auto n = size_t(t.size());
  return {qHashBits(t.data(), n, 0x9e3779b97f4a7c15u), qHashBits(t.data(), n, 0x6a09e667f3bcc909u)};
}

// A previous-year line under an open-item key: the key as the open-item key
// orders it and as the line holds it, the line's place in the journal
// (counted in primary-key order) and, for a line on a customer, supplier or
// agent, where its record waits among the lines kept whole.
struct RigaChiave {
  Impronta forma, esatta;
  int64_t ordine = 0;
  int32_t conto = -1;
};

// A stretch of the buffer of the lines kept whole (Scelta::testi).
struct Pezzo {
  qsizetype inizio = 0, lunghezza = 0;
};

// A line on a customer, supplier or agent: its debit less credit, the key
// as the open-item key orders it and the record as stored.
struct RigaConto {
  Valuta importo;
  Pezzo forma, record;
};

// An item to copy: its key as ordered and its lines on customers, suppliers
// and agents (a run of Scelta::righe_partite).
struct PartitaDaCopiare {
  Pezzo forma;
  size_t prima = 0, quante = 0;
};

// The items chosen. The records and keys kept go back to back into one
// buffer, and the items' lines into one list, so that none costs an
// allocation of its own and all go at once.
struct Scelta {
  QByteArray testi;
  std::vector<RigaConto> conti;
  std::vector<int32_t> righe_partite;  // places in `conti`, item after item
  std::vector<PartitaDaCopiare> partite;

  Pezzo aggiungi(QByteArrayView t) {
    const Pezzo p{testi.size(), t.size()};
    testi.append(t);
    return p;
  }
  QByteArrayView vista(Pezzo p) const { return {testi.constData() + p.inizio, p.lunghezza}; }
  // The lines of item `p`, as places in `conti`, in the key's order.
  std::span<const int32_t> righe_partita(const PartitaDaCopiare& p) const {
    return std::span<const int32_t>(righe_partite).subspan(p.prima, p.quante);
  }
};

// The fields of a stored journal line the choice reads, as their UTF-8
// bytes (valid while `r` lives): the account (5), debit (6), credit (7) and
// open-item key (10).
bool leggi_campi_partita(vmx::RecordReader& r, QByteArrayView& conto, double& dare, double& avere,
                         QByteArrayView& chiave) {
  for (int i = 1; i <= 4; ++i) r.testo_utf8();
  conto = r.testo_utf8();
  dare = r.reale();
  avere = r.reale();
  r.testo_utf8();
  r.testo_utf8();
  chiave = r.testo_utf8();
  return r.valido();
}

// Whether an open-item key holds the document number in five digits
// (account, date and number: 18 digits), as the document windows once
// wrote it.
bool chiave_numero_cinque_cifre(QByteArrayView chiave) {
  if (chiave.size() != 18) return false;
  for (const char c : chiave)
    if (c < '0' || c > '9') return false;
  return true;
}

// The open items of the previous year's journal, in the order the open-item
// key lists them (key, then primary key): an item is a run of lines under
// one key as written, and its lines on customers, suppliers and agents are
// chosen when their debits less credits are not 0. The journal is read
// once, front to back, so that the cost follows the lines and not the pages
// of a walk in another order; the items are put in the key's order in
// memory, where each line is a few numbers and only the lines on customers,
// suppliers and agents are kept whole.
bool scegli_partite(vmx::Handle han_mc_anno_prec, Scelta& scelta) {
  // The kind of each account code met, read once from the working chart.
  QHash<QByteArray, bool> di_parte;  // code as UTF-8 -> customer, supplier or agent
  auto parte = [&](QByteArrayView codice, bool& ok) -> bool {
    // Looked up without a copy of the code; kept with one.
    const auto it = di_parte.constFind(QByteArray::fromRawData(codice.data(), codice.size()));
    if (it != di_parte.constEnd()) return *it;
    RecPianoConti conto;
    const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, QString::fromUtf8(codice), conto);
    // A missing account is only logged; any other failure stops.
    ok = esito_archivio(st, OP_LETTURA, 1, 1079) || st == vmx::NON_TROVATO;
    const QString& t = conto.tipo_conto;
    const bool si = t == QLatin1String("c") || t == QLatin1String("f") || t == QLatin1String("ag");
    if (ok) di_parte.insert(codice.toByteArray(), si);
    return si;
  };
  std::vector<RigaChiave> righe;
  QString chiave_letta, primaria;
  QByteArray dati, altra, sei_cifre(19, '0');
  QByteArrayView conto, chiave;
  double dare = 0, avere = 0;
  int64_t ordine = 0;
  bool illeggibile = false;  // a line that does not decode
  bool fallito = false;      // an account that could not be read, reported
  vmx::Status st = vmx::VmxBOF(han_mc_anno_prec, 0);
  if (st == vmx::OK)
    st = percorri_passi(
        [&] { return vmx::VmxGet(han_mc_anno_prec, 0, vmx::GET_SUCCESSIVO, {}, chiave_letta, primaria, dati); },
        [&] {
          ++ordine;
          vmx::RecordReader lettore(dati);
          // A line that does not decode stops the transfer, with or without a key.
          if (!leggi_campi_partita(lettore, conto, dare, avere, chiave)) {
            illeggibile = true;
            return false;
          }
          // A key with the number in five digits is the item of the same number
          // in six, the form its collections were stored with.
          if (chiave_numero_cinque_cifre(chiave)) {
            char* sei = sei_cifre.data();
            std::memcpy(sei, chiave.data(), 13);
            std::memcpy(sei + 14, chiave.data() + 13, 5);
            chiave = sei_cifre;
          }
          const QByteArrayView forma = vmx::forma_chiave_utf8(chiave, altra);
          if (forma.isEmpty()) return true;  // not in the open-item key
          bool ok = true;
          const bool di_conto = parte(conto, ok);
          if (!ok) {
            fallito = true;
            return false;
          }
          const Impronta di_forma = impronta(forma);
          RigaChiave r{di_forma, forma.data() == chiave.data() ? di_forma : impronta(chiave), ordine, -1};
          if (di_conto) {
            r.conto = int32_t(scelta.conti.size());
            scelta.conti.push_back(
                {Valuta::da_double(dare) - Valuta::da_double(avere), scelta.aggiungi(forma), scelta.aggiungi(dati)});
          }
          righe.push_back(r);
          return true;
        });
  if (fallito) return false;
  if (illeggibile) st = vmx::RECORD_ERRATO;
  if (!esito_archivio(st, OP_LETTURA, 8, 1080)) return false;
  std::sort(righe.begin(), righe.end(), [](const RigaChiave& x, const RigaChiave& y) {
    return x.forma != y.forma ? x.forma < y.forma : x.ordine < y.ordine;
  });
  // Runs of one key as written, in the key's order; a line that is not on a
  // customer, supplier or agent only ends the run before it.
  std::vector<int32_t>& linee = scelta.righe_partite;
  PartitaDaCopiare corrente;
  Valuta saldo_partita;
  auto chiudi_partita = [&] {
    corrente.quante = linee.size() - corrente.prima;
    if (saldo_partita != Valuta())
      scelta.partite.push_back(corrente);
    else
      linee.resize(corrente.prima);
    corrente = {{}, linee.size(), 0};
    saldo_partita = Valuta();
  };
  for (size_t i = 0; i < righe.size(); ++i) {
    const RigaChiave& r = righe[i];
    if (i == 0 || r.forma != righe[i - 1].forma || r.esatta != righe[i - 1].esatta) chiudi_partita();
    if (r.conto < 0) continue;
    const RigaConto& c = scelta.conti[size_t(r.conto)];
    saldo_partita += c.importo;
    if (!saldo_partita.valida()) return esito_archivio(vmx::IMPORTO_ERRATO, OP_LETTURA, 8, 1080);
    if (linee.size() == corrente.prima) corrente.forma = c.forma;
    linee.push_back(r.conto);
  }
  chiudi_partita();
  // The runs of one key came in the order of their lines; the keys go in
  // the key's order.
  std::stable_sort(scelta.partite.begin(), scelta.partite.end(),
                   [&scelta](const PartitaDaCopiare& x, const PartitaDaCopiare& y) {
                     return scelta.vista(x.forma) < scelta.vista(y.forma);
                   });
  return true;
}

// Asks the processor for the bytes of `t` ahead of their use: the records
// are copied in the key's order, scattered over the buffer in the journal's.
void anticipa(QByteArrayView t) {
  for (qsizetype o = 0; o < t.size(); o += 64) __builtin_prefetch(t.data() + o);
}

// The lines of the items chosen (each item's righe_partita) copied into the
// working year's journal, in the items' order, each under the number after
// `ultimo`.
bool trasferisci_righe_partita(const Scelta& scelta, int32_t& ultimo, int64_t& copiate) {
  std::vector<Pezzo> da_copiare;
  da_copiare.reserve(scelta.righe_partite.size());
  for (const PartitaDaCopiare& p : scelta.partite)
    for (const int32_t riga : scelta.righe_partita(p)) da_copiare.push_back(scelta.conti[size_t(riga)].record);
  RecMovContabili nuova;
  for (size_t i = 0; i < da_copiare.size(); ++i) {
    if (i + 1 < da_copiare.size()) anticipa(scelta.vista(da_copiare[i + 1]));
    const QByteArrayView record = scelta.vista(da_copiare[i]);
    if (!decodifica(QByteArray::fromRawData(record.data(), record.size()), nuova))
      return esito_archivio(vmx::RECORD_ERRATO, OP_LETTURA, 8, 1080);
    // A line stored with the number in five digits goes on with six, under
    // the key its item was chosen by.
    if (riga_numero_cinque_cifre(nuova)) nuova = riga_numero_sei_cifre(nuova);
    nuova.chiave_partita = chiave_partita_sei_cifre(nuova.chiave_partita);
    nuova.registro_iva.clear();
    nuova.iva_sospesa = 0;
    nuova.condizione_pagamento.clear();
    vmx::Status st;
    do {
      nuova.numero_registrazione = numero_semplice(++ultimo);
      st = scrivi(han_mc, chiave_otto_cifre(ultimo), nuova, vmx::PUT_AGGIUNGI);
    } while (st == vmx::DOPPIO);
    if (!esito_archivio(st, OP_REGISTRAZIONE, 8, 1083)) return false;
    ++copiate;
  }
  return true;
}

// The open items of the previous year's journal copied, line by line in
// the order chosen, into the working year's journal: each under the next
// number of counter "mc" (read once, rewritten once at the end, as a
// registration of the journal takes its numbers), with that number as its
// registration number, its register field, deferred mark and field 16
// cleared.
bool trasferisci_righe(vmx::Handle han_mc_anno_prec, int64_t& copiate) {
  Scelta scelta;
  if (!scegli_partite(han_mc_anno_prec, scelta)) return false;
  if (scelta.partite.empty()) return true;
  if (!rinvia_indici_se_conviene(han_mc, int64_t(scelta.righe_partite.size()), 8, 1083)) return false;
  ContatoreRegistrazione mc(QStringLiteral("mc"));
  if (!mc.leggi(1081)) return false;
  int32_t ultimo = mc.ultimo();
  if (!trasferisci_righe_partita(scelta, ultimo, copiate)) return false;
  mc.prendi(ultimo);
  return mc.scrivi(1082);
}

// The open instalments of the previous year's ledger of `s`.
template <typename Rec>
bool trasferisci_scadenze(Scadenzario s, vmx::Handle precedente, int16_t pos_contatore, int16_t pos_inserimento,
                          int64_t& copiate) {
  const int16_t archivio = registro_scadenze(s).archivio;
  Rec r;
  bool fallito = false;  // an insert that failed, reported
  const vmx::Status st = percorri(precedente, 0, r, [&] {
    QString aperta;
    if constexpr (std::is_same_v<Rec, RecScadClientiRd>)
      aperta = r.data_incasso;
    else
      aperta = r.data_pagamento;
    if (!aperta.isEmpty()) return true;
    Rec nuova = r;
    nuova.dimentica_lettura();
    // The registrations it names are last year's: this year's numbers are
    // others, and none of them may undo what those did.
    nuova.registrazioni.clear();
    if constexpr (std::is_same_v<Rec, RecScadClientiRd>) {
      nuova.riservato_9.clear();
      nuova.riservato_10.clear();
      nuova.riservato_11.clear();
      nuova.riservato_12 = nuova.riservato_13 = 0;
    }
    const EsitoInserimento esito = inserisci_scadenza(s, nuova, pos_contatore);
    // The counter's failure is reported there, the insert's here.
    fallito = !esito.numero_preso || !esito_archivio(stato_archivio, OP_REGISTRAZIONE, archivio, pos_inserimento);
    if (fallito) return false;
    ++copiate;
    return true;
  });
  return !fallito && esito_archivio(st, OP_LETTURA, archivio, pos_inserimento);
}

// Whether the transfer goes on after the open of last year's due-date
// ledger `precedente` (archive `archivio`): opened, or not there (a year
// without that ledger: told at `posizione` and skipped). Another failure
// (a disk error, a busy database) is told there and stops the transfer.
bool scadenzario_precedente(const ArchivioAltroAnno& precedente, int16_t archivio, int16_t posizione) {
  if (precedente.stato() != vmx::SISTEMA) return esito_archivio(precedente.stato(), OP_APERTURA, archivio, posizione);
  (void)esito_archivio(precedente.stato(), OP_APERTURA, archivio, posizione);  // told; the rest goes on
  return true;
}

}  // namespace

RisultatoTrasferimento trasferisci_partite_aperte() {
  RisultatoTrasferimento r;
  switch (anno_precedente_presente(1077)) {
    case AnnoPrecedente::Presente:
      break;
    case AnnoPrecedente::Assente:
      r.esito = EsitoTrasferimento::AnnoPrecedenteAssente;
      return r;
    case AnnoPrecedente::NonAperto:
      return r;  // told, nothing done: the operation failed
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
         esito_archivio(mc_prec.stato(), OP_APERTURA, 8, 1078) && scadenzario_precedente(sd_prec, 17, 2221) &&
         scadenzario_precedente(sf_prec, 19, 2226);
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
           (!sd_prec.aperto() || trasferisci_scadenze<RecScadClientiRd>(Scadenzario::ClientiRd, sd_prec.handle(),
                                                                        2222, 2224, r.clienti)) &&
           (!sf_prec.aperto() || trasferisci_scadenze<RecScadFornitori>(Scadenzario::Fornitori, sf_prec.handle(),
                                                                        2227, 2229, r.fornitori)) &&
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
