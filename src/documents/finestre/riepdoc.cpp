/*
 * Lets the user pick a period and, if wanted, one payment type, then shows the matching counter
 * sales on one page and the articles sold on another. "OK" checks the dates, has the summary
 * computed and keeps it in riepilogo_, from which both lists and the totals are filled. The print
 * works from that same stored summary and computes nothing anew. A double click on a document
 * passes its key through the global chiave_documento_scelto and opens the viewer by name.
 */
#include "documents/finestre/riepdoc.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/testo.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "parties/scheda.h"
#include "platform/base/numeri.h"
#include "platform/print/report.h"
#include "printing/antep.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/intestazioni_colonne.h"

namespace tarvo {

namespace {

// The rows are single strings whose columns are lined up by character position, so they need a
// fixed-pitch font. The TypeWriter hint has Qt look for a similar one where Courier New is not
// installed.
QFont fisso_riepilogo() {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  return f;
}

// The minimum width is that of 14 digits, so the label keeps its room while it is empty.
QLabel* valore_riepilogo(QWidget* parent, const char* nome) {
  auto* l = new QLabel(parent);
  l->setObjectName(nome);
  l->setFont(fisso_riepilogo());
  l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QString(14, QLatin1Char('0'))));
  return l;
}

// colonne is the row length in characters. Four more are added to the minimum width, so 66 columns
// reserve the width of 70.
QListWidget* lista_riepilogo(QWidget* parent, const char* nome, int colonne) {
  auto* l = new QListWidget(parent);
  l->setObjectName(nome);
  l->setFont(fisso_riepilogo());
  l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QString(colonne + 4, QLatin1Char('M'))));
  return l;
}

// An empty date field, or one showing the mask only, takes `altrimenti`.
void data_predefinita(CampoData* c, const QString& altrimenti) {
  const QString t = c->testo();
  if (t.isEmpty() || t == maschera_data || t == QStringLiteral("__/__/____") || c->non_digitata())
    c->imposta(altrimenti);
}

}  // namespace

// The order matters: the vertical layout must exist before crea_pulsanti fetches it back, and the
// pages before apri fills their fields. The window is centred last, once adjustSize has given it
// its size.
RIEPDOC::RIEPDOC(QWidget* parent) : QWidget(parent) {
  setObjectName("RIEPDOC");
  setWindowTitle(QStringLiteral("Riepilogo documenti scarico interno/ric. fiscale"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  TabPro1 = new QTabWidget(this);
  TabPro1->setObjectName("TabPro1");
  v->addWidget(TabPro1);
  crea_documenti();
  crea_magazzino();
  crea_pulsanti();
  apri();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void RIEPDOC::crea_documenti() {
  auto* pagina = new QWidget(TabPro1);
  auto* v = new QVBoxLayout(pagina);
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(etichetta_nominata(pagina, "Label1", QStringLiteral("Dalla data:")), 0, 0);
  text1 = new CampoData(pagina);
  text1->setObjectName("text1");
  g->addWidget(text1, 0, 1);
  g->addWidget(etichetta_nominata(pagina, "Label4", QStringLiteral("Alla data:")), 1, 0);
  text2 = new CampoData(pagina);
  text2->setObjectName("text2");
  g->addWidget(text2, 1, 1);
  Option1 = new QRadioButton(QStringLiteral("Tutti"), pagina);
  Option1->setObjectName("Option1");
  g->addWidget(Option1, 0, 2);
  Option2 = new QRadioButton(QStringLiteral("Solo con pagamento:"), pagina);
  Option2->setObjectName("Option2");
  g->addWidget(Option2, 1, 2);
  combo2 = new QComboBox(pagina);
  combo2->setObjectName("combo2");
  combo2->setFont(fisso_riepilogo());
  g->addWidget(combo2, 1, 3);
  // The clicked signal comes from the user's click and not from setChecked, so code that ticks a
  // button must set the state of combo2 itself, as apri does.
  connect(Option1, &QRadioButton::clicked, this, [this] { combo2->setEnabled(false); });
  connect(Option2, &QRadioButton::clicked, this, [this] { combo2->setEnabled(true); });
  connect(text1, &CampoData::lasciato, this, [this] { data_predefinita(text1, data_oggi); });
  // An end date left empty takes the start date, so a single day needs only the first field typed.
  connect(text2, &CampoData::lasciato, this, [this] { data_predefinita(text2, text1->testo()); });
  auto* intestazione = etichetta_nominata(pagina, "Label2", QStringLiteral("N.    Data               Importo"));
  List1 = lista_riepilogo(pagina, "List1", documenti::LARGHEZZA_RIGA_RIEPILOGO);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_doppio_click(); });
  v->addWidget(intestazioni_colonne(List1, {{intestazione, 0}}));
  v->addWidget(List1);
  auto* t = new QGridLayout;
  v->addLayout(t);
  t->addWidget(etichetta_nominata(pagina, "Label5", QStringLiteral("Importo totale:")), 0, 0);
  Label10 = valore_riepilogo(pagina, "Label10");
  t->addWidget(Label10, 0, 1);
  t->addWidget(etichetta_nominata(pagina, "Label6", QStringLiteral("N. documenti:")), 1, 0);
  Label11 = valore_riepilogo(pagina, "Label11");
  t->addWidget(Label11, 1, 1);
  t->addWidget(etichetta_nominata(pagina, "Label7", QStringLiteral("Importo medio:")), 2, 0);
  Label12 = valore_riepilogo(pagina, "Label12");
  t->addWidget(Label12, 2, 1);
  TabPro1->addTab(pagina, QStringLiteral("Documenti"));
}

void RIEPDOC::crea_magazzino() {
  auto* pagina = new QWidget(TabPro1);
  auto* v = new QVBoxLayout(pagina);
  auto* intestazione = etichetta_nominata(
      pagina, "Label3", QStringLiteral("Codice        Descrizione                      Quantità     Valore"));
  List2 = lista_riepilogo(pagina, "List2", 66);
  v->addWidget(intestazioni_colonne(List2, {{intestazione, 0}}));
  v->addWidget(List2);
  auto* t = new QGridLayout;
  v->addLayout(t);
  t->addWidget(etichetta_nominata(pagina, "Label8", QStringLiteral("Totale quantità:")), 0, 0);
  Label13 = valore_riepilogo(pagina, "Label13");
  t->addWidget(Label13, 0, 1);
  t->addWidget(etichetta_nominata(pagina, "Label9", QStringLiteral("Totale valore:")), 1, 0);
  Label14 = valore_riepilogo(pagina, "Label14");
  t->addWidget(Label14, 1, 1);
  // The button belongs to this page because the print covers the articles, not the documents.
  const auto b = riga_pulsanti(pagina, v, {{"command3", "&Stampa"}});
  connect(b[0], &QPushButton::clicked, this, &RIEPDOC::command3_click);
  TabPro1->addTab(pagina, QStringLiteral("Magazzino"));
}

void RIEPDOC::crea_pulsanti() {
  // The cast holds because the constructor gives the window a QVBoxLayout before calling this
  // method.
  const auto b = riga_pulsanti(this, static_cast<QVBoxLayout*>(layout()), {{"command1", "OK"}, {"Command2", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &RIEPDOC::command1_click);
  connect(b[1], &QPushButton::clicked, this, &QWidget::close);
}

void RIEPDOC::apri() {
  text1->imposta(data_oggi);
  text2->imposta(data_oggi);
  // Both ends count, so the table must have at least 51 entries. Blank ones are skipped, so a
  // position in combo2 is not a table index: with only entries 0 and 2 filled, entry 2 sits at
  // position 1. That is why command1_click passes on the text.
  for (int i = 0; i <= 50; ++i)
    if (!param_lettura.tipi_pagamento[static_cast<size_t>(i)].isEmpty())
      combo2->addItem(param_lettura.tipi_pagamento[static_cast<size_t>(i)]);
  if (combo2->count() > 0) combo2->setCurrentIndex(0);
  Option1->setChecked(true);
  combo2->setEnabled(false);
}

// Called before the dates are checked, so a refused date leaves both lists empty. It also keeps a
// second "OK" from adding its rows below the earlier ones.
void RIEPDOC::svuota() {
  List1->clear();
  List2->clear();
  Label10->clear();
  Label11->clear();
  Label12->clear();
}

void RIEPDOC::command1_click() {
  svuota();
  // The same defaults as when the fields are left, applied again so that they hold however "OK"
  // was reached. The start date goes first because the end date falls back on it: with both empty,
  // both become data_oggi.
  data_predefinita(text1, data_oggi);
  QString dal = text1->testo();
  if (controlla_data_esercizio(dal) != DATA_VALIDA) {
    rimetti_focus(text1);
    return;
  }
  data_predefinita(text2, text1->testo());
  QString al = text2->testo();
  if (controlla_data_esercizio(al) != DATA_VALIDA) {
    rimetti_focus(text2);
    return;
  }
  // The comparison is between texts, so it needs keys that sort in date order. Dates as typed
  // would not do: "01/02/2024" sorts before "31/01/2024".
  const QString da_chiave = data_a_chiave(dal), a_chiave = data_a_chiave(al);
  if (a_chiave < da_chiave) {
    messaggi().beep();
    rimetti_focus(text2);
  }
  // Override cursors stack in Qt, so this call needs its matching restore at the end; a return
  // added in between would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Left unset, the value asks for the sales of all payment types; only Option2 puts a type in it.
  std::optional<QString> pagamento;
  if (Option2->isChecked()) pagamento = combo2->currentText();
  // Kept in the member, not in a local, because command3_click prints from it later.
  riepilogo_ = documenti::riepilogo_banco(da_chiave, a_chiave, pagamento);
  for (const documenti::DocumentoRiepilogo& d : riepilogo_.documenti) {
    // The registration key goes with the row, out of sight: the viewer
    // reads it, the user has no use for it.
    auto* riga = new QListWidgetItem(documenti::riga_documento_riepilogo(d), List1);
    riga->setData(Qt::UserRole, d.chiave);
  }
  // The three labels are read by position, so etichette_riepilogo must return at least three
  // texts, in the order total, count, average.
  const QStringList etichette = documenti::etichette_riepilogo(riepilogo_);
  Label10->setText(etichette[0]);
  Label11->setText(etichette[1]);
  Label12->setText(etichette[2]);
  for (const documenti::ArticoloRiepilogo& a : riepilogo_.articoli)
    List2->addItem(dimezza_e(documenti::riga_articolo_riepilogo(a)));
  // The conversion to double serves the display only; the totals in riepilogo_ keep their own
  // type.
  Label13->setText(formatta(riepilogo_.totale_quantita.a_double(), QStringLiteral("###,##0.00")));
  Label14->setText(formatta(riepilogo_.totale_valore.a_double(), QStringLiteral("###,##0.00")));
  QApplication::restoreOverrideCursor();
}

void RIEPDOC::List1_doppio_click() {
  QListWidgetItem* riga = List1->currentItem();
  if (!riga) return;
  const QString chiave = riga->data(Qt::UserRole).toString();
  // A key that reads as zero stands for no document, so the viewer is not opened.
  if (valore_testo(chiave) == 0) return;
  // Set before the window is opened, since the call that opens it by name carries no key.
  chiave_documento_scelto = chiave;
  apri_finestra_per_nome(QStringLiteral("VISDOC1"), false);
}

// Takes the articles from riepilogo_ and not from the rows of List2, which hold text already laid
// out for the screen.
void RIEPDOC::command3_click() {
  stampa::Report r;
  documenti::stampa_riepilogo_banco(riepilogo_, text1->testo(), text2->testo(), data_oggi,
                                    dataz_lettura.ragione_sociale, false, r);
  // A list that stores nothing: a print that failed is told by the close itself.
  static_cast<void>(concludi_report());
}

}  // namespace tarvo
