/*
 * Builds the phone list from the chart of accounts and copies it to a sheet. carica_rubrica keeps
 * the accounts of the wanted kind that have a number, with six columns in the order of
 * intestazioni_rubrica, and rubrica_su_foglio writes them under those captions. A change of column
 * order has to be made in both places and in the widths.
 */
#include "office/rubrica.h"

#include "core/record/percorso.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/testo.h"
#include "core/record/contabilita.h"
#include "platform/recman/vmx.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {

const std::array<QString, 6>& intestazioni_rubrica() {
  static const std::array<QString, 6> t{QStringLiteral("Nominativo"), QStringLiteral("Tel."),
                                        QStringLiteral("Cell."),      QStringLiteral("Città"),
                                        QStringLiteral("Indirizzo"),  QStringLiteral("Fax")};
  return t;
}

const std::array<int, 6>& larghezze_rubrica() {
  static const std::array<int, 6> l{240, 130, 130, 210, 210, 130};
  return l;
}

std::vector<RigaRubrica> carica_rubrica(bool clienti) {
  std::vector<RigaRubrica> out;
  const QString tipo = clienti ? QStringLiteral("c") : QStringLiteral("f");
  stato_archivio = 0;
  RecPianoConti r;
  const vmx::Status st = percorri(han_pc, 1, r, [&] {
    if (r.tipo_conto != tipo) return;
    if (r.telefono.isEmpty() && r.cellulare.isEmpty()) return;
    out.push_back({{raddoppia_e(r.ragione_sociale), r.telefono, r.cellulare, raddoppia_e(r.citta),
                    raddoppia_e(r.indirizzo), r.fax}});
  });
  // A book that cannot be read whole is told and shows nothing.
  if (!esito_archivio(st, OP_LETTURA, 1, 1297)) return {};
  return out;
}

void rubrica_su_foglio(const std::vector<RigaRubrica>& righe, FoglioDati& foglio) {
  for (int c = 0; c < 6; ++c) foglio.testo(1, c + 1, intestazioni_rubrica()[c]);
  int riga = 1;
  for (const RigaRubrica& r : righe) {
    // Raised before writing: the first entry lands on row 2, under the captions. After three
    // entries riga is 4, the last row fitted below; an empty list leaves it at 1.
    ++riga;
    for (int c = 0; c < 6; ++c) foglio.testo(riga, c + 1, dimezza_e(r.colonne[c]));
  }
  foglio.adatta_colonne(1, 1, riga, 13, true);
  foglio.cella_attiva(1, 1);
  foglio.seleziona(1, 1, 1, 1);
}

}  // namespace tarvo
