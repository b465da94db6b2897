/*
 * Drives the due-date windows through their named controls, as a user would, and checks the
 * fields, the lists and the ledgers behind them. Each test creates a window, keeps it in finestra,
 * sets texts and clicks buttons, then reads the entries back with the helpers of ArchiviScadenze.
 * Some steps that a user causes by leaving a field or clicking a row are run by calling the
 * window's own method or emitting the field's signal. Messages and beeps are collected in msg,
 * which the tests use to check refusals. Printed pages are caught by a recording destination.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "duedates/ambiente_scadenze.h"
#include "duedates/condizioni_pagamento.h"
#include "accounts/finestre/campo_conto.h"
#include "duedates/finestre/campi.h"
#include "duedates/finestre/elenco_scadenze.h"
#include "duedates/finestre/regpag.h"
#include "duedates/finestre/regsca.h"
#include "duedates/finestre/registra.h"
#include "duedates/finestre/stscad.h"
#include "platform/print/destinazioni.h"
#include "shell/registro_finestre.h"
#include "support/tastiera.h"

namespace tarvo {
namespace {

class FinestreScadenze : public test::ArchiviScadenze {
 protected:
  // The window goes first, while the archives it may use are still set up. The QPointer turns null
  // when a test has already deleted its window, and deleting null does nothing.
  void TearDown() override {
    delete finestra;
    ArchiviScadenze::TearDown();
  }
  // Finds a control by type and object name, at any depth in the window. The name must match
  // exactly, capitals included: "text1" but "Text2". A missing control is reported, but the null
  // pointer is still returned to the caller.
  template <class T> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  void clic(const char* nome) { c<QAbstractButton>(nome)->click(); }
  QPointer<QWidget> finestra;
};

TEST_F(FinestreScadenze, EveryWindowOpensWithItsNamedControls) {
  registra_finestre_duedates();
  for (const char* nome : {"REGSCA", "VARSCA", "VISSCA", "STSCAD", "REGPAG", "REGPAG2"})
    EXPECT_TRUE(finestra_registrata(QString::fromLatin1(nome))) << nome;

  // The same class gives two windows in two pairs of cases, and the flag passed to the constructor
  // decides which controls are expected.
  struct Caso {
    std::function<QWidget*()> crea;
    const char* titolo;
    std::vector<const char*> controlli;
  } casi[] = {
      {[] { return new REGSCA; }, "Registrazione scadenzario",
       {"Option1", "Option2", "Option3", "Option4", "Label1", "text1", "text10", "Text2", "text3", "text4", "text5",
        "command1", "Command2"}},
      {[] { return new ElencoScadenze(false); }, "Scadenzario", {"Label1", "text1", "Option1", "Option2", "Option3", "Label2", "List1"}},
      {[] { return new ElencoScadenze(true); }, "Variazione scadenzario",
       {"text1", "Option1", "Option3", "Label2", "List1", "Label3", "Text2", "Label4", "text3", "command1", "Command2",
        "Command3"}},
      {[] { return new STSCAD; }, "Stampa scadenzario",
       {"Label1", "text1", "Label2", "text2", "Option1", "Option2", "Option3", "Check1", "command1", "Command2"}},
      {[] { return new REGPAG(false); }, "Registrazione condizioni pagamento",
       {"text1", "List1", "tipord", "tiporb", "rate0", "rate4", "salto30", "salto150", "giornodf", "giornofm", "Check1",
        "Check2", "Check3", "Check4", "Label2", "command1", "Command2", "Command3"}},
      {[] { return new REGPAG(true); }, "Registrazione condizioni pagamento", {"Frame1", "Frame2", "Frame3", "Frame4", "rate0"}},
  };
  for (const Caso& k : casi) {
    finestra = k.crea();
    finestra->show();
    EXPECT_EQ(finestra->windowTitle(), QString::fromUtf8(k.titolo));
    for (const char* nome : k.controlli) EXPECT_NE(finestra->findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
    // Deleted in each round, so the next case starts with no window open.
    delete finestra;
  }
}

TEST_F(FinestreScadenze, ManualEntryEmptiesItsFieldsAfterARegistrationAndKeepsThemAfterAFailure) {
  finestra = new REGSCA;
  finestra->show();
  auto riempi = [this] {
    c<QLineEdit>("text1")->setText(QStringLiteral("FORNITORE SPA"));
    c<QLineEdit>("Text2")->setText(QStringLiteral("42"));
    c<QLineEdit>("text3")->setText(QStringLiteral("10/01/2023"));
    c<QLineEdit>("text4")->setText(QStringLiteral("1.250,50"));
    c<QLineEdit>("text5")->setText(QStringLiteral("28/02/2023"));
  };
  // Leaving the name field with a name of another kind only beeps.
  auto* nome = c<CampoConto>("text1");
  // CASSA is neither a customer nor a supplier, so the search beeps while the window is set to
  // customers; BIANCHI SRL is a customer and adds no beep.
  nome->setText(QStringLiteral("CASSA"));
  Q_EMIT nome->ricerca_richiesta();
  EXPECT_EQ(msg.beeps, 1);
  nome->setText(QStringLiteral("BIANCHI SRL"));
  Q_EMIT nome->ricerca_richiesta();
  EXPECT_EQ(msg.beeps, 1);

  c<QRadioButton>("Option2")->click();
  EXPECT_EQ(c<QLabel>("Label1")->text(), QStringLiteral("Fornitore:"));
  EXPECT_EQ(nome->variante().prefisso, QStringLiteral("f"));
  // No name has been typed since the switch to suppliers, and the search now beeps.
  Q_EMIT nome->ricerca_richiesta();
  EXPECT_EQ(msg.beeps, 2);
  c<QRadioButton>("Option4")->click();
  riempi();
  // Makes the write to the supplier ledger fail once. The fields must survive the first click, so
  // that the second one registers them without any retyping.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("sf"), vmx::DISCO);
  clic("command1");
  EXPECT_EQ(c<QLineEdit>("text4")->text(), QStringLiteral("1.250,50"));
  EXPECT_TRUE(chiavi_registro(Scadenzario::Fornitori).isEmpty());

  clic("command1");
  EXPECT_TRUE(c<QLineEdit>("text1")->text().isEmpty());
  EXPECT_TRUE(c<QLineEdit>("text4")->text().isEmpty());
  // The key is still the first one, so the failed attempt did not use up a number. Option4 is what
  // makes the entry a supplier one of type rb.
  const VoceScadenza v = rileggi(Scadenzario::Fornitori, QStringLiteral("00000001"));
  EXPECT_DOUBLE_EQ(v.importo, 1250.5);
  EXPECT_EQ(v.tipo_pagamento, QStringLiteral("rb"));
}

// The amount and the invoice number typed as a user types them: a letter
// or a Space beeps and is not taken; the number stored is the one shown.
TEST_F(FinestreScadenze, ManualEntryNumbersBeepOnALetterAndStoreWhatTheyShow) {
  finestra = new REGSCA;
  finestra->show();
  c<QLineEdit>("text1")->setText(QStringLiteral("BIANCHI SRL"));
  c<QLineEdit>("text3")->setText(QStringLiteral("10/01/2023"));
  c<QLineEdit>("text5")->setText(QStringLiteral("28/02/2023"));
  const struct {
    const char* campo;
    const char* tasti;
    const char* mostrato;
    // Beeps expected for this field alone: the "a" and the blank in the first, the "a", the blank
    // and the "x" in the second. The count is taken as a difference because msg.beeps goes on
    // growing through the test.
    int beep;
  } casi[] = {{"Text2", "4a2 ", "42", 2}, {"text4", "1a2 0,5x0", "120,50", 3}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.campo);
    auto* campo = c<QLineEdit>(k.campo);
    campo->setFocus(Qt::TabFocusReason);
    test::entra(campo);
    const int prima = msg.beeps;
    test::digita(campo, QString::fromLatin1(k.tasti));
    EXPECT_EQ(campo->text(), QString::fromLatin1(k.mostrato));
    EXPECT_EQ(msg.beeps - prima, k.beep);
  }
  clic("command1");
  const VoceScadenza v = rileggi(Scadenzario::ClientiRd, QStringLiteral("00000001"));
  EXPECT_DOUBLE_EQ(v.importo, 120.5);
  // The number 42 is stored padded to five digits at the end of the invoice number.
  EXPECT_TRUE(v.numero_fattura.endsWith(QStringLiteral("00042"))) << v.numero_fattura.toStdString();
}

TEST_F(FinestreScadenze, ConditionChoicesFollowTheConditionChosen) {
  // Stored first but shown in the second row, because the window lists the conditions sorted by
  // description.
  DatiCondizione solo;
  solo.descrizione = QStringLiteral("solo descrizione");
  solo.solo_descrizione = true;
  ASSERT_EQ(inserisci_condizione(solo), EsitoCondizione::Fatto);
  DatiCondizione vista;
  vista.descrizione = QStringLiteral("a vista");
  vista.numero_rate = 0;
  vista.mesi_prima_rata = 2;
  ASSERT_EQ(inserisci_condizione(vista), EsitoCondizione::Fatto);
  finestra = new REGPAG(true);
  finestra->show();
  auto* elenco = c<QListWidget>("List1");
  ASSERT_EQ(elenco->count(), 2);

  elenco->setCurrentRow(1);
  // Selecting a row from code is not a click, so the window's handler is called by hand to fill
  // the controls.
  static_cast<REGPAG*>(finestra.data())->List1_click();
  EXPECT_TRUE(c<QCheckBox>("Check3")->isChecked());
  for (const char* nome : {"tipord", "rate1", "salto60", "giorno10", "giornodf", "Check1", "Check2", "Check4"})
    EXPECT_FALSE(c<QWidget>(nome)->isEnabled()) << nome;
  // Unticking the description-only box must make the other choices available again.
  c<QCheckBox>("Check3")->click();
  for (const char* nome : {"tipord", "rate1", "salto60", "giorno10", "Check4"}) EXPECT_TRUE(c<QWidget>(nome)->isEnabled()) << nome;

  elenco->setCurrentRow(0);
  static_cast<REGPAG*>(finestra.data())->List1_click();
  EXPECT_EQ(c<QLineEdit>("text1")->text(), QStringLiteral("a vista"));
  // A condition at sight still shows its two months as salto60, but the choice is disabled because
  // there are no instalments to space out. Choosing rate3 below brings the disabled choices back.
  EXPECT_TRUE(c<QRadioButton>("rate0")->isChecked());
  EXPECT_TRUE(c<QRadioButton>("salto60")->isChecked());
  EXPECT_FALSE(c<QWidget>("salto60")->isEnabled());
  EXPECT_TRUE(c<QRadioButton>("giornodf")->isChecked());
  EXPECT_FALSE(c<QWidget>("giornofm")->isEnabled());
  c<QRadioButton>("rate3")->click();
  EXPECT_TRUE(c<QWidget>("giornofm")->isEnabled());

  // A new condition goes to the end of the list.
  c<QLineEdit>("text1")->setText(QStringLiteral("3 rate fine mese"));
  c<QRadioButton>("giornofm")->click();
  clic("command1");
  ASSERT_EQ(elenco->count(), 3);
  // Sorted by description it would come first, so its place in the third row shows that the list
  // is not sorted again after an insert.
  EXPECT_EQ(elenco->item(2)->text(), QStringLiteral("3 rate fine mese"));
  ASSERT_TRUE(leggi_condizione(QStringLiteral("3 rate fine mese")));
  EXPECT_EQ(cpag_lettura.numero_rate, 3);
  // The end-of-month choice is stored as day 30.
  EXPECT_EQ(cpag_lettura.giorno_scadenza, 30);

  // Drops the selection without changing the current row, so the refusal has to depend on the
  // selection.
  elenco->clearSelection();
  clic("Command2");
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("Non è stato selezionato nessun pagamento"));
  elenco->setCurrentRow(2);
  // No account names this condition, so the deletion needs no scripted answer.
  clic("Command2");
  EXPECT_EQ(elenco->count(), 2);
}

TEST_F(FinestreScadenze, ChangeWindowFillsTheFieldsFromTheRowChangesAndDeletes) {
  voce(Scadenzario::ClientiRd, "00000001", "20230301", 1234.5, "00042");
  voce(Scadenzario::ClientiRd, "00000002", "20230302", 10, "00043");
  finestra = new ElencoScadenze(true);
  finestra->show();
  auto* w = static_cast<ElencoScadenze*>(finestra.data());
  c<QLineEdit>("text1")->setText(QStringLiteral("01/03/2023"));
  // Called directly because setting the text does not move the focus; this is the step that loads
  // the list from the date typed.
  w->text1_lasciato();
  auto* elenco = c<QListWidget>("List1");
  ASSERT_EQ(elenco->count(), 2);
  EXPECT_TRUE(elenco->item(0)->text().contains(QStringLiteral("ROSSI & FIGLI SPA")));

  elenco->setCurrentRow(0);
  w->List1_click();
  EXPECT_EQ(c<QLineEdit>("Text2")->text(), QStringLiteral("1.234,50"));
  EXPECT_EQ(c<QLineEdit>("text3")->text(), QStringLiteral("01/03/2023"));
  c<QLineEdit>("Text2")->setText(QStringLiteral("1.000,00"));
  // The new date falls after the other entry's 02/03, so the changed entry must move from the
  // first row to the second. The key at the end of the row tells which entry it is.
  c<QLineEdit>("text3")->setText(QStringLiteral("05/03/2023"));
  clic("command1");
  ASSERT_EQ(elenco->count(), 2);
  EXPECT_TRUE(elenco->item(1)->text().endsWith(QStringLiteral("00000001")));
  EXPECT_DOUBLE_EQ(rileggi(Scadenzario::ClientiRd, QStringLiteral("00000001")).importo, 1000);

  // The first row is now entry 00000002, so its deletion must leave 00000001 alone in the ledger.
  elenco->setCurrentRow(0);
  clic("Command2");
  ASSERT_EQ(elenco->count(), 1);
  EXPECT_EQ(chiavi_registro(Scadenzario::ClientiRd), QStringList{QStringLiteral("00000001")});

  // The switch to suppliers reloads the list, and that ledger is empty.
  c<QRadioButton>("Option3")->click();
  EXPECT_EQ(elenco->count(), 0);
  EXPECT_TRUE(c<QLabel>("Label2")->text().contains(QStringLiteral("Fornitore")));
}

TEST_F(FinestreScadenze, ListWindowLoadsFromTodayWhenTheDateIsLeftEmpty) {
  // One entry is due on 15/03 and one on 14/03. The single row expected below depends on data_oggi
  // being 15/03/2023, which leaves the earlier one out.
  voce(Scadenzario::ClientiRb, "00000001", "20230315", 5);
  voce(Scadenzario::ClientiRb, "00000002", "20230314", 5);
  finestra = new ElencoScadenze(false);
  finestra->show();
  EXPECT_EQ(c<CampoData>("text1")->testo(), maschera_data);
  c<QRadioButton>("Option2")->click();
  // A field that holds only the mask counts as empty, and today's date is written in its place.
  c<QLineEdit>("text1")->setText(maschera_data);
  static_cast<ElencoScadenze*>(finestra.data())->text1_lasciato();
  EXPECT_EQ(c<QLineEdit>("text1")->text(), data_oggi);
  ASSERT_EQ(c<QListWidget>("List1")->count(), 1);
  EXPECT_EQ(c<QListWidget>("List1")->item(0)->text().size(), 74);
}

TEST_F(FinestreScadenze, PrintRefusesAnEndBeforeTheStartAndPrintsTheRangeChosen) {
  stampa_carattere = QStringLiteral("Courier New");
  stampa_dimensione = 6;
  stampa_righe_pagina = 65;
  // Outlives the destinations made by the factory, so the pages can still be read once printing is
  // over.
  stampa::RegistroPagine stampante;
  stampa::imposta_fabbrica_stampante([&stampante](QPrinter*) -> std::unique_ptr<stampa::Destinazione> {
    // The factory has to hand over an object that the caller owns, so this one only passes each
    // call on to the recorder kept by the test.
    struct Inoltro : stampa::Destinazione {
      explicit Inoltro(stampa::RegistroPagine& r) : r(r) {}
      bool inizio(const stampa::Documento& d) override { return r.inizio(d); }
      bool pagina(const stampa::Documento& d, const stampa::Pagina& p) override { return r.pagina(d, p); }
      bool fine() override { return r.fine(); }
      stampa::RegistroPagine& r;
    };
    return std::make_unique<Inoltro>(stampante);
  });
  voce(Scadenzario::Fornitori, "00000001", "20230320", 12.5, "00200", "", "9", "rb");
  finestra = new STSCAD;
  finestra->show();
  // The end comes before the start: one message and no page.
  c<QLineEdit>("text1")->setText(QStringLiteral("31/03/2023"));
  c<QLineEdit>("text2")->setText(QStringLiteral("01/03/2023"));
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La data finale è minore della data iniziale"));
  EXPECT_TRUE(stampante.pagine.empty());

  c<QRadioButton>("Option3")->click();
  c<QLineEdit>("text1")->setText(QStringLiteral("01/03/2023"));
  c<QLineEdit>("text2")->setText(QStringLiteral("31/03/2023"));
  clic("command1");
  // The factory refers to a local of this test, so it is taken away as soon as the printing is
  // done, ahead of the checks on the pages.
  stampa::imposta_fabbrica_stampante({});
  ASSERT_EQ(stampante.pagine.size(), 1u);
  const QStringList& righe = stampante.pagine[0].righe;
  ASSERT_GE(righe.size(), 8);
  EXPECT_TRUE(righe[1].contains(QStringLiteral("SCADENZARIO FORNITORI")));
  // The invoice number fills seven columns, the date is the fixed one that voce stores, and the
  // name is read from account 00200.
  EXPECT_TRUE(righe[5].startsWith(QStringLiteral("9      10/01/2023  FORNITORE SPA")));
  EXPECT_EQ(righe.last(), QStringLiteral("Totale importo: 12,50"));
}

TEST_F(FinestreScadenze, ADateFieldShowsTheMaskOnEntryButNotWhenItsWindowComesBack) {
  finestra = new QWidget;
  auto* campo = new CampoData(finestra);
  int lasciato = 0;
  QObject::connect(campo, &CampoData::lasciato, [&lasciato] { ++lasciato; });
  campo->imposta(QStringLiteral("12/03/2023"));
  // This reason means that the whole window became active again, not that the user moved to the
  // field. Neither gaining nor losing the focus in this way may change the text or emit lasciato.
  QFocusEvent ritorno(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(campo, &ritorno);
  EXPECT_EQ(campo->testo(), QStringLiteral("12/03/2023"));
  QFocusEvent altra_finestra(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(campo, &altra_finestra);
  EXPECT_EQ(lasciato, 0);

  // A date typed stays when the field is entered again; an empty field shows
  // the mask.
  QFocusEvent ingresso(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(campo, &ingresso);
  EXPECT_EQ(campo->testo(), QStringLiteral("12/03/2023"));
  campo->clear();
  QCoreApplication::sendEvent(campo, &ingresso);
  EXPECT_EQ(campo->testo(), maschera_data);
  // Leaving with Tab is a real exit, so lasciato is emitted, and the count of 1 shows that the
  // earlier change of window did not add to it.
  QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(campo, &uscita);
  EXPECT_EQ(lasciato, 1);
}

}  // namespace
}  // namespace tarvo
