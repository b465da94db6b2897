/*
 * Builds the print window of a VAT register from a descriptor, then turns its fields into print
 * options and runs the print. The descriptor decides which controls exist, so the members
 * definitiva, Check9 and Label2 stay null in some windows. The constructor creates the layout
 * first, then the controls from top to bottom, and composes the title last. Signals keep the title
 * in step with the month and the page-number fields in step with their boxes. command1_click
 * collects the options, prints, concludes the report and stores the month if the print was final.
 */
#include "vat/finestre/stampa_registro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "duedates/finestre/campi.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {

// The differences between the windows. Table entries are filled by position, so a new field must
// go at the same place here and in each entry of descrittori.
struct DescrittoreRegistro {
  const char* nome;
  const char* titolo;
  const char* prefisso;         // the title's first words
  iva::TipoRegistro tipo;
  bool definitiva;              // "Stampa definitiva" and the last month printed
  const char* casella_ditta;    // the company-heading box
  const char* etichetta_registro;
  bool numero_anno;             // "Stampa numero fattura/anno"
  // Holds at opening; once Check4 is toggled, numera_fogli sets the state of Check5.
  bool check5_attivo;           // Check5 enabled at opening
  int16_t pos_segno;            // report position of the read of the mark
};

namespace {

// The takings entry has definitiva false, so crea_ultimo_mese returns before its pos_segno of 0
// could be used. Its heading box takes the name Check1, which in the other two belongs to the
// final print.
constexpr DescrittoreRegistro descrittori[] = {
    {"STRIV", "Stampa registro iva vendite", "REGISTRO IVA VENDITE ", iva::TipoRegistro::Vendite, true, "Check3",
     "Label3", true, false, 805},
    {"STRIA", "Stampa registro iva acquisti", "REGISTRO IVA ACQUISTI ", iva::TipoRegistro::Acquisti, true, "Check3",
     "label3", false, true, 835},
    {"STRIC", "Stampa registro iva corrispettivi", "REGISTRO IVA CORRISPETTIVI ", iva::TipoRegistro::Corrispettivi,
     false, "Check1", "Label1", false, true, 0},
};

QCheckBox* casella(QWidget* w, const QString& nome, const QString& testo) {
  auto* c = new QCheckBox(testo, w);
  c->setObjectName(nome);
  return c;
}

// `cifre` limits both the integer digits accepted and the length of the text.
QLineEdit* campo_numero(QWidget* w, const char* nome, int cifre) {
  auto* e = campo_numerico(w, {.intere = cifre});
  e->setObjectName(QLatin1String(nome));
  e->setMaxLength(cifre);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// The fields read here hold at most seven characters (text10) and two (text40), so a page number
// up to 9999999 fits an int.
int numero(const QLineEdit* e) { return static_cast<int>(valore_testo(e->text())); }

}  // namespace

// The pointer leads into the static table, so it stays valid for the whole run and a window can
// keep a reference to it. An unknown name gives null, which the caller must check before building
// the window.
const DescrittoreRegistro* descrittore_registro(const QString& nome) {
  for (const DescrittoreRegistro& d : descrittori)
    if (nome == QLatin1String(d.nome)) return &d;
  return nullptr;
}

StampaRegistroIva::StampaRegistroIva(const DescrittoreRegistro& d, QWidget* parent)
    : QWidget(parent, Qt::Window), d_(d) {
  setObjectName(QLatin1String(d.nome));
  setWindowTitle(QString::fromUtf8(d.titolo));
  setAttribute(Qt::WA_DeleteOnClose);
  // Must come before the crea_ methods, which add their rows to layout().
  new QVBoxLayout(this);
  crea_ultimo_mese();
  auto* g = new QGridLayout;
  crea_mesi(g);
  crea_caselle(g);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
  crea_titolo();
  crea_comandi();
  installa_tasti_finestra(this, false);
  text40->setContextMenuPolicy(Qt::NoContextMenu);
  // Needed here because the month was chosen in crea_mesi, when text50 did not exist yet and the
  // title could not be written.
  componi_intestazione_registro();
  adjustSize();
  centra_finestra(this, 8);
}

// "Ultimo mese stampato:" and the month read from the register's mark.
void StampaRegistroIva::crea_ultimo_mese() {
  // Hidden but in use: this number goes to the read of the last month, to the print options and to
  // the stored mark.
  Text1 = new QLineEdit(QStringLiteral("1"), this);
  Text1->setObjectName("Text1");
  Text1->setMaxLength(1);
  Text1->hide();
  auto* registro = new QLabel(QStringLiteral("Registro:"), this);
  registro->setObjectName(QLatin1String(d_.etichetta_registro));
  registro->hide();
  // Text1 must exist before this return, since command1_click reads it for takings too.
  if (!d_.definitiva) return;
  auto* riga = new QHBoxLayout;
  auto* l1 = new QLabel(QStringLiteral("Ultimo mese stampato:"), this);
  l1->setObjectName("Label1");
  Label2 = new QLabel(iva::nome_ultimo_mese(d_.tipo, Text1->text(), d_.pos_segno), this);
  Label2->setObjectName("Label2");
  riga->addWidget(l1);
  riga->addWidget(Label2);
  riga->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

// The months in two columns of six, the current month of the clock chosen.
void StampaRegistroIva::crea_mesi(QGridLayout* g) {
  auto* immagine = new QLabel(this);
  immagine->setObjectName("Image2");
  // Shares the cells of the month buttons; created before them, it lies beneath them.
  g->addWidget(immagine, 0, 0, 6, 2);
  auto* gruppo = new QButtonGroup(this);
  for (int m = 1; m <= 12; ++m) {
    mese[m] = new QRadioButton(nomi_mesi.value(m), this);
    mese[m]->setObjectName(QStringLiteral("mese%1").arg(m));
    gruppo->addButton(mese[m]);
    // August (m = 8) goes to row 1, column 1.
    g->addWidget(mese[m], (m - 1) % 6, (m - 1) / 6);
    // A change of month toggles two buttons, the old one off and the new one on; the test composes
    // the title once. Composing replaces any text the user had typed in the title.
    connect(mese[m], &QRadioButton::toggled, this, [this](bool scelto) {
      if (scelto) componi_intestazione_registro();
    });
  }
  const int adesso = orologio().adesso().date().month();
  if (adesso >= 1 && adesso <= 12) mese[adesso]->setChecked(true);
}

void StampaRegistroIva::crea_caselle(QGridLayout* g) {
  auto* v = new QGridLayout;
  int riga = 0;
  if (d_.definitiva) {
    definitiva = casella(this, QStringLiteral("Check1"), QStringLiteral("Stampa definitiva"));
    v->addWidget(definitiva, riga++, 0, 1, 2);
  }
  ditta = casella(this, QLatin1String(d_.casella_ditta), QStringLiteral("Intestazione azienda "));
  // Set before its signal is connected below, so the slot does not run at opening.
  ditta->setChecked(true);
  v->addWidget(ditta, riga++, 0, 1, 2);
  Check4 = casella(this, QStringLiteral("Check4"), QStringLiteral("Numerazione fogli dal n.:"));
  text10 = campo_numero(this, "text10", 7);
  // The row advances after text10, not here, so the box and its number stand side by side.
  v->addWidget(Check4, riga, 0);
  v->addWidget(text10, riga++, 1);
  Check5 = casella(this, QStringLiteral("Check5"), QStringLiteral("Stampa: ") + anno_lavoro + QStringLiteral("/numero"));
  v->addWidget(Check5, riga++, 0, 1, 2);
  if (d_.numero_anno) {
    Check9 = casella(this, QStringLiteral("Check9"), QStringLiteral("Stampa numero fattura/anno"));
    v->addWidget(Check9, riga++, 0, 1, 2);
  }
  Check2 = casella(this, QStringLiteral("Check2"), QStringLiteral("Anteprima di stampa"));
  v->addWidget(Check2, riga++, 0, 1, 2);
  g->addLayout(v, 0, 2, 6, 1);

  // Page numbers only with the company heading; the year form only with
  // page numbers. The states at opening are the window's own.
  text10->setEnabled(false);
  QPalette p = text10->palette();
  p.setColor(QPalette::Base, QColor(224, 224, 224));
  text10->setPalette(p);
  Check5->setEnabled(d_.check5_attivo);
  connect(Check4, &QCheckBox::toggled, this, [this](bool attiva) { numera_fogli(attiva); });
  connect(ditta, &QCheckBox::toggled, this, [this](bool attiva) {
    // Unticking comes before disabling because a disabled box keeps its tick. If Check4 was
    // ticked, its signal runs numera_fogli(false), which also clears Check5. Ticking the heading
    // again enables Check4 but does not restore its tick.
    if (!attiva) Check4->setChecked(false);
    Check4->setEnabled(attiva);
  });
}

void StampaRegistroIva::crea_titolo() {
  auto* g = new QGridLayout;
  auto* l4 = new QLabel(QStringLiteral("Salto righe iniziali:"), this);
  l4->setObjectName("Label4");
  text40 = campo_numero(this, "text40", 2);
  text40->setMaximumWidth(40);
  g->addWidget(l4, 0, 0);
  g->addWidget(text40, 0, 1, Qt::AlignLeft);
  auto* l5 = new QLabel(QStringLiteral("Descrizione intestazione registro"), this);
  l5->setObjectName("Label5");
  text50 = new QLineEdit(this);
  text50->setObjectName("text50");
  text50->setMaxLength(90);
  text50->setMinimumWidth(420);
  g->addWidget(l5, 1, 0, 1, 2);
  g->addWidget(text50, 2, 0, 1, 2);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
}

void StampaRegistroIva::crea_comandi() {
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  // Relies on riga_ok_annulla having made a child of this window named command1.
  findChild<QWidget*>(QStringLiteral("command1"))->setFocus();
}

void StampaRegistroIva::numera_fogli(bool attiva) {
  text10->setEnabled(attiva);
  QPalette p = text10->palette();
  // The active colour comes from the window's palette, as text10's own was changed to grey at
  // opening.
  p.setColor(QPalette::Base, attiva ? palette().color(QPalette::Base) : QColor(224, 224, 224));
  text10->setPalette(p);
  Check5->setEnabled(attiva);
  // A disabled box would still be read as ticked by command1_click.
  if (!attiva) Check5->setChecked(false);
}

// Gives 0 when no month is chosen, as before crea_mesi has ticked one.
int StampaRegistroIva::mese_scelto() const {
  for (int m = 1; m <= 12; ++m)
    if (mese[m]->isChecked()) return m;
  return 0;
}

void StampaRegistroIva::componi_intestazione_registro() {
  // The first month chosen, in crea_mesi, arrives before crea_titolo has made the field.
  if (!text50) return;
  text50->setText(QLatin1String(d_.prefisso) + QStringLiteral("   Mese: ") + nomi_mesi.value(mese_scelto()) +
                  QStringLiteral("  Anno: ") + anno_lavoro);
}

void StampaRegistroIva::command1_click() {
  iva::OpzioniRegistro o;
  o.tipo = d_.tipo;
  o.mese = mese_scelto();
  o.registro = Text1->text();
  o.titolo = text50->text();
  o.righe_iniziali = numero(text40);
  o.intestazione = ditta->isChecked();
  o.numera_fogli = Check4->isChecked();
  o.pagina_iniziale = numero(text10);
  o.anno_nel_foglio = Check5->isChecked();
  // Check9 exists in the sales window alone; elsewhere the option is false.
  o.numero_anno = Check9 && Check9->isChecked();
  o.anteprima = Check2->isChecked();
  const iva::EsitoRegistro esito = iva::stampa_registro_iva(o, stampa::superficie_stampa());
  // With nothing printed there is no report to conclude and no month to mark.
  if (!esito.stampato) return;
  // The month is marked only once the register, read whole, really went to
  // the printer; a register cut short has said "Stampa interrotta".
  const bool alla_stampante = concludi_report();
  // The pointer is tested before the box is read, because the takings window has no final print.
  if (!alla_stampante || !esito.intero || !definitiva || !definitiva->isChecked()) return;
  // A mark that cannot be stored is told where it fails; the window stays as it is.
  static_cast<void>(iva::memorizza_ultimo_mese(d_.tipo, o.registro, o.mese));
}

}  // namespace tarvo
