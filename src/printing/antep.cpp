#include "printing/antep.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <algorithm>
#include <memory>

#include "core/base/interazione.h"
#include "core/base/misure.h"
#include "core/base/numeri.h"
#include "core/record/parametri.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"
#include "printing/comandi_stampa.h"
#include "shell/aspetto_finestre.h"

namespace tarvo {
namespace {

int px(int twip) { return twip_a_pixel(twip); }
QRect rett(int l, int t, int w, int h) { return QRect(px(l), px(t), px(w), px(h)); }

// Windows colour numbers keep blue in the high byte.
QColor colore_windows(unsigned v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

}  // namespace

ImpostazioniAnteprima& impostazioni_anteprima() {
  static ImpostazioniAnteprima i;
  static const bool registrata = [] {
    // The picture must go before the application does.
    qAddPostRoutine([] { impostazioni_anteprima().sfondo = QPixmap(); });
    return true;
  }();
  (void)registrata;
  return i;
}

// ---- the preview control ----

VistaAnteprima::VistaAnteprima(const stampa::Superficie& superficie, QWidget* parent)
    : QAbstractScrollArea(parent), sup_(superficie) {
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
}

int VistaAnteprima::numero_pagine() const {
  // The last page of a document still being composed is open: not shown.
  const int pagine = sup_.numero_pagine() - (in_composizione_ && sup_.documento_aperto() ? 1 : 0);
  return std::max(1, pagine);
}

void VistaAnteprima::imposta_zoom(double percento) {
  const double z = std::clamp(percento, 10.0, 500.0);
  if (z == zoom_) return;
  zoom_ = z;
  ridisegna();
  Q_EMIT zoom_cambiato(zoom_);
}

void VistaAnteprima::imposta_pagina(int pagina) {
  const int p = std::clamp(pagina, 1, numero_pagine());
  if (p == pagina_ && !immagine_.isNull()) return;
  pagina_ = p;
  ridisegna();
}

void VistaAnteprima::ridisegna() {
  // Only the page shown is drawn, so a long document previews at once.
  const auto& d = sup_.documento();
  const double dpi = 96.0 * zoom_ / 100.0;
  const QSize dim(qRound(d.larghezza_mm / 25.4 * dpi), qRound(d.altezza_mm / 25.4 * dpi));
  immagine_ = QImage(dim, QImage::Format_RGB32);
  immagine_.setDotsPerMeterX(qRound(dpi / 0.0254));
  immagine_.setDotsPerMeterY(qRound(dpi / 0.0254));
  immagine_.fill(Qt::white);
  if (pagina_ - 1 < static_cast<int>(d.pagine.size())) {
    QPainter p(&immagine_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    stampa::disegna_pagina(p, d, d.pagine[pagina_ - 1]);
  }
  aggiorna_barre();
  viewport()->update();
}

void VistaAnteprima::aggiorna_barre() {
  const QSize vp = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, immagine_.width() + 20 - vp.width()));
  verticalScrollBar()->setRange(0, std::max(0, immagine_.height() + 20 - vp.height()));
  horizontalScrollBar()->setPageStep(vp.width());
  verticalScrollBar()->setPageStep(vp.height());
}

void VistaAnteprima::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  aggiorna_barre();
}

void VistaAnteprima::paintEvent(QPaintEvent*) {
  if (immagine_.isNull()) ridisegna();
  QPainter p(viewport());
  const int x = std::max(10, (viewport()->width() - immagine_.width()) / 2) - horizontalScrollBar()->value();
  const int y = 10 - verticalScrollBar()->value();
  p.fillRect(QRect(QPoint(x + 3, y + 3), immagine_.size()), Qt::black);
  p.drawImage(x, y, immagine_);
}

// ---- the window ----

std::function<bool(QPrinter&)>& ANTEP::dialogo_stampante() {
  static std::function<bool(QPrinter&)> f = [](QPrinter& printer) {
    QPrintDialog dlg(&printer, QApplication::activeWindow());
    return dlg.exec() == QDialog::Accepted;
  };
  return f;
}

ANTEP::ANTEP(const stampa::Superficie& superficie, QWidget* parent)
    : QDialog(parent), sup_(superficie) {
  crea_controlli();
  disponi_controlli();
  collega();
  carica();
}

void ANTEP::crea_controlli() {
  setObjectName(QStringLiteral("ANTEP"));
  // The picture of the style lies at the top-left corner over the style's
  // colour (carica), not as the other windows' background.
  setProperty(PROPRIETA_SFONDO_PROPRIO, true);
  setWindowTitle(QStringLiteral("Anteprima di stampa"));
  auto etichetta = [this](const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QLatin1String(nome));
    return l;
  };
  Label2 = etichetta("Label2", QStringLiteral("Zoom"));
  Label3 = etichetta("Label3", QStringLiteral("80"));
  Label4 = etichetta("Label4", QStringLiteral("Pagina"));
  Label1 = etichetta("Label1", QStringLiteral("1"));
  Label5 = etichetta("Label5", QStringLiteral("1/1"));
  Image1 = etichetta("Image1", QString());
  Spin2 = new FrecceSpin(this);
  Spin2->setObjectName(QStringLiteral("Spin2"));
  Spin = new QSpinBox(this);
  Spin->setObjectName(QStringLiteral("Spin"));
  Spin->setRange(1, 1);
  Spin->setValue(1);
  Spin3 = new FrecceSpin(this);
  Spin3->setObjectName(QStringLiteral("Spin3"));
  auto bottone = [this](const char* nome, const QString& testo) {
    auto* b = new QPushButton(testo, this);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
  };
  command1 = bottone("command1", QStringLiteral("&Stampa"));
  Command2 = bottone("Command2", QStringLiteral("S&tampante"));
  command3 = bottone("command3", QStringLiteral("&Annulla"));
  VSPrinter = new VistaAnteprima(sup_, this);
  VSPrinter->setObjectName(QStringLiteral("VSPrinter"));
}

void ANTEP::disponi_controlli() {
  resize(px(11700), px(6645));
  Label2->setGeometry(rett(240, 240, 1215, 225));
  // The boxes wide enough for the zoom ("500") and the page beside their
  // arrows.
  Spin2->setGeometry(rett(240, 510, 900, 285));
  Label3->setGeometry(rett(1170, 540, 495, 255));
  Label4->setGeometry(rett(240, 1200, 1215, 255));
  Spin->setGeometry(rett(240, 1470, 900, 285));
  Label1->setGeometry(rett(1170, 1500, 495, 255));
  Spin3->setGeometry(rett(240, 1920, 900, 285));
  Label5->setGeometry(rett(1170, 1950, 495, 255));
  command1->setGeometry(rett(240, 2760, 1335, 375));
  Command2->setGeometry(rett(240, 3360, 1335, 375));
  command3->setGeometry(rett(240, 3960, 1335, 375));
  Image1->setGeometry(rett(480, 4800, 615, 495));
  VSPrinter->setGeometry(rett(1680, 120, 9975, 6405));
}

void ANTEP::collega() {
  connect(Spin2, &FrecceSpin::freccia, this, [this](int verso) {
    VSPrinter->imposta_zoom(VSPrinter->zoom() + 5 * verso);
    mostra_zoom();
  });
  connect(VSPrinter, &VistaAnteprima::zoom_cambiato, this, [this] { mostra_zoom(); });
  connect(Spin, &QSpinBox::valueChanged, this, [this](int valore) {
    Spin->setMaximum(VSPrinter->numero_pagine());
    VSPrinter->imposta_pagina(valore);
    Label1->setText(formatta(valore, QStringLiteral("###")));
  });
  connect(Spin3, &FrecceSpin::freccia, this, [this](int verso) {
    attesa_ultima_ = in_composizione_ && verso > 0;
    const int pagina = verso < 0 ? 1 : VSPrinter->numero_pagine();
    Spin->setMaximum(std::max(Spin->maximum(), pagina));
    VSPrinter->imposta_pagina(pagina);
    Spin->setValue(pagina);
    Label1->setText(formatta(pagina, QStringLiteral("###")));
  });
  connect(&sup_, &stampa::Superficie::pagine_cambiate, this, &ANTEP::pagine_note);
  // A print that fails leaves the preview open, not printed, so it can be
  // printed again or closed.
  connect(command1, &QPushButton::clicked, this, [this] {
    if (!stampante_pronta()) return;  // said; the preview stays as it was
    if (stampa(nullptr)) accept();
  });
  connect(Command2, &QPushButton::clicked, this, [this] {
    if (!stampante_pronta()) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogo_stampante()(printer)) return;  // the preview stays as it was
    if (stampa(&printer)) accept();
  });
  connect(command3, &QPushButton::clicked, this, &QDialog::reject);
}

// The window opens as tall as the screen's free area and wide enough to show
// the whole width of the page at the zoom (within the free area), never
// smaller than its design.
void ANTEP::dimensiona(double zoom) {
  const QSize libera = area_finestra_propria(*this);
  const auto& d = sup_.documento();
  const int pagina = qRound(d.larghezza_mm / 25.4 * 96.0 * zoom / 100.0);
  const int vista = pagina + 2 * 10 + 3 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                    2 * VSPrinter->frameWidth();
  const int serve = px(1680) + vista + px(120);
  const QSize progetto(px(11700), px(6645));
  resize(std::min(std::max(serve, progetto.width()), std::max(libera.width(), progetto.width())),
         std::max(libera.height(), progetto.height()));
  if (const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect area = schermo->availableGeometry();
    move(area.x() + std::max(0, (area.width() - width()) / 2), area.y() + std::max(0, (area.height() - height()) / 2));
  }
}

void ANTEP::carica() {
  // The picture lies at the top-left corner over the background colour, as
  // a window's picture does: the colour shows only where the picture ends.
  const double stile = param_lettura.stile_sfondo;
  if (stile > 0) {
    sfondo_ = impostazioni_anteprima().sfondo;
    static const unsigned colori[] = {0xF7F0D7, 0xFFD3BD, 0xE0E0E0};
    if (stile == 1 || stile == 2 || stile == 3) {
      QPalette pal = palette();
      pal.setColor(QPalette::Window, colore_windows(colori[static_cast<int>(stile) - 1]));
      setPalette(pal);
      setAutoFillBackground(true);
    }
  }
  // The parameter is a text: the number it begins with ("80", "85%"); an
  // empty or unreadable one opens at full size rather than at the smallest.
  const double zoom = valore_testo(param_lettura.zoom_anteprima);
  VSPrinter->imposta_zoom(zoom > 0 ? zoom : 100);
  dimensiona(VSPrinter->zoom());
  mostra_zoom();
  pagine_note(sup_.numero_pagine());
}

// The zoom in its label and in the box of its arrows.
void ANTEP::mostra_zoom() {
  Label3->setText(formatta(VSPrinter->zoom(), QStringLiteral("###")));
  Spin2->mostra(Label3->text());
}

void ANTEP::pagine_note(int) {
  if (in_composizione_ && !sup_.documento_aperto()) {
    composizione_finita();
    return;
  }
  const int pagine = VSPrinter->numero_pagine();
  Label5->setText(QStringLiteral("1/") + QString::number(pagine));
  Spin->setMaximum(pagine);
}

void ANTEP::composizione_iniziata() {
  in_composizione_ = true;
  attesa_ultima_ = false;
  VSPrinter->in_composizione(true);
  command1->setEnabled(false);
  Command2->setEnabled(false);
  pagine_note(sup_.numero_pagine());
}

void ANTEP::composizione_finita() {
  if (!in_composizione_) return;
  in_composizione_ = false;
  VSPrinter->in_composizione(false);
  pagine_note(sup_.numero_pagine());
  if (attesa_ultima_) {
    attesa_ultima_ = false;
    Q_EMIT Spin3->freccia(1);
  }
}

bool ANTEP::stampa(QPrinter* scelta) {
  // The buttons act on whatever document the surface holds. A PDF file the
  // disk cannot take is told; a failing printer has nothing more to say
  // here than the system already did.
  if (!stampa_su_stampante(sup_, scelta)) return false;
  stampato_ = true;
  return true;
}

void ANTEP::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  if (sfondo_.isNull()) return;
  QPainter p(this);
  p.drawPixmap(0, 0, sfondo_);
}

void ANTEP::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const QRect g = VSPrinter->geometry();
  QRect nuovo = g;
  const int altezza = height() - 2 * g.top();
  if (altezza > 0) nuovo.setHeight(altezza);
  const int larghezza = width() - g.left() - g.top();
  if (larghezza > 0) nuovo.setWidth(larghezza);
  VSPrinter->setGeometry(nuovo);
}

namespace {

// The preview opened while its document is composed, until it is shown to
// the end or the next document starts.
struct Progressiva {
  bool attiva = false;
  QPointer<ANTEP> finestra;
  int documento = 0;  // the surface's document it shows
  QElapsedTimer pausa;
};
Progressiva& progressiva() {
  static Progressiva p;
  return p;
}

void lascia_finestra() {
  Progressiva& p = progressiva();
  delete p.finestra.data();
  p.finestra = nullptr;
}

void pagina_composta(int chiuse) {
  Progressiva& p = progressiva();
  const stampa::Superficie& s = stampa::superficie_stampa();
  if (!p.attiva || !s.in_anteprima() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (chiuse == 1) {
    // A new document: a window left by an earlier one goes.
    lascia_finestra();
    p.finestra = new ANTEP(s, QApplication::activeWindow());
    p.documento = s.numero_documento();
    p.finestra->composizione_iniziata();
    p.finestra->setWindowModality(Qt::ApplicationModal);
    p.finestra->show();
  } else if (!p.finestra || p.finestra->isHidden() || p.documento != s.numero_documento() ||
             p.pausa.elapsed() < 50) {
    return;
  }
  prima_di_attendere();
  QCoreApplication::processEvents();
  p.pausa.start();
}

}  // namespace

void anteprima_progressiva(bool attiva) {
  Progressiva& p = progressiva();
  p.attiva = attiva;
  static const bool collegata = [] {
    QObject::connect(&stampa::superficie_stampa(), &stampa::Superficie::pagina_chiusa, &pagina_composta);
    qAddPostRoutine(&lascia_finestra);
    return true;
  }();
  (void)collegata;
}

bool mostra_anteprima(bool stampabile) {
  Progressiva& p = progressiva();
  if (p.finestra && p.documento == stampa::superficie_stampa().numero_documento()) {
    std::unique_ptr<ANTEP> finestra(p.finestra.data());
    p.finestra = nullptr;
    if (finestra->isHidden()) return false;  // closed before the end: nothing printed
    finestra->composizione_finita();
    finestra->command1->setEnabled(stampabile);
    finestra->Command2->setEnabled(stampabile);
    finestra->exec();
    return finestra->stampato();
  }
  lascia_finestra();
  ANTEP finestra(stampa::superficie_stampa(), QApplication::activeWindow());
  finestra.command1->setEnabled(stampabile);
  finestra.Command2->setEnabled(stampabile);
  finestra.exec();
  return finestra.stampato();
}

bool concludi_report() {
  stampa::Superficie& s = stampa::superficie_stampa();
  stampa::chiudi_report(s);
  if (s.in_anteprima()) return mostra_anteprima();
  if (!s.errore_stampa()) return true;
  // The job failed: for want of a printer (said by stampante_pronta), or on
  // a printer that is there, said here.
  if (stampante_pronta()) mostra_messaggio(MESSAGGIO_STAMPA_NON_RIUSCITA, 48, QStringLiteral("Errore"));
  return false;
}

}  // namespace tarvo
