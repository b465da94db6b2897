// The start script as the README gives it: it builds the program's target
// alone (the test programs take most of a full build) and starts it on the
// data folder it writes into "rr". The build tool and the package check are
// stand-ins that record what they are asked.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

void scrivi_eseguibile(const QString& percorso, const QByteArray& testo) {
  QDir().mkpath(QFileInfo(percorso).absolutePath());
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(testo);
  f.close();
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

QByteArray contenuto(const QString& percorso) {
  QFile f(percorso);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ScriptAvvio, RunBuildsTheProgramAloneAndStartsIt) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString t = tmp.path();
  const QByteArray registro = QFile::encodeName(t + "/cmake.txt");
  scrivi_eseguibile(t + "/bin/cmake", "#!/bin/sh\necho \"$*\" >> '" + registro + "'\n");
  scrivi_eseguibile(t + "/bin/dpkg-query", "#!/bin/sh\nprintf 'install ok installed'\n");
  scrivi_eseguibile(t + "/build/build.ninja", "");
  scrivi_eseguibile(t + "/build/src/app/tarvo", "#!/bin/sh\necho avviato > '" + QFile::encodeName(t) + "/avviato'\n");

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", t + "/bin:" + env.value("PATH"));
  env.insert("BUILD_DIR", t + "/build");
  env.insert("HOME", t);
  env.remove("TARVO_DATI");
  p.setProcessEnvironment(env);
  p.start("bash", {QStringLiteral(TARVO_SORGENTI "/scripts/run"), t + "/dati"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

  const QList<QByteArray> chiamate = contenuto(t + "/cmake.txt").trimmed().split('\n');
  ASSERT_EQ(chiamate.size(), 1);  // build.ninja is there: no configure
  EXPECT_TRUE(chiamate[0].startsWith("--build " + QFile::encodeName(t) + "/build ")) << chiamate[0].toStdString();
  EXPECT_TRUE(chiamate[0].contains(" --target tarvo")) << chiamate[0].toStdString();
  EXPECT_EQ(contenuto(t + "/avviato"), "avviato\n");
  EXPECT_EQ(contenuto(t + "/build/src/app/rr"), QFile::encodeName(t) + "/dati/\r\n");
}

}  // namespace
}  // namespace tarvo::test
