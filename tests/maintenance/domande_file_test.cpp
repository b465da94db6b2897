// Where the program asks the file system whether a file is there, or lists
// a folder, and the system cannot tell (EIO): the company creation and the
// duplication that keep a slot's stray files aside, and a backup over
// several disks whose piece does not sync or close. Each failure beside a
// control with nothing failed: the work is whole as before, or stopped and
// told, nothing lost and nothing told done.
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ambiente_manutenzione.h"
#include "dischi_prova.h"
#include "maintenance/backup.h"
#include "maintenance/duplicazione.h"
#include "platform/base/file_intero.h"
#include "startup/scelta.h"

namespace tarvo::test {
namespace {

using Chiamata = ChiamataSistema;

QByteArray contenuto_di(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(manca)");
}

class DomandeFile : public Manutenzione {};

// A database and a journal of the free slot, left by an operation that never
// committed, while the listing of the databases' folder (or the check of a
// file it lists) fails.
TEST_F(DomandeFile, AFolderThatCannotBeListedStopsTheCreationAndTheDuplicationLosingNoStrayFile) {
  struct Caso {
    const char* nome;
    bool duplica;
    Chiamata chiamata;
    bool sul_file;  // the check of the stray database, else the folder's listing
  } casi[] = {
      {"CreateListingFails", false, Chiamata::Elenca, false},
      {"CreateEntryCheckFails", false, Chiamata::Controlla, true},
      {"DuplicateListingFails", true, Chiamata::Elenca, false},
  };
  const QString cartella = cartella_database();
  int n = 0;
  for (const Caso& c : casi) {
    for (const bool guasto : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (guasto ? "" : " control"));
      const QString slot = scegli_slot_libero(han_dataz);
      ASSERT_FALSE(slot.isEmpty());
      const QString nome = QStringLiteral("Nuova %1 srl").arg(++n);
      const QString estraneo = "2025" + slot + ".db";
      const QByteArray byte = "anno lasciato " + nome.toUtf8();
      {
        QFile f(dir_dati + estraneo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(byte), byte.size());
      }
      const QStringList conservate_prima = QDir(dir_dati).entryList({"File conservati*"}, QDir::Dirs);
      msg.mostrati.clear();
      if (guasto) simula_guasto_sistema(c.chiamata, EIO, c.sul_file ? "/" + estraneo : cartella, 1, 0);
      bool fatta = false;
      if (c.duplica) {
        msg.rispondi(RISPOSTA_SI);
        fatta = duplica_azienda(nome, {}, nullptr) == EsitoDuplicazione::Fatta;
      } else {
        fatta = crea_azienda({nome, "Via Po 2", "Torino", "09876543210", "2025"}, nullptr) == EsitoCreazione::Creata;
      }
      simula_guasto_sistema(c.chiamata, 0);
      const QStringList conservate = QDir(dir_dati).entryList({"File conservati*"}, QDir::Dirs);
      if (guasto) {
        EXPECT_FALSE(fatta);
        EXPECT_TRUE(mostrato(testo_elenco_fallito(cartella)));
        EXPECT_EQ(contenuto_di(dir_dati + estraneo), byte);
        EXPECT_EQ(conservate, conservate_prima);
        EXPECT_TRUE(anni_azienda(nome, 1294).isEmpty());
        EXPECT_EQ(scegli_slot_libero(han_dataz), slot);
        ASSERT_TRUE(QFile::remove(dir_dati + estraneo));
        continue;
      }
      ASSERT_TRUE(fatta);
      EXPECT_EQ(anni_azienda(nome, 1294), QStringList{"2025"});
      // The stray file kept aside with every byte, never under the new company.
      bool tenuto = false;
      for (const QString& k : conservate)
        if (!conservate_prima.contains(k)) tenuto = tenuto || contenuto_di(dir_dati + k + "/" + estraneo) == byte;
      EXPECT_TRUE(tenuto);
      EXPECT_NE(contenuto_di(dir_dati + estraneo), byte);
    }
  }
}

// A piece of a backup over several disks whose sync or close fails: no
// "Operazione effettuata", and "BK.DAT" keeps its earlier date.
TEST_F(DomandeFile, ABackupPieceThatDoesNotSyncOrCloseIsNotDone) {
  QTemporaryDir misura, dischi_base;
  RichiestaBackup r;
  r.azienda = "Prova srl";
  r.anno = "2025";
  r.nome = "Backup prova";
  r.comuni = false;
  r.cartella = misura.path();
  ASSERT_EQ(esegui_backup(r).esito, EsitoBackup::Fatto);
  QFile zip(misura.path() + "/Backup prova.zip");
  ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
  const qint64 dimensione = zip.size();
  ASSERT_GT(dimensione, 100);
  r.multivolume = true;
  const QString bk = dir_dati + "2025" + codice + "BK.DAT";
  struct Caso {
    const char* nome;
    Chiamata chiamata;
    const char* fine;
  } casi[] = {
      {"FirstPieceDoesNotSync", Chiamata::Sincronizza, "/Backup prova.zip"},
      {"SecondPieceDoesNotClose", Chiamata::Chiudi, "/Backup prova.z02"},
      {"LastPieceDoesNotClose", Chiamata::Chiudi, "/Backup prova.z03"},
  };
  int prova = 0;
  for (const Caso& c : casi) {
    for (const bool guasto : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (guasto ? "" : " control"));
      ASSERT_TRUE(scrivi_file_intero(bk, "01/01/2025\r\n"));
      DischiProva dischi(dischi_base.path() + QString("/prova%1").arg(++prova), dimensione / 2 - 10);
      msg.mostrati.clear();
      msg.risposte.clear();
      msg.rispondi(RISPOSTA_OK);
      msg.rispondi(RISPOSTA_OK);
      if (guasto) simula_guasto_sistema(c.chiamata, EIO, c.fine, 1, 0);
      const EsitoBackup esito = esegui_backup(r).esito;
      simula_guasto_sistema(c.chiamata, 0);
      if (guasto) {
        EXPECT_EQ(esito, EsitoBackup::NonFatto);
        EXPECT_TRUE(mostrato("Non è possibile scrivere il file"));
        EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
        EXPECT_FALSE(mostrato("Operazione effettuata"));
        EXPECT_EQ(contenuto_di(bk), "01/01/2025\r\n");
        continue;
      }
      EXPECT_EQ(esito, EsitoBackup::Fatto);
      EXPECT_TRUE(mostrato("Operazione effettuata"));
      EXPECT_EQ(contenuto_di(bk), "15/12/2025\r\n");
    }
  }
}

}  // namespace
}  // namespace tarvo::test
