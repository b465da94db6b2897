// The installation mode of this workstation as the "Rete" tab of the
// parameters window shows and edits it: single-user, or a network
// workstation whose data folder is the program's folder on the server.
#pragma once

#include <QString>

namespace tarvo {

// The name of our executable that the chosen server path must end with:
// "tarvo.exe" on Windows, "tarvo" elsewhere.
QString nome_eseguibile();

// What the "Rete" tab holds: the option chosen and the path shown in Label29
// (the program's executable on the server).
struct SchedaRete {
  bool rete = false;
  QString percorso;
};

// The tab for the first line of "rr": an empty line or exactly "mono"
// (case-sensitive) is single-user with an empty path; any other line is the
// data folder, shown immediately followed by the executable's name (no
// separator added). Refuses nothing.
SchedaRete scheda_da_riga_rr(const QString& riga);

// The check made before anything is saved: true for single-user, or when the
// path's last characters, in upper case, are the executable's name in upper
// case. An empty or too short path fails.
bool rete_valida(const SchedaRete& scheda);

// The line to write into "rr": "mono" for single-user, otherwise the path
// without the executable's name (the folder with its trailing separator, as
// chosen). Call only after rete_valida.
QString riga_rr_da_scheda(const SchedaRete& scheda);

}  // namespace tarvo
