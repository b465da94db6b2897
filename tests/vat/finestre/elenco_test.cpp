#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QApplication>
#include <gtest/gtest.h>

#include "duedates/finestre/campi.h"
#include "vat/ambiente_iva.h"
#include "vat/finestre/elenco.h"

namespace tarvo::test {
namespace {

using namespace comunicazione;

class FinestraElenco : public ArchiviIva {
 protected:
  void SetUp() override {
    ArchiviIva::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    codice_iva(0, QStringLiteral("22"), 22);
    codice_iva(3, QStringLiteral("es"), 0);
    codice_iva(7, QStringLiteral("10"), 10);
    RecPianoConti c;
    c.ragione_sociale = QStringLiteral("Rossi & Figli");
    c.partita_iva = QStringLiteral("01234567890");
    metti(han_pc, QStringLiteral("00300"), c);
    finestra = new ELENCO;
  }
  void TearDown() override {
    delete finestra;
    ArchiviIva::TearDown();
  }
  template <class T = QWidget> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  static void tasto(QWidget* w, int k, const QString& t = QString()) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, t);
    QApplication::sendEvent(w, &e);
  }
  QPointer<ELENCO> finestra;
  MessaggiScriptati messaggi;
};

TEST_F(FinestraElenco, OpensOnTheGuideWithItsPagesListsAndBoxes) {
  EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Comunicazione Operazioni IVA Spesometro"));
  auto* tab = c<QTabWidget>("TabPro1");
  ASSERT_EQ(tab->count(), 10);
  EXPECT_EQ(tab->currentIndex(), 9);
  EXPECT_EQ(tab->tabText(4), QStringLiteral("Residenti senza P.IVA  (vendite)"));
  EXPECT_EQ(c<QPlainTextEdit>("Text1ww")->toPlainText(),
            QString(testo_guida()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  for (const char* n : {"command51", "command52", "command1", "command2", "command10", "XPButton204", "Command110",
                        "Command111", "XPButton202", "XPButton203", "XPButton209", "XPButton2010", "command3",
                        "command4", "XPButton201", "command11", "command12", "command13", "XPButton206",
                        "XPButton205", "XPButton207", "Command60", "XPButton2011", "XPButton2012", "XPButton2013",
                        "XPButton2014", "XPButton2015", "XPButton2016", "XPButton2017", "XPButton2018", "Command50"})
    c<QPushButton>(n);
  for (const char* n : {"Text601", "Text614", "Text700", "Text708", "Text801", "Text816", "Label5", "Label6",
                        "Label2(5)", "text1", "text2", "text3", "text4", "text5", "text500", "text501", "text502",
                        "text503", "text504", "text7", "text8", "text9", "text10"})
    c(n);
  EXPECT_EQ(c<QLineEdit>("text10")->text(), QStringLiteral("2023"));
  EXPECT_EQ(c<QComboBox>("Combo500")->currentText(), QStringLiteral("M"));
  EXPECT_EQ(c<QComboBox>("combo2")->currentIndex(), -1);
  EXPECT_EQ(c<QComboBox>("Combo601")->currentText(), PAGAMENTO_NON_FRAZIONATO);
  EXPECT_EQ(c<QComboBox>("Combo800")->currentText(), QStringLiteral("C - Credito"));
  // The columns of each list, the spacer last, the register hidden.
  auto* xplv1 = c<QTreeWidget>("XPLV1");
  ASSERT_EQ(xplv1->columnCount(), 9);
  EXPECT_EQ(xplv1->headerItem()->text(6), QString::fromUtf8("Modalità di pagamento"));
  EXPECT_TRUE(xplv1->isColumnHidden(7));
  EXPECT_TRUE(xplv1->headerItem()->text(8).isEmpty());
  EXPECT_EQ(xplv1->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(c<QTreeWidget>("XPLV8")->columnCount(), 18);
  EXPECT_EQ(c<QTreeWidget>("XPLV8")->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(c<QTreeWidget>("XPLV2")->isColumnHidden(6));
  // The excluded codes: the table's codes in slot order in every box, none chosen.
  for (const char* n : {"Combo1A(1)", "Combo1A(12)"}) {
    auto* b = c<QComboBox>(n);
    ASSERT_EQ(b->count(), 3);
    EXPECT_EQ(b->itemText(1), QStringLiteral("es"));
    EXPECT_EQ(b->currentIndex(), -1);
  }
  // The company's block open, the person's closed.
  EXPECT_TRUE(c<QRadioButton>("Option1")->isChecked());
  EXPECT_FALSE(c("text500")->isEnabled());
  EXPECT_FALSE(c("Combo500")->isEnabled());
  EXPECT_TRUE(c("text3")->isEnabled());
  c<QRadioButton>("Option2")->click();
  EXPECT_TRUE(c("text502")->isEnabled());
  EXPECT_FALSE(c("text3")->isEnabled());
}

TEST_F(FinestraElenco, DeleteClearsAnExcludedCodeAndTheLoadLeavesItOut) {
  vendita("02", "00001", "10/02/2023", "00300", 2000, "22", " 22", 440);
  vendita("02", "00001", "10/02/2023", "00300", 2000, "ES", " 00", 0);
  auto* b = c<QComboBox>("Combo1A(5)");
  b->setCurrentIndex(1);
  EXPECT_EQ(finestra->codici_esclusi().value(4), QStringLiteral("es"));
  finestra->carica(Elenco::Vendite);
  EXPECT_EQ(c<QTreeWidget>("XPLV1")->topLevelItemCount(), 0);  // 2000 left once "ES" is out
  tasto(b, Qt::Key_Delete);
  EXPECT_EQ(b->currentIndex(), -1);
  c<QPushButton>("command2")->click();
  auto* l = c<QTreeWidget>("XPLV1");
  ASSERT_EQ(l->topLevelItemCount(), 1);
  EXPECT_EQ(l->topLevelItem(0)->text(0), QStringLiteral("Rossi && Figli"));
  EXPECT_EQ(l->topLevelItem(0)->text(4), QStringLiteral("4000"));
  EXPECT_EQ(l->topLevelItem(0)->textAlignment(4) & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(finestra->righe(Elenco::Vendite)[0].tag, QStringLiteral("00300"));
  // A second load asks; No keeps the rows.
  messaggi.rispondi(7);
  vendita("02", "00002", "11/02/2023", "00300", 5000, "22", " 22", 1100);
  c<QPushButton>("command2")->click();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].stile, 292);
  EXPECT_EQ(l->topLevelItemCount(), 1);
  messaggi.rispondi(6);
  c<QPushButton>("command2")->click();
  EXPECT_EQ(l->topLevelItemCount(), 2);
}

TEST_F(FinestraElenco, DigitFieldsAndTheFileFromTheWindow) {
  auto* text2 = c<QLineEdit>("text2");
  text2->setFocus();
  tasto(text2, Qt::Key_A, QStringLiteral("a"));
  tasto(text2, Qt::Key_1, QStringLiteral("1"));
  EXPECT_EQ(text2->text(), QStringLiteral("1"));
  EXPECT_EQ(messaggi.beeps, 1);
  c<QLineEdit>("text1")->setText(QStringLiteral("01234567890"));
  finestra->text1_uscita();
  EXPECT_TRUE(c<QLabel>("Label5")->text().endsWith(QStringLiteral("01234567890-2023.spe")));
  text2->setText(QStringLiteral("01234567890"));
  c<QLineEdit>("text3")->setText(QStringLiteral("Alfa srl"));
  c<QLineEdit>("text4")->setText(QStringLiteral("Milano"));
  c<QLineEdit>("text5")->setText(QStringLiteral("MI"));
  Righe r{RigaElenco{{"Rossi && Figli", "01234567890", "10/02/2023", "1", "3500", "770", PAGAMENTO_FRAZIONATO, " 1"},
                     QStringLiteral("00300"), true}};
  finestra->imposta_righe(Elenco::Vendite, r);
  EXPECT_TRUE(finestra->righe(Elenco::Vendite)[0].selezionata);
  c<QPushButton>("Command50")->click();
  ASSERT_FALSE(messaggi.mostrati.empty());
  EXPECT_EQ(messaggi.mostrati.back().stile, 64);
  QFile f(percorso_comunicazione(QStringLiteral("01234567890"), QStringLiteral("2023")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray dati = f.readAll();
  ASSERT_EQ(dati.size(), 3 * 1800);
  EXPECT_EQ(dati.mid(1800, 55), QByteArray("20123456789010022023") + QByteArray("1").leftJustified(15, ' ') +
                                    QByteArray("2000003500000000770") + "1");
}

}  // namespace
}  // namespace tarvo::test
