#include "core/archivi/segnalazioni.h"


#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "platform/base/file_intero.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vmx.h"

namespace tarvo {
namespace {

const char* const operazioni[7] = {
    "creazione archivi", "apertura file",      "chiusura file",        "registrazione dati",
    "lettura dati",      "cancellazione dati", "cancellazione archivi",
};

struct BoxStato {
  int16_t stato;
  const char* testo;
  const char* titolo;
};

// Statuses with a box of their own, in the order they are tested.
const BoxStato box_stati[] = {
    {vmx::MEMORIA, "OUT OF MEMORY", ""},
    {vmx::DISCO_PIENO, "DISCO PIENO", "Errore"},
    {vmx::SISTEMA, "ERRORE DOS", "Errore"},
    {vmx::DISCO, "ERRORE DISCO", "Errore"},
    {vmx::TROPPI_FILE, "TROPPI FILE APERTI", "Errore"},
    {vmx::NOME_ERRATO, "NOME ARCHIVIO ERRATO", "Errore"},
    {vmx::IMPORTO_ERRATO, "IMPORTO NON VALIDO O FUORI DAI LIMITI", "Errore"},
};

constexpr int STILE_ERRORE = 16;
constexpr int STILE_AVVISO = 48;

}  // namespace

namespace {

const char* const RIMEDIO_BLOCCHI =
    "Condividere la cartella dei dati in modo che mantenga i blocchi dei file (SMB con i blocchi di byte "
    "attivi, NFS con il locking) e collegare ogni postazione a quella condivisione.";

// The station behind the last refusal, between brackets; empty when none.
QString altra_postazione() {
  const QString altra = vmx::postazione_in_conflitto();
  return altra.isEmpty() ? QString() : QStringLiteral(" (") + altra + QLatin1Char(')');
}

}  // namespace

QString testo_postazione_non_spenta() {
  return QStringLiteral("Finché non si sa che l'altra postazione%1 è spenta, la cartella dei dati non si può usare "
                        "da questa. Spegnerla o chiudere il programma su di essa, poi avviare di nuovo il programma "
                        "qui e rispondere Sì alla domanda. Se invece quella postazione è al lavoro, la cartella è "
                        "condivisa senza i blocchi dei file. ")
             .arg(altra_postazione()) +
         QString::fromUtf8(RIMEDIO_BLOCCHI);
}

QString testo_blocchi(int16_t stato) {
  const QString rimedio = QString::fromUtf8(RIMEDIO_BLOCCHI);
  const QString altra = altra_postazione();
  switch (stato) {
    case vmx::BLOCCHI_NON_CONDIVISI:
      return QStringLiteral("Un'altra postazione lavora sulla cartella dei dati%1, ma i blocchi dei file non "
                            "passano da una postazione all'altra: lavorando insieme si perderebbero registrazioni. "
                            "Questa postazione non scrive negli archivi. ")
                 .arg(altra) +
             rimedio;
    case vmx::POSTAZIONE_INCERTA:
      return QStringLiteral("Sulla cartella dei dati risulta al lavoro un'altra postazione%1 i cui blocchi dei file "
                            "non arrivano a questa. Se quella postazione si è chiusa in modo anomalo (un blocco, "
                            "una mancanza di corrente), attendere qualche minuto e riprovare. Se invece è al "
                            "lavoro, la cartella è condivisa senza i blocchi dei file. ")
                 .arg(altra) +
             rimedio;
    case vmx::BLOCCHI_RIFIUTATI:
      return QStringLiteral("Il file system della cartella dei dati non concede i blocchi dei file, senza i quali "
                            "le postazioni non si possono tenere separate. ") +
             rimedio;
    default:
      return QString();
  }
}

QString testo_sola_lettura(int16_t stato) {
  switch (stato) {
    case vmx::SOLA_LETTURA:
      return QStringLiteral("Da questa postazione l'archivio si può solo leggere: i dati non sono stati "
                            "registrati. Per registrare da qui bisogna ridare a questa postazione i diritti di "
                            "scrittura sul file dell'archivio.");
    case vmx::GIORNALE_SOSPESO:
      return QStringLiteral("Nell'archivio è rimasta a metà una registrazione di una postazione che si è fermata, "
                            "e questa postazione, che può solo leggere il file, non la può annullare: l'archivio "
                            "non si può usare da qui. Aprire prima il programma su un'altra postazione che possa "
                            "scrivere nel file, oppure ridare a questa postazione i diritti di scrittura sul file.");
    default:
      return QString();
  }
}

QString testo_file_sostituito(int16_t stato) {
  if (stato != vmx::FILE_SOSTITUITO) return QString();
  return QStringLiteral("Un altro programma ha sostituito, spostato o cancellato il file dell'archivio mentre questa "
                        "postazione lo aveva aperto: la registrazione è stata annullata e non è stato registrato "
                        "nulla, in nessun archivio. Il file che ora si trova al suo posto non è stato toccato. "
                        "Per registrare bisogna chiudere il programma e riaprirlo, poi ripetere l'operazione.");
}

QString descrizione_operazione(int operazione) {
  if (operazione < 1 || operazione > 7) return QString();
  return QString::fromLatin1(operazioni[operazione - 1]);
}

void segnala_errore_archivio(int16_t operazione, int16_t archivio, int16_t posizione) {
  const int16_t stato = stato_archivio;
  // The record manager's warnings (a page found damaged) belong to this
  // failure, whatever its status: taken at every call, so none waits for a
  // later, unrelated error.
  const QStringList avvisi = vmx::prendi_avvisi();
  if (stato == 0) {
    if (avvisi.isEmpty()) return;
    // Damage met by a read whose failure was told otherwise: logged alone.
    riga_log = avvisi.join(QStringLiteral("\r\n"));
    scrivi_log();
    return;
  }
  messaggi().beep();

  const QString errore = QStringLiteral("Errore: ") + numero_a_testo(stato);
  const QString op = QStringLiteral("Operazione: ") + descrizione_operazione(operazione);
  const QString arch = QStringLiteral("Archivio: ") + descrizione_archivio(archivio);
  const QString pos = QStringLiteral("Posizione: ") + numero_a_testo(posizione);

  for (const BoxStato& b : box_stati) {
    if (b.stato == stato) {
      mostra_messaggio(QString::fromLatin1(b.testo), STILE_ERRORE, QString::fromLatin1(b.titolo));
      break;
    }
  }
  if (const QString blocchi = testo_blocchi(stato); !blocchi.isEmpty())
    mostra_messaggio(blocchi, STILE_ERRORE, QStringLiteral("Errore"));
  if (const QString lettura = testo_sola_lettura(stato); !lettura.isEmpty())
    mostra_messaggio(lettura, STILE_ERRORE, QStringLiteral("Errore"));
  if (const QString sostituito = testo_file_sostituito(stato); !sostituito.isEmpty())
    mostra_messaggio(sostituito, STILE_ERRORE, QStringLiteral("Errore"));
  if (stato != vmx::NON_TROVATO) {
    const QChar cr(13);
    // A failure the record manager traced to a damaged page names the
    // damage, the page and the file, under the archive it hit.
    QString testo = errore + cr + op + cr + arch + cr + pos;
    for (const QString& avviso : avvisi) testo += cr + avviso;
    mostra_messaggio(testo, STILE_AVVISO, QStringLiteral("Errore durante operazione sugli archivi"));
  }

  riga_log = errore + QLatin1Char(' ') + op + QLatin1Char(' ') + arch + QLatin1Char(' ') + pos;
  // The log names the file and the page under the entry.
  for (const QString& avviso : avvisi) riga_log += QStringLiteral("\r\n") + avviso;
  scrivi_log();
}

bool esito_archivio(vmx::Status st, int16_t operazione, int16_t archivio, int16_t posizione) {
  stato_archivio = st;
  segnala_errore_archivio(operazione, archivio, posizione);
  stato_archivio = st;
  return st == vmx::OK;
}

QString nome_file_log() { return dir_dati + anno_lavoro + cod_azienda + QStringLiteral("--.isx"); }

void scrivi_log() {
  // Without a data folder the name would be relative: the log would land
  // wherever the program was started.
  if (dir_dati.isEmpty()) return;
  const QString righe = QStringLiteral("---------------\r\n") + data_oggi + QLatin1Char(' ') +
                        orologio().adesso().time().toString(QStringLiteral("HH:mm:ss")) +
                        QStringLiteral("\r\n") + riga_log + QStringLiteral("\r\n") +
                        QStringLiteral("---------------\r\n");
  // The entry is on disk before whatever follows it (a restore's line after
  // its moves, an exit's before the program ends), or not there at all: a
  // disk with no room for it keeps the log as it was, and makes no empty one.
  (void)aggiungi_a_file(nome_file_log(), righe.toUtf8());  // the log has no one else to tell
}

}  // namespace tarvo
