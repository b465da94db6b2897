/*
 * Builds the entry window for one due date, checks fields as they are left and hands their
 * contents to registra_scadenza_manuale in one DatiScadenzaManuale. The constructor stacks
 * choices, fields and buttons in one vertical layout, which each crea_ method extends. Whether the
 * party is a customer or a supplier is held only by the radio buttons: the click handlers bring
 * the label and the name field in line with them, while the name check and the registration read
 * Option2 directly. The outcome of the registration decides which field gets the focus.
 */
#include "duedates/finestre/regsca.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/date.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "duedates/finestre/campi.h"
#include "duedates/scadenza_manuale.h"
#include "duedates/scadenzari.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"

namespace tarvo {

// The layout must exist before the crea_ methods run, since they cast layout() and add to it, and
// crea_campi must precede crea_comandi, which chains the tab order from text5. The window deletes
// itself when closed, so a pointer to it must not be used after that.
REGSCA::REGSCA(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("REGSCA");
  setWindowTitle(QStringLiteral("Registrazione scadenzario"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_scelte();
  crea_campi();
  crea_comandi();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
  text1->setFocus();
}

void REGSCA::crea_scelte() {
  auto* riga = new QHBoxLayout;
  auto* gruppo1 = new QVBoxLayout;
  auto* gruppo2 = new QVBoxLayout;
  Option1 = new QRadioButton(QStringLiteral("Clienti"), this);
  Option1->setObjectName("Option1");
  Option2 = new QRadioButton(QStringLiteral("Fornitori"), this);
  Option2->setObjectName("Option2");
  Option3 = new QRadioButton(QStringLiteral("Rimesse dirette"), this);
  Option3->setObjectName("Option3");
  Option4 = new QRadioButton(QStringLiteral("Ricevute bancarie"), this);
  Option4->setObjectName("Option4");
  // Radio buttons with the same parent exclude each other. Without two groups, choosing "Ricevute
  // bancarie" would switch off "Clienti".
  auto* g1 = new QButtonGroup(this);
  g1->addButton(Option1);
  g1->addButton(Option2);
  auto* g2 = new QButtonGroup(this);
  g2->addButton(Option3);
  g2->addButton(Option4);
  // setChecked does not emit clicked, so Option1_click does not run for this first choice;
  // crea_campi therefore starts with the customer label and variant itself.
  Option1->setChecked(true);
  Option3->setChecked(true);
  gruppo1->addWidget(Option1);
  gruppo1->addWidget(Option2);
  gruppo2->addWidget(Option3);
  gruppo2->addWidget(Option4);
  riga->addLayout(gruppo1);
  riga->addLayout(gruppo2);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  connect(Option1, &QRadioButton::clicked, this, &REGSCA::Option1_click);
  connect(Option2, &QRadioButton::clicked, this, &REGSCA::Option2_click);
}

void REGSCA::crea_campi() {
  auto* griglia = new QGridLayout;
  auto etichetta = [this, griglia](const char* nome, const QString& testo, int riga) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QString::fromLatin1(nome));
    griglia->addWidget(l, riga, 0);
    return l;
  };
  Label1 = etichetta("Label1", QStringLiteral("Cliente:"), 0);
  OpzioniCampo opzioni;
  opzioni.f9 = true;
  text1 = new CampoConto(varianti::clienti(), opzioni, this);
  text1->setObjectName("text1");
  connect(text1, &CampoConto::ricerca_richiesta, this, &REGSCA::text1_lasciato);
  text1->setMinimumWidth(250);
  griglia->addWidget(text1, 0, 1);
  // Hidden and in no layout: its "1" is what command1_click passes on as the registro of the
  // entry.
  text10 = new QLineEdit(QStringLiteral("1"), this);
  text10->setObjectName("text10");
  text10->setVisible(false);

  etichetta("Label2", QStringLiteral("Numero fatt.:"), 1);
  Text2 = campo_numerico(this, {.intere = 6});
  Text2->setObjectName("Text2");
  Text2->setAlignment(Qt::AlignRight);
  griglia->addWidget(Text2, 1, 1, Qt::AlignLeft);

  etichetta("Label3", QStringLiteral("Data fattura:"), 2);
  text3 = new CampoData(this);
  text3->setObjectName("text3");
  griglia->addWidget(text3, 2, 1, Qt::AlignLeft);

  etichetta("Label4", QStringLiteral("Importo:"), 3);
  text4 = new CampoImporto(this);
  text4->setObjectName("text4");
  griglia->addWidget(text4, 3, 1, Qt::AlignLeft);

  etichetta("Label5", QStringLiteral("Scadenza:"), 4);
  text5 = new CampoData(this);
  text5->setObjectName("text5");
  griglia->addWidget(text5, 4, 1, Qt::AlignLeft);
  static_cast<QVBoxLayout*>(layout())->addLayout(griglia);

  connect(text3, &CampoData::lasciato, this, [this] { controlla_data_lasciata(text3); });
  connect(text5, &CampoData::lasciato, this, [this] { controlla_data_lasciata(text5); });
  setTabOrder(text1, Text2);
  setTabOrder(Text2, text3);
  setTabOrder(text3, text4);
  setTabOrder(text4, text5);
}

void REGSCA::crea_comandi() {
  auto* riga = new QHBoxLayout;
  auto* registra = new QPushButton(QStringLiteral("&Registra"), this);
  registra->setObjectName("command1");
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName("Command2");
  riga->addWidget(registra);
  riga->addWidget(annulla);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  connect(registra, &QPushButton::clicked, this, &REGSCA::command1_click);
  connect(annulla, &QPushButton::clicked, this, &QWidget::close);
  setTabOrder(text5, registra);
  setTabOrder(registra, annulla);
}

// Works on a copy of the text, so the check cannot alter what the field shows. A refused date
// stays marked until the field is left with a valid one; nothing is checked while the window is
// hidden, so closing it is not held up by a bad date.
void REGSCA::controlla_data_lasciata(CampoData* campo) {
  if (!isVisible()) return;
  QString testo = campo->testo();
  if (controlla_data(testo) == DATA_VALIDA) {
    togli_rifiuto(campo);
    return;
  }
  segna_rifiuto(campo);
  campo->riprendi_fuoco();
}

// A name that is not of the kind chosen beeps and keeps the focus; an empty
// field is left alone.
void REGSCA::text1_lasciato() {
  if (!isVisible() || text1->text().isEmpty()) return;
  // The code found serves only this check and is dropped; command1_click passes the name as typed.
  QString codice;
  const Ricerca parte = codice_parte_scadenza(text1->text(), Option2->isChecked(), codice);
  if (parte.trovato()) return;
  if (parte.assente()) messaggi().beep();  // a failed read was told with its own beep
  rimetti_focus(text1);
}

// Does nothing unless "Clienti" is the current choice, which matters because the method is public
// and can be called without a click.
void REGSCA::Option1_click() {
  if (!Option1->isChecked()) return;
  Label1->setText(QStringLiteral("Cliente:"));
  text1->imposta_variante(varianti::clienti());
}

void REGSCA::Option2_click() {
  if (!Option2->isChecked()) return;
  Label1->setText(QStringLiteral("Fornitore:"));
  text1->imposta_variante(varianti::fornitori());
}

// What the fields show, checked again whichever way "&Registra" was reached:
// the field in the focus is left first; a date refused as it was left keeps
// the focus and its message is not shown twice; otherwise the
// registration's checks refuse.
void REGSCA::command1_click() {
  if (campi_rifiutati(this)) return;
  DatiScadenzaManuale d;
  // The two pairs are independent, so a supplier entry can also carry ricevuta_bancaria true.
  d.fornitore = Option2->isChecked();
  d.ricevuta_bancaria = Option4->isChecked();
  d.nome = text1->text();
  d.registro = text10->text();
  d.numero = valore_testo(Text2->text());
  d.data_fattura = text3->testo();
  d.importo = text4->valore();
  d.data_scadenza = text5->testo();
  switch (registra_scadenza_manuale(d)) {
    case EsitoScadenzaManuale::Registrata:
      // The list type is spelled out because the pointers are of different classes. The radio
      // choices and text10 are left out, so the next entry starts with the same ledger and
      // registro.
      for (QLineEdit* campo : std::initializer_list<QLineEdit*>{text1, Text2, text3, text4, text5})
        campo->clear();
      rimetti_focus(text1);
      break;
    case EsitoScadenzaManuale::Nome: rimetti_focus(text1); break;
    case EsitoScadenzaManuale::Numero: rimetti_focus(Text2); break;
    case EsitoScadenzaManuale::DataFattura: rimetti_focus(text3); break;
    case EsitoScadenzaManuale::Importo: rimetti_focus(text4); break;
    case EsitoScadenzaManuale::DataScadenza: rimetti_focus(text5); break;
    // Fields and focus stay as they are, so the same entry can be tried again.
    case EsitoScadenzaManuale::NonRegistrata: break;
  }
}

}  // namespace tarvo
