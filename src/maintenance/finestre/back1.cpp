/*
 * Builds the backup dialog in code and runs one backup at a time from it. The choices are gathered
 * into a RichiestaBackup, and esegui_backup makes the zip while its callback moves the bar. A
 * folder backup ends there; for a CD the zip goes on to the writer, whose events close the job
 * and, on success only, record the backup. From the start to the last of these steps in_corso_
 * stays true and holds off OK, Annulla, Escape and the closing of the window.
 */
#include "maintenance/finestre/back1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "maintenance/backup.h"
#include "maintenance/finestre/cartelle.h"
#include "maintenance/masterizzatore.h"
#include "shell/centratura.h"
#include "startup/scelta.h"
#include "core/record/aziende.h"

namespace tarvo {

BACK1::BACK1(QWidget* parent) : QDialog(parent) {
  setObjectName("BACK1");
  setWindowTitle(QStringLiteral("Backup archivi"));
  // The dialog deletes itself once closed, so it must be created with new and its pointer not used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  // The order matters: the loaders fill controls that must already exist, and the centring needs
  // the final size that adjustSize gives.
  crea_controlli();
  carica_aziende();
  carica_masterizzatori();
  stato_cd();
  adjustSize();
  centra_finestra(this, 2);
}

void BACK1::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  auto etichetta = [this](const QString& testo) { return new QLabel(testo, this); };
  auto nomina = [](QWidget* w, const char* nome) {
    w->setObjectName(nome);
    return w;
  };
  Combo1_ = new QComboBox(this);
  nomina(Combo1_, "Combo1");
  combo2_ = new QComboBox(this);
  nomina(combo2_, "combo2");
  text1_ = new QLineEdit(this);
  nomina(text1_, "text1");
  text1_->setMinimumWidth(360);
  g->addWidget(etichetta(QStringLiteral("Azienda")), 0, 0);
  g->addWidget(Combo1_, 0, 1, 1, 3);
  g->addWidget(etichetta(QStringLiteral("Anno")), 1, 0);
  g->addWidget(combo2_, 1, 1);
  g->addWidget(etichetta(QStringLiteral("Nome file di backup")), 2, 0);
  g->addWidget(text1_, 2, 1, 1, 3);
  Drive1_ = new QComboBox(this);
  nomina(Drive1_, "Drive1");
  Dir1_ = new QListWidget(this);
  nomina(Dir1_, "Dir1");
  Dir1_->setMinimumHeight(140);
  etichette_cartella_[0] = etichetta(QStringLiteral("Unità"));
  etichette_cartella_[1] = etichetta(QStringLiteral("Directory"));
  g->addWidget(etichette_cartella_[0], 3, 0);
  g->addWidget(Drive1_, 3, 1, 1, 3);
  g->addWidget(etichette_cartella_[1], 4, 0, Qt::AlignTop);
  g->addWidget(Dir1_, 4, 1, 1, 3);
  // Built after the two widgets it works on. The signal is connected only afterwards, so a drive
  // change signalled during construction does not reach Drive1_change.
  cartelle_ = new ElencoCartelle(Drive1_, Dir1_);
  connect(cartelle_, &ElencoCartelle::unita_cambiata, this, &BACK1::Drive1_change);
  check2_ = new QCheckBox(QStringLiteral("Backup degli archivi comuni"), this);
  nomina(check2_, "check2");
  check2_->setChecked(true);
  Check1_ = new QCheckBox(QStringLiteral("Multivolume"), this);
  nomina(Check1_, "Check1");
  Check3_ = new QCheckBox(QStringLiteral("Backup di tutti gli archivi della directory di Tarvo"), this);
  nomina(Check3_, "Check3");
  Check4_ = new QCheckBox(QStringLiteral("Backup su masterizzatore "), this);
  nomina(Check4_, "Check4");
  g->addWidget(check2_, 5, 0, 1, 2);
  g->addWidget(Check1_, 5, 2, 1, 2);
  g->addWidget(Check3_, 6, 0, 1, 4);
  g->addWidget(Check4_, 7, 0, 1, 4);
  cboDevices_ = new QComboBox(this);
  nomina(cboDevices_, "cboDevices");
  cboWriteSpeed_ = new QComboBox(this);
  nomina(cboWriteSpeed_, "cboWriteSpeed");
  text90_ = new QLineEdit(this);
  nomina(text90_, "text90");
  text90_->setMaxLength(32);
  etichette_cd_[0] = etichetta(QStringLiteral("Drive"));
  etichette_cd_[1] = etichetta(QStringLiteral("Velocità"));
  etichette_cd_[2] = etichetta(QStringLiteral("Etichetta di volume"));
  g->addWidget(etichette_cd_[0], 8, 0);
  g->addWidget(cboDevices_, 8, 1, 1, 3);
  g->addWidget(etichette_cd_[1], 9, 0);
  g->addWidget(cboWriteSpeed_, 9, 1);
  g->addWidget(etichette_cd_[2], 10, 0);
  g->addWidget(text90_, 10, 1, 1, 3);
  // With the box hidden the user cannot tick Check4_, which starts unticked, so command1_click
  // takes the folder path.
  if (versione_windows == QLatin1String("Vista")) {
    for (QWidget* w : std::initializer_list<QWidget*>{Check4_, cboDevices_, cboWriteSpeed_, text90_, etichette_cd_[0],
                                                     etichette_cd_[1], etichette_cd_[2]})
      w->hide();
  }
  ProgressBar1_ = new QProgressBar(this);
  nomina(ProgressBar1_, "ProgressBar1");
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->setValue(0);
  v->addWidget(ProgressBar1_);
  Label50_ = new QLabel(this);
  nomina(Label50_, "Label50");
  v->addWidget(Label50_);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  command1_ = b[0];
  Command2_ = b[1];
  connect(command1_, &QPushButton::clicked, this, &BACK1::command1_click);
  connect(Command2_, &QPushButton::clicked, this, &BACK1::Command2_click);
  // activated and clicked come only from the user, not from setCurrentIndex or setChecked. Code
  // that changes a choice must therefore call the matching slot itself, as the loaders do.
  connect(Combo1_, &QComboBox::activated, this, &BACK1::Combo1_click);
  connect(combo2_, &QComboBox::activated, this, &BACK1::combo2_click);
  connect(Check3_, &QCheckBox::clicked, this, &BACK1::Check3_click);
  connect(Check4_, &QCheckBox::clicked, this, &BACK1::Check4_click);
  connect(cboDevices_, &QComboBox::activated, this, &BACK1::cboDevices_click);
}

void BACK1::carica_aziende() {
  Combo1_->addItems(elenco_aziende());
  // addItems on an empty combo box selects its first entry, hence the reset to -1.
  Combo1_->setCurrentIndex(-1);  // a company only when the one in use is listed
  const int i = Combo1_->findText(dataz_lettura.ragione_sociale);
  if (i >= 0) {
    Combo1_->setCurrentIndex(i);
    Combo1_click();
  }
  // Combo1_click has already chosen the year of the program's date; the working year, if listed,
  // takes its place. With 2023 and 2024 listed, a date in 2024 and anno_lavoro 2023, the box goes
  // from 2024 to 2023, and the name is proposed again to match.
  const int a = combo2_->findText(anno_lavoro);
  if (a >= 0) combo2_->setCurrentIndex(a);
  text1_->setText(nome_backup_proposto(Combo1_->currentText(), combo2_->currentText()));
}

void BACK1::carica_masterizzatori() {
  cboDevices_->clear();
  masterizzatore_ = -1;
  if (versione_windows == QLatin1String("Vista")) return;
  // The position in this list is the index later given to scegli, so the entries must keep the
  // order they came in.
  cboDevices_->addItems(elenco_masterizzatori(masterizzatore_cd()));
  if (cboDevices_->count() > 0) {
    cboDevices_->setCurrentIndex(0);
    cboDevices_click();
  }
}

void BACK1::cboDevices_click() {
  const int i = cboDevices_->currentIndex();
  // The condition covers both tests: a missing choice or a writer that scegli refuses gives -1,
  // and carica_velocita then works from a maximum of 0.
  masterizzatore_ = i >= 0 && masterizzatore_cd().scegli(i) ? i : -1;
  carica_velocita();
}

void BACK1::carica_velocita() {
  cboWriteSpeed_->clear();
  // Each entry carries its speed as item data, which avvia_scrittura_cd reads back; the text is
  // for display only.
  for (const auto& [testo, velocita] : elenco_velocita(masterizzatore_ >= 0 ? masterizzatore_cd().velocita_massima() : 0))
    cboWriteSpeed_->addItem(testo, velocita);
  cboWriteSpeed_->setCurrentIndex(0);
}

// An empty company leaves years and name as they are. Otherwise the years are rebuilt and the
// proposed name replaces whatever was typed in text1_.
void BACK1::Combo1_click() {
  const QString azienda = Combo1_->currentText();
  if (azienda.isEmpty()) return;
  combo2_->clear();
  RecAzienda record;
  combo2_->addItems(anni_azienda(azienda, 1294, &record));
  combo2_->setCurrentIndex(-1);  // a year only when the program's year is listed
  // The year of the program's date (as the clock stood at start-up).
  const int a = combo2_->findText(data_oggi.right(4));
  if (a >= 0) combo2_->setCurrentIndex(a);
  text1_->setText(nome_backup_proposto(azienda, combo2_->currentText()));
}

void BACK1::combo2_click() { text1_->setText(nome_backup_proposto(Combo1_->currentText(), combo2_->currentText())); }

// A name typed by hand is lost either way: unticking proposes one from company and year again, it
// does not bring back the earlier text.
void BACK1::Check3_click() {
  text1_->setText(Check3_->isChecked() ? QString::fromUtf8(NOME_BACKUP_CARTELLA)
                                       : nome_backup_proposto(Combo1_->currentText(), combo2_->currentText(), true));
}

// Folder and CD exclude each other, so one group of controls is enabled while the other is not.
void BACK1::stato_cd() {
  const bool cd = Check4_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{cboDevices_, cboWriteSpeed_, text90_, etichette_cd_[0],
                                                   etichette_cd_[1], etichette_cd_[2]})
    w->setEnabled(cd);
  for (QWidget* w : std::initializer_list<QWidget*>{Drive1_, Dir1_, etichette_cartella_[0], etichette_cartella_[1]})
    w->setEnabled(!cd);
  // A disabled box keeps its tick, so it is cleared here; leaving the CD does not put the tick
  // back.
  if (cd) Check1_->setChecked(false);
  Check1_->setEnabled(!cd);
}

void BACK1::Check4_click() { stato_cd(); }

void BACK1::Drive1_change(const QString& unita) {
  // Follows the drive at every change, over the user's own choice: "a:" ticks multivolume, "C:\"
  // unticks it.
  Check1_->setChecked(unita.compare(QLatin1String("A:\\"), Qt::CaseInsensitive) == 0 ||
                      unita.compare(QLatin1String("A:"), Qt::CaseInsensitive) == 0);
}

// The flag is needed besides the buttons, because Escape and the window's close button do not pass
// through them.
void BACK1::occupato(bool si) {
  in_corso_ = si;
  command1_->setEnabled(!si);
  Command2_->setEnabled(!si);
}

void BACK1::command1_click() {
  if (in_corso_) return;
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->setValue(0);
  const bool cd = Check4_->isChecked();
  // The writer is checked only when the form is complete and the name valid; otherwise the request
  // goes on to esegui_backup as it is. A failed check returns before occupato(true), so there is
  // nothing to release.
  if (cd && !Combo1_->currentText().isEmpty() && !combo2_->currentText().isEmpty() && !text1_->text().isEmpty() &&
      nome_backup_valido(text1_->text()) && !controlla_masterizzatore(masterizzatore_cd(), masterizzatore_))
    return;
  RichiestaBackup r;
  r.azienda = Combo1_->currentText();
  r.anno = combo2_->currentText();
  r.nome = text1_->text();
  r.cartella = QDir::fromNativeSeparators(cartelle_->percorso());
  r.comuni = check2_->isChecked();
  // Drive A: forces multivolume even if the user unticked it, then the CD clears it, so the CD
  // wins when both apply. r.multivolume must be read after both lines.
  if (cartelle_->unita().startsWith(QLatin1String("A:"), Qt::CaseInsensitive)) Check1_->setChecked(true);
  if (cd) Check1_->setChecked(false);
  r.multivolume = Check1_->isChecked();
  r.tutta = Check3_->isChecked();
  r.cd = cd;
  // Must precede esegui_backup: its callback processes events, and the window must already refuse
  // to close.
  occupato(true);
  if (cd) {
    Label50_->setText(QStringLiteral("Compressione file"));
    // Painted at once, since control does not return to the event loop before the compression.
    Label50_->repaint();
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const RisultatoBackup esito = esegui_backup(r, [this](int v) {
    ProgressBar1_->setValue(v);
    // Keeps the window drawn during the work, while clicks and keys are held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  QApplication::restoreOverrideCursor();
  ProgressBar1_->setValue(0);
  Label50_->clear();
  if (esito.esito == EsitoBackup::Rifiutato && !esito.campo.isEmpty()) text1_->setFocus();
  // Only a CD backup whose zip was made goes past this point, and it stays busy until
  // scrittura_finita.
  if (!cd || esito.esito != EsitoBackup::Fatto) {
    occupato(false);
    return;
  }
  // The disc: "BK.DAT" and the log entry follow it.
  zip_temporaneo_ = esito.file_zip;
  // Kept in a member because completato reads it when the writing ends, and the local result may
  // be gone by then.
  anni_cd_ = esito.anni;
  avvia_scrittura_cd(r.azienda);
}

// The handlers capture this, so the dialog must outlive the writing, which in_corso_ ensures by
// refusing to close. Each way to end, error, completion or a refused start, restores the wait
// cursor set here and calls scrittura_finita; a new one must do both, or the dialog stays locked.
void BACK1::avvia_scrittura_cd(const QString& azienda) {
  Label50_->setText(QStringLiteral("Scrittura su disco"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MasterizzatoreCd::Eventi eventi;
  // Halved with integer division: 75 shows as 37, and 100 as 50 until completato fills the bar.
  eventi.avanzamento = [this](int v) { ProgressBar1_->setValue(v / 2); };
  eventi.errore = [this](int stato, int codice) {
    QApplication::restoreOverrideCursor();
    mostra_messaggio(testo_errore_scrittura_cd(stato, codice, masterizzatore_cd().errore_esteso()), 48,
                     QStringLiteral("Operazione di scrittura non effettuata causa errore"));
    scrittura_finita();
  };
  // The company is captured by copy, since the parameter refers to a local of command1_click. The
  // backup is registered only here, so a failed writing leaves no date.
  eventi.completato = [this, azienda] {
    ProgressBar1_->setValue(100);
    QApplication::restoreOverrideCursor();
    mostra_messaggio(QStringLiteral("Operazione di scrittura su CD completata"), 64,
                     QString::fromUtf8(TITOLO_PROGRAMMA));
    (void)registra_backup(azienda, anni_cd_);  // a date not written is told there; the disc is written
    scrittura_finita();
  };
  if (!masterizzatore_cd().avvia(zip_temporaneo_, "/" + text1_->text() + ".zip", etichetta_volume(text90_->text()),
                                 cboWriteSpeed_->currentData().toInt(), eventi)) {
    QApplication::restoreOverrideCursor();
    mostra_messaggio(QStringLiteral("Disc Write could not be started."), 16, QString::fromUtf8(TITOLO_PROGRAMMA));
    scrittura_finita();
  }
}

// Unlocks the dialog but leaves it open, so another backup can be started.
void BACK1::scrittura_finita() {
  Label50_->clear();
  ProgressBar1_->setValue(0);
  occupato(false);
}

void BACK1::Command2_click() {
  if (!in_corso_) reject();
}

void BACK1::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps the window open, and with it the object the handlers point to.
  if (in_corso_) e->ignore();
  else QDialog::closeEvent(e);
}

void BACK1::keyPressEvent(QKeyEvent* e) {
  // QDialog turns Escape into reject(), so the refusal in closeEvent is not enough; other keys
  // work as usual.
  if (e->key() == Qt::Key_Escape && in_corso_) return;
  QDialog::keyPressEvent(e);
}

}  // namespace tarvo
