// The transport date of a registered document's block (the follow-up window
// and the reprint window): a date the field refuses as it is left is never
// stored nor printed, whichever way the user goes to the button that stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/finestre/predoc.h"
#include "documents/finestre/ristdoc.h"
#include "duedates/finestre/campi.h"
#include "printing/antep.h"
#include "printing/documenti/stampa_documento.h"
#include "shell/campo_numero.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

using namespace documenti;

enum class FinestraBlocco { Successivo, Ristampa };
// A click on the window's storing button, or its mnemonic.
enum class UscitaBlocco { Clic, AltR };

struct CasoBlocco {
  const char* nome;
  FinestraBlocco finestra;
  const char* pulsante;
  std::vector<UscitaBlocco> uscite;
};

void PrintTo(const CasoBlocco& k, std::ostream* os) { *os << k.nome; }

class TrasportoRegistrato : public ArchiviDocumenti, public ::testing::WithParamInterface<CasoBlocco> {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    RISTDOC::stampa_documento() = [this](const RichiestaStampa& r) {
      stampe.push_back(r);
      return true;
    };
    // DDT 3 of CLIENTE SRL, transport date 20/03.
    RecDocumento d;
    d.numero[4] = numero_documento_testo(3);
    d.data[4] = "20120301";
    d.conto = "00102";
    d.codice_riga[1] = "A1";
    d.quantita_riga[1] = 1;
    d.importo_riga[1] = 100;
    d.codiva_riga[1] = "22";
    d.codiva_iva[1] = "22";
    d.aliquota_iva[1] = 22;
    d.imponibile_iva[1] = 100;
    d.imposta_iva[1] = 22;
    d.trasporto_mezzo = 2;
    d.data_trasporto = "20120320";
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, "00000001", d);
    vmx::VmxClose(h);
    imposta_contatore("fv1", 4);
  }
  void TearDown() override {
    w.reset();
    QApplication::processEvents();
    RISTDOC::stampa_documento() = &ANTEP::stampamodulo;
    ArchiviDocumenti::TearDown();
  }

  // The window with DDT 3 loaded, as its fields' handlers take it.
  void apri_finestra(FinestraBlocco f) {
    if (f == FinestraBlocco::Successivo) {
      auto* p = new PREDOC;
      w.reset(p);
      p->findChild<CampoNumero*>("text1")->imposta_valore(3);
      p->lascia_text1();
      p->entra_Text2();
      p->findChild<CampoData*>("text3")->imposta("14/03/2012");
    } else {
      w = std::make_unique<RISTDOC>();
    }
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(w->isActiveWindow());
    if (auto* r = qobject_cast<RISTDOC*>(w.get())) {
      r->findChild<QRadioButton*>("Option4")->click();
      r->findChild<CampoNumero*>("text3")->setText("3");
      r->ristdoc_carica();
      ASSERT_TRUE(data()->isEnabled());
    }
  }

  CampoData* data() const { return w->findChild<CampoData*>("Text16"); }

  // The date clicked and typed over from its start.
  void digita_data(const QString& cifre) {
    data()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), data());
    data()->setCursorPosition(0);
    digita(data(), cifre);
  }

  void esci(UscitaBlocco u, const char* pulsante) {
    if (u == UscitaBlocco::Clic) {
      auto* b = w->findChild<QPushButton*>(QLatin1String(pulsante));
      b->setFocus(Qt::MouseFocusReason);
      clic(b, b->rect().center(), false);
    } else {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
      QTest::qWait(250);
    }
    QApplication::processEvents();
  }

  QString data_registrata() const { return tutti<RecDocumento>(12).at(0).data_trasporto; }

  std::unique_ptr<QWidget> w;
  std::vector<RichiestaStampa> stampe;
};

TEST_P(TrasportoRegistrato, AWrongDateIsNeverStored) {
  const CasoBlocco& k = GetParam();
  apri_finestra(k.finestra);
  if (HasFatalFailure()) return;
  digita_data("3102" + anno_lavoro);
  if (HasFatalFailure()) return;
  for (const UscitaBlocco u : k.uscite) {
    SCOPED_TRACE(static_cast<int>(u));
    msg.mostrati.clear();
    esci(u, k.pulsante);
    // Told once; nothing stored, nothing printed; the date keeps the focus.
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, "La data inserita non è valida");
    EXPECT_EQ(QApplication::focusWidget(), data());
    EXPECT_EQ(data_registrata(), "20120320");
    EXPECT_TRUE(stampe.empty());
  }
  msg.mostrati.clear();
  digita_data("1502" + anno_lavoro);
  esci(UscitaBlocco::Clic, k.pulsante);
  for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
  EXPECT_EQ(data_registrata(), anno_lavoro + "0215");
}

const CasoBlocco CASI_BLOCCO[] = {
    {"FollowUpRegisterClickedThenAltR", FinestraBlocco::Successivo, "Command1", {UscitaBlocco::Clic, UscitaBlocco::AltR}},
    {"FollowUpAltR", FinestraBlocco::Successivo, "Command1", {UscitaBlocco::AltR}},
    {"ReprintOkClicked", FinestraBlocco::Ristampa, "command1", {UscitaBlocco::Clic, UscitaBlocco::Clic}},
};

INSTANTIATE_TEST_SUITE_P(Finestre, TrasportoRegistrato, ::testing::ValuesIn(CASI_BLOCCO),
                         [](const ::testing::TestParamInfo<CasoBlocco>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
