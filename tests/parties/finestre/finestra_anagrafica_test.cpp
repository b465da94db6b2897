/*
 * Drives the window that registers and changes customers and suppliers through its real controls,
 * then reads the chart back to see what was stored. The fixture fills the payment conditions, and
 * a helper opens the window for one kind and one mode; other helpers find controls by object name.
 * Tests type or set text, send key and focus events, click and check the record, the messages and
 * the beeps. Simulated archive faults cover failed reads and writes. The window pointer is shared
 * by the whole fixture, so a test that opens several windows deletes each before the next.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include "../ambiente_parti.h"
#include "accounts/finestre/ricerca.h"
#include "parties/finestre/finestra_anagrafica.h"
#include "support/tastiera.h"
#include "support/uscita_finestra.h"

namespace tarvo {
namespace {

class FinestraParti : public test::ArchiviParti {
 protected:
  // The two payment conditions go under keys "1" and "2" and are stored before any window opens,
  // since the tests expect to find them in combo1.
  void SetUp() override {
    ArchiviParti::SetUp();
    vmx::Handle cpag = 0;
    apri(nome_archivio(20), cpag);
    int n = 0;
    for (const char* c : {"Rimessa diretta", "Ri.Ba. 30 gg"}) {
      RecCodicePagamento p;
      p.descrizione = QString::fromUtf8(c);
      metti(cpag, QString::number(++n), p);
    }
    vmx::VmxClose(cpag);
  }
  // Deleting a null QPointer does nothing, so tests may have destroyed the window already. The
  // pick-list hook is reset because a test installs a lambda that refers to its own local
  // variables.
  void TearDown() override {
    delete finestra;
    imposta_apertura_liste(nullptr);
    ArchiviParti::TearDown();
  }
  // The previous pointer is overwritten without a delete, so a caller that loops must delete the
  // window itself first.
  void apri_finestra(Parte p, ModoAnagrafica m) {
    finestra = new FinestraAnagrafica(p, m);
    finestra->show();
  }
  template <class T> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QString::fromLatin1(nome));
    // EXPECT is used because the fatal ASSERT form needs a function returning void. A missing
    // control is reported by name, but null is still returned and a caller that dereferences it
    // will crash.
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  QLineEdit* e(const char* nome) { return c<QLineEdit>(nome); }

  // Becomes null by itself when the window is destroyed, which lets tests check that closing
  // really deleted it.
  QPointer<FinestraAnagrafica> finestra;
};

TEST_F(FinestraParti, EachKindAndModeOpensWithItsNameCaptionAndControls) {
  struct Caso {
    Parte parte;
    ModoAnagrafica modo;
    const char* nome;
    const char* didascalia;
    bool sconti;
    // Doubles as the mode flag: an empty string marks the registration windows, which have no
    // text17 field.
    const char* etichetta;  // of the name field, "" for none
  };
  const Caso casi[] = {
      {Parte::Cliente, ModoAnagrafica::Nuovo, "RCLIENTE", "Registrazione cliente", true, ""},
      {Parte::Fornitore, ModoAnagrafica::Nuovo, "regforn", "Registrazione fornitore", false, ""},
      {Parte::Cliente, ModoAnagrafica::Variazione, "VARCLI", "Variazione cliente", true, "Cliente:"},
      {Parte::Fornitore, ModoAnagrafica::Variazione, "VARFORN", "Viariazione fornitore", false, "Fornitore::"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    apri_finestra(k.parte, k.modo);
    EXPECT_EQ(finestra->objectName(), QLatin1String(k.nome));
    EXPECT_EQ(finestra->windowTitle(), QLatin1String(k.didascalia));
    for (const char* n : {"text1", "text2", "text3", "text4", "text5", "text6", "TEXT7", "text9", "text13", "text14",
                          "text20", "saldoiniz", "text21", "text22", "text23"})
      e(n);
    for (const char* n : {"command1", "command2", "XPButton201", "XPButton202", "XPButton203", "XPButton204"})
      c<QPushButton>(n);
    c<QTextEdit>("RichTextBox1");
    c<QSpinBox>("Spin");
    EXPECT_EQ(c<QLabel>("Label30")->text(), u"1");
    EXPECT_EQ(c<QComboBox>("combo1")->count(), 2);
    EXPECT_EQ(c<QComboBox>("combo1")->currentIndex(), -1);
    // Entry "0" plus lists 1 to 50, so a list's index equals its number.
    EXPECT_EQ(c<QComboBox>("combo2")->count(), 51);
    EXPECT_EQ(c<QComboBox>("combo2")->currentText(), u"0");
    auto* tab = c<QTabWidget>("TabPro1");
    ASSERT_EQ(tab->count(), 3);
    EXPECT_EQ(tab->tabText(0), u"Anagrafica");
    EXPECT_EQ(tab->tabText(1), u"Note");
    EXPECT_EQ(tab->tabText(2), u"Destinazione merce");
    // The discount fields and Check1 exist only for customers, so findChild is called directly
    // here: the c helper would report their absence as a failure.
    EXPECT_EQ(finestra->findChild<QLineEdit*>("sconto1") != nullptr, k.sconti);
    EXPECT_EQ(finestra->findChild<QCheckBox*>("Check1") != nullptr, k.sconti);
    const bool variazione = *k.etichetta != 0;
    EXPECT_EQ(finestra->findChild<QLineEdit*>("text17") != nullptr, variazione);
    // A change window keeps its tabs disabled until a name has been loaded; a registration window
    // is usable at once.
    EXPECT_EQ(tab->isEnabled(), !variazione);
    if (variazione) {
      EXPECT_EQ(c<QLabel>("Label27")->text(), QLatin1String(k.etichetta));
    }
    delete finestra;
  }
}

// Only the new-customer window sends the focus from the destination city to
// "&Registra".
TEST_F(FinestraParti, LeavingTheDestinationCityGoesToRegistraOnlyInTheNewCustomerWindow) {
  struct Caso {
    Parte parte;
    ModoAnagrafica modo;
    bool a_registra;
  } casi[] = {{Parte::Cliente, ModoAnagrafica::Nuovo, true},
              {Parte::Fornitore, ModoAnagrafica::Nuovo, false},
              {Parte::Cliente, ModoAnagrafica::Variazione, false},
              {Parte::Fornitore, ModoAnagrafica::Variazione, false}};
  for (const Caso& k : casi) {
    apri_finestra(k.parte, k.modo);
    SCOPED_TRACE(finestra->objectName().toStdString());
    // The focus starts on a known field, so finding it on command1 afterwards can only come from
    // the handling of the event below.
    e(k.modo == ModoAnagrafica::Nuovo ? "text1" : "text17")->setFocus();
    // Sending FocusOut by hand runs the field's leaving code without Qt moving the focus itself.
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(e("text23"), &uscita);
    EXPECT_EQ(finestra->focusWidget() == c<QPushButton>("command1"), k.a_registra);
    delete finestra;
  }
}

TEST_F(FinestraParti, NewCustomerIsRegisteredAndTheFormClearedButAutomatico) {
  apri_finestra(Parte::Cliente, ModoAnagrafica::Nuovo);
  e("text1")->setText(QStringLiteral("Rossi & Figli"));
  e("text6")->setText(QStringLiteral("to"));
  e("saldoiniz")->setText(QStringLiteral("1250,5"));
  e("sconto1")->setText(QStringLiteral("+5"));
  c<QCheckBox>("Check1")->setChecked(true);
  c<QComboBox>("combo1")->setCurrentText(QStringLiteral("Ri.Ba. 30 gg"));
  c<QComboBox>("combo2")->setCurrentIndex(3);
  // Destination 3 and 7 typed, moving between slots keeps what was typed.
  c<QSpinBox>("Spin")->setValue(3);
  // The three destination fields show one slot at a time, chosen by Spin. Text typed in slot 3
  // must survive the move to slot 7, and slot 7's city must be stored although slot 3 is the one
  // on screen at registration.
  e("text21")->setText(QStringLiteral("Magazzino"));
  c<QSpinBox>("Spin")->setValue(7);
  EXPECT_EQ(c<QLabel>("Label30")->text(), u"7");
  EXPECT_TRUE(e("text21")->text().isEmpty());
  e("text23")->setText(QStringLiteral("Asti"));
  c<QSpinBox>("Spin")->setValue(3);
  EXPECT_EQ(e("text21")->text(), u"Magazzino");
  c<QTextEdit>("RichTextBox1")->setPlainText(QStringLiteral("Consegna al mattino"));

  c<QPushButton>("command1")->click();
  // The code of the new card is handed back through this global. With no other account in the
  // chart the first code is 00051.
  ASSERT_EQ(chiave_appoggio, u"00051");
  RecPianoConti r;
  ASSERT_TRUE(leggi_conto(han_pc, QStringLiteral("00051"), r));
  EXPECT_EQ(r.ragione_sociale, u"Rossi & Figli");
  // The field was given "to"; the province is stored in upper case.
  EXPECT_EQ(r.provincia, u"TO");
  EXPECT_DOUBLE_EQ(r.saldo_iniziale, 1250.5);
  EXPECT_EQ(r.sconto1, 5);
  EXPECT_EQ(r.proponi_sconti, 1);
  EXPECT_EQ(r.condizione_pagamento, u"Ri.Ba. 30 gg");
  EXPECT_EQ(r.listino, 3);
  EXPECT_EQ(r.destinazione_nome[3], u"Magazzino");
  EXPECT_EQ(r.destinazione_citta[7], u"Asti");
  // Notes are stored as RTF, not as the plain text typed, hence the check on the opening and on
  // the contained words.
  EXPECT_TRUE(r.note.startsWith(QLatin1String("{\\rtf1")));
  EXPECT_TRUE(r.note.contains(QLatin1String("Consegna al mattino")));

  EXPECT_TRUE(e("text1")->text().isEmpty());
  EXPECT_TRUE(e("saldoiniz")->text().isEmpty());
  EXPECT_TRUE(e("sconto1")->text().isEmpty());
  EXPECT_TRUE(c<QCheckBox>("Check1")->isChecked());
  EXPECT_EQ(c<QComboBox>("combo1")->currentIndex(), -1);
  EXPECT_EQ(c<QComboBox>("combo2")->currentText(), u"0");
  EXPECT_EQ(c<QSpinBox>("Spin")->value(), 1);
  EXPECT_TRUE(c<QTextEdit>("RichTextBox1")->toPlainText().isEmpty());
  // Going back to slot 3 shows that clearing reaches the slots not on screen, which would
  // otherwise leak into the next customer.
  c<QSpinBox>("Spin")->setValue(3);
  EXPECT_TRUE(e("text21")->text().isEmpty());
  EXPECT_EQ(c<QTabWidget>("TabPro1")->currentIndex(), 0);
  EXPECT_TRUE(msg.mostrati.empty());

  // Right after a registration: the name is missing.
  c<QPushButton>("command1")->click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, u"Non è stata inserita la ragione sociale");
}

TEST_F(FinestraParti, AFailedRegistrationKeepsWhatWasTyped) {
  apri_finestra(Parte::Fornitore, ModoAnagrafica::Nuovo);
  e("text1")->setText(QStringLiteral("Verdi"));
  e("text3")->setText(QStringLiteral("Via Po 3"));
  c<QSpinBox>("Spin")->setValue(2);
  e("text22")->setText(QStringLiteral("Via Dora 1"));
  // Makes the write to the chart fail with a disk error, after the form has passed its checks.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("pc"), vmx::DISCO);
  c<QPushButton>("command1")->click();
  EXPECT_TRUE(codici(han_pc).isEmpty());
  EXPECT_EQ(e("text1")->text(), u"Verdi");
  EXPECT_EQ(e("text3")->text(), u"Via Po 3");
  EXPECT_EQ(e("text22")->text(), u"Via Dora 1");
  ASSERT_FALSE(msg.mostrati.empty());
  // The last message is the one checked, so that others may come before it.
  EXPECT_EQ(msg.mostrati.back().testo,
            u"Il fornitore non è stato registrato: i dati inseriti restano nella finestra.");
  vmx::nessun_guasto();
  // Clicking again without retyping anything must succeed, which proves that the slot 2 address
  // was kept in the form's own data as well as on screen.
  c<QPushButton>("command1")->click();
  RecPianoConti r;
  ASSERT_TRUE(leggi_conto(han_pc, chiave_appoggio, r));
  EXPECT_EQ(r.destinazione_indirizzo[2], u"Via Dora 1");
}

// Alfa fills many fields and Beta few, so loading Beta after Alfa reveals any value left over from
// the record before. Gamma is a supplier and must not load in a customer window.
TEST_F(FinestraParti, ChangeWindowLoadsByNameAndResetsThePaymentCondition) {
  RecPianoConti a = conto(QStringLiteral("c"), QStringLiteral("Alfa"));
  a.condizione_pagamento = QStringLiteral("Rimessa diretta");
  a.sconto1 = 5;
  a.sconto2 = -10;
  a.listino = 4;
  a.saldo_iniziale = 100;
  a.destinazione_nome[2] = QStringLiteral("Filiale");
  metti_conto(han_pc, QStringLiteral("00070"), a);
  RecPianoConti b = conto(QStringLiteral("c"), QStringLiteral("Beta"));
  b.condizione_pagamento = QStringLiteral("Condizione cessata");
  metti_conto(han_pc, QStringLiteral("00071"), b);
  metti_conto(han_pc, QStringLiteral("00072"), conto(QStringLiteral("f"), QStringLiteral("Gamma")));

  apri_finestra(Parte::Cliente, ModoAnagrafica::Variazione);
  auto* nome = e("text17");
  nome->setText(QStringLiteral("Alfa"));
  finestra->cerca();
  EXPECT_TRUE(c<QTabWidget>("TabPro1")->isEnabled());
  EXPECT_EQ(finestra->codice_caricato(), u"00070");
  EXPECT_EQ(e("text1")->text(), u"Alfa");
  EXPECT_EQ(c<QComboBox>("combo1")->currentText(), u"Rimessa diretta");
  EXPECT_EQ(e("sconto1")->text(), u"+5");
  EXPECT_EQ(e("sconto2")->text(), u"-10");
  // A discount of zero shows as an empty field, while the others carry their sign.
  EXPECT_TRUE(e("sconto3")->text().isEmpty());
  EXPECT_EQ(c<QComboBox>("combo2")->currentText(), u"4");
  EXPECT_EQ(e("saldoiniz")->text(), u"100,00");
  c<QSpinBox>("Spin")->setValue(2);
  EXPECT_EQ(e("text21")->text(), u"Filiale");

  // A supplier's name: a beep, the customer loaded before stays.
  nome->setText(QStringLiteral("Gamma"));
  finestra->cerca();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(finestra->codice_caricato(), u"00070");

  // Loaded right after, a condition no longer in the list shows none.
  nome->setText(QStringLiteral("Beta"));
  finestra->cerca();
  // Beta's stored condition is not among the two in the archive. Index -1 also shows that Alfa's
  // "Rimessa diretta" was not left selected.
  EXPECT_EQ(c<QComboBox>("combo1")->currentIndex(), -1);
  EXPECT_TRUE(e("sconto1")->text().isEmpty());
  c<QSpinBox>("Spin")->setValue(2);
  EXPECT_TRUE(e("text21")->text().isEmpty());

  // Registering goes back to the empty state.
  e("text5")->setText(QStringLiteral("Cuneo"));
  c<QPushButton>("command1")->click();
  RecPianoConti r;
  ASSERT_TRUE(leggi_conto(han_pc, QStringLiteral("00071"), r));
  EXPECT_EQ(r.citta, u"Cuneo");
  // With nothing selected in combo1 an empty condition is written, so "Condizione cessata" is gone
  // from the record once it is registered.
  EXPECT_TRUE(r.condizione_pagamento.isEmpty());
  EXPECT_FALSE(c<QTabWidget>("TabPro1")->isEnabled());
  EXPECT_TRUE(nome->text().isEmpty());
  EXPECT_TRUE(e("text1")->text().isEmpty());
}

TEST_F(FinestraParti, F5HandsTheTypedTextToTheKindsPickListAndLoadsTheChoice) {
  metti_conto(han_pc, QStringLiteral("00080"), conto(QStringLiteral("f"), QStringLiteral("Delta Srl")));
  QStringList aperte;
  QString ricevuto;
  // Stands in for the pick-list window: it notes the name requested, reads the search text passed
  // through testo_ricerca and answers through scelta_ricerca, as if the user had picked a row. The
  // text must be set before the hook is called, and the choice is read after it returns.
  imposta_apertura_liste([&](const QString& n) {
    aperte << n;
    ricevuto = testo_ricerca;
    scelta_ricerca = QStringLiteral("Delta Srl");
  });
  apri_finestra(Parte::Fornitore, ModoAnagrafica::Variazione);
  auto* nome = e("text17");
  nome->setText(QStringLiteral("Del"));
  nome->setFocus();
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QCoreApplication::sendEvent(nome, &f5);
  EXPECT_EQ(aperte, QStringList{QStringLiteral("ricerca3")});
  EXPECT_EQ(ricevuto, u"Del");
  // The window loads the choice on its own: the test does not call cerca() after F5.
  EXPECT_EQ(finestra->codice_caricato(), u"00080");
}

TEST_F(FinestraParti, FieldRulesOnKeysAndOnLeaving) {
  apri_finestra(Parte::Cliente, ModoAnagrafica::Nuovo);
  auto* cap = e("text4");
  cap->setFocus();
  for (const QChar ch : QStringLiteral("12a3")) {
    // The key code is 0, so the filter has to judge the text carried by the event. Of "12a3" only
    // the letter is refused, with one beep, leaving "123".
    QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(cap, &k);
  }
  EXPECT_EQ(cap->text(), u"123");
  EXPECT_EQ(msg.beeps, 1);
  // The keypad's decimal key types a comma.
  auto* saldo = e("saldoiniz");
  saldo->setText(QStringLiteral("12"));
  // The keypad modifier tells this key from the ordinary full stop; the text it carries is still
  // ".".
  QKeyEvent punto(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
  QCoreApplication::sendEvent(saldo, &punto);
  EXPECT_EQ(saldo->text(), u"12,");
  // Upper case on leaving the province and the tax code.
  auto* prov = e("text6");
  prov->setText(QStringLiteral("cn"));
  // One event on the stack serves all three fields, because sendEvent delivers at once and does
  // not take ownership.
  QFocusEvent fuori(QEvent::FocusOut);
  QCoreApplication::sendEvent(prov, &fuori);
  EXPECT_EQ(prov->text(), u"CN");
  // A wrong VAT number warns and stays.
  auto* iva = e("TEXT7");
  // Eleven digits, so the length is right and only the check digit fails. For 1234567890 the odd
  // positions give 25 and the doubled even ones 4 + 8 + 3 + 7 + 0 = 22; the sum 47 calls for a 3,
  // not the final 1.
  iva->setText(QStringLiteral("12345678901"));
  QCoreApplication::sendEvent(iva, &fuori);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, u"La partita iva inserita non è corretta");
  EXPECT_EQ(iva->text(), u"12345678901");
  // A name already in the chart, any case, warns on leaving the field.
  metti_conto(han_pc, QStringLiteral("00003"), conto(QStringLiteral("s"), QStringLiteral("Cassa")));
  auto* nome = e("text1");
  nome->setText(QStringLiteral("CASSA"));
  QCoreApplication::sendEvent(nome, &fuori);
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[1].testo, u"Già registrato");
  EXPECT_EQ(msg.mostrati[1].titolo, u"Errore");
}

// A name already in the chart stays in the field: "Annulla" and the close
// box leave the window all the same, without a message, storing nothing.
TEST_F(FinestraParti, ADuplicateNameNeverKeepsTheUserInTheWindow) {
  metti_conto(han_pc, QStringLiteral("00003"), conto(QStringLiteral("s"), QStringLiteral("Cassa")));
  for (const test::UscitaFinestra uscita : {test::UscitaFinestra::Annulla, test::UscitaFinestra::CasellaChiusura}) {
    SCOPED_TRACE(test::nome_uscita(uscita));
    // Each way out gets its own MDI area, because the close box belongs to the subwindow frame
    // around the form.
    QMdiArea area;
    finestra = new FinestraAnagrafica(Parte::Cliente, ModoAnagrafica::Nuovo);
    QMdiSubWindow* cornice = test::mostra_in_area(area, finestra);
    QLineEdit* nome = e("text1");
    nome->setFocus(Qt::MouseFocusReason);
    test::clic(nome, nome->rect().center(), false);
    test::digita(nome, QStringLiteral("CASSA"));
    const QStringList prima = codici(han_pc);
    // Messages are counted from here, after the typing, so only those caused by leaving the window
    // make the test fail.
    const size_t messaggi = msg.mostrati.size();
    if (uscita == test::UscitaFinestra::Annulla)
      test::clic_pulsante_del_desktop(msg, c<QPushButton>("command2"));
    else
      test::clic_casella_chiusura(msg, cornice);
    // Deferred deletes wait for an event loop, and none is running in the test. Without this flush
    // the pointer could still be set although the window was closed properly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());
    for (size_t i = messaggi; i < msg.mostrati.size(); ++i) ADD_FAILURE() << msg.mostrati[i].testo.toStdString();
    EXPECT_EQ(codici(han_pc), prima);
  }
}

// A name that cannot be looked up (the chart's page holding the first
// "ROSSI SPA" damaged, the database busy, a record that does not decode) is
// not taken for free: leaving the field and "&Registra" refuse it, told, and
// no second "ROSSI SPA" is stored; read again, it is refused as in use.
TEST_F(FinestraParti, ANameThatCannotBeLookedUpIsNeverStoredTwice) {
  RecPianoConti rossi;
  rossi.ragione_sociale = QStringLiteral("ROSSI SPA");
  rossi.tipo_conto = QStringLiteral("c");
  // The record is filled by hand and stored with metti, so its name keys have to be built before
  // the write for a lookup by name to find it.
  ricostruisci_chiavi_nome(rossi);
  metti(han_pc, QStringLiteral("00050"), rossi);
  // Counts by reading the records one by one and ignoring case, so a second card stored as "Rossi
  // spa" would be counted too.
  auto quanti_rossi = [] {
    int n = 0;
    for (const QString& codice : codici(han_pc)) {
      RecPianoConti r;
      if (leggi_conto(han_pc, codice, r) && r.ragione_sociale.compare(u"ROSSI SPA", Qt::CaseInsensitive) == 0) ++n;
    }
    return n;
  };
  for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
    SCOPED_TRACE(stato);
    apri_finestra(Parte::Cliente, ModoAnagrafica::Nuovo);
    QLineEdit* nome = e("text1");
    nome->setFocus();
    test::digita(nome, QStringLiteral("Rossi spa"));
    // Leaving the name: the failed read told, not taken for a name in use.
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), stato);
    // The focus is moved and the leaving is then played on the name field, so that its duplicate
    // check runs against the simulated fault.
    e("text2")->setFocus();
    test::esci(nome);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains(u"Operazione: lettura dati"));
    // "Già registrato" would claim a duplicate the window could not have read, so an unreadable
    // chart must give the read error instead.
    for (const auto& m : msg.mostrati) EXPECT_NE(m.testo, u"Già registrato");
    // "&Registra": refused, nothing stored, the form as typed.
    msg.mostrati.clear();
    // The fault is set again so that the lookup made by the button fails as well, separately from
    // the one made on leaving the field.
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), stato);
    c<QPushButton>("command1")->click();
    EXPECT_EQ(quanti_rossi(), 1);
    EXPECT_EQ(nome->text(), u"Rossi spa");
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains(u"Operazione: lettura dati"));
    vmx::nessun_guasto();
    delete finestra;
  }
  // Read whole: in use.
  apri_finestra(Parte::Cliente, ModoAnagrafica::Nuovo);
  // With no fault set, the same name in different case is found and refused as a duplicate, with
  // exactly one message.
  e("text1")->setText(QStringLiteral("Rossi spa"));
  msg.mostrati.clear();
  c<QPushButton>("command1")->click();
  EXPECT_EQ(quanti_rossi(), 1);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, u"Già registrato");
}

// The price list typed as a user types it: "99" over list 3 names no list,
// so one beep and list 3 comes back, and 3 is what the card stores; digits
// that name a list choose it.
TEST_F(FinestraParti, APriceListTypedPastTheListsPutsBackTheOneShown) {
  struct Caso {
    const char* tasti;
    int16_t listino;
    int beep;
  };
  // "99" and "51" exceed the last list, 50, and fall back to the 3 set beforehand. "9" and "12"
  // name real lists and replace it without a beep.
  const Caso casi[] = {{"99", 3, 1}, {"9", 9, 0}, {"12", 12, 0}, {"51", 3, 1}};
  // The first free code is 00051, and each case stores one card, so the incremented counter yields
  // 00051 to 00054 in step with the loop.
  int n = 50;
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.tasti);
    apri_finestra(Parte::Cliente, ModoAnagrafica::Nuovo);
    // A different name for each case, since a repeated one would be refused as already registered.
    e("text1")->setText(QStringLiteral("Cliente %1").arg(caso.tasti));
    auto* listino = c<QComboBox>("combo2");
    listino->setCurrentIndex(3);
    test::entra(listino);
    msg.beeps = 0;
    test::digita(listino, QString::fromLatin1(caso.tasti));
    EXPECT_EQ(msg.beeps, caso.beep);
    EXPECT_EQ(listino->currentIndex(), caso.listino);
    c<QPushButton>("command1")->click();
    const QString chiave = QStringLiteral("000%1").arg(++n);
    ASSERT_EQ(chiave_appoggio, chiave);
    RecPianoConti r;
    ASSERT_TRUE(leggi_conto(han_pc, chiave, r));
    EXPECT_EQ(r.listino, caso.listino);
    delete finestra;
  }
}

}  // namespace
}  // namespace tarvo
