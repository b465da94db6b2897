/*
 * Builds the VAT settlement window in two forms, periodic and annual, and runs the settlement from
 * its controls. A descriptor supplies the texts and object names, and its annuale flag decides
 * which controls are created, so those of the periodic form alone are tested for null when the
 * options are gathered. The signals wired after construction keep pro-rata, ventilation and
 * interest consistent with each other. On confirmation the controls become a period, calculation
 * options and print options; a definitive run that was printed then goes on to store its balance.
 */
#include "vat/finestre/liqiva.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_importo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "vat/stampa_liquidazione.h"

namespace tarvo {

// The same role has different object names in the two forms: Check3 is the preview box in LIQIVA
// but the heading box in LIQIVA1. The code should therefore reach these boxes through the members
// intestazione and anteprima, not by name.
struct DescrittoreLiquidazione {
  const char* nome;
  const char* titolo;
  bool annuale;
  const char* casella_intestazione;
  const char* testo_intestazione;
  const char* casella_anteprima;
  const char* testo_anteprima;
  const char* testo_ventilazione;
  const char* etichetta_importo;
  const char* etichetta_codici;
};

namespace {

constexpr DescrittoreLiquidazione liq_descrittori[] = {
    {"LIQIVA", "Liquidazione Iva", false, "Check4", "Intestaz. azienda", "Check3", "Antepr. di stampa",
     "Ventilazione Iva", "Label2", "Label3"},
    {"LIQIVA1", "Liquidazione Iva annuale", true, "Check3", "Intestazione azienda", "Check1", "Anteprima di stampa",
     "Ventilazione iva ", "Label3", "Label4"},
};

const QColor liq_grigio(224, 224, 224);

QCheckBox* liq_casella(QWidget* w, const QString& nome, const QString& testo) {
  auto* c = new QCheckBox(testo, w);
  c->setObjectName(nome);
  return c;
}

CampoImporto* liq_numero(QWidget* w, const char* nome) {
  auto* c = new CampoImporto(w);
  c->setObjectName(QLatin1String(nome));
  c->setMaximumWidth(110);
  return c;
}

}  // namespace

// The pointer refers to the static table, so it stays valid for the whole run and must not be
// deleted. The match is exact and case-sensitive: "LIQIVA1" gives the annual form, "liqiva1" gives
// null, which the caller has to handle.
const DescrittoreLiquidazione* descrittore_liquidazione(const QString& nome) {
  for (const DescrittoreLiquidazione& d : liq_descrittori)
    if (nome == QLatin1String(d.nome)) return &d;
  return nullptr;
}

// The order matters: the vertical layout must exist before the crea_ methods, which fetch it with
// layout(), and collega needs the controls already made. Qt::Window keeps this a separate window
// even when it has a parent.
FinestraLiquidazione::FinestraLiquidazione(const DescrittoreLiquidazione& d, QWidget* parent)
    : QWidget(parent, Qt::Window), d_(d) {
  setObjectName(QLatin1String(d.nome));
  setWindowTitle(QString::fromUtf8(d.titolo));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_periodo();
  crea_caselle();
  crea_ventilazione();
  crea_note();
  crea_comandi();
  installa_tasti_finestra(this, false);
  // With this policy Qt leaves the right click to the parent widget instead of opening the line
  // edit's own menu.
  for (QLineEdit* c : codici) c->setContextMenuPolicy(Qt::NoContextMenu);
  collega();
  adjustSize();
  centra_finestra(this, d.annuale ? 2 : 8);
}

// LIQIVA: monthly, this month of the computer's clock and its quarter.
// LIQIVA1: the heading with the working year.
void FinestraLiquidazione::crea_periodo() {
  // The cast holds because the constructor installs a QVBoxLayout before anything else; the other
  // crea_ methods depend on the same fact.
  auto* v = static_cast<QVBoxLayout*>(layout());
  if (d_.annuale) {
    Label1 = new QLabel(QStringLiteral("Dati riepilogativi Iva ") + anno_lavoro, this);
    Label1->setObjectName("Label1");
    v->addWidget(Label1);
    return;
  }
  crea_scelta_periodo(this, v);
}

void FinestraLiquidazione::crea_caselle() {
  auto* g = new QGridLayout;
  int riga = 0;
  // Check1 stays null in the annual form, which command1_click treats as a run that is not
  // definitive.
  if (!d_.annuale) {
    Check1 = liq_casella(this, QStringLiteral("Check1"), QStringLiteral("Definitiva"));
    g->addWidget(Check1, riga++, 0, 1, 2);
  }
  intestazione = liq_casella(this, QLatin1String(d_.casella_intestazione), QString::fromUtf8(d_.testo_intestazione));
  intestazione->setChecked(true);
  g->addWidget(intestazione, riga++, 0, 1, 2);
  anteprima = liq_casella(this, QLatin1String(d_.casella_anteprima), QString::fromUtf8(d_.testo_anteprima));
  g->addWidget(anteprima, riga++, 0, 1, 2);
  Check7 = liq_casella(this, QStringLiteral("Check7"), QStringLiteral("Pro-rata:  %"));
  text900 = liq_numero(this, "text900");
  // The row advances only after the second widget, so the box and its field share it. In the
  // periodic form Check1, heading and preview take rows 0 to 2 and pro-rata row 3; in the annual
  // form, without Check1, pro-rata is on row 2.
  g->addWidget(Check7, riga, 0);
  g->addWidget(text900, riga++, 1);
  if (!d_.annuale) {
    Check5 = liq_casella(this, QStringLiteral("Check5"), QStringLiteral("Interessi versamento trimestrale:"));
    text600 = liq_numero(this, "text600");
    g->addWidget(Check5, riga, 0);
    g->addWidget(text600, riga++, 1);
  }
  Check6 = liq_casella(this, QStringLiteral("Check6"), QStringLiteral("Totali arrotondati ad un Euro"));
  g->addWidget(Check6, riga++, 0, 1, 2);
  Check20 = liq_casella(this, QStringLiteral("Check20"), QStringLiteral("Stampa anche descrizione codici"));
  g->addWidget(Check20, riga++, 0, 1, 2);
  Check2 = liq_casella(this, QStringLiteral("Check2"), QString::fromUtf8(d_.testo_ventilazione));
  g->addWidget(Check2, riga++, 0, 1, 2);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
}

// The takings amount and the five excluded codes, hidden until the
// ventilation is ticked.
void FinestraLiquidazione::crea_ventilazione() {
  auto* g = new QGridLayout;
  etichetta_importo = new QLabel(QStringLiteral("Importo corrispettivi:"), this);
  etichetta_importo->setObjectName(QLatin1String(d_.etichetta_importo));
  text3 = liq_numero(this, "text3");
  g->addWidget(etichetta_importo, 0, 0);
  g->addWidget(text3, 0, 1, 1, 5, Qt::AlignLeft);
  etichetta_codici = new QLabel(
      QStringLiteral("Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:"), this);
  etichetta_codici->setObjectName(QLatin1String(d_.etichetta_codici));
  etichetta_codici->setWordWrap(true);
  g->addWidget(etichetta_codici, 1, 0, 1, 6);
  for (int i = 0; i < 5; ++i) {
    codici[i] = new QLineEdit(this);
    // The names run from Text4 (i = 0) to Text8 (i = 4).
    codici[i]->setObjectName(QStringLiteral("Text%1").arg(i + 4));
    codici[i]->setMaxLength(5);
    codici[i]->setMaximumWidth(60);
    g->addWidget(codici[i], 2, i);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
  // Check2 starts unticked and toggled fires only on a change, so the first hidden state has to be
  // set by hand.
  for (QWidget* w : {static_cast<QWidget*>(etichetta_importo), static_cast<QWidget*>(text3),
                     static_cast<QWidget*>(etichetta_codici)})
    w->hide();
  for (QLineEdit* c : codici) c->hide();
}

void FinestraLiquidazione::crea_note() {
  // The annual form leaves text40, Text1 and Text2 null; command1_click then passes 0 initial
  // lines and does not set the notes.
  if (d_.annuale) return;
  auto* g = new QGridLayout;
  auto* l4 = new QLabel(QStringLiteral("Salto righe iniziali:"), this);
  l4->setObjectName("Label4");
  text40 = campo_numerico(this, {.intere = 2}, QStringLiteral("0"));
  text40->setObjectName("text40");
  text40->setMaximumWidth(40);
  g->addWidget(l4, 0, 0);
  g->addWidget(text40, 0, 1, Qt::AlignLeft);
  auto* l1 = new QLabel(QStringLiteral("Note:"), this);
  l1->setObjectName("Label1");
  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Text2 = new QLineEdit(this);
  Text2->setObjectName("Text2");
  for (QLineEdit* t : {Text1, Text2}) {
    t->setMaxLength(90);
    t->setMinimumWidth(420);
  }
  g->addWidget(l1, 1, 0, 1, 2);
  g->addWidget(Text1, 2, 0, 1, 2);
  g->addWidget(Text2, 3, 0, 1, 2);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
}

void FinestraLiquidazione::crea_comandi() {
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
}

void FinestraLiquidazione::abilita(QWidget* campo, bool attivo) {
  campo->setEnabled(attivo);
  QPalette p = campo->palette();
  // setColor without a colour group applies to the disabled state too, so the grey really shows.
  // The normal colour comes from the window's palette, since the field's own may already hold the
  // grey.
  p.setColor(QPalette::Base, attivo ? palette().color(QPalette::Base) : liq_grigio);
  campo->setPalette(p);
}

// The states follow the boxes whoever sets them, the program or the user.
void FinestraLiquidazione::collega() {
  abilita(text900, false);
  // Unticking resets the percentage to 0 because command1_click reads text900 whether or not the
  // box is ticked. While pro-rata is on, ventilation cannot be ticked by the user.
  connect(Check7, &QCheckBox::toggled, this, [this](bool attiva) {
    abilita(text900, attiva);
    if (!attiva) text900->imposta_valore(0);
    Check2->setEnabled(!attiva);
  });
  connect(Check2, &QCheckBox::toggled, this, [this](bool attiva) {
    for (QWidget* w : {static_cast<QWidget*>(etichetta_importo), static_cast<QWidget*>(text3),
                       static_cast<QWidget*>(etichetta_codici)})
      w->setVisible(attiva);
    for (QLineEdit* c : codici) c->setVisible(attiva);
    // Pro-rata is unticked before its box is disabled; if it was on, its own handler then zeroes
    // and disables text900. That handler changes only whether Check2 is enabled, not its tick, so
    // the two do not call each other in a loop.
    if (attiva) Check7->setChecked(false);
    Check7->setEnabled(!attiva);
    adjustSize();
  });
  // What follows uses the interest controls and the period buttons, and the annual form does not
  // create Check5 or text600.
  if (d_.annuale) return;
  text600->imposta_valore(0);
  connect(Check5, &QCheckBox::toggled, this, [this](bool attiva) {
    abilita(text600, attiva);
    if (!attiva) text600->imposta_valore(0);
  });
  // Option1 rules out interest. The field is zeroed and disabled directly because
  // setChecked(false) emits nothing when Check5 was already unticked. Option2 only re-enables the
  // box; the field wakes when the box is ticked.
  connect(Option1, &QRadioButton::toggled, this, [this](bool scelto) {
    if (!scelto) return;
    Check5->setEnabled(false);
    text600->imposta_valore(0);
    abilita(text600, false);
    Check5->setChecked(false);
  });
  connect(Option2, &QRadioButton::toggled, this, [this](bool scelto) {
    if (scelto) Check5->setEnabled(true);
  });
  // The starting state matches Option1 chosen, without counting on its signal having fired.
  Check5->setEnabled(false);
  abilita(text600, false);
}

void FinestraLiquidazione::command1_click() {
  // A definitive run stores a balance that follows the minimum payment of
  // the parameters: refused before anything is printed when they were not read.
  if (Check1 && Check1->isChecked() && !parametri_in_uso()) return;
  iva::PeriodoIva periodo;
  iva::OpzioniStampaLiquidazione s;
  if (d_.annuale) {
    periodo = iva::periodo_anno();
    s.tipo = iva::TipoLiquidazione::Anno;
  } else {
    // The local variable periodo hides the method of the same name, hence the qualified call.
    periodo = SceltaPeriodo::periodo();
    s.tipo = trimestrale() ? iva::TipoLiquidazione::Trimestre : iva::TipoLiquidazione::Mese;
    s.numero = trimestrale() ? trimestre_scelto() : mese_scelto();
  }
  iva::OpzioniLiquidazione o;
  o.ventilazione = Check2->isChecked();
  o.importo_corrispettivi = text3->valore();
  for (int i = 0; i < 5; ++i) o.codici_esclusi[static_cast<size_t>(i)] = codici[static_cast<size_t>(i)]->text();
  o.pro_rata = Check7->isChecked();
  o.percentuale_pro_rata = text900->valore();
  o.arrotonda = Check6->isChecked();
  // In the annual form Check5 and text600 are null, which gives no interest and a rate of 0.
  o.interessi = Check5 && Check5->isChecked();
  o.tasso_interessi = text600 ? text600->valore() : 0;
  // The storing step below takes the minimum from this same field, so calculation and stored
  // balance use one value.
  o.minimo_debito = param_lettura.iva_minima_debito;
  s.intestazione = intestazione->isChecked();
  s.descrizioni = Check20->isChecked();
  s.righe_iniziali = text40 ? valore_testo(text40->text()) : 0;
  if (Text1) s.nota1 = Text1->text();
  if (Text2) s.nota2 = Text2->text();
  s.anteprima = anteprima->isChecked();

  const auto esito = iva::esegui_liquidazione(periodo, o, s, stampa::superficie_stampa());
  // With no result there is no report to conclude and no balance to store.
  if (!esito) return;
  // The result is stored only once the settlement really went to the printer.
  const bool stampata = concludi_report();
  // Annual and non-definitive runs end here, after concludi_report, which every run with a result
  // has to pass through.
  if (!Check1 || !Check1->isChecked()) return;
  if (!stampata) {
    // A definitive run that did not reach the printer stores nothing: say so.
    mostra_messaggio(QStringLiteral("Il saldo della liquidazione non è stato memorizzato: la liquidazione non è stata "
                                    "stampata."),
                     48, QStringLiteral("Attenzione"));
    return;
  }
  // A settlement given was read whole: one cut short printed nothing and said so.
  // A result that cannot be stored is told where it fails; nothing follows.
  static_cast<void>(iva::memorizza_liquidazione(periodo, esito->liquidazione.riepilogo.saldo, o.minimo_debito));
}

}  // namespace tarvo
