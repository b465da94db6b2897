/*
 * Gathers a customer's open DDTs into one summary invoice and gives the customer list, VAT slots
 * and number that such a request is filled with. registra_riepilogativa checks the request, opens
 * the archives, takes the documents and journal locks, then runs registra_riep_in_transazione
 * until it registers, fails or the user declines another number. One attempt collects the DDTs,
 * builds rows and totals, posts the sale, stores the document, raises the counter and marks the
 * DDTs, committing last. The work travels in LavoroRiep, whose number may change between attempts.
 * The chart and counter archives are used through han_pc and han_pr without being opened here.
 */
#include "documents/fattura_riepilogativa.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "documents/blocco_documenti.h"
#include "documents/postazioni_fattura.h"
#include "documents/record_documento.h"
#include "invoices/griglia.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"
#include "vat/tabella_iva.h"
#include "warehouse/accesso.h"

namespace tarvo::documenti {

namespace {

constexpr int16_t ARCH_PIANO_RIEP = 1;
constexpr int16_t ARCH_PROGRESSIVI_RIEP = 4;
constexpr int16_t ARCH_IVA_VENDITE_RIEP = 5;
constexpr int16_t ARCH_DOCUMENTI_RIEP = 12;

// `percento` percent of `valore` on four decimals, halves to the even digit.
Valuta percento_riepilogativa(Valuta valore, int percento) {
  if (!valore.valida()) return valore;
  // The product is formed in 128 bits so that a large amount times the percentage cannot overflow
  // before the division.
  const __int128 prodotto = static_cast<__int128>(valore.unita()) * percento;
  __int128 q = prodotto / 100;
  const __int128 doppio = (prodotto % 100) * 2;
  // Integer division truncates toward zero and the remainder keeps the sign, so positive and
  // negative values need mirrored tests. With 1 percent, 250 units leave 2 and an exact half, and
  // stay 2; 350 units leave 3 and a half, and become 4.
  if (doppio > 100 || (doppio == 100 && q % 2 != 0)) ++q;
  if (doppio < -100 || (doppio == -100 && q % 2 != 0)) --q;
  if (q > INT64_MAX || q <= INT64_MIN) return Valuta::non_valida();
  return Valuta::da_unita(static_cast<int64_t>(q));
}

// Errore is kept apart from Preso so that a failed read ends the search for a number instead of
// moving it on to the next one.
enum class StatoNumeroRiep { Libero, Preso, Errore };

// Archives 12 and 5 open.
StatoNumeroRiep numero_riep(int32_t numero) {
  const QString chiave = numero_documento_testo(numero);
  RecDocumento d;
  // A hit under either document key takes the number. Not found is the answer hoped for here, so
  // it is let through before esito_archivio is asked.
  for (int slot : {6, 9}) {
    const vmx::Status st = leggi(han_xx, slot, vmx::GET_UGUALE, chiave, d);
    if (st == vmx::OK) return StatoNumeroRiep::Preso;
    if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_RIEP, 1689))
      return StatoNumeroRiep::Errore;
  }
  // The sales register is searched too, since a number may stand there without a document holding
  // it.
  RecIvaVendite r;
  const vmx::Status st = leggi(han_iv, 2, vmx::GET_UGUALE, chiave, r);
  if (st == vmx::OK) return StatoNumeroRiep::Preso;
  if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, ARCH_IVA_VENDITE_RIEP, 1689))
    return StatoNumeroRiep::Errore;
  return StatoNumeroRiep::Libero;
}

// NumeroPreso is the one outcome that can be tried again with another number; Fallito ends the
// registration.
enum class PassoRiep { Registrato, NumeroPreso, Fallito };

// Holds references to the caller's request and result, so it must not outlive them. numero starts
// as the requested number and is replaced when the user accepts a later one.
struct LavoroRiep {
  const RichiestaRiepilogativa& r;
  int32_t numero = 0;
  QString data_chiave;
  EsitoRiepilogativa& e;
};

void errore_riep(const QString& testo, const QString& titolo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
}

// The customer's open DDTs up to the invoice date, by registration key.
// False after a failed read (reported).
bool raccogli_ddt(const QString& conto, const QString& data_chiave, std::vector<std::pair<QString, RecDocumento>>& out) {
  RecDocumento d;
  QString chiave;
  bool trovato = false;
  vmx::Status st = posiziona(han_xx, 26, conto, d, trovato, &chiave);
  auto prendi = [&] {
    // Key 26 keeps an account's documents together, so the first record of another account ends
    // the walk.
    if (d.conto != conto) return false;
    // The dates are compared as text in their key form; a DDT dated on the invoice day is
    // included.
    if (ddt_aperto(d) && d.data[4] <= data_chiave) out.emplace_back(chiave, d);
    return true;
  };
  // The record found by posiziona is taken by hand, because the walk starts from the one after it.
  // When that record belongs to another account, st stays OK and the answer is an empty list, not
  // a failure.
  if (st == vmx::OK && trovato && prendi()) st = percorri_da(han_xx, 26, vmx::GET_SUCCESSIVO, d, prendi, &chiave);
  if (!esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_RIEP, 1690)) return false;
  // The walk follows key 26; sorting by registration key fixes the order in which the DDTs appear
  // on the invoice.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

RecDocumento record_riepilogativa(const LavoroRiep& x, const QString& conto, const std::vector<RigaRiepilogativa>& righe,
                                  const TotaliRiepilogativa& t, const SlotRiepilogativa& slot) {
  RecDocumento d;
  d.numero[6] = numero_documento_testo(x.numero);
  d.data[6] = x.data_chiave;
  d.tipo_fattura = 2;
  d.conto = conto;
  d.sconto_cassa = x.r.sconto;
  // Filled in by the posting, so the record can be built only after posta_fattura_vendita has
  // answered.
  d.num_registrazione = x.e.numero_registrazione;
  d.registro_iva = QStringLiteral("1");
  d.totale_merce = t.merce;
  for (size_t i = 0; i < righe.size(); ++i) {
    const RigaRiepilogativa& v = righe[i];
    // Document rows count from 1: righe[0] goes to row 1. No bound is checked here; the caller
    // limits the rows beforehand.
    const size_t n = i + 1;
    d.codice_riga[n] = v.codice;
    d.descrizione_riga[n] = v.descrizione;
    d.quantita_riga[n] = v.quantita;
    d.prezzo_riga[n] = v.prezzo;
    d.sconto1_riga[n] = v.sconto1;
    d.sconto2_riga[n] = v.sconto2;
    d.sconto3_riga[n] = v.sconto3;
    d.importo_riga[n] = v.importo;
    d.codiva_riga[n] = v.codiva;
  }
  for (int j = 0; j < SLOT_IVA; ++j) {
    d.codiva_iva[j] = slot.codice[j];
    d.aliquota_iva[j] = slot.aliquota[j].a_double();
    d.imponibile_iva[j] = slot.imponibile[j].a_double();
    d.imposta_iva[j] = slot.imposta[j].a_double();
  }
  return d;
}

// Stores the invoice under a new registration key and gives the key; empty
// when the key or the write failed (reported).
QString scrivi_fattura_riepilogativa(const RecDocumento& fattura) {
  const QString chiave = nuova_chiave_documento();
  if (chiave.isEmpty()) return chiave;
  if (!esito_archivio(scrivi(han_xx, chiave, fattura, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, ARCH_DOCUMENTI_RIEP, 84))
    return QString();
  return chiave;
}

// Marks each covered DDT as summarised by the invoice: slot 6 "riep." with
// the invoice date, and the invoice number.
bool segna_ddt_riepilogati(const LavoroRiep& x, const std::vector<std::pair<QString, RecDocumento>>& ddt) {
  for (const auto& [chiave_ddt, letto_ddt] : ddt) {
    // The DDT is read again by its registration key just before the rewrite, and riscrivi receives
    // both the record as read and the changed copy.
    RecDocumento d;
    if (!esito_archivio(leggi(han_xx, 0, vmx::GET_UGUALE, chiave_ddt, d), OP_LETTURA, ARCH_DOCUMENTI_RIEP, 1690))
      return false;
    RecDocumento segnato = d;
    // Any text in slot 6 makes ddt_aperto false, so the DDT cannot enter a second summary invoice.
    segnato.numero[6] = QStringLiteral("riep.");
    segnato.data[6] = x.data_chiave;
    segnato.num_riepilogativa = numero_documento_testo(x.numero);
    if (!esito_archivio(riscrivi(han_xx, d, segnato), OP_REGISTRAZIONE, ARCH_DOCUMENTI_RIEP, 1691)) return false;
  }
  return true;
}

PassoRiep registra_riep_in_transazione(LavoroRiep& x) {
  const RichiestaRiepilogativa& r = x.r;
  // The transaction spans the counters, chart, documents and sales register. Every return before
  // reg.commit() leaves it uncommitted, so the steps below must stay ahead of the commit.
  vmx::Registrazione reg{han_pr, han_pc, han_xx, han_iv};
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_RIEP, 84)) return PassoRiep::Fallito;
  RecPianoConti cliente;
  QString conto;
  // The customer is found by name on key 1; conto receives the account code, by which the DDTs are
  // then searched.
  if (!esito_archivio(leggi(han_pc, 1, vmx::GET_UGUALE, r.cliente, cliente, &conto), OP_LETTURA, ARCH_PIANO_RIEP,
                      1601))
    return PassoRiep::Fallito;

  // The DDTs gathered under the documents lock, so no other station can
  // cover them meanwhile.
  std::vector<std::pair<QString, RecDocumento>> ddt;
  if (!raccogli_ddt(conto, x.data_chiave, ddt)) return PassoRiep::Fallito;
  std::vector<RigaRiepilogativa> righe;
  // Both row limits answer through this one refusal, reached before anything has been written.
  const auto troppe = [] {
    errore_riep(QStringLiteral("La fattura riepilogativa supera il  numero massimo di righe consentito"),
                QStringLiteral("Errore"));
    return PassoRiep::Fallito;
  };
  for (const auto& [chiave, d] : ddt) {
    if (righe.size() >= static_cast<size_t>(RIGHE_RIEPILOGATIVA)) return troppe();
    righe.push_back(intestazione_ddt(d));
    for (int i = 1; i <= RIGHE_DOCUMENTO; ++i) {
      // Rows with an empty code or "*" are left out; "**" rows do pass and are copied like article
      // rows.
      if (d.codice_riga[i].isEmpty() || d.codice_riga[i] == QStringLiteral("*")) continue;
      righe.push_back({d.codice_riga[i], d.descrizione_riga[i], d.quantita_riga[i], d.prezzo_riga[i],
                       d.sconto1_riga[i], d.sconto2_riga[i], d.sconto3_riga[i], d.importo_riga[i],
                       d.codiva_riga[i]});
      if (righe.size() >= static_cast<size_t>(RIGHE_RIEPILOGATIVA - 1)) return troppe();
    }
  }
  // Worked on as a copy: the totals overwrite the taxable and VAT amounts, while the request is
  // constant and serves again on another attempt.
  SlotRiepilogativa slot = r.slot;
  const TotaliRiepilogativa t = calcola_totali_riepilogativa(righe, r.sconto, slot);
  if (!t.fattura.valida()) {
    errore_riep(QStringLiteral("Il totale fattura supera i limiti consentiti"), QStringLiteral("Errore"));
    return PassoRiep::Fallito;
  }
  // This also stops a customer with no open DDT up to the date: no rows give a total of zero.
  if (t.fattura == Valuta()) {
    errore_riep(QStringLiteral("Il totale fattura di è uguale a zero"), QString());
    return PassoRiep::Fallito;
  }
  // Checked ahead of the first write, so a taken number leaves nothing behind and the caller can
  // start a new attempt.
  switch (numero_riep(x.numero)) {
    case StatoNumeroRiep::Preso: return PassoRiep::NumeroPreso;
    case StatoNumeroRiep::Errore: return PassoRiep::Fallito;
    case StatoNumeroRiep::Libero: break;
  }

  FatturaDaPostare f;
  f.nome_cliente = r.cliente;
  f.conto_cliente = conto;
  f.condizione = cliente.condizione_pagamento;
  f.numero5 = numero_documento_testo(x.numero);
  f.data = r.data;
  f.codice = slot.codice;
  f.aliquota = slot.aliquota;
  f.imponibile = slot.imponibile;
  f.imposta = slot.imposta;
  // The posting comes before the document is stored because the document carries the registration
  // number it returns.
  x.e.numero_registrazione = posta_fattura_vendita(f);
  if (x.e.numero_registrazione.isEmpty()) return PassoRiep::Fallito;

  const QString chiave = scrivi_fattura_riepilogativa(record_riepilogativa(x, conto, righe, t, slot));
  if (chiave.isEmpty()) return PassoRiep::Fallito;

  RecProgressivo p;
  const vmx::Status letto = leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("fv1"), p);
  if (letto != vmx::OK && letto != vmx::NON_TROVATO && !esito_archivio(letto, OP_LETTURA, ARCH_PROGRESSIVI_RIEP, 1661))
    return PassoRiep::Fallito;
  // The counter only rises. With the counter at 41, invoice 45 sets it to 45, while invoice 40
  // leaves it at 41.
  if (x.numero > p.valore) {
    p.valore = x.numero;
    p.testo = x.data_chiave;
    if (!esito_archivio(scrivi(han_pr, QStringLiteral("fv1"), p, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE,
                        ARCH_PROGRESSIVI_RIEP, 1662))
      return PassoRiep::Fallito;
  }

  if (!segna_ddt_riepilogati(x, ddt)) return PassoRiep::Fallito;
  if (!esito_archivio(reg.commit(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_RIEP, 84)) return PassoRiep::Fallito;
  // Key and counts reach the result only after the commit; the registration number was put there
  // earlier, which is why the caller clears it on any other outcome.
  x.e.chiave = chiave;
  x.e.ddt = static_cast<int>(ddt.size());
  x.e.righe = static_cast<int>(righe.size());
  return PassoRiep::Registrato;
}

}  // namespace

// Open means numbered in slot 4 with slot 6 still empty; slot 6 is filled with "riep." when a
// summary invoice covers the DDT.
bool ddt_aperto(const RecDocumento& d) { return !d.numero[4].isEmpty() && d.numero[6].isEmpty(); }

QStringList clienti_ddt_aperti() {
  QStringList nomi;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return nomi;
  QHash<QString, bool> visti;  // account code -> found in the chart
  RecDocumento d;
  vmx::Status parte = vmx::OK;
  const vmx::Status st = percorri(han_xx, 26, d, [&] {
    // visti spares a second chart read for an account already met, and also keeps an account
    // missing from the chart from being reported once per DDT.
    if (!ddt_aperto(d) || visti.contains(d.conto)) return true;
    RecPianoConti p;
    const Ricerca r = cerca(han_pc, 0, d.conto, p);
    if (r.fallita()) {  // no customer left out of the list for a read that failed
      // The chart's failure is saved in parte because returning false only stops the walk; the
      // check after it then reports the chart rather than the documents archive.
      parte = r.stato();
      return false;
    }
    visti.insert(d.conto, r.trovato());
    if (r.assente()) {
      segnala_errore_archivio(OP_LETTURA, ARCH_PIANO_RIEP, 1667);
      return true;
    }
    // Two accounts may bear the same name; it is listed once.
    if (!nomi.contains(p.ragione_sociale)) nomi << p.ragione_sociale;
    return true;
  });
  // A list read in part is no list of the customers: the failure is told.
  const bool letti = parte == vmx::OK ? esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_RIEP, 1692)
                                      : Ricerca(parte).letta(OP_LETTURA, ARCH_PIANO_RIEP, 1667);
  if (!letti) {
    mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Errore"));
    return {};
  }
  // Names differing only in case are ordered by the exact comparison, so the list comes out the
  // same each time.
  std::sort(nomi.begin(), nomi.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return nomi;
}

SlotRiepilogativa slot_iva_riepilogativa() {
  SlotRiepilogativa s;
  // intera records whether the table was read whole; registra_riepilogativa refuses to register
  // when it was not.
  const iva::TabellaIva t = iva::leggi_tabella_iva(1663, 1, &s.intera);
  for (int j = 0; j < SLOT_IVA; ++j) {
    if (t[j].codice.isEmpty()) continue;
    s.codice[j] = t[j].codice;
    s.aliquota[j] = Valuta::da_double(t[j].aliquota);
  }
  return s;
}

int32_t proponi_numero_riepilogativa() {
  RecProgressivo p;
  const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("fv1"), p);
  // A counter that cannot be read is told and proposes nothing: a number
  // worked out from it could be one already used.
  if (st != vmx::OK) static_cast<void>(esito_archivio(st, OP_LETTURA, ARCH_PROGRESSIVI_RIEP, 1688));
  if (Ricerca(st).fallita()) return 0;
  // A counter at 41 proposes 42. Whether that number is free is not looked up here;
  // numero_riepilogativa_libero answers that.
  return p.valore + 1;
}

bool numero_riepilogativa_libero(int32_t numero) {
  // The range is tested before any archive is opened. An archive that does not open or a look-up
  // that fails also answers false, so false does not prove the number is in use.
  if (numero <= 0 || numero > 99999) return false;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  ArchivioAperto iv{han_iv, apri_iva_vendite, chiudi_iva_vendite};
  if (!xx.aperto() || !iv.aperto()) return false;
  return numero_riep(numero) == StatoNumeroRiep::Libero;
}

RigaRiepilogativa intestazione_ddt(const RecDocumento& ddt) {
  RigaRiepilogativa v;
  v.codice = QStringLiteral("**");
  // Going through an integer drops padding: "00012" is written as "Documento 12".
  v.descrizione = QStringLiteral("Documento ") + QString::number(ddt.numero[4].trimmed().toInt()) +
                  QStringLiteral(" del ") + ggmmaaaa_a_data(chiave_a_ggmmaaaa(ddt.data[4]));
  return v;
}

std::vector<RigaRiepilogativa> righe_ddt(const RecDocumento& ddt) {
  std::vector<RigaRiepilogativa> out{intestazione_ddt(ddt)};
  for (int i = 1; i <= RIGHE_DOCUMENTO; ++i) {
    // The same selection as in registra_riep_in_transazione; changing one without the other would
    // make these rows differ from those invoiced. No row limit applies here.
    if (ddt.codice_riga[i].isEmpty() || ddt.codice_riga[i] == QStringLiteral("*")) continue;
    out.push_back({ddt.codice_riga[i], ddt.descrizione_riga[i], ddt.quantita_riga[i], ddt.prezzo_riga[i],
                   ddt.sconto1_riga[i], ddt.sconto2_riga[i], ddt.sconto3_riga[i], ddt.importo_riga[i],
                   ddt.codiva_riga[i]});
  }
  return out;
}

TotaliRiepilogativa calcola_totali_riepilogativa(const std::vector<RigaRiepilogativa>& righe, int16_t sconto,
                                                 SlotRiepilogativa& slot) {
  TotaliRiepilogativa t;
  Valuta merce;
  // codice and aliquota are input, the two amounts are output: they are cleared first so that a
  // repeated call does not add to the earlier figures.
  for (int j = 0; j < SLOT_IVA; ++j) slot.imponibile[j] = slot.imposta[j] = Valuta();
  for (const RigaRiepilogativa& v : righe) {
    const Valuta importo = Valuta::da_double(v.importo);
    // The goods total takes in every row before the discount, even one whose VAT code is empty or
    // matches no slot; such a row stays out of the taxable and so out of the invoice total.
    merce += importo;
    if (v.codiva.isEmpty()) continue;
    for (int j = 0; j < SLOT_IVA; ++j)
      if (slot.codice[j] == v.codiva) {
        slot.imponibile[j] += importo;
        break;
      }
  }
  for (int j = 0; j < SLOT_IVA; ++j) {
    Valuta& imp = slot.imponibile[j];
    // The discount is taken on the slot's sum, not row by row, then the result is cut to the cent
    // and VAT is worked out on that. A sum of 100.05 with 3 percent loses 3.0015, leaving 97.0485,
    // which becomes 97.04.
    if (imp != Valuta()) imp -= percento_riepilogativa(imp, sconto);
    imp = imp.cent_per_difetto();
    if (imp != Valuta()) slot.imposta[j] = fatture::iva_riga(imp.a_double(), slot.aliquota[j].a_double());
    t.imponibile += imp;
    t.imposta += slot.imposta[j];
  }
  t.merce = merce.a_double();
  t.fattura = t.imponibile + t.imposta;
  return t;
}

bool numero_riepilogativa_accettato(double numero) {
  // An out-of-range number passes without a beep, since registra_riepilogativa refuses it later.
  // The test also keeps the conversion to an integer within range.
  if (numero <= 0 || numero > 99999) return true;
  if (numero_riepilogativa_libero(static_cast<int32_t>(numero))) return true;
  messaggi().beep();
  return false;
}

EsitoRiepilogativa registra_riepilogativa(const RichiestaRiepilogativa& r) {
  EsitoRiepilogativa e;
  if (r.cliente.isEmpty() || r.numero == 0 || r.data.isEmpty() || r.data == QStringLiteral("__/__/____")) {
    messaggi().beep();
    return e;
  }
  if (r.numero > 99999 || r.numero < 0) {
    messaggi().beep();
    e.fuoco_numero = true;
    return e;
  }
  QString data = r.data;
  // The check works on a local copy because the request is constant.
  if (controlla_data_esercizio(data) != DATA_VALIDA) {
    e.fuoco_data = true;
    return e;
  }
  // The lines of a VAT code whose slot could not be read would be left out
  // of the taxable, the VAT and the register: told as it failed, and
  // nothing is registered until the table is read whole.
  if (!r.slot.intera) {
    messaggi().beep();
    return e;
  }
  RecPianoConti ricavi;
  // An empty revenue account is treated as not found without a read, so it gets the same message
  // as an account missing from the chart. A failed read ends one line below instead.
  const Ricerca c = conto_ricavi.isEmpty() ? Ricerca(vmx::NON_TROVATO) : cerca(han_pc, 0, conto_ricavi, ricavi);
  if (!c.letta(OP_LETTURA, ARCH_PIANO_RIEP, 1689)) return e;
  if (c.assente()) {
    errore_riep(QStringLiteral("Non risulta registrato il sottoconto al quale imputare i ricavi "
                               "dall'emissione fatture. Vedi Parametri di gestione. Non è possibile "
                               "registrare il documento."),
                QStringLiteral("Attenzione"));
    return e;
  }
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  ArchivioAperto iv{han_iv, apri_iva_vendite, chiudi_iva_vendite};
  if (!xx.aperto() || !iv.aperto()) return e;  // the open was reported
  // Archives, documents lock and journal lock are acquired in this order and released in reverse.
  // Standing outside the loop, they are held across all attempts, including while the question is
  // on screen.
  BloccoProgressivo documenti(QStringLiteral("xx"));
  if (!documenti.preso()) return e;
  BloccoGiornale giornale;
  if (!giornale.preso()) return e;
  LavoroRiep x{r, static_cast<int32_t>(r.numero), data_a_chiave(data), e};
  for (;;) {
    const PassoRiep p = registra_riep_in_transazione(x);
    if (p == PassoRiep::Registrato) break;
    // An attempt may have received a registration number before failing; without this the caller
    // would see the number of a posting that was not committed.
    e.numero_registrazione.clear();
    if (p == PassoRiep::Fallito) return e;
    messaggi().beep();
    if (mostra_messaggio(QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                                        "documento inserito. Si vuole effettuare la registrazione con il primo "
                                        "numero successivo disponibile?"),
                         36, QString()) != RISPOSTA_SI)
      return e;
    // Starting from Preso covers a number already at 99999: the loop does not run and the message
    // below is shown. With 120 and 121 taken and 122 free, the search stops at 122.
    StatoNumeroRiep s = StatoNumeroRiep::Preso;
    int32_t n = x.numero;
    while (s == StatoNumeroRiep::Preso && n < 99999) s = numero_riep(++n);
    if (s == StatoNumeroRiep::Errore) return e;
    if (s == StatoNumeroRiep::Preso) {
      errore_riep(QStringLiteral("Non è disponibile un numero di documento successivo"), QStringLiteral("Errore"));
      return e;
    }
    // The new number goes through a complete new attempt, which gathers the DDTs again and checks
    // the number once more.
    x.numero = n;
  }
  e.registrato = true;
  e.numero = x.numero;
  // The global key changes only after a successful registration; the earlier returns leave it as
  // it was.
  chiave_documento = e.chiave;
  return e;
}

}  // namespace tarvo::documenti
