/*
 * Changes an account in two steps: carica_conto_variazione finds it by name and returns its code
 * and stored description, and registra_variazione takes that result back, checks the new values
 * and writes them. The write goes by the code, so the account loaded is the one changed. All
 * refusals and the question to the user come before the registration opens. Inside it, pc_lettura
 * holds the record as read and pc_scrittura the record to be written.
 */
#include "accounts/variazione_conto.h"

#include "accounts/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

// These positions go into the error report and tell which step failed: the read, the rewrite or
// the commit.
constexpr int16_t POS_LETTURA = 2430;
constexpr int16_t POS_RISCRITTURA = 2431;
constexpr int16_t POS_CONFERMA_VARIAZIONE = 2432;

// The index is the account code, so the order must not change: code 5 gives "Crediti clienti" and
// 22 the last entry. Entry 0 is a placeholder.
const char* const predefiniti[] = {
    "",
    "Crediti",
    "Debiti",
    "Ricavi",
    "Costi",
    "Crediti clienti",
    "Debiti verso fornitori",
    "Agenti",
    "Imposta valore aggiunto",
    "Ricavi diversi",
    "Costi diversi",
    "Iva acquisti",
    "Iva vendite",
    "Iva corrispettivi",
    "Iva indetraibile",
    "Abbuoni su acquisti",
    "Rivalsa spese trasporto",
    "Rivalsa spese imballo",
    "Rivalsa spese varie",
    "Rivalsa spese bollo",
    "Abbuoni su vendite",
    "Portafoglio effetti",
    "Crediti clienti ric. bancarie",
};

// Blanks around the number are accepted; a code that is not a whole number gives -1, which both
// callers turn away.
int valore_codice(const QString& codice) {
  bool ok = false;
  const int n = codice.trimmed().toInt(&ok);
  return ok ? n : -1;
}

void rifiuta_variazione(const QString& testo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
}

// Keys 58 and 59 for the new name: the chart kinds and the parties as they
// are made; other kinds keep the prefix they have.
void chiavi_nuovo_nome(RecPianoConti& r) {
  // Callers must set ragione_sociale first, because the keys are built from it.
  const QString& t = r.tipo_conto;
  if (t == QLatin1String("m") || t == QLatin1String("cc") || t == QLatin1String("s") || t == QLatin1String("c") ||
      t == QLatin1String("f")) {
    ricostruisci_chiavi_nome(r);
    return;
  }
  // An empty key stays empty. The kept prefix is one character in this key and two in the next.
  if (!r.chiave_tipo_nome.isEmpty()) r.chiave_tipo_nome = r.chiave_tipo_nome.left(1) + r.ragione_sociale;
  if (!r.chiave_gruppo_nome.isEmpty()) r.chiave_gruppo_nome = r.chiave_gruppo_nome.left(2) + r.ragione_sociale;
}

}  // namespace

bool conto_predefinito(const QString& codice) {
  const int n = valore_codice(codice);
  return n >= 0 && n < 50;
}

QString nome_predefinito(const QString& codice) {
  const int n = valore_codice(codice);
  // Codes 0 and 23 to 49 count as predefined for conto_predefinito but have no name here.
  if (n < 1 || n >= static_cast<int>(std::size(predefiniti))) return {};
  return QString::fromLatin1(predefiniti[n]);
}

ContoCaricato carica_conto_variazione(const QString& nome) {
  ContoCaricato c;
  if (nome.isEmpty()) return c;
  RecPianoConti r;
  if (cerca_conto_per_nome(nome, r, &c.codice) != vmx::OK) {
    // Cleared so that a failed lookup leaves no code behind for the later write.
    c.codice.clear();
    messaggi().beep();
    return c;
  }
  c.trovato = true;
  c.descrizione = r.ragione_sociale;
  c.saldo_iniziale = r.saldo_iniziale;
  // The warning does not block: the account is returned as loaded all the same.
  if (conto_predefinito(c.codice)) {
    messaggi().beep();
    mostra_messaggio(QString::fromUtf8(
                         "Si sta variando un mastro o conto o sottoconto predefinito impostato dal programma. "
                         "L'operazione è vivamente sconsigliata. In ogni caso se si cambia la descrizione si deve "
                         "tenere presente che la voce del piano dei conti manterrà sempre la stessa funzione "
                         "predefinita. L'impostazione originaria è: ") +
                         nome_predefinito(c.codice),
                     48, QStringLiteral("ATTENZIONE"));
  }
  return c;
}

EsitoVariazione registra_variazione(const ContoCaricato& caricato, const QString& nome_scelto,
                                    const QString& descrizione, double saldo_iniziale) {
  if (!caricato.trovato || caricato.codice.isEmpty()) {
    messaggi().beep();
    return EsitoVariazione::NessunConto;
  }
  const QString nuova = descrizione.trimmed();
  if (nuova.isEmpty()) {
    rifiuta_variazione(QStringLiteral("Non è stata inserita la descrizione"));
    return EsitoVariazione::DescrizioneVuota;
  }
  // A change of case alone, "Rossi" to "ROSSI", skips the lookup and the question, yet the new
  // spelling is still written below.
  const bool cambiata = nuova.toUpper() != caricato.descrizione.toUpper();
  if (cambiata) {
    RecPianoConti altro;
    QString codice_altro;
    const vmx::Status cercata = cerca_conto_per_nome(nuova, altro, &codice_altro);
    // Finding the account itself under the new name is no conflict, hence the comparison of codes.
    if (cercata == vmx::OK && codice_altro != caricato.codice) {
      rifiuta_variazione(QString::fromUtf8("Descrizione già registrata"));
      return EsitoVariazione::DescrizioneEsistente;
    }
    // A name that cannot be looked up may be in use: refused, the failure told.
    if (cercata != vmx::OK && cercata != vmx::NON_TROVATO && !esito_archivio(cercata, OP_LETTURA, 1, 2433))
      return EsitoVariazione::NonRegistrata;
    messaggi().beep();
    if (mostra_messaggio(QString::fromUtf8("La descrizione è stata cambiata. Se sono state già effettuate delle "
                                           "registrazioni contabili la nuova descrizione avrà effetto retroattivo "
                                           "anche su queste. Confermare l'operazione?"),
                         292, QString()) != RISPOSTA_SI)
      return EsitoVariazione::NonConfermata;
  }

  // Opened only after the question has been answered, so no registration is held while a message
  // waits for the user.
  vmx::Registrazione reg{han_pc};
  vmx::Status st = reg.stato();
  // Read again by code rather than taken from the loaded copy, so the rewrite starts from the
  // record as it is stored now.
  if (st == vmx::OK) st = leggi(han_pc, 0, vmx::GET_UGUALE, caricato.codice, pc_lettura);
  if (!esito_archivio(st, OP_LETTURA, 1, POS_LETTURA)) return EsitoVariazione::NonRegistrata;
  // The whole record is copied first, so fields not changed below keep their stored values.
  copia_pc_lettura_scrittura();
  pc_scrittura.ragione_sociale = nuova;
  pc_scrittura.saldo_iniziale = saldo_iniziale;
  // Must follow the new opening balance, which the closing balance depends on.
  aggiorna_saldo_finale(pc_scrittura);
  chiavi_nuovo_nome(pc_scrittura);
  // Moves on to the commit position only once the rewrite has succeeded, so the report names the
  // right step.
  int16_t posizione = POS_RISCRITTURA;
  st = riscrivi(han_pc, pc_lettura, pc_scrittura);
  if (st == vmx::OK) {
    posizione = POS_CONFERMA_VARIAZIONE;
    st = reg.commit();
  }
  if (!esito_archivio(st, OP_REGISTRAZIONE, 1, posizione)) return EsitoVariazione::NonRegistrata;
  // Reached only after the commit, so the log never tells of a change that was not stored.
  riga_log = QStringLiteral("Variata voce del piano dei conti ") + caricato.codice + u' ' + nome_scelto +
             QStringLiteral(" / ") + descrizione;
  scrivi_log();
  return EsitoVariazione::Registrata;
}

}  // namespace tarvo
