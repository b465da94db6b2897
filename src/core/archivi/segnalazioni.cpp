/*
 * Turns an archive status, and what the record manager knows about the failure, into texts for the
 * user, and reports failures by sound, message boxes and log. The testo_ functions that explain a
 * particular kind of status return an empty string for the others, so callers try them in turn and
 * show what is not empty. segnala_errore_archivio works on the global stato_archivio and takes the
 * record manager's pending warnings and detail, so it has to run right after the call it reports.
 * Log entries pass through the global riga_log, which scrivi_log appends to the log file.
 */
#include "core/archivi/segnalazioni.h"

#include <QDir>
#include <QFileInfo>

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

// Indexed by operation number less one: operation 2 reads entry 1, "apertura file". The order is
// therefore part of the meaning of the numbers callers pass.
const char* const operazioni[7] = {
    "creazione archivi", "apertura file",      "chiusura file",        "registrazione dati",
    "lettura dati",      "cancellazione dati", "cancellazione archivi",
};

// Text and title are decoded as Latin-1, so these entries must stay within it; the longer texts
// with accents are built as UTF-16 literals or decoded from UTF-8 instead.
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

// Style values handed to mostra_messaggio: 16 for the boxes that explain a status, 48 for the
// summary box that follows them.
constexpr int STILE_ERRORE = 16;
constexpr int STILE_AVVISO = 48;

}  // namespace

namespace {

// Closing advice shared by the lock messages. It is added after the placeholders are filled, and
// the sentence before it ends with a blank so that the two join correctly.
const char* const RIMEDIO_BLOCCHI =
    "Condividere la cartella dei dati in modo che mantenga i blocchi dei file (SMB con i blocchi di byte "
    "attivi, NFS con il locking) e collegare ogni postazione a quella condivisione.";

// The station behind the last refusal, between brackets; empty when none.
QString altra_postazione() {
  // The blank before the bracket is part of the result: a station PC2 gives " (PC2)", which slots
  // in right after the word "postazione", and with no station known the sentence closes up without
  // a gap.
  const QString altra = vmx::postazione_in_conflitto();
  return altra.isEmpty() ? QString() : QStringLiteral(" (") + altra + QLatin1Char(')');
}

}  // namespace

// Takes no status: the caller decides when this refusal applies. The station named is the one the
// record manager holds as in conflict at the moment of the call.
QString testo_postazione_non_spenta() {
  return QStringLiteral("Finché non si sa che l'altra postazione%1 è spenta, la cartella dei dati non si può usare "
                        "da questa. Spegnerla o chiudere il programma su di essa, poi avviare di nuovo il programma "
                        "qui e rispondere Sì alla domanda. Se invece quella postazione è al lavoro, la cartella è "
                        "condivisa senza i blocchi dei file. ")
             .arg(altra_postazione()) +
         QString::fromUtf8(RIMEDIO_BLOCCHI);
}

// Explains the three statuses about file locks between stations. An empty result means that the
// status is not one of them, and callers rely on that to go on to other texts.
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
    // Here the other station may be at work or may have ended badly, so the text offers both
    // readings: wait and retry, or correct the sharing.
    case vmx::POSTAZIONE_INCERTA:
      return QStringLiteral("Sulla cartella dei dati risulta al lavoro un'altra postazione%1 i cui blocchi dei file "
                            "non arrivano a questa. Se quella postazione si è chiusa in modo anomalo (un blocco, "
                            "una mancanza di corrente), attendere qualche minuto e riprovare. Se invece è al "
                            "lavoro, la cartella è condivisa senza i blocchi dei file. ")
                 .arg(altra) +
             rimedio;
    // No station is named, because the refusal comes from the file system and not from another
    // user of the folder.
    case vmx::BLOCCHI_RIFIUTATI:
      return QStringLiteral("Il file system della cartella dei dati non concede i blocchi dei file, senza i quali "
                            "le postazioni non si possono tenere separate. ") +
             rimedio;
    default:
      return QString();
  }
}

// The wording for when no file is known; the overload with a detail falls back to it.
QString testo_sola_lettura(int16_t stato) {
  switch (stato) {
    case vmx::SOLA_LETTURA:
      return QStringLiteral("Da questa postazione l'archivio si può solo leggere: i dati non sono stati "
                            "registrati. Per registrare da qui bisogna ridare a questa postazione i diritti di "
                            "scrittura sul file dell'archivio.");
    // Stronger than SOLA_LETTURA: with a half-finished write left in the file the archive cannot
    // even be read from here, and a station with write rights has to undo it first.
    case vmx::GIORNALE_SOSPESO:
      return QStringLiteral("Nell'archivio è rimasta a metà una registrazione di una postazione che si è fermata, "
                            "e questa postazione, che può solo leggere il file, non la può annullare: l'archivio "
                            "non si può usare da qui. Aprire prima il programma su un'altra postazione che possa "
                            "scrivere nel file, oppure ridare a questa postazione i diritti di scrittura sul file.");
    default:
      return QString();
  }
}

// Kept apart from the FileSpostato cause: this text answers to a status of its own and tells the
// user that nothing was written in any archive.
QString testo_file_sostituito(int16_t stato) {
  if (stato != vmx::FILE_SOSTITUITO) return QString();
  return QStringLiteral("Un altro programma ha sostituito, spostato o cancellato il file dell'archivio mentre questa "
                        "postazione lo aveva aperto: la registrazione è stata annullata e non è stato registrato "
                        "nulla, in nessun archivio. Il file che ora si trova al suo posto non è stato toccato. "
                        "Per registrare bisogna chiudere il programma e riaprirlo, poi ripetere l'operazione.");
}

namespace {

// For display only: on Windows it turns slashes into backslashes.
QString nativo(const QString& percorso) { return QDir::toNativeSeparators(percorso); }

// The folder of the file `file`, as the user knows it.
QString cartella_di(const QString& file) { return nativo(QFileInfo(file).absolutePath()); }

// The dettaglio of the status `stato`: the record manager's last failure
// when it is of that status, else nothing known.
vmx::Dettaglio dettaglio_di(int16_t stato, vmx::Dettaglio d) {
  // Prevents a detail left by another failure from naming the wrong file or cause: a detail
  // recorded for DISCO while the status is OCCUPATO comes back empty. Applying it twice changes
  // nothing, so functions that receive an already filtered detail may filter it again.
  if (d.stato != stato) return {};
  return d;
}

// Whether the cause `c` makes "ERRORE DOS" or "ERRORE DISCO" wrong.
bool causa_non_del_disco(vmx::Causa c) {
  // ErroreDisco, Danneggiato and Ignota are left out: for them the generic disk or system text
  // remains in the box, and a known cause goes into the summary.
  return c == vmx::Causa::DirittiFile || c == vmx::Causa::CartellaSolaLettura || c == vmx::Causa::DiscoSolaLettura ||
         c == vmx::Causa::FileSpostato || c == vmx::Causa::DiscoPieno;
}

}  // namespace

QString testo_causa(const vmx::Dettaglio& d) {
  // Each text below names the file, so without one there is no explanation to give.
  if (d.file.isEmpty()) return QString();
  const QString f = nativo(d.file);
  switch (d.causa) {
    case vmx::Causa::DirittiFile:
      return QStringLiteral("I diritti del file %1 non consentono a questa postazione di usarlo. Ridare a questa "
                            "postazione i diritti di lettura e scrittura sul file, poi ripetere l'operazione.")
          .arg(f);
    // Folder and file go in through a single arg call, which fills both places at once; with two
    // chained calls, a "%2" inside the folder's path would be taken for a placeholder.
    case vmx::Causa::CartellaSolaLettura:
      return QStringLiteral("Questa postazione non può scrivere nella cartella %1 del file %2: i diritti della "
                            "cartella non lo consentono. Ridare a questa postazione i diritti di scrittura sulla "
                            "cartella, poi ripetere l'operazione.")
          .arg(cartella_di(d.file), f);
    case vmx::Causa::DiscoSolaLettura:
      return QStringLiteral("Il disco che contiene il file %1 si può solo leggere. Renderlo scrivibile (o collegare "
                            "la cartella condivisa in lettura e scrittura), poi ripetere l'operazione.")
          .arg(f);
    case vmx::Causa::FileSpostato:
      return QStringLiteral("Il file %1 è stato spostato o sostituito da un altro programma mentre era in uso: i "
                            "dati non sono stati registrati. Chiudere il programma e riaprirlo, poi ripetere "
                            "l'operazione; nessun programma deve spostare o copiare i file della cartella dei dati "
                            "mentre sono in uso.")
          .arg(f);
    case vmx::Causa::DiscoPieno:
      return QStringLiteral("Lo spazio libero sul disco del file %1 non è sufficiente. Liberare spazio sul disco, "
                            "poi ripetere l'operazione.")
          .arg(f);
    case vmx::Causa::ErroreDisco:
      return QStringLiteral("Il disco non ha letto o scritto il file %1 (un errore del disco o del collegamento alla "
                            "cartella condivisa). Controllare il disco o il collegamento, poi ripetere l'operazione.")
          .arg(f);
    case vmx::Causa::Danneggiato:
      return QStringLiteral("Il file %1 è danneggiato. Ricostruire gli indici o ripristinare l'archivio dalla copia "
                            "di sicurezza.")
          .arg(f);
    // There is no default: a cause added to the enumeration without a text here ends at the empty
    // return, and callers treat it as unexplained.
    case vmx::Causa::Ignota:
      break;
  }
  return QString();
}

QString testo_sola_lettura(int16_t stato, const vmx::Dettaglio& dettaglio) {
  const vmx::Dettaglio d = dettaglio_di(stato, dettaglio);
  // A detail of another status has been emptied by now, so it too leads to the text that names no
  // file.
  if (d.file.isEmpty()) return testo_sola_lettura(stato);
  const QString f = nativo(d.file);
  switch (stato) {
    case vmx::SOLA_LETTURA:
      // Every branch of this inner switch returns, so control cannot run on into GIORNALE_SOSPESO;
      // a new branch must return as well.
      switch (d.causa) {
        case vmx::Causa::CartellaSolaLettura:
          return QStringLiteral("Da questa postazione l'archivio del file %1 si può solo leggere: i dati non sono "
                                "stati registrati. Questa postazione non può scrivere nella cartella %2; per "
                                "registrare da qui bisogna ridarle i diritti di scrittura sulla cartella.")
              .arg(f, cartella_di(d.file));
        case vmx::Causa::DiscoSolaLettura:
          return QStringLiteral("Da questa postazione l'archivio del file %1 si può solo leggere: i dati non sono "
                                "stati registrati. Il disco che lo contiene si può solo leggere; per registrare da "
                                "qui bisogna renderlo scrivibile.")
              .arg(f);
        // Write rights would not help when the file was moved, so the advice to restart the
        // program replaces the one about rights.
        case vmx::Causa::FileSpostato:
          return testo_causa(d);
        default:
          return QStringLiteral("Da questa postazione l'archivio del file %1 si può solo leggere: i dati non sono "
                                "stati registrati. Per registrare da qui bisogna ridare a questa postazione i "
                                "diritti di scrittura sul file.")
              .arg(f);
      }
    case vmx::GIORNALE_SOSPESO:
      return QStringLiteral("Nel file %1 è rimasta a metà una registrazione di una postazione che si è fermata, e "
                            "questa postazione, che può solo leggere il file, non la può annullare: l'archivio non "
                            "si può usare da qui. Aprire prima il programma su un'altra postazione che possa "
                            "scrivere nel file, oppure ridare a questa postazione i diritti di scrittura sul file.")
          .arg(f);
    default:
      return QString();
  }
}

// Gives the whole explanation as one string, without showing or logging it. The order goes from
// the most specific text to the least: locks, read-only access, known cause, busy archive, fixed
// box text, bare number. DISCO_PIENO with the cause DiscoPieno thus gives the advice to free
// space, while with an unknown cause it gives "DISCO PIENO" and the file.
QString testo_stato_archivio(int16_t stato, const vmx::Dettaglio& dettaglio) {
  const vmx::Dettaglio d = dettaglio_di(stato, dettaglio);
  if (const QString t = testo_blocchi(stato); !t.isEmpty()) return t;
  if (const QString t = testo_sola_lettura(stato, d); !t.isEmpty()) return t;
  if (const QString t = testo_causa(d); !t.isEmpty()) return t;
  // Stays empty when no file is known, so the texts below can add it without a test.
  const QString file = d.file.isEmpty() ? QString() : QStringLiteral(" (file %1)").arg(nativo(d.file));
  if (stato == vmx::OCCUPATO)
    return QStringLiteral("Archivi occupati da un'altra postazione%1: riprovare più tardi").arg(file);
  for (const BoxStato& b : box_stati)
    if (b.stato == stato) return QString::fromLatin1(b.testo) + file;
  // Last resort, so that a status without a text still yields something to show.
  return QStringLiteral("Errore ") + numero_a_testo(stato) + file;
}

QString descrizione_operazione(int operazione) {
  // Guards the table: a number outside 1..7 gives an empty name and the report goes on without it.
  if (operazione < 1 || operazione > 7) return QString();
  return QString::fromLatin1(operazioni[operazione - 1]);
}

void segnala_errore_archivio(int16_t operazione, int16_t archivio, int16_t posizione) {
  // Copied once, so that boxes, summary and log speak of the same status even if the global is
  // written while a box is open.
  const int16_t stato = stato_archivio;
  // The record manager's warnings (a page found damaged) belong to this
  // failure, whatever its status: taken at every call, so none waits for a
  // later, unrelated error.
  const QStringList avvisi = vmx::prendi_avvisi();
  // Taken before the test for OK, like the warnings, and then kept only if it belongs to this
  // status.
  const vmx::Dettaglio dettaglio = dettaglio_di(stato, vmx::prendi_dettaglio());
  if (stato == 0) {
    if (avvisi.isEmpty()) return;
    // Damage met by a read whose failure was told otherwise: logged alone.
    riga_log = avvisi.join(QStringLiteral("\r\n"));
    // Only the warnings are logged here: no sound, no box, and no operation or position, since the
    // call itself succeeded.
    scrivi_log();
    return;
  }
  messaggi().beep();

  const QString errore = QStringLiteral("Errore: ") + numero_a_testo(stato);
  const QString op = QStringLiteral("Operazione: ") + descrizione_operazione(operazione);
  const QString arch = QStringLiteral("Archivio: ") + descrizione_archivio(archivio);
  const QString pos = QStringLiteral("Posizione: ") + numero_a_testo(posizione);

  // A cause that is not the disk's (a right refused, a file moved, no room)
  // is told in place of "ERRORE DOS" or "ERRORE DISCO".
  const QString causa = testo_causa(dettaglio);
  // True only for the two generic statuses. SISTEMA with DirittiFile shows the advice on rights
  // instead of "ERRORE DOS"; DISCO with ErroreDisco keeps "ERRORE DISCO", and its cause appears in
  // the summary.
  const bool causa_nel_box =
      !causa.isEmpty() && (stato == vmx::SISTEMA || stato == vmx::DISCO) && causa_non_del_disco(dettaglio.causa);
  // A status outside the table shows no box here; it may still have one from the texts that
  // follow.
  for (const BoxStato& b : box_stati) {
    if (b.stato == stato) {
      mostra_messaggio(causa_nel_box ? causa : QString::fromLatin1(b.testo), STILE_ERRORE,
                       QString::fromLatin1(b.titolo));
      break;
    }
  }
  if (const QString blocchi = testo_blocchi(stato); !blocchi.isEmpty())
    mostra_messaggio(blocchi, STILE_ERRORE, QStringLiteral("Errore"));
  // Kept in a variable because the summary needs it too: once this box has explained the read-only
  // state, the cause is not repeated there.
  const QString lettura = testo_sola_lettura(stato, dettaglio);
  if (!lettura.isEmpty()) mostra_messaggio(lettura, STILE_ERRORE, QStringLiteral("Errore"));
  // The file the failure met, which the archive's name alone does not tell
  // (the same archive lives in every year's file).
  const QString file = dettaglio.file.isEmpty()
                           ? QString()
                           : QStringLiteral("File: ") + QDir::toNativeSeparators(dettaglio.file);
  const QString sostituito = testo_file_sostituito(stato);
  if (!sostituito.isEmpty()) mostra_messaggio(sostituito, STILE_ERRORE, QStringLiteral("Errore"));
  // NON_TROVATO skips the summary box but still sounds the beep and reaches the log.
  if (stato != vmx::NON_TROVATO) {
    const QChar cr(13);
    // A failure the record manager traced to a damaged page names the
    // damage, the page and the file, under the archive it hit.
    QString testo = errore + cr + op + cr + arch + cr + pos;
    if (!file.isEmpty()) testo += cr + file;
    // The cause is added only if no earlier box has told it, either in place of the generic text
    // or within the read-only explanation.
    if (!causa.isEmpty() && !causa_nel_box && lettura.isEmpty()) testo += cr + causa;
    for (const QString& avviso : avvisi) testo += cr + avviso;
    mostra_messaggio(testo, STILE_AVVISO, QStringLiteral("Errore durante operazione sugli archivi"));
  }

  // The same fields as the summary, on one line: an open of archive 5 at position 25 contains
  // "Operazione: apertura file Archivio: iva vendite". Warnings follow on lines of their own.
  riga_log = errore + QLatin1Char(' ') + op + QLatin1Char(' ') + arch + QLatin1Char(' ') + pos;
  if (!file.isEmpty()) riga_log += QLatin1Char(' ') + file;
  // The log names the file and the page under the entry.
  for (const QString& avviso : avvisi) riga_log += QStringLiteral("\r\n") + avviso;
  scrivi_log();
}

// The report reads the global, so the status goes in first. It is written again afterwards because
// the boxes wait for the user and other archive calls may change it meanwhile. The result is
// judged on the argument, not on the global.
bool esito_archivio(vmx::Status st, int16_t operazione, int16_t archivio, int16_t posizione) {
  stato_archivio = st;
  segnala_errore_archivio(operazione, archivio, posizione);
  stato_archivio = st;
  return st == vmx::OK;
}

// One log per year and company: 2013 and AB give "2013AB--.isx" in the data folder. With neither
// chosen yet the name is just "--.isx". The folder is joined as it stands, so dir_dati must end
// with its separator.
QString nome_file_log() { return dir_dati + anno_lavoro + cod_azienda + QStringLiteral("--.isx"); }

// Writes whatever riga_log holds and does not clear it, so callers must fill it before each call.
void scrivi_log() {
  // Without a data folder the name would be relative: the log would land
  // wherever the program was started.
  if (dir_dati.isEmpty()) return;
  // The date is the program's own data_oggi while the time comes from the clock object. Line ends
  // are written out as CR LF because the entry is passed on as bytes.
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
