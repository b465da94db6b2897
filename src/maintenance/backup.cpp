#include "maintenance/backup.h"

#include <zip.h>

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "maintenance/zip_backup.h"
#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/copie.h"
#include "platform/recman/sostituzioni.h"

namespace tarvo {
namespace {

// Characters a zip file name may not hold (besides control characters).
constexpr char CARATTERI_RIFIUTATI_BACKUP[] = ".\"*?<>/|\\:";

class VolumiDiSistema : public VolumiRimovibili {
 public:
  QString cartella(int, const QString& scelta) override { return scelta; }
  qint64 spazio(int, const QString& scelta) override {
    qint64 byte = 0;
    return spazio_libero(scelta, byte) ? byte : -1;
  }
};

VolumiRimovibili* volumi_in_uso = nullptr;

void beep_backup() { messaggi().beep(); }

// Shows a text of the zip (empty texts show nothing), title "Tarvo".
void mostra_testo_zip(int numero) {
  const QString t = testo_messaggio_zip(numero);
  if (!t.isEmpty()) mostra_messaggio(t, 48, QStringLiteral("Tarvo"));
}

// The disks of `dischi` as a text: "1", "1 e 2", "1, 2 e 3".
QString elenco_dischi(const QList<int>& dischi) {
  QStringList n;
  for (const int d : dischi) n << QString::number(d);
  const QString ultimo = n.takeLast();
  return n.isEmpty() ? ultimo : n.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

// What the disks written hold after a backup over removable disks that
// stopped: `scritti` those holding a piece of it, `sostituiti` those among
// them where the piece replaced one of the earlier backup.
QString testo_dischi_incompleti(const QList<int>& scritti, const QList<int>& sostituiti) {
  QString t = scritti.size() == 1
                  ? QStringLiteral("Il disco %1 contiene una parte di questo backup, che non è stato completato e non "
                                   "si può ripristinare.")
                  : QStringLiteral("I dischi %1 contengono parti di questo backup, che non è stato completato e non "
                                   "si può ripristinare.");
  t = t.arg(elenco_dischi(scritti));
  if (sostituiti.isEmpty()) return t;
  return t + QLatin1Char(' ') +
         (sostituiti.size() == 1
              ? QStringLiteral("Sul disco %1 la parte del backup precedente è stata sostituita: il backup "
                               "precedente non è più integro e non si può ripristinare.")
              : QStringLiteral("Sui dischi %1 le parti del backup precedente sono state sostituite: il backup "
                               "precedente non è più integro e non si può ripristinare."))
             .arg(elenco_dischi(sostituiti));
}

// Splits the zip `intero` over the removable disks, "name.zip" on the first
// (opened by the spanning mark), "name.z02"... on the next, each asked for.
// A disk that already holds a piece of that name is asked about first
// (Rinunciato when the user keeps the first, Annullato a later one). Each
// piece is written beside its name and renamed over it only once whole and
// synced: a piece that fails leaves the earlier file of that disk as it was
// and nothing under its name. The zip's size is its descriptor's, and it is
// read until the system says end of file: a size or a read that fails is a
// failure, never a shorter zip.
// The disks are swapped one at a time, and a disk full of the earlier
// backup has no room for the new piece beside it: each piece replaces the
// earlier one of its disk as it goes. A backup that stops after a piece is
// in place (a failure, Annulla) so tells, at the stop, which disks now hold
// pieces of a backup that is not complete, and on which of them the earlier
// backup's piece was replaced (that backup no longer whole).
EsitoBackup scrivi_volumi(const QString& intero, const QString& scelta, const QString& nome) {
  FileAperto in;
  qint64 dimensione = 0;
  if (in.apri(intero, ModoApertura::Lettura) != EsitoAperturaFile::Aperto || !in.dimensione(dimensione)) {
    mostra_testo_zip(3);
    return EsitoBackup::NonFatto;
  }
  QList<int> scritti, sostituiti;  // the disks holding a new piece; those where it replaced an earlier one
  // The stop: the zip's text, then what the disks written hold.
  auto ferma = [&](int testo, EsitoBackup esito) {
    mostra_testo_zip(testo);
    if (!scritti.isEmpty())
      mostra_messaggio(testo_dischi_incompleti(scritti, sostituiti), 48, QStringLiteral("Attenzione"));
    return esito;
  };
  VolumiRimovibili& v = volumi_rimovibili();
  qint64 resto = dimensione + 4;
  for (int disco = 1; resto > 0; ++disco) {
    if (disco > 1 &&
        mostra_messaggio(testo_messaggio_zip(0, disco), 1, QStringLiteral("Tarvo")) != RISPOSTA_OK)
      return ferma(11, EsitoBackup::Annullato);
    const QString cartella = v.cartella(disco, scelta);
    const qint64 spazio = v.spazio(disco, scelta);
    const QString file = QDir(cartella).filePath(disco == 1 ? nome + ".zip" : nome + QString(".z%1").arg(disco, 2, 10, QChar('0')));
    if (spazio <= (disco == 1 ? 4 : 0)) return ferma(disco == 1 ? 5 : 4, EsitoBackup::NonFatto);
    // A piece of that name there (an earlier backup) is replaced only when
    // the user says so; one that could not be checked is not replaced.
    const Presenza presente = controlla_percorso(file);
    if (presente == Presenza::Fallito) {
      mostra_messaggio(testo_controllo_fallito(file), 48, QStringLiteral("Tarvo"));
      return ferma(-1, EsitoBackup::NonFatto);
    }
    if (presente != Presenza::Assente &&
        mostra_messaggio("Il file " + QDir::toNativeSeparators(file) + " esiste già. Sostituirlo?", 292,
                         QStringLiteral("Attenzione")) != RISPOSTA_SI) {
      if (disco == 1) return EsitoBackup::Rinunciato;
      return ferma(11, EsitoBackup::Annullato);
    }
    // A piece is done only once its bytes are on its disk, written, synced
    // and renamed over its name, before the next disk is asked for. Not
    // concluded, its temporary file goes with it.
    FileIntero pezzo_file(file);
    if (!pezzo_file.apri()) return ferma(4, EsitoBackup::NonFatto);
    qint64 pezzo = std::min(resto, spazio);
    resto -= pezzo;
    if (disco == 1) {
      if (!pezzo_file.scrivi(QByteArray::fromHex("504b0708"))) return ferma(4, EsitoBackup::NonFatto);
      pezzo -= 4;
    }
    while (pezzo > 0) {
      QByteArray b;
      bool fine = false;
      // The zip ending before its size is a read that failed too.
      if (!in.leggi(b, std::min<qint64>(pezzo, 1 << 20), fine) || fine) return ferma(3, EsitoBackup::NonFatto);
      if (!pezzo_file.scrivi(b)) return ferma(4, EsitoBackup::NonFatto);
      pezzo -= b.size();
    }
    if (resto == 0) {
      // Every byte of the size given: the zip must end there.
      QByteArray oltre;
      bool fine = false;
      if (!in.leggi(oltre, 1, fine) || !fine) return ferma(3, EsitoBackup::NonFatto);
    }
    const bool concluso = pezzo_file.concludi();
    // In place (its folder's sync alone may have failed): the earlier piece
    // of this disk is gone.
    if (pezzo_file.posato()) {
      scritti << disco;
      if (presente != Presenza::Assente) sostituiti << disco;
    }
    if (!concluso) return ferma(4, EsitoBackup::NonFatto);
  }
  // Only read: its close loses nothing.
  (void)in.chiudi();
  return EsitoBackup::Fatto;
}

// Removes what a backup of the zip `nome` into `cartella` that was cut short
// (a kill) left of libzip's own: the whole zip it was writing beside the
// temporary name, "<nome>.zip.tmp." and six letters or digits (eight hex
// digits where libzip runs on Windows). Nothing else goes: another name, or
// something there that is not a file. Empty when none is left; else the
// message of the one that stays (or of the folder not listed, or of a file
// not checked).
QString togli_zip_lasciati(const QString& cartella, const QString& nome) {
  QStringList nomi;
  if (!elenca_cartella(cartella, nomi)) return testo_elenco_fallito(cartella);
  static const QRegularExpression coda(QStringLiteral("^\\.tmp\\.([0-9A-Za-z]{6}|[0-9a-f]{8})$"));
  const QString base = nome + ".zip";
  for (const QString& n : nomi) {
    if (!n.startsWith(base) || !coda.match(n.mid(base.size())).hasMatch()) continue;
    const QString file = QDir(cartella).filePath(n);
    switch (controlla_percorso(file)) {
      case Presenza::File:
        break;
      case Presenza::Fallito:
        return testo_controllo_fallito(file);
      case Presenza::Assente:
      case Presenza::Altro:
        continue;
    }
    if (int errore = 0; rimuovi_file(file, &errore) == EsitoRimozione::Fallito)
      return QStringLiteral("Non è stato possibile rimuovere il file %1, lasciato da un backup interrotto (%2).")
          .arg(QDir::toNativeSeparators(file), testo_errore_sistema(errore));
  }
  return QString();
}

// The message of a zip put in place whose name could not be made durable:
// `sostituito` when it took the place of an earlier zip.
QString testo_zip_non_confermato(const QString& zip, bool sostituito) {
  return (sostituito ? QStringLiteral("Il file di backup %1 è stato scritto al posto di quello precedente, ma la sua "
                                      "registrazione sul disco non è stata confermata.")
                     : QStringLiteral("Il file di backup %1 è stato scritto, ma la sua registrazione sul disco non "
                                      "è stata confermata."))
             .arg(QDir::toNativeSeparators(zip)) +
         QStringLiteral(" La data dell'ultimo backup non è stata aggiornata.");
}

// The company years a backup made covers: with `tutta` those whose year
// database went into the zip.
QStringList anni_zippati(const RichiestaBackup& r, const QString& codice, const std::vector<VoceBackup>& voci) {
  if (!r.tutta) return {r.anno + codice};
  static const QRegularExpression anno_db(QStringLiteral("^([0-9]{4}[A-Z]{2})\\.db$"));
  QStringList out;
  for (const VoceBackup& v : voci)
    if (const auto m = anno_db.match(v.nome); m.hasMatch()) out << m.captured(1);
  return out;
}

}  // namespace

VolumiRimovibili& volumi_rimovibili() {
  static VolumiDiSistema sistema;
  return volumi_in_uso ? *volumi_in_uso : sistema;
}
void imposta_volumi_rimovibili(VolumiRimovibili* v) { volumi_in_uso = v; }

QString percorso_in_zip(const QString& cartella_dati) {
  QString p = cartella_dati;
  p.replace('\\', '/');
  static const QRegularExpression unita(QStringLiteral("^[A-Za-z]:/?"));
  static const QRegularExpression rete(QStringLiteral("^//[^/]+/[^/]+/?"));
  if (p.startsWith(QLatin1String("//"))) {
    p.remove(rete);
  } else if (unita.match(p).hasMatch()) {
    p.remove(unita);
  }
  while (p.startsWith('/')) p.remove(0, 1);
  if (!p.isEmpty() && !p.endsWith('/')) p += '/';
  return p;
}

bool nome_backup_valido(const QString& nome) {
  for (const QChar c : nome)
    if (c.unicode() < 32 || c.unicode() == 127 || QString::fromLatin1(CARATTERI_RIFIUTATI_BACKUP).contains(c))
      return false;
  return true;
}

QString testo_nome_rifiutato() {
  return QStringLiteral("Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \\ : \"") +
         QStringLiteral(" né caratteri di controllo");
}

QString nome_backup_proposto(const QString& azienda, const QString& anno, bool senza_archivi) {
  QString pulito;
  for (const QChar c : azienda)
    if (c.unicode() >= 32 && c.unicode() != 127 && !QString::fromLatin1(CARATTERI_RIFIUTATI_BACKUP).contains(c))
      pulito += c;
  return (senza_archivi ? QStringLiteral("Backup ") : QStringLiteral("Backup archivi ")) + pulito + " " + anno;
}

QString testo_messaggio_zip(int numero, int disco) {
  switch (numero) {
    case 0:
      return "Inserire il disco numero " + QString::number(disco < 0 ? 1 : disco);
    case 2:
      return QStringLiteral("Non è possibile aprire il file");
    case 3:
      return QStringLiteral("Non è possibile leggere il file");
    case 4:
      return QStringLiteral("Non è possibile scrivere il file");
    case 5:
      return QStringLiteral(
          "L'unità di destinazione selezionata non è removibile (non usare l'opzione multivolume) oppure l'unità non "
          "è valida");
    case 11:
      return QStringLiteral("Il backup è stato annullato");
    case 13:
      return QStringLiteral("Errore non identificato");
    default:
      return QString();
  }
}

QString testo_copia_fallita(const QString& copia, int16_t stato, const vmx::LetturaFallita& lettura) {
  // Not the source's failure: the copy could not be made.
  if (lettura.file.isEmpty()) return testo_messaggio_zip(4) + ' ' + QDir::toNativeSeparators(copia) + '.';
  QString testo = testo_messaggio_zip(3) + ' ' + QDir::toNativeSeparators(lettura.file) + ": " + lettura.motivo + '.';
  if (stato == vmx::GIORNALE_SOSPESO)
    testo += QStringLiteral(" Aprire prima il programma su un'altra postazione che possa scrivere nel file, oppure "
                            "ridare a questa postazione i diritti di scrittura sul file.");
  else if (stato == vmx::OCCUPATO)
    testo += QStringLiteral(" Riprovare più tardi.");
  return testo;
}

QString testo_non_archivio(const QString& file, bool vuoto) {
  return QStringLiteral("Il file %1 non è un archivio leggibile: %2.")
      .arg(QDir::toNativeSeparators(file),
           vuoto ? QStringLiteral("è vuoto (0 byte)") : QStringLiteral("al suo posto c'è una cartella"));
}

ElencoBackup voci_backup(const QString& cartella, const QString& anno, const QString& codice, bool comuni,
                         bool tutta) {
  ElencoBackup out;
  const QDir d(cartella);
  // Checks the file `nome` and, with `voce`, puts it in the list when it is
  // there. False when its check failed: a file not there is left out, one
  // that could not be checked stops the list.
  auto aggiungi = [&](const QString& nome, bool voce, bool database, QStringList tabelle = {},
                      QStringList escluse = {}) {
    const QString file = d.filePath(nome);
    DatiPercorso dati;
    const Presenza p = controlla_percorso(file, dati);
    if (p == Presenza::Fallito) {
      out.voci.clear();
      out.motivo = testo_controllo_fallito(file);
      return false;
    }
    // A database of 0 bytes is a database lost, not an empty one: a copy of
    // it would be told a backup of the year. A folder (or anything not a
    // file) where a database belongs is one lost too: leaving it out would
    // tell a backup without it.
    const bool vuoto = p == Presenza::File && dati.dimensione == 0;
    if (database && (vuoto || p == Presenza::Altro)) {
      out.voci.clear();
      out.motivo = testo_non_archivio(file, vuoto);
      return false;
    }
    if (p == Presenza::File && voce) out.voci.push_back({file, nome, database, std::move(tabelle), std::move(escluse)});
    return true;
  };
  if (tutta) {
    QStringList nomi;
    if (!elenca_cartella(cartella, nomi)) {
      out.motivo = testo_elenco_fallito(cartella);
      return out;
    }
    // Every database and log file of the folder is checked, "BK.DAT" too,
    // though only the databases and the logs "--.isx" go into the zip.
    for (const QString& nome : nomi) {
      if (nome_database_ripristinabile(nome)) {
        if (!aggiungi(nome, true, true)) return out;
      } else if (nome_log_ripristinabile(nome)) {
        if (!aggiungi(nome, nome.endsWith(QLatin1String("--.isx")), false)) return out;
      }
    }
    return out;
  }
  // The last answer is not needed: its failure is in `out` already.
  if (aggiungi(anno + codice + ".db", true, true) && aggiungi(anno + codice + "BK.DAT", true, false) &&
      aggiungi(anno + codice + "--.isx", true, false) &&
      aggiungi(codice + ".db", true, true, {}, {QStringLiteral("ssmod")}) && comuni)
    (void)aggiungi(QStringLiteral("comune.db"), true, true,
                   {QStringLiteral("gg"), QStringLiteral("civa"), QStringLiteral("cpag"), QStringLiteral("param"),
                    QStringLiteral("dataz"), QStringLiteral("nn"), QStringLiteral("parnot")});
  return out;
}

QString codice_azienda(const QString& nome, int posizione) {
  RecAzienda r;
  QString codice;
  return esito_archivio(leggi_azienda_per_nome(han_dataz, nome, r, &codice), OP_LETTURA, 3, int16_t(posizione))
             ? codice
             : QString();
}

bool registra_backup(const QString& azienda, const QStringList& anni_codici) {
  riga_log = "Effettuato backup " + azienda;
  scrivi_log();
  bool scritti = true;
  for (const QString& ac : anni_codici) {
    const QString file = dir_dati + ac + "BK.DAT";
    GuastoScrittura guasto{};
    if (scrivi_file_intero(file, (data_oggi + "\r\n").toLatin1(), &guasto)) continue;
    if (scritti) mostra_messaggio(testo_scrittura_fallita(file, guasto), 48, QStringLiteral("Attenzione"));
    scritti = false;
  }
  return scritti;
}

RisultatoBackup esegui_backup(const RichiestaBackup& r, const std::function<void(int)>& avanzamento) {
  RisultatoBackup out;
  if (r.azienda.isEmpty() || r.anno.isEmpty()) {
    beep_backup();
    return out;
  }
  if (r.nome.isEmpty()) {
    beep_backup();
    out.campo = QStringLiteral("text1");
    return out;
  }
  if (!nome_backup_valido(r.nome)) {
    beep_backup();
    mostra_messaggio(testo_nome_rifiutato(), 48, QStringLiteral("Errore"));
    out.campo = QStringLiteral("text1");
    return out;
  }
  const QString codice = codice_azienda(r.azienda, 1294);
  if (codice.isEmpty()) {
    beep_backup();
    return out;
  }
  // `testo` the failure's own message, shown first when not empty.
  auto non_fatto = [&](const QString& testo) {
    messaggi().beep();
    if (!testo.isEmpty()) mostra_messaggio(testo, 48, QStringLiteral("Tarvo"));
    if (r.cd)
      mostra_messaggio(QStringLiteral("L'operazione di compressione file non è stata effettuata. La scrittura su "
                                      "disco non sarà effettuata."),
                       48, QString());
    else
      mostra_messaggio(QStringLiteral("Il backup non è stato effettuato"), 48, QString());
    out.esito = EsitoBackup::NonFatto;
    return out;
  };
  auto fallito = [&](int testo) {
    if (testo >= 0) return non_fatto(testo_messaggio_zip(testo));
    if (testo == -1) return non_fatto(QString::fromUtf8(TESTO_ZIP_NON_CREATO));
    if (testo == ZIP_DISCO_PIENO) return non_fatto(QStringLiteral("Lo spazio libero su disco non è sufficiente per il backup."));
    return non_fatto(QString());
  };
  // What goes into it, every file checked: one that could not be is never
  // left out as if it were not there.
  const ElencoBackup elenco = voci_backup(dir_dati, r.anno, codice, r.comuni, r.tutta);
  if (!elenco.valido()) return non_fatto(elenco.motivo);
  const bool volumi = r.multivolume && !r.cd;
  const QString cartella = r.cd ? dir_dati + "Temp" : r.cartella;
  // The folder is made when missing; one that cannot be is told.
  if (int errore = 0; !crea_cartella(cartella, true, &errore))
    return non_fatto(QStringLiteral("Non è possibile creare la cartella %1 (%2).")
                         .arg(QDir::toNativeSeparators(cartella), testo_errore_sistema(errore)));
  const QString zip = QDir(cartella).filePath(r.nome + ".zip");
  bool sostituito = false;  // an earlier zip of that name is replaced
  if (!volumi && !r.cd) {
    const Presenza presente = controlla_percorso(zip);
    // A zip that could not be checked is not replaced unasked.
    if (presente == Presenza::Fallito) return non_fatto(testo_controllo_fallito(zip));
    sostituito = presente != Presenza::Assente;
    if (sostituito &&
        mostra_messaggio("Il file " + QDir::toNativeSeparators(zip) + " esiste già. Sostituirlo?", 292,
                         QStringLiteral("Attenzione")) != RISPOSTA_SI) {
      out.esito = EsitoBackup::Rinunciato;
      return out;
    }
  }
  // The zip libzip was writing when a backup of that name was cut short
  // goes before anything is made (its room is the new zip's).
  if (!volumi)
    if (const QString motivo = togli_zip_lasciati(cartella, r.nome); !motivo.isEmpty()) return non_fatto(motivo);
  // Snapshots of the databases and copies of the other files, in a folder
  // of this run.
  vmx::CartellaLavoro privata(dir_dati + ".backup-XXXXXX");
  if (!privata.valida()) return fallito(privata.esito() == vmx::DISCO_PIENO ? ZIP_DISCO_PIENO : -1);
  std::vector<VoceZip> voci;
  const QString prefisso = percorso_in_zip(dir_dati);
  for (const VoceBackup& v : elenco.voci) {
    const QString copia = QDir(privata.percorso()).filePath(v.nome);
    // A copy that finds no room is a full disk, never a file that does not
    // read.
    if (v.database) {
      vmx::LetturaFallita lettura;
      const vmx::Status st = vmx::copia_database(v.file, copia, v.tabelle, v.escluse, &lettura);
      if (st == vmx::DISCO_PIENO) return fallito(ZIP_DISCO_PIENO);
      if (st != vmx::OK) return non_fatto(testo_copia_fallita(copia, st, lettura));
    } else {
      // Through the writer of whole files, which tells a copy that finds no
      // room (bytes, or an entry for the file) from one that fails.
      QByteArray byte;
      switch (leggi_file(v.file, byte)) {
        case EsitoLetturaFile::Letto: break;
        case EsitoLetturaFile::Assente: return fallito(2);
        case EsitoLetturaFile::Fallito: return fallito(3);
      }
      GuastoScrittura guasto{};
      if (!scrivi_file_intero(copia, byte, &guasto))
        return fallito(guasto == GuastoScrittura::DiscoPieno ? ZIP_DISCO_PIENO : 4);
    }
    voci.push_back({copia, prefisso + v.nome});
  }
  if (volumi) {
    const QString intero = QDir(privata.percorso()).filePath(QStringLiteral("intero.zip"));
    if (const int e = scrivi_zip(intero, voci, avanzamento); e != 0) return fallito(e);
    const EsitoBackup esito = scrivi_volumi(intero, r.cartella, r.nome);
    if (esito == EsitoBackup::Annullato || esito == EsitoBackup::Rinunciato) {
      out.esito = esito;
      return out;
    }
    if (esito != EsitoBackup::Fatto) return fallito(-2);
  } else {
    // Written beside the final name and renamed over it only when whole.
    // A temporary file that would not go is written over (the zip is made
    // afresh) or stays as a leftover beside a backup told not done.
    const QString temporaneo = zip + ".tmp";
    (void)rimuovi_file(temporaneo);  // the zip is made afresh over one left
    if (const int e = scrivi_zip(temporaneo, voci, avanzamento); e != 0) {
      (void)rimuovi_file(temporaneo);  // told not done: a leftover at most
      return fallito(e);
    }
    // Put in place by the writer of whole files (synced, renamed over the
    // earlier zip, the folder synced), which tells a disk with no room.
    GuastoScrittura guasto{};
    switch (posa_file_intero(temporaneo, zip, &guasto)) {
      case EsitoPosa::Posato:
        break;
      case EsitoPosa::NonPosato:
        return fallito(guasto == GuastoScrittura::DiscoPieno ? ZIP_DISCO_PIENO : 4);
      case EsitoPosa::NonConfermato:
        // For the CD the zip in "Temp" is only read by the disc's writing,
        // which follows now: the disc is the backup.
        if (r.cd) break;
        // Renamed over the earlier zip, its folder not synced: the new zip
        // is what stands under the name, the earlier one gone. Told so,
        // never as a backup not made; nothing dated, since it is not known
        // durable.
        messaggi().beep();
        mostra_messaggio(testo_zip_non_confermato(zip, sostituito), 48, QString());
        out.esito = EsitoBackup::NonConfermato;
        out.file_zip = zip;
        return out;
    }
  }
  out.esito = EsitoBackup::Fatto;
  out.file_zip = zip;
  out.anni = anni_zippati(r, codice, elenco.voci);
  if (!r.cd) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Operazione effettuata"), 64, QString());
    // A date that could not be written is told there; the zip is done and durable.
    (void)registra_backup(r.azienda, out.anni);
  }
  return out;
}

}  // namespace tarvo
