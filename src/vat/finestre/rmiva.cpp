/*
 * Implements the manual VAT entry windows RMIVA and RMIVA5 and the annulment windows ANNRIVA and
 * ANNRIVA2. The entry windows share EntrataIvaManuale: fields are checked as they are left, and
 * "&Registra" stops on a refused field, refreshes the VAT, gathers a row, has it checked, stores
 * it and empties the fields. The annulment windows share AnnullamentoIva: they read a key, look
 * for matching registrations, ask for confirmation, delete and close. RMIVA and ANNRIVA let the
 * user choose the register through OpzioniRegistroIva; the other two work on sales only.
 */
#include "vat/finestre/rmiva.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "duedates/finestre/campi.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"
#include "vat/registrazione_manuale.h"

namespace tarvo {
namespace {

using iva::RegistroManuale;

QLabel* etichetta(QWidget* w, QGridLayout* g, int riga, const char* nome, const QString& testo) {
  auto* l = new QLabel(testo, w);
  l->setObjectName(QLatin1String(nome));
  g->addWidget(l, riga, 0);
  return l;
}

// Returns the pointer with the type it came in with, so a CampoImporto or CampoData can be
// created, named, placed in column 1 and assigned to its member in one line.
template <typename T> T* campo(QWidget* w, QGridLayout* g, int riga, const char* nome, T* c) {
  c->setObjectName(QLatin1String(nome));
  g->addWidget(c, riga, 1);
  return c;
}

QLineEdit* campo_cifre(QWidget* w, int cifre) {
  return campo_numerico(w, {.intere = cifre});
}

// The register number: one digit 1 .. 9; left empty it is "1" again.
QLineEdit* campo_registro(QWidget* w) {
  auto* c = new CampoTesto(w);
  c->come_numero({.intere = 1, .minimo = 1, .massimo = 9});
  c->setText(QStringLiteral("1"));
  QObject::connect(c, &CampoTesto::lasciato, c, [c] {
    if (c->text().isEmpty()) c->setText(QStringLiteral("1"));
  });
  return c;
}

// The window's keys (Esc does not close it), its size, centred across and an
// eighth from the top.
void tasti_e_posto(QWidget* w) {
  installa_tasti_finestra(w, false);
  w->adjustSize();
  centra_finestra(w, 8);
}

// A date refused as it was left: the focus back in it, and the refusal held
// for "&Registra", which does not show its message again.
void rifiuta_data(CampoData* campo) {
  // The mark outlasts the focus change: campi_rifiutati finds it in command1_click and stops the
  // registration. Only leaving the field with a valid date takes it off through togli_rifiuto, so
  // each date handler needs both branches.
  segna_rifiuto(campo);
  campo->riprendi_fuoco();
}

// A name the chart does not hold, or of the wrong kind for `r`, is refused.
void controlla_parte(CampoConto* text5, RegistroManuale r) {
  // An empty name passes, so the field can be left blank while the other fields are filled in.
  if (text5->text().isEmpty() || iva::parte_del_registro(r, text5->text())) return;
  messaggi().beep();
  rimetti_focus(text5);
}

}  // namespace

void OpzioniRegistroIva::crea_opzioni(QWidget* w, QVBoxLayout* v, const std::function<void()>& scelta) {
  auto* riga = new QHBoxLayout;
  QRadioButton** opzioni[] = {&Option1, &Option2, &Option3};
  const char* testi[] = {"Acquisti", "Vendite", "Corrispettivi"};
  for (int i = 0; i < 3; ++i) {
    auto* o = new QRadioButton(QLatin1String(testi[i]), w);
    o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    riga->addWidget(o);
    *opzioni[i] = o;
  }
  // Checked before the signals are connected, so scelta does not run while the window is half
  // built and the fields it touches do not exist yet. A window whose fields do not already match
  // "Acquisti" has to call its own scelta_registro once they are there, as ANNRIVA does.
  Option1->setChecked(true);
  v->addLayout(riga);
  for (QRadioButton* o : {Option1, Option2, Option3})
    QObject::connect(o, &QRadioButton::toggled, w, [scelta](bool on) {
      // A change of option toggles two buttons, one off and one on. Reacting only to the one
      // switched on runs scelta once per change.
      if (on) scelta();
    });
}

iva::RegistroManuale OpzioniRegistroIva::registro() const {
  if (Option2->isChecked()) return RegistroManuale::Vendite;
  if (Option3->isChecked()) return RegistroManuale::Corrispettivi;
  // Purchases is also the answer if no option is checked.
  return RegistroManuale::Acquisti;
}

EntrataIvaManuale::EntrataIvaManuale(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
}

// Takes four consecutive grid rows starting at riga: RMIVA passes 5 and fills rows 5 to 8, RMIVA5
// passes 4 and fills rows 4 to 7. A field added above them means moving that start.
void EntrataIvaManuale::righe_importi(QGridLayout* g, int riga) {
  etichetta(this, g, riga, "Label6", QStringLiteral("Imponibile:"));
  text6 = campo(this, g, riga, "text6", new CampoImporto(this));
  etichetta(this, g, riga + 1, "Label7", QStringLiteral("Codice iva:"));
  // The member is a plain QLineEdit, but the connection below casts it back to CampoTesto to reach
  // lasciato. The object made here must therefore stay a CampoTesto.
  text7 = campo(this, g, riga + 1, "text7", static_cast<QLineEdit*>(new CampoTesto(this)));
  text7->setMaxLength(2);
  etichetta(this, g, riga + 2, "Label8", QStringLiteral("Importo iva:"));
  text8 = campo(this, g, riga + 2, "text8", new CampoImporto(this));
  etichetta(this, g, riga + 3, "Label9", QStringLiteral("Data registr.:"));
  Text9 = campo(this, g, riga + 3, "Text9", new CampoData(this));
  // Leaving the code: the VAT of the taxable amount at its rate replaces the
  // VAT field; a code the table does not hold takes the focus back.
  connect(static_cast<CampoTesto*>(text7), &CampoTesto::lasciato, this, [this] {
    if (text7->text().isEmpty()) return;
    RecCodiceIva codice;
    const Ricerca letto = iva::cerca_codice_iva(text7->text(), codice);
    if (!letto.trovato()) {
      if (letto.assente()) messaggi().beep();  // a failure was told, with its beep
      rimetti_focus(text7);
      return;
    }
    text8->imposta_valore(iva::iva_manuale(text6->valore(), codice.aliquota));
    // The VAT now comes from the rate again, even if the user had typed another amount before, so
    // ricalcola_iva may refresh it later.
    iva_digitata_ = false;
  });
  // textEdited is emitted for the user's typing and not for text set by the program. That is what
  // lets the flag tell a typed VAT amount from one computed here.
  connect(text8, &QLineEdit::textEdited, this, [this] { iva_digitata_ = true; });
  // The registration date left untyped is today; one outside the working
  // year takes the focus back.
  connect(Text9, &CampoData::lasciato, this, [this] {
    if (Text9->non_digitata()) Text9->imposta(data_oggi);
    QString d = Text9->testo();
    if (controlla_data_esercizio(d) != DATA_VALIDA)
      rifiuta_data(Text9);
    else
      togli_rifiuto(Text9);
  });
}

// Leaves registro and differita for the caller to set, because the two windows decide them
// differently. The protocol is read only where the field was created, which RMIVA5 does not do.
// Empty number fields become 0 through toInt, and it is left to the row check to judge them.
iva::RigaManuale EntrataIvaManuale::riga_dai_campi() const {
  iva::RigaManuale r;
  r.numero_registro = text1->text();
  r.numero_documento = Text2->text().toInt();
  r.data_documento = text3->testo();
  if (text4) r.protocollo = text4->text().toInt();
  r.parte = text5->text();
  r.imponibile = text6->valore();
  r.codice_iva = text7->text();
  r.imposta = text8->valore();
  r.data_registrazione = Text9->testo();
  return r;
}

void EntrataIvaManuale::in_alto() {
  tasti_e_posto(this);
  // Has to follow tasti_e_posto, which centres the window: the horizontal position is kept and
  // only the top is moved to 0.
  move(x(), 0);
}

bool EntrataIvaManuale::rifiutata(iva::CampoRiga campo) {
  // Indexed by the numeric value of CampoRiga, so the order must follow that enumeration: value 3
  // puts the focus on text3, value 8 on Text9. The VAT amount, text8, has no place in it. In
  // RMIVA5 the text4 entry is null, so its row check must not answer with the protocol.
  QWidget* campi[] = {nullptr, text1, Text2, text3, text4, text5, text6, text7, Text9};
  if (campo == iva::CampoRiga::Nessuno) return false;
  rimetti_focus(campi[static_cast<int>(campo)]);
  return true;
}

// Covers a taxable amount changed after the code was left. With 100.00 typed, the code left and
// the amount then changed to 200.00, text8 still holds the VAT on 100.00 until this runs. An
// amount the user typed is kept, and a code that is empty or not found leaves the field alone.
void EntrataIvaManuale::ricalcola_iva() {
  RecCodiceIva codice;
  if (iva_digitata_ || text7->text().isEmpty() || !iva::cerca_codice_iva(text7->text(), codice).trovato()) return;
  text8->imposta_valore(iva::iva_manuale(text6->valore(), codice.aliquota));
}

// The register number, the register option and the deferred-VAT box are not touched, so a run of
// entries in the same register can go on. The flag is reset so that the next row's VAT is computed
// again. text4 is null in RMIVA5, hence the test in the loop.
void EntrataIvaManuale::svuota_dopo_registrazione() {
  iva_digitata_ = false;
  for (QLineEdit* c : {static_cast<QLineEdit*>(Text9), Text2, static_cast<QLineEdit*>(text3), text4,
                       static_cast<QLineEdit*>(text5), static_cast<QLineEdit*>(text6), text7,
                       static_cast<QLineEdit*>(text8)})
    if (c) c->clear();
  rimetti_focus(Text9);
}

RMIVA::RMIVA(QWidget* parent) : EntrataIvaManuale(parent) {
  setObjectName("RMIVA");
  setWindowTitle(QStringLiteral("Registrazione manuale nel registro iva"));
  // The fields must exist before collega connects them, and in_alto comes last because it sizes
  // the window to its contents. scelta_registro is not needed here: crea_controlli already builds
  // the labels and the supplier field for "Acquisti".
  crea_controlli();
  collega();
  in_alto();
}

void RMIVA::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  crea_opzioni(this, v, [this] { scelta_registro(); });
  auto* g = new QGridLayout;
  etichetta(this, g, 0, "Label1", QStringLiteral("Registro numero:"));
  text1 = campo(this, g, 0, "text1", campo_registro(this));
  etichetta(this, g, 1, "Label2", QStringLiteral("Numero doc.:"));
  Text2 = campo(this, g, 1, "Text2", campo_cifre(this, 6));
  etichetta(this, g, 2, "Label3", QStringLiteral("Data doc.:"));
  text3 = campo(this, g, 2, "text3", new CampoData(this));
  Label4 = etichetta(this, g, 3, "Label4", QStringLiteral("Protocollo:"));
  text4 = campo(this, g, 3, "text4", campo_cifre(this, 5));
  Label5 = etichetta(this, g, 4, "Label5", QStringLiteral("Fornitore:"));
  text5 = campo(this, g, 4, "text5", new CampoConto(varianti::fornitori(), {}, this));
  righe_importi(g, 5);
  v->addLayout(g);
  Check1 = new QCheckBox(QString::fromUtf8("Esigibilità differita"), this);
  Check1->setObjectName("Check1");
  v->addWidget(Check1);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }, QStringLiteral("&Registra")));
}

void RMIVA::collega() {
  // registro() is evaluated when the signal arrives, so the name is checked against the option
  // chosen at that moment.
  connect(text5, &CampoConto::ricerca_richiesta, this, [this] { controlla_parte(text5, registro()); });
  // The document date left untyped takes the registration date.
  connect(text3, &CampoData::lasciato, this, [this] {
    if (text3->non_digitata()) text3->imposta(Text9->testo());
    QString d = text3->testo();
    if (controlla_data(d) != DATA_VALIDA)
      rifiuta_data(text3);
    else
      togli_rifiuto(text3);
  });
}

// Purchases use party and protocol, sales only the party, takings neither. Fields that do not
// apply are emptied as well as disabled, because riga_dai_campi reads them whatever their state: a
// protocol left from a purchase would otherwise end up in a sales row.
void RMIVA::scelta_registro() {
  const RegistroManuale r = registro();
  const bool parte = r != RegistroManuale::Corrispettivi;
  const bool protocollo = r == RegistroManuale::Acquisti;
  if (parte) {
    Label5->setText(protocollo ? QStringLiteral("Fornitore:") : QStringLiteral("Cliente:"));
    text5->imposta_variante(protocollo ? varianti::fornitori() : varianti::clienti());
  } else {
    text5->clear();
  }
  Label5->setEnabled(parte);
  text5->setEnabled(parte);
  Label4->setEnabled(protocollo);
  text4->setEnabled(protocollo);
  if (!protocollo) text4->clear();
}


void RMIVA::command1_click() {
  if (campi_rifiutati(this)) return;
  // Must come before riga_dai_campi, which copies text8 into the row; the other way round the row
  // would carry the old VAT.
  ricalcola_iva();
  iva::RigaManuale r = riga_dai_campi();
  r.registro = registro();
  r.differita = Check1->isChecked();
  if (rifiutata(iva::controlla_riga_manuale(r))) return;
  // A refused registration keeps what was typed, so the user can mend it.
  if (iva::registra_riga_manuale(r)) svuota_dopo_registrazione();
}

RMIVA5::RMIVA5(QWidget* parent) : EntrataIvaManuale(parent) {
  setObjectName("RMIVA5");
  setWindowTitle(QString::fromUtf8("Registrazione manuale solo dell'Iva ad esigibilità differita"));
  crea_controlli();
  collega();
  in_alto();
}

void RMIVA5::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  etichetta(this, g, 0, "Label1", QStringLiteral("Registro numero:"));
  text1 = campo(this, g, 0, "text1", campo_registro(this));
  etichetta(this, g, 1, "Label2", QStringLiteral("Numero fattura:"));
  Text2 = campo(this, g, 1, "Text2", campo_cifre(this, 6));
  etichetta(this, g, 2, "Label3", QStringLiteral("Data fattura:"));
  text3 = campo(this, g, 2, "text3", new CampoData(this, false));
  etichetta(this, g, 3, "Label5", QStringLiteral("Cliente:"));
  text5 = campo(this, g, 3, "text5", new CampoConto(varianti::clienti(), {}, this));
  righe_importi(g, 4);
  v->addLayout(g);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }, QStringLiteral("&Registra")));
}

void RMIVA5::collega() {
  connect(text5, &CampoConto::ricerca_richiesta, this, [this] { controlla_parte(text5, RegistroManuale::Vendite); });
  // The invoice date is typed in full: only its validity is checked.
  connect(text3, &CampoData::lasciato, this, [this] {
    QString d = text3->testo();
    if (controlla_data(d) != DATA_VALIDA)
      rifiuta_data(text3);
    else
      togli_rifiuto(text3);
  });
}

void RMIVA5::command1_click() {
  if (campi_rifiutati(this)) return;
  ricalcola_iva();
  iva::RigaManuale r = riga_dai_campi();
  // The register is fixed because this window handles customer invoices only. The row goes through
  // its own check and store functions, not those RMIVA uses.
  r.registro = RegistroManuale::Vendite;
  if (rifiutata(iva::controlla_sospesa_manuale(r))) return;
  const QString domanda = QString::fromUtf8(
      "La registrazione viene effettuata solo per la situazione Iva ad esigibilità differita. Serve solo per "
      "registrare situazioni precedenti. Non deve essere utilizzata se la fattura è stata già registrata. "
      "Confermare l'operazione?");
  // Asked only once the row has passed its check. Any answer but yes returns with the typed fields
  // intact.
  if (mostra_messaggio(domanda, 292, QString()) != RISPOSTA_SI) return;
  if (iva::registra_sospesa_manuale(r)) svuota_dopo_registrazione();
}

AnnullamentoIva::AnnullamentoIva(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void AnnullamentoIva::campi(QVBoxLayout* v, QLineEdit* registro, const QString& etichetta_numero) {
  auto* g = new QGridLayout;
  etichetta(this, g, 0, "Label1", QStringLiteral("Registro:"));
  text1 = campo(this, g, 0, "text1", registro);
  Label2 = etichetta(this, g, 1, "Label2", etichetta_numero);
  Text2 = campo(this, g, 1, "Text2", campo_cifre(this, 6));
  Label3 = etichetta(this, g, 2, "Label3", QStringLiteral("Data fattura:"));
  text3 = campo(this, g, 2, "text3", new CampoData(this, false));
  v->addLayout(g);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }, QStringLiteral("&Elimina")));
  // The annulment windows name their "&Annulla" in lower case.
  findChild<QPushButton*>(QStringLiteral("Command2"))->setObjectName(QStringLiteral("command2"));
}

// Called last in both constructors: the window is sized once its fields are in place, and the
// notice comes up before the constructor returns.
void AnnullamentoIva::apri_con_avviso(const QString& avviso) {
  tasti_e_posto(this);
  mostra_messaggio(avviso, 64, QStringLiteral("ATTENZIONE"));
}

// The caller sets a.registro first, since it decides whether a date is needed. Register and number
// are required in each case, and a number of 0 counts as missing. Only sales go on to the invoice
// date; for the other registers data_fattura is left as it was.
bool AnnullamentoIva::chiave_letta(iva::RegistrazioneDaAnnullare& a) {
  a.numero_registro = text1->text();
  a.numero = Text2->text().toInt();
  if (a.numero_registro.isEmpty() || a.numero == 0) {
    messaggi().beep();
    rimetti_focus(a.numero_registro.isEmpty() ? text1 : Text2);
    return false;
  }
  if (a.registro != iva::RegistroManuale::Vendite) return true;
  QString d = text3->testo();
  if (controlla_data(d) != DATA_VALIDA) {
    rimetti_focus(text3);
    return false;
  }
  a.data_fattura = d;
  return true;
}

void AnnullamentoIva::nessuna_trovata() {
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Non è stata trovata nessuna registrazione corrispondente"), 48,
                   QStringLiteral("Attenzione"));
}

ANNRIVA::ANNRIVA(QWidget* parent) : AnnullamentoIva(parent) {
  setObjectName("ANNRIVA");
  setWindowTitle(QStringLiteral("Annullamento registrazione nel registro iva"));
  auto* v = new QVBoxLayout(this);
  crea_opzioni(this, v, [this] { scelta_registro(); });
  campi(v, campo_registro(this), QStringLiteral("Numero protocollo:"));
  // Brings label and date field in line with the initial "Acquisti" option, which crea_opzioni
  // checked without calling back. It has to follow campi, which creates the widgets it changes.
  scelta_registro();
  apri_con_avviso(QStringLiteral("Vengono annullate le registrazioni solo nel registro iva"));
}

// The invoice date is part of the key for sales only, matching chiave_letta. For the other
// registers it is greyed, disabled and emptied, so an old date does not reappear when sales is
// chosen again.
void ANNRIVA::scelta_registro() {
  const bool vendite = Option2->isChecked();
  Label2->setText(vendite ? QStringLiteral("Numero fattura:")
                          : Option1->isChecked() ? QStringLiteral("Numero protocollo:")
                                                 : QStringLiteral("Numero documento:"));
  Label3->setEnabled(vendite);
  text3->setEnabled(vendite);
  text3->setStyleSheet(vendite ? QString() : QStringLiteral("background-color: #E0E0E0"));
  if (!vendite) text3->clear();
}

void ANNRIVA::command1_click() {
  iva::RegistrazioneDaAnnullare a;
  a.registro = registro();
  if (!chiave_letta(a)) return;
  const iva::Trovate t = iva::conta_righe_registrazione(a);
  if (!t.letta) return;  // the failure told is the refusal
  if (t.righe == 0) return nessuna_trovata();
  if (mostra_messaggio(iva::domanda_annullamento(t), 292, QStringLiteral("Attenzione")) != RISPOSTA_SI) return;
  // A negative result means the deletion failed and keeps the window open with its key; zero or
  // more closes it.
  if (iva::annulla_righe_registrazione(a) >= 0) close();
}

ANNRIVA2::ANNRIVA2(QWidget* parent) : AnnullamentoIva(parent) {
  setObjectName("ANNRIVA2");
  setWindowTitle(QString::fromUtf8("Annullamento registrazione solo dell'iva ad esigibilità differita"));
  auto* v = new QVBoxLayout(this);
  auto* registro = campo_numerico(this, {.intere = 1}, QStringLiteral("1"));
  campi(v, registro, QStringLiteral("Numero fattura:"));
  apri_con_avviso(
      QString::fromUtf8("Vengono annullate le registrazioni solo nel registro iva ad esigibilità differita"));
}

void ANNRIVA2::command1_click() {
  iva::RegistrazioneDaAnnullare a;
  a.registro = iva::RegistroManuale::Vendite;
  if (!chiave_letta(a)) return;
  // The result has three states: empty when the search failed, false when nothing matches, true
  // when there is something to annul. The optional must be tested before its value is read.
  const auto trovata = iva::sospesa_trovata(a);
  if (!trovata) return;  // the failure told is the refusal
  if (!*trovata) return nessuna_trovata();
  const QString domanda = QString::fromUtf8(
      "Viene annullata solo la registrazione nel registro dell'iva ad esigibilità differita. Confermare solo se "
      "si è sicuri dell'operazione.");
  if (mostra_messaggio(domanda, 292, QStringLiteral("Attenzione")) != RISPOSTA_SI) return;
  if (iva::annulla_sospesa(a)) close();
}

}  // namespace tarvo
