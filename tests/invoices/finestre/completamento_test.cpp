/*
 * Checks the type-ahead from the setting to the invoice fields. The fixture stores a parameters
 * record, keeps the same values in param_lettura and remembers one description. The test then
 * confirms the box in the parameters window, opens each kind of invoice window and types three
 * letters into the description, party and counter-account fields, once with the box ticked and
 * once with it cleared.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "ambiente.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "invoices/finestre/finestra_fattura.h"
#include "params/finestre/parges.h"
#include "support/tastiera.h"

namespace tarvo {
namespace {

using namespace fatture;

// The type-ahead of the invoice windows, switched on and off where the user
// does it: the box "Completamento automatico descrizioni" of the parameters
// window.
class CompletamentoFatture : public test::ArchiviFatture {
 protected:
  void SetUp() override {
    ArchiviFatture::SetUp();
    RecParametri p;
    p.carattere_stampa = QStringLiteral("Courier New");
    p.dimensione_carattere = 10;
    p.righe_pagina = 60;
    p.giorni_backup = 7;
    p.decimali_prezzo = 2;
    p.max_descrizioni_ricerca = 30;
    p.sottoconto_ricavi = QStringLiteral("SERVIZI");
    p.tipo_notes = QStringLiteral("1");
    // The base SetUp does not create the parameters archive, so it is made here before the record
    // is written.
    crea(22);
    int16_t h = 0;
    apri(22, h);
    metti(h, QStringLiteral("1"), p);
    vmx::VmxClose(h);
    param_lettura = p;
    Parges::imposta_cartella_programma(programma.path());
    QString ricordata = QStringLiteral("Fattura acquisto merci");
    // The description field completes from remembered texts, so "Fat" needs this one; the party
    // and account names come from the chart.
    memorizza_descrizione(ricordata);
  }
  void TearDown() override {
    // The QPointer is null once the test has deleted its window, so this deletes just a window
    // left by an ASSERT that ended the test early. It goes before the base TearDown closes the
    // archives.
    delete finestra;
    Parges::imposta_cartella_programma(QString());
    param_lettura = RecParametri{};
    ArchiviFatture::TearDown();
  }

  // Ticks or clears the box in the parameters window and confirms it.
  void completamento(bool acceso) {
    auto* parges = new Parges;
    parges->show();
    auto* box = parges->findChild<QCheckBox*>(QStringLiteral("Check3"));
    ASSERT_NE(box, nullptr);
    // The control's name says nothing of its purpose; the caption proves that the right box is
    // being switched.
    ASSERT_EQ(box->text(), QStringLiteral("Completamento automatico descrizioni"));
    box->setChecked(acceso);
    parges->command1_click();
    delete parges;
  }

  // Types into a field of the window as the keyboard does, from an empty
  // field.
  QLineEdit* digita(const char* nome, const QString& testo) {
    // EXPECT with a null return, since ASSERT cannot be used in a function that returns a value.
    auto* campo = finestra->findChild<QLineEdit*>(QString::fromLatin1(nome));
    EXPECT_NE(campo, nullptr) << nome;
    if (!campo) return nullptr;
    // The description may open already filled, as with "Fattura acquisto", and the typed letters
    // would then not be the whole text.
    campo->clear();
    test::digita(campo, testo);
    return campo;
  }

  QTemporaryDir programma;
  QPointer<FinestraFattura> finestra;
};

TEST_F(CompletamentoFatture, TheParametersBoxSwitchesTheTypeAheadOfTheInvoiceWindows) {
  struct Campo {
    const char* nome;
    const char* digitato;
    const char* completo;
  };
  const Campo descrizione{"text4", "Fat", "Fattura acquisto merci"};
  // Typed in lower case on purpose: the completed text must take the capitals of the stored name.
  const Campo fornitore{"text5", "for", "FORNITORE SPA"};
  const Campo cliente{"text5", "cli", "CLIENTE SRL"};
  const Campo contropartita{"controp(0)", "mer", "MERCI C/ACQUISTI"};
  for (const bool acceso : {true, false}) {
    SCOPED_TRACE(acceso ? "acceso" : "spento");
    completamento(acceso);
    // Confirming the window must update the parameters in memory, not just the archive. This also
    // catches a failed ASSERT inside completamento, which does not stop the test.
    EXPECT_EQ(param_lettura.completamento_descrizioni, acceso ? 1 : 0);
    for (const Specie specie :
         {Specie::FatturaAcquisto, Specie::NotaCreditoFornitore, Specie::FatturaVendita, Specie::NotaCreditoCliente}) {
      const Descrittore& k = descrittore(specie);
      finestra = new FinestraFattura(k, Modo::Nuovo);
      finestra->show();
      for (const Campo& c : {descrizione, k.acquisto ? fornitore : cliente, contropartita}) {
        SCOPED_TRACE(finestra->objectName().toStdString() + " " + c.nome);
        QLineEdit* campo = digita(c.nome, QString::fromLatin1(c.digitato));
        ASSERT_NE(campo, nullptr);
        if (acceso) {
          EXPECT_EQ(campo->text(), QString::fromLatin1(c.completo));
          // The part added is left selected after the three typed letters: "for" gives "FORNITORE
          // SPA" with "NITORE SPA" selected, so the next key replaces it.
          EXPECT_EQ(campo->selectedText(), QString::fromLatin1(c.completo).mid(3));
        } else {
          EXPECT_EQ(campo->text(), QString::fromLatin1(c.digitato));
        }
      }
      delete finestra;
    }
  }
}

}  // namespace
}  // namespace tarvo
