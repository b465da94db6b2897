#include "journal/elenco_giornale.h"

#include <algorithm>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/numeri.h"
#include "core/base/testo.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "platform/recman/vmx.h"

namespace tarvo {

std::vector<RigaElencoGiornale> elenca_giornale(const FiltroGiornale& filtro) {
  std::vector<RigaElencoGiornale> out;
  vmx::Handle h = 0;
  if (vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()) != vmx::OK) return out;
  RecMovContabili r;
  QString primaria;
  QString precedente = QStringLiteral("0");
  int righe = 0;
  // An account that cannot be read stops the list: a line without its name
  // is not the journal's.
  Ricerca conto_letto(vmx::OK);
  auto prendi = [&] {
    if (righe >= filtro.massimo) return false;
    if (!filtro.a.isEmpty() && r.data_registrazione > filtro.a) return false;
    if (filtro.tipo != QLatin1String("tt") && r.tipo_movimento != filtro.tipo) return true;
    if (r.numero_registrazione != precedente) {
      out.push_back({.separatore = true});
      precedente = r.numero_registrazione;
    }
    RigaElencoGiornale riga{.riga = r, .chiave = primaria};
    RecPianoConti conto;
    QString codice;
    conto_letto = cerca(han_pc, 0, r.codice_conto, conto, &codice);
    if (conto_letto.fallita()) return false;
    if (conto_letto.trovato()) {
      riga.nome_conto = conto.ragione_sociale;
      riga.codice_conto = codice;
    } else if (filtro.posizione_conto != 0) {
      segnala_errore_archivio(OP_LETTURA, 1, filtro.posizione_conto);
    }
    out.push_back(std::move(riga));
    ++righe;
    return true;
  };
  bool trovato = false;
  vmx::Status st = posiziona(h, 12, filtro.da, r, trovato, &primaria);
  if (st == vmx::OK && (!trovato || prendi())) st = percorri_da(h, 12, vmx::GET_SUCCESSIVO, r, prendi, &primaria);
  // A list read in part is not shown as the journal: nothing then.
  if (!esito_archivio(st, OP_LETTURA, 8, 29772) ||
      !conto_letto.letta(OP_LETTURA, 1, filtro.posizione_conto != 0 ? filtro.posizione_conto : int16_t(29783)))
    out.clear();
  (void)vmx::VmxClose(h);  // only read here: nothing of it to lose
  return out;
}

namespace {

QString a_sinistra(const QString& t, int n) { return t.left(n).leftJustified(n, QLatin1Char(' ')); }
QString a_destra(const QString& t, int n) { return t.right(n).rightJustified(n, QLatin1Char(' ')); }
// An amount whole, right-aligned in 12 or in as many as it needs.
QString importo(double v) {
  const QString t = v == 0 ? QString() : formatta(v, QStringLiteral("0.00"));
  return t.rightJustified(12, QLatin1Char(' '));
}

}  // namespace

QString testo_riga_giornale(const RigaElencoGiornale& r, const QString& coda) {
  if (r.separatore) return QStringLiteral(" ");
  const RecMovContabili& m = r.riga;
  const QString data = ggmmaaaa_a_data(chiave_a_ggmmaaaa(m.data_registrazione)).left(5);
  const QString data_doc = m.data_documento.trimmed().isEmpty()
                               ? QString(10, QLatin1Char(' '))
                               : ggmmaaaa_a_data(chiave_a_ggmmaaaa(m.data_documento));
  // An amount of a billion or more takes the room it needs from the end of
  // the account name, so the amounts keep their right edges and `coda` its place.
  const QString dare = importo(m.dare);
  const QString avere = importo(m.avere);
  const int oltre = int(dare.size() - 12 + avere.size() - 12);
  const QString nome = oltre == 0 ? a_sinistra(r.nome_conto, 30)
                                  : a_sinistra(r.nome_conto, std::max(0, 29 - oltre)) + QLatin1Char(' ');
  QString t = a_sinistra(data, 5) + a_destra(QString::number(static_cast<qint64>(valore_testo(m.numero_documento))), 6) +
              QLatin1Char(' ') + a_sinistra(data_doc, 10) + QLatin1Char(' ') + a_sinistra(m.descrizione, 27) +
              QLatin1Char(' ') + nome + dare + avere +
              QString(13, QLatin1Char(' ')) + coda;
  return raddoppia_e(t);
}

const std::vector<QString>& tipi_opzioni_giornale() {
  static const std::vector<QString> tipi{"tt", "fv", "fa", "ca", "cv", "if", "pf", "co", "mg"};
  return tipi;
}

}  // namespace tarvo
