// A data folder that folds letter case (an exFAT stick, a Windows share):
// files left in a free slot or in a year not made yet under names in other
// letters ("2025AC.DB", "AC.DB", "2024Ac.db", a journal "2025ac.db-JOURNAL",
// as a copying tool that writes names in capitals leaves them) are the same
// files as the program's names. "Nuova azienda", the duplication and the
// year opening move them aside, keep them under their own names with every
// byte and name them, and are done at the first try. Run on a real exFAT
// stick (an image mounted through its FUSE driver on a loop device: root
// and exfat-fuse only, skipped elsewhere) and on the test's own folder with
// the probe answering that it folds letter case.
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

#include "ambiente_manutenzione.h"
#include "maintenance/cancellazione.h"
#include "maintenance/duplicazione.h"
#include "platform/recman/sostituzioni.h"
#include "yearend/apertura_anno.h"

namespace tarvo::test {
namespace {

bool esegui_programma(const QString& programma, const QStringList& argomenti, QString* uscita = nullptr) {
  QProcess p;
  p.start(programma, argomenti);
  const bool ok = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (uscita) *uscita = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  return ok;
}

// An exFAT image of 64 MB mounted through its FUSE driver on a loop device.
class ChiavettaExfat {
 public:
  ChiavettaExfat() {
    if (::geteuid() != 0 || !dir_.isValid()) return;
    const QString immagine = dir_.filePath("chiavetta.img");
    QFile f(immagine);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(64LL << 20)) return;
    f.close();
    punto_ = dir_.filePath("chiavetta");
    if (!QDir().mkdir(punto_) || !esegui_programma("mkfs.exfat", {immagine}) ||
        !esegui_programma("losetup", {"-f", "--show", immagine}, &dispositivo_) || dispositivo_.isEmpty())
      return;
    montata_ = esegui_programma("mount.exfat-fuse", {dispositivo_, punto_});
  }
  ~ChiavettaExfat() {
    if (montata_ && !esegui_programma("umount", {punto_})) esegui_programma("umount", {"-l", punto_});
    if (!dispositivo_.isEmpty()) esegui_programma("losetup", {"-d", dispositivo_});
  }
  bool montata() const { return montata_; }
  QString percorso() const { return punto_ + "/"; }

 private:
  QTemporaryDir dir_;
  QString punto_, dispositivo_;
  bool montata_ = false;
};

class PiegaMaiuscole : public Manutenzione, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (QString(GetParam()) == "exfat") {
      chiavetta_ = std::make_unique<ChiavettaExfat>();
      if (!chiavetta_->montata()) GTEST_SKIP() << "no exFAT stick here (needs root, a loop device and exfat-fuse)";
      azzera_globali();
      dir_dati = chiavetta_->percorso();
    } else {
      // The folder does not fold: names in other letters stand beside the
      // program's, as a folder that folds would take them for one.
      EXPECT_FALSE(vmx::piega_maiuscole(dir_dati));
      vmx::simula_piega_maiuscole(true);
    }
    ASSERT_TRUE(vmx::piega_maiuscole(dir_dati));
    Manutenzione::SetUp();
  }
  void TearDown() override {
    Manutenzione::TearDown();
    vmx::simula_piega_maiuscole(false);
    azzera_globali();
    chiavetta_.reset();
  }

  // Files left as a copying tool left them.
  void lascia(const std::map<QString, QByteArray>& file) {
    avanzi_ = file;
    for (const auto& [nome, byte] : file) {
      QFile f(dir_dati + nome);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome.toStdString();
      ASSERT_EQ(f.write(byte), byte.size());
    }
  }
  // Each file left is kept, under its own name, every byte, in a folder of
  // kept files named to the user with it; the record of files to name is
  // gone; none stays in the data folder under its name.
  void ogni_avanzo_conservato_e_nominato() {
    const QStringList cartelle = QDir(dir_dati).entryList({"File conservati*"}, QDir::Dirs);
    ASSERT_FALSE(cartelle.isEmpty());
    QString detto;
    for (const auto& m : msg.mostrati) detto += m.testo + " | ";
    for (const auto& [nome, byte] : avanzi_) {
      EXPECT_FALSE(QDir(dir_dati).entryList(QDir::Files).contains(nome)) << nome.toStdString();
      bool tenuto = false;
      for (const QString& c : cartelle) {
        QFile f(dir_dati + c + "/" + nome);
        if (!QDir(dir_dati + c).entryList(QDir::Files).contains(nome) || !f.open(QIODevice::ReadOnly)) continue;
        EXPECT_EQ(f.readAll(), byte) << nome.toStdString();
        EXPECT_TRUE(detto.contains(nome) && detto.contains(c)) << nome.toStdString() << ": " << detto.toStdString();
        tenuto = true;
      }
      EXPECT_TRUE(tenuto) << nome.toStdString() << " lost";
    }
    for (const QString& c : cartelle)
      EXPECT_FALSE(QFileInfo::exists(dir_dati + c + "/" + vmx::NOME_DA_NOMINARE)) << c.toStdString();
    EXPECT_FALSE(detto.contains("Errore:")) << detto.toStdString();
  }
  // Leftovers of every kind in the slot `slot`.
  void lascia_nello_slot(const QString& slot) {
    const QString misto = slot.left(1) + slot.mid(1).toLower();
    lascia({{"2025" + slot + ".DB", "anno lasciato"},
            {slot + ".DB", "azienda lasciata"},
            {"2024" + misto + ".db", "un altro anno"},
            {"2025" + slot.toLower() + ".db-JOURNAL", "giornale lasciato"}});
  }

  std::map<QString, QByteArray> avanzi_;
  std::unique_ptr<ChiavettaExfat> chiavetta_;
};

TEST_P(PiegaMaiuscole, NuovaAziendaMovesAsideTheSlotsFilesInOtherLettersAtTheFirstTry) {
  const QString slot = scegli_slot_libero(han_dataz);
  ASSERT_FALSE(slot.isEmpty());
  lascia_nello_slot(slot);
  QString nuovo;
  ASSERT_EQ(crea_azienda({"Nuova srl", "Via Po 2", "Torino", "09876543210", "2025"}, &nuovo), EsitoCreazione::Creata);
  EXPECT_EQ(nuovo, slot);
  ogni_avanzo_conservato_e_nominato();
  EXPECT_EQ(anni_azienda("Nuova srl", 1294), QStringList{"2025"});
}

TEST_P(PiegaMaiuscole, TheDuplicationKeepsTheSlotsFilesInOtherLetters) {
  conto("00100", "Banca", 12.34);
  const QString slot = scegli_slot_libero(han_dataz);
  lascia_nello_slot(slot);
  msg.rispondi(RISPOSTA_SI);
  QString nuovo;
  ASSERT_EQ(duplica_azienda("Copia srl", {}, &nuovo), EsitoDuplicazione::Fatta);
  EXPECT_EQ(nuovo, slot);
  ogni_avanzo_conservato_e_nominato();
  ASSERT_TRUE(conferma_scelta("Copia srl", "2025", {}));
  EXPECT_EQ(nome_conto("00100"), "Banca");
}

TEST_P(PiegaMaiuscole, TheYearOpeningKeepsAYearFileInOtherLetters) {
  // A database of the next year whose "ct" holds no year-state record (an
  // opening that never committed), under a name in other letters.
  QTemporaryDir altrove;
  const QString copia = altrove.filePath("2026" + codice + ".db");
  ASSERT_TRUE(QFile::copy(dir_dati + "2025" + codice + ".db", copia));
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(altrove.filePath("2026" + codice + "ct"), 0, 3, h, QString()), vmx::OK);
  ASSERT_EQ(vmx::VmxDelete(h, "1"), vmx::OK);
  vmx::VmxClose(h);
  QFile f(copia);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  lascia({{"2026" + codice.left(1) + codice.mid(1).toLower() + ".db", f.readAll()}});
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  ogni_avanzo_conservato_e_nominato();
  EXPECT_TRUE(anni_azienda("Prova srl", 1294).contains("2026"));
}

// A company's year file named in other letters ("2051al.db" for the year
// 2051 of the company "AL", a year found only by the listing) is one of its
// years: the year lists find it and deleting the company's other year keeps
// the company, its database and that file. On the stick the choice and the
// deletion list the year (the program's name reaches the file); on the
// test's own folder, which does not fold, the file is found and named.
// Control rows: the year's file in the program's letters, and no such file
// (the company goes with its last year, as ever).
TEST_P(PiegaMaiuscole, TheDeletionFindsAYearFileInOtherLetters) {
  const bool stick = QString(GetParam()) == "exfat";
  QString altra;
  ASSERT_EQ(crea_azienda({"Altra spa", "Via Po 2", "Torino", "", "2011"}, &altra), EsitoCreazione::Creata);
  QByteArray anno2011;
  {
    QFile f(dir_dati + "2011" + altra + ".db");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    anno2011 = f.readAll();
  }
  // A year of its own for each row: a FUSE mount keeps a name removed for
  // a moment, and a file made under another letter case next would fail.
  struct Caso {
    const char* nome;
    QString anno;
    QString file;  // the year's file (empty: none)
  };
  const Caso casi[] = {
      {"other letters", "2051", "2051" + altra.toLower() + ".db"},
      {"mixed letters", "2052", "2052" + altra.left(1) + altra.mid(1).toLower() + ".db"},
      {"the program's letters (control)", "2053", "2053" + altra + ".db"},
      {"no such file (control)", "2054", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    vmx::chiudi_tutto();
    ASSERT_TRUE(apri_archivi_globali());
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    {
      QFile f(dir_dati + "2011" + altra + ".db");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(anno2011), anno2011.size());
    }
    if (!c.file.isEmpty()) lascia({{c.file, anno2011}});
    // Every year the program's name reaches opens; on a folder that does
    // not fold only the program's letters reach it.
    const bool si_apre = !c.file.isEmpty() && (stick || c.file == c.anno + altra + ".db");

    std::vector<AnnoSulDisco> sul_disco;
    ASSERT_TRUE(anni_sul_disco(altra, sul_disco));
    QStringList trovati;
    for (const AnnoSulDisco& a : sul_disco) trovati << a.anno + " " + QFileInfo(a.file).fileName();
    EXPECT_EQ(trovati.size(), c.file.isEmpty() ? 1 : 2) << trovati.join(", ").toStdString();
    if (!c.file.isEmpty()) {
      // Under the name the program's reaches it by, else the name it has.
      EXPECT_TRUE(trovati.contains(c.anno + " " + (stick ? c.anno + altra + ".db" : c.file)))
          << trovati.join(", ").toStdString();
    }
    const QStringList anni = si_apre ? QStringList{"2011", c.anno} : QStringList{"2011"};
    EXPECT_EQ(anni_azienda("Altra spa", 1294), anni);
    EXPECT_EQ(anni_cancellabili("Altra spa", 418), anni);

    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    msg.rispondi(RISPOSTA_SI);
    EXPECT_EQ(cancella_anno_azienda({"Altra spa", "2011", aziende_cancellabili(), anni}, {}),
              EsitoCancellazione::Fatta);
    QStringList detti;
    for (const auto& m : msg.mostrati) detti << m.testo;
    EXPECT_FALSE(QDir(dir_dati).entryList(QDir::Files).contains("2011" + altra + ".db"));
    if (c.file.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(dir_dati + altra + ".db"));
      EXPECT_EQ(nome_azienda(altra), "");
      break;  // the company is gone: the last row
    }
    EXPECT_TRUE(QFileInfo::exists(dir_dati + altra + ".db")) << "the company's own database";
    EXPECT_EQ(nome_azienda(altra), "Altra spa");
    EXPECT_EQ(anni_cancellabili("Altra spa", 418).isEmpty(), !si_apre);
    // The year's file stays, every byte, under its own name; where the list
    // did not show it, the deletion names it.
    EXPECT_TRUE(QDir(dir_dati).entryList(QDir::Files).contains(c.file));
    QFile f(dir_dati + c.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), anno2011);
    f.close();
    EXPECT_EQ(detti.join('\n').contains("L'azienda e i suoi archivi restano"), !si_apre) << detti.join('|').toStdString();
    // Removed by the name the program reaches it by: a FUSE mount would
    // keep that name a moment longer for a file removed under another.
    ASSERT_TRUE(QFile::remove(dir_dati + (stick ? c.anno + altra + ".db" : c.file)));
    avanzi_.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Cartelle, PiegaMaiuscole, ::testing::Values("simulata", "exfat"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace tarvo::test
