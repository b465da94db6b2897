/*
 * Lists the deferred-VAT invoices still to be collected and registers the collection of the one
 * selected. The fields are checked as they are left, but registra_incasso checks them again and
 * decides; its outcome says which field gets the focus or whether the list is read again. Each row
 * carries the invoice's key at its end, so the selected text is enough to find the invoice. After
 * a collection the window stays open with the list refreshed.
 */
#include "takings/finestre/mcif5.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_descrizione.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/servizi/quadratura.h"
#include "duedates/finestre/campi.h"
#include "shell/fuoco.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "takings/corrispettivo.h"
#include "takings/iva_differita.h"

namespace tarvo {

using namespace iva_differita;

// The controls come first, as the texts and the list are written into them; the size is settled
// before centring, which depends on it.
MCIF5::MCIF5(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MCIF5"));
  setWindowTitle(QString::fromUtf8("Registraz. incasso fattura con Iva ad esigibilità differita"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  installa_tasti_finestra(this, false);
  text1_->setText(maschera_data);
  text4_->setText(QStringLiteral("Incasso fattura"));
  carica_elenco();
  adjustSize();
  centra_finestra(this, 8, scarto_centratura);
}

void MCIF5::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  auto etichetta = [&](const QString& testo, QWidget* w, int riga) {
    auto* l = new QLabel(testo, this);
    l->setBuddy(w);
    g->addWidget(l, riga, 0);
    g->addWidget(w, riga, 1);
  };
  text1_ = new CampoData(this, false);
  text1_->setObjectName(QStringLiteral("text1"));
  etichetta(QStringLiteral("Data reg.:"), text1_, 0);
  connect(text1_, &CampoData::lasciato, this, [this] {
    if (!in_verifica_) text1_uscita();
  });
  text4_ = new CampoDescrizione(25, this);
  text4_->setObjectName(QStringLiteral("text4"));
  etichetta(QStringLiteral("Descrizione:"), text4_, 1);
  auto* conto = new CampoConto(varianti::sottoconti(), {.f9 = true}, this);
  conto->setObjectName(QStringLiteral("text7"));
  conto->setMaxLength(30);
  text7_ = conto;
  etichetta(QStringLiteral("Contropartita:"), text7_, 2);
  // The flag keeps the date check from starting while this one moves the focus or shows a message.
  connect(conto, &CampoConto::ricerca_richiesta, this, [this] {
    if (in_verifica_) return;
    in_verifica_ = true;
    text7_uscita();
    in_verifica_ = false;
  });
  // The rows are padded with blanks into columns, so list and heading need the same fixed-width
  // font to line up.
  const QFont fisso(QStringLiteral("Courier New"));
  Label8_ = new QLabel(QStringLiteral(" Numero Data       Cliente                               Importo"), this);
  Label8_->setObjectName(QStringLiteral("Label8"));
  Label8_->setFont(fisso);
  v->addWidget(Label8_);
  List1_ = new QListWidget(this);
  List1_->setObjectName(QStringLiteral("List1"));
  List1_->setFont(fisso);
  // A row shows 64 characters (1+1+5+1+10+1+31+14), then ten blanks and the key from column 75. A
  // width of 66 holds the visible part and leaves the key beyond it; changing the row's layout
  // means changing this and the heading.
  List1_->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(66, QLatin1Char('M'))));
  v->addWidget(List1_);
  auto* comandi = new QHBoxLayout;
  v->addLayout(comandi);
  auto* registra = new QPushButton(QStringLiteral("&Registra"), this);
  registra->setObjectName(QStringLiteral("command1"));
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName(QStringLiteral("command4"));
  comandi->addWidget(registra);
  comandi->addWidget(annulla);
  connect(registra, &QPushButton::clicked, this, &MCIF5::command1_click);
  connect(annulla, &QPushButton::clicked, this, &QWidget::close);
}

// Reads the archive anew each time. If the read fails the user is told and the list stays empty,
// not partly filled.
void MCIF5::carica_elenco() {
  List1_->clear();
  for (const FatturaSospesa& f : da_incassare()) List1_->addItem(riga_da_incassare(f));
}

// A date not typed becomes today's. One outside what controlla_data_esercizio accepts takes the
// focus back, and the journal check is reached only with a valid date.
bool MCIF5::text1_uscita() {
  if (text1_->non_digitata()) text1_->imposta(data_oggi);
  QString t = text1_->testo();
  if (controlla_data_esercizio(t) != DATA_VALIDA) {
    text1_->riprendi_fuoco();
    return false;
  }
  controlla_stampa_giornale(text1_->testo());
  return true;
}

// An empty account may be left here; registra_incasso is what refuses it, with its own message.
bool MCIF5::text7_uscita() {
  if (text7_->text().isEmpty()) return true;
  const std::optional<bool> valido = corrispettivi::sottoconto_valido(text7_->text());
  if (valido && *valido) return true;
  if (valido) messaggi().beep();  // a failed read beeped as it was told
  rimetti_focus(text7_);
  return false;
}

void MCIF5::command1_click() {
  Incasso d;
  d.data_registrazione = text1_->testo();
  d.descrizione = text4_->text();
  d.conto = text7_->text();
  // Only a row the user selected: the list makes its first row current (not
  // selected) when it takes the focus, and that is no choice.
  const QList<QListWidgetItem*> scelte = List1_->selectedItems();
  // The key is the last eight characters of the row. With nothing selected it stays empty, and
  // registra_incasso answers that the invoice was not selected.
  if (!scelte.isEmpty()) d.chiave_fattura = chiave_di_riga(scelte.front()->text());
  setCursor(Qt::WaitCursor);
  const EsitoIncasso e = registra_incasso(d);
  unsetCursor();
  if (!e.registrata) {
    // The reason has already been told, so only the focus is moved. A refusal about the invoice
    // reads the list again, because it may have been collected meanwhile at another station. What
    // was typed is kept for another try.
    if (e.campo == CampoIncasso::text1) rimetti_focus(text1_);
    else if (e.campo == CampoIncasso::text7) rimetti_focus(text7_);
    else if (e.campo == CampoIncasso::List1) carica_elenco();
    return;
  }
  // The date stays for the next collection, while the description is left empty: the initial
  // "Incasso fattura" is not put back.
  text4_->clear();
  text7_->clear();
  carica_elenco();
  List1_->clearSelection();
  List1_->setFocus();
}

}  // namespace tarvo
