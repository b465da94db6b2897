#include "vat/finestre/varsi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_importo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "vat/credito_iva.h"
#include "vat/finestre/regcred.h"

namespace tarvo {
varsi::varsi(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("varsi");
  setWindowTitle(QStringLiteral("Variazione saldo liquidazione iva"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  // Monthly, this month of the computer's clock and its quarter; the three
  // groups are independent.
  crea_scelta_periodo(this, static_cast<QVBoxLayout*>(layout()));
  crea_saldo();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 2);
}

void varsi::crea_saldo() {
  auto* riga = new QHBoxLayout;
  auto* l = new QLabel(QStringLiteral("Nuovo saldo:"), this);
  l->setObjectName("Label3");
  TEXT1 = campo_saldo_iva(this, QStringLiteral("TEXT1"));
  riga->addWidget(l);
  riga->addWidget(TEXT1);
  riga->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

// The amount goes unchanged into the slot of the month or of the quarter;
// the window closes after a confirmed change, stored or not.
void varsi::command1_click() {
  if (mostra_messaggio(QStringLiteral("Variare il saldo iva con il valore inserito?"), 292,
                       QStringLiteral("Attenzione")) != 6)
    return;
  // A balance that cannot be stored is told where it fails; the window closes either way.
  static_cast<void>(iva::registra_saldo_iva(periodo().slot_risultato, TEXT1->valore(), 994, 1000));
  close();
}

}  // namespace tarvo
