#include "takings/finestre/registra.h"

#include "shell/registro_finestre.h"
#include "takings/finestre/mcco.h"

namespace tarvo {

void registra_finestre_takings() {
  registra_finestra(QStringLiteral("mcco"), [] { return new FinestraCorrispettivo(fatture::Modo::Nuovo); });
  registra_finestra(QStringLiteral("mcco2"), [] { return new FinestraCorrispettivo(fatture::Modo::Revisione); });
}

}  // namespace tarvo
