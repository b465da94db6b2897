// A fresh data folder with the shipped archives and the company list open,
// scripted messages and a fixed clock; every archive is closed at the end.
#pragma once

#include <QDate>
#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "support/scripted.h"

namespace tarvo::test {

class AmbienteAvvio : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    data_oggi = "15/06/2026";
  }
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }
  // True when the archive opens.
  static bool esiste(const QString& base) {
    vmx::Handle h = 0;
    if (vmx::VmxOpen(base, 0, 3, h, QString()) != vmx::OK) return false;
    vmx::VmxClose(h);
    return true;
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
};

}  // namespace tarvo::test
