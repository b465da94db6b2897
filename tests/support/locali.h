// The system locales a machine may run the program under: the C locale of a
// fresh installation and the Italian one. A test runs the same typing under
// each, set as Qt's default locale as a program that never chose its formats
// would have it, and compares what was stored.
#pragma once

#include <QLocale>
#include <vector>

namespace tarvo::test {

inline std::vector<QLocale> locali_di_sistema() { return {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}; }

}  // namespace tarvo::test
