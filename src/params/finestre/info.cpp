/*
 * Shows two modeless advertising pages and the tips dialog about the next version. mostra_info1
 * and mostra_info3 keep one live page each through a guarded pointer and bring it to the front
 * when asked again. mostra_suggerimenti lets modo_suggerimenti decide between no dialog, a
 * blocking one and one that does not wait. The windows delete themselves on closing, so pointers
 * to them must not be kept unguarded.
 */
#include "params/finestre/info.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/interazione.h"
#include "params/finestre/finestre_info.h"
#include "params/suggerimenti.h"
#include "shell/centratura.h"

namespace tarvo {

namespace {

// The publisher's page of accounting programs, opened by INFO5's picture.
constexpr const char* PAGINA_CATALOGO = "https://www.tarvo.it/programmi/contabilita";

// Qt sets it back to null when the page is destroyed, which WA_DeleteOnClose brings about on
// closing. mostra_info1 then builds a new page; a plain pointer would still point at the deleted
// one.
QPointer<QWidget> info1_attivo;
QPointer<QWidget> info3_attivo;

}  // namespace

PaginaPubblicita::PaginaPubblicita(const char* nome, const QString& titolo, const QString& testo,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QString::fromLatin1(nome));
  setWindowTitle(titolo);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* l = new QVBoxLayout(this);
  auto* area = new QScrollArea(this);
  area->setObjectName("ViewPort1");
  area->setWidgetResizable(true);
  // No parent is needed: setWidget below makes the scroll area its owner.
  auto* pagina = new QLabel(testo);
  pagina->setObjectName("RichTextBox1");
  pagina->setWordWrap(true);
  pagina->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  pagina->setTextFormat(Qt::RichText);
  area->setWidget(pagina);
  l->addWidget(area);
  resize(640, 480);
  move(1, 1);
}

void PaginaPubblicita::keyPressEvent(QKeyEvent* e) {
  // A plain QWidget does not close on Esc by itself, as a QDialog does.
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

// The new page is not recorded in info1_attivo, so mostra_info1 does not know of a page made by
// calling this directly.
QWidget* crea_info1() {
  return new PaginaPubblicita(
      "INFO1", QStringLiteral("Tarvo Magazzino - www.tarvo.it"),
      QString::fromUtf8("<h2>Tarvo Magazzino</h2><p>La gestione del magazzino, dei listini e "
                        "dei documenti di vendita per il negozio e la piccola impresa.</p>"
                        "<p>Informazioni e acquisto su www.tarvo.it</p>"));
}

QWidget* crea_info3() {
  return new PaginaPubblicita(
      "INFO3", QStringLiteral("Tarvo Paghe - www.tarvo.it"),
      QString::fromUtf8("<h2>Tarvo Paghe</h2><p>Cedolini, contributi e adempimenti del "
                        "personale per la piccola impresa.</p>"
                        "<p>Informazioni e acquisto su www.tarvo.it</p>"));
}

QWidget* mostra_info1() {
  if (!info1_attivo) info1_attivo = crea_info1();
  info1_attivo->show();
  info1_attivo->raise();
  return info1_attivo;
}

QWidget* mostra_info3() {
  if (!info3_attivo) info3_attivo = crea_info3();
  info3_attivo->show();
  info3_attivo->raise();
  return info3_attivo;
}

INFO5::INFO5(QWidget* parent) : QDialog(parent) {
  setObjectName("INFO5");
  setWindowTitle(QStringLiteral("Tarvo 8"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_immagine();
  crea_comandi();
  adjustSize();
  centra_finestra(this, 2);
}

void INFO5::crea_immagine() {
  auto* immagine = new QToolButton(this);
  immagine->setObjectName("Image1");
  immagine->setFixedSize(700, 400);
  immagine->setCursor(Qt::PointingHandCursor);
  immagine->setText(QString::fromUtf8("Tarvo 8 Contabilità Ordinaria\n\nLa nuova versione è disponibile:\n"
                                      "scopri le novità nel catalogo dei programmi di contabilità."));
  immagine->setStyleSheet("QToolButton { background: #f7f0d7; font-size: 16pt; }");
  layout()->addWidget(immagine);
  connect(immagine, &QToolButton::clicked, this, &INFO5::Image1_click);
}

void INFO5::crea_comandi() {
  Check1_ = new QCheckBox(QString::fromUtf8("Non mostrare più in futuro"), this);
  Check1_->setObjectName("Check1");
  layout()->addWidget(Check1_);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("command1");
  layout()->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &INFO5::command1_click);
}

void INFO5::Image1_click() { avviatore().apri(QString::fromLatin1(PAGINA_CATALOGO)); }

// The check box counts only on this path: ticking it and leaving with Esc writes no marker.
void INFO5::command1_click() {
  // Nothing is said of a marker not written: the window only shows again.
  if (Check1_->isChecked()) (void)scrivi_marcatore_suggerimenti();
  close();
}

void mostra_suggerimenti(QWidget* parent) {
  switch (modo_suggerimenti()) {
    case ModoSuggerimenti::Nessuno:
      return;
    case ModoSuggerimenti::Modale: {
      auto* w = new INFO5(parent);
      // Returns when the dialog is done. With WA_DeleteOnClose, Qt has deleted it by then, so w
      // must not be used after this line.
      w->exec();
      return;
    }
    case ModoSuggerimenti::NonModale: {
      auto* w = new INFO5(parent);
      w->setModal(false);
      // Returns at once; the dialog lives on by itself and is freed when it closes.
      w->show();
      return;
    }
  }
}

}  // namespace tarvo
