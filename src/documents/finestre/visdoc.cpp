/*
 * Shows a stored document: its rows, its totals and, on a right click, its transport data.
 * da_chiave_ fixes how the record is found: by the type and number typed in the search part,
 * through visualvisdoc(), or by the global chiave_documento_scelto, through visualvisdoc1(). Both
 * end in mostra_documento(), which adds rows without emptying the list, so the display must be
 * cleared before them. The value labels are kept in valori_ under the number in their name, and
 * clearing and filling both go through that map.
 */
#include "documents/finestre/visdoc.h"
#include "core/base/testo.h"
#include "documents/finestre/opzioni_tipo.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "documents/visualizzazione_documento.h"
#include "duedates/finestre/campi.h"
#include "parties/scheda.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/intestazioni_colonne.h"

namespace tarvo {

using namespace documenti;

namespace {

// The amount labels, by number: caption label, caption, value label.
struct TotaleVisdoc {
  const char* didascalia;
  const char* testo;
  // Both the number in the label's name and its key in valori_: 12 gives "Label12" and
  // valori_[12].
  int valore;
};
const TotaleVisdoc TOTALI_VISDOC[] = {{"Label11", "Tot.merce:", 12}, {"Label28", "Sc. cassa:", 27},
                                      {"Label24", "Imp.:", 21},      {"Label25", "Iva:", 22},
                                      {"Label26", "Totale ", 23}};

const char* const DIDASCALIE_TRASPORTO_VISDOC[] = {"Porto:",     "A mezzo:",    "Vettore:", "N. colli:",
                                                   "Peso netto:", "Peso lordo:", "Data:",    "Ora:"};

QFont carattere_fisso_visdoc() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The system's fixed font stands in where Courier New is absent. The columns of the rows line up
  // by character, so the width must be fixed.
  f.setFamilies({QStringLiteral("Courier New"), f.family()});
  return f;
}

}  // namespace

VISDOC::~VISDOC() { scollega_campi(this); }

VISDOC::VISDOC(bool da_chiave, QWidget* parent) : QWidget(parent), da_chiave_(da_chiave) {
  setObjectName(da_chiave ? "VISDOC1" : "VISDOC");
  setWindowTitle(da_chiave ? QStringLiteral("Documento") : QStringLiteral("Visualizzazione documento"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  // Only crea_ricerca() creates the type options, the number field and Label3_, Label4_ and
  // Label5_. Code that uses them must not run in a window opened by key.
  if (!da_chiave_) crea_ricerca();
  crea_righe();
  crea_totali();
  crea_trasporto();
  installa_tasti_finestra(this, false);
  if (!da_chiave_) {
    // Done after every part is built, because Option_click() empties the list and the value
    // labels. Slot 6 must be in tipi_visualizzazione(), or operator[] would insert a null button.
    Option_[6]->setChecked(true);
    text3_->setFocus();  // the user types the number first
  }
  adjustSize();
  centra_finestra(this, da_chiave_ ? 4 : 8);
}

void VISDOC::crea_ricerca() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* tipi = new QGroupBox(this);
  std::vector<OpzioneTipo> opzioni;
  for (const TipoVisualizzazione& t : tipi_visualizzazione())
    opzioni.push_back({QLatin1String(t.controllo), QString::fromUtf8(t.testo), t.slot});
  Option_ = crea_opzioni_tipo(this, tipi, new QGridLayout(tipi), opzioni, "Label15",
                              [this](int slot) { Option_click(slot); });
  v->addWidget(tipi);
  auto* campi = new QGridLayout;
  campi->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Numero:")), 0, 0);
  text3_ = new CampoNumero(0, 0, 999999, this);
  text3_->setObjectName("text3");
  text3_->installEventFilter(this);
  // Leaving the number loads its document, and so does Enter, which keeps
  // the cursor in the field for the next number. The display is emptied
  // first, so a document loaded by Enter is not added twice by the leaving.
  connect(text3_, &CampoNumero::lasciato, this, [this] {
    if (text3_->text().isEmpty()) return;
    azzeravisdoc();
    visualvisdoc();
  });
  connect(text3_, &QLineEdit::returnPressed, this, [this] {
    if (text3_->text().isEmpty()) return;
    azzeravisdoc();
    visualvisdoc();
    // The next digit typed replaces the number just loaded.
    text3_->selectAll();
  });
  campi->addWidget(text3_, 0, 1);
  campi->addWidget(etichetta_nominata(this, "Label2", QStringLiteral("Data:")), 0, 2);
  Label3_ = etichetta_nominata(this, "Label3", QString());
  Label3_->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("00/00/00000")));
  campi->addWidget(Label3_, 0, 3);
  Label4_ = etichetta_nominata(this, "Label4", QStringLiteral("Cliente"));
  campi->addWidget(Label4_, 1, 0);
  Label5_ = etichetta_nominata(this, "Label5", QString());
  campi->addWidget(Label5_, 1, 1, 1, 3);
  campi->setColumnStretch(3, 1);
  v->addLayout(campi);
}

void VISDOC::crea_righe() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  const QFont fisso = carattere_fisso_visdoc();
  List1_ = new QListWidget(this);
  List1_->setObjectName("List1");
  List1_->setFont(fisso);
  // Measured with the list's own font, not the window's: room for 94 characters.
  List1_->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(94, QLatin1Char('0'))));
  // Mouse presses go to the viewport of a list and not to the list itself, so the filter is put
  // there.
  List1_->viewport()->installEventFilter(this);
  if (!da_chiave_) connect(List1_, &QListWidget::itemDoubleClicked, this, &VISDOC::List1_doppio_click);
  auto* Label10 = etichetta_nominata(this, "Label10", intestazione_righe_visualizzazione());
  v->addWidget(intestazioni_colonne(List1_, {{Label10, 0}}));
  v->addWidget(List1_, 1);
}

void VISDOC::crea_totali() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* riga = new QHBoxLayout;
  for (const TotaleVisdoc& t : TOTALI_VISDOC) {
    riga->addWidget(etichetta_nominata(this, t.didascalia, QString::fromUtf8(t.testo)));
    QLabel* l = etichetta_nominata(this, qPrintable(QStringLiteral("Label%1").arg(t.valore)), QString());
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("00.000.000,000")));
    riga->addWidget(l);
    valori_[t.valore] = l;
  }
  Label900_ = etichetta_nominata(this, "Label900", QStringLiteral("Importo r.a.:"));
  riga->addWidget(Label900_);
  QLabel* r = etichetta_nominata(this, "Label901", QString());
  r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  r->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("00.000.000,000")));
  riga->addWidget(r);
  valori_[901] = r;
  // The caption and its amount stay hidden until mostra_documento() shows a document with
  // con_ritenuta set.
  Label900_->hide();
  r->hide();
  riga->addStretch();
  v->addLayout(riga);
}

void VISDOC::crea_trasporto() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  trasporto_ = new QFrame(this);
  trasporto_->setObjectName(da_chiave_ ? "frame1" : "frame2");
  trasporto_->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(trasporto_);
  // Two blocks of four rows. For i = 5 the row is 1, the caption "Label34" is in column 2 and the
  // value "Label42" in column 3. The keys 37 to 44 do not meet those of the totals.
  for (int i = 0; i < 8; ++i) {
    g->addWidget(etichetta_nominata(trasporto_, qPrintable(QStringLiteral("Label%1").arg(29 + i)),
                                    QString::fromUtf8(DIDASCALIE_TRASPORTO_VISDOC[i])),
                 i % 4, (i / 4) * 2);
    QLabel* l = etichetta_nominata(trasporto_, qPrintable(QStringLiteral("Label%1").arg(37 + i)), QString());
    l->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QString(22, QLatin1Char('0'))));
    g->addWidget(l, i % 4, (i / 4) * 2 + 1);
    valori_[37 + i] = l;
  }
  // In the search window a right click on the frame still works: Qt passes a press the frame does
  // not handle on to the window, where mousePressEvent() toggles the panel.
  if (da_chiave_) trasporto_->installEventFilter(this);
  v->addWidget(trasporto_);
  trasporto_->hide();
}

// With no option checked the answer is 1; that includes a window without the search part, where
// the map is empty.
int VISDOC::slot() const {
  for (const auto& [s, o] : Option_)
    if (o->isChecked()) return s;
  return 1;
}

void VISDOC::svuota() {
  List1_->clear();
  for (auto& [n, l] : valori_) l->clear();
}

// For the window opened by key, which lacks the date and party labels that azzeravisdoc() clears
// as well.
void VISDOC::azzeravisdoc1() { svuota(); }

void VISDOC::azzeravisdoc() {
  svuota();
  Label3_->clear();
  Label5_->clear();
}

void VISDOC::Option_click(int s) {
  for (const TipoVisualizzazione& t : tipi_visualizzazione())
    if (t.slot == s) Label4_->setText(QString::fromUtf8(t.etichetta_parte));
  azzeravisdoc();
}

bool VISDOC::visualvisdoc1() {
  RecDocumento d;
  if (!leggi_documento_scelto(chiave_documento_scelto, d)) {
    // The window is set to delete itself on closing, so a caller that gets false must neither show
    // it nor keep a pointer to it.
    close();
    return false;
  }
  mostra_documento(d);
  return true;
}

// Tells whether the window is worth showing. The search window may open empty; the other must find
// its document first. Clearing before the load keeps a second call from adding the rows twice.
bool VISDOC::da_mostrare() {
  if (!da_chiave_) return true;
  azzeravisdoc1();
  return visualvisdoc1();
}

void VISDOC::visualvisdoc() {
  RecDocumento d;
  const int s = slot();
  if (!cerca_documento_per_numero(s, numero_visualizzazione(text3_->valore()), d)) {
    // The display was emptied before this call, so a miss leaves it blank, and the typed number is
    // not cleared.
    messaggi().beep();
    rimetti_focus(text3_);
    return;
  }
  // The slot searched also indexes the record's dates, so the date shown is the one held for that
  // type.
  Label3_->setText(ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data[s])));
  const ParteDocumento p = parte_documento(d);
  Label5_->setText(p.nome.left(29));
  Label4_->setText(etichetta_parte_documento(p.tipo_conto, QStringLiteral("Fornitore:")));
  mostra_documento(d);
}

void VISDOC::mostra_documento(const RecDocumento& d) {
  // The rows come with every "&" doubled; this list shows its text as it
  // is, so a row takes the single "&" of its description and its figures
  // stay under their headings.
  for (const QString& riga : righe_visualizzazione(d, static_cast<int>(param_lettura.decimali_prezzo)))
    List1_->addItem(dimezza_e(riga));
  const TotaliVisualizzazione t = totali_visualizzazione(d);
  valori_[12]->setText(t.merce);
  valori_[27]->setText(t.sconto_cassa);
  valori_[21]->setText(t.imponibile);
  valori_[22]->setText(t.iva);
  valori_[23]->setText(t.totale);
  valori_[901]->setText(t.ritenuta);
  Label900_->setVisible(t.con_ritenuta);
  valori_[901]->setVisible(t.con_ritenuta);
  const TrasportoVisualizzazione r = trasporto_visualizzazione(d);
  // The order must match DIDASCALIE_TRASPORTO_VISDOC: testi[5] is the gross weight and goes to
  // valori_[42], beside "Peso lordo:".
  const QString testi[] = {r.porto, r.mezzo, r.vettore, r.colli, r.peso_netto, r.peso_lordo, r.data, r.ora};
  for (int i = 0; i < 8; ++i) valori_[37 + i]->setText(testi[i]);
}

void VISDOC::List1_doppio_click() {
  // Only slots 6 and 9 go further. The choice is left in globals, and with a number of 0
  // mostra_immagine keeps its value.
  if (da_chiave_ || (slot() != 6 && slot() != 9)) return;
  numero_doc_immagine = 0;
  tipo_doc_immagine = 2;
  numero_doc_immagine = text3_->valore();
  // There is no document-image window to hand the document to.
  if (numero_doc_immagine != 0) mostra_immagine = 1;
}

// isHidden() tells the panel's own state, while isVisible() is also false when the window around
// it is not on screen.
void VISDOC::alterna_trasporto() { trasporto_->setVisible(trasporto_->isHidden()); }

bool VISDOC::eventFilter(QObject* o, QEvent* e) {
  if (o == text3_ && e->type() == QEvent::FocusIn) {
    // Entering the number field empties the display but leaves the number itself.
    azzeravisdoc();
  } else if ((o == List1_->viewport() || o == trasporto_) && e->type() == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    alterna_trasporto();
    // The press stops here. Passed on from the frame, it would reach mousePressEvent() and toggle
    // the panel back.
    return true;
  }
  return QWidget::eventFilter(o, e);
}

void VISDOC::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) alterna_trasporto();
  QWidget::mousePressEvent(e);
}

void VISDOC::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape) return QWidget::keyPressEvent(e);
  // Escape works in two steps: the first press hides an open transport panel, the next closes the
  // window.
  if (trasporto_->isVisible()) trasporto_->hide();
  else close();
}

}  // namespace tarvo
