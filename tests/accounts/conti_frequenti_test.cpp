/*
 * Checks the list of most-used accounts: how leggi_conti_frequenti orders its rows and picks the
 * selected one, and how scegli_conto_frequente counts a choice and hands the name back in the
 * global scelta_ricerca. The helpers of the fixture store and read the counts directly, opening
 * and closing the archive around their own access.
 */
#include "accounts/conti_frequenti.h"

#include "azienda_prova.h"
#include "core/archivi/procedure.h"

namespace tarvo::test {
namespace {

class Frequenti : public AziendaProva {
 protected:
  static void voce(const QString& codice, double utilizzi) {
    apri_facil();
    RecRicercaFacilitata r;
    r.utilizzi = utilizzi;
    ASSERT_EQ(scrivi(han_ff, codice, r, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_facil();
  }
  static double utilizzi(const QString& codice) {
    apri_facil();
    RecRicercaFacilitata r;
    const bool c = leggi(han_ff, 0, vmx::GET_UGUALE, codice, r) == vmx::OK;
    chiudi_facil();
    // -1 means no entry, which keeps it apart from a stored count of 0.
    return c ? r.utilizzi : -1;
  }
  static QStringList nomi(const ElencoFrequenti& e) {
    QStringList out;
    for (const RigaFrequente& r : e.righe) out << r.nome;
    return out;
  }
};

TEST_F(Frequenti, ListedInCodeOrderWithTheFirstMostUsedSelected) {
  // Stored out of code order and with 9 twice: the rows come back as 00020, 00031, 00047, and the
  // tie goes to 00031 at index 1.
  voce("00047", 9);
  voce("00020", 5);
  voce("00031", 9);
  conto("00031", "Banca & Cassa", "s", {}, "00001", "00005");
  conto("00047", "Spese varie", "s", {}, "00004", "00010");
  // A stale choice, to show that loading the list clears it.
  scelta_ricerca = "vecchia";
  const ElencoFrequenti e = leggi_conti_frequenti();
  EXPECT_TRUE(scelta_ricerca.isEmpty());
  EXPECT_EQ(nomi(e), QStringList({"Abbuoni su vendite", "Banca & Cassa", "Spese varie"}));
  EXPECT_EQ(e.selezionata, 1);
  EXPECT_EQ(e.righe[1].codice, "00031");
  // The name's 13 characters and the 27 blanks make 40; the doubled ampersand adds one more.
  EXPECT_EQ(e.righe[1].testo, "Banca && Cassa" + QString(27, ' ') + "00031");
}

TEST_F(Frequenti, NothingSelectedWhenNoCountIsAboveZeroOrTheListIsEmpty) {
  EXPECT_EQ(leggi_conti_frequenti().selezionata, -1);
  EXPECT_TRUE(leggi_conti_frequenti().righe.empty());
  voce("00011", 0);
  voce("00012", 0);
  const ElencoFrequenti e = leggi_conti_frequenti();
  EXPECT_EQ(e.righe.size(), 2u);
  EXPECT_EQ(e.selezionata, -1);
}

TEST_F(Frequenti, DeletedAccountIsNotShownAndItsEntryStays) {
  voce("00011", 3);
  voce("00099", 7);  // no such account
  const ElencoFrequenti e = leggi_conti_frequenti();
  EXPECT_EQ(nomi(e), QStringList({"Iva acquisti"}));
  // The higher count, 7, belongs to the entry without an account, so the selection falls on the
  // row that is left.
  EXPECT_EQ(e.selezionata, 0);
  EXPECT_EQ(utilizzi("00099"), 7);
}

TEST_F(Frequenti, AChoiceCountsOneAndHandsBackTheTrimmedName) {
  voce("00011", 3);
  voce("00012", 4);
  scegli_conto_frequente("00011", "Iva acquisti");
  EXPECT_EQ(scelta_ricerca, "Iva acquisti");
  EXPECT_EQ(utilizzi("00011"), 4);
  EXPECT_EQ(leggi_conti_frequenti().selezionata, 0);  // equal counts: the first in code order
  scegli_conto_frequente("00011", "Iva acquisti");
  EXPECT_EQ(utilizzi("00011"), 5);

  // An empty code clears the choice and adds to no count.
  scegli_conto_frequente(QString(), QString());
  EXPECT_TRUE(scelta_ricerca.isEmpty());
  EXPECT_EQ(utilizzi("00011"), 5);
  EXPECT_EQ(utilizzi("00012"), 4);
}

TEST_F(Frequenti, ACountThatCannotBeWrittenIsLostWithoutAMessage) {
  voce("00011", 3);
  vmx::guasto_simulato("VmxPut", "ff", vmx::DISCO);
  scegli_conto_frequente("00011", "Iva acquisti");
  EXPECT_EQ(scelta_ricerca, "Iva acquisti");
  EXPECT_EQ(utilizzi("00011"), 3);
  EXPECT_TRUE(msg.mostrati.empty());
}

}  // namespace
}  // namespace tarvo::test
