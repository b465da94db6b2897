/*
 * Finds an account by name, formats its four stored balances and works out its place in the chart
 * by reading its parents by code. How far it goes depends on the kind: a mastro needs no parent, a
 * conto needs its mastro, and the others need both.
 */
#include "accounts/vista_conto.h"

#include "accounts/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"

namespace tarvo {

namespace {

constexpr int16_t POS_MASTRO = 2420;
constexpr int16_t POS_CONTO = 2421;

QString nome_genitore(const QString& codice, int16_t posizione) {
  RecPianoConti r;
  const Ricerca letta = cerca(han_pc, 0, codice, r);
  // A failed read and a missing parent both give an empty name; the missing one is reported
  // explicitly on the next line.
  if (!letta.letta(OP_LETTURA, 1, posizione)) return QString();
  if (letta.assente()) segnala_errore_archivio(OP_LETTURA, 1, posizione);  // a parent the chart lost
  return letta.trovato() ? r.ragione_sociale : QString();
}

}  // namespace

VistaConto vista_conto(const QString& nome) {
  VistaConto v;
  RecPianoConti r;
  if (nome.isEmpty() || cerca_conto_per_nome(nome, r) != vmx::OK) return v;
  v.trovato = true;
  const QString formato = QStringLiteral("###,###,##0.00");
  v.saldo_iniziale = formatta(r.saldo_iniziale, formato);
  v.progressivo_dare = formatta(r.progressivo_dare, formato);
  v.progressivo_avere = formatta(r.progressivo_avere, formato);
  v.saldo_finale = formatta(r.saldo_finale, formato);
  if (r.tipo_conto == QLatin1String("m")) {
    // Any natura other than "p" or "e" leaves the field empty.
    if (r.natura == QLatin1String("p")) v.mastro = QStringLiteral("patrimoniale");
    if (r.natura == QLatin1String("e")) v.mastro = QStringLiteral("economico");
    return v;
  }
  v.mastro = nome_genitore(r.codice_mastro, POS_MASTRO);
  if (r.tipo_conto == QLatin1String("cc")) return v;
  v.conto = nome_genitore(r.codice_conto, POS_CONTO);
  // Set even when the conto's name came back empty.
  v.mostra_conto = true;
  return v;
}

}  // namespace tarvo
