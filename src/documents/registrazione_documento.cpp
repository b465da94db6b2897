/*
 * Checks a document, then posts it to the warehouse, the journal, the VAT register and the
 * document archive as one unit. registra_documento runs the checks, opens the archives, takes the
 * documents lock and, for invoices and credit notes, the journal lock, then repeats
 * registra_in_transazione while the number proves taken and the user accepts the next one. Inside
 * an attempt the order matters: stock and journal postings leave their keys in the model, and the
 * record written afterwards carries them. PassoDocumento hands the model, party and formatted
 * number from step to step. A revision reuses the same checks and postings through
 * controlla_documento and posta_documento, inside its own registration.
 */
#include "documents/registrazione_documento.h"

#include <QLocale>
#include <optional>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "core/servizi/scadenze.h"
#include "documents/archivi_documenti.h"
#include "documents/record_documento.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/lettura.h"
#include "platform/recman/registrazione.h"
#include "warehouse/accesso.h"
#include "warehouse/movimenti.h"

namespace tarvo::documenti {

namespace {

// Archive numbers for locks and error reports; reads and writes go through the han_ handles
// instead.
constexpr int16_t ARCH_PIANO_DOC = 1;
constexpr int16_t ARCH_PROGRESSIVI_DOC = 4;
constexpr int16_t ARCH_IVA_VENDITE_DOC = 5;
constexpr int16_t ARCH_DOCUMENTI_DOC = 12;

// The types that post to the journal and the sales register. The answer also decides whether the
// journal lock is taken and whether the register takes part in the registration.
bool contabile(int tipo) { return tipo == TIPO_FATTURA || tipo == TIPO_NOTA_CREDITO; }

// Rows coded "*" or "**" carry text without numbers: they are let through by the checks but move
// no stock and need no VAT code.
bool riga_articolo(const QString& codice) {
  return !codice.isEmpty() && codice != QStringLiteral("*") && codice != QStringLiteral("**");
}

// A refusal of the checks: beep (when asked), the message, the focus.
bool rifiuta_documento(EsitoRegistrazione& e, const QString& testo, const QString& titolo, CampoDocumento fuoco,
                       bool beep = true) {
  if (beep) messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
  e.fuoco = fuoco;
  return false;
}

// The first VAT slot holding `codice`, or -1. An empty code is turned away first, since it would
// otherwise match a slot whose own code is empty.
int slot_riga(const ModelloDocumento& m, const QString& codice) {
  if (codice.isEmpty()) return -1;
  for (int j = 0; j < SLOT_MODELLO; ++j)
    if (m.iva_codice[j] == codice) return j;
  return -1;
}

// The row rules, row by row; the first failing row is told.
bool controlla_righe(const ModelloDocumento& m, EsitoRegistrazione& e) {
  const QString errore = QStringLiteral("Errore");
  // These three types skip the VAT-code rule below. The internal unload does not, because
  // posta_magazzino needs the slot's rate to take the VAT out of its amounts.
  const bool con_iva = m.tipo_documento != TIPO_BOLLA_RESO && m.tipo_documento != TIPO_ORDINE_FORNITORE &&
                       m.tipo_documento != TIPO_BOLLA_CARICO;
  for (int r = 1; r <= RIGHE_MODELLO; ++r) {
    const QString n = QStringLiteral(" ") + QString::number(r);
    const QString& codice = m.riga_codice[r];
    const bool numeri_zero = m.riga_quantita[r] == 0 && m.riga_prezzo[r] == 0 && m.riga_sconto1[r] == 0 &&
                             m.riga_sconto2[r] == 0 && m.riga_sconto3[r] == 0 && m.riga_importo[r] == 0;
    // A row without a code must be wholly blank: a description alone in row 3 is refused with
    // "nella riga 3".
    if (codice.isEmpty() && !(numeri_zero && m.riga_descrizione[r].isEmpty()))
      return rifiuta_documento(e, QStringLiteral("Non è stato inserito il codice nella riga") + n, errore,
                               CampoDocumento::Nessuno);
    if ((codice == QStringLiteral("*") || codice == QStringLiteral("**")) && !numeri_zero)
      return rifiuta_documento(
          e, QStringLiteral("Non è possibile inserire quantità, prezzo,sconti con il codice * o ** (riga") + n + ")",
          errore, CampoDocumento::Nessuno);
    // Price needs quantity, and below, discounts need a price. Quantity 5 at price 0 without
    // discounts passes, so goods can be listed free of charge; quantity 0 at price 10 does not.
    if (m.riga_prezzo[r] != 0 && m.riga_quantita[r] == 0)
      return rifiuta_documento(e, QStringLiteral("Non è stato inserita la quantità nella riga") + n, errore,
                               CampoDocumento::Nessuno);
    if (m.riga_prezzo[r] == 0 && (m.riga_sconto1[r] != 0 || m.riga_sconto2[r] != 0 || m.riga_sconto3[r] != 0))
      return rifiuta_documento(e, QStringLiteral("Non è stato inserito il prezzo nella riga") + n, errore,
                               CampoDocumento::Nessuno);
    // An amount without a VAT slot would be left out of the totals.
    if (con_iva && riga_articolo(codice) && m.riga_importo[r] != 0 && slot_riga(m, m.riga_codiva[r]) < 0)
      return rifiuta_documento(e, QStringLiteral("Non è stato inserito un codice Iva valido nella riga") + n, errore,
                               CampoDocumento::Nessuno);
  }
  return true;
}

// Stops at the first failure: archive look-ups, then dates, rows, and last the header fields and
// totals. False without a focus field can mean a failed read as well as a refused document, so
// callers must go by the returned value and not by e.fuoco.
bool controlla_emissione(ModelloDocumento& m, EsitoRegistrazione& e) {
  const QString errore = QStringLiteral("Errore");
  TestataDocumento& t = m.testata;
  const bool scarico = m.tipo_documento == TIPO_SCARICO_INTERNO;
  // posta_contabilita books the taxable amount to conto_ricavi, so the account must exist before
  // anything is written. A failed read ends the checks here and is not taken for a missing
  // account.
  if (contabile(m.tipo_documento)) {
    RecPianoConti ricavi;
    const Ricerca c = cerca(han_pc, 0, conto_ricavi, ricavi);
    if (!c.letta(OP_LETTURA, 1, 1218)) return false;
    if (c.assente())
      return rifiuta_documento(e,
                               QStringLiteral("Non risulta registrato il sottoconto al quale imputare i ricavi "
                                              "dall'emissione fatture. Vedi Parametri di gestione. Non è possibile "
                                              "registrare il documento."),
                               QStringLiteral("Attenzione"), CampoDocumento::Nessuno);
  }
  // Looked up by name, as registra_in_transazione does again to get the account code. An empty
  // name passes here and is refused further down, with the focus on its field; the internal unload
  // needs no party.
  if (!scarico && !t.parte.isEmpty()) {
    RecPianoConti parte;
    const Ricerca p = cerca(han_pc, 1, t.parte, parte);
    if (!p.letta(OP_LETTURA, 1, 1218)) return false;
    if (p.assente())
      return rifiuta_documento(e, QStringLiteral("Non è stato inserito il cliente/fornitore"), QString(),
                               CampoDocumento::Nessuno);
  }
  if (controlla_data_esercizio(t.data) != DATA_VALIDA) {
    e.fuoco = CampoDocumento::Data;
    return false;
  }
  // Checked with controlla_data and not against the working year, unlike the document date. A text
  // that gives no number above zero is skipped here; for a credit note, an empty date or a blank
  // mask is refused further down.
  if (valore_testo(t.data_riferimento) > 0 && controlla_data(t.data_riferimento) != DATA_VALIDA) {
    e.fuoco = CampoDocumento::DataRiferimento;
    return false;
  }
  // The transport date as its field takes it: no date, or one of the
  // working year; never a day the calendar does not hold.
  QString trasporto = t.data_trasporto.trimmed();
  // The check works on a trimmed copy, so the model keeps the date as it was typed.
  if (!trasporto.isEmpty() && trasporto != QStringLiteral("__/__/____") &&
      controlla_data_esercizio(trasporto) != DATA_VALIDA) {
    e.fuoco = CampoDocumento::DataTrasporto;
    return false;
  }
  if (!controlla_righe(m, e)) return false;
  if (t.numero == 0)
    return rifiuta_documento(e, QStringLiteral("Non è stato inserito il numero del documento"), errore,
                             CampoDocumento::Numero);
  if (!scarico && t.parte.isEmpty())
    return rifiuta_documento(e, QStringLiteral("Non è stato inserito il cliente/fornitore"), errore,
                             CampoDocumento::Parte);
  // Number and date of the invoice are both required because posta_contabilita builds the
  // reference of the party's journal row from them.
  if (m.tipo_documento == TIPO_NOTA_CREDITO) {
    const QString riferimento = QStringLiteral("Non è stato inserito il riferimento alla fattura");
    if (t.numero_riferimento == 0) return rifiuta_documento(e, riferimento, errore, CampoDocumento::NumeroRiferimento);
    if (t.data_riferimento.isEmpty() || t.data_riferimento == QStringLiteral("__/__/____"))
      return rifiuta_documento(e, riferimento, errore, CampoDocumento::DataRiferimento);
  }
  // A credit note's due dates follow the parameters: never ones not read.
  if (m.tipo_documento == TIPO_NOTA_CREDITO && !parametri_in_uso()) return false;
  // controlla_righe accepts blank rows, so a document with nothing in it is caught here. A "*" or
  // "**" row counts as a code.
  bool codice = false;
  for (int r = 1; r <= RIGHE_MODELLO && !codice; ++r) codice = !m.riga_codice[r].isEmpty();
  if (!codice) return rifiuta_documento(e, QStringLiteral("Non è stato inserito nessun codice"), errore, CampoDocumento::Nessuno);
  // Applies to credit notes too, and is told without the beep.
  if (contabile(m.tipo_documento) && m.totale_documento == 0)
    return rifiuta_documento(e, QStringLiteral("Il totale fattura è uguale a zero"), errore, CampoDocumento::Nessuno,
                             false);
  return true;
}

// A record lock of archive 4 held to the end of the scope.
class BloccoContatore {
 public:
  // Archive 4 must be open by now. The constructor cannot answer, so the caller has to test
  // preso() before relying on the lock.
  explicit BloccoContatore(const QString& chiave) : chiave_(chiave) {
    preso_ = blocca_record(han_pr, chiave_, ARCH_PROGRESSIVI_DOC);
  }
  ~BloccoContatore() {
    // Releasing the lock taken above: a lock left is dropped with the handle.
    if (preso_) static_cast<void>(vmx::VmxUnlock(han_pr, chiave_));
  }
  // A copy would release the same lock a second time, while the other object still counted on it.
  BloccoContatore(const BloccoContatore&) = delete;
  BloccoContatore& operator=(const BloccoContatore&) = delete;
  bool preso() const { return preso_; }

 private:
  QString chiave_;
  bool preso_ = false;
};

// Errore is kept apart from Libero so that a failed read never lets a number through as free.
enum class Numero { Libero, Preso, Errore };

// Whether a document of the number's group, or for invoices and credit notes
// a row of the sales register, already has `numero`.
Numero stato_numero(int tipo, int32_t numero) {
  // The keys are text, so the number is looked up as stored, in five digits: 123 becomes "00123".
  const QString chiave = numero_documento_testo(numero);
  RecDocumento d;
  // The slot serves as the key to search by: each type of the numbering group has its own number
  // slot in the record.
  for (int slot : gruppo_numerazione(tipo)) {
    const vmx::Status st = leggi(han_xx, slot, vmx::GET_UGUALE, chiave, d);
    if (st == vmx::OK) return Numero::Preso;
    if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_DOC, 1214)) return Numero::Errore;
  }
  // The register is searched as well, since a row there can hold a number that no document record
  // has.
  if (contabile(tipo)) {
    RecIvaVendite r;
    const vmx::Status st = leggi(han_iv, 2, vmx::GET_UGUALE, chiave, r);
    if (st == vmx::OK) return Numero::Preso;
    if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, ARCH_IVA_VENDITE_DOC, 1214))
      return Numero::Errore;
  }
  return Numero::Libero;
}

// NumeroPreso is the outcome that registra_documento can answer with another number; Fallito ends
// the registration.
enum class Tentativo { Registrato, NumeroPreso, Fallito };

// The model is held by reference, so the steps write movement keys and the journal number straight
// into the caller's document. Whoever abandons a registration must put them back.
struct PassoDocumento {
  ModelloDocumento& m;
  QString conto;
  QString provincia;
  QString data_chiave;   // "yyyymmdd"
  QString numero5;       // "00000"
};

// The stock movements of the rows, or the committed and ordered quantities.
bool posta_magazzino(PassoDocumento& x) {
  ModelloDocumento& m = x.m;
  QString causale;
  // Quotes and both kinds of order have no cause and fall to the default. Orders change committed
  // or ordered quantities in the loop below; a quote touches no stock.
  switch (m.tipo_documento) {
    case TIPO_DDT:
    case TIPO_FATTURA:
    case TIPO_SCARICO_INTERNO: causale = CAUSALE_SCARICO; break;
    case TIPO_BOLLA_RESO: causale = CAUSALE_RESO_FORNITORE; break;
    case TIPO_NOTA_CREDITO: causale = CAUSALE_RESO_CLIENTE; break;
    case TIPO_BOLLA_CARICO: causale = CAUSALE_CARICO; break;
    default: break;
  }
  // Each article and the movement counter are read and rewritten once for
  // all the rows.
  MovimentiRegistrazione magazzino;
  for (int r = 1; r <= RIGHE_MODELLO; ++r) {
    const QString& codice = m.riga_codice[r];
    if (!riga_articolo(codice)) continue;
    if (m.tipo_documento == TIPO_CONFERMA_ORDINE || m.tipo_documento == TIPO_ORDINE_FORNITORE) {
      const Impegno impegno = m.tipo_documento == TIPO_CONFERMA_ORDINE ? Impegno::Impegnato : Impegno::Ordinato;
      if (aggiorna_impegni(codice, impegno, m.riga_quantita[r]) != EsitoMovimento::Registrato) return false;
      continue;
    }
    if (causale.isEmpty()) continue;
    Movimento mov;
    mov.causale = causale;
    mov.data = x.data_chiave;
    mov.numero_documento = QString::number(m.testata.numero);
    mov.codice_articolo = codice;
    mov.quantita = m.riga_quantita[r];
    mov.valore = m.riga_importo[r];
    if (m.tipo_documento == TIPO_SCARICO_INTERNO) {
      // Net of VAT cut to the cent (never rounded up), for the movement and
      // the article alike, so that the undo of a revision or cancellation
      // takes back from the article what the registration added.
      const int j = slot_riga(m, m.riga_codiva[r]);
      const Valuta aliquota = j >= 0 ? m.iva_aliquota[j] : Valuta();
      // With the cut described above, 10.00 at 22% is 8.1967 net and is posted as 8.19, not 8.20.
      // A row without a slot passes a zero rate.
      mov.valore = netto_iva(Valuta::da_double(m.riga_importo[r]), aliquota).a_double();
    }
    mov.conto = x.conto;
    mov.provincia = x.provincia;
    mov.categoria_articolo = true;
    if (posta_movimento(mov) != EsitoMovimento::Registrato) return false;  // told or reported there
    // chiave_appoggio is shared by all postings, so the key is copied before the next row.
    // assembla_documento stores it with the row, and a revision finds the movement to undo by it.
    m.riga_movimento[r] = chiave_appoggio;
  }
  // Reached after all rows have posted; a row that fails returns earlier and this write does not
  // take place.
  return magazzino.scrivi() == vmx::OK;  // reported there
}

// One row of the sales register per slot with a taxable amount, under the
// next numbers of counter "iv" (locked, read and rewritten once).
bool scrivi_registro_iva(const PassoDocumento& x) {
  const ModelloDocumento& m = x.m;
  const bool nota = m.tipo_documento == TIPO_NOTA_CREDITO;
  // The register shows a credit note as negative amounts: 100.00 plus 22.00 VAT is written as
  // -100.00 and -22.00. The journal instead keeps amounts positive and swaps the sides.
  const double segno = nota ? -1.0 : 1.0;
  BloccoContatore blocco_iv(QStringLiteral("iv"));
  if (!blocco_iv.preso()) return false;
  ContatoreRegistrazione iv(QStringLiteral("iv"));
  for (int j = 0; j < SLOT_MODELLO; ++j) {
    // A slot without a taxable amount writes no row and uses up no number.
    if (m.iva_imponibile[j] == Valuta()) continue;
    if (!iv.leggi(1251)) return false;  // reported there
    RecIvaVendite r;
    // The month is cut out of "dd/mm/yyyy" by position: "15/03/2024" gives "03".
    r.mese = m.testata.data.mid(3, 2);
    r.numero_documento = x.numero5;
    r.data_documento = m.testata.data;
    r.codice_cliente = x.conto;
    r.imponibile = segno * m.iva_imponibile[j].a_double();
    r.codice_iva = m.iva_codice[j];
    r.aliquota = numero_a_testo(m.iva_aliquota[j].a_double());
    r.imposta = segno * m.iva_imposta[j].a_double();
    r.registro = QStringLiteral("1");
    // Register and number in one text: number 123 gives "100123".
    r.registro_numero = QStringLiteral("1") + x.numero5;
    r.data_registrazione = m.testata.data;
    // A credit note's date gets the year of the invoice it refers to appended: "15/03/2024" with a
    // 2023 invoice becomes "15/03/20242023". Code that reads this field must expect the longer
    // text.
    if (nota) r.data_registrazione += m.testata.data_riferimento.right(4);
    // A key already there (a row another way stored) sends it on.
    int32_t n = iv.ultimo();
    // The loop tries the number after the last one and moves on while the key exists: with 40 as
    // the last and 41 occupied, the row goes under 42. A status other than DOPPIO ends it, errors
    // included, and is judged after the loop.
    vmx::Status scritta;
    do scritta = scrivi(han_iv, chiave_con_spazio(++n), r, vmx::PUT_AGGIUNGI);
    while (scritta == vmx::DOPPIO);
    if (!esito_archivio(scritta, OP_REGISTRAZIONE, ARCH_IVA_VENDITE_DOC, 1253)) return false;
    // Recording the number actually used, skipped ones included, lets the next slot start after
    // it.
    iv.prendi(n);
  }
  return iv.scrivi(1252);  // reported there
}

// Instalments are generated by the party's name, not its account code; a negative total is how a
// credit note comes through.
bool genera_scadenze_documento(const PassoDocumento& x, double totale) {
  return scadenze_generate(x.m.testata.parte, totale, x.numero5, x.data_chiave);
}

// The journal lines of an invoice or credit note, its VAT rows and due dates.
bool posta_contabilita(PassoDocumento& x) {
  ModelloDocumento& m = x.m;
  const bool nota = m.tipo_documento == TIPO_NOTA_CREDITO;
  // An invoice gets its due dates before the journal is opened; a credit note gets them after the
  // register rows, if the parameter asks for them.
  if (!nota && !genera_scadenze_documento(x, m.totale_documento)) return false;
  PosizioniGiornale pos;
  pos.numero = 233;
  pos.riga = {233, 234, 236};
  RegistrazioneGiornale g(pos);
  if (!g.riuscita()) return false;
  TestataGiornale t;
  t.tipo_movimento = nota ? QStringLiteral("cv") : QStringLiteral("fv");
  t.data_registrazione = x.data_chiave;
  // The journal carries the number in six digits, the register and the
  // instalments in five.
  t.numero_documento = numero_documento_giornale(m.testata.numero);
  t.data_documento = x.data_chiave;
  t.registro_iva = QStringLiteral("1");
  t.iva_sospesa = 1;
  const QString numero = g.nuova(t);
  if (numero.isEmpty()) return false;
  const QString descrizione = nota ? QStringLiteral("Nota credito") : QStringLiteral("Fattura vendita");
  const double totale = m.totale_documento, imponibile = m.totale_imponibile, imposta = m.totale_imposta;
  std::vector<RigaGiornale> righe;
  if (nota) {
    // Account, invoice date and six-digit invoice number: invoice 45 of 10/02/2024 gives the
    // account followed by "20240210" and "000045". rate_incassate composes the same text to look
    // for part payments, so the two must stay alike.
    const QString partita = x.conto + data_a_chiave(m.testata.data_riferimento) +
                            numero_documento_giornale(m.testata.numero_riferimento);
    righe.emplace_back(x.conto, 0, totale, descrizione, partita);
    if (imponibile != 0) righe.emplace_back(conto_ricavi, imponibile, 0, descrizione);
    if (imposta != 0) righe.emplace_back(QStringLiteral("00012"), imposta, 0, descrizione);
  } else {
    // Mirror image of the credit note: for 100.00 plus 22.00 VAT the party has 122.00 in the first
    // amount column, revenue 100.00 and VAT 22.00 in the second. Zero amounts get no row.
    righe.emplace_back(x.conto, totale, 0, descrizione);
    if (imponibile != 0) righe.emplace_back(conto_ricavi, 0, imponibile, descrizione);
    if (imposta != 0) righe.emplace_back(QStringLiteral("00012"), 0, imposta, descrizione);
    const double ritenuta = m.importo_ritenuta.a_double();
    if (ritenuta != 0) righe.emplace_back(conto_ritenuta, ritenuta, 0, descrizione);
  }
  for (const RigaGiornale& r : righe)
    if (g.scrivi_riga(r).isEmpty()) return false;
  if (!scrivi_registro_iva(x)) return false;
  // A credit note of 122.00 generates instalments for -122.00.
  if (nota && param_lettura.scadenze_nota_credito == 1 && !genera_scadenze_documento(x, -totale)) return false;
  if (g.commit() != vmx::OK) return false;
  // Set once the journal part has gone through, and needed before scrivi_documento, which stores
  // it in the record. A later revision finds the registration to undo by this number.
  m.testata.num_registrazione_doc = numero;
  return true;
}

// The record under a new key, and the type's counter raised to the number.
bool scrivi_documento(PassoDocumento& x, QString& chiave) {
  ModelloDocumento& m = x.m;
  // Relies on the "xx" lock that registra_documento holds, because that counter is raised here.
  chiave = nuova_chiave_documento();
  if (chiave.isEmpty()) return false;
  // Must follow the postings: the record takes the rows' movement keys and the journal number from
  // the model.
  const RecDocumento d = assembla_documento(m, x.conto);
  if (!esito_archivio(scrivi(han_xx, chiave, d, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, ARCH_DOCUMENTI_DOC, 84))
    return false;
  const QString contatore = contatore_documento(m.tipo_documento);
  RecProgressivo p;
  const vmx::Status letto = leggi(han_pr, 0, vmx::GET_UGUALE, contatore, p);
  if (letto != vmx::OK && letto != vmx::NON_TROVATO)
    return esito_archivio(letto, OP_LETTURA, ARCH_PROGRESSIVI_DOC, 1261);
  // The counter never goes back. With the counter at 60, a document numbered 57 leaves it alone,
  // while 61 raises it and stamps the document's date.
  if (m.testata.numero <= p.valore) return true;
  p.valore = m.testata.numero;
  p.testo = x.data_chiave;
  return esito_archivio(scrivi(han_pr, contatore, p, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, ARCH_PROGRESSIVI_DOC,
                        1262);
}

// One complete attempt. Each early return leaves before reg.commit(), so postings already made in
// it are not kept; the values left in the model are for the caller to restore.
Tentativo registra_in_transazione(ModelloDocumento& m, QString& chiave) {
  std::vector<vmx::Handle> archivi{han_pr, han_pc, han_xx, han_ma, han_mm};
  if (contabile(m.tipo_documento)) archivi.push_back(han_iv);
  vmx::Registrazione reg(archivi);
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_DOC, 84)) return Tentativo::Fallito;
  // The checks did not look the number up, so it is tested here, under the documents lock and
  // before the first write. A taken number therefore leaves nothing to undo.
  switch (stato_numero(m.tipo_documento, m.testata.numero)) {
    case Numero::Preso: return Tentativo::NumeroPreso;
    case Numero::Errore: return Tentativo::Fallito;
    case Numero::Libero: break;
  }
  // Account and province start empty and stay so for a document without a party.
  PassoDocumento x{m, {}, {}, data_a_chiave(m.testata.data), numero_documento_testo(m.testata.numero)};
  if (!m.testata.parte.isEmpty()) {
    RecPianoConti parte;
    // Read by name, with the record's own key returned into x.conto. A party that has vanished
    // since the checks is reported as a failed read.
    if (!esito_archivio(leggi(han_pc, 1, vmx::GET_UGUALE, m.testata.parte, parte, &x.conto), OP_LETTURA,
                        ARCH_PIANO_DOC, 1213))
      return Tentativo::Fallito;
    x.provincia = parte.provincia;
  }
  if (!posta_magazzino(x)) return Tentativo::Fallito;
  if (contabile(m.tipo_documento) && !posta_contabilita(x)) return Tentativo::Fallito;
  if (!scrivi_documento(x, chiave)) return Tentativo::Fallito;
  if (!esito_archivio(reg.commit(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_DOC, 84)) return Tentativo::Fallito;
  return Tentativo::Registrato;
}

// Decimal comma and no thousands separator: 1234.5 gives "1234,5". Fifteen significant digits hide
// binary residue, so 0.1 + 0.2 prints as "0,3"; zero prints as "0", not as blank.
QString testo_numero_campo(double v) {
  return QLocale(QLocale::Italian).toString(v, 'g', 15).remove(QLocale(QLocale::Italian).groupSeparator());
}

}  // namespace

// registra_revisione calls this, so a revised document meets the same rules in the same order as a
// new one.
bool controlla_documento(ModelloDocumento& m, EsitoRegistrazione& e) { return controlla_emissione(m, e); }

// Neither opens nor commits a registration. On false some rows may already be posted, so the
// caller must abandon its own registration. The parameters are tested first because
// posta_contabilita consults them only after journal and register rows are written.
bool posta_documento(ModelloDocumento& m, const QString& conto, const QString& provincia) {
  if (m.tipo_documento == TIPO_NOTA_CREDITO && !parametri_in_uso()) return false;
  PassoDocumento x{m, conto, provincia, data_a_chiave(m.testata.data), numero_documento_testo(m.testata.numero)};
  if (!posta_magazzino(x)) return false;
  return !contabile(m.tipo_documento) || posta_contabilita(x);
}

// Types that share a counter share one sequence: after invoice 57, the next credit note is 58.
QString contatore_documento(int tipo) {
  switch (tipo) {
    case TIPO_OFFERTA: return QStringLiteral("of");
    case TIPO_CONFERMA_ORDINE: return QStringLiteral("co");
    case TIPO_DDT:
    case TIPO_BOLLA_RESO: return QStringLiteral("bv");
    case TIPO_FATTURA:
    case TIPO_NOTA_CREDITO: return QStringLiteral("fv1");
    case TIPO_ORDINE_FORNITORE: return QStringLiteral("or");
    case TIPO_BOLLA_CARICO: return QStringLiteral("bc");
    case TIPO_SCARICO_INTERNO: return QStringLiteral("co1");
    default: return {};
  }
}

Trasporto testi_trasporto(const ModelloDocumento& m) {
  Trasporto t;
  if (m.tipo_documento == TIPO_NOTA_CREDITO || m.tipo_documento == TIPO_BOLLA_CARICO ||
      m.tipo_documento == TIPO_SCARICO_INTERNO)
    return t;
  const TestataDocumento& d = m.testata;
  static const char* const mezzi[] = {"Mittente", "Vettore", "Destinatario"};
  // Choices count from 1 and the table from 0, so 2 picks "Vettore". A value outside 1 to 3 leaves
  // the text empty instead of reading past the table.
  if (d.trasporto_mezzo >= 1 && d.trasporto_mezzo <= 3) t.trasp_a_mezzo = QString::fromLatin1(mezzi[d.trasporto_mezzo - 1]);
  if (d.porto == 1) t.trasp_porto = QStringLiteral("Porto franco");
  if (d.porto == 2) t.trasp_porto = QStringLiteral("Porto assegnato");
  t.trasp_causale = d.causale_trasporto;
  // Carrier details left in the model from an earlier choice are not printed when another means of
  // transport is selected.
  if (d.trasporto_mezzo == 2) {
    t.trasp_vettore = d.vettore_nome;
    t.trasp_vettore_indirizzo = d.vettore_indirizzo;
  }
  t.trasp_aspetto = d.aspetto;
  t.trasp_colli = testo_numero_campo(d.colli);
  t.trasp_peso_netto = testo_numero_campo(d.peso_netto);
  t.trasp_peso_lordo = testo_numero_campo(d.peso_lordo);
  t.trasp_data = d.data_trasporto;
  t.trasp_ora = d.ora_trasporto;
  return t;
}

EsitoRegistrazione registra_documento(ModelloDocumento& m) {
  EsitoRegistrazione e;
  // The checks' reads and the archives' opening share one shared lock, let
  // go before any record lock is waited for.
  std::optional<vmx::LetturaALotti> lotto(std::in_place);
  if (!controlla_emissione(m, e)) return e;
  ArchiviDocumenti archivi(ArchiviDocumenti::Anche::Iva);
  if (!archivi.aperti()) return e;  // the open was reported
  lotto.reset();
  // Held through all attempts and the search for a free number. Being declared after the archives,
  // it is released before they go.
  BloccoContatore documenti(QStringLiteral("xx"));
  if (!documenti.preso()) return e;  // told by the lock
  std::optional<BloccoGiornale> giornale;
  // The documents lock comes first, the journal lock second. Code that takes both must keep this
  // order, or two stations could wait for each other.
  if (contabile(m.tipo_documento)) {
    giornale.emplace();
    if (!giornale->preso()) return e;
  }
  // An attempt writes into the model as it goes. These copies put it back, so that a failed
  // attempt does not leave keys of movements that were never kept.
  const std::array<QString, RIGHE_MODELLO + 1> movimenti = m.riga_movimento;
  const QString registrazione_contabile = m.testata.num_registrazione_doc;
  QString chiave;
  for (;;) {
    const Tentativo t = registra_in_transazione(m, chiave);
    if (t == Tentativo::Registrato) break;
    m.riga_movimento = movimenti;
    m.testata.num_registrazione_doc = registrazione_contabile;
    if (t == Tentativo::Fallito) return e;
    messaggi().beep();
    if (mostra_messaggio(QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                                        "documento inserito. Si vuole effettuare la registrazione con il primo "
                                        "numero successivo disponibile?"),
                         36, QStringLiteral("Tarvo")) != RISPOSTA_SI)
      return e;
    int32_t n = m.testata.numero;
    // The search starts just after the refused number: if 57 and 58 are taken and 59 is free, it
    // ends with 59. Starting from 99999 the loop does not run, s stays Preso and the message below
    // is shown.
    Numero s = Numero::Preso;
    while (s == Numero::Preso && n < 99999) s = stato_numero(m.tipo_documento, ++n);
    if (s == Numero::Errore) return e;
    if (s == Numero::Preso) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Non è disponibile un numero di documento successivo"), 48,
                       QStringLiteral("Errore"));
      return e;
    }
    // The new number stays in the model and in the answer even if the next attempt fails, so the
    // caller can show it; e.registrato then remains false. The loop checks the number again inside
    // the new registration.
    m.testata.numero = n;
    e.numero = n;
  }
  e.registrato = true;
  e.chiave = chiave;
  e.numero = m.testata.numero;
  e.numero_registrazione = contabile(m.tipo_documento) ? m.testata.num_registrazione_doc : QString();
  // Texts and numbers are collected before azzeratutto, which empties the model they come from.
  e.trasporto = testi_trasporto(m);
  chiave_documento = chiave;
  numero_doc_immagine = m.testata.numero;
  azzeratutto(m);
  return e;
}

}  // namespace tarvo::documenti
