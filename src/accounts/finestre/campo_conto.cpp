#include "accounts/finestre/campo_conto.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include "accounts/finestre/ricerca.h"
#include "core/base/globali.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

CampoConto::CampoConto(const VarianteCampo& variante, const OpzioniCampo& opzioni, QWidget* parent)
    : QLineEdit(parent), variante_(variante), opzioni_(opzioni) {
  setMaxLength(30);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
}

// The window that holds the field: its top-level window, or the form shown
// inside a frame of the main window's area.
QWidget* CampoConto::finestra_del_campo() {
  QWidget* w = this;
  while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    w = w->parentWidget();
  return w;
}

void CampoConto::tasto_f5() {
  testo_ricerca = text();
  clear();
  apri_lista_ricerca(nome_lista(variante_.lista), this);
  // The lists with the city hand the name back padded to its width: the
  // field shows the name alone (the look-up by name ignores the blanks).
  QString nome = scelta_ricerca;
  while (nome.endsWith(u' ')) nome.chop(1);
  setText(nome);
  dopo_lista();
}

void CampoConto::tasto_f9() {
  if (opzioni_.f9_svuota) clear();
  apri_lista_ricerca(QStringLiteral("RICERCAF"), this);
  setText(scelta_ricerca);
  dopo_lista();
}

void CampoConto::dopo_lista() {
  Q_EMIT lista_chiusa();
  if (opzioni_.cerca_dopo_lista) Q_EMIT ricerca_richiesta();
}

void CampoConto::focusInEvent(QFocusEvent* e) {
  mostra_aiuto_f5();
  QLineEdit::focusInEvent(e);
}

void CampoConto::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A pick-list or a popup taking the focus for a while is not a leaving.
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  azzera_riga_aiuto();
  // A window that closes, or is left for its "Annulla", takes the focus from
  // its field: no look-up then.
  if (campo_lasciato(this, e->reason())) Q_EMIT ricerca_richiesta();
}

void CampoConto::keyPressEvent(QKeyEvent* e) {
  const int k = e->key();
  if (k == Qt::Key_F5) {
    tasto_f5();
    return;
  }
  if (k == Qt::Key_F9 && opzioni_.f9) {
    tasto_f9();
    return;
  }
  if (k == Qt::Key_Escape && opzioni_.esc_chiude) {
    finestra_del_campo()->close();
    return;
  }
  if ((k == Qt::Key_Return || k == Qt::Key_Enter) && opzioni_.invio_cerca) Q_EMIT ricerca_richiesta();
  if (completa_nel_campo(this, [&](StatoTesto& s) { return completa_nome_conto(variante_, k, e->text(), s); }))
    return;
  QLineEdit::keyPressEvent(e);
}

bool completa_nel_campo(QLineEdit* campo, const std::function<bool(StatoTesto&)>& completa) {
  StatoTesto s;
  s.testo = campo->text();
  s.cursore = campo->hasSelectedText() ? campo->selectionStart() : campo->cursorPosition();
  s.lunghezza_selezione = static_cast<int>(campo->selectedText().size());
  if (!completa(s)) return false;
  campo->setText(s.testo);
  if (s.lunghezza_selezione > 0)
    campo->setSelection(s.cursore, s.lunghezza_selezione);
  else
    campo->setCursorPosition(s.cursore);
  return true;
}

}  // namespace tarvo
