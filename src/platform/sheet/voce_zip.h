// A zip just written, opened again through libzip, and one of its entries
// read to its end: what a check of it asks (the workbook's, the backup's).
#pragma once

#include <zip.h>

#include <QByteArray>
#include <QString>
#include <memory>

namespace tarvo {

struct ChiudiZip {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipRiletto = std::unique_ptr<zip_t, ChiudiZip>;

// The zip read from `sorgente` (null: none), its directory checked against
// its entries; null when it does not open. libzip takes the source over,
// and it is freed when the open fails.
ZipRiletto apri_zip_riletto(zip_source_t* sorgente);

// Reads the entry `indice` of `zip` to its end: its name in `nome`, how many
// bytes it gave in `letti` (also when it fails), and those bytes in `dati`
// when given. True when the directory tells the entry's name and size and
// the entry reads whole to exactly that size (libzip checks its CRC at its
// end); false on any failure of libzip or a size that differs.
[[nodiscard]] bool leggi_voce_zip(zip_t* zip, zip_uint64_t indice, QString& nome, qint64& letti,
                                  QByteArray* dati = nullptr);

}  // namespace tarvo
