// A station of its own process for the tests of stations whose locks do not
// reach each other. Arguments: the archive's base name, then (optionally) a
// folder where this process keeps its locks apart from every other process's
// (as through a share mounted without locks), then any of:
//   --macchina=<name>  its entries name that machine (a station of another PC)
//   --scarto=<s>       and carry times s seconds off this machine's clock
//   --risposta=si|no   asked whether a station that gives no sign of life is
//                      off, it answers so (without it nothing is asked); each
//                      question is first written as a line "? <station>".
//   --propria=<t>:<n>  key n of the archive t is an own key of the program
//                      (vmx::imposta_chiavi_proprie)
// It answers the status of its open on the first line; then each line
// "registra <key>" is a registration writing a record under the key,
// answered with the status of its begin or commit. It ends when its input
// ends.
#include <iostream>
#include <string>
#include <vector>

#include "platform/recman/blocchi.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

int main(int argc, char** argv) {
  QStringList posizionali;
  QString macchina, risposta;
  qint64 scarto = 0;
  std::vector<vmx::ChiavePropria> proprie;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromUtf8(argv[i]);
    if (a.startsWith("--macchina=")) macchina = a.mid(11);
    else if (a.startsWith("--scarto=")) scarto = a.mid(9).toLongLong();
    else if (a.startsWith("--risposta=")) risposta = a.mid(11);
    else if (a.startsWith("--propria=")) proprie.push_back({a.mid(10).section(':', 0, 0), a.section(':', 1).toInt()});
    else posizionali << a;
  }
  if (posizionali.size() != 1 && posizionali.size() != 2) return 2;
  if (posizionali.size() == 2) vmx::blocchi_privati(posizionali[1]);
  vmx::postazione_simulata(macchina, scarto);
  vmx::imposta_chiavi_proprie(proprie);
  if (!risposta.isEmpty())
    vmx::imposta_domanda_postazione([risposta](const QString& postazione) {
      std::cout << "? " << postazione.toStdString() << std::endl;
      return risposta == "si";
    });
  vmx::Handle h = 0;
  const vmx::Status aperto = vmx::VmxOpen(posizionali[0], 0, 3, h, QString());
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
