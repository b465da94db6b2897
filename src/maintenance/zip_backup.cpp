#include "maintenance/zip_backup.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"

namespace tarvo {
namespace {

struct AvanzamentoZip {
  const std::function<void(int)>* f = nullptr;
};

void avanzamento_scrittura(zip_t*, double quota, void* dati) {
  auto* a = static_cast<AvanzamentoZip*>(dati);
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

// Whether the file libzip wrote at `percorso` ends as a whole zip, read
// back through the file layer: its size from the descriptor, then the end
// record at its end (libzip writes no comment), whose central directory
// ends right before it; with a field of the end record at its top value,
// the zip64 locator right before the end record. False when it does not,
// or when the file cannot be opened, sized or read.
bool zip_finito(const QString& percorso) {
  constexpr qint64 FINE = 22, LOCALIZZATORE = 20;
  FileAperto f;
  qint64 dimensione = 0;
  if (f.apri(percorso, ModoApertura::Lettura) != EsitoAperturaFile::Aperto || !f.dimensione(dimensione) ||
      dimensione < FINE)
    return false;
  const qint64 letti = std::min(dimensione, FINE + LOCALIZZATORE);
  if (!f.posiziona(dimensione - letti)) return false;
  QByteArray coda;
  for (bool fine = false; coda.size() < letti && !fine;) {
    QByteArray b;
    if (!f.leggi(b, letti - coda.size(), fine)) return false;
    coda += b;
  }
  if (!f.chiudi() || coda.size() != letti) return false;
  auto u16 = [&coda](qint64 i) { return quint32(quint8(coda[i])) | quint32(quint8(coda[i + 1])) << 8; };
  auto u32 = [&](qint64 i) { return u16(i) | u16(i + 2) << 16; };
  const qint64 e = letti - FINE;  // the end record in `coda`
  if (u32(e) != 0x06054b50u || u16(e + 20) != 0) return false;
  const quint32 byte_centrale = u32(e + 12), inizio_centrale = u32(e + 16);
  if (u16(e + 10) == 0xffffu || byte_centrale == 0xffffffffu || inizio_centrale == 0xffffffffu)
    return e == LOCALIZZATORE && u32(0) == 0x07064b50u;
  return qint64(inizio_centrale) + qint64(byte_centrale) + FINE == dimensione;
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
    zip_source_t* s = zip_source_file(z, QFile::encodeName(v.file).constData(), 0, -1);
    const QByteArray nome = v.voce.toUtf8();
    const zip_int64_t i = s ? zip_file_add(z, nome.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (i < 0) {
      if (s) zip_source_free(s);
      const int e = testo_errore_scrittura(z);
      zip_discard(z);
      return e;
    }
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 6);
    zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (FILE_REGOLARE_UNIX | 0644u) << 16);
  }
  AvanzamentoZip a{&avanzamento};
  zip_register_progress_callback_with_state(z, 0.01, avanzamento_scrittura, nullptr, &a);
  if (zip_close(z) != 0) {
    const int e = testo_errore_scrittura(z);
    zip_discard(z);
    return e;
  }
  // Done by libzip's answer, and by what is on the disk.
  return zip_finito(percorso) ? 0 : 4;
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
    auto rifiuta = [&](const QString& perche) {
      out.motivo = "Il file di backup contiene " + perche + ": \"" + voce + "\".";
      out.voci.clear();
      zip_discard(z);
      return out;
    };
    if (voce.isEmpty()) return rifiuta(QStringLiteral("una voce senza nome"));
    if (voce.startsWith('/') || voce.contains('\\') || unita.match(voce).hasMatch() || voce.contains(':'))
      return rifiuta(QStringLiteral("un percorso assoluto"));
    if (voce.split('/').contains(QStringLiteral(".."))) return rifiuta(QStringLiteral("un percorso non ammesso"));
    zip_uint8_t sistema = 0;
    zip_uint32_t attributi = 0;
    if (zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &sistema, &attributi) == 0 &&
        sistema == ZIP_OPSYS_UNIX && ((attributi >> 16) & TIPO_FILE_UNIX) == LINK_UNIX)
      return rifiuta(QStringLiteral("un collegamento"));
    if (!voce.startsWith(prefisso)) continue;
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
      if (k < 0) {
        zip_fclose(f);
        return rifiuta(QStringLiteral("è danneggiato"));
      }
      if (k == 0) break;
      letti += k;
      if (letti > v.dimensione) {
        zip_fclose(f);
        return rifiuta(QStringLiteral("è più lungo di quanto dichiarato"));
      }
      if (!out.scrivi(QByteArray::fromRawData(buffer.constData(), qsizetype(k)))) {
        zip_fclose(f);
        return non_scritto();
      }
      fatti += k;
      if (avanzamento && totale > 0) avanzamento(int(fatti * 100 / totale));
    }
    zip_fclose(f);
    if (letti != v.dimensione) return rifiuta(QStringLiteral("è più corto di quanto dichiarato"));
    if (!out.concludi()) return non_scritto();
  }
  zip_discard(z);
  return true;
}

}  // namespace tarvo
