#include "accounts/finestre/varpc.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "shell/centratura.h"
#include "shell/menu_popup.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

VARPC::VARPC(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("VARPC");
  setWindowTitle(QStringLiteral("Variazione Piano dei Conti"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_campi();
  crea_comandi();
  adjustSize();
  centra_finestra(this, 8);
}

void VARPC::crea_campi() {
  auto* f = new QFormLayout;
  text7_ = new CampoConto(varianti::tutti_i_conti(), {}, this);
  text7_->setObjectName("text7");
  text7_->installEventFilter(this);
  connect(text7_, &CampoConto::ricerca_richiesta, this, &VARPC::carica);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("text1");
  text1_->setMaxLength(30);
  text1_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(text1_, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
  text6_ = new CampoImporto(this);
  text6_->setObjectName("text6");
  f->addRow(QStringLiteral("Mastro/Conto/Sottoconto"), text7_);
  f->addRow(QStringLiteral("Descrizione:"), text1_);
  f->addRow(QStringLiteral("Saldo iniziale:"), text6_);
  static_cast<QVBoxLayout*>(layout())->addLayout(f);
}

void VARPC::crea_comandi() {
  auto* riga = new QHBoxLayout;
  auto* registra = new QPushButton(QStringLiteral("&Registra"), this);
  registra->setObjectName("command1");
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName("Command3");
  riga->addStretch();
  riga->addWidget(registra);
  riga->addWidget(annulla);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  connect(registra, &QPushButton::clicked, this, &VARPC::command1_click);
  connect(annulla, &QPushButton::clicked, this, &VARPC::Command3_click);
}

// Choosing again in text7 forgets the account loaded before, so a
// registration never reaches an account other than the one shown.
bool VARPC::eventFilter(QObject* o, QEvent* e) {
  if (o == text7_ && e->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      text1_->clear();
      text6_->clear();
      caricato_ = {};
    }
  }
  return QWidget::eventFilter(o, e);
}

void VARPC::carica() {
  azzera_riga_aiuto();
  if (text7_->text().isEmpty()) return;
  caricato_ = carica_conto_variazione(text7_->text());
  if (!caricato_.trovato) {
    QTimer::singleShot(0, text7_, [this] { text7_->setFocus(); });
    return;
  }
  text1_->setText(caricato_.descrizione);
  text6_->imposta_valore(caricato_.saldo_iniziale);
}

void VARPC::command1_click() {
  const EsitoVariazione e = registra_variazione(caricato_, text7_->text(), text1_->text(), text6_->valore());
  if (e == EsitoVariazione::DescrizioneVuota || e == EsitoVariazione::DescrizioneEsistente) {
    text1_->setFocus();
    return;
  }
  if (e != EsitoVariazione::Registrata) return;
  caricato_ = {};
  text6_->clear();
  text1_->clear();
  text7_->clear();
  text7_->setFocus();
}

void VARPC::Command3_click() { close(); }

void VARPC::closeEvent(QCloseEvent* e) {
  azzera_riga_aiuto();
  QWidget::closeEvent(e);
}

}  // namespace tarvo
