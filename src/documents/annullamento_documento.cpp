/*
 * Cancels one document out of a chain record, which keeps the numbers and dates of related
 * documents in numbered slots. cerca_da_annullare finds the record and hands back a copy with its
 * encoded state; annulla_documento takes that copy, makes its checks and asks for confirmation. It
 * then reads the record again and undoes journal, VAT, instalments and stock as the option
 * requires, before it clears the slot or deletes the record. These changes run between the opening
 * of reg and its commit, through the shared han_ handles, and a step that fails returns before
 * that commit.
 */
#include "documents/annullamento_documento.h"

#include <optional>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "core/record/magazzino.h"
#include "core/record/scadenze.h"
#include "documents/archivi_documenti.h"
#include "documents/record_documento.h"
#include "duedates/rate_riportate.h"
#include "invoices/revisione_fattura.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"
#include "warehouse/accesso.h"
#include "warehouse/movimenti.h"

namespace tarvo::documenti {

namespace {

// The ARCH_ and POS_ values serve only the reporting of errors; the file worked on is chosen by
// the han_ handle.
constexpr int16_t ARCH_PIANO_ANN = 1;
constexpr int16_t ARCH_IVA_ANN = 5;
constexpr int16_t ARCH_DOCUMENTI_ANN = 12;
constexpr int16_t ARCH_ARTICOLI_ANN = 14;
constexpr int16_t ARCH_MOVIMENTI_ANN = 15;
constexpr int16_t POS_ARTICOLO_ANN = 1478;
constexpr int16_t POS_MOVIMENTO_ANN = 1479;
constexpr int16_t ARCH_RIMESSE_ANN = 17;
constexpr int16_t ARCH_RICEVUTE_ANN = 18;

// Impegno and Ordine only take quantities back from the article. The four rules after them cancel
// the line's stock movement, and of these Scarico and Carico may also restore a committed or
// ordered quantity.
enum class Regola { Nessuna, Impegno, Ordine, Scarico, ResoFornitore, Carico, ResoCliente };

// Lines with an empty code, "*" or "**" name no article and are left out of the stock work.
bool riga_articolo_ann(const QString& codice) {
  return !codice.isEmpty() && codice != QStringLiteral("*") && codice != QStringLiteral("**");
}

bool fattura_o_nota(int opzione) { return opzione == ANN_FATTURA || opzione == ANN_NOTA_CREDITO; }

// The rule of the article-line walk of an option.
Regola regola_righe(int opzione, const RecDocumento& d) {
  switch (opzione) {
    case ANN_CONFERMA: return Regola::Impegno;
    case ANN_ORDINE_FORNITORE: return Regola::Ordine;
    case ANN_DDT:
    case ANN_SCARICO: return Regola::Scarico;
    case ANN_BOLLA_RESO: return Regola::ResoFornitore;
    case ANN_BOLLA_CARICO: return Regola::Carico;
    case ANN_NOTA_CREDITO: return Regola::ResoCliente;
    // Only type 1 undoes article lines. Type 2, whose DDTs libera_ddt_riepilogati opens again,
    // leaves the stock as it is.
    case ANN_FATTURA: return d.tipo_fattura == 1 ? Regola::Scarico : Regola::Nessuna;
    default: return Regola::Nessuna;
  }
}

bool regola_movimenti(Regola r) { return r != Regola::Nessuna && r != Regola::Impegno && r != Regola::Ordine; }

void errore_ann(const QString& testo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
}

// Every record of `h` whose key `n` equals `valore`, with its primary key.
template <typename R>
bool per_chiave_ann(vmx::Handle h, int n, const QString& valore, std::vector<std::pair<QString, R>>& out,
                    int16_t archivio) {
  R r;
  QString primaria;
  bool trovato = false;
  // Positions on the first record of the key and takes it, then goes on through its successors.
  // The key is not unique, so prendi compares it each time and refuses the first record that lies
  // past valore.
  vmx::Status st = posiziona(h, n, valore, r, trovato, &primaria);
  auto prendi = [&] {
    if (valore_chiave(r, n) != valore) return false;
    out.emplace_back(primaria, r);
    return true;
  };
  if (st == vmx::OK && trovato && prendi()) st = percorri_da(h, n, vmx::GET_SUCCESSIVO, r, prendi, &primaria);
  return esito_archivio(st, OP_LETTURA, archivio, 601);
}

// The two lists hold the document's own instalments, each with its primary key for the later
// deletion. When letta is false a read failed and the lists may be incomplete, so callers check it
// first.
struct RateDocumento {
  std::vector<std::pair<QString, RecScadClientiRd>> rimesse;
  std::vector<std::pair<QString, RecScadClientiRb>> ricevute;
  bool saldata = false;
  fatture::TracceDocumento tracce;  // of the customer's cash-remittance instalments
  bool letta = true;
};

// The instalments of the invoice (customer, number and date) in both
// customer ledgers (open).
RateDocumento rate_annullamento(const RecDocumento& d, const QString& numero5, const QString& data) {
  RateDocumento r;
  std::vector<std::pair<QString, RecScadClientiRd>> rd;
  std::vector<std::pair<QString, RecScadClientiRb>> rb;
  // Both ledgers are read by customer account, and number and date are compared afterwards. If the
  // first read fails the second is not tried.
  r.letta = per_chiave_ann(han_sd, 3, d.conto, rd, ARCH_RIMESSE_ANN) &&
            per_chiave_ann(han_st, 3, d.conto, rb, ARCH_RICEVUTE_ANN);
  for (auto& x : rd) {
    const bool del_documento = x.second.numero_fattura == numero5 && x.second.data_fattura == data;
    // The traces take every remittance instalment of the customer, with a flag for those of this
    // document; the list below keeps only the latter.
    r.tracce.aggiungi(x.second.registrazioni, del_documento);
    if (del_documento) {
      // One collected instalment is enough to mark the whole document as settled.
      if (!x.second.data_incasso.isEmpty()) r.saldata = true;
      r.rimesse.push_back(x);
    }
  }
  for (auto& x : rb)
    if (x.second.numero_fattura == numero5 && x.second.data_fattura == data) r.ricevute.push_back(x);
  return r;
}

// The article of a line, by its code: found, not there, or a read that
// failed (which the caller tells and refuses on).
Ricerca articolo_ann(const QString& codice) {
  RecArticolo a;
  return cerca(han_ma, 0, codice.trimmed(), a);
}

// The stock movement of a line; a line without one has none to find.
Ricerca movimento_ann(const QString& chiave) {
  // Answered without a read, so an empty key counts as a missing movement and not as a failed
  // read.
  if (chiave.isEmpty()) return Ricerca(vmx::NON_TROVATO);
  RecMovMagazzino m;
  return cerca(han_mm, 0, chiave, m);
}

// The article lines undone by `regola` (lines whose movement is missing are
// left, as told before); with Regola::Scarico this is storna_scarichi. An
// article or a movement that cannot be read is told and refuses the whole
// annulment: nothing of a line is passed over for a read that failed.
bool storna_righe(const RecDocumento& d, Regola regola) {
  // Each article is read and rewritten once for all the lines.
  MovimentiRegistrazione magazzino;
  // Document lines are counted from 1, so the loop includes RIGHE_DOCUMENTO.
  for (int i = 1; i <= RIGHE_DOCUMENTO; ++i) {
    const QString& codice = d.codice_riga[i];
    if (!riga_articolo_ann(codice)) continue;
    const double q = d.quantita_riga[i];
    if (regola == Regola::Impegno || regola == Regola::Ordine) {
      const Ricerca a = articolo_ann(codice);
      if (!a.letta(OP_LETTURA, ARCH_ARTICOLI_ANN, POS_ARTICOLO_ANN)) return false;
      if (a.assente()) continue;  // an article gone has nothing to give back
      const Impegno impegno = regola == Regola::Impegno ? Impegno::Impegnato : Impegno::Ordinato;
      // The quantity goes in with its sign turned: cancelling a confirmation of 10 takes 10 off
      // the committed quantity.
      if (aggiorna_impegni(codice, impegno, -q) != EsitoMovimento::Registrato) return false;
      continue;
    }
    const Ricerca m = movimento_ann(d.movimento_riga[i]);
    if (!m.letta(OP_LETTURA, ARCH_MOVIMENTI_ANN, POS_MOVIMENTO_ANN)) return false;
    if (m.assente()) continue;
    // The movement is cancelled before the article is looked up, so it goes even when the article
    // no longer exists.
    const EsitoMovimento e = annulla_movimento(d.movimento_riga[i]);
    if (e != EsitoMovimento::Registrato) return false;
    const Ricerca a = articolo_ann(codice);
    if (!a.letta(OP_LETTURA, ARCH_ARTICOLI_ANN, POS_ARTICOLO_ANN)) return false;
    if (a.assente()) continue;
    // Slot 2 is the customer's confirmation. When the chain has one, the goods return to being
    // committed to it: undoing a delivery of 5 adds 5 to the committed quantity. Slot 10, the
    // supplier order, plays the same part for goods received.
    if (regola == Regola::Scarico && !d.numero[2].isEmpty()) {
      if (aggiorna_impegni(codice, Impegno::Impegnato, q) != EsitoMovimento::Registrato) return false;
    } else if (regola == Regola::Carico && !d.numero[10].isEmpty()) {
      if (aggiorna_impegni(codice, Impegno::Ordinato, q) != EsitoMovimento::Registrato) return false;
    }
  }
  // Reached only when every line went through; each failure above returns before this write.
  return magazzino.scrivi() == vmx::OK;  // reported there
}

bool cancella_ann(vmx::Handle h, const QString& chiave, int16_t archivio, int16_t posizione) {
  return esito_archivio(vmx::VmxDelete(h, chiave), OP_CANCELLAZIONE, archivio, posizione);
}

// The journal registration, the VAT rows and the instalments of an invoice
// or credit note.
bool storna_fattura(const RecDocumento& d, int slot) {
  const QString numero5 = d.numero[slot];
  // An invoice without a registration number has nothing in the journal, and the work goes on with
  // its VAT rows.
  if (!d.num_registrazione.isEmpty()) {
    PosizioniAnnullamento p;
    p.conto_prima = 595;
    p.cancella_prima = 596;
    p.conto = 597;
    p.cancella = 598;
    RegistrazioneGiornale g;
    if (!g.riuscita()) return false;
    g.annulla(d.num_registrazione, nullptr, p);
    if (g.commit() != vmx::OK) return false;
  }
  // The key is the register followed by the number, with "1" standing in for an empty register:
  // number 00123 is then looked up as 100123.
  const QString registro = d.registro_iva.isEmpty() ? QStringLiteral("1") : d.registro_iva;
  std::vector<std::pair<QString, RecIvaVendite>> righe;
  if (!per_chiave_ann(han_iv, 10, registro + numero5, righe, ARCH_IVA_ANN)) return false;
  // The rows were all collected beforehand, so deleting them does not disturb the walk along the
  // key. The two positions only tell the first row from the later ones in an error report.
  for (size_t k = 0; k < righe.size(); ++k)
    if (!cancella_ann(han_iv, righe[k].first, ARCH_IVA_ANN, k == 0 ? 599 : 600)) return false;
  // Read again here and not taken from the check made before the confirmation, so the deletion
  // works on the instalments as they are now.
  const RateDocumento rate = rate_annullamento(d, numero5, d.data[slot]);
  if (!rate.letta) return false;
  for (const auto& x : rate.rimesse)
    if (!cancella_ann(han_sd, x.first, ARCH_RIMESSE_ANN, 601)) return false;
  for (const auto& x : rate.ricevute)
    if (!cancella_ann(han_st, x.first, ARCH_RICEVUTE_ANN, 601)) return false;
  return true;
}

// The chain stored without the cancelled slot, or deleted when empty.
bool salva_catena_annullata(const DocumentoDaAnnullare& t, const RecDocumento& letto, int slot) {
  RecDocumento nuovo = letto;
  if (fattura_o_nota(t.opzione)) {
    // An invoice or credit note clears both slots, whichever of the two was asked for. The comma
    // keeps both calls inside the loop.
    for (int s : {6, 9}) nuovo.numero[s].clear(), nuovo.data[s].clear();
    nuovo.tipo_fattura = 0;
  } else {
    nuovo.numero[slot].clear();
    nuovo.data[slot].clear();
  }
  bool vuota = true;
  // Only the numbers decide: a date left in a slot does not keep the record alive.
  for (int s = 1; s <= 12; ++s) vuota = vuota && nuovo.numero[s].isEmpty();
  if (vuota) return cancella_ann(han_xx, t.chiave, ARCH_DOCUMENTI_ANN, 1476);
  return esito_archivio(riscrivi(han_xx, letto, nuovo), OP_REGISTRAZIONE, ARCH_DOCUMENTI_ANN, 1477);
}

// A DDT a cancelled summary invoice covered, rewritten without its mark.
bool riscrivi_ddt_liberato(const RecDocumento& letto) {
  RecDocumento nuovo = letto;
  nuovo.num_riepilogativa.clear();
  // The invoice slot is emptied along with the mark, because annullamento_rifiutato refuses a DDT
  // for as long as slot 6 is filled.
  nuovo.numero[6].clear();
  nuovo.data[6].clear();
  return esito_archivio(riscrivi(han_xx, letto, nuovo), OP_REGISTRAZIONE, ARCH_DOCUMENTI_ANN, 1477);
}

// The DDTs a summary invoice numbered `numero5` covered, open again.
bool libera_ddt_riepilogati(const QString& numero5) {
  std::vector<std::pair<QString, RecDocumento>> coperti;
  RecDocumento d;
  QString chiave;
  // Walks all the documents and collects the covered ones first; they are rewritten only after the
  // walk, so that no rewrite moves the position it reads from.
  const vmx::Status st = percorri(
      han_xx, 0, d, [&] { if (d.num_riepilogativa == numero5) coperti.emplace_back(chiave, d); }, &chiave);
  if (!esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_ANN, 1477)) return false;
  for (const auto& [k, letto] : coperti)
    if (!riscrivi_ddt_liberato(letto)) return false;
  return true;
}

}  // namespace

// Gives the index of the option's document in numero and data, or 0 for an option it does not
// know.
int slot_annullamento(int opzione) {
  switch (opzione) {
    case ANN_OFFERTA: return 1;
    case ANN_CONFERMA: return 2;
    case ANN_DDT: return 4;
    case ANN_BOLLA_RESO: return 7;
    case ANN_FATTURA: return 6;
    case ANN_NOTA_CREDITO: return 9;
    case ANN_ORDINE_FORNITORE: return 10;
    case ANN_BOLLA_CARICO: return 11;
    case ANN_SCARICO: return 12;
    default: return 0;
  }
}

QString etichetta_parte_annullamento(int opzione) {
  return opzione == ANN_BOLLA_RESO || opzione == ANN_ORDINE_FORNITORE || opzione == ANN_BOLLA_CARICO
             ? QStringLiteral("Fornitore")
             : QStringLiteral("Cliente");
}

EsitoRicercaAnnullamento cerca_da_annullare(int opzione, int32_t numero, DocumentoDaAnnullare& d) {
  // Emptied before anything else, so after a failed search the key is empty and annulla_documento
  // refuses the request.
  d = {};
  if (numero == 0) return EsitoRicercaAnnullamento::Vuoto;
  const int slot = slot_annullamento(opzione);
  RecDocumento r;
  QString chiave;
  bool aperto = true;
  const vmx::Status st = leggi_documento_numero(slot, numero, r, chiave, aperto);
  // Tested before the status, since nothing could be looked up when the archive did not open.
  if (!aperto) return EsitoRicercaAnnullamento::NonTrovato;
  if (!Ricerca(st).letta(OP_LETTURA, ARCH_DOCUMENTI_ANN, 1476)) return EsitoRicercaAnnullamento::Illeggibile;
  if (st != vmx::OK) {
    messaggi().beep();
    return EsitoRicercaAnnullamento::NonTrovato;
  }
  RecPianoConti parte;
  const Ricerca p = cerca(han_pc, 0, r.conto, parte);
  if (!p.letta(OP_LETTURA, ARCH_PIANO_ANN, 1475)) return EsitoRicercaAnnullamento::Illeggibile;
  if (p.assente()) {
    // Only a stock unloading may go on without its account, and the name then stays empty. Every
    // other option stops here.
    if (opzione != ANN_SCARICO) {
      errore_ann(QStringLiteral("Il nominativo non risulta registrato nel piano dei conti"));
      return EsitoRicercaAnnullamento::ParteMancante;
    }
    parte = RecPianoConti{};
  }
  d.opzione = opzione;
  d.numero = numero;
  d.chiave = chiave;
  d.record = r;
  // The encoded record is kept so that annulla_documento can tell whether it changed after the
  // search.
  d.stato = codifica(r);
  d.parte = parte.ragione_sociale;
  return EsitoRicercaAnnullamento::Trovato;
}

// A document cannot go while a later one in its chain depends on it. A confirmation with a DDT in
// slot 4 is refused, for example, and becomes free once that DDT is cancelled.
bool annullamento_rifiutato(const RecDocumento& d, int opzione) {
  const auto pieno = [&d](std::initializer_list<int> slot) {
    for (int s : slot)
      if (!d.numero[s].isEmpty()) return true;
    return false;
  };
  switch (opzione) {
    case ANN_OFFERTA: return pieno({2, 4, 6});
    case ANN_CONFERMA: return pieno({4, 6});
    case ANN_DDT: return pieno({6});
    case ANN_ORDINE_FORNITORE: return pieno({11});
    default: return false;
  }
}

EsitoAnnullamento annulla_documento(int opzione, int32_t numero, const DocumentoDaAnnullare& t) {
  // The option and number must still be those of the search, so a number changed since then cannot
  // cancel the document found earlier.
  if (numero == 0 || t.chiave.isEmpty() || t.opzione != opzione || t.numero != numero) {
    messaggi().beep();
    return EsitoAnnullamento::Rifiutato;
  }
  const RecDocumento& d = t.record;
  if (annullamento_rifiutato(d, opzione)) {
    errore_ann(QStringLiteral("Non è possibile annullare il documento selezionato"));
    return EsitoAnnullamento::Rifiutato;
  }
  // Must come before the instalment checks, which read through the handles, and stays in scope
  // until the function ends.
  ArchiviDocumenti archivi(ArchiviDocumenti::Anche::IvaEScadenze);
  if (!archivi.aperti()) return EsitoAnnullamento::Fallito;  // the open was reported
  const int slot = slot_annullamento(opzione);
  // The instalments the cancellation deletes, for the next year's copies.
  std::vector<VoceScadenza> rate_prima;
  if (fattura_o_nota(opzione)) {
    const RateDocumento rate = rate_annullamento(d, d.numero[slot], d.data[slot]);
    if (!rate.letta) return EsitoAnnullamento::Fallito;
    std::vector<QString> chiavi;
    for (const auto& [chiave, r] : rate.rimesse) chiavi.push_back(chiave);
    // Taken while the instalments still exist; the notice after the commit needs them when they
    // are already deleted.
    rate_prima = rate_per_chiave(Scadenzario::ClientiRd, chiavi, 601);
    if (rate.saldata) {
      errore_ann(fatture::testo_rate_saldate());
      return EsitoAnnullamento::Rifiutato;
    }
    // The document is identified by account, date and number, the number filled with zeros to six
    // characters: 00123 becomes 000123.
    const std::optional<QString> acconti =
        rate.tracce.nomina_acconti(d.conto + d.data[slot] + d.numero[slot].rightJustified(6, QLatin1Char('0')), 601);
    // No value means the read failed, while an empty text means that nothing was found and the
    // cancellation may go on.
    if (!acconti) return EsitoAnnullamento::Fallito;  // told
    if (!acconti->isEmpty()) {
      errore_ann(fatture::testo_rate_saldate(*acconti));
      return EsitoAnnullamento::Rifiutato;
    }
  }
  // Style 292 gives the focus to "NO", so a hasty Enter cancels nothing. Closing the window
  // without a button counts as a refusal too.
  if (mostra_messaggio(QStringLiteral("Annullare il documento?"), 292, QString()) != RISPOSTA_SI)
    return EsitoAnnullamento::NonConfermato;
  const Regola regola = regola_righe(opzione, d);
  if (regola_movimenti(regola) && regola != Regola::ResoCliente) {
    // A movement that could not be read is no missing movement: told, and
    // nothing is cancelled.
    for (int i = 1; i <= RIGHE_DOCUMENTO; ++i) {
      if (!riga_articolo_ann(d.codice_riga[i])) continue;
      const Ricerca m = movimento_ann(d.movimento_riga[i]);
      if (!m.letta(OP_LETTURA, ARCH_MOVIMENTI_ANN, POS_MOVIMENTO_ANN)) return EsitoAnnullamento::Fallito;
      // A missing movement is told but does not stop the work; storna_righe later passes over the
      // same line.
      if (m.assente()) errore_ann(QStringLiteral("Non è stato trovato il movimento di magazzino corrispondente"));
    }
  }
  // Taken only when there is a registration to cancel, and before reg is opened. As it is declared
  // first, an early return destroys reg before it lets go of the journal.
  std::optional<BloccoGiornale> giornale;
  if (fattura_o_nota(opzione) && !d.num_registrazione.isEmpty()) {
    giornale.emplace();
    if (!giornale->preso()) return EsitoAnnullamento::Fallito;
  }
  vmx::Registrazione reg{han_pr, han_pc, han_xx, han_ma, han_mm, han_iv, han_sd, han_st};
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_ANN, 1477)) return EsitoAnnullamento::Fallito;
  RecDocumento letto;
  // The confirmation may have stayed open for a long time, so the record is read again and its
  // encoding compared with the one from the search. From here on the work uses letto, not the
  // older copy.
  const vmx::Status st = leggi(han_xx, 0, vmx::GET_UGUALE, t.chiave, letto);
  if (st == vmx::NON_TROVATO || (st == vmx::OK && codifica(letto) != t.stato)) {
    errore_ann(QStringLiteral("Il documento è stato modificato o eliminato da un'altra postazione."));
    return EsitoAnnullamento::Fallito;
  }
  if (!esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_ANN, 1477)) return EsitoAnnullamento::Fallito;
  if (fattura_o_nota(opzione) && !storna_fattura(letto, slot)) return EsitoAnnullamento::Fallito;
  if (regola != Regola::Nessuna && !storna_righe(letto, regola)) return EsitoAnnullamento::Fallito;
  if (!salva_catena_annullata(t, letto, slot)) return EsitoAnnullamento::Fallito;
  // letto still has the invoice number at this point, because salva_catena_annullata clears the
  // slots in a copy of its own.
  if (opzione == ANN_FATTURA && letto.tipo_fattura == 2 && !libera_ddt_riepilogati(letto.numero[6]))
    return EsitoAnnullamento::Fallito;
  if (!esito_archivio(reg.commit(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_ANN, 1477)) return EsitoAnnullamento::Fallito;
  // Released by hand so that the journal is not held during the notice that follows.
  giornale.reset();
  avvisa_rate_riportate(Scadenzario::ClientiRd, rate_prima);
  return EsitoAnnullamento::Annullato;
}

}  // namespace tarvo::documenti
