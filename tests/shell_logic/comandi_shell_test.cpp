#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/parametri.h"
#include "finestre_finte.h"
#include "shell_logic/comandi_shell.h"
#include "shell_logic/servizi_shell.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

using test::FinestreFinte;
using test::MessaggiScriptati;

// Global because the close hook receives a plain function pointer, which cannot carry a fixture
// member; SetUp sets it back to zero so counts don't leak from one test to the next.
int chiusure = 0;
void conta_chiusure() { ++chiusure; }

class ComandiShell : public ::testing::Test {
 protected:
  // Replaces the real archive closes with the counter, so a company change can run here with no
  // archives open. The globals outlive each fixture object, hence the explicit reset of
  // param_lettura as well.
  void SetUp() override {
    azzera_globali();
    param_lettura = RecParametri{};
    chiusure = 0;
    imposta_chiusura_archivi_azienda(&conta_chiusure);
  }
  // Clears the hook so that tests run later in the same process don't keep calling this file's
  // counter.
  void TearDown() override {
    imposta_chiusura_archivi_azienda(nullptr);
  }
  MessaggiScriptati messaggi;
  FinestreFinte finestre;
};

// Keys that may run only while the main window is alone. The first two positions matter: the modal
// opening test expects SCELTA from a1 at index 0 and APRIAZ from a2 at index 1.
const char* const ESCLUSIVE[] = {"a1",  "a2",  "b2",  "b8",  "d4",  "d6",  "e1",  "e17", "p4",
                                 "p10", "p18", "q7",  "v12", "v14", "v15", "v16", "v17", "v18",
                                 "sv1", "sv2", "sv3", "sv4", "sv5", "sv6", "sv7"};

// The total and the list check each other. The table must hold 25 exclusive rows and each of the
// 25 distinct keys in ESCLUSIVE must be one of them, so a new exclusive entry has to be added to
// the list and the count raised to 26.
TEST_F(ComandiShell, KindsOfEntryAreCountedAsTheMenuNeeds) {
  int esclusive = 0, modali = 0;
  for (const AzioneMenu& a : azioni_menu()) {
    if (a.apertura == Apertura::Esclusiva) ++esclusive;
    if (a.apertura == Apertura::Modale) ++modali;
  }
  EXPECT_EQ(esclusive, 25);
  EXPECT_EQ(modali, 2);
  for (const char* chiave : ESCLUSIVE) {
    const AzioneMenu* a = trova_azione_menu(chiave);
    ASSERT_NE(a, nullptr) << chiave;
    EXPECT_EQ(a->apertura, Apertura::Esclusiva) << chiave;
  }
}

TEST_F(ComandiShell, ExclusiveEntriesRefuseWithTheirOwnTextWhileAnotherWindowIsVisible) {
  // The main window is part of the count: 2 means one other window is open, and 1 is the state in
  // which exclusive entries may run.
  finestre.visibili = 2;
  for (const char* chiave : ESCLUSIVE) {
    messaggi.mostrati.clear();
    messaggi.beeps = 0;
    esegui_voce_menu(chiave, finestre);
    ASSERT_EQ(messaggi.mostrati.size(), 1u) << chiave;
    // Three wordings are compared exactly: a1 ends with a full stop, a2 has the same sentence
    // without it, and the other keys use the longer sentence, also without one.
    const QString atteso = QString(chiave) == "a1"   ? "Tutte le finestre devono essere chiuse."
                           : QString(chiave) == "a2" ? "Tutte le finestre devono essere chiuse"
                                                     : "Tutte le finestre devono essere chiuse prima di "
                                                       "effettuare l'operazione richiesta";
    EXPECT_EQ(messaggi.mostrati[0].testo, atteso) << chiave;
    EXPECT_EQ(messaggi.mostrati[0].stile, 48) << chiave;
    EXPECT_TRUE(messaggi.mostrati[0].titolo.isEmpty());
    EXPECT_EQ(messaggi.beeps, 1) << chiave;
    // The dispatcher leaves the visible window count in the global indice1, so it reads 2 here and
    // 1 when the main window is alone.
    EXPECT_EQ(indice1, 2);
  }
  EXPECT_TRUE(finestre.aperte.empty());
  EXPECT_EQ(chiusure, 0) << "a refused company change leaves the archives open";
}

TEST_F(ComandiShell, ExclusiveEntriesOpenModallyWithOnlyTheMainWindow) {
  // The fake host keeps visibili at 1 even after showing a window, so all the keys can run in a
  // row without one blocking the next.
  for (const char* chiave : ESCLUSIVE) esegui_voce_menu(chiave, finestre);
  ASSERT_EQ(finestre.aperte.size(), std::size(ESCLUSIVE));
  for (const auto& a : finestre.aperte) EXPECT_TRUE(a.modale) << a.nome.toStdString();
  EXPECT_EQ(finestre.aperte[0].nome, "SCELTA");
  EXPECT_EQ(finestre.aperte[1].nome, "APRIAZ");
  EXPECT_TRUE(messaggi.mostrati.empty());
  EXPECT_EQ(indice1, 1);
}

TEST_F(ComandiShell, CompanyChangeClosesTheArchivesUnderTheHourglassBeforeTheChoice) {
  esegui_voce_menu("a1", finestre);
  EXPECT_EQ(chiusure, 1);
  // The host is told true, then false: the waiting pointer is switched on once and is off again
  // when the command ends.
  EXPECT_EQ(finestre.cursori, (std::vector<bool>{true, false}));
  ASSERT_EQ(finestre.aperte.size(), 1u);
  EXPECT_EQ(finestre.aperte[0].nome, "SCELTA");
}

// With the hook cleared, a1 runs the real closes, and these fail. The failures must not stop the
// command: three reports are expected, in the order 106, 107, 108, and the choice window still
// opens.
TEST_F(ComandiShell, FailedClosesAreReportedAndTheCompanyChoiceStillOpens) {
  test::CartellaDati cartella;
  imposta_chiusura_archivi_azienda(nullptr);  // the real closes, over archives that are not open
  esegui_voce_menu("a1", finestre);
  // Each close is reported as a close of its own archive at its own position:
  // the chart of accounts (1), the counters (4), the year state (2).
  QStringList segnalate;
  for (const auto& m : messaggi.mostrati) {
    // Other messages may appear among the reports; only those carrying a position are compared.
    if (!m.testo.contains(QString("Posizione: "))) continue;
    const QStringList righe = m.testo.split(QChar(13));
    ASSERT_EQ(righe.size(), 4) << m.testo.toStdString();
    EXPECT_EQ(righe[1], "Operazione: " + descrizione_operazione(3));
    segnalate << righe[2] + "|" + righe[3];
  }
  EXPECT_EQ(segnalate, QStringList({"Archivio: " + descrizione_archivio(1) + "|Posizione:  106",
                                    "Archivio: " + descrizione_archivio(4) + "|Posizione:  107",
                                    "Archivio: " + descrizione_archivio(2) + "|Posizione:  108"}));
  ASSERT_EQ(finestre.aperte.size(), 1u);
  EXPECT_EQ(finestre.aperte[0].nome, "SCELTA");
  EXPECT_TRUE(finestre.aperte[0].modale);
}

TEST_F(ComandiShell, PlainAndModalEntriesShowTheirWindow) {
  struct Caso {
    const char* chiave;
    const char* finestra;
    bool modale;
  };
  // The two modal rows, e7 and z1, are the same number that the count of Modale entries expects
  // from the whole table.
  const Caso casi[] = {{"sb2", "mcfv", false},      {"e7", "LIQIVA1", true},  {"z1", "ABOUT", true},
                       {"sl2b", "STVXclix", false}, {"e13", "ELENCO", false}, {"q5a", "ELDOC", false},
                       {"d7", "REGFACIL", false},   {"e18", "RMIVA5", false}, {"e19", "ANNRIVA2", false}};
  finestre.visibili = 3;  // plain and modal entries ignore the open windows
  for (const Caso& c : casi) {
    finestre.aperte.clear();
    esegui_voce_menu(c.chiave, finestre);
    ASSERT_EQ(finestre.aperte.size(), 1u) << c.chiave;
    EXPECT_EQ(finestre.aperte[0].nome, c.finestra);
    EXPECT_EQ(finestre.aperte[0].modale, c.modale) << c.chiave;
  }
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(ComandiShell, UnknownKeyIsReportedAndNothingElseHappens) {
  // Keys are matched exactly: "A1" is refused although "a1" exists, and a trailing blank is not
  // trimmed. The message repeats the key just as it was passed.
  for (const char* chiave : {"d10", "A1", "", "sb1 "}) {
    messaggi.mostrati.clear();
    esegui_voce_menu(chiave, finestre);
    ASSERT_EQ(messaggi.mostrati.size(), 1u);
    EXPECT_EQ(messaggi.mostrati[0].testo, QString("non identificato ") + chiave);
    EXPECT_EQ(messaggi.mostrati[0].stile, 64);
  }
  EXPECT_TRUE(finestre.aperte.empty());
}

TEST_F(ComandiShell, TheCardsAndTheCustomerChangeOpenEmptyTheSupplierChangeKeepsTheHandOverText) {
  struct Caso {
    const char* chiave;
    bool svuota;
  } casi[] = {{"g1", true}, {"g3", true}, {"h1", true}, {"h3", false}};
  for (const Caso& c : casi) {
    // Refilled before each case, since an earlier entry may have emptied it. Only h3 must leave
    // "ROSSI" in place for the window it opens.
    testo_appoggio = "ROSSI";
    esegui_voce_menu(c.chiave, finestre);
    EXPECT_EQ(testo_appoggio.isEmpty(), c.svuota) << c.chiave;
  }
}

TEST_F(ComandiShell, WindowsChosenByParameter) {
  struct Caso {
    const char* chiave;
    const char* pagamenti;
    const char* note;
    const char* atteso;  // nullptr: nothing shown
  };
  // For v2 only "1" selects REGPAG2, and "0" behaves like the default. For v6 the value "2"
  // selects NOTES2, while "3" opens nothing and gives no message either.
  const Caso casi[] = {
      {"v2", "", "", "REGPAG"},   {"v2", "1", "", "REGPAG2"}, {"v2", "0", "", "REGPAG"},
      {"v6", "", "", "NOTES"},    {"v6", "", "1", "NOTES"},   {"v6", "", "2", "NOTES2"},
      {"v6", "", "3", nullptr},
  };
  for (const Caso& c : casi) {
    param_lettura.finestra_pagamenti_alternativa = c.pagamenti;
    param_lettura.tipo_notes = c.note;
    finestre.aperte.clear();
    esegui_voce_menu(c.chiave, finestre);
    if (!c.atteso) {
      EXPECT_TRUE(finestre.aperte.empty()) << c.chiave << " " << c.note;
      continue;
    }
    ASSERT_EQ(finestre.aperte.size(), 1u) << c.chiave;
    EXPECT_EQ(finestre.aperte[0].nome, c.atteso);
    EXPECT_FALSE(finestre.aperte[0].modale);
  }
  EXPECT_TRUE(messaggi.mostrati.empty());
}

// The two failures are told apart by the host's answer: NonDisponibile gives the information text
// with style 64, Errore gives the load failure with style 16. The host's error text arrives padded
// with blanks and must appear trimmed inside the parentheses.
TEST_F(ComandiShell, WindowNotBuiltOrFailingToLoadIsReported) {
  finestre.non_disponibili.insert("VMC");
  finestre.guaste.insert("STMC");
  esegui_voce_menu("b1", finestre);
  esegui_voce_menu("b3", finestre);
  ASSERT_EQ(messaggi.mostrati.size(), 2u);
  EXPECT_EQ(messaggi.mostrati[0].testo, "Funzione non ancora disponibile");
  EXPECT_EQ(messaggi.mostrati[0].stile, 64);
  EXPECT_EQ(messaggi.mostrati[1].testo,
            "Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (memoria insufficiente)");
  EXPECT_EQ(messaggi.mostrati[1].stile, 16);
  // One entry for two failed openings: just one of the two outcomes resets the pointer.
  EXPECT_EQ(finestre.cursori, std::vector<bool>{false}) << "the pointer goes back to the default";
  EXPECT_TRUE(finestre.aperte.empty());
}

TEST_F(ComandiShell, ToolbarButtonsReachTheirWindowsAndCommands) {
  struct Caso {
    int indice;
    const char* finestra;
  };
  // Button 6 follows the same notes parameter as v6, so it gives NOTES with the default record and
  // nothing once tipo_notes is "3".
  const Caso casi[] = {{3, "Foglio"}, {4, "DOCDOC"}, {5, "AGENDA"}, {7, "Parges"},  {8, "LISTAPC"},
                       {11, "MCMG"},  {13, "mcfv"},  {14, "MCFA"},  {15, "mccv"},   {16, "mcca"},
                       {19, "mcco"},  {20, "MCXX"},  {22, "MCIF"},  {23, "MCPF"},   {6, "NOTES"}};
  for (const Caso& c : casi) {
    finestre.aperte.clear();
    esegui_pulsante(c.indice, finestre);
    ASSERT_EQ(finestre.aperte.size(), 1u) << c.indice;
    EXPECT_EQ(finestre.aperte[0].nome, c.finestra);
    EXPECT_FALSE(finestre.aperte[0].modale);
  }
  finestre.aperte.clear();
  esegui_pulsante(0, finestre);
  esegui_pulsante(1, finestre);
  // Indexes without a button must be ignored silently. The single exit and single cascade counted
  // below come from buttons 0 and 1 alone.
  for (int assente : {10, 12, 17, 18, 24, -1}) esegui_pulsante(assente, finestre);
  EXPECT_EQ(finestre.uscite, 1);
  EXPECT_EQ(finestre.cascate, 1);
  EXPECT_TRUE(finestre.aperte.empty());
  param_lettura.tipo_notes = "3";
  esegui_pulsante(6, finestre);
  EXPECT_TRUE(finestre.aperte.empty());
  // Indexes 0 to 23 without 10, 12, 17 and 18 leave 20 buttons: the 15 in the table above plus 0,
  // 1, 2, 9 and 21.
  EXPECT_EQ(pulsanti_barra().size(), 20u);
}

// Same rule as the exclusive menu entries, but the refusal here ends with a full stop, so the two
// texts cannot be merged without changing one of them.
TEST_F(ComandiShell, BackupButtonNeedsEveryOtherWindowClosed) {
  finestre.visibili = 2;
  esegui_pulsante(21, finestre);
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo,
            "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
  EXPECT_TRUE(finestre.aperte.empty());
  finestre.visibili = 1;
  esegui_pulsante(21, finestre);
  ASSERT_EQ(finestre.aperte.size(), 1u);
  EXPECT_EQ(finestre.aperte[0].nome, "BACK1");
  EXPECT_TRUE(finestre.aperte[0].modale);
}

TEST_F(ComandiShell, CalculatorIsStartedWithoutAShellAndAMissingOneIsReported) {
  // Not passed to the command, yet it records the launches, so it must exist before the button is
  // pressed.
  test::AvviatoreRegistrato avviatore;
  esegui_pulsante(2, finestre);
  ASSERT_EQ(avviatore.avvii.size(), 1u);
  EXPECT_EQ(avviatore.avvii[0].programma, programma_calcolatrice());
  EXPECT_TRUE(avviatore.avvii[0].argomenti.isEmpty());
  EXPECT_TRUE(messaggi.mostrati.empty());

  avviatore.riuscita = false;
  esegui_pulsante(2, finestre);
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].stile, 48);
  EXPECT_TRUE(messaggi.mostrati[0].testo.contains(programma_calcolatrice()));
}

TEST_F(ComandiShell, LockIsTheScreenSaverWhenChosenElseThePassword) {
  struct Caso {
    double blocco;
    const char* file;
    bool riuscita;
    bool avviato;
    bool messaggio;
    bool password;
  };
  // A value of 1.0 selects the screen saver; 0.0 and 1.5 go straight to the password with no
  // message. The path holding blanks, quotes and a semicolon must reach the launcher whole, as the
  // program name, with "-s" as the only argument.
  const Caso casi[] = {
      {0.0, "C:\\x.scr", true, false, false, true},
      {1.0, "C:\\Program Files\\My \"Saver\"; rm -rf.scr", true, true, false, false},
      {1.0, "C:\\x.scr", false, true, true, true},  // could not start: the password locks
      {1.0, "", true, false, true, true},
      {1.5, "C:\\x.scr", true, false, false, true},
  };
  for (const Caso& c : casi) {
    // Built anew for each case so that avvii starts empty and its size tells whether this case
    // launched anything.
    test::AvviatoreRegistrato avviatore;
    avviatore.riuscita = c.riuscita;
    param_lettura.blocco_screensaver = c.blocco;
    param_lettura.file_screensaver = c.file;
    messaggi.mostrati.clear();
    finestre.aperte.clear();
    esegui_pulsante(9, finestre);
    ASSERT_EQ(avviatore.avvii.size(), c.avviato ? 1u : 0u) << c.file;
    if (c.avviato) {
      EXPECT_EQ(avviatore.avvii[0].programma, c.file);
      EXPECT_EQ(avviatore.avvii[0].argomenti, QStringList{"-s"});
    }
    EXPECT_EQ(messaggi.mostrati.size(), c.messaggio ? 1u : 0u) << c.file;
    ASSERT_EQ(finestre.aperte.size(), c.password ? 1u : 0u) << c.file;
    if (c.password) {
      EXPECT_EQ(finestre.aperte[0].nome, "PASS2");
      EXPECT_TRUE(finestre.aperte[0].modale);
    }
  }
}

// Both sheet commands open fogliod1 and differ only in misura_foglio, 1 or 2. The four note values
// give just three windows, yet pop7g returns true each time: the result says the command was
// recognised, not that a window opened.
TEST_F(ComandiShell, PopupCommandsThatOpenDialogs) {
  esegui_comando_popup_finestra("pop3i", finestre);
  EXPECT_EQ(misura_foglio, 1);
  esegui_comando_popup_finestra("pop3l", finestre);
  EXPECT_EQ(misura_foglio, 2);
  for (const char* tipo : {"", "1", "2", "3"}) {
    param_lettura.tipo_notes = tipo;
    EXPECT_TRUE(esegui_comando_popup_finestra("pop7g", finestre));
  }
  EXPECT_FALSE(esegui_comando_popup_finestra("popa", finestre));
  EXPECT_FALSE(esegui_comando_popup_finestra("pop2a", finestre));
  QStringList nomi;
  for (const auto& a : finestre.aperte) {
    nomi << a.nome;
    EXPECT_TRUE(a.modale);
  }
  EXPECT_EQ(nomi, QStringList({"fogliod1", "fogliod1", "PARNOTE1", "PARNOTE1", "PARNOTE2"}));
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(ComandiShell, DocumentImagePromptFollowsTheParameter) {
  struct Caso {
    int16_t parametro;
    int16_t tipo;
    int risposta;  // -1: no question expected
    int16_t atteso;
  };
  // Parameters 1, 2 and 3 store the image for type 1, type 2 or both without asking; 11, 12 and 13
  // cover the same types but ask first. So 11 with type 1 asks and answer 6 gives 1, while 11 with
  // type 2 gives 0 with no question. Answers 7 and 0 count as refusal.
  const Caso casi[] = {
      {0, 1, -1, 0},  {1, 1, -1, 1},  {1, 2, -1, 0},  {2, 2, -1, 1},  {3, 1, -1, 1},
      {3, 2, -1, 1},  {11, 1, 6, 1},  {11, 2, -1, 0}, {12, 2, 6, 1},  {13, 2, 7, 0},
      {13, 1, 0, 0},  {13, 1, 6, 1},  {5, 1, -1, 0},  {3, 0, -1, 0},
  };
  for (const Caso& c : casi) {
    param_lettura.immagine_documenti = c.parametro;
    tipo_doc_immagine = c.tipo;
    // Starts at 1 so that an expected 0 proves the function wrote it.
    mostra_immagine = 1;
    messaggi.mostrati.clear();
    if (c.risposta >= 0) messaggi.rispondi(c.risposta);
    chiedi_immagine_documento();
    EXPECT_EQ(mostra_immagine, c.atteso) << c.parametro << "/" << c.tipo;
    ASSERT_EQ(messaggi.mostrati.size(), c.risposta >= 0 ? 1u : 0u) << c.parametro << "/" << c.tipo;
    if (c.risposta >= 0) {
      EXPECT_EQ(messaggi.mostrati[0].testo, "Registrare l'immagine del documento?");
      EXPECT_EQ(messaggi.mostrati[0].stile, 36);
      EXPECT_TRUE(messaggi.mostrati[0].titolo.isEmpty());
    }
  }
}

TEST_F(ComandiShell, MailLinksGoToTheDesktopAndFailuresAreIgnored) {
  test::AvviatoreRegistrato avviatore;
  // Each opening fails, yet both links must still be attempted and no message shown.
  avviatore.riuscita = false;
  invia_mail_assistenza();
  invia_mail_suggerimento();
  ASSERT_EQ(avviatore.aperti.size(), 2);
  EXPECT_TRUE(avviatore.aperti[0].startsWith("mailto:"));
  // Only the assistance link ends with an empty body field; the suggestion link stops after the
  // subject.
  EXPECT_TRUE(avviatore.aperti[0].endsWith(
      "?subject=Richiesta assistenza per Tarvo 7 Contabilità Ordinaria Dumeria e PMI&body="));
  EXPECT_TRUE(avviatore.aperti[1].endsWith(
      "?subject=Invio suggerimento per Tarvo 7 Contabilità Ordinaria Dumeria e PMI"));
  EXPECT_TRUE(messaggi.mostrati.empty());
  EXPECT_TRUE(avviatore.avvii.empty());
}

}  // namespace
}  // namespace tarvo
