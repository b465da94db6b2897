// The restore: a backup restored gives the records back; the company list
// kept or taken from the zip; another folder; a set over disks; and every
// zip that must be refused leaves the data folder as it was.
#include <zlib.h>

#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <optional>
#include <sqlite3.h>

#include "ambiente_manutenzione.h"
#include "core/record/moduli.h"
#include "core/record/scadenze.h"
#include "maintenance/backup.h"
#include "maintenance/ripristino.h"
#include "maintenance/zip_backup.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/copie.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "support/elenco_mosse.h"
#include "support/giornale_caldo.h"
#include "support/ordine_precedente.h"
#include "support/pagina_danneggiata.h"

namespace tarvo::test {
namespace {

// An entry of a zip written byte by byte (stored), so that a test can make
// what no zip library writes.
struct VoceGrezza {
  QByteArray nome;
  QByteArray dati;
  qint64 dichiarata = -1;  // size in the headers (-1: the real one)
  bool collegamento = false;
};

void scrivi_zip_grezzo(const QString& percorso, const std::vector<VoceGrezza>& voci) {
  QByteArray out, centrale;
  auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
  auto u32 = [](QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
  };
  for (const VoceGrezza& v : voci) {
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(v.dati.constData()), uInt(v.dati.size())));
    const quint32 dim = quint32(v.dichiarata < 0 ? v.dati.size() : v.dichiarata);
    const quint32 posizione = quint32(out.size());
    u32(out, 0x04034b50);
    u16(out, 20);
    u16(out, 0);
    u16(out, 0);
    u16(out, 0);
    u16(out, 0x21);
    u32(out, crc);
    u32(out, dim);
    u32(out, dim);
    u16(out, quint16(v.nome.size()));
    u16(out, 0);
    out += v.nome;
    out += v.dati;
    u32(centrale, 0x02014b50);
    u16(centrale, (3 << 8) | 20);
    u16(centrale, 20);
    u16(centrale, 0);
    u16(centrale, 0);
    u16(centrale, 0);
    u16(centrale, 0x21);
    u32(centrale, crc);
    u32(centrale, dim);
    u32(centrale, dim);
    u16(centrale, quint16(v.nome.size()));
    u16(centrale, 0);
    u16(centrale, 0);
    u16(centrale, 0);
    u16(centrale, 0);
    u32(centrale, (v.collegamento ? 0120777u : 0100644u) << 16);
    u32(centrale, posizione);
    centrale += v.nome;
  }
  const quint32 inizio = quint32(out.size());
  out += centrale;
  u32(out, 0x06054b50);
  u16(out, 0);
  u16(out, 0);
  u16(out, quint16(voci.size()));
  u16(out, quint16(voci.size()));
  u32(out, quint32(centrale.size()));
  u32(out, inizio);
  u16(out, 0);
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(out);
}

QByteArray contenuto_file(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How a live database is damaged: its header written over, a byte of its
// second page changed (its checksum then fails), or cut to no bytes.
enum class Danno { Nessuno, Testata, Pagina, Vuoto };

void danneggia(const QString& file, Danno danno) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  switch (danno) {
    case Danno::Nessuno:
      return;
    case Danno::Testata:
      ASSERT_EQ(f.write(QByteArray(100, 'x')), 100);
      return;
    case Danno::Pagina: {
      const QByteArray testata = f.read(18);
      ASSERT_EQ(testata.size(), 18);
      int pagina = (quint8(testata[16]) << 8) | quint8(testata[17]);
      if (pagina == 1) pagina = 65536;
      ASSERT_GT(f.size(), 2 * pagina);
      ASSERT_TRUE(f.seek(pagina + 200));
      QByteArray b = f.read(6);
      for (char& c : b) c = char(~c);
      ASSERT_TRUE(f.seek(pagina + 200));
      ASSERT_EQ(f.write(b), 6);
      return;
    }
    case Danno::Vuoto:
      ASSERT_TRUE(f.resize(0));
      return;
  }
}

const char* nome_danno(Danno d) {
  switch (d) {
    case Danno::Nessuno: return "whole";
    case Danno::Testata: return "header written over";
    case Danno::Pagina: return "a damaged page";
    case Danno::Vuoto: return "0 bytes";
  }
  return "";
}

class Ripristino : public Manutenzione {
 protected:
  void SetUp() override {
    Manutenzione::SetUp();
    conto("00100", "Affitti passivi", 12.5);
    destinazione = QDir(cartella_zip.path()).absolutePath();
    RichiestaBackup r;
    r.azienda = "Prova srl";
    r.anno = "2025";
    r.nome = "Backup prova";
    r.cartella = destinazione;
    ASSERT_EQ(esegui_backup(r).esito, EsitoBackup::Fatto);
    zip = destinazione + "/Backup prova.zip";
    msg.mostrati.clear();
    msg.beeps = 0;
    prefisso = percorso_in_zip(dir_dati).toUtf8();
  }
  RisultatoRipristino ripristina(const QString& file, bool con_dataz = true) {
    RichiestaRipristino r;
    r.zip = file;
    r.con_dataz = con_dataz;
    return esegui_ripristino(r);
  }
  QTemporaryDir cartella_zip;
  QString destinazione, zip;
  QByteArray prefisso;
};

TEST_F(Ripristino, TheRecordsComeBackAndTheStandingArchivesAreOpenAgain) {
  conto("00100", "Cambiato");
  conto("00200", "Nuovo");
  ASSERT_EQ(ripristina(zip).esito, EsitoRipristino::Fatto);
  EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
  EXPECT_EQ(nome_conto("00200"), "(mancante)");
  EXPECT_TRUE(mostrato("Ripristino effettuato"));
  EXPECT_TRUE(contenuto_file(dir_dati + "2025" + codice + "--.isx")
                  .contains(("Effettuato ripristino dati (con dataz) " + zip).toUtf8()));
  EXPECT_NE(han_dataz, 0);
  EXPECT_NE(han_pr, 0);
  // The archives of the live files that the zip does not hold stay.
  vmx::Handle h = 0;
  EXPECT_EQ(vmx::VmxOpen(dir_dati + "modulo", 0, 3, h, QString()), vmx::OK);
  vmx::VmxClose(h);
  // No private folder is left.
  EXPECT_TRUE(QDir(dir_dati).entryList({".ripristino-*", ".backup-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(Ripristino, TheCompanyListIsTakenFromTheZipOnlyWithCheck1AndAlwaysKeptAside) {
  for (bool con_dataz : {false, true}) {
    SCOPED_TRACE(con_dataz);
    rinomina_azienda(codice, "Prova due srl");
    ASSERT_EQ(ripristina(zip, con_dataz).esito, EsitoRipristino::Fatto);
    EXPECT_EQ(nome_azienda(codice), con_dataz ? "Prova srl" : "Prova due srl");
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
    RecAzienda tenuta;
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(dir_dati + "tmpdataz", 0, 3, h, QString()), vmx::OK);
    EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, codice, tenuta), vmx::OK);
    vmx::VmxClose(h);
    EXPECT_EQ(tenuta.ragione_sociale, "Prova due srl");
    EXPECT_TRUE(contenuto_file(dir_dati + "2025" + codice + "--.isx")
                    .contains(con_dataz ? "(con dataz)" : "(senza dataz)"));
  }
}

TEST_F(Ripristino, AnotherFolderTakesTheFilesAndTheDataFolderStays) {
  QTemporaryDir altra;
  const auto prima = cartella_dati();
  RichiestaRipristino r;
  r.zip = zip;
  r.alternativa = true;
  r.cartella = altra.path();
  ASSERT_EQ(esegui_ripristino(r).esito, EsitoRipristino::Fatto);
  // The databases alone: nothing of the work (lock files included) stays in
  // the user's folder.
  auto nella_cartella = [&altra] {
    QStringList nomi = QDir(altra.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    nomi.sort();
    return nomi.join(' ').toStdString();
  };
  QStringList ripristinati{"2025" + codice + ".db", QString("comune.db"), codice + ".db"};
  ripristinati.sort();
  EXPECT_EQ(nella_cartella(), ripristinati.join(' ').toStdString());
  // A second restore there keeps what the folder held before it, its lock
  // files as well.
  QFile proprio(altra.path() + "/comune.db.lck");
  ASSERT_TRUE(proprio.open(QIODevice::WriteOnly));
  proprio.close();
  ASSERT_EQ(esegui_ripristino(r).esito, EsitoRipristino::Fatto);
  ripristinati << QStringLiteral("comune.db.lck");
  ripristinati.sort();
  EXPECT_EQ(nella_cartella(), ripristinati.join(' ').toStdString());
  auto dopo = cartella_dati();
  dopo.erase("comune.db");  // tmpdataz
  dopo.erase("comune.db-journal");
  dopo.erase("2025" + codice + "--.isx");
  auto attese = prima;
  attese.erase("comune.db");
  attese.erase("comune.db-journal");
  attese.erase("2025" + codice + "--.isx");
  EXPECT_EQ(dopo, attese);
  // Empty or missing folder: only a beep.
  msg.beeps = 0;
  r.cartella = altra.path() + "/manca";
  EXPECT_EQ(esegui_ripristino(r).campo, "Text2");
  r.cartella.clear();
  EXPECT_EQ(esegui_ripristino(r).campo, "Text2");
  EXPECT_EQ(ripristina(QString()).campo, "text1");
  EXPECT_EQ(msg.beeps, 3);
}

TEST_F(Ripristino, EveryForeignOrDamagedZipLeavesTheDataFolderAsItWas) {
  const QByteArray anno = ("2025" + codice).toUtf8();
  const QByteArray db = contenuto_file(dir_dati + "2025" + codice + ".db");
  // The year's database with one page flipped, in a zip of our own making.
  QTemporaryDir lavoro;
  QByteArray rovinato = db;
  for (int i = 4096 * 2 + 100; i < 4096 * 2 + 120; ++i) rovinato[i] = char(~rovinato[i]);
  QFile f(lavoro.path() + "/" + anno + ".db");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(rovinato);
  f.close();
  const QString pagina = lavoro.path() + "/pagina.zip";
  ASSERT_EQ(scrivi_zip(pagina, {{f.fileName(), QString::fromUtf8(prefisso + anno + ".db")}}, {}), 0);
  const QString troncato = lavoro.path() + "/troncato.zip";
  {
    QFile t(troncato);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    const QByteArray tutto = contenuto_file(zip);
    t.write(tutto.left(tutto.size() / 2));
  }
  const QString testo = lavoro.path() + "/testo.zip";
  {
    QFile t(testo);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("Questo non è un file zip.\n");
  }
  struct Caso {
    const char* nome;
    std::vector<VoceGrezza> voci;
    const char* file = nullptr;
  };
  const std::vector<Caso> casi = {
      {"../x", {{"../x", "x"}, {prefisso + anno + ".db", db}}},
      {"C:/x", {{"C:/x", "x"}, {prefisso + anno + ".db", db}}},
      {"evil", {{prefisso + "../../evil.dll", "MZ"}, {prefisso + anno + ".db", db}}},
      {"assoluto", {{"/" + prefisso + anno + ".db", db}}},
      {"link", {{prefisso + anno + "BK.DAT", "/etc/passwd", -1, true}, {prefisso + anno + ".db", db}}},
      {"sconosciuto", {{prefisso + "tarvo.exe", "MZ"}, {prefisso + anno + ".db", db}}},
      {"sottocartella", {{prefisso + "sub/" + anno + ".db", db}}},
      {"altro percorso", {{"Altra/Cartella/" + anno + ".db", db}}},
      {"piu lungo", {{prefisso + anno + ".db", db, db.size() - 4096}}},
      {"troncato", {}, "troncato"},
      {"testo", {}, "testo"},
      {"pagina", {}, "pagina"},
  };
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const auto prima = cartella_dati();
    msg.mostrati.clear();
    QString file = lavoro.path() + QString("/caso%1.zip").arg(++n);
    if (c.file) file = lavoro.path() + "/" + c.file + ".zip";
    else scrivi_zip_grezzo(file, c.voci);
    const RisultatoRipristino esito = ripristina(file);
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
    EXPECT_FALSE(esito.motivo.isEmpty());
    ASSERT_GE(msg.mostrati.size(), 2u);
    EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
    EXPECT_EQ(msg.mostrati[msg.mostrati.size() - 2].testo, esito.motivo);
    auto dopo = cartella_dati();
    // The company list is kept aside as "tmpdataz" before the unpacking.
    if (std::string(c.nome) == "piu lungo" || std::string(c.nome) == "pagina") {
      auto a = prima, b = dopo;
      for (auto* m : {&a, &b}) {
        m->erase("comune.db");
        m->erase("comune.db-journal");
      }
      EXPECT_EQ(a, b);
    } else {
      EXPECT_EQ(dopo, prima);
    }
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
  }
  vmx::prendi_avvisi();
}

TEST_F(Ripristino, AFailedMoveOrAnotherStationLeavesEverythingAsItWas) {
  conto("00100", "Cambiato");
  ASSERT_EQ(ripristina(zip).esito, EsitoRipristino::Fatto);  // the journal files are there now
  conto("00100", "Cambiato");
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    msg.mostrati.clear();
    // tmpdataz is written first; the rest stays as it is.
    const auto prima = cartella_dati();
    vmx::fallisci_spostamento(n);
    EXPECT_EQ(ripristina(zip).esito, EsitoRipristino::NonFatto);
    EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
    auto a = prima, b = cartella_dati();
    for (auto* m : {&a, &b}) {
      m->erase("comune.db");
      m->erase("comune.db-journal");
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(nome_conto("00100"), "Cambiato");
  }
  vmx::fallisci_spostamento(0);
  // A handle still open on the year's database stands for another station.
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(dir_dati + "2025" + codice + "mc", 0, 3, h, QString()), vmx::OK);
  msg.mostrati.clear();
  EXPECT_EQ(ripristina(zip).esito, EsitoRipristino::NonFatto);
  EXPECT_TRUE(mostrato("Archivi in uso su un'altra postazione."));
  vmx::VmxClose(h);
  EXPECT_EQ(nome_conto("00100"), "Cambiato");
}

// A live database (or its journal) whose check fails is never taken for one
// that is not there: the restore that keeps the live company list stops
// naming it, and the list is not taken from the backup nor anything
// replaced.
TEST_F(Ripristino, ALiveDatabaseThatCannotBeCheckedStopsTheRestore) {
  rinomina_azienda(codice, "Prova due srl");
  conto("00100", "Cambiato");
  for (const QString& nome : {QString("comune.db"), "2025" + codice + ".db", "2025" + codice + ".db-journal"})
    for (int codice_errore : {EIO, EACCES}) {
      SCOPED_TRACE((nome + " " + QString::number(codice_errore)).toStdString());
      msg.mostrati.clear();
      const auto prima = cartella_dati();
      simula_guasto_sistema(ChiamataSistema::Controlla, codice_errore, "/" + nome, 1, 0);
      const RisultatoRipristino esito = ripristina(zip, false);
      simula_guasto_sistema(ChiamataSistema::Controlla, 0);
      EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
      EXPECT_EQ(esito.motivo, testo_controllo_fallito(dir_dati + nome));
      EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
      EXPECT_FALSE(mostrato("Ripristino effettuato"));
      EXPECT_EQ(cartella_dati(), prima);
      EXPECT_EQ(nome_azienda(codice), "Prova due srl");
      EXPECT_EQ(nome_conto("00100"), "Cambiato");
    }
}

// Each check of a live database made to fail in turn, the first, the one
// made again as it is about to be replaced and those of the replacement's
// ending: the restore is not made, and it names the file, whichever failed;
// past them it is made.
TEST_F(Ripristino, ALiveDatabaseThatCannotBeCheckedAsItIsReplacedIsNamed) {
  rinomina_azienda(codice, "Prova due srl");
  conto("00100", "Cambiato");
  const QString live = dir_dati + "2025" + codice + ".db";
  int nominati = 0;
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    msg.mostrati.clear();
    simula_guasto_sistema(ChiamataSistema::Controlla, EIO, live, n, 1);
    const RisultatoRipristino esito = ripristina(zip, false);
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    if (esito.esito == EsitoRipristino::Fatto) break;
    ++nominati;
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
    EXPECT_EQ(esito.motivo, testo_controllo_fallito(live)) << esito.motivo.toStdString();
    EXPECT_FALSE(mostrato("Ripristino effettuato"));
    // A list left by the ending is ended by the next start, as undone.
    if (esito.sospeso) {
      EXPECT_TRUE(apri_archivi_globali());
      EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
      ASSERT_TRUE(conferma_scelta("Prova due srl", "2025", {}));
    }
    EXPECT_EQ(nome_azienda(codice), "Prova due srl");
    EXPECT_EQ(nome_conto("00100"), "Cambiato");
  }
  EXPECT_GE(nominati, 2) << "its first check and the one as it is replaced";
  EXPECT_EQ(nome_conto("00100"), "Affitti passivi") << "made once no check fails";
}

// "Directory alternativa" whose check fails: told by name, never taken for
// a folder not there (a beep on the field) nor restored into.
TEST_F(Ripristino, AnOtherFolderThatCannotBeCheckedIsToldAndNotRestoredInto) {
  QTemporaryDir altra;
  const QString cartella = QDir(altra.path()).absolutePath();
  RichiestaRipristino r;
  r.zip = zip;
  r.alternativa = true;
  r.cartella = cartella;
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, cartella, 1, 0);
  const RisultatoRipristino esito = esegui_ripristino(r);
  simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
  EXPECT_TRUE(esito.campo.isEmpty());
  EXPECT_EQ(esito.motivo, testo_controllo_fallito(cartella));
  EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
  EXPECT_TRUE(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Into a folder on another disk: the work folder lies in that folder, so
// every move is a rename there (a move across disks fails, it never turns
// into a copy). The folder already holds the company's files; no mark is
// left in the data folder.
TEST_F(Ripristino, AnotherFolderOnAnotherDiskMovesOnlyWithinIt) {
  QTemporaryDir altra;
  RichiestaRipristino r;
  r.zip = zip;
  r.alternativa = true;
  r.cartella = altra.path();
  vmx::altro_disco(altra.path());
  ASSERT_EQ(esegui_ripristino(r).esito, EsitoRipristino::Fatto);
  const QByteArray primo = contenuto_file(altra.path() + "/2025" + codice + ".db");
  ASSERT_FALSE(primo.isEmpty());
  conto("00100", "Cambiato");
  ASSERT_EQ(esegui_ripristino(r).esito, EsitoRipristino::Fatto);
  vmx::altro_disco({});
  EXPECT_EQ(nome_conto("00100"), "Cambiato") << "the data folder stays";
  EXPECT_TRUE(QDir(altra.path()).entryList({".ripristino-*", ".sostituzioni-tarvo"}, QDir::Dirs | QDir::Files | QDir::Hidden)
                  .isEmpty());
  EXPECT_TRUE(QDir(dir_dati).entryList({".sostituzioni-altrove-*", ".ripristino-*"}, QDir::Dirs | QDir::Files | QDir::Hidden)
                  .isEmpty());
}

// The fourth move fails and so does the first move back: the list cannot
// be ended. The station is told, the company stays closed (nothing is
// written into half-moved files), and nothing opens until the list ends:
// the start asks to try again, naming the file, or to leave.
TEST_F(Ripristino, TwoFailedMovesLeaveTheCompanyClosedUntilTheListEnds) {
  conto("00100", "Cambiato");
  vmx::fallisci_spostamento(4, 2);
  const RisultatoRipristino esito = ripristina(zip);
  EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
  EXPECT_TRUE(esito.sospeso);
  EXPECT_TRUE(vmx::elenco_pendente(dir_dati));
  // Told once, as it will end: undone.
  EXPECT_TRUE(mostrato("Non è stato possibile rimettere gli archivi come erano prima dell'operazione: "
                       "saranno rimessi al prossimo avvio del programma."));
  EXPECT_FALSE(mostrato("Non è stato possibile completare lo spostamento degli archivi dell'operazione: "
                        "sarà completato al prossimo avvio del programma."));
  EXPECT_EQ(han_dataz, 0);
  EXPECT_EQ(han_pc, 0);
  EXPECT_EQ(han_pr, 0);
  // The file still held: the user leaves.
  vmx::fallisci_spostamento(1, 1000);
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(apri_archivi_globali());
  EXPECT_FALSE(conferma_scelta("Prova srl", "2025", {}));
  EXPECT_EQ(han_dataz, 0);
  EXPECT_EQ(han_pc, 0);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.front().stile, STILE_RIPROVA);
  EXPECT_TRUE(msg.mostrati.front().testo.startsWith("Non è stato possibile spostare il file "))
      << msg.mostrati.front().testo.toStdString();
  EXPECT_FALSE(msg.mostrati.front().testo.contains("altra postazione"));
  // Freed, the user tries again: the restore is undone and the company
  // opens as it was.
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  vmx::fallisci_spostamento(1, 1);
  EXPECT_TRUE(apri_archivi_globali());
  EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  EXPECT_EQ(nome_conto("00100"), "Cambiato");
  EXPECT_TRUE(QDir(dir_dati).entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// "Directory alternativa" that is the data folder under another name (a
// link; a mount of the same folder elsewhere, where the test may mount) is
// the data folder: with its fourth move and the first move back failing,
// the company stays closed (nothing is written into files not all in
// place) until the list ends, and the start after undoes it; run whole
// through that name, the backup's records come back and no mark is left.
TEST_F(Ripristino, TheDataFolderUnderAnotherNameIsRestoredIntoAsTheDataFolder) {
  QTemporaryDir vie;
  const QString collegamento = vie.path() + "/collegamento";
  ASSERT_TRUE(QFile::link(QDir::cleanPath(dir_dati), collegamento));
  QStringList nomi{collegamento};
  const QString montata = vie.path() + "/montata";
  ASSERT_TRUE(QDir().mkpath(montata));
  const bool monta = ::geteuid() == 0 && QProcess::execute("mount", {"--bind", QDir::cleanPath(dir_dati), montata}) == 0;
  if (monta) nomi << montata;
  const auto smonta = qScopeGuard([&] {
    if (monta) QProcess::execute("umount", {montata});
  });
  for (const QString& nome : nomi) {
    SCOPED_TRACE(nome.toStdString());
    conto("00100", "Cambiato");
    RichiestaRipristino r;
    r.zip = zip;
    r.alternativa = true;
    r.cartella = nome;
    vmx::fallisci_spostamento(4, 2);
    const RisultatoRipristino esito = esegui_ripristino(r);
    vmx::fallisci_spostamento(0);
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
    EXPECT_TRUE(esito.sospeso);
    EXPECT_TRUE(vmx::elenco_pendente(dir_dati));
    EXPECT_EQ(han_dataz, 0);
    EXPECT_EQ(han_pc, 0);
    EXPECT_TRUE(QDir(dir_dati).entryList({".sostituzioni-altrove-*"}, QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_TRUE(apri_archivi_globali());
    EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    EXPECT_EQ(nome_conto("00100"), "Cambiato");
    msg.mostrati.clear();
    ASSERT_EQ(esegui_ripristino(r).esito, EsitoRipristino::Fatto);
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
    EXPECT_TRUE(QDir(dir_dati)
                    .entryList({".sostituzioni-tarvo", ".sostituzioni-altrove-*", ".ripristino-*"},
                               QDir::Files | QDir::Dirs | QDir::Hidden)
                    .isEmpty());
  }
}

// "Directory alternativa" that is the data folder through a pass-through
// mount (FUSE: the system numbers it as another device, and the locks taken
// through it are not those of the folder) while another station has the
// company open: it is the data folder, and the restore is refused as it is
// there; with no probe to be made it is refused as one that cannot be told.
// Only where such a mount can be made (root, bindfs).
TEST_F(Ripristino, TheDataFolderThroughAPassThroughMountIsRefusedWhileAnotherStationHasItOpen) {
  QTemporaryDir vie;
  const QString montata = vie.path() + "/montata";
  ASSERT_TRUE(QDir().mkpath(montata));
  if (::geteuid() != 0 || QProcess::execute("bindfs", {QDir::cleanPath(dir_dati), montata}) != 0)
    GTEST_SKIP() << "no pass-through mount here (needs root and bindfs)";
  const auto smonta = qScopeGuard([&] { QProcess::execute("umount", {montata}); });
  ASSERT_TRUE(QFileInfo::exists(montata + "/2025" + codice + ".db"));
  QProcess altra;
  altra.start(TIENE_AZIENDA, {dir_dati + "2025" + codice + "mc"});
  ASSERT_TRUE(altra.waitForReadyRead(10000)) << altra.readAllStandardError().toStdString();
  ASSERT_EQ(altra.readLine().trimmed(), "pronto");
  conto("00100", "Cambiato");
  const auto prima = cartella_dati();
  RichiestaRipristino r;
  r.zip = zip;
  r.alternativa = true;
  r.cartella = montata;
  // No probe can be made under either name (a full disk): it cannot be
  // told, and the restore is refused before anything.
  msg.mostrati.clear();
  vmx::fallisci_sonda(1000, GuastoScrittura::DiscoPieno);
  EXPECT_EQ(esegui_ripristino(r).esito, EsitoRipristino::NonFatto);
  vmx::fallisci_sonda(0);
  EXPECT_TRUE(mostrato("Lo spazio libero su disco non è sufficiente per creare un file nella cartella " +
                       QDir::toNativeSeparators(QDir::cleanPath(montata)) +
                       ": non è possibile stabilire se la cartella scelta è la cartella dei dati."));
  EXPECT_TRUE(cartella_dati() == prima);
  msg.mostrati.clear();
  EXPECT_EQ(esegui_ripristino(r).esito, EsitoRipristino::NonFatto);
  EXPECT_TRUE(mostrato("Archivi in uso su un'altra postazione."));
  EXPECT_FALSE(mostrato("Ripristino effettuato"));
  altra.closeWriteChannel();
  ASSERT_TRUE(altra.waitForFinished(10000));
  EXPECT_EQ(nome_conto("00100"), "Cambiato");
  // Every file as it was, but the company list, where the live list was
  // kept first as "tmpdataz".
  auto senza_elenco = [](std::map<QString, QByteArray> m) {
    m.erase("comune.db");
    m.erase("comune.db-journal");
    return m;
  };
  EXPECT_EQ(senza_elenco(cartella_dati()), senza_elenco(prima));
  EXPECT_TRUE(QDir(dir_dati).entryList({".sostituzioni-altrove-*", ".ripristino-*", ".sostituzioni-tarvo"},
                                      QDir::Files | QDir::Dirs | QDir::Hidden)
                  .isEmpty());
}

// "Directory alternativa" that cannot be told from the data folder: no
// probe can be made in one of the two (a full disk, a folder that cannot be
// written) and the other's probe shows there (the test shows it, as a
// pass-through mount of the data folder would). The restore is refused
// naming the cause, before it touches anything. A probe that fails under
// its first name only is made under another; and when the data folder's
// probe does not show in the other folder, that one is another folder.
TEST_F(Ripristino, AFolderThatCannotBeToldFromTheDataFolderIsNotRestoredInto) {
  QTemporaryDir altra;
  const QString a = QDir::cleanPath(altra.path()), d = QDir::cleanPath(dir_dati);
  conto("77777", "Dopo il backup");
  const auto prima = cartella_dati();
  struct Caso {
    int fallite;
    QString dove;
    GuastoScrittura guasto;
    bool mostra;    // a probe made in one shows in the other
    QString testo;  // empty: the restore is made into the other folder
  };
  const QString perche = ": non è possibile stabilire se la cartella scelta è la cartella dei dati.";
  const QString piena = "Lo spazio libero su disco non è sufficiente per creare un file nella cartella ";
  const QString chiusa = "Non è possibile scrivere nella cartella ";
  const std::vector<Caso> casi{
      {1000, a, GuastoScrittura::DiscoPieno, true, piena + QDir::toNativeSeparators(a) + perche},
      {1000, a, GuastoScrittura::NonScrivibile, true, chiusa + QDir::toNativeSeparators(a) + perche},
      {3, d, GuastoScrittura::DiscoPieno, true, piena + QDir::toNativeSeparators(d) + perche},
      {1000, {}, GuastoScrittura::Altro, false, chiusa + QDir::toNativeSeparators(a) + perche},
      {1000, a, GuastoScrittura::DiscoPieno, false, {}},
      {1, {}, GuastoScrittura::Altro, false, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo.toStdString());
    msg.mostrati.clear();
    QStringList mostrate;
    vmx::alla_sonda([&](const QString& file) {
      if (!c.mostra) return;
      const QString copia = QDir(QFileInfo(file).absolutePath() == d ? a : d).filePath(QFileInfo(file).fileName());
      if (QFile::copy(file, copia)) mostrate << copia;
    });
    RichiestaRipristino r;
    r.zip = zip;
    r.alternativa = true;
    r.cartella = altra.path();
    vmx::fallisci_sonda(c.fallite, c.guasto, c.dove);
    const RisultatoRipristino esito = esegui_ripristino(r);
    vmx::fallisci_sonda(0);
    vmx::alla_sonda({});
    for (const QString& m : mostrate) ASSERT_TRUE(QFile::remove(m));
    if (c.testo.isEmpty()) {
      EXPECT_EQ(esito.esito, EsitoRipristino::Fatto);
      EXPECT_TRUE(QFileInfo::exists(altra.path() + "/2025" + codice + ".db"));
      EXPECT_EQ(nome_conto("77777"), "Dopo il backup");
      continue;
    }
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
    EXPECT_TRUE(mostrato(c.testo));
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
    EXPECT_FALSE(mostrato("Ripristino effettuato"));
    // Nothing moved, nothing made: the data folder as it was (the company
    // list too: it is not even kept aside), the other folder empty.
    EXPECT_TRUE(cartella_dati() == prima);
    EXPECT_EQ(nome_conto("77777"), "Dopo il backup");
    EXPECT_TRUE(QDir(altra.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  }
}

// "Directory alternativa" through which the data folder's files show but
// where what is written stays (an overlay whose lower layer is the data
// folder): a probe made in the data folder shows there, one made there
// does not show in the data folder. It is another folder: the restore goes
// there and the data folder stays as it was. The test shows the probes as
// such an overlay would; a real overlay is mounted where root may.
TEST_F(Ripristino, AFolderThatShowsTheDataFolderOnlyOneWayIsAnotherFolder) {
  QTemporaryDir altra;
  const QString a = QDir::cleanPath(altra.path()), d = QDir::cleanPath(dir_dati);
  conto("77777", "Dopo il backup");
  const auto prima = cartella_dati();
  QStringList mostrate;
  vmx::alla_sonda([&](const QString& file) {
    if (QFileInfo(file).absolutePath() != d) return;
    const QString copia = QDir(a).filePath(QFileInfo(file).fileName());
    if (QFile::copy(file, copia)) mostrate << copia;
  });
  RichiestaRipristino r;
  r.zip = zip;
  r.alternativa = true;
  r.cartella = altra.path();
  const RisultatoRipristino esito = esegui_ripristino(r);
  vmx::alla_sonda({});
  EXPECT_EQ(esito.esito, EsitoRipristino::Fatto);
  EXPECT_EQ(nome_conto("77777"), "Dopo il backup");
  auto senza_elenco = [this](std::map<QString, QByteArray> m) {
    m.erase("comune.db");  // tmpdataz
    m.erase("comune.db-journal");
    m.erase("2025" + codice + "--.isx");
    return m;
  };
  EXPECT_EQ(senza_elenco(cartella_dati()), senza_elenco(prima));
  EXPECT_TRUE(QFileInfo::exists(altra.path() + "/2025" + codice + ".db"));
}

TEST_F(Ripristino, AnOverlayOverTheDataFolderIsRestoredIntoAndTheDataFolderStays) {
  QTemporaryDir vie;
  for (const char* c : {"sopra", "lavoro", "unita"}) ASSERT_TRUE(QDir(vie.path()).mkpath(c));
  const QString sopra = vie.path() + "/sopra", unita = vie.path() + "/unita";
  if (::geteuid() != 0 ||
      QProcess::execute("mount", {"-t", "overlay", "overlay", "-o",
                                  "lowerdir=" + QDir::cleanPath(dir_dati) + ",upperdir=" + sopra +
                                      ",workdir=" + vie.path() + "/lavoro",
                                  unita}) != 0)
    GTEST_SKIP() << "no overlay mount here (needs root and overlay support)";
  const auto smonta = qScopeGuard([&] { QProcess::execute("umount", {unita}); });
  ASSERT_TRUE(QFileInfo::exists(unita + "/2025" + codice + ".db"));
  EXPECT_EQ(vmx::stessa_cartella(unita, dir_dati).esito, vmx::Cartelle::Diverse);
  conto("77777", "Dopo il backup");
  const auto prima = cartella_dati();
  RichiestaRipristino r;
  r.zip = zip;
  r.alternativa = true;
  r.cartella = unita;
  ASSERT_EQ(esegui_ripristino(r).esito, EsitoRipristino::Fatto);
  // The data folder as it was (but the company list kept aside and the
  // log); the restored files written into the overlay's upper layer.
  EXPECT_EQ(nome_conto("77777"), "Dopo il backup");
  auto senza_elenco = [this](std::map<QString, QByteArray> m) {
    m.erase("comune.db");
    m.erase("comune.db-journal");
    m.erase("2025" + codice + "--.isx");
    return m;
  };
  EXPECT_EQ(senza_elenco(cartella_dati()), senza_elenco(prima));
  EXPECT_TRUE(QFileInfo::exists(sopra + "/2025" + codice + ".db"));
  EXPECT_NE(contenuto_file(unita + "/2025" + codice + ".db"), contenuto_file(dir_dati + "2025" + codice + ".db"));
  EXPECT_TRUE(QDir(dir_dati).entryList({".sostituzioni-altrove-*", ".ripristino-*", ".sonda-tarvo-*"},
                                      QDir::Files | QDir::Dirs | QDir::Hidden)
                  .isEmpty());
}

// A probe whose removal failed, in the data folder, goes at a later start
// once it is old; a fresh one (maybe another station's, comparing now)
// stays.
TEST_F(Ripristino, AStartRemovesAnOldProbeLeftAndKeepsAFreshOne) {
  auto sonda = [](const QString& nome, qint64 eta_s) {
    QFile f(dir_dati + nome);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-eta_s), QFileDevice::FileModificationTime));
    return dir_dati + nome;
  };
  const QString vecchia = sonda(".sonda-tarvo-0123456789abcdef", vmx::ETA_SONDA_LASCIATA_S + 60);
  const QString fresca = sonda(".sonda-tarvo-fedcba9876543210", 5);
  ASSERT_TRUE(apri_archivi_globali());
  EXPECT_FALSE(QFileInfo::exists(vecchia));
  EXPECT_TRUE(QFileInfo::exists(fresca));
  QFile::remove(fresca);
}

// The disk fills up just as the restore writes its list of moves: the list
// is never taken as written, nothing moves, the user is told, and the
// company opens as it was.
TEST_F(Ripristino, AListThatDoesNotFitOnTheDiskStopsTheRestoreBeforeItsFirstMove) {
  conto("00100", "Cambiato");
  for (const char* lista : {".sostituzioni-tarvo-fatto", ".sostituzioni-tarvo"}) {
    SCOPED_TRACE(lista);
    msg.mostrati.clear();
    simula_disco_pieno(10, lista);
    EXPECT_EQ(ripristina(zip).esito, EsitoRipristino::NonFatto);
    simula_disco_pieno(-1);
    EXPECT_TRUE(mostrato("Lo spazio libero su disco non è sufficiente per il ripristino."));
    EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
    EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
    EXPECT_TRUE(QDir(dir_dati).entryList({".sostituzioni-tarvo*", ".*.nuovo", ".ripristino-*"},
                                        QDir::Files | QDir::Dirs | QDir::Hidden)
                    .filter(QRegularExpression("^(?!\\.sostituzioni-tarvo\\.lck$)"))
                    .isEmpty());
    EXPECT_EQ(nome_conto("00100"), "Cambiato");
  }
}

// A restore whose list cannot be removed at its end is not reported done,
// nor as not made: every file is in place and the list says so. The company
// stays closed; the next start completes it as done, asking to try again
// while the list still cannot go, and the backup's records are there.
TEST_F(Ripristino, AListThatCannotGoIsCompletedAsDoneByTheNextStart) {
  conto("00100", "Cambiato");
  vmx::fallisci_rimozione(".sostituzioni-tarvo", 2);
  const RisultatoRipristino esito = ripristina(zip);
  EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
  EXPECT_TRUE(esito.sospeso);
  EXPECT_FALSE(mostrato("Ripristino effettuato"));
  EXPECT_FALSE(mostrato("Il ripristino non è stato effettuato"));
  EXPECT_TRUE(mostrato("Non è stato possibile completare lo spostamento degli archivi dell'operazione: "
                       "sarà completato al prossimo avvio del programma."));
  EXPECT_EQ(han_pc, 0);
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(apri_archivi_globali());
  vmx::fallisci_rimozione({});
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati.front().stile, STILE_RIPROVA);
  EXPECT_TRUE(msg.mostrati.front().testo.contains(".sostituzioni-tarvo")) << msg.mostrati.front().testo.toStdString();
  EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
  EXPECT_TRUE(QDir(dir_dati).entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// A start while another station's restore holds the folder (its list about
// to be written, its files moving): the start waits its turn, then says that
// an operation is under way, opens nothing and logs nothing.
TEST_F(Ripristino, AStartDuringAnotherStationsRestoreSaysAnOperationIsUnderWay) {
  vmx::chiudi_tutto();
  vmx::FileBlocchi altra_postazione;
  ASSERT_EQ(altra_postazione.apri(dir_dati + ".sostituzioni-tarvo.lck"), vmx::OK);
  ASSERT_EQ(altra_postazione.blocca(0), vmx::OK);
  const QStringList prima = QDir(dir_dati).entryList(QDir::Files | QDir::Hidden);
  const int limite = vmx::attesa_turno();
  vmx::imposta_attesa_turno(300);
  const QString cartella = dir_dati;
  azzera_globali();
  dir_dati = cartella;
  han_dataz = 0;
  msg.mostrati.clear();
  EXPECT_FALSE(apri_archivi_globali());
  vmx::imposta_attesa_turno(limite);
  EXPECT_EQ(han_dataz, 0);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati.back().testo.contains("in corso")) << msg.mostrati.back().testo.toStdString();
  EXPECT_FALSE(msg.mostrati.back().testo.contains("percorso"));
  EXPECT_EQ(QDir(dir_dati).entryList(QDir::Files | QDir::Hidden), prima) << "no log without a company";
  altra_postazione.chiudi();
  EXPECT_TRUE(apri_archivi_globali());
}

TEST_F(Ripristino, ASetOverDisksIsJoinedAskingForEachDisk) {
  // Three pieces as the backup writes them: the spanning mark, then the zip
  // cut in three.
  const QByteArray tutto = QByteArray::fromHex("504b0708") + contenuto_file(zip);
  QTemporaryDir dischi;
  const qint64 terzo = tutto.size() / 3 + 1;
  const QStringList nomi = {"set.zip", "set.z02", "set.z03"};
  for (int i = 0; i < 3; ++i) {
    QFile f(dischi.path() + "/" + nomi[i]);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tutto.mid(i * terzo, terzo));
  }
  conto("00100", "Cambiato");
  msg.rispondi(RISPOSTA_OK);
  msg.rispondi(RISPOSTA_OK);
  ASSERT_EQ(ripristina(dischi.path() + "/set.zip").esito, EsitoRipristino::Fatto);
  EXPECT_EQ(msg.mostrati[0].testo, "Inserire il disco 2. ");
  EXPECT_EQ(msg.mostrati[1].testo, "Inserire il disco 3. ");
  EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
  // Annulla at the second disk.
  conto("00100", "Cambiato");
  msg.mostrati.clear();
  msg.rispondi(2);
  EXPECT_EQ(ripristina(dischi.path() + "/set.zip").esito, EsitoRipristino::Annullato);
  EXPECT_TRUE(mostrato("Il ripristino è stato annullato"));
  EXPECT_EQ(nome_conto("00100"), "Cambiato");
}

// A file the restore reads, writes, sizes or makes, made to fail: the
// restore is not made, says why (the file or the folder named, no room as
// a full disk) and the live year's database stays as it was. With nothing
// failed the restore is made.
TEST_F(Ripristino, AFileOfTheRestoreThatFailsStopsItAndTheLiveDatabaseStays) {
  using C = ChiamataSistema;
  const QString db = "2025" + codice + ".db";
  const QString cartella = QDir::toNativeSeparators(dir_dati);
  struct Caso {
    const char* nome;
    C chiamata;
    int errore;  // 0: nothing fails
    QString fine;
    int n;
    QString motivo;
  } casi[] = {
      {"nothing failed", C::Apri, 0, {}, 1, {}},
      {"the zip read", C::Leggi, EIO, "/Backup prova.zip", 1, testo_lettura_fallita(zip, EIO)},
      {"the zip does not open", C::Apri, EIO, "/Backup prova.zip", 1, testo_lettura_fallita(zip, EIO)},
      {"the free room", C::Controlla, EIO, dir_dati, 1,
       "Non è stato possibile conoscere lo spazio libero su disco nella cartella " + cartella + "."},
      {"the folder of the unpacked files", C::Crea, EIO, "/zip", 1,
       "Non è possibile scrivere nella cartella " + cartella + "."},
      {"the folder of the new databases, no room", C::Crea, ENOSPC, "/nuovi", 1,
       "Lo spazio libero su disco non è sufficiente per il ripristino."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    conto("00100", "Cambiato");
    const QByteArray live = contenuto_file(dir_dati + db);
    msg.mostrati.clear();
    if (c.errore) simula_guasto_sistema(c.chiamata, c.errore, c.fine, c.n, 1);
    const RisultatoRipristino esito = ripristina(zip);
    simula_guasto_sistema(c.chiamata, 0);
    if (!c.errore) {
      EXPECT_EQ(esito.esito, EsitoRipristino::Fatto);
      EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
      continue;
    }
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
    EXPECT_EQ(esito.motivo, c.motivo) << esito.motivo.toStdString();
    EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
    EXPECT_FALSE(mostrato("Ripristino effettuato"));
    EXPECT_EQ(contenuto_file(dir_dati + db), live) << "the live year's database as before";
    EXPECT_EQ(nome_conto("00100"), "Cambiato");
    EXPECT_TRUE(QDir(dir_dati).entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
  }
}

// The unpacked year's database, whose copy becomes the live one, with each
// open, size or read of it failing in turn (its check reads it first, then
// its copy): a restore told done holds the backup's records; one not done
// says so and leaves the live database as it was. Its copy that does not
// open is named.
TEST_F(Ripristino, TheCopyOfTheUnpackedYearsDatabaseFailingLeavesTheLiveOneAsItWas) {
  using C = ChiamataSistema;
  const QString db = "2025" + codice + ".db";
  for (const C chiamata : {C::Apri, C::Dimensione, C::Leggi}) {
    bool nominato = false;
    for (int n = 1; n <= 8; ++n) {
      SCOPED_TRACE(std::to_string(int(chiamata)) + " " + std::to_string(n));
      conto("00100", "Cambiato");
      const QByteArray live = contenuto_file(dir_dati + db);
      msg.mostrati.clear();
      simula_guasto_sistema(chiamata, EIO, "zip/" + db, n, 1);
      const RisultatoRipristino esito = ripristina(zip);
      simula_guasto_sistema(chiamata, 0);
      if (esito.esito == EsitoRipristino::Fatto) {
        EXPECT_EQ(nome_conto("00100"), "Affitti passivi") << "a restore told done holds the backup";
        break;
      }
      EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
      nominato = nominato || esito.motivo == "Non è stato possibile sostituire l'archivio " + db + ".";
      EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
      EXPECT_EQ(contenuto_file(dir_dati + db), live) << "the live year's database as before";
      EXPECT_EQ(nome_conto("00100"), "Cambiato");
    }
    if (chiamata == C::Apri) {
      EXPECT_TRUE(nominato) << "the copy that does not open";
    }
  }
}

// A set over disks whose piece is not there (the disk not in), does not
// read, or whose join cannot be written: not restored, the piece or the
// join named (no room as a full disk), the company as it was.
TEST_F(Ripristino, ASetOverDisksThatCannotBeReadOrJoinedIsNotRestored) {
  using C = ChiamataSistema;
  const QByteArray tutto = QByteArray::fromHex("504b0708") + contenuto_file(zip);
  QTemporaryDir dischi;
  const QString cartella = QDir(dischi.path()).absolutePath();
  const qint64 meta = tutto.size() / 2 + 1;
  for (int i = 0; i < 2; ++i) {
    QFile f(cartella + (i == 0 ? "/set.zip" : "/set.z02"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tutto.mid(i * meta, meta));
  }
  struct Caso {
    const char* nome;
    C chiamata;
    int errore;
    QString fine;
    QString motivo;  // empty: checked by `parte`
    const char* parte;
    bool disco_2;  // the second disk asked for first
  } casi[] = {
      {"the second piece does not read", C::Leggi, EIO, "/set.z02", testo_lettura_fallita(cartella + "/set.z02", EIO),
       nullptr, true},
      {"the second piece does not open", C::Apri, EIO, "/set.z02", testo_lettura_fallita(cartella + "/set.z02", EIO),
       nullptr, true},
      {"the first piece does not read", C::Leggi, EIO, "/set.zip", testo_lettura_fallita(cartella + "/set.zip", EIO),
       nullptr, false},
      {"the join finds no room", C::Scrivi, ENOSPC, "/unito.zip",
       "Lo spazio libero su disco non è sufficiente per il ripristino.", nullptr, false},
      {"the join cannot be written", C::Scrivi, EIO, "/unito.zip", {}, "unito.zip", false},
      {"the second piece is not there", C::Apri, ENOENT, "/set.z02", "Disco non leggibile", nullptr, true},
  };
  conto("00100", "Cambiato");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    if (c.disco_2) msg.rispondi(RISPOSTA_OK);
    simula_guasto_sistema(c.chiamata, c.errore, c.fine, 1, 1);
    const RisultatoRipristino esito = ripristina(cartella + "/set.zip");
    simula_guasto_sistema(c.chiamata, 0);
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
    if (c.parte) {
      EXPECT_TRUE(esito.motivo.contains(c.parte)) << esito.motivo.toStdString();
    } else {
      EXPECT_EQ(esito.motivo, c.motivo) << esito.motivo.toStdString();
    }
    EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
    EXPECT_EQ(nome_conto("00100"), "Cambiato");
  }
}

TEST(TestiUnzip, TheTextsOfTheMessages) {
  EXPECT_EQ(testo_messaggio_unzip(13, 2), "Inserire il primo disco ");
  EXPECT_EQ(testo_messaggio_unzip(13, 4, 2, 3), "Inserire il disco 2 di 3. ");
  EXPECT_EQ(testo_messaggio_unzip(13, 7), "Inserire l'ultimo disco del set di dischi");
  EXPECT_EQ(testo_messaggio_unzip(13, 63), "L'operazione è stata annullata");
  EXPECT_EQ(testo_messaggio_unzip(13, 9), "");
  EXPECT_EQ(testo_messaggio_unzip(11, 1), "Il ripristino è stato annullato");
  EXPECT_EQ(testo_messaggio_unzip(12, 1), "");
}

// A live database that is there and does not read for damage (its header
// written over, a damaged page, no bytes), the year's or the company's own:
// the restore asks, naming the file and its damage; answered yes, the
// backup's copy takes its place whole and the damaged file is kept under a
// name of its own (a second one beside the first, which stays as it is),
// told and logged. The control row, a live file that reads whole, is merged
// as before, unasked.
TEST_F(Ripristino, ADamagedLiveDatabaseIsReplacedByTheBackupsCopyAfterAQuestionAndKeptAside) {
  struct Caso {
    Danno danno;
    bool anno;  // the year's database, else the company's own
    const char* conservato;
  };
  const Caso casi[] = {{Danno::Nessuno, true, ""},
                       {Danno::Testata, true, ".danneggiato"},
                       {Danno::Pagina, false, ".danneggiato"},
                       {Danno::Vuoto, false, ".danneggiato-2"},
                       {Danno::Pagina, true, ".danneggiato-2"},
                       {Danno::Vuoto, true, ".danneggiato-3"},
                       {Danno::Testata, false, ".danneggiato-3"}};
  std::map<QString, QByteArray> tenuti;  // each file kept, as it was kept
  for (const Caso& c : casi) {
    const QString nome = c.anno ? "2025" + codice + ".db" : codice + ".db";
    SCOPED_TRACE(std::string(nome_danno(c.danno)) + ", " + nome.toStdString());
    conto("00100", "Cambiato");
    const QString live = dir_dati + nome;
    ASSERT_NO_FATAL_FAILURE(danneggia(live, c.danno));
    const QByteArray guasto = contenuto_file(live);
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    const RisultatoRipristino esito = ripristina(zip);
    msg.risposte.clear();
    ASSERT_EQ(esito.esito, EsitoRipristino::Fatto) << esito.motivo.toStdString();
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
    EXPECT_EQ(vmx::verifica_database(live), vmx::OK);
    QStringList domande;
    for (const auto& m : msg.mostrati)
      if (m.stile == 292) domande << m.testo;
    if (c.danno == Danno::Nessuno) {
      EXPECT_TRUE(domande.isEmpty()) << domande.join('\n').toStdString();
      EXPECT_FALSE(QFileInfo::exists(live + ".danneggiato"));
      continue;
    }
    const QString accanto = live + c.conservato;
    ASSERT_EQ(domande.size(), 1);
    EXPECT_TRUE(domande[0].startsWith("Il file " + QDir::toNativeSeparators(live) +
                                      " non si può leggere: il file è danneggiato ("))
        << domande[0].toStdString();
    EXPECT_TRUE(domande[0].contains("Sostituirlo con la copia contenuta nel backup? Il file danneggiato sarà "
                                    "conservato come " +
                                    QDir::toNativeSeparators(accanto) + "."))
        << domande[0].toStdString();
    EXPECT_TRUE(mostrato("Ripristino effettuato"));
    const QString detto = "Il file danneggiato " + QDir::toNativeSeparators(live) + " è conservato come " +
                          QDir::toNativeSeparators(accanto) + ".";
    EXPECT_TRUE(std::any_of(msg.mostrati.begin(), msg.mostrati.end(),
                            [&](const auto& m) { return m.testo.startsWith(detto + '\n'); }));
    EXPECT_TRUE(contenuto_file(dir_dati + "2025" + codice + "--.isx").contains(detto.toUtf8()));
    tenuti[accanto] = guasto;
    for (const auto& [file, byte] : tenuti) EXPECT_EQ(contenuto_file(file), byte) << file.toStdString();
  }
}

// Answered no, nothing changes and that is told: the damaged file stays at
// its name, nothing is kept aside, no archive is restored.
TEST_F(Ripristino, ADamagedLiveDatabaseStaysAsItIsWhenTheAnswerIsNo) {
  const QString live = dir_dati + "2025" + codice + ".db";
  ASSERT_NO_FATAL_FAILURE(danneggia(live, Danno::Testata));
  const auto prima = cartella_dati();
  msg.rispondi(RISPOSTA_NO);
  const RisultatoRipristino esito = ripristina(zip);
  EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
  EXPECT_EQ(esito.motivo, "Il file danneggiato " + QDir::toNativeSeparators(live) + " non è stato sostituito.");
  EXPECT_TRUE(mostrato(esito.motivo));
  EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
  auto a = prima, b = cartella_dati();
  for (auto* m : {&a, &b}) {
    m->erase("comune.db");
    m->erase("comune.db-journal");
    m->erase("2025" + codice + "--.isx");  // the failures told are logged
  }
  EXPECT_EQ(a, b);
  EXPECT_TRUE(QDir(dir_dati).entryList({"*.danneggiato*"}, QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(dir_dati).entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// The damaged file's put-aside and the copy's move are moves of one list:
// with each move failing in turn (the put-aside, the copy's, the other
// files'), every move made is put back: the damaged file is at its name,
// nothing is kept aside and nothing else changed; past the last move the
// restore is done.
TEST_F(Ripristino, AFailureAtAnyMoveOfADamagedFilesReplacementLeavesItAtItsName) {
  const QString live = dir_dati + "2025" + codice + ".db";
  ASSERT_NO_FATAL_FAILURE(danneggia(live, Danno::Pagina));
  const QByteArray guasto = contenuto_file(live);
  bool fatto = false;
  for (int n = 1; n <= 20 && !fatto; ++n) {
    SCOPED_TRACE("failed move " + std::to_string(n));
    const auto prima = cartella_dati();
    msg.mostrati.clear();
    // The damaged year's archives, which did not open again, are told not
    // open as the restore closes them (a box each) before it asks.
    for (int i = 0; i < 4; ++i) msg.rispondi(RISPOSTA_SI);
    vmx::fallisci_spostamento(n);
    const RisultatoRipristino esito = ripristina(zip);
    vmx::fallisci_spostamento(0);
    msg.risposte.clear();
    if (esito.esito == EsitoRipristino::Fatto) {
      fatto = true;
      EXPECT_GT(n, 2);
      EXPECT_EQ(contenuto_file(live + ".danneggiato"), guasto);
      EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
      break;
    }
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto) << esito.motivo.toStdString();
    auto a = prima, b = cartella_dati();
    for (auto* m : {&a, &b}) {
      m->erase("comune.db");
      m->erase("comune.db-journal");
      m->erase("2025" + codice + "--.isx");  // the failures told are logged
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(contenuto_file(live), guasto);
    EXPECT_FALSE(QFileInfo::exists(live + ".danneggiato"));
  }
  EXPECT_TRUE(fatto);
}

// A live year that does not read for a reason other than damage is never
// replaced unasked nor taken for a damaged one: read only with a
// registration left half done by a killed station, it is named with the
// reason, nothing is asked and it stays as it is. The control rows: a
// station that may write it rolls that registration back and merges; a
// year read only without one merges as before.
TEST_F(Ripristino, ALiveYearThatCannotBeReadForAnotherReasonIsToldAndNotReplaced) {
  const QString nome = "2025" + codice + ".db";
  const QString live = dir_dati + nome;
  for (const CasoSolaLettura& c : CASI_SOLA_LETTURA) {
    SCOPED_TRACE(c.nome);
    conto("00100", "Cambiato");
    if (c.giornale_caldo) {
      ASSERT_TRUE(stazione_uccisa(CRASH_HELPER, {dir_dati, "1", "archivio", "2025" + codice + "pr"}));
      ASSERT_TRUE(QFileInfo::exists(live + "-journal"));
    }
    if (c.sola_lettura) vmx::simula_sola_lettura("/" + nome);
    const QByteArray prima = contenuto_file(live);
    msg.mostrati.clear();
    const RisultatoRipristino esito = ripristina(zip);
    const bool giornale = QFileInfo::exists(live + "-journal");
    vmx::simula_sola_lettura(QString());
    // The standing archives opened again with its rights given back.
    chiudi_archivi_fissi();
    riapri_archivi_fissi();
    for (const auto& m : msg.mostrati) EXPECT_NE(m.stile, 292) << m.testo.toStdString();
    EXPECT_TRUE(QDir(dir_dati).entryList({"*.danneggiato*"}, QDir::Files | QDir::Hidden).isEmpty());
    if (!(c.sola_lettura && c.giornale_caldo)) {
      EXPECT_EQ(esito.esito, EsitoRipristino::Fatto) << esito.motivo.toStdString();
      EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
      continue;
    }
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
    EXPECT_EQ(esito.motivo, "Non è stato possibile sostituire l'archivio " + nome +
                                ": non è possibile leggere il file " + QDir::toNativeSeparators(live) +
                                " (nel file è rimasta a metà una registrazione di una postazione che si è fermata, e "
                                "questa postazione, che può solo leggere il file, non la può annullare).");
    EXPECT_TRUE(mostrato(esito.motivo));
    EXPECT_EQ(contenuto_file(live), prima);
    EXPECT_TRUE(giornale);
    // Its rights given back, the station rolls it back and the restore goes.
    msg.mostrati.clear();
    ASSERT_EQ(ripristina(zip).esito, EsitoRipristino::Fatto);
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
  }
}

// The raw rows of an archive (key and record), or nothing when it does not
// open or read to its end.
std::optional<QStringList> righe_archivio(const QString& base) {
  vmx::Handle h = 0;
  if (vmx::VmxOpen(base, 0, 3, h, QString()) != vmx::OK) return std::nullopt;
  QStringList out;
  QString chiave, primaria;
  QByteArray record;
  vmx::Status st = vmx::VmxBOF(h, 0);
  while (st == vmx::OK && (st = vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), chiave, primaria, record)) == vmx::OK)
    out << primaria + "=" + QString::fromLatin1(record.toHex());
  (void)vmx::VmxClose(h);
  if (st != vmx::FINE) return std::nullopt;
  return out;
}

// The archives a line of a message lists after `inizio`, by name (without
// what they are); empty when no line begins so.
QStringList archivi_nella_riga(const QString& testo, const QString& inizio) {
  for (const QString& riga : testo.split('\n')) {
    if (!riga.startsWith(inizio) || !riga.endsWith('.')) continue;
    QString elenco = riga.mid(inizio.size());
    elenco.chop(1);
    elenco.remove(QRegularExpression(QStringLiteral(" \\([^)]*\\)")));
    return elenco.split(QStringLiteral(", "));
  }
  return {};
}

// The backup `zip` as the program made it before names were ordered without
// regard to case: the same entries, each database of the earlier key order,
// written as the zip `verso`. With `come_scritti` its key columns hold each
// value as written, so that two names that differ only in letter case stay
// two (al_ordine_precedente_come_scritti).
void backup_di_ordine_precedente(const QString& zip, const QString& verso, const QString& prefisso,
                                 bool come_scritti = false) {
  const ContenutoZip contenuto = leggi_zip_backup(zip, prefisso);
  ASSERT_TRUE(contenuto.valido) << contenuto.motivo.toStdString();
  QTemporaryDir cartella;
  QString motivo;
  ASSERT_TRUE(estrai_voci(zip, contenuto.voci, cartella.path(), motivo, {})) << motivo.toStdString();
  std::vector<VoceZip> voci;
  for (const VoceLetta& v : contenuto.voci) {
    const QString file = QDir(cartella.path()).filePath(v.nome);
    if (nome_database_ripristinabile(v.nome)) {
      ASSERT_TRUE(come_scritti ? al_ordine_precedente_come_scritti(file) : al_ordine_precedente(file))
          << v.nome.toStdString();
    }
    voci.push_back({file, prefisso + v.nome});
  }
  ASSERT_EQ(scrivi_zip(verso, voci, {}), 0);
}

// A restore over a damaged database (the company list's "comune.db" or the
// company's own), Check1 ticked or not, after a company made and another
// renamed since the backup and a print layout and a layout choice of the
// user's, which the backup never holds. The damaged file is replaced by the
// backup's copy, and what a merge keeps of the live file is carried from it
// where it reads whole: the company list without Check1 (from the copy just
// kept of it where its own pages do not read), the kept copy "tmpdataz",
// the layouts of "comune.db" and the company's layout choice "ssmod". What
// does not read is named in the question before anything is replaced and
// again once it is done; a file whose archives cannot be read at all says
// so. The control row, a live file that reads whole, is merged unasked.
// Each row from a backup of the current key order and from one made before
// names were ordered without regard to case, whose every database is of the
// earlier order: the restore is the same, and every name is found in other
// letters afterwards.
struct CasoDanneggiato {
  bool comune;      // "comune.db", else the company's own database
  Danno danno;      // Pagina: the page of `tabella`
  const char* tabella;
  bool con_dataz;
  bool ordine_precedente = false;  // a backup of the earlier key order
};

void PrintTo(const CasoDanneggiato& c, std::ostream* os) {
  *os << (c.comune ? "comune.db, " : "the company's database, ") << nome_danno(c.danno) << " " << c.tabella
      << (c.con_dataz ? ", Check1" : ", no Check1")
      << (c.ordine_precedente ? ", a backup of the earlier key order" : "");
}

class RipristinoDanneggiato : public Ripristino, public ::testing::WithParamInterface<CasoDanneggiato> {};

TEST_P(RipristinoDanneggiato, KeepsWhatAMergeKeepsWhereItReadsAndNamesWhatItCannot) {
  const CasoDanneggiato c = GetParam();
  // Since the backup: a company made, one renamed, a layout and a layout
  // choice of the user's.
  QString nuova;
  ASSERT_EQ(crea_azienda({"Nuova srl", "Via Po 2", "Modena", "09876543210", "2025"}, &nuova), EsitoCreazione::Creata);
  ASSERT_NE(nuova, codice);
  ASSERT_EQ(cod_azienda, codice);
  rinomina_azienda(codice, "Prova due srl");
  {
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(dir_dati + "modulo", 0, 3, h, QString()), vmx::OK);
    RecModulo m;
    m.colonne = 80;
    m.riga_centrale = "riga dell'utente";
    EXPECT_EQ(scrivi(h, "MIO MODULO", m, vmx::PUT_SOSTITUISCI), vmx::OK);
    (void)vmx::VmxClose(h);
    ASSERT_EQ(vmx::VmxOpen(dir_dati + codice + "ssmod", 0, 3, h, QString()), vmx::OK);
    RecSceltaModulo scelta;
    scelta.modulo[1] = "MIO MODULO";
    EXPECT_EQ(scrivi(h, "1", scelta, vmx::PUT_SOSTITUISCI), vmx::OK);
    (void)vmx::VmxClose(h);
  }
  const QStringList layout{"modulo", "modulo2", "modulo2c", "modulo2r"};
  std::map<QString, QStringList> prima;  // each archive the backup lacks, by its name
  for (const QString& a : layout) prima[a] = righe_archivio(dir_dati + a).value_or(QStringList{"(non letto)"});
  prima["ssmod"] = righe_archivio(dir_dati + codice + "ssmod").value_or(QStringList{"(non letto)"});
  ASSERT_TRUE(prima["modulo"].join(' ').contains("MIO MODULO"));
  ASSERT_EQ(prima["ssmod"].size(), 1);
  if (c.ordine_precedente) {
    const QString precedente = destinazione + "/Backup precedente.zip";
    ASSERT_NO_FATAL_FAILURE(backup_di_ordine_precedente(zip, precedente, QString::fromUtf8(prefisso)));
    zip = precedente;
  }

  const QString live = dir_dati + (c.comune ? QString("comune.db") : codice + ".db");
  if (c.danno == Danno::Pagina)
    ASSERT_NO_FATAL_FAILURE(danneggia_pagina_di(live, c.tabella));
  else
    ASSERT_NO_FATAL_FAILURE(danneggia(live, c.danno));
  msg.mostrati.clear();
  // The boxes of archives that do not open as the restore closes them come
  // before the one question.
  for (int i = 0; i < 8; ++i) msg.rispondi(RISPOSTA_SI);
  const RisultatoRipristino esito = ripristina(zip, c.con_dataz);
  msg.risposte.clear();
  ASSERT_EQ(esito.esito, EsitoRipristino::Fatto) << esito.motivo.toStdString();
  chiudi_archivi_fissi();
  riapri_archivi_fissi();
  EXPECT_EQ(vmx::verifica_database(live), vmx::OK);
  EXPECT_EQ(nome_conto("00100"), "Affitti passivi");

  QStringList domande, finali;
  for (const auto& m : msg.mostrati) {
    if (m.stile == 292) domande << m.testo;
    if (m.stile == 64 && m.testo.startsWith("Il file danneggiato ")) finali << m.testo;
  }
  if (c.danno == Danno::Nessuno) {
    EXPECT_TRUE(domande.isEmpty()) << domande.join('\n').toStdString();
  } else {
    ASSERT_EQ(domande.size(), 1);
    ASSERT_EQ(finali.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(live + ".danneggiato"));
  }
  const QString domanda = domande.value(0), finale = finali.value(0);

  // What each archive the live file held beyond the backup's should be now:
  // kept where its table read, lost (named) where it did not or where the
  // file's archives cannot be read at all.
  const bool nulla_si_legge = c.danno == Danno::Testata || c.danno == Danno::Vuoto;
  auto perso = [&](const QString& archivio, bool del_comune) {
    return c.danno != Danno::Nessuno && del_comune == c.comune && (nulla_si_legge || archivio == c.tabella);
  };
  QStringList attesi_tenuti, attesi_persi;
  for (const QString& a : layout) {
    const std::optional<QStringList> ora = righe_archivio(dir_dati + a);
    SCOPED_TRACE(a.toStdString());
    if (perso(a, true)) {
      EXPECT_FALSE(ora.has_value());
      attesi_persi << a;
    } else {
      EXPECT_EQ(ora.value_or(QStringList{"(non letto)"}), prima[a]);
      attesi_tenuti << a;
    }
  }
  {
    const std::optional<QStringList> ora = righe_archivio(dir_dati + codice + "ssmod");
    if (perso("ssmod", false)) {
      EXPECT_FALSE(ora.has_value());
      attesi_persi << "ssmod";
    } else {
      EXPECT_EQ(ora.value_or(QStringList{"(non letto)"}), prima["ssmod"]);
      attesi_tenuti << "ssmod";
    }
  }
  // The company list: the live one without Check1 unless "comune.db" does
  // not read at all (its own page damaged, it comes from the copy kept just
  // before); the backup's with it.
  const bool lista_del_backup = c.con_dataz || (c.comune && nulla_si_legge);
  EXPECT_EQ(nome_azienda(codice), lista_del_backup ? "Prova srl" : "Prova due srl");
  if (lista_del_backup)
    EXPECT_NE(nome_azienda(nuova), "Nuova srl");
  else
    EXPECT_EQ(nome_azienda(nuova), "Nuova srl");
  // Found by its name in other letters, whatever the backup's key order.
  {
    RecAzienda r;
    QString trovata;
    EXPECT_EQ(leggi(han_dataz, 1, vmx::GET_UGUALE, lista_del_backup ? "PROVA SRL" : "prova DUE srl", r, &trovata),
              vmx::OK);
    EXPECT_EQ(trovata, codice);
  }
  // The live list kept aside as "tmpdataz", unless "comune.db" did not read.
  {
    vmx::Handle h = 0;
    const vmx::Status aperta = vmx::VmxOpen(dir_dati + "tmpdataz", 0, 3, h, QString());
    if (c.comune && nulla_si_legge) {
      EXPECT_NE(aperta, vmx::OK);
    } else {
      ASSERT_EQ(aperta, vmx::OK);
      RecAzienda r;
      EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, codice, r), vmx::OK);
      EXPECT_EQ(r.ragione_sociale, "Prova due srl");
      EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, nuova, r), vmx::OK);
    }
    if (h) (void)vmx::VmxClose(h);
  }
  if (c.danno == Danno::Nessuno) return;

  // The question, before anything was replaced, and the message at the end
  // name the same: what was kept and what was lost of the damaged file.
  const QString mantenuti = "Dal file danneggiato saranno mantenuti gli archivi: ";
  const QString mantenuti_fine = "Dal file danneggiato sono stati mantenuti gli archivi: ";
  const QString persi = "Non si possono leggere e andranno persi gli archivi del file danneggiato: ";
  const QString persi_fine = "Non si potevano leggere e sono andati persi gli archivi del file danneggiato: ";
  EXPECT_TRUE(domanda.contains("\nDal backup saranno presi gli archivi: ")) << domanda.toStdString();
  EXPECT_TRUE(finale.contains("\nDal backup sono stati presi gli archivi: ")) << finale.toStdString();
  const QStringList tenuti = archivi_nella_riga(domanda, mantenuti);
  const QStringList lasciati = archivi_nella_riga(domanda, persi);
  EXPECT_EQ(archivi_nella_riga(finale, mantenuti_fine), tenuti);
  EXPECT_EQ(archivi_nella_riga(finale, persi_fine), lasciati);
  if (nulla_si_legge) {
    EXPECT_TRUE(tenuti.isEmpty() && lasciati.isEmpty()) << domanda.toStdString();
    EXPECT_TRUE(domanda.contains(c.danno == Danno::Vuoto
                                     ? "\nIl file danneggiato è vuoto: nessun suo archivio potrà essere mantenuto.\n"
                                     : "\nGli archivi del file danneggiato non si possono leggere: nessuno potrà essere "
                                       "mantenuto, e andrà perso ogni suo archivio che il backup non contiene.\n"))
        << domanda.toStdString();
  } else {
    for (const QString& a : attesi_tenuti)
      EXPECT_EQ(tenuti.contains(a), (a == "ssmod") != c.comune) << a.toStdString();
    for (const QString& a : attesi_persi) EXPECT_TRUE(lasciati.contains(a)) << a.toStdString();
    // Only what did not read is named lost.
    for (const QString& a : lasciati) EXPECT_TRUE(attesi_persi.contains(a)) << a.toStdString();
    EXPECT_EQ(tenuti.contains("tmpdataz"), c.comune);
    // Without Check1 the list is kept: from the damaged file, or where its
    // own page is damaged from the copy just kept.
    const bool dataz_danneggiato = QString(c.tabella) == "dataz";
    EXPECT_EQ(tenuti.contains("dataz"), c.comune && !c.con_dataz && !dataz_danneggiato);
    EXPECT_EQ(domanda.contains("\nL'elenco delle aziende (dataz) del file danneggiato non si può leggere: sarà "
                               "preso dalla copia appena conservata (tmpdataz).\n"),
              !c.con_dataz && dataz_danneggiato)
        << domanda.toStdString();
  }
  // Without Check1, a list that cannot be kept is named with what it means.
  const bool lista_persa = c.comune && !c.con_dataz && nulla_si_legge;
  EXPECT_EQ(domanda.contains("\nL'elenco delle aziende sarà quello del backup: le aziende create o modificate dopo il "
                             "backup non vi compariranno.\n"),
            lista_persa)
      << domanda.toStdString();
  EXPECT_EQ(finale.contains("\nL'elenco delle aziende è quello del backup: le aziende create o modificate dopo il "
                            "backup non vi compaiono."),
            lista_persa)
      << finale.toStdString();
  // A list that could not be read to be kept aside is named.
  EXPECT_EQ(domanda.contains("L'elenco delle aziende del file danneggiato non si è potuto leggere per conservarne una "
                             "copia (tmpdataz)."),
            c.comune && nulla_si_legge)
      << domanda.toStdString();
  EXPECT_TRUE(domanda.endsWith("Sostituirlo con la copia contenuta nel backup? Il file danneggiato sarà conservato "
                               "come " +
                               QDir::toNativeSeparators(live + ".danneggiato") + "."))
      << domanda.toStdString();
}

std::vector<CasoDanneggiato> casi_danneggiati() {
  const CasoDanneggiato righe[] = {{true, Danno::Nessuno, "", false},      {true, Danno::Pagina, "modulo2r", false},
                                   {true, Danno::Pagina, "dataz", false},  {true, Danno::Testata, "", false},
                                   {true, Danno::Vuoto, "", false},        {false, Danno::Pagina, "ssmod", false},
                                   {false, Danno::Pagina, "ce", false},    {false, Danno::Testata, "", false},
                                   {false, Danno::Vuoto, "", false}};
  std::vector<CasoDanneggiato> out;
  for (bool precedente : {false, true})
    for (bool con_dataz : {false, true})
      for (CasoDanneggiato c : righe) {
        c.con_dataz = con_dataz;
        c.ordine_precedente = precedente;
        out.push_back(c);
      }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RipristinoDanneggiato, ::testing::ValuesIn(casi_danneggiati()),
    [](const ::testing::TestParamInfo<CasoDanneggiato>& i) {
      std::string n = std::string(i.param.comune ? "Comune_" : "Azienda_") +
                      (i.param.danno == Danno::Nessuno   ? "Intero"
                       : i.param.danno == Danno::Testata ? "Testata"
                       : i.param.danno == Danno::Vuoto   ? "Vuoto"
                                                          : std::string("Pagina_") + i.param.tabella) +
                      (i.param.con_dataz ? "_ConCheck1" : "_SenzaCheck1") +
                      (i.param.ordine_precedente ? "_BackupOrdinePrecedente" : "");
      return n;
    });


// A restore of files kept in the earlier key order: the start's notices,
// a file's order, the program started again.
class RipristinoTenuti : public Ripristino {
 protected:
  // The start's notices of files kept in the earlier order, as shown.
  QStringList non_convertiti() const {
    QStringList out;
    for (const auto& m : msg.mostrati)
      if (m.testo.contains("non è stato convertito al nuovo ordine dei nomi")) out << m.testo;
    return out;
  }
  static QByteArray versione(const QString& file) {
    sqlite3* db = nullptr;
    QByteArray v = "(non si apre)";
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = QByteArray::number(sqlite3_column_int(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return v;
  }
  // The program closed and started again on `cartella`, the company list
  // open, nothing chosen.
  void avvia(const QString& cartella) {
    vmx::chiudi_tutto();
    azzera_globali();
    dir_dati = cartella;
    msg.mostrati.clear();
    ASSERT_TRUE(apri_archivi_globali());
  }
  // A backup of "Prova srl" 2025 named `nome` in the backups' folder: its zip.
  QString backup_prova(const QString& nome) const {
    RichiestaBackup b;
    b.azienda = "Prova srl";
    b.anno = "2025";
    b.nome = nome;
    b.cartella = destinazione;
    EXPECT_EQ(esegui_backup(b).esito, EsitoBackup::Fatto);
    return destinazione + "/" + nome + ".zip";
  }
  // The notice names `file` and each of `valori`, or nothing is told.
  void detto_file(const QStringList& detti, const QString& file, const QStringList& valori) const {
    if (valori.isEmpty()) {
      EXPECT_TRUE(detti.isEmpty()) << detti.join('\n').toStdString();
      return;
    }
    ASSERT_EQ(detti.size(), 1) << detti.join('\n').toStdString();
    EXPECT_TRUE(detti[0].startsWith("Il file " + QDir::toNativeSeparators(file) +
                                    " non è stato convertito al nuovo ordine dei nomi"))
        << detti[0].toStdString();
    for (const QString& v : valori) EXPECT_TRUE(detti[0].contains(v)) << detti[0].toStdString();
    EXPECT_TRUE(detti[0].contains("Il file continua a funzionare con l'ordine precedente")) << detti[0].toStdString();
  }
};

// Two records that the key order of the earlier versions kept apart and the
// current one would take for one: "Prova srl" (AB) and "PROVA SRL" (AC) in
// the company list, the VAT codes "a1" and "A1", in a backup of that order
// restored with Check1 over a live list of the current order, or in a live
// company list of that order (not converted at the start for them) that the
// restore keeps. The restore is done and never makes them one: the company
// list's file comes in kept in its earlier order, told after "Ripristino
// effettuato" with the start's notice naming the records, each company and
// code found by its own name. The control rows: names and codes that differ
// in more, restored of the current order; the names in other letters in the
// backup restored without Check1, which leaves the backup's list out.
struct CasoNomiUguali {
  const char* nome;
  const char* altra;      // the name of the company AC beside "Prova srl" (AB)
  const char* codici[2];  // two VAT codes beside each other
  bool vivo;              // in the live company list of the earlier order; else in the backup
  bool con_dataz;
  const char* nominati;   // the records kept apart, as the notice names them; empty: none
};

void PrintTo(const CasoNomiUguali& c, std::ostream* os) { *os << c.nome; }

class RipristinoNomiUguali : public RipristinoTenuti, public ::testing::WithParamInterface<CasoNomiUguali> {};

TEST_P(RipristinoNomiUguali, TwoRecordsAreNeverMadeOne) {
  const CasoNomiUguali c = GetParam();
  QString ac;
  ASSERT_EQ(crea_azienda({"Altra srl", "Via Po 2", "Torino", "", "2025"}, &ac), EsitoCreazione::Creata);
  ASSERT_EQ(ac, "AC");
  QString da_ripristinare = zip;
  if (c.vivo) {
    // The live list of the earlier order, opened at the start as it is.
    rinomina_azienda(ac, c.altra);
    vmx::chiudi_tutto();
    ASSERT_TRUE(al_ordine_precedente_come_scritti(dir_dati + "comune.db"));
    ASSERT_TRUE(apri_archivi_globali());
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  } else {
    // A backup of the earlier order holding them; the live list as before.
    rinomina_azienda(ac, c.altra);
    ASSERT_NO_FATAL_FAILURE(codice_iva("23", c.codici[0]));
    ASSERT_NO_FATAL_FAILURE(codice_iva("24", c.codici[1]));
    const QString fatto = backup_prova("Backup nomi");
    ASSERT_FALSE(HasFailure());
    da_ripristinare = destinazione + "/Backup nomi precedente.zip";
    ASSERT_NO_FATAL_FAILURE(backup_di_ordine_precedente(fatto, da_ripristinare,
                                                        QString::fromUtf8(prefisso), true));
    rinomina_azienda(ac, "Altra srl");
    ASSERT_NO_FATAL_FAILURE(codice_iva("23", "x1"));
    ASSERT_NO_FATAL_FAILURE(codice_iva("24", "y1"));
  }
  const QByteArray backup = contenuto_file(da_ripristinare);
  msg.mostrati.clear();
  const RisultatoRipristino esito = ripristina(da_ripristinare, c.con_dataz);
  const QString nominati = QString::fromUtf8(c.nominati);
  EXPECT_EQ(contenuto_file(da_ripristinare), backup);
  ASSERT_EQ(esito.esito, EsitoRipristino::Fatto) << esito.motivo.toStdString();
  EXPECT_TRUE(mostrato("Ripristino effettuato"));
  ASSERT_NO_FATAL_FAILURE(detto_file(non_convertiti(), dir_dati + "comune.db",
                                     nominati.isEmpty() ? QStringList() : QStringList{nominati}));
  EXPECT_EQ(versione(dir_dati + "comune.db"), nominati.isEmpty() ? "1" : "0");
  // Each company and code found by its own name, apart: the list the
  // backup's with Check1 (made before AC, for the live list's rows), else
  // the live one.
  if (!c.vivo || !c.con_dataz) {
    const char* altra = c.con_dataz ? c.altra : c.vivo ? c.altra : "Altra srl";
    EXPECT_EQ(nome_azienda(ac), altra);
    ASSERT_TRUE(conferma_scelta(altra, "2025", {}));
    EXPECT_EQ(cod_azienda, ac);
  }
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  EXPECT_EQ(cod_azienda, codice);
  if (!c.vivo) {
    EXPECT_EQ(slot_iva(c.codici[0]), "23");
    EXPECT_EQ(slot_iva(c.codici[1]), "24");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RipristinoNomiUguali,
    ::testing::Values(
        CasoNomiUguali{"NomiInAltreLettere_ConCheck1", "PROVA SRL", {"a1", "b1"}, false, true,
                       "le aziende \"PROVA SRL\" (codice AC) e \"Prova srl\" (codice AB)"},
        CasoNomiUguali{"CodiciInAltreLettere_ConCheck1", "PROVA SPA", {"a1", "A1"}, false, true,
                       "i codici iva \"A1\" (riga 25) e \"a1\" (riga 24)"},
        CasoNomiUguali{"NomiInAltreLettere_SenzaCheck1", "PROVA SRL", {"a1", "b1"}, false, false, ""},
        CasoNomiUguali{"NomiECodiciDiversi_ConCheck1", "PROVA SPA", {"a1", "b1"}, false, true, ""},
        CasoNomiUguali{"ElencoInUsoInAltreLettere_SenzaCheck1", "PROVA SRL", {"a1", "b1"}, true, false,
                       "le aziende \"PROVA SRL\" (codice AC) e \"Prova srl\" (codice AB)"},
        CasoNomiUguali{"ElencoInUsoInAltreLettere_ConCheck1", "PROVA SRL", {"a1", "b1"}, true, true,
                       "nella copia conservata dell'elenco delle aziende (tmpdataz), le aziende \"PROVA SRL\" "
                       "(codice AC) e \"Prova srl\" (codice AB)"}),
    [](const ::testing::TestParamInfo<CasoNomiUguali>& i) { return std::string(i.param.nome); });

// A year kept in the earlier key order at the start, since its chart holds
// two accounts whose names that order keeps apart and the current one would
// make one ("Cassa" and "CASSA", "Città" and "CITTÀ"): its backup restores
// where nothing is there to merge it with, into another folder (a new
// computer), over the year's file lost, and over the live year in use
// whose every archive it replaces. The file comes back kept in its
// earlier order, and after "Ripristino effettuato" the start's notice names
// it and the two accounts; each account is found by its own name there, and the start on
// that folder keeps the file and tells it again. The control: two plainly
// different names ("Cassa", "Banca") restore both ways with no notice,
// the file of the current order.
struct CasoAnnoTenuto {
  const char* nome;
  const char* conti[2];  // the names of the accounts 00101 and 00102
  bool tenuto;           // kept in the earlier order (the notice given)
};

void PrintTo(const CasoAnnoTenuto& c, std::ostream* os) { *os << c.nome; }

class RipristinoAnnoTenuto : public RipristinoTenuti, public ::testing::WithParamInterface<CasoAnnoTenuto> {
 protected:
  // The notice names `file` and both accounts, or nothing is told.
  void detto(const QStringList& detti, const QString& file, const CasoAnnoTenuto& c) const {
    QStringList valori;
    for (int i = 0; c.tenuto && i < 2; ++i)
      valori << QString("\"%1\" (codice 0010%2)").arg(QString::fromUtf8(c.conti[i])).arg(i + 1);
    detto_file(detti, file, valori);
  }
  // Each account of the working chart found by its own name.
  void trovati(const CasoAnnoTenuto& c) const {
    for (int i = 0; i < 2; ++i) {
      RecPianoConti r;
      QString trovato;
      EXPECT_EQ(leggi(han_pc, 1, vmx::GET_UGUALE, QString::fromUtf8(c.conti[i]), r, &trovato), vmx::OK)
          << c.conti[i];
      EXPECT_EQ(trovato, QString("0010%1").arg(i + 1)) << c.conti[i];
      EXPECT_EQ(r.ragione_sociale, QString::fromUtf8(c.conti[i]));
    }
  }
};

TEST_P(RipristinoAnnoTenuto, ItsBackupRestoresWhereNothingIsThereToMergeItWith) {
  const CasoAnnoTenuto c = GetParam();
  const QString dati = dir_dati;
  const QString anno = "2025" + codice + ".db";
  QString ac;
  ASSERT_EQ(crea_azienda({"Altra srl", "Via Po 2", "Torino", "", "2025"}, &ac), EsitoCreazione::Creata);
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  ASSERT_NO_FATAL_FAILURE(conto("00101", QString::fromUtf8(c.conti[0])));
  ASSERT_NO_FATAL_FAILURE(conto("00102", QString::fromUtf8(c.conti[1])));
  // The year's file of the earlier order, kept so at the start.
  vmx::chiudi_tutto();
  ASSERT_TRUE(al_ordine_precedente_come_scritti(dati + anno));
  ASSERT_NO_FATAL_FAILURE(avvia(dati));
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  ASSERT_NO_FATAL_FAILURE(detto(non_convertiti(), dati + anno, c));
  ASSERT_EQ(versione(dati + anno), c.tenuto ? "0" : "1");
  const QString tenuto = backup_prova("Anno tenuto");
  ASSERT_FALSE(HasFailure());

  // Into another folder, empty: the file kept, told.
  {
    SCOPED_TRACE("another folder");
    QTemporaryDir vuota;
    const QString altra = QDir(vuota.path()).absolutePath() + "/";
    RichiestaRipristino r;
    r.zip = tenuto;
    r.alternativa = true;
    r.cartella = altra;
    msg.mostrati.clear();
    ASSERT_EQ(esegui_ripristino(r).esito, EsitoRipristino::Fatto);
    ASSERT_TRUE(mostrato("Ripristino effettuato"));
    ASSERT_NO_FATAL_FAILURE(detto(non_convertiti(), altra + anno, c));
    EXPECT_EQ(versione(altra + anno), c.tenuto ? "0" : "1");
    // The start there (a new computer) keeps it and tells it; each
    // account by its own name.
    ASSERT_NO_FATAL_FAILURE(avvia(altra));
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    ASSERT_NO_FATAL_FAILURE(detto(non_convertiti(), altra + anno, c));
    ASSERT_NO_FATAL_FAILURE(trovati(c));
    EXPECT_EQ(versione(altra + anno), c.tenuto ? "0" : "1");
    ASSERT_NO_FATAL_FAILURE(avvia(dati));
  }

  // Over the live year, in use and kept, each of whose archives the
  // backup's replaces: nothing is merged, the same; told once.
  {
    SCOPED_TRACE("over the live year");
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    ASSERT_NO_FATAL_FAILURE(conto("00103", "Dopo il backup"));
    msg.mostrati.clear();
    ASSERT_EQ(ripristina(tenuto).esito, EsitoRipristino::Fatto);
    ASSERT_TRUE(mostrato("Ripristino effettuato"));
    ASSERT_NO_FATAL_FAILURE(detto(non_convertiti(), dati + anno, c));
    EXPECT_EQ(nome_conto("00103"), "(mancante)");
    ASSERT_NO_FATAL_FAILURE(trovati(c));
    EXPECT_EQ(versione(dati + anno), c.tenuto ? "0" : "1");
  }

  // Over the year's file lost, another company in use: the same.
  {
    SCOPED_TRACE("the year's file lost");
    vmx::chiudi_tutto();
    ASSERT_TRUE(QFile::remove(dati + anno));
    QFile::remove(dati + anno + "-journal");
    ASSERT_NO_FATAL_FAILURE(avvia(dati));
    ASSERT_TRUE(conferma_scelta("Altra srl", "2025", {}));
    msg.mostrati.clear();
    ASSERT_EQ(ripristina(tenuto).esito, EsitoRipristino::Fatto);
    ASSERT_TRUE(mostrato("Ripristino effettuato"));
    ASSERT_NO_FATAL_FAILURE(detto(non_convertiti(), dati + anno, c));
    EXPECT_EQ(cod_azienda, ac);
    // The year chosen: kept as the start keeps it, told at the choice.
    msg.mostrati.clear();
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    ASSERT_NO_FATAL_FAILURE(detto(non_convertiti(), dati + anno, c));
    ASSERT_NO_FATAL_FAILURE(trovati(c));
    EXPECT_EQ(versione(dati + anno), c.tenuto ? "0" : "1");
  }

  // Over the year's file damaged (its head written over), answered "Sì":
  // replaced whole by the backup's, the same; the damaged file kept aside.
  {
    SCOPED_TRACE("over the year damaged");
    vmx::chiudi_tutto();
    ASSERT_NO_FATAL_FAILURE(danneggia(dati + anno, Danno::Testata));
    const QByteArray guasto = contenuto_file(dati + anno);
    ASSERT_NO_FATAL_FAILURE(avvia(dati));
    ASSERT_TRUE(conferma_scelta("Altra srl", "2025", {}));
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    const RisultatoRipristino esito = ripristina(tenuto);
    ASSERT_EQ(esito.esito, EsitoRipristino::Fatto) << esito.motivo.toStdString();
    ASSERT_TRUE(mostrato("Ripristino effettuato"));
    ASSERT_NO_FATAL_FAILURE(detto(non_convertiti(), dati + anno, c));
    EXPECT_EQ(contenuto_file(dati + anno + ".danneggiato"), guasto);
    EXPECT_EQ(versione(dati + anno), c.tenuto ? "0" : "1");
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    ASSERT_NO_FATAL_FAILURE(trovati(c));
  }

  // Over the live year after one of the two was renamed (the start then
  // converted it): every archive of the live file replaced, the same.
  {
    SCOPED_TRACE("after the pair was renamed");
    ASSERT_NO_FATAL_FAILURE(conto("00102", "Rinominato"));
    ASSERT_NO_FATAL_FAILURE(avvia(dati));
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    ASSERT_EQ(versione(dati + anno), "1");
    msg.mostrati.clear();
    const RisultatoRipristino esito = ripristina(tenuto);
    ASSERT_EQ(esito.esito, EsitoRipristino::Fatto) << esito.motivo.toStdString();
    ASSERT_TRUE(mostrato("Ripristino effettuato"));
    ASSERT_NO_FATAL_FAILURE(detto(non_convertiti(), dati + anno, c));
    EXPECT_EQ(versione(dati + anno), c.tenuto ? "0" : "1");
    ASSERT_NO_FATAL_FAILURE(trovati(c));
  }
}

// A company list's file ("comune.db") kept in the earlier key order at the
// start, since its VAT codes ("q1" and "Q1", "è1" and "È1") or its payment
// conditions ("Pag q" and "PAG Q") hold two records that order keeps apart
// and the current one would make one: its backup restores into the data
// folder over the same live data (which holds the same pair), with Check1
// and without, after the year's file was lost, and after one of the two
// was renamed in the live data (the start then converted it), with Check1
// and without. The file comes back kept in its earlier order, told after
// "Ripristino effettuato" with the start's notice, each record found by
// its own value. The controls: two values that differ in more, restored of
// the current order with no notice.
struct CasoComuneTenuto {
  const char* nome;
  bool iva;              // VAT codes; else payment conditions
  const char* valori[2];
  bool tenuto;
};

void PrintTo(const CasoComuneTenuto& c, std::ostream* os) { *os << c.nome; }

class RipristinoComuneTenuto : public RipristinoTenuti, public ::testing::WithParamInterface<CasoComuneTenuto> {
 protected:
  static QString slot(const CasoComuneTenuto& c, int i) {
    return c.iva ? QString::number(23 + i) : QString("090%1").arg(i + 1);
  }
  static void scrivi_valore(const CasoComuneTenuto& c, int i, const QString& valore) {
    if (c.iva) {
      ASSERT_NO_FATAL_FAILURE(codice_iva(slot(c, i), valore));
      return;
    }
    RecCodicePagamento r;
    r.descrizione = valore;
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(dir_dati + "cpag", 0, 3, h, QString()), vmx::OK);
    const vmx::Status st = scrivi(h, slot(c, i), r, vmx::PUT_SOSTITUISCI);
    (void)vmx::VmxClose(h);
    ASSERT_EQ(st, vmx::OK);
  }
  // The record the key finds for `valore`: its slot.
  static QString trovato(const CasoComuneTenuto& c, const QString& valore) {
    if (c.iva) return slot_iva(valore);
    RecCodicePagamento r;
    QString s;
    vmx::Handle h = 0;
    if (vmx::VmxOpen(dir_dati + "cpag", 0, 3, h, QString()) != vmx::OK) return "(non si apre)";
    const vmx::Status st = leggi(h, 1, vmx::GET_UGUALE, valore, r, &s);
    (void)vmx::VmxClose(h);
    return st == vmx::OK ? s : QString("(non trovata)");
  }
};

TEST_P(RipristinoComuneTenuto, ItsBackupRestoresOverTheLiveDataWhereverNothingWouldBecomeOne) {
  const CasoComuneTenuto c = GetParam();
  const QString dati = dir_dati;
  const QString comune = dati + "comune.db", anno = dati + "2025" + codice + ".db";
  QStringList valori;
  for (int i = 0; i < 2; ++i) {
    valori << QString::fromUtf8(c.valori[i]);
    ASSERT_NO_FATAL_FAILURE(scrivi_valore(c, i, valori[i]));
  }
  vmx::chiudi_tutto();
  ASSERT_TRUE(al_ordine_precedente_come_scritti(comune));
  ASSERT_NO_FATAL_FAILURE(avvia(dati));
  ASSERT_EQ(versione(comune), c.tenuto ? "0" : "1");
  const QString tenuto = backup_prova("Comune tenuto");
  ASSERT_FALSE(HasFailure());
  QStringList detti;
  for (const QString& v : valori)
    if (c.tenuto) detti << "\"" + v + "\"";
  struct Dove {
    const char* nome;
    bool con_dataz;
    bool anno_perso;
    bool rinominato;  // one of the two renamed in the live data first
  };
  const Dove dove[] = {
      {"over the live data, with Check1", true, false, false},
      {"over the live data, without Check1", false, false, false},
      {"after the year's file was lost", true, true, false},
      {"after the pair was renamed, with Check1", true, false, true},
      {"after the pair was renamed, without Check1", false, false, true},
  };
  for (const Dove& d : dove) {
    SCOPED_TRACE(d.nome);
    if (d.anno_perso) {
      vmx::chiudi_tutto();
      ASSERT_TRUE(QFile::remove(anno));
      ASSERT_NO_FATAL_FAILURE(avvia(dati));
    }
    if (d.rinominato) {
      ASSERT_NO_FATAL_FAILURE(scrivi_valore(c, 1, valori[1] + " bis"));
      ASSERT_NO_FATAL_FAILURE(avvia(dati));
      ASSERT_EQ(versione(comune), "1");
    }
    msg.mostrati.clear();
    const RisultatoRipristino esito = ripristina(tenuto, d.con_dataz);
    ASSERT_EQ(esito.esito, EsitoRipristino::Fatto) << esito.motivo.toStdString();
    ASSERT_TRUE(mostrato("Ripristino effettuato"));
    ASSERT_NO_FATAL_FAILURE(detto_file(non_convertiti(), comune, detti));
    EXPECT_EQ(versione(comune), c.tenuto ? "0" : "1");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(trovato(c, valori[i]), slot(c, i)) << valori[i].toStdString();
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RipristinoComuneTenuto,
    ::testing::Values(CasoComuneTenuto{"CodiciIva", true, {"q1", "Q1"}, true},
                      CasoComuneTenuto{"CodiciAccentati", true, {"è1", "È1"}, true},
                      CasoComuneTenuto{"CondizioniDiPagamento", false, {"Pag q", "PAG Q"}, true},
                      CasoComuneTenuto{"CodiciDiversi", true, {"q1", "r1"}, false},
                      CasoComuneTenuto{"CondizioniDiverse", false, {"Pag q", "PAG R"}, false}),
    [](const ::testing::TestParamInfo<CasoComuneTenuto>& i) { return std::string(i.param.nome); });

INSTANTIATE_TEST_SUITE_P(Casi, RipristinoAnnoTenuto,
                         ::testing::Values(CasoAnnoTenuto{"NomiInAltreLettere", {"Cassa", "CASSA"}, true},
                                           CasoAnnoTenuto{"NomiAccentatiInAltreLettere", {"Città", "CITTÀ"}, true},
                                           CasoAnnoTenuto{"NomiDiversi", {"Cassa", "Banca"}, false}),
                         [](const ::testing::TestParamInfo<CasoAnnoTenuto>& i) { return std::string(i.param.nome); });

// A folder at the name of a live database (the year's, the company's) is no
// file to replace: the restore stops before anything moves, naming it in the
// backup's words, and says it was not made. Every file stays as it was, the
// folder with what it holds, no list or work folder is left, and the next
// start opens clean; the year, its file back, holds what it held. The
// control row, nothing at the name but the file, restores.
TEST_F(Ripristino, AFolderAtALiveDatabasesNameStopsTheRestoreBeforeAnythingMoves) {
  struct Caso {
    const char* nome;
    QString file;  // the database the folder stands in for; empty: none
  };
  const Caso casi[] = {{"the year's database", "2025" + codice + ".db"},
                       {"the company's database", codice + ".db"},
                       {"control: no folder", {}}};
  QTemporaryDir da_parte;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    conto("00100", "Cambiato");
    msg.mostrati.clear();
    if (c.file.isEmpty()) {
      ASSERT_EQ(ripristina(zip).esito, EsitoRipristino::Fatto);
      EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
      continue;
    }
    const QString live = dir_dati + c.file;
    const QString tenuto = da_parte.path() + "/" + c.file;
    chiudi_archivi_fissi();
    vmx::chiudi_tutto();
    ASSERT_TRUE(QFile::rename(live, tenuto));
    ASSERT_TRUE(QDir().mkdir(live));
    {
      QFile dentro(live + "/lettera.txt");
      ASSERT_TRUE(dentro.open(QIODevice::WriteOnly));
      ASSERT_EQ(dentro.write("della cartella"), 14);
    }
    const auto prima = cartella_dati();
    const RisultatoRipristino esito = ripristina(zip);
    EXPECT_EQ(esito.esito, EsitoRipristino::NonFatto);
    EXPECT_FALSE(esito.sospeso);
    const QString detto = "Il file " + QDir::toNativeSeparators(live) +
                          " non è un archivio leggibile: al suo posto c'è una cartella.";
    EXPECT_EQ(esito.motivo, detto);
    EXPECT_EQ(esito.motivo, testo_non_archivio(live, false)) << "the backup's words";
    EXPECT_TRUE(mostrato(detto));
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, "Il ripristino non è stato effettuato");
    EXPECT_FALSE(mostrato("Il ripristino sarà completato al prossimo avvio del programma."));
    EXPECT_EQ(cartella_dati(), prima);
    EXPECT_TRUE(QFileInfo(live).isDir());
    EXPECT_EQ(contenuto_file(live + "/lettera.txt"), "della cartella");
    EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
    EXPECT_TRUE(QDir(dir_dati).entryList({".ripristino-*", ".sostituzioni-tarvo*", "File conservati*"},
                                        QDir::Dirs | QDir::Files | QDir::Hidden)
                    .filter(QRegularExpression("^(?!\\.sostituzioni-tarvo\\.lck$)"))
                    .isEmpty());
    // The next start: nothing pending, nothing to tell.
    const QString cartella = dir_dati;
    azzera_globali();
    dir_dati = cartella;
    msg.mostrati.clear();
    EXPECT_TRUE(apri_archivi_globali());
    for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
    // The user puts the file back: the year holds what it held.
    ASSERT_TRUE(QFile::remove(live + "/lettera.txt"));
    ASSERT_TRUE(QDir().rmdir(live));
    ASSERT_TRUE(QFile::rename(tenuto, live));
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    EXPECT_EQ(nome_conto("00100"), "Cambiato");
  }
}

// A list that an earlier version left after a restore over a folder at the
// year's name: the folder moved aside into the restore's work folder, the
// backup's file in its place. Said done, the next start ends it: the folder
// is never removed but kept, whole, in a "File conservati" folder of the
// data folder under the name it stood at, and named; the year opens with
// the backup's records. Not said done, the restore is undone: the folder is
// back at its name. And a folder that the ending cannot move stops the
// start naming it with what to do; moved away by the user, the next start
// ends the list.
TEST_F(Ripristino, AListLeftWithAFolderMovedAsideIsEndedAtTheNextStartAndTheFolderKept) {
  const QString nome = "2025" + codice + ".db";
  const QString live = dir_dati + nome;
  const QString lavoro = dir_dati + ".ripristino-q1w2e3";
  const QString accanto = lavoro + "/vecchio1-" + nome;
  struct Caso {
    const char* nome;
    bool fatta;      // the list says done
    bool immobile;   // every move of the ending fails
  };
  const Caso casi[] = {{"said done", true, false}, {"not said done", false, false}, {"a folder that does not move", true, true}};
  QTemporaryDir fuori;
  int spostate = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    chiudi_archivi_fissi();
    vmx::chiudi_tutto();
    // What the earlier version left: the work folder with its lock file, the
    // folder aside in it with what it held, the backup's file at the name.
    ASSERT_TRUE(QDir().mkpath(lavoro + "/nuovi"));
    { vmx::FileBlocchi b; ASSERT_EQ(b.apri(lavoro + "/.in-uso-tarvo"), vmx::OK); }
    ASSERT_TRUE(QDir().mkdir(accanto));
    {
      QFile dentro(accanto + "/lettera.txt");
      ASSERT_TRUE(dentro.open(QIODevice::WriteOnly));
      ASSERT_EQ(dentro.write("della cartella"), 14);
    }
    const QByteArray dal_backup = contenuto_file(live);
    ASSERT_FALSE(dal_backup.isEmpty());
    const QByteArray righe = "lavoro\t.ripristino-q1w2e3\n" + QByteArray(c.fatta ? "concluso\tfatto\n" : "") +
                             "sposta\t" + nome.toUtf8() + "\t.ripristino-q1w2e3/vecchio1-" + nome.toUtf8() + "\n" +
                             "sposta\t.ripristino-q1w2e3/nuovi/" + nome.toUtf8() + "\t" + nome.toUtf8() + "\n";
    ASSERT_TRUE(scrivi_elenco_mosse(dir_dati + ".sostituzioni-tarvo", righe));
    const QString cartella = dir_dati;
    azzera_globali();
    dir_dati = cartella;
    msg.mostrati.clear();
    if (c.immobile) {
      vmx::fallisci_spostamento(1, 1000);
      msg.rispondi(RISPOSTA_NO);
      EXPECT_FALSE(apri_archivi_globali());
      vmx::fallisci_spostamento(0);
      msg.risposte.clear();
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati.front().stile, STILE_RIPROVA);
      EXPECT_EQ(msg.mostrati.front().testo,
                "Al posto del file " + QDir::toNativeSeparators(accanto) +
                    " c'è una cartella, che non è stato possibile spostare per completare un'operazione sugli "
                    "archivi rimasta in sospeso. Spostarla fuori dalla cartella dei dati (il suo contenuto resta in "
                    "essa) e riprovare.");
      EXPECT_TRUE(vmx::elenco_pendente(dir_dati));
      EXPECT_TRUE(QDir(dir_dati).entryList({"File conservati*"}, QDir::Dirs).isEmpty()) << "no empty folder stays";
      EXPECT_EQ(contenuto_file(accanto + "/lettera.txt"), "della cartella");
      // The user moves it away, as told: the next start ends the list.
      const QString spostata = fuori.path() + QString("/cartella%1").arg(++spostate);
      ASSERT_TRUE(QDir().rename(accanto, spostata));
      msg.mostrati.clear();
      EXPECT_TRUE(apri_archivi_globali());
      for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
      EXPECT_EQ(contenuto_file(spostata + "/lettera.txt"), "della cartella");
      EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
      EXPECT_TRUE(QDir(dir_dati).entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
      ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
      continue;
    }
    EXPECT_TRUE(apri_archivi_globali());
    EXPECT_FALSE(vmx::elenco_pendente(dir_dati));
    EXPECT_TRUE(QDir(dir_dati).entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    const QStringList conservate = QDir(dir_dati).entryList({"File conservati*"}, QDir::Dirs);
    if (!c.fatta) {
      // Undone: the folder is back at its name, whole, and nothing is kept.
      EXPECT_TRUE(conservate.isEmpty());
      EXPECT_TRUE(msg.mostrati.empty());
      EXPECT_EQ(contenuto_file(live + "/lettera.txt"), "della cartella");
      ASSERT_TRUE(QFile::remove(live + "/lettera.txt"));
      ASSERT_TRUE(QDir().rmdir(live));
      ASSERT_TRUE(scrivi_file_intero(live, dal_backup));
      ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
      continue;
    }
    ASSERT_EQ(conservate.size(), 1) << conservate.join(", ").toStdString();
    const QString kept = dir_dati + conservate[0];
    EXPECT_EQ(contenuto_file(kept + "/" + nome + "/lettera.txt"), "della cartella");
    EXPECT_TRUE(mostrato("I file " + nome + ", lasciati da un'operazione sugli archivi mai conclusa, sono stati "
                         "spostati e sono conservati nella cartella " + QDir::toNativeSeparators(kept) + "."));
    EXPECT_EQ(contenuto_file(live), dal_backup);
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    EXPECT_EQ(nome_conto("00100"), "Affitti passivi");
    // Named once: the next start says nothing of it, and keeps it.
    chiudi_archivi_fissi();
    vmx::chiudi_tutto();
    azzera_globali();
    dir_dati = cartella;
    msg.mostrati.clear();
    EXPECT_TRUE(apri_archivi_globali());
    EXPECT_TRUE(msg.mostrati.empty());
    EXPECT_EQ(contenuto_file(kept + "/" + nome + "/lettera.txt"), "della cartella");
    ASSERT_TRUE(QDir(kept).removeRecursively());
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  }
}

}  // namespace
}  // namespace tarvo::test
