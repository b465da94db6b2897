/*
 * Exercises the inserts that number their own records and the counters behind them. An insert
 * takes the number after the counter's value, writes the counter back, then stores the record
 * under a key made from that number, going on to the next while the key is taken. Inputs and
 * results pass through global write buffers, handles and a status variable, so the tests set these
 * before a call and read them after it. Failures come from simulated faults and from locks held on
 * a second handle; the last test runs this same program twice to make two processes compete for
 * one counter.
 */
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <cstdlib>

#include "ambiente.h"
#include "core/archivi/procedure.h"

namespace tarvo {
namespace {

using test::ArchiviServizi;

class Contatori : public ArchiviServizi {};

// The handle and the record are held by address because both are globals filled in later: the
// archive is opened inside the loop, and the write buffers get their contents after the table is
// built.
struct CasoInserto {
  const char* nome;
  int archivio;
  int16_t* handle;
  const char* contatore;
  void (*inserisci)();
  bool otto_cifre;
  const Record* record;
};

// The counter stands at 41 while 42 and 43 are already stored, so the insert must pass over both,
// store under 44 and leave the counter there.
TEST_F(Contatori, NumberedInsertsSkipKeysTakenElsewhereAndLeaveTheCounterOnTheKeyUsed) {
  const CasoInserto casi[] = {
      {"tt", 25, &han_tt, "dati", &inserisci_tt, false, &tt_scrittura},
      {"ia", 6, &han_ia, "ia", &inserisci_iva_acquisti, false, &ia_scrittura},
      {"ic", 7, &han_ic, "ic", &inserisci_iva_corrisp, false, &ic_scrittura},
      {"iv", 5, &han_iv, "iv", &inserisci_iva_vendite, false, &iv_scrittura},
      {"mc", 8, &han_mc, "mc", &inserisci_mov_contabili, true, &mc_scrittura},
  };
  tt_scrittura.numero_registrazione = QStringLiteral("7");
  mc_scrittura.descrizione = QStringLiteral("Vendita");
  // The journal archive uses eight digits with leading zeros, the other four a blank followed by
  // the number; a planted key in the wrong form would not collide with anything.
  auto forma = [](bool otto, int n) { return otto ? chiave_otto_cifre(n) : chiave_con_spazio(n); };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    apri(c.archivio, *c.handle);
    imposta_contatore(QString::fromLatin1(c.contatore), 41);
    // Another workstation already stored under 42 and 43.
    metti(*c.handle, forma(c.otto_cifre, 42), *c.record);
    metti(*c.handle, forma(c.otto_cifre, 43), *c.record);
    c.inserisci();
    EXPECT_EQ(stato_archivio, 0);
    EXPECT_EQ(contatore(QString::fromLatin1(c.contatore)), 44);
    EXPECT_TRUE(chiavi(*c.handle).contains(forma(c.otto_cifre, 44)));
    // Two planted records and one new one: nothing was replaced and no second copy was stored.
    EXPECT_EQ(chiavi(*c.handle).size(), 3);
  }
  EXPECT_TRUE(msg.mostrati.empty());

  // The journal form: 152 -> "00000153"; the blank-led form sorts as text.
  imposta_contatore(QStringLiteral("mc"), 152);
  inserisci_mov_contabili();
  EXPECT_TRUE(chiavi(han_mc).contains(QStringLiteral("00000153")));
  EXPECT_EQ(contatore(QStringLiteral("mc")), 153);
  RecMovContabili letto;
  ASSERT_EQ(leggi(han_mc, 0, vmx::GET_UGUALE, QStringLiteral("00000153"), letto), vmx::OK);
  EXPECT_EQ(letto.descrizione, QStringLiteral("Vendita"));
}

// Each row makes one kind of call on one archive fail. The status must reach the caller, and the
// number that ends the log line tells which step failed.
TEST_F(Contatori, FailuresAreReportedWithThePositionOfTheirStep) {
  struct Caso {
    const char* nome;
    int archivio;
    int16_t* handle;
    void (*inserisci)();
    const char* operazione;
    const char* tabella;
    // An empty text means that nothing may be logged, as for the "tt" insert, whose failure the
    // caller has to report.
    const char* atteso;  // end of the log line
  } casi[] = {
      {"tt read", 25, &han_tt, &inserisci_tt, "VmxGet", "pr", "lettura dati Archivio: progressivi Posizione:  228"},
      {"tt rewrite", 25, &han_tt, &inserisci_tt, "VmxPut", "pr", "registrazione dati Archivio: progressivi Posizione:  229"},
      {"tt insert: left to the caller", 25, &han_tt, &inserisci_tt, "VmxPut", "tt", ""},
      {"ia read", 6, &han_ia, &inserisci_iva_acquisti, "VmxGet", "pr", "Archivio: progressivi Posizione:  267"},
      {"ia rewrite", 6, &han_ia, &inserisci_iva_acquisti, "VmxPut", "pr", "Archivio: progressivi Posizione:  268"},
      {"ic read", 7, &han_ic, &inserisci_iva_corrisp, "VmxGet", "pr", "Archivio: progressivi Posizione:  295"},
      {"ic rewrite", 7, &han_ic, &inserisci_iva_corrisp, "VmxPut", "pr", "Archivio: progressivi Posizione:  296"},
      {"iv read", 5, &han_iv, &inserisci_iva_vendite, "VmxGet", "pr", "Archivio: progressivi Posizione:  244"},
      {"iv rewrite", 5, &han_iv, &inserisci_iva_vendite, "VmxPut", "pr", "Archivio: progressivi Posizione:  245"},
      {"mc read", 8, &han_mc, &inserisci_mov_contabili, "VmxGet", "pr", "Archivio: progressivi Posizione:  224"},
      {"mc rewrite", 8, &han_mc, &inserisci_mov_contabili, "VmxPut", "pr", "Archivio: progressivi Posizione:  225"},
      {"mm read", 15, &han_mm, &inserisci_movim_magazzino, "VmxGet", "pr", "Archivio: progressivi Posizione:  58"},
      {"mm rewrite", 15, &han_mm, &inserisci_movim_magazzino, "VmxPut", "pr", "Archivio: progressivi Posizione:  59"},
      {"mm insert", 15, &han_mm, &inserisci_movim_magazzino, "VmxPut", "mm",
       "registrazione dati Archivio: movim. magazzino Posizione:  60"},
      {"document", 12, &han_xx, &inserisci_documento, "VmxPut", "xx",
       "registrazione dati Archivio: documenti Posizione:  84"},
  };
  // The counters must exist beforehand, otherwise a failed read could come from a missing record
  // instead of the simulated fault.
  for (const char* c : {"dati", "ia", "ic", "iv", "mc", "mm"}) imposta_contatore(QString::fromLatin1(c), 0);
  chiave_documento = chiave_otto_cifre(1);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // The stock movement and document inserts open their archives themselves, so these two are not
    // opened here.
    if (c.archivio != 15 && c.archivio != 12) apri(c.archivio, *c.handle);
    // Without this the line logged by the previous row would still be there and could satisfy, or
    // spoil, the check of this one.
    riga_log.clear();
    // A fault is spent by the first call it matches, so it has to be set again for each row.
    vmx::guasto_simulato(QString::fromLatin1(c.operazione), QString::fromLatin1(c.tabella), vmx::DISCO);
    c.inserisci();
    EXPECT_EQ(stato_archivio, vmx::DISCO);
    if (*c.atteso == 0)
      EXPECT_TRUE(riga_log.isEmpty()) << riga_log.toStdString();
    else
      EXPECT_TRUE(riga_log.endsWith(QString::fromLatin1(c.atteso))) << riga_log.toStdString();
  }
}

TEST_F(Contatori, ACounterIsNeverWrittenBackLowerNorGivenOutTwice) {
  apri(25, han_tt);
  // A counter whose read fails is not rewritten and nothing is inserted.
  imposta_contatore(QStringLiteral("dati"), 41);
  // This fault is spent by the read inside the insert, which is why the counter can be read
  // normally just below.
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pr"), vmx::DISCO);
  inserisci_tt();
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  EXPECT_EQ(contatore(QStringLiteral("dati")), 41);
  EXPECT_TRUE(chiavi(han_tt).isEmpty());
  ASSERT_FALSE(msg.mostrati.empty());  // the read failure was reported

  // A counter that cannot be rewritten ends the insert instead of looping on
  // the same number.
  metti(han_tt, chiave_con_spazio(42), tt_scrittura);
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("pr"), vmx::DISCO_PIENO);
  inserisci_tt();
  EXPECT_EQ(stato_archivio, vmx::DISCO_PIENO);
  EXPECT_EQ(contatore(QStringLiteral("dati")), 41);

  // A failed insert still consumes its number: 42 fails, the next takes 43.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("tt"), vmx::DISCO);
  inserisci_tt();
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  EXPECT_EQ(contatore(QStringLiteral("dati")), 42);
  inserisci_tt();
  EXPECT_EQ(stato_archivio, 0);
  EXPECT_EQ(contatore(QStringLiteral("dati")), 43);
  // The record under 42 is the one planted above, not the failed insert, which stored nothing.
  EXPECT_EQ(chiavi(han_tt), (QStringList{chiave_con_spazio(42), chiave_con_spazio(43)}));

  // A missing counter starts from 1; a counter keeps its own text even when
  // the write buffer still holds another one's.
  pr_scrittura.testo = QStringLiteral("20230331");
  EXPECT_EQ(prendi_numero(QStringLiteral("nuovo"), 1, 2, false), 1);
  imposta_contatore(QStringLiteral("prot1"), 9, QStringLiteral("x"));
  EXPECT_EQ(prendi_numero_bloccato(QStringLiteral("prot1"), 1, 2), 10);
  RecProgressivo p;
  leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("nuovo"), p);
  EXPECT_TRUE(p.testo.isEmpty());
  leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("prot1"), p);
  EXPECT_EQ(p.testo, QStringLiteral("x"));
}

// The article code loses the blanks on both sides before it is stored, and the key used, counter 7
// plus one in eight digits, comes back in chiave_appoggio.
TEST_F(Contatori, StockMovementUnderLockTrimsTheArticleAndReturnsItsKey) {
  imposta_contatore(QStringLiteral("mm"), 7);
  azzera(mm_scrittura);
  mm_scrittura.codice_articolo = QStringLiteral("  ART01  ");
  inserisci_movim_magazzino();
  EXPECT_EQ(stato_archivio, 0);
  EXPECT_EQ(chiave_appoggio, QStringLiteral("00000008"));
  apri(15, han_mm);
  RecMovMagazzino letto;
  ASSERT_EQ(leggi(han_mm, 0, vmx::GET_UGUALE, QStringLiteral("00000008"), letto), vmx::OK);
  EXPECT_EQ(letto.codice_articolo, QStringLiteral("ART01"));

  // Held by another workstation past the wait: nothing taken, nothing written.
  vmx::Handle altro = 0;
  // The lock has to be taken through a second handle, which stands in for another workstation.
  apri(4, altro);
  ASSERT_EQ(vmx::VmxLock(altro, QStringLiteral("mm")), vmx::OK);
  chiave_appoggio.clear();
  inserisci_movim_magazzino();
  EXPECT_EQ(stato_archivio, vmx::BLOCCATO);
  EXPECT_EQ(contatore(QStringLiteral("mm")), 8);
  EXPECT_EQ(chiavi(han_mm).size(), 1);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.contains(QStringLiteral("progressivi")));
  vmx::VmxUnlock(altro, QStringLiteral("mm"));
  // Once the lock is released the next key is 9: the refused attempt consumed no number, unlike an
  // insert that fails after its counter was rewritten.
  inserisci_movim_magazzino();
  EXPECT_EQ(chiave_appoggio, QStringLiteral("00000009"));
}

TEST_F(Contatori, DocumentsAreStoredAndFoundByPrimaryAndNumberKeys) {
  azzera(xx_scrittura);
  chiave_documento = chiave_otto_cifre(5);
  inserisci_documento();
  EXPECT_EQ(stato_archivio, 0);
  inserisci_documento();  // the same key again is refused and reported
  EXPECT_EQ(stato_archivio, vmx::DOPPIO);
  EXPECT_FALSE(msg.mostrati.empty());

  apri_documenti();
  // chiave_trovata serves as the input of the search here: the key must be placed in it before
  // each call.
  chiave_trovata = chiave_otto_cifre(5);
  cerca_documento();
  EXPECT_EQ(stato_archivio, 0);
  chiave_trovata = chiave_otto_cifre(6);
  cerca_documento();
  EXPECT_NE(stato_archivio, 0);
  chiudi_documenti();

  tipo_doc_cercato = 1;
  chiave_appoggio = QStringLiteral("00099");
  stato_archivio = 0;
  // This lookup opens and closes the archive itself, so its outcome is kept in esito_ricerca_doc;
  // the status variable is overwritten by the close.
  leggi_documento_per_chiave();
  EXPECT_NE(esito_ricerca_doc, 0);
  EXPECT_EQ(stato_archivio, 0);  // what the close left
}

// Child side of the two-process test: takes numbers under lock from the
// data folder given in the environment and writes them to a file.
TEST(ContatoriProcesso, Figlio) {
  const QByteArray cartella = qgetenv("TARVO_FIGLIO_DATI");
  if (cartella.isEmpty()) GTEST_SKIP() << "run by ContatoriConcorrenti";
  dir_dati = QString::fromLocal8Bit(cartella);
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2023");
  // The two children contend for the same lock a thousand times each, so the wait is long enough
  // that a slow turn does not count as a refusal.
  attesa_blocco_ms = 60000;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString()), vmx::OK);
  QFile out(QString::fromLocal8Bit(qgetenv("TARVO_FIGLIO_USCITA")));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  for (int i = 0; i < 1000; ++i) {
    const int32_t n = prendi_numero_bloccato(QStringLiteral("conto"), 1, 2);
    out.write(QByteArray::number(n) + '\n');
  }
  out.close();
  vmx::chiudi_tutto();
}

// A lock held by another handle says the archive is in use elsewhere; a
// lock that cannot be taken at all says so, with its status.
TEST_F(Contatori, ALockNotTakenSaysWhatHappened) {
  vmx::Handle altro = 0;
  apri(4, altro);
  ASSERT_EQ(vmx::VmxLock(altro, QStringLiteral("mc")), vmx::OK);
  EXPECT_FALSE(blocca_record(han_pr, QStringLiteral("mc"), 4));
  EXPECT_EQ(stato_archivio, vmx::BLOCCATO);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.contains(QStringLiteral("è in uso da un'altra postazione")));
  // The other handle is closed first, so the second refusal comes from the simulated fault and not
  // from a lock still held.
  vmx::VmxClose(altro);
  msg.mostrati.clear();
  vmx::guasto_simulato(QStringLiteral("VmxLock"), QStringLiteral("pr"), vmx::SISTEMA);
  EXPECT_FALSE(blocca_record(han_pr, QStringLiteral("mc"), 4));
  EXPECT_EQ(stato_archivio, vmx::SISTEMA);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QStringLiteral("Non è stato possibile bloccare un record dell'archivio progressivi (errore 13): il file "
                           "dei blocchi non è accessibile. L'operazione non è stata eseguita."));
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
}

TEST_F(Contatori, TwoProcessesUnderLockGetDistinctNumbers) {
  imposta_contatore(QStringLiteral("conto"), 0);
  // The parent lets go of its handles before the children start; the counter is already stored in
  // the folder they will open.
  vmx::chiudi_tutto();
  QList<QProcess*> figli;
  for (int i = 0; i < 2; ++i) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVO_FIGLIO_DATI"), dir.percorso());
    env.insert(QStringLiteral("TARVO_FIGLIO_USCITA"), dir.percorso() + QStringLiteral("numeri%1.txt").arg(i));
    p->setProcessEnvironment(env);
    // Runs this same executable with a filter that selects only the child test. The environment
    // must be set before the start, since a running process does not see later changes.
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ContatoriProcesso.Figlio")});
    figli << p;
  }
  QSet<int> visti;
  int totale = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(figli[i]->waitForFinished(120000));
    EXPECT_EQ(figli[i]->exitCode(), 0) << figli[i]->readAllStandardOutput().toStdString();
    QFile f(dir.percorso() + QStringLiteral("numeri%1.txt").arg(i));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& riga : f.readAll().split('\n')) {
      // The last number also ends with a newline, so the split leaves an empty piece that is not a
      // number.
      if (riga.isEmpty()) continue;
      ++totale;
      visti.insert(riga.toInt());
    }
    delete figli[i];
  }
  // The count shows that no number was lost and the set that none was given twice. With the final
  // counter at 2000 as well, starting from 0, no number was skipped.
  EXPECT_EQ(totale, 2000);
  EXPECT_EQ(visti.size(), 2000);
  EXPECT_FALSE(visti.contains(-1));
  apri(4, han_pr);
  EXPECT_EQ(contatore(QStringLiteral("conto")), 2000);
}

}  // namespace
}  // namespace tarvo
