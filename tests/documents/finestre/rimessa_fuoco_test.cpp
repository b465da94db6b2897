// A date refused as it is left takes the focus back once its message is
// closed and the window is active again: the real message box, closed with
// Esc, Enter or a click, then the next key typed goes into the refused
// field, on its page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/finestre/emdoc.h"
#include "duedates/finestre/campi.h"
#include "shell/apertura_finestre.h"
#include "support/passeggiata.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

// How the user leaves the wrong date: a click on the "Documento" tab, the
// Tab key, a click on the note line of the same page.
enum class UscitaData { PaginaDocumento, Tab, ClicNote };

struct CasoRimessa {
  const char* nome;
  UscitaData uscita;
  Chiusura chiusura;
};

void PrintTo(const CasoRimessa& k, std::ostream* os) { *os << k.nome; }

class RimessaFuoco : public ArchiviDocumenti, public ::testing::WithParamInterface<CasoRimessa> {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    imposta_apertura_per_nome([](const QString&, bool) { return true; });
  }
  void TearDown() override {
    w.reset();
    QApplication::processEvents();
    imposta_apertura_per_nome(nullptr);
    param_lettura = RecParametri{};
    ArchiviDocumenti::TearDown();
  }

  // Each key to the widget that holds the focus when it is pressed.
  static void digita_nel_fuoco(const QString& tasti) {
    for (const QChar ch : tasti) {
      QWidget* fuoco = QApplication::focusWidget();
      ASSERT_NE(fuoco, nullptr);
      if (ch == u'\t') premi(fuoco, Qt::Key_Tab);
      else digita(fuoco, QString(ch));
      QApplication::processEvents();
    }
  }

  std::unique_ptr<EMDOC> w;
};

TEST_P(RimessaFuoco, TheNextKeyGoesIntoTheRefusedDateOnItsPage) {
  const CasoRimessa& k = GetParam();
  imposta_contatore(QStringLiteral("fv1"), 2);
  w = std::make_unique<EMDOC>();
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  w->activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(w->isActiveWindow());
  auto* pagine = w->findChild<QTabWidget*>("TabPro1");
  auto* data = w->findChild<CampoData*>("datatrasporto");
  auto* note = w->findChild<QLineEdit*>("Riganote");
  ASSERT_TRUE(pagine && data && note);
  // A customer's invoice with its number and party, as the fields' handlers
  // take them.
  w->entra_numero();
  w->lascia_numero();
  ASSERT_EQ(w->numero_rifiutato(), 0);
  w->findChild<QLineEdit*>("text7")->setText(QStringLiteral("CLIENTE SRL"));
  w->lascia_parte();
  pagine->setCurrentIndex(2);
  QApplication::processEvents();
  data->setFocus(Qt::MouseFocusReason);
  clic(data, data->rect().center(), false);
  QApplication::processEvents();
  digita_nel_fuoco(QStringLiteral("31022026"));
  ASSERT_EQ(data->testo(), QStringLiteral("31/02/2026"));
  {
    MessaggioModale messaggio(msg, k.chiusura);
    switch (k.uscita) {
      case UscitaData::PaginaDocumento: {
        QTabBar* barra = pagine->tabBar();
        clic(barra, barra->tabRect(0).center(), false);
        break;
      }
      case UscitaData::Tab: digita_nel_fuoco(QStringLiteral("\t")); break;
      case UscitaData::ClicNote:
        note->setFocus(Qt::MouseFocusReason);
        clic(note, note->rect().center(), false);
        break;
    }
    QApplication::processEvents();
  }
  // The desktop gives the activation back to the window under the message,
  // and its event loop runs on.
  w->activateWindow();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();

  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La data inserita non è valida"));
  EXPECT_EQ(pagine->currentIndex(), 2);
  ASSERT_EQ(QApplication::focusWidget(), data);
  // Entered again: the key writes from the start of the date.
  digita_nel_fuoco(QStringLiteral("1"));
  EXPECT_EQ(data->testo(), QStringLiteral("11/02/2026"));
  EXPECT_EQ(msg.mostrati.size(), 1u);
}

const CasoRimessa CASI_RIMESSA[] = {
    {"DocumentTabEsc", UscitaData::PaginaDocumento, Chiusura::Esc},
    {"DocumentTabEnter", UscitaData::PaginaDocumento, Chiusura::Invio},
    {"DocumentTabClick", UscitaData::PaginaDocumento, Chiusura::Clic},
    {"TabEsc", UscitaData::Tab, Chiusura::Esc},
    {"TabEnter", UscitaData::Tab, Chiusura::Invio},
    {"TabClick", UscitaData::Tab, Chiusura::Clic},
    {"NoteClickEsc", UscitaData::ClicNote, Chiusura::Esc},
    {"NoteClickEnter", UscitaData::ClicNote, Chiusura::Invio},
    {"NoteClickClick", UscitaData::ClicNote, Chiusura::Clic},
};

INSTANTIATE_TEST_SUITE_P(Casi, RimessaFuoco, ::testing::ValuesIn(CASI_RIMESSA),
                         [](const ::testing::TestParamInfo<CasoRimessa>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
