/*
 * Binds the window names of the documents area to functions that build the windows. Each entry
 * holds a lambda, so a window comes into being when its lambda is called, not during registration.
 * Some names share a class and differ only in the constructor argument.
 */
#include "documents/finestre/registra.h"

#include "documents/finestre/anndoc.h"
#include "documents/finestre/docdoc.h"
#include "documents/finestre/docsosp.h"
#include "documents/finestre/eldoc.h"
#include "documents/finestre/emdoc.h"
#include "documents/finestre/predoc.h"
#include "documents/finestre/riep.h"
#include "documents/finestre/riepdoc.h"
#include "documents/finestre/tradocs.h"
#include "documents/finestre/ristdoc.h"
#include "documents/finestre/visdoc.h"
#include "shell/registro_finestre.h"

namespace tarvo {

// The names are matched as plain text: RIEPDOC, for one, opens "VISDOC1" by that literal, so a
// name changed here must change there too.
void registra_finestre_documents() {
  registra_finestra("DOCDOC", [] { return new DOCDOC(false); });
  registra_finestra("REVDOCDOC", [] { return new DOCDOC(true); });
  registra_finestra("RIEPDOC", [] { return new RIEPDOC; });
  registra_finestra("PREDOC", [] { return new PREDOC; });
  registra_finestra("RIEP", [] { return new RIEP; });
  registra_finestra("ANNDOC", [] { return new ANNDOC; }, false);
  registra_finestra("DOCSOSP", [] { return new DOCSOSP; });
  registra_finestra("TRADOCS", [] { return new TRADOCS; }, false);
  registra_finestra("ELDOC", [] { return new ELDOC; });
  registra_finestra("VISDOC", [] { return new VISDOC(false); });
  registra_finestra("VISDOC1", [] { return new VISDOC(true); });
  registra_finestra("RISTDOC", [] { return new RISTDOC; });
  registra_finestra("EMDOC", [] { return new EMDOC; });
  registra_finestra("EMDOC3", [] { return new EMDOC3; }, false);
  // The descriptor is obtained inside the lambda, hence afresh for each window built.
  registra_finestra("REVDOC", [] { return new EMDOC(descrittore_revisione()); });
}

}  // namespace tarvo
