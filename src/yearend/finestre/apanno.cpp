/*
 * Names the year about to be opened and, on "OK", has apri_anno_nuovo make it under a wait cursor.
 * The window takes no input of its own, and the messages about the outcome come from that
 * function.
 */
#include "yearend/finestre/apanno.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/archivi/catalogo.h"
#include "shell/centratura.h"
#include "yearend/apertura_anno.h"

namespace tarvo {

APANNO::APANNO(QWidget* parent) : QDialog(parent) {
  setObjectName("APANNO");
  setWindowTitle(QStringLiteral("Apertura archivi nuovo anno"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* Label1 = new QLabel(QStringLiteral("Nuovo anno contabile ") + anno_successivo(), this);
  Label1->setObjectName("Label1");
  v->addWidget(Label1);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &APANNO::command1_click);
  connect(b[1], &QPushButton::clicked, this, &APANNO::Command2_click);
  adjustSize();
  centra_finestra(this, 2);
}

void APANNO::command1_click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EsitoAperturaAnno esito = apri_anno_nuovo();
  QApplication::restoreOverrideCursor();
  // A year already open and names that clash close the window too: pressing "OK" again would
  // change nothing until the data are put right.
  if (esito != EsitoAperturaAnno::Fallita) accept();
}

void APANNO::Command2_click() { reject(); }

}  // namespace tarvo
