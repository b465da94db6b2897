// The stock movement walked: a wrong date or an unknown article, then
// "&Registra" reached by a click or its mnemonic (a menu opened before it
// too, or the field left by Tab first): nothing posted, the refused field
// with the focus, one message; "Annulla" and the close box leave. The
// article card likewise with a code already registered, Esc leaving too.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "magazzino_prova.h"
#include "support/passeggiata.h"
#include "warehouse/finestre/regmovm.h"
#include "warehouse/finestre/scheda_articolo.h"

namespace tarvo::test {
namespace {

class PasseggiataMagazzino : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    conto("00061", "Cliente Due", "c", {}, "00004", "00010");
    RecArticolo a;
    a.codice = "VITE";
    a.descrizione = "Vite";
    metti_articolo(a);
  }
  // A sale to a customer the window would post.
  static QWidget* apri() {
    auto* w = new REGMOVM;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    lascia_correre();
    w->findChild<QRadioButton*>(QStringLiteral("Option2"))->click();
    auto testo = [w](const char* nome, const char* t) {
      w->findChild<QLineEdit*>(QLatin1String(nome))->setText(QString::fromUtf8(t));
    };
    testo("text1", "Cliente Due");
    testo("Text2", "10/03/2026");
    testo("text3", "5");
    testo("text4", "VITE");
    testo("text5", "3");
    testo("text6", "10");
    testo("text7", "30");
    return w;
  }
};

TEST_F(PasseggiataMagazzino, ARefusedFieldIsNeverPostedAndKeepsTheFocus) {
  {
    std::unique_ptr<QWidget> w(apri());
    premi_mnemonico(w->findChild<QAbstractButton*>(QStringLiteral("command1")));
    ASSERT_EQ(leggi_articolo("VITE").scarico, 3);
  }
  const Tappa tappe[] = {
      {"Text2", "31022026", "command1", {14, 15}},  // no such day
      {"Text2", "10032020", "command1", {14, 15}},  // outside the working year
      {"text4", "ZZZ", "command1", {14, 15}},       // no such article
  };
  QStringList difetti;
  for (const Tappa& t : tappe) difetti << cammina_tutto(&apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// A refused date or article stays in its field: "Annulla" and the close box
// leave all the same, with no message but the field's own.
TEST_F(PasseggiataMagazzino, ARefusedFieldNeverKeepsTheUserInTheMovements) {
  QStringList difetti;
  for (const Tappa& t : {Tappa{"Text2", "31022026", "command1", {14, 15}}, Tappa{"text4", "ZZZ", "command1", {14, 15}}})
    difetti << abbandona_tutto(&apri, t, "Command2", msg, {Abbandono::Annulla, Abbandono::CasellaChiusura});
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// A new article whose code is taken: nothing stored, the code with the
// focus, "Articolo già registrato" once, also when the code was left first
// and the store came after.
TEST_F(PasseggiataMagazzino, ATakenArticleCodeIsNeverStored) {
  auto apri_articolo = []() -> QWidget* {
    auto* w = new REGMAG;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    lascia_correre();
    w->findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QStringLiteral("NUOVO"));
    w->findChild<QLineEdit*>(QStringLiteral("text4"))->setText(QStringLiteral("Bullone"));
    w->findChild<QComboBox*>(QStringLiteral("combo1"))->setEditText(QStringLiteral("20"));
    return w;
  };
  const Tappa codice_preso{"text1", "VITE", "command1", {14}};
  QStringList difetti = cammina_tutto(apri_articolo, codice_preso, msg);
  // "Annulla", the close box and Esc leave the card, the title bar clicked
  // before: "Articolo già registrato" only as the code is left.
  difetti << abbandona_tutto(apri_articolo, codice_preso, "Command2", msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
  for (const auto& m : msg.mostrati) EXPECT_EQ(m.testo, QStringLiteral("Articolo già registrato"));
}

}  // namespace
}  // namespace tarvo::test
