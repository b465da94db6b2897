/*
 * Drives the main window through its menus, toolbar, hint line and popup commands, with small test
 * windows registered by name. An entry or a button is triggered, the registry builds the window of
 * that name or brings it forward, and the test reads back what is loaded, what counts as visible
 * and which messages were recorded. Registrations are shared by the tests, while the main window,
 * the messages and the build counter start afresh for each one. The edit commands work on the
 * control that has the focus, so their tests first make the main window active.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/base/globali.h"
#include "core/base/misure.h"
#include "shell/barra_menu.h"
#include "shell/barra_pulsanti.h"
#include "shell/centratura.h"
#include "shell/commutazioni.h"
#include "shell/mdiform1.h"
#include "shell/menu_popup.h"
#include "shell/registro_finestre.h"
#include "shell/riga_aiuto.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

int costruite = 0;

// A plain window that counts how often it is built.
QWidget* finestra_prova() {
  ++costruite;
  auto* w = new QWidget;
  w->resize(200, 100);
  return w;
}

// Lets the event loop run once, so closed windows are really destroyed.
void esegui_eventi() {
  // deleteLater() takes effect only when an event loop runs, and close() alone does not run one.
  // The zero timer ends this loop again after a pass.
  QEventLoop ciclo;
  QTimer::singleShot(0, &ciclo, &QEventLoop::quit);
  ciclo.exec();
}

class FinestraPrincipale : public ::testing::Test {
 protected:
  // Runs once for the suite: these names stay registered while each test gets its own main window.
  static void SetUpTestSuite() {
    for (const char* nome : {"mcfv", "AGENDA", "VMC", "MCFA", "mcca"}) registra_finestra(nome, &finestra_prova);
    // The blanks around the text are there to show that the reason is trimmed before it is put in
    // the message.
    registra_finestra("STMC", []() -> QWidget* { throw std::runtime_error(" risorse esaurite "); });
  }
  void SetUp() override {
    azzera_globali();
    costruite = 0;
    // The main window counts as visible, so the counts in the tests below start from 1.
    principale.show();
  }
  QStringList chiavi_messaggi() const {
    QStringList t;
    for (const auto& m : messaggi.mostrati) t << m.testo;
    return t;
  }
  // Declared before the main window, so the recorder is ready while the window is built and is
  // destroyed after it.
  test::MessaggiScriptati messaggi;
  MDIForm1 principale;
};

TEST_F(FinestraPrincipale, MenuBarHoldsTheTwelveMenusAndEveryKeyedEntry) {
  QMenuBar* barra = principale.menuBar();
  EXPECT_EQ(barra->objectName(), "Menu1");
  QStringList titoli;
  for (QAction* a : barra->actions()) titoli << a->text();
  EXPECT_EQ(titoli, QStringList({"Azienda", "Prima nota", "Contabilità", "Piano conti", "Iva", "Scadenzari",
                                 "Clienti", "Fornitori", "Magazzino", "Documenti", "Varie", "?"}));
  int chiavi = 0;
  // The search goes through every nesting level; separators, unnamed actions and entries that only
  // open a submenu are not counted.
  for (QAction* a : barra->findChildren<QAction*>())
    if (!a->objectName().isEmpty() && !a->isSeparator() && !a->menu()) ++chiavi;
  EXPECT_EQ(chiavi, 139);

  auto* prima_nota = barra->findChild<QMenu*>("mb");
  ASSERT_NE(prima_nota, nullptr);
  QAction* apre = prima_nota->actions().at(1);
  EXPECT_EQ(apre->text(), "&Registrazione");
  ASSERT_NE(apre->menu(), nullptr);
  const auto voci = apre->menu()->actions();
  ASSERT_EQ(voci.size(), 13);
  EXPECT_EQ(voci.first()->text(), "Movimento &generico");
  EXPECT_EQ(voci.last()->objectName(), "sb11");
  // The lookup needs menu and key to match together: a key that is not in the given menu gives
  // null.
  EXPECT_NE(trova_voce_menu("mv", "v18"), nullptr);
  EXPECT_EQ(trova_voce_menu("mv", "d7"), nullptr);
}

// Two menu triggers and toolbar button 13 ask for the same name, and costruite stays at 1: a
// loaded window is activated, not built a second time.
TEST_F(FinestraPrincipale, AWindowExistsOnceAndComesForwardWhenShownAgain) {
  trova_voce_menu("mbs1", "sb2")->trigger();
  QWidget* prima = principale.finestre().caricata("mcfv");
  ASSERT_NE(prima, nullptr);
  trova_voce_menu("mbs1", "sb2")->trigger();
  pulsante_barra(13)->click();
  EXPECT_EQ(costruite, 1);
  EXPECT_EQ(principale.finestre().caricata("mcfv"), prima);
  EXPECT_EQ(principale.area()->subWindowList().size(), 1);
  EXPECT_EQ(principale.area()->activeSubWindow()->widget(), prima);
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(FinestraPrincipale, ClosedWindowIsBuiltAgainOnTheNextShow) {
  trova_voce_menu("mb", "b1")->trigger();
  // QPointer turns null only when the widget is destroyed, which tells a closed window from a
  // hidden one.
  QPointer<QWidget> vmc = principale.finestre().caricata("VMC");
  ASSERT_TRUE(vmc);
  vmc->close();
  esegui_eventi();
  esegui_eventi();
  EXPECT_FALSE(vmc);
  EXPECT_TRUE(principale.area()->subWindowList().isEmpty());
  trova_voce_menu("mb", "b1")->trigger();
  EXPECT_EQ(costruite, 2);
}

TEST_F(FinestraPrincipale, VisibleWindowsCountTheMainOneAndMinimizedButNotHiddenChildren) {
  RegistroFinestre& f = principale.finestre();
  EXPECT_EQ(f.finestre_visibili(), 1);
  QString errore;
  ASSERT_EQ(f.mostra("AGENDA", false, errore), EsitoApertura::Mostrata);
  EXPECT_EQ(f.finestre_visibili(), 2);
  principale.area()->subWindowList().first()->showMinimized();
  EXPECT_EQ(f.finestre_visibili(), 2);
  principale.area()->subWindowList().first()->showNormal();
  // hide() goes to the content, not to its frame. The count drops at once, while the frame is
  // checked after the event loop has run.
  f.caricata("AGENDA")->hide();
  EXPECT_EQ(f.finestre_visibili(), 1);
  esegui_eventi();
  EXPECT_FALSE(principale.area()->subWindowList().first()->isVisible()) << "no empty frame is left";
  EXPECT_NE(f.caricata("AGENDA"), nullptr) << "hidden, still loaded";
}

TEST_F(FinestraPrincipale, ExclusiveEntryRefusesWhileAChildIsOpenAndNotWhenItIsHidden) {
  static int mostrate = 0;
  mostrate = 0;
  registra_finestra("APRIAZ", [] {
    auto* d = new QDialog;
    // Queued during the build, this fires inside the modal wait, where it notes the state and
    // closes the dialog; without it trigger() would not return.
    QTimer::singleShot(0, d, [d] {
      if (d->isVisible() && d->isModal()) ++mostrate;
      d->accept();
    });
    return d;
  });
  trova_voce_menu("mv", "v1")->trigger();  // AGENDA
  trova_voce_menu("ma", "a2")->trigger();
  EXPECT_EQ(chiavi_messaggi(), QStringList{"Tutte le finestre devono essere chiuse"});
  // indice1 is 2 after the refusal and 1 once the window has been shown. The refused window is not
  // left loaded either.
  EXPECT_EQ(indice1, 2);
  EXPECT_EQ(principale.finestre().caricata("APRIAZ"), nullptr);

  // Hiding is enough to let the entry through, although AGENDA stays loaded.
  principale.finestre().caricata("AGENDA")->hide();
  messaggi.mostrati.clear();
  trova_voce_menu("ma", "a2")->trigger();  // returns once the dialog is closed
  EXPECT_TRUE(messaggi.mostrati.empty());
  EXPECT_EQ(indice1, 1);
  EXPECT_EQ(mostrate, 1) << "the new-company window is shown modally";
}

TEST_F(FinestraPrincipale, WindowsShownOutsideTheRegistryCountButMenusDoNot) {
  RegistroFinestre& f = principale.finestre();
  QMenu* menu = trova_menu_popup("PopMenu1");
  menu->popup(QPoint(10, 10));
  EXPECT_EQ(f.finestre_visibili(), 1) << "an open popup menu is no window";
  menu->hide();

  auto* consigli = new QWidget(&principale, Qt::Window);  // like the tips window
  consigli->show();
  EXPECT_EQ(f.finestre_visibili(), 2);
  trova_voce_menu("mb", "b8")->trigger();
  EXPECT_EQ(chiavi_messaggi(),
            QStringList{"Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta"});
  consigli->hide();

  auto* figlia = new QWidget;
  // addSubWindow puts figlia in a frame, which becomes its parent. Minimizing therefore goes
  // through parentWidget(), and deleting the frame destroys figlia with it.
  principale.area()->addSubWindow(figlia)->show();
  EXPECT_EQ(f.finestre_visibili(), 2) << "a child of the area shown by another window";
  figlia->parentWidget()->showMinimized();
  EXPECT_EQ(f.finestre_visibili(), 2);
  delete figlia->parentWidget();
  EXPECT_EQ(f.finestre_visibili(), 1);
}

TEST_F(FinestraPrincipale, ModalWindowReturnsWhenItIsHidden) {
  bool chiusa = false;
  registra_finestra("ABOUT", [&chiusa] {
    auto* w = new QWidget;
    // The builder sets no modality, so isModal() shows that the registry did so before waiting.
    // The wait has to end on hide() alone, since the window is never closed here.
    QTimer::singleShot(0, w, [w, &chiusa] {
      EXPECT_TRUE(w->isModal());
      chiusa = true;
      w->hide();
    });
    return w;
  });
  trova_voce_menu("mz", "z1")->trigger();
  EXPECT_TRUE(chiusa);
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(FinestraPrincipale, ModalWindowMinimizedIsStillWaitedFor) {
  QStringList passi;
  registra_finestra("ABOUT", [&passi] {
    auto* w = new QWidget;
    QTimer::singleShot(0, w, [w, &passi] {
      w->showMinimized();
      passi << "ridotta";
      // The 50 ms give a wait that ends on minimizing the time to show itself: "ritorno" would
      // then stand before "chiusa".
      QTimer::singleShot(50, w, [w, &passi] {
        passi << "chiusa";
        w->hide();
      });
    });
    return w;
  });
  trova_voce_menu("mz", "z1")->trigger();
  passi << "ritorno";
  EXPECT_EQ(passi, QStringList({"ridotta", "chiusa", "ritorno"}));
}

// STMC1 and the window of button 3 have no registration, while STMC is registered but throws. The
// exception must not leave the trigger: it becomes a message with its reason in brackets.
TEST_F(FinestraPrincipale, MissingOrFailingWindowsAreReportedAndTheProgramGoesOn) {
  trova_voce_menu("mb", "b4")->trigger();  // STMC1: not built yet
  trova_voce_menu("mb", "b3")->trigger();  // STMC: its construction fails
  pulsante_barra(3)->click();              // Foglio: not built yet
  EXPECT_EQ(chiavi_messaggi(),
            QStringList({"Funzione non ancora disponibile",
                         "Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (risorse esaurite)",
                         "Funzione non ancora disponibile"}));
  // No wait cursor may survive a load that failed halfway.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(principale.finestre().finestre_visibili(), 1);
}

TEST_F(FinestraPrincipale, ToolbarHasTwentyButtonsWithTheirTooltips) {
  auto* barra = principale.findChild<QToolBar*>("Picture5");
  ASSERT_NE(barra, nullptr);
  // Left to right, as the buttons stand on the strip.
  QStringList pulsanti;
  // The actions give the order on the strip, and the cast drops separators and whatever else is no
  // button.
  for (QAction* a : barra->actions())
    if (auto* b = qobject_cast<QAbstractButton*>(barra->widgetForAction(a)))
      pulsanti << b->objectName() + " " + b->toolTip();
  EXPECT_EQ(pulsanti, QStringList({"Button(0) Esci", "Button(1) Disponi finestre", "Button(2) Calcolatrice",
                                   "Button(3) Foglio elettronico", "Button(5) Agenda", "Button(6) Notes",
                                   "Button(7) Parametri", "Button(8) Piano dei conti", "Button(21) Backup",
                                   "Button(4) Documento", "Button(9) Blocca", "Button(11) Movimento generico",
                                   "Button(13) Fattura vendita", "Button(14) Fattura acquisto",
                                   "Button(15) Nota credito cliente", "Button(16) Nota credito fornitore",
                                   "Button(19) Corrispettivo", "Button(22) Incasso fattura",
                                   "Button(23) Pagamento fattura", "Button(20) Importi fuori Iva"}));
  // The name check passes over the extension button that QToolBar creates for itself.
  for (QAbstractButton* b : barra->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (b->objectName().startsWith("Button(")) { EXPECT_TRUE(b->text().isEmpty()) << "tooltip only, no caption"; }
  // The numbers have gaps: of 0 to 23 these four have no button, which leaves twenty, and
  // pulsante_barra gives null for them.
  for (int assente : {10, 12, 17, 18}) EXPECT_EQ(pulsante_barra(assente), nullptr) << assente;
  EXPECT_EQ(pulsante_barra(21)->toolTip(), "Backup");
}

TEST_F(FinestraPrincipale, PurchaseInvoiceAndSupplierCreditNoteExcludeEachOther) {
  QAction* nota = trova_voce_menu("mbs1", "sb6");
  QAction* fattura = trova_voce_menu("mbs1", "sb3");
  ASSERT_TRUE(nota && fattura);
  // The menu entry and the button must change as a pair, or the document could still be opened
  // from the other place.
  disabilita_nota_credito_fornitore();
  EXPECT_FALSE(nota->isEnabled());
  EXPECT_FALSE(pulsante_barra(16)->isEnabled());
  EXPECT_TRUE(fattura->isEnabled());
  pulsante_barra(16)->click();  // disabled: nothing opens
  // mcca is registered for the suite, so null means that the click opened nothing, not that the
  // window is unknown.
  EXPECT_EQ(principale.finestre().caricata("mcca"), nullptr);
  abilita_nota_credito_fornitore();
  EXPECT_TRUE(nota->isEnabled());
  EXPECT_TRUE(pulsante_barra(16)->isEnabled());

  disabilita_fattura_acquisto();
  EXPECT_FALSE(fattura->isEnabled());
  EXPECT_FALSE(pulsante_barra(14)->isEnabled());
  abilita_fattura_acquisto();
  EXPECT_TRUE(fattura->isEnabled());
  EXPECT_TRUE(pulsante_barra(14)->isEnabled());
}

// Each write replaces the whole line and nothing is stacked: after azzera_riga_aiuto the earlier
// F5 F6 F7 text does not come back.
TEST_F(FinestraPrincipale, HintLineKeepsTheLastTextWritten) {
  EXPECT_EQ(testo_riga_aiuto(), "");
  mostra_aiuto_f5_f6_f7();
  EXPECT_EQ(testo_riga_aiuto(), "F5 F6 F7 ricerca facilitata");
  mostra_aiuto_f5();
  EXPECT_EQ(testo_riga_aiuto(), "F5 ricerca facilitata");
  azzera_riga_aiuto();
  EXPECT_EQ(testo_riga_aiuto(), "");
  auto* riga = principale.findChild<QLabel*>("Label1");
  ASSERT_NE(riga, nullptr);
  EXPECT_EQ(riga->parentWidget(), principale.findChild<QWidget*>("XPPanel3")) << "the hint line is in the status panel";

  // A child window with a control of the same name, shown first in the
  // window tree, leaves it alone: the hints go to the status panel.
  registra_finestra("CONLABEL1", [] {
    auto* w = new QWidget;
    (new QLabel(w))->setObjectName("Label1");
    return w;
  });
  QString errore;
  ASSERT_EQ(principale.finestre().mostra("CONLABEL1", false, errore), EsitoApertura::Mostrata);
  QLabel* altra = principale.finestre().caricata("CONLABEL1")->findChild<QLabel*>("Label1");
  mostra_aiuto_f5();
  EXPECT_EQ(riga->text(), "F5 ricerca facilitata");
  EXPECT_EQ(altra->text(), "");
  principale.finestre().caricata("CONLABEL1")->close();
}

TEST_F(FinestraPrincipale, AWindowPlacedOnLoadKeepsItsPlaceInsideTheArea) {
  registra_finestra("OTTAVO", [] {
    auto* w = new QWidget;
    w->resize(300, 200);
    // Called during the build, when the window has no frame yet; mostra must keep this place when
    // it adds one.
    centra_finestra(w, 8);
    return w;
  });
  principale.resize(1000, 800);
  QString errore;
  ASSERT_EQ(principale.finestre().mostra("OTTAVO", false, errore), EsitoApertura::Mostrata);
  QMdiSubWindow* cornice = principale.area()->activeSubWindow();
  ASSERT_NE(cornice, nullptr);
  const QSize area = principale.area()->viewport()->size();
  EXPECT_NEAR(cornice->x(), (area.width() - cornice->width()) / 2, 1);
  // An eighth of the free height lies above the window: an area 700 high with a frame of 220
  // leaves 480, so the top is at 60. The frame is measured, not the 300 x 200 content, and one
  // pixel is allowed for rounding.
  EXPECT_NEAR(cornice->y(), (area.height() - cornice->height()) / 8, 1);
  principale.finestre().caricata("OTTAVO")->close();
}

TEST_F(FinestraPrincipale, StatusPanelLinesAndLabelsAroundTheMiddle) {
  principale.resize(1200, 700);
  QApplication::processEvents();
  QWidget* pannello = principale.findChild<QWidget*>("XPPanel3");
  ASSERT_NE(pannello, nullptr);
  // At 15 twips to the pixel a width of 1200 gives h = 9000, which is pixel 600, and puts Line1 at
  // 8040 twips, pixel 536. The lines stand in pairs 9 twips apart, less than a pixel, so the
  // rounding in twip_a_pixel decides whether a pair shares one.
  const int h = principale.width() * 15 / 2;  // half the width, in twips
  const struct {
    const char* nome;
    int twip;
  } posti[] = {{"Line1", h - 960}, {"Line2", h - 951}, {"Line5", h}, {"Line3", h + 9},
               {"Line6", h + 960}, {"Line4", h + 969}, {"Label2", h - 840}, {"Label3", h + 120},
               {"Label4", h + 1200}};
  for (const auto& p : posti) {
    auto* w = pannello->findChild<QWidget*>(p.nome);
    ASSERT_NE(w, nullptr) << p.nome;
    EXPECT_EQ(w->x(), twip_a_pixel(p.twip)) << p.nome;
  }
  EXPECT_EQ(etichetta_pannello("Label1")->parentWidget(), pannello);
}

TEST_F(FinestraPrincipale, PopupMenusReportTheirKeys) {
  // Copia has its own key in each of these menus, so a command is told by its key and not by its
  // caption.
  QStringList chiavi;
  for (const char* nome : {"PopMenu1", "PopMenu2", "PopMenu7"}) {
    QMenu* m = trova_menu_popup(nome);
    ASSERT_NE(m, nullptr) << nome;
    for (QAction* a : m->actions())
      if (a->text() == "Copia") chiavi << a->objectName();
  }
  EXPECT_EQ(chiavi, QStringList({"popb", "pop2c", "pop7b"}));
  EXPECT_EQ(trova_menu_popup("PopMenu3")->actions().size(), 19);
}

TEST_F(FinestraPrincipale, EditCommandsActOnTheFocusedField) {
  QClipboard* appunti = QApplication::clipboard();
  auto* campo = new QLineEdit(&principale);
  campo->show();
  campo->setFocus();
  // focusWidget() is null while no window of the program is active, and the commands would then
  // find no field.
  QApplication::setActiveWindow(&principale);
  ASSERT_EQ(QApplication::focusWidget(), campo);

  struct Caso {
    const char* testo;
    int inizio, lunghezza;  // selection
    const char* appunti_prima;
    const char* chiave;
    const char* testo_dopo;
    const char* appunti_dopo;
  };
  const Caso casi[] = {
      {"Rossi Mario", 0, 5, "x", "popa", " Mario", "Rossi"},
      {"Rossi", 2, 0, "x", "popa", "Rossi", ""},            // nothing selected: clipboard emptied
      {"Rossi", 0, 0, "x", "pop7b", "Rossi", ""},
      {"Rossi", 0, 5, "", "popc", "", ""},                   // empty clipboard deletes the selection
      {"Rossi", 5, 0, " Mario", "pop7c", "Rossi Mario", " Mario"},
  };
  for (const Caso& c : casi) {
    campo->setText(c.testo);
    // A length of 0 selects nothing and only places the cursor: in the last case it stands at 5,
    // so the paste is added after Rossi.
    campo->setSelection(c.inizio, c.lunghezza);
    appunti->setText(c.appunti_prima);
    esegui_comando_popup(c.chiave);
    EXPECT_EQ(campo->text(), c.testo_dopo) << c.chiave << " on " << c.testo;
    EXPECT_EQ(appunti->text(), c.appunti_dopo) << c.chiave << " on " << c.testo;
  }

  campo->clear();
  // Selecting all in an empty field makes no selection, for which selectionStart() gives -1.
  esegui_comando_popup("popd");
  EXPECT_EQ(campo->selectionStart(), -1);
  EXPECT_EQ(campo->cursorPosition(), 0);
  campo->setText("Bianchi");
  esegui_comando_popup("popd");
  EXPECT_EQ(campo->selectedText(), "Bianchi");

  campo->setReadOnly(true);
  appunti->setText("ALTRO");
  // Pasting comes first, while the clipboard holds ALTRO, so a change would be seen. Bianchi is
  // still selected from popd: cutting then copies it but removes nothing.
  esegui_comando_popup("popc");
  esegui_comando_popup("popa");
  EXPECT_EQ(campo->text(), "Bianchi") << "a read-only field is never changed";
  EXPECT_EQ(appunti->text(), "Bianchi");
}

TEST_F(FinestraPrincipale, EditCommandsOnRichTextAndOnControlsWithoutText) {
  QClipboard* appunti = QApplication::clipboard();
  auto* editor = new QTextEdit(&principale);
  editor->show();
  editor->setFocus();
  QApplication::setActiveWindow(&principale);
  editor->setPlainText("riga uno\nriga due");
  esegui_comando_popup("pop7d");
  esegui_comando_popup("pop7a");
  // The selected text of a QTextEdit cursor has U+2029 between paragraphs, so the newline expected
  // here means that it was converted on the way to the clipboard.
  EXPECT_EQ(appunti->text(), "riga uno\nriga due");
  EXPECT_TRUE(editor->toPlainText().isEmpty());
  esegui_comando_popup("pop7c");
  EXPECT_EQ(editor->toPlainText(), "riga uno\nriga due");

  // A focused control without text counts as an empty selection: copying still empties the
  // clipboard.
  auto* pulsante = pulsante_barra(1);
  pulsante->setFocus();
  appunti->setText("resta?");
  esegui_comando_popup("popb");
  EXPECT_EQ(appunti->text(), "");
  esegui_comando_popup("pop2a");  // the chart commands do nothing until the chart registers them
  esegui_comando_popup("zzz");
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(FinestraPrincipale, FieldMenuOpensAtThePointerAndItsCommandActsOnTheField) {
  auto* campo = new QLineEdit(&principale);
  campo->setText("Verdi");
  campo->show();
  campo->setFocus();
  QApplication::setActiveWindow(&principale);
  // The call returns with the menu open. By then the field must have the focus again, because the
  // command chosen later looks for its field there.
  mostra_menu_campo();
  QMenu* menu = trova_menu_popup("PopMenu1");
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->parentWidget()->objectName(), "XPPop1");
  QAction* seleziona = menu->actions().at(4);
  ASSERT_EQ(seleziona->objectName(), "popd");
  menu->hide();
  EXPECT_EQ(QApplication::focusWidget(), campo) << "switching the field off and on leaves it the focus";
  seleziona->trigger();
  EXPECT_EQ(campo->selectedText(), "Verdi");
  EXPECT_TRUE(campo->isEnabled());
}

TEST_F(FinestraPrincipale, FieldMenuKeepsTheSelectionForCopyAndCut) {
  QClipboard* appunti = QApplication::clipboard();
  auto* campo = new QLineEdit(&principale);
  auto* altro = new QLineEdit(&principale);  // where the focus would go while the field is off
  campo->setText("Verdi Anna");
  campo->show();
  altro->show();
  campo->setFocus();
  QApplication::setActiveWindow(&principale);
  // Losing and regaining the focus must neither clear nor widen this selection: copying then takes
  // "Verdi" and cutting leaves " Anna".
  campo->setSelection(0, 5);
  mostra_menu_campo();
  QMenu* menu = trova_menu_popup("PopMenu1");
  menu->hide();
  EXPECT_EQ(campo->selectedText(), "Verdi");
  esegui_comando_popup("popb");
  EXPECT_EQ(appunti->text(), "Verdi");
  esegui_comando_popup("popa");
  EXPECT_EQ(campo->text(), " Anna");
  EXPECT_EQ(QApplication::focusWidget(), campo);
}

TEST_F(FinestraPrincipale, PasswordFieldNeverGivesItsTextToTheClipboard) {
  QClipboard* appunti = QApplication::clipboard();
  auto* campo = new QLineEdit(&principale);
  campo->setEchoMode(QLineEdit::Password);
  campo->show();
  campo->setFocus();
  QApplication::setActiveWindow(&principale);
  // The copy and cut keys of both menus are tried with the whole text selected. The clipboard must
  // go from "prima" to empty, not just stay as it was, and a cut must leave the field unchanged.
  for (const char* chiave : {"popb", "popa", "pop7b", "pop7a"}) {
    campo->setText("segreta");
    campo->selectAll();
    appunti->setText("prima");
    esegui_comando_popup(chiave);
    EXPECT_EQ(appunti->text(), "") << chiave;
    EXPECT_EQ(campo->text(), "segreta") << chiave;
  }
  appunti->setText("incollata");
  campo->clear();
  esegui_comando_popup("popc");
  EXPECT_EQ(campo->text(), "incollata") << "pasting into a password field still works";
}

TEST_F(FinestraPrincipale, MainWindowCaptionAndItsPopupControl) {
  // The comparison is exact and includes the two blanks at the end of the caption.
  EXPECT_EQ(principale.windowTitle(), "Tarvo 7 - Contabilità Ordinaria Dumeria e PMI  ");
  // This control is never seen itself: it is the parent that owns the popup menus, which are
  // looked up as its direct children.
  auto* controllo = principale.findChild<QWidget*>("XPPop1", Qt::FindDirectChildrenOnly);
  ASSERT_NE(controllo, nullptr);
  EXPECT_FALSE(controllo->isVisible());
  QStringList nomi;
  for (QMenu* m : controllo->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) nomi << m->objectName();
  EXPECT_EQ(nomi, QStringList({"PopMenu1", "PopMenu2", "PopMenu3", "PopMenu7"}));
}

TEST_F(FinestraPrincipale, RegisteredPopupCommandRunsForItsKey) {
  int somme = 0;
  registra_comando_popup("pop3p", [&somme] { ++somme; });
  esegui_comando_popup("pop3p");
  esegui_comando_popup("pop3o");  // fogliod3 is not registered here: nothing, no message
  EXPECT_EQ(somme, 1);
  EXPECT_TRUE(messaggi.mostrati.empty());
  // The handler refers to the local somme and the registration outlives the test, so it is
  // replaced with nullptr before somme is gone.
  registra_comando_popup("pop3p", nullptr);
}

}  // namespace
}  // namespace tarvo
