/*
 * Edits the payment conditions: a list of descriptions, the options of one condition, and commands
 * to insert or delete. A click on the list reads the condition and sets the buttons from it; dati
 * goes the other way and turns the buttons into the values handed to inserisci_condizione. Both
 * directions rely on the position of a button in rate, salto and giorno, so the order of the
 * entries in crea_opzioni matters. Which options are enabled follows from two choices, description
 * only (Check3) and "a vista" (rate[0]), through abilita_tutto and abilita_rate.
 */
#include "duedates/finestre/regpag.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/base/interazione.h"
#include "core/record/scadenze.h"
#include "duedates/condizioni_pagamento.h"
#include "duedates/finestre/campi.h"
#include "shell/centratura.h"

namespace tarvo {
namespace {

// The day value of each button in giorno, in the same order: 0 is "data fattura", 30 is "fine
// mese". Reordering the entries of "Frame4" without this table would change what is saved and
// shown.
constexpr int GIORNI[] = {0, 10, 15, 20, 30};

}  // namespace

REGPAG::REGPAG(bool alternativa, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(alternativa ? "REGPAG2" : "REGPAG");
  setWindowTitle(QStringLiteral("Registrazione condizioni pagamento"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QHBoxLayout(this);
  crea_elenco();
  crea_opzioni(alternativa);
  crea_comandi();
  riempi_elenco();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void REGPAG::crea_elenco() {
  auto* colonna = new QVBoxLayout;
  auto* etichetta = new QLabel(QStringLiteral("Descrizione"), this);
  etichetta->setObjectName("Label1");
  text1 = new QLineEdit(this);
  text1->setObjectName("text1");
  text1->setMaxLength(50);
  // "&" cannot be typed: the lists show it as a mnemonic.
  text1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^&]*")), text1));
  beep_sui_rifiuti(text1);
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  colonna->addWidget(etichetta);
  colonna->addWidget(text1);
  colonna->addWidget(List1);
  static_cast<QHBoxLayout*>(layout())->addLayout(colonna);
  connect(List1, &QListWidget::itemClicked, this, &REGPAG::List1_click);
}

void REGPAG::crea_opzioni(bool alternativa) {
  auto* colonna = new QVBoxLayout;
  // Makes one row of exclusive buttons and stores them in `out` in the order of `voci`, so `out`
  // needs room for all of them. REGPAG2 gets a titled frame, REGPAG a plain widget without
  // `cornice` and `titolo`.
  auto gruppo = [&](const char* cornice, const char* titolo, std::initializer_list<std::pair<const char*, const char*>> voci,
                    QRadioButton** out) {
    QWidget* contenitore;
    if (alternativa) {
      auto* g = new QGroupBox(QString::fromUtf8(titolo), this);
      g->setObjectName(QString::fromLatin1(cornice));
      contenitore = g;
    } else {
      contenitore = new QWidget(this);
    }
    auto* righe = new QHBoxLayout(contenitore);
    auto* bottoni = new QButtonGroup(contenitore);
    int i = 0;
    for (const auto& [nome, testo] : voci) {
      auto* b = new QRadioButton(QString::fromUtf8(testo), contenitore);
      b->setObjectName(QString::fromLatin1(nome));
      bottoni->addButton(b);
      righe->addWidget(b);
      out[i++] = b;
    }
    out[0]->setChecked(true);
    colonna->addWidget(contenitore);
  };
  QRadioButton* tipi[2];
  gruppo("Frame1", "Tipo", {{"tipord", "Rimessa diretta"}, {"tiporb", "Ricevuta bancaria"}}, tipi);
  tipord = tipi[0];
  tiporb = tipi[1];
  gruppo("Frame2", "Numero rate",
         {{"rate0", "a vista"}, {"rate1", "1"}, {"rate2", "2"}, {"rate3", "3"}, {"rate4", "4"}}, rate.data());
  // Replaces the group's first entry, "a vista", as the starting choice. The toggled() connections
  // come further down, so rate0_click cannot run while giorno is still unfilled.
  rate[1]->setChecked(true);
  gruppo("Frame3", "Prima rata",
         {{"salto30", "30 gg."}, {"salto60", "60 gg."}, {"salto90", "90 gg."}, {"salto120", "120 gg."},
          {"salto150", "150 gg."}},
         salto.data());
  gruppo("Frame4", "Giorno scadenza",
         {{"giornodf", "data fattura"}, {"giorno10", "al 10"}, {"giorno15", "al 15"}, {"giorno20", "al 20"},
          {"giornofm", "fine mese"}},
         giorno.data());
  auto casella = [&](QCheckBox*& c, const char* nome, const char* testo) {
    c = new QCheckBox(QString::fromUtf8(testo), this);
    c->setObjectName(QString::fromLatin1(nome));
    colonna->addWidget(c);
  };
  casella(Check1, "Check1", "Agosto a fine mese");
  casella(Check2, "Check2", "Salta mese Agosto");
  casella(Check4, "Check4", "Agosto e Dicembre al 15 successivo");
  casella(Check3, "Check3", "Solo descrizione senza registrazione");
  auto* seconda_riga = new QLabel(QStringLiteral(" nello scadenzario"), this);
  seconda_riga->setObjectName("Label2");
  colonna->addWidget(seconda_riga);
  static_cast<QHBoxLayout*>(layout())->addLayout(colonna);

  connect(Check3, &QCheckBox::toggled, this, &REGPAG::Check3_click);
  // toggled() also comes when code sets the button, as List1_click does, and when a button is
  // switched off, hence the test on `on`.
  connect(rate[0], &QRadioButton::toggled, this, [this](bool on) {
    if (on) rate0_click();
  });
  for (int i = 1; i < 5; ++i) {
    connect(rate[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) rate_click();
    });
  }
}

void REGPAG::crea_comandi() {
  auto* colonna = new QVBoxLayout;
  auto bottone = [&](const char* nome, const char* testo) {
    auto* b = new QPushButton(QString::fromUtf8(testo), this);
    b->setObjectName(QString::fromLatin1(nome));
    colonna->addWidget(b);
    return b;
  };
  connect(bottone("command1", "&Inserisci"), &QPushButton::clicked, this, &REGPAG::command1_click);
  connect(bottone("Command2", "&Elimina"), &QPushButton::clicked, this, &REGPAG::Command2_click);
  connect(bottone("Command3", "&Annulla"), &QPushButton::clicked, this, &QWidget::close);
  colonna->addStretch();
  static_cast<QHBoxLayout*>(layout())->addLayout(colonna);
}

void REGPAG::riempi_elenco() {
  List1->clear();
  List1->addItems(elenco_condizioni());
}

// Check3 and text1 are left out: the user must still be able to type the description and to untick
// Check3.
void REGPAG::abilita_tutto(bool abilitato) {
  for (QCheckBox* c : {Check1, Check2, Check4}) c->setEnabled(abilitato);
  tipord->setEnabled(abilitato);
  tiporb->setEnabled(abilitato);
  for (auto* gruppo : {&rate, &salto, &giorno})
    for (QRadioButton* b : *gruppo) b->setEnabled(abilitato);
}

// The first-instalment options and the day options other than the invoice's.
void REGPAG::abilita_rate(bool abilitato) {
  for (QRadioButton* b : salto) b->setEnabled(abilitato);
  for (int i = 1; i < 5; ++i) giorno[i]->setEnabled(abilitato);
}

void REGPAG::Check3_click(bool spuntato) {
  abilita_tutto(!spuntato);
  if (spuntato) text1->setFocus();
}

// With "a vista" the invoice date is the only day option left enabled, so it is also the one
// chosen.
void REGPAG::rate0_click() {
  abilita_rate(false);
  giorno[0]->setChecked(true);
}

void REGPAG::rate_click() {
  if (!rate[0]->isChecked()) abilita_rate(true);
}

void REGPAG::List1_click() {
  QListWidgetItem* voce = List1->currentItem();
  if (!voce || !leggi_condizione(voce->text())) return;
  const RecCodicePagamento c = cpag_lettura;
  text1->setText(c.descrizione);
  const bool solo = c.tipo.isEmpty();
  Check3->setChecked(solo);
  // Called directly as well, because setChecked emits nothing when Check3 already has that state.
  abilita_tutto(!solo);
  if (c.tipo == QLatin1String("rd")) tipord->setChecked(true);
  if (c.tipo == QLatin1String("rb")) tiporb->setChecked(true);
  // The number of instalments is the index itself, while the months start at 1: 3 months select
  // salto[2], "90 gg.". A value outside the range leaves the earlier choice.
  if (c.numero_rate >= 0 && c.numero_rate <= 4) rate[c.numero_rate]->setChecked(true);
  if (c.mesi_prima_rata >= 1 && c.mesi_prima_rata <= 5) salto[c.mesi_prima_rata - 1]->setChecked(true);
  for (int i = 0; i < 5; ++i) {
    if (c.giorno_scadenza == GIORNI[i]) giorno[i]->setChecked(true);
  }
  // regola_agosto holds one value, 1 for Check1 or 2 for Check4, so a record never ticks both;
  // salta_agosto is separate.
  Check1->setChecked(c.regola_agosto == 1);
  Check2->setChecked(c.salta_agosto == 1);
  Check4->setChecked(c.regola_agosto == 2);
  // Applied here too, because no toggled() comes when the same number of instalments stays
  // checked, and abilita_tutto has just set the options alike.
  if (rate[0]->isChecked()) {
    rate0_click();
  } else {
    abilita_rate(true);
  }
}

DatiCondizione REGPAG::dati() const {
  DatiCondizione d;
  d.descrizione = text1->text();
  d.solo_descrizione = Check3->isChecked();
  d.tipo = tiporb->isChecked() ? QStringLiteral("rb") : QStringLiteral("rd");
  // With rate[2], salto[1] and giorno[4] checked this gives 2 instalments, 2 months and day 30.
  // Disabled buttons are read too, so solo_descrizione is what marks a condition without them.
  for (int i = 0; i < 5; ++i) {
    if (rate[i]->isChecked()) d.numero_rate = i;
    if (salto[i]->isChecked()) d.mesi_prima_rata = i + 1;
    if (giorno[i]->isChecked()) d.giorno_scadenza = GIORNI[i];
  }
  d.agosto_fine_mese = Check1->isChecked();
  d.salta_agosto = Check2->isChecked();
  d.agosto_dicembre_15 = Check4->isChecked();
  return d;
}

void REGPAG::command1_click() {
  switch (inserisci_condizione(dati())) {
    case EsitoCondizione::Fatto:
      // The new row goes at the end without reading the list again, and the options stay as set
      // for the next condition.
      List1->addItem(text1->text());
      text1->clear();
      text1->setFocus();
      break;
    case EsitoCondizione::DescrizioneMancante:
    case EsitoCondizione::DescrizioneDoppia: text1->setFocus(); break;
    default: break;
  }
}

void REGPAG::Command2_click() {
  QListWidgetItem* voce = List1->currentItem();
  // The current item of a list need not be a selected one, so both are tested.
  if (!voce || !voce->isSelected()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non è stato selezionato nessun pagamento"), 48, QStringLiteral("Errore"));
    return;
  }
  if (elimina_condizione(voce->text()) == EsitoCondizione::Rinunciato) return;
  riempi_elenco();
  text1->clear();
}

}  // namespace tarvo
