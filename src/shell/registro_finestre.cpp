#include "shell/registro_finestre.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <utility>

#include "shell/aspetto_finestre.h"
#include "shell/centratura.h"
#include "shell/finestre_registrate.h"

namespace tarvo {
namespace {

struct Registrazione {
  FabbricaFinestra fabbrica;
  bool figlia_mdi = true;
};

QHash<QString, Registrazione>& registrazioni() {
  static QHash<QString, Registrazione> r;
  return r;
}

std::function<void()>& uscita_installata() {
  static std::function<void()> u;
  return u;
}

// Ends a local event loop when the watched window is hidden or destroyed.
// The hiding that the desktop itself reports (the window minimized) is no
// end: the window is still open.
class AttesaChiusura : public QObject {
 public:
  AttesaChiusura(QWidget* w, QEventLoop& ciclo) : ciclo_(ciclo) {
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, &ciclo_, &QEventLoop::quit);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide && !e->spontaneous()) ciclo_.quit();
    return false;
  }

 private:
  QEventLoop& ciclo_;
};

// The room a frame of the area leaves its content: its title bar and border.
QSize bordo_cornice(const QMdiSubWindow& cornice) {
  const QMargins m = cornice.contentsMargins();
  return {m.left() + m.right(), m.top() + m.bottom()};
}

// A child of the area that hides itself takes its frame along; the frame's
// own hiding of its content while minimized leaves it alone. A child whose
// content grows (options that appear) makes its frame grow with it, within
// the area.
class CorniceSegue : public QObject {
 public:
  CorniceSegue(QWidget* w, QMdiSubWindow* cornice, QMdiArea& area)
      : QObject(cornice), w_(w), cornice_(cornice), area_(area) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::HideToParent)
      QTimer::singleShot(0, this, [this] {
        if (w_ && w_->isHidden() && !cornice_->isMinimized()) cornice_->hide();
      });
    else if (e->type() == QEvent::LayoutRequest && w_ && w_->isVisible())
      QTimer::singleShot(0, this, [this] { segui_contenuto(); });
    return false;
  }

 private:
  void segui_contenuto() {
    if (!w_ || cornice_->isMinimized() || cornice_->isMaximized()) return;
    const QSize serve = w_->minimumSizeHint();
    if (serve.width() <= w_->width() && serve.height() <= w_->height()) return;
    const QSize bordo = bordo_cornice(*cornice_);
    const QSize massima = area_.viewport()->size();
    const QSize nuova = (w_->size().expandedTo(serve) + bordo).boundedTo(massima.expandedTo(cornice_->size()));
    cornice_->resize(nuova);
    // Kept inside the area when it grew past its edge.
    const QPoint p(std::max(0, std::min(cornice_->x(), massima.width() - nuova.width())),
                   std::max(0, std::min(cornice_->y(), massima.height() - nuova.height())));
    cornice_->move(p);
  }

  QPointer<QWidget> w_;
  QMdiSubWindow* cornice_;
  QMdiArea& area_;
};

// Gives every window the program's look the first time it is shown,
// whoever shows it: windows of their own and the children of the area.
class AspettoFinestre : public QObject {
 public:
  AspettoFinestre(QMainWindow& principale) : QObject(&principale), principale_(principale) {
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w == &principale_) return false;
    const Qt::WindowType tipo = w->windowType();
    const bool propria = w->isWindow() && (tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet);
    if (propria || qobject_cast<QMdiSubWindow*>(w->parentWidget())) applica_aspetto(w);
    return false;
  }

 private:
  QMainWindow& principale_;
};

// A window that closes leaves the registry at once, before its deferred
// deletion: a reference that follows at once (a report that closes the
// spreadsheet and fills a new one) builds a new window instead of showing
// the one on its way out.
class UscitaDalRegistro : public QObject {
 public:
  UscitaDalRegistro(QWidget* w, std::function<void()> dimentica) : QObject(w), dimentica_(std::move(dimentica)) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Close) in_chiusura_ = true;
    else if (e->type() == QEvent::Show) in_chiusura_ = false;
    else if (e->type() == QEvent::Hide && in_chiusura_ && dimentica_) std::exchange(dimentica_, nullptr)();
    return false;
  }

 private:
  std::function<void()> dimentica_;
  bool in_chiusura_ = false;
};

}  // namespace

void registra_finestra(const QString& nome, FabbricaFinestra fabbrica, bool figlia_mdi) {
  registrazioni().insert(nome, {std::move(fabbrica), figlia_mdi});
}

bool finestra_registrata(const QString& nome) { return registrazioni().contains(nome); }

QStringList finestre_registrate() {
  QStringList nomi = registrazioni().keys();
  nomi.sort();
  return nomi;
}

void imposta_richiesta_uscita(std::function<void()> uscita) { uscita_installata() = std::move(uscita); }

namespace {

std::function<void(QWidget*)>& suggerimenti_installati() {
  static std::function<void(QWidget*)> s;
  return s;
}

}  // namespace

void imposta_suggerimenti(std::function<void(QWidget* parent)> mostra) { suggerimenti_installati() = std::move(mostra); }

void mostra_suggerimenti_installati(QWidget* parent) {
  if (suggerimenti_installati()) suggerimenti_installati()(parent);
}

RegistroFinestre::RegistroFinestre(QMainWindow& principale, QMdiArea& area)
    : principale_(principale), area_(area) {
  new AspettoFinestre(principale);
}

RegistroFinestre::~RegistroFinestre() {
  if (attesa_) QApplication::restoreOverrideCursor();
}

QWidget* RegistroFinestre::caricata(const QString& nome) const {
  const auto it = istanze_.constFind(nome);
  return it == istanze_.constEnd() ? nullptr : it->data();
}

QWidget* RegistroFinestre::istanza(const QString& nome) {
  QString errore;
  return costruisci(nome, errore);
}

QWidget* RegistroFinestre::costruisci(const QString& nome, QString& errore) {
  if (QWidget* w = caricata(nome)) return w;
  const auto reg = registrazioni().constFind(nome);
  if (reg == registrazioni().constEnd()) return nullptr;
  QWidget* w = nullptr;
  try {
    w = reg->fabbrica();
  } catch (const std::exception& e) {
    errore = QString::fromLocal8Bit(e.what());
    return nullptr;
  } catch (...) {
    errore = QStringLiteral("errore sconosciuto");
    return nullptr;
  }
  if (!w) {
    errore = QStringLiteral("finestra non creata");
    return nullptr;
  }
  if (w->objectName().isEmpty()) w->setObjectName(nome);
  w->setAttribute(Qt::WA_DeleteOnClose);
  istanze_.insert(nome, w);
  new UscitaDalRegistro(w, [this, nome, guardia = QPointer<QWidget>(w)] { dimentica(nome, guardia); });
  return w;
}

void RegistroFinestre::dimentica(const QString& nome, const QWidget* w) {
  if (istanze_.value(nome) != w) return;
  istanze_.remove(nome);
  if (QMdiSubWindow* cornice = cornici_.take(nome)) cornice->hide();
}

void RegistroFinestre::chiudi(const QString& nome) {
  QWidget* w = caricata(nome);
  if (!w || !w->close()) return;
  // A window closed while hidden has no Hide to leave the registry by.
  dimentica(nome, w);
}

int RegistroFinestre::finestre_visibili() {
  // Every visible window of the program counts, also those that were not
  // shown through the registry (the tips window, a window opened by another
  // one): the windows of their own, menus and tooltips aside, and the
  // children of the main window's area, minimized ones included.
  int tutte = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType tipo = w->windowType();
    if (w->isVisible() && tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::Desktop) ++tutte;
  }
  for (QMdiSubWindow* s : area_.subWindowList())
    if (s->isVisible() && (s->isMinimized() || (s->widget() && !s->widget()->isHidden()))) ++tutte;
  return std::max(tutte, finestre_registro_visibili());
}

int RegistroFinestre::finestre_registro_visibili() const {
  int n = principale_.isVisible() ? 1 : 0;
  for (auto it = istanze_.cbegin(); it != istanze_.cend(); ++it) {
    QWidget* w = it->data();
    if (!w) continue;
    // A minimized child hides its content but not its frame.
    QMdiSubWindow* cornice = cornici_.value(it.key());
    if (cornice && cornice->widget() == w) {
      if (cornice->isVisible() && (cornice->isMinimized() || !w->isHidden())) ++n;
    } else if (w->isVisible()) {
      ++n;
    }
  }
  return n;
}

namespace {

// A window that shows what its caller chose (a key left in a global) reads
// it again each time it is shown, through its invokable da_mostrare(); false
// when it found nothing and closed itself.
bool da_mostrare(QWidget* w) {
  if (w->metaObject()->indexOfMethod("da_mostrare()") < 0) return true;
  bool mostra = true;
  QMetaObject::invokeMethod(w, "da_mostrare", Qt::DirectConnection, Q_RETURN_ARG(bool, mostra));
  return mostra;
}

}  // namespace

EsitoApertura RegistroFinestre::mostra(const QString& nome, bool modale, QString& errore) {
  if (!caricata(nome) && !finestra_registrata(nome)) return EsitoApertura::NonDisponibile;
  try {
    QWidget* w = costruisci(nome, errore);
    if (!w) return EsitoApertura::Errore;
    if (!da_mostrare(w)) return EsitoApertura::Mostrata;
    if (modale && !cornici_.value(nome)) mostra_modale(w);
    else mostra_non_modale(nome, w);
  } catch (const std::exception& e) {
    errore = QString::fromLocal8Bit(e.what());
    return EsitoApertura::Errore;
  }
  return EsitoApertura::Mostrata;
}

void adatta_finestra_propria(QWidget* w) {
  if (w->isVisible() || !w->isWindow()) return;
  applica_aspetto(w);
  const QSize prima = w->size();
  adatta_finestra(w, area_finestra_propria(*w), larghezza_per_titolo(*w, w->windowTitle(), true));
  if (w->size() == prima) return;
  const QVariant divisore = w->property(PROPRIETA_DIVISORE);
  if (divisore.isValid()) centra_finestra(w, divisore.toInt(), w->property(PROPRIETA_SCARTO).toInt());
}

void RegistroFinestre::mostra_modale(QWidget* w) {
  if (auto* dialogo = qobject_cast<QDialog*>(w)) {
    if (!dialogo->parentWidget()) dialogo->setParent(&principale_, dialogo->windowFlags() | Qt::Dialog);
    adatta_finestra_propria(dialogo);
    dialogo->exec();
    return;
  }
  if (!w->parentWidget()) w->setParent(&principale_, Qt::Dialog);
  adatta_finestra_propria(w);
  w->setWindowModality(Qt::ApplicationModal);
  QEventLoop ciclo;
  QPointer<QWidget> guardia(w);
  AttesaChiusura attesa(w, ciclo);
  w->show();
  w->raise();
  w->activateWindow();
  if (guardia && guardia->isVisible()) ciclo.exec(QEventLoop::DialogExec);
  if (guardia) guardia->removeEventFilter(&attesa);
}

void RegistroFinestre::mostra_non_modale(const QString& nome, QWidget* w) {
  QMdiSubWindow* cornice = cornici_.value(nome);
  bool nuova = false;
  if (!cornice && !w->parentWidget() && registrazioni().value(nome).figlia_mdi) {
    cornice = area_.addSubWindow(w);
    cornice->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself takes its frame with it.
    QObject::connect(w, &QObject::destroyed, cornice, &QObject::deleteLater);
    new CorniceSegue(w, cornice, area_);
    cornici_.insert(nome, cornice);
    nuova = true;
  } else if (!cornice && !w->parentWidget()) {
    w->setParent(&principale_, Qt::Window);
  }
  if (cornice) {
    if (nuova) {
      // The frame fits the area, with the content scrolling when it is
      // taller or wider, and is wide enough for the whole title.
      applica_aspetto(w);
      const QSize bordo = bordo_cornice(*cornice);
      const QSize dentro = area_.viewport()->size() - bordo;
      const QSize s = adatta_finestra(w, dentro, larghezza_per_titolo(*cornice, w->windowTitle()) - bordo.width());
      cornice->resize(s + bordo);
    }
    w->show();
    cornice->show();
    // The place the window asked for, inside the area rather than the screen.
    if (nuova) centra_in_area(cornice, *w, area_.viewport()->size());
    area_.setActiveSubWindow(cornice);
    return;
  }
  adatta_finestra_propria(w);
  w->show();
  w->raise();
  w->activateWindow();
}

void RegistroFinestre::cursore_attesa(bool attesa) {
  if (attesa == attesa_) return;
  attesa_ = attesa;
  if (attesa) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void RegistroFinestre::disponi_finestre() { area_.cascadeSubWindows(); }

void RegistroFinestre::richiesta_uscita() {
  if (uscita_installata()) uscita_installata()();
  else principale_.close();
}

}  // namespace tarvo
