/*
 * Holds the pieces the warehouse reports build on: article filtering, column text, cent rounding
 * and the article walk. percorri_articoli opens and closes archive 14 itself and hands the records
 * on through a callback. The other helpers touch no archive, so they also work once it is closed.
 */
#include "warehouse/stampe_magazzino.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/magazzino.h"
#include "core/record/percorso.h"
#include "platform/print/report.h"
#include "platform/recman/lettura.h"
#include "platform/recman/vmx.h"

namespace tarvo {

namespace {

bool stampe_campo_uguale(const QString& filtro, const QString& valore) {
  return filtro.isEmpty() || filtro.toUpper() == valore.toUpper();
}

}  // namespace

bool FiltroArticoli::passa(const RecArticolo& a) const {
  return stampe_campo_uguale(categoria, a.categoria) && stampe_campo_uguale(libero1, a.campo_libero1) &&
         stampe_campo_uguale(libero2, a.campo_libero2);
}

QString numero_in_colonna(double valore, const QString& modello, int larghezza) {
  return stampa::a_destra(formatta(valore, modello), larghezza);
}

QString testo_in_colonna(const QString& testo, int larghezza) {
  return testo.leftJustified(larghezza, QLatin1Char(' '), true);
}

Valuta cent_stampati(double valore) { return Valuta::da_double(arrotonda_cent(valore)); }

bool percorri_articoli(int16_t posizione, const std::function<void(const RecArticolo&)>& prendi) {
  apri_magazzino();
  if (han_ma == 0) return false;
  vmx::LetturaALotti lotto;
  // One record is refilled at every step, so `prendi` must copy what it wants to keep.
  RecArticolo a;
  const vmx::Status st = percorri(han_ma, 0, a, [&] {
    lotto.riga();
    prendi(a);
  });
  // The outcome is taken before closing, and the close runs even when the read failed.
  const bool intero = esito_archivio(st, OP_LETTURA, 14, posizione);
  chiudi_magazzino();
  return intero;
}

}  // namespace tarvo
