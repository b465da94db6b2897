/*
 * Shows a tick box for each column of the list, with choices for non-zero balances, print preview
 * and spreadsheet, and starts the output. Each click on a column box recalculates the line width
 * into Label13, and command1_click() reads that label to tell whether a column is chosen. From
 * there the same ticks go either to foglio_elenco() for the sheet or to stampa_elenco() for the
 * printed report.
 */
#include "parties/finestre/finestra_elenco.h"

#include "accounts/finestre/comuni.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "platform/print/report.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "printing/foglio.h"
#include "shell/centratura.h"

namespace tarvo {

FinestraElenco::FinestraElenco(Parte parte, QWidget* parent) : QWidget(parent, Qt::Window), tipo_(tipo_parte(parte)) {
  setObjectName(QLatin1String(tipo_.nome_elenco));
  setWindowTitle(QLatin1String(tipo_.didascalia_elenco));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_caselle();
  crea_comandi();
  adjustSize();
  centra_finestra(this, 8, scarto_centratura);
}

void FinestraElenco::crea_caselle() {
  auto* g = new QGridLayout;
  int i = 0;
  // The position follows the list order, but the pointer is stored by box number. The eleventh
  // column has i = 10, which gives grid row 3 and grid column 1, yet it is box 12 and so becomes
  // Check2[12].
  for (const ColonnaElenco& c : colonne_elenco()) {
    auto* b = new QCheckBox(QString::fromUtf8(c.didascalia), this);
    b->setObjectName(QStringLiteral("Check2(%1)").arg(c.casella));
    Check2[c.casella] = b;
    g->addWidget(b, i % 7, i / 7);
    ++i;
    connect(b, &QCheckBox::clicked, this, [this] { calcola_larghezza(); });
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
  Check4 = new QCheckBox(QStringLiteral("Solo con saldo finale diverso da zero"), this);
  Check4->setObjectName("Check4");
  Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check1->setObjectName("Check1");
  Check3 = new QCheckBox(QStringLiteral("Carica dati nel foglio elettronico"), this);
  Check3->setObjectName("Check3");
  for (QCheckBox* b : {Check4, Check1, Check3}) layout()->addWidget(b);
  // Preview and spreadsheet exclude each other.
  auto esclusi = [](QCheckBox* cliccata, QCheckBox* altra) {
    altra->setEnabled(!cliccata->isChecked());
    if (cliccata->isChecked()) altra->setChecked(false);
  };
  // clicked() comes only from the user, so unticking the other box in esclusi() does not set off
  // that box's own handler.
  connect(Check1, &QCheckBox::clicked, this, [this, esclusi] { esclusi(Check1, Check3); });
  connect(Check3, &QCheckBox::clicked, this, [this, esclusi] { esclusi(Check3, Check1); });
  Label13 = new QLabel(this);
  Label13->setObjectName("Label13");
  layout()->addWidget(Label13);
}

void FinestraElenco::crea_comandi() {
  QHBoxLayout* riga = riga_ok_annulla(this, [this] { command1_click(); });
  riga->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

// Indexed by box number, not by list order; crea_caselle() must have filled every pointer first.
SpunteElenco FinestraElenco::spunte() const {
  SpunteElenco s{};
  for (int i = 0; i < NUMERO_COLONNE_ELENCO; ++i) s[i] = Check2[i]->isChecked();
  return s;
}

void FinestraElenco::calcola_larghezza() { Label13->setText(QString::number(larghezza_elenco(spunte()))); }

void FinestraElenco::command1_click() {
  // The label is empty until the first click on a column, and toInt() gives 0 for it, so an
  // untouched window stops here too.
  if (Label13->text().toInt() == 0) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non è stato selezionato nessun dato da stampare"), 48, QString());
    return;
  }
  const bool solo_saldo = Check4->isChecked();
  if (Check3->isChecked()) {
    FoglioDati* foglio_report = inizia_foglio_report(param_lettura.usa_excel);
    if (!foglio_report) return;
    FoglioDati& foglio = *foglio_report;
    const bool intero = foglio_elenco(tipo_, spunte(), solo_saldo, foglio);
    // Concluded even when a read failed halfway; the warning follows, since the sheet then holds
    // only a part of the list.
    concludi_foglio_report(param_lettura.usa_excel);
    if (!intero) avvisa_stampa_interrotta();
    return;
  }
  stampa::Report r;
  const bool intero =
      stampa_elenco(tipo_, spunte(), solo_saldo, orologio().adesso().toString(QStringLiteral("dd/MM/yyyy")),
                    dataz_lettura.ragione_sociale, Check1->isChecked(), param_lettura.orientamento, r);
  (void)concludi_report_letto(intero);  // stores nothing: a failure is told there
}

}  // namespace tarvo
