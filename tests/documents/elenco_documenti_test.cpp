/*
 * Checks the list of documents from stored chain to sheet: a chain becomes a row of ten text
 * cells, a type slot and a date range choose which chains are listed, the typed range is checked,
 * and the rows go to a sheet where amounts turn back into numbers. A chain holds a number and a
 * date for each slot, so one record can appear in the lists of several types. The row and sheet
 * tests build records in memory; the fixture's list tests store them in the archives first,
 * because the list reads them from there.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/archivi/esito_archivio.h"
#include "core/base/globali.h"
#include "documents/elenco_documenti.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// Each triple is slot, number text and yyyymmdd date. Slots not named stay empty, which is what
// keeps a chain out of those types' lists; a slot given twice keeps the last triple.
RecDocumento catena_elenco(std::initializer_list<std::tuple<int, QString, QString>> numeri, const QString& conto = "00102") {
  RecDocumento d;
  for (const auto& [slot, n, data] : numeri) {
    d.numero[slot] = n;
    d.data[slot] = data;
  }
  d.conto = conto;
  return d;
}

// Adds to the shared archives a way to store a chain under a chosen key and to reduce a list to
// its numbers, so that membership and order are compared in one step.
class ElencoDocumenti : public ArchiviDocumenti {
 protected:
  // Works through its own handle and closes it again, so nothing of the test stays open on the
  // table when the list reads it.
  static void salva(const QString& chiave, const RecDocumento& d) {
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  static QStringList numeri(const std::vector<RigaElenco>& righe) {
    QStringList n;
    for (const RigaElenco& r : righe) n << r[0];
    return n;
  }
};

TEST(RigheElencoDocumenti, RowCellsFromTheChain) {
  RecDocumento d = catena_elenco({{6, "A00012", "20120314"}, {4, "00007", "20120310"}});
  // Goods total and VAT bases are set one cent apart (1234.50 against 1000 + 234.5 + 0.01 =
  // 1234.51), so a cell filled from the wrong source shows.
  d.totale_merce = 1234.5;
  d.imponibile_iva[0] = 1000;
  d.imposta_iva[0] = 220;
  d.imponibile_iva[3] = 234.5;
  d.imposta_iva[3] = 23.45;
  d.imponibile_iva[24] = 0.01;
  d.importo_ritenuta = 50;  // not taken off
  d.vettore_nome = "TRASPORTI & C.";
  d.colli = 12;
  d.peso_lordo = 1234.56;
  d.data_trasporto = "20120315";
  const RigaElenco fattura = riga_elenco(d, 6, "CLIENTE SRL", "ROMA");
  // The invoice total adds bases and taxes over the whole VAT array, index 24 included: 1234.51 +
  // 220 + 23.45 = 1477.96. The number loses its letter and leading zeros, and the weight is
  // rounded to one decimal with no thousands dot.
  EXPECT_EQ(fattura, (RigaElenco{"12", "14/03/2012", "CLIENTE SRL", "ROMA", "1.234,50", "1.477,96", "15/03/2012",
                                 "TRASPORTI & C.", "12", "1234,6"}));
  // Another slot of the same chain: only the number and the date differ.
  const RigaElenco ddt = riga_elenco(d, 4, "CLIENTE SRL", "ROMA");
  EXPECT_EQ(ddt[0], "7");
  EXPECT_EQ(ddt[1], "10/03/2012");
  EXPECT_EQ(ddt[5], fattura[5]);
  // The single-VAT flag leaves the taxes out.
  d.flag_iva_unica = 1;
  EXPECT_EQ(riga_elenco(d, 6, {}, {})[5], "1.234,51");
}

// An unfilled date mask, bare slashes and spaces all count as no transport date. A quantity is
// left blank when it is zero before rounding: 0.04 kg still prints "0,0", while 0 prints nothing.
// Amounts show "0,00" instead.
TEST(RigheElencoDocumenti, EmptyTransportCellsAndWideAmounts) {
  struct Caso {
    QString data_trasporto;
    int16_t colli;
    double peso;
    QString spedizione, n_colli, peso_lordo;
  };
  const Caso casi[] = {
      {"", 0, 0, "", "", ""},
      {"________", 0, 0, "", "", ""},
      {"__/__/____", 1, 0.04, "", "1", "0,0"},
      {"//", 0, 0, "", "", ""},
      {"   ", 0, 0, "", "", ""},
      {"20121231", 999, 0.05, "31/12/2012", "999", "0,1"},
  };
  for (const Caso& c : casi) {
    RecDocumento d = catena_elenco({{4, "00001", "20120301"}});
    d.data_trasporto = c.data_trasporto;
    d.colli = c.colli;
    d.peso_lordo = c.peso;
    const RigaElenco r = riga_elenco(d, 4, {}, {});
    EXPECT_EQ(r[6], c.spedizione) << c.data_trasporto.toStdString();
    EXPECT_EQ(r[8], c.n_colli) << c.colli;
    EXPECT_EQ(r[9], c.peso_lordo) << c.peso;
    EXPECT_EQ(r[4], "0,00");
    EXPECT_EQ(r[5], "0,00");
  }
  // The total, 2,440,000,000, is above the largest signed 32-bit value (2,147,483,647), so the sum
  // and its formatting must not pass through such an integer.
  RecDocumento grande = catena_elenco({{9, "00003", "20120301"}});
  grande.totale_merce = 2000000000;
  grande.imponibile_iva[1] = 2000000000;
  grande.imposta_iva[1] = 440000000;
  const RigaElenco r = riga_elenco(grande, 9, {}, {});
  EXPECT_EQ(r[0], "3");
  EXPECT_EQ(r[4], "2.000.000.000,00");
  EXPECT_EQ(r[5], "2.440.000.000,00");
}

// With the second argument true the bounds are left empty and every date is listed; with false the
// two yyyymmdd keys limit the list.
TEST_F(ElencoDocumenti, ListsByTypeInNumberOrderWithinTheRange) {
  conto("00104", "B&B SRL", "c", "00003", "00006");
  // The keys run against the numbers on purpose: in slot 4 the first chain holds 11 and the second
  // 3, so a list in key order would fail.
  salva("00000001", catena_elenco({{1, "00009", "20120301"}, {2, "00004", "20120305"}, {4, "00011", "20120315"}}));
  salva("00000002", catena_elenco({{4, "00003", "20120320"}, {6, "riep.", "20120331"}}, "00104"));
  salva("00000003", catena_elenco({{6, "00002", "20120315"}}, "09999"));  // account gone
  salva("00000004", catena_elenco({{6, "00001", "20120316"}}));
  salva("00000005", catena_elenco({{10, "00001", "20120101"}, {11, "00001", "20120102"}}, "00100"));
  // Every type lists the chains holding its slot, "riep." aside.
  EXPECT_EQ(numeri(elenco_documenti(1, true, {}, {})), QStringList{"9"});
  EXPECT_EQ(numeri(elenco_documenti(2, true, {}, {})), QStringList{"4"});
  EXPECT_EQ(numeri(elenco_documenti(4, true, {}, {})), (QStringList{"3", "11"}));
  EXPECT_EQ(numeri(elenco_documenti(6, true, {}, {})), (QStringList{"1", "2"}));
  EXPECT_EQ(numeri(elenco_documenti(11, true, {}, {})), QStringList{"1"});
  EXPECT_TRUE(elenco_documenti(7, true, {}, {}).empty());
  EXPECT_TRUE(elenco_documenti(12, true, {}, {}).empty());
  // The party from the chart; empty name and town for an account gone.
  const auto fatture = elenco_documenti(6, true, {}, {});
  EXPECT_EQ(fatture[0][2], "CLIENTE SRL");
  EXPECT_EQ(fatture[1][2], "");
  EXPECT_EQ(fatture[1][3], "");
  EXPECT_EQ(elenco_documenti(4, true, {}, {})[0][2], "B&B SRL");
  // Both bounds belong to the range; a reversed range lists nothing.
  EXPECT_EQ(numeri(elenco_documenti(4, false, "20120315", "20120320")), (QStringList{"3", "11"}));
  EXPECT_EQ(numeri(elenco_documenti(4, false, "20120316", "20120320")), QStringList{"3"});
  EXPECT_EQ(numeri(elenco_documenti(6, false, "20120315", "20120315")), QStringList{"2"});
  EXPECT_TRUE(elenco_documenti(4, false, "20120321", "20120301").empty());
  // The list reads only.
  const auto prima = istantanea();
  elenco_documenti(6, true, {}, {});
  EXPECT_EQ(istantanea(), prima);
}

// A read that fails in the middle, of a document or of its party, is told,
// then "Stampa interrotta", and the list shows nothing rather than a part
// taken for the whole (nor a party without its name).
TEST_F(ElencoDocumenti, AReadThatFailsIsToldAndListsNoPart) {
  // Two chains are needed so that one row can already be gathered when the failure comes.
  salva("00000001", catena_elenco({{6, "00001", "20120301"}}));
  salva("00000002", catena_elenco({{6, "00002", "20120301"}}));
  for (const char* tabella : {"xx", "pc"})
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
    SCOPED_TRACE(testing::Message() << tabella << " " << guasto);
    msg.mostrati.clear();
    // The final 1 lets a first read pass, so the failure comes once the listing is under way.
    vmx::guasto_simulato("VmxGet", tabella, guasto, 1);
    EXPECT_TRUE(numeri(elenco_documenti(6, true, {}, {})).isEmpty());
    vmx::nessun_guasto();
    // At least two messages: the failed read's own, then the interruption as the last one.
    ASSERT_GE(msg.mostrati.size(), 2u);
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
  }
  // With the fault lifted the same call lists both chains, so a failed run leaves nothing behind
  // that spoils the next.
  EXPECT_EQ(numeri(elenco_documenti(6, true, {}, {})), (QStringList{"1", "2"}));
}

// An untouched start takes today's date and an untouched end takes the start. The answer is 0, or
// 2 or 3 for a start or an end refused; a reversed range passes here and simply lists nothing
// later.
TEST_F(ElencoDocumenti, DateFieldsAtOk) {
  MessaggiScriptati& m = msg;
  struct Caso {
    QString dal, al;
    int esito;
    QString dal_dopo, al_dopo, chiave_dal, chiave_al;
  };
  const Caso casi[] = {
      {"__/__/2012", "__/__/2012", 0, "15/03/2012", "15/03/2012", "20120315", "20120315"},
      {"__/__/____", "", 0, "15/03/2012", "15/03/2012", "20120315", "20120315"},
      {"01/02/2012", "__/__/____", 0, "01/02/2012", "01/02/2012", "20120201", "20120201"},
      {"20/03/2012", "01/03/2012", 0, "20/03/2012", "01/03/2012", "20120320", "20120301"},
      {"01/02/2011", "01/03/2012", 2, "01/02/2011", "01/03/2012", "", ""},
      {"01/02/2012", "31/02/2012", 3, "01/02/2012", "31/02/2012", "", ""},
  };
  for (const Caso& c : casi) {
    m.mostrati.clear();
    // Both fields are passed by reference and come back as they should be shown. The keys are
    // filled when both dates pass and stay empty on a refusal.
    QString dal = c.dal, al = c.al, kd, ka;
    EXPECT_EQ(date_elenco(dal, al, data_oggi, kd, ka), c.esito) << c.dal.toStdString();
    EXPECT_EQ(dal, c.dal_dopo);
    EXPECT_EQ(al, c.al_dopo);
    EXPECT_EQ(kd, c.chiave_dal);
    EXPECT_EQ(ka, c.chiave_al);
    if (c.esito != 0) {
      ASSERT_EQ(m.mostrati.size(), 1u);
      EXPECT_EQ(m.mostrati[0].testo, "La data inserita non è valida");
    } else {
      EXPECT_TRUE(m.mostrati.empty());
    }
  }
  // Today outside the working year: untouched fields are refused.
  QString dal = maschera_data, al = maschera_data, kd, ka;
  EXPECT_EQ(date_elenco(dal, al, "02/01/2013", kd, ka), 2);
}

// The sheet is written from the grid's rows, not from the records, so its numbers carry the grid's
// rounding. Rows and columns count from 1, and the first document is in row 2.
TEST(RigheElencoDocumenti, SheetCellsNumbersAndFormats) {
  RecDocumento d = catena_elenco({{6, "00012", "20120314"}});
  d.totale_merce = 1234.5;
  d.imponibile_iva[0] = 1234.5;
  d.imposta_iva[0] = 271.59;
  d.peso_lordo = 12.25;
  d.colli = 3;
  RecDocumento vuoto = catena_elenco({{6, "00013", "20120314"}});
  const std::vector<RigaElenco> righe{riga_elenco(d, 6, "B&B SRL", "ROMA"), riga_elenco(vuoto, 6, {}, {})};
  FoglioDati f;
  elenco_su_foglio(righe, f);
  // Headings as text, in row 1.
  EXPECT_EQ(f.testo(1, 1), "N.");
  EXPECT_EQ(f.cella(1, 5)->tipo, CellaFoglio::Tipo::Testo);
  EXPECT_EQ(f.testo(1, 10), "Peso lordo");
  // Amounts and quantities as numbers; the rest as the grid's text.
  EXPECT_EQ(f.cella(2, 1)->tipo, CellaFoglio::Tipo::Testo);
  EXPECT_EQ(f.testo(2, 1), "12");
  EXPECT_EQ(f.testo(2, 3), "B&B SRL");
  EXPECT_EQ(f.cella(2, 5)->tipo, CellaFoglio::Tipo::Numero);
  EXPECT_DOUBLE_EQ(f.valore(2, 5), 1234.5);
  EXPECT_DOUBLE_EQ(f.valore(2, 6), 1506.09);
  EXPECT_DOUBLE_EQ(f.valore(2, 9), 3);
  // The weight stored is 12.25, but the grid shows "12,3" and the sheet takes that.
  EXPECT_DOUBLE_EQ(f.valore(2, 10), 12.3);
  // Empty quantities stay empty; zero amounts are numbers.
  EXPECT_TRUE(f.cella(3, 9) == nullptr || f.cella(3, 9)->tipo == CellaFoglio::Tipo::Vuota);
  EXPECT_TRUE(f.cella(3, 10) == nullptr || f.cella(3, 10)->tipo == CellaFoglio::Tipo::Vuota);
  EXPECT_EQ(f.cella(3, 6)->tipo, CellaFoglio::Tipo::Numero);
  EXPECT_EQ(f.cella(2, 5)->formato, "#.##0,00");
  EXPECT_EQ(f.cella(3, 6)->formato, "#.##0,00");
  EXPECT_EQ(f.cella(2, 9)->formato, "#.##0");
  EXPECT_EQ(f.cella(2, 10)->formato, "#.##0,0");
  // Back at the first cell.
  EXPECT_EQ(f.selezione(), (AreaFoglio{1, 1, 1, 1}));
  // An empty list still writes its headings.
  FoglioDati vuota;
  elenco_su_foglio({}, vuota);
  EXPECT_EQ(vuota.testo(1, 6), "Tot. fattura");
  EXPECT_EQ(vuota.cella(2, 1), nullptr);
}

// Dots are thousands separators and the comma is the decimal sign. Blank texts and headings are
// refused, so they can be told from a real zero such as "0,00".
TEST(RigheElencoDocumenti, GridTextsReadAsNumbers) {
  const std::pair<const char*, double> numeri_validi[] = {
      {"1.234,50", 1234.5}, {"0,00", 0}, {"-12,30", -12.3}, {"2.000.000.000,00", 2e9}, {"7", 7}, {"0,1", 0.1}};
  for (const auto& [t, v] : numeri_validi) {
    // Starts at -1 so that "0,00" passes only if the value is really written.
    double letto = -1;
    EXPECT_TRUE(numero_cella_elenco(QString::fromLatin1(t), letto)) << t;
    EXPECT_DOUBLE_EQ(letto, v) << t;
  }
  for (const char* t : {"", "  ", "Tot. merce", "N. colli"}) {
    double letto = 0;
    EXPECT_FALSE(numero_cella_elenco(QString::fromLatin1(t), letto)) << t;
  }
}

}  // namespace
}  // namespace tarvo::test
