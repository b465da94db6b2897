// The journal check: every day of the working year's journal must post as
// much debit as credit.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "core/base/valuta.h"

namespace tarvo {

// One day whose debit minus credit is not zero.
struct GiornoSbilanciato {
  QString data;   // "yyyymmdd"
  Valuta saldo;   // debit minus credit, four decimals
};

// What the reading reports on each line: its registration date "yyyymmdd"
// and its line number (the value of its primary key).
using AvanzamentoVerifica = std::function<void(const QString& data, int64_t numero_riga)>;

// Reads archive 8 on key 1 from the first line of anno_lavoro to the end,
// one running balance per day in fixed point (each amount taken to four
// decimals, no tolerance), and calls `sbilancio` for every day whose balance
// is not zero, in date order, the last day after the reading. Opens and
// closes the archive on a handle of its own and writes nothing. Returns
// true when the reading reached the end of the archive; false when the
// archive could not be opened or a read failed with another status (the
// open or the read is then reported: operation 2 or 5, archive 8,
// `posizione`), and no balance of the unread part is claimed: the day the
// failure fell in is not reported.
[[nodiscard]] bool verifica_giornale(const std::function<void(const GiornoSbilanciato&)>& sbilancio,
                       const AvanzamentoVerifica& avanzamento = nullptr, int16_t posizione = 5);

// "Sbilancio di 10,00 il giorno 03/02/2023" for a day.
QString testo_sbilancio(const GiornoSbilanciato& giorno);

// The whole check as the window runs it: a beep and the "ATTENZIONE"
// message (style 48) per unbalanced day, then "Operazione effettuata"
// (style 64) only when the whole journal was read. Returns that outcome.
[[nodiscard]] bool verifica_prima_nota(const AvanzamentoVerifica& avanzamento = nullptr);

}  // namespace tarvo
