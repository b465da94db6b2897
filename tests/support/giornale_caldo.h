// The four ways a database file can meet a station: one it may write or
// only read, with or without a registration that a station killed in its
// commit left half done (a hot journal); and the killed station itself.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarvo::test {

struct CasoSolaLettura {
  const char* nome;
  bool sola_lettura;    // the read-write open refused (vmx::simula_sola_lettura)
  bool giornale_caldo;  // a station killed in its commit left a hot journal
};

inline constexpr CasoSolaLettura CASI_SOLA_LETTURA[] = {{"writable", false, false},
                                                        {"writable, hot journal", false, true},
                                                        {"read only", true, false},
                                                        {"read only, hot journal", true, true}};

// Runs the killed-station helper `helper` with `argomenti`: true when it
// ended killed, as it must to leave its hot journal.
[[nodiscard]] inline bool stazione_uccisa(const char* helper, const QStringList& argomenti) {
  QProcess p;
  p.start(QString::fromLocal8Bit(helper), argomenti);
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::CrashExit;
}

}  // namespace tarvo::test
