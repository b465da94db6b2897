/*
 * Checks the conversion between the text line kept in the installation file rr and a SchedaRete,
 * which pairs a network flag with the full path of the executable. Reading appends the
 * executable's name to the line, validation requires that name at the end, and writing cuts it off
 * again. The last test runs the whole circle through a real file.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "params/rete.h"
#include "startup/file_testo.h"

namespace tarvo {
namespace {

const QString exe = nome_eseguibile();

TEST(SchedaRete, FirstLineOfRrGivesTheTab) {
  struct Caso {
    QString riga;
    bool rete;
    QString percorso;
  };
  // The line is joined as it stands: blanks and commas survive, and a folder without a final slash
  // runs straight into the executable's name.
  const Caso casi[] = {
      {"", false, ""},
      {"mono", false, ""},
      {"Mono", true, "Mono" + exe},  // only the lower-case word is single-user
      {"MONO", true, "MONO" + exe},
      {"/srv/tarvo/", true, "/srv/tarvo/" + exe},
      {"/srv/tarvo", true, "/srv/tarvo" + exe},  // no separator is added
      {" /srv/a,b ", true, " /srv/a,b " + exe},
  };
  for (const Caso& c : casi) {
    const SchedaRete s = scheda_da_riga_rr(c.riga);
    EXPECT_EQ(s.rete, c.rete) << c.riga.toStdString();
    EXPECT_EQ(s.percorso, c.percorso) << c.riga.toStdString();
  }
}

TEST(SchedaRete, NetworkPathMustEndWithOurExecutable) {
  EXPECT_TRUE(rete_valida({false, ""}));
  EXPECT_TRUE(rete_valida({false, "qualsiasi"}));
  EXPECT_TRUE(rete_valida({true, "/srv/tarvo/" + exe}));
  // The name is compared without regard to case, and with the network flag off any path passes.
  EXPECT_TRUE(rete_valida({true, "/srv/tarvo/" + exe.toUpper()}));
  EXPECT_FALSE(rete_valida({true, ""}));
  EXPECT_FALSE(rete_valida({true, exe.left(exe.size() - 1)}));
  EXPECT_FALSE(rete_valida({true, "/srv/tarvo/altro"}));
}

TEST(SchedaRete, LineWrittenKeepsTheFolderAsChosen) {
  EXPECT_EQ(riga_rr_da_scheda({false, "/srv/tarvo/" + exe}), "mono");
  // Only the name is removed, whatever its case; the capital in "Tarvo" must survive.
  EXPECT_EQ(riga_rr_da_scheda({true, "/srv/Tarvo/" + exe.toUpper()}), "/srv/Tarvo/");
  EXPECT_EQ(riga_rr_da_scheda({true, "/srv/tarvo" + exe}), "/srv/tarvo");
}

// The tab's line goes through the installation file and comes back the same.
TEST(SchedaRete, RrWrittenAndReadBack) {
  QTemporaryDir programma;
  const QString cartella = programma.path();
  const SchedaRete schede[] = {
      {false, ""},
      {false, "/srv/rimasto/" + exe},
      {true, "/srv/tarvo/" + exe},
      {true, "/srv/tarvo" + exe},
      {true, "\\\\server\\Tarvo\\" + exe},
  };
  // Every pass writes to the same folder, so each line must fully replace the one before.
  for (const SchedaRete& s : schede) {
    ASSERT_TRUE(scrivi_rr(cartella, riga_rr_da_scheda(s)));
    QFile f(QDir(cartella).filePath("rr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("\r\n"));
    const InstallazioneRr letto = leggi_rr(cartella);
    // A single-user installation is passed on as an empty line, which gives network off and no
    // path; hence "/srv/rimasto/" does not come back.
    const SchedaRete ritorno = scheda_da_riga_rr(letto.monoutente ? QString() : letto.percorso);
    EXPECT_EQ(ritorno.rete, s.rete);
    EXPECT_EQ(ritorno.percorso, s.rete ? s.percorso : QString()) << s.percorso.toStdString();
  }
}

}  // namespace
}  // namespace tarvo
