/*
 * Asks for a date range and shows the takings summed by VAT rate in a grid of labels. The
 * constructor builds dates, grid and buttons in that order and reads the rates once. "OK" fills in
 * missing dates, clears the old figures, makes sure the rates are there, then writes one row per
 * rate and the grand total. Entering either date field clears the results, so figures do not stay
 * on screen beside dates being edited.
 */
#include "vat/finestre/riepcorr.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "duedates/finestre/campi.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"

namespace tarvo {
namespace {

constexpr int16_t POSIZIONE_TABELLA = 1616;
constexpr int RIGHE_FISSE = 7;
constexpr int INDICE_TITOLI = 8;
const QString FORMATO = QStringLiteral("###,###,##0.00");

// The rate as a plain number: a point before any decimals, no blank.
QString aliquota_semplice(double a) { return numero_a_testo(a).trimmed(); }

}  // namespace

RIEPCORR::RIEPCORR(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("RIEPCORR");
  setWindowTitle(QStringLiteral("Riepilogo iva corrispettivi"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The empty layout has to exist first: the crea_ methods fetch it with layout() and append to
  // it, so their call order is the order on screen.
  new QVBoxLayout(this);
  crea_date();
  crea_griglia();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  // A failed read does not stop the window from opening; aliquote_ stays empty and command1_click
  // tries again.
  aliquote_ = iva::leggi_aliquote_riepilogo(POSIZIONE_TABELLA);
  adjustSize();
  centra_finestra(this, 8);
}

void RIEPCORR::crea_date() {
  auto* g = new QGridLayout;
  const CampiPeriodo p = campi_periodo(this, g, 0, QStringLiteral("Dalla data:"), QStringLiteral("text1"),
                                       QStringLiteral("Alla data:"), QStringLiteral("text2"));
  text1 = p.dal;
  text2 = p.al;
  // Today's date is a proposal: the field shows maschera_data as the focus
  // comes in, the window opening with it there included.
  text1->proponi(data_oggi);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);

  connect(text1, &CampoData::entrato, this, [this] { svuota_risultati(); });
  connect(text2, &CampoData::entrato, this, [this] { svuota_risultati(); });
  // An untyped start is today; a start outside the working year is refused
  // and keeps the focus. An untyped end takes the start; a wrong end is
  // only told.
  connect(text1, &CampoData::lasciato, this, [this] {
    if (text1->non_digitata()) text1->proponi(data_oggi);
    QString testo = text1->testo();
    // The check is skipped while the window is hidden, so a focus change outside its visible life
    // neither raises a message nor pulls the focus back.
    if (isVisible() && controlla_data_esercizio(testo) != DATA_VALIDA) text1->riprendi_fuoco();
  });
  connect(text2, &CampoData::lasciato, this, [this] {
    if (text2->non_digitata()) text2->proponi(text1->testo());
    QString testo = text2->testo();
    if (isVisible()) controlla_data_esercizio(testo);
  });
}

void RIEPCORR::crea_griglia() {
  griglia_ = new QGridLayout;
  const char* nomi[] = {"Aliquota", "Imponibile", "Iva", "Totale"};
  for (int c = 0; c < 4; ++c) {
    auto* l = new QLabel(QString::fromLatin1(nomi[c]), this);
    l->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(nomi[c])).arg(INDICE_TITOLI));
    griglia_->addWidget(l, 0, c, Qt::AlignRight);
  }
  for (int n = 1; n <= RIGHE_FISSE; ++n) aggiungi_riga();
  auto* totale = new QLabel(QStringLiteral("Totale:"), this);
  Label3 = new QLabel(this);
  Label3->setObjectName("Label3");
  Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* v = static_cast<QVBoxLayout*>(layout());
  v->addLayout(griglia_);
  auto* piede = new QGridLayout;
  piede->addWidget(totale, 0, 2, Qt::AlignRight);
  piede->addWidget(Label3, 0, 3);
  piede->setColumnMinimumWidth(3, 110);
  v->addLayout(piede);
}

void RIEPCORR::aggiungi_riga() {
  const int n = static_cast<int>(righe.size()) + 1;
  // Object names skip the index used by the headings, while grid positions do not. Row 7 is named
  // "Iva(7)" and sits in grid row 7; row 8 is named "Iva(9)" but still sits in grid row 8.
  const int indice = n < INDICE_TITOLI ? n : n + 1;
  auto etichetta = [this, indice](const char* nome) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(indice));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
  };
  Riga r{etichetta("Aliquota"), etichetta("Imponibile"), etichetta("Iva"), etichetta("Totale")};
  griglia_->addWidget(r.aliquota, n, 0);
  griglia_->addWidget(r.imponibile, n, 1);
  griglia_->addWidget(r.iva, n, 2);
  griglia_->addWidget(r.totale, n, 3);
  // Qt shows child widgets along with their parent, but a child added to a window already on
  // screen stays hidden until shown. Rows made by the constructor need nothing here; rows added by
  // "OK" do.
  if (isVisible())
    for (QLabel* l : {r.aliquota, r.imponibile, r.iva, r.totale}) l->show();
  righe.push_back(r);
}

void RIEPCORR::svuota_risultati() {
  for (const Riga& r : righe)
    for (QLabel* l : {r.aliquota, r.imponibile, r.iva, r.totale}) l->clear();
  Label3->clear();
}

void RIEPCORR::command1_click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString vuota = text1->testo().trimmed();
  if (text1->non_digitata() || vuota.isEmpty() || vuota == QLatin1String("//")) text1->proponi(data_oggi);
  // An end date whose text has the numeric value 0 counts as missing and takes the start date,
  // giving a one-day range. The start has to be settled first, on the line above.
  if (valore_testo(text2->testo()) == 0) text2->proponi(text1->testo());
  // Cleared before anything is read, so a run that fails below leaves empty rows instead of the
  // previous figures. It also blanks rows that an earlier run with more rates had added, since
  // rows are not removed.
  svuota_risultati();
  // A code table read in part is read again: no summary from a part of the
  // rates.
  if (!aliquote_) aliquote_ = iva::leggi_aliquote_riepilogo(POSIZIONE_TABELLA);
  if (!aliquote_) {
    // Qt stacks override cursors, so every way out of this method needs its own restore, or the
    // wait cursor stays on.
    QApplication::restoreOverrideCursor();
    return;  // told by the read
  }
  bool letti = true;
  const auto risultato = iva::riepilogo_corrispettivi(*aliquote_, data_a_chiave(text1->testo()),
                                                      data_a_chiave(text2->testo()), &letti);
  if (!letti) {
    // The failure is told: no total from a part of the documents.
    QApplication::restoreOverrideCursor();
    return;
  }
  Valuta totale;
  for (size_t n = 0; n < risultato.size(); ++n) {
    // n grows by one each turn, so a single new row is enough. With nine rates, n = 7 adds row 8
    // and n = 8 adds row 9.
    if (n >= righe.size()) aggiungi_riga();
    const iva::RigaRiepilogo& x = risultato[n];
    righe[n].aliquota->setText(aliquota_semplice(x.aliquota));
    righe[n].imponibile->setText(formatta(x.imponibile.a_double(), FORMATO));
    righe[n].iva->setText(formatta(x.iva.a_double(), FORMATO));
    righe[n].totale->setText(formatta(x.totale.a_double(), FORMATO));
    // The total adds the Valuta amounts themselves, not the formatted texts in the labels.
    totale += x.totale;
  }
  Label3->setText(formatta(totale.a_double(), FORMATO));
  QApplication::restoreOverrideCursor();
}

}  // namespace tarvo
