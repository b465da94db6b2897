// The takings as the program shows them: opened by the menu inside the main
// window's area and worked by clicks and keys. An amount typed VAT included
// ("Scorporo Iva" ticked) is split once: the row's gross is the amount
// typed, or the net the split left plus its VAT, so passing through the
// code cell again changes nothing, a code changed splits the same gross
// again, and "&Registra", clicked or pressed by its key from the cell being
// left, stores what the screen shows. A code of rate 0, or no code, leaves
// the gross itself as the row's taxable amount, and the next code splits it
// again. The remembered row 0 that leaving the date proposes is worked out on
// the screen at once. The revision splits a loaded row from its stored net
// and VAT, never from the net alone. A VAT typed by hand is stored as shown
// whichever way "&Registra" is reached, and a code the VAT table holds
// apart (a table kept in its earlier key order) is another code.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts/nuovo_conto.h"
#include "azienda_prova.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "invoices/griglia.h"
#include "platform/recman/vmx.h"
#include "programma_in_area.h"
#include "shell/apertura_finestre.h"
#include "support/passeggiata.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace corrispettivo_in_area {

// One registration as the books hold it.
struct Registrato {
  QString numero;     // its registration number
  double totale = 0;  // the takings account's debit
  double imponibile = 0, iva = 0;  // the counter-account's and "00013"'s credit
  double imponibile_registro = 0, iva_registro = 0;  // its takings VAT row
};

// What is done after the first row is typed and its code left.
enum class Poi {
  Niente,
  PassaCodice,      // Shift+Tab into the code cell, Tab out of it, nothing typed
  CambiaCodice,     // Shift+Tab into the code cell, another code typed, Tab
  CodiceNonLasciato,  // Shift+Tab into the code cell, another code typed, left there
  RidigitaImporto,  // the taxable cell clicked, an amount typed, Tab, Tab
  LasciaData,       // the date clicked and left again: the remembered row proposed
  CodiceEPoiIndietro,  // the code changed and left, then the first code typed again and left
  SvuotaEPoiRidigita,  // the code emptied and left, then the first code typed again and left
};

// The message a code of rate 0 shows as it is left.
constexpr const char* ESENTE = "Esente art.10";

enum class Registra { Clic, AltR };

class CorrispettivoInArea : public ProgrammaInArea {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(scegli_azienda_prova());
    for (const char* nome : {"Cassa", "Vendite"}) {
      const EsitoInserimento e =
          registra_nuovo_conto({.descrizione = nome, .tipo = "s", .natura = {}, .codice_genitore = "00009"});
      ASSERT_EQ(e.esito, EsitoNuovoConto::Registrato);
      (QLatin1String(nome) == QLatin1String("Cassa") ? codice_cassa : codice_vendite) = e.codice;
    }
    mostra_principale();
    msg.beeps = 0;
  }
  void TearDown() override {
    registrazione_scelta.clear();
    vmx::chiudi_tutto();
  }

  // The last takings entry remembered as "Cassa", "Vendite" and `codice`.
  void ricorda(const char* codice) {
    RecUltimaContropartita r;
    r.conto = codice_cassa;
    r.contropartita = codice_vendite;
    r.codice_iva = QLatin1String(codice);
    apri_nx();
    const vmx::Status st = scrivi(han_nx, QStringLiteral("CO00000"), r, vmx::PUT_SOSTITUISCI);
    chiudi_nx();
    ASSERT_EQ(st, vmx::OK);
  }

  // The last registration in the journal and its takings VAT row.
  Registrato ultimo() const {
    std::vector<RecMovContabili> righe;
    apri_mov_contabili();
    RecMovContabili m;
    EXPECT_EQ(percorri(han_mc, 0, m, [&] { righe.push_back(m); }), vmx::OK);
    chiudi_mov_contabili();
    Registrato r;
    if (righe.empty()) return r;
    r.numero = righe.back().numero_registrazione;
    for (const RecMovContabili& l : righe) {
      if (l.numero_registrazione != r.numero) continue;
      if (l.codice_conto == codice_cassa) r.totale += l.dare - l.avere;
      if (l.codice_conto == codice_vendite) r.imponibile += l.avere - l.dare;
      if (l.codice_conto == QLatin1String("00013")) r.iva += l.avere - l.dare;
    }
    apri_iva_corrisp();
    RecIvaCorrispettivi v;
    std::vector<RecIvaCorrispettivi> registro;
    EXPECT_EQ(percorri(han_ic, 0, v, [&] { registro.push_back(v); }), vmx::OK);
    chiudi_iva_corrisp();
    for (const RecIvaCorrispettivi& x : registro) {
      r.imponibile_registro += x.imponibile;
      r.iva_registro += x.imposta;
    }
    return r;
  }

  static void shift_tab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    gira();
  }
  static double importo(QWidget* w, const char* nome) { return fatture::importo_da_testo(c(w, nome)->text()); }

  // The messages shown so far, each the description of a code of rate 0,
  // `n` of them; forgotten then.
  void esenti_mostrati(size_t n) {
    EXPECT_EQ(msg.mostrati.size(), n);
    for (const auto& m : msg.mostrati) EXPECT_EQ(m.testo, QLatin1String(ESENTE));
    msg.mostrati.clear();
  }

  // The code cell of row 0 entered back by Shift+Tab, `codice` typed over
  // it (nothing: emptied), Tab.
  void ridigita_codice(QWidget* w, const char* codice) {
    shift_tab();
    EXPECT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
    if (*codice) tasti(QLatin1String(codice));
    else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    tab();
  }

  // A new entry opened by the menu: the date left as today's, number,
  // row 0's amount `lordo` and code `codice` typed over the remembered row,
  // the code left by Tab.
  QWidget* nuova(bool scorporo, const char* lordo, const char* codice) {
    QWidget* w = dal_menu("mbs1", "sb4", "mcco");
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    auto* check = c<QCheckBox>(w, QStringLiteral("Check1"));
    EXPECT_TRUE(check->isChecked()) << "ticked as the window opens";
    if (!scorporo) clicca(check);
    clicca(c(w, "text1"));
    tab();  // today's date
    clicca(c(w, "Text2"));  // the number proposed
    // The accounts the last entry remembers, proposed as the date is left.
    EXPECT_EQ(c(w, "text5")->text(), QStringLiteral("Cassa"));
    EXPECT_EQ(c(w, "controp(0)")->text(), QStringLiteral("Vendite"));
    clicca(c(w, "imponibile(0)"));
    tasti(QLatin1String(lordo));
    tab();
    EXPECT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
    tasti(QLatin1String(codice));
    tab();
    EXPECT_EQ(QApplication::focusWidget(), c(w, "controp(1)"));
    return w;
  }

  // `poi` done on `w` (`primo` the code first typed), then "&Registra" by
  // `via`: the total the screen showed just before is what is registered.
  // `esenti` messages of a code of rate 0 are shown on the way.
  Registrato registra(QWidget* w, Poi poi, const char* primo, const char* altro, Registra via, double* totale_visto,
                      size_t esenti = 0) {
    switch (poi) {
      case Poi::Niente:
        break;
      case Poi::PassaCodice:
        shift_tab();
        EXPECT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
        tab();
        break;
      case Poi::CambiaCodice:
      case Poi::CodiceNonLasciato:
        shift_tab();
        EXPECT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
        tasti(QLatin1String(altro));
        if (poi == Poi::CambiaCodice) tab();
        break;
      case Poi::RidigitaImporto:
        clicca(c(w, "imponibile(0)"));
        tasti(QLatin1String(altro));
        tab();
        tab();
        break;
      case Poi::LasciaData:
        clicca(c(w, "text1"));
        tab();
        EXPECT_EQ(c(w, "codiva(0)")->text(), QLatin1String(altro)) << "the remembered code proposed";
        break;
      case Poi::CodiceEPoiIndietro:
      case Poi::SvuotaEPoiRidigita: {
        const double totale = importo(w, "text6");
        ridigita_codice(w, poi == Poi::CodiceEPoiIndietro ? altro : "");
        // No VAT: the gross is the row's taxable amount.
        EXPECT_DOUBLE_EQ(importo(w, "imponibile(0)"), totale);
        EXPECT_TRUE(c(w, "importoiva(0)")->text().isEmpty());
        EXPECT_DOUBLE_EQ(importo(w, "text6"), totale);
        ridigita_codice(w, primo);
        break;
      }
    }
    *totale_visto = importo(w, "text6");
    auto* pulsante = w->findChild<QPushButton*>(QStringLiteral("command1"));
    if (via == Registra::Clic) {
      clicca_piano(pulsante);
    } else {
      premi_mnemonico(pulsante);
      gira();
    }
    // No other message: nothing refused on the way.
    esenti_mostrati(esenti);
    return ultimo();
  }

  QString codice_cassa, codice_vendite;
};

// A new entry: the row typed, then each way the row is passed through or
// changed, "&Registra" clicked or pressed by Alt+R.
TEST_F(CorrispettivoInArea, AnAmountTypedVatIncludedIsSplitOnceAndStoredAsShown) {
  const struct {
    const char* nome;
    bool scorporo;
    const char* lordo;
    const char* codice;
    Poi poi;
    const char* altro;     // the code or amount typed later, the code remembered
    Registra via;
    const char* ricordato;  // the code the last entry remembers
    double imponibile, iva;  // what is stored (and shown)
    size_t esenti = 0;       // messages of a code of rate 0 left on the way
  } casi[] = {
      // Controls: the code left once, split or not.
      {"split, code left once", true, "122", "22", Poi::Niente, "", Registra::Clic, "22", 100, 22},
      {"no split, code left once", false, "100", "22", Poi::Niente, "", Registra::Clic, "22", 100, 22},
      {"split, the code passed through again", true, "122", "22", Poi::PassaCodice, "", Registra::Clic, "22", 100,
       22},
      {"split, the code passed through, Alt+R", true, "122", "22", Poi::PassaCodice, "", Registra::AltR, "22", 100,
       22},
      {"split, the code changed to 10", true, "122", "22", Poi::CambiaCodice, "10", Registra::Clic, "22", 110.91,
       11.09},
      {"split, the code changed, Alt+R in the cell", true, "122", "22", Poi::CodiceNonLasciato, "10",
       Registra::AltR, "22", 110.91, 11.09},
      {"split, the code changed, Registra clicked from the cell", true, "122", "22", Poi::CodiceNonLasciato, "10",
       Registra::Clic, "22", 110.91, 11.09},
      {"no split, the code changed to 10", false, "100", "22", Poi::CambiaCodice, "10", Registra::Clic, "22", 100,
       10},
      // The net typed again over the split: a new gross, split once.
      {"split, the amount typed again", true, "122", "22", Poi::RidigitaImporto, "100", Registra::Clic, "22", 81.97,
       18.03},
      {"split, a new amount typed", true, "122", "22", Poi::RidigitaImporto, "244", Registra::AltR, "22", 200, 44},
      // The remembered row proposed over the typed one as the date is left.
      {"split, the remembered code proposed", true, "110", "10", Poi::LasciaData, "22", Registra::Clic, "22", 90.16,
       19.84},
      {"no split, the remembered code proposed", false, "122", "22", Poi::LasciaData, "10", Registra::Clic, "10",
       122, 12.2},
      {"split, the same code proposed", true, "122", "22", Poi::LasciaData, "22", Registra::AltR, "22", 100, 22},
      // A code of rate 0, or none, after the split: the gross typed is the
      // row's taxable amount, and the next code splits it again.
      {"split, the code changed to E", true, "122", "22", Poi::CambiaCodice, "E", Registra::Clic, "22", 122, 0, 1},
      {"split, the code changed to E, Alt+R in the cell", true, "122", "22", Poi::CodiceNonLasciato, "E",
       Registra::AltR, "22", 122, 0},
      // Clicked from the cell, as by Alt+R: no description (a box would take
      // the click).
      {"split, the code changed to E, Registra clicked from the cell", true, "122", "22", Poi::CodiceNonLasciato,
       "E", Registra::Clic, "22", 122, 0},
      {"split, the remembered code E proposed", true, "122", "22", Poi::LasciaData, "E", Registra::Clic, "E", 122,
       0},
      {"split, E and then 22 again", true, "122", "22", Poi::CodiceEPoiIndietro, "E", Registra::Clic, "22", 100,
       22, 1},
      {"split, 10, E, then 10 again by Alt+R", true, "110", "10", Poi::CodiceEPoiIndietro, "E", Registra::AltR,
       "22", 100, 10, 1},
      {"split, the code emptied, then 22 again", true, "122", "22", Poi::SvuotaEPoiRidigita, "", Registra::Clic,
       "22", 100, 22},
      {"no split, the code changed to E", false, "100", "22", Poi::CambiaCodice, "E", Registra::Clic, "22", 100, 0,
       1},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_NO_FATAL_FAILURE(ricorda(k.ricordato));
    QPointer<QWidget> w = nuova(k.scorporo, k.lordo, k.codice);
    ASSERT_TRUE(w);
    const Registrato prima = ultimo();
    double visto = 0;
    const Registrato r = registra(w, k.poi, k.codice, k.altro, k.via, &visto, k.esenti);
    ASSERT_NE(r.numero, prima.numero) << "registered";
    EXPECT_DOUBLE_EQ(r.imponibile, k.imponibile);
    EXPECT_DOUBLE_EQ(r.iva, k.iva);
    EXPECT_DOUBLE_EQ(r.totale, visto) << "the total stored is the one shown";
    EXPECT_NEAR(r.totale, k.imponibile + k.iva, 1e-9);
    EXPECT_NEAR(r.imponibile_registro - prima.imponibile_registro, k.imponibile, 1e-9);
    EXPECT_NEAR(r.iva_registro - prima.iva_registro, k.iva, 1e-9);
    EXPECT_TRUE(c(w, "text5")->text().isEmpty()) << "registered, emptied for the next";
    EXPECT_EQ(msg.beeps, 0);
    w->close();
    gira();
  }
}

// The revision of 100,00 + 22,00 typed as 122,00: the loaded row's gross is
// its stored net plus its VAT, through every code it takes, rate 0 and none
// included. Each case revises the entry the one before registered, opened as
// the journal review opens it.
TEST_F(CorrispettivoInArea, TheRevisionSplitsALoadedRowFromItsStoredGross) {
  ASSERT_NO_FATAL_FAILURE(ricorda("22"));
  QPointer<QWidget> w = nuova(true, "122", "22");
  ASSERT_TRUE(w);
  double visto = 0;
  Registrato r = registra(w, Poi::Niente, "22", "", Registra::Clic, &visto);
  ASSERT_DOUBLE_EQ(r.imponibile, 100);
  w->close();
  gira();
  const struct {
    const char* nome;
    bool scorporo;
    // Typed into the code cell one after another, "|" between: each but the
    // last left by Tab and entered again by Shift+Tab, an empty one emptied
    // (nullptr: only passed through).
    const char* codici;
    bool lascia;  // the code cell left by Tab before "&Registra"
    Registra via;
    double imponibile, iva;
    size_t esenti = 0;  // messages of a code of rate 0 left on the way
  } casi[] = {
      {"the code passed by Tab, Registra clicked", true, nullptr, true, Registra::Clic, 100, 22},
      {"the code entered, Alt+R in it", true, nullptr, false, Registra::AltR, 100, 22},
      {"no split, the code passed by Tab", false, nullptr, true, Registra::Clic, 100, 22},
      {"the code changed to 10, Alt+R in it", true, "10", false, Registra::AltR, 110.91, 11.09},
      {"the revised row passed by Tab", true, nullptr, true, Registra::AltR, 110.91, 11.09},
      {"the code changed back to 22 by Tab", true, "22", true, Registra::Clic, 100, 22},
      // A code of rate 0, or none, keeps the gross: 122,00 with no VAT.
      {"the code changed to E, Alt+R in it", true, "E", false, Registra::AltR, 122, 0},
      {"the code changed back to 22, Alt+R in it", true, "22", false, Registra::AltR, 100, 22},
      {"the code changed to E by Tab", true, "E", true, Registra::Clic, 122, 0, 1},
      {"E passed by Tab", true, nullptr, true, Registra::AltR, 122, 0, 1},
      {"the code emptied, then 22 by Tab", true, "|22", true, Registra::Clic, 100, 22},
      {"10, then E, then 22 again, Alt+R in it", true, "10|E|22", false, Registra::AltR, 100, 22, 1},
      {"no split, the code changed to E by Tab", false, "E", true, Registra::Clic, 100, 0, 1},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    registrazione_scelta = r.numero;
    ASSERT_TRUE(apri_finestra_per_nome(QStringLiteral("mcco2"), false));
    gira();
    QPointer<QWidget> v = principale.finestre().caricata(QStringLiteral("mcco2"));
    ASSERT_TRUE(v);
    auto* check = c<QCheckBox>(v, QStringLiteral("Check1"));
    EXPECT_TRUE(check->isChecked());
    if (!k.scorporo) clicca(check);
    const double stored = importo(v, "text6");
    clicca(c(v, "codiva(0)"));
    const QStringList codici = k.codici ? QString::fromLatin1(k.codici).split(u'|') : QStringList();
    for (qsizetype p = 0; p < codici.size(); ++p) {
      if (p > 0) {
        tab();
        shift_tab();
        EXPECT_EQ(QApplication::focusWidget(), c(v, "codiva(0)"));
      }
      if (codici[p].isEmpty()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        gira();
      } else {
        tasti(codici[p]);
      }
    }
    if (k.lascia) tab();
    visto = importo(v, "text6");
    if (k.scorporo) {
      EXPECT_DOUBLE_EQ(visto, stored) << "the total shown stays the gross";
    }
    auto* pulsante = v->findChild<QPushButton*>(QStringLiteral("command1"));
    if (k.via == Registra::Clic) {
      clicca(pulsante);
    } else {
      premi_mnemonico(pulsante);
      gira();
    }
    esenti_mostrati(k.esenti);
    EXPECT_EQ(principale.finestre().caricata(QStringLiteral("mcco2")), nullptr) << "registered, it closes";
    const Registrato dopo = ultimo();
    ASSERT_NE(dopo.numero, r.numero) << "registered again";
    EXPECT_DOUBLE_EQ(dopo.imponibile, k.imponibile);
    EXPECT_DOUBLE_EQ(dopo.iva, k.iva);
    EXPECT_DOUBLE_EQ(dopo.totale, visto);
    // The register holds the revised row alone.
    EXPECT_NEAR(dopo.imponibile_registro, k.imponibile, 1e-9);
    EXPECT_NEAR(dopo.iva_registro, k.iva, 1e-9);
    EXPECT_EQ(msg.beeps, 0);
    r = dopo;
    registrazione_scelta.clear();
    principale.activateWindow();
    gira();
  }
}

// Row 0 of 122,00 typed at "22" with "Scorporo Iva" ticked (100,00 +
// 22,00), or of 100,00 without it; the VAT cell unlocked by a double click
// and 21,00 typed (121,00), then the taxable cell clicked. "&Registra",
// clicked or by Alt+R, stores what the screen shows as it is pressed: the
// VAT typed by hand stays through the code cell clicked and left for the
// button and, without the split, through the same amount typed again and
// Tab. The revision, which loads the VAT stored, the same, its 121,00 never
// split again: each revision case revises the entry the case before
// registered. Controls: the code changed to "10" in the cell and the button
// clicked from it: the row's gross split again (122,00 typed: 110,91 +
// 11,09; 121,00 loaded: 110,00 + 11,00), or its VAT worked out (10,00),
// shown as the button is pressed.
TEST_F(CorrispettivoInArea, AVatTypedByHandIsStoredAsShownWhenTheRowDidNotChange) {
  enum class Dopo {
    Codice,          // the code cell clicked
    CodiceCambiato,  // the code cell clicked, "10" typed
    StessoTab,       // the same amount typed, Tab: the code cell
  };
  const struct {
    const char* nome;
    bool revisione;
    bool scorporo;
    Dopo dopo;
    Registra via;
    double imponibile, iva;  // what is stored
  } casi[] = {
      // The gross of the new row is the amount typed (122,00), the revised
      // row's its stored net and VAT (121,00).
      {"split, the code changed in the cell, Registra clicked from it", false, true, Dopo::CodiceCambiato,
       Registra::Clic, 110.91, 11.09},
      {"no split, the code changed in the cell, Registra clicked from it", false, false, Dopo::CodiceCambiato,
       Registra::Clic, 100, 10},
      {"split, the code cell clicked, Alt+R in it", false, true, Dopo::Codice, Registra::AltR, 100, 21},
      {"no split, the same amount typed, Tab, Registra clicked from the code cell", false, false, Dopo::StessoTab,
       Registra::Clic, 100, 21},
      {"split, the code cell clicked, Registra clicked from it", false, true, Dopo::Codice, Registra::Clic, 100, 21},
      {"revision, split, the code cell clicked, Alt+R in it", true, true, Dopo::Codice, Registra::AltR, 100, 21},
      {"revision, split, the code cell clicked, Registra clicked from it", true, true, Dopo::Codice, Registra::Clic,
       100, 21},
      {"revision, no split, the same amount typed, Tab, Registra clicked from the code cell", true, false,
       Dopo::StessoTab, Registra::Clic, 100, 21},
      {"revision, split, the code changed in the cell, Registra clicked from it", true, true, Dopo::CodiceCambiato,
       Registra::Clic, 110, 11},
  };
  ASSERT_NO_FATAL_FAILURE(ricorda("22"));
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    const Registrato prima = ultimo();
    QPointer<QWidget> w;
    if (k.revisione) {
      registrazione_scelta = prima.numero;
      ASSERT_TRUE(apri_finestra_per_nome(QStringLiteral("mcco2"), false));
      gira();
      w = principale.finestre().caricata(QStringLiteral("mcco2"));
      ASSERT_TRUE(w);
      auto* check = c<QCheckBox>(w, QStringLiteral("Check1"));
      EXPECT_TRUE(check->isChecked());
      if (!k.scorporo) clicca(check);
      ASSERT_EQ(c(w, "importoiva(0)")->text(), QStringLiteral("21,00"));
    } else {
      w = nuova(k.scorporo, k.scorporo ? "122" : "100", "22");
      ASSERT_TRUE(w);
      ASSERT_EQ(c(w, "importoiva(0)")->text(), QStringLiteral("22,00"));
      ASSERT_NO_FATAL_FAILURE(iva_a_mano(w, "importoiva(0)", QStringLiteral("21")));
    }
    clicca(c(w, "imponibile(0)"));  // the VAT cell left: the total follows
    ASSERT_EQ(c(w, "text6")->text(), QStringLiteral("121,00"));
    switch (k.dopo) {
      case Dopo::Codice:
      case Dopo::CodiceCambiato:
        clicca(c(w, "codiva(0)"));
        ASSERT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
        if (k.dopo == Dopo::CodiceCambiato) tasti(QStringLiteral("10"));
        break;
      case Dopo::StessoTab:
        tasti(QStringLiteral("100"));
        tab();
        ASSERT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
        break;
    }
    // What the screen shows as the button is pressed: by Alt+R, as it is;
    // clicked, once the press took the focus from the cell.
    auto* pulsante = w->findChild<QPushButton*>(QStringLiteral("command1"));
    double imponibile_visto = 0, iva_vista = 0, totale_visto = 0;
    auto guarda = [&] {
      imponibile_visto = importo(w, "imponibile(0)");
      iva_vista = importo(w, "importoiva(0)");
      totale_visto = importo(w, "text6");
    };
    if (k.via == Registra::Clic) {
      QTest::mousePress(pulsante, Qt::LeftButton);
      guarda();
      QTest::mouseRelease(pulsante, Qt::LeftButton);
      gira();
    } else {
      guarda();
      premi_mnemonico(pulsante);
      gira();
    }
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    EXPECT_EQ(msg.beeps, 0);
    if (k.revisione) {
      EXPECT_FALSE(w) << "registered, it closes";
    } else {
      EXPECT_TRUE(c(w, "text5")->text().isEmpty()) << "registered, emptied for the next";
    }
    const Registrato r = ultimo();
    ASSERT_NE(r.numero, prima.numero) << "registered";
    EXPECT_DOUBLE_EQ(r.imponibile, k.imponibile);
    EXPECT_DOUBLE_EQ(r.iva, k.iva);
    EXPECT_DOUBLE_EQ(imponibile_visto, k.imponibile) << "stored as shown";
    EXPECT_DOUBLE_EQ(iva_vista, k.iva) << "stored as shown";
    EXPECT_DOUBLE_EQ(r.totale, totale_visto) << "stored as shown";
    EXPECT_NEAR(r.totale, k.imponibile + k.iva, 1e-9);
    // The register: the entry's row added, the revised one's gone.
    EXPECT_NEAR(r.imponibile_registro - prima.imponibile_registro, k.imponibile - (k.revisione ? 100 : 0), 1e-9);
    EXPECT_NEAR(r.iva_registro - prima.iva_registro, k.iva - (k.revisione ? 21 : 0), 1e-9);
    if (w) w->close();
    registrazione_scelta.clear();
    principale.activateWindow();
    gira();
  }
}

// A VAT table kept in its earlier key order, which holds "E" (rate 0) and
// "e" (rate 10) as two codes: 110,00 typed with "Scorporo Iva" ticked and
// worked out at one, the other typed over it in the code cell without
// leaving it, then "&Registra" by Alt+R or clicked from the cell. The row's
// gross is split again at the code typed, as the code left by Tab (the
// control) splits it: "e" 100,00 + 10,00, "E" 110,00 with no VAT.
TEST_F(CorrispettivoInArea, InAVatTableKeptInItsEarlierOrderACodeInOtherLettersIsAnotherCode) {
  ASSERT_NO_FATAL_FAILURE(codice_e_in_ordine_precedente());
  msg.mostrati.clear();  // the start's notice of the file kept in its order
  msg.beeps = 0;
  const struct {
    const char* nome;
    const char* primo;  // the code the row is worked out at
    const char* altro;  // the code typed over it
    Poi poi;
    Registra via;
    double imponibile, iva;
  } casi[] = {
      {"E, then e typed, Alt+R in the cell", "E", "e", Poi::CodiceNonLasciato, Registra::AltR, 100, 10},
      {"E, then e typed, Registra clicked from the cell", "E", "e", Poi::CodiceNonLasciato, Registra::Clic, 100, 10},
      {"E, then e left by Tab", "E", "e", Poi::CambiaCodice, Registra::AltR, 100, 10},
      {"e, then E typed, Alt+R in the cell", "e", "E", Poi::CodiceNonLasciato, Registra::AltR, 110, 0},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_NO_FATAL_FAILURE(ricorda("22"));
    QPointer<QWidget> w = nuova(true, "110", k.primo);
    ASSERT_TRUE(w);
    const bool esente = QLatin1String(k.primo) == QLatin1String("E");
    ASSERT_EQ(c(w, "importoiva(0)")->text(), esente ? QString() : QStringLiteral("10,00"));
    const Registrato prima = ultimo();
    double visto = 0;
    const Registrato r = registra(w, k.poi, k.primo, k.altro, k.via, &visto, esente ? 1 : 0);
    ASSERT_NE(r.numero, prima.numero) << "registered";
    EXPECT_DOUBLE_EQ(r.imponibile, k.imponibile);
    EXPECT_DOUBLE_EQ(r.iva, k.iva);
    EXPECT_DOUBLE_EQ(r.totale, visto) << "the total stored is the one shown";
    EXPECT_NEAR(r.iva_registro - prima.iva_registro, k.iva, 1e-9);
    EXPECT_EQ(msg.beeps, 0);
    w->close();
    gira();
  }
}

}  // namespace corrispettivo_in_area
}  // namespace tarvo::test
