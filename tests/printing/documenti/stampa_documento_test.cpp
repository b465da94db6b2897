/*
 * Checks printing through the character-grid layouts, from the stored document to the lines on the
 * page. prepara_documento gathers the document, the chosen layout and the account, article and VAT
 * data, and answers nothing when the print is refused; stampamodulo2 then composes the prepared
 * copy on a Superficie, whose lines the tests compare. Archives and the layout choice must
 * therefore be written before the preparation. Separate tests cover the totals, the VAT summary
 * and the number and date of each print code, and the shipped layouts are also written to PDF and
 * read back as text.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "platform/print/destinazioni.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "core/archivi/esito_archivio.h"
#include "printing/documenti/ambiente_stampa.h"
#include "printing/documenti/moduli_forniti.h"

namespace tarvo::test {
namespace {

using namespace documenti;

const QString CHIAVE = QStringLiteral("00000001");

class StampaDocumento : public ArchiviStampa {
 protected:
  void SetUp() override {
    ArchiviStampa::SetUp();
    // Account 00300 is thus known to all tests of this fixture; the case that needs a missing
    // account uses 00999.
    cliente(QStringLiteral("00300"), QStringLiteral("Bianchi spa"));
  }

  // Prepares and composes one copy with the preview held; the pages' lines.
  std::vector<QStringList> stampa(const RichiestaStampa& r) {
    std::optional<DocumentoPronto> p = prepara_documento(r);
    // A refused print comes back as no pages, so callers check the page count before they index
    // into the result.
    if (!p) return {};
    p->anteprima = true;
    stampa::Superficie s;
    stampamodulo2(s, *p);
    EXPECT_FALSE(s.documento_aperto());
    return stampa::righe_documento(s.documento());
  }

  static QStringList messaggi_mostrati(const MessaggiScriptati& m) {
    QStringList out;
    // Text, style and title are joined into one string, so a single comparison covers all three.
    // An empty title leaves the separator at the end.
    for (const MessaggioMostrato& x : m.mostrati) out << x.testo + " | " + QString::number(x.stile) + " | " + x.titolo;
    return out;
  }
};

// The document's lines as printed, without the empty slots at a page's end.
QStringList senza_coda_vuota(QStringList righe) {
  while (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
  return righe;
}

// The withholding is subtracted when its flag is set: 100 + 22 - 20 = 102, otherwise 122. A 3%
// cash discount on 10.01 is 0.3003, which leaves 9.7097, cut to 9.70. For -10.01 the net is
// -9.7097 and becomes -9.71, so the cut goes downwards and not towards zero.
TEST(TotaliDocumento, InTheCurrencyTypeWithTheCashDiscountCutToTheCent) {
  struct Caso {
    const char* nome;
    double imponibile, imposta, esente;
    double flag_ritenuta, ritenuta;
    double merce;
    int16_t sconto;
    const char* totale;
    const char* sconto_cassa;
    const char* netto;
  } casi[] = {
      {"ritenuta", 100, 22, 0, 1, 20, 0, 0, "102.0000", "0.000000", "0.0000"},
      {"ritenuta non indicata", 100, 22, 0, 0, 20, 0, 0, "122.0000", "0.000000", "0.0000"},
      {"esente", 100, 22, 50, 0, 0, 0, 0, "172.0000", "0.000000", "0.0000"},
      {"sconto cassa tagliato al centesimo", 0, 0, 0, 0, 0, 10.01, 3, "0.0000", "0.300300", "9.7000"},
      {"nessuno sconto", 0, 0, 0, 0, 0, 1.15, 0, "0.0000", "0.000000", "1.1500"},
      {"merce negativa", 0, 0, 0, 0, 0, -10.01, 3, "0.0000", "-0.300300", "-9.7100"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    RecDocumento d;
    // Slots 3 and 7 are used, with those before them left at their defaults, so the totals have to
    // run over the whole table and not stop at an unused slot.
    d.imponibile_iva[3] = c.imponibile;
    d.imposta_iva[3] = c.imposta;
    d.imponibile_iva[7] = c.esente;
    d.flag_ritenuta = c.flag_ritenuta;
    d.importo_ritenuta = c.ritenuta;
    d.totale_merce = c.merce;
    d.sconto_cassa = c.sconto;
    DatiStampa t;
    calcola_totali(d, t);
    EXPECT_EQ(testo_decimale(t.totale_documento), QLatin1String(c.totale));
    // The discount itself is text with six decimals and is not cut; only the net amount is brought
    // to the cent.
    EXPECT_EQ(t.importo_sconto_cassa, QLatin1String(c.sconto_cassa));
    EXPECT_EQ(testo_decimale(t.totale_merce_netto), QLatin1String(c.netto));
  }
  RecDocumento d;
  d.imponibile_iva[0] = 196.63;
  d.imponibile_iva[1] = 102.78;
  d.imponibile_iva[2] = 30.09;
  d.imposta_iva[0] = d.imposta_iva[1] = d.imposta_iva[2] = 1;
  DatiStampa t;
  calcola_totali(d, t);
  // 196.63 + 102.78 + 30.09 must give 329.50 to the fourth decimal.
  EXPECT_EQ(testo_decimale(t.totale_imponibile), QStringLiteral("329.5000"));
}

TEST_F(StampaDocumento, NumberAndDateOfEachPrintCode) {
  RecDocumento d;
  for (int s = 1; s <= 12; ++s) {
    // Slot and month carry the same number, so the expected values show which slot a print code
    // reads: bb gives 000008 and 01/08/2013, hence slot 8. For fv, fa, nc and rr the first of the
    // six digits is dropped. An unknown code gives number 0 and, like an empty date, two bare
    // slashes.
    d.numero[size_t(s)] = QStringLiteral("%1").arg(s, 6, 10, QLatin1Char('0'));
    d.data[size_t(s)] = QStringLiteral("2013%1").arg(s * 100 + 1, 4, 10, QLatin1Char('0'));
  }
  d.data[3].clear();
  struct Caso {
    const char* codice;
    const char* numero;
    const char* data;
  } casi[] = {{"of", "000001", "01/01/2013"}, {"bp", "000003", "//"},       {"bb", "000008", "01/08/2013"},
              {"fp", "000005", "01/05/2013"}, {"fv", "00006", "01/06/2013"}, {"fa", "00006", "01/06/2013"},
              {"nc", "00009", "01/09/2013"},  {"rr", "00012", "01/12/2013"}, {"xy", "0", "//"}};
  for (const Caso& c : casi) {
    QString numero, data;
    numero_e_data(d, QLatin1String(c.codice), numero, data);
    EXPECT_EQ(numero, QLatin1String(c.numero)) << c.codice;
    EXPECT_EQ(data, QLatin1String(c.data)) << c.codice;
  }
}

TEST_F(StampaDocumento, VatSummaryTakesTheFirstFiveSlotsAndGoesOnPastAMissingCode) {
  codice_iva(QStringLiteral("01"), QStringLiteral("22"), 22, QStringLiteral("Iva 22%"));
  codice_iva(QStringLiteral("02"), QStringLiteral("10"), 10, QStringLiteral("Iva 10%"));
  RecDocumento d;
  const char* codici[] = {"22", "XX", "10", "22", "10", "22"};
  int slot = 2;
  for (const char* c : codici) {
    d.codiva_iva[size_t(slot)] = QLatin1String(c);
    // The amounts follow the slot number, so the summary shows where a row came from: 20 is slot 2
    // and 110 is slot 11. Equal codes are not merged, and the sixth slot, with 170, is missing
    // from the rows but included in the total of 570.
    d.imponibile_iva[size_t(slot)] = slot * 10;
    d.imposta_iva[size_t(slot)] = slot;
    slot += 3;  // 2, 5, 8, 11, 14, 17: a gap between them
  }
  DatiStampa t;
  // A leftover description checks that the summary overwrites what an earlier print left in the
  // same structure.
  t.riepilogo[1].descrizione = QStringLiteral("resto di una stampa precedente");
  ASSERT_TRUE(calcola_riepilogo_iva(d, t));
  calcola_totali(d, t);
  const QStringList attese = {"22|20|Iva 22%", "XX|50|", "10|80|Iva 10%", "22|110|Iva 22%", "10|140|Iva 10%"};
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(t.riepilogo[size_t(r)].codice + "|" + QString::number(t.riepilogo[size_t(r)].imponibile.a_double()) + "|" +
                  t.riepilogo[size_t(r)].descrizione,
              attese[r - 1]);
  EXPECT_EQ(testo_decimale(t.totale_imponibile), QStringLiteral("570.0000")) << "the totals cover all six slots";
  EXPECT_EQ(msg.beeps, 1) << "the missing code is only logged";
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(StampaDocumento, RefusalsShowTheirMessageAndPrintNothing) {
  const QString non_selezionato =
      QStringLiteral("Il modulo di stampa non è stato selezionato nella scelta moduli di stampa. | 48 | ");
  // This answer also covers a label without its type prefix, a label with a blank name, and a
  // graphic layout, which this grid print does not accept.
  const QString non_registrato = QStringLiteral("Il modulo di stampa non è registrato | 48 | ");
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    const char* codice;
    QString messaggio;
  } casi[] = {
      {"nessuna scelta registrata", [] {}, "fa", non_selezionato},
      {"scelta vuota per il codice", [] { scegli("fv", "tipo 1 - Fattura"); }, "fa", non_selezionato},
      {"scarico interno stampato con rr usa la scelta dei corrispettivi",
       [] { scegli("fp", "tipo 1 - Fattura"); }, "rr", non_selezionato},
      {"codice senza scelta", [] { scegli("fa", "tipo 1 - Fattura"); }, "zz", non_selezionato},
      {"modulo non registrato", [] { scegli("fa", "tipo 1 - Manca"); }, "fa", non_registrato},
      {"testo di scelta danneggiato", [] { scegli("fa", "Fattura"); }, "fa", non_registrato},
      {"tipo senza nome", [] { scegli("fa", "tipo 1 -   "); }, "fa", non_registrato},
      {"modulo grafico", [] { scegli("fa", "tipo 2 - Fattura"); }, "fa", non_registrato},
      {"conto mancante",
       [] {
         scegli("fa", "tipo 1 - Fattura");
         // The document is replaced by one that names an account nobody registered, while the
         // choice and the layout remain valid.
         scrivi_in(12, CHIAVE, documento(QStringLiteral("00999"), 1));
       },
       "fa", QStringLiteral("Non è stato trovato nel piano dei conti il nominativo corrispondente | 48 | Errore")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Document, empty choice and layout are written again for each case, so that every refusal has
    // just the one cause set up by prepara and nothing carries over from the case before.
    scrivi_in(12, CHIAVE, documento(QStringLiteral("00300"), 1));
    scrivi_in(24, QStringLiteral("1"), RecSceltaModulo{});
    modulo(QStringLiteral("Fattura"), griglia({QStringLiteral("[011]")}, QStringLiteral("[048]"), {}, 2));
    c.prepara();
    msg.mostrati.clear();
    msg.beeps = 0;
    EXPECT_FALSE(prepara_documento(richiesta(QLatin1String(c.codice), CHIAVE)).has_value());
    // Comparing the whole list also proves that one message was shown and no second one followed.
    EXPECT_EQ(messaggi_mostrati(msg), QStringList{c.messaggio});
    EXPECT_EQ(msg.beeps, 1);
  }
}

// Each keyed read of the preparation fails in turn, as a disk error and as a
// database held elsewhere: the failure is told under its archive, then
// "Stampa interrotta", and nothing is composed; never "not found", never a
// copy with an empty account, article or VAT description.
TEST_F(StampaDocumento, AReadThatFailsInterruptsThePrint) {
  scegli("of", "tipo 1 - Prova");
  // The layout prints an article field and the document has two articles and a VAT code, so the
  // preparation has a reason to read each archive listed below.
  modulo(QStringLiteral("Prova"), griglia({QStringLiteral("[011]")}, campo(49, 30), {QStringLiteral("[172]")}, 3));
  codice_iva(QStringLiteral("01"), QStringLiteral("22"), 22, QStringLiteral("Iva 22%"));
  articolo(QStringLiteral("A1"), QStringLiteral("Prima"));
  articolo(QStringLiteral("A2"), QStringLiteral("Seconda"));
  RecDocumento d = documento(QStringLiteral("00300"), 2);
  d.imponibile_iva[0] = 100;
  d.imposta_iva[0] = 22;
  d.codiva_iva[0] = QStringLiteral("22");
  scrivi_in(12, CHIAVE, d);
  // A run without faults comes first: it proves that the data print, so the later refusals come
  // from the simulated fault.
  ASSERT_EQ(stampa(richiesta(QStringLiteral("of"), CHIAVE)).size(), 1u);
  struct Guasto {
    const char* tabella;
    // The number of reads that succeed before the fault. With ma and 1 the first article is read
    // and the second one fails.
    int dopo;
    const char* operazione = "VmxGet";
  } guasti[] = {{"xx", 0},    {"ssmod", 0}, {"ssmod", 0, "VmxOpen"}, {"modulo", 0}, {"pc", 0},
                {"ma", 0},    {"ma", 1},    {"civa", 0}};
  for (const Guasto& g : guasti) {
    for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(QStringLiteral("%1 %2 dopo %3, stato %4")
                       .arg(QLatin1String(g.operazione), QLatin1String(g.tabella))
                       .arg(g.dopo)
                       .arg(stato)
                       .toStdString());
      msg.mostrati.clear();
      vmx::guasto_simulato(QLatin1String(g.operazione), QLatin1String(g.tabella), stato, g.dopo);
      EXPECT_FALSE(prepara_documento(richiesta(QStringLiteral("of"), CHIAVE)).has_value());
      vmx::nessun_guasto();
      ASSERT_GE(msg.mostrati.size(), 2u) << "the failure told, then the print refused";
      EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
      // The not-found messages contain this word. Finding it here would mean that a failed read
      // had been taken for a missing record.
      for (const MessaggioMostrato& m : msg.mostrati) EXPECT_FALSE(m.testo.contains(QStringLiteral("trovato"))) << m.testo.toStdString();
    }
  }
}

TEST_F(StampaDocumento, AChoiceNeverStoredCountsAsNoChoice) {
  scrivi_in(12, CHIAVE, documento(QStringLiteral("00300"), 1));
  scegli("fa", "tipo 1 - Prova");
  modulo(QStringLiteral("Prova"), griglia({}, QStringLiteral("[048]"), {}, 2));
  ASSERT_TRUE(prepara_documento(richiesta(QStringLiteral("fa"), CHIAVE)).has_value());
  // Another company, whose choice was never stored: the choice read before
  // does not carry over.
  vmx::Handle h = 0;
  apri(24, h);
  // The record itself is removed, whereas the refusal cases store an empty one; both have to lead
  // to the same message.
  ASSERT_EQ(vmx::VmxDelete(h, QStringLiteral("1")), vmx::OK);
  vmx::VmxClose(h);
  EXPECT_FALSE(prepara_documento(richiesta(QStringLiteral("fa"), CHIAVE)).has_value());
  EXPECT_EQ(messaggi_mostrati(msg),
            QStringList{QStringLiteral(
                "Il modulo di stampa non è stato selezionato nella scelta moduli di stampa. | 48 | ")});
}

TEST_F(StampaDocumento, AStoredDocumentNotFoundIsReported) {
  // The choice and the layout are valid, so the document key is the one thing that cannot be
  // found.
  scegli("fa", "tipo 1 - Fattura");
  modulo(QStringLiteral("Fattura"), griglia({}, QStringLiteral("[048]"), {}, 2));
  EXPECT_FALSE(prepara_documento(richiesta(QStringLiteral("fa"), QStringLiteral("00000042"))).has_value());
  EXPECT_EQ(messaggi_mostrati(msg), QStringList{QStringLiteral("Il documento da stampare non è stato trovato. | 48 | ")});
}

TEST_F(StampaDocumento, AnUnsavedDocumentWithoutAccountPrintsWithEmptyCustomerData) {
  scegli("rr", "tipo 1 - Banco");
  modulo(QStringLiteral("Banco"),
         griglia({campo(11, 30) + "|" + campo(14, 5) + "|" + campo(20, 30) + "|" + campo(17, 11) + "|"},
                 QStringLiteral("[048]"), {}, 1, 80));
  RichiestaStampa r = richiesta(QStringLiteral("rr"), QString());
  RecDocumento d = documento(QString(), 1);
  d.numero[12] = QStringLiteral("00007");
  // The draft travels inside the request and no key is given, so nothing has to be stored for a
  // preview.
  r.anteprima_bozza = d;
  std::optional<DocumentoPronto> p = prepara_documento(r);
  ASSERT_TRUE(p.has_value());
  EXPECT_TRUE(p->anteprima) << "the preview, whatever the request said";
  EXPECT_FALSE(p->stampabile);
  EXPECT_EQ(conclusione(*p), Conclusione::Anteprima);
  EXPECT_TRUE(msg.mostrati.empty());
  const auto pagine = stampa(r);
  ASSERT_EQ(pagine.size(), 1u);
  // Missing customer data are printed as blanks of the full field width, so the separators keep
  // their columns: 30 + 5 + 30 + 11 and four bars fill the 80 columns of the layout.
  EXPECT_EQ(pagine[0].value(0).toStdString(), (sp(30) + "|" + sp(5) + "|" + sp(30) + "|" + sp(11) + "|").toStdString());
}

TEST_F(StampaDocumento, PagesOfTheCharacterGrid) {
  RecSceltaModulo s;
  s.modulo[size_t(campo_scelta_modulo(QStringLiteral("of")))] = QStringLiteral("tipo 1 - Prova");
  s.modulo[size_t(campo_scelta_modulo(QStringLiteral("fa")))] = QStringLiteral("tipo 1 - Prova");
  scrivi_in(24, QStringLiteral("1"), s);
  modulo(QStringLiteral("Prova"), griglia({QStringLiteral("TESTA pag.[010]")}, campo(48, 30) + "|" + campo(57, 6),
                                          {QStringLiteral("CODA tot.[172] ")}, 10));
  articolo(QStringLiteral("A1"), QString());
  struct Caso {
    const char* nome;
    const char* codice;
    int righe;
    std::function<void(RecDocumento&)> ritocca;
    std::vector<QStringList> attese;
  };
  // One body line: the description padded to 30 characters, a bar, and the quantity right-aligned
  // in six.
  const auto corpo = [](int da, int a) {
    QStringList l;
    for (int i = da; i <= a; ++i) l << QStringLiteral("Riga %1").arg(i).leftJustified(30) + QStringLiteral("|     1");
    return l;
  };
  const auto vuote = [](int n) { return QStringList(n, QString()); };
  const QString testa1 = QStringLiteral("TESTA pag. 1   "), testa2 = QStringLiteral("TESTA pag. 2   ");
  std::vector<Caso> casi = {
      {"nessuna riga", "of", 0, nullptr, {QStringList{testa1} + vuote(10) + QStringList{"CODA tot.      "}}},
      {"dieci righe", "of", 10, nullptr, {QStringList{testa1} + corpo(1, 10) + QStringList{"CODA tot.    10"}}},
      {"undici righe",
       "of",
       11,
       nullptr,
       {QStringList{testa1} + corpo(1, 10), QStringList{testa2} + corpo(11, 11) + vuote(9) + QStringList{"CODA tot.    11"}}},
      {"righe * nascoste in fattura",
       "fa",
       11,
       [](RecDocumento& d) {
         d.codice_riga[11] = QStringLiteral("*");
         d.quantita_riga[11] = 5;
       },
       {QStringList{testa1} + corpo(1, 10) + QStringList{"CODA tot.    10"}}},
      {"righe * stampate nell'offerta senza quantità in totale",
       "of",
       11,
       [](RecDocumento& d) {
         d.codice_riga[11] = QStringLiteral("*");
         d.quantita_riga[11] = 5;
       },
       {QStringList{testa1} + corpo(1, 10),
        QStringList{testa2} + QStringList{"Riga 11" + sp(23) + "|     5"} + vuote(9) + QStringList{"CODA tot.    10"}}},
      {"una riga senza codice chiude il documento",
       "of",
       4,
       [](RecDocumento& d) { d.codice_riga[3].clear(); },
       {QStringList{testa1} + corpo(1, 2) + vuote(8) + QStringList{"CODA tot.     2"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    RecDocumento d = documento(QStringLiteral("00300"), c.righe);
    for (int i = 1; i <= c.righe; ++i) d.codice_riga[size_t(i)] = QStringLiteral("A1");
    // Cases that leave the document as it is hold an empty function, and calling one would throw.
    if (c.ritocca) c.ritocca(d);
    scrivi_in(12, CHIAVE, d);
    const auto pagine = stampa(richiesta(QLatin1String(c.codice), CHIAVE));
    ASSERT_EQ(pagine.size(), c.attese.size());
    for (size_t p = 0; p < pagine.size(); ++p) EXPECT_EQ(senza_coda_vuota(pagine[p]), c.attese[p]) << "pagina " << p + 1;
  }
}

TEST_F(StampaDocumento, AHiddenLastLineStartsNoPage) {
  scegli("fa", "tipo 1 - Prova");
  modulo(QStringLiteral("Prova"), griglia({QStringLiteral("T")}, QStringLiteral("[045]"), {QStringLiteral("C")}, 2));
  RecDocumento d = documento(QStringLiteral("00300"), 3);
  // The body has two rows and this third line is hidden on print code fa. The page break must
  // therefore depend on a further visible line, or a second page without body text would come out.
  d.codice_riga[3] = QStringLiteral("*");
  scrivi_in(12, CHIAVE, d);
  articolo(QStringLiteral("A1"), QString());
  articolo(QStringLiteral("A2"), QString());
  const auto pagine = stampa(richiesta(QStringLiteral("fa"), CHIAVE));
  ASSERT_EQ(pagine.size(), 1u);
  EXPECT_EQ(senza_coda_vuota(pagine[0]),
            (QStringList{"T", "A1" + sp(11), "A2" + sp(11), "C"}));
}

TEST_F(StampaDocumento, AnArticleThatCannotBeReadPrintsEmptyAndItsQuantityCounts) {
  scegli("of", "tipo 1 - Prova");
  modulo(QStringLiteral("Prova"), griglia({}, campo(49, 30) + "|" + campo(57, 6), {QStringLiteral("[172]")}, 3));
  articolo(QStringLiteral("A1"), QStringLiteral("Prima"));
  RecDocumento d = documento(QStringLiteral("00300"), 3);
  // The total is 5 + 7 = 12: the missing article still counts, while the 100 of the starred line
  // is printed but left out.
  d.quantita_riga[1] = 5;
  d.quantita_riga[2] = 7;
  d.codice_riga[3] = QStringLiteral("**");  // adds no quantity
  d.quantita_riga[3] = 100;
  scrivi_in(12, CHIAVE, d);
  const auto pagine = stampa(richiesta(QStringLiteral("of"), CHIAVE));
  ASSERT_EQ(pagine.size(), 1u);
  EXPECT_EQ(senza_coda_vuota(pagine[0]), (QStringList{"Prima" + sp(25) + "|     5", sp(30) + "|     7",
                                                      sp(30) + "|   100", "    12"}));
  // The count of one also shows that the starred line is not reported as a missing article.
  EXPECT_EQ(msg.beeps, 1) << "the missing article A2 is logged";
}

// Every shipped layout prints a sample document of its kind to PDF; the text
// read back from the file holds the party's name, the number and the total.
TEST_F(StampaDocumento, EveryShippedLayoutPrintsItsKindOfDocument) {
  for (const ModuloFornito& m : moduli_forniti()) modulo(m.nome, m.modulo);
  scrivi_in(24, QStringLiteral("1"), scelta_moduli_forniti());
  codice_iva(QStringLiteral("01"), QStringLiteral("22"), 22, QStringLiteral("Iva 22%"));
  articolo(QStringLiteral("A1"), QStringLiteral("Confezione da 10"));
  RecDocumento d = documento(QStringLiteral("00300"), 2);
  d.prezzo_riga[1] = d.importo_riga[1] = 1000;
  d.prezzo_riga[2] = d.importo_riga[2] = 234.5;
  d.totale_merce = 1234.5;
  d.codiva_iva[0] = QStringLiteral("22");
  d.aliquota_iva[0] = 22;
  d.imponibile_iva[0] = 1234.5;
  // 22% of 1234.50 is 271.59, which gives the document total of 1506.09 looked for in the PDF
  // text.
  d.imposta_iva[0] = 271.59;
  // All slots get the same number and date, so each print code finds 37 whichever slot it reads.
  for (int s = 1; s <= 12; ++s) {
    d.numero[size_t(s)] = QStringLiteral("00037");
    d.data[size_t(s)] = QStringLiteral("20260305");
  }
  scrivi_in(12, CHIAVE, d);
  QTemporaryDir cartella;
  ASSERT_TRUE(cartella.isValid());
  for (const char* codice : codici_stampa()) {
    SCOPED_TRACE(codice);
    std::optional<DocumentoPronto> p = prepara_documento(richiesta(QLatin1String(codice), CHIAVE));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->nome_modulo, modulo_fornito_per_codice(QLatin1String(codice)));
    p->anteprima = true;
    stampa::Superficie s;
    stampamodulo2(s, *p);
    ASSERT_EQ(s.numero_pagine(), 1);
    const auto pagine = stampa::righe_documento(s.documento());
    // A longer line would not fit the 80 columns the shipped layouts are held to.
    for (const QString& riga : pagine[0])
      EXPECT_LE(riga.size(), 80) << riga.toStdString();
    const QString pdf = cartella.filePath(QLatin1String(codice) + QStringLiteral(".pdf"));
    ASSERT_TRUE(stampa::invia_documento(s.documento(), *stampa::destinazione_pdf(pdf)));
    QProcess pdftotext;
    // The pdftotext program has to be installed, otherwise the wait below fails and so does the
    // test. The last argument sends the text to standard output, and -layout keeps the columns in
    // place.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString testo = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(testo.contains(QStringLiteral("Bianchi spa"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Prova srl")));
    // The dates set above are in 2026, so the year printed after the number does not come from
    // them.
    EXPECT_TRUE(testo.contains(QStringLiteral("37/2023")));
    // The figure depends on the kind of document: or shows the goods total without tax, the five
    // codes listed here show the total quantity, two lines of one piece, and the others show the
    // total with tax.
    const QString totale = QString(codice) == QLatin1String("or")                          ? QStringLiteral("1.234,50")
                           : QStringList{"bp", "bv", "bb", "br", "bc"}.contains(codice) ? QStringLiteral("2,00")
                                                                                          : QStringLiteral("1.506,09");
    EXPECT_TRUE(testo.contains(totale)) << totale.toStdString() << "\n" << testo.toStdString();
  }
}

// An invoice whose chain holds no delivery note (one issued directly, or a
// summary invoice whose notes are headings of its body) prints no
// reference to a note "n. 0" in the shipped layout: the notes it covers
// stand in its body.
TEST_F(StampaDocumento, TheShippedInvoiceLayoutPrintsNoEmptyDeliveryNoteReference) {
  for (const ModuloFornito& m : moduli_forniti()) modulo(m.nome, m.modulo);
  scrivi_in(24, QStringLiteral("1"), scelta_moduli_forniti());
  RecDocumento d = documento(QStringLiteral("00300"), 2);
  // Slot 6 is the one print code fv reads for its number and date.
  d.numero[6] = QStringLiteral("00012");
  d.data[6] = QStringLiteral("20260331");
  // A starred code makes this line a heading that prints its own description; the quantity is set
  // to 0 to match.
  d.codice_riga[1] = QStringLiteral("**");
  d.descrizione_riga[1] = QStringLiteral("Documento 8 del 05/03/2026");
  d.quantita_riga[1] = 0;
  scrivi_in(12, CHIAVE, d);
  const auto pagine = stampa(richiesta(QStringLiteral("fv"), CHIAVE));
  ASSERT_EQ(pagine.size(), 1u);
  const QString testo = pagine[0].join(QLatin1Char('\n'));
  EXPECT_TRUE(testo.contains(QStringLiteral("Documento 8 del 05/03/2026"))) << testo.toStdString();
  EXPECT_FALSE(testo.contains(QStringLiteral("Rif. DDT"))) << testo.toStdString();
}

}  // namespace
}  // namespace tarvo::test
