/*
 * Lays out the window in code and fills it only on request. The constructor stacks the period
 * options, the grid of figures and the OK row in one vertical layout. OK passes the chosen period
 * to the VAT calculation and spreads the resulting position over the value labels. Clicking an
 * option calculates nothing, it only blanks the figures, so those of one period do not stay beside
 * another choice.
 */
#include "vat/finestre/viva.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "vat/posizione_iva.h"

namespace tarvo {
namespace {

const QString FORMATO_VIVA = QStringLiteral("###,###,##0.00");

}  // namespace

VIVA::VIVA(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("VIVA");
  setWindowTitle(QStringLiteral("Situazione Iva"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Must come before the crea_ calls: they fetch this layout through layout(), and their order is
  // the order on screen.
  new QVBoxLayout(this);
  crea_opzioni();
  crea_valori();
  crea_comandi();
  adjustSize();
  centra_finestra(this, 8);
}

// Monthly, this month of the computer's clock and its quarter.
void VIVA::crea_opzioni() {
  crea_scelta_periodo(this, static_cast<QVBoxLayout*>(layout()));
  // buttonClicked answers a user's click, even on the option already chosen, but not a setChecked
  // made in code.
  for (QButtonGroup* gruppo : gruppi)
    connect(gruppo, &QButtonGroup::buttonClicked, this, [this] { svuota_valori(); });
}

void VIVA::crea_valori() {
  auto* g = new QGridLayout;
  auto coppia = [this, g](int riga, const char* nome_didascalia, const char* didascalia, const char* nome_valore) {
    auto* d = new QLabel(QString::fromUtf8(didascalia), this);
    d->setObjectName(QLatin1String(nome_didascalia));
    auto* v = new QLabel(this);
    v->setObjectName(QLatin1String(nome_valore));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setMinimumWidth(110);
    g->addWidget(d, riga, 0);
    g->addWidget(v, riga, 1);
    return std::pair{d, v};
  };
  Label6 = coppia(0, "label1", "Saldo prec.:", "Label6").second;
  Label7 = coppia(1, "Label2", "Iva acquisti:", "Label7").second;
  Label8 = coppia(2, "Label3", "Iva vendite:", "Label8").second;
  Label9 = coppia(3, "Label4", "Iva corrispettivi:", "Label9").second;
  // The only row whose caption is kept as well, because its wording follows the sign of the
  // result.
  std::tie(Label5, Label10) = coppia(4, "Label5", "Iva a credito:", "Label10");
  Label11 = new QLabel(this);
  Label11->setObjectName("Label11");
  g->addWidget(Label11, 2, 2);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
}

void VIVA::crea_comandi() {
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
}

void VIVA::svuota_valori() {
  for (QLabel* l : {Label6, Label7, Label8, Label9, Label10, Label11}) l->clear();
}

void VIVA::command1_click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Cleared before the calculation, so a failed one leaves blanks and an earlier deferred-VAT note
  // does not survive a period without one.
  svuota_valori();
  const iva::PosizioneIva p = iva::calcola_posizione_iva(periodo());
  // A position read only in part shows no figure: the failure has been told.
  if (!p.intera) {
    // Override cursors stack, so each way out must undo the one set above.
    QApplication::restoreOverrideCursor();
    return;
  }
  Label6->setText(formatta(p.saldo_precedente.a_double(), FORMATO_VIVA));
  Label7->setText(formatta(p.acquisti.a_double(), FORMATO_VIVA));
  Label8->setText(formatta(p.vendite.a_double(), FORMATO_VIVA));
  if (p.differita != Valuta())
    Label11->setText(QStringLiteral("(Iva ad esig. diff. ") + formatta(p.differita.a_double(), QStringLiteral("#,##0.00")) +
                     QLatin1Char(')'));
  Label9->setText(formatta(p.corrispettivi.a_double(), FORMATO_VIVA));
  // The sign moves into the caption: -250 shows as 250 under "Iva a debito:", while zero counts as
  // credit.
  Label10->setText(formatta(abs(p.risultato).a_double(), FORMATO_VIVA));
  Label5->setText(p.risultato >= Valuta() ? QStringLiteral("Iva a credito:") : QStringLiteral("Iva a debito:"));
  QApplication::restoreOverrideCursor();
}

}  // namespace tarvo
