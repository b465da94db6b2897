#include "invoices/campi_fattura.h"

#include <algorithm>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "invoices/controlli_fattura.h"
#include "invoices/griglia.h"
#include "parties/anagrafica.h"
#include "platform/recman/vmx.h"

namespace tarvo::fatture {

std::optional<int32_t> proponi_protocollo(int32_t registro, int32_t& letto) {
  if (registro < 1 || registro > 9) return std::nullopt;
  chiave_protocollo = QStringLiteral("prot") + QString::number(registro);
  RecProgressivo contatore;
  // A proposal only (the registration takes the counter again under its
  // lock), but a counter that cannot be read proposes nothing: a protocol
  // worked out from it could be one already used. Told just below.
  const Ricerca c = cerca(han_pr, 0, chiave_protocollo, contatore);
  segnala_errore_archivio(OP_LETTURA, 4, 274);
  letto = contatore.valore;
  if (c.fallita()) return 0;
  // From the counter on, the first protocol the register does not hold
  // (a manual VAT entry takes one without the counter): one keyed read
  // each. A register that does not open (told by its open) or a read that
  // fails (told) proposes nothing; the protocol is checked again as it is
  // left and at storing.
  int32_t protocollo = std::max(letto, 0) + 1;
  apri_iva_acquisti();
  if (stato_archivio != vmx::OK) {
    if (han_ia != 0) chiudi_iva_acquisti();
    return 0;
  }
  RecIvaAcquisti riga;
  while (protocollo < 99999) {
    const Ricerca r = cerca(han_ia, 11, QString::number(registro) + protocollo_cinque(protocollo), riga);
    if (!r.letta(OP_LETTURA, 6, 8270)) {
      protocollo = 0;
      break;
    }
    if (r.assente()) break;
    ++protocollo;
  }
  chiudi_iva_acquisti();
  return protocollo;
}

namespace {

// Whether a keyed read found its record; a read that fails is told (read,
// `archivio`, `posizione`) and answers nothing: it cannot tell.
std::optional<bool> trovato_in(vmx::Status st, int16_t archivio, int16_t posizione) {
  if (st == vmx::OK) return true;
  if (st == vmx::NON_TROVATO || st == vmx::FINE) return false;
  static_cast<void>(esito_archivio(st, OP_LETTURA, archivio, posizione));  // told: the answer is "cannot tell"
  return std::nullopt;
}

}  // namespace

std::optional<bool> protocollo_registrato(int32_t registro, int32_t protocollo, const QString& chiave_libera) {
  const QString chiave = QString::number(registro) + protocollo_cinque(protocollo);
  if (chiave == chiave_libera) return false;
  apri_iva_acquisti();
  RecIvaAcquisti riga;
  const auto trovato = trovato_in(leggi(han_ia, 11, vmx::GET_UGUALE, chiave, riga), 6, 8263);
  chiudi_iva_acquisti();
  return trovato;
}

std::optional<bool> numero_registrato(int32_t registro, int32_t numero, const QString& chiave_libera) {
  const QString chiave = QString::number(registro) + numero_sei(numero).right(5);
  if (chiave == chiave_libera) return false;
  apri_iva_vendite();
  RecIvaVendite riga;
  const auto trovato = trovato_in(leggi(han_iv, 10, vmx::GET_UGUALE, chiave, riga), 5, 8264);
  chiudi_iva_vendite();
  return trovato;
}

std::optional<Parte> cerca_parte(const QString& nome, const Descrittore& k, bool* fallita) {
  if (fallita) *fallita = false;
  if (nome.isEmpty()) return std::nullopt;
  RecPianoConti conto;
  Parte p;
  const Ricerca letta = ricerca_parte_tra(k.tipi_parte_accettati(), nome, conto, &p.codice);
  if (fallita) *fallita = letta.fallita();
  if (!letta.trovato()) return std::nullopt;
  p.condizione_pagamento = conto.condizione_pagamento;
  return p;
}

bool contropartita_valida(const QString& nome, const Descrittore& k) {
  RecPianoConti conto;
  const Ricerca r = cerca(han_pc, 1, nome, conto);
  return r.letta(OP_LETTURA, 1, 8271) && r.trovato() && tipo_contropartita_valido(conto, k);
}

bool tipo_contropartita_valido(const RecPianoConti& conto, const Descrittore& k) {
  const QString& t = conto.tipo_conto;
  if (t == QLatin1String("s")) return true;
  return k.acquisto ? (t == QLatin1String("f") || t == QLatin1String("ag")) : t == QLatin1String("c");
}

std::optional<PrimaRiga> ultima_contropartita(const Descrittore& k, const QString& codice_parte) {
  if (!k.prefisso_nx_letto) return std::nullopt;
  apri_nx();
  RecUltimaContropartita r;
  const Ricerca ricordo = cerca(han_nx, 0, QString::fromLatin1(k.prefisso_nx_letto) + codice_parte, r);
  chiudi_nx();
  if (!ricordo.letta(OP_LETTURA, 51, 8272) || ricordo.assente()) return std::nullopt;
  RecPianoConti conto;
  const Ricerca letto = cerca(han_pc, 0, r.contropartita, conto);
  if (!letto.letta(OP_LETTURA, 1, 8273) || letto.assente()) return std::nullopt;
  return PrimaRiga{conto.ragione_sociale, r.codice_iva};
}

std::optional<IvaCodice> iva_per_codice(const QString& codice, double imponibile) {
  RecCodiceIva c;
  const Ricerca r = cerca(han_civa, 1, codice, c);
  if (!r.letta(OP_LETTURA, 9, 8274) || r.assente()) return std::nullopt;
  if (c.aliquota == 0) return IvaCodice{Valuta(), true, c.descrizione, c.indetraibile > 0, 0, c.codice};
  return IvaCodice{iva_riga(imponibile, c.aliquota), false, c.descrizione, c.indetraibile > 0, c.aliquota, c.codice};
}

bool stesso_codice_iva(const QString& a, const QString& b) {
  return vmx::forma_chiave(han_civa, a) == vmx::forma_chiave(han_civa, b);
}

bool aggiorna_scheda(const QString& nome, const QString& condizione, const Descrittore& k) {
  constexpr int16_t POS_LETTURA_SCHEDA = 8261;
  constexpr int16_t POS_SCRITTURA_SCHEDA = 8262;
  const auto parte = cerca_parte(nome, k);
  if (!parte) return false;
  const QString& codice = parte->codice;
  RecPianoConti letto;
  // The account is read again under its lock, so that totals posted by
  // another station meanwhile are not written back old.
  if (!blocca_record(han_pc, codice, 1)) return false;
  bool scritta = esito_archivio(leggi(han_pc, 0, vmx::GET_UGUALE, codice, letto), OP_LETTURA, 1, POS_LETTURA_SCHEDA);
  if (scritta) {
    RecPianoConti nuovo = letto;
    nuovo.condizione_pagamento = condizione;
    scritta = esito_archivio(riscrivi(han_pc, letto, nuovo), OP_REGISTRAZIONE, 1, POS_SCRITTURA_SCHEDA);
  }
  const vmx::Status st = stato_archivio;
  // Releasing the lock taken above: a lock left is dropped with the handle.
  static_cast<void>(vmx::VmxUnlock(han_pc, codice));
  stato_archivio = st;
  return scritta;
}

}  // namespace tarvo::fatture
