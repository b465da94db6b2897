/*
 * Collects the choices for printing the chart of accounts and runs the print on OK. stampa()
 * copies the ticks into the options, lets stampa_piano_conti() write on the shared print surface,
 * then has the report closed according to how the reading went. It does not close the window, so
 * another print can follow with the same choices.
 */
#include "accounts/finestre/stpc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/finestre/comuni.h"
#include "accounts/stampa_piano_conti.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "shell/centratura.h"

namespace tarvo {

STPC::STPC(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("STPC");
  setWindowTitle(QStringLiteral("Stampa Piano dei Conti"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  adjustSize();
  centra_finestra(this, 8);
}

void STPC::crea_controlli() {
  auto crea_opzione = [this](const char* nome, const QString& testo) {
    auto* o = new QRadioButton(testo, this);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
  };
  auto crea_casella = [this](const char* nome, const QString& testo) {
    auto* c = new QCheckBox(testo, this);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
  };
  Option1 = crea_opzione("Option1", QStringLiteral("Alfabetico"));
  Option2 = crea_opzione("Option2", QStringLiteral("Per mastro"));
  // The two options share the window as parent, so Qt makes them exclusive without a group. One is
  // ticked from the start, so a click can only move the choice, not leave both empty.
  Option2->setChecked(true);
  Check1 = crea_casella("Check1", QStringLiteral("Clienti"));
  Check2 = crea_casella("Check2", QStringLiteral("Fornitori"));
  Check3 = crea_casella("Check3", QStringLiteral("Anteprima di stampa"));
  command1 = new QPushButton(QStringLiteral("OK"), this);
  command1->setObjectName("command1");
  Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
  Command2->setObjectName("Command2");

  auto* g = new QGridLayout(this);
  g->addWidget(Option1, 0, 0);
  g->addWidget(Option2, 1, 0);
  g->addWidget(Check1, 0, 1);
  g->addWidget(Check2, 1, 1);
  g->addWidget(Check3, 2, 0, 1, 2);
  g->addWidget(command1, 3, 0);
  g->addWidget(Command2, 3, 1);
}

void STPC::collega() {
  connect(command1, &QPushButton::clicked, this, &STPC::stampa);
  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void STPC::stampa() {
  OpzioniStampaPiano o;
  // Option2 need not be read: when Option1 is unticked the order is by mastro.
  o.alfabetico = Option1->isChecked();
  o.clienti = Check1->isChecked();
  o.fornitori = Check2->isChecked();
  o.anteprima = Check3->isChecked();
  // The result must reach the call below even when false, since that call also closes a report
  // that stopped short.
  const bool intera = stampa_piano_conti(o, stampa::superficie_stampa());
  (void)concludi_report_letto(intera);  // stores nothing: a failure is told there
}

}  // namespace tarvo
