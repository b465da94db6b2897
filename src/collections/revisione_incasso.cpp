#include "collections/revisione_incasso.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "collections/fatture_differite.h"
#include "collections/scrittura_incasso.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/apertura.h"
#include "core/record/contabilita.h"
#include "core/servizi/scadenze.h"
#include "duedates/rate_riportate.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_PIANO_CONTI = 1;

// Report positions of the revision of each kind: the registration's steps
// from `base`, the load and the undo after them, the lines of a negative
// discount from `negativi`.
struct PosizioniRevisione {
  PosizioniIncasso registrazione;
  PosizioniAnnullamento annullamento;
  int16_t testata = 0;        // first line read at the load
  int16_t contropartita = 0;  // its account read at the load
};

PosizioniRevisione posizioni_revisione(TipoIncasso t) {
  const int16_t b = t == TipoIncasso::Incasso ? 603 : 628;
  const int16_t n = t == TipoIncasso::Incasso ? 352 : 209;
  PosizioniRevisione p;
  PosizioniIncasso& r = p.registrazione;
  r.giornale.numero = b;
  r.giornale.riga = {b, int16_t(b + 1), int16_t(b + 3)};
  r.contropartita = int16_t(b + 2);
  r.fattura = {int16_t(b + 4), int16_t(b + 5), int16_t(b + 7)};
  r.parte = int16_t(b + 6);
  r.abbuono_parte = {int16_t(b + 8), int16_t(b + 9), int16_t(b + 11)};
  r.abbuono_conto = {int16_t(b + 12), int16_t(b + 13), int16_t(b + 14)};
  r.abbuono_parte_negativo = {n, int16_t(n + 1), int16_t(n + 3)};
  r.abbuono_conto_negativo = {int16_t(n + 4), int16_t(n + 5), int16_t(n + 6)};
  r.giornale.lettura_dati = int16_t(b + 15);
  r.giornale.scrittura_dati = int16_t(b + 16);
  r.giornale.copia = int16_t(b + 17);
  r.giornale.sblocco = int16_t(b + 18);
  r.saldo = int16_t(b + 17);
  p.testata = int16_t(b + 19);
  p.contropartita = int16_t(b + 20);
  p.annullamento = {int16_t(b + 21), int16_t(b + 22), int16_t(b + 23), int16_t(b + 24)};
  return p;
}

void rifiuta_revisione(const QString& testo, const QString& titolo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
}

QString data_mostrata(const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); }

// The name of account `codice` into `nome` (empty for an account no longer
// in the chart); a failed read is reported at `posizione` and answers false.
[[nodiscard]] bool nome_conto(const QString& codice, int16_t posizione, QString& nome) {
  RecPianoConti conto;
  const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, codice, conto);
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PIANO_CONTI, posizione);
  nome = st == vmx::OK ? conto.ragione_sociale : QString();
  return st == vmx::OK || st == vmx::NON_TROVATO;
}

// An instalment the undone registration had settled, and the row that did;
// for a part payment, the amount it had taken off the instalment instead.
struct Riaperta {
  int riga;
  QString chiave;
  Valuta restituito;
};

// What stopped a registration after it began, to be said once it is rolled back.
struct Interruzione {
  QString testo;
  int riga = -1;
};

// True when `vecchio` has the form of a part payment: the counter-account
// line and one party line, one kept row with an amount above 0 and no
// discount.
bool forma_acconto(const IncassoRegistrato& vecchio) {
  int righe = 0;
  for (const RigaIncasso& r : vecchio.campi.righe)
    if (!r.importo_testo.isEmpty()) ++righe;
  const RigaIncasso& r = vecchio.campi.righe[0];
  return vecchio.chiavi.size() == 2 && righe == 1 && r.importo > 0 && r.abbuono == 0;
}

// The instalments `vecchio` settled: for each of its rows with an amount
// above 0, the first instalment of its party (in due-date order) with the
// row's invoice number and date, settled on its registration date, for no
// more than the row and its discount, and not taken by an earlier row. A
// part payment settled none: its row's amount goes back to the first open
// instalment of its invoice, the one that kept the residue.
// False when the party's instalments could not be read whole (reported):
// which ones the registration settled cannot be told then.
[[nodiscard]] bool partite_saldate(TipoIncasso t, const IncassoRegistrato& vecchio, std::vector<Riaperta>& out) {
  out.clear();
  if (vecchio.codice_parte.isEmpty()) return true;
  const int16_t archivio = registro_scadenze(descrittore_incasso(t).scadenzario).archivio;
  auto presa = [&](const VoceScadenza& v) {
    return std::any_of(out.begin(), out.end(), [&](const Riaperta& x) { return x.chiave == v.chiave; });
  };
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    const RigaIncasso& r = vecchio.campi.righe[i];
    if (r.importo <= 0) continue;
    const Valuta coperto = copertura_riga(r);
    const vmx::Status st = scorri_partite_parte(t, vecchio.codice_parte, [&](const VoceScadenza& v) {
      if (presa(v) || v.data_saldo != vecchio.data_registrazione || !stessa_fattura(t, v, r) ||
          Valuta::da_double(v.importo) > coperto)
        return true;
      out.push_back({i, v.chiave, Valuta()});
      return false;
    });
    if (!esito_archivio(st, OP_LETTURA, archivio, 29778)) return false;
  }
  if (out.empty() && forma_acconto(vecchio)) {
    const RigaIncasso& r = vecchio.campi.righe[0];
    const vmx::Status st = scorri_partite_parte(t, vecchio.codice_parte, [&](const VoceScadenza& v) {
      if (!v.aperta() || v.importo <= 0 || !stessa_fattura(t, v, r)) return true;
      out.push_back({0, v.chiave, Valuta::da_double(r.importo)});
      return false;
    });
    if (!esito_archivio(st, OP_LETTURA, archivio, 29778)) return false;
  }
  return true;
}

// Rewrites instalment `chiave` of the kind's ledger (open) with the amount
// `importo`, every other field as read. Leaves the status in stato_archivio.
vmx::Status imposta_importo(TipoIncasso t, const QString& chiave, Valuta importo) {
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  VoceScadenza v;
  if (leggi_scadenza(s, chiave, v) != vmx::OK) return stato_archivio;
  return riscrivi_scadenza_letta(s, importo.a_double(), v.data_scadenza);
}

// Takes `vecchio` out of the books inside `g`: its lines reversed and
// deleted, its kept grid rows deleted, the instalments it settled opened
// again (returned). False when `g` failed (reported) or when the lines are
// no longer those read (`interruzione` says so).
bool annulla_incasso(RegistrazioneGiornale& g, TipoIncasso t, const IncassoRegistrato& vecchio,
                     const PosizioniRevisione& p, std::vector<Riaperta>& riaperte, Interruzione& interruzione) {
  const std::vector<RecMovContabili> righe = g.annulla(vecchio.numero, nullptr, p.annullamento);
  if (!g.riuscita()) return false;
  std::vector<QString> chiavi;
  for (const RecMovContabili& r : righe) chiavi.push_back(r.chiave_letta());
  if (chiavi != vecchio.chiavi) {
    interruzione.testo = QStringLiteral("La registrazione è stata modificata o eliminata da un'altra postazione.");
    return false;
  }
  g.annulla_copie_righe(vecchio.numero, p.annullamento.cancella);
  if (!g.riuscita()) return false;
  if (!partite_saldate(t, vecchio, riaperte)) return false;
  const int16_t archivio = registro_scadenze(descrittore_incasso(t).scadenzario).archivio;
  for (const Riaperta& x : riaperte) {
    VoceScadenza v;
    vmx::Status st = vmx::OK;
    if (x.restituito == Valuta()) st = imposta_saldo(t, x.chiave, QString());
    else if ((st = leggi_scadenza(descrittore_incasso(t).scadenzario, x.chiave, v)) == vmx::OK)
      st = riscrivi_scadenza_letta(descrittore_incasso(t).scadenzario,
                                   (Valuta::da_double(v.importo) + x.restituito).a_double(), v.data_scadenza);
    if (st != vmx::OK) {
      segnala_errore_archivio(OP_REGISTRAZIONE, archivio, p.annullamento.cancella);
      return false;
    }
  }
  return true;
}

// Settles, for each row of `m` with an amount above 0, the open instalment
// of the party it names: the one the same row settled before when it still
// names it, else the first in due-date order not taken by an earlier row.
// A row that was a part payment and is still less than its instalment takes
// its amount off it again, leaving the residue open. False when another row
// is less than its instalment (`interruzione`) or a rewrite failed
// (reported).
bool salda_righe(TipoIncasso t, const Incasso& m, const QString& codice_parte, const std::vector<Riaperta>& riaperte,
                 int16_t posizione, Interruzione& interruzione) {
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  const QString data_saldo = data_a_chiave(m.data_registrazione);
  std::vector<QString> prese;
  auto libera = [&](const VoceScadenza& v) {
    return v.aperta() && v.codice_parte == codice_parte && std::find(prese.begin(), prese.end(), v.chiave) == prese.end();
  };
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    const RigaIncasso& r = m.righe[i];
    if (r.importo <= 0) continue;
    std::optional<VoceScadenza> scelta;
    bool acconto = false;
    for (const Riaperta& x : riaperte) {
      VoceScadenza v;
      if (x.riga == i && leggi_scadenza(s, x.chiave, v) == vmx::OK && libera(v) && stessa_fattura(t, v, r)) {
        scelta = v;
        acconto = x.restituito != Valuta();
      }
    }
    if (!scelta) {
      const vmx::Status st = scorri_partite_parte(t, codice_parte, [&](const VoceScadenza& v) {
        if (!libera(v) || v.importo <= 0 || !stessa_fattura(t, v, r)) return true;
        scelta = v;
        return false;
      });
      // An open instalment of the invoice may be where the read failed.
      if (!esito_archivio(st, OP_LETTURA, registro_scadenze(s).archivio, 29779)) return false;
    }
    if (!scelta) continue;  // an invoice without an open instalment
    const Valuta rata = Valuta::da_double(scelta->importo);
    const Valuta coperto = copertura_riga(r);
    if (coperto < rata && !acconto) {
      interruzione = {messaggio_rata_parziale(t, r.numero), i};
      return false;
    }
    const vmx::Status st = coperto < rata ? imposta_importo(t, scelta->chiave, rata - coperto)
                                          : imposta_saldo(t, scelta->chiave, data_saldo);
    if (st != vmx::OK) {
      segnala_errore_archivio(OP_REGISTRAZIONE, registro_scadenze(s).archivio, posizione);
      return false;
    }
    prese.push_back(scelta->chiave);
  }
  return true;
}

}  // namespace

bool carica_incasso(TipoIncasso t, const QString& numero, IncassoRegistrato& out) {
  out = IncassoRegistrato{};
  const PosizioniRevisione p = posizioni_revisione(t);
  if (numero.isEmpty()) return false;
  const std::vector<RecMovContabili> righe = leggi_righe_registrazione(numero, p.testata);
  if (righe.empty()) return false;
  const RecMovContabili& prima = righe.front();
  out.numero = numero;
  out.data_registrazione = prima.data_registrazione;
  for (const RecMovContabili& r : righe) out.chiavi.push_back(r.chiave_letta());
  Incasso& m = out.campi;
  m.data_registrazione = data_mostrata(prima.data_registrazione);
  m.numero_documento = formatta(valore_testo(prima.numero_documento), QStringLiteral("######"));
  m.data_documento = data_mostrata(prima.data_documento);
  m.descrizione = prima.descrizione;
  // What cannot be read whole is not shown for revision: a part would be
  // stored back as the whole.
  if (!nome_conto(prima.codice_conto, p.contropartita, m.contropartita)) return false;
  m.importo = descrittore_incasso(t).contropartita_in_dare ? prima.dare : prima.avere;
  m.importo_testo = formatta(m.importo, QStringLiteral("0.00"));
  if (righe.size() > 1) {
    out.codice_parte = righe[1].codice_conto;
    if (!nome_conto(out.codice_parte, p.annullamento.conto, m.intestatario)) return false;
  }
  const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(numero, p.testata);
  if (stato_archivio != vmx::OK) return false;
  for (int i = 0; i < int(copie.size()) && i < RIGHE_INCASSO; ++i) {
    RigaIncasso& r = m.righe[i];
    r.numero = copie[i].colonna1;
    r.data_fattura = copie[i].colonna2;
    r.importo_testo = copie[i].colonna3;
    r.importo = valore_importo(r.importo_testo);
    r.abbuono_testo = copie[i].colonna4;
    r.abbuono = valore_importo(r.abbuono_testo);
  }
  return true;
}

QString testo_sbilancio(Valuta differenza) {
  // Thousandths, cut (not rounded) as the check compares them.
  int64_t millesimi = std::abs(differenza.unita()) / 10;
  if (millesimi == 0) return {};
  QString testo = QString::number(millesimi / 1000);
  if (testo == QLatin1String("0")) testo.clear();
  if (const int64_t resto = millesimi % 1000) {
    QString decimali = QString::number(resto).rightJustified(3, QLatin1Char('0'));
    while (decimali.endsWith(QLatin1Char('0'))) decimali.chop(1);
    testo += QLatin1Char('.') + decimali;
  }
  return QLatin1Char(' ') + testo;
}

EsitoIncasso revisiona_incasso(TipoIncasso t, const IncassoRegistrato& vecchio, Incasso& m) {
  EsitoIncasso esito;
  const PosizioniRevisione p = posizioni_revisione(t);
  if (m.data_documento.trimmed().isEmpty() || m.data_documento == QLatin1String("__/__/____") ||
      m.data_documento == maschera_data)
    m.data_documento = m.data_registrazione;
  if (!controlla_ingresso_incasso(m, esito)) return esito;
  if (!controlla_campi_incasso(t, m, esito)) return esito;
  Valuta somma;
  for (const RigaIncasso& r : m.righe) somma += Valuta::da_double(r.importo);
  const QString sbilancio = testo_sbilancio(somma - Valuta::da_double(m.importo));
  if (!sbilancio.isEmpty()) {
    rifiuta_revisione(sbilancio, QStringLiteral("SBILANCIO"));
    return esito;
  }
  // A negative row would count in the amount but get no journal line.
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    if (m.righe[i].importo < 0) {
      rifiuta_revisione(QStringLiteral("L'IMPORTO DI UNA FATTURA NON PUO' ESSERE NEGATIVO"), QStringLiteral("Errore"));
      esito.campo = CampoIncasso::ImportoRiga;
      esito.riga = i;
      return esito;
    }
  }
  QString codice_parte, codice_contro;
  if (!conti_incasso(t, m, p.registrazione, codice_parte, codice_contro, esito)) return esito;
  esito.codice_intestatario = codice_parte;
  if (!controlla_fatture_differite(t, m, codice_parte, {}, {}, esito)) return esito;
  // The party's open instalments before, to tell those the next year still
  // holds open; read in part, they are told and register nothing, as the
  // instalments the registration reads would be.
  std::vector<VoceScadenza> aperte;
  if (!leggi_partite_aperte(t, codice_parte, aperte)) return esito;

  Interruzione interruzione;
  const bool fatto = registra_nel_giornale(t, p.registrazione.giornale, [&](RegistrazioneGiornale& g) {
    std::vector<Riaperta> riaperte;
    if (!annulla_incasso(g, t, vecchio, p, riaperte, interruzione)) return false;
    esito.numero = scrivi_incasso(g, t, m, codice_parte, codice_contro, p.registrazione);
    return g.riuscita() && salda_righe(t, m, codice_parte, riaperte, p.registrazione.saldo, interruzione);
  });
  if (!fatto) {
    esito.numero.clear();
    if (!interruzione.testo.isEmpty()) {
      rifiuta_revisione(interruzione.testo, QStringLiteral("Errore"));
      if (interruzione.riga >= 0) {
        esito.campo = CampoIncasso::ImportoRiga;
        esito.riga = interruzione.riga;
      }
    }
    return esito;
  }
  esito.registrato = true;
  avvisa_rate_riportate(descrittore_incasso(t).scadenzario, aperte);
  return esito;
}

bool elimina_incasso(TipoIncasso t, const IncassoRegistrato& vecchio) {
  if (mostra_messaggio(QStringLiteral("Eliminare la registrazione?"), 292, QString()) != RISPOSTA_SI) return false;
  const PosizioniRevisione p = posizioni_revisione(t);
  Interruzione interruzione;
  const bool fatto = registra_nel_giornale(t, p.registrazione.giornale, [&](RegistrazioneGiornale& g) {
    std::vector<Riaperta> riaperte;
    return annulla_incasso(g, t, vecchio, p, riaperte, interruzione);
  });
  if (!interruzione.testo.isEmpty()) rifiuta_revisione(interruzione.testo, QStringLiteral("Errore"));
  return fatto;
}

}  // namespace tarvo
