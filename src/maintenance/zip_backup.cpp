/*
 * Writes a backup zip with libzip and reads one back: to prove it whole, to list what a restore
 * may take, and to unpack that. scrivi_zip queues the files, lets zip_close do the work, then has
 * zip_intero read the result through leggi_zip_sul_disco, a libzip source laid over FileAperto. A
 * restore takes two steps: leggi_zip_backup checks the names and yields index, name and claimed
 * size, and estrai_voci unpacks that list from the same zip. Each step opens the zip by itself, so
 * the file must not change between the two.
 */
#include "maintenance/zip_backup.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/sheet/voce_zip.h"

namespace tarvo {
namespace {

// Carries the caller's function through libzip's untyped state pointer. libzip calls back during
// zip_close, so the object must live until that returns.
struct AvanzamentoZip {
  const std::function<void(int)>* f = nullptr;
};

void avanzamento_scrittura(zip_t*, double quota, void* dati) {
  auto* a = static_cast<AvanzamentoZip*>(dati);
  // An empty function is skipped. Adding 0.5 rounds to the nearest percent, as the cast alone
  // cuts: 0.996 gives 100.1, so 100 and not 99.
  if (a->f && *a->f) (*a->f)(int(quota * 100 + 0.5));
}

// The zip text of a libzip error met while writing; ZIP_DISCO_PIENO when
// the system had no room (bytes, or an entry for a file).
int testo_errore_scrittura(zip_t* z) {
  const zip_error_t* e = zip_get_error(z);
  const int errore = zip_error_code_zip(e);
  if (zip_error_system_type(e) == ZIP_ET_SYS) {
    const int codice = zip_error_code_system(e);
    if (codice == ENOSPC) return ZIP_DISCO_PIENO;
#ifdef EDQUOT
    if (codice == EDQUOT) return ZIP_DISCO_PIENO;
#endif
  }
  switch (errore) {
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
      return 2;
    case ZIP_ER_READ:
    case ZIP_ER_CHANGED:
      return 3;
    default:
      return 4;
  }
}

constexpr unsigned TIPO_FILE_UNIX = 0170000;
constexpr unsigned FILE_REGOLARE_UNIX = 0100000;
constexpr unsigned LINK_UNIX = 0120000;

// A zip on the disk as libzip reads it, every byte through the file layer:
// a size or a read that fails is an error of the zip, never its end.
struct ZipSulDisco {
  FileAperto file;
  qint64 dimensione = 0;
  qint64 posizione = 0;
  zip_error_t errore{};
};

// Serves libzip's source commands. A failure leaves its cause in `errore` and returns -1; libzip
// then asks for the cause with ZIP_SOURCE_ERROR.
zip_int64_t leggi_zip_sul_disco(void* stato, void* dati, zip_uint64_t quanti, zip_source_cmd_t comando) {
  auto* z = static_cast<ZipSulDisco*>(stato);
  auto fallisci = [z](int codice) -> zip_int64_t {
    zip_error_set(&z->errore, ZIP_ER_READ, codice);
    return -1;
  };
  switch (comando) {
    case ZIP_SOURCE_OPEN: {
      int codice = 0;
      if (!z->file.posiziona(0, &codice)) return fallisci(codice);
      z->posizione = 0;
      return 0;
    }
    case ZIP_SOURCE_READ: {
      QByteArray letti;
      bool fine = false;
      int codice = 0;
      if (!z->file.leggi(letti, static_cast<qint64>(std::min<zip_uint64_t>(quanti, 1 << 20)), fine, &codice))
        return fallisci(codice);
      std::memcpy(dati, letti.constData(), static_cast<size_t>(letti.size()));
      z->posizione += letti.size();
      return letti.size();
    }
    // Nothing to release: the file and the error belong to the ZipSulDisco that zip_intero keeps
    // on its stack.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_STAT: {
      if (quanti < sizeof(zip_stat_t)) {
        zip_error_set(&z->errore, ZIP_ER_INVAL, 0);
        return -1;
      }
      auto* st = static_cast<zip_stat_t*>(dati);
      zip_stat_init(st);
      st->size = static_cast<zip_uint64_t>(z->dimensione);
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK: {
      // Works out the target from the start, the current place or the end, and refuses one outside
      // the file. It sets `errore` itself, so fallisci is not needed.
      const zip_int64_t nuova = zip_source_seek_compute_offset(
          static_cast<zip_uint64_t>(z->posizione), static_cast<zip_uint64_t>(z->dimensione), dati, quanti, &z->errore);
      if (nuova < 0) return -1;
      int codice = 0;
      if (!z->file.posiziona(nuova, &codice)) return fallisci(codice);
      z->posizione = nuova;
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return z->posizione;
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&z->errore, dati, quanti);
    case ZIP_SOURCE_SUPPORTS:
      // SEEK and TELL make the source seekable, which libzip needs to find the directory at the
      // end of a zip. No write command is offered. The list ends with -1.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                            ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&z->errore, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// Whether the zip libzip wrote at `percorso` is whole, read back through
// the file layer: its directory consistent with its entries, exactly the
// entries of `voci` in it, in their order, and each entry read to its end
// at its declared size (libzip checks each entry's CRC at its end). False
// too when the layer could not open, size or read it.
bool zip_intero(const QString& percorso, const std::vector<VoceZip>& voci) {
  // Locals go in reverse order: `zip`, which reads through `z`, is destroyed first, then the error
  // is released, then the file.
  ZipSulDisco z;
  zip_error_init(&z.errore);
  struct Fine {
    ZipSulDisco& z;
    ~Fine() { zip_error_fini(&z.errore); }
  } fine{z};
  if (z.file.apri(percorso, ModoApertura::Lettura) != EsitoAperturaFile::Aperto || !z.file.dimensione(z.dimensione))
    return false;
  zip_error_t errore;
  zip_error_init(&errore);
  const ZipRiletto zip = apri_zip_riletto(zip_source_function_create(leggi_zip_sul_disco, &z, &errore));
  zip_error_fini(&errore);
  if (!zip) return false;
  QStringList attese, trovate;
  for (const VoceZip& v : voci) attese << v.voce;
  const zip_int64_t quante = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < quante; ++i) {
    QString nome;
    qint64 letti = 0;
    if (!leggi_voce_zip(zip.get(), static_cast<zip_uint64_t>(i), nome, letti)) return false;
    trovate << nome;
  }
  return trovate == attese;
}

}  // namespace

bool nome_database_ripristinabile(const QString& nome) {
  static const QRegularExpression forma(QStringLiteral("^(comune|[A-Z]{2}|[0-9]{4}[A-Z]{2})\\.db$"));
  return forma.match(nome).hasMatch();
}

bool nome_log_ripristinabile(const QString& nome) {
  static const QRegularExpression forma(QStringLiteral("^[0-9]{4}[A-Z]{2}(BK\\.DAT|--\\.isx)$"));
  return forma.match(nome).hasMatch();
}

bool nome_ripristinabile(const QString& nome) { return nome_database_ripristinabile(nome) || nome_log_ripristinabile(nome); }

int scrivi_zip(const QString& percorso, const std::vector<VoceZip>& voci, const std::function<void(int)>& avanzamento) {
  int errore = 0;
  zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
  if (!z) return -1;
  for (const VoceZip& v : voci) {
    // Only names the file: its data is read inside zip_close, up to its end (-1), so it must stay
    // in place until then.
    zip_source_t* s = zip_source_file(z, QFile::encodeName(v.file).constData(), 0, -1);
    const QByteArray nome = v.voce.toUtf8();
    const zip_int64_t i = s ? zip_file_add(z, nome.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (i < 0) {
      // zip_file_add owns the source once it succeeds; after a failure it is still ours to free.
      if (s) zip_source_free(s);
      // Taken before zip_discard, which frees the error together with `z`.
      const int e = testo_errore_scrittura(z);
      zip_discard(z);
      return e;
    }
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 6);
    // The high 16 bits hold the Unix mode: 0100644 is 0x81A4, stored as 0x81A40000.
    // leggi_zip_backup shifts it back when it looks for links.
    zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (FILE_REGOLARE_UNIX | 0644u) << 16);
  }
  AvanzamentoZip a{&avanzamento};
  zip_register_progress_callback_with_state(z, 0.01, avanzamento_scrittura, nullptr, &a);
  // A successful zip_close frees `z`; a failed one leaves it open, so the error can still be read
  // and the handle must be discarded.
  if (zip_close(z) != 0) {
    const int e = testo_errore_scrittura(z);
    zip_discard(z);
    return e;
  }
  // Done by libzip's answer, and by what is on the disk: read back whole.
  return zip_intero(percorso, voci) ? 0 : 4;
}

bool zip_apribile(const QString& percorso) {
  int errore = 0;
  zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errore);
  if (!z) return false;
  zip_discard(z);
  return true;
}

ContenutoZip leggi_zip_backup(const QString& percorso, const QString& prefisso) {
  ContenutoZip out;
  int errore = 0;
  zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errore);
  if (!z) {
    out.motivo = "Il file " + QDir::toNativeSeparators(percorso) + " non è un file di backup integro.";
    return out;
  }
  const zip_int64_t n = zip_get_num_entries(z, 0);
  static const QRegularExpression unita(QStringLiteral("^[A-Za-z]:"));
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* grezzo = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    const QString voce = grezzo ? QString::fromUtf8(grezzo) : QString();
    // Closes the zip and empties the list, so a refused backup offers no entries. Each use has to
    // return at once, as `z` is gone.
    auto rifiuta = [&](const QString& perche) {
      out.motivo = "Il file di backup contiene " + perche + ": \"" + voce + "\".";
      out.voci.clear();
      zip_discard(z);
      return out;
    };
    if (voce.isEmpty()) return rifiuta(QStringLiteral("una voce senza nome"));
    // These name checks come before the `prefisso` test, so a bad entry in another folder refuses
    // the zip too.
    if (voce.startsWith('/') || voce.contains('\\') || unita.match(voce).hasMatch() || voce.contains(':'))
      return rifiuta(QStringLiteral("un percorso assoluto"));
    // Compares full path parts: "a/../b" has the part ".." and is refused, "a..b" has not.
    if (voce.split('/').contains(QStringLiteral(".."))) return rifiuta(QStringLiteral("un percorso non ammesso"));
    zip_uint8_t sistema = 0;
    zip_uint32_t attributi = 0;
    // Only Unix attributes carry a mode in the high bits. 0xA1FF0000 shifts to 0120777, whose type
    // bits are 0120000, a link.
    if (zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &sistema, &attributi) == 0 &&
        sistema == ZIP_OPSYS_UNIX && ((attributi >> 16) & TIPO_FILE_UNIX) == LINK_UNIX)
      return rifiuta(QStringLiteral("un collegamento"));
    if (!voce.startsWith(prefisso)) continue;
    // With `prefisso` "dati/", "dati/2013AB.db" leaves "2013AB.db". A subfolder leaves a slash,
    // which no accepted name has, and is refused.
    const QString nome = voce.mid(prefisso.size());
    if (!nome_ripristinabile(nome)) return rifiuta(QStringLiteral("un file non riconosciuto"));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return rifiuta(QStringLiteral("una voce illeggibile"));
    for (const VoceLetta& v : out.voci)
      if (v.nome == nome) return rifiuta(QStringLiteral("due volte lo stesso file"));
    out.voci.push_back({int(i), nome, qint64(st.size)});
  }
  zip_discard(z);
  if (out.voci.empty()) {
    out.motivo = QStringLiteral("Il file di backup non contiene archivi di questa cartella dei dati.");
    return out;
  }
  out.valido = true;
  return out;
}

// `voci` must come from leggi_zip_backup on this same zip, as the indexes point into it. Files
// finished before a failure stay in `cartella`; nothing here removes them.
bool estrai_voci(const QString& percorso, const std::vector<VoceLetta>& voci, const QString& cartella,
                 QString& motivo, const std::function<void(int)>& avanzamento) {
  int errore = 0;
  zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
  if (!z) {
    motivo = "Il file " + QDir::toNativeSeparators(percorso) + " non è un file di backup integro.";
    return false;
  }
  qint64 totale = 0, fatti = 0;
  for (const VoceLetta& v : voci) totale += v.dimensione;
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  for (const VoceLetta& v : voci) {
    // Closes only the zip, so an entry still open has to be closed before the call.
    auto rifiuta = [&](const QString& perche) {
      motivo = "Il file " + v.nome + " del backup " + perche + ".";
      zip_discard(z);
      return false;
    };
    // Written whole (every write checked, synced) under its name. No room
    // (bytes, or an entry for the file) is a full disk.
    FileIntero out(QDir(cartella).filePath(v.nome));
    auto non_scritto = [&] {
      if (out.guasto() != GuastoScrittura::DiscoPieno) return rifiuta(QStringLiteral("non si può scrivere"));
      motivo = QStringLiteral("Lo spazio libero su disco non è sufficiente per il ripristino.");
      zip_discard(z);
      return false;
    };
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(v.indice), 0);
    if (!f) return rifiuta(QStringLiteral("non si legge"));
    if (!out.apri()) {
      zip_fclose(f);
      return non_scritto();
    }
    qint64 letti = 0;
    for (;;) {
      const zip_int64_t k = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()));
      // Also how a wrong CRC shows: libzip checks it when the entry reaches its end.
      if (k < 0) {
        zip_fclose(f);
        return rifiuta(QStringLiteral("è danneggiato"));
      }
      if (k == 0) break;
      letti += k;
      // Tested before writing, so no byte past the claim is stored: with 100000 claimed, two reads
      // of 65536 make 131072 and stop before the second write.
      if (letti > v.dimensione) {
        zip_fclose(f);
        return rifiuta(QStringLiteral("è più lungo di quanto dichiarato"));
      }
      if (!out.scrivi(QByteArray::fromRawData(buffer.constData(), qsizetype(k)))) {
        zip_fclose(f);
        return non_scritto();
      }
      fatti += k;
      // Multiplies first, since whole division would give 0 until the end: 1 of 3 is 33. With only
      // empty files `totale` is 0 and nothing is told.
      if (avanzamento && totale > 0) avanzamento(int(fatti * 100 / totale));
    }
    zip_fclose(f);
    // Tested before concludi(), so a short file is never concluded.
    if (letti != v.dimensione) return rifiuta(QStringLiteral("è più corto di quanto dichiarato"));
    if (!out.concludi()) return non_scritto();
  }
  zip_discard(z);
  return true;
}

}  // namespace tarvo
