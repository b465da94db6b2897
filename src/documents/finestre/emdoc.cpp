#include "documents/finestre/emdoc.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "accounts/campo_conto.h"
#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/comuni.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/misure.h"
#include "core/record/apertura.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/record/ricerca.h"
#include "documents/emissione_documento.h"
#include "documents/finestre/opzioni_tipo.h"
#include "documents/registrazione_documento.h"
#include "documents/revisione_documento.h"
#include "documents/riga_articolo.h"
#include "duedates/finestre/campi.h"
#include "printing/antep.h"
#include "shell/apertura_finestre.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"
#include "shell/righe_scorrevoli.h"
#include "shell_logic/servizi_shell.h"
#include "warehouse/finestre/campo_articolo.h"

namespace tarvo {

using namespace documenti;

namespace {

constexpr int LARGHEZZA_EMDOC = 11730;  // twips
constexpr int SCHERMO_BASSO = 9500;     // twips: a lower screen puts the window at the left edge
constexpr int16_t ARCH_PIANO_EMDOC = 1;

// Sets an option or a check box from the program and runs its click handler,
// as the user's click would.
void spunta_da_codice(QAbstractButton* b, bool valore) {
  b->setChecked(valore);
  Q_EMIT b->clicked(valore);
}

QString importo_testo(double v) { return QLocale(QLocale::Italian).toString(v, 'f', 2); }

QString nome_indice(const char* nome, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(i); }

// A field whose text is digits only, at most `cifre`, selected on entry as
// the number fields.
CampoTesto* campo_cifre(QWidget* parent, const QString& nome, int cifre) {
  auto* c = new CampoTesto(parent);
  c->come_numero({.intere = cifre});
  c->setObjectName(nome);
  c->setMaxLength(cifre);
  return c;
}

QString testo_ora(const QLineEdit* e) {
  const QString t = e->displayText();
  for (QChar c : t)
    if (c.isDigit()) return t;
  return {};
}

}  // namespace

const DescrittoreDocumento& descrittore_emissione() {
  static const DescrittoreDocumento d{"EMDOC", "Emissione documenti"};
  return d;
}

const DescrittoreDocumento& descrittore_revisione() {
  static const DescrittoreDocumento d{"REVDOC", "Revisione documenti", false, false, false, true};
  return d;
}

EMDOC::~EMDOC() { scollega_campi(this); }

EMDOC::EMDOC(const DescrittoreDocumento& d, QWidget* parent) : QWidget(parent), d_(d) {
  setObjectName(QLatin1String(d.nome));
  setWindowTitle(QString::fromUtf8(d.titolo));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_pagine();
  crea_pulsanti();
  prepara_documento();
  installa_tasti_finestra(this, false);
  // Why a field is left (the event filter notes it before the field's
  // handler runs).
  for (QLineEdit* c : findChildren<QLineEdit*>()) c->installEventFilter(this);
  adjustSize();
  resize(std::max(width(), twip_a_pixel(LARGHEZZA_EMDOC)), height());
  centra_finestra(this, 8);
  if (const QScreen* s = QGuiApplication::primaryScreen();
      s && pixel_a_twip(s->geometry().height()) < SCHERMO_BASSO)
    move(1, y());
}

// ---------------------------------------------------------------- building

void EMDOC::crea_pagine() {
  auto* v = new QVBoxLayout(this);
  TabPro1_ = new QTabWidget(this);
  TabPro1_->setObjectName("TabPro1");
  v->addWidget(TabPro1_);
  auto* Picture1 = new QWidget;
  Picture1->setObjectName("Picture1");
  auto* articoli = new QWidget;
  articoli->setObjectName("Articoli");
  auto* Picture2 = new QWidget;
  Picture2->setObjectName("Picture2");
  TabPro1_->addTab(Picture1, QStringLiteral("Documento"));
  TabPro1_->addTab(articoli, QStringLiteral("Articoli"));
  TabPro1_->addTab(Picture2, QStringLiteral("Dati spedizione"));
  crea_testata(Picture1);
  crea_griglia(articoli);
  crea_spedizione(Picture2);
  connect(TabPro1_, &QTabWidget::currentChanged, this, &EMDOC::pagina_attivata);
  // The revision leaves the page shown to the user: a click on a tab takes
  // the focus to the tabs (the field in hand is left as for any other
  // control), so no field of the page comes to hold the focus by the page
  // change. A filled code field entered so would read its article again as
  // it is left, and the stored row would take today's prices and discounts
  // without the user touching it.
  if (d_.revisione) TabPro1_->tabBar()->setFocusPolicy(Qt::StrongFocus);
}

void EMDOC::crea_testata(QWidget* pagina) {
  auto* g = new QGridLayout(pagina);
  auto* tipi = new QGridLayout;
  std::vector<OpzioneTipo> opzioni;
  for (const TipoEmissione& t : tipi_emissione())
    opzioni.push_back({nome_indice("Option1", t.opzione), QString::fromUtf8(t.didascalia), t.opzione});
  // The counter sales' caption stands under "Scarico interno", the last one.
  for (const auto& [opzione, o] :
       crea_opzioni_tipo(this, pagina, tipi, opzioni, "Label46", [this](int chiave) { scegli_tipo(chiave); }))
    Option1_[opzione] = o;
  Label46_ = pagina->findChild<QLabel*>(QStringLiteral("Label46"), Qt::FindDirectChildrenOnly);
  g->addLayout(tipi, 0, 0, 1, 6);

  Label6_ = etichetta_nominata(pagina, "Label6", QStringLiteral("Numero:"));
  g->addWidget(Label6_, 1, 0);
  text1_ = campo_cifre(pagina, QStringLiteral("text1"), 5);
  text1_->installEventFilter(this);
  connect(text1_, &CampoTesto::lasciato, this, &EMDOC::lascia_numero);
  // In the revision Enter loads the document of the number typed at once.
  connect(text1_, &QLineEdit::returnPressed, this, [this] {
    if (d_.revisione) lascia_numero();
  });
  g->addWidget(text1_, 1, 1);
  Label7_ = etichetta_nominata(pagina, "Label7", QStringLiteral("Data:"));
  g->addWidget(Label7_, 1, 2);
  Text2_ = new CampoData(pagina);
  Text2_->setObjectName("Text2");
  connect(Text2_, &CampoData::lasciato, this, &EMDOC::lascia_data);
  g->addWidget(Text2_, 1, 3);

  Label3_ = etichetta_nominata(pagina, "Label3", QStringLiteral("Cliente"));
  g->addWidget(Label3_, 2, 0);
  text7_ = new CampoConto(varianti::clienti(), {}, pagina);
  text7_->setObjectName("text7");
  text7_->setMinimumWidth(twip_a_pixel(3735));
  text7_->installEventFilter(this);
  connect(text7_, &CampoConto::ricerca_richiesta, this, &EMDOC::lascia_parte);
  g->addWidget(text7_, 2, 1, 1, 3);
  auto* bottoni_parte = new QHBoxLayout;
  Command5_ = new QPushButton(QStringLiteral("&Mostra scheda"), pagina);
  Command5_->setObjectName("Command5");
  Command6_ = new QPushButton(QStringLiteral("&Varia dati"), pagina);
  Command6_->setObjectName("Command6");
  Command7_ = new QPushButton(QStringLiteral("N&uovo fornitore"), pagina);
  Command7_->setObjectName("Command7");
  for (QPushButton* b : {Command5_, Command6_, Command7_}) bottoni_parte->addWidget(b);
  g->addLayout(bottoni_parte, 2, 4, 1, 2);
  connect(Command5_, &QPushButton::clicked, this, &EMDOC::mostra_scheda);
  connect(Command6_, &QPushButton::clicked, this, &EMDOC::varia_dati);
  connect(Command7_, &QPushButton::clicked, this, &EMDOC::nuova_parte);

  auto etichetta = [pagina](const char* nome) {
    auto* l = new QLabel(pagina);
    l->setObjectName(QLatin1String(nome));
    l->setMinimumWidth(twip_a_pixel(3735));
    return l;
  };
  Label34_ = etichetta("Label34");
  Label35_ = etichetta("Label35");
  Label36_ = etichetta("Label36");
  g->addWidget(Label34_, 3, 1, 1, 3);
  g->addWidget(Label35_, 4, 1, 1, 3);
  g->addWidget(Label36_, 5, 1, 1, 3);

  g->addWidget(etichetta_nominata(pagina, "Label29", QStringLiteral("Destinazione")), 6, 0);
  Spin1_ = new QSpinBox(pagina);
  Spin1_->setObjectName("Spin1");
  Spin1_->setRange(0, 30);
  Spin1_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  connect(Spin1_, &QSpinBox::valueChanged, this, &EMDOC::cambia_destinazione);
  LabelSPIN_ = new QLabel(pagina);
  LabelSPIN_->setObjectName("LabelSPIN");
  LabelSPIN_->setMinimumWidth(twip_a_pixel(375));
  auto* spin = new QHBoxLayout;
  spin->addWidget(Spin1_);
  spin->addWidget(LabelSPIN_);
  g->addLayout(spin, 6, 1);
  Label30_ = etichetta("Label30");
  Label31_ = etichetta("Label31");
  Label32_ = etichetta("Label32");
  g->addWidget(Label30_, 7, 1, 1, 3);
  g->addWidget(Label31_, 8, 1, 1, 3);
  g->addWidget(Label32_, 9, 1, 1, 3);

  // The credit note's reference to its invoice.
  Image5_ = new QLabel(QStringLiteral("Rif. fattura"), pagina);
  Image5_->setObjectName("Image5");
  g->addWidget(Image5_, 10, 0);
  Label4_ = etichetta_nominata(pagina, "Label4", QStringLiteral("Numero:"));
  g->addWidget(Label4_, 10, 1);
  text8_ = campo_cifre(pagina, QStringLiteral("text8"), 5);
  text8_->installEventFilter(this);
  g->addWidget(text8_, 10, 2);
  Label5_ = etichetta_nominata(pagina, "Label5", QStringLiteral("Data:"));
  g->addWidget(Label5_, 10, 3);
  Text9_ = new CampoData(pagina);
  Text9_->setObjectName("Text9");
  connect(Text9_, &CampoData::lasciato, this, &EMDOC::lascia_riferimento);
  g->addWidget(Text9_, 10, 4);

  Label1_ = etichetta_nominata(pagina, "Label1", QStringLiteral("N. copie"));
  g->addWidget(Label1_, 11, 0);
  Combo2_ = new QComboBox(pagina);
  Combo2_->setObjectName("Combo2");
  for (int i = 1; i <= 9; ++i) Combo2_->addItem(QString::number(i));
  scelta_numerica(Combo2_);
  g->addWidget(Combo2_, 11, 1);
  g->setColumnStretch(5, 1);
  g->setRowStretch(12, 1);
}

void EMDOC::crea_griglia(QWidget* pagina) {
  auto* v = new QVBoxLayout(pagina);
  auto* ricerca = new QHBoxLayout;
  for (auto [nome, testo] : {std::pair{"Option13", " Articolo"}, {"Option14", " Barre"}, {"Option15", " Fornitore"}}) {
    auto* o = new QRadioButton(QLatin1String(testo), pagina);
    o->setObjectName(QLatin1String(nome));
    o->setEnabled(false);
    o->setChecked(QLatin1String(nome) == QLatin1String("Option13"));
    ricerca->addWidget(o);
  }
  ricerca->addStretch();
  auto pulsante_figura = [this, pagina, ricerca](const char* nome, const char* testo, const char* suggerimento) {
    auto* b = new QPushButton(QString::fromUtf8(testo), pagina);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(QString::fromUtf8(suggerimento));
    b->setFocusPolicy(Qt::NoFocus);
    ricerca->addWidget(b);
    return b;
  };
  if (d_.ordina)
    connect(pulsante_figura("CSCmdBtn1", "Ordina", "Ordina per codice"), &QPushButton::clicked, this, &EMDOC::ordina);
  connect(pulsante_figura("CSCmdBtn2", "Iva", "Sostituzione codici iva articoli"), &QPushButton::clicked, this,
          &EMDOC::sostituisci_iva);
  if (d_.nuovo_articolo)
    connect(pulsante_figura("CSCmdBtn3", "Articolo", "Nuovo articolo"), &QPushButton::clicked, this,
            &EMDOC::nuovo_articolo);
  v->addLayout(ricerca);

  auto* corpo = new QHBoxLayout;
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(2);
  g->setVerticalSpacing(1);
  const char* const colonne[] = {"", "Codice", "Descrizione", "Quantità", "Prezzo", "Sconto/Magg.", "", "", "Importo"};
  for (int c = 0; c < 9; ++c)
    if (*colonne[c]) g->addWidget(new QLabel(QString::fromUtf8(colonne[c]), pagina), 0, c, 1, c == 5 ? 3 : 1);
  const double massimo_prezzo = 999999999;
  int decimali = static_cast<int>(param_lettura.decimali_prezzo);
  for (int i = 1; i <= RIGHE_VISIBILI; ++i) {
    prog_[i] = new QLabel(QString::number(i), pagina);
    prog_[i]->setObjectName(nome_indice("prog", i));
    prog_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    prog_[i]->setMinimumWidth(twip_a_pixel(400));
    g->addWidget(prog_[i], i, 0);
    codice_[i] = new CampoArticolo(TastiArticolo::F5F6F7, pagina);
    codice_[i]->setObjectName(nome_indice("codice", i));
    codice_[i]->setFixedWidth(twip_a_pixel(1500));
    codice_[i]->installEventFilter(this);
    connect(codice_[i], &CampoArticolo::controllo_richiesto, this, [this, i] { lascia_codice(i); });
    connect(codice_[i], &CampoArticolo::lista_chiusa, this, [this, i] { lascia_codice(i); });
    g->addWidget(codice_[i], i, 1);
    auto* des = new CampoTesto(pagina);
    des->setObjectName(nome_indice("des", i));
    des->setMaxLength(30);
    des->setMinimumWidth(twip_a_pixel(3400));
    des->installEventFilter(this);
    connect(des, &CampoTesto::lasciato, this, [this, i] { lascia_descrizione(i); });
    des_[i] = des;
    g->addWidget(des, i, 2);
    quantita_[i] = new CampoNumero(2, 0, 999999, pagina);
    quantita_[i]->setObjectName(nome_indice("quantita", i));
    quantita_[i]->installEventFilter(this);
    connect(quantita_[i], &CampoNumero::lasciato, this, [this, i] { lascia_quantita(i); });
    g->addWidget(quantita_[i], i, 3);
    prezzo_[i] = new CampoNumero(decimali > 0 ? decimali : 2, 0, massimo_prezzo, pagina);
    prezzo_[i]->setObjectName(nome_indice("prezzo", i));
    connect(prezzo_[i], &CampoNumero::lasciato, this, [this, i] { lascia_prezzo(i); });
    g->addWidget(prezzo_[i], i, 4);
    for (int n = 0; n < 3; ++n) {
      auto* s = new CampoTesto(pagina);
      s->come_numero({.intere = 2, .segno = true});
      s->setObjectName(nome_indice(n == 0 ? "sconto1" : n == 1 ? "sconto2" : "sconto3", i));
      s->setMaxLength(3);
      s->setFixedWidth(twip_a_pixel(500));
      connect(s, &CampoTesto::lasciato, this, [this, i, n] { lascia_sconto(i, n + 1); });
      sconto_[n][i] = s;
      g->addWidget(s, i, 5 + n);
    }
    importo_[i] = new CampoNumero(2, LIMITI_RIGA_DOCUMENTO.minimo, LIMITI_RIGA_DOCUMENTO.massimo, pagina);
    importo_[i]->setObjectName(nome_indice("importo", i));
    importo_[i]->setFocusPolicy(Qt::ClickFocus);  // not reached by the tab key
    importo_[i]->installEventFilter(this);
    connect(importo_[i], &CampoNumero::lasciato, this, [this, i] { lascia_importo(i); });
    g->addWidget(importo_[i], i, 8);
  }
  sconto_[2][RIGHE_VISIBILI]->installEventFilter(this);
  corpo->addLayout(g);
  Scroll1_ = new QScrollBar(Qt::Vertical, pagina);
  Scroll1_->setObjectName("Scroll1");
  Scroll1_->setRange(1, SCORRIMENTO_MASSIMO);
  Scroll1_->setPageStep(RIGHE_VISIBILI);
  // A key typed after the user scrolled goes to the document row the user
  // was in, never to the one that took its place on the grid.
  std::vector<std::vector<QWidget*>> campi;
  for (int i = 1; i <= RIGHE_VISIBILI; ++i)
    campi.push_back({codice_[i], des_[i], quantita_[i], prezzo_[i], sconto_[0][i], sconto_[1][i], sconto_[2][i],
                     importo_[i]});
  new RigheScorrevoli(
      Scroll1_, std::move(campi), [this] { return std::clamp(m_.scorrimento, 1, SCORRIMENTO_MASSIMO); },
      [this](int valore) {
        m_.scorrimento = valore;
        visual();
      });
  corpo->addWidget(Scroll1_);
  v->addLayout(corpo);

  auto* piede = new QGridLayout;
  piede->addWidget(etichetta_nominata(pagina, "Label15", QStringLiteral("Esist.:")), 0, 0);
  Label17_ = etichetta_nominata(pagina, "Label17", QString());
  Label17_->setMinimumWidth(twip_a_pixel(1300));
  piede->addWidget(Label17_, 0, 1);
  piede->addWidget(etichetta_nominata(pagina, "Label16", QStringLiteral("Disp.:")), 1, 0);
  Label18_ = etichetta_nominata(pagina, "Label18", QString());
  Label18_->setMinimumWidth(twip_a_pixel(1300));
  piede->addWidget(Label18_, 1, 1);
  Label38_ = etichetta_nominata(pagina, "Label38", QStringLiteral("Sc. cassa"));
  piede->addWidget(Label38_, 0, 2);
  Combo1_ = new QComboBox(pagina);
  Combo1_->setObjectName("Combo1");
  for (int i = 0; i <= 20; ++i) Combo1_->addItem(QString::number(i));
  scelta_numerica(Combo1_);
  connect(Combo1_, &QComboBox::activated, this, [this] {
    cambia_sconto_cassa(m_, Combo1_->currentText());
    mostra_totali();
  });
  piede->addWidget(Combo1_, 0, 3);
  Check1_ = new QCheckBox(QStringLiteral("Documento con ritenuta d'acconto"), pagina);
  Check1_->setObjectName("Check1");
  connect(Check1_, &QCheckBox::clicked, this, [this](bool spunta) {
    const bool tenuta = spunta_ritenuta(m_, spunta);
    if (Check1_->isChecked() != tenuta) {
      const QSignalBlocker b(Check1_);
      Check1_->setChecked(tenuta);
    }
    Label900_->setVisible(tenuta);
    Label901_->setVisible(tenuta);
    mostra_totali();
  });
  piede->addWidget(Check1_, 1, 2, 1, 2);
  piede->addWidget(etichetta_nominata(pagina, "Label9", QStringLiteral("Totale merce:")), 0, 4);
  Label10_ = etichetta_nominata(pagina, "Label10", QString());
  piede->addWidget(Label10_, 0, 5);
  Label900_ = etichetta_nominata(pagina, "Label900", QStringLiteral("Importo rit.acconto:"));
  piede->addWidget(Label900_, 1, 4);
  Label901_ = etichetta_nominata(pagina, "Label901", QString());
  piede->addWidget(Label901_, 1, 5);
  piede->addWidget(etichetta_nominata(pagina, "Label11", QStringLiteral("Totale fattura:")), 2, 4);
  Label12_ = etichetta_nominata(pagina, "Label12", QString());
  piede->addWidget(Label12_, 2, 5);
  for (QLabel* l : {Label10_, Label12_, Label901_}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(twip_a_pixel(1800));
  }
  piede->setColumnStretch(6, 1);
  v->addLayout(piede);
  // Combo1 ends the tab order of the grid.
  setTabOrder(sconto_[2][RIGHE_VISIBILI], Combo1_);
}

void EMDOC::crea_spedizione(QWidget* pagina) {
  auto* g = new QGridLayout(pagina);
  auto opzione = [pagina](const char* nome, const char* testo) {
    auto* o = new QRadioButton(QLatin1String(testo), pagina);
    o->setObjectName(QLatin1String(nome));
    return o;
  };
  auto* mezzo = new QButtonGroup(this);
  auto* riga_mezzo = new QHBoxLayout;
  Option18_ = opzione("Option18", "Mittente");
  Option19_ = opzione("Option19", "Vettore");
  Option20_ = opzione("Option20", "Destinatario");
  for (QRadioButton* o : {Option18_, Option19_, Option20_}) {
    mezzo->addButton(o);
    riga_mezzo->addWidget(o);
    connect(o, &QRadioButton::clicked, this, &EMDOC::scegli_mezzo);
  }
  g->addWidget(etichetta_nominata(pagina, "Label19", QStringLiteral("Trasporto a mezzo")), 0, 0);
  g->addLayout(riga_mezzo, 0, 1, 1, 3);
  auto* porto = new QButtonGroup(this);
  auto* riga_porto = new QHBoxLayout;
  Option16_ = opzione("Option16", "Porto franco");
  Option17_ = opzione("Option17", "Porto assegnato");
  for (QRadioButton* o : {Option16_, Option17_}) {
    porto->addButton(o);
    riga_porto->addWidget(o);
  }
  g->addWidget(etichetta_nominata(pagina, "Label20", QStringLiteral("Porto")), 1, 0);
  g->addLayout(riga_porto, 1, 1, 1, 3);
  int riga = 2;
  auto testo = [&](const char* nome, const char* etichetta, const char* nome_etichetta, int lunghezza) {
    QLabel* l = etichetta_nominata(pagina, nome_etichetta, QString::fromUtf8(etichetta));
    g->addWidget(l, riga, 0);
    QLineEdit* e = campo_descrizione(pagina, nome, lunghezza);
    g->addWidget(e, riga, 1, 1, 3);
    ++riga;
    return std::pair{l, e};
  };
  std::tie(Label22_, Vettorenome_) = testo("Vettorenome", "Nominativo vettore", "Label22", 30);
  std::tie(Label23_, vettorevia_) = testo("vettorevia", "Indirizzo vettore", "Label23", 30);
  aspetto_ = testo("aspetto", "Aspetto esteriore", "Label24", 20).second;
  g->addWidget(etichetta_nominata(pagina, "Label25", QStringLiteral("N.colli")), riga, 0);
  colli_ = new CampoNumero(0, 0, 32767, pagina);
  colli_->setObjectName("colli");
  g->addWidget(colli_, riga++, 1);
  g->addWidget(etichetta_nominata(pagina, "Label26", QStringLiteral("Peso netto")), riga, 0);
  pesonetto_ = new CampoNumero(1, 0, 9999, pagina);
  pesonetto_->setObjectName("pesonetto");
  g->addWidget(pesonetto_, riga, 1);
  g->addWidget(etichetta_nominata(pagina, "Label27", QStringLiteral("Peso lordo")), riga, 2);
  pesolordo_ = new CampoNumero(1, 0, 9999, pagina);
  pesolordo_->setObjectName("pesolordo");
  g->addWidget(pesolordo_, riga++, 3);
  text10_ = testo("text10", "Causale trasporto", "Label28", 20).second;
  g->addWidget(etichetta_nominata(pagina, "Label33", QStringLiteral("Data trasporto")), riga, 0);
  datatrasporto_ = new CampoData(pagina, false);
  datatrasporto_->setObjectName("datatrasporto");
  connect(datatrasporto_, &CampoData::entrato, this, &EMDOC::entra_data_trasporto);
  connect(datatrasporto_, &CampoData::lasciato, this, &EMDOC::lascia_data_trasporto);
  g->addWidget(datatrasporto_, riga, 1);
  g->addWidget(etichetta_nominata(pagina, "Label37", QStringLiteral("Ora")), riga, 2);
  oratrasporto_ = new CampoMaschera(pagina);
  oratrasporto_->setObjectName("oratrasporto");
  oratrasporto_->setMaxLength(5);
  oratrasporto_->installEventFilter(this);
  g->addWidget(oratrasporto_, riga++, 3);
  g->addWidget(etichetta_nominata(pagina, "Label39", QStringLiteral("Riga di note")), riga, 0);
  // Tab or Enter in the note line hands the focus to "&Registra" (the
  // event filter): only those keys, never a page change or a click, which
  // leave the focus where they put it.
  Riganote_ = new QLineEdit(pagina);
  Riganote_->setObjectName("Riganote");
  Riganote_->setMaxLength(50);
  Riganote_->installEventFilter(this);
  g->addWidget(Riganote_, riga++, 1, 1, 3);
  g->setRowStretch(riga, 1);
  g->setColumnStretch(4, 1);
}

void EMDOC::crea_pulsanti() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  std::vector<QPushButton*> b;
  if (d_.nuovo_documento)
    b = riga_pulsanti(this, v,
                      {{"Command1", "&Registra"}, {"Command2", "&Stampa"}, {"Command8", "An&teprima"},
                       {"Command3", "&Nuovo docum."}, {"Command4", "&Annulla"}});
  else
    b = riga_pulsanti(this, v,
                      {{"Command1", "&Registra"}, {"Command2", "&Stampa"}, {"Command8", "An&teprima"},
                       {"Command3", "&Annulla"}});
  Command1_ = b[0];
  Command2_ = b[1];
  Command8_ = b[2];
  connect(Command1_, &QPushButton::clicked, this, &EMDOC::registra);
  Command1_->installEventFilter(this);
  connect(Command2_, &QPushButton::clicked, this, &EMDOC::stampa);
  connect(Command8_, &QPushButton::clicked, this, &EMDOC::anteprima);
  if (d_.nuovo_documento) {
    Command3_ = b[3];
    Command4_ = b[4];
    pulsante_che_azzera(Command3_);
    connect(Command3_, &QPushButton::clicked, this, &EMDOC::nuovo_documento);
    connect(Command4_, &QPushButton::clicked, this, &QWidget::close);
  } else {
    Command3_ = b[3];
    connect(Command3_, &QPushButton::clicked, this, &QWidget::close);
  }
}

// The window as it opens: an empty document of type "Fattura accomp.".
void EMDOC::prepara_documento() {
  if (param_lettura.decimali_prezzo == 0) param_lettura.decimali_prezzo = 2;
  for (int i = 1; i <= RIGHE_VISIBILI; ++i) {
    prezzo_[i]->imposta_decimali(static_cast<int>(param_lettura.decimali_prezzo));
    codice_[i]->imposta_senza_invio(param_lettura.lettore_barre_senza_invio == 1);
  }
  m_ = ModelloDocumento{};
  // A slot not read was told; a row of its code is refused at storing, as
  // a code no slot holds.
  (void)carica_slot_iva(m_);
  m_.aliquota_ritenuta = param_lettura.aliquota_ritenuta;
  azzera_pc_lettura(m_);
  imposta_pagine(false, false);
  TabPro1_->setCurrentIndex(0);
  Command2_->setEnabled(false);
  Combo2_->setCurrentIndex(0);
  Combo2_->hide();
  Label1_->hide();
  Combo1_->setCurrentIndex(0);
  Label900_->hide();
  Label901_->hide();
  spunta_da_codice(Option19_, true);
  Option16_->setChecked(true);
  spunta_da_codice(Option1_[9], true);
  Text2_->imposta(data_oggi);
  leggi_offerta_vendita();
  visual();
  mostra_totali();
  Option1_[9]->setFocus();
}

// ---------------------------------------------------------------- events

bool EMDOC::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
      if (o == text1_) entra_numero();
      if (o == text7_) entra_parte();
      if (o == oratrasporto_) entra_ora();
      for (int i = 1; i <= RIGHE_VISIBILI; ++i) {
        if (o == codice_[i]) entra_codice(i);
        if (o == des_[i]) entra_descrizione(i);
        if (o == quantita_[i]) entra_quantita(i);
        if (o == importo_[i]) entra_importo(i);
      }
    }
  } else if (e->type() == QEvent::FocusOut) {
    // Where the focus goes, seen before the field's own handler runs (and
    // before a message it shows takes the activation away). A window made
    // inactive moves no focus.
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
      verso_registra_ = QApplication::focusWidget() == Command1_ && (per_registra_ || r == Qt::MouseFocusReason);
      // A refusal on the way to "&Registra" holds only while the button does.
      if (o == Command1_) rifiutato_per_registra_ = nullptr;
    }
    if (o == oratrasporto_) lascia_ora();
  } else if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool tab = k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                                      Qt::AltModifier));
    if (o == Riganote_ && Command1_->isEnabled() &&
        (tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      Command1_->setFocus(Qt::TabFocusReason);
      return true;
    }
    // Tab in the last field of the last grid row: its handler, run as the
    // field is left, takes the focus on to the next document row.
    if (tab && (o == sconto_[2][RIGHE_VISIBILI] || o == importo_[RIGHE_VISIBILI])) tab_in_fondo_ = o;
    if (o == text8_ && !k->text().isEmpty() && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Tab &&
        k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && !k->text().at(0).isDigit()) {
      messaggi().beep();
      return true;
    }
    if (k->key() == Qt::Key_F8)
      for (int i = 1; i <= RIGHE_VISIBILI; ++i)
        if (o == des_[i]) {
          f8_descrizione(i);
          return true;
        }
  }
  return QWidget::eventFilter(o, e);
}

void EMDOC::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  attivazione_propria(*this, *this, *e);
}

void EMDOC::disattivata() { azzera_riga_aiuto(); }

// Coming back to the window: the party read again, destination 1. The
// revision reads it again for the rows only: its labels, its destinations
// and the destination of the document loaded stay as they are.
void EMDOC::attivata() {
  const QString nome = text7_->text();
  if (d_.revisione) {
    if (!nome.isEmpty()) rileggi_parte_mostrata(nome, false);
    return;
  }
  rileggi_parte_mostrata(nome);
  if (!nome.isEmpty()) mostra_parte();
  const QSignalBlocker b(Spin1_);
  Spin1_->setValue(1);
  LabelSPIN_->setText(QStringLiteral("1"));
}

// The party shown read again into the model. A read that fails leaves the
// party loaded as it was (its price list, discounts and destinations) and
// is told once: not again at each return to the window while the reads go
// on failing (a window of its own has the activation back each time the
// message's box closes).
void EMDOC::rileggi_parte_mostrata(const QString& nome, bool destinazioni) {
  const Ricerca r = rileggi_parte(m_, nome, destinazioni);
  if (!r.fallita()) {
    parte_non_riletta_ = false;
    return;
  }
  if (std::exchange(parte_non_riletta_, true)) return;
  (void)r.letta(OP_LETTURA, ARCH_PIANO_EMDOC, 1273);  // told: the party loaded stays
}

// ---------------------------------------------------------------- header

const TipoEmissione* EMDOC::tipo_scelto() const {
  for (const TipoEmissione& t : tipi_emissione())
    if (Option1_[t.opzione]->isChecked()) return &t;
  return tipo_da_opzione(9);
}

void EMDOC::scegli_tipo(int opzione) {
  const TipoEmissione* t = tipo_da_opzione(opzione);
  if (!t) return;
  const PresentazioneTipo p = presentazione_tipo(t->tipo);
  Label3_->setText(p.etichetta_parte);
  Command7_->setText(p.nuova_parte);
  text10_->setText(p.causale);
  text7_->imposta_variante(t->fornitore ? varianti::fornitori() : varianti::clienti());
  text1_->setEnabled(true);
  Label6_->setEnabled(true);
  Check1_->setVisible(p.ritenuta);
  if (!p.ritenuta && Check1_->isChecked()) spunta_da_codice(Check1_, false);
  for (QWidget* w : std::initializer_list<QWidget*>{Image5_, text8_, Text9_, Label4_, Label5_})
    w->setVisible(p.riferimento);
}

void EMDOC::imposta_pagine(bool articoli, bool spedizione) {
  TabPro1_->setTabEnabled(1, articoli);
  TabPro1_->setTabEnabled(2, spedizione);
}

void EMDOC::entra_numero() {
  Command2_->setEnabled(false);
  Combo2_->hide();
  Label1_->hide();
  if (numero_rifiutato_ == 1) text1_->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{Label6_, Label7_, Label3_, text1_, Text2_, text7_, Command5_,
                                                    Command6_, Command7_})
    w->setEnabled(true);
  const TipoEmissione* t = tipo_scelto();
  const PresentazioneTipo p = presentazione_tipo(t->tipo);
  Combo1_->setEnabled(p.sconto_cassa);
  Label38_->setEnabled(p.sconto_cassa);
  for (const TipoEmissione& x : tipi_emissione()) Option1_[x.opzione]->setEnabled(&x == t);
  Label46_->setEnabled(t->tipo == TIPO_SCARICO_INTERNO);
  imposta_pagine(true, p.spedizione);
  if (d_.revisione) {
    m_.tipo_documento = t->tipo;
    caricato_ = DocumentoCaricato{};
    azzera_pc_lettura(m_);
    azzeratutto(m_, true);
    const QString numero = text1_->text();
    svuota_finestra();
    text1_->setText(numero_rifiutato_ == 1 ? QString() : numero);
    return;
  }
  if (numero_rifiutato_ == 0) {
    m_.tipo_documento = t->tipo;
    // A counter or a look-up that could not be read proposes no number.
    const int32_t proposto = numero_proposto(t->tipo);
    text1_->setText(proposto > 0 ? QString::number(proposto) : QString());
  }
  // The party the window shows stays the one the rows take their prices and
  // discounts from: only a window without one starts from an empty party.
  if (text7_->text().isEmpty()) azzera_pc_lettura(m_);
}

// The window's fields emptied as the model is (azzeratutto).
void EMDOC::svuota_finestra() {
  for (QLineEdit* c : std::initializer_list<QLineEdit*>{text1_, text7_, text8_, Text9_, Riganote_}) c->clear();
  for (QLabel* l : {Label30_, Label31_, Label32_, Label34_, Label35_, Label36_, LabelSPIN_, Label17_, Label18_})
    l->clear();
  {
    const QSignalBlocker b(Spin1_);
    Spin1_->setValue(0);
  }
  colli_->imposta_valore(0);
  pesonetto_->imposta_valore(0);
  pesolordo_->imposta_valore(0);
  if (!d_.revisione) Combo1_->setCurrentIndex(0);
  visual();
  svuota_totali();
}

// The revision: the stored document of the type with the typed number.
void EMDOC::carica_documento() {
  if (text1_->text().isEmpty()) return;
  numero_rifiutato_ = 0;
  const EsitoRevisione e = carica_revisione(m_, tipo_scelto()->tipo, text1_->text().toDouble(), caricato_);
  if (e != EsitoRevisione::Caricato) {
    numero_rifiutato_ = 1;
    rimetti_focus(text1_);
    return;
  }
  Label6_->setEnabled(false);
  text1_->setEnabled(false);
  Command3_->setEnabled(false);
  mostra_documento();
}

// Every field from the model of a loaded document.
void EMDOC::mostra_documento() {
  const TestataDocumento& t = m_.testata;
  Text2_->imposta(t.data);
  text7_->setText(t.parte);
  mostra_parte();
  Combo1_->setCurrentIndex(std::clamp<int>(m_.sconto_cassa, 0, 20));
  {
    const QSignalBlocker b(Check1_);
    Check1_->setChecked(m_.ritenuta);
  }
  Label900_->setVisible(m_.ritenuta);
  Label901_->setVisible(m_.ritenuta);
  QRadioButton* mezzo = t.trasporto_mezzo == 1 ? Option18_ : t.trasporto_mezzo == 3 ? Option20_ : Option19_;
  spunta_da_codice(mezzo, true);
  (t.porto == 2 ? Option17_ : Option16_)->setChecked(true);
  Vettorenome_->setText(t.vettore_nome);
  vettorevia_->setText(t.vettore_indirizzo);
  aspetto_->setText(t.aspetto);
  colli_->imposta_valore(t.colli);
  pesonetto_->imposta_valore(t.peso_netto);
  pesolordo_->imposta_valore(t.peso_lordo);
  if (!t.causale_trasporto.isEmpty()) text10_->setText(t.causale_trasporto);
  datatrasporto_->imposta(t.data_trasporto);
  oratrasporto_->setText(t.ora_trasporto);
  Riganote_->setText(t.riga_note);
  m_.scorrimento = 1;
  visual();
  mostra_totali();
}

void EMDOC::lascia_numero() {
  if (!text1_->isEnabled() || !isVisible()) return;
  if (d_.revisione) {
    carica_documento();
    return;
  }
  if (verso_registra()) return;  // checked and taken by "&Registra"
  if (!documenti::lascia_numero(m_.tipo_documento, text1_->text().toDouble(), numero_rifiutato_)) {
    segna_rifiuto(text1_);
    rimetti_focus(text1_);
    return;
  }
  togli_rifiuto(text1_);
  m_.testata.numero = text1_->text().toInt();
  Label6_->setEnabled(false);
  text1_->setEnabled(false);
}

void EMDOC::lascia_data() {
  if (Text2_->non_digitata()) Text2_->imposta(data_oggi);
}

void EMDOC::entra_parte() {
  for (QLabel* l : {Label34_, Label35_, Label36_, Label30_, Label31_, Label32_}) l->clear();
  for (int k = 1; k <= 30; ++k) {
    m_.testata.dest_nome[k].clear();
    m_.testata.dest_indirizzo[k].clear();
    m_.testata.dest_citta[k].clear();
  }
  const QSignalBlocker b(Spin1_);
  Spin1_->setValue(0);
  m_.testata.destinazione = 0;
  LabelSPIN_->clear();
}

void EMDOC::mostra_parte() {
  const RecPianoConti& p = m_.parte;
  Label34_->setText(p.ragione_sociale2);
  Label35_->setText(p.indirizzo);
  Label36_->setText(p.cap + QLatin1Char(' ') + p.citta);
  const QSignalBlocker b(Spin1_);
  Spin1_->setValue(m_.testata.destinazione);
  cambia_destinazione(m_.testata.destinazione);
}

void EMDOC::lascia_parte() {
  const QString nome = text7_->text();
  if (nome.isEmpty() || !isVisible()) return;
  RecPianoConti p;
  if (verso_registra() && !parte_ammessa(m_.tipo_documento, nome, p)) return;  // told by "&Registra"
  // Its refusal told already for what it shows: not told again.
  if (tarvo::rifiutato(text7_)) {
    rimetti_focus(text7_);
    return;
  }
  switch (accetta_parte(m_, nome)) {
    case SceltaParte::Rifiutata:
      segna_rifiuto(text7_);
      rimetti_focus(text7_);
      return;
    case SceltaParte::NonLetta:
      // Told: no refusal, the focus goes where it was going, and the next
      // leave reads again.
      return;
    case SceltaParte::Accettata: break;
  }
  togli_rifiuto(text7_);
  mostra_parte();
  if (param_lettura.apri_scheda_partner == 1) mostra_scheda();
  // The revision never opens the change window as the party is left.
  if (param_lettura.apri_variazione_partner == 1 && !d_.revisione) {
    testo_appoggio = nome;
    riapri_finestra_per_nome(tipo_scelto()->fornitore ? QStringLiteral("VARFORN") : QStringLiteral("VARCLI"));
    rileggi_parte_mostrata(nome);
    mostra_parte();
  }
}

void EMDOC::lascia_riferimento() {
  if (Text9_->non_digitata()) Text9_->clear();
}

void EMDOC::cambia_destinazione(int n) {
  n = std::clamp(n, 0, 30);
  m_.testata.destinazione = static_cast<int16_t>(n);
  Label30_->setText(n > 0 ? m_.testata.dest_nome[n] : QString());
  Label31_->setText(n > 0 ? m_.testata.dest_indirizzo[n] : QString());
  Label32_->setText(n > 0 ? m_.testata.dest_citta[n] : QString());
  LabelSPIN_->setText(n > 0 ? QString::number(n) : QString());
}

// ---------------------------------------------------------------- grid

void EMDOC::visual() {
  {
    const QSignalBlocker b(Scroll1_);
    Scroll1_->setValue(std::clamp(m_.scorrimento, 1, SCORRIMENTO_MASSIMO));
  }
  const auto righe = documenti::visual(m_, m_.scorrimento);
  for (int i = 1; i <= RIGHE_VISIBILI; ++i) {
    const RigaGriglia& r = righe[i - 1];
    prog_[i]->setText(QString::number(r.prog));
    codice_[i]->setText(r.codice);
    des_[i]->setText(r.descrizione);
    const bool vuota = r.codice.isEmpty() && r.quantita == 0 && r.prezzo == 0 && r.importo == 0;
    for (auto [campo, valore] : {std::pair{quantita_[i], r.quantita}, {prezzo_[i], r.prezzo}, {importo_[i], r.importo}})
      if (vuota)
        campo->clear();
      else
        campo->imposta_valore(valore);
    sconto_[0][i]->setText(r.sconto1);
    sconto_[1][i]->setText(r.sconto2);
    sconto_[2][i]->setText(r.sconto3);
  }
}

QWidget* EMDOC::campo_griglia(int campo, int i) const {
  i = std::clamp(i, 1, RIGHE_VISIBILI);
  switch (static_cast<CampoGriglia>(campo)) {
    case CampoGriglia::Codice: return codice_[i];
    case CampoGriglia::Descrizione: return des_[i];
    case CampoGriglia::Prezzo: return prezzo_[i];
    case CampoGriglia::Importo: return importo_[i];
    case CampoGriglia::Tabulazione: break;
  }
  return nullptr;
}

void EMDOC::applica_spostamento(const Spostamento& s, int riga) {
  if (s.ridisegna) visual();
  else if (riga >= 1) {
    // The row just changed shows its amount.
    const int r = riga_documento(m_, riga);
    importo_[riga]->imposta_valore(m_.riga_importo[r]);
  }
  // Left for "&Registra", the focus goes on to no other field.
  if (QWidget* w = campo_griglia(static_cast<int>(s.campo), s.riga); w && !verso_registra()) rimetti_focus(w);
}

void EMDOC::entra_codice(int i) {
  documenti::entra_codice(m_, codice_[i]->text());
  Label17_->clear();
  Label18_->clear();
}

void EMDOC::lascia_codice(int i) {
  if (!isVisible()) return;
  const QString testo = codice_[i]->text();
  const EsitoCodice e = esci_codice(m_, i, testo, RicercaArticolo::Codice, Text2_->testo(), fx_lettura);
  visual();
  codice_[i]->setText(e.codice);
  if (e.giacenze) {
    for (auto [l, v] : {std::pair{Label17_, e.esistenza}, {Label18_, e.disponibilita}}) {
      l->setText(importo_testo(v));
      l->setStyleSheet(v > 0 ? QString() : QStringLiteral("color: rgb(255, 0, 0)"));
    }
  }
  mostra_totali();
  const int riga = std::clamp(e.riga_fuoco > 0 ? e.riga_fuoco : i, 1, RIGHE_VISIBILI);
  if (!testo.isEmpty() && e.codice.isEmpty()) {
    // No article of that code: the field emptied takes the focus back.
    rifiutato(codice_[riga]);
    rimetti_focus(codice_[riga]);
    return;
  }
  if (verso_registra()) return;
  switch (e.fuoco) {
    case Fuoco::Resta: break;
    case Fuoco::Codice: rimetti_focus(codice_[riga]); break;
    case Fuoco::Descrizione: rimetti_focus(des_[riga]); break;
    case Fuoco::Quantita: rimetti_focus(quantita_[riga]); break;
  }
}

void EMDOC::entra_descrizione(int i) {
  continua_descrizione_ = 0;
  descrizione_precedente_ = des_[i]->text();
  if (QLabel* l = etichetta_pannello(QStringLiteral("Label1"))) l->setText(QStringLiteral("F8 prosegue descrizione"));
}

void EMDOC::f8_descrizione(int i) {
  const Spostamento s = documenti::f8_descrizione(m_, i, des_[i]->text(), continua_descrizione_);
  if (s.ridisegna)
    visual();
  else if (s.campo == CampoGriglia::Descrizione)
    codice_[s.riga]->setText(QStringLiteral("**"));
  if (s.campo == CampoGriglia::Descrizione && s.riga != i) des_[s.riga]->setFocus();
}

void EMDOC::lascia_descrizione(int i) {
  if (!isVisible()) return;
  azzera_riga_aiuto();
  const Spostamento s =
      documenti::lascia_descrizione(m_, i, des_[i]->text(), descrizione_precedente_, continua_descrizione_);
  if (s.ridisegna) descrizione_precedente_.clear();
  applica_spostamento(s, -1);
}

void EMDOC::entra_quantita(int i) { quantita_precedente_ = quantita_[i]->valore(); }

void EMDOC::lascia_quantita(int i) {
  if (!isVisible()) return;
  const Spostamento s = documenti::lascia_quantita(m_, i, quantita_[i]->valore(), quantita_precedente_);
  if (s.rifiutata) rifiutato(quantita_[i]);
  if (s.ridisegna) {
    descrizione_precedente_.clear();
    quantita_precedente_ = 0;
  }
  applica_spostamento(s, i);
  mostra_totali();
}

void EMDOC::lascia_prezzo(int i) {
  if (!isVisible()) return;
  const int r = riga_documento(m_, i);
  RigaDocumento v = riga(m_, r);
  v.prezzo = prezzo_[i]->valore();
  if (!imposta_riga(m_, r, v)) {
    prezzo_[i]->imposta_valore(m_.riga_prezzo[r]);
    rifiutato(prezzo_[i]);
  }
  importo_[i]->imposta_valore(m_.riga_importo[r]);
  mostra_totali();
}

void EMDOC::lascia_sconto(int i, int n) {
  const bool tab = std::exchange(tab_in_fondo_, nullptr) == sconto_[n - 1][i];
  if (!isVisible()) return;
  Spostamento s = documenti::lascia_sconto(m_, i, n, sconto_[n - 1][i]->text());
  if (s.rifiutata) rifiutato(sconto_[n - 1][i]);
  if (tab) s = oltre_la_griglia(s);
  applica_spostamento(s, i);
  mostra_totali();
}

// The Tab key left the last field of grid row 15: unless the handler sent
// the focus elsewhere, it goes on to the next document row, the grid
// scrolled by one; it never leaves the grid to come round to row 1, where
// the keys meant for a new row would replace an entered one.
Spostamento EMDOC::oltre_la_griglia(const Spostamento& s) {
  if (s.campo != CampoGriglia::Tabulazione || s.rifiutata) return s;
  return riga_seguente(m_);
}

void EMDOC::entra_importo(int i) { documenti::entra_importo(m_, i); }

void EMDOC::lascia_importo(int i) {
  const bool tab = std::exchange(tab_in_fondo_, nullptr) == importo_[i];
  if (!isVisible()) return;
  const int r = riga_documento(m_, i);
  RigaDocumento v = riga(m_, r);
  v.importo = importo_[i]->valore();
  if (!imposta_riga(m_, r, v)) {
    // The row keeps its amount: the field shows it again.
    importo_[i]->imposta_valore(m_.riga_importo[r]);
    rifiutato(importo_[i]);
  }
  if (tab) applica_spostamento(oltre_la_griglia({}), i);
  mostra_totali();
}

void EMDOC::mostra_totali() {
  Label10_->setText(importo_testo(m_.totale_merce));
  Label12_->setText(importo_testo(m_.totale_documento));
  Label901_->setText(importo_testo(m_.importo_ritenuta.a_double()));
}

// An emptied document shows no totals: the model keeps the last ones until
// the next computation, the labels do not.
void EMDOC::svuota_totali() {
  for (QLabel* l : {Label10_, Label12_, Label901_}) l->clear();
}

// ---------------------------------------------------------------- transport

void EMDOC::scegli_mezzo() {
  const bool vettore = Option19_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Label22_, Label23_, Vettorenome_, vettorevia_})
    w->setEnabled(vettore);
}

void EMDOC::entra_data_trasporto() {
  // A date typed before is kept; an empty field proposes today.
  if (datatrasporto_->non_digitata()) datatrasporto_->imposta(data_oggi);
}

void EMDOC::lascia_data_trasporto() {
  if (!isVisible() || verso_registra()) return;  // "&Registra" checks it again
  // Its refusal told already for what it shows: not told again.
  if (tarvo::rifiutato(datatrasporto_)) {
    rimetti_focus(datatrasporto_);
    return;
  }
  QString t = datatrasporto_->testo();
  if (!controlla_data_trasporto(t)) {
    segna_rifiuto(datatrasporto_);
    rimetti_focus(datatrasporto_);
    return;
  }
  togli_rifiuto(datatrasporto_);
  if (t.isEmpty()) datatrasporto_->clear();
}

void EMDOC::entra_ora() {
  if (oratrasporto_->inputMask().isEmpty()) oratrasporto_->setInputMask(QStringLiteral("00.00;_"));
}

void EMDOC::lascia_ora() {
  if (testo_ora(oratrasporto_).isEmpty()) {
    oratrasporto_->setInputMask(QString());
    oratrasporto_->clear();
  }
}

// The document window only: the page "Articoli" with an empty first code
// takes the focus there; otherwise the page gives it back to the field last
// used on it.
void EMDOC::pagina_attivata(int pagina) {
  if (d_.revisione) return;
  if (pagina == 1 && codice_[1]->text().isEmpty()) rimetti_focus(codice_[1]);
}

// ---------------------------------------------------------------- buttons

void EMDOC::raccogli_testata() {
  TestataDocumento& t = m_.testata;
  m_.tipo_documento = tipo_scelto()->tipo;
  t.numero = text1_->text().toInt();
  t.data = Text2_->non_digitata() ? QString() : Text2_->testo();
  t.parte = text7_->text();
  t.numero_riferimento = text8_->text().toInt();
  t.data_riferimento = Text9_->non_digitata() ? QString() : Text9_->testo();
  t.destinazione = static_cast<int16_t>(Spin1_->value());
  t.porto = Option17_->isChecked() ? 2 : 1;
  t.trasporto_mezzo = Option18_->isChecked() ? 1 : Option20_->isChecked() ? 3 : 2;
  t.vettore_nome = Vettorenome_->text();
  t.vettore_indirizzo = vettorevia_->text();
  t.aspetto = aspetto_->text();
  t.colli = colli_->valore();
  t.peso_netto = pesonetto_->valore();
  t.peso_lordo = pesolordo_->valore();
  t.causale_trasporto = text10_->text();
  t.data_trasporto = datatrasporto_->non_digitata() ? QString() : datatrasporto_->testo();
  t.ora_trasporto = testo_ora(oratrasporto_);
  t.riga_note = Riganote_->text();
}

QWidget* EMDOC::campo_documento(CampoDocumento f) const {
  switch (f) {
    case CampoDocumento::Data: return Text2_;
    case CampoDocumento::DataRiferimento: return Text9_;
    case CampoDocumento::Numero: return text1_;
    case CampoDocumento::Parte: return text7_;
    case CampoDocumento::NumeroRiferimento: return text8_;
    case CampoDocumento::DataTrasporto: return datatrasporto_;
    case CampoDocumento::Nessuno: break;
  }
  return nullptr;
}

// The field is being left for "&Registra": by a click on the button, or by
// the registration itself; never by a page change that passes the focus
// over the button on its way to the page's field.
bool EMDOC::verso_registra() const { return verso_registra_; }

// A grid field refused what it was left with: when it was left for
// "&Registra", the registration stops there.
void EMDOC::rifiutato(QWidget* campo) {
  if (verso_registra()) rifiutato_per_registra_ = campo;
}

// The window stores what its fields show. The field in hand is left as a
// click on "&Registra" leaves it (the mnemonic and the keys leave none), so
// what it shows is taken and worked out; one that refuses its value keeps
// the focus. A field still showing what it refused as it was left comes
// forward with the focus, its refusal not told again. The fields that refuse
// as they are left are then checked again on what they show: the first
// refused comes forward with the focus, its refusal told once, and nothing
// is stored.
bool EMDOC::prendi_campi() {
  QWidget* fuoco = QApplication::focusWidget();
  if (fuoco && fuoco != Command1_ && isAncestorOf(fuoco) && Command1_->isEnabled()) {
    per_registra_ = true;
    Command1_->setFocus(Qt::OtherFocusReason);
    per_registra_ = false;
  }
  verso_registra_ = false;
  if (QWidget* campo = std::exchange(rifiutato_per_registra_, nullptr)) {
    rimetti_focus(campo);
    return false;
  }
  if (rifiuto_in_sospeso(this)) return false;
  CampiDaRicontrollare c;
  c.numero_da_prendere = !d_.revisione && text1_->isEnabled() && !text1_->text().isEmpty();
  c.numero = text1_->text().toDouble();
  c.parte = text7_->text();
  c.data_trasporto = datatrasporto_->non_digitata() ? QString() : datatrasporto_->testo();
  bool non_letta = false;
  const CampoDocumento f = ricontrolla_campi(tipo_scelto()->tipo, c, numero_rifiutato_, &non_letta);
  if (QWidget* campo = campo_documento(f)) {
    // Told now: a later store with the same text does not tell it again. A
    // party that could not be read is no refusal: read again next time.
    if (!non_letta) segna_rifiuto(qobject_cast<QLineEdit*>(campo));
    mostra_pagine(campo);
    rimetti_focus(campo);
    return false;
  }
  if (c.numero_da_prendere) {
    // The number accepted as its field takes it when left.
    m_.testata.numero = text1_->text().toInt();
    Label6_->setEnabled(false);
    text1_->setEnabled(false);
  }
  return true;
}

void EMDOC::registra() {
  if (!prendi_campi()) return;
  raccogli_testata();
  if (d_.revisione && !caricato_.caricato()) return;
  const EsitoRegistrazione e = d_.revisione ? registra_revisione(m_, caricato_) : registra_documento(m_);
  if (!e.registrato) {
    if (QWidget* campo = campo_documento(e.fuoco)) {
      mostra_pagine(campo);
      rimetti_focus(campo);
    }
    return;
  }
  chiave_doc_registrato_ = e.chiave;
  trasporto_registrato_ = e.trasporto;
  tipo_registrato_ = m_.tipo_documento;
  // The model was emptied by the registration: the window follows.
  svuota_finestra();
  TabPro1_->setCurrentIndex(0);
  if (d_.revisione) {
    Text2_->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Label7_, Label3_, Text2_, text7_, Command5_, Command6_,
                                                      Command7_})
      w->setEnabled(false);
    for (const TipoEmissione& t : tipi_emissione()) Option1_[t.opzione]->setEnabled(true);
    Label46_->setEnabled(true);
    Command3_->setEnabled(true);
  }
  text1_->setEnabled(true);
  Label6_->setEnabled(true);
  Command2_->setEnabled(true);
  Combo2_->show();
  Label1_->show();
  Command2_->setFocus();
}

void EMDOC::stampa() {
  const int copie = std::max(1, Combo2_->currentText().toInt());
  const RichiestaStampa r = richiesta_stampa(chiave_doc_registrato_, tipo_registrato_, trasporto_registrato_);
  // A copy that did not go to the printer (a failing printer, a preview
  // closed unprinted) stops the copies and leaves "Stampa" as it is.
  for (int k = 0; k < copie; ++k)
    if (!ANTEP::stampamodulo(r)) {
      Command2_->setFocus();
      return;
    }
  Command2_->setEnabled(false);
  Label1_->hide();
  Combo2_->hide();
  if (!d_.revisione && (tipo_registrato_ == TIPO_FATTURA || tipo_registrato_ == TIPO_NOTA_CREDITO)) {
    tipo_doc_immagine = 2;
    chiedi_immagine_documento();
  }
  text1_->setFocus();
}

void EMDOC::anteprima() {
  if (text1_->text().toInt() == 0) return;
  raccogli_testata();
  // The preview of a document not stored yet cannot print: nothing to mark.
  static_cast<void>(ANTEP::stampamodulo(richiesta_anteprima(m_)));
}

void EMDOC::nuovo_documento() {
  azzeratutto(m_);
  for (QLineEdit* c : std::initializer_list<QLineEdit*>{text1_, text7_, text8_, Text9_, Riganote_, Vettorenome_,
                                                        vettorevia_, aspetto_, datatrasporto_, oratrasporto_})
    c->clear();
  oratrasporto_->setInputMask(QString());
  for (QLabel* l : {Label30_, Label31_, Label32_, Label34_, Label35_, Label36_, LabelSPIN_, Label17_, Label18_})
    l->clear();
  {
    const QSignalBlocker b(Spin1_);
    Spin1_->setValue(0);
  }
  colli_->imposta_valore(0);
  pesonetto_->imposta_valore(0);
  pesolordo_->imposta_valore(0);
  Combo1_->setCurrentIndex(0);
  visual();
  svuota_totali();
  spunta_da_codice(Option18_, true);
  TabPro1_->setCurrentIndex(0);
  imposta_pagine(false, false);
  for (QWidget* w : std::initializer_list<QWidget*>{Label7_, Label3_, Text2_, text7_, Command5_, Command6_, Command7_})
    w->setEnabled(false);
  for (const TipoEmissione& t : tipi_emissione()) Option1_[t.opzione]->setEnabled(true);
  Label46_->setEnabled(true);
  TabPro1_->setFocus();
  Label6_->setEnabled(true);
  text1_->setEnabled(true);
}

namespace {

// The account named in the party field, read by name.
QString tipo_conto_nome(const QString& nome) {
  RecPianoConti p;
  (void)cerca_conto_per_nome(nome, p);  // not found or not read: no kind, so no card
  return p.tipo_conto;
}

}  // namespace

void EMDOC::mostra_scheda() {
  const QString nome = text7_->text();
  if (nome.isEmpty()) return;
  testo_appoggio = nome;
  // The card takes the name as it loads: one open on another party is
  // closed and shown anew on this one.
  const QString tipo = tipo_conto_nome(nome);
  if (tipo == QLatin1String("c")) riapri_finestra_per_nome(QStringLiteral("VISCLI"));
  if (tipo == QLatin1String("f")) riapri_finestra_per_nome(QStringLiteral("visforn"));
}

// The change window opens empty: one open on an earlier party, with what
// was typed there, is closed first. The issue chooses it by the kind of the
// account named; the revision by the document's type, reading nothing.
void EMDOC::varia_dati() {
  const QString nome = text7_->text();
  if (nome.isEmpty()) return;
  if (d_.revisione) {
    riapri_finestra_per_nome(tipo_scelto()->fornitore ? QStringLiteral("VARFORN") : QStringLiteral("VARCLI"));
  } else {
    const QString tipo = tipo_conto_nome(nome);
    if (tipo == QLatin1String("c")) riapri_finestra_per_nome(QStringLiteral("VARCLI"));
    if (tipo == QLatin1String("f")) riapri_finestra_per_nome(QStringLiteral("VARFORN"));
  }
  rimetti_focus(text7_);
}

void EMDOC::nuova_parte() {
  apri_finestra_per_nome(presentazione_tipo(tipo_scelto()->tipo).finestra_nuova_parte, false);
}

void EMDOC::ordina() {
  ordinacodice(m_);
  visual();
}

void EMDOC::sostituisci_iva() {
  chiave_appoggio.clear();
  apri_finestra_per_nome(QStringLiteral("EMDOC3"), true);
  if (chiave_appoggio.isEmpty()) return;
  if (mostra_messaggio(QStringLiteral("Sostituire il codice Iva?"), 292, QString()) != RISPOSTA_SI) return;
  sostituisci_codice_iva(m_, chiave_appoggio);
  mostra_totali();
}

void EMDOC::nuovo_articolo() {
  apri_finestra_per_nome(QStringLiteral("REGMAG"), false);
  const QString nome = text7_->text();
  if (nome.isEmpty()) {
    azzera_pc_lettura(m_);
    return;
  }
  // Read apart: the party loaded is replaced only by the record found.
  RecPianoConti p;
  QString codice;
  const Ricerca r(cerca_conto_per_nome(nome, p, &codice));
  if (r.trovato()) {
    chiave_appoggio = codice;
    m_.parte = p;
  }
  (void)r.letta(OP_LETTURA, ARCH_PIANO_EMDOC, 1274);  // a failure told: the party loaded stays
}

// ---------------------------------------------------------------- EMDOC3

EMDOC3::EMDOC3(QWidget* parent) : QDialog(parent) {
  setObjectName("EMDOC3");
  setWindowTitle(QStringLiteral("Inserimento manuale codice Iva"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  QLabel* Label1 = etichetta_nominata(
      this, "Label1",
      QStringLiteral("ATTENZIONE: i codici iva degli articoli inseriti nel documento saranno sostituiti con quello di "
                     "seguito selezionato. Se vengono aggiunti nuovi articoli questa operazione deve essere "
                     "ripetuta."));
  Label1->setWordWrap(true);
  Label1->setMinimumWidth(twip_a_pixel(5000));
  v->addWidget(Label1);
  auto* riga = new QHBoxLayout;
  riga->addWidget(etichetta_nominata(this, "Label8", QStringLiteral("Codice Iva")));
  Combo1_ = new QComboBox(this);
  Combo1_->setObjectName("Combo1");
  Combo1_->addItems(codici_iva_detraibili());
  Combo1_->setCurrentIndex(-1);
  riga->addWidget(Combo1_);
  riga->addStretch();
  v->addLayout(riga);
  const auto b = riga_pulsanti(this, v, {{"command2", "OK"}, {"Command1", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &EMDOC3::conferma);
  connect(b[1], &QPushButton::clicked, this, &EMDOC3::annulla);
  chiave_appoggio.clear();
  adjustSize();
  centra_finestra(this, 2);
}

void EMDOC3::conferma() {
  chiave_appoggio = Combo1_->currentIndex() >= 0 ? Combo1_->currentText() : QString();
  accept();
}

void EMDOC3::annulla() {
  chiave_appoggio.clear();
  reject();
}

}  // namespace tarvo
