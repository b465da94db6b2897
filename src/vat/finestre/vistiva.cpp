/*
 * Shows the VAT code table as a read-only grid of labels, one row for each slot under a row of
 * headings. The constructor creates the labels first, since carica writes into them, and sizes the
 * window after the texts are in place.
 */
#include "vat/finestre/vistiva.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

#include "duedates/finestre/campi.h"

namespace tarvo {
namespace {

constexpr int16_t POSIZIONE_LETTURA_VISTA = 1615;
constexpr int TWIP_PER_PIXEL = 15;

}  // namespace

vistiva::vistiva(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("vistiva");
  setWindowTitle(QStringLiteral("Tabella Iva"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_righe();
  carica();
  installa_tasti_finestra(this, true);
  adjustSize();
  // Integer division: 400 / 15 places the window 26 pixels from the left edge.
  move(400 / TWIP_PER_PIXEL, 0);
}

void vistiva::crea_righe() {
  auto* g = new QGridLayout(this);
  g->setVerticalSpacing(2);
  const char* titoli[] = {"Codice", "Aliquota", "Indetraibile", "Descrizione"};
  for (int c = 0; c < 4; ++c) {
    auto* l = new QLabel(QString::fromLatin1(titoli[c]), this);
    l->setObjectName(QStringLiteral("Label6%1").arg(c + 1));
    g->addWidget(l, 0, c, c == 3 ? Qt::AlignLeft : Qt::AlignHCenter);
  }
  auto etichetta = [this](const char* nome, int i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(i));
    return l;
  };
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) {
    Label1[i] = etichetta("Label1", i);
    Label2[i] = etichetta("Label2", i);
    Label3[i] = etichetta("Label3", i);
    // The mark is written once and kept hidden; carica decides its visibility.
    Label3[i]->setText(QStringLiteral("X"));
    Label3[i]->hide();
    Label4[i] = etichetta("Label4", i);
    Label4[i]->setMinimumWidth(120);
    g->addWidget(Label1[i], i + 1, 0, Qt::AlignHCenter);
    g->addWidget(Label2[i], i + 1, 1, Qt::AlignHCenter);
    g->addWidget(Label3[i], i + 1, 2, Qt::AlignHCenter);
    g->addWidget(Label4[i], i + 1, 3, Qt::AlignLeft);
  }
}

void vistiva::carica() {
  const iva::TabellaIva t = iva::leggi_tabella_iva(POSIZIONE_LETTURA_VISTA, 0);
  const QLocale locale;
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) {
    // An empty slot leaves its row blank, so later codes keep the row of their slot.
    if (t[i].codice.isEmpty()) continue;
    Label1[i]->setText(t[i].codice);
    // The shortest form drops padding zeros: 22.0 appears as 22. The decimal separator follows the
    // default locale.
    Label2[i]->setText(locale.toString(t[i].aliquota, 'g', QLocale::FloatingPointShortest));
    // The mark stands for exactly 100; another percentage shows nothing.
    Label3[i]->setVisible(t[i].indetraibile == 100);
    Label4[i]->setText(t[i].descrizione);
  }
}

}  // namespace tarvo
