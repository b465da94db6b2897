/*
 * Shows the program's parameters on seven tabs and stores them on OK. The crea_ methods build the
 * controls, mostra_valori fills them from a ValoriParges and valori reads them back into one;
 * loading and storing are left to carica_parametri and salva_parametri. The controls themselves
 * hold what the user edits, while the two read flags and the F11 flag travel in members. An event
 * filter on the child widgets handles F11, the keypad comma and the check of the sub-account
 * fields. After a save the main window is adjusted and this one closes.
 */
#include "params/finestre/parges.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

#include "accounts/finestre/campo_conto.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/parametri.h"
#include "params/parametri.h"
#include "params/rete.h"
#include "platform/print/documento.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"
#include "shell/riga_aiuto.h"
#include "shell/sfondo_area.h"

namespace tarvo {

namespace {

// Shared by the whole process; while it is empty, cartella_programma answers with the folder of
// the running program.
QString cartella_programma_impostata;

// Creates a control under its parent and gives it its object name. The requires test drops the
// setText call for types that have none, such as QComboBox or QListWidget, so one template serves
// them too; a text passed for such a type is silently ignored.
template <class T> T* crea(QWidget* parent, const char* nome, const QString& testo = {}) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(nome));
  if constexpr (requires { w->setText(testo); })
    if (!testo.isEmpty()) w->setText(testo);
  return w;
}

// A number field: whole numbers 0 to 32767, what the record's whole-number
// fields hold (a key past it beeps, so nothing typed is cut at storing), or
// with `decimali` that many decimals after the comma.
QLineEdit* campo_numero(QWidget* parent, const char* nome, int decimali = 0) {
  auto* e = crea<CampoSelezionato>(parent, nome);
  if (decimali > 0)
    e->come_numero({.intere = 9, .decimali = decimali, .migliaia = true});
  else
    e->come_numero({.intere = 5, .minimo = 0, .massimo = std::numeric_limits<int16_t>::max()});
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(90);
  return e;
}

// Numbers are typed and shown in the Italian form ("1.234,56"). A text that
// is not a number in that form is read from its leading number, with a
// decimal point taken as such ("25.82" is 25.82, not 0).
const QLocale& italiano() {
  static const QLocale l(QLocale::Italian, QLocale::Italy);
  return l;
}

double numero(const QLineEdit* e) {
  bool ok = false;
  // The Italian reading comes first, so "1.234" is 1234 and "1.234,56" is 1234.56. Only a text it
  // refuses goes on to testo_a_numero.
  const double v = italiano().toDouble(e->text().trimmed(), &ok);
  if (ok) return v;
  QString testo = e->text();
  return testo_a_numero(testo);
}

// A whole number without the thousands point, as its field takes it.
void mostra_numero(QLineEdit* e, double v, int decimali = 0) {
  QLocale l = italiano();
  // 1234 is shown as "1234" in a whole-number field, but 1234.5 with two decimals as "1.234,50".
  // The whole-number fields of campo_numero are not set up for the thousands point.
  if (decimali <= 0) l.setNumberOptions(QLocale::OmitGroupSeparator);
  e->setText(l.toString(v, 'f', decimali > 0 ? decimali : 0));
}

// The colour as the record keeps it: red in the low byte, blue in the high.
QColor colore_da_long(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The inverse of colore_da_long: red 255, green 128, blue 0 give 0x0080FF. Alpha is dropped.
int32_t long_da_colore(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The colour goes into the label's palette, and valori reads it back from there: the label is the
// only place in the window that holds the chosen colour. The background has to be filled
// automatically, or the palette colour would not show.
void colora(QLabel* l, const QColor& c) {
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, c);
  l->setPalette(p);
}

}  // namespace

void Parges::imposta_cartella_programma(const QString& cartella) { cartella_programma_impostata = cartella; }

// The folder set through imposta_cartella_programma wins over the program's own; loading and
// saving both ask here, so they work on the same folder.
QString Parges::cartella_programma() {
  return cartella_programma_impostata.isEmpty() ? QCoreApplication::applicationDirPath()
                                                : cartella_programma_impostata;
}

Parges::Parges(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Parges");
  setWindowTitle(QStringLiteral("Parametri gestione"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The layout must exist before crea_schede and crea_comandi, which append to it through
  // layout(): the tabs first, the buttons under them.
  new QVBoxLayout(this);
  crea_schede();
  crea_comandi();
  imposta_menu_campi();
  // findChildren goes down through the whole tree as it stands now, so this has to follow the
  // building of the tabs. A control created later would get no filter, and F11 or the keypad comma
  // would not work there.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // The controls must all exist by now, since mostra_valori writes to them without testing the
  // pointers.
  mostra_valori(carica_parametri(cartella_programma()));
  colora_schede();
  adjustSize();
  centra_finestra(this, 8);
}

// The edit menu on the right button of the number, description and
// sub-account fields; the path fields and the margins have none.
void Parges::imposta_menu_campi() {
  // The sub-account fields Text30 and text900 open it by themselves.
  for (QLineEdit* e : {text1, text100, Text16, text50, text51, text800, TEXT901}) {
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
  }
  for (QLineEdit* e : {text350, text801, text802, TEXT700}) e->setContextMenuPolicy(Qt::NoContextMenu);
}

void Parges::crea_schede() {
  // The order of the calls below gives the tabs their indexes, from 0 for "Ambiente" to 6 for
  // "Excel".
  TabPro1 = crea<QTabWidget>(this, "TabPro1");
  layout()->addWidget(TabPro1);
  crea_ambiente();
  crea_stampante();
  crea_contabile();
  crea_rete();
  crea_documenti();
  crea_immagine();
  crea_excel();
  // Index 5 is the sixth call above, crea_immagine; moving or adding a tab before it means
  // changing this number. The page is disabled, not left out, because mostra_valori and valori
  // still use its controls, which carry the loaded values through to a save.
  TabPro1->setTabEnabled(5, false);  // "Immagine" is not offered
}

// The background styles tint the tabs.
void Parges::colora_schede() {
  static const QColor colori[] = {QColor(0xD7, 0xF0, 0xF7), QColor(0xC3, 0xE5, 0xF7), QColor(0xE0, 0xE0, 0xE0)};
  // Styles 1 to 3 take colori[0] to colori[2]; 0, no background, and values out of range leave the
  // tabs in their normal colour. The style is that of the live parameters, so choosing another
  // option does not tint the tabs at once.
  const int stile = static_cast<int>(param_lettura.stile_sfondo);
  if (stile < 1 || stile > 3) return;
  for (int i = 0; i < TabPro1->count(); ++i) {
    QWidget* scheda = TabPro1->widget(i);
    scheda->setAutoFillBackground(true);
    QPalette p = scheda->palette();
    p.setColor(QPalette::Window, colori[stile - 1]);
    scheda->setPalette(p);
  }
}

void Parges::crea_ambiente() {
  auto* p = new QWidget;
  auto* f = new QFormLayout(p);
  Label22 = crea<QLabel>(p, "Label22");
  Label22->setFixedSize(40, 20);
  Label22->setFrameShape(QFrame::Box);
  auto* command8 = crea<QPushButton>(p, "command8", QStringLiteral("..."));
  auto* riga = new QHBoxLayout;
  riga->addWidget(Label22);
  riga->addWidget(command8);
  riga->addStretch();
  f->addRow(QStringLiteral("Colore di sfondo programma:"), riga);
  connect(command8, &QPushButton::clicked, this, &Parges::scegli_colore);

  auto* stili = new QHBoxLayout;
  Option5 = crea<QRadioButton>(p, "Option5", QStringLiteral("Senza sfondo"));
  Option6 = crea<QRadioButton>(p, "Option6", QStringLiteral("Stile 1"));
  Option19 = crea<QRadioButton>(p, "Option19", QStringLiteral("Stile 2"));
  Option20 = crea<QRadioButton>(p, "Option20", QStringLiteral("Stile 3"));
  // Radio buttons with the same parent exclude one another unless they are in groups. This page
  // holds the four styles and the Notebook and Notecards pair, so each set needs its own group, or
  // choosing a style would clear the notes choice.
  auto* gruppo_stili = new QButtonGroup(p);
  for (auto* o : {Option5, Option6, Option19, Option20}) {
    gruppo_stili->addButton(o);
    stili->addWidget(o);
  }
  Option6->setChecked(true);
  f->addRow(stili);

  Check21 = crea<QCheckBox>(p, "Check21", QStringLiteral("Immagine sfondo programma"));
  Check11 = crea<QCheckBox>(p, "Check11", QStringLiteral("Mostra barra di stato"));
  Check12 = crea<QCheckBox>(p, "Check12", QStringLiteral("Mostra agenda all'avvio del programma"));
  Check3 = crea<QCheckBox>(p, "Check3", QStringLiteral("Completamento automatico descrizioni"));
  Check10 = crea<QCheckBox>(p, "Check10", QStringLiteral("Mostra Toolbar"));
  for (auto* c : {Check21, Check11, Check12, Check3, Check10}) f->addRow(c);

  Check6 = crea<QCheckBox>(p, "Check6", QStringLiteral("Blocco con screen saver:"));
  text350 = crea<QLineEdit>(p, "text350");
  auto* command3 = crea<QPushButton>(p, "command3", QStringLiteral("..."));
  auto* rigass = new QHBoxLayout;
  rigass->addWidget(text350);
  rigass->addWidget(command3);
  f->addRow(Check6, rigass);
  connect(command3, &QPushButton::clicked, this, [this] {
    // The chosen path goes into the edit field, so no label is passed; the dialog starts in the
    // program folder.
    scegli_file(text350, nullptr, QStringLiteral("Screen saver (*.scr)"), cartella_programma());
  });

  text800 = campo_numero(p, "text800");
  f->addRow(QStringLiteral("Segnalazione backup giorni:"), text800);
  text100 = campo_numero(p, "text100");
  f->addRow(QStringLiteral("Numero massimo descrizioni nelle finestre di ricerca:"), text100);

  auto* notes = new QHBoxLayout;
  Option3 = crea<QRadioButton>(p, "Option3", QStringLiteral("Notebook"));
  Option4 = crea<QRadioButton>(p, "Option4", QStringLiteral("Notecards"));
  // Second group on the same page, kept apart from the styles above.
  auto* gruppo_notes = new QButtonGroup(p);
  gruppo_notes->addButton(Option3);
  gruppo_notes->addButton(Option4);
  Option3->setChecked(true);
  notes->addWidget(Option3);
  notes->addWidget(Option4);
  f->addRow(notes);
  Check80 = crea<QCheckBox>(p, "Check80", QStringLiteral("Finestra alternativa Condizioni pagamento"));
  f->addRow(Check80);
  TabPro1->addTab(p, QStringLiteral("Ambiente"));
}

void Parges::crea_stampante() {
  auto* p = new QWidget;
  auto* f = new QFormLayout(p);
  Combo77 = crea<QComboBox>(p, "Combo77");
  Combo77->addItems(stampa::caratteri_stampa());  // the fonts as start-up sees them
  f->addRow(QStringLiteral("Carattere di stampa"), Combo77);
  f->addRow(new QLabel(QStringLiteral(
      "Il carattere non deve essere proporzionale (selezionare ad esempio il Courier New)"), p));
  text50 = campo_numero(p, "text50");
  f->addRow(QStringLiteral("Dimensione:"), text50);
  text51 = campo_numero(p, "text51");
  f->addRow(QStringLiteral("Numero righe per pagina:"), text51);
  text801 = campo_numero(p, "text801");
  f->addRow(QStringLiteral("Margine sinistro mm:"), text801);
  text802 = campo_numero(p, "text802");
  f->addRow(QStringLiteral("Margine alto mm:"), text802);
  Option10 = crea<QRadioButton>(p, "Option10", QStringLiteral("Orientamento verticale"));
  Option11 = crea<QRadioButton>(p, "Option11", QStringLiteral("Orientamento orizzontale"));
  auto* gruppo = new QButtonGroup(p);
  gruppo->addButton(Option10);
  gruppo->addButton(Option11);
  Option10->setChecked(true);
  f->addRow(Option10);
  f->addRow(Option11);
  Combo5 = crea<QComboBox>(p, "Combo5");
  // Editable, so a zoom that is not in the list can be typed; valori takes the text, not the
  // index.
  Combo5->setEditable(true);
  Combo5->addItems(voci_zoom());
  f->addRow(QStringLiteral("Zoom anteprima:"), Combo5);
  check1 = crea<QCheckBox>(p, "check1", QStringLiteral("Imposta stampante nell'emissione documenti"));
  f->addRow(check1);
  TabPro1->addTab(p, QStringLiteral("Stampante"));
}

void Parges::crea_contabile() {
  auto* p = new QWidget;
  auto* f = new QFormLayout(p);
  TEXT901 = campo_numero(p, "TEXT901");
  f->addRow(QStringLiteral("Aliquota r.a."), TEXT901);
  // The one number field built with decimals: up to nine digits before the comma, two after it,
  // with the thousands point. mostra_valori passes the same 2 when it fills it.
  text1 = campo_numero(p, "text1", 2);
  f->addRow(QStringLiteral("Importo minimo iva a debito:"), text1);
  Check33 = crea<QCheckBox>(p, "Check33",
                            QString::fromUtf8("Registrazione automatica costo iva indetraibile durante "
                                              "registrazione fattura d'acquisto"));
  f->addRow(Check33);
  check7 = crea<QCheckBox>(p, "check7",
                           QString::fromUtf8("Registrazione nello scadenzario rimesse dirette (importo "
                                             "negativo) della nota credito emessa dai documenti"));
  f->addRow(check7);
  // The two sub-account fields are name fields of the sottoconti: F5 lists
  // them, typing completes them.
  Text30 = new CampoConto(varianti::sottoconti(), {}, p);
  // Named by hand, because crea builds controls from a parent alone and CampoConto needs more
  // arguments. eventFilter recognises this field and text900 by their pointers and checks their
  // content when the focus leaves.
  Text30->setObjectName("Text30");
  f->addRow(new QLabel(QStringLiteral("Sottoconto al quale imputare i ricavi dall'emissione fatture:"), p));
  f->addRow(Text30);
  text900 = new CampoConto(varianti::sottoconti(), {}, p);
  text900->setObjectName("text900");
  f->addRow(new QLabel(
      QStringLiteral("Sottoconto al quale imputare la ritenuta acconto della fattura di vendita:"), p));
  f->addRow(text900);
  TabPro1->addTab(p, QStringLiteral("Contabile"));
}

void Parges::crea_rete() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  Option1 = crea<QRadioButton>(p, "Option1", QStringLiteral("Monoutente"));
  Option2 = crea<QRadioButton>(p, "Option2", QStringLiteral("Rete "));
  auto* gruppo = new QButtonGroup(p);
  gruppo->addButton(Option1);
  gruppo->addButton(Option2);
  Option1->setChecked(true);
  Label28 = crea<QLabel>(
      p, "Label28",
      QStringLiteral("Percorso completo del programma (%1) sul server").arg(nome_eseguibile()));
  Label29 = crea<QLabel>(p, "Label29");
  Label29->setFrameShape(QFrame::Panel);
  Label29->setFrameShadow(QFrame::Sunken);
  Label29->setMinimumWidth(320);
  Command9 = crea<QPushButton>(p, "Command9", QStringLiteral("Sfoglia"));
  auto* nota = crea<QLabel>(p, "Label2",
                            QStringLiteral("Dopo aver confermato riavviare  il programma per rendere "
                                           "effettiva la scelta"));
  auto* riga = new QHBoxLayout;
  riga->addWidget(Label29, 1);
  riga->addWidget(Command9);
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Label28}) l->addWidget(w);
  l->addLayout(riga);
  l->addWidget(nota);
  l->addStretch();
  // clicked comes from the user alone: a setChecked in code does not send it. mostra_valori
  // therefore calls aggiorna_rete itself after choosing the option.
  connect(Option1, &QRadioButton::clicked, this, &Parges::Option1_click);
  connect(Option2, &QRadioButton::clicked, this, &Parges::Option2_click);
  connect(Command9, &QPushButton::clicked, this, [this] {
    // arg replaces both "%1" marks with the program's file name, once as the description and once
    // as the pattern, so the dialog lists files of that name. The path goes into a label, which
    // the user cannot type in.
    scegli_file(nullptr, Label29, QStringLiteral("(%1) (%1)").arg(nome_eseguibile()), QDir::rootPath());
  });
  TabPro1->addTab(p, QStringLiteral("Rete"));
}

void Parges::crea_documenti() {
  auto* p = new QWidget;
  auto* f = new QFormLayout(p);
  Check5 = crea<QCheckBox>(p, "Check5", QStringLiteral("Segnalazione acustica inserimento riga"));
  Check4 = crea<QCheckBox>(p, "Check4", QStringLiteral("Lettore codice barre senza invio automatico"));
  f->addRow(Check5);
  f->addRow(Check4);
  Combo7 = crea<QComboBox>(p, "Combo7");
  // The texts are the values themselves: mostra_valori looks for the number as text and valori
  // turns the chosen text back into a number.
  Combo7->addItems({"2", "3", "4", "5"});
  f->addRow(QStringLiteral("Numero decimali prezzo unitario:"), Combo7);
  f->addRow(new QLabel(QStringLiteral("Tipo pagamento (documento)"), p));
  List2 = crea<QListWidget>(p, "List2");
  f->addRow(List2);
  Text16 = crea<QLineEdit>(p, "Text16");
  auto* command6 = crea<QPushButton>(p, "command6", QStringLiteral("Aggiungi"));
  auto* command7 = crea<QPushButton>(p, "command7", QStringLiteral("Elimina"));
  auto* riga = new QHBoxLayout;
  riga->addWidget(Text16, 1);
  riga->addWidget(command6);
  riga->addWidget(command7);
  f->addRow(riga);
  connect(command6, &QPushButton::clicked, this, &Parges::command6_click);
  connect(command7, &QPushButton::clicked, this, &Parges::command7_click);
  check70 = crea<QCheckBox>(p, "check70",
                            QString::fromUtf8("Inserimento automatico quantità '1' in emissione documenti"));
  f->addRow(check70);
  f->addRow(new QLabel(QStringLiteral("(Il programma deve essere       riavviato per rendere effettiva la scelta)"), p));
  TabPro1->addTab(p, QStringLiteral("Documenti"));
}

void Parges::crea_immagine() {
  auto* p = new QWidget;
  auto* f = new QFormLayout(p);
  TEXT700 = crea<QLineEdit>(p, "TEXT700");
  auto* command11 = crea<QPushButton>(p, "Command11", QStringLiteral("..."));
  auto* riga = new QHBoxLayout;
  riga->addWidget(TEXT700, 1);
  riga->addWidget(command11);
  f->addRow(QStringLiteral("Percorso"), riga);
  connect(command11, &QPushButton::clicked, this, &Parges::scegli_cartella_immagini);
  Option7 = crea<QRadioButton>(p, "Option7", QStringLiteral("JPEG"));
  Option8 = crea<QRadioButton>(p, "Option8", QStringLiteral("BMP"));
  Option9 = crea<QRadioButton>(p, "Option9", QStringLiteral("TIF"));
  auto* gruppo = new QButtonGroup(p);
  auto* formati = new QHBoxLayout;
  for (auto* o : {Option7, Option8, Option9}) {
    gruppo->addButton(o);
    formati->addWidget(o);
  }
  // A start choice, so that one format is marked before mostra_valori runs.
  Option7->setChecked(true);
  f->addRow(formati);
  Check17 = crea<QCheckBox>(p, "Check17", QStringLiteral("Registra immagine fattura acquisto"));
  Check18 = crea<QCheckBox>(p, "Check18", QStringLiteral("Registra immagine fattura vendita"));
  Check19 = crea<QCheckBox>(p, "Check19", QStringLiteral("Richiesta conferma"));
  for (auto* c : {Check17, Check18, Check19}) f->addRow(c);
  TabPro1->addTab(p, QStringLiteral("Immagine"));
}

void Parges::crea_excel() {
  auto* p = new QWidget;
  auto* f = new QFormLayout(p);
  Check25 = crea<QCheckBox>(p, "Check25",
                            QStringLiteral("Carica dati in Excel al posto del foglio elettronico di Tarvo"));
  f->addRow(Check25);
  f->addRow(new QLabel(QStringLiteral("Percorso completo del programma Excel.exe "), p));
  Label32 = crea<QLabel>(p, "Label32");
  Label32->setFrameShape(QFrame::Panel);
  Label32->setFrameShadow(QFrame::Sunken);
  auto* command12 = crea<QPushButton>(p, "Command12", QStringLiteral("Sfoglia"));
  auto* riga = new QHBoxLayout;
  riga->addWidget(Label32, 1);
  riga->addWidget(command12);
  f->addRow(riga);
  connect(command12, &QPushButton::clicked, this, [this] {
    // No filter and no start folder: files of every type are offered, and Qt chooses where the
    // dialog opens.
    scegli_file(nullptr, Label32, QString(), QString());
  });
  TabPro1->addTab(p, QStringLiteral("Excel"));
}

void Parges::crea_comandi() {
  auto* riga = new QHBoxLayout;
  auto* ok = crea<QPushButton>(this, "command1", QStringLiteral("OK"));
  auto* annulla = crea<QPushButton>(this, "Command2", QStringLiteral("&Annulla"));
  riga->addStretch();
  riga->addWidget(ok);
  riga->addWidget(annulla);
  // The cast is needed because QLayout has no addLayout; it holds as long as the constructor
  // installs a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  connect(ok, &QPushButton::clicked, this, &Parges::command1_click);
  connect(annulla, &QPushButton::clicked, this, &Parges::Command2_click);
}

// Fills the window from the given values, both at opening and when OK had to read the record
// again. What was typed before is overwritten, so call it only when the loaded values are meant to
// win.
void Parges::mostra_valori(const ValoriParges& v) {
  // The two flags say whether the network setting and the record were really read. valori hands
  // them back unchanged to salva_parametri, and command1_click stores nothing while
  // parametri_letti_ is false.
  rete_letta_ = v.rete_letta;
  parametri_letti_ = v.record_letto;
  colora(Label22, colore_da_long(v.colore_sfondo));
  QRadioButton* stili[] = {Option5, Option6, Option19, Option20};
  // The position in the array is the style number: 0 is Option5, 1 Option6, 2 Option19, 3
  // Option20. The clamp keeps a stored value such as 7 within the array, here as style 3. The same
  // numbers are written out again in valori, so change both together.
  stili[std::clamp(v.stile_sfondo, 0, 3)]->setChecked(true);
  Check21->setChecked(v.immagine_sfondo);
  Check11->setChecked(v.mostra_barra_stato);
  Check12->setChecked(v.agenda_avvio);
  Check3->setChecked(v.completamento);
  Check10->setChecked(v.mostra_toolbar);
  Check6->setChecked(v.blocco_screensaver);
  text350->setText(v.file_screensaver);
  mostra_numero(text800, v.giorni_backup);
  mostra_numero(text100, v.max_descrizioni);
  (v.notecards ? Option4 : Option3)->setChecked(true);
  Check80->setChecked(v.pagamenti_alternativa);

  // A font that is not in the list gives index -1: nothing is selected and valori then reads an
  // empty name.
  Combo77->setCurrentIndex(Combo77->findText(v.carattere, Qt::MatchExactly | Qt::MatchCaseSensitive));
  mostra_numero(text50, v.dimensione);
  mostra_numero(text51, v.righe_pagina);
  mostra_numero(text801, v.margine_sinistro);
  mostra_numero(text802, v.margine_alto);
  (v.orizzontale ? Option11 : Option10)->setChecked(true);
  Combo5->setCurrentIndex(Combo5->findText(v.zoom, Qt::MatchExactly | Qt::MatchCaseSensitive));
  // The combo is editable, so its text is separate from its index; with no matching entry the
  // field is emptied so that no other zoom is shown.
  if (Combo5->currentIndex() < 0) Combo5->setEditText(QString());
  check1->setChecked(v.imposta_stampante);

  mostra_numero(TEXT901, v.aliquota_ritenuta);
  mostra_numero(text1, v.iva_minima_debito, 2);
  Check33->setChecked(v.costo_iva_indetraibile);
  check7->setChecked(v.scadenze_nota_credito);
  Text30->setText(v.sottoconto_ricavi);
  text900->setText(v.sottoconto_ritenuta);

  (v.rete.rete ? Option2 : Option1)->setChecked(true);
  Label29->setText(v.rete.percorso);
  // The setChecked above sends no clicked signal, so the path controls are enabled or disabled
  // here.
  aggiorna_rete();

  Check5->setChecked(v.beep_riga);
  Check4->setChecked(v.lettore_barre);
  // A count outside 2 to 5 selects nothing, and valori reports that as 0.
  Combo7->setCurrentIndex(Combo7->findText(QString::number(v.decimali_prezzo)));
  // Emptied first, because a second load would otherwise add the payment types to those already
  // listed.
  List2->clear();
  List2->addItems(v.tipi_pagamento);
  check70->setChecked(v.quantita_automatica);

  TEXT700->setText(v.percorso_immagini);
  QRadioButton* formati[] = {Option7, Option8, Option9};
  // Formats count from 1 and the array from 0: 2 picks formati[1], BMP. An unset 0 is raised to 1,
  // JPEG, and anything above 3 becomes TIF.
  formati[std::clamp(v.formato_immagine, 1, 3) - 1]->setChecked(true);
  Check17->setChecked(v.immagine_acquisto);
  Check18->setChecked(v.immagine_vendita);
  Check19->setChecked(v.immagine_conferma);

  Check25->setChecked(v.usa_excel);
  Label32->setText(v.percorso_excel);
}

// The reverse of mostra_valori: a parameter added to one has to be added to the other, or a save
// would pass the default of ValoriParges in its place. It checks nothing; that happens in
// salva_parametri.
ValoriParges Parges::valori() const {
  ValoriParges v;
  v.colore_sfondo = long_da_colore(Label22->palette().color(QPalette::Window));
  // Option6, style 1, is the fallback, so the expression has a valid result even with no option
  // marked.
  v.stile_sfondo = Option5->isChecked() ? 0 : Option19->isChecked() ? 2 : Option20->isChecked() ? 3 : 1;
  v.immagine_sfondo = Check21->isChecked();
  v.mostra_barra_stato = Check11->isChecked();
  v.agenda_avvio = Check12->isChecked();
  v.completamento = Check3->isChecked();
  v.mostra_toolbar = Check10->isChecked();
  v.blocco_screensaver = Check6->isChecked();
  v.file_screensaver = text350->text();
  v.giorni_backup = numero(text800);
  v.max_descrizioni = numero(text100);
  v.notecards = Option4->isChecked();
  v.pagamenti_alternativa = Check80->isChecked();

  v.carattere = Combo77->currentText();
  v.dimensione = numero(text50);
  v.righe_pagina = numero(text51);
  v.margine_sinistro = numero(text801);
  v.margine_alto = numero(text802);
  v.orizzontale = Option11->isChecked();
  v.zoom = Combo5->currentText();
  v.imposta_stampante = check1->isChecked();

  v.aliquota_ritenuta = numero(TEXT901);
  v.iva_minima_debito = numero(text1);
  v.costo_iva_indetraibile = Check33->isChecked();
  v.scadenze_nota_credito = check7->isChecked();
  v.sottoconto_ricavi = Text30->text();
  v.sottoconto_ritenuta = text900->text();

  v.rete.rete = Option2->isChecked();
  v.rete.percorso = Label29->text();
  // These flags have no control on screen; they come from the last mostra_valori.
  v.rete_letta = rete_letta_;
  v.record_letto = parametri_letti_;
  v.riservato_64_spento = f11_;

  v.beep_riga = Check5->isChecked();
  v.lettore_barre = Check4->isChecked();
  v.decimali_prezzo = Combo7->currentIndex() < 0 ? 0 : Combo7->currentText().toInt();
  for (int i = 0; i < List2->count(); ++i) v.tipi_pagamento << List2->item(i)->text();
  v.quantita_automatica = check70->isChecked();

  v.percorso_immagini = TEXT700->text();
  // JPEG, format 1, is the fallback here, matching the numbers mostra_valori uses.
  v.formato_immagine = Option8->isChecked() ? 2 : Option9->isChecked() ? 3 : 1;
  v.immagine_acquisto = Check17->isChecked();
  v.immagine_vendita = Check18->isChecked();
  v.immagine_conferma = Check19->isChecked();

  v.usa_excel = Check25->isChecked();
  v.percorso_excel = Label32->text();
  return v;
}

void Parges::command1_click() {
  if (!parametri_letti_) {
    // The record could not be read when the window opened (told then): it
    // shows a copy kept from before, which is never stored over the record.
    // Read again: a failure is told once more; a good read shows the stored
    // parameters, and the next "OK" stores.
    const ValoriParges letti = carica_parametri(cartella_programma());
    // If this read fails too, the window and its flag stay as they are, and the next OK tries to
    // read once more.
    if (letti.record_letto) mostra_valori(letti);
    return;
  }
  // Not const: salva_parametri may put other values into v, and the lines after the save show them
  // from there.
  ValoriParges v = valori();
  const EsitoParges esito = salva_parametri(v, cartella_programma());
  // The substitutions the save made show in their fields.
  mostra_numero(text100, v.max_descrizioni);
  mostra_numero(text800, v.giorni_backup);
  Check19->setChecked(v.immagine_conferma);
  // A refusal with a valid network setting is taken to come from a sub-account. When the network
  // setting is the invalid part, the focus is left where it is.
  if (esito == EsitoParges::Rifiutato && rete_valida(v.rete)) {
    // A sub-account refused: its field takes the focus, its page in front,
    // whichever way "OK" was reached.
    if (Text30->text().isEmpty() || !sottoconto_accettabile(Text30->text()))
      rimetti_focus(Text30);
    else
      rimetti_focus(text900);
  }
  // Any other outcome keeps the window open with what was typed, so it can be corrected and
  // confirmed again.
  if (esito != EsitoParges::Salvato) return;
  // Before the close, and only after a save, because it shows the live parameters on the main
  // window.
  applica_finestra_principale();
  close();
}

// Nothing typed is stored. An F11 pressed before still holds in param_lettura, since tasto_f11
// writes there at once.
void Parges::Command2_click() { close(); }

void Parges::command6_click() {
  // A text of spaces alone counts as empty. The trimmed text is what enters the list; a
  // description already there is not looked for, so it can appear twice.
  if (Text16->text().trimmed().isEmpty()) {
    messaggi().beep();
    mostra_messaggio(QString::fromUtf8("Non è stata inserita la descrizione"), 48, QStringLiteral("Errore"));
    return;
  }
  List2->addItem(Text16->text().trimmed());
  Text16->clear();
  Text16->setFocus();
}

void Parges::command7_click() {
  const int riga = List2->currentRow();
  // A row can be current without being selected, so both are tested and a row not highlighted is
  // not removed by surprise. takeItem only detaches the item from the list and leaves it to the
  // caller, hence the delete.
  if (riga >= 0 && List2->currentItem() && List2->currentItem()->isSelected()) delete List2->takeItem(riga);
}

void Parges::Option1_click() { aggiorna_rete(); }
void Parges::Option2_click() { aggiorna_rete(); }

// Ties the path controls to the network option. In single-user mode they are greyed, but the path
// stays in the label and valori still returns it.
void Parges::aggiorna_rete() {
  const bool rete = Option2->isChecked();
  Command9->setEnabled(rete);
  Label28->setEnabled(rete);
  Label29->setEnabled(rete);
}

void Parges::scegli_colore() {
  const QColor c = QColorDialog::getColor(Label22->palette().color(QPalette::Window), this);
  // A cancelled dialog gives an invalid colour, and the label keeps the one it had.
  if (c.isValid()) colora(Label22, c);
}

// A cancelled dialog leaves the field as it was.
void Parges::scegli_file(QLineEdit* campo, QLabel* etichetta, const QString& filtro, const QString& cartella) {
  const QString f = QFileDialog::getOpenFileName(this, QString(), cartella, filtro);
  if (f.isEmpty()) return;
  // Qt answers with forward slashes; this gives the path the separators of the platform. Callers
  // pass the edit field or the label that takes it and null for the other.
  const QString percorso = QDir::toNativeSeparators(f);
  if (campo) campo->setText(percorso);
  if (etichetta) etichetta->setText(percorso);
}

// The folder choice SCANN2; a cancelled choice empties the field.
void Parges::scegli_cartella_immagini() {
  apri_finestra_per_nome(QStringLiteral("SCANN2"), true);
  // The result comes back through the global cartella_scelta, read once the call above has
  // returned.
  TEXT700->setText(cartella_scelta);
}

// A name that is not a sub-account beeps and takes the focus back. The field
// that loses the focus to that return is not checked in turn (campo_lasciato),
// or two wrong fields would take the focus from each other without end.
bool Parges::controlla_sottoconto(QLineEdit* campo) {
  // Tests the text as it stands in the field. eventFilter calls this when the focus leaves, and it
  // ignores the answer: the beep and the returned focus are the whole effect there.
  if (sottoconto_accettabile(campo->text())) return true;
  messaggi().beep();
  rimetti_focus(campo);
  return false;
}

// F11 switches off the reserved flag 64 in the live parameters, and in what
// "OK" stores.
void Parges::tasto_f11() {
  param_lettura.riservato_64 = 0;
  // Remembered apart from param_lettura because valori builds a new ValoriParges, which gets the
  // choice from here. It stays set as long as the window lives, also when mostra_valori loads the
  // values again.
  f11_ = true;
}

void Parges::keyPressEvent(QKeyEvent* e) {
  // Reached when the window itself has the focus; keys typed in a child are caught earlier by
  // eventFilter.
  if (e->key() == Qt::Key_F11) {
    tasto_f11();
    return;
  }
  QWidget::keyPressEvent(e);
}

bool Parges::eventFilter(QObject* o, QEvent* e) {
  // The window sees every key first: F11, and the decimal point of the
  // numeric keypad, which types the decimal comma.
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_F11) {
      tasto_f11();
      // True ends the event here; otherwise the key could travel up to keyPressEvent and be
      // handled a second time.
      return true;
    }
    // The modifier tells the keypad point from the one on the main keys, which is typed as it is.
    if (ke->key() == Qt::Key_Period && (ke->modifiers() & Qt::KeypadModifier)) {
      if (auto* campo = qobject_cast<QLineEdit*>(o)) {
        // insert replaces a selected text, as typing would, so "12" fully selected becomes ",".
        // Controls that are not line edits fall through and get the key as usual.
        campo->insert(QStringLiteral(","));
        return true;
      }
    }
  }
  // Help line for the two sub-account fields: shown when either takes the focus and cleared when
  // it leaves.
  if (e->type() == QEvent::FocusIn && (o == Text30 || o == text900)) mostra_aiuto_f5();
  if (e->type() == QEvent::FocusOut && (o == Text30 || o == text900)) {
    azzera_riga_aiuto();
    auto* fe = static_cast<QFocusEvent*>(e);
    // Leaving the window or its tab as a whole does not check the field.
    if (campo_lasciato(static_cast<QWidget*>(o), fe->reason())) controlla_sottoconto(static_cast<QLineEdit*>(o));
  }
  // The base class answers false, so focus events and ordinary keys still reach their control.
  return QWidget::eventFilter(o, e);
}

void Parges::applica_finestra_principale() {
  QMainWindow* principale = nullptr;
  // The main window is found by its object name among the top-level windows, so renaming it would
  // make this method quietly do nothing.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("MDIForm1")) principale = qobject_cast<QMainWindow*>(w);
  if (!principale) return;
  // Taken from param_lettura and not from the controls, so the main window shows the parameters in
  // force after the save.
  const ValoriParges v = valori_da_parametri(param_lettura);
  // The panels too are found by name; one that is not there is skipped.
  if (auto* stato = principale->findChild<QWidget*>(QStringLiteral("XPPanel3"))) stato->setVisible(v.mostra_barra_stato);
  if (principale->statusBar()) principale->statusBar()->setVisible(v.mostra_barra_stato);
  if (auto* barra = principale->findChild<QWidget*>(QStringLiteral("Picture5"))) barra->setVisible(v.mostra_toolbar);
  // The record just stored is the live copy: the picture or the colour.
  applica_sfondo_area(principale->findChild<QMdiArea*>());
}

}  // namespace tarvo
