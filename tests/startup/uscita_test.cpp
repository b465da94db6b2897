/*
 * Tests how the program ends: the backup reminder, the question about open windows, the closing of
 * the archives and the removal of lock files from the data folder. Each test starts from one
 * created and chosen company, queues its answers in msg, runs an exit function and then checks the
 * messages shown, the files on disk and whether the archives still answer. Reopening the archives
 * afterwards stands for the next start of the program.
 */
#include <QDir>
#include <QFile>

#include "ambiente.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/pulizia.h"
#include "startup/creazione_azienda.h"
#include "startup/file_testo.h"
#include "startup/scelta.h"
#include "startup/uscita.h"

namespace tarvo::test {
namespace {

class Uscita : public AmbienteAvvio {
 protected:
  void SetUp() override {
    AmbienteAvvio::SetUp();
    ASSERT_EQ(crea_azienda({"Rossi, Bianchi & C.", "", "", "", "2026"}), EsitoCreazione::Creata);
    ASSERT_TRUE(conferma_scelta("Rossi, Bianchi & C.", "2026", {}));
    // Drops whatever the setup itself showed, so that tests can count messages from zero.
    msg.mostrati.clear();
    // The callbacks capture this and read the members when called, so a test may change finestre
    // after SetUp.
    azioni.finestre_visibili = [this] { return finestre; };
    azioni.mostra_backup = [this] { ++backup_mostrati; };
  }
  // A missing log reads as an empty string, the same as an empty one.
  QString log() const {
    QFile f(nome_file_log());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // A failed assertion here leaves only this helper; the calling test goes on.
  void backup_del(const char* data) { ASSERT_TRUE(scrivi_riga(nome_file_backup(), data)); }

  AzioniUscita azioni;
  int finestre = 1;
  int backup_mostrati = 0;
};

TEST_F(Uscita, BackupReminderByAgeOfTheLastBackup) {
  struct Caso {
    const char* nome;
    const char* bk;  // nullptr: no file
    int16_t giorni;
    const char* domanda;  // nullptr: no question
    // Expected only where a date could be read: refusing when the file is missing or unreadable
    // leaves no line.
    bool riga_log;        // after answering No
  };
  // With today as 15/06/2026, the question appears once the age in days reaches the limit: 14/06
  // gives 1 >= 1 and asks, 05/06 gives 10 < 30 and stays silent, and a future date gives -1, below
  // even a limit of 0.
  const Caso casi[] = {
      {"today, 1 day", "15/06/2026", 1, nullptr, false},
      {"yesterday, 1 day", "14/06/2026", 1,
       "L'ultimo backup degli archivi è stato effettuato il 14/06/2026. Effettuarlo ora?", true},
      {"today, 0 days", "15/06/2026", 0,
       "L'ultimo backup degli archivi è stato effettuato il 15/06/2026. Effettuarlo ora?", true},
      {"future date, 0 days", "16/06/2026", 0, nullptr, false},
      {"ten days ago, 30 days", "05/06/2026", 30, nullptr, false},
      {"missing file", nullptr, 1, "Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?", false},
      {"not a date", "ieri", 1, "Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QFile::remove(nome_file_backup());
    // A line logged by an earlier row would otherwise satisfy or break the check of this one.
    QFile::remove(nome_file_log());
    if (c.bk) backup_del(c.bk);
    param_lettura.giorni_backup = c.giorni;
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_NO);
    ricorda_backup(azioni);
    EXPECT_EQ(backup_richiesto, 0);
    if (c.domanda) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.domanda));
      EXPECT_EQ(msg.mostrati[0].stile, 36);
      EXPECT_EQ(msg.mostrati[0].titolo, "Attenzione");
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
      // No question consumed the queued No, so it is removed before it can answer a later row.
      msg.risposte.clear();
    }
    EXPECT_EQ(log().contains("Uscita dal programma senza fare backup"), c.riga_log);
  }
  EXPECT_EQ(backup_mostrati, 0);
}

TEST_F(Uscita, YesToTheBackupCancelsTheExitAndWritesNothing) {
  param_lettura.giorni_backup = 1;
  // The cast gives both elements the type const char*; a bare nullptr would stop the list type
  // from being deduced.
  for (const char* bk : {"01/01/2026", static_cast<const char*>(nullptr)}) {
    QFile::remove(nome_file_backup());
    if (bk) backup_del(bk);
    msg.rispondi(RISPOSTA_SI);
    EXPECT_FALSE(richiesta_uscita(azioni));
    EXPECT_EQ(backup_richiesto, 1);
  }
  EXPECT_EQ(backup_mostrati, 2);
  EXPECT_FALSE(QFile::exists(nome_file_www()));
  EXPECT_EQ(log(), "");
  // The same read must fail after a completed exit, so success here shows that cancelling closed
  // nothing.
  RecAzienda r;
  EXPECT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, "AB", r), vmx::OK) << "the company list is still open";
}

TEST_F(Uscita, OpenWindowsAskFirstAndNoKeepsTheProgram) {
  finestre = 2;
  msg.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(richiesta_uscita(azioni));
  // A single message means that No ends the request before any backup question.
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Le finestre non risultano tutte chiuse. Terminare Tarvo");
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_FALSE(QFile::exists(nome_file_www()));
}

TEST_F(Uscita, ExitClosesTheArchivesAndRemembersTheCompany) {
  // A backup made today has age 0, below the limit of 1, so the reminder stays silent and the one
  // queued Yes goes to the windows question.
  backup_del("15/06/2026");
  param_lettura.giorni_backup = 1;
  finestre = 2;
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(richiesta_uscita(azioni));
  QFile f(nome_file_www());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The name is stored as it is, without quotes around its comma, and ends with CR LF.
  EXPECT_EQ(f.readAll(), QByteArray("Rossi, Bianchi & C.\r\n"));
  RecAzienda r;
  EXPECT_NE(leggi(han_dataz, 0, vmx::GET_UGUALE, "AB", r), vmx::OK) << "the company list is closed";
  // The next start preselects the company, commas and all.
  vmx::chiudi_tutto();
  ASSERT_TRUE(apri_archivi_globali());
  EXPECT_EQ(azienda_preselezionata(elenco_aziende()), "Rossi, Bianchi & C.");
}

TEST_F(Uscita, ACleanEndRemovesTheLockFilesOnlyWhenNoOtherStationIsConnected) {
  const QDir cartella(dir_dati);
  const QStringList blocchi = cartella.entryList({"*.lck"}, QDir::Files | QDir::Hidden);
  ASSERT_FALSE(blocchi.isEmpty()) << "the open archives have their lock files";
  // Another station connected to the folder: the files stay.
  {
    vmx::FileBlocchi altra;
    // The other station is simulated by a second handle holding a lock on the presence file; the
    // enclosing block ends it before the next stage.
    ASSERT_EQ(altra.apri(dir_dati + vmx::NOME_PRESENZA), vmx::OK);
    ASSERT_EQ(altra.blocca(0, true), vmx::OK);
    libera_cartella_dati();
    EXPECT_EQ(cartella.entryList({"*.lck"}, QDir::Files | QDir::Hidden), blocchi);
  }
  // An operation on whole files (a restore) holds a database's presence
  // with no connection: that lock file stays, the others go.
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_TRUE(conferma_scelta("Rossi, Bianchi & C.", "2026", {}));
  {
    // value(0) gives an empty string when nothing matches, which the next assertion catches.
    const QString tenuto = cartella.entryList({"*.db.lck"}, QDir::Files | QDir::Hidden).value(0);
    ASSERT_FALSE(tenuto.isEmpty());
    vmx::FileBlocchi operazione;
    ASSERT_EQ(operazione.apri(dir_dati + tenuto), vmx::OK);
    ASSERT_EQ(operazione.blocca(vmx::BYTE_PRESENZA, true), vmx::OK);
    libera_cartella_dati();
    EXPECT_EQ(cartella.entryList({"*.db.lck"}, QDir::Files | QDir::Hidden), QStringList{tenuto});
  }
  // This station was the last one: they go, and the next start makes them
  // again and works as before.
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_TRUE(conferma_scelta("Rossi, Bianchi & C.", "2026", {}));
  libera_cartella_dati();
  // The Hidden filter is needed to see names that start with a dot, such as .postazione-*; without
  // it leftovers would go unnoticed.
  EXPECT_TRUE(cartella.entryList({"*.lck", "*.conn", ".postazione-*"}, QDir::Files | QDir::Hidden).isEmpty());
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_TRUE(conferma_scelta("Rossi, Bianchi & C.", "2026", {}));
  EXPECT_FALSE(cartella.entryList({"*.lck"}, QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace tarvo::test
