// The parameters walked: an unknown sub-account on the "Contabile" page, then
// another page's tab or a click on "OK": nothing stored, the page in front
// with the focus in the field, one message.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "archivi_parametri.h"
#include "params/finestre/parges.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

class PasseggiataParametri : public ArchiviParametri {
 protected:
  void SetUp() override {
    ArchiviParametri::SetUp();
    Parges::imposta_cartella_programma(programma.path());
    conto("00030", "Ricavi vendite", "s");
    conto("00031", "Ritenute subite", "s");
    metti_parametri(parametri_usabili());
  }
  void TearDown() override {
    Parges::imposta_cartella_programma(QString());
    ArchiviParametri::TearDown();
  }
  static QWidget* apri() {
    auto* w = new Parges;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    lascia_correre();
    return w;
  }
};

TEST_F(PasseggiataParametri, AnUnknownSubAccountIsNeverStoredAndKeepsItsPageInFront) {
  const Tappa tappe[] = {
      {"Text30", "NON ESISTE", "command1", {22}},
      {"text900", "NON ESISTE", "command1", {22}},
  };
  QStringList difetti;
  for (const Tappa& t : tappe) difetti << cammina_tutto(&apri, t, messaggi);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// A sub-account that was never left refused: it came with the stored
// record. "OK" clicked from the first page: the message once, nothing
// stored, the "Contabile" page in front with the focus in the field.
TEST_F(PasseggiataParametri, OkBringsTheRefusedSubAccountForwardWithTheFocus) {
  RecParametri p = parametri_usabili();
  p.sottoconto_ricavi = QStringLiteral("NON ESISTE");
  metti_parametri(p);
  for (const Chiusura c : {Chiusura::Esc, Chiusura::Invio, Chiusura::Clic}) {
    SCOPED_TRACE(nome_di(c));
    std::unique_ptr<QWidget> w(apri());
    messaggi.mostrati.clear();
    const QByteArray prima = istantanea_archivi({22});
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("TabPro1"));
    ASSERT_EQ(schede->currentIndex(), 0);
    auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("command1"));
    {
      MessaggioModale modale(messaggi, c);
      clic_sullo_schermo(w.get(), ok->mapTo(w.get(), ok->rect().center()));
      lascia_correre(50);
      w->activateWindow();
      lascia_correre();
      EXPECT_FALSE(modale.rimasto_aperto);
    }
    EXPECT_EQ(messaggi.mostrati.size(), 1u);
    EXPECT_EQ(istantanea_archivi({22}), prima);
    auto* campo = w->findChild<QLineEdit*>(QStringLiteral("Text30"));
    EXPECT_EQ(schede->tabText(schede->currentIndex()), QStringLiteral("Contabile"));
    EXPECT_EQ(QApplication::focusWidget(), campo);
  }
}

}  // namespace
}  // namespace tarvo::test
