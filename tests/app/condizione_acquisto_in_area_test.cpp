// The payment condition of a purchase invoice as the program shows it: the
// invoice typed in its window inside the main window's area, a condition
// chosen in "Pagamento:" (or the field emptied), then its revision opened as
// the journal review opens it and "&Registra" clicked with nothing changed,
// and again with the taxable amount changed. The due dates stay those of the
// condition the invoice was registered with, whatever the supplier's card
// says; the card's own condition, proposed as the supplier is left, is the
// control.
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "accounts/nuovo_conto.h"
#include "azienda_prova.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/scadenze.h"
#include "parties/anagrafica.h"
#include "platform/recman/vmx.h"
#include "programma_in_area.h"
#include "shell/apertura_finestre.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace condizione_acquisto_in_area {

class CondizioneAcquistoInArea : public ProgrammaInArea {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(scegli_azienda_prova());
    const EsitoInserimento acquisti =
        registra_nuovo_conto({.descrizione = "Acquisti merci", .tipo = "s", .natura = {}, .codice_genitore = "00009"});
    ASSERT_EQ(acquisti.esito, EsitoNuovoConto::Registrato);
    mostra_principale();
  }
  void TearDown() override {
    registrazione_scelta.clear();
    vmx::chiudi_tutto();
  }

  static void fornitore(const char* nome, const char* condizione) {
    DatiAnagrafica d;
    d.ragione_sociale = QLatin1String(nome);
    d.citta = "Bologna";
    d.condizione_pagamento = QLatin1String(condizione);
    ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Fornitore), d), EsitoParte::Registrato);
  }
  // The supplier's due dates of document `numero6`: "dd/mm/yyyy amount", in
  // the order stored, joined by ", ".
  static std::string scadenze(const QString& numero6) {
    QStringList out;
    apri_scad_fornitori();
    RecScadFornitori s;
    EXPECT_EQ(percorri(han_sf, 0, s,
                       [&] {
                         if (s.numero_fattura == numero6)
                           out << QStringLiteral("%1/%2/%3 %4")
                                      .arg(s.data_scadenza.mid(6, 2), s.data_scadenza.mid(4, 2),
                                           s.data_scadenza.left(4))
                                      .arg(s.importo);
                       }),
              vmx::OK);
    chiudi_scad_fornitori();
    return out.join(QStringLiteral(", ")).toStdString();
  }
  // "Pagamento:" clicked and moved by the arrow keys to `condizione`, or
  // emptied by selecting its text and deleting it.
  static void scegli_condizione(QWidget* w, const char* condizione) {
    auto* combo = c<QComboBox>(w, "Combo1");
    clicca(combo);
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    const QString voluta = QLatin1String(condizione);
    if (voluta.isEmpty()) {
      QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(f, Qt::Key_Delete);
    } else {
      const int indice = combo->findText(voluta);
      ASSERT_GE(indice, 0) << condizione;
      while (combo->currentIndex() < indice) QTest::keyClick(f, Qt::Key_Down);
      while (combo->currentIndex() > indice) QTest::keyClick(f, Qt::Key_Up);
    }
    gira();
    EXPECT_EQ(combo->currentText(), voluta);
  }
};

TEST_F(CondizioneAcquistoInArea, TheRevisionMakesTheDueDatesFromTheConditionTheInvoiceWasRegisteredWith) {
  ASSERT_NO_FATAL_FAILURE(fornitore("Verdi spa", "Rimessa diretta vista fattura"));
  ASSERT_NO_FATAL_FAILURE(fornitore("Neri srl", ""));
  ASSERT_NO_FATAL_FAILURE(fornitore("Bianchi snc", "Rimessa diretta vista fattura"));
  ASSERT_NO_FATAL_FAILURE(fornitore("Gialli spa", "Rimessa diretta 30 gg. f.m."));
  const struct {
    const char* nome;
    const char* fornitore;
    const char* scelta;  // "Pagamento:" at the registration; nullptr: the card's, as proposed
    // Due dates of the invoice dated 15/06/2026: registered (total 122,00)
    // and revised with nothing changed, then revised with the taxable
    // amount 200,00 (total 244,00).
    const char* registrata;
    const char* rivista;
  } casi[] = {
      {"another than the card's", "Verdi spa", "Rimessa diretta 60 gg. f.m.", "31/08/2026 122", "31/08/2026 244"},
      {"the card empty", "Neri srl", "Rimessa diretta 30 gg. d.f.", "15/07/2026 122", "15/07/2026 244"},
      {"Pagamento: emptied", "Bianchi snc", "", "", ""},
      {"the card's own", "Gialli spa", nullptr, "31/07/2026 122", "31/07/2026 244"},
  };
  int numero = 10;
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    QPointer<QWidget> w = dal_menu("mbs1", "sb3", "MCFA");
    ASSERT_TRUE(w);
    clicca(c(w, "text1"));
    tab();  // today's date
    clicca(c(w, "Text2"));
    tasti(QString::number(++numero));
    const QString numero6 = QStringLiteral("0000%1").arg(numero);
    clicca(c(w, "text7"));  // the protocol proposed
    clicca(c(w, "text5"));
    tasti(QLatin1String(caso.fornitore));
    tab();
    if (caso.scelta) {
      ASSERT_NO_FATAL_FAILURE(scegli_condizione(w, caso.scelta));
    }
    clicca(c(w, "controp(0)"));
    tasti(QStringLiteral("Acquisti merci"));
    tab();
    tasti(QStringLiteral("100"));
    tab();
    ASSERT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
    tasti(QStringLiteral("22"));
    tab();
    ASSERT_EQ(c(w, "text6")->text(), QStringLiteral("122,00"));
    clicca(c<QPushButton>(w, "command1"));
    ASSERT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    ASSERT_TRUE(c(w, "text5")->text().isEmpty()) << "registered, emptied for the next";
    EXPECT_EQ(scadenze(numero6), caso.registrata);
    w->close();
    gira();

    for (const bool cambiata : {false, true}) {
      SCOPED_TRACE(cambiata ? "taxable amount changed" : "nothing changed");
      const QString vecchia = ultima_registrazione();
      registrazione_scelta = vecchia;
      ASSERT_TRUE(apri_finestra_per_nome(QStringLiteral("MCFA2"), false));
      gira();
      QPointer<QWidget> r = principale.finestre().caricata(QStringLiteral("MCFA2"));
      ASSERT_TRUE(r);
      EXPECT_TRUE(c<QCheckBox>(r, "Check1")->isChecked()) << "\"Registra anche nello scadenzario\" as it opens";
      if (cambiata) {
        clicca(c(r, "imponibile(0)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        tasti(QStringLiteral("200"));
        tab();
        tab();
        EXPECT_EQ(c(r, "importoiva(0)")->text(), QStringLiteral("44,00"));
        EXPECT_EQ(c(r, "text6")->text(), QStringLiteral("244,00"));
      }
      clicca(c<QPushButton>(r, "command1"));
      gira();
      EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
      EXPECT_FALSE(r) << "registered, it closes";
      EXPECT_NE(ultima_registrazione(), vecchia);
      EXPECT_EQ(scadenze(numero6), cambiata ? caso.rivista : caso.registrata);
      registrazione_scelta.clear();
      principale.activateWindow();
      gira();
    }
  }
}

}  // namespace condizione_acquisto_in_area
}  // namespace tarvo::test
