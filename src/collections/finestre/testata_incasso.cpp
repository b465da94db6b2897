/*
 * Builds the header fields shared by the collection and payment windows and checks them as they
 * are left. A derived window calls crea_testata, adds its own fields, then calls installa_filtri
 * and imposta_testata_iniziale. A date that fails its check is marked and takes the focus back; a
 * party name is looked up, and its code is kept in codice_intestatario_ before parte_trovata hands
 * control to the derived window. eventFilter calls parte_entrata when the party field gains the
 * focus. leggi_testata copies the fields for a registration, and fuoco_su leads a refusal back to
 * its field.
 */
#include "collections/finestre/testata_incasso.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_descrizione.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/servizi/quadratura.h"
#include "duedates/finestre/campi.h"
#include "shell/apertura_finestre.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

FinestraTestataIncasso::FinestraTestataIncasso(TipoIncasso tipo, QWidget* parent)
    : QWidget(parent, Qt::Window), tipo_(tipo), d_(descrittore_incasso(tipo)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(QFont(QStringLiteral("Courier New")));
  // Becomes the window's layout by taking it as parent; crea_testata and FinestraAcconto cast
  // layout() to QVBoxLayout on the strength of this line.
  new QVBoxLayout(this);
}

QGridLayout* FinestraTestataIncasso::crea_testata() {
  auto* g = new QGridLayout;
  auto etichetta = [this, g](const char* nome, const QString& testo, int riga, int colonna) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QString::fromLatin1(nome));
    g->addWidget(l, riga, colonna);
  };
  etichetta("Label1", QStringLiteral("Data reg.:"), 0, 0);
  text1 = new CampoData(this, false);
  text1->setObjectName("text1");
  g->addWidget(text1, 0, 1);
  etichetta("Label2", QStringLiteral("N. doc.:"), 0, 2);
  Text2 = campo_numerico(this, {.intere = 6});
  Text2->setObjectName("Text2");
  g->addWidget(Text2, 0, 3);
  etichetta("Label3", QStringLiteral("Data doc.:"), 0, 4);
  text3 = new CampoData(this);
  text3->setObjectName("text3");
  g->addWidget(text3, 0, 5);

  etichetta("Label4", QStringLiteral("Descrizione:"), 1, 0);
  text4 = new CampoDescrizione(25, this);
  text4->setObjectName("text4");
  g->addWidget(text4, 1, 1, 1, 5);

  etichetta("Label5", d_.etichetta_parte, 2, 0);
  OpzioniCampo f9;
  f9.f9 = true;
  text5 = new CampoConto(tipo_ == TipoIncasso::Incasso ? varianti::clienti() : varianti::fornitori(), f9, this);
  text5->setObjectName("text5");
  text5->setMaxLength(30);
  g->addWidget(text5, 2, 1, 1, 3);
  etichetta("Label6", QStringLiteral("Importo:"), 2, 4);
  text6 = new CampoImporto(this);
  text6->setObjectName("text6");
  g->addWidget(text6, 2, 5);

  etichetta("Label7", QStringLiteral("Contropartita:"), 3, 0);
  text7 = new CampoConto(varianti::sottoconti(), f9, this);
  text7->setObjectName("text7");
  text7->setMaxLength(30);
  g->addWidget(text7, 3, 1, 1, 3);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);

  connect(text1, &CampoData::lasciato, this, &FinestraTestataIncasso::text1_lasciato);
  connect(text3, &CampoData::lasciato, this, &FinestraTestataIncasso::text3_lasciato);
  connect(text5, &CampoConto::ricerca_richiesta, this, &FinestraTestataIncasso::text5_lasciato);
  connect(text7, &CampoConto::ricerca_richiesta, this, &FinestraTestataIncasso::text7_lasciato);
  setTabOrder(text1, Text2);
  setTabOrder(Text2, text3);
  setTabOrder(text3, text4);
  setTabOrder(text4, text5);
  setTabOrder(text5, text6);
  setTabOrder(text6, text7);
  return g;
}

void FinestraTestataIncasso::installa_filtri() {
  installa_tasti_finestra(this, false);
  for (QWidget* w : findChildren<QLineEdit*>()) w->installEventFilter(this);
}

void FinestraTestataIncasso::imposta_testata_iniziale() {
  text4->setText(d_.descrizione_iniziale);
  // The mask counts as untouched: text1_lasciato puts data_oggi in its place when the field is
  // left.
  text1->setText(maschera_data);
}

bool FinestraTestataIncasso::fuoco_su(CampoIncasso campo) {
  switch (campo) {
    case CampoIncasso::Intestatario: rimetti_focus(text5); return true;
    case CampoIncasso::Contropartita: rimetti_focus(text7); return true;
    case CampoIncasso::Importo: rimetti_focus(text6); return true;
    case CampoIncasso::DataRegistrazione: rimetti_focus(text1); return true;
    case CampoIncasso::DataDocumento: rimetti_focus(text3); return true;
    default: return false;
  }
}

void FinestraTestataIncasso::leggi_testata(Incasso& m) const {
  m.data_registrazione = text1->testo();
  m.numero_documento = Text2->text();
  m.data_documento = text3->testo();
  m.descrizione = text4->text();
  m.intestatario = text5->text();
  m.importo_testo = text6->text();
  m.importo = text6->valore();
  m.contropartita = text7->text();
}

void FinestraTestataIncasso::text1_lasciato() {
  // A field also loses the focus while its window is being hidden or closed; a check at that
  // moment would pull the focus back to a window that is going away.
  if (!isVisible()) return;
  if (text1->testo() == maschera_data || data_vuota(text1->testo())) text1->setText(data_oggi);
  // The check takes a QString it may change, so it works on a copy and the field keeps its text.
  QString copia = text1->testo();
  if (controlla_data_esercizio(copia) != DATA_VALIDA) {
    segna_rifiuto(text1);
    text1->riprendi_fuoco();
    return;
  }
  togli_rifiuto(text1);
  controlla_stampa_giornale(text1->testo());
}

void FinestraTestataIncasso::text3_lasciato() {
  if (!isVisible()) return;
  // An untouched document date takes the registration date, which comes earlier in the tab order;
  // the copied date is then checked like a typed one.
  if (text3->testo() == maschera_data) text3->setText(text1->testo());
  QString copia = text3->testo();
  if (controlla_data(copia) == DATA_VALIDA) {
    togli_rifiuto(text3);
    return;
  }
  segna_rifiuto(text3);
  text3->riprendi_fuoco();
}

void FinestraTestataIncasso::text5_lasciato() {
  if (!isVisible()) return;
  azzera_riga_aiuto();
  if (text5->text().isEmpty()) return;
  RecPianoConti conto;
  QString codice;
  // The order of the || matters: the kind in `conto` is looked at after a lookup that succeeded.
  if (cerca_conto_per_nome(text5->text(), conto, &codice) != vmx::OK || !parte_ammessa(tipo_, conto.tipo_conto)) {
    messaggi().beep();
    rimetti_focus(text5);
    return;
  }
  // Set before the call, since overrides such as FinestraAcconto::parte_trovata read the code to
  // fetch the party's instalments.
  codice_intestatario_ = codice;
  parte_trovata();
}

void FinestraTestataIncasso::proponi_contropartita() {
  const QString contro = contropartita_ricordata(tipo_, codice_intestatario_);
  // With nothing remembered, or after a failed read, text7 keeps what it shows.
  if (!contro.isEmpty()) text7->setText(contro);
}

void FinestraTestataIncasso::text7_lasciato() {
  if (!isVisible()) return;
  azzera_riga_aiuto();
  if (text7->text().isEmpty()) return;
  RecPianoConti conto;
  // The counter-account has to be of kind "s"; an empty field has already returned above and is
  // not refused here.
  if (cerca_conto_per_nome(text7->text(), conto) != vmx::OK || conto.tipo_conto != QLatin1String("s")) {
    messaggi().beep();
    rimetti_focus(text7);
  }
}

void FinestraTestataIncasso::Command2_click() { apri_finestra_per_nome(d_.finestra_nuova_parte, false); }
void FinestraTestataIncasso::Command3_click() { apri_finestra_per_nome(QStringLiteral("RPC"), false); }

bool FinestraTestataIncasso::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    if (o == text5) parte_entrata();
    if (o == text4 || o == text7) {
      auto* campo = static_cast<QLineEdit*>(o);
      // Queued, because a mouse click sets the cursor after the focus event and would undo a
      // selection made now. With campo as the context the call is dropped if the field is
      // destroyed first.
      QMetaObject::invokeMethod(campo, [campo] { campo->selectAll(); }, Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace tarvo
