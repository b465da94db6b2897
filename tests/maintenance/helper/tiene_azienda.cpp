// Another station holding a company: opens the archive named on the command
// line, says "pronto" and keeps it open until its input closes.
#include <cstdio>

#include <QString>

#include "platform/recman/vmx.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  vmx::Handle h = 0;
  if (vmx::VmxOpen(QString::fromLocal8Bit(argv[1]), 0, 3, h, QString()) != vmx::OK) return 1;
  std::puts("pronto");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  vmx::chiudi_tutto();
  return 0;
}
