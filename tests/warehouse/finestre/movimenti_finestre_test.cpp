/*
 * Drives the stock windows as a clerk would and checks the outcome both on screen and in the
 * stored records. A test finds controls by object name, fills them, calls the window's own
 * handlers, then reads the article back with leggi_articolo and the movements with movimenti().
 * The fixture supplies one article and two parties, and posta writes movements without going
 * through a window. Messages, beeps and prepared answers pass through the shared msg, so an answer
 * is prepared before the click that asks for it, and counters are cleared just before the step
 * being measured.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/finestre/campo_conto.h"
#include "duedates/finestre/campi.h"
#include "magazzino_prova.h"
#include "shell/campo_numero.h"
#include "shell/registro_finestre.h"
#include "support/tastiera.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/finestre/reges.h"
#include "warehouse/finestre/registra.h"
#include "warehouse/finestre/regmovm.h"
#include "warehouse/finestre/regvel.h"
#include "warehouse/finestre/ricmag.h"
#include "warehouse/finestre/vismovm.h"
#include "warehouse/movimenti.h"

namespace tarvo::test {
namespace {

// Each test starts with one supplier, one customer and the article VITE, with barcode 8001 and a
// price of 2 in list 1. The expected totals below, such as 4,00 for two pieces, rest on these
// values.
class FinestreMovimenti : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    conto("00060", "Fornitore Uno", "f", {}, "00004", "00010");
    conto("00061", "Cliente Due", "c", {}, "00004", "00010");
    RecArticolo a;
    a.codice = "VITE";
    a.descrizione = "Vite";
    a.codice_barre = "8001";
    a.listino[1] = 2;
    metti_articolo(a);
  }
  // Posts through posta_movimento, so the article's totals move as well as the movement file. The
  // value is twice the quantity, so 5 pieces are worth 10. A failed ASSERT leaves only this
  // helper: the calling test runs on with the failure recorded.
  static void posta(const QString& causale, const QString& data, double q) {
    Movimento m;
    m.causale = causale;
    m.data = data;
    m.codice_articolo = "VITE";
    m.quantita = q;
    m.valore = q * 2;
    ASSERT_EQ(posta_movimento(m), EsitoMovimento::Registrato);
  }
};

TEST_F(FinestreMovimenti, WindowsOpenWithTheirNamedControls) {
  struct Etichetta {
    const char* nome;
    const char* testo;
  };
  struct Caso {
    const char* nome;
    const char* titolo;
    // Controls are looked up as plain widgets, by name alone. Object names are case sensitive, so
    // "text1" and "Text2" must be spelled exactly as the window sets them.
    std::vector<const char*> controlli;
    std::vector<Etichetta> etichette;
  };
  // The list heading is one string of fixed spacing, shared by VISMOVM and ANNMOVM, so a change of
  // column width in either window shows up here.
  const char* const intestazione =
      "    Data     N. doc. Cliente/fornitore              Articolo             Quantità        Valore";
  const Caso casi[] = {
      {"REGMOVM", "Registrazione movimenti di magazzino",
       {"Option1", "Option5", "text1", "Text2", "text3", "Option6", "Option7", "Option8", "text4", "Label6", "text5",
        "text6", "sconto1", "sconto3", "text7", "command1", "Command2", "Command3"},
       {{"Label1", "Fornitore"}, {"Label2", "Data reg."}, {"Label3", "N. doc."}, {"Label4", "Codice "},
        {"Label7", "Descrizione"}, {"Label5", "Quantità"}, {"Label8", "Prezzo"}, {"Label9", "Sconto/maggioraz."},
        {"Label10", "Valore"}}},
      {"REGVEL", "Registrazione veloce scarico",
       {"combo1", "text1", "List1", "Label4", "OK", "Command3", "Command2", "Command1"},
       {{"Label1", "Listino:"}, {"Label2", "Codice a barre:"}, {"Label3", "Articolo                            Prezzo"},
        {"Label5", "Totale:"}}},
      {"VISMOVM", "Movimenti di magazzino", {"text1", "OptionT", "Option1", "Option5", "List1", "Label3"},
       {{"Label1", "Dalla data:"}, {"Label3", intestazione}}},
      {"ANNMOVM", "Annullamento movimenti di magazzino",
       {"text1", "OptionT", "Option5", "List1", "Label3", "command1", "command2"},
       {{"Label1", "Data:"}, {"Label3", intestazione}}},
      {"REGES", "Variazione esistenza iniziale", {"text1", "Label2", "Label4", "Text2", "Label7", "text10", "command1",
                                                  "Command2"},
       {{"Label1", "Codice articolo"}, {"Label3", "Descrizione"}, {"Label5", "Esistenza iniziale"},
        {"Label6", "Quantità"}, {"Label8", "Valore"}, {"Label9", "Valore (per inventario al costo medio ponderato)"}}},
      {"REGSM", "Variazione scorta minima", {"text1", "Label2", "Label4", "Text2", "command1", "Command2"},
       {{"Label1", "Codice articolo"}, {"Label3", "Descrizione"}, {"Label5", "Scorta minima"}, {"Label6", "Quantità"}}},
      {"VARPA", "Variazione prezzo acquisto", {"text1", "Label2", "Label4", "Text2", "command1", "Command2"},
       {{"Label1", "Codice articolo"}, {"Label3", "Descrizione"}, {"Label5", "Prezzo ult. acquisto"},
        {"Label6", "Prezzo acquisto"}}},
      {"RICMAG", "Ricostruzione progressivi del piano dei magazzino", {"Label1", "ProgressBar1", "command1", "Command2"},
       {}},
  };
  // Must come before the loop, which asks the register about each name. The windows themselves are
  // built directly, not through the register.
  registra_finestre_warehouse();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(finestra_registrata(c.nome));
    std::unique_ptr<QWidget> w;
    const QString n = QString::fromLatin1(c.nome);
    // REGES, REGSM and VARPA are one class opened with a different ValoreArticolo, so the object
    // name and title depend on the constructor's argument. A case added to the table without a
    // line here leaves w null and stops at the ASSERT.
    if (n == "REGMOVM") w.reset(new REGMOVM);
    if (n == "REGVEL") w.reset(new REGVEL);
    if (n == "VISMOVM") w.reset(new VISMOVM);
    if (n == "ANNMOVM") w.reset(new ANNMOVM);
    if (n == "REGES") w.reset(new FinestraValoreArticolo(ValoreArticolo::EsistenzaIniziale));
    if (n == "REGSM") w.reset(new FinestraValoreArticolo(ValoreArticolo::ScortaMinima));
    if (n == "VARPA") w.reset(new FinestraValoreArticolo(ValoreArticolo::PrezzoAcquisto));
    if (n == "RICMAG") w.reset(new RICMAG);
    ASSERT_TRUE(w);
    // The unique_ptr owns the window. With delete on close left on, a close would free it and the
    // pointer would free it again.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w->objectName(), n);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titolo));
    for (const char* k : c.controlli) EXPECT_TRUE(w->findChild<QWidget*>(k)) << k;
    // The captions carry their own names.
    for (const Etichetta& e : c.etichette) {
      auto* l = w->findChild<QLabel*>(QString::fromLatin1(e.nome));
      ASSERT_TRUE(l) << e.nome;
      EXPECT_EQ(l->text(), QString::fromUtf8(e.testo)) << e.nome;
    }
  }
}

TEST_F(FinestreMovimenti, EntryPostsALineAndKeepsTheDocument) {
  REGMOVM w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  // A real click rather than setChecked, so that the handlers of a click run too and the party
  // caption changes from supplier to customer.
  w.findChild<QRadioButton*>("Option2")->click();
  EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Cliente");
  w.findChild<CampoConto*>("text1")->setText("Cliente Due");
  // setText moves no focus, so the party check is called by hand; cerca_articolo and
  // calcola_valore below are called for the same reason.
  w.controlla_parte();
  w.findChild<CampoData*>("Text2")->imposta("10/03/2026");
  w.findChild<QLineEdit*>("text3")->setText("5");
  w.findChild<CampoArticolo*>("text4")->setText("VITE");
  w.cerca_articolo();
  EXPECT_EQ(w.findChild<QLabel*>("Label6")->text(), "Vite");
  w.findChild<CampoNumero*>("text5")->setText("3");
  w.findChild<CampoNumero*>("text6")->setText("10");
  w.findChild<QLineEdit*>("sconto1")->setText("-10");
  // 3 pieces at 10 make 30, and the discount of -10 per cent takes off 3, leaving 27. A minus sign
  // lowers the value.
  w.calcola_valore();
  EXPECT_EQ(w.findChild<CampoNumero*>("text7")->valore(), 27);
  // A date that does not read is refused in the window, nothing posted.
  w.findChild<CampoData*>("Text2")->imposta("31/02/2026");
  // Cleared so that the single message counted next can only come from this registration.
  msg.mostrati.clear();
  w.command1_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "La data inserita non è valida");
  EXPECT_EQ(leggi_articolo("VITE").scarico, 0);
  // Only the date is entered again. The other fields must have survived the refusal, since the
  // same entry now posts 3 pieces for 27.
  w.findChild<CampoData*>("Text2")->imposta("10/03/2026");
  w.command1_click();
  EXPECT_EQ(leggi_articolo("VITE").scarico, 3);
  EXPECT_EQ(leggi_articolo("VITE").valore_scarico, 27);
  // After posting, the article is emptied for the next line while document number and party stay,
  // so several lines can go on one document.
  EXPECT_TRUE(w.findChild<CampoArticolo*>("text4")->text().isEmpty());
  EXPECT_EQ(w.findChild<QLineEdit*>("text3")->text(), "5");
  EXPECT_EQ(w.findChild<CampoConto*>("text1")->text(), "Cliente Due");
  // Another type starts a new party and document.
  w.findChild<QRadioButton*>("Option1")->click();
  EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Fornitore");
  EXPECT_TRUE(w.findChild<CampoConto*>("text1")->text().isEmpty());
  EXPECT_TRUE(w.findChild<QLineEdit*>("text3")->text().isEmpty());
}

// The window opens with " Carico" and " Articolo" ticked: one option of each
// group, the search options apart from the types.
TEST_F(FinestreMovimenti, EntryOpensWithOneOptionOfEachGroupTicked) {
  REGMOVM w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option1")->isChecked());
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option6")->isChecked());
  // Qt unticks the other buttons of the same group on a click. Option8 belongs to the search group
  // and must leave Option1 ticked; Option4 belongs to the types, so it unticks Option1 and leaves
  // Option8 alone.
  w.findChild<QRadioButton*>("Option8")->click();
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option1")->isChecked());
  w.findChild<QRadioButton*>("Option4")->click();
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option8")->isChecked());
  EXPECT_FALSE(w.findChild<QRadioButton*>("Option1")->isChecked());
}

// An agent passes the party field of a load and of a return to a supplier;
// "&Registra" refuses it with a beep and posts nothing.
TEST_F(FinestreMovimenti, AnAgentIsRefusedOnlyAtRegistration) {
  conto("00062", "Agente Tre", "ag", {}, "00004", "00010");
  for (const char* tipo : {"Option1", "Option4"}) {
    SCOPED_TRACE(tipo);
    REGMOVM w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QApplication::processEvents();
    w.findChild<QRadioButton*>(tipo)->click();
    auto* parte = w.findChild<CampoConto*>("text1");
    parte->setText("Agente Tre");
    // The field needs the focus first, otherwise moving to the date would not count as leaving it
    // and the check on leaving would never run.
    parte->setFocus();
    QApplication::processEvents();
    // Zeroed before the focus moves, and not again before command1_click. The later count of 1
    // therefore covers both steps: silence on leaving the field, one beep at registration.
    msg.beeps = 0;
    w.findChild<CampoData*>("Text2")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(msg.beeps, 0);
    EXPECT_EQ(parte->text(), "Agente Tre");
    w.findChild<CampoData*>("Text2")->imposta("10/03/2026");
    w.findChild<CampoArticolo*>("text4")->setText("VITE");
    w.findChild<CampoNumero*>("text5")->setText("3");
    w.command1_click();
    QApplication::processEvents();
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_TRUE(movimenti().empty());
    // The refusal brings the user back to the party, the field to be corrected, although the last
    // ones filled were the article and the quantity.
    EXPECT_EQ(w.focusWidget(), parte);
  }
}

// The agent's name typed key by key, with the completion of names on and
// off, passes the party field of a load; only "&Registra" refuses it.
TEST_F(FinestreMovimenti, AnAgentTypedAsAUserTypesPassesThePartyField) {
  conto("00062", "Agente Tre", "ag", {}, "00004", "00010");
  // A supplier whose name shares the first four letters with the agent's. While "Agen" is being
  // typed, completion has a rival candidate, yet the field must end with "Agente Tre".
  conto("00063", "Agenzia Fornitrice", "f", {}, "00004", "00010");
  for (const int16_t completamento : {int16_t(1), int16_t(0)}) {
    SCOPED_TRACE(completamento);
    // The setting is shared by the whole program, so it is set before the window is built and put
    // back to 0 after the loop, for the tests that follow.
    param_lettura.completamento_descrizioni = completamento;
    REGMOVM w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QApplication::processEvents();
    auto* parte = w.findChild<CampoConto*>("text1");
    w.activateWindow();
    parte->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(parte->hasFocus());
    digita(parte, "Agente Tre");
    msg.beeps = 0;
    premi(parte, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(parte->hasFocus());
    EXPECT_EQ(parte->text(), "Agente Tre");
    EXPECT_EQ(msg.beeps, 0);
    w.findChild<CampoData*>("Text2")->imposta("10/03/2026");
    w.findChild<CampoArticolo*>("text4")->setText("VITE");
    w.findChild<CampoNumero*>("text5")->setText("3");
    w.findChild<QPushButton*>("command1")->click();
    QApplication::processEvents();
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_TRUE(movimenti().empty());
  }
  param_lettura.completamento_descrizioni = 0;
}

TEST_F(FinestreMovimenti, QuickUnloadWindowBuildsAndPostsItsList) {
  REGVEL w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* codice = w.findChild<QLineEdit*>("text1");
  // The same barcode read twice gives two rows, not one row with quantity 2. At 2 each the total
  // label reads 4,00.
  for (int i = 0; i < 2; ++i) {
    codice->setText("8001");
    w.aggiungi();
  }
  codice->setText("0000");
  w.aggiungi();
  EXPECT_EQ(codice->text(), "0000");  // not found: kept, beep
  EXPECT_EQ(w.findChild<QListWidget*>("List1")->count(), 2);
  EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "4,00");
  // Takes one of the two rows away, leaving one piece.
  w.Command3_click();
  EXPECT_EQ(w.pezzi().size(), 1u);
  // The answer No is prepared before the click that asks. The list must still hold its one piece
  // afterwards.
  msg.rispondi(RISPOSTA_NO);
  w.Command2_click();
  EXPECT_EQ(w.pezzi().size(), 1u);
  // a day outside the working year: refused, the list kept for the right year
  data_oggi = "05/01/2027";
  w.OK_click();
  EXPECT_EQ(w.pezzi().size(), 1u);
  EXPECT_EQ(w.findChild<QListWidget*>("List1")->count(), 1);
  EXPECT_TRUE(msg.mostrati.back().testo.startsWith(QString::fromUtf8("La data di oggi non appartiene all'anno di lavoro")));
  EXPECT_EQ(leggi_articolo("VITE").scarico, 0);
  data_oggi = "15/06/2026";
  w.OK_click();
  EXPECT_TRUE(w.pezzi().empty());
  EXPECT_EQ(leggi_articolo("VITE").scarico, 1);
}

TEST_F(FinestreMovimenti, ViewAndAnnulment) {
  // The stock after these three is 5 - 2 - 1 = 2. The last one falls a day later, so that a search
  // for a single day can be told from a search starting at a day.
  posta("ca", "20260310", 5);
  posta("sc", "20260310", 2);
  posta("sg", "20260311", 1);
  {
    VISMOVM w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.findChild<CampoData*>("text1")->imposta("01/03/2026");
    w.carica();
    // From 1 March onwards all three movements are listed; Option5 then narrows the list to one.
    EXPECT_EQ(w.lista()->count(), 3);
    w.findChild<QRadioButton*>("Option5")->click();
    EXPECT_EQ(w.lista()->count(), 1);
  }
  ANNMOVM w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  // No date has been loaded yet, so the list is empty and the button only gives its message.
  w.command1_click();
  EXPECT_EQ(msg.mostrati.back().testo, "Non ci sono movimenti da annullare");
  w.findChild<CampoData*>("text1")->imposta("10/03/2026");
  w.carica();
  // This window lists the chosen day alone: the two movements of the 10th, without the one of the
  // 11th.
  ASSERT_EQ(w.lista()->count(), 2);
  w.lista()->setCurrentRow(0);  // the load
  // An injected failed rewrite leaves the movement, the article and the line.
  msg.rispondi(RISPOSTA_SI);
  vmx::guasto_simulato("VmxPut", "ma", vmx::DISCO);
  w.command1_click();
  EXPECT_EQ(w.lista()->count(), 2);
  EXPECT_EQ(movimenti().size(), 3u);
  EXPECT_EQ(leggi_articolo("VITE").carico, 5);
  // The second attempt succeeds without the simulated fault being lifted by hand. The load is gone
  // and its 5 pieces with it: 2 - 5 = -3, so annulling may take the stock below zero.
  msg.rispondi(RISPOSTA_SI);
  w.command1_click();
  EXPECT_EQ(w.lista()->count(), 1);
  EXPECT_EQ(movimenti().size(), 2u);
  EXPECT_EQ(leggi_articolo("VITE").carico, 0);
  EXPECT_EQ(leggi_articolo("VITE").esistenza, -3);
}

TEST_F(FinestreMovimenti, ValueWindowsAndRebuild) {
  FinestraValoreArticolo w(ValoreArticolo::EsistenzaIniziale);
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.findChild<CampoArticolo*>("text1")->setText("VITE");
  w.controlla_codice();
  EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(), "Vite");
  EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "0,00");
  w.findChild<CampoNumero*>("Text2")->setText("7");
  w.findChild<CampoNumero*>("text10")->setText("14");
  // Stores 7 pieces worth 14 as the initial stock, then empties the code for the next article.
  w.command1_click();
  EXPECT_EQ(leggi_articolo("VITE").esistenza, 7);
  EXPECT_TRUE(w.findChild<CampoArticolo*>("text1")->text().isEmpty());

  posta("ca", "20260310", 5);
  RecArticolo a = leggi_articolo("VITE");
  // The load total is spoiled on purpose, 99 against the 5 really posted. The rebuild must
  // recompute it from the movements and still count the initial stock: 7 + 5 = 12.
  a.carico = 99;
  metti_articolo(a);
  RICMAG r;
  r.setAttribute(Qt::WA_DeleteOnClose, false);
  r.command1_click();
  EXPECT_EQ(r.risultato().esito, EsitoRicostruzione::Completata);
  EXPECT_EQ(leggi_articolo("VITE").carico, 5);
  EXPECT_EQ(leggi_articolo("VITE").esistenza, 12);
}

}  // namespace
}  // namespace tarvo::test
