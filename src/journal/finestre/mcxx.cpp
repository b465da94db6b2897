// MCXX, the entry from a template: what the window adds to the generic
// entry's grid (the template list, the rows the template shows, the clearing).
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/globali.h"
#include "journal/causali.h"
#include "journal/finestre/mcmg.h"

namespace tarvo {

void FinestraMovimento::crea_causale() {
  auto* g = static_cast<QGridLayout*>(layout());
  auto* Label9 = new QLabel(QStringLiteral("Causale"), this);
  Label9->setObjectName(QStringLiteral("Label9"));
  Combo1_ = new QComboBox(this);
  Combo1_->setObjectName(QStringLiteral("Combo1"));
  Combo1_->setEditable(true);
  Combo1_->setInsertPolicy(QComboBox::NoInsert);
  Combo1_->lineEdit()->setMaxLength(30);
  Combo1_->addItems(elenco_causali());
  Combo1_->setCurrentIndex(-1);
  Combo1_->installEventFilter(this);
  Combo1_->lineEdit()->installEventFilter(this);
  g->addWidget(Label9, 1, 2);
  g->addWidget(Combo1_, 1, 3, 1, 2);
  Label3_ = findChild<QLabel*>(QStringLiteral("Label3"));
  Label3_->installEventFilter(this);
  svuota_righe_causale();
}

bool FinestraMovimento::filtro_causale(QObject* o, QEvent* e) {
  if (!Combo1_) return false;  // still being built
  const bool combo = o == Combo1_ || o == Combo1_->lineEdit();
  if (combo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  if (combo && e->type() == QEvent::FocusOut) combo1_uscita();
  if (o == Label3_ && e->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  return false;
}

bool FinestraMovimento::combo1_uscita() {
  if (!Combo1_->isEnabled()) return false;
  Causale c;
  if (!leggi_causale(Combo1_->currentText(), c)) return false;
  // A description typed before the template stays when it has none.
  if (!c.descrizione.isEmpty()) text4_->setText(c.descrizione);
  // Nothing of an earlier entry stays in the rows.
  svuota_righe_causale();
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    const RigaCausale& r = c.righe[i];
    if (r.conto.isEmpty()) continue;  // a gap in the template stays a gap
    m_.righe[i].conto = r.conto;
    m_.righe[i].aggiuntiva = r.aggiuntiva;
    conto_[i]->setText(r.conto);
    conto_[i]->setVisible(true);
    agg_[i]->setText(r.aggiuntiva);
    agg_[i]->setVisible(true);
    agg_[i]->setEnabled(true);
    dare_[i]->setVisible(r.segno == QStringLiteral("d"));
    avere_[i]->setVisible(r.segno == QStringLiteral("a"));
  }
  Combo1_->setEnabled(false);
  return true;
}

void FinestraMovimento::svuota_righe_causale() {
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    m_.righe[i] = {};
    for (QLineEdit* w : {static_cast<QLineEdit*>(conto_[i]), agg_[i], static_cast<QLineEdit*>(dare_[i]),
                         static_cast<QLineEdit*>(avere_[i])}) {
      w->clear();
      w->setVisible(false);
    }
    conto_[i]->setEnabled(false);
    agg_[i]->setEnabled(false);
  }
  Combo1_->setEnabled(true);
  Combo1_->setFocus();
}

void FinestraMovimento::command5_click() {
  svuota();
  unsetCursor();
}

}  // namespace tarvo
