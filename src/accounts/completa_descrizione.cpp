#include "accounts/completa_descrizione.h"

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/archivi/procedure.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/percorso.h"

namespace tarvo {
namespace {

// The first remembered description that begins with `digitato` ignoring
// case; empty when one equals it or none begins so.
QString proposta(const QString& digitato) {
  QString trovata;
  apri_dx();
  if (stato_archivio != vmx::OK) return trovata;
  bool uguale = false;
  vmx::Status st = posiziona(han_dx, 1, digitato, dx_lettura, uguale);
  if (st == vmx::OK && !uguale)
    st = percorri_da(han_dx, 1, vmx::GET_SUCCESSIVO, dx_lettura, [&] {
      const QString& d = dx_lettura.descrizione;
      if (d.size() < digitato.size() || d.left(digitato.size()).compare(digitato, Qt::CaseInsensitive) != 0)
        return true;
      trovata = d;
      return false;
    });
  // A description the list could not be read for is not proposed.
  if (!esito_archivio(st, OP_LETTURA, 52, 2448)) trovata.clear();
  chiudi_dx();
  stato_archivio = st;
  return trovata;
}

}  // namespace

bool completa_descrizione(int tasto, const QString& carattere, int massimo, StatoTesto& s) {
  return completa_digitazione(tasto, carattere, massimo, s, [massimo](const QString& digitato) {
    // Cut to the field; one no longer than the typed text proposes nothing.
    const QString d = proposta(digitato).left(massimo);
    return d.size() > digitato.size() ? d : QString();
  });
}

}  // namespace tarvo
