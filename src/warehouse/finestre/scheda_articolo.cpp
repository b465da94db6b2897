/*
 * Builds the article card and gives it two uses: REGMAG enters a new article, VARMAG loads a
 * stored one and changes it. The base class creates the tabs and buttons, gathers the fields into
 * one DatiArticolo and empties them, while the derived windows connect the buttons and do the
 * saving. The outcome of a save goes to campo_da_correggere, which turns it into a place for the
 * cursor. The accounting tab exists for registration alone.
 */
#include "warehouse/finestre/scheda_articolo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"
#include "warehouse/finestre/campo_articolo.h"

namespace tarvo {

namespace {

// Upper limit for list prices, which start at 0, and limit on both sides for the accounting
// figures.
constexpr double MASSIMO = 999999999;

// Adds a caption and a field of limited length as one row of the grid. The parent widget owns
// both, so the pointer returned must not be deleted by the caller.
QLineEdit* campo(QWidget* parent, QGridLayout* g, int riga, const char* etichetta, const char* nome, int lunghezza) {
  g->addWidget(new QLabel(QString::fromUtf8(etichetta), parent), riga, 0);
  auto* c = new CampoTesto(parent);
  c->setObjectName(QString::fromLatin1(nome));
  c->setMaxLength(lunghezza);
  g->addWidget(c, riga, 1);
  return c;
}

// The bar-code field takes digits only; any other character beeps.
class SoloCifre : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Keys without printable text, such as the arrows, go on to the field, or it could not be
    // edited. The empty test has to come first, because t[0] needs at least one character.
    if (t.isEmpty() || k->key() == Qt::Key_Backspace || !t[0].isPrint()) return false;
    if (t[0].isDigit()) return false;
    messaggi().beep();
    Q_UNUSED(o);
    // Returning true ends the event here, so the refused character does not reach the field.
    return true;
  }
};

// The picture list: the Delete key takes the choice back.
class CancellaScelta : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
      // The cast is valid only for a filter installed on a combo box. The new index emits
      // currentIndexChanged, which clears the picture as well.
      static_cast<QComboBox*>(o)->setCurrentIndex(-1);
      return true;
    }
    return false;
  }
};

}  // namespace

SchedaArticolo::SchedaArticolo(bool registrazione, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  // Comes before crea_listini, which gives the fifty price fields their decimals. The shared
  // parameter record is changed, not a copy.
  if (param_lettura.decimali_prezzo == 0) param_lettura.decimali_prezzo = 2;
  auto* v = new QVBoxLayout(this);
  TabPro1_ = new QTabWidget(this);
  TabPro1_->setObjectName("TabPro1");
  TabPro1_->addTab(crea_parametri(), QStringLiteral("Parametri"));
  TabPro1_->addTab(crea_listini(), QStringLiteral("Listini"));
  // Without this tab text200_, text201_ and text202_ are not created, and dati() tests for that.
  if (registrazione) TabPro1_->addTab(crea_contabile(), QStringLiteral("Contabile"));
  TabPro1_->addTab(crea_immagine(), QStringLiteral("Immagine"));
  v->addWidget(TabPro1_);
  const auto b = riga_pulsanti(this, v, {{"command1", "&Registra"}, {"Command2", "&Annulla"}});
  // The buttons are only stored here; REGMAG and VARMAG connect them to their own handlers.
  command1_ = b[0];
  Command2_ = b[1];
  text1_->setFocus();  // the cursor in the code, not on the tabs
}

QWidget* SchedaArticolo::crea_parametri() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  g->addWidget(new QLabel(QStringLiteral("Codice articolo"), w), 0, 0);
  text1_ = new CampoArticolo(TastiArticolo::Nessuno, w);
  text1_->setObjectName("text1");
  g->addWidget(text1_, 0, 1);
  Text2_ = campo(w, g, 1, "Codice a barre", "Text2", 13);
  // The field is the parent of its filter, so the two are deleted together.
  Text2_->installEventFilter(new SoloCifre(Text2_));
  text3_ = campo(w, g, 2, "Codice fornitore", "text3", 13);
  text4_ = campo(w, g, 3, "Descrizione ", "text4", 30);
  text5_ = campo(w, g, 4, "Descrizione alternativa/aggiuntiva ", "text5", 30);
  Check1_ = new QCheckBox(w);
  Check1_->setObjectName("Check1");
  Check1_->setToolTip(QStringLiteral(
      "Se selezionato, nell'emissione documento sarà inserita automaticamente una seconda riga di descrizione"));
  g->addWidget(Check1_, 4, 2);
  text7_ = campo(w, g, 5, "U.M.", "text7", 2);
  g->addWidget(new QLabel(QStringLiteral("Codice Iva"), w), 6, 0);
  combo1_ = new QComboBox(w);
  combo1_->setObjectName("combo1");
  combo1_->setEditable(true);
  // The box is editable, so a code outside the list can be typed or shown; NoInsert keeps Enter
  // from adding it to the entries.
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->addItems(codici_iva_articolo());
  combo1_->setCurrentIndex(-1);  // no VAT code until one is chosen
  g->addWidget(combo1_, 6, 1);
  text12_ = campo(w, g, 7, "Categoria", "text12", 10);
  text13_ = campo(w, g, 8, "Campo libero 1", "text13", 10);
  text14_ = campo(w, g, 9, "Campo libero 2", "text14", 10);
  return w;
}

QWidget* SchedaArticolo::crea_listini() {
  auto* area = new QScrollArea;
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  const int decimali = int(param_lettura.decimali_prezzo);
  for (int i = 1; i <= 50; ++i) {
    // Lays the fields out in five blocks of ten rows, each block with a column for captions and
    // one for fields. For i = 23 the row is 22 % 10 = 2 and the column 22 / 10 * 2 = 4, with the
    // field in column 5.
    const int riga = (i - 1) % 10, colonna = ((i - 1) / 10) * 2;
    g->addWidget(new QLabel(QStringLiteral("%1°").arg(i), w), riga, colonna);
    // The array is indexed by the list number itself, from 1 to 50, and element 0 is not used. The
    // loops over it in this class count the same way.
    listino_[size_t(i)] = new CampoNumero(decimali, 0, MASSIMO, w);
    listino_[size_t(i)]->setObjectName(QStringLiteral("listino(%1)").arg(i));
    g->addWidget(listino_[size_t(i)], riga, colonna + 1);
  }
  // The scroll area takes ownership of w, and the tab widget in turn takes the area.
  area->setWidget(w);
  area->setWidgetResizable(true);
  return area;
}

QWidget* SchedaArticolo::crea_contabile() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  auto numero = [&](int riga, const char* etichetta, const char* nome) {
    g->addWidget(new QLabel(QString::fromUtf8(etichetta), w), riga, 1);
    auto* c = new CampoNumero(2, -MASSIMO, MASSIMO, w);
    c->setObjectName(QString::fromLatin1(nome));
    g->addWidget(c, riga, 2);
    return c;
  };
  g->addWidget(new QLabel(QStringLiteral("Esistenza iniziale:"), w), 0, 0);
  text200_ = numero(0, "Quantità", "text200");
  text201_ = numero(1, "Valore (per inventario al costo medio ponderato)", "text201");
  g->addWidget(new QLabel(QStringLiteral("Scorta minima:"), w), 2, 0);
  text202_ = numero(2, "Quantità", "text202");
  return w;
}

QWidget* SchedaArticolo::crea_immagine() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  g->addWidget(new QLabel(QStringLiteral("Immagine:"), w), 0, 0);
  combo250_ = new QComboBox(w);
  combo250_->setObjectName("combo250");
  combo250_->addItems(immagini_articoli());
  combo250_->setCurrentIndex(-1);
  combo250_->installEventFilter(new CancellaScelta(combo250_));
  // Connected after the entries and the empty choice are set, so mostra_immagine does not run
  // while Picture1_ has yet to be created.
  connect(combo250_, &QComboBox::currentIndexChanged, this, [this] { mostra_immagine(); });
  g->addWidget(combo250_, 0, 1);
  Picture1_ = new QLabel(w);
  Picture1_->setObjectName("Picture1");
  Picture1_->setMinimumSize(240, 180);
  Picture1_->setAlignment(Qt::AlignCenter);
  g->addWidget(Picture1_, 1, 0, 1, 2);
  return w;
}

DatiArticolo SchedaArticolo::dati() const {
  DatiArticolo d;
  d.codice = text1_->text();
  d.codice_barre = Text2_->text();
  d.codice_fornitore = text3_->text();
  d.descrizione = text4_->text();
  d.descrizione_aggiuntiva = text5_->text();
  d.descrizione_in_documenti = Check1_->isChecked();
  d.unita_misura = text7_->text();
  d.codice_iva = combo1_->currentText();
  d.categoria = text12_->text();
  d.campo_libero1 = text13_->text();
  d.campo_libero2 = text14_->text();
  d.immagine = combo250_->currentIndex() < 0 ? QString() : combo250_->currentText();
  for (int i = 1; i <= 50; ++i) d.listino[size_t(i)] = listino_[size_t(i)]->valore();
  // The three accounting fields are created together, so one test covers them. On the VARMAG card
  // they are absent, and d keeps its defaults for these figures.
  if (text200_) {
    d.esistenza_iniziale = text200_->valore();
    d.valore_iniziale = text201_->valore();
    d.scorta_minima = text202_->valore();
  }
  return d;
}

// Ends on the first tab, where the code field is, so the next article starts from there.
void SchedaArticolo::svuota() {
  for (QLineEdit* c : {text1_, Text2_, text3_, text4_, text5_, text7_, text12_, text13_, text14_}) c->clear();
  for (int i = 1; i <= 50; ++i) listino_[size_t(i)]->imposta_valore(0);
  Check1_->setChecked(false);
  combo250_->setCurrentIndex(-1);
  Picture1_->clear();
  TabPro1_->setCurrentIndex(0);
}

void SchedaArticolo::mostra_immagine() {
  const QString nome = combo250_->currentIndex() < 0 ? QString() : combo250_->currentText();
  if (nome.isEmpty()) {
    Picture1_->clear();
    return;
  }
  const QString percorso = percorso_immagine(nome);
  QPixmap p;
  if (percorso.isEmpty() || !p.load(percorso)) return;  // left as it was
  // The picture is fitted inside the label without distortion. At the minimum size of 240 by 180,
  // an image of 800 by 400 is drawn 240 by 120.
  Picture1_->setPixmap(p.scaled(Picture1_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SchedaArticolo::scegli_immagine(const QString& nome) {
  if (nome.isEmpty()) {
    combo250_->setCurrentIndex(-1);
    return;
  }
  int i = combo250_->findText(nome, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A stored name that is not among the listed pictures is added as an entry. It can then be shown
  // as the choice, and dati() returns it unchanged at the next save.
  if (i < 0) {
    combo250_->addItem(nome);
    i = combo250_->count() - 1;
  }
  combo250_->setCurrentIndex(i);
}

// codice is the field where an article is chosen: text1_ for REGMAG, text11_ for VARMAG. It also
// tells the two cards apart in the missing VAT case. Registrato shares the first branch, so after
// a registration the cursor is back in the code, ready for the next article.
void SchedaArticolo::campo_da_correggere(EsitoArticolo e, QWidget* codice) {
  switch (e) {
    case EsitoArticolo::Registrato:
    case EsitoArticolo::CodiceVuoto:
    case EsitoArticolo::CodiceRiservato:
    case EsitoArticolo::Esistente:
      rimetti_focus(codice);
      break;
    case EsitoArticolo::BarreEsistente:
      rimetti_focus(Text2_);
      break;
    case EsitoArticolo::FornitoreEsistente:
      rimetti_focus(text3_);
      break;
    case EsitoArticolo::IvaMancante:
      if (codice != text1_) rimetti_focus(combo1_);  // the registration leaves the focus where it is
      break;
    case EsitoArticolo::ImmagineNonValida:
      rimetti_focus(combo250_);
      break;
    default:
      break;
  }
}

// --- REGMAG --------------------------------------------------------------------

REGMAG::REGMAG(QWidget* parent) : SchedaArticolo(true, parent) {
  setObjectName("REGMAG");
  setWindowTitle(QStringLiteral("Registrazione articolo di magazzino"));
  // The member is a plain QLineEdit pointer, while the signal belongs to CampoArticolo, the type
  // crea_parametri gave it.
  connect(static_cast<CampoArticolo*>(text1_), &CampoArticolo::controllo_richiesto, this, &REGMAG::controlla_codice);
  connect(command1_, &QPushButton::clicked, this, &REGMAG::command1_click);
  connect(Command2_, &QPushButton::clicked, this, &REGMAG::Command2_click);
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void REGMAG::controlla_codice() {
  // A field can lose the focus while its window is being hidden; a check at that point would
  // refuse a code on a card the user has already left.
  if (!isVisible()) return;
  const EsitoArticolo e = controlla_codice_nuovo(text1_->text());
  // Registrato is the good answer of this check too: the code may be used for a new article.
  if (e == EsitoArticolo::Registrato) {
    togli_rifiuto(text1_);
    return;
  }
  // The mark makes command1_click stop at campi_rifiutati until a code that passes the check takes
  // it away.
  segna_rifiuto(text1_);
  rimetti_focus(text1_);
}

void REGMAG::command1_click() {
  // The field in the focus is left first; a code refused as it was left
  // stays refused, its message not shown again.
  if (campi_rifiutati(this)) return;
  const EsitoArticolo e = registra_articolo(dati());
  // The card is emptied before the cursor is placed. dati() has already copied the fields, so the
  // order loses nothing.
  if (e == EsitoArticolo::Registrato) svuota();
  campo_da_correggere(e, text1_);  // a refusal keeps what was typed
}

void REGMAG::Command2_click() {
  text1_->clear();
  close();
}

// Esc leaves the card as "Annulla" does, whatever the code field shows.
void REGMAG::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    Command2_click();
    return;
  }
  SchedaArticolo::keyPressEvent(e);
}

// --- VARMAG --------------------------------------------------------------------

VARMAG::VARMAG(QWidget* parent) : SchedaArticolo(false, parent) {
  setObjectName("VARMAG");
  setWindowTitle(QStringLiteral("Variazione articolo di magazzino"));
  text11_ = new CampoArticolo(TastiArticolo::F5F6F7, this);
  text11_->setObjectName("text11");
  auto* riga = new QHBoxLayout;
  riga->addWidget(new QLabel(QStringLiteral("Codice:"), this));
  riga->addWidget(text11_);
  // Puts the search row above the tabs. The cast holds because the base constructor gave the
  // window a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, riga);
  // dati() takes the code from text1_, so an edit there would aim the save at another article. The
  // article is changed through text11_ instead.
  text1_->setReadOnly(true);
  text1_->setStyleSheet(QStringLiteral("background: lightgray"));
  // The tabs stay locked until carica has an article to show.
  TabPro1_->setEnabled(false);
  connect(text11_, &CampoArticolo::controllo_richiesto, this, &VARMAG::carica);
  connect(text11_, &CampoArticolo::lista_chiusa, this, &VARMAG::carica);
  // Enter loads the code typed at once, as leaving the field does.
  connect(text11_, &QLineEdit::returnPressed, this, &VARMAG::carica);
  connect(command1_, &QPushButton::clicked, this, &VARMAG::command1_click);
  connect(Command2_, &QPushButton::clicked, this, &QWidget::close);
  installa_tasti_finestra(this, false);
  // Qt calls the filter installed last first, so this one sees Esc ahead of filters put on the
  // field earlier.
  text11_->installEventFilter(this);
  adjustSize();
  centra_finestra(this, 8);
}

bool VARMAG::eventFilter(QObject* o, QEvent* e) {
  if (o == text11_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  return SchedaArticolo::eventFilter(o, e);
}

// Three signals lead here, and one action may raise more than one of them. A successful load
// empties text11_, so a later call ends at the empty test and does not load again.
void VARMAG::carica() {
  azzera_riga_aiuto();
  const QString codice = text11_->text();
  if (codice.isEmpty()) return;
  const Ricerca r = leggi_articolo(codice);
  if (!r.trovato()) {
    if (r.assente()) messaggi().beep();  // a failure was told
    text11_->clear();
    rimetti_focus(text11_);
    return;
  }
  // Copies the shared record that the read has filled, so another read cannot change the values
  // while the fields are being set.
  const RecArticolo a = ma_lettura;
  // Removes the previous article first, picture included, so none of its texts or prices remain
  // behind the new ones.
  svuota();
  TabPro1_->setEnabled(true);
  text1_->setText(a.codice);
  Text2_->setText(a.codice_barre);
  text3_->setText(a.codice_fornitore);
  text4_->setText(a.descrizione);
  text5_->setText(a.descrizione_aggiuntiva);
  text7_->setText(a.unita_misura);
  // A VAT code outside the list is shown as stored, so a save keeps it.
  const int iva = combo1_->findText(a.codice_iva, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (iva >= 0)
    combo1_->setCurrentIndex(iva);
  else
    combo1_->setEditText(a.codice_iva);
  text12_->setText(a.categoria);
  text13_->setText(a.campo_libero1);
  text14_->setText(a.campo_libero2);
  // Only a stored 1 ticks the box; other values count as no.
  Check1_->setChecked(a.flag_descr_aggiuntiva == 1);
  for (int i = 1; i <= 50; ++i) listino_[size_t(i)]->imposta_valore(a.listino[size_t(i)]);
  scegli_immagine(a.immagine);
  mostra_immagine();
  // The search field is free for the next code, while the loaded code stays visible in text1_.
  text11_->clear();
  rimetti_focus(text11_);
}

void VARMAG::command1_click() {
  const EsitoArticolo e = salva_articolo(dati());
  // NonTrovato is handled like a save: no stored article is left to correct, so the card is
  // emptied and locked until the next load.
  if (e == EsitoArticolo::Registrato || e == EsitoArticolo::NonTrovato) {
    svuota();
    TabPro1_->setEnabled(false);
    rimetti_focus(text11_);
    return;
  }
  // Passing text11_ sends errors about the code to the search field, since text1_ cannot be
  // edited, and lets a missing VAT code move the focus to its box.
  campo_da_correggere(e, text11_);
}

}  // namespace tarvo
