// The zip the backup writes is done only when libzip says so and the file
// read back through the file layer is whole: a zip that cannot be opened,
// sized or read there is not done.
#include <cerrno>

#include <QFile>
#include <QTemporaryDir>

#include "maintenance/zip_backup.h"
#include "platform/base/file_intero.h"

namespace tarvo::test {
namespace {

TEST(ScriviZip, DoneOnlyWhenTheZipReadsBackWhole) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString dentro = d.filePath("2025AB.db");
  {
    QFile f(dentro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'x'));
  }
  const QString zip = d.filePath("prova.zip");
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    int errore;  // 0: nothing fails
    int atteso;
  } casi[] = {
      {"nothing failed", ChiamataSistema::Apri, 0, 0},
      {"the zip does not open", ChiamataSistema::Apri, EIO, 4},
      {"its size is not told", ChiamataSistema::Dimensione, EIO, 4},
      {"its end does not read", ChiamataSistema::Leggi, EIO, 4},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (c.errore) simula_guasto_sistema(c.chiamata, c.errore, "/prova.zip");
    EXPECT_EQ(scrivi_zip(zip, {{dentro, "Dati/2025AB.db"}}, {}), c.atteso);
    simula_guasto_sistema(c.chiamata, 0);
    EXPECT_TRUE(zip_apribile(zip)) << "libzip's own file is left as it wrote it";
  }
}

}  // namespace
}  // namespace tarvo::test
