/*
 * Offers each key to the completion first and lets the line edit handle it only when declined;
 * maxLength() carries the constructor's limit to the completion.
 */
#include "accounts/finestre/campo_descrizione.h"

#include <QKeyEvent>

#include "accounts/completa_descrizione.h"
#include "accounts/finestre/campo_conto.h"

namespace tarvo {

CampoDescrizione::CampoDescrizione(int massimo, QWidget* parent) : QLineEdit(parent) { setMaxLength(massimo); }

void CampoDescrizione::keyPressEvent(QKeyEvent* e) {
  if (completa_nel_campo(this, [&](StatoTesto& s) { return completa_descrizione(e->key(), e->text(), maxLength(), s); }))
    return;
  QLineEdit::keyPressEvent(e);
}

}  // namespace tarvo
