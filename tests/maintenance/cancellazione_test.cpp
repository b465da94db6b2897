// The deletion of a year of another company: the lists, the refusals and
// questions, the years 2011 and 2012 of one company, and the failures that
// must leave every file and the company list as they were.
#include <QFile>
#include <QProcess>

#include "ambiente_manutenzione.h"
#include "core/archivi/segnalazioni.h"
#include "maintenance/cancellazione.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "support/giornale_caldo.h"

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

// Year 2012's file is there and does not open: damaged, or one this station
// may only read with a registration a killed station left half done in it,
// 0 bytes, a folder in its place. Deleting 2011 deletes that year alone: the
// company keeps its database and its name while 2012's file is there, and
// where the list did not show 2012 the deletion names its file and why it
// does not open. A damaged file is offered for deletion, its reason told.
// Control rows: 2012 opens (the company stays, nothing more said), and 2012
// not there (2011 is the last year: the company goes, as ever).
TEST_F(Cancellazione, AYearThereThatDoesNotOpenKeepsTheCompany) {
  const QString f2011 = dir_dati + "2011" + altra + ".db", f2012 = dir_dati + "2012" + altra + ".db";
  QByteArray originale;
  {
    QFile f(f2011);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    originale = f.readAll();
  }
  auto scrivi_file = [](const QString& percorso, const QByteArray& byte) {
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(byte) == byte.size();
  };
  struct Caso {
    const char* nome;
    std::function<void()> guasto;
    bool offerto;      // 2012 in the deletion's list of years
    bool mantiene;     // the company stays
    QString motivo;    // a text that names why 2012 does not open (empty: none told)
  };
  const QString nativo = QDir::toNativeSeparators(f2012);
  const Caso casi[] = {
      {"damaged header",
       [&] {
         QFile f(f2012);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_EQ(f.write(QByteArray(100, 'x')), 100);
       },
       true, true, "ERRORE DISCO"},
      {"read only, hot journal",
       [&] {
         ASSERT_TRUE(stazione_uccisa(CRASH_HELPER, {dir_dati, "1", "archivio", "2012" + altra + "pr"}));
         ASSERT_TRUE(QFile::exists(f2012 + "-journal"));
         vmx::simula_sola_lettura("/2012" + altra + ".db");
       },
       false, true, "che può solo leggere il file, non la può annullare"},
      {"0 bytes", [&] { ASSERT_TRUE(scrivi_file(f2012, {})); }, true, true, "è vuoto (0 byte)"},
      {"a folder in its place",
       [&] {
         ASSERT_TRUE(QFile::remove(f2012));
         ASSERT_TRUE(QDir().mkdir(f2012));
       },
       false, true, "al suo posto c'è una cartella"},
      {"opens (control)", [] {}, true, true, ""},
      {"not there (control)", [&] { ASSERT_TRUE(QFile::remove(f2012)); }, false, false, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Both years as the fixture made them.
    (void)QDir().rmdir(f2012);
    (void)QFile::remove(f2012 + "-journal");
    ASSERT_TRUE(scrivi_file(f2011, originale));
    ASSERT_TRUE(scrivi_file(f2012, originale));
    c.guasto();
    msg.mostrati.clear();
    const QStringList anni = anni_cancellabili("Altra spa", 418);
    QStringList detti;
    for (const auto& m : msg.mostrati) detti << m.testo;
    EXPECT_EQ(anni, c.offerto ? QStringList({"2011", "2012"}) : QStringList({"2011"}));
    if (!c.motivo.isEmpty()) {
      EXPECT_TRUE(detti.join('\n').contains(c.motivo)) << "the list tells why 2012 is left off: "
                                                        << detti.join('|').toStdString();
    } else {
      EXPECT_TRUE(detti.isEmpty()) << detti.join('|').toStdString();
    }

    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    msg.rispondi(RISPOSTA_SI);
    EXPECT_EQ(cancella("2011", anni), EsitoCancellazione::Fatta);
    vmx::simula_sola_lettura(QString());
    detti.clear();
    for (const auto& m : msg.mostrati) detti << m.testo;
    EXPECT_FALSE(esiste("2011" + altra + ".db"));
    EXPECT_EQ(esiste(altra + ".db"), c.mantiene) << "the company's own database";
    EXPECT_EQ(nome_azienda(altra), c.mantiene ? "Altra spa" : "");
    EXPECT_EQ(aziende_cancellabili().contains("Altra spa"), c.mantiene);
    if (c.mantiene) {
      EXPECT_TRUE(QFileInfo::exists(f2012)) << "2012 untouched";
    }
    // Named where the list showed 2011 alone, with the reason.
    const bool nominato = detti.join('\n').contains("2012: " + nativo);
    EXPECT_EQ(nominato, c.mantiene && !c.offerto) << detti.join('|').toStdString();
    if (nominato) {
      EXPECT_TRUE(detti.join('\n').contains(c.motivo)) << detti.join('|').toStdString();
    }
    if (!c.mantiene) break;  // the company is gone: the last row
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
