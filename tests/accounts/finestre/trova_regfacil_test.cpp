#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/regfacil.h"
#include "accounts/finestre/trova.h"
#include "piano_prova.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"

namespace tarvo::test {
namespace {

// The text a list row is drawn with, as its delegate prepares it.
struct Delegato : QStyledItemDelegate {
  using QStyledItemDelegate::initStyleOption;
};
QString testo_mostrato(QListWidget* l, int riga) {
  auto* d = qobject_cast<QStyledItemDelegate*>(l->itemDelegateForIndex(l->model()->index(riga, 0)));
  if (!d) return l->item(riga)->text();
  QStyleOptionViewItem o;
  (d->*&Delegato::initStyleOption)(&o, l->model()->index(riga, 0));
  return o.text;
}

class FinestreTrovaRegfacil : public PianoProva {
 protected:
  void SetUp() override {
    PianoProva::SetUp();
    crea(33, ff_lettura);
    metti({"00101", "Rossi & C.", "c", "p", "00001", "000010000200101", 0, 0, 0, 0, "Bologna"});
    metti({"00102", "Bianchi", "c", "p", "00001", "000010000200102", 0, 0, 0, 0, "Bologna"});
    metti({"00201", "Verdi", "f", "p", "00001", "000010000300201", 0, 0, 0, 0, "Bologna"});
    metti({"00003", "Cassa", "s", "p", "00001", "000010000200003"});
    metti({"00001", "Attività", "m", "p", "00001", "000010000000000"});
  }
};

TEST_F(FinestreTrovaRegfacil, TrovaCercaAllUscitaDalCampoEApreLaSchedaDallaLista) {
  MDIForm1 principale;
  QStringList caricate;  // the name each card found in testo_appoggio when it loaded
  registra_finestra("visforn", [&] {
    caricate << testo_appoggio;
    return new QWidget;
  });
  TROVA w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Ricerca cliente/fornitore");
  for (const char* nome : {"Option1", "Option2", "Label1", "text1", "Label2", "List1"})
    EXPECT_NE(w.findChild<QWidget*>(nome), nullptr) << nome;
  EXPECT_TRUE(w.Option1->isChecked());

  w.text1->setText("bologna");
  w.cerca();
  ASSERT_EQ(w.List1->count(), 2);
  w.text1->clear();
  w.cerca();  // an empty field does not search and keeps the list
  EXPECT_EQ(w.List1->count(), 2);
  w.Option2->click();
  EXPECT_EQ(w.List1->count(), 0);

  w.text1->setText("*");
  w.cerca();
  ASSERT_EQ(w.List1->count(), 1);
  w.apri_scheda();  // nothing selected
  EXPECT_TRUE(caricate.isEmpty());
  w.List1->setCurrentRow(0);
  w.apri_scheda();
  w.apri_scheda();  // the card open is closed and loaded again on the name
  EXPECT_EQ(caricate, (QStringList{"Verdi", "Verdi"}));
  EXPECT_EQ(w.List1->count(), 1);

  // The customer card is not built yet: the registry says so.
  w.Option1->click();
  w.text1->setText("rossi*");
  w.cerca();
  w.List1->setCurrentRow(0);
  w.apri_scheda();
  EXPECT_TRUE(testo_mostrato(w.List1, 0).startsWith("Rossi & C. ")) << testo_mostrato(w.List1, 0).toStdString();
  EXPECT_EQ(testo_appoggio, "Rossi & C.");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Funzione non ancora disponibile");
}

TEST_F(FinestreTrovaRegfacil, RegfacilElencaInserisceEdElimina) {
  apri_facil();
  RecRicercaFacilitata r;
  scrivi(han_ff, "00101", r, vmx::PUT_SOSTITUISCI);
  scrivi(han_ff, "00999", r, vmx::PUT_SOSTITUISCI);  // its account is gone
  chiudi_facil();

  REGFACIL w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Elenco sottoconti più usati");
  for (const char* nome : {"List1", "text1", "command1", "Command2", "Command3", "Command4"})
    EXPECT_NE(w.findChild<QWidget*>(nome), nullptr) << nome;
  EXPECT_FALSE(w.Command4->isVisible());
  ASSERT_EQ(w.List1->count(), 1);
  EXPECT_EQ(w.List1->item(0)->text(), "Rossi && C.");
  EXPECT_EQ(testo_mostrato(w.List1, 0), "Rossi & C.");

  w.text1->setText("Cassa");
  w.command1->click();
  ASSERT_EQ(w.List1->count(), 2);
  EXPECT_EQ(w.List1->item(1)->text(), "Cassa");
  EXPECT_TRUE(w.text1->text().isEmpty());

  w.text1->setText("Nessuno");
  w.command1->click();  // not found: nothing, the field keeps the name
  EXPECT_EQ(w.List1->count(), 2);
  EXPECT_EQ(w.text1->text(), "Nessuno");

  w.List1->clearSelection();
  w.List1->setCurrentItem(nullptr);
  w.Command2->click();
  EXPECT_EQ(msg.beeps, 1);

  w.List1->setCurrentRow(0);
  vmx::guasto_simulato("VmxDelete", QString(), vmx::DISCO);
  w.Command2->click();  // the deletion failed: the row stays
  EXPECT_EQ(w.List1->count(), 2);
  w.List1->setCurrentRow(0);
  w.Command2->click();
  ASSERT_EQ(w.List1->count(), 1);
  EXPECT_EQ(w.List1->item(0)->text(), "Cassa");

  // Leaving the field on a mastro beeps; on a sottoconto or empty it does not.
  const int prima = msg.beeps;
  w.text1->setText("Attività");
  Q_EMIT w.text1->ricerca_richiesta();
  EXPECT_EQ(msg.beeps, prima + 1);
  for (const char* t : {"Cassa", ""}) {
    w.text1->setText(t);
    Q_EMIT w.text1->ricerca_richiesta();
  }
  EXPECT_EQ(msg.beeps, prima + 1);
}

}  // namespace
}  // namespace tarvo::test
