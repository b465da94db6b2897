/*
 * Draws a row of coloured tabs over one shared page area and tracks which tab and, in a book,
 * which position from 0 to 10 is on view. It holds no note text: a change ends in the signal
 * cambiata, and the receiver fills the page. A click on a tab arrives through currentChanged,
 * while the arrows and outside callers go through vai; both set posizione_ and refresh the label
 * and page colour before emitting.
 */
#include "office/finestre/schede_note.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

BarraSchede::BarraSchede(QWidget* parent) : QTabBar(parent) {
  setDrawBase(false);
  setExpanding(false);
}

// The vector grows up to the highest tab coloured so far. For a tab beyond it colore_scheda gives
// an invalid colour, and paintEvent leaves that tab to the style.
void BarraSchede::colori(int scheda, const QColor& sfondo, const QColor& testo) {
  if (scheda < 0) return;
  if (size_t(scheda) >= colori_.size()) colori_.resize(size_t(scheda) + 1);
  colori_[size_t(scheda)] = {sfondo, testo};
  update();
}

QColor BarraSchede::colore_scheda(int scheda) const {
  return scheda >= 0 && size_t(scheda) < colori_.size() ? colori_[size_t(scheda)].sfondo : QColor();
}

QColor BarraSchede::colore_testo(int scheda) const {
  return scheda >= 0 && size_t(scheda) < colori_.size() ? colori_[size_t(scheda)].testo : QColor();
}

// Tabs with a colour are painted flat here: the current one at full height and in bold, the others
// starting 3 pixels lower, so that the current one stands out.
void BarraSchede::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  for (int i = 0; i < count(); ++i) {
    QStyleOptionTab o;
    initStyleOption(&o, i);
    const QColor sfondo = colore_scheda(i);
    const QColor testo = colore_testo(i);
    if (!sfondo.isValid()) {
      p.drawControl(QStyle::CE_TabBarTab, o);
      continue;
    }
    QRect r = o.rect.adjusted(1, i == currentIndex() ? 0 : 3, -1, 0);
    p.fillRect(r, sfondo);
    p.setPen(sfondo.darker(160));
    // drawRect's outline reaches one pixel past the rectangle's width and height; shrinking it
    // keeps the border on the filled area.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(testo.isValid() ? testo : palette().color(QPalette::WindowText));
    QFont f = font();
    f.setBold(i == currentIndex());
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, o.text);
  }
}

SchedeNote::SchedeNote(int schede, bool libro, QWidget* parent) : QWidget(parent), libro_(libro) {
  setObjectName("vaTabPro1");
  setAutoFillBackground(true);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 6, 6, 6);
  barra_ = new BarraSchede(this);
  // Tabs are added before currentChanged is connected, so building them emits no cambiata; the
  // constructor's last lines set up the first page instead.
  for (int i = 0; i < schede; ++i) barra_->addTab(QString());
  pagine_.resize(size_t(schede));
  v->addWidget(barra_);
  pagina_ = new QWidget(this);
  pagina_->setObjectName("pagina");
  pagina_->setAutoFillBackground(true);
  v->addWidget(pagina_, 1);
  if (libro_) {
    auto* h = new QHBoxLayout;
    auto* indietro = new QToolButton(this);
    indietro->setObjectName("pagina_indietro");
    indietro->setArrowType(Qt::LeftArrow);
    indietro->setToolTip(QStringLiteral("Pagina precedente"));
    auto* avanti = new QToolButton(this);
    avanti->setObjectName("pagina_avanti");
    avanti->setArrowType(Qt::RightArrow);
    avanti->setToolTip(QStringLiteral("Pagina successiva"));
    numero_ = new QLabel(this);
    h->addWidget(indietro);
    h->addStretch();
    h->addWidget(numero_);
    h->addStretch();
    h->addWidget(avanti);
    v->addLayout(h);
    connect(indietro, &QToolButton::clicked, this, &SchedeNote::pagina_indietro);
    connect(avanti, &QToolButton::clicked, this, &SchedeNote::pagina_avanti);
  }
  connect(barra_, &QTabBar::currentChanged, this, [this](int t) {
    // A tab picked in a book opens at position 1, not where that tab was last left.
    posizione_ = libro_ ? 1 : 0;
    aggiorna_pagina();
    Q_EMIT cambiata(t, posizione_);
  });
  posizione_ = libro_ ? 1 : 0;
  aggiorna_pagina();
}

int SchedeNote::scheda() const { return barra_->currentIndex(); }

// The bar's signal is blocked because its handler would reset the position to 1 and emit a second
// time. cambiata goes out once, with the position asked for, and also when the tab stays the same,
// which is how a page turn loads its pages.
void SchedeNote::vai(int scheda, int posizione) {
  const QSignalBlocker b(barra_);
  barra_->setCurrentIndex(scheda);
  posizione_ = libro_ ? std::clamp(posizione, 0, 10) : 0;
  aggiorna_pagina();
  Q_EMIT cambiata(barra_->currentIndex(), posizione_);
}

// Leaves of a book: positions 2 and 3 show the same spread, so a turn goes
// from one spread to the next.
void SchedeNote::pagina_avanti() {
  if (posizione_ >= 10) return;
  // Goes from 0 to 1, from 1 to 2, then to the next even position: 4 and 5 both give 6, 8 and 9
  // give 10.
  vai(scheda(), posizione_ == 0 ? 1 : posizione_ - posizione_ % 2 + 2);
}

void SchedeNote::pagina_indietro() {
  if (posizione_ <= 0) return;
  const int p = posizione_;
  // The reverse turn: 10 gives 8, 4 and 5 give 2, 2 and 3 give 1, and 1 gives 0.
  vai(scheda(), p == 1 ? 0 : p <= 3 ? 1 : p - p % 2 - 2);
}

void SchedeNote::imposta_scheda(int scheda, const QString& titolo, const QColor& colore, const QColor& colore_testo,
                                const QColor& colore_pagina) {
  if (scheda < 0 || scheda >= barra_->count()) return;
  barra_->setTabText(scheda, titolo);
  // An invalid caption colour keeps the one set before; below, an invalid page colour likewise
  // leaves pagine_ unchanged.
  barra_->colori(scheda, colore, colore_testo.isValid() ? colore_testo : barra_->colore_testo(scheda));
  if (colore_pagina.isValid()) pagine_[size_t(scheda)] = colore_pagina;
  aggiorna_pagina();
}

void SchedeNote::imposta_copertina(const QColor& c) { imposta_sfondo(c); }

void SchedeNote::imposta_sfondo(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
}

// Gives an invalid colour when the tab has none set or no tab is current; aggiorna_pagina then
// uses this widget's own background.
QColor SchedeNote::colore_pagina() const {
  const int t = scheda();
  return t >= 0 && size_t(t) < pagine_.size() ? pagine_[size_t(t)] : QColor();
}

void SchedeNote::aggiorna_pagina() {
  if (numero_) {
    const int p = posizione_;
    // Rounds down to the even page of the spread: positions 4 and 5 both read "Pagine 4-5".
    // Position 0 shows no number, and 1 and 10 stand alone.
    const int pari = p - p % 2;
    numero_->setText(p == 0 ? QString()
                     : p == 1 || p == 10 ? QStringLiteral("Pagina %1").arg(p)
                                         : QStringLiteral("Pagine %1-%2").arg(pari).arg(pari + 1));
  }
  const QColor c = colore_pagina();
  QPalette p = pagina_->palette();
  p.setColor(QPalette::Window, c.isValid() ? c : palette().color(QPalette::Window));
  pagina_->setPalette(p);
}

}  // namespace tarvo
