/*
 * Checks the controls made on a journal entry: that its lines are complete and balanced, and that
 * its date does not fall in a period already printed. The balance check takes its rows from
 * globals and answers through globals and a message, so the rows are set before each call. The
 * print checks compare a date with a marker stored in a counter record, and only warn.
 */
#include "ambiente.h"
#include "core/servizi/quadratura.h"

namespace tarvo {
namespace {

using test::ArchiviServizi;

// The rows are globals and keep their values between calls. The error flag is not reset here, so
// it holds the last outcome until the next check.
void svuota_righe() {
  conti_riga.fill(QString());
  dare_riga.fill(0);
  avere_riga.fill(0);
}

TEST(ControllaQuadratura, FlagLineColumnAndMessageOfTheFirstFailure) {
  test::MessaggiScriptati msg;
  svuota_righe();
  // Row 5 has an account without an amount and is passed over; row 9 has an amount without an
  // account and is the one reported, counting from 0.
  conti_riga[5] = QStringLiteral("00010");
  avere_riga[9] = 12;
  errore_convalida = 0;
  controlla_quadratura();
  EXPECT_EQ(errore_convalida, -1);
  EXPECT_EQ(riga_errore, 9);
  EXPECT_EQ(colonna_errore, 1);
  EXPECT_EQ(indice1, 9);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("E' STATO INSERITO UN IMPORTO MA NON IL CONTO"));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
  EXPECT_EQ(msg.beeps, 1);

  svuota_righe();
  conti_riga[0] = QStringLiteral("00010");
  dare_riga[0] = 100;
  conti_riga[1] = QStringLiteral("00011");
  // Both rows are complete now, so the check gets as far as the totals: 100 less 99.99 is shown as
  // 0,01.
  avere_riga[1] = 99.99;
  controlla_quadratura();
  EXPECT_EQ(errore_convalida, -1);
  EXPECT_EQ(chiave_appoggio, QStringLiteral("0,01"));
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("0,01"));
  EXPECT_EQ(msg.mostrati.back().titolo, QStringLiteral("SBILANCIO"));

  avere_riga[1] = 100;
  controlla_quadratura();
  EXPECT_EQ(errore_convalida, 0);  // a passing entry clears the flag
  // The shared row index stops at the failing row, 9 above, and reaches 20 when every row passes.
  EXPECT_EQ(indice1, 20);
  EXPECT_EQ(msg.mostrati.size(), 2u);
}

class AvvisiStampa : public ArchiviServizi {
 protected:
  void SetUp() override {
    ArchiviServizi::SetUp();
    // The empty first entry lets a month number serve directly as the index: 3 is Marzo.
    nomi_mesi = QStringList{QString(), "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio",
                            "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"};
  }
};

TEST_F(AvvisiStampa, JournalPrintedUpToADay) {
  // The marker is stored as yyyymmdd while the dates checked are dd/mm/yyyy. The printed day
  // itself still warns; the day after does not.
  imposta_contatore(QStringLiteral("giornale"), 0, QStringLiteral("20130331"));
  controlla_stampa_giornale(QStringLiteral("01/04/2013"));
  EXPECT_TRUE(msg.mostrati.empty());
  controlla_stampa_giornale(QStringLiteral("31/03/2013"));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Il giornale di contabilità è stato stampato al 31/03/2013"));
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("ATTENZIONE"));
  EXPECT_EQ(msg.mostrati[0].stile, 48);

  imposta_contatore(QStringLiteral("giornale"), 0, QString());  // never printed
  msg.mostrati.clear();
  controlla_stampa_giornale(QStringLiteral("01/01/2013"));
  controlla_stampa_giornale(QString());
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(AvvisiStampa, PurchaseRegisterPrintedUpToAMonthOfTheRegisterInUse) {
  // The two registers differ so that the choice shows: prot2 must read regia2, printed to March.
  // Reading regia1, printed to December, would warn for April as well.
  imposta_contatore(QStringLiteral("regia1"), 0, QStringLiteral("12"));
  imposta_contatore(QStringLiteral("regia2"), 0, QStringLiteral("03"));
  chiave_protocollo = QStringLiteral("prot2");
  controlla_stampa_registro_acquisti(QStringLiteral("15/04/2013"));
  EXPECT_TRUE(msg.mostrati.empty());
  controlla_stampa_registro_acquisti(QStringLiteral("15/03/2013"));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo"));
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("ATTENZIONE"));

  chiave_protocollo = QStringLiteral("prot3");  // marker missing: reported, no warning
  msg.mostrati.clear();
  controlla_stampa_registro_acquisti(QStringLiteral("15/01/2013"));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(stato_archivio, vmx::NON_TROVATO);
}

}  // namespace
}  // namespace tarvo
