/*
 * Drives the invoice collection and payment window, from filling its fields to the journal and
 * instalments it leaves behind. The first group of tests creates the window directly and calls its
 * slots or emits its signals; the second opens it from the main window's menu and uses clicks and
 * keys as a user would. Both keep the window in the fixture's finestra, through which controls are
 * looked up by name, and read messages from msg. Windows opened by name are recorded in aperte
 * instead of being shown.
 */
#include "collections/finestre/mcif.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "collections/finestre/ambiente_finestre_incassi.h"
#include "collections/finestre/registra.h"
#include "core/base/globali.h"
#include "shell/apertura_finestre.h"
#include "shell/registro_finestre.h"
#include "support/tastiera.h"
#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <memory>
#include "duedates/finestre/campi.h"
#include "shell/barra_menu.h"
#include "shell/mdiform1.h"
#include "support/dal_desktop.h"
#include "support/uscita_finestra.h"

namespace tarvo {
namespace {

class FinestraIncassi : public test::FinestreIncassi {
 protected:
  // Within these tests apri means this member and not the apri(archive, handle) used by the
  // archive helpers.
  FinestraIncasso* apri(TipoIncasso t) { return mostra(new FinestraIncasso(t)); }
};

TEST_F(FinestraIncassi, BothKindsOpenWithTheirCaptionsDefaultsAndNamedControls) {
  // Needed before testata_iniziale, which checks that the window's name is registered.
  registra_finestre_collections();
  struct Caso {
    TipoIncasso tipo;
    const char *nome, *titolo, *etichetta, *nuovo, *descrizione;
  } casi[] = {
      {TipoIncasso::Incasso, "MCIF", "Registrazione incasso fattura", "Cliente:", "&Nuovo cliente", "Incasso fattura"},
      {TipoIncasso::Pagamento, "MCPF", "Registrazione pagamento fattura", "Fornitore:", "Nuovo &fornitore",
       "Pagamento fattura"},
  };
  for (const Caso& k : casi) {
    apri(k.tipo);
    testata_iniziale(k.nome, k.titolo, k.etichetta, k.nuovo, k.descrizione);
    EXPECT_FALSE(c<QListWidget>("List1")->isVisible());
    // A sample of the controls, with rows from 0 to 9 for the indexed ones. The number in brackets
    // is part of the object name, so a renamed control fails here.
    for (const char* n : {"Text2", "text3", "text5", "text6", "text7", "nfatt(0)", "dfatt(9)", "impfatt(5)",
                          "dscad(3)", "abbuono(9)", "command1", "Command3", "command4", "Command5"})
      EXPECT_NE(finestra->findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    // The button toggles the list: the first click shows it, the second hides it.
    c<QPushButton>("Command5")->click();
    EXPECT_TRUE(c<QListWidget>("List1")->isVisible());
    c<QPushButton>("Command5")->click();
    EXPECT_FALSE(c<QListWidget>("List1")->isVisible());
    c<QPushButton>("Command2")->click();
    // The next kind needs a window of its own; the QPointer goes null here, so TearDown has
    // nothing left to delete unless a round stopped early.
    delete finestra;
  }
  // Neither name carries " modale": the new-party windows open beside this one without blocking
  // it.
  EXPECT_EQ(aperte, (QStringList{QStringLiteral("RCLIENTE"), QStringLiteral("regforn")}));
}

TEST_F(FinestraIncassi, PartyListTakingARowRegisteringAndTheCreditNoteWindow) {
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
       100, QStringLiteral("20230228"));
  // The negative amount makes this a credit note. It is listed with the open items but cannot be
  // collected.
  rata(17, QStringLiteral("00000002"), QStringLiteral("00013"), QStringLiteral("20230112"), QStringLiteral("00300"),
       -30, QStringLiteral("20230112"));
  // Remembered by its code, 00101; the window shows the account's name, Banca.
  memorizza_contropartita(TipoIncasso::Incasso, QStringLiteral("00300"), QStringLiteral("00101"));
  FinestraIncasso* f = apri(TipoIncasso::Incasso);
  auto* text5 = c<CampoConto>("text5");

  // A supplier's name is refused in the customer field.
  text5->setText(QStringLiteral("Fornitore Rossi"));
  // Emitted by hand in place of the key that starts the search, so the test does not depend on the
  // keyboard.
  Q_EMIT text5->ricerca_richiesta();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(c<QListWidget>("List1")->count(), 0);

  text5->setText(QStringLiteral("Cliente Bianchi"));
  Q_EMIT text5->ricerca_richiesta();
  EXPECT_EQ(f->codice_intestatario(), QStringLiteral("00300"));
  EXPECT_EQ(c<QLineEdit>("text7")->text(), QStringLiteral("Banca"));
  auto* lista = c<QListWidget>("List1");
  ASSERT_EQ(lista->count(), 2);

  // The credit note fills nothing; the invoice fills the first free row.
  lista->setCurrentRow(0);
  f->List1_dblclick();
  EXPECT_TRUE(c<QLineEdit>("nfatt(0)")->text().isEmpty());
  lista->setCurrentRow(1);
  f->List1_dblclick();
  EXPECT_EQ(c<QLineEdit>("nfatt(0)")->text(), QStringLiteral("12"));
  EXPECT_EQ(c<QLineEdit>("dfatt(0)")->text(), QStringLiteral("10/01/2023"));
  EXPECT_EQ(c<QLineEdit>("dscad(0)")->text(), QStringLiteral("28/02/2023"));
  EXPECT_DOUBLE_EQ(c<CampoImporto>("impfatt(0)")->valore(), 100);
  // The total follows from the row just taken, with nobody typing it.
  EXPECT_DOUBLE_EQ(c<CampoImporto>("text6")->valore(), 100);

  c<QLineEdit>("text1")->setText(QStringLiteral("20/03/2023"));
  c<QLineEdit>("Text2")->setText(QStringLiteral("7"));
  f->command1_click();
  // One line for the counter-account and one for the customer.
  EXPECT_EQ(righe_giornale().size(), 2u);
  VoceScadenza v;
  ASSERT_TRUE(leggi_partita(TipoIncasso::Incasso, QStringLiteral("00000001"), v));
  // The instalment is settled under the registration date, not the date of the invoice or its due
  // date.
  EXPECT_EQ(v.data_saldo, QStringLiteral("20230320"));
  // The credit note is shown after the registration, with the party's code.
  EXPECT_EQ(aperte, QStringList{QStringLiteral("SCADNC2 modale")});
  EXPECT_EQ(aperta_chiave, QStringLiteral("00300"));
  // Ready for the next one: date and description stay, the rest is empty.
  EXPECT_EQ(c<QLineEdit>("text1")->text(), QStringLiteral("20/03/2023"));
  // Keeping the date and description lets the user enter a run of collections without typing them
  // again.
  EXPECT_EQ(c<QLineEdit>("text4")->text(), QStringLiteral("Incasso fattura"));
  for (const char* n : {"Text2", "text5", "text6", "text7", "nfatt(0)", "impfatt(0)"})
    EXPECT_TRUE(c<QLineEdit>(n)->text().isEmpty()) << n;
  EXPECT_FALSE(lista->isVisible());
}

TEST_F(FinestraIncassi, ARefusalPutsTheFocusOnTheFaultyRow) {
  FinestraIncasso* f = apri(TipoIncasso::Incasso);
  c<QLineEdit>("text1")->setText(QStringLiteral("20/03/2023"));
  c<QLineEdit>("text5")->setText(QStringLiteral("Cliente Bianchi"));
  c<QLineEdit>("text7")->setText(QStringLiteral("Cassa"));
  // Row 0 is valid, so there is a total to register and the check has to get past it to reach row
  // 2, which has an allowance but no amount.
  c<CampoImporto>("impfatt(0)")->imposta_valore(10);
  c<CampoImporto>("abbuono(2)")->imposta_valore(1);
  // Brings the total up to date with the amounts set from code before registering.
  f->somma_importi();
  f->command1_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO"));
  QCoreApplication::processEvents();
  // The focus goes to the amount that is missing, not to the allowance that was typed.
  EXPECT_EQ(finestra->focusWidget(), c<QWidget>("impfatt(2)"));
  EXPECT_TRUE(righe_giornale().empty());
}


// Entering a row date puts in the mask with the year, __/__/2023. Left untouched it goes back to
// the empty mask without a message; "2/3/" is completed to 02/03/2023; an incomplete or impossible
// date stays as typed, with a message.
TEST_F(FinestraIncassi, ARowDateIsCheckedWhenTypedAndEmptiedOnlyWhenNothingWasTyped) {
  apri(TipoIncasso::Incasso);
  struct Caso {
    const char* campo;
    const char* digitato;
    const char* mostrato;  // after leaving
    bool messaggio;
  };
  const Caso casi[] = {
      {"dfatt(0)", "", "__/__/____", false},
      {"dfatt(1)", "2", "2_/__/2023", true},
      {"dscad(0)", "2", "2_/__/2023", true},
      {"dfatt(2)", "2/3/", "02/03/2023", false},
      {"dscad(1)", "3102", "31/02/2023", true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string(k.campo) + " " + k.digitato);
    auto* campo = c<QLineEdit>(k.campo);
    // Entering comes first because that is what places the mask the digits are typed into.
    test::entra(campo);
    EXPECT_EQ(campo->displayText(), maschera_data);
    test::digita(campo, QString::fromLatin1(k.digitato));
    // Cleared after typing, so what is counted below comes from leaving the field.
    msg.mostrati.clear();
    test::esci(campo);
    EXPECT_EQ(campo->displayText(), QString::fromLatin1(k.mostrato));
    ASSERT_EQ(msg.mostrati.size(), k.messaggio ? 1u : 0u);
    if (k.messaggio) {
      EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La data inserita non è valida"));
    }
  }
}

// A wrong date stays in its field: "Annulla" and the close box leave the
// collection all the same, without a message, storing nothing.
TEST_F(FinestraIncassi, AWrongDateNeverKeepsTheUserInTheWindow) {
  // Registration date and document date, each left in both ways: four rounds, each with its own
  // area and window.
  for (const char* nome : {"text1", "text3"}) {
    for (const test::UscitaFinestra uscita : {test::UscitaFinestra::Annulla, test::UscitaFinestra::CasellaChiusura}) {
      SCOPED_TRACE(std::string(nome) + " " + test::nome_uscita(uscita));
      QMdiArea area;
      finestra = new FinestraIncasso(TipoIncasso::Incasso);
      QMdiSubWindow* cornice = test::mostra_in_area(area, finestra);
      auto* data = c<CampoData>(nome);
      ASSERT_NE(data, nullptr);
      data->setFocus(Qt::MouseFocusReason);
      test::clic(data, data->rect().center(), false);
      test::digita(data, QStringLiteral("31022023"));
      // Makes sure the impossible date really is in the field; otherwise leaving without a message
      // would prove nothing.
      ASSERT_EQ(data->testo(), QStringLiteral("31/02/2023"));
      // Taken after typing and just before leaving, so the comparison covers the exit alone.
      const Istantanea prima = istantanea();
      const size_t messaggi = msg.mostrati.size();
      if (uscita == test::UscitaFinestra::Annulla)
        test::clic_pulsante_del_desktop(msg, c<QPushButton>("command4"));
      else
        test::clic_casella_chiusura(msg, cornice);
      // A window deleted with deleteLater goes away when its DeferredDelete event is handled.
      // Sending those events now lets the next line see whether the window is gone.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(finestra.isNull());
      // Prints the text of each message shown since the exit began, which says more than a wrong
      // count would.
      for (size_t i = messaggi; i < msg.mostrati.size(); ++i) ADD_FAILURE() << msg.mostrati[i].testo.toStdString();
      EXPECT_TRUE(differenze(prima, istantanea()).isEmpty());
    }
  }
}

// The collection window as its menu entry opens it, inside the main
// window's area; Cliente Bianchi's counter-account remembered.
class IncassoDalMenu : public test::FinestreIncassi {
 protected:
  // Windows are registered before the main window is built, so the menu entry finds MCIF when it
  // is triggered.
  void SetUp() override {
    FinestreIncassi::SetUp();
    registra_finestre_collections();
    memorizza_contropartita(TipoIncasso::Incasso, QStringLiteral("00300"), QStringLiteral("00101"));
    principale = std::make_unique<MDIForm1>();
    principale->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    principale->show();
    principale->activateWindow();
    test::lascia_correre();
  }
  // The collection window goes before the main window that holds it. The base then deletes
  // finestra again, which does nothing because the QPointer is already null.
  void TearDown() override {
    delete finestra;
    principale.reset();
    FinestreIncassi::TearDown();
  }
  // Returns null when the window was not loaded; callers have to check before using c().
  QWidget* apri_dal_menu() {
    QAction* voce = trova_voce_menu(QStringLiteral("mbs1"), QStringLiteral("sb7"));
    EXPECT_NE(voce, nullptr);
    if (voce) voce->trigger();
    test::lascia_correre();
    finestra = principale->finestre().caricata(QStringLiteral("MCIF"));
    return finestra;
  }
  // `testo` typed into the field `nome` after a click on it, over what it shows.
  void scrivi(const char* nome, const QString& testo) {
    auto* campo = c<QLineEdit>(nome);
    test::clic_dal_desktop(campo);
    // Selecting everything makes the typed text replace what is shown, mask or earlier number
    // included.
    campo->selectAll();
    test::digita_dal_desktop(campo, testo);
  }
  // The registration numbers of the journal.
  static QSet<QString> registrazioni() {
    // The two lines of a registration share its number, so the set counts registrations and not
    // lines.
    QSet<QString> numeri;
    for (const auto& [chiave, r] : righe_giornale()) numeri.insert(r.numero_registrazione);
    return numeri;
  }
  std::unique_ptr<MDIForm1> principale;
};

// A row taken from the open-instalment list settles that instalment: one
// another station collected meanwhile refuses the collection, which would
// otherwise be stored settling nothing; a row whose invoice number the user
// changed afterwards is the invoice typed.
TEST_F(IncassoDalMenu, ARowTakenFromTheListKeepsToItsInstalment) {
  struct Caso {
    const char* nome;
    bool altra_postazione;  // another station collects invoice 12 before "&Registra"
    const char* numero;     // typed over the row's invoice number; null: none
    bool registrato;
    const char *salda_12, *salda_13;  // who settles each: "questa", "altra" or "" (open)
  };
  // In the third case the invoices share date, due date and amount, so the typed number 13 alone
  // tells them apart: the row must let go of instalment 12 and settle 13.
  const Caso casi[] = {
      {"nothing meanwhile", false, nullptr, true, "questa", ""},
      {"collected meanwhile", true, nullptr, false, "altra", ""},
      {"number changed to 13, 12 collected meanwhile", true, "13", true, "altra", "questa"},
  };
  const QString rifiuto = QStringLiteral(
      "La rata della fattura n. 12 con scadenza 28/02/2023 è stata saldata, modificata o eliminata da "
      "un'altra postazione: l'incasso non è stato registrato.");
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    // Invoices 12 and 13 open, 100,00 each, dated 10/01/2023, due on 28/02/2023.
    rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"),
         QStringLiteral("00300"), 100, QStringLiteral("20230228"));
    // Both instalments are stored again under the same keys in each round, open and with no
    // registrations on them, so a round does not inherit what the one before settled.
    rata(17, QStringLiteral("00000002"), QStringLiteral("00013"), QStringLiteral("20230110"),
         QStringLiteral("00300"), 100, QStringLiteral("20230228"));
    // The journal does keep earlier rounds, so new registrations are found by subtracting these.
    const QSet<QString> prima = registrazioni();
    ASSERT_NE(apri_dal_menu(), nullptr);
    scrivi("text1", QStringLiteral("20032023"));
    // The tab leaves the field, which looks the customer up and proposes the remembered
    // counter-account.
    scrivi("text5", QStringLiteral("Cliente Bianchi\t"));
    ASSERT_FALSE(c<QLineEdit>("text7")->text().isEmpty()) << "the counter-account proposed";
    test::clic_dal_desktop(c<QPushButton>("Command5"));
    auto* lista = c<QListWidget>("List1");
    ASSERT_TRUE(lista->isVisible());
    QListWidgetItem* fattura_12 = nullptr;
    // The row is found by the instalment key it carries and not by its position or visible text.
    for (int i = 0; i < lista->count(); ++i)
      if (chiave_partita_da_riga(lista->item(i)->text()) == QLatin1String("00000001")) fattura_12 = lista->item(i);
    ASSERT_NE(fattura_12, nullptr);
    test::doppio_clic_dal_desktop(lista->viewport(), lista->visualItemRect(fattura_12).center());
    ASSERT_EQ(c<QLineEdit>("nfatt(0)")->text(), QStringLiteral("12"));
    ASSERT_EQ(c<QLineEdit>("dscad(0)")->text(), QStringLiteral("28/02/2023"));
    // Typed after the row was taken from the list, so it is the user's change that cuts the row
    // loose from invoice 12.
    if (k.numero) scrivi("nfatt(0)", QString::fromLatin1(k.numero));

    QString altra;
    if (k.altra_postazione) {
      // The other station is played by calling the service directly while the window is still open
      // with its row filled.
      Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
      riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"));
      const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
      ASSERT_TRUE(e.registrato);
      altra = e.numero;
    }
    msg.mostrati.clear();
    test::clic_dal_desktop(c<QPushButton>("command1"));

    // New since the round began, less the one made by the other station; what remains was
    // registered by this window. When altra is empty the removal changes nothing.
    QSet<QString> nuove = registrazioni() - prima;
    nuove.remove(altra);
    ASSERT_EQ(nuove.size(), k.registrato ? 1 : 0);
    if (k.registrato) {
      EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati.front().testo.toStdString();
    } else {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo.toStdString(), rifiuto.toStdString());
    }
    // Safe to dereference: the ASSERT above guarantees one element whenever a registration is
    // expected.
    const QString questa = k.registrato ? *nuove.begin() : QString();
    for (const auto& [chiave, chi] : {std::pair{"00000001", k.salda_12}, std::pair{"00000002", k.salda_13}}) {
      VoceScadenza v;
      ASSERT_TRUE(leggi_partita(TipoIncasso::Incasso, QString::fromLatin1(chiave), v));
      const QString numero = chi == std::string("questa") ? questa : chi == std::string("altra") ? altra : QString();
      // A settled instalment carries "s" and the number of the registration that settled it; an
      // open one carries nothing. This tells this window's settlement from the other station's,
      // which a settlement date would not.
      EXPECT_EQ(v.registrazioni, numero.isEmpty() ? QString() : QStringLiteral("s") + numero) << chiave;
    }
    // The window has to be gone before the next round looks up MCIF by name, or the old one could
    // be found.
    delete finestra;
    test::lascia_correre();
  }
}

}  // namespace
}  // namespace tarvo
