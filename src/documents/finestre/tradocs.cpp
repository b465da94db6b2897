/*
 * Asks for confirmation before pending documents are carried from the previous year to the working
 * year. The constructor builds a warning with both years, a check box for each kind of document,
 * checked at the start, and the two buttons. OK hands the state of the boxes to the transfer and
 * closes the dialog; the other button closes it with nothing transferred.
 */
#include "documents/finestre/tradocs.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "documents/trasferimento_documenti.h"
#include "duedates/finestre/campi.h"
#include "shell/centratura.h"

namespace tarvo {

TRADOCS::TRADOCS(QWidget* parent) : QDialog(parent) {
  setObjectName("TRADOCS");
  setWindowTitle(QStringLiteral("Trasferimento documenti sospesi"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The crea_ methods take this layout back with an unchecked cast, so it must exist before they
  // run.
  new QVBoxLayout(this);
  crea_avviso();
  crea_caselle();
  crea_pulsanti();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 2);
}

void TRADOCS::crea_avviso() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  QLabel* attenzione = etichetta_nominata(this, "Label1", QStringLiteral("ATTENZIONE"));
  QFont f = attenzione->font();
  f.setBold(true);
  attenzione->setFont(f);
  attenzione->setAlignment(Qt::AlignHCenter);
  v->addWidget(attenzione);
  QLabel* una_volta =
      etichetta_nominata(this, "Label2", QStringLiteral("L'operazione può essere effettuata una sola volta"));
  una_volta->setAlignment(Qt::AlignHCenter);
  v->addWidget(una_volta);
  auto* anni = new QHBoxLayout;
  anni->addWidget(etichetta_nominata(this, "Label3", QStringLiteral("Trasferimento documenti sospesi dall'anno")));
  anni->addWidget(etichetta_nominata(this, "Label4", anno_precedente()));
  anni->addWidget(etichetta_nominata(this, "Label5", QStringLiteral("all'anno")));
  anni->addWidget(etichetta_nominata(this, "Label6", anno_lavoro));
  anni->addStretch();
  v->addLayout(anni);
}

void TRADOCS::crea_caselle() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  const auto casella = [this, v](const char* nome, const char* testo) {
    auto* c = new QCheckBox(QString::fromUtf8(testo), this);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(true);
    v->addWidget(c);
    return c;
  };
  Check2_ = casella("Check2", "Offerte (preventivi)");
  Check1_ = casella("Check1", "Conferme ordine");
  Check4_ = casella("Check4", "Ordini a fornitori");
}

void TRADOCS::crea_pulsanti() {
  const auto b = riga_pulsanti(this, static_cast<QVBoxLayout*>(layout()),
                               {{"command1", "OK"}, {"Command2", "&Annulla"}});
  // Push buttons in a dialog are auto-default, so Enter on a check box could press one. Switched
  // off, none is picked that way.
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &TRADOCS::command1_click);
  connect(b[1], &QPushButton::clicked, this, &QDialog::reject);
}

void TRADOCS::command1_click() {
  // Override cursors stack, so this one needs its own restore, done before the dialog closes.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The arguments are plain flags and a swap would still compile: quotes, order confirmations,
  // supplier orders, in the order of the boxes on screen.
  documenti::trasferisci_documenti_sospesi(Check2_->isChecked(), Check1_->isChecked(), Check4_->isChecked());
  QApplication::restoreOverrideCursor();
  accept();
}

}  // namespace tarvo
