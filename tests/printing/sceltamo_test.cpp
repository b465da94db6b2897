/*
 * Tests the SCELTAMO window, which assigns a stored layout to each kind of document, from opening
 * through OK or Annulla to the record saved and the page printed. Window and print meet only in
 * that record, so the tests write it, let the window change it, then read it back or print through
 * it. Each test layout prints its own name, which shows the layout a document really went through.
 * The numbers of the lists differ from those of the record fields, and the checks depend on that
 * pairing.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "printing/antep.h"
#include "printing/documenti/ambiente_stampa.h"
#include "printing/documenti/archivio_grafico.h"
#include "printing/sceltamo.h"
#include "support/stampante.h"

namespace tarvo::test {
namespace {

// The key of the document written in SetUp; stampato_con asks for it with each document code it is
// given.
const QString CHIAVE_SCELTA = QStringLiteral("00000001");

// The layout choice window on a company whose layouts print their own name,
// so a print shows which layout it went through.
class FinestraScelta : public ArchiviStampa {
 protected:
  void SetUp() override {
    ArchiviStampa::SetUp();
    cliente(QStringLiteral("00300"), QStringLiteral("Bianchi spa"));
    scrivi_in(12, CHIAVE_SCELTA, documento(QStringLiteral("00300"), 1));
  }
  // The window may already have gone after OK or Annulla; the QPointer is then null and the delete
  // does nothing.
  void TearDown() override {
    delete finestra;
    ArchiviStampa::TearDown();
  }

  static void modulo_che_stampa(const QString& nome) {
    // The name is the first head row, so it comes out on the first printed line. There are no foot
    // rows, and two body rows leave room for the single document row.
    modulo(nome, griglia({QStringLiteral("Modulo ") + nome}, QStringLiteral("[048]"), {}, 2));
  }
  void apri_finestra() {
    // Each opening is a new window that reads the choice and the layout lists afresh.
    delete finestra;
    finestra = new SCELTAMO;
    finestra->show();
  }
  QComboBox* lista(int indice) {
    // The lists are found by object name, for example "combo1(4)". EXPECT is used because ASSERT
    // cannot be used in a function that returns a value.
    auto* c = finestra->findChild<QComboBox*>(QStringLiteral("combo1(%1)").arg(indice));
    EXPECT_NE(c, nullptr) << indice;
    return c;
  }
  QPushButton* bottone(const char* nome) {
    auto* b = finestra->findChild<QPushButton*>(QLatin1String(nome));
    EXPECT_NE(b, nullptr) << nome;
    return b;
  }
  // The first line the document prints with the layout of `codice`; empty
  // when nothing was printed.
  QString stampato_con(const char* codice) {
    // A new recorder for each call, so its first page can only come from this print. A refused
    // print leaves no pages and gives an empty string, which the tests compare directly.
    StampanteRegistrata stampante;
    ANTEP::stampamodulo(richiesta(QLatin1String(codice), CHIAVE_SCELTA));
    return stampante.registro.pagine.empty() ? QString() : stampante.registro.pagine[0].righe.value(0).trimmed();
  }

  QPointer<SCELTAMO> finestra;
};

TEST_F(FinestraScelta, OpensWithItsRowsAndButtons) {
  apri_finestra();
  EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Scelta moduli di stampa"));
  // In the order seen on screen, which is not the order of the list numbers: list 11 stands first
  // and list 10 last. The middle number belongs to the label.
  const struct {
    int lista, etichetta;
    const char* testo;
  } righe[] = {{11, 0, "Offerta (Preventivo):"}, {1, 1, "Conferma ordine:"},  {2, 3, "DDT (Bolla vend.):"},
               {3, 5, "Bolla reso:"},            {4, 7, "Fattura vendita:"},  {5, 8, "Fattura accomp.:"},
               {6, 9, "Nota di credito:"},       {7, 10, "Ordine fornitore:"}, {8, 11, "Bolla carico:"},
               {9, 12, "Corrispett./ric.fisc.:"}, {10, 6, "Scarico interno:"}};
  // Starts below any valid position, so a first row at 0 passes too; each row must then lie lower
  // than the one before.
  int sopra = -1;
  for (const auto& r : righe) {
    QComboBox* c = lista(r.lista);
    auto* etichetta = finestra->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(r.etichetta));
    ASSERT_TRUE(c && etichetta) << r.testo;
    EXPECT_EQ(etichetta->text(), QString::fromUtf8(r.testo));
    EXPECT_EQ(etichetta->buddy(), c) << r.testo;
    EXPECT_GT(c->y(), sopra) << r.testo << ": rows top to bottom";
    sopra = c->y();
  }
  EXPECT_EQ(bottone("command1")->text(), QStringLiteral("OK"));
  EXPECT_EQ(bottone("Command2")->text(), QStringLiteral("&Annulla"));
  EXPECT_FALSE(bottone("Command3")->isVisible());
}

TEST_F(FinestraScelta, EachListSelectsItsStoredLayoutOrNone) {
  modulo_che_stampa(QStringLiteral("Alfa"));
  modulo_che_stampa(QStringLiteral("Beta"));
  // A graphic layout with the same name as a text layout. The prefixes "tipo 1 - " and "tipo 2 - "
  // keep the two apart in the lists and in the record.
  documenti::ModuloGrafico g;
  g.testata.righe = 5;
  g.testata.colonne = 1;
  ASSERT_EQ(documenti::registra_modulo2(QStringLiteral("Alfa"), g), documenti::EsitoModulo2::Registrato);
  RecSceltaModulo s;
  // Field 8 of the record belongs to list 4, field 9 to list 5 and field 10 to list 6.
  s.modulo[8] = QStringLiteral("tipo 2 - Alfa");   // "Fattura vendita:"
  s.modulo[9] = QStringLiteral("tipo 1 - Beta");   // "Fattura accomp.:"
  s.modulo[10] = QStringLiteral("tipo 1 - Gone");  // "Nota di credito:", a layout deleted since
  scrivi_in(24, QStringLiteral("1"), s);
  apri_finestra();
  const QStringList voci = {"tipo 1 - Alfa", "tipo 1 - Beta", "tipo 2 - Alfa"};
  for (int i = 1; i <= 11; ++i) {
    QStringList testi;
    for (int v = 0; v < lista(i)->count(); ++v) testi << lista(i)->itemText(v);
    EXPECT_EQ(testi, voci) << i;
  }
  EXPECT_EQ(lista(4)->currentText(), QStringLiteral("tipo 2 - Alfa"));
  EXPECT_EQ(lista(5)->currentText(), QStringLiteral("tipo 1 - Beta"));
  // A stored name that no entry matches selects nothing, just like a field never chosen.
  EXPECT_EQ(lista(6)->currentIndex(), -1);
  EXPECT_EQ(lista(11)->currentIndex(), -1);
  bottone("command1")->click();
  // Closed may mean destroyed or just hidden, and the test accepts either.
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
  const RecSceltaModulo salvata = scelta_salvata();
  EXPECT_EQ(salvata.modulo[8], QStringLiteral("tipo 2 - Alfa"));
  // OK stores what the lists show, so the empty list clears the old name from the record.
  EXPECT_EQ(salvata.modulo[10], QString()) << "the deleted layout is no longer chosen";
}

TEST_F(FinestraScelta, EachRowChoosesTheLayoutItsDocumentsPrintWith) {
  // One layout per row, "R1".."R11" in the order of the lists combo1(1..11).
  for (int i = 1; i <= 11; ++i) modulo_che_stampa(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')));
  apri_finestra();
  for (int i = 1; i <= 11; ++i)
    lista(i)->setCurrentIndex(lista(i)->findText(QStringLiteral("tipo 1 - R%1").arg(i, 2, 10, QLatin1Char('0'))));
  bottone("command1")->click();
  // Pairs a document code with the list that governs it: "of" must print with the layout picked in
  // list 11, "fv" with that of list 4. A wrong pairing in either the window or the print shows up
  // as another name on the page.
  const std::pair<const char*, const char*> codici[] = {
      {"of", "R11"}, {"co", "R01"}, {"bv", "R02"}, {"br", "R03"}, {"fv", "R04"}, {"fa", "R05"},
      {"nc", "R06"}, {"or", "R07"}, {"bc", "R08"}, {"rr", "R09"}, {"fp", "R10"}};
  for (const auto& [codice, nome] : codici)
    EXPECT_EQ(stampato_con(codice), QStringLiteral("Modulo ") + QLatin1String(nome)) << codice;
  // Cleared so that the two messages counted below are the refusals alone.
  msg.mostrati.clear();
  // These two codes have no row in the window, so no choice can exist for them: the print is
  // refused with a message and no page.
  for (const char* codice : {"bp", "bb"}) EXPECT_EQ(stampato_con(codice), QString()) << codice;
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QStringLiteral("Il modulo di stampa non è stato selezionato nella scelta moduli di stampa."));
}

TEST_F(FinestraScelta, WithoutAStoredChoiceTheListsOpenEmptyWhateverWasReadBefore) {
  modulo_che_stampa(QStringLiteral("Alfa"));
  // The first opening reads a real choice, so the second would show it again if the window relied
  // on what the last read had left behind.
  scegli(QStringLiteral("fv"), QStringLiteral("tipo 1 - Alfa"));
  apri_finestra();
  EXPECT_EQ(lista(4)->currentText(), QStringLiteral("tipo 1 - Alfa"));
  bottone("Command2")->click();
  // Another company, or this one before its first save: no record "1".
  togli_scelta();
  apri_finestra();
  for (int i = 1; i <= 11; ++i) {
    // The layout is still offered; only the selection is missing.
    EXPECT_EQ(lista(i)->count(), 1) << i;
    EXPECT_EQ(lista(i)->currentIndex(), -1) << i;
  }
  bottone("command1")->click();
  const RecSceltaModulo salvata = scelta_salvata();
  for (size_t i = 1; i < salvata.modulo.size(); ++i) EXPECT_TRUE(salvata.modulo[i].isEmpty()) << i;
  // A missing record is a normal state and, unlike a failed read, is not reported.
  EXPECT_TRUE(msg.mostrati.empty());
}

// The stored choice, or a layout list it offers, that cannot be read as the
// window opens (a disk error, a busy database) is told, and OK never stores
// what the lists show over the saved choice: it reads them again, and only a
// window read whole stores. Each read made to fail: the choice's open and
// read, each layout list's walk.
TEST_F(FinestraScelta, AChoiceOrAListThatCouldNotBeReadIsNeverStoredOver) {
  for (int i = 1; i <= 11; ++i) modulo_che_stampa(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')));
  const auto voce = [](int i) { return QStringLiteral("tipo 1 - R%1").arg(i, 2, 10, QLatin1Char('0')); };
  RecSceltaModulo salvata;
  // Fills each field with the name numbered after its list: field 8 belongs to list 4 and gets
  // "tipo 1 - R04". The expected text of list i is then simply voce(i).
  for (const documenti::RigaSceltaModulo& r : documenti::righe_scelta_moduli()) salvata.modulo[size_t(r.campo)] = voce(r.lista);
  const struct {
    const char* operazione;
    const char* tabella;
    int dopo;
  } letture[] = {{"VmxOpen", "ssmod", 0}, {"VmxGet", "ssmod", 0}, {"VmxGet", "modulo", 0},
                 {"VmxGet", "modulo", 5},  {"VmxGet", "modulo2", 0}};
  for (const auto& l : letture)
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << l.operazione << " " << l.tabella << " " << l.dopo << " " << st);
      // Written again in each round, because the round before ended by storing a changed choice.
      scrivi_in(24, QStringLiteral("1"), salvata);
      // Arms the fault of this round; it is called once for the opening and again for the first
      // OK.
      const auto guasto = [&] { vmx::guasto_simulato(QLatin1String(l.operazione), QLatin1String(l.tabella), st, l.dopo); };
      msg.mostrati.clear();
      guasto();
      apri_finestra();
      EXPECT_FALSE(msg.mostrati.empty()) << "told at opening";
      // Even when just one layout list failed, no list shows a selection.
      for (int i = 1; i <= 11; ++i) EXPECT_EQ(lista(i)->currentIndex(), -1) << i;

      // OK with the read failing again: told once more, nothing stored, the
      // window open.
      msg.mostrati.clear();
      msg.beeps = 0;
      guasto();
      bottone("command1")->click();
      // Lifted before the checks, or a fault still armed could strike the test's own read of the
      // record.
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty());
      EXPECT_EQ(msg.beeps, 1);
      ASSERT_FALSE(finestra.isNull());
      EXPECT_TRUE(finestra->isVisible());
      EXPECT_EQ(scelta_salvata().modulo, salvata.modulo);
      EXPECT_EQ(stampato_con("fv"), QStringLiteral("Modulo R04")) << "a print still finds its layout";

      // OK with a good read: the stored choice is read again and shown,
      // still nothing stored; the next OK stores what the lists show.
      msg.mostrati.clear();
      bottone("command1")->click();
      EXPECT_TRUE(msg.mostrati.empty());
      ASSERT_FALSE(finestra.isNull());
      EXPECT_TRUE(finestra->isVisible());
      for (int i = 1; i <= 11; ++i) EXPECT_EQ(lista(i)->currentText(), voce(i)) << i;
      EXPECT_EQ(scelta_salvata().modulo, salvata.modulo);
      // List 4 takes the layout of list 6, so field 8 must change to "tipo 1 - R06" while field 9
      // keeps "tipo 1 - R05". This proves that the window stores again after a complete read.
      lista(4)->setCurrentIndex(lista(4)->findText(voce(6)));
      bottone("command1")->click();
      EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
      EXPECT_EQ(scelta_salvata().modulo[8], voce(6));
      EXPECT_EQ(scelta_salvata().modulo[9], voce(5));
      EXPECT_TRUE(msg.mostrati.empty());
    }
}

TEST_F(FinestraScelta, AnnullaStoresNothingAndAFailedSaveStillCloses) {
  modulo_che_stampa(QStringLiteral("Alfa"));
  apri_finestra();
  lista(4)->setCurrentIndex(0);
  bottone("Command2")->click();
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
  // The argument is the status expected from the read: here the record must not exist.
  scelta_salvata(vmx::NON_TROVATO);

  apri_finestra();
  lista(4)->setCurrentIndex(0);
  // Only the write of the choice fails. The window closes all the same, so the message is the one
  // sign that nothing was stored.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("ssmod"), vmx::DISCO);
  bottone("command1")->click();
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
  scelta_salvata(vmx::NON_TROVATO);
}

}  // namespace
}  // namespace tarvo::test
