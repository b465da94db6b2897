// A read that fails in the middle of a walk over the articles or the
// movements: every warehouse operation that stores, checks, lists or prints
// from the walk either reads it whole or tells the failure and records
// nothing, whatever the failure (a damaged page, a database held by another
// station, a record that does not decode).
#include <functional>

#include "magazzino_prova.h"
#include "warehouse/articoli.h"
#include "warehouse/elenco_movimenti.h"
#include "warehouse/fuori_scorta.h"
#include "warehouse/inventario.h"
#include "warehouse/listini.h"
#include "warehouse/ricerca_articoli.h"
#include "warehouse/ricostruzione.h"
#include "warehouse/scheda_magazzino.h"
#include "warehouse/situazione_magazzino.h"
#include "warehouse/stampa_movimenti.h"
#include "warehouse/stampa_parametrica.h"
#include "warehouse/statistiche.h"

namespace tarvo::test {
namespace {

class LettureInterrotte : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    // Six articles, so that a read failing after three good ones stops in the middle. The fields
    // follow the number: A1 has price 10 and bar code 8001.
    for (int i = 1; i <= 6; ++i) {
      RecArticolo a;
      a.codice = QStringLiteral("A%1").arg(i);
      a.descrizione = QStringLiteral("Articolo %1").arg(i);
      a.codice_barre = QStringLiteral("800%1").arg(i);
      a.codice_fornitore = QStringLiteral("F%1").arg(i);
      a.listino[1] = 10 * i;
      a.esistenza_iniziale = i;
      // Above the stock of each article, which starts at 1 to 6, so the under-stock list has
      // something to read on every record.
      a.scorta_minima = 100;
      ricalcola_esistenza(a);
      metti_articolo(a);
    }
    apri_movim_magazzino();
    for (int i = 1; i <= 6; ++i) {
      RecMovMagazzino m;
      m.causale = QStringLiteral("sc");
      m.data = QStringLiteral("2026031%1").arg(i);
      m.codice_articolo = QStringLiteral("A%1").arg(i);
      m.quantita = 1;
      m.valore = 10;
      // A fatal failure in SetUp keeps the test body from running on a half-filled archive.
      ASSERT_EQ(scrivi(han_mm, chiave_otto_cifre(i), m, vmx::PUT_AGGIUNGI), vmx::OK);
    }
    chiudi_movim_magazzino();
  }

  // Every article as stored, one line each: what no failed operation changes.
  static QStringList archivio() {
    QStringList out;
    apri_magazzino();
    RecArticolo a;
    QString chiave;
    // The walk ends at the first status other than OK, an error included, so this must run with no
    // simulated fault armed or it would give a shortened list.
    while (leggi_posizione(han_ma, 0, vmx::GET_SUCCESSIVO, a, &chiave) == vmx::OK)
      out << QStringLiteral("%1 %2 %3 %4 %5").arg(chiave).arg(a.listino[1]).arg(a.esistenza).arg(a.scarico).arg(
                 a.codice_barre);
    chiudi_magazzino();
    // The number of movements closes the list, so a movement added or lost shows as well.
    return out << QString::number(movimenti().size());
  }
};

TEST_F(LettureInterrotte, AnOperationFedByAWalkThatFailsTellsItAndRecordsNothing) {
  DatiArticolo nuovo;
  nuovo.codice = QStringLiteral("N1");
  nuovo.codice_iva = QStringLiteral("22");
  nuovo.descrizione = QStringLiteral("Nuovo");
  nuovo.codice_barre = QStringLiteral("9999");
  nuovo.codice_fornitore = QStringLiteral("F99");
  // Starts from the new article's data, whose bar code and supplier code no stored article has.
  DatiArticolo variato = nuovo;
  variato.codice = QStringLiteral("A1");
  RichiestaStatistica periodo;
  periodo.tipo = StatisticaMovimenti::VendutoPeriodo;
  periodo.dal = QStringLiteral("20260101");
  periodo.al = QStringLiteral("20261231");
  FiltroMovimenti filtro_movimenti;
  filtro_movimenti.dal = periodo.dal;
  filtro_movimenti.al = periodo.al;
  Ricalcolo piu_dieci;
  piu_dieci.sconti[0] = QStringLiteral("10");

  // Each operation answers true when it gave the failure as its outcome.
  struct Caso {
    const char* nome;
    const char* tabella;  // where the read fails
    // In the walks over six records, 3 makes the fourth read fail. Registering an article reads
    // the table once for each of its three checks, so 0, 1 and 2 strike the bar code, the supplier
    // code and the code in turn.
    int dopo;             // reads of that table that succeed first
    std::function<bool()> fallita;
  } casi[] = {
      {"price list update", "ma", 3, [&] { return !aggiorna_listino(1, {}, piu_dieci); }},
      {"price list copy", "ma", 3, [&] { return !copia_listino(1, 2, true); }},
      {"new article, bar code check", "ma", 0,
       [&] { return registra_articolo(nuovo) == EsitoArticolo::Fallito; }},
      {"new article, supplier code check", "ma", 1,
       [&] { return registra_articolo(nuovo) == EsitoArticolo::Fallito; }},
      {"new article, code check", "ma", 2, [&] { return registra_articolo(nuovo) == EsitoArticolo::Fallito; }},
      {"article change, bar code walk", "ma", 1,
       [&] {
         // The first read finds A1 itself holding 8001, which is no duplicate, and the second read
         // is the one that fails.
         variato.codice_barre = QStringLiteral("8001");  // its own: the walk goes on past it
         return salva_articolo(variato) == EsitoArticolo::Fallito;
       }},
      {"code field check", "ma", 0, [&] { return controlla_codice_nuovo("A1") == EsitoArticolo::Fallito; }},
      {"price list print", "ma", 3, [&] { return !leggi_listino({}).has_value(); }},
      {"articles under minimum stock", "ma", 3, [&] { return !leggi_articoli_sotto_scorta({}).has_value(); }},
      {"inventory", "ma", 3,
       [&] { return !calcola_inventario({}, false, MetodoInventario::UltimoPrezzo).has_value(); }},
      {"parametric print", "ma", 3, [&] { return !leggi_articoli_parametrica({}).has_value(); }},
      {"stock at a date", "mm", 3, [&] { return !calcola_situazione({}, "20261231").has_value(); }},
      {"statistics of a period", "mm", 3, [&] { return !leggi_statistica(periodo).has_value(); }},
      {"movements of a period", "mm", 3, [&] { return !leggi_movimenti_periodo(filtro_movimenti).has_value(); }},
      {"article list", "ma", 3, [&] { return righe_elenco_articoli({}).empty(); }},
      {"article search", "ma", 3, [&] { return cerca_articoli("ARTICOLO", {}).empty(); }},
      {"movement list", "mm", 3,
       [&] { return elenco_movimenti("20260101", {}, ElencoMovimenti::DallaData).empty(); }},
      {"article statistics", "mm", 0,
       [&] {
         // The movement of March counts 1 in element 3 when the read works, as checked at the end
         // of the test; 0 is the answer left by a failed read.
         const StatisticaArticolo s = statistica_articolo("A1", Statistica::Venduto);
         return s.anno.quantita_mese[3] == 0;
       }},
      {"stock rebuild", "mm", 3,
       [&] { return ricostruisci_magazzino().esito == EsitoRicostruzione::Fallita; }},
  };
  // Taken before the first fault; since no case may change the archive, it serves as the reference
  // for all of them.
  const QStringList prima = archivio();
  for (const Caso& c : casi) {
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
      SCOPED_TRACE(testing::Message() << c.nome << ", status " << st);
      // Cleared at each turn, or a message from an earlier case would pass for this one's.
      msg.mostrati.clear();
      vmx::guasto_simulato("VmxGet", c.tabella, st, c.dopo);
      EXPECT_TRUE(c.fallita());
      // Comes before archivio(), whose own reads could otherwise meet the fault.
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty()) << "the failure is not told";
      EXPECT_EQ(archivio(), prima);
    }
  }
  // The same operations with nothing failing read the whole archives.
  msg.mostrati.clear();
  // Full counts here show that the empty answers above came from the fault and not from an empty
  // archive or a wrong request.
  EXPECT_EQ(leggi_listino({})->size(), 6u);
  EXPECT_EQ(righe_elenco_articoli({}).size(), 6u);
  EXPECT_EQ(cerca_articoli("ARTICOLO", {}).size(), 6u);
  EXPECT_EQ(leggi_statistica(periodo)->righe.size(), 6u);
  EXPECT_EQ(elenco_movimenti("20260101", {}, ElencoMovimenti::DallaData).size(), 6u);
  EXPECT_EQ(statistica_articolo("A1", Statistica::Venduto).anno.quantita_mese[3], 1);
  EXPECT_EQ(controlla_codice_nuovo("A1"), EsitoArticolo::Esistente);
  msg.mostrati.clear();
  // Kept for the end because it changes the archive. It also shows that the failed attempts left
  // neither N1 nor its codes behind, which would make this a duplicate.
  EXPECT_EQ(registra_articolo(nuovo), EsitoArticolo::Registrato);
  EXPECT_TRUE(msg.mostrati.empty());
}

}  // namespace
}  // namespace tarvo::test
