// The sheet of labels in twips: paper, margins, cells, how many labels a
// sheet holds and where label n goes; the checks before a print; the EAN-13
// codes of the labels.
#pragma once

#include <QString>
#include <QStringList>

#include "labels/impostazioni_etichette.h"

namespace tarvo::etichette {

// Millimetres to twips as the labels count them (56.7, not 56.69).
inline constexpr double TWIP_PER_MM = 56.7;
// The most labels one print takes.
inline constexpr int MASSIMO_ETICHETTE = 20000;
// The paper size code of a user-defined paper.
inline constexpr int CODICE_CARTA_PERSONALIZZATA = 256;

struct GeometriaFoglio {
  double altezza_carta = 0;  // twips
  int codice_carta = 0;      // 256 for the custom paper, else 0 (the printer's)
  double margine_sinistro = 0, margine_alto = 0;  // twips; right and bottom are 0
  double larghezza_etichetta = 0, altezza_etichetta = 0;  // twips
  int colonne = 0, righe = 0;
  int per_foglio() const { return colonne * righe; }
};

// The sheet the settings describe (A4 297 mm, 11 and 12 inches, or the
// custom height; every millimetre times 56.7). Reads nothing else.
GeometriaFoglio geometria_foglio(const ImpostazioniEtichette& imp);

// Sheets needed for `etichette` labels, rounded up; 0 without labels or
// without cells.
int numero_fogli(int etichette, int per_foglio);

// Sheet, row and column (all from 1) of label `n` (from 0): left to right,
// then top to bottom, a new sheet when one is full.
struct PosizioneEtichetta {
  int foglio = 1, riga = 1, colonna = 1;
  bool operator==(const PosizioneEtichetta&) const = default;
};
PosizioneEtichetta posizione_etichetta(int n, const GeometriaFoglio& g);

// Where the labels come from (the source options).
enum class Sorgente { Manuale, Clienti, Fornitori, Magazzino, Unica };

// What the print button checks, as the fields read (empty is 0).
struct DatiControllo {
  Sorgente sorgente = Sorgente::Manuale;
  int carta = CARTA_A4;
  double altezza_carta = 0;
  double colonne = 0, righe = 0, numero = 0, riga = 0, colonna = 0;
};

struct EsitoControllo {
  bool procedi = false;
  QString messaggio;  // shown with style 48 and an empty title; empty: stop silently
};

// The checks of the print button in order: a zero number of labels stops
// silently for the typed text, customers and suppliers; then the custom
// height, the single label's row and column, the columns, the rows. Reads
// and writes nothing.
EsitoControllo controlla_stampa(const DatiControllo& d);

// The refusal of a print of more than MASSIMO_ETICHETTE labels.
QString messaggio_troppe_etichette();

// The check digit of an EAN-13 body of 12 digits.
int cifra_controllo_ean(const QString& dodici);

// The status the bar-code tab shows for its code (trimmed): the check digit
// of 12 digits, or of 13 digits whose last one is right; -2 for anything
// else, which cannot be drawn.
int stato_codice_barre(const QString& codice);

// The 13 digits of an article's bar code (trimmed): 12 digits get their
// check digit, 13 are taken when their check digit is right. Empty for an
// empty code; `errato` tells a non-empty code that gives no bar code.
QString ean_articolo(const QString& codice_barre, bool* errato = nullptr);

}  // namespace tarvo::etichette
