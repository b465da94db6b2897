// A live company list of the key order of the earlier versions (names
// compared letter by letter), met at the start: where the current order
// would make two of its records one ("Prova srl" and "PROVA SRL", the VAT
// codes "a1" and "A1", "Città" written in two Unicode forms), the file
// keeps its order, the start says which records, each told apart by its
// code or row, and what to do, the choice opens the company chosen (typed
// in other letters too, where it is the only one so named) and the
// deletion of one company's year never touches the other's files; once
// they differ in more, the next start converts the file.
#include <QFile>

#include "ambiente_manutenzione.h"
#include "maintenance/cancellazione.h"
#include "support/ordine_precedente.h"
#include "support/righe_sqlite.h"

namespace tarvo::test {
namespace {

struct CasoElenco {
  const char* nome;
  const char* altra;      // the name of the company AC beside "Prova srl" (AB)
  const char* codici[2];  // the VAT codes of the slots 23 and 24
  const char* nominati;   // what the start names; empty: the file converted unasked
};

void PrintTo(const CasoElenco& c, std::ostream* os) { *os << c.nome; }

class ElencoOrdinePrecedente : public Manutenzione, public ::testing::WithParamInterface<CasoElenco> {
 protected:
  static QByteArray versione() {
    return QByteArray::fromHex(righe_sqlite(dir_dati + "comune.db", "PRAGMA user_version").value(0).toLatin1());
  }
  // What the start said of files it did not convert.
  QStringList non_convertiti() const {
    QStringList out;
    for (const auto& m : msg.mostrati)
      if (m.testo.contains("non è stato convertito al nuovo ordine dei nomi")) out << m.testo;
    return out;
  }
  // The program closed and started again, as far as the company list.
  void avvia() {
    vmx::chiudi_tutto();
    msg.mostrati.clear();
    ASSERT_TRUE(apri_archivi_globali());
  }
  bool esiste(const QString& file) const { return QFile::exists(dir_dati + file); }
  // Year 2025 of the company named `nome` (code `altra`) deleted, both
  // questions answered Yes: its files go, those of "Prova srl" stay whole.
  void cancella_solo(const QString& nome, const QString& altra) {
    msg.rispondi(RISPOSTA_SI);
    msg.rispondi(RISPOSTA_SI);
    EXPECT_EQ(cancella_anno_azienda({nome, "2025", aziende_cancellabili(), {"2025"}},
                                    [](const QString&) { return true; }),
              EsitoCancellazione::Fatta);
    EXPECT_FALSE(esiste("2025" + altra + ".db"));
    EXPECT_FALSE(esiste(altra + ".db"));
    EXPECT_TRUE(esiste("2025" + codice + ".db"));
    EXPECT_TRUE(esiste(codice + ".db"));
    EXPECT_EQ(nome_azienda(codice), "Prova srl");
    EXPECT_EQ(nome_azienda(altra), "");
  }
};

TEST_P(ElencoOrdinePrecedente, NoCompanyIsTakenForAnother) {
  const CasoElenco c = GetParam();
  QString ac, ad;
  ASSERT_EQ(crea_azienda({"Altra srl", "Via Po 2", "Torino", "", "2025"}, &ac), EsitoCreazione::Creata);
  ASSERT_EQ(crea_azienda({"Terza srl", "Via Po 3", "Torino", "", "2025"}, &ad), EsitoCreazione::Creata);
  ASSERT_EQ(ac, "AC");
  rinomina_azienda(ac, c.altra);
  ASSERT_NO_FATAL_FAILURE(codice_iva("23", c.codici[0]));
  ASSERT_NO_FATAL_FAILURE(codice_iva("24", c.codici[1]));
  vmx::chiudi_tutto();
  ASSERT_TRUE(al_ordine_precedente_come_scritti(dir_dati + "comune.db"));
  ASSERT_EQ(versione(), "0");

  ASSERT_NO_FATAL_FAILURE(avvia());
  const QString nominati = QString::fromUtf8(c.nominati);
  const QStringList detti = non_convertiti();
  if (nominati.isEmpty()) {
    EXPECT_TRUE(detti.isEmpty()) << detti.join('\n').toStdString();
    EXPECT_EQ(versione(), "1");
  } else {
    ASSERT_EQ(detti.size(), 1);
    const QString d = detti[0];
    EXPECT_TRUE(d.startsWith("Il file " + QDir::toNativeSeparators(dir_dati + "comune.db") +
                             " non è stato convertito al nuovo ordine dei nomi, che non distingue le lettere maiuscole "
                             "dalle minuscole (neppure quelle accentate): con esso diventerebbero uno solo\n" +
                             nominati + ".\nIl file continua a funzionare con l'ordine precedente, nel quale restano "
                                        "distinti. Per completare la conversione cambiare il nome (o il codice) di "
                                        "uno dei due, o di tutti tranne uno dove sono più di due, in modo che non "
                                        "differiscano solo per maiuscole e minuscole: al prossimo avvio del "
                                        "programma il file sarà convertito."))
        << d.toStdString();
    EXPECT_EQ(versione(), "0");
  }

  // The choice opens the company chosen (told nothing more), each VAT code
  // finds its own slot.
  ASSERT_TRUE(conferma_scelta(c.altra, "2025", {}));
  EXPECT_EQ(cod_azienda, ac);
  EXPECT_EQ(dataz_lettura.ragione_sociale, c.altra);
  EXPECT_EQ(non_convertiti(), detti);
  EXPECT_EQ(slot_iva(c.codici[0]), "23");
  EXPECT_EQ(slot_iva(c.codici[1]), "24");
  ASSERT_NO_FATAL_FAILURE(avvia());
  EXPECT_EQ(non_convertiti(), detti) << "told again at each start";
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  EXPECT_EQ(cod_azienda, codice);
  // A name typed in other letters finds the only company so named, on a
  // kept list as on a converted one; where two names differ only so, none.
  ASSERT_TRUE(conferma_scelta("TERZA SRL", "2025", {}));
  EXPECT_EQ(cod_azienda, ad);
  const bool due = QString(c.altra) == "PROVA SRL";
  EXPECT_EQ(conferma_scelta("prova SRL", "2025", {}), !due);
  EXPECT_EQ(cod_azienda, due ? ad : codice);

  // The year of AC deleted from a third company: AC goes, AB stays whole.
  ASSERT_NO_FATAL_FAILURE(avvia());
  ASSERT_TRUE(conferma_scelta("Terza srl", "2025", {}));
  EXPECT_EQ(anni_cancellabili(c.altra, 418), QStringList({"2025"}));
  cancella_solo(c.altra, ac);

  // With AC gone and the VAT code changed, the next start converts the file:
  // the names are found in other letters.
  ASSERT_NO_FATAL_FAILURE(codice_iva("24", "c1"));
  ASSERT_NO_FATAL_FAILURE(avvia());
  EXPECT_TRUE(non_convertiti().isEmpty());
  EXPECT_EQ(versione(), "1");
  ASSERT_TRUE(conferma_scelta("PROVA SRL", "2025", {}));
  EXPECT_EQ(cod_azienda, codice);
  EXPECT_EQ(slot_iva(QString(c.codici[0]).toUpper()), "23");
  EXPECT_EQ(slot_iva("C1"), "24");
}

// A list of the current order that holds two names in other letters all the
// same (written by a version that converted such a list): the choice and the
// deletion take the company written as chosen, never the first the key
// finds; a name that is neither (typed in other letters again) finds none.
TEST_F(ElencoOrdinePrecedente, AListConvertedWithNamesInOtherLettersStillTellsThemApart) {
  QString ac, ad;
  ASSERT_EQ(crea_azienda({"Altra srl", "Via Po 2", "Torino", "", "2025"}, &ac), EsitoCreazione::Creata);
  ASSERT_EQ(crea_azienda({"Terza srl", "Via Po 3", "Torino", "", "2025"}, &ad), EsitoCreazione::Creata);
  rinomina_azienda(ac, "PROVA SRL");
  ASSERT_NO_FATAL_FAILURE(avvia());
  ASSERT_EQ(versione(), "1");
  ASSERT_TRUE(conferma_scelta("PROVA SRL", "2025", {}));
  EXPECT_EQ(cod_azienda, ac);
  ASSERT_NO_FATAL_FAILURE(avvia());
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  EXPECT_EQ(cod_azienda, codice);
  ASSERT_NO_FATAL_FAILURE(avvia());
  EXPECT_FALSE(conferma_scelta("prova SRL", "2025", {}));
  ASSERT_TRUE(conferma_scelta("Terza srl", "2025", {}));
  EXPECT_TRUE(anni_cancellabili("prova SRL", 418).isEmpty());
  EXPECT_EQ(anni_cancellabili("PROVA SRL", 418), QStringList({"2025"}));
  cancella_solo("PROVA SRL", ac);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ElencoOrdinePrecedente,
    ::testing::Values(
        CasoElenco{"NomiECodiciInAltreLettere", "PROVA SRL", {"a1", "A1"},
                   "i codici iva \"A1\" (riga 25) e \"a1\" (riga 24);\nle aziende \"PROVA SRL\" (codice AC) e \"Prova srl\" (codice AB)"},
        CasoElenco{"NomiInAltreLettere", "PROVA SRL", {"a1", "b1"},
                   "le aziende \"PROVA SRL\" (codice AC) e \"Prova srl\" (codice AB)"},
        CasoElenco{"CodiciInAltreLettere", "PROVA SPA", {"a1", "A1"}, "i codici iva \"A1\" (riga 25) e \"a1\" (riga 24)"},
        // "Città" written with its accented letter, and with a plain letter
        // and the accent after it: alike on the screen, told apart by row.
        CasoElenco{"CodiciInDueFormeUnicode", "PROVA SPA", {"Citt\u00e0", "Citta\u0300"},
                   "i codici iva \"Citta\u0300\" (riga 25) e \"Citt\u00e0\" (riga 24)"},
        CasoElenco{"NomiECodiciDiversi", "PROVA SPA", {"a1", "b1"}, ""}),
    [](const ::testing::TestParamInfo<CasoElenco>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
