/*
 * Fills the search lists from a typed text and checks which accounts come back, in what order, how
 * many, and which one is selected. A test puts the text in the global testo_ricerca and calls
 * riempi_lista_ricerca, which leaves its own search key there, so the text is set again before
 * each call. The fixture writes more customers and suppliers than the usual 30 rows, so that both
 * the row limit and the end of a kind can be reached. Later tests change the limits through
 * param_lettura or make a read fail.
 */
#include "accounts/ricerca.h"

#include "azienda_prova.h"
#include "core/record/ausiliari.h"
#include "core/record/apertura.h"
#include "platform/recman/registrazione.h"

namespace tarvo::test {
namespace {

class Liste : public AziendaProva {
 protected:
  void SetUp() override {
    AziendaProva::SetUp();
    // 40 customers, 40 suppliers, a few sottoconti, mastri, conti and agents.
    vmx::Registrazione t{han_pc};
    for (int i = 1; i <= 40; ++i) {
      // Two digits keep name order equal to number order; unpadded, "Cliente 10" would come before
      // "Cliente 2". They also keep the code at five characters, as in 001 + 07.
      const QString n = QString::number(i).rightJustified(2, '0');
      conto(QString("001%1").arg(n), "Cliente " + n, "c", "Citta " + n, "00001", "00005");
      conto(QString("002%1").arg(n), "Fornitore " + n, "f", "Paese " + n, "00002", "00006");
    }
    // Thirty-five is more than the 30 rows of a list: if mastri were counted, the sottoconto
    // written next would never be reached.
    for (int i = 1; i <= 35; ++i) {
      const QString n = QString::number(i).rightJustified(2, '0');
      conto(QString("003%1").arg(n), "Mastro prova " + n, "m");
    }
    conto("00401", "Mastro prova zz sotto", "s", {}, "00002", "00008");
    // Uno has the lower code but Due comes first by name, so the order of the result shows which
    // of the two the list follows.
    conto("00402", "Agente Uno", "ag", "Roma", "00002", "00007");
    conto("00403", "Agente Due", "ag", "Pisa", "00002", "00007");
    ASSERT_EQ(t.commit(), vmx::OK);
  }
  // Name and city rows hand back the name padded with blanks; trimming lets every list be compared
  // with bare names.
  static QStringList scelte(const ContenutoLista& c) {
    QStringList out;
    for (const RigaRicerca& r : c.righe) out << r.scelta.trimmed();
    return out;
  }
};

TEST_F(Liste, RowsFromTheTypedTextWithTheirLimits) {
  struct Caso {
    ListaRicerca lista;
    const char* digitato;
    int righe;
    const char* prima;
    const char* ultima;
  };
  // With N at 30, "Cliente 1" is no full name, so reading starts at Cliente 10 and stops at 39.
  // "Cliente 05" exists: itself plus 30 reaches 35, and plus 31 in ricerca1 reaches 36. In
  // ricerca7 the 31 rows from "Cliente 38" are 3 customers and then 28 suppliers, hence Fornitore
  // 28.
  const Caso casi[] = {
      // No exact entry: N reads (N + 1 for ricerca1) from where the text stands.
      {ListaRicerca::ricerca2, "", 30, "Cliente 01", "Cliente 30"},
      {ListaRicerca::ricerca2, "Cliente 1", 30, "Cliente 10", "Cliente 39"},
      // A full name: that account first, then N more.
      {ListaRicerca::ricerca2, "Cliente 05", 31, "Cliente 05", "Cliente 35"},
      {ListaRicerca::ricerca2, "cLIENTE 05", 31, "Cliente 05", "Cliente 35"},
      {ListaRicerca::ricerca1, "Cliente 05", 32, "Cliente 05", "Cliente 36"},
      // The kind prefix ends the list at the last customer.
      {ListaRicerca::ricerca2, "Cliente 35", 6, "Cliente 35", "Cliente 40"},
      {ListaRicerca::ricerca2, "zzz", 0, "", ""},
      {ListaRicerca::ricerca3, "Fornitore 39", 2, "Fornitore 39", "Fornitore 40"},
      {ListaRicerca::ricerca8, "Fornitore 39", 2, "Fornitore 39", "Fornitore 40"},
      {ListaRicerca::ricerca5, "Iva", 6, "Iva acquisti", "Mastro prova zz sotto"},
      // Customers and suppliers together, by key 59.
      {ListaRicerca::ricerca7, "Cliente 38", 31, "Cliente 38", "Fornitore 28"},
      // Mastri are skipped and not counted: the sottoconto after 35 of them.
      {ListaRicerca::ricerca6, "Mastro prova", 1, "Mastro prova zz sotto", "Mastro prova zz sotto"},
  };
  for (const Caso& c : casi) {
    testo_ricerca = c.digitato;
    // A leftover choice is planted so that the check below proves the fill clears it.
    scelta_ricerca = "vecchia";
    const ContenutoLista l = riempi_lista_ricerca(c.lista);
    const QStringList s = scelte(l);
    SCOPED_TRACE(nome_lista(c.lista).toStdString() + " '" + c.digitato + "'");
    EXPECT_TRUE(scelta_ricerca.isEmpty());
    // Must stop the test here: first() and last() below need a list of the expected, non-zero
    // size.
    ASSERT_EQ(s.size(), c.righe) << s.join('|').toStdString();
    if (c.righe == 0) {
      EXPECT_EQ(l.selezionata, -1);
      continue;
    }
    EXPECT_EQ(s.first(), c.prima);
    EXPECT_EQ(s.last(), c.ultima);
    EXPECT_EQ(l.selezionata, 0);
  }
}

// The key left behind is the typed text behind a prefix: "c" for customers alone, "cf" for
// customers and suppliers together. Passing it on as typed text would search for "cCli", which is
// why the text is set anew before the second call.
TEST_F(Liste, SearchKeyStaysInTheHandOverBuffer) {
  testo_ricerca = "Cli";
  riempi_lista_ricerca(ListaRicerca::ricerca2);
  EXPECT_EQ(testo_ricerca, "cCli");
  testo_ricerca = "Cli";
  riempi_lista_ricerca(ListaRicerca::ricerca7);
  EXPECT_EQ(testo_ricerca, "cfCli");
}

TEST_F(Liste, NameAndCityRowsDoubleTheAmpersandAndHandBackThePaddedName) {
  // Thirty characters fill the name column exactly, the case in which no padding is added.
  const QString trenta = "Rossi & Figli Costruzioni Srl.";  // 30 characters
  ASSERT_EQ(trenta.size(), 30);
  conto("00501", "B&B Ospitalita", "c", "Lecce", "00001", "00005");
  conto("00502", trenta, "c", "Bari", "00001", "00005");
  testo_ricerca = "B&B";
  ContenutoLista l = riempi_lista_ricerca(ListaRicerca::ricerca2);
  ASSERT_FALSE(l.righe.empty());
  // The name is padded to 30 before the ampersand is doubled: 14 characters and 16 blanks, one
  // more for the second "&", then a separating blank. That makes 17 blanks before the city.
  EXPECT_EQ(l.righe[0].testo, "B&&B Ospitalita" + QString(17, ' ') + "Lecce");
  EXPECT_EQ(l.righe[0].scelta, "B&B Ospitalita" + QString(16, ' '));
  EXPECT_EQ(l.righe[0].codice, "00501");

  testo_ricerca = trenta;
  l = riempi_lista_ricerca(ListaRicerca::ricerca2);
  ASSERT_FALSE(l.righe.empty());
  EXPECT_EQ(l.righe[0].testo, "Rossi && Figli Costruzioni Srl. Bari");
  EXPECT_EQ(l.righe[0].scelta, trenta);

  // Name rows: the name alone.
  testo_ricerca = "B&B";
  l = riempi_lista_ricerca(ListaRicerca::ricerca1);
  EXPECT_EQ(l.righe[0].testo, "B&&B Ospitalita");
  EXPECT_EQ(l.righe[0].scelta, "B&B Ospitalita");
}

// In ricerca2 the same "zzz" finds nothing. Here a selection of -1 comes with two rows, so it does
// not by itself mean an empty list.
TEST_F(Liste, AgentsAreAllListedWhateverIsTypedAndNoneIsSelected) {
  testo_ricerca = "zzz";
  const ContenutoLista l = riempi_lista_ricerca(ListaRicerca::ricerca4);
  EXPECT_EQ(scelte(l), QStringList({"Agente Uno", "Agente Due"}));  // code order
  EXPECT_EQ(l.selezionata, -1);
}

TEST_F(Liste, PrecedingEntriesComeFirstWhenTheParameterAsks) {
  param_lettura.limita_descrizioni_ricerca = 1;
  // N becomes 2: two entries before the typed one, the entry itself and two after make five, and
  // the selection moves to index 2, where the typed name stands.
  param_lettura.max_descrizioni_ricerca = 2;
  testo_ricerca = "Cliente 10";
  const ContenutoLista l = riempi_lista_ricerca(ListaRicerca::ricerca2);
  EXPECT_EQ(scelte(l), QStringList({"Cliente 08", "Cliente 09", "Cliente 10", "Cliente 11", "Cliente 12"}));
  EXPECT_EQ(l.selezionata, 2);
}

TEST_F(Liste, FixedAssetsByDescription) {
  apri_beni_amm();
  ASSERT_EQ(stato_archivio, vmx::OK);
  int n = 0;
  for (const char* d : {"Automezzo", "Computer", "Scaffale"}) {
    RecBeneAmmortizzabile b;
    b.descrizione = d;
    ASSERT_EQ(scrivi(han_ba, QString::number(++n), b, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  // Closed before the list is filled, so the fill cannot lean on an archive the test left open.
  chiudi_beni_amm();
  param_lettura.max_descrizioni_ricerca = 1;
  // "B" falls between Automezzo and Computer, so reading starts at Computer; with N at 1 two rows
  // come back.
  testo_ricerca = "B";
  const ContenutoLista l = riempi_lista_ricerca(ListaRicerca::ricercab);
  EXPECT_EQ(scelte(l), QStringList({"Computer", "Scaffale"}));  // N + 1
}

// A list that cannot be read whole (its positioning or a read in the middle
// failing) is told and offers nothing, never a part as the archive's.
TEST_F(Liste, AFailedReadIsReportedAndTheListOffersNothing) {
  struct Caso {
    const char* chiamata;
    // Calls let through before the fault: 0 fails the first VmxBOF, 1 lets one VmxGet succeed and
    // fails the next.
    int dopo;
  };
  for (const Caso& c : {Caso{"VmxBOF", 0}, Caso{"VmxGet", 1}}) {
    SCOPED_TRACE(c.chiamata);
    msg.mostrati.clear();
    vmx::guasto_simulato(c.chiamata, QString(), vmx::DISCO, c.dopo);
    testo_ricerca = "Cliente 39";
    const ContenutoLista l = riempi_lista_ricerca(ListaRicerca::ricerca2);
    EXPECT_TRUE(scelte(l).isEmpty());
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains("1106"));
  }
  // Nothing clears the fault here, yet the same search gives both rows: a simulated fault strikes
  // once, and a failed fill leaves nothing behind that spoils the next one.
  testo_ricerca = "Cliente 39";
  EXPECT_EQ(scelte(riempi_lista_ricerca(ListaRicerca::ricerca2)), QStringList({"Cliente 39", "Cliente 40"}));
}

}  // namespace
}  // namespace tarvo::test
