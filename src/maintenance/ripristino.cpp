#include "maintenance/ripristino.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/record/percorso.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "maintenance/backup.h"
#include "maintenance/zip_backup.h"
#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_manutenzione.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/copie.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/registrazione.h"
#include "startup/avvio.h"

namespace tarvo {
namespace {

// Keeps the live company list as the archive "tmpdataz" (made again each
// time), in one registration: the earlier copy removed, the new one made
// and filled commit together, so a station killed at any write leaves the
// copy kept before (or none, where there was none) or the new one whole,
// never an empty or half-filled one. The list is read whole inside it, in
// the file's turn: one that does not read leaves the copy kept before as
// it was. OK, or the status of the step that failed.
vmx::Status conserva_elenco_aziende() {
  const QString base = dir_dati + "tmpdataz";
  vmx::Handle da = 0;
  vmx::Status st = vmx::VmxOpen(dir_dati + "dataz", 0, 3, da, QString());
  if (st == vmx::OK) {
    // Names the list's file ("comune.db"), where the copy lives too.
    vmx::Registrazione reg{da};
    st = reg.stato();
    std::vector<std::pair<QString, QByteArray>> righe;
    if (st == vmx::OK) {
      QString chiave, primaria;
      QByteArray record;
      st = percorri_passi([&] { return vmx::VmxGet(da, 0, vmx::GET_SUCCESSIVO, QString(), chiave, primaria, record); },
                          [&] { righe.emplace_back(primaria, record); });
    }
    if (st == vmx::OK) {
      const vmx::Status kill = vmx::VmxKill(base);
      if (kill != vmx::OK && kill != vmx::SISTEMA) st = kill;
    }
    const FormatoArchivio& f = dataz_scrittura.formato();
    if (st == vmx::OK) st = vmx::VmxCreate(base, f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
    vmx::Handle verso = 0;
    if (st == vmx::OK) st = vmx::VmxOpen(base, 0, 3, verso, QString());
    for (const auto& [primaria, record] : righe)
      if (st == vmx::OK) st = vmx::VmxPut(verso, primaria, record, vmx::PUT_AGGIUNGI);
    if (st == vmx::OK) st = reg.commit();
    // Closing the copy, whole or about to be rolled back with every other
    // step (no good commit): the outcome is the steps'.
    if (verso) (void)vmx::VmxClose(verso);
  }
  // Closing the list, read whole or not: its outcome is the steps'.
  if (da) (void)vmx::VmxClose(da);
  return st;
}

const QString SPAZIO_RIPRISTINO = QStringLiteral("Lo spazio libero su disco non è sufficiente per il ripristino.");

// A set over several disks begins with the spanning mark: its pieces
// ("name.zip", then "name.z02", ... in the same folder, each disk asked
// for) are joined without it into `unito`. Nothing to join: `unito` is the
// zip itself. A piece read until the system says its end, each write of
// every byte checked: a file that does not read, or a join that cannot be
// written, is told by its name (no room as a full disk).
EsitoRipristino unisci_volumi(const QString& zip, const QString& privata, QString& unito, QString& motivo) {
  FileAperto primo;
  int errore = 0;
  switch (primo.apri(zip, ModoApertura::Lettura, &errore)) {
    case EsitoAperturaFile::Aperto:
      break;
    case EsitoAperturaFile::Assente:
      motivo = "Non è possibile aprire il file " + QDir::toNativeSeparators(zip) + ".";
      return EsitoRipristino::NonFatto;
    case EsitoAperturaFile::Fallito:
      motivo = testo_lettura_fallita(zip, errore);
      return EsitoRipristino::NonFatto;
  }
  // The mark: the first four bytes, however many reads they take.
  QByteArray segno;
  for (bool fine = false; segno.size() < 4 && !fine;) {
    QByteArray b;
    if (!primo.leggi(b, 4 - segno.size(), fine, &errore)) {
      motivo = testo_lettura_fallita(zip, errore);
      return EsitoRipristino::NonFatto;
    }
    segno += b;
  }
  if (segno != QByteArray::fromHex("504b0708")) {
    unito = zip;
    return EsitoRipristino::Fatto;
  }
  unito = QDir(privata).filePath(QStringLiteral("unito.zip"));
  FileAperto out;
  auto non_scritto = [&](int codice) {
    const GuastoScrittura g = guasto_di_errore(codice);
    motivo = g == GuastoScrittura::DiscoPieno ? SPAZIO_RIPRISTINO : testo_scrittura_fallita(unito, g);
    return EsitoRipristino::NonFatto;
  };
  if (out.apri(unito, ModoApertura::Sostituisci, &errore) != EsitoAperturaFile::Aperto) return non_scritto(errore);
  // The rest of `in` appended to the join; false with the reason.
  auto copia = [&](FileAperto& in) {
    for (bool fine = false;;) {
      QByteArray b;
      if (!in.leggi(b, 1 << 20, fine, &errore)) {
        motivo = testo_lettura_fallita(in.percorso(), errore);
        return false;
      }
      if (fine) return true;
      if (!out.scrivi(b, &errore)) {
        non_scritto(errore);
        return false;
      }
    }
  };
  if (!copia(primo)) return EsitoRipristino::NonFatto;
  if (!primo.chiudi(&errore)) {
    motivo = testo_lettura_fallita(zip, errore);
    return EsitoRipristino::NonFatto;
  }
  const QDir cartella_zip(QFileInfo(zip).path());
  const QString base_zip = QFileInfo(zip).completeBaseName();
  for (int disco = 2;; ++disco) {
    if (zip_apribile(unito)) {  // joined whole
      if (!out.chiudi(&errore)) return non_scritto(errore);
      return EsitoRipristino::Fatto;
    }
    if (mostra_messaggio(testo_messaggio_unzip(13, 3, disco), 1, QStringLiteral("Tarvo")) != RISPOSTA_OK) {
      mostra_messaggio(testo_messaggio_unzip(11, 0), 48, QStringLiteral("Tarvo"));
      return EsitoRipristino::Annullato;
    }
    // A piece not there (the disk not in): "Disco non leggibile".
    FileAperto pezzo;
    const QString nome = cartella_zip.filePath(base_zip + QString(".z%1").arg(disco, 2, 10, QChar('0')));
    switch (pezzo.apri(nome, ModoApertura::Lettura, &errore)) {
      case EsitoAperturaFile::Aperto:
        break;
      case EsitoAperturaFile::Assente:
        motivo = testo_messaggio_unzip(13, 5);
        return EsitoRipristino::NonFatto;
      case EsitoAperturaFile::Fallito:
        motivo = testo_lettura_fallita(nome, errore);
        return EsitoRipristino::NonFatto;
    }
    if (!copia(pezzo)) return EsitoRipristino::NonFatto;
    if (!pezzo.chiudi(&errore)) {
      motivo = testo_lettura_fallita(nome, errore);
      return EsitoRipristino::NonFatto;
    }
  }
}

// A name of its own beside the live database `file`, under which its
// damaged copy is kept: "<name>.danneggiato", or "<name>.danneggiato-<n>"
// where that is taken, so that nothing there is written over (a journal's
// name beside it free too). False, with the message in `motivo`, when a
// name could not be checked.
bool nome_per_danneggiato(const QString& file, QString& nome, QString& motivo) {
  for (int n = 1; n < 1000; ++n) {
    const QString prova = file + QStringLiteral(".danneggiato") + (n == 1 ? QString() : QString("-%1").arg(n));
    bool libero = true;
    for (const QString& f : {prova, prova + "-journal"}) {
      const Presenza p = controlla_voce(f);
      if (p == Presenza::Fallito) {
        motivo = testo_controllo_fallito(f);
        return false;
      }
      libero = libero && p == Presenza::Assente;
    }
    if (libero) {
      nome = prova;
      return true;
    }
  }
  motivo = "Non è stato possibile trovare un nome libero per conservare il file danneggiato " +
           QDir::toNativeSeparators(file) + ".";
  return false;
}

// Archives named for the user: the company list and its kept copy by what
// they are, the others by their names.
QString nomi_archivi(const QStringList& archivi) {
  QStringList out;
  for (const QString& a : archivi)
    out << (a == QLatin1String("dataz")      ? QStringLiteral("dataz (elenco delle aziende)")
            : a == QLatin1String("tmpdataz") ? QStringLiteral("tmpdataz (copia dell'elenco delle aziende)")
                                             : a);
  return out.join(QStringLiteral(", "));
}

// What a damaged database's replacement takes from the backup, keeps of the
// damaged file and loses, in sentences: `futuro` for the question asked
// before it is replaced, else for the message once it is done. `vuoto` for
// a file of no bytes; `senza_elenco` for "comune.db" without Check1 (its
// live company list is to be kept: where it cannot be, the backup's takes
// its place, and that is said with what it means); `elenco_non_conservato`
// when the live company list could not be read to keep its copy.
QStringList frasi_ricostruzione(const vmx::Ricostruzione& r, bool futuro, bool vuoto, bool senza_elenco,
                                bool elenco_non_conservato) {
  QStringList out;
  if (!r.dal_backup.isEmpty())
    out << (futuro ? "Dal backup saranno presi gli archivi: " : "Dal backup sono stati presi gli archivi: ") +
               nomi_archivi(r.dal_backup) + ".";
  if (!r.catalogo) {
    out << (vuoto ? (futuro ? QStringLiteral("Il file danneggiato è vuoto: nessun suo archivio potrà essere mantenuto.")
                            : QStringLiteral("Il file danneggiato era vuoto: nessun suo archivio è stato mantenuto."))
                  : (futuro ? QStringLiteral("Gli archivi del file danneggiato non si possono leggere: nessuno potrà "
                                             "essere mantenuto, e andrà perso ogni suo archivio che il backup non "
                                             "contiene.")
                            : QStringLiteral("Gli archivi del file danneggiato non si potevano leggere: nessuno è stato "
                                             "mantenuto, ed è andato perso ogni suo archivio che il backup non "
                                             "contiene.")));
  } else {
    if (!r.portati.isEmpty())
      out << (futuro ? "Dal file danneggiato saranno mantenuti gli archivi: "
                     : "Dal file danneggiato sono stati mantenuti gli archivi: ") +
                 nomi_archivi(r.portati) + ".";
    QStringList persi = r.non_letti;
    for (const QString& t : r.da_riserva) persi.removeAll(t);
    if (!persi.isEmpty())
      out << (futuro ? "Non si possono leggere e andranno persi gli archivi del file danneggiato: "
                     : "Non si potevano leggere e sono andati persi gli archivi del file danneggiato: ") +
                 nomi_archivi(persi) + ".";
    if (r.da_riserva.contains(QLatin1String("dataz")))
      out << (futuro ? QStringLiteral("L'elenco delle aziende (dataz) del file danneggiato non si può leggere: sarà "
                                      "preso dalla copia appena conservata (tmpdataz).")
                     : QStringLiteral("L'elenco delle aziende (dataz) del file danneggiato non si poteva leggere: è "
                                      "stato preso dalla copia appena conservata (tmpdataz)."));
  }
  if (elenco_non_conservato)
    out << QStringLiteral("L'elenco delle aziende del file danneggiato non si è potuto leggere per conservarne una "
                          "copia (tmpdataz).");
  if (senza_elenco && (!r.catalogo || (r.non_letti.contains(QLatin1String("dataz")) &&
                                        !r.da_riserva.contains(QLatin1String("dataz")))))
    out << (futuro ? QStringLiteral("L'elenco delle aziende sarà quello del backup: le aziende create o modificate "
                                    "dopo il backup non vi compariranno.")
                   : QStringLiteral("L'elenco delle aziende è quello del backup: le aziende create o modificate dopo "
                                    "il backup non vi compaiono."));
  return out;
}

// Whether `file`, a live database, does not read whole for damage, told by
// a copy of it into the work folder `cartella` (gone with the folder).
bool database_danneggiato(const QString& file, const QString& cartella) {
  vmx::LetturaFallita lettura;
  const vmx::Status st = vmx::copia_database(file, QDir(cartella).filePath(QStringLiteral("prova.db")), {}, {}, &lettura);
  return st != vmx::OK && lettura.file == file && lettura.danneggiato;
}

}  // namespace

QString testo_messaggio_unzip(int numero, int secondo, int disco, int dischi) {
  if (numero == 11) return QStringLiteral("Il ripristino è stato annullato");
  if (numero != 13) return QString();
  switch (secondo) {
    case 2:
      return QStringLiteral("Inserire il primo disco ");
    case 3:
      return QStringLiteral("Inserire il disco %1. ").arg(disco);
    case 4:
      return QStringLiteral("Inserire il disco %1 di %2. ").arg(disco).arg(dischi);
    case 5:
      return QStringLiteral("Disco non leggibile");
    case 6:
      return QStringLiteral("Invalido primo disco");
    case 7:
      return QStringLiteral("Inserire l'ultimo disco del set di dischi");
    case 63:
      return QStringLiteral("L'operazione è stata annullata");
    default:
      return QString();
  }
}

void chiudi_archivi_fissi() {
  chiudi_archivio(3, han_dataz, 85);
  chiudi_archivio(9, han_civa, 86);
  chiudi_archivio(2, han_ct, 87);
  chiudi_archivio(1, han_pc, 88);
  chiudi_archivio(4, han_pr, 89);
}

void riapri_archivi_fissi() {
  apri_archivio(9, dir_dati + "civa", han_civa, 112);
  apri_archivio(3, dir_dati + "dataz", han_dataz, 113);
  const QString anno = dir_dati + anno_lavoro + cod_azienda;
  apri_archivio(2, anno + "ct", han_ct, 1304);
  apri_archivio(1, anno + "pc", han_pc, 1305);
  apri_archivio(4, anno + "pr", han_pr, 1302);
}

RisultatoRipristino esegui_ripristino(const RichiestaRipristino& r, const std::function<void(int)>& avanzamento) {
  RisultatoRipristino out;
  if (r.zip.isEmpty()) {
    messaggi().beep();
    out.campo = QStringLiteral("text1");
    return out;
  }
  auto non_fatto = [&](const QString& motivo) {
    messaggi().beep();
    if (!motivo.isEmpty()) mostra_messaggio(motivo, 48, QStringLiteral("Errore"));
    mostra_messaggio(QStringLiteral("Il ripristino non è stato effettuato"), 48, QString());
    out.esito = EsitoRipristino::NonFatto;
    out.motivo = motivo;
    return out;
  };
  if (r.alternativa) {
    // A folder that could not be checked is told, never taken for one not
    // there (the field to fill again) nor for one that is.
    const Presenza p = r.cartella.isEmpty() ? Presenza::Assente : controlla_percorso(r.cartella);
    if (p == Presenza::Fallito) return non_fatto(testo_controllo_fallito(r.cartella));
    if (p == Presenza::Assente) {
      messaggi().beep();
      out.campo = QStringLiteral("Text2");
      return out;
    }
  }
  // Another folder that is not the data folder itself, told by what the
  // system knows each by (a link, a mount elsewhere, another drive letter or
  // case are the data folder still) or by probes: no station works there.
  // The data folder under another name is restored into as the data folder.
  // A folder that cannot be told from it is not restored into: taken for
  // another, the restore would replace files other stations have open.
  const vmx::ConfrontoCartelle confronto = r.alternativa ? vmx::stessa_cartella(r.cartella, dir_dati)
                                                         : vmx::ConfrontoCartelle{vmx::Cartelle::Stessa, {}, {}};
  if (confronto.esito == vmx::Cartelle::Indistinguibili) {
    const QString cartella = QDir::toNativeSeparators(confronto.cartella);
    return non_fatto(
        (confronto.guasto == GuastoScrittura::DiscoPieno
             ? QStringLiteral("Lo spazio libero su disco non è sufficiente per creare un file nella cartella %1")
             : QStringLiteral("Non è possibile scrivere nella cartella %1"))
            .arg(cartella) +
        QStringLiteral(": non è possibile stabilire se la cartella scelta è la cartella dei dati."));
  }
  const bool cartella_utente = confronto.esito == vmx::Cartelle::Diverse;
  const QString destinazione = cartella_utente ? QDir(r.cartella).absolutePath() + "/" : dir_dati;
  // Into a folder of the user's: a mark in the data folder names it until
  // the restore ends there, so that the next start of this station ends a
  // list left there; with it go the lock files the restore made there.
  std::optional<vmx::SegnoAltrove> segno;
  if (cartella_utente && !segno.emplace(dir_dati, destinazione).valido())
    return non_fatto(segno->esito() == vmx::DISCO_PIENO
                         ? SPAZIO_RIPRISTINO
                         : QStringLiteral("Non è possibile scrivere nella cartella dei dati."));
  // The work folder lies in the folder whose files it replaces, so that every
  // move is a rename on one disk.
  vmx::CartellaLavoro privata(destinazione + ".ripristino-XXXXXX");
  if (privata.esito() == vmx::DISCO_PIENO) return non_fatto(SPAZIO_RIPRISTINO);
  if (!privata.valida())
    return non_fatto(cartella_utente ? "Non è possibile scrivere nella cartella " +
                                           QDir::toNativeSeparators(destinazione) + "."
                                     : QStringLiteral("Non è possibile scrivere nella cartella dei dati."));
  if (segno) segno->lavoro(privata.percorso());
  const QDir cartella_privata(privata.percorso());
  QString unito, motivo;
  if (const EsitoRipristino e = unisci_volumi(r.zip, privata.percorso(), unito, motivo); e != EsitoRipristino::Fatto) {
    if (e == EsitoRipristino::Annullato) {
      out.esito = e;
      return out;
    }
    return non_fatto(motivo);
  }
  const ContenutoZip contenuto = leggi_zip_backup(unito, percorso_in_zip(dir_dati));
  if (!contenuto.valido) return non_fatto(contenuto.motivo);
  // Room for the files unpacked and for the databases built from them. Each
  // live file (a database's journal too) is checked: one that could not be
  // is never taken for one that is not there (a database's archives, the
  // company list among them, would give way to the backup's).
  qint64 richiesti = 0;
  QStringList presenti;
  for (const VoceLetta& v : contenuto.voci) {
    richiesti += v.dimensione;
    const QString live = destinazione + v.nome;
    DatiPercorso dati;
    const Presenza p = controlla_percorso(live, dati);
    if (p == Presenza::Fallito) return non_fatto(testo_controllo_fallito(live));
    // A folder (or anything not a file) at a live file's name holds no
    // archive to merge nor a file to put aside: the restore stops before
    // anything moves, naming it, as the backup does.
    if (p == Presenza::Altro) return non_fatto(testo_non_archivio(live, false));
    if (!nome_database_ripristinabile(v.nome)) continue;
    if (controlla_percorso(live + "-journal") == Presenza::Fallito)
      return non_fatto(testo_controllo_fallito(live + "-journal"));
    if (p == Presenza::File) {
      presenti << v.nome;
      richiesti += dati.dimensione;
    }
    richiesti += v.dimensione;
  }
  // Free room that cannot be told is told, never taken for too little.
  qint64 libero = 0;
  if (!spazio_libero(destinazione, libero))
    return non_fatto(QStringLiteral("Non è stato possibile conoscere lo spazio libero su disco nella cartella %1.")
                         .arg(QDir::toNativeSeparators(destinazione)));
  if (libero < richiesti) return non_fatto(SPAZIO_RIPRISTINO);
  // Told with its cause (the shared file this station may only read, a
  // disk error), naming the file.
  // A company list that does not read for damage of "comune.db" in the data
  // folder, where the zip holds that file, does not stop the restore: the
  // file is replaced after the question that names what it loses.
  bool elenco_conservato = true;
  QString perche_elenco;
  if (const vmx::Status st = conserva_elenco_aziende(); st != vmx::OK) {
    perche_elenco = st == vmx::DISCO_PIENO
                        ? SPAZIO_RIPRISTINO
                        : QStringLiteral("Non è stato possibile conservare l'elenco delle aziende (tmpdataz). ") +
                              testo_stato_archivio(st, vmx::prendi_dettaglio());
    const bool comune_nel_backup = std::any_of(contenuto.voci.begin(), contenuto.voci.end(), [](const VoceLetta& v) {
      return v.nome == QLatin1String("comune.db");
    });
    if (st == vmx::DISCO_PIENO || cartella_utente || !comune_nel_backup ||
        !database_danneggiato(dir_dati + "comune.db", privata.percorso()))
      return non_fatto(perche_elenco);
    elenco_conservato = false;
  }
  const QString estratti = cartella_privata.filePath(QStringLiteral("zip"));
  const QString nuovi = cartella_privata.filePath(QStringLiteral("nuovi"));
  for (const QString& c : {estratti, nuovi})
    if (int errore = 0; !crea_cartella(c, false, &errore))
      return non_fatto(guasto_di_errore(errore) == GuastoScrittura::DiscoPieno
                           ? SPAZIO_RIPRISTINO
                           : "Non è possibile scrivere nella cartella " + QDir::toNativeSeparators(destinazione) + ".");
  if (!estrai_voci(unito, contenuto.voci, estratti, motivo, avanzamento)) return non_fatto(motivo);
  std::vector<vmx::Sostituzione> elenco;
  for (const VoceLetta& v : contenuto.voci) {
    const QString file = QDir(estratti).filePath(v.nome);
    if (!nome_database_ripristinabile(v.nome)) {
      elenco.push_back({file, destinazione + v.nome});
      continue;
    }
    QString problema;
    if (vmx::verifica_database(file, &problema) != vmx::OK)
      return non_fatto("L'archivio " + v.nome + " del backup non ha superato il controllo: " + problema + ".");
  }
  chiudi_archivi_fissi();
  // Each database of the zip archive by archive over the live one; the live
  // company list stays without Check1, the list kept aside always.
  // A database that could not be built (its copy or merge failed) stops
  // the restore with every live file as it was, and is named.
  // A live database that is there and does not read whole for damage (not
  // a database, a damaged page, no bytes) cannot be merged: after a question
  // that names it, the backup's copy takes its place whole and the damaged
  // file is kept under a name of its own, moved there by the same list of
  // moves (undone with it). One that does not read for another reason (busy,
  // the station may only read it, its rights, the disk) is told with it.
  vmx::Status st = vmx::OK;
  QString non_unito, non_letto;
  QStringList conservati;  // what each damaged file's replacement kept and lost
  // Files that come in kept in their earlier key order (whole, merged or
  // over a damaged file), since their rewrite would make records one: their
  // records, named by the live path.
  std::vector<vmx::ChiaviUguali> tenute;
  auto tieni = [&tenute](std::vector<vmx::ChiaviUguali>& qui, const QString& live) {
    for (vmx::ChiaviUguali& u : qui) {
      u.file = live;
      tenute.push_back(u);
    }
  };
  bool comune_sostituito = false;
  for (const VoceLetta& v : contenuto.voci) {
    if (!nome_database_ripristinabile(v.nome) || st != vmx::OK) continue;
    const QString live = destinazione + v.nome;
    QStringList esclusi{QStringLiteral("tmpdataz")};
    if (!r.con_dataz) esclusi << QStringLiteral("dataz");
    const QString nuovo = QDir(nuovi).filePath(v.nome);
    const QString dal_backup = QDir(estratti).filePath(v.nome);
    vmx::LetturaFallita lettura;
    std::vector<vmx::ChiaviUguali> tenute_qui;
    st = vmx::unisci_database(presenti.contains(v.nome) ? live : QString(), dal_backup, nuovo, esclusi, &lettura,
                              &tenute_qui);
    if (st == vmx::OK) tieni(tenute_qui, live);
    if (st != vmx::OK && lettura.file == live && lettura.danneggiato) {
      const vmx::Status danno = st;
      QString accanto;
      if (!nome_per_danneggiato(live, accanto, non_letto)) continue;
      // The new file is the backup's copy with what a merge keeps of the
      // live one carried from the damaged file where it reads whole; what
      // cannot be is named before anything is replaced. Without Check1 a
      // company list that does not read is taken from the copy this restore
      // has just kept of it in the data folder.
      const bool comune = v.nome == QLatin1String("comune.db");
      const bool senza_elenco = comune && !r.con_dataz;
      const bool non_conservato = comune && !elenco_conservato;
      std::vector<std::pair<QString, QString>> riserve;
      if (senza_elenco && elenco_conservato && !cartella_utente)
        riserve.emplace_back(QStringLiteral("dataz"), QStringLiteral("tmpdataz"));
      vmx::Ricostruzione ricostruzione;
      st = vmx::ricostruisci_database(live, dal_backup, nuovo, esclusi, ricostruzione, riserve, &tenute_qui);
      if (st == vmx::OK) {
        DatiPercorso dati;
        const bool vuoto = controlla_percorso(live, dati) == Presenza::File && dati.dimensione == 0;
        const QStringList prima = frasi_ricostruzione(ricostruzione, true, vuoto, senza_elenco, non_conservato);
        if (mostra_messaggio("Il file " + QDir::toNativeSeparators(live) + " non si può leggere: " + lettura.motivo +
                                 ".\n" + (prima.isEmpty() ? QString() : prima.join('\n') + '\n') +
                                 "Sostituirlo con la copia contenuta nel backup? Il file danneggiato sarà conservato "
                                 "come " +
                                 QDir::toNativeSeparators(accanto) + ".",
                             292, QStringLiteral("Attenzione")) != RISPOSTA_SI) {
          non_letto = "Il file danneggiato " + QDir::toNativeSeparators(live) + " non è stato sostituito.";
          st = danno;
          continue;
        }
        elenco.push_back({live, accanto});
        QStringList dopo{"Il file danneggiato " + QDir::toNativeSeparators(live) + " è conservato come " +
                         QDir::toNativeSeparators(accanto) + "."};
        dopo += frasi_ricostruzione(ricostruzione, false, vuoto, senza_elenco, non_conservato);
        conservati << dopo.join('\n');
        if (comune) comune_sostituito = true;
        tieni(tenute_qui, live);
      }
    } else if (st != vmx::OK && !lettura.file.isEmpty()) {
      non_letto = "Non è stato possibile sostituire l'archivio " + v.nome + ": non è possibile leggere il file " +
                  QDir::toNativeSeparators(lettura.file) + " (" + lettura.motivo + ").";
    }
    if (st == vmx::OK)
      elenco.push_back({nuovo, live});
    else
      non_unito = v.nome;
  }
  // The damaged files kept aside, a paragraph each: what came from the
  // backup, what was kept of it and what was lost.
  const QString testo_conservati = conservati.join(QStringLiteral("\n"));
  // A company list that could not be kept aside goes only with its damaged
  // file replaced after the question.
  if (st == vmx::OK && !elenco_conservato && !comune_sostituito) {
    st = vmx::SISTEMA;
    non_letto = perche_elenco;
  }
  bool fatta = false;
  QString non_controllato;
  if (st == vmx::OK) st = vmx::sostituisci_insieme(elenco, destinazione, privata.percorso(), &fatta, &non_controllato);
  // A list left pending in the data folder holds files not all in place: the
  // company stays closed, and the company choice ends the list first.
  out.sospeso = !cartella_utente && vmx::elenco_pendente(destinazione);
  if (!out.sospeso) riapri_archivi_fissi();
  if (st == vmx::IN_USO) return non_fatto(QStringLiteral("Archivi in uso su un'altra postazione."));
  if (const QString blocchi = testo_blocchi(st); !blocchi.isEmpty()) return non_fatto(blocchi);
  if (st == vmx::DISCO_PIENO) return non_fatto(SPAZIO_RIPRISTINO);
  // Every file in place, but the list could not go: the restore is not
  // reported done, nor as not made, since the next start completes it as
  // done (the station was told so).
  if (st != vmx::OK && fatta) {
    out.esito = EsitoRipristino::NonFatto;
    out.motivo = QStringLiteral("Il ripristino sarà completato al prossimo avvio del programma.");
    if (!testo_conservati.isEmpty()) out.motivo += '\n' + testo_conservati;
    return out;
  }
  // A file that could not be checked as it was about to be replaced is named.
  if (st != vmx::OK && !non_controllato.isEmpty()) return non_fatto(testo_controllo_fallito(non_controllato));
  if (st != vmx::OK && !non_letto.isEmpty()) return non_fatto(non_letto);
  if (st != vmx::OK && !non_unito.isEmpty())
    return non_fatto("Non è stato possibile sostituire l'archivio " + non_unito + ".");
  if (st != vmx::OK) return non_fatto(QStringLiteral("Non è stato possibile sostituire gli archivi."));
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Ripristino effettuato"), 64, QString());
  if (!testo_conservati.isEmpty()) mostra_messaggio(testo_conservati, 64, QStringLiteral("Attenzione"));
  // A file kept in its earlier key order is told as the start tells it,
  // with any the standing archives opened again in that order.
  racconta_chiavi_uguali(tenute);
  riga_log = (r.con_dataz ? QStringLiteral("Effettuato ripristino dati (con dataz) ")
                          : QStringLiteral("Effettuato ripristino dati (senza dataz) ")) +
             r.zip;
  if (!testo_conservati.isEmpty()) riga_log += QStringLiteral("\r\n") + testo_conservati;
  scrivi_log();
  out.esito = EsitoRipristino::Fatto;
  return out;
}

}  // namespace tarvo
