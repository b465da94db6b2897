/*
 * Implements the article code field with its pick-lists, its hint line and the look-up its windows
 * share. A function key hands the typed text over in testo_ricerca, and the list hands its choice
 * back in scelta_ricerca. Leaving the field or closing a list only emits a signal; the window then
 * decides what to check, usually through leggi_articolo_del_campo.
 */
#include "warehouse/finestre/campo_articolo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/magazzino.h"
#include "shell/menu_popup.h"
#include "shell/riga_aiuto.h"
#include "warehouse/articoli.h"
#include "warehouse/finestre/liste_articoli.h"
#include "shell/fuoco.h"

namespace tarvo {

namespace {

// Holds the replacement for the list windows. An empty function, as at the start or after nullptr,
// means the real windows are opened.
AperturaListeArticoli& apertura_sostituita() {
  static AperturaListeArticoli a;
  return a;
}

}  // namespace

void imposta_apertura_liste_articoli(AperturaListeArticoli apertura) { apertura_sostituita() = std::move(apertura); }

void apri_lista_articoli(const QString& nome, QWidget* parent) {
  if (apertura_sostituita()) {
    apertura_sostituita()(nome);
    return;
  }
  // Emptied first, so that closing a list without a choice cannot hand back the one made earlier.
  // The replacement path returns before this and has to set the choice itself.
  scelta_ricerca.clear();
  if (nome == QLatin1String("ricercam7")) {
    ricercam7 w(parent);
    w.exec();
  } else if (nome == QLatin1String("ricercam") || nome == QLatin1String("ricercam2")) {
    ListaArticoli w(nome == QLatin1String("ricercam"), parent);
    w.exec();
  }
}

bool leggi_articolo_del_campo(CampoArticolo* campo, QLabel* descrizione) {
  azzera_riga_aiuto();
  if (campo->text().isEmpty()) return false;
  const Ricerca r = leggi_articolo(campo->text());
  if (!r.trovato()) {
    if (r.assente()) messaggi().beep();  // a failure was told
    rimetti_focus(campo);
    return false;
  }
  descrizione->setText(ma_lettura.descrizione);
  return true;
}

CampoArticolo::CampoArticolo(TastiArticolo tasti, QWidget* parent) : QLineEdit(parent), tasti_(tasti) {
  setMaxLength(13);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
}

void CampoArticolo::apri_lista(const QString& nome) {
  // The text has to be saved before clear() empties the field, and the choice set before the
  // signal, because the connected slots read the field's text.
  testo_ricerca = text();
  clear();
  apri_lista_articoli(nome, window());
  setText(scelta_ricerca);
  Q_EMIT lista_chiusa();
}

// The timer's existence is the switch itself: keyPressEvent starts it only if it is there.
// Switching on twice keeps the same timer, so its connection is not doubled.
void CampoArticolo::imposta_senza_invio(bool attivo) {
  if (!attivo) {
    delete fine_lettura_;
    fine_lettura_ = nullptr;
    return;
  }
  if (fine_lettura_) return;
  fine_lettura_ = new QTimer(this);
  fine_lettura_->setSingleShot(true);
  fine_lettura_->setInterval(100);
  connect(fine_lettura_, &QTimer::timeout, this, [this] {
    // Focus and text may have changed during the pause, so both are tested again. Moving the focus
    // runs focusOutEvent, which can then ask for the check of the code.
    if (hasFocus() && !text().isEmpty()) focusNextChild();
  });
}

void CampoArticolo::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (tasti_ == TastiArticolo::Nessuno) return;
  if (tasti_ == TastiArticolo::F5F6F7)
    mostra_aiuto_f5_f6_f7();
  else
    mostra_aiuto_f5();
}

void CampoArticolo::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A popup or a switch to another window takes the focus only for a while, so the hint stays and
  // no check is asked for.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  if (tasti_ != TastiArticolo::Nessuno) azzera_riga_aiuto();
  // Only when left for another field of its window (a page change that hides
  // it too): never as its window closes or goes to "Annulla", nor for a click
  // on its frame.
  if (campo_lasciato(this, e->reason())) Q_EMIT controllo_richiesto();
}

void CampoArticolo::keyPressEvent(QKeyEvent* e) {
  if (tasti_ == TastiArticolo::Nessuno) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  switch (e->key()) {
    case Qt::Key_F5:
      apri_lista(QStringLiteral("ricercam"));
      return;
    case Qt::Key_F6:
      apri_lista(QStringLiteral("ricercam2"));
      return;
    case Qt::Key_F7:
      if (tasti_ == TastiArticolo::F5F6F7) {
        apri_lista(QStringLiteral("ricercam7"));
        return;
      }
      // Without the configurable search, F7 goes on to QLineEdit like an ordinary key.
      break;
    default:
      break;
  }
  QLineEdit::keyPressEvent(e);
  // Each printable character restarts the pause: keys at 0, 30 and 60 ms let it end at 160 ms.
  // Enter and Backspace do not start it.
  if (fine_lettura_ && !e->text().isEmpty() && e->text().at(0).isPrint()) fine_lettura_->start();
}

}  // namespace tarvo
