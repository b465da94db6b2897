// A small disk of the test's own: a tmpfs of a chosen size mounted on a
// temporary folder while it lives, filled by a file of its own so that a
// chosen number of bytes stays free. Only root may mount one (CI runs as
// root); elsewhere it is not mounted and says why, for the test to skip.
#pragma once

#ifndef _WIN32

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tarvo::test {

class DiscoPiccolo {
 public:
  // The name of the file that fills it.
  static constexpr const char* RIEMPIMENTO = "riempimento";

  explicit DiscoPiccolo(qint64 byte = 64 * 1024) : opzioni_("size=" + QByteArray::number(byte)) {
    if (::geteuid() != 0) {
      motivo_ = "a file system can be mounted by root only";
      return;
    }
    if (!dir_.isValid()) {
      motivo_ = "no temporary folder to mount it on";
      return;
    }
    if (::mount("tmpfs", punto().constData(), "tmpfs", 0, opzioni_.constData()) != 0) {
      motivo_ = "mount not permitted here: " + std::string(std::strerror(errno));
      return;
    }
    montato_ = true;
  }
  ~DiscoPiccolo() {
    if (montato_) ::umount2(punto().constData(), MNT_DETACH);
  }
  DiscoPiccolo(const DiscoPiccolo&) = delete;
  DiscoPiccolo& operator=(const DiscoPiccolo&) = delete;

  bool montato() const { return montato_; }
  // Why it is not mounted.
  const std::string& motivo() const { return motivo_; }
  QString cartella() const { return dir_.path(); }
  QString percorso(const QString& nome) const { return dir_.filePath(nome); }

  // The bytes free on it and the size of its blocks (-1 when not told).
  qint64 libero() const {
    struct statvfs st {};
    return ::statvfs(punto().constData(), &st) == 0 ? qint64(st.f_bavail) * qint64(st.f_frsize) : -1;
  }
  qint64 blocco() const {
    struct statvfs st {};
    return ::statvfs(punto().constData(), &st) == 0 ? qint64(st.f_frsize) : -1;
  }

  // Leaves `byte` free (rounded down to the block), the filler made anew:
  // answers whether the disk then has exactly that room.
  [[nodiscard]] bool lascia_libero(qint64 byte) {
    svuota();
    const qint64 b = blocco();
    if (b <= 0) return false;
    const qint64 voluto = byte / b * b;
    const qint64 da_occupare = libero() - voluto;
    if (da_occupare < 0) return false;
    if (da_occupare > 0) {
      const int fd = ::open(QFile::encodeName(percorso(RIEMPIMENTO)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) return false;
      const int esito = ::posix_fallocate(fd, 0, da_occupare);
      ::close(fd);
      if (esito != 0) return false;
    }
    return libero() == voluto;
  }
  // Fills it until the system refuses a byte.
  void riempi() { ASSERT_TRUE(lascia_libero(0)) << libero() << " bytes still free"; }
  // The filler gone: all its room free again.
  void svuota() { QFile::remove(percorso(RIEMPIMENTO)); }

  // Mounted again read-only, its files kept.
  [[nodiscard]] bool sola_lettura() {
    return ::mount("tmpfs", punto().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, opzioni_.constData()) == 0;
  }

 private:
  QByteArray punto() const { return QFile::encodeName(dir_.path()); }

  QTemporaryDir dir_;
  QByteArray opzioni_;
  bool montato_ = false;
  std::string motivo_;
};

}  // namespace tarvo::test

#endif
