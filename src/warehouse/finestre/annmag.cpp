/*
 * Lets the user look up an article by its code and delete it. The field's signals and Enter lead
 * to cerca, which shows the description. The delete button passes the text of the field straight
 * to elimina_articolo, so the deletion does not depend on an earlier look-up.
 */
#include "warehouse/finestre/annmag.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/interazione.h"
#include "core/record/magazzino.h"
#include "shell/centratura.h"
#include "shell/riga_aiuto.h"
#include "warehouse/articoli.h"
#include "warehouse/finestre/campo_articolo.h"

namespace tarvo {

ANNMAG::ANNMAG(QWidget* parent) : QDialog(parent) {
  setObjectName("ANNMAG");
  setWindowTitle(QStringLiteral("Annullamento articolo di magazzino"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(new QLabel(QStringLiteral("Codice articolo"), this), 0, 0);
  text1_ = new CampoArticolo(TastiArticolo::F5F6F7, this);
  text1_->setObjectName("text1");
  g->addWidget(text1_, 0, 1);
  Label2_ = new QLabel(this);
  Label2_->setObjectName("Label2");
  Label2_->setMinimumWidth(240);
  g->addWidget(Label2_, 1, 1);
  connect(text1_, &CampoArticolo::controllo_richiesto, this, &ANNMAG::cerca);
  connect(text1_, &CampoArticolo::lista_chiusa, this, &ANNMAG::cerca);
  // Enter shows the article of the code typed at once, as leaving the field does.
  connect(text1_, &QLineEdit::returnPressed, this, &ANNMAG::cerca);
  const auto b = riga_pulsanti(this, v, {{"command1", "&Elimina"}, {"command2", "&Annulla"}});
  // Buttons in a QDialog are auto-default, so without this Enter in the code field could press
  // "&Elimina" instead of just looking the article up.
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &ANNMAG::command1_click);
  connect(b[1], &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  centra_finestra(this, 2);
}

void ANNMAG::cerca() {
  (void)leggi_articolo_del_campo(text1_, Label2_);  // a code not found is told by the field
}

void ANNMAG::command1_click() {
  // Registrato also stands for a completed deletion. After any other result the code and
  // description stay on screen.
  if (elimina_articolo(text1_->text()) != EsitoArticolo::Registrato) return;
  text1_->clear();
  Label2_->clear();
  text1_->setFocus();
}

// Closing and rejecting both pass through here, so the hint line is emptied even when the field
// has not done it.
void ANNMAG::done(int r) {
  azzera_riga_aiuto();
  QDialog::done(r);
}

}  // namespace tarvo
