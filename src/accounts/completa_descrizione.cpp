#include "accounts/completa_descrizione.h"

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/archivi/procedure.h"
#include "core/record/parametri.h"

namespace tarvo {
namespace {

void alla_fine(StatoTesto& s, const QString& testo) {
  s.testo = testo;
  s.cursore = static_cast<int>(testo.size());
  s.lunghezza_selezione = 0;
}

// The first remembered description that begins with `digitato` ignoring
// case; empty when one equals it or none begins so.
QString proposta(const QString& digitato) {
  QString trovata;
  apri_dx();
  if (stato_archivio != vmx::OK) return trovata;
  if (leggi(han_dx, 1, vmx::GET_UGUALE, digitato, dx_lettura) != vmx::OK) {
    while (leggi_posizione(han_dx, 1, vmx::GET_SUCCESSIVO, dx_lettura) == vmx::OK) {
      const QString& d = dx_lettura.descrizione;
      if (d.size() >= digitato.size() && d.left(digitato.size()).compare(digitato, Qt::CaseInsensitive) == 0) {
        trovata = d;
        break;
      }
    }
  }
  const vmx::Status st = stato_archivio;
  chiudi_dx();
  stato_archivio = st;
  return trovata;
}

}  // namespace

bool completa_descrizione(int tasto, const QString& carattere, int massimo, StatoTesto& s) {
  if (param_lettura.completamento_descrizioni != 1) return false;
  const QString t = s.testo;
  if (s.cursore < t.size()) return false;
  if (tasto == Qt::Key_Backspace) {
    if (t.isEmpty()) return false;
    alla_fine(s, t.left(t.size() - 1));
    return true;
  }
  if (tasto == Qt::Key_Tab || tasto == Qt::Key_Backtab || tasto == Qt::Key_Return || tasto == Qt::Key_Enter)
    return false;
  if (carattere.isEmpty() || !carattere.at(0).isPrint()) return false;
  if (t.size() + carattere.size() > massimo) return false;

  const QString digitato = t + carattere;
  alla_fine(s, digitato);
  if (digitato.size() < 3) return true;
  const QString d = proposta(digitato).left(massimo);
  if (d.size() <= digitato.size()) return true;
  s.testo = d;
  s.cursore = static_cast<int>(digitato.size());
  s.lunghezza_selezione = static_cast<int>(d.size() - digitato.size());
  return true;
}

}  // namespace tarvo
