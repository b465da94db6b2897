#include "accounts/finestre/regfacil.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "accounts/conti_frequenti.h"
#include "accounts/elenco_facil.h"
#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/ricerca.h"
#include "accounts/ricerca.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"

namespace tarvo {

REGFACIL::REGFACIL(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("REGFACIL");
  setWindowTitle(QStringLiteral("Elenco sottoconti più usati"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  carica();
  adjustSize();
  centra_finestra(this, 4);
}

void REGFACIL::crea_controlli() {
  // Rows hold every "&" doubled; the list shows it once.
  List1 = crea_lista_nomi(this, "List1");
  // Customers, sottoconti, suppliers and agents; F5 opens ricerca6, F9 nothing.
  text1 = new CampoConto(varianti::conti_movimentabili(), {}, this);
  text1->setObjectName("text1");
  auto* etichetta = new QLabel(QStringLiteral("Sottoconto"), this);
  auto pulsante = [this](const char* nome, const QString& testo) {
    auto* p = new QPushButton(testo, this);
    p->setObjectName(QString::fromLatin1(nome));
    return p;
  };
  command1 = pulsante("command1", QStringLiteral("&Inserisci"));
  Command2 = pulsante("Command2", QStringLiteral("&Elimina"));
  Command3 = pulsante("Command3", QStringLiteral("&Annulla"));
  Command4 = pulsante("Command4", QStringLiteral("Command4"));
  Command4->setVisible(false);

  auto* g = new QGridLayout(this);
  g->addWidget(List1, 0, 0, 1, 3);
  g->addWidget(etichetta, 1, 0);
  g->addWidget(text1, 1, 1, 1, 2);
  g->addWidget(command1, 2, 0);
  g->addWidget(Command2, 2, 1);
  g->addWidget(Command3, 2, 2);
}

void REGFACIL::collega() {
  text1->installEventFilter(this);
  connect(text1, &CampoConto::ricerca_richiesta, this, &REGFACIL::controlla_conto);
  connect(command1, &QPushButton::clicked, this, &REGFACIL::inserisci);
  connect(Command2, &QPushButton::clicked, this, &REGFACIL::elimina);
  connect(Command3, &QPushButton::clicked, this, &QWidget::close);
  connect(Command4, &QPushButton::clicked, this, [] { crea_archivio_facil(); });
}

void REGFACIL::carica() {
  for (const RigaFrequente& r : leggi_conti_frequenti().righe) List1->addItem(raddoppia_e(r.nome));
}

// Leaving text1: an empty field is accepted; a name that is not in the chart,
// or that of a mastro or conto, beeps and keeps the focus in the field.
// The refusal holds for "&Inserisci", which inserts nothing while it stands.
void REGFACIL::controlla_conto() {
  RecPianoConti conto;
  if (text1->text().isEmpty() || (cerca_conto_per_nome(text1->text(), conto) == vmx::OK &&
                                  conto.tipo_conto != QLatin1String("m") && conto.tipo_conto != QLatin1String("cc"))) {
    togli_rifiuto(text1);
    return;
  }
  messaggi().beep();
  segna_rifiuto(text1);
  rimetti_focus(text1);
}

// The name is checked as it shows, the field left first when "&Inserisci"
// is reached by its mnemonic.
void REGFACIL::inserisci() {
  if (campi_rifiutati(this)) return;
  QString nome;
  const bool scritto = inserisci_conto_facil(text1->text(), nome);
  if (nome.isEmpty()) return;  // no account of that name: the field stays as it is
  if (scritto) {
    List1->setUpdatesEnabled(false);
    List1->addItem(raddoppia_e(nome));
    List1->setUpdatesEnabled(true);
  }
  text1->clear();
  text1->setFocus();
}

void REGFACIL::elimina() {
  QListWidgetItem* voce = List1->currentItem();
  if (!voce || !voce->isSelected()) {
    messaggi().beep();
    return;
  }
  // The row goes only when the account has no entry left in the list.
  if (!elimina_conto_facil(dimezza_e(voce->text()))) return;
  List1->setUpdatesEnabled(false);
  delete List1->takeItem(List1->row(voce));
  List1->setUpdatesEnabled(true);
}

bool REGFACIL::eventFilter(QObject* o, QEvent* e) {
  if (o == text1 && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Period && (ke->modifiers() & Qt::KeypadModifier)) {
      text1->insert(QStringLiteral(","));
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace tarvo
