#include "maintenance/copia_archivi.h"

#include <QDate>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <vector>

#include "core/record/ricerca.h"
#include "core/record/percorso.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/lotti.h"
#include "core/record/magazzino.h"
#include "platform/recman/registrazione.h"
#include "startup/scelta.h"

namespace tarvo {
namespace {

// A handle of the target closed with the object, the close reported at
// its position (0: not reported).
struct ArchivioDestinazione {
  vmx::Handle h = 0;
  int16_t numero = 0;
  int16_t pos_chiusura = 0;
  ~ArchivioDestinazione() { chiudi(); }
  bool apri(const QString& base, int16_t archivio, int16_t posizione) {
    numero = archivio;
    return esito_archivio(vmx::VmxOpen(base, 0, 3, h, chiave_archivi()), OP_APERTURA, archivio, posizione);
  }
  void chiudi() {
    if (h == 0) return;
    const vmx::Status st = vmx::VmxClose(h);
    h = 0;
    if (pos_chiusura) (void)esito_archivio(st, OP_CHIUSURA, numero, pos_chiusura);  // told; the copy's outcome stands
  }
};

// The page cache of the databases a copy walks or writes, in KiB.
constexpr int PAGINE_COPIA_KIB = 2048;

void non_presenti() {
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Archivi non presenti"), 48, QStringLiteral("Errore"));
}


bool copia_da_copiare(const QString& tipo, const RichiestaCopia& r) {
  if (tipo == QLatin1String("m") || tipo == QLatin1String("cc") || tipo == QLatin1String("s")) return true;
  if (tipo == QLatin1String("c")) return r.clienti;
  if (tipo == QLatin1String("f")) return r.fornitori;
  return false;
}

// Adds the record `dati` under `codice` unless the target has it; false on
// a failure (reported at `posizione`).
bool aggiungi_se_nuovo(vmx::Handle h, const QString& codice, const QByteArray& dati, int16_t archivio,
                       int16_t posizione) {
  stato_archivio = vmx::VmxPut(h, codice, dati, vmx::PUT_AGGIUNGI);
  return stato_archivio == vmx::DOPPIO || esito_archivio(stato_archivio, OP_REGISTRAZIONE, archivio, posizione);
}
template <typename Rec>
bool aggiungi_se_nuovo(vmx::Handle h, const QString& codice, const Rec& rec, int16_t archivio, int16_t posizione) {
  return aggiungi_se_nuovo(h, codice, codifica(rec), archivio, posizione);
}

// Sets aside the key indexes of the target archive `verso` when the copy
// may add to it at least as many records as it holds (those of `da`); a
// failure is reported at `posizione`. Both are counted up to a bound that
// grows until one of them stays below it, so the count costs about the
// smaller of the two: a source far larger than the target is not counted
// whole.
bool rinvia_se_conviene(vmx::Handle da, vmx::Handle verso, int16_t archivio, int16_t posizione) {
  int64_t nuovi = 0, presenti = 0;
  vmx::Status st = vmx::OK;
  for (int64_t limite = RECORD_PER_LOTTO; st == vmx::OK; limite *= 4) {
    st = vmx::conta_record(da, limite, nuovi);
    if (st == vmx::OK) st = vmx::conta_record(verso, limite, presenti);
    if (nuovi < limite || presenti < limite) break;
  }
  return esito_archivio(st, OP_REGISTRAZIONE, archivio, posizione) &&
         rinvia_indici_se_conviene(verso, nuovi, archivio, posizione);
}

// Whether the working year's chart holds, under the name `nome` exactly as
// written (key 1, which a chart kept in its earlier key order compares so),
// an account of a kind the copy takes: its code into `codice`. The status
// of a read that failed, else OK.
vmx::Status conto_con_nome_copiato(const QString& nome, const RichiestaCopia& r, QString& codice) {
  codice.clear();
  RecPianoConti c;
  QString k;
  bool trovato = false;
  if (const vmx::Status st = posiziona(han_pc, 1, nome, c, trovato, &k); st != vmx::OK || !trovato) return st;
  if (copia_da_copiare(c.tipo_conto, r)) {
    codice = k;
    return vmx::OK;
  }
  return percorri_da(
      han_pc, 1, vmx::GET_SUCCESSIVO, c,
      [&] {
        if (vmx::forma_chiave(han_pc, c.ragione_sociale) != vmx::forma_chiave(han_pc, nome)) return false;
        if (copia_da_copiare(c.tipo_conto, r)) codice = k;
        return codice.isEmpty();
      },
      &k);
}

// The records of the working year that the copy would add as one to the
// target's chart `pc` and articles `ma` (0 when not copied): where the
// working year is kept in its earlier key order and a target archive is of
// the current one, the groups of an own key among the accounts of the kinds
// copied and among the articles, each value named by a record copied, up
// to vmx::GRUPPI_PER_CHIAVE groups per key. False on a failed read,
// reported.
bool cerca_nomi_uguali(const RichiestaCopia& r, vmx::Handle pc, vmx::Handle ma, std::vector<vmx::ChiaviUguali>& uguali) {
  if (pc && !vmx::in_ordine_precedente(pc)) {
    // Every group, then those left with two values or more among the
    // accounts copied.
    std::vector<vmx::ChiaviUguali> tutte;
    if (!esito_archivio(vmx::chiavi_uguali_archivio(han_pc, tutte, 0), OP_LETTURA, 1, 962)) return false;
    std::map<int, int> per_chiave;
    for (const vmx::ChiaviUguali& u : tutte) {
      vmx::ChiaviUguali copiate{u.file, u.tabella, u.chiave, {}, {}};
      for (const QString& valore : u.valori) {
        QString codice;
        if (!esito_archivio(conto_con_nome_copiato(valore, r, codice), OP_LETTURA, 1, 962)) return false;
        if (codice.isEmpty()) continue;
        copiate.valori << valore;
        copiate.primarie << codice;
      }
      if (copiate.valori.size() > 1 && per_chiave[u.chiave]++ < vmx::GRUPPI_PER_CHIAVE)
        uguali.push_back(std::move(copiate));
    }
  }
  return !ma || vmx::in_ordine_precedente(ma) ||
         esito_archivio(vmx::chiavi_uguali_archivio(han_ma, uguali), OP_LETTURA, 14, 2200);
}

// The refusal of a copy that would make such records one in the company
// `azienda`: each group named, and what to do.
void rifiuta_nomi_uguali(const std::vector<vmx::ChiaviUguali>& uguali, const QString& azienda) {
  messaggi().beep();
  mostra_messaggio(testo_nomi_uguali(QStringLiteral("La copia non è stata effettuata"),
                                     QStringLiteral("nell'azienda ") + azienda, uguali,
                                     QStringLiteral("Nell'anno %1 dell'azienda in uso").arg(anno_lavoro),
                                     QStringLiteral("la copia")),
                   48, QStringLiteral("Errore"));
}

// A record the copy would add to the target beside a record of the
// target's own that the target finds by the same name, supplier code or
// bar code: each in words, by its code and its name.
struct Affiancato {
  QString copiato;  // the working year's
  QString proprio;  // the target's
};

// The records of the target that the copy would leave beside one of its
// own: named up to vmx::GRUPPI_PER_CHIAVE, the others counted.
struct Affiancati {
  std::vector<Affiancato> nominati;
  int altri = 0;
  void aggiungi(QString copiato, QString proprio) {
    if (nominati.size() < size_t(vmx::GRUPPI_PER_CHIAVE)) nominati.push_back({std::move(copiato), std::move(proprio)});
    else ++altri;
  }
  bool empty() const { return nominati.empty(); }
};

// An account in words: `il cliente 00101 "Mario Rossi"`.
QString testo_conto(const QString& codice, const RecPianoConti& c) {
  const QString tipo = c.tipo_conto == QLatin1String("c")   ? QStringLiteral("il cliente")
                       : c.tipo_conto == QLatin1String("f") ? QStringLiteral("il fornitore")
                                                            : QStringLiteral("il conto");
  return QStringLiteral("%1 %2 \"%3\"").arg(tipo, codice.trimmed(), c.ragione_sociale);
}

// An article in words by the key `chiave` it is found by:
// `l'articolo A0001 "Vite" (codice a barre "800")`.
QString testo_articolo(const QString& codice, const RecArticolo& a, int chiave) {
  return QStringLiteral("l'articolo %1 \"%2\" (%3 \"%4\")")
      .arg(codice.trimmed(), a.descrizione,
           chiave == 3 ? QStringLiteral("codice a barre") : QStringLiteral("codice fornitore"),
           chiave == 3 ? a.codice_barre : a.codice_fornitore);
}

// The record of the target archive `h` that its key `chiave` finds by
// `valore` (compared as the target's file compares it), where the copy
// would add the working year's record `codice` beside it: read into
// `proprio`, its code into `codice_proprio`; `codice_proprio` empty where
// the value is empty, no record has it, or the target holds the code
// `codice` already (the copy leaves that record as it is). The status of a
// read that failed, else OK.
template <typename Rec>
vmx::Status proprio_con(vmx::Handle h, int chiave, const QString& valore, const QString& codice, Rec& proprio,
                        QString& codice_proprio) {
  codice_proprio.clear();
  if (valore.trimmed().isEmpty()) return vmx::OK;
  bool trovato = false;
  QString k;
  vmx::Status st = posiziona(h, chiave, valore, proprio, trovato, &k);
  if (st != vmx::OK || !trovato || k == codice) return st;
  QString chiave_trovata, primaria;
  QByteArray dati;
  st = vmx::VmxGet(h, 0, vmx::GET_UGUALE, codice, chiave_trovata, primaria, dati);
  if (st == vmx::NON_TROVATO) codice_proprio = k;
  return st == vmx::NON_TROVATO ? vmx::OK : st;
}

// The records of the working year's archive `da` (walked in code order)
// that `copiare` takes and that the copy would add to the target archive
// `verso` beside a record of the target's own found by the same value of
// one of `chiavi` (`valore(record, key)`), each pair named with `testo`
// into `affiancati`. False on a failed read, reported as one of `archivio`
// at `posizione`.
template <typename Rec, typename Copiare, typename Valore, typename Testo>
bool cerca_affiancati_in(vmx::Handle da, vmx::Handle verso, std::initializer_list<int> chiavi, const Copiare& copiare,
                         const Valore& valore, const Testo& testo, int16_t archivio, int16_t posizione,
                         Affiancati& affiancati) {
  Rec letto, proprio;
  QString codice, codice_proprio;
  vmx::Status cercato = vmx::OK;
  const vmx::Status st = percorri(
      da, 0, letto,
      [&] {
        if (!copiare(letto)) return true;
        for (const int chiave : chiavi) {
          cercato = proprio_con(verso, chiave, valore(letto, chiave), codice, proprio, codice_proprio);
          if (cercato != vmx::OK) return false;
          if (!codice_proprio.isEmpty())
            affiancati.aggiungi(testo(codice, letto, chiave), testo(codice_proprio, proprio, chiave));
        }
        return true;
      },
      &codice);
  return esito_archivio(st, OP_LETTURA, archivio, posizione) && esito_archivio(cercato, OP_LETTURA, archivio, posizione);
}

// The records of the working year that the copy would add to the target's
// chart `pc` and articles `ma` (0 when not copied) beside a record of the
// target's own found by the same account name, supplier code or bar code,
// as the program refuses to store a second one: those of an account of the
// kinds chosen, and of the articles when the target holds any. Each is
// looked up in the target (so compared in the form the target's file
// compares it); a code the target holds already is left as it is by the
// copy, and is not one. False on a failed read, reported.
bool cerca_affiancati(const RichiestaCopia& r, vmx::Handle pc, vmx::Handle ma, Affiancati& affiancati) {
  if (pc && !cerca_affiancati_in<RecPianoConti>(
                han_pc, pc, {1}, [&r](const RecPianoConti& c) { return copia_da_copiare(c.tipo_conto, r); },
                [](const RecPianoConti& c, int) { return c.ragione_sociale; },
                [](const QString& codice, const RecPianoConti& c, int) { return testo_conto(codice, c); }, 1, 962,
                affiancati))
    return false;
  int64_t propri = 0;
  if (ma && !esito_archivio(vmx::conta_record(ma, 1, propri), OP_LETTURA, 14, 2200)) return false;
  return propri == 0 ||
         cerca_affiancati_in<RecArticolo>(
             han_ma, ma, {3, 2}, [](const RecArticolo&) { return true; },
             [](const RecArticolo& a, int chiave) { return chiave == 3 ? a.codice_barre : a.codice_fornitore; },
             testo_articolo, 14, 2200, affiancati);
}

// The refusal of a copy that would leave such records in the year `anno`
// of the company `azienda`: each pair named, and what to do.
void rifiuta_affiancati(const Affiancati& affiancati, const QString& azienda, const QString& anno) {
  QStringList coppie;
  for (const Affiancato& a : affiancati.nominati)
    coppie << QStringLiteral("%1 dell'azienda in uso e %2 dell'azienda %3").arg(a.copiato, a.proprio, azienda);
  QString testo = QStringLiteral("La copia non è stata effettuata: l'anno %1 dell'azienda %2 ha già, con un altro "
                                 "codice, record con lo stesso nome o lo stesso codice di quelli da copiare:\n%3.")
                      .arg(anno, azienda, coppie.join(QStringLiteral(";\n")));
  if (affiancati.altri > 0) testo += QStringLiteral("\n(e altri %1)").arg(affiancati.altri);
  testo += QStringLiteral("\nCambiare il nome (o il codice) di uno dei due e ripetere la copia.");
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
}

}  // namespace

void conto_da_nuovo(RecPianoConti& c) {
  c.saldo_iniziale = 0;
  c.progressivo_dare = 0;
  c.progressivo_avere = 0;
  c.saldo_finale = 0;
  c.riservato_36 = 0;
  c.riservato_37.clear();
  c.riservato_44 = 0;
  c.riservato_45 = 0;
}

void articolo_da_nuovo(RecArticolo& a) {
  for (double* v : {&a.esistenza_iniziale, &a.carico, &a.valore_carico, &a.scarico, &a.valore_scarico, &a.esistenza,
                    &a.impegnato, &a.ordinato, &a.disponibilita, &a.reso_clienti, &a.valore_reso_clienti,
                    &a.reso_fornitori, &a.valore_reso_fornitori, &a.scorta_minima, &a.ultimo_prezzo_acquisto,
                    &a.valore_iniziale, &a.riservato_42})
    *v = 0;
  a.data_ultimo_acquisto = QStringLiteral("0");
  a.data_ultima_vendita = QStringLiteral("0");
  a.riservato_39.clear();
  a.riservato_40.clear();
}

QStringList aziende_destinazione() {
  QStringList out;
  RecAzienda r;
  QString codice;
  const vmx::Status st = percorri(
      han_dataz, 1, r, [&] {
        if (codice != cod_azienda && !r.ragione_sociale.isEmpty()) out << r.ragione_sociale;
      },
      &codice);
  // A list cut short is told at once; the companies read stay to choose.
  (void)esito_archivio(st, OP_LETTURA, 3, 1287);
  return out;
}

QStringList anni_destinazione(const QString& nome, int* preselezionato) {
  RecAzienda r;
  const QStringList anni = nome.isEmpty() ? QStringList() : anni_azienda(nome, 1294, &r);
  if (preselezionato)
    *preselezionato = int(anni.indexOf(QString::number(orologio().adesso().date().year())));
  return anni;
}

EsitoCopia copia_archivi(const RichiestaCopia& r, const std::function<bool(const QString&)>& password) {
  // The company and the year must be among those listed.
  RecAzienda azienda;
  QString codice;
  const Ricerca letta = r.azienda.isEmpty() ? Ricerca(vmx::NON_TROVATO)
                                            : Ricerca(leggi_azienda_per_nome(han_dataz, r.azienda, azienda, &codice));
  // A company that cannot be read is told as such, not as one not there.
  if (!letta.letta(OP_LETTURA, 3, 958)) return EsitoCopia::NonEffettuata;
  if (letta.assente() || codice == cod_azienda) {
    non_presenti();
    return EsitoCopia::NonPresenti;
  }
  if (!anni_destinazione(r.azienda).contains(r.anno)) {
    // A year whose file is there and does not open was told with its reason
    // by the list: never "not there".
    std::vector<AnnoSulDisco> sul_disco;
    if (!anni_sul_disco(codice, sul_disco)) return EsitoCopia::NonEffettuata;  // the listing's failure told
    for (const AnnoSulDisco& a : sul_disco)
      if (a.anno == r.anno) return EsitoCopia::NonEffettuata;
    non_presenti();
    return EsitoCopia::NonPresenti;
  }
  const QString base = dir_dati + r.anno + codice;
  ArchivioDestinazione pr;
  if (!pr.apri(base + "pr", 4, 959)) return EsitoCopia::NonEffettuata;
  RecProgressivo conto;
  if (!esito_archivio(leggi(pr.h, 0, vmx::GET_UGUALE, QStringLiteral("conto"), conto), OP_LETTURA, 4, 960))
    return EsitoCopia::NonEffettuata;
  if (r.piano && conto.valore > 50) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Operazione non effettuabile"), 48, QStringLiteral("Errore"));
    pr.pos_chiusura = 961;
    return EsitoCopia::NonEffettuabile;
  }
  if (password && !password(azienda.password)) return EsitoCopia::Rinunciata;

  auto non_effettuata = [] {
    mostra_messaggio(QStringLiteral("Operazione non effettuata"), 48, QStringLiteral("Errore"));
    (void)rileggi_azienda_in_uso(958);  // a failure told; the buffer keeps the company in use
    return EsitoCopia::NonEffettuata;
  };
  pr.pos_chiusura = 967;
  ArchivioDestinazione pc, ma;
  pc.pos_chiusura = 963;
  ma.pos_chiusura = 2201;
  if (r.piano && !pc.apri(base + "pc", 1, 962)) return non_effettuata();
  if (r.magazzino) {
    if (!ma.apri(base + "ma", 14, 2200)) return non_effettuata();
    apri_magazzino();
    if (stato_archivio != vmx::OK) return non_effettuata();
  }
  // Records that the target would hold as one refuse the copy before
  // anything is written.
  std::vector<vmx::ChiaviUguali> uguali;
  const bool cercate = cerca_nomi_uguali(r, pc.h, ma.h, uguali);
  if (!cercate || !uguali.empty()) {
    if (r.magazzino) chiudi_magazzino();
    if (!cercate) return non_effettuata();
    rifiuta_nomi_uguali(uguali, azienda.ragione_sociale);
    (void)rileggi_azienda_in_uso(958);  // a failure told; the buffer keeps the company in use
    return EsitoCopia::NomiUguali;
  }
  Affiancati affiancati;
  const bool fatta = [&] {
    // The target's account counter stays locked until the copy is stored.
    if (!esito_archivio(vmx::blocca_con_attesa(pr.h, QStringLiteral("conto")), OP_REGISTRAZIONE, 4, 966)) return false;
    std::vector<vmx::Handle> scritti = {pr.h};
    if (pc.h) scritti.push_back(pc.h);
    if (ma.h) scritti.push_back(ma.h);
    vmx::Registrazione reg(scritti);
    if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, 4, 966)) return false;
    // The archives pass through a small page cache: the copy holds no more of
    // them in memory however many accounts and articles there are.
    scritti.push_back(han_pc);
    scritti.push_back(han_ma);
    const vmx::CacheRidotta cache(scritti, PAGINE_COPIA_KIB);
    // Records that would stand beside the target's own of the same name or
    // code refuse the copy, looked for in the registration, with the target
    // reserved, so no station adds one meanwhile; told once it is over.
    if (!cerca_affiancati(r, pc.h, ma.h, affiancati)) return false;
    if (!affiancati.empty()) return false;
    if (pc.h && !rinvia_se_conviene(han_pc, pc.h, 1, 962)) return false;
    // Into an empty target of the same form the articles go over as they
    // stand (rows and key entries copied, not added one by one), then each
    // is rewritten in its place as it starts there: the target ends as the
    // articles added one by one leave it.
    bool articoli_trasferiti = false;
    if (ma.h && !esito_archivio(vmx::trasferisci_record(han_ma, ma.h, articoli_trasferiti), OP_REGISTRAZIONE, 14, 2200))
      return false;
    if (ma.h && !articoli_trasferiti && !rinvia_se_conviene(han_ma, ma.h, 14, 2200)) return false;
    if (r.piano) {
      RecProgressivo c;
      if (!esito_archivio(leggi(pr.h, 0, vmx::GET_UGUALE, QStringLiteral("conto"), c), OP_LETTURA, 4, 965))
        return false;
      // In code order: the accounts the copy adds, and the target it leaves,
      // do not depend on the order it adds them in (one registration, each
      // code added unless the target has it), and the source is read and
      // the target written page after page instead of one page per account.
      // Each account starts anew on its stored bytes; one the byte walk does
      // not take is decoded (a record that does not decode fails the copy as
      // a failed read), started anew and encoded.
      static const CambioFisso da_nuovo = CambioFisso::di<RecPianoConti>(conto_da_nuovo);
      RecPianoConti letto;
      QString tipo;
      auto scegli = [&](const QByteArray& dati, QByteArray& conto_nuovo) {
        const bool sui_byte =
            da_nuovo.applica(dati, conto_nuovo) && testo_codificato(dati, letto, letto.tipo_conto, tipo);
        if (!sui_byte) {
          if (!decodifica(dati, letto)) return vmx::Scelta::Errato;
          tipo = letto.tipo_conto;
        }
        if (!copia_da_copiare(tipo, r)) return vmx::Scelta::Salta;
        if (!sui_byte) {
          conto_da_nuovo(letto);
          conto_nuovo = codifica(letto);
        }
        return vmx::Scelta::Aggiungi;
      };
      // Into a chart of the same form the accounts go over in one statement,
      // each added unless the target has its code; otherwise one by one.
      bool rotto = false;
      bool aggiunti = false;
      const vmx::Status st = vmx::aggiungi_nuovi(
          han_pc, pc.h,
          [&](const QByteArray& dati, QByteArray& conto_nuovo) {
            const vmx::Scelta s = scegli(dati, conto_nuovo);
            if (s == vmx::Scelta::Errato) rotto = true;
            return s;
          },
          aggiunti);
      // An account that does not decode fails the copy as a failed read.
      if (rotto) return esito_archivio(vmx::RECORD_ERRATO, OP_LETTURA, 1, 962);
      if (!esito_archivio(st, OP_REGISTRAZIONE, 1, 962)) return false;
      QByteArray conto_nuovo;
      if (!aggiunti && !copia_grezza_a_lotti(han_pc, 0, 1, 962, [&](const QString& codice_conto, const QByteArray& dati) {
            switch (scegli(dati, conto_nuovo)) {
              case vmx::Scelta::Errato: return esito_archivio(vmx::RECORD_ERRATO, OP_LETTURA, 1, 962);
              case vmx::Scelta::Salta: return true;
              case vmx::Scelta::Aggiungi: break;
            }
            return aggiungi_se_nuovo(pc.h, codice_conto, conto_nuovo, 1, 962);
          }))
        return false;
      RecProgressivo sorgente;
      if (!esito_archivio(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("conto"), sorgente), OP_LETTURA, 4, 964))
        return false;
      RecProgressivo nuovo = c;
      nuovo.valore = sorgente.valore;
      if (!esito_archivio(riscrivi(pr.h, c, nuovo), OP_REGISTRAZIONE, 4, 966)) return false;
      // The chart's indexes set aside are built while its pages are still
      // in the cache, before the articles' rewrite pushes them out.
      if (!esito_archivio(vmx::ricrea_indici(pc.h), OP_REGISTRAZIONE, 1, 962)) return false;
    }
    if (articoli_trasferiti) {
      // An article starts anew on its stored bytes; one the byte walk does
      // not take is decoded, started anew and encoded.
      static const CambioFisso da_nuovo = CambioFisso::di<RecArticolo>(articolo_da_nuovo);
      RecArticolo a;  // its strings serve again for every article
      const vmx::Status st = vmx::riscrivi_tutti(ma.h, [&a](const QByteArray& letto, QByteArray& nuovo) {
        if (da_nuovo.applica(letto, nuovo)) return true;
        if (!decodifica(letto, a)) return false;
        articolo_da_nuovo(a);
        nuovo = codifica(a);
        return true;
      });
      if (!esito_archivio(st, OP_REGISTRAZIONE, 14, 2200)) return false;
    } else if (r.magazzino) {
      if (!copia_a_lotti<RecArticolo>(han_ma, 0, 14, 2200, [&](const QString& codice_articolo, RecArticolo& letto) {
            articolo_da_nuovo(letto);
            return aggiungi_se_nuovo(ma.h, codice_articolo, letto, 14, 2200);
          }))
        return false;
    }
    return esito_archivio(reg.commit(), OP_REGISTRAZIONE, 4, 966);
  }();
  (void)vmx::VmxUnlock(pr.h, QStringLiteral("conto"));  // letting go: the copy's outcome is the answer
  if (r.magazzino) chiudi_magazzino();
  if (!affiancati.empty()) {
    rifiuta_affiancati(affiancati, azienda.ragione_sociale, r.anno);
    (void)rileggi_azienda_in_uso(958);  // a failure told; the buffer keeps the company in use
    return EsitoCopia::NomiUguali;
  }
  if (!fatta) return non_effettuata();
  (void)rileggi_azienda_in_uso(958);  // the copy is done; a failure told, the buffer kept
  return EsitoCopia::Fatta;
}

}  // namespace tarvo
