/*
 * Turns a computed VAT settlement into fixed-width text lines and runs the whole job from reading
 * the archives to closing the report. The run checks the options, reads the period, computes,
 * shows the warnings and only then opens the report and sends it the lines. A builder object
 * collects the lines section by section in print order. The headings come from shared globals
 * (working year, month names, company record), which must be loaded before the lines are composed,
 * as must the parameter record that gives the page orientation.
 */
#include "vat/stampa_liquidazione.h"

#include <cmath>

#include "core/archivi/esito_archivio.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"

namespace tarvo::iva {
namespace {



QString liq_spazi(int n) { return QString(n, QLatin1Char(' ')); }
QString liq_importo(Valuta v) { return formatta(v.a_double(), QStringLiteral("###,###,##0.00")); }

// A rate as its shortest decimal text, without a zero before the point.
QString liq_aliquota(double a) {
  // The trim drops the blanks around the number, so that the test for a leading zero sees its
  // first digit: 0.5 becomes ".5", while 10 stays "10".
  QString t = numero_a_testo(a).trimmed();
  if (t.startsWith(QStringLiteral("0."))) t.remove(0, 1);
  return t;
}

// Collects the lines of one settlement. Each section method appends to r_ and none clears it, so
// an object serves for a single componi(). The yearly or periodic wording is fixed once at
// construction.
class RigheLiquidazione {
 public:
  RigheLiquidazione(const OpzioniLiquidazione& o, const OpzioniStampaLiquidazione& s)
      : o_(o), s_(s), anno_(s.tipo == TipoLiquidazione::Anno) {
    // A rate row takes 4 + 13 + 14 + 14 = 45 columns; with descriptions two blanks and the text
    // follow, hence the longer rule.
    breve_ = stampa::regola(s.descrizioni ? 65 : 50);
  }

  QStringList componi(const Liquidazione& l) {
    testata();
    acquisti(l.acquisti);
    vendite(l.vendite);
    // Takings are printed in one form only: spread over the rates by ventilation, or as the rate
    // rows of their own section.
    if (o_.ventilazione)
      ventilazione(l.ventilazione);
    else
      corrispettivi(l.corrispettivi);
    riepilogo(l.riepilogo);
    sospesa(l.vendite);
    if (!anno_) r_ << s_.nota1 << s_.nota2;
    return r_;
  }

 private:
  QString titolo() const {
    if (anno_) return liq_spazi(35) + QStringLiteral("LIQUIDAZIONE IVA Anno: ") + anno_lavoro;
    if (s_.tipo == TipoLiquidazione::Trimestre)
      return liq_spazi(28) + QStringLiteral("LIQUIDAZIONE IVA  %1° Trimestre").arg(s_.numero) +
             QStringLiteral("  Anno: ") + anno_lavoro;
    return liq_spazi(28) + QStringLiteral("LIQUIDAZIONE IVA  Mese: ") + nomi_mesi.value(s_.numero) +
           QStringLiteral("  Anno: ") + anno_lavoro;
  }

  void testata() {
    // Only the periodic settlement is pushed down the page. The whole counter runs against a
    // fractional setting, so 2.5 gives two empty lines and 0 or less gives none.
    if (!anno_)
      for (int i = 1; i <= s_.righe_iniziali; ++i) r_ << QString();
    const QString lunga = stampa::regola(91);
    const bool d = s_.intestazione;
    // Company lines that are switched off are replaced by empty ones, so the heading is eight
    // lines high either way and what follows keeps its place on the form.
    r_ << lunga << titolo() << (d ? dataz_lettura.ragione_sociale : QString())
       << (d ? dataz_lettura.indirizzo : QString()) << (d ? dataz_lettura.citta : QString())
       << (d ? QStringLiteral("P.IVA ") + dataz_lettura.partita_iva : QString()) << lunga << QString();
  }

  static QString intestazione_aliquote() { return QStringLiteral("Aliquota             Imponibile       Imposta"); }
  static QString intestazione_esenti() { return QStringLiteral("Articolo           Imponibile  "); }

  QString riga_aliquota(double aliquota, Valuta imponibile, Valuta imposta) const {
    // The rate is padded to 4 and followed by 13 blanks, so the amounts begin at column 17, where
    // riga_totale() starts its own; change both together.
    return liq_aliquota(aliquota).leftJustified(4) + liq_spazi(13) + stampa::a_destra(liq_importo(imponibile), 14) +
           stampa::a_destra(liq_importo(imposta), 14);
  }
  QString riga_con_descrizione(const SlotLiquidazione& x) const {
    const QString r = riga_aliquota(x.aliquota, x.imponibile, x.imposta);
    return s_.descrizioni ? r + QStringLiteral("  ") + x.descrizione : r;
  }
  static QString riga_totale(Valuta imponibile, Valuta imposta) {
    return liq_spazi(17) + stampa::a_destra(liq_importo(imponibile), 14) + stampa::a_destra(liq_importo(imposta), 14);
  }
  static QString riga_riepilogo(const QString& etichetta, Valuta importo) {
    return etichetta + stampa::a_destra(liq_importo(importo), 15);
  }

  void sezione_aliquote(const QString& titolo, const Sezione& s) {
    r_ << titolo << intestazione_aliquote();
    for (const SlotLiquidazione& x : s.slot) r_ << riga_con_descrizione(x);
    r_ << breve_ << riga_totale(s.imponibile, s.imposta) << breve_;
  }

  void sezione_esenti(const Sezione& s) {
    r_ << QStringLiteral("ESENTE - NON SOGGETTO") << intestazione_esenti();
    for (const SlotLiquidazione& x : s.slot) r_ << x.descrizione.leftJustified(15) + stampa::a_destra(liq_importo(x.imponibile), 14);
    r_ << breve_ << liq_spazi(15) + stampa::a_destra(liq_importo(s.imponibile), 14) << breve_ << QString() << QString();
  }

  void acquisti(const BloccoAcquisti& b) {
    r_ << QStringLiteral("                   IVA ACQUISTI") << breve_;
    sezione_aliquote(QStringLiteral("IVA NORMALE"), b.normale);
    if (anno_) r_ << QString();
    sezione_aliquote(QStringLiteral("IVA INDETRAIBILE"), b.indetraibile);
    if (anno_) r_ << QString();
    sezione_esenti(b.esente);
  }

  void vendite(const BloccoVendite& b) {
    r_ << QStringLiteral("                   IVA VENDITE ") << breve_;
    // Written out here instead of through sezione_aliquote(), because the subtotal may be followed
    // by the deferred VAT before the closing rule.
    r_ << QStringLiteral("IVA NORMALE") << intestazione_aliquote();
    for (const SlotLiquidazione& x : b.normale.slot) r_ << riga_con_descrizione(x);
    r_ << breve_;
    r_ << riga_totale(b.normale.imponibile, b.normale.imposta);
    // The tax alone decides. With none fallen due the subtotal is the section's total and the rule
    // closes it; otherwise the due amounts are added as a row and a second total follows, taken
    // from the block's overall figures.
    if (b.esigibile_imposta == Valuta()) {
      r_ << breve_;
    } else {
      r_ << QStringLiteral("Operazioni") << QStringLiteral("effettuate in ")
         << (anno_ ? QStringLiteral("anni precedenti") : QStringLiteral("periodi precedenti"))
         << QStringLiteral("ma con imposta") << QStringLiteral("esigibile nel")
         << (anno_ ? QStringLiteral("corrente anno    ") : QStringLiteral("corrente periodo ")) +
                stampa::a_destra(liq_importo(b.esigibile_imponibile), 14) + stampa::a_destra(liq_importo(b.esigibile_imposta), 14)
         << liq_spazi(17) + stampa::regola(33) << riga_totale(b.imponibile, b.imposta) << breve_;
    }
    r_ << QString();
    sezione_esenti(b.esente);
  }

  void corrispettivi(const Sezione& s) {
    r_ << QStringLiteral("                  CORRISPETTIVI") << breve_ << intestazione_aliquote();
    // A row at rate 0 shows its description in place of the rate, padded to the same 17 columns so
    // the amounts stay aligned.
    for (const SlotLiquidazione& x : s.slot)
      r_ << (x.aliquota != 0 ? riga_aliquota(x.aliquota, x.imponibile, x.imposta)
                             : x.descrizione.leftJustified(17) + stampa::a_destra(liq_importo(x.imponibile), 14) +
                                   stampa::a_destra(liq_importo(x.imposta), 14));
    r_ << breve_ << riga_totale(s.imponibile, s.imposta) << breve_ << QString();
  }

  void ventilazione(const BloccoVentilazione& b) {
    r_ << QStringLiteral("           VENTILAZIONE IVA CORRISPETTIVI") << breve_ << intestazione_aliquote();
    // Rows without a positive tax are left out of the print, while the totals below are the
    // block's own and are not summed from the rows shown.
    for (const RigaVentilazione& v : b.righe)
      if (v.imposta > Valuta()) r_ << riga_aliquota(v.aliquota, v.imponibile, v.imposta);
    r_ << breve_ << riga_totale(b.imponibile, b.imposta) << QString() << QString();
  }

  void riepilogo(const Riepilogo& x) {
    // A balance of zero or more is a credit and a negative one a debit, here and for the final
    // balance. The label carries the sign, so the amount is printed as an absolute value.
    const bool credito = x.saldo_precedente >= Valuta();
    r_ << riga_riepilogo(credito ? QStringLiteral("Credito precedente:") : QStringLiteral("Debito precedente :"),
                         abs(x.saldo_precedente));
    r_ << riga_riepilogo(QStringLiteral("Iva acquisti:      "), x.iva_acquisti);
    // The percentage is held to three characters so the row keeps the width of the others: 9 + 3 +
    // 1 + 21 = 34 columns, like a 19-column label with its 15-column amount.
    if (o_.pro_rata)
      r_ << QStringLiteral("Pro-rata ") + stampa::a_destra(formatta(o_.percentuale_pro_rata, QStringLiteral("##0")), 3).left(3) +
                QLatin1Char('%') + stampa::a_destra(liq_importo(x.iva_detraibile), 21);
    r_ << riga_riepilogo(QStringLiteral("Iva vendite:       "), x.iva_vendite);
    r_ << riga_riepilogo(QStringLiteral("Iva corrispettivi: "), x.iva_corrispettivi);
    r_ << breve_;
    r_ << riga_riepilogo(x.saldo >= Valuta() ? QStringLiteral("Iva a credito:     ") : QStringLiteral("Iva a debito:      "),
                         abs(x.saldo));
    // Interest belongs to the periodic settlement; the yearly one leaves it out even when the
    // summary carries it.
    if (x.con_interessi && !anno_)
      r_ << riga_riepilogo(QStringLiteral("Interessi:         "), x.interessi) << breve_
         << riga_riepilogo(QStringLiteral("Totale a debito:   "), x.totale_a_debito);
    r_ << breve_ << QString();
  }

  void sospesa(const BloccoVendite& b) {
    if (b.sospesa_imposta == Valuta()) return;
    // The column titles follow a text of 25 columns and the amounts one of 22: 25 + 10 and 22 + 13
    // both end at 35, and the 14-column tax ends at 49 in both.
    const QString colonne = QStringLiteral("      Imp.") + QStringLiteral("       Imposta");
    if (anno_)
      r_ << QStringLiteral("Operazioni effettuate ") << QStringLiteral("nell'anno corrente ma ")
         << QStringLiteral("con imposta esigibile    ") + colonne
         << QStringLiteral("in anni successivi    ") + stampa::a_destra(liq_importo(b.sospesa_imponibile), 13) +
                stampa::a_destra(liq_importo(b.sospesa_imposta), 14);
    else
      r_ << QStringLiteral("Operazioni effettuate nel") << QStringLiteral("periodo corrente ma con")
         << QStringLiteral("imposta esigibile nei    ") + colonne
         << QStringLiteral("periodi successivi    ") + stampa::a_destra(liq_importo(b.sospesa_imponibile), 13) +
                stampa::a_destra(liq_importo(b.sospesa_imposta), 14);
    r_ << breve_ << QString();
  }

  // The options are held by reference and must outlive the object; righe_liquidazione() uses it up
  // within one expression.
  const OpzioniLiquidazione& o_;
  const OpzioniStampaLiquidazione& s_;
  const bool anno_;
  QString breve_;
  QStringList r_;
};

}  // namespace

QStringList righe_liquidazione(const Liquidazione& l, const OpzioniLiquidazione& o,
                               const OpzioniStampaLiquidazione& s) {
  return RigheLiquidazione(o, s).componi(l);
}

std::optional<EsitoLiquidazione> esegui_liquidazione(const PeriodoIva& p, const OpzioniLiquidazione& o,
                                                     const OpzioniStampaLiquidazione& s, stampa::Superficie& sup) {
  // Written as a negated comparison so that an amount that is not a number is refused as well as
  // zero and negative ones.
  if (o.ventilazione && !(o.importo_corrispettivi > 0)) {
    mostra_messaggio(QStringLiteral("Non è stato inserito l'importo"), 48, QStringLiteral("Errore"));
    return std::nullopt;
  }
  const bool anno = s.tipo == TipoLiquidazione::Anno;
  const DatiLiquidazione d = leggi_dati_liquidazione(p, anno ? 1001 : 971, anno ? 1027 : 994);
  // A settlement read only in part would print a part as its totals: the
  // failure has been told, and nothing is printed.
  if (!d.completi) {
    mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Errore"));
    return std::nullopt;
  }
  EsitoLiquidazione e;
  e.liquidazione = calcola_liquidazione(d, p, o);
  e.completi = d.completi;
  // The warnings come before the report is opened, so no message interrupts a document already
  // started.
  for (const QString& a : e.liquidazione.avvisi) mostra_messaggio(a, 48, QStringLiteral("Attenzione"));
  stampa::avvia_report(sup, s.anteprima, param_lettura.orientamento);
  // The list is composed whole, once, before its first line goes to the surface.
  for (const QString& riga : righe_liquidazione(e.liquidazione, o, s)) sup.stampa_riga(riga);
  stampa::chiudi_report(sup);
  return e;
}

}  // namespace tarvo::iva
