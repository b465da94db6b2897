/*
 * Checks the rows and totals that a customer's or supplier's card shows: open instalments,
 * documents and discounts. The fixture creates the archives, its helpers write records straight
 * into them, and the tests read them back through leggi_scadenze and leggi_documenti. Today's date
 * is passed in as text, so results do not depend on the clock. Row texts are compared with their
 * spacing, since chiave_da_riga gets a document's key back from the row itself.
 */
#include "ambiente_parti.h"
#include "core/archivi/procedure.h"
#include "parties/scheda.h"

namespace tarvo {
namespace {

class SchedaParte : public test::ArchiviParti {
 protected:
  void SetUp() override {
    ArchiviParti::SetUp();
    // The numbers are those the helpers hand to metti_in: 12 holds documents, 17 and 18 the
    // customers' rd and rb instalments, 19 the suppliers' of both types. An archive must be
    // created here before a test writes to it.
    crea(nome_archivio(12), xx_lettura);
    crea(nome_archivio(17), sd_lettura);
    crea(nome_archivio(18), st_lettura);
    crea(nome_archivio(19), sf_lettura);
  }
  // chiave_scadenza_cliente joins code and due date, "00060" and "20230430" into "0006020230430";
  // with both parts of fixed width it sorts by customer, then by date. Leaving out incasso makes
  // the instalment open. The record's own key comes from n, so tests number the records of an
  // archive differently.
  static void rata_rd(int n, const QString& cliente, const QString& numero, double importo, const QString& scadenza,
                      const QString& incasso = QString()) {
    RecScadClientiRd r;
    r.numero_fattura = numero;
    r.data_fattura = QStringLiteral("20230110");
    r.codice_cliente = cliente;
    r.importo = importo;
    r.data_scadenza = scadenza;
    r.data_incasso = incasso;
    r.chiave_scadenza_cliente = cliente + scadenza;
    metti_in(17, chiave_otto_cifre(n), r);
  }
  // These records get no collection date: what decides whether one is listed is its due date
  // against today.
  static void rata_rb(int n, const QString& cliente, double importo, const QString& scadenza) {
    RecScadClientiRb r;
    r.numero_fattura = QStringLiteral("00007");
    r.data_fattura = QStringLiteral("20230110");
    r.codice_cliente = cliente;
    r.importo = importo;
    r.data_scadenza = scadenza;
    metti_in(18, chiave_otto_cifre(n), r);
  }
  static void rata_forn(int n, const QString& fornitore, const QString& numero, double importo,
                        const QString& scadenza, const QString& pagamento = QString(), const char* tipo = "rd") {
    RecScadFornitori r;
    r.numero_fattura = numero;
    r.data_fattura = QStringLiteral("20230110");
    r.codice_fornitore = fornitore;
    r.importo = importo;
    r.data_scadenza = scadenza;
    r.data_pagamento = pagamento;
    r.chiave_scadenza_fornitore = fornitore + scadenza;
    r.tipo_pagamento = QLatin1String(tipo);
    metti_in(19, chiave_otto_cifre(n), r);
  }
  // Opens and closes the archive for each record, so no handle of the fixture is still open when
  // the code under test reads.
  static void metti_in(int archivio, const QString& chiave, const Record& r) {
    vmx::Handle h = 0;
    apri(nome_archivio(archivio), h);
    metti(h, chiave, r);
    vmx::VmxClose(h);
  }
};

TEST_F(SchedaParte, InstalmentRowsAsTheCardListsThem) {
  EXPECT_EQ(riga_scadenza_cliente(QStringLiteral("2023/00012"), QStringLiteral("20230110"), 1234.5,
                                  QStringLiteral("20230228")),
            QStringLiteral("12      10/01/2023       1.234,50 28/02/2023"));
  // A missing date prints as two bare slashes, not padded to ten characters, so this row is 16
  // characters shorter than a full one of 44 (8 + 10 + 15 + 1 + 10).
  EXPECT_EQ(riga_scadenza_cliente(QStringLiteral("A12"), QString(), 0, QString()),
            QStringLiteral("A12     //           0,00 //"));
  EXPECT_EQ(riga_scadenza_cliente(QStringLiteral("00012"), QStringLiteral("20230110"), 1, QStringLiteral("20230228"))
                .size(),
            44);
  // Unlike the customer's row, which keeps "A12" and takes what follows the slash, the supplier's
  // takes the leading digits: "12/A" gives 12 and "A12" gives 0. The column is six wide, but a
  // longer number is not cut.
  const std::pair<const char*, const char*> fornitori[] = {{"12/A", "12    "}, {"A12", "0     "}, {"1234567", "1234567"}};
  for (const auto& [numero, colonna] : fornitori) {
    EXPECT_EQ(riga_scadenza_fornitore(QLatin1String(numero), QStringLiteral("20230110"), -5, QStringLiteral("20230228")),
              QLatin1String(colonna) + QStringLiteral(" 10/01/2023          -5,00 28/02/2023"))
        << numero;
  }
}

TEST_F(SchedaParte, CustomerOpenInstalmentsOfTheCustomerOnly) {
  rata_rd(1, QStringLiteral("00060"), QStringLiteral("00003"), 100, QStringLiteral("20230430"));
  rata_rd(2, QStringLiteral("00060"), QStringLiteral("00002"), 50.25, QStringLiteral("20221130"));  // months ago: open
  rata_rd(3, QStringLiteral("00060"), QStringLiteral("00004"), 999, QStringLiteral("20230131"),
          QStringLiteral("20230131"));                                                              // collected
  rata_rd(4, QStringLiteral("00059"), QStringLiteral("00001"), 1, QStringLiteral("20230101"));     // others
  rata_rd(5, QStringLiteral("00061"), QStringLiteral("00001"), 1, QStringLiteral("20230101"));
  rata_rb(1, QStringLiteral("00060"), 10, QStringLiteral("20230315"));  // today: listed
  rata_rb(2, QStringLiteral("00060"), 20, QStringLiteral("20230314"));  // yesterday: not
  rata_rb(3, QStringLiteral("00060"), 30.1, QStringLiteral("20240101"));
  rata_rb(4, QStringLiteral("00061"), 40, QStringLiteral("20240101"));
  // Of the rd instalments, those not collected count however old they are: 50.25 + 100 = 150.25.
  // Of the rb ones, those due today or later: 10 + 30.1 = 40.1. Customers 00059 and 00061, on
  // either side of 00060, would show up if the reading ran past its customer.
  const ScadenzeScheda s = leggi_scadenze(tipo_parte(Parte::Cliente), QStringLiteral("00060"), QStringLiteral("20230315"));
  ASSERT_EQ(s.righe[0].size(), 2);
  EXPECT_TRUE(s.righe[0][0].startsWith(QLatin1String("2     ")));  // ascending due date
  EXPECT_TRUE(s.righe[0][1].startsWith(QLatin1String("3     ")));
  EXPECT_DOUBLE_EQ(s.totale[0], 150.25);
  EXPECT_EQ(s.righe[1].size(), 2);
  EXPECT_DOUBLE_EQ(s.totale[1], 40.1);
  EXPECT_TRUE(msg.mostrati.empty());

  const ScadenzeScheda vuota = leggi_scadenze(tipo_parte(Parte::Cliente), QStringLiteral("00070"), QStringLiteral("20230315"));
  EXPECT_TRUE(vuota.righe[0].isEmpty());
  EXPECT_TRUE(vuota.righe[1].isEmpty());
  EXPECT_EQ(vuota.totale[0], 0);
}

TEST_F(SchedaParte, SupplierUnpaidInstalmentsOfEitherPaymentType) {
  rata_forn(1, QStringLiteral("00061"), QStringLiteral("12/A"), 100, QStringLiteral("20240105"));
  rata_forn(2, QStringLiteral("00061"), QStringLiteral("7"), 30, QStringLiteral("20210105"), QString(), "rb");
  rata_forn(3, QStringLiteral("00061"), QStringLiteral("8"), 70, QStringLiteral("20230105"), QStringLiteral("20230105"));
  rata_forn(4, QStringLiteral("00062"), QStringLiteral("9"), 5, QStringLiteral("20230105"));
  // Both types land in the first list. The rb instalment of 2021 is still there because it is
  // unpaid, where a customer's past rb would be left out: 30 + 100 = 130.
  const ScadenzeScheda s = leggi_scadenze(tipo_parte(Parte::Fornitore), QStringLiteral("00061"), QStringLiteral("20230315"));
  ASSERT_EQ(s.righe[0].size(), 2);
  EXPECT_TRUE(s.righe[0][0].startsWith(QLatin1String("7      ")));
  EXPECT_TRUE(s.righe[0][1].startsWith(QLatin1String("12     ")));
  EXPECT_DOUBLE_EQ(s.totale[0], 130);
}

TEST_F(SchedaParte, DocumentRowsCarryTheKeyAndTheRuleOpensNothing) {
  RecDocumento d;
  d.conto = QStringLiteral("00060");
  d.numero[4] = QStringLiteral("00015");
  d.data[4] = QStringLiteral("20230302");
  d.numero[6] = QStringLiteral("riep.");
  metti_in(12, QStringLiteral("00000042"), d);
  RecDocumento altro;
  altro.conto = QStringLiteral("00061");
  altro.numero[10] = QStringLiteral("00003");
  altro.data[10] = QStringLiteral("20230105");
  metti_in(12, QStringLiteral("00000043"), altro);

  const QStringList righe = leggi_documenti(tipo_parte(Parte::Cliente), QStringLiteral("00060"));
  // One document gives three rows: numbers, dates and a rule.
  ASSERT_EQ(righe.size(), 3);
  EXPECT_EQ(righe[0], QStringLiteral("                             15       riep.                                  00000042"));
  // Columns are 10 wide with 2 between, so slot 4 starts at 24, the third column. Slot 6 has a
  // number but no date and stays blank here; the key follows at 24 + 10 + 36 + 10 = 80.
  EXPECT_EQ(righe[1], QString(10 + 2 + 10 + 2, u' ') + QStringLiteral("02/03/2023") + QString(2 + 10 + 2 + 10 + 2 + 10, u' ') +
                          QString(10, u' ') + QStringLiteral("00000042"));
  EXPECT_EQ(righe[2], QString(71, u'-'));
  EXPECT_EQ(chiave_da_riga(righe[0]), u"00000042");
  EXPECT_EQ(chiave_da_riga(righe[1]), u"00000042");
  // The rule carries no key, so choosing it gives nothing to open.
  EXPECT_TRUE(chiave_da_riga(righe[2]).isEmpty());

  const QStringList forn = leggi_documenti(tipo_parte(Parte::Fornitore), QStringLiteral("00061"));
  ASSERT_EQ(forn.size(), 3);
  EXPECT_EQ(forn[0], QStringLiteral("     3                       00000043"));
  EXPECT_EQ(forn[1], QStringLiteral("05/01/2023                      00000043"));
  EXPECT_EQ(forn[2], QString(37, u'-'));
  EXPECT_TRUE(leggi_documenti(tipo_parte(Parte::Fornitore), QStringLiteral("00099")).isEmpty());
}

TEST(SchedaSconti, ShownWithTheirSignAndZeroAsZero) {
  EXPECT_EQ(sconto_scheda(5), u"+5");
  EXPECT_EQ(sconto_scheda(-10), u"-10");
  EXPECT_EQ(sconto_scheda(0), u"0");
}

}  // namespace
}  // namespace tarvo
