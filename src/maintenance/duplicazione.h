// The duplication of the company in use ("DUPLICA"): a new company in a
// free slot of the company list, holding a copy of the current company's
// archives and of those of its working year.
#pragma once

#include <QString>

#include "maintenance/cancellazione.h"

namespace tarvo {

enum class EsitoDuplicazione {
  Rifiutata,  // empty name, 100 companies, name in use: beep and message
  Annullata,  // not Yes to the question, or the password not given
  Fatta,      // the window closes
  NonFatta,   // a failure: reported, every step undone, "Operazione non effettuata"
};

// Duplicates the company in use under the name `nome` (as typed). Refuses
// an empty name ("Non è stata inserita la descrizione"), asks "Confermare
// l'operazione ?" (Yes), refuses when 100 slots hold a name ("Non si
// possono aprire più di 100 aziende") or the name finds a company
// ("Archivi già creati con la stessa descrizione"), then asks the password
// of the company in use. The working year's database and the company's
// database without "fx" are copied consistently (stations registering
// meanwhile wait their turn; the standing archives stay open) into a
// private folder, checked, put in place under the code of the free slot
// (scegli_slot_libero; files left in that slot by an operation that never
// committed are first moved aside, kept and named:
// libera_slot_da_file_estranei) and the slot written in the same unit, after
// checking again that slot and name are still free: on any failure no file
// of the new code is left and the slot stays free. The new company keeps
// the current company's password, has an empty address, city and VAT
// number and both flags 1. `nuovo_codice` receives its code. The company in
// use is read again into dataz_lettura at the end, whatever the outcome (a
// read that fails, at 649, is told and leaves the buffer as it was).
[[nodiscard]] EsitoDuplicazione duplica_azienda(const QString& nome, const ChiediPassword& password,
                                  QString* nuovo_codice = nullptr);

}  // namespace tarvo
