// The VAT settlement of a month, a quarter or the whole working year: pure
// functions over the register rows of the period, each giving one block of
// the printed settlement (purchases, sales with the deferred VAT, takings or
// their ventilation, the summary with the balance and the interest), shared
// by the periodic and the annual settlement; the reading of the archives
// into those rows; and the store of a definitive result into the VAT
// balances.
//
// Codes are matched to the VAT table's slots without regard to case. A row
// whose code the table does not hold (an empty code included) is totalled
// once, in a slot of its own with the rate the row was registered with, and
// named in the warnings; a sales row of a non-deductible code counts as any
// sale and is warned about too. So the settlement adds the same rows as the
// VAT position.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/base/valuta.h"
#include "vat/posizione_iva.h"
#include "vat/tabella_iva.h"

namespace tarvo::iva {

// One row of a VAT register as the settlement reads it.
struct RigaLiquidazione {
  QString mese;     // "MM" of the registration
  QString codice;   // the VAT code as registered
  QString aliquota; // the rate as registered (text)
  double imponibile = 0;
  double imposta = 0;
};

// A sales row with the deferred-VAT invoice it belongs to, when there is one.
struct VenditaLiquidazione {
  RigaLiquidazione riga;
  bool differita = false;
  QString chiave_fattura;  // register, number and date "yyyymmdd"
  QString data_incasso;    // of the deferred-VAT invoice, empty while not collected
  double differita_imponibile = 0;
  double differita_imposta = 0;
};

// A deferred-VAT invoice of any year.
struct FatturaDifferita {
  QString data_incasso;
  double imponibile = 0;
  double imposta = 0;
};

// What the settlement reads: the VAT table, the balance carried in, the rows.
struct DatiLiquidazione {
  TabellaIva tabella{};
  double saldo_precedente = 0;
  std::vector<RigaLiquidazione> acquisti;     // every purchase row up to the end of the period
  std::vector<VenditaLiquidazione> vendite;   // the sales rows of the period
  std::vector<RigaLiquidazione> corrispettivi;
  std::vector<FatturaDifferita> differite;    // the collected deferred-VAT invoices
  bool completi = true;                       // false when a pass stopped on a failed read
};

// A slot of a section: a slot of the table or one of a code it does not hold.
struct SlotLiquidazione {
  QString codice;
  double aliquota = 0;
  int16_t indetraibile = 0;
  QString descrizione;
  Valuta imponibile;
  Valuta imposta;
};

struct Sezione {
  std::vector<SlotLiquidazione> slot;
  Valuta imponibile;
  Valuta imposta;
};

struct BloccoAcquisti {
  Sezione normale, indetraibile, esente;
};

struct BloccoVendite {
  Sezione normale;
  Valuta esigibile_imponibile, esigibile_imposta;  // deferred VAT now due
  Valuta imponibile, imposta;                      // "IVA NORMALE" with the VAT now due
  Sezione esente;
  Valuta sospesa_imponibile, sospesa_imposta;  // invoices of the period not yet due
};

struct RigaVentilazione {
  double aliquota = 0;
  Valuta imponibile;
  Valuta imposta;
};

struct BloccoVentilazione {
  Valuta acquisti;  // the purchases the takings are spread over
  std::vector<RigaVentilazione> righe;
  Valuta imponibile, imposta;
};

struct OpzioniLiquidazione {
  bool ventilazione = false;
  double importo_corrispettivi = 0;
  std::array<QString, 5> codici_esclusi;  // purchases kept out of the ventilation base
  bool pro_rata = false;
  double percentuale_pro_rata = 0;
  bool arrotonda = false;                 // VAT totals to whole euros
  bool interessi = false;
  double tasso_interessi = 0;
  double minimo_debito = 0;               // RecParametri.iva_minima_debito
};

struct Riepilogo {
  Valuta saldo_precedente;
  Valuta iva_acquisti;     // rounded when asked, before the pro-rata
  Valuta iva_detraibile;
  Valuta iva_vendite;
  Valuta iva_corrispettivi;
  Valuta saldo;            // 0 or more a credit, less a debit
  bool con_interessi = false;
  Valuta interessi, totale_a_debito;
};

struct Liquidazione {
  BloccoAcquisti acquisti;
  BloccoVendite vendite;
  Sezione corrispettivi;
  BloccoVentilazione ventilazione;
  Riepilogo riepilogo;
  QStringList avvisi;  // one per code not in the table or non-deductible sale
};

// A period's settlement: the year's (every row counts, whatever its month).
PeriodoIva periodo_anno();

// True when a row of month `mese` ("MM") belongs to the period (exact text).
bool nel_periodo(const PeriodoIva& p, const QString& mese);

// The whole euro of a value: the largest whole number not above it + 0.5
// (10.49 -> 10, 10.50 -> 11, -10.50 -> -10). The cent the same way.
Valuta euro_intero(Valuta v);
Valuta centesimo_per_eccesso(Valuta v);

// The purchase rows of the period in their sections: deductible codes with a
// rate ("IVA NORMALE"), non-deductible codes with a rate ("IVA
// INDETRAIBILE"), rate 0 ("ESENTE - NON SOGGETTO", taxable only). A code
// whose rows carry VAT counts as one with a rate even when its rate reads 0,
// so no stored VAT is left out. Codes not in the table are added to `avvisi`.
BloccoAcquisti somma_acquisti(const DatiLiquidazione& d, const PeriodoIva& p, QStringList& avvisi);

// The sales rows of the period: deferred-VAT invoices not collected within
// the period are totalled once each as not yet due and their rows stay out of
// the sections; the invoices of any year collected within the period are
// added to "IVA NORMALE" as VAT now due.
BloccoVendite somma_vendite(const DatiLiquidazione& d, const PeriodoIva& p, QStringList& avvisi);

// The takings rows of the period, every slot that holds something.
Sezione somma_corrispettivi(const DatiLiquidazione& d, const PeriodoIva& p, QStringList& avvisi);

// The ventilation of the takings amount over the rates of the purchases of
// the year up to the end of the period (deductible codes of the table with a
// rate, codes other than the excluded ones, compared exactly, letter case
// included):
// per slot, its share of the amount taken apart into base and VAT, the VAT
// with 0.005 added and four decimals kept. A base of 0 spreads nothing.
BloccoVentilazione ventila(const DatiLiquidazione& d, const PeriodoIva& p, const OpzioniLiquidazione& o);

// The summary: rounding to whole euros, the pro-rata (cents half up), the
// balance = previous balance + deductible VAT - sales VAT - takings VAT, and
// the interest on a debit strictly above the minimum payment when asked (a
// debit equal to the minimum is paid, see saldo_da_riportare, without
// interest).
Riepilogo calcola_riepilogo(double saldo_precedente, Valuta iva_acquisti, Valuta iva_vendite,
                            Valuta iva_corrispettivi, const OpzioniLiquidazione& o);

// The whole settlement of the period from what was read.
Liquidazione calcola_liquidazione(const DatiLiquidazione& d, const PeriodoIva& p, const OpzioniLiquidazione& o);

// The balance a definitive run carries into the next period: a credit (0 or
// more) as it is, a debit below the minimum payment as it is, and 0 for a
// debit that is paid (equal to the minimum or above it).
Valuta saldo_da_riportare(Valuta saldo, double minimo_debito);

// Reads what the settlement of `p` needs: the VAT table (reads reported at
// `pos_tabella` + slot), the balance of p.slot_saldo (record "1" of "si",
// reported at `pos_saldi`), and the rows of "ia", "is" (read once, also for
// the sales' look-ups), "iv" and "ic", in bounded read transactions. A pass
// that stops on a failed read is reported (read, its archive, 1615 .. 1618
// for "ia", "iv", "ic", "is"; a sale's own look-up of "is" at 1618) and
// leaves `completi` false, as does a VAT table or balance that cannot be
// read (reported where read). Every archive it
// opens is closed again; writes nothing.
DatiLiquidazione leggi_dati_liquidazione(const PeriodoIva& p, int16_t pos_tabella, int16_t pos_saldi);

// Stores the result of a definitive run into p.slot_risultato as
// saldo_da_riportare gives it, the other slots as stored: record "1" is
// locked, read and rewritten in one registration (positions 994 and 1000).
// Writes nothing when the lock is not granted or the read fails, nor while
// the parameters (the minimum payment) could not be read: told by
// parametri_in_uso. True when stored.
[[nodiscard]] bool memorizza_liquidazione(const PeriodoIva& p, Valuta saldo, double minimo_debito);

}  // namespace tarvo::iva
