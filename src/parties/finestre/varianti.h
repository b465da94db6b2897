// The account-name field variant of a kind's name fields: customers by key
// 58 "c" with the customer pick-list, suppliers by key 58 "f" with theirs.
#pragma once

#include "accounts/campo_conto.h"
#include "parties/anagrafica.h"

namespace tarvo {

inline VarianteCampo variante_parte(Parte p) {
  return p == Parte::Cliente ? varianti::clienti() : varianti::fornitori();
}

}  // namespace tarvo
