#include "collections/fatture_differite.h"

#include <QStringList>
#include <algorithm>

#include "collections/scrittura_incasso.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/ausiliari.h"
#include "core/record/percorso.h"
#include "core/servizi/scadenze.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_IVA_SOSPESA = 49;
constexpr int16_t POS_IVA_SOSPESA_LETTA = 29844;   // the deferred-VAT archive opened and walked
constexpr int16_t POS_RATE_DELLA_FATTURA = 29845;  // the customer's instalments of one invoice walked
// Key 3 of the deferred-VAT archive: the invoice date.
constexpr int CHIAVE_DATA_DIFFERITA = 3;

// The deferred-VAT archive opened for reading on a handle of its own, as it
// is: never made here (a company that never registered a deferred-VAT
// invoice has none, and holds none).
class DifferiteInLettura {
 public:
  DifferiteInLettura() {
    vmx::Handle h = 0;
    const QString base = nome_archivio(ARCHIVIO_IVA_SOSPESA);
    stato_ = base.isEmpty() ? vmx::NOME_ERRATO : vmx::VmxOpen(base, 0, 3, h, chiave_archivi());
    if (stato_ == vmx::OK) handle_ = h;
  }
  ~DifferiteInLettura() {
    if (handle_ != 0) (void)vmx::VmxClose(handle_);  // only read here: nothing of it to lose
  }
  DifferiteInLettura(const DifferiteInLettura&) = delete;
  DifferiteInLettura& operator=(const DifferiteInLettura&) = delete;
  // OK: open; false when its open failed otherwise than for an archive not
  // there (told).
  [[nodiscard]] bool pronta() const {
    return handle_ != 0 || stato_ == vmx::SISTEMA ||
           esito_archivio(stato_, OP_APERTURA, ARCHIVIO_IVA_SOSPESA, POS_IVA_SOSPESA_LETTA);
  }
  vmx::Handle handle() const { return handle_; }

 private:
  vmx::Handle handle_ = 0;
  vmx::Status stato_ = vmx::OK;
};

// The deferred-VAT invoices of customer `cliente` with number `numero` and
// date `data` ("yyyymmdd"), not yet collected or collected (`incassate`),
// each by its register and collection date, into `out`. The archive is the
// company's, one for every year: an invoice collected in one year is
// collected in the other. False when the walk failed (told).
struct Differita {
  QString registro;
  QString data_incasso;
};
[[nodiscard]] bool differite(const DifferiteInLettura& archivio, const QString& cliente, int64_t numero,
                             const QString& data, bool incassate, std::vector<Differita>& out) {
  out.clear();
  if (archivio.handle() == 0) return true;
  RecIvaSospesa r;
  bool sulla_data = false;
  auto esamina = [&] {
    if (r.data_fattura != data) return false;
    if (r.codice_cliente == cliente && int64_t(valore_testo(r.numero_fattura)) == numero &&
        r.data_incasso.isEmpty() != incassate)
      out.push_back({r.registro, r.data_incasso});
    return true;
  };
  vmx::Status st = posiziona(archivio.handle(), CHIAVE_DATA_DIFFERITA, data, r, sulla_data);
  if (st == vmx::OK && sulla_data && esamina())
    st = percorri_da(archivio.handle(), CHIAVE_DATA_DIFFERITA, vmx::GET_SUCCESSIVO, r, esamina);
  if (esito_archivio(st, OP_LETTURA, ARCHIVIO_IVA_SOSPESA, POS_IVA_SOSPESA_LETTA)) return true;
  out.clear();
  return false;
}

QStringList registri(const std::vector<Differita>& d) {
  QStringList out;
  for (const Differita& x : d) out << x.registro;
  return out;
}

// The one of `d` of register `registro`, or null.
const Differita* del_registro(const std::vector<Differita>& d, const QString& registro) {
  for (const Differita& x : d)
    if (x.registro == registro) return &x;
  return nullptr;
}

// Whether the customer's ledger holds an instalment, settled or open, with
// number `numero` and date `data` in a register outside `sospesi`: a row
// with that number and date may then be that other invoice's. False in
// `altro` and as the answer when the ledger could not be read (told).
[[nodiscard]] bool rata_di_altro_registro(TipoIncasso t, const QString& cliente, int64_t numero, const QString& data,
                                          const QStringList& sospesi, bool& altro) {
  altro = false;
  const RegistroScadenze& reg = registro_scadenze(descrittore_incasso(t).scadenzario);
  reg.apri();
  if (stato_archivio != vmx::OK) return false;  // told by the open
  const vmx::Status st = scorri_partite_parte(t, cliente, [&](const VoceScadenza& v) {
    if (numero_fattura_scadenza(t, v.numero_fattura) == numero && v.data_fattura == data &&
        !sospesi.contains(v.numero_fattura.left(1)))
      altro = true;
    return !altro;
  });
  reg.chiudi();
  if (esito_archivio(st, OP_LETTURA, reg.archivio, POS_RATE_DELLA_FATTURA)) return true;
  altro = false;
  return false;
}

// The refusal of invoice `numero` of `data`, deferred-VAT invoice `d`.
void rifiuta_differita(const Differita& d, int64_t numero, const QString& data) {
  messaggi().beep();
  const QString fattura = QString::number(numero);
  const QString del = ggmmaaaa_a_data(chiave_a_ggmmaaaa(data));
  if (!d.data_incasso.isEmpty()) {
    mostra_messaggio(testo_differita_incassata(fattura, del, d.data_incasso.left(4)), 48, QStringLiteral("Errore"));
    return;
  }
  mostra_messaggio(QStringLiteral("La fattura n. %1 del %2 ha l'Iva ad esigibilità differita e non è ancora "
                                  "incassata: il suo incasso si registra per intero con \"%3\", che rende "
                                  "esigibile la sua Iva.")
                       .arg(fattura, del, finestra_incasso_differita()),
                   48, QStringLiteral("Errore"));
}

// The first row of `m` with an amount that names the invoice of `v`.
int riga_della_rata(TipoIncasso t, const Incasso& m, const VoceScadenza& v) {
  for (int i = 0; i < RIGHE_INCASSO; ++i)
    if (m.righe[i].importo > 0 && stessa_fattura(t, v, m.righe[i])) return i;
  return -1;
}

}  // namespace

QString finestra_incasso_differita() {
  return QStringLiteral("Registraz. incasso fattura con Iva ad esigibilità differita");
}

QString testo_differita_incassata(const QString& numero, const QString& data, const QString& anno) {
  return QStringLiteral("La fattura n. %1 del %2 ha l'Iva ad esigibilità differita ed è già stata incassata "
                        "nell'anno %3 con \"%4\": non si può incassare di nuovo.")
      .arg(numero, data, anno, finestra_incasso_differita());
}

bool controlla_fatture_differite(TipoIncasso t, const Incasso& m, const QString& codice_parte,
                                 const std::vector<VoceScadenza>& aperte, const std::vector<QString>& da_saldare,
                                 EsitoIncasso& esito) {
  if (t != TipoIncasso::Incasso) return true;
  const DifferiteInLettura archivio;
  if (!archivio.pronta()) return false;
  if (archivio.handle() == 0) return true;
  auto rifiuta_su = [&](const Differita& d, int64_t numero, const QString& data, int riga) {
    rifiuta_differita(d, numero, data);
    esito.campo = riga >= 0 ? CampoIncasso::ImportoRiga : CampoIncasso::Nessuno;
    esito.riga = riga;
    return false;
  };
  std::vector<Differita> trovate;
  // Not collected yet, then collected (in this year or the other).
  for (const bool incassate : {false, true}) {
    for (const VoceScadenza& v : aperte) {
      if (std::find(da_saldare.begin(), da_saldare.end(), v.chiave) == da_saldare.end()) continue;
      const int64_t numero = numero_fattura_scadenza(t, v.numero_fattura);
      if (!differite(archivio, codice_parte, numero, v.data_fattura, incassate, trovate)) return false;
      if (const Differita* d = del_registro(trovate, v.numero_fattura.left(1)))
        return rifiuta_su(*d, numero, v.data_fattura, riga_della_rata(t, m, v));
    }
    for (int i = 0; i < RIGHE_INCASSO; ++i) {
      const RigaIncasso& r = m.righe[i];
      if (r.importo <= 0) continue;
      const int64_t numero = int64_t(valore_testo(r.numero));
      const QString data = data_a_chiave(r.data_fattura);
      if (!differite(archivio, codice_parte, numero, data, incassate, trovate)) return false;
      if (trovate.empty()) continue;
      bool altro = false;
      if (!rata_di_altro_registro(t, codice_parte, numero, data, registri(trovate), altro)) return false;
      if (!altro) return rifiuta_su(trovate.front(), numero, data, i);
    }
  }
  return true;
}

bool controlla_acconto_differita(TipoIncasso t, const VoceScadenza& rata, EsitoIncasso& esito) {
  if (t != TipoIncasso::Incasso) return true;
  const DifferiteInLettura archivio;
  if (!archivio.pronta()) return false;
  const int64_t numero = numero_fattura_scadenza(t, rata.numero_fattura);
  std::vector<Differita> trovate;
  for (const bool incassate : {false, true}) {
    if (!differite(archivio, rata.codice_parte, numero, rata.data_fattura, incassate, trovate)) return false;
    const Differita* d = del_registro(trovate, rata.numero_fattura.left(1));
    if (!d) continue;
    rifiuta_differita(*d, numero, rata.data_fattura);
    esito.campo = CampoIncasso::Nessuno;
    return false;
  }
  return true;
}

}  // namespace tarvo
