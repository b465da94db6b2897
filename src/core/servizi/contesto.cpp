/*
 * Returns the program's shared state to its starting values: open archives, record buffers,
 * globals, balancing rows and the last message. azzera_contesto runs the steps in a fixed order
 * and ends with the callbacks that other modules added through registra_azzeramento.
 */
#include "core/servizi/contesto.h"

#include <vector>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/ausiliari.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "core/servizi/quadratura.h"
#include "platform/recman/vmx.h"

namespace tarvo {
namespace {

// Being local to the function, the list is built on first use, so a static initialiser in another
// source file can already register with it.
std::vector<std::function<void()>>& azzeramenti() {
  static std::vector<std::function<void()>> a;
  return a;
}

// A fresh record: every field empty or 0 and no read key remembered.
template <typename... R> void svuota(R&... r) { ((r = R{}), ...); }

// Handles are zeroed after the files close because 0 means not open: inserisci_movim_magazzino,
// for one, opens its archive only when han_mm is 0 and would otherwise use a closed handle.
void svuota_archivi() {
  vmx::chiudi_tutto();
  for (int n = 1; n <= 52; ++n)
    if (const VoceArchivio* v = voce_archivio(n); v && v->handle) *v->handle = 0;
  for (const char* s : {"modulo2", "modulo2c", "modulo2r"})
    if (const VoceArchivio* v = voce_archivio(QString::fromLatin1(s)); v && v->handle) *v->handle = 0;
}

void svuota_buffer() {
  svuota(pc_lettura, pc_scrittura, ct_lettura, ct_scrittura, pr_lettura, pr_scrittura, mc_lettura, mc_scrittura,
         iv_lettura, iv_scrittura, ia_lettura, ia_scrittura, ic_lettura, ic_scrittura, civa_lettura, civa_scrittura,
         si_lettura, si_scrittura, ax_lettura, ax_scrittura, tt_lettura, tt_scrittura, ff_lettura, ff_scrittura);
  svuota(is_lettura, is_scrittura, nx_lettura, nx_scrittura, dx_lettura, dx_scrittura, ba_lettura);
  svuota(dataz_lettura, dataz_scrittura, xx_lettura, xx_scrittura, param_lettura, param_scrittura);
  svuota(ma_lettura, ma_scrittura, mm_lettura, mm_scrittura, fx_lettura, fx_scrittura);
  svuota(sd_lettura, sd_scrittura, st_lettura, st_scrittura, sf_lettura, sf_scrittura, cpag_lettura, cpag_scrittura);
  // The flags are cleared together with the parameter buffers they describe.
  parametri_letti = false;
  parametri_illeggibili = false;
}

void svuota_quadratura() {
  conti_riga.fill(QString());
  dare_riga.fill(0);
  avere_riga.fill(0);
  riga_errore = 0;
  colonna_errore = 0;
}

}  // namespace

// Callbacks are never removed or checked for duplicates, so whatever one captures must stay valid,
// and one registered twice runs twice.
void registra_azzeramento(std::function<void()> azzeramento) { azzeramenti().push_back(std::move(azzeramento)); }

void azzera_contesto() {
  svuota_archivi();
  svuota_buffer();
  azzera_globali();
  svuota_quadratura();
  msg_testo.clear();
  msg_stile = 0;
  msg_titolo.clear();
  msg_risposta = 0;
  // Same value as the initialiser in contatori.h; change both together.
  attesa_blocco_ms = 10000;
  // Runs last, in registration order, so callbacks find the state above already reset. A callback
  // must not register another, since growing the vector would invalidate this loop.
  for (const auto& a : azzeramenti()) a();
}

}  // namespace tarvo
