// Opens an archive and reports "pronto" once it holds what it was asked to:
// by default a record lock on the key; with "registra" a registration on the
// archive that has written a record under the key (the station's turn held);
// with "scrivi" once the archive is open, and then at the line "vai" it makes
// that registration and commits it, answering the commit's status and the
// milliseconds it took from its begin ("0 37").
// Otherwise it obeys one line of standard input: "sblocca" unlocks, "chiudi"
// closes the handle, "conferma" commits the registration (each answers
// "fatto"); it stays alive until its input ends. With "attendi" it says
// "in attesa", waits for the lock (blocca_con_attesa, 30 s), says "preso"
// (or "scaduto") and lets it go at once, then waits for its input to end.
#include <QElapsedTimer>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  const bool registra = argc == 4 && std::string(argv[3]) == "registra";
  const bool scrivi = argc == 4 && std::string(argv[3]) == "scrivi";
  const bool attendi = argc == 4 && std::string(argv[3]) == "attendi";
  const QString chiave = QString::fromUtf8(argv[2]);
  vmx::Handle h = 0;
  if (vmx::VmxOpen(QString::fromUtf8(argv[1]), 0, 3, h, QString()) != vmx::OK) return 3;
  std::unique_ptr<vmx::Registrazione> r;
  std::string riga;
  if (attendi) {
    std::cout << "in attesa" << std::endl;
    const bool preso = vmx::blocca_con_attesa(h, chiave, 30000) == vmx::OK;
    std::cout << (preso ? "preso" : "scaduto") << std::endl;
    vmx::VmxUnlock(h, chiave);
    while (std::getline(std::cin, riga)) {
    }
    vmx::chiudi_tutto();
    return 0;
  }
  if (scrivi) {
    std::cout << "pronto" << std::endl;
    std::string vai;
    if (!std::getline(std::cin, vai) || vai != "vai") return 5;
    QElapsedTimer tempo;
    tempo.start();
    vmx::Status st = vmx::OK;
    {
      vmx::Registrazione t{h};
      vmx::RecordWriter w;
      w.testo(chiave);
      st = t.stato();
      if (st == vmx::OK) st = vmx::VmxPut(h, chiave, w.dati(), vmx::PUT_SOSTITUISCI);
      if (st == vmx::OK) st = t.commit();
    }
    std::cout << st << " " << tempo.elapsed() << std::endl;
    vmx::chiudi_tutto();
    return 0;
  }
  if (registra) {
    r = std::make_unique<vmx::Registrazione>(std::initializer_list<vmx::Handle>{h});
    vmx::RecordWriter w;
    w.testo(chiave);
    if (r->stato() != vmx::OK || vmx::VmxPut(h, chiave, w.dati(), vmx::PUT_SOSTITUISCI) != vmx::OK) return 4;
  } else if (vmx::VmxLock(h, chiave) != vmx::OK) {
    return 4;
  }
  std::cout << "pronto" << std::endl;
  if (std::getline(std::cin, riga)) {
    if (riga == "sblocca") vmx::VmxUnlock(h, chiave);
    if (riga == "chiudi") vmx::VmxClose(h);
    if (riga == "conferma" && r) r->commit();
    std::cout << "fatto" << std::endl;
  }
  while (std::getline(std::cin, riga)) {
  }
  r.reset();
  vmx::chiudi_tutto();
  return 0;
}
