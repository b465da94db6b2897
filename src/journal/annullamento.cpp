#include "journal/annullamento.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "journal/registrazione_giornale.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_STATO_ESERCIZIO = 2;
constexpr int16_t ARCHIVIO_IVA_SOSPESA = 49;
constexpr int16_t POS_LETTURA_IVA_SOSPESA = 29768;
constexpr int16_t POS_LETTURA_REGISTRAZIONE = 29769;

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
      "Si vuole annullare la registrazione dell'incasso fattura con Iva ad esigibilità differita? Si informa "
      "che lo scadenzario clienti non verrà aggiornato.",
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
  if (mostra_messaggio(QString::fromUtf8(d.domanda), 292, QStringLiteral("ATTENZIONE")) != RISPOSTA_SI) return false;

  const bool incasso = tipo == Tipo::IncassoIvaDifferita;
  if (incasso) {
    apri_iva_sospesa();
    if (stato_archivio != vmx::OK) return false;  // reported by the open
  }
  struct ChiudiIs {
    bool attivo;
    ~ChiudiIs() {
      if (attivo) chiudi_iva_sospesa();
    }
  } chiudi_is{incasso};

  bool fatto = false;
  {
    BloccoGiornale blocco;
    if (!blocco.preso()) return false;
    std::vector<vmx::Handle> archivi{han_ct, han_pc, han_pr};
    if (incasso) archivi.push_back(han_is);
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
    if (!segno_tolto || g.commit() != vmx::OK) return false;
    if (!esito_archivio(registrazione.commit(), OP_REGISTRAZIONE, 8, d.posizioni.cancella_prima)) return false;
    fatto = true;
  }
  return fatto;
}

}  // namespace tarvo
