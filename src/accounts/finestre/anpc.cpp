/*
 * Dialog that takes an account name and passes it to the deletion functions, which run the tests
 * and show the messages. The name is tested when a list closes and when the field is left; the
 * button then runs the full deletion. The window only turns each outcome into clearing the field,
 * moving the focus or leaving both alone.
 */
#include "accounts/finestre/anpc.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/eliminazione_conto.h"
#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/comuni.h"
#include "shell/centratura.h"
#include "shell/riga_aiuto.h"
#include "shell/fuoco.h"

namespace tarvo {

anpc::anpc(QWidget* parent) : QDialog(parent) {
  setObjectName("anpc");
  setWindowTitle(QStringLiteral("Annullamento voce del piano dei conti"));
  // The dialog destroys itself once closed, so it must be created with new and not used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  text1_ = new CampoConto(varianti::tutti_i_conti(), {.esc_chiude = true}, this);
  text1_->setObjectName("text1");
  connect(text1_, &CampoConto::lista_chiusa, this, &anpc::dopo_lista);
  connect(text1_, &CampoConto::ricerca_richiesta, this, &anpc::uscita_campo);
  v->addWidget(text1_);
  const auto b = riga_pulsanti(this, v, {{"command1", "&Elimina"}, {"command2", "&Annulla"}});
  QPushButton* elimina = b[0];
  QPushButton* annulla = b[1];
  // Without this, Enter in the name field would press a button of the dialog.
  elimina->setAutoDefault(false);
  annulla->setAutoDefault(false);
  connect(elimina, &QPushButton::clicked, this, &anpc::command1_click);
  connect(annulla, &QPushButton::clicked, this, &anpc::command2_click);
  adjustSize();
  centra_finestra(this, 2);
}

void anpc::rimetti_fuoco() {
  rimetti_focus(text1_);
}

void anpc::dopo_lista() {
  const EsitoEliminazione e = controlla_conto_eliminabile(text1_->text());
  if (e == EsitoEliminazione::NonTrovato) rimetti_fuoco();
}

void anpc::uscita_campo() {
  azzera_riga_aiuto();
  const EsitoEliminazione e = controlla_conto_eliminabile(text1_->text());
  // Cleared so that leaving the field again finds it empty and passes; a predefined account's name
  // stays for correction.
  if (e == EsitoEliminazione::ConImporti) text1_->clear();
  if (e == EsitoEliminazione::NonTrovato || e == EsitoEliminazione::Predefinito ||
      e == EsitoEliminazione::ConImporti)
    rimetti_fuoco();
}

void anpc::command1_click() {
  const EsitoEliminazione e = elimina_conto(text1_->text());
  // A refusal or an unconfirmed deletion keeps the name in place; a deletion carried out or failed
  // in the archive empties the field.
  if (e != EsitoEliminazione::Eliminato && e != EsitoEliminazione::NonEliminato) return;
  text1_->clear();
  text1_->setFocus();
}

void anpc::command2_click() { close(); }

// Accepting or rejecting the dialog ends here, so the hint line is cleared on these ways out too.
void anpc::done(int r) {
  azzera_riga_aiuto();
  QDialog::done(r);
}

void anpc::closeEvent(QCloseEvent* e) {
  azzera_riga_aiuto();
  QDialog::closeEvent(e);
}

}  // namespace tarvo
