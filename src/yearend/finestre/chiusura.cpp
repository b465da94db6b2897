/*
 * Collects the date, document number and transit account for the two closings and the opening
 * entry, and passes them to registra_chiusura. The descriptor of the kind gives the window its
 * name, title, proposed account and opening notice. Date and account are checked as their fields
 * are left, and all three values again by the registration, whose outcome decides between closing
 * the window and sending the focus back to a field.
 */
#include "yearend/finestre/chiusura.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "duedates/finestre/campi.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"
#include "shell/riga_aiuto.h"

namespace tarvo {
namespace {

// The document number: digits only, Backspace, at most six; a number
// field, selected whenever the focus comes in.
class CampoNumeroChiusura : public CampoSelezionato {
 public:
  explicit CampoNumeroChiusura(QWidget* parent) : CampoSelezionato(parent) {
    come_numero({.intere = 6});
    setMaxLength(6);
  }

 protected:
  // Keys without text, such as the arrows, go through, as do Backspace and the two Tabs, which may
  // carry a control character and are therefore told by their code. Text that arrives other than
  // by a key is not seen here; registra_chiusura tests the digits again.
  void keyPressEvent(QKeyEvent* e) override {
    const QString t = e->text();
    const bool comando = t.isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Tab ||
                         e->key() == Qt::Key_Backtab;
    if (!comando && (t.size() != 1 || t[0] < u'0' || t[0] > u'9')) {
      messaggi().beep();
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
};

}  // namespace

FinestraChiusura::FinestraChiusura(TipoChiusura tipo, QWidget* parent) : QDialog(parent), tipo_(tipo) {
  const DescrittoreChiusura& d = descrittore_chiusura(tipo);
  setObjectName(QLatin1String(d.finestra));
  setWindowTitle(QString::fromUtf8(d.titolo));
  setAttribute(Qt::WA_DeleteOnClose);
  // The order matters: crea_campi sets the layout that crea_pulsanti adds to, and makes the fields
  // that collega_campi connects.
  crea_campi();
  crea_pulsanti();
  collega_campi();
  adjustSize();
  centra_finestra(this, 2);
}

void FinestraChiusura::crea_campi() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  auto etichetta = [&](const char* nome, const char* testo, int riga) {
    auto* l = new QLabel(QString::fromUtf8(testo), this);
    l->setObjectName(QLatin1String(nome));
    g->addWidget(l, riga, 0);
  };
  etichetta("Label1", "Data registrazione:", 0);
  text1_ = new CampoData(this, true);
  text1_->setObjectName("text1");
  g->addWidget(text1_, 0, 1);
  etichetta("Label3", "N. doc.:", 1);
  text3_ = new CampoNumeroChiusura(this);
  text3_->setObjectName("text3");
  g->addWidget(text3_, 1, 1);
  etichetta("Label2", "Conto transitorio", 2);
  OpzioniCampo opzioni;
  opzioni.f9 = true;
  text2_ = new CampoConto(varianti::sottoconti(), opzioni, this);
  text2_->setObjectName("text2");
  text2_->setMaxLength(30);
  // Only a proposal: the user may type over it, and the name must exist as a sub-account to be
  // accepted.
  text2_->setText(QString::fromUtf8(descrittore_chiusura(tipo_).transitorio));
  g->addWidget(text2_, 2, 1);
  menu_campo_su_campi(this);
  setTabOrder(text1_, text3_);
  setTabOrder(text3_, text2_);
}

void FinestraChiusura::crea_pulsanti() {
  const auto b = riga_pulsanti(this, static_cast<QBoxLayout*>(layout()), {{"command1", "OK"}, {"Command2", "&Annulla"}});
  // Otherwise Enter in a field would press a button of the dialog and could start the
  // registration.
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &FinestraChiusura::command1_click);
  connect(b[1], &QPushButton::clicked, this, &FinestraChiusura::Command2_click);
}

void FinestraChiusura::collega_campi() {
  connect(text1_, &CampoData::lasciato, this, &FinestraChiusura::esci_data);
  connect(text2_, &CampoConto::ricerca_richiesta, this, &FinestraChiusura::esci_transitorio);
}

void FinestraChiusura::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  text1_->setFocus();
  const DescrittoreChiusura& d = descrittore_chiusura(tipo_);
  // showEvent can come more than once in the life of a window; avvisato_ keeps the notice to the
  // first.
  if (!avvisato_ && *d.avviso_apertura) {
    avvisato_ = true;
    // Put off until the event loop runs again, so that the message box does not open inside the
    // show event. The descriptor is captured by copy, and the timer does nothing if the window is
    // gone by then. The fixed caption fits because only the balance-sheet closing has an opening
    // notice.
    QTimer::singleShot(0, this, [d] {
      mostra_messaggio(QString::fromUtf8(d.avviso_apertura), 64, QStringLiteral("CHIUSURA CONTI PATRIMONIALI"));
    });
  }
}

void FinestraChiusura::hideEvent(QHideEvent* e) {
  azzera_riga_aiuto();
  QDialog::hideEvent(e);
}

void FinestraChiusura::esci_data() {
  // A field also loses the focus when the window goes away; no check or message is wanted then.
  if (!isVisible()) return;
  // Only the two closings propose today; in the opening entry an untouched date goes to the check
  // as it is.
  if (descrittore_chiusura(tipo_).data_di_oggi && text1_->non_digitata()) text1_->imposta(data_oggi);
  QString testo = text1_->testo();
  if (controlla_data_esercizio(testo) == DATA_VALIDA) {
    togli_rifiuto(text1_);
    return;
  }
  // The mark is what campi_rifiutati finds when "OK" is pressed; a date accepted later takes it
  // off.
  segna_rifiuto(text1_);
  text1_->riprendi_fuoco();
}

void FinestraChiusura::esci_transitorio() {
  // An empty account may be left, so the user can move about freely; "OK" refuses it.
  if (!isVisible() || text2_->text().isEmpty()) return;
  RecPianoConti conto;
  // The name must be that of a sub-account, type "s": a name found higher up in the chart is
  // refused like an unknown one.
  if (cerca_conto_per_nome(text2_->text(), conto) == vmx::OK && conto.tipo_conto == QLatin1String("s")) return;
  messaggi().beep();
  rimetti_focus(text2_);
}

// The field in the focus is left first; a date refused as it was left
// stays refused, its message not shown again.
void FinestraChiusura::command1_click() {
  if (campi_rifiutati(this)) return;
  DatiChiusura dati;
  dati.data_registrazione = text1_->testo();
  dati.numero_documento = text3_->text();
  dati.conto_transitorio = text2_->text();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EsitoChiusura esito = registra_chiusura(tipo_, dati);
  QApplication::restoreOverrideCursor();
  switch (esito) {
    case EsitoChiusura::DataErrata: rimetti_focus(text1_); break;
    case EsitoChiusura::TransitorioErrato: rimetti_focus(text2_); break;
    case EsitoChiusura::Fallita: break;  // the window stays open
    // Registered, already done and nothing to register all close the window, since a second try
    // would not change the outcome.
    default: accept();
  }
}

void FinestraChiusura::Command2_click() { reject(); }

}  // namespace tarvo
