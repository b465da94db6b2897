#include "vat/posizione_iva.h"

#include <QHash>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"

namespace tarvo::iva {
namespace {

QString due_cifre(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Every record of an archive in primary-key order. A read that fails is
// told at once (read, `archivio`, `posizione`) and clears *letta, when given:
// the figure summed is then only a part.
template <class R, class F>
void scorri(vmx::Handle h, R& r, int16_t archivio, int16_t posizione, bool* letta, F&& f) {
  if (!esito_archivio(percorri(h, 0, r, [&] { f(r); }), OP_LETTURA, archivio, posizione) && letta) *letta = false;
}

// A keyed read that answers whether the record is there; a read that fails
// is told (read, `archivio`, `posizione`) and clears *letta, when given.
bool trovato(vmx::Status st, int16_t archivio, int16_t posizione, bool* letta) {
  if (st == vmx::OK) return true;
  if (st != vmx::NON_TROVATO && st != vmx::FINE && !esito_archivio(st, OP_LETTURA, archivio, posizione) && letta)
    *letta = false;
  return false;
}

}  // namespace

PeriodoIva periodo_mese(int mese) {
  PeriodoIva p;
  const QString mm = due_cifre(mese);
  p.mesi = {mm};
  p.inizio = anno_lavoro + mm + QStringLiteral("01");
  p.fine = anno_lavoro + mm + QStringLiteral("31");
  p.slot_saldo = mese == 1 ? 13 : mese - 1;
  p.slot_risultato = mese;
  return p;
}

PeriodoIva periodo_trimestre(int trimestre) {
  PeriodoIva p;
  const int primo = (trimestre - 1) * 3 + 1;
  for (int m = primo; m < primo + 3; ++m) p.mesi << due_cifre(m);
  p.inizio = anno_lavoro + due_cifre(primo) + QStringLiteral("01");
  p.fine = anno_lavoro + due_cifre(primo + 2) + QStringLiteral("31");
  p.slot_saldo = trimestre == 1 ? 13 : trimestre - 1;
  p.slot_risultato = trimestre;
  return p;
}

std::array<double, 14> leggi_saldi_iva(int16_t posizione, bool* letti) {
  std::array<double, 14> out{};
  apri_saldi_iva();
  const vmx::Status st = leggi(han_si, 0, vmx::GET_UGUALE, QStringLiteral("1"), si_lettura);
  segnala_errore_archivio(OP_LETTURA, 11, posizione);
  chiudi_saldi_iva();
  // A record that is not there holds no balance: zeros, and no failure.
  if (letti) *letti = st == vmx::OK || st == vmx::NON_TROVATO || st == vmx::FINE;
  if (st != vmx::OK) return out;
  for (int i = 1; i <= 12; ++i) out[i] = si_lettura.saldo[i];
  out[13] = si_lettura.credito_anno_precedente;
  return out;
}

Valuta iva_acquisti_detraibile(const PeriodoIva& p, bool* letta) {
  // One look-up per code met, not per row.
  QHash<QString, bool> detraibile;
  Valuta totale;
  apri_iva_acquisti();
  scorri(han_ia, ia_lettura, 6, 1619, letta, [&](const RecIvaAcquisti& r) {
    if (!p.mesi.contains(r.mese)) return;
    auto it = detraibile.find(r.codice_iva);
    if (it == detraibile.end()) {
      RecCodiceIva c;
      // A code the table does not hold counts as deductible.
      static_cast<void>(trovato(leggi(han_civa, 1, vmx::GET_UGUALE, r.codice_iva, c), 9, 1620, letta));
      it = detraibile.insert(r.codice_iva, c.indetraibile == 0);
    }
    if (*it) totale += Valuta::da_double(r.imposta);
  });
  chiudi_iva_acquisti();
  return totale;
}

Valuta iva_vendite_immediata(const PeriodoIva& p, bool* letta) {
  Valuta totale;
  apri_iva_vendite();
  apri_iva_sospesa();
  scorri(han_iv, iv_lettura, 5, 1621, letta, [&](const RecIvaVendite& r) {
    if (!p.mesi.contains(r.mese)) return;
    RecIvaSospesa s;
    if (!trovato(leggi(han_is, 1, vmx::GET_UGUALE, r.registro_numero + data_a_chiave(r.data_documento), s), 49,
                 1622, letta))
      totale += Valuta::da_double(r.imposta);
  });
  chiudi_iva_vendite();
  chiudi_iva_sospesa();
  return totale;
}

Valuta iva_differita_incassata(const PeriodoIva& p, bool* letta) {
  Valuta totale;
  apri_iva_sospesa();
  scorri(han_is, is_lettura, 49, 1623, letta, [&](const RecIvaSospesa& s) {
    if (!s.data_incasso.isEmpty() && s.data_incasso >= p.inizio && s.data_incasso <= p.fine)
      totale += Valuta::da_double(s.imposta);
  });
  chiudi_iva_sospesa();
  return totale;
}

Valuta iva_corrispettivi(const PeriodoIva& p, bool* letta) {
  Valuta totale;
  apri_iva_corrisp();
  scorri(han_ic, ic_lettura, 7, 1624, letta, [&](const RecIvaCorrispettivi& r) {
    if (p.mesi.contains(r.mese)) totale += Valuta::da_double(r.imposta);
  });
  chiudi_iva_corrisp();
  return totale;
}

PosizioneIva calcola_posizione_iva(const PeriodoIva& p) {
  PosizioneIva out;
  bool letti = true;
  out.saldo_precedente = Valuta::da_double(leggi_saldi_iva(1612, &letti)[p.slot_saldo]);
  bool intera = letti;
  out.acquisti = iva_acquisti_detraibile(p, &intera);
  out.differita = iva_differita_incassata(p, &intera);
  out.vendite = iva_vendite_immediata(p, &intera) + out.differita;
  out.corrispettivi = iva_corrispettivi(p, &intera);
  out.risultato = out.saldo_precedente + out.acquisti - out.vendite - out.corrispettivi;
  // A figure summed from a part of its archive is no total: none is given.
  if (!intera) out = PosizioneIva{};
  out.intera = intera;
  return out;
}

}  // namespace tarvo::iva
