/*
 * Checks how passwords are stored, verified, asked for and changed. A password becomes a stored
 * form of four parts joined by "$", and every later check takes that form, not the password. The
 * prompt and lock tests give the form to an object that counts wrong entries, while the change
 * tests use static calls that hand back a flag or a new form. An empty form stands for no password
 * throughout.
 */
#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include "startup/password.h"

namespace tarvo {
namespace {

TEST(Password, StoredFormIsASaltedDigest) {
  const QString a = cifra_password("Segreto15Caratt");
  const QString b = cifra_password("Segreto15Caratt");
  EXPECT_NE(a, b) << "each stored form has its own salt";
  // Nothing of the password is kept: the form is the method, the
  // iterations, a 16-byte salt and a 32-byte digest, each part whole base64.
  const QStringList parti = a.split('$');
  // The base64 alphabet has no "$", so the split cannot cut a salt or a digest; the size is
  // asserted because the parts are indexed below.
  ASSERT_EQ(parti.size(), 4);
  EXPECT_EQ(parti[0], "pbkdf2");
  // toInt gives 0 for text that is not a number, so this also checks that the part is numeric.
  EXPECT_GT(parti[1].toInt(), 0);
  for (int i : {2, 3}) {
    const auto byte = QByteArray::fromBase64Encoding(parti[i].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(byte) << i;
    EXPECT_EQ(byte.decoded.size(), i == 2 ? 16 : 32) << i;
  }
  EXPECT_TRUE(verifica_password(a, "Segreto15Caratt"));
  EXPECT_TRUE(verifica_password(b, "  Segreto15Caratt "));  // blanks around are ignored
  EXPECT_FALSE(verifica_password(a, "segreto15Caratt"));     // case counts
  EXPECT_FALSE(verifica_password(a, ""));
  // Blanks alone count as no password, so the form is empty rather than a digest of nothing.
  EXPECT_EQ(cifra_password("   "), "");
  EXPECT_TRUE(verifica_password("", ""));
  EXPECT_FALSE(verifica_password("", "x"));
  // Both arguments are the same text, so a fallback to plain comparison would show here.
  EXPECT_FALSE(verifica_password("~}|{zyx", "~}|{zyx")) << "an unknown stored form opens nothing";
  // Only 15 characters count, as the fields accept no more.
  EXPECT_TRUE(verifica_password(cifra_password("123456789012345"), "1234567890123456"));
}

// Stored forms made elsewhere keep opening: the derivation is PBKDF2 with
// HMAC-SHA-256, byte for byte (the first two are the published test vectors),
// whatever the iterations, the digest's length (up to two blocks) and the
// characters of the password.
TEST(Password, StoredFormsMadeBeforeStillOpen) {
  struct Caso {
    QString password;
    QByteArray sale;
    int iterazioni;
    QByteArray digest_esadecimale;
  };
  const Caso casi[] = {
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e3"
       "0bd509112041d3a19783"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1"
       "d078478f62b397f33c8d"},
      {QString::fromUtf8("Ab\u20ac\u00e7 1"), "sale di sedici!!", 1000,
       "0d030c0828bdff9fbbaa05c9b465c179c2516716dd230d47f6eb069b9ffc8c72"},
  };
  for (const Caso& c : casi) {
    // The number fills %1, then the two texts fill %2 and %3 together. The first case starts
    // "pbkdf2$1$c2FsdA==$", the base64 of "salt".
    const QString memorizzata = QStringLiteral("pbkdf2$%1$%2$%3")
                                    .arg(c.iterazioni)
                                    .arg(QString::fromLatin1(c.sale.toBase64()),
                                         QString::fromLatin1(QByteArray::fromHex(c.digest_esadecimale).toBase64()));
    EXPECT_TRUE(verifica_password(memorizzata, c.password)) << c.password.toStdString();
    // The passwords here are shorter than 15 characters, so the added "x" falls within those that
    // count.
    EXPECT_FALSE(verifica_password(memorizzata, c.password + "x")) << c.password.toStdString();
  }
}

TEST(Password, PromptAllowsFiveWrongEntriesAndEndsOnTheSixth) {
  ControlloPassword pass(cifra_password("Abc"));
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(pass.conferma_accesso("abc"), EsitoPassword::Sbagliata) << i;
  }
  // The right entry does not clear the count: after five wrong ones the next wrong entry is the
  // sixth.
  EXPECT_EQ(pass.conferma_accesso("Abc"), EsitoPassword::Accettata);
  EXPECT_EQ(pass.conferma_accesso("x"), EsitoPassword::Termina);
}

TEST(Password, LockWithAndWithoutAPassword) {
  ControlloPassword senza("");
  // With no password set, a typed text is turned down without being counted as an error.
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
  // A blank entry does not unlock, yet it is not reported as wrong; only a typed mismatch sets the
  // flag.
  EXPECT_FALSE(CambioPassword::sblocca(memorizzata, "", &sbagliata));
  EXPECT_FALSE(sbagliata);
  EXPECT_FALSE(CambioPassword::sblocca(memorizzata, "vecchia", &sbagliata));
  EXPECT_TRUE(sbagliata);
  EXPECT_TRUE(CambioPassword::sblocca(memorizzata, "Vecchia", &sbagliata));
  EXPECT_TRUE(CambioPassword::sblocca("", "", &sbagliata));

  // The starting text shows whether a refused change writes to the output.
  QString nuova = "invariata";
  EXPECT_FALSE(CambioPassword::nuova("Nuova", "nuova", &nuova));
  EXPECT_EQ(nuova, "invariata");
  ASSERT_TRUE(CambioPassword::nuova("Nuova", "Nuova", &nuova));
  EXPECT_TRUE(verifica_password(nuova, "Nuova"));
  // Two blanks are a valid change: the empty form they give removes the password.
  ASSERT_TRUE(CambioPassword::nuova("", "", &nuova));
  EXPECT_EQ(nuova, "");
}

}  // namespace
}  // namespace tarvo
