#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/ricerca.h"
#include "archivi_parametri.h"
#include "params/finestre/parges.h"
#include "params/finestre/registra.h"
#include "params/rete.h"
#include "shell/barra_menu.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell/menu_popup.h"
#include "shell/riga_aiuto.h"
#include "shell/sfondo_area.h"
#include "support/tastiera.h"
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>

namespace tarvo {
namespace {

class ParametriFinestra : public test::ArchiviParametri {
 protected:
  void SetUp() override {
    ArchiviParametri::SetUp();
    Parges::imposta_cartella_programma(programma.path());
    conto("00030", "Ricavi vendite", "s");
    conto("00031", "Ritenute subite", "s");
    conto("00002", "Attivo", "m");
  }
  void TearDown() override {
    delete finestra;
    Parges::imposta_cartella_programma(QString());
    ArchiviParametri::TearDown();
  }

  Parges* apri() {
    finestra = new Parges;
    finestra->show();
    return finestra;
  }
  template <class T> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  void ok() { c<QPushButton>("command1")->click(); }
  QString rr() { return QString::fromLocal8Bit(contenuto(QDir(programma.path()).filePath("rr"))); }
  // Whether a failure of the read of record "1" was told.
  bool lettura_detta() const {
    for (const auto& m : messaggi.mostrati)
      if (m.testo.contains("1316")) return true;
    return false;
  }

  QPointer<Parges> finestra;
};

TEST_F(ParametriFinestra, ZeroFieldsAreStoredAsTheirDefaults) {
  metti_parametri(parametri_usabili());
  apri();
  EXPECT_TRUE(messaggi.mostrati.empty());
  c<QComboBox>("Combo77")->setCurrentIndex(-1);
  for (const char* campo : {"text50", "text51", "text100", "text800"}) c<QLineEdit>(campo)->setText("0");
  ok();
  ASSERT_TRUE(messaggi.mostrati.empty());
  const RecParametri p = parametri_salvati();
  EXPECT_EQ(p.carattere_stampa, "Courier New");
  EXPECT_EQ(p.dimensione_carattere, 9);
  EXPECT_EQ(p.righe_pagina, 65);
  EXPECT_EQ(p.max_descrizioni_ricerca, 10);
  EXPECT_EQ(p.giorni_backup, 1);
  EXPECT_EQ(p.riservato_63, 1.0);
  // The fields that were substituted show the value stored; size and lines
  // keep showing what was typed.
  EXPECT_EQ(c<QLineEdit>("text100")->text(), "10");
  EXPECT_EQ(c<QLineEdit>("text800")->text(), "1");
  EXPECT_EQ(c<QLineEdit>("text50")->text(), "0");
  // Read back into the live copy and applied at once.
  EXPECT_EQ(param_lettura.righe_pagina, 65);
  EXPECT_EQ(stampa_carattere, "Courier New");
  EXPECT_EQ(stampa_righe_pagina, 65);
  EXPECT_EQ(conto_ricavi, "00030");
  EXPECT_TRUE(conto_ritenuta.isEmpty());
  EXPECT_FALSE(finestra->isVisible());
  EXPECT_EQ(rr(), "mono\r\n");
}

// The number fields typed as a user types them: Tab into the field, a click
// in its middle, the keys; what the field cannot take beeps, and the value
// stored is what was typed.
TEST_F(ParametriFinestra, NumberFieldsTakeWhatIsTypedAfterTabAndAClick) {
  RecParametri p = parametri_usabili();
  p.max_descrizioni_ricerca = 10;
  p.giorni_backup = 1;
  p.iva_minima_debito = 0;
  p.righe_pagina = 65;
  metti_parametri(p);
  apri();
  finestra->activateWindow();
  QApplication::processEvents();
  auto* schede = c<QTabWidget>("TabPro1");
  const struct {
    const char* campo;
    const char* mostrato;
    const char* tasti;
    int beep;
  } casi[] = {{"text100", "10", "15", 0},
               {"text800", "1", "3x", 1},
               {"text1", "0,00", "25,82", 0},
               {"text51", "65", "40000", 1}};  // past what the record holds: the last 0 beeps
  for (const auto& k : casi) {
    SCOPED_TRACE(k.campo);
    auto* campo = c<QLineEdit>(k.campo);
    for (QWidget* w = campo; w; w = w->parentWidget())
      if (schede->indexOf(w) >= 0) schede->setCurrentWidget(w);
    QApplication::processEvents();
    EXPECT_EQ(campo->text(), QString::fromLatin1(k.mostrato));
    campo->setFocus(Qt::TabFocusReason);
    test::clic(campo, QPoint(campo->width() / 2, campo->height() / 2), false);
    const int beep_prima = messaggi.beeps;
    test::digita(campo, QString::fromLatin1(k.tasti));
    EXPECT_EQ(messaggi.beeps - beep_prima, k.beep);
  }
  ok();
  ASSERT_TRUE(messaggi.mostrati.empty());
  const RecParametri s = parametri_salvati();
  EXPECT_EQ(s.max_descrizioni_ricerca, 15);
  EXPECT_EQ(s.giorni_backup, 3);
  EXPECT_DOUBLE_EQ(s.iva_minima_debito, 25.82);
  EXPECT_EQ(s.righe_pagina, 4000);
}

TEST_F(ParametriFinestra, StoredCourierNewShowsAsStartUpSeesIt) {
  // Where only its twin Liberation Mono is installed, start-up prints with
  // the stored "Courier New"; the window shows it chosen and stores it back.
  metti_parametri(parametri_usabili());
  apri();
  EXPECT_EQ(c<QComboBox>("Combo77")->currentText(), "Courier New");
  ok();
  EXPECT_EQ(parametri_salvati().carattere_stampa, "Courier New");
}

TEST_F(ParametriFinestra, StoredValuesShowAndPassThroughUnchanged) {
  RecParametri p = parametri_usabili();
  p.riservato_2[7] = "tenuto";
  p.riservato_66[3] = "tenuto";
  p.tipi_pagamento[0] = "Contanti";
  p.tipi_pagamento[1] = "Assegno";
  p.tipi_pagamento[5] = "Bonifico";
  p.avviso_non_esistente = 1;
  p.decimali_prezzo = 2.5;
  p.tipo_notes = "";
  p.costo_iva_indetraibile = "";
  p.immagine_documenti = 11;
  p.zoom_anteprima = "33";
  p.sottoconto_ritenuta = "Ritenute subite";
  p.margine_sinistro = 12;
  metti_parametri(p);
  apri();
  EXPECT_EQ(c<QListWidget>("List2")->count(), 3);
  EXPECT_EQ(c<QComboBox>("Combo7")->currentText(), "2");
  EXPECT_TRUE(c<QRadioButton>("Option3")->isChecked());
  EXPECT_FALSE(c<QCheckBox>("Check33")->isChecked());
  EXPECT_TRUE(c<QCheckBox>("Check17")->isChecked());
  EXPECT_TRUE(c<QCheckBox>("Check19")->isChecked());
  EXPECT_EQ(c<QComboBox>("Combo5")->currentIndex(), -1);
  EXPECT_EQ(c<QLineEdit>("text900")->text(), "Ritenute subite");
  ok();
  const RecParametri s = parametri_salvati();
  EXPECT_EQ(s.riservato_2[7], "tenuto");
  EXPECT_EQ(s.riservato_66[3], "tenuto");
  EXPECT_EQ(s.tipi_pagamento[0], "Contanti");
  EXPECT_EQ(s.tipi_pagamento[1], "Assegno");
  EXPECT_EQ(s.tipi_pagamento[2], "Bonifico");
  EXPECT_TRUE(s.tipi_pagamento[5].isEmpty());
  EXPECT_EQ(s.avviso_non_esistente, 0);
  EXPECT_EQ(s.decimali_prezzo, 2.0);
  EXPECT_EQ(s.tipo_notes, "1");
  EXPECT_EQ(s.costo_iva_indetraibile, "0");
  EXPECT_EQ(s.immagine_documenti, 11);
  EXPECT_TRUE(s.zoom_anteprima.isEmpty());
  EXPECT_EQ(s.margine_sinistro, 12);
  EXPECT_EQ(stampa_margine_sinistro, 12);
  EXPECT_EQ(conto_ritenuta, "00031");
}

TEST_F(ParametriFinestra, ConfirmationAloneIsStoredAsNoImages) {
  metti_parametri(parametri_usabili());
  apri();
  c<QCheckBox>("Check19")->setChecked(true);
  ok();
  EXPECT_EQ(parametri_salvati().immagine_documenti, 0);
}

TEST_F(ParametriFinestra, ZeroDescriptionsShowAsFiftyInTheLiveCopyEvenOnCancel) {
  RecParametri p = parametri_usabili();
  p.max_descrizioni_ricerca = 0;
  metti_parametri(p);
  apri();
  EXPECT_EQ(c<QLineEdit>("text100")->text(), "50");
  c<QPushButton>("Command2")->click();
  EXPECT_EQ(param_lettura.max_descrizioni_ricerca, 50);
  EXPECT_EQ(parametri_salvati().max_descrizioni_ricerca, 0);
  EXPECT_EQ(rr(), "<manca>");
}

TEST_F(ParametriFinestra, FailedReadOnOpeningKeepsTheLiveCopy) {
  metti_parametri(parametri_usabili());
  param_lettura = parametri_usabili();
  param_lettura.righe_pagina = 58;
  vmx::guasto_simulato("VmxGet", "param", vmx::DISCO);
  apri();
  ASSERT_FALSE(messaggi.mostrati.empty());
  EXPECT_TRUE(messaggi.mostrati.back().testo.contains("1316")) << messaggi.mostrati.back().testo.toStdString();
  EXPECT_EQ(param_lettura.righe_pagina, 58);
  EXPECT_EQ(c<QLineEdit>("text51")->text(), "58");
  EXPECT_TRUE(finestra->isVisible());
}

TEST_F(ParametriFinestra, NeverReadParametersAreNotStoredOverTheRecord) {
  // Start-up could not read the record (the live copy is empty) and the
  // window cannot either: "OK" must not write the empty values over it.
  RecParametri memorizzati = parametri_usabili();
  memorizzati.righe_pagina = 58;
  metti_parametri(memorizzati);
  param_lettura = RecParametri{};
  parametri_letti = false;
  vmx::guasto_simulato("VmxGet", "param", vmx::DISCO);
  apri();
  // "OK" reads again, and the read fails again: told, nothing stored.
  messaggi.mostrati.clear();
  vmx::guasto_simulato("VmxGet", "param", vmx::DISCO);
  ok();
  EXPECT_TRUE(lettura_detta());
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(parametri_salvati().righe_pagina, 58);
  EXPECT_EQ(parametri_salvati().sottoconto_ricavi, "Ricavi vendite");
  EXPECT_EQ(rr(), "<manca>");

  // Read whole, the stored values show; the next "OK" stores them.
  ok();
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(c<QLineEdit>("text51")->text(), "58");
  EXPECT_EQ(rr(), "<manca>");
  ok();
  EXPECT_FALSE(finestra->isVisible());
  EXPECT_EQ(parametri_salvati().righe_pagina, 58);
}

// This station read the parameters at start-up; another station has changed
// the Excel path since. The window, opened from the menu while the read of
// the record fails (a disk error, a database held elsewhere), shows the copy
// kept from start-up: its "OK" stores nothing over the record, while the
// read still fails (told again) and when it reads whole again (the stored
// values shown, the lines typed in the meantime not stored). The next "OK"
// stores over the record as read.
TEST_F(ParametriFinestra, AWindowOpenedOnAFailedReadStoresOnlyOverWhatItReadsAgain) {
  registra_finestre_params();
  MDIForm1 principale;
  principale.show();
  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(stato);
    RecParametri p = parametri_usabili();
    p.percorso_excel = "PRIMA";
    metti_parametri(p);
    param_lettura = p;
    parametri_letti = true;
    p.percorso_excel = "ALTRA STAZIONE";
    metti_parametri(p);

    messaggi.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "param", stato);
    trova_voce_menu("mv", "v8")->trigger();
    finestra = qobject_cast<Parges*>(principale.finestre().caricata("Parges"));
    ASSERT_NE(finestra, nullptr);
    EXPECT_TRUE(lettura_detta());
    EXPECT_EQ(c<QLabel>("Label32")->text(), "PRIMA");

    messaggi.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "param", stato);
    ok();
    EXPECT_TRUE(lettura_detta());
    EXPECT_EQ(parametri_salvati().percorso_excel, "ALTRA STAZIONE");
    ASSERT_TRUE(finestra);
    EXPECT_TRUE(finestra->isVisible());

    messaggi.mostrati.clear();
    c<QLineEdit>("text51")->setText("72");
    ok();
    EXPECT_TRUE(messaggi.mostrati.empty());
    EXPECT_EQ(parametri_salvati().righe_pagina, 60);
    ASSERT_TRUE(finestra);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(c<QLabel>("Label32")->text(), "ALTRA STAZIONE");
    EXPECT_EQ(c<QLineEdit>("text51")->text(), "60");

    c<QLineEdit>("text51")->setText("72");
    ok();
    EXPECT_TRUE(messaggi.mostrati.empty());
    EXPECT_FALSE(finestra && finestra->isVisible());
    EXPECT_EQ(parametri_salvati().percorso_excel, "ALTRA STAZIONE");
    EXPECT_EQ(parametri_salvati().righe_pagina, 72);
    EXPECT_EQ(param_lettura.percorso_excel, "ALTRA STAZIONE");
    QApplication::processEvents();  // the closed window goes
  }
}

// Opened on a whole read, the window reads the record again at "OK" and
// stores over that: a field it does not show keeps what another station
// stored meanwhile, the ones it shows take what it shows. A read at "OK"
// that fails is told and stores nothing; the next "OK" stores.
TEST_F(ParametriFinestra, OkStoresOverTheRecordAsReadAgain) {
  metti_parametri(parametri_usabili());
  apri();
  RecParametri altra = parametri_salvati();
  altra.somma_righe_nota_credito = 1;
  altra.percorso_excel = "ALTRA STAZIONE";
  metti_parametri(altra);
  c<QLineEdit>("text51")->setText("72");

  vmx::guasto_simulato("VmxGet", "param", vmx::DISCO);
  ok();
  EXPECT_TRUE(lettura_detta());
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(parametri_salvati().righe_pagina, 60);
  EXPECT_EQ(rr(), "<manca>");

  messaggi.mostrati.clear();
  ok();
  EXPECT_TRUE(messaggi.mostrati.empty());
  EXPECT_FALSE(finestra->isVisible());
  const RecParametri s = parametri_salvati();
  EXPECT_EQ(s.righe_pagina, 72);
  EXPECT_EQ(s.somma_righe_nota_credito, 1);
  EXPECT_TRUE(s.percorso_excel.isEmpty());
}

TEST_F(ParametriFinestra, RevenueAccountMustExist) {
  RecParametri p = parametri_usabili();
  p.sottoconto_ricavi.clear();
  metti_parametri(p);
  apri();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo,
            "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture");
  EXPECT_EQ(messaggi.mostrati[0].titolo, "Errore");
  ok();
  ASSERT_EQ(messaggi.mostrati.size(), 2u);
  EXPECT_EQ(messaggi.mostrati[1].testo,
            "Non risulta registrato il sottoconto al quale imputare i ricavi dall'emissione fatture");
  EXPECT_EQ(messaggi.mostrati[1].stile, 48);
  EXPECT_TRUE(messaggi.mostrati[1].titolo.isEmpty());
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_TRUE(parametri_salvati().sottoconto_ricavi.isEmpty());
  EXPECT_EQ(rr(), "<manca>");
}

TEST_F(ParametriFinestra, UnknownWithholdingAccountRefusesWithoutTouchingTheCodes) {
  metti_parametri(parametri_usabili());
  conto_ricavi = "00099";
  apri();
  c<QLineEdit>("Text30")->setText("Attivo");
  c<QLineEdit>("text900")->setText("Non esiste");
  ok();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo,
            "Non risulta registrato il sottoconto al quale imputare la ritenuta d'acconto dall'emissione "
            "fatture");
  EXPECT_EQ(conto_ricavi, "00099");
  EXPECT_EQ(parametri_salvati().sottoconto_ricavi, "Ricavi vendite");
  EXPECT_TRUE(finestra->isVisible());
}

TEST_F(ParametriFinestra, FailedStoreChangesNothingAndKeepsTheWindowOpen) {
  metti_parametri(parametri_usabili());
  conto_ricavi = "00099";
  stampa_righe_pagina = 60;
  apri();
  c<QLineEdit>("text51")->setText("72");
  vmx::guasto_simulato("VmxPut", "param", vmx::DISCO);
  ok();
  ASSERT_FALSE(messaggi.mostrati.empty());
  EXPECT_TRUE(messaggi.mostrati.back().testo.contains("1311")) << messaggi.mostrati.back().testo.toStdString();
  EXPECT_EQ(parametri_salvati().righe_pagina, 60);
  EXPECT_EQ(param_lettura.righe_pagina, 60);
  EXPECT_EQ(stampa_righe_pagina, 60);
  EXPECT_EQ(conto_ricavi, "00099");
  EXPECT_EQ(rr(), "<manca>");
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(c<QLineEdit>("text51")->text(), "72");
}

TEST_F(ParametriFinestra, NetworkTabReadsAndWritesRr) {
  metti_parametri(parametri_usabili());
  const QString exe = nome_eseguibile();
  struct Caso {
    QByteArray contenuto;  // of rr before the window opens
    bool rete;
    QString percorso;      // Label29
    QString scritto;       // rr after "OK"
  };
  const Caso casi[] = {
      {"mono\r\n", false, "", "mono\r\n"},
      {"", false, "", "mono\r\n"},
      {"/srv/tarvo/\r\n", true, "/srv/tarvo/" + exe, "/srv/tarvo/\r\n"},
      {"/srv/tarvo\r\n", true, "/srv/tarvo" + exe, "/srv/tarvo\r\n"},
  };
  for (const Caso& k : casi) {
    QFile f(QDir(programma.path()).filePath("rr"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(k.contenuto);
    f.close();
    apri();
    EXPECT_EQ(c<QRadioButton>("Option2")->isChecked(), k.rete);
    EXPECT_EQ(c<QLabel>("Label29")->text(), k.percorso);
    EXPECT_EQ(c<QPushButton>("Command9")->isEnabled(), k.rete);
    ok();
    EXPECT_EQ(rr(), k.scritto);
    delete finestra;
  }
}

// An "rr" that cannot be read (here a folder in its place) is told once at
// opening; "OK" stores the parameters and leaves "rr" as it is, never
// writing single user over it.
TEST_F(ParametriFinestra, AnRrThatCannotBeReadIsNotWrittenOver) {
  metti_parametri(parametri_usabili());
  const QString file = QDir(programma.path()).filePath("rr");
  ASSERT_TRUE(QDir().mkdir(file));
  apri();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_TRUE(messaggi.mostrati[0].testo.startsWith("Non è stato possibile leggere il file " +
                                                    QDir::toNativeSeparators(file)))
      << messaggi.mostrati[0].testo.toStdString();
  EXPECT_EQ(messaggi.beeps, 1);
  c<QLineEdit>("text51")->setText("72");
  ok();
  EXPECT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_FALSE(finestra->isVisible());
  EXPECT_EQ(parametri_salvati().righe_pagina, 72);
  EXPECT_TRUE(QFileInfo(file).isDir()) << "rr left as it was";
}

TEST_F(ParametriFinestra, NetworkWithoutOurExecutableIsRefused) {
  metti_parametri(parametri_usabili());
  apri();
  c<QRadioButton>("Option2")->click();
  EXPECT_TRUE(c<QPushButton>("Command9")->isEnabled());
  ok();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo, "Non è stato inserito il percorso di rete");
  EXPECT_EQ(messaggi.mostrati[0].titolo, "Errore");
  EXPECT_EQ(rr(), "<manca>");
  EXPECT_TRUE(finestra->isVisible());
  // Back to single-user: a path left in the label is not written.
  c<QLabel>("Label29")->setText("/srv/tarvo/" + nome_eseguibile());
  c<QRadioButton>("Option1")->click();
  ok();
  EXPECT_EQ(rr(), "mono\r\n");
}

TEST_F(ParametriFinestra, SubAccountFieldAcceptsOnlySubAccounts) {
  metti_parametri(parametri_usabili());
  apri();
  finestra->activateWindow();
  QLineEdit* campo = c<QLineEdit>("text900");
  const std::pair<QString, int> casi[] = {{"", 0}, {"Ritenute subite", 0}, {"Attivo", 1}, {"Nessuno", 1}};
  for (const auto& [nome, beep] : casi) {
    messaggi.beeps = 0;
    campo->setText(nome);
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &uscita);
    EXPECT_EQ(messaggi.beeps, beep) << nome.toStdString();
  }
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(ParametriFinestra, PaymentTypesAreAddedTrimmedAndRemoved) {
  metti_parametri(parametri_usabili());
  apri();
  QLineEdit* testo = c<QLineEdit>("Text16");
  QListWidget* lista = c<QListWidget>("List2");
  testo->setText("   ");
  c<QPushButton>("command6")->click();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo, "Non è stata inserita la descrizione");
  EXPECT_EQ(lista->count(), 0);
  testo->setText("  Ri.Ba. 30 gg ");
  c<QPushButton>("command6")->click();
  testo->setText("Contanti");
  c<QPushButton>("command6")->click();
  EXPECT_TRUE(testo->text().isEmpty());
  c<QPushButton>("command7")->click();  // nothing selected
  EXPECT_EQ(lista->count(), 2);
  lista->setCurrentRow(0);
  c<QPushButton>("command7")->click();
  ok();
  const RecParametri s = parametri_salvati();
  EXPECT_EQ(s.tipi_pagamento[0], "Contanti");
  EXPECT_TRUE(s.tipi_pagamento[1].isEmpty());
}

TEST_F(ParametriFinestra, SavedDisplaySettingsApplyToTheMainWindowAtOnce) {
  RecParametri p = parametri_usabili();
  p.mostra_toolbar = 1;
  p.mostra_barra_stato = 1;
  metti_parametri(p);
  MDIForm1 principale;
  principale.show();
  apri();
  c<QCheckBox>("Check10")->setChecked(false);
  c<QCheckBox>("Check11")->setChecked(false);
  QLabel* colore = c<QLabel>("Label22");
  QPalette tavolozza = colore->palette();
  tavolozza.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
  colore->setPalette(tavolozza);
  ok();
  EXPECT_EQ(parametri_salvati().colore_sfondo, 0x563412);
  QWidget* barra = principale.findChild<QWidget*>("Picture5");
  ASSERT_NE(barra, nullptr);
  EXPECT_FALSE(barra->isVisible());
  EXPECT_FALSE(principale.statusBar()->isVisible());
  EXPECT_EQ(principale.findChild<QMdiArea*>()->background().color(), QColor(0x12, 0x34, 0x56));
}

// The main window's area shows the program's background picture when the
// parameters ask for it, the background colour alone otherwise: as the start
// applies the parameters, and after "OK" in the parameters window opened from
// its menu entry.
TEST_F(ParametriFinestra, TheMainWindowsAreaShowsThePictureOnlyWhenTicked) {
  registra_finestre_params();
  MDIForm1 principale;
  principale.show();
  QMdiArea* area = principale.area();
  const QImage immagine = disegna_immagine_sfondo().toImage();
  const auto mostra_immagine = [&] {
    const QBrush b = area->background();
    return b.style() == Qt::TexturePattern && b.texture().toImage() == immagine;
  };
  // As the start applies the parameters read.
  RecParametri p = parametri_usabili();
  p.colore_sfondo = 0x563412;
  p.immagine_sfondo = 1;
  param_lettura = p;
  applica_sfondo_area(area);
  EXPECT_TRUE(mostra_immagine());
  p.immagine_sfondo = 0;
  param_lettura = p;
  applica_sfondo_area(area);
  EXPECT_FALSE(mostra_immagine());
  EXPECT_EQ(area->background().style(), Qt::SolidPattern);
  EXPECT_EQ(area->background().color(), QColor(0x12, 0x34, 0x56));

  // "OK" in the parameters window, ticked and then not.
  metti_parametri(p);
  for (const bool spuntata : {true, false}) {
    SCOPED_TRACE(spuntata);
    trova_voce_menu("mv", "v8")->trigger();
    finestra = qobject_cast<Parges*>(principale.finestre().caricata("Parges"));
    ASSERT_NE(finestra, nullptr);
    c<QCheckBox>("Check21")->setChecked(spuntata);
    ok();
    EXPECT_EQ(parametri_salvati().immagine_sfondo, spuntata ? 1.0 : 0.0);
    EXPECT_EQ(mostra_immagine(), spuntata);
    if (!spuntata) {
      EXPECT_EQ(area->background().color(), QColor(0x12, 0x34, 0x56));
    }
  }
}

TEST_F(ParametriFinestra, SubAccountFieldWritesTheSearchHint) {
  metti_parametri(parametri_usabili());
  MDIForm1 principale;
  principale.show();
  apri();
  QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(c<QLineEdit>("Text30"), &entrata);
  EXPECT_EQ(testo_riga_aiuto(), "F5 ricerca facilitata");
  QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(c<QLineEdit>("Text30"), &uscita);
  EXPECT_TRUE(testo_riga_aiuto().isEmpty());
}

TEST_F(ParametriFinestra, SubAccountFieldsOpenTheSottocontiListOnF5) {
  metti_parametri(parametri_usabili());
  apri();
  QStringList aperte;
  imposta_apertura_liste([&](const QString& nome) {
    aperte << nome + ":" + testo_ricerca;
    scelta_ricerca = "Ricavi vendite";
  });
  for (const char* nome : {"Text30", "text900"}) {
    auto* campo = c<CampoConto>(nome);
    campo->setText("Ric");
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(campo, &f5);
    EXPECT_EQ(campo->text(), "Ricavi vendite");
  }
  imposta_apertura_liste(nullptr);
  EXPECT_EQ(aperte, QStringList({"ricerca5:Ric", "ricerca5:Ric"}));
}

// A refused save leaves the window as typed, but for the search-description
// limit, which is substituted before the sub-accounts are checked; the
// backup days and the lone confirmation box change only past the checks.
TEST_F(ParametriFinestra, RefusedSaveShowsOnlyTheSubstitutionsMadeBeforeTheChecks) {
  metti_parametri(parametri_usabili());
  apri();
  c<QLineEdit>("Text30")->setText("Non esiste");
  c<QLineEdit>("text100")->setText("0");
  c<QLineEdit>("text800")->setText("0");
  c<QCheckBox>("Check19")->setChecked(true);
  ok();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(c<QLineEdit>("text100")->text(), "10");
  EXPECT_EQ(c<QLineEdit>("text800")->text(), "0");
  EXPECT_TRUE(c<QCheckBox>("Check19")->isChecked());
  // Mended and saved again: now the substitutions show and are stored.
  c<QLineEdit>("Text30")->setText("Ricavi vendite");
  ok();
  EXPECT_EQ(c<QLineEdit>("text800")->text(), "1");
  EXPECT_FALSE(c<QCheckBox>("Check19")->isChecked());
  const RecParametri s = parametri_salvati();
  EXPECT_EQ(s.giorni_backup, 1);
  EXPECT_EQ(s.immagine_documenti, 0);
}

// Amounts and whole numbers typed with a decimal point are not lost.
TEST_F(ParametriFinestra, NumbersAreReadInTheItalianFormAndWithAPoint) {
  metti_parametri(parametri_usabili());
  struct Caso {
    const char* campo;
    QString testo;
    double iva_minima;
    int righe;
  };
  const Caso casi[] = {
      {"text1", "25.82", 25.82, 60},  {"text1", "1.234,56", 1234.56, 60}, {"text1", "7,5", 7.5, 60},
      {"text1", "", 0, 60},           {"text51", "72.4", 0, 72},           {"text51", "1.000", 0, 1000},
  };
  for (const Caso& k : casi) {
    apri();
    c<QLineEdit>("text1")->setText("0");
    c<QLineEdit>(k.campo)->setText(k.testo);
    ok();
    ASSERT_FALSE(finestra->isVisible()) << k.testo.toStdString();
    const RecParametri s = parametri_salvati();
    EXPECT_DOUBLE_EQ(s.iva_minima_debito, k.iva_minima) << k.testo.toStdString();
    EXPECT_EQ(s.righe_pagina, k.righe) << k.testo.toStdString();
    metti_parametri(parametri_usabili());
    delete finestra;
  }
}

// The right button opens the edit menu on the number, description and
// sub-account fields; the path and margin fields have no menu at all.
TEST_F(ParametriFinestra, RightButtonOpensTheEditMenuOnTheFieldsThatHaveIt) {
  metti_parametri(parametri_usabili());
  MDIForm1 principale;
  principale.show();
  apri();
  QApplication::setActiveWindow(finestra);
  QMenu* menu = trova_menu_popup("PopMenu1");
  ASSERT_NE(menu, nullptr);
  for (const char* nome : {"text1", "text100", "Text16", "text50", "text51", "text800", "TEXT901", "Text30",
                           "text900"}) {
    QLineEdit* campo = c<QLineEdit>(nome);
    ASSERT_EQ(campo->contextMenuPolicy(), Qt::CustomContextMenu) << nome;
    campo->setFocus();
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(2, 2), campo->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(campo, &clic);
    EXPECT_TRUE(menu->isVisible()) << nome;
    menu->hide();
  }
  for (const char* nome : {"text350", "text801", "text802", "TEXT700"})
    EXPECT_EQ(c<QLineEdit>(nome)->contextMenuPolicy(), Qt::NoContextMenu) << nome;
  EXPECT_EQ(messaggi.beeps, 0);
}

// F11 switches off the reserved flag in the live copy; the next save keeps
// it off.
TEST_F(ParametriFinestra, F11ClearsTheReservedFlagOfTheLiveCopy) {
  RecParametri p = parametri_usabili();
  p.riservato_64 = 1;
  metti_parametri(p);
  apri();
  EXPECT_EQ(param_lettura.riservato_64, 1.0);
  QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
  QApplication::sendEvent(c<QLineEdit>("Text16"), &f11);
  EXPECT_EQ(param_lettura.riservato_64, 0.0);
  EXPECT_EQ(parametri_salvati().riservato_64, 1.0);
  ok();
  EXPECT_EQ(parametri_salvati().riservato_64, 0.0);
}

// Two sub-account fields that both hold a name that is not a sub-account:
// moving from one to the other beeps once and the focus goes back to the
// first, instead of the two fields taking the focus from each other forever.
TEST_F(ParametriFinestra, TwoWrongSubAccountFieldsDoNotBounceTheFocus) {
  RecParametri p = parametri_usabili();
  p.sottoconto_ricavi = "Ricavi rinominati";
  p.sottoconto_ritenuta = "Ritenute rinominate";
  metti_parametri(p);
  apri();
  QApplication::setActiveWindow(finestra);
  finestra->findChild<QTabWidget*>("TabPro1")->setCurrentIndex(2);
  messaggi.beeps = 0;
  c<QLineEdit>("Text30")->setFocus();
  ASSERT_TRUE(c<QLineEdit>("Text30")->hasFocus());
  c<QLineEdit>("text900")->setFocus();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(messaggi.beeps, 1);
  EXPECT_TRUE(c<QLineEdit>("Text30")->hasFocus());
}

}  // namespace
}  // namespace tarvo
