/*
 * Checks adding accounts to the most-used list by name, removing them and creating its archive.
 * The tests compare what the functions return with what is stored, read back through utilizzi,
 * since the result tells the caller whether the entry was written or is gone. Simulated faults
 * make a write or a delete fail.
 */
#include <gtest/gtest.h>

#include "accounts/elenco_facil.h"
#include "piano_prova.h"

namespace tarvo::test {
namespace {

class ElencoFacil : public PianoProva {
 protected:
  void SetUp() override {
    PianoProva::SetUp();
    // Archive 33 holds the list and must exist before the helpers open it.
    crea(33, ff_lettura);
    metti({"00003", "Cassa", "s", "p", "00001", "000010000200003"});
    metti({"00004", "Banca", "s", "p", "00001", "000010000200004"});
  }
  // The use count of the account's entry, -1 when it has none.
  static double utilizzi(const QString& codice) {
    apri_facil();
    RecRicercaFacilitata r;
    const vmx::Status st = leggi(han_ff, 0, vmx::GET_UGUALE, codice, r);
    chiudi_facil();
    return st == vmx::OK ? r.utilizzi : -1;
  }
  static void voce(const QString& codice, double utilizzi) {
    apri_facil();
    RecRicercaFacilitata r;
    r.utilizzi = utilizzi;
    ASSERT_EQ(scrivi(han_ff, codice, r, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_facil();
  }
};

TEST_F(ElencoFacil, InserisciScriveIlConteggioLettoPerQuelConto) {
  voce("00003", 7);
  // If the insertion trusted this shared record, 99 would be written over the stored 7.
  ff_scrittura.utilizzi = 99;  // left by an earlier choice of another account
  QString nome;
  EXPECT_TRUE(inserisci_conto_facil("Cassa", nome));
  EXPECT_EQ(nome, "Cassa");
  EXPECT_EQ(utilizzi("00003"), 7);  // an account already listed keeps its count
  // Run right after an insertion that read 7, so the 0 shows that no count is carried over.
  EXPECT_TRUE(inserisci_conto_facil("Banca", nome));
  EXPECT_EQ(utilizzi("00004"), 0);  // a new one starts at 0
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(msg.beeps, 0);
}

TEST_F(ElencoFacil, InserisciNomeAssenteOVuotoNonScriveNulla) {
  // Preset to show that an unknown name empties it.
  QString nome = "x";
  EXPECT_FALSE(inserisci_conto_facil("Inesistente", nome));
  EXPECT_EQ(nome, "");
  EXPECT_FALSE(inserisci_conto_facil("", nome));
  EXPECT_EQ(utilizzi("00003"), -1);
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(ElencoFacil, ScritturaFallitaSegnalataENonRegistrata) {
  vmx::guasto_simulato("VmxPut", QString(), vmx::DISCO);
  QString nome;
  EXPECT_FALSE(inserisci_conto_facil("Cassa", nome));
  // The account was found before the write failed, so the name is filled in although the result is
  // false; callers must go by the result.
  EXPECT_EQ(nome, "Cassa");
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains("6001"));
  EXPECT_EQ(utilizzi("00003"), -1);
}

TEST_F(ElencoFacil, EliminaDiceSeLaVoceNonCePiu) {
  voce("00003", 2);
  EXPECT_TRUE(elimina_conto_facil("Cassa"));
  EXPECT_EQ(utilizzi("00003"), -1);
  EXPECT_TRUE(elimina_conto_facil("Cassa"));  // no entry left: the row may go
  // Without an account there is no code to look an entry up by, and the answer is false.
  EXPECT_FALSE(elimina_conto_facil("Inesistente"));

  voce("00004", 1);
  vmx::guasto_simulato("VmxDelete", QString(), vmx::DISCO);
  EXPECT_FALSE(elimina_conto_facil("Banca"));  // the entry is still there: the row stays
  EXPECT_EQ(utilizzi("00004"), 1);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains("6002"));
}

TEST_F(ElencoFacil, CreazioneDellArchivio) {
  // The archives are closed before the file is removed. The second creation finds it there and
  // says so through stato_archivio alone, without a message.
  vmx::chiudi_tutto();
  vmx::VmxKill(nome_archivio(33));
  crea_archivio_facil();
  EXPECT_EQ(stato_archivio, vmx::OK);
  crea_archivio_facil();
  EXPECT_EQ(stato_archivio, vmx::ESISTE);
  EXPECT_TRUE(msg.mostrati.empty());
}

}  // namespace
}  // namespace tarvo::test
