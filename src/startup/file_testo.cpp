/*
 * Reads and writes one-line text files, and works out from one of them where a station's data
 * lies. Every read ends in the three-outcome leggi_prima_riga; the simpler readers reduce its
 * outcome to a flag, while leggi_rr keeps it whole because absence means single user and failure
 * does not. Every write ends in scrivi_riga. Nothing is cached, so each call goes back to the
 * disk.
 */
#include "startup/file_testo.h"

#include <QDir>

#include "core/base/interazione.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"

namespace tarvo {

QString leggi_prima_riga(const QString& percorso, EsitoLettura& esito, QString* errore) {
  // Set first because the Fallito case below returns without touching it.
  esito = EsitoLettura::Fallita;
  // The whole file, read until the system says end of file: a size or a
  // read that fails is a failure, never an empty first line.
  QByteArray dati;
  int codice = 0;
  switch (leggi_file(percorso, dati, &codice)) {
    case EsitoLetturaFile::Assente:
      esito = EsitoLettura::Assente;
      return {};
    case EsitoLetturaFile::Fallito:
      if (errore) *errore = testo_errore_sistema(codice);
      return {};
    case EsitoLetturaFile::Letto:
      break;
  }
  // With no line feed the whole content is the line, so an empty file gives an empty line that
  // still counts as Letta.
  const qsizetype fine = dati.indexOf('\n');
  QByteArray riga = fine < 0 ? dati : dati.left(fine);
  while (riga.endsWith('\n') || riga.endsWith('\r')) riga.chop(1);
  esito = EsitoLettura::Letta;
  return QString::fromUtf8(riga);
}

QString leggi_prima_riga(const QString& percorso, bool* letto) {
  EsitoLettura esito = EsitoLettura::Fallita;
  const QString riga = leggi_prima_riga(percorso, esito);
  if (letto) *letto = esito == EsitoLettura::Letta;
  return riga;
}

QString leggi_primo_campo(const QString& percorso, bool* letto) {
  QString riga = leggi_prima_riga(percorso, letto);
  // A comma inside quotes belongs to the field: "Rossi, Bianchi",7 gives Rossi, Bianchi, while
  // 12,7 gives 12. An unclosed quote yields the rest of the line.
  if (riga.startsWith('"')) {
    const int fine = riga.indexOf('"', 1);
    return fine < 0 ? riga.mid(1) : riga.mid(1, fine - 1);
  }
  const int virgola = riga.indexOf(',');
  return virgola < 0 ? riga : riga.left(virgola);
}

bool scrivi_riga(const QString& percorso, const QString& riga, GuastoScrittura* guasto) {
  return scrivi_file_intero(percorso, riga.toUtf8() + "\r\n", guasto);
}

bool scrivi_riga_o_avvisa(const QString& percorso, const QString& riga) {
  GuastoScrittura guasto{};
  if (scrivi_riga(percorso, riga, &guasto)) return true;
  messaggi().beep();
  mostra_messaggio(testo_scrittura_fallita(percorso, guasto), 48, QStringLiteral("Errore"));
  return false;
}

InstallazioneRr leggi_rr(const QString& cartella_programma) {
  InstallazioneRr r;
  EsitoLettura esito = EsitoLettura::Fallita;
  const QString riga = leggi_prima_riga(file_rr(cartella_programma), esito, &r.errore);
  if (esito == EsitoLettura::Fallita) {
    r.letto = false;
    return r;
  }
  // The comparison is exact, so "Mono" or "mono" with a trailing blank is taken as a data folder.
  if (esito == EsitoLettura::Assente || riga.isEmpty() || riga == "mono") return r;
  r.monoutente = false;
  r.percorso = riga;
  return r;
}

QString file_rr(const QString& cartella_programma) { return cartella_programma + "/rr"; }

std::optional<QString> dir_dati_da_rr(const QString& cartella_programma) {
  const InstallazioneRr r = leggi_rr(cartella_programma);
  // Must come before monoutente is used: after a failed read it still holds its default true,
  // which would select the program folder.
  if (!r.letto) return std::nullopt;
  return r.monoutente ? cartella_programma + "/" : r.percorso;
}

QString testo_rr_illeggibile(const QString& cartella_programma, const QString& errore) {
  QString testo = QStringLiteral("Non è stato possibile leggere il file %1, che indica la cartella dei dati")
                      .arg(QDir::toNativeSeparators(file_rr(cartella_programma)));
  if (!errore.isEmpty()) testo += QStringLiteral(" (%1)").arg(errore);
  return testo + QStringLiteral(".");
}

bool scrivi_rr(const QString& cartella_programma, const QString& testo) {
  return scrivi_riga_o_avvisa(file_rr(cartella_programma), testo);
}

}  // namespace tarvo
