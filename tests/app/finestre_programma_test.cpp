// Every registered window, opened offscreen as the program opens it inside a
// main window that fills a 1024x768 screen: it fits its work area (or
// scrolls), its buttons can be reached, every label, button, check box and
// option shows its whole text, its title is shown whole (or left blank, never
// replaced by the program's name), headings stand over their list's columns,
// and the background style gives it the theme picture. Windows that areas
// register later are walked as well.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/finestre_programma.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/parametri.h"
#include "platform/recman/vmx.h"
#include "shell/apertura_finestre.h"
#include "shell/aspetto_finestre.h"
#include "shell/finestre_registrate.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace {

void esegui_eventi() {
  QEventLoop ciclo;
  QTimer::singleShot(0, &ciclo, &QEventLoop::quit);
  ciclo.exec();
}

// The text a button shows: "&&" is one "&", a single "&" marks the key.
QString testo_mostrato(QString t) {
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return t;
}

// The part of `w` that can be seen inside its window: cut by every parent up
// to the window, or up to the view of a scroll area, whose content the user
// reaches by scrolling. In the window's coordinates.
QRect parte_visibile(const QWidget* w, const QWidget* finestra) {
  QRect r(w->mapTo(finestra, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) &&
        static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport() == p)
      return r;
    r &= QRect(p->mapTo(finestra, QPoint(0, 0)), p->size());
  }
  return r & finestra->rect();
}

QString nome_di(const QWidget* w) {
  QString n = w->objectName();
  if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
  return n;
}

// Width the label's or button's text needs, by what each kind draws.
QSize spazio_testo(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w))
    return l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->minimumSizeHint();
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) return w->sizeHint();
  auto* b = qobject_cast<const QPushButton*>(w);
  const QFontMetrics fm(b->font());
  // The label is drawn inside the frame, centred.
  const int margine = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 2;
  const int icona = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
  return {fm.horizontalAdvance(testo_mostrato(b->text())) + margine + icona, fm.height()};
}

bool e_testo(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return !l->text().trimmed().isEmpty();
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    return (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
            qobject_cast<const QRadioButton*>(w)) &&
           !b->text().trimmed().isEmpty();
  return false;
}

// The room the title bar of a frame `larghezza` wide leaves the title.
int spazio_titolo(const QWidget& riferimento, int larghezza) {
  QStyleOptionTitleBar o;
  o.initFrom(&riferimento);
  o.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                    Qt::WindowCloseButtonHint;
  o.subControls = QStyle::SC_All;
  o.rect = QRect(0, 0, larghezza, riferimento.style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, &riferimento));
  return riferimento.style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, &riferimento).width();
}

// The x where character `colonna` of a row of the list is drawn, in the
// window's coordinates: a row is added for the measure and taken away.
int x_colonna(QListWidget* lista, int colonna, const QWidget* finestra) {
  auto* prova = new QListWidgetItem(QStringLiteral("0"), lista);
  const QRect r = lista->visualItemRect(prova);
  delete prova;
  const int margine = lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1;
  const int carattere = QFontMetrics(lista->font()).horizontalAdvance(QLatin1Char('0'));
  return lista->viewport()->mapTo(finestra, r.topLeft()).x() + margine + colonna * carattere;
}

// Everything wrong with the window as shown: one line per fault.
QStringList difetti(QWidget* finestra, QMdiSubWindow* cornice, const QRect& area) {
  QStringList d;
  // The frame inside the work area.
  const QRect posto = cornice ? cornice->geometry() : finestra->frameGeometry();
  if (!area.contains(posto))
    d << QStringLiteral("outside the work area: %1,%2 %3x%4")
             .arg(posto.x()).arg(posto.y()).arg(posto.width()).arg(posto.height());
  // The title: shown whole, or blank; never empty.
  const QString titolo = finestra->windowTitle();
  if (titolo.isEmpty()) d << QStringLiteral("empty title: the desktop shows the program's name");
  if (!titolo.trimmed().isEmpty()) {
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    const int serve = QFontMetrics(f).horizontalAdvance(titolo);
    const int spazio = spazio_titolo(cornice ? *static_cast<QWidget*>(cornice) : *finestra, posto.width());
    if (spazio < serve) d << QStringLiteral("title cut: %1 of %2 px").arg(spazio).arg(serve);
  }
  for (QWidget* w : finestra->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(finestra) || w->isWindow()) continue;
    const QRect visibile = parte_visibile(w, finestra);
    if (qobject_cast<QAbstractButton*>(w) && visibile != QRect(w->mapTo(finestra, QPoint(0, 0)), w->size()))
      d << QStringLiteral("button %1 out of reach").arg(nome_di(w));
    if (e_testo(w)) {
      const QSize serve = spazio_testo(w);
      if (visibile.width() < serve.width() || visibile.height() < serve.height() - 2)
        d << QStringLiteral("%1 \"%2\" cut: %3x%4 of %5x%6")
                 .arg(nome_di(w), qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text()
                                                          : static_cast<QAbstractButton*>(w)->text())
                 .arg(visibile.width()).arg(visibile.height()).arg(serve.width()).arg(serve.height());
    }
    // A heading over a column of a fixed-pitch list.
    const QVariant colonna = w->property("tarvo_colonna");
    if (colonna.isValid()) {
      auto* lista = w->property("tarvo_lista").value<QListWidget*>();
      auto* l = qobject_cast<QLabel*>(w);
      if (!lista || !l) {
        d << QStringLiteral("heading %1 without its list").arg(nome_di(w));
      } else {
        const int x = l->mapTo(finestra, l->contentsRect().topLeft()).x();
        const int atteso = x_colonna(lista, colonna.toInt(), finestra);
        if (std::abs(x - atteso) > 2)
          d << QStringLiteral("heading %1 at %2, its column at %3").arg(nome_di(w)).arg(x).arg(atteso);
      }
    }
    // Columns of a list with headings show their whole cells.
    if (auto* t = qobject_cast<QTreeWidget*>(w)) {
      for (int c = 0; c < t->columnCount(); ++c) {
        if (t->isColumnHidden(c) || t->columnWidth(c) == 0) continue;  // a column not shown
        // The heading in the header's font, the cells in the list's.
        const QFontMetrics fm(t->font());
        int serve = QFontMetrics(t->header()->font()).horizontalAdvance(t->headerItem()->text(c));
        for (int i = 0; i < t->topLevelItemCount(); ++i)
          serve = std::max(serve, fm.horizontalAdvance(t->topLevelItem(i)->text(c)));
        serve += 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        if (t->columnWidth(c) < serve)
          d << QStringLiteral("column %1 of %2 cut: %3 of %4").arg(c).arg(nome_di(w)).arg(t->columnWidth(c)).arg(serve);
      }
    }
  }
  return d;
}

class FinestreProgramma : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registra_finestre_programma(); }

  void SetUp() override {
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    data_oggi = "15/06/2026";
    ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "01234567890", "2026"}), EsitoCreazione::Creata);
    ASSERT_TRUE(conferma_scelta("Prova srl", "2026", {}));
    param_lettura.max_descrizioni_ricerca = 30;
    // Other windows that a window opens by name are only recorded.
    imposta_apertura_per_nome([this](const QString& nome, bool) {
      aperte << nome;
      return true;
    });
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(schermo.size(), QSize(1024, 768)) << "the tests' screen";
    principale.setGeometry(schermo);
    principale.show();
    esegui_eventi();
  }
  void TearDown() override {
    imposta_apertura_per_nome(nullptr);
    azzera_immagine_tema();
    vmx::chiudi_tutto();
  }

  // Opens the window as the menus do (modeless: the modal ones would wait),
  // lets it settle and hands it over; nullptr when it closed itself at once.
  QWidget* apri(const QString& nome) {
    QString errore;
    EXPECT_EQ(principale.finestre().mostra(nome, false, errore), EsitoApertura::Mostrata)
        << nome.toStdString() << " " << errore.toStdString();
    esegui_eventi();
    QWidget* w = principale.finestre().caricata(nome);
    return w && w->isVisible() ? w : nullptr;
  }
  // Hidden and deleted, not closed: closing the company choice or a
  // password window ends the program.
  void chiudi(const QString& nome) {
    if (QWidget* w = principale.finestre().caricata(nome)) {
      w->hide();
      w->deleteLater();
    }
    esegui_eventi();
  }
  // The style in the stored parameters and in the live copy, as the
  // parameters window leaves them (and reads them again when it opens).
  static void salva_stile(int stile) {
    apri_parametri();
    RecParametri p;
    leggi(han_param, 0, vmx::GET_UGUALE, QStringLiteral("1"), p);
    p.stile_sfondo = stile;
    ASSERT_EQ(scrivi(han_param, QStringLiteral("1"), p, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_parametri();
    param_lettura = p;
  }
  QMdiSubWindow* cornice_di(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
  // The work area of the window: the main window's area for its children,
  // the screen's free area for the others.
  QRect area_di(QWidget* w) {
    if (cornice_di(w)) return QRect(QPoint(0, 0), principale.area()->viewport()->size());
    return QGuiApplication::primaryScreen()->availableGeometry();
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  MDIForm1 principale;
  QStringList aperte;
};

// States a window reaches by a click that change what it shows: the buttons
// to click, in order, before it is looked at again.
struct Stato {
  const char* finestra;
  std::vector<const char*> clic;
};
const Stato stati[] = {
    {"RPC", {"Option1"}},  // a mastro: the two kinds of mastro appear
    {"RPC", {"Option2"}},
};

TEST_F(FinestreProgramma, EveryWindowFitsShowsItsTextsWholeAndItsButtonsCanBeReached) {
  const QStringList nomi = finestre_registrate();
  ASSERT_GT(nomi.size(), 50);
  for (const QString& nome : nomi) {
    SCOPED_TRACE(nome.toStdString());
    QWidget* w = apri(nome);
    if (!w) continue;  // closed itself at once: nothing to look at
    EXPECT_EQ(difetti(w, cornice_di(w), area_di(w)).join(QLatin1Char('\n')).toStdString(), "");
    for (const Stato& s : stati) {
      if (nome != QLatin1String(s.finestra)) continue;
      for (const char* b : s.clic) {
        SCOPED_TRACE(b);
        auto* pulsante = w->findChild<QAbstractButton*>(QLatin1String(b));
        ASSERT_NE(pulsante, nullptr);
        pulsante->click();
        esegui_eventi();
        EXPECT_EQ(difetti(w, cornice_di(w), area_di(w)).join(QLatin1Char('\n')).toStdString(), "");
      }
    }
    chiudi(nome);
  }
}

TEST_F(FinestreProgramma, ABackgroundStyleGivesEveryWindowTheThemePictureAndNoneWithout) {
  for (int stile : {0, 2}) {
    SCOPED_TRACE(stile);
    salva_stile(stile);
    azzera_immagine_tema();
    imposta_immagine_tema(stile);
    const QImage tema = immagine_tema().toImage();
    for (const QString& nome : finestre_registrate()) {
      SCOPED_TRACE(nome.toStdString());
      QWidget* w = apri(nome);
      if (!w) continue;
      const QBrush sfondo = w->palette().brush(QPalette::Window);
      if (stile > 0) {
        EXPECT_TRUE(w->autoFillBackground());
        EXPECT_EQ(sfondo.texture().toImage(), tema);
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
          EXPECT_EQ(t->palette().color(QPalette::Button), colore_schede(stile));
      } else {
        EXPECT_TRUE(sfondo.texture().isNull());
      }
      chiudi(nome);
    }
  }
}

}  // namespace
}  // namespace tarvo::test
