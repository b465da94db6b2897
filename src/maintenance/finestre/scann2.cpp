/*
 * Lets the user walk through drives and folders and leaves the result in the global
 * cartella_scelta, which the caller reads once the window has closed. ElencoCartelle does the
 * browsing; this window sets its starting folder and turns OK into a path and cancel or close into
 * an empty string.
 */
#include "maintenance/finestre/scann2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/globali.h"
#include "core/record/parametri.h"
#include "maintenance/finestre/cartelle.h"
#include "shell/centratura.h"

namespace tarvo {

SCANN2::SCANN2(QWidget* parent) : QDialog(parent) {
  setObjectName("SCANN2");
  setWindowTitle(QStringLiteral("Selezione directory"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  auto* Drive1 = new QComboBox(this);
  Drive1->setObjectName("Drive1");
  auto* Dir1 = new QListWidget(this);
  Dir1->setObjectName("Dir1");
  Dir1->setMinimumSize(320, 200);
  g->addWidget(new QLabel(QStringLiteral("Unità"), this), 0, 0);
  g->addWidget(Drive1, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Directory"), this), 1, 0, Qt::AlignTop);
  g->addWidget(Dir1, 1, 1);
  // Owned by Dir1, its QObject parent, so it goes away with the window. It opens on the home
  // folder, which remains the starting point if the next call fails.
  cartelle_ = new ElencoCartelle(Drive1, Dir1);
  cartelle_->vai(param_lettura.percorso_immagini);  // a folder that is not there leaves the lists as they are
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &SCANN2::command1_click);
  connect(b[1], &QPushButton::clicked, this, &SCANN2::Command2_click);
  adjustSize();
  centra_finestra(this, 2);
}

void SCANN2::command1_click() {
  // Takes the folder that has been entered, shown in the first row; a subfolder merely selected,
  // without a double click, does not count.
  cartella_scelta = cartelle_->percorso();
  accept();
}

void SCANN2::Command2_click() {
  cartella_scelta.clear();
  reject();
}

void SCANN2::closeEvent(QCloseEvent* e) {
  // The close box sets no result, so it stays at Rejected and the choice is emptied. After OK the
  // test keeps the folder just stored.
  if (result() != QDialog::Accepted) cartella_scelta.clear();
  QDialog::closeEvent(e);
}

}  // namespace tarvo
