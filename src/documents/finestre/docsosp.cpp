/*
 * Lists the suspended documents of one kind, opens one in VISDOC1 and hides the selected ones. The
 * key of a document is kept nowhere but in the text of its list row: riempi writes the rows, and
 * the handlers cut the key back out with chiave_riga_sospeso. A click on a kind and a confirmed
 * hiding both end in riempi, which reads the list anew. A key passes to another window through the
 * global chiave_documento_scelto, set before that window is opened.
 */
#include "documents/finestre/docsosp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/testo.h"
#include "documents/documenti_sospesi.h"
#include "documents/ristampa_documento.h"
#include "duedates/finestre/campi.h"
#include "parties/scheda.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"

namespace tarvo {

using namespace documenti;

namespace {

struct TipoDocsosp {
  int indice;
  const char* testo;
};
// The order here is the order of the buttons. The index also keys Option1_, selects the list to
// read and picks the code in docsosp_ristampa, so a new kind needs its place there too.
const TipoDocsosp TIPI_DOCSOSP[] = {{SOSP_OFFERTE, "Offerta (prevent.)"},
                                    {SOSP_CONFERME, "Conferma ordine"},
                                    {SOSP_DDT, "DDT (bolla vend.)"},
                                    {SOSP_ORDINI_FORNITORE, "Ordine fornitore"}};

}  // namespace

DOCSOSP::DOCSOSP(QWidget* parent) : QWidget(parent) {
  setObjectName("DOCSOSP");
  setWindowTitle(QStringLiteral("Documenti sospesi"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* tipi = new QHBoxLayout;
  auto* gruppo = new QButtonGroup(this);
  for (const TipoDocsosp& t : TIPI_DOCSOSP) {
    auto* o = new QRadioButton(QString::fromUtf8(t.testo), this);
    o->setObjectName(QStringLiteral("Option1(%1)").arg(t.indice));
    gruppo->addButton(o);
    tipi->addWidget(o);
    const int i = t.indice;
    // The signal is clicked, which setChecked does not emit: the kind checked by the constructor
    // loads nothing by itself, hence its own call to riempi.
    connect(o, &QRadioButton::clicked, this, [this, i] { Option1_click(i); });
    Option1_[i] = o;
  }
  v->addLayout(tipi);
  QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Heading and rows share one fixed-width font, with the system's own as fallback, so that text
  // at the same position lines up.
  fisso.setFamilies({QStringLiteral("Courier New"), fisso.family()});
  Label1_ = etichetta_nominata(this, "Label1", intestazione_sospesi(SOSP_DDT));
  Label1_->setFont(fisso);
  v->addWidget(Label1_);
  List1_ = new QListWidget(this);
  List1_->setObjectName("List1");
  List1_->setFont(fisso);
  List1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  List1_->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(76, QLatin1Char('0'))));
  List1_->installEventFilter(this);
  connect(List1_, &QListWidget::itemDoubleClicked, this, &DOCSOSP::docsosp_visual);
  v->addWidget(List1_);
  auto* totale = new QHBoxLayout;
  totale->addStretch();
  totale->addWidget(etichetta_nominata(this, "Label3", QStringLiteral("Totale:")));
  Label2_ = etichetta_nominata(this, "Label2", QString());
  totale->addWidget(Label2_);
  v->addLayout(totale);
  const auto b = riga_pulsanti(this, v, {{"command1", "Elimina dal presente elenco i documenti sospesi selezionati"}});
  b[0]->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &DOCSOSP::command1_click);
  installa_tasti_finestra(this, true);
  // Must come before riempi, which asks the buttons for the kind.
  Option1_[SOSP_DDT]->setChecked(true);
  riempi();
  adjustSize();
  centra_finestra(this, 8);
}

// The button group lets one button at most be checked; with none checked the answer is the DDT
// kind, the one the window opens on.
int DOCSOSP::opzione() const {
  for (const auto& [i, o] : Option1_)
    if (o->isChecked()) return i;
  return SOSP_DDT;
}

// Rebuilds rows, heading and total together for the checked kind. Clearing the list deletes its
// items, so selection and current row are lost and no item pointer may be kept across this call.
void DOCSOSP::riempi() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  List1_->clear();
  const ElencoSospesi e = elenco_sospesi(opzione());
  // The rows come with every "&" doubled; this list shows its text as it
  // is, so a name takes its single "&". The key stays the row's end.
  for (const QString& riga : e.righe) List1_->addItem(dimezza_e(riga));
  Label1_->setText(intestazione_sospesi(opzione()));
  Label2_->setText(formatta(e.totale.a_double(), QStringLiteral("###,###,##0.00")));
  QApplication::restoreOverrideCursor();
}

void DOCSOSP::Option1_click(int) { riempi(); }

void DOCSOSP::command1_click() {
  QStringList chiavi;
  // The keys are copied out as text before riempi deletes the items they come from.
  for (QListWidgetItem* r : List1_->selectedItems()) chiavi << chiave_riga_sospeso(r->text());
  if (chiavi.isEmpty()) {
    mostra_messaggio(QStringLiteral("Non è stato selezionato nessun documento"), 48, QString());
    return;
  }
  if (mostra_messaggio(QStringLiteral("I documenti selezionati non saranno più presenti in questa visualizzazione. "
                                      "Rimangono comunque sempre disponibili nelle altre funzioni. Confermare "
                                      "l'operazione?"),
                       292, QString()) != RISPOSTA_SI)
    return;
  // A failure is told where it fails and hides nothing; the list is read again either way.
  static_cast<void>(nascondi_sospesi(chiavi));
  riempi();
}

// Opens the current row only, even when several are selected. With extended selection the current
// row can be unselected, for instance by a Ctrl+click, and then nothing opens.
void DOCSOSP::docsosp_visual() {
  QListWidgetItem* r = List1_->currentItem();
  if (!r || !r->isSelected()) return;
  const QString chiave = chiave_riga_sospeso(r->text()).trimmed();
  if (chiave.isEmpty()) return;
  chiave_documento_scelto = chiave;
  apri_finestra_per_nome(QStringLiteral("VISDOC1"), false);
}

void DOCSOSP::docsosp_successivo() {
  QListWidgetItem* r = List1_->currentItem();
  if (!r) return;
  const QString chiave = chiave_riga_sospeso(r->text()).trimmed();
  // The first five characters must read as a number other than zero: "  123" gives 123 and goes
  // on, while blanks or letters give 0 and stop here.
  if (chiave.isEmpty() || r->text().left(5).trimmed().toInt() == 0) return;
  chiave_documento_scelto = chiave;
  apri_finestra_per_nome(QStringLiteral("PREDOC"), false);
}

// Although const, it changes the global chiave_documento_scelto, and does so even when the request
// then cannot be made and nothing is returned.
std::optional<RichiestaStampa> DOCSOSP::docsosp_ristampa() const {
  QListWidgetItem* r = List1_->currentItem();
  if (!r) return std::nullopt;
  const QString chiave = chiave_riga_sospeso(r->text()).trimmed();
  if (chiave.isEmpty()) return std::nullopt;
  chiave_documento_scelto = chiave;
  // Indexed by the kind's number, with empty strings at the numbers that have no code. The array
  // has seven entries, so opzione() must stay within 0 to 6.
  static const char* const codici[] = {"", "of", "co", "", "bv", "", "or"};
  RichiestaStampa s;
  if (!richiesta_ristampa_sospeso(QString::fromLatin1(codici[opzione()]), chiave, s)) return std::nullopt;
  return s;
}

// Enter on the main keys or the keypad acts as a double click on the list; returning true keeps
// the key from the list's own handling.
bool DOCSOSP::eventFilter(QObject* o, QEvent* e) {
  if (o == List1_ && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      docsosp_visual();
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace tarvo
