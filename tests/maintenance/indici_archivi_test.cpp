// The index rebuild: the list's lines for sound and damaged archives, the
// chart, documents and articles written again (balances to four decimals,
// all or nothing), and the root accounts of the chart put back.
#include <sqlite3.h>

#include <QDir>

#include "ambiente_manutenzione.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "maintenance/indici_archivi.h"
#include "platform/recman/registrazione.h"

namespace tarvo::test {
namespace {

// A page of a table or index of a database file, by name and kind, through
// SQLite's page statistics (a plain connection: the pages as they lie).
int pagina_di(const QString& file, const QString& nome, const QString& tipo) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  int n = 0;
  // Takes the second page of the kind in page order. A name with fewer than two such pages yields
  // no row and the result stays 0, so the damaged archive must be big enough to spread over
  // several pages.
  const QString sql =
      QString("SELECT pageno FROM dbstat WHERE name = '%1' AND pagetype = '%2' ORDER BY pageno LIMIT 1 OFFSET 1")
          .arg(nome, tipo);
  // A failed prepare leaves the statement null, which sqlite3_finalize accepts, so every failure
  // comes out as page 0 and the caller has to test for it.
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// SQLite answers a sound file with the single row "ok" and a damaged one with its first problem.
// Only the first row is read, and an empty string means the check could not run at all.
QString controllo_intero(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  QString esito;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    esito = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return esito;
}

// Inverts a few bytes in the middle of page `pagina` (4096 bytes a page).
void guasta_pagina(const QString& file, int pagina) {
  // The ASSERT macros return from this function only: after a failure here the calling test goes
  // on, though it is marked as failed.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Pages count from 1, so page 3 starts at 2 * 4096 = 8192 and the damage falls at 10192. The
  // cast comes before the product to keep it in 64 bits.
  const qint64 dove = qint64(pagina - 1) * 4096 + 2000;
  ASSERT_TRUE(f.seek(dove));
  QByteArray b = f.read(4);
  for (char& c : b) c = char(~c);
  // The read moved the position four bytes on; without this second seek the inverted bytes would
  // land after the ones they come from. Inverting, unlike writing a fixed value, is sure to change
  // each byte.
  ASSERT_TRUE(f.seek(dove));
  ASSERT_EQ(f.write(b), 4);
}

// The accounts of the chart in the order of a key.
QStringList conti_in_ordine(int chiave) {
  // The walk starts before the first record and ends at the first status that is not OK, whether
  // end of archive or read error. A damaged key therefore gives a short list, which is why callers
  // compare the size.
  QStringList out;
  RecPianoConti r;
  QString primaria;
  vmx::VmxBOF(han_pc, chiave);
  while (leggi_posizione(han_pc, chiave, vmx::GET_SUCCESSIVO, r, &primaria) == vmx::OK) out << primaria;
  return out;
}

// Fills the chart with 800 more accounts, "00100" to "00899", so that its table and its index each
// have the second leaf page that pagina_di looks for. The tests then count 816 accounts, 16 of
// them not from this loop.
class RicostruzioneIndici : public Manutenzione {
 protected:
  void SetUp() override {
    Manutenzione::SetUp();
    versione_windows.clear();
    // The agenda, an archive shipped with the program.
    ASSERT_EQ(vmx::VmxCreate(dir_dati + "gg", 30, 0, 0, 0, "$,$"), vmx::OK);
    vmx::Registrazione r{han_pc};
    for (int i = 100; i < 900; ++i)
      conto(QString("%1").arg(i, 5, 10, QChar('0')), QString("Conto numero %1 della prova").arg(i));
    ASSERT_EQ(r.commit(), vmx::OK);
  }
  QString file_anno() const { return dir_dati + "2025" + codice + ".db"; }
  // A log that is missing or cannot be opened reads as an empty string, so the checks on its text
  // fail instead of stopping the run.
  QString log() const {
    QFile f(dir_dati + "2025" + codice + "--.isx");
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
};

TEST_F(RicostruzioneIndici, LinesOfSoundAndDamagedArchives) {
  const QString d = dir_dati, y = "2025" + codice, c = codice;
  // The order matters: the checks below reach lines by position, with the chart at index 1 and
  // "tt" at index 5.
  const QStringList sane = {
      "OK archivio " + d + y + "ct",    "OK archivio " + d + y + "pc",   "OK archivio " + d + y + "iv",
      "OK archivio " + d + y + "ia",    "OK archivio " + d + y + "ic",   "OK archivio " + d + y + "tt",
      "OK archivio " + d + y + "mc",    "OK archivio " + d + c + "ax",   "OK archivio " + d + y + "si",
      "OK archivio " + d + y + "sd",    "OK archivio " + d + y + "st",   "OK archivio " + d + y + "sf",
      "OK archivio " + d + "param",     "OK archivio " + d + "gg",       "OK archivio " + d + "cpag",
      "OK archivio " + d + "civa",      "OK archivio " + d + c + "nx",   "OK archivio " + d + y + "ma",
      "OK archivio " + d + y + "mm",    "OK archivio " + d + y + "xx",   "OK archivio " + d + "dataz",
  };
  // Damage to an index page is expected to leave no error, since the keys can be made again from
  // the records. Damage to a page of the records themselves cannot be mended that way and must be
  // reported.
  struct Caso {
    const char* nome;
    const char* vista;
    const char* tabella;  // damaged before the run ("": none)
    const char* tipo;
    int errori;
  } casi[] = {
      {"sani", "", "", "", 0},
      {"sani su Vista", "Vista", "", "", 0},
      {"pagina di un indice", "", "pc_c1", "leaf", 0},
      // Two on the chart's line, and the copy that could not read it.
      {"pagina dei record", "", "pc", "leaf", 3},
  };
  // The year's file as it was before any damage, read with the archives closed. Each case starts
  // from these bytes, so the damage of one does not reach the next.
  const QByteArray intatto = [&] {
    vmx::chiudi_tutto();
    QFile f(file_anno());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    // The file is about to be overwritten from outside the record manager, so no handle may stay
    // open on it.
    vmx::chiudi_tutto();
    {
      QFile f(file_anno());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(intatto), intatto.size());
    }
    // An empty table name has a zero first character and skips the damage.
    if (*k.tabella) {
      const int p = pagina_di(file_anno(), k.tabella, k.tipo);
      // Page 0 means not found, and page 1 carries the header of the database: spoiling it would
      // damage the whole file instead of one table.
      ASSERT_GT(p, 1);
      guasta_pagina(file_anno(), p);
    }
    // The log is removed so that the text found later can only come from this case.
    QFile::remove(dir_dati + y + "--.isx");
    ASSERT_TRUE(apri_archivi_globali());
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    vmx::prendi_avvisi();
    // Cleared after the archives are opened, so that messages and beeps from the opening do not
    // count as the run's own.
    msg.mostrati.clear();
    msg.beeps = 0;
    versione_windows = k.vista;
    QStringList mostrate;
    const RisultatoIndici r = ricostruisci_indici_archivi([&](const QString& riga) { mostrate << riga; });
    // The lines handed over one by one during the run must be the same, in the same order, as
    // those returned at the end.
    EXPECT_EQ(r.righe.join("\n").toStdString(), mostrate.join("\n").toStdString());
    EXPECT_EQ(r.errori, k.errori);
    EXPECT_EQ(indice1, k.errori);
    QStringList attese = sane;
    // With the Windows version set to Vista the line of "tt" is not expected, which leaves 20
    // lines instead of 21.
    if (*k.vista) attese.removeAt(5);
    if (k.errori == 0) {
      EXPECT_EQ(r.righe.join("\n").toStdString(), attese.join("\n").toStdString());
      EXPECT_TRUE(mostrato("La ricostruzione degli indici è stata effettuata"));
      EXPECT_EQ(msg.beeps, 0);
      EXPECT_TRUE(log().contains("Effettuata ricostruzione indici \r\n")) << log().toStdString();
      // The chart reads whole by its keys, and the file is sound throughout.
      EXPECT_EQ(conti_in_ordine(0).size(), 816);
      EXPECT_EQ(conti_in_ordine(1).size(), 816);
      EXPECT_EQ(controllo_intero(file_anno()).toStdString(), "ok");
    } else {
      // Fatal on purpose: the next check indexes the list and would read past the end of a shorter
      // one.
      ASSERT_EQ(r.righe.size(), 21);
      EXPECT_TRUE(r.righe[1].startsWith("ERRORE su archivio " + d + y + "pc Pagina ")) << r.righe[1].toStdString();
      // From the third line on, the list must match that of a sound run: a damaged chart does not
      // stop the archives after it.
      EXPECT_EQ(r.righe.mid(2).join("\n").toStdString(), sane.mid(2).join("\n").toStdString());
      EXPECT_GE(msg.beeps, 1);
      EXPECT_TRUE(mostrato("Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e "
                           "verificare se il problema si risolve."));
      EXPECT_TRUE(log().contains("Effettuata ricostruzione indici (errori)"));
      // The chart could not be read whole: it was not written again.
      bool errore_copia = false;
      // Searches all the messages, because the copy's error need not be the last one shown.
      for (const auto& m : msg.mostrati) errore_copia |= m.titolo == "Errore (ric. indici)";
      EXPECT_TRUE(errore_copia);
    }
    // The standing archives are open again.
    RecAzienda a;
    EXPECT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, codice, a), vmx::OK);
    RecStatoEsercizio s;
    // Any status but a bad handle will do: the test asks whether the archive is open, not whether
    // record "1" exists.
    EXPECT_EQ(leggi(han_ct, 0, vmx::GET_UGUALE, "1", s) == vmx::HANDLE_ERRATO, false);
  }
}

// A status and a problem count one error each, so 13 with "guasto" makes 2, and the line shows the
// problem. With both flags set, status 14 is ignored: alone it gives OK, with a problem 1 error.
// With the first flag only, 14 is an error and the problem is neither shown nor counted.
TEST(RigaIndici, StatusAndProblemTestsOfBothBodies) {
  struct Caso {
    int16_t stato;
    const char* problema;
    bool vista, ct;
    const char* riga;
    int errori;
  } casi[] = {
      {0, "", false, false, "OK archivio X", 0},
      {4, "", false, false, "ERRORE  4  su archivio X", 1},
      {0, "guasto", false, false, "ERRORE su archivio X guasto", 1},
      {13, "guasto", false, false, "ERRORE su archivio X guasto", 2},
      {14, "guasto", true, true, "ERRORE su archivio X guasto", 1},
      {14, "", true, true, "OK archivio X", 0},
      {14, "guasto", true, false, "ERRORE  14  su archivio X", 1},
  };
  for (const Caso& c : casi) {
    const RigaIndici r = riga_indici("X", {c.stato, c.problema}, c.vista, c.ct);
    EXPECT_EQ(r.testo, c.riga);
    EXPECT_EQ(r.errori, c.errori);
  }
}

// The chart, the documents and the articles written again.
class RicopiaArchivi : public Manutenzione {
 protected:
  void SetUp() override {
    Manutenzione::SetUp();
    RecPianoConti r;
    ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, "00012", r), vmx::OK);
    // More decimals than four in two balances and in one progressive total: the copy must round
    // the first two and leave the third alone.
    r.saldo_iniziale = 12.34567;
    r.progressivo_dare = 1.234567;
    r.saldo_finale = -0.00005;
    ASSERT_EQ(scrivi(han_pc, "00012", r, vmx::PUT_SOSTITUISCI), vmx::OK);
    apri_magazzino();
    for (int i = 1; i <= 50; ++i) {
      RecArticolo a;
      a.codice = QString("ART%1").arg(i, 3, 10, QChar('0'));
      a.descrizione = "Articolo " + QString::number(i);
      // Values with many decimals, here and in the document below, show that the rounding does not
      // reach articles and documents.
      a.valore_carico = 10.123456 * i;
      ASSERT_EQ(scrivi(han_ma, a.codice, a, vmx::PUT_AGGIUNGI), vmx::OK);
    }
    chiudi_magazzino();
    apri_documenti();
    RecDocumento doc;
    doc.numero[2] = "000007";
    doc.totale_merce = 99.987654;
    ASSERT_EQ(scrivi(han_xx, "00000001", doc, vmx::PUT_AGGIUNGI), vmx::OK);
    chiudi_documenti();
    // The copy starts with the three archives closed, and leggi_tutto opens and closes handles of
    // its own.
    chiudi_archivio(1, han_pc, 0);
    prima = leggi_tutto();
  }
  // Every record of the three archives, primary key to bytes.
  std::map<QString, QByteArray> leggi_tutto() {
    // The archive's suffix goes before the primary key, as in "pc00012", so equal keys of
    // different archives do not overwrite each other in the map.
    std::map<QString, QByteArray> out;
    for (const char* s : {"pc", "xx", "ma"}) {
      vmx::Handle h = 0;
      EXPECT_EQ(vmx::VmxOpen(nome_archivio(s, Ambito::AziendaAnno), 0, 3, h, QString()), vmx::OK);
      QString k, p;
      QByteArray d;
      while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), k, p, d) == vmx::OK) out[QString(s) + p] = d;
      vmx::VmxClose(h);
    }
    return out;
  }
  static RecPianoConti dal(const std::map<QString, QByteArray>& m, const QString& k) {
    RecPianoConti r;
    decodifica(m.at(k), r);
    return r;
  }
  std::map<QString, QByteArray> prima;
};

TEST_F(RicopiaArchivi, BalancesToFourDecimalsAndEverythingElseAsItWas) {
  ASSERT_TRUE(ricopia_archivi());
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(han_pc, 0);
  EXPECT_EQ(han_xx, 0);
  EXPECT_EQ(han_ma, 0);
  const auto dopo = leggi_tutto();
  // Equal sizes, together with the lookup of each old key below, prove that no record was lost or
  // added.
  ASSERT_EQ(dopo.size(), prima.size());
  const RecPianoConti c = dal(dopo, "pc00012");
  EXPECT_EQ(c.saldo_iniziale, 12.3457);
  // The comparison of doubles takes -0.0 and 0.0 as equal, so the sign of the rounded zero is not
  // tested.
  EXPECT_EQ(c.saldo_finale, -0.0);
  EXPECT_EQ(c.progressivo_dare, 1.234567);
  for (const auto& [k, v] : prima) {
    if (k != "pc00012") {
      EXPECT_EQ(dopo.at(k), v) << k.toStdString();
    }
  }
  // Nothing of the run is left in the data folder.
  EXPECT_TRUE(QDir(dir_dati).entryList({".indici-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(RicopiaArchivi, AFailureAtTheLastArticleReplacesNothing) {
  // The fault strikes late among the 50 articles written by SetUp, when much of the copying is
  // already done.
  vmx::guasto_simulato("VmxPut", "tempma", vmx::DISCO, 49);
  EXPECT_FALSE(ricopia_archivi());
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().titolo, "Errore (ric. indici)");
  EXPECT_EQ(msg.mostrati.back().stile, 48);
  EXPECT_TRUE(msg.mostrati.back().testo.contains("magazzino")) << msg.mostrati.back().testo.toStdString();
  // The chart must be untouched too, with 12.34567 still unrounded, although the failure was in
  // the articles.
  EXPECT_EQ(leggi_tutto(), prima);
  EXPECT_EQ(han_pc, 0);
  EXPECT_EQ(han_ma, 0);
}

TEST_F(Manutenzione, RootAccountsPutBackWhereMissing) {
  struct Caso {
    const char* nome;
    QStringList tolti;
    QStringList aggiunti;
  } casi[] = {
      {"intatto", {}, {}},
      {"senza 00012", {"00012"}, {"00012"}},
      {"senza il mastro 00003", {"00003"}, {"00003"}},
  };
  // The user's name of a root account stays.
  {
    RecPianoConti r;
    ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, "00001", r), vmx::OK);
    r.ragione_sociale = "Crediti della ditta";
    r.saldo_finale = 5;
    ASSERT_EQ(scrivi(han_pc, "00001", r, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  const std::vector<ContoIniziale> iniziali = conti_iniziali();
  // The cases share one chart and run in order: each relies on the one before having put its
  // account back.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const QString& k : c.tolti) ASSERT_EQ(vmx::VmxDelete(han_pc, k), vmx::OK);
    ASSERT_TRUE(ripristina_conti_radice());
    EXPECT_EQ(nome_conto("00001"), "Crediti della ditta");
    for (const ContoIniziale& i : iniziali) {
      RecPianoConti r;
      ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, i.codice, r), vmx::OK) << i.codice.toStdString();
      // Only the accounts just put back are compared byte for byte with the initial ones; "00001"
      // was changed above and would differ.
      if (c.aggiunti.contains(i.codice)) {
        EXPECT_EQ(codifica(r), codifica(i.conto));
      }
    }
  }
  RecPianoConti r;
  ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, "00012", r), vmx::OK);
  EXPECT_EQ(r.ragione_sociale, "Iva vendite");
  EXPECT_EQ(r.codice_mastro, "00002");
  EXPECT_EQ(r.codice_conto, "00008");
  EXPECT_EQ(r.saldo_finale, 0);
  EXPECT_EQ(r.chiave_tipo_nome, "sIva vendite");
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(Manutenzione, RootAccountsAllOrNothing) {
  ASSERT_EQ(vmx::VmxDelete(han_pc, "00003"), vmx::OK);
  ASSERT_EQ(vmx::VmxDelete(han_pc, "00025"), vmx::OK);
  vmx::guasto_simulato("VmxPut", "pc", vmx::DISCO, 15);
  EXPECT_FALSE(ripristina_conti_radice());
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  EXPECT_EQ(msg.beeps, 1);
  // Two accounts were missing, and both must still be: a failure may not leave the chart with just
  // one of them restored.
  EXPECT_EQ(nome_conto("00003"), "(mancante)");
  EXPECT_EQ(nome_conto("00025"), "(mancante)");
}

}  // namespace
}  // namespace tarvo::test
