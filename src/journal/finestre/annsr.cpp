/*
 * Lists the journal from a start date onwards and deletes one chosen line. Entering the date
 * empties the list and leaving it refills it through elenca, which stores each line's primary key
 * in its item. elimina hands that key to cancella_riga_giornale and drops the row only when the
 * call returns true. The account totals are not rebuilt here; the two labels under the list tell
 * the user to do it afterwards.
 */
#include "journal/finestre/annsr.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "journal/cancella_riga.h"
#include "journal/elenco_giornale.h"
#include "journal/finestre/controlli_giornale.h"
#include "shell/centratura.h"

namespace tarvo {

annsr::annsr(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("annsr"));
  setWindowTitle(QStringLiteral("Annullamento singola registrazione"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  centra_finestra(this, 2);
  // Shown before the constructor returns, hence before the caller can show the window.
  mostra_messaggio(avviso_cancellazione_riga(), 64, QStringLiteral("ATTENZIONE"));
}

void annsr::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* data = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("Dalla data:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  text1 = new CampoData(this);
  text1->setObjectName(QStringLiteral("text1"));
  data->addWidget(Label1);
  data->addWidget(text1);
  data->addStretch();
  v->addLayout(data);
  const ElencoGiornale elenco = crea_elenco_giornale(this, v);
  Label3 = elenco.Label3;
  List1 = elenco.List1;
  // Label2 and Label4 hold one sentence split over two lines, so their texts must be changed
  // together.
  Label2 = new QLabel(QStringLiteral("Attenzione: viene cancellata solo la registrazione di prima nota. Dopo la "
                                     "cancellazione si deve effettuare"),
                      this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label4 = new QLabel(QStringLiteral("la ricostruzione dei progressivi del piano dei conti."), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  v->addWidget(Label2);
  v->addWidget(Label4);
  auto* bottoni = new QHBoxLayout;
  command2 = new QPushButton(QStringLiteral("&Elimina"), this);
  command2->setObjectName(QStringLiteral("command2"));
  command1 = new QPushButton(QStringLiteral("&Annulla"), this);
  command1->setObjectName(QStringLiteral("command1"));
  bottoni->addWidget(command2);
  bottoni->addWidget(command1);
  v->addLayout(bottoni);
  installa_tasti_finestra(this, true);
}

void annsr::collega() {
  connect(text1, &CampoData::entrato, List1, &QListWidget::clear);
  connect(text1, &CampoData::lasciato, this, &annsr::elenca);
  connect(command2, &QPushButton::clicked, this, &annsr::elimina);
  connect(command1, &QPushButton::clicked, this, &QWidget::close);
}

void annsr::elenca() {
  QString inizio = text1->testo();
  // The date put in place of the empty mask is also written to the field, so that the field shows
  // where the list starts.
  if (inizio == maschera_data) {
    inizio = data_oggi;
    text1->imposta(inizio);
  }
  if (controlla_data_esercizio(inizio) != DATA_VALIDA) {
    text1->riprendi_fuoco();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  List1->clear();
  // An empty end date lists to the end of the journal, within the default limit of 10000 line
  // rows. The item keeps the line's primary key, not the registration number, which several lines
  // can share and which could not single out one of them.
  for (const RigaElencoGiornale& r : elenca_giornale({.da = data_a_chiave(inizio), .a = {}})) aggiungi_riga(List1, r, r.chiave);
  QApplication::restoreOverrideCursor();
}

void annsr::elimina() {
  QListWidgetItem* item = List1->currentItem();
  // The length test rejects separators, whose text is a single blank.
  if (!item || item->text().size() < 10) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non è stata scelta nessuna registrazione"), 48, QStringLiteral("Errore"));
    return;
  }
  // Deleting the item also takes it out of the list, so the archive is not read again. A separator
  // above the row stays until the next refill.
  if (cancella_riga_giornale(item->data(Qt::UserRole).toString())) delete item;
  // The focus leaves "&Elimina" whether or not the line was deleted, so a repeated key press does
  // not start another deletion.
  command1->setFocus();
}

}  // namespace tarvo
