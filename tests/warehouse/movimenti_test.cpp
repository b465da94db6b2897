/*
 * Posts and annuls stock movements on the test company's archives and reads back the article, the
 * stored movements and the counter after each step. An article has to be written before its
 * movements, because a posting without one is refused. Each successful posting leaves its key in
 * the shared chiave_appoggio, from which the tests take it when they annul that movement later.
 * Simulated archive faults and a lock held on a second handle check that counter, movement and
 * article change together or not at all. The last test sets the totals kept by the postings
 * against those the rebuild makes from the movements.
 */
#include <QRandomGenerator>
#include <cmath>
#include <map>

#include "core/record/documento.h"
#include "magazzino_prova.h"
#include "warehouse/movimenti.h"
#include "warehouse/ricostruzione.h"

namespace tarvo::test {
namespace {

using Posting = MagazzinoProva;

// The value v is that of the whole row, not of one piece. The fields set to fixed texts are read
// back by the first test to show that posting stores them as handed over.
Movimento mov(const QString& causale, const QString& codice, double q, double v,
              const QString& data = QStringLiteral("20260310")) {
  Movimento m;
  m.causale = causale;
  m.codice_articolo = codice;
  m.quantita = q;
  m.valore = v;
  m.data = data;
  m.numero_documento = QStringLiteral("12");
  m.conto = QStringLiteral("00051");
  m.provincia = QStringLiteral("BO");
  m.categoria = QStringLiteral("VITI");
  return m;
}

// The ten totals the postings and the rebuild keep, with stock and availability.
std::vector<double> totali(const RecArticolo& a) {
  // As one vector the totals compare in a single check, element by element and without tolerance,
  // so a difference in the last binary digit counts as a failure.
  return {a.carico,        a.valore_carico,  a.scarico,     a.valore_scarico, a.reso_clienti,
          a.valore_reso_clienti, a.reso_fornitori, a.valore_reso_fornitori, a.impegnato, a.ordinato,
          a.esistenza,     a.disponibilita};
}

TEST_F(Posting, EachTypeMovesItsTotalsStockAndDates) {
  struct Caso {
    const char* causale;
    // Pointers to members let one loop read a different pair of totals for each type.
    double RecArticolo::*quantita;
    double RecArticolo::*valore;
    // The stock starts at 10 and 3 pieces move, so 1 leads to 13 and -1 to 7.
    double segno_esistenza;
    // The load alone moves the purchase date and "sc" alone the sale date: "sg" adds to the same
    // unload totals as "sc" but leaves the date empty.
    bool data_acquisto, data_vendita;
  } casi[] = {
      {"ca", &RecArticolo::carico, &RecArticolo::valore_carico, 1, true, false},
      {"sc", &RecArticolo::scarico, &RecArticolo::valore_scarico, -1, false, true},
      {"rc", &RecArticolo::reso_clienti, &RecArticolo::valore_reso_clienti, 1, false, false},
      {"rf", &RecArticolo::reso_fornitori, &RecArticolo::valore_reso_fornitori, -1, false, false},
      {"sg", &RecArticolo::scarico, &RecArticolo::valore_scarico, -1, false, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.causale);
    // Each type gets its own article, such as "Asc", so that totals of one type cannot mix with
    // those of another.
    const QString codice = QStringLiteral("A") + c.causale;
    RecArticolo a;
    a.codice = codice;
    a.esistenza_iniziale = 10;
    a.impegnato = 2;
    a.ordinato = 1;
    ricalcola_esistenza(a);
    metti_articolo(a);
    // The code is handed over with a blank on either side. Posting must still find the article,
    // and the stored movement carries the code without blanks.
    ASSERT_EQ(posta_movimento(mov(c.causale, QStringLiteral(" ") + codice + " ", 3, 25.65)),
              EsitoMovimento::Registrato);
    const RecArticolo b = leggi_articolo(codice);
    EXPECT_DOUBLE_EQ(b.*c.quantita, 3);
    EXPECT_DOUBLE_EQ(b.*c.valore, 25.65);
    EXPECT_DOUBLE_EQ(b.esistenza, 10 + 3 * c.segno_esistenza);
    // Availability is the stock less what is committed plus what is on order: for "ca" that is 13
    // - 2 + 1 = 12.
    EXPECT_DOUBLE_EQ(b.disponibilita, b.esistenza - 2 + 1);
    EXPECT_EQ(b.data_ultimo_acquisto, c.data_acquisto ? "20260310" : "");
    EXPECT_EQ(b.data_ultima_vendita, c.data_vendita ? "20260310" : "");
    // The price per piece is value over quantity, 25.65 / 3 = 8.55, and it is set by a load; for
    // the other types it stays 0.
    EXPECT_DOUBLE_EQ(b.ultimo_prezzo_acquisto, c.data_acquisto ? 8.55 : 0);
    EXPECT_EQ(b.esistenza_iniziale, 10);
    EXPECT_EQ(b.impegnato, 2);
    EXPECT_EQ(b.ordinato, 1);
  }
  // The movements as stored: number from counter "mm", fields as handed over.
  const auto mm = movimenti();
  ASSERT_EQ(mm.size(), 5u);
  EXPECT_EQ(mm[0].first, "00000001");
  EXPECT_EQ(mm[4].first, "00000005");
  EXPECT_EQ(chiave_appoggio, "00000005");
  EXPECT_EQ(contatore("mm"), 5);
  // Keys grow with the counter, so the second entry is the second case posted, "sc".
  const RecMovMagazzino& m = mm[1].second;
  EXPECT_EQ(m.causale, "sc");
  EXPECT_EQ(m.codice_articolo, "Asc");
  EXPECT_EQ(m.data, "20260310");
  EXPECT_EQ(m.numero_documento, "12");
  EXPECT_EQ(m.conto, "00051");
  EXPECT_EQ(m.provincia, "BO");
  EXPECT_EQ(m.categoria, "VITI");
  EXPECT_EQ(m.quantita, 3);
  EXPECT_EQ(m.valore, 25.65);
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(Posting, LastPurchasePriceAndDatesFollowTheLoads) {
  articolo("P1");
  // The discounts apply one after the other: 30 less 10% is 27, less 5% is 25.65. Added together
  // as 15% they would give 25.50.
  EXPECT_DOUBLE_EQ(valore_riga(10, 3, -10, -5, 0), 25.65);
  // Price 10 x 3 with -10% and -5%: 25.65, so 8.55 a piece.
  ASSERT_EQ(posta_movimento(mov("ca", "P1", 3, valore_riga(10, 3, -10, -5, 0), "20260501")),
            EsitoMovimento::Registrato);
  EXPECT_DOUBLE_EQ(leggi_articolo("P1").ultimo_prezzo_acquisto, 8.55);
  // An earlier load changes the price, not the date.
  ASSERT_EQ(posta_movimento(mov("ca", "P1", 4, 10, "20260201")), EsitoMovimento::Registrato);
  RecArticolo a = leggi_articolo("P1");
  // The latest load posted sets the price, 10 / 4 = 2.5, whatever its date; the date keeps the
  // greatest one seen.
  EXPECT_DOUBLE_EQ(a.ultimo_prezzo_acquisto, 2.5);
  EXPECT_EQ(a.data_ultimo_acquisto, "20260501");
  // A load of quantity 0 adds its value and moves the date, and leaves the
  // price; so does a negative quantity.
  ASSERT_EQ(posta_movimento(mov("ca", "P1", 0, 5, "20260601")), EsitoMovimento::Registrato);
  ASSERT_EQ(posta_movimento(mov("ca", "P1", -2, -4, "20260602")), EsitoMovimento::Registrato);
  a = leggi_articolo("P1");
  EXPECT_DOUBLE_EQ(a.ultimo_prezzo_acquisto, 2.5);
  EXPECT_TRUE(std::isfinite(a.ultimo_prezzo_acquisto));
  EXPECT_EQ(a.data_ultimo_acquisto, "20260602");
  EXPECT_DOUBLE_EQ(a.valore_carico, 25.65 + 10 + 5 - 4);
  // The negative load is subtracted: 3 + 4 + 0 - 2 = 5.
  EXPECT_DOUBLE_EQ(a.carico, 5);
  // An unload beyond the stock makes it negative; nothing refuses it.
  ASSERT_EQ(posta_movimento(mov("sc", "P1", 9, 90, "20260301")), EsitoMovimento::Registrato);
  // Dated before the unload just posted, so the sale date must stay at 1 March while the stock
  // still goes down: 5 - 9 - 1 = -5.
  ASSERT_EQ(posta_movimento(mov("sc", "P1", 1, 9, "20260201")), EsitoMovimento::Registrato);
  a = leggi_articolo("P1");
  EXPECT_DOUBLE_EQ(a.esistenza, -5);
  EXPECT_DOUBLE_EQ(a.disponibilita, -5);
  EXPECT_EQ(a.data_ultima_vendita, "20260301");
}

TEST_F(Posting, NothingIsWrittenWithoutTheArticle) {
  articolo("C1");
  // Another station deleted the article: no movement, no counter, no article.
  EXPECT_EQ(posta_movimento(mov("ca", "GONE", 1, 1)), EsitoMovimento::ArticoloMancante);
  EXPECT_TRUE(movimenti().empty());
  EXPECT_EQ(contatore("mm"), 0);
  EXPECT_EQ(articoli(), QStringList{"C1"});
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "L'articolo GONE non è registrato: il movimento non è stato registrato");
  // An unknown type is refused even though the article exists.
  EXPECT_EQ(posta_movimento(mov("xx", "C1", 1, 1)), EsitoMovimento::Rifiutato);
  EXPECT_TRUE(movimenti().empty());
}

TEST_F(Posting, AFailedStepLeavesCounterMovementAndArticleAsTheyWere) {
  articolo("F1", "Vite", 5);
  // One good posting comes first, so the failures are checked against a movement, a counter and
  // totals that are not empty.
  ASSERT_EQ(posta_movimento(mov("ca", "F1", 1, 2)), EsitoMovimento::Registrato);
  const RecArticolo prima = leggi_articolo("F1");
  struct Caso {
    const char* operazione;
    const char* tabella;
    // The number of matching calls let through before the fault strikes; 0 hits the first one.
    int dopo;
  } casi[] = {
      {"VmxGet", "ma", 0},       // the article read
      {"VmxPut", "pr", 0},       // the counter
      {"VmxPut", "mm", 0},       // the movement
      {"VmxPut", "ma", 0},       // the article rewrite
      {"commit", "", 0},
      {"Transazione", "", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.operazione + std::string(" ") + c.tabella);
    msg.mostrati.clear();
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_EQ(posta_movimento(mov("sc", "F1", 1, 3)), EsitoMovimento::Fallito);
    // The fault is cleared before the checks, which read the same archives and must not run into
    // it.
    vmx::nessun_guasto();
    EXPECT_EQ(movimenti().size(), 1u);
    EXPECT_EQ(contatore("mm"), 1);
    // Comparing the encoded records covers the whole stored article, not just the totals.
    EXPECT_EQ(codifica(leggi_articolo("F1")), codifica(prima));
    EXPECT_FALSE(msg.mostrati.empty());  // reported
  }
  // The article held by another station past the wait: told, nothing written.
  vmx::Handle altro = 0;
  apri_magazzino();
  altro = han_ma;
  // With the shared handle set to 0 the posting opens one of its own, so the lock taken through
  // altro belongs to somebody else. The fixture's 300 ms keep the wait short.
  han_ma = 0;
  ASSERT_EQ(vmx::VmxLock(altro, "F1"), vmx::OK);
  msg.mostrati.clear();
  EXPECT_EQ(posta_movimento(mov("sc", "F1", 1, 3)), EsitoMovimento::Fallito);
  EXPECT_EQ(movimenti().size(), 1u);
  EXPECT_EQ(msg.mostrati.size(), 1u);
  // Closing the handle gives up its lock, and the same posting then goes through.
  vmx::VmxClose(altro);
  EXPECT_EQ(posta_movimento(mov("sc", "F1", 1, 3)), EsitoMovimento::Registrato);
}

TEST_F(Posting, AnnulmentTakesTheTotalsBackAndKeepsPriceAndDates) {
  articolo("N1", "", 10);
  ASSERT_EQ(posta_movimento(mov("ca", "N1", 5, 40, "20260401")), EsitoMovimento::Registrato);
  // Copied at once, because the next posting overwrites chiave_appoggio.
  const QString carico = chiave_appoggio;
  ASSERT_EQ(posta_movimento(mov("sc", "N1", 2, 30, "20260402")), EsitoMovimento::Registrato);
  const QString scarico = chiave_appoggio;
  EXPECT_EQ(annulla_movimento(carico), EsitoMovimento::Registrato);
  RecArticolo a = leggi_articolo("N1");
  EXPECT_EQ(a.carico, 0);
  EXPECT_EQ(a.valore_carico, 0);
  // The stock was 10 + 5 - 2 = 13 and loses the 5 loaded. The price stays at 40 / 5 = 8, since the
  // earlier price is not kept anywhere in the movement.
  EXPECT_EQ(a.esistenza, 8);
  EXPECT_EQ(a.ultimo_prezzo_acquisto, 8);
  EXPECT_EQ(a.data_ultimo_acquisto, "20260401");
  // A second annulment finds no movement, so the totals are not taken back twice.
  EXPECT_EQ(annulla_movimento(carico), EsitoMovimento::NonTrovato);

  // A failed rewrite leaves the movement and the article; reported.
  msg.mostrati.clear();
  vmx::guasto_simulato("VmxPut", "ma", vmx::DISCO);
  EXPECT_EQ(annulla_movimento(scarico), EsitoMovimento::Fallito);
  EXPECT_EQ(movimenti().size(), 1u);
  EXPECT_EQ(leggi_articolo("N1").scarico, 2);
  EXPECT_FALSE(msg.mostrati.empty());
  // The fault now strikes the movement's deletion instead of the article's rewrite. In either case
  // both must stay, or the totals would no longer match the movements.
  vmx::guasto_simulato("VmxDelete", "mm", vmx::DISCO);
  EXPECT_EQ(annulla_movimento(scarico), EsitoMovimento::Fallito);
  EXPECT_EQ(movimenti().size(), 1u);
  EXPECT_EQ(leggi_articolo("N1").scarico, 2);

  // The movement of an article deleted meanwhile goes alone.
  ASSERT_EQ(posta_movimento(mov("rc", "N1", 1, 1)), EsitoMovimento::Registrato);
  const QString reso = chiave_appoggio;
  apri_magazzino();
  vmx::VmxDelete(han_ma, "N1");
  chiudi_magazzino();
  EXPECT_EQ(annulla_movimento(reso), EsitoMovimento::Registrato);
  // The movement left is the unload, whose two annulments failed above; the annulment of the
  // return must not create the article again.
  EXPECT_EQ(movimenti().size(), 1u);
  EXPECT_TRUE(articoli().isEmpty());
}

// Random postings and annulments of every type, negative quantities and
// values included, on a few articles: the totals the postings kept equal
// those the rebuild makes from the movements left, and the rebuild leaves
// price and dates alone.
TEST_F(Posting, RebuiltTotalsEqualThePostedOnes) {
  const QStringList codici{"R1", "R2", "R3", "R4"};
  // R2 has an initial stock, so the rebuild must count it in besides the movements.
  for (const QString& c : codici) articolo(c, c, c == "R2" ? 7.5 : 0);
  const QString causali[] = {"ca", "sc", "rc", "rf", "sg"};
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  QRandomGenerator rnd(20260315);
  std::vector<QString> vivi;
  for (int i = 0; i < 300; ++i) {
    // About one round in four annuls a random movement among those still stored.
    if (!vivi.empty() && rnd.bounded(4) == 0) {
      const size_t k = rnd.bounded(quint32(vivi.size()));
      ASSERT_EQ(annulla_movimento(vivi[k]), EsitoMovimento::Registrato);
      // An annulled key leaves the list, since annulling it again would give NonTrovato.
      vivi.erase(vivi.begin() + qsizetype(k));
      continue;
    }
    // Quantities with two decimals, values with cents, either sign.
    const double q = (int(rnd.bounded(20001)) - 5000) / 100.0;
    // The upper bound is excluded: quantities run from -50.00 to 150.00 and values from -5000.00
    // to 15000.00.
    const double v = (int(rnd.bounded(2000001)) - 500000) / 100.0;
    // Days stop at 28, so the date exists in whichever month is drawn.
    const QString data = QStringLiteral("2026%1%2").arg(rnd.bounded(1, 13), 2, 10, QChar('0')).arg(rnd.bounded(1, 29), 2, 10, QChar('0'));
    ASSERT_EQ(posta_movimento(mov(causali[rnd.bounded(5)], codici[rnd.bounded(4)], q, v, data)),
              EsitoMovimento::Registrato);
    vivi.push_back(chiave_appoggio);
  }
  // The posted totals are saved before the articles are spoiled below.
  std::map<QString, RecArticolo> prima;
  for (const QString& c : codici) prima[c] = leggi_articolo(c);
  // The rebuild starts from totals that are wrong.
  for (const QString& c : codici) {
    RecArticolo a = prima[c];
    a.carico = a.scarico = a.valore_reso_fornitori = 123.45;
    metti_articolo(a);
  }
  const RisultatoRicostruzione r = ricostruisci_magazzino({}, 3);
  ASSERT_EQ(r.esito, EsitoRicostruzione::Completata);
  EXPECT_EQ(r.articoli_ricostruiti, 4);
  for (const QString& c : codici) {
    SCOPED_TRACE(c.toStdString());
    const RecArticolo dopo = leggi_articolo(c);
    // The comparison is exact: totals kept by adding and taking back in posting order must equal a
    // fresh sum over the movements left, with no binary remainder.
    EXPECT_EQ(totali(dopo), totali(prima[c]));
    EXPECT_EQ(dopo.ultimo_prezzo_acquisto, prima[c].ultimo_prezzo_acquisto);
    EXPECT_EQ(dopo.data_ultimo_acquisto, prima[c].data_ultimo_acquisto);
    EXPECT_EQ(dopo.data_ultima_vendita, prima[c].data_ultima_vendita);
    EXPECT_EQ(dopo.esistenza_iniziale, prima[c].esistenza_iniziale);
  }
  EXPECT_TRUE(msg.mostrati.empty());
}

}  // namespace
}  // namespace tarvo::test
