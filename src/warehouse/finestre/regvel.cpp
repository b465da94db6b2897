/*
 * Turns bar codes into a list of priced pieces and posts them together. pezzi_ holds the data and
 * List1_ shows one row for each piece in the same order, so a row number is also an index into
 * pezzi_. Methods that add or remove pieces change both and then bring the total up to date.
 * Nothing is posted until "&Registra", and the form is emptied only when the posting succeeds.
 */
#include "warehouse/finestre/regvel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {

REGVEL::REGVEL(QWidget* parent) : QWidget(parent) {
  setObjectName("REGVEL");
  setWindowTitle(QStringLiteral("Registrazione veloce scarico"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Listino:")), 0, 0);
  combo1_ = new QComboBox(this);
  combo1_->setObjectName("combo1");
  // The entries run from 1 to 50 without gaps, so the list number is the index plus one; aggiungi
  // relies on that.
  for (int n = 1; n <= 50; ++n) combo1_->addItem(QString::number(n));
  scelta_numerica(combo1_);
  g->addWidget(combo1_, 0, 1);
  g->addWidget(etichetta_nominata(this, "Label2", QStringLiteral("Codice a barre:")), 1, 0);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("text1");
  connect(text1_, &QLineEdit::returnPressed, this, &REGVEL::aggiungi);
  g->addWidget(text1_, 1, 1);
  QFont fisso(QStringLiteral("Courier New"));
  // The hint makes Qt look for another typewriter face where Courier New is not installed, which
  // keeps the columns of heading and rows aligned.
  fisso.setStyleHint(QFont::TypeWriter);
  auto* Label3 = etichetta_nominata(this, "Label3", QStringLiteral("Articolo                            Prezzo"));
  Label3->setFont(fisso);
  v->addWidget(Label3);
  List1_ = new QListWidget(this);
  List1_->setObjectName("List1");
  List1_->setFont(fisso);
  List1_->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(62, QLatin1Char('M'))));
  v->addWidget(List1_);
  auto* totale = new QHBoxLayout;
  totale->addStretch();
  totale->addWidget(etichetta_nominata(this, "Label5", QStringLiteral("Totale:")));
  Label4_ = new QLabel(this);
  Label4_->setObjectName("Label4");
  totale->addWidget(Label4_);
  v->addLayout(totale);
  const auto b = riga_pulsanti(this, v, {{"OK", "&Registra"}, {"Command3", "&Elimina"}, {"Command2", "A&zzera"},
                                         {"Command1", "&Annulla"}});
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &REGVEL::OK_click);
  connect(b[1], &QPushButton::clicked, this, &REGVEL::Command3_click);
  connect(b[2], &QPushButton::clicked, this, &REGVEL::Command2_click);
  connect(b[3], &QPushButton::clicked, this, &QWidget::close);
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void REGVEL::aggiungi() {
  if (text1_->text().isEmpty()) return;
  PezzoVeloce p;
  // The first entry has index 0 and stands for list 1, the last has index 49 and stands for list
  // 50. On failure p is not used, and the code stays in the field to be corrected.
  if (!pezzo_da_barre(text1_->text(), combo1_->currentIndex() + 1, p)) {
    messaggi().beep();
    rimetti_focus(text1_);
    return;
  }
  // The piece and its row are both appended, which keeps their positions equal.
  pezzi_.push_back(p);
  List1_->addItem(riga_veloce(p));
  List1_->setCurrentRow(List1_->count() - 1);
  mostra_totale();
  text1_->clear();
  text1_->setFocus();
}

void REGVEL::mostra_totale() { Label4_->setText(totale_veloce(pezzi_)); }

void REGVEL::Command3_click() {
  const int riga = List1_->currentRow();
  // In Qt a row can be current without being selected, so the selection is tested too; otherwise a
  // piece not highlighted could be removed.
  if (riga < 0 || List1_->currentItem() == nullptr || !List1_->currentItem()->isSelected()) {
    messaggi().beep();
    return;
  }
  // takeItem hands the item over to the caller, hence the delete. The same index then leaves
  // pezzi_: with rows 0, 1 and 2 and row 1 removed, the former row 2 becomes 1 in both.
  delete List1_->takeItem(riga);
  pezzi_.erase(pezzi_.begin() + riga);
  mostra_totale();
}

// Empties list and data together, so the two stay in step, and leaves the chosen price list alone.
void REGVEL::svuota() {
  List1_->clear();
  pezzi_.clear();
  text1_->clear();
  Label4_->clear();
  text1_->setFocus();
}

void REGVEL::Command2_click() {
  // Any answer other than RISPOSTA_SI keeps the pieces.
  if (mostra_messaggio(QStringLiteral("Azzerare tutto  ?"), 292, QStringLiteral("Tarvo")) == RISPOSTA_SI) svuota();
}

void REGVEL::OK_click() {
  if (pezzi_.empty()) return;
  if (registra_scarico_veloce(pezzi_)) svuota();  // a failure keeps the list, reported
}

}  // namespace tarvo
