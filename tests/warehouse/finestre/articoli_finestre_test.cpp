/*
 * Drives the article windows of the warehouse (registration, change, deletion, pick lists, search)
 * through their named controls and checks what ends up in the article file, the log and the
 * settings files. Articles are put in through the fixture, a window is opened directly or from the
 * main menu, and the stored record is read back afterwards. Messages and beeps are collected in
 * `msg`, which a test clears when it wants to count from a given point. The windows also pass data
 * through globals such as `param_lettura`, `testo_ricerca` and `scelta_ricerca`, so these must be
 * set before the window that reads them is built.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>
#include <utility>

#include "core/archivi/segnalazioni.h"
#include "core/record/parametri.h"
#include "magazzino_prova.h"
#include "platform/base/file_intero.h"
#include "shell/barra_menu.h"
#include "shell/campo_numero.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/dal_desktop.h"
#include "warehouse/finestre/annmag.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/finestre/liste_articoli.h"
#include "warehouse/finestre/registra.h"
#include "warehouse/finestre/scheda_articolo.h"
#include "warehouse/ricerca_articoli.h"

namespace tarvo::test {
namespace {

using FinestreArticoli = MagazzinoProva;

// Both the object name and the type must match. A miss is recorded as a non-fatal failure with the
// name, and the null pointer still goes back to the caller.
template <typename T>
T* figlio(QWidget& w, const char* nome) {
  T* c = w.findChild<T*>(QString::fromLatin1(nome));
  EXPECT_TRUE(c) << nome;
  return c;
}

TEST_F(FinestreArticoli, WindowsOpenWithTheirNamedControls) {
  // Set before the window is built: opening it is what turns 0 into 2, and the price fields take
  // their decimals from the corrected value.
  param_lettura.decimali_prezzo = 0;
  {
    // The braces destroy one window before the next is built, so that no two of them are alive
    // together.
    REGMAG w;
    EXPECT_EQ(w.windowTitle(), "Registrazione articolo di magazzino");
    for (const char* n : {"TabPro1", "text1", "Text2", "text3", "text4", "text5", "Check1", "text7", "combo1",
                          "text12", "text13", "text14", "listino(1)", "listino(50)", "text200", "text201",
                          "text202", "combo250", "Picture1", "command1", "Command2"})
      EXPECT_TRUE(w.findChild<QWidget*>(n)) << n;
    EXPECT_EQ(figlio<QTabWidget>(w, "TabPro1")->count(), 4);
    EXPECT_EQ(param_lettura.decimali_prezzo, 2);  // 0 becomes 2
    EXPECT_EQ(figlio<CampoNumero>(w, "listino(7)")->decimali(), 2);
    EXPECT_GT(figlio<QComboBox>(w, "combo1")->count(), 0);
  }
  {
    VARMAG w;
    EXPECT_EQ(w.windowTitle(), "Variazione articolo di magazzino");
    EXPECT_TRUE(w.findChild<QWidget*>("text11"));
    // The change window has no `text200`, the initial stock that registration takes, and has three
    // tabs where registration has four.
    EXPECT_FALSE(w.findChild<QWidget*>("text200"));
    EXPECT_EQ(figlio<QTabWidget>(w, "TabPro1")->count(), 3);
    // The tabs stay disabled until an article has been loaded.
    EXPECT_FALSE(figlio<QTabWidget>(w, "TabPro1")->isEnabled());
  }
  {
    ANNMAG w;
    EXPECT_EQ(w.windowTitle(), "Annullamento articolo di magazzino");
    for (const char* n : {"text1", "Label2", "command1", "command2"}) EXPECT_TRUE(w.findChild<QWidget*>(n)) << n;
  }
  registra_finestre_warehouse();
  for (const char* n : {"REGMAG", "VARMAG", "ANNMAG", "ricercam", "ricercam2", "ricercam7"})
    EXPECT_TRUE(finestra_registrata(n)) << n;
}

// A new article opened from the menu, inside the main window, offers the
// VAT codes with none chosen; registered without one it is refused with its
// message and nothing is stored; a code chosen afterwards is the one stored.
TEST_F(FinestreArticoli, ANewArticleHasNoVatCodeUntilOneIsChosen) {
  registra_finestre_warehouse();
  MDIForm1 principale;
  principale.show();
  trova_voce_menu("ml", "p2")->trigger();
  lascia_correre();
  QWidget* w = principale.finestre().caricata(QStringLiteral("REGMAG"));
  // Fatal, because the rest of the test dereferences the window.
  ASSERT_NE(w, nullptr);
  auto* iva = figlio<QComboBox>(*w, "combo1");
  // At least two codes are needed so that the last one, chosen further down, is not also the
  // first: with three codes the choice falls on index 2.
  ASSERT_GT(iva->count(), 1);
  EXPECT_EQ(iva->currentIndex(), -1);
  EXPECT_EQ(iva->currentText(), "");
  // Counting starts here, so the 0 expected after the typing covers the Tab out of the code field,
  // and the 1 expected later belongs to the refused click alone.
  msg.sentiti = 0;
  clic_dal_desktop(figlio<QLineEdit>(*w, "text1"));
  digita_dal_desktop(w, "NUOVO\t");
  clic_dal_desktop(figlio<QLineEdit>(*w, "text4"));
  digita_dal_desktop(w, "BULLONE");
  EXPECT_EQ(figlio<QLineEdit>(*w, "text4")->text(), "BULLONE");
  EXPECT_EQ(msg.sentiti, 0);
  clic_dal_desktop(figlio<QPushButton>(*w, "command1"));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Non è stato inserito il codice iva");
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
  EXPECT_EQ(msg.sentiti, 1);
  EXPECT_TRUE(articoli().isEmpty());
  EXPECT_EQ(figlio<QLineEdit>(*w, "text1")->text(), "NUOVO");  // kept for the VAT code to be chosen
  iva->setCurrentIndex(iva->count() - 1);
  // Read before the click, so the expected value does not depend on what registering does to the
  // combo box.
  const QString scelto = iva->currentText();
  clic_dal_desktop(figlio<QPushButton>(*w, "command1"));
  const RecArticolo a = leggi_articolo("NUOVO");
  EXPECT_EQ(a.codice_iva, scelto);
  EXPECT_EQ(a.descrizione, "BULLONE");
  // Still the one message of the refusal: the accepted registration shows none of its own.
  EXPECT_EQ(msg.mostrati.size(), 1u);
}

TEST_F(FinestreArticoli, RegistrationKeepsTheFieldsWhenRefusedAndClearsAfterwards) {
  // Four decimals let the price field hold 1.234,5678 whole; the dot groups thousands and the
  // comma marks decimals, so 1234.5678 is stored.
  param_lettura.decimali_prezzo = 4;
  REGMAG w;
  // The blanks around the code must not reach the record, which is read back below as "NUOVO".
  figlio<QLineEdit>(w, "text1")->setText(" NUOVO ");
  figlio<QLineEdit>(w, "text4")->setText("Bullone");
  figlio<CampoNumero>(w, "listino(3)")->setText("1.234,5678");
  figlio<CampoNumero>(w, "text200")->setText("12");
  auto* iva = figlio<QComboBox>(w, "combo1");
  // Emptying the editable combo box provokes the refusal; the same fields are then registered by
  // adding just the code.
  iva->setEditText("");
  figlio<QPushButton>(w, "command1")->click();
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stato inserito il codice iva");
  EXPECT_EQ(figlio<QLineEdit>(w, "text4")->text(), "Bullone");  // kept
  EXPECT_TRUE(articoli().isEmpty());
  iva->setEditText("20");
  figlio<QPushButton>(w, "command1")->click();
  const RecArticolo a = leggi_articolo("NUOVO");
  EXPECT_EQ(a.descrizione, "Bullone");
  EXPECT_DOUBLE_EQ(a.listino[3], 1234.5678);
  EXPECT_EQ(a.esistenza, 12);
  // Cleared for the next one; VAT code and initial stock stay.
  EXPECT_TRUE(figlio<QLineEdit>(w, "text1")->text().isEmpty());
  EXPECT_TRUE(figlio<QLineEdit>(w, "text4")->text().isEmpty());
  EXPECT_EQ(figlio<CampoNumero>(w, "listino(3)")->valore(), 0);
  EXPECT_EQ(iva->currentText(), "20");
  EXPECT_EQ(figlio<CampoNumero>(w, "text200")->valore(), 12);
}

TEST_F(FinestreArticoli, ChangeLoadsTheArticleAndKeepsWhatTheListsLack) {
  RecArticolo a;
  a.codice = "V1";
  a.descrizione = "Vite";
  a.codice_iva = "ZZ";          // not among the VAT codes
  a.immagine = "persa.jpg";     // no longer in the folder
  a.listino[2] = 5;
  a.carico = 3;
  // The article carries a VAT code and a picture that the window cannot offer for choice; a save
  // that alters the description must write both back unchanged, along with the price and the
  // loaded quantity.
  metti_articolo(a);
  VARMAG w;
  auto* codice = w.campo_codice();
  codice->setText("NONE");
  // An unknown code gives one beep and leaves the tabs disabled. The counter is not cleared first,
  // so nothing before this call may beep.
  w.carica();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_FALSE(figlio<QTabWidget>(w, "TabPro1")->isEnabled());
  // F6 hands the code over and loads at once.
  imposta_apertura_liste_articoli([](const QString& nome) {
    EXPECT_EQ(nome, "ricercam2");
    scelta_ricerca = "V1";
  });
  QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
  // `sendEvent` delivers at once, so the whole F6 handling is over before the hook is removed on
  // the next line. The hook is global and would otherwise stay in place for later tests.
  QApplication::sendEvent(codice, &f6);
  imposta_apertura_liste_articoli(nullptr);
  EXPECT_TRUE(figlio<QTabWidget>(w, "TabPro1")->isEnabled());
  EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "V1");
  EXPECT_EQ(figlio<QComboBox>(w, "combo1")->currentText(), "ZZ");
  figlio<QLineEdit>(w, "text4")->setText("Vite lunga");
  figlio<QPushButton>(w, "command1")->click();
  const RecArticolo b = leggi_articolo("V1");
  EXPECT_EQ(b.descrizione, "Vite lunga");
  EXPECT_EQ(b.codice_iva, "ZZ");
  EXPECT_EQ(b.immagine, "persa.jpg");
  EXPECT_EQ(b.listino[2], 5);
  EXPECT_EQ(b.carico, 3);
  // Saving closes the card again, and another code has to be loaded before anything can be edited.
  EXPECT_FALSE(figlio<QTabWidget>(w, "TabPro1")->isEnabled());
}

// What the company-year log holds.
QString testo_log() {
  QFile f(nome_file_log());
  // A log that cannot be opened reads as empty text, so a search in it fails as an ordinary
  // expectation. Latin-1 turns each byte into one character.
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The deletion window, opened modally by its menu entry: a code typed and
// left shows its article; "&Elimina" deletes it without a question, logs it
// and empties the window for the next code. An article with a quantity is
// refused with its message and stays.
TEST_F(FinestreArticoli, DeletionWindowDeletesWithoutAQuestion) {
  // D1 has no quantity and can be deleted; D2, with 5 loaded, is the one refused.
  articolo("D1", "Dado");
  RecArticolo caricato;
  caricato.codice = "D2";
  caricato.descrizione = "Vite";
  caricato.carico = 5;
  metti_articolo(caricato);
  registra_finestre_warehouse();
  MDIForm1 principale;
  principale.show();
  // A failed assertion inside the lambda leaves only the lambda, so this flag tells the outer test
  // that the modal window was really reached.
  bool aperta = false;
  // Queued before the menu entry is triggered, because the trigger blocks in the modal window's
  // event loop; the timer fires inside that loop and does the checks there.
  QTimer::singleShot(0, &principale, [&] {
    auto* w = qobject_cast<ANNMAG*>(principale.finestre().caricata(QStringLiteral("ANNMAG")));
    ASSERT_NE(w, nullptr);
    // Closes the window on every way out of the lambda, a failed assertion included; if it stayed
    // open, the trigger below would not return and the test would hang.
    const auto chiudi = qScopeGuard([w] { w->close(); });
    aperta = w->isModal() && w->isVisible();
    auto* codice = figlio<CampoArticolo>(*w, "text1");
    auto* descrizione = figlio<QLabel>(*w, "Label2");
    auto* elimina = figlio<QPushButton>(*w, "command1");
    clic_dal_desktop(codice);
    digita_dal_desktop(w, "D2\t");
    EXPECT_EQ(descrizione->text(), "Vite");
    clic_dal_desktop(elimina);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, "L'articolo non può essere annullato");
    EXPECT_EQ(msg.mostrati[0].titolo, "Attenzione");
    EXPECT_EQ(articoli(), (QStringList{"D1", "D2"}));
    // Cleared so that the emptiness checked after the second deletion concerns D1 alone.
    msg.mostrati.clear();
    clic_dal_desktop(codice);
    // The refused D2 is still in the field; selecting it lets the typed D1 replace it instead of
    // being added to it.
    codice->selectAll();
    digita_dal_desktop(w, "D1\t");
    EXPECT_EQ(descrizione->text(), "Dado");
    clic_dal_desktop(elimina);
    EXPECT_TRUE(msg.mostrati.empty());
    EXPECT_EQ(articoli(), QStringList{"D2"});
    EXPECT_TRUE(testo_log().contains("Cancellato articolo magazzino D1"));
    EXPECT_TRUE(codice->text().isEmpty());
    EXPECT_TRUE(descrizione->text().isEmpty());
  });
  trova_voce_menu("ml", "p4")->trigger();  // returns once the window is closed
  EXPECT_TRUE(aperta);
}

TEST_F(FinestreArticoli, PickListsHandTheCodeBack) {
  articolo("A&B", "Con & commerciale");
  articolo("C", "Altro");
  // The list reads its filter from this global: "Con" leaves one of the two articles, and the
  // emptied text further down leaves both.
  testo_ricerca = "Con";
  {
    ListaArticoli l(true);
    ASSERT_EQ(l.lista()->count(), 1);
    EXPECT_TRUE(l.lista()->item(0)->text().startsWith("Con & commerciale"));
    l.List1_scelta();
    EXPECT_EQ(scelta_ricerca, "A&B");
  }
  {
    testo_ricerca.clear();
    ListaArticoli l(false);
    EXPECT_EQ(l.lista()->count(), 2);
    // `scelta_ricerca` still holds "A&B" from the block above, so finding it empty shows that
    // leaving with Esc does not hand back an old choice.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(l.lista(), &esc);
    EXPECT_TRUE(scelta_ricerca.isEmpty());
  }
  {
    ricercam7 r;
    for (const char* n : {"Label2", "Text1", "Check1", "Check6", "Checkx_1", "Checkx_13", "Combo1", "Combo3", "XPLV1"})
      EXPECT_TRUE(r.findChild<QWidget*>(n)) << n;
    EXPECT_EQ(r.griglia()->columnCount(), 15);
    EXPECT_EQ(r.griglia()->headerItem()->text(8), "Listino 2");
    EXPECT_EQ(r.griglia()->columnWidth(2), 0);  // "Descriz.agg." hidden by default
    // The text is matched inside the description too: "commerc" stands in the middle of "Con &
    // commerciale".
    r.findChild<QLineEdit*>("Text1")->setText("commerc");
    r.cerca_articoli();
    ASSERT_EQ(r.griglia()->topLevelItemCount(), 1);
    // Index 6 is the seventh list, and the heading of column 8 follows the choice at once.
    r.findChild<QComboBox*>("Combo2")->setCurrentIndex(6);
    EXPECT_EQ(r.griglia()->headerItem()->text(8), "Listino 7");
    r.findChild<QCheckBox*>("Checkx_2")->setChecked(true);
    EXPECT_GT(r.griglia()->columnWidth(2), 0);
    r.XPLV1_scelta(0);
    EXPECT_EQ(scelta_ricerca, "A&B");
  }
  // Closing saved the settings, read by the next opening.
  ImpostazioniRicerca imp;
  // The reader gives back an empty text when it succeeds. Settings are indexed from 0, so `Combo2`
  // lands in `listini[1]` and `Checkx_2` in `colonne[1]`.
  ASSERT_EQ(leggi_impostazioni_ricerca(imp), QString());
  EXPECT_EQ(imp.listini[1], 7);
  EXPECT_TRUE(imp.colonne[1]);
}

// The search over settings files of which one cannot be read (its open or
// its read failing with a disk error) tells it once, shows the starting
// values, and leaves both files as they were when Esc closes it, even when
// the disk reads again by then; beside it, files read whole take the new
// choice at the close.
TEST_F(FinestreArticoli, ArticleSearchNeverSavesOverSettingsItCouldNotRead) {
  // The simulated faults are global; the guard lifts them even when a fatal assertion leaves the
  // test halfway, so that they do not spill into other tests.
  const auto pulizia = qScopeGuard([] {
    simula_guasto_sistema(ChiamataSistema::Apri, 0);
    simula_guasto_sistema(ChiamataSistema::Leggi, 0);
  });
  const QByteArray ricm = "000001\r\n", ricm2 = "0000000000001\r\n4\r\n5\r\n6\r\n";
  struct Caso {
    const char* file;
    ChiamataSistema chiamata;
    bool guasto;
  } casi[] = {
      {"ricm.dat", ChiamataSistema::Apri, true},
      {"ricm2.dat", ChiamataSistema::Leggi, true},
      {"ricm2.dat", ChiamataSistema::Apri, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    // Both files are rewritten for each case, since the case without a fault ends with changed
    // contents.
    for (const auto& [nome, dati] : {std::pair{"ricm.dat", ricm}, std::pair{"ricm2.dat", ricm2}}) {
      QFile f(dir_dati + nome);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(dati), dati.size());
    }
    msg.mostrati.clear();
    // Set before the window is built and lifted once it is shown: the opening meets the fault
    // while the closing finds a working disk, so only what the window remembers can keep it from
    // saving.
    if (c.guasto) simula_guasto_sistema(c.chiamata, EIO, QString::fromLatin1(c.file), 1, 0);
    {
      ricercam7 r;
      r.show();
      simula_guasto_sistema(c.chiamata, 0);
      ASSERT_EQ(msg.mostrati.size(), c.guasto ? 1u : 0u);
      if (c.guasto) {
        EXPECT_TRUE(msg.mostrati[0].testo.contains(QDir::toNativeSeparators(dir_dati + c.file)))
            << msg.mostrati[0].testo.toStdString();
      }
      // With the files read, `Check1` is off and `Combo1` shows 4, the first list number in
      // `ricm2`; after a fault the starting values are on and 1.
      EXPECT_EQ(figlio<QCheckBox>(r, "Check1")->isChecked(), c.guasto);
      EXPECT_EQ(figlio<QComboBox>(r, "Combo1")->currentText(), c.guasto ? "1" : "4");
      figlio<QCheckBox>(r, "Check2")->setChecked(true);
      // Index 8 is list 9. Together with `Check2`, the second digit of `ricm`, it turns "000001"
      // into "010001" and the 4 into a 9 where saving is allowed.
      figlio<QComboBox>(r, "Combo1")->setCurrentIndex(8);
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&r, &esc);
      EXPECT_FALSE(r.isVisible());
    }
    QFile f1(dir_dati + "ricm.dat"), f2(dir_dati + "ricm2.dat");
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
    if (c.guasto) {
      EXPECT_EQ(f1.readAll(), ricm);
      EXPECT_EQ(f2.readAll(), ricm2);
    } else {
      EXPECT_EQ(f1.readAll(), QByteArray("010001\r\n"));
      EXPECT_EQ(f2.readAll(), QByteArray("0000000000001\r\n9\r\n5\r\n6\r\n"));
    }
    // The closing adds no second message about the same fault.
    EXPECT_EQ(msg.mostrati.size(), c.guasto ? 1u : 0u);
  }
}

}  // namespace
}  // namespace tarvo::test
