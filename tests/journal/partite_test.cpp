#include "journal/partite.h"

#include "ambiente_elenchi.h"
#include "core/base/numeri.h"

namespace tarvo {
namespace {

class Partite : public test::ElenchiGiornale {
 protected:
  test::MessaggiScriptati msg;
  // A line of supplier 00200 with open-item key `partita`; its key.
  static QString riga(const QString& partita, double avere, const char* descr) {
    RegistrazioneGiornale g;
    TestataGiornale t;
    t.tipo_movimento = "fa";
    t.data_registrazione = "20230110";
    t.numero_documento = "000012";
    t.data_documento = "20230110";
    g.nuova(t);
    const QString k = g.scrivi_riga(RigaGiornale("00200", 0, avere, descr, partita));
    g.scrivi_riga(RigaGiornale("00100", avere, 0, descr, QString()));
    EXPECT_EQ(g.commit(), vmx::OK);
    return k;
  }
  static QStringList descrizioni(const std::vector<RigaPartita>& e) {
    QStringList out;
    for (const auto& r : e) out << (r.separatore ? QStringLiteral("-") : r.riga.descrizione);
    return out;
  }
};

TEST_F(Partite, OnlyCustomersSuppliersAndAgentsAreAccepted) {
  auto codice = [](const char* nome) {
    QString c;
    EXPECT_FALSE(conto_per_partite(QString::fromUtf8(nome), c).fallita()) << nome;
    return c;
  };
  EXPECT_EQ(codice("Fornitore Rossi"), "00200");
  EXPECT_EQ(codice("fornitore rossi"), "00200");
  EXPECT_EQ(codice("Cassa"), "");
  EXPECT_EQ(codice("Nessuno"), "");
  EXPECT_EQ(codice(""), "");
}

TEST_F(Partite, ListedByKeyThenRegroupedAndCleared) {
  const QString a = riga("0020020230110B", 10, "b1");
  const QString b = riga("0020020230110A", 20, "a1");
  const QString c = riga("0020020230110B", 30, "b2");
  EXPECT_EQ(descrizioni(elenca_partite("00200")), QStringList({"-", "a1", "-", "b1", "b2"}));
  EXPECT_TRUE(elenca_partite("00101").empty());  // no key: not listed

  const auto prima = istantanea();
  // The first readable entry gives the key; empty entries (separators) pass.
  EXPECT_TRUE(cambia_partite({QString(), a, b}, false));
  EXPECT_EQ(descrizioni(elenca_partite("00200")), QStringList({"-", "b1", "a1", "b2"}));
  // Only the key of those lines changed.
  EXPECT_EQ(differenze(prima, istantanea()), QStringList({"8/" + b}));

  EXPECT_TRUE(cambia_partite({c}, true));
  EXPECT_EQ(descrizioni(elenca_partite("00200")), QStringList({"-", "b1", "a1"}));

  // At most the reads given: the first lines in key order.
  EXPECT_EQ(descrizioni(elenca_partite("00200", 1)), QStringList({"-", "b1"}));
}

TEST_F(Partite, AFailedRewriteChangesNothing) {
  const QString a = riga("0020020230110B", 10, "b1");
  const QString b = riga("0020020230110A", 20, "a1");
  const auto prima = istantanea();
  vmx::guasto_simulato("VmxPut", QString(), vmx::SISTEMA, 1);
  EXPECT_FALSE(cambia_partite({b, a}, false));
  EXPECT_EQ(differenze(prima, istantanea()), QStringList());
  EXPECT_FALSE(msg.mostrati.empty());
}

// Each step that fails is told with its own status, whatever an earlier
// call left, and changes nothing: the open of the journal, a line's read,
// the registration's begin, a rewrite, the commit.
TEST_F(Partite, EachFailureIsToldWithItsOwnStatus) {
  const QString a = riga("0020020230110B", 10, "b1");
  const QString b = riga("0020020230110A", 20, "a1");
  const auto prima = istantanea();
  struct Caso {
    const char* chiamata;
    const char* tabella;
  } const casi[] = {{"VmxOpen", "mc"}, {"VmxGet", "mc"}, {"Transazione", ""}, {"VmxPut", "mc"}, {"commit", ""}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.chiamata);
    msg.mostrati.clear();
    stato_archivio = vmx::OK;
    vmx::guasto_simulato(c.chiamata, c.tabella, vmx::DISCO);
    EXPECT_FALSE(cambia_partite({b, a}, false));
    vmx::nessun_guasto();
    EXPECT_EQ(stato_archivio, vmx::DISCO);
    EXPECT_EQ(differenze(prima, istantanea()), QStringList());
    bool detto = false;
    for (const auto& m : msg.mostrati) detto = detto || m.testo.startsWith("Errore:  14\r");
    EXPECT_TRUE(detto);
  }
}

TEST_F(Partite, RowTextColumns) {
  RigaPartita r;
  r.riga.numero_documento = "000012";
  r.riga.data_documento = "20230301";
  r.riga.descrizione = "Fattura & nota";
  r.riga.avere = 1234.5;
  const QString atteso = "     12 01/03/2023 " + QString("Fattura && nota").leftJustified(37) + QString(14, ' ') +
                         formatta(1234.5, "##,###,##0.00").rightJustified(14);
  EXPECT_EQ(testo_riga_partita(r).toStdString(), atteso.toStdString());
}

}  // namespace
}  // namespace tarvo
