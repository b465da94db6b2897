/*
 * Builds the window that asks for the source, period and layout of the balance sheet, and starts
 * its print or its transfer to the spreadsheet. The controls are created first and then connected,
 * so that choices that exclude or depend on each other stay consistent. OK runs the checks, copies
 * the controls into one request, and computes the balance sheet before any output is opened. The
 * spreadsheet and the print then work from the same request and the same computed figures, and
 * only one of them runs for each OK.
 */
#include "reports/finestre/bil.h"

#include "accounts/finestre/comuni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "printing/foglio.h"
#include "reports/bilancio.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {

namespace {
// The grey of a field that is not in use (red = green = blue = 224).
const QColor BIL_GRIGIO(224, 224, 224);
}  // namespace

BIL::BIL(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BIL"));
  setWindowTitle(QStringLiteral("Stampa Bilancio"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The controls must exist before collega connects them. Check3 is also ticked in there, before
  // any handler could react to it.
  crea_controlli();
  collega();
  centra_finestra(this, 8);
}

void BIL::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  auto* gruppo = new QButtonGroup(this);
  Option1 = new QRadioButton(QStringLiteral("Dal piano dei conti"), this);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2 = new QRadioButton(QStringLiteral("Dai movimenti contabili "), this);
  Option2->setObjectName(QStringLiteral("Option2"));
  gruppo->addButton(Option1);
  gruppo->addButton(Option2);
  Option1->setChecked(true);
  g->addWidget(Option1, 0, 0, 1, 2);
  g->addWidget(Option2, 1, 0, 1, 2);
  // Takes the member pointer by reference, so the call itself sets text1, Text2 or text3 besides
  // placing the label and the field on the given row.
  auto data = [&](CampoData*& campo, const char* nome, const char* etichetta, const char* nome_etichetta, int riga,
                  const QString& valore) {
    auto* l = new QLabel(QString::fromUtf8(etichetta), this);
    l->setObjectName(QString::fromLatin1(nome_etichetta));
    campo = new CampoData(this, false);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->imposta(valore);
    g->addWidget(l, riga, 0);
    g->addWidget(campo, riga, 1);
  };
  data(text1, "text1", "dalla data:", "Label2", 2, primo_giorno_anno);
  data(Text2, "Text2", "alla data:", "Label1", 3, data_oggi);
  data(text3, "text3", "Data di stampa:", "Label3", 4, data_oggi);
  v->addLayout(g);
  auto casella = [&](QCheckBox*& c, const char* nome, const QString& testo) {
    c = new QCheckBox(testo, this);
    c->setObjectName(QString::fromLatin1(nome));
  };
  casella(Check3, "Check3", QStringLiteral("Intestazione azienda completa"));
  Check3->setChecked(true);
  casella(Check4, "Check4", QStringLiteral("Numerazione fogli dal n.:"));
  text10 = campo_numerico(this, {.intere = 5}, QStringLiteral("1"));
  text10->setObjectName(QStringLiteral("text10"));
  QPalette p = text10->palette();
  p.setColor(QPalette::Base, BIL_GRIGIO);
  text10->setPalette(p);
  // The year is written into the caption when the window is built; a window already open does not
  // follow a later change of anno_lavoro.
  casella(Check5, "Check5", QStringLiteral("Stampa: ") + anno_lavoro + QStringLiteral("/numero"));
  casella(Check2, "Check2", QStringLiteral("Anteprima di stampa"));
  casella(Check30, "Check30", QStringLiteral("Carica dati nel foglio elettronico"));
  v->addWidget(Check3);
  auto* riga = new QHBoxLayout;
  riga->addWidget(Check4);
  riga->addWidget(text10);
  v->addLayout(riga);
  for (QCheckBox* c : {Check5, Check2, Check30}) v->addWidget(c);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
}

void BIL::collega() {
  // Preview and spreadsheet exclude each other.
  auto esclude = [this](QCheckBox* a, QCheckBox* b) {
    // Works one way only, so it is called once for each direction. Ticking a disables and clears
    // b; if that changes b, b's own handler runs and merely enables a again, so the two handlers
    // cannot chase each other.
    connect(a, &QCheckBox::toggled, this, [b](bool on) {
      b->setEnabled(!on);
      if (on) b->setChecked(false);
    });
  };
  esclude(Check2, Check30);
  esclude(Check30, Check2);
  connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
    // Goes through Check4's own handler when it was ticked, which in turn greys text10 and clears
    // Check5. Sheet numbering is thus available only with the full company heading.
    if (!on) Check4->setChecked(false);
    Check4->setEnabled(on);
  });
  connect(Check4, &QCheckBox::toggled, this, [this](bool on) {
    text10->setEnabled(on);
    QPalette p = text10->palette();
    p.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : BIL_GRIGIO);
    text10->setPalette(p);
    Check5->setEnabled(on);
    if (!on) Check5->setChecked(false);
  });
}

bool BIL::controlla() {
  QString dal = text1->testo();
  if (controlla_data(dal) != DATA_VALIDA) {
    rimetti_focus(text1);
    return false;
  }
  QString al = Text2->testo();
  if (controlla_data(al) != DATA_VALIDA) {
    rimetti_focus(Text2);
    return false;
  }
  // The comparison needs the key form, year first: 31/01/2024 becomes "20240131", which is below
  // "20240201", while as typed "31/01" would sort after "01/02". Equal dates pass, giving a period
  // of one day.
  if (data_a_chiave(al) < data_a_chiave(dal)) {
    // Never a silent stop: an end date outside the working year (today's
    // date proposed in another year) gets the date message, any other the
    // message of a period that ends before it starts.
    if (controlla_data_esercizio(al) == DATA_VALIDA) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("La data finale è minore della data iniziale"), 48, QStringLiteral("Errore"));
    }
    rimetti_focus(Text2);
    return false;
  }
  QString stampa = text3->testo();
  if (controlla_data_ampia(stampa) != DATA_VALIDA) {
    rimetti_focus(text3);
    return false;
  }
  // An empty field also converts to 0 and is refused here. The number is checked only for a print,
  // not when the spreadsheet is chosen.
  if (!Check30->isChecked() && Check4->isChecked() && text10->text().toInt() == 0) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Il numero di pagina iniziale non può essere zero"), 48, QStringLiteral("Errore"));
    return false;
  }
  return true;
}

void BIL::command1_click() {
  if (!controlla()) return;
  RichiestaBilancio r;
  r.fonte = Option2->isChecked() ? FonteBilancio::Movimenti : FonteBilancio::PianoConti;
  r.dalla_data = text1->testo();
  r.alla_data = Text2->testo();
  r.data_stampa = text3->testo();
  r.intestazione_completa = Check3->isChecked();
  r.numera_fogli = Check4->isChecked();
  r.primo_foglio = text10->text().toInt();
  r.foglio_con_anno = Check5->isChecked();
  r.anteprima = Check2->isChecked();
  r.orientamento = param_lettura.orientamento;
  // The dates are passed, and have been checked, for both sources, though they select lines only
  // when the journal is read. Computing first means a failed read leaves no report or sheet half
  // started.
  const Bilancio b = calcola_bilancio(r.fonte, data_a_chiave(r.dalla_data), data_a_chiave(r.alla_data));
  if (!b.intero) {
    // The failed read is told; a balance sheet of part of the accounts is
    // neither printed nor written out.
    avvisa_stampa_interrotta();
    return;
  }
  if (Check30->isChecked()) {
    FoglioDati* foglio_report = inizia_foglio_report(param_lettura.usa_excel);
    // Without a sheet to fill the command ends here, and does not fall back on printing.
    if (!foglio_report) return;
    FoglioDati& foglio = *foglio_report;
    bilancio_su_foglio(r, b, foglio);
    concludi_foglio_report(param_lettura.usa_excel);
    return;
  }
  stampa_bilancio(r, b);
  (void)concludi_report();  // stores nothing: a printer failure is told there
}

}  // namespace tarvo
