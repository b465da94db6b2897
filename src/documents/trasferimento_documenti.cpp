/*
 * Copies the previous year's unfollowed quotes, confirmations and supplier orders into the working
 * year, once. trasferisci_documenti_sospesi checks the year and the flag, takes the lock, opens
 * both archives and starts one registration; trasferisci_kind then walks one index per ticked kind
 * and asks da_trasferire about each chain. Copies and flag share a single commit, so the flag
 * cannot be set without the copies, nor the copies kept without the flag.
 */
#include "documents/trasferimento_documenti.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/servizi/contatori.h"
#include "documents/record_documento.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "warehouse/accesso.h"
#include "yearend/comuni.h"

namespace tarvo::documenti {

namespace {

constexpr int16_t ARCH_DOCUMENTI_TRASF = 12;

// The lock of counter "xx", the mutex of every document registration.
class BloccoDocumentiTrasf {
 public:
  BloccoDocumentiTrasf() : preso_(blocca_record(han_pr, QStringLiteral("xx"), 4)) {}
  ~BloccoDocumentiTrasf() {
    // The status is saved around the unlock, so that code running after this scope still finds the
    // one left by the work and not that of the release.
    const vmx::Status st = stato_archivio;
    // Releasing the lock taken above: a lock left is dropped with the handle.
    if (preso_) static_cast<void>(vmx::VmxUnlock(han_pr, QStringLiteral("xx")));
    stato_archivio = st;
  }
  // A copy would release the same lock a second time.
  BloccoDocumentiTrasf(const BloccoDocumentiTrasf&) = delete;
  BloccoDocumentiTrasf& operator=(const BloccoDocumentiTrasf&) = delete;
  bool preso() const { return preso_; }

 private:
  bool preso_;
};

struct KindTrasf {
  SospesoAnnoPrecedente tipo;
  int slot;              // the index walked
  int16_t posizione;     // where its failures are reported
};
// One entry per kind, each copied by trasferisci_kind.
constexpr KindTrasf KIND_TRASF[] = {
    {SospesoAnnoPrecedente::Offerta, 1, 2304},           // trasferisci_offerte
    {SospesoAnnoPrecedente::Conferma, 2, 2304},          // trasferisci_conferme
    {SospesoAnnoPrecedente::OrdineFornitore, 10, 2313},  // trasferisci_ordini_fornitori
};

// Copies the kind's chains of the previous year's archive `precedente`: the
// one routine of trasferisci_offerte, trasferisci_conferme and
// trasferisci_ordini_fornitori, which differ only in their table entry.
bool trasferisci_kind(vmx::Handle precedente, const KindTrasf& k, int& copiati) {
  // The walk goes on while the lambda answers true. A failed key or write sets scritto and stops
  // it; scritto is tested first at the end, so that failure, already told, is not reported again
  // as a reading error.
  RecDocumento d;
  bool scritto = true;
  const vmx::Status st = percorri(precedente, k.slot, d, [&] {
    if (!da_trasferire(d, k.tipo)) return true;
    const QString chiave = nuova_chiave_documento();
    if (chiave.isEmpty()) return scritto = false;  // reported
    RecDocumento nuovo = d;
    // d was read from the previous year's archive, while nuovo is added to han_xx as a new record
    // under its own key.
    nuovo.dimentica_lettura();
    if (!esito_archivio(scrivi(han_xx, chiave, nuovo, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, ARCH_DOCUMENTI_TRASF,
                        84))
      return scritto = false;
    ++copiati;
    return true;
  });
  return scritto && esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_TRASF, k.posizione);
}

}  // namespace

// Offerta wants slot 2 empty and Conferma wants it filled, so no chain is copied by both. A quote
// with slots 1 and 2 filled and 4 and 6 empty goes over as a confirmation, and stays behind when
// only quotes are ticked.
bool da_trasferire(const RecDocumento& d, SospesoAnnoPrecedente tipo) {
  if (d.nascosto != 0) return false;
  switch (tipo) {
    case SospesoAnnoPrecedente::Offerta:
      return !d.numero[1].isEmpty() && d.numero[2].isEmpty() && d.numero[4].isEmpty() && d.numero[6].isEmpty();
    case SospesoAnnoPrecedente::Conferma:
      return !d.numero[2].isEmpty() && d.numero[4].isEmpty() && d.numero[6].isEmpty();
    case SospesoAnnoPrecedente::OrdineFornitore:
      return !d.numero[10].isEmpty() && d.numero[11].isEmpty();
  }
  return false;
}

RisultatoTrasferimentoDocumenti trasferisci_documenti_sospesi(bool offerte, bool conferme, bool ordini) {
  RisultatoTrasferimentoDocumenti r;
  switch (anno_precedente_presente(1077)) {
    case AnnoPrecedente::Presente:
      break;
    case AnnoPrecedente::Assente:
      r.esito = EsitoTrasferimentoDocumenti::AnnoPrecedenteAssente;
      return r;
    case AnnoPrecedente::NonAperto:
      return r;  // told, nothing done: the operation failed
  }
  RecStatoEsercizio stato;
  if (!leggi_stato_esercizio(stato, 1077)) {
    avvisa_operazione_non_effettuata();
    return r;
  }
  // A first look without the lock, to answer early; the flag is read again inside the
  // registration, where the answer is binding.
  if (stato.trasferimento_documenti == QLatin1String("n")) {
    avvisa_operazione_gia_effettuata();
    r.esito = EsitoTrasferimentoDocumenti::GiaEffettuato;
    return r;
  }
  const bool scelti[] = {offerte, conferme, ordini};
  const bool qualcuno = offerte || conferme || ordini;
  bool ok = false;
  {
    // The lock first, then the archives, then the one registration.
    BloccoDocumentiTrasf blocco;
    ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
    ArchivioAltroAnno precedente(QStringLiteral("xx"), anno_precedente());
    // The tests run left to right and stop at the first failure. The previous year's archive
    // matters only when a kind is ticked; its failure is reported at 2304 if quotes or
    // confirmations are among them, at 2313 for supplier orders alone.
    ok = blocco.preso() && xx.aperto() &&
         (!qualcuno || esito_archivio(precedente.stato(), OP_APERTURA, ARCH_DOCUMENTI_TRASF,
                                      offerte || conferme ? 2304 : 2313));
    if (ok) {
      vmx::Registrazione t{han_pr, han_xx, han_ct};
      RecStatoEsercizio letto;
      ok = esito_archivio(t.stato(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_TRASF, 84) &&
           leggi_stato_esercizio(letto, 1077);
      if (ok && letto.trasferimento_documenti == QLatin1String("n")) {
        // Another station made it meanwhile.
        avvisa_operazione_gia_effettuata();
        r.esito = EsitoTrasferimentoDocumenti::GiaEffettuato;
        // Leaves without a commit; the registration ends first, then the archives, and the lock
        // goes last.
        return r;
      }
      int* conti[] = {&r.offerte, &r.conferme, &r.ordini};
      // The arrays scelti, conti and KIND_TRASF share one order, so index i must mean the same
      // kind in all three. The first failing kind stops the others.
      for (int i = 0; ok && i < 3; ++i)
        if (scelti[i]) ok = trasferisci_kind(precedente.handle(), KIND_TRASF[i], *conti[i]);
      // Starts from the reading made under the lock, not from stato, so a change made in between
      // is not overwritten.
      RecStatoEsercizio nuovo = letto;
      nuovo.trasferimento_documenti = QStringLiteral("n");
      ok = ok && esito_archivio(riscrivi(han_ct, letto, nuovo), OP_REGISTRAZIONE, 2, 1085) &&
           esito_archivio(t.commit(), OP_REGISTRAZIONE, 2, 1085);
    }
  }
  if (!ok) {
    // The counters rose with each copy written, but without the commit none of them stays.
    r.offerte = r.conferme = r.ordini = 0;
    avvisa_operazione_non_effettuata();
    return r;
  }
  r.esito = EsitoTrasferimentoDocumenti::Trasferiti;
  return r;
}

}  // namespace tarvo::documenti
