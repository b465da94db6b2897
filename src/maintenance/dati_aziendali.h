// The company data of the company in use: its name, address, city and VAT
// number in its slot of the company list, the name unique among the
// companies.
#pragma once

#include <QString>

namespace tarvo {

struct DatiAzienda {
  QString ragione_sociale;  // text1, 40
  QString indirizzo;        // text2, 40
  QString citta;            // text3, 40
  QString partita_iva;      // text4, 16
};

// Reads the slot of cod_azienda into dataz_lettura (a failure reported as
// operation 5, archive 3, position 446) and gives its four fields. The
// buffer takes only a record found: after a read that failed it keeps what
// it held, and `letti` (when given) is false: what the fields show was not
// read now, and is not to be stored over the company.
DatiAzienda carica_dati_azienda(bool* letti = nullptr);

enum class EsitoDatiAzienda {
  Salvati,        // the slot rewritten; dataz_lettura holds the new data
  NomeMancante,   // "La ragione sociale non è stata inserita"; focus to text1
  NomeEsistente,  // "Ragione sociale già registrata"
  NonConfermato,  // No to the question of a name differing only in case or accents
  Fallito,        // the rewrite failed (reported at 445), or the name could not be
                  // looked up (reported at 447); nothing changed
};

// Saves the four fields as typed into the slot of cod_azienda. Refuses a
// name of blanks only and the name of another company (beep, message); a
// name that finds the company itself but differs from `nome_caricato` only
// in case or accents is asked about ("Confermare la variazione?", 292). The
// slot is read again and rewritten in one registration with its flags and
// password as stored, the name checked again there against the other
// stations. dataz_lettura takes the new data only once they are stored.
[[nodiscard]] EsitoDatiAzienda salva_dati_azienda(const DatiAzienda& dati, const QString& nome_caricato);

}  // namespace tarvo
