// The notebook and the card box: the pages and cards of the global archive
// "nn" (archive 48) under their keys, the spreads of the notebook, and the
// tab settings record "1" of "parnot" (archive 47) that their settings
// dialogs rewrite.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/record/ricerca.h"

namespace tarvo {
struct RecParamNotes;
namespace stampa {
class Superficie;
}
}  // namespace tarvo

namespace tarvo::note {

inline constexpr int16_t ARCHIVIO_PARAM_NOTES = 47;
inline constexpr int16_t ARCHIVIO_NOTES = 48;
inline constexpr int SCHEDE_NOTEBOOK = 5;
inline constexpr int PAGINE_SCHEDA = 10;
inline constexpr int SCHEDE_NOTECARDS = 8;

// The card-box tab current when it last closed in this run (0 at start).
inline int ultima_scheda_notecards = 0;

// "1" & tab & page in two digits: "1001" .. "1410".
QString chiave_pagina(int scheda, int pagina);
// "2" & tab & "00": "2000" .. "2700".
QString chiave_scheda(int scheda);

// One editor of a notebook spread: the page it shows (empty key: none, the
// editor is empty) and whether a change there is stored.
struct PaginaEditor {
  QString chiave;
  bool scrivibile = false;
};
struct Doppia {
  PaginaEditor sinistra;  // RichTextBox1
  PaginaEditor destra;    // RichTextBox2
};
// The spread at page position `posizione` (0 to 10) of tab `scheda`:
// position 0 shows page 10 of the tab before on the left, read-only (none
// on tab 0); 1 page 1 on the right; 2k and 2k+1 pages 2k and 2k+1; 10 page
// 10 on the left. Where no page belongs the editor has none.
Doppia doppia_pagina(int scheda, int posizione);

// Opens "nn" of dir_dati into `handle` (operation 2, archive 48, position
// 1291) and closes it (operation 3, position 1293), reporting failures.
// Each window keeps its own handle. True when open.
[[nodiscard]] bool apri_note(int16_t& handle);
void chiudi_note(int16_t& handle);

// The page or card under `chiave` (exact find) into `rtf`, empty unless
// found. A failed read is reported (operation 5, archive 48, position 1294)
// and answered as failed, never as a page with no text; with no archive
// open (handle 0) nothing is read or reported and the answer is failed.
// Writes nothing.
[[nodiscard]] Ricerca leggi_pagina(int16_t handle, const QString& chiave, QString& rtf);
// Stores a page or card whole (add or replace); a failed write gives false
// and, with `segnala`, is reported (operation 4, archive 48, position 1292).
// Its status stays in stato_archivio either way.
[[nodiscard]] bool registra_pagina(int16_t handle, const QString& chiave, const QString& rtf, bool segnala = true);

// Reads record "1" of "parnot" into parnot_lettura (open at 1310, read at
// 1312, close at 1313, each failure reported, a record not there too); only
// a read that found the record replaces parnot_lettura. A failed open is a
// failed read.
[[nodiscard]] Ricerca leggi_param_notes();

// One row of a settings dialog: the tab's colour, caption and caption
// colour code (1 white, 2 black).
struct RigaScheda {
  int32_t colore = 0;
  QString titolo;
  int16_t colore_testo = 2;
};

// The record a settings dialog writes: its own section (the notebook's five
// rows and the cover colour, or the card box's eight rows) from the rows,
// the other section and the cover copied from `letto`, every other element
// and the spare fields empty.
RecParamNotes componi_param_notes(const RecParamNotes& letto, bool notebook, const std::vector<RigaScheda>& righe,
                                  int32_t copertina);

// The "OK" of a settings dialog: opens "parnot", reads record "1", writes
// the composed record (add or replace, reported at 1311), reads it again
// into parnot_lettura and closes. The other section is kept from the record
// read there (from parnot_lettura when there is none yet). False when the
// open, that read or the write failed (told): the stored record and
// parnot_lettura are as before.
[[nodiscard]] bool conferma_param_notes(bool notebook, const std::vector<RigaScheda>& righe, int32_t copertina);

// The shipped record "1": "Note 1".."Note 5", "Scheda 1".."Scheda 8", light
// tab colours, black captions.
RecParamNotes param_notes_forniti();

// The print of one page or card, straight to the printer with the report's
// margins and the orientation of the parameters: the page alone, laid out
// as edited, with no heading.
// True when the job went to the printer without a failure.
[[nodiscard]] bool stampa_pagina(stampa::Superficie& s, const QString& rtf);

// Windows colour value (red in the low byte) to and from a colour.
QColor colore_qt(int32_t valore);
int32_t valore_colore(const QColor& c);

}  // namespace tarvo::note
