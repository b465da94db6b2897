/*
 * Lets the user lay out a document on a character grid: a name, four counts and three bands of
 * rows under column rulers. The heading and foot boxes show one row at a time, picked by their
 * spin boxes, while testa_modulo and coda_modulo hold all the rows; the single central row lives
 * in its box. Typing goes into the arrays at once, except while carica_in_corso is set. Leaving a
 * field drives the rest: the name loads a stored layout, the counts are checked, and a row becomes
 * the target for codes double-clicked in the lists.
 */
#include "printing/regmod.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <optional>

#include "core/base/interazione.h"
#include "core/base/misure.h"
#include "printing/documenti/moduli_carattere.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"

namespace tarvo {
namespace {

// The row boxes' length limit: typing cannot make a row longer than the
// limit, while a row put there by the window (a loaded layout, a row shown
// again) stays whole, and shortening a longer row is always allowed.
class LimiteRigaModulo : public QValidator {
 public:
  LimiteRigaModulo(QLineEdit* riga, const int& limite) : QValidator(riga), limite_(limite) {
    // textChanged comes after a change has been checked, so validate still compares the new text
    // with the length before the edit.
    connect(riga, &QLineEdit::textChanged, this, [this](const QString& t) { lunghezza_ = t.size(); });
  }
  State validate(QString& testo, int&) const override {
    // With a limit of 80 and a box holding 90 characters, 91 is Invalid while 90 and 89 are
    // Acceptable. A limit of 0 or less means no limit.
    if (limite_ > 0 && testo.size() > limite_ && testo.size() > lunghezza_) return Invalid;
    return Acceptable;
  }

 private:
  // Refers to the window's own limite_, so a new limit reaches all three rows without replacing
  // their validators.
  const int& limite_;
  qsizetype lunghezza_ = 0;  // of the text the box holds
};

QFont carattere_griglia_modulo() {
  QFont f(QStringLiteral("Courier New"), 9);
  // Where Courier New is missing, the hint asks for another typewriter font; rulers and rows line
  // up only when all characters have the same width.
  f.setStyleHint(QFont::TypeWriter);
  return f;
}

// The first ruler: the last digit of k at column 10 × k; the second the
// units of every column.
QString righello_decine_modulo() {
  QString r(documenti::MASSIMO_COLONNE_MODULO, QLatin1Char(' '));
  // Indexes start at 0, so k = 1 writes "1" at index 9, which is column 10.
  for (int k = 1; k <= documenti::MASSIMO_COLONNE_MODULO / 10; ++k) r[10 * k - 1] = QChar(u'0' + k % 10);
  return r;
}
// Whole groups of ten: this ruler is as long as the one above only while MASSIMO_COLONNE_MODULO is
// a multiple of 10.
QString righello_unita_modulo() { return QStringLiteral("1234567890").repeated(documenti::MASSIMO_COLONNE_MODULO / 10); }

QLineEdit* campo_numero_modulo(QWidget* parent, const char* nome, int massimo) {
  // The field takes as many digits as the maximum has, 3 for 999 and 2 for 99. The layout's own
  // bounds are checked later, in numero_lasciato and command1_click.
  auto* e = campo_numerico(parent, {.intere = int(QString::number(massimo).size()), .minimo = 0, .massimo = double(massimo)});
  e->setObjectName(QLatin1String(nome));
  e->setMaximumWidth(twip_a_pixel(800));
  e->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(e, &QWidget::customContextMenuRequested, e, [] { mostra_menu_campo(); });
  return e;
}

// Empty or unreadable text gives 0, which callers treat as "no count".
int valore_numero_modulo(const QLineEdit* e) { return e->text().trimmed().toInt(); }

}  // namespace

// The order of the steps matters: crea_testata makes the vertical layout to which the next two
// append, and collega needs every control to exist. The window deletes itself when closed, so it
// must be created with new. Rows nobody has written hold one blank.
REGMOD::REGMOD(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("REGMOD"));
  setWindowTitle(QStringLiteral("Registrazione modulo (Tipo 1)"));
  setAttribute(Qt::WA_DeleteOnClose);
  testa_modulo.fill(QStringLiteral(" "));
  coda_modulo.fill(QStringLiteral(" "));
  crea_testata();
  crea_griglia();
  crea_elenchi();
  collega();
  elenca_nomi();
  resize(twip_a_pixel(11835), sizeHint().height());
  centra_finestra(this, 1 << 20);  // at the top of the screen, centred
}

void REGMOD::crea_testata() {
  auto* v = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  auto* l = new QLabel(QStringLiteral("Nome del modulo"), this);
  l->setObjectName(QStringLiteral("LabelNome"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  // Pressing Enter on a typed name does not add it to the list; command1_click adds it once the
  // layout is stored.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setFont(carattere_griglia_modulo());
  Combo1->lineEdit()->setMaxLength(LUNGHEZZA_NOME_MODULO);
  Combo1->setMinimumWidth(twip_a_pixel(4500));
  riga->addWidget(l);
  riga->addWidget(Combo1, 1);
  v->addLayout(riga);

  auto* numeri = new QHBoxLayout;
  // The table holds the addresses of the member pointers, so the loop can create each box and
  // store it in its member.
  const struct {
    QLineEdit** campo;
    const char* nome;
    const char* etichetta;
    int massimo;
  } campi[] = {{&text2, "text2", "Colonne:", 999},
               {&text3, "text3", "Righe di testa:", 99},
               {&text4, "text4", "Righe centrali:", 99},
               {&text5, "text5", "Righe di coda:", 99}};
  for (const auto& c : campi) {
    numeri->addWidget(new QLabel(QString::fromUtf8(c.etichetta), this));
    *c.campo = campo_numero_modulo(this, c.nome, c.massimo);
    numeri->addWidget(*c.campo);
  }
  numeri->addStretch();
  v->addLayout(numeri);
}

void REGMOD::crea_griglia() {
  vsViewPort1 = new QScrollArea(this);
  vsViewPort1->setObjectName(QStringLiteral("vsViewPort1"));
  // The content keeps its own width and scrolls as one piece, so the rulers stay above the columns
  // they number.
  vsViewPort1->setWidgetResizable(false);
  auto* interno = new QWidget;
  interno->setAutoFillBackground(false);
  auto* g = new QVBoxLayout(interno);
  const int larghezza = twip_a_pixel(15800);
  const QFont f = carattere_griglia_modulo();
  const struct {
    const char* titolo;
    QLineEdit** riga;
    const char* nome;
    QSpinBox** spin;
    const char* nome_spin;
    QLabel** etichetta;
    const char* nome_etichetta;
  } bande[] = {{"Testa", &RTESTA, "RTESTA", &Spin1, "Spin1", &Label1, "Label1"},
               {"Centro", &RCENTRO, "RCENTRO", nullptr, nullptr, nullptr, nullptr},
               {"Coda", &RCODA, "RCODA", &Spin3, "Spin3", &Label3, "Label3"}};
  int lab = 1;
  for (const auto& b : bande) {
    auto* titolo = new QHBoxLayout;
    titolo->addWidget(new QLabel(QLatin1String(b.titolo), interno));
    // The centre has a single row, so its entry has no spin box and these pointers are null.
    if (b.spin) {
      *b.spin = new QSpinBox(interno);
      (*b.spin)->setObjectName(QLatin1String(b.nome_spin));
      (*b.spin)->setRange(1, 1);
      *b.etichetta = new QLabel(QStringLiteral("1"), interno);
      (*b.etichetta)->setObjectName(QLatin1String(b.nome_etichetta));
      titolo->addWidget(*b.spin);
      titolo->addWidget(*b.etichetta);
    }
    titolo->addStretch();
    g->addLayout(titolo);
    for (const QString& testo : {righello_decine_modulo(), righello_unita_modulo()}) {
      auto* r = new QLabel(testo, interno);
      r->setObjectName(QStringLiteral("LAB%1").arg(lab));
      r->setFont(f);
      r->setMinimumWidth(larghezza);
      // lab runs on across the bands, two rulers each: LAB[1] to LAB[6], with index 0 not set
      // here.
      LAB[size_t(lab++)] = r;
      g->addWidget(r);
    }
    *b.riga = new QLineEdit(interno);
    (*b.riga)->setObjectName(QLatin1String(b.nome));
    (*b.riga)->setFont(f);
    (*b.riga)->setFixedWidth(larghezza);
    (*b.riga)->setValidator(new LimiteRigaModulo(*b.riga, limite_));
    (*b.riga)->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(*b.riga, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
    g->addWidget(*b.riga);
  }
  interno->setMinimumWidth(twip_a_pixel(17000));
  interno->adjustSize();
  vsViewPort1->setWidget(interno);
  vsViewPort1->setMinimumHeight(interno->sizeHint().height() + 24);
  layout()->addWidget(vsViewPort1);
}

void REGMOD::crea_elenchi() {
  auto* riga = new QHBoxLayout;
  auto* colonna = new QVBoxLayout;
  auto* intestazioni = new QHBoxLayout;
  auto* l1 = new QLabel(QStringLiteral("Elenco codici"), this);
  l1->setObjectName(QStringLiteral("LabelElenco"));
  auto* l2 = new QLabel(QStringLiteral("Cod. - Spazio"), this);
  l2->setObjectName(QStringLiteral("LabelCodice"));
  intestazioni->addWidget(l1);
  intestazioni->addStretch();
  intestazioni->addWidget(l2);
  colonna->addLayout(intestazioni);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List2 = new QListWidget(this);
  List2->setObjectName(QStringLiteral("List2"));
  for (QListWidget* l : {List1, List2}) {
    l->setFont(carattere_griglia_modulo());
    l->setMinimumHeight(twip_a_pixel(2000));
    colonna->addWidget(l);
  }
  // Fills both lists, so it must follow their creation. They hold the same entries in different
  // orders and share one place; CSCmdBtn1 switches which is visible.
  carica_elenco_codici();
  List2->hide();
  riga->addLayout(colonna, 1);

  auto* pulsanti = new QVBoxLayout;
  CSCmdBtn1 = new QPushButton(QStringLiteral("↕"), this);
  CSCmdBtn1->setObjectName(QStringLiteral("CSCmdBtn1"));
  CSCmdBtn1->setToolTip(QStringLiteral("Ordina per codice o descrizione"));
  pulsanti->addWidget(CSCmdBtn1);
  pulsanti->addStretch();
  const struct {
    QPushButton** b;
    const char* nome;
    const char* testo;
  } comandi[] = {{&Command1, "Command1", "&Registra"}, {&Command4, "Command4", "&Elimina"}, {&Command2, "Command2", "&Annulla"}};
  for (const auto& c : comandi) {
    *c.b = new QPushButton(QString::fromUtf8(c.testo), this);
    (*c.b)->setObjectName(QLatin1String(c.nome));
    pulsanti->addWidget(*c.b);
  }
  riga->addLayout(pulsanti);
  // QLayout has no addLayout with a stretch; the cast holds because crea_testata gave the window a
  // QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(riga, 1);
}

void REGMOD::collega() {
  for (QWidget* w : std::initializer_list<QWidget*>{Combo1, text2, text3, text4, text5, RTESTA, RCENTRO, RCODA})
    w->installEventFilter(this);
  connect(RTESTA, &QLineEdit::textChanged, this, [this](const QString& t) {
    // The spin box's value is the index of the row shown. When the spin moves from 1 to 2, its
    // value is already 2 as row 2 is put in the box, so this writes the same text back to row 2.
    if (!carica_in_corso) testa_modulo[size_t(Spin1->value())] = t;
  });
  connect(RCODA, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!carica_in_corso) coda_modulo[size_t(Spin3->value())] = t;
  });
  connect(Spin1, &QSpinBox::valueChanged, this, [this](int v) {
    Label1->setText(QString::number(v));
    RTESTA->setText(testa_modulo[size_t(v)]);
  });
  connect(Spin3, &QSpinBox::valueChanged, this, [this](int v) {
    Label3->setText(QString::number(v));
    RCODA->setText(coda_modulo[size_t(v)]);
  });
  connect(CSCmdBtn1, &QPushButton::clicked, this, [this] {
    elenco_alternativo = elenco_alternativo == 0 ? 1 : 0;
    List1->setVisible(elenco_alternativo == 0);
    List2->setVisible(elenco_alternativo == 1);
  });
  for (QListWidget* l : {List1, List2})
    connect(l, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) { inserisci_voce(i->text()); });
  connect(Command1, &QPushButton::clicked, this, [this] { command1_click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { command4_click(); });
  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

// A double click in a code list takes the focus from the row first, so sezione_attiva remembers
// the last row left; leaving another field does not reset it. The rows are line edits too and must
// be tested before the final cast, which is meant for the counts. The event is still passed on in
// every case.
bool REGMOD::eventFilter(QObject* o, QEvent* e) {
  // The focus leaving for a popup (the combo's list, a menu) or another
  // window does not leave the field.
  if (e->type() != QEvent::FocusOut) return QWidget::eventFilter(o, e);
  const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
  if (!campo_lasciato(static_cast<QWidget*>(o), motivo)) return QWidget::eventFilter(o, e);
  if (o == RTESTA) sezione_attiva = 1;
  else if (o == RCENTRO) sezione_attiva = 2;
  else if (o == RCODA) sezione_attiva = 3;
  else if (o == Combo1) combo1_lasciato();
  else if (auto* campo = qobject_cast<QLineEdit*>(o)) numero_lasciato(campo);
  return QWidget::eventFilter(o, e);
}

void REGMOD::elenca_nomi() {
  Combo1->clear();
  // A list that could not be read whole was told; none is offered.
  if (const std::optional<QStringList> nomi = documenti::elenca_moduli()) Combo1->addItems(*nomi);
  // Qt selects the first item added to an empty combo box; this undoes it, so that no layout is
  // proposed.
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
}

// A row longer than the new limit stays as it is until it is edited.
void REGMOD::imposta_limite(int limite) { limite_ = limite; }

void REGMOD::inserisci_voce(const QString& voce) {
  QLineEdit* riga = sezione_attiva == 1 ? RTESTA : sezione_attiva == 2 ? RCENTRO : sezione_attiva == 3 ? RCODA : nullptr;
  if (!riga) return;
  // setText fires textChanged, so a code put into the heading or foot also reaches its array, as
  // if typed.
  riga->setText(documenti::inserisci_codice(riga->text(), voce, limite_));
}

// Each count is checked against its bound when its field is left; a count
// above the bound sends the focus back with a beep.
void REGMOD::numero_lasciato(QLineEdit* campo) {
  const int v = valore_numero_modulo(campo);
  const int massimo = campo == text2   ? documenti::MASSIMO_COLONNE_MODULO
                      : campo == text3 ? documenti::MASSIMO_RIGHE_TESTA
                      : campo == text4 ? documenti::MASSIMO_RIGHE_CENTRALI
                                       : documenti::MASSIMO_RIGHE_CODA;
  if (v > massimo) {
    messaggi().beep();
    rimetti_focus(campo);
    return;
  }
  // An empty or zero column count sets the limit to 1, since 0 would switch the limit off.
  // Lowering a spin's maximum can move it: with Spin1 at 5 and a count of 3, it drops to 3 and row
  // 3 is shown, while rows 4 and 5 stay in testa_modulo.
  if (campo == text2) imposta_limite(v == 0 ? 1 : v);
  else if (campo == text3 && v > 0) Spin1->setMaximum(v);
  else if (campo == text5 && v > 0) Spin3->setMaximum(v);
}

// Loads the layout of the name typed or chosen; a name that is not stored
// leaves the grid as it is, so that it can be saved under the new name.
void REGMOD::combo1_lasciato() {
  const std::optional<RecModulo> m = documenti::leggi_modulo(Combo1->currentText());
  if (!m) return;
  text2->setText(QString::number(m->colonne));
  text3->setText(QString::number(m->righe_testa));
  text4->setText(QString::number(m->righe_centrali));
  text5->setText(QString::number(m->righe_coda));
  // Rows are numbered from 1, like the spin boxes; index 0 is not used.
  for (int r = 1; r <= RIGHE_MODULO; ++r) {
    testa_modulo[size_t(r)] = m->testo_testa[size_t(r)];
    coda_modulo[size_t(r)] = m->testo_coda[size_t(r)];
  }
  imposta_limite(m->colonne);
  RCENTRO->setText(m->riga_centrale);
  // The spins may still stand on another row. With Spin1 at 4, showing row 1 without the flag
  // would store its text over row 4. The boxes are filled here because a spin already at 1 sends
  // no signal when set to 1.
  carica_in_corso = true;
  RTESTA->setText(testa_modulo[1]);
  RCODA->setText(coda_modulo[1]);
  carica_in_corso = false;
  Spin3->setValue(1);
  Spin1->setValue(1);
  Label1->setText(QString::number(Spin1->value()));
  Label3->setText(QString::number(Spin3->value()));
  // A maximum of 0 would pull the spin's minimum down to 0 too and make row 0 reachable, so a
  // stored count of 0 still gives 1.
  Spin1->setMaximum(std::max<int>(1, m->righe_testa));
  Spin3->setMaximum(std::max<int>(1, m->righe_coda));
}

void REGMOD::command1_click() {
  if (documenti::nome_modulo(Combo1->currentText()).isEmpty()) {
    messaggi().beep();
    rimetti_focus(Combo1);
    return;
  }
  const int massimi[] = {documenti::MASSIMO_COLONNE_MODULO, documenti::MASSIMO_RIGHE_TESTA,
                         documenti::MASSIMO_RIGHE_CENTRALI, documenti::MASSIMO_RIGHE_CODA};
  QLineEdit* campi[] = {text2, text3, text4, text5};
  for (int i = 0; i < 4; ++i) {
    const int v = valore_numero_modulo(campi[i]);
    // numero_lasciato lets a 0 pass, so an empty count is first refused here. The first bad field
    // gets the focus and nothing is stored.
    if (v == 0 || v > massimi[i]) {
      messaggi().beep();
      rimetti_focus(campi[i]);
      return;
    }
  }
  documenti::GrigliaModulo g;
  g.colonne = valore_numero_modulo(text2);
  g.righe_testa = valore_numero_modulo(text3);
  g.righe_centrali = valore_numero_modulo(text4);
  g.righe_coda = valore_numero_modulo(text5);
  g.riga_centrale = RCENTRO->text();
  // The full arrays are handed over, including rows beyond the counts.
  g.testa = testa_modulo;
  g.coda = coda_modulo;
  // Kept in a variable because azzera_finestra empties Combo1 before the name is added to the
  // list.
  const QString nome = documenti::nome_modulo(Combo1->currentText());
  bool nuovo = false;
  const documenti::EsitoModulo esito = documenti::registra_modulo(nome, documenti::componi_modulo(g), &nuovo);
  // A refused or failed save leaves the layout on screen, to be saved again.
  if (esito != documenti::EsitoModulo::Registrato) return;
  azzera_finestra();
  if (nuovo) Combo1->addItem(nome);
  // Needed again after azzera_finestra: if the list was empty, adding the name has just selected
  // it.
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
  Combo1->setFocus();
}

void REGMOD::command4_click() {
  const documenti::EsitoModulo esito = documenti::cancella_modulo(Combo1->currentText());
  // Without a name, or when the user backs out, the window keeps its contents. Any other outcome
  // clears it and reads the names afresh.
  if (esito == documenti::EsitoModulo::NomeMancante || esito == documenti::EsitoModulo::Rinunciato) return;
  azzera_finestra();
  elenca_nomi();
  Combo1->setFocus();
}

// The arrays are blanked before the spins drop to 1, because that move shows row 1 from them. The
// boxes are then cleared under carica_in_corso, so the arrays keep their blank instead of taking
// an empty text.
void REGMOD::azzera_finestra() {
  for (int r = 1; r <= RIGHE_MODULO; ++r) {
    testa_modulo[size_t(r)] = QStringLiteral(" ");
    coda_modulo[size_t(r)] = QStringLiteral(" ");
  }
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
  for (QLineEdit* e : {text2, text3, text4, text5}) e->clear();
  Spin1->setMaximum(1);
  Spin3->setMaximum(1);
  carica_in_corso = true;
  for (QLineEdit* e : {RTESTA, RCENTRO, RCODA}) e->clear();
  carica_in_corso = false;
  imposta_limite(1);
  Label1->setText(QString::number(Spin1->value()));
  Label3->setText(QString::number(Spin3->value()));
}

void REGMOD::carica_elenco_codici() {
  for (const QString& voce : documenti::voci_codici()) aggiungi_codice(voce);
}

// List2 keeps the order of arrival, while List1 is sorted without regard to case. The entry goes
// before the first greater one: "b" into "A", "C" lands at index 1, and equal entries stay in
// order of arrival. This relies on List1 being sorted already, which each insertion preserves.
void REGMOD::aggiungi_codice(const QString& voce) {
  List2->addItem(voce);
  int i = 0;
  while (i < List1->count() && List1->item(i)->text().compare(voce, Qt::CaseInsensitive) <= 0) ++i;
  List1->insertItem(i, voce);
}

}  // namespace tarvo
