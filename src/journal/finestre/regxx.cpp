#include "journal/finestre/regxx.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/finestre/campo_conto.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "journal/movimento_generico.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"

namespace tarvo {
namespace {

QString nome_riga(const char* nome, int i) { return QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i); }

// The background of the rows' Dare/Avere frames for the background styles
// 1 to 3 (Windows colour values, red in the low byte).
void colora_cornice(QFrame* cornice) {
  const double stile = param_lettura.stile_sfondo;
  if (stile != 1 && stile != 2 && stile != 3) return;
  static const unsigned colori[] = {0xF7F0D7, 0xF7E5C3, 0xE0E0E0};
  const unsigned v = colori[static_cast<int>(stile) - 1];
  QPalette pal = cornice->palette();
  pal.setColor(QPalette::Window, QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
  cornice->setPalette(pal);
  cornice->setAutoFillBackground(true);
}

}  // namespace

regxx::regxx(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("regxx"));
  setWindowTitle(QStringLiteral("Registrazione schema causale automatizzata"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QGridLayout(this);
  crea_testata();
  crea_righe();
  crea_comandi();
  menu_campo_su_campi(this);
  // The edit fields are fixed-pitch, as the templates are typed in columns.
  QFont fisso(QStringLiteral("Courier New"));
  fisso.setStyleHint(QFont::Monospace);
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->setFont(fisso);
  adjustSize();
  centra_finestra(this, 8, scarto_centratura);
  text1_->setFocus();
}

void regxx::crea_testata() {
  auto* g = static_cast<QGridLayout*>(layout());
  auto etichetta = [&](const char* nome, const char* testo, int riga, int colonna) {
    auto* l = new QLabel(QString::fromUtf8(testo), this);
    l->setObjectName(QString::fromLatin1(nome));
    g->addWidget(l, riga, colonna);
  };
  etichetta("Label1", "Causale:", 0, 0);
  text1_ = new QLineEdit(this);
  text1_->setObjectName(QStringLiteral("text1"));
  text1_->setMaxLength(30);
  text1_->installEventFilter(this);
  g->addWidget(text1_, 0, 1, 1, 2);
  etichetta("Label4", "Descrizione  movimento:", 1, 0);
  Text2_ = new QLineEdit(this);
  Text2_->setObjectName(QStringLiteral("Text2"));
  Text2_->setMaxLength(30);
  g->addWidget(Text2_, 1, 1, 1, 2);
  etichetta("Label5", "Sottoconto", 2, 0);
  etichetta("Label6", "Descr.aggiuntiva", 2, 1);
}

void regxx::crea_righe() {
  auto* g = static_cast<QGridLayout*>(layout());
  const int base = 3;
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    conto_[i] = new CampoConto(varianti::conti_movimentabili(), {}, this);
    conto_[i]->setObjectName(nome_riga("conto", i));
    conto_[i]->setMaxLength(30);
    connect(conto_[i], &CampoConto::ricerca_richiesta, this, [this, i] { conto_uscita(i); });
    agg_[i] = new QLineEdit(this);
    agg_[i]->setObjectName(nome_riga("agg", i));
    agg_[i]->setMaxLength(10);
    // Each row's frame makes its two choices exclude each other; none is
    // chosen when the window opens.
    auto* Frame1 = new QFrame(this);
    Frame1->setObjectName(nome_riga("Frame1", i));
    colora_cornice(Frame1);
    auto* scelte = new QHBoxLayout(Frame1);
    scelte->setContentsMargins(0, 0, 0, 0);
    Option1_[i] = new QRadioButton(QStringLiteral("Dare"), Frame1);
    Option1_[i]->setObjectName(nome_riga("Option1", i));
    Option2_[i] = new QRadioButton(QStringLiteral("Avere"), Frame1);
    Option2_[i]->setObjectName(nome_riga("Option2", i));
    scelte->addWidget(Option1_[i]);
    scelte->addWidget(Option2_[i]);
    g->addWidget(conto_[i], base + i, 0);
    g->addWidget(agg_[i], base + i, 1);
    g->addWidget(Frame1, base + i, 2);
  }
}

void regxx::crea_comandi() {
  auto* riga = new QHBoxLayout;
  auto pulsante = [&](const char* nome, const char* testo, auto azione) {
    auto* b = new QPushButton(QString::fromUtf8(testo), this);
    b->setObjectName(QString::fromLatin1(nome));
    connect(b, &QPushButton::clicked, this, azione);
    riga->addWidget(b);
    return b;
  };
  pulsante("command1", "&Registra", [this] { command1_click(); });
  command2_ = pulsante("command2", "&Elimina", [this] { command2_click(); });
  pulsante("command3", "Nuovo &sottoc.", [this] { command3_click(); });
  pulsante("command4", "&Annulla", [this] { close(); });
  command2_->setEnabled(false);
  static_cast<QGridLayout*>(layout())->addLayout(riga, 3 + RIGHE_CAUSALE, 0, 1, 3);
}

bool regxx::eventFilter(QObject* o, QEvent* e) {
  if (o == text1_) {
    if (e->type() == QEvent::FocusIn) command2_->setEnabled(false);
    if (e->type() == QEvent::FocusOut) text1_uscita();
  }
  return QWidget::eventFilter(o, e);
}

bool regxx::text1_uscita() {
  Causale c;
  const Ricerca letta = cerca_causale(text1_->text(), c);
  causale_non_letta_ = letta.fallita() ? text1_->text() : QString();
  if (!letta.trovato()) return false;
  // A text the template stores goes into its field; a field whose stored
  // text is empty keeps what it shows, so a template can be started from
  // the one shown before. Every row shows a side: Dare for a stored "d",
  // Avere for anything else.
  const auto metti = [](QLineEdit* campo, const QString& testo) {
    if (!testo.isEmpty()) campo->setText(testo);
  };
  metti(Text2_, c.descrizione);
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    metti(conto_[i], c.righe[i].conto);
    metti(agg_[i], c.righe[i].aggiuntiva);
    (c.righe[i].segno == QStringLiteral("d") ? Option1_[i] : Option2_[i])->setChecked(true);
  }
  command2_->setEnabled(true);
  return true;
}

bool regxx::conto_uscita(int i) {
  const Ricerca conto = conto_movimentabile(conto_[i]->text());
  if (conto.trovato()) return true;
  if (conto.assente()) messaggi().beep();  // a failed read was told with its own beep
  rimetti_focus(conto_[i]);
  return false;
}

Causale regxx::causale_a_schermo() const {
  Causale c;
  c.descrizione = Text2_->text();
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    c.righe[i].conto = conto_[i]->text();
    c.righe[i].aggiuntiva = agg_[i]->text();
    c.righe[i].segno = Option1_[i]->isChecked()   ? QStringLiteral("d")
                       : Option2_[i]->isChecked() ? QStringLiteral("a")
                                                  : QString();
  }
  return c;
}

void regxx::command1_click() {
  // Never over a template that could not be read: it is read again and
  // shown (or told again) before anything is saved under its causale.
  if (!causale_non_letta_.isEmpty() && causale_non_letta_ == text1_->text()) {
    (void)text1_uscita();  // told there when it fails again
    return;
  }
  const EsitoCausale e = registra_causale(text1_->text(), causale_a_schermo());
  if (e.rifiuto == RifiutoCausale::senza_causale) rimetti_focus(text1_);
  if (e.rifiuto == RifiutoCausale::senza_segno || e.rifiuto == RifiutoCausale::conto_non_valido)
    rimetti_focus(conto_[e.riga]);
  // A template the archive refused stays on screen to be saved again.
  if (e.rifiuto != RifiutoCausale::nessuno || e.stato != vmx::OK) return;
  svuota();
}

void regxx::command2_click() {
  const vmx::Status st = elimina_causale(text1_->text());
  // A template no longer there is gone as asked; any other failure is told
  // and the template stays in the window.
  if (st != vmx::OK && st != vmx::NON_TROVATO) {
    (void)esito_archivio(st, OP_CANCELLAZIONE, 10, 29780);  // told: it is the refusal
    return;
  }
  svuota();
}

void regxx::command3_click() {
  apri_finestra_per_nome(QStringLiteral("RPC"), false);
}

// The texts empty; the Dare/Avere choices stay for the next template.
void regxx::svuota() {
  text1_->clear();
  Text2_->clear();
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    conto_[i]->clear();
    agg_[i]->clear();
  }
  text1_->setFocus();
}

}  // namespace tarvo
