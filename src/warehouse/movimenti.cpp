#include "warehouse/movimenti.h"

#include "warehouse/accesso.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/base/valuta.h"
#include "core/record/magazzino.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

#include <QHash>
#include <deque>
#include <optional>
#include <vector>

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_MAGAZZINO_MOV = 14;
constexpr int16_t ARCHIVIO_MOVIMENTI_MOV = 15;
constexpr int16_t POS_LETTURA_ARTICOLO = 1170;
constexpr int16_t POS_RISCRITTURA_ARTICOLO = 1171;
constexpr int16_t POS_LETTURA_ANNULLATO = 1172;
constexpr int16_t POS_CANCELLAZIONE_MOVIMENTO = 61;
constexpr int16_t ARCHIVIO_PROGRESSIVI_MOV = 4;
constexpr int16_t POS_LETTURA_CONTATORE = 58;
constexpr int16_t POS_SCRITTURA_CONTATORE = 59;
constexpr int16_t POS_INSERIMENTO_MOVIMENTO = 60;
const QString CONTATORE_MM = QStringLiteral("mm");

// Archives 14 and 15 open for one posting.
struct ArchiviMovimento {
  ArchivioAperto ma{han_ma, apri_magazzino, chiudi_magazzino};
  ArchivioAperto mm{han_mm, apri_movim_magazzino, chiudi_movim_magazzino};
  bool aperti() const { return ma.aperto() && mm.aperto(); }
};

void avvisa_movimento(const QString& testo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
}

void avvisa_fuori_limite(const QString& codice) {
  avvisa_movimento(QStringLiteral("I progressivi dell'articolo %1 supererebbero il limite degli importi: "
                        "il movimento non è stato registrato")
             .arg(codice));
}

// Reports the status `st` (and leaves it in stato_archivio).
EsitoMovimento fallito_movimento(vmx::Status st, int16_t operazione, int16_t archivio, int16_t posizione) {
  (void)esito_archivio(st, operazione, archivio, posizione);  // told: the answer is Fallito
  return EsitoMovimento::Fallito;
}

}  // namespace

bool causale_valida(const QString& causale) { return !tipo_conto_causale(causale).isEmpty(); }

QString tipo_conto_causale(const QString& causale) {
  if (causale == CAUSALE_CARICO || causale == CAUSALE_RESO_FORNITORE) return QStringLiteral("f");
  if (causale == CAUSALE_SCARICO || causale == CAUSALE_RESO_CLIENTE || causale == CAUSALE_SCARICO_GENERICO)
    return QStringLiteral("c");
  return {};
}

double valore_riga(double prezzo, double quantita, double s1, double s2, double s3) {
  double valore = prezzo * quantita;
  for (double s : {s1, s2, s3}) valore = valore + valore * s / 100;
  return valore;
}

// --- MovimentiRegistrazione ---------------------------------------------------

struct MovimentiRegistrazione::Raccolta {
  // An article of the registration: as read under its lock, then as every
  // step so far left it.
  struct Articolo {
    QString codice;
    RecArticolo articolo;  // keeps the key it was read under
    bool cambiato = false;
    int16_t pos_scrittura = POS_RISCRITTURA_ARTICOLO;
  };

  vmx::Registrazione reg{han_pr, han_ma, han_mm};
  vmx::Handle ma = han_ma, pr = han_pr;  // the handles the locks are held on
  std::deque<Articolo> articoli;  // an article stays where it is while others join
  QHash<QString, int> indice;
  bool mm_bloccato = false;
  ContatoreRegistrazione mm{CONTATORE_MM};
  vmx::Status stato = vmx::OK;
  bool concluso = false;

  ~Raccolta() { sblocca(); }
  void sblocca() {
    const vmx::Status st = stato_archivio;
    std::vector<QString> codici;
    codici.reserve(articoli.size());
    for (const Articolo& a : articoli) codici.push_back(a.codice);
    // A lock not let go goes with the handle at its close.
    (void)vmx::sblocca_tutte(ma, codici);
    articoli.clear();
    indice.clear();
    if (mm_bloccato) (void)vmx::VmxUnlock(pr, CONTATORE_MM);  // else it goes with the handle
    mm_bloccato = false;
    stato_archivio = st;
  }
  // A failure of an archive: the registration cannot go on.
  EsitoMovimento fallisce(vmx::Status st, int16_t operazione, int16_t archivio, int16_t posizione) {
    stato = st;
    return fallito_movimento(st, operazione, archivio, posizione);
  }

  // The article `codice`, locked and read the first time it is reached;
  // null when the lock was not granted (told; `letto` is then OK) or the read
  // failed (`letto` holds the status, nothing reported).
  Articolo* articolo(const QString& codice, vmx::Status& letto) {
    letto = vmx::OK;
    if (const auto it = indice.constFind(codice); it != indice.constEnd()) return &articoli[size_t(*it)];
    // Tried at once first: one system call where the queued wait takes
    // three, and only an article another station holds (a window editing
    // it) is waited for in line. Registrations never queue for each other's
    // articles (they take them in the database's turn, each once), and
    // between two of them the turn is let go and taken again, so a station
    // waiting in line is not passed by one that lets the article go and asks
    // for it again at once.
    if (vmx::VmxLock(ma, codice) != vmx::OK && !blocca_record(ma, codice, ARCHIVIO_MAGAZZINO_MOV)) return nullptr;
    Articolo a;
    a.codice = codice;
    letto = leggi(ma, 0, vmx::GET_UGUALE, codice, a.articolo);
    if (letto != vmx::OK) {
      (void)vmx::VmxUnlock(ma, codice);  // the read's failure is what the caller tells
      stato_archivio = letto;
      return nullptr;
    }
    indice.insert(codice, int(articoli.size()));
    articoli.push_back(std::move(a));
    return &articoli.back();
  }

  // Stores mm_scrittura under the next number of "mm", locked and read at
  // the first movement; further numbers while the key exists. The number is
  // kept only when the movement went in.
  bool inserisci_movimento(QString& chiave) {
    if (!mm_bloccato) {
      if (!blocca_record(pr, CONTATORE_MM, ARCHIVIO_PROGRESSIVI_MOV)) {
        stato = stato_archivio;
        return false;
      }
      mm_bloccato = true;
    }
    if (!mm.leggi(POS_LETTURA_CONTATORE)) {
      stato = stato_archivio;
      return false;
    }
    mm_scrittura.codice_articolo = mm_scrittura.codice_articolo.trimmed();
    int32_t n = mm.ultimo();
    do {
      chiave = chiave_otto_cifre(++n);
    } while (tarvo::scrivi(han_mm, chiave, mm_scrittura, vmx::PUT_AGGIUNGI) == vmx::DOPPIO);
    const vmx::Status st = stato_archivio;
    segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_MOVIMENTI_MOV, POS_INSERIMENTO_MOVIMENTO);
    stato_archivio = st;
    if (st != vmx::OK) {
      stato = st;
      return false;
    }
    mm.prendi(n);
    return true;
  }

  // Every article that changed rewritten once, the counter once, the commit.
  vmx::Status scrivi() {
    if (concluso) return stato;
    concluso = true;
    if (stato != vmx::OK) return stato_archivio = stato;
    for (Articolo& a : articoli) {
      if (!a.cambiato) continue;
      ma_lettura = a.articolo;  // keeps the key it was read under
      copia_ma_lettura_scrittura();
      if (riscrivi(ma, ma_lettura, ma_scrittura) != vmx::OK) {
        fallisce(stato_archivio, OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, a.pos_scrittura);
        return stato;
      }
    }
    if (!mm.scrivi(POS_SCRITTURA_CONTATORE)) return stato = stato_archivio;
    const vmx::Status st = reg.commit();
    if (st != vmx::OK) {
      fallisce(st, OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_ARTICOLO);
      return stato;
    }
    sblocca();
    stato_archivio = vmx::OK;
    return vmx::OK;
  }
};

namespace {

// The collection of the outermost MovimentiRegistrazione of this process.
MovimentiRegistrazione::Raccolta* raccolta_attiva = nullptr;

}  // namespace

MovimentiRegistrazione::MovimentiRegistrazione() {
  if (raccolta_attiva) return;
  r_ = std::make_unique<Raccolta>();
  raccolta_attiva = r_.get();
  esterno_ = true;
  if (r_->reg.stato() != vmx::OK)
    r_->fallisce(r_->reg.stato(), OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_ARTICOLO);
}

MovimentiRegistrazione::~MovimentiRegistrazione() {
  if (!esterno_) return;
  raccolta_attiva = nullptr;
  const vmx::Status st = stato_archivio;
  r_.reset();  // rolls back unless written
  stato_archivio = st;
}

vmx::Status MovimentiRegistrazione::stato() const {
  return raccolta_attiva ? raccolta_attiva->stato : vmx::OK;
}

vmx::Status MovimentiRegistrazione::scrivi() {
  if (!esterno_) return stato_archivio = vmx::OK;
  return r_->scrivi();
}

// --- The postings ---------------------------------------------------------------

namespace {

// The collection to post into: the caller's, or `propria` made here (on
// archives 14 and 15 opened here when they are not). Null when that could
// not begin (reported).
struct PostaMovimento {
  std::optional<ArchiviMovimento> archivi;
  std::optional<MovimentiRegistrazione> propria;
  MovimentiRegistrazione::Raccolta* r = nullptr;
  bool apri() {
    if (!raccolta_attiva) {
      archivi.emplace();
      if (!archivi->aperti()) return false;  // the open was reported
      propria.emplace();
    }
    r = raccolta_attiva;
    return r->stato == vmx::OK;
  }
  // The end of one posting: written and committed when the collection is
  // this one's own.
  EsitoMovimento concludi() {
    if (propria && propria->scrivi() != vmx::OK) return EsitoMovimento::Fallito;  // reported
    stato_archivio = vmx::OK;
    return EsitoMovimento::Registrato;
  }
};

}  // namespace

EsitoMovimento posta_movimento(const Movimento& m) {
  const QString codice = m.codice_articolo.trimmed();
  if (!causale_valida(m.causale)) {
    avvisa_movimento(QStringLiteral("Tipo di movimento non valido: il movimento non è stato registrato"));
    return EsitoMovimento::Rifiutato;
  }
  PostaMovimento raccolta;
  if (!raccolta.apri()) return EsitoMovimento::Fallito;
  MovimentiRegistrazione::Raccolta& r = *raccolta.r;
  vmx::Status letto = vmx::OK;
  MovimentiRegistrazione::Raccolta::Articolo* a = r.articolo(codice, letto);
  stato_archivio = letto;
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_MAGAZZINO_MOV, POS_LETTURA_ARTICOLO);
  stato_archivio = letto;
  if (letto == vmx::NON_TROVATO) {
    avvisa_movimento(QStringLiteral("L'articolo %1 non è registrato: il movimento non è stato registrato").arg(codice));
    return EsitoMovimento::ArticoloMancante;
  }
  if (!a) return EsitoMovimento::Fallito;  // told by the lock or reported above

  RecArticolo aggiornato = a->articolo;
  if (!applica_movimento(aggiornato, m.causale, m.data, m.quantita, m.valore)) {
    avvisa_fuori_limite(codice);
    return EsitoMovimento::Rifiutato;
  }

  azzera(mm_scrittura);
  mm_scrittura.causale = m.causale;
  mm_scrittura.data = m.data;
  mm_scrittura.numero_documento = m.numero_documento;
  mm_scrittura.codice_articolo = codice;
  mm_scrittura.quantita = m.quantita;
  mm_scrittura.valore = m.valore;
  mm_scrittura.conto = m.conto;
  mm_scrittura.provincia = m.provincia;
  mm_scrittura.categoria = m.categoria_articolo ? a->articolo.categoria : m.categoria;
  QString chiave;
  if (!r.inserisci_movimento(chiave)) return EsitoMovimento::Fallito;  // told or reported there

  a->articolo = aggiornato;
  a->cambiato = true;
  a->pos_scrittura = POS_RISCRITTURA_ARTICOLO;
  ma_lettura = aggiornato;
  const EsitoMovimento e = raccolta.concludi();
  if (e == EsitoMovimento::Registrato) chiave_appoggio = chiave;
  return e;
}

EsitoMovimento aggiorna_impegni(const QString& codice_articolo, Impegno impegno, double quantita) {
  constexpr int16_t POS_LETTURA_IMPEGNO = 1216;
  constexpr int16_t POS_RISCRITTURA_IMPEGNO = 1217;
  const QString codice = codice_articolo.trimmed();
  PostaMovimento raccolta;
  if (!raccolta.apri()) return EsitoMovimento::Fallito;
  vmx::Status letto = vmx::OK;
  MovimentiRegistrazione::Raccolta::Articolo* a = raccolta.r->articolo(codice, letto);
  stato_archivio = letto;
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_MAGAZZINO_MOV, POS_LETTURA_IMPEGNO);
  stato_archivio = letto;
  if (letto == vmx::NON_TROVATO) {
    avvisa_movimento(QStringLiteral("L'articolo %1 non è registrato: il movimento non è stato registrato").arg(codice));
    return EsitoMovimento::ArticoloMancante;
  }
  if (!a) return EsitoMovimento::Fallito;
  RecArticolo aggiornato = a->articolo;
  double& campo = impegno == Impegno::Impegnato ? aggiornato.impegnato : aggiornato.ordinato;
  const Valuta somma = Valuta::da_double(campo) + Valuta::da_double(quantita);
  if (!somma.valida() || (campo = somma.a_double(), !ricalcola_esistenza(aggiornato))) {
    avvisa_fuori_limite(codice);
    return EsitoMovimento::Rifiutato;
  }
  a->articolo = aggiornato;
  a->cambiato = true;
  a->pos_scrittura = POS_RISCRITTURA_IMPEGNO;
  ma_lettura = aggiornato;
  return raccolta.concludi();
}

EsitoMovimento annulla_movimento(const QString& chiave) {
  PostaMovimento raccolta;
  if (!raccolta.apri()) return EsitoMovimento::Fallito;
  MovimentiRegistrazione::Raccolta& r = *raccolta.r;
  const vmx::Status letto_mm = leggi(han_mm, 0, vmx::GET_UGUALE, chiave, mm_lettura);
  if (letto_mm == vmx::NON_TROVATO) return EsitoMovimento::NonTrovato;
  if (letto_mm != vmx::OK) return r.fallisce(letto_mm, OP_LETTURA, ARCHIVIO_MOVIMENTI_MOV, POS_LETTURA_ANNULLATO);

  const QString codice = mm_lettura.codice_articolo.trimmed();
  vmx::Status letto = vmx::OK;
  MovimentiRegistrazione::Raccolta::Articolo* a = r.articolo(codice, letto);
  if (!a && letto == vmx::OK) return EsitoMovimento::Fallito;  // the lock, told
  if (a) {
    RecArticolo aggiornato = a->articolo;
    if (!applica_movimento(aggiornato, mm_lettura.causale, mm_lettura.data, mm_lettura.quantita,
                           mm_lettura.valore, -1) &&
        causale_valida(mm_lettura.causale)) {
      avvisa_fuori_limite(codice);
      return EsitoMovimento::Rifiutato;
    }
    a->articolo = aggiornato;
    a->cambiato = true;
    a->pos_scrittura = POS_RISCRITTURA_ARTICOLO;
  } else if (letto != vmx::NON_TROVATO) {
    return r.fallisce(letto, OP_LETTURA, ARCHIVIO_MAGAZZINO_MOV, POS_LETTURA_ARTICOLO);
  }
  const vmx::Status cancellato = vmx::VmxDelete(han_mm, chiave);
  if (cancellato != vmx::OK)
    return r.fallisce(cancellato, OP_CANCELLAZIONE, ARCHIVIO_MOVIMENTI_MOV, POS_CANCELLAZIONE_MOVIMENTO);
  return raccolta.concludi();
}

}  // namespace tarvo
