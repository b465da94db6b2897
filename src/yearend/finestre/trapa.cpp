/*
 * Warns that the transfer of the open items can be made only once, names the year they leave and
 * the year they enter, and starts it on "OK". The transfer itself, with its outcome, belongs to
 * trasferisci_partite_aperte; this window only decides whether to close.
 */
#include "yearend/finestre/trapa.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "shell/centratura.h"
#include "yearend/partite_aperte.h"

namespace tarvo {

TRAPA::TRAPA(QWidget* parent) : QDialog(parent) {
  setObjectName("TRAPA");
  setWindowTitle(QStringLiteral("Trasferimento partite aperte"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  // The labels get object names like the other widgets; those that form the sentence with the two
  // years are laid out in one row, in the order of the calls.
  auto etichetta = [this](const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QLatin1String(nome));
    return l;
  };
  v->addWidget(etichetta("Label1", QStringLiteral("ATTENZIONE")), 0, Qt::AlignHCenter);
  v->addWidget(etichetta("Label2", QStringLiteral("L'operazione può essere effettuata una sola volta")), 0,
               Qt::AlignHCenter);
  auto* riga = new QHBoxLayout;
  riga->addWidget(etichetta("Label3", QStringLiteral("Trasferimento partite aperte dall'anno")));
  riga->addWidget(etichetta("Label4", anno_precedente()));
  riga->addWidget(etichetta("Label5", QStringLiteral("all'anno")));
  riga->addWidget(etichetta("Label6", anno_lavoro));
  riga->addStretch();
  v->addLayout(riga);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &TRAPA::command1_click);
  connect(b[1], &QPushButton::clicked, this, &TRAPA::Command2_click);
  adjustSize();
  centra_finestra(this, 2);
}

void TRAPA::command1_click() {
  // The override cursor is a stack in Qt: each set needs its restore, so a return put between the
  // two would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EsitoTrasferimento esito = trasferisci_partite_aperte().esito;
  QApplication::restoreOverrideCursor();
  // Two outcomes keep the window open: a transfer that was not confirmed and one that failed.
  // After either the user can press "OK" again or leave with "&Annulla".
  if (esito != EsitoTrasferimento::NonConfermato && esito != EsitoTrasferimento::Fallito) accept();
}

void TRAPA::Command2_click() { reject(); }

}  // namespace tarvo
