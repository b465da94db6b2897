/*
 * Opens the backup, restore and folder-choice windows on test data and drives them through their
 * named child controls, as a user would with clicks and keys, then checks texts, enabled states,
 * messages and beeps. The windows take their starting values from globals such as data_oggi,
 * dataz_lettura and param_lettura, so a test sets those before it builds a window. Tests that
 * build BACK1 first put in a CD writer that reports no devices, which keeps the machine's hardware
 * out of the results. System faults are simulated around one user action and switched off before
 * its checks.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cerrno>

#include "ambiente_manutenzione.h"
#include "maintenance/backup.h"
#include "maintenance/finestre/back1.h"
#include "maintenance/finestre/back2.h"
#include "maintenance/finestre/registra.h"
#include "maintenance/finestre/scann2.h"
#include "maintenance/masterizzatore.h"
#include "platform/base/file_intero.h"
#include "core/record/parametri.h"
#include "shell/registro_finestre.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

// No writer at all, whatever the machine has.
class SenzaMasterizzatore : public MasterizzatoreCd {
 public:
  // Registered for as long as the object lives; the destructor leaves no writer set. Declare it
  // before the window under test: locals are destroyed in reverse order, so the window goes first
  // and never outlives the writer.
  SenzaMasterizzatore() { imposta_masterizzatore_cd(this); }
  ~SenzaMasterizzatore() override { imposta_masterizzatore_cd(nullptr); }
  int numero() override { return 0; }
  QStringList descrizione(int) override { return {}; }
  bool scegli(int) override { return false; }
  int velocita_massima() override { return 0; }
  bool disco_scrivibile() override { return false; }
  bool avvia(const QString&, const QString&, const QString&, int, const Eventi&) override { return false; }
  QString errore_esteso() override { return {}; }
};

using FinestreBackup = Manutenzione;

TEST_F(FinestreBackup, WindowsOpenWithTheirNamedControls) {
  SenzaMasterizzatore nessuno;
  struct Caso {
    const char* nome;
    const char* titolo;
    std::vector<const char*> controlli;
  };
  // findChild compares names with their case, so "Combo1" and "combo2" must stay spelt here
  // exactly as the windows set them.
  const Caso casi[] = {
      {"BACK1", "Backup archivi",
       {"Combo1", "combo2", "text1", "Drive1", "Dir1", "check2", "Check1", "Check3", "Check4", "cboDevices",
        "cboWriteSpeed", "text90", "command1", "Command2", "ProgressBar1", "Label50"}},
      {"BACK2", "Ripristino archivi",
       {"text1", "Command1", "Option1", "Option2", "Text2", "Command4", "Check1", "Label2", "command2", "Command3",
        "ProgressBar1"}},
      {"SCANN2", "Selezione directory", {"Drive1", "Dir1", "command1", "Command2"}},
  };
  registra_finestre_maintenance();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(finestra_registrata(c.nome));
    const QString n = QString::fromLatin1(c.nome);
    std::unique_ptr<QWidget> w;
    if (n == "BACK1") w.reset(new BACK1);
    if (n == "BACK2") w.reset(new BACK2);
    if (n == "SCANN2") w.reset(new SCANN2);
    // A row added to the table without its own branch above leaves w null and stops here, before
    // the pointer is used.
    ASSERT_TRUE(w);
    // The unique_ptr owns the window, so a close must not delete it too. The windows built on the
    // stack below need the same setting.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w->objectName(), n);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titolo));
    for (const char* k : c.controlli) EXPECT_TRUE(w->findChild<QWidget*>(k)) << k;
  }
}

TEST_F(FinestreBackup, TheBackupWindowProposesTheCompanyInUseAndItsYear) {
  SenzaMasterizzatore nessuno;
  BACK1 w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->currentText(), "Prova srl");
  EXPECT_EQ(w.findChild<QComboBox*>("combo2")->currentText(), "2025");
  auto* text1 = w.findChild<QLineEdit*>("text1");
  EXPECT_EQ(text1->text(), "Backup archivi Prova srl 2025");
  // Ticking and clearing Check3 does not bring the first title back: "Backup archivi Prova srl
  // 2025" returns as "Backup Prova srl 2025". The zip name looked for further down is this last
  // text.
  w.findChild<QCheckBox*>("Check3")->click();
  EXPECT_EQ(text1->text(), "Backup archivi directory Tarvo");
  w.findChild<QCheckBox*>("Check3")->click();
  EXPECT_EQ(text1->text(), "Backup Prova srl 2025");
  // The CD: its controls on, the folder and Multivolume off.
  auto* check1 = w.findChild<QCheckBox*>("Check1");
  // Ticked first, so that finding it clear afterwards proves that Check4 cleared it.
  check1->setChecked(true);
  w.findChild<QCheckBox*>("Check4")->click();
  EXPECT_FALSE(check1->isChecked());
  EXPECT_FALSE(check1->isEnabled());
  EXPECT_TRUE(w.findChild<QComboBox*>("cboDevices")->isEnabled());
  EXPECT_FALSE(w.findChild<QListWidget*>("Dir1")->isEnabled());
  // No writer: the backup to CD stops at its check, nothing written.
  w.findChild<QPushButton*>("command1")->click();
  // An ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, "Non esiste, o non è stato selezionato, un masterizzatore supportato");
  EXPECT_FALSE(QFile::exists(dir_dati + "Temp/Backup Prova srl 2025.zip"));
  w.findChild<QCheckBox*>("Check4")->click();
  EXPECT_TRUE(check1->isEnabled());
  EXPECT_TRUE(w.findChild<QListWidget*>("Dir1")->isEnabled());
}

// The year proposed for a company chosen in the list is the year of the
// program's date, whatever the machine's clock says.
TEST_F(FinestreBackup, ChoosingACompanyProposesTheYearOfTheProgramsDate) {
  SenzaMasterizzatore nessuno;
  QString altra;
  ASSERT_EQ(crea_azienda({"Altra spa", "Via Po 2", "Torino", "", "2023"}, &altra), EsitoCreazione::Creata);
  // With 2023, 2024 and 2025 present and the date in 2024, the expected year is the middle one:
  // proposing the first year, the last, or the 2025 of the company in use would fail.
  for (const char* anno : {"2024", "2025"})
    ASSERT_TRUE(QFile::copy(dir_dati + "2023" + altra + ".db", dir_dati + anno + altra + ".db"));
  data_oggi = "10/03/2024";
  BACK1 w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* combo1 = w.findChild<QComboBox*>("Combo1");
  ASSERT_EQ(combo1->currentText(), "Prova srl");
  // The move is made with a key, so it passes through the combo's own handling of user input. It
  // relies on "Altra spa" standing just above "Prova srl" in the list.
  premi(combo1, Qt::Key_Up);  // the user picks "Altra spa"
  ASSERT_EQ(combo1->currentText(), "Altra spa");
  auto* combo2 = w.findChild<QComboBox*>("combo2");
  EXPECT_EQ(combo2->count(), 3);
  EXPECT_EQ(combo2->currentText(), "2024");
  EXPECT_EQ(w.findChild<QLineEdit*>("text1")->text(), "Backup archivi Altra spa 2024");
}

// A company without archives of the program's year proposes no year: the
// list offers its years with none chosen, and "OK" beeps and makes no backup
// until one is chosen.
TEST_F(FinestreBackup, ACompanyWithoutTheProgramsYearProposesNone) {
  SenzaMasterizzatore nessuno;
  QString altra;
  ASSERT_EQ(crea_azienda({"Altra spa", "Via Po 2", "Torino", "", "2022"}, &altra), EsitoCreazione::Creata);
  // The company ends up with 2022 and 2023 while the date is in 2024, so falling back on the
  // newest year present would be caught.
  ASSERT_TRUE(QFile::copy(dir_dati + "2022" + altra + ".db", dir_dati + "2023" + altra + ".db"));
  data_oggi = "10/03/2024";
  BACK1 w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* combo1 = w.findChild<QComboBox*>("Combo1");
  auto* combo2 = w.findChild<QComboBox*>("combo2");
  premi(combo1, Qt::Key_Up);
  ASSERT_EQ(combo1->currentText(), "Altra spa");
  EXPECT_EQ(combo2->count(), 2);
  EXPECT_EQ(combo2->currentIndex(), -1);
  EXPECT_EQ(combo2->currentText(), "");
  // The title keeps the space that comes before the year, and the year is empty.
  EXPECT_EQ(w.findChild<QLineEdit*>("text1")->text(), "Backup archivi Altra spa ");
  msg.beeps = 0;
  w.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(msg.mostrati.empty());  // neither done nor failed: not made

  // Nor is a company chosen when the one in use is not listed.
  dataz_lettura.ragione_sociale = "Non in elenco";
  // The name is changed before this second window is built, since the proposal is made at
  // construction. Both companies are still listed, but none is selected and so no years are
  // offered.
  BACK1 senza;
  senza.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(senza.findChild<QComboBox*>("Combo1")->count(), 2);
  EXPECT_EQ(senza.findChild<QComboBox*>("Combo1")->currentIndex(), -1);
  EXPECT_EQ(senza.findChild<QComboBox*>("combo2")->count(), 0);
}

TEST_F(FinestreBackup, TheFolderChoiceGivesTheFolderOrNothing) {
  QTemporaryDir d;
  QDir().mkpath(d.path() + "/Immagini/Sotto");
  param_lettura.percorso_immagini = d.path() + "/Immagini";
  {
    SCANN2 w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* dir1 = w.findChild<QListWidget*>("Dir1");
    // Row 0 is the current folder and row 1 is "..", so the first subfolder is row 2.
    ASSERT_GE(dir1->count(), 3);
    EXPECT_EQ(dir1->item(0)->text(), QDir::toNativeSeparators(d.path() + "/Immagini"));
    // The signal is emitted directly, which avoids working out the mouse position of the row.
    Q_EMIT dir1->itemDoubleClicked(dir1->item(2));  // "Sotto"
    w.findChild<QPushButton*>("command1")->click();
    EXPECT_EQ(cartella_scelta, QDir::toNativeSeparators(d.path() + "/Immagini/Sotto"));
  }
  {
    SCANN2 w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.findChild<QPushButton*>("Command2")->click();
    // The block above left the path of "Sotto" in this global, so the empty value shows that
    // leaving by Command2 does not keep an earlier choice.
    EXPECT_EQ(cartella_scelta, "");
  }
}

// A folder whose listing fails (EIO) is told, never shown as a folder with
// no folders in it; with nothing failed its folders are shown.
TEST_F(FinestreBackup, TheFolderChoiceTellsAFolderItCannotList) {
  QTemporaryDir d;
  QDir().mkpath(d.path() + "/Immagini/Sotto/Dentro");
  param_lettura.percorso_immagini = d.path() + "/Immagini";
  const QString sotto = QDir(d.path() + "/Immagini/Sotto").absolutePath();
  // The same steps run with the fault and without it; the second turn proves that the message and
  // the short list come from the fault and not from the setup.
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto ? "listing fails" : "control");
    msg.mostrati.clear();
    SCANN2 w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* dir1 = w.findChild<QListWidget*>("Dir1");
    ASSERT_EQ(dir1->count(), 3);
    // The last two arguments make the fault start at the first matching call and repeat at every
    // later one, so a retry by the window would fail too.
    if (guasto) simula_guasto_sistema(ChiamataSistema::Elenca, EIO, sotto, 1, 0);
    Q_EMIT dir1->itemDoubleClicked(dir1->item(2));  // "Sotto"
    simula_guasto_sistema(ChiamataSistema::Elenca, 0);
    EXPECT_EQ(dir1->item(0)->text(), QDir::toNativeSeparators(sotto));
    // Compared with guasto, so the message must appear in the failing turn and must be absent in
    // the control.
    EXPECT_EQ(mostrato(testo_elenco_fallito(sotto)), guasto);
    QStringList voci;
    // Starts at 1 to leave out the folder itself. In the failing turn ".." is still there, so the
    // user can go back up.
    for (int i = 1; i < dir1->count(); ++i) voci << dir1->item(i)->text();
    EXPECT_EQ(voci, guasto ? QStringList{".."} : QStringList({"..", "Dentro"}));
  }
}

// A drive whose free room the system does not tell (no disc in it, a
// share that does not answer) is not entered: the drive list goes back to
// the folder's drive. With nothing failed the folder list moves to it.
TEST_F(FinestreBackup, ADriveThatDoesNotAnswerIsNotEntered) {
  QTemporaryDir d;
  param_lettura.percorso_immagini = QDir(d.path()).absolutePath();
  const QString radice = QDir::toNativeSeparators(QDir::rootPath());
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto ? "the drive does not answer" : "control");
    SCANN2 w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* drive1 = w.findChild<QComboBox*>("Drive1");
    auto* dir1 = w.findChild<QListWidget*>("Dir1");
    // The root must be among the drives, otherwise the index would be -1 and the steps below would
    // test nothing.
    const int i = drive1->findText(radice);
    ASSERT_GE(i, 0);
    ASSERT_EQ(dir1->item(0)->text(), QDir::toNativeSeparators(param_lettura.percorso_immagini));
    // The drive checked as a folder first, then its free room asked.
    if (guasto) simula_guasto_sistema(ChiamataSistema::Controlla, EIO, QDir::rootPath(), 2, 1);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is emitted by hand on the next line.
    drive1->setCurrentIndex(i);
    Q_EMIT drive1->activated(i);
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    EXPECT_EQ(dir1->item(0)->text(),
              guasto ? QDir::toNativeSeparators(param_lettura.percorso_immagini) : radice);
  }
}

// Each refusal is counted by its beep, and the window must survive it. The count is never reset
// here, so it goes 1, then 2.
TEST_F(FinestreBackup, TheRestoreWindowEnablesTheOtherFolderAndRefusesEmptyFields) {
  BACK2 w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  // Shown because isVisible, checked after the refusal, is false for a window never shown.
  w.show();
  auto* text2 = w.findChild<QLineEdit*>("Text2");
  EXPECT_FALSE(text2->isEnabled());
  w.findChild<QRadioButton*>("Option2")->click();
  EXPECT_TRUE(text2->isEnabled());
  w.findChild<QPushButton*>("command2")->click();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(w.isVisible());
  // The zip does not exist, but the empty Text2 is what gets refused: with Option2 chosen the
  // other folder is required.
  w.findChild<QLineEdit*>("text1")->setText("/nessuno/backup.zip");
  w.findChild<QPushButton*>("command2")->click();
  EXPECT_EQ(msg.beeps, 2) << "Text2 empty";
  w.findChild<QRadioButton*>("Option1")->click();
  EXPECT_FALSE(text2->isEnabled());
  EXPECT_TRUE(w.findChild<QCheckBox*>("Check1")->isChecked());
}

}  // namespace
}  // namespace tarvo::test
