/*
 * Checks how the VAT services write the prior-year credit, the monthly balances and the rate
 * table, reading the archive back to see what it really holds. One test covers a good write, the
 * next a failing or busy archive, the last values outside the fields' range. For the refusals the
 * archive is seeded with recognisable values (credit 3, month 4 at 77), so an unwanted write shows
 * as a changed number. Where han_si is checked, 0 means the service left no balances handle open.
 */
#include <gtest/gtest.h>

#include "vat/ambiente_iva.h"
#include "vat/credito_iva.h"
#include "vat/posizione_iva.h"
#include "vat/tabella_iva.h"

#include <functional>
#include <limits>

namespace tarvo::test {
namespace {

using CreditoIva = ArchiviIva;

TEST_F(CreditoIva, ScriveLoSlot13ELasciaGliAltri) {
  std::array<double, 13> s{};
  // Each month gets its own value, from 10.5 to 126, so a write that shifted or cleared a
  // neighbour of the credit would be noticed.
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
    // The fault is armed before the call and cleared at the end of the turn. The read-back in
    // between must still find the seeded values.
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
  // The lock belongs to a second handle, so the service meets a busy record and must give up,
  // leaving credit 3.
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

// The VAT services refuse what their archive cannot hold, whoever calls them:
// a value that is not a number or lies outside the field's range is reported
// and nothing is written.
TEST_F(CreditoIva, ValoriFuoriDalCampoRifiutati) {
  std::array<double, 13> s{};
  s[4] = 77;
  saldi(s, 3);
  codice_iva(0, QStringLiteral("22"), 22);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Slot 0 holds a good rate beside the tested one in slot 5: if rows were written before the
  // whole table was checked, slot 0 would read "10" and no longer "22".
  auto tabella = [](double aliquota) {
    iva::TabellaIva t;
    t[0].codice = QStringLiteral("10");
    t[0].aliquota = 10;
    t[5].codice = QStringLiteral("x");
    t[5].aliquota = aliquota;
    return iva::registra_tabella_iva(t);
  };
  struct Caso {
    const char* nome;
    std::function<bool()> chiamata;
    bool accettata;
  };
  // The accepted cases come last because they change the archive, while the refusals before them
  // expect credit 3 and code "22".
  const Caso casi[] = {
      {"credito NaN", [&] { return iva::registra_credito_anno_precedente(nan); }, false},
      {"credito infinito", [&] { return iva::registra_credito_anno_precedente(-inf); }, false},
      {"credito oltre otto cifre", [&] { return iva::registra_credito_anno_precedente(100000000); }, false},
      {"saldo oltre otto cifre", [&] { return iva::registra_saldo_iva(4, -100000000, 1, 2); }, false},
      {"saldo NaN", [&] { return iva::registra_saldo_iva(4, nan, 1, 2); }, false},
      {"aliquota NaN", [&] { return tabella(nan); }, false},
      {"aliquota negativa", [&] { return tabella(-1); }, false},
      {"aliquota oltre 99", [&] { return tabella(100); }, false},
      {"credito al limite", [&] { return iva::registra_credito_anno_precedente(99999999.99); }, true},
      {"aliquota al limite", [&] { return tabella(99); }, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    EXPECT_EQ(c.chiamata(), c.accettata);
    if (c.accettata) continue;
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.front().testo, QStringLiteral("IMPORTO NON VALIDO O FUORI DAI LIMITI"));
    const RecSaldiIva letti = saldi_letti();
    EXPECT_EQ(letti.credito_anno_precedente, 3);
    EXPECT_EQ(letti.saldo[4], 77);
    EXPECT_EQ(iva::leggi_tabella_iva(1, 0)[0].codice, QStringLiteral("22"));
    EXPECT_EQ(han_si, 0);
  }
}

}  // namespace
}  // namespace tarvo::test
