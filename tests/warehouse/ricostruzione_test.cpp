#include "core/archivi/catalogo.h"
#include "core/record/documento.h"
#include "magazzino_prova.h"
#include "warehouse/movimenti.h"
#include "warehouse/ricostruzione.h"

namespace tarvo::test {
namespace {

class Ricostruzione : public MagazzinoProva {
 protected:
  static void movimento(const QString& chiave, const QString& causale, const QString& codice, double q, double v) {
    RecMovMagazzino m;
    m.causale = causale;
    m.codice_articolo = codice;
    m.quantita = q;
    m.valore = v;
    m.data = "20260101";
    apri_movim_magazzino();
    ASSERT_EQ(scrivi(han_mm, chiave, m, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_movim_magazzino();
  }
  // A document chain with numbers in the given slots and lines code/quantity.
  static void documento(const QString& chiave, std::initializer_list<int> tipi,
                        std::initializer_list<std::pair<int, std::pair<const char*, double>>> righe) {
    RecDocumento d;
    for (int t : tipi) d.numero[size_t(t)] = QStringLiteral("%1").arg(t, 6, 10, QChar('0'));
    for (const auto& [k, r] : righe) {
      d.codice_riga[size_t(k)] = QString::fromUtf8(r.first);
      d.quantita_riga[size_t(k)] = r.second;
    }
    apri_documenti();
    ASSERT_EQ(scrivi(han_xx, chiave, d, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_documenti();
  }
};

TEST_F(Ricostruzione, MovementsAndOpenOrdersMakeTheTotals) {
  RecArticolo a;
  a.codice = "A1";
  a.esistenza_iniziale = 4;
  a.carico = 99;
  a.impegnato = 9;
  a.ultimo_prezzo_acquisto = 3.5;
  a.data_ultimo_acquisto = "20251231";
  a.valore_iniziale = 12;
  metti_articolo(a);
  articolo("B2");
  articolo("C3");
  movimento("00000001", "ca", "A1", 10, 50);
  movimento("00000002", "ts", "A1", 2, 5);     // taken from the loads
  movimento("00000003", "cp", "A1", 1, 1);
  movimento("00000004", "tc", "A1", 1, 1);
  movimento("00000005", "sg", "A1", 3, 9);
  movimento("00000006", "zz", "A1", 100, 100);  // counts for nothing
  movimento("00000007", "rc", "B2", 2, 4);
  movimento("00000008", "rf", "B2", 1, 2);
  movimento("00000009", "sc", "GONE", 1, 1);
  // Open confirmation: three lines of A1, "*" and "**" lines, line 150.
  documento("00000001", {2}, {{1, {"A1", 1}}, {2, {"A1", 2}}, {3, {"*", 5}}, {4, {"**", 5}}, {150, {"A1", 4}}});
  // Followed by a delivery note, by an invoice: nothing.
  documento("00000002", {2, 4}, {{1, {"A1", 100}}});
  documento("00000003", {2, 6}, {{1, {"A1", 100}}});
  // An open supplier order, one followed by its goods receipt.
  documento("00000004", {10}, {{1, {"B2", 6}}, {2, {"NONE", 1}}});
  documento("00000005", {10, 11}, {{1, {"B2", 100}}});
  // Both: committed and ordered.
  documento("00000006", {2, 10}, {{1, {"C3", 2}}});
  // A confirmation of 150 lines is read whole.
  {
    RecDocumento d;
    d.numero[2] = "000007";
    for (size_t k = 1; k <= 150; ++k) {
      d.codice_riga[k] = "C3";
      d.quantita_riga[k] = 1;
    }
    apri_documenti();
    ASSERT_EQ(scrivi(han_xx, "00000007", d, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_documenti();
  }

  const RisultatoRicostruzione r = ricostruisci_magazzino();
  EXPECT_EQ(r.esito, EsitoRicostruzione::Completata);
  EXPECT_EQ(r.mancanti, (QStringList{"GONE", "NONE"}));
  const RecArticolo a1 = leggi_articolo("A1");
  EXPECT_EQ(a1.carico, 10);
  EXPECT_EQ(a1.valore_carico, 47);
  EXPECT_EQ(a1.scarico, 3);
  EXPECT_EQ(a1.impegnato, 7);
  EXPECT_EQ(a1.esistenza, 4 + 10 - 3);
  EXPECT_EQ(a1.disponibilita, 11 - 7);
  EXPECT_EQ(a1.ultimo_prezzo_acquisto, 3.5);
  EXPECT_EQ(a1.data_ultimo_acquisto, "20251231");
  EXPECT_EQ(a1.valore_iniziale, 12);
  const RecArticolo b2 = leggi_articolo("B2");
  EXPECT_EQ(b2.reso_clienti, 2);
  EXPECT_EQ(b2.valore_reso_fornitori, 2);
  EXPECT_EQ(b2.ordinato, 6);
  EXPECT_EQ(b2.esistenza, 1);
  EXPECT_EQ(b2.disponibilita, 7);
  const RecArticolo c3 = leggi_articolo("C3");
  EXPECT_EQ(c3.impegnato, 152);
  EXPECT_EQ(c3.ordinato, 2);
  // One message for every missing article.
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Non sono stati trovati gli articoli GONE, NONE");
  EXPECT_EQ(msg.mostrati[0].stile, 48);
}

TEST_F(Ricostruzione, ACancelledOrFailedRunLeavesEachArticleRebuiltOrUntouched) {
  for (const char* c : {"A", "B", "C", "D", "E"}) {
    RecArticolo a;
    a.codice = c;
    a.carico = 77;
    metti_articolo(a);
    movimento(QStringLiteral("0000000") + char(c[0] - 'A' + '1'), "ca", c, 1, 1);
  }
  int chiamate = 0;
  // Cancelled after the first batch of two.
  RisultatoRicostruzione r = ricostruisci_magazzino([&](int64_t, int64_t) { return ++chiamate < 2; }, 2);
  EXPECT_EQ(r.esito, EsitoRicostruzione::Annullata);
  EXPECT_EQ(r.articoli_ricostruiti, 2);
  EXPECT_EQ(leggi_articolo("A").carico, 1);
  EXPECT_EQ(leggi_articolo("B").carico, 1);
  for (const char* c : {"C", "D", "E"}) EXPECT_EQ(leggi_articolo(c).carico, 77) << c;
  EXPECT_TRUE(msg.mostrati.empty());

  // A failed rewrite in the second batch undoes that batch only; reported.
  RecArticolo a = leggi_articolo("A");
  a.carico = 77;
  metti_articolo(a);
  vmx::guasto_simulato("VmxPut", "ma", vmx::DISCO, 3);
  r = ricostruisci_magazzino({}, 2);
  EXPECT_EQ(r.esito, EsitoRicostruzione::Fallita);
  EXPECT_EQ(leggi_articolo("A").carico, 1);
  EXPECT_EQ(leggi_articolo("C").carico, 77);
  EXPECT_FALSE(msg.mostrati.empty());

  // A movement that cannot be read stops the run before anything is written.
  for (const char* c : {"A", "B"}) {
    RecArticolo x = leggi_articolo(c);
    x.carico = 77;
    metti_articolo(x);
  }
  vmx::guasto_simulato("VmxGet", "mm", vmx::DISCO, 2);
  EXPECT_EQ(ricostruisci_magazzino().esito, EsitoRicostruzione::Fallita);
  EXPECT_EQ(leggi_articolo("A").carico, 77);

  // With no movements every total is 0 and stock is the initial stock.
  const auto tutti = movimenti();
  apri_movim_magazzino();
  for (const auto& [k, m] : tutti) vmx::VmxDelete(han_mm, k);
  chiudi_movim_magazzino();
  EXPECT_EQ(ricostruisci_magazzino().esito, EsitoRicostruzione::Completata);
  for (const char* c : {"A", "B", "C", "D", "E"}) EXPECT_EQ(leggi_articolo(c).carico, 0) << c;
}

}  // namespace
}  // namespace tarvo::test
