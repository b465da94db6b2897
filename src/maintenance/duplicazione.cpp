#include "maintenance/duplicazione.h"

#include <QDir>
#include <vector>

#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "maintenance/esito_operazione.h"
#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_manutenzione.h"
#include "platform/recman/copie.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/registrazione.h"
#include "startup/creazione_azienda.h"

namespace tarvo {
namespace {

EsitoDuplicazione rifiuta_duplicazione(const QString& testo, const QString& titolo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
  (void)rileggi_azienda_in_uso(649);  // a failure told; the buffer keeps the company in use
  return EsitoDuplicazione::Rifiutata;
}

// Copies the database `origine` to `copia` and checks the copy, leaving
// out the archives of `escluse`; the failure is reported at `posizione`.
bool copia_verificata(const QString& origine, const QString& copia, const QStringList& escluse, int16_t archivio,
                      int16_t posizione) {
  vmx::Status st = vmx::copia_database(origine, copia, {}, escluse);
  if (st == vmx::OK) st = vmx::verifica_database(copia);
  return esito_archivio(st, OP_REGISTRAZIONE, archivio, posizione);
}

}  // namespace

EsitoDuplicazione duplica_azienda(const QString& nome, const ChiediPassword& password, QString* nuovo_codice) {
  if (nome.isEmpty()) return rifiuta_duplicazione(QStringLiteral("Non è stata inserita la descrizione"), "Errore");
  if (mostra_messaggio(QStringLiteral("Confermare l'operazione ?"), 292, QString()) != RISPOSTA_SI)
    return EsitoDuplicazione::Annullata;
  const int aziende = conta_aziende_con_nome(han_dataz);
  if (aziende < 0 && !esito_archivio(stato_archivio, OP_LETTURA, 3, 647)) return EsitoDuplicazione::NonFatta;
  if (aziende >= MAX_AZIENDE)
    return rifiuta_duplicazione(QStringLiteral("Non si possono aprire più di 100 aziende"), QString());
  RecAzienda trovata;
  if (const vmx::Status st = leggi(han_dataz, 1, vmx::GET_UGUALE, nome, trovata); st != vmx::NON_TROVATO && st != vmx::OK && !esito_archivio(st, OP_LETTURA, 3, 648)) return EsitoDuplicazione::NonFatta;  // cannot tell: refused
  else if (st == vmx::OK)
    return rifiuta_duplicazione(QStringLiteral("Archivi già creati con la stessa descrizione"), "Errore");
  // Its password as stored now; a company that cannot be read, or is not
  // there, is not duplicated (the buffer keeps what it held).
  RecAzienda corrente;
  if (!leggi_azienda_in_uso_intera(corrente, 649)) return EsitoDuplicazione::NonFatta;  // told
  dataz_lettura = corrente;
  if (password && !password(corrente.password)) return EsitoDuplicazione::Annullata;

  auto non_fatta = [](const QString& motivo = QString()) {
    operazione_non_effettuata(motivo);
    (void)rileggi_azienda_in_uso(649);  // a failure told; the buffer keeps the company in use
    return EsitoDuplicazione::NonFatta;
  };
  const QString slot = scegli_slot_libero(han_dataz);
  if (slot.isEmpty()) {
    (void)esito_archivio(stato_archivio, stato_archivio == vmx::NON_TROVATO ? OP_REGISTRAZIONE : OP_LETTURA, 3, 654);  // told: not made
    return non_fatta();
  }
  // Files an operation that never committed left in the slot are kept
  // aside, not replaced (and lost) by the copies.
  if (!libera_slot_da_file_estranei(slot, 2, 657)) return non_fatta();
  vmx::NomeArchivio anno_da, anno_a, azienda_da, azienda_a;
  (void)vmx::mappa_nome(dir_dati + anno_lavoro + cod_azienda + "ct", anno_da);  // a year and a code: always a name
  (void)vmx::mappa_nome(dir_dati + anno_lavoro + slot + "ct", anno_a);  // a year and a code: always a name
  (void)vmx::mappa_nome(dir_dati + cod_azienda + "ax", azienda_da);  // a code: always a name
  (void)vmx::mappa_nome(dir_dati + slot + "ax", azienda_a);  // a code: always a name
  vmx::CartellaLavoro privata(dir_dati + ".duplicazione-XXXXXX");
  if (!privata.valida()) {
    (void)esito_archivio(privata.esito(), OP_REGISTRAZIONE, 3, 654);  // told: not made
    return non_fatta();
  }
  const QString copia_anno = QDir(privata.percorso()).filePath(anno_a.database);
  const QString copia_azienda = QDir(privata.percorso()).filePath(azienda_a.database);
  if (!copia_verificata(anno_da.cartella + anno_da.database, copia_anno, {}, 2, 655) ||
      !copia_verificata(azienda_da.cartella + azienda_da.database, copia_azienda, {QStringLiteral("fx")}, 10, 656))
    return non_fatta();
  const QString vecchi = QDir(privata.percorso()).filePath(QStringLiteral("vecchi"));
  if (int errore = 0; !crea_cartella(vecchi, false, &errore)) {
    (void)esito_archivio(guasto_di_errore(errore) == GuastoScrittura::DiscoPieno ? vmx::DISCO_PIENO : vmx::SISTEMA,  // told: not made
                         OP_REGISTRAZIONE, 3, 654);
    return non_fatta();
  }
  bool ok = false;
  QString motivo;
  {
    vmx::SostituzioneInDueTempi via({{copia_anno, anno_a.cartella + anno_a.database},
                                     {copia_azienda, azienda_a.cartella + azienda_a.database}},
                                    anno_a.cartella, vecchi);
    // The company list's registration decides: named there, the new files stay.
    via.decisa_da(file_database(dir_dati + "dataz"));
    const vmx::Status st = via.prepara();
    if (st == vmx::IN_USO) return non_fatta(ARCHIVI_IN_USO);
    ok = esito_archivio(st, OP_REGISTRAZIONE, 2, 657);
    if (ok) {
      vmx::Registrazione t{han_dataz};
      RecAzienda vecchio;
      ok = esito_archivio(t.stato(), OP_REGISTRAZIONE, 3, 654) && slot_ancora_libero(slot, nome) &&
           esito_archivio(leggi(han_dataz, 0, vmx::GET_UGUALE, slot, vecchio), OP_LETTURA, 3, 654);
      if (ok) {
        RecAzienda nuovo = vecchio;
        imposta_nuova_azienda(nuovo, nome, QString(), QString(), QString());
        nuovo.password = corrente.password;
        ok = esito_archivio(riscrivi(han_dataz, vecchio, nuovo), OP_REGISTRAZIONE, 3, 654) &&
             esito_archivio(via.segna(han_dataz), OP_REGISTRAZIONE, 3, 654) &&
             esito_archivio(t.commit(), OP_REGISTRAZIONE, 3, 654);
      }
    }
    // Done once its registration committed, which the list's ending
    // follows (now, or at the next start when a file would not move).
    if (ok && !via.conferma() && !via.fatta()) {
      ok = false;
      if (!vmx::elenco_pendente(anno_a.cartella))
        motivo = via.senza_spazio() ? SPAZIO_INSUFFICIENTE : ESITO_NON_REGISTRATO;
    }
  }
  if (!ok) return non_fatta(motivo);
  (void)rileggi_azienda_in_uso(649);  // the copy is made; a failure told, the buffer kept
  if (nuovo_codice) *nuovo_codice = slot;
  return EsitoDuplicazione::Fatta;
}

}  // namespace tarvo
