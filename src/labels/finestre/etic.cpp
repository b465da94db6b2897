/*
 * Runs the label window: its tabs gather paper, grid, texts, picture, barcode and the source of
 * the labels, and the pages are laid out from them. impostazioni reads the widgets into the
 * settings a label file is written from, and applica does the reverse; lavoro adds the barcode and
 * picture choices. Both the preview tab and the print compose on the one surface sup_, which
 * VSPrinter1 views, so the view is refreshed after either. Widgets are created first, connected
 * next and given their starting values last. The stock grid has its own one-cell editor, whose
 * open row riga_editor_ remembers.
 */
#include "labels/finestre/etic.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "accounts/finestre/ricerca.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/misure.h"
#include "core/base/testo.h"
#include "duedates/finestre/campi.h"
#include "platform/base/numeri.h"
#include "platform/print/destinazioni.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

using namespace etichette;

namespace {

// The position in this table is the value that is kept: the combos' currentIndex goes into the
// settings and the print job as a plain number, and applica puts it back as an index. Reordering
// the texts would therefore change what an existing choice means; index 6, for instance, is
// "centrato a sinistra", the starting alignment of the text.
const char* const ALLINEAMENTI[] = {"in alto a sinistra",  "in alto e centrato", "in alto a destra",
                                    "in basso a sinistra", "in basso e centrato", "in basso a destra",
                                    "centrato a sinistra", "centrato",           "centrato a destra"};

const QString MESSAGGIO_NON_SALVATO = QStringLiteral("Il file delle etichette non è stato salvato");

QString etic_salva(QWidget* w) {
  QFileDialog d(w, QStringLiteral("Salva"), {}, QStringLiteral("*.eti"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix(QStringLiteral("eti"));
  d.setOption(QFileDialog::DontConfirmOverwrite, false);
  return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
}

QString etic_apri(QWidget* w) {
  return QFileDialog::getOpenFileName(w, QStringLiteral("Apri"), {}, QStringLiteral("*.eti"));
}

QString etic_immagine(QWidget* w) {
  return QFileDialog::getOpenFileName(w, QStringLiteral("Sfoglia"), {},
                                      QStringLiteral("Immagini(*.bmp *.ico *.jpg *.gif)"));
}

bool etic_carattere(QWidget* w, CarattereEtichetta& c) {
  QFont f(c.nome);
  f.setPointSizeF(c.dimensione);
  f.setBold(c.grassetto);
  f.setItalic(c.corsivo);
  f.setStrikeOut(c.barrato);
  f.setUnderline(c.sottolineato);
  bool ok = false;
  const QFont scelto = QFontDialog::getFont(&ok, f, w, QStringLiteral("Font"));
  if (!ok) return false;
  c.nome = scelto.family();
  // A font sized in pixels answers -1 as its point size; the size held before is kept then, as a
  // negative one could not be set again.
  c.dimensione = scelto.pointSizeF() > 0 ? scelto.pointSizeF() : c.dimensione;
  c.grassetto = scelto.bold();
  c.corsivo = scelto.italic();
  c.barrato = scelto.strikeOut();
  c.sottolineato = scelto.underline();
  return true;
}

// A number field shows one decimal with the decimal comma.
QString un_decimale(double v) { return formatta(v, QStringLiteral("##########0.0")); }

QLabel* etic_didascalia(QWidget* w, const char* nome, const QString& testo) {
  auto* l = new QLabel(testo, w);
  l->setObjectName(QString::fromLatin1(nome));
  return l;
}

QRadioButton* etic_opzione(QWidget* w, const char* nome, const QString& testo) {
  auto* o = new QRadioButton(testo, w);
  o->setObjectName(QString::fromLatin1(nome));
  return o;
}

QCheckBox* etic_casella(QWidget* w, const char* nome, const QString& testo, bool spuntata) {
  auto* c = new QCheckBox(testo, w);
  c->setObjectName(QString::fromLatin1(nome));
  c->setChecked(spuntata);
  return c;
}

QComboBox* etic_allineamenti(QWidget* w, const char* nome, int scelto) {
  auto* c = new QComboBox(w);
  c->setObjectName(QString::fromLatin1(nome));
  for (const char* a : ALLINEAMENTI) c->addItem(QString::fromUtf8(a));
  c->setCurrentIndex(scelto);
  return c;
}

QSpinBox* etic_spin(QWidget* w, const char* nome, int minimo, int massimo, int valore, int passo) {
  auto* s = new QSpinBox(w);
  s->setObjectName(QString::fromLatin1(nome));
  // The range goes in before the value: a QSpinBox starts at 0 to 99 and clamps what it is given,
  // so 1470 set first would stay 99.
  s->setRange(minimo, massimo);
  s->setSingleStep(passo);
  s->setValue(valore);
  return s;
}

}  // namespace

// The file, picture and font dialogs as replaceable functions: the reference returned is to one
// shared, writable table, so whoever assigns an entry changes it for every ETIC window from then
// on. The window's methods call these dialogs through it and not directly.
DialoghiEtichette& dialoghi_etichette() {
  static DialoghiEtichette d{etic_salva, etic_apri, etic_immagine, etic_carattere};
  return d;
}

// updateGeometry tells the layout that sizeHint has changed with the options; update alone would
// redraw the code in a widget of the old size.
void DisegnoCodice::imposta(const QString& codice, const OpzioniCodiceBarre& o) {
  codice_ = codice;
  opzioni_ = o;
  updateGeometry();
  update();
}

QSize DisegnoCodice::sizeHint() const {
  return {twip_a_pixel(opzioni_.larghezza), twip_a_pixel(opzioni_.altezza)};
}

// Draws the code on a surface of its own, made anew at each paint, so the window's sup_ and its
// preview are not touched. The background is filled first: an empty code, or one disegna_ean13
// refuses, leaves a blank patch and not the previous drawing.
void DisegnoCodice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (codice_.isEmpty()) return;
  stampa::Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  const QRectF area(0, 0, opzioni_.larghezza / TWIP_PER_MM, opzioni_.altezza / TWIP_PER_MM);
  if (!disegna_ean13(s, area, codice_, opzioni_)) return;
  s.fine_documento();
  // The page's millimetres at the screen's 15 twips to the pixel.
  const double scala = TWIP_PER_MM / 15.0 / (p.device()->logicalDpiX() / 25.4);
  // The horizontal factor is 1 at 96 dpi and 0.8 at 120 dpi, which keeps the drawing at the pixel
  // size sizeHint asks for. The vertical one is corrected by the ratio of the two resolutions, for
  // a device whose dots are not square.
  p.scale(scala, scala * p.device()->logicalDpiX() / p.device()->logicalDpiY());
  stampa::disegna_pagina(p, s.documento(), s.documento().pagine[0]);
}

// The order matters: collega uses widgets the crea_ methods have made, and imposta_iniziale relies
// on the connections being there, as its setText on text50 already passes through aggiorna_codice.
// crea_piede needs the vertical layout installed at the start, since it fetches it with layout().
// WA_DeleteOnClose makes the window delete itself when closed, so it has to be created with new
// and not be used after that.
ETIC::ETIC(QWidget* parent) : QWidget(parent) {
  setObjectName("ETIC");
  setWindowTitle(QStringLiteral("Etichette"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  TabPro1 = new QTabWidget(this);
  TabPro1->setObjectName("TabPro1");
  // collega recognises the preview tab by its index 5, so a tab added or moved before "Anteprima"
  // needs that number changed with it.
  TabPro1->addTab(crea_etichette(), QStringLiteral("Etichette"));
  TabPro1->addTab(crea_immagine(), QStringLiteral("Immagine"));
  TabPro1->addTab(crea_codice(), QStringLiteral("Cod. barre"));
  TabPro1->addTab(crea_magazzino(), QStringLiteral("Magazzino"));
  TabPro1->addTab(crea_clifor(), QStringLiteral("Clienti/Fornitori"));
  TabPro1->addTab(crea_anteprima(), QStringLiteral("Anteprima"));
  v->addWidget(TabPro1);
  crea_piede();
  collega();
  imposta_iniziale();
  installa_tasti_finestra(this, false);
  setMinimumWidth(twip_a_pixel(11520));
  adjustSize();
  centra_finestra(this, 8);
}

QLineEdit* ETIC::campo(const char* nome, QWidget* w, std::optional<FormaNumero> numero) {
  QLineEdit* c = numero ? campo_numerico(w, *numero) : new QLineEdit(w);
  c->setObjectName(QString::fromLatin1(nome));
  return c;
}

QWidget* ETIC::crea_etichette() {
  auto* Picture2 = new QWidget;
  Picture2->setObjectName("Picture2");
  auto* g = new QGridLayout(Picture2);

  auto* carta = new QGroupBox(QStringLiteral("Foglio"), Picture2);
  auto* gc = new QHBoxLayout(carta);
  Option8 = etic_opzione(carta, "Option8", QStringLiteral("A4"));
  Option9 = etic_opzione(carta, "Option9", QStringLiteral("11 pollici"));
  Option10 = etic_opzione(carta, "Option10", QStringLiteral("12 pollici"));
  Option11 = etic_opzione(carta, "Option11", QStringLiteral("Altezza mm:"));
  text25 = campo("text25", carta, FormaNumero{.intere = 3});
  for (QWidget* w : {static_cast<QWidget*>(Option8), static_cast<QWidget*>(Option9),
                     static_cast<QWidget*>(Option10), static_cast<QWidget*>(Option11), static_cast<QWidget*>(text25)})
    gc->addWidget(w);
  g->addWidget(carta, 0, 0, 1, 4);

  // The grid in whole labels, the sizes in millimetres with one decimal.
  const FormaNumero quante{.intere = 2}, millimetri{.intere = 3, .decimali = 1};
  const struct {
    const char* didascalia;
    const char* nome;
    QLineEdit** campo;
    FormaNumero forma;
  } misure[] = {
      {"Colonne:", "text1", &text1, quante},             {"Righe:", "text2", &text2, quante},
      {"Larghezza mm:", "text3", &text3, millimetri},    {"Altezza mm:", "text4", &text4, millimetri},
      {"Margine sn. mm:", "text5", &text5, millimetri},  {"Margine alto mm:", "text6", &text6, millimetri},
  };
  int i = 0;
  for (const auto& m : misure) {
    // Two pairs to a grid row: for i = 3 (text4) the row is 1 + 3 / 2 = 2, the caption goes in
    // column 2 and the field in column 3.
    g->addWidget(new QLabel(QString::fromUtf8(m.didascalia), Picture2), 1 + i / 2, (i % 2) * 2);
    *m.campo = campo(m.nome, Picture2, m.forma);
    g->addWidget(*m.campo, 1 + i / 2, (i % 2) * 2 + 1);
    ++i;
  }

  auto* testi = new QGroupBox(QStringLiteral("Testo"), Picture2);
  auto* gt = new QVBoxLayout(testi);
  for (int n = 0; n < 5; ++n) {
    // Only the first line is a CampoTesto: collega casts it back to that type to connect its
    // lasciato signal, which starts the account lookup. The other four are plain fields.
    testo[n] = n == 0 ? new CampoTesto(testi) : new QLineEdit(testi);
    testo[n]->setObjectName(QStringLiteral("testo%1").arg(n + 1));
    gt->addWidget(testo[n]);
  }
  g->addWidget(testi, 4, 0, 1, 4);

  auto* riga_font = new QHBoxLayout;
  auto* command1 = new QPushButton(QStringLiteral("Font"), Picture2);
  command1->setObjectName("command1");
  connect(command1, &QPushButton::clicked, this, &ETIC::command1_click);
  Label2 = etic_didascalia(Picture2, "Label2", {});
  Label3 = etic_didascalia(Picture2, "Label3", QStringLiteral("Allineamento testo"));
  combo1 = etic_allineamenti(Picture2, "combo1", 6);
  riga_font->addWidget(command1);
  riga_font->addWidget(Label2, 1);
  riga_font->addWidget(Label3);
  riga_font->addWidget(combo1);
  g->addLayout(riga_font, 5, 0, 1, 4);

  auto* riga_spunte = new QHBoxLayout;
  check1 = etic_casella(Picture2, "check1", QStringLiteral("Immagine"), false);
  check2 = etic_casella(Picture2, "check2", QStringLiteral("Codice a barre"), false);
  riga_spunte->addWidget(check1);
  riga_spunte->addWidget(check2);
  riga_spunte->addStretch();
  g->addLayout(riga_spunte, 6, 0, 1, 4);

  auto* sorgenti = new QGroupBox(QStringLiteral("Etichette"), Picture2);
  auto* gs = new QGridLayout(sorgenti);
  Option1 = etic_opzione(sorgenti, "Option1", QStringLiteral("Manuale"));
  Option2 = etic_opzione(sorgenti, "Option2", QStringLiteral("Clienti"));
  Option3 = etic_opzione(sorgenti, "Option3", QStringLiteral("Fornitori"));
  Option5 = etic_opzione(sorgenti, "Option5", QStringLiteral("Magazzino"));
  Option12 = etic_opzione(sorgenti, "Option12", QStringLiteral("Unica etich."));
  int c = 0;
  for (QRadioButton* o : {Option1, Option2, Option3, Option5, Option12}) gs->addWidget(o, 0, c++);
  Label13 = etic_didascalia(sorgenti, "Label13", QStringLiteral("Numero totale:"));
  text7 = campo("text7", sorgenti, FormaNumero{.intere = 5});
  auto* tipo = new QWidget(sorgenti);
  auto* gtipo = new QHBoxLayout(tipo);
  gtipo->setContentsMargins(0, 0, 0, 0);
  Option6 = etic_opzione(tipo, "Option6", QStringLiteral("Singola"));
  Option7 = etic_opzione(tipo, "Option7", QStringLiteral("Circolare"));
  gtipo->addWidget(Option6);
  gtipo->addWidget(Option7);
  gs->addWidget(Label13, 1, 0);
  gs->addWidget(text7, 1, 1);
  gs->addWidget(tipo, 1, 2, 1, 2);
  Label40 = etic_didascalia(sorgenti, "Label40", QStringLiteral("Riga:"));
  Label41 = etic_didascalia(sorgenti, "Label41", QStringLiteral("Colonna:"));
  text200 = campo("text200", sorgenti, FormaNumero{.intere = 2});
  text201 = campo("text201", sorgenti, FormaNumero{.intere = 2});
  gs->addWidget(Label40, 2, 0);
  gs->addWidget(text200, 2, 1);
  gs->addWidget(Label41, 2, 2);
  gs->addWidget(text201, 2, 3);
  Image4 = etic_didascalia(sorgenti, "Image4", {});
  Image5 = etic_didascalia(sorgenti, "Image5", {});
  gs->addWidget(Image4, 0, 5, 3, 1);
  gs->addWidget(Image5, 0, 5, 3, 1);
  g->addWidget(sorgenti, 7, 0, 1, 4);

  auto* riga_file = new QHBoxLayout;
  auto* Command3 = new QPushButton(QStringLiteral("Apri"), Picture2);
  Command3->setObjectName("Command3");
  auto* Command2 = new QPushButton(QStringLiteral("Salva"), Picture2);
  Command2->setObjectName("Command2");
  connect(Command3, &QPushButton::clicked, this, &ETIC::Command3_click);
  connect(Command2, &QPushButton::clicked, this, &ETIC::Command2_click);
  riga_file->addStretch();
  riga_file->addWidget(Command3);
  riga_file->addWidget(Command2);
  g->addLayout(riga_file, 8, 0, 1, 4);
  return Picture2;
}

QWidget* ETIC::crea_immagine() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  g->addWidget(new QLabel(QStringLiteral("File"), w), 0, 0);
  text20 = campo("text20", w);
  g->addWidget(text20, 0, 1);
  auto* XPButton201 = new QPushButton(QStringLiteral("Sfoglia"), w);
  XPButton201->setObjectName("XPButton201");
  connect(XPButton201, &QPushButton::clicked, this, &ETIC::XPButton201_click);
  g->addWidget(XPButton201, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Allineamento immagine"), w), 1, 0);
  Combo2 = etic_allineamenti(w, "Combo2", 0);
  g->addWidget(Combo2, 1, 1);
  Image1 = etic_didascalia(w, "Image1", {});
  Image1->setMinimumSize(200, 150);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  g->addWidget(Image1, 2, 0, 1, 3);
  g->setRowStretch(2, 1);
  return w;
}

QWidget* ETIC::crea_codice() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  g->addWidget(new QLabel(QStringLiteral("Numero"), w), 0, 0);
  text50 = campo("text50", w);
  g->addWidget(text50, 0, 1);
  Label100 = etic_didascalia(w, "Label100", QStringLiteral("8"));
  g->addWidget(Label100, 0, 2);
  Spin1 = etic_spin(w, "Spin1", 735, 3855, 1470, 100);
  // The starting limits of the two borders are worked out from the starting height 1470 and width
  // 2115 above. If these change, the arguments have to change with them, as the connection that
  // follows the sizes acts only on a later change.
  Spin2 = etic_spin(w, "Spin2", 1665, 8115, 2115, 100);
  Spin3 = etic_spin(w, "Spin3", 1, limite_bordo_verticale(1470), 1, 1);
  Spin4 = etic_spin(w, "Spin4", 1, limite_bordo_orizzontale(2115), 1, 1);
  Spin5 = etic_spin(w, "Spin5", 0, 1000, 25, 5);
  const struct {
    const char* testo;
    QSpinBox* spin;
  } spin[] = {{"Altezza", Spin1}, {"Larghezza", Spin2}, {"Altezza bordi", Spin3}, {"Larghezza bordi", Spin4},
              {"Notch", Spin5}};
  int r = 1;
  for (const auto& s : spin) {
    g->addWidget(new QLabel(QString::fromUtf8(s.testo), w), r, 0);
    g->addWidget(s.spin, r++, 1);
  }
  Check3 = etic_casella(w, "Check3", QStringLiteral("Mostra numero"), true);
  g->addWidget(Check3, r++, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Allineamento "), w), r, 0);
  combo3 = etic_allineamenti(w, "combo3", 0);
  g->addWidget(combo3, r++, 1);
  Barcode = new DisegnoCodice(w);
  Barcode->setObjectName("Barcode");
  // By here r is 8: five sizes fill rows 1 to 5, Check3 row 6 and combo3 row 7. The drawing spans
  // r - 1 = 7 rows beside them, and row 8 takes the spare height.
  g->addWidget(Barcode, 1, 3, r - 1, 1, Qt::AlignLeft | Qt::AlignTop);
  g->setColumnStretch(3, 1);
  g->setRowStretch(r, 1);
  return w;
}

QWidget* ETIC::crea_magazzino() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  Check8 = etic_casella(w, "Check8", QStringLiteral("Codice"), true);
  Check7 = etic_casella(w, "Check7", QStringLiteral("Descrizione"), true);
  Check9 = etic_casella(w, "Check9", QStringLiteral("Descrizione aggiuntiva"), false);
  Check11 = etic_casella(w, "Check11", QStringLiteral("Listino"), false);
  Combo4 = new QComboBox(w);
  Combo4->setObjectName("Combo4");
  for (int n = 1; n <= 50; ++n) Combo4->addItem(QString::number(n));
  scelta_numerica(Combo4);
  g->addWidget(Check8, 0, 0);
  g->addWidget(Check7, 0, 1);
  g->addWidget(Check9, 0, 2);
  g->addWidget(Check11, 0, 3);
  g->addWidget(Combo4, 0, 4);
  const struct {
    const char* testo;
    const char* nome;
    QLineEdit** campo;
  } filtri[] = {{"Categoria:", "text2K", &text2K}, {"Campo libero 1:", "text3K", &text3K},
                {"Campo libero 2:", "text4K", &text4K}};
  int c = 0;
  for (const auto& f : filtri) {
    g->addWidget(new QLabel(QString::fromUtf8(f.testo), w), 1, c);
    *f.campo = campo(f.nome, w);
    g->addWidget(*f.campo, 2, c++);
  }
  auto* Command7 = new QPushButton(QStringLiteral("Carica (per &codice)"), w);
  Command7->setObjectName("Command7");
  auto* Command8 = new QPushButton(QStringLiteral("Carica (per &descr.)"), w);
  Command8->setObjectName("Command8");
  connect(Command7, &QPushButton::clicked, this, [this] { carica_articoli(1); });
  connect(Command8, &QPushButton::clicked, this, [this] { carica_articoli(4); });
  g->addWidget(Command7, 2, 3);
  g->addWidget(Command8, 2, 4);
  Grid1 = new QTableWidget(0, 3, w);
  Grid1->setObjectName("Grid1");
  // The grid's own editing is off: only the first column can be changed, through TxtEdit, which
  // apri_editor_cella lays over the cell.
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid1->verticalHeader()->hide();
  g->addWidget(Grid1, 3, 0, 1, 5);
  // Child of the viewport, and not of the grid, since visualRect gives cell positions in viewport
  // coordinates.
  TxtEdit = new QLineEdit(Grid1->viewport());
  TxtEdit->setObjectName("TxtEdit");
  TxtEdit->hide();
  g->setRowStretch(3, 1);
  return w;
}

QWidget* ETIC::crea_clifor() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  List1 = new QListWidget(w);
  List1->setObjectName("List1");
  List1->setSelectionMode(QAbstractItemView::MultiSelection);
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::Monospace);
  List1->setFont(f);
  v->addWidget(List1);
  Command6 = new QPushButton(QStringLiteral("Deseleziona tutto"), w);
  Command6->setObjectName("Command6");
  connect(Command6, &QPushButton::clicked, this, &ETIC::Command6_click);
  v->addWidget(Command6, 0, Qt::AlignRight);
  return w;
}

QWidget* ETIC::crea_anteprima() {
  VSPrinter1 = new VistaAnteprima(sup_);
  VSPrinter1->setObjectName("VSPrinter1");
  VSPrinter1->imposta_zoom(50);
  return VSPrinter1;
}

void ETIC::crea_piede() {
  auto* riga = new QHBoxLayout;
  auto* Label39 = etic_didascalia(this, "Label39",
                                  QStringLiteral("ATTENZIONE: DEVE ESSERE IN PRIMO PIANO LA SCHEDA ANTEPRIMA"));
  Label39->setStyleSheet(QStringLiteral("color: red"));
  auto* Command4 = new QPushButton(QStringLiteral("&Stampa"), this);
  Command4->setObjectName("Command4");
  auto* Command5 = new QPushButton(QStringLiteral("&Annulla"), this);
  Command5->setObjectName("Command5");
  connect(Command4, &QPushButton::clicked, this, &ETIC::Command4_click);
  connect(Command5, &QPushButton::clicked, this, &QWidget::close);
  riga->addWidget(Label39, 1);
  riga->addWidget(Command4);
  riga->addWidget(Command5);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

// Radio buttons and the two exclusive check boxes are wired on clicked, which Qt emits for the
// user's action and not for setChecked; code that sets a source or a paper must call
// scegli_sorgente or scegli_carta itself, as imposta_iniziale and applica do. The spin boxes,
// text50 and Check3 use change signals, so they redraw the barcode however they are changed.
void ETIC::collega() {
  const std::pair<QRadioButton*, Sorgente> sorgenti[] = {{Option1, Sorgente::Manuale},
                                                         {Option2, Sorgente::Clienti},
                                                         {Option3, Sorgente::Fornitori},
                                                         {Option5, Sorgente::Magazzino},
                                                         {Option12, Sorgente::Unica}};
  auto* gruppo_sorgente = new QButtonGroup(this);
  for (const auto& [o, s] : sorgenti) {
    gruppo_sorgente->addButton(o);
    connect(o, &QRadioButton::clicked, this, [this, s = s] { scegli_sorgente(s); });
  }
  auto* gruppo_carta = new QButtonGroup(this);
  int carta = CARTA_A4;
  for (QRadioButton* o : {Option8, Option9, Option10, Option11}) {
    gruppo_carta->addButton(o);
    // The counter gives Option8 to Option11 the codes from CARTA_A4 upwards, copied into each slot
    // before it is raised. The radios must therefore stay in the order of the paper codes, as in
    // applica's table.
    connect(o, &QRadioButton::clicked, this, [this, carta] { scegli_carta(carta); });
    ++carta;
  }
  connect(Option7, &QRadioButton::clicked, this, [this] { text7->setText(QStringLiteral("1")); });
  // A label carries a picture or a barcode, not both: ticking one clears the other and disables it
  // until the tick is taken off.
  connect(check1, &QCheckBox::clicked, this, [this](bool s) {
    if (s) check2->setChecked(false);
    check2->setEnabled(!s);
  });
  connect(check2, &QCheckBox::clicked, this, [this](bool s) {
    if (s) check1->setChecked(false);
    check1->setEnabled(!s);
  });
  connect(Check3, &QCheckBox::toggled, this, &ETIC::aggiorna_codice);
  connect(text50, &QLineEdit::textChanged, this, &ETIC::aggiorna_codice);
  for (QSpinBox* s : {Spin1, Spin2})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      // Narrowing a range pulls the border's value down to the new limit by itself.
      // aggiorna_codice is still called after both, since neither spin box signals when its value
      // already fits.
      Spin3->setRange(1, limite_bordo_verticale(Spin1->value()));
      Spin4->setRange(1, limite_bordo_orizzontale(Spin2->value()));
      aggiorna_codice();
    });
  for (QSpinBox* s : {Spin3, Spin4, Spin5}) connect(s, &QSpinBox::valueChanged, this, &ETIC::aggiorna_codice);
  connect(combo3, &QComboBox::activated, this, [this] { combo3->setToolTip(combo3->currentText()); });
  connect(TabPro1, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 5) disegna_anteprima();
  });
  testo[0]->installEventFilter(this);
  connect(static_cast<CampoTesto*>(testo[0]), &CampoTesto::lasciato, this, &ETIC::lascia_testo1);
  text200->installEventFilter(this);
  text201->installEventFilter(this);
  Grid1->installEventFilter(this);
  TxtEdit->installEventFilter(this);
  // Leaving the cell with the editor open writes the number typed into the row it was opened on,
  // which riga_editor_ holds, and not into the new current row.
  connect(Grid1, &QTableWidget::currentCellChanged, this, [this] { chiudi_editor_cella(); });
}

void ETIC::imposta_iniziale() {
  carattere_ = {};
  aggiorna_carattere();
  Option8->setChecked(true);
  scegli_carta(CARTA_A4);
  text50->setText(QStringLiteral("123456789012"));
  // The EAN-13 check digit of 123456789012: with weights 1 and 3 in turn the sum is 92, and 8 more
  // reach 100.
  Label100->setText(QStringLiteral("8"));
  intesta_griglia();
  TabPro1->setCurrentIndex(0);
  Option1->setChecked(true);
  scegli_sorgente(Sorgente::Manuale);
  Option6->setChecked(true);
  aggiorna_codice();
}

Sorgente ETIC::sorgente() const {
  if (Option2->isChecked()) return Sorgente::Clienti;
  if (Option3->isChecked()) return Sorgente::Fornitori;
  if (Option5->isChecked()) return Sorgente::Magazzino;
  if (Option12->isChecked()) return Sorgente::Unica;
  return Sorgente::Manuale;
}

// Shows the row and column fields only for the single label and the count fields for the other
// sources, and greys the five texts when the labels take theirs from clients, suppliers or stock.
// It does not check the source button itself: the caller, or the user's click, has done that.
void ETIC::scegli_sorgente(Sorgente s) {
  const bool unica = s == Sorgente::Unica;
  const bool testo_libero = s == Sorgente::Manuale || unica;
  Image4->setVisible(!unica);
  Image5->setVisible(unica);
  for (QWidget* w : {static_cast<QWidget*>(Option6), static_cast<QWidget*>(Option7), static_cast<QWidget*>(text7),
                     static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label13)})
    w->setVisible(!unica);
  for (QWidget* w : {static_cast<QWidget*>(Label40), static_cast<QWidget*>(Label41), static_cast<QWidget*>(text200),
                     static_cast<QWidget*>(text201)})
    w->setVisible(unica);
  for (QLineEdit* t : testo) {
    t->setEnabled(testo_libero);
    t->setStyleSheet(testo_libero ? QString() : QStringLiteral("background-color: #E0E0E0"));
  }
  switch (s) {
    case Sorgente::Manuale: Label13->setText(QStringLiteral("Numero totale:")); break;
    case Sorgente::Clienti: Label13->setText(QStringLiteral("Numero per cliente:")); break;
    case Sorgente::Fornitori: Label13->setText(QStringLiteral("Numero per fornitore:")); break;
    case Sorgente::Magazzino: Label13->setText(QStringLiteral("Numero per articolo:")); break;
    case Sorgente::Unica: break;
  }
  // Manual labels fix "Singola", the three lists fix "Circolare". The count goes back to 1 only
  // when Option7 was not checked yet, so going from clients to suppliers keeps a count of 3, while
  // passing through the manual source loses it.
  if (s == Sorgente::Manuale) {
    Option6->setEnabled(true);
    Option6->setChecked(true);
    Option7->setEnabled(false);
  } else if (!unica) {
    Option7->setEnabled(true);
    if (!Option7->isChecked()) {
      Option7->setChecked(true);
      text7->setText(QStringLiteral("1"));
    }
    Option6->setEnabled(false);
  }
  List1->clear();
  if (s == Sorgente::Clienti || s == Sorgente::Fornitori) {
    // The rows come with every "&" doubled; this list shows its text as it
    // is, so it takes the single "&" the name holds.
    for (const QString& riga : elenca_conti(s == Sorgente::Clienti ? QStringLiteral("c") : QStringLiteral("f")))
      List1->addItem(dimezza_e(riga));
    List1->selectAll();
    if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    Command6->setText(QStringLiteral("Deseleziona tutto"));
  }
  adjustSize();
}

// Only the custom paper has a height to type. The others put text25 at 0, so a height typed
// earlier does not stay behind in the disabled field.
void ETIC::scegli_carta(int carta) {
  const bool personalizzata = carta == CARTA_PERSONALIZZATA;
  if (!personalizzata) text25->setText(QStringLiteral("0"));
  text25->setEnabled(personalizzata);
}

void ETIC::aggiorna_carattere() {
  Label2->setText(didascalia_carattere(carattere_));
  QFont f(carattere_.nome);
  f.setPointSizeF(carattere_.dimensione);
  Label2->setFont(f);
}

void ETIC::aggiorna_codice() {
  // The status has two uses: it is shown in Label100 and, from 0 up, it tells the print and the
  // preview that the code can be drawn. At -2 the text takes the window's own colour, so the label
  // looks empty.
  const int stato = stato_codice_barre(text50->text());
  Label100->setText(QString::number(stato));
  QPalette p = Label100->palette();
  p.setColor(QPalette::WindowText, stato == -2 ? p.color(QPalette::Window) : text50->palette().color(QPalette::Text));
  Label100->setPalette(p);
  OpzioniCodiceBarre o;
  o.altezza = Spin1->value();
  o.larghezza = Spin2->value();
  o.bordo_verticale = Spin3->value();
  o.bordo_orizzontale = Spin4->value();
  o.tacca = Spin5->value();
  o.mostra_numero = Check3->isChecked();
  Barcode->imposta(ean_articolo(text50->text()), o);
}

void ETIC::carica_immagine(const QString& percorso) {
  // A picture that does not load shows none.
  QPixmap p;
  Image1->setPixmap(!percorso.isEmpty() && p.load(percorso) ? p : QPixmap());
}

ImpostazioniEtichette ETIC::impostazioni() const {
  ImpostazioniEtichette imp;
  imp.carta = Option9->isChecked()    ? CARTA_11_POLLICI
              : Option10->isChecked() ? CARTA_12_POLLICI
              : Option11->isChecked() ? CARTA_PERSONALIZZATA
                                      : CARTA_A4;
  imp.altezza_carta = valore_campo(text25->text());
  imp.colonne = text1->text();
  imp.righe = text2->text();
  imp.larghezza = valore_campo(text3->text());
  imp.altezza = valore_campo(text4->text());
  imp.margine_sinistro = valore_campo(text5->text());
  imp.margine_alto = valore_campo(text6->text());
  imp.carattere = carattere_;
  imp.allineamento_testo = combo1->currentIndex();
  imp.immagine = text20->text();
  imp.allineamento_immagine = Combo2->currentIndex();
  for (int n = 0; n < 5; ++n) imp.testi[n] = testo[n]->text();
  return imp;
}

// Order matters twice here. scegli_carta clears text25 for the standard papers, so the height read
// is written after it; and the picture is loaded while text20 still holds the old path, because
// the comparison decides whether a reload is needed.
void ETIC::applica(const ImpostazioniEtichette& imp) {
  QRadioButton* carte[] = {Option8, Option9, Option10, Option11};
  QRadioButton* scelta = carte[std::clamp(imp.carta, 1, 4) - 1];
  scelta->setChecked(true);
  scegli_carta(imp.carta);
  text25->setText(numero_a_testo(imp.altezza_carta).trimmed());
  text1->setText(imp.colonne);
  text2->setText(imp.righe);
  text3->setText(un_decimale(imp.larghezza));
  text4->setText(un_decimale(imp.altezza));
  text5->setText(un_decimale(imp.margine_sinistro));
  text6->setText(un_decimale(imp.margine_alto));
  carattere_ = imp.carattere;
  aggiorna_carattere();
  combo1->setCurrentIndex(imp.allineamento_testo);
  if (text20->text() != imp.immagine || imp.immagine.isEmpty()) carica_immagine(imp.immagine);
  text20->setText(imp.immagine);
  Combo2->setCurrentIndex(imp.allineamento_immagine);
  for (int n = 0; n < 5; ++n) testo[n]->setText(imp.testi[n]);
}

// Adds to the settings what impostazioni leaves out: the picture and barcode switches and the
// barcode's sizes. A width of 0, which the preview passes, leaves the default paper width of
// LavoroEtichette.
LavoroEtichette ETIC::lavoro(double larghezza_carta_mm) const {
  LavoroEtichette l;
  l.imp = impostazioni();
  l.immagine = check1->isChecked();
  l.codice_barre = check2->isChecked();
  l.allineamento_codice = combo3->currentIndex();
  l.opzioni.altezza = Spin1->value();
  l.opzioni.larghezza = Spin2->value();
  l.opzioni.bordo_verticale = Spin3->value();
  l.opzioni.bordo_orizzontale = Spin4->value();
  l.opzioni.tacca = Spin5->value();
  l.opzioni.mostra_numero = Check3->isChecked();
  if (larghezza_carta_mm > 0) l.larghezza_carta_mm = larghezza_carta_mm;
  return l;
}

void ETIC::command1_click() {
  CarattereEtichetta c = carattere_;
  if (dialoghi_etichette().carattere(this, c)) carattere_ = c;
  aggiorna_carattere();
}

void ETIC::XPButton201_click() {
  const QString percorso = dialoghi_etichette().immagine(this);
  if (percorso.isEmpty()) return;
  text20->setText(percorso);
  QPixmap p;
  if (p.load(percorso)) Image1->setPixmap(p);
}

// The content is checked before a path is asked for, so the user does not choose a file for
// settings that cannot be written.
void ETIC::Command2_click() {
  const ImpostazioniEtichette imp = impostazioni();
  const QString campo_errato = campo_non_salvabile(imp);
  if (!campo_errato.isEmpty()) {
    mostra_messaggio(QStringLiteral("Il campo \"%1\" contiene un a capo o un carattere che il file delle etichette "
                                    "non può contenere")
                         .arg(campo_errato),
                     48, {});
    return;
  }
  const QString percorso = dialoghi_etichette().salva(this);
  if (percorso.isEmpty()) return;
  if (!salva_file_eti(percorso, imp)) mostra_messaggio(MESSAGGIO_NON_SALVATO, 48, {});
}

void ETIC::Command3_click() {
  const QString percorso = dialoghi_etichette().apri(this);
  if (percorso.isEmpty()) return;
  // leggi_file_eti starts from the settings on the screen, in a copy: whatever it has filled when
  // it reports an error is thrown away with the copy, and the widgets change only in applica.
  ImpostazioniEtichette imp = impostazioni();
  const EsitoLetturaEti esito = leggi_file_eti(percorso, imp);
  // A file that could not be read is told, and the settings stay as they were.
  if (!esito.errore.isEmpty()) {
    messaggi().beep();
    mostra_messaggio(esito.errore, 48, QStringLiteral("Errore"));
    return;
  }
  applica(imp);
  if (esito.immagine_mancante)
    mostra_messaggio(QStringLiteral("Immagine non trovata: ") + imp.immagine, 48, {});
}

// The text shown is also what the lookup gets: carica_etichette_clifor receives these strings, not
// a separate account number, so a change in how the list shows its rows reaches the loading of the
// labels too.
QStringList ETIC::righe_scelte() const {
  QStringList out;
  for (int i = 0; i < List1->count(); ++i)
    if (List1->item(i)->isSelected()) out << List1->item(i)->text();
  return out;
}

// A cell without an item counts as empty, as QTableWidget returns null for one never filled. A
// number still in the open editor is not in the grid yet: close the editor before calling this.
std::vector<RigaArticoli> ETIC::griglia() const {
  std::vector<RigaArticoli> out;
  for (int r = 0; r < Grid1->rowCount(); ++r) {
    auto testo_cella = [&](int c) { return Grid1->item(r, c) ? Grid1->item(r, c)->text() : QString(); };
    out.push_back({testo_cella(0), testo_cella(1), testo_cella(2)});
  }
  return out;
}

// Counts without building a label, so Command4_click can refuse a job before it composes anything.
// For clients and suppliers the number of selected rows goes in together with text7; for stock the
// rows of the grid are counted, each with its own number; the single label is 1.
long long ETIC::etichette_da_stampare() const {
  switch (sorgente()) {
    case Sorgente::Manuale: return conta_etichette_clifor(1, valore_campo(text7->text()));
    case Sorgente::Clienti:
    case Sorgente::Fornitori: return conta_etichette_clifor(static_cast<int>(righe_scelte().size()), valore_campo(text7->text()));
    case Sorgente::Magazzino: return conta_etichette_articoli(griglia());
    case Sorgente::Unica: return 1;
  }
  return 0;
}

// Prints in stages, each of which can stop it before anything is composed: checks on the fields,
// the limit on the count, a printer ready, the printer dialog. Only then are the labels built for
// the chosen source, laid out on sup_ and sent. The cell editor is closed first, because a number
// still being typed would otherwise be missing from griglia.
void ETIC::Command4_click() {
  chiudi_editor_cella();
  const Sorgente s = sorgente();
  DatiControllo d;
  d.sorgente = s;
  d.carta = impostazioni().carta;
  d.altezza_carta = valore_campo(text25->text());
  d.colonne = valore_campo(text1->text());
  d.righe = valore_campo(text2->text());
  d.numero = valore_campo(text7->text());
  d.riga = valore_campo(text200->text());
  d.colonna = valore_campo(text201->text());
  const EsitoControllo e = controlla_stampa(d);
  if (!e.procedi) {
    if (!e.messaggio.isEmpty()) {
      messaggi().beep();
      mostra_messaggio(e.messaggio, 48, {});
    }
    return;
  }
  if (etichette_da_stampare() > MASSIMO_ETICHETTE) {
    messaggi().beep();
    mostra_messaggio(messaggio_troppe_etichette(), 48, {});
    return;
  }
  if (!stampante_pronta()) return;
  QPrinter stampante;
  if (!ANTEP::dialogo_stampante()(stampante)) return;
  // From here to the restore after the print every return has to take the wait cursor off; Qt
  // stacks override cursors, and one left on would cover the whole program.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const double larghezza = stampante.pageLayout().fullRect(QPageLayout::Millimeter).width();
  const LavoroEtichette l = lavoro(larghezza);
  const bool codice_tab = check2->isChecked() && stato_codice_barre(text50->text()) >= 0;
  const Etichetta digitata{testo_digitato(impostazioni().testi), codice_tab ? ean_articolo(text50->text()) : QString()};
  QStringList codici_errati;
  switch (s) {
    case Sorgente::Manuale:
      componi_etichette(sup_, l, std::vector<Etichetta>(conta_etichette_clifor(1, d.numero), digitata), true);
      break;
    case Sorgente::Clienti:
    case Sorgente::Fornitori: {
      std::optional<std::vector<Etichetta>> v = carica_etichette_clifor(righe_scelte(), d.numero);
      if (!v) {  // told there: no sheet with a label left out
        QApplication::restoreOverrideCursor();
        return;
      }
      for (Etichetta& et : *v) et.barre_etichetta = digitata.barre_etichetta;
      componi_etichette(sup_, l, *v, true);
      break;
    }
    case Sorgente::Magazzino: {
      OpzioniArticoli o;
      o.codice = Check8->isChecked();
      o.descrizione = Check7->isChecked();
      o.aggiuntiva = Check9->isChecked();
      o.listino = Check11->isChecked();
      o.numero_listino = Combo4->currentText().toInt();
      o.codice_barre = check2->isChecked();
      std::optional<EtichetteArticoli> a = carica_etichette_articoli(griglia(), o);
      if (!a) {  // told there: no sheet with a label left out
        QApplication::restoreOverrideCursor();
        return;
      }
      codici_errati = a->codici_errati;
      componi_etichette(sup_, l, a->etichette, true);
      break;
    }
    case Sorgente::Unica:
      stampa_etichetta_singola(sup_, l, digitata, static_cast<int>(d.riga), static_cast<int>(d.colonna), true);
      break;
  }
  QString errore;  // a PDF file the disk could not take
  const bool stampato = sup_.stampa_documento(&stampante, &errore);
  // The surface now holds the pages just composed, maybe fewer than the page the view stood on, so
  // the view returns to the first and redraws. This happens also when the print failed.
  VSPrinter1->imposta_pagina(1);
  VSPrinter1->aggiorna();
  QApplication::restoreOverrideCursor();
  if (!stampato) {
    if (!errore.isEmpty()) mostra_messaggio(errore, 48, QStringLiteral("Errore"));
    // No printer any more is said there; one that failed the job is said here.
    else if (stampante_pronta()) mostra_messaggio(MESSAGGIO_STAMPA_NON_RIUSCITA, 48, QStringLiteral("Errore"));
    return;
  }
  if (!codici_errati.isEmpty()) mostra_messaggio(messaggio_codici_errati(codici_errati), 48, {});
  if (check2->isChecked() && !codice_tab && s != Sorgente::Magazzino)
    mostra_messaggio(messaggio_codice_tab_errato(), 48, {});
}

// Shows the typed texts and the tab's barcode whatever source is chosen: the selected clients,
// suppliers or articles are not loaded for the preview.
void ETIC::disegna_anteprima() {
  const bool codice = check2->isChecked() && stato_codice_barre(text50->text()) >= 0;
  componi_anteprima(sup_, lavoro(0), {testo_digitato(impostazioni().testi), codice ? ean_articolo(text50->text()) : QString()});
  VSPrinter1->imposta_pagina(1);
  VSPrinter1->aggiorna();
}

// The caption is the state: the button does what it says and then takes the opposite text. The
// same wording is set in crea_clifor and scegli_sorgente and must match exactly, or the first
// press would select instead of clearing.
void ETIC::Command6_click() {
  const bool deseleziona = Command6->text() == QStringLiteral("Deseleziona tutto");
  if (deseleziona)
    List1->clearSelection();
  else
    List1->selectAll();
  if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  Command6->setText(deseleziona ? QStringLiteral("Seleziona tutto") : QStringLiteral("Deseleziona tutto"));
}

void ETIC::intesta_griglia() {
  Grid1->setHorizontalHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Codice"), QStringLiteral("Descrizione")});
  const int larghezze[] = {900, 1800, 3700};
  for (int c = 0; c < 3; ++c) {
    Grid1->setColumnWidth(c, twip_a_pixel(larghezze[c]));
    if (auto* h = Grid1->horizontalHeaderItem(c)) h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
}

// Replaces the whole grid, so numbers typed into the old rows are lost. The buttons pass 1 for
// "per codice" and 4 for "per descr."; text7 goes to the loader along with the three filters. The
// editor is closed while its row still exists.
void ETIC::carica_articoli(int chiave) {
  chiudi_editor_cella();
  Grid1->setRowCount(0);
  intesta_griglia();
  const auto righe =
      carica_griglia_articoli(chiave, FiltroArticoli{text2K->text(), text3K->text(), text4K->text()}, text7->text());
  Grid1->setRowCount(static_cast<int>(righe.size()));
  for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
    const QString valori[] = {righe[r].numero, righe[r].codice, righe[r].descrizione};
    for (int c = 0; c < 3; ++c) {
      auto* it = new QTableWidgetItem(valori[c]);
      it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      Grid1->setItem(r, c, it);
    }
  }
}

// The search list talks through globals: the text typed goes out in testo_ricerca and the choice
// comes back in scelta_ricerca, read as soon as the call returns. With an empty choice the first
// line stays empty and no account is looked up.
void ETIC::cerca_testo1() {
  testo_ricerca = testo[0]->text();
  testo[0]->clear();
  apri_lista_ricerca(QStringLiteral("ricerca7"), this);
  testo[0]->setText(scelta_ricerca);
  if (!scelta_ricerca.isEmpty()) lascia_testo1();
}

// Turns what was typed in the first line into an account's four lines. If righe_da_conto answers
// false the text stays as free text; the fifth line is not touched here. A disabled field is
// passed over, since the label texts are then not the typed ones.
void ETIC::lascia_testo1() {
  azzera_riga_aiuto();
  if (testo[0]->text().isEmpty() || !testo[0]->isEnabled()) return;
  std::array<QString, 4> righe;
  if (!righe_da_conto(testo[0]->text(), righe)) return;
  for (int n = 0; n < 4; ++n) testo[n]->setText(righe[n]);
}

// The limit itself is allowed: with 7 rows in text2, row 7 stays and 8 goes back to 0, with the
// focus returned to the field.
void ETIC::limita_posizione(QLineEdit* campo, QLineEdit* limite) {
  if (valore_campo(campo->text()) <= valore_campo(limite->text())) return;
  messaggi().beep();
  campo->setText(QStringLiteral("0"));
  rimetti_focus(campo);
}

// tasto is the text of the key that opened the editor. A printable one replaces the number: "5" on
// a cell holding 12 starts the editor with 5. An empty text (Enter), a blank or a control
// character opens it on the 12 already there.
void ETIC::apri_editor_cella(const QString& tasto) {
  const int r = Grid1->currentRow();
  if (r < 0) return;
  const QChar c = tasto.isEmpty() ? QChar(0) : tasto[0];
  TxtEdit->setText(c.unicode() <= 32 ? (Grid1->item(r, 0) ? Grid1->item(r, 0)->text() : QString()) : tasto.left(1));
  TxtEdit->setCursorPosition(TxtEdit->text().size());
  const QRect cella = Grid1->visualRect(Grid1->model()->index(r, 0));
  TxtEdit->setGeometry(cella.adjusted(0, 0, -1, -1));
  riga_editor_ = r;
  TxtEdit->show();
  TxtEdit->setFocus();
}

// Does nothing when no editor is open, so callers need not ask first. The row is checked against
// the count because the grid may have fewer rows by now; the text typed is then dropped.
void ETIC::chiudi_editor_cella() {
  if (riga_editor_ < 0) return;
  if (riga_editor_ < Grid1->rowCount()) {
    if (!Grid1->item(riga_editor_, 0)) Grid1->setItem(riga_editor_, 0, new QTableWidgetItem);
    Grid1->item(riga_editor_, 0)->setText(TxtEdit->text());
  }
  TxtEdit->hide();
  riga_editor_ = -1;
}

// True means the key was used up here and must not reach the editor. The arrows write the number,
// then move one row, staying put on the first or last, so a column of numbers can be filled going
// down.
bool ETIC::tasti_editor_cella(int tasto) {
  switch (tasto) {
    case Qt::Key_Escape:
      // The row is forgotten before the editor hides: hiding it moves the
      // focus into the grid, whose arrival would write the editor's text.
      riga_editor_ = -1;
      TxtEdit->hide();
      Grid1->setFocus();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      chiudi_editor_cella();
      Grid1->setFocus();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      chiudi_editor_cella();
      Grid1->setFocus();
      const int r = Grid1->currentRow();
      if (tasto == Qt::Key_Up && r > 0) Grid1->setCurrentCell(r - 1, Grid1->currentColumn());
      if (tasto == Qt::Key_Down && r < Grid1->rowCount() - 1) Grid1->setCurrentCell(r + 1, Grid1->currentColumn());
      return true;
    }
    default: return false;
  }
}

bool ETIC::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == testo[0] && k->key() == Qt::Key_F5) {
      cerca_testo1();
      return true;
    }
    // With the editor closed, a key that has a text opens it on the first column; in the other
    // columns, and for keys such as the arrows that have no text, the grid keeps its normal
    // behaviour.
    if (o == Grid1 && riga_editor_ < 0) {
      if (Grid1->currentColumn() != 0 || k->text().isEmpty()) return false;
      apri_editor_cella(k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? QString() : k->text());
      return true;
    }
    if (o == TxtEdit) {
      if (tasti_editor_cella(k->key())) return true;
      const QString t = k->text();
      if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right ||
          k->key() == Qt::Key_Delete)
        return false;
      // Once open, the editor takes one digit at a time; the moving and deleting keys let through
      // above act as usual, and anything else beeps and is lost.
      if (t.size() == 1 && t[0].isDigit()) return false;
      messaggi().beep();
      return true;
    }
  }
  // Only a position left for another field is checked: never as the window
  // closes, goes to "Annulla" or steps aside.
  if (e->type() == QEvent::FocusOut &&
      campo_lasciato(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e)->reason())) {
    if (o == text200) limita_posizione(text200, text2);
    if (o == text201) limita_posizione(text201, text1);
  }
  if (e->type() == QEvent::FocusIn && o == Grid1) chiudi_editor_cella();
  return QWidget::eventFilter(o, e);
}

}  // namespace tarvo
