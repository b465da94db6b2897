#include "takings/iva_differita.h"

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
#include "core/record/apertura.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "duedates/rate_riportate.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"
#include <algorithm>
#include <functional>

namespace tarvo::iva_differita {
namespace {

constexpr int16_t POS_INCASSO_CONTO = 29769;  // the collection's counter-account
constexpr int16_t POS_INCASSO_ORDINARIO = 29846;  // the journal read for another collection of the invoice

QString data_differita(const QString& chiave) {
  return chiave.isEmpty() ? QString() : ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave));
}

QString numero_senza_zeri(const QString& numero) {
  return formatta(valore_testo(numero), QStringLiteral("#####"));
}

// The deferred-VAT invoices `scelta` keeps, in key 3's order, each with its
// customer's name. A read that fails (the walk's or a name's) is told where
// it fails, then "Stampa interrotta", and the list is empty: a part is never
// shown as the whole list.
std::vector<FatturaSospesa> leggi_sospese(const std::function<bool(const RecIvaSospesa&)>& scelta) {
  std::vector<FatturaSospesa> out;
  apri_iva_sospesa();
  FatturaSospesa f;
  vmx::Status nome = vmx::OK;
  const vmx::Status st = percorri(
      han_is, 3, f.r,
      [&] {
        if (!scelta(f.r)) return true;
        RecPianoConti conto;
        const vmx::Status letto = leggi(han_pc, 0, vmx::GET_UGUALE, f.r.codice_cliente, conto);
        if (letto != vmx::OK && letto != vmx::NON_TROVATO && letto != vmx::FINE) {
          nome = letto;
          return false;
        }
        f.cliente = letto == vmx::OK ? conto.ragione_sociale : QString();
        out.push_back(f);
        return true;
      },
      &f.chiave);
  chiudi_iva_sospesa();
  const bool intera = nome == vmx::OK ? esito_archivio(st, OP_LETTURA, 49, 29766)
                                      : esito_archivio(nome, OP_LETTURA, 1, 29768);
  if (!intera) {
    mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Errore"));
    out.clear();
  }
  return out;
}

EsitoIncasso rifiuta_incasso(CampoIncasso campo, const QString& testo) {
  messaggi().beep();
  if (!testo.isEmpty()) mostra_messaggio(testo, 48, QStringLiteral("Errore"));
  EsitoIncasso e;
  e.campo = campo;
  return e;
}

// The ordinary collection or part payment of invoice `f` among `righe`,
// the lines of its open item in one year's journal: the number of the first
// line of kind "if" not of a deferred-VAT collection on its customer, when
// the item then owes less than the invoice's total (an invoice of another
// register with the same number and date, which shares the open item,
// brings its own collection with it); empty otherwise.
QString incasso_ordinario(const RecIvaSospesa& f, const std::vector<RecMovContabili>& righe) {
  Valuta saldo;
  QString incasso;
  for (const RecMovContabili& r : righe) {
    if (r.codice_conto != f.codice_cliente) continue;
    saldo += Valuta::da_double(r.dare) - Valuta::da_double(r.avere);
    if (incasso.isEmpty() && r.tipo_movimento == QLatin1String("if") && r.iva_sospesa != 2)
      incasso = r.numero_registrazione;
  }
  return saldo < Valuta::da_double(f.totale) ? incasso : QString();
}

// Whether an ordinary collection or part payment of invoice `f` stands in
// the journal of the working year or of the year before or after it
// (incasso_ordinario): the deferred-VAT archive is the company's, one for
// every year, and the invoice's open item goes on in the next year once
// carried there. Refuses (told, naming the invoice, the registration and,
// of another year, that year) or fails (told: a year whose journal is there
// and does not open names its file), answering true either way; false when
// nothing stands in the way.
bool incassata_altrimenti(const QString& chiave_fattura, EsitoIncasso& e) {
  RecIvaSospesa f;
  const Ricerca fattura = cerca(han_is, 0, chiave_fattura, f);
  if (!fattura.letta(OP_LETTURA, 49, 23456)) return true;
  // Not there or collected meanwhile: the registration says so.
  if (!fattura.trovato() || !f.data_incasso.isEmpty()) return false;
  const QString partita = f.codice_cliente + f.data_fattura + QStringLiteral("0") + f.numero_fattura;
  std::vector<RecMovContabili> righe;
  if (!leggi_righe_partita(partita, POS_INCASSO_ORDINARIO, righe)) return true;  // told
  QString incasso = incasso_ordinario(f, righe), anno;
  for (const QString& altro : {anno_precedente(), anno_successivo()}) {
    if (!incasso.isEmpty()) break;
    ArchivioAltroAnno giornale(QStringLiteral("mc"), altro);
    if (giornale.assente()) continue;
    if (!giornale.aperto()) {
      segnala_altro_anno_non_aperto(giornale.stato(), giornale.base(), altro, 8, POS_INCASSO_ORDINARIO,
                                    QStringLiteral("non è stato possibile controllare se la fattura è stata "
                                                   "incassata in quell'anno: l'incasso non è stato registrato."));
      return true;
    }
    if (!esito_archivio(righe_partita(giornale.handle(), partita, righe), OP_LETTURA, 8, POS_INCASSO_ORDINARIO))
      return true;
    incasso = incasso_ordinario(f, righe);
    anno = altro;
  }
  if (incasso.isEmpty()) return false;
  messaggi().beep();
  mostra_messaggio(QStringLiteral("La fattura n. %1 del %2 risulta già incassata, in tutto o in parte, con la "
                                  "registrazione n. %3%4, che non ne ha reso esigibile l'Iva: per registrarne qui "
                                  "l'incasso eliminare prima quella registrazione.")
                       .arg(numero_senza_zeri(f.numero_fattura).trimmed(), data_differita(f.data_fattura), incasso,
                            anno.isEmpty() ? QString() : QStringLiteral(" dell'anno ") + anno),
                   48, QStringLiteral("Errore"));
  e.campo = CampoIncasso::List1;
  return true;
}

// The customer's open instalments of direct remittance of the invoice: same
// register, number and date, not collected yet, into `rate` with their keys
// (as read, for the notice to the next year). False when they could not be
// read whole (told): the collection is then not stored.
bool rate_da_incassare(const RecIvaSospesa& f, std::vector<VoceScadenza>& rate) {
  RecScadClientiRd r;
  QString chiave;
  bool trovata = false;
  vmx::Status st = posiziona(han_sd, 3, f.codice_cliente, r, trovata, &chiave);
  auto prendi = [&] {
    if (r.codice_cliente != f.codice_cliente) return false;
    if (r.data_incasso.isEmpty() && valore_testo(r.numero_fattura.right(5)) == valore_testo(f.numero_fattura) &&
        r.data_fattura == f.data_fattura && r.numero_fattura.left(1) == f.registro)
      rate.push_back({chiave, r.numero_fattura, r.data_fattura, r.codice_cliente, r.importo, r.data_scadenza,
                      r.data_incasso, {}, r.registrazioni, false});
    return true;
  };
  if (st == vmx::OK && trovata && prendi()) st = percorri_da(han_sd, 3, vmx::GET_SUCCESSIVO, r, prendi, &chiave);
  return esito_archivio(st, OP_LETTURA, 17, 3640);
}

// Settles instalments `rate` as registration `numero` of `data` does: the
// collection date and the entry "s<numero>" of what the registrations did
// to each, every other field as read again.
bool salda_rate(const std::vector<VoceScadenza>& rate, const QString& data, const QString& numero) {
  for (const VoceScadenza& v : rate) {
    RecScadClientiRd letta;
    if (!esito_archivio(leggi(han_sd, 0, vmx::GET_UGUALE, v.chiave, letta), OP_LETTURA, 17, 3640)) return false;
    RecScadClientiRd nuova = letta;
    TracciaRata traccia = TracciaRata::da_testo(letta.registrazioni);
    traccia.salda(numero);
    nuova.data_incasso = data;
    nuova.registrazioni = traccia.testo();
    if (!esito_archivio(riscrivi(han_sd, letta, nuova), OP_REGISTRAZIONE, 17, 3639)) return false;
  }
  return true;
}

bool scrivi_incasso(const Incasso& d, const QString& codice_conto, EsitoIncasso& e,
                    std::vector<VoceScadenza>& segnate) {
  PosizioniGiornale pos;
  pos.numero = 344;
  pos.riga = {344, 345, 347};
  pos.sblocco = 251;
  std::vector<vmx::Handle> archivi{han_is, han_sd, han_pr, han_pc};
  vmx::Registrazione registrazione(archivi);
  if (!esito_archivio(registrazione.stato(), OP_REGISTRAZIONE, 8, 347)) return false;
  RegistrazioneGiornale g(pos);
  if (!g.riuscita()) return false;
  // Read again in the registration: collected meanwhile at another station,
  // it is not collected twice.
  RecIvaSospesa f;
  const vmx::Status st = leggi(han_is, 0, vmx::GET_UGUALE, d.chiave_fattura, f);
  if (st != vmx::OK && st != vmx::NON_TROVATO) return esito_archivio(st, OP_LETTURA, 49, 23456);
  if (st == vmx::NON_TROVATO || !f.data_incasso.isEmpty()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La fattura risulta già incassata."), 48, QStringLiteral("Errore"));
    e.campo = CampoIncasso::List1;
    return false;
  }
  TestataGiornale t;
  t.tipo_movimento = QStringLiteral("if");
  t.data_registrazione = data_a_chiave(d.data_registrazione);
  t.numero_documento = QStringLiteral("0") + f.numero_fattura;
  t.data_documento = f.data_fattura;
  t.registro_iva = f.registro;
  t.iva_sospesa = 2;
  if (!rate_da_incassare(f, segnate)) return false;
  // The archive of these invoices is the company's, for every year: the
  // collection credits the customer in the working year, which must hold
  // the invoice (its instalments, or its open item in the journal) and not
  // begin after the collection; else the customer would be credited there
  // for an invoice that year does not owe, and nothing settled.
  if (t.data_registrazione < f.data_fattura) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La data dell'incasso è precedente alla data della fattura."), 48,
                     QStringLiteral("Errore"));
    e.campo = CampoIncasso::text1;
    return false;
  }
  if (segnate.empty()) {
    std::vector<RecMovContabili> righe;
    if (!leggi_righe_partita(f.codice_cliente + f.data_fattura + QStringLiteral("0") + f.numero_fattura,
                             POS_INCASSO_ORDINARIO, righe))
      return false;
    const bool nel_giornale = std::any_of(righe.begin(), righe.end(), [&](const RecMovContabili& r) {
      return r.codice_conto == f.codice_cliente && r.tipo_movimento != QLatin1String("if");
    });
    if (!nel_giornale) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("La fattura n. %1 del %2 non è nel giornale né nello scadenzario dell'anno "
                                      "%3: l'incasso non è stato registrato.")
                           .arg(numero_senza_zeri(f.numero_fattura).trimmed(), data_differita(f.data_fattura),
                                anno_lavoro),
                       48, QStringLiteral("Errore"));
      e.campo = CampoIncasso::List1;
      return false;
    }
  }
  // What it settles, kept on its first line: its cancellation gives back
  // those instalments alone.
  RateRegistrazione record;
  record.righe.push_back({});
  for (const VoceScadenza& v : segnate) record.righe.front().chiavi << v.chiave;
  if (g.nuova(t).isEmpty()) return false;
  const PosizioniRiga altre{348, 348, 3472};
  RigaGiornale prima{codice_conto, f.totale, 0, d.descrizione};
  prima.condizione_pagamento = record.testo();
  if (g.scrivi_riga(prima).isEmpty() ||
      g.scrivi_riga({f.codice_cliente, 0, f.totale, d.descrizione}, altre).isEmpty() ||
      g.scrivi_riga({CONTO_IVA_DIFFERITA, f.imposta, 0, d.descrizione}, altre).isEmpty() ||
      g.scrivi_riga({CONTO_IVA_VENDITE, 0, f.imposta, d.descrizione}, altre).isEmpty())
    return false;
  RecIvaSospesa incassata = f;
  incassata.data_incasso = t.data_registrazione;
  if (!esito_archivio(riscrivi(han_is, f, incassata), OP_REGISTRAZIONE, 49, 29765)) return false;
  if (!salda_rate(segnate, t.data_registrazione, g.numero())) return false;
  if (g.commit() != vmx::OK) return false;
  if (!esito_archivio(registrazione.commit(), OP_REGISTRAZIONE, 8, 347)) return false;
  e.numero_registrazione = g.numero();
  return true;
}

}  // namespace

std::vector<FatturaSospesa> situazione(const QString& dalla_data, Filtro filtro) {
  return leggi_sospese([&](const RecIvaSospesa& r) {
    if (r.data_fattura < dalla_data) return false;
    if (filtro == Filtro::Sospese) return r.data_incasso.isEmpty();
    if (filtro == Filtro::Incassate) return !r.data_incasso.isEmpty();
    return true;
  });
}

QStringList intestazioni_situazione() {
  return {QStringLiteral("Data fatt."), QStringLiteral("Reg."),      QStringLiteral("Num."),
          QStringLiteral("Data incasso"), QStringLiteral("Cliente"), QStringLiteral("Imponibile"),
          QStringLiteral("Iva"),          QStringLiteral("Totale fatt.")};
}

QStringList colonne_situazione(const FatturaSospesa& f) {
  const QString importi = QStringLiteral("###,###,##0.00");
  return {data_differita(f.r.data_fattura),
          f.r.registro,
          numero_senza_zeri(f.r.numero_fattura),
          data_differita(f.r.data_incasso),
          f.cliente,
          formatta(f.r.imponibile, importi),
          formatta(f.r.imposta, importi),
          formatta(f.r.totale, importi)};
}

std::vector<FatturaSospesa> da_incassare() {
  return leggi_sospese([](const RecIvaSospesa& r) { return r.data_incasso.isEmpty(); });
}

QString riga_da_incassare(const FatturaSospesa& f) {
  return f.r.registro.left(1).leftJustified(1) + QLatin1Char(' ') +
         numero_senza_zeri(f.r.numero_fattura).rightJustified(5) + QLatin1Char(' ') +
         data_differita(f.r.data_fattura).leftJustified(10) + QLatin1Char(' ') + f.cliente.left(31).leftJustified(31) +
         formatta(f.r.totale, QStringLiteral("###,###,##0.00")).rightJustified(14) + QString(10, QLatin1Char(' ')) +
         f.chiave;
}

QString chiave_di_riga(const QString& riga) { return riga.size() < 8 ? QString() : riga.right(8); }

EsitoIncasso registra_incasso(const Incasso& d) {
  QString data = d.data_registrazione;
  if (controlla_data_esercizio(data) != DATA_VALIDA) {
    EsitoIncasso e;
    e.campo = CampoIncasso::text1;
    return e;
  }
  if (d.chiave_fattura.isEmpty())
    return rifiuta_incasso(CampoIncasso::Nessuno, QStringLiteral("NON E' STATA SELEZIONATA LA FATTURA"));
  if (d.conto.isEmpty())
    return rifiuta_incasso(CampoIncasso::text7, QStringLiteral("NON E' STATA INSERITA LA CONTROPARTITA"));
  QString codice;
  RecPianoConti conto;
  const Ricerca letto = cerca(han_pc, 1, d.conto, conto, &codice);
  if (!letto.letta(OP_LETTURA, 1, POS_INCASSO_CONTO)) {  // told: nothing registered
    EsitoIncasso e;
    e.campo = CampoIncasso::text7;
    return e;
  }
  if (letto.assente() || conto.tipo_conto != QLatin1String("s")) return rifiuta_incasso(CampoIncasso::text7, QString());
  EsitoIncasso e;
  std::vector<VoceScadenza> segnate;
  apri_iva_sospesa();
  apri_scad_clienti_rd();
  if (BloccoGiornale blocco; blocco.preso() && !incassata_altrimenti(d.chiave_fattura, e))
    e.registrata = scrivi_incasso(d, codice, e, segnate);
  chiudi_scad_clienti_rd();
  chiudi_iva_sospesa();
  // What the collection settled that the next year holds open is told.
  if (e.registrata) avvisa_rate_riportate(Scadenzario::ClientiRd, segnate);
  // The description is remembered once the collection is stored: one that
  // failed (a full disk) is reported once, by its own write.
  if (e.registrata) {
    QString descrizione = d.descrizione;
    memorizza_descrizione(descrizione);
  }
  return e;
}

}  // namespace tarvo::iva_differita
