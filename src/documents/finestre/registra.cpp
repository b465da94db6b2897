#include "documents/finestre/registra.h"

#include "documents/finestre/docdoc.h"
#include "documents/finestre/riepdoc.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_documents() {
  registra_finestra("DOCDOC", [] { return new DOCDOC(false); });
  registra_finestra("REVDOCDOC", [] { return new DOCDOC(true); });
  registra_finestra("RIEPDOC", [] { return new RIEPDOC; });
}

}  // namespace tarvo
