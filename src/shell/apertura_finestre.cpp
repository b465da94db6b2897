#include "shell/apertura_finestre.h"

#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell_logic/comandi_shell.h"

namespace tarvo {

namespace {
std::function<bool(const QString&, bool)>& apertura() {
  static std::function<bool(const QString&, bool)> f;
  return f;
}
}  // namespace

bool apri_finestra_per_nome(const QString& nome, bool modale) {
  if (apertura()) return apertura()(nome, modale);
  MDIForm1* principale = MDIForm1::principale();
  if (!principale) return false;
  return apri_finestra(principale->finestre(), nome, modale);
}

bool riapri_finestra_per_nome(const QString& nome) {
  if (apertura()) return apertura()(nome, false);
  MDIForm1* principale = MDIForm1::principale();
  if (!principale) return false;
  // The one open leaves the registry as it closes, so the show below builds
  // a new one; one that refuses to close comes forward as it is.
  principale->finestre().chiudi(nome);
  return apri_finestra(principale->finestre(), nome, false);
}

void imposta_apertura_per_nome(std::function<bool(const QString&, bool)> f) { apertura() = std::move(f); }

}  // namespace tarvo
