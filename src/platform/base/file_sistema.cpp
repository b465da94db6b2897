#include "platform/base/file_sistema.h"

#include "platform/base/file_aperto.h"
#include "platform/base/sistema_interno.h"

#include <QDir>
#include <QRegularExpression>
#include <cerrno>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvo {
namespace {

using namespace sistema_interno;

// The answer of a call that failed with `codice`: `assente` for "no such
// file", else `fallito` with the error kept.
template <typename Esito>
Esito esito_di_errore(int codice, int* errore, Esito assente, Esito fallito) {
  if (codice_assente(codice)) return assente;
  poni(errore, codice);
  return fallito;
}

#ifdef _WIN32
QDateTime tempo_windows(const FILETIME& ft) {
  const qint64 centinaia = (qint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  // 100 ns steps since 1601-01-01 UTC.
  return QDateTime::fromMSecsSinceEpoch(centinaia / 10000 - 11644473600000LL, Qt::UTC);
}
#endif

// The check behind controlla_percorso and controlla_voce: `segui` follows a
// link.
Presenza controlla(const QString& percorso, DatiPercorso* dati, int* errore, bool segui) {
  poni(errore, 0);
  if (guasto_sistema_simulato(ChiamataSistema::Controlla, percorso))
    return esito_di_errore(errore_ora(), errore, Presenza::Assente, Presenza::Fallito);
  if (percorso.isEmpty()) return Presenza::Assente;
#ifndef _WIN32
  struct stat st {};
  const QByteArray nome = QFile::encodeName(percorso);
  if ((segui ? ::stat(nome.constData(), &st) : ::lstat(nome.constData(), &st)) != 0) {
    return esito_di_errore(errno, errore, Presenza::Assente, Presenza::Fallito);
  }
  if (dati) {
    *dati = {};
    dati->cartella = S_ISDIR(st.st_mode);
    dati->collegamento = S_ISLNK(st.st_mode);
    dati->dimensione = qint64(st.st_size);
    dati->modificato = QDateTime::fromMSecsSinceEpoch(
        qint64(st.st_mtim.tv_sec) * 1000 + qint64(st.st_mtim.tv_nsec) / 1000000, Qt::UTC);
  }
  return S_ISREG(st.st_mode) ? Presenza::File : Presenza::Altro;
#else
  WIN32_FILE_ATTRIBUTE_DATA a{};
  if (!::GetFileAttributesExW(nativo(percorso).c_str(), GetFileExInfoStandard, &a)) {
    return esito_di_errore(errore_ora(), errore, Presenza::Assente, Presenza::Fallito);
  }
  const bool link = (a.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (link && segui) {
    // What the link leads to: opened through it.
    HANDLE h = ::CreateFileW(nativo(percorso).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      return esito_di_errore(errore_ora(), errore, Presenza::Assente, Presenza::Fallito);
    }
    BY_HANDLE_FILE_INFORMATION i{};
    const bool ok = ::GetFileInformationByHandle(h, &i) != 0;
    const int codice = errore_ora();
    ::CloseHandle(h);
    if (!ok) {
      poni(errore, codice);
      return Presenza::Fallito;
    }
    a.dwFileAttributes = i.dwFileAttributes;
    a.nFileSizeHigh = i.nFileSizeHigh;
    a.nFileSizeLow = i.nFileSizeLow;
    a.ftLastWriteTime = i.ftLastWriteTime;
  }
  const bool cartella = (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (dati) {
    *dati = {};
    dati->cartella = cartella;
    dati->collegamento = link && !segui;
    dati->dimensione = (qint64(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    dati->modificato = tempo_windows(a.ftLastWriteTime);
  }
  return cartella || (link && !segui) ? Presenza::Altro : Presenza::File;
#endif
}

// The name filters as Qt's: wildcards, letters' case ignored.
QList<QRegularExpression> espressioni_modelli(const QStringList& modelli) {
  QList<QRegularExpression> out;
  for (const QString& m : modelli)
    out << QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                              QRegularExpression::CaseInsensitiveOption);
  return out;
}

}  // namespace

Presenza controlla_percorso(const QString& percorso, DatiPercorso& dati, int* errore) {
  return controlla(percorso, &dati, errore, true);
}

Presenza controlla_voce(const QString& percorso, DatiPercorso* dati, int* errore) {
  return controlla(percorso, dati, errore, false);
}

Risposta e_cartella(const QString& percorso, int* errore) {
  DatiPercorso d;
  switch (controlla(percorso, &d, errore, true)) {
    case Presenza::Fallito:
      return Risposta::Fallita;
    case Presenza::Altro:
      return d.cartella ? Risposta::Si : Risposta::No;
    case Presenza::Assente:
    case Presenza::File:
      break;
  }
  return Risposta::No;
}

Risposta scrivibile(const QString& percorso, int* errore) {
  poni(errore, 0);
  if (guasto_sistema_simulato(ChiamataSistema::Controlla, percorso))
    return esito_di_errore(errore_ora(), errore, Risposta::No, Risposta::Fallita);
  if (percorso.isEmpty()) return Risposta::No;
#ifndef _WIN32
  if (::access(QFile::encodeName(percorso).constData(), W_OK) == 0) return Risposta::Si;
  const int codice = errno;
  if (codice_assente(codice) || codice == EACCES || codice == EROFS || codice == EPERM) return Risposta::No;
  poni(errore, codice);
  return Risposta::Fallita;
#else
  // Windows keeps a read-only mark on files; a folder's mark does not stop
  // making files in it.
  const DWORD a = ::GetFileAttributesW(nativo(percorso).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const int codice = errore_ora();
    if (codice_assente(codice) || codice == ERROR_ACCESS_DENIED) return Risposta::No;
    poni(errore, codice);
    return Risposta::Fallita;
  }
  if (a & FILE_ATTRIBUTE_DIRECTORY) return Risposta::Si;
  return (a & FILE_ATTRIBUTE_READONLY) ? Risposta::No : Risposta::Si;
#endif
}

bool elenca_cartella(const QString& cartella, QStringList& nomi, const QStringList& modelli, VociCartella voci,
                     int* errore) {
  nomi.clear();
  poni(errore, 0);
  QStringList tutti;
  if (!elenca_cartella(cartella, tutti)) {
    int codice = errore_ora();
    if (codice == 0) codice = codice_ignoto();
    poni(errore, codice);
    return false;
  }
  const QList<QRegularExpression> filtri = espressioni_modelli(modelli);
  const QDir dir(cartella);
  QStringList scelti;
  for (const QString& nome : tutti) {
    if (!filtri.isEmpty()) {
      bool preso = false;
      for (const QRegularExpression& e : filtri) {
        if (e.match(nome).hasMatch()) {
          preso = true;
          break;
        }
      }
      if (!preso) continue;
    }
    if (voci != VociCartella::Tutte) {
      DatiPercorso d;
      int codice = 0;
      const Presenza p = controlla(dir.filePath(nome), &d, &codice, true);
      if (p == Presenza::Fallito) {
        poni(errore, codice);
        return false;
      }
      // A link that leads nowhere, or an entry gone meanwhile, is neither.
      if (p == Presenza::Assente) continue;
      if (voci == VociCartella::File && p != Presenza::File) continue;
      if (voci == VociCartella::Cartelle && !(p == Presenza::Altro && d.cartella)) continue;
    }
    scelti << nome;
  }
  nomi = scelti;
  return true;
}

// The whole file read on its own descriptor (FileAperto): its size from
// the descriptor (a size the system does not tell is a failure, never 0),
// then read until the system says end of file; a read that fails is a
// failure, never the end.
EsitoLetturaFile leggi_file(const QString& percorso, QByteArray& dati, int* errore, qint64 massimo) {
  dati.clear();
  poni(errore, 0);
  FileAperto f;
  int codice = 0;
  switch (f.apri(percorso, ModoApertura::Lettura, &codice)) {
    case EsitoAperturaFile::Assente:
      return EsitoLetturaFile::Assente;
    case EsitoAperturaFile::Fallito:
      poni(errore, codice ? codice : codice_ignoto());
      return EsitoLetturaFile::Fallito;
    case EsitoAperturaFile::Aperto:
      break;
  }
  // Read only: nothing a close could lose, so the file closes with `f`.
  auto fallito = [errore](int c) {
    poni(errore, c ? c : codice_ignoto());
    return EsitoLetturaFile::Fallito;
  };
  qint64 attesi = 0;
  if (!f.dimensione(attesi, &codice)) return fallito(codice);
  if (massimo >= 0 && attesi > massimo) return fallito(EFBIG);
  QByteArray letti, parte;
  letti.reserve(qsizetype(attesi));
  for (;;) {
    bool fine = false;
    if (!f.leggi(parte, 1 << 20, fine, &codice)) return fallito(codice);
    if (fine) break;  // the system's end of file (a file that grew is read on)
    letti += parte;
    if (massimo >= 0 && letti.size() > massimo) return fallito(EFBIG);
  }
  dati = std::move(letti);
  return EsitoLetturaFile::Letto;
}

namespace {

// Removes the file, or the empty folder, `percorso`.
EsitoRimozione rimuovi(const QString& percorso, int* errore, bool cartella) {
  poni(errore, 0);
  if (guasto_sistema_simulato(ChiamataSistema::Rimuovi, percorso))
    return esito_di_errore(errore_ora(), errore, EsitoRimozione::Assente, EsitoRimozione::Fallito);
  if (percorso.isEmpty()) return EsitoRimozione::Assente;
#ifndef _WIN32
  const QByteArray nome = QFile::encodeName(percorso);
  if ((cartella ? ::rmdir(nome.constData()) : ::unlink(nome.constData())) == 0) return EsitoRimozione::Rimosso;
  const int codice = errore_ora();
#else
  const std::wstring nome = nativo(percorso);
  if (cartella ? ::RemoveDirectoryW(nome.c_str()) : ::DeleteFileW(nome.c_str())) return EsitoRimozione::Rimosso;
  // The removal's own error: the calls below may leave another.
  int codice = errore_ora();
  // A read-only file: its mark taken off, then removed.
  if (!cartella && codice == int(ERROR_ACCESS_DENIED)) {
    const DWORD a = ::GetFileAttributesW(nome.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY) &&
        ::SetFileAttributesW(nome.c_str(), a & ~DWORD(FILE_ATTRIBUTE_READONLY))) {
      if (::DeleteFileW(nome.c_str())) return EsitoRimozione::Rimosso;
      codice = errore_ora();
      (void)::SetFileAttributesW(nome.c_str(), a);  // the mark put back; the failure is told below
    }
  }
#endif
  return esito_di_errore(codice, errore, EsitoRimozione::Assente, EsitoRimozione::Fallito);
}

}  // namespace

EsitoRimozione rimuovi_file(const QString& percorso, int* errore) { return rimuovi(percorso, errore, false); }

EsitoRimozione rimuovi_cartella(const QString& percorso, int* errore) { return rimuovi(percorso, errore, true); }

QString testo_errore_sistema(int codice) { return qt_error_string(codice); }

QString testo_lettura_fallita(const QString& percorso, int codice) {
  return QStringLiteral("Non è stato possibile leggere il file %1 (%2)")
      .arg(QDir::toNativeSeparators(percorso), testo_errore_sistema(codice));
}

}  // namespace tarvo
