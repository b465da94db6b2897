#include "startup/file_testo.h"

#include <QFile>

#include "core/base/interazione.h"
#include "platform/base/file_intero.h"

namespace tarvo {

QString leggi_prima_riga(const QString& percorso, bool* letto) {
  if (letto) *letto = false;
  QFile f(percorso);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray riga = f.readLine();
  if (riga.isEmpty() && !f.atEnd()) return {};
  while (riga.endsWith('\n') || riga.endsWith('\r')) riga.chop(1);
  if (letto) *letto = true;
  return QString::fromUtf8(riga);
}

QString leggi_primo_campo(const QString& percorso, bool* letto) {
  QString riga = leggi_prima_riga(percorso, letto);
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
  bool letto = false;
  const QString riga = leggi_prima_riga(cartella_programma + "/rr", &letto);
  if (!letto || riga.isEmpty() || riga == "mono") return r;
  r.monoutente = false;
  r.percorso = riga;
  return r;
}

QString dir_dati_da_rr(const QString& cartella_programma) {
  const InstallazioneRr r = leggi_rr(cartella_programma);
  return r.monoutente ? cartella_programma + "/" : r.percorso;
}

bool scrivi_rr(const QString& cartella_programma, const QString& testo) {
  return scrivi_riga_o_avvisa(cartella_programma + "/rr", testo);
}

}  // namespace tarvo
