/*
 * Table-driven checks of the arithmetic and decisions behind a label print. Millimetres become
 * twips, a label count becomes sheets and positions, print settings are accepted or refused with a
 * message, and barcodes get their check digit. The cases are literals held in memory and the
 * checks are EXPECT macros, so one failing case does not hide those after it.
 */
#include "labels/foglio_etichette.h"

#include <gtest/gtest.h>

namespace tarvo::etichette {
namespace {

TEST(GeometriaFoglio, PaperMarginsAndCellsInTwips) {
  struct Caso {
    int carta;
    double altezza_carta;
    double altezza_attesa;
    int codice;
  };
  // A millimetre counts as 56.7 twips and an inch as 1440: A4 gives 297 * 56.7 = 16839.9, 11
  // inches give 15840 and the custom 200 mm give 11340. The custom paper reports code 256, the
  // others 0.
  const Caso casi[] = {
      {CARTA_A4, 0, 16839.9, 0},
      {CARTA_11_POLLICI, 0, 15840, 0},
      {CARTA_12_POLLICI, 0, 17280, 0},
      {CARTA_PERSONALIZZATA, 200, 11340, 256},
  };
  for (const Caso& c : casi) {
    ImpostazioniEtichette imp;
    imp.carta = c.carta;
    imp.altezza_carta = c.altezza_carta;
    imp.margine_sinistro = 5;
    imp.margine_alto = 10;
    imp.larghezza = 70;
    imp.altezza = 37;
    // Columns and rows are text, and blanks around the digits must not spoil them: 3 * 8 still
    // gives 24 labels a sheet.
    imp.colonne = " 3";
    imp.righe = "8 ";
    const GeometriaFoglio g = geometria_foglio(imp);
    EXPECT_NEAR(g.altezza_carta, c.altezza_attesa, 1e-9) << c.carta;
    EXPECT_EQ(g.codice_carta, c.codice);
    EXPECT_NEAR(g.margine_sinistro, 283.5, 1e-9);
    EXPECT_NEAR(g.margine_alto, 567, 1e-9);
    EXPECT_NEAR(g.larghezza_etichetta, 3969, 1e-9);
    EXPECT_NEAR(g.altezza_etichetta, 2097.9, 1e-9);
    EXPECT_EQ(g.per_foglio(), 24);
  }
}

TEST(Paginazione, SheetsRoundedUpAndLabelsLeftToRightThenDown) {
  struct Caso {
    int etichette, colonne, righe, fogli;
    PosizioneEtichetta ultima;
  };
  // ultima holds sheet, row and column, counted from 1, while the index passed in counts from 0.
  // For 30 labels on 3 x 8 the last index is 29: 29 / 24 leaves 5 on sheet 2, and 5 / 3 leaves 2,
  // hence row 2, column 3.
  const Caso casi[] = {
      {30, 3, 8, 2, {2, 2, 3}},
      {48, 3, 8, 2, {2, 8, 3}},
      {401, 10, 20, 3, {3, 1, 1}},
      {1, 2, 8, 1, {1, 1, 1}},
      {0, 3, 8, 0, {1, 1, 1}},
  };
  for (const Caso& c : casi) {
    GeometriaFoglio g;
    g.colonne = c.colonne;
    g.righe = c.righe;
    EXPECT_EQ(numero_fogli(c.etichette, g.per_foglio()), c.fogli) << c.etichette;
    // Without labels there is no last index, so ultima in the 0 case is filler.
    if (c.etichette > 0) {
      EXPECT_EQ(posizione_etichetta(c.etichette - 1, g), c.ultima) << c.etichette;
    }
  }
  GeometriaFoglio g;
  g.colonne = 3;
  g.righe = 8;
  EXPECT_EQ(posizione_etichetta(24, g), (PosizioneEtichetta{2, 1, 1}));
  EXPECT_EQ(posizione_etichetta(4, g), (PosizioneEtichetta{1, 2, 2}));
  // Zero labels per sheet must give 0 sheets, not a division by zero.
  EXPECT_EQ(numero_fogli(10, 0), 0);
}

TEST(ControlliStampa, TheChecksInTheirOrder) {
  const QString altezza = "Non è stato inserita l'altezza del foglio personalizzato";
  const QString riga = "Non è stata inserita la posizione della riga";
  const QString colonna = "Non è stata inserita la posizione della colonna";
  const QString colonne = "Non è stato inserito il numero di colonne";
  const QString righe = "Non è stato inserito il numero di righe";
  struct Caso {
    const char* nome;
    DatiControllo d;
    bool procedi;
    QString messaggio;
  };
  // Several cases break more than one rule, so the message shows which check comes first. The last
  // two numbers, given for the single label, are its row and column. An empty messaggio with
  // procedi false is a refusal without a message.
  const Caso casi[] = {
      {"typed total 0 before everything", {Sorgente::Manuale, CARTA_PERSONALIZZATA, 0, 0, 0, 0}, false, {}},
      {"customers 0.5 is none", {Sorgente::Clienti, CARTA_A4, 0, 3, 8, 0.5}, false, {}},
      {"suppliers 0", {Sorgente::Fornitori, CARTA_A4, 0, 3, 8, 0}, false, {}},
      {"custom height 0 first", {Sorgente::Manuale, CARTA_PERSONALIZZATA, 0, 0, 0, 5}, false, altezza},
      {"single: the row first", {Sorgente::Unica, CARTA_A4, 0, 0, 0, 0, 0, 0}, false, riga},
      {"single: then the column", {Sorgente::Unica, CARTA_A4, 0, 0, 0, 0, 2, 0}, false, colonna},
      {"columns", {Sorgente::Magazzino, CARTA_A4, 0, 0, 0, 0}, false, colonne},
      {"rows", {Sorgente::Manuale, CARTA_A4, 0, 3, 0, 1}, false, righe},
      {"articles with number 0 go on", {Sorgente::Magazzino, CARTA_A4, 0, 3, 8, 0}, true, {}},
      {"single label", {Sorgente::Unica, CARTA_PERSONALIZZATA, 100, 2, 8, 0, 3, 2}, true, {}},
  };
  for (const Caso& c : casi) {
    const EsitoControllo e = controlla_stampa(c.d);
    EXPECT_EQ(e.procedi, c.procedi) << c.nome;
    EXPECT_EQ(e.messaggio, c.messaggio) << c.nome;
  }
  EXPECT_EQ(messaggio_troppe_etichette(), "Non è possibile stampare più di 20000 etichette");
}

TEST(CodiciEan, CheckDigitsAndArticleCodes) {
  struct Caso {
    const char* codice;
    int stato;
    const char* articolo;
    bool errato;
  };
  // stato is the check digit itself, or -2 for a code that cannot be used. For 123456789012 the
  // odd places add up to 26 and the even ones to 22, and 26 + 3 * 22 = 92 needs 8 to reach 100.
  // Outer blanks are dropped, an inner one is refused. An empty code also gives -2 but is not
  // reported as an error.
  const Caso casi[] = {
      {"123456789012", 8, "1234567890128", false},
      {"1234567890128", 8, "1234567890128", false},
      {" 8001234567897 ", 7, "8001234567897", false},
      {"400638133393", 1, "4006381333931", false},
      {"1234567890127", -2, "", true},
      {"12345678901", -2, "", true},
      {"12345678901a", -2, "", true},
      {"123456 89012", -2, "", true},
      {"12345678901234", -2, "", true},
      {"", -2, "", false},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(stato_codice_barre(c.codice), c.stato) << c.codice;
    // Starts as the opposite of the expected value, so the check fails if ean_articolo leaves the
    // flag unwritten.
    bool errato = !c.errato;
    EXPECT_EQ(ean_articolo(c.codice, &errato), c.articolo) << c.codice;
    EXPECT_EQ(errato, c.errato) << c.codice;
  }
}

}  // namespace
}  // namespace tarvo::etichette
