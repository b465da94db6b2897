/*
 * Drives the VAT windows as a user would, on archives that the base fixture prepares, and checks
 * what ends up on screen, in the message recorder and in the records. A typical test stores codes,
 * parties or register rows, opens a window, fills its fields, presses command1 and then reads the
 * archive again by key. The recorder msg is shared: it keeps the boxes shown in order, counts the
 * beeps and hands out the answers queued before a click. Simulated archive faults stay armed until
 * nessun_guasto, so tests switch them off before making their own reads.
 */
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "core/record/documento.h"
#include "duedates/finestre/campi.h"
#include "shell/campo_numero.h"
#include "shell/registro_finestre.h"
#include "support/tastiera.h"
#include "vat/ambiente_iva.h"
#include "vat/finestre/regcred.h"
#include "vat/finestre/registra.h"
#include "vat/finestre/riepcorr.h"
#include "vat/finestre/rmiva.h"
#include "vat/finestre/rtiva.h"
#include "vat/finestre/vistiva.h"
#include "vat/finestre/viva.h"

namespace tarvo::test {
namespace {

// Common ground of the window tests: a working year of 2023 under a clock fixed in May 2024, so
// that code mixing up the two years gives a visibly different result. The window under test is
// kept in finestra, where the helpers look up controls by object name.
class FinestreIva : public ArchiviIva {
 protected:
  void SetUp() override {
    // The base goes first, so the year and the mask assigned after it are the ones in force when a
    // test opens its window.
    ArchiviIva::SetUp();
    anno_lavoro = QStringLiteral("2023");
    maschera_data = QStringLiteral("__/__/2023");
  }
  void TearDown() override {
    // The window goes while the base fixture is still up. If the window has already been deleted,
    // the QPointer is null and the delete does nothing.
    delete finestra;
    ArchiviIva::TearDown();
  }
  // Finds a control by type and exact object name. A miss is recorded as a failure but null is
  // still returned, since a gtest ASSERT cannot leave a function that returns a value; clic and
  // testo use the result at once, so they need a name that exists.
  template <class T> T* c(const QString& nome) {
    T* w = finestra->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
  }
  void clic(const QString& nome) { c<QAbstractButton>(nome)->click(); }
  QString testo(const QString& nome) { return c<QLabel>(nome)->text(); }

  // A QPointer because some windows go away when command1 succeeds: it turns null by itself on
  // deletion, while the raw pointer w held by a test would dangle.
  QPointer<QWidget> finestra;
  // 20 May 2024 gives month 5 and quarter 2, the choices that SituazioneMostraLaPosizioneEIlSegno
  // expects to find ticked at opening.
  OrologioFisso orologio{QDateTime(QDate(2024, 5, 20), QTime(9, 0))};
};

// Checks the contract the other tests rely on: the registered name, the object name, the title and
// the names of the controls. For the tables of slots the first and last index, 0 and 24, stand for
// the whole row of controls.
TEST_F(FinestreIva, LeFinestreSiApronoConIControlli) {
  registra_finestre_vat();
  struct Caso {
    const char* nome;
    // A factory rather than a ready window, so that a window is built in its own turn of the loop
    // and deleted before the next one exists.
    std::function<QWidget*()> crea;
    const char* titolo;
    // findChild compares object names with their case, so the mixed spellings, such as Command2 in
    // one window and command2 in another, must stay as they are.
    std::vector<const char*> controlli;
  } casi[] = {
      {"rtiva", [] { return new rtiva; }, "Registrazione tabella Iva",
       {"Text1(0)", "text2(0)", "Check1(0)", "Text4(0)", "Text1(24)", "text2(24)", "Check1(24)", "Text4(24)",
        "command1", "Command2"}},
      {"vistiva", [] { return new vistiva; }, "Tabella Iva",
       {"Label61", "Label62", "Label63", "Label64", "Label1(0)", "Label2(0)", "Label3(0)", "Label4(0)", "Label4(24)"}},
      {"VIVA", [] { return new VIVA; }, "Situazione Iva",
       {"Option1", "Option2", "mese1", "mese12", "trim1", "trim4", "command1", "Command2", "label1", "Label2",
        "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10", "Label11"}},
      {"REGCRED", [] { return new REGCRED; }, "Registrazione credito Iva anno precedente",
       {"Label1", "text1", "command1", "Command2"}},
      {"RIEPCORR", [] { return new RIEPCORR; }, "Riepilogo iva corrispettivi",
       {"Label1", "text1", "Label2", "text2", "Aliquota(1)", "Imponibile(7)", "Iva(7)", "Totale(7)", "Aliquota(8)",
        "Imponibile(8)", "Iva(8)", "Totale(8)", "Label3", "command1", "Command2"}},
      {"RMIVA", [] { return new RMIVA; }, "Registrazione manuale nel registro iva",
       {"Option1", "Option2", "Option3", "text1", "Text2", "text3", "text4", "text5", "text6", "text7", "text8",
        "Text9", "Check1", "Label1", "Label5", "Label9", "command1", "Command2"}},
      {"RMIVA5", [] { return new RMIVA5; }, "Registrazione manuale solo dell'Iva ad esigibilità differita",
       {"Label1", "text1", "Label2", "Text2", "Label3", "text3", "Label5", "text5", "Label6", "text6", "Label7",
        "text7", "Label8", "text8", "Label9", "Text9", "command1", "Command2"}},
      {"ANNRIVA2", [] { return new ANNRIVA2; }, "Annullamento registrazione solo dell'iva ad esigibilità differita",
       {"Label1", "text1", "Label2", "Text2", "Label3", "text3", "command1", "command2"}},
      {"ANNRIVA", [] { return new ANNRIVA; }, "Annullamento registrazione nel registro iva",
       {"Option1", "Option2", "Option3", "Label1", "text1", "Label2", "Text2", "Label3", "text3", "command1",
        "command2"}},
  };
  for (const Caso& k : casi) {
    EXPECT_TRUE(finestra_registrata(QString::fromLatin1(k.nome))) << k.nome;
    finestra = k.crea();
    finestra->show();
    EXPECT_EQ(finestra->objectName(), QLatin1String(k.nome));
    EXPECT_EQ(finestra->windowTitle(), QString::fromUtf8(k.titolo));
    for (const char* nome : k.controlli)
      EXPECT_NE(finestra->findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << k.nome << " " << nome;
    // Deleting through the QPointer leaves it null, ready for the next window and harmless to
    // TearDown.
    delete finestra;
  }
}

// The rate typed as a user types it: a click in the middle of the rate
// shown, on a row with a rate and on an empty one, then the keys; the rate
// stored is what was typed.
// A Space in a rate is no number: it beeps and the rate stays.
TEST_F(FinestreIva, TheRateClickedIsReplacedByTheKeysTyped) {
  codice_iva(1, QStringLiteral("10"), 10, 0, QStringLiteral("Ridotta"));
  codice_iva(3, QStringLiteral("22"), 22, 0, QStringLiteral("Ordinaria"));
  auto* w = new rtiva;
  finestra = w;
  w->show();
  w->activateWindow();
  QCoreApplication::processEvents();
  // Slot 2 is empty in the archive; a code is typed for it here, so that its rate is stored
  // together with a code.
  w->Text1[2]->setText(QStringLiteral("7"));
  const struct {
    int riga;
    const char* mostrato;
    const char* tasti;
    const char* lasciato;
    double aliquota;
    // Beeps expected from the keys alone. In row 3 the space is refused with one beep and 22,0
    // stays; in rows 1 and 2 a single digit replaces the whole rate, so 10,0 becomes 8,0 and not
    // something like 108,0.
    int beep;
  } casi[] = {{1, "10,0", "8", "8,0", 8, 0}, {2, "0,0", "7", "7,0", 7, 0}, {3, "22,0", " ", "22,0", 22, 1}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.riga);
    QLineEdit* aliquota = w->text2[size_t(k.riga)];
    EXPECT_EQ(aliquota->text(), QString::fromLatin1(k.mostrato));
    aliquota->setFocus(Qt::MouseFocusReason);
    // The namespace is spelled out because inside the fixture a plain clic finds the member that
    // takes a control name, which hides the free function that clicks at a point.
    test::clic(aliquota, QPoint(aliquota->width() / 2, aliquota->height() / 2), false);
    // The counter runs on over the cases, so the difference is checked instead of the absolute
    // count.
    const int beep_prima = msg.beeps;
    test::digita(aliquota, QString::fromLatin1(k.tasti));
    EXPECT_EQ(msg.beeps - beep_prima, k.beep);
    // Moving the focus away ends the edit: only then is the text compared in its final form, where
    // a typed 8 reads 8,0.
    w->Text4[size_t(k.riga)]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(aliquota->text(), QString::fromLatin1(k.lasciato));
  }
  clic("command1");
  for (const auto& k : casi) {
    RecCodiceIva r;
    // Slots are keyed by their number padded to two digits, so row 1 is read under 01.
    ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("%1").arg(k.riga, 2, 10, QLatin1Char('0')), r), vmx::OK);
    EXPECT_EQ(r.aliquota, k.aliquota);
  }
}

// Saving the table is all or nothing: a code repeated in two slots stops it before any slot is
// written. The same window is then corrected and saved, which also shows how the stored flag is
// brought to its plain form.
TEST_F(FinestreIva, TabellaRifiutaICodiciRipetutiERegistraTutto) {
  codice_iva(1, QStringLiteral("22"), 22, 100, QStringLiteral("Ordinaria"));
  codice_iva(4, QStringLiteral("x"), 5, 7);
  auto* w = new rtiva;
  finestra = w;
  w->show();
  EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("22"));
  EXPECT_EQ(w->text2[1]->text(), QStringLiteral("22,0"));
  EXPECT_TRUE(w->Check1[1]->isChecked());
  EXPECT_EQ(w->Text4[1]->text(), QStringLiteral("Ordinaria"));
  EXPECT_FALSE(w->Check1[4]->isChecked());  // any flag but 100 shows unticked
  EXPECT_EQ(w->text2[0]->text(), QStringLiteral("0,0"));

  // The two codes differ in case alone, and still count as the same code; the message quotes the
  // spelling of the lower slot.
  w->Text1[3]->setText(QStringLiteral("a1"));
  w->Text1[7]->setText(QStringLiteral("A1"));
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Il codice a1 è stato inserito  2 volte"));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
  EXPECT_TRUE(w->isVisible());
  RecCodiceIva r;
  // Slot 3 comes before the clash in slot 7, so finding it still empty proves that the check runs
  // ahead of the first write.
  ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("03"), r), vmx::OK);
  EXPECT_TRUE(r.codice.isEmpty());

  w->Text1[7]->setText(QStringLiteral("B1"));
  w->text2[7]->imposta_valore(10.5);
  clic("command1");
  // Accepts a window that was deleted on closing as well as one merely hidden. The null test must
  // come first, and w must not be used after this point.
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
  ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("07"), r), vmx::OK);
  EXPECT_EQ(r.codice, QStringLiteral("B1"));
  EXPECT_EQ(r.aliquota, 10.5);
  ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("04"), r), vmx::OK);
  // Slot 4 was stored with flag 7 and shown unticked; saving writes the state of the box, so 7
  // becomes 0.
  EXPECT_EQ(r.indetraibile, 0);
}

// The field shows two characters, so a stored 22I appears as 22 and clashes with the real 22 in
// slot 0. The window tells this at opening, and the repeated code check then keeps the cut text
// from replacing the full code.
TEST_F(FinestreIva, TabellaConCodiciTroppoLunghiLoDiceAllApertura) {
  codice_iva(0, QStringLiteral("22"), 22, 0, QStringLiteral("Ordinaria"));
  codice_iva(4, QStringLiteral("22I"), 22, 100, QStringLiteral("Indetraibile"));
  auto* w = new rtiva;
  finestra = w;
  w->show();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QString::fromUtf8("I codici iva 22I sono più lunghi di 2 caratteri e sono mostrati tagliati. "
                              "Tagliati coincidono: 22 con 22I. Correggerli prima di registrare."));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("22"));
  // the cut code cannot be stored over the other one
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[1].testo, QString::fromUtf8("Il codice 22 è stato inserito  2 volte"));
  RecCodiceIva r;
  ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("04"), r), vmx::OK);
  // The refused save left the stored code at its full three characters, although the screen shows
  // 22.
  EXPECT_EQ(r.codice, QStringLiteral("22I"));
  // once mended the table is stored with the new code
  w->Text1[4]->setText(QStringLiteral("I2"));
  clic("command1");
  ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QStringLiteral("04"), r), vmx::OK);
  EXPECT_EQ(r.codice, QStringLiteral("I2"));
  // Changing the code does not touch the rest of the slot: the flag of 100 loaded at opening is
  // written back.
  EXPECT_EQ(r.indetraibile, 100);
}

// Follows one purchase from the fields to the register row: the choice of register type, the VAT
// worked out from the code, the key built from the counter, and the state of the fields after
// storing.
TEST_F(FinestreIva, RegistrazioneManualeCalcolaLIvaERegistraLaRiga) {
  codice_iva(2, QStringLiteral("5"), 5);
  // With the counter at 0 the next row takes number 1, which is what the read under the key of a
  // space and 1 depends on.
  imposta_contatore(QStringLiteral("ia"), 0);
  RecPianoConti fornitore;
  fornitore.ragione_sociale = QStringLiteral("ROSSI SRL");
  fornitore.tipo_conto = QStringLiteral("f");
  metti(han_pc, QStringLiteral("00401"), fornitore);
  auto* w = new RMIVA;
  finestra = w;
  w->show();
  EXPECT_EQ(w->text1->text(), QStringLiteral("1"));
  EXPECT_TRUE(w->Option1->isChecked());

  // takings: no party, no protocol
  w->text5->setText(QStringLiteral("X"));
  w->text4->setText(QStringLiteral("9"));
  w->Option3->setChecked(true);
  EXPECT_FALSE(w->text5->isEnabled());
  EXPECT_FALSE(w->text4->isEnabled());
  EXPECT_TRUE(w->text5->text().isEmpty());
  EXPECT_TRUE(w->text4->text().isEmpty());
  w->Option1->setChecked(true);
  EXPECT_EQ(testo("Label5"), QStringLiteral("Fornitore:"));

  w->text1->setText(QStringLiteral("2"));
  w->Text9->setText(QStringLiteral("15/03/2023"));
  w->text3->setText(QStringLiteral("10/03/2023"));
  w->Text2->setText(QStringLiteral("345"));
  w->text4->setText(QStringLiteral("17"));
  w->text5->setText(QStringLiteral("ROSSI SRL"));
  w->text6->setText(QStringLiteral("5,70"));
  w->text7->setText(QStringLiteral("5"));
  // setText moves no focus, so the signal of leaving the code field is emitted by hand to start
  // the VAT calculation. 5.70 at 5 per cent is 0.285, which is rounded up to 0.29.
  Q_EMIT static_cast<CampoTesto*>(w->text7)->lasciato();
  EXPECT_EQ(w->text8->valore(), 0.29);
  clic("command1");
  EXPECT_TRUE(msg.mostrati.empty());
  vmx::Handle h = 0;
  apri(6, h);
  RecIvaAcquisti r;
  ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral(" 1"), r), vmx::OK);
  vmx::VmxClose(h);
  // The register number typed in text1 comes first, then the protocol padded to five digits: 2 and
  // 17 give 200017.
  EXPECT_EQ(r.registro_protocollo, QStringLiteral("200017"));
  EXPECT_EQ(r.imposta, 0.29);
  for (QLineEdit* campo : {w->Text2, w->text4, static_cast<QLineEdit*>(w->text5), w->text7})
    EXPECT_TRUE(campo->text().isEmpty()) << campo->objectName().toStdString();
  // After storing, the dates go back to the state of not having been typed, while the register
  // number 2 stays for the next entry.
  EXPECT_TRUE(w->Text9->non_digitata());
  EXPECT_TRUE(w->text3->non_digitata());
  EXPECT_EQ(w->text1->text(), QStringLiteral("2"));
}

// The VAT worked out as the code is left follows the taxable shown at
// storing: the taxable typed over after the code, then Alt+R, stores the VAT
// of the new taxable; a VAT the user typed is stored as typed.
TEST_F(FinestreIva, ManualEntryStoresTheVatOfTheTaxableShownUnlessTyped) {
  codice_iva(2, QStringLiteral("22"), 22);
  imposta_contatore(QStringLiteral("ia"), 0);
  RecPianoConti fornitore;
  fornitore.ragione_sociale = QStringLiteral("ROSSI SRL");
  fornitore.tipo_conto = QStringLiteral("f");
  metti(han_pc, QStringLiteral("00401"), fornitore);
  // Keeps the event loop turning for the given time. A Qt button triggered by its Alt key makes an
  // animated click that completes through a timer, so a single pass over the events could check
  // the archive too early.
  auto attendi = [](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  // Enters a field and replaces its content with real key events. The selection is made last,
  // after the focus events have run, so the keys overwrite the whole text whatever entering the
  // field did to the selection.
  auto entra_e_digita = [](QLineEdit* campo, Qt::FocusReason motivo, const QString& tasti) {
    campo->setFocus(motivo);
    QCoreApplication::processEvents();
    campo->selectAll();
    digita(campo, tasti);
  };
  const struct {
    const char* nome;
    // Null means that the user leaves the calculated VAT alone. It then follows the taxable: 22 on
    // 100 becomes 66 on 300. A typed 21,50 stays as it is, though the taxable changes after it in
    // the same way.
    const char* iva_digitata;
    double iva;
  } casi[] = {{"the VAT worked out", nullptr, 66}, {"the VAT typed", "21,50", 21.5}};
  // Serves both as the protocol typed and as the row number expected in the register. The two
  // agree because the counter starts at 0 and each case stores one row.
  int protocollo = 0;
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    auto* w = new RMIVA;
    finestra = w;
    w->show();
    w->activateWindow();
    QCoreApplication::processEvents();
    w->Text9->setText(QStringLiteral("15/03/2023"));
    w->text3->setText(QStringLiteral("10/03/2023"));
    w->Text2->setText(QStringLiteral("345"));
    w->text4->setText(QString::number(++protocollo));
    w->text5->setText(QStringLiteral("ROSSI SRL"));
    entra_e_digita(w->text6, Qt::MouseFocusReason, QStringLiteral("100"));
    entra_e_digita(w->text7, Qt::TabFocusReason, QStringLiteral("22"));
    w->text8->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The precondition of both cases: the VAT of the first taxable is already on screen before the
    // taxable is typed over.
    ASSERT_EQ(w->text8->text(), QStringLiteral("22,00"));
    if (k.iva_digitata) entra_e_digita(w->text8, Qt::TabFocusReason, QString::fromLatin1(k.iva_digitata));
    entra_e_digita(w->text6, Qt::MouseFocusReason, QStringLiteral("300"));
    // The focus is still in the taxable when the keys arrive, so no leaving of that field has had
    // a chance to refresh the VAT beforehand.
    premi(w->text6, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    attendi(300);
    EXPECT_TRUE(msg.mostrati.empty());
    vmx::Handle h = 0;
    apri(6, h);
    RecIvaAcquisti r;
    // The key is two characters wide with a leading space, so this form holds for numbers 1 to 9;
    // more than nine cases would need real padding.
    ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral(" %1").arg(protocollo), r), vmx::OK);
    vmx::VmxClose(h);
    EXPECT_EQ(r.imponibile, 300);
    EXPECT_EQ(r.imposta, k.iva);
    // Deleting w also nulls finestra, so TearDown does not delete it a second time.
    delete w;
  }
}

// Both manual entry windows must behave alike when an entry cannot be stored: a message is shown,
// neither archive gains a row, and the typed fields survive. The refused dates and the failing
// write share one loop, so the same checks cover both.
TEST_F(FinestreIva, UnaDataImpossibileNonVieneRegistrataEICampiRestano) {
  codice_iva(2, QStringLiteral("5"), 5);
  RecPianoConti cliente;
  cliente.ragione_sociale = QStringLiteral("BIANCHI SPA");
  cliente.tipo_conto = QStringLiteral("c");
  metti(han_pc, QStringLiteral("00101"), cliente);
  // Opens an archive for the count and closes it at once, so that what it counts is read anew and
  // no handle stays open between cases.
  auto quante = [](int archivio) {
    vmx::Handle h = 0;
    apri(archivio, h);
    const auto n = chiavi(h).size();
    vmx::VmxClose(h);
    return n;
  };
  struct Caso {
    const char* nome;
    const char* registrazione;
    const char* documento;
    bool guasto;           // the store itself fails
    // Null when the wording is not fixed by the test; it is then enough that some message was
    // shown.
    const char* messaggio;
  } casi[] = {
      {"mese 13 in registrazione", "01/13/2023", "10/03/2023", false, "La data inserita non è valida"},
      {"registrazione di un altro anno", "15/03/2022", "10/03/2023", false, "La data inserita non è valida"},
      {"documento del 31 aprile", "15/03/2023", "31/04/2023", false, "La data inserita non è valida"},
      {"archivio guasto", "15/03/2023", "10/03/2023", true, nullptr},
  };
  for (const bool sola_sospesa : {false, true}) {
    for (const Caso& k : casi) {
      EntrataIvaManuale* w = sola_sospesa ? static_cast<EntrataIvaManuale*>(new RMIVA5) : new RMIVA;
      finestra = w;
      w->show();
      // The party is a customer, so the sales option is chosen where there is one. RMIVA5 has no
      // radio buttons, hence the check for null.
      if (auto* vendite = w->findChild<QRadioButton*>(QStringLiteral("Option2"))) vendite->setChecked(true);
      w->Text9->setText(QLatin1String(k.registrazione));
      w->text3->setText(QLatin1String(k.documento));
      w->Text2->setText(QStringLiteral("12"));
      w->text5->setText(QStringLiteral("BIANCHI SPA"));
      w->text6->setText(QStringLiteral("100,00"));
      w->text7->setText(QStringLiteral("5"));
      w->text8->setText(QStringLiteral("5,00"));
      msg.mostrati.clear();
      // A yes is made ready because RMIVA5 asks for confirmation before writing; without it the
      // failing write would not be reached there.
      msg.rispondi(RISPOSTA_SI);
      // Armed just before the click, so that opening the window and filling it are untouched by
      // the fault.
      if (k.guasto) vmx::guasto_simulato(QStringLiteral("VmxPut"), QString(), vmx::DISCO);
      clic("command1");
      vmx::nessun_guasto();
      ASSERT_FALSE(msg.mostrati.empty()) << k.nome;
      if (k.messaggio) {
        // The last message is the one compared, as a confirmation question may have been shown
        // before it.
        EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(k.messaggio)) << sola_sospesa << " " << k.nome;
      }
      // Sizes cannot be negative, so a sum of 0 means that both archives are empty.
      EXPECT_EQ(quante(5) + quante(49), 0u) << sola_sospesa << " " << k.nome;
      // what was typed stays for the user to mend
      EXPECT_EQ(w->Text9->text(), QLatin1String(k.registrazione)) << sola_sospesa << " " << k.nome;
      EXPECT_EQ(w->text3->text(), QLatin1String(k.documento)) << sola_sospesa << " " << k.nome;
      EXPECT_EQ(w->Text2->text(), QStringLiteral("12")) << sola_sospesa << " " << k.nome;
      EXPECT_EQ(w->text5->text(), QStringLiteral("BIANCHI SPA")) << sola_sospesa << " " << k.nome;
      EXPECT_EQ(w->text6->valore(), 100) << sola_sospesa << " " << k.nome;
      EXPECT_EQ(w->text8->valore(), 5) << sola_sospesa << " " << k.nome;
      delete w;
    }
  }
}

// The rows under number 00012, one for each of two codes, form the match; the row under 00013 is
// the bystander that must survive. So the question counts 2, and the archive goes from 3 rows to 1
// after a yes.
TEST_F(FinestreIva, AnnullamentoEliminaSoloConIlSi) {
  for (const char* codice : {"22", "5"})
    acquisto("03", "00012", "000001", "01/03/2023", "F", 10, QLatin1String(codice), " 22", 2.2);
  acquisto("03", "00013", "000002", "01/03/2023", "F", 10, "22", " 22", 2.2);
  auto* w = new ANNRIVA;
  finestra = w;
  w->show();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Vengono annullate le registrazioni solo nel registro iva"));
  EXPECT_EQ(msg.mostrati[0].stile, 64);
  EXPECT_FALSE(w->text3->isEnabled());
  // Typed without zeros, 12 still finds the rows stored under 00012.
  w->Text2->setText(QStringLiteral("12"));
  auto righe = [] {
    vmx::Handle h = 0;
    apri(6, h);
    const auto n = chiavi(h).size();
    vmx::VmxClose(h);
    return n;
  };
  // No, then the box closed: nothing is deleted and the window stays
  msg.rispondi(RISPOSTA_NO);
  // One answer is queued for two rounds: the first click gets the No and the second finds none
  // left. Both must leave all 3 rows in place.
  for (int volta = 0; volta < 2; ++volta) {
    msg.mostrati.clear();
    clic("command1");
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Sono state trovate n. 2 registrazione/i. Si vogliono annullare?"));
    EXPECT_EQ(msg.mostrati[0].stile, 292);
    EXPECT_EQ(righe(), 3u);
    EXPECT_TRUE(w->isVisible());
  }
  msg.rispondi(RISPOSTA_SI);
  clic("command1");
  EXPECT_EQ(righe(), 1u);
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
}

// Covers RMIVA5, which writes to the deferred VAT archive alone and asks before doing so. The
// order matters: the fields are checked first, then the question is asked, then the record is
// written.
TEST_F(FinestreIva, SolaIvaDifferitaChiedeConfermaERegistraIlRecord) {
  codice_iva(2, QStringLiteral("5"), 5);
  imposta_contatore(QStringLiteral("is"), 0);
  RecPianoConti cliente;
  cliente.ragione_sociale = QStringLiteral("BIANCHI SPA");
  cliente.tipo_conto = QStringLiteral("c");
  metti(han_pc, QStringLiteral("00101"), cliente);
  auto* w = new RMIVA5;
  finestra = w;
  w->show();
  EXPECT_EQ(w->text1->text(), QStringLiteral("1"));
  // Searching by type without a name proves that the window has no option of that kind at all.
  EXPECT_EQ(w->findChild<QRadioButton*>(), nullptr);
  EXPECT_EQ(w->findChild<QCheckBox*>(), nullptr);

  w->Text9->setText(QStringLiteral("15/03/2023"));
  // A document date of 2012 is accepted in the working year 2023; the tie to the working year
  // holds for the registration date in Text9.
  w->text3->setText(QStringLiteral("20/11/2012"));
  w->Text2->setText(QStringLiteral("12"));
  w->text5->setText(QStringLiteral("BIANCHI SPA"));
  w->text6->setText(QStringLiteral("5,70"));
  w->text7->setText(QStringLiteral("5"));
  Q_EMIT static_cast<CampoTesto*>(w->text7)->lasciato();
  EXPECT_EQ(w->text8->valore(), 0.29);
  // Reads the whole archive back key by key, so that a test can check both how many records exist
  // and what they hold.
  auto registrate = [] {
    vmx::Handle h = 0;
    apri(49, h);
    std::vector<RecIvaSospesa> out;
    for (const QString& k : chiavi(h)) {
      RecIvaSospesa s;
      EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, k, s), vmx::OK);
      out.push_back(s);
    }
    vmx::VmxClose(h);
    return out;
  };

  // any answer but yes writes nothing and keeps the fields
  msg.rispondi(RISPOSTA_NO);
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith(
      QString::fromUtf8("La registrazione viene effettuata solo per la situazione Iva ad esigibilità differita.")));
  EXPECT_TRUE(msg.mostrati[0].testo.endsWith(QStringLiteral("Confermare l'operazione?")));
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_TRUE(registrate().empty());
  EXPECT_EQ(w->Text2->text(), QStringLiteral("12"));
  EXPECT_EQ(w->text6->valore(), 5.70);

  msg.rispondi(RISPOSTA_SI);
  clic("command1");
  const auto scritte = registrate();
  ASSERT_EQ(scritte.size(), 1u);
  // The key joins the register number 1, the document number padded to 00012 and the document date
  // as 20121120.
  EXPECT_EQ(scritte[0].chiave_fattura, QStringLiteral("10001220121120"));
  EXPECT_EQ(scritte[0].imposta, 0.29);
  // The total is the taxable plus the rounded VAT: 5.70 and 0.29 make 5.99.
  EXPECT_EQ(scritte[0].totale, 5.99);
  for (QLineEdit* campo : {w->Text2, static_cast<QLineEdit*>(w->text5), w->text7})
    EXPECT_TRUE(campo->text().isEmpty()) << campo->objectName().toStdString();
  EXPECT_EQ(w->text1->text(), QStringLiteral("1"));
  EXPECT_TRUE(w->isVisible());

  // a refused check asks nothing
  msg.mostrati.clear();
  // The fields were emptied by the successful save, so all but the taxable are filled again. The
  // missing taxable must then be the one message, with no question before or after it.
  w->Text9->setText(QStringLiteral("15/03/2023"));
  w->text3->setText(QStringLiteral("20/11/2012"));
  w->Text2->setText(QStringLiteral("13"));
  w->text5->setText(QStringLiteral("BIANCHI SPA"));
  w->text7->setText(QStringLiteral("5"));
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8("Non è stata inserito l'imponibile"));
  EXPECT_EQ(registrate().size(), 1u);
}

// A deferred record is found by number and date together: 7 on 6 February matches nothing, 7 on 5
// February matches one. The other record, 00008 of the same date, and the sale in the register
// must both remain.
TEST_F(FinestreIva, AnnullamentoDellaSolaIvaDifferita) {
  vendita("02", "00007", "05/02/2023", "C", 10, "22", " 22", 2.2);
  sospesa("00007", "20230205", 10, 2.2, QString());
  sospesa("00008", "20230205", 10, 2.2, QString());
  registra_finestre_vat();
  EXPECT_TRUE(finestra_registrata(QStringLiteral("ANNRIVA2")));
  auto* w = new ANNRIVA2;
  finestra = w;
  w->show();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].stile, 64);
  auto quante = [](int archivio) {
    vmx::Handle h = 0;
    apri(archivio, h);
    const auto n = chiavi(h).size();
    vmx::VmxClose(h);
    return n;
  };
  w->Text2->setText(QStringLiteral("7"));
  w->text3->setText(QStringLiteral("06/02/2023"));
  msg.mostrati.clear();
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8("Non è stata trovata nessuna registrazione corrispondente"));
  w->text3->setText(QStringLiteral("05/02/2023"));
  clic("command1");  // the question closed: nothing deleted
  EXPECT_EQ(msg.mostrati.back().stile, 292);
  EXPECT_EQ(quante(49), 2u);
  msg.rispondi(RISPOSTA_SI);
  clic("command1");
  EXPECT_EQ(quante(49), 1u);
  EXPECT_EQ(quante(5), 1u);  // the register row stays
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
}

// A slot keeps its own row even when the one before it is empty. Slot 1 is stored without a code
// but with a description, and the description must not appear; the mark in Label3 is visible for
// the flag 100 and hidden without it.
TEST_F(FinestreIva, VistaMostraGliSlotAlLoroPosto) {
  codice_iva(0, QStringLiteral("4"), 4);
  codice_iva(2, QStringLiteral("IN"), 7.3, 100, QStringLiteral("Indetraibile"));
  RecCodiceIva vuoto;
  vuoto.descrizione = QStringLiteral("nascosta");
  metti(han_civa, QStringLiteral("01"), vuoto);
  auto* w = new vistiva;
  finestra = w;
  w->show();
  EXPECT_EQ(w->Label1[0]->text(), QStringLiteral("4"));
  EXPECT_EQ(w->Label2[0]->text(), QStringLiteral("4"));
  EXPECT_FALSE(w->Label3[0]->isVisible());
  EXPECT_TRUE(w->Label4[1]->text().isEmpty());
  EXPECT_EQ(w->Label2[2]->text(), QStringLiteral("7,3"));
  EXPECT_TRUE(w->Label3[2]->isVisible());
  EXPECT_EQ(w->Label4[2]->text(), QStringLiteral("Indetraibile"));
}

// May and January are compared in one window. In May the sale of that month gives 220 and the
// March invoice, settled on 10 May, brings its deferred 2.200, so the debit is 2.420,00. In
// January there are no sales and the 1.500 carried over makes a credit.
TEST_F(FinestreIva, SituazioneMostraLaPosizioneEIlSegno) {
  codice_iva(1, QStringLiteral("22"), 22);
  saldi({}, 1500);
  vendita("05", "00001", "02/05/2023", "00100", 1000, "22", "22", 220);
  vendita("03", "00002", "02/03/2023", "00100", 10000, "22", "22", 2200);
  sospesa("00002", "20230302", 10000, 2200, "20230510");
  auto* w = new VIVA;
  finestra = w;
  w->show();
  // this month of the clock, and its quarter
  EXPECT_TRUE(w->Option1->isChecked());
  // The arrays are indexed from 1 like the calendar: May is 5 and falls in quarter 2.
  EXPECT_TRUE(w->mese[5]->isChecked());
  EXPECT_TRUE(w->trim[2]->isChecked());

  clic("command1");
  EXPECT_EQ(testo("Label6"), QStringLiteral("0,00"));
  EXPECT_EQ(testo("Label8"), QStringLiteral("2.420,00"));
  EXPECT_EQ(testo("Label11"), QStringLiteral("(Iva ad esig. diff. 2.200,00)"));
  EXPECT_EQ(testo("Label10"), QStringLiteral("2.420,00"));
  EXPECT_EQ(testo("Label5"), QStringLiteral("Iva a debito:"));

  // an option clears the figures, the caption stays
  clic("mese1");
  for (const char* l : {"Label6", "Label7", "Label8", "Label9", "Label10", "Label11"})
    EXPECT_TRUE(testo(QLatin1String(l)).isEmpty()) << l;
  EXPECT_EQ(testo("Label5"), QStringLiteral("Iva a debito:"));
  clic("command1");
  // The credit of the previous year appears in January, while in May the same figure was 0,00.
  EXPECT_EQ(testo("Label6"), QStringLiteral("1.500,00"));
  EXPECT_EQ(testo("Label10"), QStringLiteral("1.500,00"));
  EXPECT_EQ(testo("Label5"), QStringLiteral("Iva a credito:"));
  EXPECT_TRUE(testo("Label11").isEmpty());
}

// A position that cannot be read whole shows no figure after the failure
// is told: the shown figures are cleared, none is a part taken for a total.
TEST_F(FinestreIva, SituazioneLettaInParteNonMostraCifre) {
  codice_iva(1, QStringLiteral("22"), 22);
  for (const char* n : {"00001", "00002", "00003"}) vendita("05", n, "02/05/2023", "00100", 1000, "22", "22", 220);
  auto* w = new VIVA;
  finestra = w;
  w->show();
  clic("command1");
  // Three sales of 220 each. The full figure is shown first, so that the failed reading has
  // something to clear, and a partial sum such as 220 or 440 would be noticed.
  EXPECT_EQ(testo("Label8"), QStringLiteral("660,00"));
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("iv"), vmx::DISCO, 1);
  clic("command1");
  vmx::nessun_guasto();
  EXPECT_FALSE(msg.mostrati.empty());
  for (const char* l : {"Label6", "Label7", "Label8", "Label9", "Label10", "Label11"})
    EXPECT_TRUE(testo(QLatin1String(l)).isEmpty()) << l;
}

// The amount is typed in the Italian form, with a dot for thousands and a comma for decimals, and
// must arrive in the balances record as the number 1500. Success closes the window.
TEST_F(FinestreIva, CreditoRegistraEChiude) {
  auto* w = new REGCRED;
  finestra = w;
  w->show();
  c<QLineEdit>("text1")->setText(QStringLiteral("1.500,00"));
  clic("command1");
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
  RecSaldiIva s;
  vmx::Handle h = 0;
  apri(11, h);
  ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("1"), s), vmx::OK);
  vmx::VmxClose(h);
  EXPECT_EQ(s.credito_anno_precedente, 1500);
}

// The nine rates exceed the rows laid out at the start. Row names skip 8, which belongs to the
// column titles, so the eighth and ninth rates land in 9 and 10. Rows follow the slots and not the
// size of the rate: 22 comes before 8.
TEST_F(FinestreIva, RiepilogoMostraOgniAliquotaSenzaToccareITitoli) {
  const double aliquote[] = {0, 4, 5, 10, 22, 8, 12, 15, 20};
  for (int i = 0; i < 9; ++i) codice_iva(i, QString::number(aliquote[i]), aliquote[i]);
  RecDocumento d;
  d.numero[12] = QStringLiteral("000001");
  d.data[12] = QStringLiteral("20230315");
  for (int j = 0; j < 9; ++j) {
    d.aliquota_iva[j] = aliquote[j];
    d.imponibile_iva[j] = 100;
    d.imposta_iva[j] = aliquote[j];
  }
  // Taxable and VAT are split again from their sum: 10.06 divided by 1.22 is about 8.2459. The
  // expected taxable is 8.24, not the nearer 8.25, and the VAT is the remainder, 1.82, so the two
  // always add up to the 10,06 shown.
  d.imponibile_iva[4] = 0.06;  // 10.06 at 22: 8.24 + 1.82
  d.imposta_iva[4] = 10;
  scrivi_in(12, chiave_otto_cifre(1), d);

  auto* w = new RIEPCORR;
  finestra = w;
  w->show();
  w->text1->setText(QStringLiteral("15/03/2023"));
  w->text2->setText(QStringLiteral("15/03/2023"));
  clic("command1");
  ASSERT_EQ(w->righe.size(), 9u);
  EXPECT_EQ(testo("Aliquota(8)"), QStringLiteral("Aliquota"));
  EXPECT_EQ(testo("Totale(8)"), QStringLiteral("Totale"));
  EXPECT_EQ(testo("Aliquota(1)"), QStringLiteral("0"));
  EXPECT_EQ(testo("Aliquota(5)"), QStringLiteral("22"));
  EXPECT_EQ(testo("Imponibile(5)"), QStringLiteral("8,24"));
  EXPECT_EQ(testo("Iva(5)"), QStringLiteral("1,82"));
  EXPECT_EQ(testo("Totale(5)"), QStringLiteral("10,06"));
  EXPECT_EQ(testo("Aliquota(7)"), QStringLiteral("12"));
  EXPECT_EQ(testo("Aliquota(9)"), QStringLiteral("15"));
  EXPECT_EQ(testo("Aliquota(10)"), QStringLiteral("20"));
  EXPECT_EQ(testo("Totale(10)"), QStringLiteral("120,00"));
  // Eight rates on 100 give 800 plus 74 of VAT, and the 22 row adds 10.06: 884,06 in all.
  EXPECT_EQ(testo("Label3"), QStringLiteral("884,06"));

  // an end date left empty is the start's single day
  w->text1->setText(QStringLiteral("16/03/2023"));
  w->text2->setText(QString());
  clic("command1");
  EXPECT_EQ(w->text2->testo(), QStringLiteral("16/03/2023"));
  EXPECT_TRUE(testo("Aliquota(1)").isEmpty());
  EXPECT_EQ(testo("Label3"), QStringLiteral("0,00"));
}

// A code table slot that could not be read as the window opened: told then,
// and the summary reads the table again; still not whole, it shows nothing
// (never a total without the documents of that rate); whole, every rate.
TEST_F(FinestreIva, TheSummaryOfTakingsShowsNothingFromATableReadInPart) {
  codice_iva(0, QStringLiteral("4"), 4);
  codice_iva(3, QStringLiteral("22"), 22);
  RecDocumento d;
  d.numero[12] = QStringLiteral("000001");
  d.data[12] = QStringLiteral("20230315");
  d.aliquota_iva[0] = 22;
  d.imponibile_iva[0] = 100;
  d.imposta_iva[0] = 22;
  d.aliquota_iva[1] = 4;
  d.imponibile_iva[1] = 10;
  d.imposta_iva[1] = 0.4;
  scrivi_in(12, chiave_otto_cifre(1), d);

  msg.beeps = 0;
  // The fault covers just the constructor, which is where the table is first read; it is lifted
  // before the window is shown.
  vmx::guasto_simulato("VmxGet", "civa", vmx::DISCO, 3);
  auto* w = new RIEPCORR;
  vmx::nessun_guasto();
  finestra = w;
  w->show();
  EXPECT_EQ(msg.beeps, 1);
  w->text1->setText(QStringLiteral("15/03/2023"));
  w->text2->setText(QStringLiteral("15/03/2023"));
  // Emptied so that the message found after the click can only come from the second reading of the
  // table.
  msg.mostrati.clear();
  vmx::guasto_simulato("VmxGet", "civa", vmx::OCCUPATO, 3);
  clic("command1");
  vmx::nessun_guasto();
  EXPECT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(testo("Aliquota(1)").isEmpty());
  EXPECT_TRUE(testo("Label3").isEmpty());
  // Third reading, with no fault. The document lists 22 before 4, but the rows follow the table
  // slots, so 4 comes first. The total is 122 plus 10.40, that is 132,40.
  clic("command1");
  EXPECT_EQ(testo("Aliquota(1)"), QStringLiteral("4"));
  EXPECT_EQ(testo("Aliquota(2)"), QStringLiteral("22"));
  EXPECT_EQ(testo("Label3"), QStringLiteral("132,40"));
}

// The summary opens with the focus in "Dalla data:", which shows
// maschera_data in place of the date proposed, so the day and the month
// typed give a date of the working year. Left untyped it takes today's
// date, which a working year of its own refuses: the focus comes back to
// the mask again. A date typed stays when the field is entered again.
TEST_F(FinestreIva, TheSummaryOfTakingsOpensOnTheDateMask) {
  // Saves the global date when constructed, before the test changes it, and puts it back in the
  // destructor, so that it is restored even when an ASSERT leaves the test early.
  struct Oggi {
    QString prima = data_oggi;
    ~Oggi() { data_oggi = prima; }
  } oggi;
  data_oggi = QStringLiteral("20/05/2024");
  auto* w = new RIEPCORR;
  finestra = w;
  w->show();
  w->activateWindow();
  QCoreApplication::processEvents();
  // Focus checks need an active window with its events processed, hence the activation and the
  // event pass before this line.
  ASSERT_EQ(QApplication::focusWidget(), w->text1);
  EXPECT_EQ(w->text1->testo().toStdString(), "__/__/2023");
  premi(w->text1, Qt::Key_Tab);
  QCoreApplication::processEvents();
  // The end date, left untyped as the focus goes back, takes the start
  // and tells the same.
  ASSERT_FALSE(msg.mostrati.empty());
  for (const auto& m : msg.mostrati) EXPECT_EQ(m.testo, QStringLiteral("La data inserita non è valida"));
  // Cleared here so that the loop at the end sees just the messages caused by the typed date.
  msg.mostrati.clear();
  ASSERT_EQ(QApplication::focusWidget(), w->text1);
  EXPECT_EQ(w->text1->testo().toStdString(), "__/__/2023");
  const int beep = msg.beeps;
  // Four digits fill the day and the month, and the year comes from the mask: 0112 becomes
  // 01/12/2023 with no extra beep.
  digita(w->text1, QStringLiteral("0112"));
  EXPECT_EQ(w->text1->testo().toStdString(), "01/12/2023");
  EXPECT_EQ(msg.beeps, beep);
  premi(w->text1, Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w->text2);
  w->text1->setFocus(Qt::BacktabFocusReason);
  EXPECT_EQ(w->text1->testo().toStdString(), "01/12/2023");
  // No message is expected once a good date has been typed; failing inside the loop prints the
  // text of any that appears.
  for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
}

}  // namespace
}  // namespace tarvo::test
