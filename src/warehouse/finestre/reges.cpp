/*
 * Shows the present value of one article and posts a new one, with the kind of value fixed at
 * construction. A descriptor picked from that kind gives the window its name, captions and keys,
 * and the same kind goes along to the calls that read and post. Leaving the code field, closing
 * its pick-list or pressing Enter fills the labels; OK posts what was typed and empties the form
 * for the next article.
 */
#include "warehouse/finestre/reges.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/interazione.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/riga_aiuto.h"
#include "warehouse/articoli.h"
#include "warehouse/finestre/campo_articolo.h"

namespace tarvo {

namespace {

// The members point to string literals, which live as long as the program, so copies of the
// descriptor need no ownership.
struct Descrittore {
  const char* nome;
  const char* titolo;
  const char* label5;
  const char* label6;
  TastiArticolo tasti;
};

// PrezzoAcquisto leaves the switch and takes the return below it, so the function still has a
// result after the switch.
Descrittore descrittore(ValoreArticolo tipo) {
  switch (tipo) {
    case ValoreArticolo::EsistenzaIniziale:
      return {"REGES", "Variazione esistenza iniziale", "Esistenza iniziale", "Quantità", TastiArticolo::F5F6};
    case ValoreArticolo::ScortaMinima:
      return {"REGSM", "Variazione scorta minima", "Scorta minima", "Quantità", TastiArticolo::F5F6F7};
    case ValoreArticolo::PrezzoAcquisto:
      break;
  }
  return {"VARPA", "Variazione prezzo acquisto", "Prezzo ult. acquisto", "Prezzo acquisto", TastiArticolo::F5F6};
}

// Bounds the quantities and the stock value on both sides of zero; the price has its own range,
// from 0 to 9999999.99999.
constexpr double MASSIMO_REGES = 999999999;

}  // namespace

FinestraValoreArticolo::FinestraValoreArticolo(ValoreArticolo tipo, QWidget* parent) : QWidget(parent), tipo_(tipo) {
  const Descrittore d = descrittore(tipo);
  setObjectName(QString::fromLatin1(d.nome));
  setWindowTitle(QString::fromUtf8(d.titolo));
  setAttribute(Qt::WA_DeleteOnClose);
  // A zero count of decimals becomes 2 in the shared parameter record itself, so later readers see
  // 2 as well. It must happen before Text2_ is built, because the count is taken from there.
  if (tipo == ValoreArticolo::PrezzoAcquisto && param_lettura.decimali_prezzo == 0) param_lettura.decimali_prezzo = 2;
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Codice articolo")), 0, 0);
  text1_ = new CampoArticolo(d.tasti, this);
  text1_->setObjectName("text1");
  connect(text1_, &CampoArticolo::controllo_richiesto, this, &FinestraValoreArticolo::controlla_codice);
  connect(text1_, &CampoArticolo::lista_chiusa, this, &FinestraValoreArticolo::controlla_codice);
  // Enter shows the article of the code typed at once, as leaving the field does.
  connect(text1_, &QLineEdit::returnPressed, this, &FinestraValoreArticolo::controlla_codice);
  g->addWidget(text1_, 0, 1);
  g->addWidget(etichetta_nominata(this, "Label3", QStringLiteral("Descrizione")), 1, 0);
  Label2_ = new QLabel(this);
  Label2_->setObjectName("Label2");
  Label2_->setMinimumWidth(220);
  g->addWidget(Label2_, 1, 1);
  g->addWidget(etichetta_nominata(this, "Label5", QString::fromUtf8(d.label5)), 2, 0);
  Label4_ = new QLabel(this);
  Label4_->setObjectName("Label4");
  g->addWidget(Label4_, 2, 1);
  g->addWidget(etichetta_nominata(this, "Label6", QString::fromUtf8(d.label6)), 3, 0);
  const int decimali = tipo == ValoreArticolo::PrezzoAcquisto ? int(param_lettura.decimali_prezzo) : 2;
  Text2_ = new CampoNumero(decimali, tipo == ValoreArticolo::PrezzoAcquisto ? 0 : -MASSIMO_REGES,
                           tipo == ValoreArticolo::PrezzoAcquisto ? 9999999.99999 : MASSIMO_REGES, this);
  Text2_->setObjectName("Text2");
  g->addWidget(Text2_, 3, 1);
  if (tipo == ValoreArticolo::EsistenzaIniziale) {
    g->addWidget(etichetta_nominata(this, "Label8", QStringLiteral("Valore")), 4, 0);
    // Label7_ and text10_ are made for the initial stock alone and stay null for the other two
    // kinds, so the handlers test them before use.
    Label7_ = new QLabel(this);
    Label7_->setObjectName("Label7");
    g->addWidget(Label7_, 4, 1);
    g->addWidget(etichetta_nominata(this, "Label9", QStringLiteral("Valore (per inventario al costo medio ponderato)")),
                 5, 0);
    text10_ = new CampoNumero(2, -MASSIMO_REGES, MASSIMO_REGES, this);
    text10_->setObjectName("text10");
    g->addWidget(text10_, 5, 1);
  }
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &FinestraValoreArticolo::command1_click);
  connect(b[1], &QPushButton::clicked, this, &QWidget::close);
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void FinestraValoreArticolo::controlla_codice() {
  if (!leggi_articolo_del_campo(text1_, Label2_)) return;
  // valore_presente is given the kind but no article, so the read through leggi_articolo_del_campo
  // has to come first. When that read returns false the value labels keep their text.
  Label4_->setText(valore_presente(tipo_));
  if (Label7_) Label7_->setText(valore_iniziale_presente());
}

void FinestraValoreArticolo::command1_click() {
  const EsitoValore e = registra_valore_articolo(tipo_, text1_->text(), Text2_->valore(),
                                                 text10_ ? text10_->valore() : 0);
  // An empty code leaves the form untouched, with the typed quantity still there. Any other result
  // empties it and takes the cursor back to the code.
  if (e == EsitoValore::CodiceVuoto) return;
  text1_->clear();
  Text2_->imposta_valore(0);
  Label2_->clear();
  Label4_->clear();
  if (Label7_) Label7_->clear();
  if (text10_) text10_->imposta_valore(0);
  text1_->setFocus();
}

}  // namespace tarvo
