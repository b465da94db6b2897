// Operations on whole files cut short. A station (interruzioni_operazione)
// runs a company creation, a year opening, a duplication, the deletion of a
// company's last year, a restore (into the data folder, or into a folder of
// the user's on the same disk or another) or the index rebuild's copy and is killed
// before each of the operation's file steps, and at chosen writes of the
// files it makes and of the registration that decides it (its commit among
// them), and cut by a power loss before each file step (the name changes
// no folder sync made durable lost, folder by folder, and the bytes of a
// file never synced); then the folder, renamed so that the next start
// reaches it by another path, is opened as the next start opens it, every
// archive of every database is compared with the folder before the
// operation and after it run whole, the company choice must offer the year
// as it does in that state, no list or work folder may be left, and where
// the operation was undone it is run again and must reach the state after.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <functional>
#include <unistd.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "yearend/apertura_anno.h"
#include "support/disco_piccolo.h"
#include "support/elenco_mosse.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace {

// Every database of a folder: its archives, as its catalogue lists them
// (but `tralasciato`), each with its records (key, bytes) in key order; and
// the bytes of each backup-date file.
using Archivi = std::map<QString, std::map<QString, std::vector<std::pair<QByteArray, QByteArray>>>>;

Archivi archivi_della_cartella(const QString& cartella, const QString& tralasciato = {}) {
  Archivi out;
  vmx::imposta_cartella_vfs(cartella);
  for (const QString& f : QDir(cartella).entryList({"*.db"}, QDir::Files)) {
    auto& tabelle = out[f];
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(vmx::nome_per_sqlite(cartella + f).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                        vmx::vfs_tarvo()) != SQLITE_OK) {
      tabelle["(non si apre)"];
      sqlite3_close(db);
      continue;
    }
    QStringList nomi;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT tabella FROM _archivi ORDER BY tabella", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) nomi << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& t : nomi) {
      if (t == tralasciato) continue;
      auto& righe = tabelle[t];
      st = nullptr;
      if (sqlite3_prepare_v2(db, QString("SELECT k, r FROM \"%1\" ORDER BY k").arg(t).toUtf8().constData(), -1, &st,
                             nullptr) != SQLITE_OK) {
        righe.push_back({"(non si legge)", {}});
        continue;
      }
      while (sqlite3_step(st) == SQLITE_ROW)
        righe.push_back({QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0)),
                         QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1))});
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
  }
  // The backup-date files and the damaged files a restore kept aside,
  // whole, as an archive of one record (a journal kept beside one, whose
  // bytes a run makes its own, by its name alone).
  for (const QString& f : QDir(cartella).entryList({"*BK.DAT", "*.danneggiato*"}, QDir::Files)) {
    QFile file(cartella + f);
    out["(file) " + f]["byte"].push_back(
        {{}, f.endsWith("-journal") ? QByteArray() : file.open(QIODevice::ReadOnly) ? file.readAll() : "(non si legge)"});
  }
  return out;
}

// The archives (database/table) where two states differ.
QString differenze(const Archivi& a, const Archivi& b) {
  QStringList out;
  std::set<QString> db;
  for (const auto& [k, v] : a) db.insert(k);
  for (const auto& [k, v] : b) db.insert(k);
  for (const QString& d : db) {
    const auto ia = a.find(d), ib = b.find(d);
    if (ia == a.end() || ib == b.end()) {
      out << d + (ia == a.end() ? " missing" : " extra");
      continue;
    }
    std::set<QString> tabelle;
    for (const auto& [k, v] : ia->second) tabelle.insert(k);
    for (const auto& [k, v] : ib->second) tabelle.insert(k);
    for (const QString& t : tabelle) {
      const auto ta = ia->second.find(t), tb = ib->second.find(t);
      if (ta == ia->second.end() || tb == ib->second.end() || ta->second != tb->second) out << d + "/" + t;
    }
  }
  return out.join(' ');
}

void copia_cartella(const QString& da, const QString& a) {
  for (const QFileInfo& f : QDir(da).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (f.isDir()) QDir(a).mkdir(f.fileName());
    else if (!f.fileName().endsWith(".lck")) QFile::copy(f.filePath(), a + f.fileName());
  }
}

struct Corsa {
  bool completa = false;
  bool fatta = false;
  int scritture = 0;
  QString uscita;
  QStringList messaggi;  // what the station was told
};

// What a run of the station printed once it ended.
Corsa esito_corsa(QProcess& p) {
  p.waitForFinished(120000);
  Corsa c;
  c.uscita = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
  const QStringList righe = c.uscita.split('\n');
  for (const QString& r : righe)
    if (r.startsWith("messaggio\t")) c.messaggi << r.mid(10);
  const QStringList campi = righe.first().split(' ');
  c.completa = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && campi.size() >= 3 &&
               campi[0] == "completa";
  c.fatta = c.completa && campi[1] == "1";
  c.scritture = c.completa ? campi[2].toInt() : 0;
  return c;
}

Corsa esegui(const QString& cartella, const QString& operazione, const QStringList& punto = {}) {
  QProcess p;
  p.start(QStringLiteral(OPERAZIONE_HELPER), QStringList{cartella, operazione} + punto);
  return esito_corsa(p);
}

// A run held before its `n`-th file step while `intanto` runs (the disk
// fills up there), then let go; killed before its `m`-th step when `m` is
// above 0.
Corsa esegui_fermando(const QString& cartella, const QString& operazione, int n, const std::function<void()>& intanto,
                      int m = 0) {
  QProcess p;
  QStringList punto{"ferma", QString::number(n)};
  if (m > 0) punto << "passo" << QString::number(m);
  p.start(QStringLiteral(OPERAZIONE_HELPER), QStringList{cartella, operazione} + punto);
  // Held there, or ended before it came.
  while (p.state() != QProcess::NotRunning && !p.canReadLine()) p.waitForReadyRead(1000);
  if (p.canReadLine() && p.peek(6) == "fermo\n") {
    p.readLine();
    intanto();
    p.write("\n");
  }
  p.closeWriteChannel();
  return esito_corsa(p);
}

// The next start on the folder, as a station makes it; the years the
// company choice offers for `azienda`.
QStringList prossimo_avvio(const QString& cartella, const QString& azienda) {
  azzera_globali();
  dir_dati = cartella;
  if (!apri_archivi_globali()) return {"(avvio fallito)"};
  const QStringList anni = anni_azienda(azienda, 1294);
  vmx::chiudi_tutto();
  return anni;
}

// The folder of the user's that a restore into "altrove" works in, beside
// the data folder `cartella`.
QString altrove_di(const QString& cartella) { return QDir(cartella + "../altrove").absolutePath() + "/"; }

// The file entries a run may leave only while it is under way: in the data
// folder and, for a restore into another folder, in that one, where no
// station works, its lock files too (the folder held none before).
QStringList avanzi(const QString& cartella) {
  const QStringList modelli{".sostituzioni-tarvo",  ".sostituzioni-tarvo-fatto", ".sostituzioni-altrove-*",
                            ".duplicazione-*",      ".cancellazione-*",          ".indici-*",
                            ".ripristino-*",        ".backup-*",                 ".sonda-tarvo-*",
                            ".*.nuovo",             "File conservati*"};
  const auto filtro = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
  QStringList out = QDir(cartella).entryList(modelli, filtro);
  for (const QString& f : QDir(altrove_di(cartella)).entryList(modelli + QStringList{"*.lck"}, filtro))
    out << "altrove/" + f;
  return out;
}

// What a power cut leaves of a killed run: the changes not durable (listed
// by the station, in their order) are undone from the last. A move is
// undone folder by folder: not durable in either, it is put back; durable
// only where the file went, the file is in both; durable only where it came
// from, the file is in neither. A file or folder made goes (a folder with what
// it holds), a file removed comes back,
// and a file whose bytes were never synced is left empty.
void perdi_i_cambi_non_durevoli(const QString& lista) {
  QFile f(lista);
  if (!f.open(QIODevice::ReadOnly)) return;
  QStringList righe = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  for (qsizetype i = righe.size(); i-- > 0;) {
    const QStringList c = righe[i].split('\t');
    if (c.size() < 2) continue;
    if (c[0] == "sposta" && c.size() >= 5 && QFileInfo::exists(c[2]) && !QFileInfo::exists(c[1])) {
      const bool lasciata = c[3] == "1", raggiunta = c[4] == "1";
      if (!lasciata && !raggiunta) QFile::rename(c[2], c[1]);
      else if (lasciata) QFile::remove(c[2]);
      else ::link(QFile::encodeName(c[2]).constData(), QFile::encodeName(c[1]).constData());
    } else if (c[0] == "nuovo") {
      // A folder whose name is lost takes what it holds with it.
      if (QFileInfo(c[1]).isDir()) QDir(c[1]).removeRecursively();
      else QFile::remove(c[1]);
    } else if (c[0] == "tolto" && c.size() >= 3 && !QFileInfo::exists(c[1])) {
      QFile::rename(c[2], c[1]);
    } else if (c[0] == "contenuto") {
      QFile(c[1]).resize(0);
    }
  }
}

// The same data folder reached by another path, as the next station may
// (another mount point of the share, another drive letter): the folder is
// renamed, so its first path no longer leads anywhere.
QString per_altra_via(const QString& cartella) {
  const QString altra = QDir::cleanPath(cartella) + "-altra/";
  return QDir().rename(cartella, altra) ? altra : cartella;
}

struct Operazione {
  const char* nome;
  const char* azienda;      // the company whose years the choice offers
  const char* anno;         // a year of it the choice offers ...
  bool offerto_prima;       // ... before the operation
  bool offerto_dopo;        // ... and after it
  std::vector<const char*> file;  // the files whose writes are kill points
  int passi;                  // its file steps, at least
  const char* tralasciato = "";   // an archive not compared
  bool altrove = false;       // into the folder "altrove" beside the data folder
};

// The state compared: every database of the data folder and, for a restore
// into another folder, of that folder too.
Archivi stato_di(const QString& cartella, const Operazione& op) {
  Archivi out = archivi_della_cartella(cartella, op.tralasciato);
  if (op.altrove)
    for (auto& [f, tabelle] : archivi_della_cartella(altrove_di(cartella))) out["altrove/" + f] = std::move(tabelle);
  return out;
}

class CartelleDiProva : public ::testing::Test {
 protected:
  // Before: the shipped archives, "Prova srl" (AB) and "Altra srl" (AC)
  // for 2025, the first chosen, every archive closed.
  void SetUp() override {
    dir_dati = modello.percorso();
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    crea_cartelle_dati();
    data_oggi = "15/12/2025";
    ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "01234567890", "2025"}), EsitoCreazione::Creata);
    ASSERT_EQ(crea_azienda({"Altra srl", "Via Roma 2", "Bologna", "01234567891", "2025"}), EsitoCreazione::Creata);
    // Chosen once, as the station that runs the operation chooses it.
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    vmx::chiudi_tutto();
  }
  void TearDown() override { vmx::chiudi_tutto(); }

  // A copy of the folder before, in a temporary folder of its own.
  QString nuova_cartella() {
    cartelle.push_back(std::make_unique<QTemporaryDir>());
    const QString c = QDir(cartelle.back()->path()).absolutePath() + "/dati/";
    QDir().mkpath(c);
    copia_cartella(modello.percorso(), c);
    return c;
  }

  // The folder before and the folder after an operation run whole.
  void prima_e_dopo(const char* operazione, Archivi& prima, Archivi& dopo, const char* tralasciato = "") {
    const QString iniziale = nuova_cartella();
    ASSERT_TRUE(esegui(iniziale, operazione, {"prima"}).completa);
    prima = archivi_della_cartella(iniziale, tralasciato);
    const QString intera = nuova_cartella();
    const Corsa c = esegui(intera, operazione);
    ASSERT_TRUE(c.fatta) << c.uscita.toStdString();
    dopo = archivi_della_cartella(intera, tralasciato);
  }

  // What the next start makes of the folder `lasciata` that a run of `op`
  // left (killed, cut short, or failed on a full disk): it reaches the
  // folder by another path, finds it as before or as after the operation,
  // offers the year as it does then and leaves no list, work folder or lock
  // file behind; as before, the operation run again by the station it was
  // cut on, by its own path (a backup restores only into the folder path it
  // was made from), reaches the state after. `libera`, when given, makes
  // room on the disk: a start refused while the disk is full is tried again
  // with room, and the run again has room. False when the folder was
  // neither before nor after.
  bool riprendi(const QString& lasciata, const Operazione& op, const Archivi& prima, const Archivi& dopo,
                const std::string& dove, const std::function<void()>& libera = {}) {
    const QString cartella = per_altra_via(lasciata);
    QStringList anni = prossimo_avvio(cartella, op.azienda);
    if (libera && anni.contains("(avvio fallito)")) {
      libera();
      anni = prossimo_avvio(cartella, op.azienda);
    }
    EXPECT_TRUE(avanzi(cartella).isEmpty()) << dove << ": " << avanzi(cartella).join(' ').toStdString();
    const Archivi dopo_avvio = stato_di(cartella, op);
    // The live list's copy that a restore keeps before it touches any file
    // (left out of the comparison, since a restore undone keeps it too) is
    // not there or holds the list whole, never empty nor half filled.
    if (QLatin1String(op.tralasciato) == QLatin1String("tmpdataz")) {
      Archivi tutto = archivi_della_cartella(cartella);
      const auto& comune = tutto["comune.db"];
      const auto copia = comune.find("tmpdataz"), elenco = prima.at("comune.db").find("dataz");
      EXPECT_TRUE(copia == comune.end() || copia->second == elenco->second) << dove << ": tmpdataz not whole";
    }
    if (dopo_avvio == dopo) {
      EXPECT_EQ(anni.contains(op.anno), op.offerto_dopo) << dove;
    } else if (dopo_avvio == prima) {
      EXPECT_EQ(anni.contains(op.anno), op.offerto_prima) << dove;
      EXPECT_TRUE(QDir().rename(cartella, lasciata)) << dove;
      if (libera) libera();
      const Corsa ancora = esegui(lasciata, op.nome);
      EXPECT_TRUE(ancora.fatta) << dove << ": " << ancora.uscita.toStdString();
      const Archivi di_nuovo = stato_di(lasciata, op);
      EXPECT_TRUE(di_nuovo == dopo) << dove << ": run again, " << differenze(di_nuovo, dopo).toStdString();
    } else {
      ADD_FAILURE() << dove << ": neither before nor after; " << differenze(dopo_avvio, prima).toStdString()
                    << " from before, " << differenze(dopo_avvio, dopo).toStdString() << " from after";
      return false;
    }
    return true;
  }

  CartellaDati modello;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2025, 12, 15), QTime(10, 0))};
  std::vector<std::unique_ptr<QTemporaryDir>> cartelle;
};

class Interruzioni : public CartelleDiProva, public ::testing::WithParamInterface<Operazione> {};

TEST_P(Interruzioni, UnaStazioneUccisaInQualunquePassoLasciaLaCartellaPrimaODopoELOperazioneRipetutaLaFinisce) {
  const Operazione& op = GetParam();
  // Before: what the operation starts from.
  const QString iniziale = nuova_cartella();
  ASSERT_TRUE(esegui(iniziale, op.nome, {"prima"}).completa);
  const Archivi prima = stato_di(iniziale, op);
  // After: the operation run whole.
  const QString intera = nuova_cartella();
  const Corsa c = esegui(intera, op.nome);
  ASSERT_TRUE(c.fatta) << c.uscita.toStdString();
  const Archivi dopo = stato_di(intera, op);
  ASSERT_TRUE(dopo != prima) << "the operation changes nothing";
  EXPECT_EQ(prossimo_avvio(intera, op.azienda).contains(op.anno), op.offerto_dopo);

  int provate = 0, ne_prima_ne_dopo = 0;
  // One kill: false when the operation ended before the point came.
  auto uccidi = [&](const QStringList& punto, bool taglio = false) {
    const std::string dove = (taglio ? "cut at " : "") + punto.join(' ').toStdString();
    const QString cartella_uccisa = nuova_cartella();
    // A power cut: a kill, then what no folder sync made durable is lost.
    QTemporaryDir lato;
    const QString cambi = lato.filePath("cambi");
    const Corsa uccisa = esegui(cartella_uccisa, op.nome, taglio ? QStringList{"taglio", cambi} + punto : punto);
    if (uccisa.completa) return false;
    ++provate;
    if (taglio) perdi_i_cambi_non_durevoli(cambi);
    if (!riprendi(cartella_uccisa, op, prima, dopo, dove)) ++ne_prima_ne_dopo;
    cartelle.pop_back();
    return true;
  };
  // Before every file step of the operation...
  for (int n = 1; n <= 40 && uccidi({"passo", QString::number(n)}); ++n) {
  }
  EXPECT_GE(provate, op.passi) << "file steps";
  // ... a power cut before every file step ...
  int tagli = 0;
  for (int n = 1; n <= 150 && uccidi({"passo", QString::number(n)}, true); ++n) ++tagli;
  EXPECT_GE(tagli, op.passi) << "file steps cut";
  // ... and, for each file, at its last writes (the commit's) and a few
  // spread over the run.
  for (const char* f : op.file) {
    const Corsa conta = esegui(nuova_cartella(), op.nome, {"scrittura", f, "0"});
    ASSERT_TRUE(conta.fatta) << conta.uscita.toStdString();
    ASSERT_GT(conta.scritture, 0) << f;
    std::set<int> scelte;
    for (int n = std::max(1, conta.scritture - 7); n <= conta.scritture; ++n) scelte.insert(n);
    for (int k = 1; k < 6; ++k) scelte.insert(std::max(1, conta.scritture * k / 6));
    for (int n : scelte) {
      EXPECT_TRUE(uccidi({"scrittura", f, QString::number(n)})) << f << " " << n;
      // The same moment under a power cut.
      EXPECT_TRUE(uccidi({"scrittura", f, QString::number(n)}, true)) << f << " " << n;
      ++tagli;
    }
  }
  std::cout << op.nome << ": " << provate - tagli << " kills and " << tagli << " power cuts, " << ne_prima_ne_dopo
            << " left neither before nor after\n";
  EXPECT_GT(provate, 0);
}

const Operazione OPERAZIONI[] = {
    Operazione{"creazione", "Nuova srl", "2025", false, true, {"/comune.db", "/comune.db-journal", "/2025AD.db"}, 2},
    Operazione{"apertura", "Prova srl", "2026", false, true, {"/2026AB.db", "/2026AB.db-journal"}, 2},
    Operazione{"duplicazione", "Copia srl", "2025", false, true, {"/comune.db", "/comune.db-journal", "/2025AD.db"}, 4},
    Operazione{"cancellazione", "Altra srl", "2025", true, false, {"/comune.db", "/comune.db-journal"}, 4},
    // The live company list kept as "tmpdataz" before the files are
    // touched, as a restore that fails keeps it too.
    Operazione{"ripristino", "Prova srl", "2025", true, true, {"/comune.db"}, 6, "tmpdataz"},
    // Over a year whose file is damaged: the put-aside of the damaged file
    // is a move of the same list.
    Operazione{"ripristino_danneggiato", "Prova srl", "2025", false, true, {"/comune.db"}, 6, "tmpdataz"},
    // From a backup whose files of the earlier key order hold records the
    // current one would make one: the company list's merged kept in that
    // order, the year's (converted since) replaced whole kept in it.
    Operazione{"ripristino_tenuto", "Prova srl", "2025", true, true, {"/comune.db"}, 6, "tmpdataz"},
    // The same into a folder of the user's that holds the company's
    // files, on the same disk and on another one: the next start ends
    // a list left there through the mark in the data folder.
    Operazione{"ripristino_altrove", "Prova srl", "2025", true, true, {"/comune.db"}, 6, "tmpdataz", true},
    Operazione{"ripristino_altro_disco", "Prova srl", "2025", true, true, {"/comune.db"}, 6, "tmpdataz", true},
    // No file step: the registration alone, and the work folder.
    Operazione{"indici", "Prova srl", "2025", true, true, {"/2025AB.db", "/2025AB.db-journal", "/comune.db"}, 0}};

std::string nome_operazione(const ::testing::TestParamInfo<Operazione>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(Operazioni, Interruzioni, ::testing::ValuesIn(OPERAZIONI), nome_operazione);

// A list that does not read whole after a creation, a year opening or a
// duplication killed before each of its file steps: cut, a byte changed,
// or the list that says done damaged with it. Where the list that says done
// is whole, its plan ends the operation at the next start (before or after,
// nothing left behind); where it is not, the files the run made stay. Either
// way no file is lost, every file kept aside is named, and then a new
// company ("Nuova azienda") and the next year of "Prova srl" are made: a
// file no committed registration owns in their place is kept aside and
// named, never a refusal.
class ElencoIlleggibile : public CartelleDiProva, public ::testing::WithParamInterface<Operazione> {};

enum class Danno { Tagliato, ByteCambiato, SenzaPiano };

void danneggia(const QString& file, bool tagliato) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray testo = f.readAll();
  ASSERT_GT(testo.size(), 10);
  if (tagliato) testo.chop(testo.size() / 2);
  else testo[testo.size() / 2] = char(testo[testo.size() / 2] ^ 0x01);
  ASSERT_TRUE(f.resize(0));
  ASSERT_TRUE(f.seek(0));
  ASSERT_EQ(f.write(testo), testo.size());
}

// The bytes of every database of `cartella` and of the folders of kept
// files in it, by name.
std::map<QString, QByteArray> database_di(const QString& cartella) {
  std::map<QString, QByteArray> out;
  auto leggi_cartella = [&](const QString& c, const QString& prefisso) {
    for (const QString& f : QDir(c).entryList({"*.db", "*.db-journal"}, QDir::Files | QDir::Hidden)) {
      QFile file(c + "/" + f);
      out[prefisso + f] = file.open(QIODevice::ReadOnly) ? file.readAll() : "(non si legge)";
    }
  };
  leggi_cartella(cartella, {});
  for (const QString& k : QDir(cartella).entryList({"File conservati*"}, QDir::Dirs))
    leggi_cartella(cartella + k, k + "/");
  return out;
}

// `a` with only the databases `b` has.
Archivi solo_di(const Archivi& a, const Archivi& b) {
  Archivi out;
  for (const auto& [k, v] : a)
    if (b.count(k)) out[k] = v;
  return out;
}

TEST_P(ElencoIlleggibile, NessunFileSiPerdeEUnaNuovaAziendaEIlNuovoAnnoSiFannoLoStesso) {
  const Operazione& op = GetParam();
  Archivi prima, dopo;
  prima_e_dopo(op.nome, prima, dopo);
  // The kill points: before each file step, and at writes of the files it
  // makes and of the registration that decides it (its commit among them).
  std::vector<QStringList> punti;
  for (int n = 1; n <= 40; ++n) punti.push_back({"passo", QString::number(n)});
  for (const char* f : op.file) {
    const Corsa conta = esegui(nuova_cartella(), op.nome, {"scrittura", f, "0"});
    ASSERT_TRUE(conta.fatta) << conta.uscita.toStdString();
    for (int n : std::set<int>{1, conta.scritture / 2, conta.scritture - 1, conta.scritture})
      if (n > 0) punti.push_back({"scrittura", f, QString::number(n)});
  }
  int provate = 0, conservate = 0;
  bool passi_finiti = false;
  for (const QStringList& punto : punti) {
    if (punto[0] == "passo" && passi_finiti) continue;
    for (const Danno d : {Danno::Tagliato, Danno::ByteCambiato, Danno::SenzaPiano}) {
      const std::string dove = punto.join(' ').toStdString() + ", " +
                               (d == Danno::Tagliato ? "cut" : d == Danno::ByteCambiato ? "a byte changed" : "no plan");
      const QString cartella = nuova_cartella();
      const Corsa uccisa = esegui(cartella, op.nome, punto);
      const QString lista = cartella + ".sostituzioni-tarvo";
      if (uccisa.completa || !QFileInfo::exists(lista)) {  // ended first, or no list at this point
        passi_finiti = passi_finiti || (uccisa.completa && punto[0] == "passo");
        cartelle.pop_back();
        break;
      }
      ++provate;
      danneggia(lista, d != Danno::ByteCambiato);
      if (d == Danno::SenzaPiano && QFileInfo::exists(lista + "-fatto")) danneggia(lista + "-fatto", false);
      const std::map<QString, QByteArray> lasciati = database_di(cartella);
      msg.mostrati.clear();
      // The next start: nothing pending, nothing left but kept files.
      azzera_globali();
      dir_dati = cartella;
      ASSERT_TRUE(apri_archivi_globali()) << dove;
      QStringList resti = avanzi(cartella).filter(QRegularExpression("^(?!File conservati)"));
      EXPECT_TRUE(resti.isEmpty()) << dove << ": " << resti.join(' ').toStdString();
      const Archivi avviato = archivi_della_cartella(cartella);
      if (d != Danno::SenzaPiano) {
        EXPECT_TRUE(avviato == prima || avviato == dopo)
            << dove << ": " << differenze(avviato, prima).toStdString() << " from before, "
            << differenze(avviato, dopo).toStdString() << " from after";
      } else {
        // The databases there before are as before or as after.
        const Archivi gia = solo_di(avviato, prima);
        EXPECT_TRUE(gia == prima || gia == solo_di(dopo, prima)) << dove << ": " << differenze(gia, prima).toStdString();
      }
      const bool anno_aperto = anni_azienda("Prova srl", 1294).contains("2026");
      // A new company, then the next year.
      EXPECT_EQ(crea_azienda({"Terza srl", "Via Po 3", "Torino", "09876543211", "2025"}), EsitoCreazione::Creata)
          << dove;
      EXPECT_EQ(anni_azienda("Terza srl", 1294), QStringList{"2025"}) << dove;
      ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {})) << dove;
      EXPECT_EQ(apri_anno_nuovo(), anno_aperto ? EsitoAperturaAnno::GiaAperta : EsitoAperturaAnno::Aperta) << dove;
      EXPECT_TRUE(anni_azienda("Prova srl", 1294).contains("2026")) << dove;
      vmx::chiudi_tutto();
      // No file the run left is lost: each is in the folder or kept, but
      // the files an operation ended undone by its plan made.
      const std::map<QString, QByteArray> ora = database_di(cartella);
      for (const auto& [f, byte] : lasciati) {
        if (ora.count(f)) continue;
        bool tenuto = false;
        for (const auto& [g, b] : ora) tenuto = tenuto || (g.startsWith("File conservati") && g.endsWith("/" + f) && b == byte);
        const bool fatto_e_annullato = d != Danno::SenzaPiano && avviato == prima && !prima.count(f);
        EXPECT_TRUE(tenuto || fatto_e_annullato || f.endsWith("-journal")) << dove << ": " << f.toStdString() << " lost";
      }
      // Each folder of kept files is named.
      for (const QString& k : QDir(cartella).entryList({"File conservati*"}, QDir::Dirs)) {
        ++conservate;
        bool detto = false;
        for (const MessaggioMostrato& m : msg.mostrati) detto = detto || m.testo.contains(k);
        EXPECT_TRUE(detto) << dove << ": " << k.toStdString() << " not named";
      }
      cartelle.pop_back();
    }
  }
  std::cout << op.nome << ": " << provate << " damaged lists, " << conservate << " folders of kept files\n";
  EXPECT_GT(provate, 0);
  EXPECT_GT(conservate, 0) << "no file was in the way";
}

INSTANTIATE_TEST_SUITE_P(Operazioni, ElencoIlleggibile,
                         ::testing::Values(OPERAZIONI[0], OPERAZIONI[1], OPERAZIONI[2]), nome_operazione);

// Everything on the small disk `disco` but its filler goes.
void pulisci(const DiscoPiccolo& disco) {
  for (const QFileInfo& f :
       QDir(disco.cartella()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    if (f.fileName() != DiscoPiccolo::RIEMPIMENTO)
      f.isDir() ? QDir(f.filePath()).removeRecursively() : QFile::remove(f.filePath());
}

class DiscoPieno : public CartelleDiProva, public ::testing::WithParamInterface<Operazione> {};

// Each operation on a disk that fills up: free room swept from none to what
// it needs, page by page just below that, and at the tightest room that
// stops it, a kill before each of its file steps. Every run stopped by the
// disk tells the user; the next start, the disk still full (then, if it
// cannot open, with room made), finds the folder as before or as after,
// with nothing left behind; as before, the operation run again with room
// reaches the state after.
TEST_P(DiscoPieno, NessunFileSiPerdeEIlGuastoVieneDetto) {
  const Operazione& op = GetParam();
  const QString iniziale = nuova_cartella();
  ASSERT_TRUE(esegui(iniziale, op.nome, {"prima"}).completa);
  const Archivi prima = stato_di(iniziale, op);
  const QString intera = nuova_cartella();
  ASSERT_TRUE(esegui(intera, op.nome).fatta);
  const Archivi dopo = stato_di(intera, op);
  qint64 cartella = 0;
  for (const QFileInfo& f : QDir(modello.percorso()).entryInfoList(QDir::Files | QDir::Hidden)) cartella += f.size();
  DiscoPiccolo disco(cartella * 4 + (32 << 20));
  if (!disco.montato()) GTEST_SKIP() << disco.motivo();
  const QString dati = disco.percorso("dati/");
  // One run with `libero` bytes free from the start or, with `fermo`
  // above 0, from before its `fermo`-th file step on (the disk fills up
  // while it runs); killed before its `passo`-th file step when that is
  // above 0.
  enum class Corsa_ { Intera, Fermata, Uccisa };
  int fermate = 0, uccise = 0;
  auto prova = [&](qint64 libero, int fermo = 0, int passo = 0) {
    const std::string dove =
        QString("%1 bytes free from step %2, killed at %3").arg(libero).arg(fermo).arg(passo).toStdString();
    disco.svuota();
    pulisci(disco);
    EXPECT_TRUE(QDir().mkpath(dati));
    copia_cartella(modello.percorso(), dati);
    EXPECT_TRUE(esegui(dati, op.nome, {"prima"}).completa) << dove;
    // More room than the disk has leaves it as it is.
    const auto riempi = [&] { EXPECT_TRUE(disco.lascia_libero(libero) || disco.libero() <= libero) << dove; };
    if (fermo == 0) riempi();
    const Corsa c = fermo > 0 ? esegui_fermando(dati, op.nome, fermo, riempi, passo)
                              : esegui(dati, op.nome, passo > 0 ? QStringList{"passo", QString::number(passo)}
                                                                : QStringList{});
    if (c.fatta) {
      disco.svuota();
      EXPECT_TRUE(stato_di(dati, op) == dopo) << dove << ": " << differenze(stato_di(dati, op), dopo).toStdString();
      return Corsa_::Intera;
    }
    if (c.completa) {
      ++fermate;
      EXPECT_FALSE(c.messaggi.isEmpty()) << dove << ": stopped by the disk and nothing said";
    } else {
      ++uccise;
    }
    riprendi(dati, op, prima, dopo, dove, [&] { disco.svuota(); });
    return c.completa ? Corsa_::Fermata : Corsa_::Uccisa;
  };
  // The room it needs: none, then doubled until it runs whole.
  qint64 basta = 4096;
  EXPECT_NE(prova(0), Corsa_::Intera);
  while (basta < (64 << 20) && prova(basta) != Corsa_::Intera) basta *= 2;
  // Page by page below the smallest room found enough.
  qint64 stretto = 0;
  for (qint64 l = basta - 4096; l > basta / 2 && l > basta - 48 * 1024; l -= 4096)
    if (prova(l) != Corsa_::Intera && stretto == 0) stretto = l;
  // The tightest room that stops it, killed before each file step.
  for (int n = 1; stretto > 0 && n <= 40 && prova(stretto, 0, n) == Corsa_::Uccisa; ++n) {
  }
  // The disk full from before each file step on (no room, a page, a few
  // pages), then also killed before each later step.
  for (int n = 1; n <= 40; ++n) {
    bool raggiunto = false;
    for (const qint64 libero : {qint64(0), qint64(4096), qint64(16384)}) {
      const Corsa_ esito = prova(libero, n);
      raggiunto = raggiunto || esito != Corsa_::Intera || n == 1;
      if (esito != Corsa_::Fermata || libero != 0) continue;
      for (int m = n; m <= n + 40 && prova(libero, n, m) == Corsa_::Uccisa; ++m) {
      }
    }
    if (!raggiunto) break;
  }
  std::cout << op.nome << ": " << fermate << " runs stopped by the disk, " << uccise << " killed, whole from "
            << basta << " bytes free\n";
  EXPECT_GT(fermate, 0);
}

INSTANTIATE_TEST_SUITE_P(Operazioni, DiscoPieno, ::testing::ValuesIn(OPERAZIONI), nome_operazione);


// The list of a restore cut short, and two stations starting on it: the
// first holds the list's lock a while; the second opens nothing until the
// list is ended (within its bound it waits, past it it tells the user and
// gives up), then finds the folder as before or after the restore.
TEST_F(CartelleDiProva, TwoStartsOnAPendingListOneEndsItTheOtherOpensNothingMeanwhile) {
  Archivi prima, dopo;
  ASSERT_NO_FATAL_FAILURE(prima_e_dopo("ripristino", prima, dopo, "tmpdataz"));
  const QString cartella = nuova_cartella();
  ASSERT_FALSE(esegui(cartella, "ripristino", {"passo", "4"}).completa);
  ASSERT_TRUE(QFile::exists(cartella + ".sostituzioni-tarvo"));
  QProcess prima_stazione;
  prima_stazione.start(QStringLiteral(OPERAZIONE_HELPER), {cartella, "avvio", "3000"});
  ASSERT_TRUE(prima_stazione.waitForReadyRead(60000));
  ASSERT_EQ(prima_stazione.readLine().trimmed(), "trattengo");
  const int limite = vmx::attesa_turno();
  azzera_globali();
  han_dataz = 0;
  dir_dati = cartella;
  vmx::imposta_attesa_turno(300);
  EXPECT_FALSE(apri_archivi_globali());
  EXPECT_EQ(han_dataz, 0) << "nothing opened";
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains("altra postazione")) << msg.mostrati.back().testo.toStdString();
  EXPECT_TRUE(QFile::exists(cartella + ".sostituzioni-tarvo"));
  // With time enough it waits for the first station to end the list.
  vmx::imposta_attesa_turno(60000);
  EXPECT_TRUE(apri_archivi_globali());
  EXPECT_FALSE(QFile::exists(cartella + ".sostituzioni-tarvo"));
  vmx::chiudi_tutto();
  vmx::imposta_attesa_turno(limite);
  ASSERT_TRUE(prima_stazione.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(prima_stazione.readAllStandardOutput()).trimmed(), "completa 1 0");
  const Archivi ora = archivi_della_cartella(cartella, "tmpdataz");
  EXPECT_TRUE(ora == prima || ora == dopo) << differenze(ora, prima).toStdString();
  EXPECT_TRUE(avanzi(cartella).isEmpty()) << avanzi(cartella).join(' ').toStdString();
}

// A year opening killed at a write to the new year's file, which decides it:
// its list pending, a hot journal in that file. Where this station may only
// read the file (its read-write open refused, as a file's rights refuse
// it), the start cannot tell how the opening went: it opens nothing and says
// why, naming the file, not a program holding it. Its rights given back,
// the next start ends the list.
TEST_F(CartelleDiProva, APendingOpeningWhoseFileThisStationMayOnlyReadNamesTheRealReason) {
  // Killed at the last write of its registration's commit.
  const Corsa conta = esegui(nuova_cartella(), "apertura", {"scrittura", "/2026AB.db", "0"});
  ASSERT_TRUE(conta.fatta) << conta.uscita.toStdString();
  const QString cartella = nuova_cartella();
  ASSERT_FALSE(esegui(cartella, "apertura", {"scrittura", "/2026AB.db", QString::number(conta.scritture)}).completa);
  ASSERT_TRUE(QFile::exists(cartella + ".sostituzioni-tarvo"));
  msg.mostrati.clear();
  azzera_globali();
  han_dataz = 0;
  dir_dati = cartella;
  vmx::simula_sola_lettura("/2026AB.db");
  EXPECT_FALSE(apri_archivi_globali());
  vmx::simula_sola_lettura(QString());
  EXPECT_EQ(han_dataz, 0) << "nothing opened";
  ASSERT_FALSE(msg.mostrati.empty());
  const QString detto = msg.mostrati.back().testo;
  EXPECT_TRUE(detto.contains("può solo leggere il file")) << detto.toStdString();
  EXPECT_TRUE(detto.contains(QDir::toNativeSeparators(cartella + "2026AB.db"))) << detto.toStdString();
  EXPECT_FALSE(detto.contains("Chiudere i programmi")) << detto.toStdString();
  EXPECT_TRUE(QFile::exists(cartella + ".sostituzioni-tarvo"));
  vmx::chiudi_tutto();
  EXPECT_TRUE(prossimo_avvio(cartella, "Prova srl").contains("2025"));
  EXPECT_FALSE(QFile::exists(cartella + ".sostituzioni-tarvo"));
  EXPECT_TRUE(avanzi(cartella).isEmpty()) << avanzi(cartella).join(' ').toStdString();
}

// A deletion killed after its first move; the next start cannot move the
// file back (its moves fail): it keeps the list and the work folder with
// the file in it, opens nothing and says so. The start after ends the list
// and the deletion run again reaches the state after.
TEST_F(CartelleDiProva, AStartWhoseMovesFailKeepsTheListAndTheWorkFolder) {
  Archivi prima, dopo;
  ASSERT_NO_FATAL_FAILURE(prima_e_dopo("cancellazione", prima, dopo));
  const QString cartella = nuova_cartella();
  ASSERT_FALSE(esegui(cartella, "cancellazione", {"passo", "3"}).completa);
  const QStringList lavoro = QDir(cartella).entryList({".cancellazione-*"}, QDir::Dirs | QDir::Hidden);
  ASSERT_EQ(lavoro.size(), 1);
  const QStringList spostati = QDir(cartella + lavoro[0]).entryList({"*.db"}, QDir::Files);
  ASSERT_FALSE(spostati.isEmpty());
  const int limite = vmx::attesa_turno();
  vmx::imposta_attesa_turno(300);
  vmx::fallisci_spostamento(1, 1000);
  azzera_globali();
  han_dataz = 0;
  dir_dati = cartella;
  EXPECT_FALSE(apri_archivi_globali());
  vmx::fallisci_spostamento(0);
  vmx::imposta_attesa_turno(limite);
  EXPECT_EQ(han_dataz, 0) << "nothing opened";
  EXPECT_TRUE(QFile::exists(cartella + ".sostituzioni-tarvo"));
  EXPECT_EQ(QDir(cartella + lavoro[0]).entryList({"*.db"}, QDir::Files), spostati);
  EXPECT_TRUE(prossimo_avvio(cartella, "Altra srl").contains("2025"));
  EXPECT_TRUE(archivi_della_cartella(cartella) == prima);
  EXPECT_TRUE(avanzi(cartella).isEmpty()) << avanzi(cartella).join(' ').toStdString();
  EXPECT_TRUE(esegui(cartella, "cancellazione").fatta);
  EXPECT_TRUE(archivi_della_cartella(cartella) == dopo);
}

// A restore held after closing its archives and before writing its list,
// while it builds the new company list: a station that starts meanwhile
// leaves its work folder alone, and the restore then ends as it would have.
TEST_F(CartelleDiProva, TheStartupCleanupLeavesTheWorkFolderOfARestoreUnderWay) {
  Archivi prima, dopo;
  ASSERT_NO_FATAL_FAILURE(prima_e_dopo("ripristino", prima, dopo, "tmpdataz"));
  const QString cartella = nuova_cartella();
  QProcess ripristino;
  ripristino.start(QStringLiteral(OPERAZIONE_HELPER), {cartella, "ripristino", "ferma_scrittura", "/nuovi/comune.db", "1"});
  ASSERT_TRUE(ripristino.waitForReadyRead(60000));
  ASSERT_EQ(ripristino.readLine().trimmed(), "fermo");
  const QStringList lavoro = QDir(cartella).entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden);
  ASSERT_EQ(lavoro.size(), 1);
  EXPECT_TRUE(prossimo_avvio(cartella, "Prova srl").contains("2025"));
  EXPECT_TRUE(QDir(cartella + lavoro[0]).exists());
  ripristino.write("\n");
  ripristino.closeWriteChannel();
  ASSERT_TRUE(ripristino.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(ripristino.readAllStandardOutput()).section('\n', 0, 0), "completa 1 0");
  EXPECT_TRUE(archivi_della_cartella(cartella, "tmpdataz") == dopo);
}

// A restore into a folder of the user's killed in the middle of its moves;
// before the next start an empty folder takes that folder's path (the mount
// point of a disk not attached): the start leaves the mark and touches
// nothing. With the folder back, the next start ends its list there.
TEST_F(CartelleDiProva, AnEmptyFolderAtTheUsersFolderPathIsNotTakenForIt) {
  const Operazione op{"ripristino_altrove", "Prova srl", "2025", true, true, {}, 0, "tmpdataz", true};
  const QString intera = nuova_cartella();
  ASSERT_TRUE(esegui(intera, op.nome).fatta);
  const Archivi dopo = stato_di(intera, op);
  const QString cartella = nuova_cartella();
  ASSERT_TRUE(esegui(cartella, op.nome, {"prima"}).completa);
  const Archivi prima_qui = stato_di(cartella, op);
  // Killed after its list and two moves: the first step at which two files
  // stand moved aside in its work folder.
  auto spostati = [&] {
    const QDir altrove(altrove_di(cartella));
    const QStringList lavoro = altrove.entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden);
    return lavoro.isEmpty() ? 0 : QDir(altrove.filePath(lavoro[0])).entryList({"vecchio*"}, QDir::Files).size();
  };
  bool uccisa = false;
  for (int n = 1; n <= 40 && !uccisa; ++n) {
    ASSERT_FALSE(esegui(cartella, op.nome, {"passo", QString::number(n)}).completa);
    uccisa = QFileInfo::exists(altrove_di(cartella) + ".sostituzioni-tarvo") && spostati() >= 2;
    if (!uccisa) {
      // Not far enough yet: back to the folder before, and one step further.
      EXPECT_TRUE(prossimo_avvio(cartella, op.azienda).contains(op.anno));
      EXPECT_TRUE(stato_di(cartella, op) == prima_qui) << n;
    }
  }
  ASSERT_TRUE(uccisa);
  const QString altrove = altrove_di(cartella);
  const QString staccata = QDir::cleanPath(altrove) + "-staccata/";
  ASSERT_TRUE(QDir().rename(altrove, staccata));
  ASSERT_TRUE(QDir().mkpath(altrove));
  EXPECT_TRUE(prossimo_avvio(cartella, op.azienda).contains(op.anno));
  EXPECT_EQ(QDir(cartella).entryList({".sostituzioni-altrove-*"}, QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_TRUE(QDir(altrove).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(staccata + ".sostituzioni-tarvo"));
  ASSERT_TRUE(QDir().rmdir(altrove));
  ASSERT_TRUE(QDir().rename(staccata, altrove));
  EXPECT_TRUE(prossimo_avvio(cartella, op.azienda).contains(op.anno));
  const Archivi ora = stato_di(cartella, op);
  EXPECT_TRUE(ora == prima_qui || ora == dopo) << differenze(ora, prima_qui).toStdString();
  EXPECT_TRUE(avanzi(cartella).isEmpty()) << avanzi(cartella).join(' ').toStdString();
}

// A restore into a folder of the user's held before its list (it builds its
// files) while another start of the same station runs: that start leaves the
// restore's mark; killed there, the restore is ended by the start after,
// which leaves nothing of it in either folder.
TEST_F(CartelleDiProva, ASecondStartLeavesTheMarkOfARestoreUnderWayElsewhere) {
  const QString cartella = nuova_cartella();
  const Operazione op{"ripristino_altrove", "Prova srl", "2025", true, true, {}, 0, "tmpdataz", true};
  ASSERT_TRUE(esegui(cartella, op.nome, {"prima"}).completa);
  const Archivi prima_qui = stato_di(cartella, op);
  QProcess ripristino;
  ripristino.start(QStringLiteral(OPERAZIONE_HELPER),
                   {cartella, op.nome, "ferma_scrittura", "/nuovi/comune.db", "1"});
  ASSERT_TRUE(ripristino.waitForReadyRead(60000));
  ASSERT_EQ(ripristino.readLine().trimmed(), "fermo");
  auto segni = [&] { return QDir(cartella).entryList({".sostituzioni-altrove-*"}, QDir::Files | QDir::Hidden); };
  ASSERT_EQ(segni().size(), 1);
  EXPECT_TRUE(prossimo_avvio(cartella, op.azienda).contains(op.anno));
  EXPECT_EQ(segni().size(), 1) << "the running restore's mark stays";
  EXPECT_FALSE(QDir(altrove_di(cartella)).entryList({".ripristino-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
  ripristino.kill();
  ASSERT_TRUE(ripristino.waitForFinished(60000));
  EXPECT_TRUE(prossimo_avvio(cartella, op.azienda).contains(op.anno));
  EXPECT_TRUE(segni().isEmpty());
  EXPECT_TRUE(stato_di(cartella, op) == prima_qui);
  EXPECT_TRUE(avanzi(cartella).isEmpty()) << avanzi(cartella).join(' ').toStdString();
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// A station killed (or cut by a power loss) while it moves aside the files
// left in the free slot of "Nuova azienda": the next start leaves no empty
// folder of kept files and names every file already moved; each file left
// is in the data folder or kept, every byte; then the company is made and
// every file left is kept.
TEST_F(CartelleDiProva, AKillWhileLeftoversAreMovedAsideLeavesNoEmptyFolderAndEveryFileMovedIsNamed) {
  const std::map<QString, QByteArray> avanzi{
      {"2025AD.db", "anno lasciato"}, {"2025AD.db-journal", "giornale lasciato"}, {"AD.db", "azienda lasciata"}};
  auto cercato = [](const QString& cartella, const QString& nome) {
    QStringList dove;
    if (QFileInfo::exists(cartella + nome)) dove << cartella + nome;
    for (const QString& k : QDir(cartella).entryList({"File conservati*"}, QDir::Dirs))
      if (QFileInfo::exists(cartella + k + "/" + nome)) dove << cartella + k + "/" + nome;
    return dove;
  };
  int uccise = 0;
  for (const bool taglio : {false, true}) {
    for (int n = 1; n <= int(avanzi.size()); ++n) {
      const std::string dove = (taglio ? "cut at step " : "killed at step ") + std::to_string(n);
      const QString cartella = nuova_cartella();
      for (const auto& [nome, byte] : avanzi) {
        QFile f(cartella + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(byte) == byte.size());
      }
      QTemporaryDir lato;
      const QString cambi = lato.filePath("cambi");
      const QStringList punto{"passo", QString::number(n)};
      const Corsa uccisa = esegui(cartella, "creazione", taglio ? QStringList{"taglio", cambi} + punto : punto);
      ASSERT_FALSE(uccisa.completa) << dove << ": " << uccisa.uscita.toStdString();
      ++uccise;
      if (taglio) perdi_i_cambi_non_durevoli(cambi);
      msg.mostrati.clear();
      azzera_globali();
      dir_dati = cartella;
      ASSERT_TRUE(apri_archivi_globali()) << dove;
      QString detto;
      for (const MessaggioMostrato& m : msg.mostrati) detto += m.testo + " | ";
      for (const QString& k : QDir(cartella).entryList({"File conservati*"}, QDir::Dirs)) {
        const QStringList dentro =
            QDir(cartella + k).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_FALSE(dentro.isEmpty()) << dove << ": " << k.toStdString() << " left empty";
        EXPECT_FALSE(dentro.contains(vmx::NOME_DA_NOMINARE)) << dove << ": " << k.toStdString();
        for (const QString& f : dentro)
          EXPECT_TRUE(detto.contains(f) && detto.contains(k)) << dove << ": " << f.toStdString() << " not named in "
                                                               << detto.toStdString();
      }
      // Each file left is in one place, whole.
      for (const auto& [nome, byte] : avanzi) {
        const QStringList trovato = cercato(cartella, nome);
        ASSERT_EQ(trovato.size(), 1) << dove << ": " << nome.toStdString() << " " << trovato.join(' ').toStdString();
        QFile f(trovato[0]);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == byte) << dove << ": " << nome.toStdString();
      }
      EXPECT_EQ(crea_azienda({"Nuova srl", "Via Po 2", "Torino", "09876543210", "2025"}), EsitoCreazione::Creata)
          << dove;
      for (const auto& [nome, byte] : avanzi) {
        const QStringList tenuto = cercato(cartella, nome).filter("/File conservati");
        ASSERT_EQ(tenuto.size(), 1) << dove << ": " << nome.toStdString();
        QFile f(tenuto[0]);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == byte) << dove << ": " << nome.toStdString();
      }
      vmx::chiudi_tutto();
      cartelle.pop_back();
    }
  }
  EXPECT_EQ(uccise, 2 * int(avanzi.size()));
}

// A list that an earlier version left after a restore over a folder at the
// year's name, said done: the folder aside in the restore's work folder,
// the backup's file at its name. A start that ends it, killed (or cut by a
// power loss) before each of its file steps: the start after ends it, the
// folder kept whole in one "File conservati" folder of the data folder,
// named (by the killed start, or by the next one: twice, never none), no
// empty folder of kept files, list or work folder left, and the year
// opens; run whole, the start does the same.
TEST_F(CartelleDiProva, AStartKilledWhileItKeepsAFolderMovedAsideByAnEarlierVersionLosesNothing) {
  const QString lavoro = ".ripristino-q1w2e3";
  const QString accanto = lavoro + "/vecchio1-2025AB.db";
  // The folder's state after a start: kept once, whole, and named in `detto`.
  auto controlla = [&](const QString& cartella, const QString& detto, const std::string& dove) {
    EXPECT_FALSE(vmx::elenco_pendente(cartella)) << dove;
    EXPECT_TRUE(QDir(cartella).entryList({".ripristino-*", ".sostituzioni-tarvo-fatto"}, QDir::Dirs | QDir::Files | QDir::Hidden)
                    .isEmpty())
        << dove;
    const QStringList conservate = QDir(cartella).entryList({"File conservati*"}, QDir::Dirs);
    ASSERT_EQ(conservate.size(), 1) << dove << ": " << conservate.join(", ").toStdString();
    const QString k = cartella + conservate[0];
    EXPECT_EQ(QDir(k).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"2025AB.db"})
        << dove;
    QFile lettera(k + "/2025AB.db/lettera.txt");
    EXPECT_TRUE(lettera.open(QIODevice::ReadOnly) && lettera.readAll() == "della cartella") << dove;
    EXPECT_TRUE(detto.contains(QDir::toNativeSeparators(k)) && detto.contains("2025AB.db"))
        << dove << ": " << detto.toStdString();
  };
  int uccise = 0;
  for (const bool taglio : {false, true}) {
    for (int n = 1;; ++n) {
      const std::string dove = (taglio ? "cut at step " : "killed at step ") + std::to_string(n);
      ASSERT_LT(n, 60) << dove;
      const QString cartella = nuova_cartella();
      ASSERT_TRUE(QDir().mkpath(cartella + accanto));
      ASSERT_TRUE(QDir().mkpath(cartella + lavoro + "/nuovi"));
      { vmx::FileBlocchi b; ASSERT_EQ(b.apri(cartella + lavoro + "/.in-uso-tarvo"), vmx::OK); }
      {
        QFile lettera(cartella + accanto + "/lettera.txt");
        ASSERT_TRUE(lettera.open(QIODevice::WriteOnly) && lettera.write("della cartella") == 14);
      }
      ASSERT_TRUE(scrivi_elenco_mosse(cartella + ".sostituzioni-tarvo",
                                      ("lavoro\t" + lavoro + "\nconcluso\tfatto\nsposta\t2025AB.db\t" + accanto +
                                       "\nsposta\t" + lavoro + "/nuovi/2025AB.db\t2025AB.db\n")
                                          .toUtf8()));
      QTemporaryDir lato;
      const QString cambi = lato.filePath("cambi");
      const QStringList punto{QString::number(n)};
      const Corsa corsa = esegui(cartella, "avvio_ucciso", taglio ? QStringList{"taglio", cambi} + punto : punto);
      if (corsa.completa) {
        // Run whole: the start itself kept it and named it.
        EXPECT_TRUE(corsa.fatta) << dove << ": " << corsa.uscita.toStdString();
        controlla(cartella, corsa.messaggi.join(" | "), dove);
        cartelle.pop_back();
        break;
      }
      ++uccise;
      if (taglio) perdi_i_cambi_non_durevoli(cambi);
      msg.mostrati.clear();
      azzera_globali();
      dir_dati = cartella;
      ASSERT_TRUE(apri_archivi_globali()) << dove;
      // Named by the start after, or already by the killed one.
      QString detto = corsa.messaggi.join(" | ") + " | ";
      for (const MessaggioMostrato& m : msg.mostrati) detto += m.testo.simplified() + " | ";
      controlla(cartella, detto, dove);
      EXPECT_TRUE(conferma_scelta("Prova srl", "2025", {})) << dove;
      vmx::chiudi_tutto();
      cartelle.pop_back();
    }
  }
  EXPECT_GE(uccise, 2);
}

}  // namespace
}  // namespace tarvo::test
