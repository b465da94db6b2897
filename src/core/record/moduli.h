// The print layouts of the documents: the character-grid layouts of the
// global archive "modulo", the graphic layouts of the global files
// "modulo2" (headers), "modulo2c" (elements) and "modulo2r" (body columns),
// and the layout chosen per document print code, one record per company in
// "ssmod".
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/record/campi.h"

namespace tarvo {

constexpr int RIGHE_MODULO = 50;          // head and tail rows 1..50
constexpr int LUNGHEZZA_NOME_MODULO = 40;  // a layout's name, its primary key

// A character-grid layout; key: its name.
struct RecModulo : Record {
  int16_t colonne = 0;         // line width in characters
  int16_t righe_testa = 0;     // head rows printed
  int16_t righe_centrali = 0;  // body lines per page
  int16_t righe_coda = 0;      // tail rows printed
  QString riga_centrale;       // the body-row pattern
  std::array<QString, RIGHE_MODULO + 1> testo_testa;  // rows 1..50; element 0 unused
  std::array<QString, RIGHE_MODULO + 1> testo_coda;   // rows 1..50; element 0 unused
  QString riservato;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// The layout chosen per print code; one record, key "1". Fields 1..13 hold
// the empty text, "tipo 1 - " & a layout of "modulo" or "tipo 2 - " & a
// graphic layout; fields 14..26 are not used.
struct RecSceltaModulo : Record {
  std::array<QString, 27> modulo;  // fields 1..26 in elements 1..26; element 0 unused

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A graphic layout's header in "modulo2"; key: the layout's name.
struct RecModulo2 : Record {
  int16_t righe = 0;     // body rows per page
  int16_t colonne = 0;   // body columns, 1..30
  double tabella_x = 0;  // the body table's left and top edge, cm
  double tabella_y = 0;
  QString bordi_tabella;  // "Nessuno", "Tutti", "Righe", "Colonne"
  double colore_bordi_tabella = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// An element of a graphic layout in "modulo2c"; key: the element's number
// as three digits, then the layout's name.
struct RecModulo2Campo : Record {
  int16_t numero = 0;
  int16_t tipo = 0;     // 1 box, 2 line
  int16_t sezione = 0;  // 1 head band, 2 tail band
  double x = 0, y = 0, larghezza = 0, altezza = 0;  // cm
  QString carattere;
  QString dimensione;   // points, as text
  int16_t stile1 = 0;   // bold
  int16_t stile2 = 0;   // underlined
  int16_t stile3 = 0;   // italic
  double colore = 0;
  QString bordi;         // "Nessuno", "Tutti", "In alto", "In basso", "In alto/basso"
  QString allineamento;  // "Sinistra", "Destra", "Centro"
  double colore_bordo = 0;
  double colore_sfondo = 0;
  int16_t contenuto = 0;     // 1 field code, 2 free text
  int16_t con_immagine = 0;  // 1 the box shows a picture
  QString file_immagine;     // a file of the folder "ImmaginiModuli"
  QString codice_campo;      // "[001]"
  QString testo;
  double linea_x1 = 0, linea_x2 = 0, linea_y1 = 0, linea_y2 = 0;  // cm
  double spessore = 0;  // mm
  double colore_linea = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A body column of a graphic layout in "modulo2r"; key: the column's number
// as two digits, then the layout's name.
struct RecModulo2Colonna : Record {
  int16_t colonna = 0;  // always 0: the number is the key's
  double larghezza = 0;  // cm; 0 the column is not defined
  QString carattere;
  QString dimensione;
  int16_t stile1 = 0, stile2 = 0, stile3 = 0;
  double colore = 0;
  QString allineamento;
  double colore_sfondo = 0;
  int16_t contenuto = 0;
  QString codice_campo;
  QString testo;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// The field of RecSceltaModulo that holds the layout of a print code ("of"
// 1, "co" 2, "bp" 3, "bv" 4, "bb" 5, "br" 6, "fp" 7, "fv" 8, "fa" 9, "nc" 10,
// "or" 11, "bc" 12, "rr" 13); 0 for any other text.
int campo_scelta_modulo(const QString& codice_stampa);

// The thirteen print codes in the order of their fields.
const std::array<const char*, 13>& codici_stampa();

}  // namespace tarvo
