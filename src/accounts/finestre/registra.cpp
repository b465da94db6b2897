/*
 * Ties window names to factories; no window is built here, as each lambda runs its new only when
 * called. The F5 lists share one class, so their factories differ only in the list value, captured
 * by copy because the loop variable is gone by then.
 */
#include "accounts/finestre/registra.h"

#include "accounts/finestre/anpc.h"
#include "accounts/finestre/listapc.h"
#include "accounts/finestre/regfacil.h"
#include "accounts/finestre/ricerca.h"
#include "accounts/finestre/rpc.h"
#include "accounts/finestre/stpc.h"
#include "accounts/finestre/trova.h"
#include "accounts/finestre/varpc.h"
#include "accounts/finestre/vispc.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_accounts() {
  registra_finestra("RPC", [] { return new RPC; });
  registra_finestra("VISPC", [] { return new VISPC; });
  registra_finestra("VARPC", [] { return new VARPC; });
  registra_finestra("anpc", [] { return new anpc; }, false);
  // The pick-lists, for windows that open them by name (a spreadsheet cell).
  for (ListaRicerca l : {ListaRicerca::ricerca1, ListaRicerca::ricerca2, ListaRicerca::ricerca3,
                         ListaRicerca::ricerca4, ListaRicerca::ricerca5, ListaRicerca::ricerca6,
                         ListaRicerca::ricerca7, ListaRicerca::ricerca8, ListaRicerca::ricercab})
    registra_finestra(nome_lista(l), [l] { return new FinestraRicerca(l); }, false);
  registra_finestra("RICERCAF", [] { return new RICERCAF; }, false);
  // STPC, LISTAPC and REGFACIL, like RPC, set WA_DeleteOnClose in their constructors, so closing
  // the window frees what new made here.
  registra_finestra("STPC", [] { return new STPC; });
  registra_finestra("LISTAPC", [] { return new LISTAPC; });
  registra_finestra("TROVA", [] { return new TROVA; });
  registra_finestra("REGFACIL", [] { return new REGFACIL; });
}

}  // namespace tarvo
