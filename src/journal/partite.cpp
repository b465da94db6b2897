/*
 * Lists the open items of an account and moves journal lines from one item to another. A name is
 * resolved to an account code, the code yields rows with separators between items, and the primary
 * keys carried by those rows are what cambia_partite takes to rewrite the lines. Listing and
 * change open the journal archive on handles of their own and close them before returning.
 */
#include "journal/partite.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/base/testo.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace tarvo {

Ricerca conto_per_partite(const QString& nome, QString& codice) {
  codice.clear();
  if (nome.isEmpty()) return Ricerca(vmx::NON_TROVATO);
  RecPianoConti conto;
  QString trovato;
  const Ricerca letta = cerca(han_pc, 1, nome, conto, &trovato);
  if (!letta.letta(OP_LETTURA, 1, 29782) || letta.assente()) return letta;
  const QString t = conto.tipo_conto.trimmed();
  if (t != QLatin1String("c") && t != QLatin1String("f") && t != QLatin1String("ag")) return Ricerca(vmx::NON_TROVATO);
  codice = trovato;
  return letta;
}

std::vector<RigaPartita> elenca_partite(const QString& codice, int letture) {
  std::vector<RigaPartita> out;
  vmx::Handle h = 0;
  if (codice.isEmpty() || vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()) != vmx::OK) return out;
  RecMovContabili r;
  QString primaria;
  int fatte = 0;
  // Keys A, A, B list as separator, A, A, separator, B. The start value "0" gives the first item
  // its separator too, unless its key is itself "0".
  QString gruppo = QStringLiteral("0");
  auto prendi = [&] {
    if (r.codice_conto != codice) return;
    if (r.chiave_partita != gruppo) {
      out.push_back({.separatore = true});
      gruppo = r.chiave_partita;
    }
    out.push_back({.chiave = primaria, .riga = r});
  };
  bool trovato = false;
  vmx::Status st = posiziona(h, 10, codice, r, trovato, &primaria);
  if (st == vmx::OK) {
    if (trovato) prendi();
    // The count rises before the test: with 1000 the step reads 1000 times and the next call ends
    // the walk without reading. Lines that prendi() skips have been counted as well.
    st = percorri_passi(
        [&] { return ++fatte > letture ? vmx::FINE : leggi_posizione(h, 10, vmx::GET_SUCCESSIVO, r, &primaria); },
        prendi);
  }
  // The items read in part are not shown as the account's: nothing then.
  if (!esito_archivio(st, OP_LETTURA, 8, 29774)) out.clear();
  (void)vmx::VmxClose(h);  // only read here: nothing of it to lose
  return out;
}

QString colonne_riga_partita(const RecMovContabili& m) {
  auto importo = [](double v) {
    return (v == 0 ? QString() : formatta(v, QStringLiteral("##,###,##0.00"))).rightJustified(14, QLatin1Char(' '));
  };
  const qint64 numero = static_cast<qint64>(valore_testo(m.numero_documento));
  // The widths 7 + 1 + 10 + 1 + 36 + 14 + 14 make 83. Padding does not cut, so a description
  // longer than 36 characters pushes the amounts to the right.
  return (numero < 0 ? QString::number(numero) : QLatin1Char(' ') + QString::number(numero))
             .rightJustified(7, QLatin1Char(' ')) +
         QLatin1Char(' ') + ggmmaaaa_a_data(chiave_a_ggmmaaaa(m.data_documento)) + QLatin1Char(' ') +
         m.descrizione.leftJustified(36, QLatin1Char(' ')) + importo(m.dare) + importo(m.avere);
}

QString testo_riga_partita(const RigaPartita& r) {
  if (r.separatore) return QStringLiteral(" ");
  return raddoppia_e(colonne_riga_partita(r.riga));
}

bool cambia_partite(const std::vector<QString>& chiavi, bool svuota) {
  vmx::Handle h = 0;
  // The open's own status is told, never one an earlier call left.
  if (!esito_archivio(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), OP_APERTURA, 8, 299)) return false;
  // Declared before `reg`, hence destroyed after it: the handle has to stay open until the
  // registration has ended.
  struct Chiusura {
    vmx::Handle h;
    // After the registration, committed or rolled back and told.
    ~Chiusura() { (void)vmx::VmxClose(h); }
  } chiusura{h};
  std::vector<RecMovContabili> righe;
  for (const QString& k : chiavi) {
    if (k.isEmpty()) continue;
    RecMovContabili r;
    const vmx::Status letta = leggi(h, 0, vmx::GET_UGUALE, k, r);
    if (letta == vmx::OK) righe.push_back(r);
    // A line that cannot be read may belong to the item: nothing changes.
    else if (letta != vmx::NON_TROVATO && !esito_archivio(letta, OP_LETTURA, 8, 299))
      return false;
  }
  if (righe.empty()) return true;
  // The front is the first line found, not the first key given: if the first key's line is gone,
  // the second supplies the item key.
  const QString gruppo = svuota ? QString() : righe.front().chiave_partita;
  vmx::Registrazione reg{h};
  vmx::Status st = reg.stato();
  for (const RecMovContabili& letta : righe) {
    if (st != vmx::OK) break;
    RecMovContabili nuova = letta;
    nuova.chiave_partita = gruppo;
    st = riscrivi(h, letta, nuova);
  }
  if (st == vmx::OK) st = reg.commit();
  stato_archivio = st;
  if (st != vmx::OK) {
    segnala_errore_archivio(OP_REGISTRAZIONE, 8, 299);
    return false;
  }
  return true;
}

}  // namespace tarvo
