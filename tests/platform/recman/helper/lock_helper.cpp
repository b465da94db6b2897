// Opens an archive, locks one record and reports "pronto"; then obeys one
// line of standard input: "sblocca" unlocks, "chiudi" closes the handle (both
// answer "fatto"); it stays alive until its input ends.
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/recman/vmx.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  vmx::Handle h = 0;
  if (vmx::VmxOpen(QString::fromUtf8(argv[1]), 0, 3, h, QString()) != vmx::OK) return 3;
  if (vmx::VmxLock(h, QString::fromUtf8(argv[2])) != vmx::OK) return 4;
  std::cout << "pronto" << std::endl;
  std::string riga;
  if (std::getline(std::cin, riga)) {
    if (riga == "sblocca") vmx::VmxUnlock(h, QString::fromUtf8(argv[2]));
    if (riga == "chiudi") vmx::VmxClose(h);
    std::cout << "fatto" << std::endl;
  }
  while (std::getline(std::cin, riga)) {
  }
  vmx::chiudi_tutto();
  return 0;
}
