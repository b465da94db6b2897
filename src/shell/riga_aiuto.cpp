/*
 * Builds the panel in the main window's status bar and gives the rest of the program access to its
 * labels by name. crea_riga_aiuto makes the labels and separator lines, enters the labels in a
 * shared table and attaches two event filters, one for the layout and one for the double click.
 * The hint functions write and read through that table, so without a label they do nothing or
 * return an empty text.
 */
#include "shell/riga_aiuto.h"

#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

#include "core/base/misure.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "shell/mdiform1.h"

namespace tarvo {
namespace {

// Guarded pointers: when the status bar deletes its labels the entries turn null by themselves,
// and a lookup then answers nullptr instead of a dangling pointer.
QHash<QString, QPointer<QLabel>>& etichette() {
  static QHash<QString, QPointer<QLabel>> e;
  return e;
}

void scrivi(const QString& testo) {
  if (QLabel* l = etichetta_pannello(QStringLiteral("Label1"))) l->setText(testo);
}

// Places the panel's lines and labels around the middle of the main window
// (positions in twips from half its width) each time the window is resized;
// the hint line fills the left part.
class DisposizionePannello : public QObject {
 public:
  DisposizionePannello(MDIForm1& principale, QStatusBar& pannello)
      : QObject(&pannello), principale_(principale), pannello_(pannello) {
    principale.installEventFilter(this);
    pannello.installEventFilter(this);
  }
  // Show is handled too, so the places are right before any resize arrives. Returning false lets
  // both widgets go on to process the event themselves.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show) disponi();
    return false;
  }

 private:
  void disponi() {
    // Half the window's width in twips: for a width of 15000, h is 7500, so Line1 stands at 6540,
    // Line5 at 7500 and Line6 at 8460.
    const int h = pixel_a_twip(principale_.width()) / 2;
    const int alto = pannello_.height();
    auto x = [](int twip) { return twip_a_pixel(twip); };
    const struct {
      const char* nome;
      int twip;
    } linee[] = {{"Line1", h - 960}, {"Line2", h - 960 + 9}, {"Line5", h},
                 {"Line3", h + 9},   {"Line6", h + 960},     {"Line4", h + 960 + 9}};
    for (const auto& l : linee)
      if (auto* f = pannello_.findChild<QFrame*>(QLatin1String(l.nome), Qt::FindDirectChildrenOnly))
        f->setGeometry(x(l.twip), 2, 1, std::max(0, alto - 4));
    // Starts at pixel 4 and ends 4 pixels before Line1; in a very narrow window the width stops at
    // 0 rather than going negative.
    if (QLabel* l = etichetta_pannello(QStringLiteral("Label1"))) l->setGeometry(4, 0, std::max(0, x(h - 960) - 8), alto);
    if (QLabel* l = etichetta_pannello(QStringLiteral("Label2"))) l->setGeometry(x(h - 840), 0, x(840) - 4, alto);
    if (QLabel* l = etichetta_pannello(QStringLiteral("Label3"))) l->setGeometry(x(h + 120), 0, x(840) - 8, alto);
    if (QLabel* l = etichetta_pannello(QStringLiteral("Label4")))
      l->setGeometry(x(h + 1200), 0, std::max(0, pannello_.width() - x(h + 1200) - 4), alto);
  }

  MDIForm1& principale_;
  QStatusBar& pannello_;
};

// Double click on the company name: the company code.
class CodiceAzienda : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) mostra_messaggio("Codice azienda: " + cod_azienda, 64, QString());
    return false;
  }
};

}  // namespace

void crea_riga_aiuto(MDIForm1& principale) {
  QStatusBar* pannello = principale.statusBar();
  pannello->setObjectName("XPPanel3");
  pannello->setSizeGripEnabled(false);
  pannello->setMinimumHeight(22);
  for (const char* nome : {"Label1", "Label2", "Label3", "Label4"}) {
    auto* l = new QLabel(pannello);
    l->setObjectName(nome);
    etichette().insert(QLatin1String(nome), l);
  }
  // Reads the label back from the table, so this must stay after the loop that fills it.
  etichetta_pannello(QStringLiteral("Label4"))->installEventFilter(new CodiceAzienda(pannello));
  for (const char* nome : {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6"}) {
    auto* f = new QFrame(pannello);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
  }
  // No pointer is kept: the panel is its parent and deletes it.
  new DisposizionePannello(principale, *pannello);
}

QLabel* etichetta_pannello(const QString& nome) { return etichette().value(nome).data(); }

void mostra_aiuto_f5() { scrivi(QStringLiteral("F5 ricerca facilitata")); }
void mostra_aiuto_f5_f6_f7() { scrivi(QStringLiteral("F5 F6 F7 ricerca facilitata")); }
void azzera_riga_aiuto() { scrivi(QString()); }

QString testo_riga_aiuto() {
  QLabel* l = etichetta_pannello(QStringLiteral("Label1"));
  return l ? l->text() : QString();
}

}  // namespace tarvo
