#include "journal/finestre/mcmg.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_descrizione.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "duedates/finestre/campi.h"
#include "journal/causali.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"
#include "shell/mdiform1.h"
#include "shell/menu_popup.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

FinestraMovimento::FinestraMovimento(const QString& revisione, QWidget* parent)
    : FinestraMovimento(revisione.isEmpty() ? Tipo::nuovo : Tipo::revisione, revisione, parent) {}

FinestraMovimento* FinestraMovimento::da_causale(QWidget* parent) {
  return new FinestraMovimento(Tipo::causale, QString(), parent);
}

FinestraMovimento::FinestraMovimento(Tipo tipo, const QString& revisione, QWidget* parent)
    : QWidget(parent), tipo_(tipo), revisione_(revisione) {
  const bool nuovo = tipo_ == Tipo::nuovo;
  static const char* const nomi[] = {"MCMG", "MCMG2", "MCXX"};
  static const char* const titoli[] = {"Registrazione movimento generico", "Revisione movimento generico",
                                       "Registrazione causale automatizzata"};
  setObjectName(QString::fromLatin1(nomi[int(tipo_)]));
  setWindowTitle(QString::fromUtf8(titoli[int(tipo_)]));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* griglia = new QGridLayout(this);
  Q_UNUSED(griglia);
  crea_testata();
  crea_griglia();
  crea_comandi();
  if (tipo_ == Tipo::causale) crea_causale();
  menu_campo_su_campi(this);
  if (tipo_ != Tipo::revisione) {
    text1_->setText(maschera_data);
  } else {
    // The entry is only read: the books change when "&Registra" or
    // "&Elimina" is confirmed.
    // An entry that cannot be read whole (the failed read is told) is not
    // shown for revision: the window goes as soon as it shows.
    if (!leggi_movimento_generico(revisione_, m_)) QTimer::singleShot(0, this, &QWidget::close);
    text1_->setText(m_.data_registrazione);
    text2_->setText(m_.numero_documento);
    text3_->setText(m_.data_documento);
    text4_->setText(m_.descrizione);
  }
  mostra_pagina();
  adjustSize();
  // The new entry stands at the top of the screen, the revision in its
  // middle, the entry from a template an eighth from the top.
  centra_finestra(this, tipo_ == Tipo::causale ? 8 : 2, tipo_ == Tipo::revisione ? 0 : scarto_centratura);
  if (nuovo && screen()) move(x(), screen()->availableGeometry().y());
}

int FinestraMovimento::righe_visibili() const { return tipo_ == Tipo::causale ? RIGHE_CAUSALE : RIGHE_PAGINA; }

void FinestraMovimento::crea_testata() {
  auto* g = static_cast<QGridLayout*>(layout());
  const bool nuovo = tipo_ == Tipo::nuovo;
  const bool causale = tipo_ == Tipo::causale;
  int etichette = 0;
  auto campo = [&](const QString& nome, const QString& etichetta, int riga, int colonna, int lunghezza,
                   QLineEdit* e = nullptr) {
    if (!e) e = new QLineEdit(this);
    e->setObjectName(nome);
    if (lunghezza > 0) e->setMaxLength(lunghezza);
    auto* l = new QLabel(etichetta, this);
    // The entry from a template names its labels (a click on "Data doc.:"
    // closes it).
    if (causale) l->setObjectName(QStringLiteral("Label%1").arg(++etichette));
    g->addWidget(l, riga, colonna);
    g->addWidget(e, riga, colonna + 1);
    e->installEventFilter(this);
    return e;
  };
  // The dates are the shared date field: the entry from a template shows
  // the mask when its registration date is entered empty, the new entry when
  // its document date is; the revision shows the stored dates as they are.
  text1_ = new CampoData(this, causale);
  campo(QStringLiteral("text1"), causale ? QStringLiteral("Data reg.:") : QStringLiteral("Data registrazione:"), 0, 0,
        10, text1_);
  text2_ = campo(nuovo ? QStringLiteral("TEXT2") : causale ? QStringLiteral("Text2") : QStringLiteral("text2"),
                 QStringLiteral("N. doc.:"), 0, 2, 6, campo_numerico(this, {.intere = 6}));
  text3_ = new CampoData(this, tipo_ != Tipo::revisione);
  campo(QStringLiteral("text3"), QStringLiteral("Data doc.:"), 0, 4, 10, text3_);
  // The new entry's description completes from the remembered descriptions;
  // the revision's and the template entry's take the text as typed.
  text4_ = nuovo ? campo(QStringLiteral("TEXT4"), QStringLiteral("Descrizione  movimento:"), 1, 0, 25,
                         new CampoDescrizione(25, this))
                 : campo(QStringLiteral("text4"),
                         causale ? QStringLiteral("Descrizione:") : QStringLiteral("Descrizione  movimento:"), 1, 0, 25);
}

void FinestraMovimento::crea_griglia() {
  auto* g = static_cast<QGridLayout*>(layout());
  const int base = 3;
  const bool causale = tipo_ == Tipo::causale;
  const char* const intestazioni[] = {causale ? "Conto" : "Sottoconto", "Descr.aggiunt.", "Dare", "Avere"};
  for (int k = 0; k < 4; ++k) {
    auto* l = new QLabel(QString::fromLatin1(intestazioni[k]), this);
    if (causale) l->setObjectName(QStringLiteral("Label%1").arg(k + 5));
    g->addWidget(l, base - 1, k + 1);
  }
  auto nome = [](const char* n, int i) { return QStringLiteral("%1(%2)").arg(QString::fromLatin1(n)).arg(i); };
  for (int i = 0; i < righe_visibili(); ++i) {
    if (!causale) {
      LabelX_[i] = new QLabel(this);
      LabelX_[i]->setObjectName(nome("LabelX", i + 1));
      g->addWidget(LabelX_[i], base + i, 0);
    }
    // The template fixes the accounts of the entry from a template.
    conto_[i] = causale ? new CampoConto(varianti::senza_completamento(), {}, this)
                        : new CampoConto(varianti::conti_movimentabili(), {.f9 = true}, this);
    conto_[i]->setObjectName(nome("conto", i));
    conto_[i]->setMaxLength(30);
    connect(conto_[i], &CampoConto::ricerca_richiesta, this, [this, i] { conto_uscita(i); });
    agg_[i] = new QLineEdit(this);
    agg_[i]->setObjectName(nome("agg", i));
    if (causale) agg_[i]->setMaxLength(10);
    dare_[i] = new CampoImporto(this);
    dare_[i]->setObjectName(nome("dare", i));
    avere_[i] = new CampoImporto(this);
    avere_[i]->setObjectName(nome("avere", i));
    for (QWidget* w : {static_cast<QWidget*>(agg_[i]), static_cast<QWidget*>(dare_[i]),
                       static_cast<QWidget*>(avere_[i])})
      w->installEventFilter(this);
    g->addWidget(conto_[i], base + i, 1);
    g->addWidget(agg_[i], base + i, 2);
    g->addWidget(dare_[i], base + i, 3);
    g->addWidget(avere_[i], base + i, 4);
  }
  if (causale) return;
  Spin1_ = new QSpinBox(this);
  Spin1_->setObjectName(QStringLiteral("Spin1"));
  Spin1_->setRange(0, RIGHE_MOVIMENTO / RIGHE_PAGINA - 1);
  Spin1_->setToolTip(QStringLiteral("Pagina precedente/seguente"));
  connect(Spin1_, &QSpinBox::valueChanged, this, [this](int p) { cambia_pagina(p); });
  g->addWidget(Spin1_, base + RIGHE_PAGINA, 0);
}

void FinestraMovimento::crea_comandi() {
  auto* g = static_cast<QGridLayout*>(layout());
  const int riga = 3 + RIGHE_PAGINA + 1;
  auto* command1 = new QPushButton(QStringLiteral("&Registra"), this);
  command1->setObjectName(QStringLiteral("command1"));
  connect(command1, &QPushButton::clicked, this, [this] { command1_click(); });
  g->addWidget(command1, riga, 1);
  if (tipo_ == Tipo::causale) {
    auto* command3 = new QPushButton(QStringLiteral("&Annulla"), this);
    command3->setObjectName(QStringLiteral("command3"));
    connect(command3, &QPushButton::clicked, this, &QWidget::close);
    auto* Command5 = new QPushButton(QStringLiteral("A&zzera"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    connect(Command5, &QPushButton::clicked, this, [this] { command5_click(); });
    g->addWidget(command3, riga, 2);
    g->addWidget(Command5, riga, 3);
  } else if (tipo_ == Tipo::nuovo) {
    auto* command3 = new QPushButton(QStringLiteral("Nuovo &sottoc."), this);
    command3->setObjectName(QStringLiteral("command3"));
    connect(command3, &QPushButton::clicked, this, [this] { command3_click(); });
    auto* command4 = new QPushButton(QStringLiteral("&Annulla"), this);
    command4->setObjectName(QStringLiteral("command4"));
    connect(command4, &QPushButton::clicked, this, &QWidget::close);
    g->addWidget(command3, riga, 2);
    g->addWidget(command4, riga, 3);
  } else {
    auto* command2 = new QPushButton(QStringLiteral("&Elimina"), this);
    command2->setObjectName(QStringLiteral("command2"));
    connect(command2, &QPushButton::clicked, this, [this] { command2_click(); });
    g->addWidget(command2, riga, 2);
  }
}

bool FinestraMovimento::eventFilter(QObject* o, QEvent* e) {
  if (tipo_ == Tipo::causale && filtro_causale(o, e)) return true;
  // The document number takes digits: any other character is dropped with a
  // beep.
  if (o == text2_ && e->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(e)->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(t.at(0) >= u'0' && t.at(0) <= u'9')) {
      messaggi().beep();
      return true;
    }
  }
  if (e->type() == QEvent::FocusIn) {
    for (int i = 0; i < RIGHE_PAGINA && tipo_ != Tipo::causale; ++i) {
      if (o == dare_[i]) testo_aiuto(QStringLiteral("F6 inserisce importo precedente 'avere'"));
      if (o == avere_[i]) testo_aiuto(QStringLiteral("F6 inserisce importo precedente 'dare'"));
    }
  } else if (e->type() == QEvent::FocusOut) {
    // The dates are checked only when left for another field: never as the
    // window closes, goes to "Annulla" or steps aside for a message.
    const bool lasciato = campo_lasciato(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e)->reason());
    if (o == text1_ && lasciato) text1_uscita();
    if (o == text3_ && lasciato) text3_uscita();
    for (int i = 0; i < righe_visibili(); ++i) {
      if (o == agg_[i]) agg_uscita(i);
      if (o == dare_[i]) importo_uscita(i, true);
      if (o == avere_[i]) importo_uscita(i, false);
    }
  } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
    for (int i = 0; i < righe_visibili(); ++i) {
      if (o == dare_[i] || o == avere_[i]) {
        tasto_f6(i, o == dare_[i]);
        return true;
      }
    }
  }
  return QWidget::eventFilter(o, e);
}

// A date refused as it was left keeps the focus and stays marked until its
// text changes, so that "&Registra" stores nothing and shows no second
// message; one it takes loses the mark.
void FinestraMovimento::marca_esito(QLineEdit* campo, bool valida) {
  if (valida) {
    togli_rifiuto(campo);
    return;
  }
  segna_rifiuto(campo);
  rimetti_focus(campo);
}

// A date taken with its warnings told (another year, a journal printed past
// it) is not checked again while the field shows it: each warning once.
bool FinestraMovimento::text1_uscita() {
  if (avvisato(text1_)) return true;
  QString t = text1_->testo();
  const bool valida =
      tipo_ == Tipo::causale ? controlla_data_registrazione_causale(t) : controlla_data_registrazione(t);
  text1_->setText(t);
  marca_esito(text1_, valida);
  if (valida) segna_avviso(text1_);
  return valida;
}

bool FinestraMovimento::text3_uscita() {
  QString t = text3_->testo();
  const bool valida = controlla_data_documento(t, text1_->testo());
  text3_->setText(t);
  marca_esito(text3_, valida);
  return valida;
}

bool FinestraMovimento::conto_uscita(int i) {
  const QString nome = conto_[i]->text();
  const Ricerca conto = conto_movimentabile(nome);
  if (!conto.trovato()) {
    if (conto.assente()) messaggi().beep();  // a failed read was told with its own beep
    rimetti_focus(conto_[i]);
    return false;
  }
  m_.righe[pagina_ * RIGHE_PAGINA + i].conto = nome;
  return true;
}

void FinestraMovimento::agg_uscita(int i) { m_.righe[pagina_ * RIGHE_PAGINA + i].aggiuntiva = agg_[i]->text(); }

void FinestraMovimento::importo_uscita(int i, bool dare) {
  RigaMovimento& r = m_.righe[pagina_ * RIGHE_PAGINA + i];
  (dare ? r.dare : r.avere) = (dare ? dare_[i] : avere_[i])->valore();
  azzera_riga_aiuto();
}

void FinestraMovimento::tasto_f6(int i, bool dare) {
  if (i == 0) return;  // never across pages
  const double precedente = dare ? avere_[i - 1]->valore() : dare_[i - 1]->valore();
  if (precedente != 0) (dare ? dare_[i] : avere_[i])->imposta_valore(precedente);
}

void FinestraMovimento::memorizza_campo_attivo() {
  QWidget* f = focusWidget();
  for (int i = 0; i < righe_visibili(); ++i) {
    if (f == conto_[i]) conto_uscita(i);
    if (f == agg_[i]) agg_uscita(i);
    if (f == dare_[i]) importo_uscita(i, true);
    if (f == avere_[i]) importo_uscita(i, false);
  }
}

// Every row of the page shown into the entry as the screen shows it, an
// account the row refused as it was left included: the registration's checks
// refuse that one aloud, never storing the account the row held before.
void FinestraMovimento::memorizza_pagina() {
  for (int i = 0; i < righe_visibili(); ++i) {
    RigaMovimento& r = m_.righe[pagina_ * RIGHE_PAGINA + i];
    r.conto = conto_[i]->text();
    r.aggiuntiva = agg_[i]->text();
    r.dare = dare_[i]->valore();
    r.avere = avere_[i]->valore();
  }
}

void FinestraMovimento::cambia_pagina(int pagina) {
  memorizza_campo_attivo();
  pagina_ = pagina;
  mostra_pagina();
  conto_[0]->setFocus();
}

void FinestraMovimento::mostra_pagina() {
  for (int i = 0; i < righe_visibili(); ++i) {
    const RigaMovimento& r = m_.righe[pagina_ * RIGHE_PAGINA + i];
    if (LabelX_[i]) LabelX_[i]->setText(formatta(pagina_ * RIGHE_PAGINA + i + 1, QStringLiteral("###")));
    conto_[i]->setText(r.conto);
    agg_[i]->setText(r.aggiuntiva);
    dare_[i]->imposta_valore(r.dare);
    avere_[i]->imposta_valore(r.avere);
  }
}

// The field in the focus is left first, whichever way "&Registra" was
// reached; a date refused as it was left keeps the focus and nothing is
// stored; otherwise the registration's checks refuse what the screen shows.
void FinestraMovimento::command1_click() {
  if (campi_rifiutati(this)) return;
  memorizza_pagina();
  m_.data_registrazione = text1_->testo();
  m_.numero_documento = text2_->text();
  m_.data_documento = text3_->testo();
  m_.descrizione = text4_->text();
  QWidget::setCursor(Qt::WaitCursor);
  const EsitoMovimento e =
      tipo_ == Tipo::causale ? registra_movimento_da_causale(m_) : registra_movimento_generico(m_, revisione_);
  QWidget::unsetCursor();
  text3_->setText(m_.data_documento);
  if (!e.registrato) {
    // The row whose account was refused, on its page, takes the focus.
    if (e.riga >= 0 && tipo_ != Tipo::causale) {
      const int pagina = e.riga / RIGHE_PAGINA;
      if (pagina != pagina_) Spin1_->setValue(pagina);
      rimetti_focus(conto_[e.riga % RIGHE_PAGINA]);
    } else if (e.riga >= 0 && e.riga < righe_visibili()) {
      rimetti_focus(conto_[e.riga]);
    }
    return;
  }
  if (tipo_ == Tipo::revisione) {
    close();
    return;
  }
  svuota();
}

void FinestraMovimento::command2_click() {
  if (mostra_messaggio(QStringLiteral("Si vuole eliminare la registrazione?"), 292, QStringLiteral("ATTENZIONE")) !=
      RISPOSTA_SI)
    return;
  if (elimina_movimento_generico(revisione_) == vmx::OK) close();
}

void FinestraMovimento::command3_click() {
  apri_finestra_per_nome(QStringLiteral("RPC"), false);
}

void FinestraMovimento::svuota() {
  const QString data = text1_->testo();
  m_ = MovimentoGenerico{};
  togli_avviso(text1_);  // the next entry's date is checked as it is left
  text2_->clear();
  text3_->clear();
  text4_->clear();
  if (tipo_ == Tipo::causale) {
    svuota_righe_causale();
    return;
  }
  pagina_ = 0;
  {
    const QSignalBlocker blocco(Spin1_);
    Spin1_->setValue(0);
  }
  mostra_pagina();
  text1_->setText(data);
  text1_->setFocus();
}

void FinestraMovimento::testo_aiuto(const QString& testo) {
  if (QLabel* l = etichetta_pannello(QStringLiteral("Label1"))) l->setText(testo);
}

}  // namespace tarvo
