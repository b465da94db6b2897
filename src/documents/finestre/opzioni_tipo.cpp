/*
 * Builds a block of radio buttons and reports a click on one through a single callback, handing on
 * that option's key. The widgets belong to their Qt parents; the returned map just points at them.
 * The last option's caption takes two lines, so an event filter on the extra label passes clicks
 * to that button.
 */
#include "documents/finestre/opzioni_tipo.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>

#include "accounts/finestre/comuni.h"

namespace tarvo {

namespace {

// The second line of an option's caption: a click on it ticks the option,
// as a click on the first line does.
class SecondaRigaOpzione : public QObject {
 public:
  // The label is the parent, so the filter is deleted with it and nobody has to keep the pointer.
  SecondaRigaOpzione(QLabel* riga, QRadioButton* opzione) : QObject(riga), opzione_(opzione) {
    riga->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        opzione_->isEnabled()) {
      // click() rather than setChecked(), because it emits clicked and so runs the connected
      // callback.
      opzione_->click();
      return true;
    }
    return false;
  }

 private:
  QRadioButton* opzione_;
};

}  // namespace

std::map<int, QRadioButton*> crea_opzioni_tipo(QWidget* finestra, QWidget* contenitore, QGridLayout* g,
                                               const std::vector<OpzioneTipo>& tipi, const char* etichetta,
                                               std::function<void(int)> scelto) {
  std::map<int, QRadioButton*> opzioni;
  auto* gruppo = new QButtonGroup(finestra);
  int n = 0;
  QRadioButton* ultima = nullptr;
  for (const OpzioneTipo& t : tipi) {
    auto* o = new QRadioButton(t.testo, contenitore);
    o->setObjectName(t.nome);
    gruppo->addButton(o);
    g->addWidget(o, n % 5, n / 5);
    const int chiave = t.chiave;
    QObject::connect(o, &QRadioButton::clicked, finestra, [scelto, chiave] { scelto(chiave); });
    opzioni[chiave] = o;
    ultima = o;
    ++n;
  }
  // The caption goes on under the last option, its text in line with the
  // option's.
  QLabel* riga = etichetta_nominata(contenitore, etichetta, QStringLiteral(" Corrisp./Ric.fisc."));
  if (ultima) {
    const QStyle* stile = ultima->style();
    riga->setIndent(stile->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, ultima) +
                    stile->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, ultima));
    new SecondaRigaOpzione(riga, ultima);
  }
  // With nine options the last index is 8, row 3 of column 1, so the label lands in row 4 below
  // it.
  const int ultima_posizione = n - 1;
  g->addWidget(riga, ultima_posizione % 5 + 1, ultima_posizione / 5);
  return opzioni;
}

}  // namespace tarvo
