#include "collections/revisione_incasso.h"

#include <algorithm>
#include <array>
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
#include "core/record/scadenze.h"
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

// What the undone registration did to one instalment, and the row that did
// it (-1 when no row of it names the instalment's invoice): settled it, or
// as a part payment took `restituito` off it.
struct Riaperta {
  int riga = -1;
  QString chiave;
  bool acconto = false;
  Valuta restituito;
};

// What undoing a registration gives back.
struct Disfatto {
  std::vector<Riaperta> riaperte;
  // A part payment stored before the instalments kept what each
  // registration did, whose invoice has instalments none of which can take
  // its amount back (its residue settled since): its row, told once the
  // registration is undone.
  std::optional<RigaIncasso> non_restituito;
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

// The party's instalments of the kind's ledger (open), in due-date order.
// False when they could not be read whole (reported at `posizione`).
[[nodiscard]] bool rate_della_parte(TipoIncasso t, const QString& codice_parte, int16_t posizione,
                                    std::vector<VoceScadenza>& out) {
  out.clear();
  if (codice_parte.isEmpty()) return true;
  const vmx::Status st = scorri_partite_parte(t, codice_parte, [&](const VoceScadenza& v) {
    out.push_back(v);
    return true;
  });
  if (esito_archivio(st, OP_LETTURA, registro_scadenze(descrittore_incasso(t).scadenzario).archivio, posizione))
    return true;
  out.clear();
  return false;
}

// What `vecchio` did to the party's instalments `rate`: every instalment
// whose registrations name it, as they say. Where none does (a registration
// stored before the instalments kept that), the instalments that name no
// registration are matched as the books allow: for each row with an amount
// above 0, the first instalment with the row's invoice number and date,
// settled on its registration date, for no more than the row and its
// discount, and not taken by an earlier row; a registration that settled
// none and has the form of a part payment gave its amount back to the first
// open instalment of its invoice, the one that kept the residue.
Disfatto cosa_fece(TipoIncasso t, const IncassoRegistrato& vecchio, const std::vector<VoceScadenza>& rate) {
  Disfatto out;
  auto riga_di = [&](const VoceScadenza& v) {
    for (int i = 0; i < RIGHE_INCASSO; ++i)
      if (vecchio.campi.righe[i].importo > 0 && stessa_fattura(t, v, vecchio.campi.righe[i])) return i;
    return -1;
  };
  for (const VoceScadenza& v : rate) {
    const TracciaRata traccia = TracciaRata::da_testo(v.registrazioni);
    if (const TracciaRata::Voce* e = traccia.di(vecchio.numero))
      out.riaperte.push_back({riga_di(v), v.chiave, e->acconto, Valuta::da_unita(e->centesimi * 100)});
  }
  if (!out.riaperte.empty()) return out;

  auto libera = [&](const VoceScadenza& v) {
    return TracciaRata::da_testo(v.registrazioni).vuota() &&
           std::none_of(out.riaperte.begin(), out.riaperte.end(), [&](const Riaperta& x) { return x.chiave == v.chiave; });
  };
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    const RigaIncasso& r = vecchio.campi.righe[i];
    if (r.importo <= 0) continue;
    const Valuta coperto = copertura_riga(r);
    for (const VoceScadenza& v : rate) {
      if (!libera(v) || v.data_saldo != vecchio.data_registrazione || !stessa_fattura(t, v, r) ||
          Valuta::da_double(v.importo) > coperto)
        continue;
      out.riaperte.push_back({i, v.chiave, false, Valuta()});
      break;
    }
  }
  if (!out.riaperte.empty() || !forma_acconto(vecchio)) return out;
  const RigaIncasso& r = vecchio.campi.righe[0];
  for (const VoceScadenza& v : rate) {
    if (!libera(v) || !v.aperta() || v.importo <= 0 || !stessa_fattura(t, v, r)) continue;
    out.riaperte.push_back({0, v.chiave, true, Valuta::da_double(r.importo)});
    return out;
  }
  if (std::any_of(rate.begin(), rate.end(), [&](const VoceScadenza& v) { return stessa_fattura(t, v, r); }))
    out.non_restituito = r;
  return out;
}

// The party's instalments as they will be once `fatto` is undone: each
// settlement open again, each part payment's amount back on its instalment,
// or open as a new instalment of its invoice (no key) when that one is
// settled.
std::vector<VoceScadenza> dopo_annullo(std::vector<VoceScadenza> rate, const Disfatto& fatto) {
  for (const Riaperta& x : fatto.riaperte) {
    auto v = std::find_if(rate.begin(), rate.end(), [&](const VoceScadenza& r) { return r.chiave == x.chiave; });
    if (v == rate.end()) continue;
    if (!x.acconto) {
      v->data_saldo.clear();
    } else if (v->aperta()) {
      v->importo = (Valuta::da_double(v->importo) + x.restituito).a_double();
    } else if (x.restituito != Valuta()) {
      VoceScadenza nuova = *v;
      nuova.chiave.clear();
      nuova.data_saldo.clear();
      nuova.importo = x.restituito.a_double();
      rate.push_back(nuova);
    }
  }
  return rate;
}

// A new open instalment of the invoice of `v` (party, number, invoice date,
// due date, payment type) for `importo`, under the next number of the
// ledger's counter, taken under its lock; the key stored, empty after a
// failure (reported at `posizione`).
QString riapri_in_nuova_rata(TipoIncasso t, const VoceScadenza& v, Valuta importo, int16_t posizione) {
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  return memorizza_scadenza(s,
                            prepara_scadenza(s, v.numero_fattura, v.data_fattura, v.codice_parte,
                                             RataScadenza{importo.a_double(), v.data_scadenza}, v.tipo_pagamento),
                            posizione, posizione);
}

// Takes `vecchio` out of the books inside `g`: its lines reversed and
// deleted, its kept grid rows deleted, and what it did to the instalments
// given back (`fatto`): a settlement open again, a part payment's amount
// back on its instalment, or, when that one was settled since, open again
// as a new instalment of the same invoice (its key in the Riaperta); the
// registration's entry taken off each instalment. False when `g` failed
// (reported) or when the lines are no longer those read (`interruzione`
// says so).
bool annulla_incasso(RegistrazioneGiornale& g, TipoIncasso t, const IncassoRegistrato& vecchio,
                     const PosizioniRevisione& p, Disfatto& fatto, Interruzione& interruzione) {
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
  std::vector<VoceScadenza> rate;
  if (!rate_della_parte(t, vecchio.codice_parte, 29778, rate)) return false;
  fatto = cosa_fece(t, vecchio, rate);
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  const int16_t archivio = registro_scadenze(s).archivio;
  for (Riaperta& x : fatto.riaperte) {
    VoceScadenza v;
    vmx::Status st = leggi_scadenza(s, x.chiave, v);
    bool nuova = false;
    if (st == vmx::OK) {
      TracciaRata traccia = TracciaRata::da_testo(v.registrazioni);
      traccia.togli(vecchio.numero);
      v.registrazioni = traccia.testo();
      if (!x.acconto) v.data_saldo.clear();
      else if (v.aperta()) v.importo = (Valuta::da_double(v.importo) + x.restituito).a_double();
      else nuova = x.restituito != Valuta();
      st = riscrivi_voce_letta(s, v);
    }
    if (st != vmx::OK) {
      segnala_errore_archivio(OP_REGISTRAZIONE, archivio, p.annullamento.cancella);
      return false;
    }
    if (nuova && (x.chiave = riapri_in_nuova_rata(t, v, x.restituito, p.annullamento.cancella)).isEmpty())
      return false;
  }
  return true;
}

// Settles, for each row of `m` with an amount above 0, the open instalment
// of the party it names, of the invoice `scelte` holds it to where that is
// given: the one the same row settled before when it still names it, else
// the first in due-date order not taken by an earlier row. A row that was a
// part payment and is still less than its instalment takes its amount off
// it again, leaving the residue open. Each instalment names registration
// `numero`. False when another row is less than its instalment
// (`interruzione`) or a rewrite failed (reported).
bool salda_righe(TipoIncasso t, const Incasso& m, const QString& numero, const QString& codice_parte,
                 const std::vector<Riaperta>& riaperte, const std::array<QString, RIGHE_INCASSO>& scelte,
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
    auto della_riga = [&](const VoceScadenza& v) {
      return libera(v) && stessa_fattura(t, v, r) && (scelte[i].isEmpty() || v.numero_fattura == scelte[i]);
    };
    std::optional<VoceScadenza> scelta;
    bool acconto = false;
    for (const Riaperta& x : riaperte) {
      VoceScadenza v;
      if (x.riga == i && leggi_scadenza(s, x.chiave, v) == vmx::OK && della_riga(v)) {
        scelta = v;
        acconto = x.acconto;
      }
    }
    if (!scelta) {
      const vmx::Status st = scorri_partite_parte(t, codice_parte, [&](const VoceScadenza& v) {
        if (!della_riga(v) || v.importo <= 0) return true;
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
    const vmx::Status st = coperto < rata ? riduci_rata(t, scelta->chiave, rata - coperto, scelta->data_scadenza, numero)
                                          : salda_rata(t, scelta->chiave, data_saldo, numero);
    if (st != vmx::OK) {
      segnala_errore_archivio(OP_REGISTRAZIONE, registro_scadenze(s).archivio, posizione);
      return false;
    }
    prese.push_back(scelta->chiave);
  }
  return true;
}

// Before a revision registers: where a row's number and date name open
// instalments of two invoices once `vecchio` is undone, the invoice it
// settles (scegli_fatture), a row that names the invoice it settled before
// kept to it. The party's instalments are read on the ledger opened here
// (a failure told). False when they cannot be read or the user chose none.
[[nodiscard]] bool fatture_della_revisione(TipoIncasso t, const IncassoRegistrato& vecchio, const Incasso& m,
                                           const QString& codice_parte, std::array<QString, RIGHE_INCASSO>& scelte) {
  const RegistroScadenze& reg = registro_scadenze(descrittore_incasso(t).scadenzario);
  reg.apri();
  if (stato_archivio != vmx::OK) return false;  // told by the open
  std::vector<VoceScadenza> rate;
  const bool lette = rate_della_parte(t, codice_parte, 29779, rate);
  reg.chiudi();
  if (!lette) return false;
  if (vecchio.codice_parte == codice_parte) {
    const Disfatto fatto = cosa_fece(t, vecchio, rate);
    rate = dopo_annullo(std::move(rate), fatto);
    for (const Riaperta& x : fatto.riaperte) {
      if (x.riga < 0 || m.righe[x.riga].importo <= 0) continue;
      for (const VoceScadenza& v : rate)
        if (v.chiave == x.chiave && stessa_fattura(t, v, m.righe[x.riga])) scelte[x.riga] = v.numero_fattura;
    }
  }
  return scegli_fatture(
      t, m, rate,
      [&](int i, const VoceScadenza& v) { return v.importo > 0 && stessa_fattura(t, v, m.righe[i]); }, scelte);
}

// The part payment stored before the instalments kept what it did, whose
// amount no instalment could take back: told, once it is undone.
void avvisa_non_restituito(const Disfatto& fatto) {
  if (!fatto.non_restituito) return;
  const RigaIncasso& r = *fatto.non_restituito;
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Nessuna rata aperta della fattura n. ") + r.numero.trimmed() +
                       QStringLiteral(" del ") + r.data_fattura +
                       QStringLiteral(" può riprendere l'importo dell'acconto (") +
                       formatta(r.importo, QStringLiteral("##,###,##0.00")) +
                       QStringLiteral("): lo scadenzario non viene aggiornato. Correggere le rate della fattura "
                                      "nello scadenzario."),
                   48, QStringLiteral("Attenzione"));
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

  std::array<QString, RIGHE_INCASSO> scelte;
  if (!fatture_della_revisione(t, vecchio, m, codice_parte, scelte)) return esito;

  Interruzione interruzione;
  Disfatto disfatto;
  const bool fatto = registra_nel_giornale(t, p.registrazione.giornale, [&](RegistrazioneGiornale& g) {
    if (!annulla_incasso(g, t, vecchio, p, disfatto, interruzione)) return false;
    esito.numero = scrivi_incasso(g, t, m, codice_parte, codice_contro, p.registrazione);
    return g.riuscita() &&
           salda_righe(t, m, esito.numero, codice_parte, disfatto.riaperte, scelte, p.registrazione.saldo,
                       interruzione);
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
  avvisa_non_restituito(disfatto);
  avvisa_rate_riportate(descrittore_incasso(t).scadenzario, aperte);
  return esito;
}

bool elimina_incasso(TipoIncasso t, const IncassoRegistrato& vecchio) {
  if (mostra_messaggio(QStringLiteral("Eliminare la registrazione?"), 292, QString()) != RISPOSTA_SI) return false;
  const PosizioniRevisione p = posizioni_revisione(t);
  Interruzione interruzione;
  Disfatto disfatto;
  const bool fatto = registra_nel_giornale(t, p.registrazione.giornale, [&](RegistrazioneGiornale& g) {
    return annulla_incasso(g, t, vecchio, p, disfatto, interruzione);
  });
  if (!interruzione.testo.isEmpty()) rifiuta_revisione(interruzione.testo, QStringLiteral("Errore"));
  if (fatto) avvisa_non_restituito(disfatto);
  return fatto;
}

}  // namespace tarvo
