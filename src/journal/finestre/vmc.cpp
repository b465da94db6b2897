/*
 * The window shows the journal lines of a period in a read-only list and leads from a line to its
 * account's card. Leaving the second date or clicking a kind runs carica_prima_nota, which settles
 * both dates, fetches the lines and rebuilds the rows. Every line's row hides its account code in
 * the first column's user data; apri_scheda reads it there, checks it against the chart and leaves
 * it in the global chiave_trovata before opening the next window.
 */
#include "journal/finestre/vmc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "duedates/finestre/campi.h"
#include "journal/elenco_giornale.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"

namespace tarvo {

namespace {
// The order is shared with LARGHEZZE and with the heading labels, so a new column has to be added
// at the same place in all three. COLONNE stands last and gives their number, 8.
enum Colonna { DATA, NUMERO, DATA_DOC, PROT, DESCRIZIONE, SOTTOCONTO, DARE, AVERE, COLONNE };
// The columns' widths of the design, in pixels.
constexpr int LARGHEZZE[COLONNE] = {75, 50, 75, 40, 185, 185, 75, 75};

QString data_schermo(const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); }
// A zero amount gives an empty cell, so a line with just a debit shows nothing under "Avere".
QString importo(double v) { return v == 0 ? QString() : formatta(v, QStringLiteral("##,###,##0.00")); }
}  // namespace

// The controls come first because the column setup and the connections use their pointers.
VMC::VMC(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VMC"));
  setWindowTitle(QStringLiteral("Prima Nota"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  imposta_colonne_prima_nota();
  collega();
  centra_finestra(this, 8);
}

void VMC::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  const TestataElenco testata = crea_testata_elenco(this, v);
  Label1 = testata.Label1;
  text1 = testata.text1;
  Label2 = testata.Label2;
  Text2 = testata.Text2;
  opzioni = testata.opzioni;
  XPLV1 = new QTreeWidget(this);
  XPLV1->setObjectName(QStringLiteral("XPLV1"));
  v->addWidget(XPLV1);
  installa_tasti_finestra(this, true);
}

void VMC::imposta_colonne_prima_nota() {
  XPLV1->setColumnCount(COLONNE);
  XPLV1->setHeaderLabels({"Data", "N. ", "Data doc.", "Prot.", "Descrizione", "Sottoconto", "Dare", "Avere"});
  for (int c : {NUMERO, PROT, DARE, AVERE}) XPLV1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  QFont f = carattere_elenco();
  f.setPointSize(9);
  // Set before adatta_colonne, which measures the cells with this font.
  XPLV1->setFont(f);
  XPLV1->setRootIsDecorated(false);
  // The rows keep the order in which elenca_giornale returns them; sorting would also tear the
  // blank separator rows from their places.
  XPLV1->setSortingEnabled(false);
  XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  XPLV1->header()->setSectionsMovable(false);
  adatta_colonne();
}

// The widths of the design, widened where the font in use needs more to show
// a heading or a cell whole (a date cut to "02/11/20…" says nothing). The
// list asks for its columns' room, as far as a 1024x768 screen gives it; the
// description takes the room the other columns leave, so "Avere" stands
// inside the window.
void VMC::adatta_colonne() {
  const QFontMetrics fm(XPLV1->header()->font());
  const int margine = 2 * (XPLV1->style()->pixelMetric(QStyle::PM_HeaderMargin) + 1);
  const QFontMetrics celle(XPLV1->font());
  const int margine_cella = 2 * (XPLV1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 4;
  int totale = 0;
  for (int c = 0; c < COLONNE; ++c) {
    const int intestazione = fm.horizontalAdvance(XPLV1->headerItem()->text(c)) + margine;
    int contenuto = 0;
    for (int i = 0; i < XPLV1->topLevelItemCount(); ++i)
      contenuto = std::max(contenuto, celle.horizontalAdvance(XPLV1->topLevelItem(i)->text(c)) + margine_cella);
    // The widest need wins: a column designed at 50 pixels whose heading takes 30 and whose
    // longest cell takes 62 becomes 62 wide. On an empty list the heading and the design width
    // decide.
    const int larghezza = std::max({contenuto, intestazione, LARGHEZZE[c]});
    // The description gets its width from the Stretch mode set below, yet its need still counts in
    // the total, so the minimum width reserves room for it.
    if (c != DESCRIZIONE) XPLV1->setColumnWidth(c, larghezza);
    totale += larghezza;
  }
  // The design widths add up to 760. With a 16-pixel scroll bar the list asks for at least 760 +
  // 16 + 4 = 780 pixels, and a total of 1000 is held to 960.
  XPLV1->setMinimumWidth(std::min(totale + XPLV1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4, 960));
  // Tree headers stretch their last column by default, which would make "Avere" share the spare
  // room meant for the description.
  XPLV1->header()->setStretchLastSection(false);
  XPLV1->header()->setSectionResizeMode(DESCRIZIONE, QHeaderView::Stretch);
}

void VMC::collega() {
  connect(text1, &CampoData::lasciato, this, [this] {
    const QString t = text1->testo();
    if (t == maschera_data || t == QLatin1String("__/__/____")) text1->imposta(data_oggi);
  });
  // Entering the second date empties the list and leaving it loads again, so old rows are not
  // shown beside a date being changed.
  connect(Text2, &CampoData::entrato, XPLV1, &QTreeWidget::clear);
  connect(Text2, &CampoData::lasciato, this, &VMC::carica_prima_nota);
  // The clicked signal comes once per choice; toggled would also fire for the button being
  // switched off and load the list twice.
  for (QRadioButton* o : opzioni) connect(o, &QRadioButton::clicked, this, &VMC::carica_prima_nota);
  connect(XPLV1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { apri_scheda(item); });
}

void VMC::carica_prima_nota() {
  // Both fields are filled here again because a click on a kind can start the load before either
  // date has been left.
  for (CampoData* c : {text1, Text2})
    if (c->testo() == maschera_data || c->testo() == QLatin1String("__/__/____")) c->imposta(data_oggi);
  QString inizio = text1->testo();
  if (controlla_data_esercizio(inizio) != DATA_VALIDA) {
    text1->riprendi_fuoco();
    return;
  }
  QString fine = Text2->testo();
  // The keys are compared, not the dates as shown, whose text begins with the day. An end before
  // the start is raised to it: from 15/03 to 01/03 of one year becomes the single day 15/03.
  if (data_a_chiave(fine) < data_a_chiave(inizio)) {
    fine = inizio;
    Text2->imposta(fine);
  }
  if (controlla_data(fine) != DATA_VALIDA) {
    Text2->riprendi_fuoco();
    return;
  }
  // Cleared after both checks, so a refused date returns with the list as it was.
  XPLV1->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto righe =
      elenca_giornale({.da = data_a_chiave(inizio), .a = data_a_chiave(fine), .tipo = tipo_scelto(opzioni), .posizione_conto = 364});
  QList<QTreeWidgetItem*> items;
  for (const RigaElencoGiornale& r : righe) {
    auto* item = new QTreeWidgetItem;
    // A separator remains an item without text or account code: a blank row, on which apri_scheda
    // stops at the empty key.
    if (!r.separatore) {
      const RecMovContabili& m = r.riga;
      const double prot = valore_testo(m.protocollo);
      item->setText(DATA, data_schermo(m.data_registrazione));
      // Going through a number drops the leading zeros: "000042" is shown as 42.
      item->setText(NUMERO, QString::number(static_cast<qint64>(valore_testo(m.numero_documento))));
      item->setText(DATA_DOC, data_schermo(m.data_documento));
      item->setText(PROT, prot == 0 ? QString() : QString::number(static_cast<qint64>(prot)));
      item->setText(DESCRIZIONE, m.descrizione);
      item->setText(SOTTOCONTO, r.nome_conto);
      item->setText(DARE, importo(m.dare));
      item->setText(AVERE, importo(m.avere));
      item->setData(DATA, Qt::UserRole, r.codice_conto);
      for (int c : {NUMERO, PROT, DARE, AVERE}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    items << item;
  }
  // The rows are added in one call, sparing the view an update per row; the columns are fitted
  // afterwards because their widths depend on the cells.
  XPLV1->addTopLevelItems(items);
  adatta_colonne();
  QApplication::restoreOverrideCursor();
}

void VMC::apri_scheda(const QTreeWidgetItem* item) {
  if (!item) return;
  // This global is overwritten by every double click on a row, even when no card opens; a
  // separator leaves it empty.
  chiave_trovata = item->data(DATA, Qt::UserRole).toString();
  if (chiave_trovata.isEmpty()) return;
  RecPianoConti conto;
  QString codice;
  const Ricerca letto = cerca(han_pc, 0, chiave_trovata, conto, &codice);
  if (!letto.letta(OP_LETTURA, 1, 29785)) return;  // told
  // The account may have gone from the chart since the list was loaded; then there is a beep and
  // no window.
  if (letto.assente()) {
    messaggi().beep();
    return;
  }
  // The window is opened by name without an argument, so the code found has to be in the global
  // before the call.
  chiave_trovata = codice;
  apri_finestra_per_nome(QStringLiteral("visched1"), false);
}

}  // namespace tarvo
