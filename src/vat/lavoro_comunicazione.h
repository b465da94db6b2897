// The work on the lists of the communication of VAT operations: deleting a
// row and changing the payment mode of the selected ones, the texts of the
// typed rows, the saved work (seven text files in the data folder) and the
// copy of a list into the sheet.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/base/file_sistema.h"
#include "vat/comunicazione_iva.h"

namespace tarvo {
class FoglioDati;
}

namespace tarvo::comunicazione {

// Removes the topmost selected row; false (nothing removed) when none is.
bool elimina_riga_selezionata(Righe& righe);

// The column of the payment mode of a resident list: 6, 5, 4.
int colonna_pagamento(Elenco e);
// Puts `pagamento` into the payment column of every selected row of a
// resident list; the other rows and cells stay as they are.
void imposta_pagamento_selezionate(Elenco e, Righe& righe, const QString& pagamento);

// An amount as the typed rows hold it: a point for decimals, no thousands
// separator, no trailing zeros, no zero before the point (1250.5, .75, -2),
// at most 15 significant digits.
QString testo_decimale(double valore);
// The same of the amount rounded down to a whole number (1250.99 -> 1250,
// -0.5 -> -1).
QString testo_euro_per_difetto(double valore);
// The first column of a typed row: a single blank when empty, "&" doubled.
QString prima_colonna(const QString& testo);

// The seven files of the saved work: "SPG" and "SP1" .. "SP6" & year &
// company & ".dat" in the data folder.
QString file_lavoro(const QString& prefisso);
QString file_lavoro(Elenco e);
inline constexpr int RIGHE_SPG = 29;

// A list as its file holds it: one block of lines per row (the tag first
// for the three resident lists, the row's text, every cell up to the
// spacer's, an empty closing line), each line ended by CR LF, Windows-1252.
QByteArray blocchi_elenco(Elenco e, const Righe& righe);
// The rows of such a file; false when the file is not a whole number of
// blocks or holds a character that is not Windows-1252 text.
[[nodiscard]] bool leggi_blocchi_elenco(Elenco e, const QByteArray& dati, Righe& righe);

// Whether the work can be saved as it is: the message naming the taxpayer's
// field or the list, row and column of the first value holding a character
// the code page lacks (it would come back as "?") or a line break (the saved
// work would not load); empty when it can.
QString controlla_lavoro(const QStringList& spg, const ListeComunicazione& liste);

// "Salva" after its question: the 29 lines of the window's state and the six
// lists each written whole (scrivi_file_intero) under a temporary name and
// put in place together only when all seven are written, each by the
// system's rename alone (never a copy in its place), and the folder synced
// before it is told done; a failure leaves
// the earlier set as it was, removes what it wrote and returns false with
// the message of the failure in `errore` (testo_scrittura_fallita for a
// file that could not be written; for a rename that failed, both names and
// the system's words).
// Once every new file is written and the earlier set is aside, a mark
// decides for the new set: a save cut short past it (a crash) is finished
// by the next save or load, one cut short before it undone, so the set is
// never half the earlier work and half the new, and the earlier work is
// removed only once the mark decided against it. A failure past the mark
// undoes the save, each new file in place back under its temporary name,
// and the mark goes only when no new file is left in place; when one is
// (its undoing failed too), or the mark cannot be removed, the mark stays
// and the save is to be finished there: `da_completare`, when given, is
// then true (the earlier work will not come back), and `errore` says so.
// A save is never told to be finished without its mark there (a mark that
// cannot be checked is named, and the message says what follows from it
// being there or not).
// Work that controlla_lavoro refuses writes nothing: false with its message.
// A file of the earlier set that cannot be put back stays under its
// ".vecchio" name, named in `errore`; a save or load puts every such file
// back (when its own name is free) before anything else. With no mark, a
// ".vecchio" beside its file cannot be decided (the file may be new work
// whose undoing failed): a save or load refuses, naming both, and moves or
// removes nothing. A file of the set that cannot be checked is never taken
// for one not there: false, named in `errore`, nothing replaced.
[[nodiscard]] bool salva_lavoro(const QStringList& spg, const ListeComunicazione& liste, QString& errore,
                                bool* da_completare = nullptr);

// Whether a saved work is there ("SPG", its ".vecchio", or the mark of a
// save to be finished); Fallita, with
// the file named in `errore`, when the check failed.
[[nodiscard]] Risposta esiste_lavoro_salvato(QString* errore = nullptr);
// The saved work, all checked before the window changes: false with the
// message to show when the "SPG" file is missing ("Non esistono dati
// salvati"), a file is damaged ("Il file <nome> è danneggiato: nessun dato
// è stato caricato."), or a file could not be checked or read (named, and
// nothing loaded: a list is never handed back empty in place of a file
// that is there). A list file not there is an empty list. Writes nothing
// but what a save cut short left, first: the save finished when its mark
// is there, else the files of the earlier work left as ".vecchio" put back
// (one that cannot be, a ".vecchio" beside its file, or a name that cannot
// be checked: false, the reason and the files in `errore`).
[[nodiscard]] bool leggi_lavoro(QStringList& spg, ListeComunicazione& liste, QString& errore);

// The copy of a list into the sheet: the captions in row 1, every row below
// (column 1 with "&&" back to "&"), the three resident lists without their
// register and spacer columns, the others whole; widths fitted over 13 or 25
// columns, cell (1, 1) active.
void copia_elenco_nel_foglio(Elenco e, const Righe& righe, FoglioDati& foglio);

// The name check of the manual entry of resident rows: the account of
// exactly that name, of kind `tipo` ("c" or "f"). `con_partita_iva`: the
// VAT-number lists, which want one; otherwise the list without, which wants
// none. Reads archive 1; writes nothing.
struct ControlloNominativo {
  enum Esito { NonTrovato, SenzaPartitaIva, ConPartitaIva, Valido } esito = NonTrovato;
  QString nome, codice, partita_iva, codice_fiscale;
};
ControlloNominativo controlla_nominativo(const QString& nome, const QString& tipo, bool con_partita_iva);
// The message of a refused name ("Il nominativo inserito non ha la p.iva
// registrata", "... ha la p.iva registrata"); empty for a name not found.
QString messaggio_nominativo(const ControlloNominativo& c);

// A row typed in the manual entry: XPLV1 (amounts with their cents,
// register "1"), FXPLV1 (whole euros rounded down), XPLV2 (the total with
// its cents, a single blank for no name); the tag and the VAT number those
// of the name that passed its check.
struct RigaManuale {
  QString nome, data, numero, codice_fiscale, pagamento;
  double importo = 0, imposta = 0;
};
RigaElenco riga_manuale(Elenco e, const RigaManuale& r, const ControlloNominativo& verificato);

}  // namespace tarvo::comunicazione
