/*
 * Checks the VAT position of a month or quarter: the balance carried in, plus purchase VAT, minus
 * the VAT of sales and takings. A period gives the months, the date bounds and the balance slot,
 * and the calculation reads the registers, the deferred invoices and the balances with them. The
 * fixture stores codes and balances, the tests add rows and compare with sums worked out by hand.
 * Simulated read faults must yield zeros and a false intera.
 */
#include <gtest/gtest.h>

#include "vat/ambiente_iva.h"
#include "vat/posizione_iva.h"

namespace tarvo::test {
namespace {

TEST(PeriodoIva, MesiETrimestriConIlLoroSaldo) {
  anno_lavoro = QStringLiteral("2023");
  // January and the first quarter carry last year's credit (slot 13)
  const int slot_mese[] = {0, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // From month 2 on the slot is m - 1, so March reads slot 2. Entry 0 just pads the index.
  for (int m = 1; m <= 12; ++m) {
    const iva::PeriodoIva p = iva::periodo_mese(m);
    const QString mm = QString::number(m).rightJustified(2, QLatin1Char('0'));
    EXPECT_EQ(p.mesi, QStringList{mm});
    EXPECT_EQ(p.inizio, QStringLiteral("2023") + mm + QStringLiteral("01"));
    // The end is day 31 in short months too, as in 20230431: a text bound, not a calendar date.
    EXPECT_EQ(p.fine, QStringLiteral("2023") + mm + QStringLiteral("31"));
    EXPECT_EQ(p.slot_saldo, slot_mese[m]) << m;
  }
  struct Caso {
    int trimestre;
    QStringList mesi;
    const char* inizio;
    const char* fine;
    // Quarters number their own slots: the second quarter reads slot 1, which February reads in
    // the monthly scheme.
    int slot;
  } casi[] = {
      {1, {"01", "02", "03"}, "20230101", "20230331", 13},
      {2, {"04", "05", "06"}, "20230401", "20230631", 1},
      {3, {"07", "08", "09"}, "20230701", "20230931", 2},
      {4, {"10", "11", "12"}, "20231001", "20231231", 3},
  };
  for (const Caso& k : casi) {
    const iva::PeriodoIva p = iva::periodo_trimestre(k.trimestre);
    EXPECT_EQ(p.mesi, k.mesi);
    EXPECT_EQ(p.inizio, QLatin1String(k.inizio));
    EXPECT_EQ(p.fine, QLatin1String(k.fine));
    EXPECT_EQ(p.slot_saldo, k.slot) << k.trimestre;
  }
}

class PosizioneIva : public ArchiviIva {
 protected:
  void SetUp() override {
    ArchiviIva::SetUp();
    codice_iva(1, QStringLiteral("22"), 22);
    // The 100 takes purchases under this code out of the deductible sum: 22 of VAT booked under it
    // in March adds nothing.
    codice_iva(2, QStringLiteral("IN"), 22, 100);
    codice_iva(3, QStringLiteral("10"), 10);
    // Index m holds the balance that month m leaves, so March finds 40.5 at index 2. The separate
    // 1500 is last year's credit.
    std::array<double, 13> s{};
    s[1] = -100;  // January's settlement: a debit carried into February
    s[2] = 40.5;
    saldi(s, 1500);
  }
  static Valuta eur(double v) { return Valuta::da_double(v); }
};

TEST_F(PosizioneIva, SommaAcquistiVenditeCorrispettiviDelPeriodo) {
  acquisto("03", "00001", "A1", "02/03/2023", "00200", 100, "22", "22", 22);
  acquisto("03", "00002", "A2", "03/03/2023", "00200", 100, "in", "22", 22);   // non-deductible, any case
  acquisto("03", "00003", "A3", "04/03/2023", "00200", 50, "ZZ", "10", 5);     // not in the table: deductible
  acquisto("04", "00004", "A4", "04/04/2023", "00200", 1000, "22", "22", 220); // another month
  vendita("03", "00001", "01/03/2023", "00100", 1000, "22", "22", 220);
  vendita("03", "00002", "02/03/2023", "00100", 100.1, "10", "10", 10.01);
  vendita("02", "00003", "02/02/2023", "00100", 500, "22", "22", 110);
  corrispettivo("03", "20230305", 81.97, "22", "22", 18.03);
  corrispettivo("03", "20230306", 9.09, "10", "10", 0.91);
  corrispettivo("01", "20230110", 10, "22", "22", 2.2);

  const iva::PosizioneIva marzo = iva::calcola_posizione_iva(iva::periodo_mese(3));
  EXPECT_EQ(marzo.saldo_precedente, eur(40.5));
  // 22 under code 22, nothing under the non-deductible code and 5 under the unknown one make 27;
  // April's 220 stays out.
  EXPECT_EQ(marzo.acquisti, eur(27));
  EXPECT_EQ(marzo.vendite, eur(230.01));
  EXPECT_EQ(marzo.differita, Valuta());
  EXPECT_EQ(marzo.corrispettivi, eur(18.94));
  // The result is -181.45. It is signed like the balances, so below zero is a debit.
  EXPECT_EQ(marzo.risultato, eur(40.5 + 27 - 230.01 - 18.94));

  // the first quarter carries last year's credit and sums its three months
  const iva::PosizioneIva t1 = iva::calcola_posizione_iva(iva::periodo_trimestre(1));
  EXPECT_EQ(t1.saldo_precedente, eur(1500));
  EXPECT_EQ(t1.vendite, eur(340.01));
  EXPECT_EQ(t1.corrispettivi, eur(21.14));
  EXPECT_EQ(t1.risultato, eur(1500 + 27 - 340.01 - 21.14));

  // February carries January's debit; nothing registered: the result is the balance
  const iva::PosizioneIva giugno = iva::calcola_posizione_iva(iva::periodo_mese(6));
  EXPECT_EQ(giugno.risultato, giugno.saldo_precedente);
  EXPECT_EQ(iva::calcola_posizione_iva(iva::periodo_mese(2)).saldo_precedente, eur(-100));
}

TEST_F(PosizioneIva, LaDifferitaContaNelMeseDellIncasso) {
  // invoice 7 of February, collected in March; invoice 8 of February not collected;
  // an invoice of last year collected in March
  vendita("02", "00007", "10/02/2023", "00100", 1000, "22", "22", 220);
  vendita("02", "00008", "11/02/2023", "00100", 200, "22", "22", 44);
  sospesa("00007", "20230210", 1000, 220, "20230315");
  sospesa("00008", "20230211", 200, 44, QString());
  // No sales row goes with this record, so its 11 reaches March through the deferred archive
  // alone. It is collected on the last day of the month, so the end bound is inclusive.
  sospesa("00090", "20221220", 50, 11, "20230331");
  vendita("03", "00009", "01/03/2023", "00100", 10, "22", "22", 2.2);

  const iva::PosizioneIva febbraio = iva::calcola_posizione_iva(iva::periodo_mese(2));
  // Both February invoices have a deferred record, which takes their 220 and 44 out of the month
  // of registration.
  EXPECT_EQ(febbraio.vendite, Valuta());
  EXPECT_EQ(febbraio.differita, Valuta());
  const iva::PosizioneIva marzo = iva::calcola_posizione_iva(iva::periodo_mese(3));
  EXPECT_EQ(marzo.differita, eur(231));
  // Collected VAT is shown apart and is also part of the sales total: 2.2 + 220 + 11 = 233.2.
  EXPECT_EQ(marzo.vendite, eur(233.2));
  EXPECT_EQ(iva::calcola_posizione_iva(iva::periodo_mese(4)).differita, Valuta());
  // Invoice 7 is registered and collected within the same quarter and must still count once.
  EXPECT_EQ(iva::calcola_posizione_iva(iva::periodo_trimestre(1)).vendite, eur(233.2));
}

// A read that fails anywhere in the position (a walk of a register, a
// look-up of a code or a deferred invoice, the balances) is told at once and
// gives no figure: a part is never shown as the total.
TEST_F(PosizioneIva, UnaLetturaFallitaNonDaNessunaCifra) {
  for (int i = 1; i <= 3; ++i) {
    const QString n = QString::number(i).rightJustified(5, QLatin1Char('0'));
    acquisto("03", n, n, "02/03/2023", "00200", 100, "22", "22", 22);
    vendita("03", n, "01/03/2023", "00100", 1000, "22", "22", 220);
    corrispettivo("03", "20230305", 100, "22", "22", 22);
  }
  sospesa("00002", "20230301", 1000, 220, "20230310");
  struct Caso {
    const char* operazione;
    const char* tabella;
    // How many matching calls succeed before the fault: with 2 the third one fails, when part of
    // the amounts is already summed.
    int dopo;
    vmx::Status guasto;
  } casi[] = {
      {"VmxGet", "ia", 1, vmx::DISCO},         {"VmxGet", "ia", 3, vmx::OCCUPATO},
      {"VmxGet", "civa", 0, vmx::DISCO},       {"VmxBOF", "iv", 0, vmx::OCCUPATO},
      {"VmxGet", "iv", 2, vmx::RECORD_ERRATO}, {"VmxGet", "is", 0, vmx::DISCO},
      {"VmxGet", "is", 2, vmx::DISCO},         {"VmxGet", "ic", 1, vmx::DISCO},
      {"VmxGet", "si", 0, vmx::DISCO},
  };
  const iva::PosizioneIva intera = iva::calcola_posizione_iva(iva::periodo_mese(3));
  // Without faults the same data gives a full, non-zero position, so the zeros expected below can
  // come from the fault alone. Invoices 1 and 3 give 440, the collected invoice 2 gives 220.
  ASSERT_TRUE(intera.intera);
  EXPECT_EQ(intera.vendite, eur(440 + 220));
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.operazione) + " " + c.tabella + " " + std::to_string(c.dopo));
    msg.mostrati.clear();
    vmx::guasto_simulato(QLatin1String(c.operazione), QLatin1String(c.tabella), c.guasto, c.dopo);
    const iva::PosizioneIva p = iva::calcola_posizione_iva(iva::periodo_mese(3));
    vmx::nessun_guasto();
    EXPECT_FALSE(p.intera);
    EXPECT_EQ(p.acquisti, Valuta());
    EXPECT_EQ(p.vendite, Valuta());
    EXPECT_EQ(p.corrispettivi, Valuta());
    EXPECT_EQ(p.saldo_precedente, Valuta());
    EXPECT_EQ(p.risultato, Valuta());
    EXPECT_FALSE(msg.mostrati.empty());  // the failure told where it happened
  }
}

// A missing balance record differs from a read fault: the balance counts as zero and the position
// is still computed. With the record in place January would start from 1500.
TEST_F(PosizioneIva, SaldiIlleggibiliValgonoZero) {
  vmx::Handle h = 0;
  apri(11, h);
  ASSERT_EQ(vmx::VmxDelete(h, QStringLiteral("1")), vmx::OK);
  vmx::VmxClose(h);
  corrispettivo("01", "20230110", 10, "22", "22", 2.2);
  const iva::PosizioneIva p = iva::calcola_posizione_iva(iva::periodo_mese(1));
  EXPECT_EQ(p.saldo_precedente, Valuta());
  EXPECT_EQ(p.risultato, eur(-2.2));
  EXPECT_EQ(msg.beeps, 1);  // the failed read is reported
}

}  // namespace
}  // namespace tarvo::test
