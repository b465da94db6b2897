// The numbering counters window: the eight document and protocol counters
// of the current company and year that the user may correct, and the last
// month printed of VAT registers 1.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace tarvo {

// One counter field of the window: its control's name, the counter's key in
// the counter archive and the label beside it.
struct CampoProgressivo {
  const char* controllo;
  const char* chiave;
  const char* etichetta;
};

// The eight counters in the order they are read and written.
constexpr int NUM_PROGRESSIVI = 8;
extern const std::array<CampoProgressivo, NUM_PROGRESSIVI> campi_progressivi;

// The month name for a print marker's text ("03" gives element 3 of
// nomi_mesi): the leading number of the text, as the marker stores it; an
// empty text, 0, or a number without a month gives "".
QString mese_marcatore(const QString& testo);

}  // namespace tarvo

namespace tarvo {

// What the window shows: the eight counters in campi_progressivi order and
// the month names of the purchase ("regia1") and sales ("regiv1") register 1.
struct StatoProgressivi {
  std::array<int32_t, NUM_PROGRESSIVI> valori{};
  QString mese_acquisti;
  QString mese_vendite;
};

// Reads the counters and the two markers from the open counter archive
// (han_pr): the first seven counters, "regia1", "regiv1", then "of". Every read is reported through segnala_errore_archivio
// (operation 5, archive 4); a failed read shows 0 or an empty month.
// Leaves stato_archivio of the last read.
StatoProgressivi leggi_progressivi();

// Saves the eight counters. `letti` are the values shown when the window
// loaded, `nuovi` those in the fields now. Each counter is taken under its
// record lock, read again and rewritten with its text kept: with the new
// value when the field was changed or when nobody took a number meanwhile;
// a counter that moved on another workstation while its field was left
// alone keeps the newer number. A lock not granted in time is told to the
// user (archive in use at another workstation), a failed read or write is
// reported (archive 4); that counter is left as stored and the others go on. Leaves stato_archivio of the last call.
void salva_progressivi(const std::array<int32_t, NUM_PROGRESSIVI>& letti,
                       const std::array<int32_t, NUM_PROGRESSIVI>& nuovi);

}  // namespace tarvo
