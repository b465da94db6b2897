// Operations on whole files when a call to the system fails: a write, a
// sync, a close, a file made or a rename, with EIO or with no room
// (ENOSPC), once or at every call after it, on the list, on the list that
// says done, on the moves and on the databases. Whatever each operation
// tells is what the folder holds after the next start, no file is lost,
// a failure is never followed by a success, and no room is told as a full
// disk.
#include <cerrno>
#include <functional>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "ambiente_manutenzione.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "maintenance/backup.h"
#include "maintenance/cancellazione.h"
#include "maintenance/duplicazione.h"
#include "maintenance/indici_archivi.h"
#include "maintenance/ripristino.h"
#include "platform/base/file_intero.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "yearend/apertura_anno.h"

namespace tarvo::test {
namespace {

using C = ChiamataSistema;

enum class Operazione { CancellaAnno, CancellaUltimo, Duplica, Crea, ApriAnno, Ripristina };

const char* nome_operazione(Operazione o) {
  switch (o) {
    case Operazione::CancellaAnno: return "CancellaAnno";
    case Operazione::CancellaUltimo: return "CancellaUltimo";
    case Operazione::Duplica: return "Duplica";
    case Operazione::Crea: return "Crea";
    case Operazione::ApriAnno: return "ApriAnno";
    case Operazione::Ripristina: return "Ripristina";
  }
  return "";
}

// One failing step: the call, the error, the end of the path it fails on,
// which such call (from 1, counted from the operation's first file step)
// and how many times (0: every one after it).
struct Passo {
  const char* nome;
  C chiamata;
  const char* fine;
  int n;
  bool anche_sempre;  // also failing at every such call after it (the undoing meets it too)
};
struct Guasto {
  Operazione operazione;
  Passo passo;
  int codice;
  int volte;
};

// The steps every operation meets. The list is written through a
// temporary file renamed into place; the list that says done is written
// first, and put in the list's place by a rename once every move is made
// (the second rename onto the list's name).
const Passo PASSI[] = {
    {"ListaCrea", C::Crea, ".sostituzioni-tarvo", 1, false},
    {"ListaScrive", C::Scrivi, ".sostituzioni-tarvo", 1, false},
    {"ListaSync", C::Sincronizza, ".sostituzioni-tarvo", 1, false},
    {"ListaChiude", C::Chiudi, ".sostituzioni-tarvo", 1, false},
    {"ListaFattaScrive", C::Scrivi, ".sostituzioni-tarvo-fatto", 1, false},
    {"EsitoRinomina", C::Rinomina, ".sostituzioni-tarvo", 2, true},
    {"PrimaMossa", C::Rinomina, ".db", 1, true},
    {"SecondaMossa", C::Rinomina, ".db", 2, false},
    {"SyncFile", C::Sincronizza, ".db", 1, false},
    {"SyncCartella", C::Sincronizza, "", 3, true},
    {"DatabaseScrive", C::Scrivi, ".db", 1, true},
    {"DatabaseSync", C::Sincronizza, ".db", 2, false},
    {"GiornaleCrea", C::Crea, ".db-journal", 1, false},
    {"DatabaseCrea", C::Crea, ".db", 1, false},
};

std::vector<Guasto> tabella() {
  std::vector<Guasto> out;
  for (Operazione o : {Operazione::CancellaAnno, Operazione::CancellaUltimo, Operazione::Duplica, Operazione::Crea,
                       Operazione::ApriAnno, Operazione::Ripristina})
    for (const Passo& p : PASSI)
      for (int codice : {EIO, ENOSPC})
        for (int volte : {1, 0})
          if (volte == 1 || p.anche_sempre) out.push_back({o, p, codice, volte});
  return out;
}

void PrintTo(const Guasto& g, std::ostream* os) {
  *os << nome_operazione(g.operazione) << ' ' << g.passo.nome << ' ' << (g.codice == ENOSPC ? "ENOSPC" : "EIO")
      << (g.volte == 0 ? " sempre" : " una volta");
}

std::string nome_caso(const ::testing::TestParamInfo<Guasto>& i) {
  const Guasto& g = i.param;
  return std::string(nome_operazione(g.operazione)) + "_" + g.passo.nome + "_" +
         (g.codice == ENOSPC ? "ENOSPC" : "EIO") + (g.volte == 0 ? "_Sempre" : "_UnaVolta");
}

class GuastiFile : public Manutenzione, public ::testing::WithParamInterface<Guasto> {
 protected:
  void SetUp() override {
    Manutenzione::SetUp();
    conto("00100", "Affitti passivi", 12.5);
    const Operazione o = GetParam().operazione;
    if (o == Operazione::CancellaAnno || o == Operazione::CancellaUltimo) {
      // "Altra srl" with the year 2023 and, for a year that is not the
      // last, 2024 (a copy of it).
      ASSERT_EQ(crea_azienda({"Altra srl", "Via Po 2", "Torino", "", "2023"}, &altra), EsitoCreazione::Creata);
      if (o == Operazione::CancellaAnno) {
        ASSERT_TRUE(QFile::copy(dir_dati + "2023" + altra + ".db", dir_dati + "2024" + altra + ".db"));
      }
    }
    if (o == Operazione::Ripristina) {
      RichiestaBackup r;
      r.azienda = "Prova srl";
      r.anno = "2025";
      r.nome = "Backup prova";
      r.cartella = QDir(cartella_zip.path()).absolutePath();
      ASSERT_EQ(esegui_backup(r).esito, EsitoBackup::Fatto);
      conto("00100", "Cambiato");
    }
    vmx::chiudi_tutto();
    ASSERT_TRUE(apri_archivi_globali());
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    prima = cartella_dati();
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  void TearDown() override {
    simula_guasto_sistema(C::Crea, 0);
    Manutenzione::TearDown();
  }

  void arma() const {
    const Guasto& g = GetParam();
    simula_guasto_sistema(g.passo.chiamata, g.codice, QString::fromLatin1(g.passo.fine), g.passo.n, g.volte);
  }

  // Runs the operation with the step failing; true when it told done (now,
  // or completed at the next start, as the station was told).
  bool esegui() {
    const Operazione o = GetParam().operazione;
    auto password = [this](const QString&) {
      arma();
      return true;
    };
    switch (o) {
      case Operazione::CancellaAnno:
      case Operazione::CancellaUltimo: {
        msg.rispondi(RISPOSTA_SI);
        msg.rispondi(RISPOSTA_SI);
        const QString anno = o == Operazione::CancellaAnno ? "2024" : "2023";
        return cancella_anno_azienda({"Altra srl", anno, aziende_cancellabili(), anni_cancellabili("Altra srl", 418)},
                                     password) == EsitoCancellazione::Fatta;
      }
      case Operazione::Duplica:
        msg.rispondi(RISPOSTA_SI);
        return duplica_azienda("Copia srl", password, nullptr) == EsitoDuplicazione::Fatta;
      case Operazione::Crea:
        arma();
        return crea_azienda({"Nuova srl", "Via Po 3", "Torino", "", "2025"}) == EsitoCreazione::Creata;
      case Operazione::ApriAnno:
        arma();
        return apri_anno_nuovo() == EsitoAperturaAnno::Aperta;
      case Operazione::Ripristina: {
        RichiestaRipristino r;
        r.zip = QDir(cartella_zip.path()).absoluteFilePath("Backup prova.zip");
        arma();
        const RisultatoRipristino e = esegui_ripristino(r);
        return e.esito == EsitoRipristino::Fatto ||
               e.motivo == "Il ripristino sarà completato al prossimo avvio del programma.";
      }
    }
    return false;
  }

  bool esiste(const QString& file) const { return QFile::exists(dir_dati + file); }
  QString codice_di(const QString& nome) const {
    RecAzienda r;
    QString c;
    return leggi(han_dataz, 1, vmx::GET_UGUALE, nome, r, &c) == vmx::OK ? c : QString();
  }
  // The databases of the folder, by name.
  QStringList database() const { return QDir(dir_dati).entryList({"*.db"}, QDir::Files, QDir::Name); }
  bool uguale(const QString& file) const {
    const auto ora = cartella_dati();
    const auto a = prima.find(file), b = ora.find(file);
    return a != prima.end() && b != ora.end() && a->second == b->second;
  }

  // Whether the folder holds the operation done (true) or as it was
  // (false); a folder that is neither fails the test.
  bool fatta_su_disco() {
    switch (GetParam().operazione) {
      case Operazione::CancellaAnno: {
        const QStringList anni = anni_cancellabili("Altra srl", 418);
        if (!esiste("2024" + altra + ".db") && anni == QStringList{"2023"}) return true;
        EXPECT_TRUE(uguale("2024" + altra + ".db")) << "the year deleted undone comes back whole";
        EXPECT_EQ(anni, QStringList({"2023", "2024"}));
        return false;
      }
      case Operazione::CancellaUltimo: {
        if (!aziende_cancellabili().contains("Altra srl")) {
          EXPECT_FALSE(esiste("2023" + altra + ".db"));
          EXPECT_FALSE(esiste(altra + ".db"));
          return true;
        }
        EXPECT_TRUE(uguale("2023" + altra + ".db"));
        EXPECT_TRUE(uguale(altra + ".db"));
        return false;
      }
      case Operazione::Duplica:
      case Operazione::Crea: {
        const QString nome = GetParam().operazione == Operazione::Duplica ? "Copia srl" : "Nuova srl";
        const QString c = codice_di(nome);
        if (!c.isEmpty()) {
          EXPECT_TRUE(esiste("2025" + c + ".db")) << "a company named has its files";
          EXPECT_TRUE(esiste(c + ".db"));
          return true;
        }
        QStringList attesi;
        for (const auto& [f, _] : prima)
          if (f.endsWith(".db")) attesi << f;
        EXPECT_EQ(database(), attesi) << "an operation undone leaves no file of its own";
        return false;
      }
      case Operazione::ApriAnno: {
        if (esiste("2026" + codice + ".db")) {
          vmx::Handle h = 0;
          EXPECT_EQ(vmx::VmxOpen(dir_dati + "2026" + codice + "ct", 0, 3, h, QString()), vmx::OK);
          if (h) vmx::VmxClose(h);
          return true;
        }
        return false;
      }
      case Operazione::Ripristina: {
        const QString n = nome_conto("00100");
        if (n == "Affitti passivi") return true;
        EXPECT_EQ(n, "Cambiato") << "the live file stays whole when undone";
        return false;
      }
    }
    return false;
  }

  QTemporaryDir cartella_zip;
  QString altra;
  std::map<QString, QByteArray> prima;
};

TEST_P(GuastiFile, TheOutcomeToldIsTheOutcomeOnDisk) {
  const Guasto& g = GetParam();
  const bool detta = esegui();
  simula_guasto_sistema(C::Crea, 0);
  QStringList testi;
  for (const auto& m : msg.mostrati) testi << m.testo;
  const QString tutti = testi.join(" | ");

  // Never a failure and a success after one operation.
  const bool non_fatta = tutti.contains("Operazione non effettuata") || tutti.contains("non è stato effettuato");
  EXPECT_FALSE(detta && non_fatta) << tutti.toStdString();
  EXPECT_FALSE(non_fatta && tutti.contains("Ripristino effettuato")) << tutti.toStdString();
  // An operation not done says so (a creation names the step that failed).
  if (!detta && g.operazione != Operazione::Crea) {
    EXPECT_TRUE(non_fatta) << tutti.toStdString();
  }
  // A year that is not the company's last, its outcome not written: undone
  // there and then, and told with the reason.
  if (g.operazione == Operazione::CancellaAnno && std::string(g.passo.nome) == "EsitoRinomina") {
    EXPECT_FALSE(detta);
    EXPECT_TRUE(tutti.contains(g.codice == ENOSPC ? "Lo spazio libero su disco non è sufficiente per l'operazione."
                                                  : "Non è stato possibile registrare sul disco l'esito"))
        << tutti.toStdString();
  }
  // No room is told as a full disk, whatever step met it.
  if (!detta && g.codice == ENOSPC && !tutti.contains("prossimo avvio")) {
    EXPECT_TRUE(tutti.contains("DISCO PIENO") || tutti.contains("Lo spazio libero su disco"))
        << tutti.toStdString();
  }

  // The next start ends whatever was left, and the folder holds what was told.
  vmx::chiudi_tutto();
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
  EXPECT_EQ(fatta_su_disco(), detta) << tutti.toStdString();
  // Nothing else lost: the company in use reads as before.
  if (g.operazione != Operazione::Ripristina) {
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
  }
  EXPECT_TRUE(QDir(dir_dati).entryList({"File conservati*"}, QDir::Dirs).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Passi, GuastiFile, ::testing::ValuesIn(tabella()), nome_caso);

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// No room on each path the program writes through, told as a full disk:
// never as a file that does not read, nor as a generic failure, and never
// followed by the message of an operation done.
class DiscoPieno : public Manutenzione {
 protected:
  void SetUp() override {
    Manutenzione::SetUp();
    conto("00100", "Affitti passivi", 12.5);
    RichiestaBackup r;
    r.azienda = "Prova srl";
    r.anno = "2025";
    r.nome = "Backup prova";
    r.cartella = QDir(cartella_zip.path()).absolutePath();
    ASSERT_EQ(esegui_backup(r).esito, EsitoBackup::Fatto);
    msg.mostrati.clear();
  }
  void TearDown() override {
    simula_guasto_sistema(C::Crea, 0);
    Manutenzione::TearDown();
  }
  QString testi() const {
    QStringList t;
    for (const auto& m : msg.mostrati) t << m.testo;
    return t.join(" | ");
  }
  QTemporaryDir cartella_zip;
};

TEST_F(DiscoPieno, EachWritePathTellsAFullDisk) {
  const QString db = "2025" + codice + ".db";
  struct Caso {
    const char* nome;
    C chiamata;
    QString fine;
    int operazione;  // 0 backup, 1 restore, 2 index rebuild, 3 duplication
    const char* atteso;
    std::vector<const char*> mai;
  } casi[] = {
      {"backup: the copy made", C::Crea, ".db", 0, "Lo spazio libero su disco non è sufficiente per il backup.",
       {"Non è possibile leggere il file", "Operazione effettuata"}},
      {"backup: the copy written", C::Scrivi, ".db", 0, "Lo spazio libero su disco non è sufficiente per il backup.",
       {"Non è possibile leggere il file", "Operazione effettuata"}},
      {"restore: a file of the zip unpacked", C::Scrivi, "zip/" + db, 1,
       "Lo spazio libero su disco non è sufficiente per il ripristino.",
       {"non si può scrivere", "Ripristino effettuato"}},
      {"restore: an unpacked file made", C::Crea, "zip/" + db, 1,
       "Lo spazio libero su disco non è sufficiente per il ripristino.",
       {"non si può scrivere", "Ripristino effettuato"}},
      {"restore: the new database built", C::Scrivi, "nuovi/" + db, 1,
       "Lo spazio libero su disco non è sufficiente per il ripristino.",
       {"Non è stato possibile sostituire gli archivi.", "Non è stato possibile sostituire l'archivio",
        "Ripristino effettuato"}},
      {"restore: the list", C::Scrivi, ".sostituzioni-tarvo", 1,
       "Lo spazio libero su disco non è sufficiente per il ripristino.", {"Ripristino effettuato"}},
      {"restore: a move", C::Rinomina, ".db", 1, "Lo spazio libero su disco non è sufficiente per il ripristino.",
       {"Non è stato possibile sostituire gli archivi.", "Ripristino effettuato"}},
      {"index rebuild: the copy made", C::Crea, ".db", 2, "DISCO PIENO",
       {"ERRORE DOS", "La ricostruzione degli indici è stata effettuata"}},
      // The copy's turn is taken on the source's lock file, which the
      // system may not open for want of room.
      {"backup: the source's lock file", C::Apri, ".db.lck", 0,
       "Lo spazio libero su disco non è sufficiente per il backup.",
       {"Non è possibile leggere il file", "Operazione effettuata"}},
      {"duplication: the source's lock file", C::Apri, ".db.lck", 3, "DISCO PIENO", {"ERRORE DOS"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    simula_guasto_sistema(c.chiamata, ENOSPC, c.fine);
    if (c.operazione == 0) {
      RichiestaBackup r;
      r.azienda = "Prova srl";
      r.anno = "2025";
      r.nome = "Altro backup";
      r.cartella = QDir(cartella_zip.path()).absolutePath();
      EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::NonFatto);
    } else if (c.operazione == 1) {
      RichiestaRipristino r;
      r.zip = QDir(cartella_zip.path()).absoluteFilePath("Backup prova.zip");
      EXPECT_EQ(esegui_ripristino(r).esito, EsitoRipristino::NonFatto);
    } else if (c.operazione == 3) {
      msg.rispondi(RISPOSTA_SI);
      EXPECT_EQ(duplica_azienda("Copia srl", {}), EsitoDuplicazione::NonFatta);
      RecAzienda copia;
      EXPECT_EQ(leggi(han_dataz, 1, vmx::GET_UGUALE, QString("Copia srl"), copia), vmx::NON_TROVATO)
          << "no company made";
    } else {
      EXPECT_GT(ricostruisci_indici_archivi().errori, 0);
      EXPECT_TRUE(testi().contains("Lo spazio libero su disco non è sufficiente per la ricostruzione degli indici"))
          << testi().toStdString();
    }
    simula_guasto_sistema(C::Crea, 0);
    EXPECT_TRUE(testi().contains(c.atteso)) << testi().toStdString();
    for (const char* m : c.mai) EXPECT_FALSE(testi().contains(m)) << m << ": " << testi().toStdString();
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi") << "nothing lost";
  }
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// Each failure told with the file, its real cause and its remedy, never in
// SQLite's words, as a generic error of the system or of the disk when the
// cause is another, nor as a bare number. Beside them, the control row: the
// same steps with nothing failing tell none of it.
class MotivoDetto : public DiscoPieno {
 protected:
  void TearDown() override {
    simula_guasto_sistema(C::Apri, 0);
    simula_guasto_sistema(C::ApriDatabase, 0);
    vmx::simula_sola_lettura(QString());
    vmx::simula_disco_pieno_archivi(false);
    DiscoPieno::TearDown();
  }
  // The year and the company list opened again, as a start does: what the
  // case sets up holds for their files.
  void riapri() {
    vmx::chiudi_tutto();
    ASSERT_TRUE(apri_archivi_globali());
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  }
  // A record written by a registration told by the one reporter.
  static bool registra_conto() {
    RecPianoConti r;
    r.ragione_sociale = "Nuovo conto";
    vmx::Registrazione reg{han_pc};
    return esito_archivio(reg.stato(), OP_REGISTRAZIONE, 1, 1) &&
           esito_archivio(scrivi(han_pc, "00200", r, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 1, 2) &&
           esito_archivio(reg.commit(), OP_REGISTRAZIONE, 1, 3);
  }
};

TEST_F(MotivoDetto, EachFailureNamesItsFileCauseAndRemedy) {
  const QString anno = QDir::toNativeSeparators(dir_dati + "2025" + codice + ".db");
  const QString comune = QDir::toNativeSeparators(dir_dati + "comune.db");
  const QString giornale = dir_dati + "2025" + codice + ".db-journal";
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::function<bool()> esegui;  // whether it went through
    std::vector<QString> atteso;   // each in one text
    std::vector<QString> mai;
  };
  const std::vector<Caso> casi = {
      {"nothing fails: a registration", [] {}, [] { return registra_conto(); }, {}, {"Errore"}},
      {"a year file whose rights refuse this station (mode 0000)",
       [&] {
         vmx::chiudi_tutto();
         ASSERT_TRUE(apri_archivi_globali());
         simula_guasto_sistema(C::ApriDatabase, EACCES, "/2025" + codice + ".db", 1, 0);
       },
       [] { return conferma_scelta("Prova srl", "2025", {}); },
       {"I diritti del file " + anno, "File: " + anno},
       {"ERRORE DISCO", "ERRORE DOS"}},
      {"a data folder this station may not write in, at the open",
       [] {
         vmx::chiudi_tutto();
         simula_guasto_sistema(C::Apri, EACCES, ".conn", 1, 0);
       },
       [] { return apri_archivi_globali(); },
       {"Questa postazione non può scrivere nella cartella " + QDir::toNativeSeparators(QDir(dir_dati).absolutePath())},
       {"ERRORE DISCO", "ERRORE DOS"}},
      {"a data folder this station may not write in, at a commit",
       [&] {
         vmx::chiudi_tutto();
         ASSERT_TRUE(QFile::remove(giornale));
         riapri();
         simula_guasto_sistema(C::Crea, EACCES, giornale, 1, 0);
       },
       [] { return registra_conto(); },
       {"non può scrivere nella cartella", "File: " + anno},
       {"diritti di scrittura sul file", "ERRORE DISCO", "ERRORE DOS"}},
      {"a year file moved and put back as a copy before a write",
       [&] {
         const QString file = dir_dati + "2025" + codice + ".db";
         ASSERT_TRUE(QFile::rename(file, file + ".via"));
         ASSERT_TRUE(QFile::copy(file + ".via", file));
         ASSERT_TRUE(QFile::remove(file + ".via"));
       },
       [] { return registra_conto(); },
       {"Il file " + anno + " è stato spostato o sostituito"},
       {"diritti di scrittura sul file", "ERRORE DISCO", "ERRORE DOS"}},
      {"the index rebuild on a full disk",
       [] { vmx::simula_disco_pieno_archivi(true); },
       [] { return ricostruisci_indici_archivi().errori == 0; },
       {"Lo spazio libero su disco non è sufficiente per la ricostruzione degli indici"},
       {"ERRORE DISCO", "ERRORE DOS", "La ricostruzione degli indici è stata effettuata"}},
      {"the duplication: the source's lock file does not read (EIO)",
       [] { simula_guasto_sistema(C::Apri, EIO, ".db.lck", 1, 0); },
       [&] {
         msg.rispondi(RISPOSTA_SI);
         return duplica_azienda("Copia srl", {}) == EsitoDuplicazione::Fatta;
       },
       {"ERRORE DISCO"},
       {"ERRORE DOS"}},
      {"a restore with a company list this station may only read",
       [&] {
         vmx::chiudi_tutto();
         vmx::simula_sola_lettura("/comune.db");
         riapri();
       },
       [&] {
         RichiestaRipristino r;
         r.zip = QDir(cartella_zip.path()).absoluteFilePath("Backup prova.zip");
         return esegui_ripristino(r).esito == EsitoRipristino::Fatto;
       },
       {"Non è stato possibile conservare l'elenco delle aziende (tmpdataz). Da questa postazione l'archivio del "
        "file " + comune + " si può solo leggere"},
       {"Ripristino effettuato"}},
      {"the index rebuild of a year this station may only read",
       [&] {
         vmx::chiudi_tutto();
         vmx::simula_sola_lettura("/2025" + codice + ".db");
         riapri();
       },
       [] { return ricostruisci_indici_archivi().errori == 0; },
       {"l'archivio del file " + anno + " si può solo leggere"},
       {"errore 115", "(errore", "Archivi occupati", "readonly", "La ricostruzione degli indici è stata effettuata"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    ASSERT_FALSE(HasFatalFailure());
    msg.mostrati.clear();
    const bool fatto = c.esegui();
    simula_guasto_sistema(C::Apri, 0);
    simula_guasto_sistema(C::ApriDatabase, 0);
    simula_guasto_sistema(C::Crea, 0);
    vmx::simula_disco_pieno_archivi(false);
    vmx::simula_sola_lettura(QString());
    QStringList t;
    for (const auto& m : msg.mostrati) t << m.testo;
    EXPECT_EQ(fatto, c.atteso.empty()) << t.join('\n').toStdString();
    for (const QString& a : c.atteso) EXPECT_FALSE(t.filter(a).isEmpty()) << a.toStdString() << "\n" << t.join('\n').toStdString();
    for (const QString& m : c.mai) EXPECT_TRUE(t.filter(m).isEmpty()) << m.toStdString() << "\n" << t.join('\n').toStdString();
    riapri();
    ASSERT_FALSE(HasFatalFailure());
  }
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// A real file system with no free entry left (bytes free, no file can be
// made): the index rebuild and a start there say the disk is full (not an
// error of the system or of the disk, not a path to check), and a restore
// into a folder on another disk is done and says only that. Needs a tmpfs
// of its own, which only root may mount.
TEST(FileSystemSenzaVoci, EachOperationSaysTheDiskIsFull) {
  QTemporaryDir punto;
  ASSERT_TRUE(punto.isValid());
  auto esegui = [](const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.start(programma, argomenti);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  if (!esegui("mount", {"-t", "tmpfs", "-o", "size=64m,nr_inodes=200", "tmpfs", punto.path()}))
    GTEST_SKIP() << "a tmpfs cannot be mounted here (root only)";
  const auto smonta = qScopeGuard([&] {
    vmx::chiudi_tutto();
    esegui("umount", {punto.path()});
  });
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2025, 12, 15), QTime(10, 0))};
  azzera_globali();
  dir_dati = QDir(punto.path()).absolutePath() + "/";
  ASSERT_TRUE(crea_archivi_forniti());
  ASSERT_TRUE(apri_archivi_globali());
  crea_cartelle_dati();
  data_oggi = "15/12/2025";
  QString codice;
  ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "", "2025"}, &codice), EsitoCreazione::Creata);
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  QTemporaryDir zip_dir;
  RichiestaBackup b;
  b.azienda = "Prova srl";
  b.anno = "2025";
  b.nome = "Backup prova";
  b.cartella = QDir(zip_dir.path()).absolutePath();
  ASSERT_EQ(esegui_backup(b).esito, EsitoBackup::Fatto);
  // Every free entry taken (again after each operation, which frees those
  // of its work).
  int riempiti = 0;
  auto riempi = [&] {
    while (riempiti < 1000) {
      QFile f(dir_dati + QString("pieno%1").arg(riempiti++));
      if (!f.open(QIODevice::WriteOnly)) break;
    }
  };
  riempi();
  auto testi = [&] {
    QStringList t;
    for (const auto& m : msg.mostrati) t << m.testo;
    msg.mostrati.clear();
    return t.join(" | ");
  };
  testi();
  EXPECT_GT(ricostruisci_indici_archivi().errori, 0);
  QString t = testi();
  EXPECT_TRUE(t.contains("DISCO PIENO") || t.contains("Lo spazio libero su disco")) << t.toStdString();
  for (const char* mai : {"ERRORE DOS", "ERRORE DISCO", "La ricostruzione degli indici è stata effettuata"})
    EXPECT_FALSE(t.contains(mai)) << mai << ": " << t.toStdString();

  riempi();
  QTemporaryDir altrove;  // on another disk
  RichiestaRipristino r;
  r.zip = QDir(zip_dir.path()).absoluteFilePath("Backup prova.zip");
  r.alternativa = true;
  r.cartella = altrove.path();
  const RisultatoRipristino e = esegui_ripristino(r);
  t = testi();
  if (e.esito == EsitoRipristino::Fatto) {
    EXPECT_EQ(t, "Ripristino effettuato") << "a restore done says only that";
  } else {
    EXPECT_TRUE(t.contains("Lo spazio libero su disco")) << t.toStdString();
    EXPECT_FALSE(t.contains("Ripristino effettuato")) << t.toStdString();
  }

  vmx::chiudi_tutto();
  riempi();
  EXPECT_FALSE(apri_archivi_globali());
  t = testi();
  EXPECT_TRUE(t.contains("Lo spazio libero su disco")) << t.toStdString();
  EXPECT_FALSE(t.contains("verificare il percorso")) << t.toStdString();
  azzera_globali();
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// An ext4 disk whose every free entry (inode) is taken, bytes still free:
// every operation that makes a file says that the disk has no room, never
// an error of the system, a file that does not read or archives that
// could not be replaced, and nothing is lost. An image of its own mounted
// on a loop device, which only root may do.
TEST(FileSystemSenzaVoci, AnExt4DiskWithNoFreeEntrySaysNoRoomWhereverTheProgramWrites) {
  QTemporaryDir lato;
  ASSERT_TRUE(lato.isValid());
  auto esegui = [](const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.start(programma, argomenti);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  const QString immagine = lato.filePath("disco.img"), punto = lato.filePath("disco");
  {
    QFile f(immagine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(64LL << 20));
  }
  ASSERT_TRUE(QDir().mkdir(punto));
  if (!esegui("mkfs.ext4", {"-q", "-F", "-N", "128", immagine}) || !esegui("mount", {"-o", "loop", immagine, punto}))
    GTEST_SKIP() << "an ext4 image cannot be mounted here (root and a loop device only)";
  const auto smonta = qScopeGuard([&] {
    vmx::chiudi_tutto();
    esegui("umount", {punto});
  });
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2025, 12, 15), QTime(10, 0))};
  azzera_globali();
  dir_dati = punto + "/";
  ASSERT_TRUE(crea_archivi_forniti());
  ASSERT_TRUE(apri_archivi_globali());
  crea_cartelle_dati();
  data_oggi = "15/12/2025";
  ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "", "2025"}), EsitoCreazione::Creata);
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  RichiestaBackup b;
  b.azienda = "Prova srl";
  b.anno = "2025";
  b.nome = "Backup prova";
  b.cartella = dir_dati + "Temp";
  ASSERT_EQ(esegui_backup(b).esito, EsitoBackup::Fatto);
  {
    RecPianoConti r;
    r.ragione_sociale = "Banca";
    r.tipo_conto = "s";
    r.natura = "e";
    r.codice_mastro = "00001";
    r.codice_conto = "00005";
    ricostruisci_chiavi_nome(r);
    ASSERT_EQ(scrivi(han_pc, QStringLiteral("00100"), r, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  // Every free entry taken, then `liberi` of them given back (again before
  // each run: a failed one frees those of its work).
  QStringList pieni;
  int fatti = 0;
  auto riempi = [&](int liberi) {
    for (;;) {
      QFile f(dir_dati + QString("pieno%1").arg(fatti++));
      if (pieni.size() > 5000 || !f.open(QIODevice::WriteOnly)) break;
      pieni << f.fileName();
    }
    for (int i = 0; i < liberi && !pieni.isEmpty(); ++i) QFile::remove(pieni.takeLast());
  };
  auto testi = [&] {
    QStringList t;
    for (const auto& m : msg.mostrati) t << m.testo;
    msg.mostrati.clear();
    return t.join(" | ");
  };
  const char* mai[] = {"ERRORE DOS",
                       "ERRORE DISCO",
                       "Non è possibile leggere il file",
                       "Non è stato possibile sostituire gli archivi",
                       "Non è stato possibile sostituire l'archivio",
                       "verificare il percorso"};
  RichiestaRipristino r;
  r.zip = b.cartella + "/Backup prova.zip";
  struct Operazione {
    const char* nome;
    std::function<bool()> esegui;  // true when done
  };
  const Operazione operazioni[] = {
      {"backup",
       [&] {
         msg.rispondi(RISPOSTA_SI);  // the zip of that name is replaced
         return esegui_backup(b).esito == EsitoBackup::Fatto;
       }},
      {"registration",
       [&] {
         RecPianoConti c;
         if (leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00100"), c) != vmx::OK) return false;
         c.ragione_sociale = "Banca nuova";
         ricostruisci_chiavi_nome(c);
         return esito_archivio(scrivi(han_pc, QStringLiteral("00100"), c, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 1, 1);
       }},
      {"Nuova azienda",
       [&] { return crea_azienda({"Nuova srl", "Via Po 2", "Torino", "", "2025"}) == EsitoCreazione::Creata; }},
      {"duplication",
       [&] {
         msg.rispondi(RISPOSTA_SI);
         return duplica_azienda("Copia srl", {}) == EsitoDuplicazione::Fatta;
       }},
      {"year opening", [&] { return apri_anno_nuovo() == EsitoAperturaAnno::Aperta; }},
      {"restore", [&] { return esegui_ripristino(r).esito == EsitoRipristino::Fatto; }},
  };
  // Each operation with no free entry, then one more each time, until it
  // is done: every run that fails says that the disk has no room.
  for (const Operazione& op : operazioni) {
    bool fatta = false;
    for (int liberi = 0; liberi <= 40 && !fatta; ++liberi) {
      riempi(liberi);
      testi();
      fatta = op.esegui();
      const QString t = testi();
      const std::string dove = std::string(op.nome) + ", " + std::to_string(liberi) + " free entries";
      if (!fatta) {
        EXPECT_TRUE(t.contains("DISCO PIENO") || t.contains("Lo spazio libero su disco")) << dove << ": " << t.toStdString();
      }
      for (const char* m : mai) EXPECT_FALSE(t.contains(QString::fromUtf8(m))) << dove << ": " << t.toStdString();
    }
    EXPECT_TRUE(fatta) << op.nome;
  }
  // Nothing lost: with room again the company is as it was.
  for (const QString& f : pieni) QFile::remove(f);
  vmx::chiudi_tutto();
  azzera_globali();
  dir_dati = punto + "/";
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  RecPianoConti r100;
  EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00100"), r100), vmx::OK);
  // The restore put back the account as the backup held it.
  EXPECT_EQ(r100.ragione_sociale, "Banca");
  azzera_globali();
}

}  // namespace
}  // namespace tarvo::test
