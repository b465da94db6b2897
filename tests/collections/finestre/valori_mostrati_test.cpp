// A collection stores what its fields show, checked: a wrong registration
// date, counter-account or invoice row date typed and stored by Alt+R or a
// click on "Registra", without leaving the field first, is refused aloud
// with the focus back on that field, and nothing is stored.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/finestre/campo_importo.h"
#include "collections/finestre/ambiente_finestre_incassi.h"
#include "collections/finestre/mcif.h"
#include "support/tastiera.h"

namespace tarvo {
namespace {

class ValoriMostrati : public test::FinestreIncassi {
 protected:
  static void attendi(int ms) {
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // A click into `w`, then `testo` typed key by key.
  static void digita_in(QLineEdit* w, const QString& testo) {
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    w->setCursorPosition(0);
    w->selectAll();
    test::digita(w, testo);
  }
};

TEST_F(ValoriMostrati, AWrongValueTypedAndStoredWithoutLeavingItIsRefusedWithTheFocusOnIt) {
  struct Caso {
    const char* campo;
    const char* testo;
    const char* messaggio;
  };
  const Caso casi[] = {
      {"text1", "3102", "La data inserita non è valida"},
      {"text1", "31042023", "La data inserita non è valida"},
      {"text7", "zzz", "NON E' STATA INSERITA LA CONTROPARTITA"},
      {"dfatt(0)", "3102", "La data inserita non è valida"},
  };
  // The collection the revisions open.
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
       100, QStringLiteral("20230228"));
  Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
  riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"));
  const EsitoIncasso registrato = registra_incasso(TipoIncasso::Incasso, m);
  ASSERT_TRUE(registrato.registrato);
  const Istantanea prima = istantanea();
  for (const Caso& caso : casi) {
    for (bool revisione : {false, true}) {
      for (bool alt_r : {true, false}) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.testo + (revisione ? " revisione" : "") +
                     (alt_r ? " Alt+R" : " clic"));
        auto* f = mostra(new FinestraIncasso(TipoIncasso::Incasso, revisione ? registrato.numero : QString()));
        f->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->isActiveWindow());
        c<QLineEdit>("text1")->setText(QStringLiteral("20/03/2023"));
        c<QLineEdit>("text5")->setText(QStringLiteral("Cliente Bianchi"));
        c<QLineEdit>("text7")->setText(QStringLiteral("Cassa"));
        c<QLineEdit>("nfatt(0)")->setText(QStringLiteral("12"));
        c<QLineEdit>("dfatt(0)")->setText(QStringLiteral("10/01/2023"));
        c<CampoImporto>("impfatt(0)")->imposta_valore(100);
        f->somma_importi();
        auto* campo = c<QLineEdit>(caso.campo);
        if (QString::fromLatin1(caso.campo).startsWith(QLatin1String("dfatt")) ||
            caso.campo == std::string("text1"))
          campo->setText(maschera_data);
        msg.mostrati.clear();
        digita_in(campo, QString::fromLatin1(caso.testo));
        ASSERT_EQ(QApplication::focusWidget(), campo);
        if (alt_r) {
          test::premi(campo, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
          attendi(300);
        } else {
          auto* registra = c<QPushButton>("command1");
          registra->setFocus(Qt::MouseFocusReason);
          QCoreApplication::processEvents();
          registra->click();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(differenze(istantanea(), prima), QStringList());
        ASSERT_FALSE(msg.mostrati.empty());
        // By the key the store's check speaks once; a click leaves the field
        // first, whose own check may speak too, in the same words.
        if (alt_r) {
          EXPECT_EQ(msg.mostrati.size(), 1u);
        }
        EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(QApplication::focusWidget(), campo);
        delete finestra;
      }
    }
  }
}

}  // namespace
}  // namespace tarvo
