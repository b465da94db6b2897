/*
 * Registers five windows by name with the factories that build them on demand; those passed false
 * open outside the main window's area when shown non-modally.
 */
#include "shell/about.h"
#include "shell/finestre_info.h"
#include "shell/parges.h"
#include "shell/progres.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_parametri() {
  registra_finestra("Parges", [] { return new Parges; });
  registra_finestra("PROGRES", [] { return new PROGRES; });
  registra_finestra("ABOUT", [] { return new ABOUT; }, false);
  registra_finestra("INFO1", [] { return crea_info1(); }, false);
  registra_finestra("INFO3", [] { return crea_info3(); }, false);
}

}  // namespace tarvo
