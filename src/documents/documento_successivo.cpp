/*
 * Issues the next document of a chain: a source is loaded and checked, a number is proposed, and
 * registra_successivo then writes the new document into a further slot of the same chain record.
 * Loading keeps the encoded record in OrigineCaricata, and registration compares the chain with it
 * twice, before and after taking the documents lock. Stock, journal, chain and counter are written
 * in one registration, so they are kept or dropped together. If the number has been taken
 * meanwhile, the user may accept the next free one and the whole registration is tried again.
 */
#include "documents/documento_successivo.h"

#include <algorithm>
#include <optional>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "documents/archivi_documenti.h"
#include "documents/blocco_documenti.h"
#include "documents/postazioni_fattura.h"
#include "documents/record_documento.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"
#include "warehouse/accesso.h"
#include "warehouse/movimenti.h"

namespace tarvo::documenti {

namespace {

constexpr int16_t ARCH_PIANO_SUCC = 1;
constexpr int16_t ARCH_PROGRESSIVI_SUCC = 4;
constexpr int16_t ARCH_DOCUMENTI_SUCC = 12;

// Any text in a slot counts as filled, not only a number.
bool slot_pieno(const RecDocumento& d, std::initializer_list<int> slot) {
  for (int s : slot)
    if (!d.numero[s].isEmpty()) return true;
  return false;
}

// Rows with no code, "*" or "**" carry no article, so they must not reach the stock postings.
bool riga_di_articolo(const QString& codice) {
  return !codice.isEmpty() && codice != QStringLiteral("*") && codice != QStringLiteral("**");
}

void errore_successivo(const QString& testo, const QString& titolo = QStringLiteral("Errore")) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
}

// The checks of a loaded chain: followed already, party in the chart.
EsitoCaricamento verifica_origine(int opzione, const QString& chiave, const RecDocumento& d, OrigineCaricata& o) {
  // Checked before the party is read, so a chain already followed is refused without touching the
  // chart.
  if (origine_seguita(d, opzione)) {
    errore_successivo(QStringLiteral("Documento successivo già emesso"));
    return EsitoCaricamento::Seguito;
  }
  RecPianoConti parte;
  const Ricerca p = cerca(han_pc, 0, d.conto, parte);
  if (!p.letta(OP_LETTURA, ARCH_PIANO_SUCC, 1473)) return EsitoCaricamento::Illeggibile;
  if (p.assente()) {
    errore_successivo(QStringLiteral("Non è stato trovato il cliente/forn. corrispondente nel piano dei conti"));
    return EsitoCaricamento::ParteMancante;
  }
  // The result is filled only once both checks have passed; a refused load leaves the caller's
  // earlier one as it was.
  o.chiave_catena = chiave;
  o.record = d;
  // The encoded record is the reference for registra_successivo: if the chain encodes differently
  // later, another station has changed it.
  o.stato = codifica(d);
  o.data = ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data[tipo_origine(opzione)]));
  o.parte = parte.ragione_sociale.left(23);
  return EsitoCaricamento::Caricato;
}

enum class StatoNumero { Libero, Preso, Errore };

// Whether a chain of the target's numbering group, or for the invoices a row
// of the sales register, holds `numero`. Archive 12 (and 5 for invoices)
// open.
StatoNumero numero_nel_gruppo(int opzione, int32_t numero, int16_t posizione) {
  const QString chiave = numero_documento_testo(numero);
  RecDocumento d;
  // The slot also serves as the index number, so each slot of the group is searched through its
  // own index. Not found is the good answer here; any other status except OK is reported and ends
  // as Errore, never as Libero.
  for (int slot : gruppo_numerazione(slot_destinazione(opzione))) {
    const vmx::Status st = leggi(han_xx, slot, vmx::GET_UGUALE, chiave, d);
    if (st == vmx::OK) return StatoNumero::Preso;
    if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_SUCC, posizione))
      return StatoNumero::Errore;
  }
  if (destinazione_fattura(opzione)) {
    // A register row can hold a number that no chain has, so invoices need this second look-up.
    RecIvaVendite r;
    const vmx::Status st = leggi(han_iv, 2, vmx::GET_UGUALE, chiave, r);
    if (st == vmx::OK) return StatoNumero::Preso;
    if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, 5, posizione)) return StatoNumero::Errore;
  }
  return StatoNumero::Libero;
}

// registra_successivo uses this sum to refuse an invoice over nothing. Signs count: rows of 100
// and -100 add up to zero and are refused too.
Valuta imponibile_catena(const RecDocumento& d) {
  Valuta t;
  for (int j = 0; j < SLOT_IVA; ++j) t += Valuta::da_double(d.imponibile_iva[j]);
  return t;
}

// What one registration attempt hands from step to step. The number and date key are set by
// registra_successivo, while the chain and party are read again in each attempt before anything is
// posted from them. The request is held by reference and must outlive this object.
struct LavoroSuccessivo {
  const RichiestaSuccessivo& r;
  int32_t numero = 0;
  QString data_chiave;
  RecDocumento catena;   // read again under the lock; rewritten
  RecPianoConti parte;
  QString registrazione_fattura;  // the journal registration of an invoice
};

// The stock side of the target, line by line (lines 1..100 with an article).
bool posta_righe_successivo(LavoroSuccessivo& x) {
  const int dest = x.r.opzione_destinazione;
  RecDocumento& d = x.catena;
  // Tells whether the chain holds a commitment to give back. A confirmation for 10 pieces adds 10
  // to the committed quantity, and a DDT issued from it takes 10 off again; a DDT issued straight
  // from a quote leaves the committed quantity alone.
  const bool conferma_in_catena = !d.numero[2].isEmpty();
  // Each article and the movement counter are read and rewritten once for
  // all the lines.
  MovimentiRegistrazione magazzino;
  for (int i = 1; i <= 100; ++i) {
    const QString codice = d.codice_riga[i];
    if (!riga_di_articolo(codice)) continue;
    const double q = d.quantita_riga[i];
    // A confirmation moves no goods: it only raises the committed quantity and stores no movement
    // key.
    if (dest == DEST_CONFERMA) {
      if (aggiorna_impegni(codice, Impegno::Impegnato, q) != EsitoMovimento::Registrato) return false;
      continue;
    }
    Movimento m;
    m.causale = dest == DEST_BOLLA_CARICO ? CAUSALE_CARICO : CAUSALE_SCARICO;
    m.data = x.data_chiave;
    m.numero_documento = QString::number(x.numero);
    m.codice_articolo = codice;
    m.quantita = q;
    m.valore = d.importo_riga[i];
    m.conto = d.conto;
    m.provincia = x.parte.provincia;
    m.categoria_articolo = true;
    if (posta_movimento(m) != EsitoMovimento::Registrato) return false;  // told or reported there
    // The key is taken from the global chiave_appoggio straight after the posting, before the next
    // line's posting can replace it. It ties the line to its movement.
    d.movimento_riga[i] = chiave_appoggio;
    if (dest == DEST_BOLLA_CARICO) {
      // Goods received are no longer on order, so the loaded quantity comes off the ordered one.
      if (aggiorna_impegni(codice, Impegno::Ordinato, -q) != EsitoMovimento::Registrato) return false;
    } else if (conferma_in_catena) {
      if (aggiorna_impegni(codice, Impegno::Impegnato, -q) != EsitoMovimento::Registrato) return false;
    }
  }
  // Must stay after the loop: the articles and the counter gathered over the lines are written
  // here, and a failure makes the caller give up the registration.
  return magazzino.scrivi() == vmx::OK;  // reported there
}

// Needs x.catena and x.parte already read. VAT amounts are copied slot by slot from the chain
// without being worked out again, while the payment condition comes from the party's record. An
// empty key back from the journal service means failure.
bool posta_fattura_successiva(LavoroSuccessivo& x) {
  const RecDocumento& d = x.catena;
  FatturaDaPostare f;
  f.nome_cliente = x.parte.ragione_sociale;
  f.conto_cliente = d.conto;
  f.condizione = x.parte.condizione_pagamento;
  f.numero5 = numero_documento_testo(x.numero);
  f.data = x.r.data;
  for (int j = 0; j < SLOT_IVA; ++j) {
    f.codice[j] = d.codiva_iva[j];
    f.aliquota[j] = Valuta::da_double(d.aliquota_iva[j]);
    f.imponibile[j] = Valuta::da_double(d.imponibile_iva[j]);
    f.imposta[j] = Valuta::da_double(d.imposta_iva[j]);
  }
  x.registrazione_fattura = posta_fattura_vendita(f);
  return !x.registrazione_fattura.isEmpty();
}

// The target's number counter raised to the number when it is greater.
bool alza_contatore_successivo(const QString& contatore, int32_t numero, const QString& data_chiave) {
  // A counter that does not exist yet is no error: p stays as constructed and is written as a new
  // record if the number is greater.
  RecProgressivo p;
  const vmx::Status letto = leggi(han_pr, 0, vmx::GET_UGUALE, contatore, p);
  if (letto != vmx::OK && letto != vmx::NON_TROVATO)
    return esito_archivio(letto, OP_LETTURA, ARCH_PROGRESSIVI_SUCC, 1472);
  // With the counter at 120, number 125 raises it to 125 and stores the date; number 118 changes
  // neither value nor date, so an older number never pulls the counter back.
  if (numero <= p.valore) return true;
  p.valore = numero;
  p.testo = data_chiave;
  return esito_archivio(scrivi(han_pr, contatore, p, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, ARCH_PROGRESSIVI_SUCC,
                        1473);
}

// NumeroPreso lets the caller ask for another number and try again; Fallito ends the attempts, the
// cause having been told already.
enum class Passo { Registrato, NumeroPreso, Fallito };

const QString& testo_origine_cambiata() {
  static const QString t = QStringLiteral(
      "Il documento precedente è stato modificato o eliminato da un'altra postazione: inserirne di nuovo il numero");
  return t;
}

// One attempt, to be run with the documents lock held, and the journal lock too for invoices. Each
// return before the commit leaves the registration uncommitted, so nothing of the attempt remains
// and the next one starts afresh.
Passo registra_successivo_in_transazione(LavoroSuccessivo& x) {
  const RichiestaSuccessivo& r = x.r;
  const bool fattura = destinazione_fattura(r.opzione_destinazione);
  // The sales register takes part only when an invoice is issued, the one case that writes to it.
  std::vector<vmx::Handle> archivi{han_pr, han_pc, han_xx, han_ma, han_mm};
  if (fattura) archivi.push_back(han_iv);
  vmx::Registrazione reg(archivi);
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_SUCC, 1411)) return Passo::Fallito;
  // Comes before the first write, so a taken number is found while there is nothing to undo.
  switch (numero_nel_gruppo(r.opzione_destinazione, x.numero, 1214)) {
    case StatoNumero::Preso: return Passo::NumeroPreso;
    case StatoNumero::Errore: return Passo::Fallito;
    case StatoNumero::Libero: break;
  }
  // The source as loaded: gone or changed meanwhile stops here.
  // The source read again under the lock (rileggi_documento_origine).
  const vmx::Status st = leggi(han_xx, 0, vmx::GET_UGUALE, r.origine.chiave_catena, x.catena);
  // The encoded records are compared whole, so a change in any field stops the registration, even
  // one that has no bearing on the new document.
  if (st == vmx::NON_TROVATO || (st == vmx::OK && codifica(x.catena) != r.origine.stato)) {
    errore_successivo(testo_origine_cambiata());
    return Passo::Fallito;
  }
  if (!esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_SUCC, 1411)) return Passo::Fallito;
  // Unlike at loading, a party not found is a failure here, since both the journal and the
  // movements need its data.
  if (!esito_archivio(leggi(han_pc, 0, vmx::GET_UGUALE, x.catena.conto, x.parte), OP_LETTURA, ARCH_PIANO_SUCC, 1416))
    return Passo::Fallito;

  const int dest = r.opzione_destinazione;
  // The journal comes first because its registration key goes into the chain record below.
  if (fattura && !posta_fattura_successiva(x)) return Passo::Fallito;
  // A deferred invoice posts no stock: it can only follow a DDT, and the DDT has already unloaded
  // the goods.
  if (dest != DEST_FATTURA_DIFFERITA && !posta_righe_successivo(x)) return Passo::Fallito;

  // Copied after the stock postings, so that the movement keys they put into x.catena are carried
  // into the rewritten record.
  RecDocumento nuovo = x.catena;
  raccogli_trasporto(r.trasporto, nuovo);
  const int slot = slot_destinazione(dest);
  nuovo.numero[slot] = numero_documento_testo(x.numero);
  nuovo.data[slot] = x.data_chiave;
  if (fattura) nuovo.num_registrazione = x.registrazione_fattura;
  // Both kinds of invoice fill slot 6; this mark is what tells the accompanying one apart in the
  // chain.
  if (dest == DEST_FATTURA_ACCOMPAGNATORIA) nuovo.tipo_fattura = 1;
  if (!esito_archivio(riscrivi(han_xx, x.catena, nuovo), OP_REGISTRAZIONE, ARCH_DOCUMENTI_SUCC, 1411))
    return Passo::Fallito;
  // Raised inside the same registration, so a failed commit does not leave the counter ahead of
  // the documents.
  if (!alza_contatore_successivo(contatore_successivo(dest), x.numero, x.data_chiave)) return Passo::Fallito;
  if (!esito_archivio(reg.commit(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_SUCC, 1411)) return Passo::Fallito;
  return Passo::Registrato;
}

}  // namespace

// The result serves both as index number of the documents archive and as position in numero and
// data. 0 means that the option is not a source.
int tipo_origine(int opzione) {
  switch (opzione) {
    case ORIGINE_OFFERTA: return 1;
    case ORIGINE_CONFERMA: return 2;
    case ORIGINE_DDT: return 4;
    case ORIGINE_ORDINE_FORNITORE: return 10;
    default: return 0;
  }
}

// An unknown source has an empty list, which makes registra_successivo refuse every target for it.
std::vector<int> destinazioni_origine(int opzione) {
  switch (opzione) {
    case ORIGINE_OFFERTA: return {DEST_CONFERMA, DEST_DDT, DEST_FATTURA_ACCOMPAGNATORIA};
    case ORIGINE_CONFERMA: return {DEST_DDT, DEST_FATTURA_ACCOMPAGNATORIA};
    case ORIGINE_DDT: return {DEST_FATTURA_DIFFERITA};
    case ORIGINE_ORDINE_FORNITORE: return {DEST_BOLLA_CARICO};
    default: return {};
  }
}

int slot_destinazione(int opzione) {
  switch (opzione) {
    case DEST_CONFERMA: return 2;
    case DEST_DDT: return 4;
    case DEST_FATTURA_DIFFERITA:
    case DEST_FATTURA_ACCOMPAGNATORIA: return 6;
    case DEST_BOLLA_CARICO: return 11;
    default: return 0;
  }
}

// The two kinds of invoice share one counter and so one run of numbers; codice_stampa_successivo
// is where they differ.
QString contatore_successivo(int opzione) {
  switch (opzione) {
    case DEST_CONFERMA: return QStringLiteral("co");
    case DEST_DDT: return QStringLiteral("bv");
    case DEST_FATTURA_DIFFERITA:
    case DEST_FATTURA_ACCOMPAGNATORIA: return QStringLiteral("fv1");
    case DEST_BOLLA_CARICO: return QStringLiteral("bc");
    default: return {};
  }
}

QString codice_stampa_successivo(int opzione) {
  switch (opzione) {
    case DEST_CONFERMA: return QStringLiteral("co");
    case DEST_DDT: return QStringLiteral("bv");
    case DEST_FATTURA_DIFFERITA: return QStringLiteral("fv");
    case DEST_FATTURA_ACCOMPAGNATORIA: return QStringLiteral("fa");
    case DEST_BOLLA_CARICO: return QStringLiteral("bc");
    default: return {};
  }
}

bool destinazione_fattura(int opzione) {
  return opzione == DEST_FATTURA_DIFFERITA || opzione == DEST_FATTURA_ACCOMPAGNATORIA;
}

// Used when a source is loaded. Any later slot counts, not just the next one: a quote that went
// straight to a DDT has slot 2 empty and slot 4 filled, and is followed all the same.
bool origine_seguita(const RecDocumento& d, int opzione_origine) {
  switch (opzione_origine) {
    case ORIGINE_OFFERTA: return slot_pieno(d, {2, 4, 6});
    case ORIGINE_CONFERMA: return slot_pieno(d, {4, 6});
    case ORIGINE_DDT: return slot_pieno(d, {6});
    case ORIGINE_ORDINE_FORNITORE: return slot_pieno(d, {11});
    default: return false;
  }
}

// Used at registration, and looks at the target's own slot and those after it. With slots 1 and 2
// filled a second confirmation is refused, while a DDT passes.
bool destinazione_seguita(const RecDocumento& d, int opzione_destinazione) {
  switch (opzione_destinazione) {
    case DEST_CONFERMA: return slot_pieno(d, {2, 4, 6});
    case DEST_DDT: return slot_pieno(d, {4, 6});
    case DEST_FATTURA_DIFFERITA:
    case DEST_FATTURA_ACCOMPAGNATORIA: return slot_pieno(d, {6});
    case DEST_BOLLA_CARICO: return slot_pieno(d, {11});
    default: return false;
  }
}

EsitoCaricamento carica_origine(int opzione, int32_t numero, OrigineCaricata& o) {
  if (numero == 0) return EsitoCaricamento::Vuoto;
  RecDocumento d;
  QString chiave;
  bool aperto = true;
  const vmx::Status st = leggi_documento_numero(tipo_origine(opzione), numero, d, chiave, aperto);
  if (!aperto) return EsitoCaricamento::NonTrovato;  // the open was reported
  // A failed read stops here; not found goes on to the next test, which only beeps.
  if (!Ricerca(st).letta(OP_LETTURA, ARCH_DOCUMENTI_SUCC, 1472)) return EsitoCaricamento::Illeggibile;
  if (st != vmx::OK) {
    messaggi().beep();
    return EsitoCaricamento::NonTrovato;
  }
  return verifica_origine(opzione, chiave, d, o);
}

EsitoCaricamento carica_origine_per_chiave(int opzione, const QString& chiave, OrigineCaricata& o) {
  const int slot = tipo_origine(opzione);
  RecDocumento d;
  // Starting from not found sends an unknown option or an empty key down the same path as a
  // missing chain: a beep and NonTrovato.
  vmx::Status st = vmx::NON_TROVATO;
  if (slot > 0 && !chiave.isEmpty()) {
    ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
    if (!xx.aperto()) return EsitoCaricamento::NonTrovato;
    st = leggi(han_xx, 0, vmx::GET_UGUALE, chiave, d);
  }
  if (!Ricerca(st).letta(OP_LETTURA, ARCH_DOCUMENTI_SUCC, 1472)) return EsitoCaricamento::Illeggibile;
  // The key may belong to a chain without a document of this kind, so the slot must be filled too.
  // With slot 0 the status is never OK, so numero is not indexed.
  if (st != vmx::OK || d.numero[slot].isEmpty()) {
    messaggi().beep();
    return EsitoCaricamento::NonTrovato;
  }
  return verifica_origine(opzione, chiave, d, o);
}

int32_t proponi_numero_successivo(int opzione_destinazione) {
  RecProgressivo p;
  const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, contatore_successivo(opzione_destinazione), p);
  // A proposal only (the registration checks the number again under the
  // documents lock), but a counter that cannot be read proposes nothing: a
  // number worked out from it could be one already used, or one below the
  // last issued. Told here, once.
  if (st != vmx::OK) static_cast<void>(esito_archivio(st, OP_LETTURA, ARCH_PROGRESSIVI_SUCC, 1474));
  // Only a failed read gives up; when the counter is merely absent the search starts from the
  // value p was constructed with.
  if (Ricerca(st).fallita()) return 0;
  // From the counter on, the first number no chain of the group and no
  // register row holds, whichever window stored them. An archive that does
  // not open (told by its open) or a look-up that fails (told) proposes
  // nothing; the number is checked again as it is left and at storing.
  int32_t numero = std::clamp(p.valore, 0, 99998) + 1;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  ArchivioAperto iv{han_iv, apri_iva_vendite, chiudi_iva_vendite};
  if (!xx.aperto() || !iv.aperto()) return 0;
  // With the counter at 120, number 121 in a chain and 122 in the register, the proposal is 123. A
  // counter at 99999 or more is held to 99998 above, so the search never leaves five digits.
  for (;;) {
    switch (numero_nel_gruppo(opzione_destinazione, numero, 1474)) {
      case StatoNumero::Libero: return numero;
      case StatoNumero::Errore: return 0;
      case StatoNumero::Preso: break;
    }
    if (numero >= 99999) return numero;  // checked again as it is left
    ++numero;
  }
}

// False does not always mean taken: an archive that does not open or a look-up that fails gives
// the same answer, so a doubtful number is not accepted.
bool numero_successivo_libero(int opzione_destinazione, int32_t numero) {
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  ArchivioAperto iv{han_iv, apri_iva_vendite, chiudi_iva_vendite};
  if (!xx.aperto() || !iv.aperto()) return false;
  return numero_nel_gruppo(opzione_destinazione, numero, 1474) == StatoNumero::Libero;
}

// Runs the checks that need no lock first, then takes the locks and writes. An early return hands
// back e without registrato set, and with fuoco naming the field to correct where there is one.
EsitoSuccessivo registra_successivo(const RichiestaSuccessivo& r) {
  EsitoSuccessivo e;
  const QString errore = QStringLiteral("Errore");
  // Together with the test for zero or less further down, this keeps the number within 1 to 99999
  // before it is converted to int32_t.
  if (r.numero > 99999) {
    messaggi().beep();
    e.fuoco = CampoSuccessivo::Numero;
    return e;
  }
  QString data = r.data;
  if (controlla_data_esercizio(data) != DATA_VALIDA) {
    e.fuoco = CampoSuccessivo::Data;
    return e;
  }
  if (!data_trasporto_valida(r.trasporto)) {
    e.fuoco = CampoSuccessivo::DataTrasporto;
    return e;
  }
  // The window's choice is checked again here against the source, since the later steps rely on
  // the pair being a permitted one.
  const std::vector<int> ammesse = destinazioni_origine(r.opzione_origine);
  const int dest = r.opzione_destinazione;
  if (std::find(ammesse.begin(), ammesse.end(), dest) == ammesse.end()) {
    errore_successivo(QStringLiteral("Non è stato scelto il documento"));
    return e;
  }
  if (r.numero <= 0 || r.numero_origine <= 0) {
    errore_successivo(QStringLiteral("Non è stato inserito il numero del documento"));
    e.fuoco = r.numero <= 0 ? CampoSuccessivo::Numero : CampoSuccessivo::NumeroOrigine;
    return e;
  }
  const bool fattura = destinazione_fattura(dest);
  if (fattura) {
    RecPianoConti ricavi;
    // With no revenue account set, the look-up is skipped and the case is handled as an account
    // missing from the chart.
    const Ricerca c = conto_ricavi.isEmpty() ? Ricerca(vmx::NON_TROVATO) : cerca(han_pc, 0, conto_ricavi, ricavi);
    if (!c.letta(OP_LETTURA, ARCH_PIANO_SUCC, 1475)) return e;
    if (c.assente()) {
      errore_successivo(QStringLiteral("Non risulta registrato il sottoconto al quale imputare i ricavi "
                                       "dall'emissione fatture. Vedi Parametri di gestione. Non è possibile "
                                       "registrare il documento."),
                        QStringLiteral("Attenzione"));
      return e;
    }
  }
  // Opened for the whole function, because the number searches between two attempts read these
  // archives as well.
  ArchiviDocumenti archivi(ArchiviDocumenti::Anche::Iva);
  if (!archivi.aperti()) return e;  // the open was reported
  // The source again: it must still be the chain loaded, under its number
  // (archive 12 is open).
  RecDocumento origine;
  QString chiave;
  bool aperto = true;
  const vmx::Status st =
      leggi_documento_numero(tipo_origine(r.opzione_origine), r.numero_origine, origine, chiave, aperto);
  if (!Ricerca(st).letta(OP_LETTURA, ARCH_DOCUMENTI_SUCC, 1472)) return e;  // told: nothing registered
  // This comparison runs before the lock is taken, so the chain can still change after it; the
  // registration repeats it under the lock.
  if (st != vmx::OK || chiave != r.origine.chiave_catena || codifica(origine) != r.origine.stato) {
    errore_successivo(testo_origine_cambiata());
    e.fuoco = CampoSuccessivo::NumeroOrigine;
    return e;
  }
  if (fattura && imponibile_catena(origine) == Valuta()) {
    errore_successivo(QStringLiteral("Il documento precedente ha per importo totale zero"));
    return e;
  }
  if (destinazione_seguita(origine, dest)) {
    errore_successivo(QStringLiteral("Non è possibile emettere il documento selezionato"));
    return e;
  }

  // Held until the function returns, even while the question about a new number is on screen, so
  // the number found next cannot be taken by another document registration.
  BloccoProgressivo documenti(QStringLiteral("xx"));
  if (!documenti.preso()) return e;  // told by the lock
  // Declared outside the if so that the journal lock lasts through all the attempts. It is taken
  // after the documents lock and released before it.
  std::optional<BloccoGiornale> giornale;
  if (fattura) {
    giornale.emplace();
    if (!giornale->preso()) return e;
  }
  LavoroSuccessivo x{r, 0, {}, {}, {}, {}};
  x.numero = static_cast<int32_t>(r.numero);
  x.data_chiave = data_a_chiave(data);
  // Ends with a registration, a failure or a refusal by the user; only a taken number leads round
  // again.
  for (;;) {
    const Passo p = registra_successivo_in_transazione(x);
    if (p == Passo::Registrato) break;
    if (p == Passo::Fallito) return e;
    messaggi().beep();
    if (mostra_messaggio(QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                                        "documento inserito. Si vuole effettuare la registrazione con il primo "
                                        "numero successivo disponibile?"),
                         36, QStringLiteral("Tarvo")) != RISPOSTA_SI)
      return e;
    // Searches upwards from the refused number: with 150 and 151 taken, 152 is used. If 99999 is
    // reached and is taken too, s is still Preso and there is no number left to offer.
    StatoNumero s = StatoNumero::Preso;
    int32_t n = x.numero;
    while (s == StatoNumero::Preso && n < 99999) s = numero_nel_gruppo(dest, ++n, 1214);
    if (s == StatoNumero::Errore) return e;
    if (s == StatoNumero::Preso) {
      errore_successivo(QStringLiteral("Non è disponibile un numero di documento successivo"));
      return e;
    }
    x.numero = n;
  }
  e.registrato = true;
  e.numero = x.numero;
  e.chiave = r.origine.chiave_catena;
  e.codice_stampa_successivo = codice_stampa_successivo(dest);
  e.numero_registrazione = x.registrazione_fattura;
  e.trasporto = testi_stampa_trasporto(r.trasporto);
  // These globals change only after the commit, so a failed or refused registration leaves them
  // pointing at the previous document.
  chiave_documento = e.chiave;
  numero_doc_immagine = x.numero;
  return e;
}

}  // namespace tarvo::documenti
