// A station of its own process for the tests of stations whose locks do not
// reach each other. Arguments: the archive's base name, then (optionally) a
// folder where this process keeps its locks apart from every other process's
// (as through a share mounted without locks). It answers the status of its
// open on the first line; then each line "registra <key>" is a registration
// writing a record under the key, answered with the status of its begin or
// commit. It ends when its input ends.
#include <iostream>
#include <string>

#include "platform/recman/blocchi.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  if (argc == 3) vmx::blocchi_privati(QString::fromUtf8(argv[2]));
  vmx::Handle h = 0;
  const vmx::Status aperto = vmx::VmxOpen(QString::fromUtf8(argv[1]), 0, 3, h, QString());
  std::cout << aperto << std::endl;
  std::string riga;
  while (aperto == vmx::OK && std::getline(std::cin, riga)) {
    if (riga.rfind("registra ", 0) != 0) continue;
    const QString chiave = QString::fromStdString(riga.substr(9));
    vmx::Registrazione t{h};
    vmx::Status st = t.stato();
    vmx::RecordWriter w;
    w.testo(chiave);
    if (st == vmx::OK) st = vmx::VmxPut(h, chiave, w.dati(), vmx::PUT_AGGIUNGI);
    if (st == vmx::OK) st = t.commit();
    std::cout << st << std::endl;
  }
  vmx::chiudi_tutto();
  return 0;
}
