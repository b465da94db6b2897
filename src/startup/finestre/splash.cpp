/*
 * Shows a frameless start-up picture and tracks its single instance through a guarded pointer
 * shared by the free functions. Closing it, by a key or through chiudi_splash, makes Qt delete the
 * widget, after which the pointer reads as null and no caller has to delete anything.
 */
#include "startup/finestre/splash.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "shell/centratura.h"

namespace tarvo {

namespace {
QPointer<Splash> splash_attivo;
}

Splash::Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("Splash");
  setAttribute(Qt::WA_DeleteOnClose);
  // A plain QWidget takes no keyboard focus by default, and without it keyPressEvent would not be
  // reached.
  setFocusPolicy(Qt::StrongFocus);
  auto* l = new QVBoxLayout(this);
  auto* immagine = new QLabel(this);
  immagine->setObjectName("Immagine");
  immagine->setAlignment(Qt::AlignCenter);
  immagine->setText(QString::fromUtf8(
      "<div style='font-size:28pt;font-weight:bold'>Tarvo 7</div>"
      "<div style='font-size:14pt'>Contabilità Ordinaria Dumeria e PMI</div>"
      "<div style='font-size:10pt'>Versione 7.0.6</div>"));
  l->addWidget(immagine);
  setStyleSheet("Splash { background: #f7f0d7; border: 1px solid #8a7f5a; }");
  setAutoFillBackground(true);
  resize(480, 300);
  centra_finestra(this, 2);
}

void Splash::keyPressEvent(QKeyEvent*) { close(); }

void mostra_splash() {
  // One closed is on its way out (deleted with the next events): a new one.
  if (splash_attivo && !splash_attivo->isVisible()) splash_attivo = nullptr;
  if (!splash_attivo) splash_attivo = new Splash;
  splash_attivo->show();
  splash_attivo->raise();
  // Draws immediately instead of queueing a paint, so the picture does not wait for the event
  // loop.
  splash_attivo->repaint();
  QApplication::processEvents();
}

void chiudi_splash() {
  if (splash_attivo) splash_attivo->close();
}

bool splash_visibile() { return splash_attivo && splash_attivo->isVisible(); }

}  // namespace tarvo
