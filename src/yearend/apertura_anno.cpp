#include "yearend/apertura_anno.h"

#include <QStringList>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/lotti.h"
#include "core/record/magazzino.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/registrazione.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "yearend/comuni.h"

namespace tarvo {
namespace {

// One counter of the new year: its key, where the old value's read is
// reported (0: not read) and where its write is.
struct ContatoreApertura {
  QString chiave;
  int16_t lettura;
  int16_t scrittura;
};

// The 74 counters, in the order they are written.
std::vector<ContatoreApertura> contatori_apertura() {
  std::vector<ContatoreApertura> c;
  int16_t p = 887;
  for (const char* k : {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mc", "mm", "ia", "iv", "ic"})
    c.push_back({QString::fromLatin1(k), 0, p++});
  c.push_back({QStringLiteral("conto"), 900, 901});
  p = 902;
  for (const char* k : {"dati", "xx", "yy", "scaclird", "scaclitr", "agente", "scafornrd", "giornale"})
    c.push_back({QString::fromLatin1(k), 0, p++});
  c.push_back({QStringLiteral("mp"), 0, 3200});
  c.push_back({QStringLiteral("destinaz"), 910, 911});
  c.push_back({QStringLiteral("magaz"), 912, 913});
  const std::pair<const char*, int16_t> famiglie[] = {
      {"fv", 914}, {"prot", 923}, {"co", 2441}, {"regiv", 932}, {"regia", 941}};
  for (const auto& [base, primo] : famiglie)
    for (int n = 1; n <= 9; ++n) c.push_back({QLatin1String(base) + QString::number(n), 0, int16_t(primo + n - 1)});
  // "ba" and "is": a missing old counter counts 0, so the new one is 1000.
  c.push_back({QStringLiteral("ba"), 9139, 9139});
  c.push_back({QStringLiteral("is"), 9139, 9139});
  c.push_back({QStringLiteral("mra"), 0, 7690});
  c.push_back({QStringLiteral("paggiorn"), 0, 909});
  return c;
}

// The new year's archives, open on the handles of the creation.
struct HandleAnnoNuovo {
  vmx::Handle ct = 0, si = 0, pr = 0, pc = 0, ff = 0, ma = 0;
};

bool scrivi_contatori_apertura(vmx::Handle h) {
  for (const ContatoreApertura& c : contatori_apertura()) {
    int32_t vecchio = 0;
    if (c.lettura != 0) {
      RecProgressivo letto;
      const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, c.chiave, letto);
      if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, 4, c.lettura)) return false;
      vecchio = letto.valore;
    }
    RecProgressivo nuovo;
    if (!valore_anno_nuovo(c.chiave, vecchio, nuovo.valore)) continue;
    if (!esito_archivio(scrivi(h, c.chiave, nuovo, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 4, c.scrittura))
      return false;
  }
  return true;
}

// The copies read the working year a batch at a time (copia_a_lotti), so
// that the writes between do not make each step read afresh.
bool copia_piano_conti(vmx::Handle h) {
  return copia_a_lotti<RecPianoConti>(han_pc, 0, 1, 952, [h](const QString& codice, const RecPianoConti& r) {
    return esito_archivio(scrivi(h, codice, conto_anno_nuovo(r), vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, 1, 952);
  });
}

bool copia_conti_frequenti(vmx::Handle h) {
  return copia_a_lotti<RecRicercaFacilitata>(
      han_ff, 0, 33, 3167, [h](const QString& codice, const RecRicercaFacilitata& r) {
        RecRicercaFacilitata nuovo;
        nuovo.utilizzi = r.utilizzi;
        return esito_archivio(scrivi(h, codice, nuovo, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, 33, 3167);
      });
}

bool copia_articoli(vmx::Handle h) {
  return copia_a_lotti<RecArticolo>(han_ma, 0, 14, 956, [h](const QString& codice, const RecArticolo& r) {
    return esito_archivio(scrivi(h, codice, articolo_anno_nuovo(r), vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, 14, 956);
  });
}

// The working year's list and articles, open (through their procedures,
// which report a failed open) while the object lives.
class ArchiviDaCopiare {
 public:
  ArchiviDaCopiare() {
    apri_facil();
    ff_ = stato_archivio == vmx::OK;
    if (!ff_) return;
    apri_magazzino();
    ma_ = stato_archivio == vmx::OK;
  }
  ~ArchiviDaCopiare() {
    const vmx::Status st = stato_archivio;
    if (ma_) chiudi_magazzino();
    if (ff_) chiudi_facil();
    stato_archivio = st;
  }
  ArchiviDaCopiare(const ArchiviDaCopiare&) = delete;
  ArchiviDaCopiare& operator=(const ArchiviDaCopiare&) = delete;
  bool aperti() const { return ff_ && ma_; }

 private:
  bool ff_ = false;
  bool ma_ = false;
};

// The records of the working year's chart and articles that the new year,
// made in the current key order, would hold as one: a year kept in its
// earlier order (its rewrite refused at the start for them) keeps them
// apart. False on a failed read, reported.
bool cerca_nomi_uguali(std::vector<vmx::ChiaviUguali>& uguali) {
  return esito_archivio(vmx::chiavi_uguali_archivio(han_pc, uguali), OP_LETTURA, 1, 952) &&
         esito_archivio(vmx::chiavi_uguali_archivio(han_ma, uguali), OP_LETTURA, 14, 956);
}

// The refusal of an opening that would make such records one: each group
// named, and what to do in the working year `anno`.
void rifiuta_nomi_uguali(const std::vector<vmx::ChiaviUguali>& uguali, const QString& anno) {
  messaggi().beep();
  mostra_messaggio(testo_nomi_uguali(QStringLiteral("Il nuovo anno non è stato aperto"), QStringLiteral("nel nuovo anno"),
                                     uguali, QStringLiteral("Nell'anno ") + anno,
                                     QStringLiteral("l'apertura del nuovo anno")),
                   48, QStringLiteral("Errore"));
}

// Every write of the new year, in one registration on its archives.
bool scrivi_anno_nuovo(const HandleAnnoNuovo& h, CantiereArchivi& cantiere) {
  vmx::Registrazione t{h.ct, h.si, h.pr, h.pc, h.ff, h.ma};
  if (!esito_archivio(t.stato(), OP_REGISTRAZIONE, 2, 865)) return false;
  RecStatoEsercizio stato;
  RecSaldiIva saldi;
  // The chart and the articles go into empty archives: their indexes are
  // built once, sorted, at the commit.
  return esito_archivio(vmx::rinvia_indici(h.pc), OP_REGISTRAZIONE, 1, 952) &&
         esito_archivio(vmx::rinvia_indici(h.ma), OP_REGISTRAZIONE, 14, 956) &&
         esito_archivio(scrivi(h.ct, QStringLiteral("1"), stato, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 2, 865) &&
         esito_archivio(scrivi(h.si, QStringLiteral("1"), saldi, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 11, 875) &&
         scrivi_contatori_apertura(h.pr) && copia_piano_conti(h.pc) && copia_conti_frequenti(h.ff) &&
         copia_articoli(h.ma) && esito_archivio(cantiere.segna(h.ct), OP_REGISTRAZIONE, 2, 865) &&
         esito_archivio(t.commit(), OP_REGISTRAZIONE, 4, 950);
}

}  // namespace

EsitoAperturaAnno apri_anno_nuovo() {
  const QString anno = anno_successivo();
  // An opening cut short by a station gone is ended first: undone, it can be
  // run again.
  // A list that does not end stays pending, and the opening's own
  // replacement then refuses to begin over it.
  (void)vmx::annulla_sostituzioni_interrotte(cartella_database());
  // A year file that no committed registration made (an opening whose list
  // did not read whole left it: its "ct", which the opening makes first, is
  // there without the year-state record that only that registration writes),
  // or one of 0 bytes, is kept aside, and the year is made.
  const QString database = file_database(nome_archivio_anno(QStringLiteral("ct"), anno));
  // What could not be checked (the message naming it): a year file whose
  // check fails is never taken for one left alone, nor for one not there.
  QString non_controllato;
  // The year's database and its journal under the names the folder takes
  // for them (in other letters too, where it folds letter case).
  const auto presente = [&non_controllato](const QString& file, bool& c_e) {
    QStringList nomi, giornali;
    if (!vmx::nomi_come_la_cartella(file, nomi, &non_controllato) ||
        !vmx::nomi_come_la_cartella(file + "-journal", giornali, &non_controllato))
      return false;
    c_e = !nomi.isEmpty() || !giornali.isEmpty();
    return true;
  };
  const auto estraneo = [&anno, &presente, &non_controllato](const QString& file) {
    bool c_e = false;
    if (!presente(file, c_e) || !c_e) return false;
    DatiPercorso dati;
    switch (controlla_percorso(file, dati)) {
      case Presenza::Fallito:
        non_controllato = testo_controllo_fallito(file);
        return false;
      case Presenza::Assente:
        return true;  // a journal alone, or the year's names in other letters alone
      case Presenza::File:
        // A file of 0 bytes holds no year (an opening cut short before its
        // first write leaves one): kept aside, never made over.
        if (dati.dimensione == 0) return true;
        break;
      case Presenza::Altro:
        break;
    }
    return anno_senza_stato(nome_archivio_anno(QStringLiteral("ct"), anno));
  };
  const auto non_controllata = [&non_controllato] {
    messaggi().beep();
    mostra_messaggio(non_controllato, 48, QStringLiteral("Errore"));
    avvisa_operazione_non_effettuata();
    return EsitoAperturaAnno::Fallita;
  };
  // Asked again under the lock of the folder's operations.
  const bool da_conservare = estraneo(database);
  if (!non_controllato.isEmpty()) return non_controllata();
  if (da_conservare && !conserva_file_estranei({database}, estraneo, 2, 863)) {
    avvisa_operazione_non_effettuata();
    return EsitoAperturaAnno::Fallita;
  }
  if (!non_controllato.isEmpty()) return non_controllata();
  {
    ArchivioAltroAnno ct(QStringLiteral("ct"), anno);
    if (ct.aperto()) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Archivi già aperti"), 48, QStringLiteral("Errore"));
      return EsitoAperturaAnno::GiaAperta;
    }
    // Only a missing archive lets the year be made; any other failure of
    // the test is reported and nothing is made.
    if (ct.stato() != vmx::SISTEMA) {
      (void)esito_archivio(ct.stato(), OP_APERTURA, 2, 864);  // told; refused below
      avvisa_operazione_non_effettuata();
      return EsitoAperturaAnno::Fallita;
    }
  }
  // The working year's list and articles, open till the end.
  ArchiviDaCopiare vecchi;
  if (!vecchi.aperti()) {
    avvisa_operazione_non_effettuata();
    return EsitoAperturaAnno::Fallita;
  }
  // Records that the new year would make one refuse it before anything of
  // it is made.
  std::vector<vmx::ChiaviUguali> uguali;
  if (!cerca_nomi_uguali(uguali)) {
    avvisa_operazione_non_effettuata();
    return EsitoAperturaAnno::Fallita;
  }
  if (!uguali.empty()) {
    rifiuta_nomi_uguali(uguali, anno_lavoro);
    return EsitoAperturaAnno::NomiUguali;
  }
  bool ok = true;
  {
    // The new year's database is made, and its registration decides.
    CantiereArchivi cantiere({database}, database);
    ok = cantiere.inizia(2, 863);
    for (const ArchivioNuovo& a : archivi_azienda()) {
      if (!ok) break;
      if (!a.con_anno) continue;
      ok = cantiere.crea(nome_archivio_anno(QLatin1String(a.suffisso), anno), a, a.posizione_anno);
    }
    HandleAnnoNuovo h;
    auto apri = [&](const char* suffisso, int16_t archivio, int16_t posizione, vmx::Handle& handle) {
      return cantiere.apri(nome_archivio_anno(QLatin1String(suffisso), anno), archivio, posizione, handle);
    };
    ok = ok && apri("ct", 2, 864, h.ct) && apri("si", 11, 874, h.si) && apri("pr", 4, 886, h.pr) &&
         apri("pc", 1, 951, h.pc) && apri("ff", 33, 955, h.ff) && apri("ma", 14, 955, h.ma);
    ok = ok && scrivi_anno_nuovo(h, cantiere);
    if (ok) cantiere.completato();
    const bool fatta = cantiere.concludi();
    // Committed, yet its outcome does not read as done: not reported made.
    if (ok && !fatta) (void)esito_archivio(vmx::SISTEMA, OP_REGISTRAZIONE, 2, 863);  // told; not reported made
    ok = ok && fatta;
  }
  if (!ok) avvisa_operazione_non_effettuata();
  return ok ? EsitoAperturaAnno::Aperta : EsitoAperturaAnno::Fallita;
}

}  // namespace tarvo
