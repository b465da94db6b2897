/*
 * Tests the warehouse functions that lie between the windows and the postings: entry of a movement
 * row, proposals of price and discounts, quick unload by bar code, movement lists and changes to
 * single article values. The fixture writes a few parties and one article, and the tests read the
 * archives back to see what each function stored. Several functions also depend on shared state,
 * such as the last record read, today's date and the parameters, which the tests set just before
 * the call. The closing test runs entry, quick unload, list, annulment and rebuild in turn on the
 * same movements.
 */
#include <QRandomGenerator>
#include <map>

#include "core/base/date.h"
#include "core/record/parametri.h"
#include "platform/recman/registrazione.h"
#include "magazzino_prova.h"
#include "warehouse/elenco_movimenti.h"
#include "warehouse/movimenti.h"
#include "warehouse/registrazione_movimenti.h"
#include "warehouse/ricostruzione.h"
#include "warehouse/valori_articolo.h"

namespace tarvo::test {
namespace {

// Sets up parties of type supplier, customer and agent, and an article that can be reached by its
// code, its bar code or its supplier's code.
class Movimenti : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    parte("00060", "Fornitore Uno", "f", "MI");
    // The one party with discounts to propose: 5, -10 and 0, switched on by the 1 before them.
    parte("00061", "Cliente Due", "c", "BO", 1, 5, -10, 0);
    parte("00062", "Agente Tre", "ag", "RM");
    parte("00063", "Cliente Quattro", "c", "TO");
    RecArticolo a;
    a.codice = "VITE";
    a.descrizione = "Vite & dado";
    a.categoria = "FERR";
    a.codice_barre = "8001";
    a.codice_fornitore = "FV-1";
    a.listino[0] = 1;
    // Every party here has price list 3, so this is the price proposed to them; list 0 holds a
    // different one so that the two cannot be confused.
    a.listino[3] = 2.5;
    metti_articolo(a);
  }
  static void parte(const QString& codice, const QString& nome, const QString& tipo, const QString& provincia,
                    int16_t proponi = 0, int16_t s1 = 0, int16_t s2 = 0, int16_t s3 = 0) {
    // The account is created first, then read back, completed and rewritten under the same code,
    // so the fields that conto() filled in are kept.
    conto(codice, nome, tipo, {}, "00004", "00010");
    RecPianoConti p = leggi_conto(codice);
    p.provincia = provincia;
    p.proponi_sconti = proponi;
    p.sconto1 = s1;
    p.sconto2 = s2;
    p.sconto3 = s3;
    p.listino = 3;
    ASSERT_EQ(scrivi(han_pc, codice, p, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  // A row that passes every check when the party suits the type; v is the value of the whole row,
  // so the defaults mean 2 pieces at 2.50.
  static RigaMovimento riga(const QString& causale, const QString& parte, double q = 2, double v = 5) {
    RigaMovimento r;
    r.causale = causale;
    r.parte = parte;
    r.data = QDate(2026, 3, 10);
    r.numero_documento = 77;
    r.articolo = "VITE";
    r.quantita = q;
    r.valore = v;
    return r;
  }
};

TEST_F(Movimenti, EntryChecksInTheirOrder) {
  struct Caso {
    const char* nome;
    RigaMovimento r;
    EsitoRiga atteso;
    // An empty text means that no message may appear: the result alone tells the caller what was
    // wrong.
    const char* messaggio;
  };
  // The row is taken by value and changed as a copy, so each case differs from a good row in one
  // point.
  auto con = [](RigaMovimento r, auto f) {
    f(r);
    return r;
  };
  const Caso casi[] = {
      {"no party", riga("ca", ""), EsitoRiga::ParteMancante, "Non è stato inserito il cliente/fornitore"},
      {"no date", con(riga("ca", "Fornitore Uno"), [](RigaMovimento& r) { r.data = QDate(); }),
       EsitoRiga::DataMancante, "Non è stata inserita la data"},
      {"no article", con(riga("ca", "Fornitore Uno"), [](RigaMovimento& r) { r.articolo.clear(); }),
       EsitoRiga::ArticoloMancante, "Non è stato inserito l'articolo"},
      {"no quantity", con(riga("ca", "Fornitore Uno"), [](RigaMovimento& r) { r.quantita.reset(); }),
       EsitoRiga::QuantitaMancante, ""},
      {"agent on a load", riga("ca", "Agente Tre"), EsitoRiga::ParteErrata, ""},
      {"customer on a load", riga("rf", "Cliente Due"), EsitoRiga::ParteErrata, ""},
      {"supplier on a sale", riga("sg", "Fornitore Uno"), EsitoRiga::ParteErrata, ""},
      {"unknown party", riga("sc", "Nessuno"), EsitoRiga::ParteErrata, ""},
      {"other year", con(riga("sc", "Cliente Due"), [](RigaMovimento& r) { r.data = QDate(2025, 3, 10); }),
       EsitoRiga::DataErrata, "La data inserita non è valida"},
      {"unknown article", con(riga("sc", "Cliente Due"), [](RigaMovimento& r) { r.articolo = "NO"; }),
       EsitoRiga::ArticoloErrato, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    EXPECT_EQ(registra_riga_movimento(c.r), c.atteso);
    if (*c.messaggio) {
      ASSERT_FALSE(msg.mostrati.empty());
      // The first message is the one compared; further ones would not fail the case.
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
  }
  // None of the refused rows may have left a movement behind.
  EXPECT_TRUE(movimenti().empty());
}

// The field's text is one article's code and another's bar code: a code
// that cannot be read is told and stores nothing, never a movement of the
// article the bar code names.
TEST_F(Movimenti, AnArticleThatCannotBeReadIsNeverAnotherArticle) {
  RecArticolo a;
  // The new article's code is the same text as the bar code of VITE, so the field "8001" fits two
  // articles.
  a.codice = "8001";
  a.descrizione = "Bullone";
  metti_articolo(a);
  RigaMovimento r = riga("ca", "Fornitore Uno");
  r.articolo = "8001";
  // Even with the search set to bar codes, the text is tried as an article code first.
  r.ricerca = RicercaArticolo::Barre;
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(guasto);
    msg.mostrati.clear();
    // The fault strikes the first read of the article archive. If it were taken for "not found",
    // the search would go on to the bar code and post on VITE.
    vmx::guasto_simulato("VmxGet", "ma", guasto, 0);
    EXPECT_EQ(registra_riga_movimento(r), EsitoRiga::NonRegistrata);
    vmx::nessun_guasto();
    EXPECT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(movimenti().empty());
  }
  // With the fault gone the same row posts on article 8001, so the code wins over the bar code and
  // VITE is not touched.
  ASSERT_EQ(registra_riga_movimento(r), EsitoRiga::Registrata);
  const auto m = movimenti();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].second.codice_articolo, "8001");
  EXPECT_EQ(leggi_articolo("VITE").carico, 0);
}

TEST_F(Movimenti, EntryTakesThePartyNamedInItsField) {
  // Another window left a supplier in the shared buffer: the sale still
  // goes to the customer named in the field, with its code and province.
  pc_lettura = leggi_conto("00060");
  // Buffer and key both name the supplier, so a sale that used them would get account 00060 and
  // province MI.
  chiave_trovata = "00060";
  ASSERT_EQ(registra_riga_movimento(riga("sc", "Cliente Due", 3, 25.65)), EsitoRiga::Registrata);
  ASSERT_EQ(registra_riga_movimento(riga("ca", "Fornitore Uno", 4, 10)), EsitoRiga::Registrata);
  const auto mm = movimenti();
  ASSERT_EQ(mm.size(), 2u);
  EXPECT_EQ(mm[0].second.conto, "00061");
  EXPECT_EQ(mm[0].second.provincia, "BO");
  // The row has no category of its own: the movement takes it from the article.
  EXPECT_EQ(mm[0].second.categoria, "FERR");
  EXPECT_EQ(mm[0].second.data, "20260310");
  EXPECT_EQ(mm[0].second.numero_documento, "77");
  EXPECT_EQ(mm[1].second.conto, "00060");
  EXPECT_EQ(mm[1].second.provincia, "MI");
  const RecArticolo a = leggi_articolo("VITE");
  EXPECT_EQ(a.scarico, 3);
  EXPECT_EQ(a.carico, 4);
  // Value over quantity of the load, 10 / 4; the sale before it does not count.
  EXPECT_EQ(a.ultimo_prezzo_acquisto, 2.5);
}

TEST_F(Movimenti, ProposalsOfTheParty) {
  const RecPianoConti cliente = leggi_conto("00061");
  // Positive discounts get a plus sign, and the third is proposed even though it is 0.
  EXPECT_EQ(sconti_proposti("sc", cliente), (std::vector<QString>{"+5", "-10", "0"}));
  EXPECT_EQ(sconti_proposti("sg", cliente).size(), 3u);
  // On a load the same party proposes no discounts, and on a sale a party without the switch
  // proposes none either.
  EXPECT_TRUE(sconti_proposti("ca", cliente).empty());
  EXPECT_TRUE(sconti_proposti("sc", leggi_conto("00063")).empty());
  RecArticolo a;
  ASSERT_TRUE(trova_articolo("8001", RicercaArticolo::Barre, a).trovato());
  EXPECT_EQ(a.codice, "VITE");
  ASSERT_TRUE(trova_articolo("FV-1", RicercaArticolo::Fornitore, a).trovato());
  // A search by code does not fall back on the bar code.
  EXPECT_FALSE(trova_articolo("8001", RicercaArticolo::Codice, a).trovato());
  ASSERT_TRUE(trova_articolo("VITE", RicercaArticolo::Codice, a).trovato());
  double prezzo = 0;
  EXPECT_TRUE(prezzo_proposto("sc", cliente, a, prezzo));
  EXPECT_EQ(prezzo, 2.5);
  // A customer's return gets no proposed price, so the result is false.
  EXPECT_FALSE(prezzo_proposto("rc", cliente, a, prezzo));
  RecPianoConti senza = cliente;
  // List 0 reads the first price, 1; the list number serves directly as the index.
  senza.listino = 0;
  EXPECT_TRUE(prezzo_proposto("ca", senza, a, prezzo));
  EXPECT_EQ(prezzo, 1);
  // A list number of 51 yields no price and the result is false.
  senza.listino = 51;
  EXPECT_FALSE(prezzo_proposto("ca", senza, a, prezzo));
  struct {
    const char* testo;
    double valore;
  } percentuali[] = {{"-10", -10}, {"+5", 5}, {"", 0}, {"abc", 0}, {"2.5", 2.5}, {"2,5", 2}, {" -3x", -3}};
  // The number is read from the start of the text up to the first character that does not fit:
  // "2,5" gives 2 because the comma ends it, " -3x" gives -3, and a text without a number gives 0.
  for (const auto& p : percentuali) EXPECT_EQ(percentuale(QString::fromUtf8(p.testo)), p.valore) << p.testo;
  EXPECT_TRUE(tipo_parte_accettato("ca", "ag"));
  EXPECT_FALSE(tipo_parte_accettato("sc", "ag"));
}

TEST_F(Movimenti, QuickUnloadInTheWorkingYear) {
  std::vector<PezzoVeloce> pezzi;
  for (int i = 0; i < 3; ++i) {
    PezzoVeloce p;
    // The same bar code read three times makes three entries, which are not merged into one with
    // quantity 3.
    ASSERT_TRUE(pezzo_da_barre("8001", 3, p));
    pezzi.push_back(p);
  }
  PezzoVeloce nessuno;
  EXPECT_FALSE(pezzo_da_barre("9999", 3, nessuno));
  EXPECT_EQ(riga_veloce(pezzi[0]), QString("Vite & dado").leftJustified(31) + "       2,50     VITE");
  EXPECT_EQ(totale_veloce(pezzi), "7,50");

  // Today outside the working year: a sale of that day is no movement of
  // this year, so nothing is written, not even under another date.
  for (const char* oggi : {"05/01/2027", "15/01/2027", "31/12/2025"}) {
    // The days lie on both sides of the working year 2026, given as day/month/year.
    data_oggi = oggi;
    msg.mostrati.clear();
    EXPECT_EQ(data_scarico_veloce(), "") << oggi;
    EXPECT_FALSE(registra_scarico_veloce(pezzi)) << oggi;
    // The two calls above show one message between them, so the user is not told twice.
    ASSERT_EQ(msg.mostrati.size(), 1u) << oggi;
    EXPECT_EQ(msg.mostrati[0].testo,
              QString::fromUtf8("La data di oggi non appartiene all'anno di lavoro 2026: lo scarico non viene registrato"));
    EXPECT_EQ(msg.mostrati[0].stile, 48);
    EXPECT_TRUE(movimenti().empty()) << oggi;
    EXPECT_EQ(leggi_articolo("VITE").scarico, 0) << oggi;
    // The counter must stay at 0 too, or the next movement would skip numbers.
    EXPECT_EQ(contatore("mm"), 0) << oggi;
  }

  // Today in the working year: the movements carry today's date.
  data_oggi = "20/05/2026";
  // The date is turned from day/month/year into the year-first form that movements store.
  EXPECT_EQ(data_scarico_veloce(), "20260520");
  ASSERT_TRUE(registra_scarico_veloce(pezzi));
  const auto mm = movimenti();
  ASSERT_EQ(mm.size(), 3u);
  for (const auto& [k, m] : mm) {
    EXPECT_EQ(m.causale, "sc");
    EXPECT_EQ(m.data, "20260520");
    // A quick unload has no document and no party: the number is "0" and the account stays empty.
    EXPECT_EQ(m.numero_documento, "0");
    EXPECT_EQ(m.quantita, 1);
    EXPECT_EQ(m.valore, 2.5);
    EXPECT_TRUE(m.conto.isEmpty());
  }
  EXPECT_EQ(leggi_articolo("VITE").scarico, 3);

  // A failure on the second row leaves none of the list posted.
  vmx::guasto_simulato("VmxPut", "mm", vmx::DISCO, 1);
  // The fault lets the first movement through and strikes the second. The list is posted as a
  // whole, so the first is taken back as well and the counter returns to 3.
  EXPECT_FALSE(registra_scarico_veloce(pezzi));
  EXPECT_EQ(movimenti().size(), 3u);
  EXPECT_EQ(leggi_articolo("VITE").scarico, 3);
  EXPECT_EQ(contatore("mm"), 3);
  // A row whose article is gone is passed over.
  PezzoVeloce via = pezzi[0];
  via.codice = "GONE";
  EXPECT_TRUE(registra_scarico_veloce({via, pezzi[0]}));
  // Of the two rows one is passed over and one posted, 3 + 1 = 4, and the call still succeeds.
  EXPECT_EQ(movimenti().size(), 4u);
}

TEST_F(Movimenti, ViewLinesEveryOneOfThem) {
  ASSERT_EQ(registra_riga_movimento(riga("sc", "Cliente Due", 1234.5, 98765.4)), EsitoRiga::Registrata);
  Movimento m;
  m.causale = "ca";
  m.data = "20260301";
  m.codice_articolo = "VITE";
  m.quantita = 1;
  m.valore = 1;
  m.numero_documento = "0";
  ASSERT_EQ(posta_movimento(m), EsitoMovimento::Registrato);
  // The movement of 1 March lies before the starting date and must not appear.
  auto righe = elenco_movimenti("20260305", "", ElencoMovimenti::DallaData);
  ASSERT_EQ(righe.size(), 1u);
  // The columns add up to 95 characters: 20 for type, date and number, 31 for the name, 14 for the
  // article, 2 blanks and twice 14 for quantity and value. The heading has the same width.
  const QString attesa = "sc 10/03/2026    77 " + QString("Cliente Due").leftJustified(31) +
                         QString("VITE").leftJustified(14) + "  " + QString("1.234,50").rightJustified(14) +
                         QString("98.765,40").rightJustified(14);
  EXPECT_EQ(righe[0].testo, attesa);
  EXPECT_EQ(intestazione_movimenti().size(), 95);
  EXPECT_EQ(attesa.size(), 95);
  righe = elenco_movimenti("20260101", "", ElencoMovimenti::DallaData);
  ASSERT_EQ(righe.size(), 2u);
  // The load was posted second but comes first, so the lines follow the date and not the key.
  EXPECT_TRUE(righe[0].testo.startsWith("ca 01/03/2026       " + QString(31, ' ') + "VITE"));  // "0" shows blank
  EXPECT_EQ(elenco_movimenti("20260101", "sc", ElencoMovimenti::DallaData).size(), 1u);
  EXPECT_TRUE(elenco_movimenti("20260101", "rf", ElencoMovimenti::DallaData).empty());
  // The annulment's lines: that date only, the key at the end.
  righe = elenco_movimenti("20260310", "", ElencoMovimenti::DelGiorno);
  ASSERT_EQ(righe.size(), 1u);
  // The 95 characters are followed by 6 blanks and the 8 digits of the key, 109 in all.
  EXPECT_EQ(righe[0].testo.size(), 109);
  EXPECT_TRUE(righe[0].testo.endsWith("      00000001"));
  EXPECT_TRUE(elenco_movimenti("20260309", "", ElencoMovimenti::DelGiorno).empty());

  // No cut after 2,001 lines.
  apri_movim_magazzino();
  // One transaction spans all the writes that follow; it is committed before the archive is
  // closed.
  vmx::Registrazione reg{han_mm};
  // Keys start at 10 to stay clear of the two movements already stored. The records are written
  // directly, so the article's totals do not follow them.
  for (int i = 10; i < 2110; ++i) {
    RecMovMagazzino x;
    x.causale = "sg";
    x.data = "20260401";
    x.codice_articolo = "VITE";
    ASSERT_EQ(scrivi(han_mm, chiave_otto_cifre(i), x, vmx::PUT_AGGIUNGI), vmx::OK);
  }
  ASSERT_EQ(reg.commit(), vmx::OK);
  chiudi_movim_magazzino();
  // The 2,100 records from 10 to 2109 and the two posted before.
  EXPECT_EQ(elenco_movimenti("20260101", "", ElencoMovimenti::DallaData).size(), 2102u);
}

TEST_F(Movimenti, InitialStockMinimumStockAndPurchasePrice) {
  RecArticolo a = leggi_articolo("VITE");
  a.carico = 10;
  a.scarico = 4;
  ricalcola_esistenza(a);
  metti_articolo(a);
  ASSERT_EQ(registra_valore_articolo(ValoreArticolo::EsistenzaIniziale, "VITE", 5, 12.5), EsitoValore::Registrato);
  a = leggi_articolo("VITE");
  // Initial stock 5 plus 10 loaded less 4 unloaded: entering the initial stock recalculates stock
  // and availability.
  EXPECT_EQ(a.esistenza, 11);
  EXPECT_EQ(a.disponibilita, 11);
  EXPECT_EQ(a.valore_iniziale, 12.5);
  ASSERT_EQ(registra_valore_articolo(ValoreArticolo::ScortaMinima, "VITE", 3), EsitoValore::Registrato);
  ASSERT_EQ(registra_valore_articolo(ValoreArticolo::PrezzoAcquisto, "VITE", 1.2345), EsitoValore::Registrato);
  a = leggi_articolo("VITE");
  EXPECT_EQ(a.scorta_minima, 3);
  EXPECT_EQ(a.ultimo_prezzo_acquisto, 1.2345);
  EXPECT_EQ(a.esistenza, 11);
  param_lettura.decimali_prezzo = 4;
  // valore_presente takes no article: it shows the one in the shared buffer, which must be filled
  // first.
  ma_lettura = a;
  EXPECT_EQ(valore_presente(ValoreArticolo::PrezzoAcquisto), "1,2345");
  // The four decimals set for prices do not apply to quantities, which keep two.
  EXPECT_EQ(valore_presente(ValoreArticolo::EsistenzaIniziale), "5,00");
  // A later load replaces the price.
  ASSERT_EQ(registra_riga_movimento(riga("ca", "Fornitore Uno", 2, 5)), EsitoRiga::Registrata);
  // The load's 5 / 2 replaces the price entered by hand.
  EXPECT_EQ(leggi_articolo("VITE").ultimo_prezzo_acquisto, 2.5);
  // Gone meanwhile: nothing created; a failed rewrite is reported.
  EXPECT_EQ(registra_valore_articolo(ValoreArticolo::ScortaMinima, "GONE", 1), EsitoValore::NonTrovato);
  EXPECT_EQ(articoli(), QStringList{"VITE"});
  msg.mostrati.clear();
  vmx::guasto_simulato("VmxPut", "ma", vmx::DISCO);
  EXPECT_EQ(registra_valore_articolo(ValoreArticolo::ScortaMinima, "VITE", 9), EsitoValore::Fallito);
  EXPECT_EQ(leggi_articolo("VITE").scorta_minima, 3);
  EXPECT_FALSE(msg.mostrati.empty());
  // An empty code has its own result, apart from that of an article not found.
  EXPECT_EQ(registra_valore_articolo(ValoreArticolo::ScortaMinima, "", 9), EsitoValore::CodiceVuoto);
}

// Entry, quick unload, the annulment of lines taken from the annulment's
// list, and the rebuild agree on the same movements.
TEST_F(Movimenti, EntryViewAnnulmentAndRebuildAgree) {
  QRandomGenerator rnd(47);
  const char* causali[] = {"ca", "sc", "rc", "rf", "sg"};
  for (int i = 0; i < 60; ++i) {
    const QString c = QString::fromLatin1(causali[rnd.bounded(5)]);
    // The party must suit the type or entry would refuse the row, so it is chosen by the account
    // type of the cause. Quantities run from -5.00 to 14.99 and values from -500.00 to 1499.99.
    RigaMovimento r = riga(c, tipo_conto_causale(c) == "f" ? "Fornitore Uno" : "Cliente Due",
                           (int(rnd.bounded(2000)) - 500) / 100.0, (int(rnd.bounded(200000)) - 50000) / 100.0);
    // The 60 rows spread over 1 to 5 March, twelve on each day.
    r.data = QDate(2026, 3, 1 + i % 5);
    ASSERT_EQ(registra_riga_movimento(r), EsitoRiga::Registrata);
  }
  std::vector<PezzoVeloce> pezzi(4);
  for (auto& p : pezzi) ASSERT_TRUE(pezzo_da_barre("8001", 3, p));
  ASSERT_TRUE(registra_scarico_veloce(pezzi));
  int annullati = 0;
  for (const char* giorno : {"20260302", "20260304"}) {
    // The list is taken once before annulling, so the positions stay valid while movements
    // disappear.
    const auto righe = elenco_movimenti(giorno, "", ElencoMovimenti::DelGiorno);
    for (size_t k = 0; k < righe.size(); k += 2) {
      // The last 8 characters of a line in the day's list are the movement's key.
      ASSERT_EQ(annulla_movimento(righe[k].testo.right(8)), EsitoMovimento::Registrato);
      ++annullati;
    }
  }
  EXPECT_GT(annullati, 0);
  // The 60 rows entered and the 4 pieces unloaded, less those annulled.
  EXPECT_EQ(elenco_movimenti("20260101", "", ElencoMovimenti::DallaData).size(), size_t(64 - annullati));
  const RecArticolo prima = leggi_articolo("VITE");
  ASSERT_EQ(ricostruisci_magazzino().esito, EsitoRicostruzione::Completata);
  const RecArticolo dopo = leggi_articolo("VITE");
  // The committed and ordered quantities are left out, since movements do not change them.
  for (auto campo : {&RecArticolo::carico, &RecArticolo::valore_carico, &RecArticolo::scarico,
                     &RecArticolo::valore_scarico, &RecArticolo::reso_clienti, &RecArticolo::valore_reso_clienti,
                     &RecArticolo::reso_fornitori, &RecArticolo::valore_reso_fornitori, &RecArticolo::esistenza,
                     &RecArticolo::disponibilita})
    EXPECT_EQ(dopo.*campo, prima.*campo);
}

}  // namespace
}  // namespace tarvo::test
