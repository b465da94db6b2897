/*
 * Keeps a row of labels aligned with the character columns of a list by turning each column number
 * into a pixel position from the list's style, font and viewport. The strip adopts the labels,
 * watches the list through an event filter, and runs the same placement on construction, on its
 * own resize and on the list's resize, show, font or style change.
 */
#include "shell/intestazioni_colonne.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStyle>
#include <QVariant>
#include <vector>

namespace tarvo {
namespace {

class StrisciaIntestazioni : public QWidget {
 public:
  StrisciaIntestazioni(QListWidget* lista, std::initializer_list<std::pair<QLabel*, int>> colonne)
      : lista_(lista) {
    setObjectName(QStringLiteral("intestazioni_") + lista->objectName());
    for (const auto& [l, colonna] : colonne) {
      l->setParent(this);
      l->setFont(lista->font());
      l->setProperty(PROPRIETA_COLONNA, colonna);
      l->setProperty(PROPRIETA_LISTA, QVariant::fromValue(lista));
      colonne_.push_back({l, colonna});
    }
    lista->installEventFilter(this);
    setMinimumHeight(QFontMetrics(lista->font()).height() + 2);
    disponi();
  }

  QSize sizeHint() const override {
    int destra = 0;
    for (const auto& [l, colonna] : colonne_) destra = std::max(destra, x_colonna(colonna) + l->sizeHint().width());
    return {destra, QFontMetrics(lista_->font()).height() + 2};
  }
  // Never narrower than its headings: the list below is as wide.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::FontChange:
      case QEvent::StyleChange:
        disponi();
        break;
      default:
        break;
    }
    return false;
  }
  void resizeEvent(QResizeEvent*) override { disponi(); }

 private:
  // Where the list draws the character `colonna` of a row, from its left edge.
  int x_colonna(int colonna) const {
    if (!lista_) return 0;
    const int margine = lista_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista_) + 1;
    const int carattere = QFontMetrics(lista_->font()).horizontalAdvance(QLatin1Char('0'));
    // With the viewport at x 1, a margin of 3 and digits 8 wide, column 10 starts at 1 + 3 + 80 =
    // 84.
    return lista_->viewport()->geometry().x() + margine + colonna * carattere;
  }
  void disponi() {
    if (!lista_) return;
    for (const auto& [l, colonna] : colonne_) {
      if (!l) continue;
      l->setFont(lista_->font());
      l->adjustSize();
      // Subtracting the contents offset puts the heading's text, not the label's edge, on the
      // column; the height used here is the one adjustSize() just set.
      l->move(x_colonna(colonna) - l->contentsRect().x(), (height() - l->height()) / 2);
    }
    updateGeometry();
  }

  // Null once the list is gone, and disponi() then leaves the labels where they stand.
  QPointer<QListWidget> lista_;
  std::vector<std::pair<QPointer<QLabel>, int>> colonne_;
};

}  // namespace

QWidget* intestazioni_colonne(QListWidget* lista, std::initializer_list<std::pair<QLabel*, int>> colonne) {
  return new StrisciaIntestazioni(lista, colonne);
}

}  // namespace tarvo
