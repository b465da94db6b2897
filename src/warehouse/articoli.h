// The article's own data: registration of a new article, change of an
// existing one and deletion of one on which nothing stands.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "core/record/ricerca.h"

namespace tarvo {

struct RecArticolo;

// What the article windows gather from their fields.
struct DatiArticolo {
  QString codice;
  QString codice_barre;
  QString codice_fornitore;
  QString descrizione;
  QString descrizione_aggiuntiva;
  bool descrizione_in_documenti = false;  // a second description line in documents
  QString unita_misura;
  QString codice_iva;
  QString categoria;
  QString campo_libero1;
  QString campo_libero2;
  QString immagine;                       // file name inside "ImmaginiArticoli", or ""
  std::array<double, 51> listino{};       // 1..50
  // The registration only:
  double esistenza_iniziale = 0;
  double valore_iniziale = 0;
  double scorta_minima = 0;
};

enum class EsitoArticolo {
  Registrato,
  CodiceVuoto,        // beep only
  CodiceRiservato,    // "*" or "**"
  Esistente,          // "Articolo già registrato"
  BarreEsistente,     // "Codice a barre già registrato"
  FornitoreEsistente, // "Codice fornitore già registrato"
  IvaMancante,        // the VAT code message
  ImmagineNonValida,  // a picture name that is not a bare file name
  NonTrovato,         // the article is not (any more) in archive 14
  ConQuantita,        // "L'articolo non può essere annullato"
  Fallito,            // an archive failure, reported
};

// The VAT codes of archive 9 in key order (the VAT-code list of the
// article windows).
QStringList codici_iva_articolo();

// The folder of the article pictures, dir_dati & "ImmaginiArticoli".
QString cartella_immagini_articoli();
// The picture files of that folder ("*.bmp", "*.ico", "*.jpg", "*.gif"), in
// name order; empty when the folder is missing. A folder that could not be
// checked or listed whole is told (style 48) and offers none.
QStringList immagini_articoli();
// The full path of a picture name; empty for "" or a name that is not a bare
// file name (a folder part, "." or "..").
QString percorso_immagine(const QString& nome);

// The code check when the code field of the registration is left: "*" and
// "**" (blanks at both ends do not count) give CodiceRiservato with a beep
// and "Il codice * o ** non può essere registrato" (style 48, "Errore"); a
// code that exists once trimmed gives Esistente with a beep and "Articolo
// già registrato". Registrato for an empty or a free code. Reads archive
// 14, opening and closing it.
[[nodiscard]] EsitoArticolo controlla_codice_nuovo(const QString& codice);

// Registers a new article from `d` (code and the category and free fields
// trimmed; initial stock also into stock and availability; every total 0).
// Refuses with its message, writing nothing, checking in this order: an
// empty code (beep only), "*" or "**", a bar code or a supplier code another
// article carries, an empty VAT code ("Non è stato inserito il codice iva"),
// a picture name that is not a bare file name, a figure that is not a
// number within the archive's range (LIMITI_PREZZO_LISTINO for the lists,
// LIMITI_QUANTITA_ARTICOLO for the initial stock, its value and the minimum
// stock; reported as "IMPORTO NON VALIDO O FUORI DAI LIMITI", operation 4,
// archive 14, position 1164), a code already registered ("Articolo già
// registrato"). The checks of the codes and
// the insert run in one registration, so another station cannot slip the
// same code in between. A failed insert is reported (operation 4, archive
// 14, position 1164).
[[nodiscard]] EsitoArticolo registra_articolo(const DatiArticolo& d);

// Reads the article `codice` (exactly as typed) into ma_lettura (empty
// unless found). Opens and closes archive 14; a read that fails, or the
// open, is told here (read, archive 14, position 1167) and answers
// fallita(): the caller says nothing more of it.
[[nodiscard]] Ricerca leggi_articolo(const QString& codice);

// Saves the change of the loaded article `d.codice`: bar and supplier codes
// another article carries are refused, an empty VAT code gives "Non è stato
// inserita il codice iva", a price list that is not a number within
// LIMITI_PREZZO_LISTINO is reported as "IMPORTO NON VALIDO O FUORI DAI
// LIMITI" (position 1169); then, in one registration, the article is locked
// and read again and only its own data (codes, descriptions, flag, unit, VAT
// code, category, free fields, picture, price lists) are replaced: the
// totals stay as the archive holds them. An article deleted meanwhile gives
// NonTrovato with a message and nothing written; a failed rewrite is
// reported (operation 4, archive 14, position 1169).
[[nodiscard]] EsitoArticolo salva_articolo(const DatiArticolo& d);

// The eight quantities that must all be 0 for a deletion.
bool articolo_senza_quantita(const RecArticolo& a);

// Deletes the article `codice`: NonTrovato (beep) when it is not there,
// ConQuantita with a beep and "L'articolo non può essere annullato" (style
// 48, "Attenzione") when any of the eight quantities is not 0; otherwise
// deletes it at once, without a question, in one registration under the
// article's lock, with the quantities checked again there. Only a done
// deletion writes "Cancellato articolo magazzino <code>" to the log; a
// failed one is reported (operation 6, archive 14, position 1167). Empty
// code: CodiceVuoto, nothing done.
[[nodiscard]] EsitoArticolo elimina_articolo(const QString& codice);

}  // namespace tarvo
