// Registers over two scope databases of a data folder and kills itself at a
// chosen write to the company-and-year file, in the middle of the commit:
//   recman_crash_helper <folder> <write number>
// Opens ABax first, so its file is written before 2013AB.db at the commit.
// Prints "completa" when the registration got through (the write number was
// past the commit's writes). With a third argument "giornale" it kills
// itself at that write to the company-and-year file's journal instead.
// With a third argument "converti" it opens 2013ABmc of a file made before
// page checksums and kills itself at that write to the converted copy;
// "completa" when the conversion got through. With a third argument "limite"
// it kills itself at no write: the second argument is instead the size in
// bytes no file of the process may grow past (writes beyond it fail), and it
// prints "completa" or "fallita" by what the registration answered.
// With a third argument "archivio" and a fourth, a base name (as "2024ABpr"),
// it writes records into that archive, which must be there, in one
// registration and kills itself at that write to the archive's database
// file: a station killed in its commit, its hot journal left beside the file
// (for the tests of other areas).
#include <sys/resource.h>

#include <csignal>
#include <iostream>
#include <string>

#include "platform/recman/registrazione.h"
#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[3]) == "archivio") {
    const QString base = QString::fromUtf8(argv[1]) + QString::fromUtf8(argv[4]);
    vmx::NomeArchivio nome;
    if (!vmx::mappa_nome(base, nome)) return 2;
    vmx::Handle h = 0;
    if (vmx::VmxOpen(base, 0, 3, h, QString()) != vmx::OK) return 3;
    vmx::termina_alla_scrittura("/" + nome.database, std::atoi(argv[2]));
    vmx::Registrazione r{h};
    if (r.stato() != vmx::OK) return 4;
    for (int i = 0; i < 300; ++i)
      if (vmx::VmxPut(h, QString("z%1").arg(i, 5, 10, QChar('0')), QByteArray(), vmx::PUT_SOSTITUISCI) != vmx::OK)
        return 5;
    if (r.commit() != vmx::OK) return 6;
    std::cout << "completa" << std::endl;
    vmx::chiudi_tutto();
    return 0;
  }
  if (argc != 3 && argc != 4) return 2;
  const QString dir = QString::fromUtf8(argv[1]);
  vmx::Handle ax = 0, mc = 0;
  if (argc == 4 && std::string(argv[3]) == "converti") {
    vmx::termina_alla_scrittura("/2013AB.db.nuovo", std::atoi(argv[2]));
    if (vmx::VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()) != vmx::OK) return 3;
    std::cout << "completa" << std::endl;
    vmx::chiudi_tutto();
    return 0;
  }
  if (vmx::VmxOpen(dir + "ABax", 0, 3, ax, QString()) != vmx::OK ||
      vmx::VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()) != vmx::OK)
    return 3;
  const bool giornale = argc == 4 && std::string(argv[3]) == "giornale";
  const bool limite = argc == 4 && std::string(argv[3]) == "limite";
  if (limite) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit l{rlim_t(std::atol(argv[2])), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &l) != 0) return 7;
  } else {
    vmx::termina_alla_scrittura(giornale ? "/2013AB.db-journal" : "/2013AB.db", std::atoi(argv[2]));
  }
  vmx::Registrazione r{ax, mc};
  if (r.stato() != vmx::OK) return 4;
  for (int i = 0; i < 300; ++i) {
    vmx::RecordWriter w;
    w.testo(QString("nuovo %1").arg(i));
    w.reale(i);
    const QString k = QString("n%1").arg(i, 5, 10, QChar('0'));
    if (vmx::VmxPut(ax, k, w.dati(), vmx::PUT_AGGIUNGI) != vmx::OK || vmx::VmxPut(mc, k, w.dati(), vmx::PUT_AGGIUNGI) != vmx::OK) {
      if (!limite) return 5;
      std::cout << "fallita" << std::endl;
      return 0;
    }
  }
  if (r.commit() != vmx::OK) {
    if (!limite) return 6;
    std::cout << "fallita" << std::endl;
    return 0;
  }
  std::cout << "completa" << std::endl;
  vmx::chiudi_tutto();
  return 0;
}
