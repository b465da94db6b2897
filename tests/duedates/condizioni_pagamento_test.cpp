/*
 * Checks how payment conditions are stored, listed and deleted, and which due dates they lead to.
 * Most tests go through inserisci_condizione and elimina_condizione, then compare the outcome
 * returned, the keys left in the archive and the messages shown. Records that need a chosen key
 * are written directly, past the checks of the insert. Simulated faults show that a failed read or
 * commit changes nothing. The last test follows the whole path: a condition is stored, a customer
 * names it by its description, an invoice generates instalments and these are read back from the
 * ledger.
 */
#include <functional>

#include "ambiente_scadenze.h"
#include "core/archivi/procedure.h"
#include "core/servizi/scadenze.h"
#include "duedates/condizioni_pagamento.h"

namespace tarvo {
namespace {

using test::ArchiviScadenze;

class Condizioni : public ArchiviScadenze {
 protected:
  // Stores a condition directly, with no check on key or description, so a test can set up gaps in
  // the keys or the last key allowed.
  static void con_chiave(const char* chiave, const char* descrizione) {
    vmx::Handle h = 0;
    apri(20, h);
    RecCodicePagamento r;
    r.descrizione = QString::fromUtf8(descrizione);
    r.tipo = QStringLiteral("rd");
    r.numero_rate = 1;
    metti(h, QString::fromLatin1(chiave), r);
    vmx::VmxClose(h);
  }
  static QStringList chiavi_condizioni() {
    vmx::Handle h = 0;
    apri(20, h);
    const QStringList out = chiavi(h);
    vmx::VmxClose(h);
    return out;
  }
  static DatiCondizione dati(const char* descrizione) {
    DatiCondizione d;
    d.descrizione = QString::fromUtf8(descrizione);
    return d;
  }
  // leggi_condizione leaves the record it finds in the shared cpag_lettura. The copy returned here
  // stays as it is when a later read changes that buffer.
  static RecCodicePagamento letta(const char* descrizione) {
    EXPECT_TRUE(leggi_condizione(QString::fromUtf8(descrizione))) << descrizione;
    return cpag_lettura;
  }
};

TEST_F(Condizioni, NewKeyIsOneAboveTheHighestInUse) {
  EXPECT_EQ(inserisci_condizione(dati("prima")), EsitoCondizione::Fatto);
  EXPECT_EQ(chiavi_condizioni(), QStringList{QStringLiteral("0001")});

  // Keys 0003 and 0004 are left free on purpose: the next insert must give 0006 and not fill the
  // gap.
  con_chiave("0002", "seconda");
  con_chiave("0005", "quinta");
  EXPECT_EQ(inserisci_condizione(dati("sesta")), EsitoCondizione::Fatto);
  EXPECT_EQ(chiavi_condizioni().last(), QStringLiteral("0006"));
  EXPECT_EQ(elimina_condizione(QStringLiteral("sesta")), EsitoCondizione::Fatto);
  // Once 0006 is deleted the highest key is 0005 again, so 0006 is given a second time: the new
  // key comes from the records present, not from a counter that only grows.
  EXPECT_EQ(inserisci_condizione(dati("di nuovo sesta")), EsitoCondizione::Fatto);
  EXPECT_EQ(chiavi_condizioni(),
            (QStringList{QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0005"), QStringLiteral("0006")}));
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(Condizioni, PastTheLastKeyTheInsertIsRefusedWithAMessage) {
  con_chiave("2000", "ultima");
  // Keys 0001 to 1999 are free here, yet the insert is refused, because only the highest key
  // counts.
  EXPECT_EQ(inserisci_condizione(dati("una di troppo")), EsitoCondizione::ChiaviEsaurite);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.contains(QStringLiteral("2000")));
  EXPECT_EQ(chiavi_condizioni(), QStringList{QStringLiteral("2000")});
}

TEST_F(Condizioni, RefusalsWriteNothing) {
  con_chiave("0001", "30 gg. d.f.");
  // Blanks alone count as a missing description. At most one of the three August choices may be
  // set, so each pair is tried, and then all three together with solo_descrizione, which does not
  // lift the refusal.
  struct Caso {
    const char* descrizione;
    bool fine_mese, salta, dicembre, solo_descrizione;
    EsitoCondizione esito;
    const char* messaggio;
    const char* titolo;
  } casi[] = {
      {"", false, false, false, false, EsitoCondizione::DescrizioneMancante, "Non è stata inserita la descrizione", "Errore"},
      {"   ", false, false, false, false, EsitoCondizione::DescrizioneMancante, "Non è stata inserita la descrizione", "Errore"},
      {"30 gg. d.f.", false, false, false, false, EsitoCondizione::DescrizioneDoppia, "Descrizione già registrata", "Errore"},
      {"a", true, true, false, false, EsitoCondizione::AgostoMultiplo, "Per il mese di Agosto può essere selezionata solo una condizione", ""},
      {"b", true, false, true, false, EsitoCondizione::AgostoMultiplo, "Per il mese di Agosto può essere selezionata solo una condizione", ""},
      {"c", false, true, true, false, EsitoCondizione::AgostoMultiplo, "Per il mese di Agosto può essere selezionata solo una condizione", ""},
      {"d", true, true, true, true, EsitoCondizione::AgostoMultiplo, "Per il mese di Agosto può essere selezionata solo una condizione", ""},
  };
  for (const Caso& c : casi) {
    // Cleared for each case, so that the size of 1 below means exactly one message for this
    // refusal.
    msg.mostrati.clear();
    DatiCondizione d = dati(c.descrizione);
    d.agosto_fine_mese = c.fine_mese;
    d.salta_agosto = c.salta;
    d.agosto_dicembre_15 = c.dicembre;
    d.solo_descrizione = c.solo_descrizione;
    EXPECT_EQ(inserisci_condizione(d), c.esito) << c.descrizione;
    ASSERT_EQ(msg.mostrati.size(), 1u) << c.descrizione;
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    EXPECT_EQ(msg.mostrati[0].titolo, QString::fromUtf8(c.titolo));
  }
  EXPECT_EQ(chiavi_condizioni(), QStringList{QStringLiteral("0001")});
}

TEST_F(Condizioni, StoredFieldsFollowTheChoices) {
  DatiCondizione d = dati("solo descrizione");
  // With solo_descrizione set, the type, the instalments, the day and the August choice given
  // below must all be stored empty or as 0.
  d.solo_descrizione = true;
  d.tipo = QStringLiteral("rb");
  d.numero_rate = 3;
  d.giorno_scadenza = 30;
  d.salta_agosto = true;
  ASSERT_EQ(inserisci_condizione(d), EsitoCondizione::Fatto);
  RecCodicePagamento r = letta("solo descrizione");
  EXPECT_TRUE(r.tipo.isEmpty());
  EXPECT_EQ(r.numero_rate + r.mesi_prima_rata + r.giorno_scadenza + r.regola_agosto + r.salta_agosto, 0);

  d = dati("a vista rb");
  d.tipo = QStringLiteral("rb");
  // No instalments means payment at sight, but the months are stored all the same.
  d.numero_rate = 0;
  d.mesi_prima_rata = 3;
  d.agosto_dicembre_15 = true;
  ASSERT_EQ(inserisci_condizione(d), EsitoCondizione::Fatto);
  r = letta("a vista rb");
  EXPECT_EQ(r.tipo, QStringLiteral("rb"));
  EXPECT_EQ(r.numero_rate, 0);
  EXPECT_EQ(r.mesi_prima_rata, 3);
  // The August choices end up in two fields: agosto_dicembre_15 is stored as 2 in regola_agosto
  // and leaves salta_agosto at 0.
  EXPECT_EQ(r.regola_agosto, 2);
  EXPECT_EQ(r.salta_agosto, 0);

  // The list comes sorted by description, not in the order of entry: "solo descrizione" was stored
  // first.
  EXPECT_EQ(elenco_condizioni(), (QStringList{QStringLiteral("a vista rb"), QStringLiteral("solo descrizione")}));
}

TEST_F(Condizioni, DeletionRemovesTheConditionFoundNeverTheOneInTheBuffer) {
  con_chiave("0001", "uno");
  con_chiave("0002", "due");
  // Leaves "uno" in the shared read buffer, so a deletion that relied on that buffer would remove
  // the wrong record.
  ASSERT_TRUE(leggi_condizione(QStringLiteral("uno")));
  EXPECT_EQ(elimina_condizione(QStringLiteral("due")), EsitoCondizione::Fatto);
  EXPECT_EQ(chiavi_condizioni(), QStringList{QStringLiteral("0001")});

  // Gone meanwhile (another station): nothing else is deleted.
  EXPECT_EQ(elimina_condizione(QStringLiteral("due")), EsitoCondizione::NonFatto);
  EXPECT_EQ(chiavi_condizioni(), QStringList{QStringLiteral("0001")});
}

TEST_F(Condizioni, DeletingAConditionThatAccountsNameAsksFirst) {
  con_chiave("0001", "30 gg. d.f.");
  // One customer and one supplier name the condition, and the question must count both, hence "2
  // conti".
  conto("00050", "VERDI SNC", "c", "30 gg. d.f.");
  conto("00201", "ALTRO FORNITORE", "f", "30 gg. d.f.");
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(elimina_condizione(QStringLiteral("30 gg. d.f.")), EsitoCondizione::Rinunciato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].stile, 36);
  EXPECT_TRUE(msg.mostrati[0].testo.contains(QStringLiteral("2 conti")));
  EXPECT_EQ(chiavi_condizioni(), QStringList{QStringLiteral("0001")});

  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(elimina_condizione(QStringLiteral("30 gg. d.f.")), EsitoCondizione::Fatto);
  EXPECT_TRUE(chiavi_condizioni().isEmpty());
}

TEST_F(Condizioni, AFailedAddLeavesNothing) {
  // The fault hits the commit, after the insert has done its work, so an empty archive shows that
  // the record was undone.
  vmx::guasto_simulato(QStringLiteral("commit"), QString(), vmx::DISCO);
  EXPECT_EQ(inserisci_condizione(dati("nuova")), EsitoCondizione::NonFatto);
  EXPECT_TRUE(chiavi_condizioni().isEmpty());
  EXPECT_FALSE(msg.mostrati.empty());
}

// What cannot be read refuses: the accounts that may name the condition
// (its deletion), the description that may be stored already and the
// highest key in use (its insert), the list read in part. Each failed read
// is told; nothing is deleted or stored.
TEST_F(Condizioni, AReadThatFailsRefusesTheDeletionAndTheInsert) {
  con_chiave("0001", "30 gg. d.f.");
  conto("00050", "VERDI SNC", "c");
  conto("00051", "BIANCHI SNC", "c", "30 gg. d.f.");
  conto("00052", "NERI SNC", "c");
  struct Caso {
    const char* nome;
    const char* tabella;
    // Number of reads of the table that succeed before the one that fails. On cpag, 0 stops the
    // insert at the search for a duplicate description, while 1 lets that search pass and stops it
    // at the read of the highest key.
    int dopo;
    std::function<bool()> rifiutato;
  };
  const Caso casi[] = {
      {"eliminazione, piano dei conti", "pc", 1,
       [] { return elimina_condizione(QStringLiteral("30 gg. d.f.")) == EsitoCondizione::NonFatto; }},
      {"inserimento, descrizione", "cpag", 0,
       [] { return inserisci_condizione(dati("30 gg. d.f.")) == EsitoCondizione::NonFatto; }},
      {"inserimento, ultima chiave", "cpag", 1,
       [] { return inserisci_condizione(dati("60 gg. d.f.")) == EsitoCondizione::NonFatto; }},
      {"elenco", "cpag", 0, [] { return elenco_condizioni().isEmpty(); }},
  };
  for (const Caso& c : casi) {
    for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
      SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(stato));
      msg.mostrati.clear();
      // A yes is ready, so a deletion that went on to ask its question in spite of the failed read
      // would really delete, and the check on the keys would show it.
      msg.rispondi(RISPOSTA_SI);
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QString::fromLatin1(c.tabella), stato, c.dopo);
      EXPECT_TRUE(c.rifiutato());
      EXPECT_EQ(chiavi_condizioni(), QStringList{QStringLiteral("0001")});
      ASSERT_FALSE(msg.mostrati.empty());
      EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("Operazione: lettura dati")));
      // An answer left unused and a fault that did not fire must not carry over to the next case.
      msg.risposte.clear();
      vmx::nessun_guasto();
    }
  }
  // Read whole: the list, and the deletion after the question.
  EXPECT_EQ(elenco_condizioni(), QStringList{QStringLiteral("30 gg. d.f.")});
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(elimina_condizione(QStringLiteral("30 gg. d.f.")), EsitoCondizione::Fatto);
  EXPECT_TRUE(chiavi_condizioni().isEmpty());
}

// The conditions entered here give the due dates of the invoices registered
// afterwards.
TEST_F(Condizioni, DueDatesOfTheConditionsEntered) {
  // Each case gives a condition, the invoice date and total, the instalments expected and the
  // ledger they go to. In the first, 25/01 plus one month is 25/02, and the next 10th is 10/03. In
  // the second, 100 in three parts leaves a cent over, which goes to the first: 33.34, 33.33,
  // 33.33. In the third, day 30 stands for the end of the month, so the dates are 31/01 and 29/02
  // in a leap year.
  struct Caso {
    const char* tipo;
    int rate, mesi, giorno;
    bool fine_mese, salta, dicembre;
    const char* data;
    double totale;
    std::vector<std::pair<const char*, double>> attese;
    Scadenzario registro;
  } casi[] = {
      {"rd", 2, 1, 10, false, false, false, "20240125", 1000, {{"20240310", 500}, {"20240410", 500}}, Scadenzario::ClientiRd},
      {"rd", 3, 1, 0, false, false, false, "20240315", 100,
       {{"20240415", 33.34}, {"20240515", 33.33}, {"20240615", 33.33}}, Scadenzario::ClientiRd},
      {"rb", 2, 1, 30, false, false, false, "20231231", 200, {{"20240131", 100}, {"20240229", 100}}, Scadenzario::ClientiRb},
      {"rd", 3, 2, 0, false, true, false, "20240615", 300,
       {{"20240915", 100}, {"20241015", 100}, {"20241115", 100}}, Scadenzario::ClientiRd},
      {"rd", 2, 1, 30, false, false, true, "20240710", 200, {{"20240915", 100}, {"20241031", 100}}, Scadenzario::ClientiRd},
      {"rd", 2, 1, 0, true, false, false, "20240720", 200, {{"20240831", 100}, {"20240930", 100}}, Scadenzario::ClientiRd},
      {"rb", 0, 1, 0, false, false, false, "20240720", 200, {{"20240720", 200}}, Scadenzario::ClientiRb},
      {"rb", 3, 1, 0, false, false, false, "20240720", -50, {{"20240720", -50}}, Scadenzario::ClientiRd},
  };
  int n = 0;
  for (const Caso& c : casi) {
    ++n;
    // Kept in a variable because its bytes are used twice: for the condition and for the account
    // that must name it with the same text.
    const QByteArray descrizione = QStringLiteral("condizione %1").arg(n).toUtf8();
    DatiCondizione d = dati(descrizione.constData());
    d.tipo = QString::fromLatin1(c.tipo);
    d.numero_rate = c.rate;
    d.mesi_prima_rata = c.mesi;
    d.giorno_scadenza = c.giorno;
    d.agosto_fine_mese = c.fine_mese;
    d.salta_agosto = c.salta;
    d.agosto_dicembre_15 = c.dicembre;
    ASSERT_EQ(inserisci_condizione(d), EsitoCondizione::Fatto);
    // Each case has its own customer, 00601 and up. The entries of earlier cases stay in the
    // ledgers, and the scan below picks out its own by this code.
    const QString codice = QStringLiteral("%1").arg(600 + n, 5, 10, QLatin1Char('0'));
    const QByteArray nome = QStringLiteral("CLIENTE %1").arg(n).toUtf8();
    conto(qPrintable(codice), nome.constData(), "c", descrizione.constData());
    ASSERT_TRUE(
        scadenze_generate(QString::fromUtf8(nome), c.totale, QStringLiteral("100001"), QString::fromLatin1(c.data)));

    const RegistroScadenze& reg = registro_scadenze(c.registro);
    reg.apri();
    std::vector<std::pair<QString, double>> trovate;
    scorri_scadenze(c.registro, QStringLiteral("20000101"), [&](const VoceScadenza& v) {
      if (v.codice_parte == codice) trovate.emplace_back(v.data_scadenza, v.importo);
      return true;
    });
    reg.chiudi();
    // Fatal, because the loop below indexes both lists with the same position.
    ASSERT_EQ(trovate.size(), c.attese.size()) << n;
    for (size_t i = 0; i < trovate.size(); ++i) {
      EXPECT_EQ(trovate[i].first, QString::fromLatin1(c.attese[i].first)) << n;
      EXPECT_DOUBLE_EQ(trovate[i].second, c.attese[i].second) << n;
    }
  }
}

}  // namespace
}  // namespace tarvo
