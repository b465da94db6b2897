#include "accounts/finestre/campo_descrizione.h"

#include <QKeyEvent>

#include "accounts/completa_descrizione.h"

namespace tarvo {

CampoDescrizione::CampoDescrizione(int massimo, QWidget* parent) : QLineEdit(parent) { setMaxLength(massimo); }

void CampoDescrizione::keyPressEvent(QKeyEvent* e) {
  StatoTesto s;
  s.testo = text();
  s.cursore = hasSelectedText() ? selectionStart() : cursorPosition();
  s.lunghezza_selezione = static_cast<int>(selectedText().size());
  if (completa_descrizione(e->key(), e->text(), maxLength(), s)) {
    setText(s.testo);
    if (s.lunghezza_selezione > 0)
      setSelection(s.cursore, s.lunghezza_selezione);
    else
      setCursorPosition(s.cursore);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

}  // namespace tarvo
