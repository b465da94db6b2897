#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "core/ui/avviatore_qt.h"
#include "platform/base/file_intero.h"

namespace tarvo {
namespace {

// A path whose check fails is neither opened as a file nor handed to the
// desktop as a link: nothing is started, and the caller is told.
TEST(AvviatoreQt, APathThatCouldNotBeCheckedOpensAsNothing) {
  QTemporaryDir cartella;
  const QString file = cartella.filePath(QStringLiteral("stampa.pdf"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, QStringLiteral("stampa.pdf"), 1, 0);
  AvviatoreQt avviatore;
  EXPECT_FALSE(avviatore.apri(file));
  simula_guasto_sistema(ChiamataSistema::Controlla, 0);
}

}  // namespace
}  // namespace tarvo
