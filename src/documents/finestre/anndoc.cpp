/*
 * Lets the user pick a document type, type its number and cancel that document. Leaving the number
 * field or pressing Enter runs lascia_text3, which puts what the look-up found in trovato_ and
 * shows the customer or supplier in Label3_. command1_click hands trovato_ to annulla_documento,
 * after comparing it with the type and number now on the screen. A successful look-up must
 * therefore come before the cancellation.
 */
#include "documents/finestre/anndoc.h"
#include "documents/finestre/opzioni_tipo.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "duedates/finestre/campi.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

using namespace documenti;

namespace {

struct TipoAnndoc {
  int indice;
  const char* testo;
};
// Each indice is the option's key throughout the window: it names the button, keys the Option1_
// map and is what opzione() passes to the look-up.
const TipoAnndoc TIPI_ANNDOC[] = {{ANN_OFFERTA, "Offerta (prevent.)"}, {ANN_CONFERMA, "Conferma ordine"},
                                  {ANN_DDT, "DDT (bolla vend.)"},      {ANN_BOLLA_RESO, "Bolla reso"},
                                  {ANN_FATTURA, "Fattura vendita"},    {ANN_NOTA_CREDITO, "Nota credito"},
                                  {ANN_ORDINE_FORNITORE, "Ordine fornitore"}, {ANN_BOLLA_CARICO, "Bolla carico"},
                                  {ANN_SCARICO, "Scarico interno"}};

}  // namespace

// The fields are disconnected while the window's members still exist; Qt deletes the child widgets
// later, in the base destructor.
ANNDOC::~ANNDOC() { scollega_campi(this); }

ANNDOC::ANNDOC(QWidget* parent) : QDialog(parent) {
  setObjectName("ANNDOC");
  setWindowTitle(QStringLiteral("Annullamento documento"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* tipi = new QGroupBox(this);
  std::vector<OpzioneTipo> opzioni;
  for (const TipoAnndoc& t : TIPI_ANNDOC)
    opzioni.push_back({QStringLiteral("Option1(%1)").arg(t.indice), QString::fromUtf8(t.testo), t.indice});
  Option1_ = crea_opzioni_tipo(this, tipi, new QGridLayout(tipi), opzioni, "Label4",
                               [this](int i) { Option1_click(i); });
  v->addWidget(tipi);
  auto* campi = new QGridLayout;
  campi->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Numero:")), 0, 0);
  text3_ = new CampoNumero(0, 0, 99999, this);
  text3_->setObjectName("text3");
  connect(text3_, &CampoNumero::lasciato, this, &ANNDOC::lascia_text3);
  // Enter finds the document of the number typed at once, as leaving the field does.
  connect(text3_, &QLineEdit::returnPressed, this, &ANNDOC::lascia_text3);
  campi->addWidget(text3_, 0, 1);
  Label2_ = etichetta_nominata(this, "Label2", QStringLiteral("Cliente"));
  campi->addWidget(Label2_, 1, 0);
  Label3_ = etichetta_nominata(this, "Label3", QString());
  Label3_->setMinimumWidth(260);
  campi->addWidget(Label3_, 1, 1);
  v->addLayout(campi);
  const auto b = riga_pulsanti(this, v, {{"command1", "&Elimina"}, {"command2", "&Annulla"}});
  // Enter in a QDialog can press an auto-default button; without this, Enter in text3 could start
  // &Elimina as well as the look-up.
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &ANNDOC::command1_click);
  connect(b[1], &QPushButton::clicked, this, &QDialog::reject);
  installa_tasti_finestra(this, false);
  Option1_[ANN_OFFERTA]->setChecked(true);
  text3_->setFocus();  // the user types the number first
  adjustSize();
  centra_finestra(this, 2);
}

int ANNDOC::opzione() const {
  for (const auto& [i, o] : Option1_)
    if (o->isChecked()) return i;
  return ANN_OFFERTA;
}

// trovato_ stays as it was, but its opzione no longer equals the new type, so command1_click does
// not take it as found.
void ANNDOC::Option1_click(int i) {
  text3_->clear();
  Label2_->setText(etichetta_parte_annullamento(i));
}

void ANNDOC::lascia_text3() {
  const int32_t n = static_cast<int32_t>(text3_->valore());
  if (n == 0) return;
  DocumentoDaAnnullare d;
  const EsitoRicercaAnnullamento e = cerca_da_annullare(opzione(), n, d);
  if (e != EsitoRicercaAnnullamento::Trovato) {
    trovato_ = {};
    rimetti_focus(text3_);
    return;
  }
  trovato_ = d;
  Label3_->setText(d.parte);
}

void ANNDOC::command1_click() {
  const int32_t n = static_cast<int32_t>(text3_->valore());
  // A number or type changed since the look-up no longer matches: number 12 found, then 13 typed,
  // gives false and sends the focus back to the number.
  const bool trovato = !trovato_.chiave.isEmpty() && trovato_.opzione == opzione() && trovato_.numero == n;
  const EsitoAnnullamento e = annulla_documento(opzione(), n, trovato_);
  if (!trovato) {
    rimetti_focus(text3_);
    return;
  }
  // With other outcomes the number and name stay on the screen, ready for another try.
  if (e != EsitoAnnullamento::Annullato) return;
  trovato_ = {};
  text3_->clear();
  Label3_->clear();
  findChild<QPushButton*>("command2")->setFocus();
}

// QDialog passes through here on accept, reject and closing, so the help line is cleared whichever
// way the window ends.
void ANNDOC::done(int r) {
  azzera_riga_aiuto();
  QDialog::done(r);
}

}  // namespace tarvo
