/*
 * Builds the controls that the journal list windows share and turns journal rows into list items.
 * crea_testata_elenco lays out the period and the kind options, and tipo_scelto later turns the
 * ticked option into the code the listing filters on. crea_elenco_giornale sets the heading over
 * the list in the same font, and aggiungi_riga fills that list. No state is kept between calls:
 * the windows own the widgets, and the returned structs only carry pointers to them.
 */
#include "journal/finestre/controlli_giornale.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include "core/base/testo.h"
#include "duedates/finestre/campi.h"
#include "journal/elenco_giornale.h"
#include "shell/intestazioni_colonne.h"

namespace tarvo {

OpzioniTipo crea_opzioni_tipo(QWidget* finestra, QBoxLayout* layout, QBoxLayout* seconda_riga) {
  // The order must match tipi_opzioni_giornale, since only the position links the two: "Nota
  // credito forn." at index 3 gives "ca".
  static const char* const didascalie[] = {"Tutti",          "Fattura vendita",    "Fattura acquisto",
                                           "Nota credito forn.", "Nota cred. cliente", "Incasso fattura",
                                           "Pagamento fattura",  "Corrispettivo",      "Mov. generico"};
  OpzioniTipo opzioni{};
  auto* gruppo = new QButtonGroup(finestra);
  // With a second row, indexes 0 to 4 go on the first and 5 to 8 on the second. Object names count
  // from 1, so index 0 is Option1.
  for (int i = 0; i < 9; ++i) {
    opzioni[i] = new QRadioButton(QString::fromUtf8(didascalie[i]), finestra);
    opzioni[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    gruppo->addButton(opzioni[i]);
    (seconda_riga && i >= 5 ? seconda_riga : layout)->addWidget(opzioni[i]);
  }
  // setChecked does not emit clicked, so this first tick starts no listing in a window connected
  // to that signal.
  opzioni[0]->setChecked(true);
  return opzioni;
}

TestataElenco crea_testata_elenco(QWidget* finestra, QVBoxLayout* layout) {
  TestataElenco t;
  auto* date = new QHBoxLayout;
  t.Label1 = new QLabel(QStringLiteral("Dalla data:"), finestra);
  t.Label1->setObjectName(QStringLiteral("Label1"));
  t.text1 = new CampoData(finestra);
  t.text1->setObjectName(QStringLiteral("text1"));
  t.Label2 = new QLabel(QStringLiteral("Alla data:"), finestra);
  t.Label2->setObjectName(QStringLiteral("Label2"));
  t.Text2 = new CampoData(finestra);
  t.Text2->setObjectName(QStringLiteral("Text2"));
  for (QWidget* w : {static_cast<QWidget*>(t.Label1), static_cast<QWidget*>(t.text1), static_cast<QWidget*>(t.Label2),
                     static_cast<QWidget*>(t.Text2)})
    date->addWidget(w);
  layout->addLayout(date);
  // The nine types on two rows, so the window fits a 1024x768 screen.
  auto* tipi = new QHBoxLayout;
  auto* altri_tipi = new QHBoxLayout;
  t.opzioni = crea_opzioni_tipo(finestra, tipi, altri_tipi);
  // Stretches added after the options keep both rows packed to the left.
  tipi->addStretch();
  altri_tipi->addStretch();
  layout->addLayout(tipi);
  layout->addLayout(altri_tipi);
  return t;
}

QString tipo_scelto(const OpzioniTipo& opzioni) {
  for (size_t i = 0; i < opzioni.size(); ++i)
    if (opzioni[i]->isChecked()) return tipi_opzioni_giornale()[i];
  // Reached only when no option is ticked; the listing then takes every kind.
  return QStringLiteral("tt");
}

QFont carattere_elenco() {
  QFont f(QStringLiteral("Courier New"));
  // The columns are aligned with blanks, so if the named font is missing the hint asks for another
  // of fixed pitch.
  f.setStyleHint(QFont::Monospace);
  return f;
}

QString intestazione_elenco_giornale() {
  // The blanks are set by hand against the widths in testo_riga_giornale; a width changed there
  // needs the same change here.
  return QStringLiteral(
      " Data  N. e Data doc.  Descrizione mov.             Sottoconto                           Dare       Avere");
}

ElencoGiornale crea_elenco_giornale(QWidget* finestra, QVBoxLayout* layout) {
  ElencoGiornale e;
  e.Label3 = new QLabel(intestazione_elenco_giornale(), finestra);
  e.Label3->setObjectName(QStringLiteral("Label3"));
  e.Label3->setFont(carattere_elenco());
  // Plain text keeps the runs of blanks that place the column titles.
  e.Label3->setTextFormat(Qt::PlainText);
  e.List1 = new QListWidget(finestra);
  e.List1->setObjectName(QStringLiteral("List1"));
  e.List1->setFont(carattere_elenco());
  // The heading's columns are the rows' columns.
  layout->addWidget(intestazioni_colonne(e.List1, {{e.Label3, 0}}));
  layout->addWidget(e.List1);
  return e;
}

void aggiungi_riga(QListWidget* lista, const RigaElencoGiornale& riga, const QString& dato) {
  // testo_riga_giornale doubles every "&" and a list item, which has no shortcut letters, would
  // show both; dimezza_e is applied for that reason. dato also ends the row's text, from character
  // 119.
  auto* item = new QListWidgetItem(dimezza_e(testo_riga_giornale(riga, dato)));
  // The windows read the number or key from here rather than cutting it out of the text.
  if (!riga.separatore) item->setData(Qt::UserRole, dato);
  // The list takes ownership of the item, so clearing the list deletes it.
  lista->addItem(item);
}

}  // namespace tarvo
