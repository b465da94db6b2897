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

SceltaPeriodo crea_scelta_periodo(QWidget* w, QGridLayout* g) {
  SceltaPeriodo s;
  for (QButtonGroup*& gruppo : s.gruppi) gruppo = new QButtonGroup(w);
  s.Option1 = scelta_opzione(w, s.gruppi[0], QStringLiteral("Option1"), QStringLiteral("Mensile"));
  s.Option2 = scelta_opzione(w, s.gruppi[0], QStringLiteral("Option2"), QStringLiteral("Trimestrale"));
  g->addWidget(s.Option1, 0, 0);
  g->addWidget(s.Option2, 0, 1);
  for (int m = 1; m <= 12; ++m) {
    s.mese[m] = scelta_opzione(w, s.gruppi[1], QStringLiteral("mese%1").arg(m), nomi_mesi.value(m));
    g->addWidget(s.mese[m], 1 + (m - 1) % 6, (m - 1) / 6);
  }
  for (int t = 1; t <= 4; ++t) {
    s.trim[t] = scelta_opzione(w, s.gruppi[2], QStringLiteral("trim%1").arg(t), QString::number(t) + QStringLiteral("°"));
    g->addWidget(s.trim[t], t, 2);
  }
  s.Option1->setChecked(true);
  const int adesso = orologio().adesso().date().month();
  if (adesso >= 1 && adesso <= 12) {
    s.mese[adesso]->setChecked(true);
    s.trim[(adesso - 1) / 3 + 1]->setChecked(true);
  }
  return s;
}

}  // namespace tarvo
