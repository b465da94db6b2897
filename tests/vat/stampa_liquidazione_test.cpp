/*
 * Checks the printed VAT settlement line by line, as plain text, so that a shifted column fails as
 * much as a wrong sum. The month and quarter tests compute a settlement in memory with marzo() and
 * compare what iva::righe_liquidazione returns. The others write records through the ArchiviIva
 * helpers and call iva::esegui_liquidazione, which reads, computes and draws on a preview surface.
 * The messages collected in msg and the simulated archive faults show what the user is told when
 * nothing prints.
 */
#include <gtest/gtest.h>

#include "core/archivi/esito_archivio.h"

#include "core/record/aziende.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "vat/ambiente_iva.h"
#include "vat/stampa_liquidazione.h"

namespace tarvo::test {
namespace {

QString sl_R(int n) { return stampa::regola(n); }

// The third member stays empty, so the start of a printed row has to come from elsewhere: a row
// with code IN prints 22, the rate of that code in the table of marzo(), and one with E prints its
// description.
iva::RigaLiquidazione sl_riga(const char* mese, const char* codice, double imponibile, double imposta) {
  return {QLatin1String(mese), QLatin1String(codice), QString(), imponibile, imposta};
}

// Line by line, each difference shown with its text.
void sl_confronta(const QStringList& lette, const QStringList& attese) {
  EXPECT_EQ(lette.size(), attese.size());
  // Runs to the end of the longer list. value(i) gives an empty string past the end, so a missing
  // line is compared as an empty one; if the surplus lines are themselves empty, only the size
  // check above fails.
  for (qsizetype i = 0; i < std::max(lette.size(), attese.size()); ++i)
    EXPECT_EQ(lette.value(i).toStdString(), attese.value(i).toStdString()) << "riga " << i;
}

// Adds a company and a print font to the archives of ArchiviIva, and holds the builders of
// settlements, print options and printed text that the tests share.
class StampaLiquidazione : public ArchiviIva {
 protected:
  void SetUp() override {
    ArchiviIva::SetUp();
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    dataz_lettura.indirizzo = QStringLiteral("Via Roma 1");
    dataz_lettura.citta = QStringLiteral("Milano");
    dataz_lettura.partita_iva = QStringLiteral("01234567890");
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 7;
  }
  // The company is emptied here so that Prova srl does not stay behind for a test that sets no
  // company.
  void TearDown() override {
    dataz_lettura = RecAzienda{};
    ArchiviIva::TearDown();
  }

  // March: purchases in the three sections, sales with deferred VAT now due
  // and not yet due, takings with an exempt slot, a debit carried in.
  static iva::Liquidazione marzo(const iva::OpzioniLiquidazione& o = {}) {
    iva::DatiLiquidazione d;
    d.tabella[0].codice = QStringLiteral("22");
    d.tabella[0].aliquota = 22;
    d.tabella[0].descrizione = QStringLiteral("Iva 22%");
    d.tabella[1].codice = QStringLiteral("E");
    d.tabella[1].descrizione = QStringLiteral("Esente");
    d.tabella[2].codice = QStringLiteral("IN");
    d.tabella[2].aliquota = 22;
    // At 100 the VAT of this code is not deductible: its 22,00 prints in a section of its own and
    // stays out of the 220,00 deducted as Iva acquisti.
    d.tabella[2].indetraibile = 100;
    // A negative balance is a debit: -150 prints as Debito precedente 150,00 and adds to what is
    // owed.
    d.saldo_precedente = -150;
    d.acquisti = {sl_riga("03", "22", 1000, 220), sl_riga("03", "IN", 100, 22), sl_riga("03", "E", 50, 0)};
    iva::VenditaLiquidazione v;
    v.riga = sl_riga("03", "22", 2000, 440);
    d.vendite.push_back(v);
    v.riga = sl_riga("03", "22", 500, 110);
    v.differita = true;
    v.chiave_fattura = QStringLiteral("10000920230301");
    // The deferred amounts equal the whole row, so nothing of this sale stays in the March sales
    // of 2.000,00 and 440,00. Its 500,00 and 110,00 print in the closing block for later periods.
    v.differita_imponibile = 500;
    v.differita_imposta = 110;
    d.vendite.push_back(v);
    // VAT of earlier sales that falls due in this period. It joins the sales total on a line apart
    // from the rate rows: 440 + 66 = 506.
    d.differite = {{QStringLiteral("20230315"), 300, 66}};
    d.corrispettivi = {sl_riga("03", "22", 100, 22), sl_riga("03", "E", 10, 0)};
    return iva::calcola_liquidazione(d, iva::periodo_mese(3), o);
  }
  static iva::OpzioniStampaLiquidazione mese(int m) {
    iva::OpzioniStampaLiquidazione s;
    s.tipo = iva::TipoLiquidazione::Mese;
    s.numero = m;
    s.nota1 = QStringLiteral("Nota uno");
    return s;
  }
  // Joins the lines of all pages into one list, so a comparison covers the whole document and does
  // not depend on where the pages break.
  static QStringList tutte(const stampa::Superficie& s) {
    QStringList l;
    for (const QStringList& p : stampa::righe_documento(s.documento())) l << p;
    return l;
  }
};

// The closing figure follows from the sections: 150 of earlier debit + 506 on sales + 22 on
// takings - 220 on purchases = 458. A section without rows still prints its headings and a zero
// total, as the exempt sales do here.
TEST_F(StampaLiquidazione, MeseConTutteLeSezioni) {
  sl_confronta(iva::righe_liquidazione(marzo(), {}, mese(3)),
            {
      sl_R(91),
      QStringLiteral("                            LIQUIDAZIONE IVA  Mese: Marzo  Anno: 2023"),
      QStringLiteral("Prova srl"),
      QStringLiteral("Via Roma 1"),
      QStringLiteral("Milano"),
      QStringLiteral("P.IVA 01234567890"),
      sl_R(91),
      QString(),
      QStringLiteral("                   IVA ACQUISTI"),
      sl_R(50),
      QStringLiteral("IVA NORMALE"),
      QStringLiteral("Aliquota             Imponibile       Imposta"),
      QStringLiteral("22                     1.000,00        220,00"),
      sl_R(50),
      QStringLiteral("                       1.000,00        220,00"),
      sl_R(50),
      QStringLiteral("IVA INDETRAIBILE"),
      QStringLiteral("Aliquota             Imponibile       Imposta"),
      QStringLiteral("22                       100,00         22,00"),
      sl_R(50),
      QStringLiteral("                         100,00         22,00"),
      sl_R(50),
      QStringLiteral("ESENTE - NON SOGGETTO"),
      QStringLiteral("Articolo           Imponibile  "),
      QStringLiteral("Esente                  50,00"),
      sl_R(50),
      QStringLiteral("                        50,00"),
      sl_R(50),
      QString(),
      QString(),
      QStringLiteral("                   IVA VENDITE "),
      sl_R(50),
      QStringLiteral("IVA NORMALE"),
      QStringLiteral("Aliquota             Imponibile       Imposta"),
      QStringLiteral("22                     2.000,00        440,00"),
      sl_R(50),
      QStringLiteral("                       2.000,00        440,00"),
      QStringLiteral("Operazioni"),
      QStringLiteral("effettuate in "),
      QStringLiteral("periodi precedenti"),
      QStringLiteral("ma con imposta"),
      QStringLiteral("esigibile nel"),
      QStringLiteral("corrente periodo         300,00         66,00"),
      QStringLiteral("                 ") + sl_R(33),
      QStringLiteral("                       2.300,00        506,00"),
      sl_R(50),
      QString(),
      QStringLiteral("ESENTE - NON SOGGETTO"),
      QStringLiteral("Articolo           Imponibile  "),
      sl_R(50),
      QStringLiteral("                         0,00"),
      sl_R(50),
      QString(),
      QString(),
      QStringLiteral("                  CORRISPETTIVI"),
      sl_R(50),
      QStringLiteral("Aliquota             Imponibile       Imposta"),
      QStringLiteral("22                       100,00         22,00"),
      QStringLiteral("Esente                    10,00          0,00"),
      sl_R(50),
      QStringLiteral("                         110,00         22,00"),
      sl_R(50),
      QString(),
      QStringLiteral("Debito precedente :         150,00"),
      QStringLiteral("Iva acquisti:               220,00"),
      QStringLiteral("Iva vendite:                506,00"),
      QStringLiteral("Iva corrispettivi:           22,00"),
      sl_R(50),
      QStringLiteral("Iva a debito:               458,00"),
      sl_R(50),
      QString(),
      QStringLiteral("Operazioni effettuate nel"),
      QStringLiteral("periodo corrente ma con"),
      QStringLiteral("imposta esigibile nei          Imp.       Imposta"),
      QStringLiteral("periodi successivi           500,00        110,00"),
      sl_R(50),
      QString(),
      QStringLiteral("Nota uno"),
      QString()
            });
}

TEST_F(StampaLiquidazione, OpzioniDiTestataProRataEInteressi) {
  iva::OpzioniLiquidazione o;
  o.pro_rata = true;
  // With pro-rata only this share of the purchase VAT is deducted, and at the unrounded 8.6: 150 +
  // 506 + 22 - 18.92 = 659.08. Working with the 9 that is printed would deduct 19.80.
  o.percentuale_pro_rata = 8.6;
  o.interessi = true;
  // One per cent of the debit of 659.08 is 6.5908, printed as 6,59; the total to pay is 659.08 +
  // 6.59 = 665.67.
  o.tasso_interessi = 1;
  iva::OpzioniStampaLiquidazione s;
  s.tipo = iva::TipoLiquidazione::Trimestre;
  // The title follows these print options, so it names the first quarter although marzo() computed
  // month 3.
  s.numero = 1;
  s.intestazione = false;
  s.righe_iniziali = 2.5;
  s.descrizioni = true;
  const QStringList l = iva::righe_liquidazione(marzo(o), o, s);
  // two whole empty lines, the quarter's title, four blank company lines
  sl_confronta(l.mid(0, 10), {QString(), QString(), sl_R(91),
                           QStringLiteral("                            LIQUIDAZIONE IVA  1° Trimestre  Anno: 2023"),
                           QString(), QString(), QString(), QString(), sl_R(91), QString()});
  // descriptions on the purchases' and sales' rate rows, the longer rule
  EXPECT_EQ(l[14], QStringLiteral("22                     1.000,00        220,00  Iva 22%"));
  EXPECT_EQ(l[15], sl_R(65));
  const qsizetype i = l.indexOf(QStringLiteral("Iva acquisti:               220,00"));
  // Stops the test here, because l.mid(i - 1, 10) needs a row before the match: -1 means the row
  // is missing, and 0 that nothing stands above it.
  ASSERT_GT(i, 0);
  // 8.6 % of 220.00 = 18.92; the percentage shown rounded
  sl_confronta(l.mid(i - 1, 10), {QStringLiteral("Debito precedente :         150,00"),
                               QStringLiteral("Iva acquisti:               220,00"),
                               QStringLiteral("Pro-rata   9%                18,92"),
                               QStringLiteral("Iva vendite:                506,00"),
                               QStringLiteral("Iva corrispettivi:           22,00"), sl_R(65),
                               QStringLiteral("Iva a debito:               659,08"),
                               QStringLiteral("Interessi:                    6,59"), sl_R(65),
                               QStringLiteral("Totale a debito:            665,67")});
  // the takings rows never carry the description
  EXPECT_TRUE(l.contains(QStringLiteral("22                       100,00         22,00")));

  // a debit exactly at the minimum payment prints no interest; one cent
  // below the debit, the minimum leaves it charged
  for (const auto& [minimo, interessi] : {std::pair{659.08, false}, {659.07, true}}) {
    // The changed options go to the calculation as well as to the layout below, so the settlement
    // is computed afresh for each minimum.
    o.minimo_debito = minimo;
    const QStringList m = iva::righe_liquidazione(marzo(o), o, s);
    EXPECT_TRUE(m.contains(QStringLiteral("Iva a debito:               659,08"))) << minimo;
    EXPECT_EQ(m.contains(QStringLiteral("Interessi:                    6,59")), interessi) << minimo;
    EXPECT_EQ(m.contains(QStringLiteral("Totale a debito:            665,67")), interessi) << minimo;
  }
}

// Follows a year from the archives to the text: 748 on sales + 162.98 on takings - 331 on
// purchases - 500 of earlier credit = 79.98. Unlike the month, the year sets the purchase sections
// apart with empty lines and speaks of years where the month says periods.
TEST_F(StampaLiquidazione, AnnualeDagliArchiviConVentilazione) {
  codice_iva(0, QStringLiteral("22"), 22, 0, QStringLiteral("Iva 22%"));
  codice_iva(1, QStringLiteral("MZ"), 0.5, 0, QStringLiteral("Mezzo"));
  codice_iva(2, QStringLiteral("E"), 0, 0, QStringLiteral("Esente"));
  // No purchase uses this code, so the non-deductible section is expected with its headings and a
  // total of zero.
  codice_iva(3, QStringLiteral("IN"), 22, 100, QStringLiteral("Indetr."));
  std::array<double, 13> s{};
  for (int i = 1; i <= 12; ++i) s[i] = 1000;  // the periods' balances play no part
  saldi(s, 500);
  acquisto("02", "00001", "A1", "02/02/2023", "00200", 1000, "22", "22", 220);
  acquisto("11", "00002", "A2", "03/11/2023", "00200", 500, "22", "22", 110);
  // A second rate on the same document, with the code in lower case and the rate as the text .5.
  // It must still meet slot MZ, whose description Mezzo prints beside it.
  acquisto("11", "00002", "A2", "03/11/2023", "00200", 200, "mz", ".5", 1);
  vendita("05", "00001", "02/05/2023", "00300", 3000, "22", "22", 660);
  // The suspended record below has the same number and date. As its VAT is not collected, the 100
  // and 22 leave the sales of the year and print in the closing block for later years.
  vendita("06", "00002", "02/06/2023", "00300", 100, "22", "22", 22);
  sospesa("00002", "20230602", 100, 22, QString());                    // not collected
  sospesa("00099", "20221215", 400, 88, QStringLiteral("20230310"));  // last year's, collected now
  corrispettivo("04", "20230410", 100, "22", "22", 22);               // replaced by the ventilation
  iva::OpzioniLiquidazione o;
  o.ventilazione = true;
  // The takings are shared out in proportion to the purchases with their VAT: 1500 + 330 = 1830 at
  // 22 % and 200 + 1 = 201 at 0.5 %, 2031 in all. The first rate gets 1000 * 1830 / 2031, about
  // 901.03, and 901.03 / 1.22 is the 738,55 of its row.
  o.importo_corrispettivi = 1000;
  iva::OpzioniStampaLiquidazione st;
  st.tipo = iva::TipoLiquidazione::Anno;
  st.intestazione = false;
  st.descrizioni = true;
  st.righe_iniziali = 3;  // the year has neither initial lines nor notes
  st.nota1 = QStringLiteral("mai");
  st.anteprima = true;
  stampa::Superficie sup;
  const auto e = iva::esegui_liquidazione(iva::periodo_anno(), o, st, sup);
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->completi);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_FALSE(sup.documento_aperto());
  // The ventilation totals are not the sums of the rounded rows: 738,55 + 98,47 would give 837,02
  // where 837,03 is expected, and 162,49 + 0,50 would give 162,99 where 162,98 is.
  sl_confronta(tutte(sup),
            {
      sl_R(91),
      QStringLiteral("                                   LIQUIDAZIONE IVA Anno: 2023"),
      QString(),
      QString(),
      QString(),
      QString(),
      sl_R(91),
      QString(),
      QStringLiteral("                   IVA ACQUISTI"),
      sl_R(65),
      QStringLiteral("IVA NORMALE"),
      QStringLiteral("Aliquota             Imponibile       Imposta"),
      QStringLiteral("22                     1.500,00        330,00  Iva 22%"),
      QStringLiteral(".5                       200,00          1,00  Mezzo"),
      sl_R(65),
      QStringLiteral("                       1.700,00        331,00"),
      sl_R(65),
      QString(),
      QStringLiteral("IVA INDETRAIBILE"),
      QStringLiteral("Aliquota             Imponibile       Imposta"),
      sl_R(65),
      QStringLiteral("                           0,00          0,00"),
      sl_R(65),
      QString(),
      QStringLiteral("ESENTE - NON SOGGETTO"),
      QStringLiteral("Articolo           Imponibile  "),
      sl_R(65),
      QStringLiteral("                         0,00"),
      sl_R(65),
      QString(),
      QString(),
      QStringLiteral("                   IVA VENDITE "),
      sl_R(65),
      QStringLiteral("IVA NORMALE"),
      QStringLiteral("Aliquota             Imponibile       Imposta"),
      QStringLiteral("22                     3.000,00        660,00  Iva 22%"),
      sl_R(65),
      QStringLiteral("                       3.000,00        660,00"),
      QStringLiteral("Operazioni"),
      QStringLiteral("effettuate in "),
      QStringLiteral("anni precedenti"),
      QStringLiteral("ma con imposta"),
      QStringLiteral("esigibile nel"),
      QStringLiteral("corrente anno            400,00         88,00"),
      QStringLiteral("                 ") + sl_R(33),
      QStringLiteral("                       3.400,00        748,00"),
      sl_R(65),
      QString(),
      QStringLiteral("ESENTE - NON SOGGETTO"),
      QStringLiteral("Articolo           Imponibile  "),
      sl_R(65),
      QStringLiteral("                         0,00"),
      sl_R(65),
      QString(),
      QString(),
      QStringLiteral("           VENTILAZIONE IVA CORRISPETTIVI"),
      sl_R(65),
      QStringLiteral("Aliquota             Imponibile       Imposta"),
      QStringLiteral("22                       738,55        162,49"),
      QStringLiteral(".5                        98,47          0,50"),
      sl_R(65),
      QStringLiteral("                         837,03        162,98"),
      QString(),
      QString(),
      QStringLiteral("Credito precedente:         500,00"),
      QStringLiteral("Iva acquisti:               331,00"),
      QStringLiteral("Iva vendite:                748,00"),
      QStringLiteral("Iva corrispettivi:          162,98"),
      sl_R(65),
      QStringLiteral("Iva a debito:                79,98"),
      sl_R(65),
      QString(),
      QStringLiteral("Operazioni effettuate "),
      QStringLiteral("nell'anno corrente ma "),
      QStringLiteral("con imposta esigibile          Imp.       Imposta"),
      QStringLiteral("in anni successivi           100,00         22,00"),
      sl_R(65),
      QString()
            });
}

// A settlement whose period cannot be read whole prints nothing and says so
// after the failure itself; the window then has nothing to store.
TEST_F(StampaLiquidazione, UnaLetturaFallitaNonStampaNulla) {
  // The iv case below needs two sales: one read succeeds before the fault, so the run has already
  // seen part of the archive and must still print nothing.
  vendita("01", "00001", "02/01/2023", "00300", 100, "22", "22", 22);
  vendita("01", "00002", "03/01/2023", "00300", 100, "22", "22", 22);
  acquisto("01", "00001", "1", "02/01/2023", "00400", 100, "22", "22", 22);
  // Each pair names an archive and the number of its reads that succeed before the disk error. The
  // test itself puts no rows in is, ic or si: there a failed first read must not pass for an empty
  // archive.
  const std::pair<const char*, int> casi[] = {{"iv", 1}, {"ia", 0}, {"is", 0}, {"ic", 0}, {"civa", 3}, {"si", 0}};
  for (const auto& [tabella, dopo] : casi) {
    SCOPED_TRACE(tabella);
    msg.mostrati.clear();
    iva::OpzioniStampaLiquidazione st = mese(1);
    st.anteprima = true;
    stampa::Superficie sup;
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), vmx::DISCO, dopo);
    EXPECT_FALSE(iva::esegui_liquidazione(iva::periodo_mese(1), iva::OpzioniLiquidazione{}, st, sup).has_value());
    // Lifted before the checks, so that a fault not yet used up cannot strike the next case.
    vmx::nessun_guasto();
    EXPECT_EQ(sup.numero_pagine(), 0);
    ASSERT_GE(msg.mostrati.size(), 2u);
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
  }
}

TEST_F(StampaLiquidazione, VentilazioneSenzaImportoNonStampaNulla) {
  iva::OpzioniLiquidazione o;
  o.ventilazione = true;
  iva::OpzioniStampaLiquidazione st = mese(1);
  st.anteprima = true;
  stampa::Superficie sup;
  EXPECT_FALSE(iva::esegui_liquidazione(iva::periodo_mese(1), o, st, sup).has_value());
  // This refusal comes with one message of its own, without the interrupted-print text that closes
  // a failed read.
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Non è stato inserito l'importo"));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
  EXPECT_EQ(sup.numero_pagine(), 0);

  // a code the table does not hold is told, and the settlement prints
  vendita("01", "00001", "02/01/2023", "00300", 100, "XX", "22", 22);
  o.importo_corrispettivi = 0.01;
  const auto e = iva::esegui_liquidazione(iva::periodo_mese(1), o, st, sup);
  ASSERT_TRUE(e.has_value());
  // The sale with the unknown code XX still counts: its 22 is in the sales VAT although the table
  // holds no slot for it.
  EXPECT_EQ(e->liquidazione.riepilogo.iva_vendite, Valuta::da_double(22));
  // The list was not cleared, so entry 0 is still the refusal above and entry 1 the warning about
  // the code.
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[1].titolo, QStringLiteral("Attenzione"));
  EXPECT_GT(sup.numero_pagine(), 0);
}

}  // namespace
}  // namespace tarvo::test
