// A generic entry stores the accounts its rows show: a row's account
// changed and stored by a click or by Alt+R, whether or not the field was
// left, is stored as the screen shows it, or refused aloud with the focus on
// it when it names no account that takes movements; never the account the
// row held before.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "accounts/finestre/campo_importo.h"
#include "core/record/ausiliari.h"
#include "journal/ambiente_giornale.h"
#include "journal/finestre/mcmg.h"
#include "support/tastiera.h"

namespace tarvo {
namespace {

class ContoMostrato : public test::ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    RecDescrizioneUsata campione;
    crea(52, campione);
  }
  void TearDown() override {
    delete finestra;
    ArchiviGiornale::TearDown();
  }
  QLineEdit* riga(const char* nome, int i) const {
    return finestra->findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i));
  }
  static void attendi(int ms) {
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Opens the window (`revisione` empty: a new entry), active, with rows
  // 0 "Cassa" debit 100 and 1 "Banca" credit 100 as left field by field.
  void apri(const QString& revisione) {
    finestra = new FinestraMovimento(revisione);
    finestra->show();
    finestra->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(finestra->isActiveWindow());
    if (!revisione.isEmpty()) return;
    finestra->findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QStringLiteral("15/03/2023"));
    finestra->findChild<QLineEdit*>(QStringLiteral("TEXT4"))->setText(QStringLiteral("Giroconto"));
    const char* conti[] = {"Cassa", "Banca"};
    for (int i = 0; i < 2; ++i) {
      riga("conto", i)->setText(QString::fromLatin1(conti[i]));
      ASSERT_TRUE(finestra->conto_uscita(i));
      auto* importo = static_cast<CampoImporto*>(riga(i == 0 ? "dare" : "avere", i));
      importo->imposta_valore(100);
      finestra->importo_uscita(i, i == 0);
    }
  }
  // A click into row 1's account, `testo` typed over it; left by Tab first
  // when `lascia`; then "Registra" by a click or by Alt+R.
  void cambia_e_registra(const QString& testo, bool lascia, bool alt_r) {
    QLineEdit* conto = riga("conto", 1);
    conto->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    conto->selectAll();
    test::digita(conto, testo);
    ASSERT_EQ(conto->text(), testo);
    if (lascia) {
      riga("agg", 1)->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
    }
    QWidget* fuoco = QApplication::focusWidget();
    ASSERT_NE(fuoco, nullptr);
    if (alt_r) {
      test::premi(fuoco, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
      attendi(300);
    } else {
      auto* registra = finestra->findChild<QPushButton*>(QStringLiteral("command1"));
      registra->setFocus(Qt::MouseFocusReason);
      QCoreApplication::processEvents();
      registra->click();
    }
    QCoreApplication::processEvents();
  }

  QPointer<FinestraMovimento> finestra;
};

TEST_F(ContoMostrato, AnAccountThatIsNoneIsRefusedWithTheFocusOnIt) {
  // The entry the revisions open.
  MovimentoGenerico m;
  m.data_registrazione = QStringLiteral("15/03/2023");
  m.data_documento = QStringLiteral("15/03/2023");
  m.descrizione = QStringLiteral("Prova");
  m.righe[0] = {QStringLiteral("Cassa"), QString(), 10, 0};
  m.righe[1] = {QStringLiteral("Banca"), QString(), 0, 10};
  const EsitoMovimento registrata = registra_movimento_generico(m);
  ASSERT_TRUE(registrata.registrato);
  const auto prima = istantanea();
  for (bool revisione : {false, true})
    for (bool lascia : {false, true})
      for (bool alt_r : {false, true})
        for (const char* testo : {"zzz", "Attivo"}) {  // no account; a mastro
          SCOPED_TRACE(std::string(revisione ? "revisione" : "nuovo") + (lascia ? " lasciato" : "") +
                       (alt_r ? " Alt+R " : " clic ") + testo);
          apri(revisione ? registrata.numero : QString());
          msg.mostrati.clear();
          cambia_e_registra(QString::fromLatin1(testo), lascia, alt_r);
          EXPECT_EQ(differenze(istantanea(), prima), QStringList());
          ASSERT_EQ(msg.mostrati.size(), 1u);
          EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La descrizione di un sottoconto non risulta più registrata (") +
                                                QString::fromLatin1(testo) + QLatin1Char(')'));
          ASSERT_TRUE(finestra);
          EXPECT_EQ(QApplication::focusWidget(), riga("conto", 1));
          EXPECT_EQ(riga("conto", 1)->text(), QString::fromLatin1(testo));
          delete finestra;
        }
}

TEST_F(ContoMostrato, AnotherAccountTypedIsTheOneStored) {
  int registrate = 0;  // entries stored with "Fornitore Rossi"
  for (bool revisione : {false, true})
    for (bool alt_r : {false, true}) {
      SCOPED_TRACE(std::string(revisione ? "revisione" : "nuovo") + (alt_r ? " Alt+R" : " clic"));
      QString numero;
      if (revisione) {
        MovimentoGenerico m;
        m.data_registrazione = QStringLiteral("15/03/2023");
        m.data_documento = QStringLiteral("15/03/2023");
        m.descrizione = QStringLiteral("Prova");
        m.righe[0] = {QStringLiteral("Cassa"), QString(), 100, 0};
        m.righe[1] = {QStringLiteral("Banca"), QString(), 0, 100};
        const EsitoMovimento e = registra_movimento_generico(m);
        ASSERT_TRUE(e.registrato);
        numero = e.numero;
      }
      const size_t righe = righe_giornale().size();
      apri(numero);
      cambia_e_registra(QStringLiteral("Fornitore Rossi"), false, alt_r);
      EXPECT_TRUE(msg.mostrati.empty()) << (msg.mostrati.empty() ? "" : msg.mostrati[0].testo.toStdString());
      const auto dopo = righe_giornale();
      // A revision replaces its entry: as many lines as before.
      ASSERT_EQ(dopo.size(), revisione ? righe : righe + 2);
      int fornitore = 0;
      for (const auto& r : dopo) {
        EXPECT_NE(r.second.codice_conto, QStringLiteral("00101"));
        fornitore += r.second.codice_conto == QLatin1String("00200");
      }
      EXPECT_EQ(fornitore, ++registrate);
      delete finestra;
    }
}

}  // namespace
}  // namespace tarvo
