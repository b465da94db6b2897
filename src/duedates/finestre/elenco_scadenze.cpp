/*
 * Shows one of three due-date ledgers from a start date onwards and, in its second form, changes
 * or deletes the chosen row. Leaving the start date makes text1_lasciato check it and carica fill
 * the list, where each row carries its key, amount and date as item data. A click on a row copies
 * amount and date into the edit fields, and the two commands act on the stored key in the ticked
 * ledger. Choosing another ledger empties the list, which fills again when the start date is next
 * left. variazione_ is fixed at construction and decides which fields exist.
 */
#include "duedates/finestre/elenco_scadenze.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accounts/finestre/campo_importo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "duedates/finestre/campi.h"
#include "duedates/scadenzari.h"
#include "shell/centratura.h"
#include "shell/registro_finestre.h"

namespace tarvo {
namespace {

// What a row keeps besides its text: the record's key for the commands, then the amount and the
// date as the edit fields show them.
constexpr int RUOLO_CHIAVE = Qt::UserRole;
constexpr int RUOLO_IMPORTO = Qt::UserRole + 1;
constexpr int RUOLO_SCADENZA = Qt::UserRole + 2;

QFont fisso() { return QFont(QStringLiteral("Courier New")); }

// The spaces line the headings up in the fixed font. "Cliente" has two after it to match the nine
// letters of "Fornitore", so the amount heading stays put when the ledger changes.
QString intestazione(bool variazione, bool fornitori) {
  const QString parte = fornitori ? QStringLiteral("Fornitore") : QStringLiteral("Cliente  ");
  return (variazione ? QStringLiteral(" N. e data fatt.     ") : QStringLiteral(" N. e data fatt.   ")) + parte +
         QStringLiteral("                           Importo  Scadenza ");
}

}  // namespace

ElencoScadenze::ElencoScadenze(bool variazione, QWidget* parent) : QWidget(parent, Qt::Window), variazione_(variazione) {
  setObjectName(variazione ? "VARSCA" : "VISSCA");
  setWindowTitle(variazione ? QStringLiteral("Variazione scadenzario") : QStringLiteral("Scadenzario"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_scelta();
  crea_elenco();
  if (variazione) crea_variazione();
  // Comes after the crea_ calls, because the key filter is put on the children that exist at this
  // moment; a field made later would miss the keypad comma.
  installa_tasti_finestra(this, true);
  resize(760, 520);
  centra_finestra(this, 8);
  if (!variazione) text1->imposta(maschera_data);
}

void ElencoScadenze::crea_scelta() {
  auto* riga = new QHBoxLayout;
  auto* etichetta = new QLabel(QStringLiteral("Dalla scadenza:"), this);
  etichetta->setObjectName("Label1");
  text1 = new CampoData(this);
  text1->setObjectName("text1");
  riga->addWidget(etichetta);
  riga->addWidget(text1);
  auto* gruppo = new QButtonGroup(this);
  auto opzione = [&](const char* nome, const char* testo) {
    auto* b = new QRadioButton(QString::fromUtf8(testo), this);
    b->setObjectName(QString::fromLatin1(nome));
    gruppo->addButton(b);
    riga->addWidget(b);
    connect(b, &QRadioButton::clicked, this, &ElencoScadenze::Option_click);
    return b;
  };
  Option1 = opzione("Option1", "Clienti rimesse dirette");
  Option2 = opzione("Option2", "Clienti ricevute bancarie");
  Option3 = opzione("Option3", "Fornitori");
  // Checked from code, a radio button does not emit clicked(), so Option_click does not run here,
  // while Label2 and List1 are still null.
  Option1->setChecked(true);
  riga->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  connect(text1, &CampoData::lasciato, this, &ElencoScadenze::text1_lasciato);
  if (variazione_) {
    // Entering the start date empties the list and the fields of the change.
    connect(text1, &CampoData::entrato, this, &ElencoScadenze::azzera_scadenzario);
  }
}

void ElencoScadenze::crea_elenco() {
  Label2 = new QLabel(intestazione(variazione_, false), this);
  Label2->setObjectName("Label2");
  Label2->setFont(fisso());
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setFont(fisso());
  List1->setUniformItemSizes(true);
  layout()->addWidget(Label2);
  layout()->addWidget(List1);
  connect(List1, &QListWidget::itemClicked, this, &ElencoScadenze::List1_click);
}

void ElencoScadenze::crea_variazione() {
  auto* riga = new QHBoxLayout;
  auto* l3 = new QLabel(QStringLiteral("Importo:"), this);
  l3->setObjectName("Label3");
  Text2 = new CampoImporto(this);
  Text2->setObjectName("Text2");
  Text2->setFont(fisso());
  auto* l4 = new QLabel(QStringLiteral("Scadenza:"), this);
  l4->setObjectName("Label4");
  // With false, entering this field leaves its date as shown, and an empty one stays "__/__/____",
  // the form command1_click looks for.
  text3 = new CampoData(this, false);
  text3->setObjectName("text3");
  riga->addWidget(l3);
  riga->addWidget(Text2);
  riga->addWidget(l4);
  riga->addWidget(text3);
  auto bottone = [&](const char* nome, const char* testo) {
    auto* b = new QPushButton(QString::fromUtf8(testo), this);
    b->setObjectName(QString::fromLatin1(nome));
    riga->addWidget(b);
    return b;
  };
  connect(bottone("command1", "&Varia"), &QPushButton::clicked, this, &ElencoScadenze::command1_click);
  connect(bottone("Command2", "&Elimina"), &QPushButton::clicked, this, &ElencoScadenze::Command2_click);
  connect(bottone("Command3", "&Annulla"), &QPushButton::clicked, this, &QWidget::close);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  connect(text3, &CampoData::lasciato, this, [this] {
    if (!isVisible()) return;
    QString testo = text3->testo();
    if (controlla_data(testo) != DATA_VALIDA) text3->riprendi_fuoco();
  });
}

Scadenzario ElencoScadenze::scadenzario() const {
  return Option1->isChecked() ? Scadenzario::ClientiRd
         : Option2->isChecked() ? Scadenzario::ClientiRb
                                : Scadenzario::Fornitori;
}

// VARSCA keeps the start date, which command1_click needs to reload the list. VISSCA has no Text2
// or text3, both null there, and empties the start date instead.
void ElencoScadenze::azzera_scadenzario() {
  List1->clear();
  if (variazione_) {
    Text2->clear();
    text3->clear();
  } else {
    text1->clear();
  }
}

void ElencoScadenze::Option_click() {
  Label2->setText(intestazione(variazione_, Option3->isChecked()));
  azzera_scadenzario();
  if (variazione_) text1->setFocus();
}

void ElencoScadenze::text1_lasciato() {
  QString testo = text1->testo();
  // Untyped has two forms: maschera_data after an entry into the field, and only "_" after
  // azzera_scadenzario has cleared it. Both become today's date.
  if (testo == maschera_data || testo == QLatin1String("__/__/____")) {
    testo = data_oggi;
    text1->imposta(testo);
  }
  QString verifica = testo;
  const bool valida = controlla_data(verifica) == DATA_VALIDA;
  if (!valida) text1->riprendi_fuoco();
  // A refused date stops VARSCA here; VISSCA goes on to carica with the text as it is.
  if (variazione_ && !valida) return;
  carica();
}

void ElencoScadenze::carica() {
  const Scadenzario s = scadenzario();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  List1->setUpdatesEnabled(false);
  List1->clear();
  // The start date goes in as a key, "05/03/2024" as "20240305".
  const auto voci = carica_scadenze(s, data_a_chiave(text1->testo()), variazione_ ? 1000 : 500);
  for (const VoceScadenza& v : voci) {
    QString nome;
    // A list with a name it could not read is not shown: told once, no line.
    if (!cerca_nome_parte(v.codice_parte, nome).letta(OP_LETTURA, 1, 29781)) {
      List1->clear();
      break;
    }
    auto* riga = new QListWidgetItem(variazione_ ? riga_variazione(s, v, nome) : riga_visualizzazione(s, v, nome));
    riga->setData(RUOLO_CHIAVE, v.chiave);
    riga->setData(RUOLO_IMPORTO, formatta(v.importo, QStringLiteral("###,###,##0.00")));
    riga->setData(RUOLO_SCADENZA, ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_scadenza)));
    List1->addItem(riga);
  }
  List1->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
}

void ElencoScadenze::List1_click() {
  if (!variazione_) return;
  QListWidgetItem* riga = List1->currentItem();
  if (!riga) return;
  Text2->setText(riga->data(RUOLO_IMPORTO).toString());
  text3->imposta(riga->data(RUOLO_SCADENZA).toString());
}

void ElencoScadenze::command1_click() {
  QListWidgetItem* riga = List1->currentItem();
  if (!riga) {
    messaggi().beep();
    return;
  }
  const Scadenzario s = scadenzario();
  const int16_t pos = s == Scadenzario::ClientiRd ? 1801 : s == Scadenzario::ClientiRb ? 1803 : 1805;
  QString data = text3->testo();
  // An empty masked field still reads as its underscores, so it becomes an empty string before
  // varia_scadenza gets it.
  if (data == QLatin1String("__/__/____")) data.clear();
  switch (varia_scadenza(s, riga->data(RUOLO_CHIAVE).toString(), Text2->valore(), data, pos)) {
    case EsitoVariazione::ImportoMancante: Text2->setFocus(); return;
    case EsitoVariazione::DataMancante: text3->setFocus(); return;
    default: break;
  }
  // Results other than the two missing values end here: the edit fields are emptied and the list
  // is read again from the start date, which VARSCA has kept.
  azzera_scadenzario();
  carica();
}

void ElencoScadenze::Command2_click() {
  QListWidgetItem* riga = List1->currentItem();
  if (!riga) {
    messaggi().beep();
    return;
  }
  if (!elimina_scadenza(scadenzario(), riga->data(RUOLO_CHIAVE).toString())) return;
  delete List1->takeItem(List1->row(riga));
  // Qt makes a neighbouring row current after a removal. With none current, a second "&Elimina"
  // beeps instead of acting on a row the user did not choose.
  List1->setCurrentRow(-1);
  Text2->clear();
  text3->clear();
}

}  // namespace tarvo
