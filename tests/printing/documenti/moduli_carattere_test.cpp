/*
 * Checks the codes offered to a form designer, the building of a layout record from a grid, and
 * the archive that stores layouts by name. The code tests work on fixed-width strings, where
 * position decides meaning. The archive tests go through the public store, read, list and delete
 * calls, with scripted answers standing in for the user and simulated file errors for a failing
 * disk. After a refusal or an error they read the layout back, so the result code alone is not
 * relied on.
 */
#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "platform/recman/vmx.h"
#include "printing/documenti/moduli_carattere.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// An entry is fixed-width: the description padded to 46 characters, then the code in brackets at
// 46 to 50, then the width from 51. No match gives an empty string, which the tests use to prove
// that a code is not offered.
QString voce_modulo_per_codice(const QString& codice) {
  for (const QString& v : voci_codici())
    if (v.mid(46, 5) == codice) return v;
  return {};
}

TEST(VociCodici, EntriesOfTheDesignerListsInCodeOrderAndByDescription) {
  const QStringList voci = voci_codici();
  ASSERT_EQ(voci.size(), 137);
  // The description takes 33 characters and the padding 13, which puts the bracket at position 46.
  EXPECT_EQ(voci.first(), QStringLiteral("Ragione sociale (propria azienda)") + QString(13, ' ') + "[001] (40)");
  EXPECT_EQ(voci.last().mid(46), QStringLiteral("[221] (10)"));
  struct Caso {
    const char* codice;
    const char* descrizione;
    const char* larghezza;
  } casi[] = {
      {"[006]", "Numero documento", "05"},
      {"[106]", "Codice iva 1°", "05"},
      {"[123]", "Imponibile iva 1° formato nnn.nnn.nnn,00", "14"},
      {"[149]", "Importo iva 5° formato nnn.nnn.nnn", "11"},
      {"[187]", "Descrizione articolo aggiunt.1° max 15 carat.", "15"},
      {"[189]", "Tipo pagamento (scarico interno/ric.fiscale", "20"},
  };
  for (const Caso& c : casi) {
    // Descriptions such as "Codice iva 1°" hold a non-ASCII sign, so the literals go through
    // fromUtf8; read as Latin-1, the sign would become two characters and the comparison would
    // fail.
    const QString v = voce_modulo_per_codice(QString::fromUtf8(c.codice));
    // 46 for the description, 5 for the code and 5 for a width such as " (05)" make 56. A code
    // that was not found has size 0 and stops here, before the slices below are compared.
    ASSERT_EQ(v.size(), 56) << c.codice;
    EXPECT_EQ(v.left(46).trimmed(), QString::fromUtf8(c.descrizione)) << c.codice;
    EXPECT_EQ(v.mid(51), QStringLiteral(" (%1)").arg(QLatin1String(c.larghezza))) << c.codice;
  }
  for (const char* assente : {"[005]", "[024]", "[077]", "[164]", "[165]", "[188]"})
    EXPECT_TRUE(voce_modulo_per_codice(QLatin1String(assente)).isEmpty()) << assente;

  const QStringList ordinate = voci_codici_per_descrizione();
  ASSERT_EQ(ordinate.size(), voci.size());
  for (int i = 1; i < ordinate.size(); ++i)
    EXPECT_LE(ordinate[i - 1].compare(ordinate[i], Qt::CaseInsensitive), 0) << i;
  // Sorting copies of both lists shows that they hold the same entries, duplicates included, so
  // ordering by description neither drops nor adds one.
  QStringList a = voci, b = ordinate;
  a.sort();
  b.sort();
  EXPECT_EQ(a, b);
}

// The code is followed by blanks up to its printed width: [001] is 40 wide, so 5 characters plus
// 35 blanks, while [006] is 5 wide and gets none. A limit of 0 means no cut. With limit 20, ten
// characters in the row leave ten: the code and 5 blanks. The cut can also split the code itself,
// and a string that is not an entry leaves the row as it was.
TEST(VociCodici, ACodeGoesAtTheEndOfTheRowWithItsBlanksCutToTheLimit) {
  const QString c006 = voce_modulo_per_codice(QStringLiteral("[006]"));
  const QString c001 = voce_modulo_per_codice(QStringLiteral("[001]"));
  struct Caso {
    QString riga, voce;
    int limite;
    QString atteso;
  } casi[] = {
      {"", c006, 0, "[006]"},
      {"", c001, 0, "[001]" + QString(35, ' ')},
      {"0123456789", c001, 20, "0123456789[001]     "},
      {"", c001, 1, "["},
      {"abc", QStringLiteral("non una voce"), 0, "abc"},
  };
  for (const Caso& c : casi) EXPECT_EQ(inserisci_codice(c.riga, c.voce, c.limite), c.atteso) << c.riga.toStdString();
}

TEST(ComponiModulo, EmptyRowsAreStoredAsOneBlankAndAnEmptyBodyAsTwo) {
  GrigliaModulo g;
  g.colonne = 80;
  g.righe_testa = 2;
  g.righe_centrali = 10;
  g.righe_coda = 1;
  g.testa[1] = QStringLiteral("[001]");
  // Row 50 lies beyond the 2 head rows declared, yet its text must survive into the record. Rows
  // count from 1, so element 0 stays empty and does not get the blank that other empty rows
  // receive.
  g.testa[50] = QStringLiteral("oltre");
  const RecModulo m = componi_modulo(g);
  EXPECT_EQ(m.riga_centrale, QStringLiteral("  "));
  EXPECT_EQ(m.testo_testa[1], QStringLiteral("[001]"));
  EXPECT_EQ(m.testo_testa[2], QStringLiteral(" "));
  EXPECT_EQ(m.testo_testa[50], QStringLiteral("oltre"));
  EXPECT_EQ(m.testo_coda[1], QStringLiteral(" "));
  EXPECT_EQ(m.testo_testa[0], QString());
  g.riga_centrale = QStringLiteral("[048]");
  EXPECT_EQ(componi_modulo(g).riga_centrale, QStringLiteral("[048]"));
}

class ArchivioModuli : public ::testing::Test {
 protected:
  // The simulated error is removed before the archives are closed, so it can affect neither the
  // closing nor the next test. Both happen before the fixture's members, the data folder among
  // them, are destroyed.
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }
  static RecModulo modulo(int colonne, const QString& corpo) {
    GrigliaModulo g;
    g.colonne = colonne;
    g.righe_testa = 1;
    g.righe_centrali = 5;
    g.righe_coda = 1;
    g.riga_centrale = corpo;
    g.testa[1] = QStringLiteral("TESTA [001]");
    g.coda[1] = QStringLiteral("CODA [100]");
    return componi_modulo(g);
  }
  static void uguali(const RecModulo& a, const RecModulo& b) {
    EXPECT_EQ(a.colonne, b.colonne);
    EXPECT_EQ(a.righe_testa, b.righe_testa);
    EXPECT_EQ(a.righe_centrali, b.righe_centrali);
    EXPECT_EQ(a.righe_coda, b.righe_coda);
    EXPECT_EQ(a.riga_centrale, b.riga_centrale);
    EXPECT_EQ(a.testo_testa, b.testo_testa);
    EXPECT_EQ(a.testo_coda, b.testo_coda);
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
};

TEST_F(ArchivioModuli, TheArchiveIsCreatedWhenFirstNeededAndALayoutRoundTrips) {
  // An archive with no layouts gives an empty list, which is a different result from the nullopt
  // of a failed listing.
  EXPECT_EQ(elenca_moduli(), QStringList{});
  bool nuovo = false;
  EXPECT_EQ(registra_modulo(QStringLiteral("  Fattura  "), modulo(80, "[048]"), &nuovo), EsitoModulo::Registrato);
  EXPECT_TRUE(nuovo);
  EXPECT_EQ(registra_modulo(QStringLiteral("Bolla"), modulo(60, "[045]")), EsitoModulo::Registrato);
  EXPECT_EQ(elenca_moduli(), (QStringList{"Bolla", "Fattura"}));
  // Names are trimmed both when stored and when looked up, so "  Fattura  " is found as "Fattura
  // ". A blank or unknown name simply gives nothing on reading, without message or beep.
  const std::optional<RecModulo> letto = leggi_modulo(QStringLiteral("Fattura "));
  ASSERT_TRUE(letto);
  uguali(*letto, modulo(80, "[048]"));
  EXPECT_FALSE(leggi_modulo(QStringLiteral("Nessuno")));
  EXPECT_FALSE(leggi_modulo(QStringLiteral("   ")));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(msg.beeps, 0);
  EXPECT_EQ(han_modulo, 0) << "closed after each step";
}

TEST_F(ArchivioModuli, ALongNameIsKeptToItsFirstFortyCharacters) {
  const QString lungo = QString(45, 'x');
  ASSERT_EQ(registra_modulo(lungo, modulo(80, "[048]")), EsitoModulo::Registrato);
  EXPECT_EQ(elenca_moduli(), QStringList{QString(40, 'x')});
  // The lookup has to cut the name in the same way as the store, or the 45 characters would never
  // match the 40 that were kept.
  EXPECT_TRUE(leggi_modulo(lungo));
}

TEST_F(ArchivioModuli, OnlyAnExplicitYesOverwrites) {
  ASSERT_EQ(registra_modulo(QStringLiteral("Fattura"), modulo(80, "vecchio")), EsitoModulo::Registrato);
  for (int risposta : {RISPOSTA_NO, RISPOSTA_CHIUSO}) {
    msg.rispondi(risposta);
    EXPECT_EQ(registra_modulo(QStringLiteral("Fattura"), modulo(40, "nuovo")), EsitoModulo::Rinunciato);
    EXPECT_EQ(leggi_modulo(QStringLiteral("Fattura"))->riga_centrale, QStringLiteral("vecchio"));
  }
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Il modulo risulta già registrato. Vuoi sovrascrivere?"));
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Tarvo"));
  msg.rispondi(RISPOSTA_SI);
  bool nuovo = true;
  EXPECT_EQ(registra_modulo(QStringLiteral("Fattura"), modulo(40, "nuovo"), &nuovo), EsitoModulo::Registrato);
  EXPECT_FALSE(nuovo);
  uguali(*leggi_modulo(QStringLiteral("Fattura")), modulo(40, "nuovo"));
}

// Each case breaks one limit and keeps the other values valid: 0 is refused for every count, as
// are 151 columns, 51 head or tail rows and 81 central rows. The 9 beeps are the blank name plus
// the 8 cases. The last record sits exactly on the upper limits and must be accepted.
TEST_F(ArchivioModuli, ABlankNameOrACountOutOfRangeIsRefusedWithABeepAndNothingWritten) {
  EXPECT_EQ(registra_modulo(QStringLiteral("    "), modulo(80, "x")), EsitoModulo::NomeMancante);
  struct Caso {
    int colonne, testa, centrali, coda;
  } casi[] = {{0, 1, 1, 1}, {151, 1, 1, 1}, {80, 0, 1, 1}, {80, 51, 1, 1},
              {80, 1, 0, 1}, {80, 1, 81, 1}, {80, 1, 1, 0}, {80, 1, 1, 51}};
  for (const Caso& c : casi) {
    RecModulo m = modulo(c.colonne, "x");
    m.righe_testa = int16_t(c.testa);
    m.righe_centrali = int16_t(c.centrali);
    m.righe_coda = int16_t(c.coda);
    EXPECT_EQ(registra_modulo(QStringLiteral("Fattura"), m), EsitoModulo::ValoreErrato)
        << c.colonne << " " << c.testa << " " << c.centrali << " " << c.coda;
  }
  EXPECT_EQ(msg.beeps, 9);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(elenca_moduli(), QStringList{});
  RecModulo limiti = modulo(150, "x");
  limiti.righe_testa = 50;
  limiti.righe_centrali = 80;
  limiti.righe_coda = 50;
  EXPECT_EQ(registra_modulo(QStringLiteral("Fattura"), limiti), EsitoModulo::Registrato);
}

TEST_F(ArchivioModuli, AFailedWriteOrReadIsReportedAndLeavesTheStoredLayout) {
  ASSERT_EQ(registra_modulo(QStringLiteral("Fattura"), modulo(80, "vecchio")), EsitoModulo::Registrato);
  struct Caso {
    const char* operazione;
    int risposte;  // Yes answers needed before the failure
  } casi[] = {{"VmxPut", 1}, {"commit", 1}, {"VmxGet", 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.operazione);
    msg.mostrati.clear();
    for (int i = 0; i < c.risposte; ++i) msg.rispondi(RISPOSTA_SI);
    vmx::guasto_simulato(QLatin1String(c.operazione), QString(), vmx::DISCO);
    EXPECT_EQ(registra_modulo(QStringLiteral("Fattura"), modulo(40, "nuovo")), EsitoModulo::Fallito);
    EXPECT_FALSE(msg.mostrati.empty()) << "reported";
    // The error must be off before reading back, since the VmxGet case would otherwise make this
    // check fail too. Leftover answers are dropped so that they cannot serve the next case.
    vmx::nessun_guasto();
    msg.risposte.clear();
    EXPECT_EQ(leggi_modulo(QStringLiteral("Fattura"))->riga_centrale, QStringLiteral("vecchio"));
  }
}

TEST_F(ArchivioModuli, DeletionAsksAndOnlyYesDeletes) {
  ASSERT_EQ(registra_modulo(QStringLiteral("Fattura"), modulo(80, "x")), EsitoModulo::Registrato);
  EXPECT_EQ(cancella_modulo(QStringLiteral("  ")), EsitoModulo::NomeMancante);
  EXPECT_TRUE(msg.mostrati.empty()) << "an empty name asks nothing";
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(cancella_modulo(QStringLiteral("Fattura")), EsitoModulo::Rinunciato);
  EXPECT_TRUE(leggi_modulo(QStringLiteral("Fattura")));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Conferma cancellazione del modulo selezionato"));
  EXPECT_EQ(msg.mostrati[0].stile, 292);

  msg.rispondi(RISPOSTA_SI);
  vmx::guasto_simulato(QStringLiteral("VmxDelete"), QString(), vmx::DISCO);
  EXPECT_EQ(cancella_modulo(QStringLiteral("Fattura")), EsitoModulo::Fallito);
  // The count includes the question answered No earlier and the one just answered Yes, so more
  // than 2 means that at least one error message followed.
  EXPECT_GT(msg.mostrati.size(), 2u) << "a failed deletion is reported";
  EXPECT_TRUE(leggi_modulo(QStringLiteral("Fattura")));

  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella_modulo(QStringLiteral("Fattura")), EsitoModulo::Registrato);
  EXPECT_FALSE(leggi_modulo(QStringLiteral("Fattura")));
  msg.rispondi(RISPOSTA_SI);
  // Deleting a name that is not stored still asks, then ends with the same result as a real
  // deletion.
  EXPECT_EQ(cancella_modulo(QStringLiteral("Fattura")), EsitoModulo::Registrato) << "not stored: no failure";
  EXPECT_EQ(msg.mostrati.size(), 2u) << "only the two questions";
}

// A listing whose walk fails (at its first read, in the middle, at its
// last) is told and gives no list, never the layouts read before.
TEST_F(ArchivioModuli, AListingWhoseWalkFailsIsToldAndGivesNoList) {
  for (const char* nome : {"A", "B", "C"}) ASSERT_EQ(registra_modulo(QLatin1String(nome), modulo(80, "x")), EsitoModulo::Registrato);
  // With three layouts stored, the values place the error at the start, midway and at the end of
  // the walk. Both statuses must lead to the same outcome: a last message containing 1483 and
  // nullopt.
  for (const int dopo : {0, 1, 3})
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << dopo << " " << st);
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QString(), st, dopo);
      EXPECT_EQ(elenca_moduli(), std::nullopt);
      vmx::nessun_guasto();
      ASSERT_FALSE(msg.mostrati.empty());
      EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("1483"))) << msg.mostrati.back().testo.toStdString();
    }
  // Once the error is removed the full list comes back, so the failed walks left the archive
  // usable.
  EXPECT_EQ(elenca_moduli(), (QStringList{"A", "B", "C"}));
}

}  // namespace
}  // namespace tarvo::test
