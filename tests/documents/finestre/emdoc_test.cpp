#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "accounts/finestre/campo_conto.h"
#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "core/record/moduli.h"
#include "documents/finestre/emdoc.h"
#include "documents/finestre/registra.h"
#include "duedates/finestre/campi.h"
#include "shell/apertura_finestre.h"
#include "shell/campo_numero.h"
#include "shell/controllo_campi.h"
#include "shell/registro_finestre.h"
#include "shell_logic/comandi_shell.h"
#include "support/stampante.h"
#include "support/tastiera.h"
#include "warehouse/finestre/campo_articolo.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class FinestraEmdoc : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    conto("00110", "Rosticceria Centrale", "c", "00003", "00006", "30 gg. rd");
    param_lettura.aliquota_ritenuta = 20;
    imposta_apertura_per_nome([this](const QString& nome, bool) {
      aperte << nome;
      if (nome == QLatin1String("EMDOC3")) chiave_appoggio = scelta_iva;
      return true;
    });
    w = std::make_unique<EMDOC>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
  }
  void TearDown() override {
    w.reset();
    imposta_apertura_per_nome(nullptr);
    param_lettura = RecParametri{};
    ArchiviDocumenti::TearDown();
  }
  template <class T = QWidget> T* c(const QString& nome) const {
    T* x = w->findChild<T*>(nome);
    EXPECT_NE(x, nullptr) << nome.toStdString();
    return x;
  }
  // "Registra" clicked: the document it stored, or none (a failure added,
  // with the first message shown).
  std::optional<RecDocumento> registra() {
    msg.mostrati.clear();
    const size_t prima = tutti<RecDocumento>(12).size();
    c<QPushButton>("Command1")->click();
    auto documenti = tutti<RecDocumento>(12);
    if (documenti.size() == prima + 1) return documenti.back();
    ADD_FAILURE() << "nessun documento registrato: "
                  << (msg.mostrati.empty() ? "" : msg.mostrati[0].testo.toStdString());
    return std::nullopt;
  }
  // A document typed as the user would: type, number, party, rows.
  void scrivi_documento(int opzione, const char* parte) {
    c<QRadioButton>(QStringLiteral("Option1(%1)").arg(opzione))->click();
    w->entra_numero();
    w->lascia_numero();
    ASSERT_EQ(w->numero_rifiutato(), 0);
    c<QLineEdit>("text7")->setText(QLatin1String(parte));
    w->lascia_parte();
    c<QLineEdit>("codice(1)")->setText("A1");
    w->lascia_codice(1);
    c<CampoNumero>("quantita(1)")->imposta_valore(2);
    w->lascia_quantita(1);
    c<CampoNumero>("prezzo(1)")->imposta_valore(50);
    w->lascia_prezzo(1);
  }

  // The customer CLIENTE SRL on price list `listino` with discounts
  // `sconto1` and `sconto2` proposed, an address and a destination, and the
  // articles' prices on that list.
  static void listino_cliente(int16_t listino, int16_t sconto1, int16_t sconto2,
                              std::initializer_list<std::pair<const char*, double>> prezzi) {
    RecPianoConti p = leggi_conto("00102");
    p.listino = listino;
    p.sconto1 = sconto1;
    p.sconto2 = sconto2;
    p.proponi_sconti = 1;
    p.indirizzo = "Via Po 1";
    p.destinazione_nome[1] = "Deposito";
    metti(han_pc, "00102", p);
    vmx::Handle h = 0;
    apri(14, h);
    for (const auto& [codice, prezzo] : prezzi) {
      RecArticolo a = leggi_articolo(QLatin1String(codice));
      a.listino[size_t(listino)] = prezzo;
      metti(h, QLatin1String(codice), a);
    }
    vmx::VmxClose(h);
  }
  // A new window, shown and active.
  void nuova_finestra() {
    w = std::make_unique<EMDOC>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
  }

  std::unique_ptr<EMDOC> w;
  QStringList aperte;
  QString scelta_iva;
};

TEST_F(FinestraEmdoc, OpensFromItsMenuWithItsNamedControls) {
  const AzioneMenu* a = trova_azione_menu("q1");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(QLatin1String(a->finestra), "EMDOC");
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("EMDOC"));
  EXPECT_TRUE(finestra_registrata("EMDOC3"));

  EXPECT_EQ(w->objectName(), "EMDOC");
  EXPECT_EQ(w->windowTitle(), "Emissione documenti");
  QStringList nomi = {"TabPro1", "text1", "Text2", "text7", "Label3", "Label6", "Label7", "Label46", "Label34",
                      "Label35", "Label36", "Label30", "Label31", "Label32", "Spin1", "LabelSPIN", "text8", "Text9",
                      "Label4", "Label5", "Image5", "Combo2", "Label1", "Scroll1", "Label17", "Label18", "Combo1",
                      "Label38", "Check1", "Label10", "Label12", "Label900", "Label901", "CSCmdBtn1", "CSCmdBtn2",
                      "CSCmdBtn3", "Option13", "Option14", "Option15", "Option16", "Option17", "Option18",
                      "Option19", "Option20", "Vettorenome", "vettorevia", "aspetto", "colli", "pesonetto",
                      "pesolordo", "text10", "datatrasporto", "oratrasporto", "Riganote", "Command1", "Command2",
                      "Command3", "Command4", "Command5", "Command6", "Command7", "Command8"};
  for (int o : {1, 2, 4, 5, 9, 10, 11, 12, 13}) nomi << QStringLiteral("Option1(%1)").arg(o);
  for (int i : {1, 15})
    for (const char* n : {"prog", "codice", "des", "quantita", "prezzo", "sconto1", "sconto2", "sconto3", "importo"})
      nomi << QStringLiteral("%1(%2)").arg(QLatin1String(n)).arg(i);
  for (const QString& n : nomi) c(n);

  // The window as it opens: an accompanying invoice, today, the other pages
  // closed, nothing to print.
  EXPECT_TRUE(c<QRadioButton>("Option1(9)")->isChecked());
  EXPECT_FALSE(c("Check1")->isHidden());
  EXPECT_FALSE(c("text8")->isVisible());
  EXPECT_EQ(c<QLabel>("Label3")->text(), "Cliente");
  EXPECT_EQ(c<QPushButton>("Command7")->text(), "N&uovo cliente");
  EXPECT_EQ(c<QLineEdit>("text10")->text(), "Vendita");
  EXPECT_EQ(c<CampoData>("Text2")->testo(), data_oggi);
  EXPECT_FALSE(c<QTabWidget>("TabPro1")->isTabEnabled(1));
  EXPECT_FALSE(c<QTabWidget>("TabPro1")->isTabEnabled(2));
  EXPECT_FALSE(c("Command2")->isEnabled());
  EXPECT_FALSE(c("Combo2")->isVisible());
  EXPECT_EQ(c<QComboBox>("Combo1")->count(), 21);
  EXPECT_EQ(c<QComboBox>("Combo2")->count(), 9);
  EXPECT_TRUE(c<QRadioButton>("Option19")->isChecked());
  EXPECT_TRUE(c<QRadioButton>("Option16")->isChecked());
  EXPECT_EQ(c<QScrollBar>("Scroll1")->maximum(), 86);
  EXPECT_EQ(c<CampoNumero>("prezzo(1)")->decimali(), 2);
  EXPECT_EQ(param_lettura.decimali_prezzo, 2);  // written into the live parameters
  EXPECT_EQ(c("importo(1)")->focusPolicy(), Qt::ClickFocus);
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(FinestraEmdoc, TypeChoiceNumberAndParty) {
  // The withholding ticked on the invoice goes when the type changes.
  w->entra_numero();
  c<QCheckBox>("Check1")->click();
  EXPECT_TRUE(c<QCheckBox>("Check1")->isChecked());
  EXPECT_FALSE(c("Label901")->isHidden());
  c<QPushButton>("Command3")->click();
  EXPECT_TRUE(c<QCheckBox>("Check1")->isChecked());
  c<QRadioButton>("Option1(5)")->click();
  EXPECT_FALSE(c<QCheckBox>("Check1")->isChecked());
  EXPECT_TRUE(c("Check1")->isHidden());
  EXPECT_TRUE(c("Label901")->isHidden());
  EXPECT_FALSE(w->modello().ritenuta);
  EXPECT_EQ(c<QLabel>("Label3")->text(), "Fornitore");
  EXPECT_EQ(c<QPushButton>("Command7")->text(), "N&uovo fornitore");
  EXPECT_EQ(c<QLineEdit>("text10")->text(), "Reso");
  c<QRadioButton>("Option1(10)")->click();
  EXPECT_TRUE(c("text8")->isVisible());
  EXPECT_EQ(c<QLineEdit>("text10")->text(), "Vendita");

  // Entering the number: the type locked, the pages open (no transport page
  // for a credit note), the first number from the counter + 1 that no
  // document holds proposed.
  imposta_contatore("fv1", 6);
  documento("00000001", TIPO_FATTURA, 7);
  w->entra_numero();
  EXPECT_EQ(c<QLineEdit>("text1")->text(), "8");
  EXPECT_FALSE(c("Option1(9)")->isEnabled());
  EXPECT_TRUE(c("Option1(10)")->isEnabled());
  EXPECT_TRUE(c<QTabWidget>("TabPro1")->isTabEnabled(1));
  EXPECT_FALSE(c<QTabWidget>("TabPro1")->isTabEnabled(2));
  // An invoice's number is refused for a credit note; entering again empties
  // the field and proposes nothing.
  c<QLineEdit>("text1")->setText("7");
  const int beeps = msg.beeps;
  w->lascia_numero();
  EXPECT_EQ(w->numero_rifiutato(), 1);
  EXPECT_EQ(msg.beeps, beeps + 1);
  w->entra_numero();
  EXPECT_TRUE(c<QLineEdit>("text1")->text().isEmpty());
  c<QLineEdit>("text1")->setText("8");
  w->lascia_numero();
  EXPECT_EQ(w->numero_rifiutato(), 0);
  EXPECT_FALSE(c("text1")->isEnabled());

  // The party: a supplier is refused for a credit note, a customer shows its
  // address and destination 1.
  c<QLineEdit>("text7")->setText("FORNITORE SPA");
  w->lascia_parte();
  EXPECT_EQ(msg.beeps, beeps + 2);
  RecPianoConti p = leggi_conto("00102");
  p.indirizzo = "Via Po 1";
  p.destinazione_nome[1] = "Deposito";
  metti(han_pc, "00102", p);
  c<QLineEdit>("text7")->setText("CLIENTE SRL");
  w->lascia_parte();
  EXPECT_EQ(msg.beeps, beeps + 2);
  for (const auto& x : msg.mostrati) ADD_FAILURE() << x.testo.toStdString();
  EXPECT_EQ(c<QLabel>("Label35")->text(), "Via Po 1");
  EXPECT_EQ(c<QLabel>("Label30")->text(), "Deposito");
  EXPECT_EQ(c<QSpinBox>("Spin1")->value(), 1);
  EXPECT_EQ(c<QLabel>("LabelSPIN")->text(), "1");
  c<QSpinBox>("Spin1")->setValue(0);
  EXPECT_TRUE(c<QLabel>("Label30")->text().isEmpty());
  EXPECT_TRUE(c<QLabel>("LabelSPIN")->text().isEmpty());
  EXPECT_EQ(w->modello().testata.destinazione, 0);
}

// " Corrisp./Ric.fisc." is the second line of "Scarico interno": a click on
// it chooses that type while the type can change; once a number is entered
// for another type it is greyed with its option and a click on it changes
// nothing.
TEST_F(FinestraEmdoc, TheCounterSaleCaptionChoosesTheInternalUnload) {
  auto* didascalia = c<QLabel>("Label46");
  auto* scarico = c<QRadioButton>("Option1(13)");
  auto* numero = c<QLineEdit>("text1");
  const QPoint sulla_didascalia(didascalia->indent() + 4, didascalia->height() / 2);
  clic(numero, QPoint(4, numero->height() / 2));
  EXPECT_FALSE(scarico->isEnabled());
  EXPECT_FALSE(didascalia->isEnabled());
  clic(didascalia, sulla_didascalia, false);
  EXPECT_TRUE(c<QRadioButton>("Option1(9)")->isChecked());
  EXPECT_FALSE(scarico->isChecked());

  auto* nuovo = c<QPushButton>("Command3");
  clic(nuovo, nuovo->rect().center());
  EXPECT_TRUE(didascalia->isEnabled());
  clic(didascalia, sulla_didascalia, false);
  EXPECT_TRUE(scarico->isChecked());
  EXPECT_FALSE(c<QRadioButton>("Option1(9)")->isChecked());
  EXPECT_TRUE(c("Check1")->isHidden());  // no withholding but on the invoice
  clic(numero, QPoint(4, numero->height() / 2));
  EXPECT_TRUE(didascalia->isEnabled());
  EXPECT_TRUE(scarico->isEnabled());
  EXPECT_FALSE(c("Option1(9)")->isEnabled());
  EXPECT_FALSE(c("Combo1")->isEnabled());  // no cash discount on an internal unload
  EXPECT_FALSE(c<QTabWidget>("TabPro1")->isTabEnabled(2));
}

TEST_F(FinestraEmdoc, NameCompletionProposesTheCustomer) {
  param_lettura.completamento_descrizioni = 1;
  auto* t = c<CampoConto>("text7");
  entra(t);
  digita(t, "ros");
  EXPECT_EQ(t->text(), "Rosticceria Centrale");
  EXPECT_EQ(t->selectionStart(), 3);
  EXPECT_EQ(t->selectedText(), "ticceria Centrale");
  digita(t, "x");
  EXPECT_EQ(t->text(), "Rosx");  // the key replaced the proposed tail
}

TEST_F(FinestraEmdoc, RegisteredThenPrintedInTheCopiesChosen) {
  // A character-grid layout for the accompanying invoice.
  for (const Record* r : {static_cast<const Record*>(new RecModulo), static_cast<const Record*>(new RecSceltaModulo)}) {
    const FormatoArchivio& f = r->formato();
    const int archivio = dynamic_cast<const RecModulo*>(r) ? 23 : 24;
    ASSERT_EQ(vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi),
              vmx::OK);
    delete r;
  }
  vmx::Handle h = 0;
  apri(24, h);
  RecSceltaModulo s;
  s.modulo[size_t(campo_scelta_modulo("fa"))] = "tipo 1 - Prova";
  metti(h, "1", s);
  vmx::VmxClose(h);
  apri(23, h);
  RecModulo m;
  m.colonne = 60;
  m.righe_testa = 1;
  m.righe_centrali = 2;
  m.testo_testa[1] = "[011]";
  m.riga_centrale = "[048]";
  metti(h, "Prova", m);
  vmx::VmxClose(h);

  scrivi_documento(9, "CLIENTE SRL");
  EXPECT_DOUBLE_EQ(w->modello().totale_documento, 122);
  c<QPushButton>("Command1")->click();
  ASSERT_EQ(tutti<RecDocumento>(12).size(), 1u) << (msg.mostrati.empty() ? "" : msg.mostrati[0].testo.toStdString());
  EXPECT_TRUE(c("Command2")->isEnabled());
  EXPECT_TRUE(c("Combo2")->isVisible());
  EXPECT_TRUE(c<QLineEdit>("text1")->text().isEmpty());
  EXPECT_TRUE(c<QLineEdit>("codice(1)")->text().isEmpty());

  // A printer that is there but whose job fails at its first page: the
  // copies stop, "Stampa" stays, nothing is taken for printed.
  {
    struct Guasta : stampa::Destinazione {
      bool inizio(const stampa::Documento&) override { return true; }
      bool pagina(const stampa::Documento&, const stampa::Pagina&) override { return false; }
      bool fine() override { return false; }
    };
    stampa::imposta_fabbrica_stampante(
        [](QPrinter*) -> std::unique_ptr<stampa::Destinazione> { return std::make_unique<Guasta>(); });
    const int immagine = tipo_doc_immagine;
    c<QPushButton>("Command2")->click();
    stampa::imposta_fabbrica_stampante({});
    EXPECT_TRUE(c("Command2")->isEnabled());
    EXPECT_TRUE(c("Combo2")->isVisible());
    EXPECT_EQ(tipo_doc_immagine, immagine);
  }
  StampanteRegistrata stampante;
  c<QComboBox>("Combo2")->setCurrentIndex(2);  // "3"
  c<QPushButton>("Command2")->click();
  EXPECT_EQ(stampante.registro.lavori_finiti, 3);
  EXPECT_FALSE(c("Command2")->isEnabled());
  EXPECT_FALSE(c("Combo2")->isVisible());
  EXPECT_EQ(tipo_doc_immagine, 2);
}

// Another window takes the activation, then the document window has it back.
void torna_alla_finestra(QWidget* w) {
  {
    QWidget altra;
    altra.show();
    altra.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(w->isActiveWindow());
  }
  w->activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(w->isActiveWindow());
}

// A message box as the desktop shows it: its own window has the activation
// while it is up, and the window under it has it back once it is closed;
// `intanto` runs while the box is up.
class BoxDelMessaggio : public Messaggi {
 public:
  BoxDelMessaggio(MessaggiScriptati& m, QWidget* sotto, std::function<void()> intanto)
      : m_(m), sotto_(sotto), intanto_(std::move(intanto)) {
    imposta_messaggi(this);
  }
  ~BoxDelMessaggio() override { imposta_messaggi(&m_); }
  int mostra(const QString& testo, int stile, const QString& titolo) override {
    const int risposta = m_.mostra(testo, stile, titolo);
    if (++aperti_ > 3) return risposta;  // a box that keeps coming back: the test fails on the count
    {
      QWidget box;
      box.show();
      box.activateWindow();
      QApplication::processEvents();
      intanto_();
    }
    sotto_->activateWindow();
    QApplication::processEvents();
    return risposta;
  }
  void beep() override { m_.beep(); }

 private:
  MessaggiScriptati& m_;
  QWidget* sotto_;
  std::function<void()> intanto_;
  int aperti_ = 0;
};

int errori_archivio(const MessaggiScriptati& msg) {
  int n = 0;
  for (const auto& m : msg.mostrati) n += m.titolo == QStringLiteral("Errore durante operazione sugli archivi");
  return n;
}

// Coming back to the window reads the party again; a read that fails (a
// disk error, a busy database) is told once, not again at the next return,
// and the window keeps the party it loaded: its address and destination
// shown, its price list and discounts on the rows typed after: a DDT of an
// article on its list and an invoice with the price typed are stored as a
// good read stores them.
TEST_F(FinestraEmdoc, APartyThatCannotBeReadAgainStaysAsLoaded) {
  listino_cliente(3, -10, -5, {{"A1", 80}});
  struct Caso {
    int opzione;
    const char* codice;
    double prezzo_digitato;  // 0: the price list's
  } casi[] = {{4, "A1", 0}, {9, "B2", 80}};
  for (const Caso& k : casi) {
    for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(std::to_string(k.opzione) + ", " + std::to_string(stato));
      nuova_finestra();
      c<QRadioButton>(QStringLiteral("Option1(%1)").arg(k.opzione))->click();
      w->entra_numero();
      w->lascia_numero();
      c<QLineEdit>("text7")->setText("CLIENTE SRL");
      w->lascia_parte();
      ASSERT_EQ(w->modello().parte.listino, 3);
      msg.mostrati.clear();
      // The reads go on failing while the message's box is up, and the window
      // has the activation back when it closes.
      auto fallisce = [stato] { vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), stato); };
      const BoxDelMessaggio box(msg, w.get(), fallisce);
      for (int volta = 1; volta <= 2; ++volta) {
        fallisce();
        torna_alla_finestra(w.get());
        vmx::nessun_guasto();
        EXPECT_EQ(errori_archivio(msg), 1) << "told once, at the first return: " << volta;
        EXPECT_EQ(c<QLabel>("Label35")->text(), "Via Po 1");
        EXPECT_EQ(c<QLabel>("Label30")->text(), "Deposito");
        EXPECT_EQ(c<QSpinBox>("Spin1")->value(), 1);
      }
      ASSERT_FALSE(msg.mostrati.empty());
      const QString& detto = msg.mostrati.back().testo;
      EXPECT_TRUE(detto.contains("piano conti") && detto.endsWith("1273")) << detto.toStdString();

      c<QLineEdit>("codice(1)")->setText(QLatin1String(k.codice));
      w->lascia_codice(1);
      c<CampoNumero>("quantita(1)")->imposta_valore(2);
      w->lascia_quantita(1);
      if (k.prezzo_digitato != 0) {
        c<CampoNumero>("prezzo(1)")->imposta_valore(k.prezzo_digitato);
        w->lascia_prezzo(1);
      }
      EXPECT_EQ(c<CampoNumero>("prezzo(1)")->valore(), 80);
      EXPECT_EQ(c<QLineEdit>("sconto1(1)")->text(), "-10");
      EXPECT_EQ(c<QLineEdit>("sconto2(1)")->text(), "-5");
      const std::optional<RecDocumento> registrato = registra();
      ASSERT_TRUE(registrato);
      const RecDocumento& d = *registrato;
      EXPECT_EQ(d.codice_riga[1], QLatin1String(k.codice));
      EXPECT_DOUBLE_EQ(d.prezzo_riga[1], 80);
      EXPECT_EQ(d.sconto1_riga[1], -10);
      EXPECT_EQ(d.sconto2_riga[1], -5);
      EXPECT_DOUBLE_EQ(d.importo_riga[1], 136.80);
    }
  }
}

// "&Registra" while the customer cannot be read (a disk error, a busy
// database): the failure told, nothing stored, the customer's field not taken
// for refused; the next "&Registra" reads it again and stores.
TEST_F(FinestraEmdoc, RegisterWithAPartyThatCannotBeReadStoresNothingAndReadsAgain) {
  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(stato);
    nuova_finestra();
    scrivi_documento(9, "CLIENTE SRL");
    const size_t prima = tutti<RecDocumento>(12).size();
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), stato);
    c<QPushButton>("Command1")->click();
    vmx::nessun_guasto();
    EXPECT_EQ(tutti<RecDocumento>(12).size(), prima);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(errori_archivio(msg), 1);
    for (const auto& m : msg.mostrati) EXPECT_NE(m.testo, "Non è stato inserito il cliente/fornitore");
    EXPECT_FALSE(tarvo::rifiutato(c<QLineEdit>("text7")));
    const std::optional<RecDocumento> registrato = registra();
    ASSERT_TRUE(registrato);
    EXPECT_EQ(registrato->conto, "00102");
  }
}

// The customer typed before the number in a window just opened: entering
// the number keeps the party the window shows, and the rows take its price
// list and discounts, a DDT and an invoice with a price typed on another
// row alike.
TEST_F(FinestraEmdoc, TheCustomerTypedBeforeTheNumberGivesTheRowsItsPrices) {
  articolo("C3");
  listino_cliente(2, -10, 0, {{"A1", 8.50}, {"B2", 2.00}});
  for (const int opzione : {4, 9}) {
    SCOPED_TRACE(opzione);
    nuova_finestra();
    c<QRadioButton>(QStringLiteral("Option1(%1)").arg(opzione))->click();
    auto* parte = c<QLineEdit>("text7");
    auto* numero = c<QLineEdit>("text1");
    parte->setFocus(Qt::MouseFocusReason);
    digita(parte, "CLIENTE SRL");
    numero->setFocus(Qt::MouseFocusReason);  // the party left, the number entered
    QApplication::processEvents();
    EXPECT_EQ(numero->text(), "1");
    EXPECT_EQ(parte->text(), "CLIENTE SRL");
    EXPECT_EQ(c<QLabel>("Label35")->text(), "Via Po 1");
    w->lascia_numero();
    ASSERT_EQ(w->numero_rifiutato(), 0);
    const std::pair<const char*, double> righe[] = {{"A1", 0}, {"B2", 0}, {"C3", 5}};
    for (int i = 1; i <= (opzione == 9 ? 3 : 2); ++i) {
      const auto& [codice, prezzo] = righe[i - 1];
      c<QLineEdit>(QStringLiteral("codice(%1)").arg(i))->setText(QLatin1String(codice));
      w->lascia_codice(i);
      c<CampoNumero>(QStringLiteral("quantita(%1)").arg(i))->imposta_valore(1);
      w->lascia_quantita(i);
      if (prezzo != 0) {
        c<CampoNumero>(QStringLiteral("prezzo(%1)").arg(i))->imposta_valore(prezzo);
        w->lascia_prezzo(i);
      }
    }
    const std::optional<RecDocumento> registrato = registra();
    ASSERT_TRUE(registrato);
    const RecDocumento& d = *registrato;
    EXPECT_DOUBLE_EQ(d.prezzo_riga[1], 8.50);
    EXPECT_DOUBLE_EQ(d.importo_riga[1], 7.65);
    EXPECT_DOUBLE_EQ(d.prezzo_riga[2], 2.00);
    EXPECT_DOUBLE_EQ(d.importo_riga[2], 1.80);
    for (int r : {1, 2}) EXPECT_EQ(d.sconto1_riga[r], -10) << r;
    if (opzione == 9) {
      EXPECT_DOUBLE_EQ(d.prezzo_riga[3], 5.00);
      EXPECT_DOUBLE_EQ(d.importo_riga[3], 4.50);
    }
  }
}

TEST_F(FinestraEmdoc, VatCodeSubstitutionAsksFirst) {
  scrivi_documento(9, "CLIENTE SRL");
  scelta_iva = "10";
  msg.rispondi(RISPOSTA_NO);
  c<QPushButton>("CSCmdBtn2")->click();
  EXPECT_EQ(aperte, QStringList{"EMDOC3"});
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Sostituire il codice Iva?");
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_EQ(w->modello().riga_codiva[1], "22");
  EXPECT_EQ(c<QLabel>("Label12")->text(), "122,00");
  msg.rispondi(RISPOSTA_SI);
  c<QPushButton>("CSCmdBtn2")->click();
  EXPECT_EQ(w->modello().riga_codiva[1], "10");
  EXPECT_EQ(c<QLabel>("Label12")->text(), "110,00");
  // Cancelled in the dialog: nothing asked.
  scelta_iva.clear();
  c<QPushButton>("CSCmdBtn2")->click();
  EXPECT_EQ(msg.mostrati.size(), 2u);
}

TEST_F(FinestraEmdoc, NewDocumentDropsWhatWasTypedAndWritesNothing) {
  scrivi_documento(4, "CLIENTE SRL");
  const auto prima = istantanea();
  c<QPushButton>("Command3")->click();
  EXPECT_EQ(istantanea(), prima);
  EXPECT_TRUE(w->modello().riga_codice[1].isEmpty());
  EXPECT_TRUE(c<QLineEdit>("codice(1)")->text().isEmpty());
  EXPECT_TRUE(c<QRadioButton>("Option1(4)")->isChecked());
  for (int o : {1, 9, 13}) EXPECT_TRUE(c(QStringLiteral("Option1(%1)").arg(o))->isEnabled());
  EXPECT_FALSE(c<QTabWidget>("TabPro1")->isTabEnabled(1));
  EXPECT_FALSE(c("text7")->isEnabled());
  EXPECT_FALSE(c("Command5")->isEnabled());
  EXPECT_TRUE(c("text1")->isEnabled());
  EXPECT_TRUE(c<QRadioButton>("Option18")->isChecked());
  EXPECT_FALSE(c("Vettorenome")->isEnabled());  // the option's handler ran
}

// The window emptied by "&Nuovo docum." or by a registration shows no totals
// of the document that went.
TEST_F(FinestraEmdoc, AnEmptiedWindowShowsNoTotals) {
  for (const char* pulsante : {"Command3", "Command1"}) {
    SCOPED_TRACE(pulsante);
    scrivi_documento(9, "CLIENTE SRL");
    if (!c<QCheckBox>("Check1")->isChecked()) c<QCheckBox>("Check1")->click();  // the withholding shown too
    ASSERT_EQ(c<QLabel>("Label10")->text(), "100,00");
    ASSERT_EQ(c<QLabel>("Label12")->text(), "102,00");
    ASSERT_EQ(c<QLabel>("Label901")->text(), "20,00");
    c<QPushButton>(QLatin1String(pulsante))->click();
    EXPECT_TRUE(c<QLineEdit>("codice(1)")->text().isEmpty());
    for (const char* l : {"Label10", "Label12", "Label901"}) EXPECT_EQ(c<QLabel>(QLatin1String(l))->text(), "") << l;
  }
}

// The new document's first article cannot be read (a database held by
// another station): the totals shown are the new document's, nothing, not
// those of the document before.
TEST_F(FinestraEmdoc, ANewDocumentsTotalsStartAtZeroWhenItsFirstArticleCannotBeRead) {
  scrivi_documento(9, "CLIENTE SRL");
  ASSERT_EQ(c<QLabel>("Label10")->text(), "100,00");
  c<QPushButton>("Command3")->click();
  c<QRadioButton>("Option1(9)")->click();
  w->entra_numero();
  w->lascia_numero();
  c<QLineEdit>("text7")->setText("CLIENTE SRL");
  w->lascia_parte();
  msg.mostrati.clear();
  c<QLineEdit>("codice(1)")->setText("A1");
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("ma"), vmx::OCCUPATO);
  w->lascia_codice(1);
  vmx::nessun_guasto();
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().titolo, "Errore durante operazione sugli archivi");
  EXPECT_EQ(c<QLabel>("Label10")->text(), "0,00");
  EXPECT_EQ(c<QLabel>("Label12")->text(), "0,00");
  EXPECT_EQ(w->modello().totale_documento, 0);
}

// "Nuovo docum." after a refused customer, or with a refused transport date
// in its field: the first click starts the window anew, with no message of
// the field it took the focus from, and the next document's customer takes
// only what is typed.
TEST_F(FinestraEmdoc, NuovoDocumentoIsNeverStoppedByTheFieldItTakesTheFocusFrom) {
  w->activateWindow();
  QApplication::processEvents();
  auto* parte = c<QLineEdit>("text7");
  auto* nuovo = c<QPushButton>("Command3");
  auto clic_nuovo = [&] {
    clic_sullo_schermo(w.get(), nuovo->mapTo(w.get(), nuovo->rect().center()));
    QApplication::processEvents();
  };
  // The customer refused by Tab, then "Nuovo docum." clicked.
  c<QRadioButton>("Option1(9)")->click();
  w->entra_numero();
  w->lascia_numero();
  parte->setFocus(Qt::TabFocusReason);
  digita(parte, "Zorro");
  premi(parte, Qt::Key_Tab);
  QApplication::processEvents();
  const size_t detti = msg.mostrati.size();
  ASSERT_EQ(QApplication::focusWidget(), parte);
  clic_nuovo();
  EXPECT_EQ(msg.mostrati.size(), detti);
  EXPECT_TRUE(parte->text().isEmpty());
  EXPECT_TRUE(c<QLineEdit>("text1")->isEnabled());
  w->entra_numero();
  w->lascia_numero();
  parte->setFocus(Qt::MouseFocusReason);
  digita(parte, "Zorro");
  EXPECT_EQ(parte->text(), "Zorro");
  parte->clear();

  // A transport date refused, its field still holding the focus.
  w->entra_numero();
  w->lascia_numero();
  parte->setText("CLIENTE SRL");
  w->lascia_parte();
  c<QTabWidget>("TabPro1")->setCurrentIndex(2);
  auto* data = c<CampoData>("datatrasporto");
  data->setFocus(Qt::MouseFocusReason);
  data->setText("31/02/2012");
  msg.mostrati.clear();
  clic_nuovo();
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(parte->text().isEmpty());
  EXPECT_EQ(c<QTabWidget>("TabPro1")->currentIndex(), 0);
  EXPECT_TRUE(c<QLineEdit>("text1")->isEnabled());
}

// The transport date and time clicked with the mouse take the keys typed:
// the date proposed on entry is typed over from its start, the time fills
// its mask from the start.
TEST_F(FinestraEmdoc, TransportDateAndTimeClickedTakeWhatIsTyped) {
  scrivi_documento(9, "CLIENTE SRL");
  c<QTabWidget>("TabPro1")->setCurrentIndex(2);
  auto* data = c<CampoData>("datatrasporto");
  auto* ora = c<QLineEdit>("oratrasporto");
  clic_a_destra(data);
  EXPECT_EQ(data->testo(), data_oggi);  // proposed on entry
  digita(data, "0202" + anno_lavoro);
  msg.mostrati.clear();
  esci(data);
  EXPECT_EQ(data->testo(), "02/02/" + anno_lavoro);
  EXPECT_TRUE(msg.mostrati.empty());
  clic_a_destra(ora);
  digita(ora, "1030");
  esci(ora);
  EXPECT_EQ(ora->text(), "10.30");
}

TEST_F(FinestraEmdoc, GridHandlersMoveTheFocusAndTheTransportDateIsKept) {
  w->activateWindow();
  QApplication::processEvents();
  scrivi_documento(4, "CLIENTE SRL");
  auto* des = c<QLineEdit>("des(7)");
  des->setFocus();
  w->entra_descrizione(7);
  des->setText("continua");
  premi(des, Qt::Key_F8);
  QApplication::processEvents();
  EXPECT_EQ(c<QLineEdit>("codice(8)")->text(), "**");
  EXPECT_EQ(w->modello().riga_codice[8], "**");
  EXPECT_EQ(w->modello().riga_descrizione[7], "continua");

  // The amount field of an empty row tells why nothing can be typed there.
  w->entra_importo(10);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stato inserito il codice");

  // A typed transport date stays when the field is entered again.
  auto* data = c<CampoData>("datatrasporto");
  data->imposta("20/03/2012");
  w->entra_data_trasporto();
  EXPECT_EQ(data->testo(), "20/03/2012");
  data->clear();
  w->entra_data_trasporto();
  EXPECT_EQ(data->testo(), data_oggi);
  data->imposta("20/03/2011");
  msg.mostrati.clear();
  w->lascia_data_trasporto();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "La data inserita non è valida");
}

TEST_F(FinestraEmdoc, TheVatDialogOffersDeductibleCodesOnly) {
  EMDOC3 d;
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* combo = d.findChild<QComboBox*>("Combo1");
  ASSERT_NE(combo, nullptr);
  QStringList codici;
  for (int i = 0; i < combo->count(); ++i) codici << combo->itemText(i);
  EXPECT_EQ(codici, (QStringList{"10", "22", "ES"}));
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_FALSE(combo->isEditable());
  for (const char* n : {"Label1", "Label8", "command2", "Command1"}) EXPECT_NE(d.findChild<QWidget*>(n), nullptr) << n;
  EXPECT_EQ(d.windowTitle(), "Inserimento manuale codice Iva");
  chiave_appoggio = "x";
  d.conferma();
  EXPECT_TRUE(chiave_appoggio.isEmpty());  // nothing chosen
  combo->setCurrentIndex(1);
  d.annulla();
  EXPECT_TRUE(chiave_appoggio.isEmpty());
  combo->setCurrentIndex(1);
  d.conferma();
  EXPECT_EQ(chiave_appoggio, "22");
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

using namespace documenti;

class FinestraRevdoc : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    ModelloDocumento m = modello(TIPO_DDT, 12);
    riga(m, "A1", 2, 100);
    riga(m, "B2", 1, 10, "10");
    m.testata.trasporto_mezzo = 3;
    m.testata.riga_note = "Consegna al mattino";
    ASSERT_TRUE(registra_documento(m).registrato);
    imposta_apertura_per_nome([this](const QString& nome, bool) {
      aperte << nome;
      return true;
    });
    w = std::make_unique<EMDOC>(descrittore_revisione());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
  }
  void TearDown() override {
    w.reset();
    imposta_apertura_per_nome(nullptr);
    param_lettura = RecParametri{};
    ArchiviDocumenti::TearDown();
  }
  template <class T = QWidget> T* c(const QString& nome) const { return w->findChild<T*>(nome); }

  std::unique_ptr<EMDOC> w;
  QStringList aperte;
};

// The number typed, then Tab or Enter, loads the document as a user types it.
TEST_F(FinestraRevdoc, TheNumberTypedThenTabOrEnterLoadsTheDocument) {
  for (const int tasto : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
    SCOPED_TRACE(tasto == Qt::Key_Tab ? "Tab" : "Enter");
    w = std::make_unique<EMDOC>(descrittore_revisione());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    c<QRadioButton>("Option1(4)")->click();
    auto* numero = c<QLineEdit>("text1");
    numero->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), numero);
    const int beep = msg.beeps;
    digita(numero, "12");
    premi(numero, tasto);
    QApplication::processEvents();
    EXPECT_EQ(c<QLineEdit>("Riganote")->text(), "Consegna al mattino");
    EXPECT_FALSE(numero->isEnabled());
    EXPECT_EQ(msg.beeps, beep);
  }
}

TEST_F(FinestraRevdoc, LoadsReadingOnlyAndRegistersInPlace) {
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("REVDOC"));
  EXPECT_EQ(w->objectName(), "REVDOC");
  EXPECT_EQ(w->windowTitle(), "Revisione documenti");
  EXPECT_EQ(c<QPushButton>("Command3")->text(), "&Annulla");
  for (const char* n : {"Command4", "CSCmdBtn1", "CSCmdBtn3"}) EXPECT_EQ(c(n), nullptr) << n;
  EXPECT_NE(c("CSCmdBtn2"), nullptr);

  c<QRadioButton>("Option1(4)")->click();
  w->entra_numero();
  EXPECT_TRUE(c<QLineEdit>("text1")->text().isEmpty());  // nothing proposed
  const auto prima = istantanea();
  // A number no DDT has: beep, the field takes the focus back.
  c<QLineEdit>("text1")->setText("13");
  w->lascia_numero();
  EXPECT_EQ(w->numero_rifiutato(), 1);
  w->entra_numero();
  c<QLineEdit>("text1")->setText("12");
  w->lascia_numero();
  EXPECT_EQ(w->numero_rifiutato(), 0);
  EXPECT_FALSE(c("text1")->isEnabled());
  EXPECT_FALSE(c("Command3")->isEnabled());
  EXPECT_EQ(c<QLineEdit>("text7")->text(), "CLIENTE SRL");
  EXPECT_EQ(c<CampoData>("Text2")->testo(), "14/03/2012");
  EXPECT_EQ(c<QLineEdit>("codice(2)")->text(), "B2");
  EXPECT_EQ(c<CampoNumero>("quantita(1)")->valore(), 2);
  EXPECT_TRUE(c<QRadioButton>("Option20")->isChecked());
  EXPECT_FALSE(c("Vettorenome")->isEnabled());
  EXPECT_EQ(c<QLineEdit>("Riganote")->text(), "Consegna al mattino");
  EXPECT_TRUE(istantanea() == prima);  // loading writes nothing

  c<CampoNumero>("quantita(2)")->imposta_valore(4);
  w->lascia_quantita(2);
  c<QPushButton>("Command1")->click();
  const auto docs = tutti<RecDocumento>(12);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_DOUBLE_EQ(docs[0].quantita_riga[2], 4);
  EXPECT_EQ(docs[0].riga_note, "Consegna al mattino");
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").scarico, 4);
  EXPECT_TRUE(c("Command2")->isEnabled());
  EXPECT_TRUE(c("Command3")->isEnabled());
  EXPECT_TRUE(c("Option1(9)")->isEnabled());
  EXPECT_TRUE(c<QLineEdit>("codice(1)")->text().isEmpty());
}

TEST_F(FinestraRevdoc, ClosingAfterLoadingChangesNothing) {
  c<QRadioButton>("Option1(4)")->click();
  w->entra_numero();
  c<QLineEdit>("text1")->setText("12");
  const auto prima = istantanea();
  w->lascia_numero();
  c<QLineEdit>("codice(1)")->setText("B2");
  w->lascia_codice(1);
  c<QPushButton>("Command3")->setEnabled(true);
  w->close();
  w.reset();
  EXPECT_TRUE(istantanea() == prima);
}

// The revision's "&Varia dati" chooses the change window by the document's
// type, whatever the account named; leaving the party never opens it, the
// card only (with its parameter).
TEST_F(FinestraRevdoc, TheChangeWindowFollowsTheTypeAndNeverOpensAsThePartyIsLeft) {
  param_lettura.apri_variazione_partner = 1;
  param_lettura.apri_scheda_partner = 1;
  c<QRadioButton>("Option1(4)")->click();
  w->entra_numero();
  c<QLineEdit>("text1")->setText("12");
  w->lascia_numero();
  ASSERT_EQ(c<QLineEdit>("text7")->text(), "CLIENTE SRL");
  w->lascia_parte();
  EXPECT_EQ(aperte, QStringList{"VISCLI"});
  aperte.clear();
  w->varia_dati();
  EXPECT_EQ(aperte, QStringList{"VARCLI"});

  // A new window on a goods receipt, a customer's name typed.
  aperte.clear();
  w = std::make_unique<EMDOC>(descrittore_revisione());
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  c<QRadioButton>("Option1(12)")->click();
  w->entra_numero();
  c<QLineEdit>("text7")->setText("CLIENTE SRL");
  w->varia_dati();
  EXPECT_EQ(aperte, QStringList{"VARFORN"});
}

}  // namespace
}  // namespace tarvo::test
