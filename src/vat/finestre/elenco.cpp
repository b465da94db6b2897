/*
 * Builds and drives the window that prepares the yearly VAT communication: taxpayer data, excluded
 * VAT codes, the lists of operations, file generation and a guide, one tab each. The tree widgets
 * are the only store of the rows: an operation reads a whole list with righe(), changes that copy
 * and puts it back with imposta_righe(). Loading, saving and file writing are left to functions
 * outside the class, which receive plain structures collected from the controls. Controls of the
 * typing pages are found again by object name, so those names tie the page tables to inserisci().
 * The saved state is a positional list of texts, written and read in the same order by
 * stato_salvato() and ripristina_stato().
 */
#include "vat/finestre/elenco.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/testo.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "platform/base/file_sistema.h"
#include "printing/foglio.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"
#include "vat/lavoro_comunicazione.h"
#include "vat/tabella_iva.h"

namespace tarvo {

using namespace comunicazione;

namespace {

constexpr int16_t POS_CODICI_IVA_ELENCO = 1264;

// Decodes a literal as UTF-8, needed for accented letters: "sarà" is five bytes and gives four
// characters, where QLatin1String would give five.
QString testo_u8(const char* s) { return QString::fromUtf8(s); }

// Holds the window last constructed. QPointer turns null by itself when the window is destroyed,
// so aperta() gives null after a close and not a dangling pointer.
QPointer<ELENCO>& elenco_aperto() {
  static QPointer<ELENCO> w;
  return w;
}

QPushButton* pulsante_elenco(QWidget* genitore, const char* nome, const QString& testo) {
  auto* b = new QPushButton(testo, genitore);
  b->setObjectName(QLatin1String(nome));
  return b;
}

// The background of a field that can or cannot be typed into.
void abilita_campo_elenco(QWidget* w, bool abilitato) {
  w->setEnabled(abilitato);
  QPalette p = w->palette();
  p.setColor(QPalette::Base, abilitato ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0));
  w->setPalette(p);
}

}  // namespace

ELENCO::ELENCO(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ELENCO"));
  setWindowTitle(QStringLiteral("Comunicazione Operazioni IVA Spesometro"));
  // Closing destroys the window and whatever was typed or loaded in it; what must survive has to
  // be saved first with command52_click().
  setAttribute(Qt::WA_DeleteOnClose);
  elenco_aperto() = this;
  crea_controlli();
  riempi_caselle();
  // The work year goes into a hidden field, which dati_contribuente() and the path of the file
  // read later. It has to follow crea_controlli(), which creates the field.
  text10_->setText(anno_lavoro);
  // Needs the trees that the page builders put in liste_, so it cannot come before
  // crea_controlli().
  for (Elenco e : TUTTI_GLI_ELENCHI) imposta_colonne(e);
  riempi_codici_iva();
  // Tabs count from 0 in the order crea_controlli() adds them: taxpayer 0, codes 1, loaded lists 2
  // to 4, typed lists 5 to 7, file 8, guide 9. The window therefore opens on the guide, and a page
  // added before it would shift this number.
  TabPro1_->setCurrentIndex(9);
  Option1_->setChecked(true);
  // setChecked() does not emit clicked, the signal the handler is connected to, so the handler is
  // called by hand to enable the right fields at the start.
  Option1_click();
  installa_tasti_finestra(this, false);
  resize(980, 600);
  centra_finestra(this, 8, scarto_centratura);
}

// Adds the pages in a fixed order that the constructor depends on when it picks the starting tab.
// The buttons at the foot lie outside the tab widget and so stay visible on every page.
void ELENCO::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  TabPro1_ = new QTabWidget(this);
  TabPro1_->setObjectName(QStringLiteral("TabPro1"));
  TabPro1_->setUsesScrollButtons(true);
  v->addWidget(TabPro1_, 1);
  crea_pagina_contribuente();
  crea_pagina_codici();
  crea_pagine_residenti();
  crea_pagine_inserimento();
  crea_pagina_file();
  crea_pagina_guida();
  auto* piede = new QHBoxLayout;
  auto* apri = pulsante_elenco(this, "command51", QStringLiteral("Apri"));
  auto* salva = pulsante_elenco(this, "command52", QStringLiteral("Salva"));
  auto* chiudi = pulsante_elenco(this, "command1", QStringLiteral("Chiudi"));
  piede->addWidget(apri);
  piede->addWidget(salva);
  piede->addStretch();
  piede->addWidget(chiudi);
  v->addLayout(piede);
  connect(apri, &QPushButton::clicked, this, &ELENCO::command51_click);
  connect(salva, &QPushButton::clicked, this, &ELENCO::command52_click);
  connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
}

void ELENCO::crea_pagina_contribuente() {
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("Picture1"));
  auto* v = new QVBoxLayout(pagina);
  auto* opzioni = new QHBoxLayout;
  Option1_ = new QRadioButton(QStringLiteral("Persona giuridica"), pagina);
  Option1_->setObjectName(QStringLiteral("Option1"));
  Option2_ = new QRadioButton(QStringLiteral("Persona fisica"), pagina);
  Option2_->setObjectName(QStringLiteral("Option2"));
  opzioni->addWidget(Option1_);
  opzioni->addWidget(Option2_);
  opzioni->addStretch();
  v->addLayout(opzioni);
  connect(Option1_, &QRadioButton::clicked, this, &ELENCO::Option1_click);
  connect(Option2_, &QRadioButton::clicked, this, &ELENCO::Option2_click);

  auto* g = new QGridLayout;
  v->addLayout(g);
  // Puts a label at `colonna` and its field in the next one. Called with 0 and 2, it gives two
  // side by side blocks, the firm on the left and the person on the right, which Option1_click()
  // and Option2_click() enable in turn.
  auto campo = [&](const char* nome, const char* etichetta, int lunghezza, int riga, int colonna) {
    auto* e = new QLineEdit(pagina);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(lunghezza);
    auto* l = new QLabel(testo_u8(etichetta), pagina);
    l->setBuddy(e);
    g->addWidget(l, riga, colonna);
    g->addWidget(e, riga, colonna + 1);
    return e;
  };
  text1_ = campo("text1", "Codice fiscale:", 16, 0, 0);
  text2_ = campo("text2", "Partita IVA:", 11, 1, 0);
  text3_ = campo("text3", "Denominazione:", 60, 2, 0);
  text4_ = campo("text4", "Comune della sede legale:", 40, 3, 0);
  text5_ = campo("text5", "Provincia della sede legale:", 2, 4, 0);
  text500_ = campo("text500", "Cognome:", 24, 0, 2);
  text501_ = campo("text501", "Nome:", 20, 1, 2);
  text502_ = new CampoData(pagina, false);
  text502_->setObjectName(QStringLiteral("text502"));
  g->addWidget(new QLabel(QStringLiteral("Data di nascita:"), pagina), 2, 2);
  g->addWidget(text502_, 2, 3, Qt::AlignLeft);
  text503_ = campo("text503", "Comune di nascita:", 40, 3, 2);
  text504_ = campo("text504", "Prov. di nascita:", 2, 4, 2);
  Combo500_ = new QComboBox(pagina);
  Combo500_->setObjectName(QStringLiteral("Combo500"));
  g->addWidget(new QLabel(QStringLiteral("Sesso:"), pagina), 5, 2);
  g->addWidget(Combo500_, 5, 3, Qt::AlignLeft);

  auto* impegno = new QLabel(QStringLiteral("IMPEGNO ALLA TRASMISSIONE TELEMATICA"), pagina);
  QFont grassetto = impegno->font();
  grassetto.setBold(true);
  impegno->setFont(grassetto);
  v->addWidget(impegno);
  auto* g2 = new QGridLayout;
  v->addLayout(g2);
  auto riga2 = [&](const char* etichetta, QWidget* w, int riga) {
    g2->addWidget(new QLabel(testo_u8(etichetta), pagina), riga, 0);
    g2->addWidget(w, riga, 1, Qt::AlignLeft);
  };
  text7_ = new QLineEdit(pagina);
  text7_->setObjectName(QStringLiteral("text7"));
  text7_->setMaxLength(16);
  // Wide enough for 18 capital M, two more than the 16 characters the field accepts, so a full
  // code can be read without scrolling.
  text7_->setMinimumWidth(QFontMetrics(text7_->font()).horizontalAdvance(QString(18, QLatin1Char('M'))));
  text8_ = new QLineEdit(pagina);
  text8_->setObjectName(QStringLiteral("text8"));
  text8_->setMaxLength(5);
  combo2_ = new QComboBox(pagina);
  combo2_->setObjectName(QStringLiteral("combo2"));
  text9_ = new CampoData(pagina, false);
  text9_->setObjectName(QStringLiteral("text9"));
  riga2("Codice fiscale dell'intermediario che presenta la dichiarazione:", text7_, 0);
  riga2("Numero di iscrizione all'albo del C.A.F.:", text8_, 1);
  riga2("Impegno a trasmettere in via telematica la comunicazione:", combo2_, 2);
  riga2("Data dell'impegno:", text9_, 3);
  // Not placed in any layout and hidden: it carries the year for the other methods and is not
  // meant for typing. The saved state leaves it out, so reloaded work takes the year of the open
  // window.
  text10_ = new QLineEdit(pagina);
  text10_->setObjectName(QStringLiteral("text10"));
  text10_->setMaxLength(5);
  text10_->hide();
  v->addStretch();
  TabPro1_->addTab(pagina, QStringLiteral("Dati contribuente"));

  // These two fields take digits only; eventFilter() refuses the other printable keys.
  for (QLineEdit* e : {text2_, text8_}) e->installEventFilter(this);
  connect(text1_, &QLineEdit::editingFinished, this, &ELENCO::text1_uscita);
  // Checked by Enter, or as it is left for another field.
  connect(text2_, &QLineEdit::editingFinished, this, [this] {
    // On Enter the field still has the focus. When it is left, eventFilter() has already set
    // text2_lasciato_, because a filter sees FocusOut before the field emits editingFinished. A
    // loss of focus that campo_lasciato() does not count as leaving the field starts no check.
    if (text2_->hasFocus() || text2_lasciato_) text2_uscita();
  });
  // data_uscita() handles a refusal itself by marking the field and taking the focus back, so its
  // result is not needed here.
  connect(text502_, &CampoData::lasciato, this, [this] { data_uscita(text502_); });
  connect(text9_, &CampoData::lasciato, this, [this] { data_uscita(text9_); });
}

void ELENCO::crea_pagina_codici() {
  auto* pagina = new QWidget;
  auto* v = new QVBoxLayout(pagina);
  auto* l = new QLabel(testo_u8("Escludere le registrazioni effettuate con i seguenti codici IVA. (Per cancellare un "
                                "codice selezionato: tasto canc)"),
                       pagina);
  l->setObjectName(QStringLiteral("Label2(5)"));
  v->addWidget(l);
  auto* riga = new QHBoxLayout;
  for (int i = 0; i < 12; ++i) {
    auto* c = new QComboBox(pagina);
    c->setObjectName(QStringLiteral("Combo1A(%1)").arg(i + 1));
    // Lets eventFilter() turn the Delete key into "no code chosen", which a box that cannot be
    // typed into does not offer by itself.
    c->installEventFilter(this);
    riga->addWidget(c);
    Combo1A_[size_t(i)] = c;
  }
  riga->addStretch();
  v->addLayout(riga);
  v->addStretch();
  TabPro1_->addTab(pagina, QStringLiteral("Parametri Iva"));
}

// Builds the three pages whose rows are loaded from the registrations. They share one layout, and
// the table gives the list, the object names and the button caption of each page. The order of its
// entries fixes both the order of the tabs and the index of each check box in caselle_.
void ELENCO::crea_pagine_residenti() {
  struct Pagina {
    Elenco elenco;
    const char* nome_lista;
    const char* carica;
    const char* testo_carica;
    const char* casella;
    const char* frazionato;
    const char* corrispettivi;
    const char* manuale;
    const char* elimina;
    const char* copia;
  } pagine[] = {
      {Elenco::Vendite, "XPLV1", "command2", "Carica dati", "Check1", "Command110", "Command111", "command3",
       "command4", "XPButton201"},
      {Elenco::Acquisti, "FXPLV1", "command10", "Carica dati", "check2", "XPButton202", "XPButton203", "command11",
       "command12", "command13"},
      {Elenco::SenzaPiva, "XPLV2", "XPButton204", "Carica dati ", "Check3", "XPButton209", "XPButton2010",
       "XPButton206", "XPButton205", "XPButton207"},
  };
  int n = 0;
  for (const Pagina& p : pagine) {
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* sopra = new QHBoxLayout;
    auto* pulsante_carica = pulsante_elenco(pagina, p.carica, QLatin1String(p.testo_carica));
    auto* casella = new QCheckBox(QStringLiteral("Includi anche fatture < 3000 euro"), pagina);
    casella->setObjectName(QLatin1String(p.casella));
    // Stored by position in the table: sales 0, purchases 1, customers without a VAT number 2.
    // carica() uses the same three numbers, so reordering the table means changing it too.
    caselle_[size_t(n++)] = casella;
    sopra->addWidget(pulsante_carica);
    sopra->addWidget(casella);
    sopra->addStretch();
    v->addLayout(sopra);
    auto* lista = new QTreeWidget(pagina);
    lista->setObjectName(QLatin1String(p.nome_lista));
    v->addWidget(lista, 1);
    // Indexed by the value of the enum and not by the tab position, so the typing pages can fill
    // their own entries in a separate method.
    liste_[static_cast<int>(p.elenco)] = lista;
    auto* mezzo = new QHBoxLayout;
    auto* fraz = pulsante_elenco(pagina, p.frazionato, QStringLiteral("Cambia le righe selezionate come Importo frazionato"));
    auto* corr = pulsante_elenco(pagina, p.corrispettivi,
                                 QStringLiteral("Cambia le righe selezionate come Corrispettivi periodici"));
    mezzo->addWidget(fraz);
    mezzo->addWidget(corr);
    mezzo->addStretch();
    v->addLayout(mezzo);
    if (p.elenco == Elenco::SenzaPiva) {
      auto* l = new QLabel(QStringLiteral("(Sono caricate le fatture vendita registrate nel registro iva vendite, "
                                          "relative a clienti senza p.iva registrata e con codice fiscale registrato)"),
                           pagina);
      l->setObjectName(QStringLiteral("Label6"));
      l->setWordWrap(true);
      v->addWidget(l);
    }
    auto* sotto = new QHBoxLayout;
    auto* manuale = pulsante_elenco(pagina, p.manuale, QStringLiteral("Inserimento dati manuale"));
    auto* elimina = pulsante_elenco(pagina, p.elimina, QStringLiteral("Elimina riga"));
    auto* copia = pulsante_elenco(pagina, p.copia, QStringLiteral("Copia nel foglio elettr."));
    sotto->addWidget(manuale);
    sotto->addWidget(elimina);
    sotto->addWidget(copia);
    sotto->addStretch();
    v->addLayout(sotto);
    // Copied because the lambdas below run long after this method has returned, when `p` and the
    // table it refers to no longer exist.
    const Elenco e = p.elenco;
    connect(pulsante_carica, &QPushButton::clicked, this, [this, e] { carica(e); });
    connect(fraz, &QPushButton::clicked, this, [this, e] { cambia_pagamento(e, PAGAMENTO_FRAZIONATO); });
    connect(corr, &QPushButton::clicked, this, [this, e] { cambia_pagamento(e, PAGAMENTO_CORRISPETTIVI); });
    connect(elimina, &QPushButton::clicked, this, [this, e] { elimina_riga(e); });
    connect(copia, &QPushButton::clicked, this, [this, e] { copia_nel_foglio(e); });
    // Captured as a bare pointer, which stays valid because string literals live as long as the
    // program.
    const char* dialogo = e == Elenco::Vendite ? "ELENCO2" : e == Elenco::Acquisti ? "ELENCO3" : "ELENCO4";
    connect(manuale, &QPushButton::clicked, this, [dialogo] { apri_finestra_per_nome(QLatin1String(dialogo), true); });
    TabPro1_->addTab(pagina, titolo_pagina(e));
  }
}

// Builds the three pages where rows are typed by hand, each from a table of field names and kinds.
// The names are a contract with inserisci(), which composes them again from a base number and an
// offset. The kinds matter as well, since inserisci() casts the amount and date fields to the
// classes created here.
void ELENCO::crea_pagine_inserimento() {
  // A field of a typing page: its label, its kind (a text of `lunghezza`
  // characters, a date, a number, a box of items).
  enum class Tipo { Testo, Data, Numero, Importo, Scelta };
  struct Campo {
    const char* nome;
    const char* etichetta;
    Tipo tipo;
    int lunghezza;
    QStringList voci;
  };
  const QStringList pagamenti{PAGAMENTO_NON_FRAZIONATO, PAGAMENTO_FRAZIONATO, PAGAMENTO_CORRISPETTIVI};
  const QStringList variazioni{QStringLiteral("C - Credito"), QStringLiteral("D - Debito")};
  const QString nota_data = testo_u8(
      "(Dato obbligatorio. In caso di variazione di più fatture relative allo stesso anno ovvero quando nella nota non "
      "è presente il numero di fattura, inserire nel campo il valore '31/12/AAAA'");
  // The ten personal fields that the two non-resident pages have in common, numbered from the
  // base: 600 gives Text601 to Text610 and 800 gives Text801 to Text810. Each page then appends
  // its own fields from 611 or 811 on.
  auto anagrafica = [](int base) {
    auto n = [base](int i) { return QStringLiteral("Text%1").arg(base + i); };
    return std::vector<std::pair<QString, Campo>>{
        {n(1), {"", "Ragione sociale:", Tipo::Testo, 60, {}}},
        {n(2), {"", "Indirizzo sede legale:", Tipo::Testo, 40, {}}},
        {n(3), {"", "Città estera sede legale:", Tipo::Testo, 40, {}}},
        {n(4), {"", "Codice stato estero:", Tipo::Testo, 3, {}}},
        {n(5), {"", "Cognome:", Tipo::Testo, 24, {}}},
        {n(6), {"", "Nome:", Tipo::Testo, 20, {}}},
        {n(7), {"", "Data di nascita:", Tipo::Data, 10, {}}},
        {n(8), {"", "Comune o stato estero di nascita:", Tipo::Testo, 40, {}}},
        {n(9), {"", "Prov. di nascita:", Tipo::Testo, 2, {}}},
        {n(10), {"", "Codice stato estero del domicilio:", Tipo::Testo, 3, {}}},
    };
  };
  struct PaginaInserimento {
    Elenco elenco;
    const char* lista;
    const char* inserisci;
    const char* elimina;
    const char* copia;
    std::vector<std::pair<QString, Campo>> campi;
    QStringList note;  // beside the fields, by name
  };
  std::vector<PaginaInserimento> pagine;
  {
    auto campi = anagrafica(600);
    campi.push_back({QStringLiteral("Combo600"), {"", "Tipologia dell'operazione:", Tipo::Scelta, 0,
                                                  {QStringLiteral("1 - Cessione"), QStringLiteral("2 - Acquisto")}}});
    campi.push_back({QStringLiteral("Text611"), {"", "Data operazione:", Tipo::Data, 10, {}}});
    campi.push_back({QStringLiteral("Text612"), {"", "Numero fattura:", Tipo::Numero, 15, {}}});
    campi.push_back({QStringLiteral("Text613"), {"", "Imponibile:", Tipo::Importo, 15, {}}});
    campi.push_back({QStringLiteral("Text614"), {"", "Imposta", Tipo::Importo, 15, {}}});
    campi.push_back({QStringLiteral("Combo601"), {"", "Modalità di pagamento:", Tipo::Scelta, 0, pagamenti}});
    // The order in which the three pages are added becomes the order of their tabs.
    pagine.push_back({Elenco::NonResidenti, "XPLV6", "Command60", "XPButton2011", "XPButton2012", campi, {}});
  }
  {
    std::vector<std::pair<QString, Campo>> campi{
        {QStringLiteral("Text700"), {"", "Nominativo:", Tipo::Testo, 30, {}}},
        {QStringLiteral("Text701"), {"", "Partita IVA:", Tipo::Testo, 11, {}}},
        {QStringLiteral("Text702"), {"", "Codice fiscale:", Tipo::Testo, 16, {}}},
        {QStringLiteral("Text703"), {"", "Data nota variaz.:", Tipo::Data, 10, {}}},
        {QStringLiteral("Text704"), {"", "Numero nota var.:", Tipo::Testo, 15, {}}},
        {QStringLiteral("Text705"), {"", "Imponibile:", Tipo::Importo, 15, {}}},
        {QStringLiteral("Text706"), {"", "Imposta", Tipo::Importo, 15, {}}},
        {QStringLiteral("Text707"), {"", "Data fattura:", Tipo::Data, 10, {}}},
        {QStringLiteral("Text708"), {"", "Numero fattura:", Tipo::Testo, 15, {}}},
        {QStringLiteral("Combo700"), {"", "Variazione a:", Tipo::Scelta, 0, variazioni}},
    };
    pagine.push_back({Elenco::NoteResidenti, "XPLV7", "XPButton2013", "XPButton2014", "XPButton2015", campi,
                      {QStringLiteral("Text700"), QStringLiteral("Text707"), QStringLiteral("Text708")}});
  }
  {
    auto campi = anagrafica(800);
    campi.push_back({QStringLiteral("Text811"), {"", "Data nota variazione:", Tipo::Data, 10, {}}});
    campi.push_back({QStringLiteral("Text812"), {"", "Numero nota:", Tipo::Numero, 15, {}}});
    campi.push_back({QStringLiteral("Text813"), {"", "Imponibile:", Tipo::Importo, 15, {}}});
    campi.push_back({QStringLiteral("Text814"), {"", "Imposta", Tipo::Importo, 15, {}}});
    campi.push_back({QStringLiteral("Text815"), {"", "Data fattura:", Tipo::Data, 10, {}}});
    campi.push_back({QStringLiteral("Text816"), {"", "Numero fattura:", Tipo::Testo, 15, {}}});
    campi.push_back({QStringLiteral("Combo800"), {"", "Variazione a:", Tipo::Scelta, 0, variazioni}});
    pagine.push_back({Elenco::NoteNonResidenti, "XPLV8", "XPButton2016", "XPButton2017", "XPButton2018", campi,
                      {QStringLiteral("Text815"), QStringLiteral("Text816")}});
  }
  for (const PaginaInserimento& p : pagine) {
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* lista = new QTreeWidget(pagina);
    lista->setObjectName(QLatin1String(p.lista));
    v->addWidget(lista, 1);
    liste_[static_cast<int>(p.elenco)] = lista;
    auto* g = new QGridLayout;
    v->addLayout(g);
    // Half of the fields, rounded up, go in the left block. With 16 fields it is 8 rows and with
    // 17 it is 9, so in the second case field index 9 opens the right block at row 0.
    const int per_colonna = int(p.campi.size() + 1) / 2;
    for (size_t i = 0; i < p.campi.size(); ++i) {
      const auto& [nome, c] = p.campi[i];
      QWidget* w = nullptr;
      switch (c.tipo) {
        case Tipo::Testo: {
          QLineEdit* e = nullptr;
          // This field needs the F5 search, so it gets an account field; cerca_nominativo_nota()
          // then fills in the tax codes. CampoConto is still handled as a QLineEdit, which is how
          // inserisci() reads it.
          if (nome == QLatin1String("Text700")) {
            // Any account by its exact name; F5 lists customers and suppliers.
            auto* conto = new CampoConto(varianti::senza_completamento(), {.cerca_dopo_lista = true}, pagina);
            connect(conto, &CampoConto::ricerca_richiesta, this, &ELENCO::cerca_nominativo_nota);
            e = conto;
          } else {
            e = new QLineEdit(pagina);
          }
          e->setMaxLength(c.lunghezza);
          w = e;
          break;
        }
        // Names ending in 07 (Text607, Text707, Text807) pass false as the second argument; the
        // other dates, such as Text611 or Text703, pass true.
        case Tipo::Data: w = new CampoData(pagina, !nome.endsWith(QLatin1String("07"))); break;
        case Tipo::Numero: {
          // The limit of 15 is given twice, as whole digits for the numeric field and as the
          // length of its text.
          auto* e = campo_numerico(pagina, {.intere = c.lunghezza});
          e->setMaxLength(c.lunghezza);
          w = e;
          break;
        }
        case Tipo::Importo: w = new CampoImporto(pagina); break;
        case Tipo::Scelta: {
          auto* b = new QComboBox(pagina);
          b->addItems(c.voci);
          b->setCurrentIndex(0);
          w = b;
          break;
        }
      }
      // inserisci() and cerca_nominativo_nota() ask for the control by this name, so renaming a
      // field in the tables above breaks them at run time and not when compiling.
      w->setObjectName(nome);
      const int riga = int(i) % per_colonna;
      // A block takes three grid columns, for label, field and note, so the right block starts at
      // column 3. The integer division must come before the multiplication: with 8 rows, index 10
      // gives 10 / 8 * 3 = 3.
      const int colonna = int(i) / per_colonna * 3;
      auto* l = new QLabel(testo_u8(c.etichetta), pagina);
      l->setBuddy(w);
      g->addWidget(l, riga, colonna);
      g->addWidget(w, riga, colonna + 1);
      // Matched on the end of the name, so Text707 and Text815 share the hint on the invoice date,
      // and Text708 and Text816 the one on the invoice number. The other fields keep an empty note
      // and get no label.
      QString nota;
      if (nome == QLatin1String("Text700"))
        nota = QStringLiteral("(Non viene inserito nella comunicazione. Ricerca con F5 se registrato)");
      else if (nome.endsWith(QLatin1String("707")) || nome.endsWith(QLatin1String("815")))
        nota = nota_data;
      else if (nome.endsWith(QLatin1String("708")) || nome.endsWith(QLatin1String("816")))
        nota = QStringLiteral("(Non obbligatorio)");
      if (!nota.isEmpty()) {
        auto* n = new QLabel(nota, pagina);
        n->setWordWrap(true);
        n->setMaximumWidth(320);
        g->addWidget(n, riga, colonna + 2);
      }
    }
    auto* sotto = new QHBoxLayout;
    const Elenco e = p.elenco;
    auto* inserisci_b = pulsante_elenco(pagina, p.inserisci, QStringLiteral("Inserisci"));
    auto* elimina_b = pulsante_elenco(pagina, p.elimina, QStringLiteral("Elimina riga"));
    auto* copia_b = pulsante_elenco(pagina, p.copia, QStringLiteral("Copia nel foglio elettr."));
    connect(inserisci_b, &QPushButton::clicked, this, [this, e] { inserisci(e); });
    connect(elimina_b, &QPushButton::clicked, this, [this, e] { elimina_riga(e); });
    connect(copia_b, &QPushButton::clicked, this, [this, e] { copia_nel_foglio(e); });
    sotto->addWidget(inserisci_b);
    sotto->addStretch();
    sotto->addWidget(elimina_b);
    sotto->addWidget(copia_b);
    v->addLayout(sotto);
    TabPro1_->addTab(pagina, titolo_pagina(p.elenco));
  }
}

void ELENCO::crea_pagina_file() {
  auto* pagina = new QWidget;
  auto* v = new QVBoxLayout(pagina);
  auto* b = pulsante_elenco(pagina, "Command50", QStringLiteral("Generazione file"));
  // Shows the general folder at first; text1_uscita() replaces it with the full path once a tax
  // code is known.
  Label5_ = new QLabel(testo_u8("Il file sarà salvato nella cartella: ") +
                           QDir::toNativeSeparators(cartella_comunicazione()),
                       pagina);
  Label5_->setObjectName(QStringLiteral("Label5"));
  Label5_->setWordWrap(true);
  auto* riga = new QHBoxLayout;
  riga->addWidget(b);
  riga->addStretch();
  v->addLayout(riga);
  v->addWidget(Label5_);
  v->addStretch();
  connect(b, &QPushButton::clicked, this, &ELENCO::Command50_click);
  TabPro1_->addTab(pagina, QStringLiteral("Generazione file"));
}

void ELENCO::crea_pagina_guida() {
  auto* pagina = new QWidget;
  auto* v = new QVBoxLayout(pagina);
  Text1ww_ = new QPlainTextEdit(pagina);
  Text1ww_->setObjectName(QStringLiteral("Text1ww"));
  Text1ww_->setReadOnly(true);
  Text1ww_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1ww_->setPlainText(testo_guida().replace(QLatin1String("\r\n"), QLatin1String("\n")));
  v->addWidget(Text1ww_);
  TabPro1_->addTab(pagina, QStringLiteral("Guida"));
}

void ELENCO::riempi_caselle() {
  combo2_->addItems({QStringLiteral("Comunicazione predisposta dal contribuente"),
                     QStringLiteral("Comunicazione predisposta da chi effettua l'invio")});
  // No choice is made for the user here: index -1 reaches the communication as 0 in
  // dati_contribuente().
  combo2_->setCurrentIndex(-1);
  Combo500_->addItems({QStringLiteral("M"), QStringLiteral("F")});
  Combo500_->setCurrentIndex(0);
}

// Prepares an empty list: it clears the rows and sets the font, the selection mode and the
// columns. Column titles, widths and alignment come from colonne_elenco(), the same table that
// imposta_righe() uses to align the cells.
void ELENCO::imposta_colonne(Elenco e) {
  QTreeWidget* l = lista(e);
  l->setUpdatesEnabled(false);
  l->clear();
  QFont f(QStringLiteral("Courier New"), 9);
  f.setStyleHint(QFont::Monospace);
  l->setFont(f);
  l->header()->setFont(f);
  l->setRootIsDecorated(false);
  l->setUniformRowHeights(true);
  // Rows stay in the order they were put in, which is the order righe() gives to the file, the
  // saved work and the sheet.
  l->setSortingEnabled(false);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The loaded lists allow several rows at once because cambia_pagamento() works on the whole
  // selection. The typed lists have no such command and select a single row.
  l->setSelectionMode(e == Elenco::Vendite || e == Elenco::Acquisti || e == Elenco::SenzaPiva
                          ? QAbstractItemView::ExtendedSelection
                          : QAbstractItemView::SingleSelection);
  l->setProperty("tarvo_scorre_di_lato", true);
  const std::vector<Colonna>& colonne = colonne_elenco(e);
  QStringList titoli;
  for (const Colonna& c : colonne) titoli << c.titolo;
  l->setColumnCount(int(colonne.size()));
  l->setHeaderLabels(titoli);
  const QFontMetrics fm(f);
  for (int c = 0; c < int(colonne.size()); ++c) {
    const Colonna& col = colonne[size_t(c)];
    l->headerItem()->setTextAlignment(c, (col.destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // A column of width 0 is kept but hidden, so its text stays in the row without being shown.
    // Skipping the rest matters, since setting a width would make it visible again.
    if (col.larghezza == 0) {
      l->setColumnHidden(c, true);
      continue;
    }
    // Never narrower than its caption.
    l->setColumnWidth(c, std::max(col.larghezza, fm.horizontalAdvance(col.titolo) + 16));
  }
  l->setUpdatesEnabled(true);
}

// Fills the twelve boxes with the same codes, leaving out table entries without a code. Index -1
// in a box means that it excludes nothing.
void ELENCO::riempi_codici_iva() {
  const iva::TabellaIva tabella = iva::leggi_tabella_iva(POS_CODICI_IVA_ELENCO, 0);
  QStringList codici;
  for (const RecCodiceIva& c : tabella)
    if (!c.codice.isEmpty()) codici << c.codice;
  for (QComboBox* b : Combo1A_) {
    b->addItems(codici);
    b->setCurrentIndex(-1);
  }
}

// Copies a list out of its tree, top to bottom, with the tag and the selection of each row. Only
// the first colonne_dati() columns are read, so a cell beyond them does not survive a pass through
// righe() and imposta_righe().
Righe ELENCO::righe(Elenco e) const {
  Righe out;
  const QTreeWidget* l = lista(e);
  const int colonne = colonne_dati(e);
  for (int i = 0; i < l->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = l->topLevelItem(i);
    RigaElenco r;
    // Column 0 alone changes form on the way out: a cell showing "ROSSI & C" is returned as "ROSSI
    // && C", and imposta_righe() turns it back.
    for (int c = 0; c < colonne; ++c) r.colonne << (c == 0 ? raddoppia_e(it->text(c)) : it->text(c));
    r.tag = it->data(0, Qt::UserRole).toString();
    r.selezionata = it->isSelected();
    out.push_back(std::move(r));
  }
  return out;
}

// Replaces the whole content of a list. It expects rows in the form righe() gives, with the tag
// and the selection included, so that reading, changing and writing back loses neither.
void ELENCO::imposta_righe(Elenco e, const Righe& righe) {
  QTreeWidget* l = lista(e);
  const std::vector<Colonna>& colonne = colonne_elenco(e);
  l->setUpdatesEnabled(false);
  l->clear();
  QList<QTreeWidgetItem*> nuove;
  for (const RigaElenco& r : righe) {
    // A row's name comes with every "&" doubled; the grid shows its text as
    // it is, so it takes the single "&", and righe() doubles it again.
    QStringList testi = r.colonne;
    if (!testi.isEmpty()) testi[0] = dimezza_e(testi[0]);
    auto* it = new QTreeWidgetItem(testi);
    // The tag is not shown; it travels in the user data of column 0, where righe() looks for it.
    it->setData(0, Qt::UserRole, r.tag);
    for (int c = 0; c < int(colonne.size()); ++c)
      if (colonne[size_t(c)].destra) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    nuove << it;
  }
  l->addTopLevelItems(nuove);
  // An item can be selected only once it belongs to a tree, so this follows addTopLevelItems().
  // `nuove` and `righe` have the same order, which lets one index serve both.
  for (size_t i = 0; i < righe.size(); ++i) nuove[qsizetype(i)]->setSelected(righe[i].selezionata);
  l->setUpdatesEnabled(true);
}

ListeComunicazione ELENCO::liste() const {
  ListeComunicazione out;
  for (Elenco e : TUTTI_GLI_ELENCHI) righe_di(out, e) = righe(e);
  return out;
}

// Collects the taxpayer page as it stands. Disabled fields are copied too, so text typed before
// switching between firm and person is still in the result, and persona_fisica is what tells which
// group counts.
DatiContribuente ELENCO::dati_contribuente() const {
  DatiContribuente d;
  d.codice_fiscale = text1_->text();
  d.partita_iva = text2_->text();
  d.persona_fisica = Option2_->isChecked();
  d.denominazione = text3_->text();
  d.comune_sede = text4_->text();
  d.provincia_sede = text5_->text();
  d.cognome = text500_->text();
  d.nome = text501_->text();
  d.data_nascita = text502_->testo();
  d.comune_nascita = text503_->text();
  d.provincia_nascita = text504_->text();
  d.sesso = Combo500_->currentText();
  d.anno = text10_->text();
  d.cf_intermediario = text7_->text();
  d.numero_caf = text8_->text();
  // The position in the box shifted by one: nothing chosen gives 0, the first entry 1, the second
  // 2.
  d.impegno = combo2_->currentIndex() + 1;
  d.data_impegno = text9_->testo();
  return d;
}

// Gives one entry for each of the twelve boxes, an empty text where no code is chosen, so the
// position in the result matches the box.
QStringList ELENCO::codici_esclusi() const {
  QStringList out;
  for (const QComboBox* b : Combo1A_) out << (b->currentIndex() >= 0 ? b->currentText() : QString());
  return out;
}

// Fills one of the three loaded lists from the registrations, leaving out the excluded VAT codes
// and passing on the state of the check box about smaller invoices. It is reached only from the
// pages that have a load button; any list other than sales and purchases would read the third
// check box.
void ELENCO::carica(Elenco e) {
  // The question is asked only when there are rows to lose, and any answer other than 6 leaves
  // them alone.
  if (lista(e)->topLevelItemCount() > 0 &&
      mostra_messaggio(testo_u8("I dati caricati sostituiranno quelli già presenti. Confermare l'operazione ?"), 292,
                       QString()) != 6)
    return;
  const int i = e == Elenco::Vendite ? 0 : e == Elenco::Acquisti ? 1 : 2;
  // Qt stacks override cursors, so this call needs exactly one restore. A return added in between
  // would leave the wait cursor on for the whole application.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EsitoCaricamento esito = carica_elenco(e, codici_esclusi(), caselle_[size_t(i)]->isChecked());
  // An incomplete load leaves the previous rows in place. Accounts not found are reported in
  // either case, after the cursor is back to normal.
  if (esito.completo) imposta_righe(e, esito.righe);
  QApplication::restoreOverrideCursor();
  if (!esito.conti_mancanti.isEmpty())
    mostra_messaggio(QStringLiteral("Fatture non caricate, conti non trovati nel piano dei conti: ") +
                         esito.conti_mancanti.join(QStringLiteral(", ")),
                     48, QString());
}

// A date refused as it was left keeps the focus and writes no file, its
// message not shown again.
void ELENCO::Command50_click() {
  if (campi_rifiutati(this)) return;
  // A file that cannot be written is told where it fails; the window stays as it is.
  static_cast<void>(genera_file_comunicazione(dati_contribuente(), liste()));
}

// Firm chosen: the personal fields are greyed out and the firm's opened. Nothing is cleared, so
// going back with Option2_click() finds the earlier text.
void ELENCO::Option1_click() {
  for (QWidget* w : std::initializer_list<QWidget*>{text500_, text501_, text502_, text503_, text504_, Combo500_})
    abilita_campo_elenco(w, false);
  for (QWidget* w : {text3_, text4_, text5_}) abilita_campo_elenco(w, true);
}

void ELENCO::Option2_click() {
  for (QWidget* w : std::initializer_list<QWidget*>{text500_, text501_, text502_, text503_, text504_, Combo500_})
    abilita_campo_elenco(w, true);
  for (QWidget* w : {text3_, text4_, text5_}) abilita_campo_elenco(w, false);
}

// The path depends on the tax code, so without one the label is hidden instead of showing a stale
// or partial path.
void ELENCO::text1_uscita() {
  if (text1_->text().isEmpty()) {
    Label5_->hide();
    return;
  }
  Label5_->setText(testo_u8("Il file sarà salvato nella cartella: ") +
                   QDir::toNativeSeparators(percorso_comunicazione(text1_->text(), text10_->text())));
  Label5_->show();
}

void ELENCO::text2_uscita() { controlla_partita_iva(text2_->text()); }

// Checks a date as its field is left. An empty text or the bare mask passes, since here a date may
// be missing; inserisci() does its own check for the mandatory ones.
bool ELENCO::data_uscita(CampoData* campo) {
  QString t = campo->testo();
  if (!t.isEmpty() && t != QLatin1String("__/__/____") && controlla_data(t) != DATA_VALIDA) {
    // The mark outlives this call: Command50_click() looks for refused fields and writes no file
    // while it finds one. The focus goes back so that the user can correct the date.
    segna_rifiuto(campo);
    campo->riprendi_fuoco();
    return false;
  }
  // Drops the mark of an earlier refusal; without this a corrected date would go on blocking the
  // file.
  togli_rifiuto(campo);
  return true;
}

// Does three jobs for the controls it is installed on: it notes how text2_ loses the focus, keeps
// the two numeric fields to digits and clears a code box on Delete. Returning true swallows the
// event, false lets the control handle it.
bool ELENCO::eventFilter(QObject* o, QEvent* e) {
  // Seen before the field's own handler tells the end of the editing.
  if (o == text2_ && e->type() == QEvent::FocusOut)
    text2_lasciato_ = campo_lasciato(text2_, static_cast<QFocusEvent*>(e)->reason());
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (o == text2_ || o == text8_) {
    const QString t = k->text();
    // Backspace, arrows, Tab and control combinations carry no printable text and have to reach
    // the field, or it could not be edited or left from the keyboard.
    if (k->key() == Qt::Key_Backspace || t.isEmpty() || !t[0].isPrint()) return false;
    // Compared with '0' to '9' and not through isDigit(), which also accepts the digits of other
    // scripts.
    if (!(t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'))) {
      messaggi().beep();
      return true;
    }
    return false;
  }
  if (auto* b = qobject_cast<QComboBox*>(o); b && k->key() == Qt::Key_Delete) {
    b->setCurrentIndex(-1);
    return true;
  }
  return QWidget::eventFilter(o, e);
}

// Removes the selected row after a confirmation. It works on a copy and rebuilds the list only
// when elimina_riga_selezionata() answers true, so with nothing to remove the tree is not touched.
void ELENCO::elimina_riga(Elenco e) {
  if (mostra_messaggio(QStringLiteral("Eliminare dall'elenco la riga selezionata? "), 292,
                       QStringLiteral("Attenzione")) != 6)
    return;
  Righe r = righe(e);
  if (elimina_riga_selezionata(r)) imposta_righe(e, r);
}

// Sets the payment mode on the selected rows. As the selection travels with the rows, they are
// still selected afterwards, and the other button can change the same rows again.
void ELENCO::cambia_pagamento(Elenco e, const QString& pagamento) {
  Righe r = righe(e);
  imposta_pagamento_selezionate(e, r, pagamento);
  imposta_righe(e, r);
}

void ELENCO::copia_nel_foglio(Elenco e) {
  FoglioDati* foglio = inizia_foglio_report(param_lettura.usa_excel);
  // Without a sheet there is nothing to fill or to conclude; concludi_foglio_report() is reached
  // only after a successful start.
  if (!foglio) return;
  copia_elenco_nel_foglio(e, righe(e), *foglio);
  concludi_foglio_report(param_lettura.usa_excel);
}

// Turns the fields of a typing page into a new row at the end of its list. All the checks come
// before the list is touched: on a refusal it returns false and what was typed stays in the
// fields. After a success the text fields are emptied for the next row.
bool ELENCO::inserisci(Elenco e) {
  // The fields of the page in the order of the list's columns, and where
  // its amounts, dates and numbers stand.
  struct Pagina {
    int base;           // 600, 700, 800: Text<base + n>
    int imponibile;     // the amount that must not be 0
    std::vector<int> date_obbligatorie;
    int nascita;        // the optional birth date, 0 when none
    QString scelta_1;   // the boxes and the columns they fill
    int colonna_1;
    QString scelta_2;
    int colonna_2;
  };
  // One entry per typing page. For non-residents, columns 0 to 9 take Text601 to Text610, column
  // 10 takes Combo600, columns 11 to 14 take Text611 to Text614 and column 15 takes Combo601. A
  // second column of -1 matches no index, so those pages have a single box.
  const Pagina p = e == Elenco::NonResidenti ? Pagina{600, 613, {611}, 607, QStringLiteral("Combo600"), 10,
                                                      QStringLiteral("Combo601"), 15}
                   : e == Elenco::NoteResidenti
                       ? Pagina{700, 705, {703, 707}, 0, QStringLiteral("Combo700"), 7, QString(), -1}
                       : Pagina{800, 813, {811, 815}, 807, QStringLiteral("Combo800"), 16, QString(), -1};
  auto testo_di = [this](int n) { return campo<QLineEdit>(QStringLiteral("Text%1").arg(n)); };
  // The cast relies on crea_pagine_inserimento() having made Text613, Text705 and Text813 as
  // amount fields. Only zero is refused, so a negative amount goes through.
  if (static_cast<CampoImporto*>(testo_di(p.imponibile))->valore() == 0) {
    mostra_messaggio(QString::fromUtf8("Non è stato inserito l'imponibile"), 48, QString());
    return false;
  }
  // Unlike data_uscita() this accepts no empty date. The first field refused gets the focus and
  // the insertion stops there.
  auto data_valida = [&](int n) {
    auto* d = static_cast<CampoData*>(testo_di(n));
    QString t = d->testo();
    if (controlla_data(t) == DATA_VALIDA) return true;
    rimetti_focus(d);
    return false;
  };
  for (int n : p.date_obbligatorie)
    if (!data_valida(n)) return false;
  // The birth date may be left out, and is checked only once something has been typed. The 700
  // page has none, and its 0 skips the test before a field is looked up.
  if (p.nascita && !static_cast<CampoData*>(testo_di(p.nascita))->non_digitata() &&
      !testo_di(p.nascita)->text().isEmpty() && !data_valida(p.nascita))
    return false;

  const int colonne = colonne_dati(e);
  RigaElenco r;
  // The fields Text<base>..: the first column is field 1 (700: field 0).
  const int primo = e == Elenco::NoteResidenti ? 0 : 1;
  // Advances only on columns filled by a text field, so the numbering goes on across a box. On the
  // 700 page column 6 takes Text706, column 7 the box and column 8 Text707.
  int campo_n = primo;
  for (int c = 0; c < colonne; ++c) {
    if (c == p.colonna_1) {
      r.colonne << campo<QComboBox>(p.scelta_1)->currentText();
      continue;
    }
    if (c == p.colonna_2) {
      r.colonne << campo<QComboBox>(p.scelta_2)->currentText();
      continue;
    }
    QLineEdit* f = testo_di(p.base + campo_n++);
    QString t;
    // The order of the tests matters: amounts and dates are recognised by class first, and what
    // still has a validator is taken as a plain number and trimmed. Free text is kept as typed.
    if (auto* importo = qobject_cast<CampoImporto*>(f)) t = testo_decimale(importo->valore());
    else if (auto* data = qobject_cast<CampoData*>(f)) t = data->non_digitata() ? QString() : data->testo();
    else if (f->validator()) t = f->text().trimmed();
    else t = f->text();
    r.colonne << (c == 0 ? prima_colonna(t) : t);
  }
  Righe tutte = righe(e);
  tutte.push_back(std::move(r));
  imposta_righe(e, tutte);
  // Here campo_n is one past the last field used, so exactly the fields read above are cleared.
  // The boxes keep their choice, handy when several similar rows follow one another.
  for (int n = primo; n < campo_n; ++n) testo_di(p.base + n)->clear();
  testo_di(p.base + primo)->setFocus();
  return true;
}

// Answers F5 on the name of a credit or debit note: when the account is found, its VAT number and
// tax code are copied beside it. With an empty name or no match the two fields stay as they are.
void ELENCO::cerca_nominativo_nota() {
  const QString nome = campo<QLineEdit>(QStringLiteral("Text700"))->text();
  if (nome.isEmpty()) return;
  RecPianoConti c;
  if (cerca_conto_per_nome(nome, c) != vmx::OK) return;
  campo<QLineEdit>(QStringLiteral("Text701"))->setText(c.partita_iva);
  campo<QLineEdit>(QStringLiteral("Text702"))->setText(c.codice_fiscale);
}

// Writes the controls as 29 texts in a fixed order: the options at 0 and 1, seven texts at 2 to 8,
// the birth date at 9, then down to the twelve code boxes at 17 to 28. ripristina_stato() counts
// the same positions, so a field added or moved here must change there too.
QStringList ELENCO::stato_salvato() const {
  auto vero = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
  QStringList s{vero(Option1_->isChecked()), vero(Option2_->isChecked())};
  for (const QLineEdit* e : {text1_, text2_, text3_, text4_, text5_, text500_, text501_}) s << e->text();
  // A date left empty is an empty line, not the bare separators of its mask.
  auto data = [](const CampoData* d) { return d->non_digitata() ? QString() : d->text(); };
  s << data(text502_);
  for (const QLineEdit* e : {text503_, text504_}) s << e->text();
  s << QString::number(Combo500_->currentIndex()) << text7_->text() << text8_->text() << data(text9_)
    << QString::number(combo2_->currentIndex());
  for (const QComboBox* b : Combo1A_) {
    // A chosen position gets a leading space and "none" does not: 3 becomes " 3" while -1 stays
    // "-1". posizione() trims before reading, so both forms come back.
    const int i = b->currentIndex();
    s << (i < 0 ? QString::number(i) : QLatin1Char(' ') + QString::number(i));
  }
  return s;
}

// Puts the texts of stato_salvato() back in the same order. value() gives an empty text past the
// end of the list, so a short list empties the remaining fields instead of reading out of bounds.
void ELENCO::ripristina_stato(const QStringList& s) {
  auto opzione = [](QRadioButton* o, const QString& t) {
    // click() and not setChecked(), because the handler that enables the matching fields hangs on
    // the clicked signal.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) o->click();
    else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 && o->isChecked()) {
      // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
      // lifted for this one step and then restored.
      o->setAutoExclusive(false);
      o->setChecked(false);
      o->setAutoExclusive(true);
    }
  };
  // Reads the leading whole number of the text and ignores what follows: " 3" gives 3, "5x" gives
  // 5, and an empty or non-numeric text gives 0. A position outside the box, below -1 or past its
  // last entry, leaves the current choice alone.
  auto posizione = [](QComboBox* b, const QString& t) {
    const QString r = t.trimmed();
    qsizetype i = 0;
    if (i < r.size() && (r[i] == QLatin1Char('-') || r[i] == QLatin1Char('+'))) ++i;
    while (i < r.size() && r[i].isDigit()) ++i;
    bool ok = false;
    const int n = r.left(i).toInt(&ok);
    const int pos = ok ? n : 0;
    if (pos >= -1 && pos < b->count()) b->setCurrentIndex(pos);
  };
  opzione(Option1_, s.value(0));
  opzione(Option2_, s.value(1));
  int i = 2;
  for (QLineEdit* e : {text1_, text2_, text3_, text4_, text5_, text500_, text501_}) e->setText(s.value(i++));
  text502_->setText(s.value(i++));
  for (QLineEdit* e : {text503_, text504_}) e->setText(s.value(i++));
  posizione(Combo500_, s.value(i++));
  text7_->setText(s.value(i++));
  text8_->setText(s.value(i++));
  text9_->setText(s.value(i++));
  posizione(combo2_, s.value(i++));
  for (QComboBox* b : Combo1A_) posizione(b, s.value(i++));
}

// Saves the window's state and all the lists. Both are collected once at the start, so what is
// checked is exactly what is written. The steps run from check to question to write, and each one
// can stop the save before the next.
void ELENCO::command52_click() {
  const QStringList stato = stato_salvato();
  const ListeComunicazione tutte = liste();
  if (const QString rifiuto = controlla_lavoro(stato, tutte); !rifiuto.isEmpty()) {
    mostra_messaggio(rifiuto, 48, QString());
    return;
  }
  QString errore;
  // Saved work that cannot be checked is not taken for none: the question
  // could not be asked truly, so nothing is written.
  const Risposta salvati = esiste_lavoro_salvato(&errore);
  // One refusal, one message: why, then what it leaves (a save left to be
  // finished says so itself).
  bool da_completare = false;
  // Captures by reference because salva_lavoro() fills both variables after this point, and the
  // same lambda serves the failed check and the failed save.
  const auto non_salvato = [&errore, &da_completare] {
    const QString esito = QStringLiteral("Salvataggio non riuscito: i dati salvati in precedenza sono invariati.");
    mostra_messaggio(da_completare ? errore : errore.isEmpty() ? esito : errore + QLatin1Char('\n') + esito, 48,
                     QString());
  };
  if (salvati == Risposta::Fallita) {
    non_salvato();
    return;
  }
  if (salvati == Risposta::Si &&
      mostra_messaggio(testo_u8("Esistono già dei dati salvati, sovrascrivere ?"),
                       292, QString()) != 6)
    return;
  if (salva_lavoro(stato, tutte, errore, &da_completare)) {
    mostra_messaggio(QStringLiteral("Operazione effettuata"), 64, QString());
    return;
  }
  non_salvato();
}

// Loads the saved work in place of what is shown. The presence of the work is settled first, so
// the user is not asked to confirm a replacement that has no source.
void ELENCO::command51_click() {
  {
    QString errore;
    switch (esiste_lavoro_salvato(&errore)) {
      case Risposta::Si: break;
      case Risposta::No:
        mostra_messaggio(QStringLiteral("Non esistono dati salvati"), 48, QString());
        return;
      case Risposta::Fallita:
        mostra_messaggio(errore, 48, QString());
        return;
    }
  }
  if (mostra_messaggio(testo_u8("I dati salvati saranno caricati al posto di quelli eventualmente già visualizzati. "
                                "Confermare l'operazione ?"),
                       292, QString()) != 6)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList spg;
  ListeComunicazione lette;
  QString errore;
  // Reads into local copies, and the controls are touched only on success: a failed read leaves
  // the window as it was.
  const bool ok = leggi_lavoro(spg, lette, errore);
  if (ok) {
    ripristina_stato(spg);
    for (Elenco e : TUTTI_GLI_ELENCHI) imposta_righe(e, righe_di(lette, e));
    // Setting the text from code does not emit editingFinished, so text1_uscita() has not run and
    // the label with the path is brought up to date here.
    if (text1_->text().isEmpty()) {
      Label5_->hide();
    } else {
      Label5_->setText(testo_u8("Il file sarà salvato nella cartella: ") +
                       QDir::toNativeSeparators(percorso_comunicazione(text1_->text(), text10_->text())));
      Label5_->show();
    }
  }
  // Done on both outcomes and before the message, which would otherwise appear under the wait
  // cursor.
  QApplication::restoreOverrideCursor();
  if (!ok) mostra_messaggio(errore, 48, QString());
}

// Null when no such window is open, so callers have to test the result before using it.
ELENCO* ELENCO::aperta() { return elenco_aperto(); }

// Appends a row handed in ready-made. Its first column must have every "&" doubled, as in the rows
// from righe(), because imposta_righe() halves them all alike.
void ELENCO::aggiungi_riga(Elenco e, const RigaElenco& riga) {
  Righe r = righe(e);
  r.push_back(riga);
  imposta_righe(e, r);
}

}  // namespace tarvo
