#include "journal/finestre/mcmg.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "accounts/finestre/campo_importo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/interazione.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "journal/ambiente_giornale.h"
#include "journal/finestre/registra.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/vfs.h"
#include "shell/aspetto_finestre.h"
#include "shell/mdiform1.h"
#include "support/dal_desktop.h"
#include "support/date_digitate.h"
#include "support/disco_pieno.h"
#include "support/tastiera.h"
#include <QMdiArea>
#include "support/uscita_finestra.h"

namespace tarvo {
namespace {

class FinestraMovimentoTest : public test::ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    RecDescrizioneUsata campione;
    crea(52, campione);
  }
  void TearDown() override {
    delete finestra;
    param_lettura.completamento_descrizioni = 0;
    ArchiviGiornale::TearDown();
  }
  template <class T = QLineEdit>
  T* c(const QString& nome) {
    T* w = finestra->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
  }
  QLineEdit* riga(const char* nome, int i) { return c(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i)); }
  CampoImporto* importo(const char* nome, int i) {
    return c<CampoImporto>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i));
  }
  // Types a row into the visible grid and leaves its fields.
  void scrivi_riga(int i, const QString& conto, double dare, double avere) {
    riga("conto", i)->setText(conto);
    finestra->conto_uscita(i);
    importo("dare", i)->imposta_valore(dare);
    finestra->importo_uscita(i, true);
    importo("avere", i)->imposta_valore(avere);
    finestra->importo_uscita(i, false);
  }

  // Types `testo` key by key into a field, as the keyboard would.
  static void digita(QWidget* campo, const QString& testo) {
    for (QChar ch : testo) {
      QKeyEvent tasto(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(campo, &tasto);
    }
  }
  static bool ricordata(const QString& descrizione) {
    apri_dx();
    const bool c = leggi(han_dx, 0, vmx::GET_UGUALE, descrizione, dx_lettura) == vmx::OK;
    chiudi_dx();
    return c;
  }

  QPointer<FinestraMovimento> finestra;
};

TEST_F(FinestraMovimentoTest, OpensWithItsNamedControls) {
  finestra = new FinestraMovimento;
  finestra->show();
  EXPECT_EQ(finestra->objectName(), QStringLiteral("MCMG"));
  EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Registrazione movimento generico"));
  for (const char* n : {"text1", "TEXT2", "text3", "TEXT4"}) c(QString::fromLatin1(n));
  for (int i = 0; i < RIGHE_PAGINA; ++i) {
    for (const char* n : {"conto", "agg", "dare", "avere"}) riga(n, i);
    EXPECT_EQ(c<QLabel>(QStringLiteral("LabelX(%1)").arg(i + 1))->text(), QString::number(i + 1));
  }
  EXPECT_EQ(c<QPushButton>(QStringLiteral("command1"))->text(), QStringLiteral("&Registra"));
  EXPECT_EQ(c<QPushButton>(QStringLiteral("command3"))->text(), QStringLiteral("Nuovo &sottoc."));
  EXPECT_EQ(c<QPushButton>(QStringLiteral("command4"))->text(), QStringLiteral("&Annulla"));
  EXPECT_EQ(c<QSpinBox>(QStringLiteral("Spin1"))->toolTip(), QStringLiteral("Pagina precedente/seguente"));
  EXPECT_EQ(c(QStringLiteral("text1"))->displayText(), maschera_data);
}

TEST_F(FinestraMovimentoTest, TheDocumentNumberBeepsAtANonDigit) {
  finestra = new FinestraMovimento;
  finestra->show();
  digita(c(QStringLiteral("TEXT2")), QStringLiteral("1a2-3 "));
  EXPECT_EQ(c(QStringLiteral("TEXT2"))->text(), QStringLiteral("123"));
  EXPECT_EQ(msg.beeps, 3);
}

TEST_F(FinestraMovimentoTest, RowsOnTwoPagesRegisterAndTheWindowEmptiesButForTheDate) {
  finestra = new FinestraMovimento;
  finestra->show();
  c(QStringLiteral("text1"))->setText(QStringLiteral("15/03/2023"));
  c(QStringLiteral("TEXT4"))->setText(QStringLiteral("Giroconto"));
  scrivi_riga(0, QStringLiteral("Cassa"), 100, 0);
  // F6 on the first visible row does nothing; on the next it copies the
  // debit above into the credit.
  finestra->tasto_f6(0, true);
  EXPECT_EQ(importo("dare", 0)->valore(), 100);
  finestra->tasto_f6(1, true);
  EXPECT_EQ(importo("dare", 1)->valore(), 0);
  finestra->tasto_f6(1, false);
  EXPECT_EQ(importo("avere", 1)->valore(), 100);
  c<QSpinBox>(QStringLiteral("Spin1"))->setValue(2);
  EXPECT_EQ(c<QLabel>(QStringLiteral("LabelX(1)"))->text(), QStringLiteral("41"));
  scrivi_riga(0, QStringLiteral("Banca"), 0, 100);
  EXPECT_EQ(finestra->movimento().righe[40].conto, QStringLiteral("Banca"));
  // An account that is a mastro stays out of the store.
  riga("conto", 1)->setText(QStringLiteral("Attivo"));
  EXPECT_FALSE(finestra->conto_uscita(1));
  EXPECT_TRUE(finestra->movimento().righe[41].conto.isEmpty());
  riga("conto", 1)->clear();

  finestra->command1_click();
  ASSERT_EQ(righe_giornale().size(), 2u);
  EXPECT_EQ(righe_giornale()[1].second.codice_conto, QStringLiteral("00101"));
  EXPECT_EQ(c(QStringLiteral("text1"))->text(), QStringLiteral("15/03/2023"));
  EXPECT_TRUE(c(QStringLiteral("TEXT4"))->text().isEmpty());
  EXPECT_EQ(finestra->pagina(), 0);
  EXPECT_TRUE(riga("conto", 0)->text().isEmpty());
}

// A window larger than its room scrolls. After a store the focus goes to
// the registration date, which comes into sight whatever was in sight
// before ("Registra", at the bottom).
TEST_F(FinestraMovimentoTest, AfterAStoreTheDateTakingTheFocusIsInSight) {
  finestra = new FinestraMovimento;
  adatta_finestra(finestra, QSize(420, 200), 0);
  finestra->show();
  finestra->activateWindow();
  QApplication::processEvents();
  auto* area = finestra->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  auto in_vista = [area](QWidget* w) {
    return area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
  };
  auto* data = c(QStringLiteral("text1"));
  data->setText(QStringLiteral("15/03/2023"));
  c(QStringLiteral("TEXT4"))->setText(QStringLiteral("Giroconto"));
  scrivi_riga(0, QStringLiteral("Cassa"), 100, 0);
  scrivi_riga(1, QStringLiteral("Banca"), 0, 100);
  auto* registra = c<QPushButton>(QStringLiteral("command1"));
  area->ensureWidgetVisible(registra);  // the user scrolled down to it
  registra->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(in_vista(registra));
  ASSERT_FALSE(in_vista(data));
  registra->click();
  QApplication::processEvents();
  ASSERT_EQ(righe_giornale().size(), 2u);
  EXPECT_EQ(QApplication::focusWidget(), data);
  EXPECT_TRUE(in_vista(data));
}

// A page turned while a row's amount is being typed: a click into row 3's
// "Dare", "100", a click on the up arrow of the page spinner, then "9" and
// Tab. The amount goes into row 3, on its own page; the page shown puts
// the focus on its first account, where the 9 names no account and is
// refused aloud: no row of either page is changed by the key.
TEST_F(FinestraMovimentoTest, AKeyAfterThePageTurnedChangesNoRow) {
  finestra = new FinestraMovimento;
  finestra->show();
  finestra->activateWindow();
  QApplication::processEvents();
  auto tasti = [](const QString& testo) {
    for (const QChar ch : testo) {
      QWidget* fuoco = QApplication::focusWidget();
      ASSERT_NE(fuoco, nullptr);
      const int tasto = ch == u'\t' ? int(Qt::Key_Tab) : int(ch.unicode());
      test::premi(fuoco, tasto, ch == u'\t' ? QString() : QString(ch));
      QApplication::processEvents();
    }
  };
  QLineEdit* dare = riga("dare", 2);
  dare->setFocus(Qt::MouseFocusReason);
  test::clic(dare, dare->rect().center(), false);
  tasti(QStringLiteral("100"));
  auto* pagine = c<QSpinBox>(QStringLiteral("Spin1"));
  QStyleOptionSpinBox o;
  o.initFrom(pagine);
  o.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
  o.buttonSymbols = pagine->buttonSymbols();
  o.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  o.frame = pagine->hasFrame();
  const QRect su = pagine->style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxUp, pagine);
  pagine->setFocus(Qt::MouseFocusReason);
  test::clic(pagine, su.center(), false);
  QApplication::processEvents();
  ASSERT_EQ(finestra->pagina(), 1);
  EXPECT_EQ(QApplication::focusWidget(), riga("conto", 0));
  const int beep = msg.beeps;
  tasti(QStringLiteral("9\t"));
  EXPECT_EQ(msg.beeps - beep, 1);
  for (int r = 0; r < RIGHE_MOVIMENTO; ++r) {
    const RigaMovimento& x = finestra->movimento().righe[static_cast<size_t>(r)];
    EXPECT_TRUE(x.conto.isEmpty()) << r;
    EXPECT_EQ(x.dare, r == 2 ? 100 : 0) << r;
    EXPECT_EQ(x.avere, 0) << r;
  }
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(FinestraMovimentoTest, TheRevisionChangesNothingUntilConfirmedAndDeletesOnlyOnYes) {
  MovimentoGenerico m;
  m.data_registrazione = QStringLiteral("15/03/2023");
  m.data_documento = QStringLiteral("15/03/2023");
  m.descrizione = QStringLiteral("Prova");
  m.righe[0] = {QStringLiteral("Cassa"), QString(), 10, 0};
  m.righe[1] = {QStringLiteral("Banca"), QString(), 0, 10};
  ASSERT_TRUE(registra_movimento_generico(m).registrato);
  const auto prima = istantanea();

  finestra = new FinestraMovimento(QStringLiteral("1234"));
  finestra->show();
  EXPECT_EQ(finestra->objectName(), QStringLiteral("MCMG2"));
  EXPECT_EQ(c(QStringLiteral("text4"))->text(), QStringLiteral("Prova"));
  EXPECT_EQ(riga("conto", 1)->text(), QStringLiteral("Banca"));
  EXPECT_EQ(finestra->findChild<QPushButton*>(QStringLiteral("command3")), nullptr);
  finestra->close();  // closing changes nothing
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());

  finestra = new FinestraMovimento(QStringLiteral("1234"));
  msg.rispondi(RISPOSTA_NO);
  finestra->command2_click();
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  msg.rispondi(RISPOSTA_SI);
  finestra->command2_click();
  EXPECT_TRUE(righe_giornale().empty());
}

// The revision, opened as the journal review opens it, stores a document
// date typed later than the registration date; the entry is registered
// again under a new number with that date, and no message is shown.
TEST_F(FinestraMovimentoTest, TheRevisionStoresADocumentDateLaterThanTheRegistration) {
  MovimentoGenerico m;
  m.data_registrazione = QStringLiteral("15/03/2023");
  m.numero_documento = QStringLiteral("7");
  m.data_documento = QStringLiteral("10/03/2023");
  m.descrizione = QStringLiteral("Prova");
  m.righe[0] = {QStringLiteral("Cassa"), QString(), 10, 0};
  m.righe[1] = {QStringLiteral("Banca"), QString(), 0, 10};
  ASSERT_TRUE(registra_movimento_generico(m).registrato);
  registra_finestre_journal();
  MDIForm1 principale;
  principale.show();
  registrazione_scelta = QStringLiteral("1234");
  finestra = qobject_cast<FinestraMovimento*>(principale.finestre().istanza(QStringLiteral("MCMG2")));
  registrazione_scelta.clear();
  ASSERT_NE(finestra, nullptr);
  finestra->show();
  finestra->activateWindow();
  test::lascia_correre();
  auto* data = c<CampoData>(QStringLiteral("text3"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->testo(), QStringLiteral("10/03/2023"));
  test::clic_dal_desktop(data);
  data->selectAll();
  test::digita(data, QStringLiteral("20032023"));
  ASSERT_EQ(data->testo(), QStringLiteral("20/03/2023"));
  test::premi(data, Qt::Key_Tab);
  test::lascia_correre();
  msg.mostrati.clear();
  test::clic_dal_desktop(c<QPushButton>(QStringLiteral("command1")));
  EXPECT_TRUE(msg.mostrati.empty());
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 2u);
  for (const auto& [chiave, riga] : righe) {
    EXPECT_EQ(riga.numero_registrazione, QStringLiteral("1236"));
    EXPECT_EQ(riga.data_registrazione, QStringLiteral("20230315"));
    EXPECT_EQ(riga.data_documento, QStringLiteral("20230320"));
  }
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());  // closed once registered
}

TEST_F(FinestraMovimentoTest, TheDescriptionCompletesFromTheRememberedOnesAndARegistrationAddsItsOwn) {
  for (const char* d : {"Giroconto banca", "Pagamento affitto"}) {
    QString t = QString::fromLatin1(d);
    memorizza_descrizione(t);
  }
  param_lettura.completamento_descrizioni = 1;
  finestra = new FinestraMovimento;
  finestra->show();
  QLineEdit* text4 = c(QStringLiteral("TEXT4"));
  digita(text4, QStringLiteral("gi"));
  EXPECT_EQ(text4->text(), QStringLiteral("gi"));
  digita(text4, QStringLiteral("r"));
  EXPECT_EQ(text4->text(), QStringLiteral("Giroconto banca"));
  EXPECT_EQ(text4->selectedText(), QStringLiteral("oconto banca"));
  // Typing over the proposed tail replaces it.
  digita(text4, QStringLiteral("x"));
  EXPECT_EQ(text4->text(), QStringLiteral("Girx"));

  text4->clear();
  digita(text4, QStringLiteral("Saldo fornitore"));
  c(QStringLiteral("text1"))->setText(QStringLiteral("15/03/2023"));
  scrivi_riga(0, QStringLiteral("Fornitore Rossi"), 25, 0);
  scrivi_riga(1, QStringLiteral("Cassa"), 0, 25);
  finestra->command1_click();
  ASSERT_EQ(righe_giornale().size(), 2u);
  EXPECT_TRUE(ricordata(QStringLiteral("Saldo fornitore")));
  digita(text4, QStringLiteral("sal"));
  EXPECT_EQ(text4->text(), QStringLiteral("Saldo fornitore"));

  // The revision's description takes the text as typed and its registration
  // adds nothing to the remembered descriptions.
  delete finestra;
  finestra = new FinestraMovimento(QStringLiteral("1234"));
  finestra->show();
  QLineEdit* rev = c(QStringLiteral("text4"));
  rev->clear();
  digita(rev, QStringLiteral("Pag"));
  EXPECT_EQ(rev->text(), QStringLiteral("Pag"));
  digita(rev, QStringLiteral("o fitto"));
  finestra->command1_click();
  ASSERT_EQ(righe_giornale().size(), 2u);
  EXPECT_TRUE(righe_giornale()[0].second.descrizione.startsWith(QStringLiteral("Pago fitto")));
  EXPECT_FALSE(ricordata(QStringLiteral("Pago fitto")));
}


TEST_F(FinestraMovimentoTest, BothDatesTakeTheDateAsTypedAndNeverAnotherSilently) {
  ASSERT_EQ(maschera_data, QStringLiteral("__/__/") + anno_lavoro);
  finestra = new FinestraMovimento;
  finestra->show();
  for (const char* nome : {"text1", "text3"}) {
    auto* campo = c<CampoData>(QString::fromLatin1(nome));
    ASSERT_NE(campo, nullptr);
    for (const test::DataDigitata& d : test::date_digitate()) {
      SCOPED_TRACE(std::string(nome) + ": " + d.caso);
      // The registration date has the mask from the start, the document
      // date when it is entered empty.
      test::prova_data_digitata(campo, campo->objectName() == QLatin1String("text1") ? maschera_data : QString(), d,
                                msg);
    }
  }
}

// A wrong date stays in its field: "Annulla" and the close box leave the
// entry all the same, without a message, storing nothing.
TEST_F(FinestraMovimentoTest, AWrongDateNeverKeepsTheUserInTheWindow) {
  for (const char* nome : {"text1", "text3"}) {
    for (const test::UscitaFinestra uscita : {test::UscitaFinestra::Annulla, test::UscitaFinestra::CasellaChiusura}) {
      SCOPED_TRACE(std::string(nome) + " " + test::nome_uscita(uscita));
      QMdiArea area;
      finestra = new FinestraMovimento;
      QMdiSubWindow* cornice = test::mostra_in_area(area, finestra);
      auto* data = c<CampoData>(QString::fromLatin1(nome));
      ASSERT_NE(data, nullptr);
      data->setFocus(Qt::MouseFocusReason);
      test::clic(data, data->rect().center(), false);
      test::digita(data, QStringLiteral("31042023"));
      ASSERT_EQ(data->testo(), QStringLiteral("31/04/2023"));
      const Istantanea prima = istantanea();
      const size_t messaggi = msg.mostrati.size();
      if (uscita == test::UscitaFinestra::Annulla)
        test::clic_pulsante_del_desktop(msg, c<QPushButton>(QStringLiteral("command4")));
      else
        test::clic_casella_chiusura(msg, cornice);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(finestra.isNull());
      for (size_t i = messaggi; i < msg.mostrati.size(); ++i) ADD_FAILURE() << msg.mostrati[i].testo.toStdString();
      EXPECT_TRUE(differenze(prima, istantanea()).isEmpty());
    }
  }
}

// A message box as the desktop shows it: a window of its own is active while
// it is open, and the window under it is active again once it is closed.
class MessaggioInFinestra : public Messaggi {
 public:
  MessaggioInFinestra(test::MessaggiScriptati& m, QWidget* sotto) : m_(m), sotto_(sotto) { imposta_messaggi(this); }
  ~MessaggioInFinestra() override { imposta_messaggi(&m_); }
  int mostra(const QString& testo, int stile, const QString& titolo) override {
    const int risposta = m_.mostra(testo, stile, titolo);
    {
      QWidget box;
      box.show();
      box.activateWindow();
      QApplication::processEvents();
    }
    sotto_->activateWindow();
    QApplication::processEvents();
    return risposta;
  }
  void beep() override { m_.beep(); }

 private:
  test::MessaggiScriptati& m_;
  QWidget* sotto_;
};

// A wrong date in either date field, left by Tab or with "Registra"
// pressed by its key (the focus stays in the field): its message shows
// once, though the message's own window takes the activation while it is
// up; nothing is stored, and the field has the focus again.
TEST_F(FinestraMovimentoTest, AWrongDateShowsItsMessageOnce) {
  finestra = new FinestraMovimento;
  finestra->show();
  finestra->activateWindow();
  QApplication::processEvents();
  MessaggioInFinestra box(msg, finestra);
  for (const char* nome : {"text1", "text3"}) {
    SCOPED_TRACE(nome);
    auto* campo = c<CampoData>(QString::fromLatin1(nome));
    campo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Left by Tab; stored at once (as Alt+R); left by Tab, then stored: the
    // refusal told as the date is left is not told again at storing.
    for (const int via : {0, 1, 2}) {
      SCOPED_TRACE(via);
      campo->clear();
      campo->setText(QStringLiteral("31/04/2023"));
      msg.mostrati.clear();
      if (via != 1) test::premi(campo, Qt::Key_Tab);
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      if (via != 0) c<QPushButton>(QStringLiteral("command1"))->click();  // as Alt+R
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La data inserita non è valida"));
      EXPECT_EQ(QApplication::focusWidget(), campo);
      EXPECT_TRUE(righe_giornale().empty());
    }
    campo->setText(QStringLiteral("15/03/2023"));
  }
}

// A generic entry on a full disk, the archives and the log alike without
// room: one report (the "DISCO PIENO" box, then the general one), nothing
// stored, no empty log; the rows stay on the screen as typed, the amounts
// with their Italian comma, and the entry is stored once room is freed.
TEST_F(FinestraMovimentoTest, OnAFullDiskTheEntryIsToldOnceAndKeepsItsRows) {
  finestra = new FinestraMovimento;
  finestra->show();
  finestra->activateWindow();
  QApplication::processEvents();
  MessaggioInFinestra box(msg, finestra);
  c(QStringLiteral("text1"))->setText(QStringLiteral("15/03/2023"));
  c(QStringLiteral("TEXT4"))->setText(QStringLiteral("Giroconto"));
  scrivi_riga(0, QStringLiteral("Cassa"), 50, 0);
  scrivi_riga(1, QStringLiteral("Banca"), 0, 50);
  {
    test::DiscoPieno pieno;
    vmx::simula_disco_pieno_archivi(true);
    c<QPushButton>(QStringLiteral("command1"))->click();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    vmx::simula_disco_pieno_archivi(false);
  }
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("DISCO PIENO"));
  EXPECT_TRUE(msg.mostrati[1].testo.contains(QStringLiteral("Operazione: registrazione dati\rArchivio: mov. contabili")));
  EXPECT_TRUE(righe_giornale().empty());
  EXPECT_FALSE(QFile::exists(nome_file_log()));
  EXPECT_EQ(importo("dare", 0)->text(), QStringLiteral("50,00"));
  EXPECT_EQ(importo("avere", 0)->text(), QStringLiteral("0,00"));
  EXPECT_EQ(importo("avere", 1)->text(), QStringLiteral("50,00"));
  EXPECT_EQ(riga("conto", 1)->text(), QStringLiteral("Banca"));
  c<QPushButton>(QStringLiteral("command1"))->click();
  EXPECT_EQ(righe_giornale().size(), 2u);
}

}  // namespace
}  // namespace tarvo
