/*
 * Lists the open credit notes of one party with a check box on every row and removes the ticked
 * ones from the ledger. The constructor builds the controls and then fills the list through
 * elenco_note_credito, with the party's code taken from the global chiave_appoggio, which
 * therefore has to be set before the window is created. command1_click turns the ticked rows back
 * into ledger keys and closes the dialog once elimina_note_credito has succeeded.
 */
#include "collections/finestre/scadnc.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "collections/note_credito.h"
#include "core/base/globali.h"
#include "shell/centratura.h"

namespace tarvo {

FinestraNoteCredito::FinestraNoteCredito(TipoIncasso tipo, QWidget* parent) : QDialog(parent), tipo_(tipo) {
  setObjectName(tipo == TipoIncasso::Incasso ? QStringLiteral("SCADNC2") : QStringLiteral("SCADNC1"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  carica_note();
  adjustSize();
  centra_finestra(this, 2);
}

void FinestraNoteCredito::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  const QFont fisso(QStringLiteral("Courier New"));
  auto* spiegazione = new QLabel(
      (tipo_ == TipoIncasso::Incasso ? QStringLiteral("Al cliente") : QStringLiteral("Al fornitore")) +
          QStringLiteral(" risultano registrate nello scadenzario le seguenti note di credito. Selezionare quelle "
                         "che devono essere eliminate e confermare."),
      this);
  spiegazione->setObjectName("Label1");
  spiegazione->setWordWrap(true);
  v->addWidget(spiegazione);
  auto* intestazione = new QLabel(QStringLiteral("  N.doc.  Data              Importo"), this);
  intestazione->setObjectName("Label2");
  intestazione->setFont(fisso);
  v->addWidget(intestazione);
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setFont(fisso);
  // Measured from the list's own font, so that the width follows 56 characters of a row and not a
  // number of pixels.
  List1->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(56, QLatin1Char('0'))));
  v->addWidget(List1);
  auto* comandi = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("command1");
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName("Command2");
  comandi->addWidget(ok);
  comandi->addWidget(annulla);
  v->addLayout(comandi);
  connect(ok, &QPushButton::clicked, this, &FinestraNoteCredito::command1_click);
  connect(annulla, &QPushButton::clicked, this, &FinestraNoteCredito::Command2_click);
}

void FinestraNoteCredito::carica_note() {
  for (const VoceScadenza& v : elenco_note_credito(tipo_, chiave_appoggio)) {
    // The row's text doubles as its data: command1_click cuts the key from its last eight
    // characters, so the text has to end with it.
    auto* riga = new QListWidgetItem(riga_nota_credito(tipo_, v), List1);
    riga->setFlags(riga->flags() | Qt::ItemIsUserCheckable);
    riga->setCheckState(Qt::Unchecked);
  }
  // No line is current until the user clicks one, also once the list has
  // the focus (a list that never had a current line would take its first).
  List1->setCurrentIndex(QModelIndex());
}

// Nothing happens until a line has been clicked; then the ticked ones go and
// the window closes.
void FinestraNoteCredito::command1_click() {
  if (List1->currentRow() < 0) return;
  QStringList chiavi;
  // The ticks decide, not the clicked line: with a line clicked but nothing ticked an empty list
  // is passed on.
  for (int i = 0; i < List1->count(); ++i)
    if (List1->item(i)->checkState() == Qt::Checked) chiavi << chiave_partita_da_riga(List1->item(i)->text());
  if (!elimina_note_credito(tipo_, chiavi)) return;  // told there; the notes stay listed
  accept();
}

void FinestraNoteCredito::Command2_click() { reject(); }

}  // namespace tarvo
