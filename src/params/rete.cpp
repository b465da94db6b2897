/*
 * Converts the line of "rr" to the tab's values and back. The executable's name is appended for
 * display and cut off again for storing, with the check in between.
 */
#include "params/rete.h"

namespace tarvo {

QString nome_eseguibile() {
#ifdef Q_OS_WIN
  return QStringLiteral("tarvo.exe");
#else
  return QStringLiteral("tarvo");
#endif
}

SchedaRete scheda_da_riga_rr(const QString& riga) {
  SchedaRete s;
  if (riga.isEmpty() || riga == QLatin1String("mono")) return s;
  s.rete = true;
  s.percorso = riga + nome_eseguibile();
  return s;
}

bool rete_valida(const SchedaRete& scheda) {
  if (!scheda.rete) return true;
  const QString nome = nome_eseguibile().toUpper();
  if (scheda.percorso.size() < nome.size()) return false;
  return scheda.percorso.right(nome.size()).toUpper() == nome;
}

QString riga_rr_da_scheda(const SchedaRete& scheda) {
  if (!scheda.rete) return QStringLiteral("mono");
  // Cuts by length alone, so a path not ending in the name would lose part of its folder.
  return scheda.percorso.left(scheda.percorso.size() - nome_eseguibile().size());
}

}  // namespace tarvo
