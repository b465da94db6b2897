#include "startup/finestre/scelta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "shell/centratura.h"
#include "shell/registro_finestre.h"
#include "shell/riga_aiuto.h"
#include "startup/finestre/aprirz.h"
#include "startup/finestre/pass.h"
#include "startup/scelta.h"
#include "startup/uscita.h"

namespace tarvo {

void mostra_azienda_corrente() {
  if (QLabel* anno = etichetta_pannello(QStringLiteral("Label3"))) {
    anno->setText(anno_lavoro);
    const bool corrente = anno_lavoro == QString::number(orologio().adesso().date().year());
    anno->setStyleSheet(corrente ? "color: black" : "color: red");
  }
  if (QLabel* azienda = etichetta_pannello(QStringLiteral("Label4"))) azienda->setText(dataz_lettura.ragione_sociale);
}

SCELTA::SCELTA(QWidget* parent) : QDialog(parent) {
  setObjectName("SCELTA");
  setWindowTitle("Scelte iniziali");
  setModal(true);
  crea_controlli();
  carica_aziende();
  adjustSize();  // the size of the laid-out window, before it is placed
  centra_finestra(this, 2);
}

void SCELTA::crea_controlli() {
  auto* griglia = new QGridLayout(this);
  auto* label1 = new QLabel("Azienda", this);
  label1->setObjectName("Label1");
  auto* label2 = new QLabel("Anno di lavoro", this);
  label2->setObjectName("Label2");
  auto combo = [this](const char* nome) {
    auto* c = new QComboBox(this);
    c->setObjectName(nome);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->completer()->setCompletionMode(QCompleter::InlineCompletion);
    c->installEventFilter(this);
    return c;
  };
  combo1_ = combo("Combo1");
  combo1_->setMinimumWidth(320);
  combo2_ = combo("Combo2");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("command1");
  ok->setDefault(true);
  auto* nuova = new QPushButton("&Nuova azienda", this);
  nuova->setObjectName("Command3");
  auto* command2 = new QPushButton("Command2", this);  // company-list creation, off in ordinary use
  command2->setObjectName("Command2");
  command2->setEnabled(false);
  command2->setVisible(false);
  griglia->addWidget(label1, 0, 0);
  griglia->addWidget(combo1_, 0, 1);
  griglia->addWidget(label2, 1, 0);
  griglia->addWidget(combo2_, 1, 1);
  griglia->addWidget(nuova, 2, 0);
  griglia->addWidget(ok, 2, 1, Qt::AlignRight);
  connect(combo1_, &QComboBox::activated, this, [this] { carica_anni(true); });
  connect(combo2_, &QComboBox::activated, this, [this] { leggi_azienda(1296); });
  connect(ok, &QPushButton::clicked, this, &SCELTA::conferma);
  connect(nuova, &QPushButton::clicked, this, &SCELTA::nuova_azienda);
  // Switched off in ordinary use: the creation of the company list stays
  // behind it for a maintenance build that switches it on.
  connect(command2, &QPushButton::clicked, this, [] { crea_elenco_aziende(); });
}

void SCELTA::carica_aziende() {
  combo1_->clear();
  combo1_->addItems(elenco_aziende());
  QStringList elenco;
  for (int i = 0; i < combo1_->count(); ++i) elenco << combo1_->itemText(i);
  // Opened again from the menu the choice stands on the company and year in
  // use; at start-up on the last company used.
  const SceltaInUso in_uso = scelta_in_uso(elenco);
  const QString ultima = in_uso.azienda.isEmpty() ? azienda_preselezionata(elenco) : in_uso.azienda;
  combo1_->setCurrentIndex(ultima.isEmpty() ? -1 : combo1_->findText(ultima, Qt::MatchExactly | Qt::MatchCaseSensitive));
  if (ultima.isEmpty()) return;
  carica_anni(true);
  const int anno = combo2_->findText(in_uso.anno, Qt::MatchExactly);
  if (!in_uso.anno.isEmpty() && anno >= 0) combo2_->setCurrentIndex(anno);
}

void SCELTA::carica_anni(bool dopo_selezione) {
  const QString nome = combo1_->currentText();
  if (nome.isEmpty()) return;
  combo2_->clear();
  const QStringList anni = anni_azienda(nome, dopo_selezione ? 1294 : 1295);
  combo2_->addItems(anni);
  combo2_->setCurrentIndex(anno_da_selezionare(anni, dopo_selezione, orologio().adesso().date().year()));
}

bool SCELTA::eventFilter(QObject* o, QEvent* e) {
  // A field loses the focus to another control of this window: the popup of
  // the list, which takes the focus while a choice is made, and another
  // window coming to the front (the password, the tips, a message, another
  // program) leave the fields as they are.
  if ((o == combo1_ || o == combo2_) && e->type() == QEvent::FocusOut) {
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
    if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason) {
      if (o == combo1_) carica_anni(false);
      else leggi_azienda(1299);
    }
  }
  return QDialog::eventFilter(o, e);
}

void SCELTA::leggi_azienda(int16_t posizione) {
  if (combo1_->currentText().isEmpty() || combo2_->currentText().isEmpty()) return;
  // Told; the buffer keeps what it held: it takes only a company found.
  RecAzienda letta;
  if (esito_archivio(leggi_azienda_per_nome(han_dataz, combo1_->currentText(), letta), OP_LETTURA, 3, posizione))
    dataz_lettura = letta;
}

void SCELTA::conferma() {
  QWidget* principale = parentWidget() ? parentWidget()->window() : nullptr;
  AzioniScelta azioni;
  azioni.mostra_azienda = [] { mostra_azienda_corrente(); };
  azioni.password = [this](const QString& memorizzata) {
    PASS pass(PASS::Modo::Accesso, memorizzata, this);
    pass.exec();
  };
  azioni.suggerimenti = [principale] { mostra_suggerimenti_installati(principale); };
  if (conferma_scelta(combo1_->currentText(), combo2_->currentText(), azioni)) done(QDialog::Accepted);
}

void SCELTA::nuova_azienda() {
  APRIAZ aprirz(this);
  adatta_finestra_propria(&aprirz);
  if (aprirz.exec() != QDialog::Accepted) return;
  carica_aziende();
  combo1_->setCurrentIndex(combo1_->findText(aprirz.ragione_sociale(), Qt::MatchExactly | Qt::MatchCaseSensitive));
  carica_anni(true);
}

void SCELTA::reject() {}  // Esc: the choice stays; only its close box ends the program

void SCELTA::closeEvent(QCloseEvent* e) {
  e->ignore();
  termina_programma();
}

}  // namespace tarvo
