#include <gtest/gtest.h>

#include "vat/ambiente_iva.h"
#include "vat/credito_iva.h"
#include "vat/posizione_iva.h"

namespace tarvo::test {
namespace {

using CreditoIva = ArchiviIva;

TEST_F(CreditoIva, ScriveLoSlot13ELasciaGliAltri) {
  std::array<double, 13> s{};
  for (int i = 1; i <= 12; ++i) s[i] = i * 10.5;
  saldi(s, 3);
  ASSERT_TRUE(iva::registra_credito_anno_precedente(1500));
  const RecSaldiIva letti = saldi_letti();
  EXPECT_EQ(letti.credito_anno_precedente, 1500);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(letti.saldo[i], i * 10.5) << i;
  EXPECT_EQ(iva::calcola_posizione_iva(iva::periodo_mese(1)).saldo_precedente, Valuta::da_double(1500));
  EXPECT_EQ(han_si, 0);  // closed again
}

TEST_F(CreditoIva, NienteScrittoDopoUnaLetturaFallita) {
  std::array<double, 13> s{};
  s[4] = 77;
  saldi(s, 3);
  struct Caso {
    const char* operazione;
    vmx::Status stato;
  } casi[] = {{"VmxGet", vmx::DISCO}, {"Transazione", vmx::DISCO}, {"commit", vmx::DISCO}};
  for (const Caso& k : casi) {
    vmx::guasto_simulato(QLatin1String(k.operazione), QString(), k.stato);
    EXPECT_FALSE(iva::registra_credito_anno_precedente(1500)) << k.operazione;
    const RecSaldiIva letti = saldi_letti();
    EXPECT_EQ(letti.credito_anno_precedente, 3) << k.operazione;
    EXPECT_EQ(letti.saldo[4], 77) << k.operazione;
    EXPECT_EQ(han_si, 0);
    vmx::nessun_guasto();
  }

  // the record held by another station
  vmx::Handle altra = 0;
  apri(11, altra);
  ASSERT_EQ(vmx::VmxLock(altra, QStringLiteral("1")), vmx::OK);
  EXPECT_FALSE(iva::registra_credito_anno_precedente(1500));
  EXPECT_EQ(saldi_letti().credito_anno_precedente, 3);
  vmx::VmxClose(altra);

  // a year without its balances record: nothing is made up in its place
  vmx::Handle h = 0;
  apri(11, h);
  ASSERT_EQ(vmx::VmxDelete(h, QStringLiteral("1")), vmx::OK);
  vmx::VmxClose(h);
  EXPECT_FALSE(iva::registra_credito_anno_precedente(1500));
  apri(11, h);
  EXPECT_TRUE(chiavi(h).isEmpty());
  vmx::VmxClose(h);
}

}  // namespace
}  // namespace tarvo::test
