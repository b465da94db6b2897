/*
 * Builds the radio buttons of a VAT period choice and turns the checked ones into a period value.
 * crea_scelta_periodo must run before the reading methods, which use its button pointers
 * unchecked. periodo() asks trimestrale() first and then reads the quarter or the month, so the
 * group of the other kind has no effect on the result.
 */
#include "vat/finestre/scelta_periodo.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "core/base/globali.h"
#include "core/base/interazione.h"

namespace tarvo {
namespace {

QRadioButton* scelta_opzione(QWidget* w, QButtonGroup* gruppo, const QString& nome, const QString& testo) {
  auto* b = new QRadioButton(testo, w);
  b->setObjectName(nome);
  gruppo->addButton(b);
  return b;
}

}  // namespace

int SceltaPeriodo::mese_scelto() const {
  for (int m = 1; m <= 12; ++m)
    if (mese[m]->isChecked()) return m;
  return 1;
}

int SceltaPeriodo::trimestre_scelto() const {
  for (int t = 1; t <= 4; ++t)
    if (trim[t]->isChecked()) return t;
  return 1;
}

bool SceltaPeriodo::trimestrale() const { return Option2->isChecked(); }

iva::PeriodoIva SceltaPeriodo::periodo() const {
  return trimestrale() ? iva::periodo_trimestre(trimestre_scelto()) : iva::periodo_mese(mese_scelto());
}

void SceltaPeriodo::crea_scelta_periodo(QWidget* w, QBoxLayout* contenitore) {
  auto* g = new QGridLayout;
  // Separate groups keep the kinds, months and quarters independent; buttons of one parent would
  // otherwise exclude one another.
  for (QButtonGroup*& gruppo : gruppi) gruppo = new QButtonGroup(w);
  Option1 = scelta_opzione(w, gruppi[0], QStringLiteral("Option1"), QStringLiteral("Mensile"));
  Option2 = scelta_opzione(w, gruppi[0], QStringLiteral("Option2"), QStringLiteral("Trimestrale"));
  g->addWidget(Option1, 0, 0);
  g->addWidget(Option2, 0, 1);
  for (int m = 1; m <= 12; ++m) {
    mese[m] = scelta_opzione(w, gruppi[1], QStringLiteral("mese%1").arg(m), nomi_mesi.value(m));
    // July (m = 7) goes to row 1, column 1; June to row 6, column 0.
    g->addWidget(mese[m], 1 + (m - 1) % 6, (m - 1) / 6);
  }
  for (int t = 1; t <= 4; ++t) {
    trim[t] = scelta_opzione(w, gruppi[2], QStringLiteral("trim%1").arg(t), QString::number(t) + QStringLiteral("°"));
    g->addWidget(trim[t], t, 2);
  }
  Option1->setChecked(true);
  const int adesso = orologio().adesso().date().month();
  if (adesso >= 1 && adesso <= 12) {
    mese[adesso]->setChecked(true);
    // Integer division gives the quarter: November is (11 - 1) / 3 + 1 = 4.
    trim[(adesso - 1) / 3 + 1]->setChecked(true);
  }
  contenitore->addLayout(g);
}

}  // namespace tarvo
