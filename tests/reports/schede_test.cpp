/*
 * Checks the account cards on screen and in print against small journals. righe() stores the
 * movements and figure() the totals kept with an account; the tests read them back through
 * righe_scheda, righe_registrazione and documento_immagine, or print through stampa_schede and
 * compare the pages line by line. A movement is found by its eight-digit key, which here follows
 * its place in the list given to righe(), from 00000001. Dates are yyyymmdd in the data and
 * dd/mm/yyyy in a print request.
 */
#include "reports/schede.h"

#include "ambiente_reports.h"

namespace tarvo {
namespace {

class Schede : public test::ArchiviReport {
 protected:
  const QString regola = QString(96, QChar(0x00AF));
  static const QString& intestazione_colonne() {
    static const QString t =
        QStringLiteral("           Descrizione movimento                          Dare          Avere           Saldo");
    return t;
  }
  // Returns the captured pages, each a list of lines. It expects Intera, which also holds when the
  // filters leave no card, so a test of a refusal must call stampa_schede itself.
  std::vector<QStringList> stampa(RichiestaSchede r) {
    r.azienda = QStringLiteral("DITTA DI PROVA SRL");
    r.anteprima = true;
    EXPECT_EQ(stampa_schede(r), EsitoSchede::Intera);
    return pagine();
  }
};

// The order is by date and, within a date, by key: 00000004 and 00000005 share 1 February and come
// before Seconda, stored earlier as 00000003 but dated 1 March. The start date itself is included.
// An account without lines from that date on gives an empty list, not a missing value.
TEST_F(Schede, TheCardOnScreenListsEveryLineOfTheAccountFromTheDateInKeyOrder) {
  righe({{"00100", "20230110", 10, 0},
         {"00101", "20230115", 99, 0},
         {"00100", "20230301", 0, 5, "000007", "20230228", "Seconda"},
         {"00100", "20230201", 3, 0, "000003", "20230201", "Prima"},
         {"00100", "20230201", 4, 0},
         {"00200", "20230201", 0, 7}});
  const auto r = righe_scheda("00100", "20230201").value();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].riga.descrizione, "Prima");
  EXPECT_EQ(r[0].chiave, "00000004");
  EXPECT_EQ(r[1].chiave, "00000005");
  EXPECT_EQ(r[2].riga.descrizione, "Seconda");
  EXPECT_TRUE(righe_scheda("00100", "20230302").value().empty());
  EXPECT_TRUE(righe_scheda("00999", "20230101").value().empty());
}

// The reading must neither stop at a limit nor run on into 00101, which would give 5004.
TEST_F(Schede, ABusyAccountShowsEveryLineWithoutACut) {
  std::vector<Linea> linee(5003, Linea{"00100", "20230105", 1, 0});
  linee.push_back({"00101", "20230105", 1, 0});
  righe(linee);
  EXPECT_EQ(righe_scheda("00100", "20230101").value().size(), 5003u);
}

// The document number is read as a number: 000012 shows as 12, an empty one and A12 as 0. The
// protocol also loses its zeros, but is blank when empty or 0. A zero amount is blank too.
TEST_F(Schede, CardCellsShowNumbersAndBlankAmountsAsTheListDoes) {
  struct Caso {
    const char* numero;
    const char* protocollo;
    double dare, avere;
    QStringList celle;
  } casi[] = {
      {"000012", "0045", 1234.5, 0, {"05/01/2023", "12", "04/01/2023", "45", "Vendita & C.", "1.234,50", ""}},
      {"", "", 0, 0, {"05/01/2023", "0", "04/01/2023", "", "Vendita & C.", "", ""}},
      {"A12", "0", 0, 7, {"05/01/2023", "0", "04/01/2023", "", "Vendita & C.", "", "7,00"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.numero);
    RecMovContabili m;
    m.data_registrazione = "20230105";
    m.data_documento = "20230104";
    m.numero_documento = c.numero;
    m.protocollo = c.protocollo;
    m.descrizione = "Vendita & C.";
    m.dare = c.dare;
    m.avere = c.avere;
    EXPECT_EQ(celle_scheda(m), c.celle);
  }
}

TEST_F(Schede, ARowListsEveryLineOfItsRegistrationWithTheAccountNames) {
  righe({{"00100", "20230105", 100, 0, {}, {}, {}, {}, "00000077"},
         {"00101", "20230105", 0, 10, {}, {}, {}, {}, "00000078"},
         {"00300", "20230105", 0, 90, {}, {}, {}, {}, "00000077"},
         {"00999", "20230105", 0, 10, {}, {}, {}, {}, "00000077"}});
  // The key is that of the third line, yet the first and fourth come back as well: the call goes
  // from the line to its registration, 00000077, and gathers what shares it.
  const auto r = righe_registrazione("00000003");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].testo, QStringLiteral("Cassa                         ") + "        100,00" + QString(14, ' ') +
                            QString(10, ' ') + "00100");
  EXPECT_EQ(r[1].testo, QStringLiteral("Rossi & Figli                 ") + QString(14, ' ') + "         90,00" +
                            QString(10, ' ') + "00300");
  // An account the chart does not hold: a blank name.
  EXPECT_EQ(r[2].testo.left(30), QString(30, ' '));
  EXPECT_EQ(r[2].codice, "00999");
  EXPECT_TRUE(righe_registrazione("00000099").empty());
}

// fa and ca take their number from the protocol, 0045 becoming 45; fv and cv take the document
// number, 000012 becoming 12. A number of 0 means nothing to hand over: fa without a protocol does
// not fall back on its document number, and an unknown key gives 0 too.
TEST_F(Schede, ADoubleClickHandsOverOnlyInvoicesAndCreditNotesWithANumber) {
  struct Caso {
    const char* tipo;
    const char* numero;
    const char* protocollo;
    int tipo_atteso;
    double numero_atteso;
  } casi[] = {{"fa", "000012", "0045", 1, 45}, {"ca", "000012", "0046", 1, 46}, {"fv", "000012", "", 2, 12},
              {"cv", "000013", "", 2, 13},     {"fa", "000012", "", 1, 0},      {"mg", "000012", "0045", 0, 0}};
  std::vector<Linea> linee;
  for (const Caso& c : casi) {
    Linea l{"00100", "20230105", 1, 0, c.numero};
    l.tipo = c.tipo;
    l.protocollo = c.protocollo;
    linee.push_back(l);
  }
  righe(linee);
  int k = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    const DocumentoImmagine d = documento_immagine(QString::number(++k).rightJustified(8, '0'));
    EXPECT_EQ(d.numero, c.numero_atteso);
    if (c.numero_atteso != 0) {
      EXPECT_EQ(d.tipo, c.tipo_atteso);
    }
  }
  EXPECT_EQ(documento_immagine("00000099").numero, 0);
}

// The first balance starts from the stored 50 plus the 100 of 10 January: 150 - 25,50 = 124,50,
// then + 60 = 184,50. The 999 of the year before and the movement after the end date stay out. The
// period block counts just the two printed rows, 60,00 - 25,50 = 34,50, beside the progressive
// totals, 50 + 160 - 25,50 = 184,50.
TEST_F(Schede, OneCardWithRunningBalanceFromTheOpeningBalanceAndThePeriodTotals) {
  figure("00100", 50, 160, 25.5);
  righe({{"00100", "20221231", 999, 0, "000001", "20221231", "Anno prima"},
         {"00100", "20230110", 100, 0, "000004", "20230109", "Incasso", "mg", {}, "0012"},
         {"00100", "20230201", 0, 25.5, "", "", "Spesa & varie"},
         {"00100", "20230215", 60, 0, "000009", "20230214", "Versamento"},
         {"00100", "20230401", 0, 1, "000010", "20230401", "Dopo la fine"}});
  RichiestaSchede r;
  r.nome_conto = "CASSA";
  r.dalla_data = "01/02/2023";
  r.alla_data = "31/03/2023";
  const auto p = stampa(r);
  ASSERT_EQ(p.size(), 1u);
  const QStringList attese{
      regola,
      "Data: 15/03/2023                      SCHEDA CONTABILE      Dalla data: 01/02/2023      Pag. 1",
      "DITTA DI PROVA SRL                                          Alla  data: 31/03/2023",
      "Conto: Cassa",
      regola,
      "Data reg.    N. e data doc.   Prot.",
      intestazione_colonne(),
      " ",
      // The balance before the start date is carried in the first row.
      "01/02/2023      0 //       ",
      "           Spesa & varie                                                25,50          124,50",
      "15/02/2023      9 14/02/2023       ",
      "           Versamento                                    60,00                         184,50",
      regola,
      "Totali periodo          Saldo iniz. :            50,00",
      "Dare : 60,00            Prog. dare  :           160,00",
      "Avere: 25,50            Prog. Avere :            25,50",
      "Saldo: 34,50            Saldo Finale:           184,50",
      regola,
  };
  EXPECT_EQ(p[0], attese);
}

// From data_apertura on, the balance drops the stored 50, because the ap movement of that day
// brings the same amount in; otherwise the second row would show 110,00.
TEST_F(Schede, FromTheOpeningEntryTheBalanceLeavesOutTheStoredOpeningBalance) {
  figure("00100", 50, 0, 0);
  RecStatoEsercizio stato;
  stato.apertura_patrimoniali = "n";
  stato.data_apertura = "20230102";
  metti(han_ct, "1", stato);
  righe({{"00100", "20230101", 10, 0, "000001", "20230101", "Prima dell'apertura"},
         {"00100", "20230102", 50, 0, "000002", "20230102", "Apertura", "ap"},
         {"00100", "20230103", 5, 0, "000003", "20230103", "Dopo"}});
  RichiestaSchede r;
  r.nome_conto = "Cassa";
  r.dalla_data = "01/01/2023";
  r.alla_data = "31/12/2023";
  const QStringList pagina = stampa(r)[0];
  // Eight heading lines come first and each movement takes two, with its balance ending the
  // second: movement 1 is read from pagina[11].
  auto saldo = [&](int riga) { return pagina[8 + 2 * riga + 1].right(16).trimmed(); };
  EXPECT_EQ(saldo(0), "60,00");   // 50 + 10
  EXPECT_EQ(saldo(1), "60,00");   // 60 + 50 - 50: the opening entry replaces the stored balance
  EXPECT_EQ(saldo(2), "65,00");
}

// The limit is no hard cut: two movements reach 12 lines without a break, the third brings the
// page to 14, and then a rule closes it at 15.
TEST_F(Schede, ALongCardBreaksThePageAndRepeatsTheHeadingWithTheNextNumber) {
  stampa_righe_pagina = 12;  // heading 8 + two rows of two lines
  righe({{"00101", "20230105", 1, 0}, {"00101", "20230106", 1, 0}, {"00101", "20230107", 1, 0}});
  RichiestaSchede r;
  r.nome_conto = "Banca";
  r.dalla_data = "01/01/2023";
  r.alla_data = "31/12/2023";
  const auto p = stampa(r);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].size(), 8 + 6 + 1);  // three rows, then the rule
  EXPECT_EQ(p[0].last(), regola);
  EXPECT_TRUE(p[1][1].endsWith("Pag.  2")) << p[1][1].toStdString();
  EXPECT_EQ(p[1].size(), 8 + 6);  // heading and the totals block
}

// Cassa has a balance without movements and Banca movements without a balance, so both filters
// together leave no card. Banca (00101) before Cassa (00100) shows that cards go by name, not by
// code.
TEST_F(Schede, SeveralCardsFollowTheKindAndTheFiltersEachFromPageOne) {
  figure("00100", 50, 0, 0);    // opening balance only, not moved
  figure("00101", 0, 10, 10);   // moved, final balance 0
  figure("00200", 0, 0, 5);     // supplier
  figure("00400", 0, 3, 0);     // agent
  struct Caso {
    SchedeStampate quali;
    bool saldo, movimentati;
    QStringList conti;
  } casi[] = {
      {SchedeStampate::Sottoconti, false, false, {"Conto: Banca", "Conto: Cassa"}},
      {SchedeStampate::Sottoconti, true, false, {"Conto: Cassa"}},
      {SchedeStampate::Sottoconti, false, true, {"Conto: Banca"}},
      {SchedeStampate::Sottoconti, true, true, {}},
      {SchedeStampate::Fornitori, false, false, {"Conto: Agente Verdi", "Conto: Fornitore Rossi"}},
      {SchedeStampate::Clienti, false, false, {"Conto: Rossi & Figli"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.conti.join(',').toStdString());
    RichiestaSchede r;
    r.quali = c.quali;
    r.solo_saldo_non_zero = c.saldo;
    r.solo_movimentati = c.movimentati;
    r.alla_data = "31/12/2023";
    const auto p = stampa(r);
    QStringList conti;
    for (const QStringList& pagina : p) {
      // The page opened after the last card is too short to have a Conto line at index 3.
      if (pagina.size() < 4) continue;
      conti << pagina[3];
      EXPECT_TRUE(pagina[1].endsWith("Pag. 1"));
    }
    EXPECT_EQ(conti, c.conti);
    // A new page after every card, the last one included.
    EXPECT_EQ(p.size(), static_cast<size_t>(c.conti.size()) + 1);
  }
}

TEST_F(Schede, OneCardRefusesANameThatIsNoMovableAccount) {
  for (const char* nome : {"", "Nessuno", "Attivo", "Liquidità"}) {
    SCOPED_TRACE(nome);
    RichiestaSchede r;
    r.nome_conto = QString::fromUtf8(nome);
    r.alla_data = "31/12/2023";
    // msg keeps adding up its beeps over the loop, so each refusal is measured from the count
    // before it.
    const int beep = msg.beeps;
    EXPECT_EQ(stampa_schede(r), EsitoSchede::Nessuna);
    EXPECT_EQ(msg.beeps, beep + 1);
  }
}

}  // namespace
}  // namespace tarvo
