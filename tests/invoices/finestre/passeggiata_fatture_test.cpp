// The invoice windows walked: a VAT code the row refuses, then "&Registra"
// reached by a click or its mnemonic (a menu opened before it too): nothing
// in the journal or the registers, the code with the focus, one message.
// And a code typed then "&Registra" by its mnemonic stores the VAT rows and
// the journal the same as when the code was left first.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <ostream>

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
  friend void PrintTo(const Registrato& r, std::ostream* os) {
    *os << "iva";
    for (const auto& [imponibile, imposta] : r.iva) *os << " " << imponibile << "/" << imposta;
    *os << "; giornale";
    for (const auto& [dare, avere] : r.giornale) *os << " " << dare << "/" << avere;
  }
};

TEST_F(PasseggiataFatture, ACodeTypedAndTheMnemonicStoreWhatTheCodeLeftStores) {
  for (const Specie s : {Specie::FatturaVendita, Specie::FatturaAcquisto}) {
    SCOPED_TRACE(int(s));
    // What one registration adds to the registers and the journal (the
    // journal holds the other kind's registrations too).
    auto registra = [&](bool lascia_il_codice) {
      const size_t iva_prima = s == Specie::FatturaVendita ? tutti<RecIvaVendite>(5).size() : tutti<RecIvaAcquisti>(6).size();
      const size_t giornale_prima = tutti<RecMovContabili>(8).size();
      std::unique_ptr<FinestraFattura> f(apri(s));
      auto* codice = f->findChild<QLineEdit*>(QStringLiteral("codiva(0)"));
      clic_sullo_schermo(f.get(), codice->mapTo(f.get(), codice->rect().center()));
      lascia_correre();
      codice->selectAll();
      digita_nel_fuoco(QStringLiteral("22"));
      if (lascia_il_codice) digita_nel_fuoco(QStringLiteral("\t"));
      premi_mnemonico(f->findChild<QAbstractButton*>(QStringLiteral("command1")));
      Registrato r;
      auto aggiungi_iva = [&r, iva_prima](const auto& righe) {
        for (size_t i = iva_prima; i < righe.size(); ++i) r.iva.emplace_back(righe[i].imponibile, righe[i].imposta);
      };
      if (s == Specie::FatturaVendita) {
        aggiungi_iva(tutti<RecIvaVendite>(5));
      } else {
        aggiungi_iva(tutti<RecIvaAcquisti>(6));
      }
      const auto giornale = tutti<RecMovContabili>(8);
      for (size_t i = giornale_prima; i < giornale.size(); ++i) r.giornale.emplace_back(giornale[i].dare, giornale[i].avere);
      return r;
    };
    const Registrato lasciato = registra(true);
    ASSERT_EQ(lasciato.iva.size(), 1u);
    EXPECT_EQ(lasciato.iva[0], std::make_pair(800.0, 176.0));
    // The party, the counter-account and the VAT: 976,00 on each side.
    ASSERT_EQ(lasciato.giornale.size(), 3u);
    double dare = 0, avere = 0;
    for (const auto& [d, a] : lasciato.giornale) {
      dare += d;
      avere += a;
    }
    EXPECT_DOUBLE_EQ(dare, 976.0);
    EXPECT_DOUBLE_EQ(avere, 976.0);
    // The same invoice again, the code not left: the registration adds the
    // same rows.
    const Registrato digitato = registra(false);
    EXPECT_EQ(digitato, lasciato);
    for (const auto& m : msg.mostrati) ADD_FAILURE() << m.testo.toStdString();
    msg.mostrati.clear();
  }
}

}  // namespace
}  // namespace tarvo::test
