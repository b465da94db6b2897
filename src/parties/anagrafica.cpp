#include "parties/anagrafica.h"

#include <cmath>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/percorso.h"
#include "core/record/scadenze.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_PIANO_CONTI = 1;
constexpr int16_t ARCHIVIO_PROGRESSIVI = 4;
constexpr int LUNGHEZZA_RAGIONE_SOCIALE = 30;

const TipoParte CLIENTE{Parte::Cliente,
                        "c",
                        "cliente",
                        "RCLIENTE",
                        "VARCLI",
                        "Registrazione cliente",
                        "Variazione cliente",
                        "Cliente:",
                        true,
                        true,
                        "VISCLI",
                        "Scheda cliente",
                        "sps",
                        "Stampa parametrica clienti",
                        "STAMPA CLIENTI"};
const TipoParte FORNITORE{Parte::Fornitore,
                          "f",
                          "fornitore",
                          "regforn",
                          "VARFORN",
                          "Registrazione fornitore",
                          "Viariazione fornitore",
                          "Fornitore::",
                          false,
                          false,
                          "visforn",
                          "Scheda fornitore",
                          "spsforn",
                          "Stampa parametrica fornitori",
                          "STAMPA FORNITORI"};

void rifiuta(const QString& testo, const QString& titolo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
}

QString senza_spazi_finali(const QString& s) {
  int n = s.size();
  while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
  return s.left(n);
}

// As nome_in_uso, on any open chart. The name key compares without regard
// to case and trailing blanks, so one find and the equal entries after it
// cover every spelling of the name. A read that fails is reported (read,
// archive 1, `posizione`): nothing can be told then.
UsoNome nome_in_uso_in(vmx::Handle h, const QString& nome, const QString& escluso, int16_t posizione) {
  QString trovata, primaria;
  QByteArray dati;
  vmx::Status st = vmx::VmxGet(h, 1, vmx::GET_UGUALE, nome, trovata, primaria, dati);
  if (st == vmx::NON_TROVATO) return UsoNome::Libero;
  bool in_uso = false;
  if (st == vmx::OK) {
    in_uso = primaria != escluso;
    if (!in_uso)
      st = percorri_passi([&] { return vmx::VmxGet(h, 1, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati); },
                          [&] {
                            if (senza_spazi_finali(trovata).compare(senza_spazi_finali(nome), Qt::CaseInsensitive))
                              return false;
                            in_uso = primaria != escluso;
                            return !in_uso;
                          });
  }
  if (!esito_archivio(st, OP_LETTURA, ARCHIVIO_PIANO_CONTI, posizione)) return UsoNome::Ignoto;
  return in_uso ? UsoNome::InUso : UsoNome::Libero;
}

// The chart and the counters of the year after the working one, when that
// year has been opened; closed again when this goes. Only the chart's open
// answering "no such archive" means the year was never opened; any other
// failure, and a chart without its counters, is left in `stato` (with the
// archive in `archivio`) and nothing of next year is open.
class AnnoSuccessivo {
 public:
  AnnoSuccessivo() {
    const QString anno = QString::number(anno_lavoro.toInt() + 1).rightJustified(4, QLatin1Char('0'));
    const QString base = dir_dati + anno + cod_azienda;
    const vmx::Status piano = vmx::VmxOpen(base + QStringLiteral("pc"), 0, 3, pc, chiave_archivi());
    // SISTEMA only when no such file or archive is there: a year this
    // station may only read, or cannot read, is left in `stato`.
    if (piano == vmx::SISTEMA) return;  // next year not opened
    if (piano != vmx::OK) {
      stato = piano;
      return;
    }
    const vmx::Status progressivi = vmx::VmxOpen(base + QStringLiteral("pr"), 0, 3, pr, chiave_archivi());
    if (progressivi != vmx::OK) {
      (void)vmx::VmxClose(pc);  // only opened: nothing of it to lose
      stato = progressivi;
      archivio = ARCHIVIO_PROGRESSIVI;
      return;
    }
    aperto = true;
  }
  ~AnnoSuccessivo() {
    if (!aperto) return;
    // Closing a read-only look at next year: its registration is already
    // committed or rolled back, and a failure here changes none of it.
    if (bloccato) (void)vmx::VmxUnlock(pr, QStringLiteral("conto"));
    (void)vmx::VmxClose(pr);
    (void)vmx::VmxClose(pc);
  }
  AnnoSuccessivo(const AnnoSuccessivo&) = delete;
  AnnoSuccessivo& operator=(const AnnoSuccessivo&) = delete;

  // NON_TROVATO when next year's chart has no account `codice`, OK when it
  // has one, the failure's status otherwise.
  [[nodiscard]] vmx::Status cerca_codice(const QString& codice) const {
    QString trovata, primaria;
    QByteArray dati;
    return vmx::VmxGet(pc, 0, vmx::GET_UGUALE, codice, trovata, primaria, dati);
  }
  bool blocca_contatore() {
    if (bloccato) return true;
    bloccato = vmx::blocca_con_attesa(pr, QStringLiteral("conto"), attesa_blocco_ms) == vmx::OK;
    return bloccato;
  }
  // Raises next year's "conto" to at least n (keeping its text).
  vmx::Status alza_contatore(int32_t n) {
    RecProgressivo p;
    const vmx::Status st = leggi(pr, 0, vmx::GET_UGUALE, QStringLiteral("conto"), p);
    if (st != vmx::OK && st != vmx::NON_TROVATO) return st;
    if (st == vmx::OK && p.valore >= n) return vmx::OK;
    p.valore = n;
    return scrivi(pr, QStringLiteral("conto"), p, vmx::PUT_SOSTITUISCI);
  }

  vmx::Handle pc = 0, pr = 0;
  bool aperto = false;
  bool bloccato = false;
  vmx::Status stato = vmx::OK;  // the failed open, when next year could not be told
  int16_t archivio = ARCHIVIO_PIANO_CONTI;
};

void non_registrato(const TipoParte& t) {
  mostra_messaggio(QStringLiteral("Il ") + QLatin1String(t.nome_parte) +
                       QStringLiteral(" non è stato registrato: i dati inseriti restano nella finestra."),
                   48, QStringLiteral("Errore"));
}

}  // namespace

const TipoParte& tipo_parte(Parte p) { return p == Parte::Cliente ? CLIENTE : FORNITORE; }

DatiAnagrafica dati_da_record(const RecPianoConti& r) {
  DatiAnagrafica d;
  d.ragione_sociale = r.ragione_sociale;
  d.ragione_sociale2 = r.ragione_sociale2;
  d.indirizzo = r.indirizzo;
  d.citta = r.citta;
  d.provincia = r.provincia;
  d.cap = r.cap;
  d.partita_iva = r.partita_iva;
  d.codice_fiscale = r.codice_fiscale;
  d.telefono = r.telefono;
  d.fax = r.fax;
  d.cellulare = r.cellulare;
  d.saldo_iniziale = r.saldo_iniziale;
  d.condizione_pagamento = r.condizione_pagamento;
  d.sconto1 = r.sconto1;
  d.sconto2 = r.sconto2;
  d.sconto3 = r.sconto3;
  d.proponi_sconti = r.proponi_sconti;
  d.listino = r.listino;
  d.note = r.note;
  for (int i = 1; i <= NUMERO_DESTINAZIONI; ++i) {
    d.dest_nome[i] = r.destinazione_nome[i];
    d.dest_indirizzo[i] = r.destinazione_indirizzo[i];
    d.dest_citta[i] = r.destinazione_citta[i];
  }
  return d;
}

void metti_dati_in_record(const TipoParte& t, const DatiAnagrafica& d, RecPianoConti& r) {
  // Every text as long as its field at most: what a caller hands over
  // beyond that is cut here, never stored whole.
  r.ragione_sociale = d.ragione_sociale.left(LUNGHEZZA_RAGIONE_SOCIALE);
  r.ragione_sociale2 = d.ragione_sociale2.left(30);
  r.indirizzo = d.indirizzo.left(30);
  r.citta = d.citta.left(25);
  r.provincia = d.provincia.left(2);
  r.cap = d.cap.left(5);
  r.partita_iva = d.partita_iva.left(11);
  r.codice_fiscale = d.codice_fiscale.left(16);
  r.telefono = d.telefono.left(24);
  r.fax = d.fax.left(24);
  r.cellulare = d.cellulare.left(24);
  r.saldo_iniziale = arrotonda_cent(d.saldo_iniziale);
  r.condizione_pagamento = d.condizione_pagamento;
  if (t.sconti) {
    r.sconto1 = d.sconto1;
    r.sconto2 = d.sconto2;
    r.sconto3 = d.sconto3;
    r.proponi_sconti = d.proponi_sconti;
  }
  r.listino = d.listino;
  r.note = d.note;
  r.natura = QStringLiteral("p");
  for (int i = 1; i <= NUMERO_DESTINAZIONI; ++i) {
    r.destinazione_nome[i] = d.dest_nome[i].left(30);
    r.destinazione_indirizzo[i] = d.dest_indirizzo[i].left(30);
    r.destinazione_citta[i] = d.dest_citta[i].left(30);
  }
  ricostruisci_chiavi_nome(r);
}

QString testo_sconto(int16_t valore) {
  if (valore == 0) return {};
  return valore > 0 ? QStringLiteral("+") + QString::number(valore) : QString::number(valore);
}

int16_t valore_sconto(const QString& testo) {
  bool ok = false;
  const int v = testo.trimmed().toInt(&ok);
  return ok ? static_cast<int16_t>(v) : int16_t(0);
}

QStringList descrizioni_condizioni_pagamento() {
  QStringList out;
  apri_codici_pag();
  if (stato_archivio != vmx::OK) return out;
  RecCodicePagamento c;
  const vmx::Status st = percorri(han_cpag, 1, c, [&] { out << c.descrizione; });
  // A list read in part would offer a choice that is not all of them.
  if (!esito_archivio(st, OP_LETTURA, 20, 1160)) out.clear();
  chiudi_codici_pag();
  return out;
}

UsoNome nome_in_uso(const QString& nome, const QString& escluso) {
  return nome_in_uso_in(han_pc, nome, escluso, 1161);
}

bool trova_parte(const TipoParte& t, const QString& nome, RecPianoConti& out) {
  return trova_parte_tra({QLatin1String(t.tipo_conto)}, nome, out);
}

Ricerca ricerca_parte_tra(const QStringList& tipi, const QString& nome, RecPianoConti& out, QString* codice) {
  const Ricerca letta = cerca(han_pc, 1, nome, out, codice);
  if (!letta.letta(OP_LETTURA, 1, 1166)) return letta;
  if (letta.trovato() && !tipi.contains(out.tipo_conto)) return Ricerca(vmx::NON_TROVATO);
  return letta;
}

bool trova_parte_tra(const QStringList& tipi, const QString& nome, RecPianoConti& out, QString* codice) {
  return ricerca_parte_tra(tipi, nome, out, codice).trovato();
}

Ricerca ricerca_parte(const TipoParte& t, const QString& nome, RecPianoConti& out) {
  return ricerca_parte_tra({QLatin1String(t.tipo_conto)}, nome, out);
}

namespace {

// The name is the account's key: one longer than its field is refused, not
// cut (a cut name could be another's). The opening balance takes eight
// integer digits.
bool dati_nei_limiti(const DatiAnagrafica& d) {
  if (d.ragione_sociale.size() > LUNGHEZZA_RAGIONE_SOCIALE) {
    rifiuta(QStringLiteral("La ragione sociale può avere al massimo 30 caratteri"), QStringLiteral("Errore"));
    return false;
  }
  if (!std::isfinite(d.saldo_iniziale) || !importo_nei_limiti(arrotonda_cent(d.saldo_iniziale), LIMITI_OTTO_CIFRE)) {
    rifiuta(QStringLiteral("Il saldo iniziale deve essere compreso tra -99.999.999,99 e 99.999.999,99"),
            QStringLiteral("Errore"));
    return false;
  }
  return true;
}

}  // namespace

EsitoParte registra_nuova_parte(const TipoParte& t, const DatiAnagrafica& d) {
  if (d.ragione_sociale.trimmed().isEmpty()) {
    rifiuta(QStringLiteral("Non è stata inserita la ragione sociale"), QString());
    return EsitoParte::NomeMancante;
  }
  if (!dati_nei_limiti(d)) return EsitoParte::DatiErrati;
  switch (nome_in_uso(d.ragione_sociale)) {
    case UsoNome::InUso:
      rifiuta(QStringLiteral("Già registrato"), QStringLiteral("Errore"));
      return EsitoParte::NomeDoppio;
    case UsoNome::Ignoto:  // the failed read is told: it is the refusal
      return EsitoParte::Fallito;
    case UsoNome::Libero:
      break;
  }
  RecPianoConti r;
  r.tipo_conto = QLatin1String(t.tipo_conto);
  metti_dati_in_record(t, d, r);
  r.progressivo_dare = r.progressivo_avere = 0;
  r.saldo_finale = r.saldo_iniziale;

  AnnoSuccessivo prossimo;
  auto fallito = [&](vmx::Status st) {
    stato_archivio = st;
    non_registrato(t);
    return EsitoParte::Fallito;
  };
  // Next year there but not open: the party would be missing from it.
  if (prossimo.stato != vmx::OK) {
    (void)esito_archivio(prossimo.stato, OP_APERTURA, prossimo.archivio, 1154);  // told; refused below
    return fallito(prossimo.stato);
  }
  // The counters' locks first (a lock not granted in time has said so
  // already), then one registration that takes the code, so a registration
  // that fails gives its code back.
  if (!blocca_record(han_pr, QStringLiteral("conto"), ARCHIVIO_PROGRESSIVI)) return EsitoParte::Fallito;
  struct Sblocca {
    // The lock goes with the registration, whatever its outcome: nothing to tell.
    ~Sblocca() { (void)vmx::VmxUnlock(han_pr, QStringLiteral("conto")); }
  } sblocca;
  if (prossimo.aperto && !prossimo.blocca_contatore()) return fallito(vmx::BLOCCATO);
  std::vector<vmx::Handle> archivi{han_pc, han_pr};
  if (prossimo.aperto) archivi.insert(archivi.end(), {prossimo.pc, prossimo.pr});
  vmx::Registrazione reg(archivi);
  // A begin refused (a turn not come, a year this station may only read)
  // is told with its reason.
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 1153)) return fallito(reg.stato());
  for (;;) {
    const int32_t n = prendi_numero(QStringLiteral("conto"), 1150, 1151, true);
    if (n < 0) return fallito(stato_archivio);
    const QString codice = codice_conto(n);
    deriva_campi_conto(r, codice, nullptr, QString());
    // The same code in both years, so the year opening finds the account.
    if (prossimo.aperto) {
      const vmx::Status cercato = prossimo.cerca_codice(codice);
      if (cercato == vmx::OK) continue;
      if (cercato != vmx::NON_TROVATO) {
        (void)esito_archivio(cercato, OP_LETTURA, ARCHIVIO_PIANO_CONTI, 1162);  // told; the registration fails
        return fallito(cercato);
      }
    }
    const vmx::Status inserito = scrivi(han_pc, codice, r, vmx::PUT_AGGIUNGI);
    if (inserito == vmx::DOPPIO) continue;  // taken by another station: the next number
    segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 1152);
    if (inserito != vmx::OK) return fallito(inserito);
    if (prossimo.aperto) {
      const UsoNome uso = nome_in_uso_in(prossimo.pc, r.ragione_sociale, QString(), 1163);
      if (uso == UsoNome::Ignoto) return fallito(stato_archivio);
      if (uso == UsoNome::Libero) {
        const vmx::Status copiato = scrivi(prossimo.pc, codice, r, vmx::PUT_AGGIUNGI);
        if (copiato == vmx::DOPPIO) {
          // Taken there meanwhile: this code is not ours, the next one may be.
          const vmx::Status tolto = vmx::VmxDelete(han_pc, codice);
          if (tolto != vmx::OK) {
            (void)esito_archivio(tolto, OP_CANCELLAZIONE, ARCHIVIO_PIANO_CONTI, 1168);  // told; rolled back
            return fallito(tolto);
          }
          continue;
        }
        if (copiato != vmx::OK) {
          (void)esito_archivio(copiato, OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 1164);  // told; rolled back
          return fallito(copiato);
        }
      }
      const vmx::Status alzato = prossimo.alza_contatore(n);
      if (alzato != vmx::OK) {
        (void)esito_archivio(alzato, OP_REGISTRAZIONE, ARCHIVIO_PROGRESSIVI, 1165);  // told; rolled back
        return fallito(alzato);
      }
    }
    const vmx::Status fatto = reg.commit();
    if (!esito_archivio(fatto == vmx::OK ? vmx::VmxFlush(han_pc) : fatto, OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI,
                        1153) &&
        fatto != vmx::OK)
      return fallito(fatto);
    pc_scrittura = r;
    chiave_appoggio = codice;
    stato_archivio = vmx::OK;
    return EsitoParte::Registrato;
  }
}

EsitoParte varia_parte(const TipoParte& t, const QString& codice, const QString& nome_caricato,
                       const DatiAnagrafica& d) {
  if (d.ragione_sociale.trimmed().isEmpty()) {
    rifiuta(QStringLiteral("Non è stata inserita la ragione sociale"), QStringLiteral("Errore"));
    return EsitoParte::NomeMancante;
  }
  if (!dati_nei_limiti(d)) return EsitoParte::DatiErrati;
  const bool cambiato = d.ragione_sociale.toUpper() != nome_caricato.toUpper();
  if (cambiato) {
    switch (nome_in_uso(d.ragione_sociale, codice)) {
      case UsoNome::InUso:
        rifiuta(QStringLiteral("Descrizione già registrata"), QStringLiteral("Errore"));
        return EsitoParte::NomeDoppio;
      case UsoNome::Ignoto:  // the failed read is told: it is the refusal
        return EsitoParte::Fallito;
      case UsoNome::Libero:
        break;
    }
    messaggi().beep();
    const int risposta = mostra_messaggio(
        QStringLiteral("La ragione sociale è stata cambiata. Se sono state già effettuate delle registrazioni "
                       "contabili la nuova descrizione avrà effetto retroattivo anche su queste. Confermare "
                       "l'operazione ?"),
        292, QString());
    if (risposta != RISPOSTA_SI) return EsitoParte::Rinuncia;
  }
  auto fallito = [](vmx::Status st) {
    stato_archivio = st;
    mostra_messaggio(QStringLiteral("Le modifiche non sono state registrate: i dati inseriti restano nella finestra."),
                     48, QStringLiteral("Errore"));
    return EsitoParte::Fallito;
  };
  // The account's lock keeps a posting of another station out between the
  // read and the rewrite, so its totals are not overwritten.
  if (!blocca_record(han_pc, codice, ARCHIVIO_PIANO_CONTI)) return EsitoParte::Fallito;
  struct Sblocca {
    QString c;
    // The lock goes with the registration, whatever its outcome: nothing to tell.
    ~Sblocca() { (void)vmx::VmxUnlock(han_pc, c); }
  } sblocca{codice};
  vmx::Registrazione reg{han_pc};
  if (reg.stato() != vmx::OK) return fallito(reg.stato());
  const vmx::Status letto = leggi(han_pc, 0, vmx::GET_UGUALE, codice, pc_lettura);
  if (letto != vmx::OK || pc_lettura.tipo_conto != QLatin1String(t.tipo_conto)) {
    const vmx::Status st = letto == vmx::OK ? vmx::NON_TROVATO : letto;
    (void)esito_archivio(st, OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 1158);  // told; refused below
    return fallito(st);
  }
  RecPianoConti nuovo = pc_lettura;
  metti_dati_in_record(t, d, nuovo);
  aggiorna_saldo_finale(nuovo);
  const vmx::Status scritto = riscrivi(han_pc, pc_lettura, nuovo);
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 1158);
  if (scritto != vmx::OK) return fallito(scritto);
  const vmx::Status fatto = reg.commit();
  if (!esito_archivio(fatto == vmx::OK ? vmx::VmxFlush(han_pc) : fatto, OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI,
                      1159) &&
      fatto != vmx::OK)
    return fallito(fatto);
  pc_scrittura = nuovo;
  stato_archivio = vmx::OK;
  return EsitoParte::Registrato;
}

}  // namespace tarvo
