// The payment condition of a purchase invoice as the program shows it: the
// invoice typed in its window inside the main window's area, a condition
// chosen in "Pagamento:" (or the field emptied), then its revision opened as
// the journal review opens it and "&Registra" clicked with nothing changed,
// and again with the taxable amount changed. The due dates stay those of the
// condition the invoice was registered with, whatever the supplier's card
// says; the card's own condition, proposed as the supplier is left, is the
// control. A revision to another supplier follows that supplier's card.
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
  // The card of the supplier `nome` given the condition `condizione`.
  static void scheda(const char* nome, const char* condizione) {
    RecPianoConti p;
    QString codice;
    ASSERT_EQ(leggi(han_pc, 1, vmx::GET_UGUALE, QLatin1String(nome), p, &codice), vmx::OK);
    p.condizione_pagamento = QLatin1String(condizione);
    ASSERT_EQ(scrivi(han_pc, codice, p, vmx::PUT_SOSTITUISCI), vmx::OK);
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
  // A purchase invoice number `numero` of today typed in its window opened
  // by the menu: supplier `nome`, "Pagamento:" as leaving the supplier
  // proposes it or moved to `scelta` (""; emptied), "Acquisti merci"
  // 100,00 at "22" (122,00); "&Registra" clicked, the window closed.
  void registra_acquisto(const char* nome, const char* scelta, int numero) {
    QPointer<QWidget> w = dal_menu("mbs1", "sb3", "MCFA");
    ASSERT_TRUE(w);
    clicca(c(w, "text1"));
    tab();  // today's date
    clicca(c(w, "Text2"));
    tasti(QString::number(numero));
    clicca(c(w, "text7"));  // the protocol proposed
    clicca(c(w, "text5"));
    tasti(QLatin1String(nome));
    tab();
    if (scelta) {
      ASSERT_NO_FATAL_FAILURE(scegli_condizione(w, scelta));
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
    w->close();
    gira();
  }
  // The journal's last registration opened in its revision as the journal
  // review opens it, `cambia` done on the window, "&Registra" clicked:
  // registered again under a new number, the window closed.
  void rivedi(const std::function<void(QWidget*)>& cambia) {
    const QString vecchia = ultima_registrazione();
    registrazione_scelta = vecchia;
    ASSERT_TRUE(apri_finestra_per_nome(QStringLiteral("MCFA2"), false));
    gira();
    QPointer<QWidget> r = principale.finestre().caricata(QStringLiteral("MCFA2"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(c<QCheckBox>(r, "Check1")->isChecked()) << "\"Registra anche nello scadenzario\" as it opens";
    cambia(r);
    clicca(c<QPushButton>(r, "command1"));
    gira();
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    EXPECT_FALSE(r) << "registered, it closes";
    EXPECT_NE(ultima_registrazione(), vecchia);
    registrazione_scelta.clear();
    principale.activateWindow();
    gira();
  }
  // The field of the party line of the journal's last registration that
  // keeps its payment condition.
  static std::string condizione_tenuta() {
    const QString numero = ultima_registrazione();
    QString campo;
    bool prima = true;
    apri_mov_contabili();
    RecMovContabili m;
    EXPECT_EQ(percorri(han_mc, 0, m,
                       [&] {
                         if (m.numero_registrazione != numero || !std::exchange(prima, false)) return;
                         campo = m.condizione_pagamento;
                       }),
              vmx::OK);
    chiudi_mov_contabili();
    return campo.toStdString();
  }
  // The party line of the journal's last registration rewritten as it was
  // stored before the condition was kept: the field empty.
  static void come_prima_della_condizione() {
    const QString numero = ultima_registrazione();
    std::vector<RecMovContabili> righe;
    apri_mov_contabili();
    RecMovContabili m;
    EXPECT_EQ(percorri(han_mc, 0, m,
                       [&] {
                         if (m.numero_registrazione == numero && !m.condizione_pagamento.isEmpty()) righe.push_back(m);
                       }),
              vmx::OK);
    EXPECT_EQ(righe.size(), 1u) << "the party line alone keeps it";
    for (RecMovContabili r : righe) {
      r.condizione_pagamento.clear();
      EXPECT_EQ(scrivi(han_mc, r.chiave_letta(), r, vmx::PUT_SOSTITUISCI), vmx::OK);
    }
    chiudi_mov_contabili();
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
    ASSERT_NO_FATAL_FAILURE(registra_acquisto(caso.fornitore, caso.scelta, ++numero));
    const QString numero6 = QStringLiteral("0000%1").arg(numero);
    EXPECT_EQ(scadenze(numero6), caso.registrata);

    for (const bool cambiata : {false, true}) {
      SCOPED_TRACE(cambiata ? "taxable amount changed" : "nothing changed");
      ASSERT_NO_FATAL_FAILURE(rivedi([&](QWidget* r) {
        if (!cambiata) return;
        clicca(c(r, "imponibile(0)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        tasti(QStringLiteral("200"));
        tab();
        tab();
        EXPECT_EQ(c(r, "importoiva(0)")->text(), QStringLiteral("44,00"));
        EXPECT_EQ(c(r, "text6")->text(), QStringLiteral("244,00"));
      }));
      EXPECT_EQ(scadenze(numero6), cambiata ? caso.rivista : caso.registrata);
    }
  }
}

// A condition is chosen for its supplier: an invoice registered to "Verdi
// spa" (card "Rimessa diretta vista fattura") with another condition chosen
// or "Pagamento:" emptied, revised with the supplier changed, follows the
// new supplier's card ("Gialli spa": 31/07/2026; "Neri srl", no condition:
// none), which its party line keeps from then on: a second revision with
// nothing changed leaves the due dates as they are, though that card
// changed meanwhile. Controls: the revision to the same supplier keeps the condition
// chosen; an invoice stored before the condition was kept follows the new
// card as well.
TEST_F(CondizioneAcquistoInArea, ARevisionToAnotherSupplierFollowsThatSuppliersCard) {
  ASSERT_NO_FATAL_FAILURE(fornitore("Verdi spa", "Rimessa diretta vista fattura"));
  ASSERT_NO_FATAL_FAILURE(fornitore("Gialli spa", "Rimessa diretta 30 gg. f.m."));
  ASSERT_NO_FATAL_FAILURE(fornitore("Neri srl", ""));
  const struct {
    const char* nome;
    const char* scelta;    // "Pagamento:" at the registration to "Verdi spa"
    bool prima;            // the party line as stored before the condition was kept
    const char* rivisto;   // the supplier of the revision
    const char* registrata, *rivista;  // due dates: registered, revised
    const char* tenuta;    // what the revised party line keeps
  } casi[] = {
      {"a condition chosen, to another supplier", "Rimessa diretta 60 gg. f.m.", false, "Gialli spa",
       "31/08/2026 122", "31/07/2026 122", "pagamento:Rimessa diretta 30 gg. f.m."},
      {"Pagamento: emptied, to another supplier", "", false, "Gialli spa", "", "31/07/2026 122",
       "pagamento:Rimessa diretta 30 gg. f.m."},
      {"a condition chosen, to a supplier whose card has none", "Rimessa diretta 60 gg. f.m.", false, "Neri srl",
       "31/08/2026 122", "", "pagamento:"},
      {"a condition chosen, the same supplier", "Rimessa diretta 60 gg. f.m.", false, "Verdi spa",
       "31/08/2026 122", "31/08/2026 122", "pagamento:Rimessa diretta 60 gg. f.m."},
      {"stored before, to another supplier", "Rimessa diretta 60 gg. f.m.", true, "Gialli spa", "31/08/2026 122",
       "31/07/2026 122", "pagamento:Rimessa diretta 30 gg. f.m."},
  };
  int numero = 30;
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NO_FATAL_FAILURE(scheda("Verdi spa", "Rimessa diretta vista fattura"));
    ASSERT_NO_FATAL_FAILURE(scheda("Gialli spa", "Rimessa diretta 30 gg. f.m."));
    ASSERT_NO_FATAL_FAILURE(scheda("Neri srl", ""));
    ASSERT_NO_FATAL_FAILURE(registra_acquisto("Verdi spa", caso.scelta, ++numero));
    const QString numero6 = QStringLiteral("0000%1").arg(numero);
    EXPECT_EQ(scadenze(numero6), caso.registrata);
    if (caso.prima) {
      ASSERT_NO_FATAL_FAILURE(come_prima_della_condizione());
    }
    ASSERT_NO_FATAL_FAILURE(rivedi([&](QWidget* r) {
      clicca(c(r, "text5"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      tasti(QLatin1String(caso.rivisto));
      tab();
      EXPECT_EQ(c(r, "text5")->text(), QLatin1String(caso.rivisto));
    }));
    EXPECT_EQ(scadenze(numero6), caso.rivista);
    EXPECT_EQ(condizione_tenuta(), caso.tenuta);

    // The card of the supplier revised to changed: the condition kept stands.
    ASSERT_NO_FATAL_FAILURE(scheda(caso.rivisto, "Rimessa diretta 30 gg. d.f."));
    ASSERT_NO_FATAL_FAILURE(rivedi([](QWidget*) {}));
    EXPECT_EQ(scadenze(numero6), caso.rivista);
  }
}

}  // namespace condizione_acquisto_in_area
}  // namespace tarvo::test
