#include "vat/posizione_iva.h"

#include <QHash>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"

namespace tarvo::iva {
namespace {

QString due_cifre(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Every record of an archive in primary-key order, until the first read that
// does not succeed (the end or a failure alike).
template <class R, class F> void scorri(vmx::Handle h, R& r, F&& f) {
  vmx::VmxBOF(h, 0);
  while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK) f(r);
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

std::array<double, 14> leggi_saldi_iva(int16_t posizione) {
  std::array<double, 14> out{};
  apri_saldi_iva();
  const vmx::Status st = leggi(han_si, 0, vmx::GET_UGUALE, QStringLiteral("1"), si_lettura);
  segnala_errore_archivio(OP_LETTURA, 11, posizione);
  chiudi_saldi_iva();
  if (st != vmx::OK) return out;
  for (int i = 1; i <= 12; ++i) out[i] = si_lettura.saldo[i];
  out[13] = si_lettura.credito_anno_precedente;
  return out;
}

Valuta iva_acquisti_detraibile(const PeriodoIva& p) {
  // One look-up per code met, not per row.
  QHash<QString, bool> detraibile;
  Valuta totale;
  apri_iva_acquisti();
  scorri(han_ia, ia_lettura, [&](const RecIvaAcquisti& r) {
    if (!p.mesi.contains(r.mese)) return;
    auto it = detraibile.find(r.codice_iva);
    if (it == detraibile.end()) {
      RecCodiceIva c;
      leggi(han_civa, 1, vmx::GET_UGUALE, r.codice_iva, c);
      it = detraibile.insert(r.codice_iva, c.indetraibile == 0);
    }
    if (*it) totale += Valuta::da_double(r.imposta);
  });
  chiudi_iva_acquisti();
  return totale;
}

Valuta iva_vendite_immediata(const PeriodoIva& p) {
  Valuta totale;
  apri_iva_vendite();
  apri_iva_sospesa();
  scorri(han_iv, iv_lettura, [&](const RecIvaVendite& r) {
    if (!p.mesi.contains(r.mese)) return;
    RecIvaSospesa s;
    if (leggi(han_is, 1, vmx::GET_UGUALE, r.registro_numero + data_a_chiave(r.data_documento), s) != vmx::OK)
      totale += Valuta::da_double(r.imposta);
  });
  chiudi_iva_vendite();
  chiudi_iva_sospesa();
  return totale;
}

Valuta iva_differita_incassata(const PeriodoIva& p) {
  Valuta totale;
  apri_iva_sospesa();
  scorri(han_is, is_lettura, [&](const RecIvaSospesa& s) {
    if (!s.data_incasso.isEmpty() && s.data_incasso >= p.inizio && s.data_incasso <= p.fine)
      totale += Valuta::da_double(s.imposta);
  });
  chiudi_iva_sospesa();
  return totale;
}

Valuta iva_corrispettivi(const PeriodoIva& p) {
  Valuta totale;
  apri_iva_corrisp();
  scorri(han_ic, ic_lettura, [&](const RecIvaCorrispettivi& r) {
    if (p.mesi.contains(r.mese)) totale += Valuta::da_double(r.imposta);
  });
  chiudi_iva_corrisp();
  return totale;
}

PosizioneIva calcola_posizione_iva(const PeriodoIva& p) {
  PosizioneIva out;
  out.saldo_precedente = Valuta::da_double(leggi_saldi_iva()[p.slot_saldo]);
  out.acquisti = iva_acquisti_detraibile(p);
  out.differita = iva_differita_incassata(p);
  out.vendite = iva_vendite_immediata(p) + out.differita;
  out.corrispettivi = iva_corrispettivi(p);
  out.risultato = out.saldo_precedente + out.acquisti - out.vendite - out.corrispettivi;
  return out;
}

}  // namespace tarvo::iva
