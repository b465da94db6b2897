// The account reports whose reading stops in the middle (a disk error, a
// busy database, a record that does not decode): the failed read is told at
// its place, and no part of the chart or of the journal is shown as the
// whole: no balance sheet, no card with its totals, no statement.
#include <functional>

#include "ambiente_reports.h"
#include "reports/bilancio.h"
#include "reports/estratto_conto.h"
#include "reports/schede.h"

namespace tarvo::test {
namespace {

class LettureInterrotte : public ArchiviReport {
 protected:
  void SetUp() override {
    ArchiviReport::SetUp();
    std::vector<Linea> linee;
    for (int i = 0; i < 40; ++i) {
      const QString data = QStringLiteral("202301%1").arg(10 + i / 4);
      linee.push_back({QStringLiteral("00100"), data, 10, 0, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))});
      linee.push_back({QStringLiteral("00300"), data, 0, 10, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                       data});
    }
    righe(linee);
  }
  static RichiestaSchede schede(SchedeStampate quali) {
    RichiestaSchede r;
    r.quali = quali;
    r.nome_conto = QStringLiteral("Cassa");
    r.dalla_data = QStringLiteral("01/01/2023");
    r.alla_data = QStringLiteral("31/12/2023");
    r.anteprima = true;
    return r;
  }
};

TEST_F(LettureInterrotte, AReportReadInPartIsToldAndNeverShownAsWhole) {
  struct Caso {
    const char* nome;
    const char* tabella;
    int dopo;
    std::function<bool()> intero;  // the report, read whole or not
  };
  const Caso casi[] = {
      {"bilancio dal piano", "pc", 3, [] { return calcola_bilancio(FonteBilancio::PianoConti, {}, {}).intero; }},
      {"bilancio dai movimenti", "mc", 30,
       [] { return calcola_bilancio(FonteBilancio::Movimenti, "20230101", "20231231").intero; }},
      {"scheda a video", "mc", 20, [] { return righe_scheda("00100", "20230101").has_value(); }},
      {"scheda stampata", "mc", 20, [] { return stampa_schede(schede(SchedeStampate::Una)) == EsitoSchede::Intera; }},
      {"schede dei sottoconti", "pc", 2,
       [] { return stampa_schede(schede(SchedeStampate::Sottoconti)) == EsitoSchede::Intera; }},
      {"schede dei sottoconti, giornale", "mc", 20,
       [] { return stampa_schede(schede(SchedeStampate::Sottoconti)) == EsitoSchede::Intera; }},
      {"estratto conto", "mc", 15,
       [] { return estratto_conto("00300", ModoEstratto::Storico).has_value(); }},
      {"estratto conto stampato", "mc", 15,
       [] {
         RichiestaEstratto r;
         r.nome = QStringLiteral("Rossi & Figli");
         r.anteprima = true;
         return stampa_estratto_conto(r) == EsitoEstratto::Stampato;
       }},
  };
  for (const Caso& c : casi) {
    for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
      SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(stato));
      msg.mostrati.clear();
      vmx::guasto_simulato("VmxGet", QString::fromLatin1(c.tabella), stato, c.dopo);
      EXPECT_FALSE(c.intero());
      QStringList detti;
      for (const auto& m : msg.mostrati) detti << m.testo;
      EXPECT_TRUE(detti.join('\n').contains(QStringLiteral("Operazione: lettura dati"))) << detti.join('\n').toStdString();
      vmx::nessun_guasto();
    }
    // Read whole, the same report is whole.
    EXPECT_TRUE(c.intero()) << c.nome;
  }
}

// The balance sheet read in part holds nothing: no entry, no total.
TEST_F(LettureInterrotte, ABalanceSheetReadInPartHoldsNoFigure) {
  vmx::guasto_simulato("VmxGet", "mc", vmx::DISCO, 30);
  const Bilancio b = calcola_bilancio(FonteBilancio::Movimenti, "20230101", "20231231");
  EXPECT_FALSE(b.intero);
  EXPECT_TRUE(b.patrimoniale.voci.empty());
  EXPECT_EQ(b.patrimoniale.totale_dare, Valuta());
  EXPECT_EQ(b.patrimoniale.totale_avere, Valuta());
}

}  // namespace
}  // namespace tarvo::test
