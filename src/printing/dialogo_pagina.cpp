/*
 * Lets the user edit paper size and margins in centimetres while the page settings stay in twips.
 * The constructor builds the controls, fills them from the settings and only then connects the
 * signals. From there, every change of a box runs the validity check that switches "OK" on or off,
 * and the paper list and the two size boxes keep each other in step. The global settings are read
 * once at load and written only on "OK".
 */
#include "printing/dialogo_pagina.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/formato_pagina.h"
#include "core/base/numeri.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/registro_finestre.h"

namespace tarvo {
namespace {

// A measure of the page in centimetres with two decimals, a number field.
QLineEdit* pagina_campo(QWidget* parent, const char* nome) {
  auto* c = campo_numerico(parent, {.intere = 2, .decimali = 2});
  c->setObjectName(QLatin1String(nome));
  return c;
}

QLabel* pagina_etichetta(QWidget* parent, const QString& testo, const QString& nome = QString()) {
  auto* l = new QLabel(testo, parent);
  if (!nome.isEmpty()) l->setObjectName(nome);
  return l;
}

}  // namespace

// The order matters: carica needs the controls, and collega comes after it so that filling the six
// boxes does not run controlla on a half-filled form. The size is settled before the window is
// placed.
frmPageDlg::frmPageDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  crea_controlli();
  carica();
  collega();
  adjustSize();
  centra_finestra(this, 8);
}

void frmPageDlg::crea_controlli() {
  setObjectName(QStringLiteral("frmPageDlg"));
  setWindowTitle(QStringLiteral("Formato pagina"));
  // Closing the window also destroys it, so a caller must not keep the pointer after "OK" or
  // "&Annulla".
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  int unita = 0;
  // Builds one row of caption, box and unit label. The box is stored through the reference into
  // the member, and `unita` runs on across both groups, so the six calls fill lblMeasurement(0) to
  // lblMeasurement(5); a seventh row would need a larger array.
  auto riga_misura = [&](QGridLayout* g, int r, const QString& etichetta, QLineEdit*& campo, const char* nome) {
    campo = pagina_campo(this, nome);
    lblMeasurement[unita] = pagina_etichetta(this, QString(), QStringLiteral("lblMeasurement(%1)").arg(unita));
    g->addWidget(pagina_etichetta(this, etichetta), r, 0);
    g->addWidget(campo, r, 1);
    g->addWidget(lblMeasurement[unita++], r, 2);
  };
  auto* margini = new QGroupBox(QStringLiteral("Margini"), this);
  auto* gm = new QGridLayout(margini);
  riga_misura(gm, 0, QStringLiteral("Sinistro:"), txtLeftMargin, "txtLeftMargin");
  riga_misura(gm, 1, QStringLiteral("Superiore:"), txtTopMargin, "txtTopMargin");
  riga_misura(gm, 2, QStringLiteral("Destro:"), txtRightMargin, "txtRightMargin");
  riga_misura(gm, 3, QStringLiteral("Inferiore:"), txtBottomMargin, "txtBottomMargin");
  auto* carta = new QGroupBox(QStringLiteral("Foglio"), this);
  auto* gc = new QGridLayout(carta);
  cboPaperSize = new QComboBox(carta);
  cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
  gc->addWidget(cboPaperSize, 0, 0, 1, 3);
  riga_misura(gc, 1, QStringLiteral("Larghezza:"), txtPaperWidth, "txtPaperWidth");
  riga_misura(gc, 2, QStringLiteral("Lunghezza:"), txtPaperHeight, "txtPaperHeight");
  auto* gruppi = new QHBoxLayout;
  gruppi->addWidget(margini);
  gruppi->addWidget(carta);
  v->addLayout(gruppi);
  auto* pulsanti = new QHBoxLayout;
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("&Annulla"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  pulsanti->addStretch();
  pulsanti->addWidget(btnOK);
  pulsanti->addWidget(btnCancel);
  v->addLayout(pulsanti);
}

void frmPageDlg::carica() {
  for (QLabel* l : lblMeasurement) l->setText(QStringLiteral("cm"));
  // The items follow the order of formati_carta(), because the list position is used as an index
  // into it and stored as pagina_formato.
  for (const FormatoCarta& c : formati_carta()) cboPaperSize->addItem(QLatin1String(c.nome));
  txtLeftMargin->setText(twip_a_cm(pagina_margine_sinistro));
  txtTopMargin->setText(twip_a_cm(pagina_margine_alto));
  txtRightMargin->setText(twip_a_cm(pagina_margine_destro));
  txtBottomMargin->setText(twip_a_cm(pagina_margine_basso));
  txtPaperWidth->setText(twip_a_cm(pagina_larghezza));
  txtPaperHeight->setText(twip_a_cm(pagina_altezza));
  // A stored format out of range is brought to the nearest end: -1 selects the first entry.
  cboPaperSize->setCurrentIndex(std::clamp<int>(pagina_formato, 0, FORMATO_PERSONALIZZATO));
  controlla();
}

void frmPageDlg::collega() {
  for (QLineEdit* c : {txtLeftMargin, txtTopMargin, txtRightMargin, txtBottomMargin, txtPaperWidth, txtPaperHeight})
    connect(c, &QLineEdit::textChanged, this, &frmPageDlg::controlla);
  txtPaperWidth->installEventFilter(this);
  txtPaperHeight->installEventFilter(this);
  // `activated` comes only from a choice by the user, so the setCurrentIndex in riconosci does not
  // come back here and overwrite the typed sizes.
  connect(cboPaperSize, &QComboBox::activated, this, &frmPageDlg::scelta_carta);
  connect(btnOK, &QPushButton::clicked, this, &frmPageDlg::conferma);
  connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
}

bool frmPageDlg::eventFilter(QObject* o, QEvent* e) {
  // The paper is recognised when the box is left, not at each key, so the list does not jump while
  // a size is half typed.
  if (e->type() == QEvent::FocusOut && (o == txtPaperWidth || o == txtPaperHeight)) riconosci();
  return QWidget::eventFilter(o, e);
}

void frmPageDlg::scelta_carta(int posizione) {
  if (posizione < 0 || posizione >= FORMATO_PERSONALIZZATO) return;  // "Personalizzato" keeps the sizes
  const FormatoCarta& c = formati_carta()[size_t(posizione)];
  // Each setText fires textChanged, so controlla runs again with the new sizes.
  txtPaperWidth->setText(twip_a_cm(c.larghezza));
  txtPaperHeight->setText(twip_a_cm(c.altezza));
}

void frmPageDlg::controlla() {
  // Positional initialisation: left, top, right, bottom, width, height.
  const FormatoPagina f{cm_a_twip(txtLeftMargin->text()),  cm_a_twip(txtTopMargin->text()),
                        cm_a_twip(txtRightMargin->text()), cm_a_twip(txtBottomMargin->text()),
                        cm_a_twip(txtPaperWidth->text()),  cm_a_twip(txtPaperHeight->text())};
  btnOK->setEnabled(controlla_formato_pagina(f));
}

void frmPageDlg::riconosci() {
  cboPaperSize->setCurrentIndex(
      riconosci_formato_carta(cm_a_twip(txtPaperWidth->text()), cm_a_twip(txtPaperHeight->text())));
}

// Nothing is checked again here: the disabled btnOK is what keeps an invalid format out of the
// settings.
void frmPageDlg::conferma() {
  pagina_margine_sinistro = cm_a_twip(txtLeftMargin->text());
  pagina_margine_alto = cm_a_twip(txtTopMargin->text());
  pagina_margine_destro = cm_a_twip(txtRightMargin->text());
  pagina_margine_basso = cm_a_twip(txtBottomMargin->text());
  pagina_larghezza = cm_a_twip(txtPaperWidth->text());
  pagina_altezza = cm_a_twip(txtPaperHeight->text());
  pagina_formato = static_cast<int16_t>(cboPaperSize->currentIndex());
  close();
}

void registra_dialogo_pagina() {
  registra_finestra("frmPageDlg", [] { return new frmPageDlg; }, false);
}

}  // namespace tarvo
