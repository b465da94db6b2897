/*
 * Exercises the window that edits stored causali and the one that turns a causale into a journal
 * entry. A fixture templated on the window type gives both the same archives, control lookups and
 * way of storing a template, and an alias binds it to each window. A test finds controls by object
 * name, fills them by setText, by key events or by typing from the desktop, and then looks at the
 * stored templates, the journal lines, the scripted messages and the controls. setText does not
 * leave a field, so where the test relies on what leaving does, it calls the matching uscita
 * method itself.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/finestre/campo_importo.h"
#include "core/record/parametri.h"
#include "journal/ambiente_giornale.h"
#include "journal/causali.h"
#include "duedates/finestre/campi.h"
#include "journal/finestre/mcmg.h"
#include "support/date_digitate.h"
#include "journal/finestre/registra.h"
#include "journal/finestre/regxx.h"
#include "journal/registrazione_giornale.h"
#include "shell/barra_menu.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/dal_desktop.h"

namespace tarvo {
namespace {

// F is the window under test. No window exists until a test makes one, and c and riga go through
// finestra, so it has to be set before either is called.
template <class F>
class FinestraCausali : public test::ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    crea(10, ax_lettura);
    // Day and month are blank and the year is given. A date field that is emptied and then entered
    // shows this mask, which the last test checks before it types each date.
    maschera_data = QStringLiteral("__/__/2023");
  }
  void TearDown() override {
    // The window goes while the archives of the base class are still there. This also cleans up
    // after a test that an ASSERT ended early; if the window is already gone the pointer is null
    // and the delete does nothing.
    delete finestra;
    ArchiviGiornale::TearDown();
  }
  template <class T = QLineEdit>
  T* c(const QString& nome) {
    // The template keyword is needed because the type of finestra depends on F. A missing control
    // is recorded as a failure and null is returned, so a caller that uses the result at once will
    // crash right after that message.
    T* w = finestra->template findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
  }
  template <class T = QLineEdit>
  T* riga(const char* nome, int i) {
    // Rows are named like array elements and count from 0: riga("conto", 3) looks up "conto(3)".
    return c<T>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i));
  }
  // A store can fail in two ways, a refusal of the template's content or a database status, and
  // both are checked. The ASSERTs only leave this helper: the calling test goes on.
  static void memorizza(const QString& causale, const Causale& m) {
    const EsitoCausale e = registra_causale(causale, m);
    ASSERT_EQ(e.rifiuto, RifiutoCausale::nessuno);
    ASSERT_EQ(e.stato, vmx::OK);
  }

  // A QPointer, so a window destroyed by something other than the fixture reads as null here
  // instead of dangling.
  QPointer<F> finestra;
};

// A template of rows 1, 2 and 5 (screen rows 0, 1 and 4).
Causale affitto() {
  Causale m;
  m.descrizione = QStringLiteral("Affitto");
  m.righe[0] = {QStringLiteral("Banca"), QStringLiteral("canone"), QStringLiteral("d")};
  m.righe[1] = {QStringLiteral("Cassa"), QString(), QStringLiteral("a")};
  // A side that is neither "d" nor "a". The editor shows such a row as Avere, while the entry
  // window shows its account and no amount field.
  m.righe[4] = {QStringLiteral("Fornitore Rossi"), QStringLiteral("spese"), QStringLiteral("x")};
  return m;
}

using Regxx = FinestraCausali<regxx>;

TEST_F(Regxx, OpensWithItsNamedControlsAndNoSideChosen) {
  registra_finestre_journal();
  EXPECT_TRUE(finestra_registrata(QStringLiteral("regxx")));
  finestra = new regxx;
  finestra->show();
  EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Registrazione schema causale automatizzata"));
  EXPECT_EQ(c(QStringLiteral("text1"))->maxLength(), 30);
  // The lookup is the whole check here: c fails the test when no control has that name.
  c(QStringLiteral("Text2"));
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    riga("conto", i);
    EXPECT_EQ(riga("agg", i)->maxLength(), 10);
    riga<QFrame>("Frame1", i);
    EXPECT_FALSE(riga<QRadioButton>("Option1", i)->isChecked());
    EXPECT_FALSE(riga<QRadioButton>("Option2", i)->isChecked());
  }
  const char* pulsanti[][2] = {
      {"command1", "&Registra"}, {"command2", "&Elimina"}, {"command3", "Nuovo &sottoc."}, {"command4", "&Annulla"}};
  for (const auto& p : pulsanti) EXPECT_EQ(c<QPushButton>(QString::fromLatin1(p[0]))->text(), QString::fromUtf8(p[1]));
  EXPECT_FALSE(c<QPushButton>(QStringLiteral("command2"))->isEnabled());
  EXPECT_EQ(c<QLabel>(QStringLiteral("Label5"))->text(), QStringLiteral("Sottoconto"));

  // The background style colours the rows' frames.
  delete finestra;
  // The first window is deleted and another one made after the style is set, so the colour is
  // checked on a window built under the new style.
  param_lettura.stile_sfondo = 2;
  finestra = new regxx;
  EXPECT_EQ(riga<QFrame>("Frame1", 13)->palette().color(QPalette::Window), QColor(0xC3, 0xE5, 0xF7));
}

TEST_F(Regxx, SavesLoadsAndDeletesKeepingTheSidesForTheNextTemplate) {
  finestra = new regxx;
  finestra->show();
  c(QStringLiteral("text1"))->setText(QStringLiteral("Versamento"));
  c(QStringLiteral("Text2"))->setText(QStringLiteral("Versamento in banca"));
  riga("conto", 0)->setText(QStringLiteral("Banca"));
  // conto_uscita tells whether the account may stay in its row. "Banca" passes, the mastro tried
  // in row 3 does not, and the same cell passes again once it is empty.
  EXPECT_TRUE(finestra->conto_uscita(0));
  riga<QRadioButton>("Option1", 0)->setChecked(true);
  // Row 1 is skipped. Rows are stored by their own index and not closed up, so this one is read
  // back from righe[2] and the blank row 1 comes back with an empty side.
  riga("conto", 2)->setText(QStringLiteral("Cassa"));
  riga("agg", 2)->setText(QStringLiteral("contanti"));
  riga<QRadioButton>("Option2", 2)->setChecked(true);
  // A mastro is refused in the cell itself, with a beep and no message.
  riga("conto", 3)->setText(QStringLiteral("Attivo"));
  EXPECT_FALSE(finestra->conto_uscita(3));
  EXPECT_GE(msg.beeps, 1);
  riga("conto", 3)->clear();
  EXPECT_TRUE(finestra->conto_uscita(3));

  finestra->command1_click();
  EXPECT_TRUE(msg.mostrati.empty());
  Causale letta;
  ASSERT_TRUE(leggi_causale(QStringLiteral("Versamento"), letta));
  EXPECT_EQ(letta.righe[0].segno, QStringLiteral("d"));
  EXPECT_EQ(letta.righe[2].aggiuntiva, QStringLiteral("contanti"));
  EXPECT_EQ(letta.righe[2].segno, QStringLiteral("a"));
  EXPECT_TRUE(letta.righe[1].segno.isEmpty());
  // The texts are emptied; the sides stay for the next template.
  EXPECT_TRUE(c(QStringLiteral("text1"))->text().isEmpty());
  EXPECT_TRUE(riga("conto", 2)->text().isEmpty());
  EXPECT_TRUE(riga<QRadioButton>("Option2", 2)->isChecked());

  // A causale not stored loads nothing and leaves "&Elimina" off.
  c(QStringLiteral("text1"))->setText(QStringLiteral("Nessuna"));
  // text1_uscita returns true when it has loaded a stored template, and "&Elimina" follows it: off
  // for "Nessuna", on for "Versamento".
  EXPECT_FALSE(finestra->text1_uscita());
  EXPECT_FALSE(c<QPushButton>(QStringLiteral("command2"))->isEnabled());
  c(QStringLiteral("text1"))->setText(QStringLiteral("Versamento"));
  ASSERT_TRUE(finestra->text1_uscita());
  EXPECT_TRUE(c<QPushButton>(QStringLiteral("command2"))->isEnabled());
  EXPECT_EQ(riga("conto", 2)->text(), QStringLiteral("Cassa"));
  // Deleting takes the stored template away and also empties the rows that showed it.
  finestra->command2_click();
  EXPECT_FALSE(leggi_causale(QStringLiteral("Versamento"), letta));
  EXPECT_TRUE(riga("conto", 0)->text().isEmpty());
}

// Template B loaded over template A, in the window the menu opens, by
// typing its causale and leaving it: what B stores shows, every field B
// stores empty keeps A's text, every row shows a side (Dare for a stored
// "d", Avere everywhere else), and "&Registra" stores under B what shows.
TEST_F(Regxx, LoadingATemplateKeepsTheShownTextsWhereItStoresNone) {
  memorizza(QStringLiteral("A"), affitto());
  // B has no description and fills two rows only. Row 1 replaces A's "Cassa" on Avere with "Banca"
  // on Dare, and row 3 fills a row that A leaves empty.
  Causale b;
  b.righe[1] = {QStringLiteral("Banca"), QString(), QStringLiteral("d")};
  b.righe[3] = {QStringLiteral("Cassa"), QStringLiteral("resto"), QStringLiteral("a")};
  memorizza(QStringLiteral("B"), b);
  registra_finestre_journal();
  // The main window is local to the test, so it is destroyed before TearDown runs. If the child
  // window goes with it, finestra turns null and is not deleted twice.
  MDIForm1 principale;
  principale.show();
  trova_voce_menu("mb", "b5")->trigger();
  // The event loop runs before the window is looked up, so whatever the menu entry has left
  // pending is done by then.
  test::lascia_correre();
  finestra = qobject_cast<regxx*>(principale.finestre().caricata(QStringLiteral("regxx")));
  ASSERT_NE(finestra, nullptr);
  auto* causale = c(QStringLiteral("text1"));
  auto* elimina = c<QPushButton>(QStringLiteral("command2"));
  test::clic_dal_desktop(causale);
  // The tab at the end leaves the field, and leaving it is what loads the template.
  test::digita_dal_desktop(causale, QStringLiteral("A\t"));
  ASSERT_EQ(riga("conto", 4)->text(), QStringLiteral("Fornitore Rossi"));
  EXPECT_TRUE(elimina->isEnabled());
  // Going back into the causale turns "&Elimina" off at once. It comes on again when the field is
  // left on a stored name, so it is not available while a name is being typed.
  test::clic_dal_desktop(causale);
  EXPECT_FALSE(elimina->isEnabled());
  // Without the selection "B" would be added to the "A" already there instead of replacing it.
  causale->selectAll();
  test::digita_dal_desktop(causale, QStringLiteral("B\t"));
  EXPECT_TRUE(elimina->isEnabled());
  EXPECT_EQ(c(QStringLiteral("Text2"))->text(), QStringLiteral("Affitto"));
  // What the two loads leave together: rows 0 and 4 come from A, rows 1 and 3 from B, and row 2 is
  // empty in both. Entries not listed are null pointers, which the comparisons below turn into
  // empty strings.
  const char* conti[RIGHE_CAUSALE] = {"Banca", "Banca", "", "Cassa", "Fornitore Rossi"};
  const char* aggiuntive[RIGHE_CAUSALE] = {"canone", "", "", "resto", "spese"};
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(riga("conto", i)->text(), QString::fromLatin1(conti[i] ? conti[i] : ""));
    EXPECT_EQ(riga("agg", i)->text(), QString::fromLatin1(aggiuntive[i] ? aggiuntive[i] : ""));
    // Row 0 was Dare under A. B stores no side for it, so it moves to Avere although its account
    // stays; only row 1, stored as "d", is Dare.
    EXPECT_EQ(riga<QRadioButton>("Option1", i)->isChecked(), i == 1);
    EXPECT_EQ(riga<QRadioButton>("Option2", i)->isChecked(), i != 1);
  }
  EXPECT_TRUE(msg.mostrati.empty());

  test::clic_dal_desktop(c<QPushButton>(QStringLiteral("command1")));
  EXPECT_TRUE(msg.mostrati.empty());
  Causale letta;
  ASSERT_TRUE(leggi_causale(QStringLiteral("B"), letta));
  EXPECT_EQ(letta.descrizione, QStringLiteral("Affitto"));
  // The save takes sides from the buttons even for rows without an account: row 2 is stored with
  // an empty conto and the side "a".
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(letta.righe[i].conto, QString::fromLatin1(conti[i] ? conti[i] : ""));
    EXPECT_EQ(letta.righe[i].aggiuntiva, QString::fromLatin1(aggiuntive[i] ? aggiuntive[i] : ""));
    EXPECT_EQ(letta.righe[i].segno, i == 1 ? QStringLiteral("d") : QStringLiteral("a"));
  }
  // A is as it was stored.
  ASSERT_TRUE(leggi_causale(QStringLiteral("A"), letta));
  // Row 1 would read "Banca" and row 3 "Cassa" if the save under B had also reached A.
  EXPECT_EQ(letta.righe[1].conto, QStringLiteral("Cassa"));
  EXPECT_TRUE(letta.righe[3].conto.isEmpty());
  finestra->close();
}

TEST_F(Regxx, ARefusedOrFailedSaveKeepsTheTemplateOnScreen) {
  finestra = new regxx;
  finestra->show();
  QCoreApplication::processEvents();  // shown and active
  c(QStringLiteral("text1"))->setText(QStringLiteral("Giroconto"));
  riga("conto", 0)->setText(QStringLiteral("Banca"));
  riga<QRadioButton>("Option1", 0)->setChecked(true);
  // Row 5 has an account and no side, which is what the save refuses. Rows 1 to 4 have neither and
  // do not count against it.
  riga("conto", 5)->setText(QStringLiteral("Cassa"));
  finestra->command1_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("NON E' STATA INSERITA LA SCELTA DARE/AVERE"));
  QCoreApplication::processEvents();  // the focus comes back once the click is over
  EXPECT_EQ(finestra->focusWidget(), riga("conto", 5));

  // An account typed over and stored without leaving it (Alt+R): refused
  // aloud, the focus on it, the template kept as it was stored before.
  riga<QRadioButton>("Option2", 5)->setChecked(true);
  riga("conto", 5)->setText(QStringLiteral("zzz"));
  // Emptied so that the count of one below covers the second refusal alone.
  msg.mostrati.clear();
  finestra->command1_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Un conto (zzz) non risulta registrato nel piano dei conti"));
  QCoreApplication::processEvents();
  EXPECT_EQ(finestra->focusWidget(), riga("conto", 5));
  Causale nessuna;
  // Neither refusal has stored anything, not even row 0, which was valid both times.
  EXPECT_FALSE(leggi_causale(QStringLiteral("Giroconto"), nessuna));
  riga("conto", 5)->setText(QStringLiteral("Cassa"));

  // The fault hits a single write. The first click fails and leaves name and rows in place; the
  // second, with nothing typed again, stores them.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("ax"), vmx::DISCO);
  finestra->command1_click();
  EXPECT_EQ(c(QStringLiteral("text1"))->text(), QStringLiteral("Giroconto"));
  EXPECT_EQ(riga("conto", 5)->text(), QStringLiteral("Cassa"));
  Causale letta;
  EXPECT_FALSE(leggi_causale(QStringLiteral("Giroconto"), letta));
  finestra->command1_click();
  EXPECT_TRUE(leggi_causale(QStringLiteral("Giroconto"), letta));
}

// A template whose read fails as its causale is left (a disk error, a busy
// database) is told, and what the rows show is never saved over it: the
// save reads it again first and shows it; saved then, it is the stored one.
TEST_F(Regxx, ATemplateThatCouldNotBeReadIsNeverSavedOver) {
  memorizza(QStringLiteral("A"), affitto());
  // Both statuses differ from a template that is simply not there: the record exists but could not
  // be read, so the window must not take "A" for a new name.
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(st);
    finestra = new regxx;
    finestra->show();
    c(QStringLiteral("text1"))->setText(QStringLiteral("A"));
    msg.mostrati.clear();
    // Set after A is stored and just before the field is left, so the read that fails is the one
    // that loads the template. It fails once, and the reads that follow succeed.
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("ax"), st);
    EXPECT_FALSE(finestra->text1_uscita());
    EXPECT_FALSE(msg.mostrati.empty());
    // From here the screen holds a template that could be saved, two rows with valid accounts and
    // a side each. If A stays unchanged it is because of the failed read and not because the rows
    // were refused.
    c(QStringLiteral("Text2"))->setText(QStringLiteral("Altro"));
    riga("conto", 0)->setText(QStringLiteral("Cassa"));
    riga<QRadioButton>("Option1", 0)->setChecked(true);
    riga("conto", 1)->setText(QStringLiteral("Banca"));
    riga<QRadioButton>("Option2", 1)->setChecked(true);
    finestra->command1_click();
    Causale letta;
    ASSERT_TRUE(leggi_causale(QStringLiteral("A"), letta));
    EXPECT_EQ(letta.descrizione, QStringLiteral("Affitto"));
    EXPECT_EQ(letta.righe[0].conto, QStringLiteral("Banca"));
    // Read again by that click: the stored template is on screen.
    EXPECT_EQ(c(QStringLiteral("Text2"))->text(), QStringLiteral("Affitto"));
    EXPECT_EQ(riga("conto", 4)->text(), QStringLiteral("Fornitore Rossi"));
    // The next turn assigns finestra again, and TearDown deletes only the last window, so each
    // turn has to remove its own.
    delete finestra;
  }
}

using Mcxx = FinestraCausali<FinestraMovimento>;

TEST_F(Mcxx, OpensWithItsNamedControlsTheTemplateListAndNoRowShown) {
  // Stored in reverse order, so the combo is seen to list the names sorted and not as they were
  // written.
  memorizza(QStringLiteral("Z ultima"), affitto());
  memorizza(QStringLiteral("Affitto"), affitto());
  registra_finestre_journal();
  EXPECT_TRUE(finestra_registrata(QStringLiteral("MCXX")));
  finestra = FinestraMovimento::da_causale();
  finestra->show();
  EXPECT_EQ(finestra->objectName(), QStringLiteral("MCXX"));
  EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Registrazione causale automatizzata"));
  for (const char* n : {"text1", "Text2", "text3", "text4"}) c(QString::fromLatin1(n));
  auto* Combo1 = c<QComboBox>(QStringLiteral("Combo1"));
  ASSERT_EQ(Combo1->count(), 2);
  EXPECT_EQ(Combo1->itemText(0), QStringLiteral("Affitto"));
  EXPECT_EQ(Combo1->itemText(1), QStringLiteral("Z ultima"));
  // The rows exist from the start but stay hidden until a template is loaded. isVisibleTo asks
  // about the row itself, whether or not the window is on screen.
  for (int i = 0; i < RIGHE_CAUSALE; ++i)
    for (const char* n : {"conto", "agg", "dare", "avere"}) EXPECT_FALSE(riga(n, i)->isVisibleTo(finestra)) << n << i;
  // The last row index is 13.
  EXPECT_EQ(finestra->findChild<QLineEdit*>(QStringLiteral("conto(14)")), nullptr);
  const char* pulsanti[][2] = {{"command1", "&Registra"}, {"command3", "&Annulla"}, {"Command5", "A&zzera"}};
  for (const auto& p : pulsanti) EXPECT_EQ(c<QPushButton>(QString::fromLatin1(p[0]))->text(), QString::fromUtf8(p[1]));
  EXPECT_EQ(c<QLabel>(QStringLiteral("Label9"))->text(), QStringLiteral("Causale"));
  EXPECT_EQ(c<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("Data doc.:"));

  // Esc in the template list, and a click on "Data doc.:", close the window.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(Combo1, &esc);
  EXPECT_FALSE(finestra->isVisible());
  // Esc has closed the first window, so the click needs a fresh one. The press alone closes it,
  // with no release sent.
  delete finestra;
  finestra = FinestraMovimento::da_causale();
  finestra->show();
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(c<QLabel>(QStringLiteral("Label3")), &clic);
  EXPECT_FALSE(finestra->isVisible());
}

TEST_F(Mcxx, TheAdditionalDescriptionsTakeTenCharactersAndTheNumberOnlyDigits) {
  finestra = FinestraMovimento::da_causale();
  finestra->show();
  for (int i = 0; i < RIGHE_CAUSALE; ++i) EXPECT_EQ(riga("agg", i)->maxLength(), 10) << i;
  // Sent as key events because setText would go past the filter on typed characters. "4" and "2"
  // are taken and "x" is dropped with a beep, which leaves "42" and a beep count of 1.
  for (const QChar ch : QStringLiteral("4x2")) {
    QKeyEvent tasto(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(c(QStringLiteral("Text2")), &tasto);
  }
  EXPECT_EQ(c(QStringLiteral("Text2"))->text(), QStringLiteral("42"));
  EXPECT_EQ(msg.beeps, 1);
}

TEST_F(Mcxx, ATemplateShowsItsRowsOnTheirSidesAndRegistersAGenericEntry) {
  memorizza(QStringLiteral("Affitto"), affitto());
  finestra = FinestraMovimento::da_causale();
  finestra->show();
  auto* Combo1 = c<QComboBox>(QStringLiteral("Combo1"));
  // A description typed before the template is chosen gives way to the one the template stores.
  c(QStringLiteral("text4"))->setText(QStringLiteral("Scritta prima"));
  Combo1->setEditText(QStringLiteral("Nessuna"));
  // An unknown name loads nothing and leaves the list usable. Once a template is loaded the list
  // is locked, and command5_click or a completed registration opens it again.
  EXPECT_FALSE(finestra->combo1_uscita());
  EXPECT_TRUE(Combo1->isEnabled());
  Combo1->setEditText(QStringLiteral("Affitto"));
  ASSERT_TRUE(finestra->combo1_uscita());
  EXPECT_FALSE(Combo1->isEnabled());
  EXPECT_EQ(c(QStringLiteral("text4"))->text(), QStringLiteral("Affitto"));
  // What is visible in each row; conto stands for the additional description too, since the two
  // appear together. Rows 2 and 3 are empty in the template and stay hidden.
  struct Atteso {
    int riga;
    bool conto, dare, avere;
  } attesi[] = {{0, true, true, false}, {1, true, false, true}, {2, false, false, false},
                {3, false, false, false}, {4, true, false, false}};
  for (const Atteso& a : attesi) {
    EXPECT_EQ(riga("conto", a.riga)->isVisibleTo(finestra), a.conto) << a.riga;
    EXPECT_EQ(riga("agg", a.riga)->isVisibleTo(finestra), a.conto) << a.riga;
    EXPECT_EQ(riga("dare", a.riga)->isVisibleTo(finestra), a.dare) << a.riga;
    EXPECT_EQ(riga("avere", a.riga)->isVisibleTo(finestra), a.avere) << a.riga;
  }
  EXPECT_FALSE(riga("conto", 0)->isEnabled());
  EXPECT_EQ(riga("agg", 0)->text(), QStringLiteral("canone"));

  // Row 4's side is neither "d" nor "a": it has no amount to give.
  c(QStringLiteral("text1"))->setText(QStringLiteral("15/03/2023"));
  riga<CampoImporto>("dare", 0)->imposta_valore(120);
  // The second argument names the side that was left: true for dare, false for avere.
  finestra->importo_uscita(0, true);
  // F6 fills the amount with what balances the entry: 120 in dare and nothing yet in avere gives
  // 120 here.
  finestra->tasto_f6(1, false);
  EXPECT_EQ(riga<CampoImporto>("avere", 1)->valore(), 120);
  finestra->importo_uscita(1, false);
  // The amounts balance, 120 against 120, yet the account in row 4 has none, so the whole entry is
  // refused and no line reaches the journal.
  finestra->command1_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("E' STATO INSERITO UN CONTO MA NON L'IMPORTO"));
  EXPECT_TRUE(righe_giornale().empty());

  // The same template without that row registers, and the window is ready
  // for the next entry with the registration date kept.
  finestra->command5_click();
  EXPECT_TRUE(Combo1->isEnabled());
  EXPECT_TRUE(c(QStringLiteral("text4"))->text().isEmpty());
  EXPECT_FALSE(riga("conto", 0)->isVisibleTo(finestra));
  Causale m = affitto();
  // Emptying the row and storing under the same name replaces the template. The window reads the
  // new version because the causale is chosen again after the reset.
  m.righe[4] = {};
  memorizza(QStringLiteral("Affitto"), m);
  Combo1->setEditText(QStringLiteral("Affitto"));
  ASSERT_TRUE(finestra->combo1_uscita());
  // The number is stored padded to six digits: "7" becomes "000007".
  c(QStringLiteral("Text2"))->setText(QStringLiteral("7"));
  riga<CampoImporto>("dare", 0)->imposta_valore(120);
  finestra->importo_uscita(0, true);
  riga<CampoImporto>("avere", 1)->imposta_valore(120);
  finestra->importo_uscita(1, false);
  finestra->command1_click();
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 2u);
  // Row 0 is "Banca", code 00101. Its description joins the template's and the row's own:
  // "Affitto" and "canone" give "Affitto canone".
  EXPECT_EQ(righe[0].second.codice_conto, QStringLiteral("00101"));
  EXPECT_EQ(righe[0].second.descrizione, QStringLiteral("Affitto canone"));
  EXPECT_EQ(righe[1].second.numero_documento, QStringLiteral("000007"));
  EXPECT_EQ(righe[1].second.tipo_movimento, QStringLiteral("mg"));
  EXPECT_EQ(c(QStringLiteral("text1"))->displayText(), QStringLiteral("15/03/2023"));
  for (const char* n : {"Text2", "text4"}) EXPECT_TRUE(c(QString::fromLatin1(n))->text().isEmpty()) << n;
  // This date goes back to a mask without the year, unlike maschera_data, which a field takes when
  // it is entered.
  EXPECT_EQ(c(QStringLiteral("text3"))->displayText(), QStringLiteral("__/__/____"));
  EXPECT_FALSE(riga("conto", 0)->isVisibleTo(finestra));
  EXPECT_TRUE(Combo1->isEnabled());
}


TEST_F(Mcxx, TheRegistrationDateTakesTheDateAsTyped) {
  finestra = FinestraMovimento::da_causale();
  finestra->show();
  auto* campo = finestra->findChild<CampoData*>(QStringLiteral("text1"));
  ASSERT_NE(campo, nullptr);
  for (const test::DataDigitata& d : test::date_digitate()) {
    SCOPED_TRACE(d.caso);
    // Each case starts from an empty field that is then entered, so nothing typed in the case
    // before is left under the new digits.
    campo->clear();
    test::entra(campo);
    ASSERT_EQ(campo->testo(), maschera_data);
    d.digita(campo);
    EXPECT_EQ(campo->testo(), d.attesa);
    msg.mostrati.clear();
    // Leaving tells whether the date is valid and gives a message only when it is not. The text is
    // compared before and after, since leaving must not rewrite what was typed.
    EXPECT_EQ(finestra->text1_uscita(), d.valida);
    EXPECT_EQ(campo->testo(), d.attesa);
    EXPECT_EQ(msg.mostrati.empty(), d.valida);
  }
}

}  // namespace
}  // namespace tarvo
