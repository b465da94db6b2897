#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/vmx.h"
#include "shell/aspetto_finestre.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/file_testo.h"
#include "startup/finestre/aprirz.h"
#include "startup/finestre/avvio.h"
#include "startup/finestre/pass.h"
#include "startup/finestre/registra.h"
#include "startup/finestre/scelta.h"
#include "startup/scelta.h"
#include "startup/uscita.h"
#include "support/scripted.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

struct Terminato {};
[[noreturn]] void termina_per_prova() { throw Terminato{}; }

// Runs `azione` on the modal window called `nome` as soon as it is shown,
// within the test that asked for it (a wait left over by a test whose window
// never came ends with it).
void quando_modale(const QString& nome, std::function<void(QWidget*)> azione, int tentativi = 200) {
  const ::testing::TestInfo* prova = ::testing::UnitTest::GetInstance()->current_test_info();
  QTimer::singleShot(10, [=] {
    if (::testing::UnitTest::GetInstance()->current_test_info() != prova) return;
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->objectName() == nome) return azione(w);
    if (tentativi > 0) quando_modale(nome, azione, tentativi - 1);
  });
}

template <typename T> T* figlio(QWidget* w, const char* nome) {
  T* c = w ? w->findChild<T*>(nome) : nullptr;
  EXPECT_NE(c, nullptr) << nome;
  return c;
}

// The program's folder `programma`, whose "rr" leads to the data folder
// `dati`, where the window advertising the next version is turned off
// ("sugg6.dat"). For ASSERT_NO_FATAL_FAILURE.
void installa_programma(const QTemporaryDir& programma, const QString& dati) {
  ASSERT_TRUE(scrivi_rr(programma.path(), dati));
  ASSERT_TRUE(scrivi_riga(dati + "sugg6.dat", "n"));
}

TEST(AvvioProgramma, EmptyDataFolderReachesTheChoiceAndANewCompanyIsChosen) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  QTemporaryDir programma;
  ASSERT_NO_FATAL_FAILURE(installa_programma(programma, cartella.percorso()));
  MDIForm1 w;
  registra_finestre_startup();
  installa_uscita(w);

  QString finestra_scelta, finestra_creazione, titolo_creazione;
  int larghezza_creazione = 0;
  int aziende_all_inizio = -1;
  quando_modale("SCELTA", [&](QWidget* scelta) {
    finestra_scelta = scelta->objectName();
    auto* combo1 = figlio<QComboBox>(scelta, "Combo1");
    if (!combo1) return;
    aziende_all_inizio = combo1->count();
    quando_modale("APRIAZ", [&](QWidget* aprirz) {
      finestra_creazione = aprirz->objectName();
      titolo_creazione = aprirz->windowTitle();
      larghezza_creazione = aprirz->width();
      if (auto* nome = figlio<QLineEdit>(aprirz, "text1")) nome->setText("Alfa");
      if (auto* a = qobject_cast<APRIAZ*>(aprirz)) a->conferma();
    });
    figlio<QPushButton>(scelta, "Command3")->click();
    if (auto* s = qobject_cast<SCELTA*>(scelta)) s->conferma();
  });
  ASSERT_TRUE(avvia_programma(w, programma.path()));

  EXPECT_EQ(finestra_scelta, "SCELTA");
  EXPECT_EQ(aziende_all_inizio, 0);
  EXPECT_EQ(finestra_creazione, "APRIAZ");
  // The new company's window, opened by the choice itself, has room for its
  // whole title in a frame that centres it between its buttons.
  EXPECT_EQ(titolo_creazione, "Apertura archivi nuova azienda");
  EXPECT_GE(larghezza_creazione, larghezza_per_titolo(w, titolo_creazione, true));
  EXPECT_EQ(dir_dati, cartella.percorso());
  EXPECT_EQ(cod_azienda, "AB");
  EXPECT_EQ(anno_lavoro, "2026") << "the year proposed is the clock's";
  EXPECT_EQ(figlio<QLabel>(&w, "Label4")->text(), "Alfa");
  EXPECT_NE(han_pc, 0);
  // The main window holds the screen's free area.
  EXPECT_TRUE(w.isMaximized());
  const QRect libera = w.screen()->availableGeometry();
  EXPECT_TRUE(libera.contains(w.frameGeometry()));
  EXPECT_GE(w.width(), libera.width() - 10);
  EXPECT_GE(w.height(), libera.height() - 40);
  vmx::chiudi_tutto();
}

// A station of another PC at work in the data folder whose locks do not reach
// this one: the start ends with one message, and makes or opens nothing.
TEST(AvvioProgramma, AStationOutOfReachEndsTheStartWithOneMessage) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  QTemporaryDir programma;
  ASSERT_TRUE(scrivi_rr(programma.path(), cartella.percorso()));
  QFile voce(cartella.percorso() + ".postazione-altropc");
  ASSERT_TRUE(voce.open(QIODevice::WriteOnly));
  const QString adesso = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  voce.write(QStringLiteral("macchina\tALTRO-PC\nidentita\t\nprocesso\t77\navvio_processo\t\ninizio\t%1\n"
                            "aggiornata\t%1\n")
                 .arg(adesso)
                 .toUtf8());
  voce.close();
  MDIForm1 w;
  registra_finestre_startup();
  EXPECT_FALSE(avvia_programma(w, programma.path()));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati.front().testo.contains("ALTRO-PC")) << msg.mostrati.front().testo.toStdString();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(QDir(cartella.percorso()).entryList({"*.db"}, QDir::Files).isEmpty());
  // A station that never entered leaves no entry; the other's stays.
  EXPECT_EQ(QDir(cartella.percorso()).entryList({".postazione-*", ".nuova-postazione-*"}, QDir::Files | QDir::Hidden),
            QStringList{".postazione-altropc"});
  vmx::chiudi_tutto();
}

// What the start cannot read it never works on: an "rr" that cannot be read
// (a folder in its place) stops the start before any folder is looked at,
// and parameters that cannot be read, once "Esci" is answered, end it before
// the company choice. Nothing is made in the program's folder.
TEST(AvvioProgramma, WhatCannotBeReadStopsTheStartBeforeTheChoice) {
  for (const char* caso : {"rr", "param 14", "param 106"}) {
    SCOPED_TRACE(caso);
    CartellaDati cartella;
    MessaggiScriptati msg;
    OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    QTemporaryDir programma;
    const bool rr = QString(caso) == "rr";
    if (rr) ASSERT_TRUE(QDir().mkdir(programma.path() + "/rr"));
    else ASSERT_TRUE(scrivi_rr(programma.path(), cartella.percorso()));
    if (!rr) {
      ASSERT_TRUE(crea_archivi_forniti());
      vmx::chiudi_tutto();
      vmx::guasto_simulato("VmxGet", "param", QString(caso).endsWith("14") ? vmx::DISCO : vmx::OCCUPATO);
      msg.risposte.assign(3, RISPOSTA_NO);  // the failure's boxes, then "Esci"
    }
    MDIForm1 w;
    registra_finestre_startup();
    bool scelta = false;
    quando_modale("SCELTA", [&](QWidget* s) {
      scelta = true;
      s->close();
    });
    EXPECT_FALSE(avvia_programma(w, programma.path()));
    vmx::nessun_guasto();
    QApplication::processEvents();
    EXPECT_FALSE(scelta);
    EXPECT_EQ(cod_azienda, "");
    ASSERT_FALSE(msg.mostrati.empty());
    if (rr) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_TRUE(msg.mostrati[0].testo.startsWith("Non è stato possibile leggere il file")) << msg.mostrati[0].testo.toStdString();
    } else {
      EXPECT_TRUE(msg.mostrati.back().testo.startsWith("I parametri di gestione non sono stati letti"));
      EXPECT_TRUE(parametri_illeggibili);
    }
    EXPECT_TRUE(QDir(programma.path()).entryList({"*.db"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(programma.path() + "/dataz"));
    vmx::chiudi_tutto();
  }
}

// The company database that is there and cannot be checked (through the file
// layer's hook) at the start: the shipped archives are never made again, the
// failure is reported once and the start stops before the choice; the control
// reaches it.
TEST(AvvioProgramma, ASharedDatabaseThatDoesNotOpenStopsTheStartOnce) {
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto ? "check fails" : "control");
    CartellaDati cartella;
    MessaggiScriptati msg;
    OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    QTemporaryDir programma;
    ASSERT_NO_FATAL_FAILURE(installa_programma(programma, cartella.percorso()));
    ASSERT_TRUE(crea_archivi_forniti());
    vmx::chiudi_tutto();
    MDIForm1 w;
    registra_finestre_startup();
    bool scelta = false;
    quando_modale("SCELTA", [&](QWidget* s) {
      scelta = true;
      if (auto* d = qobject_cast<SCELTA*>(s)) d->done(QDialog::Rejected);
    });
    if (guasto) simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "/comune.db", 1, 0);
    const bool avviato = avvia_programma(w, programma.path());
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    QApplication::processEvents();
    EXPECT_EQ(avviato, !guasto);
    EXPECT_EQ(scelta, !guasto);
    int rapporti = 0;
    for (const auto& m : msg.mostrati) {
      if (m.titolo != "Errore durante operazione sugli archivi") continue;
      ++rapporti;
      EXPECT_TRUE(m.testo.contains("apertura")) << m.testo.toStdString();
    }
    EXPECT_EQ(rapporti, guasto ? 1 : 0);
    if (guasto) {
      ASSERT_FALSE(msg.mostrati.empty());
      EXPECT_TRUE(msg.mostrati.back().testo.startsWith("Non è possibile proseguire con il programma."));
    }
    vmx::chiudi_tutto();
  }
}

TEST(SceltaChiusura, EscLeavesTheChoiceOpenAndTheCloseBoxEndsTheProgram) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  imposta_terminazione(termina_per_prova);
  SCELTA scelta;
  scelta.show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_NO_THROW(QApplication::sendEvent(&scelta, &esc));
  EXPECT_TRUE(scelta.isVisible());
  QCloseEvent chiusura;
  EXPECT_THROW(QApplication::sendEvent(&scelta, &chiusura), Terminato);
  scelta.hide();
  imposta_terminazione(nullptr);
}

class FinestrePassword : public ::testing::Test {
 protected:
  void SetUp() override {
    imposta_terminazione(termina_per_prova);
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2026"}), EsitoCreazione::Creata);
    ASSERT_TRUE(conferma_scelta("Alfa", "2026", {}));
  }
  void TearDown() override {
    imposta_terminazione(nullptr);
    vmx::chiudi_tutto();
  }
  static QString memorizzata() {
    RecAzienda r;
    leggi(han_dataz, 0, vmx::GET_UGUALE, "AB", r);
    return r.password;
  }
  // Runs PASSW: current password, new password and its confirmation.
  void cambia(const QString& attuale, const QString& nuova, const QString& conferma) {
    PASSW w;
    figlio<QLineEdit>(&w, "text1")->setText(attuale);
    w.controlla_attuale();
    ASSERT_TRUE(figlio<QLineEdit>(&w, "text2")->isEnabled());
    figlio<QLineEdit>(&w, "text2")->setText(nuova);
    figlio<QLineEdit>(&w, "text3")->setText(conferma);
    w.conferma();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
};

TEST_F(FinestrePassword, SetWrongFiveTimesSixthEndsChangeAndRemove) {
  {  // a confirmation that differs stores nothing
    PASSW w;
    w.controlla_attuale();
    figlio<QLineEdit>(&w, "text2")->setText("Abc");
    figlio<QLineEdit>(&w, "text3")->setText("abc");
    w.conferma();
    EXPECT_EQ(msg.mostrati.back().testo, "La nuova password e la conferma password non sono uguali");
    EXPECT_EQ(memorizzata(), "");
  }
  cambia("", "Abc", "Abc");
  const QString stored = memorizzata();
  EXPECT_FALSE(stored.isEmpty());
  {  // the stored value is the salted digest, never the password: four parts
     // whose salt and digest are whole base64 of their own length, and the
     // password opens it
    const QStringList parti = stored.split('$');
    ASSERT_EQ(parti.size(), 4) << stored.toStdString();
    EXPECT_EQ(parti[0], "pbkdf2");
    EXPECT_GT(parti[1].toInt(), 0);
    for (int i : {2, 3}) {
      const auto b = QByteArray::fromBase64Encoding(parti[i].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      ASSERT_TRUE(b) << i;
      EXPECT_EQ(b.decoded.size(), i == 2 ? 16 : 32) << i;
    }
    EXPECT_TRUE(verifica_password(stored, "Abc"));
  }
  EXPECT_EQ(dataz_lettura.password, stored);

  {  // the prompt: five wrong entries keep it, the sixth ends the program
    PASS p(PASS::Modo::Accesso, stored);
    auto* campo = figlio<QLineEdit>(&p, "text1");
    EXPECT_EQ(campo->maxLength(), 15);
    for (int i = 0; i < 5; ++i) {
      campo->setText("abc");
      p.conferma();
      EXPECT_EQ(campo->text(), "");
      EXPECT_NE(p.result(), QDialog::Accepted);
    }
    campo->setText("abc");
    EXPECT_THROW(p.conferma(), Terminato);
  }
  {
    PASS p(PASS::Modo::Accesso, stored);
    figlio<QLineEdit>(&p, "text1")->setText("Abc");
    p.conferma();
    EXPECT_EQ(p.result(), QDialog::Accepted);
    auto* campo = figlio<QLineEdit>(&p, "text1");
    campo->setText("abc");
    campo->ensurePolished();
    EXPECT_EQ(campo->displayText(), "***") << "one star for each character";
  }
  {  // Esc leaves the prompt open; its close box ends the program
    PASS p(PASS::Modo::Accesso, stored);
    p.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_NO_THROW(QApplication::sendEvent(&p, &esc));
    EXPECT_TRUE(p.isVisible());
    QCloseEvent chiusura;
    EXPECT_THROW(QApplication::sendEvent(&p, &chiusura), Terminato);
    p.hide();
  }
  {  // before an operation: Esc, the close box and the sixth wrong entry give up, the program goes on
    EXPECT_TRUE(chiedi_password_operazione("")) << "no password: nothing asked";
    for (int modo = 0; modo < 3; ++modo) {
      PASS p(PASS::Modo::Conferma, stored);
      EXPECT_EQ(p.objectName(), "PASS");
      p.show();
      if (modo == 0) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        EXPECT_NO_THROW(QApplication::sendEvent(&p, &esc));
      } else if (modo == 1) {
        QCloseEvent chiusura;
        EXPECT_NO_THROW(QApplication::sendEvent(&p, &chiusura));
      } else {
        for (int i = 0; i < 6; ++i) {
          EXPECT_TRUE(p.isVisible()) << i;
          figlio<QLineEdit>(&p, "text1")->setText("abc");
          EXPECT_NO_THROW(p.conferma());
        }
      }
      EXPECT_FALSE(p.isVisible()) << modo;
      EXPECT_EQ(p.result(), QDialog::Rejected) << modo;
    }
    PASS p(PASS::Modo::Conferma, stored);
    figlio<QLineEdit>(&p, "text1")->setText("abc");
    p.conferma();
    figlio<QLineEdit>(&p, "text1")->setText("Abc");
    p.conferma();
    EXPECT_EQ(p.result(), QDialog::Accepted) << "a wrong entry before the right one";
  }
  {  // a wrong current password keeps the change locked
    PASSW w;
    figlio<QLineEdit>(&w, "text1")->setText("abc");
    w.controlla_attuale();
    EXPECT_EQ(figlio<QLineEdit>(&w, "text1")->text(), "");
    EXPECT_FALSE(figlio<QLineEdit>(&w, "text2")->isEnabled());
  }
  cambia("Abc", "Xyz", "Xyz");
  EXPECT_TRUE(verifica_password(memorizzata(), "Xyz"));
  cambia("Xyz", "", "");
  EXPECT_EQ(memorizzata(), "");
  {  // the lock without a password: empty passes, typed text beeps
    std::unique_ptr<PASS> p(crea_pass2());
    figlio<QLineEdit>(p.get(), "text1")->setText("x");
    p->conferma();
    EXPECT_NE(p->result(), QDialog::Accepted);
    figlio<QLineEdit>(p.get(), "text1")->setText("");
    p->conferma();
    EXPECT_EQ(p->result(), QDialog::Accepted);
  }
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST(RichiestaChiusura, CloseBoxWithAChildWindowOpenAsksAndNoKeepsEverything) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  MDIForm1 w;
  registra_finestre_startup();
  installa_uscita(w);
  registra_finestra("PROVA", [] { return new QWidget; });
  w.show();
  QString errore;
  ASSERT_EQ(w.finestre().mostra("PROVA", false, errore), EsitoApertura::Mostrata);
  msg.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Le finestre non risultano tutte chiuse. Terminare Tarvo");
  EXPECT_EQ(w.finestre().finestre_visibili(), 2);
  EXPECT_FALSE(QFile::exists(cartella.percorso() + "www"));
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

void perde_fuoco(QWidget* campo) {
  QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(campo, &fuori);
  QCoreApplication::processEvents();
}

TEST(FinestraNuovaAzienda, LeavingTheYearFieldBeepsOutsideTheFieldRange) {
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  struct Caso {
    const char* anno;
    int beeps;
  };
  // The field stops at 2030; the creation itself takes years up to 2050.
  const Caso casi[] = {{"2030", 0}, {"2031", 1}, {"2050", 1}, {"1990", 0}, {"1989", 1}, {"0", 0}, {"", 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.anno);
    APRIAZ w;
    auto* anno = figlio<QLineEdit>(&w, "text5");
    EXPECT_EQ(anno->text(), "2026");
    anno->setText(c.anno);
    msg.beeps = 0;
    perde_fuoco(anno);
    EXPECT_EQ(msg.beeps, c.beeps);
  }
}

TEST_F(FinestrePassword, ChangeUnlocksWhenTheCurrentFieldLosesTheFocus) {
  {  // no password yet: leaving the empty field unlocks the new one
    PASSW w;
    auto* nuova = figlio<QLineEdit>(&w, "text2");
    ASSERT_FALSE(nuova->isEnabled());
    perde_fuoco(figlio<QLineEdit>(&w, "text1"));
    EXPECT_TRUE(nuova->isEnabled());
  }
  cambia("", "Abc", "Abc");
  msg.beeps = 0;
  PASSW w;
  auto* attuale = figlio<QLineEdit>(&w, "text1");
  auto* nuova = figlio<QLineEdit>(&w, "text2");
  perde_fuoco(attuale);  // empty: nothing happens
  EXPECT_FALSE(nuova->isEnabled());
  EXPECT_EQ(msg.beeps, 0);
  attuale->setText("abc");
  perde_fuoco(attuale);
  EXPECT_FALSE(nuova->isEnabled());
  EXPECT_EQ(attuale->text(), "");
  EXPECT_EQ(msg.beeps, 1);
  attuale->setText("Abc");
  perde_fuoco(attuale);
  EXPECT_TRUE(nuova->isEnabled());
}

// An archive error told at `posizione` with status `st`.
bool errore_detto(const std::vector<MessaggioMostrato>& mostrati, vmx::Status st, int posizione) {
  for (const MessaggioMostrato& m : mostrati)
    if (m.testo.startsWith("Errore:  " + QString::number(st)) &&
        m.testo.contains("Posizione:  " + QString::number(posizione)))
      return true;
  return false;
}

// A creation refused for a name in use reads the company in use again; with
// that read failed (a disk error, a busy database) the kept record still
// holds the company. The change of password, typed and clicked, reads the
// company afresh before it unlocks and before it writes: a fresh read that
// fails is told and unlocks, or writes, nothing, whatever is typed as the
// current password; after a good read it works and the company keeps its
// name and data.
TEST_F(FinestrePassword, ChangeReadsTheCompanyAfreshAndNeverStoresABlankRecord) {
  {
    RecAzienda r;
    ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, "AB", r), vmx::OK);
    r.indirizzo = "Via Roma 1";
    r.citta = "Bologna";
    r.partita_iva = "01234567890";
    r.password = cifra_password("Abc");
    ASSERT_EQ(scrivi(han_dataz, "AB", r, vmx::PUT_SOSTITUISCI), vmx::OK);
    ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, "AB", dataz_lettura), vmx::OK);
  }
  auto azienda = [] {
    RecAzienda r;
    EXPECT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, "AB", r), vmx::OK);
    return r;
  };
  const QString prima = azienda().password;
  const vmx::Status guasti[] = {vmx::DISCO, vmx::OCCUPATO};
  for (const vmx::Status st : guasti) {
    SCOPED_TRACE(st);
    msg.mostrati.clear();
    // The count of the list (381 reads) and the name go through; the company
    // read again fails.
    vmx::guasto_simulato("VmxGet", "dataz", st, 382);
    EXPECT_EQ(crea_azienda({"ALFA", "", "", "", "2026"}), EsitoCreazione::NomeEsistente);
    vmx::nessun_guasto();
    EXPECT_TRUE(errore_detto(msg.mostrati, st, 650));
    EXPECT_EQ(dataz_lettura.ragione_sociale, "Alfa");
    EXPECT_EQ(dataz_lettura.indirizzo, "Via Roma 1");
  }

  PASSW w;
  w.show();
  w.activateWindow();
  QApplication::processEvents();
  auto* attuale = figlio<QLineEdit>(&w, "text1");
  auto* nuova = figlio<QLineEdit>(&w, "text2");
  auto* conferma = figlio<QLineEdit>(&w, "text3");
  auto* ok = figlio<QPushButton>(&w, "command1");
  auto clic_ok = [&] {
    clic_sullo_schermo(&w, ok->mapTo(&w, ok->rect().center()));
    QApplication::processEvents();
  };
  auto digita_attuale = [&](const QString& testo) {
    attuale->setFocus(Qt::TabFocusReason);
    attuale->clear();
    digita(attuale, testo);
    premi(attuale, Qt::Key_Tab);
    QApplication::processEvents();
  };
  // The fresh read before the unlock fails: told, nothing unlocked, and OK
  // clicked stores nothing.
  for (const char* digitata : {"", "abc", "Abc"})
    for (const vmx::Status st : guasti) {
      SCOPED_TRACE(std::string(digitata) + " " + std::to_string(st));
      msg.mostrati.clear();
      msg.beeps = 0;
      vmx::guasto_simulato("VmxGet", "dataz", st);
      digita_attuale(digitata);
      vmx::nessun_guasto();
      EXPECT_TRUE(errore_detto(msg.mostrati, st, 0));
      EXPECT_EQ(msg.beeps, 1);
      EXPECT_FALSE(nuova->isEnabled());
      EXPECT_FALSE(ok->isEnabled());
      clic_ok();
      EXPECT_NE(w.result(), QDialog::Accepted);
      EXPECT_EQ(azienda().password, prima);
    }
  // A good read unlocks; the fresh read before the write fails: told, the
  // window stays, nothing written.
  digita_attuale("Abc");
  ASSERT_TRUE(nuova->isEnabled());
  nuova->setFocus(Qt::TabFocusReason);
  digita(nuova, "XYZ");
  premi(nuova, Qt::Key_Tab);
  digita(conferma, "XYZ");
  for (const vmx::Status st : guasti) {
    SCOPED_TRACE(st);
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "dataz", st);
    clic_ok();
    vmx::nessun_guasto();
    EXPECT_TRUE(errore_detto(msg.mostrati, st, 0));
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(azienda().password, prima);
  }
  // Read whole: stored, and the company keeps its name and data.
  clic_ok();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const RecAzienda dopo = azienda();
  EXPECT_TRUE(verifica_password(dopo.password, "XYZ"));
  EXPECT_EQ(dopo.ragione_sociale + "|" + dopo.indirizzo + "|" + dopo.citta + "|" + dopo.partita_iva,
            "Alfa|Via Roma 1|Bologna|01234567890");
  EXPECT_EQ(dataz_lettura.password, dopo.password);
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Alfa");
}

TEST(RichiestaChiusura, AnOpenTipsWindowOutsideTheRegistryIsCountedToo) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  imposta_terminazione(termina_per_prova);
  MDIForm1 w;
  registra_finestre_startup();
  installa_uscita(w);
  w.show();
  QDialog suggerimenti(&w);  // shown without waiting, as the tips after the choice
  suggerimenti.setModal(false);
  suggerimenti.show();
  msg.rispondi(RISPOSTA_NO);
  EXPECT_NO_THROW(esci_dal_programma(w));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Le finestre non risultano tutte chiuse. Terminare Tarvo");
  EXPECT_TRUE(suggerimenti.isVisible());
  imposta_terminazione(nullptr);
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST(FinestreAvvio, CentredOnTheScreenAtTheirLaidOutSize) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  SCELTA scelta;
  APRIAZ aprirz;
  PASS pass(PASS::Modo::Accesso, QString());
  PASSW passw;
  for (QWidget* w : std::initializer_list<QWidget*>{&scelta, &aprirz, &pass, &passw}) {
    SCOPED_TRACE(w->objectName().toStdString());
    const QRect schermo = w->screen()->availableGeometry();
    EXPECT_GE(w->width(), w->sizeHint().width());
    EXPECT_NEAR(w->x() + w->width() / 2, schermo.center().x(), 2);
    EXPECT_NEAR(w->y() + w->height() / 2, schermo.center().y(), 2);
  }
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST(FinestreAvvio, YearOfTheStatusPanelIsRedOutsideTheCurrentYear) {
  CartellaDati cartella;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  MDIForm1 w;
  dataz_lettura.ragione_sociale = "Alfa";
  for (const auto& [anno, rosso] : {std::pair{"2026", false}, std::pair{"2025", true}, std::pair{"2027", true}}) {
    SCOPED_TRACE(anno);
    anno_lavoro = anno;
    mostra_azienda_corrente();
    auto* etichetta = figlio<QLabel>(&w, "Label3");
    EXPECT_EQ(etichetta->text(), anno);
    EXPECT_EQ(etichetta->styleSheet().contains("red"), rosso);
    EXPECT_EQ(figlio<QLabel>(&w, "Label4")->text(), "Alfa");
  }
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// "Scelta azienda" from the menu opens on the company and year in use (a
// year that is not the calendar's, another company named in "www"); at
// start-up, with no company year in use, on the company of "www".
TEST(FinestreAvvio, TheChoiceFromTheMenuStandsOnTheCompanyAndYearInUse) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  ASSERT_TRUE(crea_archivi_forniti());
  ASSERT_TRUE(apri_archivi_globali());
  QString codice;
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2025"}, &codice), EsitoCreazione::Creata);
  ASSERT_EQ(crea_azienda({"Beta", "", "", "", "2026"}), EsitoCreazione::Creata);
  // Alfa has 2024 as well: a copy of its 2025 archives under that year.
  ASSERT_TRUE(QFile::copy(file_database(dir_dati + "2025" + codice + "ct"), file_database(dir_dati + "2024" + codice + "ct")));
  ASSERT_TRUE(conferma_scelta("Alfa", "2024", {}));
  QFile www(cartella.percorso() + "www");
  ASSERT_TRUE(www.open(QIODevice::WriteOnly));
  www.write("Beta\r\n");
  www.close();
  const struct {
    const char* caso;
    QString cod, anno;
    const char* azienda;
    const char* anno_scelto;
  } casi[] = {{"from the menu", codice, "2024", "Alfa", "2024"}, {"at start-up", "", "", "Beta", "2026"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    cod_azienda = c.cod;
    anno_lavoro = c.anno;
    SCELTA scelta;
    EXPECT_EQ(figlio<QComboBox>(&scelta, "Combo1")->currentText(), c.azienda);
    EXPECT_EQ(figlio<QComboBox>(&scelta, "Combo2")->currentText(), c.anno_scelto);
  }
  vmx::chiudi_tutto();
}

TEST(FinestreAvvio, YearListIsRebuiltOnlyWhenTheFocusMovesWithinTheChoice) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  ASSERT_TRUE(crea_archivi_forniti());
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_EQ(crea_azienda({"Beta", "", "", "", "2025"}), EsitoCreazione::Creata);
  SCELTA scelta;
  auto* azienda = figlio<QComboBox>(&scelta, "Combo1");
  auto* anno = figlio<QComboBox>(&scelta, "Combo2");
  azienda->setCurrentIndex(azienda->findText("Beta"));
  scelta.carica_anni(true);
  ASSERT_EQ(anno->currentText(), "2025") << "a choice in the list selects the latest year";
  for (Qt::FocusReason motivo : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    QFocusEvent fuori(QEvent::FocusOut, motivo);
    QApplication::sendEvent(azienda, &fuori);
    EXPECT_EQ(anno->currentText(), "2025") << motivo;
  }
  QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(azienda, &fuori);
  EXPECT_EQ(anno->count(), 1);
  EXPECT_EQ(anno->currentText(), "") << "leaving the field selects only the current year";
  vmx::chiudi_tutto();
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// The entries of stations in the data folder `dir`.
int voci_postazioni(const QString& dir) {
  return int(QDir(dir).entryList({".postazione-*"}, QDir::Files | QDir::Hidden).size());
}

// The message box of the tests, which also notes how many stations' entries
// were in the data folder at each message.
class MessaggiConVoci : public MessaggiScriptati {
 public:
  int mostra(const QString& testo, int stile, const QString& titolo) override {
    voci.push_back(voci_postazioni(dir_dati));
    return MessaggiScriptati::mostra(testo, stile, titolo);
  }
  std::vector<int> voci;
};

// Every way out of the program takes this station's entry out of the data
// folder, as the orderly exit does: the close box of the company choice at
// the start, "Esci" at the question about parameters that cannot be read
// (the start refused). Otherwise a station of another PC would find the
// entry of one it cannot tell ended and refuse the folder for minutes.
TEST(UscitaDalProgramma, EveryWayOutRemovesThisStationsEntry) {
  enum class Via { Ordinata, ChiusuraScelta, EsciParametri };
  for (const Via via : {Via::Ordinata, Via::ChiusuraScelta, Via::EsciParametri}) {
    SCOPED_TRACE(int(via));
    CartellaDati cartella;
    MessaggiConVoci msg;
    OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    QTemporaryDir programma;
    ASSERT_NO_FATAL_FAILURE(installa_programma(programma, cartella.percorso()));
    ASSERT_TRUE(crea_archivi_forniti());
    ASSERT_TRUE(apri_archivi_globali());
    ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2026"}), EsitoCreazione::Creata);
    vmx::chiudi_tutto();
    ASSERT_EQ(voci_postazioni(cartella.percorso()), 0);
    imposta_terminazione(termina_per_prova);
    MDIForm1 w;
    registra_finestre_startup();
    installa_uscita(w);
    int voci_prima = -1, voci_dopo = -1;
    bool terminato = false;
    quando_modale("SCELTA", [&](QWidget* s) {
      voci_prima = voci_postazioni(cartella.percorso());
      auto* scelta = qobject_cast<SCELTA*>(s);
      if (via == Via::Ordinata) {
        figlio<QComboBox>(s, "Combo1")->setCurrentText("Alfa");
        scelta->carica_anni(true);
        scelta->conferma();
        return;
      }
      QCloseEvent chiusura;
      try {
        QApplication::sendEvent(s, &chiusura);
      } catch (const Terminato&) {
        terminato = true;
        voci_dopo = voci_postazioni(cartella.percorso());
      }
      // The process would be over: the test only lets the start return.
      scelta->done(QDialog::Rejected);
    });
    if (via == Via::EsciParametri) {
      vmx::guasto_simulato("VmxGet", "param", vmx::DISCO);
      msg.risposte.assign(3, RISPOSTA_NO);  // the failure's boxes, then "Esci"
      EXPECT_FALSE(avvia_programma(w, programma.path()));
      vmx::nessun_guasto();
      ASSERT_FALSE(msg.voci.empty());
      voci_prima = msg.voci.back();  // at the question
      EXPECT_TRUE(msg.mostrati.back().testo.startsWith("I parametri di gestione non sono stati letti"));
      voci_dopo = voci_postazioni(cartella.percorso());
    } else {
      ASSERT_TRUE(avvia_programma(w, programma.path()));
    }
    if (via == Via::Ordinata) {
      ASSERT_EQ(cod_azienda, "AB");
      msg.rispondi(RISPOSTA_NO);  // no backup now
      try {
        esci_dal_programma(w);
      } catch (const Terminato&) {
        terminato = true;
        voci_dopo = voci_postazioni(cartella.percorso());
      }
    }
    EXPECT_EQ(terminato, via != Via::EsciParametri);
    EXPECT_EQ(voci_prima, 1) << "the station was in the folder";
    EXPECT_EQ(voci_dopo, 0);
    imposta_terminazione(nullptr);
    vmx::chiudi_tutto();
  }
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// The hidden button of the choice creates the company list: switched off
// and out of sight in ordinary use, and once switched on its click makes
// the list with its two sample companies.
TEST(FinestreAvvio, TheHiddenButtonOfTheChoiceCreatesTheCompanyList) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  SCELTA scelta;
  scelta.show();
  const size_t detti = msg.mostrati.size();  // no company list to show yet
  auto* bottone = figlio<QPushButton>(&scelta, "Command2");
  ASSERT_NE(bottone, nullptr);
  EXPECT_FALSE(bottone->isVisible());
  EXPECT_FALSE(bottone->isEnabled());
  bottone->click();  // switched off: nothing
  vmx::Handle h = 0;
  const QString base = nome_archivio(QStringLiteral("dataz"), Ambito::Comune);
  EXPECT_NE(vmx::VmxOpen(base, 0, 3, h, QString()), vmx::OK);

  bottone->setEnabled(true);
  bottone->click();
  ASSERT_EQ(vmx::VmxOpen(base, 0, 3, h, QString()), vmx::OK);
  RecAzienda r;
  EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("AB"), r), vmx::OK);
  EXPECT_EQ(r.ragione_sociale, QStringLiteral("Azienda di prova"));
  EXPECT_EQ(conta_aziende_con_nome(h), 2);
  (void)vmx::VmxClose(h);
  EXPECT_EQ(msg.mostrati.size(), detti);
  vmx::chiudi_tutto();
}

}  // namespace
}  // namespace tarvo::test
