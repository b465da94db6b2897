/*
 * Copies the chosen kinds of archive from the company in use into a year of another company.
 * Choosing a company fills the list of its years, and OK packs both texts and the four boxes into
 * one request for copia_archivi, which may call back for a password. The window closes when the
 * copy is done or cannot be made, and other results leave it open for another try. Closing it
 * reads the company in use back into the shared record.
 */
#include "maintenance/finestre/copiapc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "maintenance/copia_archivi.h"
#include "shell/centratura.h"
#include "startup/finestre/pass.h"

namespace tarvo {

copiapc::copiapc(QWidget* parent) : QDialog(parent) {
  setObjectName("copiapc");
  setWindowTitle(QStringLiteral("Copia archivi"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  Combo1_->addItems(aziende_destinazione());
  Combo1_->setCurrentIndex(-1);
  adjustSize();
  centra_finestra(this, 2);
}

void copiapc::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* Label3 = new QLabel(QStringLiteral("Copia archivi dall'azienda corrente"), this);
  Label3->setObjectName("Label3");
  v->addWidget(Label3);
  auto* g = new QGridLayout;
  v->addLayout(g);
  auto* Label1 = new QLabel(QStringLiteral("All'azienda"), this);
  Label1->setObjectName("Label1");
  Combo1_ = new QComboBox(this);
  Combo1_->setObjectName("Combo1");
  Combo1_->setEditable(true);
  Combo1_->setInsertPolicy(QComboBox::NoInsert);
  Combo1_->setMinimumWidth(320);
  auto* Label2 = new QLabel(QStringLiteral("Anno di lavoro"), this);
  Label2->setObjectName("Label2");
  Combo2_ = new QComboBox(this);
  Combo2_->setObjectName("Combo2");
  Combo2_->setEditable(true);
  Combo2_->setInsertPolicy(QComboBox::NoInsert);
  g->addWidget(Label1, 0, 0);
  g->addWidget(Combo1_, 0, 1);
  g->addWidget(Label2, 1, 0);
  g->addWidget(Combo2_, 1, 1, Qt::AlignLeft);
  // Makes a box that starts checked and appends it to the column, so the order of the calls below
  // is the order on screen.
  auto casella = [this, v](const char* nome, const char* testo) {
    auto* c = new QCheckBox(QString::fromUtf8(testo), this);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(true);
    v->addWidget(c);
    return c;
  };
  Check4_ = casella("Check4", "Piano dei conti");
  Check1_ = casella("Check1", "Clienti");
  Check2_ = casella("Check2", "Fornitori");
  Check9_ = casella("Check9", "Magazzino");
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &copiapc::command1_click);
  connect(b[1], &QPushButton::clicked, this, &copiapc::Command2_click);
  connect(Combo1_, &QComboBox::activated, this, &copiapc::Combo1_click);
  connect(Check4_, &QCheckBox::clicked, this, &copiapc::Check4_click);
}

void copiapc::Combo1_click() {
  if (Combo1_->currentText().isEmpty()) return;
  Combo2_->clear();
  // Stays -1, meaning no year selected, unless anni_destinazione proposes one. The index is
  // applied after addItems() because it refers to the items just added.
  int scelto = -1;
  Combo2_->addItems(anni_destinazione(Combo1_->currentText(), &scelto));
  Combo2_->setCurrentIndex(scelto);
}

// The boxes are disabled but not unchecked: with Check4 off and Check1 left on, the request
// carries false for the first and true for the second. Turning Check4 on again brings back the
// earlier choices.
void copiapc::Check4_click() {
  Check1_->setEnabled(Check4_->isChecked());
  Check2_->setEnabled(Check4_->isChecked());
}

void copiapc::command1_click() {
  // Filled by position: company, year, then Check4, Check1, Check2, Check9. This is not the
  // numeric order of the boxes, and a swap between them would still compile.
  const RichiestaCopia r{Combo1_->currentText(), Combo2_->currentText(), Check4_->isChecked(), Check1_->isChecked(),
                         Check2_->isChecked(), Check9_->isChecked()};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EsitoCopia esito =
      copia_archivi(r, [this](const QString& memorizzata) {
        // The wait cursor is taken off while the password is asked and put back afterwards.
        // Override cursors are stacked, so this pair must balance, or the restore after the copy
        // would remove the wrong one or leave one behind.
        QApplication::restoreOverrideCursor();
        const bool data = chiedi_password_operazione(memorizzata, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return data;
      });
  QApplication::restoreOverrideCursor();
  if (esito == EsitoCopia::Fatta || esito == EsitoCopia::NonEffettuabile) close();
}

// Leaves through close(), so that closeEvent runs and the shared record is read again.
void copiapc::Command2_click() { close(); }

void copiapc::closeEvent(QCloseEvent* e) {
  // The shared company record holds the company in use again.
  (void)rileggi_azienda_in_uso(958);  // a failure told; the buffer keeps the company in use
  QDialog::closeEvent(e);
}

}  // namespace tarvo
