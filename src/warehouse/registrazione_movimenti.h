// The movement entry line by line and the quick unload at the counter: the
// checks of a line, the proposals (discounts, price) and the postings.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/ricerca.h"
#include "warehouse/movimenti.h"

namespace tarvo {

// How the article field names the article: its code, its bar code or the
// supplier's code (the key of archive 14 it is looked up on).
enum class RicercaArticolo { Codice = 0, Fornitore = 2, Barre = 3 };

// Looks the text of the article field up exactly on the key of `ricerca`
// into `articolo`. Opens and closes archive 14; a read that fails, or the
// open, is told here (read, archive 14, position 1168) and answers
// fallita(): the caller says nothing more of it.
[[nodiscard]] Ricerca trova_articolo(const QString& testo, RicercaArticolo ricerca, RecArticolo& articolo);

// The party of a type: the kinds the party field accepts on leaving it ("f"
// and "ag" for loads and returns to suppliers, "c" otherwise).
bool tipo_parte_accettato(const QString& causale, const QString& tipo_conto);

// The discount fields a customer proposes for unloads and returns from
// customers: its three discounts as whole numbers, "+" before a positive
// one; empty when the type or the customer proposes none.
std::vector<QString> sconti_proposti(const QString& causale, const RecPianoConti& parte);

// The price a party's list proposes for loads and unloads: element
// `parte.listino` of the article's lists; false (no proposal) for the other
// types or a list number outside 0 to 50.
bool prezzo_proposto(const QString& causale, const RecPianoConti& parte, const RecArticolo& articolo,
                     double& prezzo);

// A signed percentage as the discount field holds it: the number the text
// begins with, "." as decimal point, stopping at the first character that
// cannot continue it; 0 for an empty or other text.
double percentuale(const QString& testo);

// One line of the movement entry as the window hands it over when
// "&Registra" is pressed, its date and numbers already read from the typed
// texts: a null date, a document number 0 or no quantity is a field with
// nothing typed.
struct RigaMovimento {
  QString causale;
  QString parte;                  // the party's name
  QDate data;
  int32_t numero_documento = 0;
  QString articolo;               // the article field (its code once looked up)
  RicercaArticolo ricerca = RicercaArticolo::Codice;
  std::optional<double> quantita;
  double valore = 0;
};

enum class EsitoRiga {
  Registrata,
  ParteMancante,      // "Non è stato inserito il cliente/fornitore"
  DataMancante,       // "Non è stata inserita la data"
  DataErrata,         // the date check's own message
  ArticoloMancante,   // "Non è stato inserito l'articolo"
  QuantitaMancante,   // focus only
  ParteErrata,        // not found or of another kind: beep
  ArticoloErrato,     // not found: beep
  NonRegistrata,      // the posting refused or failed (told or reported)
};

// "&Registra" of the movement entry: the checks in their order, then the
// party looked up by the name in the field now (its code, kind and province
// come from it, not from what another window read), the article by the
// field, and the posting (posta_movimento) with the article's category and
// the document number as its digits (none for 0). Refuses a line that fails
// a check, telling the user as EsitoRiga says; writes nothing then.
[[nodiscard]] EsitoRiga registra_riga_movimento(const RigaMovimento& r);

// The quick unload's list.
struct PezzoVeloce {
  QString codice;
  QString descrizione;
  double prezzo = 0;  // rounded to the cent, as the row shows it
};

// The row as the list shows it: description to 31, the price "#####0.00"
// right in 11, five blanks, the code.
QString riga_veloce(const PezzoVeloce& p);

// The article of a bar code with the price of list `listino` (1 to 50),
// rounded to the cent; false when no article has that bar code or its read
// failed (told).
[[nodiscard]] bool pezzo_da_barre(const QString& barre, int listino, PezzoVeloce& pezzo);

// The total of the rows, "#,###,##0.00".
QString totale_veloce(const std::vector<PezzoVeloce>& pezzi);

// The date of the quick unload's movements, "yyyymmdd": today when it falls
// in the working year, else empty (no date the year can take).
QString data_scarico_veloce();

// Posts the list as unloads ("sc") of one piece each at its price, dated
// today, document "0", no party, in one registration: all rows or, on a
// failure (reported), none. Refuses, with a message and writing nothing, when
// today is outside the working year. Rows whose article is gone meanwhile are
// passed over. True when the list went through (it may then be emptied).
[[nodiscard]] bool registra_scarico_veloce(const std::vector<PezzoVeloce>& pezzi);

}  // namespace tarvo
