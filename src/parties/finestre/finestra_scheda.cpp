/*
 * Builds the card of one party and fills it from the account record. The constructor lays out the
 * name field and the tabs, then takes the name left in testo_appoggio and, if there is one, runs
 * cerca. cerca is the one path by which data comes in: it looks the name up, writes the record
 * into the labels by object name, and with the record's key reads the deadlines and the documents.
 * List3 and Label85 are created for customers alone, so a null List3 tells cerca that it is
 * filling a supplier card.
 */
#include "parties/finestre/finestra_scheda.h"

#include "parties/finestre/editor_note.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "accounts/finestre/campo_conto.h"
#include "parties/finestre/varianti.h"
#include "parties/note_rtf.h"
#include "parties/scheda.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/intestazioni_colonne.h"
#include "shell/riga_aiuto.h"
#include "shell/fuoco.h"

namespace tarvo {

namespace {

// Text padded with spaces lines up only in a fixed pitch; the hint lets Qt pick another typewriter
// face where Courier New is not installed.
QFont carattere_fisso() {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

QString importo(double v) { return formatta(v, QStringLiteral("###,###,##0.00")); }

}  // namespace

// The order of the steps matters: crea_nome needs the vertical layout, the page builders need
// TabPro1, and cerca needs the widgets of all the tabs, so the search comes last.
FinestraScheda::FinestraScheda(Parte parte, QWidget* parent) : QWidget(parent, Qt::Window), tipo_(tipo_parte(parte)) {
  setObjectName(QLatin1String(tipo_.nome_scheda));
  setWindowTitle(QLatin1String(tipo_.didascalia_scheda));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_nome();
  TabPro1 = new QTabWidget(this);
  TabPro1->setObjectName("TabPro1");
  layout()->addWidget(TabPro1);
  crea_anagrafica();
  crea_scadenze();
  // The two kinds differ in tab order: customers have Documenti before Note, suppliers the
  // reverse.
  if (parte == Parte::Cliente) {
    crea_documenti();
    crea_note();
  } else {
    crea_note();
    crea_documenti();
  }
  adjustSize();
  centra_finestra(this, 8, scarto_centratura);
  // The name is used once: emptying testo_appoggio keeps the next card from opening on the same
  // party.
  text1->setText(testo_appoggio);
  testo_appoggio.clear();
  if (!text1->text().isEmpty()) cerca();
}

void FinestraScheda::crea_nome() {
  auto* riga = new QHBoxLayout;
  const bool cliente = tipo_.parte == Parte::Cliente;
  auto* etichetta = new QLabel(cliente ? QStringLiteral("Cliente:") : QStringLiteral("Fornitore:"), this);
  etichetta->setObjectName(cliente ? "Label3xx" : "Label3");
  text1 = new CampoConto(variante_parte(tipo_.parte),
                         {.f9 = true, .esc_chiude = true, .invio_cerca = true, .cerca_dopo_lista = true}, this);
  text1->setObjectName("text1");
  text1->setMaxLength(30);
  // The field decides when a search is due and signals it; the window itself calls cerca only from
  // the constructor.
  connect(text1, &CampoConto::ricerca_richiesta, this, &FinestraScheda::cerca);
  riga->addWidget(etichetta);
  riga->addWidget(text1, 1);
  // The cast holds because the constructor installs a QVBoxLayout before calling this method.
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

// Makes an empty value label that cerca can later find by name. The plain text format keeps a
// record value such as <b> from being read as markup.
QLabel* FinestraScheda::valore(const char* nome, QWidget* genitore) {
  auto* l = new QLabel(genitore ? genitore : this);
  l->setObjectName(QLatin1String(nome));
  l->setTextFormat(Qt::PlainText);
  l->setFont(carattere_fisso());
  return l;
}

// The list starts as a child of the window; the page builders then move it to their page.
QListWidget* FinestraScheda::elenco(const char* nome) {
  auto* l = new QListWidget(this);
  l->setObjectName(QLatin1String(nome));
  l->setFont(carattere_fisso());
  return l;
}

void FinestraScheda::crea_anagrafica() {
  auto* pagina = new QWidget;
  auto* g = new QGridLayout(pagina);
  int r = 0;
  // r is captured by reference and is not advanced here, so two calls with columns 0 and 2 share a
  // row: caption and value go to 0 and 1, then to 2 and 3.
  auto riga = [&](const QString& didascalia, const char* nome, int col = 0) {
    g->addWidget(new QLabel(didascalia, pagina), r, col);
    g->addWidget(valore(nome, pagina), r, col + 1);
  };
  riga(QStringLiteral("Ragione sociale"), "Label1");
  ++r;
  g->addWidget(valore("Label2", pagina), r++, 1);
  riga(QStringLiteral("Indirizzo"), "Label5");
  ++r;
  riga(QStringLiteral("CAP"), "Label7");
  riga(QStringLiteral("Città"), "Label8", 2);
  ++r;
  riga(QStringLiteral("Prov."), "Label9");
  riga(QStringLiteral("Partita iva "), "Label13", 2);
  ++r;
  riga(QStringLiteral("Codice fiscale"), "Label17");
  riga(QStringLiteral("Tel."), "Label25", 2);
  ++r;
  riga(QStringLiteral("Fax"), "Label27");
  riga(QStringLiteral("Cellulare"), "Label40", 2);
  ++r;
  riga(QStringLiteral("Condizioni di pagamento"), "Label29");
  ++r;
  // The label names of each branch must match those that cerca fills under the same test on
  // tipo_.sconti.
  if (tipo_.sconti) {
    auto* sconti = new QHBoxLayout;
    for (const char* n : {"Label33", "Label34", "Label35"}) sconti->addWidget(valore(n, pagina));
    g->addWidget(new QLabel(QStringLiteral("Sconti/Maggioraz."), pagina), r, 0);
    g->addLayout(sconti, r, 1);
    riga(QStringLiteral("Listino"), "Label21", 2);
  } else {
    auto* listino = new QLabel(QStringLiteral("Listino"), pagina);
    listino->setObjectName("Label10");
    g->addWidget(listino, r, 0);
    g->addWidget(valore("Label600", pagina), r, 1);
  }
  ++r;
  riga(QStringLiteral("Saldo iniziale:"), "Label54");
  riga(QStringLiteral("Prog. dare:"), "Label55", 2);
  ++r;
  riga(QStringLiteral("Prog. avere:"), "Label56");
  riga(QStringLiteral("Saldo finale:"), "Label57", 2);
  TabPro1->addTab(pagina, QStringLiteral("Anagrafica"));
}

void FinestraScheda::crea_scadenze() {
  auto* pagina = new QWidget;
  auto* v = new QVBoxLayout(pagina);
  const bool cliente = tipo_.parte == Parte::Cliente;
  // Stacks one deadline block: optional caption, heading, list and total. A null didascalia leaves
  // the caption out, and then nome_didascalia is not read, so both may be null.
  auto blocco = [&](const char* didascalia, const char* nome_didascalia, const char* intestazione,
                    const char* nome_intestazione, QListWidget* lista, const char* nome_totale_didascalia,
                    QLabel* totale) {
    if (didascalia) {
      auto* d = new QLabel(QString::fromUtf8(didascalia), pagina);
      d->setObjectName(QLatin1String(nome_didascalia));
      v->addWidget(d);
    }
    auto* h = new QLabel(QString::fromUtf8(intestazione), pagina);
    h->setObjectName(QLatin1String(nome_intestazione));
    lista->setParent(pagina);
    h->setFont(carattere_fisso());
    // The heading's columns are the rows' columns.
    v->addWidget(intestazioni_colonne(lista, {{h, 0}}));
    v->addWidget(lista);
    auto* t = new QHBoxLayout;
    auto* dt = new QLabel(QStringLiteral("Totale"), pagina);
    dt->setObjectName(QLatin1String(nome_totale_didascalia));
    t->addWidget(dt);
    totale->setParent(pagina);
    t->addWidget(totale);
    t->addStretch();
    v->addLayout(t);
  };
  List2 = elenco("List2");
  Label83 = valore("Label83");
  if (cliente) {
    List3 = elenco("List3");
    Label85 = valore("Label85");
    blocco("Rimesse dir.", "Label23", "N. e data fatt.            Importo Scadenza ", "Label14", List2, "Label18",
           Label83);
    blocco("Ric. bancarie", "Label28", "N. e data fatt.            Importo Scadenza ", "Label3", List3, "Label20",
           Label85);
  } else {
    blocco(nullptr, nullptr, "N. e data fatt.         Importo   Scadenza ", "Label14", List2, "Label18", Label83);
  }
  TabPro1->addTab(pagina, QStringLiteral("Scadenze"));
}

void FinestraScheda::crea_documenti() {
  auto* pagina = new QWidget;
  auto* v = new QVBoxLayout(pagina);
  const bool cliente = tipo_.parte == Parte::Cliente;
  auto* h = new QLabel(cliente ? QStringLiteral("  Offerta    Conferma   DDT (b.v.)    Fattura    Corrispett.  Nota. cred.")
                               : QStringLiteral("  Ordine     Bolla carico "),
                       pagina);
  h->setObjectName(cliente ? "Label19" : "Label23");
  h->setFont(carattere_fisso());
  v->addWidget(h);
  List1 = elenco("List1");
  List1->setParent(pagina);
  v->addWidget(List1);
  // The clicked item carried by the signal is dropped; the handler reads the current row instead.
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_doppio_click(); });
  TabPro1->addTab(pagina, QStringLiteral("Documenti"));
}

void FinestraScheda::crea_note() {
  RichTextBox1 = new EditorNote;
  RichTextBox1->setObjectName("RichTextBox1");
  RichTextBox1->setReadOnly(true);
  // Mouse presses on a text edit arrive at its viewport, so the filter is installed there and not
  // on the edit.
  RichTextBox1->viewport()->installEventFilter(this);
  TabPro1->addTab(RichTextBox1, QStringLiteral("Note"));
}

// Looks up the name in text1 and fills every tab from the record found. An empty name returns
// early and leaves the card as it stands.
void FinestraScheda::cerca() {
  azzera_riga_aiuto();
  const QString nome = text1->text();
  if (nome.isEmpty()) return;
  List2->clear();
  Label83->clear();
  if (List3) {
    List3->clear();
    Label85->clear();
  }
  RecPianoConti r;
  const Ricerca parte = ricerca_parte(tipo_, nome, r);
  // Whether the name is unknown or the read failed, focus goes back to the field and nothing below
  // runs, since r holds no party to show.
  if (!parte.trovato()) {
    if (parte.assente()) messaggi().beep();  // a failed read was told with its own beep
    rimetti_focus(text1);
    return;
  }
  const QString codice = r.chiave_letta();
  // The result of findChild is used unchecked, so each name passed must be that of a label built
  // for this kind; a renamed label would crash here.
  auto metti = [this](const char* n, const QString& t) { findChild<QLabel*>(QLatin1String(n))->setText(t); };
  metti("Label1", r.ragione_sociale);
  metti("Label2", r.ragione_sociale2);
  metti("Label5", r.indirizzo);
  metti("Label7", r.cap);
  metti("Label8", r.citta);
  metti("Label9", r.provincia);
  metti("Label13", r.partita_iva);
  metti("Label17", r.codice_fiscale);
  metti("Label25", r.telefono);
  metti("Label27", r.fax);
  metti("Label29", r.condizione_pagamento);
  metti("Label40", r.cellulare);
  if (tipo_.sconti) {
    metti("Label33", sconto_scheda(r.sconto1));
    metti("Label34", sconto_scheda(r.sconto2));
    metti("Label35", sconto_scheda(r.sconto3));
    metti("Label21", QString::number(r.listino));
  } else {
    metti("Label600", QString::number(r.listino));
  }
  metti("Label54", importo(r.saldo_iniziale));
  metti("Label55", importo(r.progressivo_dare));
  metti("Label56", importo(r.progressivo_avere));
  metti("Label57", importo(r.saldo_finale));
  RichTextBox1->imposta_rtf(r.note);
  text1->clear();

  // Year, month and day run together, so comparing such texts also compares the dates.
  const QString oggi = orologio().adesso().toString(QStringLiteral("yyyyMMdd"));
  const ScadenzeScheda s = leggi_scadenze(tipo_, codice, oggi);
  // Index 0 feeds the first list, which both kinds have; index 1 feeds the second, present for
  // customers only.
  List2->addItems(s.righe[0]);
  Label83->setText(importo(s.totale[0]));
  if (List3) {
    List3->addItems(s.righe[1]);
    Label85->setText(importo(s.totale[1]));
  }
  // Override cursors are stacked by Qt, so this call needs its matching restore below or the wait
  // cursor would stay on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  List1->clear();
  List1->addItems(leggi_documenti(tipo_, codice));
  QApplication::restoreOverrideCursor();
  // The field ends up with the name as the record has it, in place of what was typed.
  text1->setText(r.ragione_sociale);
}

void FinestraScheda::List1_doppio_click() {
  QListWidgetItem* riga = List1->currentItem();
  if (!riga) return;
  const QString chiave = chiave_da_riga(riga->text());
  if (chiave.isEmpty()) return;
  // The key is stored before the window is opened, so it is already there while VISDOC1 is being
  // built.
  chiave_documento_scelto = chiave;
  apri_finestra_per_nome(QStringLiteral("VISDOC1"), false);
}

// A mouse press on the notes is swallowed and sends focus to the name field, so the notes cannot
// be selected or given focus by clicking.
bool FinestraScheda::eventFilter(QObject* o, QEvent* e) {
  if (RichTextBox1 && o == RichTextBox1->viewport() && e->type() == QEvent::MouseButtonPress) {
    text1->setFocus();
    return true;
  }
  return QWidget::eventFilter(o, e);
}

// Escape arrives here when the focused child has not consumed it; closing also deletes the window,
// through WA_DeleteOnClose.
void FinestraScheda::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Clears the help line on the way out, so no hint of this window stays behind.
void FinestraScheda::closeEvent(QCloseEvent* e) {
  azzera_riga_aiuto();
  QWidget::closeEvent(e);
}

}  // namespace tarvo
