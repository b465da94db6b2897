// The fields whose leave loads a record, finds an article or works a value
// out, in windows opened as the menus open them in the main window's area
// and typed as a user types: the value, then Tab or Enter, does the field's
// work, also when nothing after the field is enabled (the focus then lands on
// the window's frame).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "azienda_prova.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "parties/anagrafica.h"
#include "platform/recman/vmx.h"
#include "programma_in_area.h"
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

class CampiCheCaricano : public ProgrammaInArea {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(scegli_azienda_prova());
    imposta_apertura_per_nome([](const QString&, bool) { return true; });
    ASSERT_NO_FATAL_FAILURE(scrivi_articolo_prova());
    for (const auto& [parte, nome] :
         {std::pair{Parte::Cliente, "Rossi Mario"}, std::pair{Parte::Fornitore, "Verdi Spa"}}) {
      DatiAnagrafica d;
      d.ragione_sociale = QLatin1String(nome);
      d.citta = "Bologna";
      ASSERT_EQ(registra_nuova_parte(tipo_parte(parte), d), EsitoParte::Registrato);
    }
    mostra_principale();
    msg.beeps = 0;
  }
  void TearDown() override {
    imposta_apertura_per_nome(nullptr);
    vmx::chiudi_tutto();
  }
  QWidget* apri(const QString& nome) {
    QString errore;
    EXPECT_EQ(principale.finestre().mostra(nome, false, errore), EsitoApertura::Mostrata) << errore.toStdString();
    gira();
    return principale.finestre().caricata(nome);
  }
  void chiudi(const QString& nome) {
    if (QWidget* w = principale.finestre().caricata(nome)) {
      w->hide();
      w->deleteLater();
    }
    gira();
  }
};

// Every window whose first field loads a record, and fields further on whose
// leave finds an article or works a value out: the field, what to type, what
// shows the work done, whether Enter does it too (the fields that load a
// record), and the fields filled first.
TEST_F(CampiCheCaricano, TheValueTypedThenTabOrEnterDoesTheFieldsWork) {
  auto testo = [](const char* nome) {
    return std::function<QString(QWidget*)>([nome](QWidget* w) {
      if (auto* l = w->findChild<QLabel*>(QLatin1String(nome))) return l->text();
      if (auto* e = w->findChild<QLineEdit*>(QLatin1String(nome))) return e->text();
      return QStringLiteral("<%1 missing>").arg(QLatin1String(nome));
    });
  };
  const struct {
    const char* finestra;
    const char* campo;
    const char* valore;
    std::function<QString(QWidget*)> fatto;
    const char* atteso;
    bool invio = true;
    std::vector<std::pair<const char*, const char*>> prima = {};
  } casi[] = {
      {"VARMAG", "text11", "A1", testo("text1"), "A1"},
      {"ANNMAG", "text1", "A1", testo("Label2"), "Vite"},
      {"REGES", "text1", "A1", testo("Label2"), "Vite"},
      {"VARLIST", "text1", "A1", testo("Label2"), "Vite"},
      {"VARPC", "text7", "Rossi Mario", testo("text1"), "Rossi Mario"},
      {"VARCLI", "text17", "Rossi Mario", testo("text1"), "Rossi Mario"},
      {"VARFORN", "text17", "Verdi Spa", testo("text1"), "Verdi Spa"},
      {"DOCDOC", "Codice", "A1", testo("Label5"), "Vite"},
      // The stock movement: the article found, the value worked out.
      {"REGMOVM", "text4", "A1", testo("Label6"), "Vite", false},
      {"REGMOVM", "text6", "5", testo("text7"), "20,00", false, {{"text5", "4"}}},
  };
  const struct {
    int tasto;
    bool altri_disabilitati;  // every other field, list, box and page of the window disabled, its buttons not
  } modi[] = {{Qt::Key_Tab, false}, {Qt::Key_Return, false}, {Qt::Key_Tab, true}, {Qt::Key_Backtab, true}};
  for (const auto& c : casi) {
    for (const auto& m : modi) {
      if (m.tasto == Qt::Key_Return && !c.invio) continue;
      const char* tasto = m.tasto == Qt::Key_Tab ? " Tab" : m.tasto == Qt::Key_Backtab ? " Shift+Tab" : " Enter";
      SCOPED_TRACE(std::string(c.finestra) + " " + c.campo + tasto +
                   (m.altri_disabilitati ? ", the rest disabled" : ""));
      QWidget* w = apri(QLatin1String(c.finestra));
      ASSERT_NE(w, nullptr);
      auto* campo = w->findChild<QLineEdit*>(QLatin1String(c.campo));
      ASSERT_NE(campo, nullptr);
      if (m.altri_disabilitati)
        for (QWidget* x : w->findChildren<QWidget*>())
          if (x != campo && !x->isAncestorOf(campo) && !qobject_cast<QPushButton*>(x) &&
              (x->focusPolicy() & Qt::TabFocus))
            x->setEnabled(false);
      // The window made the active one, as a click on its frame makes it.
      if (auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        principale.activateWindow();
        principale.area()->setActiveSubWindow(nullptr);
        principale.area()->setActiveSubWindow(cornice);
      } else {
        w->activateWindow();
      }
      gira();
      campo->setFocus(Qt::TabFocusReason);
      gira();
      ASSERT_EQ(QApplication::focusWidget(), campo);
      for (const auto& [nome, valore] : c.prima) {
        auto* altro = w->findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(altro, nullptr) << nome;
        altro->setText(QLatin1String(valore));
      }
      digita(campo, QLatin1String(c.valore));
      premi(campo, m.tasto, QString(), m.tasto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      gira();
      EXPECT_EQ(c.fatto(w).toStdString(), c.atteso);
      EXPECT_EQ(msg.beeps, 0);
      EXPECT_TRUE(msg.mostrati.empty());
      chiudi(QLatin1String(c.finestra));
    }
  }
}

}  // namespace
}  // namespace tarvo::test
