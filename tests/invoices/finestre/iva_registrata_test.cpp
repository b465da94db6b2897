// What an invoice window stores is what its cells show: a VAT code typed
// and stored by the button's key, without leaving the cell, gives the VAT
// rows and the journal the code left first gives; a code the cell refuses
// is refused aloud and stores nothing.
#include <QApplication>
#include <cmath>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "ambiente.h"
#include "invoices/finestre/finestra_fattura.h"
#include "invoices/registra_fattura.h"
#include "support/tastiera.h"

namespace tarvo {
namespace {

using namespace fatture;

// How the user stores the window after typing the VAT code.
enum class Via {
  CodiceLasciato,  // Tab out of the code, then a click on "Registra"
  TastoAltR,       // Alt+R with the caret still in the code
  Clic,            // a click on "Registra" straight from the code
};

class IvaRegistrata : public test::ArchiviFatture {
 protected:
  void TearDown() override {
    delete finestra;
    ArchiviFatture::TearDown();
  }
  QLineEdit* t(const char* nome) const { return finestra->findChild<QLineEdit*>(QString::fromLatin1(nome)); }
  QLineEdit* r(const char* nome, int i) const {
    return finestra->findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i));
  }
  QPushButton* registra() const { return finestra->findChild<QPushButton*>(QStringLiteral("command1")); }
  static void attendi(int ms) {
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // The focus moved by the user to `w` (a click or Tab), the window's
  // handlers run.
  static void porta_fuoco(QWidget* w, Qt::FocusReason motivo) {
    w->setFocus(motivo);
    QCoreApplication::processEvents();
  }

  // A new window of kind `s`, its header filled, row 0's counter-account
  // given and `imponibile` typed and left; the VAT code `codice` typed into
  // the cell reached by a click; then stored by `via`.
  void registra_riga(Specie s, const QString& imponibile, const QString& codice, Via via, int numero) {
    const Descrittore& k = descrittore(s);
    finestra = new FinestraFattura(k, Modo::Nuovo);
    finestra->show();
    finestra->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(finestra->isActiveWindow());
    t("text1")->setText(QStringLiteral("14/03/2012"));
    t("Text2")->setText(QString::number(numero));
    t("text3")->setText(QStringLiteral("10/03/2012"));
    if (k.acquisto) t("text7")->setText(QString::number(numero));
    if (k.nota_credito) {
      t(k.nomi.rif_numero)->setText(QStringLiteral("4711"));
      t(k.nomi.rif_data)->setText(QStringLiteral("10/02/2012"));
    }
    t("text5")->setText(k.acquisto ? QStringLiteral("FORNITORE SPA") : QStringLiteral("CLIENTE SRL"));
    ASSERT_TRUE(finestra->text5_uscita());
    r("controp", 0)->setText(k.acquisto ? QStringLiteral("MERCI C/ACQUISTI") : QStringLiteral("SERVIZI"));
    porta_fuoco(r("imponibile", 0), Qt::MouseFocusReason);
    test::digita(r("imponibile", 0), imponibile);
    porta_fuoco(r("codiva", 0), Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), r("codiva", 0));
    test::digita(r("codiva", 0), codice);
    ASSERT_EQ(r("codiva", 0)->text(), codice);
    switch (via) {
      case Via::CodiceLasciato:
        porta_fuoco(r("controp", 1), Qt::TabFocusReason);
        porta_fuoco(registra(), Qt::MouseFocusReason);
        registra()->click();
        break;
      case Via::TastoAltR:
        test::premi(r("codiva", 0), Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
        // The button's key clicks it as the desktop shows it, pressed a moment.
        attendi(300);
        break;
      case Via::Clic:
        porta_fuoco(registra(), Qt::MouseFocusReason);
        registra()->click();
        break;
    }
    QCoreApplication::processEvents();
  }

  QPointer<FinestraFattura> finestra;
};

// What one registration stored: the VAT register row and the journal.
struct Stored {
  double imponibile = 0, imposta = 0;
  QString codice;
  std::vector<std::pair<QString, double>> giornale;  // account, amount
  bool operator==(const Stored&) const = default;
};

TEST_F(IvaRegistrata, ACodeStoredByTheButtonsKeyGivesTheVatOfTheCodeLeft) {
  struct Caso {
    Specie specie;
    const char* imponibile;
    double iva;
  };
  const Caso casi[] = {
      {Specie::FatturaVendita, "800", 176},
      {Specie::FatturaAcquisto, "1000", 220},
      {Specie::NotaCreditoCliente, "800", 176},
      {Specie::NotaCreditoFornitore, "1000", 220},
  };
  int numero = 200;
  for (const Caso& c : casi) {
    const Descrittore& k = descrittore(c.specie);
    std::vector<Stored> stored;
    for (Via via : {Via::CodiceLasciato, Via::TastoAltR, Via::Clic}) {
      SCOPED_TRACE(std::string(k.finestra) + " via " + std::to_string(int(via)));
      const size_t giornale = tutti<RecMovContabili>(8).size();
      registra_riga(c.specie, QString::fromLatin1(c.imponibile), QStringLiteral("22"), via, ++numero);
      EXPECT_TRUE(msg.mostrati.empty()) << (msg.mostrati.empty() ? "" : msg.mostrati[0].testo.toStdString());
      const auto righe = tutti<RecMovContabili>(8);
      ASSERT_EQ(righe.size(), giornale + 3);
      Stored s;
      if (k.acquisto) {
        const RecIvaAcquisti iva = tutti<RecIvaAcquisti>(6).back();
        s = {iva.imponibile, iva.imposta, iva.codice_iva, {}};
      } else {
        const RecIvaVendite iva = tutti<RecIvaVendite>(5).back();
        s = {iva.imponibile, iva.imposta, iva.codice_iva, {}};
      }
      for (size_t i = giornale; i < righe.size(); ++i)
        s.giornale.emplace_back(righe[i].codice_conto, righe[i].dare + righe[i].avere);
      // A credit note stores its amounts negative in the register.
      EXPECT_DOUBLE_EQ(std::abs(s.imposta), c.iva);
      EXPECT_DOUBLE_EQ(std::abs(s.imponibile), QString::fromLatin1(c.imponibile).toDouble());
      stored.push_back(s);
      delete finestra;
    }
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_EQ(stored[2], stored[0]);
  }
}

// A code the row refuses (unknown, or non-deductible in a sale) stored by
// the button's key or a click: refused aloud, the code's cell back in focus,
// nothing stored.
TEST_F(IvaRegistrata, ACodeTheRowRefusesIsRefusedAloudAndStoresNothing) {
  struct Caso {
    Specie specie;
    const char* codice;
    const char* messaggio;
  };
  const Caso casi[] = {
      {Specie::FatturaVendita, "IN", "Il codice iva IN è indetraibile: non è ammesso in questa registrazione"},
      {Specie::FatturaVendita, "I2", "Il codice iva I2 non risulta registrato"},
      {Specie::FatturaAcquisto, "I2", "Il codice iva I2 non risulta registrato"},
  };
  int numero = 300;
  for (const Caso& c : casi) {
    for (Via via : {Via::TastoAltR, Via::Clic}) {
      SCOPED_TRACE(std::string(c.codice) + " via " + std::to_string(int(via)));
      msg.mostrati.clear();
      registra_riga(c.specie, QStringLiteral("800"), QString::fromLatin1(c.codice), via, ++numero);
      QCoreApplication::processEvents();
      EXPECT_TRUE(tutti<RecMovContabili>(8).empty());
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
      EXPECT_EQ(finestra->focusWidget(), r("codiva", 0));
      EXPECT_EQ(r("codiva", 0)->text(), QString::fromLatin1(c.codice));
      delete finestra;
    }
  }
  EXPECT_TRUE(tutti<RecIvaVendite>(5).empty());
  EXPECT_TRUE(tutti<RecIvaAcquisti>(6).empty());
}

// A VAT the user unlocked and typed after the code was left is the VAT
// stored; a taxable amount changed afterwards and stored by the button's
// key computes the VAT again from the code.
TEST_F(IvaRegistrata, AVatTypedOnPurposeStaysUntilTheRowChanges) {
  registra_riga(Specie::FatturaAcquisto, QStringLiteral("1000"), QStringLiteral("22"), Via::CodiceLasciato, 401);
  delete finestra;
  // The same, with the VAT typed by hand before storing.
  const Descrittore& k = descrittore(Specie::FatturaAcquisto);
  for (bool cambia_imponibile : {false, true}) {
    SCOPED_TRACE(cambia_imponibile);
    finestra = new FinestraFattura(k, Modo::Nuovo);
    finestra->show();
    finestra->activateWindow();
    QCoreApplication::processEvents();
    const int numero = cambia_imponibile ? 403 : 402;
    t("text1")->setText(QStringLiteral("14/03/2012"));
    t("Text2")->setText(QString::number(numero));
    t("text3")->setText(QStringLiteral("10/03/2012"));
    t("text7")->setText(QString::number(numero));
    t("text5")->setText(QStringLiteral("FORNITORE SPA"));
    ASSERT_TRUE(finestra->text5_uscita());
    r("controp", 0)->setText(QStringLiteral("MERCI C/ACQUISTI"));
    porta_fuoco(r("imponibile", 0), Qt::MouseFocusReason);
    test::digita(r("imponibile", 0), QStringLiteral("1000"));
    porta_fuoco(r("codiva", 0), Qt::TabFocusReason);
    test::digita(r("codiva", 0), QStringLiteral("22"));
    porta_fuoco(r("controp", 1), Qt::TabFocusReason);
    EXPECT_EQ(r("importoiva", 0)->text(), QStringLiteral("220,00"));
    finestra->importoiva_sblocca(0);
    porta_fuoco(r("importoiva", 0), Qt::MouseFocusReason);
    r("importoiva", 0)->selectAll();
    test::digita(r("importoiva", 0), QStringLiteral("219"));
    if (cambia_imponibile) {
      porta_fuoco(r("imponibile", 0), Qt::MouseFocusReason);
      r("imponibile", 0)->selectAll();
      test::digita(r("imponibile", 0), QStringLiteral("500"));
      // Alt+R from the taxable cell, never left.
      test::premi(r("imponibile", 0), Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    } else {
      test::premi(r("importoiva", 0), Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    }
    attendi(300);
    EXPECT_TRUE(msg.mostrati.empty()) << (msg.mostrati.empty() ? "" : msg.mostrati[0].testo.toStdString());
    const RecIvaAcquisti iva = tutti<RecIvaAcquisti>(6).back();
    EXPECT_DOUBLE_EQ(iva.imponibile, cambia_imponibile ? 500 : 1000);
    EXPECT_DOUBLE_EQ(iva.imposta, cambia_imponibile ? 110 : 219);
    delete finestra;
  }
}

// The revision alike: a taxable amount changed and stored by Alt+R without
// leaving it replaces the registration with the VAT its code gives; the
// rows not touched keep the VAT they were stored with.
TEST_F(IvaRegistrata, TheRevisionStoresTheVatOfTheTaxableAmountShown) {
  for (Specie s : {Specie::FatturaAcquisto, Specie::FatturaVendita}) {
    const Descrittore& k = descrittore(s);
    SCOPED_TRACE(k.finestra_revisione);
    DatiFattura d = fattura_semplice();
    d.numero_documento = int(s) + 50;
    d.protocollo = k.acquisto ? int(s) + 50 : 0;
    if (!k.acquisto) {
      d.parte = QStringLiteral("CLIENTE SRL");
      d.righe[0].contropartita = QStringLiteral("SERVIZI");
    }
    // Row 1: a VAT typed by hand when it was registered.
    d.righe[1] = {d.righe[0].contropartita, 10, QStringLiteral("22"), 2.21};
    d.totale += 12.21;
    const Esito e = registra_fattura(d, k, Modo::Nuovo);
    ASSERT_TRUE(e.registrata);
    registrazione_scelta = e.numero_registrazione;
    finestra = new FinestraFattura(k, Modo::Revisione);
    finestra->show();
    finestra->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(finestra->caricata());
    msg.mostrati.clear();
    porta_fuoco(r("imponibile", 0), Qt::MouseFocusReason);
    r("imponibile", 0)->selectAll();
    test::digita(r("imponibile", 0), QStringLiteral("1000"));
    test::premi(r("imponibile", 0), Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    attendi(300);
    EXPECT_TRUE(msg.mostrati.empty()) << (msg.mostrati.empty() ? "" : msg.mostrati[0].testo.toStdString());
    EXPECT_FALSE(finestra);  // registered, the revision closes
    std::vector<std::pair<double, double>> righe;
    if (k.acquisto) {
      for (const RecIvaAcquisti& x : tutti<RecIvaAcquisti>(6)) righe.emplace_back(x.imponibile, x.imposta);
    } else {
      for (const RecIvaVendite& x : tutti<RecIvaVendite>(5)) righe.emplace_back(x.imponibile, x.imposta);
    }
    // One register row per code: 1.000,00 + 10,00 and 220,00 + 2,21.
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0].first, 1010);
    EXPECT_DOUBLE_EQ(righe[0].second, 222.21);
    delete finestra;
  }
}

}  // namespace
}  // namespace tarvo
