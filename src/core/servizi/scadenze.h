// Generation of the due dates of an invoice or credit note from the payment
// condition of its customer, supplier or agent.
#pragma once

#include <QString>
#include <cstdint>

namespace tarvo {

// Writes one due-date record per instalment of the party's payment condition
// into the ledger of the party's kind and the condition's type (customers
// "rd" archive 17, "rb" archive 18; suppliers and agents archive 19), each
// under the next number of the ledger's counter ("scaclird", "scaclitr",
// "scafornrd") taken and held under its lock until the record is stored.
// A negative total (credit note) or a condition without instalments gives one
// record with the whole total on the invoice date (customers in archive 17).
// Writes nothing for a party that is not in the chart (the read is
// reported), a party without condition, a condition that is only a
// description, or an account of another kind; a condition that is no longer
// stored is reported with a message. The records of one call are written in
// one transaction: a lock not granted in time, a counter that cannot be
// taken or a record that cannot be stored leaves none of them, with that
// status in stato_archivio (0 when every record is in).
// `data_fattura` is "yyyymmdd". Leaves the party in pc_lettura and the
// condition in cpag_lettura; returns 0 in every case.
int16_t genera_scadenze(const QString& nome_parte, double totale_fattura, const QString& numero_fattura,
                        const QString& data_fattura);

}  // namespace tarvo
