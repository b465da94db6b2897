/*
 * Shows a single account of the chart for reading. text1 asks for a look-up through
 * ricerca_richiesta, cerca passes the name to vista_conto, and the texts of the VistaConto it
 * returns go straight into the labels. The constructor sets the layout first, since crea_campo and
 * crea_valori fetch it with layout() and cast it to QFormLayout.
 */
#include "accounts/finestre/vispc.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

#include "accounts/finestre/campo_conto.h"
#include "accounts/vista_conto.h"
#include "core/base/interazione.h"
#include "shell/centratura.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

VISPC::VISPC(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("VISPC");
  setWindowTitle(QStringLiteral("Piano dei Conti"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QFormLayout(this);
  crea_campo();
  crea_valori();
  adjustSize();
  centra_finestra(this, 8);
}

void VISPC::crea_campo() {
  text1_ = new CampoConto(varianti::tutti_i_conti(),
                          {.f9 = true, .esc_chiude = true, .invio_cerca = true, .cerca_dopo_lista = true}, this);
  text1_->setObjectName("text1");
  connect(text1_, &CampoConto::ricerca_richiesta, this, &VISPC::cerca);
  static_cast<QFormLayout*>(layout())->addRow(QStringLiteral("Descrizione "), text1_);
}

QLabel* VISPC::valore(const char* nome) {
  auto* l = new QLabel(this);
  l->setObjectName(QString::fromLatin1(nome));
  // The labels are still empty when adjustSize runs, so this width is what reserves room for the
  // values.
  l->setMinimumWidth(160);
  return l;
}

void VISPC::crea_valori() {
  auto* f = static_cast<QFormLayout*>(layout());
  Label15_ = valore("Label15");
  Label16_ = valore("Label16");
  Label17_ = valore("Label17");
  Label18_ = valore("Label18");
  Label4_ = valore("Label4");
  Label3_ = valore("Label3");
  for (QLabel* l : {Label15_, Label16_, Label17_, Label18_}) l->setAlignment(Qt::AlignRight);
  f->addRow(QStringLiteral("Saldo iniziale:"), Label15_);
  f->addRow(QStringLiteral("Prog. Dare:"), Label16_);
  f->addRow(QStringLiteral("Prog. Avere:"), Label17_);
  f->addRow(QStringLiteral("Saldo finale:"), Label18_);
  f->addRow(QStringLiteral("Mastro:"), Label4_);
  // Unlike the other captions, this one is built by hand and kept in Label2_, so cerca can hide it
  // together with its value.
  Label2_ = new QLabel(QStringLiteral("Conto:"), this);
  Label2_->setObjectName("Label2");
  f->addRow(Label2_, Label3_);
}

void VISPC::cerca() {
  azzera_riga_aiuto();
  // Emptied before either early return, so an empty or unknown name never leaves the previous
  // account's figures on show.
  for (QLabel* l : {Label15_, Label16_, Label17_, Label18_, Label3_, Label4_}) l->clear();
  if (text1_->text().isEmpty()) return;
  const VistaConto v = vista_conto(text1_->text());
  if (!v.trovato) {
    messaggi().beep();
    return;
  }
  Label15_->setText(v.saldo_iniziale);
  Label16_->setText(v.progressivo_dare);
  Label17_->setText(v.progressivo_avere);
  Label18_->setText(v.saldo_finale);
  Label4_->setText(v.mastro);
  Label3_->setText(v.conto);
  Label2_->setVisible(v.mostra_conto);
  Label3_->setVisible(v.mostra_conto);
}

// Escape arrives here when the focused child has not taken it for itself.
void VISPC::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void VISPC::closeEvent(QCloseEvent* e) {
  azzera_riga_aiuto();
  QWidget::closeEvent(e);
}

}  // namespace tarvo
