/*
 * Edits the tab captions and colours of the notebook or the card box in a modal dialog.
 * crea_controlli builds the rows, riempi loads the stored settings into them, and conferma
 * collects them again and writes them. The widgets themselves hold the edited state: a chosen
 * colour lives only in the palette of its swatch until OK. letti_ ties the steps together, since
 * conferma writes only after a riempi that succeeded.
 */
#include "office/finestre/parnote.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/record/note.h"
#include "duedates/finestre/campi.h"
#include "office/finestre/note.h"
#include "office/note.h"
#include "shell/centratura.h"

namespace tarvo {

namespace {

// getColor returns an invalid colour when the user cancels; c then stays as it was.
bool parnote_colore_predefinito(QWidget* w, QColor& c) {
  const QColor scelto = QColorDialog::getColor(c, w, QStringLiteral("Colore"));
  if (!scelto.isValid()) return false;
  c = scelto;
  return true;
}

// The swatch's Window colour is where a row's colour is kept: colora writes it, and conferma reads
// it back through here.
QColor sfondo(const QLabel* l) { return l->palette().color(QPalette::Window); }

void colora(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::Window, c);
  l->setPalette(p);
}

}  // namespace

// One function shared by both kinds of dialog, set at first use to the system dialog. It is
// returned by reference, so assigning to it replaces the dialog for every later choice.
PARNOTE::DialogoColore& PARNOTE::dialogo_colore() {
  static DialogoColore d = parnote_colore_predefinito;
  return d;
}

PARNOTE::PARNOTE(bool notecards, QWidget* parent) : QDialog(parent), notecards_(notecards) {
  setObjectName(notecards ? "PARNOTE2" : "PARNOTE1");
  setWindowTitle(notecards ? QStringLiteral("Parametri Notecards") : QStringLiteral("Parametri Notebook"));
  setModal(true);
  crea_controlli();
  // Needs the rows already built, since riempi walks righe_. False here makes the first OK read
  // again instead of storing.
  letti_ = riempi();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 2);
}

void PARNOTE::crea_controlli() {
  const int n = notecards_ ? note::SCHEDE_NOTECARDS : note::SCHEDE_NOTEBOOK;
  // Object names differ by kind: the third row has colore1_3, text1_3 and Option1_3 in the
  // notebook, colore2_3, text2_3 and Option10_3 in the card box.
  const QString c = notecards_ ? QStringLiteral("2") : QStringLiteral("1");
  const QString bianco = notecards_ ? QStringLiteral("Option10") : QStringLiteral("Option1");
  const QString nero = notecards_ ? QStringLiteral("Option20") : QStringLiteral("Option2");
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("Colore"), this), 0, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Etichetta"), this), 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Colore etichetta"), this), 0, 4, 1, 2);
  auto nuovo_colore = [this](const QString& nome) {
    auto* l = new QLabel(this);
    l->setObjectName(nome);
    // Without this the label would not paint its Window colour and the swatch would not show it.
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
    l->setMinimumSize(40, 20);
    return l;
  };
  for (int i = 1; i <= n; ++i) {
    Riga r;
    g->addWidget(new QLabel(QString::number(i), this), i, 0);
    r.colore = nuovo_colore(QStringLiteral("colore%1_%2").arg(c).arg(i));
    r.pulsante = new QPushButton(QStringLiteral("..."), this);
    r.pulsante->setObjectName(QStringLiteral("command%1_%2").arg(c).arg(i));
    r.pulsante->setMaximumWidth(30);
    r.testo = new QLineEdit(this);
    r.testo->setObjectName(QStringLiteral("text%1_%2").arg(c).arg(i));
    r.bianco = new QRadioButton(QStringLiteral("Bianco"), this);
    r.bianco->setObjectName(QStringLiteral("%1_%2").arg(bianco).arg(i));
    r.nero = new QRadioButton(QStringLiteral("Nero"), this);
    r.nero->setObjectName(QStringLiteral("%1_%2").arg(nero).arg(i));
    // All the radio buttons share the dialog as parent and would exclude one another across rows;
    // a group for each row limits the choice to its own pair.
    auto* gruppo = new QButtonGroup(this);
    gruppo->addButton(r.bianco);
    gruppo->addButton(r.nero);
    // Black is the starting choice, so a stored code other than 1 or 2 still leaves one button
    // ticked.
    r.nero->setChecked(true);
    g->addWidget(r.colore, i, 1);
    g->addWidget(r.pulsante, i, 2);
    g->addWidget(r.testo, i, 3);
    g->addWidget(r.bianco, i, 4);
    g->addWidget(r.nero, i, 5);
    connect(r.pulsante, &QPushButton::clicked, this, [this, i] { scegli_colore(i); });
    // Rows are appended in order, so row i sits at righe_[i - 1], which colore and riempi count
    // on.
    righe_.push_back(r);
  }
  v->addLayout(g);
  if (!notecards_) {
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Colore copertina"), this));
    Label22 = nuovo_colore(QStringLiteral("Label22"));
    h->addWidget(Label22);
    auto* b = new QPushButton(QStringLiteral("..."), this);
    b->setObjectName("command8");
    b->setMaximumWidth(30);
    h->addWidget(b);
    h->addStretch();
    connect(b, &QPushButton::clicked, this, [this] { scegli_colore(0); });
    v->addLayout(h);
  }
  auto* h = new QHBoxLayout;
  h->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("command5");
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName("Command6");
  h->addWidget(ok);
  h->addWidget(annulla);
  v->addLayout(h);
  connect(ok, &QPushButton::clicked, this, &PARNOTE::conferma);
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
}

bool PARNOTE::riempi() {
  // A failed read is told there; the rows then show what was read before,
  // which is never stored as the settings.
  const bool letti = !note::leggi_param_notes().fallita();
  const RecParamNotes& p = parnot_lettura;
  for (size_t k = 0; k < righe_.size(); ++k) {
    // The vector counts from 0 and the settings arrays from 1: k = 0 shows entry 1.
    const size_t i = k + 1;
    const Riga& r = righe_[k];
    colora(r.colore, note::colore_qt(notecards_ ? p.colore_scheda_notecards[i] : p.colore_scheda_notebook[i]));
    r.testo->setText(notecards_ ? p.titolo_scheda_notecards[i] : p.titolo_scheda_notebook[i]);
    const int16_t codice = notecards_ ? p.colore_testo_notecards[i] : p.colore_testo_notebook[i];
    if (codice == 1) r.bianco->setChecked(true);
    if (codice == 2) r.nero->setChecked(true);
  }
  if (Label22) colora(Label22, note::colore_qt(p.colore_copertina));
  return letti;
}

// Row 0 is the cover, null in the card box, where Label22 is not created. Rows from 1 map to
// righe_[riga - 1]; a number outside the rows gives null.
QLabel* PARNOTE::colore(int riga) const {
  if (riga == 0) return Label22;
  return riga >= 1 && size_t(riga) <= righe_.size() ? righe_[size_t(riga - 1)].colore : nullptr;
}

void PARNOTE::scegli_colore(int riga) {
  QLabel* l = colore(riga);
  if (!l) return;
  QColor c = sfondo(l);
  // The choice only recolours the swatch; nothing is stored before conferma. An invalid colour is
  // ignored even if the dialog function returns true.
  if (dialogo_colore()(this, c) && c.isValid()) colora(l, c);
}

// After a failed read this click only reloads, even when the read now succeeds: the user sees the
// stored values first and presses OK again to write them.
void PARNOTE::conferma() {
  if (!letti_) {
    letti_ = riempi();
    return;
  }
  // One entry per row in tab order, with the caption colour coded 1 for white and 2 for black, the
  // codes that riempi and the notes window read.
  std::vector<note::RigaScheda> righe;
  for (const Riga& r : righe_)
    righe.push_back({note::valore_colore(sfondo(r.colore)), r.testo->text(), int16_t(r.bianco->isChecked() ? 1 : 2)});
  // The card box has no cover swatch and passes 0.
  const int32_t copertina = Label22 ? note::valore_colore(sfondo(Label22)) : 0;
  if (!note::conferma_param_notes(!notecards_, righe, copertina)) return;
  // With no window of this kind open there is nothing to refresh; NOTES::apri lays the settings
  // out when one opens.
  if (NOTES* w = NOTES::aperta(notecards_)) w->disponi_schede();
  accept();
}

}  // namespace tarvo
