#include "vat/finestre/varsi.h"

#include <QButtonGroup>
#include <QGridLayout>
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
namespace {

QRadioButton* varsi_opzione(QWidget* w, QButtonGroup* gruppo, const QString& nome, const QString& testo) {
  auto* b = new QRadioButton(testo, w);
  b->setObjectName(nome);
  gruppo->addButton(b);
  return b;
}

}  // namespace

varsi::varsi(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("varsi");
  setWindowTitle(QStringLiteral("Variazione saldo liquidazione iva"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_periodo();
  crea_saldo();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 2);
}

// Monthly, this month of the computer's clock and its quarter; the three
// groups are independent.
void varsi::crea_periodo() {
  auto* g = new QGridLayout;
  auto* modo = new QButtonGroup(this);
  Option1 = varsi_opzione(this, modo, QStringLiteral("Option1"), QStringLiteral("Mensile"));
  Option2 = varsi_opzione(this, modo, QStringLiteral("Option2"), QStringLiteral("Trimestrale"));
  g->addWidget(Option1, 0, 0);
  g->addWidget(Option2, 0, 2);
  auto* mesi = new QButtonGroup(this);
  for (int m = 1; m <= 12; ++m) {
    mese[m] = varsi_opzione(this, mesi, QStringLiteral("mese%1").arg(m), nomi_mesi.value(m));
    g->addWidget(mese[m], 1 + (m - 1) % 6, (m - 1) / 6);
  }
  auto* trimestri = new QButtonGroup(this);
  for (int t = 1; t <= 4; ++t) {
    trim[t] = varsi_opzione(this, trimestri, QStringLiteral("trim%1").arg(t), QString::number(t) + QStringLiteral("°"));
    g->addWidget(trim[t], t, 2);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
  Option1->setChecked(true);
  const int adesso = orologio().adesso().date().month();
  if (adesso >= 1 && adesso <= 12) {
    mese[adesso]->setChecked(true);
    trim[(adesso - 1) / 3 + 1]->setChecked(true);
  }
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
  int slot = 0;
  for (int i = 1; i <= 12; ++i)
    if (Option1->isChecked() && mese[i]->isChecked()) slot = i;
  for (int i = 1; i <= 4; ++i)
    if (Option2->isChecked() && trim[i]->isChecked()) slot = i;
  iva::registra_saldo_iva(slot, TEXT1->valore(), 994, 1000);
  close();
}

}  // namespace tarvo
