// The global archives that come with the program, made in a data folder
// that lacks them: the company list with its 380 empty slots, the VAT codes,
// the payment conditions and the parameter record "1" with working values.
#pragma once

namespace tarvo {

// Creates each of "dataz", "civa", "cpag" and "param" in dir_dati that does
// not exist yet, with its records; an archive that exists is left as it is.
// Each archive is written in one transaction and removed again when a write
// fails; failures are reported. Returns false when any archive could not be
// made.
bool crea_archivi_forniti();

}  // namespace tarvo
