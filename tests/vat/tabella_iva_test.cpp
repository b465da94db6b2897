/*
 * Checks the table of VAT codes before, during and after it is stored. The plain tests cover the
 * slot keys and the two checks on the codes, for repeated codes and for codes too long to show,
 * and need no archive. The RegistraTabellaIva tests then store a table with
 * iva::registra_tabella_iva and read it back, both by key and through iva::leggi_tabella_iva, to
 * show that it is replaced whole or not at all.
 */
#include <gtest/gtest.h>

#include "vat/ambiente_iva.h"

namespace tarvo::test {
namespace {

using Codici = std::array<QString, iva::SLOT_CODICI_IVA>;

// Builds the codes from slot and text pairs; slots not named stay empty, as unused rows do.
Codici codici(std::initializer_list<std::pair<int, const char*>> righe) {
  Codici c;
  for (const auto& [i, codice] : righe) c[i] = QString::fromUtf8(codice);
  return c;
}

// Slot 0 has the one-character key 0, while the others are padded to two digits. Padding slot 0 as
// well would look for its record under 00, a key the registration test expects not to exist.
TEST(TabellaIva, ChiaviDegliSlot) {
  EXPECT_EQ(iva::chiave_slot_iva(0), QStringLiteral("0"));
  EXPECT_EQ(iva::chiave_slot_iva(1), QStringLiteral("01"));
  EXPECT_EQ(iva::chiave_slot_iva(9), QStringLiteral("09"));
  EXPECT_EQ(iva::chiave_slot_iva(24), QStringLiteral("24"));
}

// The result is the first slot, in slot order, whose code occurs again, or -1. The message spells
// the code as that slot has it: a1 in slot 3 and A1 in slot 7 give row 3 and the text a1.
TEST(TabellaIva, CodiceRipetutoSenzaRiguardoAlleMaiuscole) {
  struct Caso {
    Codici codici;
    int riga;
    const char* messaggio;
  } casi[] = {
      {codici({{3, "a1"}, {7, "A1"}}), 3, "Il codice a1 è stato inserito  2 volte"},
      {codici({{2, "x"}, {5, "x"}, {9, "X"}}), 2, "Il codice x è stato inserito  3 volte"},
      // the first row in slot order names the repeated code
      {codici({{4, "10"}, {6, "10"}, {1, "22"}, {8, "22"}}), 1, "Il codice 22 è stato inserito  2 volte"},
      // a trailing blank makes another code; empty codes are never counted
      {codici({{0, "4"}, {1, "4 "}}), -1, ""},
      {codici({}), -1, ""},
  };
  for (const Caso& k : casi) {
    QString messaggio;
    EXPECT_EQ(iva::codice_ripetuto(k.codici, messaggio), k.riga) << k.messaggio;
    EXPECT_EQ(messaggio, QString::fromUtf8(k.messaggio));
  }
}

// Long codes are named in slot order, then the groups that become equal when cut to two
// characters. E10 and E15 both become E1, so they are paired although both are long; N41 becomes
// N4, which no other code has, so it is only named.
TEST(TabellaIva, CodiciTroppoLunghiNominatiEQuelliCheTagliatiCoincidono) {
  auto tabella = [](std::initializer_list<std::pair<int, const char*>> righe) {
    iva::TabellaIva t;
    for (const auto& [i, codice] : righe) t[i].codice = QString::fromUtf8(codice);
    return t;
  };
  struct Caso {
    const char* nome;
    iva::TabellaIva tabella;
    const char* avviso;
  } casi[] = {
      {"tutti entrano", tabella({{0, "22"}, {1, "E"}, {4, "e1"}}), ""},
      {"tabella vuota", tabella({}), ""},
      {"lungo senza collisione", tabella({{0, "22"}, {3, "N41"}}),
       "I codici iva N41 sono più lunghi di 2 caratteri e sono mostrati tagliati."},
      {"la vecchia tabella fornita",
       tabella({{0, "22"}, {1, "10"}, {4, "22I"}, {5, "10I"}, {6, "E10"}, {7, "N8"}, {8, "N8B"}, {10, "N41"},
                {12, "E15"}}),
       "I codici iva 22I, 10I, E10, N8B, N41, E15 sono più lunghi di 2 caratteri e sono mostrati tagliati. "
       "Tagliati coincidono: 22 con 22I, 10 con 10I, E10 con E15, N8 con N8B. Correggerli prima di registrare."},
      // the cut codes compare without regard to case
      {"maiuscole", tabella({{2, "ab"}, {9, "Abc"}}),
       "I codici iva Abc sono più lunghi di 2 caratteri e sono mostrati tagliati. "
       "Tagliati coincidono: ab con Abc. Correggerli prima di registrare."},
  };
  for (const Caso& k : casi) EXPECT_EQ(iva::avviso_codici_tagliati(k.tabella), QString::fromUtf8(k.avviso)) << k.nome;
}

class RegistraTabellaIva : public ArchiviIva {};

TEST_F(RegistraTabellaIva, ScriveTuttiGliSlotELiRilegge) {
  iva::TabellaIva t;
  t[0].codice = QStringLiteral("22");
  t[0].aliquota = 22;
  t[3].codice = QStringLiteral("e");
  t[3].indetraibile = 55;  // anything but 100 is stored as 0
  t[4].descrizione = QStringLiteral("senza codice");
  t[4].indetraibile = 100;
  ASSERT_TRUE(iva::registra_tabella_iva(t));

  RecCodiceIva c;
  ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("0"), c), vmx::OK);
  EXPECT_EQ(c.codice, QStringLiteral("22"));
  // Slot 0 must not be stored under the padded key as well.
  EXPECT_NE(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("00"), c), vmx::OK);
  ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("03"), c), vmx::OK);
  EXPECT_EQ(c.indetraibile, 0);
  // a row with an empty code is stored as it stands
  ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("04"), c), vmx::OK);
  EXPECT_EQ(c.descrizione, QStringLiteral("senza codice"));
  EXPECT_EQ(c.indetraibile, 100);
  // One record for each of the 25 slots, used or not, so that no record of an earlier table can
  // survive a registration.
  EXPECT_EQ(chiavi(han_civa).size(), 25);

  // readers see only the slots in use
  const iva::TabellaIva letta = iva::leggi_tabella_iva(1, 0);
  EXPECT_EQ(letta[0].aliquota, 22);
  EXPECT_EQ(letta[3].codice, QStringLiteral("e"));
  EXPECT_TRUE(letta[4].codice.isEmpty());
  EXPECT_TRUE(letta[4].descrizione.isEmpty());
}

// The fault strikes after 0, 12 and 24 good writes, that is on the first, a middle and the last of
// the 25. Each time the old table must be back: 22 in slot 0 and the other slots empty, with none
// of the new codes 30 to 54.
TEST_F(RegistraTabellaIva, UnaScritturaFallitaNonLasciaMezzaTabella) {
  codice_iva(0, QStringLiteral("22"), 22);
  iva::TabellaIva t;
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) t[i].codice = QString::number(i + 30);
  for (int dopo : {0, 12, 24}) {
    vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("civa"), vmx::DISCO, dopo);
    EXPECT_FALSE(iva::registra_tabella_iva(t)) << dopo;
    const iva::TabellaIva letta = iva::leggi_tabella_iva(1, 0);
    EXPECT_EQ(letta[0].codice, QStringLiteral("22")) << dopo;
    for (int i = 1; i < iva::SLOT_CODICI_IVA; ++i) EXPECT_TRUE(letta[i].codice.isEmpty()) << dopo << " " << i;
  }
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
}

}  // namespace
}  // namespace tarvo::test
