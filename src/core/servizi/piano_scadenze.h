// The arithmetic of due dates, apart from the archives: how an invoice total
// splits into instalments, which due date each instalment gets under the
// rules of a payment condition, and which ledger receives them.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace tarvo {

// What the due dates take from a payment condition.
struct RegoleScadenza {
  int numero_rate = 0;       // 0 "a vista", 1..4 instalments
  int mesi_prima_rata = 0;   // months from the invoice to the first instalment
  int giorno_scadenza = 0;   // 0 the invoice's day, 30 month end, 10/15/20 "al 10/15/20"
  int regola_agosto = 0;     // 1 August at month end, 2 August and December to the 15th after
  int salta_agosto = 0;      // 1: an instalment that falls in August moves to September
};

struct RataScadenza {
  double importo = 0;
  QString data_scadenza;  // "yyyymmdd"
};

// The four instalment slots of a total split in n (1..4): every instalment
// gets the share rounded down to the cent and the first one takes the odd
// cents, so the slots add up to the total exactly (100.00 in 3: 33.34, 33.33,
// 33.33). Slots above n are 0; an n outside 1..4 leaves all four at 0.
std::array<double, 4> dividi_in_rate(double totale, int numero_rate);

// The due dates ("yyyymmdd") of the n instalments of an invoice dated
// `data_fattura` ("yyyymmdd"): the first `mesi_prima_rata` months later, one a
// month after that, with the day, August and December rules applied in turn;
// the day carried from one instalment to the next is the unadjusted one,
// the day written is cut to the month's length (Gregorian leap years).
// Empty when numero_rate is outside 1..4.
std::vector<QString> date_scadenza(const QString& data_fattura, const RegoleScadenza& regole);

// The instalments of an invoice: one record with the whole total on the
// invoice date when the total is negative (a credit note) or the condition
// has no instalments; otherwise dividi_in_rate and date_scadenza together.
// Empty when numero_rate is outside 0..4.
std::vector<RataScadenza> piano_scadenze(double totale, const QString& data_fattura,
                                         const RegoleScadenza& regole);

// The ledger that receives the due dates of a party.
enum class Scadenzario { Nessuno, ClientiRd, ClientiRb, Fornitori };

// Customers ("c") by the payment type: "rd" cash remittances, "rb" bank
// receipts, any other type none; suppliers ("f") and agents ("ag") always the
// supplier ledger; every other kind of account none.
Scadenzario scegli_scadenzario(const QString& tipo_conto, const QString& tipo_pagamento);

}  // namespace tarvo
