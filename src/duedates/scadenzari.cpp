/*
 * Reads, lists, changes and deletes instalments in three ledgers with different record layouts
 * through the one type VoceScadenza. Each ledger has one shared read buffer and one write buffer:
 * a read fills the first, and a rewrite copies it to the second and alters a few fields. A rewrite
 * must therefore follow the read of the same record, with no other read of that ledger in between.
 * The outcome passes through stato_archivio, which is saved around closing and unlocking. The last
 * functions turn an instalment into fixed-width text rows.
 */
#include "duedates/scadenzari.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/scadenze.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "core/servizi/scadenze.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

// The index that gives due-date order, the same number in all three ledgers.
constexpr int KEY_SCADENZA = 5;

Record& buffer_lettura(Scadenzario s) {
  switch (s) {
    case Scadenzario::ClientiRd: return sd_lettura;
    case Scadenzario::ClientiRb: return st_lettura;
    default: return sf_lettura;
  }
}

// The instalment held in the read buffer of the ledger.
VoceScadenza voce_letta(Scadenzario s, const QString& chiave) {
  // Fields a ledger lacks keep their empty defaults. A bank receipt thus has no settlement date
  // and aperta() is true for every one of them; the payment type is filled for suppliers alone.
  VoceScadenza v;
  v.chiave = chiave;
  switch (s) {
    case Scadenzario::ClientiRd:
      v.numero_fattura = sd_lettura.numero_fattura;
      v.data_fattura = sd_lettura.data_fattura;
      v.codice_parte = sd_lettura.codice_cliente;
      v.importo = sd_lettura.importo;
      v.data_scadenza = sd_lettura.data_scadenza;
      v.data_saldo = sd_lettura.data_incasso;
      v.registrazioni = sd_lettura.registrazioni;
      break;
    case Scadenzario::ClientiRb:
      v.numero_fattura = st_lettura.numero_fattura;
      v.data_fattura = st_lettura.data_fattura;
      v.codice_parte = st_lettura.codice_cliente;
      v.importo = st_lettura.importo;
      v.data_scadenza = st_lettura.data_scadenza;
      break;
    default:
      v.numero_fattura = sf_lettura.numero_fattura;
      v.data_fattura = sf_lettura.data_fattura;
      v.codice_parte = sf_lettura.codice_fornitore;
      v.importo = sf_lettura.importo;
      v.data_scadenza = sf_lettura.data_scadenza;
      v.data_saldo = sf_lettura.data_pagamento;
      v.tipo_pagamento = sf_lettura.tipo_pagamento;
      v.registrazioni = sf_lettura.registrazioni;
      break;
  }
  return v;
}

// The write buffer of the ledger filled from its read buffer, with the new
// amount and due date (and the party-and-date key that follows them).
const Record& prepara_variazione(Scadenzario s, double importo, const QString& data_scadenza) {
  switch (s) {
    case Scadenzario::ClientiRd:
      // The order matters in each branch: clear the buffer so nothing of an earlier record
      // remains, copy the record read, then set the new values, which the copy would otherwise
      // overwrite. The key is rebuilt last because it depends on the new due date.
      azzera(sd_scrittura);
      copia_sd_lettura_scrittura();
      sd_scrittura.importo = importo;
      sd_scrittura.data_scadenza = data_scadenza;
      aggiorna_chiave_scadenza(sd_scrittura);
      return sd_scrittura;
    case Scadenzario::ClientiRb:
      azzera(st_scrittura);
      // Only fields 1 to 8 are carried over here, and there is no party-and-date key to rebuild.
      copia_campi(st_lettura, st_scrittura, 1, 8);
      st_scrittura.importo = importo;
      st_scrittura.data_scadenza = data_scadenza;
      return st_scrittura;
    default:
      azzera(sf_scrittura);
      copia_sf_lettura_scrittura();
      sf_scrittura.importo = importo;
      sf_scrittura.data_scadenza = data_scadenza;
      aggiorna_chiave_scadenza(sf_scrittura);
      return sf_scrittura;
  }
}

QString riempi(const QString& testo, int larghezza) { return testo.leftJustified(larghezza, QLatin1Char(' ')); }

}  // namespace

vmx::Status leggi_scadenza(Scadenzario s, const QString& chiave, VoceScadenza& v) {
  const vmx::Status st = leggi(*registro_scadenze(s).handle, 0, vmx::GET_UGUALE, chiave, buffer_lettura(s));
  // The whole of `v` is replaced, so dalla_ricerca goes back to false.
  if (st == vmx::OK) v = voce_letta(s, chiave);
  stato_archivio = st;
  return st;
}

vmx::Status scorri_scadenze(Scadenzario s, const QString& dalla_data,
                            const std::function<bool(const VoceScadenza&)>& visita) {
  const vmx::Handle h = *registro_scadenze(s).handle;
  Record& buffer = buffer_lettura(s);
  QString chiave;
  bool trovata = false;
  const vmx::Status st = posiziona(h, KEY_SCADENZA, dalla_data, buffer, trovata, &chiave);
  if (st != vmx::OK) return st;
  // No record due exactly on the date is not an error: the walk simply goes on with the first one
  // after it.
  if (trovata) {
    VoceScadenza v = voce_letta(s, chiave);
    v.dalla_ricerca = true;
    if (!visita(v)) return vmx::OK;
  }
  // The lambda holds `chiave` by reference and percorri_da gets its address, so each visit sees
  // the key of the record just read.
  return percorri_da(h, KEY_SCADENZA, vmx::GET_SUCCESSIVO, buffer, [&] { return visita(voce_letta(s, chiave)); },
                     &chiave);
}

// With a limit of 2, an open instalment due on the date and three open ones after it, the list has
// three rows: the first does not count, the next two do.
std::vector<VoceScadenza> carica_scadenze(Scadenzario s, const QString& dalla_data, int limite) {
  std::vector<VoceScadenza> out;
  const RegistroScadenze& reg = registro_scadenze(s);
  reg.apri();
  if (stato_archivio != vmx::OK) return out;
  int contati = 0;
  const vmx::Status letto = scorri_scadenze(s, dalla_data, [&](const VoceScadenza& v) {
    if (!v.aperta()) return true;
    if (v.dalla_ricerca) {
      out.push_back(v);
      return true;
    }
    // Needed for a limit of 0, where the first following open instalment would otherwise be stored
    // before the count is compared.
    if (contati >= limite) return false;
    out.push_back(v);
    // Ends the walk as soon as the last wanted row is stored, without reading one record more.
    return ++contati < limite;
  });
  // A list read in part is not shown as the ledger's.
  if (!esito_archivio(letto, OP_LETTURA, reg.archivio, 29775)) out.clear();
  // The status of the reading is put back after the close, whose own status is dropped.
  const vmx::Status st = stato_archivio;
  reg.chiudi();
  stato_archivio = st;
  return out;
}

Ricerca cerca_nome_parte(const QString& codice, QString& nome) {
  // Saved and restored so that looking up a name in the middle of other work does not replace the
  // status the caller is still to test.
  const vmx::Status st = stato_archivio;
  const Ricerca letta = cerca(han_pc, 0, codice, pc_lettura);
  stato_archivio = st;
  nome = letta.trovato() ? pc_lettura.ragione_sociale : QString();
  return letta;
}

EsitoVariazione varia_scadenza(Scadenzario s, const QString& chiave, double importo, const QString& data_scadenza,
                               int16_t pos_lettura) {
  if (importo == 0) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non è stato inserito l'importo"), 48, QStringLiteral("Errore"));
    return EsitoVariazione::ImportoMancante;
  }
  // Eight integer digits, two decimals: what the amount field holds.
  if (!importo_nei_limiti(importo, LIMITI_OTTO_CIFRE)) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("L'importo deve essere compreso tra -99.999.999,99 e 99.999.999,99"), 48,
                     QStringLiteral("Errore"));
    return EsitoVariazione::ImportoMancante;
  }
  importo = arrotonda_cent(importo);
  if (data_scadenza.isEmpty() || data_scadenza == QLatin1String("__/__/____")) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non è stata inserita la data"), 48, QStringLiteral("Errore"));
    return EsitoVariazione::DataMancante;
  }
  const RegistroScadenze& reg = registro_scadenze(s);
  reg.apri();
  if (stato_archivio != vmx::OK) return EsitoVariazione::NonFatta;
  const vmx::Handle h = *reg.handle;
  bool fatta = false;
  // The lock comes before the read, so the record copied into the rewrite is the one held under
  // the lock and not an older state of it.
  if (blocca_record(h, chiave, reg.archivio)) {
    VoceScadenza letta;
    // `letta` itself is not used afterwards. The read is made for the read buffer, from which
    // riscrivi_scadenza_letta takes every field that does not change.
    stato_archivio = leggi_scadenza(s, chiave, letta);
    segnala_errore_archivio(OP_LETTURA, reg.archivio, pos_lettura);
    if (stato_archivio == vmx::OK) {
      {
        vmx::Registrazione registrazione({h});
        stato_archivio = registrazione.stato();
        if (stato_archivio == vmx::OK) {
          // The typed date is turned into key form here, "05/03/2024" into "20240305", because the
          // rewrite expects "yyyymmdd".
          stato_archivio = riscrivi_scadenza_letta(s, importo, data_a_chiave(data_scadenza));
          if (stato_archivio == vmx::OK) stato_archivio = registrazione.commit();
        }
      }
      segnala_errore_archivio(OP_REGISTRAZIONE, reg.archivio, pos_lettura + 1);
      fatta = stato_archivio == vmx::OK;
    }
    // Same rule as for a new instalment: the outcome survives the unlock, and a failure is not
    // hidden by a close that succeeds.
    const vmx::Status st = stato_archivio;
    (void)vmx::VmxUnlock(h, chiave);  // the registration is over and its outcome told
    stato_archivio = st;
  }
  const vmx::Status st = stato_archivio;
  reg.chiudi();
  if (st != vmx::OK) stato_archivio = st;
  return fatta ? EsitoVariazione::Fatta : EsitoVariazione::NonFatta;
}

vmx::Status riscrivi_scadenza_letta(Scadenzario s, double importo, const QString& data_scadenza) {
  // riscrivi gets the record as read next to the new one, so both buffers must still hold the same
  // instalment.
  return riscrivi(*registro_scadenze(s).handle, buffer_lettura(s), prepara_variazione(s, importo, data_scadenza));
}

vmx::Status riscrivi_voce_letta(Scadenzario s, const VoceScadenza& v) {
  // `nuova` refers to the write buffer itself, so the settlement fields set below are part of what
  // riscrivi writes. They can follow the rebuilding of the key, which depends on party and due
  // date only.
  const Record& nuova = prepara_variazione(s, v.importo, v.data_scadenza);
  if (s == Scadenzario::ClientiRd) {
    sd_scrittura.data_incasso = v.data_saldo;
    sd_scrittura.registrazioni = v.registrazioni;
  } else if (s == Scadenzario::Fornitori) {
    sf_scrittura.data_pagamento = v.data_saldo;
    sf_scrittura.registrazioni = v.registrazioni;
  }
  return riscrivi(*registro_scadenze(s).handle, buffer_lettura(s), nuova);
}

bool elimina_scadenza(Scadenzario s, const QString& chiave) {
  const RegistroScadenze& reg = registro_scadenze(s);
  reg.apri();
  // A ledger that does not open takes the same path as a failed delete: message, close, false. The
  // registration ends with this block, before the message is shown.
  if (stato_archivio == vmx::OK) {
    vmx::Registrazione registrazione({*reg.handle});
    stato_archivio = registrazione.stato();
    if (stato_archivio == vmx::OK) stato_archivio = vmx::VmxDelete(*reg.handle, chiave);
    if (stato_archivio == vmx::OK) stato_archivio = registrazione.commit();
  }
  const vmx::Status st = stato_archivio;
  if (st != vmx::OK) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("L'operazione non è stata effettuata"), 48, QStringLiteral("Errore"));
  }
  reg.chiudi();
  stato_archivio = st;
  return st == vmx::OK;
}

bool data_vuota(const QString& testo) {
  return testo.isEmpty() || testo == QLatin1String("__/__/____") || testo == maschera_data;
}

QString numero_mostrato(Scadenzario s, const QString& numero_fattura) {
  // Customer number "100042" gives "00042" and is shown as "42"; a supplier's "A12" contains a
  // letter and stays as it is.
  const QString numero = s == Scadenzario::Fornitori ? numero_fattura : numero_fattura.right(5);
  // An empty text would pass the digit test below, having no character to fail it, and be
  // converted as a number.
  if (numero.isEmpty()) return numero;
  for (const QChar c : numero) {
    if (!c.isDigit()) return numero;
  }
  return formatta(valore_testo(numero), QStringLiteral("######"));
}

QString colonne_scadenza(Scadenzario s, const VoceScadenza& v, const QString& nome, int larghezza_numero,
                         int spazi_centrali) {
  const QString spazi(spazi_centrali, QLatin1Char(' '));
  // Stored dates are turned round in two steps: "20240305" becomes "05032024", then "05/03/2024".
  // With a number width of 7 and one central blank the row is 7+1+10+1+30+14+1+10 = 74 characters,
  // as long as no value exceeds its column.
  return riempi(numero_mostrato(s, v.numero_fattura), larghezza_numero) + QLatin1Char(' ') +
         ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_fattura)) + spazi + riempi(nome.left(30), 30) +
         formatta(v.importo, QStringLiteral("###,###,##0.00")).rightJustified(14, QLatin1Char(' ')) + spazi +
         ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_scadenza));
}

QString riga_visualizzazione(Scadenzario s, const VoceScadenza& v, const QString& nome) {
  if (s != Scadenzario::Fornitori) return colonne_scadenza(s, v, nome, 7, 1);
  QString riga = colonne_scadenza(s, v, nome, 6, 1);
  // tipo_pagamento is added without padding, so an empty one leaves just the blank at the end of
  // the row.
  if (!v.dalla_ricerca) riga += QLatin1Char(' ') + v.tipo_pagamento;
  return riga;
}

QString riga_variazione(Scadenzario s, const VoceScadenza& v, const QString& nome) {
  // These columns take 75 characters, so the key starts after 84 characters for customers and
  // after 85 for suppliers. It is the last item in both rows.
  const QString colonne = colonne_scadenza(s, v, nome, 8, 1);
  if (s != Scadenzario::Fornitori) return colonne + QString(9, QLatin1Char(' ')) + v.chiave;
  // The payment type is padded to two so that an empty one does not shift the key.
  return colonne + QLatin1Char(' ') + v.tipo_pagamento.leftJustified(2, QLatin1Char(' ')) + QString(7, QLatin1Char(' ')) +
         v.chiave;
}

}  // namespace tarvo
