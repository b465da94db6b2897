// The invoice windows walked: a VAT code the row refuses, then "&Registra"
// reached by a click or its mnemonic (a menu opened before it too): nothing
// in the journal or the registers, the code with the focus, one message.
// And a code typed then "&Registra" by its mnemonic stores the VAT rows and
// the journal the same as when the code was left first.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "ambiente.h"
#include "core/record/contabilita.h"
#include "invoices/finestre/finestra_fattura.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

using namespace fatture;

class PasseggiataFatture : public ArchiviFatture {
 protected:
  // A new invoice of `s` with its dates, a number of its own, party and one row of 800,00
  // on its counter-account, each field left as the user leaves it; the VAT
  // code left to the test.
  static FinestraFattura* apri(Specie s) {
    auto* f = new FinestraFattura(descrittore(s), Modo::Nuovo);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    lascia_correre();
    const bool acquisto = s == Specie::FatturaAcquisto;
    auto testo = [f](const char* nome, const QString& t) {
      f->findChild<QLineEdit*>(QLatin1String(nome))->setText(t);
    };
    testo("text1", QStringLiteral("14/03/2012"));
    f->text1_uscita();
    static int numero = 4700;  // each its own number: one stored takes no other's
    testo("Text2", QString::number(++numero));
    f->Text2_uscita();
    testo("text3", QStringLiteral("10/03/2012"));
    f->text3_uscita();
    if (acquisto) f->text7_entrata();
    testo("text5", acquisto ? QStringLiteral("FORNITORE SPA") : QStringLiteral("CLIENTE SRL"));
    f->text5_uscita();
    testo("controp(0)", acquisto ? QStringLiteral("MERCI C/ACQUISTI") : QStringLiteral("SERVIZI"));
    f->controp_uscita(0);
    testo("imponibile(0)", QStringLiteral("800"));
    f->imponibile_uscita(0);
    return f;
  }
  static QWidget* vendita() { return apri(Specie::FatturaVendita); }
  static QWidget* acquisto() { return apri(Specie::FatturaAcquisto); }
};

TEST_F(PasseggiataFatture, AVatCodeRefusedIsNeverStoredAndKeepsTheFocus) {
  QStringList difetti;
  // No such code, and a non-deductible one, which only purchases take.
  for (const char* codice : {"ZZ", "IN"})
    difetti << cammina_tutto(&vendita, {"codiva(0)", codice, "command1", {5, 8}}, msg);
  difetti << cammina_tutto(&acquisto, {"codiva(0)", "ZZ", "command1", {6, 8}}, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// What one registration stored: the VAT register rows and the journal.
struct Registrato {
  std::vector<std::pair<double, double>> iva;  // taxable, VAT
  std::vector<std::pair<double, double>> giornale;  // debit, credit
  bool operator==(const Registrato&) const = default;
};

TEST_F(PasseggiataFatture, ACodeTypedAndTheMnemonicStoreWhatTheCodeLeftStores) {
  for (const Specie s : {Specie::FatturaVendita, Specie::FatturaAcquisto}) {
    SCOPED_TRACE(int(s));
    auto registra = [&](bool lascia_il_codice) {
      std::unique_ptr<FinestraFattura> f(apri(s));
      auto* codice = f->findChild<QLineEdit*>(QStringLiteral("codiva(0)"));
      clic_sullo_schermo(f.get(), codice->mapTo(f.get(), codice->rect().center()));
      lascia_correre();
      codice->selectAll();
      digita_nel_fuoco(QStringLiteral("22"));
      if (lascia_il_codice) digita_nel_fuoco(QStringLiteral("\t"));
      premi_mnemonico(f->findChild<QAbstractButton*>(QStringLiteral("command1")));
      Registrato r;
      if (s == Specie::FatturaVendita) {
        for (const auto& v : tutti<RecIvaVendite>(5)) r.iva.emplace_back(v.imponibile, v.imposta);
      } else {
        for (const auto& v : tutti<RecIvaAcquisti>(6)) r.iva.emplace_back(v.imponibile, v.imposta);
      }
      for (const auto& m : tutti<RecMovContabili>(8)) r.giornale.emplace_back(m.dare, m.avere);
      return r;
    };
    const Registrato lasciato = registra(true);
    ASSERT_EQ(lasciato.iva.size(), 1u);
    EXPECT_EQ(lasciato.iva[0], std::make_pair(800.0, 176.0));
    // The same invoice again, the code not left: the registration adds the
    // same rows.
    const Registrato digitato = registra(false);
    ASSERT_EQ(digitato.iva.size(), 2u);
    EXPECT_EQ(digitato.iva[1], lasciato.iva[0]);
    ASSERT_EQ(digitato.giornale.size(), 2 * lasciato.giornale.size());
    EXPECT_EQ(std::vector(digitato.giornale.begin() + std::ptrdiff_t(lasciato.giornale.size()), digitato.giornale.end()),
              lasciato.giornale);
    for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
    msg.mostrati.clear();
  }
}

}  // namespace
}  // namespace tarvo::test
