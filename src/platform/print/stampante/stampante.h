// The system's printers, on Qt's print support: the back end the program
// installs at its start as the printer of the report surface.
#pragma once

#include <memory>

#include "platform/print/destinazioni.h"

namespace tarvo::stampa {

// A printer: the one given (chosen through the printer dialog, not owned) or
// the system's default printer when null. A printer chosen to print to a PDF
// file writes it through destinazione_pdf.
std::unique_ptr<Destinazione> destinazione_stampante(QPrinter* scelta = nullptr);

// Makes the system's printers the report surface's printer
// (imposta_stampante_di_sistema).
void installa_stampante_di_sistema();

}  // namespace tarvo::stampa
