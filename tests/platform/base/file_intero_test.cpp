#include "platform/base/file_intero.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>

#include "support/disco_piccolo.h"
#include "support/disco_pieno.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvo::test {
namespace {

const QByteArray PRIMA = QByteArrayLiteral("la versione di prima\r\n");
const QByteArray DOPO = QByteArray(4000, 'x') + QByteArrayLiteral("\r\nfine\r\n");

void metti(const QString& percorso, const QByteArray& dati) {
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(dati), dati.size());
}

// The disk fills after `byte` bytes of the new file: a write that does not
// fit fails as on a full disk, the earlier file kept byte for byte and no
// temporary file left; one that fits exactly replaces it.
TEST(FileIntero, DiscoPienoInOgniPunto) {
  struct Caso {
    const char* nome;
    qint64 byte;
    bool scritto;
  };
  const Caso casi[] = {
      {"nessun byte", 0, false},
      {"a metà", DOPO.size() / 2, false},
      {"un byte in meno", DOPO.size() - 1, false},
      {"esattamente la dimensione", DOPO.size(), true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString percorso = dir.filePath("dati.txt");
    metti(percorso, PRIMA);
    for (const bool a_pezzi : {false, true}) {
      SCOPED_TRACE(a_pezzi ? "a pezzi" : "in una volta");
      metti(percorso, PRIMA);
      bool ok = false;
      GuastoScrittura guasto = GuastoScrittura::Altro;
      {
        DiscoPieno pieno(c.byte, QStringLiteral("dati.txt"));
        if (a_pezzi) {
          // Several writes, the last ones refused after the first failure.
          FileIntero f(percorso);
          ASSERT_TRUE(f.apri());
          bool tutti = true;
          for (qsizetype i = 0; i < DOPO.size(); i += 1000) tutti = f.scrivi(DOPO.mid(i, 1000)) && tutti;
          ok = f.concludi();
          EXPECT_EQ(tutti, ok);
          guasto = f.guasto();
          if (!ok) {
            EXPECT_FALSE(f.errore().isEmpty());
          }
        } else {
          ok = scrivi_file_intero(percorso, DOPO, &guasto);
        }
      }
      EXPECT_EQ(ok, c.scritto);
      EXPECT_EQ(guasto, c.scritto ? GuastoScrittura::Nessuno : GuastoScrittura::DiscoPieno);
      EXPECT_EQ(byte_del_file(percorso), c.scritto ? DOPO : PRIMA);
      EXPECT_EQ(nomi_nella_cartella(dir.path()), QStringList{"dati.txt"});
    }
  }
}

// The hook names the file it fills: another file is written as usual.
TEST(FileIntero, DiscoPienoSoloPerIlFileIndicato) {
  QTemporaryDir dir;
  DiscoPieno pieno(0, QStringLiteral("pieno.txt"));
  EXPECT_TRUE(scrivi_file_intero(dir.filePath("altro.txt"), DOPO));
  EXPECT_FALSE(scrivi_file_intero(dir.filePath("pieno.txt"), DOPO));
  EXPECT_EQ(nomi_nella_cartella(dir.path()), QStringList{"altro.txt"});
}

// A file the library made beside the target: put in place, or removed with
// the earlier file kept. A folder that does not sync after the rename is
// told apart: the new file is then the one under the name, the earlier one
// gone, and so says the answer (and FileIntero::posato for a file written
// whole). The control row fails nothing.
TEST(FileIntero, PosaFileIntero) {
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;  // the call that fails (with `codice`, on a path ending with `fine`)
    int codice;
    const char* fine;
    qint64 pieno;  // room left for the new file (-1: no limit)
    EsitoPosa esito;
    GuastoScrittura guasto;
  };
  const Caso casi[] = {
      {"a full disk", ChiamataSistema::Sincronizza, 0, "", DOPO.size() - 1, EsitoPosa::NonPosato,
       GuastoScrittura::DiscoPieno},
      {"the file's sync", ChiamataSistema::Sincronizza, EIO, ".tmp", -1, EsitoPosa::NonPosato, GuastoScrittura::Altro},
      {"the rename", ChiamataSistema::Rinomina, EACCES, "libro.xlsx", -1, EsitoPosa::NonPosato,
       GuastoScrittura::NonScrivibile},
      {"the folder's sync", ChiamataSistema::Sincronizza, EIO, "/cartella", -1, EsitoPosa::NonConfermato,
       GuastoScrittura::Altro},
      {"nothing failed", ChiamataSistema::Sincronizza, 0, "", -1, EsitoPosa::Posato, GuastoScrittura::Nessuno},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir base;
    const QString dir = base.filePath("cartella");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString percorso = dir + "/libro.xlsx", provvisorio = dir + "/libro.xlsx.1.tmp";
    metti(percorso, PRIMA);
    metti(provvisorio, DOPO);
    GuastoScrittura guasto = GuastoScrittura::Nessuno;
    EsitoPosa esito = EsitoPosa::Posato;
    {
      DiscoPieno pieno(c.pieno, QStringLiteral("libro.xlsx"));
      simula_guasto_sistema(c.chiamata, c.codice, QString::fromUtf8(c.fine));
      esito = posa_file_intero(provvisorio, percorso, &guasto);
      simula_guasto_sistema(c.chiamata, 0);
    }
    EXPECT_EQ(esito, c.esito);
    EXPECT_EQ(guasto, c.guasto);
    EXPECT_EQ(byte_del_file(percorso), c.esito == EsitoPosa::NonPosato ? PRIMA : DOPO);
    EXPECT_EQ(nomi_nella_cartella(dir), QStringList{"libro.xlsx"});
    // The same steps for a file written whole.
    if (c.pieno >= 0 || QString::fromUtf8(c.fine) == ".tmp") continue;
    metti(percorso, PRIMA);
    FileIntero f(percorso);
    ASSERT_TRUE(f.apri());
    ASSERT_TRUE(f.scrivi(DOPO));
    simula_guasto_sistema(c.chiamata, c.codice, QString::fromUtf8(c.fine));
    EXPECT_EQ(f.concludi(), c.esito == EsitoPosa::Posato);
    simula_guasto_sistema(c.chiamata, 0);
    EXPECT_EQ(f.posato(), c.esito != EsitoPosa::NonPosato);
    EXPECT_EQ(byte_del_file(percorso), c.esito == EsitoPosa::NonPosato ? PRIMA : DOPO);
    EXPECT_EQ(nomi_nella_cartella(dir), QStringList{"libro.xlsx"});
  }
}

TEST(FileIntero, SostituisceETieneIPermessi) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath("rr");
  ASSERT_TRUE(scrivi_file_intero(percorso, PRIMA));  // a new file
  EXPECT_EQ(byte_del_file(percorso), PRIMA);
  const QFileDevice::Permissions permessi = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(percorso, permessi));
  const QFileDevice::Permissions prima = QFile::permissions(percorso);
  GuastoScrittura guasto = GuastoScrittura::Altro;
  ASSERT_TRUE(scrivi_file_intero(percorso, DOPO, &guasto));
  EXPECT_EQ(guasto, GuastoScrittura::Nessuno);
  EXPECT_EQ(byte_del_file(percorso), DOPO);
  EXPECT_EQ(QFile::permissions(percorso), prima);
  EXPECT_EQ(nomi_nella_cartella(dir.path()), QStringList{"rr"});
  // An empty file is a file too.
  ASSERT_TRUE(scrivi_file_intero(percorso, {}));
  EXPECT_EQ(QFileInfo(percorso).size(), 0);
}

// A FileIntero dropped before concludi takes its temporary file with it.
TEST(FileIntero, NonConclusoNonLasciaNulla) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath("ricm.dat");
  metti(percorso, PRIMA);
  {
    FileIntero f(percorso);
    ASSERT_TRUE(f.apri());
    ASSERT_TRUE(f.scrivi(DOPO));
    EXPECT_EQ(nomi_nella_cartella(dir.path()).size(), 2);
  }
  EXPECT_EQ(byte_del_file(percorso), PRIMA);
  EXPECT_EQ(nomi_nella_cartella(dir.path()), QStringList{"ricm.dat"});
}

// A folder that refuses the write: chmod 0555 for a user, a file system
// mounted read-only for root (whom the mode does not stop).
TEST(FileIntero, CartellaNonScrivibile) {
#ifndef _WIN32
  QTemporaryDir dir;
  DiscoPiccolo disco;
  const bool root = ::geteuid() == 0;
  if (root && !disco.montato()) GTEST_SKIP() << disco.motivo();
  const QString cartella = root ? disco.cartella() : dir.path();
  const QString percorso = QDir(cartella).filePath("www");
  metti(percorso, PRIMA);
  if (root) ASSERT_TRUE(disco.sola_lettura()) << qt_error_string(errno).toStdString();
  else ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), 0555), 0);
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  const bool ok = scrivi_file_intero(percorso, DOPO, &guasto);
  if (!root) ::chmod(QFile::encodeName(cartella).constData(), 0755);
  EXPECT_FALSE(ok);
  EXPECT_EQ(guasto, GuastoScrittura::NonScrivibile);
  EXPECT_EQ(byte_del_file(percorso), PRIMA);
  EXPECT_EQ(nomi_nella_cartella(cartella), QStringList{"www"});
  EXPECT_EQ(testo_scrittura_fallita(percorso, guasto),
            QStringLiteral("Non è possibile scrivere nella cartella %1.").arg(QDir::toNativeSeparators(cartella)));
#else
  GTEST_SKIP();
#endif
}

TEST(FileIntero, TestiDelleScrittureFallite) {
  const QString file = QStringLiteral("/dati/ricm.dat");
  EXPECT_EQ(testo_scrittura_fallita(file, GuastoScrittura::DiscoPieno),
            QStringLiteral("Lo spazio libero su disco non è sufficiente per scrivere il file /dati/ricm.dat."));
  EXPECT_EQ(testo_scrittura_fallita(file, GuastoScrittura::Altro),
            QStringLiteral("Non è stato possibile scrivere il file /dati/ricm.dat."));
}

// An append the disk cannot take whole leaves the file as it was: cut back
// to its earlier bytes, or gone when the append made it. One that fits
// adds every byte.
TEST(FileIntero, AggiuntaInCodaTuttaONiente) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath(QStringLiteral("2026AB--.isx"));
  for (const qint64 byte : {qint64(0), qint64(5)}) {
    DiscoPieno pieno(byte);
    GuastoScrittura guasto = GuastoScrittura::Nessuno;
    EXPECT_FALSE(aggiungi_a_file(percorso, PRIMA, &guasto)) << byte;
    EXPECT_EQ(guasto, GuastoScrittura::DiscoPieno);
    EXPECT_FALSE(QFile::exists(percorso)) << byte;
  }
  ASSERT_TRUE(aggiungi_a_file(percorso, PRIMA));
  for (const qint64 byte : {qint64(0), qint64(5), qint64(DOPO.size() - 1)}) {
    DiscoPieno pieno(byte);
    EXPECT_FALSE(aggiungi_a_file(percorso, DOPO)) << byte;
    EXPECT_EQ(byte_del_file(percorso), PRIMA) << byte;
  }
  {
    DiscoPieno pieno(DOPO.size());
    EXPECT_TRUE(aggiungi_a_file(percorso, DOPO));
  }
  EXPECT_EQ(byte_del_file(percorso), PRIMA + DOPO);
  EXPECT_EQ(nomi_nella_cartella(dir.path()), QStringList{QStringLiteral("2026AB--.isx")});
  EXPECT_FALSE(aggiungi_a_file(dir.filePath(QStringLiteral("manca/x.isx")), PRIMA));
}

#ifndef _WIN32
// On a real full disk: no empty file made, an earlier one kept as it was.
TEST(FileIntero, AggiuntaInCodaSuDiscoPienoVero) {
  DiscoPiccolo disco;
  if (!disco.montato()) GTEST_SKIP() << disco.motivo();
  const QString vecchio = disco.percorso(QStringLiteral("vecchio.isx"));
  metti(vecchio, PRIMA);
  disco.riempi();
  const QString nuovo = disco.percorso(QStringLiteral("nuovo.isx"));
  const QByteArray grande(16 * 1024, 'g');  // past the room left in the last block
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  EXPECT_FALSE(aggiungi_a_file(nuovo, grande, &guasto));
  EXPECT_EQ(guasto, GuastoScrittura::DiscoPieno);
  EXPECT_FALSE(aggiungi_a_file(vecchio, grande));
  EXPECT_EQ(byte_del_file(vecchio), PRIMA);
  EXPECT_EQ(nomi_nella_cartella(disco.cartella()), (QStringList{"riempimento", "vecchio.isx"}));
}
#endif

#ifndef _WIN32
// A real full disk: the write fails, the earlier file stays whole. On it,
// QSaveFile::commit() answers true over a file its flush left short (empty
// with Qt 6.4), which is why no write of ours relies on it alone.
// Only "no such file" (a folder of the path that is not one too) says that
// nothing is there; any other failure of a check is told as such.
TEST(ControlloFile, SoloNessunFileENienteLi) {
  QTemporaryDir dir;
  const QString file = dir.filePath("a.db");
  ASSERT_TRUE(scrivi_file_intero(file, "x"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("cartella"));
  struct Caso {
    QString percorso;
    int simulato;
    Presenza attesa;
    int errore;
  };
  for (const Caso& c : {Caso{file, 0, Presenza::File, 0}, Caso{dir.filePath("cartella"), 0, Presenza::Altro, 0},
                        Caso{dir.filePath("b.db"), 0, Presenza::Assente, 0},
                        Caso{file + "/dentro", 0, Presenza::Assente, 0}, Caso{file, EIO, Presenza::Fallito, EIO},
                        Caso{file, EACCES, Presenza::Fallito, EACCES}, Caso{file, ENOENT, Presenza::Assente, 0}}) {
    SCOPED_TRACE((c.percorso + " " + QString::number(c.simulato)).toStdString());
    if (c.simulato) simula_guasto_sistema(ChiamataSistema::Controlla, c.simulato, "/a.db");
    int errore = -1;
    EXPECT_EQ(controlla_percorso(c.percorso, &errore), c.attesa);
    EXPECT_EQ(errore, c.errore);
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  }
  EXPECT_EQ(testo_controllo_fallito(file),
            "Non è stato possibile controllare il file " + QDir::toNativeSeparators(file) + ".");
}

// A folder's listing is whole, hidden names too, or it fails with nothing.
TEST(ControlloFile, UnElencoInteroONiente) {
  QTemporaryDir dir;
  for (const char* f : {"b.db", ".a", "c.db"}) ASSERT_TRUE(scrivi_file_intero(dir.filePath(f), "x"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
  QStringList nomi;
  ASSERT_TRUE(elenca_cartella(dir.path(), nomi));
  EXPECT_EQ(nomi, QStringList({".a", "b.db", "c.db", "d"}));
  simula_guasto_sistema(ChiamataSistema::Elenca, EIO, dir.path());
  EXPECT_FALSE(elenca_cartella(dir.path(), nomi));
  simula_guasto_sistema(ChiamataSistema::Elenca, 0);
  EXPECT_TRUE(nomi.isEmpty());
  EXPECT_FALSE(elenca_cartella(dir.filePath("manca"), nomi));
}

// A file appended to that cannot be checked is never taken for one the call
// makes (and would remove after a failure): it stays as it was.
TEST(FileIntero, AggiuntaAUnFileCheNonSiControllaLoLasciaComEra) {
  QTemporaryDir dir;
  const QString file = dir.filePath("registro.isx");
  ASSERT_TRUE(aggiungi_a_file(file, "riga 1\n"));
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "/registro.isx");
  simula_disco_pieno(0, "registro.isx");
  GuastoScrittura guasto{};
  EXPECT_FALSE(aggiungi_a_file(file, "riga 2\n", &guasto));
  simula_disco_pieno(-1);
  simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("riga 1\n"));
}

// The operations log appended to with one of its calls failing: the size
// of the log (taken before the append), a write, the sync, the close, the
// cut back after a failed write. Each fails the append and leaves the log
// exactly as it was; only a cut back that fails leaves bytes, and then the
// failure told is the cut back's own. A log the append makes is gone again.
TEST(FileIntero, UnAggiuntaFallitaLasciaIlRegistroComEra) {
  QTemporaryDir dir;
  const QString registro = dir.filePath(QStringLiteral("registro.isx"));
  const QByteArray riga = QByteArrayLiteral("una nuova voce del registro\r\n");
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    int codice;     // 0: the call does not fail
    qint64 pieno;   // the disk full after these bytes (negative: never)
    bool fatto;
    GuastoScrittura guasto;
    QByteArray dopo;  // the log after it
  } casi[] = {
      {"nothing fails", ChiamataSistema::Dimensione, 0, -1, true, GuastoScrittura::Nessuno, PRIMA + riga},
      {"the size fails", ChiamataSistema::Dimensione, EIO, -1, false, GuastoScrittura::Altro, PRIMA},
      {"the write finds no room", ChiamataSistema::Scrivi, ENOSPC, -1, false, GuastoScrittura::DiscoPieno, PRIMA},
      {"the write fails", ChiamataSistema::Scrivi, EIO, -1, false, GuastoScrittura::Altro, PRIMA},
      {"the disk fills mid-way", ChiamataSistema::Dimensione, 0, 5, false, GuastoScrittura::DiscoPieno, PRIMA},
      {"the sync fails", ChiamataSistema::Sincronizza, EIO, -1, false, GuastoScrittura::Altro, PRIMA},
      {"the close fails", ChiamataSistema::Chiudi, EIO, -1, false, GuastoScrittura::Altro, PRIMA},
      {"the cut back fails, nothing written", ChiamataSistema::Ridimensiona, EIO, 0, false, GuastoScrittura::Altro,
       PRIMA},
      {"the cut back fails after 5 bytes", ChiamataSistema::Ridimensiona, EACCES, 5, false,
       GuastoScrittura::NonScrivibile, PRIMA + riga.left(5)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    metti(registro, PRIMA);
    if (c.codice) simula_guasto_sistema(c.chiamata, c.codice, QStringLiteral("registro.isx"));
    if (c.pieno >= 0) simula_disco_pieno(c.pieno, QStringLiteral("registro.isx"));
    GuastoScrittura guasto = GuastoScrittura::Nessuno;
    EXPECT_EQ(aggiungi_a_file(registro, riga, &guasto), c.fatto);
    simula_guasto_sistema(c.chiamata, 0);
    simula_disco_pieno(-1);
    EXPECT_EQ(guasto, c.guasto);
    EXPECT_EQ(byte_del_file(registro), c.dopo);
    EXPECT_EQ(nomi_nella_cartella(dir.path()), QStringList{"registro.isx"});
  }
  // A log the append would make: gone again when its size cannot be told.
  ASSERT_TRUE(QFile::remove(registro));
  simula_guasto_sistema(ChiamataSistema::Dimensione, EIO, QStringLiteral("registro.isx"));
  EXPECT_FALSE(aggiungi_a_file(registro, riga));
  simula_guasto_sistema(ChiamataSistema::Dimensione, 0);
  EXPECT_TRUE(nomi_nella_cartella(dir.path()).isEmpty());
}

TEST(FileIntero, DiscoPienoVero) {
  DiscoPiccolo disco;
  if (!disco.montato()) GTEST_SKIP() << disco.motivo();
  const QString percorso = disco.percorso(QStringLiteral("comunicazione.txt"));
  metti(percorso, PRIMA);
  disco.riempi();
  const QByteArray grande(16 * 1024, 'g');
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  EXPECT_FALSE(scrivi_file_intero(percorso, grande, &guasto));
  EXPECT_EQ(guasto, GuastoScrittura::DiscoPieno);
  EXPECT_EQ(byte_del_file(percorso), PRIMA);
  EXPECT_EQ(nomi_nella_cartella(disco.cartella()), (QStringList{"comunicazione.txt", "riempimento"}));

  // What QSaveFile alone would have said over the same disk.
  const QString altro = disco.percorso(QStringLiteral("altro.txt"));
  QSaveFile s(altro);
  bool salvato = false;
  if (s.open(QIODevice::WriteOnly)) {
    s.write(grande);
    salvato = s.commit();
  }
  if (salvato) {
    EXPECT_NE(byte_del_file(altro), grande) << "QSaveFile answered true and wrote the whole file";
  }
}
#endif

}  // namespace
}  // namespace tarvo::test
