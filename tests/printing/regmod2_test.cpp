/*
 * Drives the REGMOD2 window through its own widgets and slots, then checks what it shows, stores,
 * draws and prints. The fixture feeds it fonts, pictures and colours from test data, so no real
 * dialog or printer list is involved. Layouts travel from the widgets into the window's project,
 * from there to the stored tables and back, and also through the preview into a PDF or a recording
 * printer. Answers to message boxes are queued before the click that asks, and storage faults are
 * set just before the read they must break and lifted right after it.
 */
#include "printing/regmod2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"
#include "printing/comandi_stampa.h"
#include "printing/documenti/ambiente_stampa.h"
#include "printing/documenti/archivio_grafico.h"
#include "support/pdf.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// Owns one window per test, together with the data its platform hooks serve. The hooks read
// immagini and colori when they are called, not when the window is built, so a test may fill them
// at any point before the click that needs them.
class FinestraRegmod2 : public ArchiviStampa {
 protected:
  void SetUp() override {
    ArchiviStampa::SetUp();
    // Set before the window is built, because its font and size combos already show Arial and 11
    // when it opens.
    param_lettura.carattere_stampa = QStringLiteral("Arial");
    param_lettura.dimensione_carattere = 11;
    PiattaformaRegmod2& p = piattaforma_regmod2();
    p.caratteri_stampante = [] { return QStringList{"Arial", "Courier New", "DejaVu Sans"}; };
    p.elenco_immagini = [this] { return immagini; };
    // Each call takes the next colour off the front of the queue. An empty queue stands for a
    // cancelled dialog, so a test queues exactly as many colours as it means to choose.
    p.scegli_colore = [this](uint32_t, QWidget*) -> std::optional<uint32_t> {
      if (colori.empty()) return std::nullopt;
      const uint32_t c = colori.front();
      colori.erase(colori.begin());
      return c;
    };
    w = std::make_unique<REGMOD2>();
    // The unique_ptr owns the window. If closing it also deleted it, the check after the exit
    // question would read a dead object and the reset in TearDown would free it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  // The window goes first, while its hooks still work. The hooks are then put back because they
  // capture this fixture, which is about to be destroyed.
  void TearDown() override {
    w.reset();
    ripristina_piattaforma_regmod2();
    ArchiviStampa::TearDown();
  }

  // Finds a child by object name at any depth. A missing name is recorded as a failure but does
  // not stop the test, so the caller still receives the null pointer.
  template <class T> T* c(const char* nome) {
    T* x = w->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(x, nullptr) << nome;
    return x;
  }
  static void scrivi(QLineEdit* e, const QString& t) { e->setText(t); }
  // Selects the entry whose text ends with the given code, such as "[048]". The loop doesn't stop
  // at a match, so the last one wins; with no match the selection stays as it was.
  void codice(QComboBox* lista, const char* codice) {
    for (int i = 0; i < lista->count(); ++i)
      if (lista->itemText(i).endsWith(QLatin1String(codice))) lista->setCurrentIndex(i);
  }

  // A box, a second box of free text in the tail, a line and two columns,
  // entered as the user does.
  void disegna_prova() {
    scrivi(w->text1, QStringLiteral("1"));
    scrivi(w->Text2, QStringLiteral("1,5"));
    scrivi(w->text3, QStringLiteral("8"));
    scrivi(w->text33, QStringLiteral("1"));
    codice(w->Combo100, "[001]");
    w->combo3->setCurrentText(QStringLiteral("Tutti"));
    w->Check1->setChecked(true);
    // Queued before the click, which takes it at once; it is the colour Label5 must show again
    // after reopening.
    colori = {0x0000FF};
    w->command8->click();
    w->Command5->click();
    // Storing an element moves the spin on to the next slot, so the entries that follow need not
    // choose one: after slot 1 it stands at 2.
    EXPECT_EQ(w->CSSpin1->value(), 2);

    w->Option4->setChecked(true);
    w->Option6->click();
    scrivi(w->text1, QStringLiteral("10"));
    scrivi(w->Text2, QStringLiteral("25"));
    scrivi(w->text3, QStringLiteral("6"));
    scrivi(w->text100, QStringLiteral("Grazie"));
    w->Combo4->setCurrentText(QStringLiteral("Destra"));
    w->Command5->click();

    w->Option2->click();
    scrivi(w->text11, QStringLiteral("1"));
    scrivi(w->text13, QStringLiteral("20"));
    scrivi(w->text12, QStringLiteral("4"));
    scrivi(w->text14, QStringLiteral("4"));
    scrivi(w->text15, QStringLiteral("0,5"));
    w->Command5->click();
    // Three elements are stored by now, in slots 1 to 3, so the spin waits at 4.
    EXPECT_EQ(w->CSSpin1->value(), 4);

    scrivi(w->text51, QStringLiteral("5"));
    scrivi(w->text52, QStringLiteral("2"));
    // Setting text from code moves no focus, so the handler is called by hand. It takes the column
    // count into the window and adjusts the upper limit of CSSpin2, which has to reach column 2
    // below.
    w->text52_LostFocus();
    scrivi(w->text53, QStringLiteral("1"));
    scrivi(w->text54, QStringLiteral("6"));
    w->Combo8->setCurrentText(QStringLiteral("Tutti"));
    scrivi(w->text55, QStringLiteral("12"));
    codice(w->Combo6, "[048]");
    w->Command7->click();
    EXPECT_EQ(w->CSSpin2->value(), 2);
    scrivi(w->text55, QStringLiteral("4"));
    w->Option7->click();
    scrivi(w->text56, QStringLiteral("pz"));
    w->Command7->click();
  }

  // Writes the document the preview holds at this moment and returns its path. Callers redraw with
  // Command16_click first, or the PDF would not show the current project.
  QString pdf(const QString& nome) {
    const QString percorso = cartella.filePath(nome);
    auto dest = stampa::destinazione_pdf(percorso);
    EXPECT_TRUE(stampa::invia_documento(w->anteprima().documento(), *dest));
    return percorso;
  }

  QStringList immagini;
  std::vector<uint32_t> colori;
  QTemporaryDir cartella;
  std::unique_ptr<REGMOD2> w;
};

TEST_F(FinestraRegmod2, OpensWithItsControlsAndDefaults) {
  // Lookup by name is case sensitive, so the mixed spelling, "text1" beside "Text2", has to match
  // the object names exactly.
  for (const char* nome : {"TabPro1", "Command12", "Command13", "Command19", "Command14", "Label39", "Combo5",
                           "CSSpin1", "Label13", "Option1", "Option2", "Option3", "Option4", "text1", "Text2",
                           "text3", "text33", "Combo1", "combo2", "Check1", "Check2", "Check3", "Label5", "command8",
                           "combo3", "Combo4", "Label9", "command1", "Label10", "Command2", "Option5", "Option6",
                           "Combo100", "label100", "text100", "Check4", "combo250", "text11", "text13", "text12",
                           "text14", "text15", "Label11", "command4", "Command5", "command6", "text51", "text52",
                           "text53", "text54", "Combo8", "Label18", "command10", "CSSpin2", "text55", "Combo10",
                           "Combo9", "Check8", "Check7", "Check6", "Label21", "Command11", "Combo7", "Label17",
                           "Command9", "Option8", "Option7", "Combo6", "Label16", "text56", "Command7", "VS",
                           "Command15", "Command16", "Command17"})
    EXPECT_NE(w->findChild<QWidget*>(QLatin1String(nome)), nullptr) << nome;
  EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("Command18")), nullptr) << "no button recreates the files";
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione modulo (Tipo 2)"));
  // Four radio buttons can be checked together only because they belong to separate exclusive
  // groups; each is its group's default.
  EXPECT_TRUE(w->Option1->isChecked() && w->Option3->isChecked() && w->Option5->isChecked() &&
              w->Option8->isChecked());
  EXPECT_FALSE(w->text11->isEnabled()) << "the line's fields wait for \"Linea\"";
  EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Arial"));
  EXPECT_EQ(w->combo2->currentText(), QStringLiteral("11"));
  EXPECT_EQ(w->combo3->currentText(), QStringLiteral("Nessuno"));
  EXPECT_EQ(w->Combo8->currentText(), QStringLiteral("Nessuno"));
  EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("Sinistra"));
  EXPECT_EQ(w->Combo100->count(), 139);
  EXPECT_TRUE(w->Combo100->currentText().endsWith(QStringLiteral("[001]")));
  EXPECT_EQ(w->Label5->colore(), 0u);
  EXPECT_EQ(w->Label10->colore(), 0xFFFFFFu);
  EXPECT_EQ(w->Label17->colore(), 0xFFFFFFu);
  EXPECT_EQ(w->combo250->currentIndex(), -1);
  EXPECT_EQ(w->CSSpin1->value(), 1);
  EXPECT_EQ(w->CSSpin2->value(), 1);
  EXPECT_EQ(w->TabPro1->currentIndex(), 0);
}

TEST_F(FinestraRegmod2, ALayoutDrawnSavedAndReopenedGivesTheSameElementsAndTheSamePdf) {
  if (!strumento_presente(QStringLiteral("pdftotext")) || !strumento_presente(QStringLiteral("pdftoppm")))
    GTEST_SKIP() << "pdftotext or pdftoppm missing";
  disegna_prova();
  w->Command16_click();
  const QString prima = pdf(QStringLiteral("prima.pdf"));
  // Copied before saving, because a successful save empties the window and the drawn layout could
  // no longer be read from it.
  const ModuloGrafico disegnato = w->progetto().modulo(CampiTestata{});

  w->Combo5->setEditText(QStringLiteral("Fattura nuova"));
  w->Command12_click();
  EXPECT_NE(w->Combo5->findText(QStringLiteral("Fattura nuova")), -1);
  // The save has cleared the name, the column count and the slots. What appears after reopening
  // can therefore come only from storage, not from leftovers in the widgets.
  EXPECT_EQ(w->Combo5->currentText(), QString());
  EXPECT_EQ(w->text52->text(), QStringLiteral("1"));
  EXPECT_EQ(w->progetto().elemento(1).tipo, SLOT_LIBERO);

  w->Combo5->setEditText(QStringLiteral("Fattura nuova"));
  w->Combo5_LostFocus();
  EXPECT_EQ(w->text51->text(), QStringLiteral("5"));
  EXPECT_EQ(w->text52->text(), QStringLiteral("2"));
  EXPECT_EQ(w->CSSpin2->maximum(), 2);
  EXPECT_EQ(w->Combo8->currentText(), QStringLiteral("Tutti"));
  EXPECT_EQ(w->text1->text(), QStringLiteral("1")) << "element 1 shown";
  EXPECT_EQ(w->Text2->text(), QStringLiteral("1,5"));
  EXPECT_EQ(w->Label5->colore(), 0x0000FFu);
  EXPECT_TRUE(w->Check1->isChecked());
  EXPECT_EQ(w->text55->text(), QStringLiteral("12")) << "column 1 shown";
  EXPECT_TRUE(w->Combo6->currentText().endsWith(QStringLiteral("[048]")));

  const ModuloGrafico riletto = w->progetto().modulo(CampiTestata{});
  // Fatal on a mismatch, since the loop below indexes both lists by the same position.
  ASSERT_EQ(riletto.elementi.size(), disegnato.elementi.size());
  for (size_t i = 0; i < riletto.elementi.size(); ++i) {
    SCOPED_TRACE(i);
    const RecModulo2Campo &a = disegnato.elementi[i], &b = riletto.elementi[i];
    EXPECT_EQ(a.tipo, b.tipo);
    EXPECT_EQ(a.sezione, b.sezione);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.larghezza, b.larghezza);
    EXPECT_EQ(a.codice_campo, b.codice_campo);
    EXPECT_EQ(a.testo, b.testo);
    EXPECT_EQ(a.colore, b.colore);
    EXPECT_EQ(a.linea_x2, b.linea_x2);
    EXPECT_EQ(a.spessore, b.spessore);
  }
  // Columns are numbered from 1, so entry 0 is left out of the comparison.
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(riletto.colonne[size_t(k)].larghezza, disegnato.colonne[size_t(k)].larghezza);
    EXPECT_EQ(riletto.colonne[size_t(k)].testo, disegnato.colonne[size_t(k)].testo);
  }

  w->Command16_click();
  const QString dopo = pdf(QStringLiteral("dopo.pdf"));
  const QString testo = testo_pdf(prima);
  // This drawing prints the field's code, unlike the one made by switching to the preview tab,
  // which puts asterisks in its place.
  EXPECT_TRUE(testo.contains(QStringLiteral("[001]"))) << testo.toStdString();
  EXPECT_TRUE(testo.contains(QStringLiteral("Grazie")));
  EXPECT_EQ(testo_pdf(dopo), testo);
  // Equal text would not reveal a moved line or a changed colour, so the first pages are compared
  // pixel by pixel as well.
  EXPECT_EQ(pixel_diversi(pagina_pdf(prima, 1), pagina_pdf(dopo, 1)), 0);
}

// A stored layout whose third element cannot be read as its name is left:
// the window loads nothing, and "Registra" under that name refuses, so the
// element it did not read is never deleted.
TEST_F(FinestraRegmod2, ALayoutNotReadWholeIsNotSavedOver) {
  ModuloGrafico m;
  m.testata.righe = 5;
  m.testata.colonne = 1;
  for (int i = 1; i <= 4; ++i) {
    RecModulo2Campo e;
    e.tipo = 1;
    e.sezione = 1;
    e.y = i;
    e.larghezza = 5;
    e.contenuto = 2;
    e.testo = QStringLiteral("e%1").arg(i);
    m.elementi.push_back(e);
  }
  ASSERT_EQ(registra_modulo2(QStringLiteral("Quattro"), m), EsitoModulo2::Registrato);
  w->Combo5->setEditText(QStringLiteral("Quattro"));
  // The count lets two reads of the element table succeed and makes the third fail, so the load
  // breaks off with elements 1 and 2 already read.
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("modulo2c"), vmx::DISCO, 2);
  w->Combo5_LostFocus();
  // Lifted before saving, so the refusal below can come only from the window remembering the
  // incomplete load, not from a storage error during the save.
  vmx::nessun_guasto();
  EXPECT_EQ(w->progetto().elemento(1).tipo, SLOT_LIBERO) << "nothing loaded";
  msg.rispondi(6);  // Yes, were the overwrite asked
  w->Command12_click();
  // The refusal comes without a question, which would leave the Yes queued; dropping it keeps it
  // from answering a later one.
  msg.risposte.clear();
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.startsWith(QStringLiteral("Il modulo Quattro non è stato letto per intero")));
  ModuloGrafico letto;
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Quattro"), letto), LetturaModulo2::Letto);
  EXPECT_EQ(letto.elementi.size(), 4u);

  // Read whole as it is left again, it is the window's to save.
  w->Combo5_LostFocus();
  // Element 3 is the one whose read failed before. The refused save left the name in the combo, so
  // leaving the field again is enough to reload.
  EXPECT_EQ(w->progetto().elemento(3).testo, QStringLiteral("e3"));
  msg.rispondi(6);
  w->Command12_click();
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Quattro"), letto), LetturaModulo2::Letto);
  EXPECT_EQ(letto.elementi.size(), 4u);
}

// A list of names that cannot be read whole (its walk failing at its first
// read or further on, a disk error or a busy database) is told and offers no
// name, never a part of them.
TEST_F(FinestraRegmod2, ANameListCutShortIsToldAndNotOffered) {
  ModuloGrafico g;
  g.testata.righe = 5;
  g.testata.colonne = 1;
  for (const char* n : {"A", "B", "C"}) ASSERT_EQ(registra_modulo2(QLatin1String(n), g), EsitoModulo2::Registrato);
  // Four cases: with 0 the first read fails, with 2 two of the three names are read before the
  // failure. A window keeping what it had read would offer 2 names in the second case, not 0.
  for (const int dopo : {0, 2})
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << dopo << " " << st);
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("modulo2"), st, dopo);
      // The list is filled while the window is being built, so each case needs a new window and
      // the fault has to be in place beforehand.
      w = std::make_unique<REGMOD2>();
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty()) << "told";
      EXPECT_EQ(c<QComboBox>("Combo5")->count(), 0);
    }
  w = std::make_unique<REGMOD2>();
  // With no fault all three names return, which shows the empty lists came from the failed reads
  // and not from missing layouts.
  EXPECT_EQ(c<QComboBox>("Combo5")->count(), 3);
}

TEST_F(FinestraRegmod2, HeaderFieldsAreKeptWithinTheirBounds) {
  w->text52->setText(QStringLiteral("45"));
  w->text52_LostFocus();
  // Values out of range are pulled to the nearest bound, 45 to 30 columns and 0 to 1 row, with one
  // beep for each correction.
  EXPECT_EQ(w->text52->text(), QStringLiteral("30"));
  EXPECT_EQ(w->CSSpin2->maximum(), 30);
  w->text51->setText(QStringLiteral("0"));
  w->text51_LostFocus();
  EXPECT_EQ(w->text51->text(), QStringLiteral("1"));
  EXPECT_EQ(msg.beeps, 2);
  w->text51->setText(QStringLiteral("12"));
  w->text51_LostFocus();
  // 12 is within range, so it is accepted silently and the count stays at 2.
  EXPECT_EQ(msg.beeps, 2);
}

TEST_F(FinestraRegmod2, DeletingAnElementAsksAndTheSpinSkipsIt) {
  // Each element's first field holds its own slot number, so text1 later tells which element is
  // really on show.
  for (int n = 1; n <= 6; ++n) {
    w->text1->setText(QString::number(n));
    w->Command5->click();
  }
  w->CSSpin1->setValue(5);
  msg.rispondi(RISPOSTA_NO);
  w->command6->click();
  EXPECT_EQ(w->CSSpin1->value(), 5);
  msg.rispondi(RISPOSTA_SI);
  w->command6->click();
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[1].testo, QStringLiteral("Eliminare il campo 5 ?"));
  // After No the spin stays on 5. After Yes slot 5 is free and the spin moves to 6; one step down
  // then passes over 5 and lands on 4, with the fields and Label13 following.
  EXPECT_EQ(w->CSSpin1->value(), 6);
  w->CSSpin1->stepDown();
  EXPECT_EQ(w->CSSpin1->value(), 4);
  EXPECT_EQ(w->text1->text(), QStringLiteral("4"));
  EXPECT_EQ(w->Label13->text(), QStringLiteral("4"));
}

TEST_F(FinestraRegmod2, ColoursPicturesAndTheExitQuestion) {
  colori = {0x00FF00};
  w->command1->click();
  EXPECT_EQ(w->Label9->colore(), 0x00FF00u);
  // The queue held one colour and the first click used it, so this click gets none and the label
  // must keep its colour.
  w->command1->click();  // cancelled
  EXPECT_EQ(w->Label9->colore(), 0x00FF00u);

  immagini = {QStringLiteral("logo.bmp"), QStringLiteral("firma.jpg")};
  // Ticking the box is what fills the list: the pictures were set after the window was built.
  w->Check4->setChecked(true);
  EXPECT_EQ(w->combo250->count(), 2);
  w->combo250->setCurrentIndex(1);
  QKeyEvent canc(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // sendEvent delivers at once and doesn't take ownership, so an event on the stack is fine.
  QApplication::sendEvent(w->combo250, &canc);
  EXPECT_EQ(w->combo250->currentIndex(), -1);

  // A window never shown already counts as not visible, so without this the last check would pass
  // even if the exit did nothing.
  w->show();
  msg.rispondi(RISPOSTA_NO);
  w->Command14->click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("Uscire dalla registrazione moduli di stampa?"));
  msg.rispondi(RISPOSTA_SI);
  w->Command14->click();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(FinestraRegmod2, TheAnteprimaTabDrawsWithPlaceholders) {
  codice(w->Combo100, "[001]");
  w->text3->setText(QStringLiteral("8"));
  w->Command5->click();
  w->TabPro1->setCurrentIndex(2);
  ASSERT_EQ(w->anteprima().numero_pagine(), 1);
  std::vector<stampa::Passo> appoggio;
  QStringList testi;
  for (const auto& s : stampa::passi_pagina(w->anteprima().documento().pagine.front(), appoggio))
    if (s.tipo == stampa::TipoPasso::Testo) testi << s.testo;
  // Comparing the whole list also proves that the element gives the page's only text step; steps
  // of other kinds are ignored.
  EXPECT_EQ(testi, QStringList{QString(40, QLatin1Char('*'))});
}

// "S&tampa" with no printer set up says so and prints nothing; with a
// printer the drawing goes to it.
TEST_F(FinestraRegmod2, PrintWithoutAPrinterIsSaid) {
  codice(w->Combo100, "[001]");
  w->text3->setText(QStringLiteral("8"));
  w->Command5->click();
  w->TabPro1->setCurrentIndex(2);
  stampa::RegistroPagine registro;
  bool c_e = false;
  // The factory reads c_e at each call, so the same one plays both cases: a null destination means
  // no printer, and flipping the flag makes one appear.
  stampa::imposta_fabbrica_stampante([&](QPrinter*) -> std::unique_ptr<stampa::Destinazione> {
    if (!c_e) return nullptr;
    // The window's print job owns and destroys the destination it receives, while the counts must
    // still be readable afterwards. This wrapper therefore only forwards to the recorder, which
    // stays with the test.
    struct Inoltro : stampa::Destinazione {
      explicit Inoltro(stampa::RegistroPagine& r) : r(r) {}
      bool inizio(const stampa::Documento& d) override { return r.inizio(d); }
      bool pagina(const stampa::Documento& d, const stampa::Pagina& p) override { return r.pagina(d, p); }
      bool fine() override { return r.fine(); }
      stampa::RegistroPagine& r;
    };
    return std::make_unique<Inoltro>(registro);
  });
  msg.mostrati.clear();
  w->Command17_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, MESSAGGIO_NESSUNA_STAMPANTE);
  EXPECT_EQ(registro.lavori_iniziati, 0);
  c_e = true;
  w->Command17_click();
  // Still the one message from the first attempt: a print that succeeds adds none.
  EXPECT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(registro.lavori_finiti, 1);
  // The factory refers to local variables of this test, so it is removed before they go out of
  // scope.
  stampa::imposta_fabbrica_stampante({});
}

}  // namespace
}  // namespace tarvo::test
