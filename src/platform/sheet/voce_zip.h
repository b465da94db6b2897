// One entry of a zip opened through libzip, read to its end: what a check
// of a zip just written asks of each entry (the workbook's, the backup's).
#pragma once

#include <zip.h>

#include <QByteArray>
#include <QString>

namespace tarvo {

// Reads the entry `indice` of `zip` to its end: its name in `nome`, how many
// bytes it gave in `letti` (also when it fails), and those bytes in `dati`
// when given. True when the directory tells the entry's name and size and
// the entry reads whole to exactly that size (libzip checks its CRC at its
// end); false on any failure of libzip or a size that differs.
[[nodiscard]] bool leggi_voce_zip(zip_t* zip, zip_uint64_t indice, QString& nome, qint64& letti,
                                  QByteArray* dati = nullptr);

}  // namespace tarvo
