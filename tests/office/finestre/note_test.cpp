#include "office/finestre/note.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextCursor>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/note.h"
#include "core/record/parametri.h"
#include "core/servizi/contesto.h"
#include "parties/finestre/editor_note.h"
#include "office/finestre/parnote.h"
#include "office/finestre/registra.h"
#include "office/finestre/schede_note.h"
#include "office/note.h"
#include "platform/recman/vmx.h"
#include "shell/menu_popup.h"
#include "shell/registro_finestre.h"
#include "support/scripted.h"
#include "support/stampante.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

class FinestreNote : public ::testing::Test {
 protected:
  void SetUp() override {
    azzera_contesto();
    dir_dati = cartella.percorso();
    ASSERT_EQ(vmx::VmxCreate(dir_dati + "nn", 4, 0, 0, 0, elenco_campi(RecNotes{})), vmx::OK);
    ASSERT_EQ(vmx::VmxCreate(dir_dati + "parnot", 1, 0, 0, 0, elenco_campi(RecParamNotes{})), vmx::OK);
    RecParamNotes p = note::param_notes_forniti();
    p.colore_testo_notebook[2] = 0;
    scrivi_param(p);
  }
  void TearDown() override {
    w.reset();
    // Every window closed its own archive while it was still open.
    EXPECT_FALSE(mostrato("chiusura file"));
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
    EditorNote::dialogo_carattere() = nullptr;
    PARNOTE::dialogo_colore() = nullptr;
  }
  static void scrivi_param(const RecParamNotes& r) {
    apri_param_notes();
    scrivi(han_parnot, "1", r, vmx::PUT_SOSTITUISCI);
    chiudi_param_notes();
  }
  static RecParamNotes param() {
    RecParamNotes r;
    apri_param_notes();
    leggi(han_parnot, 0, vmx::GET_UGUALE, "1", r);
    chiudi_param_notes();
    return r;
  }
  // The stored page under `chiave` as plain text, "-" when it has no record.
  static QString pagina(const QString& chiave) {
    int16_t h = 0;
    note::apri_note(h);
    QString rtf;
    const bool c = note::leggi_pagina(h, chiave, rtf).trovato();
    note::chiudi_note(h);
    if (!c) return "-";
    EditorNote e;
    e.imposta_rtf(rtf);
    return e.toPlainText();
  }
  void apri(bool schede) {
    w = std::make_unique<NOTES>(schede);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    tab = w->schede();
    sx = w->editor(1);
    dx = schede ? nullptr : w->editor(2);
  }
  static void mouse(QWidget* w, QEvent::Type t, QPoint p) {
    QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  bool mostrato(const char* s) const {
    for (const auto& m : msg.mostrati)
      if (m.testo.contains(s)) return true;
    return false;
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
  std::unique_ptr<NOTES> w;
  SchedeNote* tab = nullptr;
  EditorNote* sx = nullptr;
  EditorNote* dx = nullptr;
};

TEST_F(FinestreNote, BothKindsOpenWithTheirControlsAndTabs) {
  registra_finestre_office();
  for (const char* n : {"NOTES", "NOTES2", "PARNOTE1", "PARNOTE2"}) EXPECT_TRUE(finestra_registrata(n)) << n;
  apri(false);
  EXPECT_EQ(w->objectName(), "NOTES");
  for (const char* n : {"vaTabPro1", "RichTextBox1", "RichTextBox2"}) EXPECT_TRUE(w->findChild<QWidget*>(n)) << n;
  EXPECT_EQ(tab->barra()->count(), 5);
  EXPECT_EQ(tab->barra()->tabText(4), "Note 5");
  EXPECT_EQ(tab->barra()->colore_testo(0), QColor(Qt::black));
  EXPECT_FALSE(tab->barra()->colore_testo(1).isValid());  // code 0: the control's own
  EXPECT_EQ(tab->scheda(), 0);
  EXPECT_EQ(tab->posizione(), 1);
  EXPECT_EQ(NOTES::aperta(false), w.get());
  w.reset();
  apri(true);
  EXPECT_EQ(w->objectName(), "NOTES2");
  EXPECT_FALSE(w->findChild<QWidget*>("RichTextBox2"));
  EXPECT_EQ(tab->barra()->count(), 8);
  EXPECT_EQ(tab->barra()->tabText(7), "Scheda 8");
  EXPECT_EQ(tab->colore_pagina(), note::colore_qt(note::param_notes_forniti().colore_scheda_notecards[1]));
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(FinestreNote, NotebookStoresEachPageUnderItsSpreadAndLoadingWritesNothing) {
  apri(false);
  EXPECT_TRUE(sx->isReadOnly());  // position 1: no left page
  dx->setPlainText("uno");
  EXPECT_EQ(pagina("1001"), "uno");
  tab->vai(1, 2);
  sx->setPlainText("due");
  dx->setPlainText("tre");
  EXPECT_EQ(pagina("1102"), "due");
  EXPECT_EQ(pagina("1103"), "tre");
  tab->vai(0, 10);
  EXPECT_TRUE(dx->isReadOnly());
  EXPECT_TRUE(dx->toPlainText().isEmpty());
  sx->setPlainText("dieci");
  EXPECT_EQ(pagina("1010"), "dieci");

  // Moving over pages, with or without records, writes nothing.
  vmx::guasto_simulato("VmxPut", "", vmx::DISCO);
  tab->vai(1, 3);
  EXPECT_EQ(sx->toPlainText(), "due");
  EXPECT_EQ(dx->toPlainText(), "tre");
  tab->vai(1, 0);  // page 10 of the tab before, shown only
  EXPECT_EQ(sx->toPlainText(), "dieci");
  EXPECT_TRUE(sx->isReadOnly());
  EXPECT_TRUE(dx->isReadOnly());
  EXPECT_TRUE(dx->toPlainText().isEmpty());
  tab->vai(0, 0);
  EXPECT_TRUE(sx->toPlainText().isEmpty() && sx->isReadOnly());
  tab->pagina_avanti();
  EXPECT_EQ(tab->posizione(), 1);
  EXPECT_EQ(dx->toPlainText(), "uno");
  EXPECT_TRUE(msg.mostrati.empty());
  vmx::nessun_guasto();

  // A read-only editor changed anyway stores nothing.
  tab->vai(1, 0);
  sx->setPlainText("altro");
  EXPECT_EQ(pagina("1010"), "dieci");
  EXPECT_EQ(pagina("1100"), "-");
}

// A page or card that cannot be read as it is shown (a damaged page, a
// database held by another station) is told once, shows so, empty and
// read-only, and nothing is stored over it: not at a key, a focus-out or
// the close. Shown again, it reads and is edited again. In the notebook
// the other page of the spread, read, stays writable.
TEST_F(FinestreNote, APageNotReadIsNeverStoredOver) {
  {
    int16_t h = 0;
    ASSERT_TRUE(note::apri_note(h));
    for (const char* chiave : {"1001", "1002", "1003", "2000"})
      ASSERT_TRUE(note::registra_pagina(h, chiave, "{\\rtf1 testo " + QString(chiave) + "}"));
    note::chiudi_note(h);
  }
  // Each failure told under the notes, once.
  auto detti = [this] {
    int n = 0;
    for (const auto& m : msg.mostrati) n += m.testo.contains("Posizione:  1294") ? 1 : 0;
    return n;
  };
  for (const bool schede : {false, true})
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << (schede ? "NOTES2" : "NOTES") << ", stato " << st);
      const QString chiave = schede ? "2000" : "1001";
      const QString stored = pagina(chiave);
      msg.mostrati.clear();
      vmx::guasto_simulato("VmxGet", "nn", st);
      apri(schede);
      w->show();
      EditorNote* e = schede ? sx : dx;
      EXPECT_EQ(detti(), 1) << "told once";
      const size_t mostrati = msg.mostrati.size();
      EXPECT_TRUE(e->toPlainText().isEmpty());
      EXPECT_TRUE(e->isReadOnly());
      EXPECT_FALSE(e->placeholderText().isEmpty());
      e->setFocus();
      digita(e, "X");
      premi(e, Qt::Key_Delete);
      esci(e);
      EXPECT_EQ(pagina(chiave), stored);

      // Shown again, the page reads.
      if (schede) {
        tab->barra()->setCurrentIndex(1);
        tab->barra()->setCurrentIndex(0);
      } else {
        tab->vai(0, 2);
        tab->vai(0, 1);
      }
      EXPECT_EQ(e->toPlainText(), stored);
      EXPECT_FALSE(e->isReadOnly());
      EXPECT_TRUE(e->placeholderText().isEmpty());
      e->setFocus();
      e->moveCursor(QTextCursor::End);
      digita(e, "X");
      EXPECT_EQ(pagina(chiave), stored + "X");
      premi(e, Qt::Key_Backspace);
      EXPECT_EQ(pagina(chiave), stored);

      // Not read again, then closed.
      if (schede) {
        tab->barra()->setCurrentIndex(1);
        vmx::guasto_simulato("VmxGet", "nn", st);
        tab->barra()->setCurrentIndex(0);
      } else {
        vmx::guasto_simulato("VmxGet", "nn", st, 1);
        tab->vai(0, 2);  // 1002 reads, 1003 does not
        EXPECT_FALSE(sx->isReadOnly());
        EXPECT_TRUE(dx->isReadOnly());
        sx->setFocus();
        sx->moveCursor(QTextCursor::End);
        digita(sx, "Y");
        EXPECT_EQ(pagina("1002"), "testo 1002Y");
        premi(sx, Qt::Key_Backspace);
        digita(dx, "Z");
        EXPECT_EQ(pagina("1003"), "testo 1003");
      }
      EXPECT_TRUE((schede ? sx : dx)->isReadOnly());
      EXPECT_EQ(detti(), 2);
      EXPECT_EQ(msg.mostrati.size(), 2 * mostrati);
      w->close();
      EXPECT_EQ(pagina(chiave), stored);
      EXPECT_EQ(pagina("1003"), "testo 1003");
      w.reset();
      vmx::nessun_guasto();
    }
}

TEST_F(FinestreNote, AFailedPageWriteIsReported) {
  apri(false);
  vmx::guasto_simulato("VmxPut", "", vmx::DISCO);
  dx->setPlainText("persa");
  EXPECT_TRUE(mostrato("1292"));
  EXPECT_EQ(pagina("1001"), "-");
  dx->setPlainText("salvata");
  EXPECT_EQ(pagina("1001"), "salvata");
}

// An archive that refuses every write is reported at the first keystroke
// only; a write that goes through again ends the failure, and the next one
// is reported anew. Both kinds of window alike.
TEST_F(FinestreNote, ARefusingArchiveIsReportedOnceUntilAWriteGoesThrough) {
  for (const bool schede : {false, true}) {
    SCOPED_TRACE(schede ? "NOTES2" : "NOTES");
    msg.mostrati.clear();
    apri(schede);
    w->show();
    EditorNote* e = schede ? sx : dx;
    const QString chiave = schede ? "2000" : "1001";
    e->setFocus();
    auto riporti = [this] {
      int n = 0;
      for (const auto& m : msg.mostrati) n += m.testo.contains("1292") ? 1 : 0;
      return n;
    };
    for (const QChar c : QStringLiteral("nuovo")) {
      vmx::guasto_simulato("VmxPut", "", vmx::DISCO);
      premi(e, Qt::Key_unknown, QString(c));
    }
    EXPECT_EQ(e->toPlainText(), "nuovo");
    EXPECT_EQ(riporti(), 1);
    const auto mostrati = msg.mostrati.size();
    EXPECT_LE(mostrati, 2u);  // the disk's own box and the general one, once
    EXPECT_EQ(pagina(chiave), "-");
    premi(e, Qt::Key_unknown, "!");  // the archive writes again
    EXPECT_EQ(pagina(chiave), "nuovo!");
    EXPECT_EQ(msg.mostrati.size(), mostrati);
    vmx::guasto_simulato("VmxPut", "", vmx::DISCO);
    premi(e, Qt::Key_unknown, "?");
    EXPECT_EQ(riporti(), 2);
    w.reset();
  }
}

// Where a page of the spread has nothing of its own (the left one at page
// 1, the right one at page 10) it is not shown, so nothing is typed there
// for nothing; the windows carry their names as titles.
TEST_F(FinestreNote, APageWithNothingOfItsOwnIsNotShown) {
  apri(false);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Notebook");
  struct Caso {
    int scheda, posizione;
    bool sinistra, destra;
  };
  for (const Caso& c : {Caso{0, 1, false, true}, Caso{0, 2, true, true}, Caso{2, 10, true, false},
                        Caso{1, 0, true, false}, Caso{0, 1, false, true}}) {
    SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.scheda).arg(c.posizione).toStdString());
    tab->vai(c.scheda, c.posizione);
    EXPECT_EQ(sx->isVisible(), c.sinistra);
    EXPECT_EQ(dx->isVisible(), c.destra);
  }
  w.reset();
  apri(true);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Notecards");
  EXPECT_TRUE(sx->isVisible());
}

TEST_F(FinestreNote, AnArchiveNotOpenedLeavesTheEditorsReadOnly) {
  vmx::guasto_simulato("VmxOpen", "nn", vmx::SISTEMA);
  apri(false);
  EXPECT_TRUE(mostrato("1291"));
  EXPECT_TRUE(sx->isReadOnly());
  EXPECT_TRUE(dx->isReadOnly());
  tab->vai(2, 4);
  EXPECT_TRUE(sx->isReadOnly() && dx->isReadOnly());
}

TEST_F(FinestreNote, CardBoxReopensOnTheLastTab) {
  apri(true);
  EXPECT_EQ(tab->scheda(), 0);
  sx->setPlainText("prima");
  EXPECT_EQ(pagina("2000"), "prima");
  tab->barra()->setCurrentIndex(5);
  EXPECT_TRUE(sx->toPlainText().isEmpty());
  EXPECT_FALSE(sx->isReadOnly());
  sx->setPlainText("sesta");
  w->close();
  EXPECT_EQ(note::ultima_scheda_notecards, 5);
  w.reset();
  apri(true);
  EXPECT_EQ(tab->scheda(), 5);
  EXPECT_EQ(sx->toPlainText(), "sesta");
  EXPECT_EQ(pagina("2000"), "prima");
  // The window closes its archive before the working context goes: a
  // handle closed after it would be one no longer open.
  w.reset();
  azzera_contesto();
  EXPECT_EQ(note::ultima_scheda_notecards, 0);
}

TEST_F(FinestreNote, CardBoxTakesTheBackgroundColourOnlyWithoutPicture) {
  param_lettura.colore_sfondo = 0x0000FF;
  param_lettura.immagine_sfondo = 1;
  apri(true);
  EXPECT_NE(tab->palette().color(QPalette::Window), QColor(255, 0, 0));
  w.reset();
  param_lettura.immagine_sfondo = 0;
  apri(true);
  EXPECT_EQ(tab->palette().color(QPalette::Window), QColor(255, 0, 0));
}

TEST_F(FinestreNote, DraggedByItsTabsNeverPastTheScreenCornerAndEscCloses) {
  apri(false);
  w->move(100, 80);
  QWidget* barra = tab->barra();
  mouse(barra, QEvent::MouseButtonPress, QPoint(5, 5));
  mouse(barra, QEvent::MouseButtonRelease, QPoint(25, 15));
  EXPECT_EQ(w->pos(), QPoint(120, 90));
  mouse(barra, QEvent::MouseButtonPress, QPoint(5, 5));
  mouse(barra, QEvent::MouseButtonRelease, QPoint(-500, -500));
  EXPECT_EQ(w->pos(), QPoint(0, 0));
  w->show();
  premi(w.get(), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  // Closed, its archive is closed: typing there stores nothing.
  dx->setPlainText("dopo");
  EXPECT_EQ(pagina("1001"), "-");
}

TEST_F(FinestreNote, SettingsDialogsRewriteTheirSectionAndLayItOnTheWindow) {
  apri(false);
  {
    PARNOTE d(false);
    EXPECT_EQ(d.windowTitle(), "Parametri Notebook");
    for (const char* n : {"colore1_5", "command1_5", "text1_5", "Option1_5", "Option2_5", "Label22", "command8",
                          "command5", "Command6"})
      EXPECT_TRUE(d.findChild<QWidget*>(n)) << n;
    EXPECT_EQ(d.findChild<QLineEdit*>("text1_1")->text(), "Note 1");
    EXPECT_TRUE(d.findChild<QRadioButton*>("Option2_2")->isChecked());  // code 0 opens as "Nero"
    d.findChild<QRadioButton*>("Option1_1")->setChecked(true);
    d.findChild<QLineEdit*>("text1_3")->setText("Clienti");
    PARNOTE::dialogo_colore() = [](QWidget*, QColor& c) {
      c = QColor(10, 20, 30);
      return true;
    };
    d.scegli_colore(0);
    d.findChild<QPushButton*>("command5")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  const RecParamNotes p = param();
  EXPECT_EQ(p.colore_testo_notebook[1], 1);
  EXPECT_EQ(p.colore_testo_notebook[2], 2);
  EXPECT_EQ(p.titolo_scheda_notebook[3], "Clienti");
  EXPECT_EQ(p.colore_copertina, note::valore_colore(QColor(10, 20, 30)));
  EXPECT_EQ(p.titolo_scheda_notecards[8], "Scheda 8");
  EXPECT_EQ(tab->barra()->colore_testo(0), QColor(Qt::white));
  EXPECT_EQ(tab->barra()->tabText(2), "Clienti");
  EXPECT_EQ(tab->palette().color(QPalette::Window), QColor(10, 20, 30));

  {
    PARNOTE d(true);
    EXPECT_EQ(d.windowTitle(), "Parametri Notecards");
    EXPECT_TRUE(d.findChild<QWidget*>("Option20_8"));
    PARNOTE::dialogo_colore() = [](QWidget*, QColor&) { return false; };  // left without a choice
    d.scegli_colore(1);
    d.findChild<QLineEdit*>("text2_1")->setText("Fornitori");
    d.findChild<QPushButton*>("Command6")->click();  // "&Annulla"
    EXPECT_EQ(d.findChild<QPushButton*>("Command6")->text(), "&Annulla");
  }
  EXPECT_EQ(param().titolo_scheda_notecards[1], "Scheda 1");
  EXPECT_EQ(param().titolo_scheda_notebook[3], "Clienti");
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(FinestreNote, AFailedSettingsRewriteKeepsTheDialogOpenWithTheUsersValues) {
  apri(true);
  PARNOTE d(true);
  d.findChild<QLineEdit*>("text2_2")->setText("Banca");
  vmx::guasto_simulato("VmxPut", "", vmx::DISCO);
  d.conferma();
  EXPECT_TRUE(mostrato("1311"));
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.findChild<QLineEdit*>("text2_2")->text(), "Banca");
  EXPECT_EQ(tab->barra()->tabText(1), "Scheda 2");
  d.conferma();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(tab->barra()->tabText(1), "Banca");
}

// A settings dialog whose read fails as it opens (a disk error, a busy
// database) is told, and its OK never stores what the rows show over the
// saved settings: it reads them again and shows them; only then does OK
// store.
TEST_F(FinestreNote, SettingsThatCouldNotBeReadAreNeverStoredOver) {
  for (const bool schede : {false, true})
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << schede << " " << st);
      RecParamNotes salvato = note::param_notes_forniti();
      salvato.titolo_scheda_notebook[1] = "Clienti";
      salvato.titolo_scheda_notecards[1] = "Fornitori";
      scrivi_param(salvato);
      parnot_lettura = RecParamNotes{};
      const char* campo = schede ? "text2_1" : "text1_1";
      const QString titolo = schede ? "Fornitori" : "Clienti";
      msg.mostrati.clear();
      vmx::guasto_simulato("VmxGet", "parnot", st);
      PARNOTE d(schede);
      EXPECT_FALSE(msg.mostrati.empty()) << "told at opening";
      EXPECT_TRUE(d.findChild<QLineEdit*>(campo)->text().isEmpty());

      // OK with the read failing again: told once more, nothing stored.
      msg.mostrati.clear();
      msg.beeps = 0;
      vmx::guasto_simulato("VmxGet", "parnot", st);
      d.findChild<QPushButton*>("command5")->click();
      EXPECT_FALSE(msg.mostrati.empty());
      EXPECT_EQ(msg.beeps, 1);
      EXPECT_NE(d.result(), QDialog::Accepted);
      EXPECT_EQ(param().titolo_scheda_notebook[1], "Clienti");
      EXPECT_EQ(param().titolo_scheda_notecards[1], "Fornitori");

      // OK with a good read: shown, still nothing stored; the next OK stores.
      msg.mostrati.clear();
      d.findChild<QPushButton*>("command5")->click();
      EXPECT_TRUE(msg.mostrati.empty());
      EXPECT_NE(d.result(), QDialog::Accepted);
      EXPECT_EQ(d.findChild<QLineEdit*>(campo)->text(), titolo);
      d.findChild<QLineEdit*>(campo)->setText("Banca");
      d.findChild<QPushButton*>("command5")->click();
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_EQ(schede ? param().titolo_scheda_notecards[1] : param().titolo_scheda_notebook[1], "Banca");
      EXPECT_EQ(schede ? param().titolo_scheda_notebook[1] : param().titolo_scheda_notecards[1],
                schede ? "Clienti" : "Fornitori");
      EXPECT_TRUE(msg.mostrati.empty());
    }
}

TEST_F(FinestreNote, PopupFontActsOnTheNamedEditorAndKeepsTheDialogsLastValues) {
  registra_finestre_office();
  apri(false);
  tab->vai(0, 2);
  dx->setPlainText("grassetto tondo");
  QTextCursor c(dx->document());
  c.setPosition(0);
  c.setPosition(9, QTextCursor::KeepAnchor);
  QTextCharFormat g;
  g.setFontWeight(QFont::Bold);
  c.mergeCharFormat(g);
  c.setPosition(0);
  c.setPosition(15, QTextCursor::KeepAnchor);  // bold and plain mixed
  dx->setTextCursor(c);

  int visto = -1;
  EditorNote::dialogo_carattere() = [&visto](QWidget*, QTextCharFormat& f) {
    visto = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : 0;
    f.setFontWeight(QFont::Bold);
    f.setFontItalic(true);
    return true;
  };
  editor_note_attivo = 2;
  esegui_comando_popup("pop7e");
  EXPECT_EQ(visto, 0);  // mixed: the dialog's own value
  QTextCursor k(dx->document());
  k.setPosition(12);
  EXPECT_TRUE(k.charFormat().fontItalic());
  EXPECT_EQ(k.charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(pagina("1003").startsWith("grassetto"));

  // A second use on a mixed selection starts from the values last confirmed;
  // a cancelled dialog changes nothing.
  c.setPosition(0);
  c.setPosition(15, QTextCursor::KeepAnchor);
  QTextCharFormat piano;
  piano.setFontWeight(QFont::Normal);
  c.mergeCharFormat(piano);
  c.setPosition(0);
  c.setPosition(3, QTextCursor::KeepAnchor);
  c.mergeCharFormat(g);
  c.setPosition(0);
  c.setPosition(15, QTextCursor::KeepAnchor);
  dx->setTextCursor(c);
  EditorNote::dialogo_carattere() = [&visto](QWidget*, QTextCharFormat& f) {
    visto = f.fontWeight();
    return false;
  };
  esegui_comando_popup("pop7e");
  EXPECT_EQ(visto, QFont::Bold);
  k.setPosition(12);
  EXPECT_EQ(k.charFormat().fontWeight(), QFont::Normal);

  // Another value of editor_note_attivo does nothing.
  visto = -1;
  editor_note_attivo = 3;  // NOTES2 is not open
  esegui_comando_popup("pop7e");
  EXPECT_EQ(visto, -1);
}

TEST_F(FinestreNote, PopupPrintSendsTheNamedEditorAloneToThePrinter) {
  registra_finestre_office();
  StampanteRegistrata stampante;
  apri(true);
  sx->setPlainText("Riga della scheda");
  editor_note_attivo = 3;
  esegui_comando_popup("pop7f");
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  const auto& p = stampante.registro.pagine[0];
  EXPECT_TRUE(p.righe.join("").trimmed().isEmpty());  // no heading, date or title
  EXPECT_EQ(p.testi_posizionati.join("|"), "Riga della scheda");
}

}  // namespace
}  // namespace tarvo::test
