// What the maintenance (the folder choice) asks the file system besides the
// open files of file_aperto.h: the drives a folder is chosen on. (The kind
// of a failed write from the error a call gave is guasto_di_errore, in
// file_intero.h.)
#pragma once

#include <QString>
#include <QStringList>

#include "platform/base/file_intero.h"

namespace tarvo {

// The drives a folder is chosen on, as the drive list shows them: on
// Windows the drive letters, elsewhere the root and the volumes mounted
// under /media, /mnt and /run/media that answer. Only a list to choose
// from: a drive left out is not offered, and the folder chosen is checked
// by itself (e_cartella) when it is entered.
QStringList unita_disco();

}  // namespace tarvo
