/*
 * Opens the read-only card of a customer or supplier and compares its labels, lists and notes with
 * records stored by the fixture. The customer card starts from a name left in a global, the
 * supplier card from a name typed and confirmed with Enter. Due dates and documents come from
 * separate archives, which the fixture creates before opening any window. Double-clicking a
 * document calls a replaceable opening hook, which the test uses to see what would be opened.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>

#include "../ambiente_parti.h"
#include "core/archivi/procedure.h"
#include "shell/apertura_finestre.h"
#include "parties/finestre/finestra_scheda.h"
#include "parties/scheda.h"

namespace tarvo {
namespace {

class FinestraSchede : public test::ArchiviParti {
 protected:
  void SetUp() override {
    ArchiviParti::SetUp();
    // All four archives are created even though only 17 and 12 receive a record; the supplier's
    // lists are expected to come out empty.
    crea(nome_archivio(12), xx_lettura);
    crea(nome_archivio(17), sd_lettura);
    crea(nome_archivio(18), st_lettura);
    crea(nome_archivio(19), sf_lettura);
    RecPianoConti c = conto(QStringLiteral("c"), QStringLiteral("Rossi & Figli"));
    c.citta = QStringLiteral("Torino");
    c.sconto1 = 5;
    c.sconto2 = -10;
    c.listino = 3;
    c.saldo_iniziale = 100;
    // The figures agree with each other: 100 + 1500.5 - 300 = 1300.5, the final balance.
    c.progressivo_dare = 1500.5;
    c.progressivo_avere = 300;
    c.saldo_finale = 1300.5;
    // In RTF the space after a control word belongs to it, so the two spaces after \b0 leave one
    // in the text and the plain form reads "Paga sempre in ritardo".
    c.note = QStringLiteral("{\\rtf1\\ansi Paga \\b sempre\\b0  in ritardo\\par}");
    metti_conto(han_pc, QStringLiteral("00060"), c);
    RecPianoConti f = conto(QStringLiteral("f"), QStringLiteral("Verdi Srl"));
    f.listino = 2;
    f.saldo_finale = -40;
    metti_conto(han_pc, QStringLiteral("00061"), f);
    vmx::Handle h = 0;
    apri(nome_archivio(17), h);
    RecScadClientiRd r;
    r.numero_fattura = QStringLiteral("00012");
    r.codice_cliente = QStringLiteral("00060");
    r.importo = 250;
    r.data_scadenza = QStringLiteral("20230430");
    // The secondary key joins customer code and due date, here "0006020230430", so it must be
    // built after both fields are set.
    r.chiave_scadenza_cliente = r.codice_cliente + r.data_scadenza;
    metti(h, chiave_otto_cifre(1), r);
    vmx::VmxClose(h);
    apri(nome_archivio(12), h);
    RecDocumento d;
    d.conto = QStringLiteral("00060");
    d.numero[6] = QStringLiteral("00009");
    metti(h, QStringLiteral("00000077"), d);
    vmx::VmxClose(h);
  }
  void TearDown() override {
    delete finestra;
    // The hook is emptied because the lambda installed by a test refers to that test's local list.
    imposta_apertura_per_nome({});
    ArchiviParti::TearDown();
  }
  template <class T> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  QString l(const char* nome) { return c<QLabel>(nome)->text(); }

  // Fixes the day at 15 March 2023, before the due date of 30 April 2023, so results that depend
  // on today do not change with the real date.
  test::OrologioFisso orologio{QDateTime(QDate(2023, 3, 15), QTime(10, 0))};
  QPointer<FinestraScheda> finestra;
};

TEST_F(FinestraSchede, CustomerCardOpensOnTheNameHandedOverAndShowsEverything) {
  // Must be set before the window is built. The card takes the name and empties the global, so the
  // next card does not open on it by mistake.
  testo_appoggio = QStringLiteral("Rossi & Figli");
  finestra = new FinestraScheda(Parte::Cliente);
  finestra->show();
  EXPECT_EQ(finestra->objectName(), u"VISCLI");
  EXPECT_EQ(finestra->windowTitle(), u"Scheda cliente");
  EXPECT_TRUE(testo_appoggio.isEmpty());
  auto* tab = c<QTabWidget>("TabPro1");
  ASSERT_EQ(tab->count(), 4);
  EXPECT_EQ(tab->tabText(2), u"Documenti");
  EXPECT_EQ(tab->tabText(3), u"Note");
  EXPECT_EQ(l("Label1"), u"Rossi & Figli");  // one "&"
  EXPECT_EQ(l("Label8"), u"Torino");
  EXPECT_EQ(l("Label33"), u"+5");
  EXPECT_EQ(l("Label34"), u"-10");
  // The third discount was not set and shows as "0" here, whereas the change window leaves such a
  // field empty.
  EXPECT_EQ(l("Label35"), u"0");
  EXPECT_EQ(l("Label21"), u"3");
  EXPECT_EQ(l("Label54"), u"100,00");
  EXPECT_EQ(l("Label55"), u"1.500,50");
  EXPECT_EQ(l("Label57"), u"1.300,50");
  EXPECT_EQ(c<QListWidget>("List2")->count(), 1);
  EXPECT_EQ(l("Label83"), u"250,00");
  EXPECT_EQ(l("Label85"), u"0,00");
  EXPECT_EQ(c<QListWidget>("List1")->count(), 3);
  EXPECT_EQ(c<QTextEdit>("RichTextBox1")->toPlainText(), u"Paga sempre in ritardo");
  EXPECT_EQ(c<QLineEdit>("text1")->text(), u"Rossi & Figli");

  // A supplier's name: a beep, the lists emptied, the rest kept.
  c<QLineEdit>("text1")->setText(QStringLiteral("Verdi Srl"));
  finestra->cerca();
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(c<QListWidget>("List2")->count(), 0);
  // The total is cleared together with the due-date list, while the labels and the documents still
  // belong to the customer loaded before.
  EXPECT_TRUE(l("Label83").isEmpty());
  EXPECT_EQ(l("Label1"), u"Rossi & Figli");
  EXPECT_EQ(c<QListWidget>("List1")->count(), 3);

  // A document row opens the viewer by its key; the rule row nothing.
  QStringList aperte;
  // Records the window name together with the document key current at the time of the call,
  // proving the key is set before the viewer is opened.
  imposta_apertura_per_nome([&](const QString& n, bool) {
    aperte << n + QLatin1Char(' ') + chiave_documento_scelto;
    return true;
  });
  auto* documenti = c<QListWidget>("List1");
  // Row 2 is the rule row and has no document behind it; row 1 is the document with key 00000077.
  documenti->setCurrentRow(2);
  finestra->List1_doppio_click();
  EXPECT_TRUE(aperte.isEmpty());
  documenti->setCurrentRow(1);
  finestra->List1_doppio_click();
  EXPECT_EQ(aperte, QStringList{QStringLiteral("VISDOC1 00000077")});

  // Esc closes the card.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(c<QLineEdit>("text1"), &esc);
  QCoreApplication::processEvents();
  // Closing may either destroy the window or merely hide it; null is tested first so that a
  // deleted window is not touched.
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());
}

TEST_F(FinestraSchede, SupplierCardOpensEmptyAndLoadsOnEnter) {
  finestra = new FinestraScheda(Parte::Fornitore);
  finestra->show();
  EXPECT_EQ(finestra->objectName(), u"visforn");
  EXPECT_EQ(finestra->windowTitle(), u"Scheda fornitore");
  auto* tab = c<QTabWidget>("TabPro1");
  ASSERT_EQ(tab->count(), 4);
  // Notes and documents sit in the opposite order to the customer card, so tab positions cannot be
  // shared between the two kinds.
  EXPECT_EQ(tab->tabText(2), u"Note");
  EXPECT_EQ(tab->tabText(3), u"Documenti");
  EXPECT_EQ(finestra->findChild<QListWidget*>("List3"), nullptr);
  EXPECT_EQ(finestra->findChild<QLabel*>("Label33"), nullptr);
  EXPECT_EQ(l("Label3"), u"Fornitore:");
  EXPECT_TRUE(l("Label1").isEmpty());
  auto* nome = c<QLineEdit>("text1");
  nome->setText(QStringLiteral("Verdi Srl"));
  QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(nome, &invio);
  EXPECT_EQ(l("Label1"), u"Verdi Srl");
  EXPECT_EQ(l("Label600"), u"2");
  EXPECT_EQ(l("Label57"), u"-40,00");
  // With no due dates stored the total is a formatted zero, not an empty label as after a failed
  // search.
  EXPECT_EQ(l("Label83"), u"0,00");
  // Without documents the list has no rows at all, not even the rule row.
  EXPECT_EQ(c<QListWidget>("List1")->count(), 0);
}

}  // namespace
}  // namespace tarvo
