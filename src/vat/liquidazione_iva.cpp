/*
 * Turns the VAT registers of a period into a settlement and stores the resulting balance.
 * leggi_dati_liquidazione opens the archives and copies what it needs into a DatiLiquidazione;
 * calcola_liquidazione then works on that copy alone, summing rows into slots per code, slots into
 * sections, and section totals into the summary. memorizza_liquidazione writes the balance that a
 * later period picks up through its slot_saldo. A DatiLiquidazione with `completi` false still
 * yields a settlement, but from partial figures, and the calculation does not look at that flag,
 * so the caller has to.
 */
#include "vat/liquidazione_iva.h"

#include <QHash>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "platform/recman/lettura.h"
#include "vat/credito_iva.h"

namespace tarvo::iva {
namespace {

// Floor division of ten-thousandths, for negative values too.
int64_t liq_per_difetto(int64_t u, int64_t passo) {
  // Integer division truncates toward zero, so a negative value with a remainder needs one step
  // more: -100100 / 10000 gives -10, and the floor is -11.
  const int64_t q = u / passo;
  return (u % passo != 0 && u < 0) ? q - 1 : q;
}

// Rounds to a multiple of `passo`, halves upward, by adding half a step and taking the floor. With
// a step of 10000, -10.51 is -105100, becomes -100100 and ends at -11.
Valuta liq_arrotonda(Valuta v, int64_t passo) {
  int64_t u = 0;
  // An invalid amount, or one so large that adding the half step overflows, comes out as invalid
  // instead of wrapping round.
  if (!v.valida() || __builtin_add_overflow(v.unita(), passo / 2, &u)) return Valuta::non_valida();
  return Valuta::da_unita(liq_per_difetto(u, passo) * passo);
}

// Which register a pass reads, for its warnings.
enum class RegistroLiq : uint8_t { Acquisti, Vendite, Corrispettivi };

const char* liq_nome_registro(RegistroLiq r) {
  switch (r) {
    case RegistroLiq::Acquisti:
      return "acquisti";
    case RegistroLiq::Vendite:
      return "vendite";
    case RegistroLiq::Corrispettivi:
      // Leaves the switch for the return below it, so the function has a result on every path.
      break;
  }
  return "corrispettivi";
}

// The slots of one pass: the 25 of the table, then one per code the table
// does not hold, in the order the rows meet them.
class SlotPassaggio {
 public:
  // Holds `avvisi` by reference: the list must outlive the pass, and warnings land in it while
  // rows are added.
  SlotPassaggio(const TabellaIva& t, RegistroLiq r, QStringList& avvisi) : registro_(r), avvisi_(avvisi) {
    // Slot i mirrors table entry i, and slots for unknown codes come after. indice() relies on
    // this to tell the two kinds apart.
    slot_.resize(SLOT_CODICI_IVA);
    for (int i = 0; i < SLOT_CODICI_IVA; ++i) {
      SlotLiquidazione& s = slot_[static_cast<size_t>(i)];
      s.codice = t[i].codice;
      s.aliquota = t[i].aliquota;
      s.indetraibile = t[i].indetraibile;
      s.descrizione = t[i].descrizione;
      // Blank table entries are not indexed, so a row with an empty code gets a slot of its own
      // instead of falling into an unused entry.
      if (!s.codice.isEmpty()) indice_.insert(s.codice.toUpper(), static_cast<size_t>(i));
    }
  }

  // Adds the row to the slot of its code, once.
  void aggiungi(const RigaLiquidazione& r) {
    // indice() returns a position and not a reference, because it may append to the vector and
    // move the slots.
    SlotLiquidazione& s = slot_[indice(r)];
    s.imponibile += Valuta::da_double(r.imponibile);
    s.imposta += Valuta::da_double(r.imposta);
  }

  std::vector<SlotLiquidazione>& slot() { return slot_; }

 private:
  size_t indice(const RigaLiquidazione& r) {
    const QString cercato = r.codice.toUpper();
    auto it = indice_.constFind(cercato);
    if (it != indice_.constEnd()) {
      const SlotLiquidazione& s = slot_[*it];
      // The warning comes once per code, whatever the letter case of its rows, and the row is
      // still totalled in its slot.
      if (registro_ == RegistroLiq::Vendite && *it < SLOT_CODICI_IVA && s.indetraibile > 0 && !avvisati_.contains(cercato)) {
        avvisati_.insert(cercato);
        avvisi_ << QStringLiteral("Il codice iva ") + s.codice +
                       QStringLiteral(" delle vendite è indetraibile: le vendite con questo codice sono conteggiate "
                                      "nell'iva vendite.");
      }
      return *it;
    }
    // `indetraibile` stays 0 here, so purchases under an unknown code count as deductible, as they
    // do in iva_acquisti_detraibile. The rate is that of the first row met; later rows with the
    // same code join this slot even if they carry another rate.
    SlotLiquidazione proprio;
    proprio.codice = r.codice;
    proprio.aliquota = valore_testo(r.aliquota);
    proprio.descrizione = r.codice;
    slot_.push_back(proprio);
    // Once indexed, the code is found by the lookup above, which is why its warning is given a
    // single time.
    indice_.insert(cercato, slot_.size() - 1);
    const QString registro = QLatin1String(liq_nome_registro(registro_));
    avvisi_ << (r.codice.isEmpty()
                    ? QStringLiteral("Ci sono registrazioni di ") + registro +
                          QStringLiteral(" senza codice iva: sono conteggiate una volta con l'aliquota registrata.")
                    : QStringLiteral("Il codice iva ") + r.codice + QStringLiteral(" delle registrazioni di ") +
                          registro +
                          QStringLiteral(" non risulta registrato nella tabella iva: le registrazioni sono "
                                         "conteggiate con l'aliquota registrata."));
    return slot_.size() - 1;
  }

  RegistroLiq registro_;
  QStringList& avvisi_;
  std::vector<SlotLiquidazione> slot_;
  QHash<QString, size_t> indice_;
  QSet<QString> avvisati_;
};

// The slots that pass `test`, with their sums.
template <class F> Sezione liq_sezione(const std::vector<SlotLiquidazione>& slot, F&& test) {
  Sezione s;
  for (const SlotLiquidazione& x : slot) {
    if (!test(x)) continue;
    s.slot.push_back(x);
    s.imponibile += x.imponibile;
    s.imposta += x.imposta;
  }
  return s;
}

// A slot whose rows cancel out, such as 100 and -100 with VAT 22 and -22, is dropped; it would add
// nothing to the sums.
bool liq_con_importi(const SlotLiquidazione& s) { return s.imponibile != Valuta() || s.imposta != Valuta(); }
// A slot whose rows carry VAT counts as taxed even when its rate reads 0 (a
// code missing from the table whose rows hold no rate, or VAT typed by hand
// on an exempt code): the VAT stored in the register is always counted, so
// the settlement agrees with the VAT position.
bool liq_tassato(const SlotLiquidazione& s) { return s.aliquota != 0 || s.imposta != Valuta(); }
bool liq_esente(const SlotLiquidazione& s) { return s.imponibile != Valuta() && !liq_tassato(s); }

// A purchase row that the ventilation base may take: of the year up to the
// end of the period.
bool liq_fino_al_periodo(const PeriodoIva& p, const QString& mese) {
  // Months compare correctly as text because they have two digits ("09" < "10"). `mesi` must be in
  // ascending order, as its last entry is the limit: the second quarter takes "01" to "06".
  return p.anno || (!p.mesi.isEmpty() && mese <= p.mesi.last());
}

}  // namespace

PeriodoIva periodo_anno() {
  PeriodoIva p;
  for (int m = 1; m <= 12; ++m) p.mesi << QString::number(m).rightJustified(2, QLatin1Char('0'));
  p.inizio = anno_lavoro + QStringLiteral("0101");
  p.fine = anno_lavoro + QStringLiteral("1231");
  // Slot 13 is the credit of the previous year in leggi_saldi_iva, the same starting balance as
  // January or the first quarter.
  p.slot_saldo = 13;
  // 0 is no valid result slot: memorizza_liquidazione refuses it, so a yearly settlement is never
  // stored.
  p.slot_risultato = 0;
  p.anno = true;
  return p;
}

bool nel_periodo(const PeriodoIva& p, const QString& mese) { return p.anno || p.mesi.contains(mese); }

Valuta euro_intero(Valuta v) { return liq_arrotonda(v, 10000); }
// Goes to the nearest cent, not always up: 12.3449 gives 12.34 and 12.3450 gives 12.35.
Valuta centesimo_per_eccesso(Valuta v) { return liq_arrotonda(v, 100); }

BloccoAcquisti somma_acquisti(const DatiLiquidazione& d, const PeriodoIva& p, QStringList& avvisi) {
  SlotPassaggio s(d.tabella, RegistroLiq::Acquisti, avvisi);
  // The month test is needed although the rows were filtered on reading: `acquisti` also holds the
  // earlier months of the year, for the ventilation.
  for (const RigaLiquidazione& r : d.acquisti)
    if (nel_periodo(p, r.mese)) s.aggiungi(r);
  BloccoAcquisti b;
  b.normale = liq_sezione(s.slot(), [](const SlotLiquidazione& x) {
    return liq_con_importi(x) && liq_tassato(x) && x.indetraibile == 0;
  });
  b.indetraibile = liq_sezione(s.slot(), [](const SlotLiquidazione& x) {
    return liq_con_importi(x) && liq_tassato(x) && x.indetraibile > 0;
  });
  b.esente = liq_sezione(s.slot(), liq_esente);
  return b;
}

BloccoVendite somma_vendite(const DatiLiquidazione& d, const PeriodoIva& p, QStringList& avvisi) {
  SlotPassaggio s(d.tabella, RegistroLiq::Vendite, avvisi);
  BloccoVendite b;
  QSet<QString> contate;  // each deferred-VAT invoice once, whatever its rows
  for (const VenditaLiquidazione& v : d.vendite) {
    if (!nel_periodo(p, v.riga.mese)) continue;
    if (!v.differita) {
      s.aggiungi(v.riga);
      continue;
    }
    // Dates compare as "yyyymmdd" text, so an end day of "31" works as a limit for shorter months
    // too.
    const bool esigibile = !v.data_incasso.isEmpty() && v.data_incasso >= p.inizio && v.data_incasso <= p.fine;
    // Rows of an invoice collected in the period are skipped because its amounts come from
    // `differite` below; adding them here would count the VAT twice.
    if (esigibile || contate.contains(v.chiave_fattura)) continue;
    // Each row of an invoice repeats the invoice's full amounts, so three rows would otherwise
    // triple the suspended VAT.
    contate.insert(v.chiave_fattura);
    b.sospesa_imponibile += Valuta::da_double(v.differita_imponibile);
    b.sospesa_imposta += Valuta::da_double(v.differita_imposta);
  }
  // Goes by collection date alone: an invoice registered in January and collected in March falls
  // due in March, though it has no sales row in that period.
  for (const FatturaDifferita& f : d.differite) {
    if (f.data_incasso.isEmpty() || f.data_incasso < p.inizio || f.data_incasso > p.fine) continue;
    b.esigibile_imponibile += Valuta::da_double(f.imponibile);
    b.esigibile_imposta += Valuta::da_double(f.imposta);
  }
  // Sales VAT is owed whatever the code's deduction flag.
  b.normale = liq_sezione(s.slot(), [](const SlotLiquidazione& x) { return liq_con_importi(x) && liq_tassato(x); });
  // `normale` keeps the register rows alone, so its slots still add up to its own sums; the
  // collected invoices go into the block's totals.
  b.imponibile = b.normale.imponibile;
  b.imposta = b.normale.imposta;
  if (b.esigibile_imposta != Valuta()) {
    b.imponibile += b.esigibile_imponibile;
    b.imposta += b.esigibile_imposta;
  }
  b.esente = liq_sezione(s.slot(), liq_esente);
  return b;
}

Sezione somma_corrispettivi(const DatiLiquidazione& d, const PeriodoIva& p, QStringList& avvisi) {
  SlotPassaggio s(d.tabella, RegistroLiq::Corrispettivi, avvisi);
  for (const RigaLiquidazione& r : d.corrispettivi)
    if (nel_periodo(p, r.mese)) s.aggiungi(r);
  // Takings are not split by rate: exempt slots stay in the same section as taxed ones.
  return liq_sezione(s.slot(), liq_con_importi);
}

// Spreads the takings in proportion to purchases including VAT. With purchases of 100 + 22 at 22%
// and 200 + 20 at 10%, the base is 342; takings of 684 give shares of 244 and 440, hence taxable
// amounts of 200 and 400 and VAT of 44.005 and 40.005.
BloccoVentilazione ventila(const DatiLiquidazione& d, const PeriodoIva& p, const OpzioniLiquidazione& o) {
  std::array<Valuta, SLOT_CODICI_IVA> imponibili{}, imposte{};
  QHash<QString, int> indice;
  // Runs from the last entry down because insert replaces: when a code fills two entries, the
  // lower one remains.
  for (int i = SLOT_CODICI_IVA - 1; i >= 0; --i)
    if (!d.tabella[i].codice.isEmpty()) indice.insert(d.tabella[i].codice.toUpper(), i);
  for (const RigaLiquidazione& r : d.acquisti) {
    if (!liq_fino_al_periodo(p, r.mese)) continue;
    const QString codice = r.codice.toUpper();
    const auto it = indice.constFind(codice);
    // An unknown code is left out here, unlike in the sections, as there is no table rate to
    // spread takings over.
    if (it == indice.constEnd()) continue;
    const RecCodiceIva& c = d.tabella[*it];
    if (c.indetraibile != 0 || c.aliquota <= 0) continue;
    // The excluded codes are compared exactly, letter case included.
    bool escluso = false;
    for (const QString& e : o.codici_esclusi) escluso = escluso || e == r.codice;
    if (escluso) continue;
    imponibili[*it] += Valuta::da_double(r.imponibile);
    imposte[*it] += Valuta::da_double(r.imposta);
  }
  BloccoVentilazione b;
  for (int i = 0; i < SLOT_CODICI_IVA; ++i) b.acquisti += imponibili[i] + imposte[i];
  // Also keeps the division below from having a zero divisor; the block is returned without rows.
  if (b.acquisti == Valuta()) return b;
  for (int i = 0; i < SLOT_CODICI_IVA; ++i) {
    if (!(imponibili[i] > Valuta())) continue;
    const double aliquota = d.tabella[i].aliquota;
    const double quota = (imponibili[i] + imposte[i]).a_double() * o.importo_corrispettivi / b.acquisti.a_double();
    // The share includes VAT, so it is divided by 1.22 for a 22% rate to get the taxable amount.
    const double base = quota / ((aliquota + 100) / 100);
    RigaVentilazione r;
    r.aliquota = aliquota;
    r.imponibile = Valuta::da_double(base);
    r.imposta = Valuta::da_double(base * aliquota / 100 + 0.005);
    b.righe.push_back(r);
    b.imponibile += r.imponibile;
    b.imposta += r.imposta;
  }
  return b;
}

Valuta saldo_da_riportare(Valuta saldo, double minimo_debito) {
  // With a minimum of 25, a balance of -10 is carried on as -10, -25 becomes 0, and a credit of 40
  // stays 40.
  const bool versato = saldo < Valuta() && abs(saldo) >= Valuta::da_double(minimo_debito);
  return versato ? Valuta() : saldo;
}

// Example with rounding and an 80% pro-rata: purchase VAT 1000.60 becomes 1001, then 800.80, then
// 801. With a previous balance of 50, sales VAT of 1200.40 rounded to 1200 and no takings, the
// balance is 50 + 801 - 1200 = -349. The previous balance is not rounded.
Riepilogo calcola_riepilogo(double saldo_precedente, Valuta iva_acquisti, Valuta iva_vendite,
                            Valuta iva_corrispettivi, const OpzioniLiquidazione& o) {
  Riepilogo r;
  r.saldo_precedente = Valuta::da_double(saldo_precedente);
  r.iva_acquisti = o.arrotonda ? euro_intero(iva_acquisti) : iva_acquisti;
  r.iva_vendite = o.arrotonda ? euro_intero(iva_vendite) : iva_vendite;
  r.iva_corrispettivi = o.arrotonda ? euro_intero(iva_corrispettivi) : iva_corrispettivi;
  r.iva_detraibile = r.iva_acquisti;
  if (o.pro_rata) {
    r.iva_detraibile =
        centesimo_per_eccesso(Valuta::da_double(o.percentuale_pro_rata * r.iva_acquisti.a_double() / 100));
    // The percentage brings cents back, so the deductible VAT is rounded to whole euros a second
    // time.
    if (o.arrotonda) r.iva_detraibile = euro_intero(r.iva_detraibile);
  }
  r.saldo = r.saldo_precedente + r.iva_detraibile - r.iva_vendite - r.iva_corrispettivi;
  // Interest only on a debit above the minimum payment: one equal to it has
  // none (it is paid all the same, see saldo_da_riportare).
  if (o.interessi && o.tasso_interessi > 0 && r.saldo < Valuta() &&
      abs(r.saldo) > Valuta::da_double(o.minimo_debito)) {
    const Valuta debito = abs(r.saldo);
    r.con_interessi = true;
    r.interessi = Valuta::da_double(o.tasso_interessi * debito.a_double() / 100);
    // The interest goes into this total and not into `saldo`. Without interest the total stays 0,
    // so read it together with `con_interessi`. At 1%, a debit of 349 gives 3.49 and a total of
    // 352.49.
    r.totale_a_debito = debito + r.interessi;
  }
  return r;
}

Liquidazione calcola_liquidazione(const DatiLiquidazione& d, const PeriodoIva& p, const OpzioniLiquidazione& o) {
  Liquidazione l;
  l.acquisti = somma_acquisti(d, p, l.avvisi);
  l.vendite = somma_vendite(d, p, l.avvisi);
  Valuta corrispettivi;
  // With ventilation the takings rows are not summed: their section stays empty and they raise no
  // warnings.
  if (o.ventilazione) {
    l.ventilazione = ventila(d, p, o);
    corrispettivi = l.ventilazione.imposta;
  } else {
    l.corrispettivi = somma_corrispettivi(d, p, l.avvisi);
    corrispettivi = l.corrispettivi.imposta;
  }
  // Of the purchases, just the `normale` VAT is deducted; the non-deductible and exempt sections
  // do not reach the balance. Sales pass the block total, which includes the deferred VAT now due.
  l.riepilogo =
      calcola_riepilogo(d.saldo_precedente, l.acquisti.normale.imposta, l.vendite.imposta, corrispettivi, o);
  return l;
}

namespace {

// Every record of an archive in primary-key order. A read that fails other
// than at the end is reported (read, `archivio`, `posizione`) and ends the
// pass; false then.
template <class R, class F> bool liq_scorri(vmx::Handle h, R& r, int16_t archivio, int16_t posizione, F&& f) {
  // In bounded read transactions: one shared lock a batch of rows.
  vmx::LetturaALotti lotto;
  return esito_archivio(percorri(h, 0, r,
                                 [&] {
                                   f(r);
                                   lotto.riga();
                                 }),
                        OP_LETTURA, archivio, posizione);
}

RigaLiquidazione liq_riga(const QString& mese, const QString& codice, const QString& aliquota, double imponibile,
                          double imposta) {
  return {mese, codice, aliquota, imponibile, imposta};
}

}  // namespace

DatiLiquidazione leggi_dati_liquidazione(const PeriodoIva& p, int16_t pos_tabella, int16_t pos_saldi) {
  vmx::LetturaALotti lotto;
  DatiLiquidazione d;
  bool tabella = true, saldi = true;
  d.tabella = leggi_tabella_iva(pos_tabella, 1, &tabella);
  // `slot_saldo` must be within 0 to 13, the bounds of the array returned; the period builders
  // give 1 to 13.
  d.saldo_precedente = leggi_saldi_iva(pos_saldi, &saldi)[static_cast<size_t>(p.slot_saldo)];
  d.completi = tabella && saldi;

  apri_iva_acquisti();
  // &= does not short-circuit, so after a failed pass the later ones still run and report their
  // own errors.
  d.completi &= liq_scorri(han_ia, ia_lettura, 6, 1615, [&](const RecIvaAcquisti& r) {
    if (liq_fino_al_periodo(p, r.mese))
      d.acquisti.push_back(liq_riga(r.mese, r.codice_iva, r.aliquota, r.imponibile, r.imposta));
  });
  chiudi_iva_acquisti();

  // The deferred-VAT invoices, read once (the collected ones are the
  // deferred VAT due): the first of each key form in primary-key order is the
  // one a keyed read of key 1 finds. After a walk that failed, each sale
  // reads archive 49 itself.
  apri_iva_sospesa();
  QHash<QString, RecIvaSospesa> sospese;
  const bool sospese_tutte = liq_scorri(han_is, is_lettura, 49, 1618, [&](const RecIvaSospesa& s) {
    // Collected invoices of any date are kept; somma_vendite picks those of the period.
    if (!s.data_incasso.isEmpty()) d.differite.push_back({s.data_incasso, s.imponibile, s.imposta});
    const QString forma = vmx::forma_chiave(s.chiave_fattura);
    // The contains test keeps the first record of a key, since insert would overwrite it with a
    // later one.
    if (!forma.isEmpty() && !sospese.contains(forma)) sospese.insert(forma, s);
  });
  d.completi &= sospese_tutte;
  chiudi_iva_sospesa();

  apri_iva_vendite();
  // Opened again for the keyed reads below, which are made when the walk above did not reach the
  // end.
  apri_iva_sospesa();
  d.completi &= liq_scorri(han_iv, iv_lettura, 5, 1616, [&](const RecIvaVendite& r) {
    if (!nel_periodo(p, r.mese)) return;
    VenditaLiquidazione v;
    v.riga = liq_riga(r.mese, r.codice_iva, r.aliquota, r.imponibile, r.imposta);
    // Built the same way as the key in iva_vendite_immediata, so both find the same deferred
    // invoice for a sale.
    v.chiave_fattura = r.registro_numero + data_a_chiave(r.data_documento);
    RecIvaSospesa s;
    bool trovata = false;
    if (sospese_tutte) {
      // Both sides go through forma_chiave, so the map matches keys in the form under which they
      // were stored.
      const auto it = sospese.constFind(vmx::forma_chiave(v.chiave_fattura));
      trovata = it != sospese.constEnd();
      if (trovata) s = *it;
    } else {
      const vmx::Status st = leggi(han_is, 1, vmx::GET_UGUALE, v.chiave_fattura, s);
      trovata = st == vmx::OK;
      // A missing record just means an ordinary sale. Any other failure is reported and clears
      // `completi`, while the sale is kept as not deferred.
      if (!trovata && st != vmx::NON_TROVATO && st != vmx::FINE && !esito_archivio(st, OP_LETTURA, 49, 1618))
        d.completi = false;
    }
    if (trovata) {
      // The invoice's totals are copied onto each of its rows; somma_vendite counts them once by
      // `chiave_fattura`.
      v.differita = true;
      v.data_incasso = s.data_incasso;
      v.differita_imponibile = s.imponibile;
      v.differita_imposta = s.imposta;
    }
    d.vendite.push_back(v);
  });
  chiudi_iva_vendite();
  chiudi_iva_sospesa();

  apri_iva_corrisp();
  d.completi &= liq_scorri(han_ic, ic_lettura, 7, 1617, [&](const RecIvaCorrispettivi& r) {
    if (nel_periodo(p, r.mese))
      d.corrispettivi.push_back(liq_riga(r.mese, r.codice_iva, r.aliquota, r.imponibile, r.imposta));
  });
  chiudi_iva_corrisp();
  return d;
}

bool memorizza_liquidazione(const PeriodoIva& p, Valuta saldo, double minimo_debito) {
  // Months use slots 1 to 12 and quarters 1 to 4; an invalid balance, such as one from an overflow
  // in rounding, is never stored.
  if (p.slot_risultato < 1 || p.slot_risultato > 12 || !saldo.valida()) return false;
  // The minimum payment is a parameter: no balance from one never read.
  if (!parametri_in_uso()) return false;
  // The slot written is the one the next period reads: March stores into 3, and periodo_mese(4)
  // has `slot_saldo` 3.
  return registra_saldo_iva(p.slot_risultato, saldo_da_riportare(saldo, minimo_debito).a_double(), 994, 1000);
}

}  // namespace tarvo::iva
