// The ways a user types a date into a date field, as one table that the
// shared date field and every window with a date field run: digits after the
// mask, digits over a selected mask, Home then digits, slashes typed, a
// letter among the digits, an impossible date.
#pragma once

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "core/base/globali.h"
#include "support/scripted.h"
#include "support/tastiera.h"

namespace tarvo::test {

struct DataDigitata {
  const char* caso;
  std::function<void(QLineEdit*)> digita;  // in a field just entered, showing maschera_data
  QString attesa;                          // what the field shows then
  bool valida;                             // whether the date check passes it
  int beep;                                // beeps while typing
};

// The cases in the working year anno_lavoro (the year of maschera_data).
inline std::vector<DataDigitata> date_digitate() {
  const QString anno = anno_lavoro;
  return {
      {"cifre dopo la maschera",
       [anno](QLineEdit* w) {
         premi(w, Qt::Key_End);
         digita(w, QStringLiteral("0211") + anno);
       },
       QStringLiteral("02/11/") + anno, true, 0},
      {"cifre su maschera selezionata",
       [](QLineEdit* w) {
         w->selectAll();
         digita(w, QStringLiteral("0211"));
       },
       QStringLiteral("02/11/") + anno, true, 0},
      {"Home e cifre",
       [anno](QLineEdit* w) {
         premi(w, Qt::Key_End);
         premi(w, Qt::Key_Home);
         digita(w, QStringLiteral("1503") + anno);
       },
       QStringLiteral("15/03/") + anno, true, 0},
      {"barre digitate",
       [anno](QLineEdit* w) { digita(w, QStringLiteral("2/3/") + anno); }, QStringLiteral("02/03/") + anno, true, 0},
      {"data intera con le barre",
       [anno](QLineEdit* w) { digita(w, QStringLiteral("28/02/") + anno); }, QStringLiteral("28/02/") + anno, true,
       0},
      {"lettera tra le cifre", [](QLineEdit* w) { digita(w, QStringLiteral("1x0.08")); },
       QStringLiteral("10/08/") + anno, true, 2},
      {"data impossibile", [](QLineEdit* w) { digita(w, QStringLiteral("3102")); }, QStringLiteral("31/02/") + anno,
       false, 0},
  };
}

// Enters a window's date field showing `iniziale`, which must then show
// maschera_data, types case `c`, and leaves the field through the window's
// own check: the field shows the date as typed, before and after leaving and
// when entered again, and leaving gave the date message only for an
// impossible date.
inline void prova_data_digitata(QLineEdit* campo, const QString& iniziale, const DataDigitata& c,
                                MessaggiScriptati& msg) {
  campo->setText(iniziale);
  entra(campo);
  ASSERT_EQ(campo->displayText(), maschera_data);
  c.digita(campo);
  EXPECT_EQ(campo->displayText(), c.attesa);
  msg.mostrati.clear();
  esci(campo);
  EXPECT_EQ(campo->displayText(), c.attesa);
  if (c.valida) {
    EXPECT_TRUE(msg.mostrati.empty());
  } else {
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La data inserita non è valida"));
  }
  entra(campo);
  EXPECT_EQ(campo->displayText(), c.attesa);
}

}  // namespace tarvo::test
