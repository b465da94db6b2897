/*
 * Builds the list of printable layouts and keeps a company's choice among them as one record of
 * archive 24. Reading and saving both go through SceltaAperta, which holds the archive open on the
 * handle han_ssmod and closes it on every way out. A read lands in a local record and reaches the
 * caller only when it succeeded; a save copies just the fields named by righe_scelta_moduli().
 */
#include "printing/documenti/scelta_moduli.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "printing/documenti/archivio_grafico.h"
#include "printing/documenti/moduli_carattere.h"

namespace tarvo::documenti {
namespace {

constexpr int16_t SCELTA_ARCHIVIO = 24;
constexpr int16_t SCELTA_POS_SCRIVI = 1482, SCELTA_POS_LEGGI = 1484;
const QString SCELTA_CHIAVE = QStringLiteral("1");

// Archive 24 opened through its procedure and closed again when it goes,
// only when the open succeeded.
class SceltaAperta {
 public:
  SceltaAperta() {
    apri_scelta_modulo();
    // The open answers through the shared stato_archivio, so its result is kept here for the
    // destructor.
    aperta_ = stato_archivio == vmx::OK;
  }
  ~SceltaAperta() {
    if (aperta_) chiudi_scelta_modulo();
  }
  SceltaAperta(const SceltaAperta&) = delete;
  SceltaAperta& operator=(const SceltaAperta&) = delete;
  bool aperta() const { return aperta_; }
  // Closes now (a failure is reported).
  void chiudi() {
    if (!aperta_) return;
    // Cleared before the close, so the destructor does not close a second time.
    aperta_ = false;
    chiudi_scelta_modulo();
  }

 private:
  bool aperta_ = false;
};

}  // namespace

const std::array<RigaSceltaModulo, RIGHE_SCELTA_MODULI>& righe_scelta_moduli() {
  // In each row campo is etichetta + 1. Fields 3 and 5 have no row, so a save leaves them empty.
  static const std::array<RigaSceltaModulo, RIGHE_SCELTA_MODULI> righe = {{
      {1, 0, 11, "Offerta (Preventivo):"},
      {2, 1, 1, "Conferma ordine:"},
      {4, 3, 2, "DDT (Bolla vend.):"},
      {6, 5, 3, "Bolla reso:"},
      {8, 7, 4, "Fattura vendita:"},
      {9, 8, 5, "Fattura accomp.:"},
      {10, 9, 6, "Nota di credito:"},
      {11, 10, 7, "Ordine fornitore:"},
      {12, 11, 8, "Bolla carico:"},
      {13, 12, 9, "Corrispett./ric.fisc.:"},
      {7, 6, 10, "Scarico interno:"},
  }};
  return righe;
}

std::optional<QStringList> voci_scelta_moduli() {
  const std::optional<QStringList> carattere = elenca_moduli();
  if (!carattere) return std::nullopt;
  const std::optional<QStringList> grafici = elenca_moduli2();
  if (!grafici) return std::nullopt;
  QStringList voci;
  // Both prefixes are nine characters long, and prepara_documento cuts nine off to get the name
  // back; they must change together.
  for (const QString& nome : *carattere) voci << QStringLiteral("tipo 1 - ") + nome;
  for (const QString& nome : *grafici) voci << QStringLiteral("tipo 2 - ") + nome;
  return voci;
}

Ricerca leggi_scelta_moduli(RecSceltaModulo& scelta) {
  SceltaAperta ssmod;
  if (!ssmod.aperta()) return Ricerca::senza_archivio(stato_archivio);  // told by the open
  // Read into a record of its own: leggi() clears its output on a failure,
  // and a failure leaves the caller's choice as it was.
  RecSceltaModulo letta;
  const Ricerca r = cerca(han_ssmod, 0, SCELTA_CHIAVE, letta);
  if (!r.letta(OP_LETTURA, SCELTA_ARCHIVIO, SCELTA_POS_LEGGI)) return r;
  scelta = r.trovato() ? letta : RecSceltaModulo{};
  return r;
}

int voce_scelta(const QStringList& voci, const QString& campo) {
  // The last equal entry is the one a list ends on.
  return int(voci.lastIndexOf(campo));
}

bool registra_scelta_moduli(const RecSceltaModulo& scelta) {
  // Starts blank rather than as a copy of scelta, so values in fields without a row are not
  // carried into the archive.
  RecSceltaModulo nuova;
  for (const RigaSceltaModulo& r : righe_scelta_moduli())
    nuova.modulo[size_t(r.campo)] = scelta.modulo[size_t(r.campo)];
  SceltaAperta ssmod;
  if (!ssmod.aperta()) return false;
  vmx::Status s = vmx::OK;
  {
    // The inner block ends this object's life before the archive is closed. Each step runs only if
    // the one before succeeded, so s keeps the first failure.
    vmx::Registrazione t{han_ssmod};
    s = t.stato();
    if (s == vmx::OK) s = scrivi(han_ssmod, SCELTA_CHIAVE, nuova, vmx::PUT_SOSTITUISCI);
    if (s == vmx::OK) s = t.commit();
  }
  // Settled before the close: a failing close does not turn a stored choice into false.
  const bool scritta = esito_archivio(s, OP_REGISTRAZIONE, SCELTA_ARCHIVIO, SCELTA_POS_SCRIVI);
  ssmod.chiudi();
  return scritta;
}

}  // namespace tarvo::documenti
