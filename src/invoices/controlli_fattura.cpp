/*
 * Decides whether an invoice may be registered, stopping at the first check that fails and leaving
 * in Esito the field and row concerned. controlla_fattura runs the sequence: field forms and
 * limits, party, required values, balance, the duplicate question, the row tests, then the
 * look-ups of accounts, VAT codes and payment condition. Refusals mostly pass through rifiuta,
 * which beeps and shows the text, while lettura_fallita serves reads that have already been
 * reported. The checks also change the data: amounts are rounded, a missing document date is
 * filled in and VAT codes take the table's form. Controllati collects the party and VAT records
 * found on the way.
 */
#include "invoices/controlli_fattura.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "invoices/campi_fattura.h"

namespace tarvo::fatture {
namespace {

// Compares as money, so a double too small for Valuta to hold counts as zero.
bool zero(double v) { return Valuta::da_double(v) == Valuta(); }

// The five row tests, in order; the first that holds refuses.
bool controlla_righe(const DatiFattura& d, Esito& esito) {
  struct Prova {
    // True when the row is at fault, not when it is in order.
    bool (*vale)(const RigaFattura&);
    const char* testo;
    Campo campo;
  };
  // The order picks the message: a row holding only a VAT amount of 22 gets past the first three
  // tests and is stopped by the fourth, which points to the missing counter-account.
  static const Prova prove[] = {
      {[](const RigaFattura& r) { return !r.contropartita.isEmpty() && zero(r.imponibile); },
       "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE", Campo::Imponibile},
      {[](const RigaFattura& r) { return r.contropartita.isEmpty() && !zero(r.imponibile); },
       "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ", Campo::Contropartita},
      {[](const RigaFattura& r) { return !zero(r.imponibile) && r.codice_iva.isEmpty(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", Campo::CodiceIva},
      {[](const RigaFattura& r) { return !zero(r.importo_iva) && r.contropartita.isEmpty(); },
       "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", Campo::Contropartita},
      {[](const RigaFattura& r) { return !zero(r.importo_iva) && r.codice_iva.isEmpty(); },
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA", Campo::CodiceIva},
  };
  // Rows are the outer loop, so the first faulty row is reported even when a later row fails an
  // earlier test.
  for (int i = 0; i < RIGHE_GRIGLIA; ++i)
    for (const Prova& p : prove)
      if (p.vale(d.righe[i])) return rifiuta(esito, p.campo, QString::fromLatin1(p.testo), QStringLiteral("Errore"), i);
  return true;
}

// The question on a purchase invoice already registered with the same
// supplier, number and date. False when the user does not answer Yes.
// A read that fails is told and answers false: a duplicate not ruled out
// is not registered.
bool conferma_seconda_registrazione(const DatiFattura& d, const QString& codice) {
  // The parts have no separators, so the number must be padded to its fixed width: 123 ends the
  // key as "000123".
  const QString chiave = codice + chiave_data(d.data_documento) + numero_sei(d.numero_documento);
  apri_mov_contabili();
  RecMovContabili trovata;
  const Ricerca r = cerca(han_mc, 10, chiave, trovata);
  chiudi_mov_contabili();
  if (!r.letta(OP_LETTURA, 8, 8275)) return false;
  // A movement of another type under the same key is not a second invoice and raises no question.
  if (r.assente() || trovata.tipo_movimento != QLatin1String("fa")) return true;
  messaggi().beep();
  return mostra_messaggio(QStringLiteral("Una fattura con lo stesso numero e data risulta già registrata. "
                                         "Procedere ugualmente con la registrazione ?"),
                          292, QString()) == RISPOSTA_SI;
}

// A number of at most `cifre` digits (0 is a field left empty: the checks
// below say what a missing number means).
bool cifre_al_massimo(int32_t numero, int cifre) {
  // For five digits the limit grows to 100000, so 99999 passes and 100000 does not; negative
  // numbers are refused too. The limit fits an int32_t up to nine digits.
  int32_t limite = 1;
  for (int i = 0; i < cifre; ++i) limite *= 10;
  return numero >= 0 && numero < limite;
}

// These texts are shared by controlla_campi and rifiuta_testo, so both refuse a field in the same
// words. Some hold accented letters, hence fromUtf8 where they are used.
const char* const TESTO_REGISTRO = "Il registro iva deve essere un numero da 1 a 9";
const char* const TESTO_NUMERO = "Il numero del documento può avere al massimo sei cifre";
const char* const TESTO_NUMERO_CINQUE = "Il numero del documento può avere al massimo cinque cifre";
const char* const TESTO_RIF_NUMERO = "Il numero della fattura di riferimento può avere al massimo sei cifre";
const char* const TESTO_PROTOCOLLO = "Il protocollo può avere al massimo cinque cifre";

// What the fields guard while the user types, checked again here for every
// caller: the dates, the register, the number forms, the amounts (rounded to
// the cent where they enter) and the counter-accounts' kind.
bool controlla_campi(DatiFattura& d, const Descrittore& k, Modo modo, Esito& esito) {
  if (d.data_registrazione.isNull())
    return rifiuta(esito, Campo::DataRegistrazione, QStringLiteral("NON E' STATA INSERITA LA DATA DI REGISTRAZIONE"));
  // With an empty text rifiuta only beeps and marks the field, without a message box of its own.
  if (controlla_data_esercizio(d.data_registrazione) != DATA_VALIDA)
    return rifiuta(esito, Campo::DataRegistrazione, QString());
  // A missing document date passes here because controlla_fattura fills it in afterwards.
  if (!d.data_documento.isNull() && controlla_data(d.data_documento) != DATA_VALIDA)
    return rifiuta(esito, Campo::DataDocumento, QString());
  if (k.nomi.rif_data && !d.rif_data.isNull() && controlla_data(d.rif_data) != DATA_VALIDA)
    return rifiuta(esito, Campo::RifData, QString());
  // Register 0 gets through for a credit note only; controlla_fattura stops it later, after
  // comparing the dates.
  if (!(d.registro >= 1 && d.registro <= 9) && !(k.nota_credito && d.registro == 0))
    return rifiuta(esito, Campo::Registro, QString::fromUtf8(TESTO_REGISTRO));
  // A deferred-VAT invoice's number is also the five digits of its register
  // key and of its deferred-VAT record.
  if (!cifre_al_massimo(d.numero_documento, k.differita() ? 5 : 6))
    return rifiuta(esito, Campo::NumeroDocumento, QString::fromUtf8(k.differita() ? TESTO_NUMERO_CINQUE : TESTO_NUMERO));
  if (k.nomi.rif_numero && !cifre_al_massimo(d.rif_numero, 6))
    return rifiuta(esito, Campo::RifNumero, QString::fromUtf8(TESTO_RIF_NUMERO));
  if (k.acquisto && !cifre_al_massimo(d.protocollo, 5))
    return rifiuta(esito, Campo::Protocollo, QString::fromUtf8(TESTO_PROTOCOLLO));
  if (!importo_nei_limiti(d.totale, LIMITI_TOTALE_FATTURA))
    return rifiuta(esito, Campo::Totale,
                   QStringLiteral("L'importo della fattura deve essere compreso tra -9.999.999.999,00 e "
                                  "99.999.999.999,00"));
  // Rounded in the caller's data, so the zero test and the balance that follow work on the same
  // cents as the rows.
  d.totale = arrotonda_cent(d.totale);
  for (int i = 0; i < RIGHE_GRIGLIA; ++i) {
    RigaFattura& r = d.righe[i];
    // Campo::Nessuno means that a VAT amount out of range marks the row but no field; a taxable
    // amount still marks its own.
    if (!controlla_importi_riga(r, i, Campo::Nessuno, esito)) return false;
    // In a revision a name no longer in the chart is the later check's (its own message).
    if (r.contropartita.isEmpty()) continue;
    RecPianoConti conto;
    const Ricerca letta = cerca(han_pc, 1, r.contropartita, conto);
    if (!letta.letta(OP_LETTURA, 1, 8276)) return lettura_fallita(esito, Campo::Contropartita, i);
    const bool trovata = letta.trovato();
    if (!trovata && modo == Modo::Nuovo)
      return rifiuta(esito, Campo::Contropartita,
                     QStringLiteral("La contropartita ") + r.contropartita +
                         QStringLiteral(" non risulta registrata nel piano dei conti"),
                     QStringLiteral("Errore"), i);
    // Tested in a revision as well: an account that is still in the chart must be of an accepted
    // kind.
    if (trovata && !tipo_contropartita_valido(conto, k))
      return rifiuta(esito, Campo::Contropartita,
                     QStringLiteral("La contropartita ") + r.contropartita +
                         QString::fromUtf8(k.acquisto ? " non è un sottoconto, un fornitore o un agente"
                                                      : " non è un sottoconto o un cliente"),
                     QStringLiteral("Errore"), i);
  }
  return true;
}

}  // namespace

// Neither beeps nor shows anything, since the failed read has already been told. It returns false
// so that a check can end with it directly.
bool lettura_fallita(Esito& esito, Campo campo, int riga) {
  esito.campo = campo;
  esito.riga = riga;
  return false;
}

// The result is false in every case, which lets callers refuse in a single return statement.
bool rifiuta(Esito& esito, Campo campo, const QString& testo, const QString& titolo, int riga) {
  messaggi().beep();
  if (!testo.isEmpty()) mostra_messaggio(testo, 48, titolo);
  esito.campo = campo;
  esito.riga = riga;
  return false;
}

// Both amounts are tested before either is rounded, so a refused row keeps its values as entered.
// When both are out of range the taxable amount is the one marked; `campo_iva` is used only when
// the VAT amount alone is at fault.
bool controlla_importi_riga(RigaFattura& r, int riga, Campo campo_iva, Esito& esito) {
  const bool imponibile = importo_nei_limiti(r.imponibile, LIMITI_RIGA_FATTURA);
  if (!imponibile || !importo_nei_limiti(r.importo_iva, LIMITI_RIGA_FATTURA))
    return rifiuta(esito, imponibile ? campo_iva : Campo::Imponibile,
                   QStringLiteral("Gli importi di una riga devono essere compresi tra -9.999.999.999,00 e "
                                  "99.999.999.999,00"),
                   QStringLiteral("Errore"), riga);
  r.imponibile = arrotonda_cent(r.imponibile);
  r.importo_iva = arrotonda_cent(r.importo_iva);
  return true;
}

// On success `codice` holds the table's record, from which the caller takes the code as stored. A
// code with a non-deductible share passes only if the caller accepts it; controlla_fattura does so
// for purchases.
bool controlla_codice_iva(const QString& testo, int riga, bool accetta_indetraibile, RecCodiceIva& codice,
                          Esito& esito) {
  const Ricerca r = cerca(han_civa, 1, testo, codice);
  if (!r.letta(OP_LETTURA, 9, 8277)) return lettura_fallita(esito, Campo::CodiceIva, riga);
  if (r.assente())
    return rifiuta(esito, Campo::CodiceIva,
                   QStringLiteral("Il codice iva ") + testo + QStringLiteral(" non risulta registrato"),
                   QStringLiteral("Errore"), riga);
  if (codice.indetraibile > 0 && !accetta_indetraibile)
    return rifiuta(esito, Campo::CodiceIva,
                   QStringLiteral("Il codice iva ") + testo +
                       QString::fromUtf8(" è indetraibile: non è ammesso in questa registrazione"),
                   QStringLiteral("Errore"), riga);
  return true;
}

// Unlike rifiuta it does not beep, and it leaves the row in `esito` as it was.
bool rifiuta_contropartita_scomparsa(const QString& nome, Esito& esito) {
  mostra_messaggio(QStringLiteral("La descrizione di un sottoconto non risulta più registrata (") + nome +
                       QStringLiteral(")"),
                   48, QString());
  esito.campo = Campo::Nessuno;
  return false;
}

// The grid is wrapped in an otherwise default invoice because the row tests read nothing but its
// rows.
bool controlla_righe_griglia(const Griglia& righe, Esito& esito) {
  DatiFattura d;
  d.righe = righe;
  return controlla_righe(d, esito);
}

// Pads but never cuts: 42 becomes "000042", while a seven-digit number stays at seven and would
// break a fixed-width key. The digit limits in controlla_campi keep longer numbers out.
QString numero_sei(int32_t numero) { return QString::number(numero).rightJustified(6, QLatin1Char('0')); }
// Follows the register digit in the purchase register's key: register 3 and protocol 42 give
// "300042".
QString protocollo_cinque(int32_t p) { return QString::number(p).rightJustified(5, QLatin1Char('0')); }

bool rifiuta_testo(Campo campo, Esito& esito, int cifre_numero) {
  switch (campo) {
    case Campo::Registro: return rifiuta(esito, campo, QString::fromUtf8(TESTO_REGISTRO));
    case Campo::NumeroDocumento:
      return rifiuta(esito, campo, QString::fromUtf8(cifre_numero == 5 ? TESTO_NUMERO_CINQUE : TESTO_NUMERO));
    case Campo::RifNumero: return rifiuta(esito, campo, QString::fromUtf8(TESTO_RIF_NUMERO));
    case Campo::Protocollo: return rifiuta(esito, campo, QString::fromUtf8(TESTO_PROTOCOLLO));
    // Any field not listed above is treated as a date, so a new numeric or text field needs its
    // own case. The empty text keeps rifiuta from adding a second message.
    default:
      avvisa_data_non_valida();
      return rifiuta(esito, campo, QString());
  }
}

// True only when every check has passed. On false, `d` may already be partly rounded or completed
// and `out` partly filled, so neither should be taken as checked. `out` is not cleared here and
// VAT codes already in it are not read again, so it should come in empty.
bool controlla_fattura(DatiFattura& d, const Descrittore& k, Modo modo, Controllati& out, Esito& esito) {
  esito = Esito{};
  const bool nuovo = modo == Modo::Nuovo;
  if (!controlla_campi(d, k, modo, esito)) return false;
  // The document date defaults to the registration date.
  if (d.data_documento.isNull()) d.data_documento = d.data_registrazione;
  // Runs after the default above, so a document date left empty cannot fail it; equal dates pass.
  // A revision skips the comparison.
  if (nuovo && d.data_registrazione < d.data_documento)
    return rifiuta(esito, Campo::Nessuno,
                   QStringLiteral("La data di registrazione è precedente alla data del documento"), QString());
  if (k.nota_credito && d.registro == 0) {
    esito.campo = Campo::Nessuno;
    return false;
  }
  if (d.parte.isEmpty()) return rifiuta(esito, Campo::Parte, QString::fromLatin1(k.messaggio_parte));
  bool parte_fallita = false;
  const auto parte = cerca_parte(d.parte, k, &parte_fallita);
  // The two failures differ for the user: a failed read has been told already, while a name not
  // found or not accepted gets the beep.
  if (!parte) return parte_fallita ? lettura_fallita(esito, Campo::Parte) : rifiuta(esito, Campo::Parte, QString());
  out.codice_parte = parte->codice;
  out.condizione_parte = parte->condizione_pagamento;
  // A purchase invoice may leave its number at 0, as it is identified by the protocol required
  // just below; sales documents and credit notes may not.
  if ((k.nota_credito || !k.acquisto) && d.numero_documento == 0)
    return rifiuta(esito, Campo::NumeroDocumento, QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"));
  if (k.acquisto && d.protocollo == 0)
    return rifiuta(esito, Campo::Protocollo, QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"));
  if (zero(d.totale))
    return rifiuta(esito, Campo::Totale, QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"));
  if (k.nomi.rif_numero && d.rif_numero == 0)
    return rifiuta(esito, Campo::RifNumero,
                   QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)"));
  if (k.nomi.rif_data && d.rif_data.isNull())
    return rifiuta(esito, Campo::RifData,
                   QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)"));
  // The sum is tested, not the single rows: VAT of 22 on one row and -22 on another counts as
  // none.
  if (k.differita()) {
    Valuta iva;
    for (const RigaFattura& r : d.righe) iva += Valuta::da_double(r.importo_iva);
    if (iva == Valuta())
      return rifiuta(esito, Campo::Nessuno, QStringLiteral("Non è stato inserito nessun importo Iva."));
  }
  // Total and rows were rounded to the cent in controlla_campi, so the comparison can be exact: a
  // difference of one cent refuses. The message is the difference itself.
  const Valuta differenza = sbilancio(d.totale, d.righe);
  if (differenza != Valuta())
    return rifiuta(esito, Campo::Nessuno, formatta(differenza.a_double(), QStringLiteral("#0.00")),
                   QStringLiteral("SBILANCIO"));
  // The kind is tested before the call, so other documents neither read the movements nor raise
  // the question. It needs the party code set above.
  if (nuovo && k.specie == Specie::FatturaAcquisto && !conferma_seconda_registrazione(d, out.codice_parte)) {
    esito.campo = Campo::Nessuno;
    return false;
  }
  if (!controlla_righe(d, esito)) return false;

  for (int i = 0; i < RIGHE_GRIGLIA; ++i) {
    RigaFattura& r = d.righe[i];
    // For a new invoice controlla_campi has already refused names missing from the chart, so only
    // a revision looks them up again.
    if (!nuovo && !r.contropartita.trimmed().isEmpty()) {
      RecPianoConti conto;
      const Ricerca letta = cerca(han_pc, 1, r.contropartita, conto);
      if (!letta.letta(OP_LETTURA, 1, 8278)) return lettura_fallita(esito, Campo::Nessuno);
      if (letta.assente()) return rifiuta_contropartita_scomparsa(r.contropartita, esito);
    }
    // Every VAT code must be in the table: the posting takes its rate and
    // deductibility from there and nowhere else, and the row its code as
    // the table holds it.
    if (r.codice_iva.isEmpty() || out.codici.contains(r.codice_iva)) continue;
    RecCodiceIva codice;
    if (!controlla_codice_iva(r.codice_iva, i, k.acquisto, codice, esito)) return false;
    r.codice_iva = codice.codice;
    out.codici.insert(r.codice_iva, codice);
  }
  // The payment condition chosen is the one the due dates follow: it must
  // still be stored.
  if (k.pagamento && nuovo && !d.pagamento.isEmpty()) {
    apri_codici_pag();
    RecCodicePagamento condizione;
    const Ricerca r = cerca(han_cpag, 1, d.pagamento, condizione);
    // Closed before the result is judged, so that the early returns below do not leave the table
    // open.
    chiudi_codici_pag();
    if (!r.letta(OP_LETTURA, 20, 8279)) return lettura_fallita(esito, Campo::Pagamento);
    if (r.assente())
      return rifiuta(esito, Campo::Pagamento,
                     QStringLiteral("La condizione di pagamento ") + d.pagamento +
                         QStringLiteral(" non risulta più registrata"));
  }
  return true;
}

}  // namespace tarvo::fatture
