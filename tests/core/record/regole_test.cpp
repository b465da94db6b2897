// The rules the records keep: derived account fields and balances, counter
// keys and their year-opening values, key text forms, document slots and
// totals, article running totals, the parameter save and the company slots.
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <limits>

#include "core/base/valuta.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "support/riempimento.h"

namespace tarvo {
namespace {

// Builds an account with only its type, nature and master code set, so a test states just what the
// derivation reads. The master code matters when the record plays the parent, since the child
// copies it.
RecPianoConti conto(const QString& tipo, const QString& natura = QString(), const QString& mastro = QString()) {
  RecPianoConti r;
  r.tipo_conto = tipo;
  r.natura = natura;
  r.codice_mastro = mastro;
  return r;
}

// The hierarchical code is three groups of five digits, master, account and sub-account, with
// zeros for the levels an account lacks. Sub-account 00012 under account 00008 of master 00002
// therefore gives 000020000800012, while master 00003 alone gives 000030000000000.
TEST(PianoConti, CampiDerivatiPerTipoDiConto) {
  struct Caso {
    const char* tipo;
    const char* codice;
    const char* genitore;
    RecPianoConti padre;
    const char* mastro;
    const char* conto;
    const char* gerarchico;
    const char* natura;
    const char* tipo_nome;
    const char* gruppo_nome;
  };
  // Customers and suppliers name no parent: their master and account are fixed by type, 00001 with
  // 00005 for "c" and 00002 with 00006 for "f". The type key puts one letter before the name, "x"
  // for both "m" and "cc", while the group key parts "ss" from "cf".
  const Caso casi[] = {
      {"m", "00003", "", RecPianoConti{}, "00003", "", "000030000000000", "e", "xNome", "ssNome"},
      {"cc", "00051", "00003", conto("m", "e"), "00003", "00051", "000030005100000", "e", "xNome", "ssNome"},
      {"s", "00012", "00008", conto("cc", "p", "00002"), "00002", "00008", "000020000800012", "p", "sNome", "ssNome"},
      {"c", "00051", "", RecPianoConti{}, "00001", "00005", "000010000500051", "p", "cNome", "cfNome"},
      {"f", "00052", "", RecPianoConti{}, "00002", "00006", "000020000600052", "p", "fNome", "cfNome"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    // The nature starts as "e" in each row, so the "p" expected for "s", "c" and "f" can only come
    // from the derivation: from the parent for "s", from the type itself for the other two.
    RecPianoConti r = conto(QString::fromLatin1(c.tipo), QStringLiteral("e"));
    r.ragione_sociale = QStringLiteral("Nome");
    ASSERT_TRUE(deriva_campi_conto(r, QString::fromLatin1(c.codice), &c.padre, QString::fromLatin1(c.genitore)));
    EXPECT_EQ(r.codice_mastro, QString::fromLatin1(c.mastro));
    EXPECT_EQ(r.codice_conto, QString::fromLatin1(c.conto));
    EXPECT_EQ(r.codice_gerarchico, QString::fromLatin1(c.gerarchico));
    EXPECT_EQ(r.natura, QString::fromLatin1(c.natura));
    EXPECT_EQ(r.chiave_tipo_nome, QString::fromLatin1(c.tipo_nome));
    EXPECT_EQ(r.chiave_gruppo_nome, QString::fromLatin1(c.gruppo_nome));
  }
}

// Accounts 00005, 00006 and 00007 take no "s" account beneath them, and each has its own message.
// The parent given here is otherwise valid, so the refusal depends on the parent's code alone.
TEST(PianoConti, SottocontoSottoContiRiservatiEAgentiRifiutati) {
  const RecPianoConti padre = conto("cc", "p", "00001");
  const std::pair<const char*, const char*> riservati[] = {
      {"00005", "Il conto selezionato è riservato ai clienti"},
      {"00006", "Il conto selezionato è riservato ai fornitori"},
      {"00007", "Il conto selezionato è riservato agli agenti"},
  };
  for (const auto& [codice, messaggio] : riservati) {
    RecPianoConti r = conto("s");
    EXPECT_FALSE(deriva_campi_conto(r, QStringLiteral("00060"), &padre, QString::fromLatin1(codice)));
    // A refusal must leave the hierarchical code empty, so a caller that goes on by mistake has no
    // half-built position in the tree.
    EXPECT_TRUE(r.codice_gerarchico.isEmpty());
    EXPECT_EQ(conto_riservato(QString::fromLatin1(codice)), QString::fromUtf8(messaggio));
  }
  // An empty text means the account is not reserved, so the function serves both as the test and
  // as the source of the message.
  EXPECT_TRUE(conto_riservato(QStringLiteral("00008")).isEmpty());
  RecPianoConti agente = conto("ag");
  EXPECT_FALSE(deriva_campi_conto(agente, QStringLiteral("00070"), nullptr, QString()));
  // An account of type "cc" needs a parent to take its master from, so a null parent is refused
  // rather than read.
  RecPianoConti orfano = conto("cc");
  EXPECT_FALSE(deriva_campi_conto(orfano, QStringLiteral("00070"), nullptr, QString()));
}

// The closing balance is opening plus debit minus credit: 150 + 40 - 10 = 180. It is a stored
// field, so it has to be recomputed after any of the three changes.
TEST(PianoConti, SaldoCambioNomeEAperturaAnno) {
  RecPianoConti r = conto("c", "p");
  r.saldo_iniziale = 150;
  r.progressivo_dare = 40;
  r.progressivo_avere = 10;
  aggiorna_saldo_finale(r);
  EXPECT_DOUBLE_EQ(r.saldo_finale, 180);

  r.ragione_sociale = QStringLiteral("Rossi Srl");
  // Both name keys embed the name and do not follow it by themselves; they must be rebuilt after
  // each change of name.
  ricostruisci_chiavi_nome(r);
  EXPECT_EQ(r.chiave_tipo_nome, QStringLiteral("cRossi Srl"));
  EXPECT_EQ(r.chiave_gruppo_nome, QStringLiteral("cfRossi Srl"));

  r.saldo_finale = 180.123456;
  // The new year moves riservato_44 into riservato_45 and clears the field it came from, while
  // riservato_36 is dropped. The two distinct values, 7 and 3, show which one arrived.
  r.riservato_44 = 7;
  r.riservato_36 = 3;
  r.destinazione_citta[30] = QStringLiteral("Lecco");
  const RecPianoConti n = conto_anno_nuovo(r);
  // The stored closing balance, not a fresh sum of the running totals, becomes the opening one,
  // rounded to four decimals: 180.123456 gives 180.1235. Closing equals opening because the year's
  // debit and credit start from zero.
  EXPECT_DOUBLE_EQ(n.saldo_iniziale, 180.1235);
  EXPECT_DOUBLE_EQ(n.saldo_finale, 180.1235);
  EXPECT_EQ(n.progressivo_dare, 0);
  EXPECT_EQ(n.progressivo_avere, 0);
  EXPECT_EQ(n.riservato_45, 7);
  EXPECT_EQ(n.riservato_44, 0);
  EXPECT_EQ(n.riservato_36, 0);
  EXPECT_EQ(n.destinazione_citta[30], QStringLiteral("Lecco"));

  // An account of nature "e" starts each year from nothing: its 99 is not carried over, unlike the
  // balance of the "p" account above.
  RecPianoConti economico = conto("s", "e");
  economico.saldo_finale = 99;
  EXPECT_EQ(conto_anno_nuovo(economico).saldo_iniziale, 0);
  EXPECT_EQ(conto_anno_nuovo(economico).saldo_finale, 0);

  r.riservato_37 = QStringLiteral("x");
  // A copy for another company keeps who the account is, such as its name, but none of its
  // figures, including the reserved fields.
  const RecPianoConti copia = conto_per_altra_azienda(r);
  EXPECT_EQ(copia.saldo_iniziale, 0);
  EXPECT_EQ(copia.saldo_finale, 0);
  EXPECT_EQ(copia.riservato_44 + copia.riservato_45 + copia.riservato_36, 0);
  EXPECT_TRUE(copia.riservato_37.isEmpty());
  EXPECT_EQ(copia.ragione_sociale, r.ragione_sociale);
}

// The year opening rounds balances to four decimals the way the fixed-point
// currency does, halves to the even digit: an exact binary half (0.03125 is
// 1/32) must give the same figure the currency type gives when the same
// balance is summed or checked.
TEST(PianoConti, AperturaAnnoArrotondaComeLaValuta) {
  struct Caso {
    double saldo;
    double apertura;
  };
  // Scaled by ten thousand, 312.5 goes to 312, 10937.5 to 10938, 0.5 to 0 and 10001.5 to 10002: a
  // half always lands on the even neighbour. The last row is no half and rounds up in the plain
  // way.
  const Caso casi[] = {{0.03125, 0.0312}, {-0.03125, -0.0312}, {1.09375, 1.0938}, {0.00005, 0.0}, {1.00015, 1.0002},
                       {180.123456, 180.1235}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.saldo);
    RecPianoConti r = conto("s", "p");
    r.saldo_finale = c.saldo;
    const RecPianoConti n = conto_anno_nuovo(r);
    EXPECT_DOUBLE_EQ(n.saldo_iniziale, c.apertura);
    // The opened figure and the raw balance must become the same currency value, or the new year
    // would differ by a ten-thousandth from a check made on the old one.
    EXPECT_EQ(Valuta::da_double(n.saldo_iniziale), Valuta::da_double(c.saldo));
  }
}

// The list of starting counters is fixed in size, order of its ends and key length. The set has to
// reach 74 as well, which proves that no key is repeated.
TEST(Contatori, SettantaquattroChiaviConValoriInizialiEDiApertura) {
  const auto& elenco = contatori_iniziali();
  ASSERT_EQ(elenco.size(), 74u);
  QSet<QString> chiavi;
  for (const DefContatore& d : elenco) {
    chiavi.insert(QString::fromLatin1(d.chiave));
    EXPECT_LE(qstrlen(d.chiave), 9u) << d.chiave;
  }
  EXPECT_EQ(chiavi.size(), 74);
  EXPECT_STREQ(elenco.front().chiave, "of");
  EXPECT_STREQ(elenco.back().chiave, "paggiorn");
  for (const char* k : {"fv1", "fv9", "prot1", "co9", "regiv5", "regia9", "scafornrd", "ba", "mra"})
    EXPECT_TRUE(chiavi.contains(QString::fromLatin1(k))) << k;
  EXPECT_FALSE(chiavi.contains(QStringLiteral("is")));
  EXPECT_FALSE(chiavi.contains(QStringLiteral("versione")));
  for (const DefContatore& d : elenco) {
    // A counter holds the last number given, so "conto" at 50 makes 51 the first account number
    // taken. "magaz" starts from 1 and the others from 0.
    const int32_t atteso = qstrcmp(d.chiave, "conto") == 0 ? 50 : qstrcmp(d.chiave, "magaz") == 0 ? 1 : 0;
    EXPECT_EQ(d.iniziale, atteso) << d.chiave;
  }

  struct Apertura {
    const char* chiave;
    int32_t vecchio;
    bool scritto;
    int32_t nuovo;
  };
  // At the year change some counters leave a gap above the old value: "conto" goes up by 200 (120
  // to 320), "ba" and "is" by 1000 (5 to 1005). Others are kept or restart from 0, and the last
  // three rows are not written at all. "is" is carried although it is not among the starting
  // counters.
  const Apertura aperture[] = {
      {"conto", 120, true, 320}, {"ba", 5, true, 1005},     {"is", 7, true, 1007},   {"destinaz", 9, true, 9},
      {"magaz", 1, true, 1},     {"mc", 5000, true, 0},     {"regia3", 12, true, 0}, {"giornale", 40, true, 0},
      {"codpag", 3, false, 0},   {"versione", 0, false, 0},  {"partite6", 1, false, 0},
  };
  for (const Apertura& a : aperture) {
    // The new value is compared only when the function says it is to be written; what it leaves in
    // the output otherwise is not part of the rule.
    int32_t nuovo = -1;
    EXPECT_EQ(valore_anno_nuovo(QString::fromLatin1(a.chiave), a.vecchio, nuovo), a.scritto) << a.chiave;
    if (a.scritto) { EXPECT_EQ(nuovo, a.nuovo) << a.chiave; }
  }
}

// Eight digits are a minimum width, not a limit: 123456789 keeps its nine digits instead of being
// cut to a key that could belong to another record.
TEST(FormeChiave, OttoCifreConBlankESemplice) {
  EXPECT_EQ(chiave_otto_cifre(152), QStringLiteral("00000152"));
  EXPECT_EQ(chiave_otto_cifre(0), QStringLiteral("00000000"));
  EXPECT_EQ(chiave_otto_cifre(12345678), QStringLiteral("12345678"));
  EXPECT_EQ(chiave_otto_cifre(123456789), QStringLiteral("123456789"));
  EXPECT_EQ(chiave_otto_cifre(2147483647), QStringLiteral("2147483647"));
  EXPECT_EQ(chiave_otto_cifre(-5), QStringLiteral("%1").arg(-5, 8, 10, QLatin1Char('0')));
  EXPECT_EQ(chiave_con_spazio(152), QStringLiteral(" 152"));
  EXPECT_EQ(numero_semplice(152), QStringLiteral("152"));
  EXPECT_LT(chiave_con_spazio(10), chiave_con_spazio(9));  // text order, not numeric
  EXPECT_EQ(numero_documento_testo(37), QStringLiteral("00037"));
}

// The second argument matters for type 6, where 1 gives "fa" while 0 and 2 give "fv". Type 13 is
// past the end and gives an empty code.
TEST(Documento, SlotCodiciDiStampaEGruppiDiNumerazione) {
  EXPECT_EQ(codice_stampa_slot(6, 1), QStringLiteral("fa"));
  EXPECT_EQ(codice_stampa_slot(6, 0), QStringLiteral("fv"));
  EXPECT_EQ(codice_stampa_slot(6, 2), QStringLiteral("fv"));
  EXPECT_EQ(codice_stampa_slot(1, 0), QStringLiteral("of"));
  EXPECT_EQ(codice_stampa_slot(12, 0), QStringLiteral("rr"));
  EXPECT_TRUE(codice_stampa_slot(13, 0).isEmpty());
  // The group includes the type asked for: 7 brings back 4, 7 and 8. A type that shares with no
  // other gets a group of itself, and 0 gets an empty one.
  EXPECT_EQ(gruppo_numerazione(7), (std::vector<int>{4, 7, 8}));
  EXPECT_EQ(gruppo_numerazione(9), (std::vector<int>{6, 9}));
  EXPECT_EQ(gruppo_numerazione(1), (std::vector<int>{1}));
  EXPECT_EQ(gruppo_numerazione(2), (std::vector<int>{2}));
  EXPECT_TRUE(gruppo_numerazione(0).empty());
}

// The total adds taxable amounts and taxes over the slots, the one at index 24 included, then
// takes off the withholding: 100.10 + 22.02 + 0.1 + 0.2 - 20.02 = 102.40.
TEST(Documento, TotaleConIvaRitenutaEIvaUnica) {
  RecDocumento d;
  d.imponibile_iva[0] = 100.10;
  d.imposta_iva[0] = 22.02;
  d.imponibile_iva[24] = 0.1;
  d.imposta_iva[24] = 0.2;
  d.importo_ritenuta = 20.02;
  EXPECT_DOUBLE_EQ(totale_documento(d), 102.4);
  // With this flag the slot taxes are left out of the total: 100.20 - 20.02 = 80.18.
  d.flag_iva_unica = 1;
  EXPECT_DOUBLE_EQ(totale_documento(d), 80.18);
  // The cash discount is a percentage of the goods total: 3 per cent of 200 is 6.
  d.totale_merce = 200;
  d.sconto_cassa = 3;
  EXPECT_DOUBLE_EQ(importo_sconto_cassa(d), 6);
}

// The key is the account code followed by the date as yyyymmdd, so the text order of the keys puts
// the dues of one account by date. It must be rebuilt whenever the date changes.
TEST(Scadenze, ChiaveDiScadenzaSegueContoEData) {
  RecScadClientiRd rd;
  rd.codice_cliente = QStringLiteral("00051");
  rd.data_scadenza = QStringLiteral("20240331");
  aggiorna_chiave_scadenza(rd);
  EXPECT_EQ(rd.chiave_scadenza_cliente, QStringLiteral("0005120240331"));
  rd.data_scadenza = QStringLiteral("20240415");
  aggiorna_chiave_scadenza(rd);
  EXPECT_EQ(rd.chiave_scadenza_cliente, QStringLiteral("0005120240415"));
  RecScadFornitori sf;
  sf.codice_fornitore = QStringLiteral("00052");
  sf.data_scadenza = QStringLiteral("20241231");
  aggiorna_chiave_scadenza(sf);
  EXPECT_EQ(sf.chiave_scadenza_fornitore, QStringLiteral("0005220241231"));
}

TEST(Articolo, TotaliProgressiviDeiMovimenti) {
  RecArticolo a;
  a.esistenza_iniziale = 10;
  ricalcola_esistenza(a);
  EXPECT_EQ(a.esistenza, 10);
  EXPECT_EQ(a.disponibilita, 10);

  ASSERT_TRUE(applica_movimento(a, QStringLiteral("ca"), QStringLiteral("20240310"), 4, 10.0));
  EXPECT_DOUBLE_EQ(a.ultimo_prezzo_acquisto, 2.5);
  EXPECT_EQ(a.data_ultimo_acquisto, QStringLiteral("20240310"));
  // A load with an earlier date still replaces the last price, 6 / 2 = 3, but the purchase date
  // only moves forward and stays on 10 March.
  ASSERT_TRUE(applica_movimento(a, QStringLiteral("ca"), QStringLiteral("20240101"), 2, 6.0));
  EXPECT_DOUBLE_EQ(a.ultimo_prezzo_acquisto, 3.0);
  EXPECT_EQ(a.data_ultimo_acquisto, QStringLiteral("20240310"));
  ASSERT_TRUE(applica_movimento(a, QStringLiteral("sc"), QStringLiteral("20240401"), 3, 9.0));
  ASSERT_TRUE(applica_movimento(a, QStringLiteral("sg"), QStringLiteral("20240501"), 1, 2.0));
  ASSERT_TRUE(applica_movimento(a, QStringLiteral("rc"), QStringLiteral("20240402"), 2, 5.0));
  ASSERT_TRUE(applica_movimento(a, QStringLiteral("rf"), QStringLiteral("20240403"), 1, 2.5));
  EXPECT_EQ(a.data_ultima_vendita, QStringLiteral("20240401"));  // "sg" sets no date
  EXPECT_DOUBLE_EQ(a.scarico, 4);
  EXPECT_DOUBLE_EQ(a.valore_scarico, 11);
  // Loads (4 + 2) and customer returns (2) add to the stock, unloads (3 + 1) and returns to
  // suppliers (1) reduce it: 10 + 6 + 2 - 4 - 1 = 13.
  EXPECT_DOUBLE_EQ(a.esistenza, 10 + 6 + 2 - 4 - 1);
  // The committed quantity is set directly here, so availability is right only after the
  // recalculation: 13 - 3 = 10.
  a.impegnato = 3;
  ricalcola_esistenza(a);
  EXPECT_DOUBLE_EQ(a.disponibilita, a.esistenza - 3);

  // A cancellation subtracts and never moves price or dates back.
  ASSERT_TRUE(applica_movimento(a, QStringLiteral("ca"), QStringLiteral("20240310"), 4, 10.0, -1));
  EXPECT_DOUBLE_EQ(a.carico, 2);
  EXPECT_DOUBLE_EQ(a.ultimo_prezzo_acquisto, 3.0);
  EXPECT_EQ(a.data_ultimo_acquisto, QStringLiteral("20240310"));

  // A load of no quantity leaves the price alone instead of dividing by zero.
  ASSERT_TRUE(applica_movimento(a, QStringLiteral("ca"), QStringLiteral("20240601"), 0, 5.0));
  EXPECT_TRUE(std::isfinite(a.ultimo_prezzo_acquisto));
  EXPECT_DOUBLE_EQ(a.ultimo_prezzo_acquisto, 3.0);

  // An unknown movement code must change nothing. Comparing the encoded records covers every
  // stored field at once instead of a chosen few.
  const RecArticolo prima = a;
  EXPECT_FALSE(applica_movimento(a, QStringLiteral("xx"), QStringLiteral("20240601"), 1, 1));
  EXPECT_EQ(codifica(a), codifica(prima));
}

// The last purchase price is value / quantity in the currency type: four
// decimals, halves away from zero; a load whose price does not fit the type
// is refused and the article stays as it was.
TEST(Articolo, UltimoPrezzoNelTipoValuta) {
  struct Caso {
    const char* nome;
    double quantita, valore;
    bool accettato;
    double prezzo;
  };
  // 1 / 3 gives 0.3333 and -2 / 3 gives -0.6667. An exact zero quantity is accepted in the test
  // above, but 0.00001 is refused because it becomes zero only once held in four decimals.
  // 100000000000000 / 0.0001 is 10 to the 18th, too large for the type.
  const Caso casi[] = {
      {"esatto", 4, 10, true, 2.5},
      {"un terzo", 3, 1, true, 0.3333},
      {"mezzo in su", 8, 0.0005, true, 0.0001},
      {"negativo", 3, -2, true, -0.6667},
      {"quantità zero nel tipo", 0.00001, 5, false, 0},
      {"prezzo fuori dal tipo", 0.0001, 100000000000000.0, false, 0},
      {"valore non finito", 1, std::numeric_limits<double>::infinity(), false, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    RecArticolo a;
    // The price starts at 7, which no row expects, so a refused load that touched it would show.
    a.ultimo_prezzo_acquisto = 7;
    const RecArticolo prima = a;
    EXPECT_EQ(applica_movimento(a, QStringLiteral("ca"), QStringLiteral("20240310"), c.quantita, c.valore), c.accettato);
    if (c.accettato) {
      EXPECT_DOUBLE_EQ(a.ultimo_prezzo_acquisto, c.prezzo);
    } else {
      EXPECT_EQ(codifica(a), codifica(prima));
    }
  }
}

// The new year opens with the stock on hand, valued at the average cost of the old one, and clears
// the movement totals. Code, price lists and availability pass through unchanged.
TEST(Articolo, AperturaAnno) {
  RecArticolo a;
  test::riempi(a, 4);
  a.esistenza_iniziale = 2;
  a.carico = 8;
  a.valore_carico = 30;
  a.valore_iniziale = 3.333333;
  a.esistenza = 7;
  const RecArticolo n = articolo_anno_nuovo(a);
  EXPECT_EQ(n.esistenza_iniziale, 7);
  EXPECT_EQ(n.esistenza, 7);
  for (double v : {n.carico, n.valore_carico, n.scarico, n.valore_scarico, n.reso_clienti, n.valore_reso_clienti,
                   n.reso_fornitori, n.valore_reso_fornitori})
    EXPECT_EQ(v, 0);
  // The average is (3.333333 + 30) / (2 + 8), rounded to 3.3333 before it is multiplied by the 7
  // pieces on hand: 23.3331. Rounding after the product would give 23.3333.
  EXPECT_DOUBLE_EQ(n.valore_iniziale, arrotonda_4(33.333333 / 10) * 7);  // 3.3333 * 7
  EXPECT_EQ(n.codice, a.codice);
  EXPECT_EQ(n.listino[50], a.listino[50]);
  EXPECT_EQ(n.disponibilita, a.disponibilita);

  // With neither opening stock nor loads there is no quantity to divide by, so the opening value
  // is 0 even though a load value of 5 is present.
  RecArticolo vuoto;
  vuoto.valore_carico = 5;
  EXPECT_EQ(articolo_anno_nuovo(vuoto).valore_iniziale, 0);
}

TEST(Parametri, ValoreImmaginiDocumentiEAvvio) {
  struct Caso {
    bool acquisto, vendita, conferma;
    int16_t valore;
  };
  // Purchases count 1 and sales 2, and confirmation adds 10 to them: 3 becomes 13. Confirmation
  // alone gives 0, since there is nothing to confirm.
  const Caso casi[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                       {true, true, false, 3},   {true, false, true, 11},  {false, true, true, 12},
                       {true, true, true, 13},   {false, false, true, 0}};
  for (const Caso& c : casi)
    EXPECT_EQ(valore_immagine_documenti(c.acquisto, c.vendita, c.conferma), c.valore)
        << c.acquisto << c.vendita << c.conferma;

  RecParametri p;
  // At start the flag is turned into a maximum of 30 and then cleared. The clearing matters: the
  // second start finds no flag and leaves the chosen 12 alone.
  p.limita_descrizioni_ricerca = 1;
  adatta_parametri_avvio(p);
  EXPECT_EQ(p.max_descrizioni_ricerca, 30);
  EXPECT_EQ(p.limita_descrizioni_ricerca, 0);
  p.max_descrizioni_ricerca = 12;
  adatta_parametri_avvio(p);
  EXPECT_EQ(p.max_descrizioni_ricerca, 12);
}

TEST(Aziende, ChiaviDegliSlotERegoleDegliScrittori) {
  const QStringList& k = chiavi_aziende();
  // Seven letters are barred from the first place and six from the second, which leaves 19 x 20 =
  // 380 keys. "AA" is not among them, so the list begins with "AB".
  ASSERT_EQ(k.size(), 380);
  EXPECT_EQ(k.first(), QStringLiteral("AB"));
  EXPECT_EQ(k.last(), QStringLiteral("ZZ"));
  QStringList ordinate = k;
  // The list must already be in text order, the order in which a sort would put the same keys.
  ordinate.sort();
  EXPECT_EQ(ordinate, k);
  for (const QString& c : k) {
    EXPECT_FALSE(QStringLiteral("JKOVWXY").contains(c[0])) << qPrintable(c);
    EXPECT_FALSE(QStringLiteral("AJKWXY").contains(c[1])) << qPrintable(c);
  }

  RecAzienda r;
  r.password = QStringLiteral("abcdefghijklmno");
  imposta_nuova_azienda(r, QStringLiteral("Rossi"), QStringLiteral("Via Roma 1"), QStringLiteral("Como"),
                        QStringLiteral("01234567890"));
  EXPECT_EQ(r.slot_usato, 1);
  EXPECT_EQ(r.attiva, 1);
  EXPECT_TRUE(r.password.isEmpty());
  r.password = QStringLiteral("abcdefghijklmno");
  // Freeing a slot blanks the company's details and makes it inactive, but the slot stays marked
  // as used and keeps its password; imposta_nuova_azienda is what clears that when the slot is
  // taken again.
  libera_slot_azienda(r);
  EXPECT_TRUE(r.ragione_sociale.isEmpty() && r.indirizzo.isEmpty() && r.citta.isEmpty() && r.partita_iva.isEmpty());
  EXPECT_EQ(r.slot_usato, 1);
  EXPECT_EQ(r.attiva, 0);
  EXPECT_EQ(r.password, QStringLiteral("abcdefghijklmno"));
  // The prefix counts towards the limit of 40 characters: six of prefix and 40 of name make 46, so
  // the end of the name is cut.
  EXPECT_EQ(nome_copia_azienda(QString(40, QLatin1Char('N'))).size(), 40);
  EXPECT_EQ(nome_copia_azienda(QStringLiteral("Rossi")), QStringLiteral("COPIA Rossi"));
}

}  // namespace
}  // namespace tarvo
