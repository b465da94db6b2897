/*
 * Opens a zip read-only from a libzip source and reads an entry in 64 KiB blocks, counting the
 * bytes to hold them against the directory's size.
 */
#include "platform/sheet/voce_zip.h"

namespace tarvo {

ZipRiletto apri_zip_riletto(zip_source_t* sorgente) {
  if (!sorgente) return nullptr;
  zip_error_t errore;
  zip_error_init(&errore);
  zip_t* zip = zip_open_from_source(sorgente, ZIP_RDONLY | ZIP_CHECKCONS, &errore);
  // A failed open leaves the source with the caller; after a successful one, zip_discard releases
  // it.
  if (!zip) zip_source_free(sorgente);
  zip_error_fini(&errore);
  return ZipRiletto(zip);
}

bool leggi_voce_zip(zip_t* zip, zip_uint64_t indice, QString& nome, qint64& letti, QByteArray* dati) {
  nome.clear();
  letti = 0;
  if (dati) dati->clear();
  zip_stat_t st;
  zip_stat_init(&st);
  // A successful stat may still leave fields unset, hence the valid bits.
  if (zip_stat_index(zip, indice, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_NAME))
    return false;
  nome = QString::fromUtf8(st.name);
  zip_file_t* f = zip_fopen_index(zip, indice, 0);
  if (!f) return false;
  bool letta = true;
  char blocco[1 << 16];
  for (;;) {
    const zip_int64_t n = zip_fread(f, blocco, sizeof blocco);
    if (n < 0) {
      letta = false;
      break;
    }
    if (n == 0) break;
    letti += static_cast<qint64>(n);
    if (dati) dati->append(blocco, static_cast<qsizetype>(n));
  }
  if (zip_fclose(f) != 0) letta = false;
  // An entry declared as 100 bytes that ends without error after 90 is refused here.
  return letta && static_cast<zip_uint64_t>(letti) == st.size;
}

}  // namespace tarvo
