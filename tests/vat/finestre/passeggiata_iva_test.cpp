// The manual VAT entries walked: a wrong date, an unknown VAT code or a
// party of another kind, then "&Registra" reached by a click or its
// mnemonic (a menu opened before it too): nothing in the registers, the
// refused field with the focus, one message. A code typed and "&Registra"
// pressed by its mnemonic stores the VAT the code gives, as when the code
// was left first.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "accounts/finestre/campo_importo.h"
#include "support/passeggiata.h"
#include "vat/ambiente_iva.h"
#include "vat/finestre/rmiva.h"

namespace tarvo::test {
namespace {

class PasseggiataIva : public ArchiviIva {
 protected:
  void SetUp() override {
    ArchiviIva::SetUp();
    anno_lavoro = QStringLiteral("2023");
    maschera_data = QStringLiteral("__/__/2023");
    codice_iva(2, QStringLiteral("5"), 5);
    imposta_contatore(QStringLiteral("ia"), 0);
    imposta_contatore(QStringLiteral("iv"), 0);
    RecPianoConti fornitore;
    fornitore.ragione_sociale = QStringLiteral("ROSSI SRL");
    fornitore.tipo_conto = QStringLiteral("f");
    metti(han_pc, QStringLiteral("00401"), fornitore);
    RecPianoConti cliente;
    cliente.ragione_sociale = QStringLiteral("BIANCHI SPA");
    cliente.tipo_conto = QStringLiteral("c");
    metti(han_pc, QStringLiteral("00101"), cliente);
  }
  static void riempi(QWidget* w, std::initializer_list<std::pair<const char*, const char*>> campi) {
    for (const auto& [nome, testo] : campi)
      w->findChild<QLineEdit*>(QLatin1String(nome))->setText(QString::fromUtf8(testo));
  }
  static QWidget* mostra(QWidget* w) {
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    lascia_correre();
    return w;
  }
  // A purchase the register would take, its VAT worked out.
  static QWidget* acquisto() {
    QWidget* w = mostra(new RMIVA);
    riempi(w, {{"Text9", "15/03/2023"}, {"text3", "10/03/2023"}, {"Text2", "345"}, {"text4", "17"},
               {"text5", "ROSSI SRL"}, {"text6", "100,00"}, {"text7", "5"}, {"text8", "5,00"}});
    return w;
  }
  // A sale for the deferred VAT alone.
  static QWidget* sospesa() {
    QWidget* w = mostra(new RMIVA5);
    riempi(w, {{"Text9", "15/03/2023"}, {"text3", "10/03/2023"}, {"Text2", "345"}, {"text5", "BIANCHI SPA"},
               {"text6", "100,00"}, {"text7", "5"}, {"text8", "5,00"}});
    return w;
  }
};

TEST_F(PasseggiataIva, ARefusedFieldIsNeverStoredAndKeepsTheFocus) {
  QStringList difetti;
  for (const Tappa& t : {Tappa{"Text9", "31022023", "command1", {6}},   // no such day
                         Tappa{"Text9", "15032022", "command1", {6}},   // another year
                         Tappa{"text3", "31042023", "command1", {6}},   // the document's date
                         Tappa{"text7", "ZZ", "command1", {6}},         // no such VAT code
                         Tappa{"text5", "BIANCHI SPA", "command1", {6}}})  // a customer in the purchases
    difetti << cammina_tutto(&acquisto, t, msg);
  msg.rispondi(RISPOSTA_SI);  // the confirmation, should it be asked
  for (const Tappa& t : {Tappa{"text3", "31022023", "command1", {49}}, Tappa{"text7", "ZZ", "command1", {49}}})
    difetti << cammina_tutto(&sospesa, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// The code typed over "5" with 22 %, then the mnemonic: the VAT stored is
// the 22 % of the taxable amount, not the 5 % the field showed.
TEST_F(PasseggiataIva, TheVatOfACodeTypedIsWorkedOutWhenTheMnemonicStores) {
  codice_iva(3, QStringLiteral("22"), 22);
  std::unique_ptr<QWidget> w(acquisto());
  auto* codice = w->findChild<QLineEdit*>(QStringLiteral("text7"));
  clic_sullo_schermo(w.get(), codice->mapTo(w.get(), codice->rect().center()));
  lascia_correre();
  ASSERT_EQ(QApplication::focusWidget(), codice);
  codice->selectAll();
  digita_nel_fuoco(QStringLiteral("22"));
  premi_mnemonico(w->findChild<QAbstractButton*>(QStringLiteral("command1")));
  EXPECT_TRUE(msg.mostrati.empty());
  vmx::Handle h = 0;
  apri(6, h);
  RecIvaAcquisti r;
  ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral(" 1"), r), vmx::OK);
  vmx::VmxClose(h);
  EXPECT_EQ(r.codice_iva, QStringLiteral("22"));
  EXPECT_EQ(r.imposta, 22);
}

}  // namespace
}  // namespace tarvo::test
