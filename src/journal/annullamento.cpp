#include "journal/annullamento.h"

#include <QStringList>
#include <optional>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "journal/registrazione_giornale.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_STATO_ESERCIZIO = 2;
constexpr int16_t ARCHIVIO_IVA_SOSPESA = 49;
constexpr int16_t POS_LETTURA_IVA_SOSPESA = 29768;
constexpr int16_t POS_LETTURA_REGISTRAZIONE = 29769;
constexpr int16_t ARCHIVIO_SCADENZE_CLIENTI = 17;
constexpr int16_t POS_LETTURA_RATE = 29847;  // an instalment the collection settled, read and opened again

enum class Tipo { Nessuno, ChiusuraEconomici, ChiusuraPatrimoniali, Apertura, IncassoIvaDifferita };

struct Descrittore {
  const char* domanda;
  PosizioniAnnullamento posizioni;
  int16_t lettura_stato;     // year-state read; 0 for the collection
  int16_t scrittura_stato;   // year-state rewrite, or the deferred-VAT rewrite
};

Tipo tipo_di(const RecMovContabili& r) {
  if (r.tipo_movimento == QStringLiteral("ce")) return Tipo::ChiusuraEconomici;
  if (r.tipo_movimento == QStringLiteral("cp")) return Tipo::ChiusuraPatrimoniali;
  if (r.tipo_movimento == QStringLiteral("ap")) return Tipo::Apertura;
  if (r.tipo_movimento == QStringLiteral("if") && r.iva_sospesa == 2) return Tipo::IncassoIvaDifferita;
  return Tipo::Nessuno;
}

const Descrittore& descrittore(Tipo t) {
  static const Descrittore economici{"Si vogliono annullare le registrazioni della chiusura conti economici?",
                                     {366, 372, 373, 379}, 380, 381};
  static const Descrittore patrimoniali{"Si vogliono annullare le registrazioni della chiusura conti patrimoniali?",
                                        {382, 388, 389, 403}, 404, 405};
  static const Descrittore apertura{"Si vogliono annullare le registrazioni del bilancio d'apertura?",
                                    {406, 407, 408, 414}, 415, 416};
  static const Descrittore incasso{
      "Si vuole annullare la registrazione dell'incasso fattura con Iva ad esigibilità differita?",
      {366, 372, 373, 379}, 0, 29767};
  switch (t) {
    case Tipo::ChiusuraEconomici: return economici;
    case Tipo::ChiusuraPatrimoniali: return patrimoniali;
    case Tipo::Apertura: return apertura;
    default: return incasso;
  }
}

// Empties the year-state flag of the kind; false when the read or the
// rewrite failed (reported).
bool togli_stato_esercizio(Tipo t, const Descrittore& d) {
  RecStatoEsercizio letto;
  // A state the year does not hold is told as a failed read is.
  const Ricerca letta = cerca(han_ct, 0, QStringLiteral("1"), letto);
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_STATO_ESERCIZIO, d.lettura_stato);
  if (!letta.trovato()) return false;
  ct_lettura = letto;
  ct_scrittura = letto;
  if (t == Tipo::ChiusuraEconomici) ct_scrittura.chiusura_economici.clear();
  if (t == Tipo::ChiusuraPatrimoniali) ct_scrittura.chiusura_patrimoniali.clear();
  if (t == Tipo::Apertura) {
    ct_scrittura.apertura_patrimoniali.clear();
    ct_scrittura.data_apertura.clear();
  }
  return esito_archivio(riscrivi(han_ct, ct_lettura, ct_scrittura), OP_REGISTRAZIONE, ARCHIVIO_STATO_ESERCIZIO,
                        d.scrittura_stato);
}

// Empties the collection date of the deferred-VAT invoice that the
// collection's first line names; none matching changes nothing. False when
// the walk (read, archive 49, its own position) or the rewrite failed
// (reported): the deferred-VAT archive is named, at once.
bool togli_incasso(const RecMovContabili& prima, const Descrittore& d) {
  RecIvaSospesa r;
  bool trovato = false;
  const vmx::Status st = percorri(han_is, 0, r, [&] {
    trovato = r.data_incasso == prima.data_registrazione && r.numero_fattura == prima.numero_documento.right(5) &&
              r.data_fattura == prima.data_documento && r.registro == prima.registro_iva;
    return !trovato;
  });
  if (!esito_archivio(st, OP_LETTURA, ARCHIVIO_IVA_SOSPESA, POS_LETTURA_IVA_SOSPESA)) return false;
  if (!trovato) return true;
  is_lettura = r;
  is_scrittura = r;
  is_scrittura.data_incasso.clear();
  return esito_archivio(riscrivi(han_is, is_lettura, is_scrittura), OP_REGISTRAZIONE, ARCHIVIO_IVA_SOSPESA,
                        d.scrittura_stato);
}

// An archive the cancellation needs, opened by its procedure when `serve`
// and closed when the cancellation ends; an open that failed is reported
// by the procedure and closes nothing.
class ArchivioAperto {
 public:
  ArchivioAperto(bool serve, void (*apri)(), void (*chiudi)()) {
    if (!serve) return;
    apri();
    if (stato_archivio == vmx::OK) chiudi_ = chiudi;
    else fallito_ = true;
  }
  ~ArchivioAperto() {
    if (chiudi_) chiudi_();
  }
  ArchivioAperto(const ArchivioAperto&) = delete;
  ArchivioAperto& operator=(const ArchivioAperto&) = delete;
  bool fallito() const { return fallito_; }

 private:
  void (*chiudi_)() = nullptr;
  bool fallito_ = false;
};

// The question of a deferred-VAT collection stored before it kept the
// instalments it settled: their settlement stays.
constexpr const char* DOMANDA_INCASSO_SENZA_RATE =
    "Si vuole annullare la registrazione dell'incasso fattura con Iva ad esigibilità differita? Si informa "
    "che lo scadenzario clienti non verrà aggiornato.";

// Opens the instalments `rate` that deferred-VAT collection `numero`
// settled, each named by its key, and takes its entry off what the
// registrations did to each: inside the caller's registration, the ledger
// open. An instalment no longer there, or that no longer names it, goes
// into `perse` (key), untouched. False when a read or a rewrite failed
// (reported).
bool riapri_rate(const RateRegistrazione& rate, const QString& numero, QStringList& perse) {
  for (const QString& chiave : rate.chiavi()) {
    RecScadClientiRd letta;
    const Ricerca trovata = cerca(han_sd, 0, chiave, letta);
    if (!trovata.letta(OP_LETTURA, ARCHIVIO_SCADENZE_CLIENTI, POS_LETTURA_RATE)) return false;
    TracciaRata traccia = TracciaRata::da_testo(letta.registrazioni);
    if (!trovata.trovato() || !traccia.di(numero)) {
      perse << chiave;
      continue;
    }
    (void)traccia.togli(numero);  // a settlement moved no due date
    RecScadClientiRd nuova = letta;
    nuova.data_incasso.clear();
    nuova.registrazioni = traccia.testo();
    if (!esito_archivio(riscrivi(han_sd, letta, nuova), OP_REGISTRAZIONE, ARCHIVIO_SCADENZE_CLIENTI,
                        POS_LETTURA_RATE))
      return false;
  }
  return true;
}

// Told once the collection is cancelled: instalments it settled that were
// changed or deleted since in the ledger stay as they are.
void avvisa_rate_perse(const RecMovContabili& prima, const QStringList& perse) {
  if (perse.isEmpty()) return;
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Le rate della fattura n. %1 del %2 saldate dalla registrazione n. %3 sono state "
                                  "modificate o eliminate nello scadenzario: lo scadenzario non viene aggiornato "
                                  "per esse. Correggere le rate della fattura nello scadenzario.")
                       .arg(QString::number(int64_t(valore_testo(prima.numero_documento))),
                            ggmmaaaa_a_data(chiave_a_ggmmaaaa(prima.data_documento)), prima.numero_registrazione),
                   48, QStringLiteral("Attenzione"));
}

}  // namespace

bool annullabile_sul_posto(const RecMovContabili& prima) { return tipo_di(prima) != Tipo::Nessuno; }

bool annulla_registrazione(const QString& numero) {
  struct Svuota {
    ~Svuota() { registrazione_scelta.clear(); }
  } svuota;
  const std::vector<RecMovContabili> righe = leggi_righe_registrazione(numero, POS_LETTURA_REGISTRAZIONE);
  if (righe.empty()) return false;
  const Tipo tipo = tipo_di(righe.front());
  if (tipo == Tipo::Nessuno) return false;
  const Descrittore& d = descrittore(tipo);
  const bool incasso = tipo == Tipo::IncassoIvaDifferita;
  // What the collection settled, kept on its first line; none on one
  // stored before it was kept, whose settlements stay.
  const std::optional<RateRegistrazione> rate =
      incasso ? RateRegistrazione::da_testo(righe.front().condizione_pagamento) : std::nullopt;
  const char* domanda = incasso && !rate ? DOMANDA_INCASSO_SENZA_RATE : d.domanda;
  if (mostra_messaggio(QString::fromUtf8(domanda), 292, QStringLiteral("ATTENZIONE")) != RISPOSTA_SI) return false;

  const ArchivioAperto sospese(incasso, apri_iva_sospesa, chiudi_iva_sospesa);
  if (sospese.fallito()) return false;  // reported by the open
  const bool scadenze = rate.has_value();
  const ArchivioAperto rate_clienti(scadenze, apri_scad_clienti_rd, chiudi_scad_clienti_rd);
  if (rate_clienti.fallito()) return false;  // reported by the open
  QStringList perse;

  bool fatto = false;
  {
    BloccoGiornale blocco;
    if (!blocco.preso()) return false;
    std::vector<vmx::Handle> archivi{han_ct, han_pc, han_pr};
    if (incasso) archivi.push_back(han_is);
    if (scadenze) archivi.push_back(han_sd);
    vmx::Registrazione registrazione(archivi);
    if (!esito_archivio(registrazione.stato(), OP_REGISTRAZIONE, 8, d.posizioni.cancella_prima)) return false;
    RegistrazioneGiornale g;
    // An opening entry posted only the counter-account line of each pair,
    // the one with an open-item key; the balance-sheet account's line
    // carried its opening balance, which the totals never held.
    const auto annullate =
        tipo == Tipo::Apertura
            ? g.annulla(numero, [](int, const RecMovContabili& r) { return !r.chiave_partita.isEmpty(); },
                        d.posizioni)
            : g.annulla(numero, nullptr, d.posizioni);
    if (!g.riuscita() || annullate.empty()) return false;
    const bool segno_tolto = incasso ? togli_incasso(annullate.front(), d) : togli_stato_esercizio(tipo, d);
    if (!segno_tolto || (scadenze && !riapri_rate(*rate, annullate.front().numero_registrazione, perse)) || g.commit() != vmx::OK) return false;
    if (!esito_archivio(registrazione.commit(), OP_REGISTRAZIONE, 8, d.posizioni.cancella_prima)) return false;
    fatto = true;
  }
  if (fatto) avvisa_rate_perse(righe.front(), perse);
  return fatto;
}

}  // namespace tarvo
