#include "office/finestre/agenda.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/agenda.h"
#include "office/agenda.h"
#include "parties/finestre/editor_note.h"
#include "office/finestre/registra.h"
#include "platform/recman/vmx.h"
#include "printing/icone.h"
#include "shell/registro_finestre.h"
#include "support/scripted.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

class FinestraAgenda : public ::testing::Test {
 protected:
  void SetUp() override {
    nome_utente = "amministratore";
    ASSERT_TRUE(agenda::crea_archivio_agenda());
    w = std::make_unique<AGENDA>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    calendario = w->findChild<QCalendarWidget*>("CSCalendar1");
    editor = w->findChild<EditorNote*>("RichTextBox1");
    ASSERT_TRUE(calendario && editor);
  }
  void TearDown() override {
    w.reset();
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }
  // The stored note of a day, read on a handle of the test's own.
  static QString nota(const QDate& d) {
    const bool aperto = han_gg != 0;
    if (!aperto) agenda::apri_agenda();
    RecAgenda r;
    EXPECT_FALSE(agenda::leggi_nota(agenda::seriale_giorno(d), r).fallita());
    if (!aperto) agenda::chiudi_agenda();
    return r.testo;
  }
  void scrivi(const QString& t) {
    editor->setFocus();
    editor->setPlainText(t);
  }
  QToolButton* pulsante(const char* n) const { return w->findChild<QToolButton*>(n); }

  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  std::unique_ptr<AGENDA> w;
  QCalendarWidget* calendario = nullptr;
  EditorNote* editor = nullptr;
};

TEST_F(FinestraAgenda, OpensOnTodayWithItsControls) {
  registra_finestre_office();
  EXPECT_TRUE(finestra_registrata("AGENDA"));
  EXPECT_EQ(w->windowTitle(), "Agenda");
  for (const char* n : {"CSCalendar1", "HPScroll", "RichTextBox1", "text1", "XPButton201", "XPButton202",
                        "XPButton204", "XPButton203", "XPButton207", "XPButton206", "XPButton2012", "XPButton2013",
                        "Command1"})
    EXPECT_TRUE(w->findChild<QWidget*>(n)) << n;
  EXPECT_EQ(calendario->selectedDate(), QDate(2026, 6, 15));
  EXPECT_EQ(w->findChild<QScrollBar*>("HPScroll")->value(), agenda::seriale_giorno(QDate(2026, 6, 15)));
  EXPECT_EQ(pulsante("XPButton207")->toolTip(), "Data odierna");
  EXPECT_EQ(w->findChild<QLineEdit*>("text1")->placeholderText(), "Testo da ricercare");
  EXPECT_TRUE(msg.mostrati.empty());
}

// The picture buttons show what they do: the alignment buttons the lines of
// their alignment, not the arrows of the day buttons; "Stampa" a printer,
// not a disk.
TEST_F(FinestraAgenda, PictureButtonsShowWhatTheyDo) {
  auto immagine = [](const QIcon& i) { return i.pixmap(QSize(20, 20)).toImage(); };
  const struct {
    const char* pulsante;
    const char* tema;
    IconaDisegnata disegno;
    QStyle::StandardPixmap sbagliata;
  } casi[] = {
      {"XPButton201", "format-justify-left", IconaDisegnata::AllineaSinistra, QStyle::SP_ArrowLeft},
      {"XPButton202", "format-justify-center", IconaDisegnata::Centra, QStyle::SP_TitleBarShadeButton},
      {"XPButton204", "format-justify-right", IconaDisegnata::AllineaDestra, QStyle::SP_ArrowRight},
      {"XPButton206", "document-print", IconaDisegnata::Stampa, QStyle::SP_DialogSaveButton},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.pulsante);
    QToolButton* b = pulsante(c.pulsante);
    ASSERT_TRUE(b);
    EXPECT_EQ(immagine(b->icon()), immagine(icona_o_disegnata(c.tema, c.disegno)));
    EXPECT_NE(immagine(b->icon()), immagine(w->style()->standardIcon(c.sbagliata)));
  }
}

TEST_F(FinestraAgenda, NotesFollowTheirDayAndLoadingWritesNothing) {
  scrivi("Dentista");
  EXPECT_EQ(nota(QDate(2026, 6, 15)), "Dentista");
  calendario->setSelectedDate(QDate(2026, 6, 16));  // the old day was stored before
  EXPECT_EQ(editor->toPlainText(), "");
  EXPECT_EQ(nota(QDate(2026, 6, 16)), "");
  scrivi("Banca");
  EXPECT_EQ(nota(QDate(2026, 6, 16)), "Banca");
  EXPECT_EQ(nota(QDate(2026, 6, 15)), "Dentista");

  // Showing days, with or without a note, writes nothing: a write would fail.
  vmx::guasto_simulato("VmxPut", "gg", vmx::DISCO);
  calendario->setSelectedDate(QDate(2026, 6, 15));
  EXPECT_EQ(editor->toPlainText(), "Dentista");
  w->findChild<QScrollBar*>("HPScroll")->setValue(agenda::seriale_giorno(QDate(2026, 7, 1)));
  EXPECT_EQ(calendario->selectedDate(), QDate(2026, 7, 1));
  EXPECT_TRUE(msg.mostrati.empty());
  vmx::nessun_guasto();

  // Emptied, the note stays empty.
  calendario->setSelectedDate(QDate(2026, 6, 15));
  scrivi("");
  calendario->setSelectedDate(QDate(2026, 6, 16));
  calendario->setSelectedDate(QDate(2026, 6, 15));
  EXPECT_EQ(editor->toPlainText(), "");

  // Closing stores the note.
  scrivi("Ultima");
  w->close();
  EXPECT_EQ(nota(QDate(2026, 6, 15)), "Ultima");
}

// A day whose note cannot be read as it is shown (a damaged page, a
// database held by another station) is told once, shows so, empty and
// read-only, and nothing is stored over it: not at a key, an alignment, a
// focus-out, a print or the close. Picking the day again reads it and it
// is edited again.
TEST_F(FinestraAgenda, ADayNotReadIsNeverStoredOver) {
  const QDate giorno(2026, 6, 16);
  calendario->setSelectedDate(giorno);
  scrivi("Dentista");
  calendario->setSelectedDate(QDate(2026, 6, 15));
  ASSERT_EQ(nota(giorno), "Dentista");
  // The failure told under the agenda, once.
  auto detti = [this] {
    int n = 0;
    for (const auto& m : msg.mostrati) n += m.testo.contains("Posizione:  1295") ? 1 : 0;
    return n;
  };
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(st);
    calendario->setSelectedDate(QDate(2026, 6, 15));
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "gg", st);
    calendario->setSelectedDate(giorno);
    EXPECT_EQ(detti(), 1);
    const size_t mostrati = msg.mostrati.size();
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_FALSE(editor->placeholderText().isEmpty());
    entra(editor);
    digita(editor, "X");
    premi(editor, Qt::Key_Delete);
    pulsante("XPButton202")->click();
    esci(editor);
    EXPECT_EQ(nota(giorno), "Dentista");
    EXPECT_EQ(msg.mostrati.size(), mostrati);
    const int beeps = msg.beeps;
    pulsante("XPButton206")->click();  // no empty page printed for it
    EXPECT_EQ(msg.mostrati.size(), mostrati + 1);
    EXPECT_EQ(msg.beeps, beeps + 1);
    EXPECT_EQ(nota(giorno), "Dentista");

    // Picked again, the day reads: shown and edited again.
    calendario->setSelectedDate(QDate(2026, 6, 15));
    calendario->setSelectedDate(giorno);
    EXPECT_EQ(editor->toPlainText(), "Dentista");
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_TRUE(editor->placeholderText().isEmpty());
    entra(editor);
    editor->moveCursor(QTextCursor::End);
    digita(editor, "X");
    EXPECT_EQ(nota(giorno), "DentistaX");
    scrivi("Dentista");
    EXPECT_EQ(msg.mostrati.size(), mostrati + 1);
  }

  // The close of a window whose day could not be read as it opened.
  w->close();
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(st);
    orologio.istante = QDateTime(giorno, QTime(9, 0));
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "gg", st);
    AGENDA altra;  // the day of the clock, read as the window opens
    altra.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* e = altra.findChild<EditorNote*>("RichTextBox1");
    EXPECT_EQ(detti(), 1);
    EXPECT_TRUE(e->isReadOnly());
    entra(e);
    digita(e, "Y");
    altra.close();
    EXPECT_EQ(nota(giorno), "Dentista");
  }
}

// An agenda that would not open is told once, at its open: no day is read,
// none is told again as it is picked, and nothing can be typed.
TEST_F(FinestraAgenda, AnAgendaNotOpenedIsToldOnceAndStaysReadOnly) {
  w->close();
  w.reset();
  ASSERT_EQ(han_gg, 0);
  msg.mostrati.clear();
  vmx::guasto_simulato("VmxOpen", "gg", vmx::DISCO);
  w = std::make_unique<AGENDA>();
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  calendario = w->findChild<QCalendarWidget*>("CSCalendar1");
  editor = w->findChild<EditorNote*>("RichTextBox1");
  calendario->setSelectedDate(QDate(2026, 6, 16));
  calendario->setSelectedDate(QDate(2026, 6, 17));
  int aperture = 0, letture = 0;
  for (const auto& m : msg.mostrati) {
    aperture += m.testo.contains("Posizione:  1291") ? 1 : 0;
    letture += m.testo.contains("Posizione:  1295") ? 1 : 0;
  }
  EXPECT_EQ(aperture, 1);
  EXPECT_EQ(letture, 0);
  EXPECT_TRUE(editor->isReadOnly());
}

TEST_F(FinestraAgenda, SearchMovesToTheHitAndSaysWhenThereIsNone) {
  scrivi("niente");
  calendario->setSelectedDate(QDate(2026, 6, 20));
  scrivi("Chiamare Rossi");
  pulsante("XPButton207")->click();
  EXPECT_EQ(calendario->selectedDate(), QDate(2026, 6, 15));
  auto* testo = w->findChild<QLineEdit*>("text1");
  testo->setText("ROSSI");
  pulsante("XPButton2012")->click();
  EXPECT_EQ(calendario->selectedDate(), QDate(2026, 6, 20));
  EXPECT_EQ(editor->textCursor().selectedText(), "Rossi");
  EXPECT_EQ(w->giorno_corrente(), agenda::seriale_giorno(QDate(2026, 6, 20)));
  pulsante("XPButton2012")->click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Fine ricerca");
  EXPECT_EQ(msg.mostrati[0].stile, 64);
  EXPECT_EQ(msg.mostrati[0].titolo, "Agenda");
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(calendario->selectedDate(), QDate(2026, 6, 20));
  EXPECT_EQ(nota(QDate(2026, 6, 20)), "Chiamare Rossi");
}

TEST_F(FinestraAgenda, CancelledFontDialogChangesNothing) {
  scrivi("Grassetto");
  editor->selectAll();
  EditorNote::dialogo_carattere() = [](QWidget*, QTextCharFormat&) { return false; };
  const QString prima = editor->rtf();
  pulsante("XPButton203")->click();
  EXPECT_EQ(editor->rtf(), prima);
  EditorNote::dialogo_carattere() = [](QWidget*, QTextCharFormat& f) {
    f.setFontWeight(QFont::Bold);
    return true;
  };
  pulsante("XPButton203")->click();
  EXPECT_NE(editor->rtf(), prima);
  EXPECT_TRUE(editor->rtf().contains("\\b"));
  EditorNote::dialogo_carattere() = nullptr;
}

}  // namespace
}  // namespace tarvo::test
