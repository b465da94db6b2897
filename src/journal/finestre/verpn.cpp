/*
 * The window runs the journal check once and shows how far it has got. "OK" reads a counter to set
 * the length of the bar, then starts the check, which calls back with the date and number of the
 * line it has reached; the callback moves the label and the bar. When the check returns, whatever
 * its outcome, the window closes and deletes itself.
 */
#include "journal/finestre/verpn.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/archivi/catalogo.h"
#include "core/base/date.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "journal/verifica_giornale.h"
#include "shell/centratura.h"

namespace tarvo {

VERPN::VERPN(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VERPN"));
  setWindowTitle(QStringLiteral("Verifica prima nota"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  centra_finestra(this, 8);
}

void VERPN::crea_controlli() {
  auto* g = new QGridLayout(this);
  Label2 = new QLabel(QStringLiteral("Lettura dati"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setValue(0);
  Label3 = new QLabel(QStringLiteral("Data"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  command1 = new QPushButton(QStringLiteral("OK"), this);
  command1->setObjectName(QStringLiteral("command1"));
  Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  g->addWidget(Label2, 0, 0);
  g->addWidget(ProgressBar1, 0, 1, 1, 2);
  g->addWidget(Label3, 1, 0);
  g->addWidget(Label1, 1, 1);
  g->addWidget(command1, 2, 1);
  g->addWidget(Command2, 2, 2);
  connect(command1, &QPushButton::clicked, this, &VERPN::verifica_prima_nota);
  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

// The method shares its name with the function that does the work, so the call below is written
// tarvo::verifica_prima_nota; the bare name would find this method instead. The callback captures
// the window, which stays open until the check has returned.
void VERPN::verifica_prima_nota() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RecProgressivo mc;
  // Only the bar's length: a counter that cannot be read leaves it as it is,
  // and the check that follows tells any failure of the archives it reads.
  if (cerca(han_pr, 0, QStringLiteral("mc"), mc).trovato() && mc.valore > 0) ProgressBar1->setMaximum(mc.valore);
  // Its outcome is told there: "Operazione effettuata", or the failed read.
  (void)tarvo::verifica_prima_nota([this](const QString& data, int64_t numero) {
    // The date arrives as an archive key and is converted in two steps to the form shown on
    // screen.
    Label1->setText(ggmmaaaa_a_data(chiave_a_ggmmaaaa(data)));
    if (numero <= ProgressBar1->maximum()) ProgressBar1->setValue(static_cast<int>(numero));
  });
  QApplication::restoreOverrideCursor();
  close();
}

}  // namespace tarvo
