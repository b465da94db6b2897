// The deletion of a year of another company: the lists, the refusals and
// questions, the years 2011 and 2012 of one company, and the failures that
// must leave every file and the company list as they were.
#include <QFile>
#include <QProcess>

#include "ambiente_manutenzione.h"
#include "core/archivi/segnalazioni.h"
#include "maintenance/cancellazione.h"
#include "platform/base/file_intero.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "support/giornale_caldo.h"
#include "support/pagina_danneggiata.h"

namespace tarvo::test {
namespace {

class Cancellazione : public Manutenzione {
 protected:
  void SetUp() override {
    Manutenzione::SetUp();
    // "Altra spa" with the years 2011 and 2012 (the second a copy of the first).
    ASSERT_EQ(crea_azienda({"Altra spa", "Via Po 2", "Torino", "", "2011"}, &altra), EsitoCreazione::Creata);
    ASSERT_TRUE(QFile::copy(dir_dati + "2011" + altra + ".db", dir_dati + "2012" + altra + ".db"));
    for (const char* f : {"BK.DAT", "--.isx"}) {
      QFile file(dir_dati + "2011" + altra + f);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("x");
    }
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  EsitoCancellazione cancella(const QString& anno, QStringList anni = {}) {
    if (anni.isEmpty()) anni = anni_cancellabili("Altra spa", 418);
    return cancella_anno_azienda({"Altra spa", anno, aziende_cancellabili(), anni},
                                 [this](const QString& m) {
                                   chieste << m;
                                   if (prima_di_scrivere) prima_di_scrivere();
                                   return password_data;
                                 });
  }
  bool esiste(const QString& file) const { return QFile::exists(dir_dati + file); }

  QString altra;
  QStringList chieste;
  bool password_data = true;
  std::function<void()> prima_di_scrivere;  // run when the password is asked, the last step before any write
};

TEST_F(Cancellazione, TwoYearsOneAfterTheOtherThenTheCompanyGoes) {
  const QStringList aziende = aziende_cancellabili();
  EXPECT_TRUE(aziende.contains("Altra spa"));
  EXPECT_FALSE(aziende.contains("Prova srl")) << "the company in use is never offered";
  EXPECT_EQ(anni_cancellabili("Altra spa", 418), QStringList({"2011", "2012"}));

  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella("2011"), EsitoCancellazione::Fatta);
  EXPECT_EQ(msg.mostrati.size(), 2u) << "the two questions, nothing else";
  EXPECT_EQ(chieste, QStringList({""})) << "the company's password asked after both questions";
  EXPECT_FALSE(esiste("2011" + altra + ".db"));
  EXPECT_TRUE(esiste("2012" + altra + ".db"));
  EXPECT_TRUE(esiste(altra + ".db"));
  EXPECT_TRUE(esiste("2011" + altra + "BK.DAT"));
  EXPECT_TRUE(esiste("2011" + altra + "--.isx"));
  EXPECT_EQ(nome_azienda(altra), "Altra spa");
  EXPECT_EQ(anni_cancellabili("Altra spa", 418), QStringList({"2012"}));

  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella("2012"), EsitoCancellazione::Fatta);
  EXPECT_FALSE(esiste("2012" + altra + ".db"));
  EXPECT_FALSE(esiste(altra + ".db")) << "with the last year goes every archive of the company";
  RecAzienda slot;
  ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, altra, slot), vmx::OK);
  EXPECT_EQ(slot.ragione_sociale, "");
  EXPECT_EQ(slot.indirizzo, "");
  EXPECT_EQ(slot.citta, "");
  EXPECT_EQ(slot.slot_usato, 1);
  EXPECT_EQ(slot.attiva, 0);
  EXPECT_FALSE(aziende_cancellabili().contains("Altra spa"));
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
  EXPECT_TRUE(esiste("2011" + altra + "BK.DAT"));
  EXPECT_TRUE(conferma_scelta("Prova srl", "2025", {})) << "the company in use still opens";
}

// Archives already missing do not stop the deletion; each is named as a
// removal that failed, after the rest is gone.
TEST_F(Cancellazione, MissingArchivesAreNamedAndTheYearStillGoes) {
  struct Caso {
    const char* anno;
    std::vector<const char*> mancanti;  // base names under the data folder, "%1" the company
    std::vector<const char*> nominati;  // archive and position as the general box names them
  };
  const Caso casi[] = {
      {"2011", {"2011%1ra", "2011%1bp"},
       {"Archivio: ritenute acconto\rPosizione:  3153", "Archivio: bilancio prev.\rPosizione:  3154"}},
      {"2012", {"2012%1xx", "%1ssmod"},
       {"Archivio: documenti\rPosizione:  3154", "Archivio: scelta modulo\rPosizione:  2338"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.anno);
    for (const char* base : c.mancanti)
      ASSERT_EQ(vmx::VmxKill(dir_dati + QString::fromLatin1(base).arg(altra)), vmx::OK) << base;
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    msg.rispondi(RISPOSTA_SI);
    EXPECT_EQ(cancella(c.anno), EsitoCancellazione::Fatta);
    EXPECT_FALSE(esiste(c.anno + altra + ".db"));
    QStringList generali;
    for (const auto& m : msg.mostrati)
      if (m.titolo == "Errore durante operazione sugli archivi") generali << m.testo;
    ASSERT_EQ(generali.size(), qsizetype(c.nominati.size())) << generali.join('|').toStdString();
    for (size_t i = 0; i < c.nominati.size(); ++i) {
      EXPECT_TRUE(generali[qsizetype(i)].contains("Operazione: cancellazione archivi")) << i;
      EXPECT_TRUE(generali[qsizetype(i)].contains(QString::fromLatin1(c.nominati[i])))
          << generali[qsizetype(i)].toStdString();
    }
  }
  EXPECT_FALSE(esiste(altra + ".db"));
  EXPECT_FALSE(aziende_cancellabili().contains("Altra spa"));
}

TEST_F(Cancellazione, RefusalsNoAnswersAndThePasswordDeleteNothing) {
  const auto prima = cartella_dati();
  const QStringList aziende = aziende_cancellabili(), anni = anni_cancellabili("Altra spa", 418);
  struct Caso {
    QString azienda, anno, messaggio;
  } casi[] = {
      {"", "2011", "Non è stata selezionata l'azienda"},
      {"Nessuna spa", "2011", "Non è stata selezionata l'azienda"},
      {"Prova srl", "2025", "Non è stata selezionata l'azienda"},
      {"Altra spa", "", "Non è stato selezionato l'anno"},
      {"Altra spa", "2013", "Non è stato selezionato l'anno"},
  };
  for (const Caso& c : casi) {
    msg.mostrati.clear();
    msg.beeps = 0;
    EXPECT_EQ(cancella_anno_azienda({c.azienda, c.anno, aziende, anni}, {}), EsitoCancellazione::Rifiutata)
        << c.azienda.toStdString();
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, c.messaggio);
    EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
    EXPECT_EQ(msg.beeps, 1);
  }
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(cancella("2011"), EsitoCancellazione::Annullata);
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(cancella("2011"), EsitoCancellazione::Annullata);
  EXPECT_EQ(msg.mostrati.back().testo, "Riconfermare la cancellazione. I dati saranno completamente persi.");
  EXPECT_TRUE(chieste.isEmpty()) << "no password before both Yes";
  // A wrong password (or Esc at the prompt): nothing happens.
  password_data = false;
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella("2011", {"2011"}), EsitoCancellazione::Annullata);
  EXPECT_EQ(chieste.size(), 1);
  auto dopo = cartella_dati();
  dopo.erase("comune.db");
  auto attesi = prima;
  attesi.erase("comune.db");
  EXPECT_EQ(dopo, attesi);
  EXPECT_EQ(nome_azienda(altra), "Altra spa");
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
}

TEST_F(Cancellazione, AFailureAtAnyStepPutsEverythingBack) {
  // The last year, so that the company's database and the slot are in it.
  ASSERT_TRUE(QFile::remove(dir_dati + "2012" + altra + ".db"));
  struct Caso {
    const char* nome;
    std::function<void()> guasto;
  } casi[] = {
      {"company database not moved", [] { vmx::fallisci_spostamento(2); }},
      {"slot not read", [] { vmx::guasto_simulato("VmxGet", "dataz", vmx::DISCO); }},
      {"slot not written", [] { vmx::guasto_simulato("VmxPut", "dataz", vmx::DISCO); }},
      {"commit", [] { vmx::guasto_simulato("commit", "", vmx::DISCO); }},
  };
  auto senza_comune = [this] {
    auto m = cartella_dati();
    m.erase("comune.db");
    m.erase("comune.db-journal");
    m.erase(anno_lavoro + cod_azienda + "--.isx");  // the failure's report
    return m;
  };
  const auto prima = senza_comune();
  for (const Caso& c : casi) {
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    msg.rispondi(RISPOSTA_SI);
    prima_di_scrivere = c.guasto;
    EXPECT_EQ(cancella("2011"), EsitoCancellazione::NonFatta) << c.nome;
    prima_di_scrivere = nullptr;
    vmx::nessun_guasto();
    vmx::fallisci_spostamento(0);
    EXPECT_EQ(msg.mostrati.back().testo, "Operazione non effettuata") << c.nome;
    EXPECT_EQ(senza_comune(), prima) << c.nome;
    EXPECT_EQ(nome_azienda(altra), "Altra spa") << c.nome;
    EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl") << c.nome;
    EXPECT_FALSE(esiste(".sostituzioni-tarvo")) << c.nome;
  }
  EXPECT_EQ(anni_cancellabili("Altra spa", 418), QStringList({"2011"}));
}

TEST_F(Cancellazione, ACompanyOpenOnAnotherStationIsNotDeleted) {
  QProcess p;
  p.start(TIENE_AZIENDA, {dir_dati + "2011" + altra + "mc"});
  ASSERT_TRUE(p.waitForStarted(5000));
  ASSERT_TRUE(p.waitForReadyRead(10000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.readLine().trimmed(), "pronto");
  const auto prima = cartella_dati();
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella("2011"), EsitoCancellazione::NonFatta);
  ASSERT_GE(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[msg.mostrati.size() - 2].testo, "Archivi in uso su un'altra postazione.");
  EXPECT_EQ(msg.mostrati.back().testo, "Operazione non effettuata");
  EXPECT_TRUE(esiste("2011" + altra + ".db"));
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(5000));
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella("2011"), EsitoCancellazione::Fatta) << "once the other station let it go";
}

// A year file of "Altra spa" for 2012 that is there beside 2011, one row
// each: what the deletion's list offers and tells, what deleting 2011 (the
// last year listed, when 2012 is not) does with the company, 2012's file and
// the messages, and that the company is never left choosable with no year
// and not deletable (once the remedy told is done, where one is told: rights
// given back, the disk reading again, a station that may write, the folder
// moved away), and that where the choice then lists no year for it the
// deletion takes what it offers and the company with it. Only damage is
// offered with the years that open (a damaged header, 0 bytes, a damaged
// page of the year-state archive "ct", no "ct" in the file), each told, and
// a file left by an opening cut short (its "ct" opens, holding no
// year-state record), told as such; that file does not keep the company: it
// is kept aside, named, and the company goes. A folder keeps 2011 and the
// company, named with its remedy. A file this station may not open (its
// rights, a disk error, a half-done registration it cannot undo) is told
// with its cause, not offered, and keeps the company. Control rows: 2012
// opens, a damaged page of another archive ("pr"), and 2012 not there.
struct AltroAnno {
  const char* nome;
  std::function<void(const QString& file, const QString& codice)> guasto;
  bool offerto;                   // 2012 in the deletion's list of years
  EsitoCancellazione esito;       // deleting 2011
  bool mantiene;                  // the company stays
  bool conservato;                // 2012's file moved into a "File conservati …" folder
  std::vector<QString> lista;     // told when the list is made (none: nothing told)
  std::vector<QString> dopo;      // told by the deletion
  bool nominato;                  // the deletion names 2012's file ("2012: <file>") as what keeps the company
};
void PrintTo(const AltroAnno& c, std::ostream* os) { *os << c.nome; }

class AnnoSulDiscoCancellazione : public Cancellazione, public ::testing::WithParamInterface<AltroAnno> {
 protected:
  void TearDown() override {
    simula_guasto_sistema(ChiamataSistema::ApriDatabase, 0);
    vmx::simula_sola_lettura(QString());
    Cancellazione::TearDown();
  }
};

bool scrivi_file(const QString& percorso, const QByteArray& byte) {
  QFile f(percorso);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(byte) == byte.size();
}

TEST_P(AnnoSulDiscoCancellazione, NoDeletionLeavesACompanyWithNoYearThatCannotBeDeleted) {
  const AltroAnno& c = GetParam();
  const QString f2012 = dir_dati + "2012" + altra + ".db";
  const QString nativo = QDir::toNativeSeparators(f2012);
  c.guasto(f2012, altra);
  ASSERT_FALSE(HasFatalFailure());
  QByteArray prima;
  if (QFileInfo(f2012).isFile()) {
    QFile f(f2012);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    prima = f.readAll();
  }
  auto detti = [this] {
    QStringList t;
    for (const auto& m : msg.mostrati) t << m.testo;
    return t.join('\n');
  };

  msg.mostrati.clear();
  const QStringList anni = anni_cancellabili("Altra spa", 418);
  EXPECT_EQ(anni, c.offerto ? QStringList({"2011", "2012"}) : QStringList({"2011"}));
  EXPECT_EQ(detti().isEmpty(), c.lista.empty()) << detti().toStdString();
  for (const QString& t : c.lista) EXPECT_TRUE(detti().contains(t)) << t.toStdString() << "\n" << detti().toStdString();

  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella("2011", anni), c.esito);
  const QString dopo = detti();
  for (const QString& t : c.dopo) EXPECT_TRUE(dopo.contains(t)) << t.toStdString() << "\n" << dopo.toStdString();
  EXPECT_EQ(dopo.contains("2012: " + nativo), c.nominato) << dopo.toStdString();
  EXPECT_EQ(esiste("2011" + altra + ".db"), c.esito != EsitoCancellazione::Fatta);
  EXPECT_EQ(esiste(altra + ".db"), c.mantiene) << "the company's own database";
  EXPECT_EQ(nome_azienda(altra), c.mantiene ? "Altra spa" : "");
  // 2012's file: untouched where it stays, every byte kept where kept aside.
  const QStringList conservati = QDir(dir_dati).entryList({"File conservati*"}, QDir::Dirs);
  EXPECT_EQ(!conservati.isEmpty(), c.conservato);
  if (c.conservato) {
    EXPECT_FALSE(QFileInfo::exists(f2012));
    QFile f(dir_dati + conservati.value(0) + "/2012" + altra + ".db");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    EXPECT_TRUE(dopo.contains(conservati.value(0))) << dopo.toStdString();
  } else if (!prima.isEmpty() || c.mantiene) {
    EXPECT_TRUE(QFileInfo::exists(f2012)) << "2012 untouched";
  }

  // The remedy told, done: a company still listed has a year to choose or
  // one to delete.
  simula_guasto_sistema(ChiamataSistema::ApriDatabase, 0);
  vmx::simula_sola_lettura(QString());
  if (QFileInfo(f2012).isDir()) {
    ASSERT_TRUE(QDir(f2012).removeRecursively());
  }
  if (c.mantiene) {
    const QStringList da_scegliere = anni_azienda("Altra spa", 1294);
    const QStringList da_cancellare = anni_cancellabili("Altra spa", 418);
    EXPECT_FALSE(da_scegliere.isEmpty() && da_cancellare.isEmpty());
    // Listed in the choice with no year: the deletion takes the year it
    // offers, and the company with it.
    if (da_scegliere.isEmpty()) {
      for (const QString& anno : da_cancellare) {
        msg.mostrati.clear();
        msg.rispondi(RISPOSTA_SI);
        msg.rispondi(RISPOSTA_SI);
        EXPECT_EQ(cancella(anno, da_cancellare), EsitoCancellazione::Fatta) << anno.toStdString() << "\n"
                                                                             << detti().toStdString();
      }
      EXPECT_FALSE(QFileInfo::exists(f2012));
      EXPECT_FALSE(esiste(altra + ".db"));
      EXPECT_FALSE(aziende_cancellabili().contains("Altra spa"));
    }
  } else {
    EXPECT_FALSE(aziende_cancellabili().contains("Altra spa"));
  }
}

void apri_non_concluso(const QString& file, const QString& codice) {
  // The year's "ct" without its year-state record, as an opening cut short
  // before its registration leaves it.
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(dir_dati + "2012" + codice + "ct", 0, 3, h, chiave_archivi()), vmx::OK);
  ASSERT_EQ(vmx::VmxDelete(h, "1"), vmx::OK);
  ASSERT_EQ(vmx::VmxClose(h), vmx::OK);
  ASSERT_TRUE(QFileInfo(file).isFile());
}

const AltroAnno altri_anni[] = {
    {"DamagedHeader",
     [](const QString& f, const QString&) {
       QFile file(f);
       ASSERT_TRUE(file.open(QIODevice::ReadWrite));
       ASSERT_EQ(file.write(QByteArray(100, 'x')), 100);
     },
     true, EsitoCancellazione::Fatta, true, false, {"ERRORE DISCO"}, {}, false},
    {"ReadOnlyWithHotJournal",
     [](const QString& f, const QString& codice) {
       ASSERT_TRUE(stazione_uccisa(CRASH_HELPER, {dir_dati, "1", "archivio", "2012" + codice + "pr"}));
       ASSERT_TRUE(QFile::exists(f + "-journal"));
       vmx::simula_sola_lettura("/2012" + codice + ".db");
     },
     false, EsitoCancellazione::Fatta, true, false, {"che può solo leggere il file, non la può annullare"},
     {"che può solo leggere il file, non la può annullare"}, true},
    {"ZeroBytes", [](const QString& f, const QString&) { ASSERT_TRUE(scrivi_file(f, {})); }, true,
     EsitoCancellazione::Fatta, true, false, {"è vuoto (0 byte)"}, {}, false},
    {"AFolderInItsPlace",
     [](const QString& f, const QString&) {
       ASSERT_TRUE(QFile::remove(f));
       ASSERT_TRUE(QDir().mkdir(f));
     },
     false, EsitoCancellazione::Rifiutata, true, false, {"c'è una cartella", "spostarla fuori dalla cartella dei dati o rinominarla"},
     {"L'anno 2011 non è stato cancellato", "c'è una cartella", "spostarla fuori dalla cartella dei dati o rinominarla"},
     true},
    {"NoYearStateRecord", apri_non_concluso, true, EsitoCancellazione::Fatta, false, true,
     {"non contiene i dati dell'anno 2012: è rimasto da un'apertura dell'anno mai conclusa"},
     {"lasciati da un'operazione sugli archivi mai conclusa, sono stati spostati e sono conservati"}, false},
    {"RightsRefused",
     [](const QString&, const QString& codice) {
       simula_guasto_sistema(ChiamataSistema::ApriDatabase, EACCES, "/2012" + codice + ".db", 1, 0);
     },
     false, EsitoCancellazione::Fatta, true, false, {"I diritti del file"}, {"I diritti del file"}, true},
    {"DiskReadError",
     [](const QString&, const QString& codice) {
       simula_guasto_sistema(ChiamataSistema::ApriDatabase, EIO, "/2012" + codice + ".db", 1, 0);
     },
     false, EsitoCancellazione::Fatta, true, false, {"Il disco non ha letto o scritto il file"},
     {"Il disco non ha letto o scritto il file"}, true},
    {"DamagedYearStatePage", [](const QString& f, const QString&) { danneggia_pagina_di(f, "ct"); }, true,
     EsitoCancellazione::Fatta, true, false, {"Operazione: lettura", "è danneggiato"}, {}, false},
    {"NoYearStateArchive",
     [](const QString&, const QString& codice) {
       ASSERT_EQ(vmx::VmxKill(dir_dati + "2012" + codice + "ct"), vmx::OK);
     },
     true, EsitoCancellazione::Fatta, true, false,
     {"è danneggiato: non contiene l'archivio dello stato dell'anno", "L'anno 2012 si può cancellare"}, {}, false},
    {"OpensControl", [](const QString&, const QString&) {}, true, EsitoCancellazione::Fatta, true, false, {}, {}, false},
    {"DamagedPrPageControl", [](const QString& f, const QString&) { danneggia_pagina_di(f, "pr"); }, true,
     EsitoCancellazione::Fatta, true, false, {}, {}, false},
    {"NotThereControl", [](const QString& f, const QString&) { ASSERT_TRUE(QFile::remove(f)); }, false,
     EsitoCancellazione::Fatta, false, false, {}, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Casi, AnnoSulDiscoCancellazione, ::testing::ValuesIn(altri_anni),
                         [](const ::testing::TestParamInfo<AltroAnno>& i) { return std::string(i.param.nome); });

// A year this station cannot read (its rights, a disk error) is never
// deleted, even when a list made before offers it: told with its cause,
// the file and the company untouched. Control: the same year damaged goes.
TEST_F(Cancellazione, AYearThisStationCannotReadIsNeverDeleted) {
  const QString f2012 = dir_dati + "2012" + altra + ".db";
  struct Caso {
    const char* nome;
    int errore;       // of the open (0: the file damaged instead)
    QString causa;
  };
  const Caso casi[] = {
      {"rights refused", EACCES, "I diritti del file " + QDir::toNativeSeparators(f2012)},
      {"disk read error", EIO, "Il disco non ha letto o scritto il file " + QDir::toNativeSeparators(f2012)},
      {"damaged (control)", 0, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (c.errore) {
      simula_guasto_sistema(ChiamataSistema::ApriDatabase, c.errore, "/2012" + altra + ".db", 1, 0);
    } else {
      QFile f(f2012);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_EQ(f.write(QByteArray(100, 'x')), 100);
    }
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    msg.rispondi(RISPOSTA_SI);
    const EsitoCancellazione esito = cancella("2012", {"2011", "2012"});
    simula_guasto_sistema(ChiamataSistema::ApriDatabase, 0);
    QStringList t;
    for (const auto& m : msg.mostrati) t << m.testo;
    EXPECT_EQ(esito, c.errore ? EsitoCancellazione::NonFatta : EsitoCancellazione::Fatta);
    EXPECT_EQ(QFileInfo::exists(f2012), c.errore != 0);
    EXPECT_TRUE(esiste("2011" + altra + ".db"));
    EXPECT_EQ(nome_azienda(altra), "Altra spa");
    if (c.errore) {
      EXPECT_FALSE(t.filter(c.causa).isEmpty()) << t.join('\n').toStdString();
      EXPECT_TRUE(t.filter("Confermare la cancellazione").isEmpty()) << "refused before the questions";
    }
    msg.risposte.clear();
  }
}

// A damaged year is offered for deletion, its reason told, and deleted alone
// when chosen, after the questions: no archive of it is looked for, the
// other year and the company stay. Then the other year is the last one.
TEST_F(Cancellazione, ADamagedYearChosenGoesAloneThenTheLastYearTakesTheCompany) {
  {
    QFile f(dir_dati + "2012" + altra + ".db");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(QByteArray(100, 'x')), 100);
  }
  const QStringList anni = anni_cancellabili("Altra spa", 418);
  EXPECT_EQ(anni, QStringList({"2011", "2012"}));
  EXPECT_TRUE(mostrato("ERRORE DISCO"));
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella("2012", anni), EsitoCancellazione::Fatta);
  EXPECT_EQ(msg.mostrati.size(), 2u) << "the two questions, nothing else";
  EXPECT_FALSE(esiste("2012" + altra + ".db"));
  EXPECT_TRUE(esiste("2011" + altra + ".db"));
  EXPECT_TRUE(esiste(altra + ".db"));
  EXPECT_EQ(nome_azienda(altra), "Altra spa");

  EXPECT_EQ(anni_cancellabili("Altra spa", 418), QStringList({"2011"}));
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(cancella("2011"), EsitoCancellazione::Fatta);
  EXPECT_FALSE(esiste(altra + ".db"));
  EXPECT_FALSE(aziende_cancellabili().contains("Altra spa"));
}

}  // namespace
}  // namespace tarvo::test
