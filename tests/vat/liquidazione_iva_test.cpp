#include <gtest/gtest.h>

#include "core/record/parametri.h"

#include "platform/recman/registrazione.h"
#include "vat/ambiente_iva.h"
#include "vat/credito_iva.h"
#include "vat/liquidazione_iva.h"
#include "vat/posizione_iva.h"

namespace tarvo::test {
namespace {

Valuta lq_eur(double v) { return Valuta::da_double(v); }
Valuta lq_unita(int64_t u) { return Valuta::da_unita(u); }

RecCodiceIva lq_codice(const char* c, double aliquota, int16_t indetraibile = 0, const char* descrizione = "") {
  RecCodiceIva r;
  r.codice = QLatin1String(c);
  r.aliquota = aliquota;
  r.indetraibile = indetraibile;
  r.descrizione = QLatin1String(descrizione);
  return r;
}

iva::RigaLiquidazione lq_riga(const char* mese, const char* codice, const char* aliquota, double imponibile,
                           double imposta) {
  return {QLatin1String(mese), QLatin1String(codice), QLatin1String(aliquota), imponibile, imposta};
}

// A table of a few codes in slots 0 .. 4, the others free.
iva::DatiLiquidazione lq_dati() {
  iva::DatiLiquidazione d;
  d.tabella[0] = lq_codice("22", 22, 0, "Iva 22%");
  d.tabella[1] = lq_codice("10", 10, 0, "Iva 10%");
  d.tabella[2] = lq_codice("E", 0, 0, "Esente");
  d.tabella[3] = lq_codice("IN", 22, 100, "Indetraibile");
  d.tabella[4] = lq_codice("A1", 4, 0, "Iva 4%");
  return d;
}

class LiqPeriodo : public ::testing::Test {
 protected:
  void SetUp() override { anno_lavoro = QStringLiteral("2023"); }
};

TEST(ArrotondamentiLiquidazione, EuroInteroECentesimoPerEccesso) {
  struct Caso {
    double valore;
    double euro;
  } euro[] = {{10.49, 10}, {10.50, 11}, {-10.50, -10}, {-10.51, -11}, {0, 0}, {305.0948, 305}, {-0.4999, 0}};
  for (const Caso& k : euro) EXPECT_EQ(iva::euro_intero(lq_eur(k.valore)), lq_eur(k.euro)) << k.valore;
  struct CasoCent {
    double valore;
    double cent;
  } cent[] = {{104.9325, 104.93}, {0.005, 0.01}, {-0.005, 0}, {-0.0051, -0.01}, {12.3449, 12.34}};
  for (const CasoCent& k : cent) EXPECT_EQ(iva::centesimo_per_eccesso(lq_eur(k.valore)), lq_eur(k.cent)) << k.valore;
  EXPECT_FALSE(iva::euro_intero(Valuta::non_valida()).valida());
}

TEST(SaldoDaRiportare, CreditiEDebitiSottoIlMinimoSiRiportanoIDebitiVersatiDannoZero) {
  struct Caso {
    double saldo;
    double minimo;
    double riportato;
  } casi[] = {
      {1250, 25.82, 1250},   // a credit
      {0, 25.82, 0},         //
      {-20, 25.82, -20},     // a debit below the minimum payment, carried forward
      {-25.81, 25.82, -25.81},
      {-25.82, 25.82, 0},    // equal to the minimum: paid
      {-30, 25.82, 0},       // above: paid
      {-0.01, 0, 0},         // no minimum: every debit is paid
      {0, 0, 0},
  };
  for (const Caso& k : casi)
    EXPECT_EQ(iva::saldo_da_riportare(lq_eur(k.saldo), k.minimo), lq_eur(k.riportato)) << k.saldo << " " << k.minimo;
}

TEST(RiepilogoLiquidazione, ArrotondamentoProRataSaldoEInteressi) {
  iva::OpzioniLiquidazione o;
  // the balance: previous + deductible - sales - takings
  iva::Riepilogo r = iva::calcola_riepilogo(-150, lq_eur(300), lq_eur(100.25), lq_eur(20.5), o);
  EXPECT_EQ(r.saldo_precedente, lq_eur(-150));
  EXPECT_EQ(r.iva_detraibile, lq_eur(300));
  EXPECT_EQ(r.saldo, lq_eur(29.25));
  EXPECT_FALSE(r.con_interessi);

  // whole euros: each total, then the balance from them
  o.arrotonda = true;
  r = iva::calcola_riepilogo(0.4, lq_eur(10.49), lq_eur(10.50), lq_eur(-10.50), o);
  EXPECT_EQ(r.iva_acquisti, lq_eur(10));
  EXPECT_EQ(r.iva_vendite, lq_eur(11));
  EXPECT_EQ(r.iva_corrispettivi, lq_eur(-10));
  EXPECT_EQ(r.saldo, lq_eur(9.4));  // the previous balance keeps its decimals

  // pro-rata: cents half up, then whole euros when asked
  o = {};
  o.pro_rata = true;
  o.percentuale_pro_rata = 85;
  r = iva::calcola_riepilogo(0, lq_eur(123.45), Valuta(), Valuta(), o);
  EXPECT_EQ(r.iva_acquisti, lq_eur(123.45));
  EXPECT_EQ(r.iva_detraibile, lq_eur(104.93));
  EXPECT_EQ(r.saldo, lq_eur(104.93));
  o.arrotonda = true;
  EXPECT_EQ(iva::calcola_riepilogo(0, lq_eur(123.45), Valuta(), Valuta(), o).iva_detraibile, lq_eur(105));
  o.percentuale_pro_rata = 8.6;  // used as typed
  o.arrotonda = false;
  EXPECT_EQ(iva::calcola_riepilogo(0, lq_eur(1000), Valuta(), Valuta(), o).iva_detraibile, lq_eur(86));

  // interest only on a debit strictly above the minimum payment
  struct Caso {
    bool chiesti;
    double tasso;
    double vendite;
    bool con_interessi;
    double interessi;
    double totale;
  } casi[] = {
      {true, 1, 30, true, 0.30, 30.30},
      {true, 1, 25.83, true, 0.2583, 26.0883},  // one cent above the minimum: charged
      {true, 1, 25.82, false, 0, 0},            // exactly the minimum: paid, no interest
      {true, 1, 25.81, false, 0, 0},            // carried forward
      {true, 1, 0, false, 0, 0},                // no debit
      {true, 0, 30, false, 0, 0},               // no rate
      {false, 1, 30, false, 0, 0},
  };
  for (const Caso& k : casi) {
    o = {};
    o.interessi = k.chiesti;
    o.tasso_interessi = k.tasso;
    o.minimo_debito = 25.82;
    r = iva::calcola_riepilogo(0, Valuta(), lq_eur(k.vendite), Valuta(), o);
    EXPECT_EQ(r.con_interessi, k.con_interessi) << k.vendite;
    EXPECT_EQ(r.interessi, lq_eur(k.interessi)) << k.vendite;
    EXPECT_EQ(r.totale_a_debito, lq_eur(k.totale)) << k.vendite;
    EXPECT_EQ(r.saldo, lq_eur(-k.vendite));  // interest never changes the balance
  }
}

TEST_F(LiqPeriodo, VentilazioneSulleAliquoteDegliAcquisti) {
  iva::DatiLiquidazione d = lq_dati();
  d.acquisti = {lq_riga("01", "22", "22", 1000, 220), lq_riga("02", "10", "10", 500, 50),
                lq_riga("03", "IN", "22", 800, 176),    // non-deductible: out
                lq_riga("03", "E", "", 300, 0),         // no rate: out
                lq_riga("03", "ZZ", "22", 100, 22),     // not in the table: out
                lq_riga("04", "22", "22", 5000, 1100)}; // after the period: out
  iva::OpzioniLiquidazione o;
  o.ventilazione = true;
  o.importo_corrispettivi = 2000;
  anno_lavoro = QStringLiteral("2023");
  const iva::BloccoVentilazione v = iva::ventila(d, iva::periodo_trimestre(1), o);
  EXPECT_EQ(v.acquisti, lq_eur(1770));
  ASSERT_EQ(v.righe.size(), 2u);
  EXPECT_EQ(v.righe[0].aliquota, 22);
  EXPECT_EQ(v.righe[0].imponibile, lq_unita(11299435));
  EXPECT_EQ(v.righe[0].imposta, lq_unita(2485926));
  EXPECT_EQ(v.righe[1].aliquota, 10);
  EXPECT_EQ(v.righe[1].imponibile, lq_unita(5649718));
  EXPECT_EQ(v.righe[1].imposta, lq_unita(565022));
  EXPECT_EQ(v.imposta, lq_unita(3050948));
  EXPECT_EQ(v.imponibile, lq_unita(16949153));

  // the same base for March alone (months up to the period's end), and for the year
  EXPECT_EQ(iva::ventila(d, iva::periodo_mese(3), o).acquisti, lq_eur(1770));
  EXPECT_EQ(iva::ventila(d, iva::periodo_mese(1), o).acquisti, lq_eur(1220));
  EXPECT_EQ(iva::ventila(d, iva::periodo_anno(), o).acquisti, lq_eur(1770 + 6100));

  // excluded codes compare exactly: "a1" typed keeps purchases registered
  // "A1" in the base, "A1" typed takes them out; an empty text excludes none
  d.acquisti.push_back(lq_riga("02", "A1", "4", 1000, 40));
  struct Esclusione {
    const char* testo;
    double acquisti;
  } esclusioni[] = {{"a1", 2810}, {"A1", 1770}, {"A1 ", 2810}, {"", 2810}};
  for (const Esclusione& k : esclusioni) {
    o.codici_esclusi = {};
    o.codici_esclusi[2] = QString::fromUtf8(k.testo);
    EXPECT_EQ(iva::ventila(d, iva::periodo_trimestre(1), o).acquisti, lq_eur(k.acquisti)) << k.testo;
  }
  o.codici_esclusi = {};

  // purchases that cancel out leave no base: nothing is spread, no division by zero
  d.acquisti = {lq_riga("01", "22", "22", 100, 22), lq_riga("01", "10", "10", -100, -22)};
  const iva::BloccoVentilazione zero = iva::ventila(d, iva::periodo_mese(1), o);
  EXPECT_EQ(zero.acquisti, Valuta());
  EXPECT_TRUE(zero.righe.empty());
  EXPECT_EQ(zero.imposta, Valuta());
}

TEST_F(LiqPeriodo, AcquistiNelleTreSezioniUnaVoltaPerRiga) {
  iva::DatiLiquidazione d = lq_dati();
  d.acquisti = {lq_riga("03", "22", "22", 1000, 220), lq_riga("03", "22", "22", 0.005, 0.0015),
                lq_riga("03", "in", "22", 100, 22),   // the code in another case
                lq_riga("03", "E", "", 50, 0),
                lq_riga("03", "", "", 30, 0),         // no code: once, not in every free slot
                lq_riga("03", "", "", 20, 0),
                lq_riga("03", "ZZ", "5", 200, 10),    // not in the table: counted at its own rate
                lq_riga("02", "10", "10", 999, 99.9)};  // another month
  QStringList avvisi;
  const iva::BloccoAcquisti b = iva::somma_acquisti(d, iva::periodo_mese(3), avvisi);
  ASSERT_EQ(b.normale.slot.size(), 2u);
  EXPECT_EQ(b.normale.slot[0].codice, QStringLiteral("22"));
  EXPECT_EQ(b.normale.slot[0].imponibile, lq_unita(10000050));
  EXPECT_EQ(b.normale.slot[0].imposta, lq_unita(2200015));
  EXPECT_EQ(b.normale.slot[1].codice, QStringLiteral("ZZ"));
  EXPECT_EQ(b.normale.slot[1].aliquota, 5);
  EXPECT_EQ(b.normale.imposta, lq_unita(2300015));
  ASSERT_EQ(b.indetraibile.slot.size(), 1u);
  EXPECT_EQ(b.indetraibile.imposta, lq_eur(22));
  ASSERT_EQ(b.esente.slot.size(), 2u);
  EXPECT_EQ(b.esente.slot[0].descrizione, QStringLiteral("Esente"));
  EXPECT_EQ(b.esente.slot[1].descrizione, QString());
  EXPECT_EQ(b.esente.slot[1].imponibile, lq_eur(50));
  EXPECT_EQ(b.esente.imponibile, lq_eur(100));
  ASSERT_EQ(avvisi.size(), 2);  // once per code
  EXPECT_TRUE(avvisi[0].contains(QStringLiteral("senza codice iva")));
  EXPECT_TRUE(avvisi[1].contains(QStringLiteral("Il codice iva ZZ delle registrazioni di acquisti")));
}

TEST_F(LiqPeriodo, LIvaRegistrataConAliquotaVuotaOZeroNonVieneLasciataFuori) {
  // rows whose rate reads 0 but which carry VAT: a code missing from the table
  // with no stored rate or a stored 0, and an exempt code with VAT typed by hand
  struct Caso {
    const char* nome;
    iva::RigaLiquidazione riga;
  } casi[] = {
      {"codice ignoto, aliquota vuota", lq_riga("03", "ZZ", "", 100, 22)},
      {"codice ignoto, aliquota zero", lq_riga("03", "ZZ", " 0", 100, 22)},
      {"codice ignoto, nessun codice", lq_riga("03", "", "", 100, 22)},
      {"codice esente con iva", lq_riga("03", "E", "", 100, 22)},
  };
  for (const Caso& k : casi) {
    iva::DatiLiquidazione d = lq_dati();
    d.acquisti = {lq_riga("03", "22", "22", 1000, 220), k.riga};
    iva::VenditaLiquidazione v;
    v.riga = k.riga;
    d.vendite = {v};
    QStringList avvisi;
    const iva::BloccoAcquisti a = iva::somma_acquisti(d, iva::periodo_mese(3), avvisi);
    EXPECT_EQ(a.normale.imposta, lq_eur(242)) << k.nome;
    EXPECT_EQ(a.normale.imponibile, lq_eur(1100)) << k.nome;
    EXPECT_EQ(a.esente.imponibile, Valuta()) << k.nome << ": counted once, not also as exempt";
    const iva::BloccoVendite b = iva::somma_vendite(d, iva::periodo_mese(3), avvisi);
    EXPECT_EQ(b.imposta, lq_eur(22)) << k.nome;
    EXPECT_EQ(b.esente.imponibile, Valuta()) << k.nome;
    const iva::Liquidazione l = iva::calcola_liquidazione(d, iva::periodo_mese(3), {});
    EXPECT_EQ(l.riepilogo.iva_acquisti, lq_eur(242)) << k.nome;
    EXPECT_EQ(l.riepilogo.iva_vendite, lq_eur(22)) << k.nome;
  }
  // without VAT such rows stay exempt
  iva::DatiLiquidazione d = lq_dati();
  d.acquisti = {lq_riga("03", "ZZ", "", 100, 0), lq_riga("03", "E", "", 50, 0)};
  QStringList avvisi;
  const iva::BloccoAcquisti a = iva::somma_acquisti(d, iva::periodo_mese(3), avvisi);
  EXPECT_TRUE(a.normale.slot.empty());
  EXPECT_EQ(a.esente.imponibile, lq_eur(150));
}

TEST_F(LiqPeriodo, VenditeConIvaDifferitaSospesaEdEsigibile) {
  iva::DatiLiquidazione d = lq_dati();
  auto vendita = [&](const char* mese, const char* codice, double imponibile, double imposta, const char* chiave = "",
                     const char* incasso = "", double tot_imponibile = 0, double tot_imposta = 0) {
    iva::VenditaLiquidazione v;
    v.riga = lq_riga(mese, codice, "", imponibile, imposta);
    v.differita = *chiave != 0;
    v.chiave_fattura = QLatin1String(chiave);
    v.data_incasso = QLatin1String(incasso);
    v.differita_imponibile = tot_imponibile;
    v.differita_imposta = tot_imposta;
    d.vendite.push_back(v);
  };
  vendita("03", "22", 1000, 220);
  vendita("03", "IN", 100, 22);  // non-deductible code: still owed, warned
  vendita("03", "E", 40, 0);
  // a deferred invoice of two rows, not collected: once, none of its rows in the sections
  vendita("03", "22", 500, 110, "10000520230305", "", 700, 130);
  vendita("03", "10", 200, 20, "10000520230305", "", 700, 130);
  // collected after the period: not yet due
  vendita("03", "22", 100, 22, "10000620230306", "20230415", 100, 22);
  // collected within the period: due through the archive's invoices, not its rows
  vendita("03", "22", 300, 66, "10000720230307", "20230320", 300, 66);
  d.differite = {{"20230320", 300, 66}, {"20230310", 50, 11} /* of last year */, {"20230401", 1, 1}};
  QStringList avvisi;
  const iva::BloccoVendite b = iva::somma_vendite(d, iva::periodo_mese(3), avvisi);
  EXPECT_EQ(b.sospesa_imponibile, lq_eur(800));
  EXPECT_EQ(b.sospesa_imposta, lq_eur(152));
  EXPECT_EQ(b.esigibile_imponibile, lq_eur(350));
  EXPECT_EQ(b.esigibile_imposta, lq_eur(77));
  ASSERT_EQ(b.normale.slot.size(), 2u);
  EXPECT_EQ(b.normale.imponibile, lq_eur(1100));
  EXPECT_EQ(b.normale.imposta, lq_eur(242));
  EXPECT_EQ(b.imponibile, lq_eur(1450));
  EXPECT_EQ(b.imposta, lq_eur(319));
  EXPECT_EQ(b.esente.imponibile, lq_eur(40));
  ASSERT_EQ(avvisi.size(), 1);
  EXPECT_TRUE(avvisi[0].contains(QStringLiteral("IN delle vendite è indetraibile")));

  // the first quarter: the invoice collected in April is still not due
  QStringList a;
  const iva::BloccoVendite t = iva::somma_vendite(d, iva::periodo_trimestre(1), a);
  EXPECT_EQ(t.esigibile_imposta, lq_eur(77));
  EXPECT_EQ(t.sospesa_imposta, lq_eur(152));
  // the year: collected in April it is due
  const iva::BloccoVendite y = iva::somma_vendite(d, iva::periodo_anno(), a);
  EXPECT_EQ(y.esigibile_imposta, lq_eur(78));
  EXPECT_EQ(y.sospesa_imposta, lq_eur(130));
}

TEST_F(LiqPeriodo, CorrispettiviEUnPeriodoVuoto) {
  iva::DatiLiquidazione d = lq_dati();
  d.saldo_precedente = -150;
  d.corrispettivi = {lq_riga("05", "22", "22", 100, 22), lq_riga("05", "E", "", 10, 0), lq_riga("05", "", "10", 50, 5),
                     lq_riga("06", "22", "22", 1, 1)};
  QStringList avvisi;
  const iva::Sezione c = iva::somma_corrispettivi(d, iva::periodo_mese(5), avvisi);
  ASSERT_EQ(c.slot.size(), 3u);
  EXPECT_EQ(c.imposta, lq_eur(27));
  EXPECT_EQ(c.slot[2].aliquota, 10);  // no code: its own slot at its registered rate
  EXPECT_EQ(avvisi.size(), 1);

  // a period without rows: every section empty, the balance the previous one
  const iva::Liquidazione l = iva::calcola_liquidazione(d, iva::periodo_mese(7), {});
  EXPECT_TRUE(l.acquisti.normale.slot.empty());
  EXPECT_TRUE(l.vendite.esente.slot.empty());
  EXPECT_TRUE(l.corrispettivi.slot.empty());
  EXPECT_EQ(l.riepilogo.saldo, lq_eur(-150));
  EXPECT_TRUE(l.avvisi.isEmpty());
}

// The settlement read from the archives and stored into the balances.
class LiquidazioneArchivi : public ArchiviIva {
 protected:
  void SetUp() override {
    ArchiviIva::SetUp();
    codice_iva(0, QStringLiteral("22"), 22, 0, QStringLiteral("Iva 22%"));
    codice_iva(1, QStringLiteral("10"), 10);
  }
};

TEST_F(LiquidazioneArchivi, LetturaDelleRigheDelPeriodo) {
  std::array<double, 13> s{};
  s[1] = 40.5;
  saldi(s, 1500);
  acquisto("02", "00001", "A1", "02/02/2023", "00200", 100, "22", "22", 22);
  acquisto("01", "00002", "A2", "03/01/2023", "00200", 50, "10", "10", 5);   // for the ventilation base
  acquisto("03", "00003", "A3", "03/03/2023", "00200", 70, "10", "10", 7);   // after the period
  vendita("02", "00001", "01/02/2023", "00300", 1000, "22", "22", 220);
  vendita("02", "00002", "02/02/2023", "00300", 500, "22", "22", 110);
  sospesa("00002", "20230202", 500, 110, QString());
  vendita("01", "00003", "02/01/2023", "00300", 1, "22", "22", 0.22);
  corrispettivo("02", "20230210", 100, "22", "22", 22);
  corrispettivo("03", "20230310", 100, "22", "22", 22);
  sospesa("00009", "20221201", 80, 17.6, QStringLiteral("20230215"));

  const iva::DatiLiquidazione d = iva::leggi_dati_liquidazione(iva::periodo_mese(2), 971, 994);
  EXPECT_TRUE(d.completi);
  EXPECT_EQ(d.saldo_precedente, 40.5);
  EXPECT_EQ(d.tabella[0].codice, QStringLiteral("22"));
  EXPECT_EQ(d.acquisti.size(), 2u);
  ASSERT_EQ(d.vendite.size(), 2u);
  EXPECT_FALSE(d.vendite[0].differita);
  EXPECT_TRUE(d.vendite[1].differita);
  EXPECT_EQ(d.vendite[1].chiave_fattura, QStringLiteral("10000220230202"));
  EXPECT_EQ(d.corrispettivi.size(), 1u);
  ASSERT_EQ(d.differite.size(), 1u);
  for (vmx::Handle h : {han_ia, han_iv, han_ic, han_is, han_si}) EXPECT_EQ(h, 0);

  const iva::Liquidazione l = iva::calcola_liquidazione(d, iva::periodo_mese(2), {});
  EXPECT_EQ(l.riepilogo.iva_acquisti, lq_eur(22));
  EXPECT_EQ(l.riepilogo.iva_vendite, lq_eur(220 + 17.6));
  EXPECT_EQ(l.vendite.sospesa_imposta, lq_eur(110));
  EXPECT_EQ(l.riepilogo.iva_corrispettivi, lq_eur(22));
  EXPECT_EQ(l.riepilogo.saldo, lq_eur(40.5 + 22 - 237.6 - 22));
  // the settlement and the VAT position add the same rows
  const iva::PosizioneIva p = iva::calcola_posizione_iva(iva::periodo_mese(2));
  EXPECT_EQ(p.risultato, l.riepilogo.saldo);

  // the annual settlement: every row, last year's credit
  const iva::PeriodoIva anno = iva::periodo_anno();
  const iva::DatiLiquidazione da = iva::leggi_dati_liquidazione(anno, 1001, 1027);
  EXPECT_EQ(da.saldo_precedente, 1500);
  EXPECT_EQ(da.acquisti.size(), 3u);
  EXPECT_EQ(da.vendite.size(), 3u);
  EXPECT_EQ(da.corrispettivi.size(), 2u);
}

TEST_F(LiquidazioneArchivi, LaLiquidazioneContaLaStessaIvaDellaPosizione) {
  codice_iva(2, QStringLiteral("E"), 0, 0, QStringLiteral("Esente"));
  codice_iva(3, QStringLiteral("IN"), 22, 100);
  codice_iva(4, QStringLiteral("N8"), 0, 0, QStringLiteral("Non imponibile"));
  // ordinary rows, then rows whose rate reads 0 or nothing while they carry VAT
  acquisto("04", "00001", "A1", "02/04/2023", "00200", 100, "22", " 22", 22);
  acquisto("04", "00002", "A2", "03/04/2023", "00200", 100, "ZZ", "", 22);
  acquisto("04", "00003", "A3", "04/04/2023", "00200", 100, "Z0", " 0", 10);
  acquisto("04", "00004", "A4", "05/04/2023", "00200", 100, "E", " 0", 4);
  acquisto("04", "00005", "A5", "06/04/2023", "00200", 100, "IN", " 22", 22);
  acquisto("04", "00006", "A6", "07/04/2023", "00200", 300, "N8", " 0", 0);
  vendita("04", "00001", "01/04/2023", "00300", 1000, "22", " 22", 220);
  vendita("04", "00002", "02/04/2023", "00300", 100, "ZZ", "", 22);
  vendita("04", "00003", "03/04/2023", "00300", 100, "Z0", " 0", 10);
  vendita("04", "00004", "04/04/2023", "00300", 100, "E", " 0", 3);
  corrispettivo("04", "20230410", 100, "ZZ", "", 22);
  corrispettivo("04", "20230411", 100, "22", " 22", 22);
  for (const iva::PeriodoIva& periodo : {iva::periodo_mese(4), iva::periodo_trimestre(2), iva::periodo_anno()}) {
    const iva::DatiLiquidazione d = iva::leggi_dati_liquidazione(periodo, 971, 994);
    const iva::Liquidazione l = iva::calcola_liquidazione(d, periodo, {});
    const iva::PosizioneIva p = iva::calcola_posizione_iva(periodo);
    EXPECT_EQ(l.riepilogo.iva_acquisti, p.acquisti) << periodo.mesi.join(' ').toStdString();
    EXPECT_EQ(l.riepilogo.iva_vendite, p.vendite) << periodo.mesi.join(' ').toStdString();
    EXPECT_EQ(l.riepilogo.iva_corrispettivi, p.corrispettivi) << periodo.mesi.join(' ').toStdString();
    EXPECT_EQ(l.riepilogo.iva_acquisti, lq_eur(22 + 22 + 10 + 4));
    EXPECT_EQ(l.riepilogo.iva_vendite, lq_eur(220 + 22 + 10 + 3));
    EXPECT_EQ(l.acquisti.esente.imponibile, lq_eur(300));
  }
}

TEST_F(LiquidazioneArchivi, IlSaldoDefinitivoNelSuoSlot) {
  std::array<double, 13> s{};
  for (int i = 1; i <= 12; ++i) s[i] = i;
  saldi(s, 500);
  struct Caso {
    iva::PeriodoIva periodo;
    double saldo;
    double minimo;
    int slot;
    double memorizzato;
  } casi[] = {
      {iva::periodo_mese(3), 1250, 25.82, 3, 1250},
      {iva::periodo_mese(1), -20, 25.82, 1, -20},
      {iva::periodo_mese(12), -30, 25.82, 12, 0},      // paid: the slot is cleared
      {iva::periodo_trimestre(2), -25.82, 25.82, 2, 0},
      {iva::periodo_trimestre(4), -0.5, 0, 4, 0},
      {iva::periodo_trimestre(3), 0, 0, 3, 0},
  };
  for (const Caso& k : casi) {
    ASSERT_TRUE(iva::memorizza_liquidazione(k.periodo, lq_eur(k.saldo), k.minimo)) << k.slot;
    const RecSaldiIva letti = saldi_letti();
    EXPECT_EQ(letti.saldo[k.slot], k.memorizzato) << k.slot;
    EXPECT_EQ(letti.credito_anno_precedente, 500);
    // the same run again stores the same
    ASSERT_TRUE(iva::memorizza_liquidazione(k.periodo, lq_eur(k.saldo), k.minimo));
    EXPECT_EQ(saldi_letti().saldo[k.slot], k.memorizzato) << k.slot;
  }
  const RecSaldiIva letti = saldi_letti();
  for (int i : {5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(letti.saldo[i], i);
  // the year stores nothing
  EXPECT_FALSE(iva::memorizza_liquidazione(iva::periodo_anno(), lq_eur(10), 0));
  EXPECT_EQ(han_si, 0);
}

// The balance carried follows the minimum payment of the parameters: while
// they could not be read nothing is stored, and that is told.
TEST_F(LiquidazioneArchivi, NessunSaldoConParametriNonLetti) {
  std::array<double, 13> s{};
  s[2] = 7;
  saldi(s, 0);
  parametri_illeggibili = true;
  EXPECT_FALSE(iva::memorizza_liquidazione(iva::periodo_trimestre(2), lq_eur(-20), 0));
  EXPECT_EQ(saldi_letti().saldo[2], 7);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith("I parametri di gestione non sono stati letti"));
  EXPECT_EQ(han_si, 0);
  parametri_illeggibili = false;
  EXPECT_TRUE(iva::memorizza_liquidazione(iva::periodo_trimestre(2), lq_eur(-20), 25.82));
  EXPECT_EQ(saldi_letti().saldo[2], -20);
}

TEST_F(LiquidazioneArchivi, IlSaldoSiScriveSottoBloccoESoloDopoUnaLetturaRiuscita) {
  std::array<double, 13> s{};
  s[2] = 7;
  saldi(s, 3);
  // a slot changed by another station after the settlement read: kept
  const iva::DatiLiquidazione d = iva::leggi_dati_liquidazione(iva::periodo_mese(3), 971, 994);
  s[5] = 55;
  saldi(s, 3);
  ASSERT_TRUE(iva::memorizza_liquidazione(iva::periodo_mese(3), lq_eur(d.saldo_precedente + 1), 0));
  EXPECT_EQ(saldi_letti().saldo[3], 8);
  EXPECT_EQ(saldi_letti().saldo[5], 55);

  for (const char* operazione : {"VmxGet", "Transazione", "commit"}) {
    vmx::guasto_simulato(QLatin1String(operazione), QString(), vmx::DISCO);
    EXPECT_FALSE(iva::memorizza_liquidazione(iva::periodo_mese(4), lq_eur(99), 0)) << operazione;
    vmx::nessun_guasto();
    EXPECT_EQ(saldi_letti().saldo[4], 0) << operazione;
    EXPECT_EQ(han_si, 0);
  }
  vmx::Handle altra = 0;
  apri(11, altra);
  ASSERT_EQ(vmx::VmxLock(altra, QStringLiteral("1")), vmx::OK);
  EXPECT_FALSE(iva::registra_saldo_iva(4, 99, 994, 1000));
  vmx::VmxClose(altra);
  EXPECT_EQ(saldi_letti().saldo[4], 0);
  EXPECT_TRUE(iva::registra_saldo_iva(4, -80.5, 994, 1000));
  EXPECT_EQ(saldi_letti().saldo[4], -80.5);
  EXPECT_EQ(saldi_letti().credito_anno_precedente, 3);
}

}  // namespace
}  // namespace tarvo::test
