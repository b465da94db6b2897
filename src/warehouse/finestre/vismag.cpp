/*
 * Shows one article's card in six tabs and lets the user step through the articles from the
 * keyboard. The constructor builds the tabs, giving most value labels an object name;
 * carica_articolo then fills them by looking up those names, so a renamed label silently stays
 * empty. The code on display lives in Label2, since text1 is emptied after each load, and
 * stepping, statistics and copying all start from that label. Statistics are read only on request:
 * command2_click keeps them in figure_, writes the table and draws the chart, and the chart can
 * then switch between quantities and values without reading again. Loading another article blanks
 * the table and chart.
 */
#include "warehouse/finestre/vismag.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QValueAxis>
#include <cmath>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "platform/sheet/foglio_dati.h"
#include "printing/foglio.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"
#include "warehouse/articoli.h"
#include "warehouse/finestre/campo_articolo.h"

namespace tarvo {

namespace {

// A caption label and its value label, the caption above (`sopra`) or left.
QLabel* vismag_coppia(QWidget* w, QGridLayout* g, int riga, int colonna, const char* nome, const QString& testo,
                      const char* nome_valore, bool sopra) {
  // Both labels get object names, because the value is later reached by name and not through a
  // member. With `sopra` the value goes one row down in the same column, so a caption on row 4 has
  // its value on row 5; otherwise it goes one column to the right. The value label is returned so
  // that the caller can align it.
  auto* didascalia = new QLabel(testo, w);
  didascalia->setObjectName(QString::fromLatin1(nome));
  auto* valore = new QLabel(w);
  valore->setObjectName(QString::fromLatin1(nome_valore));
  valore->setMinimumWidth(120);
  valore->setFrameShape(QFrame::StyledPanel);
  g->addWidget(didascalia, riga, colonna);
  g->addWidget(valore, sopra ? riga + 1 : riga, sopra ? colonna : colonna + 1);
  return valore;
}

// Builds names such as "A1(3)" or "listino(23)". The index counts from 1, while the arrays that
// hold the table's labels count from 0.
QString vismag_nome(const char* nome, int i) { return QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i); }

}  // namespace

VISMAG::VISMAG(QWidget* parent) : QWidget(parent) {
  setObjectName("VISMAG");
  setWindowTitle(QStringLiteral("Scheda articolo del magazzino"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Zero price decimals are taken as not set and become 2. The change is made in the shared
  // parameters, so it holds beyond this window.
  if (param_lettura.decimali_prezzo == 0) param_lettura.decimali_prezzo = 2;
  auto* v = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  auto* Label29 = new QLabel(QStringLiteral("Codice:"), this);
  Label29->setObjectName("Label29");
  text1 = new CampoArticolo(TastiArticolo::F5F6F7, this);
  text1->setObjectName("text1");
  text1->setMaxLength(13);
  riga->addWidget(Label29);
  riga->addWidget(text1);
  riga->addStretch();
  v->addLayout(riga);
  TabPro1 = new QTabWidget(this);
  TabPro1->setObjectName("TabPro1");
  // The pages are created without a parent and the tab widget takes ownership of them as they are
  // added.
  TabPro1->addTab(crea_parametri(), QStringLiteral("Parametri"));
  TabPro1->addTab(crea_contabile(), QStringLiteral("Contabile"));
  TabPro1->addTab(crea_listini(), QStringLiteral("Listini"));
  TabPro1->addTab(crea_statistiche(), QStringLiteral("Statistiche"));
  TabPro1->addTab(crea_grafici(), QStringLiteral("Grafici"));
  TabPro1->addTab(crea_immagine(), QStringLiteral("Immagine"));
  v->addWidget(TabPro1);
  // Needs TabPro1 to exist, so it cannot move above its creation.
  colora_schede();

  connect(text1, &CampoArticolo::controllo_richiesto, this, &VISMAG::carica_articolo);
  connect(text1, &CampoArticolo::lista_chiusa, this, &VISMAG::carica_articolo);
  // The filter sees the keys of text1 before the field does. It lets Return load the article and
  // the arrows change it.
  text1->installEventFilter(this);
  installa_tasti_finestra(this, true);
  adjustSize();
  centra_finestra(this, 8);
}

// Finds a label by object name anywhere below `w`, and gives null when there is none. Callers that
// pass a fixed name such as "Label2" use the result unchecked, so those names must stay as the
// tabs set them.
QLabel* VISMAG::valore(QWidget* w, const QString& nome) { return w->findChild<QLabel*>(nome); }

QWidget* VISMAG::crea_parametri() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  // Two captions per row pair, left then right, each with its value underneath. The sixth entry
  // has i = 5, so its caption is at row 4, column 1 and its value at row 5.
  const struct {
    const char* nome;
    const char* testo;
    const char* valore;
  } campi[] = {
      {"Label1", "Codice articolo", "Label2"},    {"Label3", "Codice a barre", "Label4"},
      {"Label5", "Codice fornitore", "Label6"},   {"Label7", "Descrizione", "Label8"},
      {"Label9", "Descrizione alternativa/aggiuntiva", "Label10"},
      {"Label13", "U.M.", "Label14"},             {"Label19", "Cod. Iva", "Label20"},
      {"Label23", "Categoria", "Label24"},        {"Label27", "Campo libero 1", "Label25"},
      {"Label28", "Campo libero 2", "Label26"},
  };
  int i = 0;
  for (const auto& c : campi) {
    vismag_coppia(w, g, (i / 2) * 2, i % 2, c.nome, QString::fromUtf8(c.testo), c.valore, true);
    ++i;
  }
  // The ten entries fill rows 0 to 9. The empty row 10 takes the spare height and keeps them
  // together at the top.
  g->setRowStretch(10, 1);
  return w;
}

QWidget* VISMAG::crea_contabile() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  auto* Label54 = new QLabel(QStringLiteral("Valore"), w);
  Label54->setObjectName("Label54");
  g->addWidget(Label54, 0, 2);
  // A null last entry means that the row has a quantity but no amount. The row order here is the
  // order on screen.
  const struct {
    const char* nome;
    const char* testo;
    const char* quantita;
    const char* valore;
  } righe[] = {
      {"Label30", "Esist. iniziale:", "Label32", nullptr}, {"Label31", "Carico:", "Label33", "Label50"},
      {"Label41", "Reso clienti:", "Label34", "Label51"},  {"Label42", "Scarico:", "Label35", "Label52"},
      {"Label43", "Reso fornit.:", "Label36", "Label53"},  {"Label44", "Esistenza:", "Label37", nullptr},
      {"Label45", "Impegnato:", "Label38", nullptr},       {"Label46", "Ordinato:", "Label39", nullptr},
      {"Label47", "Disponibilità:", "Label40", nullptr},   {"Label49", "Scorta:", "Label48", nullptr},
  };
  int r = 1;
  for (const auto& c : righe) {
    vismag_coppia(w, g, r, 0, c.nome, QString::fromUtf8(c.testo), c.quantita, false)->setAlignment(Qt::AlignRight);
    // Column 2, headed by Label54, gets a label only for the rows that have an amount.
    if (c.valore != nullptr) {
      auto* l = new QLabel(w);
      l->setObjectName(QString::fromLatin1(c.valore));
      l->setFrameShape(QFrame::StyledPanel);
      l->setAlignment(Qt::AlignRight);
      l->setMinimumWidth(120);
      g->addWidget(l, r, 2);
    }
    ++r;
  }
  // These stand to the right of the quantities, in columns 3 and 4, starting again from row 1.
  const struct {
    const char* nome;
    const char* testo;
    const char* valore;
  } prezzi[] = {
      {"Label59", "Ultimo prezzo acq.:", "Label56"}, {"Label55", "Prezzo medio acq.:", "Label58"},
      {"Label57", "Prezzo medio vend.:", "Label60"}, {"Label61", "Ultima data acq.:", "Label63"},
      {"Label62", "Ultima data vend.:", "Label64"},
  };
  int p = 1;
  for (const auto& c : prezzi)
    vismag_coppia(w, g, p++, 3, c.nome, QString::fromUtf8(c.testo), c.valore, false)->setAlignment(Qt::AlignRight);
  return w;
}

QWidget* VISMAG::crea_listini() {
  auto* area = new QScrollArea;
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  for (int i = 1; i <= 50; ++i) {
    // Ten lists to a column, each taking two grid columns for number and price. List 23 gives row
    // 2 and columns 4 and 5.
    const int riga = (i - 1) % 10, colonna = ((i - 1) / 10) * 2;
    g->addWidget(new QLabel(QStringLiteral("%1°").arg(i), w), riga, colonna);
    auto* l = new QLabel(w);
    l->setObjectName(vismag_nome("listino", i));
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight);
    l->setMinimumWidth(100);
    g->addWidget(l, riga, colonna + 1);
  }
  area->setWidget(w);
  area->setWidgetResizable(true);
  return area;
}

QWidget* VISMAG::crea_statistiche() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  auto* g = new QGridLayout;
  // The years are read as the window is built, here and for the chart's sets. The captions keep
  // them for as long as the window is open, and Command5_click copies them from these labels.
  Label66 = new QLabel(anno_lavoro, w);
  Label66->setObjectName("Label66");
  Label71 = new QLabel(anno_precedente(), w);
  Label71->setObjectName("Label71");
  g->addWidget(Label66, 0, 1, 1, 2, Qt::AlignCenter);
  g->addWidget(Label71, 0, 3, 1, 2, Qt::AlignCenter);
  const char* const teste[] = {"Quantità", "Valore", "Quantità", "Valore"};
  for (int c = 0; c < 4; ++c) g->addWidget(new QLabel(QString::fromUtf8(teste[c]), w), 1, c + 1, Qt::AlignCenter);
  // The order must match the name array below and the headings: quantity and value of the working
  // year, then of the previous one.
  std::array<QLabel*, 13>* colonne[] = {&A1, &B1, &A2, &B2};
  const char* const nomi[] = {"A1", "B1", "A2", "B2"};
  for (int i = 1; i <= 13; ++i) {
    // Twelve rows carry a month name; the thirteenth has figures but no caption. The month list is
    // read from index 1.
    if (i <= 12) g->addWidget(new QLabel(nomi_mesi.value(i) + QLatin1Char(':'), w), i + 1, 0);
    for (int c = 0; c < 4; ++c) {
      auto* l = new QLabel(w);
      l->setObjectName(vismag_nome(nomi[c], i));
      l->setFrameShape(QFrame::StyledPanel);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->setMinimumWidth(110);
      g->addWidget(l, i + 1, c + 1);
      (*colonne[c])[size_t(i - 1)] = l;
    }
  }
  v->addLayout(g);
  auto* comandi = new QHBoxLayout;
  Option1 = new QRadioButton(QStringLiteral("Venduto"), w);
  Option1->setObjectName("Option1");
  Option1->setChecked(true);
  Option2 = new QRadioButton(QStringLiteral("Acquistato"), w);
  Option2->setObjectName("Option2");
  auto* command2 = new QPushButton(QStringLiteral("&Carica dati"), w);
  command2->setObjectName("command2");
  auto* Command5 = new QPushButton(QStringLiteral("C&opia"), w);
  Command5->setObjectName("Command5");
  Command5->setToolTip(QStringLiteral("Copia dati nel foglio elettronico"));
  for (QWidget* c : std::initializer_list<QWidget*>{Option1, Option2, command2, Command5}) comandi->addWidget(c);
  comandi->addStretch();
  v->addLayout(comandi);
  // Changing between sold and bought empties the table, because the figures in it belong to the
  // other choice and Command5_click labels the copy with the button now checked.
  connect(Option1, &QRadioButton::clicked, this, &VISMAG::svuota_statistiche);
  connect(Option2, &QRadioButton::clicked, this, &VISMAG::svuota_statistiche);
  connect(command2, &QPushButton::clicked, this, &VISMAG::command2_click);
  connect(Command5, &QPushButton::clicked, this, &VISMAG::Command5_click);
  return w;
}

QWidget* VISMAG::crea_grafici() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  auto* serie = new QBarSeries;
  serie_[0] = new QBarSet(anno_lavoro);
  serie_[1] = new QBarSet(anno_precedente());
  for (QBarSet* s : serie_) {
    // Twelve zeros create the places that disegna_grafico and azzera_grafico later replace by
    // index; without them there would be nothing to replace.
    for (int m = 0; m < 12; ++m) *s << 0;
    // The series takes ownership of the sets, the chart that of the series and the axes, and the
    // view that of the chart. serie_ only keeps pointers for updating the bars.
    serie->append(s);
  }
  auto* chart = new QChart;
  // The axes write their numbers the Italian way, whatever the system's.
  chart->setLocalizeNumbers(true);
  chart->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
  chart->addSeries(serie);
  auto* mesi = new QBarCategoryAxis;
  for (const QString& m : mesi_grafico()) mesi->append(m);
  // An axis must belong to the chart before the series is attached to it, and the series must have
  // been added as well.
  chart->addAxis(mesi, Qt::AlignBottom);
  serie->attachAxis(mesi);
  auto* asse = new QValueAxis;
  chart->addAxis(asse, Qt::AlignLeft);
  serie->attachAxis(asse);
  chart->legend()->setAlignment(Qt::AlignBottom);
  VtChart1 = new QChartView(chart, w);
  VtChart1->setObjectName("VtChart1");
  VtChart1->setRenderHint(QPainter::Antialiasing);
  VtChart1->setMinimumSize(560, 320);
  VtChart1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(VtChart1, &QWidget::customContextMenuRequested, this, &VISMAG::mostra_menu_grafico);
  v->addWidget(VtChart1);
  auto* opzioni = new QHBoxLayout;
  // These two buttons have a different parent from Option1 and Option2, so each pair excludes only
  // its own partner.
  Option3 = new QRadioButton(QStringLiteral("Quantità"), w);
  Option3->setObjectName("Option3");
  Option3->setChecked(true);
  option4 = new QRadioButton(QStringLiteral("Valore"), w);
  option4->setObjectName("option4");
  opzioni->addWidget(Option3);
  opzioni->addWidget(option4);
  opzioni->addStretch();
  v->addLayout(opzioni);
  // `clicked` answers the user and not setChecked, so code that checks a button must draw the
  // chart itself.
  connect(Option3, &QRadioButton::clicked, this, [this] { disegna_grafico(false); });
  connect(option4, &QRadioButton::clicked, this, [this] { disegna_grafico(true); });
  return w;
}

void VISMAG::mostra_menu_grafico(const QPoint& p) {
  QMenu PopMenu2(this);
  PopMenu2.setObjectName("PopMenu2");
  for (const char* voce : {"Grafico a barre", "Grafico a linee", "Copia", "Stampa"})
    PopMenu2.addAction(QString::fromLatin1(voce));
  PopMenu2.exec(VtChart1->mapToGlobal(p));
}

QWidget* VISMAG::crea_immagine() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  Picture1 = new QLabel(w);
  Picture1->setObjectName("Picture1");
  Picture1->setMinimumSize(240, 180);
  Picture1->setAlignment(Qt::AlignCenter);
  v->addWidget(Picture1);
  return w;
}

void VISMAG::colora_schede() {
  const double stile = param_lettura.stile_sfondo;
  // Any other style keeps the default colours. The test also keeps the index below within the
  // three entries.
  if (stile != 1 && stile != 2 && stile != 3) return;
  static const unsigned colori[] = {0xF7F0D7, 0xFFD3BD, 0xE0E0E0};
  const unsigned c = colori[int(stile) - 1];
  QPalette pal = TabPro1->palette();
  // The lowest byte is red and the highest of the three is blue: 0xFFD3BD gives red 0xBD, green
  // 0xD3 and blue 0xFF.
  pal.setColor(QPalette::Window, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  TabPro1->setPalette(pal);
  // The palette's window colour is painted only if the widget fills its own background.
  TabPro1->setAutoFillBackground(true);
}

bool VISMAG::eventFilter(QObject* o, QEvent* e) {
  // Only key presses in text1 are taken. Returning true stops the field from also handling the
  // key; any other key goes on as usual.
  if (o == text1 && e->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        carica_articolo();
        return true;
      case Qt::Key_Down:
        scorri(true);
        return true;
      case Qt::Key_Up:
        scorri(false);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(o, e);
}

void VISMAG::carica_articolo() {
  azzera_riga_aiuto();
  const QString codice = text1->text();
  // A successful load leaves the field empty, so a check that comes when the field is left ends
  // here and the card stays.
  if (codice.isEmpty()) return;
  const Ricerca r = leggi_articolo(codice);
  if (!r.trovato()) {
    if (r.assente()) messaggi().beep();  // a failure was told
    rimetti_focus(text1);
    return;
  }
  // A copy of the shared record, so that the picture's name at the end is still this article's,
  // whatever is read in between.
  const RecArticolo a = ma_lettura;
  // The map's keys are object names of labels and its values the texts to show. A key without a
  // label is passed over.
  const QMap<QString, QString> testi = testi_scheda_articolo(a);
  for (auto i = testi.cbegin(); i != testi.cend(); ++i)
    if (QLabel* l = valore(this, i.key())) l->setText(i.value());
  // The table and the chart still hold the previous article's figures. They are emptied, not read
  // again, until the user asks for the data.
  svuota_statistiche();
  azzera_grafico();
  text1->clear();
  text1->setFocus();
  mostra_immagine(a.immagine);
}

void VISMAG::mostra_immagine(const QString& nome) {
  // Only a plain file name of the pictures folder is looked at.
  const QString percorso = percorso_immagine(nome);
  QPixmap p;
  if (!percorso.isEmpty() && p.load(percorso)) {
    Picture1->setPixmap(p);
    return;
  }
  // Without a picture, or when it cannot be loaded, the label is emptied so that the previous
  // article's picture does not stay.
  Picture1->setPixmap(QPixmap());
}

void VISMAG::scorri(bool successivo) {
  // Starts from the code on the card, not from text1, which is empty after a load. With no
  // neighbour nothing changes; otherwise the code goes through text1 and the same load as a typed
  // one.
  const std::optional<QString> codice = articolo_adiacente(valore(this, "Label2")->text(), successivo);
  if (!codice) return;
  text1->setText(*codice);
  carica_articolo();
}

Statistica VISMAG::statistica() const { return Option2->isChecked() ? Statistica::Acquistato : Statistica::Venduto; }

void VISMAG::command2_click() {
  setCursor(Qt::WaitCursor);
  // Kept in the member so that the quantity and value buttons can redraw without another read. The
  // figures are for the article on the card and for the choice of sold or bought at this moment.
  figure_ = statistica_articolo(valore(this, "Label2")->text(), statistica());
  const ColonneStatistica questo = testi_statistica(figure_.anno);
  const ColonneStatistica prec = testi_statistica(figure_.precedente);
  for (size_t i = 0; i < 13; ++i) {
    A1[i]->setText(questo.quantita[i]);
    B1[i]->setText(questo.valore[i]);
    A2[i]->setText(prec.quantita[i]);
    B2[i]->setText(prec.valore[i]);
  }
  // Checking the button does not emit `clicked`, so the chart is drawn by the next call. Button
  // and chart then agree on quantities.
  Option3->setChecked(true);
  disegna_grafico(false);
  unsetCursor();
}

void VISMAG::disegna_grafico(bool valori) {
  const std::array<double, 12> p[2] = {punti_grafico(figure_.anno, valori),
                                        punti_grafico(figure_.precedente, valori)};
  // Both start at 0, so the range takes in the zero line even if all points lie on one side of it.
  double minimo = 0, massimo = 0;
  for (int c = 0; c < 2; ++c)
    for (int m = 0; m < 12; ++m) {
      // Points are replaced in place, which keeps the sets and their legend.
      serie_[size_t(c)]->replace(m, p[c][size_t(m)]);
      minimo = std::min(minimo, p[c][size_t(m)]);
      massimo = std::max(massimo, p[c][size_t(m)]);
    }
  const auto assi = VtChart1->chart()->axes(Qt::Vertical);
  auto* asse = assi.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(assi.first());
  if (!asse) return;
  if (valori) {
    // Amounts: two decimals, five ticks.
    asse->setTickType(QValueAxis::TicksFixed);
    asse->setTickCount(5);
    asse->setLabelFormat(QStringLiteral("%.2f"));
    // When all points are zero the range becomes 0 to 1, since an axis needs some height. With a
    // top of 8 the five ticks fall at 0, 2, 4, 6 and 8.
    asse->setRange(minimo, massimo > minimo ? massimo : minimo + 1);
  } else {
    // Quantities: whole steps from 0, about five of them.
    const double basso = std::floor(minimo);
    const double alto = std::max(std::ceil(massimo), basso + 1);
    asse->setLabelFormat(QStringLiteral("%.0f"));
    asse->setTickType(QValueAxis::TicksDynamic);
    asse->setTickAnchor(0);
    // From -4 to 12 the span of 16 gives 3.2, rounded up to 4, so the ticks are -4, 0, 4, 8 and
    // 12. The step is never under 1, because the labels have no decimals and smaller steps would
    // repeat them.
    asse->setTickInterval(std::max(1.0, std::ceil((alto - basso) / 5)));
    asse->setRange(basso, alto);
  }
}

void VISMAG::azzera_grafico() {
  for (QBarSet* s : serie_)
    for (int m = 0; m < 12; ++m) s->replace(m, 0);
  const auto assi = VtChart1->chart()->axes(Qt::Vertical);
  // With every bar at zero the axis still gets a range of some height.
  if (!assi.isEmpty()) assi.first()->setRange(0, 1);
}

std::array<double, 12> VISMAG::punti(int colonna) const {
  std::array<double, 12> p{};
  // Reads back from the bars themselves, so it gives what the chart shows and not what figure_
  // holds. `colonna` must be 0 or 1.
  for (int m = 0; m < 12; ++m) p[size_t(m)] = serie_[size_t(colonna)]->at(m);
  return p;
}

void VISMAG::svuota_statistiche() {
  for (auto* colonna : {&A1, &B1, &A2, &B2})
    for (QLabel* l : *colonna) l->clear();
}

void VISMAG::Command5_click() {
  // Takes the texts from the labels and not from figure_, so the sheet gets what the table shows,
  // with empty cells where it has been cleared.
  auto colonna = [](const std::array<QLabel*, 13>& q, const std::array<QLabel*, 13>& v) {
    ColonneStatistica c;
    for (size_t i = 0; i < 13; ++i) {
      c.quantita[i] = q[i]->text();
      c.valore[i] = v[i]->text();
    }
    return c;
  };
  FoglioDati* foglio_report = inizia_foglio_report(param_lettura.usa_excel);
  // Without a sheet there is nothing to fill or to conclude.
  if (!foglio_report) return;
  FoglioDati& foglio = *foglio_report;
  foglio_statistica(foglio, statistica(), valore(this, "Label2")->text(), valore(this, "Label8")->text(),
                    Label66->text(), Label71->text(), colonna(A1, B1), colonna(A2, B2));
  // Must get the same setting as the call that began the sheet.
  concludi_foglio_report(param_lettura.usa_excel);
}

void VISMAG::closeEvent(QCloseEvent* e) {
  // The help line belongs to the shell and outlives this window, so its text is removed here.
  azzera_riga_aiuto();
  QWidget::closeEvent(e);
}

}  // namespace tarvo
