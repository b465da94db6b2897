// The total of the sales invoice and of the customer credit note as the
// program shows them: opened by the menu inside the main window's area and
// worked by clicks and keys. The total follows the rows as a row's cell is
// left; a total typed with the mouse stands until then, and "&Registra"
// refuses one the rows do not add up to ("SBILANCIO" with the difference,
// a beep) and writes nothing; typed equal to the rows, it is registered.
// The revision shows the stored total and does the same. "&Registra",
// clicked or by Alt+R, stores the rows as the screen shows them as it is
// pressed, a VAT typed by hand included, and a code the VAT table holds
// apart (a table kept in its earlier key order) is another code.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <tuple>

#include "accounts/nuovo_conto.h"
#include "azienda_prova.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "invoices/griglia.h"
#include "invoices/tipi_fattura.h"
#include "parties/anagrafica.h"
#include "platform/recman/vmx.h"
#include "programma_in_area.h"
#include "shell/apertura_finestre.h"
#include "support/passeggiata.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace totale_vendita_in_area {

// What the books hold: every journal line and every sales VAT register row.
struct Libri {
  std::vector<RecMovContabili> giornale;
  std::vector<RecIvaVendite> iva;
};

// What one registration stored: its journal lines (account, debit, credit)
// and its VAT register rows (code, taxable, VAT).
struct Registrato {
  std::vector<std::tuple<QString, double, double>> giornale, iva;
  bool operator==(const Registrato&) const = default;
  friend void PrintTo(const Registrato& r, std::ostream* os) {
    for (const auto* righe : {&r.giornale, &r.iva}) {
      *os << (righe == &r.giornale ? "giornale" : "; iva");
      for (const auto& [chiave, a, b] : *righe) *os << " " << chiave.toStdString() << " " << a << "/" << b;
    }
  }
};

class TotaleVenditaInArea : public ProgrammaInArea {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(scegli_azienda_prova());
    DatiAnagrafica d;
    d.ragione_sociale = "Rossi Mario";
    d.citta = "Bologna";
    ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), d), EsitoParte::Registrato);
    const EsitoInserimento vendite =
        registra_nuovo_conto({.descrizione = "Vendite", .tipo = "s", .natura = {}, .codice_genitore = "00009"});
    ASSERT_EQ(vendite.esito, EsitoNuovoConto::Registrato);
    codice_vendite = vendite.codice;
    mostra_principale();
    msg.beeps = 0;
  }
  void TearDown() override {
    registrazione_scelta.clear();
    vmx::chiudi_tutto();
  }

  static Libri libri() {
    Libri l;
    apri_mov_contabili();
    RecMovContabili m;
    EXPECT_EQ(percorri(han_mc, 0, m, [&] { l.giornale.push_back(m); }), vmx::OK);
    chiudi_mov_contabili();
    apri_iva_vendite();
    RecIvaVendite v;
    EXPECT_EQ(percorri(han_iv, 0, v, [&] { l.iva.push_back(v); }), vmx::OK);
    chiudi_iva_vendite();
    return l;
  }
  static std::vector<RecIvaAcquisti> tutti_acquisti() {
    std::vector<RecIvaAcquisti> righe;
    apri_iva_acquisti();
    RecIvaAcquisti r;
    EXPECT_EQ(percorri(han_ia, 0, r, [&] { righe.push_back(r); }), vmx::OK);
    chiudi_iva_acquisti();
    return righe;
  }
  // The total clicked and typed over, then "&Registra" clicked: refused
  // with `differenza` as "SBILANCIO" and one beep, the books as they were.
  void rifiutato(QWidget* w, const char* totale, const char* differenza) {
    const Libri prima = libri();
    clicca(c(w, "text6"));
    tasti(QLatin1String(totale));
    EXPECT_EQ(c(w, "text6")->text(), QLatin1String(totale)) << "the first key replaces the total";
    msg.mostrati.clear();
    msg.beeps = 0;
    clicca(w->findChild<QPushButton*>(QStringLiteral("command1")));
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QLatin1String(differenza));
    EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("SBILANCIO"));
    EXPECT_EQ(msg.mostrati[0].stile, 48);
    EXPECT_EQ(msg.beeps, 1);
    const Libri dopo = libri();
    EXPECT_EQ(dopo.giornale.size(), prima.giornale.size());
    EXPECT_EQ(dopo.iva.size(), prima.iva.size());
    if (!dopo.giornale.empty() && !prima.giornale.empty()) {
      EXPECT_EQ(dopo.giornale.back().numero_registrazione, prima.giornale.back().numero_registrazione);
    }
    EXPECT_EQ(c(w, "text5")->text(), QStringLiteral("Rossi Mario")) << "the window keeps what was typed";
    msg.mostrati.clear();
  }
  // The first row the choice of `parte` proposes in a registration of kind
  // `s`: "Vendite" with `codice`.
  void ricorda_prima_riga(const char* parte, fatture::Specie s, const char* codice) {
    RecPianoConti conto;
    ASSERT_TRUE(cerca(han_pc, 1, QLatin1String(parte), conto).trovato());
    RecUltimaContropartita r;
    r.contropartita = codice_vendite;
    r.codice_iva = QLatin1String(codice);
    apri_nx();
    const QString chiave = QLatin1String(fatture::descrittore(s).prefisso_nx_letto) + conto.chiave_letta();
    const vmx::Status st = scrivi(han_nx, chiave, r, vmx::PUT_SOSTITUISCI);
    chiudi_nx();
    ASSERT_EQ(st, vmx::OK);
  }
  // The taxable cell of row 0 clicked and left by Tab: the total is the
  // rows' sum again.
  void riga_lasciata(QWidget* w) {
    clicca(c(w, "imponibile(0)"));
    tab();
    EXPECT_EQ(c(w, "text6")->text(), QStringLiteral("122,00"));
  }

  // A new sales invoice opened from the menu, its date, number `numero` and
  // customer typed; the focus in the first row's counter-account.
  QWidget* nuova_vendita(int numero) {
    QWidget* w = dal_menu("mbs1", "sb2", "mcfv");
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    clicca(c(w, "text1"));
    tab();  // today's date
    clicca(c(w, "Text2"));
    tasti(QString::number(numero));
    clicca(c(w, "text5"));
    tasti(QStringLiteral("Rossi Mario"));
    tab();
    EXPECT_EQ(QApplication::focusWidget(), c(w, "controp(0)"));
    return w;
  }

  QString codice_vendite;
};

TEST_F(TotaleVenditaInArea, ATypedTotalStandsUntilARowIsLeftAndIsRegisteredOnlyWhenTheRowsAddUpToIt) {
  const struct {
    const char* voce;
    const char* finestra;
    const char* revisione;
    const char* numero;
    const char* rif_numero;  // the credited invoice, nullptr for an invoice
    const char* rif_data;
    const char* sbagliato;   // a total typed that the rows do not make
    const char* differenza;
    double dare_cliente, avere_cliente, imponibile_registro;
  } casi[] = {
      // A credit note first: it leaves no counter-account proposed for the
      // invoice after it.
      {"sb5", "mccv", "mccv2", "7", "text7", "text8", "121,99", "0,01", 0, 122, -100},
      {"sb2", "mcfv", "mcfv2", "8", nullptr, nullptr, "1.122,5", "1000,50", 122, 0, 100},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.finestra);
    QWidget* w = dal_menu("mbs1", k.voce, k.finestra);
    ASSERT_NE(w, nullptr);
    clicca(c(w, "text1"));
    tab();  // today's date
    clicca(c(w, "Text2"));
    tasti(QLatin1String(k.numero));
    if (k.rif_numero) {
      clicca(c(w, k.rif_numero));
      tasti(QStringLiteral("5"));
      clicca(c(w, k.rif_data));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
      tasti(QStringLiteral("0206"));
      EXPECT_EQ(c(w, k.rif_data)->displayText(), QStringLiteral("02/06/2026"));
    }
    clicca(c(w, "text5"));
    tasti(QStringLiteral("Rossi Mario"));
    tab();
    ASSERT_EQ(QApplication::focusWidget(), c(w, "controp(0)"));
    tasti(QStringLiteral("Vendite"));
    tab();
    tasti(QStringLiteral("100"));
    tab();
    ASSERT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
    tasti(QStringLiteral("22"));
    tab();
    ASSERT_EQ(c(w, "importoiva(0)")->text(), QStringLiteral("22,00"));
    EXPECT_EQ(c(w, "text6")->text(), QStringLiteral("122,00"));
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();

    rifiutato(w, k.sbagliato, k.differenza);
    riga_lasciata(w);

    // Typed equal to the rows: registered.
    const size_t righe = libri().giornale.size();
    clicca(c(w, "text6"));
    tasti(QStringLiteral("122"));
    clicca(w->findChild<QPushButton*>(QStringLiteral("command1")));
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    const Libri l = libri();
    ASSERT_EQ(l.giornale.size(), righe + 3);
    const RecMovContabili& cliente = l.giornale[righe];
    EXPECT_EQ(cliente.dare, k.dare_cliente);
    EXPECT_EQ(cliente.avere, k.avere_cliente);
    ASSERT_FALSE(l.iva.empty());
    EXPECT_EQ(l.iva.back().imponibile, k.imponibile_registro);
    EXPECT_TRUE(c(w, "text5")->text().isEmpty()) << "emptied for the next";
    w->close();
    gira();

    // Its revision, opened as the journal review opens it: the stored total,
    // then the same refusal with the registration left in the books. A
    // click into a row's taxable cell, then "&Registra" by its key, which
    // leaves no cell: the total follows the rows as the click on the button
    // would have it, and the invoice is registered again.
    const QString numero = cliente.numero_registrazione;
    registrazione_scelta = numero;
    ASSERT_TRUE(apri_finestra_per_nome(QLatin1String(k.revisione), false));
    gira();
    QPointer<QWidget> r = principale.finestre().caricata(QLatin1String(k.revisione));
    ASSERT_TRUE(r);
    EXPECT_EQ(c(r, "text6")->text(), QStringLiteral("122,00"));
    rifiutato(r, "130", "8,00");
    EXPECT_EQ(libri().giornale.back().numero_registrazione, numero);
    clicca(c(r, "imponibile(0)"));
    EXPECT_EQ(c(r, "text6")->text(), QStringLiteral("130,00"));
    premi_mnemonico(r->findChild<QPushButton*>(QStringLiteral("command1")));
    gira();
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    EXPECT_EQ(principale.finestre().caricata(QLatin1String(k.revisione)), nullptr) << "registered, it closes";
    const Libri rivista = libri();
    ASSERT_EQ(rivista.giornale.size(), righe + 3);
    EXPECT_NE(rivista.giornale[righe].numero_registrazione, numero);
    EXPECT_EQ(rivista.giornale[righe].dare, k.dare_cliente);
    EXPECT_EQ(rivista.giornale[righe].avere, k.avere_cliente);
    registrazione_scelta.clear();
    principale.activateWindow();
    gira();
  }
}

// Rows typed first ("Vendite" 200,00 at code "10": VAT 20,00, total 220,00),
// then the party, whose remembered first row puts its counter-account and
// code "22" into row 0 over what it held. The row's VAT and the total follow
// at once on the screen, with no beep and no message, and "&Registra"
// stores what the screen showed: the party's line is the total shown, the
// VAT line the VAT shown. A total the user typed after the rows stands: the
// rows, now 244,00, are compared with it ("SBILANCIO" 24,00, nothing
// stored), and the code cell left makes it follow them. A party with no
// remembered row changes nothing. The purchase invoice and the deferred-VAT
// sales invoice fill row 0 from their party in the same window.
TEST_F(TotaleVenditaInArea, TheRowThePartyProposesIsWorkedOutOnTheScreenAsItIsStored) {
  DatiAnagrafica d;
  d.ragione_sociale = "Bianchi Luca";
  d.citta = "Modena";
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), d), EsitoParte::Registrato);
  d.ragione_sociale = "Verdi spa";
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Fornitore), d), EsitoParte::Registrato);
  ASSERT_NO_FATAL_FAILURE(ricorda_prima_riga("Rossi Mario", fatture::Specie::FatturaVendita, "22"));
  ASSERT_NO_FATAL_FAILURE(ricorda_prima_riga("Verdi spa", fatture::Specie::FatturaAcquisto, "22"));
  const struct {
    const char* nome;
    const char* voce;
    const char* finestra;
    const char* parte;
    bool digitato;          // the total typed (220) after the rows
    const char* iva;        // row 0's VAT shown once the party is left
    const char* totale;     // the total shown then
    const char* sbilancio;  // "&Registra" refuses so first (nullptr: stored at once)
  } casi[] = {
      {"sales, remembered row", "sb2", "mcfv", "Rossi Mario", false, "44,00", "244,00", nullptr},
      {"sales, total typed", "sb2", "mcfv", "Rossi Mario", true, "44,00", "220,00", "24,00"},
      {"sales, nothing remembered", "sb2", "mcfv", "Bianchi Luca", false, "20,00", "220,00", nullptr},
      {"deferred-VAT sales, remembered row", "sb12", "mcfv5", "Rossi Mario", false, "44,00", "244,00", nullptr},
      {"purchase, remembered row", "sb3", "MCFA", "Verdi spa", false, "44,00", "244,00", nullptr},
  };
  int numero = 20;
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    QPointer<QWidget> w = dal_menu("mbs1", caso.voce, caso.finestra);
    ASSERT_TRUE(w);
    clicca(c(w, "text1"));
    tab();  // today's date
    clicca(c(w, "Text2"));
    tasti(QString::number(++numero));
    if (QLatin1String(caso.finestra) == QLatin1String("MCFA")) clicca(c(w, "text7"));  // the protocol proposed
    clicca(c(w, "controp(0)"));
    tasti(QStringLiteral("Vendite"));
    tab();
    tasti(QStringLiteral("200"));
    tab();
    ASSERT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
    tasti(QStringLiteral("10"));
    tab();
    ASSERT_EQ(c(w, "importoiva(0)")->text(), QStringLiteral("20,00"));
    ASSERT_EQ(c(w, "text6")->text(), QStringLiteral("220,00"));
    if (caso.digitato) {
      clicca(c(w, "text6"));
      tasti(QStringLiteral("220"));
    }
    msg.beeps = 0;
    clicca(c(w, "text5"));
    tasti(QLatin1String(caso.parte));
    tab();
    EXPECT_EQ(c(w, "importoiva(0)")->text(), QLatin1String(caso.iva));
    EXPECT_EQ(c(w, "text6")->text(), QLatin1String(caso.totale));
    EXPECT_EQ(msg.beeps, 0);
    ASSERT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    const Libri prima = libri();
    if (caso.sbilancio) {
      clicca(w->findChild<QPushButton*>(QStringLiteral("command1")));
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QLatin1String(caso.sbilancio));
      EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("SBILANCIO"));
      EXPECT_EQ(msg.beeps, 1);
      EXPECT_EQ(libri().giornale.size(), prima.giornale.size());
      EXPECT_EQ(c(w, "importoiva(0)")->text(), QLatin1String(caso.iva));
      // The code cell left: the total follows the rows.
      msg.mostrati.clear();
      clicca(c(w, "codiva(0)"));
      tab();
      EXPECT_EQ(c(w, "text6")->text(), QStringLiteral("244,00"));
    }
    // What the screen shows now is what is stored.
    const double iva = fatture::importo_da_testo(c(w, "importoiva(0)")->text());
    const double totale = fatture::importo_da_testo(c(w, "text6")->text());
    clicca(w->findChild<QPushButton*>(QStringLiteral("command1")));
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    const Libri l = libri();
    // The party's line, the counter-account's, the VAT's.
    ASSERT_EQ(l.giornale.size(), prima.giornale.size() + 3);
    const RecMovContabili& parte = l.giornale[prima.giornale.size()];
    const RecMovContabili& imposta = l.giornale.back();
    EXPECT_EQ(parte.dare + parte.avere, totale);
    EXPECT_EQ(imposta.dare + imposta.avere, iva);
    EXPECT_TRUE(c(w, "text5")->text().isEmpty()) << "registered, emptied for the next";
    w->close();
    gira();
  }
}

// Row 0 "Vendite" 100,00 at "22" and row 1 200,00 at "10" (342,00); the VAT
// cell of row 0 unlocked by a double click and 21,50 typed (341,50), then
// the taxable cell of row 0 clicked. "&Registra", clicked or by Alt+R, stores
// what the screen shows as it is pressed: the VAT typed by hand stays through
// the same amount typed again (the button clicked from the taxable cell,
// Alt+R in it, Tab and the button clicked or Alt+R from the code cell) and
// through the code cell clicked and left for the button. The revision, which
// loads the VAT stored, the same: each revision case revises the invoice the
// case before registered. Controls: another amount typed, or another code
// typed in the code cell, which the button works out as the code gives it
// (150,00: 33,00; "10": 10,00), shown as it is pressed. Sales and purchase
// invoice alike.
TEST_F(TotaleVenditaInArea, AVatTypedByHandIsStoredAsShownWhenTheRowDidNotChange) {
  DatiAnagrafica d;
  d.ragione_sociale = "Verdi spa";
  d.citta = "Modena";
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Fornitore), d), EsitoParte::Registrato);
  // What is done from the taxable cell of row 0 before "&Registra".
  enum class Dopo {
    Niente,
    Stesso,          // the same amount typed
    StessoTab,       // the same amount typed, Tab: the code cell
    Codice,          // the code cell clicked
    CodiceCambiato,  // the code cell clicked, "10" typed
    Altro,           // another amount typed
  };
  enum class Via { Clic, AltR };
  const struct {
    const char* voce;
    const char* finestra;
    const char* revisione;
    const char* parte;
  } finestre[] = {{"sb2", "mcfv", "mcfv2", "Rossi Mario"}, {"sb3", "MCFA", "MCFA2", "Verdi spa"}};
  const struct {
    const char* nome;
    bool revisione;
    Dopo dopo;
    Via via;
    const char* codice;  // row 0's code stored
    double iva, totale;  // row 0's VAT and the total stored
  } casi[] = {
      {"another amount typed, Alt+R in the cell", false, Dopo::Altro, Via::AltR, "22", 33, 403},
      {"the code changed in the cell, Registra clicked from it", false, Dopo::CodiceCambiato, Via::Clic, "10", 10,
       330},
      {"nothing typed again", false, Dopo::Niente, Via::Clic, "22", 21.5, 341.5},
      {"the same amount typed, Registra clicked from the cell", false, Dopo::Stesso, Via::Clic, "22", 21.5, 341.5},
      {"the same amount typed, Alt+R in the cell", false, Dopo::Stesso, Via::AltR, "22", 21.5, 341.5},
      {"the same amount typed, Tab, Alt+R in the code cell", false, Dopo::StessoTab, Via::AltR, "22", 21.5, 341.5},
      {"the same amount typed, Tab, Registra clicked from the code cell", false, Dopo::StessoTab, Via::Clic, "22",
       21.5, 341.5},
      {"the code cell clicked, Alt+R in it", false, Dopo::Codice, Via::AltR, "22", 21.5, 341.5},
      {"the code cell clicked, Registra clicked from it", false, Dopo::Codice, Via::Clic, "22", 21.5, 341.5},
      {"revision, nothing typed", true, Dopo::Niente, Via::Clic, "22", 21.5, 341.5},
      {"revision, the same amount typed, Tab, Registra clicked from the code cell", true, Dopo::StessoTab, Via::Clic,
       "22", 21.5, 341.5},
      {"revision, the code cell clicked, Alt+R in it", true, Dopo::Codice, Via::AltR, "22", 21.5, 341.5},
      {"revision, the code cell clicked, Registra clicked from it", true, Dopo::Codice, Via::Clic, "22", 21.5, 341.5},
      {"revision, the code changed in the cell, Registra clicked from it", true, Dopo::CodiceCambiato, Via::Clic,
       "10", 10, 330},
  };
  auto importo = [](QWidget* w, const char* nome) { return fatture::importo_da_testo(c(w, nome)->text()); };
  int numero = 40;
  for (const auto& f : finestre) {
    for (const auto& k : casi) {
      SCOPED_TRACE(std::string(f.finestra) + ": " + k.nome);
      const bool acquisto = QLatin1String(f.finestra) == QLatin1String("MCFA");
      QPointer<QWidget> w;
      if (k.revisione) {
        // The invoice the case before registered, opened as the journal
        // review opens it.
        registrazione_scelta = ultima_registrazione();
        ASSERT_TRUE(apri_finestra_per_nome(QLatin1String(f.revisione), false));
        gira();
        w = principale.finestre().caricata(QLatin1String(f.revisione));
        ASSERT_TRUE(w);
        ASSERT_EQ(c(w, "importoiva(0)")->text(), QStringLiteral("21,50"));
        ASSERT_EQ(c(w, "text6")->text(), QStringLiteral("341,50"));
      } else {
        w = dal_menu("mbs1", f.voce, f.finestra);
        ASSERT_TRUE(w);
        clicca(c(w, "text1"));
        tab();  // today's date
        clicca(c(w, "Text2"));
        tasti(QString::number(++numero));
        if (acquisto) clicca(c(w, "text7"));  // the protocol proposed
        clicca(c(w, "text5"));
        tasti(QLatin1String(f.parte));
        tab();
        // Row 0 entered (by Tab from the party in the sales invoice), the
        // remembered row it may hold typed over.
        if (QApplication::focusWidget() != c(w, "controp(0)")) clicca(c(w, "controp(0)"));
        for (const char* riga : {"Vendite", "100", "22", "Vendite", "200", "10"}) {
          tasti(QLatin1String(riga));
          tab();
        }
        ASSERT_EQ(c(w, "importoiva(0)")->text(), QStringLiteral("22,00"));
        ASSERT_EQ(c(w, "importoiva(1)")->text(), QStringLiteral("20,00"));
        ASSERT_EQ(c(w, "text6")->text(), QStringLiteral("342,00"));
        ASSERT_NO_FATAL_FAILURE(iva_a_mano(w, "importoiva(0)", QStringLiteral("21,50")));
      }
      clicca(c(w, "imponibile(0)"));  // the VAT cell left: the total follows
      ASSERT_EQ(c(w, "text6")->text(), QStringLiteral("341,50"));
      switch (k.dopo) {
        case Dopo::Niente:
          break;
        case Dopo::Stesso:
          tasti(QStringLiteral("100"));
          break;
        case Dopo::StessoTab:
          tasti(QStringLiteral("100"));
          tab();
          ASSERT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
          break;
        case Dopo::Codice:
        case Dopo::CodiceCambiato:
          clicca(c(w, "codiva(0)"));
          ASSERT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
          if (k.dopo == Dopo::CodiceCambiato) tasti(QStringLiteral("10"));
          break;
        case Dopo::Altro:
          tasti(QStringLiteral("150"));
          break;
      }
      // What the screen shows as the button is pressed: by Alt+R, as it is;
      // clicked, once the press took the focus from the cell and the cell's
      // leave ran, before the release.
      const Libri prima = libri();
      auto* pulsante = w->findChild<QPushButton*>(QStringLiteral("command1"));
      double iva_vista = 0, totale_visto = 0;
      if (k.via == Via::Clic) {
        QTest::mousePress(pulsante, Qt::LeftButton);
        gira();
        iva_vista = importo(w, "importoiva(0)");
        totale_visto = importo(w, "text6");
        QTest::mouseRelease(pulsante, Qt::LeftButton);
        gira();
      } else {
        iva_vista = importo(w, "importoiva(0)");
        totale_visto = importo(w, "text6");
        premi_mnemonico(pulsante);
        gira();
      }
      EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
      EXPECT_EQ(msg.beeps, 0);
      const Libri l = libri();
      if (k.revisione) {
        EXPECT_FALSE(w) << "registered, it closes";
        EXPECT_EQ(l.giornale.size(), prima.giornale.size()) << "the revised registration replaced";
      } else {
        EXPECT_TRUE(c(w, "text5")->text().isEmpty()) << "registered, emptied for the next";
      }
      // The registration's lines: the party's, one for the counter-account,
      // the VAT line.
      std::vector<RecMovContabili> righe;
      for (const RecMovContabili& m : l.giornale)
        if (m.numero_registrazione == l.giornale.back().numero_registrazione) righe.push_back(m);
      ASSERT_EQ(righe.size(), 3u);
      ASSERT_NE(righe.front().numero_registrazione,
                prima.giornale.empty() ? QString() : prima.giornale.back().numero_registrazione)
          << "registered";
      const RecMovContabili& parte = righe.front();
      const RecMovContabili& imposta = righe.back();
      EXPECT_DOUBLE_EQ(parte.dare + parte.avere, k.totale);
      EXPECT_DOUBLE_EQ(imposta.dare + imposta.avere, k.iva + 20);
      // Alt+R in a taxable cell whose amount changed works the row out as
      // it stores it, as leaving the cell would have.
      if (k.dopo != Dopo::Altro) {
        EXPECT_DOUBLE_EQ(iva_vista, k.iva) << "the VAT stored is the one shown";
        EXPECT_DOUBLE_EQ(totale_visto, k.totale) << "the total stored is the one shown";
      }
      // The document's register rows: one a code.
      std::map<QString, double> registro;
      auto riga = [&](const auto& r) {
        if (r.numero_documento.toInt() == numero) registro[r.codice_iva] += r.imposta;
      };
      if (acquisto) {
        for (const RecIvaAcquisti& r : tutti_acquisti()) riga(r);
      } else {
        for (const RecIvaVendite& r : l.iva) riga(r);
      }
      std::map<QString, double> atteso{{QStringLiteral("10"), 20}};
      atteso[QLatin1String(k.codice)] += k.iva;
      EXPECT_EQ(registro, atteso);
      if (w) w->close();
      registrazione_scelta.clear();
      principale.activateWindow();
      gira();
    }
  }
}

// "&Registra" clicked as the mouse clicks it, the release some moments after
// the press, which took the focus from the grid cell (the cell's leave runs
// in between), stores on the first click what Alt+R stores, with no message:
// from the taxable cell of row 0 ("Vendite" 100,00 at "22") after its VAT was
// typed by hand (21,50), and from its code cell with "E" (rate 0, "Esente
// art.10") typed over "22", whose description Alt+R does not show. Each
// beside its control, Alt+R from the same cell.
TEST_F(TotaleVenditaInArea, RegistraClickedFromAGridCellStoresOnTheFirstClickWhatAltRStores) {
  enum class Cella { Imponibile, CodiceEsente };
  enum class Via { AltR, Clic };
  const struct {
    const char* nome;
    Cella cella;
    const char* codice;  // row 0's register row: its code and VAT
    double iva;
  } casi[] = {
      {"the taxable cell after a VAT typed by hand", Cella::Imponibile, "22", 21.5},
      {"a code cell holding a code of rate 0", Cella::CodiceEsente, "E", 0},
  };
  int numero = 80;
  for (const auto& k : casi) {
    std::map<Via, Registrato> registrati;
    for (const Via via : {Via::AltR, Via::Clic}) {
      SCOPED_TRACE(std::string(k.nome) + (via == Via::Clic ? ", clicked" : ", Alt+R"));
      QPointer<QWidget> w = nuova_vendita(++numero);
      ASSERT_TRUE(w);
      for (const char* cella : {"Vendite", "100", "22"}) {
        tasti(QLatin1String(cella));
        tab();
      }
      if (k.cella == Cella::Imponibile) {
        ASSERT_NO_FATAL_FAILURE(iva_a_mano(w, "importoiva(0)", QStringLiteral("21,50")));
        clicca(c(w, "imponibile(0)"));
      } else {
        clicca(c(w, "codiva(0)"));
        tasti(QStringLiteral("E"));
      }
      msg.mostrati.clear();
      msg.beeps = 0;
      const size_t prima = libri().giornale.size();
      auto* pulsante = w->findChild<QPushButton*>(QStringLiteral("command1"));
      if (via == Via::Clic) {
        clicca_piano(pulsante);
      } else {
        premi_mnemonico(pulsante);
        gira();
      }
      EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
      EXPECT_EQ(msg.beeps, 0);
      EXPECT_TRUE(c(w, "text5")->text().isEmpty()) << "registered, emptied for the next";
      const Libri l = libri();
      Registrato& r = registrati[via];
      for (size_t i = prima; i < l.giornale.size(); ++i)
        r.giornale.emplace_back(l.giornale[i].codice_conto, l.giornale[i].dare, l.giornale[i].avere);
      for (const RecIvaVendite& v : l.iva)
        if (v.numero_documento.toInt() == numero) r.iva.emplace_back(v.codice_iva, v.imponibile, v.imposta);
      EXPECT_EQ(r.iva, (std::vector<std::tuple<QString, double, double>>{{QLatin1String(k.codice), 100, k.iva}}));
      w->close();
      gira();
    }
    SCOPED_TRACE(k.nome);
    EXPECT_FALSE(registrati[Via::AltR].giornale.empty());
    EXPECT_EQ(registrati[Via::Clic], registrati[Via::AltR]);
  }
}

// A VAT table kept in its earlier key order, which holds "E" (rate 0) and
// "e" (rate 10) as two codes: a sales invoice's row 100,00 worked out at
// one, the other typed over it in the code cell without leaving it, then
// "&Registra" by Alt+R or clicked from the cell. The row is worked out again
// at the code typed and stored under it, as the code left by Tab (the
// control) stores it.
TEST_F(TotaleVenditaInArea, InAVatTableKeptInItsEarlierOrderACodeInOtherLettersIsAnotherCode) {
  ASSERT_NO_FATAL_FAILURE(codice_e_in_ordine_precedente());
  msg.beeps = 0;  // the start's notice of the file kept in its order
  enum class Via { Clic, AltR };
  const struct {
    const char* nome;
    const char* primo;  // the code the row is worked out at
    const char* altro;  // the code typed over it
    bool lascia;        // the code cell left by Tab before "&Registra"
    Via via;
    double iva;
  } casi[] = {
      {"E, then e typed, Alt+R in the cell", "E", "e", false, Via::AltR, 10},
      {"E, then e typed, Registra clicked from the cell", "E", "e", false, Via::Clic, 10},
      {"E, then e left by Tab", "E", "e", true, Via::AltR, 10},
      {"e, then E typed, Alt+R in the cell", "e", "E", false, Via::AltR, 0},
  };
  int numero = 60;
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    msg.mostrati.clear();
    QPointer<QWidget> w = nuova_vendita(++numero);
    ASSERT_TRUE(w);
    for (const char* cella : {"Vendite", "100", k.primo}) {
      tasti(QLatin1String(cella));
      tab();
    }
    const bool esente = QLatin1String(k.primo) == QLatin1String("E");
    ASSERT_EQ(c(w, "importoiva(0)")->text(), esente ? QString() : QStringLiteral("10,00"));
    ASSERT_EQ(msg.mostrati.size(), esente ? 1u : 0u);
    if (esente) {
      EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Esente art.10"));
    }
    msg.mostrati.clear();
    clicca(c(w, "codiva(0)"));
    tasti(QLatin1String(k.altro));
    if (k.lascia) {
      tab();
      EXPECT_EQ(c(w, "importoiva(0)")->text(), QStringLiteral("10,00")) << "worked out as it is left";
    }
    const Libri prima = libri();
    auto* pulsante = w->findChild<QPushButton*>(QStringLiteral("command1"));
    if (k.via == Via::Clic) {
      clicca(pulsante);
    } else {
      premi_mnemonico(pulsante);
      gira();
    }
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    EXPECT_EQ(msg.beeps, 0);
    const Libri l = libri();
    ASSERT_EQ(l.giornale.size(), prima.giornale.size() + (k.iva == 0 ? 2 : 3));
    const RecMovContabili& parte = l.giornale[prima.giornale.size()];
    EXPECT_DOUBLE_EQ(parte.dare, 100 + k.iva);
    std::map<QString, double> registro;
    for (const RecIvaVendite& r : l.iva)
      if (r.numero_documento.toInt() == numero) registro[r.codice_iva] += r.imponibile + r.imposta;
    EXPECT_EQ(registro, (std::map<QString, double>{{QLatin1String(k.altro), 100 + k.iva}}));
    EXPECT_TRUE(c(w, "text5")->text().isEmpty()) << "registered, emptied for the next";
    w->close();
    gira();
  }
}

// A code the table does not hold ("QQ") typed over row 0's code, then
// "&Registra" clicked from the cell or pressed by Alt+R in it: refused once,
// by the confirmation ("Il codice iva QQ non risulta registrato", one beep),
// nothing stored, the focus back in the code cell.
TEST_F(TotaleVenditaInArea, ACodeNotInTheTableIsRefusedOnceWhicheverWayRegistraIsReached) {
  int numero = 70;
  for (const bool clic : {true, false}) {
    SCOPED_TRACE(clic ? "clicked" : "Alt+R");
    QPointer<QWidget> w = nuova_vendita(++numero);
    ASSERT_TRUE(w);
    for (const char* cella : {"Vendite", "100", "22"}) {
      tasti(QLatin1String(cella));
      tab();
    }
    clicca(c(w, "codiva(0)"));
    tasti(QStringLiteral("QQ"));
    msg.beeps = 0;
    msg.mostrati.clear();
    const Libri prima = libri();
    auto* pulsante = w->findChild<QPushButton*>(QStringLiteral("command1"));
    if (clic) {
      clicca(pulsante);
    } else {
      premi_mnemonico(pulsante);
    }
    gira();
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Il codice iva QQ non risulta registrato"));
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_EQ(libri().giornale.size(), prima.giornale.size());
    EXPECT_EQ(QApplication::focusWidget(), c(w, "codiva(0)"));
    EXPECT_EQ(c(w, "text5")->text(), QStringLiteral("Rossi Mario")) << "the window keeps what was typed";
    w->close();
    gira();
  }
}

}  // namespace totale_vendita_in_area
}  // namespace tarvo::test
