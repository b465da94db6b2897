/*
 * Registers the windows of the whole program by calling one registration function for each area.
 * The areas share nothing here, and each keeps its own list of windows. A new area needs both its
 * include and its call in this function, otherwise its windows are not registered from here.
 */
#include "app/finestre_programma.h"

#include "accounts/finestre/registra.h"
#include "collections/finestre/registra.h"
#include "documents/finestre/registra.h"
#include "duedates/finestre/registra.h"
#include "invoices/finestre/registra.h"
#include "journal/finestre/registra.h"
#include "maintenance/finestre/registra.h"
#include "labels/finestre/registra.h"
#include "office/finestre/registra.h"
#include "params/finestre/registra.h"
#include "parties/finestre/registra.h"
#include "printing/registra.h"
#include "reports/finestre/registra.h"
#include "startup/finestre/registra.h"
#include "takings/finestre/registra.h"
#include "vat/finestre/registra.h"
#include "warehouse/finestre/registra.h"
#include "yearend/finestre/registra.h"

namespace tarvo {

// One line per area.
void registra_finestre_programma() {
  // main calls this after building the main window and before avvia_programma, so the
  // registrations are in place when the start-up sequence runs.
  registra_finestre_startup();
  registra_finestre_params();
  registra_finestre_printing();
  registra_finestre_parties();
  registra_finestre_duedates();
  registra_finestre_accounts();
  registra_finestre_invoices();
  registra_finestre_journal();
  registra_finestre_collections();
  registra_finestre_takings();
  registra_finestre_vat();
  registra_finestre_warehouse();
  registra_finestre_documents();
  registra_finestre_reports();
  registra_finestre_yearend();
  registra_finestre_maintenance();
  registra_finestre_labels();
  registra_finestre_office();
}

}  // namespace tarvo
