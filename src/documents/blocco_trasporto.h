// The transport block of a document already registered (the follow-up
// window and the reprint window): carrier choice, port, reason, carrier,
// goods' appearance, packages, weights, date, time and the note line, as the
// window holds them, stored into the chain record and printed.
#pragma once

#include <QString>
#include <cstdint>

#include "core/record/documento.h"
#include "printing/documenti/codici_campo.h"

namespace tarvo::documenti {

struct BloccoTrasporto {
  int16_t mezzo = 2;         // 1 "Mittente", 2 "Vettore", 3 "Destinat."
  int16_t porto = 1;         // 1 "Porto franco", 2 "Porto ass."
  QString causale;           // text10
  QString vettore_nome;      // text11
  QString vettore_indirizzo; // text12
  QString aspetto;
  double colli = 0;          // text13
  double peso_netto = 0;     // text14
  double peso_lordo = 0;     // text15
  QString data;              // Text16, "dd/mm/yyyy" or empty
  QString ora;               // text17, "hh.mm" or empty
  QString riga_note;         // Riganote
};

// Fills the block from a chain record as the follow-up window loads its
// source: carrier choice 1..3 and port 1..2 when stored so (else kept),
// packages and weights always, the texts and the date only when not empty
// (a field whose stored value is empty keeps what it showed).
void carica_trasporto(const RecDocumento& d, BloccoTrasporto& b);

// The block's date as its field takes it when left: none (empty), or a
// date of the working year (controlla_data_esercizio tells "La data
// inserita non è valida" when not). True when it passes.
bool data_trasporto_valida(const BloccoTrasporto& b);

// Stores the block into the record: carrier choice, port, the texts, the
// packages rounded to a whole number (kept within the field's range), the
// weights, the date as "yyyymmdd" (empty stays empty), the time and the note
// line; carrier name and address empty unless "Vettore" is chosen.
void raccogli_trasporto(const BloccoTrasporto& b, RecDocumento& d);

// The transport texts of the print: carrier choice and port in words, the
// texts as held, packages and weights as numbers without leading blanks;
// carrier name and address empty unless "Vettore" is chosen.
Trasporto testi_stampa_trasporto(const BloccoTrasporto& b);

}  // namespace tarvo::documenti
