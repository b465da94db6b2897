// Where the labels of customers, suppliers and articles come from: the rows
// of the selection list and of the quantities grid, and the labels built
// from them.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "labels/stampa_etichette.h"
#include "warehouse/stampe_magazzino.h"

namespace tarvo {
struct RecPianoConti;
}

namespace tarvo::etichette {

// A row of the selection list: the name and the address each cut to 30
// characters and padded to 31, the city, 50 blanks, the 5-digit account
// code; every "&" doubled.
QString riga_lista_conto(const RecPianoConti& r, const QString& codice);
// The account code of a row: its last five characters, whether the row's
// "&" are doubled or shown once.
QString codice_riga_lista(const QString& riga);

// The rows of the accounts of kind `tipo` ("c" customers, "f" suppliers) in
// name order, read from the chart (han_pc, open) by its name key; a read
// that fails ends the list. Writes nothing. The window's elenca_clienti and
// elenca_fornitori are this list with "c" and with "f".
QStringList elenca_conti(const QString& tipo);

// One row of the quantities grid.
struct RigaArticoli {
  QString numero, codice, descrizione;
};

// The articles that pass the filter (whole fields, case aside) in code order
// (key 1) or in description order (key 4), each proposing `numero` trimmed.
// Opens and closes archive 14; a failed read ends the load.
std::vector<RigaArticoli> carica_griglia_articoli(int chiave, const FiltroArticoli& filtro, const QString& numero);

// The labels of the accounts of the chosen rows (in row order), `numero`
// (its whole part) for each: name, the second name line when there is one,
// address, then "cap città provincia" with no line end. An account no
// longer in the chart gives none. Reads han_pc; stops at MASSIMO_ETICHETTE.
// An account that cannot be read is told and gives no sheet (nullopt).
[[nodiscard]] std::optional<std::vector<Etichetta>> carica_etichette_clifor(const QStringList& righe_scelte,
                                                                          double numero);

// The article lines a label carries.
struct OpzioniArticoli {
  bool codice = true;       // Check8 "Codice"
  bool descrizione = true;  // Check7 "Descrizione"
  bool aggiuntiva = false;  // Check9
  bool listino = false;     // Check11
  int numero_listino = 1;   // Combo4, 1..50
  bool codice_barre = false;  // check2
};

struct EtichetteArticoli {
  std::vector<Etichetta> etichette;
  QStringList codici_errati;  // articles whose bar code could not be used, once each
};

// The labels of the grid's rows, the whole part of each row's number: the
// chosen lines (code, description, additional description, price of the
// chosen list in "###,###,##0.00" as the last line with no line end), and
// with the bar code asked for each article's own EAN-13 (ean_articolo).
// Opens and closes archive 14; an article no longer there gives none. Stops
// at MASSIMO_ETICHETTE. An article that cannot be read (or the archive not
// opened) is told and gives no sheet (nullopt).
[[nodiscard]] std::optional<EtichetteArticoli> carica_etichette_articoli(const std::vector<RigaArticoli>& griglia,
                                                                       const OpzioniArticoli& o);

// The labels a print would take, counted before any is read: the rows
// chosen times the number, or the grid's numbers added.
long long conta_etichette_clifor(int righe_scelte, double numero);
long long conta_etichette_articoli(const std::vector<RigaArticoli>& griglia);

// The message after a print whose labels went without their bar code.
QString messaggio_codici_errati(const QStringList& codici);
QString messaggio_codice_tab_errato();

}  // namespace tarvo::etichette

namespace tarvo::etichette {

// The look-up of the first text line: the account whose name is `nome`
// (name key of the chart, han_pc open, case aside) gives lines 1 to 4: the
// name, the second name line, the address, "cap città". False, leaving
// `righe` alone, when no account has that name or its read failed (told).
// Writes nothing.
[[nodiscard]] bool righe_da_conto(const QString& nome, std::array<QString, 4>& righe);

}  // namespace tarvo::etichette
