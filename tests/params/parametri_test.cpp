/*
 * Checks how parametri_da_valori turns the values typed in a window into the record to be stored.
 * It takes one ValoriParges argument and works through two globals: fields the window lacks are
 * carried over from param_lettura, and the result lands in param_scrittura. One test calls it
 * twice, first with mostly unset or out-of-range input, then with valid values.
 */
#include <QString>
#include <gtest/gtest.h>

#include "core/record/parametri.h"
#include "params/parametri.h"
#include "support/riempimento.h"

namespace tarvo {
namespace {

TEST(ValoriParametri, RecordFromTheWindowsValuesWithItsSubstitutions) {
  RecParametri live;
  test::riempi(live, 5);
  live.formato_immagine = 2;
  ValoriParges w;
  w.formato_immagine = 0;
  w.tipi_pagamento = {QStringLiteral("Contanti"), QString(), QStringLiteral("Bancomat"), QStringLiteral("Assegno")};
  w.decimali_prezzo = 7;

  param_lettura = live;
  // The destination is filled differently from live, so leftovers in param_scrittura should not
  // pass for fields kept from param_lettura.
  test::riempi(param_scrittura, 6);
  parametri_da_valori(w);
  // A reference, not a copy: the checks after the second call read the new result through it.
  const RecParametri& s = param_scrittura;
  EXPECT_EQ(s.carattere_stampa, QStringLiteral("Courier New"));
  EXPECT_EQ(s.dimensione_carattere, 9);
  EXPECT_EQ(s.righe_pagina, 65);
  EXPECT_EQ(s.max_descrizioni_ricerca, 10);
  EXPECT_EQ(s.giorni_backup, 1);
  // 7 decimals are refused and become 2, while the 4 given later is accepted.
  EXPECT_EQ(s.decimali_prezzo, 2.0);
  EXPECT_EQ(s.riservato_63, 1.0);
  EXPECT_EQ(s.formato_immagine, 2);  // no option chosen: kept
  EXPECT_EQ(s.costo_iva_indetraibile, QStringLiteral("0"));
  EXPECT_EQ(s.finestra_pagamenti_alternativa, QStringLiteral("0"));
  EXPECT_EQ(s.tipi_pagamento[0], QStringLiteral("Contanti"));
  // Blank entries are squeezed out: "Bancomat" moves from index 2 to 1 and "Assegno" from 3 to 2,
  // leaving index 3 empty.
  EXPECT_EQ(s.tipi_pagamento[1], QStringLiteral("Bancomat"));
  EXPECT_EQ(s.tipi_pagamento[2], QStringLiteral("Assegno"));
  EXPECT_TRUE(s.tipi_pagamento[3].isEmpty());
  EXPECT_TRUE(s.tipi_pagamento[50].isEmpty());
  // Fixed values of the fields the window does not show.
  EXPECT_TRUE(s.riservato_6.isEmpty() && s.riservato_9.isEmpty());
  EXPECT_EQ(s.riservato_10 + s.riservato_14 + s.riservato_16 + s.riservato_19, 0);
  EXPECT_EQ(s.riservato_23 + s.riservato_28 + s.avviso_non_esistente + s.avviso_non_disponibile, 0);
  EXPECT_EQ(s.apri_scheda_partner + s.apri_variazione_partner + s.limita_descrizioni_ricerca, 0);
  // Kept fields pass through unchanged.
  EXPECT_EQ(s.riservato_2, live.riservato_2);
  EXPECT_EQ(s.riservato_3[50], live.riservato_3[50]);
  EXPECT_EQ(s.riservato_36, live.riservato_36);
  EXPECT_EQ(s.somma_righe_nota_credito, live.somma_righe_nota_credito);
  EXPECT_EQ(s.riservato_51, live.riservato_51);
  EXPECT_EQ(s.riservato_64, live.riservato_64);
  EXPECT_EQ(s.riservato_66[20], live.riservato_66[20]);
  EXPECT_EQ(s.riservato_72, live.riservato_72);

  w.carattere = QStringLiteral("Arial");
  w.dimensione = 11.4;  // whole numbers are rounded
  w.righe_pagina = 70;
  w.max_descrizioni = 25;
  w.giorni_backup = 7;
  w.decimali_prezzo = 4;
  w.formato_immagine = 3;
  w.costo_iva_indetraibile = true;
  w.percorso_excel = QStringLiteral("C:\\Office\\Excel.exe");
  // The same w is reused, so whatever is not reassigned above keeps its value from the first call.
  parametri_da_valori(w);
  EXPECT_EQ(s.carattere_stampa, QStringLiteral("Arial"));
  EXPECT_EQ(s.dimensione_carattere, 11);
  EXPECT_EQ(s.righe_pagina, 70);
  EXPECT_EQ(s.max_descrizioni_ricerca, 25);
  EXPECT_EQ(s.giorni_backup, 7);
  EXPECT_EQ(s.decimali_prezzo, 4.0);
  EXPECT_EQ(s.formato_immagine, 3);
  EXPECT_EQ(s.costo_iva_indetraibile, QStringLiteral("1"));
  EXPECT_EQ(s.percorso_excel, QStringLiteral("C:\\Office\\Excel.exe"));
}

}  // namespace
}  // namespace tarvo
