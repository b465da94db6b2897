#include "invoices/finestre/griglia_iva.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/interazione.h"
#include "core/base/misure.h"
#include "invoices/campi_fattura.h"
#include "invoices/finestre/testata_registrazione.h"
#include "invoices/griglia.h"
#include "shell/fuoco.h"
#include "vat/riepilogo_corrispettivi.h"

namespace tarvo {

using namespace fatture;

namespace {

const QColor GRIGIO_GRIGLIA(224, 224, 224);

// The counter-accounts' names: 30 characters, 3735 twips.
constexpr int LARGHEZZA_CONTROPARTITA = 3735;

}  // namespace

GrigliaIva::GrigliaIva(Regole regole, QWidget* parent) : QWidget(parent), regole_(std::move(regole)) {
  auto* griglia = new QGridLayout(this);
  griglia->setContentsMargins(0, 0, 0, 0);
  griglia->setHorizontalSpacing(2);
  griglia->setVerticalSpacing(0);
  const char* titoli[] = {"Contropartita", "Imponibile", "Codice iva", "Importo iva"};
  for (int c = 0; c < 4; ++c) griglia->addWidget(new QLabel(QString::fromLatin1(titoli[c]), this), 0, c);
  for (int i = 0; i < RIGHE_GRIGLIA; ++i) {
    auto* conto = new CampoConto(varianti::sottoconti(), {.f9 = true}, this);
    connect(conto, &CampoConto::ricerca_richiesta, this, [this, i] {
      if (in_verifica_) return;
      in_verifica_ = true;
      controp_uscita(i);
      in_verifica_ = false;
    });
    controp_[i] = nuova_cella(griglia, "controp", i, 0, conto);
    controp_[i]->setMaxLength(30);
    controp_[i]->setMinimumWidth(twip_a_pixel(LARGHEZZA_CONTROPARTITA));
    // The amounts: number fields with two decimals.
    imponibile_[i] = nuova_cella(griglia, "imponibile", i, 1, new CampoImporto(this));
    // An amount the user types is the row's gross for the next split, even
    // when it reads as the net the cell held.
    connect(imponibile_[i], &QLineEdit::textEdited, this, [this, i] { digitato_[i] = true; });
    codiva_[i] = nuova_cella(griglia, "codiva", i, 2);
    importoiva_[i] = nuova_cella(griglia, "importoiva", i, 3, new CampoImporto(this));
    importoiva_[i]->setFocusPolicy(Qt::ClickFocus);
    blocca_iva(i, true);
  }
}

QLineEdit* GrigliaIva::nuova_cella(QGridLayout* griglia, const char* nome, int i, int colonna, QLineEdit* w) {
  if (!w) w = new QLineEdit(this);
  w->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i));
  w->setFont(QFont(QStringLiteral("Courier New")));
  w->installEventFilter(this);
  griglia->addWidget(w, i + 1, colonna);
  return w;
}

void GrigliaIva::blocca_iva(int i, bool bloccata) {
  importoiva_[i]->setReadOnly(bloccata);
  QPalette p = importoiva_[i]->palette();
  p.setColor(QPalette::Base, bloccata ? GRIGIO_GRIGLIA : palette().color(QPalette::Base));
  importoiva_[i]->setPalette(p);
}

bool GrigliaIva::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QLineEdit*>(o);
  if (!w || in_verifica_) return QWidget::eventFilter(o, e);
  int i = 0;
  while (i < RIGHE_GRIGLIA && w != controp_[i] && w != imponibile_[i] && w != codiva_[i] && w != importoiva_[i]) ++i;
  if (i == RIGHE_GRIGLIA) return QWidget::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::MouseButtonDblClick:
      if (w == importoiva_[i]) importoiva_sblocca(i);
      break;
    case QEvent::FocusIn:
      if (w == codiva_[i] || w == controp_[i]) QTimer::singleShot(0, w, [w] { w->selectAll(); });
      break;
    case QEvent::FocusOut: {
      const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
      if (!campo_lasciato(w, motivo)) break;
      // A click or an access key took the focus where the user wanted it:
      // the leave moves it nowhere else. A click's release comes after the
      // leave: the focus moved or a box put up in between would take it
      // from the button, and the click would be lost.
      const bool scelto = motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason;
      const bool a_pulsante = scelto && qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
      in_verifica_ = true;
      if (w == imponibile_[i]) imponibile_uscita(i, !scelto);
      else if (w == codiva_[i] && lasciato_per_registrare(w, motivo)) codiva_per_registrare(i);
      else if (w == codiva_[i]) codiva_uscita(i, !a_pulsante);
      else if (w == importoiva_[i]) importoiva_uscita(i);
      in_verifica_ = false;
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(o, e);
}

bool GrigliaIva::controp_uscita(int i) {
  const QString nome = controp_[i]->text();
  if (nome.isEmpty() || !regole_.accetta_contropartita || regole_.accetta_contropartita(nome)) return true;
  messaggi().beep();
  rimetti_focus(controp_[i]);
  return false;
}

void GrigliaIva::imponibile_uscita(int i, bool avanti) {
  imponibile_[i]->setText(testo_importo(importo_da_testo(imponibile_[i]->text())));
  annuncia_totale();
  if (avanti) rimetti_focus(codiva_[i]);
}

bool GrigliaIva::codiva_uscita(int i, bool parla) {
  if (!calcola_iva(i, parla)) {
    messaggi().beep();
    rimetti_focus(codiva_[i]);
    return false;
  }
  annuncia_totale();
  return true;
}

void GrigliaIva::codiva_per_registrare(int i) {
  // A row that did not change keeps what it shows, a VAT typed by hand
  // included. A code the row refuses is left for the confirmation's checks,
  // which refuse it aloud, once, and give it the focus back.
  if (da_ricalcolare(i) && !calcola_iva(i, false)) return;
  annuncia_totale();
}

bool GrigliaIva::calcola_iva(int i, bool parla) {
  const bool scorporo = regole_.scorporo && regole_.scorporo();
  // With the split on, a row without VAT (no code, or a code of rate 0)
  // shows its gross as its taxable amount, and keeps it for the next split.
  auto senza_iva = [&] {
    if (scorporo) imponibile_[i]->setText(testo_importo(lordo(i).a_double()));
    importoiva_[i]->clear();
  };
  if (codiva_[i]->text().isEmpty()) {
    senza_iva();
    ricorda_base(i);
    return true;
  }
  const double imponibile = importo_da_testo(imponibile_[i]->text());
  const auto codice = iva_per_codice(codiva_[i]->text(), imponibile);
  if (!codice || (codice->indetraibile && !regole_.accetta_indetraibile)) return false;
  // The code as the table holds it: what the register stores.
  if (!codice->codice.isEmpty() && codiva_[i]->text() != codice->codice) codiva_[i]->setText(codice->codice);
  if (codice->aliquota_zero) {
    if (parla) mostra_messaggio(codice->descrizione, 64, QStringLiteral("CODICE IVA"));
    senza_iva();
  } else if (scorporo) {
    const iva::Scorporo s = iva::scorpora_iva(lordo(i), codice->aliquota);
    imponibile_[i]->setText(testo_importo(s.imponibile.a_double()));
    importoiva_[i]->setText(testo_importo(s.iva.a_double()));
  } else {
    importoiva_[i]->setText(testo_importo(codice->iva.a_double()));
  }
  ricorda_base(i);
  return true;
}

void GrigliaIva::ricorda_base(int i) {
  const Valuta imponibile = Valuta::da_double(importo_da_testo(imponibile_[i]->text()));
  base_[i] = {imponibile, codiva_[i]->text(), true,
              imponibile + Valuta::da_double(importo_da_testo(importoiva_[i]->text()))};
  digitato_[i] = false;
}

bool GrigliaIva::imponibile_cambiato(int i) const {
  return !base_[i].valida || Valuta::da_double(importo_da_testo(imponibile_[i]->text())) != base_[i].imponibile;
}

bool GrigliaIva::imponibile_digitato(int i) const { return digitato_[i] || imponibile_cambiato(i); }

Valuta GrigliaIva::lordo(int i) const {
  if (!imponibile_digitato(i)) return base_[i].lordo;
  return Valuta::da_double(importo_da_testo(imponibile_[i]->text()));
}

bool GrigliaIva::da_rifare(int i) const {
  const Base& b = base_[i];
  if (imponibile_cambiato(i)) return true;
  // A code in other letters is the same code, unless the table's file is
  // kept in an order that holds them apart.
  if (!stesso_codice_iva(codiva_[i]->text(), b.codice)) return true;
  // With the split on, an amount typed is a gross to split, even the figure
  // the cell held.
  return digitato_[i] && regole_.scorporo && regole_.scorporo();
}

void GrigliaIva::ricalcola() {
  bool lasciata = false;
  const QWidget* fuoco = QApplication::focusWidget();
  for (int i = 0; i < RIGHE_GRIGLIA; ++i) {
    if (fuoco && (fuoco == imponibile_[i] || fuoco == codiva_[i] || fuoco == importoiva_[i])) lasciata = true;
    ricalcola_riga(i);
  }
  // A total typed since it last followed the rows stands until a row's cell
  // is left: the checks compare it with the rows as they now add up.
  const bool digitato = regole_.totale_digitato && regole_.totale_digitato();
  if (!regole_.totale_digitabile || lasciata || (importi() != sommati_ && !digitato)) annuncia_totale();
}

bool GrigliaIva::da_ricalcolare(int i) const {
  // A row whose code was never left and is empty keeps what it shows: the
  // confirmation's row tests name what is missing.
  if (!base_[i].valida && codiva_[i]->text().isEmpty()) return false;
  return da_rifare(i);
}

void GrigliaIva::ricalcola_riga(int i) {
  for (QLineEdit* w : {imponibile_[i], importoiva_[i]}) w->setText(testo_importo(importo_da_testo(w->text())));
  if (da_ricalcolare(i)) calcola_iva(i, false);
}

void GrigliaIva::riga_proposta(int i) {
  ricalcola_riga(i);
  // No cell was left: the total moves only when the rows' amounts did, and
  // a total the user typed stands for the confirmation's checks.
  const bool digitato = regole_.totale_digitabile && regole_.totale_digitato && regole_.totale_digitato();
  if (importi() != sommati_ && !digitato) annuncia_totale();
}

void GrigliaIva::annuncia_totale() {
  sommati_ = importi();
  Q_EMIT totale_cambiato();
}

GrigliaIva::Importi GrigliaIva::importi() const {
  Importi v{};
  for (int i = 0; i < RIGHE_GRIGLIA; ++i)
    v[i] = {importo_da_testo(imponibile_[i]->text()), importo_da_testo(importoiva_[i]->text())};
  return v;
}

void GrigliaIva::importoiva_uscita(int i) {
  importoiva_[i]->setText(testo_importo(importo_da_testo(importoiva_[i]->text())));
  annuncia_totale();
}

void GrigliaIva::importoiva_sblocca(int i) { blocca_iva(i, false); }

Griglia GrigliaIva::righe() const {
  Griglia g;
  for (int i = 0; i < RIGHE_GRIGLIA; ++i)
    g[i] = {controp_[i]->text(), importo_da_testo(imponibile_[i]->text()), codiva_[i]->text(),
            importo_da_testo(importoiva_[i]->text())};
  return g;
}

void GrigliaIva::mostra(const Griglia& righe) {
  for (int i = 0; i < RIGHE_GRIGLIA; ++i) {
    controp_[i]->setText(righe[i].contropartita);
    imponibile_[i]->setText(testo_importo(righe[i].imponibile));
    codiva_[i]->setText(righe[i].codice_iva);
    importoiva_[i]->setText(testo_importo(righe[i].importo_iva));
    ricorda_base(i);
  }
  // Loaded, the rows are not summed: the total shown is the one stored.
  sommati_ = importi();
}

void GrigliaIva::svuota() {
  for (int i = 0; i < RIGHE_GRIGLIA; ++i) {
    for (QLineEdit* w : {controp_[i], imponibile_[i], codiva_[i], importoiva_[i]}) w->clear();
    blocca_iva(i, true);
    base_[i] = Base{};
    digitato_[i] = false;
  }
  sommati_ = importi();
}

Valuta GrigliaIva::totale() const { return totale_righe(righe()); }

QWidget* GrigliaIva::cella(Campo c, int riga) const {
  if (riga < 0 || riga >= RIGHE_GRIGLIA) return nullptr;
  switch (c) {
    case Campo::Contropartita: return controp_[riga];
    case Campo::Imponibile: return imponibile_[riga];
    case Campo::CodiceIva: return codiva_[riga];
    default: return nullptr;
  }
}

}  // namespace tarvo
