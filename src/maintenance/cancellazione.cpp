#include "maintenance/cancellazione.h"

#include <QDir>
#include <map>
#include <vector>

#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "maintenance/esito_operazione.h"
#include "platform/base/file_intero.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/registrazione.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"

namespace tarvo {
namespace {

// The company in use read again: told on a failure, and the buffer keeps
// the company it held.
void rileggi_in_uso() { (void)rileggi_azienda_in_uso(444); }  // told there; the buffer kept

void rifiuta_cancellazione(const QString& testo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
}

// The database file of the archive whose base name is `base`.
QString database_di(const QString& base) {
  vmx::NomeArchivio n;
  return vmx::mappa_nome(base, n) ? n.cartella + n.database : QString();
}

// The archives a deletion removes, each with the number and the position its
// report names: those of the year, then those of the company.
struct ArchivioCancellato {
  const char* suffisso;
  int16_t archivio;
  int16_t posizione;
};
constexpr ArchivioCancellato archivi_anno_cancellati[] = {
    {"ct", 2, 422},  {"pc", 1, 423},  {"ff", 33, 423}, {"pr", 4, 424},    {"mc", 8, 425},    {"tt", 25, 426},
    {"ia", 6, 427},  {"iv", 5, 428},  {"ic", 7, 429},  {"si", 11, 430},   {"sd", 17, 437},   {"st", 18, 1},
    {"sf", 19, 439}, {"ra", 35, 3153}, {"bp", 36, 3154}, {"ma", 14, 3154}, {"mm", 15, 3154}, {"xx", 12, 3154},
};
constexpr ArchivioCancellato archivi_azienda_cancellati[] = {
    {"ax", 10, 440}, {"ce", 27, 2337}, {"ba", 34, 2338}, {"is", 49, 2338}, {"cx", 50, 2338}, {"ssmod", 24, 2338},
};

struct ArchivioMancante {
  const ArchivioCancellato* voce;
  vmx::Status stato;
};

// The archives of `elenco` under `prefisso` that do not open (missing from
// their database): the deletion has nothing to remove for them.
template <size_t N>
void cerca_mancanti(const QString& prefisso, const ArchivioCancellato (&elenco)[N], std::vector<ArchivioMancante>& out) {
  for (const ArchivioCancellato& a : elenco) {
    vmx::Handle h = 0;
    const vmx::Status st = vmx::VmxOpen(prefisso + QLatin1String(a.suffisso), 0, 3, h, chiave_archivi());
    if (h != 0) (void)vmx::VmxClose(h);  // only looked at
    if (st != vmx::OK) out.push_back({&a, st});
  }
}

// What a year file there is to the deletion.
enum class FileAnno {
  Anno,       // its year-state record reads: a year
  SenzaAnno,  // opens and holds no year-state record: left by an opening cut short
  Danno,      // damaged: not a database, a damaged page or checksum (its year-state record's too), 0 bytes
  SenzaCt,    // damaged: a database that holds no year-state archive "ct"
  Cartella,   // a folder at the file's name
  NonAperto,  // does not open or read for another reason: its rights, a disk error, busy, ...
};

// Whether the year file `a` is there under the name the program reaches
// its year's database by.
bool al_suo_nome(const AnnoSulDisco& a, const QString& codice) {
  return a.presenza == Presenza::File && a.file == database_di(dir_dati + a.anno + codice + "ct");
}

FileAnno genere_file(const AnnoSulDisco& a, const QString& codice) {
  if (a.presenza == Presenza::Altro) return FileAnno::Cartella;
  if (a.presenza != Presenza::File) return FileAnno::NonAperto;  // its check failed
  if (a.dimensione == 0) return FileAnno::Danno;
  (void)vmx::prendi_dettaglio();  // a failure kept from before is not this file's
  const StatoAnno s = stato_anno(dir_dati + a.anno + codice + "ct");
  switch (s.genere) {
    case StatoAnno::Genere::Registrato:
      return FileAnno::Anno;
    case StatoAnno::Genere::SenzaStato:
      return FileAnno::SenzaAnno;
    case StatoAnno::Genere::SenzaCt:
      // The file is there under the program's name and its catalogue lists
      // no "ct": no year reads in it, and none ever will. A file found only
      // under a name in other letters, which the program's name does not
      // reach, is not this.
      return al_suo_nome(a, codice) ? FileAnno::SenzaCt : FileAnno::NonAperto;
    case StatoAnno::Genere::NonAperto:
    case StatoAnno::Genere::NonLetto:
      break;
  }
  // Only damage is offered: a file this station may not read (its rights,
  // a disk or share that fails, another station's lock) may hold a whole
  // year that other stations read. A year-state archive whose page is
  // damaged is damage as the file's header is.
  const vmx::Dettaglio d = vmx::prendi_dettaglio();
  return d.stato == s.stato && d.causa == vmx::Causa::Danneggiato ? FileAnno::Danno : FileAnno::NonAperto;
}

// The sentence that tells a year file holding no year-state archive.
QString testo_senza_ct(const AnnoSulDisco& a) {
  return QStringLiteral("Il file %1 dell'anno %2 è danneggiato: non contiene l'archivio dello stato dell'anno, e "
                        "l'anno non si può aprire. L'anno %2 si può cancellare; per recuperarne i dati bisogna "
                        "ripristinarlo dalla copia di sicurezza.")
      .arg(QDir::toNativeSeparators(a.file), a.anno);
}

// Tells why the year file `a` does not open or read as a year: the failed
// open or read of its year-state archive with its cause, or the archive
// missing from it.
void racconta_anno(const AnnoSulDisco& a, const QString& codice) {
  const StatoAnno s = stato_anno(dir_dati + a.anno + codice + "ct");
  switch (s.genere) {
    case StatoAnno::Genere::NonAperto:
      (void)esito_archivio(s.stato, OP_APERTURA, 2, 422);  // told: the reason the year does not open
      break;
    case StatoAnno::Genere::NonLetto:
      (void)esito_archivio(s.stato, OP_LETTURA, 2, 422);  // told: the reason the year does not read
      break;
    case StatoAnno::Genere::SenzaCt:
      if (al_suo_nome(a, codice) && a.dimensione != 0) {
        messaggi().beep();
        mostra_messaggio(testo_senza_ct(a), 48, QStringLiteral("Attenzione"));
      }
      break;
    case StatoAnno::Genere::Registrato:
    case StatoAnno::Genere::SenzaStato:
      break;
  }
}

// The sentence that tells a year file left by an opening cut short.
QString testo_senza_anno(const AnnoSulDisco& a) {
  return QStringLiteral("Il file %1 non contiene i dati dell'anno %2: è rimasto da un'apertura dell'anno mai "
                        "conclusa. L'anno %2 si può cancellare; con l'ultimo anno dell'azienda il file è spostato e "
                        "conservato nella cartella \"File conservati …\" della cartella dei dati.")
      .arg(QDir::toNativeSeparators(a.file), a.anno);
}

// The sentence that tells a folder at a year file's name, with its remedy.
QString testo_cartella(const AnnoSulDisco& a) {
  return QStringLiteral("Al posto del file %1 dell'anno %2 c'è una cartella: l'anno non si può né aprire né "
                        "cancellare. Controllare che cosa contiene, poi spostarla fuori dalla cartella dei dati o "
                        "rinominarla.")
      .arg(QDir::toNativeSeparators(a.file), a.anno);
}

}  // namespace

QStringList aziende_cancellabili() {
  QStringList nomi = elenco_aziende();
  rileggi_in_uso();
  nomi.removeAll(dataz_lettura.ragione_sociale);
  return nomi;
}

QStringList anni_cancellabili(const QString& nome, int16_t posizione) {
  RecAzienda r;
  QString codice;
  if (!esito_archivio(leggi_azienda_per_nome(han_dataz, nome, r, &codice), OP_LETTURA, 3, posizione) ||
      codice.isEmpty())
    return {};
  std::vector<AnnoSulDisco> sul_disco;
  if (!anni_sul_disco(codice, sul_disco)) return {};  // told
  // The years that open, each one that does not told with its reason.
  QStringList anni = anni_azienda(nome, posizione, &r);
  for (const AnnoSulDisco& a : sul_disco) {
    if (anni.contains(a.anno)) continue;
    switch (genere_file(a, codice)) {
      case FileAnno::Danno:
        // A damaged year is offered too, its reason told above: deleting it
        // is the one way out the user may choose.
        anni << a.anno;
        break;
      case FileAnno::SenzaCt:
        // The same, told here: the year list passes over a file without
        // its year-state archive in silence.
        anni << a.anno;
        messaggi().beep();
        mostra_messaggio(testo_senza_ct(a), 48, QStringLiteral("Attenzione"));
        break;
      case FileAnno::SenzaAnno:
        // Offered, told as what it is: a company whose other years are gone
        // is never left with no year to choose nor to delete.
        anni << a.anno;
        mostra_messaggio(testo_senza_anno(a), 64, QStringLiteral("Attenzione"));
        break;
      case FileAnno::Cartella:
        messaggi().beep();
        mostra_messaggio(testo_cartella(a), 48, QStringLiteral("Attenzione"));
        break;
      case FileAnno::Anno:
      case FileAnno::NonAperto:
        break;  // its cause and remedy told above; never offered
    }
  }
  anni.sort();
  return anni;
}

EsitoCancellazione cancella_anno_azienda(const RichiestaCancellazione& r, const ChiediPassword& password) {
  if (r.azienda.isEmpty() || !r.aziende.contains(r.azienda)) {
    rifiuta_cancellazione(QStringLiteral("Non è stata selezionata l'azienda"));
    return EsitoCancellazione::Rifiutata;
  }
  if (r.anno.isEmpty() || !r.anni.contains(r.anno)) {
    rifiuta_cancellazione(QStringLiteral("Non è stato selezionato l'anno"));
    return EsitoCancellazione::Rifiutata;
  }
  RecAzienda azienda;
  QString codice;
  if (!esito_archivio(leggi_azienda_per_nome(han_dataz, r.azienda, azienda, &codice), OP_LETTURA, 3, 420) ||
      codice.isEmpty() || codice == cod_azienda) {
    operazione_non_effettuata();
    rileggi_in_uso();
    return EsitoCancellazione::NonFatta;
  }
  // The company goes with its last year: the last asked of the file layer,
  // never of the years listed. A year whose file is there and does not open
  // or read as a year (damaged, its year-state archive damaged or missing,
  // busy, one this station may only read) keeps the company, its
  // database and its name, as a year that opens does.
  std::vector<AnnoSulDisco> sul_disco;
  if (!anni_sul_disco(codice, sul_disco)) {  // the listing's failure told
    operazione_non_effettuata();
    rileggi_in_uso();
    return EsitoCancellazione::NonFatta;
  }
  // A file left by an opening cut short holds no year: it does not keep
  // the company, and goes aside (kept, named) when the company goes. A
  // folder at a year file's name would keep the company with no year to
  // choose nor delete: the last year is not deleted while it is there.
  bool ultimo = true;
  std::vector<const AnnoSulDisco*> non_elencati, cartelle;
  QStringList senza_anno;
  std::map<QString, QString> base_di;  // a file holding no year: its "ct"
  FileAnno scelto = FileAnno::Anno;
  const AnnoSulDisco* sul_disco_scelto = nullptr;
  for (const AnnoSulDisco& a : sul_disco) {
    const FileAnno g = genere_file(a, codice);
    if (a.anno == r.anno) {
      scelto = g;
      sul_disco_scelto = &a;
      continue;
    }
    if (g == FileAnno::SenzaAnno) {
      senza_anno << a.file;
      base_di[a.file] = dir_dati + a.anno + codice + "ct";
      continue;
    }
    if (g == FileAnno::Cartella) {
      cartelle.push_back(&a);
      continue;
    }
    ultimo = false;
    if (!r.anni.contains(a.anno)) non_elencati.push_back(&a);
  }
  // The chosen year is deleted only when it reads or is damaged: a file
  // this station may not read (its rights, a disk error) is told with its
  // cause and remedy, and stays.
  if (sul_disco_scelto && (scelto == FileAnno::NonAperto || scelto == FileAnno::Cartella)) {
    if (scelto == FileAnno::Cartella) {
      messaggi().beep();
      mostra_messaggio(testo_cartella(*sul_disco_scelto), 48, QStringLiteral("Attenzione"));
    } else {
      racconta_anno(*sul_disco_scelto, codice);  // told: the year stays
    }
    operazione_non_effettuata();
    rileggi_in_uso();
    return EsitoCancellazione::NonFatta;
  }
  if (ultimo && !cartelle.empty()) {
    QString testo = QStringLiteral("L'anno %1 non è stato cancellato: è l'ultimo anno dell'azienda, che resterebbe "
                                   "senza anni e non si potrebbe più cancellare, perché nella cartella dei dati, al "
                                   "posto del file di un altro suo anno, c'è una cartella:")
                        .arg(r.anno);
    for (const AnnoSulDisco* a : cartelle) testo += QStringLiteral("\n%1: %2").arg(a->anno, QDir::toNativeSeparators(a->file));
    testo += QStringLiteral("\nControllare che cosa contiene, poi spostarla fuori dalla cartella dei dati o "
                            "rinominarla, e ripetere la cancellazione: l'azienda sarà cancellata con il suo ultimo "
                            "anno.");
    rifiuta_cancellazione(testo);
    rileggi_in_uso();
    return EsitoCancellazione::Rifiutata;
  }
  if (mostra_messaggio(QStringLiteral("Confermare la cancellazione?"), 292, QStringLiteral("Attenzione")) !=
          RISPOSTA_SI ||
      mostra_messaggio(QStringLiteral("Riconfermare la cancellazione. I dati saranno completamente persi."), 292,
                       QStringLiteral("Attenzione")) != RISPOSTA_SI ||
      (password && !password(azienda.password))) {
    rileggi_in_uso();
    return EsitoCancellazione::Annullata;
  }

  // The year's database, and with the last year the company's, are moved
  // aside into a private folder while the slot is emptied; they go only
  // when that is committed, and come back on any failure.
  // What is missing is named once the rest is gone, as a removal that failed;
  // of a year whose file does not read (the damaged year chosen) nothing is
  // looked for: the file goes whole.
  // With the company's last year, the files of its other years that hold
  // no year are moved aside and kept, as the year opening keeps them, and
  // named; what the disk holds then decides whether the company goes.
  if (ultimo && !senza_anno.isEmpty()) {
    if (!conserva_file_estranei(
            senza_anno, [&base_di](const QString& f) { return anno_senza_stato(base_di[f]); }, 2, 422) ||
        !anni_sul_disco(codice, sul_disco)) {  // told
      operazione_non_effettuata();
      rileggi_in_uso();
      return EsitoCancellazione::NonFatta;
    }
    for (const AnnoSulDisco& a : sul_disco)
      if (a.anno != r.anno) {
        ultimo = false;
        if (!r.anni.contains(a.anno)) non_elencati.push_back(&a);
      }
  }
  std::vector<ArchivioMancante> mancanti;
  if (scelto == FileAnno::Anno) cerca_mancanti(dir_dati + r.anno + codice, archivi_anno_cancellati, mancanti);
  if (ultimo) cerca_mancanti(dir_dati + codice, archivi_azienda_cancellati, mancanti);
  const QString db_anno = database_di(dir_dati + r.anno + codice + "ct");
  const QString db_azienda = database_di(dir_dati + codice + "ax");
  std::vector<vmx::Sostituzione> elenco{{QString(), db_anno}};
  if (ultimo) elenco.push_back({QString(), db_azienda});
  vmx::CartellaLavoro privata(dir_dati + ".cancellazione-XXXXXX");
  bool ok = false;
  QString motivo;
  {
    vmx::SostituzioneInDueTempi via(elenco, QFileInfo(db_anno).absolutePath(), privata.percorso());
    // With the last year the company list's registration decides: the files
    // go exactly when the name does.
    if (ultimo) via.decisa_da(database_di(dir_dati + "dataz"));
    const vmx::Status st = privata.valida() ? via.prepara() : privata.esito();
    if (st == vmx::IN_USO) {
      operazione_non_effettuata(ARCHIVI_IN_USO);
      rileggi_in_uso();
      return EsitoCancellazione::NonFatta;
    }
    ok = esito_archivio(st, OP_CANC_ARCHIVI, ultimo ? 10 : 2, ultimo ? 440 : 422);
    if (ok && ultimo) {
      vmx::Registrazione t{han_dataz};
      RecAzienda letto;
      QString trovato;
      ok = esito_archivio(t.stato(), OP_REGISTRAZIONE, 3, 443) &&
           esito_archivio(leggi_azienda_per_nome(han_dataz, r.azienda, letto, &trovato), OP_LETTURA, 3, 442) &&
           (trovato == codice || !esito_archivio(vmx::NON_TROVATO, OP_LETTURA, 3, 442));
      if (ok) {
        RecAzienda vuoto = letto;
        libera_slot_azienda(vuoto);
        ok = esito_archivio(riscrivi(han_dataz, letto, vuoto), OP_REGISTRAZIONE, 3, 443) &&
             esito_archivio(via.segna(han_dataz), OP_REGISTRAZIONE, 3, 443) &&
             esito_archivio(t.commit(), OP_REGISTRAZIONE, 3, 443);
      }
    }
    // Done only when its outcome is recorded: a deletion whose outcome
    // could not be written is undone, and said so.
    if (ok && !via.conferma() && !via.fatta()) {
      ok = false;
      // A station told already that its files come back at the next start.
      if (!vmx::elenco_pendente(QFileInfo(db_anno).absolutePath()))
        motivo = via.senza_spazio() ? SPAZIO_INSUFFICIENTE : ESITO_NON_REGISTRATO;
    }
  }
  if (!ok) operazione_non_effettuata(motivo);
  if (ok)
    for (const ArchivioMancante& m : mancanti)
      (void)esito_archivio(m.stato, OP_CANC_ARCHIVI, m.voce->archivio, m.voce->posizione);  // told: nothing to remove
  // Where the list alone made this year the last one, the years that kept
  // the company are named, each with the reason it does not open or read.
  if (ok && !ultimo && r.anni.size() <= 1) {
    QString testo = QStringLiteral("L'anno %1 è stato cancellato. L'azienda e i suoi archivi restano: nella "
                                   "cartella dei dati ci sono ancora i file di altri suoi anni, che non si aprono:")
                        .arg(r.anno);
    for (const AnnoSulDisco* a : non_elencati)
      testo += QStringLiteral("\n%1: %2").arg(a->anno, QDir::toNativeSeparators(a->file));
    for (const AnnoSulDisco* a : cartelle)
      testo += QStringLiteral("\n%1: %2").arg(a->anno, QDir::toNativeSeparators(a->file));
    mostra_messaggio(testo, 64, QStringLiteral("Attenzione"));
    for (const AnnoSulDisco* a : non_elencati) racconta_anno(*a, codice);  // told: why it is no year
    for (const AnnoSulDisco* a : cartelle) mostra_messaggio(testo_cartella(*a), 48, QStringLiteral("Attenzione"));
  }
  rileggi_in_uso();
  return ok ? EsitoCancellazione::Fatta : EsitoCancellazione::NonFatta;
}

}  // namespace tarvo
