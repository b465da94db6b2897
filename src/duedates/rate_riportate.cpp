#include "duedates/rate_riportate.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/archivi/altro_anno.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "core/servizi/scadenze.h"

namespace tarvo {
namespace {

constexpr int16_t POS_STATO_ANNO_SUCCESSIVO = 29841;     // next year's "ct" opened and read
constexpr int16_t POS_RATE_RILETTE = 29842;              // the working year's instalments read again
constexpr int16_t POS_SCADENZARIO_SUCCESSIVO = 29843;    // next year's ledger opened and walked
constexpr int16_t POS_SCADENZARIO_PRECEDENTE = 29861;    // the previous year's ledger opened and walked
constexpr int16_t ARCHIVIO_STATO_ESERCIZIO = 2;
// Key 7 of the two ledgers: the party's code followed by the due date.
constexpr int CHIAVE_PARTE_SCADENZA = 7;

QString data_in_chiaro(const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); }

QString importo_in_chiaro(double importo) { return formatta(importo, QStringLiteral("##,###,##0.00")).trimmed(); }

bool stesso_importo(double a, double b) { return Valuta::da_double(a) == Valuta::da_double(b); }

template <typename Rec>
VoceScadenza voce_anno_successivo(const Rec& r, const QString& chiave) {
  VoceScadenza v;
  v.chiave = chiave;
  v.numero_fattura = r.numero_fattura;
  v.data_fattura = r.data_fattura;
  v.importo = r.importo;
  v.data_scadenza = r.data_scadenza;
  if constexpr (std::is_same_v<Rec, RecScadClientiRd>) {
    v.codice_parte = r.codice_cliente;
    v.data_saldo = r.data_incasso;
  } else {
    v.codice_parte = r.codice_fornitore;
    v.data_saldo = r.data_pagamento;
  }
  return v;
}

// Walks the instalments of ledger `h` (another year's) of the party and due
// date of `v` (key 7), each given to `visita` until it answers false. OK
// when the walk was read whole, the failed read's status otherwise.
template <typename Rec, typename Visita>
vmx::Status scorri_parte_scadenza(vmx::Handle h, const VoceScadenza& v, Visita visita) {
  Rec r;
  QString chiave;
  bool sul_valore = false;
  auto esamina = [&] {
    const VoceScadenza c = voce_anno_successivo(r, chiave);
    return c.codice_parte == v.codice_parte && c.data_scadenza == v.data_scadenza && visita(c);
  };
  vmx::Status st = posiziona(h, CHIAVE_PARTE_SCADENZA, v.codice_parte + v.data_scadenza, r, sul_valore, &chiave);
  if (st == vmx::OK && sul_valore && esamina())
    st = percorri_da(h, CHIAVE_PARTE_SCADENZA, vmx::GET_SUCCESSIVO, r, esamina, &chiave);
  return st;
}

// The open copy (or, `aperta` false, a settled one), in the next year's
// ledger `h`, of instalment `v`: one of its party due on its due date with
// its invoice number and date, not among `prese`; of those, one of the same
// amount first. OK when the walk was read whole (with or without a copy),
// the failed read's status otherwise.
template <typename Rec>
vmx::Status copia_aperta(vmx::Handle h, const VoceScadenza& v, const std::vector<QString>& prese,
                         std::optional<VoceScadenza>& copia, bool aperta = true) {
  copia.reset();
  return scorri_parte_scadenza<Rec>(h, v, [&](const VoceScadenza& c) {
    if (c.aperta() != aperta || c.numero_fattura != v.numero_fattura || c.data_fattura != v.data_fattura ||
        std::find(prese.begin(), prese.end(), c.chiave) != prese.end())
      return true;
    if (!copia || (stesso_importo(c.importo, v.importo) && !stesso_importo(copia->importo, v.importo))) copia = c;
    return !stesso_importo(c.importo, v.importo);
  });
}

// What the step did to an instalment, as it reads now: settled, reduced to
// its amount and due date, or deleted.
QString esito_in_chiaro(const std::optional<VoceScadenza>& ora) {
  if (!ora) return QStringLiteral("eliminata");
  if (!ora->aperta()) return QStringLiteral("saldata il ") + data_in_chiaro(ora->data_saldo);
  return QStringLiteral("ridotta a ") + importo_in_chiaro(ora->importo) + QStringLiteral(" con scadenza ") +
         data_in_chiaro(ora->data_scadenza);
}

QString nome_in_chiaro(const QString& codice) {
  RecPianoConti conto;
  // Only a name to show: an account that cannot be read is shown by its code.
  const Ricerca letto = cerca(han_pc, 0, codice, conto);
  return letto.trovato() ? conto.ragione_sociale : codice;
}

// A notice (48, "Attenzione") of `modello`: %1 the other year, %2 the
// working one, %3 the instalments' lines, %4 `verbo`.
void mostra_avviso(const QString& modello, const QString& altro_anno, const QStringList& righe, const QString& verbo) {
  mostra_messaggio(modello.arg(altro_anno, anno_lavoro, righe.join(QLatin1Char('\n')), verbo), 48,
                   QStringLiteral("Attenzione"));
}

// One instalment in a notice: its party, invoice, due date and amount.
QString riga_rata(Scadenzario s, const VoceScadenza& v, const QString& scadenza, double importo) {
  return QStringLiteral("- %1, fattura n. %2 del %3, scadenza %4, %5")
      .arg(nome_in_chiaro(v.codice_parte), numero_mostrato(s, v.numero_fattura), data_in_chiaro(v.data_fattura),
           data_in_chiaro(scadenza), importo_in_chiaro(importo));
}

QString conseguenza_successivo(const QString& anno) {
  return QStringLiteral("non è stato possibile controllare se le rate saldate o ridotte dalla registrazione restano "
                        "aperte nello scadenzario dell'anno %1.")
      .arg(anno);
}

void avvisa_non_controllate(const QString& anno) {
  mostra_messaggio(QStringLiteral("Non è stato possibile controllare se le rate saldate o ridotte dalla "
                                  "registrazione restano aperte nello scadenzario dell'anno %1.")
                       .arg(anno),
                   48, QStringLiteral("Attenzione"));
}

// The open amount of an instalment as a step left it or found it (none:
// not there), without its sign: a credit note's instalments are negative,
// and what is open of them is compared as that of an invoice.
Valuta assoluto(Valuta v) { return v < Valuta() ? -v : v; }
Valuta aperto(const std::optional<VoceScadenza>& v) {
  return v && v->aperta() ? assoluto(Valuta::da_double(v->importo)) : Valuta();
}

bool stessa_rata(const VoceScadenza& a, const VoceScadenza& b) {
  return a.codice_parte == b.codice_parte && a.numero_fattura == b.numero_fattura &&
         a.data_fattura == b.data_fattura && a.data_scadenza == b.data_scadenza;
}

// An instalment the step deleted and one it made of the same party,
// invoice and due date (an invoice written again) are one change; what
// is left as it was is no change.
std::vector<CambioRata> cambi_effettivi(const std::vector<CambioRata>& cambi) {
  std::vector<bool> unita(cambi.size(), false);  // a made one joined to a deleted one
  std::vector<CambioRata> uniti = cambi;
  for (CambioRata& c : uniti) {
    if (!c.prima || c.dopo) continue;
    for (size_t j = 0; j < cambi.size(); ++j) {
      if (unita[j] || cambi[j].prima || !cambi[j].dopo || !stessa_rata(*c.prima, *cambi[j].dopo)) continue;
      c.dopo = cambi[j].dopo;
      unita[j] = true;
      break;
    }
  }
  std::vector<CambioRata> out;
  for (size_t i = 0; i < uniti.size(); ++i) {
    const CambioRata& c = uniti[i];
    const bool uguale = aperto(c.prima) == aperto(c.dopo) &&
                        (!c.prima || !c.dopo || !c.prima->aperta() || c.prima->data_scadenza == c.dopo->data_scadenza);
    if (!unita[i] && !uguale) out.push_back(c);
  }
  return out;
}

// True when the step took something off what instalment `c` leaves open,
// or moved its due date.
bool ridotta(const CambioRata& c) {
  const bool spostata = c.prima && c.dopo && c.prima->aperta() && c.dopo->aperta() &&
                        c.prima->data_scadenza != c.dopo->data_scadenza;
  return aperto(c.prima) > Valuta() && (aperto(c.dopo) < aperto(c.prima) || spostata);
}

// Whether the transfer of open items into year `anno` is made: Si, No (the
// year not there, opened in part or its transfer still to make), or not
// known (told: a file that does not open with `conseguenza`, a failed read
// with its report and the words that nothing could be checked).
enum class Riporto { Si, No, Ignoto };

Riporto riporto_fatto(const QString& anno, const QString& conseguenza) {
  ArchivioAltroAnno ct(QStringLiteral("ct"), anno);
  if (ct.assente()) return Riporto::No;
  if (!ct.aperto()) {
    segnala_altro_anno_non_aperto(ct.stato(), ct.base(), anno, ARCHIVIO_STATO_ESERCIZIO, POS_STATO_ANNO_SUCCESSIVO,
                                  conseguenza);
    return Riporto::Ignoto;
  }
  RecStatoEsercizio stato;
  const Ricerca letto = cerca(ct.handle(), 0, QStringLiteral("1"), stato);
  if (!letto.letta(OP_LETTURA, ARCHIVIO_STATO_ESERCIZIO, POS_STATO_ANNO_SUCCESSIVO)) {
    avvisa_non_controllate(anno);
    return Riporto::Ignoto;
  }
  return letto.trovato() && stato.trasferimento_partite == QLatin1String("n") ? Riporto::Si : Riporto::No;
}

// The copies, in the next year's ledger `h`, of what the step changed:
// the lines of the copies still open of what it settled, reduced or
// deleted, and those of what it opened again, raised or made, whose copy
// is not there open or is lower. False when a read failed (reported).
template <typename Rec>
bool confronta_successivo(Scadenzario s, vmx::Handle h, const std::vector<CambioRata>& cambi, QStringList& ridotte,
                          QStringList& riaperte, QStringList& doppie) {
  const QString anno = anno_successivo();
  const int16_t archivio = registro_scadenze(s).archivio;
  std::vector<QString> prese;
  auto copia_di = [&](const VoceScadenza& v, std::optional<VoceScadenza>& copia, bool aperta = true) {
    return esito_archivio(copia_aperta<Rec>(h, v, prese, copia, aperta), OP_LETTURA, archivio,
                          POS_SCADENZARIO_SUCCESSIVO);
  };
  for (const CambioRata& c : cambi) {
    std::optional<VoceScadenza> copia;
    if (ridotta(c)) {
      if (!copia_di(*c.prima, copia)) return false;
      if (!copia) {
        // Its copy settled there since: collected (paid) in both years.
        if (!copia_di(*c.prima, copia, false)) return false;
        if (!copia) continue;
        prese.push_back(copia->chiave);
        doppie << riga_rata(s, *c.prima, copia->data_scadenza, copia->importo) +
                      QStringLiteral(": nel %1 saldata il %2, nel %3 %4")
                          .arg(anno, data_in_chiaro(copia->data_saldo), anno_lavoro, esito_in_chiaro(c.dopo));
        continue;
      }
      prese.push_back(copia->chiave);
      // A copy already brought to what the working year leaves open.
      if (c.dopo && c.dopo->aperta() && stesso_importo(copia->importo, c.dopo->importo) &&
          copia->data_scadenza == c.dopo->data_scadenza)
        continue;
      ridotte << riga_rata(s, *c.prima, copia->data_scadenza, copia->importo) +
                     QStringLiteral(": nel %1 %2").arg(anno_lavoro, esito_in_chiaro(c.dopo));
      continue;
    }
    if (!(aperto(c.dopo) > aperto(c.prima))) continue;
    // The copy is looked for where the instalment was due before the step,
    // then where it is due now.
    if (c.prima && !copia_di(*c.prima, copia)) return false;
    if (!copia && (!c.prima || c.prima->data_scadenza != c.dopo->data_scadenza) && !copia_di(*c.dopo, copia))
      return false;
    if (copia) prese.push_back(copia->chiave);
    if (copia && !(aperto(copia) < aperto(c.dopo))) continue;
    riaperte << riga_rata(s, *c.dopo, c.dopo->data_scadenza, c.dopo->importo) +
                    (copia ? QStringLiteral(": nel %1 aperta per %2 con scadenza %3")
                                 .arg(anno, importo_in_chiaro(copia->importo), data_in_chiaro(copia->data_scadenza))
                           : QStringLiteral(": nel %1 non aperta").arg(anno));
  }
  return true;
}

void avvisa_anno_successivo(Scadenzario s, const std::vector<CambioRata>& cambi) {
  const QString anno = anno_successivo();
  const QString conseguenza = conseguenza_successivo(anno);
  if (riporto_fatto(anno, conseguenza) != Riporto::Si) return;
  const bool clienti = s == Scadenzario::ClientiRd;
  ArchivioAltroAnno scadenzario(clienti ? QStringLiteral("sd") : QStringLiteral("sf"), anno);
  if (scadenzario.assente()) return;  // a next year without that ledger holds no copy
  if (!scadenzario.aperto()) {
    segnala_altro_anno_non_aperto(scadenzario.stato(), scadenzario.base(), anno, registro_scadenze(s).archivio,
                                  POS_SCADENZARIO_SUCCESSIVO, conseguenza);
    return;
  }
  QStringList ridotte, riaperte, doppie;
  const bool letto =
      clienti ? confronta_successivo<RecScadClientiRd>(s, scadenzario.handle(), cambi, ridotte, riaperte, doppie)
              : confronta_successivo<RecScadFornitori>(s, scadenzario.handle(), cambi, ridotte, riaperte, doppie);
  if (!letto) {
    avvisa_non_controllate(anno);
    return;
  }
  if (!ridotte.isEmpty())
    mostra_avviso(QStringLiteral("Il trasferimento delle partite aperte all'anno %1 è già stato effettuato: nello "
                                 "scadenzario del %1 restano aperte queste rate, che la registrazione ha saldato o "
                                 "ridotto nel %2:\n%3\nNell'anno %1 eliminare con \"Variazione scadenzario\" le rate "
                                 "saldate e portare al residuo quelle ridotte, perché non siano %4 due volte."),
                  anno, ridotte, clienti ? QStringLiteral("incassate") : QStringLiteral("pagate"));
  if (!doppie.isEmpty())
    mostra_avviso(QStringLiteral("Il trasferimento delle partite aperte all'anno %1 è già stato effettuato: queste "
                                 "rate, che la registrazione ha saldato o ridotto nel %2, sono già state saldate "
                                 "nello scadenzario del %1:\n%3\nLe fatture risultano %4 in entrambi gli anni: "
                                 "eliminare la registrazione di uno dei due anni."),
                  anno, doppie, clienti ? QStringLiteral("incassate") : QStringLiteral("pagate"));
  if (!riaperte.isEmpty())
    mostra_avviso(QStringLiteral("Il trasferimento delle partite aperte all'anno %1 è già stato effettuato: queste "
                                 "rate, che la registrazione ha riaperto, aumentato o aggiunto nel %2, non sono aperte "
                                 "per intero nello scadenzario del %1:\n%3\nNell'anno %1 aggiungere con \"Variazione "
                                 "scadenzario\" le rate che mancano e portare le altre all'importo indicato, perché "
                                 "restino da %4."),
                  anno, riaperte, clienti ? QStringLiteral("incassare") : QStringLiteral("pagare"));
}

// The instalment of the previous year's ledger `h` that `v` was carried
// from (its party, invoice number and date and due date): what of it is
// open there, and whether any is there. OK when the walk was read whole.
template <typename Rec>
vmx::Status origine(vmx::Handle h, const VoceScadenza& v, Valuta& aperta, bool& trovata) {
  aperta = Valuta();
  trovata = false;
  return scorri_parte_scadenza<Rec>(h, v, [&](const VoceScadenza& c) {
    if (c.numero_fattura == v.numero_fattura && c.data_fattura == v.data_fattura) {
      trovata = true;
      if (c.aperta()) aperta += Valuta::da_double(c.importo);
    }
    return true;
  });
}

// A step of the working year that settled or reduced instalments carried
// from the previous year, which that year has settled or reduced since
// the transfer: collected or paid twice, told.
void avvisa_anno_precedente(Scadenzario s, const std::vector<CambioRata>& cambi) {
  if (std::none_of(cambi.begin(), cambi.end(), ridotta)) return;
  const QString anno = anno_precedente();
  const bool clienti = s == Scadenzario::ClientiRd;
  ArchivioAltroAnno scadenzario(clienti ? QStringLiteral("sd") : QStringLiteral("sf"), anno);
  if (scadenzario.assente()) return;
  const QString conseguenza =
      QStringLiteral("non è stato possibile controllare se le rate saldate o ridotte dalla registrazione sono già "
                     "state saldate nell'anno %1.")
          .arg(anno);
  if (!scadenzario.aperto()) {
    segnala_altro_anno_non_aperto(scadenzario.stato(), scadenzario.base(), anno, registro_scadenze(s).archivio,
                                  POS_SCADENZARIO_PRECEDENTE, conseguenza);
    return;
  }
  QStringList righe;
  for (const CambioRata& c : cambi) {
    if (!ridotta(c)) continue;
    Valuta aperta;
    bool trovata = false;
    const vmx::Status st = clienti ? origine<RecScadClientiRd>(scadenzario.handle(), *c.prima, aperta, trovata)
                                   : origine<RecScadFornitori>(scadenzario.handle(), *c.prima, aperta, trovata);
    if (!esito_archivio(st, OP_LETTURA, registro_scadenze(s).archivio, POS_SCADENZARIO_PRECEDENTE)) {
      mostra_messaggio(QStringLiteral("Non è stato possibile c") + conseguenza.mid(1), 48, QStringLiteral("Attenzione"));
      return;
    }
    if (!trovata || !(assoluto(aperta) < aperto(c.prima))) continue;
    righe << riga_rata(s, *c.prima, c.prima->data_scadenza, c.prima->importo) +
                 QStringLiteral(": nel %1 ").arg(anno) +
                 (aperta == Valuta() ? QStringLiteral("saldata")
                                     : QStringLiteral("aperta per ") + importo_in_chiaro(aperta.a_double()));
  }
  if (righe.isEmpty()) return;
  messaggi().beep();
  mostra_avviso(QStringLiteral("La registrazione ha saldato o ridotto nel %2 queste rate riportate dal %1, che nello "
                               "scadenzario del %1 sono già state saldate o ridotte:\n%3\nControllare che non siano "
                               "state %4 due volte e correggere lo scadenzario del %2 con \"Variazione "
                               "scadenzario\"."),
                anno, righe, clienti ? QStringLiteral("incassate") : QStringLiteral("pagate"));
}

}  // namespace

void avvisa_cambi_riportati(Scadenzario s, const std::vector<CambioRata>& cambi) {
  if (s != Scadenzario::ClientiRd && s != Scadenzario::Fornitori) return;
  const std::vector<CambioRata> effettivi = cambi_effettivi(cambi);
  if (effettivi.empty()) return;
  avvisa_anno_precedente(s, effettivi);
  avvisa_anno_successivo(s, effettivi);
}

std::vector<VoceScadenza> rate_per_chiave(Scadenzario s, const std::vector<QString>& chiavi, int16_t posizione) {
  std::vector<VoceScadenza> out;
  for (const QString& chiave : chiavi) {
    VoceScadenza v;
    const Ricerca letta(leggi_scadenza(s, chiave, v));
    if (!letta.letta(OP_LETTURA, registro_scadenze(s).archivio, posizione)) return {};
    if (letta.trovato()) out.push_back(v);
  }
  return out;
}

void avvisa_rate_riportate(Scadenzario s, const std::vector<VoceScadenza>& prima, const std::vector<QString>& nuove) {
  if ((prima.empty() && nuove.empty()) || (s != Scadenzario::ClientiRd && s != Scadenzario::Fornitori)) return;
  // What the step did to each, read again in the working year.
  const RegistroScadenze& reg = registro_scadenze(s);
  reg.apri();
  // A ledger that cannot be read again is told when the next year holds copies.
  auto non_rilette = [] {
    const QString anno = anno_successivo();
    if (riporto_fatto(anno, conseguenza_successivo(anno)) == Riporto::Si) avvisa_non_controllate(anno);
  };
  if (stato_archivio != vmx::OK) {  // told by the open
    non_rilette();
    return;
  }
  std::vector<CambioRata> cambi;
  bool rilette = true;
  auto rileggi = [&](const QString& chiave, std::optional<VoceScadenza>& ora) {
    VoceScadenza v;
    const Ricerca letta(leggi_scadenza(s, chiave, v));
    if (!letta.letta(OP_LETTURA, reg.archivio, POS_RATE_RILETTE)) return false;
    if (letta.trovato()) ora = v;
    return true;
  };
  for (const VoceScadenza& v : prima) {
    CambioRata c{v, std::nullopt};
    if (!(rilette = rileggi(v.chiave, c.dopo))) break;
    cambi.push_back(std::move(c));
  }
  for (const QString& chiave : nuove) {
    if (!rilette) break;
    CambioRata c;
    if (!(rilette = rileggi(chiave, c.dopo))) break;
    if (c.dopo) cambi.push_back(std::move(c));
  }
  reg.chiudi();
  if (!rilette) {
    non_rilette();
    return;
  }
  avvisa_cambi_riportati(s, std::move(cambi));
}

}  // namespace tarvo
