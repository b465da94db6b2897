// The company data: saved as typed with the slot's flags and password, the
// name refused when blank or another company's, asked about when it differs
// only in case or accents, and nothing changed by a failed rewrite.
#include "ambiente_manutenzione.h"
#include "maintenance/dati_aziendali.h"

namespace tarvo::test {
namespace {

// Exercises the saving of the company's name, address, city and tax number against a real slot
// record. The fixture gives the slot a password and registers a second company, so each test
// starts with data that must survive and a name that is already taken. Results are checked in two
// places, the record read back through slot() and the copy in dataz_lettura, because a save has to
// change both and a refusal neither.
class DatiAziendali : public Manutenzione {
 protected:
  // The record is read before it is written, since the write replaces it whole and would otherwise
  // blank the other fields. Messages and beeps are reset last, so that whatever the setup itself
  // caused is not counted by a test.
  void SetUp() override {
    Manutenzione::SetUp();
    RecAzienda r;
    ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, codice, r), vmx::OK);
    r.password = "segreta";
    ASSERT_EQ(scrivi(han_dataz, codice, r, vmx::PUT_SOSTITUISCI), vmx::OK);
    ASSERT_EQ(crea_azienda({"Rossi Mario", "", "", "", "2025"}), EsitoCreazione::Creata);
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  // Reads the archive itself, not dataz_lettura. EXPECT is used because ASSERT cannot return from
  // a function that gives back a value.
  RecAzienda slot() const {
    RecAzienda r;
    EXPECT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, codice, r), vmx::OK);
    return r;
  }
};

TEST_F(DatiAziendali, SavesWhatIsTypedAndKeepsFlagsAndPassword) {
  const DatiAzienda caricati = carica_dati_azienda();
  EXPECT_EQ(caricati.ragione_sociale, "Prova srl");
  EXPECT_EQ(caricati.citta, "Bologna");
  struct Caso {
    const char* nome;
    DatiAzienda dati;
  } casi[] = {
      {"invariati", caricati},
      {"nome nuovo, campi vuoti", {"Prova Due srl", "", "", ""}},
      {"spazi in testa", {"  Prova Tre srl", "Via Po 2 ", "Roma", "IT01234567890"}},
  };
  // The rows run in sequence on one slot. Empty fields must overwrite the stored ones, and the
  // expected values are the raw input, so trimming "  Prova Tre srl" or "Via Po 2 " would fail.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Reloaded at each pass, because the previous row may have renamed the company: the third row
    // starts from "Prova Due srl", not "Prova srl".
    const QString caricato = carica_dati_azienda().ragione_sociale;
    EXPECT_EQ(salva_dati_azienda(c.dati, caricato), EsitoDatiAzienda::Salvati);
    const RecAzienda r = slot();
    EXPECT_EQ(r.ragione_sociale, c.dati.ragione_sociale);
    EXPECT_EQ(r.indirizzo, c.dati.indirizzo);
    EXPECT_EQ(r.citta, c.dati.citta);
    EXPECT_EQ(r.partita_iva, c.dati.partita_iva);
    EXPECT_EQ(r.password, "segreta");
    EXPECT_EQ(r.slot_usato, 1);
    EXPECT_EQ(r.attiva, 1);
    EXPECT_EQ(dataz_lettura.ragione_sociale, c.dati.ragione_sociale);
    EXPECT_EQ(dataz_lettura.password, "segreta");
    EXPECT_TRUE(msg.mostrati.empty());
  }
}

TEST_F(DatiAziendali, RefusalsAndTheQuestionOfCaseOrAccents) {
  struct Caso {
    const char* nome;
    const char* ragione_sociale;
    // Zero means that no question is expected: the row then wants style 48 and one beep, otherwise
    // style 292 and none.
    int risposta;
    EsitoDatiAzienda esito;
    const char* messaggio;
    const char* salvato;
  } casi[] = {
      {"vuoto", "", 0, EsitoDatiAzienda::NomeMancante, "La ragione sociale non è stata inserita", "Prova srl"},
      {"solo spazi", "   ", 0, EsitoDatiAzienda::NomeMancante, "La ragione sociale non è stata inserita", "Prova srl"},
      {"di un'altra", "ROSSI MARIO", 0, EsitoDatiAzienda::NomeEsistente, "Ragione sociale già registrata",
       "Prova srl"},
      {"maiuscole, No", "PROVA SRL", RISPOSTA_NO, EsitoDatiAzienda::NonConfermato,
       "La ragione sociale differisce solo per maiuscole, minuscole o accenti. Confermare la variazione?",
       "Prova srl"},
      {"maiuscole, Sì", "PROVA SRL", RISPOSTA_SI, EsitoDatiAzienda::Salvati,
       "La ragione sociale differisce solo per maiuscole, minuscole o accenti. Confermare la variazione?",
       "PROVA SRL"},
  };
  // The accepted row has to stay last, as it leaves "PROVA SRL" in the slot while the rows before
  // it expect "Prova srl".
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    msg.beeps = 0;
    if (c.risposta) msg.rispondi(c.risposta);
    const RecAzienda prima = dataz_lettura;
    EXPECT_EQ(salva_dati_azienda({c.ragione_sociale, "Via Nuova", "Milano", ""}, "Prova srl"), c.esito);
    // Fatal on purpose, since the next lines index the first message.
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, c.messaggio);
    EXPECT_EQ(msg.mostrati[0].stile, c.risposta ? 292 : 48);
    EXPECT_EQ(msg.beeps, c.risposta ? 0 : 1);
    EXPECT_EQ(slot().ragione_sociale, c.salvato);
    if (c.esito != EsitoDatiAzienda::Salvati) {
      EXPECT_EQ(slot().indirizzo, "Via Roma 1");
      EXPECT_EQ(dataz_lettura.ragione_sociale, prima.ragione_sociale);
    }
  }
}

TEST_F(DatiAziendali, AFailedRewriteChangesNothing) {
  carica_dati_azienda();
  // Only the write of the list fails, so the new name passes its checks first and the kept record
  // must still show the old data.
  vmx::guasto_simulato("VmxPut", "dataz", vmx::DISCO);
  EXPECT_EQ(salva_dati_azienda({"Prova Nuova srl", "Via Po", "Roma", ""}, "Prova srl"), EsitoDatiAzienda::Fallito);
  EXPECT_GE(msg.beeps, 1);
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
  EXPECT_EQ(dataz_lettura.indirizzo, "Via Roma 1");
  EXPECT_EQ(slot().ragione_sociale, "Prova srl");
}

// The name looked up before or inside the registration cannot be read (a
// damaged page, a database held by another station): a name that could not
// be checked is not free. Refused, told once, nothing changed, whether the
// name is another company's or nobody's.
TEST_F(DatiAziendali, ANameThatCannotBeLookedUpIsRefused) {
  carica_dati_azienda();
  const struct {
    const char* nome;
    int dopo;  // the look-up before the registration, or the one inside it
  } casi[] = {{"ROSSI MARIO", 0}, {"Prova Nuova srl", 0}, {"Prova Nuova srl", 1}};
  for (const auto& c : casi)
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << c.nome << ", stato " << st << ", lettura " << c.dopo + 1);
      msg.mostrati.clear();
      // With c.dopo at 0 the first read of the list fails; at 1 that one succeeds and the second
      // fails.
      vmx::guasto_simulato("VmxGet", "dataz", st, c.dopo);
      EXPECT_EQ(salva_dati_azienda({c.nome, "Via Po", "Roma", ""}, "Prova srl"), EsitoDatiAzienda::Fallito);
      // Cleared before slot() reads the same archive below.
      vmx::nessun_guasto();
      int detti = 0;
      for (const auto& m : msg.mostrati) detti += m.testo.contains("Posizione:  447") ? 1 : 0;
      EXPECT_EQ(detti, 1);
      // Holds for "ROSSI MARIO" too, which really is registered: a failed read must not be told as
      // a duplicate.
      EXPECT_FALSE(std::any_of(msg.mostrati.begin(), msg.mostrati.end(),
                               [](const auto& m) { return m.testo == "Ragione sociale già registrata"; }));
      EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
      EXPECT_EQ(slot().ragione_sociale, "Prova srl");
      EXPECT_EQ(slot().indirizzo, "Via Roma 1");
    }
}

}  // namespace
}  // namespace tarvo::test
