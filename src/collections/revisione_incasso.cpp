#include "collections/revisione_incasso.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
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
  // A part payment's: the due date the instalment takes back (empty: it
  // keeps its own), and the one of a new instalment made in its place.
  QString scadenza_indietro;
  QString scadenza_nuova;
};

// What undoing a registration gives back.
struct Disfatto {
  std::vector<Riaperta> riaperte;
  // Each instalment it gives back to, as it is before the undo.
  std::vector<VoceScadenza> prima;
  // A part payment stored before the instalments kept what each
  // registration did, whose invoice has instalments none of which can take
  // its amount back (its residue settled since): its row, told once the
  // registration is undone.
  std::optional<RigaIncasso> non_restituito;
  // Instalments the registration's record names that are no longer there,
  // or no longer name it (changed by hand in the ledger): row and key, told.
  std::vector<std::pair<int, QString>> perse;
  // The keys of the instalments the undo made again, each for the key of
  // the one it stands for.
  std::map<QString, QString> nuove;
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

// The entry of `vecchio` on instalment `v` as an undo gives it back.
Riaperta da_voce(int riga, const VoceScadenza& v, const TracciaRata::Voce& e, const QString& numero) {
  TracciaRata dopo = TracciaRata::da_testo(v.registrazioni);
  Riaperta x{riga, v.chiave, e.acconto, Valuta::da_unita(e.centesimi * 100), dopo.togli(numero), {}};
  x.scadenza_nuova = e.scadenza_prima.isEmpty() ? v.data_scadenza : e.scadenza_prima;
  return x;
}

// What `vecchio`, whose first line keeps its record, did: each instalment
// the record names, read by its key on the kind's ledger (open), as its
// entry of the registration says. An instalment no longer there, or that
// no longer names it, goes into `perse`. False when a read failed
// (reported at `posizione`).
[[nodiscard]] bool cosa_fece_registrata(TipoIncasso t, const IncassoRegistrato& vecchio, int16_t posizione,
                                        Disfatto& out) {
  out = Disfatto{};
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  for (int i = 0; i < int(vecchio.rate->righe.size()); ++i) {
    for (const QString& chiave : vecchio.rate->righe[i].chiavi) {
      VoceScadenza v;
      const vmx::Status st = leggi_scadenza(s, chiave, v);
      if (st == vmx::NON_TROVATO) {
        out.perse.emplace_back(i, chiave);
        continue;
      }
      if (!esito_archivio(st, OP_LETTURA, registro_scadenze(s).archivio, posizione)) return false;
      const TracciaRata traccia = TracciaRata::da_testo(v.registrazioni);
      const TracciaRata::Voce* e = traccia.di(vecchio.numero);
      if (!e) {
        out.perse.emplace_back(i, chiave);
        continue;
      }
      out.riaperte.push_back(da_voce(i, v, *e, vecchio.numero));
      out.prima.push_back(v);
    }
  }
  return true;
}

// What `vecchio`, stored before registrations kept their record, did to the
// party's instalments `rate`: every instalment whose registrations name it,
// as they say. Where none does, the instalments that name no registration
// are matched as the books allow: for each row with an amount above 0, the
// first instalment with the row's invoice number and date, settled on its
// registration date, for no more than the row and its discount, and not
// taken by an earlier row; a registration that settled none and has the
// form of a part payment gave its amount back to the first open instalment
// of its invoice, the one that kept the residue.
Disfatto cosa_fece_prima(TipoIncasso t, const IncassoRegistrato& vecchio, const std::vector<VoceScadenza>& rate) {
  Disfatto out;
  auto riga_di = [&](const VoceScadenza& v) {
    for (int i = 0; i < RIGHE_INCASSO; ++i)
      if (vecchio.campi.righe[i].importo > 0 && stessa_fattura(t, v, vecchio.campi.righe[i])) return i;
    return -1;
  };
  auto aggiungi = [&](Riaperta x, const VoceScadenza& v) {
    out.riaperte.push_back(std::move(x));
    out.prima.push_back(v);
  };
  for (const VoceScadenza& v : rate) {
    const TracciaRata traccia = TracciaRata::da_testo(v.registrazioni);
    if (const TracciaRata::Voce* e = traccia.di(vecchio.numero)) aggiungi(da_voce(riga_di(v), v, *e, vecchio.numero), v);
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
      aggiungi({i, v.chiave, false, Valuta(), {}, {}}, v);
      break;
    }
  }
  if (!out.riaperte.empty() || !forma_acconto(vecchio)) return out;
  const RigaIncasso& r = vecchio.campi.righe[0];
  for (const VoceScadenza& v : rate) {
    if (!libera(v) || !v.aperta() || v.importo <= 0 || !stessa_fattura(t, v, r)) continue;
    aggiungi({0, v.chiave, true, Valuta::da_double(r.importo), {}, v.data_scadenza}, v);
    return out;
  }
  if (std::any_of(rate.begin(), rate.end(), [&](const VoceScadenza& v) { return stessa_fattura(t, v, r); }))
    out.non_restituito = r;
  return out;
}

// What `vecchio` did, from its record or, stored before, from the party's
// instalments (read here); the kind's ledger open. False when a read failed
// (reported at `posizione`).
[[nodiscard]] bool cosa_fece(TipoIncasso t, const IncassoRegistrato& vecchio, int16_t posizione, Disfatto& out) {
  if (vecchio.rate) return cosa_fece_registrata(t, vecchio, posizione, out);
  std::vector<VoceScadenza> rate;
  if (!rate_della_parte(t, vecchio.codice_parte, posizione, rate)) return false;
  out = cosa_fece_prima(t, vecchio, rate);
  return true;
}

// The key under which a plan names the instalment an undo makes in place
// of the part payment's own, settled since: "+" and the key of that one.
QString chiave_nuova(const QString& chiave) { return QLatin1Char('+') + chiave; }

// The open instalments `aperte` as they will be once `fatto` is undone:
// each settlement open again, each part payment's amount back on its
// instalment (with the due date it moved), or open as a new instalment of
// its invoice (chiave_nuova) when that one is settled. In due-date order.
std::vector<VoceScadenza> dopo_annullo(std::vector<VoceScadenza> aperte, const Disfatto& fatto) {
  for (size_t k = 0; k < fatto.riaperte.size(); ++k) {
    const Riaperta& x = fatto.riaperte[k];
    VoceScadenza v = fatto.prima[k];
    std::erase_if(aperte, [&](const VoceScadenza& r) { return r.chiave == x.chiave; });
    if (!x.acconto) {
      v.data_saldo.clear();
    } else if (v.aperta()) {
      v.importo = (Valuta::da_double(v.importo) + x.restituito).a_double();
      if (!x.scadenza_indietro.isEmpty()) v.data_scadenza = x.scadenza_indietro;
    } else if (x.restituito != Valuta()) {
      VoceScadenza nuova = v;
      nuova.chiave = chiave_nuova(v.chiave);
      nuova.data_saldo.clear();
      nuova.importo = x.restituito.a_double();
      nuova.data_scadenza = x.scadenza_nuova;
      aperte.push_back(nuova);
    }
    if (v.aperta()) aperte.push_back(v);
  }
  std::stable_sort(aperte.begin(), aperte.end(),
                   [](const VoceScadenza& a, const VoceScadenza& b) { return a.data_scadenza < b.data_scadenza; });
  return aperte;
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
// back on its instalment with the due date it moved, or, when that one was
// settled since, open again as a new instalment of the same invoice (its
// key in `fatto.nuove`); the registration's entry taken off each
// instalment. False when `g` failed (reported) or when the lines are no
// longer those read (`interruzione` says so).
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
  if (!cosa_fece(t, vecchio, 29778, fatto)) return false;
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  const int16_t archivio = registro_scadenze(s).archivio;
  for (const Riaperta& x : fatto.riaperte) {
    VoceScadenza v;
    vmx::Status st = leggi_scadenza(s, x.chiave, v);
    bool nuova = false;
    if (st == vmx::OK) {
      TracciaRata traccia = TracciaRata::da_testo(v.registrazioni);
      (void)traccia.togli(vecchio.numero);  // the due date it gives back is x.scadenza_indietro
      v.registrazioni = traccia.testo();
      if (!x.acconto) {
        v.data_saldo.clear();
      } else if (v.aperta()) {
        v.importo = (Valuta::da_double(v.importo) + x.restituito).a_double();
        if (!x.scadenza_indietro.isEmpty()) v.data_scadenza = x.scadenza_indietro;
      } else {
        nuova = x.restituito != Valuta();
      }
      st = riscrivi_voce_letta(s, v);
    }
    if (st != vmx::OK) {
      segnala_errore_archivio(OP_REGISTRAZIONE, archivio, p.annullamento.cancella);
      return false;
    }
    if (!nuova) continue;
    v.data_scadenza = x.scadenza_nuova;
    const QString chiave = riapri_in_nuova_rata(t, v, x.restituito, p.annullamento.cancella);
    if (chiave.isEmpty()) return false;
    fatto.nuove[x.chiave] = chiave;
  }
  return true;
}

// Before a revision registers: the party's open instalments as they will be
// once `vecchio` is undone (`aperte`, with the invoices of the party in
// `fatture`), what the undo gives back (`fatto`), and, where a row's number
// and date name open instalments of two invoices, the invoice it settles
// (scegli_fatture). A row of `m` that names the invoice its row of
// `vecchio` named is bound to what that row did (`m.righe[i].rate`,
// `acconti`). The ledger is opened here (a failure told). False when the
// instalments cannot be read or the user chose none.
[[nodiscard]] bool prepara_revisione(TipoIncasso t, const IncassoRegistrato& vecchio, Incasso& m,
                                     const QString& codice_parte, std::vector<VoceScadenza>& aperte,
                                     QSet<QString>& fatture, Disfatto& fatto,
                                     std::array<QString, RIGHE_INCASSO>& scelte,
                                     std::array<AccontoRiga, RIGHE_INCASSO>& acconti) {
  if (!leggi_rate_parte(t, codice_parte, aperte, fatture)) return false;
  const RegistroScadenze& reg = registro_scadenze(descrittore_incasso(t).scadenzario);
  reg.apri();
  if (stato_archivio != vmx::OK) return false;  // told by the open
  const bool letto = cosa_fece(t, vecchio, 29779, fatto);
  reg.chiudi();
  if (!letto) return false;
  for (RigaIncasso& r : m.righe) r.rate.clear();
  if (vecchio.codice_parte == codice_parte) {
    aperte = dopo_annullo(std::move(aperte), fatto);
    for (size_t k = 0; k < fatto.riaperte.size(); ++k) {
      const Riaperta& x = fatto.riaperte[k];
      const VoceScadenza& prima = fatto.prima[k];
      if (x.riga < 0 || x.riga >= RIGHE_INCASSO) continue;
      RigaIncasso& r = m.righe[x.riga];
      const RigaIncasso& era = vecchio.campi.righe[x.riga];
      if (r.importo <= 0 || !stessa_fattura(t, prima, r) || !stessa_fattura(t, prima, era)) continue;
      const bool altrove = x.acconto && !prima.aperta() && x.restituito != Valuta();
      r.rate << (altrove ? chiave_nuova(x.chiave) : x.chiave);
      scelte[x.riga] = prima.numero_fattura;
      if (!x.acconto) continue;
      // A part payment's residue keeps the due date it has, unless the row
      // shows another.
      AccontoRiga& a = acconti[x.riga];
      a.acconto = true;
      a.scadenza = altrove ? data_a_chiave(era.data_scadenza) : prima.data_scadenza;
      if (!r.data_scadenza.trimmed().isEmpty() && r.data_scadenza != era.data_scadenza &&
          controlla_data(r.data_scadenza) == DATA_VALIDA)
        a.scadenza = data_a_chiave(r.data_scadenza);
    }
  }
  return scegli_fatture(
      t, m, aperte,
      [&](int i, const VoceScadenza& v) { return v.importo > 0 && stessa_fattura(t, v, m.righe[i]); }, scelte);
}

// True when registration `vecchio` still stands as it was read: the same
// journal lines. Otherwise told: changed or deleted by another station, or
// a read that failed (reported at the load's position).
[[nodiscard]] bool ancora_com_era(const IncassoRegistrato& vecchio, const PosizioniRevisione& p) {
  const std::vector<RecMovContabili> righe = leggi_righe_registrazione(vecchio.numero, p.testata);
  if (righe.empty() && stato_archivio != vmx::OK && stato_archivio != vmx::NON_TROVATO) return false;
  std::vector<QString> chiavi;
  for (const RecMovContabili& r : righe) chiavi.push_back(r.chiave_letta());
  if (chiavi == vecchio.chiavi) return true;
  rifiuta_revisione(QStringLiteral("La registrazione è stata modificata o eliminata da un'altra postazione."),
                    QStringLiteral("Errore"));
  return false;
}

// Told once the registration is undone: the part payment stored before the
// instalments kept what it did, whose amount no instalment could take back,
// and the instalments its record names that are no longer there as it left
// them.
void avvisa_non_restituito(const IncassoRegistrato& vecchio, const Disfatto& fatto) {
  if (fatto.non_restituito) {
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
  if (fatto.perse.empty()) return;
  QStringList fatture;
  for (const auto& [riga, chiave] : fatto.perse) {
    const RigaIncasso& r = vecchio.campi.righe[std::clamp(riga, 0, RIGHE_INCASSO - 1)];
    const QString nome = QStringLiteral("n. ") + r.numero.trimmed() + QStringLiteral(" del ") + r.data_fattura;
    if (!fatture.contains(nome)) fatture << nome;
  }
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Le rate della fattura ") + fatture.join(QStringLiteral(", fattura ")) +
                       QStringLiteral(" saldate o ridotte dalla registrazione n. ") + vecchio.numero +
                       QStringLiteral(" sono state modificate o eliminate nello scadenzario: lo scadenzario non "
                                      "viene aggiornato per esse. Correggere le rate della fattura nello scadenzario."),
                   48, QStringLiteral("Attenzione"));
}

// The keys of the instalments the undo made again.
std::vector<QString> chiavi_nuove(const Disfatto& fatto) {
  std::vector<QString> out;
  for (const auto& [era, nuova] : fatto.nuove) out.push_back(nuova);
  return out;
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
  out.rate = RateRegistrazione::da_testo(prima.condizione_pagamento);
  for (int i = 0; i < int(copie.size()) && i < RIGHE_INCASSO; ++i) {
    RigaIncasso& r = m.righe[i];
    r.numero = copie[i].colonna1;
    r.data_fattura = copie[i].colonna2;
    r.importo_testo = copie[i].colonna3;
    r.importo = valore_importo(r.importo_testo);
    r.abbuono_testo = copie[i].colonna4;
    r.abbuono = valore_importo(r.abbuono_testo);
    if (out.rate && i < int(out.rate->righe.size())) {
      const RateRegistrazione::Riga& x = out.rate->righe[i];
      if (!x.scadenza.isEmpty()) r.data_scadenza = data_mostrata(x.scadenza);
      r.rate = x.chiavi;
    }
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
  // The party's open instalments as they will be once `vecchio` is undone,
  // and what each row settles then, decided before anything is written;
  // read in part, they are told and register nothing.
  std::vector<VoceScadenza> aperte;
  QSet<QString> fatture;
  Disfatto previsto;
  std::array<QString, RIGHE_INCASSO> scelte;
  std::array<AccontoRiga, RIGHE_INCASSO> acconti;
  if (!ancora_com_era(vecchio, p)) return esito;
  if (!prepara_revisione(t, vecchio, m, codice_parte, aperte, fatture, previsto, scelte, acconti)) return esito;
  PianoIncasso piano;
  if (!risolvi_righe(t, m, codice_parte, aperte, fatture, scelte, acconti, piano, esito)) return esito;

  Interruzione interruzione;
  Disfatto disfatto;
  QString rifiuto;
  auto chiave_di = [&](const QString& chiave) {
    if (!chiave.startsWith(QLatin1Char('+'))) return chiave;
    const auto nuova = disfatto.nuove.find(chiave.mid(1));
    return nuova == disfatto.nuove.end() ? QString() : nuova->second;
  };
  const bool fatto = registra_nel_giornale(t, p.registrazione.giornale, [&](RegistrazioneGiornale& g) {
    if (!annulla_incasso(g, t, vecchio, p, disfatto, interruzione)) return false;
    esito.numero = scrivi_incasso(g, t, m, codice_parte, codice_contro, p.registrazione,
                                  record_piano(m, piano, chiave_di));
    if (!g.riuscita()) return false;
    const vmx::Status st = applica_piano(t, piano, esito.numero, data_a_chiave(m.data_registrazione), chiave_di, rifiuto);
    if (st != vmx::OK) {
      stato_archivio = st;
      segnala_errore_archivio(OP_REGISTRAZIONE, registro_scadenze(descrittore_incasso(t).scadenzario).archivio,
                              p.registrazione.saldo);
      return false;
    }
    if (!rifiuto.isEmpty()) interruzione.testo = rifiuto;
    return rifiuto.isEmpty();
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
  avvisa_non_restituito(vecchio, disfatto);
  // What the revision changed: what the undo gave back and what the rows
  // settle or reduce, as each was before.
  std::vector<VoceScadenza> cambiate = disfatto.prima;
  for (const PianoRiga& r : piano)
    for (const VoceScadenza& v : r.rate)
      if (!v.chiave.startsWith(QLatin1Char('+')) &&
          std::none_of(cambiate.begin(), cambiate.end(), [&](const VoceScadenza& x) { return x.chiave == v.chiave; }))
        cambiate.push_back(v);
  avvisa_rate_riportate(descrittore_incasso(t).scadenzario, cambiate, chiavi_nuove(disfatto));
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
  if (!fatto) return false;
  avvisa_non_restituito(vecchio, disfatto);
  // What the deletion gave back, reopened or raised here, may be missing
  // in the next year's copies.
  avvisa_rate_riportate(descrittore_incasso(t).scadenzario, disfatto.prima, chiavi_nuove(disfatto));
  return true;
}

}  // namespace tarvo
