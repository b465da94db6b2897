// The generic journal entry as the program shows it: opened by its menu entry
// inside the main window's area and typed key by key. A row's additional
// description, whatever its length, goes whole into its journal line (after
// the entry's description and a blank) and into the row kept for the
// revision, which shows it again.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "azienda_prova.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/percorso.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/vmx.h"
#include "programma_in_area.h"
#include "shell/apertura_finestre.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace movimento_in_area {

class MovimentoInArea : public ProgrammaInArea {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(scegli_azienda_prova());
    mostra_principale();
  }
  void TearDown() override { vmx::chiudi_tutto(); }
};

TEST_F(MovimentoInArea, TheAdditionalDescriptionIsStoredAndShownWhole) {
  const QString testo = QStringLiteral("Bonifico fattura 123 del marzo, saldo a Rossi.");
  QWidget* w = dal_menu("mbs1", "sb1", "MCMG");
  ASSERT_NE(w, nullptr);
  c(w, "text1")->setText(QStringLiteral("15/06/2026"));
  for (const int lunghezza : {10, 11, 30, 45}) {
    SCOPED_TRACE(lunghezza);
    const QString aggiuntiva = testo.left(lunghezza);
    ASSERT_EQ(aggiuntiva.size(), lunghezza);
    // Back to the front by its menu entry after the revision closed.
    ASSERT_EQ(dal_menu("mbs1", "sb1", "MCMG"), w);
    clicca(c(w, "TEXT4"));
    tasti(QStringLiteral("Giroconto"));
    clicca(c(w, "conto(0)"));
    tasti(QStringLiteral("Abbuoni su acquisti"));
    tab();
    ASSERT_EQ(QApplication::focusWidget(), c(w, "agg(0)"));
    tasti(aggiuntiva);
    tab();
    tasti(QStringLiteral("10"));
    tab();
    tab();
    tasti(QStringLiteral("Abbuoni su vendite"));
    tab();
    tab();
    tab();
    tasti(QStringLiteral("10"));
    tab();
    clicca(c<QPushButton>(w, "command1"));
    ASSERT_TRUE(c(w, "TEXT4")->text().isEmpty()) << "not registered";

    const QString numero = ultima_registrazione();
    const std::vector<RecMovContabili> righe = leggi_righe_registrazione(numero, 0);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].descrizione, QStringLiteral("Giroconto ") + aggiuntiva);
    EXPECT_EQ(righe[1].descrizione, QStringLiteral("Giroconto "));
    const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(numero);
    ASSERT_EQ(copie.size(), 2u);
    EXPECT_EQ(copie[0].colonna2, aggiuntiva);

    // The revision, opened on it as the journal review opens it.
    registrazione_scelta = numero;
    ASSERT_TRUE(apri_finestra_per_nome(QStringLiteral("MCMG2"), false));
    gira();
    QWidget* revisione = principale.finestre().caricata(QStringLiteral("MCMG2"));
    ASSERT_NE(revisione, nullptr);
    EXPECT_EQ(c(revisione, "agg(0)")->text(), aggiuntiva);
    EXPECT_EQ(c(revisione, "text4")->text(), QStringLiteral("Giroconto"));
    revisione->close();
    principale.activateWindow();
    gira();
    registrazione_scelta.clear();
  }
  EXPECT_TRUE(msg.mostrati.empty());
}

}  // namespace movimento_in_area
}  // namespace tarvo::test
