#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <string>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "documents/finestre/anndoc.h"
#include "documents/finestre/docsosp.h"
#include "documents/finestre/predoc.h"
#include "documents/finestre/registra.h"
#include "documents/finestre/riep.h"
#include "duedates/finestre/campi.h"
#include "shell/barra_menu.h"
#include "shell/campo_numero.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/tastiera.h"
#include "vat/tabella_iva.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class FinestreSuccessivi : public ArchiviDocumenti {
 protected:
  static void ddt_cliente(const QString& chiave, int32_t numero, const QString& conto = QStringLiteral("00102")) {
    catena_cliente(chiave, 4, numero, conto);
  }
  // A chain of customer `conto` holding one article line and number
  // `numero` in slot `slot`, dated 01/03/2012.
  static void catena_cliente(const QString& chiave, int slot, int32_t numero,
                             const QString& conto = QStringLiteral("00102")) {
    RecDocumento d;
    d.numero[slot] = numero_documento_testo(numero);
    d.data[slot] = "20120301";
    d.conto = conto;
    d.codice_riga[1] = "A1";
    d.quantita_riga[1] = 1;
    d.importo_riga[1] = 100;
    d.codiva_riga[1] = "22";
    d.codiva_iva[1] = "22";
    d.aliquota_iva[1] = 22;
    d.imponibile_iva[1] = 100;
    d.imposta_iva[1] = 22;
    d.causale_trasporto = "Vendita";
    d.vettore_nome = "Rapida";
    d.trasporto_mezzo = 2;
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  // The main window `principale` shown, and the follow-up window that its
  // menu entry opens in its area.
  static QWidget* dal_menu(MDIForm1& principale) {
    principale.show();
    trova_voce_menu(QStringLiteral("mp"), QStringLiteral("q2"))->trigger();
    QWidget* w = principale.finestre().caricata(QStringLiteral("PREDOC"));
    QApplication::processEvents();
    return w;
  }
};

TEST_F(FinestreSuccessivi, WindowsOpenWithTheirNamedControls) {
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("PREDOC"));
  EXPECT_TRUE(finestra_registrata("RIEP"));
  PREDOC p;
  p.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(p.windowTitle(), "Emissione documento da precedente documento");
  for (const char* k : {"Option1(1)", "Option1(2)", "Option1(5)", "Option1(6)", "Option2(1)", "Option2(4)",
                        "Option2(5)", "Option2(6)", "Option2(7)", "text1", "Label4", "Label7", "Text2", "text3",
                        "Riganote", "Option12", "Option13", "Option14", "Option15", "Option16", "text10", "text11",
                        "text12", "aspetto", "text13", "text14", "text15", "Text16", "text17", "Command1",
                        "Command2", "Combo1", "Command3"})
    EXPECT_TRUE(p.findChild<QWidget*>(k)) << k;
  // Opens on a DDT source and a deferred invoice, the only target enabled.
  EXPECT_TRUE(p.findChild<QRadioButton*>("Option1(5)")->isChecked());
  EXPECT_TRUE(p.findChild<QRadioButton*>("Option2(5)")->isChecked());
  for (const char* k : {"Option2(1)", "Option2(4)", "Option2(6)", "Option2(7)"})
    EXPECT_FALSE(p.findChild<QRadioButton*>(k)->isEnabled()) << k;
  EXPECT_FALSE(p.findChild<QPushButton*>("Command2")->isEnabled());
  EXPECT_EQ(p.findChild<QComboBox*>("Combo1")->count(), 9);
  EXPECT_EQ(p.findChild<CampoData*>("text3")->testo(), data_oggi);
  // A supplier order enables the goods receipt alone and names the supplier.
  p.findChild<QRadioButton*>("Option1(6)")->click();
  EXPECT_EQ(p.findChild<QLabel*>("Label6")->text(), "Fornitore");
  EXPECT_TRUE(p.findChild<QRadioButton*>("Option2(7)")->isEnabled());
  EXPECT_FALSE(p.findChild<QRadioButton*>("Option2(5)")->isEnabled());
  EXPECT_FALSE(p.findChild<QRadioButton*>("Option2(7)")->isChecked());

  RIEP r;
  r.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(r.windowTitle(), "Fatturazione riepilogativa");
  for (const char* k : {"List1", "text1", "text2", "combo1", "command1", "Command2", "Image1"})
    EXPECT_TRUE(r.findChild<QWidget*>(k)) << k;
  EXPECT_EQ(r.findChild<QComboBox*>("combo1")->count(), 21);
  EXPECT_EQ(r.findChild<QComboBox*>("combo1")->currentText(), "0");
}

TEST_F(FinestreSuccessivi, FollowUpFromTheWindowRegistersTheDeferredInvoice) {
  ddt_cliente("00000001", 3);
  imposta_contatore("fv1", 4);
  PREDOC p;
  p.setAttribute(Qt::WA_DeleteOnClose, false);
  p.findChild<CampoNumero*>("text1")->imposta_valore(3);
  p.lascia_text1();
  EXPECT_EQ(p.findChild<QLabel*>("Label7")->text(), "CLIENTE SRL");
  EXPECT_EQ(p.findChild<QLabel*>("Label4")->text(), "01/03/2012");
  EXPECT_EQ(p.findChild<QLineEdit*>("text11")->text(), "Rapida");
  p.entra_Text2();
  EXPECT_EQ(p.findChild<CampoNumero*>("Text2")->valore(), 5);
  p.findChild<CampoData*>("text3")->imposta("14/03/2012");
  p.Command1_click();
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(p.findChild<QPushButton*>("Command2")->isEnabled());
  EXPECT_EQ(p.findChild<CampoNumero*>("Text2")->text(), "");
  const auto d = tutti<RecDocumento>(12);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].numero[6], "00005");
  EXPECT_EQ(contatore("fv1"), 5);
}

// The follow-up whose number counter cannot be read as its number field
// takes the focus (a disk error, a database held by another station): no
// number is proposed, the failure told once, and "&Registra" on the empty
// field refuses with its one message and beep, storing nothing (a
// numbering started again from 1 would take 3, below the last issued). Read
// whole again, the field proposes the number after the counter and the
// follow-up is stored under it.
struct CasoContatoreSuccessivo {
  const char* nome;
  const char* origine;      // the source option clicked
  const char* destinazione;  // the target option clicked
  int slot_origine, slot_destinazione;
  const char* contatore;
};

void PrintTo(const CasoContatoreSuccessivo& k, std::ostream* os) { *os << k.nome; }

class ContatoreSuccessivo : public FinestreSuccessivi,
                            public ::testing::WithParamInterface<CasoContatoreSuccessivo> {};

TEST_P(ContatoreSuccessivo, ACounterNotReadProposesNoNumberAndStoresNothing) {
  const CasoContatoreSuccessivo& k = GetParam();
  // Numbers 1, 2, 4 and 5 of the target issued (3 was never stored), the
  // counter at 5; the source numbered 3.
  int chiave = 1;
  for (const int32_t n : {1, 2, 4, 5})
    catena_cliente(QStringLiteral("%1").arg(chiave++, 8, 10, QLatin1Char('0')), k.slot_destinazione, n);
  catena_cliente(QStringLiteral("00000010"), k.slot_origine, 3);
  imposta_contatore(QLatin1String(k.contatore), 5);

  registra_finestre_documents();
  MDIForm1 principale;
  QWidget* w = dal_menu(principale);
  ASSERT_NE(w, nullptr);
  auto* origine = w->findChild<CampoNumero*>("text1");
  auto* numero = w->findChild<CampoNumero*>("Text2");
  auto* registra = w->findChild<QPushButton*>("Command1");
  w->findChild<QRadioButton*>(QLatin1String(k.origine))->click();
  w->findChild<QRadioButton*>(QLatin1String(k.destinazione))->click();
  // The source typed, then Tab to the new number.
  origine->setFocus(Qt::MouseFocusReason);
  digita(origine, QStringLiteral("3"));
  const auto premi_registra = [registra] {
    registra->setFocus(Qt::MouseFocusReason);
    clic(registra, registra->rect().center(), false);
    QApplication::processEvents();
  };
  const auto prima = istantanea();

  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(stato);
    msg.mostrati.clear();
    msg.beeps = 0;
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pr"), stato);
    premi(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    vmx::nessun_guasto();
    ASSERT_EQ(QApplication::focusWidget(), numero);
    EXPECT_EQ(w->findChild<QLabel*>("Label7")->text(), "CLIENTE SRL");
    EXPECT_EQ(numero->text(), "");
    int detti = 0;
    for (const auto& m : msg.mostrati) detti += m.titolo == QStringLiteral("Errore durante operazione sugli archivi");
    EXPECT_EQ(detti, 1);

    msg.mostrati.clear();
    msg.beeps = 0;
    premi_registra();
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, "Non è stato inserito il numero del documento");
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_FALSE(w->findChild<QPushButton*>("Command2")->isEnabled());
    origine->setFocus(Qt::MouseFocusReason);
    origine->clear();
    digita(origine, QStringLiteral("3"));
  }

  // Read whole: the number after the counter, stored under it.
  msg.mostrati.clear();
  premi(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), numero);
  EXPECT_EQ(numero->text(), "6");
  premi_registra();
  for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
  EXPECT_TRUE(w->findChild<QPushButton*>("Command2")->isEnabled());
  RecDocumento seguito;
  for (const RecDocumento& d : tutti<RecDocumento>(12))
    if (d.chiave_letta() == QStringLiteral("00000010")) seguito = d;
  EXPECT_EQ(seguito.numero[k.slot_destinazione], "00006");
  EXPECT_EQ(contatore(QLatin1String(k.contatore)), 6);
  w->close();
}

// Every control of the follow-up window keeps its place and size, and the
// window its own, as the window opens, once the previous document is read
// and after "&Registra", which shows "N. copie" in the place kept for it: a
// click aimed at a button lands on it.
TEST_F(FinestreSuccessivi, TheCopiesShownAfterRegistrationMoveNothing) {
  ddt_cliente("00000001", 3);
  imposta_contatore("fv1", 4);
  registra_finestre_documents();
  MDIForm1 principale;
  QWidget* w = dal_menu(principale);
  ASSERT_NE(w, nullptr);
  // Each named control's place in the window and size, and the window's size.
  const auto posti = [w] {
    std::map<std::string, std::string> p;
    const auto testo = [](QPoint a, QSize s) {
      return QStringLiteral("%1,%2 %3x%4").arg(a.x()).arg(a.y()).arg(s.width()).arg(s.height()).toStdString();
    };
    p["PREDOC"] = testo({}, w->size());
    for (QWidget* x : w->findChildren<QWidget*>())
      if (!x->objectName().isEmpty() && !x->objectName().startsWith(QLatin1String("qt_")))
        p[x->objectName().toStdString()] = testo(x->mapTo(w, QPoint()), x->size());
    return p;
  };
  const auto uguali = [&posti](const std::map<std::string, std::string>& prima) {
    const auto ora = posti();
    for (const auto& [nome, posto] : prima) EXPECT_EQ(ora.at(nome), posto) << nome;
  };
  const auto apertura = posti();
  auto* copie = w->findChild<QComboBox*>("Combo1");
  ASSERT_FALSE(copie->isVisible());

  auto* origine = w->findChild<CampoNumero*>("text1");
  origine->setFocus(Qt::MouseFocusReason);
  digita(origine, QStringLiteral("3"));
  premi(origine, Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(w->findChild<QLabel*>("Label7")->text(), "CLIENTE SRL");
  uguali(apertura);

  auto* registra = w->findChild<QPushButton*>("Command1");
  registra->setFocus(Qt::MouseFocusReason);
  clic(registra, registra->rect().center(), false);
  QApplication::processEvents();
  for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
  ASSERT_TRUE(w->findChild<QPushButton*>("Command2")->isEnabled());
  EXPECT_TRUE(copie->isVisible());
  EXPECT_TRUE(w->findChild<QLabel*>("Label9")->isVisible());
  uguali(apertura);
  w->close();
}

const CasoContatoreSuccessivo CASI_CONTATORE_SUCCESSIVO[] = {
    {"DeferredInvoiceFromADdt", "Option1(5)", "Option2(5)", 4, 6, "fv1"},
    {"DdtFromAConfirmation", "Option1(2)", "Option2(4)", 2, 4, "bv"},
};

INSTANTIATE_TEST_SUITE_P(Finestre, ContatoreSuccessivo, ::testing::ValuesIn(CASI_CONTATORE_SUCCESSIVO),
                         [](const ::testing::TestParamInfo<CasoContatoreSuccessivo>& i) {
                           return std::string(i.param.nome);
                         });

TEST_F(FinestreSuccessivi, SummaryInvoiceWindowListsTheCustomerAndProposesTheNumber) {
  ddt_cliente("00000001", 3);
  imposta_contatore("fv1", 8);
  RIEP r;
  r.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* lista = r.findChild<QListWidget*>("List1");
  ASSERT_EQ(lista->count(), 1);
  EXPECT_EQ(lista->item(0)->text(), "CLIENTE SRL");
  EXPECT_EQ(r.findChild<CampoNumero*>("text1")->valore(), 9);
  // "OK" without a customer only beeps.
  msg.beeps = 0;
  r.command1_click();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(tutti<RecMovContabili>(8).empty());
}

// The number taken by another station after its field took it: "OK" asks,
// as the registration does, whether to store under the next free number
// (never a beep alone), and the invoice takes it.
TEST_F(FinestreSuccessivi, SummaryInvoiceNumberTakenMeanwhileOffersTheNextFree) {
  ddt_cliente("00000001", 3);
  imposta_contatore("fv1", 8);
  RIEP r;
  r.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* lista = r.findChild<QListWidget*>("List1");
  ASSERT_EQ(lista->count(), 1);
  lista->setCurrentRow(0);
  lista->item(0)->setSelected(true);
  ASSERT_EQ(r.findChild<CampoNumero*>("text1")->valore(), 9);
  const int beep = msg.beeps;
  r.lascia_text1();
  ASSERT_EQ(msg.beeps, beep);
  {
    RecDocumento altra;
    altra.numero[6] = numero_documento_testo(9);
    altra.data[6] = "20120310";
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, QStringLiteral("00000099"), altra);
    vmx::VmxClose(h);
  }
  msg.rispondi(RISPOSTA_SI);
  r.command1_click();
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith(
      QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di documento inserito")));
  bool decima = false;
  for (const RecDocumento& d : tutti<RecDocumento>(12)) decima = decima || d.numero[6] == "00010";
  EXPECT_TRUE(decima);
}

// A VAT slot that could not be read as the window opened: told then, and
// "OK" reads the table again; still not whole, it registers nothing; whole,
// the invoice holds the lines of that code.
TEST_F(FinestreSuccessivi, SummaryInvoiceWindowRegistersOnlyOnTheWholeVatTable) {
  ddt_cliente("00000001", 3);
  // Every slot stored, as the table window stores them.
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i)
    if (i != 10 && i != 22) metti(han_civa, iva::chiave_slot_iva(i), RecCodiceIva{});
  msg.beeps = 0;
  vmx::guasto_simulato("VmxGet", "civa", vmx::DISCO, 22);  // the slot of code "22"
  RIEP r;
  vmx::nessun_guasto();
  r.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(msg.beeps, 1);
  auto* lista = r.findChild<QListWidget*>("List1");
  ASSERT_EQ(lista->count(), 1);
  lista->setCurrentRow(0);
  lista->item(0)->setSelected(true);
  const auto prima = istantanea();
  msg.mostrati.clear();
  vmx::guasto_simulato("VmxGet", "civa", vmx::OCCUPATO, 22);
  r.command1_click();
  vmx::nessun_guasto();
  EXPECT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(istantanea(), prima);
  r.command1_click();
  const auto righe = tutti<RecIvaVendite>(5);
  ASSERT_EQ(righe.size(), 1u);
  EXPECT_DOUBLE_EQ(righe[0].imponibile, 100);
  EXPECT_EQ(righe[0].codice_iva, "22");
}

TEST_F(FinestreSuccessivi, CancellationWindowActsOnTheDocumentItFound) {
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("ANNDOC"));
  ANNDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.windowTitle(), "Annullamento documento");
  for (const char* k : {"Option1(1)", "Option1(2)", "Option1(4)", "Option1(5)", "Option1(8)", "Option1(9)",
                        "Option1(10)", "Option1(11)", "Option1(12)", "Label4", "text3", "Label2", "Label3",
                        "command1", "command2"})
    EXPECT_TRUE(w.findChild<QWidget*>(k)) << k;
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option1(1)")->isChecked());
  w.findChild<QRadioButton*>("Option1(11)")->click();
  EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(), "Fornitore");
  w.findChild<QRadioButton*>("Option1(4)")->click();
  EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(), "Cliente");

  ddt_cliente("00000001", 3);
  auto* numero = w.findChild<CampoNumero*>("text3");
  numero->imposta_valore(3);
  w.lascia_text3();
  EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "CLIENTE SRL");
  // A failed look-up after it: "&Elimina" only beeps.
  numero->imposta_valore(4);
  w.lascia_text3();
  msg.beeps = 0;
  w.command1_click();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(tutti<RecDocumento>(12).size(), 1u);
  numero->imposta_valore(3);
  w.lascia_text3();
  msg.rispondi(RISPOSTA_SI);
  w.command1_click();
  EXPECT_TRUE(tutti<RecDocumento>(12).empty());
  EXPECT_EQ(numero->text(), "");
}

TEST_F(FinestreSuccessivi, SuspendedDocumentsListAndHide) {
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("DOCSOSP"));
  ddt_cliente("00000001", 3);
  DOCSOSP w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.windowTitle(), "Documenti sospesi");
  for (const char* k : {"Option1(1)", "Option1(2)", "Option1(4)", "Option1(6)", "Label1", "List1", "Label3",
                        "Label2", "command1"})
    EXPECT_TRUE(w.findChild<QWidget*>(k)) << k;
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option1(4)")->isChecked());
  auto* lista = w.findChild<QListWidget*>("List1");
  ASSERT_EQ(lista->count(), 1);
  EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(), "0,00");
  // Hiding with nothing selected only tells so.
  w.command1_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Non è stato selezionato nessun documento");
  lista->item(0)->setSelected(true);
  msg.rispondi(RISPOSTA_SI);
  w.command1_click();
  EXPECT_EQ(lista->count(), 0);
  EXPECT_EQ(tutti<RecDocumento>(12)[0].nascosto, 1);
  w.findChild<QRadioButton*>("Option1(6)")->click();
  EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), " N. e data        Fornitore                           Importo");
}

// A customer's name shows its "&" as it is in the list, whatever else it
// holds, and the row still leads to its own document.
TEST_F(FinestreSuccessivi, SuspendedDocumentsShowTheNameAsItIsAndKeepTheirKeys) {
  const struct {
    const char* codice;
    const char* nome;
    const char* chiave;
  } casi[] = {
      {"00110", "BIANCHI & FIGLI SNC", "00000011"},
      {"00111", "R&&S", "00000012"},
      {"00112", "&INIZIO E FINE&", "00000013"},
      {"00113", "SENZA", "00000014"},
  };
  int32_t numero = 11;
  for (const auto& k : casi) {
    conto(k.codice, k.nome, "c", "00003", "00006");
    ddt_cliente(k.chiave, numero++, k.codice);
  }
  DOCSOSP w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* lista = w.findChild<QListWidget*>("List1");
  ASSERT_EQ(lista->count(), int(std::size(casi)));
  for (int i = 0; i < lista->count(); ++i) {
    SCOPED_TRACE(casi[i].nome);
    const QString riga = lista->item(i)->text();
    EXPECT_EQ(riga.mid(17, 30), QString::fromUtf8(casi[i].nome).leftJustified(30)) << riga.toStdString();
    EXPECT_EQ(riga.size(), 73);
    EXPECT_TRUE(riga.endsWith(casi[i].chiave));
  }
  // Hiding the first row hides its own document and no other.
  lista->item(0)->setSelected(true);
  msg.rispondi(RISPOSTA_SI);
  w.findChild<QPushButton*>("command1")->click();
  ASSERT_EQ(lista->count(), int(std::size(casi)) - 1);
  for (const RecDocumento& d : tutti<RecDocumento>(12))
    EXPECT_EQ(d.nascosto, d.conto == casi[0].codice ? 1 : 0) << d.conto.toStdString();
}

}  // namespace
}  // namespace tarvo::test
