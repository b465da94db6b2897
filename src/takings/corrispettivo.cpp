#include "takings/corrispettivo.h"

#include <algorithm>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "invoices/controlli_fattura.h"
#include "invoices/griglia.h"
#include "invoices/revisione_fattura.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"

namespace tarvo::corrispettivi {
namespace {

using fatture::GruppoContropartita;
using fatture::GruppoIva;
using fatture::RigaFattura;

constexpr int16_t ARCH_CO_PC = 1;
constexpr int16_t ARCH_CO_PR = 4;
constexpr int16_t ARCH_CO_IC = 7;
constexpr int16_t ARCH_CO_MC = 8;

const QString CHIAVE_RICORDO_CO = QStringLiteral("CO00000");

// Report positions of the new entry and of its revision.
struct PosizioniCorrispettivo {
  PosizioniGiornale giornale;
  int16_t conto, controp_conto;
  PosizioniRiga controp, iva;
  int16_t ic_lettura, ic_scrittura, riga_ic;
};
const PosizioniCorrispettivo POS_CO_NUOVO{{284, {284, 285, 287}, 298, 299, 300, 301}, 286, 290, {288, 289, 291},
                                       {292, 293, 294}, 295, 296, 297};
const PosizioniCorrispettivo POS_CO_REVISIONE{{492, {492, 493, 495}, 506, 507, 508, 509}, 494, 498, {496, 497, 499},
                                           {500, 501, 502}, 503, 504, 505};
// The undoing of an entry: its lines (first and further) and its VAT rows.
const PosizioniAnnullamento POS_CO_ANNULLO{512, 513, 514, 515};
constexpr int16_t POS_CO_IC_PRIMA = 516;
constexpr int16_t POS_CO_IC = 517;
constexpr int16_t POS_CO_IC_LETTURA = 518;   // the walk of an entry's VAT rows
constexpr int16_t POS_CO_NUMERO = 519;       // a number looked up in the register
constexpr int16_t POS_CO_COPIE = 520;        // the kept grid rows of an entry read for its revision
constexpr int16_t POS_CO_CONTO = 521;        // an account a check or a memory reads
constexpr int16_t POS_CO_RICORDO = 522;      // the memory of the last entry
constexpr int16_t ARCH_CO_NX = 51;

// The number of five of the register keys: 42 -> "00042".
QString numero_corrispettivo_cinque(int32_t numero) {
  return QString::number(numero).rightJustified(5, QLatin1Char('0')).right(5);
}

// The key of register & number of five in the takings VAT register.
QString chiave_numero_corrispettivo(int32_t registro, int32_t numero) {
  return QString::number(registro) + numero_corrispettivo_cinque(numero);
}

// The checks of the fields, then of the head, the balance, the rows and the
// accounts and codes they name; nothing is locked or written.
bool controlla_corrispettivo(DatiCorrispettivo& d, Modo modo, Esito& esito) {
  const bool nuovo = modo == Modo::Nuovo;
  // The document date takes the registration date when left empty.
  if (d.data_documento.isNull()) d.data_documento = d.data_registrazione;
  if (d.data_registrazione.isNull())
    return fatture::rifiuta(esito, Campo::DataRegistrazione,
                            QStringLiteral("NON E' STATA INSERITA LA DATA DI REGISTRAZIONE"));
  if (controlla_data_esercizio(d.data_registrazione) != DATA_VALIDA)
    return fatture::rifiuta(esito, Campo::DataRegistrazione, QString());
  if (controlla_data_esercizio(d.data_documento) != DATA_VALIDA)
    return fatture::rifiuta(esito, Campo::DataDocumento, QString());
  if (nuovo && d.data_registrazione < d.data_documento)
    return fatture::rifiuta(esito, Campo::Nessuno,
                            QStringLiteral("La data di registrazione è precedente alla data del documento"), QString());
  if (nuovo && d.registro == 0) {
    esito.campo = Campo::Nessuno;
    return false;
  }
  // The register's and the number's forms refuse as a text that does not
  // read there.
  if (chiave_registro_corrispettivi(d.registro).isEmpty()) return fatture::rifiuta_testo(Campo::Registro, esito);
  if (d.numero_documento < 0 || d.numero_documento > 99999)
    return fatture::rifiuta_testo(Campo::NumeroDocumento, esito, 5);
  if (d.numero_documento == 0)
    return fatture::rifiuta(esito, Campo::NumeroDocumento,
                            QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"));
  if (d.conto.isEmpty()) return fatture::rifiuta(esito, Campo::Parte, QStringLiteral("NON E' STATO INSERITO IL CONTO"));
  if (!importo_nei_limiti(d.totale, LIMITI_RIGA_GIORNALE))
    return fatture::rifiuta(
        esito, Campo::Totale,
        QStringLiteral("L'importo deve essere compreso tra -99.999.999.999,00 e 99.999.999.999,00"));
  d.totale = arrotonda_cent(d.totale);
  if (Valuta::da_double(d.totale) == Valuta())
    return fatture::rifiuta(esito, Campo::Totale, QStringLiteral("NON E' STATO INSERITO L'IMPORTO "));
  // The field admits only sub-accounts; checked again for every caller. A
  // read that fails was told: the one beep.
  const std::optional<bool> sottoconto = sottoconto_valido(d.conto);
  if (!sottoconto) return fatture::lettura_fallita(esito, Campo::Parte);
  if (!*sottoconto) return fatture::rifiuta(esito, Campo::Parte, QString());
  for (int i = 0; i < fatture::RIGHE_GRIGLIA; ++i) {
    if (!fatture::controlla_importi_riga(d.righe[i], i, Campo::Imponibile, esito)) return false;
  }
  const Valuta differenza = fatture::sbilancio(d.totale, d.righe);
  if (differenza != Valuta())
    return fatture::rifiuta(esito, Campo::Nessuno, formatta(differenza.a_double(), QStringLiteral("#0.00")),
                            QStringLiteral("SBILANCIO"));
  if (!fatture::controlla_righe_griglia(d.righe, esito)) return false;
  for (int i = 0; i < fatture::RIGHE_GRIGLIA; ++i) {
    RigaFattura& r = d.righe[i];
    if (!r.contropartita.trimmed().isEmpty()) {
      RecPianoConti conto;
      const Ricerca letta = cerca(han_pc, 1, r.contropartita, conto);
      // A failure is told, never taken for an account not there.
      if (!letta.letta(OP_LETTURA, ARCH_CO_PC, POS_CO_CONTO))
        return fatture::lettura_fallita(esito, Campo::Contropartita, i);
      const bool trovata = letta.trovato();
      if (!trovata && !nuovo) return fatture::rifiuta_contropartita_scomparsa(r.contropartita, esito);
      if (!trovata || conto.tipo_conto != QLatin1String("s"))
        return fatture::rifiuta(
            esito, Campo::Contropartita,
            QStringLiteral("La contropartita ") + r.contropartita +
                QString::fromUtf8(trovata ? " non è un sottoconto" : " non risulta registrata nel piano dei conti"),
            QStringLiteral("Errore"), i);
    }
    if (r.codice_iva.isEmpty()) continue;
    RecCodiceIva codice;
    if (!fatture::controlla_codice_iva(r.codice_iva, i, false, codice, esito)) return false;
    // The row takes the code as the table holds it: one register row a code.
    r.codice_iva = codice.codice;
  }
  return true;
}

// The register's counter locked, and the number still free in the register
// (the entry being revised does not count), or moved to the next free one on
// Yes. False, with the lock released, when the user declines or no number of
// five digits is free after it.
bool prenota_numero_corrispettivo(DatiCorrispettivo& d, Esito& esito, const QString& chiave_libera) {
  chiave_protocollo = chiave_registro_corrispettivi(d.registro);
  if (!blocca_record(han_pr, chiave_protocollo, ARCH_CO_PR)) return false;
  RecIvaCorrispettivi riga;
  // A number whose look-up fails counts as taken: the loop stops there and
  // the failure, told below, refuses the registration.
  vmx::Status guasto = vmx::OK;
  auto preso = [&](int32_t n) {
    const QString chiave = chiave_numero_corrispettivo(d.registro, n);
    if (chiave == chiave_libera) return false;
    const vmx::Status st = leggi(han_ic, 10, vmx::GET_UGUALE, chiave, riga);
    if (st != vmx::OK && st != vmx::NON_TROVATO && st != vmx::FINE) guasto = st;
    return st == vmx::OK || guasto != vmx::OK;
  };
  auto rifiuta_guasto = [&] {
    // Releasing the lock taken above: the failure is told just after.
    static_cast<void>(vmx::VmxUnlock(han_pr, chiave_protocollo));
    static_cast<void>(esito_archivio(guasto, OP_LETTURA, ARCH_CO_IC, POS_CO_NUMERO));  // told: refused
    esito.campo = Campo::NumeroDocumento;
    return false;
  };
  int32_t numero = d.numero_documento;
  if (!preso(numero)) return true;
  if (guasto != vmx::OK) return rifiuta_guasto();
  messaggi().beep();
  if (mostra_messaggio(QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                                      "documento inserito. Si vuole effettuare la registrazione con il primo "
                                      "numero successivo disponibile ?"),
                       36, QString()) != RISPOSTA_SI) {
    // Releasing the lock taken above: the registration is not made.
    static_cast<void>(vmx::VmxUnlock(han_pr, chiave_protocollo));
    esito.campo = Campo::NumeroDocumento;
    return false;
  }
  do {
    ++numero;
  } while (numero <= 99999 && preso(numero));
  if (guasto != vmx::OK) return rifiuta_guasto();
  if (numero > 99999) {
    // The register and the journal keep five digits: none is left.
    static_cast<void>(vmx::VmxUnlock(han_pr, chiave_protocollo));  // releasing: the registration is not made
    messaggi().beep();
    mostra_messaggio(
        QStringLiteral("Non c'è un numero di documento libero dopo 99999: la registrazione non è stata effettuata"), 48,
        QStringLiteral("Attenzione"));
    esito.campo = Campo::NumeroDocumento;
    return false;
  }
  d.numero_documento = numero;
  return true;
}

struct ContestoCorrispettivo {
  const DatiCorrispettivo& d;
  Modo modo;
  const PosizioniCorrispettivo& pos;
  RegistrazioneGiornale& g;
  QString numero5;
  QString chiave_doc;
};

bool codice_corrispettivo_per_nome(const QString& nome, int16_t posizione, QString& codice) {
  RecPianoConti conto;
  return esito_archivio(leggi(han_pc, 1, vmx::GET_UGUALE, nome, conto, &codice), OP_LETTURA, ARCH_CO_PC, posizione);
}

// The takings account debited with the total (the rows' sum in the currency
// type; the checks refused one that differs by a cent), each counter-account
// credited with its taxable sum, "00013" with the VAT: amounts with their
// sign, so a negative row keeps the registration balanced.
bool scrivi_righe_corrispettivo(const ContestoCorrispettivo& x) {
  QString codice;
  if (!codice_corrispettivo_per_nome(x.d.conto, x.pos.conto, codice)) return false;
  if (x.g.scrivi_riga({codice, fatture::totale_righe(x.d.righe).a_double(), 0, x.d.descrizione}).isEmpty())
    return false;
  for (const GruppoContropartita& gruppo : fatture::raggruppa_contropartite(x.d.righe)) {
    if (gruppo.imponibile == Valuta()) continue;
    if (!codice_corrispettivo_per_nome(gruppo.nome, x.pos.controp_conto, codice)) return false;
    if (x.g.scrivi_riga({codice, 0, gruppo.imponibile.a_double(), x.d.descrizione}, x.pos.controp).isEmpty())
      return false;
  }
  Valuta iva;
  for (const RigaFattura& r : x.d.righe) iva += Valuta::da_double(r.importo_iva);
  if (iva == Valuta()) return true;
  return !x.g.scrivi_riga({CONTO_IVA_CORRISPETTIVI, 0, iva.a_double(), x.d.descrizione}, x.pos.iva).isEmpty();
}

// One takings VAT register row per VAT code with a taxable amount or VAT.
bool scrivi_righe_ic(const ContestoCorrispettivo& x) {
  for (const GruppoIva& gruppo : fatture::raggruppa_codici_iva(x.d.righe)) {
    if (gruppo.imponibile == Valuta() && gruppo.imposta == Valuta()) continue;
    const int32_t n = prendi_numero(QStringLiteral("ic"), x.pos.ic_lettura, x.pos.ic_scrittura, false);
    if (n < 0) return false;
    RecCodiceIva codice;
    // A code the table does not hold gives rate 0, as stored before; a read
    // that fails stores nothing.
    const vmx::Status letto = leggi(han_civa, 1, vmx::GET_UGUALE, gruppo.codice, codice);
    if (letto != vmx::NON_TROVATO && letto != vmx::FINE && !esito_archivio(letto, OP_LETTURA, 9, x.pos.riga_ic))
      return false;
    RecIvaCorrispettivi r;
    r.mese = x.chiave_doc.mid(4, 2);
    r.numero_documento = x.numero5;
    r.data_documento = x.chiave_doc;
    r.imponibile = gruppo.imponibile.a_double();
    r.codice_iva = gruppo.codice;
    r.aliquota = numero_a_testo(codice.aliquota);
    r.imposta = gruppo.imposta.a_double();
    r.registro = QString::number(x.d.registro);
    r.registro_numero = r.registro + x.numero5;
    if (scrivi(han_ic, chiave_con_spazio(n), r, vmx::PUT_AGGIUNGI) == vmx::DOPPIO) {
      ic_scrittura = r;
      inserisci_iva_corrisp();
    }
    if (!esito_archivio(stato_archivio, OP_REGISTRAZIONE, ARCH_CO_IC, x.pos.riga_ic)) return false;
  }
  return true;
}

bool scrivi_copie_corrispettivo(const ContestoCorrispettivo& x) {
  for (const RigaFattura& r : x.d.righe) {
    if (r.contropartita.isEmpty()) continue;
    if (!x.g.scrivi_copia_riga({r.contropartita, fatture::testo_importo(r.imponibile), r.codice_iva,
                                fatture::testo_importo(r.importo_iva)}))
      return false;
  }
  return true;
}

// The register's counter raised to the number used when that is above the
// counter as read now, under its lock; never lowered.
bool alza_contatore_corrispettivi(const ContestoCorrispettivo& x) {
  RecProgressivo contatore;
  const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, chiave_protocollo, contatore);
  if (st != vmx::OK && st != vmx::NON_TROVATO) return esito_archivio(st, OP_LETTURA, ARCH_CO_PR, 2451);
  const int32_t usato = x.d.numero_documento;
  if (usato <= contatore.valore) return true;
  contatore.valore = usato;
  return esito_archivio(scrivi(han_pr, chiave_protocollo, contatore, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE,
                        ARCH_CO_PR, 2451);
}

// What a new entry, once stored, keeps for the next one: its accounts under
// "CO00000" (archive 51, opened and closed here; a failed write leaves the
// earlier ones) and its description. An entry that failed (a full disk)
// keeps nothing and so is reported once, by its own write.
void memorizza_per_il_prossimo(const DatiCorrispettivo& d) {
  apri_nx();
  if (stato_archivio == vmx::OK) {
    RecUltimaContropartita r;
    RecPianoConti conto;
    // Accounts that cannot be read again leave the earlier memory as it is
    // (a failure told).
    const auto letto = [&conto](const QString& nome, QString& codice) {
      const Ricerca esito = cerca(han_pc, 1, nome, conto, &codice);
      return esito.letta(OP_LETTURA, ARCH_CO_PC, POS_CO_CONTO) && esito.trovato();
    };
    const bool letti =
        letto(d.conto, r.conto) && (d.righe[0].contropartita.isEmpty() || letto(d.righe[0].contropartita, r.contropartita));
    r.codice_iva = d.righe[0].codice_iva;
    // A memory for the next entry only: a failed write leaves the earlier one.
    if (letti) static_cast<void>(scrivi(han_nx, CHIAVE_RICORDO_CO, r, vmx::PUT_SOSTITUISCI));
    chiudi_nx();
  }
  QString descrizione = d.descrizione;
  memorizza_descrizione(descrizione);
}

// Deletes the takings VAT rows of the entry: its register key, number and
// document date.
bool cancella_righe_ic(const CorrispettivoRegistrato& v) {
  std::vector<QString> chiavi;
  RecIvaCorrispettivi r;
  QString primaria;
  bool trovata = false;
  vmx::Status st = posiziona(han_ic, 10, v.chiave_registro, r, trovata, &primaria);
  auto prendi = [&] {
    if (r.registro_numero != v.chiave_registro) return false;
    if (r.data_documento == v.data_documento) chiavi.push_back(primaria);
    return true;
  };
  if (st == vmx::OK && trovata && prendi()) st = percorri_da(han_ic, 10, vmx::GET_SUCCESSIVO, r, prendi, &primaria);
  // Rows read only in part delete nothing: the entry is not undone.
  if (!esito_archivio(st, OP_LETTURA, ARCH_CO_IC, POS_CO_IC_LETTURA)) return false;
  for (size_t i = 0; i < chiavi.size(); ++i) {
    if (!esito_archivio(vmx::VmxDelete(han_ic, chiavi[i]), OP_CANCELLAZIONE, ARCH_CO_IC,
                             i == 0 ? POS_CO_IC_PRIMA : POS_CO_IC))
      return false;
  }
  return true;
}

// Undoes the entry inside the caller's registration and journal
// registration: Scomparsa when it is no longer there as it was read.
fatture::Annullo annulla_corrispettivo(const CorrispettivoRegistrato& v, RegistrazioneGiornale& g) {
  const auto righe = g.annulla(v.numero, nullptr, POS_CO_ANNULLO);
  if (!g.riuscita()) return fatture::Annullo::Errore;
  if (righe.empty() || righe.front().codice_conto != v.codice_conto ||
      righe.front().tipo_movimento != QLatin1String("co"))
    return fatture::Annullo::Scomparsa;
  return cancella_righe_ic(v) ? fatture::Annullo::Fatto : fatture::Annullo::Errore;
}

bool registra_corrispettivo_in_transazione(const DatiCorrispettivo& d, Modo modo, const CorrispettivoRegistrato* vecchio,
                             QString& numero, fatture::Annullo& annullo) {
  const bool nuovo = modo == Modo::Nuovo;
  const PosizioniCorrispettivo& pos = nuovo ? POS_CO_NUOVO : POS_CO_REVISIONE;
  std::vector<vmx::Handle> archivi{han_ic, han_pr, han_pc};
  vmx::Registrazione registrazione(archivi);
  if (!esito_archivio(registrazione.stato(), OP_REGISTRAZIONE, ARCH_CO_MC, pos.giornale.riga.inserimento))
    return false;
  RegistrazioneGiornale g(pos.giornale);
  if (!g.riuscita()) return false;
  if (vecchio) {
    annullo = annulla_corrispettivo(*vecchio, g);
    if (annullo != fatture::Annullo::Fatto) return false;
  }
  ContestoCorrispettivo x{d, modo, pos, g, numero_corrispettivo_cinque(d.numero_documento), chiave_data(d.data_documento)};
  TestataGiornale t;
  t.tipo_movimento = QStringLiteral("co");
  t.data_registrazione = chiave_data(d.data_registrazione);
  t.numero_documento = fatture::numero_sei(d.numero_documento);
  t.data_documento = x.chiave_doc;
  t.registro_iva = QString::number(d.registro);
  const QString n = g.nuova(t);
  if (n.isEmpty()) return false;
  if (!scrivi_righe_corrispettivo(x) || !scrivi_righe_ic(x) || !scrivi_copie_corrispettivo(x)) return false;
  if (nuovo && !alza_contatore_corrispettivi(x)) return false;
  if (g.commit() != vmx::OK) return false;
  if (!esito_archivio(registrazione.commit(), OP_REGISTRAZIONE, ARCH_CO_MC, pos.giornale.riga.inserimento))
    return false;
  numero = n;
  return true;
}

}  // namespace

QString chiave_registro_corrispettivi(int32_t registro) {
  if (registro < 1 || registro > 9) return {};
  return QStringLiteral("co") + QString::number(registro);
}

std::optional<int32_t> proponi_numero(int32_t registro, int32_t& letto) {
  const QString chiave = chiave_registro_corrispettivi(registro);
  if (chiave.isEmpty()) return std::nullopt;
  chiave_protocollo = chiave;
  RecProgressivo contatore;
  // A proposal only (the registration checks the number again under its
  // lock), but a counter that cannot be read proposes nothing: a number
  // worked out from it could be one already used. Told just below.
  const Ricerca c = cerca(han_pr, 0, chiave, contatore);
  segnala_errore_archivio(OP_LETTURA, ARCH_CO_PR, 274);
  letto = contatore.valore;
  if (c.fallita()) return 0;
  // From the counter on, the first number the register does not hold (a
  // manual VAT entry takes one without the counter): one keyed read each. A
  // register that does not open (told by its open) or a read that fails
  // (told) proposes nothing; the number is checked again at storing.
  int32_t numero = std::max(letto, 0) + 1;
  apri_iva_corrisp();
  if (stato_archivio != vmx::OK) {
    if (han_ic != 0) chiudi_iva_corrisp();
    return 0;
  }
  RecIvaCorrispettivi riga;
  while (numero < 99999) {
    const Ricerca r = cerca(han_ic, 10, chiave_numero_corrispettivo(registro, numero), riga);
    if (!r.letta(OP_LETTURA, ARCH_CO_IC, POS_CO_NUMERO)) {
      numero = 0;
      break;
    }
    if (r.assente()) break;
    ++numero;
  }
  chiudi_iva_corrisp();
  return numero;
}

std::optional<bool> numero_registrato(int32_t registro, int32_t numero, const QString& chiave_libera) {
  if (chiave_registro_corrispettivi(registro).isEmpty()) return false;
  const QString chiave = chiave_numero_corrispettivo(registro, numero);
  if (chiave == chiave_libera) return false;
  apri_iva_corrisp();
  RecIvaCorrispettivi riga;
  const vmx::Status st = leggi(han_ic, 10, vmx::GET_UGUALE, chiave, riga);
  chiudi_iva_corrisp();
  if (st == vmx::OK) return true;
  if (st == vmx::NON_TROVATO || st == vmx::FINE) return false;
  static_cast<void>(esito_archivio(st, OP_LETTURA, ARCH_CO_IC, POS_CO_NUMERO));  // told: it cannot tell
  return std::nullopt;
}

std::optional<bool> sottoconto_valido(const QString& nome) {
  if (nome.isEmpty()) return false;
  RecPianoConti conto;
  const Ricerca r = cerca(han_pc, 1, nome, conto);
  if (!r.letta(OP_LETTURA, ARCH_CO_PC, POS_CO_CONTO)) return std::nullopt;
  return r.trovato() && conto.tipo_conto == QLatin1String("s");
}

std::optional<Ricordo> ultimo_corrispettivo() {
  apri_nx();
  RecUltimaContropartita r;
  const Ricerca letto = cerca(han_nx, 0, CHIAVE_RICORDO_CO, r);
  chiudi_nx();
  if (!letto.letta(OP_LETTURA, ARCH_CO_NX, POS_CO_RICORDO) || letto.assente()) return std::nullopt;
  Ricordo ricordo;
  // The name of an account the memory names, empty when it is gone; a read
  // that fails gives no memory at all.
  const auto nome = [](const QString& codice) -> std::optional<QString> {
    RecPianoConti conto;
    const Ricerca esito = cerca(han_pc, 0, codice, conto);
    if (!esito.letta(OP_LETTURA, ARCH_CO_PC, POS_CO_CONTO)) return std::nullopt;
    return esito.trovato() ? conto.ragione_sociale : QString();
  };
  const std::optional<QString> conto = nome(r.conto);
  if (!conto) return std::nullopt;
  const std::optional<QString> contropartita = nome(r.contropartita);
  if (!contropartita) return std::nullopt;
  ricordo.conto = *conto;
  ricordo.contropartita = *contropartita;
  ricordo.codice_iva = r.codice_iva;
  return ricordo;
}

Esito registra_corrispettivo(DatiCorrispettivo& d, Modo modo, const CorrispettivoRegistrato* vecchio) {
  Esito esito;
  if (!controlla_corrispettivo(d, modo, esito)) return esito;
  const bool nuovo = modo == Modo::Nuovo;
  apri_iva_corrisp();
  fatture::Annullo annullo = fatture::Annullo::Fatto;
  if (prenota_numero_corrispettivo(d, esito, vecchio ? vecchio->chiave_registro : QString())) {
    if (BloccoGiornale blocco; blocco.preso())
      esito.registrata = registra_corrispettivo_in_transazione(d, modo, vecchio, esito.numero_registrazione, annullo);
    // Releasing the lock taken for the number: the outcome is already told.
    static_cast<void>(vmx::VmxUnlock(han_pr, chiave_protocollo));
  }
  chiudi_iva_corrisp();
  if (esito.registrata && nuovo) memorizza_per_il_prossimo(d);
  fatture::avvisa_annullo(annullo);
  return esito;
}

bool carica_corrispettivo(const QString& numero, CorrispettivoRegistrato& out, bool* letta) {
  out = CorrispettivoRegistrato{};
  if (letta) *letta = true;
  if (numero.isEmpty()) return false;
  const auto righe = leggi_righe_registrazione(numero, 510);
  // Lines that could not be read are told there, and are not "no entry".
  if (righe.empty() && stato_archivio != vmx::NON_TROVATO) {
    if (letta) *letta = false;
    return false;
  }
  if (righe.empty() || righe.front().tipo_movimento != QLatin1String("co")) return false;
  const RecMovContabili& testa = righe.front();
  out.numero = numero;
  out.codice_conto = testa.codice_conto;
  out.numero_documento = testa.numero_documento;
  out.data_documento = testa.data_documento;
  out.chiave_registro = testa.registro_iva + testa.numero_documento.right(5);
  DatiCorrispettivo& d = out.dati;
  d.data_registrazione = data_da_chiave(testa.data_registrazione);
  d.numero_documento = fatture::numero_memorizzato(testa.numero_documento);
  d.data_documento = data_da_chiave(testa.data_documento);
  d.descrizione = testa.descrizione;
  d.registro = fatture::numero_memorizzato(testa.registro_iva);
  d.totale = testa.dare;
  RecPianoConti conto;
  // An entry whose account cannot be read is not opened on a part.
  const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, testa.codice_conto, conto);
  if (st != vmx::OK && st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, ARCH_CO_PC, 511)) {
    out = CorrispettivoRegistrato{};
    if (letta) *letta = false;
    return false;
  }
  segnala_errore_archivio(OP_LETTURA, ARCH_CO_PC, 511);
  d.conto = conto.ragione_sociale;
  // Kept rows read in part would open the entry on a part of its grid.
  const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(numero, POS_CO_COPIE);
  if (stato_archivio != vmx::OK) {
    out = CorrispettivoRegistrato{};
    if (letta) *letta = false;
    return false;
  }
  int i = 0;
  for (const RecRigaRegistrazione& t : copie) {
    if (t.colonna1.isEmpty() || i >= fatture::RIGHE_GRIGLIA) continue;
    d.righe[i++] = {t.colonna1, fatture::importo_da_testo(t.colonna2), t.colonna3,
                    fatture::importo_da_testo(t.colonna4)};
  }
  return true;
}

bool elimina_corrispettivo(const CorrispettivoRegistrato& v) {
  if (mostra_messaggio(QStringLiteral("Eliminare la registrazione?"), 292, QString()) != RISPOSTA_SI) return false;
  apri_iva_corrisp();
  fatture::Annullo esito = fatture::Annullo::Errore;
  if (BloccoGiornale blocco; blocco.preso()) {
    vmx::Registrazione registrazione({han_ic, han_pc, han_pr});
    if (esito_archivio(registrazione.stato(), OP_CANCELLAZIONE, ARCH_CO_MC, POS_CO_ANNULLO.cancella_prima)) {
      RegistrazioneGiornale g(POS_CO_REVISIONE.giornale);
      if (g.riuscita()) esito = annulla_corrispettivo(v, g);
      if (esito == fatture::Annullo::Fatto && g.commit() != vmx::OK) esito = fatture::Annullo::Errore;
    }
    if (esito == fatture::Annullo::Fatto &&
        !esito_archivio(registrazione.commit(), OP_CANCELLAZIONE, ARCH_CO_MC, POS_CO_ANNULLO.cancella_prima))
      esito = fatture::Annullo::Errore;
  }
  fatture::avvisa_annullo(esito);
  chiudi_iva_corrisp();
  return esito == fatture::Annullo::Fatto;
}

}  // namespace tarvo::corrispettivi
