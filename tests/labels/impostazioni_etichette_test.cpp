/*
 * Checks how label settings are saved to a 22-line text file and loaded back. Saving turns the
 * settings into lines in Windows-1252, or refuses and leaves the old file as it was. Loading
 * applies the lines in order to a settings object the caller already holds, and stops at the first
 * unreadable value, so earlier lines take effect and later fields keep what they had. The tests
 * therefore seed that object with values of their own before reading. The raw helpers of the
 * fixture bypass the code under test, which lets a test compare exact bytes or feed in damaged
 * files.
 */
#include "labels/impostazioni_etichette.h"

#include <cerrno>
#include <cmath>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "labels/foglio_etichette.h"
#include "platform/base/file_sistema.h"
#include "support/disco_pieno.h"

namespace tarvo::etichette {
namespace {

// Each test gets its own fixture and so a fresh temporary folder, which is removed with its files
// when dir is destroyed.
class FileEti : public ::testing::Test {
 protected:
  QString percorso(const QString& nome = QStringLiteral("prova.eti")) const { return dir.filePath(nome); }
  // Opened without the Text flag, so the CR LF pairs in the cases reach the disk unchanged. The
  // file is closed when f goes out of scope, before the caller reads it back. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void scrivi_grezzo(const QByteArray& dati) {
    QFile f(percorso());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
  }
  // A file that cannot be opened gives an empty array, the same as an empty file.
  QByteArray leggi_grezzo() const {
    QFile f(percorso());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

TEST_F(FileEti, NewWindowWritesTheDefaultLines) {
  ASSERT_TRUE(salva_file_eti(percorso(), ImpostazioniEtichette{}));
  EXPECT_EQ(leggi_grezzo(), QByteArray("1\r\n 0\r\n\r\n\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nCourier New\r\n 10 \r\n"
                                       "False\r\nFalse\r\nFalse\r\nFalse\r\n 6 \r\n\r\n 0 \r\n\r\n\r\n\r\n\r\n\r\n"));
}

TEST_F(FileEti, MeasuresAreWrittenTimesTenAndReadBack) {
  ImpostazioniEtichette imp;
  imp.carta = CARTA_PERSONALIZZATA;
  imp.altezza_carta = 280;
  imp.colonne = "3";
  imp.righe = "8";
  imp.larghezza = 70.0;
  imp.altezza = 37.15;
  imp.margine_sinistro = 5;
  imp.margine_alto = 12.5;
  imp.carattere = {"Arial", 10.5, true, false, true, false};
  imp.allineamento_testo = 7;
  imp.allineamento_immagine = 2;
  imp.testi = {"Rossi, Mario", "  Via Roma, 3", "", "20100 Milano MI", "\"quoted\" "};
  const auto righe = righe_file_eti(imp);
  EXPECT_EQ(righe[1], " 280");
  EXPECT_EQ(righe[4], " 700 ");
  EXPECT_EQ(righe[5], " 371,5 ");
  EXPECT_EQ(righe[7], " 125 ");
  EXPECT_EQ(righe[9], " 10,5 ");
  EXPECT_EQ(righe[10], "True");
  ASSERT_TRUE(salva_file_eti(percorso(), imp));

  ImpostazioniEtichette letto;
  const EsitoLetturaEti e = leggi_file_eti(percorso(), letto);
  EXPECT_TRUE(e.aperto);
  EXPECT_EQ(e.righe_lette, 22);
  EXPECT_FALSE(e.immagine_mancante);
  EXPECT_EQ(letto.carta, CARTA_PERSONALIZZATA);
  EXPECT_DOUBLE_EQ(letto.altezza_carta, 280);
  EXPECT_DOUBLE_EQ(letto.larghezza, 70.0);
  EXPECT_DOUBLE_EQ(letto.altezza, 37.15);
  EXPECT_DOUBLE_EQ(letto.margine_alto, 12.5);
  EXPECT_EQ(letto.carattere.nome, "Arial");
  EXPECT_DOUBLE_EQ(letto.carattere.dimensione, 10.5);
  EXPECT_TRUE(letto.carattere.grassetto);
  EXPECT_TRUE(letto.carattere.barrato);
  EXPECT_EQ(letto.allineamento_testo, 7);
  EXPECT_EQ(letto.allineamento_immagine, 2);
  EXPECT_EQ(letto.testi, imp.testi);  // commas, quotes and blanks belong to the text
}

TEST_F(FileEti, AccentedLettersAndTheEuroAreWindows1252) {
  ImpostazioniEtichette imp;
  imp.testi[0] = QStringLiteral("Caffè 2€");
  ASSERT_TRUE(salva_file_eti(percorso(), imp));
  // Each of these two characters must take one byte, E8 and 80, where UTF-8 would use two and
  // three.
  EXPECT_TRUE(leggi_grezzo().contains(QByteArray("Caff\xE8 2\x80\r\n")));
  ImpostazioniEtichette letto;
  leggi_file_eti(percorso(), letto);
  EXPECT_EQ(letto.testi[0], QStringLiteral("Caffè 2€"));
}

TEST_F(FileEti, ShortOrBadFilesStopAtTheFirstValueThatCannotBeRead) {
  struct Caso {
    const char* nome;
    QByteArray dati;
    int righe_lette;
  };
  const Caso casi[] = {
      {"ten lines", "2\r\n 0\r\n3\r\n8\r\n 700 \r\n 371 \r\n 50 \r\n 100 \r\nArial\r\n 12 \r\n", 10},
      {"line 10 not a number", "1\r\n 0\r\n3\r\n8\r\n 700 \r\n 371 \r\n 50 \r\n 100 \r\nArial\r\ndieci\r\nTrue\r\n", 9},
      {"line 6 without a number", "1\r\n 0\r\n3\r\n8\r\n 700 \r\n\r\n 50 \r\n", 5},
      {"line 12 neither true nor false", "1\r\n 0\r\n3\r\n8\r\n 700 \r\n 371 \r\n 50 \r\n 100 \r\nArial\r\n 12 \r\n-1\r\nforse\r\n", 11},
      {"alignment out of range", "1\r\n 0\r\n3\r\n8\r\n 700 \r\n 371 \r\n 50 \r\n 100 \r\nArial\r\n 12 \r\n0\r\n0\r\n0\r\n0\r\n 9 \r\n", 14},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    scrivi_grezzo(c.dati);
    ImpostazioniEtichette imp;
    // Seeded with values that differ from the defaults, so a reader that reset the fields it never
    // reached would be noticed.
    imp.carattere.grassetto = true;
    imp.testi[0] = "kept";
    const EsitoLetturaEti e = leggi_file_eti(percorso(), imp);
    EXPECT_EQ(e.righe_lette, c.righe_lette);
    EXPECT_EQ(imp.testi[0], "kept");
    EXPECT_EQ(imp.colonne, "3");
    EXPECT_DOUBLE_EQ(imp.larghezza, 70.0);
    if (c.righe_lette == 10) {
      EXPECT_EQ(imp.carta, CARTA_11_POLLICI);
      EXPECT_EQ(imp.carattere.nome, "Arial");
      EXPECT_DOUBLE_EQ(imp.carattere.dimensione, 12);
      EXPECT_TRUE(imp.carattere.grassetto);  // line 11 missing: left as it was
    }
    if (c.righe_lette == 11) {
      EXPECT_TRUE(imp.carattere.grassetto);  // "-1" reads as true
    }
  }
}

// A length that is not finite or longer than any sheet stops the reading at
// its line, as a value that cannot be read: the sheet keeps the value it had.
TEST_F(FileEti, GeometryNotFiniteOrOutOfRangeStopsAtItsLine) {
  struct Caso {
    const char* nome;
    QByteArray dati;
    int righe_lette;
  };
  const QByteArray inizio = "4\r\n 280\r\n3\r\n8\r\n";
  // The limit is 10000 mm either way and is itself accepted. The paper height is stored in
  // millimetres, so 10001 is too much, while the other lengths are stored in tenths, so 100001
  // means 10000.1. A value such as 1e308 is finite as read but would overflow to infinity once
  // multiplied into twips.
  const Caso casi[] = {
      {"paper height 1e308", "4\r\n 1e308\r\n3\r\n8\r\n 700 \r\n", 1},
      {"paper height past the longest sheet", "4\r\n 10001\r\n3\r\n", 1},
      {"paper height below it", "4\r\n-10001\r\n3\r\n", 1},
      {"label width 1e308", inizio + " 1e308 \r\n 371 \r\n", 4},
      {"label width -1e308", inizio + "-1e308 \r\n 371 \r\n", 4},
      {"label height past the longest sheet", inizio + " 700 \r\n 100001 \r\n", 5},
      {"left margin 1e300", inizio + " 700 \r\n 371 \r\n 1e300 \r\n", 6},
      {"top margin past the longest sheet", inizio + " 700 \r\n 371 \r\n 50 \r\n 100001 \r\nArial\r\n", 7},
      {"every length at the longest sheet",
       "4\r\n 10000\r\n3\r\n8\r\n 100000 \r\n 100000 \r\n-100000 \r\n 100000 \r\nArial\r\n", 9},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    scrivi_grezzo(c.dati);
    ImpostazioniEtichette imp;
    imp.carta = CARTA_PERSONALIZZATA;
    imp.altezza_carta = 150;
    imp.larghezza = imp.altezza = imp.margine_sinistro = imp.margine_alto = 1.5;
    const EsitoLetturaEti e = leggi_file_eti(percorso(), imp);
    EXPECT_EQ(e.righe_lette, c.righe_lette);
    const double attesi[] = {c.righe_lette < 2 ? 150.0 : c.righe_lette < 9 ? 280.0 : 10000.0,
                             c.righe_lette < 5 ? 1.5 : c.righe_lette < 9 ? 70.0 : 10000.0,
                             c.righe_lette < 6 ? 1.5 : c.righe_lette < 9 ? 37.1 : 10000.0,
                             c.righe_lette < 7 ? 1.5 : c.righe_lette < 9 ? 5.0 : -10000.0,
                             c.righe_lette < 8 ? 1.5 : 10000.0};
    const double letti[] = {imp.altezza_carta, imp.larghezza, imp.altezza, imp.margine_sinistro, imp.margine_alto};
    for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(letti[i], attesi[i]) << i;
    // Whatever the file held, the settings left behind must still convert to finite twips.
    const GeometriaFoglio g = geometria_foglio(imp);
    for (double twip : {g.altezza_carta, g.larghezza_etichetta, g.altezza_etichetta, g.margine_sinistro,
                        g.margine_alto})
      EXPECT_TRUE(std::isfinite(twip));
  }
}

TEST_F(FileEti, PaperLineActsAsItsClickBeforeTheHeight) {
  ImpostazioniEtichette imp;
  scrivi_grezzo("4\r\n 280\r\n");
  leggi_file_eti(percorso(), imp);
  EXPECT_EQ(imp.carta, CARTA_PERSONALIZZATA);
  EXPECT_DOUBLE_EQ(imp.altezza_carta, 280);

  // The file ends after the paper line, yet the height of 280 left by the previous reading becomes
  // 0: choosing A4 clears it. This is why the paper has to be applied before the height line,
  // which would otherwise be wiped.
  scrivi_grezzo(" 1 \r\n");
  leggi_file_eti(percorso(), imp);
  EXPECT_EQ(imp.carta, CARTA_A4);
  EXPECT_DOUBLE_EQ(imp.altezza_carta, 0);

  imp.carta = CARTA_PERSONALIZZATA;
  imp.altezza_carta = 150;
  scrivi_grezzo("x\r\n 12,5mm\r\n");  // paper unchanged; the height the line begins with
  leggi_file_eti(percorso(), imp);
  EXPECT_EQ(imp.carta, CARTA_PERSONALIZZATA);
  EXPECT_DOUBLE_EQ(imp.altezza_carta, 12.5);
}

TEST_F(FileEti, MissingPictureKeepsItsPathAndTheReadingGoesOn) {
  ImpostazioniEtichette imp;
  // The path is never created before the first reading, so the picture is missing while the
  // settings are otherwise complete.
  imp.immagine = dir.filePath("sparita.bmp");
  imp.allineamento_immagine = 4;
  imp.testi[4] = "ultima";
  ASSERT_TRUE(salva_file_eti(percorso(), imp));
  ImpostazioniEtichette letto;
  const EsitoLetturaEti e = leggi_file_eti(percorso(), letto);
  EXPECT_EQ(e.righe_lette, 22);
  EXPECT_TRUE(e.immagine_mancante);
  EXPECT_EQ(letto.immagine, imp.immagine);
  EXPECT_EQ(letto.allineamento_immagine, 4);
  EXPECT_EQ(letto.testi[4], "ultima");

  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  // Once a real picture exists at the same path, the same file must load without the flag.
  ASSERT_TRUE(img.save(imp.immagine));
  EXPECT_FALSE(leggi_file_eti(percorso(), letto).immagine_mancante);
}

TEST_F(FileEti, ValuesTheFileCannotHoldAreRefusedAndTheOldFileStays) {
  ASSERT_TRUE(salva_file_eti(percorso(), ImpostazioniEtichette{}));
  const QByteArray prima = leggi_grezzo();
  struct Caso {
    void (*cambia)(ImpostazioniEtichette&);
    const char* campo;
  };
  // A line break inside a value would split it in two and shift the lines after it, and Ω and ł
  // have no byte in Windows-1252. campo is the name of the offending field, with the texts counted
  // from 1: testi[2] is Riga 3.
  const Caso casi[] = {
      {[](ImpostazioniEtichette& i) { i.testi[2] = "a\nb"; }, "Riga 3"},
      {[](ImpostazioniEtichette& i) { i.testi[0] = QStringLiteral("Ω"); }, "Riga 1"},
      {[](ImpostazioniEtichette& i) { i.colonne = "3\r"; }, "Colonne"},
      {[](ImpostazioniEtichette& i) { i.immagine = QStringLiteral("c:\\immagini\\ł.bmp"); }, "File immagine"},
  };
  for (const Caso& c : casi) {
    ImpostazioniEtichette imp;
    c.cambia(imp);
    EXPECT_EQ(campo_non_salvabile(imp), c.campo);
    EXPECT_FALSE(salva_file_eti(percorso(), imp));
    EXPECT_EQ(leggi_grezzo(), prima);
  }
  // The folder manca does not exist, so the save has to fail rather than create it.
  EXPECT_FALSE(salva_file_eti(dir.filePath("manca/prova.eti"), ImpostazioniEtichette{}));
  // The temporary object lives until the end of the full expression, long enough for the reader to
  // fill it through its reference.
  EXPECT_FALSE(leggi_file_eti(dir.filePath("manca.eti"), *std::make_unique<ImpostazioniEtichette>()).aperto);
}

// A label file that is not there, or whose open or read fails (through the
// file layer's hook), beside a control with nothing failed: nothing of it is
// applied, and the answer names the file.
TEST_F(FileEti, AFileThatCannotBeReadIsToldAndNothingIsLoaded) {
  ImpostazioniEtichette salvate;
  salvate.colonne = "3";
  salvate.testi[0] = "Via Roma, 3";
  ASSERT_TRUE(salva_file_eti(percorso(), salvate));
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    int codice;  // 0: nothing failed
    // A codice of 0 covers both the missing file and the control, which are told apart by the
    // path. The missing file is expected to report ENOENT.
    QString file;
  } casi[] = {
      {"OpenFails", ChiamataSistema::Apri, EIO, percorso()},
      {"ReadFails", ChiamataSistema::Leggi, EIO, percorso()},
      {"NotThere", ChiamataSistema::Leggi, 0, percorso("manca.eti")},
      {"Control", ChiamataSistema::Leggi, 0, percorso()},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ImpostazioniEtichette imp;
    // The saved file has no rows, so this 8 tells the outcomes apart: a successful reading
    // replaces it with empty text, a failed one leaves it.
    imp.righe = "8";
    if (c.codice) simula_guasto_sistema(c.chiamata, c.codice, "/prova.eti", 1, 0);
    const EsitoLetturaEti e = leggi_file_eti(c.file, imp);
    // Called with code 0 after each reading, so that a failure set for one case does not carry
    // over into the next.
    simula_guasto_sistema(c.chiamata, 0);
    if (!c.codice && c.file == percorso()) {
      EXPECT_TRUE(e.aperto);
      EXPECT_TRUE(e.errore.isEmpty());
      EXPECT_EQ(e.righe_lette, 22);
      EXPECT_EQ(imp.colonne, "3");
      EXPECT_EQ(imp.righe, "");
      continue;
    }
    // aperto is false even when the open worked and the read failed, so a caller can take it to
    // mean that the contents were obtained.
    EXPECT_FALSE(e.aperto);
    EXPECT_EQ(e.righe_lette, 0);
    EXPECT_EQ(e.errore, testo_lettura_fallita(c.file, c.codice ? c.codice : ENOENT) +
                            QString::fromUtf8(": nessuna impostazione è stata caricata."));
    EXPECT_EQ(imp.righe, "8");
    EXPECT_EQ(imp.colonne, "");
    EXPECT_EQ(imp.testi[0], "");
  }
}

TEST_F(FileEti, AFullDiskKeepsTheOldFile) {
  // The default settings are saved first because there must be an old file to keep; the new text
  // makes the second save differ from it.
  ASSERT_TRUE(salva_file_eti(percorso(), ImpostazioniEtichette{}));
  ImpostazioniEtichette imp;
  imp.testi[0] = QStringLiteral("nuova riga");
  test::verifica_disco_pieno(percorso(), [&] { return salva_file_eti(percorso(), imp); }, 20);
}

TEST(CaptionOfTheFont, TwoBlanksBeforeAPositiveSize) {
  // Default settings give Courier New at size 10. The caption shows 10.5 with a decimal point,
  // whereas the saved file writes 10,5 with a comma.
  EXPECT_EQ(didascalia_carattere({}), "Courier New  10");
  EXPECT_EQ(didascalia_carattere({"Arial", 10.5}), "Arial  10.5");
}

}  // namespace
}  // namespace tarvo::etichette
