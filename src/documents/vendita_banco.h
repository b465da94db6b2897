// The counter sale: the rows of a sale typed at the counter (internal unload
// or fiscal receipt, slot 12 of the document record), their amounts and list
// texts, the promotion's discount, the VAT-inclusive breakdown, the
// registration with one "sc" movement per row, and the revision that
// replaces a stored sale in the same registration.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/valuta.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/ricerca.h"
#include "documents/modello_documento.h"

namespace tarvo::documenti {

constexpr int RIGHE_BANCO = 100;  // rows of one sale

// One row of a sale. The rows are the one store of the sale: the list only
// shows them.
struct RigaBanco {
  QString codice, descrizione;
  double quantita = 0;  // whole number
  double prezzo = 0;    // VAT included
  int16_t sconto = 0;   // discount percent, positive (0..99)
  Valuta importo;       // VAT included, to the cent
};

// price x quantity less the discount, rounded to the cent with halves up;
// invalid when it leaves the currency range.
Valuta importo_banco(double prezzo, double quantita, int sconto);

// The discount of a row added with `sconto` in the discount field when the
// promotion applies: mode 1 takes the promotional discount when the field
// is 0, mode 2 the larger of the two, mode 3 adds it to a field that is not
// 0 (at most 99); any other mode, or a promotion that does not apply,
// leaves `sconto`. The promotion applies when the date ("yyyymmdd") lies
// from its start to its end and the article has a promotional discount.
int sconto_promozione(int sconto, const RecArticolo& articolo, const RecOffertaVendita& offerta,
                      const QString& data_chiave);

// The row as the list shows it: code (14), description (30), quantity (9),
// price (9), two blanks, discount (2), amount (10; the revision's 9). A
// figure wider than its column is shown whole. `revisione` gives the
// revision's layout (quantity "######", discount right-aligned, amount 9).
QString testo_riga_banco(const RigaBanco& r, bool revisione);
// The heading over the rows' figures, fixed-pitch from the row's first
// character: "Quantità", "Prezzo", "Sc." and "Importo", each ending where
// its column ends.
QString intestazione_banco(bool revisione);

// The sum of the row amounts; invalid on overflow.
Valuta totale_banco(const std::vector<RigaBanco>& righe);

// A model of the internal unload holding `righe` (VAT codes `codiva`, one
// per row, may be shorter) with the VAT slots of the code table, its
// breakdown computed: each slot's gross (rows matched by the exact code; a
// row without a code or with a code no slot holds counts in no slot) split
// into taxable and VAT. Reads the VAT code table. It is the rebuild of the
// lines from the list (ricostruisci_righe) that the preview and the
// registration start from. *intera, when given, says whether the code table
// was read whole (a failed read is told there).
ModelloDocumento modello_banco(const std::vector<RigaBanco>& righe, const QStringList& codiva,
                               bool* intera = nullptr);

// A sale as the window hands it to the registration or the preview.
struct VenditaBanco {
  std::vector<RigaBanco> righe;
  int32_t numero = 0;      // text1
  QString data;            // text2, "dd/mm/yyyy"
  QString tipo_pagamento;  // Combo2
  QString riga_note;       // Riganote
};

// The document record of the sale for the preview: the articles' current VAT
// codes, the breakdown, the fields a registration stores, no movement keys.
// Reads archives 9 and 14, writes nothing; none when an article could not
// be read (told).
std::optional<RecDocumento> documento_anteprima_banco(const VenditaBanco& v);

struct EsitoBanco {
  bool registrato = false;
  QString chiave;      // the stored document's registration key
  int32_t numero = 0;  // the number registered (it may have moved)
};

// Registers the sale of `v` (rows not empty, date checked by the caller):
// with the documents lock (record "xx" of the counters, bounded wait) and in
// one registration: when `storna` is a registration key, the stored
// document under it is undone first (each line's "sc" movement taken back
// through annulla_movimento, a movement no longer there told with "Non è
// stato trovato il movimento di magazzino corrispondente", the record
// deleted; a key no longer there undoes nothing); the number moved silently
// to the first free slot-12 number; one "sc" movement per row through
// posta_movimento, valued net of VAT at the rate of the article's current
// VAT code (half up to the cent; a code no slot holds counts at 0 %); the
// breakdown; the record under a new key (slot 12, porto 1, transport 3,
// "Vendita", the payment, the total in importo_ricevuto); unless
// `revisione`, counter "co1" raised to the number when greater. Refuses, all
// undone and reported or told where it happened, when a row's article is
// missing, no number up to 99999 is free, or any step fails. Sets
// chiave_documento.
[[nodiscard]] EsitoBanco registra_vendita_banco(const VenditaBanco& v, const QString& storna = {}, bool revisione = false);

// The sale stored under slot-12 number `numero`, read with its key. Reads
// archive 12 only; a read that fails, or the open, is told here (read,
// archive 12, position 1289) and answers fallita().
[[nodiscard]] Ricerca leggi_vendita_banco(int32_t numero, RecDocumento& d, QString& chiave);

// The rows of a stored sale (lines 1..100 with a code), the amount computed
// afresh from quantity, price and discount.
std::vector<RigaBanco> righe_documento_banco(const RecDocumento& d);

// The value of counter "co1" + 1, the number a new sale proposes (a counter
// not there counts as 0); 0, no number, when the counter cannot be read
// (reported, position 1288): the field is left empty.
int32_t numero_proposto_banco();

// True when a document has the slot-12 number `numero`, or when that could
// not be read (told).
[[nodiscard]] bool numero_banco_usato(int32_t numero);

}  // namespace tarvo::documenti
