/*
 * Runs a window that registers a part payment on one open instalment. Leaving the party field
 * brings control through the base class to parte_trovata, which fills the list; a chosen row goes
 * to List1_click, which sets rata_ and the proposals; command1_click gathers the header, the row,
 * the residue and its due date for registra_acconto and empties the window on success. The flags
 * rata_scelta_ and residuo_digitato_ decide whether the residue still follows the amount. The
 * order of building matters, as crea_partite connects to fields that crea_testata creates.
 */
#include "collections/finestre/mcifac.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "collections/acconto_fattura.h"
#include "core/base/date.h"
#include "core/base/numeri.h"
#include "duedates/finestre/campi.h"
#include "shell/fuoco.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/intestazioni_colonne.h"

namespace tarvo {

FinestraAcconto::FinestraAcconto(TipoIncasso tipo, QWidget* parent) : FinestraTestataIncasso(tipo, parent) {
  const bool incasso = tipo == TipoIncasso::Incasso;
  setObjectName(incasso ? QStringLiteral("MCIFAC") : QStringLiteral("MCPFAC"));
  setWindowTitle(incasso ? QStringLiteral("Registrazione incasso acconto su fattura")
                         : QStringLiteral("Registrazione pagamento acconto su fattura fornitore"));
  crea_testata();
  crea_partite();
  crea_comandi();
  // Comes after the three builders, because the filter goes on the line edits that exist at this
  // moment; text10 and text11 would otherwise miss it.
  installa_filtri();
  imposta_testata_iniziale();
  text6->imposta_valore(0);
  text10->imposta_valore(0);
  adjustSize();
  centra_finestra(this, 8);
  text1->setFocus();
}

void FinestraAcconto::crea_partite() {
  auto* g = new QGridLayout;
  const bool incasso = tipo_ == TipoIncasso::Incasso;
  auto etichetta = [this, g](const char* nome, const QString& testo, int riga, int colonna) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QString::fromLatin1(nome));
    g->addWidget(l, riga, colonna);
  };
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setFont(QFont(QStringLiteral("Courier New")));
  // Over the row's columns: the number from character 0, the invoice date
  // from 8, the amount ending at 33, the due date from 36.
  auto intestazione = [this](const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
  };
  const QString importo = incasso ? QStringLiteral("    Importo") : QStringLiteral("Importo");
  const QString scadenza = incasso ? QStringLiteral("  Scadenza") : QStringLiteral("Scadenza");
  // A heading is placed by the column where its text starts. "Importo" gives 33 - 7 = 26, and with
  // four leading blanks 33 - 11 = 22; both end at 33. For the due date the leading blanks are
  // taken off, so that the S stands over column 36.
  g->addWidget(intestazioni_colonne(List1, {{intestazione("Label8", QStringLiteral("N. fattura")), 0},
                                            {intestazione("Label9", QStringLiteral("Data fattura")), 8},
                                            {intestazione("Label10", importo), 33 - int(importo.size())},
                                            {intestazione("Label12", scadenza), 36 - int(scadenza.indexOf('S'))}}),
               0, 0, 1, 4);
  g->addWidget(List1, 1, 0, 1, 4);
  // A row chosen by a click or by the keyboard.
  connect(List1, &QListWidget::itemClicked, this, &FinestraAcconto::List1_click);
  // Clearing the list can leave the selection empty; the test keeps that from counting as a
  // choice. A click on a new row arrives through both signals, so List1_click has to bear running
  // twice for one choice.
  connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
    if (!List1->selectedItems().isEmpty()) List1_click();
  });

  etichetta("Label11", QStringLiteral("Importo residuo:"), 2, 0);
  text10 = new CampoImporto(this);
  text10->setObjectName("text10");
  g->addWidget(text10, 2, 1);
  etichetta("Label13", QStringLiteral("Scadenza:"), 2, 2);
  text11 = new CampoData(this, false);
  text11->setObjectName("text11");
  g->addWidget(text11, 2, 3);
  connect(text11, &CampoData::lasciato, this, &FinestraAcconto::text11_lasciato);
  // The residue follows the amount until the user types one of his own.
  connect(text6, &QLineEdit::textChanged, this, &FinestraAcconto::aggiorna_residuo);
  // textEdited comes from typing and not from setText, so a residue written by the program does
  // not count as typed.
  connect(text10, &QLineEdit::textEdited, this, [this] { residuo_digitato_ = true; });
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
  setTabOrder(text6, List1);
  setTabOrder(List1, text10);
  setTabOrder(text10, text11);
  setTabOrder(text11, text7);
}

void FinestraAcconto::crea_comandi() {
  auto* riga = new QHBoxLayout;
  auto pulsante = [this, riga](const char* nome, const QString& testo, auto azione) {
    auto* b = new QPushButton(testo, this);
    b->setObjectName(QString::fromLatin1(nome));
    riga->addWidget(b);
    connect(b, &QPushButton::clicked, this, azione);
  };
  pulsante("command1", QStringLiteral("&Registra"), &FinestraAcconto::command1_click);
  pulsante("Command2", d_.comando_nuovo, &FinestraAcconto::Command2_click);
  pulsante("Command3", QStringLiteral("Nuovo &sottoc."), &FinestraAcconto::Command3_click);
  pulsante("command4", QStringLiteral("&Annulla"), &QWidget::close);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

void FinestraAcconto::parte_entrata() {
  // Runs whenever text5 takes the focus, also for the same party again; parte_trovata refills the
  // list when the field is left. With rata_scelta_ off, a change of the amount leaves text10
  // alone.
  rata_scelta_ = residuo_digitato_ = false;
  List1->clear();
  text10->clear();
  text11->clear();
}

void FinestraAcconto::parte_trovata() {
  List1->clear();
  for (const VoceScadenza& v : partite_aperte(tipo_, codice_intestatario_))
    List1->addItem(riga_partita_aperta(tipo_, v));
  proponi_contropartita();
}

// The instalment chosen: its residue is proposed, and kept at the
// instalment less the amount while the amount changes, until the user types
// a residue; the user may change the due date.
void FinestraAcconto::List1_click() {
  QListWidgetItem* scelta = List1->currentItem();
  if (!scelta) return;
  double rata = 0;
  QString scadenza;
  if (!proponi_residuo(tipo_, scelta->text(), 0, rata, scadenza)) return;
  rata_ = rata;
  rata_scelta_ = true;
  // Must be false before aggiorna_residuo, which would otherwise keep the residue typed for the
  // previous row.
  residuo_digitato_ = false;
  aggiorna_residuo();
  text11->setText(scadenza);
}

void FinestraAcconto::aggiorna_residuo() {
  // With rata_ at 1,000.00 and 250.00 in text6 the residue becomes 750.00. The rounding drops the
  // binary remainder of the subtraction. An amount above the instalment gives a negative residue,
  // as nothing is cut at zero here.
  if (rata_scelta_ && !residuo_digitato_) text10->imposta_valore(arrotonda_cent(rata_ - text6->valore()));
}

void FinestraAcconto::text11_lasciato() {
  if (!isVisible()) return;
  QString copia = text11->testo();
  if (controlla_data(copia) == DATA_VALIDA) {
    togli_rifiuto(text11);
    return;
  }
  segna_rifiuto(text11);
  text11->riprendi_fuoco();
}

// As the collection's: the field in the focus is left first; a date refused
// as it was left keeps the focus and nothing is stored.
void FinestraAcconto::command1_click() {
  if (campi_rifiutati(this)) return;
  Acconto a;
  leggi_testata(a.testata);
  if (QListWidgetItem* scelta = List1->currentItem()) a.riga_scelta = scelta->text();
  a.residuo = text10->valore();
  a.residuo_digitato = residuo_digitato_;
  a.scadenza = text11->testo();
  const EsitoIncasso e = registra_acconto(tipo_, a);
  text3->setText(a.testata.data_documento);
  if (!e.registrato) {
    // fuoco_su runs first and serves the header's fields; it returns false for the due date, which
    // belongs to this window.
    if (!fuoco_su(e.campo) && e.campo == CampoIncasso::Scadenza) rimetti_focus(text11);
    return;
  }
  svuota();
}

// Ready for the next one: the registration date and the description stay.
void FinestraAcconto::svuota() {
  // Clearing text6 fires aggiorna_residuo, which may write text10 again while rata_scelta_ is
  // still true; hence the flags go off and text10 gets its zero after this loop.
  for (QLineEdit* e : {Text2, static_cast<QLineEdit*>(text3), static_cast<QLineEdit*>(text5),
                       static_cast<QLineEdit*>(text6), static_cast<QLineEdit*>(text7),
                       static_cast<QLineEdit*>(text11)})
    e->clear();
  rata_scelta_ = residuo_digitato_ = false;
  text10->imposta_valore(0);
  List1->clear();
  text1->setFocus();
}

}  // namespace tarvo
