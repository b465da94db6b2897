/*
 * Runs FileAperto and the free functions for renaming, folders, tree removal and free space
 * against real files in a temporary directory. Failures come from simula_guasto_sistema, which
 * arms an error code for one kind of system call on a path with a given ending; the next matching
 * call fails with that code and uses it up. Each fault is therefore armed just before the call it
 * is meant for, and a repeat of that call goes through without disarming. The tests then compare
 * the answer, the error code and often the bytes left on disk, which are read back through plain
 * QFile rather than the code under test.
 */
#include "platform/base/file_aperto.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

namespace tarvo::test {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts in its own empty directory,
// which QTemporaryDir deletes with the fixture.
class FileApertoProva : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // The hook's state lives outside the fixture; code 0 makes no call fail, so an open fault left
  // unspent does not reach the next test.
  void TearDown() override { simula_guasto_sistema(ChiamataSistema::Apri, 0); }
  QString p(const QString& nome) const { return dir_.filePath(nome); }
  // A failed ASSERT here leaves only this helper, not the calling test. The QFile closes on
  // return, so the bytes are in the file before the next step.
  void metti(const QString& nome, const QByteArray& dati) {
    QFile f(p(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dati), dati.size());
  }
  // The marker keeps a file that cannot be opened from passing for an empty one.
  QByteArray contenuto(const QString& nome) {
    QFile f(p(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
  }
  QTemporaryDir dir_;
};

// Three megabytes and a bit: more than one read or write of the system.
QByteArray grande() {
  QByteArray b(3 * (1 << 20) + 17, 'x');
  // A changing letter every 4093 bytes ('a' at 0, 'l' at 4093, since 4093 % 26 is 11) makes a
  // lost, repeated or swapped block show up in the comparison, which a uniform fill would hide.
  for (qsizetype i = 0; i < b.size(); i += 4093) b[i] = char('a' + i % 26);
  return b;
}

TEST_F(FileApertoProva, LeggeFinoAllaFineDettaDalSistemaEDaLaDimensioneDalDescrittore) {
  const QByteArray dati = grande();
  metti("a.dat", dati);
  FileAperto f;
  int e = 0;
  ASSERT_EQ(f.apri(p("a.dat"), ModoApertura::Lettura, &e), EsitoAperturaFile::Aperto);
  qint64 n = -1;
  ASSERT_TRUE(f.dimensione(n));
  EXPECT_EQ(n, dati.size());
  QByteArray letti;
  ASSERT_TRUE(f.leggi_tutto(letti));
  EXPECT_EQ(letti, dati);
  bool fine = false;
  QByteArray resto;
  // Reading past the last byte succeeds and reports the end through `fine`; a false return is kept
  // for real failures.
  ASSERT_TRUE(f.leggi(resto, 10, fine));
  EXPECT_TRUE(fine);
  EXPECT_TRUE(f.chiudi());
  EXPECT_EQ(f.apri(p("manca"), ModoApertura::Lettura, &e), EsitoAperturaFile::Assente);
  // Crea makes the file but not its folder, so a missing parent is answered as Assente even in a
  // creating mode.
  EXPECT_EQ(f.apri(p("manca/dentro"), ModoApertura::Crea, &e), EsitoAperturaFile::Assente);
  metti("c.dat", "c");
  // CreaNuovo refuses a name already taken instead of opening the file there.
  EXPECT_EQ(f.apri(p("c.dat"), ModoApertura::CreaNuovo, &e), EsitoAperturaFile::Fallito);
  EXPECT_EQ(e, EEXIST);
}

// A size, a read or an open that fails is a failure with its error, never
// 0, the end of the file or "not there".
TEST_F(FileApertoProva, UnaChiamataFallitaNonEMaiUnaRisposta) {
  metti("a.dat", "abcdef");
  for (const int codice : {EIO, EACCES, EMFILE, ESTALE}) {
    SCOPED_TRACE(codice);
    FileAperto f;
    int e = 0;
    simula_guasto_sistema(ChiamataSistema::Apri, codice, "a.dat");
    EXPECT_EQ(f.apri(p("a.dat"), ModoApertura::Lettura, &e), EsitoAperturaFile::Fallito);
    EXPECT_EQ(e, codice);
    // The fault was spent by the open above, so the same call now reaches the real file.
    ASSERT_EQ(f.apri(p("a.dat"), ModoApertura::Lettura, &e), EsitoAperturaFile::Aperto);
    simula_guasto_sistema(ChiamataSistema::Dimensione, codice, "a.dat");
    qint64 n = 99;
    EXPECT_FALSE(f.dimensione(n, &e));
    EXPECT_EQ(e, codice);
    simula_guasto_sistema(ChiamataSistema::Leggi, codice, "a.dat");
    // Starts non-empty to prove that a failed read clears the buffer, leaving no stale bytes to be
    // taken for content.
    QByteArray letti = "x";
    EXPECT_FALSE(f.leggi_tutto(letti, &e));
    EXPECT_TRUE(letti.isEmpty());
    EXPECT_EQ(e, codice);
    simula_guasto_sistema(ChiamataSistema::Chiudi, codice, "a.dat");
    EXPECT_FALSE(f.chiudi(&e));
    // A close that reports an error still gives up the file: the object is no longer open
    // afterwards.
    EXPECT_FALSE(f.aperto());
  }
  // An open of a file not there through the hook's ENOENT is "not there".
  FileAperto f;
  simula_guasto_sistema(ChiamataSistema::Apri, ENOENT, "a.dat");
  EXPECT_EQ(f.apri(p("a.dat"), ModoApertura::Lettura), EsitoAperturaFile::Assente);
}

TEST_F(FileApertoProva, ScriveRidimensionaESincronizzaOgniRispostaTenuta) {
  FileAperto f;
  ASSERT_EQ(f.apri(p("b.dat"), ModoApertura::Crea), EsitoAperturaFile::Aperto);
  ASSERT_TRUE(f.scrivi(QByteArray("0123456789")));
  ASSERT_TRUE(f.ridimensiona(4));
  // The ten bytes were cut to "0123", so the position is put at the new end; a write still at
  // offset 10 would leave a gap before "AB".
  ASSERT_TRUE(f.posiziona(4));
  ASSERT_TRUE(f.scrivi(QByteArray("AB")));
  int e = 0;
  simula_guasto_sistema(ChiamataSistema::Scrivi, ENOSPC, "b.dat");
  EXPECT_FALSE(f.scrivi(QByteArray("zz"), &e));
  EXPECT_EQ(e, ENOSPC);
  simula_guasto_sistema(ChiamataSistema::Ridimensiona, EIO, "b.dat");
  EXPECT_FALSE(f.ridimensiona(0, &e));
  EXPECT_EQ(e, EIO);
  simula_guasto_sistema(ChiamataSistema::Sincronizza, EIO, "b.dat");
  EXPECT_FALSE(f.sincronizza(&e));
  ASSERT_TRUE(f.sincronizza());
  ASSERT_TRUE(f.chiudi());
  // The refused write of "zz" and the refused resize to 0 both left the content alone.
  EXPECT_EQ(contenuto("b.dat"), "0123AB");
  ASSERT_EQ(f.apri(p("b.dat"), ModoApertura::Aggiungi), EsitoAperturaFile::Aperto);
  ASSERT_TRUE(f.scrivi(QByteArray("!")));
  ASSERT_TRUE(f.chiudi());
  // Opening with Sostituisci is enough to empty the file; nothing is written before the close.
  ASSERT_EQ(f.apri(p("b.dat"), ModoApertura::Sostituisci), EsitoAperturaFile::Aperto);
  ASSERT_TRUE(f.chiudi());
  EXPECT_EQ(contenuto("b.dat"), "");
}

TEST_F(FileApertoProva, RinominaSoloColSistemaECartelleFatteORifiutate) {
  metti("uno", "1");
  metti("due", "2");
  int e = 0;
  // With false as third argument an existing target is refused with EEXIST; with true, as further
  // down, it is replaced.
  EXPECT_FALSE(rinomina_file(p("uno"), p("due"), false, &e));
  EXPECT_EQ(e, EEXIST);
#ifndef _WIN32
  // A link that leads nowhere is a name there all the same.
  ASSERT_TRUE(QFile::link(p("nessuno"), p("rotto")));
  EXPECT_FALSE(rinomina_file(p("uno"), p("rotto"), false, &e));
  EXPECT_EQ(e, EEXIST);
  EXPECT_EQ(contenuto("uno"), "1");
#endif
  ASSERT_TRUE(rinomina_file(p("uno"), p("tre"), false, &e));
  EXPECT_EQ(contenuto("tre"), "1");
  // Puts "uno" back, since the steps below rename it again.
  ASSERT_TRUE(rinomina_file(p("tre"), p("uno"), false, &e));
  // The ending matches the rename's target, not its source.
  simula_guasto_sistema(ChiamataSistema::Rinomina, EIO, "due");
  EXPECT_FALSE(rinomina_file(p("uno"), p("due"), true, &e));
  EXPECT_EQ(e, EIO);
  EXPECT_EQ(contenuto("uno"), "1");  // never a copy in the rename's place
  EXPECT_EQ(contenuto("due"), "2");
  ASSERT_TRUE(rinomina_file(p("uno"), p("due"), true));
  EXPECT_EQ(contenuto("due"), "1");
  EXPECT_EQ(controlla_percorso(p("uno")), Presenza::Assente);

  // True makes the missing parents too; with false, a missing parent is ENOENT, as "x/y" shows
  // below.
  ASSERT_TRUE(crea_cartella(p("a/b/c"), true));
  EXPECT_EQ(e_cartella(p("a/b/c")), Risposta::Si);
  EXPECT_TRUE(crea_cartella(p("a/b/c"), false));  // already there
  EXPECT_FALSE(crea_cartella(p("x/y"), false, &e));
  EXPECT_EQ(e, ENOENT);
  EXPECT_FALSE(crea_cartella(p("due/z"), true, &e));  // a file in the way
  simula_guasto_sistema(ChiamataSistema::Crea, ENOSPC, "a/d");
  EXPECT_FALSE(crea_cartella(p("a/d"), false, &e));
  EXPECT_EQ(e, ENOSPC);
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "a/e");
  EXPECT_FALSE(crea_cartella(p("a/e"), false, &e));
  EXPECT_EQ(e, EIO);
  // The failed check stopped the call before any folder was made.
  EXPECT_EQ(e_cartella(p("a/e")), Risposta::No);

  metti("a/b/c/f.txt", "f");
  simula_guasto_sistema(ChiamataSistema::Rimuovi, EIO, "f.txt");
  // One file that cannot be removed fails the whole call and leaves the root folder, so the
  // removal can simply be run again.
  EXPECT_FALSE(rimuovi_albero(p("a"), &e));
  EXPECT_EQ(e_cartella(p("a")), Risposta::Si);
  ASSERT_TRUE(rimuovi_albero(p("a")));
  EXPECT_EQ(controlla_percorso(p("a")), Presenza::Assente);
  // A tree already gone counts as removed.
  EXPECT_TRUE(rimuovi_albero(p("a")));

  qint64 libero = -1;
  ASSERT_TRUE(spazio_libero(dir_.path(), libero));
  EXPECT_GT(libero, 0);
  // The free space query fails through the same Controlla kind as the path checks, here matched on
  // the directory's full path.
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, dir_.path());
  EXPECT_FALSE(spazio_libero(dir_.path(), libero, &e));
  EXPECT_EQ(e, EIO);
}

}  // namespace
}  // namespace tarvo::test
