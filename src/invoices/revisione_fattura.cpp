/*
 * Reads a stored invoice or credit note back from the journal, decides whether it may still be
 * undone, and undoes it for a revision or a deletion. carica_fattura rebuilds a FatturaRegistrata,
 * whose derived keys then lead the later steps to the register rows and instalments of the same
 * document. annulla_fattura repeats the refusal checks before its first deletion and works inside
 * a transaction its caller has opened, with the archives and ledgers already open. elimina_fattura
 * supplies that setting for a deletion and registra_fattura for a revision. A read that fails part
 * way is carried in `letti`, so that nothing is deleted on the strength of a partial list.
 */
#include "invoices/revisione_fattura.h"

#include <QStringList>
#include <algorithm>
#include <type_traits>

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
#include "core/record/scadenze.h"
#include "duedates/rate_riportate.h"
#include "invoices/controlli_fattura.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"

namespace tarvo::fatture {
namespace {

// What marks a payment condition kept on a purchase invoice's party line.
constexpr QLatin1StringView PREFISSO_CONDIZIONE("pagamento:");

// Turns a "yyyymmdd" key into the date as the screen and the register rows show it. An empty key
// stays empty, which lets callers leave the date out of a message.
QString data_video_chiave(const QString& chiave) {
  return chiave.isEmpty() ? QString() : ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave));
}

// Every record of `h` whose key `n` is exactly `valore`, in the order they
// were written (primary keys compared as numbers, so " 100" follows " 99").
// A walk that fails is told at once (read, `archivio`, 8265) and clears
// `letti`: what it gives is then only a part, and nothing may follow from it.
template <typename R>
std::vector<std::pair<QString, R>> tutti_per_chiave(vmx::Handle h, int n, const QString& valore, int16_t archivio,
                                                    bool& letti) {
  std::vector<std::pair<QString, R>> out;
  R r;
  QString primaria;
  bool trovato = false;
  // A value with no record leaves `st` OK and `trovato` false, so the result is an empty list and
  // `letti` is untouched: absent and unreadable stay distinct for the callers.
  vmx::Status st = posiziona(h, n, valore, r, trovato, &primaria);
  // Returning false ends the walk at the first record whose key differs; without it the walk would
  // run on into the records of the next key value.
  auto prendi = [&] {
    if (valore_chiave(r, n) != valore) return false;
    out.emplace_back(primaria, r);
    return true;
  };
  if (st == vmx::OK && trovato && prendi()) st = percorri_da(h, n, vmx::GET_SUCCESSIVO, r, prendi, &primaria);
  if (!esito_archivio(st, OP_LETTURA, archivio, 8265)) letti = false;
  // Each key's number is taken once and the records are moved once, into
  // their place.
  std::vector<std::pair<double, size_t>> ordine;
  // Only number and index pairs are sorted. With " 100" at index 0 and " 99" at index 1 the pairs
  // are (100, 0) and (99, 1), sorted to 99, 100, and the records are then moved out by index. The
  // sort is stable, so equal numbers keep the order of the walk.
  ordine.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) ordine.emplace_back(valore_testo(out[i].first), i);
  std::stable_sort(ordine.begin(), ordine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<QString, R>> ordinati;
  ordinati.reserve(out.size());
  for (const auto& o : ordine) ordinati.push_back(std::move(out[o.second]));
  return ordinati;
}

// Deletes one record by its primary key. A failure is reported here, so callers only have to pass
// the false on and let the transaction be given up.
bool cancella(vmx::Handle h, const QString& chiave, int16_t archivio, int16_t posizione) {
  return esito_archivio(vmx::VmxDelete(h, chiave), OP_CANCELLAZIONE, archivio, posizione);
}

// The instalments of the document in one ledger; `pagata` tells a settled
// one. Every instalment of the party goes into `tracce`, when given.
template <typename R, typename Codice, typename Pagata>
std::vector<std::pair<QString, R>> rate_documento(vmx::Handle h, int16_t archivio, const FatturaRegistrata& f,
                                                  Codice codice, Pagata pagata, bool& saldata, bool& letti,
                                                  TracceDocumento* tracce) {
  std::vector<std::pair<QString, R>> out;
  // Key 3 finds the whole party, not the document: the other documents' instalments are needed
  // too, because the registrations they name must not be blamed on this document.
  for (auto& [chiave, r] : tutti_per_chiave<R>(h, 3, f.codice_parte, archivio, letti)) {
    const bool del_documento =
        codice(r) == f.codice_parte && r.numero_fattura == f.numero_scadenze && r.data_fattura == f.data_documento;
    // Decided at compile time: for RecScadClientiRb the call is not compiled at all, so that
    // record type needs no `registrazioni` field.
    if constexpr (!std::is_same_v<R, RecScadClientiRb>)
      if (tracce) tracce->aggiungi(r.registrazioni, del_documento);
    if (!del_documento) continue;
    // A settled instalment is still listed; it only raises the flag. `saldata` is not reset here,
    // so the two customer ledgers can share one flag.
    if (pagata(r)) saldata = true;
    out.emplace_back(chiave, r);
  }
  return out;
}

// The ledger a collection or payment of a document of kind `k` settles.
Scadenzario scadenzario_riportato(const Descrittore& k) {
  return k.acquisto ? Scadenzario::Fornitori : Scadenzario::ClientiRd;
}

// The instalments of one document as rate_di finds them. Only the lists of the document's own side
// are filled: `fornitori` for a purchase, the other two for a sale. Code that goes through all
// three relies on the others being empty.
struct Rate {
  std::vector<std::pair<QString, RecScadFornitori>> fornitori;
  std::vector<std::pair<QString, RecScadClientiRd>> rimesse;
  std::vector<std::pair<QString, RecScadClientiRb>> ricevute;
  bool saldata = false;
  TracceDocumento tracce;  // of the ledger a collection or payment settles
  bool letti = true;  // false: a ledger read in part (told), nothing to delete from it
};

// The open ledgers must be those of the kind: supplier ledger for purchases,
// both customer ledgers for sales.
Rate rate_di(const FatturaRegistrata& f) {
  Rate r;
  if (f.k->acquisto) {
    r.fornitori = rate_documento<RecScadFornitori>(
        han_sf, 19, f, [](const RecScadFornitori& x) { return x.codice_fornitore; },
        [](const RecScadFornitori& x) { return !x.data_pagamento.isEmpty(); }, r.saldata, r.letti, &r.tracce);
  } else {
    r.rimesse = rate_documento<RecScadClientiRd>(
        han_sd, 17, f, [](const RecScadClientiRd& x) { return x.codice_cliente; },
        [](const RecScadClientiRd& x) { return !x.data_incasso.isEmpty(); }, r.saldata, r.letti, &r.tracce);
    // This ledger never marks the document as settled, since its test is always false, and it
    // gives no traces of part payments. Its instalments are collected only so that the undoing can
    // delete them.
    r.ricevute = rate_documento<RecScadClientiRb>(
        han_st, 18, f, [](const RecScadClientiRb& x) { return x.codice_cliente; },
        [](const RecScadClientiRb&) { return false; }, r.saldata, r.letti, nullptr);
  }
  return r;
}

// The refusal of undoing the document whose instalments are `rate`: empty
// when none is settled nor carries a part payment; nothing when the
// journal could not be read (told).
std::optional<QString> rifiuto_rate(const FatturaRegistrata& f, const Rate& rate) {
  // A settled instalment is enough to refuse, so the journal is not searched for part payments in
  // that case.
  if (rate.saldata) return testo_rate_saldate();
  // The key has the form scrivi_riga_parte gives an invoice's party line: party code, document
  // date as "yyyymmdd", number in six digits.
  const std::optional<QString> acconti =
      rate.tracce.nomina_acconti(f.codice_parte + f.data_documento + f.numero_documento, 8265);
  if (!acconti) return std::nullopt;
  return acconti->isEmpty() ? QString() : testo_rate_saldate(*acconti);
}

// An empty list succeeds without touching `h`, so the handle may belong to an archive that is not
// open. The first failure stops the loop with earlier records already deleted, which only the
// caller's rollback puts right.
template <typename V> bool cancella_tutti(vmx::Handle h, const V& elenco, int16_t archivio, int16_t posizione) {
  for (const auto& e : elenco)
    if (!cancella(h, e.first, archivio, posizione)) return false;
  return true;
}

}  // namespace

// Must come before rate_di, which reads through these handles, and be paired with
// chiudi_scadenzari for the same kind: a sale opens two ledgers, a purchase one.
void apri_scadenzari(const Descrittore& k) {
  if (k.acquisto) {
    apri_scad_fornitori();
  } else {
    apri_scad_clienti_rd();
    apri_scad_clienti_rb();
  }
}

void chiudi_scadenzari(const Descrittore& k) {
  if (k.acquisto) {
    chiudi_scad_fornitori();
  } else {
    chiudi_scad_clienti_rd();
    chiudi_scad_clienti_rb();
  }
}

// Expects each instalment of the party once. `nominate` collects the registrations named by any of
// them, while `acconti` takes just the part payments of the document itself, without duplicates:
// one payment spread over two instalments is listed once.
void TracceDocumento::aggiungi(const QString& registrazioni, bool del_documento) {
  const TracciaRata traccia = TracciaRata::da_testo(registrazioni);
  for (const TracciaRata::Voce& v : traccia.voci) {
    nominate.insert(v.numero);
    if (del_documento && v.acconto && std::find(acconti.begin(), acconti.end(), v.numero) == acconti.end())
      acconti.push_back(v.numero);
  }
  if (!del_documento) return;
  con_rate = true;
  // One instalment with a trace is enough: the document then counts as traced, and nomina_acconti
  // does not fall back on the journal.
  tracciate = tracciate || !traccia.vuota();
}

// Has three outcomes: nullopt when the journal could not be read, an empty text when there is no
// part payment, otherwise a text such as "acconto n. 120 del ..." ready to go between the brackets
// of the refusal. A part payment whose journal lines are not found is still named, without its
// date.
std::optional<QString> TracceDocumento::nomina_acconti(const QString& chiave_partita, int16_t posizione) const {
  std::vector<std::pair<QString, QString>> trovati;  // number and date ("yyyymmdd") of each
  for (const QString& numero : acconti) {
    const std::vector<RecMovContabili> righe = leggi_righe_registrazione(numero, 0);
    trovati.emplace_back(numero, righe.empty() ? QString() : righe.front().data_registrazione);
  }
  if (acconti.empty() && con_rate && !tracciate) {
    // Stored before the instalments kept their part payments: a collection
    // or payment of the document that no instalment of the party names.
    std::vector<RecMovContabili> righe;
    if (!leggi_righe_partita(chiave_partita, posizione, righe)) return std::nullopt;
    for (const RecMovContabili& r : righe) {
      // Only movement types "if" and "pf" count. Lines with `iva_sospesa` 2 are left out: it is
      // the value testata gives to deferred-VAT invoices.
      const bool incasso = (r.tipo_movimento == QLatin1String("if") || r.tipo_movimento == QLatin1String("pf")) &&
                           r.iva_sospesa != 2;
      // Skips a registration that an instalment of the party already accounts for, and one already
      // listed: a registration with two lines under this key would otherwise be named twice.
      if (!incasso || nominate.count(r.numero_registrazione) ||
          std::any_of(trovati.begin(), trovati.end(), [&](const auto& x) { return x.first == r.numero_registrazione; }))
        continue;
      trovati.emplace_back(r.numero_registrazione, r.data_registrazione);
    }
  }
  if (trovati.empty()) return QString();
  QStringList nomi;
  for (const auto& [numero, data] : trovati)
    nomi << QStringLiteral("n. ") + numero + (data.isEmpty() ? QString() : QStringLiteral(" del ") + data_video_chiave(data));
  return (trovati.size() == 1 ? QStringLiteral("acconto ") : QStringLiteral("acconti ")) + nomi.join(QStringLiteral(", "));
}

QString testo_rate_saldate(const QString& acconti) {
  return QStringLiteral("Il documento ha rate già saldate nello scadenzario") +
         (acconti.isEmpty() ? QString() : QStringLiteral(" (") + acconti + QLatin1Char(')')) +
         QStringLiteral(": la registrazione non può essere modificata né eliminata.");
}

// Done and failed outcomes show nothing here, the second because the failing call has already
// reported itself. `rifiuto` matters only for Saldata, and when empty the general text is used.
void avvisa_annullo(Annullo a, const QString& rifiuto) {
  if (a == Annullo::Fatto || a == Annullo::Errore) return;
  messaggi().beep();
  mostra_messaggio(a == Annullo::Saldata ? (rifiuto.isEmpty() ? testo_rate_saldate() : rifiuto)
                   : a == Annullo::Incassata
                       ? QStringLiteral("L'Iva ad esigibilità differita della fattura risulta già incassata: la "
                                        "registrazione non può essere modificata né eliminata. Annullare prima "
                                        "la registrazione dell'incasso.")
                       : QStringLiteral("La registrazione è stata modificata o eliminata da un'altra postazione."),
                   48, QStringLiteral("Errore"));
}

// The records of archive 49 (open) of a deferred-VAT invoice: its number of
// five, register and date.
static std::vector<std::pair<QString, RecIvaSospesa>> record_sospesi(const FatturaRegistrata& f, bool& letti) {
  std::vector<std::pair<QString, RecIvaSospesa>> out;
  // Key 3 is the invoice date, shared by all deferred invoices of that day, so number and register
  // must be compared as well. The archive keeps five digits: invoice "000123" is looked for as
  // "00123".
  for (auto& [chiave, r] : tutti_per_chiave<RecIvaSospesa>(han_is, 3, f.data_documento, 49, letti))
    if (r.numero_fattura == f.numero_documento.right(5) && r.registro == QString::number(f.dati.registro)) out.emplace_back(chiave, r);
  return out;
}

// Opens and closes archive 49 itself, so it can be called before any transaction. Kinds without
// deferred VAT answer false at once.
bool iva_differita_incassata(const FatturaRegistrata& f) {
  if (!f.k || !f.k->differita()) return false;
  apri_iva_sospesa();
  bool incassata = false;
  // A check only: records that cannot be read (told) are read again, and
  // refused, by the undoing itself.
  bool letti = true;
  for (const auto& [chiave, r] : record_sospesi(f, letti)) incassata = incassata || !r.data_incasso.isEmpty();
  chiudi_iva_sospesa();
  return incassata;
}

// An empty condition still writes the bare prefix. "No condition chosen" can thus be told from "no
// condition kept", and condizione_da_campo gives back an empty text for the first and nullopt for
// the second.
QString campo_condizione(const QString& condizione) { return QString(PREFISSO_CONDIZIONE) + condizione; }

std::optional<QString> condizione_da_campo(const QString& campo) {
  if (!campo.startsWith(PREFISSO_CONDIZIONE)) return std::nullopt;
  return campo.mid(PREFISSO_CONDIZIONE.size());
}

// Leading zeros and surrounding spaces are accepted, so "000045" gives 45. Empty, non-numeric or
// overflowing text gives 0, which callers cannot tell from a stored zero.
int32_t numero_memorizzato(const QString& testo) {
  bool ok = false;
  const int32_t n = testo.trimmed().toInt(&ok);
  return ok ? n : 0;
}

// False has two meanings, separated by `letta`: still true when the number is empty, unknown or
// not of an invoice kind, false when an archive could not be read. In the second case `out` is
// emptied again.
bool carica_fattura(const QString& numero, FatturaRegistrata& out, bool* letta) {
  out = FatturaRegistrata{};
  if (letta) *letta = true;
  // A registration that cannot be read whole is not opened on a part.
  bool letti = true;
  auto illeggibile = [&] {
    out = FatturaRegistrata{};
    if (letta) *letta = false;
    return false;
  };
  apri_mov_contabili();
  const auto righe = tutti_per_chiave<RecMovContabili>(han_mc, 8, numero, 8, letti);
  chiudi_mov_contabili();
  if (!letti) return illeggibile();
  if (righe.empty() || numero.isEmpty()) return false;
  // The first line is the party line, because scrivi_riga_parte writes it before the others and
  // the list is in writing order. Changing either order would make the party, total and condition
  // below come from the wrong account.
  const RecMovContabili& testa = righe.front().second;
  out.k = descrittore_per_movimento(testa.tipo_movimento, testa.iva_sospesa);
  if (!out.k) return false;
  const Descrittore& k = *out.k;
  out.numero = numero;
  out.codice_parte = testa.codice_conto;
  out.numero_documento = testa.numero_documento;
  out.data_documento = testa.data_documento;
  out.data_registrazione = testa.data_registrazione;
  DatiFattura& d = out.dati;
  d.data_registrazione = data_da_chiave(testa.data_registrazione);
  d.numero_documento = numero_memorizzato(testa.numero_documento);
  d.data_documento = data_da_chiave(testa.data_documento);
  d.descrizione = testa.descrizione;
  d.registro = numero_memorizzato(testa.registro_iva);
  d.totale = k.parte_in_avere ? testa.avere : testa.dare;
  RecPianoConti parte;
  const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, testa.codice_conto, parte);
  // A party no longer in the accounts is tolerated and leaves its name empty; only a real read
  // failure gives up the loading.
  if (st != vmx::OK && st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, 1, 8266)) return illeggibile();
  if (st == vmx::OK) d.parte = parte.ragione_sociale;
  if (k.acquisto) d.protocollo = numero_memorizzato(testa.protocollo);
  if (k.pagamento) out.condizione = condizione_da_campo(testa.condizione_pagamento);
  if (k.nota_credito) {
    // A credit note's party key names the invoice it credits: five characters of party code, eight
    // of date, six of number. From "00012yyyymmdd000045" the date is taken at position 5 and the
    // number is 45. This relies on codes of five characters.
    d.rif_data = data_da_chiave(testa.chiave_partita.mid(5, 8));
    d.rif_numero = numero_memorizzato(testa.chiave_partita.right(6));
  }
  const QString& registro = testa.registro_iva;
  // These two keys must match what registration wrote. For register 1 and document "000123", a
  // sale has "100123" for both. A purchase uses register and protocol for the VAT register, but
  // the plain six-digit document number for its instalments.
  out.chiave_registro = registro + (k.acquisto ? testa.protocollo : testa.numero_documento.right(5));
  out.numero_scadenze = k.acquisto ? testa.numero_documento : registro + testa.numero_documento.right(5);

  apri_tt();
  const auto tenute = tutti_per_chiave<RecRigaRegistrazione>(han_tt, 1, numero, 25, letti);
  chiudi_tt();
  if (!letti) return illeggibile();
  int i = 0;
  for (const auto& [chiave, t] : tenute) {
    // Rows past the grid's size are dropped, which keeps the index within `righe`; rows without a
    // counter-account take up no place in it.
    if (t.colonna1.isEmpty() || i >= RIGHE_GRIGLIA) continue;
    d.righe[i++] = {t.colonna1, importo_da_testo(t.colonna2), t.colonna3, importo_da_testo(t.colonna4)};
  }
  return true;
}

// Gives nullopt when a ledger or the journal could not be read, an empty text when the document is
// free to be undone, otherwise the refusal to show. `f.k` must be set, as it is after a successful
// carica_fattura.
std::optional<QString> scadenze_saldate(const FatturaRegistrata& f) {
  apri_scadenzari(*f.k);
  const Rate rate = rate_di(f);
  chiudi_scadenzari(*f.k);
  if (!rate.letti) return std::nullopt;
  return rifiuto_rate(f, rate);
}

// The register rows of the registration: its register key, party, document
// number and registration date.
static bool cancella_righe_registro(const FatturaRegistrata& f) {
  // Rows read only in part delete nothing: the caller rolls back.
  bool letti = true;
  // Register rows store the date in its screen form, while the journal keeps it as a key, so it is
  // converted before comparing.
  const QString data_reg = data_video_chiave(f.data_registrazione);
  const PosizioniAnnullo& p = f.k->annullo;
  int cancellate = 0;
  auto cancella_riga = [&](vmx::Handle h, const QString& chiave) {
    // The counter only chooses the error position: the first deletion reports `registro_primo`,
    // later ones `registro`.
    return cancella(h, chiave, f.k->archivio_registro(), cancellate++ == 0 ? p.registro_primo : p.registro);
  };
  if (f.k->acquisto) {
    const auto righe = tutti_per_chiave<RecIvaAcquisti>(han_ia, 11, f.chiave_registro, 6, letti);
    if (!letti) return false;
    // The register key alone is not enough to pick out the rows; party, document number and
    // registration date must agree too, so that another registration under the same key is left
    // alone.
    for (const auto& [chiave, r] : righe)
      if (r.codice_fornitore == f.codice_parte && r.numero_documento == f.numero_documento &&
          r.data_registrazione == data_reg && !cancella_riga(han_ia, chiave))
        return false;
  } else {
    const auto righe = tutti_per_chiave<RecIvaVendite>(han_iv, 10, f.chiave_registro, 5, letti);
    if (!letti) return false;
    // The date is cut to ten characters because a sales credit note's row has the year of the
    // credited invoice appended to it.
    for (const auto& [chiave, r] : righe)
      if (r.codice_cliente == f.codice_parte && r.numero_documento == f.numero_documento.right(5) &&
          r.data_registrazione.left(10) == data_reg && !cancella_riga(han_iv, chiave))
        return false;
  }
  return true;
}

// Needs the register, ledgers and, for deferred VAT, archive 49 open, and a transaction around it.
// All refusals come before the first deletion. Any result other than Fatto may leave deletions
// half done, so the caller must not commit.
Annullo annulla_fattura(const FatturaRegistrata& f, RegistrazioneGiornale& g, QString* rifiuto) {
  std::vector<std::pair<QString, RecIvaSospesa>> sospesi;
  if (f.k->differita()) {
    bool letti = true;
    sospesi = record_sospesi(f, letti);
    if (!letti) return Annullo::Errore;  // told: nothing undone from a part
    for (const auto& [chiave, r] : sospesi)
      if (!r.data_incasso.isEmpty()) return Annullo::Incassata;
  }
  // Read anew inside the transaction: another station may have settled an instalment since the
  // user was shown the invoice.
  const Rate rate = rate_di(f);
  if (!rate.letti) return Annullo::Errore;  // told: nothing undone from a part
  const std::optional<QString> saldata = rifiuto_rate(f, rate);
  if (!saldata) return Annullo::Errore;  // told
  if (!saldata->isEmpty()) {
    if (rifiuto) *rifiuto = *saldata;
    return Annullo::Saldata;
  }
  const PosizioniAnnullo& p = f.k->annullo;
  const auto righe = g.annulla(f.numero, nullptr, {p.conto_prima, p.riga_prima, p.conto, p.riga});
  if (!g.riuscita()) return Annullo::Errore;
  // Gone or written anew elsewhere since it was read: the caller rolls back.
  if (righe.empty() || righe.front().codice_conto != f.codice_parte) return Annullo::Scomparsa;
  if (!cancella_righe_registro(f) || !cancella_tutti(han_is, sospesi, 49, p.registro)) return Annullo::Errore;
  // All three lists are passed whatever the kind; those of the other side are empty, so their
  // closed ledgers are not touched.
  return cancella_tutti(han_sf, rate.fornitori, 19, p.rata) && cancella_tutti(han_sd, rate.rimesse, 17, p.rata) &&
                 cancella_tutti(han_st, rate.ricevute, 18, p.rata_ricevute)
             ? Annullo::Fatto
             : Annullo::Errore;
}

// Must be called before the document is undone, since afterwards there are no instalments left to
// find. Opens and closes the ledgers itself. RecScadClientiRb instalments are left out, and a
// partial read gives an empty list.
std::vector<VoceScadenza> rate_riportabili(const FatturaRegistrata& f) {
  if (!f.k) return {};
  apri_scadenzari(*f.k);
  const Rate rate = rate_di(f);
  std::vector<QString> chiavi;
  for (const auto& [chiave, r] : rate.fornitori) chiavi.push_back(chiave);
  for (const auto& [chiave, r] : rate.rimesse) chiavi.push_back(chiave);
  std::vector<VoceScadenza> out = rate.letti ? rate_per_chiave(scadenzario_riportato(*f.k), chiavi, 8265)
                                             : std::vector<VoceScadenza>{};
  chiudi_scadenzari(*f.k);
  return out;
}

// Loads the new registration back to learn the keys its instalments were stored under, and passes
// them on with the old ones. On a deletion `nuova` is empty, so the old instalments are passed
// with no replacements.
void avvisa_rate_fattura(const Descrittore& k, const std::vector<VoceScadenza>& prima, const QString& nuova) {
  std::vector<QString> scritte;
  FatturaRegistrata g;
  if (!nuova.isEmpty() && carica_fattura(nuova, g) && g.k)
    for (const VoceScadenza& v : rate_riportabili(g)) scritte.push_back(v.chiave);
  avvisa_rate_riportate(scadenzario_riportato(k), prima, scritte);
}

bool elimina_fattura(const FatturaRegistrata& f) {
  // These early checks spare the user a question whose answer could not be carried out. They hold
  // no lock, so annulla_fattura makes them again.
  if (iva_differita_incassata(f)) {
    avvisa_annullo(Annullo::Incassata);
    return false;
  }
  const auto saldate = scadenze_saldate(f);
  if (!saldate) return false;  // told: the deletion is refused
  if (!saldate->isEmpty()) {
    avvisa_annullo(Annullo::Saldata, *saldate);
    return false;
  }
  if (mostra_messaggio(QStringLiteral("Eliminare la registrazione?"), 292, QString()) != RISPOSTA_SI) return false;
  const std::vector<VoceScadenza> rate = rate_riportabili(f);
  const Descrittore& k = *f.k;
  if (k.acquisto) apri_iva_acquisti();
  else apri_iva_vendite();
  if (k.differita()) apri_iva_sospesa();
  apri_scadenzari(k);
  // Starts as a failure, so a journal lock that is not granted, or a transaction that does not
  // start, ends as "not deleted" without further code.
  Annullo esito = Annullo::Errore;
  QString rifiuto;
  if (BloccoGiornale blocco; blocco.preso()) {
    std::vector<vmx::Handle> archivi{k.acquisto ? han_ia : han_iv, han_pc, han_pr};
    if (k.differita()) archivi.push_back(han_is);
    vmx::Registrazione registrazione(archivi);
    if (esito_archivio(registrazione.stato(), OP_CANCELLAZIONE, 8, k.annullo.riga_prima)) {
      RegistrazioneGiornale g;
      if (g.riuscita()) esito = annulla_fattura(f, g, &rifiuto);
      // The journal is committed before the enclosing registration, and a failure of either turns
      // the outcome into an error. The outer commit is tried only when the outcome is still Fatto.
      if (esito == Annullo::Fatto && g.commit() != vmx::OK) esito = Annullo::Errore;
    }
    if (esito == Annullo::Fatto) {
      if (!esito_archivio(registrazione.commit(), OP_CANCELLAZIONE, 8, k.annullo.riga_prima)) esito = Annullo::Errore;
    }
  }
  // Shown after the block that holds the journal lock, so that other stations do not wait while
  // the message is on screen.
  avvisa_annullo(esito, rifiuto);
  chiudi_scadenzari(k);
  if (k.differita()) chiudi_iva_sospesa();
  if (k.acquisto) chiudi_iva_acquisti();
  else chiudi_iva_vendite();
  if (esito != Annullo::Fatto) return false;
  avvisa_rate_fattura(k, rate, {});
  return true;
}

}  // namespace tarvo::fatture
