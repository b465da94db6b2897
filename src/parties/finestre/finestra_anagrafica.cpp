/*
 * Builds one window that either enters a new party or loads and changes an existing one, depending
 * on modo_. In change mode the tabs stay disabled until cerca() finds the party, keeps its key and
 * name and fills the fields through riempi(). dati() gathers the fields back for command1_click(),
 * which registers or changes the record and empties the form once that succeeds. The destinations
 * live in three arrays, with only the one chosen by Spin on screen. Checks on typing and on
 * leaving a field run through eventFilter() and lascia_campo().
 */
#include "parties/finestre/finestra_anagrafica.h"

#include "parties/finestre/editor_note.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"
#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "parties/finestre/varianti.h"
#include "parties/note_rtf.h"
#include "shell/centratura.h"
#include "shell/menu_popup.h"

namespace tarvo {

namespace {

// Fields are recognised by object name, so these two strings must match the names given in
// crea_anagrafica(); a renamed field would accept letters too.
bool solo_cifre(const QLineEdit* e) {
  const QString n = e->objectName();
  return n == u"text4" || n == u"TEXT7";
}

}  // namespace

// The build order matters: the name row enters the layout before the tabs so that it sits above
// them, and carica_elenchi() needs combo1, combo2 and Spin to exist already. tipo_ is a reference,
// so the descriptor must outlive the window.
FinestraAnagrafica::FinestraAnagrafica(Parte parte, ModoAnagrafica modo, QWidget* parent)
    : QWidget(parent, Qt::Window), tipo_(tipo_parte(parte)), modo_(modo) {
  const bool nuovo = modo == ModoAnagrafica::Nuovo;
  setObjectName(QLatin1String(nuovo ? tipo_.nome_nuovo : tipo_.nome_variazione));
  setWindowTitle(QLatin1String(nuovo ? tipo_.didascalia_nuovo : tipo_.didascalia_variazione));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  if (!nuovo) crea_nome();
  TabPro1 = new QTabWidget(this);
  TabPro1->setObjectName("TabPro1");
  layout()->addWidget(TabPro1);
  crea_anagrafica();
  crea_note();
  crea_destinazioni();
  crea_comandi();
  carica_elenchi();
  if (!nuovo) TabPro1->setEnabled(false);
  // The cursor in the first field, not on the tabs.
  (nuovo ? static_cast<QWidget*>(text1) : text17)->setFocus();
  adjustSize();
  centra_finestra(this, 8, scarto_centratura);
}

void FinestraAnagrafica::crea_nome() {
  auto* riga = new QHBoxLayout;
  auto* etichetta = new QLabel(QLatin1String(tipo_.etichetta_nome), this);
  etichetta->setObjectName("Label27");
  // Enter loads the party named at once, as leaving the field does.
  text17 = new CampoConto(variante_parte(tipo_.parte),
                          {.f9 = true, .esc_chiude = true, .invio_cerca = true, .cerca_dopo_lista = true}, this);
  text17->setObjectName("text17");
  text17->setMaxLength(30);
  connect(text17, &CampoConto::ricerca_richiesta, this, &FinestraAnagrafica::cerca);
  riga->addWidget(etichetta);
  riga->addWidget(text17, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

// The event filter set here is what gives a field its key checks, its menu and the checks on
// leaving. The window is the first parent; the page being built then takes the field over.
QLineEdit* FinestraAnagrafica::campo(const char* nome, int larghezza) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QLatin1String(nome));
  e->setMaxLength(larghezza);
  e->installEventFilter(this);
  return e;
}

void FinestraAnagrafica::crea_anagrafica() {
  auto* pagina = new QWidget;
  auto* g = new QGridLayout(pagina);
  text1 = campo("text1", 30);
  text2 = campo("text2", 30);
  text3 = campo("text3", 30);
  text5 = campo("text5", 25);
  text6 = campo("text6", 2);
  text4 = campo("text4", 5);
  TEXT7 = campo("TEXT7", 11);
  text9 = campo("text9", 16);
  text13 = campo("text13", 24);
  text14 = campo("text14", 24);
  text20 = campo("text20", 24);
  saldoiniz = new CampoImporto(this);
  saldoiniz->setObjectName("saldoiniz");
  saldoiniz->setMaxLength(12);
  saldoiniz->installEventFilter(this);
  saldoiniz->cifre_intere(8);
  combo1 = new QComboBox(pagina);
  combo1->setObjectName("combo1");
  combo2 = new QComboBox(pagina);
  combo2->setObjectName("combo2");
  int r = 0;
  // Puts a caption in column col and its widget in the next one, on the current row r. It does not
  // advance r, so two calls in a row share a line: Città takes columns 0 and 1, Prov. columns 2
  // and 3.
  auto riga = [&](const QString& didascalia, QWidget* w, int col = 0, int span = 1) {
    g->addWidget(new QLabel(didascalia, pagina), r, col);
    g->addWidget(w, r, col + 1, 1, span);
  };
  riga(QStringLiteral("Ragione sociale"), text1, 0, 3);
  ++r;
  g->addWidget(text2, r++, 1, 1, 3);
  riga(QStringLiteral("Indirizzo"), text3, 0, 3);
  ++r;
  riga(QStringLiteral("Città"), text5);
  riga(QStringLiteral("Prov."), text6, 2);
  ++r;
  riga(QStringLiteral("CAP"), text4);
  riga(QStringLiteral("Partita iva"), TEXT7, 2);
  ++r;
  riga(QStringLiteral("Codice fiscale"), text9);
  riga(QStringLiteral("Saldo iniziale"), saldoiniz, 2);
  ++r;
  riga(QStringLiteral("Tel."), text13);
  riga(QStringLiteral("Fax"), text14, 2);
  ++r;
  riga(QStringLiteral("Cellulare"), text20);
  ++r;
  riga(QStringLiteral("Condizioni di pagamento"), combo1, 0, 3);
  ++r;
  // For a kind without discounts sconto1, sconto2, sconto3 and Check1 stay null, so dati(),
  // riempi() and svuota_modulo() test tipo_.sconti before they touch them.
  if (tipo_.sconti) {
    auto* sconti = new QHBoxLayout;
    for (QLineEdit** s : {&sconto1, &sconto2, &sconto3}) {
      *s = campo_numerico(pagina, {.intere = 2, .segno = true});
      (*s)->setMaxLength(3);
      (*s)->setContextMenuPolicy(Qt::NoContextMenu);
      (*s)->installEventFilter(this);
      sconti->addWidget(*s);
    }
    sconto1->setObjectName("sconto1");
    sconto2->setObjectName("sconto2");
    sconto3->setObjectName("sconto3");
    Check1 = new QCheckBox(QStringLiteral("Automatico"), pagina);
    Check1->setObjectName("Check1");
    sconti->addWidget(Check1);
    g->addWidget(new QLabel(QStringLiteral("Sconti/Maggiorazioni"), pagina), r, 0);
    g->addLayout(sconti, r, 1, 1, 3);
    ++r;
  }
  auto* listino = new QLabel(QStringLiteral("Listino prezzi"), pagina);
  listino->setObjectName("Label14");
  g->addWidget(listino, r, 0);
  g->addWidget(combo2, r, 1);
  TabPro1->addTab(pagina, QStringLiteral("Anagrafica"));
  for (QLineEdit* e : {text1, text2, text3, text5, text6, text4, TEXT7, text9, text13, text14, text20, static_cast<QLineEdit*>(saldoiniz)})
    e->setParent(pagina);
  // The Tab order of the form.
  QList<QWidget*> ordine{text1, text2, text3, text5, text6, text4, TEXT7, text9, saldoiniz, text13, text14, text20, combo1};
  if (tipo_.sconti) ordine << sconto1 << sconto2 << sconto3 << Check1;
  ordine << combo2;
  for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
}

void FinestraAnagrafica::crea_note() {
  auto* pagina = new QWidget;
  pagina->setObjectName("Picture1");
  auto* v = new QVBoxLayout(pagina);
  auto* barra = new QHBoxLayout;
  const std::pair<const char*, const char*> pulsanti[] = {{"XPButton203", "Font e colore"},
                                                          {"XPButton201", "Allinea a sinistra"},
                                                          {"XPButton202", "Centra"},
                                                          {"XPButton204", "Allinea a destra"}};
  for (const auto& [nome, testo] : pulsanti) {
    auto* b = new QPushButton(QString::fromUtf8(testo), pagina);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(QString::fromUtf8(testo));
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
  }
  barra->addStretch();
  v->addLayout(barra);
  RichTextBox1 = new EditorNote(pagina);
  RichTextBox1->setObjectName("RichTextBox1");
  RichTextBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichTextBox1, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
  v->addWidget(RichTextBox1);
  TabPro1->addTab(pagina, QStringLiteral("Note"));
  // findChild() looks the buttons up by the object names in the table above; a name changed in one
  // place only would give null here.
  connect(pagina->findChild<QPushButton*>("XPButton203"), &QPushButton::clicked, this,
          &FinestraAnagrafica::font_e_colore);
  connect(pagina->findChild<QPushButton*>("XPButton201"), &QPushButton::clicked, this,
          [this] { allinea(Qt::AlignLeft); });
  connect(pagina->findChild<QPushButton*>("XPButton202"), &QPushButton::clicked, this,
          [this] { allinea(Qt::AlignHCenter); });
  connect(pagina->findChild<QPushButton*>("XPButton204"), &QPushButton::clicked, this,
          [this] { allinea(Qt::AlignRight); });
}

void FinestraAnagrafica::crea_destinazioni() {
  auto* pagina = new QWidget;
  auto* g = new QGridLayout(pagina);
  Spin = new QSpinBox(pagina);
  Spin->setObjectName("Spin");
  // The numbers run from 1 to NUMERO_DESTINAZIONI and index the arrays directly, which is why
  // those have one element more; element 0 is not shown.
  Spin->setRange(1, NUMERO_DESTINAZIONI);
  Spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  Spin->setReadOnly(false);
  Label30 = new QLabel(QStringLiteral("1"), pagina);
  Label30->setObjectName("Label30");
  text21 = campo("text21", 30);
  text22 = campo("text22", 30);
  text23 = campo("text23", 30);
  for (QLineEdit* e : {text21, text22, text23}) e->setParent(pagina);
  g->addWidget(Label30, 0, 0);
  g->addWidget(Spin, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Nominativo"), pagina), 1, 0);
  g->addWidget(text21, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Indirizzo"), pagina), 2, 0);
  g->addWidget(text22, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Città"), pagina), 3, 0);
  g->addWidget(text23, 3, 1);
  TabPro1->addTab(pagina, QStringLiteral("Destinazione merce"));
  connect(Spin, &QSpinBox::valueChanged, this, [this] { mostra_destinazione(); });
  // Stores the text at each change, so moving Spin to another number has nothing left to save.
  // While mostra_destinazione() refills the fields, riempimento_ blocks this.
  auto salva = [this](std::array<QString, NUMERO_DESTINAZIONI + 1>& lista, const QString& t) {
    if (!riempimento_) lista[Spin->value()] = t;
  };
  connect(text21, &QLineEdit::textChanged, this, [this, salva](const QString& t) { salva(dest_nome_, t); });
  connect(text22, &QLineEdit::textChanged, this, [this, salva](const QString& t) { salva(dest_indirizzo_, t); });
  connect(text23, &QLineEdit::textChanged, this, [this, salva](const QString& t) { salva(dest_citta_, t); });
}

void FinestraAnagrafica::crea_comandi() {
  auto* riga = new QHBoxLayout;
  command1 = new QPushButton(QStringLiteral("&Registra"), this);
  command1->setObjectName("command1");
  command2 = new QPushButton(QStringLiteral("&Annulla"), this);
  command2->setObjectName("command2");
  for (QPushButton* b : {command1, command2}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    riga->addWidget(b);
  }
  riga->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  // Filtered so that lascia_campo() can send the focus from this button back to the tabs.
  command2->installEventFilter(this);
  connect(command1, &QPushButton::clicked, this, &FinestraAnagrafica::command1_click);
  connect(command2, &QPushButton::clicked, this, &FinestraAnagrafica::command2_click);
}

void FinestraAnagrafica::carica_elenchi() {
  combo1->addItems(descrizioni_condizioni_pagamento());
  // A combo box selects its first item by itself when items are added to an empty one, so the
  // empty choice has to be set after filling.
  combo1->setCurrentIndex(-1);
  // Item i holds the number i, so dati() and riempi() use the index itself as the list number.
  for (int i = 0; i <= 50; ++i) combo2->addItem(QString::number(i));
  scelta_numerica(combo2);
  combo2->setCurrentIndex(0);
  Spin->setValue(1);
}

// Shows the destination numbered by Spin. setText() emits textChanged, and without riempimento_ a
// stored text longer than the field's 30 characters would be written back cut just by being shown.
void FinestraAnagrafica::mostra_destinazione() {
  const int n = Spin->value();
  Label30->setText(QString::number(n));
  riempimento_ = true;
  text21->setText(dest_nome_[n]);
  text22->setText(dest_indirizzo_[n]);
  text23->setText(dest_citta_[n]);
  riempimento_ = false;
}

// Reads the widgets without changing them. Province and tax code are put in capitals here again,
// so the result does not depend on those fields having been left first. With no payment condition
// chosen the text is empty, and for a kind without discounts those members keep the defaults of
// DatiAnagrafica.
DatiAnagrafica FinestraAnagrafica::dati() const {
  DatiAnagrafica d;
  d.ragione_sociale = text1->text();
  d.ragione_sociale2 = text2->text();
  d.indirizzo = text3->text();
  d.citta = text5->text();
  d.provincia = text6->text().toUpper();
  d.cap = text4->text();
  d.partita_iva = TEXT7->text();
  d.codice_fiscale = text9->text().toUpper();
  d.telefono = text13->text();
  d.fax = text14->text();
  d.cellulare = text20->text();
  d.saldo_iniziale = saldoiniz->valore();
  d.condizione_pagamento = combo1->currentIndex() >= 0 ? combo1->currentText() : QString();
  if (tipo_.sconti) {
    d.sconto1 = valore_sconto(sconto1->text());
    d.sconto2 = valore_sconto(sconto2->text());
    d.sconto3 = valore_sconto(sconto3->text());
    d.proponi_sconti = Check1->isChecked() ? 1 : 0;
  }
  d.listino = static_cast<int16_t>(std::max(0, combo2->currentIndex()));
  d.note = RichTextBox1->rtf();
  d.dest_nome = dest_nome_;
  d.dest_indirizzo = dest_indirizzo_;
  d.dest_citta = dest_citta_;
  return d;
}

void FinestraAnagrafica::svuota_modulo() {
  for (QLineEdit* e : {text1, text2, text3, text4, text5, text6, TEXT7, text9, text13, text14, text20, static_cast<QLineEdit*>(saldoiniz)})
    e->clear();
  if (tipo_.sconti) {
    for (QLineEdit* e : {sconto1, sconto2, sconto3}) e->clear();
  }
  RichTextBox1->clear();
  // The arrays are emptied before Spin moves, so a change of number shows blanks. If Spin is
  // already at 1, setValue() emits nothing, hence the explicit mostra_destinazione() below.
  for (auto* lista : {&dest_nome_, &dest_indirizzo_, &dest_citta_}) lista->fill(QString());
  combo1->setCurrentIndex(-1);
  combo2->setCurrentIndex(0);
  Spin->setValue(1);
  mostra_destinazione();
}

// Copies a record into the form by way of dati_da_record(). It leaves Spin where it is; cerca()
// calls svuota_modulo() first, which brings it back to 1.
void FinestraAnagrafica::riempi(const RecPianoConti& r) {
  const DatiAnagrafica d = dati_da_record(r);
  text1->setText(d.ragione_sociale);
  text2->setText(d.ragione_sociale2);
  text3->setText(d.indirizzo);
  text4->setText(d.cap);
  text5->setText(d.citta);
  text6->setText(d.provincia);
  TEXT7->setText(d.partita_iva);
  text9->setText(d.codice_fiscale);
  text13->setText(d.telefono);
  text14->setText(d.fax);
  text20->setText(d.cellulare);
  // No choice first, so a condition no longer in the list shows none.
  combo1->setCurrentIndex(-1);
  combo1->setCurrentIndex(combo1->findText(d.condizione_pagamento, Qt::MatchExactly | Qt::MatchCaseSensitive));
  if (tipo_.sconti) {
    sconto1->setText(testo_sconto(d.sconto1));
    sconto2->setText(testo_sconto(d.sconto2));
    sconto3->setText(testo_sconto(d.sconto3));
    Check1->setChecked(d.proponi_sconti == 1);
  }
  // combo2 has only the items 0 to 50: a stored 12 selects item 12, while 60 or a negative number
  // shows 0.
  combo2->setCurrentIndex(d.listino >= 0 && d.listino <= 50 ? d.listino : 0);
  dest_nome_ = d.dest_nome;
  dest_indirizzo_ = d.dest_indirizzo;
  dest_citta_ = d.dest_citta;
  mostra_destinazione();
  saldoiniz->imposta_valore(d.saldo_iniziale);
  RichTextBox1->imposta_rtf(d.note);
}

// Only a result of Registrato empties the form. Any other leaves the entries in place to be
// corrected, and a duplicate name also puts the cursor back in text1.
void FinestraAnagrafica::command1_click() {
  const DatiAnagrafica d = dati();
  const bool nuovo = modo_ == ModoAnagrafica::Nuovo;
  // In change mode an empty codice_caricato_ means no party is loaded, so with a name in text1
  // there is no record to change and the click does nothing.
  if (!nuovo && codice_caricato_.isEmpty() && !d.ragione_sociale.trimmed().isEmpty()) return;
  const EsitoParte esito =
      nuovo ? registra_nuova_parte(tipo_, d) : varia_parte(tipo_, codice_caricato_, nome_caricato_, d);
  if (esito == EsitoParte::NomeDoppio) rimetti_focus(text1);
  if (esito != EsitoParte::Registrato) return;
  svuota_modulo();
  TabPro1->setCurrentIndex(0);
  if (nuovo) {
    text1->setFocus();
  } else {
    // Forgetting the key and name and locking the tabs brings the window back to its opening
    // state, so the next change needs a new cerca().
    codice_caricato_.clear();
    nome_caricato_.clear();
    TabPro1->setEnabled(false);
    text17->clear();
    text17->setFocus();
  }
}

void FinestraAnagrafica::command2_click() { close(); }

// An empty name does nothing. A name that is not found, or cannot be read, returns before the form
// is touched, so a party loaded earlier stays there with its key.
void FinestraAnagrafica::cerca() {
  azzera_riga_aiuto();
  const QString nome = text17->text();
  if (nome.isEmpty()) return;
  RecPianoConti r;
  const Ricerca parte = ricerca_parte(tipo_, nome, r);
  if (!parte.trovato()) {
    if (parte.assente()) messaggi().beep();  // a failed read was told with its own beep
    rimetti_focus(text17);
    return;
  }
  // The tabs are enabled first because a disabled widget cannot take the focus given to text1 at
  // the end. The key and name kept below are what varia_parte() later receives as the loaded
  // party, even if the user edits text1 meanwhile.
  TabPro1->setEnabled(true);
  svuota_modulo();
  codice_caricato_ = r.chiave_letta();
  nome_caricato_ = r.ragione_sociale;
  riempi(r);
  text1->setFocus();
}

void FinestraAnagrafica::allinea(Qt::Alignment a) {
  RichTextBox1->setAlignment(a);
  RichTextBox1->setFocus();
}

// The result is not needed: a cancelled dialog changes nothing, and the focus goes back to the
// text either way. Without `ultimo`, no format is remembered between uses.
void FinestraAnagrafica::font_e_colore() {
  RichTextBox1->scegli_carattere();
  RichTextBox1->setFocus();
}

// Acts on the field just left, once campo_lasciato() has agreed. The name is looked up only for a
// new party, and an empty one counts as free without a read. For a new party of a kind with
// invio_da_citta, leaving the destination's town goes to the Registra button; leaving Annulla
// returns to the tabs while they are enabled.
void FinestraAnagrafica::lascia_campo(QObject* o) {
  if (o == text6 || o == text9) {
    auto* e = static_cast<QLineEdit*>(o);
    e->setText(e->text().toUpper());
  } else if (o == TEXT7) {
    controlla_partita_iva(TEXT7->text());
  } else if (o == saldoiniz) {
    saldoiniz->deselect();
  } else if (o == text1 && modo_ == ModoAnagrafica::Nuovo) {
    const UsoNome uso = text1->text().isEmpty() ? UsoNome::Libero : nome_in_uso(text1->text());
    if (uso == UsoNome::InUso) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Già registrato"), 48, QStringLiteral("Errore"));
    }
    // A name that cannot be looked up is refused too: its failed read is told.
    if (uso != UsoNome::Libero) rimetti_focus(text1);
  } else if (o == text23 && tipo_.invio_da_citta && modo_ == ModoAnagrafica::Nuovo) {
    command1->setFocus();
  } else if (o == command2 && TabPro1->isEnabled()) {
    TabPro1->setFocus();
  }
}

// Returning true swallows the event; the rest goes on to the widget. It watches the fields made by
// campo(), the opening balance, the discounts and command2, but not text17, which gets its search
// keys from CampoConto.
bool FinestraAnagrafica::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // The numeric keypad's decimal key types the decimal comma.
    if (k->key() == Qt::Key_Period && (k->modifiers() & Qt::KeypadModifier)) {
      if (auto* l = qobject_cast<QLineEdit*>(o)) l->insert(QStringLiteral(","));
      return true;
    }
    auto* l = qobject_cast<QLineEdit*>(o);
    if (l && solo_cifre(l) && !k->text().isEmpty() && k->key() != Qt::Key_Backspace) {
      const QChar c = k->text().at(0);
      // Only printable characters are checked, so Tab and control keys pass. A 7 goes through,
      // while a letter or a space beeps and is swallowed.
      if (c.isPrint() && !(c >= u'0' && c <= u'9')) {
        messaggi().beep();
        return true;
      }
    }
  } else if (e->type() == QEvent::FocusOut) {
    // Never as the window closes, goes to "Annulla" or steps aside.
    if (campo_lasciato(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e)->reason())) lascia_campo(o);
  } else if (e->type() == QEvent::ContextMenu && qobject_cast<QLineEdit*>(o) && o != sconto1 && o != sconto2 &&
             o != sconto3) {
    // The discount fields are left out, as their menu is turned off. Where the kind has none their
    // pointers are null and equal no field, so the test still holds.
    mostra_menu_campo();
    return true;
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace tarvo
