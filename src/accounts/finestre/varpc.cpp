/*
 * Loads the account named in text7, lets its description and opening balance be edited, and
 * registers the change. carica fills the fields and keeps the loaded record in caricato_, which
 * command1_click hands to registra_variazione along with what the fields hold. Coming back to
 * text7 empties that state, so what was loaded for one choice does not carry over to the next.
 */
#include "accounts/finestre/varpc.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "accounts/finestre/comuni.h"
#include "shell/centratura.h"
#include "shell/riga_aiuto.h"
#include "shell/fuoco.h"

namespace tarvo {

VARPC::VARPC(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("VARPC");
  setWindowTitle(QStringLiteral("Variazione Piano dei Conti"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_campi();
  crea_comandi();
  virgola_dal_tastierino(this);
  adjustSize();
  centra_finestra(this, 8);
}

void VARPC::crea_campi() {
  auto* f = new QFormLayout;
  // Enter loads the account named at once, as leaving the field does.
  text7_ = new CampoConto(varianti::tutti_i_conti(), {.invio_cerca = true}, this);
  text7_->setObjectName("text7");
  text7_->installEventFilter(this);
  connect(text7_, &CampoConto::ricerca_richiesta, this, &VARPC::carica);
  text1_ = campo_descrizione(this, "text1");
  text6_ = new CampoImporto(this);
  text6_->setObjectName("text6");
  f->addRow(QStringLiteral("Mastro/Conto/Sottoconto"), text7_);
  f->addRow(QStringLiteral("Descrizione:"), text1_);
  f->addRow(QStringLiteral("Saldo iniziale:"), text6_);
  static_cast<QVBoxLayout*>(layout())->addLayout(f);
}

void VARPC::crea_comandi() {
  const auto b = riga_pulsanti(this, static_cast<QVBoxLayout*>(layout()),
                               {{"command1", "&Registra"}, {"Command3", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &VARPC::command1_click);
  connect(b[1], &QPushButton::clicked, this, &VARPC::Command3_click);
}

// Choosing again in text7 forgets the account loaded before, so a
// registration never reaches an account other than the one shown.
bool VARPC::eventFilter(QObject* o, QEvent* e) {
  if (o == text7_ && e->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    // Returning from another window or a popup is not a new choice, so the loaded account and any
    // edits stay.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      text1_->clear();
      text6_->clear();
      caricato_ = {};
    }
  }
  return QWidget::eventFilter(o, e);
}

void VARPC::carica() {
  azzera_riga_aiuto();
  if (text7_->text().isEmpty()) return;
  // Stored before the check, so a failed look-up replaces the account loaded earlier instead of
  // leaving it in place.
  caricato_ = carica_conto_variazione(text7_->text());
  if (!caricato_.trovato) {
    rimetti_focus(text7_);
    return;
  }
  text1_->setText(caricato_.descrizione);
  text6_->imposta_valore(caricato_.saldo_iniziale);
}

void VARPC::command1_click() {
  const EsitoVariazione e = registra_variazione(caricato_, text7_->text(), text1_->text(), text6_->valore());
  // Both refusals concern the description: the focus goes to text1 and caricato_ is kept, so the
  // text can be corrected without loading the account again.
  if (e == EsitoVariazione::DescrizioneVuota || e == EsitoVariazione::DescrizioneEsistente) {
    text1_->setFocus();
    return;
  }
  if (e != EsitoVariazione::Registrata) return;
  // Reset by hand because setFocus sends no focus-in when text7 already has the focus, and
  // eventFilter would then clear nothing.
  caricato_ = {};
  text6_->clear();
  text1_->clear();
  text7_->clear();
  text7_->setFocus();
}

void VARPC::Command3_click() { close(); }

void VARPC::closeEvent(QCloseEvent* e) {
  azzera_riga_aiuto();
  QWidget::closeEvent(e);
}

}  // namespace tarvo
