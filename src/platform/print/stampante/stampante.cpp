#include "platform/print/stampante/stampante.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace tarvo::stampa {

std::unique_ptr<Destinazione> destinazione_stampante(QPrinter* scelta) {
  // A printer that writes a PDF file (the dialog's "Stampa su file (PDF)")
  // writes it as every PDF file of the program: whole, each write checked,
  // the earlier file kept when the disk cannot take it. Qt's printer does not
  // check its writes and leaves an empty file on a full disk.
  if (scelta && scelta->outputFormat() == QPrinter::PdfFormat && !scelta->outputFileName().isEmpty())
    return destinazione_pdf(scelta->outputFileName());
  // The printer of a job when none was chosen, kept until the next job.
  auto proprio = std::make_shared<std::unique_ptr<QPrinter>>();
  return destinazione_su_dispositivo([scelta, proprio](const Documento&) -> QPagedPaintDevice* {
    QPrinter* p = scelta;
    if (!p) {
      *proprio = std::make_unique<QPrinter>(QPrinter::HighResolution);
      p = proprio->get();
    }
    if (!p->isValid()) return nullptr;
    p->setFullPage(true);
    p->setDocName(QStringLiteral("Tarvo"));
    return p;
  });
}

void installa_stampante_di_sistema() {
  imposta_stampante_di_sistema({[](QPrinter* scelta) { return destinazione_stampante(scelta); },
                                [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); }});
}

}  // namespace tarvo::stampa
