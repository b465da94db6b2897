// Every registered window, opened offscreen as the program opens it inside a
// main window that fills a 1024x768 screen: it fits its work area (or
// scrolls), its buttons can be reached, every label, button, check box and
// option shows its whole text, its title is shown whole (or left blank, never
// replaced by the program's name), headings stand over their list's columns,
// and the background style gives it the theme picture; the number fields of
// each area take what a user types as the user means it. Windows that areas
// register later are walked as well.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QValidator>
#include <cstdlib>
#include <set>
#include <gtest/gtest.h>

#include "app/finestre_programma.h"
#include "azienda_prova.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/documento.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "parties/scheda.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"
#include "printing/antep.h"
#include "shell/apertura_finestre.h"
#include "shell/aspetto_finestre.h"
#include "shell/finestre_registrate.h"
#include "shell/fuoco.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/scripted.h"
#include "support/tastiera.h"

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
// reaches by scrolling. A window too tall for the screen scrolls its content
// down, never across: what lies past its right edge is cut. In the window's
// coordinates.
QRect parte_visibile(const QWidget* w, const QWidget* finestra) {
  QRect r(w->mapTo(finestra, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) &&
        static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport() == p) {
      if (p->parentWidget()->objectName() == QLatin1String(PROPRIETA_SCORRIMENTO)) {
        const QRect vista(p->mapTo(finestra, QPoint(0, 0)), p->size());
        r &= QRect(vista.left(), r.top(), vista.width(), r.height());
      }
      return r;
    }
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

// The room an edit field takes around its text: frame and margins.
int margini_campo(const QLineEdit* e) {
  const QMargins m = e->textMargins();
  return 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) + 4 + m.left() + m.right();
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
    // The desktop may draw titles in a font a little wider than the
    // program's: a sixth more room than the program's font needs.
    const int serve = QFontMetrics(f).horizontalAdvance(titolo) * 7 / 6;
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
    // A date field shows a whole date; a field the program fills (read
    // only) shows as many characters as it holds; a spin box its value.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      QString campione;
      if (qobject_cast<CampoData*>(e)) campione = QStringLiteral("00/00/0000");
      else if (e->isReadOnly() && e->maxLength() < 1000) campione = QString(e->maxLength(), QLatin1Char('0'));
      if (!campione.isEmpty() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())) {
        const int serve = QFontMetrics(e->font()).horizontalAdvance(campione) + margini_campo(e);
        if (visibile.width() < serve)
          d << QStringLiteral("field %1 cut: %2 of %3 px").arg(nome_di(e)).arg(visibile.width()).arg(serve);
      }
    }
    if (auto* sb = qobject_cast<QAbstractSpinBox*>(w); sb && !sb->text().isEmpty()) {
      const QLineEdit* e = sb->findChild<QLineEdit*>();
      const int serve = QFontMetrics(sb->font()).horizontalAdvance(sb->text()) + 4;
      if (e && e->width() < serve)
        d << QStringLiteral("spin box %1 \"%2\" cut: %3 of %4 px").arg(nome_di(sb), sb->text()).arg(e->width()).arg(serve);
    }
    // Every column of a list with headings lies inside the part of the list
    // that shows, but in a list whose columns the user chooses.
    if (auto* t = qobject_cast<QTreeView*>(w); t && !t->property("tarvo_scorre_di_lato").toBool()) {
      const QRect vista = parte_visibile(t->viewport(), finestra);
      for (int c = 0; c < t->header()->count(); ++c) {
        if (t->isColumnHidden(c) || t->columnWidth(c) == 0) continue;
        const int x = t->viewport()->mapTo(finestra, QPoint(t->header()->sectionViewportPosition(c), 0)).x();
        if (x + t->columnWidth(c) > vista.right() + 1)
          d << QStringLiteral("column %1 of %2 past the list's edge: %3 of %4")
                   .arg(c).arg(nome_di(w)).arg(x + t->columnWidth(c)).arg(vista.right() + 1);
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

// True when `w` shows in `finestra` once the page of each tab holding it is
// brought to the front.
bool in_una_pagina(const QWidget* w, const QWidget* finestra) {
  for (const QWidget* p = w; p && p != finestra; p = p->parentWidget())
    if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget())) return false;
  return true;
}

// Brings to the front the page of each tab that holds `w`.
void mostra_pagina_di(QWidget* w, const QWidget* finestra) {
  for (QWidget* p = w; p && p != finestra; p = p->parentWidget())
    if (auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget())) pila->setCurrentWidget(p);
  esegui_eventi();
}

class FinestreProgramma : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registra_finestre_programma(); }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(scegli_azienda_prova());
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
  // The window made the active one, as a click on its frame makes it.
  void porta_davanti(QWidget* w) {
    if (QMdiSubWindow* cornice = cornice_di(w)) {
      principale.activateWindow();
      principale.area()->setActiveSubWindow(nullptr);
      principale.area()->setActiveSubWindow(cornice);
    } else {
      w->activateWindow();
    }
    esegui_eventi();
  }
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
  // A stored document chosen, so that the document viewer shows one rather
  // than closing at once.
  {
    RecDocumento d;
    d.numero[4] = "00001";
    d.data[4] = "20260615";
    d.codice_riga[1] = "A1";
    d.descrizione_riga[1] = "Articolo";
    d.quantita_riga[1] = 1;
    d.importo_riga[1] = 10;
    apri_documenti();
    ASSERT_EQ(scrivi(han_xx, QStringLiteral("00000001"), d, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_documenti();
    chiave_documento_scelto = QStringLiteral("00000001");
  }
  for (const QString& nome : nomi) {
    SCOPED_TRACE(nome.toStdString());
    QWidget* w = apri(nome);
    if (nome == QLatin1String("VISDOC1")) {
      EXPECT_NE(w, nullptr) << "the viewer closed on a stored document";
    }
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

// The print preview, opened by the prints rather than by a menu, fits and
// shows its zoom and page whole as well.
TEST_F(FinestreProgramma, ThePreviewShowsItsTextsAndBoxesWhole) {
  stampa::Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.testo_in(QRectF(10, 10, 50, 5), QStringLiteral("Prova"), 0);
  s.fine_documento();
  ANTEP w(s);
  w.show();
  esegui_eventi();
  EXPECT_EQ(difetti(&w, nullptr, QGuiApplication::primaryScreen()->availableGeometry()).join(QLatin1Char('\n'))
                .toStdString(),
            "");
}

// Where the cursor stands when a registration window opens: in the field
// the user types first, never in a frame, a tab bar or a button.
TEST_F(FinestreProgramma, EveryRegistrationWindowOpensWithTheCursorInItsFirstField) {
  const struct {
    const char* finestra;
    const char* campo;
  } casi[] = {
      {"MCMG", "text1"},  {"MCFA", "text1"},   {"mcca", "text1"},   {"mcfv", "text1"},  {"mccv", "text1"},
      {"mcco", "text1"},  {"mcfv5", "text1"},  {"MCIF", "text1"},   {"MCPF", "text1"},  {"MCIFAC", "text1"},
      {"MCPFAC", "text1"}, {"MCIF5", "text1"}, {"RMIVA5", "text1"}, {"REGCRED", "text1"}, {"REGPAG", "text1"},
      {"REGSCA", "text1"}, {"RPC", "text1"},   {"REGES", "text1"},  {"REGSM", "text1"}, {"VARPA", "text1"},
      {"regxx", "text1"}, {"RCLIENTE", "text1"}, {"regforn", "text1"}, {"REGMAG", "text1"}, {"rtiva", "Text1(0)"},
      // The windows that look a document up by its type and number: the
      // type is ticked already, the number comes first.
      {"VISDOC", "text3"}, {"RISTDOC", "text3"}, {"ANNDOC", "text3"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.finestra);
    QWidget* w = apri(QString::fromLatin1(c.finestra));
    ASSERT_NE(w, nullptr);
    porta_davanti(w);
    QWidget* fuoco = w->focusWidget();
    EXPECT_EQ(fuoco ? nome_di(fuoco).toStdString() : std::string("nothing"), c.campo);
    chiudi(QString::fromLatin1(c.finestra));
  }
}

// A window that opens with the focus in a date, from the menus while the
// main window is active: the first keys are the day and the month, which
// fill a date of the working year ("0112" is 01/12/2026) with no beep. The
// revisions, opened with no registration loaded, show an empty date and
// fill no year.
TEST_F(FinestreProgramma, AWindowOpeningOnADateTakesTheDayAndTheMonthTyped) {
  const std::set<QString> senza_anno = {"MCFA2", "mcca2", "mcco2", "mccv2", "mcfv2", "mcfv52"};
  QStringList sulla_data;
  for (const QString& nome : finestre_registrate()) {
    SCOPED_TRACE(nome.toStdString());
    principale.activateWindow();
    esegui_eventi();
    QWidget* w = apri(nome);
    if (!w) continue;
    auto* campo = qobject_cast<CampoData*>(QApplication::focusWidget());
    if (campo && w->isAncestorOf(campo)) {
      sulla_data << nome;
      const int beep = msg.beeps;
      digita(campo, QStringLiteral("0112"));
      EXPECT_EQ(campo->testo().toStdString(), senza_anno.count(nome) ? "01/12/____" : "01/12/2026");
      EXPECT_EQ(msg.beeps, beep);
    }
    chiudi(nome);
  }
  for (const char* nome : {"RIEPCORR", "ANNMOVM", "VISIVAS", "MCMG", "STGC"})
    EXPECT_TRUE(sulla_data.contains(QLatin1String(nome))) << nome;
}

// What a user's keys become in the number fields of each area: the focus
// brought in by a click in the middle of the field, by Tab or by the
// window, the whole text is selected (a number the window proposes as the
// focus comes in included) and the first key replaces it; a key the field
// cannot take beeps and is not taken.
TEST_F(FinestreProgramma, TheFirstKeyReplacesWhatANumberFieldShows) {
  // TabClic and FinestraClic: the focus brought by Tab or by the window, then
  // the user clicks into the field before typing; AperturaClic: the focus
  // where the window put it as it opened, then a click.
  enum class Ingresso { Clic, Tab, Finestra, TabClic, FinestraClic, AperturaClic };
  const struct {
    const char* finestra;
    const char* campo;
    Ingresso ingresso;
    const char* mostrato;  // set before the focus comes in; nullptr: what the window shows
    const char* tasti;
    const char* atteso;
    int beep;
    const char* lasciato = nullptr;  // the field left by Tab shows it; nullptr: not looked at
    const char* spunta = nullptr;    // a box ticked first, that enables the field
  } casi[] = {
      // The number the takings window proposes as the focus comes in, and
      // the protocol the purchase invoice proposes.
      {"mcco", "Text2", Ingresso::Clic, nullptr, "7", "7", 0},
      {"MCFA", "text7", Ingresso::Finestra, nullptr, "9", "9", 0},
      {"mcfv", "Text2", Ingresso::Clic, "125", "4x", "4", 1},
      // An amount takes a sign, separators and two decimals; a letter and a
      // third decimal beep.
      {"MCMG", "dare(0)", Ingresso::Clic, "1.740,00", "-1.2x34,505", "-1.234,50", 2},
      {"MCMG", "TEXT2", Ingresso::Tab, "12", "3", "3", 0},
      {"MCIF", "nfatt(0)", Ingresso::Clic, "31", "15", "15", 0},
      {"REGSCA", "Text2", Ingresso::Finestra, "100", "7", "7", 0},
      {"RCLIENTE", "sconto1", Ingresso::Clic, "10", "5", "5", 0},
      {"LIQIVA", "text40", Ingresso::Clic, nullptr, "a3", "3", 1},
      {"STRIV", "text40", Ingresso::Clic, "12", "4", "4", 0},
      {"STGC", "text3", Ingresso::Clic, nullptr, "8", "8", 0},
      {"BIL", "text10", Ingresso::Tab, nullptr, "2", "2", 0},
      {"CHE", "text3", Ingresso::Clic, "12", "4", "4", 0},
      {"REGMOVM", "text3", Ingresso::Clic, "55", "6", "6", 0},
      {"ETIC", "text1", Ingresso::Clic, "3", "2", "2", 0},
      {"TRACMOD", "text2", Ingresso::Clic, "66", "7", "7", 0},
      // The first click after Tab or the window selects as well.
      {"REGMOVM", "text6", Ingresso::FinestraClic, "50,00", "5", "5", 0, "5,00"},
      {"DOCDOC", "Quantita", Ingresso::TabClic, "0", "2", "2", 0},
      // The VAT grid of the three registrations: amounts with two decimals.
      {"MCFA", "imponibile(0)", Ingresso::Clic, "100,00", "5", "5", 0, "5,00"},
      {"mcfv", "imponibile(0)", Ingresso::TabClic, "100,00", "100x,999", "100,99", 2, "100,99"},
      // The sales invoice's total, typed with the mouse.
      {"mcfv", "text6", Ingresso::Clic, "122,00", "1 2x0", "120", 2, "120,00"},
      {"mcco", "imponibile(0)", Ingresso::Clic, "100,00", "12,345", "12,34", 1, "12,34"},
      {"mcco", "imponibile(1)", Ingresso::Finestra, "3,00", "122a,555", "122,55", 2, "122,55"},
      // The parameters.
      {"Parges", "text100", Ingresso::Clic, "10", "15", "15", 0, "15"},
      {"Parges", "text800", Ingresso::TabClic, "1", "3x", "3", 1, "3"},
      {"Parges", "text1", Ingresso::Clic, "0,00", "25,82", "25,82", 0, "25,82"},
      // The VAT table's rate, on a row with a rate and on an empty one.
      {"rtiva", "text2(1)", Ingresso::Clic, "10,0", "8", "8", 0, "8,0"},
      {"rtiva", "text2(0)", Ingresso::Clic, nullptr, "7", "7", 0, "7,0"},
      // The sheet numbering.
      {"NUMERAZ", "text10", Ingresso::TabClic, "1", "5x", "5", 1, "5"},
      // A Space is no number: the rate, a stock movement's and a sale's
      // quantity keep what they showed.
      {"rtiva", "text2(1)", Ingresso::Clic, "22,0", " ", "22,0", 1, "22,0"},
      {"REGMOVM", "text5", Ingresso::Clic, "15,00", " ", "15,00", 1, "15,00"},
      {"DOCDOC", "Quantita", Ingresso::TabClic, "15", " ", "15", 1},
      // Fields that open empty take only their number: the label columns,
      // the journal's first number and first sheet.
      {"ETIC", "text1", Ingresso::Clic, nullptr, "3x", "3", 1, "3"},
      {"STGC", "text3", Ingresso::Clic, nullptr, "5x", "5", 1, "5"},
      {"STGC", "text10", Ingresso::Clic, nullptr, "2a", "2", 1, "2", "Check4"},
      // The page format: its first margin clicked as the dialog opens, and
      // a margin with two decimals.
      {"frmPageDlg", "txtLeftMargin", Ingresso::AperturaClic, nullptr, "2", "2", 0, "2"},
      {"frmPageDlg", "txtTopMargin", Ingresso::TabClic, nullptr, "1x,555", "1,55", 2, "1,55"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.finestra) + " " + c.campo);
    QWidget* w = apri(QString::fromLatin1(c.finestra));
    ASSERT_NE(w, nullptr);
    porta_davanti(w);
    auto* campo = w->findChild<QLineEdit*>(QString::fromLatin1(c.campo));
    ASSERT_NE(campo, nullptr);
    mostra_pagina_di(campo, w);
    if (c.spunta) w->findChild<QAbstractButton*>(QString::fromLatin1(c.spunta))->click();
    if (c.mostrato) campo->setText(QString::fromLatin1(c.mostrato));
    switch (c.ingresso) {
      case Ingresso::Tab: campo->setFocus(Qt::TabFocusReason); break;
      case Ingresso::Finestra: campo->setFocus(); break;
      case Ingresso::Clic: campo->setFocus(Qt::MouseFocusReason); break;
      case Ingresso::TabClic: campo->setFocus(Qt::TabFocusReason); break;
      case Ingresso::FinestraClic: campo->setFocus(); break;
      case Ingresso::AperturaClic: ASSERT_EQ(QApplication::focusWidget(), campo); break;
    }
    if (c.ingresso != Ingresso::Tab && c.ingresso != Ingresso::Finestra)
      clic(campo, QPoint(campo->width() / 2, campo->height() / 2), false);
    ASSERT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(campo->selectedText(), campo->text());
    const int beep_prima = msg.beeps;
    digita(campo, QString::fromLatin1(c.tasti));
    EXPECT_EQ(campo->text(), QString::fromLatin1(c.atteso));
    EXPECT_EQ(msg.beeps - beep_prima, c.beep);
    if (c.lasciato) {
      premi(campo, Qt::Key_Tab);
      esegui_eventi();
      EXPECT_NE(QApplication::focusWidget(), campo);
      EXPECT_EQ(campo->text(), QString::fromLatin1(c.lasciato));
    }
    chiudi(QString::fromLatin1(c.finestra));
  }
}

// The caption a user reads for the field: the label whose buddy it is, the
// label of its row in a form, the label or check box just before it in its
// row, or, in a grid of fields, the heading over its column. Without "&",
// in lower case.
QString didascalia(QLineEdit* e, QWidget* finestra) {
  auto testo = [](QWidget* w) {
    QString t;
    if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) t = b->text();
    return testo_mostrato(t).toLower();
  };
  for (QLabel* l : finestra->findChildren<QLabel*>())
    if (l->buddy() == e) return testo(l);
  QList<QLayout*> disposizioni = e->parentWidget()->findChildren<QLayout*>();
  if (e->parentWidget()->layout()) disposizioni.prepend(e->parentWidget()->layout());
  for (QLayout* d : disposizioni) {
    const int i = d->indexOf(e);
    if (i < 0) continue;
    if (auto* f = qobject_cast<QFormLayout*>(d)) return f->labelForField(e) ? testo(f->labelForField(e)) : QString();
    if (auto* g = qobject_cast<QGridLayout*>(d)) {
      int r, c, rs, cs;
      g->getItemPosition(i, &r, &c, &rs, &cs);
      auto cella = [g](int riga, int colonna) -> QWidget* {
        QLayoutItem* it = riga >= 0 && colonna >= 0 ? g->itemAtPosition(riga, colonna) : nullptr;
        return it ? it->widget() : nullptr;
      };
      QWidget* prima = cella(r, c - 1);
      if (!testo(prima).trimmed().isEmpty()) return testo(prima);
      // A heading over a column of fields.
      for (int su = r - 1; su >= 0; --su) {
        QWidget* w = cella(su, c);
        if (!testo(w).trimmed().isEmpty()) return testo(w);
        if (!qobject_cast<QLineEdit*>(w)) break;
      }
      return {};
    }
    if (i > 0 && d->itemAt(i - 1)->widget()) return testo(d->itemAt(i - 1)->widget());
    return {};
  }
  return {};
}

// What a field is for, by its caption or its name: an amount, a quantity, a
// price, a percentage, a count or a measure, a document or sheet number.
bool per_un_numero(const QString& didascalia, const QString& nome) {
  static const QRegularExpression parole(
      QStringLiteral(R"((^|[^a-z])(numero|n\.|nr\.|quantit|importo|prezzo|sconto|aliquota|imponibile|imposta|)"
                     R"(colonne|righe|margin|sinistro|destro|superiore|inferiore|larghezza|lunghezza|altezza|)"
                     R"(salto|copie|progr|fogli|listino|dare|avere|valore|peso|colli|giorni)|%|^[xy]:)"));
  static const QRegularExpression nomi(
      QStringLiteral("^(quantita|prezzo|importo|sconto|imponibile|importoiva|aliquota|dare|avere|nfatt)"),
      QRegularExpression::CaseInsensitiveOption);
  return parole.match(didascalia).hasMatch() || nomi.match(nome).hasMatch();
}

// Every edit field of every window and of the dialogs the windows open that
// is for a number is a number field, and takes nothing but its number: a
// field is for a number by its caption or its name, by the number it shows
// when its window opens, or because the table below names it (a cell the
// user unlocks first). Each number field, empty or not, gets a letter and a
// Space over its whole text selected: two beeps, and the field shows what it
// showed. Codes made of digits (VAT numbers, postcodes, accounts, VAT and
// article codes, C.A.F. numbers, bar codes) are plain fields and named as
// such. The field of a spin box or of a combo box is theirs; a date is the
// date field's.
TEST_F(FinestreProgramma, EveryFieldThatHoldsANumberIsANumberField) {
  // Number fields found by neither caption nor name nor text: window, field.
  const std::set<std::pair<QString, QString>> numeri = {
      {"MCFA", "text7"},          {"MCFA", "imponibile(0)"},  {"MCFA", "importoiva(0)"},
      {"mcfv", "imponibile(0)"},  {"mcfv", "importoiva(0)"},  {"mcco", "imponibile(0)"},
      {"mcco", "importoiva(0)"},  {"NUMERAZ", "text10"},      {"NUMERAZ", "text11"},
      {"NUMERAZ", "text20"},      {"NUMERAZ", "text21"},      {"MCFA", "Text2"},
      {"MCMG", "TEXT2"},          {"MCMG", "dare(0)"},        {"MCMG", "avere(0)"},
      {"REGMOVM", "text3"},       {"REGSCA", "Text2"},
  };
  // Codes made of digits: window ("" for any), field.
  const std::set<std::pair<QString, QString>> codici = {
      {"ETIC", "text50"},     // the bar code
      {"REGDATI", "text4"},   // the VAT number
      {"ELENCO", "text8"},    // the C.A.F. registration
      // Invoice and note numbers of the communication, texts as typed.
      {"ELENCO", "Text704"},  {"ELENCO", "Text708"}, {"ELENCO", "Text816"},
      {"rtiva", "Text1(0)"},  {"rtiva", "Text1(1)"}, {"rtiva", "Text1(2)"}, {"rtiva", "Text1(3)"},  // VAT codes
  };
  // The states of a window that show more fields: the buttons to click.
  const Stato altri_stati[] = {
      {"ETIC", {"Option12"}},  // the single label: its row and column
      {"ETIC", {"Option11"}},  // a sheet of its own height
  };
  const QRegularExpression numero(QStringLiteral(R"(^\s*[+-]?[0-9][0-9.]*(,[0-9]+)?\s*$)"));
  QStringList difetti;
  std::set<std::pair<QString, QString>> visti;
  auto guarda = [&](const QString& nome, QWidget* w) {
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
      const QString campo = e->objectName();
      const QString detto = campo.isEmpty() ? nome_di(e) : campo;
      if (!in_una_pagina(e, w) || e->window() != w->window()) continue;
      if (e->isReadOnly() && !numeri.count({nome, campo})) continue;
      if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget())) continue;
      if (qobject_cast<CampoData*>(e) || !e->inputMask().isEmpty()) continue;
      visti.insert({nome, campo});
      if (codici.count({nome, campo}) || codici.count({QString(), campo})) continue;
      auto* n = qobject_cast<CampoSelezionato*>(e);
      const bool e_numero = n && n->e_numero();
      const QString cosa = didascalia(e, w);
      if (!e_numero) {
        if (numero.match(e->text()).hasMatch() || numeri.count({nome, campo}) || per_un_numero(cosa, campo))
          difetti << QStringLiteral("%1 %2 \"%3\" (%4): a plain field").arg(nome, detto, e->text(), cosa);
        continue;
      }
      // A letter and a Space over the whole text, the field unlocked and
      // enabled as the window would. A field the window keeps the focus out
      // of for now (a record not yet chosen) takes no key.
      const bool sola_lettura = e->isReadOnly(), abilitato = e->isEnabled();
      e->setReadOnly(false);
      e->setEnabled(true);
      mostra_pagina_di(e, w);
      e->setFocus(Qt::MouseFocusReason);
      if (QApplication::focusWidget() != e) {
        e->setEnabled(abilitato);
        e->setReadOnly(sola_lettura);
        continue;
      }
      const QString prima = e->text();
      const int beep_prima = msg.beeps;
      e->selectAll();
      premi(e, Qt::Key_X, QStringLiteral("x"));
      premi(e, Qt::Key_Space, QStringLiteral(" "));
      if (e->text() != prima || msg.beeps - beep_prima != 2)
        difetti << QStringLiteral("%1 %2 \"%3\" (%4): a letter and a Space give \"%5\", %6 beeps")
                       .arg(nome, detto, prima, cosa, e->text())
                       .arg(msg.beeps - beep_prima);
      if (e->text() != prima) e->setText(prima);
      e->setEnabled(abilitato);
      e->setReadOnly(sola_lettura);
    }
  };
  for (const QString& nome : finestre_registrate()) {
    QWidget* w = apri(nome);
    if (!w) continue;
    porta_davanti(w);
    guarda(nome, w);
    for (const Stato& s : altri_stati) {
      if (nome != QLatin1String(s.finestra)) continue;
      for (const char* b : s.clic)
        if (auto* pulsante = w->findChild<QAbstractButton*>(QLatin1String(b))) pulsante->click();
      esegui_eventi();
      guarda(nome, w);
    }
    chiudi(nome);
  }
  // The dialogs that windows build and show themselves: the print preview.
  {
    stampa::Superficie s;
    s.anteprima(true);
    s.inizio_documento();
    s.testo_in(QRectF(10, 10, 50, 5), QStringLiteral("Prova"), 0);
    s.fine_documento();
    ANTEP anteprima(s);
    anteprima.show();
    porta_davanti(&anteprima);
    guarda(QStringLiteral("ANTEP"), &anteprima);
  }
  for (const auto& n : numeri)
    if (!visti.count(n)) difetti << QStringLiteral("%1 %2 not found").arg(n.first, n.second);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// A field that refuses what it holds as it is left, as the windows' handlers
// refuse a value: a beep and the focus given back through rimetti_focus.
class RifiutoAllUscita : public QObject {
 public:
  explicit RifiutoAllUscita(QLineEdit* campo) : QObject(campo), campo_(campo) { campo->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != campo_ || e->type() != QEvent::FocusOut) return false;
    messaggi().beep();
    rimetti_focus(campo_);
    return true;  // the window's own handlers of the field do not run
  }

 private:
  QLineEdit* campo_;
};

// The fields of page `pagina` of `schede` that a click gives the focus to,
// once unlocked and enabled as the window would (a record chosen, a number
// entered).
QList<QLineEdit*> campi_della_pagina(QTabWidget* schede, int pagina, const QWidget* finestra) {
  QList<QLineEdit*> campi;
  QWidget* p = schede->widget(pagina);
  for (QLineEdit* e : p->findChildren<QLineEdit*>())
    if ((e->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus && !e->focusProxy() && e->isVisibleTo(p) &&
        in_una_pagina(e, finestra) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
        !qobject_cast<QComboBox*>(e->parentWidget()))
      campi << e;
  return campi;
}

// Every window whose fields stand on pages: a field of one page refuses what
// it holds, its page and the others open and the field unlocked as the
// window would; the user clicks the tab of another page, then where a field
// of that page stands (or the middle of a page without fields; a button
// shown there instead is not pressed), and types a digit. The refusing
// field's page stays in front or comes back, the focus is in sight after
// each step and stays in the refusing field, the digit goes into it or
// beeps, and no field of a page not shown changes.
TEST_F(FinestreProgramma, AFieldThatRefusesKeepsItsPageInFront) {
  QStringList difetti;
  std::set<QString> provate;
  for (const QString& nome : finestre_registrate()) {
    QPointer<QWidget> w = apri(nome);
    if (!w) continue;
    porta_davanti(w);
    for (QTabWidget* schede : w->findChildren<QTabWidget*>()) {
      if (!w) break;
      if (!in_una_pagina(schede, w) || schede->window() != w->window() || schede->count() < 2) continue;
      // The first page with a field, and the next page.
      int da = 0;
      while (da < schede->count() && campi_della_pagina(schede, da, w).isEmpty()) ++da;
      if (da == schede->count()) continue;
      const int a = da + 1 < schede->count() ? da + 1 : 0;
      const QString dove = QStringLiteral("%1 %2 pages %3 and %4").arg(nome, nome_di(schede)).arg(da).arg(a);
      const bool schede_abilitate = schede->isEnabled();
      schede->setEnabled(true);
      std::vector<bool> abilitate;
      for (int i = 0; i < schede->count(); ++i) {
        abilitate.push_back(schede->isTabEnabled(i));
        schede->setTabEnabled(i, true);
      }
      schede->setCurrentIndex(a);
      esegui_eventi();
      const QList<QLineEdit*> altri = campi_della_pagina(schede, a, w);
      QWidget* bersaglio = altri.isEmpty() ? schede->widget(a) : altri.first();
      const QPoint punto = bersaglio->mapTo(w, bersaglio->rect().center());
      schede->setCurrentIndex(da);
      esegui_eventi();
      QLineEdit* campo = campi_della_pagina(schede, da, w).first();
      const bool sola_lettura = campo->isReadOnly(), abilitato = campo->isEnabled();
      campo->setReadOnly(false);
      campo->setEnabled(true);
      campo->setFocus(Qt::MouseFocusReason);
      esegui_eventi();
      if (QApplication::focusWidget() != campo) {
        difetti << QStringLiteral("%1: %2 takes no focus").arg(dove, nome_di(campo));
        continue;
      }
      provate.insert(nome);
      auto* rifiuto = new RifiutoAllUscita(campo);
      QHash<QLineEdit*, QString> testi;
      for (QLineEdit* e : w->findChildren<QLineEdit*>()) testi.insert(e, e->text());
      auto guarda = [&](const QString& passo) {
        QWidget* f = QApplication::focusWidget();
        if (!f || !f->isVisible())
          difetti << QStringLiteral("%1, %2: the focus in %3, not in sight")
                         .arg(dove, passo, f ? nome_di(f) : QStringLiteral("nothing"));
        else if (f != campo)
          difetti << QStringLiteral("%1, %2: the focus in %3, not in the refusing %4")
                         .arg(dove, passo, nome_di(f), nome_di(campo));
        if (schede->currentIndex() != da)
          difetti << QStringLiteral("%1, %2: page %3 in front").arg(dove, passo).arg(schede->currentIndex());
      };
      QTabBar* barra = schede->tabBar();
      clic_sullo_schermo(w, barra->mapTo(w, barra->tabRect(a).center()));
      esegui_eventi();
      guarda(QStringLiteral("the tab clicked"));
      bool pulsante = false;
      for (QWidget* p = w->childAt(punto); p && p != w; p = p->parentWidget())
        pulsante |= qobject_cast<QAbstractButton*>(p) != nullptr;
      if (!pulsante) {
        clic_sullo_schermo(w, punto);
        esegui_eventi();
        guarda(QStringLiteral("the field clicked"));
      }
      QWidget* fuoco = QApplication::focusWidget();
      const int beep_prima = msg.beeps;
      const QString prima = campo->text();
      if (fuoco) premi(fuoco, Qt::Key_7, QStringLiteral("7"));
      esegui_eventi();
      guarda(QStringLiteral("the digit typed"));
      if (fuoco == campo && campo->text() == prima && msg.beeps == beep_prima)
        difetti << QStringLiteral("%1: the digit neither typed nor refused aloud").arg(dove);
      for (auto i = testi.cbegin(); i != testi.cend(); ++i)
        if (!i.key()->isVisible() && i.key()->text() != i.value())
          difetti << QStringLiteral("%1: %2 on a page not shown changed: \"%3\" to \"%4\"")
                         .arg(dove, nome_di(i.key()), i.value(), i.key()->text());
      delete rifiuto;
      campo->setText(testi.value(campo));
      // The window itself puts the focus on a field of a page not shown:
      // that page comes forward (or, where the field left refuses, its own
      // page comes back).
      if (!altri.isEmpty()) {
        QLineEdit* altro = altri.first();
        const bool altro_abilitato = altro->isEnabled();
        altro->setEnabled(true);
        altro->setFocus();
        esegui_eventi();
        QWidget* f = QApplication::focusWidget();
        if (!f || !f->isVisible())
          difetti << QStringLiteral("%1, the window's focus on %2: the focus in %3, not in sight")
                         .arg(dove, nome_di(altro), f ? nome_di(f) : QStringLiteral("nothing"));
        altro->setEnabled(altro_abilitato);
      }
      campo->setEnabled(abilitato);
      campo->setReadOnly(sola_lettura);
      for (int i = 0; i < schede->count(); ++i) schede->setTabEnabled(i, abilitate[size_t(i)]);
      schede->setEnabled(schede_abilitate);
    }
    chiudi(nome);
  }
  // The windows the users type on pages in: the documents and their
  // revision, the customer and supplier cards, the articles, the parameters.
  for (const char* n : {"EMDOC", "REVDOC", "RIEPDOC", "VARCLI", "VARFORN", "RCLIENTE", "regforn", "VARMAG", "REGMAG",
                        "Parges", "ETIC"})
    if (!provate.count(QLatin1String(n))) difetti << QStringLiteral("%1 not walked").arg(QLatin1String(n));
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// A value no check takes that a user can type into `e`: letters, a date
// that is no date where the field has a mask, nines where it takes a number.
QString valore_rifiutato(const QLineEdit* e) {
  if (!e->inputMask().isEmpty()) return QStringLiteral("99/99/9999");
  for (QString t : {QStringLiteral("zzz"), QStringLiteral("999999999"), QStringLiteral("99999"), QStringLiteral("9")}) {
    int posizione = 0;
    if (!e->validator() || e->validator()->validate(t, posizione) != QValidator::Invalid) return t;
  }
  return e->text();
}

// Every field of every window, unlocked and enabled as the window would (a
// record chosen, a number entered), given a value no check takes
// (valore_rifiutato); then the focus taken
// from it as a click on the window's "Annulla" or on its frame takes it: its
// check does not run (no beep, no message, the focus not taken back from
// "Annulla"), so a value a field refuses never keeps the user in the window.
// A field whose check runs whatever takes the focus away fails here.
TEST_F(FinestreProgramma, AFieldIsNeverCheckedAsTheFocusGoesToAnnullaOrTheFrame) {
  QStringList difetti;
  std::set<QString> provate;
  for (const QString& nome : finestre_registrate()) {
    QPointer<QWidget> w = apri(nome);
    if (!w) continue;
    porta_davanti(w);
    QPointer<QWidget> cornice = cornice_di(w);
    QPointer<QAbstractButton> annulla;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
      if (testo_mostrato(b->text()).compare(QLatin1String("Annulla"), Qt::CaseInsensitive) == 0 &&
          in_una_pagina(b, w))
        annulla = b;
    QList<QPointer<QWidget>> campi;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
      if ((e->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus && !e->focusProxy() && in_una_pagina(e, w) &&
          !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && !qobject_cast<QComboBox*>(e->parentWidget()))
        campi << e;
    for (QComboBox* c : w->findChildren<QComboBox*>())
      if (c->isEditable() && in_una_pagina(c, w)) campi << c;
    for (const QPointer<QWidget>& campo : campi) {
      for (const bool al_pulsante : {true, false}) {
        if (!w || !campo || campo->window() != w->window()) break;
        QWidget* verso = al_pulsante ? static_cast<QWidget*>(annulla.data()) : cornice.data();
        if (!verso || !verso->isEnabled()) continue;
        mostra_pagina_di(campo, w);
        auto* testo = qobject_cast<QLineEdit*>(campo);
        auto* lista = qobject_cast<QComboBox*>(campo);
        const bool abilitato = campo->isEnabled();
        const bool sola_lettura = testo && testo->isReadOnly();
        const QString prima = testo ? testo->text() : lista->currentText();
        campo->setEnabled(true);
        if (testo) testo->setReadOnly(false);
        campo->setFocus(Qt::MouseFocusReason);
        esegui_eventi();
        if (QApplication::focusWidget() != campo && !(lista && lista->isAncestorOf(QApplication::focusWidget()))) {
          campo->setEnabled(abilitato);
          continue;
        }
        provate.insert(nome);
        if (testo)
          testo->setText(valore_rifiutato(testo));
        else
          lista->setEditText(QStringLiteral("zzz"));
        esegui_eventi();
        const size_t mostrati = msg.mostrati.size();
        const int beep = msg.beeps;
        verso->setFocus(Qt::MouseFocusReason);
        esegui_eventi();
        const QString dove = QStringLiteral("%1 %2, the focus to %3")
                                 .arg(nome, campo ? nome_di(campo) : QString(),
                                      al_pulsante ? QStringLiteral("\"Annulla\"") : QStringLiteral("the frame"));
        for (size_t i = mostrati; i < msg.mostrati.size(); ++i)
          difetti << QStringLiteral("%1: told \"%2\"").arg(dove, msg.mostrati[i].testo);
        if (msg.beeps != beep) difetti << QStringLiteral("%1: a beep").arg(dove);
        if (al_pulsante && campo && QApplication::focusWidget() == campo)
          difetti << QStringLiteral("%1: the focus taken back").arg(dove);
        if (!w || !campo) break;
        if (testo) testo->setText(prima);
        else lista->setEditText(prima);
        if (testo) testo->setReadOnly(sola_lettura);
        campo->setEnabled(abilitato);
        esegui_eventi();
      }
    }
    chiudi(nome);
  }
  // The windows users type in most, and those whose fields check in their
  // own way (the article code, the VAT list's number, the counter sale, the
  // labels' positions, the password).
  for (const char* n : {"MCMG", "EMDOC", "REVDOC", "RCLIENTE", "REGMAG", "VARMAG", "REGMOVM", "MCIF", "RMIVA5",
                        "ELENCO", "DOCDOC", "ETIC", "RIEP"})
    if (!provate.count(QLatin1String(n))) difetti << QStringLiteral("%1 not walked").arg(QLatin1String(n));
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// The rows of the collection windows stand at even steps, the list of open
// instalments hidden as it is when they open.
TEST_F(FinestreProgramma, TheCollectionRowsAreEvenlySpaced) {
  for (const char* nome : {"MCIF", "MCPF"}) {
    SCOPED_TRACE(nome);
    QWidget* w = apri(QString::fromLatin1(nome));
    ASSERT_NE(w, nullptr);
    std::vector<int> y;
    for (int i = 0; QWidget* r = w->findChild<QWidget*>(QStringLiteral("nfatt(%1)").arg(i)); ++i)
      y.push_back(r->mapTo(w, QPoint(0, 0)).y());
    ASSERT_GT(y.size(), 2u);
    for (size_t i = 2; i < y.size(); ++i) EXPECT_EQ(y[i] - y[i - 1], y[1] - y[0]) << "row " << i;
    chiudi(QString::fromLatin1(nome));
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
