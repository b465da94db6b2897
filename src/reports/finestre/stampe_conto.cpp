/*
 * Holds two print windows, one for account ledgers and one for the statement of a customer or
 * supplier, with the small helpers they share. Each window builds its controls, checks the account
 * name when its field asks for a search, and on OK copies the controls into a request for the
 * print function. The outcome of that function decides what follows: a beep or nothing, the notice
 * of an interrupted print, or the closing of the report. The company name and the page orientation
 * are taken from the shared program data at the moment of OK.
 */
#include "reports/finestre/stampe_conto.h"

#include "accounts/finestre/comuni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "reports/estratto_conto.h"
#include "reports/schede.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

namespace {

QLabel* stampe_etichetta(QWidget* w, const char* nome, const char* testo) {
  auto* l = new QLabel(QString::fromUtf8(testo), w);
  l->setObjectName(QString::fromLatin1(nome));
  return l;
}

// T must have a constructor taking a text and a parent, as QRadioButton and QCheckBox do. The
// parent owns the control and deletes it with the window.
template <class T>
T* stampe_controllo(QWidget* w, const char* nome, const char* testo) {
  auto* c = new T(QString::fromUtf8(testo), w);
  c->setObjectName(QString::fromLatin1(nome));
  return c;
}

// A name that is not an account's, or the name of a mastro or conto: beep
// and the focus back in the field.
void stampe_verifica_nome(CampoConto* campo) {
  azzera_riga_aiuto();
  if (campo->text().isEmpty()) return;
  RecPianoConti conto;
  // The kind is examined only when the lookup succeeded, so the record is never judged after a
  // failed search. An empty name has already been let through above.
  if (cerca_conto_per_nome(campo->text(), conto) != vmx::OK || conto.tipo_conto == QLatin1String("m") ||
      conto.tipo_conto == QLatin1String("cc")) {
    messaggi().beep();
    if (campo->isVisible()) rimetti_focus(campo);
  }
}

// The text of a date field for the print: empty while nothing was typed.
QString stampe_data(const CampoData* c) { return c->testo() == QLatin1String("__/__/____") ? QString() : c->testo(); }

}  // namespace

STSCHED::STSCHED(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("STSCHED"));
  setWindowTitle(QStringLiteral("Stampa scheda contabile"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The layout must be set before crea_campi and crea_opzioni, which fetch it through layout() and
  // add to it; without it they would use a null pointer. The calls run in the order the rows
  // appear, top to bottom.
  new QVBoxLayout(this);
  crea_campi();
  crea_opzioni();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  collega();
  installa_tasti_finestra(this, false);
  centra_finestra(this, 8);
}

void STSCHED::crea_campi() {
  auto* g = new QGridLayout;
  g->addWidget(stampe_etichetta(this, "Label1", "Sottoconto"), 0, 0);
  text1 = new CampoConto(varianti::conti_scheda(), {.f9 = true}, this);
  text1->setObjectName(QStringLiteral("text1"));
  g->addWidget(text1, 0, 1, 1, 2);
  g->addWidget(stampe_etichetta(this, "Label2", "Dalla data:"), 1, 0);
  Text2 = new CampoData(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  g->addWidget(Text2, 1, 1);
  g->addWidget(stampe_etichetta(this, "Label3", "Alla data:"), 2, 0);
  text3 = new CampoData(this);
  text3->setObjectName(QStringLiteral("text3"));
  g->addWidget(text3, 2, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
}

void STSCHED::crea_opzioni() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* gruppo = new QButtonGroup(this);
  Option1 = stampe_controllo<QRadioButton>(this, "Option1", "Solo un sottoconto");
  Option2 = stampe_controllo<QRadioButton>(this, "Option2", "Tutti i sottoconti");
  Option3 = stampe_controllo<QRadioButton>(this, "Option3", "Tutti i clienti");
  Option4 = stampe_controllo<QRadioButton>(this, "Option4", "Tutti i fornitori");
  for (QRadioButton* o : {Option1, Option2, Option3, Option4}) {
    gruppo->addButton(o);
    v->addWidget(o);
  }
  Option1->setChecked(true);
  Check2 = stampe_controllo<QCheckBox>(this, "Check2", "Anteprima di stampa");
  Check1 = stampe_controllo<QCheckBox>(this, "Check1", "Solo se con saldo finale diverso da zero");
  check3 = stampe_controllo<QCheckBox>(this, "check3", "Solo se movimentati");
  for (QCheckBox* c : {Check2, Check1, check3}) v->addWidget(c);
}

void STSCHED::collega() {
  connect(text1, &CampoConto::ricerca_richiesta, this, &STSCHED::controlla_conto);
  // Uses clicked, which comes once from the button the user picks; toggled would fire twice for
  // each change, for the button released and the one chosen. Setting Option1 in code does not emit
  // it, and needs no handling since text1 starts enabled.
  for (QRadioButton* o : {Option1, Option2, Option3, Option4})
    connect(o, &QRadioButton::clicked, this, &STSCHED::opzione_scelta);
  connect(Text2, &CampoData::lasciato, this, [this] {
    // A start date left blank becomes today's before it is checked, so only a date actually typed
    // can be sent back. The window must be visible for that, so that a hidden one does not reclaim
    // the focus.
    if (Text2->testo() == maschera_data) Text2->imposta(data_oggi);
    QString t = Text2->testo();
    if (isVisible() && controlla_data(t) != DATA_VALIDA) Text2->riprendi_fuoco();
  });
  connect(text3, &CampoData::lasciato, this, [this] {
    // An end date not typed takes the start date, which gives a period of a single day.
    if (text3->non_digitata()) text3->imposta(Text2->testo());
  });
}

void STSCHED::controlla_conto() { stampe_verifica_nome(text1); }

// The name field serves only the choice of one account. Its text is kept while it is disabled, so
// going back to Option1 finds the name still there.
void STSCHED::opzione_scelta() {
  const bool uno = Option1->isChecked();
  text1->setEnabled(uno);
  QPalette p = text1->palette();
  p.setColor(QPalette::Base, uno ? palette().color(QPalette::Base) : QColor(224, 224, 224));
  text1->setPalette(p);
}

void STSCHED::command1_click() {
  QString fine = text3->testo();
  if (controlla_data(fine) != DATA_VALIDA) {
    rimetti_focus(text3);
    return;
  }
  const QString dal = stampe_data(Text2);
  // Both dates are compared in key form, where text order is date order; the same day at both ends
  // is accepted.
  if (data_a_chiave(fine) < data_a_chiave(dal)) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La data finale è minore della data iniziale"), 48, QStringLiteral("Errore"));
    rimetti_focus(text3);
    return;
  }
  // Only the single account needs a name; the three choices that print a whole group go on with
  // the field empty.
  if (Option1->isChecked() && text1->text().isEmpty()) {
    messaggi().beep();
    return;
  }
  RichiestaSchede r;
  // The buttons form an exclusive group with Option1 ticked at the start, so one is on at any
  // time. When the first three are off it must be Option4, and the last branch needs no test.
  r.quali = Option1->isChecked()   ? SchedeStampate::Una
            : Option2->isChecked() ? SchedeStampate::Sottoconti
            : Option3->isChecked() ? SchedeStampate::Clienti
                                   : SchedeStampate::Fornitori;
  r.nome_conto = text1->text();
  r.dalla_data = dal;
  r.alla_data = text3->testo();
  r.solo_saldo_non_zero = Check1->isChecked();
  r.solo_movimentati = check3->isChecked();
  r.azienda = dataz_lettura.ragione_sociale;
  r.anteprima = Check2->isChecked();
  r.orientamento = param_lettura.orientamento;
  // Nessuna ends without a message, as there is no report to close. For a report that was started,
  // concludi_report_letto is told whether the ledgers were read whole: true for Intera, false for
  // any other outcome left.
  const EsitoSchede e = stampa_schede(r);
  if (e == EsitoSchede::NonIniziata) avvisa_stampa_interrotta();  // its failed read told already
  else if (e != EsitoSchede::Nessuna)
    (void)concludi_report_letto(e == EsitoSchede::Intera);  // stores nothing: a failure is told there
}

STEC::STEC(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("STEC"));
  setWindowTitle(QStringLiteral("Stampa estratto conto"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  installa_tasti_finestra(this, false);
  centra_finestra(this, 8);
}

void STEC::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  riga->addWidget(stampe_etichetta(this, "Label1", "Cliente/Fornitore"));
  text1 = new CampoConto(varianti::parti_estratto(), {.f9 = true}, this);
  text1->setObjectName(QStringLiteral("text1"));
  riga->addWidget(text1);
  v->addLayout(riga);
  auto* gruppo = new QButtonGroup(this);
  Option1 = stampe_controllo<QRadioButton>(this, "Option1", "Partite aperte");
  Option2 = stampe_controllo<QRadioButton>(this, "Option2", "Storico");
  for (QRadioButton* o : {Option1, Option2}) {
    gruppo->addButton(o);
    v->addWidget(o);
  }
  Option1->setChecked(true);
  Check2 = stampe_controllo<QCheckBox>(this, "Check2", "Anteprima di stampa");
  v->addWidget(Check2);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  connect(text1, &CampoConto::ricerca_richiesta, this, &STEC::controlla_parte);
}

void STEC::controlla_parte() { stampe_verifica_nome(text1); }

void STEC::command1_click() {
  // An empty name stops here without a sound; a name that yields no statement gets the beep
  // further down.
  if (text1->text().isEmpty()) return;
  RichiestaEstratto r;
  r.nome = text1->text();
  r.modo = Option2->isChecked() ? ModoEstratto::Storico : ModoEstratto::PartiteAperte;
  r.azienda = dataz_lettura.ragione_sociale;
  r.anteprima = Check2->isChecked();
  r.orientamento = param_lettura.orientamento;
  // Only Stampato leaves the switch and goes on to close the report. The other two outcomes return
  // first, because nothing was printed and there is no report to conclude.
  switch (stampa_estratto_conto(r)) {
    case EsitoEstratto::Nessuno:
      messaggi().beep();
      return;
    case EsitoEstratto::NonLetto:
      avvisa_stampa_interrotta();
      return;
    case EsitoEstratto::Stampato:
      break;
  }
  (void)concludi_report();  // stores nothing: a printer failure is told there
  // The window stays open with the focus on the name, ready for the next party.
  text1->setFocus();
}

}  // namespace tarvo
