// The list of moves of an operation on whole files (".sostituzioni-tarvo")
// written by hand, as a station, of this version or an earlier one, leaves
// it in its folder: its lines, then the line that says it is whole.
#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace tarvo::test {

// Writes `righe` ("lavoro\t…\n", "concluso\tfatto\n", "sposta\t<from>\t<to>\n",
// names relative to the list's folder) into the list `file`, whole. True
// when written.
[[nodiscard]] inline bool scrivi_elenco_mosse(const QString& file, const QByteArray& righe) {
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray tutto = righe + "fine\t" + QCryptographicHash::hash(righe, QCryptographicHash::Sha1).toHex() + '\n';
  return f.write(tutto) == tutto.size();
}

}  // namespace tarvo::test
