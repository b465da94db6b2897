#include "accounts/ricerca.h"

#include <algorithm>
#include <climits>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "platform/recman/lettura.h"

namespace tarvo {

namespace {

// How a list reads its index.
struct Descrittore {
  const char* nome;
  int chiave;             // key of archive 1 (or of archive 34 for the assets)
  const char* prefisso;   // put in front of the typed text; the list stops at an entry without it
  const char* tipi;       // kinds listed, separated by blanks; "" every kind
  bool n_piu_uno;         // N + 1 forward reads
  bool con_citta;         // name-and-city rows
  int16_t posizione;      // report position of the positioning
};

constexpr Descrittore descrittori[] = {
    {"ricerca1", 1, "", "", true, false, 1105},
    {"ricerca2", 58, "c", "", false, true, 1106},
    {"ricerca3", 58, "f", "", false, true, 1107},
    {"ricerca4", 7, "ag", "ag", false, false, 0},
    {"ricerca5", 58, "s", "", false, false, 1109},
    {"ricerca6", 1, "", "c s f ag", false, false, 1110},
    {"ricerca7", 59, "cf", "", false, true, 1107},
    {"ricerca8", 58, "f", "f", false, true, 1107},
    {"ricercab", 1, "", "", true, false, 0},
};

const Descrittore& descrittore(ListaRicerca l) { return descrittori[static_cast<int>(l)]; }

bool tipo_elencato(const Descrittore& d, const QString& tipo) {
  const QString tipi = QString::fromLatin1(d.tipi);
  if (tipi.isEmpty()) return true;
  return !tipo.isEmpty() && tipi.split(u' ').contains(tipo);
}

RigaRicerca riga(const Descrittore& d, const QString& nome, const QString& citta, const QString& codice) {
  RigaRicerca r;
  r.codice = codice;
  if (d.con_citta) {
    // Padded before the doubling, so the columns line up once the list shows
    // a single "&"; the hand-back is the name padded to 30.
    r.testo = raddoppia_e(nome.leftJustified(31) + citta);
    r.scelta = nome.leftJustified(30).left(30);
  } else {
    r.testo = raddoppia_e(nome);
    r.scelta = nome;
  }
  return r;
}

// The entries of an index around a search value, with the stop and skip
// rules of the list, through one record type.
template <typename R> class Lettore {
 public:
  Lettore(vmx::Handle h, const Descrittore& d) : h_(h), d_(d) {}

  // Exact find; true and the row when an entry equals the value and is listed.
  bool trova(const QString& valore, RigaRicerca& out) {
    const vmx::Status st = leggi(h_, d_.chiave, vmx::GET_UGUALE, valore, rec_, &primaria_);
    if (st != vmx::OK) {
      if (st != vmx::NON_TROVATO && stato_ == vmx::OK) stato_ = st;
      return false;
    }
    return elencabile(out);
  }

  // Reads in `modo` until `quante` rows were added or the list must stop;
  // skipped entries are not counted.
  void scorri(int modo, int quante, std::vector<RigaRicerca>& righe) {
    int aggiunte = 0;
    int letture = 0;
    const bool conta_letture = QString::fromLatin1(d_.tipi).isEmpty();
    const vmx::Status st = percorri_passi(
        [&] {
          if (aggiunte >= quante || (conta_letture && letture >= quante)) return vmx::FINE;
          ++letture;
          return leggi_posizione(h_, d_.chiave, modo, rec_, &primaria_);
        },
        [&] {
          if (!con_prefisso()) return false;
          RigaRicerca r;
          if (elencabile(r)) {
            righe.push_back(r);
            ++aggiunte;
          }
          return true;
        });
    if (st != vmx::OK && stato_ == vmx::OK) stato_ = st;
  }

  // OK, or the status of the first read that failed.
  vmx::Status stato() const { return stato_; }

 private:
  bool con_prefisso() const {
    const QString prefisso = QString::fromLatin1(d_.prefisso);
    return prefisso.isEmpty() || valore_chiave(rec_, d_.chiave).startsWith(prefisso);
  }
  bool elencabile(RigaRicerca& out) const;

  vmx::Handle h_;
  const Descrittore& d_;
  R rec_;
  QString primaria_;
  vmx::Status stato_ = vmx::OK;
};

template <> bool Lettore<RecPianoConti>::elencabile(RigaRicerca& out) const {
  if (!tipo_elencato(d_, rec_.tipo_conto)) return false;
  out = riga(d_, rec_.ragione_sociale, rec_.citta, primaria_);
  return true;
}

template <> bool Lettore<RecBeneAmmortizzabile>::elencabile(RigaRicerca& out) const {
  out = riga(d_, rec_.descrizione, QString(), primaria_);
  return true;
}

int massimo_righe() {
  const int n = param_lettura.max_descrizioni_ricerca;
  return n > 0 ? n : 30;
}

template <typename R>
ContenutoLista riempi(const Descrittore& d, vmx::Handle h, int16_t archivio, const QString& valore) {
  ContenutoLista out;
  Lettore<R> lettore(h, d);
  const int n = massimo_righe() + (d.n_piu_uno ? 1 : 0);
  // The rows shown, read under one shared lock and in one go each way.
  vmx::LetturaALotti lotto;
  (void)vmx::imposta_anticipo(h, n);  // only how many rows a read brings: without it they come one by one
  RigaRicerca esatta;
  const bool trovata = lettore.trova(valore, esatta);
  int precedenti = 0;
  if (param_lettura.limita_descrizioni_ricerca == 1) {
    lettore.scorri(vmx::GET_PRECEDENTE, n, out.righe);
    std::reverse(out.righe.begin(), out.righe.end());
    precedenti = static_cast<int>(out.righe.size());
  }
  if (trovata) out.righe.push_back(esatta);
  lettore.trova(valore, esatta);  // back where the value stands
  lettore.scorri(vmx::GET_SUCCESSIVO, n, out.righe);
  (void)vmx::imposta_anticipo(h, 0);  // as above
  // A list read in part is not offered as the archive's.
  if (!esito_archivio(lettore.stato(), OP_LETTURA, archivio, d.posizione)) return {};
  if (!out.righe.empty()) out.selezionata = std::min(precedenti, static_cast<int>(out.righe.size()) - 1);
  return out;
}

}  // namespace

QString nome_lista(ListaRicerca l) { return QString::fromLatin1(descrittore(l).nome); }

bool lista_da_nome(const QString& nome, ListaRicerca& l) {
  for (size_t i = 0; i < std::size(descrittori); ++i) {
    if (nome == QLatin1String(descrittori[i].nome)) {
      l = static_cast<ListaRicerca>(i);
      return true;
    }
  }
  return false;
}

bool lista_con_citta(ListaRicerca l) { return descrittore(l).con_citta; }

ContenutoLista riempi_lista_ricerca(ListaRicerca l) {
  const Descrittore& d = descrittore(l);
  scelta_ricerca.clear();

  if (l == ListaRicerca::ricerca4) {
    // Every agent: the first by an exact find on the kind, then the others
    // that follow it in the same key. Nothing is selected.
    ContenutoLista out;
    Lettore<RecPianoConti> lettore(han_pc, d);
    RigaRicerca r;
    if (lettore.trova(QString::fromLatin1(d.prefisso), r)) out.righe.push_back(r);
    lettore.scorri(vmx::GET_SUCCESSIVO, INT_MAX, out.righe);
    if (!esito_archivio(lettore.stato(), OP_LETTURA, 1, 1108)) return {};
    return out;
  }

  testo_ricerca = QString::fromLatin1(d.prefisso) + testo_ricerca;
  if (l == ListaRicerca::ricercab) {
    apri_beni_amm();
    ContenutoLista out;
    if (stato_archivio == vmx::OK) out = riempi<RecBeneAmmortizzabile>(d, han_ba, 34, testo_ricerca);
    chiudi_beni_amm();
    return out;
  }

  if (!esito_archivio(vmx::VmxBOF(han_pc, d.chiave), OP_LETTURA, 1, d.posizione)) return {};
  return riempi<RecPianoConti>(d, han_pc, 1, testo_ricerca);
}

}  // namespace tarvo
