/*
 * Reads the journal in date order, keeps one balance of debit minus credit for the day in hand and
 * passes each day that does not come to zero to a callback. LetturaGiornale ties the archive
 * handle to the scope of the check. The reading refills one record and one key, which the summing
 * closure sees by reference, so it has to run once after each read. verifica_prima_nota wraps this
 * with the messages on the screen.
 */
#include "journal/verifica_giornale.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/percorso.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/recman/vmx.h"

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_GIORNALE = 8;

// Archive 8 on a handle of this check alone, closed on every path.
class LetturaGiornale {
 public:
  LetturaGiornale() { stato_ = vmx::VmxOpen(nome_archivio(ARCHIVIO_GIORNALE), 0, 3, h_, QString()); }
  ~LetturaGiornale() {
    if (stato_ == vmx::OK) (void)vmx::VmxClose(h_);  // only read here: nothing of it to lose
  }
  LetturaGiornale(const LetturaGiornale&) = delete;
  LetturaGiornale& operator=(const LetturaGiornale&) = delete;
  vmx::Status stato() const { return stato_; }
  vmx::Handle handle() const { return h_; }

 private:
  vmx::Handle h_ = 0;
  vmx::Status stato_ = vmx::OK;
};

}  // namespace

bool verifica_giornale(const std::function<void(const GiornoSbilanciato&)>& sbilancio,
                       const AvanzamentoVerifica& avanzamento, int16_t posizione) {
  LetturaGiornale mc;
  if (!esito_archivio(mc.stato(), OP_APERTURA, ARCHIVIO_GIORNALE, posizione)) return false;
  RecMovContabili r;
  QString primaria;
  GiornoSbilanciato giorno;
  bool primo = true;
  auto somma = [&] {
    // A change of date closes the day before: with 100 debit and 90 credit on day one, 10 is
    // reported only when the first line of day two arrives. Until the first line, `primo` keeps
    // the empty starting day from being taken for a real one.
    if (primo || r.data_registrazione != giorno.data) {
      if (!primo && giorno.saldo != Valuta()) sbilancio(giorno);
      giorno = {r.data_registrazione, Valuta()};
      primo = false;
    }
    giorno.saldo += Valuta::da_double(r.dare);
    giorno.saldo -= Valuta::da_double(r.avere);
    if (avanzamento) avanzamento(r.data_registrazione, static_cast<int64_t>(valore_testo(primaria)));
  };
  // Positions before the first line of the working year; "not found" is the
  // usual answer and leaves the position where the year begins.
  bool trovato = false;
  vmx::Status st = posiziona(mc.handle(), 1, anno_lavoro, r, trovato, &primaria);
  if (st == vmx::FINE) st = vmx::OK;  // as "not found"
  if (st == vmx::OK) {
    // The line found by positioning is already in r, and percorri_da goes on from the one after
    // it, so it is summed here or it would be missed.
    if (trovato) somma();
    st = percorri_da(mc.handle(), 1, vmx::GET_SUCCESSIVO, r, somma, &primaria);
  }
  if (!esito_archivio(st, OP_LETTURA, ARCHIVIO_GIORNALE, posizione)) return false;
  if (!primo && giorno.saldo != Valuta()) sbilancio(giorno);
  return true;
}

QString testo_sbilancio(const GiornoSbilanciato& giorno) {
  return QStringLiteral("Sbilancio di ") + formatta(giorno.saldo.a_double(), QStringLiteral("0.00")) +
         QStringLiteral(" il giorno ") + ggmmaaaa_a_data(chiave_a_ggmmaaaa(giorno.data));
}

bool verifica_prima_nota(const AvanzamentoVerifica& avanzamento) {
  const bool completa = verifica_giornale(
      [](const GiornoSbilanciato& g) {
        messaggi().beep();
        mostra_messaggio(testo_sbilancio(g), 48, QStringLiteral("ATTENZIONE"));
      },
      avanzamento);
  if (completa) mostra_messaggio(QStringLiteral("Operazione effettuata"), 64, QString());
  return completa;
}

}  // namespace tarvo
