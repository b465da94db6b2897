/*
 * Stores sales in the document archive, then checks that riepilogo_banco picks them by period and
 * payment, and that the labels, list lines and printed page built from its result are right. Each
 * test writes its records through vendita, which closes the archive before the summary reads it.
 * The summary object then goes to the formatting and printing functions, so one read feeds all the
 * expected texts. The last test makes the archive reads fail, to check that nothing partial comes
 * back.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/archivi/esito_archivio.h"
#include "documents/riepilogo_banco.h"
#include "platform/print/impostazioni_report.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"

namespace tarvo::test {
namespace {

using namespace documenti;

struct Linea {
  const char* codice;
  double quantita, importo;
};

class RiepilogoBanco_ : public ArchiviDocumenti {
 protected:
  // Writes one record with its number and date in slot 12. Article rows start at index 1, because
  // r is raised before its first use, and rows beyond the given lines keep their default values.
  static void vendita(const QString& chiave, int numero, const QString& data, double importo,
                      const QString& pagamento, std::vector<Linea> linee = {}) {
    vmx::Handle h = 0;
    apri(12, h);
    RecDocumento d;
    d.numero[12] = numero_documento_testo(numero);
    d.data[12] = data;
    d.importo_ricevuto = importo;
    d.tipo_pagamento = pagamento;
    int r = 0;
    for (const Linea& l : linee) {
      ++r;
      d.codice_riga[r] = QString::fromUtf8(l.codice);
      d.descrizione_riga[r] = QStringLiteral("Descr ") + QString::fromUtf8(l.codice).trimmed();
      d.quantita_riga[r] = l.quantita;
      d.importo_riga[r] = l.importo;
    }
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  // Keeps the order of r.documenti, so comparing the list also checks the sorting.
  static QStringList numeri(const RiepilogoBanco& r) {
    QStringList out;
    for (const auto& d : r.documenti) out << d.numero;
    return out;
  }
};

TEST_F(RiepilogoBanco_, CountsTheSalesOfThePeriodAndOfThePayment) {
  // Numbers run 3, 1, 2 against rising keys, so the expected 00001, 00002, 00003 shows that the
  // result follows the document number and not the key.
  vendita("00000001", 3, "20120301", 10.00, "Contanti");
  vendita("00000002", 1, "20120310", 20.00, "contanti");
  vendita("00000003", 2, "20120331", 30.01, "Contanti ");
  vendita("00000004", 4, "20120401", 5.00, "Contanti");
  vendita("00000005", 5, "20120229", 5.00, "Contanti");
  // With an empty date this record falls in none of the periods, not even the whole of 2012.
  vendita("00000006", 9, "", 0, "");
  documento("00000007", 6, 8);  // an invoice
  // No value in pagamento means no filter. A value is compared without regard to case but with its
  // spaces: "CONTANTI" finds sales 1 and 3, while sale 2, stored with a trailing space, is found
  // just by "contanti ". An empty QString is still a filter and matches none of these dated sales.
  struct Caso {
    const char* nome;
    QString dal, al;
    std::optional<QString> pagamento;
    QStringList attesi;
  } casi[] = {
      {"periodo", "20120301", "20120331", std::nullopt, {"00001", "00002", "00003"}},
      {"un giorno", "20120310", "20120310", std::nullopt, {"00001"}},
      {"al prima del dal", "20120331", "20120301", std::nullopt, {}},
      {"pagamento", "20120301", "20120331", QStringLiteral("CONTANTI"), {"00001", "00003"}},
      {"pagamento con spazi", "20120301", "20120331", QStringLiteral("contanti "), {"00002"}},
      {"pagamento vuoto", "20120101", "20121231", QString(), {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(numeri(riepilogo_banco(c.dal, c.al, c.pagamento)), c.attesi);
  }
  const RiepilogoBanco r = riepilogo_banco("20120301", "20120331", std::nullopt);
  // Total, count and average: 10.00 + 20.00 + 30.01 = 60.01, and 60.01 / 3 = 20.003 shows as
  // 20,00.
  EXPECT_EQ(etichette_riepilogo(r), (QStringList{"60,01", " 3", "20,00"}));
  EXPECT_EQ(riga_documento_riepilogo(r.documenti[0]), "1     10/03/2012           20,00");
  EXPECT_EQ(r.documenti[0].chiave, "00000002");
  // With no sales the average label is empty, as there is nothing to divide by.
  const RiepilogoBanco vuoto = riepilogo_banco("20120331", "20120301", std::nullopt);
  EXPECT_EQ(etichette_riepilogo(vuoto), (QStringList{"0,00", " 0", ""}));
}

TEST_F(RiepilogoBanco_, ArticlesGatherByTrimmedUpperCaseCodeAndPrintAsGoldenLines) {
  // Six rows become three articles: "*" and "**" rows are left out, and "ab1" joins " AB1 " as 2 +
  // 1 pieces and 10 + 5.5 of value, under the spelling met first.
  vendita("00000001", 1, "20120305", 30, "", {{"ab1", 2, 10}, {"*", 0, 0}, {"X&Y", 1, 5}});
  vendita("00000002", 2, "20120306", 15, "", {{" AB1 ", 1, 5.5}, {"**", 0, 0}, {"C2", 1234567, 1234567.891}});
  const RiepilogoBanco r = riepilogo_banco("20120301", "20120331", std::nullopt);
  ASSERT_EQ(r.articoli.size(), 3u);
  EXPECT_EQ(r.articoli[0].codice, "ab1");
  EXPECT_DOUBLE_EQ(r.articoli[0].quantita, 3);
  EXPECT_DOUBLE_EQ(r.articoli[0].valore, 15.5);
  // The list line doubles the ampersand; the printed page further down shows it once.
  EXPECT_EQ(riga_articolo_riepilogo(r.articoli[1]),
            "X&&Y           Descr X&&Y                            1,00       5,00");
  // A figure wider than its column keeps its first characters.
  EXPECT_EQ(riga_articolo_riepilogo(r.articoli[2]).right(22), "1.234.567,01.234.567,8");

  // These settings are global. They are put back before the first ASSERT after printing, since a
  // failed ASSERT leaves the test at once and would hand the 60 lines to later tests.
  const stampa::ImpostazioniReport impostazioni = stampa::impostazioni_report;
  stampa::impostazioni_report.righe_pagina = 60;
  stampa::Superficie s;
  stampa::Report report(s);
  stampa_riepilogo_banco(r, "01/03/2012", "31/03/2012", "15/03/2012", "ROSSI SRL", true, report);
  std::vector<QStringList> p = stampa::righe_documento(s.documento());
  stampa::impostazioni_report = impostazioni;
  ASSERT_EQ(p.size(), 1u);
  while (!p[0].isEmpty() && p[0].last().isEmpty()) p[0].removeLast();
  const QString regola = stampa::regola(82);
  // Totals come from the full figures, not from the cut columns: 3 + 1 + 1234567 = 1234571, and
  // 15.5 + 5 + 1234567.891 = 1234588.391, printed as 1.234.588,39.
  EXPECT_EQ(p[0], (QStringList{
                      regola,
                      "Data: 15/03/2012   RIEPILOGO DOCUMENTI                       Dalla data: 01/03/2012",
                      QString("ROSSI SRL").leftJustified(60) + " Alla data:  31/03/2012",
                      regola,
                      "Codice        Descrizione                      Quantità     Valore",
                      "ab1           Descr ab1                            3,00      15,50",
                      "X&Y           Descr X&Y                            1,00       5,00",
                      "C2            Descr C2                      1.234.567,01.234.567,8",
                      regola,
                      "Totale quantità: 1.234.571,00",
                      "Totale valore:   1.234.588,39",
                      regola,
                  }));
}

// A read that fails in the middle of the sales: told, then "Stampa
// interrotta", and no summary nor total from a part.
TEST_F(RiepilogoBanco_, AReadThatFailsGivesNoPart) {
  vendita("00000001", 1, "20120301", 10.00, "Contanti");
  vendita("00000002", 2, "20120302", 20.00, "Contanti");
  for (const int dopo : {0, 1, 2}) {
    msg.mostrati.clear();
    // Each pass moves the simulated fault to a different read, and it is lifted right after the
    // call so that it cannot reach later reads.
    vmx::guasto_simulato("VmxGet", "xx", vmx::DISCO, dopo);
    const RiepilogoBanco r = riepilogo_banco("20120301", "20120331", std::nullopt);
    vmx::nessun_guasto();
    EXPECT_TRUE(r.documenti.empty()) << dopo;
    EXPECT_EQ(r.totale, Valuta()) << dopo;
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
  }
  // The same query now returns both sales, so the failures left nothing behind.
  EXPECT_EQ(riepilogo_banco("20120301", "20120331", std::nullopt).documenti.size(), 2u);
}

}  // namespace
}  // namespace tarvo::test
