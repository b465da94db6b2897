/*
 * Lists warehouse movements by date and type in two windows, one for looking and one for
 * cancelling. Both get their controls from crea_controlli, check the date through data_scelta and
 * fill the list with riempi, which hides each movement's key behind its line. VISMOVM lists from
 * the date onwards and reloads when the type changes. ANNMOVM lists a single day, and a change of
 * type only empties its list until the date field is left again. Its delete command works from the
 * hidden keys and never from the text shown.
 */
#include "warehouse/finestre/vismovm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "shell/centratura.h"
#include "warehouse/elenco_movimenti.h"
#include "warehouse/movimenti.h"

namespace tarvo {

namespace {

// The two arrays and the option buttons share one index: button 3 reads "Reso clienti" and stands
// for "rc". An entry added or moved in one must be so in the other.
const char* const OPZIONI[6] = {"Tutti", "Carico", "Scarico", "Reso clienti", "Reso fornitori", "Scarico generico"};
const char* const CAUSALI_VISTA[6] = {"", "ca", "sc", "rc", "rf", "sg"};

QFont passo_fisso_vista() {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  return f;
}

// The widgets belong to `w`, and the returned struct holds plain pointers that live as long as the
// window does. Each window connects loading for itself.
ControlliMovimenti crea_controlli(QWidget* w, QVBoxLayout* v, const QString& etichetta) {
  ControlliMovimenti c;
  auto* riga = new QHBoxLayout;
  riga->addWidget(etichetta_nominata(w, "Label1", etichetta));
  c.text1 = new CampoData(w);
  c.text1->setObjectName("text1");
  riga->addWidget(c.text1);
  for (int i = 0; i < 6; ++i) {
    c.opzioni[i] = new QRadioButton(QString::fromUtf8(OPZIONI[i]), w);
    c.opzioni[i]->setObjectName(i == 0 ? QStringLiteral("OptionT") : QStringLiteral("Option%1").arg(i));
    riga->addWidget(c.opzioni[i]);
  }
  // The first option is checked at once, so that a type is chosen before any load.
  c.opzioni[0]->setChecked(true);
  v->addLayout(riga);
  auto* Label3 = new QLabel(intestazione_movimenti(), w);
  Label3->setObjectName("Label3");
  // Heading and list use the same fixed-width font; the columns line up only because of that.
  Label3->setFont(passo_fisso_vista());
  v->addWidget(Label3);
  c.List1 = new QListWidget(w);
  c.List1->setObjectName("List1");
  c.List1->setFont(passo_fisso_vista());
  c.List1->setUniformItemSizes(true);
  // A line of 95 characters with its scroll bar: the window fits a 1024x768
  // screen.
  c.List1->setMinimumWidth(QFontMetrics(passo_fisso_vista()).horizontalAdvance(QString(96, QLatin1Char('M'))) +
                           c.List1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
  v->addWidget(c.List1);
  // Going back into the date field empties the list, so its lines do not stand under a date that
  // is being changed.
  QObject::connect(c.text1, &CampoData::entrato, c.List1, &QListWidget::clear);
  return c;
}

// Checks the date (the untyped mask becomes today when `oggi_se_vuota`)
// and gives it as "yyyymmdd"; empty when refused (the focus goes back).
QString data_scelta(CampoData* campo, bool vuota_oggi) {
  // The untyped mask becomes today in both windows. `vuota_oggi` adds the case of a field whose
  // text is wholly empty; without it that text goes on to the check as it is.
  if (campo->non_digitata() || (vuota_oggi && campo->text().isEmpty())) campo->imposta(data_oggi);
  QString data = campo->testo();
  if (!controlla_data_esercizio(data)) {
    campo->riprendi_fuoco();
    return {};
  }
  return data_a_chiave(data);
}

// Appends to what the list holds, so the caller sees to it that it is empty first. Repainting is
// held back until all lines are in.
void riempi(QListWidget* lista, const std::vector<RigaElencoMovimenti>& righe) {
  lista->setUpdatesEnabled(false);
  for (const RigaElencoMovimenti& r : righe) {
    auto* item = new QListWidgetItem(r.testo, lista);
    // The movement's key travels with the line, and ANNMOVM reads it back to know what to cancel.
    item->setData(Qt::UserRole, r.chiave);
  }
  lista->setUpdatesEnabled(true);
}

}  // namespace

// The first option gives an empty code, and so would no option at all; the list is then not
// narrowed to one type.
QString ControlliMovimenti::causale() const {
  for (int i = 0; i < 6; ++i)
    if (opzioni[i]->isChecked()) return QString::fromLatin1(CAUSALI_VISTA[i]);
  return {};
}

VISMOVM::VISMOVM(QWidget* parent) : QWidget(parent) {
  setObjectName("VISMOVM");
  setWindowTitle(QStringLiteral("Movimenti di magazzino"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  c_ = crea_controlli(this, v, QStringLiteral("Dalla data:"));
  connect(c_.text1, &CampoData::lasciato, this, &VISMOVM::carica);
  for (QRadioButton* o : c_.opzioni) connect(o, &QRadioButton::clicked, this, &VISMOVM::carica);
  installa_tasti_finestra(this, true);
  adjustSize();
  centra_finestra(this, 8);
}

void VISMOVM::carica() {
  // Emptied before the date is checked, so that a refused date leaves no lines of an earlier one.
  c_.List1->clear();
  const QString data = data_scelta(c_.text1, true);
  if (data.isEmpty()) return;
  setCursor(Qt::WaitCursor);
  riempi(c_.List1, elenco_movimenti(data, c_.causale(), ElencoMovimenti::DallaData));
  unsetCursor();
}

ANNMOVM::ANNMOVM(QWidget* parent) : QDialog(parent) {
  setObjectName("ANNMOVM");
  setWindowTitle(QStringLiteral("Annullamento movimenti di magazzino"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  c_ = crea_controlli(this, v, QStringLiteral("Data:"));
  c_.List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(c_.text1, &CampoData::lasciato, this, &ANNMOVM::carica);
  // The lines go away without a new load, so nothing of the former type can remain selected for
  // deletion.
  for (QRadioButton* o : c_.opzioni) connect(o, &QRadioButton::clicked, c_.List1, &QListWidget::clear);
  const auto b = riga_pulsanti(this, v, {{"command1", "&Elimina"}, {"command2", "&Annulla"}});
  // In a dialog, Return presses an auto-default button. Turning this off keeps Return in the date
  // field from setting off the deletion.
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &ANNMOVM::command1_click);
  connect(b[1], &QPushButton::clicked, this, &QDialog::reject);
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 2);
}

// Does not empty the list itself: entering the date field or clicking a type has done so before
// the field is left.
void ANNMOVM::carica() {
  const QString data = data_scelta(c_.text1, false);
  if (data.isEmpty()) return;
  riempi(c_.List1, elenco_movimenti(data, c_.causale(), ElencoMovimenti::DelGiorno));
}

void ANNMOVM::command1_click() {
  // Asks for a current line, not for a selected one. The loop below then passes over whatever is
  // not selected.
  if (c_.List1->count() == 0 || c_.List1->currentItem() == nullptr) {
    mostra_messaggio(QStringLiteral("Non ci sono movimenti da annullare"), 48, QString());
    return;
  }
  if (mostra_messaggio(QStringLiteral("Annullare i movimenti selezionati  ?"), 292, QString()) != RISPOSTA_SI)
    return;
  c_.List1->setUpdatesEnabled(false);
  for (int i = c_.List1->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = c_.List1->item(i);
    if (!item->isSelected()) continue;
    const EsitoMovimento e = annulla_movimento(item->data(Qt::UserRole).toString());
    // A line whose movement is gone leaves the list too; a failed one stays.
    if (e == EsitoMovimento::Registrato || e == EsitoMovimento::NonTrovato) delete c_.List1->takeItem(i);
  }
  c_.List1->setUpdatesEnabled(true);
}

}  // namespace tarvo
