/*
 * Writes the accounting side of a sales invoice whose VAT slots are already computed.
 * posta_fattura_vendita adds up the slots, generates the due dates, opens a journal registration
 * with its header and lines, then has righe_iva_fattura fill the sales VAT register, and commits
 * only after that. The steps share the global stato_archivio, which tells how the latest archive
 * operation ended. The first failing step ends the posting with an empty string.
 */
#include "documents/postazioni_fattura.h"

#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "core/servizi/scadenze.h"
#include "documents/blocco_documenti.h"
#include "journal/registrazione_giornale.h"

namespace tarvo::documenti {

namespace {

constexpr int16_t ARCH_IVA_VENDITE_PF = 5;

bool righe_iva_fattura(const FatturaDaPostare& f) {
  // The counter's lock is obtained before the first number is drawn; without it no row is written.
  BloccoProgressivo iv(QStringLiteral("iv"));
  if (!iv.preso()) return false;
  for (int j = 0; j < 25; ++j) {
    // Each row with a taxable amount consumes one number, so empty slots are passed over before
    // drawing.
    if (f.imponibile[j] == Valuta()) continue;
    const int32_t n = prendi_numero(QStringLiteral("iv"), 1251, 1252, false);
    if (n < 0) return false;  // reported there
    RecIvaVendite r;
    // Characters 3 and 4 of "dd/mm/yyyy" are the month: "15/03/2024" gives "03".
    r.mese = f.data.mid(3, 2);
    r.numero_documento = f.numero5;
    r.data_documento = f.data;
    r.codice_cliente = f.conto_cliente;
    r.imponibile = f.imponibile[j].a_double();
    r.codice_iva = f.codice[j];
    r.aliquota = numero_a_testo(f.aliquota[j].a_double());
    r.imposta = f.imposta[j].a_double();
    r.registro = QStringLiteral("1");
    // The register digit goes in front of the five-digit number: "00012" becomes "100012".
    r.registro_numero = QStringLiteral("1") + f.numero5;
    r.data_registrazione = f.data;
    // When the key drawn is already in use, the row is handed over in the global iv_scrittura to
    // inserisci_iva_vendite. The check below reads stato_archivio whichever way the row went.
    if (scrivi(han_iv, chiave_con_spazio(n), r, vmx::PUT_AGGIUNGI) == vmx::DOPPIO) {
      iv_scrittura = r;
      inserisci_iva_vendite();
    }
    if (!esito_archivio(stato_archivio, OP_REGISTRAZIONE, ARCH_IVA_VENDITE_PF, 1253)) return false;
  }
  return true;
}

}  // namespace

QString posta_fattura_vendita(const FatturaDaPostare& f) {
  Valuta imponibile, imposta;
  for (int j = 0; j < 25; ++j) {
    imponibile += f.imponibile[j];
    imposta += f.imposta[j];
  }
  const Valuta totale = imponibile + imposta;
  // An overflow in either sum is caught here, before anything has been written.
  if (!totale.valida()) return {};
  const QString data_chiave = data_a_chiave(f.data);
  if (!f.condizione.isEmpty()) {
    cpag_lettura.tipo.clear();
    // A condition no longer stored was told there and makes no instalments.
    if (!scadenze_generate(f.nome_cliente, totale.a_double(), f.numero5, data_chiave) &&
        stato_archivio != vmx::NON_TROVATO)
      return {};
  }
  PosizioniGiornale pos;
  pos.numero = 233;
  pos.riga = {233, 234, 236};
  RegistrazioneGiornale g(pos);
  if (!g.riuscita()) return {};
  TestataGiornale t;
  t.tipo_movimento = QStringLiteral("fv");
  t.data_registrazione = data_chiave;
  // The journal carries the number in six digits, the register and the
  // instalments in five.
  t.numero_documento = f.numero5.rightJustified(6, QLatin1Char('0'));
  t.data_documento = data_chiave;
  t.registro_iva = QStringLiteral("1");
  t.iva_sospesa = 1;
  const QString numero = g.nuova(t);
  if (numero.isEmpty()) return {};
  const QString descrizione = QStringLiteral("Fattura vendita");
  std::vector<RigaGiornale> righe;
  // The debit equals the two credits because the total is their sum: 122.00 against 100.00 and
  // 22.00. A zero credit is left out, which does not disturb the balance.
  righe.emplace_back(f.conto_cliente, totale.a_double(), 0, descrizione);
  if (imponibile != Valuta()) righe.emplace_back(conto_ricavi, 0, imponibile.a_double(), descrizione);
  if (imposta != Valuta()) righe.emplace_back(QStringLiteral("00012"), 0, imposta.a_double(), descrizione);
  for (const RigaGiornale& r : righe)
    if (g.scrivi_riga(r).isEmpty()) return {};
  // Comes before the commit so that a register failure leaves the journal entry uncommitted as
  // well.
  if (!righe_iva_fattura(f)) return {};
  if (g.commit() != vmx::OK) return {};
  return numero;
}

}  // namespace tarvo::documenti
