/*
 * Finds a stored document by type and number, shows its party and transport block, and prints it
 * again in the chosen number of copies. Choosing a type empties the number and sets the transport
 * panel on or off. Leaving the number field or pressing Enter runs ristdoc_carica(), which fills
 * the document key, the print code and the panel. command1_click() works from that shared state,
 * so a look-up must have succeeded before it prints.
 */
#include "documents/finestre/ristdoc.h"
#include "documents/finestre/opzioni_tipo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/interazione.h"
#include "documents/finestre/trasporto.h"
#include "documents/visualizzazione_documento.h"
#include "duedates/finestre/campi.h"
#include "printing/antep.h"
#include "printing/documenti/stampa_documento.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {

using namespace documenti;

// The static is handed out by reference, so assigning to the result changes how every later copy
// is printed.
std::function<bool(const RichiestaStampa&)>& RISTDOC::stampa_documento() {
  static std::function<bool(const RichiestaStampa&)> f = &ANTEP::stampamodulo;
  return f;
}

// The field that holds the focus loses it while the window goes: its
// handler must not run on a window half destroyed.
RISTDOC::~RISTDOC() { scollega_campi(this); }

RISTDOC::RISTDOC(QWidget* parent) : QWidget(parent) {
  setObjectName("RISTDOC");
  setWindowTitle(QStringLiteral("Ristampa documento"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Installed first: each crea_ method fetches this layout with an unchecked cast. The order of
  // the calls is also the order on screen.
  new QVBoxLayout(this);
  crea_tipi();
  crea_ricerca();
  crea_trasporto();
  crea_stampa();
  installa_tasti_finestra(this, false);
  // Checked once everything is built, since Option_click() uses the number field and the panel.
  // Slot 6 must be in tipi_ristampa(): operator[] would insert a null button for an unknown slot.
  Option_[6]->setChecked(true);
  text3_->setFocus();  // the user types the number first
  codice_ristampa_ = QString::fromLatin1(tipo().codice_stampa);
  adjustSize();
  centra_finestra(this, 8);
}

void RISTDOC::crea_tipi() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* tipi = new QGroupBox(this);
  std::vector<OpzioneTipo> opzioni;
  for (const TipoRistampa& t : tipi_ristampa())
    opzioni.push_back({QLatin1String(t.controllo), QString::fromUtf8(t.testo), t.slot});
  Option_ = crea_opzioni_tipo(this, tipi, new QGridLayout(tipi), opzioni, "Label15",
                              [this](int slot) { Option_click(slot); });
  v->addWidget(tipi);
}

void RISTDOC::crea_ricerca() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* g = new QGridLayout;
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Numero:")), 0, 0);
  text3_ = new CampoNumero(0, 0, 999999, this);
  text3_->setObjectName("text3");
  text3_->installEventFilter(this);
  connect(text3_, &CampoNumero::lasciato, this, [this] {
    // An empty field is left without a look-up. After Enter the number is still there, so leaving
    // the field looks it up again and overwrites the same fields.
    if (!text3_->text().isEmpty()) ristdoc_carica();
  });
  // Enter loads the document of the number typed at once, as leaving the field does.
  connect(text3_, &QLineEdit::returnPressed, this, [this] {
    if (!text3_->text().isEmpty()) ristdoc_carica();
  });
  g->addWidget(text3_, 0, 1);
  Label4_ = etichetta_nominata(this, "Label4", QStringLiteral("Cliente:"));
  g->addWidget(Label4_, 1, 0);
  Label5_ = etichetta_nominata(this, "Label5", QString());
  g->addWidget(Label5_, 1, 1, 1, 2);
  g->setColumnStretch(2, 1);
  v->addLayout(g);
}

void RISTDOC::crea_trasporto() {
  trasporto_ = new PannelloTrasporto(this);
  trasporto_->nomi_ristampa();
  static_cast<QVBoxLayout*>(layout())->addWidget(trasporto_);
  trasporto_->abilita(false);
}

void RISTDOC::crea_stampa() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* riga = new QHBoxLayout;
  riga->addWidget(etichetta_nominata(this, "Label2", QStringLiteral("N. copie:")));
  Combo2_ = new QComboBox(this);
  Combo2_->setObjectName("Combo2");
  for (int i = 1; i <= 9; ++i) Combo2_->addItem(QString::number(i));
  scelta_numerica(Combo2_);
  Combo2_->setCurrentIndex(0);
  riga->addWidget(Combo2_);
  Check1_ = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check1_->setObjectName("Check1");
  riga->addWidget(Check1_);
  riga->addStretch();
  v->addLayout(riga);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &RISTDOC::command1_click);
  // A click on OK takes the focus from the date field first. Knowing the button, the panel leaves
  // the check of that date to command1_click(), so it is made once.
  trasporto_->controllo_al_pulsante(b[0]);
  connect(b[1], &QPushButton::clicked, this, &QWidget::close);
}

// Gives the first type in table order whose option is checked. With none checked it falls back to
// the first entry, so the table must not be empty.
const TipoRistampa& RISTDOC::tipo() const {
  for (const TipoRistampa& t : tipi_ristampa()) {
    auto it = Option_.find(t.slot);
    if (it != Option_.end() && it->second->isChecked()) return t;
  }
  return tipi_ristampa()[0];
}

// The document key and the panel's values stay as they are, so a key alone does not tell that a
// document is on show.
void RISTDOC::ristdoc_azzera() {
  text3_->clear();
  Label5_->clear();
}

void RISTDOC::Option_click(int slot) {
  ristdoc_azzera();
  for (const TipoRistampa& t : tipi_ristampa()) {
    if (t.slot != slot) continue;
    trasporto_abilitato_ = t.trasporto;
    trasporto_->abilita(t.trasporto);
    // The test reads the first character: causale must point to a string, and an empty one leaves
    // the reason field as it was.
    if (*t.causale) trasporto_->causale()->setText(QString::fromLatin1(t.causale));
  }
}

void RISTDOC::ristdoc_carica() {
  const TipoRistampa& t = tipo();
  codice_ristampa_ = QString::fromLatin1(t.codice_stampa);
  DocumentoRistampa r;
  if (!cerca_ristampa(t, numero_visualizzazione(text3_->valore()), r)) {
    messaggi().beep();
    ristdoc_azzera();
    rimetti_focus(text3_);
    return;
  }
  chiave_ristampa_ = r.chiave;
  codice_ristampa_ = r.codice_stampa;
  // This only switches the panel on, for a document with transport data whose type does not ask
  // for it. Option_click() sets the flag afresh.
  if (r.trasporto) {
    trasporto_abilitato_ = true;
    trasporto_->abilita(true);
  }
  const ParteDocumento p = parte_documento(r.record);
  Label5_->setText(p.nome);
  Label4_->setText(etichetta_parte_documento(p.tipo_conto, QStringLiteral("Fornit.:")));
  // The block starts from the values on screen, so whatever the record's loading leaves alone is
  // shown again unchanged.
  BloccoTrasporto b = trasporto_->valori();
  carica_trasporto_ristampa(r.record, b);
  trasporto_->imposta(b);
}

void RISTDOC::command1_click() {
  // Both tests are needed: the key outlives ristdoc_azzera(), while the number does not.
  if (text3_->valore() == 0 || chiave_ristampa_.isEmpty()) {
    messaggi().beep();
    return;
  }
  // Read once, so the date checked, the texts printed and the block saved are the same values.
  const BloccoTrasporto b = trasporto_->valori();
  // The transport date as its field takes it: a refused one prints nothing
  // and stores nothing.
  if (trasporto_abilitato_ && !data_trasporto_valida(b)) {
    rimetti_focus(trasporto_->campo_data());
    return;
  }
  RichiestaStampa s;
  s.chiave_documento = chiave_ristampa_;
  s.codice_stampa = codice_ristampa_;
  s.trasporto = testi_stampa_trasporto(b);
  // A failed save is reported; the document prints as it is stored.
  if (trasporto_abilitato_) static_cast<void>(ristdoc_registra(chiave_ristampa_, b));
  s.anteprima_documento = Check1_->isChecked();
  // With "3" chosen the same request is sent up to three times; a false from the second call means
  // the third is not made.
  const int copie = Combo2_->currentText().toInt();
  // A copy that did not go to the printer stops the copies.
  for (int i = 0; i < copie; ++i)
    if (!stampa_documento()(s)) break;
  trasporto_->svuota_quantita();
  ristdoc_azzera();
  text3_->setFocus();
}

bool RISTDOC::eventFilter(QObject* o, QEvent* e) {
  // FocusIn also comes when the window is activated again with the cursor in this field, so the
  // number is emptied then too.
  if (o == text3_ && e->type() == QEvent::FocusIn) ristdoc_azzera();
  return QWidget::eventFilter(o, e);
}

}  // namespace tarvo
