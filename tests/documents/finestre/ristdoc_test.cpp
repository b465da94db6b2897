/*
 * Exercises the window that prints a stored document again: documents are written to archive 12,
 * one is loaded by its kind and number, its transport data are edited, and "OK" is pressed. The
 * window prints through a replaceable function, which the fixture swaps for one that only records
 * the requests, so the tests read the copies, print code and transport data from the recorded
 * list. What was saved is read back from the archive. Refusals show up as beeps counted by the
 * scripted messages.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/finestre/registra.h"
#include "documents/finestre/ristdoc.h"
#include "printing/antep.h"
#include "printing/documenti/stampa_documento.h"
#include "shell/campo_numero.h"
#include "shell/registro_finestre.h"
#include "support/scripted.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class FinestraRistdoc : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    // The function belongs to the class, not to one window, so every window built in the test uses
    // this one. It answers true, as a print that succeeded.
    RISTDOC::stampa_documento() = [this](const RichiestaStampa& r) {
      stampe.push_back(r);
      return true;
    };
  }
  void TearDown() override {
    // The recorder holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    RISTDOC::stampa_documento() = &ANTEP::stampamodulo;
    ArchiviDocumenti::TearDown();
  }
  // The slot decides the document's kind: 4 is found under "Option4", 1 under "Option1", 2 under
  // "Option2". The number is stored padded to five digits, "00012" for the 12 typed in the window.
  static void salva(const QString& chiave, int slot, const QString& numero, const QString& conto,
                    int16_t tipo_fattura = 0) {
    RecDocumento d;
    d.numero[slot] = numero;
    d.data[slot] = "20120305";
    d.conto = conto;
    d.tipo_fattura = tipo_fattura;
    d.codice_riga[1] = "A1";
    d.importo_riga[1] = 30;
    // Means 2 with a carrier's name gives the "Mittente" choice something to change: it must turn
    // this into 1 and empty the name.
    d.trasporto_mezzo = 2;
    d.porto = 1;
    d.vettore_nome = "Rapida";
    d.causale_trasporto = "Reso merce";
    d.colli = 4;
    d.riga_note = "Fragile";
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  template <typename T = QLineEdit>
  static T* campo(RISTDOC& w, const char* nome) {
    return w.findChild<T*>(nome);
  }
  // The kind is chosen first, because the number is looked up only within it. The load is called
  // directly, without the focus leaving the field.
  static void carica(RISTDOC& w, const char* opzione, const char* numero) {
    campo<QRadioButton>(w, opzione)->click();
    campo<CampoNumero>(w, "text3")->setText(numero);
    w.ristdoc_carica();
  }
  std::vector<RichiestaStampa> stampe;
  MessaggiScriptati msg;
};

TEST_F(FinestraRistdoc, OpensWithItsNamedControls) {
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("RISTDOC"));
  RISTDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.windowTitle(), "Ristampa documento");
  for (const char* k : {"Option1", "Option2", "Option4", "Option5", "Option8", "Option9", "Option10", "Option11",
                        "Option17", "Label15", "text3", "Label1", "Label4", "Label5", "Option12", "Option13",
                        "Option14", "Option15", "Option16", "text10", "text11", "text12", "aspetto", "text13",
                        "text14", "text15", "Text16", "text17", "Riganote", "Label3", "Label6", "Label7",
                        "Label8", "Label9", "Label10", "Label11", "Label12", "Label13", "Label14", "Combo2",
                        "Label2", "Check1", "command1", "Command2"})
    EXPECT_NE(w.findChild<QWidget*>(k), nullptr) << k;
  // No document is loaded yet: the kind selected at opening has its transport fields disabled.
  EXPECT_TRUE(campo<QRadioButton>(w, "Option8")->isChecked());
  EXPECT_FALSE(campo(w, "text10")->isEnabled());
  EXPECT_EQ(campo<QComboBox>(w, "Combo2")->count(), 9);
  EXPECT_EQ(campo<QComboBox>(w, "Combo2")->currentText(), "1");
  EXPECT_FALSE(campo<QCheckBox>(w, "Check1")->isChecked());
}

// The number typed, then Tab or Enter, loads the document as a user types
// it, also with nothing after the field enabled but "Annulla".
TEST_F(FinestraRistdoc, TheNumberTypedThenTabOrEnterLoadsTheDocument) {
  salva("00000001", 4, "00012", "00102");
  for (const int tasto : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
    for (const bool altri_disabilitati : {false, true}) {
      SCOPED_TRACE(std::string(tasto == Qt::Key_Tab ? "Tab" : "Enter") +
                   (altri_disabilitati ? ", the rest disabled" : ""));
      // A new window for each of the four combinations, so that no label filled by an earlier load
      // can satisfy the check.
      RISTDOC w;
      w.setAttribute(Qt::WA_DeleteOnClose, false);
      w.show();
      w.activateWindow();
      QApplication::processEvents();
      campo<QRadioButton>(w, "Option4")->click();
      auto* numero = campo<CampoNumero>(w, "text3");
      // Ancestors of the number field are spared, since disabling one would disable the field too.
      // "Annulla" is compared without its mnemonic mark.
      if (altri_disabilitati)
        for (QWidget* x : w.findChildren<QWidget*>())
          if (x != numero && !x->isAncestorOf(numero) && (x->focusPolicy() & Qt::TabFocus) &&
              !(qobject_cast<QAbstractButton*>(x) &&
                static_cast<QAbstractButton*>(x)->text().remove(QLatin1Char('&')) == QLatin1String("Annulla")))
            x->setEnabled(false);
      numero->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), numero);
      digita(numero, "12");
      premi(numero, tasto);
      QApplication::processEvents();
      EXPECT_EQ(campo<QLabel>(w, "Label5")->text(), "CLIENTE SRL");
      EXPECT_EQ(msg.beeps, 0);
    }
  }
}

TEST_F(FinestraRistdoc, ADdtsTransportIsSavedThenPrinted) {
  salva("00000001", 4, "00012", "00102");
  RISTDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  campo<QRadioButton>(w, "Option4")->click();
  // Choosing the kind alone proposes "Vendita"; loading the document then replaces it with the
  // stored "Reso merce".
  EXPECT_EQ(campo(w, "text10")->text(), "Vendita");
  EXPECT_TRUE(campo(w, "text10")->isEnabled());
  carica(w, "Option4", "12");
  EXPECT_EQ(campo<QLabel>(w, "Label5")->text(), "CLIENTE SRL");
  EXPECT_EQ(campo(w, "text10")->text(), "Reso merce");
  EXPECT_EQ(campo(w, "text11")->text(), "Rapida");
  EXPECT_EQ(campo(w, "Riganote")->text(), "Fragile");
  campo(w, "text10")->setText("Conto visione");
  campo<QRadioButton>(w, "Option12")->click();  // "Mittente": no carrier
  campo(w, "Riganote")->setText("Nuova nota");
  // Index 2 is the third entry of a list that starts at 1, hence the three print requests expected
  // below.
  campo<QComboBox>(w, "Combo2")->setCurrentIndex(2);
  campo<QCheckBox>(w, "Check1")->setChecked(true);
  const RecDocumento prima = tutti<RecDocumento>(12)[0];
  w.command1_click();
  const RecDocumento dopo = tutti<RecDocumento>(12)[0];
  EXPECT_EQ(dopo.causale_trasporto, "Conto visione");
  EXPECT_EQ(dopo.trasporto_mezzo, 1);
  EXPECT_EQ(dopo.vettore_nome, "");
  EXPECT_EQ(dopo.riga_note, "Nuova nota");
  // Only the transport data and the note are rewritten: the article row and the number must
  // survive the save.
  EXPECT_EQ(dopo.codice_riga[1], prima.codice_riga[1]);
  EXPECT_EQ(dopo.numero[4], "00012");
  ASSERT_EQ(stampe.size(), 3u);
  for (const RichiestaStampa& s : stampe) {
    EXPECT_EQ(s.chiave_documento, "00000001");
    EXPECT_EQ(s.codice_stampa, "bv");
    EXPECT_TRUE(s.anteprima_documento);
    // The requests carry the transport data as edited, not as they were when loaded.
    EXPECT_EQ(s.trasporto.trasp_a_mezzo, "Mittente");
    EXPECT_EQ(s.trasporto.trasp_vettore, "");
    EXPECT_EQ(s.trasporto.trasp_causale, "Conto visione");
  }
  // Number, party, packages, weights and note emptied; "OK" again beeps.
  EXPECT_EQ(campo(w, "text3")->text(), "");
  EXPECT_EQ(campo(w, "Riganote")->text(), "");
  EXPECT_EQ(campo(w, "text13")->text(), "");
  w.command1_click();
  EXPECT_EQ(stampe.size(), 3u);
  EXPECT_EQ(msg.beeps, 1);
}

TEST_F(FinestraRistdoc, AnOfferPrintsWithoutWritingAndAnAccompanyingInvoiceChainIsFa) {
  salva("00000001", 1, "00007", "00100");
  salva("00000002", 2, "00003", "00102", 1);
  RISTDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  carica(w, "Option1", "7");
  EXPECT_EQ(campo<QLabel>(w, "Label4")->text(), "Fornit.:");
  EXPECT_FALSE(campo(w, "text10")->isEnabled());
  // Compares the archives before and after "OK", as an offer has no transport data to save.
  const auto prima = istantanea();
  w.command1_click();
  EXPECT_EQ(istantanea(), prima);
  ASSERT_EQ(stampe.size(), 1u);
  EXPECT_EQ(stampe[0].codice_stampa, "of");
  // The copies and the check box are left as they open: one request, without the document preview.
  EXPECT_FALSE(stampe[0].anteprima_documento);
  carica(w, "Option2", "3");
  EXPECT_TRUE(campo(w, "text10")->isEnabled());
  campo(w, "text15")->setText("7,5");
  w.command1_click();
  ASSERT_EQ(stampe.size(), 2u);
  EXPECT_EQ(stampe[1].codice_stampa, "fa");
  // The weight typed with a decimal comma is stored as 7.5, in the second record, the invoice's.
  EXPECT_EQ(tutti<RecDocumento>(12)[1].peso_lordo, 7.5);
  // A number no document holds: a beep, the field emptied.
  carica(w, "Option8", "3");
  // Number 3 exists, but in slot 2: under "Option8" it is not found.
  EXPECT_EQ(campo(w, "text3")->text(), "");
  EXPECT_EQ(msg.beeps, 1);
}

}  // namespace
}  // namespace tarvo::test
