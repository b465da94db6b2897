// What the maintenance (backup, restore, the folder choice) asks the file
// system besides the open files of file_aperto.h: the kind of a failed
// write from the error a call gave, and the drives a folder is chosen on.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/base/file_intero.h"

namespace tarvo {

// Why a call of file_aperto.h that wrote (a write, a file or folder made,
// a sync, a close) failed, from the error `codice` it gave: no room (bytes
// or entries, a quota), a file or folder that refuses, any other.
GuastoScrittura guasto_di_errore(int codice);

// The drives a folder is chosen on, as the drive list shows them: on
// Windows the drive letters, elsewhere the root and the volumes mounted
// under /media, /mnt and /run/media that answer. Only a list to choose
// from: a drive left out is not offered, and the folder chosen is checked
// by itself (e_cartella) when it is entered.
QStringList unita_disco();

}  // namespace tarvo
