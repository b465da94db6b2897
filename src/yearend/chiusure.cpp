/*
 * Moves the balances of a group of accounts against one transit account, for the two closings and
 * for the opening entry. registra_chiusura checks what was typed and takes the lock "mc";
 * scrivi_chiusura then gathers the accounts, writes two journal lines for each and sets the
 * year-state flag, all in one registration. What differs between the three operations comes from
 * the descriptor and from flag_chiusura, so the steps themselves are written once. An outcome
 * other than Registrata means that the final commit was not reached or did not succeed.
 */
#include "yearend/chiusure.h"

#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/valuta.h"
#include "core/record/percorso.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"
#include "yearend/comuni.h"

namespace tarvo {
namespace {

// Gives a reference into the record, so the same choice of field serves to test the flag and to
// set it. The value "n" means that the operation has been done. BilancioApertura falls under
// default, as it does in descrittore_chiusura: a new kind must be added in both.
QString& flag_chiusura(TipoChiusura t, RecStatoEsercizio& s) {
  switch (t) {
    case TipoChiusura::ContiEconomici: return s.chiusura_economici;
    case TipoChiusura::ContiPatrimoniali: return s.chiusura_patrimoniali;
    default: return s.apertura_patrimoniali;
  }
}

// One account to register: its code, name and signed balance in cents.
struct ContoDaChiudere {
  QString codice;
  QString nome;
  Valuta saldo;
};

// The accounts of the window, in name order, read inside the registration.
bool conti_da_chiudere(const DescrittoreChiusura& d, std::vector<ContoDaChiudere>& out) {
  RecPianoConti r;
  QString codice;
  bool importo_errato = false;
  const vmx::Status st = percorri(
      han_pc, 1, r,
      [&] {
        // Returning true passes to the next account, returning false ends the walk.
        if (r.tipo_conto == QLatin1String("m") || r.tipo_conto == QLatin1String("cc")) return true;
        if (r.natura != QLatin1String(d.natura)) return true;
        // Rounded before the test for 0, so a remainder of 0.004 left in a double counts as no
        // balance and gives no line.
        const Valuta saldo = Valuta::da_double(d.apertura ? r.saldo_iniziale : r.saldo_finale).al_centesimo();
        importo_errato = !saldo.valida();
        if (importo_errato) return false;
        if (saldo != Valuta()) out.push_back({codice, r.ragione_sociale, saldo});
        return true;
      },
      &codice);
  // Tested before the status of the walk, since it was this function that stopped it: one unusable
  // amount refuses the whole operation instead of leaving its account out.
  if (importo_errato) return esito_archivio(vmx::IMPORTO_ERRATO, OP_LETTURA, 1, int16_t(d.posizione + 2));
  return esito_archivio(st, OP_LETTURA, 1, int16_t(d.posizione + 2));
}

// The lines of every account, the flag and the commit, in one registration
// on the archives the caller opened; the caller holds "mc".
EsitoChiusura scrivi_chiusura(TipoChiusura t, const DescrittoreChiusura& d, const QString& data,
                              const QString& numero, const QString& transitorio) {
  const int16_t b = d.posizione;
  // Covers the year state, the chart and the journal together. The returns below that come before
  // its commit leave the flag as it was, so the operation can be tried again.
  vmx::Registrazione registrazione{han_ct, han_pc, han_pr};
  if (!esito_archivio(registrazione.stato(), OP_REGISTRAZIONE, 8, int16_t(b + 5))) return EsitoChiusura::Fallita;
  // Read again under the lock: another station may have made it meanwhile.
  RecStatoEsercizio stato;
  if (!leggi_stato_esercizio(stato, b)) return EsitoChiusura::Fallita;
  if (flag_chiusura(t, stato) == QLatin1String("n")) {
    avvisa_operazione_gia_effettuata();
    return EsitoChiusura::GiaEffettuata;
  }
  // The list is complete before the first line is written: the amounts are the balances as they
  // stood before this registration posted anything.
  std::vector<ContoDaChiudere> conti;
  if (!conti_da_chiudere(d, conti)) return EsitoChiusura::Fallita;
  if (conti.empty()) return EsitoChiusura::NessunConto;

  PosizioniGiornale pos;
  pos.numero = int16_t(b + 1);
  pos.riga = {int16_t(b + 3), int16_t(b + 4), int16_t(b + 5)};
  pos.sblocco = 0;  // the caller releases "mc" and reports it
  // The transit lines report at positions of their own, so a failure tells which of the two lines
  // it struck. With B 1041 an account line reports at 1044 to 1046, a transit line at 1047, 1048
  // or 1050.
  const PosizioniRiga pos_transito{int16_t(b + 6), int16_t(b + 7), int16_t(b + 9)};
  RegistrazioneGiornale g(pos);
  TestataGiornale testata;
  testata.tipo_movimento = QLatin1String(d.tipo_movimento);
  testata.data_registrazione = data;
  testata.numero_documento = numero;
  testata.data_documento = data;
  g.nuova(testata);
  // Built once and given to each transit line, which ties the whole operation together under one
  // key; the account lines carry an empty one.
  const QString partita_transito = transitorio + data + numero;
  for (const ContoDaChiudere& c : conti) {
    if (!g.riuscita()) break;
    const double importo = (c.saldo < Valuta() ? -c.saldo : c.saldo).a_double();
    // A closing brings the balance to 0; an opening carries it.
    const bool conto_in_dare = d.apertura ? c.saldo > Valuta() : c.saldo < Valuta();
    RigaGiornale conto(c.codice, conto_in_dare ? importo : 0, conto_in_dare ? 0 : importo,
                       QString::fromUtf8(d.descrizione), QString());
    // The opening balances hold these amounts already.
    conto.posta = !d.apertura;
    g.scrivi_riga(conto);
    // The mirror of the account line, with the account's name as its description. Only the account
    // line has its posting switched off for an opening; this one keeps the default.
    g.scrivi_riga(RigaGiornale(transitorio, conto_in_dare ? 0 : importo, conto_in_dare ? importo : 0, c.nome,
                               partita_transito),
                  pos_transito);
  }
  if (!g.riuscita()) return EsitoChiusura::Fallita;
  // The record as read is kept beside the changed copy because riscrivi takes both.
  RecStatoEsercizio nuovo = stato;
  flag_chiusura(t, nuovo) = QStringLiteral("n");
  if (d.apertura) nuovo.data_apertura = data;
  if (!esito_archivio(riscrivi(han_ct, stato, nuovo), OP_REGISTRAZIONE, 2, int16_t(b + 11))) return EsitoChiusura::Fallita;
  // The journal's own commit comes first, the one of the registration around it last. Both must
  // succeed before the operation counts as done.
  if (g.commit() != vmx::OK) return EsitoChiusura::Fallita;
  if (!esito_archivio(registrazione.commit(), OP_REGISTRAZIONE, 8, int16_t(b + 5))) return EsitoChiusura::Fallita;
  return EsitoChiusura::Registrata;
}

// An empty string passes, so a document number left blank is accepted and becomes "000000". Digits
// of other scripts do not pass.
bool solo_cifre(const QString& s) {
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

// The descriptors are static: the reference stays good for the whole run. Their positions are 12
// apart, so the ranges B .. B+11 do not overlap: 1041 to 1052, 1053 to 1064, 1065 to 1076.
const DescrittoreChiusura& descrittore_chiusura(TipoChiusura t) {
  static const DescrittoreChiusura economici{
      "CHE", "Chiusura conti economici", "e", false, "Profitti e perdite", "ce", "Chiusura a profitti e perdite", "",
      "L'operazione successiva è la registrazione dell'articolo: Profitti e perdite a utile/perdita d'esercizio", true,
      1041};
  static const DescrittoreChiusura patrimoniali{
      "CHP", "Chiusura conti patrimoniali", "p", false, "Bilancio di chiusura", "cp", "Chiusura conto",
      "Solo dopo essere sicuri di avere i saldi iniziali del nuovo anno contabile aggiornati, confermare "
      "l'operazione. ",
      "", true, 1053};
  static const DescrittoreChiusura apertura{
      "BAP", "Bilancio apertura conti patrimoniali", "p", true, "Bilancio apertura", "ap", "Bilancio apertura", "", "",
      false, 1065};
  switch (t) {
    case TipoChiusura::ContiEconomici: return economici;
    case TipoChiusura::ContiPatrimoniali: return patrimoniali;
    default: return apertura;
  }
}

EsitoChiusura registra_chiusura(TipoChiusura t, const DatiChiusura& dati) {
  const DescrittoreChiusura& d = descrittore_chiusura(t);
  RecStatoEsercizio stato;
  if (!leggi_stato_esercizio(stato, d.posizione)) {
    avvisa_operazione_non_effettuata();
    return EsitoChiusura::Fallita;
  }
  // A first look without the lock, to answer before the other checks; the one that counts is made
  // again in scrivi_chiusura.
  if (flag_chiusura(t, stato) == QLatin1String("n")) {
    avvisa_operazione_gia_effettuata();
    return EsitoChiusura::GiaEffettuata;
  }
  QDate giorno;
  if (!leggi_data(dati.data_registrazione, giorno) || giorno.isNull() ||
      controlla_data_esercizio(giorno) != DATA_VALIDA) {
    // With no date at all the check of the working year is not reached, so the message is given
    // here; for a date it refuses, that check has shown its own.
    if (giorno.isNull()) avvisa_data_non_valida();
    return EsitoChiusura::DataErrata;
  }
  if (dati.numero_documento.size() > 6 || !solo_cifre(dati.numero_documento)) {
    messaggi().beep();
    return EsitoChiusura::TransitorioErrato;
  }
  RecPianoConti transito;
  QString codice_transito;
  // An empty name is not searched but counted as not found, and so ends in the beep below rather
  // than in a read error.
  const Ricerca letto = dati.conto_transitorio.isEmpty()
                            ? Ricerca(vmx::NON_TROVATO)
                            : cerca(han_pc, 1, dati.conto_transitorio, transito, &codice_transito);
  // A transit account that cannot be read is told as such, not as a wrong one.
  if (!letto.letta(OP_LETTURA, 1, 1099)) {
    avvisa_operazione_non_effettuata();
    return EsitoChiusura::Fallita;
  }
  if (letto.assente() || transito.tipo_conto != QLatin1String("s")) {
    messaggi().beep();
    return EsitoChiusura::TransitorioErrato;
  }
  const QString data = chiave_data(giorno);
  // Padded to the full six digits: "12" becomes "000012".
  const QString numero = dati.numero_documento.rightJustified(6, u'0');
  EsitoChiusura esito;
  {
    BloccoGiornale blocco;
    if (!blocco.preso()) {
      avvisa_operazione_non_effettuata();
      return EsitoChiusura::Fallita;
    }
    esito = scrivi_chiusura(t, d, data, numero, codice_transito);
    // The release of "mc" may change stato_archivio; it is put back so that the caller still finds
    // the status left by the registration.
    const vmx::Status st = stato_archivio;
    blocco.rilascia(int16_t(d.posizione + 10), OP_REGISTRAZIONE, 4);
    stato_archivio = st;
  }
  // Shown once the lock is released, so that this message, waiting for an answer, does not keep
  // other stations from the journal.
  if (esito == EsitoChiusura::Fallita) avvisa_operazione_non_effettuata();
  if (esito == EsitoChiusura::Registrata && *d.avviso_fine)
    mostra_messaggio(QString::fromUtf8(d.avviso_fine), 64, QString());
  return esito;
}

}  // namespace tarvo
