/*
 * Turns the lines of an entry into one verdict. Faults are looked for rule by rule and not line by
 * line, so a late line that breaks the first rule is told before an early one that breaks the
 * second. The totals are compared only when no line failed.
 */
#include "core/servizi/verifica_quadratura.h"

#include "core/base/numeri.h"
#include "core/base/valuta.h"

namespace tarvo {
namespace {

EsitoQuadratura errore(int riga, int colonna, const char* testo) {
  EsitoQuadratura e;
  e.valida = false;
  e.riga = riga;
  e.colonna = colonna;
  e.messaggio = QString::fromUtf8(testo);
  e.titolo = QStringLiteral("Errore");
  return e;
}

}  // namespace

EsitoQuadratura verifica_quadratura(const std::vector<RigaQuadratura>& righe) {
  const int n = static_cast<int>(righe.size());
  for (int i = 0; i < n; ++i)
    if (righe[i].conto.isEmpty() && (righe[i].dare != 0 || righe[i].avere != 0))
      return errore(i, 1, "E' STATO INSERITO UN IMPORTO MA NON IL CONTO");
  for (int i = 0; i < n; ++i)
    if (!righe[i].conto.isEmpty() && righe[i].dare == 0 && righe[i].avere == 0)
      return errore(i, 2, "E' STATO INSERITO UN CONTO MA NON L'IMPORTO");
  for (int i = 0; i < n; ++i)
    if (righe[i].dare != 0 && righe[i].avere != 0)
      return errore(i, 2, "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE");

  // Amounts become Valuta before they are added, so the rounding of doubles cannot build up and
  // make equal columns differ. No lines at all give two zero totals, which balance.
  Valuta dare, avere;
  for (const RigaQuadratura& r : righe) {
    dare += Valuta::da_double(r.dare);
    avere += Valuta::da_double(r.avere);
  }
  EsitoQuadratura e;
  if (dare != avere) {
    e.valida = false;
    // The smaller total is taken from the larger, so 100 against 120 gives 20.00 without a sign.
    e.differenza = formatta((dare > avere ? dare - avere : avere - dare).a_double(), QStringLiteral("0.00"));
    e.messaggio = e.differenza;
    e.titolo = QStringLiteral("SBILANCIO");
  }
  return e;
}

}  // namespace tarvo
