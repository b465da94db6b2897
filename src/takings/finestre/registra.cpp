/*
 * Ties four window names to the functions that build them; "mcco" and "mcco2" are one class opened
 * in different modes.
 */
#include "takings/finestre/registra.h"

#include "shell/registro_finestre.h"
#include "takings/finestre/mcco.h"
#include "takings/finestre/mcif5.h"
#include "takings/finestre/visivas.h"

namespace tarvo {

// A window is built only when its function is called, and frees itself on closing through
// WA_DeleteOnClose.
void registra_finestre_takings() {
  registra_finestra(QStringLiteral("mcco"), [] { return new FinestraCorrispettivo(fatture::Modo::Nuovo); });
  registra_finestra(QStringLiteral("mcco2"), [] { return new FinestraCorrispettivo(fatture::Modo::Revisione); });
  registra_finestra(QStringLiteral("MCIF5"), [] { return new MCIF5; });
  registra_finestra(QStringLiteral("VISIVAS"), [] { return new VISIVAS; });
}

}  // namespace tarvo
