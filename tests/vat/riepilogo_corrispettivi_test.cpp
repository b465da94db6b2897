#include <gtest/gtest.h>

#include "core/record/documento.h"
#include "vat/ambiente_iva.h"
#include "vat/riepilogo_corrispettivi.h"

namespace tarvo::test {
namespace {

Valuta eur(double v) { return Valuta::da_double(v); }

TEST(ScorporoIva, ImponibileEIvaDalTotale) {
  struct Caso {
    double totale, aliquota, imponibile, iva;
  } casi[] = {
      {122.00, 22, 100.00, 22.00},
      {10.00, 22, 8.20, 1.80},   // 8.1967 + 0.005 -> 8.20; the VAT of 8.20 is 1.80
      {10.06, 22, 8.24, 1.82},   // 8.25 + 1.82 would pass the total by one cent
      {100.01, 22, 81.97, 18.04},  // 81.98 + 18.04 would pass it by one cent
      {0.08, 22, 0.06, 0.02},
      {55.00, 0, 55.00, 0.00},
      {11.00, 10, 10.00, 1.00},
      {-122.00, 22, -100.00, -22.00},
  };
  for (const Caso& k : casi) {
    const iva::Scorporo s = iva::scorpora_iva(eur(k.totale), k.aliquota);
    EXPECT_EQ(s.imponibile, eur(k.imponibile)) << k.totale << " " << k.aliquota;
    EXPECT_EQ(s.iva, eur(k.iva)) << k.totale << " " << k.aliquota;
  }
}

TEST(AliquoteRiepilogo, OgniAliquotaUnaVoltaNelloSlotPiuBasso) {
  iva::TabellaIva t;
  t[2].codice = QStringLiteral("22");
  t[2].aliquota = 22;
  t[5].codice = QStringLiteral("2B");
  t[5].aliquota = 22;
  t[6].codice = QStringLiteral("E");
  t[6].aliquota = 0;
  t[7].aliquota = 4;  // a slot not in use counts as rate 0
  const iva::AliquoteRiepilogo a = iva::aliquote_riepilogo(t);
  EXPECT_EQ(a[0], 0.0);  // the first empty slot holds the rate 0
  EXPECT_FALSE(a[1].has_value());
  EXPECT_EQ(a[2], 22.0);
  EXPECT_FALSE(a[5].has_value());
  EXPECT_FALSE(a[6].has_value());
  EXPECT_FALSE(a[7].has_value());
}

class RiepilogoCorrispettivi : public ArchiviIva {
 protected:
  void documento(const QString& numero, const QString& data, std::initializer_list<std::array<double, 3>> iva,
                 int slot_numero = 12) {
    RecDocumento d;
    d.numero[slot_numero] = numero;
    d.data[slot_numero] = data;
    int j = 0;
    for (const auto& v : iva) {
      d.aliquota_iva[j] = v[0];
      d.imponibile_iva[j] = v[1];
      d.imposta_iva[j] = v[2];
      ++j;
    }
    scrivi_in(12, chiave_otto_cifre(++documenti), d);
  }
  int documenti = 0;
};

TEST_F(RiepilogoCorrispettivi, SommaPerAliquotaNelPeriodo) {
  iva::TabellaIva t;
  t[0].codice = QStringLiteral("4");
  t[0].aliquota = 4;
  t[3].codice = QStringLiteral("22");
  t[3].aliquota = 22;
  t[4].codice = QStringLiteral("2B");
  t[4].aliquota = 22;
  t[5].codice = QStringLiteral("MX");
  t[5].aliquota = 100;  // a rate no other slot may stand for
  const iva::AliquoteRiepilogo a = iva::aliquote_riepilogo(t);

  documento("000001", "20230301", {{22, 50, 11}, {4, 10, 0.4}});
  documento("000002", "20230331", {{22, 50, 11}, {0, 7, 0}});
  documento("000003", "20230401", {{22, 1000, 220}});                 // after the range
  documento("000004", "20230228", {{22, 1000, 220}});                 // before it
  documento("000005", "20230315", {{22, 1000, 220}}, 6);              // no slot-12 number
  documento("000006", "20230310", {{100, 1, 1}});

  const auto righe = iva::riepilogo_corrispettivi(a, QStringLiteral("20230301"), QStringLiteral("20230331"));
  ASSERT_EQ(righe.size(), 4u);
  // slot order: 4 (slot 0), the rate 0 of the first free slot (1), 22 (3), 100 (5)
  EXPECT_EQ(righe[0].aliquota, 4);
  EXPECT_EQ(righe[0].totale, eur(10.4));
  EXPECT_EQ(righe[0].imponibile, eur(10));
  EXPECT_EQ(righe[0].iva, eur(0.4));
  EXPECT_EQ(righe[1].aliquota, 0);
  EXPECT_EQ(righe[1].totale, eur(7));
  EXPECT_EQ(righe[1].iva, Valuta());
  EXPECT_EQ(righe[2].aliquota, 22);
  EXPECT_EQ(righe[2].totale, eur(122));
  EXPECT_EQ(righe[2].imponibile, eur(100));
  EXPECT_EQ(righe[2].iva, eur(22));
  // counted once, not once per slot left without a rate of its own
  EXPECT_EQ(righe[3].aliquota, 100);
  EXPECT_EQ(righe[3].totale, eur(2));

  // a single day
  const auto giorno = iva::riepilogo_corrispettivi(a, QStringLiteral("20230401"), QStringLiteral("20230401"));
  ASSERT_EQ(giorno.size(), 1u);
  EXPECT_EQ(giorno[0].totale, eur(1220));
  EXPECT_EQ(han_xx, 0);
}

// The rates come only from a table read whole: a slot that cannot be read,
// at each slot in turn, gives none (told), so that no document's rate is
// left out of the summary.
TEST_F(RiepilogoCorrispettivi, RatesOnlyFromATableReadWhole) {
  codice_iva(0, QStringLiteral("4"), 4);
  codice_iva(3, QStringLiteral("22"), 22);
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO}) {
    for (int dopo = 0; dopo < iva::SLOT_CODICI_IVA; ++dopo) {
      SCOPED_TRACE(testing::Message() << guasto << " " << dopo);
      msg.beeps = 0;
      vmx::guasto_simulato("VmxGet", "civa", guasto, dopo);
      EXPECT_FALSE(iva::leggi_aliquote_riepilogo(1616).has_value());
      vmx::nessun_guasto();
      EXPECT_EQ(msg.beeps, 1);
    }
  }
  const auto a = iva::leggi_aliquote_riepilogo(1616);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ((*a)[0], 4.0);
  EXPECT_EQ((*a)[1], 0.0);
  EXPECT_EQ((*a)[3], 22.0);
}

}  // namespace
}  // namespace tarvo::test
