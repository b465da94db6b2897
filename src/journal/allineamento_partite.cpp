/*
 * Widens five-digit document numbers to six on the journal lines of types "fv" and "cv", a
 * conversion that runs once per set of archives. allinea_numeri_documenti first looks for a marker
 * record in the counters archive and stops if it is there. Otherwise it takes the journal lock,
 * opens the journal on a private handle, gathers the matching lines, and rewrites them together
 * with the marker in one registration. The small functions before it decide which lines qualify
 * and build their new contents without touching the archives.
 */
#include "journal/allineamento_partite.h"

#include <QSet>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/percorso.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

constexpr int16_t ARCH_PROGRESSIVI_ALL = 4;
constexpr int16_t ARCH_GIORNALE_ALL = 8;
constexpr int16_t POS_LETTURA_ALL = 9731, POS_SCRITTURA_ALL = 9732, POS_CHIUSURA_ALL = 9733;

// True for an empty text too, so both callers check the length first.
bool solo_cifre_all(const QString& t) {
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The journal opened on a handle of its own, the global handle left as it
// was, and closed when it goes.
class GiornaleAllineamento {
 public:
  // The open call leaves its handle in the global han_mc, so the constructor takes it from there
  // and puts the previous one back.
  GiornaleAllineamento() {
    const vmx::Handle prima = han_mc;
    apri_mov_contabili();
    aperto_ = stato_archivio == vmx::OK;
    if (aperto_) h_ = han_mc;
    han_mc = prima;
  }
  ~GiornaleAllineamento() {
    if (!aperto_) return;
    // Closing may set stato_archivio, so the status of the operation before it is kept across the
    // close.
    const vmx::Status st = stato_archivio;
    chiudi_archivio(ARCH_GIORNALE_ALL, h_, POS_CHIUSURA_ALL);
    stato_archivio = st;
  }
  GiornaleAllineamento(const GiornaleAllineamento&) = delete;
  GiornaleAllineamento& operator=(const GiornaleAllineamento&) = delete;
  bool aperto() const { return aperto_; }
  vmx::Handle handle() const { return h_; }

 private:
  vmx::Handle h_ = 0;
  bool aperto_ = false;
};

}  // namespace

// The number is the last five digits of the 18, after a prefix of 13: a key ending in "04711"
// becomes 19 digits ending in "004711". A key of another length or with a non-digit comes back
// unchanged, so a second pass adds nothing.
QString chiave_partita_sei_cifre(const QString& chiave) {
  if (chiave.size() != 18 || !solo_cifre_all(chiave)) return chiave;
  return chiave.left(13) + QLatin1Char('0') + chiave.mid(13);
}

bool riga_numero_cinque_cifre(const RecMovContabili& r) {
  return (r.tipo_movimento == QLatin1String("fv") || r.tipo_movimento == QLatin1String("cv")) &&
         r.numero_documento.size() == 5 && solo_cifre_all(r.numero_documento);
}

RecMovContabili riga_numero_sei_cifre(const RecMovContabili& r) {
  RecMovContabili n = r;
  n.numero_documento = QLatin1Char('0') + r.numero_documento;
  n.chiave_partita = chiave_partita_sei_cifre(r.chiave_partita);
  // The journal key follows the number only where it was built from date and number: "20230320"
  // with "04711" becomes "20230320004711". Other keys stay as they are.
  if (r.chiave_giornale == r.data_registrazione + r.numero_documento)
    n.chiave_giornale = r.data_registrazione + n.numero_documento;
  return n;
}

EsitoAllineamento allinea_numeri_documenti() {
  EsitoAllineamento e;
  RecProgressivo segno;
  const vmx::Status letto = leggi(han_pr, 0, vmx::GET_UGUALE, CONTATORE_ALLINEAMENTO_PARTITE, segno);
  if (letto == vmx::OK) {
    e.riuscito = true;
    return e;
  }
  // A missing marker is the normal state before the first run, so it is not reported as an error.
  if (!esito_archivio(letto == vmx::NON_TROVATO ? vmx::OK : letto, OP_LETTURA, ARCH_PROGRESSIVI_ALL,
                      POS_LETTURA_ALL))
    return e;
  BloccoGiornale blocco;
  if (!blocco.preso()) return e;  // told by the lock
  GiornaleAllineamento mc;
  if (!mc.aperto()) return e;  // reported by the open
  // The whole walk first: a failed read writes nothing.
  std::vector<RecMovContabili> righe;
  RecMovContabili r;
  const vmx::Status st = percorri(mc.handle(), 0, r, [&] {
    if (riga_numero_cinque_cifre(r)) righe.push_back(r);
  });
  if (!esito_archivio(st, OP_LETTURA, ARCH_GIORNALE_ALL, POS_LETTURA_ALL)) return e;
  vmx::Registrazione reg({mc.handle(), han_pr});
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCH_GIORNALE_ALL, POS_SCRITTURA_ALL)) return e;
  QSet<QString> registrazioni;
  for (const RecMovContabili& vecchia : righe) {
    if (!esito_archivio(riscrivi(mc.handle(), vecchia, riga_numero_sei_cifre(vecchia)), OP_REGISTRAZIONE,
                        ARCH_GIORNALE_ALL, POS_SCRITTURA_ALL))
      return e;
    registrazioni.insert(vecchia.numero_registrazione);
  }
  // Written even when no line matched, and in the same registration as the lines, so that marker
  // and lines are committed together. Later runs test only its presence, not its value.
  segno = RecProgressivo{};
  segno.valore = 1;
  if (!esito_archivio(scrivi(han_pr, CONTATORE_ALLINEAMENTO_PARTITE, segno, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE,
                      ARCH_PROGRESSIVI_ALL, POS_SCRITTURA_ALL) ||
      !esito_archivio(reg.commit(), OP_REGISTRAZIONE, ARCH_GIORNALE_ALL, POS_SCRITTURA_ALL))
    return e;
  // Set only after the commit, so a caller never sees success for an uncommitted run. Three lines
  // of one registration count as 3 in righe and 1 in registrazioni.
  e.riuscito = true;
  e.righe = int64_t(righe.size());
  e.registrazioni = registrazioni.size();
  return e;
}

QString testo_allineamento(const EsitoAllineamento& e) {
  return QStringLiteral("Le fatture e le note di credito emesse dai documenti (") + QString::number(e.registrazioni) +
         QStringLiteral(" registrazioni, ") + QString::number(e.righe) +
         QStringLiteral(" righe di prima nota) portano ora in prima nota il numero del documento in sei cifre: "
                        "incassi, acconti e note di credito ne chiudono la partita.");
}

}  // namespace tarvo
