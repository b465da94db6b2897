// Main: the start-up picture, then the main window, whose start-up sequence
// finds the data folder, opens the global archives and has the user choose
// the company and year.
#include <QApplication>

#include "accounts/finestre/registra.h"
#include "core/ui/avviatore_qt.h"
#include "core/ui/messaggi_qt.h"
#include "duedates/finestre/registra.h"
#include "invoices/finestre/registra.h"
#include "journal/finestre/registra.h"
#include "collections/finestre/registra.h"
#include "params/finestre/registra.h"
#include "parties/finestre/registra.h"
#include "printing/registra.h"
#include "shell/mdiform1.h"
#include "startup/finestre/avvio.h"
#include "startup/finestre/registra.h"
#include "startup/finestre/splash.h"
#include "vat/finestre/registra.h"
#include "warehouse/finestre/registra.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarvo");
  tarvo::carica_traduzioni_qt();
  tarvo::MessaggiQt messaggi;
  tarvo::imposta_messaggi(&messaggi);
  tarvo::AvviatoreQt avviatore;
  tarvo::imposta_avviatore(&avviatore);
  tarvo::mostra_splash();
  tarvo::MDIForm1 w;
  // Every area registers its windows here, under the names the menus use.
  tarvo::registra_finestre_startup();
  tarvo::registra_finestre_params();
  tarvo::registra_finestre_printing();
  tarvo::registra_finestre_parties();
  tarvo::registra_finestre_duedates();
  tarvo::registra_finestre_accounts();
  tarvo::registra_finestre_invoices();
  tarvo::registra_finestre_journal();
  tarvo::registra_finestre_collections();
  tarvo::registra_finestre_vat();
  tarvo::registra_finestre_warehouse();
  tarvo::installa_uscita(w);
  if (!tarvo::avvia_programma(w, QApplication::applicationDirPath())) return 1;
  const int esito = app.exec();
  tarvo::imposta_avviatore(nullptr);
  tarvo::imposta_messaggi(nullptr);
  return esito;
}
