/*
 * Shows the statement of one party as lines of text, with the account's final balance below them.
 * The lookup turns the name in text1 into an account code, and the option ticked chooses the mode;
 * estratto_conto then reads the lines, which replace the whole content of the model behind List1.
 * A search asked for by the field and a click on an option run the same rebuild. Entering the
 * field empties the list, and lista_usata_ decides whether the name and the balance go with it.
 */
#include "reports/finestre/vec.h"

#include "accounts/finestre/comuni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/contabilita.h"
#include "duedates/finestre/campi.h"
#include "journal/finestre/controlli_giornale.h"
#include "reports/estratto_conto.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

namespace {
// Runs `f` when `campo` gets the focus from the user (not when its window
// comes back to the front).
class EntrataCampo : public QObject {
 public:
  // The field is the parent, so the filter is destroyed with it and nobody has to keep the
  // pointer.
  EntrataCampo(QWidget* campo, std::function<void()> f) : QObject(campo), f_(std::move(f)) {
    campo->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      const auto r = static_cast<QFocusEvent*>(e)->reason();
      // Without this test, coming back from another window or closing a popup menu would count as
      // entering the field and wipe the statement on screen.
      if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) f_();
    }
    // False passes the event on, so the field still handles its own focus change.
    return false;
  }

 private:
  std::function<void()> f_;
};
}  // namespace

vec::vec(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("vec"));
  setWindowTitle(QStringLiteral("Estratto Conto"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  installa_tasti_finestra(this, true);
  centra_finestra(this, 8);
}

void vec::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  auto* Label2 = new QLabel(QStringLiteral("Cliente/Fornitore"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  g->addWidget(Label2, 0, 0);
  text1 = new CampoConto(varianti::parti_estratto(), {.f9 = true}, this);
  text1->setObjectName(QStringLiteral("text1"));
  g->addWidget(text1, 0, 1);
  auto* gruppo = new QButtonGroup(this);
  Option1 = new QRadioButton(QStringLiteral("Partite aperte"), this);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2 = new QRadioButton(QStringLiteral("Storico"), this);
  Option2->setObjectName(QStringLiteral("Option2"));
  gruppo->addButton(Option1);
  gruppo->addButton(Option2);
  // setChecked does not emit clicked, so choosing the default starts no search.
  Option1->setChecked(true);
  g->addWidget(Option1, 0, 2);
  g->addWidget(Option2, 0, 3);
  v->addLayout(g);
  const QFont fisso = carattere_elenco();
  Label1 = new QLabel(QStringLiteral(" N.doc. Data doc.   Descrizione movimento                        Dare         Avere"),
                      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(fisso);
  Label1->setTextFormat(Qt::PlainText);
  v->addWidget(Label1);
  List1 = new QListView(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setFont(fisso);
  List1->setUniformItemSizes(true);
  List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // setModel does not take ownership; List1 as parent does.
  modello_ = new QStringListModel(List1);
  List1->setModel(modello_);
  List1->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(84, QLatin1Char('0'))) + 24);
  v->addWidget(List1, 1);
  auto* riga = new QHBoxLayout;
  riga->addStretch();
  auto* Label4 = new QLabel(QStringLiteral("Saldo:"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label5 = new QLabel(this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setFont(fisso);
  Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label5->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(15, QLatin1Char('0'))));
  riga->addWidget(Label4);
  riga->addWidget(Label5);
  v->addLayout(riga);
}

void vec::collega() {
  connect(text1, &CampoConto::ricerca_richiesta, this, &vec::mostra_estratto_conto);
  connect(text1, &CampoConto::lista_chiusa, this, [this] { lista_usata_ = true; });
  new EntrataCampo(text1, [this] { entra_nel_campo(); });
  // clicked comes once for each user action, while toggled would fire for both buttons and read
  // the statement twice.
  for (QRadioButton* o : {Option1, Option2}) connect(o, &QRadioButton::clicked, this, &vec::mostra_estratto_conto);
}

// The rows go at each entry, so lines of one party are not left beside a name being changed.
void vec::entra_nel_campo() {
  if (!lista_usata_) {
    text1->clear();
    Label5->clear();
  }
  modello_->setStringList({});
}

QStringList vec::righe() const { return modello_->stringList(); }

void vec::mostra_estratto_conto() {
  azzera_riga_aiuto();
  if (text1->text().isEmpty()) return;
  RecPianoConti conto;
  QString codice;
  // A reference into conto: it is empty here and reads the type the lookup has filled in by the
  // time the condition below compares it.
  const QString& t = conto.tipo_conto;
  if (cerca_conto_per_nome(text1->text(), conto, &codice) != vmx::OK || t == QLatin1String("m") ||
      t == QLatin1String("cc") || t == QLatin1String("s")) {
    messaggi().beep();
    if (isVisible()) rimetti_focus(text1);
    return;
  }
  // The balance is the one stored in the account record, not a sum of the lines listed.
  Label5->setText(formatta(conto.saldo_finale, QStringLiteral("###,###,##0.00")));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // No value means the read failed; an empty vector is a statement without lines and gives no
  // warning.
  const std::optional<std::vector<RigaEstratto>> righe =
      estratto_conto(codice, Option2->isChecked() ? ModoEstratto::Storico : ModoEstratto::PartiteAperte);
  // Each row except a separator ends with nine spaces and its key.
  QStringList testi;
  // A statement that cannot be read whole shows no line rather than a part.
  for (const RigaEstratto& r : righe.value_or(std::vector<RigaEstratto>{}))
    testi << (r.separatore ? testo_riga_estratto(r) : testo_riga_estratto(r) + QString(9, QLatin1Char(' ')) + r.chiave);
  modello_->setStringList(testi);
  QApplication::restoreOverrideCursor();
  // Told after the normal cursor is back, so the warning does not appear under the wait cursor.
  if (!righe) avvisa_stampa_interrotta();
}

}  // namespace tarvo
