#include <gtest/gtest.h>

#include "startup/password.h"

namespace tarvo {
namespace {

TEST(Password, StoredFormIsASaltedDigest) {
  const QString a = cifra_password("Segreto15Caratt");
  const QString b = cifra_password("Segreto15Caratt");
  EXPECT_FALSE(a.contains("Segreto"));
  EXPECT_NE(a, b) << "each stored form has its own salt";
  EXPECT_TRUE(a.startsWith("pbkdf2$"));
  EXPECT_TRUE(verifica_password(a, "Segreto15Caratt"));
  EXPECT_TRUE(verifica_password(b, "  Segreto15Caratt "));  // blanks around are ignored
  EXPECT_FALSE(verifica_password(a, "segreto15Caratt"));     // case counts
  EXPECT_FALSE(verifica_password(a, ""));
  EXPECT_EQ(cifra_password("   "), "");
  EXPECT_TRUE(verifica_password("", ""));
  EXPECT_FALSE(verifica_password("", "x"));
  EXPECT_FALSE(verifica_password("~}|{zyx", "~}|{zyx")) << "an unknown stored form opens nothing";
  // Only 15 characters count, as the fields accept no more.
  EXPECT_TRUE(verifica_password(cifra_password("123456789012345"), "1234567890123456"));
}

TEST(Password, PromptAllowsFiveWrongEntriesAndEndsOnTheSixth) {
  ControlloPassword pass(cifra_password("Abc"));
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(pass.conferma_accesso("abc"), EsitoPassword::Sbagliata) << i;
  }
  EXPECT_EQ(pass.conferma_accesso("Abc"), EsitoPassword::Accettata);
  EXPECT_EQ(pass.conferma_accesso("x"), EsitoPassword::Termina);
}

TEST(Password, LockWithAndWithoutAPassword) {
  ControlloPassword senza("");
  EXPECT_EQ(senza.conferma_blocco("x"), EsitoPassword::Rifiutata);
  EXPECT_EQ(senza.errori(), 0);
  EXPECT_EQ(senza.conferma_blocco(""), EsitoPassword::Accettata);

  ControlloPassword con(cifra_password("Abc"));
  EXPECT_EQ(con.conferma_blocco(""), EsitoPassword::Sbagliata);
  EXPECT_EQ(con.conferma_blocco("Abc"), EsitoPassword::Accettata);
}

TEST(Password, ChangeUnlocksOnlyOnTheCurrentPasswordAndRemovesOnBlank) {
  const QString memorizzata = cifra_password("Vecchia");
  bool sbagliata = false;
  EXPECT_FALSE(CambioPassword::sblocca(memorizzata, "", &sbagliata));
  EXPECT_FALSE(sbagliata);
  EXPECT_FALSE(CambioPassword::sblocca(memorizzata, "vecchia", &sbagliata));
  EXPECT_TRUE(sbagliata);
  EXPECT_TRUE(CambioPassword::sblocca(memorizzata, "Vecchia", &sbagliata));
  EXPECT_TRUE(CambioPassword::sblocca("", "", &sbagliata));

  QString nuova = "invariata";
  EXPECT_FALSE(CambioPassword::nuova("Nuova", "nuova", &nuova));
  EXPECT_EQ(nuova, "invariata");
  ASSERT_TRUE(CambioPassword::nuova("Nuova", "Nuova", &nuova));
  EXPECT_TRUE(verifica_password(nuova, "Nuova"));
  ASSERT_TRUE(CambioPassword::nuova("", "", &nuova));
  EXPECT_EQ(nuova, "");
}

}  // namespace
}  // namespace tarvo
