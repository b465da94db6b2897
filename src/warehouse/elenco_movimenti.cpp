/*
 * Turns stock movements into fixed-width text lines, reading archive 15 along its index 2 from a
 * starting date. The lambda elenca filters and formats the current record, and its return value
 * decides whether the walk goes on. Party names come from archive 1 through a cache that lives for
 * one call. Lines gathered so far are discarded if either archive fails.
 */
#include "warehouse/elenco_movimenti.h"

#include <QHash>

#include "core/archivi/esito_archivio.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/percorso.h"

namespace tarvo {

namespace {

// Digits alone are reformatted, so "000123" loses its leading zeros; other text is kept as it is.
// The last argument of rightJustified cuts to six characters, so "FT-12345" gives "FT-123" and the
// columns after it stay aligned.
QString numero_documento(const QString& n) {
  bool numero = !n.trimmed().isEmpty();
  for (QChar c : n.trimmed()) numero = numero && c.isDigit();
  const QString t = numero ? formatta(n.trimmed().toDouble(), QStringLiteral("######")) : n;
  return t.rightJustified(6, QLatin1Char(' '), true);
}

}  // namespace

QString intestazione_movimenti() {
  return QStringLiteral(
      "    Data     N. doc. Cliente/fornitore              Articolo             Quantità        Valore");
}

std::vector<RigaElencoMovimenti> elenco_movimenti(const QString& data, const QString& causale,
                                                  ElencoMovimenti tipo) {
  std::vector<RigaElencoMovimenti> righe;
  apri_movim_magazzino();
  if (stato_archivio != vmx::OK) return righe;
  const bool annullamento = tipo == ElencoMovimenti::DelGiorno;
  const QString formato_valore = annullamento ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,##0.00");
  QHash<QString, QString> nomi;
  vmx::Status nomi_letti = vmx::OK;
  // Each account is read once per call. One that is not found is cached as a blank name, while
  // other read errors are also kept in nomi_letti, which makes elenca stop the walk.
  auto nome = [&](const QString& conto) -> QString {
    if (conto.isEmpty()) return {};
    auto i = nomi.constFind(conto);
    if (i != nomi.cend()) return *i;
    RecPianoConti p;
    const vmx::Status letto = leggi(han_pc, 0, vmx::GET_UGUALE, conto, p);
    if (letto != vmx::OK && letto != vmx::NON_TROVATO) nomi_letti = letto;
    const QString n = letto == vmx::OK ? p.ragione_sociale : QString();
    nomi.insert(conto, n);
    return n;
  };
  RecMovMagazzino m;
  QString chiave;
  auto elenca = [&] {
    // The index runs by date, so the first movement of another day ends the annulment's list. A
    // different causale only skips the record and returns true to go on.
    if (annullamento && m.data != data) return false;
    if (!causale.isEmpty() && m.causale != causale) return true;
    QString t = m.causale.leftJustified(2, QLatin1Char(' '), true) + QLatin1Char(' ') +
                ggmmaaaa_a_data(chiave_a_ggmmaaaa(m.data)) + numero_documento(m.numero_documento) +
                QLatin1Char(' ') + nome(m.conto).leftJustified(31, QLatin1Char(' '), true) +
                m.codice_articolo.leftJustified(14, QLatin1Char(' '), true) + QStringLiteral("  ") +
                formatta(m.quantita, QStringLiteral("###,###,##0.00")).rightJustified(14) +
                formatta(m.valore, formato_valore).rightJustified(14);
    if (annullamento) t += QStringLiteral("      ") + chiave;
    righe.push_back({t, chiave});
    return nomi_letti == vmx::OK;
  };
  bool trovato = false;
  vmx::Status st = posiziona(han_mm, 2, data, m, trovato, &chiave);
  // The record that posiziona has already read must be listed here, because the walk goes on with
  // its successors. If elenca refuses it, no walk starts and st stays OK.
  if (st == vmx::OK && (!trovato || elenca())) st = percorri_da(han_mm, 2, vmx::GET_SUCCESSIVO, m, elenca, &chiave);
  // A list that cannot be read whole is told, and shows nothing.
  constexpr int16_t POS_ELENCO_MOVIMENTI = 1176;
  // A name failure does not show in st, so it is checked separately, once the movements themselves
  // have read well.
  const bool intero = st != vmx::OK ? esito_archivio(st, OP_LETTURA, 15, POS_ELENCO_MOVIMENTI)
                                    : esito_archivio(nomi_letti, OP_LETTURA, 1, POS_ELENCO_MOVIMENTI);
  if (!intero) righe.clear();
  chiudi_movim_magazzino();
  return righe;
}

}  // namespace tarvo
