#include "warehouse/elenco_movimenti.h"

#include <QHash>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"

namespace tarvo {

namespace {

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
  auto nome = [&](const QString& conto) -> QString {
    if (conto.isEmpty()) return {};
    auto i = nomi.constFind(conto);
    if (i != nomi.cend()) return *i;
    RecPianoConti p;
    const QString n = leggi(han_pc, 0, vmx::GET_UGUALE, conto, p) == vmx::OK ? p.ragione_sociale : QString();
    nomi.insert(conto, n);
    return n;
  };
  RecMovMagazzino m;
  QString chiave;
  vmx::Status st = leggi(han_mm, 2, vmx::GET_UGUALE, data, m, &chiave);
  if (st != vmx::OK) st = leggi_posizione(han_mm, 2, vmx::GET_SUCCESSIVO, m, &chiave);
  for (; st == vmx::OK; st = leggi_posizione(han_mm, 2, vmx::GET_SUCCESSIVO, m, &chiave)) {
    if (annullamento && m.data != data) break;
    if (!causale.isEmpty() && m.causale != causale) continue;
    QString t = m.causale.leftJustified(2, QLatin1Char(' '), true) + QLatin1Char(' ') +
                ggmmaaaa_a_data(chiave_a_ggmmaaaa(m.data)) + numero_documento(m.numero_documento) +
                QLatin1Char(' ') + nome(m.conto).leftJustified(31, QLatin1Char(' '), true) +
                m.codice_articolo.leftJustified(14, QLatin1Char(' '), true) + QStringLiteral("  ") +
                formatta(m.quantita, QStringLiteral("###,###,##0.00")).rightJustified(14) +
                formatta(m.valore, formato_valore).rightJustified(14);
    if (annullamento) t += QStringLiteral("      ") + chiave;
    righe.push_back({t, chiave});
  }
  chiudi_movim_magazzino();
  return righe;
}

}  // namespace tarvo
