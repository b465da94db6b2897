// The transfer of what is still open at the end of the previous year into
// the working year: the journal lines of the open items of customers,
// suppliers and agents, and the open instalments of the customer (cash
// remittance) and supplier due dates.
#pragma once

#include <cstdint>

namespace tarvo {

enum class EsitoTrasferimento {
  Trasferite,
  AnnoPrecedenteAssente,  // "Archivi anno precedente non presenti"
  GiaEffettuato,          // "Operazione già effettuata"
  NonConfermato,          // the question was not answered Yes: nothing done
  Fallito,                // reported, nothing left, "Operazione non effettuata"
};

struct RisultatoTrasferimento {
  EsitoTrasferimento esito = EsitoTrasferimento::Fallito;
  int64_t righe = 0;      // journal lines copied
  int64_t clienti = 0;    // customer instalments copied
  int64_t fornitori = 0;  // supplier instalments copied
};

// Refuses without a previous year (a previous year that is there and does not
// open is told with its file and reason: Fallito), when the working year's flag
// trasferimento_partite is "n", and unless "Conferma l'operazione." (292,
// "Attenzione") is answered Yes. Then, under the lock of counter "mc", the
// locks of "scaclird" and "scafornrd" and in one registration: every open item
// of the previous year's journal (the lines under one non-empty open-item key
// on an account that is a customer, supplier or agent in the working year's
// chart, whose debits minus credits in the currency type are not 0) is copied
// line by line into the working year's journal, each line under the next "mc"
// number and with that number as its registration number, its other fields as
// they were (register field and field 16 empty, deferred mark 0) and posted to
// no account; every previous-year "sd" and "sf" instalment without a collection
// or payment date is stored under the next number of its ledger's counter; the
// flag is set. A line on an account the working year lacks is left out (logged
// once per code at 1079). A previous-year "sd" or "sf" that is not there is
// told (open, archive 17 at 2221 or archive 19 at 2226) and not transferred,
// the rest is. Any other failure is reported at its position and leaves
// nothing.
[[nodiscard]] RisultatoTrasferimento trasferisci_partite_aperte();

}  // namespace tarvo
