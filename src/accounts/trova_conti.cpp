/*
 * Searches the accounts of one kind by walking key 7 and testing four text fields of the shared
 * buffer pc_lettura against an upper-cased pattern. Matches become fixed-width rows, and
 * nome_da_riga_trova later recovers the name from such a row, so the row layout and that function
 * must change together.
 */
#include "accounts/trova_conti.h"

#include "accounts/ricerca.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/percorso.h"
#include "platform/base/testo.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/recman/vmx.h"

namespace tarvo {

bool modello_chiuso(const QString& modello) {
  for (qsizetype i = 0; i < modello.size(); ++i) {
    // Jumps from each "[" to the next "]", so a "[" inside a list needs no partner: "[a[b]" is
    // closed, "[a]b[" is not.
    if (modello[i] != QLatin1Char('[')) continue;
    const qsizetype fine = modello.indexOf(QLatin1Char(']'), i + 1);
    if (fine < 0) return false;
    i = fine;
  }
  return true;
}

namespace {

bool corrisponde_conto(const RecPianoConti& c, const QString& modello) {
  // Only the field is upper-cased here; the pattern must arrive in upper case already.
  for (const QString* campo : {&c.ragione_sociale, &c.ragione_sociale2, &c.indirizzo, &c.citta})
    if (corrisponde(campo->toUpper(), modello)) return true;
  return false;
}

QString riga_trovata(const RecPianoConti& c) {
  const QChar b = QLatin1Char(' ');
  return raddoppia_e(c.ragione_sociale.leftJustified(31, b) + c.indirizzo.leftJustified(31, b) +
                     c.citta.leftJustified(26, b));
}

}  // namespace

QStringList trova_conti(const QString& tipo, const QString& testo) {
  QStringList righe;
  if (testo.isEmpty() || !modello_chiuso(testo)) return righe;
  const QString modello = testo.toUpper();
  auto prova = [&] {
    if (corrisponde_conto(pc_lettura, modello)) righe.append(riga_trovata(pc_lettura));
  };
  bool trovato = false;
  vmx::Status st = posiziona(han_pc, 7, tipo, pc_lettura, trovato);
  // The walk below starts with the next record, so the one found by the positioning has to be
  // tested here.
  if (st == vmx::OK && trovato && pc_lettura.tipo_conto == tipo) prova();
  if (st == vmx::OK)
    st = percorri_da(han_pc, 7, vmx::GET_SUCCESSIVO, pc_lettura, [&] {
      // Key 7 groups accounts by kind, so the first other kind ends the walk.
      if (pc_lettura.tipo_conto != tipo) return false;
      prova();
      return true;
    });
  // A search read in part does not show some accounts as all that match.
  if (!esito_archivio(st, OP_LETTURA, 1, 2450)) righe.clear();
  return righe;
}

QString nome_da_riga_trova(const QString& riga) {
  // Halving comes before the cut, so that a doubled "&" does not use up two of the 30 characters.
  QString nome = dimezza_e(riga).left(30);
  while (nome.endsWith(QLatin1Char(' '))) nome.chop(1);
  return nome;
}

}  // namespace tarvo
