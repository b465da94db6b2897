// Removable disks for the tests of a backup over several disks.
#pragma once

#include <QDir>
#include <QString>

#include "maintenance/backup.h"

namespace tarvo::test {

// Folders of a given room stand for the disks; the user swaps them when
// asked. Installed while it lives.
class DischiProva : public VolumiRimovibili {
 public:
  DischiProva(const QString& base, qint64 capienza) : base_(base), capienza_(capienza) {
    imposta_volumi_rimovibili(this);
  }
  ~DischiProva() override { imposta_volumi_rimovibili(nullptr); }
  QString cartella(int disco, const QString&) override {
    QDir().mkpath(base_ + QString("/disco%1").arg(disco));
    return base_ + QString("/disco%1").arg(disco);
  }
  qint64 spazio(int, const QString&) override { return capienza_; }

 private:
  QString base_;
  qint64 capienza_;
};

}  // namespace tarvo::test
