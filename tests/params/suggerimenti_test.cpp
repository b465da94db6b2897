/*
 * Checks how the marker file in the data folder decides the way the window shows, that writing the
 * marker stops it, and how the print marker's text becomes a month name. Each test builds its own
 * CartellaDati first, because the marker functions follow the global dir_dati.
 */
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

#include "core/base/globali.h"
#include "params/progressivi.h"
#include "params/suggerimenti.h"
#include "platform/base/file_intero.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

// WriteOnly truncates, so a second call replaces the earlier content. A failed ASSERT_TRUE leaves
// only this helper, and the calling test goes on.
void scrivi(const QString& nome, const QByteArray& contenuto) {
  QFile f(nome);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenuto);
}

TEST(Suggerimenti, MarkerDecidesHowTheWindowShows) {
  test::CartellaDati cartella;
  EXPECT_EQ(modo_suggerimenti(), ModoSuggerimenti::Modale);
  struct Caso {
    QByteArray contenuto;
    ModoSuggerimenti modo;
  };
  // Only a first field of exactly lowercase n on the first line, quoted or not, gives Nessuno. An
  // empty file still exists, so it gives NonModale rather than Modale.
  const Caso casi[] = {
      {"n\r\n", ModoSuggerimenti::Nessuno},
      {"\"n\"\r\n", ModoSuggerimenti::Nessuno},
      {"n,altro\r\n", ModoSuggerimenti::Nessuno},
      {"", ModoSuggerimenti::NonModale},
      {"s\r\n", ModoSuggerimenti::NonModale},
      {"N\r\n", ModoSuggerimenti::NonModale},
      {"\r\nn\r\n", ModoSuggerimenti::NonModale},
  };
  for (const Caso& c : casi) {
    scrivi(file_suggerimenti(), c.contenuto);
    EXPECT_EQ(modo_suggerimenti(), c.modo) << c.contenuto.toStdString();
  }
}

// Only a marker surely missing asks for the window waited for: one whose
// check fails counts as a marker that cannot be read.
TEST(Suggerimenti, AMarkerNotCheckedIsNeverTakenForMissing) {
  test::CartellaDati cartella;
  for (const bool marcatore : {false, true}) {
    if (marcatore) scrivi(file_suggerimenti(), "n\r\n");
    // The simulated EIO stays in force until the call with 0 clears it, so both marker states are
    // read with and without it.
    simula_guasto_sistema(ChiamataSistema::Controlla, EIO, QStringLiteral("sugg6.dat"));
    EXPECT_EQ(modo_suggerimenti(), ModoSuggerimenti::NonModale) << marcatore;
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    EXPECT_EQ(modo_suggerimenti(), marcatore ? ModoSuggerimenti::Nessuno : ModoSuggerimenti::Modale);
  }
}

TEST(Suggerimenti, MarkerWrittenInTheDataFolderStopsTheWindow) {
  test::CartellaDati cartella;
  scrivi(file_suggerimenti(), "s\r\n");
  ASSERT_TRUE(scrivi_marcatore_suggerimenti());
  QFile f(cartella.percorso() + "sugg6.dat");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("n\r\n"));
  EXPECT_EQ(modo_suggerimenti(), ModoSuggerimenti::Nessuno);
}

TEST(Suggerimenti, UnwritableFolderIsReportedToTheCaller) {
  test::CartellaDati cartella;
  // This subfolder was never created, so the write fails and the marker then counts as missing,
  // hence Modale.
  dir_dati = cartella.percorso() + "manca/";
  EXPECT_FALSE(scrivi_marcatore_suggerimenti());
  EXPECT_EQ(modo_suggerimenti(), ModoSuggerimenti::Modale);
}

TEST(MeseMarcatore, MonthNameOfThePrintMarker) {
  test::CartellaDati cartella;
  // The blank entry at index 0 lets the month number index the list directly: "03" becomes 3,
  // Marzo, while "13" falls past the last entry.
  nomi_mesi = {"", "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio",
               "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"};
  const std::pair<QString, QString> casi[] = {
      {"03", "Marzo"}, {"3", "Marzo"}, {"12", "Dicembre"}, {"01", "Gennaio"},
      {"", ""},        {"0", ""},      {"00", ""},         {"13", ""},
      {"ab", ""},      {" 7", "Luglio"},
  };
  for (const auto& [testo, mese] : casi) EXPECT_EQ(mese_marcatore(testo), mese) << testo.toStdString();
}

}  // namespace
}  // namespace tarvo
