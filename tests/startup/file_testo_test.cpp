#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "core/base/globali.h"
#include "startup/avvio.h"

#include "platform/base/file_sistema.h"
#include "startup/file_testo.h"
#include "support/disco_pieno.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

void scrivi_grezzo(const QString& percorso, const QByteArray& dati) {
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(dati);
}

TEST(FileRr, DataFolderFromEachFormOfTheFile) {
  struct Caso {
    const char* nome;
    const char* contenuto;  // nullptr: no file
    bool monoutente;
    QString dir_dati;       // "@" stands for the program folder
  };
  const Caso casi[] = {
      {"missing", nullptr, true, "@/"},
      {"empty file", "", true, "@/"},
      {"empty line", "\r\n", true, "@/"},
      {"mono", "mono\r\n", true, "@/"},
      {"Mono is a path", "Mono\r\n", false, "Mono"},
      {"server path", "//server/tarvo/\r\nsecond line\r\n", false, "//server/tarvo/"},
      {"no trailing separator", "/srv/tarvo", false, "/srv/tarvo"},
      {"comma and blanks kept", " /srv/a,b/ \r\n", false, " /srv/a,b/ "},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir prog;
    const QString cartella = prog.path();
    if (c.contenuto) scrivi_grezzo(cartella + "/rr", c.contenuto);
    const InstallazioneRr r = leggi_rr(cartella);
    EXPECT_EQ(r.monoutente, c.monoutente);
    QString atteso = c.dir_dati;
    atteso.replace("@", cartella);
    EXPECT_EQ(dir_dati_da_rr(cartella), atteso);
  }
}

// Only a file that is not there is single user: an "rr" that cannot be read
// (a folder in its place; tests run with every right, so no file is
// unreadable by its permissions) gives no data folder, and the start says so
// and stops, the data folder untouched.
TEST(FileRr, AnRrThatCannotBeReadGivesNoDataFolder) {
  QTemporaryDir prog;
  const QString rr = prog.path() + "/rr";
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    EsitoLettura esito;
  };
  const Caso casi[] = {
      {"no such file", [] {}, EsitoLettura::Assente},
      {"no such folder", [] {}, EsitoLettura::Assente},
      {"empty file", [&] { scrivi_grezzo(rr, ""); }, EsitoLettura::Letta},
      {"a folder in its place", [&] { ASSERT_TRUE(QDir().mkdir(rr)); }, EsitoLettura::Fallita},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QFile::remove(rr);
    QDir().rmdir(rr);
    c.prepara();
    const QString percorso = QString(c.nome) == "no such folder" ? prog.path() + "/manca/rr" : rr;
    EsitoLettura esito = EsitoLettura::Letta;
    EXPECT_EQ(leggi_prima_riga(percorso, esito), "");
    EXPECT_EQ(esito, c.esito);
  }

  test::MessaggiScriptati msg;
  const InstallazioneRr letto = leggi_rr(prog.path());
  EXPECT_FALSE(letto.letto);
  EXPECT_FALSE(letto.errore.isEmpty());
  EXPECT_EQ(dir_dati_da_rr(prog.path()), std::nullopt);
  dir_dati = "/dati/";
  EXPECT_FALSE(imposta_dir_dati(prog.path()));
  EXPECT_EQ(dir_dati, "/dati/");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith("Non è stato possibile leggere il file " + QDir::toNativeSeparators(rr)))
      << msg.mostrati[0].testo.toStdString();
  EXPECT_EQ(msg.mostrati[0].stile, 16);
  EXPECT_EQ(msg.beeps, 1);

  // Once it is a file again the start takes its line.
  ASSERT_TRUE(QDir().rmdir(rr));
  scrivi_grezzo(rr, "/srv/tarvo/\r\n");
  EXPECT_TRUE(imposta_dir_dati(prog.path()));
  EXPECT_EQ(dir_dati, "/srv/tarvo/");
  ASSERT_TRUE(QFile::remove(rr));
  EXPECT_TRUE(imposta_dir_dati(prog.path()));
  EXPECT_EQ(dir_dati, prog.path() + "/");
  EXPECT_EQ(msg.mostrati.size(), 1u);
  dir_dati.clear();
}

// An "rr" whose open or read fails (through the file layer's hook), beside a
// control with nothing failed: never single user, whatever the file holds
// (an empty file included); the start says so and stops.
TEST(FileRr, AnOpenOrReadThatFailsIsNeverSingleUser) {
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    int codice;  // 0: the control
    const char* contenuto;
  } casi[] = {
      {"OpenFails", ChiamataSistema::Apri, EIO, "/srv/tarvo/\r\n"},
      {"OpenTooManyFiles", ChiamataSistema::Apri, EMFILE, "/srv/tarvo/\r\n"},
      {"ReadFails", ChiamataSistema::Leggi, EIO, "/srv/tarvo/\r\n"},
      {"ReadOfAnEmptyFileFails", ChiamataSistema::Leggi, EIO, ""},
      {"Control", ChiamataSistema::Leggi, 0, "/srv/tarvo/\r\n"},
      {"ControlEmpty", ChiamataSistema::Leggi, 0, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir prog;
    scrivi_grezzo(prog.path() + "/rr", c.contenuto);
    test::MessaggiScriptati msg;
    dir_dati = "/dati/";
    if (c.codice) simula_guasto_sistema(c.chiamata, c.codice, "/rr", 1, 0);
    const InstallazioneRr r = leggi_rr(prog.path());
    const bool avviato = imposta_dir_dati(prog.path());
    simula_guasto_sistema(c.chiamata, 0);
    if (!c.codice) {
      EXPECT_TRUE(r.letto);
      EXPECT_TRUE(avviato);
      EXPECT_EQ(dir_dati, *c.contenuto ? QString("/srv/tarvo/") : prog.path() + "/");
      EXPECT_TRUE(msg.mostrati.empty());
      continue;
    }
    EXPECT_FALSE(r.letto);
    EXPECT_EQ(r.errore, testo_errore_sistema(c.codice));
    EXPECT_FALSE(avviato);
    EXPECT_EQ(dir_dati, "/dati/");
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_TRUE(msg.mostrati[0].testo.startsWith("Non è stato possibile leggere il file " +
                                                 QDir::toNativeSeparators(prog.path() + "/rr")));
  }
  dir_dati.clear();
}

TEST(FileRr, WrittenLineReadsBackWhole) {
  QTemporaryDir prog;
  ASSERT_TRUE(scrivi_rr(prog.path(), "/srv/a,b/"));
  QFile f(prog.path() + "/rr");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("/srv/a,b/\r\n"));
  EXPECT_EQ(dir_dati_da_rr(prog.path()), "/srv/a,b/");
  ASSERT_TRUE(scrivi_rr(prog.path(), "mono"));
  EXPECT_EQ(dir_dati_da_rr(prog.path()), prog.path() + "/");
  EXPECT_FALSE(scrivi_rr(prog.path() + "/missing/folder", "mono"));
}

TEST(FileTesto, FirstFieldAndFirstLine) {
  QTemporaryDir d;
  const QString p = d.path() + "/f";
  bool letto = true;
  EXPECT_EQ(leggi_primo_campo(p, &letto), "");
  EXPECT_FALSE(letto);
  scrivi_grezzo(p, "12/03/2013,x\r\nsecond\r\n");
  EXPECT_EQ(leggi_primo_campo(p, &letto), "12/03/2013");
  EXPECT_TRUE(letto);
  scrivi_grezzo(p, "\"Rossi, Bianchi\",x\r\n");
  EXPECT_EQ(leggi_primo_campo(p), "Rossi, Bianchi");
  ASSERT_TRUE(scrivi_riga(p, "Rossi, Bianchi & C. "));
  EXPECT_EQ(leggi_prima_riga(p), "Rossi, Bianchi & C. ");
}

// "rr", "www" and any one-line file: a write the disk cannot hold is
// reported, and told to the user where the program writes it ("rr" and
// "www"), the earlier line kept and nothing left beside it.
TEST(FileTesto, AFullDiskKeepsTheEarlierLine) {
  test::MessaggiScriptati msg;
  QTemporaryDir d;
  ASSERT_TRUE(scrivi_rr(d.path(), "mono"));
  test::verifica_disco_pieno(d.path() + "/rr", [&] { return scrivi_rr(d.path(), "//server/tarvo/"); });
  test::verifica_disco_pieno(d.path() + "/rr", [&] { return scrivi_rr(d.path(), "//server/tarvo/"); }, 3);
  EXPECT_TRUE(leggi_rr(d.path()).monoutente);
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, testo_scrittura_fallita(d.path() + "/rr", GuastoScrittura::DiscoPieno));
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith("Lo spazio libero su disco non è sufficiente"));
  const QString www = d.path() + "/www";
  ASSERT_TRUE(scrivi_riga(www, "Prova srl"));
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  test::verifica_disco_pieno(www, [&] { return scrivi_riga(www, "Altra srl", &guasto); });
  EXPECT_EQ(guasto, GuastoScrittura::DiscoPieno);
  test::verifica_disco_pieno(www, [&] { return scrivi_riga_o_avvisa(www, "Altra srl"); });
  EXPECT_EQ(msg.mostrati.size(), 3u);
  EXPECT_EQ(leggi_prima_riga(www), "Prova srl");
}

}  // namespace
}  // namespace tarvo
