// Each refusal of the warehouse windows, typed and clicked as the desktop
// delivers keys and clicks (to the window first, then to the widget with the
// focus or under the mouse, the focus moved by the click before the button
// gets it): one beep heard at each try, its message (where it has one) once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "magazzino_prova.h"
#include "support/dal_desktop.h"
#include "warehouse/finestre/regmovm.h"
#include "warehouse/finestre/scheda_articolo.h"

namespace tarvo::test {
namespace {

class BeepRifiuti : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    conto("00061", "Cliente Due", "c", {}, "00004", "00010");
    RecArticolo a;
    a.codice = "VITE";
    a.descrizione = "Vite";
    metti_articolo(a);
  }
};

// A sale to a customer the movements window would post, but for `vuoto`.
QWidget* apri_movimento(const char* vuoto) {
  auto* w = new REGMOVM;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  w->activateWindow();
  lascia_correre();
  w->findChild<QRadioButton*>(QStringLiteral("Option2"))->click();
  for (const auto& [nome, testo] : {std::pair{"text1", "Cliente Due"}, std::pair{"Text2", "10/03/2026"},
                                    std::pair{"text3", "5"}, std::pair{"text4", "VITE"}, std::pair{"text5", "3"},
                                    std::pair{"text6", "10"}, std::pair{"text7", "30"}})
    if (qstrcmp(nome, vuoto) != 0) w->findChild<QLineEdit*>(QLatin1String(nome))->setText(QString::fromUtf8(testo));
  return w;
}

// A new article the card would store.
QWidget* apri_scheda_nuova() {
  auto* w = new REGMAG;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  w->activateWindow();
  lascia_correre();
  w->findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QStringLiteral("NUOVO"));
  w->findChild<QLineEdit*>(QStringLiteral("text4"))->setText(QStringLiteral("Bullone"));
  w->findChild<QComboBox*>(QStringLiteral("combo1"))->setEditText(QStringLiteral("20"));
  return w;
}

TEST_F(BeepRifiuti, EachTryBeepsOnceAndTellsOnce) {
  struct Caso {
    const char* nome;
    std::function<QWidget*()> apri;
    const char* campo;      // clicked, its text selected, then typed into
    const char* tasti;
    const char* pulsante;   // clicked after the keys (none: the keys end with Tab)
    const char* messaggio;  // shown at each try (none: the beep alone)
    const char* fuoco;      // the field given the focus back
  };
  const Caso casi[] = {
      {"a code already registered, Tab", apri_scheda_nuova, "text1", "VITE\t", nullptr, "Articolo già registrato", "text1"},
      {"a code already registered, Registra", apri_scheda_nuova, "text1", "VITE", "command1", "Articolo già registrato", "text1"},
      {"no party, Registra", [] { return apri_movimento("text1"); }, "text3", "7", "command1",
       "Non è stato inserito il cliente/fornitore", "text1"},
      {"no such day, Tab", [] { return apri_movimento(""); }, "Text2", "31022026\t", nullptr,
       "La data inserita non è valida", "Text2"},
      {"no such day, Registra", [] { return apri_movimento(""); }, "Text2", "31022026", "command1",
       "La data inserita non è valida", "Text2"},
      {"no such article, Registra", [] { return apri_movimento(""); }, "text4", "ZZZ", "command1", nullptr, "text4"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::unique_ptr<QWidget> w(c.apri());
    auto* campo = w->findChild<QLineEdit*>(QLatin1String(c.campo));
    ASSERT_TRUE(campo);
    clic_dal_desktop(campo);
    ASSERT_EQ(QApplication::focusWidget(), campo);
    campo->selectAll();
    msg.mostrati.clear();
    msg.sentiti = 0;
    // Tried twice: the second try is told as the first.
    for (int prova = 1; prova <= 2; ++prova) {
      SCOPED_TRACE(prova);
      if (prova == 1) {
        digita_dal_desktop(w.get(), QString::fromUtf8(c.tasti));
      } else if (!c.pulsante) {
        // Typed again into the field given back, and Tab.
        campo->selectAll();
        digita_dal_desktop(w.get(), QString::fromUtf8(c.tasti));
      }
      if (c.pulsante) clic_dal_desktop(w->findChild<QPushButton*>(QLatin1String(c.pulsante)));
      EXPECT_EQ(msg.sentiti, prova);
      EXPECT_EQ(msg.mostrati.size(), c.messaggio ? size_t(prova) : 0u);
      for (const auto& m : msg.mostrati) EXPECT_EQ(m.testo, QString::fromUtf8(c.messaggio));
      EXPECT_EQ(QApplication::focusWidget(), w->findChild<QWidget*>(QLatin1String(c.fuoco)));
    }
    EXPECT_TRUE(movimenti().empty());
    EXPECT_EQ(articoli().size(), 1);
  }
}

}  // namespace
}  // namespace tarvo::test
