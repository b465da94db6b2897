/*
 * Checks the article search: wildcard matching, the two pick lists, the configurable search over
 * ticked fields, and the files that keep its settings. The archive tests store articles first,
 * then compare the returned rows with exact expected texts. The settings tests work in both
 * directions: the write functions produce bytes that a helper reads back raw, and another helper
 * plants files for the read functions to parse. Both reading and writing settings return a text
 * that is empty on success and otherwise is the message to show. Limits and price decimals come
 * from param_lettura, so a test sets them before the call that uses them.
 */
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>

#include "core/record/parametri.h"
#include "magazzino_prova.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "support/disco_pieno.h"
#include "warehouse/ricerca_articoli.h"

namespace tarvo::test {
namespace {

using RicercaArticoli = MagazzinoProva;

// In a pattern * takes any run of characters, even none, ? exactly one, # one digit, and [..] one
// character from a set or range, with ! negating it. So "*A?C*" takes ABC but not AXXC, where two
// characters stand between A and C, and "*[A-C]C*" takes ABC because B falls in the range. An
// unclosed [ matches nothing, not even a text that contains a [.
TEST(CorrispondeRicerca, WildcardCases) {
  struct Caso {
    const char* testo;
    const char* modello;
    bool atteso;
  } casi[] = {
      {"VITE INOX", "*INOX*", true},     {"VITE INOX", "*ROSSO*", false}, {"ABC", "*A?C*", true},
      {"AXXC", "*A?C*", false},          {"A1C", "*A#C*", true},          {"ABC", "*A#C*", false},
      {"ABC", "*[AX]B*", true},          {"ABC", "*[!A]B*", false},       {"ABC", "*[*", false},
      {"A[C", "*[*", false},             {"ABC", "**", true},             {"", "**", true},
      {"ABC", "*[A-C]C*", true},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(corrisponde_ricerca(QString::fromUtf8(c.testo), QString::fromUtf8(c.modello)), c.atteso)
        << c.testo << " " << c.modello;
}

TEST_F(RicercaArticoli, PickListsStartAtTheTypedText) {
  // The limit counts the rows after an exact hit, so a list has two rows without a hit and three
  // with one. By description the order is Alfa, Beta & co, Delta, Gamma, then the X's.
  param_lettura.max_descrizioni_ricerca = 2;
  articolo("C", "Alfa");
  articolo("A&1", "Beta & co");
  articolo("B", "Gamma");
  articolo("D", "Delta");
  const QString trenta(30, QLatin1Char('X'));
  articolo("LUNGO", trenta);
  testo_ricerca = "B";
  scelta_ricerca = "old";
  auto righe = riempi_lista_articoli(true);
  EXPECT_TRUE(scelta_ricerca.isEmpty());
  ASSERT_EQ(righe.size(), 2u);  // no exact hit: the 2 after it
  // The description is padded to 31 columns, 30 for the text and one blank, and the code follows;
  // codice_da_riga depends on this layout to get the code back.
  EXPECT_EQ(righe[0].testo, QString("Beta & co").leftJustified(31) + "A&1");
  EXPECT_EQ(righe[1].codice, "D");
  // The lower-case text still counts as an exact hit on "Beta & co", so Delta and Gamma (code B)
  // follow it.
  testo_ricerca = "beta & co";
  righe = riempi_lista_articoli(true);
  ASSERT_EQ(righe.size(), 3u);  // the exact hit, then 2 more
  EXPECT_EQ(righe[2].codice, "B");
  EXPECT_EQ(codice_da_riga(righe[0].testo, true), "A&1");
  // By code; a text between two codes starts at the next one.
  testo_ricerca = "BB";
  righe = riempi_lista_articoli(false);
  ASSERT_EQ(righe.size(), 2u);  // no exact hit: C, D
  // In the code list the code comes first, padded to 14 columns, so the flag given to
  // codice_da_riga must match the list the row came from.
  EXPECT_EQ(righe[0].testo, QString("C").leftJustified(14) + "Alfa");
  EXPECT_EQ(codice_da_riga(righe[0].testo, false), "C");
  // Empty text: from the first; beyond the last: nothing.
  testo_ricerca.clear();
  EXPECT_EQ(riempi_lista_articoli(false).front().codice, "A&1");
  testo_ricerca = "ZZZ";
  EXPECT_TRUE(riempi_lista_articoli(false).empty());
  // A 30-character description keeps one blank before its code.
  testo_ricerca = "X";
  righe = riempi_lista_articoli(true);
  ASSERT_FALSE(righe.empty());
  EXPECT_EQ(righe[0].testo, trenta + " LUNGO");
  EXPECT_EQ(codice_da_riga(righe[0].testo, true), "LUNGO");
}

TEST_F(RicercaArticoli, ConfigurableSearchLooksInTheTickedFields) {
  param_lettura.decimali_prezzo = 3;
  RecArticolo a;
  a.codice = "V1";
  a.descrizione = "vite inox";
  a.categoria = "FERRAMENTA";
  a.listino[1] = 1234.5;
  a.listino[7] = 2;
  a.esistenza = 1500;
  metti_articolo(a);
  articolo("X2", "Bullone");
  articolo("INOX3", "Dado");
  ImpostazioniRicerca imp;
  // Holds imp by reference, so each later change to the ticked fields applies to the next call.
  // Only the first column, the code, is kept.
  auto codici = [&](const QString& t) {
    QStringList out;
    for (const auto& r : cerca_articoli(t, imp)) out << r[0];
    return out;
  };
  // INOX3 is found by its code and V1 by its lower-case description; the rows come in code order.
  EXPECT_EQ(codici("inox"), (QStringList{"INOX3", "V1"}));
  // Blanks alone find every article, while an empty text finds none.
  EXPECT_EQ(codici("  "), (QStringList{"INOX3", "V1", "X2"}));
  EXPECT_TRUE(codici("").isEmpty());
  EXPECT_EQ(codici("v?t"), QStringList{"V1"});
  EXPECT_TRUE(codici("[").isEmpty());
  // With only the first box ticked the code alone is searched, so V1, which has "inox" in its
  // description, drops out.
  imp.campi = {true, false, false, false, false, false};
  EXPECT_EQ(codici("inox"), QStringList{"INOX3"});
  // With no box ticked even the blank search, which found all three articles above, has nothing to
  // look in.
  imp.campi = {false, false, false, false, false, false};
  EXPECT_TRUE(codici("  ").isEmpty());
  imp.campi[3] = true;
  // The three chosen lists fill columns 7 to 9 in this order. List 50 has no price and shows as
  // 0,000 rather than blank.
  imp.listini = {1, 7, 50};
  const auto righe = cerca_articoli("ferr", imp);
  ASSERT_EQ(righe.size(), 1u);
  EXPECT_EQ(righe[0][1], "vite inox");
  EXPECT_TRUE(righe[0][3].isEmpty());
  EXPECT_EQ(righe[0][7], "1.234,500");
  EXPECT_EQ(righe[0][8], "2,000");
  EXPECT_EQ(righe[0][9], "0,000");
  // Stock keeps two decimals although prices are set to three.
  EXPECT_EQ(righe[0][10], "1.500,00");
}

// A file that does not open gives an empty array, which fails the comparison with the expected
// bytes.
QByteArray contenuto(const QString& nome) {
  QFile f(dir_dati + nome);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Replaces the whole file. It returns void because the ASSERT macros need that; a failed one
// leaves this helper but does not end the calling test.
void metti_file(const QString& nome, const QByteArray& dati) {
  QFile f(dir_dati + nome);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(dati), dati.size());
}
// Starts from a fresh object and expects no message, so a reading failure shows up here as well as
// in the caller's comparisons.
ImpostazioniRicerca ricerca_letta() {
  ImpostazioniRicerca imp;
  EXPECT_EQ(leggi_impostazioni_ricerca(imp), QString());
  return imp;
}
ImpostazioniElenco elenco_letto() {
  ImpostazioniElenco imp;
  EXPECT_EQ(leggi_impostazioni_elenco(imp), QString());
  return imp;
}

TEST_F(RicercaArticoli, SettingsFilesByteForByte) {
  // Never changed: the starting values.
  ImpostazioniRicerca imp = ricerca_letta();
  scrivi_impostazioni_ricerca(imp);
  EXPECT_EQ(contenuto("ricm.dat"), QByteArray("111111\r\n"));
  // One digit for each of the 13 columns, then the three price lists, one to a line.
  EXPECT_EQ(contenuto("ricm2.dat"), QByteArray("1000001001111\r\n1\r\n2\r\n3\r\n"));
  imp.campi = {true, true, false, false, false, false};
  imp.colonne.fill(false);
  imp.colonne[12] = true;
  imp.listini = {50, 7, 1};
  scrivi_impostazioni_ricerca(imp);
  EXPECT_EQ(contenuto("ricm.dat"), QByteArray("110000\r\n"));
  EXPECT_EQ(contenuto("ricm2.dat"), QByteArray("0000000000001\r\n50\r\n7\r\n1\r\n"));
  const ImpostazioniRicerca letta = ricerca_letta();
  EXPECT_EQ(letta.campi, imp.campi);
  EXPECT_EQ(letta.colonne, imp.colonne);
  EXPECT_EQ(letta.listini, imp.listini);
  // A single digit ticks the first and the last box; list 0, empty or
  // above 50 keep the starting entry; short column lines untick the rest.
  metti_file("ricm.dat", "1\r\n");
  metti_file("ricm2.dat", "11\r\n0\r\n\r\n51\r\n");
  const ImpostazioniRicerca corta = ricerca_letta();
  EXPECT_EQ(corta.campi, (std::array<bool, 6>{true, false, false, false, false, true}));
  // Columns 6 and 12 are ticked in the starting values, so finding them off shows that a short
  // line does not leave the defaults in place.
  EXPECT_TRUE(corta.colonne[0] && corta.colonne[1] && !corta.colonne[6] && !corta.colonne[12]);
  EXPECT_EQ(corta.listini, (std::array<int, 3>{1, 2, 3}));

  // The article list: description order and list 1 by default.
  EXPECT_EQ(elenco_letto().ordine, 2);
  scrivi_impostazioni_elenco({1, 7});
  EXPECT_EQ(contenuto("dati2.dat"), QByteArray("1\r\n7\r\n"));
  const ImpostazioniElenco e = elenco_letto();
  EXPECT_EQ(e.ordine, 1);
  EXPECT_EQ(e.listino, 7);
  // The file held 1 and 7 before. The quoted number gives order 2, and a list that is not a number
  // falls back to 1.
  metti_file("dati2.dat", "\"2\"\r\nxx\r\n");
  EXPECT_EQ(elenco_letto().ordine, 2);
  EXPECT_EQ(elenco_letto().listino, 1);
}

// A settings file the disk cannot hold keeps its earlier settings, and the
// caller gets the message to show; the other file is still written.
TEST_F(RicercaArticoli, ASettingsFileTheDiskCannotHoldIsSaid) {
  ImpostazioniRicerca imp;
  // Both files must exist with good contents first, so that there are earlier settings to keep.
  ASSERT_TRUE(scrivi_impostazioni_ricerca(imp).isEmpty());
  ASSERT_TRUE(scrivi_impostazioni_elenco({1, 7}).isEmpty());
  imp.campi.fill(false);
  imp.listini = {4, 5, 6};
  QString errore;
  // The lambda keeps the message for the check below and gives the helper a plain success flag.
  verifica_disco_pieno(dir_dati + "ricm.dat", [&] { return (errore = scrivi_impostazioni_ricerca(imp)).isEmpty(); });
  EXPECT_EQ(errore, testo_scrittura_fallita(dir_dati + "ricm.dat", GuastoScrittura::DiscoPieno));
  // The new lists 4, 5 and 6 are in the second file although writing the first one failed.
  EXPECT_EQ(contenuto("ricm2.dat"), QByteArray("1000001001111\r\n4\r\n5\r\n6\r\n"));
  verifica_disco_pieno(
      dir_dati + "dati2.dat", [&] { return (errore = scrivi_impostazioni_elenco({2, 3})).isEmpty(); }, 2);
  EXPECT_EQ(errore, testo_scrittura_fallita(dir_dati + "dati2.dat", GuastoScrittura::DiscoPieno));
}

// A settings file that is there but cannot be read (its open or its read
// failing) gives the starting values and the message naming it; a file not
// there gives the starting values with no message.
TEST_F(RicercaArticoli, ASettingsFileThatCannotBeReadIsToldNotTakenForMissing) {
  // Lifts the simulated open fault however the test ends, so it cannot reach the files of a later
  // test.
  const auto pulizia = qScopeGuard([] { simula_guasto_sistema(ChiamataSistema::Apri, 0); });
  metti_file("ricm.dat", "000001\r\n");
  metti_file("ricm2.dat", "0000000000001\r\n4\r\n5\r\n6\r\n");
  metti_file("dati2.dat", "1\r\n7\r\n");
  struct Caso {
    const char* file;
    ChiamataSistema chiamata;
  } casi[] = {
      {"ricm.dat", ChiamataSistema::Apri},
      {"ricm2.dat", ChiamataSistema::Apri},
      {"ricm2.dat", ChiamataSistema::Leggi},
      {"dati2.dat", ChiamataSistema::Apri},
      {"dati2.dat", ChiamataSistema::Leggi},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.file) + (c.chiamata == ChiamataSistema::Apri ? " apertura" : " lettura"));
    // The fault is tied to one file name, so the other settings can still be read in the same
    // pass.
    simula_guasto_sistema(c.chiamata, EIO, QString::fromLatin1(c.file), 1, 0);
    ImpostazioniRicerca ricerca;
    // The 9s are neither the starting values nor what the files hold, so a reader that left its
    // argument untouched would be caught.
    ricerca.listini = {9, 9, 9};
    ImpostazioniElenco elenco{1, 9};
    const QString errore_ricerca = leggi_impostazioni_ricerca(ricerca);
    const QString errore_elenco = leggi_impostazioni_elenco(elenco);
    simula_guasto_sistema(c.chiamata, 0);
    // ricm.dat and ricm2.dat both belong to the search settings, dati2.dat to the list; the reader
    // not hit by the fault must return no message.
    const bool di_ricerca = QByteArray(c.file) != "dati2.dat";
    const QString errore = di_ricerca ? errore_ricerca : errore_elenco;
    EXPECT_TRUE(errore.contains(QDir::toNativeSeparators(dir_dati + c.file))) << errore.toStdString();
    EXPECT_TRUE((di_ricerca ? errore_elenco : errore_ricerca).isEmpty());
    if (di_ricerca) {
      // A fault in either search file resets all three parts: with ricm.dat unreadable the lists
      // are 1, 2, 3 and not the 4, 5, 6 stored in ricm2.dat.
      EXPECT_EQ(ricerca.campi, ImpostazioniRicerca{}.campi);
      EXPECT_EQ(ricerca.colonne, ImpostazioniRicerca{}.colonne);
      EXPECT_EQ(ricerca.listini, ImpostazioniRicerca{}.listini);
    } else {
      EXPECT_EQ(elenco.ordine, 2);
      EXPECT_EQ(elenco.listino, 1);
    }
  }
  // Control: the same files read whole.
  EXPECT_EQ(ricerca_letta().listini, (std::array<int, 3>{4, 5, 6}));
  EXPECT_EQ(elenco_letto().listino, 7);
  // Not there: the starting values, nothing told.
  ASSERT_TRUE(QFile::remove(dir_dati + "ricm2.dat"));
  ASSERT_TRUE(QFile::remove(dir_dati + "dati2.dat"));
  EXPECT_EQ(ricerca_letta().listini, (std::array<int, 3>{1, 2, 3}));
  // A missing ricm2.dat, unlike an unreadable one, resets only its own part: the boxes still come
  // from ricm.dat.
  EXPECT_EQ(ricerca_letta().campi, (std::array<bool, 6>{false, false, false, false, false, true}));
  EXPECT_EQ(elenco_letto().ordine, 2);
}

}  // namespace
}  // namespace tarvo::test
