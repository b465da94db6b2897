// What every file of the file layer (src/platform/base) shares about the
// system's calls: the error a call just left, whether an error means that
// nothing is there, an error handed to a caller, and a path in the system's
// own form; on Windows it brings <windows.h> (without the min and max
// macros) to the layer's files. For the layer's own files only: nothing
// outside src/platform/base includes it.
//
// Inline functions in a named namespace: the unity build compiles several
// files of the layer as one, where helpers of the same name in anonymous
// namespaces would collide.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the system's macros
#endif
#include <windows.h>
#endif

namespace tarvo::sistema_interno {

// The error of the call that just failed (errno, or the last error on
// Windows). Read it right after the call, before any other call of the
// system (a close included) can change it.
inline int errore_ora() {
#ifndef _WIN32
  return errno;
#else
  return int(::GetLastError());
#endif
}

// True when `codice` (as errore_ora gives it) says that nothing is there by
// that name: "no such file", or a folder of the path that is not there or
// is not a folder. A server or a share that does not answer
// (ERROR_BAD_NETPATH, ERROR_BAD_NET_NAME), a device that does not answer,
// a permission refused: failures, never "not there".
inline bool codice_assente(int codice) {
#ifndef _WIN32
  return codice == ENOENT || codice == ENOTDIR;
#else
  return codice == ERROR_FILE_NOT_FOUND || codice == ERROR_PATH_NOT_FOUND || codice == ERROR_INVALID_NAME;
#endif
}

// The layer's own code, in the numbering errore_ora gives (errno, or on
// Windows the system's error codes, where errno's numbers mean other
// things: 5 is "access denied", 17 "not the same device"), for a failure
// the system gave no code for.
inline int codice_ignoto() {
#ifndef _WIN32
  return EIO;
#else
  return int(ERROR_GEN_FAILURE);
#endif
}

// Hands `codice` to the caller's `errore`, when given.
inline void poni(int* errore, int codice) {
  if (errore) *errore = codice;
}

// `percorso` as the system's calls take it: the file system's encoding, or
// on Windows a wide string with the system's separators.
#ifndef _WIN32
inline QByteArray nativo(const QString& percorso) { return QFile::encodeName(percorso); }
#else
inline std::wstring nativo(const QString& percorso) { return QDir::toNativeSeparators(percorso).toStdWString(); }
#endif

}  // namespace tarvo::sistema_interno
