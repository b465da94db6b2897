// Main: the start-up picture, then the main window, whose start-up sequence
// finds the data folder, opens the global archives and has the user choose
// the company and year.
#include <QApplication>

#include "app/finestre_programma.h"
#include "core/base/numeri.h"
#include "core/ui/avviatore_qt.h"
#include "core/ui/messaggi_qt.h"
#include "platform/print/stampante/stampante.h"
#include "printing/antep.h"
#include "shell/mdiform1.h"
#include "startup/finestre/avvio.h"
#include "startup/finestre/splash.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarvo");
  // Amounts and dates are Italian whatever the system's locale.
  tarvo::imposta_formati_italiani();
  tarvo::carica_traduzioni_qt();
  tarvo::MessaggiQt messaggi;
  tarvo::imposta_messaggi(&messaggi);
  tarvo::AvviatoreQt avviatore;
  tarvo::imposta_avviatore(&avviatore);
  tarvo::stampa::installa_stampante_di_sistema();
  // A long report shows its first page as soon as it is composed.
  tarvo::anteprima_progressiva(true);
  tarvo::mostra_splash();
  tarvo::MDIForm1 w;
  tarvo::registra_finestre_programma();
  tarvo::installa_uscita(w);
  if (!tarvo::avvia_programma(w, QApplication::applicationDirPath())) return 1;
  const int esito = app.exec();
  tarvo::imposta_avviatore(nullptr);
  tarvo::imposta_messaggi(nullptr);
  return esito;
}
