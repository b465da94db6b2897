/*
 * Checks the notes module in two halves: the pure functions that build page keys and convert
 * colours, and the archive functions that read and store pages and settings. The archive tests
 * share a fixture that creates empty archives in a scratch folder and records messages and beeps.
 * Failures are simulated one call at a time, and the stored record is then read back to show that
 * nothing was lost. Settings exist twice, in the archive and in the live copy parnot_lettura, and
 * the tests compare both.
 */
#include "office/note.h"

#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/note.h"
#include "core/servizi/contesto.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

namespace tarvo::note {
namespace {

TEST(ChiaviNote, PagesAndCardsAndTheSpreadOfEachPosition) {
  // A page key is 1, the tab, then the position in two digits: tab 4, position 10 gives 1410. A
  // card key is 2, the tab, then 00, so it cannot collide with a page key.
  EXPECT_EQ(chiave_pagina(0, 1), "1001");
  EXPECT_EQ(chiave_pagina(4, 10), "1410");
  EXPECT_EQ(chiave_scheda(0), "2000");
  EXPECT_EQ(chiave_scheda(7), "2700");

  struct Caso {
    int scheda, posizione;
    const char* sinistra;
    bool sinistra_scrivibile;
    const char* destra;
  };
  // Inside a tab an even position and the odd one after it share a spread: 2 and 3 both give 1102
  // and 1103. Position 1 has a right page alone and 10 a left page alone. Position 0 borrows page
  // 10 of the tab before, so tab 4 shows 1310.
  const Caso casi[] = {
      {0, 0, "", false, ""},         // nothing shown: both editors empty and read-only
      {1, 0, "1010", false, ""},     // page 10 of the tab before, shown only
      {4, 0, "1310", false, ""},
      {1, 1, "", false, "1101"},
      {1, 2, "1102", true, "1103"},
      {1, 3, "1102", true, "1103"},
      {2, 8, "1208", true, "1209"},
      {2, 9, "1208", true, "1209"},
      {0, 10, "1010", true, ""},
  };
  for (const Caso& c : casi) {
    const Doppia d = doppia_pagina(c.scheda, c.posizione);
    SCOPED_TRACE(testing::Message() << "tab " << c.scheda << " position " << c.posizione);
    EXPECT_EQ(d.sinistra.chiave, c.sinistra);
    EXPECT_EQ(d.sinistra.scrivibile, c.sinistra_scrivibile);
    EXPECT_EQ(d.destra.chiave, c.destra);
    // A right page can be written exactly when it has a key. The left page needs its own flag in
    // the table, because at position 0 it has a key and is still read-only.
    EXPECT_EQ(d.destra.scrivibile, QString(c.destra).size() > 0);
  }
}

// The value is laid out as 0xBBGGRR, so red 0x12, green 0x34 and blue 0x56 pack into 0x563412.
TEST(ColoriNote, WindowsValuesKeepRedInTheLowByte) {
  EXPECT_EQ(colore_qt(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(colore_qt(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(valore_colore(QColor(0x12, 0x34, 0x56)), 0x563412);
}

// Gives each test its own folder with the two archives empty; a test that needs settings stores
// them first with scrivi_param.
class Note : public ::testing::Test {
 protected:
  void SetUp() override {
    azzera_contesto();
    // File names are appended directly to dir_dati, so the path must end with a separator. It is a
    // global that one test redirects, hence it is set again for each test.
    dir_dati = cartella.percorso();
    // The second argument is the key length: four characters for keys such as 1101, one for the
    // single settings record "1".
    ASSERT_EQ(vmx::VmxCreate(dir_dati + "nn", 4, 0, 0, 0, elenco_campi(RecNotes{})), vmx::OK);
    ASSERT_EQ(vmx::VmxCreate(dir_dati + "parnot", 1, 0, 0, 0, elenco_campi(RecParamNotes{})), vmx::OK);
  }
  void TearDown() override {
    // A fault still armed must not reach the next test, and the archives are closed before the
    // folder member is destroyed.
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }
  static void scrivi_param(const RecParamNotes& r) {
    apri_param_notes();
    ASSERT_EQ(scrivi(han_parnot, "1", r, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_param_notes();
  }
  // Reads into a local record instead of parnot_lettura, so that a test can tell what is stored
  // from what the live copy holds.
  static RecParamNotes stored() {
    RecParamNotes r;
    apri_param_notes();
    leggi(han_parnot, 0, vmx::GET_UGUALE, "1", r);
    chiudi_param_notes();
    return r;
  }

  // Searches all the messages recorded so far, so a test that wants the outcome of one step clears
  // msg.mostrati before it.
  bool mostrato(const char* posizione) const {
    for (const auto& m : msg.mostrati)
      if (m.testo.contains(posizione)) return true;
    return false;
  }

  test::CartellaDati cartella;
  test::MessaggiScriptati msg;
};

TEST_F(Note, APageWithoutRecordReadsEmptyAndItsFirstWriteCreatesIt) {
  int16_t h = 0;
  ASSERT_TRUE(apri_note(h));
  // Starts filled, to prove that reading a missing page empties the text instead of leaving the
  // previous page's.
  QString rtf = "vecchio";
  EXPECT_TRUE(leggi_pagina(h, "1101", rtf).assente());
  EXPECT_TRUE(rtf.isEmpty());
  EXPECT_TRUE(registra_pagina(h, "1101", "{\\rtf1 uno}"));
  // The record exists by now, so this write has to replace it where the one above had to create
  // it.
  EXPECT_TRUE(registra_pagina(h, "1101", "{\\rtf1 due}"));
  ASSERT_TRUE(leggi_pagina(h, "1101", rtf).trovato());
  EXPECT_EQ(rtf, "{\\rtf1 due}");
  EXPECT_TRUE(leggi_pagina(h, "1102", rtf).assente());
  EXPECT_TRUE(msg.mostrati.empty());

  // Two windows, each on its own handle: closing one leaves the other working.
  int16_t altra = 0;
  ASSERT_TRUE(apri_note(altra));
  chiudi_note(altra);
  EXPECT_TRUE(leggi_pagina(h, "1101", rtf).trovato());
  chiudi_note(h);
  EXPECT_EQ(h, 0);
}

TEST_F(Note, AFailedWriteIsReportedAndLeavesThePageAsStored) {
  int16_t h = 0;
  ASSERT_TRUE(apri_note(h));
  ASSERT_TRUE(registra_pagina(h, "2300", "{\\rtf1 carta}"));
  // The fault is spent by the next VmxPut, so it is armed after the first text is stored; the read
  // further down works normally.
  vmx::guasto_simulato("VmxPut", "", vmx::DISCO);
  EXPECT_FALSE(registra_pagina(h, "2300", "{\\rtf1 nuova}"));
  EXPECT_TRUE(mostrato("1292"));
  QString rtf;
  ASSERT_TRUE(leggi_pagina(h, "2300", rtf).trovato());
  EXPECT_EQ(rtf, "{\\rtf1 carta}");
  chiudi_note(h);
}

TEST_F(Note, AMissingArchiveIsReportedOnOpeningAndReadsNothing) {
  vmx::chiudi_tutto();
  dir_dati = dir_dati + "altrove/";
  // Starts at 7 to show that a failed open resets the handle to 0.
  int16_t h = 7;
  EXPECT_FALSE(apri_note(h));
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(mostrato("1291"));
  QString rtf;
  msg.mostrati.clear();
  // With handle 0 the answer is "failed" and not "absent", which keeps an unreadable page distinct
  // from a blank one.
  EXPECT_TRUE(leggi_pagina(h, "1001", rtf).fallita());
  EXPECT_TRUE(msg.mostrati.empty());  // the open told it
}

TEST_F(Note, SettingsReadKeepsTheBufferWhenRecordIsMissing) {
  // A marker value: it must survive the read of a missing record and give way to the first
  // successful one.
  parnot_lettura.titolo_scheda_notebook[1] = "prima";
  EXPECT_TRUE(leggi_param_notes().assente());
  EXPECT_EQ(msg.beeps, 1);  // a missing record is reported with a beep (and the log)
  EXPECT_EQ(parnot_lettura.titolo_scheda_notebook[1], "prima");
  scrivi_param(param_notes_forniti());
  EXPECT_TRUE(leggi_param_notes().trovato());
  EXPECT_EQ(parnot_lettura.titolo_scheda_notebook[1], "Note 1");
  EXPECT_EQ(parnot_lettura.titolo_scheda_notecards[8], "Scheda 8");
  EXPECT_EQ(parnot_lettura.colore_testo_notecards[8], 2);
}

TEST_F(Note, EachDialogRewritesItsOwnSectionAndKeepsTheOther) {
  // Tabs count from 1, so element 0, the element past the last card and the reserve texts belong
  // to no tab. They are filled here to show that a confirmation stores them empty.
  RecParamNotes iniziale = param_notes_forniti();
  iniziale.colore_testo_notebook[3] = 0;  // a code that no dialog writes
  iniziale.titolo_scheda_notebook[0] = "mai letto";
  iniziale.titolo_scheda_notecards[10] = "mai letto";
  iniziale.riserva_testi[2] = "riserva";
  scrivi_param(iniziale);

  std::vector<RigaScheda> carte;
  // Each card gets its own colour and title, so that a shifted index would show: card 1 has
  // 0x102031 and card 8 is "C8".
  for (int i = 1; i <= SCHEDE_NOTECARDS; ++i) carte.push_back({0x102030 + i, QStringLiteral("C%1").arg(i), 1});
  // False selects the notecards. The cover colour belongs to the notebook, so 0x999999 must not be
  // stored.
  ASSERT_TRUE(conferma_param_notes(false, carte, 0x999999));
  RecParamNotes r = stored();
  // The other section passes through as stored, even the caption code 0 of tab 3, which is turned
  // into 2 when the notebook itself is confirmed.
  for (int i = 1; i <= SCHEDE_NOTEBOOK; ++i) {
    EXPECT_EQ(r.colore_scheda_notebook[i], iniziale.colore_scheda_notebook[i]);
    EXPECT_EQ(r.titolo_scheda_notebook[i], iniziale.titolo_scheda_notebook[i]);
    EXPECT_EQ(r.colore_testo_notebook[i], iniziale.colore_testo_notebook[i]);
  }
  EXPECT_EQ(r.colore_copertina, iniziale.colore_copertina);
  EXPECT_EQ(r.titolo_scheda_notecards[8], "C8");
  EXPECT_EQ(r.colore_scheda_notecards[1], 0x102031);
  EXPECT_EQ(r.colore_testo_notecards[4], 1);
  EXPECT_TRUE(r.titolo_scheda_notebook[0].isEmpty());
  EXPECT_TRUE(r.titolo_scheda_notecards[10].isEmpty());
  EXPECT_TRUE(r.riserva_testi[2].isEmpty());
  EXPECT_EQ(parnot_lettura.titolo_scheda_notecards[8], "C8");

  // The notebook's dialog: a caption code 0 is stored as black (2).
  std::vector<RigaScheda> pagine;
  for (int i = 1; i <= SCHEDE_NOTEBOOK; ++i) pagine.push_back({i, QStringLiteral("N%1").arg(i), int16_t(i == 3 ? 0 : 1)});
  ASSERT_TRUE(conferma_param_notes(true, pagine, 0x123456));
  r = stored();
  EXPECT_EQ(r.colore_copertina, 0x123456);
  EXPECT_EQ(r.titolo_scheda_notebook[5], "N5");
  EXPECT_EQ(r.colore_testo_notebook[3], 2);
  EXPECT_EQ(r.colore_testo_notebook[1], 1);
  for (int i = 1; i <= SCHEDE_NOTECARDS; ++i) EXPECT_EQ(r.titolo_scheda_notecards[i], QStringLiteral("C%1").arg(i));
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(Note, AFailedRewriteIsReportedAndKeepsTheStoredSettings) {
  scrivi_param(param_notes_forniti());
  vmx::guasto_simulato("VmxPut", "", vmx::DISCO);
  EXPECT_FALSE(conferma_param_notes(true, {{1, "X", 1}}, 5));
  EXPECT_TRUE(mostrato("1311"));
  EXPECT_EQ(stored().titolo_scheda_notebook[1], "Note 1");
  EXPECT_EQ(parnot_lettura.titolo_scheda_notebook[1], "Note 1");
  // The archive is closed on the failure path too.
  EXPECT_EQ(han_parnot, 0);
}

// Settings that cannot be read (the open or the read failing with a disk
// error or a busy database) are told: the read answers failed and keeps
// what was read before, and a confirmation writes nothing, the other
// section never taken from anything but the stored record.
TEST_F(Note, SettingsThatCannotBeReadAreToldAndNeverStoredOver) {
  RecParamNotes salvato = param_notes_forniti();
  // Differs from the supplied title "Note 1", so a confirmation that fell back on the supplied
  // settings would be caught below.
  salvato.titolo_scheda_notebook[1] = "Clienti";
  scrivi_param(salvato);
  for (const char* operazione : {"VmxOpen", "VmxGet"})
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << operazione << " " << st);
      // Emptied on each round, so a title found after the failed read could only have come from
      // that read.
      parnot_lettura = RecParamNotes{};
      msg.mostrati.clear();
      vmx::guasto_simulato(operazione, "parnot", st);
      EXPECT_TRUE(leggi_param_notes().fallita());
      EXPECT_FALSE(msg.mostrati.empty());
      EXPECT_TRUE(parnot_lettura.titolo_scheda_notebook[1].isEmpty());

      msg.mostrati.clear();
      // The read above used up the fault, so it is armed again for the confirmation's own read.
      vmx::guasto_simulato(operazione, "parnot", st);
      EXPECT_FALSE(conferma_param_notes(false, {{7, "Unica", 2}}, 0));
      EXPECT_FALSE(msg.mostrati.empty());
      EXPECT_EQ(stored().titolo_scheda_notebook[1], "Clienti");
      EXPECT_EQ(stored().titolo_scheda_notecards[1], "Scheda 1");
      EXPECT_EQ(han_parnot, 0);
    }
}

TEST_F(Note, AMissingRecordIsCreatedByTheFirstConfirmation) {
  // An absent record does not stop the confirmation as a failed read does: it beeps once and the
  // record is created.
  EXPECT_TRUE(conferma_param_notes(false, {{7, "Unica", 2}}, 0));
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(stored().titolo_scheda_notecards[1], "Unica");
}

}  // namespace
}  // namespace tarvo::note
