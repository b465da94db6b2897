/*
 * Shows the counters in a window that opens locked and is unlocked by its change button. The
 * constructor builds the controls, then loads the stored numbers into them and into letti_. OK
 * hands both the loaded and the edited numbers to salva_progressivi, but only after unlocking;
 * cancelling just closes.
 */
#include "params/finestre/progres.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "shell/centratura.h"

namespace tarvo {

PROGRES::PROGRES(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("PROGRES");
  setWindowTitle(QStringLiteral("Progressivi contabili"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Must come first: the crea_ methods append to layout() and cast it to QVBoxLayout.
  new QVBoxLayout(this);
  crea_campi();
  crea_mesi();
  crea_comandi();
  imposta_modifica(false);
  // Needs the fields and month labels already built, since it writes through their pointers;
  // read-only spin boxes still accept setValue.
  carica();
  adjustSize();
  centra_finestra(this, 8);
}

void PROGRES::crea_campi() {
  auto* griglia = new QGridLayout;
  for (int i = 0; i < NUM_PROGRESSIVI; ++i) {
    const CampoProgressivo& c = campi_progressivi[i];
    auto* etichetta = new QLabel(QString::fromLatin1(c.etichetta), this);
    auto* campo = new QSpinBox(this);
    campo->setObjectName(QString::fromLatin1(c.controllo));
    // QSpinBox stops at 99 by default and would clamp larger counters. A negative stored value
    // would show as 0, while letti_ keeps the number as read.
    campo->setRange(0, std::numeric_limits<int32_t>::max());
    campo->setButtonSymbols(QAbstractSpinBox::NoButtons);
    campo->setAlignment(Qt::AlignRight);
    etichetta->setBuddy(campo);
    // Two counters per row, each taking a label and a field column: i = 3 lands in row 1, columns
    // 2 and 3.
    griglia->addWidget(etichetta, i / 2, (i % 2) * 2);
    griglia->addWidget(campo, i / 2, (i % 2) * 2 + 1);
    campi_[i] = campo;
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(griglia);
}

void PROGRES::crea_mesi() {
  auto* intestazione =
      new QLabel(QStringLiteral("Iva acquisti                Iva vendite          Giornale cont."), this);
  intestazione->setObjectName("Label9");
  layout()->addWidget(intestazione);
  auto* riga = new QHBoxLayout;
  ria1_ = new QLabel(this);
  ria1_->setObjectName("ria(1)");
  riv1_ = new QLabel(this);
  riv1_->setObjectName("riv(1)");
  riga->addWidget(ria1_);
  riga->addWidget(riv1_);
  riga->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

void PROGRES::crea_comandi() {
  auto* riga = new QHBoxLayout;
  Command1_ = new QPushButton(QStringLiteral("&Variazione"), this);
  Command1_->setObjectName("Command1");
  command2_ = new QPushButton(QStringLiteral("OK"), this);
  command2_->setObjectName("command2");
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName("Command3");
  riga->addWidget(Command1_);
  riga->addWidget(command2_);
  riga->addWidget(annulla);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  connect(Command1_, &QPushButton::clicked, this, &PROGRES::Command1_click);
  connect(command2_, &QPushButton::clicked, this, &PROGRES::command2_click);
  connect(annulla, &QPushButton::clicked, this, &PROGRES::Command3_click);
}

void PROGRES::carica() {
  const StatoProgressivi st = leggi_progressivi();
  letti_ = st.valori;
  for (int i = 0; i < NUM_PROGRESSIVI; ++i) campi_[i]->setValue(st.valori[i]);
  ria1_->setText(st.mese_acquisti);
  riv1_->setText(st.mese_vendite);
}

// Viewing: grey read-only fields; changing: editable fields on the normal
// background.
void PROGRES::imposta_modifica(bool modifica) {
  for (QSpinBox* c : campi_) {
    c->setReadOnly(!modifica);
    QPalette p = c->palette();
    // palette() here is the window's own, which never turns grey, so unlocking restores the normal
    // background.
    p.setColor(QPalette::Base, modifica ? palette().color(QPalette::Base) : QColor(224, 224, 224));
    c->setPalette(p);
  }
  // The button's enabled state doubles as the mode flag: command2_click reads disabled as "changes
  // allowed".
  Command1_->setEnabled(!modifica);
}

void PROGRES::Command1_click() {
  imposta_modifica(true);
  command2_->setFocus();
}

void PROGRES::command2_click() {
  if (!Command1_->isEnabled()) {
    std::array<int32_t, NUM_PROGRESSIVI> nuovi{};
    for (int i = 0; i < NUM_PROGRESSIVI; ++i) {
      // Commits text still being typed, so that value() matches what the field shows.
      campi_[i]->interpretText();
      nuovi[i] = campi_[i]->value();
    }
    salva_progressivi(letti_, nuovi);
  }
  close();
}

void PROGRES::Command3_click() { close(); }

}  // namespace tarvo
