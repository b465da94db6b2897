// Removable disks for the tests of a backup over several disks.
#pragma once

#include <QDir>
#include <QString>
#include <map>

#include "maintenance/backup.h"

namespace tarvo::test {

// Folders of a given room stand for the disks; the user swaps them when
// asked. A disk may be a folder of its own (a small file system, whose real
// room is less than it says). Installed while it lives.
class DischiProva : public VolumiRimovibili {
 public:
  DischiProva(const QString& base, qint64 capienza) : base_(base), capienza_(capienza) {
    imposta_volumi_rimovibili(this);
  }
  ~DischiProva() override { imposta_volumi_rimovibili(nullptr); }
  QString cartella(int disco, const QString&) override {
    if (const auto it = proprie_.find(disco); it != proprie_.end()) return it->second;
    QDir().mkpath(base_ + QString("/disco%1").arg(disco));
    return base_ + QString("/disco%1").arg(disco);
  }
  // Disk `disco` is the folder `cartella`.
  void metti_su(int disco, const QString& cartella) { proprie_[disco] = cartella; }
  qint64 spazio(int, const QString&) override { return capienza_; }

 private:
  QString base_;
  qint64 capienza_;
  std::map<int, QString> proprie_;
};

}  // namespace tarvo::test
