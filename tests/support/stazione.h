// The start of a station process of the invoice and takings multi-process
// tests: its messages counted, company AB, year 2012, opened in the data
// folder as the test left it.
#pragma once

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "platform/recman/vmx.h"
#include "support/messaggi_contati.h"

namespace tarvo::test {

// Installs `messaggi`, sets the working context (folder `cartella`, company
// AB, year 2012, today 15/03/2012, default parameters) and opens the chart,
// the counters and the VAT codes. False when one of them does not open.
inline bool apri_stazione(const char* cartella, MessaggiContati& messaggi) {
  imposta_messaggi(&messaggi);
  dir_dati = QString::fromLocal8Bit(cartella);
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2012");
  data_oggi = QStringLiteral("15/03/2012");
  maschera_data = QStringLiteral("__/__/2012");
  param_lettura = RecParametri{};
  return vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString()) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString()) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, QString()) == vmx::OK;
}

}  // namespace tarvo::test
