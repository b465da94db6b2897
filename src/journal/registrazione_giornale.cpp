/*
 * Writes, reverses and reads back journal registrations. A RegistrazioneGiornale takes the "mc"
 * lock, opens its archives and begins one registration; nuova() fixes heading and number,
 * scrivi_riga() and scrivi_copia_riga() add to it, and commit() checks the balance, writes
 * counters and account balances and makes it final. A failure stays in stato_ and makes the later
 * steps do nothing, so a caller may test once at the end; without a successful commit the changes
 * roll back. The global stato_archivio carries the status between calls, which is why clean-up
 * code saves and restores it.
 */
#include "journal/registrazione_giornale.h"

#include <algorithm>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/percorso.h"
#include "core/servizi/contatori.h"
#include "core/servizi/saldi.h"

namespace tarvo {
namespace {

// The walk of the entries of registration `numero` (their field
// numero_registrazione) along key `chiave` of `h`, each into `r` (its primary
// key into *primaria) before `fai()`. OK when the registration was read whole
// (a number with no entry too), else the failed read's status.
template <class R, class Fai>
[[nodiscard]] vmx::Status percorri_registrazione(vmx::Handle h, int chiave, const QString& numero, R& r, Fai&& fai,
                                                 QString* primaria = nullptr) {
  bool trovato = false;
  const vmx::Status st = posiziona(h, chiave, numero, r, trovato, primaria);
  // The positioning may stop on an entry of another number, so the entry is tested before it is
  // handed on. A number without entries returns OK and fai() never runs.
  if (st != vmx::OK || !trovato || r.numero_registrazione != numero) return st;
  fai();
  return percorri_da(
      h, chiave, vmx::GET_SUCCESSIVO, r,
      [&] {
        if (r.numero_registrazione != numero) return false;
        fai();
        return true;
      },
      primaria);
}

}  // namespace

namespace interno {

// Opens an archive through its open procedure on a handle of its own and
// gives the global back as it was when it goes.
class ArchivioProprio {
 public:
  ArchivioProprio(vmx::Handle& globale, void (*apri)(), void (*chiudi)())
      : globale_(globale), vecchio_(globale), chiudi_(chiudi) {
    // The open procedure works on the global handle, so its result is picked up there and the
    // earlier handle put back at once. While this object lives, code that uses the global still
    // sees the earlier handle; the new one is reached through handle().
    apri();
    aperto_ = stato_archivio == vmx::OK;
    stato_ = stato_archivio;
    proprio_ = globale_;
    globale_ = vecchio_;
  }
  ~ArchivioProprio() {
    if (!aperto_) return;
    // Closing may overwrite the status, and this destructor often runs between a function's last
    // assignment to stato_archivio and its caller's look at it.
    const vmx::Status st = stato_archivio;
    globale_ = proprio_;
    chiudi_();
    globale_ = vecchio_;
    stato_archivio = st;
  }
  ArchivioProprio(const ArchivioProprio&) = delete;
  ArchivioProprio& operator=(const ArchivioProprio&) = delete;
  bool aperto() const { return aperto_; }
  vmx::Status stato() const { return stato_; }
  vmx::Handle handle() const { return proprio_; }

 private:
  vmx::Handle& globale_;
  vmx::Handle vecchio_;
  vmx::Handle proprio_ = 0;
  void (*chiudi_)();
  bool aperto_ = false;
  vmx::Status stato_ = vmx::OK;
};

}  // namespace interno

using interno::ArchivioProprio;

// The archives of one registration, opened before it begins.
struct ArchiviGiornale {
  ArchivioProprio mc{han_mc, apri_mov_contabili, chiudi_mov_contabili};
  ArchivioProprio tt{han_tt, apri_tt, chiudi_tt};
};

namespace {

constexpr int16_t ARCHIVIO_PIANO_CONTI = 1;
constexpr int16_t ARCHIVIO_PROGRESSIVI = 4;
constexpr int16_t ARCHIVIO_MOV_CONTABILI = 8;
constexpr int16_t ARCHIVIO_TT = 25;
const QString CONTATORE_MC = QStringLiteral("mc");

QString testo_totale(Valuta v) { return formatta(v.a_double(), QStringLiteral("##,###,###,##0.00")); }

// How many BloccoGiornale objects of this process hold "mc" now.
int blocchi_attivi = 0;

}  // namespace

// --- BloccoGiornale ----------------------------------------------------------

BloccoGiornale::BloccoGiornale() {
  // Nested holders in this process share one record lock: the outer object makes the count 1, an
  // inner one 2. The inner release brings it back to 1 and leaves the record locked; the outer one
  // reaches 0 and unlocks.
  if (blocchi_attivi > 0) {
    preso_ = true;
    ++blocchi_attivi;
    return;
  }
  preso_ = blocca_record(han_pr, CONTATORE_MC, ARCHIVIO_PROGRESSIVI);
  // A lock that was not obtained is not counted, and with preso_ false neither rilascia() nor the
  // destructor touches the count.
  if (preso_) ++blocchi_attivi;
}

BloccoGiornale::~BloccoGiornale() {
  if (!preso_ || rilasciato_) return;
  const vmx::Status st = stato_archivio;
  rilascia(0);
  stato_archivio = st;
}

void BloccoGiornale::rilascia(int16_t posizione, int16_t operazione, int16_t archivio) {
  if (!preso_ || rilasciato_) return;
  // Set before the count goes down, so that the destructor after an explicit release does not
  // count the same holder twice.
  rilasciato_ = true;
  if (--blocchi_attivi > 0) return;  // an outer holder keeps it
  stato_archivio = vmx::VmxUnlock(han_pr, CONTATORE_MC);
  if (posizione != 0) segnala_errore_archivio(operazione, archivio, posizione);
}

// --- RegistrazioneGiornale ---------------------------------------------------

RegistrazioneGiornale::RegistrazioneGiornale(const PosizioniGiornale& posizioni) : pos_(posizioni) {
  // Lock, archives, registration, in this order: the counter is locked before it can be read, and
  // the registration needs the open handles. A step that fails keeps its status and ends the
  // constructor; chiudi() copes with the pointers still null.
  blocco_ = new BloccoGiornale;
  if (!blocco_->preso()) {
    stato_ = stato_archivio;
    return;
  }
  archivi_ = new ArchiviGiornale;
  if (!archivi_->mc.aperto() || !archivi_->tt.aperto()) {
    stato_ = archivi_->mc.aperto() ? archivi_->tt.stato() : archivi_->mc.stato();
    return;
  }
  // The chart and the counter archive join the two journal archives here, so that lines, kept
  // rows, counters and balances are committed or rolled back as one.
  registrazione_ = new vmx::Registrazione({archivi_->mc.handle(), archivi_->tt.handle(), han_pr, han_pc});
  if (!esito_archivio(registrazione_->stato(), OP_REGISTRAZIONE, ARCHIVIO_MOV_CONTABILI, pos_.riga.inserimento))
    stato_ = registrazione_->stato();
}

RegistrazioneGiornale::~RegistrazioneGiornale() { chiudi(); }

void RegistrazioneGiornale::chiudi() {
  const vmx::Status st = stato_archivio;
  // The reverse of the constructor's order: the rollback needs open handles, and the lock goes
  // last so that no other station takes the counter while this registration is still undecided.
  // The pointers are nulled because commit() calls this and the destructor calls it again.
  delete registrazione_;  // rolls back unless committed
  registrazione_ = nullptr;
  delete archivi_;
  archivi_ = nullptr;
  if (blocco_) blocco_->rilascia(pos_.sblocco);
  delete blocco_;
  blocco_ = nullptr;
  stato_archivio = st;
}

bool RegistrazioneGiornale::fallisce(vmx::Status st) {
  if (st == vmx::OK) return false;
  stato_ = st;
  return true;
}

std::vector<RecMovContabili> RegistrazioneGiornale::annulla(const QString& numero, const SceltaStorno& stornare,
                                                            const PosizioniAnnullamento& p) {
  std::vector<RecMovContabili> righe;
  if (!riuscita() || concluso_) return righe;
  const vmx::Handle h = archivi_->mc.handle();
  // Every line first, then the changes: the walk never meets its own deletes.
  RecMovContabili r;
  QString primaria;
  const vmx::Status letta = percorri_registrazione(h, 8, numero, r, [&] { righe.push_back(r); }, &primaria);
  if (!esito_archivio(letta, OP_LETTURA, ARCHIVIO_MOV_CONTABILI, p.conto_prima)) {
    fallisce(letta);
    return {};
  }
  // The changes begin once the whole registration is in memory. An empty result means either no
  // line or a failure; stato_ tells them apart.
  for (int i = 0; i < int(righe.size()); ++i) {
    const RecMovContabili& riga = righe[i];
    const bool prima = i == 0;
    // The account first: one that is no longer in the chart is named in the
    // report and its line goes without a reversal.
    RecPianoConti conto;
    const vmx::Status letto = leggi(han_pc, 0, vmx::GET_UGUALE, riga.codice_conto, conto);
    segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PIANO_CONTI, prima ? p.conto_prima : p.conto);
    if (letto != vmx::OK && letto != vmx::NON_TROVATO) {
      fallisce(letto);
      return {};
    }
    // A line with debit 100 adds -100 to the debit side. An empty `stornare` reverses every line;
    // when it returns false the balances stay untouched, yet the line is deleted all the same. The
    // amounts wait in saldi_ until commit() posts them.
    if (letto == vmx::OK && (!stornare || stornare(i, riga))) saldi_.aggiungi(riga.codice_conto, -riga.dare, -riga.avere);
    const vmx::Status cancellato = vmx::VmxDelete(h, riga.chiave_letta());
    if (!esito_archivio(cancellato, OP_CANCELLAZIONE, ARCHIVIO_MOV_CONTABILI, prima ? p.cancella_prima : p.cancella)) {
      fallisce(cancellato);
      return {};
    }
  }
  // A missing account has left NON_TROVATO behind, which is no failure here; the caller must not
  // take it for one.
  stato_archivio = vmx::OK;
  return righe;
}

int RegistrazioneGiornale::annulla_copie_righe(const QString& numero, int16_t posizione) {
  if (!riuscita() || concluso_ || numero.isEmpty()) return 0;
  const vmx::Handle h = archivi_->tt.handle();
  // Keys are collected first, as the deletes would disturb the walk. The result is the number of
  // rows deleted; 0 also stands for a failure, which stato_ then holds.
  std::vector<QString> chiavi;
  RecRigaRegistrazione r;
  QString primaria;
  const vmx::Status letta = percorri_registrazione(h, 1, numero, r, [&] { chiavi.push_back(primaria); }, &primaria);
  if (!esito_archivio(letta, OP_LETTURA, ARCHIVIO_TT, posizione)) {
    fallisce(letta);
    return 0;
  }
  for (const QString& chiave : chiavi) {
    stato_archivio = vmx::VmxDelete(h, chiave);
    // Copied before the report is made, so that the test below rests on the delete's own status.
    const vmx::Status st = stato_archivio;
    segnala_errore_archivio(OP_CANCELLAZIONE, ARCHIVIO_TT, posizione);
    if (fallisce(st)) return 0;
  }
  stato_archivio = vmx::OK;
  return int(chiavi.size());
}

bool RegistrazioneGiornale::quadra() {
  if (!riuscita()) return false;
  // An exact comparison is right because both totals are fixed-point sums of amounts already
  // brought to the cent. A difference is recorded as a failure, so the registration can no longer
  // be committed.
  if (dare_ == avere_) return true;
  messaggi().beep();
  mostra_messaggio(QStringLiteral("La registrazione non quadra: il totale dare (") + testo_totale(dare_) +
                       QStringLiteral(") è diverso dal totale avere (") + testo_totale(avere_) +
                       QStringLiteral("). Nulla è stato registrato."),
                   48, QStringLiteral("SBILANCIO"));
  fallisce(vmx::IMPORTO_ERRATO);
  return false;
}

QString RegistrazioneGiornale::nuova(const TestataGiornale& testata) {
  // A second call closes the registration before it: that one must balance by itself before its
  // totals are zeroed, otherwise one could hide the difference of another.
  if (!numero_.isEmpty() && !quadra()) return {};
  numero_.clear();
  dare_ = avere_ = Valuta();
  if (!riuscita() || concluso_) return {};
  testata_ = testata;
  // The counter is read once per object and its values taken in memory: a
  // later registration of the same object goes on from the last one.
  if (!leggi_contatore(mc_, pos_.numero)) return {};
  // The value is looked up, not taken; scrivi_riga() takes it. With 41 as the last value the
  // number is 42; after two lines with keys 42 and 43, the next registration gets 44.
  numero_ = numero_semplice(mc_.valori.ultimo() + 1);
  stato_archivio = vmx::OK;
  return numero_;
}

bool RegistrazioneGiornale::leggi_contatore(Contatore& c, int16_t pos_lettura) {
  if (c.valori.leggi(pos_lettura)) return true;
  fallisce(stato_archivio);  // reported there
  return false;
}

bool RegistrazioneGiornale::scrivi_contatore(Contatore& c) {
  if (c.valori.scrivi(c.pos_scrittura)) return true;
  fallisce(stato_archivio);  // reported there
  return false;
}

QString RegistrazioneGiornale::scrivi_riga(const RigaGiornale& riga) { return scrivi_riga(riga, pos_.riga); }

QString RegistrazioneGiornale::scrivi_riga(const RigaGiornale& riga, const PosizioniRiga& p) {
  if (!riuscita() || concluso_ || numero_.isEmpty()) return {};
  const TestataGiornale& t = testata_;
  // Amounts enter in cents; one that is not a number or lies outside what a
  // line may carry stops the registration before anything of it is written.
  if (!importo_nei_limiti(riga.dare, LIMITI_RIGA_GIORNALE) || !importo_nei_limiti(riga.avere, LIMITI_RIGA_GIORNALE)) {
    messaggi().beep();
    mostra_messaggio(testo_importo_non_valido(riga.codice_conto), 48, QStringLiteral("Errore"));
    fallisce(vmx::IMPORTO_ERRATO);
    return {};
  }
  // The line, the balances and the totals all use these rounded values, so the three cannot drift
  // apart by fractions of a cent.
  const Valuta dare = Valuta::da_double(riga.dare).al_centesimo();
  const Valuta avere = Valuta::da_double(riga.avere).al_centesimo();
  RecMovContabili m;
  m.data_registrazione = t.data_registrazione;
  m.numero_documento = t.numero_documento;
  m.data_documento = t.data_documento;
  m.protocollo = t.protocollo;
  m.codice_conto = riga.codice_conto;
  m.dare = dare.a_double();
  m.avere = avere.a_double();
  m.numero_registrazione = numero_;
  m.descrizione = riga.descrizione;
  // A key given by the caller is used as it is, even when empty; without one, account, document
  // date and document number form the key, so lines of one account for one document share an item.
  m.chiave_partita = riga.chiave_partita ? *riga.chiave_partita
                                         : riga.codice_conto + t.data_documento + t.numero_documento;
  m.chiave_conto_data = riga.codice_conto + t.data_registrazione;
  m.chiave_giornale =
      t.data_registrazione + (t.suffisso_giornale.isEmpty() ? t.numero_documento : t.suffisso_giornale);
  m.tipo_movimento = t.tipo_movimento;
  m.registro_iva = t.registro_iva;
  m.iva_sospesa = t.iva_sospesa;
  m.condizione_pagamento = riga.condizione_pagamento;

  // The first value taken is the line's; a key already there (another
  // station's line) sends it on to the following values. The counter,
  // read by nuova(), is rewritten once by commit().
  if (!leggi_contatore(mc_, p.lettura_mc)) return {};
  mc_.pos_scrittura = p.scrittura_mc;
  QString chiave;
  mc_scrittura = m;
  int32_t n = mc_.valori.ultimo();
  vmx::Status inserito;
  // With 41 as the last value and key 42 occupied, 42 comes back as DOPPIO and 43 is written;
  // prendi(43) then makes the next line start at 44. Any other status, a failure included, ends
  // the loop.
  do {
    chiave = chiave_otto_cifre(++n);
    inserito = scrivi(archivi_->mc.handle(), chiave, mc_scrittura, vmx::PUT_AGGIUNGI);
  } while (inserito == vmx::DOPPIO);
  mc_.valori.prendi(n);
  stato_archivio = inserito;
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_MOV_CONTABILI, p.inserimento);
  if (fallisce(inserito)) return {};

  // Balances and totals change after the insert has succeeded. A line with `posta` false skips the
  // balances but still counts in the totals, so it must balance too.
  if (riga.posta) saldi_.aggiungi(riga.codice_conto, m.dare, m.avere);
  dare_ += dare;
  avere_ += avere;
  chiavi_.push_back(chiave);
  return chiave;
}

bool RegistrazioneGiornale::scrivi_copia_riga(const std::array<QString, 4>& colonne) {
  if (!riuscita() || concluso_ || numero_.isEmpty()) return false;
  // The buffer outlives the call, so it is emptied first: nothing of the previous row may remain
  // in it.
  tt_scrittura = RecRigaRegistrazione{};
  tt_scrittura.numero_registrazione = numero_;
  tt_scrittura.colonna1 = colonne[0];
  tt_scrittura.colonna2 = colonne[1];
  tt_scrittura.colonna3 = colonne[2];
  tt_scrittura.colonna4 = colonne[3];
  if (!leggi_contatore(dati_, pos_.lettura_dati)) return false;
  dati_.pos_scrittura = pos_.scrittura_dati;
  int32_t n = dati_.valori.ultimo();
  vmx::Status inserito;
  do inserito = scrivi(archivi_->tt.handle(), chiave_con_spazio(++n), tt_scrittura, vmx::PUT_AGGIUNGI);
  while (inserito == vmx::DOPPIO);
  dati_.valori.prendi(n);
  stato_archivio = inserito;
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_TT, pos_.copia);
  return !fallisce(inserito);
}

vmx::Status RegistrazioneGiornale::commit() {
  if (concluso_) return stato_;
  // The result can be ignored, since quadra() records a difference in stato_. With no number
  // assigned, as when a registration is just reversed, there is nothing to balance.
  if (!numero_.isEmpty()) quadra();
  concluso_ = true;
  // The chain stops at the first failure, and then the commit below is skipped and chiudi() rolls
  // everything back.
  if (riuscita() && scrivi_contatore(mc_) && scrivi_contatore(dati_) && !saldi_.vuoto())
    fallisce(saldi_.posta());
  if (riuscita()) {
    const vmx::Status st = registrazione_->commit();
    if (!esito_archivio(st, OP_REGISTRAZIONE, ARCHIVIO_MOV_CONTABILI, pos_.riga.inserimento)) stato_ = st;
  }
  chiudi();
  // chiudi() restores the status it found, so the outcome of the whole registration is set after
  // it. A second commit() returns the same outcome and does nothing.
  stato_archivio = stato_;
  return stato_;
}

QString testo_importo_non_valido(const QString& codice) {
  return QStringLiteral("Importo non valido sul conto ") + codice +
         QStringLiteral(": gli importi vanno da -99.999.999.999,00 a 99.999.999.999,00. Nulla è stato registrato.");
}

// --- Reading a registration back ----------------------------------------------

std::vector<RecMovContabili> leggi_righe_registrazione(const QString& numero, int16_t posizione) {
  std::vector<RecMovContabili> righe;
  ArchivioProprio mc(han_mc, apri_mov_contabili, chiudi_mov_contabili);
  if (!mc.aperto()) return righe;
  RecMovContabili r;
  const vmx::Status st = percorri_registrazione(mc.handle(), 8, numero, r, [&] { righe.push_back(r); });
  // Part of a registration is never handed out for the whole of it.
  if (st != vmx::OK) {
    stato_archivio = st;
    if (posizione != 0) segnala_errore_archivio(OP_LETTURA, ARCHIVIO_MOV_CONTABILI, posizione);
    return {};
  }
  // An empty result is explained by this status: NON_TROVATO for a number without lines, another
  // value for a failed read or open. Position 0 leaves a failed read unreported.
  stato_archivio = righe.empty() ? vmx::NON_TROVATO : vmx::OK;
  return righe;
}

bool leggi_righe_partita(const QString& chiave_partita, int16_t posizione, std::vector<RecMovContabili>& out) {
  out.clear();
  ArchivioProprio mc(han_mc, apri_mov_contabili, chiudi_mov_contabili);
  if (!mc.aperto()) return false;  // told by the open
  return esito_archivio(righe_partita(mc.handle(), chiave_partita, out), OP_LETTURA, ARCHIVIO_MOV_CONTABILI,
                        posizione);
}

vmx::Status righe_partita(vmx::Handle h, const QString& chiave_partita, std::vector<RecMovContabili>& out) {
  out.clear();
  RecMovContabili r;
  bool trovato = false;
  vmx::Status st = posiziona(h, 10, chiave_partita, r, trovato);
  auto prendi = [&] {
    if (r.chiave_partita != chiave_partita) return false;
    out.push_back(r);
    return true;
  };
  // The positioned line has to pass prendi() before the walk starts; the same function then ends
  // the walk at the first line with another key. A failure part-way empties `out`.
  if (st == vmx::OK && trovato && prendi()) st = percorri_da(h, 10, vmx::GET_SUCCESSIVO, r, prendi);
  if (st != vmx::OK) out.clear();
  return st;
}

std::vector<RecRigaRegistrazione> leggi_copie_righe(const QString& numero, int16_t posizione) {
  std::vector<RecRigaRegistrazione> righe;
  ArchivioProprio tt(han_tt, apri_tt, chiudi_tt);
  if (!tt.aperto()) return righe;
  RecRigaRegistrazione r;
  const vmx::Status st = percorri_registrazione(tt.handle(), 1, numero, r, [&] { righe.push_back(r); });
  if (st != vmx::OK) {
    stato_archivio = st;
    if (posizione != 0) segnala_errore_archivio(OP_LETTURA, ARCHIVIO_TT, posizione);
    return {};
  }
  // Equal numbers come in key order, where " 10" stands before " 9": the
  // rows go back in the order their counter gave them.
  std::stable_sort(righe.begin(), righe.end(), [](const RecRigaRegistrazione& a, const RecRigaRegistrazione& b) {
    return valore_testo(a.chiave_letta()) < valore_testo(b.chiave_letta());
  });
  stato_archivio = vmx::OK;
  return righe;
}

}  // namespace tarvo
