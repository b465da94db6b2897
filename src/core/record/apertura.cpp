#include "core/record/apertura.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/ricerca.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_PC = 1;
constexpr int16_t ARCHIVIO_PR = 4;
constexpr int16_t ARCHIVIO_FX = 37;

// Opens `base` into `handle`; when the archive is missing creates it with
// the format of `campione`. Returns true only when it made the archive (the
// caller prepares it and opens it again). An archive that another station
// made between the open and the creation is opened as it is (false), with
// no error: that station prepares it. A creation that failed is told and
// answers false, its status left in stato_archivio and nothing opened.
bool apri_o_crea(int16_t archivio, const QString& suffisso, int16_t& handle, int16_t pos_apertura,
                 int16_t pos_creazione, const Record& campione) {
  const VoceArchivio* v = voce_archivio(suffisso);
  const QString base = nome_archivio(suffisso, v->ambito);
  stato_archivio = vmx::VmxOpen(base, 0, 3, handle, chiave_archivi());
  if (stato_archivio != vmx::SISTEMA) {
    segnala_errore_archivio(OP_APERTURA, archivio, pos_apertura);
    return false;
  }
  const FormatoArchivio& f = campione.formato();
  stato_archivio = vmx::VmxCreate(base, f.lunghezza_chiave, 0, 0, 0, f.elenco_campi);
  if (stato_archivio == vmx::ESISTE) {
    // Told; its status stays in stato_archivio for the caller.
    (void)esito_archivio(vmx::VmxOpen(base, 0, 3, handle, chiave_archivi()), OP_APERTURA, archivio, pos_apertura);
    return false;
  }
  // Only an archive made is prepared: a failed creation gets nothing for it.
  return esito_archivio(stato_archivio, OP_CREAZIONE, archivio, pos_creazione);
}

void riapri(const QString& suffisso, int16_t& handle) {
  const VoceArchivio* v = voce_archivio(suffisso);
  stato_archivio = vmx::VmxOpen(nome_archivio(suffisso, v->ambito), 0, 3, handle, chiave_archivi());
}

// Status of the read of a counter in archive 4; stato_archivio is kept.
vmx::Status leggi_contatore(const QString& chiave) {
  RecProgressivo letto;
  const int16_t salvato = stato_archivio;
  const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, chiave, letto);
  stato_archivio = salvato;
  return st;
}

}  // namespace

void apri_dx() {
  if (apri_o_crea(52, QStringLiteral("dx"), han_dx, POS_APRI_DX, POS_CREA_DX, RecDescrizioneUsata{}))
    riapri(QStringLiteral("dx"), han_dx);
}

void apri_nx() {
  if (apri_o_crea(51, QStringLiteral("nx"), han_nx, POS_APRI_NX, POS_CREA_NX, RecUltimaContropartita{}))
    riapri(QStringLiteral("nx"), han_nx);
}

void apri_iva_sospesa() {
  if (apri_o_crea(49, QStringLiteral("is"), han_is, POS_APRI_IVA_SOSPESA, POS_CREA_IVA_SOSPESA, RecIvaSospesa{})) {
    riapri(QStringLiteral("is"), han_is);
    const int16_t apertura = stato_archivio;
    prepara_iva_sospesa();
    stato_archivio = apertura;
  } else if (stato_archivio == vmx::OK && leggi_contatore(QStringLiteral("is")) == vmx::NON_TROVATO) {
    // An archive made without its counter: set it up like a new one.
    prepara_iva_sospesa();
    stato_archivio = vmx::OK;
  }
}

void apri_beni_amm() {
  if (!apri_o_crea(34, QStringLiteral("ba"), han_ba, POS_APRI_BENI_AMM, POS_CREA_BENI_AMM,
                   RecBeneAmmortizzabile{}))
    return;
  RecProgressivo ba;  // value 0, empty text
  // Told; the archive opens all the same, its counter starting from 0.
  (void)esito_archivio(scrivi(han_pr, QStringLiteral("ba"), ba, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, ARCHIVIO_PR,
                       7689);
  riapri(QStringLiteral("ba"), han_ba);
}

void prepara_iva_sospesa() {
  // The counter and the account land together: the set-up runs again only
  // while the counter is missing, so a counter kept after a failed write of
  // the account would leave the company without "00025" for good.
  vmx::Registrazione t{han_pr, han_pc};
  // Without its registration nothing is written: the next open tries again.
  if (!esito_archivio(t.stato(), OP_REGISTRAZIONE, ARCHIVIO_PR, 22693)) return;
  if (leggi_contatore(QStringLiteral("is")) != vmx::OK) {
    RecProgressivo is;
    // Nothing lands without the counter: the next open tries again.
    if (!esito_archivio(scrivi(han_pr, QStringLiteral("is"), is, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, ARCHIVIO_PR,
                        22693))
      return;
  }
  RecPianoConti conto;
  const Ricerca esistente = cerca(han_pc, 0, QStringLiteral("00025"), conto);
  // An account that cannot be read is neither there nor to be made: nothing
  // lands, the next open tries again.
  if (!esistente.letta(OP_LETTURA, ARCHIVIO_PC, 22696)) return;
  if (esistente.trovato()) {
    // Told; stato_archivio holds it for the caller.
    (void)esito_archivio(t.commit(), OP_REGISTRAZIONE, ARCHIVIO_PR, 22695);
    return;
  }

  azzera(pc_scrittura);
  pc_scrittura.dimentica_lettura();
  pc_scrittura.ragione_sociale = QStringLiteral("Iva ad esigibilità differita");
  pc_scrittura.tipo_conto = QStringLiteral("s");
  pc_scrittura.natura = QStringLiteral("p");
  pc_scrittura.codice_mastro = QStringLiteral("00002");
  pc_scrittura.codice_conto = QStringLiteral("00008");
  pc_scrittura.codice_gerarchico = QStringLiteral("000020000800025");
  ricostruisci_chiavi_nome(pc_scrittura);
  // Add, not replace: a read that failed for another reason than "not
  // found" must not overwrite an account holding balances.
  vmx::Status st = scrivi(han_pc, QStringLiteral("00025"), pc_scrittura, vmx::PUT_AGGIUNGI);
  // Left uncommitted, the counter goes back too and the next open tries again.
  if (st == vmx::OK) st = t.commit();
  // Told; stato_archivio holds it for the caller.
  (void)esito_archivio(st, OP_REGISTRAZIONE, ARCHIVIO_PC, 22694);
}

void memorizza_descrizione(QString& testo) {
  if (testo.trimmed().isEmpty()) return;
  apri_dx();
  dx_scrittura = RecDescrizioneUsata{};
  dx_scrittura.descrizione = testo;
  // A suggestion for the next entries: one not kept loses nothing stored.
  (void)scrivi(han_dx, testo, dx_scrittura, vmx::PUT_SOSTITUISCI);
  chiudi_dx();
}

void crea_offerta_vendita() {
  const QString base = nome_archivio(QStringLiteral("fx"), Ambito::Azienda);
  vmx::Handle h = 0;
  stato_archivio = vmx::VmxOpen(base, 0, 3, h, chiave_archivi());
  const RecOffertaVendita vuota;
  if (stato_archivio == vmx::OK) {
    // An archive made without its record gets the empty record "1".
    RecOffertaVendita letta;
    vmx::Status st = vmx::OK;
    if (leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("1"), letta) == vmx::NON_TROVATO)
      st = scrivi(h, QStringLiteral("1"), vuota, vmx::PUT_AGGIUNGI);
    const vmx::Status chiuso = vmx::VmxClose(h);
    stato_archivio = st != vmx::OK ? st : chiuso;
    return;
  }
  if (stato_archivio != vmx::SISTEMA) return;
  const FormatoArchivio& f = vuota.formato();
  if (!esito_archivio(vmx::VmxCreate(base, f.lunghezza_chiave, 0, 0, 0, f.elenco_campi), OP_CREAZIONE, ARCHIVIO_FX,
                      678))
    return;
  stato_archivio = vmx::VmxOpen(base, 0, 3, h, chiave_archivi());
  if (stato_archivio != vmx::OK) return;
  fx_scrittura = RecOffertaVendita{};
  const vmx::Status st = scrivi(h, QStringLiteral("1"), fx_scrittura, vmx::PUT_AGGIUNGI);
  const vmx::Status chiuso = vmx::VmxClose(h);
  stato_archivio = st != vmx::OK ? st : chiuso;
}

void apri_offerta_vendita() {
  crea_offerta_vendita();
  apri_archivio(ARCHIVIO_FX, nome_archivio(QStringLiteral("fx"), Ambito::Azienda), han_fx, POS_APRI_OFFERTA_VENDITA);
}

void leggi_offerta_vendita() {
  apri_offerta_vendita();
  // Told; stato_archivio holds it for the caller.
  (void)esito_archivio(leggi(han_fx, 0, vmx::GET_UGUALE, QStringLiteral("1"), fx_lettura), OP_LETTURA, ARCHIVIO_FX,
                       1398);
  chiudi_offerta_vendita();
}

}  // namespace tarvo
