/*
 * Checks the conversion between QString and Windows-1252 in both directions, and a wildcard
 * matcher against a table of texts, patterns and expected answers.
 */
#include <gtest/gtest.h>

#include "platform/base/testo.h"

namespace tarvo {
namespace {

TEST(Cp1252, EncodesAndDecodesTheItalianAndEuroCharacters) {
  const QString testo = QStringLiteral("Città perché € – “x” àèéìòù");
  const QByteArray dati = in_cp1252(testo);
  EXPECT_EQ(dati.size(), testo.size());
  EXPECT_EQ(static_cast<unsigned char>(dati.at(dati.indexOf('C') + 4)), 0xE0);  // à
  EXPECT_TRUE(dati.contains('\x80'));  // €
  EXPECT_TRUE(dati.contains('\x96'));  // en dash
  EXPECT_EQ(da_cp1252(dati), testo);
  EXPECT_EQ(in_cp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
  for (int b = 0; b < 256; ++b) {
    const QByteArray uno(1, static_cast<char>(b));
    // Five byte values, 0x81 among them, have no character in Windows-1252. Decoding must still
    // keep them apart: one turned into '?' would come back as 0x3F.
    EXPECT_EQ(in_cp1252(da_cp1252(uno)), uno) << b;
  }
}

TEST(Modello, WildcardsListsAndRanges) {
  // The table pins the edge cases: matching is case-sensitive, '*' accepts an empty text but '?'
  // does not, a '[' never closed stands for itself, "[]" matches the empty text, and '-' just
  // before ']' is a plain character.
  struct { const char* testo; const char* modello; bool esito; } casi[] = {
      {"ROSSI MARIO", "ROSSI*", true},   {"ROSSI", "ROSSI*", true},
      {"ROSS", "ROSSI*", false},         {"rossi", "ROSSI*", false},
      {"BIANCHI", "*ANCH*", true},       {"BIANCHI", "*ANCX*", false},
      {"A1B", "A?B", true},              {"AB", "A?B", false},
      {"A1B", "A#B", true},              {"AXB", "A#B", false},
      {"F", "[A-F]", true},              {"G", "[A-F]", false},
      {"G", "[!A-F]", true},             {"C", "[!A-F]", false},
      {"b", "[abc]", true},              {"-", "[a-]", true},
      {"", "*", true},                   {"", "?", false},
      {"abc", "a*c*", true},             {"aXbXc", "a*b*c", true},
      {"aaab", "*a*b", true},            {"aaac", "*a*b", false},
      {"[x", "[x", true},                {"ab", "a[]b", true},
      {"123-45", "###-##", true},        {"ART*1", "ART[*]1", true},
  };
  for (const auto& c : casi)
    EXPECT_EQ(corrisponde(QString::fromLatin1(c.testo), QString::fromLatin1(c.modello)), c.esito)
        << c.testo << " ~ " << c.modello;
}

}  // namespace
}  // namespace tarvo
