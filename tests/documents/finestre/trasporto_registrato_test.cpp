// The fields of the windows that go on from a registered document (the
// follow-up, the reprint, the summary invoice), checked again at their
// storing button: a value a field refuses as it is left is never stored nor
// printed, whichever way the user goes to the button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "documents/finestre/predoc.h"
#include "documents/finestre/riep.h"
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

class FinestreBlocco : public ArchiviDocumenti {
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

class TrasportoRegistrato : public FinestreBlocco, public ::testing::WithParamInterface<CasoBlocco> {};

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

struct CasoRiep {
  const char* nome;
  const char* campo;
  const char* tasti;      // typed over the field's text ("$" the working year)
  const char* messaggio;  // nullptr: a beep only
  int volte;              // clicks on "OK" refused in a row
};

void PrintTo(const CasoRiep& k, std::ostream* os) { *os << k.nome; }

class RiepilogativaCampi : public FinestreBlocco, public ::testing::WithParamInterface<CasoRiep> {};

// The summary invoice of DDT 3: a number another invoice holds or a date
// the field refuses, then a click on "OK": refused once each time, nothing
// registered, the field with the focus. (The number's field, entered again,
// proposes a free number in place of the one refused.)
TEST_P(RiepilogativaCampi, ARefusedFieldStopsOk) {
  const CasoRiep& k = GetParam();
  documento(QStringLiteral("00000002"), TIPO_FATTURA, 7);
  w = std::make_unique<RIEP>();
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  w->activateWindow();
  QApplication::processEvents();
  auto* lista = w->findChild<QListWidget*>("List1");
  ASSERT_EQ(lista->count(), 1);
  clic(lista->viewport(), lista->visualItemRect(lista->item(0)).center());
  ASSERT_TRUE(lista->item(0)->isSelected());
  auto* c = w->findChild<QLineEdit*>(QLatin1String(k.campo));
  c->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), c);
  if (c->inputMask().isEmpty())
    c->selectAll();
  else
    c->setCursorPosition(0);
  digita(c, QString::fromUtf8(k.tasti).replace(QLatin1Char('$'), anno_lavoro));
  const auto prima = istantanea();
  for (int volta = 1; volta <= k.volte; ++volta) {
    SCOPED_TRACE(volta);
    msg.mostrati.clear();
    const int beep_prima = msg.beeps;
    esci(UscitaBlocco::Clic, "command1");
    if (k.messaggio) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(k.messaggio));
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
      EXPECT_EQ(msg.beeps - beep_prima, 1);
    }
    EXPECT_EQ(QApplication::focusWidget(), c);
    EXPECT_TRUE(istantanea() == prima);
    EXPECT_TRUE(tutti<RecMovContabili>(8).empty());
  }
}

const CasoRiep CASI_RIEP[] = {
    {"ANumberTaken", "text1", "7", nullptr, 1},
    {"NoThirtyFirstOfFebruary", "text2", "3102$", "La data inserita non è valida", 2},
};

INSTANTIATE_TEST_SUITE_P(Riepilogativa, RiepilogativaCampi, ::testing::ValuesIn(CASI_RIEP),
                         [](const ::testing::TestParamInfo<CasoRiep>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
