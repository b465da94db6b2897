/*
 * Shows an account's ledger card in two windows built from one class and told apart by seconda_.
 * In visched the name in Text2 is looked up and gives codice_ and the year figures; in visched1
 * carica_conto starts from a code instead. Leaving the start date then reads the rows of codice_
 * into ModelloScheda, so the account has to be set first. A click on a row fills List1 with its
 * registration, each line carrying an account code, and in visched a double click on such a line
 * shows that account in visched1.
 */
#include "reports/finestre/visched.h"

#include "accounts/finestre/comuni.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/finestre/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/ricerca.h"
#include "duedates/finestre/campi.h"
#include "journal/finestre/controlli_giornale.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

namespace {
// The widths, the sample texts, the titles and the cells from celle_scheda are all indexed by
// these numbers, so a new column needs its entry at the same place in each of them. SCHEDA_COLONNE
// stays last because its value, 7, is the column count.
enum ColonnaScheda { SCHEDA_DATA, SCHEDA_NUMERO, SCHEDA_DATA_DOC, SCHEDA_PROT, SCHEDA_DESCR, SCHEDA_DARE, SCHEDA_AVERE,
                     SCHEDA_COLONNE };
constexpr int SCHEDA_LARGHEZZE[SCHEDA_COLONNE] = {75, 50, 75, 40, 270, 100, 100};

QString figura_scheda(double v) { return formatta(v, QStringLiteral("###,###,##0.00")); }
}  // namespace

// The reset makes the view drop its old indexes. Pointers obtained from riga() before this call
// must not be used after it.
void ModelloScheda::imposta(std::vector<RigaScheda> righe) {
  beginResetModel();
  righe_ = std::move(righe);
  endResetModel();
}

// An invalid index has row -1 and so gives null, which callers have to test.
const RigaScheda* ModelloScheda::riga(int i) const {
  return i >= 0 && i < static_cast<int>(righe_.size()) ? &righe_[static_cast<size_t>(i)] : nullptr;
}

// A valid parent is a row, and rows have no children; without the 0 the tree view would find the
// whole card again below each row.
int ModelloScheda::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : static_cast<int>(righe_.size()); }

int ModelloScheda::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : SCHEDA_COLONNE; }

QVariant ModelloScheda::data(const QModelIndex& i, int ruolo) const {
  const RigaScheda* r = riga(i.row());
  if (!r) return {};
  const bool numerica = i.column() == SCHEDA_NUMERO || i.column() == SCHEDA_PROT || i.column() == SCHEDA_DARE ||
                        i.column() == SCHEDA_AVERE;
  if (ruolo == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(numerica ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (ruolo != Qt::DisplayRole) return {};
  return celle_scheda(r->riga).value(i.column());
}

QVariant ModelloScheda::headerData(int sezione, Qt::Orientation o, int ruolo) const {
  if (o != Qt::Horizontal) return {};
  static const QStringList titoli{"Data", "N. ", "Data doc.", "Prot.", "Descrizione", "Dare", "Avere"};
  if (ruolo == Qt::DisplayRole) return titoli.value(sezione);
  if (ruolo == Qt::TextAlignmentRole) {
    const bool numerica = sezione == SCHEDA_NUMERO || sezione == SCHEDA_PROT || sezione == SCHEDA_DARE ||
                          sezione == SCHEDA_AVERE;
    return QVariant::fromValue(Qt::Alignment(numerica ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  return {};
}

// The order matters: imposta_colonne and collega use the widgets crea_controlli makes, and
// carica_conto writes into them. For visched1 the code is taken from chiave_trovata here, so it
// must be set before the window is built.
SchedaContabile::SchedaContabile(bool seconda, QWidget* parent) : QWidget(parent), seconda_(seconda) {
  setObjectName(seconda ? QStringLiteral("visched1") : QStringLiteral("visched"));
  setWindowTitle(QStringLiteral("Scheda Contabile"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  imposta_colonne();
  collega();
  if (seconda_) carica_conto(chiave_trovata);
  centra_finestra(this, 8);
}

void SchedaContabile::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  auto etichetta = [this](const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
  };
  QFont fisso = carattere_elenco();
  Label2 = etichetta("Label2", seconda_ ? QString() : QStringLiteral("Sottoconto:"));
  g->addWidget(Label2, 0, 0, 1, seconda_ ? 4 : 1);
  // Only visched gets Text2. In visched1 it stays null, and Label2 spans the whole row to show the
  // account's name.
  if (seconda_) {
    Label2->setFont(fisso);
  } else {
    Text2 = new CampoConto(varianti::conti_scheda(), {.f9 = true, .esc_chiude = true}, this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(fisso);
    g->addWidget(Text2, 0, 1, 1, 3);
  }
  g->addWidget(etichetta("Label1", QStringLiteral("Dalla data:")), 1, 0);
  text1 = new CampoData(this, !seconda_);
  text1->setObjectName(QStringLiteral("text1"));
  text1->setFont(fisso);
  g->addWidget(text1, 1, 1);
  const char* titoli[] = {"Saldo iniz.:", "Prog. dare:", "Prog. avere:", "Saldo finale:"};
  // Addresses of the members, so that the loop can store each label it makes in the right one.
  QLabel** valori[] = {&Label8, &Label9, &Label10, &Label11};
  // Two caption and value pairs to a row: i = 3 puts Label7 at row 3, column 2 and Label11 at row
  // 3, column 3.
  for (int i = 0; i < 4; ++i) {
    g->addWidget(etichetta(QByteArray("Label").append(QByteArray::number(4 + i)).constData(),
                           QString::fromLatin1(titoli[i])),
                 2 + i / 2, (i % 2) * 2);
    *valori[i] = etichetta(QByteArray("Label").append(QByteArray::number(8 + i)).constData(), QString());
    (*valori[i])->setFont(fisso);
    (*valori[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*valori[i])->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(15, QLatin1Char('0'))));
    g->addWidget(*valori[i], 2 + i / 2, (i % 2) * 2 + 1);
  }
  v->addLayout(g);
  XPLV1 = new QTreeView(this);
  XPLV1->setObjectName(QStringLiteral("XPLV1"));
  modello_ = new ModelloScheda(XPLV1);
  XPLV1->setModel(modello_);
  v->addWidget(XPLV1, 3);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setFont(fisso);
  v->addWidget(List1, 1);
  installa_tasti_finestra(this, true);
}

// Runs after the model is set, because the header ignores a width given for a column it does not
// have yet.
void SchedaContabile::imposta_colonne() {
  XPLV1->setFont(carattere_elenco());
  XPLV1->setRootIsDecorated(false);
  XPLV1->setUniformRowHeights(true);
  XPLV1->setSortingEnabled(false);
  XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  XPLV1->setSelectionBehavior(QAbstractItemView::SelectRows);
  XPLV1->setStyleSheet(QStringLiteral("QTreeView::item:selected { background: #C0C0C0; color: black; }"));
  XPLV1->header()->setSectionsMovable(false);
  XPLV1->header()->setStretchLastSection(false);
  // The widths of the design, widened where the list's font needs more for
  // a whole date, number or amount.
  const QFontMetrics fm(XPLV1->font());
  const int margine = 2 * (XPLV1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 6;
  const QString campioni[SCHEDA_COLONNE] = {QStringLiteral("00/00/0000"), QStringLiteral("000000"),
                                            QStringLiteral("00/00/0000"), QStringLiteral("00000"), QString(),
                                            QStringLiteral("999.999.999,99"), QStringLiteral("999.999.999,99")};
  // With the design widths, which add up to 710, the minimum becomes 24 + 710 = 734 pixels.
  int totale = 24;
  for (int c = 0; c < SCHEDA_COLONNE; ++c) {
    // With a margin of 12, an amount 95 pixels wide needs 107 and widens its column from 100. The
    // description has an empty sample, so it keeps its 270.
    const int larghezza = std::max(SCHEDA_LARGHEZZE[c], fm.horizontalAdvance(campioni[c]) + margine);
    XPLV1->setColumnWidth(c, larghezza);
    totale += larghezza;
  }
  XPLV1->setMinimumWidth(totale);
}

void SchedaContabile::collega() {
  if (Text2) connect(Text2, &CampoConto::ricerca_richiesta, this, &SchedaContabile::cerca_conto);
  // Entering the date empties the card and leaving it reads the rows again, so no rows stand
  // beside a start date still being typed.
  connect(text1, &CampoData::entrato, this, [this] { modello_->imposta({}); });
  connect(text1, &CampoData::lasciato, this, &SchedaContabile::elenca_righe);
  // The first click of a double click arrives here too, so the registration is listed before
  // apri_documento runs.
  connect(XPLV1, &QAbstractItemView::clicked, this, &SchedaContabile::mostra_registrazione);
  connect(XPLV1, &QAbstractItemView::doubleClicked, this, &SchedaContabile::apri_documento);
  if (!seconda_) connect(List1, &QListWidget::itemDoubleClicked, this, [this] { apri_scheda_riga(); });
}

// Null blanks the four labels, which keeps "no account" apart from an account whose figures are
// zero.
void SchedaContabile::mostra_figure(const RecPianoConti* conto) {
  Label8->setText(conto ? figura_scheda(conto->saldo_iniziale) : QString());
  Label9->setText(conto ? figura_scheda(conto->progressivo_dare) : QString());
  Label10->setText(conto ? figura_scheda(conto->progressivo_avere) : QString());
  Label11->setText(conto ? figura_scheda(conto->saldo_finale) : QString());
}

void SchedaContabile::carica_conto(const QString& codice) {
  RecPianoConti conto;
  QString trovato;
  const Ricerca letto = cerca(han_pc, 0, codice, conto, &trovato);
  segnala_errore_archivio(OP_LETTURA, 1, 1096);
  // The code asked for is kept when the lookup finds nothing, so codice() still names the account
  // requested.
  codice_ = letto.trovato() ? trovato : codice;
  Label2->setText(conto.ragione_sociale);
  // Figures that could not be read are not shown as zeros.
  mostra_figure(letto.fallita() ? nullptr : &conto);
  modello_->imposta({});
  List1->clear();
  // With the blank mask in the field, elenca_righe will start from the first day of the year
  // unless the user types a date.
  text1->imposta(maschera_data);
}

void SchedaContabile::cerca_conto() {
  azzera_riga_aiuto();
  // Everything is cleared before the lookup, so a name that is refused leaves no figures or rows
  // of the previous account on screen.
  mostra_figure(nullptr);
  List1->clear();
  modello_->imposta({});
  if (Text2->text().isEmpty()) return;
  RecPianoConti conto;
  QString codice;
  const vmx::Status st = cerca_conto_per_nome(Text2->text(), conto, &codice);
  // Types "m" and "cc" have no card here; "s", which the statement window vec refuses, is
  // accepted.
  if (st != vmx::OK || conto.tipo_conto == QLatin1String("m") || conto.tipo_conto == QLatin1String("cc")) {
    messaggi().beep();
    if (isVisible()) rimetti_focus(Text2);
    return;
  }
  codice_ = codice;
  mostra_figure(&conto);
}

void SchedaContabile::elenca_righe() {
  // A date left blank, in either form of the mask, becomes the first day of the year before the
  // check below, which would otherwise be given an empty mask.
  if (text1->testo() == maschera_data || text1->testo() == QLatin1String("__/__/____"))
    text1->imposta(primo_giorno_anno);
  QString data = text1->testo();
  // A refused date is emptied and the focus taken back, and no rows are read.
  if (controlla_data_esercizio(data) != DATA_VALIDA) {
    text1->imposta(QString());
    text1->riprendi_fuoco();
    return;
  }
  List1->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Starts as an empty vector, not as no value: without an account the card is just empty, and the
  // warning is kept for a read that failed.
  std::optional<std::vector<RigaScheda>> righe = std::vector<RigaScheda>{};
  if (!codice_.isEmpty()) righe = righe_scheda(codice_, data_a_chiave(data));
  // A card that cannot be read whole shows no line rather than a part.
  modello_->imposta(righe ? std::move(*righe) : std::vector<RigaScheda>{});
  QApplication::restoreOverrideCursor();
  // Moving the rows out leaves the optional holding a value, so this test still sees only the
  // failed read.
  if (!righe) avvisa_stampa_interrotta();
  // Only in visched do the lines of List1 open another card, so only there does the focus move to
  // them.
  if (!seconda_ && isVisible()) List1->setFocus();
}

void SchedaContabile::mostra_registrazione(const QModelIndex& i) {
  List1->clear();
  const RigaScheda* r = modello_->riga(i.row());
  if (!r) return;
  for (const RigaRegistrazione& l : righe_registrazione(r->chiave)) {
    auto* item = new QListWidgetItem(l.testo, List1);
    // The account code travels with the line, out of sight, for apri_scheda_riga to pick up.
    item->setData(Qt::UserRole, l.codice);
  }
}

void SchedaContabile::apri_documento(const QModelIndex& i) {
  const RigaScheda* r = modello_->riga(i.row());
  // Zeroed first, so that a row without a document does not leave the number of the one opened
  // before.
  numero_doc_immagine = 0;
  if (!r) return;
  const DocumentoImmagine d = documento_immagine(r->chiave);
  if (d.numero == 0) return;
  // The document's stored image is shown by a window outside this program:
  // the hand-over is filled for it.
  tipo_doc_immagine = d.tipo;
  numero_doc_immagine = d.numero;
  registro_doc_immagine = d.registro;
  // Set last, when type, number and register are already in place.
  mostra_immagine = 1;
}

void SchedaContabile::apri_scheda_riga() {
  QListWidgetItem* item = List1->currentItem();
  if (!item) return;
  const QString codice = item->data(Qt::UserRole).toString();
  if (codice.isEmpty()) return;
  // Set before the window is opened, because the constructor of visched1 reads its account from
  // here.
  chiave_trovata = codice;
  RecPianoConti conto;
  // Read only to make sure the account exists; visched1 reads the record again for itself.
  const Ricerca letto = cerca(han_pc, 0, codice, conto);
  if (!letto.letta(OP_LETTURA, 1, 1096)) return;  // told
  if (letto.assente()) {
    messaggi().beep();
    return;
  }
  // An open visched1 takes the new account, with an empty card.
  if (MDIForm1* m = MDIForm1::principale())
    if (auto* altra = qobject_cast<SchedaContabile*>(m->finestre().caricata(QStringLiteral("visched1"))))
      altra->carica_conto(codice);
  apri_finestra_per_nome(QStringLiteral("visched1"), false);
}

}  // namespace tarvo
