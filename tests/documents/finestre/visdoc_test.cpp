/*
 * Checks the VISDOC window, which shows a stored document, in its two modes: look-up by type and
 * number, and display of the document whose key is in the global chiave_documento_scelto. Each
 * test that needs documents writes them to archive 12 first, then drives the window through its
 * named controls and reads labels and list rows back as text. The scripted messages count beeps
 * and boxes, so silence can be checked as well as a refusal. One test also compares the
 * counter-sale caption across five document windows.
 */
#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "core/record/parametri.h"
#include "documents/finestre/anndoc.h"
#include "documents/finestre/eldoc.h"
#include "documents/finestre/emdoc.h"
#include "documents/finestre/registra.h"
#include "documents/finestre/ristdoc.h"
#include "documents/finestre/visdoc.h"
#include "parties/scheda.h"
#include "shell/campo_numero.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/scripted.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

// Starts a real event loop that a zero timer ends, so work already queued runs first. A running
// loop also carries out deferred deletions, which processEvents called outside any loop leaves
// pending.
void esegui_eventi_visdoc() {
  QEventLoop ciclo;
  QTimer::singleShot(0, &ciclo, &QEventLoop::quit);
  ciclo.exec();
}

class FinestreVisdoc : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    param_lettura.decimali_prezzo = 2;
    // The key is a global that outlives a test, so one left by an earlier test must not choose the
    // document here.
    chiave_documento_scelto.clear();
  }
  // Stores one document under chiave in archive 12. The slot decides its type: only numero[slot]
  // and data[slot] are filled, so slot 4 is found through Option4 and slot 6 through Option8. The
  // amounts agree with each other: 2 pieces at 50 make 100, plus tax of 22.
  static void salva(const QString& chiave, int slot, const QString& numero, const QString& conto,
                    const QString& codice) {
    RecDocumento d;
    d.numero[slot] = numero;
    d.data[slot] = "20120305";
    d.conto = conto;
    d.codice_riga[1] = codice;
    d.descrizione_riga[1] = "Riga di " + codice;
    d.quantita_riga[1] = 2;
    d.prezzo_riga[1] = 50;
    d.importo_riga[1] = 100;
    d.totale_merce = 100;
    d.imponibile_iva[1] = 100;
    d.imposta_iva[1] = 22;
    d.porto = 1;
    d.trasporto_mezzo = 2;
    d.vettore_nome = "Rapida";
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  // The name must be that of a QLabel inside w, since the result of findChild is used at once.
  static QString testo(QWidget& w, const char* nome) { return w.findChild<QLabel*>(nome)->text(); }
  static QStringList righe(QWidget& w) {
    QStringList r;
    auto* l = w.findChild<QListWidget*>("List1");
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }
  // The test framework builds a new fixture for each test, so beeps and shown messages count from
  // that test's start.
  MessaggiScriptati msg;
};

TEST_F(FinestreVisdoc, BothModesOpenWithTheirNamedControls) {
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("VISDOC"));
  EXPECT_TRUE(finestra_registrata("VISDOC1"));
  VISDOC v(false);
  // The window is a local object: with this attribute on, closing it would make Qt delete memory
  // it does not own.
  v.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(v.windowTitle(), "Visualizzazione documento");
  for (const char* k : {"Option1", "Option2", "Option4", "Option5", "Option8", "Option9", "Option10", "Option11",
                        "Option12", "Label15", "text3", "Label1", "Label2", "Label3", "Label4", "Label5", "Label10",
                        "List1", "Label11", "Label12", "Label27", "Label28", "Label21", "Label24", "Label22",
                        "Label25", "Label23", "Label26", "Label900", "Label901", "frame2", "Label29", "Label36",
                        "Label37", "Label44"})
    EXPECT_NE(v.findChild<QWidget*>(k), nullptr) << k;
  EXPECT_TRUE(v.findChild<QRadioButton*>("Option8")->isChecked());
  // The window has not been shown, so isVisible would be false for every child; isHidden tells
  // whether the panel itself was hidden.
  EXPECT_TRUE(v.findChild<QFrame*>("frame2")->isHidden());
  VISDOC v1(true);
  v1.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(v1.windowTitle(), "Documento");
  EXPECT_NE(v1.findChild<QFrame*>("frame1"), nullptr);
  // With true the window takes its document from the chosen key, so the number field and the type
  // options are absent.
  for (const char* k : {"text3", "Label3", "Label5", "Option8"}) EXPECT_EQ(v1.findChild<QWidget*>(k), nullptr) << k;
}

TEST_F(FinestreVisdoc, LookUpByTypeAndNumber) {
  // Both documents carry number 00012 in different slots, so only the ticked option can tell them
  // apart.
  salva("00000001", 4, "00012", "00102", "A&B");
  salva("00000002", 6, "00012", "00100", "FV");
  VISDOC v(false);
  v.setAttribute(Qt::WA_DeleteOnClose, false);
  v.show();
  auto* numero = v.findChild<CampoNumero*>("text3");
  v.findChild<QRadioButton*>("Option4")->click();
  EXPECT_EQ(testo(v, "Label4"), "Cliente:");
  numero->setText("12");
  v.visualvisdoc();
  EXPECT_EQ(testo(v, "Label3"), "05/03/2012");
  EXPECT_EQ(testo(v, "Label5"), "CLIENTE SRL");
  ASSERT_EQ(righe(v).size(), 1);
  // The three characters of the code and 11 spaces put the description at position 14; the
  // ampersand must come through as plain text.
  EXPECT_TRUE(righe(v)[0].startsWith("A&B" + QString(11, ' ') + "Riga di A&B ")) << righe(v)[0].toStdString();
  EXPECT_EQ(testo(v, "Label12"), "100,00");
  // The total is the taxable 100 plus the tax of 22.
  EXPECT_EQ(testo(v, "Label23"), "122,00");
  EXPECT_EQ(testo(v, "Label37"), "Franco");
  EXPECT_EQ(testo(v, "Label39"), "Rapida");
  EXPECT_TRUE(v.findChild<QLabel*>("Label901")->isHidden());
  // The same number as an invoice is another document, of a supplier.
  v.findChild<QRadioButton*>("Option8")->click();
  // Changing the type empties the display at once, before any new look-up, so the old document is
  // not left under another type.
  EXPECT_TRUE(righe(v).isEmpty());
  EXPECT_EQ(testo(v, "Label5"), "");
  numero->setText("12");
  v.visualvisdoc();
  EXPECT_EQ(testo(v, "Label4"), "Fornitore:");
  EXPECT_EQ(testo(v, "Label5"), "FORNITORE SPA");
  // A number no document holds: a beep, nothing shown.
  v.findChild<QRadioButton*>("Option2")->click();
  numero->setText("12");
  v.visualvisdoc();
  // The count covers the whole test, so the two successful look-ups before this were silent.
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(righe(v).isEmpty());
  EXPECT_EQ(testo(v, "Label12"), "");
}

// The number typed and Enter pressed, as a user looks a document up: it
// loads, the cursor stays for the next number, and leaving the field after
// it shows the document once.
TEST_F(FinestreVisdoc, EnterInTheNumberLoadsTheDocument) {
  salva("00000001", 4, "00012", "00102", "A1");
  VISDOC v(false);
  v.setAttribute(Qt::WA_DeleteOnClose, false);
  v.show();
  auto* numero = v.findChild<CampoNumero*>("text3");
  v.findChild<QRadioButton*>("Option4")->click();
  entra(numero);
  numero->clear();
  digita(numero, "12");
  premi(numero, Qt::Key_Return);
  EXPECT_EQ(testo(v, "Label3"), "05/03/2012");
  EXPECT_EQ(testo(v, "Label12"), "100,00");
  EXPECT_EQ(righe(v).size(), 1);
  // The whole number stays selected, so the next digits typed replace it.
  EXPECT_EQ(numero->selectedText(), numero->text());
  esci(numero);
  // Leaving the field must not append the row a second time.
  EXPECT_EQ(righe(v).size(), 1);
  EXPECT_EQ(testo(v, "Label12"), "100,00");
  // An empty number loads nothing and beeps not.
  entra(numero);
  numero->clear();
  premi(numero, Qt::Key_Return);
  EXPECT_TRUE(righe(v).isEmpty());
  EXPECT_EQ(msg.beeps, 0);
}

// " Corrisp./Ric.fisc." goes on the caption of the counter-sale option: it
// stands right under that option, its text in line with the option's, and
// a click on it ticks the option; in the issue window that option is
// "Scarico interno", whose documents share the counter sales' numbers.
TEST_F(FinestreVisdoc, TheCounterSaleCaptionStandsUnderItsOption) {
  VISDOC visdoc(false);
  RISTDOC ristdoc;
  ANNDOC anndoc;
  ELDOC eldoc;
  EMDOC emdoc;
  const struct {
    QWidget* finestra;
    const char* opzione;
    const char* didascalia;
  } casi[] = {{&visdoc, "Option12", "Label15"},
              {&ristdoc, "Option17", "Label15"},
              {&anndoc, "Option1(12)", "Label4"},
              {&eldoc, "Option12", "Label15"},
              {&emdoc, "Option1(13)", "Label46"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.finestra->objectName().toStdString());
    c.finestra->setAttribute(Qt::WA_DeleteOnClose, false);
    c.finestra->show();
    esegui_eventi_visdoc();
    auto* opzione = c.finestra->findChild<QRadioButton*>(c.opzione);
    auto* didascalia = c.finestra->findChild<QLabel*>(c.didascalia);
    ASSERT_TRUE(opzione && didascalia);
    EXPECT_EQ(didascalia->text(), " Corrisp./Ric.fisc.");
    // Both rectangles are brought to window coordinates, so they compare correctly even if the two
    // widgets have different parents.
    const QRect o(opzione->mapTo(c.finestra, QPoint(0, 0)), opzione->size());
    const QRect d(didascalia->mapTo(c.finestra, QPoint(0, 0)), didascalia->size());
    EXPECT_EQ(d.left(), o.left());
    EXPECT_GE(d.top(), o.bottom());
    // QRect::bottom is the last row inside the rectangle: for an option at top 100 and 20 high it
    // is 119, so the caption may start from 119 to 139.
    EXPECT_LE(d.top() - o.bottom(), o.height());
    // The left edges coincide, so the indent is what moves the caption's text past the option's
    // round mark.
    EXPECT_GT(didascalia->indent(), 0);
    // The option must start unticked, or the check after the click would prove nothing.
    EXPECT_FALSE(opzione->isChecked());
    const QPointF punto(5, didascalia->height() / 2.0);
    QMouseEvent giu(QEvent::MouseButtonPress, punto, didascalia->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // At a release the left button is already up, so the set of pressed buttons is empty.
    QMouseEvent su(QEvent::MouseButtonRelease, punto, didascalia->mapToGlobal(punto), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(didascalia, &giu);
    QApplication::sendEvent(didascalia, &su);
    EXPECT_TRUE(opzione->isChecked());
  }
}

TEST_F(FinestreVisdoc, TransportPanelByRightButtonAndEsc) {
  VISDOC v(false);
  v.show();
  QPointer<VISDOC> aperta(&v);
  auto* pannello = v.findChild<QFrame*>("frame2");
  v.alterna_trasporto();
  EXPECT_TRUE(pannello->isVisible());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&v, &esc);
  EXPECT_FALSE(pannello->isVisible());
  EXPECT_TRUE(v.isVisible());
  v.alterna_trasporto();
  EXPECT_TRUE(pannello->isVisible());
  // Needed before the next two Esc: the first hides the panel, the second closes the window, which
  // is a local object.
  v.setAttribute(Qt::WA_DeleteOnClose, false);
  QApplication::sendEvent(&v, &esc);
  QApplication::sendEvent(&v, &esc);
  EXPECT_FALSE(v.isVisible());
}

// VISDOC1 as the cards and the lists show it: by name, the chosen key read
// again at every showing; a key of no document closes it.
TEST_F(FinestreVisdoc, ChosenDocumentReadAgainAtEveryShowing) {
  salva("00000001", 4, "00012", "00102", "PRIMA");
  salva("00000002", 6, "00013", "00100", "SECONDA");
  registra_finestre_documents();
  MDIForm1 principale;
  principale.show();
  QString errore;
  chiave_documento_scelto = "00000001";
  ASSERT_EQ(principale.finestre().mostra("VISDOC1", false, errore), EsitoApertura::Mostrata);
  // A QPointer turns null when its widget is destroyed, which is how the closing is detected
  // below.
  QPointer<QWidget> w = principale.finestre().caricata("VISDOC1");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(righe(*w).size(), 1);
  EXPECT_TRUE(righe(*w)[0].startsWith("PRIMA"));
  chiave_documento_scelto = "00000002";
  ASSERT_EQ(principale.finestre().mostra("VISDOC1", false, errore), EsitoApertura::Mostrata);
  // The second showing reuses the loaded window, so the new row must replace the old one.
  EXPECT_EQ(principale.finestre().caricata("VISDOC1"), w.data());
  ASSERT_EQ(righe(*w).size(), 1);
  EXPECT_TRUE(righe(*w)[0].startsWith("SECONDA"));
  chiave_documento_scelto = "00000099";
  principale.finestre().mostra("VISDOC1", false, errore);
  esegui_eventi_visdoc();
  // A second turn leaves room for a deletion posted during the first.
  esegui_eventi_visdoc();
  EXPECT_FALSE(w);
  EXPECT_TRUE(msg.mostrati.empty());
  // An unknown key closes the window silently, whereas an unknown number typed in the look-up mode
  // beeps.
  EXPECT_EQ(msg.beeps, 0);
  // Shown again with a good key, it is there again.
  chiave_documento_scelto = "00000001";
  ASSERT_EQ(principale.finestre().mostra("VISDOC1", false, errore), EsitoApertura::Mostrata);
  // The earlier window is destroyed and w is null, so the new one is asked for by name.
  ASSERT_NE(principale.finestre().caricata("VISDOC1"), nullptr);
  EXPECT_TRUE(principale.finestre().caricata("VISDOC1")->isVisible());
}

}  // namespace
}  // namespace tarvo::test
