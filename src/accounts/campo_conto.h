// The account name field's logic: the search variants of the fields that
// name an account, a customer or a supplier, the completion of a typed name
// from the chart of accounts, and the look-up of a name. The widget that
// carries them is accounts/finestre/campo_conto.h.
#pragma once

#include <QString>
#include <functional>

#include "accounts/ricerca.h"
#include "platform/recman/vmx.h"

namespace tarvo {

struct RecPianoConti;

// What a field searches: the key of archive 1 and the prefix put in front
// of the typed text for the completion, the kinds the completion may propose,
// and the pick-list F5 opens.
struct VarianteCampo {
  int chiave = 1;            // 1, 58 or 59; 0: no completion
  QString prefisso;          // "", "s", "c", "f", "cf"
  QString tipi;              // kinds accepted, separated by blanks; "" any
  ListaRicerca lista = ListaRicerca::ricerca1;
  // The report windows' fields: a character or Backspace typed while the
  // selection reaches the end of the text (the tail a completion proposed)
  // first cuts that tail off, then acts on the text before it.
  bool sostituisce_coda = false;
  // The warehouse reports' party fields: the completion reads on in the
  // key's order while the names begin with the typed text (letter case and
  // accents aside, as the index sorts), and proposes the first of them whose
  // kind is accepted.
  bool legge_avanti = false;

  // True when an account of kind `tipo` may be proposed.
  bool accetta(const QString& tipo) const;
};

// The variants of the program's fields.
namespace varianti {
VarianteCampo tutti_i_conti();          // key 1, any kind, ricerca1
VarianteCampo conti_movimentabili();    // key 1, "s" "c" "f" "ag", ricerca6
VarianteCampo sottoconti();             // key 58 "s", ricerca5
VarianteCampo clienti();                // key 58 "c", ricerca2
VarianteCampo fornitori();              // key 58 "f", ricerca3
VarianteCampo clienti_per_nome();       // key 1, "c", ricerca2
VarianteCampo fornitori_per_nome();     // key 1, "f", ricerca3
VarianteCampo clienti_fornitori_per_nome();  // key 1, "c" "f", ricerca7
VarianteCampo clienti_e_fornitori();    // key 59 "cf", "c" "f" "ag", ricerca7
VarianteCampo senza_completamento();    // no completion, ricerca7
VarianteCampo conti_scheda();           // conti_movimentabili, the tail replaced
VarianteCampo parti_estratto();         // clienti_e_fornitori, the tail replaced
}  // namespace varianti

// The field's text and selection, in and out of the completion.
struct StatoTesto {
  QString testo;
  int cursore = 0;            // caret position (start of the selection)
  int lunghezza_selezione = 0;
};

// The typing rule of the completing fields (account names, descriptions).
// Acts only when the live parameter RecParametri.completamento_descrizioni
// is 1 and the caret stands at the end of the text; otherwise returns false
// and the field takes the key as usual. Backspace removes the last character
// (the key is consumed; an empty text leaves it to the field); Tab, Enter,
// keys without a printable character and a character beyond `massimo` are
// left to the field. Any other character is appended, keeping its case; from
// the third character on `proposta(text)` is asked: a text it gives is shown
// whole with the part after the typed text selected, an empty one leaves the
// text as typed.
bool completa_digitazione(int tasto, const QString& carattere, int massimo, StatoTesto& s,
                          const std::function<QString(const QString&)>& proposta);

// Completion of a key typed in a name field. Acts only when the live
// parameter RecParametri.completamento_descrizioni is 1, the caret stands at
// the end of the text and the text is shorter than the name's 30 characters;
// otherwise returns false and the field takes the key as usual. Backspace
// removes the last character (the key is consumed; an empty text leaves it to
// the field); Tab, Enter and keys without a printable character are left to
// the field. Any other character is appended, keeping its case; from the
// third character on, the variant's key is read with prefix & text: an
// account with exactly that key and an accepted kind leaves the text as
// typed; else the next entry of the key, when its kind is accepted and its
// name begins with the text ignoring case, is shown whole with its rest
// selected (with legge_avanti the first such entry among those that follow
// while their names begin with the text). With the variant's sostituisce_coda
// a selected tail is cut off first (Tab and Enter keep it). At most two reads
// of archive 1 (han_pc, open) without legge_avanti, none below three
// characters; a failed read leaves the typed text.
// Reports nothing.
// `tasto` is the Qt key code, `carattere` the text the key types.
bool completa_nome_conto(const VarianteCampo& v, int tasto, const QString& carattere, StatoTesto& s);

// Looks an account up by name (key 1, exact, as the record manager compares
// names) into `conto`; the status of the read (OK when found) is also left in
// stato_archivio. Reports nothing.
[[nodiscard]] vmx::Status cerca_conto_per_nome(const QString& nome, RecPianoConti& conto, QString* codice = nullptr);

}  // namespace tarvo
