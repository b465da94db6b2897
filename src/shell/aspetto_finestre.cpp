#include "shell/aspetto_finestre.h"

#include <QApplication>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/record/parametri.h"

namespace tarvo {
namespace {

constexpr char PROPRIETA_ASPETTO[] = "tarvo_aspetto";

QPixmap& tema() {
  static QPixmap p;
  static const bool registrata = [] {
    // The picture must go before the application does.
    qAddPostRoutine([] { tema() = QPixmap(); });
    return true;
  }();
  (void)registrata;
  return p;
}

// Windows colour numbers keep blue in the high byte.
QColor colore_windows(unsigned v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

int stile_in_vigore() {
  const double s = param_lettura.stile_sfondo;
  return s == 1 || s == 2 || s == 3 ? static_cast<int>(s) : 0;
}

// Moves the window's content into a scroll area that fills the window.
void metti_in_scorrimento(QWidget* finestra) {
  QLayout* disposizione = finestra->layout();
  struct Figlio {
    QPointer<QWidget> w;
    bool nascosto;
    QPoint posizione;
  };
  std::vector<Figlio> figli;
  for (QWidget* c : finestra->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!c->isWindow()) figli.push_back({c, c->isHidden(), c->pos()});
  auto* contenuto = new QWidget;
  contenuto->setObjectName(QStringLiteral("contenuto"));
  contenuto->setLayout(disposizione);  // takes the layout with the widgets in it
  for (const Figlio& f : figli) {
    if (!f.w) continue;
    if (f.w->parentWidget() != contenuto) {  // placed by hand
      f.w->setParent(contenuto);
      f.w->move(f.posizione);
    }
    f.w->setVisible(!f.nascosto);
  }
  auto* scorre = new QScrollArea(finestra);
  scorre->setObjectName(QLatin1String(PROPRIETA_SCORRIMENTO));
  // The frame only scrolls: the cursor goes to the window's first field.
  scorre->setFocusPolicy(Qt::NoFocus);
  scorre->setFrameShape(QFrame::NoFrame);
  scorre->setWidgetResizable(true);
  // The window's own background (its theme picture) shows through.
  scorre->viewport()->setAutoFillBackground(false);
  scorre->setWidget(contenuto);
  contenuto->setAutoFillBackground(false);
  auto* v = new QVBoxLayout(finestra);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(scorre);
  finestra->setMinimumSize(0, 0);
  finestra->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  finestra->setProperty(PROPRIETA_SCORRIMENTO, true);
}

}  // namespace

QColor colore_schede(int stile) {
  static const unsigned colori[] = {0xF7F0D7, 0xF7E5C3, 0xE0E0E0};
  if (stile < 1 || stile > 3) return {};
  return colore_windows(colori[stile - 1]);
}

QPixmap disegna_immagine_tema(int stile) {
  const QColor base = colore_schede(stile);
  if (!base.isValid()) return {};
  // A narrow strip: as a brush it repeats across any width.
  QPixmap p(32, 1200);
  QPainter pittore(&p);
  QLinearGradient g(0, 0, 0, p.height());
  g.setColorAt(0, base.lighter(106));
  g.setColorAt(1, base.darker(106));
  pittore.fillRect(p.rect(), g);
  return p;
}

const QPixmap& immagine_tema() { return tema(); }

void imposta_immagine_tema(int stile) {
  const QPixmap p = disegna_immagine_tema(stile);
  if (!p.isNull()) tema() = p;
}

void azzera_immagine_tema() { tema() = QPixmap(); }

void applica_aspetto(QWidget* finestra) {
  if (finestra->property(PROPRIETA_ASPETTO).toBool()) return;
  finestra->setProperty(PROPRIETA_ASPETTO, true);
  // An empty title would make the desktop show the program's name.
  if (finestra->windowTitle().isEmpty()) finestra->setWindowTitle(QStringLiteral(" "));
  if (!(param_lettura.stile_sfondo > 0) || tema().isNull() || finestra->property(PROPRIETA_SFONDO_PROPRIO).toBool())
    return;
  QPalette pal = finestra->palette();
  pal.setBrush(QPalette::Window, QBrush(tema()));
  finestra->setPalette(pal);
  finestra->setAutoFillBackground(true);
  const QColor schede = colore_schede(stile_in_vigore());
  for (QTabWidget* t : finestra->findChildren<QTabWidget*>()) {
    QPalette pt = t->palette();
    pt.setBrush(QPalette::Window, QBrush(tema()));
    if (schede.isValid()) pt.setColor(QPalette::Button, schede);
    t->setPalette(pt);
  }
}

int larghezza_per_titolo(const QWidget& riferimento, const QString& titolo, bool centrato) {
  if (titolo.trimmed().isEmpty()) return 0;
  QStyleOptionTitleBar o;
  o.initFrom(&riferimento);
  o.text = titolo;
  o.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                    Qt::WindowCloseButtonHint;
  o.subControls = QStyle::SC_All;
  o.state |= QStyle::State_Active;
  o.titleBarState = Qt::WindowActive;
  QStyle* stile = riferimento.style();
  const int prova = 2000;
  o.rect = QRect(0, 0, prova, stile->pixelMetric(QStyle::PM_TitleBarHeight, &o, &riferimento));
  const QRect etichetta = stile->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, &riferimento);
  // Title bars draw their text in bold; the desktop's title font may be a
  // little wider than the program's, so the title gets a sixth more room.
  QFont f = QApplication::font("QMdiSubWindowTitleBar");
  f.setBold(true);
  // A desktop may centre the title between the buttons of the frame: the
  // room of the wider side of buttons then stands on both sides.
  const int pulsanti = centrato ? 2 * std::max(etichetta.left(), prova - 1 - etichetta.right())
                                : prova - etichetta.width();
  return QFontMetrics(f).horizontalAdvance(titolo) * 7 / 6 + pulsanti + 8;
}

QSize adatta_finestra(QWidget* finestra, const QSize& area, int larghezza_titolo) {
  QLayout* disposizione = finestra->layout();
  if (!disposizione) return finestra->size();
  disposizione->activate();
  QSize voluta = finestra->size().expandedTo(finestra->minimumSizeHint());
  voluta.setWidth(std::max(voluta.width(), std::min(larghezza_titolo, area.width())));
  if (voluta.width() > area.width() || voluta.height() > area.height()) {
    if (!finestra->property(PROPRIETA_SCORRIMENTO).toBool()) metti_in_scorrimento(finestra);
    const int barra = finestra->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool alta = voluta.height() > area.height();
    const bool larga = voluta.width() + (alta ? barra : 0) > area.width();
    voluta = QSize(std::min(voluta.width() + (alta ? barra : 0), area.width()),
                   std::min(voluta.height() + (larga ? barra : 0), area.height()));
  }
  finestra->resize(voluta);
  return voluta;
}

QSize area_finestra_propria(const QWidget& finestra) {
  const QScreen* s = finestra.screen() ? finestra.screen() : QGuiApplication::primaryScreen();
  if (!s) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  const QSize libera = s->availableGeometry().size();
  // The desktop's frame: a title bar and a border, as the style draws them.
  QStyle* stile = finestra.style();
  const int bordo = std::max(4, stile->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
  const int titolo = std::max(24, stile->pixelMetric(QStyle::PM_TitleBarHeight));
  return {std::max(0, libera.width() - 2 * bordo), std::max(0, libera.height() - titolo - 2 * bordo)};
}

}  // namespace tarvo
