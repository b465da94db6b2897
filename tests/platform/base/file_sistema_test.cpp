#include "platform/base/file_sistema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tarvo::test {
namespace {

// A folder with a file "a.txt" (3 bytes), a file "B.DAT", a folder "sotto"
// and, off Windows, a link "rotto" that leads nowhere.
class CartellaProva : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    scrivi("a.txt", "abc");
    scrivi("B.DAT", "");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sotto"));
#ifndef _WIN32
    ASSERT_EQ(::symlink("nessuno", QFile::encodeName(p("rotto")).constData()), 0);
#endif
  }
  void TearDown() override { simula_guasto_sistema(ChiamataSistema::Controlla, 0); }
  QString p(const QString& nome) const { return dir_.filePath(nome); }
  void scrivi(const QString& nome, const QByteArray& dati) {
    QFile f(p(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dati), dati.size());
  }
  QTemporaryDir dir_;
};

TEST_F(CartellaProva, OgniControlloDistingueIlNienteDalGuasto) {
  DatiPercorso d;
  EXPECT_EQ(controlla_percorso(p("a.txt"), d), Presenza::File);
  EXPECT_FALSE(d.cartella);
  EXPECT_EQ(d.dimensione, 3);
  EXPECT_TRUE(d.modificato.isValid());
  EXPECT_EQ(d.modificato.timeSpec(), Qt::UTC);
  EXPECT_EQ(controlla_percorso(p("sotto"), d), Presenza::Altro);
  EXPECT_TRUE(d.cartella);
  EXPECT_EQ(controlla_percorso(p("manca"), d), Presenza::Assente);
  EXPECT_EQ(controlla_percorso(p("a.txt/dentro"), d), Presenza::Assente);  // a file in the path: ENOTDIR
  EXPECT_EQ(e_cartella(p("sotto")), Risposta::Si);
  EXPECT_EQ(e_cartella(p("a.txt")), Risposta::No);
  EXPECT_EQ(e_cartella(p("manca")), Risposta::No);
#ifndef _WIN32
  // A link that leads nowhere: not there for what it leads to, there as a name.
  EXPECT_EQ(controlla_percorso(p("rotto"), d), Presenza::Assente);
  EXPECT_EQ(controlla_voce(p("rotto"), &d), Presenza::Altro);
  EXPECT_TRUE(d.collegamento);
#endif
  EXPECT_EQ(controlla_voce(p("manca")), Presenza::Assente);

  // The same questions with the check failed: never "not there", "no" or "a file".
  for (const int codice : {EIO, EACCES}) {
    SCOPED_TRACE(codice);
    int errore = 0;
    simula_guasto_sistema(ChiamataSistema::Controlla, codice, "a.txt", 1, 0);
    EXPECT_EQ(controlla_percorso(p("a.txt"), d, &errore), Presenza::Fallito);
    EXPECT_EQ(errore, codice);
    EXPECT_EQ(controlla_voce(p("a.txt"), nullptr, &errore), Presenza::Fallito);
    EXPECT_EQ(e_cartella(p("a.txt"), &errore), Risposta::Fallita);
    EXPECT_EQ(scrivibile(p("a.txt"), &errore), Risposta::Fallita);
    EXPECT_EQ(errore, codice);
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  }
  // "No such file" from the hook is not there, as from the system.
  simula_guasto_sistema(ChiamataSistema::Controlla, ENOENT, "a.txt");
  EXPECT_EQ(controlla_percorso(p("a.txt"), d), Presenza::Assente);
}

TEST_F(CartellaProva, ScrivibileSiNoONonSiSa) {
  EXPECT_EQ(scrivibile(p("a.txt")), Risposta::Si);
  EXPECT_EQ(scrivibile(dir_.path()), Risposta::Si);
  EXPECT_EQ(scrivibile(p("manca")), Risposta::No);
#ifndef _WIN32
  if (::geteuid() != 0) {
    ASSERT_TRUE(QFile::setPermissions(p("a.txt"), QFile::ReadOwner));
    EXPECT_EQ(scrivibile(p("a.txt")), Risposta::No);
  }
#endif
}

TEST_F(CartellaProva, UnElencoFiltratoInteroONiente) {
  QStringList nomi;
  ASSERT_TRUE(elenca_cartella(dir_.path(), nomi, {}, VociCartella::File));
  EXPECT_EQ(nomi, (QStringList{"B.DAT", "a.txt"}));
  ASSERT_TRUE(elenca_cartella(dir_.path(), nomi, {"*.dat", "*.TXT"}, VociCartella::File));  // case ignored
  EXPECT_EQ(nomi, (QStringList{"B.DAT", "a.txt"}));
  ASSERT_TRUE(elenca_cartella(dir_.path(), nomi, {}, VociCartella::Cartelle));
  EXPECT_EQ(nomi, QStringList{"sotto"});
  ASSERT_TRUE(elenca_cartella(dir_.path(), nomi, {"s*"}, VociCartella::Tutte));
  EXPECT_EQ(nomi, QStringList{"sotto"});

  // The listing failed, or the kind of one entry could not be checked: no part.
  int errore = 0;
  simula_guasto_sistema(ChiamataSistema::Elenca, EIO, QDir(dir_.path()).dirName());
  EXPECT_FALSE(elenca_cartella(dir_.path(), nomi, {}, VociCartella::Tutte, &errore));
  EXPECT_TRUE(nomi.isEmpty());
  EXPECT_EQ(errore, EIO);
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "B.DAT");
  EXPECT_FALSE(elenca_cartella(dir_.path(), nomi, {}, VociCartella::File, &errore));
  EXPECT_TRUE(nomi.isEmpty());
  EXPECT_EQ(errore, EIO);
  // A folder that is not there is no empty folder.
  EXPECT_FALSE(elenca_cartella(p("manca"), nomi, {}, VociCartella::Tutte, &errore));
  EXPECT_EQ(errore, ENOENT);
}

TEST_F(CartellaProva, LetturaEAperturaConTreEsiti) {
  QByteArray dati;
  int errore = 0;
  EXPECT_EQ(leggi_file(p("a.txt"), dati), EsitoLetturaFile::Letto);
  EXPECT_EQ(dati, "abc");
  EXPECT_EQ(leggi_file(p("B.DAT"), dati), EsitoLetturaFile::Letto);
  EXPECT_TRUE(dati.isEmpty());
  EXPECT_EQ(leggi_file(p("manca"), dati), EsitoLetturaFile::Assente);
  EXPECT_EQ(leggi_file(p("sotto"), dati, &errore), EsitoLetturaFile::Fallito);  // a folder is no file not there
  EXPECT_EQ(leggi_file(p("a.txt"), dati, &errore, 2), EsitoLetturaFile::Fallito);
  EXPECT_TRUE(dati.isEmpty());
  EXPECT_EQ(errore, EFBIG);

  struct Caso {
    ChiamataSistema chiamata;
    int codice;
  };
  for (const Caso& c : {Caso{ChiamataSistema::Apri, EIO}, Caso{ChiamataSistema::Apri, EACCES},
                        Caso{ChiamataSistema::Leggi, EIO}}) {
    SCOPED_TRACE(int(c.chiamata));
    dati = "x";
    simula_guasto_sistema(c.chiamata, c.codice, "a.txt");
    EXPECT_EQ(leggi_file(p("a.txt"), dati, &errore), EsitoLetturaFile::Fallito);
    EXPECT_EQ(errore, c.codice);
    EXPECT_TRUE(dati.isEmpty());
  }
}

// A file read in several reads: one that fails mid-way, or a size the
// system does not tell, is a failed read, never a shorter file.
TEST_F(CartellaProva, UnaLetturaCheFallisceAMetaNonELaFine) {
  QByteArray grande(3 * 1024 * 1024 + 7, 'g');
  for (qsizetype i = 0; i < grande.size(); i += 4099) grande[i] = char('a' + i % 26);
  scrivi("grande.dat", grande);
  QByteArray dati;
  ASSERT_EQ(leggi_file(p("grande.dat"), dati), EsitoLetturaFile::Letto);
  EXPECT_EQ(dati, grande);
  struct Caso {
    ChiamataSistema chiamata;
    int n;
  };
  for (const Caso& c : {Caso{ChiamataSistema::Dimensione, 1}, Caso{ChiamataSistema::Leggi, 2},
                        Caso{ChiamataSistema::Leggi, 4}}) {
    SCOPED_TRACE(int(c.chiamata) * 10 + c.n);
    simula_guasto_sistema(c.chiamata, EIO, "grande.dat", c.n);
    int errore = 0;
    EXPECT_EQ(leggi_file(p("grande.dat"), dati, &errore), EsitoLetturaFile::Fallito);
    simula_guasto_sistema(c.chiamata, 0);
    EXPECT_EQ(errore, EIO);
    EXPECT_TRUE(dati.isEmpty());
  }
}

TEST_F(CartellaProva, RimozioneConTreEsiti) {
  int errore = 0;
  EXPECT_EQ(rimuovi_file(p("a.txt")), EsitoRimozione::Rimosso);
  EXPECT_EQ(rimuovi_file(p("a.txt")), EsitoRimozione::Assente);
  EXPECT_EQ(rimuovi_file(p("sotto"), &errore), EsitoRimozione::Fallito);  // a folder is no file
  EXPECT_TRUE(QDir(p("sotto")).exists());
  simula_guasto_sistema(ChiamataSistema::Rimuovi, EIO, "B.DAT");
  EXPECT_EQ(rimuovi_file(p("B.DAT"), &errore), EsitoRimozione::Fallito);
  EXPECT_EQ(errore, EIO);
  EXPECT_TRUE(QFile::exists(p("B.DAT")));
  EXPECT_EQ(rimuovi_file(p("B.DAT")), EsitoRimozione::Rimosso);

  scrivi("sotto/x", "1");
  EXPECT_EQ(rimuovi_cartella(p("sotto"), &errore), EsitoRimozione::Fallito);  // not empty
  EXPECT_EQ(rimuovi_file(p("sotto/x")), EsitoRimozione::Rimosso);
  simula_guasto_sistema(ChiamataSistema::Rimuovi, EIO, "sotto");
  EXPECT_EQ(rimuovi_cartella(p("sotto")), EsitoRimozione::Fallito);
  EXPECT_EQ(rimuovi_cartella(p("sotto")), EsitoRimozione::Rimosso);
  EXPECT_EQ(rimuovi_cartella(p("sotto")), EsitoRimozione::Assente);
}

}  // namespace
}  // namespace tarvo::test
