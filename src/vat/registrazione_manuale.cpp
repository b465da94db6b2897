#include "vat/registrazione_manuale.h"

#include <vector>

#include "accounts/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

namespace tarvo::iva {
namespace {

constexpr int16_t ARCHIVIO_PROGRESSIVI = 4;
constexpr int16_t ARCHIVIO_SOSPESA = 49;

int16_t archivio_di(RegistroManuale r) {
  switch (r) {
    case RegistroManuale::Acquisti: return 6;
    case RegistroManuale::Vendite: return 5;
    case RegistroManuale::Corrispettivi: return 7;
  }
  return 6;
}

int16_t& handle_di(RegistroManuale r) {
  switch (r) {
    case RegistroManuale::Acquisti: return han_ia;
    case RegistroManuale::Vendite: return han_iv;
    case RegistroManuale::Corrispettivi: return han_ic;
  }
  return han_ia;
}

void apri_registro(RegistroManuale r) {
  switch (r) {
    case RegistroManuale::Acquisti: apri_iva_acquisti(); break;
    case RegistroManuale::Vendite: apri_iva_vendite(); break;
    case RegistroManuale::Corrispettivi: apri_iva_corrisp(); break;
  }
}

void chiudi_registro(RegistroManuale r) {
  switch (r) {
    case RegistroManuale::Acquisti: chiudi_iva_acquisti(); break;
    case RegistroManuale::Vendite: chiudi_iva_vendite(); break;
    case RegistroManuale::Corrispettivi: chiudi_iva_corrisp(); break;
  }
}

// The register of `registro` (with `riga`) and the deferred-VAT archive
// (with `sospesa`) open for one registration. An open that fails is reported
// by the open and leaves nothing open; what was opened is closed at the end,
// keeping the status of the work done.
class ArchiviManuali {
 public:
  ArchiviManuali(RegistroManuale registro, bool riga, bool sospesa) : registro_(registro) {
    if (riga) {
      apri_registro(registro);
      if (stato_archivio != vmx::OK) return;
    }
    if (sospesa) {
      apri_iva_sospesa();
      if (stato_archivio != vmx::OK) {
        if (riga) chiudi_registro(registro);
        return;
      }
    }
    riga_ = riga;
    sospesa_ = sospesa;
    aperti_ = true;
  }
  ~ArchiviManuali() {
    const int16_t st = stato_archivio;
    if (sospesa_) chiudi_iva_sospesa();
    if (riga_) chiudi_registro(registro_);
    stato_archivio = st;
  }
  ArchiviManuali(const ArchiviManuali&) = delete;
  ArchiviManuali& operator=(const ArchiviManuali&) = delete;

  bool aperti() const { return aperti_; }
  // The archives a registration names: `prima`, then the open ones.
  std::vector<vmx::Handle> nominati(std::vector<vmx::Handle> prima = {}) const {
    if (riga_) prima.push_back(handle_di(registro_));
    if (sospesa_) prima.push_back(han_is);
    return prima;
  }

 private:
  RegistroManuale registro_;
  bool riga_ = false;
  bool sospesa_ = false;
  bool aperti_ = false;
};

QString cinque_cifre(int32_t n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

bool data_mancante(const QString& d) {
  const QString t = d.trimmed();
  return t.isEmpty() || d == maschera_data || d == QLatin1String("__/__/____");
}

CampoRiga rifiuta(CampoRiga campo, const char* messaggio = nullptr) {
  messaggi().beep();
  if (messaggio) mostra_messaggio(QString::fromUtf8(messaggio), 48, QStringLiteral("Errore"));
  return campo;
}

// The key of a deferred-VAT invoice: register, five-digit number, date "yyyymmdd".
QString chiave_fattura(const QString& registro, int32_t numero, const QString& data) {
  return registro + cinque_cifre(numero) + data_a_chiave(data);
}

// Takes the next number of `contatore` inside the registration; -1 reported.
int32_t numero_da(const char* contatore, int16_t pos) {
  return prendi_numero(QString::fromLatin1(contatore), pos, static_cast<int16_t>(pos + 1), false);
}

bool inserisci(vmx::Handle h, const QString& chiave, const Record& r, int16_t archivio, int16_t pos) {
  return esito_archivio(scrivi(h, chiave, r, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, archivio, pos);
}

// What a row of any of the three registers takes alike from the typed row:
// the month (of the document date for takings, as the takings registration
// gives it, so one day's takings fall in one month; of the registration date
// otherwise), the amounts, the VAT code and rate, the register number.
template <typename R> void comuni_riga(R& x, const RigaManuale& r, const QString& aliquota) {
  x.mese = (r.registro == RegistroManuale::Corrispettivi ? r.data_documento : r.data_registrazione).mid(3, 2);
  x.imponibile = r.imponibile;
  x.codice_iva = r.codice_iva;
  x.aliquota = aliquota;
  x.imposta = r.imposta;
  x.registro = r.numero_registro;
}

// The deferred-VAT record of the sales invoice `r` for the customer's account
// `cliente`, under the next number of "is"; `pos` and the two after it are
// the counter's read and rewrite and the insert.
bool scrivi_sospesa(const RigaManuale& r, const QString& cliente, int16_t pos) {
  const int32_t k = numero_da("is", pos);
  if (k < 0) return false;
  RecIvaSospesa s;
  s.registro = r.numero_registro;
  s.numero_fattura = cinque_cifre(r.numero_documento);
  s.data_fattura = data_a_chiave(r.data_documento);
  s.chiave_fattura = chiave_fattura(r.numero_registro, r.numero_documento, r.data_documento);
  s.codice_cliente = cliente;
  s.imponibile = r.imponibile;
  s.imposta = r.imposta;
  s.totale = (Valuta::da_double(r.imposta) + Valuta::da_double(r.imponibile)).a_double();
  return inserisci(han_is, chiave_otto_cifre(k), s, ARCHIVIO_SOSPESA, static_cast<int16_t>(pos + 2));
}

// The party's code looked up again at registration. A party that cannot be
// read (the failure told) or that no longer is one the register takes (a
// beep, as the check gives) refuses the registration: nothing is stored.
bool codice_parte(RegistroManuale registro, const QString& nome, QString& codice, int16_t pos) {
  if (parte_del_registro(registro, nome, &codice)) return true;
  const vmx::Status st = stato_archivio == vmx::OK ? vmx::NON_TROVATO : stato_archivio;
  static_cast<void>(esito_archivio(st, OP_LETTURA, 1, pos));  // told: the caller refuses
  return false;
}

bool scrivi_riga(const RigaManuale& r, const RecCodiceIva& codice) {
  const QString aliquota = numero_a_testo(codice.aliquota);
  switch (r.registro) {
    case RegistroManuale::Acquisti: {
      const int32_t n = numero_da("ia", 3701);
      if (n < 0) return false;
      RecIvaAcquisti a;
      comuni_riga(a, r, aliquota);
      a.protocollo = cinque_cifre(r.protocollo);
      a.numero_documento = QStringLiteral("%1").arg(r.numero_documento, 6, 10, QLatin1Char('0'));
      a.data_documento = r.data_documento;
      if (!codice_parte(r.registro, r.parte, a.codice_fornitore, 3702)) return false;
      a.registro_protocollo = r.numero_registro + a.protocollo;
      a.data_registrazione = r.data_registrazione;
      return inserisci(han_ia, chiave_con_spazio(n), a, 6, 3703);
    }
    case RegistroManuale::Vendite: {
      const int32_t n = numero_da("iv", 3704);
      if (n < 0) return false;
      RecIvaVendite v;
      comuni_riga(v, r, aliquota);
      v.numero_documento = cinque_cifre(r.numero_documento);
      v.data_documento = r.data_documento;
      if (!codice_parte(r.registro, r.parte, v.codice_cliente, 3705)) return false;
      v.registro_numero = r.numero_registro + v.numero_documento;
      v.data_registrazione = r.data_registrazione;
      if (!inserisci(han_iv, chiave_con_spazio(n), v, 5, 3706)) return false;
      return !r.differita || scrivi_sospesa(r, v.codice_cliente, 3707);
    }
    case RegistroManuale::Corrispettivi: {
      const int32_t n = numero_da("ic", 3710);
      if (n < 0) return false;
      RecIvaCorrispettivi c;
      comuni_riga(c, r, aliquota);
      c.numero_documento = cinque_cifre(r.numero_documento);
      c.data_documento = data_a_chiave(r.data_documento);
      c.registro_numero = r.numero_registro + c.numero_documento;
      return inserisci(han_ic, chiave_con_spazio(n), c, 7, 3712);
    }
  }
  return false;
}

bool corrisponde(const RegistrazioneDaAnnullare& a, const QString& registro, const QString& numero,
                 const QString& data) {
  if (registro != a.numero_registro || numero != cinque_cifre(a.numero)) return false;
  return a.registro != RegistroManuale::Vendite || data == a.data_fattura;
}

// Reads the rows of the open register in primary-key order and hands each
// matching row's primary key to `fai`. A read that fails is told (read, the
// register's archive, `pos`); false then, the rows handed over only a part.
template <typename F> bool scorri_righe(const RegistrazioneDaAnnullare& a, int16_t pos, F fai) {
  const vmx::Handle h = handle_di(a.registro);
  QString primaria;
  vmx::Status st = vmx::OK;
  switch (a.registro) {
    case RegistroManuale::Acquisti: {
      RecIvaAcquisti r;
      st = percorri(h, 0, r, [&] { if (corrisponde(a, r.registro, r.protocollo, QString())) fai(primaria); },
                    &primaria);
      break;
    }
    case RegistroManuale::Vendite: {
      RecIvaVendite r;
      st = percorri(
          h, 0, r, [&] { if (corrisponde(a, r.registro, r.numero_documento, r.data_documento)) fai(primaria); },
          &primaria);
      break;
    }
    case RegistroManuale::Corrispettivi: {
      RecIvaCorrispettivi r;
      st = percorri(h, 0, r, [&] { if (corrisponde(a, r.registro, r.numero_documento, QString())) fai(primaria); },
                    &primaria);
      break;
    }
  }
  return esito_archivio(st, OP_LETTURA, archivio_di(a.registro), pos);
}

// The primary key of the deferred-VAT record of the sales invoice into
// `primaria`, empty when none. A read that fails is told (read, archive 49,
// `pos`): false then.
bool sospesa_della_fattura(const RegistrazioneDaAnnullare& a, QString& primaria, int16_t pos) {
  RecIvaSospesa s;
  primaria.clear();
  const QString chiave = chiave_fattura(a.numero_registro, a.numero, a.data_fattura);
  const vmx::Status st = leggi(han_is, 1, vmx::GET_UGUALE, chiave, s, &primaria);
  if (st == vmx::OK) return true;
  primaria.clear();
  if (st == vmx::NON_TROVATO || st == vmx::FINE) return true;
  return esito_archivio(st, OP_LETTURA, ARCHIVIO_SOSPESA, pos);
}

// The registration date: a real date of the working year. Beeps and shows
// the date message when it is not.
bool data_registrazione_valida(const RigaManuale& r) {
  QString d = r.data_registrazione;
  return controlla_data_esercizio(d) == DATA_VALIDA;
}

// The document date: a real date of the years the date fields take; for
// takings, whose row falls in the month of its document date, one of the
// working year, as the takings registration asks. Beeps and shows the date
// message when it is not.
bool data_documento_valida(const RigaManuale& r) {
  QString d = r.data_documento;
  const bool corrispettivo = r.registro == RegistroManuale::Corrispettivi;
  return (corrispettivo ? controlla_data_esercizio(d) : controlla_data(d)) == DATA_VALIDA;
}

// The checks of "Registra" in order: a register row, or with `sola_sospesa`
// a sales invoice's deferred-VAT record alone (no protocol; the taxable
// amount must not be 0).
CampoRiga controlla_manuale(const RigaManuale& r, bool sola_sospesa) {
  const bool corrispettivi = r.registro == RegistroManuale::Corrispettivi;
  if (!corrispettivi && !r.parte.isEmpty() && !parte_del_registro(r.registro, r.parte)) return rifiuta(CampoRiga::text5);
  if (r.numero_registro.isEmpty()) return rifiuta(CampoRiga::text1);
  if (!corrispettivi && r.parte.isEmpty())
    return rifiuta(CampoRiga::text5, sola_sospesa ? "Non è stato inserito il cliente"
                                                  : "Non è stato inserito il cliente/fornitore");
  if (data_mancante(r.data_registrazione)) return rifiuta(CampoRiga::Text9, "Non è stata inserita la data");
  if (!data_registrazione_valida(r)) return CampoRiga::Text9;  // the date check beeps and says why
  if (data_mancante(r.data_documento)) return rifiuta(CampoRiga::text3, "Non è stata inserita la data");
  if (!data_documento_valida(r)) return CampoRiga::text3;
  if (r.numero_documento == 0) return rifiuta(CampoRiga::Text2, "Non è stata inserito il documento");
  if (sola_sospesa && r.imponibile == 0) return rifiuta(CampoRiga::text6, "Non è stata inserito l'imponibile");
  if (!sola_sospesa && r.registro == RegistroManuale::Acquisti && r.protocollo == 0)
    return rifiuta(CampoRiga::text4, "Non è stata inserito il protocollo");
  if (r.codice_iva.isEmpty()) return rifiuta(CampoRiga::text7, "Non è stata inserito il codice iva");
  RecCodiceIva codice;
  const Ricerca letto = cerca_codice_iva(r.codice_iva, codice);
  if (letto.fallita()) return CampoRiga::text7;  // told: its beep is the one
  if (letto.assente()) return rifiuta(CampoRiga::text7);
  return CampoRiga::Nessuno;
}

// Stores the checked row (or with `sola_sospesa` the deferred-VAT record
// alone) in one registration with its counters; see registra_riga_manuale.
bool registra_manuale(const RigaManuale& r, bool sola_sospesa) {
  RecCodiceIva codice;
  if (!cerca_codice_iva(r.codice_iva, codice).trovato()) return false;
  // Whatever the caller checked, no impossible date reaches a register.
  if (!data_registrazione_valida(r) || !data_documento_valida(r)) return false;
  const bool riga = !sola_sospesa;
  const bool differita = sola_sospesa || (r.registro == RegistroManuale::Vendite && r.differita);
  const int16_t archivio = riga ? archivio_di(r.registro) : ARCHIVIO_SOSPESA;
  const int16_t pos = riga ? 3700 : 3730;
  if (!importo_nei_limiti(r.imponibile, LIMITI_OTTO_CIFRE) || !importo_nei_limiti(r.imposta, LIMITI_OTTO_CIFRE))
    return esito_archivio(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, archivio, pos);
  ArchiviManuali aperti(r.registro, riga, differita);
  if (!aperti.aperti()) return false;  // reported by the open
  vmx::Registrazione t(aperti.nominati({han_pr}));
  if (!esito_archivio(t.stato(), OP_REGISTRAZIONE, archivio, pos)) return false;
  if (riga && !scrivi_riga(r, codice)) return false;
  if (!riga) {
    QString cliente;
    if (!codice_parte(RegistroManuale::Vendite, r.parte, cliente, 3732)) return false;
    if (!scrivi_sospesa(r, cliente, 3731)) return false;
  }
  return esito_archivio(t.commit(), OP_REGISTRAZIONE, archivio, riga ? 3713 : 3734);
}

}  // namespace

double iva_manuale(double imponibile, double aliquota) {
  if (aliquota == 0) return 0;
  const __int128 prodotto = static_cast<__int128>(Valuta::da_double(imponibile).unita()) *
                            Valuta::da_double(aliquota).unita();
  // prodotto is in 1e-8 of a cent; half up to the cent, floor for negatives too.
  constexpr __int128 cent = 100000000;
  __int128 c = prodotto + cent / 2;
  __int128 centesimi = c / cent;
  if (c % cent != 0 && c < 0) --centesimi;
  return Valuta::da_unita(static_cast<int64_t>(centesimi * 100)).a_double();
}

Ricerca cerca_codice_iva(const QString& codice, RecCodiceIva& out) {
  if (codice.isEmpty()) return Ricerca(vmx::NON_TROVATO);
  const int16_t st = stato_archivio;
  const Ricerca r = cerca(han_civa, 1, codice, out);
  if (!r.letta(OP_LETTURA, 9, 3740)) return r;  // told, never taken for a code not there
  stato_archivio = st;
  return r;
}

bool parte_del_registro(RegistroManuale registro, const QString& nome, QString* codice) {
  RecPianoConti conto;
  if (cerca_conto_per_nome(nome, conto, codice) != vmx::OK) return false;
  if (registro == RegistroManuale::Vendite) return conto.tipo_conto == QLatin1String("c");
  return conto.tipo_conto == QLatin1String("f") || conto.tipo_conto == QLatin1String("ag");
}

CampoRiga controlla_riga_manuale(const RigaManuale& r) { return controlla_manuale(r, false); }

CampoRiga controlla_sospesa_manuale(const RigaManuale& r) {
  RigaManuale vendita = r;
  vendita.registro = RegistroManuale::Vendite;
  return controlla_manuale(vendita, true);
}

bool registra_riga_manuale(const RigaManuale& r) { return registra_manuale(r, false); }

bool registra_sospesa_manuale(const RigaManuale& r) { return registra_manuale(r, true); }

Trovate conta_righe_registrazione(const RegistrazioneDaAnnullare& a) {
  Trovate t;
  apri_registro(a.registro);
  if (stato_archivio != vmx::OK) return {0, false, false};
  t.letta = scorri_righe(a, 3725, [&t](const QString&) { ++t.righe; });
  chiudi_registro(a.registro);
  if (!t.letta) t.righe = 0;
  if (!t.letta || a.registro != RegistroManuale::Vendite) return t;
  apri_iva_sospesa();
  if (stato_archivio != vmx::OK) return {0, false, false};
  QString primaria;
  t.letta = sospesa_della_fattura(a, primaria, 3726);
  t.differita = !primaria.isEmpty();
  chiudi_iva_sospesa();
  if (!t.letta) t.righe = 0;
  return t;
}

QString domanda_annullamento(const Trovate& t) {
  const QString coda = t.differita
                           ? QStringLiteral(" registrazione/i. E' stata trovata anche una registrazione di Iva ad "
                                            "esigibilità differita. Confermare solo se si è sicuri dell'operazione. "
                                            "Si vogliono annullare?")
                           : QStringLiteral(" registrazione/i. Si vogliono annullare?");
  return QStringLiteral("Sono state trovate n.") + chiave_con_spazio(t.righe) + coda;
}

int annulla_righe_registrazione(const RegistrazioneDaAnnullare& a) {
  const bool vendite = a.registro == RegistroManuale::Vendite;
  const int16_t archivio = archivio_di(a.registro);
  ArchiviManuali aperti(a.registro, true, vendite);
  if (!aperti.aperti()) return -1;  // reported by the open
  vmx::Registrazione t(aperti.nominati());
  if (!esito_archivio(t.stato(), OP_CANCELLAZIONE, archivio, 3720)) return -1;
  // The keys are gathered first: deleting while scanning would move the scan.
  // A walk that fails deletes nothing: the registration is rolled back.
  std::vector<QString> chiavi;
  if (!scorri_righe(a, 3727, [&chiavi](const QString& k) { chiavi.push_back(k); })) return -1;
  const vmx::Handle h = handle_di(a.registro);
  for (const QString& k : chiavi)
    if (!esito_archivio(vmx::VmxDelete(h, k), OP_CANCELLAZIONE, archivio, 3721)) return -1;
  if (vendite) {
    QString k;
    if (!sospesa_della_fattura(a, k, 3728)) return -1;
    if (!k.isEmpty() && !esito_archivio(vmx::VmxDelete(han_is, k), OP_CANCELLAZIONE, ARCHIVIO_SOSPESA, 3722))
      return -1;
  }
  return esito_archivio(t.commit(), OP_CANCELLAZIONE, archivio, 3723) ? static_cast<int>(chiavi.size()) : -1;
}

std::optional<bool> sospesa_trovata(const RegistrazioneDaAnnullare& a) {
  apri_iva_sospesa();
  if (stato_archivio != vmx::OK) return std::nullopt;  // told by the open
  QString primaria;
  const bool letta = sospesa_della_fattura(a, primaria, 3729);
  chiudi_iva_sospesa();
  if (!letta) return std::nullopt;
  return !primaria.isEmpty();
}

bool annulla_sospesa(const RegistrazioneDaAnnullare& a) {
  ArchiviManuali aperti(RegistroManuale::Vendite, false, true);
  if (!aperti.aperti()) return false;  // reported by the open
  vmx::Registrazione t(aperti.nominati());
  stato_archivio = t.stato();
  QString k;
  if (stato_archivio == vmx::OK && !sospesa_della_fattura(a, k, 3733)) return false;  // told: nothing deleted
  if (!k.isEmpty()) stato_archivio = vmx::VmxDelete(han_is, k);
  if (stato_archivio == vmx::OK && !k.isEmpty()) stato_archivio = t.commit();
  segnala_errore_archivio(OP_CANCELLAZIONE, ARCHIVIO_SOSPESA, 3724);
  return stato_archivio == vmx::OK && !k.isEmpty();
}

}  // namespace tarvo::iva
