#include "accounts/campo_conto.h"

#include <QtCore/qnamespace.h>

#include "azienda_prova.h"

namespace tarvo::test {
namespace {

class Completamento : public AziendaProva {
 protected:
  void SetUp() override {
    AziendaProva::SetUp();
    conto("00051", "Rosa dei venti", "m");
    conto("00052", "Ross Forniture", "f", {}, "00002", "00006");
    conto("00053", "Rossi", "c", {}, "00001", "00005");
    conto("00054", "Rossi Mario", "c", {}, "00001", "00005");
    conto("00055", "Rosso antico", "s", {}, "00004", "00010");
  }
  // Types `testo` key by key into an empty field, as the field would.
  static StatoTesto digita(const VarianteCampo& v, const QString& testo) {
    StatoTesto s;
    for (QChar c : testo) {
      if (!completa_nome_conto(v, 0, QString(c), s)) {
        // Left to the field: it inserts at the caret, replacing the selection.
        s.testo = s.testo.left(s.cursore) + c;
        s.cursore = static_cast<int>(s.testo.size());
        s.lunghezza_selezione = 0;
      }
    }
    return s;
  }
};

TEST_F(Completamento, ProposesFromTheThirdCharacterOnlyNamesOfAcceptedKinds) {
  struct Caso {
    const char* variante;
    VarianteCampo v;
    const char* digitato;
    const char* proposto;  // whole text shown
    int selezione;         // length of the selected rest
  };
  const Caso casi[] = {
      {"tutti, due caratteri", varianti::tutti_i_conti(), "Ro", "Ro", 0},
      {"tutti", varianti::tutti_i_conti(), "Ros", "Rosa dei venti", 11},
      // The next name is a mastro: nothing, although later names would fit.
      {"movimentabili", varianti::conti_movimentabili(), "Ros", "Ros", 0},
      {"clienti", varianti::clienti(), "Ros", "Rossi", 2},
      {"fornitori", varianti::fornitori(), "Ros", "Ross Forniture", 11},
      {"sottoconti", varianti::sottoconti(), "Ros", "Rosso antico", 9},
      {"clienti e fornitori", varianti::clienti_e_fornitori(), "Ros", "Ross Forniture", 11},
      {"clienti per nome", varianti::clienti_per_nome(), "Ros", "Ros", 0},
      // A complete name that also begins another: kept as typed.
      {"nome completo", varianti::clienti(), "Rossi", "Rossi", 0},
      {"nessun nome", varianti::clienti(), "Xyz", "Xyz", 0},
      {"senza completamento", varianti::senza_completamento(), "Ros", "Ros", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.variante);
    const StatoTesto s = digita(c.v, c.digitato);
    EXPECT_EQ(s.testo, c.proposto);
    EXPECT_EQ(s.cursore, c.selezione ? QString(c.digitato).size() : s.testo.size());
    EXPECT_EQ(s.lunghezza_selezione, c.selezione);
  }
}

TEST_F(Completamento, WhateverTheCaseTypedTheNameComesAsStored) {
  struct Caso {
    VarianteCampo v;
    const char* digitato;
    const char* proposto;
    int selezione;
  };
  const Caso casi[] = {
      {varianti::clienti(), "ros", "Rossi", 2},
      {varianti::clienti(), "ROSSI M", "Rossi Mario", 4},
      {varianti::sottoconti(), "rOS", "Rosso antico", 9},
      {varianti::fornitori(), "ROS", "Ross Forniture", 11},
      // Still only accepted kinds: the next name is a mastro.
      {varianti::conti_movimentabili(), "ros", "ros", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.digitato);
    const StatoTesto s = digita(c.v, c.digitato);
    EXPECT_EQ(s.testo, c.proposto);
    EXPECT_EQ(s.lunghezza_selezione, c.selezione);
  }
  // The exact name in other letters is kept as typed.
  StatoTesto esatto{"ROSS", 4, 0};
  ASSERT_TRUE(completa_nome_conto(varianti::clienti(), 0, "I", esatto));
  EXPECT_EQ(esatto.testo, "ROSSI");
  EXPECT_EQ(esatto.lunghezza_selezione, 0);
}

TEST_F(Completamento, KeysAfterAProposalAndBackspace) {
  const VarianteCampo v = varianti::clienti();
  StatoTesto s = digita(v, "Ros");
  ASSERT_EQ(s.testo, "Rossi");
  // The caret is not at the end: the next key is the field's own.
  EXPECT_FALSE(completa_nome_conto(v, 0, "s", s));
  s.testo = "Ross";
  s.cursore = 4;
  s.lunghezza_selezione = 0;
  // The next one searches again.
  ASSERT_TRUE(completa_nome_conto(v, 0, "i", s));
  EXPECT_EQ(s.testo, "Rossi");
  s = {"Rossi ", 6, 0};
  ASSERT_TRUE(completa_nome_conto(v, 0, "M", s));
  EXPECT_EQ(s.testo, "Rossi Mario");
  EXPECT_EQ(s.cursore, 7);
  EXPECT_EQ(s.lunghezza_selezione, 4);

  StatoTesto b{"Ros", 3, 0};
  ASSERT_TRUE(completa_nome_conto(v, Qt::Key_Backspace, "\b", b));
  EXPECT_EQ(b.testo, "Ro");
  StatoTesto vuoto;
  EXPECT_FALSE(completa_nome_conto(v, Qt::Key_Backspace, "\b", vuoto));
  StatoTesto invio{"Ros", 3, 0};
  EXPECT_FALSE(completa_nome_conto(v, Qt::Key_Return, "\r", invio));
  EXPECT_FALSE(completa_nome_conto(v, Qt::Key_Tab, "\t", invio));
  // Typing in the middle is left to the field.
  StatoTesto mezzo{"Rsi", 1, 0};
  EXPECT_FALSE(completa_nome_conto(v, 0, "o", mezzo));
  // A full-width name takes no more characters.
  StatoTesto pieno{QString(30, 'a'), 30, 0};
  EXPECT_FALSE(completa_nome_conto(v, 0, "b", pieno));
}

TEST_F(Completamento, TheReportFieldsReplaceTheProposedTailWithTheNextKey) {
  const VarianteCampo v = varianti::conti_scheda();
  StatoTesto s = digita(v, "ross");
  ASSERT_EQ(s.testo, "Ross Forniture");
  ASSERT_EQ(s.lunghezza_selezione, 10);
  // A character replaces the tail and searches again on the name as stored.
  ASSERT_TRUE(completa_nome_conto(v, 0, "i", s));
  EXPECT_EQ(s.testo, "Rossi");
  EXPECT_EQ(s.lunghezza_selezione, 0);
  ASSERT_TRUE(completa_nome_conto(v, 0, " ", s));
  ASSERT_TRUE(completa_nome_conto(v, 0, "M", s));
  EXPECT_EQ(s.testo, "Rossi Mario");
  EXPECT_EQ(s.lunghezza_selezione, 4);
  // Backspace removes the tail and the character before it, without a search.
  ASSERT_TRUE(completa_nome_conto(v, Qt::Key_Backspace, "\b", s));
  EXPECT_EQ(s.testo, "Rossi ");
  EXPECT_EQ(s.cursore, 6);
  EXPECT_EQ(s.lunghezza_selezione, 0);
  // Enter keeps the proposal; the other fields leave the key to the field.
  StatoTesto proposta = digita(v, "ross");
  EXPECT_FALSE(completa_nome_conto(v, Qt::Key_Return, "\r", proposta));
  EXPECT_EQ(proposta.testo, "Ross Forniture");
  EXPECT_FALSE(completa_nome_conto(varianti::conti_movimentabili(), 0, "i", proposta));
  // The statement fields propose no sub-account of the chart.
  EXPECT_EQ(digita(varianti::parti_estratto(), "Rosso").testo, "Rosso");
}

TEST_F(Completamento, ParameterOffLeavesEveryKeyToTheField) {
  param_lettura.completamento_descrizioni = 0;
  StatoTesto s{"Ro", 2, 0};
  EXPECT_FALSE(completa_nome_conto(varianti::tutti_i_conti(), 0, "s", s));
  EXPECT_EQ(s.testo, "Ro");
}

TEST_F(Completamento, TwoReadsAtMostAndNoneBelowThreeCharacters) {
  RecPianoConti r;
  // The failure armed for the third read is still armed after three keys.
  vmx::guasto_simulato("VmxGet", "pc", vmx::DISCO, 2);
  EXPECT_EQ(digita(varianti::clienti(), "Ros").testo, "Rossi");
  EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, "00053", r), vmx::DISCO);
  vmx::guasto_simulato("VmxGet", "pc", vmx::DISCO);
  EXPECT_EQ(digita(varianti::clienti(), "Ro").testo, "Ro");
  EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, "00053", r), vmx::DISCO);
}

}  // namespace
}  // namespace tarvo::test
