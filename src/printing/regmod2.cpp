/*
 * Builds and runs the window where a type 2 print layout is designed: head and tail elements on
 * one tab, the table's header and columns on another, a drawn preview on the third. The controls
 * hold just the element and the column being edited; the layout itself lives in progetto_, and
 * data passes between the two as CampiElemento, CampiColonna and CampiTestata records, read by the
 * campi_ methods and written back by mostra_campi. The spin boxes choose which element or column
 * is shown, and the insert buttons put the controls' values into progetto_. Registering, deleting
 * and loading go by the name in Combo5. Drawing goes to the surface vs_, which the preview shows
 * and the print button sends to the printer. Dialogs, image names and font names come through a
 * replaceable set of functions.
 */
#include "printing/regmod2.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/misure.h"
#include "core/record/parametri.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "printing/tracmod.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"

namespace tarvo {

using namespace documenti;

namespace {

// Makes a control under its parent and names it. The requires test depends on T, so a class with
// no setText, such as QSpinBox or QComboBox, still compiles and simply drops `testo`.
template <class T> T* r2_crea(QWidget* parent, const char* nome, const QString& testo = {}) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(nome));
  if constexpr (requires { w->setText(testo); })
    if (!testo.isEmpty()) w->setText(testo);
  return w;
}

// A number field of the layout's measures: up to two decimals.
QLineEdit* r2_numero(QWidget* parent, const char* nome) {
  // Five whole digits and two decimals at most, with thousands separators. The field starts at "0"
  // and not blank, so a value read before the user types is still a number.
  auto* e = r2_crea<CampoSelezionato>(parent, nome);
  e->come_numero({.intere = 5, .decimali = 2, .migliaia = true});
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(twip_a_pixel(1000));
  e->setText(QStringLiteral("0"));
  return e;
}

// A row of labelled number fields.
struct R2Numero {
  // The label is read as UTF-8, the object name as Latin-1. `campo` points to the window's own
  // member pointer, which r2_riga_numeri fills with the field it makes.
  const char* etichetta;
  const char* nome;
  QLineEdit** campo;
};
// Each entry takes two grid columns, label then field, so the rows of four used here fill columns
// 0 to 7. The member pointers are null until this has run.
void r2_riga_numeri(QWidget* w, QGridLayout* g, int riga, std::initializer_list<R2Numero> campi) {
  int colonna = 0;
  for (const R2Numero& c : campi) {
    *c.campo = r2_numero(w, c.nome);
    g->addWidget(new QLabel(QString::fromUtf8(c.etichetta), w), riga, colonna++);
    g->addWidget(*c.campo, riga, colonna++);
  }
}

// A pair of options in a frame of their own.
QGroupBox* r2_coppia(QWidget* w, const char* nome1, const QString& testo1, QRadioButton*& o1, const char* nome2,
                     const QString& testo2, QRadioButton*& o2) {
  // Radio buttons exclude one another among children of the same parent. The box is that parent,
  // so choosing "Linea" in one pair does not uncheck "Testa" in the next; buttons placed straight
  // on the tab would form one single group.
  auto* riquadro = new QGroupBox(w);
  auto* l = new QHBoxLayout(riquadro);
  o1 = r2_crea<QRadioButton>(riquadro, nome1, testo1);
  o2 = r2_crea<QRadioButton>(riquadro, nome2, testo2);
  l->addWidget(o1);
  l->addWidget(o2);
  return riquadro;
}

// The style boxes "G", "S" and "C", written bold, underlined and italic.
void r2_stili(QCheckBox* grassetto, QCheckBox* sottolineato, QCheckBox* corsivo) {
  // Each font starts from the box's own, so family and size stay as the style gives them and just
  // the one trait is added.
  QFont f = grassetto->font();
  f.setBold(true);
  grassetto->setFont(f);
  f = sottolineato->font();
  f.setUnderline(true);
  sottolineato->setFont(f);
  f = corsivo->font();
  f.setItalic(true);
  corsivo->setFont(f);
}

// Selects the entry whose text is `testo`; none equal leaves the selection.
void r2_seleziona(QComboBox* c, const QString& testo) {
  // The combo boxes exchange their values with the layout as text, not as positions, so the match
  // has to be exact and case sensitive.
  const int i = c->findText(testo, Qt::MatchExactly);
  if (i >= 0) c->setCurrentIndex(i);
}

// Selects the code list entry of the code; none leaves the selection.
void r2_seleziona_codice(QComboBox* c, const QString& codice) {
  // The entries hold more than the code, so codice_della_voce takes the code out of each before
  // comparing. The first match wins.
  for (int i = 0; i < c->count(); ++i)
    if (codice_della_voce(c->itemText(i)) == codice) {
      c->setCurrentIndex(i);
      return;
    }
}

// Colours travel as one number with red in the lowest byte, then green, then blue: 0xFF8040 gives
// red 64, green 128, blue 255. QRgb has red and blue the other way round, so the number must not
// be handed to QColor directly.
QColor r2_colore(uint32_t rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

// The desktop's own functions behind the window. The colour chooser returns nullopt when the
// dialog is cancelled, which callers must tell apart from black, whose number is 0.
PiattaformaRegmod2 r2_piattaforma_desktop() {
  PiattaformaRegmod2 p;
  p.scegli_colore = [](uint32_t iniziale, QWidget* finestra) -> std::optional<uint32_t> {
    const QColor c = QColorDialog::getColor(r2_colore(iniziale), finestra);
    if (!c.isValid()) return std::nullopt;
    // Packs the bytes in the order r2_colore unpacks them, so a colour chosen and shown again
    // comes back unchanged.
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
  };
  p.elenco_immagini = [] { return elenco_immagini_moduli(); };
  p.caratteri_stampante = [] { return QFontDatabase::families(); };
  return p;
}

// These texts are also the values: campi_elemento reads the chosen text into `bordi` and
// mostra_campi finds the entry by that text. Rewording one would leave layouts holding the old
// text without a match.
const QStringList& r2_bordi_campo() {
  static const QStringList l{QStringLiteral("Nessuno"), QStringLiteral("Tutti"), QStringLiteral("In alto"),
                             QStringLiteral("In basso"), QStringLiteral("In alto/basso")};
  return l;
}
// Matched by text against the layout's `bordi_tabella` on loading, so the wording counts here as
// well. The table's choices differ from those of a single field.
const QStringList& r2_bordi_tabella() {
  static const QStringList l{QStringLiteral("Nessuno"), QStringLiteral("Tutti"), QStringLiteral("Righe"),
                             QStringLiteral("Colonne")};
  return l;
}
// Shared by the element's and the column's alignment boxes, which also read and select by text.
const QStringList& r2_allineamenti() {
  static const QStringList l{QStringLiteral("Sinistra"), QStringLiteral("Destra"), QStringLiteral("Centro")};
  return l;
}

// The hourglass for the length of an operation.
struct R2Clessidra {
  // Override cursors form a stack, so each set needs exactly one restore. Tying the two to the
  // object's life keeps them paired on an early return too; a copy would restore twice, hence the
  // deleted copy operations.
  R2Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~R2Clessidra() { QApplication::restoreOverrideCursor(); }
  R2Clessidra(const R2Clessidra&) = delete;
  R2Clessidra& operator=(const R2Clessidra&) = delete;
};

}  // namespace

// Made on the first call and handed out by reference, so its functions can be replaced. The window
// asks for it at each use and keeps no copy, so a replacement also reaches a window already open,
// from its next call on.
PiattaformaRegmod2& piattaforma_regmod2() {
  static PiattaformaRegmod2 p = r2_piattaforma_desktop();
  return p;
}

// Assigns over the existing object, so references obtained earlier remain valid and see the
// desktop functions again.
void ripristina_piattaforma_regmod2() { piattaforma_regmod2() = r2_piattaforma_desktop(); }

// A colour swatch. A label does not paint its own background unless told to fill it, and without
// that the palette colour set by imposta would not show. It starts black.
Campione::Campione(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(true);
  setFrameShape(QFrame::Box);
  setMinimumSize(twip_a_pixel(495), twip_a_pixel(285));
  imposta(0);
}

// The number is kept beside the palette because the callers need it back in its packed form, while
// the palette is just what the eye sees.
void Campione::imposta(uint32_t rgb) {
  colore_ = rgb;
  QPalette p = palette();
  p.setColor(QPalette::Window, r2_colore(rgb));
  setPalette(p);
}

// The order matters: vs_ must exist before the preview tab is built on it, the controls before
// collega connects them, and the connections before carica, whose checking of options relies on
// the handlers to enable and show the right controls. The window deletes itself on closing, so it
// has to be created with new.
REGMOD2::REGMOD2(QWidget* parent) : QWidget(parent, Qt::Window), vs_(std::make_unique<stampa::Superficie>()) {
  setObjectName(QStringLiteral("REGMOD2"));
  setWindowTitle(QStringLiteral("Registrazione modulo (Tipo 2)"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  carica();
  resize(twip_a_pixel(11760), sizeHint().height());
  centra_finestra(this, 8);
}

REGMOD2::~REGMOD2() = default;

// The tabs' order is relied on elsewhere: collega redraws when tab 2, the preview, becomes
// current, and carica and Command12_click return to tab 0. A tab added before the preview would
// shift those numbers.
void REGMOD2::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  TabPro1 = r2_crea<QTabWidget>(this, "TabPro1");
  TabPro1->addTab(crea_scheda_elementi(), QStringLiteral("Campi testa/coda"));
  TabPro1->addTab(crea_scheda_colonne(), QStringLiteral("Campi righe centrali"));
  TabPro1->addTab(crea_scheda_anteprima(), QStringLiteral("Anteprima"));
  v->addWidget(TabPro1);
  auto* piede = new QHBoxLayout;
  Label39 = r2_crea<QLabel>(this, "Label39", QStringLiteral("ATTENZIONE: DEVE ESSERE IN PRIMO PIANO LA SCHEDA ANTEPRIMA"));
  piede->addWidget(Label39);
  piede->addStretch();
  Command12 = r2_crea<QPushButton>(this, "Command12", QStringLiteral("&Registra"));
  Command13 = r2_crea<QPushButton>(this, "Command13", QStringLiteral("&Stampa tracciato"));
  Command19 = r2_crea<QPushButton>(this, "Command19", QStringLiteral("&Elimina modulo"));
  Command14 = r2_crea<QPushButton>(this, "Command14", QStringLiteral("&Annulla"));
  for (QPushButton* b : {Command12, Command13, Command19, Command14}) piede->addWidget(b);
  v->addLayout(piede);
}

// Builds the tab for head and tail elements, with the controls of a field and those of a line
// together on it. Which of them can be used is settled later by tipo_elemento.
QWidget* REGMOD2::crea_scheda_elementi() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  auto etichetta = [w](const QString& t) { return new QLabel(t, w); };
  int r = 0;
  Combo5 = r2_crea<QComboBox>(w, "Combo5");
  Combo5->setEditable(true);
  // Enter in the name box must not add the typed text to the list: a name joins it in
  // Command12_click, once the layout has been registered.
  Combo5->setInsertPolicy(QComboBox::NoInsert);
  Combo5->lineEdit()->setMaxLength(LUNGHEZZA_NOME_MODULO);
  Combo5->setMinimumWidth(twip_a_pixel(4000));
  g->addWidget(etichetta(QStringLiteral("Nome del modulo")), r, 0);
  g->addWidget(Combo5, r, 1, 1, 3);
  CSSpin1 = r2_crea<QSpinBox>(w, "CSSpin1");
  CSSpin1->setRange(1, MAX_ELEMENTI_GRAFICI);
  Label13 = r2_crea<QLabel>(w, "Label13", QStringLiteral("1"));
  g->addWidget(etichetta(QStringLiteral("Numero campo/linea")), r, 4);
  g->addWidget(Label13, r, 5);
  g->addWidget(CSSpin1, r, 6);

  ++r;
  QGroupBox* tipo =
      r2_coppia(w, "Option1", QStringLiteral("Campo"), Option1, "Option2", QStringLiteral("Linea"), Option2);
  QGroupBox* sezione =
      r2_coppia(w, "Option3", QStringLiteral("Testa"), Option3, "Option4", QStringLiteral("Coda"), Option4);
  // Set before collega runs, which is harmless here because the head and tail options have no
  // handler; campi_elemento simply reads Option4.
  Option3->setChecked(true);
  g->addWidget(tipo, r, 0, 1, 3);
  g->addWidget(sezione, r, 3, 1, 4);

  ++r;
  r2_riga_numeri(w, g, r,
                 {{"X:", "text1", &text1}, {"Y", "Text2", &Text2}, {"Larghezza:", "text3", &text3},
                  {"Altezza:", "text33", &text33}});

  ++r;
  Combo1 = r2_crea<QComboBox>(w, "Combo1");
  combo2 = r2_crea<QComboBox>(w, "combo2");
  Check1 = r2_crea<QCheckBox>(w, "Check1", QStringLiteral("G"));
  Check2 = r2_crea<QCheckBox>(w, "Check2", QStringLiteral("S"));
  Check3 = r2_crea<QCheckBox>(w, "Check3", QStringLiteral("C"));
  r2_stili(Check1, Check2, Check3);
  g->addWidget(etichetta(QStringLiteral("Font")), r, 0);
  g->addWidget(Combo1, r, 1, 1, 2);
  g->addWidget(combo2, r, 3);
  g->addWidget(Check1, r, 4);
  g->addWidget(Check2, r, 5);
  g->addWidget(Check3, r, 6);

  ++r;
  // Adds a label, swatch and button in three neighbouring grid columns. The swatch and button are
  // taken by reference, since they are window members still null at this point.
  auto colore = [&](const char* nome_campione, Campione*& campione, const char* nome_bottone, QPushButton*& bottone,
                    const QString& titolo, int riga, int colonna) {
    campione = new Campione(w);
    campione->setObjectName(QLatin1String(nome_campione));
    bottone = r2_crea<QPushButton>(w, nome_bottone, QStringLiteral("..."));
    bottone->setMaximumWidth(twip_a_pixel(400));
    g->addWidget(etichetta(titolo), riga, colonna);
    g->addWidget(campione, riga, colonna + 1);
    g->addWidget(bottone, riga, colonna + 2);
  };
  colore("Label5", Label5, "command8", command8, QStringLiteral("Colore:"), r, 0);
  combo3 = r2_crea<QComboBox>(w, "combo3");
  Combo4 = r2_crea<QComboBox>(w, "Combo4");
  g->addWidget(etichetta(QStringLiteral("Bordi campo")), r, 3);
  g->addWidget(combo3, r, 4);
  g->addWidget(etichetta(QStringLiteral("Allineamento testo")), r, 5);
  g->addWidget(Combo4, r, 6, 1, 2);

  ++r;
  colore("Label9", Label9, "command1", command1, QStringLiteral("Colore bordo:"), r, 0);
  colore("Label10", Label10, "Command2", Command2, QStringLiteral("Colore sfondo:"), r, 3);
  // A swatch starts black, and black text on a black background could not be read, so the
  // background begins white.
  Label10->imposta(0xFFFFFF);

  ++r;
  QGroupBox* contenuto = r2_coppia(w, "Option5", QStringLiteral("Codice"), Option5, "Option6",
                                   QStringLiteral("Testo libero"), Option6);
  g->addWidget(contenuto, r, 0, 1, 3);
  label100 = r2_crea<QLabel>(w, "label100", QStringLiteral("Codice"));
  Combo100 = r2_crea<QComboBox>(w, "Combo100");
  Combo100->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text100 = r2_crea<QLineEdit>(w, "text100");
  g->addWidget(label100, r, 3);
  // The code list and the free text share one grid cell. contenuto_elemento keeps just one of them
  // visible, so they do not overlap on screen.
  g->addWidget(Combo100, r, 4, 1, 4);
  g->addWidget(text100, r, 4, 1, 4);

  ++r;
  Check4 = r2_crea<QCheckBox>(w, "Check4", QStringLiteral("Immagine"));
  combo250 = r2_crea<QComboBox>(w, "combo250");
  g->addWidget(Check4, r, 0);
  g->addWidget(combo250, r, 1, 1, 3);

  ++r;
  r2_riga_numeri(w, g, r,
                 {{"X1:", "text11", &text11}, {"Y1:", "text12", &text12}, {"X2:", "text13", &text13},
                  {"Y2:", "text14", &text14}});

  ++r;
  text15 = r2_numero(w, "text15");
  g->addWidget(etichetta(QStringLiteral("Spessore (mm):")), r, 0);
  g->addWidget(text15, r, 1);
  colore("Label11", Label11, "command4", command4, QStringLiteral("Colore:"), r, 2);

  ++r;
  Command5 = r2_crea<QPushButton>(w, "Command5", QStringLiteral("&Inserisci"));
  command6 = r2_crea<QPushButton>(w, "command6", QStringLiteral("&Elimina"));
  g->addWidget(Command5, r, 5);
  g->addWidget(command6, r, 6);
  g->setRowStretch(r + 1, 1);
  return w;
}

// Builds the tab for the table between head and tail: its header measures and borders above, and
// in Frame1 the properties of the one column chosen with CSSpin2.
QWidget* REGMOD2::crea_scheda_colonne() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  auto etichetta = [](QWidget* p, const QString& t) { return new QLabel(t, p); };
  r2_riga_numeri(w, g, 0,
                 {{"Righe:", "text51", &text51}, {"Colonne:", "text52", &text52}, {"X:", "text53", &text53},
                  {"Y:", "text54", &text54}});
  text51->setText(QStringLiteral("1"));
  text52->setText(QStringLiteral("1"));
  Combo8 = r2_crea<QComboBox>(w, "Combo8");
  Label18 = new Campione(w);
  Label18->setObjectName(QStringLiteral("Label18"));
  command10 = r2_crea<QPushButton>(w, "command10", QStringLiteral("..."));
  g->addWidget(etichetta(w, QStringLiteral("Bordi campo")), 1, 0);
  g->addWidget(Combo8, 1, 1, 1, 2);
  g->addWidget(etichetta(w, QStringLiteral("Colore bordo:")), 1, 3);
  g->addWidget(Label18, 1, 4);
  g->addWidget(command10, 1, 5);
  CSSpin2 = r2_crea<QSpinBox>(w, "CSSpin2");
  // Matches the "1" just written as the number of columns. The upper end follows text52 from then
  // on, set when that field is left and when a layout is loaded or registered.
  CSSpin2->setRange(1, 1);
  g->addWidget(etichetta(w, QStringLiteral("Numero colonna")), 2, 0);
  g->addWidget(CSSpin2, 2, 1);

  Frame1 = r2_crea<QGroupBox>(w, "Frame1");
  Frame1->setTitle(QStringLiteral("Colonna 1"));
  auto* c = new QGridLayout(Frame1);
  text55 = r2_numero(Frame1, "text55");
  c->addWidget(etichetta(Frame1, QStringLiteral("Larghezza:")), 0, 0);
  c->addWidget(text55, 0, 1);
  Combo10 = r2_crea<QComboBox>(Frame1, "Combo10");
  Combo9 = r2_crea<QComboBox>(Frame1, "Combo9");
  Check8 = r2_crea<QCheckBox>(Frame1, "Check8", QStringLiteral("G"));
  Check7 = r2_crea<QCheckBox>(Frame1, "Check7", QStringLiteral("S"));
  Check6 = r2_crea<QCheckBox>(Frame1, "Check6", QStringLiteral("C"));
  r2_stili(Check8, Check7, Check6);
  c->addWidget(etichetta(Frame1, QStringLiteral("Font")), 1, 0);
  c->addWidget(Combo10, 1, 1, 1, 2);
  c->addWidget(Combo9, 1, 3);
  c->addWidget(Check8, 1, 4);
  c->addWidget(Check7, 1, 5);
  c->addWidget(Check6, 1, 6);
  Label21 = new Campione(Frame1);
  Label21->setObjectName(QStringLiteral("Label21"));
  Command11 = r2_crea<QPushButton>(Frame1, "Command11", QStringLiteral("..."));
  c->addWidget(etichetta(Frame1, QStringLiteral("Colore:")), 2, 0);
  c->addWidget(Label21, 2, 1);
  c->addWidget(Command11, 2, 2);
  Combo7 = r2_crea<QComboBox>(Frame1, "Combo7");
  c->addWidget(etichetta(Frame1, QStringLiteral("Allineamento testo")), 2, 3);
  c->addWidget(Combo7, 2, 4, 1, 3);
  Label17 = new Campione(Frame1);
  Label17->setObjectName(QStringLiteral("Label17"));
  Label17->imposta(0xFFFFFF);
  Command9 = r2_crea<QPushButton>(Frame1, "Command9", QStringLiteral("..."));
  c->addWidget(etichetta(Frame1, QStringLiteral("Colore sfondo:")), 3, 0);
  c->addWidget(Label17, 3, 1);
  c->addWidget(Command9, 3, 2);
  // The numbering runs the other way from the element tab: here the higher one, Option8, means a
  // code and Option7 free text.
  QGroupBox* contenuto = r2_coppia(Frame1, "Option8", QStringLiteral("Codice"), Option8, "Option7",
                                   QStringLiteral("Testo libero"), Option7);
  c->addWidget(contenuto, 4, 0, 1, 3);
  Label16 = r2_crea<QLabel>(Frame1, "Label16", QStringLiteral("Codice"));
  Combo6 = r2_crea<QComboBox>(Frame1, "Combo6");
  Combo6->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text56 = r2_crea<QLineEdit>(Frame1, "text56");
  c->addWidget(Label16, 5, 0);
  // As on the element tab, list and text lie in the same cell and contenuto_colonna shows one at a
  // time.
  c->addWidget(Combo6, 5, 1, 1, 6);
  c->addWidget(text56, 5, 1, 1, 6);
  Command7 = r2_crea<QPushButton>(Frame1, "Command7", QStringLiteral("I&nserisci"));
  c->addWidget(Command7, 6, 5, 1, 2);
  g->addWidget(Frame1, 3, 0, 1, 8);
  g->setRowStretch(4, 1);
  return w;
}

// The view is built on the surface vs_ itself, so whatever disegna puts there is what it shows
// once refreshed.
QWidget* REGMOD2::crea_scheda_anteprima() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  VS = new VistaAnteprima(*vs_, w);
  VS->setObjectName(QStringLiteral("VS"));
  VS->setMinimumHeight(twip_a_pixel(5000));
  v->addWidget(VS, 1);
  auto* h = new QHBoxLayout;
  Command15 = r2_crea<QPushButton>(w, "Command15", QStringLiteral("Ri&empi campi"));
  Command16 = r2_crea<QPushButton>(w, "Command16", QStringLiteral("&Mostra codici"));
  Command17 = r2_crea<QPushButton>(w, "Command17", QStringLiteral("S&tampa"));
  h->addWidget(Command15);
  h->addWidget(Command16);
  h->addWidget(Command17);
  h->addStretch();
  v->addLayout(h);
  return w;
}

void REGMOD2::collega() {
  connect(Command12, &QPushButton::clicked, this, &REGMOD2::Command12_click);
  connect(Command13, &QPushButton::clicked, this, &REGMOD2::Command13_click);
  connect(Command19, &QPushButton::clicked, this, &REGMOD2::Command19_click);
  connect(Command14, &QPushButton::clicked, this, &REGMOD2::Command14_click);
  connect(Command5, &QPushButton::clicked, this, &REGMOD2::Command5_click);
  connect(command6, &QPushButton::clicked, this, &REGMOD2::command6_click);
  connect(Command7, &QPushButton::clicked, this, &REGMOD2::Command7_click);
  connect(Command15, &QPushButton::clicked, this, &REGMOD2::Command15_click);
  connect(Command16, &QPushButton::clicked, this, &REGMOD2::Command16_click);
  connect(Command17, &QPushButton::clicked, this, &REGMOD2::Command17_click);
  // Options and check boxes run their handler also when code sets them.
  connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) tipo_elemento(true); });
  connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) tipo_elemento(false); });
  connect(Option5, &QRadioButton::toggled, this, [this](bool on) { if (on) contenuto_elemento(true); });
  connect(Option6, &QRadioButton::toggled, this, [this](bool on) { if (on) contenuto_elemento(false); });
  connect(Option8, &QRadioButton::toggled, this, [this](bool on) { if (on) contenuto_colonna(true); });
  connect(Option7, &QRadioButton::toggled, this, [this](bool on) { if (on) contenuto_colonna(false); });
  // Ticking reads the image names afresh, so files added meanwhile appear, and leaves none
  // selected. Code that ticks the box must therefore choose the file afterwards, as mostra_campi
  // does.
  connect(Check4, &QCheckBox::toggled, this, [this](bool on) {
    if (on) riempi_immagini();
    else combo250->setCurrentIndex(-1);
  });
  // The colours of an element's text, border and background first give
  // the focus to "&Annulla".
  connect(command8, &QPushButton::clicked, this, [this] { scegli_colore(Label5, true); });
  connect(command1, &QPushButton::clicked, this, [this] { scegli_colore(Label9, true); });
  connect(Command2, &QPushButton::clicked, this, [this] { scegli_colore(Label10, true); });
  connect(command4, &QPushButton::clicked, this, [this] { scegli_colore(Label11, false); });
  connect(command10, &QPushButton::clicked, this, [this] { scegli_colore(Label18, false); });
  connect(Command11, &QPushButton::clicked, this, [this] { scegli_colore(Label21, false); });
  connect(Command9, &QPushButton::clicked, this, [this] { scegli_colore(Label17, false); });
  connect(CSSpin1, &QSpinBox::valueChanged, this, &REGMOD2::spin_elemento);
  connect(CSSpin2, &QSpinBox::valueChanged, this, &REGMOD2::mostra_colonna);
  // The preview is drawn anew on each entry to its tab, so it reflects what was inserted since the
  // last visit.
  connect(TabPro1, &QTabWidget::currentChanged, this, [this](int scheda) {
    if (scheda == 2) riempi_campi();
  });
  // The custom policy replaces Qt's own edit menu on these fields with the program's field menu.
  for (QLineEdit* e : {text1, Text2, text3, text33, text100, text11, text12, text13, text14, text15, text51, text52,
                       text53, text54, text55, text56}) {
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
  }
  // Must come last: findChildren sees just the widgets that exist now, at any depth. A control
  // created later would get neither the keypad comma nor the handling on leaving a field.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Fills the lists and sets the starting choices. It relies on collega having run, and it adds to
// the lists without clearing them, so it is meant to run once per window.
void REGMOD2::carica() {
  progetto_.azzera_tabelle();
  Option1->setChecked(false);
  // A radio button emits toggled just when its state changes. These start unchecked, so checking
  // them runs tipo_elemento(true), contenuto_elemento(true) and contenuto_colonna(true), which
  // bring the controls into agreement with the options.
  Option1->setChecked(true);
  Option5->setChecked(true);
  Option8->setChecked(true);
  const QStringList caratteri = piattaforma_regmod2().caratteri_stampante();
  for (QComboBox* c : {Combo1, Combo10}) {
    c->addItems(caratteri);
    // A default font missing from the list gives -1, so no font is selected and its text reads as
    // empty.
    c->setCurrentIndex(c->findText(param_lettura.carattere_stampa, Qt::MatchExactly));
  }
  QStringList dimensioni;
  for (int d = 8; d <= 72; ++d) dimensioni << QString::number(d);
  // The sizes 8 to 72 make 65 entries, so the entry for a size stands at size minus 8. Size 12
  // gives index 4; size 7 gives index 2, which is "10"; size 80 would give 72 and is held to 64,
  // which is "72".
  const int dimensione = int(param_lettura.dimensione_carattere);
  for (QComboBox* c : {combo2, Combo9}) {
    c->addItems(dimensioni);
    // Below 8 the size 10; above 72 the largest there is.
    c->setCurrentIndex(dimensione < 8 ? 2 : std::min(dimensione - 8, int(dimensioni.size()) - 1));
  }
  combo3->addItems(r2_bordi_campo());
  Combo8->addItems(r2_bordi_tabella());
  Combo4->addItems(r2_allineamenti());
  Combo7->addItems(r2_allineamenti());
  riempi_immagini();
  carica_lista_codici();
  for (QComboBox* c : {combo3, Combo8, Combo4, Combo7, Combo100, Combo6}) c->setCurrentIndex(0);
  TabPro1->setCurrentIndex(0);
  if (const std::optional<QStringList> nomi = elenca_moduli2()) Combo5->addItems(*nomi);  // else told, none offered
  // Filling an empty combo box selects its first entry, which would leave the first layout's name
  // in the box as if it had been chosen.
  Combo5->setEditText(QString());
}

void REGMOD2::carica_lista_codici() {
  for (const QString& voce : voci_codici_grafici()) aggiungi_codice_lista(voce);
}

// The two lists and the layout's own register take the same entry together. Adding to just one
// would offer a code that the others do not have.
void REGMOD2::aggiungi_codice_lista(const QString& voce) {
  Combo100->addItem(voce);
  Combo6->addItem(voce);
  progetto_.registra_voce_codice(voce);
}

// After the refill the first image would be selected by itself, so the selection is removed: no
// image is a valid state and has to be the starting one.
void REGMOD2::riempi_immagini() {
  combo250->clear();
  combo250->addItems(piattaforma_regmod2().elenco_immagini());
  combo250->setCurrentIndex(-1);
}

// Controls of the other kind are disabled, not cleared, so their values survive a switch to and
// fro. Head and tail stay available in both cases, since a line belongs to a section too.
void REGMOD2::tipo_elemento(bool campo) {
  for (QWidget* w : std::initializer_list<QWidget*>{text1, Text2, text3, text33, Combo1, combo2, Check1, Check2,
                                                    Check3, Label5, command8, Label9, command1, Label10, Command2,
                                                    combo3, Combo4, Option5, Option6, Combo100, text100, label100,
                                                    Check4, combo250})
    w->setEnabled(campo);
  for (QWidget* w : std::initializer_list<QWidget*>{text11, text12, text13, text14, text15, Label11, command4})
    w->setEnabled(!campo);
}

// Going to a code empties the free text. A caller that wants to set text100 must therefore check
// the option first and write the text after it.
void REGMOD2::contenuto_elemento(bool codice) {
  label100->setText(codice ? QStringLiteral("Codice") : QStringLiteral("Testo"));
  Combo100->setVisible(codice);
  text100->setVisible(!codice);
  if (codice) text100->clear();
}

void REGMOD2::contenuto_colonna(bool codice) {
  Label16->setText(codice ? QStringLiteral("Codice") : QStringLiteral("Testo"));
  Combo6->setVisible(codice);
  text56->setVisible(!codice);
  if (codice) text56->clear();
}

// The choice changes just the swatch. It reaches the layout when the swatch is next read, by an
// insert button for elements and columns, or by campi_testata for the table's border.
void REGMOD2::scegli_colore(Campione* campione, bool fuoco_su_annulla) {
  if (fuoco_su_annulla) Command14->setFocus();
  // A cancelled dialog leaves the swatch as it was.
  if (const std::optional<uint32_t> c = piattaforma_regmod2().scegli_colore(campione->colore(), this))
    campione->imposta(*c);
}

// ---- elements ----

CampiElemento REGMOD2::campi_elemento() const {
  // A snapshot of the whole tab, field part and line part alike, whichever type is chosen. Numbers
  // stay as the text typed. `sezione` is 1 for head and 2 for tail, `contenuto` 1 for a code and 2
  // for free text.
  CampiElemento c;
  c.tipo = Option2->isChecked() ? SLOT_LINEA : SLOT_CAMPO;
  c.sezione = Option4->isChecked() ? 2 : 1;
  c.x = text1->text();
  c.y = Text2->text();
  c.larghezza = text3->text();
  c.altezza = text33->text();
  c.carattere = Combo1->currentText();
  c.dimensione = combo2->currentText();
  c.grassetto = Check1->isChecked();
  c.sottolineato = Check2->isChecked();
  c.corsivo = Check3->isChecked();
  c.colore = Label5->colore();
  c.colore_bordo = Label9->colore();
  c.colore_sfondo = Label10->colore();
  c.bordi = combo3->currentText();
  c.allineamento = Combo4->currentText();
  c.contenuto = Option6->isChecked() ? 2 : 1;
  c.codice = codice_della_voce(Combo100->currentText());
  c.testo = text100->text();
  c.con_immagine = Check4->isChecked();
  c.file_immagine = combo250->currentText();
  c.x1 = text11->text();
  c.x2 = text13->text();
  c.y1 = text12->text();
  c.y2 = text14->text();
  c.spessore = text15->text();
  c.colore_linea = Label11->colore();
  return c;
}

void REGMOD2::mostra_campi(const CampiElemento& c) {
  (c.tipo == SLOT_LINEA ? Option2 : Option1)->setChecked(true);
  (c.sezione == 2 ? Option4 : Option3)->setChecked(true);
  text1->setText(c.x);
  Text2->setText(c.y);
  text3->setText(c.larghezza);
  text33->setText(c.altezza);
  r2_seleziona(Combo1, c.carattere);
  r2_seleziona(combo2, c.dimensione);
  Check1->setChecked(c.grassetto);
  Check2->setChecked(c.sottolineato);
  Check3->setChecked(c.corsivo);
  Label5->imposta(c.colore);
  Label9->imposta(c.colore_bordo);
  Label10->imposta(c.colore_sfondo);
  r2_seleziona(combo3, c.bordi);
  r2_seleziona(Combo4, c.allineamento);
  // The option goes before the text in both branches, because checking Option5 clears text100
  // through contenuto_elemento and would wipe a text written earlier.
  if (c.contenuto == 2) {
    Option6->setChecked(true);
    text100->setText(c.testo);
  } else {
    Option5->setChecked(true);
    r2_seleziona_codice(Combo100, c.codice);
    text100->setText(c.testo);
  }
  // Ticking refills combo250 and drops its selection, so the box is set first and the file chosen
  // after it.
  Check4->setChecked(c.con_immagine);
  if (c.file_immagine.isEmpty()) combo250->setCurrentIndex(-1);
  else r2_seleziona(combo250, c.file_immagine);
  text11->setText(c.x1);
  text13->setText(c.x2);
  text12->setText(c.y1);
  text14->setText(c.y2);
  text15->setText(c.spessore);
  Label11->imposta(c.colore_linea);
}

// progetto_ decides where a step may land, given the number reached and the direction. Say the box
// goes from 3 to 4 and passo_elemento answers 6: the box is set to 6, and in_spin_ stops that
// change from being handled as a second step.
void REGMOD2::spin_elemento(int n) {
  if (in_spin_) return;
  const int verso = n >= spin_precedente_ ? 1 : -1;
  const int meta = progetto_.passo_elemento(n, verso);
  if (meta != n) {
    in_spin_ = true;
    CSSpin1->setValue(meta);
    in_spin_ = false;
  }
  // Keeps the place reached, not the number asked for. With 4 kept after landing on 6, a step down
  // to 5 would look like a step forward, because 5 is greater than 4.
  spin_precedente_ = meta;
  mostra_elemento(meta);
}

// The record is filled from the controls before progetto_ writes element n into it, so whatever
// progetto_ leaves alone keeps the value now on screen.
void REGMOD2::mostra_elemento(int n) {
  Label13->setText(QString::number(n));
  CampiElemento c = campi_elemento();
  progetto_.mostra_elemento(n, c);
  mostra_campi(c);
}

// Inserts the controls as element n, then shows the record back, as the insertion may have changed
// it. That has to precede the move: setValue runs spin_elemento, which reads the controls again
// while showing the next element. The same number returned means staying where we are.
void REGMOD2::Command5_click() {
  const int n = CSSpin1->value();
  CampiElemento c = campi_elemento();
  const int prossimo = progetto_.inserisci_elemento(n, c);
  mostra_campi(c);
  if (prossimo == n) return;
  CSSpin1->setValue(prossimo);
  // Tested after the move, so it concerns the element now shown. For a line text1 is disabled and
  // could not take the focus.
  if (Option1->isChecked()) text1->setFocus();
}

// Moving the spin box shows the element that progetto_ names next. An answer of 0, or of n itself,
// moves nothing.
void REGMOD2::command6_click() {
  const int n = CSSpin1->value();
  const int prossimo = progetto_.elimina_elemento(n);
  if (prossimo != 0 && prossimo != n) CSSpin1->setValue(prossimo);
}

// ---- columns and header ----

CampiColonna REGMOD2::campi_colonna() const {
  // The column's counterpart of campi_elemento. Option7, free text, gives `contenuto` 2; otherwise
  // it is 1, a code.
  CampiColonna c;
  c.larghezza = text55->text();
  c.carattere = Combo10->currentText();
  c.dimensione = Combo9->currentText();
  c.grassetto = Check8->isChecked();
  c.sottolineato = Check7->isChecked();
  c.corsivo = Check6->isChecked();
  c.colore = Label21->colore();
  c.colore_sfondo = Label17->colore();
  c.allineamento = Combo7->currentText();
  c.contenuto = Option7->isChecked() ? 2 : 1;
  c.codice = codice_della_voce(Combo6->currentText());
  c.testo = text56->text();
  return c;
}

void REGMOD2::mostra_campi(const CampiColonna& c) {
  text55->setText(c.larghezza);
  r2_seleziona(Combo10, c.carattere);
  r2_seleziona(Combo9, c.dimensione);
  Check8->setChecked(c.grassetto);
  Check7->setChecked(c.sottolineato);
  Check6->setChecked(c.corsivo);
  Label21->imposta(c.colore);
  Label17->imposta(c.colore_sfondo);
  r2_seleziona(Combo7, c.allineamento);
  if (c.contenuto == 2) {
    Option7->setChecked(true);
  } else {
    Option8->setChecked(true);
    r2_seleziona_codice(Combo6, c.codice);
  }
  // Written last, since checking Option8 clears text56 through contenuto_colonna.
  text56->setText(c.testo);
}

// Runs on each change of CSSpin2. As with elements, the record starts from the controls, so what
// progetto_ does not write stays as shown.
void REGMOD2::mostra_colonna(int n) {
  Frame1->setTitle(QStringLiteral("Colonna %1").arg(n));
  CampiColonna c = campi_colonna();
  progetto_.mostra_colonna(n, c);
  mostra_campi(c);
}

// Inserts the column and goes on to the next, ready for its width. With three columns it moves
// from 1 to 2 to 3 and then stays on 3. The step itself shows the next column through
// mostra_colonna.
void REGMOD2::Command7_click() {
  const int n = CSSpin2->value();
  progetto_.inserisci_colonna(n, campi_colonna());
  if (n >= CSSpin2->maximum()) return;
  CSSpin2->setValue(n + 1);
  text55->setFocus();
}

// The table's header is not kept up to date in progetto_ by its controls; it is read here when the
// layout is registered or drawn.
CampiTestata REGMOD2::campi_testata() const {
  CampiTestata t;
  t.righe = text51->text();
  t.colonne = text52->text();
  t.x = text53->text();
  t.y = text54->text();
  t.bordi = Combo8->currentText();
  t.colore_bordi = Label18->colore();
  return t;
}

// A value accepted by correggi_righe is left as typed. Otherwise the user hears a beep and finds
// the corrected number in its place.
void REGMOD2::text51_LostFocus() {
  const Correzione c = correggi_righe(text51->text());
  if (!c.beep) return;
  messaggi().beep();
  text51->setText(QString::number(c.valore));
}

void REGMOD2::text52_LostFocus() {
  const Correzione c = correggi_colonne(text52->text());
  if (c.beep) {
    messaggi().beep();
    text52->setText(QString::number(c.valore));
  }
  // Done without a beep too, so the spin box follows each accepted number. Lowering the limit
  // below the column shown moves the box: with column 5 shown and 3 columns entered, it drops to 3
  // and mostra_colonna shows column 3.
  CSSpin2->setMaximum(c.valore);
}

// ---- the layout ----

void REGMOD2::Combo5_LostFocus() {
  // Leaving the name box loads the layout of that name. If the name is blank or the load does not
  // succeed, the window keeps its contents, so work already inserted stays under a newly typed
  // name.
  const QString nome = Combo5->currentText();
  if (nome.trimmed().isEmpty()) return;
  RecModulo2 t;
  if (!progetto_.carica_modulo2(nome, t)) return;
  R2Clessidra clessidra;
  text51->setText(QString::number(t.righe));
  text52->setText(QString::number(t.colonne));
  // Setting text52 from code does not run text52_LostFocus, so the limit is set here. A count of 0
  // becomes 1, since the spin box needs at least one column to stand on.
  CSSpin2->setMaximum(std::clamp<int>(t.colonne, 1, MAX_COLONNE_GRAFICHE));
  text53->setText(testo_campo(t.tabella_x));
  text54->setText(testo_campo(t.tabella_y));
  r2_seleziona(Combo8, t.bordi_tabella);
  Label18->imposta(static_cast<uint32_t>(std::llround(t.colore_bordi_tabella)));
  // Element 1 and column 1 are shown even when the spin boxes stood there.
  {
    // The handlers would run just if a value changed, and not for a box already at 1. They are
    // silenced here and the two displays called once below, so the outcome is the same wherever
    // the boxes stood.
    const QSignalBlocker b1(CSSpin1), b2(CSSpin2);
    CSSpin1->setValue(1);
    CSSpin2->setValue(1);
  }
  // spin_elemento was silenced, so the number from which it works out the next direction is put
  // right by hand.
  spin_precedente_ = 1;
  mostra_elemento(1);
  mostra_colonna(1);
}

// Unless the layout is registered the window stays as it was, ready for correction. After success
// it returns to a starting state: one row, one column, position 0, element 1 and column 1. The
// name is copied first because the box is emptied before the name is added to the list.
void REGMOD2::Command12_click() {
  bool nuovo = false;
  const QString nome = Combo5->currentText();
  if (progetto_.registra(nome, campi_testata(), nuovo) != EsitoModulo2::Registrato) return;
  text51->setText(QStringLiteral("1"));
  text52->setText(QStringLiteral("1"));
  text53->setText(QStringLiteral("0"));
  text54->setText(QStringLiteral("0"));
  CSSpin2->setMaximum(1);
  {
    const QSignalBlocker b1(CSSpin1), b2(CSSpin2);
    CSSpin1->setValue(1);
    CSSpin2->setValue(1);
  }
  spin_precedente_ = 1;
  mostra_elemento(1);
  mostra_colonna(1);
  Combo5->setEditText(QString());
  // Cut and trimmed before it enters the list. Adding to an empty list would select the entry and
  // write it in the box, hence the clearing of both choice and text afterwards.
  if (nuovo) Combo5->addItem(nome.left(LUNGHEZZA_NOME_MODULO).trimmed());
  Combo5->setCurrentIndex(-1);
  Combo5->setEditText(QString());
  TabPro1->setCurrentIndex(0);
}

// A delete also answers Registrato on success; with another result nothing changes here. The
// element's controls are then blanked and the names read again, so the deleted one is no longer
// offered.
void REGMOD2::Command19_click() {
  if (progetto_.cancella(Combo5->currentText()) != EsitoModulo2::Registrato) return;
  CampiElemento c = campi_elemento();
  azzera_campi_elemento(c);
  mostra_campi(c);
  Combo5->clear();
  if (const std::optional<QStringList> nomi = elenca_moduli2()) Combo5->addItems(*nomi);  // else told, none offered
  Combo5->setCurrentIndex(-1);
  Combo5->setEditText(QString());
}

// Closes just on a yes. Because the window deletes itself on closing, whatever was not registered
// goes with it.
void REGMOD2::Command14_click() {
  if (mostra_messaggio(QStringLiteral("Uscire dalla registrazione moduli di stampa?"), 292, QString()) ==
      RISPOSTA_SI)
    close();
}

void REGMOD2::Command13_click() { (void)stampa_tracciato_cm(*vs_); }  // a refusal is told there

// ---- the preview ----

void REGMOD2::disegna(VarianteDisegno v) {
  disegna_progetto(*vs_, progetto_, campi_testata(), v);
  VS->aggiorna();
}

// The variant drawn on entering the preview tab; Command15 brings it back after the codes have
// been shown.
void REGMOD2::riempi_campi() { disegna(VarianteDisegno::Riempi); }
void REGMOD2::mostra_codici() { disegna(VarianteDisegno::Codici); }
void REGMOD2::Command15_click() { riempi_campi(); }
void REGMOD2::Command16_click() { mostra_codici(); }
// Nothing is redrawn before printing: the surface goes out as last drawn, with filled fields or
// with codes. `detto` reports that a failure has already been told, so the user does not get two
// messages for one failure.
void REGMOD2::Command17_click() {
  if (!stampante_pronta()) return;  // said
  bool detto = false;
  if (!stampa_su_stampante(*vs_, nullptr, &detto) && !detto)
    mostra_messaggio(MESSAGGIO_STAMPA_NON_RIUSCITA, 48, QStringLiteral("Errore"));
}

// Sees the events of the controls before they do. Returning true ends a key press here; a loss of
// focus is passed on, so the control still does its own part.
bool REGMOD2::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // The decimal point of the numeric keypad types the decimal comma.
    if (k->key() == Qt::Key_Period && (k->modifiers() & Qt::KeypadModifier)) {
      if (auto* campo = qobject_cast<QLineEdit*>(o)) {
        // insert replaces the selected text, as typing would. The period of the main keyboard
        // lacks the keypad modifier and passes unchanged.
        campo->insert(QStringLiteral(","));
        return true;
      }
    }
    // The image list has no empty entry, so Delete provides a way to choose none while "Immagine"
    // stays ticked.
    if (o == combo250 && k->key() == Qt::Key_Delete) {
      combo250->setCurrentIndex(-1);
      return true;
    }
  }
  if (e->type() == QEvent::FocusOut) {
    // The cast on the next lines relies on collega, which installs this filter on widgets alone.
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    // Opening a list or leaving the window is not leaving the field.
    if (campo_lasciato(static_cast<QWidget*>(o), motivo)) {
      if (o == text51) text51_LostFocus();
      else if (o == text52) text52_LostFocus();
      else if (o == Combo5) Combo5_LostFocus();
    }
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace tarvo
