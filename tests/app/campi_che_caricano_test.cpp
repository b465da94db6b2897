// The windows whose first field loads a record, opened as the menus open them
// in the main window's area and typed as a user types: the code or name, then
// Tab or Enter, loads what it names, also when nothing after the field is
// enabled (the focus then lands on the window's frame).
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "app/finestre_programma.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "parties/anagrafica.h"
#include "platform/recman/vmx.h"
#include "shell/apertura_finestre.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/scripted.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

void fai_girare() {
  QEventLoop ciclo;
  QTimer::singleShot(0, &ciclo, &QEventLoop::quit);
  ciclo.exec();
}

class CampiCheCaricano : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registra_finestre_programma(); }
  void SetUp() override {
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    data_oggi = "15/06/2026";
    ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "01234567890", "2026"}), EsitoCreazione::Creata);
    ASSERT_TRUE(conferma_scelta("Prova srl", "2026", {}));
    imposta_apertura_per_nome([](const QString&, bool) { return true; });
    RecArticolo a;
    a.codice = "A1";
    a.descrizione = "Vite";
    a.codice_iva = "22";
    apri_magazzino();
    ASSERT_EQ(scrivi(han_ma, a.codice, a, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_magazzino();
    for (const auto& [parte, nome] : {std::pair{Parte::Cliente, "Rossi Mario"}, std::pair{Parte::Fornitore, "Verdi Spa"}}) {
      DatiAnagrafica d;
      d.ragione_sociale = QLatin1String(nome);
      d.citta = "Bologna";
      ASSERT_EQ(registra_nuova_parte(tipo_parte(parte), d), EsitoParte::Registrato);
    }
    principale.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    principale.show();
    fai_girare();
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  void TearDown() override {
    imposta_apertura_per_nome(nullptr);
    vmx::chiudi_tutto();
  }
  QWidget* apri(const QString& nome) {
    QString errore;
    EXPECT_EQ(principale.finestre().mostra(nome, false, errore), EsitoApertura::Mostrata) << errore.toStdString();
    fai_girare();
    return principale.finestre().caricata(nome);
  }
  void chiudi(const QString& nome) {
    if (QWidget* w = principale.finestre().caricata(nome)) {
      w->hide();
      w->deleteLater();
    }
    fai_girare();
  }
  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  MDIForm1 principale;
};

template <class T> QString testo_di(QWidget* w, const char* nome) {
  T* x = w->findChild<T*>(QLatin1String(nome));
  return x ? x->text() : QStringLiteral("<%1 missing>").arg(QLatin1String(nome));
}

// Every window whose first field loads a record: its field, what to type,
// and what shows the record loaded.
TEST_F(CampiCheCaricano, TheCodeTypedThenTabOrEnterLoadsTheRecord) {
  const struct {
    const char* finestra;
    const char* campo;
    const char* valore;
    std::function<QString(QWidget*)> caricato;
    const char* atteso;
  } casi[] = {
      {"VARMAG", "text11", "A1", [](QWidget* w) { return testo_di<QLineEdit>(w, "text1"); }, "A1"},
      {"ANNMAG", "text1", "A1", [](QWidget* w) { return testo_di<QLabel>(w, "Label2"); }, "Vite"},
      {"REGES", "text1", "A1", [](QWidget* w) { return testo_di<QLabel>(w, "Label2"); }, "Vite"},
      {"VARLIST", "text1", "A1", [](QWidget* w) { return testo_di<QLabel>(w, "Label2"); }, "Vite"},
      {"VARPC", "text7", "Rossi Mario", [](QWidget* w) { return testo_di<QLineEdit>(w, "text1"); }, "Rossi Mario"},
      {"VARCLI", "text17", "Rossi Mario", [](QWidget* w) { return testo_di<QLineEdit>(w, "text1"); }, "Rossi Mario"},
      {"VARFORN", "text17", "Verdi Spa", [](QWidget* w) { return testo_di<QLineEdit>(w, "text1"); }, "Verdi Spa"},
  };
  const struct {
    int tasto;
    bool altri_disabilitati;  // every other control of the window disabled but "Annulla"
  } modi[] = {{Qt::Key_Tab, false}, {Qt::Key_Return, false}, {Qt::Key_Tab, true}, {Qt::Key_Backtab, true}};
  for (const auto& c : casi) {
    for (const auto& m : modi) {
      SCOPED_TRACE(std::string(c.finestra) + (m.tasto == Qt::Key_Tab ? " Tab" : m.tasto == Qt::Key_Backtab ? " Shift+Tab" : " Enter") +
                   (m.altri_disabilitati ? ", the rest disabled" : ""));
      QWidget* w = apri(QLatin1String(c.finestra));
      ASSERT_NE(w, nullptr);
      auto* campo = w->findChild<QLineEdit*>(QLatin1String(c.campo));
      ASSERT_NE(campo, nullptr);
      if (m.altri_disabilitati)
        for (QWidget* x : w->findChildren<QWidget*>()) {
          auto* b = qobject_cast<QAbstractButton*>(x);
          const bool annulla = b && b->text().remove(QLatin1Char('&')) == QLatin1String("Annulla");
          if (x != campo && !x->isAncestorOf(campo) && !annulla && (x->focusPolicy() & Qt::TabFocus)) x->setEnabled(false);
        }
      // The window made the active one, as a click on its frame makes it.
      if (auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        principale.activateWindow();
        principale.area()->setActiveSubWindow(nullptr);
        principale.area()->setActiveSubWindow(cornice);
      } else {
        w->activateWindow();
      }
      fai_girare();
      campo->setFocus(Qt::TabFocusReason);
      fai_girare();
      ASSERT_EQ(QApplication::focusWidget(), campo);
      digita(campo, QLatin1String(c.valore));
      premi(campo, m.tasto, QString(), m.tasto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      fai_girare();
      EXPECT_EQ(c.caricato(w).toStdString(), c.atteso);
      EXPECT_EQ(msg.beeps, 0);
      EXPECT_TRUE(msg.mostrati.empty());
      chiudi(QLatin1String(c.finestra));
    }
  }
}

}  // namespace
}  // namespace tarvo::test
