#include "documents/finestre/riep.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "printing/antep.h"
#include "printing/documenti/stampa_documento.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {

using namespace documenti;

// The field that holds the focus loses it while the window goes: its
// handler must not run on a window half destroyed.
RIEP::~RIEP() { scollega_campi(this); }

RIEP::RIEP(QWidget* parent) : QWidget(parent) {
  setObjectName("RIEP");
  setWindowTitle(QStringLiteral("Fatturazione riepilogativa"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_campi();
  crea_pulsanti();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
  carica_clienti_ddt_aperti();
  slot_ = slot_iva_riepilogativa();
  proponi_numero();
}

void RIEP::crea_campi() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* g = new QGridLayout;
  v->addLayout(g);
  auto* Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  g->addWidget(Image1, 0, 2, 4, 1);
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Cliente")), 0, 0, 1, 2);
  List1_ = new QListWidget(this);
  List1_->setObjectName("List1");
  List1_->setSelectionMode(QAbstractItemView::SingleSelection);
  List1_->setMinimumWidth(320);
  connect(List1_, &QListWidget::itemClicked, this, &RIEP::proponi_numero);
  g->addWidget(List1_, 1, 0, 1, 2);
  auto* campi = new QGridLayout;
  campi->addWidget(etichetta_nominata(this, "Label2", QStringLiteral("Numero:")), 0, 0);
  text1_ = new CampoNumero(0, 0, 9999999, this);
  text1_->setObjectName("text1");
  text1_->installEventFilter(this);
  connect(text1_, &CampoNumero::lasciato, this, &RIEP::lascia_text1);
  campi->addWidget(text1_, 0, 1);
  campi->addWidget(etichetta_nominata(this, "Label3", QStringLiteral("Data:")), 1, 0);
  text2_ = new CampoData(this, false);
  text2_->setObjectName("text2");
  connect(text2_, &CampoData::lasciato, this, &RIEP::lascia_text2);
  text2_->installEventFilter(this);
  text2_->imposta(data_oggi);
  campi->addWidget(text2_, 1, 1);
  campi->addWidget(etichetta_nominata(this, "Label4", QStringLiteral("Sc. cassa")), 2, 0);
  combo1_ = new QComboBox(this);
  combo1_->setObjectName("combo1");
  for (int i = 0; i <= 20; ++i) combo1_->addItem(QString::number(i));
  scelta_numerica(combo1_);
  combo1_->setCurrentIndex(0);
  campi->addWidget(combo1_, 2, 1);
  g->addLayout(campi, 2, 0, 1, 2);
}

void RIEP::crea_pulsanti() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &RIEP::command1_click);
  ok_ = b[0];
  connect(b[1], &QPushButton::clicked, this, &QWidget::close);
}

bool RIEP::eventFilter(QObject* o, QEvent* e) {
  if (o == text1_ && e->type() == QEvent::FocusIn) proponi_numero();
  // Seen before the field's own handler runs.
  if ((o == text1_ || o == text2_) && e->type() == QEvent::FocusOut)
    uscita_ = static_cast<QFocusEvent*>(e)->reason();
  return QWidget::eventFilter(o, e);
}

bool RIEP::verso_ok() const { return ok_ && QApplication::focusWidget() == ok_ && uscita_ == Qt::MouseFocusReason; }

void RIEP::carica_clienti_ddt_aperti() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  List1_->clear();
  List1_->addItems(clienti_ddt_aperti());
  QApplication::restoreOverrideCursor();
}

void RIEP::proponi_numero() {
  // A counter that could not be read proposes no number: the field empty.
  if (const int32_t n = proponi_numero_riepilogativa(); n > 0)
    text1_->imposta_valore(n);
  else
    text1_->clear();
}

void RIEP::lascia_text1() {
  if (verso_ok()) return;  // checked by "OK"
  numero_accettato_.clear();
  if (!numero_riepilogativa_accettato(text1_->valore())) {
    rimetti_focus(text1_);
    return;
  }
  numero_accettato_ = text1_->text();
}

void RIEP::lascia_text2() {
  if (text2_->non_digitata() || text2_->text().isEmpty()) text2_->imposta(data_oggi);
  if (verso_ok()) return;  // checked by "OK"
  QString data = text2_->testo();
  if (controlla_data_esercizio(data) != DATA_VALIDA) rimetti_focus(text2_);
}

void RIEP::command1_click() {
  // The number as its field checks it when left, unless the field took it
  // as it was left: taken by another station since, the registration offers
  // the next free one. The date is the registration's to check.
  if (text1_->text() != numero_accettato_ && !numero_riepilogativa_accettato(text1_->valore())) {
    rimetti_focus(text1_);
    return;
  }
  RichiestaRiepilogativa r;
  QListWidgetItem* scelto = List1_->currentItem();
  r.cliente = scelto && scelto->isSelected() ? scelto->text() : QString();
  r.numero = static_cast<int64_t>(text1_->valore());
  r.data = text2_->testo();
  r.sconto = static_cast<int16_t>(combo1_->currentText().toInt());
  // A code table read in part when the window opened is read again: the
  // invoice is registered only on the whole table.
  if (!slot_.intera) {
    slot_ = slot_iva_riepilogativa();
    if (!slot_.intera) return;  // told by the read
  }
  r.slot = slot_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EsitoRiepilogativa e = registra_riepilogativa(r);
  QApplication::restoreOverrideCursor();
  if (!e.registrato) {
    if (e.fuoco_numero) rimetti_focus(text1_);
    if (e.fuoco_data) rimetti_focus(text2_);
    return;
  }
  RichiestaStampa s;
  s.codice_stampa = QStringLiteral("fv");
  s.chiave_documento = e.chiave;
  // The summary invoice is stored either way; a copy that did not print is
  // printed again from the reprint window.
  static_cast<void>(ANTEP::stampamodulo(s));
  carica_clienti_ddt_aperti();
  text1_->clear();
  List1_->setFocus();
}

}  // namespace tarvo
