/*
 * Checks the agenda's day notes against a real archive: how a day becomes a record key, how notes
 * are stored, read, emptied and searched, and what a printed day holds. Most cases go through a
 * fixture that creates and opens the archive in a data folder of its own, then store notes with
 * registra_nota and look at them through leggi_nota, cerca or a raw scan of han_gg. The current
 * user, nome_utente, is global state and part of each key, so it is set before any note is
 * touched. Disk faults are simulated in the vmx layer and messages are captured instead of shown.
 */
#include "office/agenda.h"

#include <gtest/gtest.h>

#include <QTextDocument>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/agenda.h"
#include "core/record/parametri.h"
#include "parties/note_rtf.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"
#include "support/stampante.h"

namespace tarvo::agenda {
namespace {

class Agenda : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the archive is used, because the user name is the tail of the key under which a
    // day's note is stored.
    nome_utente = "amministratore";
    ASSERT_TRUE(crea_archivio_agenda());
    apri_agenda();
    ASSERT_NE(han_gg, 0);
  }
  void TearDown() override {
    // Simulated faults are dropped first, so that one left by a test cannot disturb the closing
    // calls or the next test. The members outlive TearDown, so the data folder is still there
    // while the archive closes.
    vmx::nessun_guasto();
    chiudi_agenda();
    vmx::chiudi_tutto();
  }
  static int giorno(int g, int m, int a) { return seriale_giorno(QDate(a, m, g)); }
  static QString rtf(const QString& testo) {
    QTextDocument d;
    d.setPlainText(testo);
    return rtf_da_documento(d);
  }
  // The assertion returns only from this helper: a failed store marks the test as failed, but its
  // body goes on.
  void nota(int seriale, const QString& testo) { ASSERT_TRUE(registra_nota(seriale, testo, rtf(testo))); }
  // Walks the whole archive by position, whatever the user or day. Any status other than OK ends
  // the count, so a failed read would look like the end.
  static int contati() {
    int n = 0;
    RecAgenda r;
    vmx::VmxBOF(han_gg, 0);
    while (leggi_posizione(han_gg, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK) ++n;
    return n;
  }

  test::CartellaDati cartella;
  test::MessaggiScriptati msg;
};

TEST(SerialiAgenda, DaysSinceTheEndOf1899) {
  nome_utente = "amministratore";
  struct Caso {
    QDate data;
    int seriale;
  };
  const Caso casi[] = {{QDate(1899, 12, 30), 0},
                       {QDate(1995, 1, 1), 34700},
                       {QDate(2000, 2, 29), 36585},
                       {QDate(2050, 12, 31), 55153}};
  for (const Caso& c : casi) {
    EXPECT_EQ(seriale_giorno(c.data), c.seriale) << c.data.toString().toStdString();
    EXPECT_EQ(data_da_seriale(c.seriale), c.data);
  }
  // The key is the serial padded to eight digits, then the user name: 34700 becomes 00034700. The
  // fixed width makes text order agree with day order.
  EXPECT_EQ(chiave_giorno(PRIMO_GIORNO), "00034700amministratore");
  EXPECT_EQ(chiave_giorno(ULTIMO_GIORNO), "00055153amministratore");
}

TEST_F(Agenda, EmptyDaysWriteNothingAndAnEmptiedNoteStaysEmpty) {
  const int oggi = giorno(15, 6, 2026);
  EXPECT_TRUE(registra_nota(oggi, "", ""));
  EXPECT_EQ(contati(), 0);
  nota(oggi, "R");
  EXPECT_EQ(contati(), 1);
  nota(oggi, "Riunione");
  RecAgenda r;
  ASSERT_TRUE(leggi_nota(oggi, r).trovato());
  EXPECT_EQ(r.testo, "Riunione");
  QTextDocument d;
  documento_da_rtf(r.testo_rtf, d);
  EXPECT_EQ(d.toPlainText(), "Riunione");
  // Emptying a stored note keeps its record, with both texts blank, so it is still found; the next
  // day, never written, is absent.
  nota(oggi, "");
  ASSERT_TRUE(leggi_nota(oggi, r).trovato());
  EXPECT_EQ(r.testo, "");
  EXPECT_EQ(r.testo_rtf, "");
  EXPECT_TRUE(leggi_nota(oggi + 1, r).assente());
}

// A day whose note cannot be read (a damaged page, a database held by
// another station) is told under the agenda and answered as failed, never
// as a day with no note; an empty note is not stored over it.
TEST_F(Agenda, AFailedReadIsNeverADayWithoutNote) {
  const int oggi = giorno(15, 6, 2026);
  nota(oggi, "Riunione");
  auto detti = [this] {
    int n = 0;
    for (const auto& m : msg.mostrati) n += m.testo.contains("Posizione:  1295") ? 1 : 0;
    return n;
  };
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(st);
    // detti counts over all captured messages, so they are cleared before each call to prove that
    // each call tells its failure exactly once.
    msg.mostrati.clear();
    RecAgenda r;
    vmx::guasto_simulato("VmxGet", "gg", st);
    const Ricerca letta = leggi_nota(oggi, r);
    EXPECT_TRUE(letta.fallita());
    EXPECT_EQ(r.testo, "");
    EXPECT_EQ(detti(), 1);
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "gg", st);
    EXPECT_FALSE(registra_nota(oggi, "", ""));
    EXPECT_EQ(detti(), 1);
    vmx::nessun_guasto();
    ASSERT_TRUE(leggi_nota(oggi, r).trovato());
    EXPECT_EQ(r.testo, "Riunione");
  }
}

TEST_F(Agenda, FailedStoreIsReported) {
  vmx::guasto_simulato("VmxPut", "gg", vmx::DISCO);
  EXPECT_FALSE(registra_nota(giorno(1, 1, 2026), "x", rtf("x")));
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains("1289"));
}

TEST_F(Agenda, SearchStepsFromDayToDayInBothDirections) {
  const int d1 = giorno(1, 3, 2026), d2 = giorno(5, 3, 2026), d3 = giorno(9, 3, 2026), d4 = giorno(12, 3, 2026);
  nota(d1, "Chiamare il COMMERCIALISTA");
  nota(d2, "pranzo");
  nota(d3, "commercialista, poi commercialista di nuovo");
  nota(d4, "niente");
  // Written straight to the archive, since registra_nota would file it under the current user. It
  // shares day d4 and holds the searched word, so a search that ignored the user would stop on it.
  RecAgenda altro;
  altro.testo = "commercialista";
  ASSERT_EQ(scrivi(han_gg, QStringLiteral("%1").arg(d4, 8, 10, QLatin1Char('0')) + "mario", altro,
                   vmx::PUT_SOSTITUISCI),
            vmx::OK);
  struct Caso {
    const char* nome;
    int da;
    bool avanti;
    bool trovato;
    int giorno;
    int inizio;
  };
  // Each search starts beside the given day, never on it. The last number is the zero-based offset
  // of the first match: in "Chiamare il COMMERCIALISTA" the word starts at 12. A miss gives serial
  // 0 and offset 0.
  const Caso casi[] = {
      {"forward from before, case aside", giorno(1, 1, 2026), true, true, d1, 12},
      {"the day shown is not searched", d1, true, true, d3, 0},
      {"one hit a day, then the end", d3, true, false, 0, 0},
      {"another user's note is skipped", d4, false, true, d3, 0},
      {"backward from the hit", d3, false, true, d1, 12},
      {"backward past the first", d1, false, false, 0, 0},
  };
  for (const Caso& c : casi) {
    const EsitoRicerca e = cerca(c.da, "Commercialista", c.avanti);
    EXPECT_EQ(e.trovato, c.trovato) << c.nome;
    EXPECT_EQ(e.seriale, c.giorno) << c.nome;
    EXPECT_EQ(e.inizio, c.inizio) << c.nome;
    EXPECT_EQ(indice1, c.trovato ? 1 : 0) << c.nome;
  }
  EXPECT_FALSE(cerca(giorno(1, 1, 2026), "", true).trovato);
}

TEST_F(Agenda, PrintOfADayGoesStraightToThePrinter) {
  test::StampanteRegistrata stampante;
  stampa::Superficie s;
  stampa_giorno(s, QDate(2026, 3, 9), rtf("Prima riga\nSeconda riga"));
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  const auto& p = stampante.registro.pagine[0];
  ASSERT_GE(p.righe.size(), 3);
  EXPECT_EQ(p.righe[0], "");
  EXPECT_EQ(p.righe[1], "Data: 09/03/2026");
  EXPECT_EQ(p.righe[2], "");
  EXPECT_TRUE(p.testi_posizionati.join("|").contains("Prima riga")) << p.testi_posizionati.join("|").toStdString();

  // A day without a note still prints one page, with the date between two blank lines.
  test::StampanteRegistrata vuota;
  stampa::Superficie t;
  stampa_giorno(t, QDate(2026, 3, 10), QString());
  ASSERT_EQ(vuota.registro.pagine.size(), 1u);
  EXPECT_EQ(vuota.registro.pagine[0].righe.join("|"), "|Data: 10/03/2026|");
}

}  // namespace
}  // namespace tarvo::agenda
