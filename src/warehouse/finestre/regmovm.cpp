/*
 * Takes a stock movement from the form, checks its fields as they are left and posts one line at a
 * time. The type chosen decides whether the party is a supplier or a client, which parties are
 * accepted, and which discounts and price are proposed. Type and party are therefore needed before
 * the article for its price proposal to suit them. Quantity, price and discounts feed the line
 * value, and the value shown is what gets posted. A refused field gets the focus back.
 */
#include "warehouse/finestre/regmovm.h"

#include <QGridLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/campo_conto.h"
#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "shell/apertura_finestre.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/registrazione_movimenti.h"

namespace tarvo {

namespace {

// TIPI and CAUSALI run in parallel with tipi_, so a new type needs its entry at the same index in
// each. With the third option ticked, i is 2: the caption is " Reso cliente" and causale() returns
// "rc".
const char* const TIPI[5] = {" Carico", " Scarico", " Reso cliente", " Reso fornitore", " Scarico generico"};
const char* const CAUSALI[5] = {"ca", "sc", "rc", "rf", "sg"};
// Bounds quantity, price and line value alike, below zero as well as above.
constexpr double MASSIMO_QUANTITA = 9999999.99999;

}  // namespace

REGMOVM::REGMOVM(QWidget* parent) : QWidget(parent) {
  setObjectName("REGMOVM");
  setWindowTitle(QStringLiteral("Registrazione movimenti di magazzino"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Must precede crea_campi, which gives the price field its number of decimals from this
  // parameter.
  if (param_lettura.decimali_prezzo == 0) param_lettura.decimali_prezzo = 2;
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  crea_tipi(g);
  crea_campi(g);
  const auto b = riga_pulsanti(this, v, {{"command1", "&Registra"}, {"Command2", "&Annulla"},
                                         {"Command3", "&Nuovo articolo"}});
  connect(b[0], &QPushButton::clicked, this, &REGMOVM::command1_click);
  connect(b[1], &QPushButton::clicked, this, &QWidget::close);
  // The string must be one known to the window registry; registra.cpp ties it to the REGMAG card.
  connect(b[2], &QPushButton::clicked, this, [] { apri_finestra_per_nome(QStringLiteral("REGMAG"), false); });
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

// The child fields are deleted by the QWidget base after this body has run, when the members of
// REGMOVM are already gone, so the signals have to be cut here and not later.
REGMOVM::~REGMOVM() { scollega_campi(this); }

void REGMOVM::crea_tipi(QGridLayout* g) {
  auto* riga = new QHBoxLayout;
  // The types and the search options are two groups: a tick in one leaves
  // the other as it is.
  auto* gruppo = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    tipi_[i] = new QRadioButton(QString::fromUtf8(TIPI[i]), this);
    tipi_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    connect(tipi_[i], &QRadioButton::clicked, this, &REGMOVM::scegli_tipo);
    gruppo->addButton(tipi_[i]);
    riga->addWidget(tipi_[i]);
  }
  // setChecked does not emit clicked, so scegli_tipo does not run here, while Label1_ and text1_
  // are still null.
  tipi_[0]->setChecked(true);
  g->addLayout(riga, 0, 0, 1, 4);
}

void REGMOVM::crea_campi(QGridLayout* g) {
  Label1_ = new QLabel(QStringLiteral("Fornitore"), this);
  Label1_->setObjectName("Label1");
  g->addWidget(Label1_, 1, 0);
  // Caption and variant start as the supplier's by hand, to go with the first type, because
  // scegli_tipo runs only on a click.
  text1_ = new CampoConto(varianti::fornitori_per_nome(), {}, this);
  text1_->setObjectName("text1");
  connect(text1_, &CampoConto::ricerca_richiesta, this, &REGMOVM::controlla_parte);
  g->addWidget(text1_, 1, 1, 1, 3);
  g->addWidget(etichetta_nominata(this, "Label2", QStringLiteral("Data reg.")), 2, 0);
  Text2_ = new CampoData(this);
  Text2_->setObjectName("Text2");
  connect(Text2_, &CampoData::lasciato, this, &REGMOVM::controlla_data);
  g->addWidget(Text2_, 2, 1);
  g->addWidget(etichetta_nominata(this, "Label3", QStringLiteral("N. doc.")), 2, 2);
  // Nine digits keep the largest entry, 999999999, below 2147483647, the limit of the int that
  // command1_click converts it to.
  text3_ = campo_numerico(this, {.intere = 9});
  text3_->setObjectName("text3");
  g->addWidget(text3_, 2, 3);
  auto* ricerca = new QHBoxLayout;
  Option6_ = new QRadioButton(QStringLiteral(" Articolo"), this);
  Option7_ = new QRadioButton(QStringLiteral(" Barre"), this);
  Option8_ = new QRadioButton(QStringLiteral(" Fornitore"), this);
  Option6_->setObjectName("Option6");
  Option7_->setObjectName("Option7");
  Option8_->setObjectName("Option8");
  Option6_->setChecked(true);
  auto* gruppo = new QWidget(this);
  gruppo->setLayout(ricerca);
  auto* opzioni_ricerca = new QButtonGroup(this);
  for (QRadioButton* o : {Option6_, Option7_, Option8_}) {
    opzioni_ricerca->addButton(o);
    ricerca->addWidget(o);
  }
  g->addWidget(gruppo, 3, 0, 1, 4);
  g->addWidget(etichetta_nominata(this, "Label4", QStringLiteral("Codice ")), 4, 0);
  text4_ = new CampoArticolo(TastiArticolo::F5F6F7, this);
  text4_->setObjectName("text4");
  connect(text4_, &CampoArticolo::controllo_richiesto, this, &REGMOVM::cerca_articolo);
  g->addWidget(text4_, 4, 1);
  g->addWidget(etichetta_nominata(this, "Label7", QStringLiteral("Descrizione")), 4, 2);
  Label6_ = new QLabel(this);
  Label6_->setObjectName("Label6");
  Label6_->setMinimumWidth(220);
  g->addWidget(Label6_, 4, 3);
  // Puts a caption at the given column and its field in the next one, and has calcola_valore run
  // when the field is left. The price, for instance, has its caption in column 2 and its field in
  // column 3 of row 5.
  auto numero = [&](int decimali, const char* nome, const char* etichetta, const char* nome_etichetta, int riga,
                    int colonna) {
    g->addWidget(etichetta_nominata(this, nome_etichetta, QString::fromUtf8(etichetta)), riga, colonna);
    auto* c = new CampoNumero(decimali, -MASSIMO_QUANTITA, MASSIMO_QUANTITA, this);
    c->setObjectName(QString::fromLatin1(nome));
    connect(c, &CampoNumero::lasciato, this, &REGMOVM::calcola_valore);
    g->addWidget(c, riga, colonna + 1);
    return c;
  };
  text5_ = numero(2, "text5", "Quantità", "Label5", 5, 0);
  text6_ = numero(int(param_lettura.decimali_prezzo), "text6", "Prezzo", "Label8", 5, 2);
  g->addWidget(etichetta_nominata(this, "Label9", QStringLiteral("Sconto/maggioraz.")), 6, 0);
  auto* sconti = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    auto* sconto = new CampoTesto(this);
    // A signed whole percentage: "-10" a discount, "+5" a mark-up.
    sconto->come_numero({.intere = 2, .segno = true});
    sconti_[i] = sconto;
    sconti_[i]->setObjectName(QStringLiteral("sconto%1").arg(i + 1));
    // The array holds plain QLineEdit pointers, and lasciato belongs to CampoTesto. The cast holds
    // because the element was created as a CampoTesto just above.
    connect(static_cast<CampoTesto*>(sconti_[i]), &CampoTesto::lasciato, this, &REGMOVM::calcola_valore);
    sconti->addWidget(sconti_[i]);
  }
  g->addLayout(sconti, 6, 1);
  text7_ = numero(2, "text7", "Valore", "Label10", 6, 2);
  // The helper connected this field too. Without the cut, leaving it would work the value out
  // again and overwrite one typed by hand; as it is, a typed value stands until quantity, price or
  // a discount is left.
  disconnect(text7_, &CampoNumero::lasciato, this, &REGMOVM::calcola_valore);
}

// The button group is exclusive, so the first ticked option found is the choice. "ca" covers the
// case of none ticked.
QString REGMOVM::causale() const {
  for (int i = 0; i < 5; ++i)
    if (tipi_[i]->isChecked()) return QString::fromLatin1(CAUSALI[i]);
  return QStringLiteral("ca");
}

void REGMOVM::scegli_tipo() {
  const bool fornitore = tipo_conto_causale(causale()) == QLatin1String("f");
  Label1_->setText(fornitore ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"));
  // The variant must follow the type, since the lookup and the list of names have to be of the
  // same kind of account that controlla_parte will accept.
  text1_->imposta_variante(fornitore ? varianti::fornitori_per_nome() : varianti::clienti_per_nome());
  text1_->clear();
  text3_->clear();
  // Drops the accepted party along with its name, so that cerca_articolo does not ask for a price
  // on behalf of a party of the former type.
  parte_ = RecPianoConti{};
}

void REGMOVM::controlla_parte() {
  if (text1_->text().isEmpty()) return;
  RecPianoConti p;
  // The lookup comes first because it fills p, whose account type the second test reads. An
  // account that exists but does not suit the movement type is refused in the same way as an
  // unknown name.
  if (cerca_conto_per_nome(text1_->text(), p) != vmx::OK || !tipo_parte_accettato(causale(), p.tipo_conto)) {
    messaggi().beep();
    rimetti_focus(text1_);
    return;
  }
  parte_ = p;
  const std::vector<QString> s = sconti_proposti(causale(), p);
  // Stops at the shorter of the proposal and the three fields. Two proposed discounts overwrite
  // sconto1 and sconto2 and leave sconto3 as it is; an empty proposal changes nothing.
  for (size_t i = 0; i < s.size() && i < 3; ++i) sconti_[i]->setText(s[i]);
}

void REGMOVM::controlla_data() {
  // A date left untouched becomes data_oggi before the text is read, so the default goes through
  // the same check as a typed date.
  if (Text2_->non_digitata()) Text2_->imposta(data_oggi);
  QString data = Text2_->testo();
  if (controlla_data_esercizio(data) == DATA_VALIDA) {
    togli_rifiuto(Text2_);
    return;
  }
  // The mark outlasts this handler: command1_click stops at campi_rifiutati while it stands, and
  // leaving the field with a valid date takes it off.
  segna_rifiuto(Text2_);
  Text2_->riprendi_fuoco();
}

void REGMOVM::cerca_articolo() {
  // Cleared before the search, so a code that is not found does not stay beside the description of
  // the previous article.
  Label6_->clear();
  if (text4_->text().isEmpty()) return;
  const RicercaArticolo r = Option7_->isChecked()   ? RicercaArticolo::Barre
                            : Option8_->isChecked() ? RicercaArticolo::Fornitore
                                                    : RicercaArticolo::Codice;
  RecArticolo a;
  const Ricerca trovato = trova_articolo(text4_->text(), r, a);
  if (!trovato.trovato()) {
    if (trovato.assente()) messaggi().beep();  // a failure was told
    rimetti_focus(text4_);
    return;
  }
  articolo_ = a;
  text4_->setText(a.codice);
  Label6_->setText(a.descrizione);
  double prezzo = 0;
  // The proposal depends on the type and on the accepted party as well as on the article. When
  // there is none, the price field keeps its content.
  if (prezzo_proposto(causale(), parte_, a, prezzo)) text6_->imposta_valore(prezzo);
}

void REGMOVM::calcola_valore() {
  // Price goes before quantity in this call, then the three percentages in field order. The result
  // replaces whatever text7_ holds.
  text7_->imposta_valore(valore_riga(text6_->valore(), text5_->valore(), percentuale(sconti_[0]->text()),
                                     percentuale(sconti_[1]->text()), percentuale(sconti_[2]->text())));
}

void REGMOVM::command1_click() {
  // The field in the focus is left first (its checks, the value worked out);
  // a date refused as it was left stays refused, its message not shown again.
  if (campi_rifiutati(this)) return;
  // The date and numbers read once from their fields, as values.
  RigaMovimento r;
  r.causale = causale();
  r.parte = text1_->text();
  // A date that cannot be read ends the attempt before registra_riga_movimento is reached, so
  // nothing is posted.
  if (!leggi_data(Text2_->testo(), r.data)) {
    avvisa_data_non_valida();
    rimetti_focus(Text2_);
    return;
  }
  r.numero_documento = text3_->text().toInt();  // nine digits at most; nothing typed is 0
  r.articolo = text4_->text();
  r.ricerca = Option7_->isChecked()   ? RicercaArticolo::Barre
              : Option8_->isChecked() ? RicercaArticolo::Fornitore
                                      : RicercaArticolo::Codice;
  // With the field blank, r.quantita keeps the default of RigaMovimento instead of a number read
  // from blank text.
  if (!text5_->text().trimmed().isEmpty()) r.quantita = text5_->valore();
  // Price and discounts are not copied into r; they count only through this value, worked out or
  // typed by hand.
  r.valore = text7_->valore();
  // Each refusal that names a field sends the focus there and keeps what was typed, so the line
  // can be corrected and posted again.
  switch (registra_riga_movimento(r)) {
    case EsitoRiga::Registrata:
      text4_->clear();
      text5_->imposta_valore(0);
      text6_->imposta_valore(0);
      text7_->imposta_valore(0);
      Label6_->clear();
      rimetti_focus(text4_);
      break;
    case EsitoRiga::ParteMancante:
    case EsitoRiga::ParteErrata:
      rimetti_focus(text1_);
      break;
    case EsitoRiga::DataMancante:
    case EsitoRiga::DataErrata:
      rimetti_focus(Text2_);
      break;
    case EsitoRiga::ArticoloMancante:
    case EsitoRiga::ArticoloErrato:
      rimetti_focus(text4_);
      break;
    case EsitoRiga::QuantitaMancante:
      rimetti_focus(text5_);
      break;
    case EsitoRiga::NonRegistrata:
      break;  // told or reported; the line stays for another try
  }
}

}  // namespace tarvo
