/*
 * Gathers a backup zip, a destination and one option from the user, passes them to
 * esegui_ripristino as a single request and shows its progress. The restore runs inside the OK
 * click itself, so the progress callback pumps events, and in_corso_ stops OK, cancel and close
 * from acting until the call returns. A refusal keeps the window open with the focus on a field.
 * Other results close it, and if the company was left suspended the global archives are opened and
 * the choice of company follows.
 */
#include "maintenance/finestre/back2.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/globali.h"
#include "maintenance/ripristino.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "startup/avvio.h"
#include "startup/uscita.h"

namespace tarvo {

BACK2::BACK2(QWidget* parent) : QDialog(parent) {
  setObjectName("BACK2");
  setWindowTitle(QStringLiteral("Ripristino archivi"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  // The controls must exist before the size is worked out, and the size must be settled before the
  // window is centred.
  adjustSize();
  centra_finestra(this, 2);
}

void BACK2::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(new QLabel(QStringLiteral("Unità e nome file di backup"), this), 0, 0, 1, 2);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("text1");
  text1_->setMinimumWidth(380);
  g->addWidget(text1_, 1, 0);
  auto* Command1 = new QPushButton(QStringLiteral("&Sfoglia"), this);
  Command1->setObjectName("Command1");
  g->addWidget(Command1, 1, 1);
  Option1_ = new QRadioButton(QStringLiteral("Posizione originale"), this);
  Option1_->setObjectName("Option1");
  Option1_->setChecked(true);
  Option2_ = new QRadioButton(QStringLiteral("Directory alternativa"), this);
  Option2_->setObjectName("Option2");
  g->addWidget(Option1_, 2, 0, 1, 2);
  g->addWidget(Option2_, 3, 0, 1, 2);
  Text2_ = new QLineEdit(this);
  Text2_->setObjectName("Text2");
  // setChecked() on Option1 emits no clicked(), so Option_click has not run: the field is disabled
  // by hand to agree with the starting choice.
  Text2_->setEnabled(false);
  g->addWidget(Text2_, 4, 0);
  auto* Command4 = new QPushButton(QStringLiteral("S&foglia"), this);
  Command4->setObjectName("Command4");
  g->addWidget(Command4, 4, 1);
  // The box has no text of its own because QCheckBox does not wrap; the long explanation goes in a
  // word-wrapped label beside it.
  Check1_ = new QCheckBox(this);
  Check1_->setObjectName("Check1");
  Check1_->setChecked(true);
  auto* testo_check1 = new QLabel(
      QStringLiteral("Ripristina dati elenco aziende: questa funzione effettua il ripristino anche dei file delle "
                     "scelte iniziali relativi a tutte le aziende aperte nel programma. Tale funzione non deve essere "
                     "selezionata se sono state create o cancellate altre aziende dopo aver eseguito la copia di "
                     "backup. Per ulteriori informazioni consultare il manuale d'uso."),
      this);
  testo_check1->setWordWrap(true);
  testo_check1->setBuddy(Check1_);
  auto* riga = new QHBoxLayout;
  riga->addWidget(Check1_, 0, Qt::AlignTop);
  riga->addWidget(testo_check1, 1);
  g->addLayout(riga, 5, 0, 1, 2);
  auto* Label2 = new QLabel(QStringLiteral("Attenzione: gli archivi saranno sostituiti con quelli di backup"), this);
  Label2->setObjectName("Label2");
  g->addWidget(Label2, 6, 0, 1, 2);
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName("ProgressBar1");
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->setValue(0);
  v->addWidget(ProgressBar1_);
  const auto b = riga_pulsanti(this, v, {{"command2", "OK"}, {"Command3", "&Annulla"}});
  // The buttons come back in the order of the list above: b[0] is OK, b[1] is "&Annulla". Both are
  // kept as members because the restore disables them.
  command2_ = b[0];
  Command3_ = b[1];
  connect(command2_, &QPushButton::clicked, this, &BACK2::command2_click);
  connect(Command3_, &QPushButton::clicked, this, &BACK2::Command3_click);
  connect(Command1, &QPushButton::clicked, this, &BACK2::Command1_click);
  connect(Command4, &QPushButton::clicked, this, &BACK2::Command4_click);
  connect(Option1_, &QRadioButton::clicked, this, &BACK2::Option_click);
  connect(Option2_, &QRadioButton::clicked, this, &BACK2::Option_click);
}

void BACK2::Command1_click() {
  const QString f = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Backup(*.zip)"));
  // A cancelled file dialog returns an empty string; the path already typed is then kept.
  if (!f.isEmpty()) text1_->setText(QDir::toNativeSeparators(f));
}

// Connected to both radio buttons and reads the state of Option2 alone, so the result is the same
// whichever was clicked.
void BACK2::Option_click() { Text2_->setEnabled(Option2_->isChecked()); }

void BACK2::Command4_click() {
  // The choice comes back through the global cartella_scelta, which SCANN2 sets on OK and empties
  // on cancel; a cancelled choice therefore empties Text2 as well.
  apri_finestra_per_nome(QStringLiteral("SCANN2"), true);
  Text2_->setText(cartella_scelta);
}

void BACK2::command2_click() {
  if (in_corso_) return;
  RichiestaRipristino r;
  // The fields show native separators while the request carries "/": on Windows D:\copie\a.zip
  // becomes D:/copie/a.zip.
  r.zip = QDir::fromNativeSeparators(text1_->text());
  r.alternativa = Option2_->isChecked();
  r.cartella = QDir::fromNativeSeparators(Text2_->text());
  r.con_dataz = Check1_->isChecked();
  in_corso_ = true;
  command2_->setEnabled(false);
  Command3_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const RisultatoRipristino esito = esegui_ripristino(r, [this](int v) {
    ProgressBar1_->setValue(v);
    // Lets the bar repaint during the restore. User input is held back rather than handled, so no
    // click can start something else halfway through.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  QApplication::restoreOverrideCursor();
  // Must be cleared before accept(), since closeEvent refuses a close while it is set.
  in_corso_ = false;
  command2_->setEnabled(true);
  Command3_->setEnabled(true);
  if (esito.esito == EsitoRipristino::Rifiutato) {
    // The refusal names its field: "Text2" sends the focus to the folder, any other name to the
    // zip path.
    rimetti_focus(esito.campo == QLatin1String("Text2") ? Text2_ : text1_);
    return;
  }
  accept();
  // The company was closed on half-moved files: nothing opens until the
  // restore's list is ended (the user may try again, or leave the program),
  // then the company is chosen again.
  if (esito.sospeso) {
    if (!apri_archivi_globali()) termina_programma();
    apri_finestra_per_nome(QStringLiteral("SCELTA"), true);
  }
}

void BACK2::Command3_click() {
  if (!in_corso_) reject();
}

void BACK2::closeEvent(QCloseEvent* e) {
  if (in_corso_) e->ignore();
  else QDialog::closeEvent(e);
}

}  // namespace tarvo
